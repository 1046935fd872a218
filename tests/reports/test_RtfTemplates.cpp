// test_RtfTemplates.cpp: the pieces of the RTF export where every byte counts:
// escaping of report texts, placeholders, document headers, picture data and
// picture headers.
#include "native/gtest.h"

#include "reports/RtfTemplates.h"

#include <string>

namespace {

// RtfEscape puts a backslash before backslashes and braces. It writes bytes of 0x80 and above, and
// control bytes, as \' with two uppercase hex digits. Each line break, whether \n, \r\n or a lone
// \r, becomes \line, and a tab becomes \tab. Both control words are followed by a space, so the
// next letter is not read as part of the word.
TEST(RtfTemplatesTest, TextsAreEscapedSoThatNoTextChangesTheDocument) {
    const struct {
        const char* text;
        const char* rtf;
    } cases[] = {
        {"plain text 1,2;3", "plain text 1,2;3"},
        {"C:\\calls\\a.zel", "C:\\\\calls\\\\a.zel"},
        {"{group} }", "\\{group\\} \\}"},
        {"\\par}{\\rtf1", "\\\\par\\}\\{\\\\rtf1"},
        {"M\xFCller \xC9ric \x80", "M\\'FCller \\'C9ric \\'80"},
        {"one\ntwo\r\nthree\rfour", "one\\line two\\line three\\line four"},
        {"tab\there", "tab\\tab here"},
        {"bell\x07", "bell\\'07"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rtf, RtfEscape(c.text)) << c.text;
}

// FillRtfTemplate scans the pattern once, left to right, and replaces each bracketed name found in
// the map. A value it has inserted is never scanned again: "{[IDF_COMMENT]}" becomes "{see
// [IDF_SIZE]}", and the inner name stays literal.
TEST(RtfTemplatesTest, PlaceholdersAreFilledInOnePass) {
    // The first value itself holds a known placeholder name, and [EMPTY] maps to an empty string,
    // so a placeholder can also be removed entirely.
    const RtfValues values = {
        {"[IDF_COMMENT]", "see [IDF_SIZE]"}, {"[IDF_SIZE]", "12 KB"}, {"[EMPTY]", ""}};
    const struct {
        const char* pattern;
        const char* filled;
    } cases[] = {
        // A value that reads like a placeholder is not replaced again.
        {"{[IDF_COMMENT]}{[IDF_SIZE]}", "{see [IDF_SIZE]}{12 KB}"},
        {"[IDF_SIZE]/[IDF_SIZE]", "12 KB/12 KB"},
        // Unknown placeholders and lone brackets stay as they are.
        {"[IDF_IMP] [x [IDF_SIZE]]", "[IDF_IMP] [x 12 KB]"},
        {"a[EMPTY]b[", "ab["},
        {"no placeholder", "no placeholder"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.filled, FillRtfTemplate(c.pattern, values)) << c.pattern;
}

// The cover header is compared whole. It uses portrait letter paper of 12240 x 15840 twips and
// 720-twip margins. Its spacer row of 11 cells ends at 10800, which is 12240 - 2 * 720, the width
// between the margins.
TEST(RtfTemplatesTest, DocumentHeadersHoldPaperMarginsFontsAndColours) {
    EXPECT_EQ("\\paperw12240\\paperh15840\n"
              "\\margl720\\margr720\\margt720\\margb720\n"
              "{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\n"
              "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue128;\\red0\\green0\\blue0;"
              "\\red255\\green255\\blue255;\\red0\\green0\\blue0;\\red245\\green245\\blue245;"
              "\\red65\\green105\\blue225;}\n"
              "\\trowd\\trrh-225\n\\clvertalc\\cellx885\n\\clvertalc\\cellx3645\n"
              "\\clvertalc\\cellx4680\n\\clvertalc\\cellx5250\n\\clvertalc\\cellx5400\n"
              "\\clvertalc\\cellx6120\n\\clvertalc\\cellx6480\n\\clvertalc\\cellx7740\n"
              "\\clvertalc\\cellx7920\n\\clvertalc\\cellx9630\n\\clvertalc\\cellx10800\n"
              "\\intbl\n{\\cell}{\\cell}{\\cell}{\\cell}{\\cell}{\\cell}{\\cell}{\\cell}{\\cell}"
              "{\\cell}{\\cell}\\row\n\n",
              RtfDocumentHeader(kRtfCoverHeader));

    // The other headers are checked piece by piece: the paper size, margins, font and colour
    // substrings, and whether the spacer row is present.
    const struct {
        ERtfHeader header;
        const char* paper;
        const char* fonts;
        const char* colours;
        bool spacer;
    } cases[] = {
        {kRtfCallsListHeader, "\\paperw12240\\paperh15840", "{\\f0 Arial;}{\\f1 Times New Roman;}",
         "\\red0\\green0\\blue0;\\red0\\green0\\blue128;", true},
        {kRtfStatisticsHeader, "\\paperw15840\\paperh12240", "{\\fonttbl{\\f0 Arial;}}",
         "{\\colortbl\\red0\\green0\\blue128;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
         "\\red128\\green128\\blue128;\\red0\\green0\\blue0;\\red105\\green105\\blue105;}",
         false},
        {kRtfScoresHeader, "\\paperw15840\\paperh12240", "{\\f0 Times New Roman;}{\\f1 Arial;}",
         "\\red212\\green208\\blue200;\\red135\\green206\\blue250;\\red128\\green128\\blue128;}",
         false},
        {kRtfAssessmentHeader, "\\paperw12240\\paperh15840", "{\\f0 Arial;}{\\f1 Times New Roman;}",
         "\\red173\\green216\\blue230;\\red128\\green128\\blue128;}", false},
        {kRtfChartsHeader, "\\paperw12240\\paperh15840", "{\\fonttbl{\\f0 Times New Roman;}}",
         "{\\colortbl\\red0\\green0\\blue0;}", false},
        {kRtfSummaryChartsHeader, "\\paperw12240\\paperh15840",
         "{\\f0 Arial;}{\\f1 Times New Roman;}",
         "\\red245\\green245\\blue245;\\red224\\green224\\blue224;}", false},
    };
    for (const auto& c : cases) {
        const std::string header = RtfDocumentHeader(c.header);
        // A position of 0 means the paper size is the very first text of the header. Landscape
        // headers swap the numbers to 15840 x 12240.
        EXPECT_EQ(0u, header.find(c.paper)) << header;
        EXPECT_NE(std::string::npos, header.find("\\margl720\\margr720\\margt720\\margb720\n"));
        EXPECT_NE(std::string::npos, header.find(c.fonts)) << header;
        EXPECT_NE(std::string::npos, header.find(c.colours)) << header;
        EXPECT_EQ(c.spacer, header.find("\\trowd\\trrh-225") != std::string::npos) << header;
        EXPECT_EQ("\n\n", header.substr(header.size() - 2)) << "a header ends with an empty line";
    }
    EXPECT_NE(std::string::npos,
              RtfDocumentHeader(kRtfCallsListHeader).find("\\cellx10785\n\\clvertalc\\cellx10800"))
        << "the calls list's spacer has 13 cells";
}

// Each byte is written as two hex digits, so a line's character count halved gives its bytes. A
// line feed follows each byte whose index within its block is a positive multiple of 64. With
// block 128 and 200 bytes, breaks fall after bytes 64 and 192. Byte 128 starts a block and ends no
// line, which gives lines of 65, 128 and 7 bytes.
TEST(RtfTemplatesTest, PictureDataBreaksLinesEvery64Bytes) {
    const struct {
        size_t bytes;
        size_t block;
        std::vector<size_t> lineLengths;
    } cases[] = {
        {130, 0, {65, 64, 1}},
        {65, 0, {65}},
        {1, 0, {1}},
        {0, 0, {}},
        // Positions counted within blocks: the first byte of a block ends no line.
        {200, 128, {65, 128, 7}},
    };
    for (const auto& c : cases) {
        std::string image;
        for (size_t i = 0; i < c.bytes; ++i)
            image += static_cast<char>(i * 7);
        const std::string hex = RtfPictureHex(image, c.block);
        std::vector<size_t> lengths;
        size_t start = 0;
        for (size_t end; (end = hex.find('\n', start)) != std::string::npos; start = end + 1)
            lengths.push_back((end - start) / 2);
        EXPECT_EQ(c.lineLengths, lengths) << c.bytes << " bytes";
        // start reaches the end only if the output's last character is a line feed, or if the
        // output is empty, as for 0 bytes.
        EXPECT_EQ(hex.size(), start) << "the data ends with a line feed";
    }
    // The digits are uppercase and keep the byte order. A 0x0A byte is written as hex and never as
    // a line break.
    EXPECT_EQ("00FF7A0A\n", RtfPictureHex(std::string("\x00\xFF\x7A\x0A", 4), 0));
}

std::string PngHeader(unsigned width, unsigned height) {
    // The length of 16 is given explicitly because the literal holds zero bytes, at which a plain
    // C-string constructor would stop.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((value >> shift) & 0xFF);
    }
    return png + std::string("\x08\x02\0\0\0", 5);
}

// A JPEG's start: SOI, an APP0 segment, a DHT segment (no size) and a SOF0.
std::string JpegHeader(unsigned width, unsigned height) {
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x4A\x46\xFF\xC4\x00\x03\x00\xFF\xC0\x00\x11\x08",
                     18);
    // The frame segment stores height before width, each as two bytes with the high byte first.
    jpeg += static_cast<char>(height >> 8);
    jpeg += static_cast<char>(height & 0xFF);
    jpeg += static_cast<char>(width >> 8);
    jpeg += static_cast<char>(width & 0xFF);
    return jpeg + std::string("\x03\x01\x22\x00", 4);
}

// RtfPictureStart reads the format and pixel size from the header. The goal size is 15 twips per
// pixel (700 px gives 10500) unless that exceeds a maximum. It is then scaled to fit, keeping the
// proportions: 400 x 1200 px gives 6000 x 18000, which is halved to 3000 x 9000 under a height of
// 9000. An unknown format, a JPEG cut before its frame segment, or empty data yields an empty
// string.
TEST(RtfTemplatesTest, PicturesNameTheirFormatAndShowAtTheirSize) {
    const struct {
        std::string image;
        int maxWidth;
        int maxHeight;
        const char* start;
    } cases[] = {
        {PngHeader(700, 450), 10560, 14160,
         "{\\pict\\pngblip\\picw700\\pich450\\picwgoal10500\\pichgoal6750\n"},
        {JpegHeader(640, 480), 10560, 14160,
         "{\\pict\\jpegblip\\picw640\\pich480\\picwgoal9600\\pichgoal7200\n"},
        // Too wide for the cell: reduced, keeping the proportions.
        {PngHeader(1000, 500), 7500, 0,
         "{\\pict\\pngblip\\picw1000\\pich500\\picwgoal7500\\pichgoal3750\n"},
        {JpegHeader(400, 1200), 10000, 9000,
         "{\\pict\\jpegblip\\picw400\\pich1200\\picwgoal3000\\pichgoal9000\n"},
        {std::string("GIF89a........................"), 10000, 10000, ""},
        {std::string("\xFF\xD8\xFF\xE0\x00\x04", 6), 10000, 10000, ""},
        {std::string(), 10000, 10000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.start, RtfPictureStart(c.image, c.maxWidth, c.maxHeight));
}

} // namespace
