// RtfTemplates.cpp: document headers, row and cell pieces, escaping,
// placeholders and picture groups of the RTF export.
#include "RtfTemplates.h"

#include <cstdio>

namespace {

struct SRgb {
    int red;
    int green;
    int blue;
};

// Describes a document's header: its page orientation, the fonts and the colours. A font's
// position in its vector becomes its \f index and a colour's position becomes its \cf, \clcbpat
// and \brdrcf index, so reordering either list changes what every cell using those indexes shows.
struct SHeaderFormat {
    bool landscape;
    std::vector<const char*> fonts;
    std::vector<SRgb> colours;
    // Right boundaries of the spacer row's empty cells; none for no row.
    std::vector<int> spacer;
};

// An ERtfHeader value not handled by the switch gives portrait pages with empty font and colour
// tables and no spacer row.
SHeaderFormat HeaderFormat(ERtfHeader header) {
    // The cover and the calls list use this same list, so a colour index means the same thing in
    // both documents.
    const std::vector<SRgb> coverColours = {{0, 0, 0},       {0, 0, 128}, {0, 0, 0},
                                            {255, 255, 255}, {0, 0, 0},   {245, 245, 245},
                                            {65, 105, 225}};
    switch (header) {
    case kRtfCoverHeader:
        return {false,
                {"Arial", "Times New Roman"},
                coverColours,
                {885, 3645, 4680, 5250, 5400, 6120, 6480, 7740, 7920, 9630, 10800}};
    case kRtfCallsListHeader:
        return {false,
                {"Arial", "Times New Roman"},
                coverColours,
                {885, 3645, 4680, 5250, 5400, 5760, 6120, 6480, 7740, 7920, 9630, 10785, 10800}};
    case kRtfStatisticsHeader:
        return {
            true,
            {"Arial"},
            {{0, 0, 128}, {0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {0, 0, 0}, {105, 105, 105}},
            {}};
    case kRtfScoresHeader:
        return {true,
                {"Times New Roman", "Arial"},
                {{0, 0, 0},
                 {0, 0, 128},
                 {0, 0, 0},
                 {255, 255, 255},
                 {212, 208, 200},
                 {135, 206, 250},
                 {128, 128, 128}},
                {}};
    case kRtfAssessmentHeader:
        return {false,
                {"Arial", "Times New Roman"},
                {{0, 0, 128},
                 {0, 0, 0},
                 {255, 255, 255},
                 {212, 208, 200},
                 {0, 0, 0},
                 {173, 216, 230},
                 {128, 128, 128}},
                {}};
    case kRtfChartsHeader:
        return {false, {"Times New Roman"}, {{0, 0, 0}}, {}};
    case kRtfSummaryChartsHeader:
        return {false,
                {"Arial", "Times New Roman"},
                {{0, 0, 0},
                 {0, 0, 128},
                 {128, 128, 128},
                 {255, 255, 255},
                 {245, 245, 245},
                 {224, 224, 224}},
                {}};
    }
    return {false, {}, {}, {}};
}

const char kHexDigits[] = "0123456789ABCDEF";

// Expects the two bytes at and at + 1 to exist; the callers check the bounds first.
unsigned ReadBigEndian16(const std::string& bytes, size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

unsigned ReadBigEndian32(const std::string& bytes, size_t at) {
    return (ReadBigEndian16(bytes, at) << 16) | ReadBigEndian16(bytes, at + 2);
}

// Walks the segments after the leading FF D8. Each segment is FF, a marker byte and a two-byte
// length that counts itself but not the marker, so a segment at 2 with length 16 puts the next one
// at 20. Extra FF bytes are skipped one at a time. It fails on a byte that should be FF, or when
// the data ends before a frame marker.
bool JpegSize(const std::string& image, int& width, int& height) {
    if (image.size() < 4 || static_cast<unsigned char>(image[0]) != 0xFF ||
        static_cast<unsigned char>(image[1]) != 0xD8)
        return false;
    size_t at = 2;
    while (at + 4 <= image.size()) {
        if (static_cast<unsigned char>(image[at]) != 0xFF)
            return false;
        const unsigned marker = static_cast<unsigned char>(image[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const unsigned length = ReadBigEndian16(image, at + 2);
        // Start-of-frame markers carry the size; C4, C8 and CC are other tables.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > image.size())
                return false;
            // In a frame segment the height comes before the width; the byte at at + 4 is not
            // read.
            height = static_cast<int>(ReadBigEndian16(image, at + 5));
            width = static_cast<int>(ReadBigEndian16(image, at + 7));
            return width > 0 && height > 0;
        }
        at += 2 + length;
    }
    return false;
}

} // namespace

// Paper is 12240 by 15840 twips, swapped for landscape, with 720-twip margins on every side. The
// text ends with a blank line, or with an empty 225-twip row when the header has spacer cells.
std::string RtfDocumentHeader(ERtfHeader header) {
    const SHeaderFormat format = HeaderFormat(header);
    std::string text =
        format.landscape ? "\\paperw15840\\paperh12240\n" : "\\paperw12240\\paperh15840\n";
    text += "\\margl720\\margr720\\margt720\\margb720\n";
    text += "{\\fonttbl";
    for (size_t i = 0; i < format.fonts.size(); ++i)
        text += "{\\f" + std::to_string(i) + " " + format.fonts[i] + ";}";
    text += "}\n{\\colortbl";
    for (const SRgb& colour : format.colours) {
        text += "\\red" + std::to_string(colour.red) + "\\green" + std::to_string(colour.green) +
                "\\blue" + std::to_string(colour.blue) + ";";
    }
    text += "}\n";
    return text + (format.spacer.empty() ? "\n" : RtfEmptyRow(225, format.spacer));
}

// A single CR, a single LF or a CR LF pair each become one \line. Other control bytes and bytes
// from 0x80 up become \'hh. For example, "a{b}\r\nc" gives "a\{b\}\line c". Each control word ends
// in a space so that the letters after it stay text.
std::string RtfEscape(const std::string& ansi) {
    std::string rtf;
    rtf.reserve(ansi.size() + 16);
    for (size_t i = 0; i < ansi.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(ansi[i]);
        if (c == '\\' || c == '{' || c == '}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c == '\r') {
            // CR LF is one line break.
            if (i + 1 < ansi.size() && ansi[i + 1] == '\n')
                ++i;
            rtf += "\\line ";
        } else if (c == '\n') {
            rtf += "\\line ";
        } else if (c == '\t') {
            rtf += "\\tab ";
        } else if (c >= 0x80 || c < 0x20) {
            rtf += "\\'";
            rtf += kHexDigits[c >> 4];
            rtf += kHexDigits[c & 15];
        } else {
            rtf += static_cast<char>(c);
        }
    }
    return rtf;
}

// Each key includes its brackets. Values go in exactly as given, so callers must escape them
// first. For an unknown key only its '[' is copied, and the scan starts again after it. With only
// [B] known, "[A][B]" gives "[A" plus "]" plus the value of B. A '[' with no ']' after it copies
// the rest unchanged.
std::string FillRtfTemplate(const std::string& pattern, const RtfValues& values) {
    std::string out;
    out.reserve(pattern.size() + 64);
    size_t at = 0;
    while (at < pattern.size()) {
        const size_t open = pattern.find('[', at);
        if (open == std::string::npos)
            break;
        const size_t close = pattern.find(']', open);
        if (close == std::string::npos)
            break;
        out.append(pattern, at, open - at);
        const auto value = values.find(pattern.substr(open, close - open + 1));
        if (value != values.end()) {
            out += value->second;
            at = close + 1;
        } else {
            out += '[';
            at = open + 1;
        }
    }
    out.append(pattern, at, std::string::npos);
    return out;
}

// With atLeast false, the negative \trrh value fixes the row height exactly. A border or
// background below zero writes no border or no shading. leftBottomOnly draws only the left and
// bottom lines. verticalMerge 1 starts a vertical merge and 2 continues it. The final \intbl lets
// the cell texts follow, and kRtfRowEnd closes the row.
std::string RtfRowStart(int heightTwips, const std::vector<SRtfCell>& cells, bool atLeast) {
    std::string row =
        (atLeast ? "\\trowd\\trrh" : "\\trowd\\trrh-") + std::to_string(heightTwips) + "\n";
    for (const SRtfCell& cell : cells) {
        if (cell.background >= 0)
            row += "\\clcbpat" + std::to_string(cell.background);
        if (cell.border >= 0) {
            const std::string line = "\\brdrs\\brdrw15\\brdrcf" + std::to_string(cell.border);
            row += "\\clbrdrl" + line;
            if (!cell.leftBottomOnly)
                row += "\\clbrdrr" + line + "\\clbrdrt" + line;
            row += "\\clbrdrb" + line;
        }
        if (cell.verticalMerge == 1)
            row += "\\clvmgf";
        else if (cell.verticalMerge == 2)
            row += "\\clvmrg";
        row += "\\clvertalc\\cellx" + std::to_string(cell.right) + "\n";
    }
    return row + "\\intbl\n";
}

// Every cell gets the same border and background.
std::vector<SRtfCell> RtfCells(const std::vector<int>& rights, int border, int background) {
    std::vector<SRtfCell> cells;
    for (int right : rights) {
        SRtfCell cell{right};
        cell.border = border;
        cell.background = background;
        cells.push_back(cell);
    }
    return cells;
}

// Writes one empty cell for each right boundary, so the cells match the row's cell definitions one
// to one.
std::string RtfEmptyRow(int heightTwips, const std::vector<int>& rights) {
    std::string row = RtfRowStart(heightTwips, RtfCells(rights));
    for (size_t i = 0; i < rights.size(); ++i)
        row += kRtfEmptyCell;
    return row + kRtfRowEnd;
}

// The braces keep the colour, bold, font and size inside this cell. align is added straight after
// \q, so 'c' gives \qc. For example, (3, true, 0, 20, 'c', "X") gives "{\cf3 \b\f0\fs20 \qc
// X\cell}". text must already be escaped.
std::string RtfCellText(int colour, bool bold, int font, int size, char align,
                        const std::string& text) {
    std::string cell = "{\\cf" + std::to_string(colour) + " ";
    if (bold)
        cell += "\\b";
    cell += "\\f" + std::to_string(font) + "\\fs" + std::to_string(size) + " \\q";
    cell += align;
    return cell + " " + text + "\\cell}";
}

// PNG is recognised by its signature and an IHDR chunk at offset 12; the width and height are then
// 32-bit values at 16 and 20. Anything else is tried as JPEG. png is set on both paths, even when
// the size check fails.
bool RtfImageSize(const std::string& image, int& width, int& height, bool& png) {
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
    if (image.size() >= 24 && image.compare(0, 8, kPngSignature, 8) == 0 &&
        image.compare(12, 4, "IHDR") == 0) {
        width = static_cast<int>(ReadBigEndian32(image, 16));
        height = static_cast<int>(ReadBigEndian32(image, 20));
        png = true;
        return width > 0 && height > 0;
    }
    png = false;
    return JpegSize(image, width, height);
}

std::string RtfPictureHex(const std::string& image, size_t blockSize) {
    std::string hex;
    hex.reserve(image.size() * 2 + image.size() / 32 + 2);
    for (size_t i = 0; i < image.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(image[i]);
        hex += kHexDigits[c >> 4];
        hex += kHexDigits[c & 15];
        // With blockSize 0 the counting runs over the whole image. A 130-byte image then breaks
        // after the bytes at indexes 64 and 129, giving lines of 65 and 65 bytes.
        const size_t position = blockSize > 0 ? i % blockSize : i;
        if ((position != 0 && position % 64 == 0) || i + 1 == image.size())
            hex += '\n';
    }
    return hex;
}

// Returns empty when the size cannot be read, so the caller can leave the picture out. The
// returned text opens the \pict group without closing it; the hex data and a closing brace must
// follow.
std::string RtfPictureStart(const std::string& image, int maxWidthTwips, int maxHeightTwips) {
    int width = 0;
    int height = 0;
    bool png = false;
    if (!RtfImageSize(image, width, height, png))
        return std::string();
    // A report page unit is a screen pixel, 15 twips.
    double goalWidth = width * 15.0;
    double goalHeight = height * 15.0;
    // The width limit is applied first, then the height limit, and the aspect ratio is kept. A
    // limit of zero or less applies no limit. For example, 800x600 pixels is 12000x9000 twips; a
    // width limit of 9000 gives 9000x6750, and a height limit of 6000 then gives 8000x6000.
    if (maxWidthTwips > 0 && goalWidth > maxWidthTwips) {
        goalHeight = goalHeight * maxWidthTwips / goalWidth;
        goalWidth = maxWidthTwips;
    }
    if (maxHeightTwips > 0 && goalHeight > maxHeightTwips) {
        goalWidth = goalWidth * maxHeightTwips / goalHeight;
        goalHeight = maxHeightTwips;
    }
    char header[160];
    std::snprintf(header, sizeof header, "{\\pict%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\n",
                  png ? "\\pngblip" : "\\jpegblip", width, height, static_cast<int>(goalWidth),
                  static_cast<int>(goalHeight));
    return header;
}
