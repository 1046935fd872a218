// test_PdfLoader.cpp: the PDF document of an export drawn item by item (texts,
// lines, chart images, table cells) and read back by poppler and qpdf: words
// where they were placed in real embedded fonts, rules in their colour, chart
// images in their places, cells with borders, alignment and links; and the
// operators of a table page and a text page, byte for byte.
#include "native/gtest.h"

#include "reports/PdfFontFiles.h"
#include "reports/PdfLoader.h"
#include "reports/ChartImage.h"
#include "reports/RPTTable.h"
#include "chart/FontNames.h"
#include "native/cairo.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/Canvas.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

const CRect kMargins(50, 50, 50, 50);

bool WritePdf(CPdfLoader& loader, const std::string& path) {
    return WriteWholeFile(path, loader.Write());
}

const PdfReadBack::SWord* FindWord(const std::vector<PdfReadBack::SWord>& words,
                                   const std::string& text, int page = 0) {
    for (const PdfReadBack::SWord& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            return &word;
    return nullptr;
}

// The bytes of a JPEG image of w by h pixels in one colour.
std::string SolidJpeg(const CTempFolder& folder, int w, int h, COLORREF color) {
    CCanvas canvas(w, h, color);
    canvas.Release();
    const std::string path = folder.File("solid.jpg");
    if (!SaveBitmapAsJpeg(static_cast<HBITMAP>(canvas.bitmap), path))
        return std::string();
    return ReadWholeFile(path);
}

bool Near(long rgb, int red, int green, int blue, int tolerance = 40) {
    return rgb >= 0 && std::abs(int((rgb >> 16) & 0xFF) - red) <= tolerance &&
           std::abs(int((rgb >> 8) & 0xFF) - green) <= tolerance &&
           std::abs(int(rgb & 0xFF) - blue) <= tolerance;
}

std::string Hex(long rgb) {
    char text[16];
    snprintf(text, sizeof(text), "%06lX", rgb);
    return text;
}

TEST(PdfLoaderTest, TextsStandWherePlacedInEmbeddedLiberationFontsWithTheirAccents) {
    CTempFolder folder;
    CPdfLoader loader;
    struct STextCase {
        std::string text;
        const char* face;
        CRect rect;
        bool newPage;
        // Expected left edge of the first word (or its right edge of the last,
        // when left is -1) and baseline, points from the page's top left.
        double x;
        double right;
        double baseline;
        int page;
    };
    const STextCase cases[] = {
        // x = left / 1.2, baseline = top margin + bottom / 1.2.
        {"Placed", "Arial", CRect(240, 100, 480, 120), true, 200, -1, 150, 1},
        // Left of the left margin: moved to the margin.
        {"Clamped", "Arial", CRect(12, 130, 200, 150), false, 50, -1, 175, 1},
        // Its letters reaching into the right margin: moved left to end there.
        {"Pushed right", "Arial", CRect(600, 160, 714, 180), false, -1, 545, 200, 1},
        // Its rectangle reaching into the margin, but not its letters: stays
        // where it was placed, beside its caption.
        {"Value", "Arial", CRect(300, 440, 700, 460), false, 250, -1, 433.3, 1},
        // Longer than the page: never left of the left margin.
        {"Long " + std::string(90, 'm'), "Arial", CRect(600, 470, 714, 490), false, 50, -1, 458.3,
         1},
        {"Serif", "Times New Roman", CRect(240, 220, 480, 240), false, 200, -1, 250, 1},
        {"Mono", "Courier New", CRect(240, 280, 480, 300), false, 200, -1, 300, 1},
        // Windows-1252 letters outside Latin-1's range survive as well.
        {"\x80\x35 \x96 \x93Zo\xeb\x94 M\xfcller", "Arial", CRect(240, 340, 600, 360), false, 200,
         -1, 350, 1},
        // A line break in the text: one line, the break a blank.
        {"Two\r\nlines", "Arial", CRect(240, 400, 480, 420), false, 200, -1, 400, 1},
        {"Next", "Tahoma", CRect(240, 100, 480, 120), true, 200, -1, 150, 2},
    };
    for (const STextCase& c : cases)
        loader.AddText(c.text, c.face, 18, c.rect, c.newPage, kMargins);
    const std::string pdf = folder.File("texts.pdf");
    ASSERT_TRUE(WritePdf(loader, pdf));

    const auto words = PdfReadBack::Words(pdf);
    for (const STextCase& c : cases) {
        const std::string first = c.text.substr(0, c.text.find_first_of(" \r\n"));
        const std::string last = c.text.substr(c.text.find_last_of(" \n") + 1);
        const PdfReadBack::SWord* word = FindWord(words, first, c.page);
        ASSERT_NE(nullptr, word) << c.text;
        if (c.x >= 0) {
            EXPECT_NEAR(c.x, word->xMin, 1.0) << first;
        } else {
            const PdfReadBack::SWord* lastWord = FindWord(words, last, c.page);
            ASSERT_NE(nullptr, lastWord) << c.text;
            EXPECT_NEAR(c.right, lastWord->xMax, 1.0) << last;
        }
        EXPECT_LT(word->yMin, c.baseline) << first;
        EXPECT_GT(word->yMax, c.baseline) << first;
        // 18 units of font height make 12-point letters.
        EXPECT_NEAR(12.0, word->yMax - word->yMin, 3.0) << first;
    }
    // The long text is cut at the right margin, not run off the page.
    const PdfReadBack::SPixels margin = PdfReadBack::RenderRegion(pdf, 1, 72, 546, 444, 49, 18);
    ASSERT_EQ(49u * 18u, margin.rgb.size());
    EXPECT_EQ(0, std::count_if(margin.rgb.begin(), margin.rgb.end(),
                               [](long rgb) { return rgb != 0xFFFFFF; }));
    const PdfReadBack::SPixels inside = PdfReadBack::RenderRegion(pdf, 1, 72, 490, 444, 49, 18);
    EXPECT_LT(100, std::count_if(inside.rgb.begin(), inside.rgb.end(),
                                 [](long rgb) { return rgb != 0xFFFFFF; }));
    const auto pages = PdfReadBack::PageTexts(pdf);
    ASSERT_EQ(2u, pages.size());
    EXPECT_NE(std::string::npos, pages[0].find("\x80\x35 \x96 \x93Zo\xeb\x94 M\xfcller"))
        << pages[0];
    const PdfReadBack::SWord* two = FindWord(words, "Two", 1);
    const PdfReadBack::SWord* lines = FindWord(words, "lines", 1);
    ASSERT_TRUE(two != nullptr && lines != nullptr) << pages[0];
    EXPECT_EQ(two->yMin, lines->yMin) << "on one line";
    EXPECT_GT(lines->xMin, two->xMax + 4) << "after blanks";

    const auto fonts = ReportReaders::PdfFonts(pdf);
    ASSERT_TRUE(fonts.ok) << fonts.output;
    for (const char* name : {"LiberationSans", "LiberationSerif", "LiberationMono"})
        EXPECT_NE(std::string::npos, fonts.output.find(name)) << fonts.output;
    EXPECT_EQ(std::string::npos, fonts.output.find("Symbol")) << fonts.output;
    // Every font is a WinAnsi TrueType font and embedded (the "emb" column).
    int fontCount = 0;
    for (const std::string& line : HostTools::Split(fonts.output, '\n')) {
        if (line.find("Liberation") != 0)
            continue;
        ++fontCount;
        std::istringstream columns(line);
        std::string name, type, encoding, embedded;
        columns >> name >> type >> encoding >> embedded;
        EXPECT_EQ("TrueType WinAnsi yes", type + " " + encoding + " " + embedded) << line;
    }
    EXPECT_EQ(3, fontCount) << "one font per file: " << fonts.output;
    EXPECT_TRUE(ReportReaders::QpdfCheck(pdf).ok);
    const std::vector<std::string> outline = {"Document @1", "  Line Test @1", "Document @2",
                                              "  Line Test @2"};
    EXPECT_EQ(outline, PdfReadBack::Outline(pdf));
}

TEST(PdfLoaderTest, FontFacesMapToTheirLiberationFamily) {
    const struct {
        const char* face;
        const char* family;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"arial", "Liberation Sans"},
                 {"Tahoma", "Liberation Sans"},
                 {"", "Liberation Sans"},
                 {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.family, PdfFontFamilyForFace(c.face)) << c.face;
        const std::string file = PdfFontFileForFace(c.face);
        EXPECT_TRUE(FileExists(file)) << c.face << " -> " << file;
        const std::string expected =
            std::string(c.family).substr(std::string("Liberation ").size());
        EXPECT_NE(std::string::npos, file.find("Liberation" + expected + "-Regular.ttf")) << file;
    }
}

// What the PDF library is given: the bytes of the Windows file, whose first
// face must be an upright regular face of the family or of its stand-in of the
// same widths, with letters in it.
TEST(PdfLoaderTest, FontFilesAreRegularTextFacesOfTheirFamily) {
    FT_Library library = nullptr;
    ASSERT_EQ(0, FT_Init_FreeType(&library));
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        const std::string family = PdfFontFamilyForFace(face);
        const std::string bytes = ReadWholeFile(PdfFontFileForFace(face));
        ASSERT_FALSE(bytes.empty()) << face << " -> " << PdfFontFileForFace(face);
        FT_Face ftFace = nullptr;
        ASSERT_EQ(0, FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                        static_cast<FT_Long>(bytes.size()), 0, &ftFace))
            << face;
        const std::string found = ftFace->family_name;
        EXPECT_TRUE(found == family || found == chart::MetricCompatibleFamily(family))
            << face << " -> " << found;
        EXPECT_EQ(0, ftFace->style_flags & (FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC)) << face;
        EXPECT_TRUE(FT_IS_SFNT(ftFace) && FT_IS_SCALABLE(ftFace)) << face;
        EXPECT_NE(0u, FT_Get_Char_Index(ftFace, 'W')) << face;
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
}

TEST(PdfLoaderTest, LinesAreStrokedInTheirColourWhereTextsWouldStand) {
    CTempFolder folder;
    CPdfLoader loader;
    loader.AddText("Heading", "Arial", 18, CRect(0, 260, 300, 280), true, kMargins);
    // A red rule across the page at report y 300 and a blue upright at x 360.
    loader.AddLine(3, RGB(255, 0, 0), CRect(0, 300, 714, 300), false, kMargins);
    loader.AddLine(2, RGB(0, 0, 255), CRect(360, 400, 360, 600), false, kMargins);
    const std::string pdf = folder.File("lines.pdf");
    ASSERT_TRUE(WritePdf(loader, pdf));
    EXPECT_EQ(1, ReportReaders::PdfPageCount(pdf)) << "texts and lines share their page";
    const std::string png = "PdfLoader-lines.png";
    // 72 dpi: one pixel per point.
    ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, 1, png, 72));
    // The rule lies at 50 + 300 / 1.2 = 300 from the top, between the margins.
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 300, 300), 255, 0, 0))
        << Hex(ReportReaders::ImagePixel(png, 300, 300));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 52, 300), 255, 0, 0));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 25, 300), 255, 255, 255))
        << "the left margin stays clear";
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 570, 300), 255, 255, 255))
        << "the right margin stays clear";
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 200, 842 - 300), 255, 255, 255))
        << "not at the mirrored height";
    // The upright: x 360 / 1.2 = 300, from 50 + 400 / 1.2 to 50 + 600 / 1.2.
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 300, 450), 0, 0, 255))
        << Hex(ReportReaders::ImagePixel(png, 300, 450));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 300, 570), 255, 255, 255));
}

TEST(PdfLoaderTest, ChartImagesFillThePageOrTakeTheGridSlotsInTurn) {
    CTempFolder folder;
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 160, 0),
                                RGB(128, 0, 128)};
    CPdfLoader loader;
    // Four gridded charts of 350 x 250 share a page; the fourth finishes it and
    // the fifth starts the grid again on a page of its own.
    for (int i = 0; i < 5; ++i) {
        const std::string jpeg = SolidJpeg(folder, 350, 250, colours[i]);
        ASSERT_FALSE(jpeg.empty());
        loader.AddChartImage(jpeg, i == 0, CRect(0, 0, 350, 250), kMargins, 814, i % 4 != 3, true);
    }
    // A chart of its own page, as wide as the margins allow at its proportions.
    loader.AddChartImage(SolidJpeg(folder, 714, 400, RGB(0, 128, 128)), true, CRect(0, 0, 714, 400),
                         kMargins, 814, false, false);
    // Landscape report pages give landscape PDF pages; a chart as high as the
    // page is as high as the margins allow.
    loader.AddChartImage(SolidJpeg(folder, 954, 714, RGB(0, 128, 128)), true, CRect(0, 0, 954, 714),
                         kMargins, 1054, false, false);
    for (const char* junk : {"", "not a JPEG at all"}) {
        try {
            loader.AddChartImage(junk, true, CRect(0, 0, 350, 250), kMargins, 814, false, false);
            ADD_FAILURE() << "the library's failures reach the converters as exceptions";
        } catch (const PoDoFo::PdfError& error) {
            EXPECT_FALSE(PdfLibraryErrorText(error).empty());
        }
    }
    // Every code has words, also those the library has no message for.
    std::vector<int> codes = {PoDoFo::ePdfError_Unknown, 0x7777};
    for (int code = PoDoFo::ePdfError_ErrOk; code <= PoDoFo::ePdfError_CannotEncryptedForUpdate;
         ++code)
        codes.push_back(code);
    for (int code : codes)
        EXPECT_FALSE(
            PdfLibraryErrorText(PoDoFo::PdfError(static_cast<PoDoFo::EPdfError>(code))).empty())
            << code;
    const std::string pdf = folder.File("charts.pdf");
    ASSERT_TRUE(WritePdf(loader, pdf));
    EXPECT_TRUE(ReportReaders::QpdfCheck(pdf).ok);
    const auto sizes = HostTools::RunHost("pdfinfo -f 1 -l 4 " + HostTools::HostQuoted(pdf));
    for (const char* size :
         {"Page    1 size:  595 x 842 pts (A4)", "Page    3 size:  595 x 842 pts (A4)",
          "Page    4 size:  842 x 595 pts (A4)"})
        EXPECT_NE(std::string::npos, sizes.output.find(size)) << sizes.output;

    const std::string grid = "PdfLoader-grid.png";
    ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, 1, grid, 72));
    // Slot centres, from the top left: x - 30 and x - 35 + w - 50 across (x =
    // 60.7), 2h + 20 and h up from the bottom; each 257 points wide and, at the
    // chart's proportions, 184 high.
    const CPoint centres[] = {{159, 230}, {454, 230}, {159, 500}, {454, 500}};
    for (int slot = 0; slot < 4; ++slot) {
        const long rgb = ReportReaders::ImagePixel(grid, centres[slot].x, centres[slot].y);
        EXPECT_TRUE(
            Near(rgb, GetRValue(colours[slot]), GetGValue(colours[slot]), GetBValue(colours[slot])))
            << "slot " << slot + 1 << ": " << Hex(rgb);
    }
    // Not stretched to the height of the slot: clear above and below it.
    for (const CPoint& clear :
         {CPoint(159, 132), CPoint(159, 328), CPoint(454, 402), CPoint(454, 598), CPoint(300, 820)})
        EXPECT_TRUE(Near(ReportReaders::ImagePixel(grid, clear.x, clear.y), 255, 255, 255))
            << clear.x << "," << clear.y;
    const std::string again = "PdfLoader-grid-again.png";
    ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, 2, again, 72));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(again, 159, 230), 128, 0, 128));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(again, 159, 500), 255, 255, 255));

    // 714 x 400 at 0.7166 both ways: x 35.8 to 547.5, y 35.8 to 322.5 from the top.
    const struct {
        const char* png;
        int page;
        CPoint inside[2];
        CPoint outside[4];
    } pages[] = {
        {"PdfLoader-chart.png",
         3,
         {{40, 40}, {543, 318}},
         {{30, 100}, {553, 100}, {300, 30}, {300, 328}}},
        // 954 x 714 on a landscape page at 0.7166: x 35.8 to 719.5, y 35.8 to 547.5.
        {"PdfLoader-chart-landscape.png",
         4,
         {{40, 40}, {715, 543}},
         {{30, 100}, {725, 100}, {300, 30}, {300, 553}}},
    };
    for (const auto& p : pages) {
        ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, p.page, p.png, 72));
        for (const CPoint& point : p.inside)
            EXPECT_TRUE(Near(ReportReaders::ImagePixel(p.png, point.x, point.y), 0, 128, 128))
                << p.png << " " << point.x << "," << point.y;
        for (const CPoint& point : p.outside)
            EXPECT_TRUE(Near(ReportReaders::ImagePixel(p.png, point.x, point.y), 255, 255, 255))
                << p.png << " " << point.x << "," << point.y;
    }

    const std::vector<std::string> outline = {"Document @1", "  Image @1", "  Image @2",
                                              "  Image @3", "  Image @4"};
    EXPECT_EQ(outline, PdfReadBack::Outline(pdf));
}

SCellFormat TableCell(const CRect& rect, const std::string& text, int alignment,
                      std::vector<unsigned short> lengths = {}) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = text;
    cell.alignment = alignment;
    cell.fontHeight = 14;
    // What the table measures for a 14-unit font: 14 high, 2 of internal leading.
    cell.lineStep = 16;
    cell.lineLengths = lengths.empty()
                           ? std::vector<unsigned short>{static_cast<unsigned short>(text.size())}
                           : lengths;
    return cell;
}

TEST(PdfLoaderTest, TableCellsShowBackgroundsAlignedWrappedTextsAndVisibleFileLinks) {
    CTempFolder folder;
    CPdfLoader loader;
    SCellFormat left = TableCell(CRect(0, 0, 200, 30), "Left", 1);
    left.backgroundColor = RGB(255, 255, 160);
    const SCellFormat centre = TableCell(CRect(200, 0, 400, 30), "Centre", 2);
    const SCellFormat right = TableCell(CRect(400, 0, 600, 30), "Right", 0);
    const SCellFormat wrapped = TableCell(CRect(0, 30, 200, 70), "Hello World!", 1, {6, 6});
    const std::string path = "C:\\calls\\a#b ?%'\xe9.zel";
    const SCellFormat link = TableCell(CRect(200, 30, 400, 70), path, 1);
    // A first row (the part's first call starts the page), then a second row
    // below it on the same page, 30 units down.
    loader.AddTableCell(0, 0, left, false, true, kMargins, 814, 1054, false);
    loader.AddTableCell(0, 0, centre, true, false, kMargins, 814, 1054, false);
    loader.AddTableCell(0, 0, right, true, false, kMargins, 814, 1054, false);
    loader.AddTableCell(30, 30, wrapped, true, false, kMargins, 814, 1054, false);
    loader.AddTableCell(30, 30, link, true, false, kMargins, 814, 1054, true);
    loader.FinishPage();
    // The next part of the table: a page of its own under the same outline root.
    loader.AddTableCell(0, 0, left, false, false, kMargins, 814, 1054, false);
    // A landscape report page gives a landscape table page; texts stay portrait.
    // A row across the whole printable width, at the bottom of the page.
    loader.AddTableCell(0, 0, left, false, false, kMargins, 1054, 814, false);
    loader.AddTableCell(684, 684, TableCell(CRect(0, 684, 477, 714), "Bottom left", 1), true, false,
                        kMargins, 1054, 814, false);
    loader.AddTableCell(684, 684, TableCell(CRect(477, 684, 954, 714), "Bottom right", 0), true,
                        false, kMargins, 1054, 814, false);
    loader.AddText("Portrait", "Arial", 18, CRect(0, 0, 200, 20), true, kMargins);
    const std::string pdf = folder.File("cells.pdf");
    ASSERT_TRUE(WritePdf(loader, pdf));
    EXPECT_TRUE(ReportReaders::QpdfCheck(pdf).ok);

    // Cell boxes in points from the top left (scale 0.7212 across from the left
    // margin, 0.7231 down): left edges 39.06, 183.06 and 327.06, each 150 wide
    // of which the last 6 lie under the next cell; texts 3 points inside what
    // shows. The first row's baseline at 45.06, the second's at 67.06 and the
    // wrapped line one line step (16 units, 11.57 points) lower.
    const struct {
        const char* word;
        double left, right, baseline;
    } placed[] = {{"Left", 42.06, -1, 45.06},
                  {"Centre", -1, -1, 45.06},
                  {"Right", -1, 468.06, 45.06},
                  {"Hello", 42.06, -1, 67.06},
                  {"World!", 42.06, -1, 78.63}};
    const auto words = PdfReadBack::Words(pdf);
    for (const auto& p : placed) {
        const PdfReadBack::SWord* word = FindWord(words, p.word, 1);
        ASSERT_NE(nullptr, word) << p.word;
        if (p.left >= 0) {
            EXPECT_NEAR(p.left, word->xMin, 1.0) << p.word;
        }
        if (p.right >= 0) {
            EXPECT_NEAR(p.right, word->xMax, 1.0) << p.word;
        }
        EXPECT_LT(word->yMin, p.baseline) << p.word;
        EXPECT_GT(word->yMax, p.baseline) << p.word;
    }
    const PdfReadBack::SWord* centred = FindWord(words, "Centre", 1);
    ASSERT_NE(nullptr, centred);
    EXPECT_NEAR(255.06, (centred->xMin + centred->xMax) / 2, 1.0);

    // The link: shown and printed (flag 4, not Hidden 2), to the URL-encoded file.
    const std::vector<std::string> links = {"1 4 file:///C:/calls/a%23b%20%3F%25%27%C3%A9.zel"};
    EXPECT_EQ(links, PdfReadBack::Links(pdf));
    const auto urls = HostTools::RunHost("pdfinfo -url " + HostTools::HostQuoted(pdf));
    EXPECT_NE(std::string::npos, urls.output.find("file:///C:/calls/a%23b%20%3F%25%27%C3%A9.zel"))
        << urls.output;

    // The landscape row stays on its page, inside the page's edges.
    const std::string landscape = "PdfLoader-cells-landscape.png";
    ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, 3, landscape, 72));
    for (const char* text : {"Bottom", "right"}) {
        const PdfReadBack::SWord* word = FindWord(words, text, 3);
        ASSERT_NE(nullptr, word) << text;
        EXPECT_TRUE(word->xMin > 30 && word->xMax < 812 && word->yMax < 565) << text;
    }
    const std::string png = "PdfLoader-cells.png";
    ASSERT_TRUE(ReportReaders::RenderPdfPage(pdf, 1, png, 144));
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 2 * 150, 2 * 52), 255, 255, 160))
        << "the first cell's background";
    EXPECT_TRUE(Near(ReportReaders::ImagePixel(png, 2 * 150, 2 * 80), 255, 255, 255));
    // The link cell, 183 to 333 across and 59 to 87 down, at 144 dpi.
    const PdfReadBack::SPixels cell = PdfReadBack::RenderRegion(pdf, 1, 144, 366, 118, 300, 56);
    ASSERT_EQ(300u * 56u, cell.rgb.size());
    int blue = 0;
    for (long rgb : cell.rgb)
        blue += Near(rgb, 0, 0, 255, 90) ? 1 : 0;
    EXPECT_GT(blue, 20) << "the link's text is blue";

    const std::vector<std::string> outline = {"Document @1", "  Table @1",  "  Table @2",
                                              "  Table @3",  "Document @4", "  Line Test @4"};
    EXPECT_EQ(outline, PdfReadBack::Outline(pdf));
    const auto sizes = HostTools::RunHost("pdfinfo -f 2 -l 4 " + HostTools::HostQuoted(pdf));
    for (const char* size :
         {"Page    2 size:  595 x 842 pts (A4)", "Page    3 size:  842 x 595 pts (A4)",
          "Page    4 size:  595 x 842 pts (A4)"})
        EXPECT_NE(std::string::npos, sizes.output.find(size)) << sizes.output;
}

// Each page's content stream of the document, uncompressed.
std::vector<std::string> PageContents(const std::string& pdf) {
    PoDoFo::PdfMemDocument document;
    document.LoadFromBuffer(pdf.data(), static_cast<long>(pdf.size()));
    std::vector<std::string> contents;
    for (int index = 0; index < document.GetPageCount(); ++index) {
        char* buffer = nullptr;
        PoDoFo::pdf_long length = 0;
        document.GetPage(index)->GetContents()->GetStream()->GetFilteredCopy(&buffer, &length);
        contents.emplace_back(buffer, static_cast<size_t>(length));
        PoDoFo::podofo_free(buffer);
    }
    return contents;
}

// The operators of a table page and of a text page drawn after it, byte for
// byte as the library's painter wrote them for these calls when it drew every
// cell: a background and borders, texts in the three alignments, a line
// narrowed to its cell, an empty wrapped line, an accented text (which the
// painter still encodes) and a link.
TEST(PdfLoaderTest, TableAndTextPagesHoldThePaintersOperators) {
    CPdfLoader loader;
    SCellFormat left = TableCell(CRect(0, 0, 200, 30), "Left\tcell", 1);
    left.backgroundColor = RGB(255, 255, 160);
    left.borderColor = RGB(192, 192, 192);
    SCellFormat narrowed = TableCell(CRect(200, 0, 260, 30), "Far too wide for it", 2);
    narrowed.fontHeight = 20;
    narrowed.fontFace = "Times New Roman";
    const SCellFormat right = TableCell(CRect(260, 0, 400, 30), "12.34", 0);
    SCellFormat wrapped = TableCell(CRect(0, 30, 200, 70), "Hello\r\n World", 1, {7, 0, 6});
    wrapped.textColor = RGB(0, 128, 0);
    const SCellFormat accented = TableCell(CRect(200, 30, 300, 70), "Caf\xe9 \x80", 2);
    const SCellFormat link = TableCell(CRect(300, 30, 400, 70), "C:\\calls\\a.zel", 1);
    loader.AddTableCell(0, 0, left, false, true, kMargins, 1054, 814, false);
    loader.AddTableCell(0, 0, narrowed, true, false, kMargins, 1054, 814, false);
    loader.AddTableCell(0, 0, right, true, false, kMargins, 1054, 814, false);
    loader.AddTableCell(30, 30, wrapped, true, false, kMargins, 1054, 814, false);
    loader.AddTableCell(30, 30, accented, true, false, kMargins, 1054, 814, false);
    loader.AddTableCell(30, 30, link, true, false, kMargins, 1054, 814, true);
    loader.FinishPage();
    loader.AddText("Cover", "Arial", 18, CRect(0, 0, 200, 20), true, kMargins);
    loader.AddLine(2, RGB(255, 0, 0), CRect(0, 30, 300, 30), false, kMargins);
    loader.AddText("Below", "Arial", 18, CRect(0, 40, 200, 60), false, kMargins);
    const std::vector<std::string> expected = {
        // The table page.
        "0.753 0.753 0.753 RG\n0.283 w\n1.000 1.000 0.627 rg\n"
        "43.153 534.847 166.000 19.000 re\nB\n0.000 0.000 0.000 rg\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n46.153\n545.847\nTd <4C6566742063656C6C> "
        "Tj\nET\n"
        "0.000 0.000 0.000 RG\n1.000 1.000 1.000 rg\n203.153 534.847 54.000 19.000 re\nB\n"
        "0.000 0.000 0.000 rg\nq\n"
        "BT\n/Ft16 14.000 Tf\n41.229 Tz\n0.000 Tc\n206.153\n539.847\nTd "
        "<46617220746F6F207769646520666F72206974> Tj\nET\n"
        "Q\n1.000 1.000 1.000 rg\n251.153 534.847 118.000 19.000 re\nB\n0.000 0.000 0.000 rg\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n340.134\n545.847\nTd <31322E3334> Tj\nET\n"
        "1.000 1.000 1.000 rg\n43.153 509.847 166.000 25.000 re\nB\n0.000 0.502 0.000 rg\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n46.153\n526.847\nTd <48656C6C6F2020> Tj\nET\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n46.153\n516.588\nTd <> Tj\nET\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n46.153\n506.329\nTd <20576F726C64> Tj\nET\n"
        "1.000 1.000 1.000 rg\n203.153 509.847 86.000 25.000 re\nB\n0.000 0.000 0.000 rg\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n231.368\n526.847\nTd <436166E92080> Tj\nET\n"
        "1.000 1.000 1.000 rg\n283.153 509.847 86.000 25.000 re\nB\n0.000 0.000 1.000 rg\n"
        "BT\n/Ft12 8.000 Tf\n100.000 Tz\n0.000 Tc\n286.153\n526.847\nTd "
        "<433A5C63616C6C735C612E7A656C> Tj\nET\n",
        // The text page.
        "0.000 0.000 0.000 rg\nq\n0.000 0.000 545.000 842.000 re W n\n"
        "BT\n/Ft12 12.000 Tf\n100.000 Tz\n0.000 Tc\n50.000\n775.333\nTd <436F766572> Tj\nET\n"
        "Q\n1.000 0.000 0.000 RG\n2.000 w\n50.000 767.000 m 250.000 767.000 l S\nq\n"
        "0.000 0.000 545.000 842.000 re W n\n"
        "BT\n/Ft12 12.000 Tf\n100.000 Tz\n0.000 Tc\n50.000\n742.000\nTd <42656C6F77> Tj\nET\n"
        "Q\n"};
    EXPECT_EQ(expected, PageContents(loader.Write()));
}

} // namespace
