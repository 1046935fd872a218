// test_ChartImage.cpp: chart pages as JPEG files: 16-bit pixels expanded to
// 8 bits a channel, packed bitmaps of every bit count turned into top-down RGB
// rows, a screen bitmap written and decoded again by libjpeg, and the failures
// that must write nothing.
#include "native/gtest.h"

#include "reports/ChartImage.h"
#include "reports/Histogram.h"
#include "reports/ReportDataStore.h"
#include "native/jpeglib.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Channels in red, green, blue order, the order DibToRgbRows writes them and libjpeg decodes them
// in. Equality is exact, so decoded JPEG pixels are compared through Near instead.
struct SRgb {
    unsigned char r, g, b;
    bool operator==(const SRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Prints the channels as numbers, so a failing expectation shows (255,0,0) rather than the raw
// bytes as characters.
std::ostream& operator<<(std::ostream& out, const SRgb& c) {
    return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A packed bitmap in global memory: header, colour table, rows as given.
HGLOBAL MakeDib(int width, int height, int bitCount, const std::vector<SRgb>& table,
                const std::vector<unsigned char>& bits) {
    // The zeroed header leaves biCompression at BI_RGB and biSizeImage at 0, so the rows are
    // described only by width, height, bit count and biClrUsed.
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biClrUsed = static_cast<DWORD>(table.size());
    // The size is the header, four bytes for each colour table entry, then the bits. A 3 x 2
    // 24-bit bitmap with 24 bytes of rows takes 40 + 0 + 24 = 64 bytes; a 1-bit one with a
    // two-entry table and 8 bytes takes 40 + 8 + 8 = 56.
    const size_t size = sizeof header + 4 * table.size() + bits.size();
    // Moveable memory has to be locked before it can be written. The unlocked handle is returned,
    // and the caller releases it with GlobalFree.
    HGLOBAL dib = ::GlobalAlloc(GMEM_MOVEABLE, size);
    auto* block = static_cast<unsigned char*>(::GlobalLock(dib));
    std::memcpy(block, &header, sizeof header);
    unsigned char* entry = block + sizeof header;
    // Each entry is stored as an RGBQUAD: blue first, then green and red, with a zero reserved
    // byte last.
    for (const SRgb& c : table) {
        *entry++ = c.b;
        *entry++ = c.g;
        *entry++ = c.r;
        *entry++ = 0;
    }
    // An empty vector need not have a usable data pointer, so the copy is made only when there are
    // bits.
    if (!bits.empty())
        std::memcpy(entry, bits.data(), bits.size());
    ::GlobalUnlock(dib);
    return dib;
}

// Rows are held top row first, with components bytes a pixel. At steps three bytes a pixel, so it
// reads colour images only.
struct SDecoded {
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<unsigned char> pixels;
    SRgb At(int x, int y) const {
        // For x = 2, y = 1 in a 3-pixel-wide image, (1 * 3 + 2) * 3 = 15, the red byte of the last
        // pixel of the second row.
        const size_t i = (static_cast<size_t>(y) * width + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// libjpeg reading the file back; empty for anything it does not take as a JPEG.
SDecoded DecodeJpeg(const std::string& bytes) {
    SDecoded image;
    // libjpeg's standard error manager ends the process on a fatal error. Input without the FF D8
    // start-of-image marker is therefore turned away before libjpeg sees it.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return image;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_decompress, which reports through
    // it.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    // The decoder reads straight from the string's buffer, which stays alive for the whole call.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    // TRUE requires an image, not a stream that holds only tables.
    jpeg_read_header(&cinfo, TRUE);
    // The output size and component count are known only after start_decompress; a colour JPEG
    // gives 3 in the default RGB output.
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.components = cinfo.output_components;
    // For the screen bitmap test this is 695 x 900 x 3 = 1,876,500 bytes.
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * image.components);
    while (cinfo.output_scanline < cinfo.output_height) {
        // output_scanline counts the rows already read, so each call writes the next row at its
        // place in the buffer, top row first.
        unsigned char* row = &image.pixels[static_cast<size_t>(cinfo.output_scanline) *
                                           image.width * image.components];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // finish reads to the end of the stream, and destroy then releases the decoder's memory.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// Fills the rows top to bottom (exclusive), width pixels wide, in the colour.
void FillRows(HDC dc, int width, int top, int bottom, COLORREF color) {
    // FillRect leaves out the right and bottom edges, so bottom is the first row not painted. Top
    // 884 and bottom 900 paint the last 16 rows of a 900-row bitmap.
    RECT rect = {0, top, width, bottom};
    // The brush is never selected into the DC, so it can be deleted right after FillRect.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// JPEG is lossy, so decoded colours get six levels of slack a channel. The unsigned char channels
// promote to int, so a difference can go negative before abs.
bool Near(const SRgb& a, const SRgb& b) {
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

TEST(ChartImageTest, FiveBitLevelsExpandToEightBits) {
    struct SCase {
        unsigned short pixel;
        SRgb expected;
    };
    // Each channel has five bits. The cases set levels 0, 1, 30 and 31 in every channel at once,
    // in one channel alone, or only in the unused top bit, and give the 8-bit values Expand555
    // must write.
    const SCase cases[] = {
        {0x7FFF, {255, 255, 255}},                        // all bits set: white
        {0x0421, {16, 16, 16}},                           // level 1 in each channel
        {0x0000, {0, 0, 0}},       {0x7C00, {255, 0, 0}}, // red is bits 10..14
        {0x03E0, {0, 255, 0}},                            // green 5..9
        {0x001F, {0, 0, 255}},                            // blue 0..4
        {0x7BDE, {248, 248, 248}},                        // level 30
        {0x8000, {0, 0, 0}},                              // the top bit is no colour
    };
    for (const SCase& c : cases) {
        // The outputs start at 1, so a channel Expand555 leaves unwritten fails every case that
        // expects 0 there.
        SRgb out{1, 1, 1};
        Expand555(c.pixel, &out.r, &out.g, &out.b);
        // std::hex prints the failing pixel in the hex the cases are written in.
        EXPECT_EQ(c.expected, out) << std::hex << c.pixel;
    }
}

TEST(ChartImageTest, EveryBitCountBecomesTopDownRgbRows) {
    // Three pixels wide, two rows; the bits list the bottom row first, each row
    // padded to 4 bytes.
    std::vector<SRgb> table16, table256;
    // Entry i is (i, 255 - i, i / 2), so any two entries differ and a wrong index gives a wrong
    // colour.
    for (int i = 0; i < 256; ++i)
        table256.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(255 - i),
                            static_cast<unsigned char>(i / 2)});
    // The 4-bit table is the first 16 of these entries.
    table16.assign(table256.begin(), table256.begin() + 16);
    const std::vector<SRgb> table2 = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}};
    const auto t = [&](const std::vector<SRgb>& table, int i) {
        return table[static_cast<size_t>(i)];
    };
    // bits holds the rows as stored. top and bottom are the colours expected in the first and
    // second output row, which is the reverse of the stored order.
    struct SCase {
        int bitCount;
        std::vector<SRgb> table;
        std::vector<unsigned char> bits;
        std::vector<SRgb> top, bottom;
    };
    // The leftmost pixel sits in the highest bits. For 1 bit, 0x60 is 0110, so the bottom row is
    // entries 0, 1, 1, and 0xA0 (1010) gives the top row 1, 0, 1. For 4 bits, 0x12 0x30 gives 1,
    // 2, 3. For 8 bits one byte is one index, and the fourth byte of each row is padding.
    const SCase cases[] = {
        {1,
         table2,
         {0x60, 0, 0, 0, 0xA0, 0, 0, 0},
         {t(table2, 1), t(table2, 0), t(table2, 1)},
         {t(table2, 0), t(table2, 1), t(table2, 1)}},
        {4,
         table16,
         {0x12, 0x30, 0, 0, 0x3F, 0x00, 0, 0},
         {t(table16, 3), t(table16, 15), t(table16, 0)},
         {t(table16, 1), t(table16, 2), t(table16, 3)}},
        {8,
         table256,
         {0, 1, 2, 0, 200, 7, 255, 0},
         {t(table256, 200), t(table256, 7), t(table256, 255)},
         {t(table256, 0), t(table256, 1), t(table256, 2)}},
        {16,
         {},
         {0x00, 0x00, 0xE0, 0x03, 0x1F, 0x00, 0, 0, 0xFF, 0x7F, 0x21, 0x04, 0x00, 0x7C, 0, 0},
         {{255, 255, 255}, {16, 16, 16}, {255, 0, 0}},
         {{0, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
        {24,
         {},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0},
         {{30, 20, 10}, {60, 50, 40}, {90, 80, 70}},
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
        {32,
         {},
         {1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99, 10, 20, 30, 99, 40, 50, 60, 99, 70, 80, 90, 99},
         {{30, 20, 10}, {60, 50, 40}, {90, 80, 70}},
         {{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}},
    };
    // 16-bit rows are little-endian 5-5-5 words, 6 bytes padded to 8; E0 03 is 0x03E0, pure green.
    // 24-bit rows are blue, green, red triples, 9 bytes padded to 12, so 1, 2, 3 comes out as (3,
    // 2, 1). 32-bit rows add a fourth byte, here 99, that no output channel takes.
    for (const SCase& c : cases) {
        // Failures name the bit count of their case.
        SCOPED_TRACE(c.bitCount);
        HGLOBAL dib = MakeDib(3, 2, c.bitCount, c.table, c.bits);
        // Each row is three pixels of three bytes, and 0xEE marks any byte the conversion leaves
        // unwritten.
        std::vector<unsigned char> top(9, 0xEE), bottom(9, 0xEE);
        // rows[0] receives the top row of the picture, which is the last row in the stored bits.
        unsigned char* rows[2] = {top.data(), bottom.data()};
        std::string error = "stale";
        // 9 is the output row length in bytes, and 1 means converted.
        EXPECT_EQ(1, DibToRgbRows(dib, 9, rows, &error));
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(c.top[x], (SRgb{top[3 * x], top[3 * x + 1], top[3 * x + 2]})) << "top " << x;
            EXPECT_EQ(c.bottom[x], (SRgb{bottom[3 * x], bottom[3 * x + 1], bottom[3 * x + 2]}))
                << "bottom " << x;
        }
        ::GlobalFree(dib);
    }

    // Rejected input, with the reason.
    std::vector<unsigned char> row(9);
    // Nothing should be written on refusal, so both output rows can share one buffer.
    unsigned char* rows[2] = {row.data(), row.data()};
    // Two bits a pixel is not a depth the conversion takes.
    HGLOBAL twoBits = MakeDib(3, 2, 2, {}, std::vector<unsigned char>(8));
    HGLOBAL cut = MakeDib(3, 2, 24, {}, std::vector<unsigned char>(12)); // one row of two
    // A 24-bit row of 3 pixels is 12 bytes with padding, so 24 bytes hold both rows.
    HGLOBAL good = MakeDib(3, 2, 24, {}, std::vector<unsigned char>(24));
    struct SBad {
        HGLOBAL dib;
        int rowLength;
        const char* error;
    };
    // Each bad input comes with the exact error text expected. A row length of 8 is one byte short
    // of three RGB pixels, and 0 is no row at all.
    for (const SBad& bad :
         {SBad{twoBits, 9, "Invalid bitmap bit count"}, SBad{nullptr, 9, "Invalid input data"},
          SBad{good, 0, "Invalid input data"},
          SBad{good, 8, "Invalid input data"}, // shorter than 3 pixels
          SBad{cut, 9, "Invalid input data"}}) {
        // The error starts empty, so the expected text must come from the call.
        std::string error;
        EXPECT_EQ(0, DibToRgbRows(bad.dib, bad.rowLength, rows, &error)) << bad.error;
        EXPECT_EQ(bad.error, error);
    }
    // With no error string to fill, the call returns 0 even for the bitmap that converts.
    EXPECT_EQ(0, DibToRgbRows(good, 9, rows, nullptr)) << "no error text to fill";
    ::GlobalFree(twoBits);
    ::GlobalFree(cut);
    ::GlobalFree(good);
}

TEST(ChartImageTest, ADeviceBitmapBecomesAJpegOfItsSizeWithItsTopRowFirst) {
    CTempFolder folder;
    // The compatible bitmap takes the screen's pixel format. The screen DC is needed only to
    // create the bitmap and the memory DC, so it is released straight after.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 695, 900);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The old object is put back before DeleteDC, so the bitmap is no longer selected when it is
    // saved and deleted.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    // The bitmap is painted white, then the top 16 rows red and the bottom 16 (884 to 899) blue. A
    // picture written upside down would show blue in row 0.
    FillRows(dc, 695, 0, 900, RGB(255, 255, 255));
    FillRows(dc, 695, 0, 16, RGB(255, 0, 0));
    FillRows(dc, 695, 884, 900, RGB(0, 0, 255));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    BITMAP bm = {};
    ::GetObjectA(bitmap, sizeof bm, &bm);
    // GetObject gives the bitmap's depth.
    EXPECT_GE(bm.bmBitsPixel, 24) << "a true-colour screen";

    const std::string path = folder.File("chart.jpeg");
    ASSERT_EQ(1, SaveBitmapAsJpeg(bitmap, path));
    const SDecoded image = DecodeJpeg(ReadWholeFile(path));
    ASSERT_EQ(695, image.width);
    ASSERT_EQ(900, image.height);
    EXPECT_EQ(3, image.components);
    // These are the first, middle and last columns. Rows 0, 450 and 899 fall in the red band, the
    // white middle and the blue band.
    for (int x : {0, 347, 694}) {
        EXPECT_TRUE(Near(SRgb{255, 0, 0}, image.At(x, 0))) << image.At(x, 0);
        EXPECT_TRUE(Near(SRgb{255, 255, 255}, image.At(x, 450))) << image.At(x, 450);
        EXPECT_TRUE(Near(SRgb{0, 0, 255}, image.At(x, 899))) << image.At(x, 899);
    }
    ::DeleteObject(bitmap);

    // The chart component's pages the same way; a page past the last writes nothing.
    CSeries series(3);
    // Three values, with only the middle one non-zero.
    series[1].value = 5;
    CReportDataStore content;
    // Key 2301 links the stored series to the chart's SetDataKey.
    content.SetSeries(2301, series);
    CHistogram chart;
    chart.SetContent(&content);
    chart.SetDataKey(2301);
    // The page image takes the size of this rectangle, 400 x 300.
    chart.SetRect(CRect(0, 0, 400, 300));
    chart.SetPlotArea(CRect(50, 40, 350, 250));
    // Prepare comes before the page count and before any page is saved.
    chart.Prepare();
    ASSERT_EQ(1, chart.GetPageCount());
    // Pages count from 0.
    EXPECT_EQ(1, chart.SaveChartImage(folder.File("page0.jpeg"), 0));
    const SDecoded page = DecodeJpeg(ReadWholeFile(folder.File("page0.jpeg")));
    EXPECT_EQ(400, page.width);
    EXPECT_EQ(300, page.height);
    // x = 380 lies right of the plot area (50 to 350) but inside the chart, so it shows the
    // chart's background rather than the plot.
    EXPECT_TRUE(Near(SRgb{0xF0, 0xF8, 0xFF}, page.At(380, 150))) << "the chart's background";
    // Page 1 and page -1 are out of range for a one-page chart, and both return 0.
    EXPECT_EQ(0, chart.SaveChartImage(folder.File("page1.jpeg"), 1));
    EXPECT_EQ(0, chart.SaveChartImage(folder.File("pagem.jpeg"), -1));
    EXPECT_FALSE(FileExists(folder.File("page1.jpeg")));
}

TEST(ChartImageTest, AFailedWriteReportsZeroAndLeavesNoFile) {
    CTempFolder folder;
    // Two rows of 12 bytes, all a mid grey. This bitmap converts whenever the other arguments are
    // valid.
    HGLOBAL good = MakeDib(3, 2, 24, {}, std::vector<unsigned char>(24, 0x80));
    HGLOBAL twoBits = MakeDib(3, 2, 2, {}, std::vector<unsigned char>(8));
    const std::string path = folder.File("chart.jpeg");
    // The folder does not exist, so the file cannot be opened.
    const std::string missing = folder.File("no such folder\\chart.jpeg");
    struct SCase {
        HGLOBAL dib;
        int quality;
        std::string path;
        std::string error;
    };
    // A quality outside 0 to 100, a null bitmap and an empty path are all refused with the same
    // text. A path that cannot be opened names itself in the error.
    const SCase cases[] = {
        {good, 101, path, "Invalid input data"},
        {good, -1, path, "Invalid input data"},
        {nullptr, 100, path, "Invalid input data"},
        {good, 100, "", "Invalid input data"},
        {good, 100, missing, "Cannot open " + missing},
        // Opened, then the pixels cannot be converted.
        {twoBits, 100, path, "Invalid bitmap bit count"},
    };
    // A file with known bytes at the target path shows that no failing call touches it.
    ASSERT_TRUE(WriteWholeFile(path, "the chart saved before"));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.error);
        // "stale" shows that each failing call writes its own error text.
        std::string error = "stale";
        EXPECT_EQ(0, WriteJpegFile(c.dib, c.quality, c.path, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ("the chart saved before", ReadWholeFile(path)) << "the old file stays whole";
        // A failing call also leaves no file with the .partial suffix beside it.
        EXPECT_FALSE(FileExists(path + ".partial"));
    }
    EXPECT_FALSE(FileExists(missing));
    // Without an error string, even valid arguments make it return 0.
    EXPECT_EQ(0, WriteJpegFile(good, 100, path, nullptr));

    std::string error = "stale";
    // Quality 0 is accepted, and success clears the error text.
    EXPECT_EQ(1, WriteJpegFile(good, 0, path, &error)) << error;
    EXPECT_EQ("", error);
    EXPECT_EQ(3, DecodeJpeg(ReadWholeFile(path)).width) << "quality 0 still writes the image";

    // A null bitmap returns 0 and writes nothing.
    EXPECT_EQ(0, SaveBitmapAsJpeg(nullptr, folder.File("none.jpeg")));
    EXPECT_FALSE(FileExists(folder.File("none.jpeg")));
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 10, 10);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(0, SaveBitmapAsJpeg(bitmap, ""));
    EXPECT_EQ(0, SaveBitmapAsJpeg(bitmap, missing));
    // Asking for BI_BITFIELDS gives no packed bitmap.
    EXPECT_EQ(nullptr, DibFromBitmap(bitmap, BI_BITFIELDS, nullptr));
    ::DeleteObject(bitmap);
    ::GlobalFree(good);
    ::GlobalFree(twoBits);
}

TEST(ChartImageTest, BitmapsOfEveryDepthBecomeJpegsWithTheirColours) {
    // A 40 x 30 bitmap: the top ten rows white, the rest black (monochrome)
    // or blue (the deeper ones). Its packed form keeps its depth and a colour
    // table only where the depth has one.
    struct SCase {
        int bitCount;
        DWORD colorsUsed;
        SRgb lower;
    };
    // Each lower colour is one its depth holds exactly. Monochrome uses black; the 8-bit table
    // (entry 1) and the 16-bit 5-5-5 pixels use pure blue; 24 and 32 bits use (40, 80, 200).
    // colorsUsed is the table size expected in the packed header.
    const SCase cases[] = {
        {1, 2, {0, 0, 0}},      {8, 256, {0, 0, 255}},  {16, 0, {0, 0, 255}},
        {24, 0, {40, 80, 200}}, {32, 0, {40, 80, 200}},
    };
    CTempFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.bitCount);
        HBITMAP bitmap = nullptr;
        if (c.bitCount == 1) {
            bitmap = ::CreateBitmap(40, 30, 1, 1, nullptr);
        } else {
            // Room for a header and a full 256-entry table, passed on as a BITMAPINFO.
            struct {
                BITMAPINFOHEADER header;
                RGBQUAD colors[256];
            } info = {};
            info.header.biSize = sizeof info.header;
            info.header.biWidth = 40;
            info.header.biHeight = 30;
            info.header.biPlanes = 1;
            info.header.biBitCount = static_cast<WORD>(c.bitCount);
            // Greys, and pure blue as entry 1.
            for (int i = 0; i < 256; ++i) {
                const BYTE grey = static_cast<BYTE>(i);
                // An RGBQUAD is blue, green, red, reserved, so {255, 0, 0, 0} is pure blue.
                info.colors[i] = i == 1 ? RGBQUAD{255, 0, 0, 0} : RGBQUAD{grey, grey, grey, 0};
            }
            void* bits = nullptr;
            // The bits pointer goes unused because the rows are painted through a DC.
            bitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS, &bits, nullptr, 0);
        }
        ASSERT_NE(nullptr, bitmap);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        // The whole bitmap is painted in the lower colour, then the top ten rows white.
        FillRows(dc, 40, 0, 30, RGB(c.lower.r, c.lower.g, c.lower.b));
        FillRows(dc, 40, 0, 10, RGB(255, 255, 255));
        ::SelectObject(dc, old);
        ::DeleteDC(dc);

        HGLOBAL dib = DibFromBitmap(bitmap, BI_RGB, nullptr);
        ASSERT_NE(nullptr, dib);
        const auto* header = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(dib));
        EXPECT_EQ(c.bitCount, header->biBitCount);
        // The platform may write 0 for "as many as the depth has".
        EXPECT_EQ(c.colorsUsed, header->biClrUsed != 0 ? header->biClrUsed
                                : c.bitCount <= 8      ? 1u << c.bitCount
                                                       : 0u);
        EXPECT_EQ(40, header->biWidth);
        EXPECT_EQ(30, header->biHeight);
        ::GlobalUnlock(dib);
        ::GlobalFree(dib);

        const std::string path = folder.File("depth" + std::to_string(c.bitCount) + ".jpeg");
        ASSERT_EQ(1, SaveBitmapAsJpeg(bitmap, path));
        const SDecoded image = DecodeJpeg(ReadWholeFile(path));
        ASSERT_EQ(40, image.width);
        ASSERT_EQ(30, image.height);
        // (20, 3) is in the white top ten rows, and (20, 25) is in the lower colour.
        EXPECT_TRUE(Near(SRgb{255, 255, 255}, image.At(20, 3))) << image.At(20, 3);
        EXPECT_TRUE(Near(c.lower, image.At(20, 25))) << image.At(20, 25);
        ::DeleteObject(bitmap);
    }
}

} // namespace
