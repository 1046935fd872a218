// RtfTemplates.h: the pieces the RTF export is made of: the document headers
// of the report kinds, rows and cells of the report layouts, placeholders
// filled from report texts, text escaping and picture groups.
#pragma once

#include <map>
#include <string>
#include <vector>

// The document headers: paper, margins, font table, colour table and, for the
// custom report, a spacer row.
enum ERtfHeader {
    kRtfCoverHeader,
    kRtfCallsListHeader,
    kRtfStatisticsHeader,
    kRtfScoresHeader,
    kRtfAssessmentHeader,
    kRtfChartsHeader,
    kRtfSummaryChartsHeader,
};

// The header text; every line ends in a line feed, the last one is empty.
std::string RtfDocumentHeader(ERtfHeader header);

// A report text as RTF: backslash and braces escaped, bytes from 0x80 as \'hh
// and line breaks as \line, so that no text can change the document's
// structure.
std::string RtfEscape(const std::string& ansi);

// Placeholder name (with its brackets) -> text that replaces it.
using RtfValues = std::map<std::string, std::string>;
// Replaces every placeholder of the template by its value in one pass, so a
// value that looks like a placeholder is never replaced again. Placeholders
// without a value stay as they are.
std::string FillRtfTemplate(const std::string& pattern, const RtfValues& values);

// One cell definition of a row.
struct SRtfCell {
    int right = 0;
    // Colour index of the background; -1 for none.
    int background = -1;
    // Colour index of the four borders; -1 for none.
    int border = -1;
    // Borders only left and bottom.
    bool leftBottomOnly = false;
    // Vertical merge: 1 first cell, 2 merged with the cell above.
    int verticalMerge = 0;
};

// Cells with the given right boundaries, borders and background colour
// indexes (-1 for none).
std::vector<SRtfCell> RtfCells(const std::vector<int>& rights, int border = -1,
                               int background = -1);

// "\trowd\trrh-<height>" (exactly that high, or "\trrh<height>": at least
// that high, growing with its texts) and the cell definitions, then "\intbl".
std::string RtfRowStart(int heightTwips, const std::vector<SRtfCell>& cells, bool atLeast = false);
// "{\cf<colour> [\b]\f<font>\fs<size> \q<align> <text>\cell}" with the text as
// it is given (already escaped or a placeholder). align is 'l', 'c' or 'r'.
std::string RtfCellText(int colour, bool bold, int font, int size, char align,
                        const std::string& text);
const char* const kRtfEmptyCell = "{\\cell}";
const char* const kRtfRowEnd = "\\row\n\n";
// A row of empty cells with the given right boundaries, exactly that high.
std::string RtfEmptyRow(int heightTwips, const std::vector<int>& rights);

// The image's own size in pixels from its PNG or JPEG header; false when the
// bytes are neither.
bool RtfImageSize(const std::string& image, int& width, int& height, bool& png);

// The picture data: every byte as two upper-case hexadecimal digits, a line
// feed after each byte whose position (counted from 0 within each block of
// blockSize bytes) is a non-zero multiple of 64, and after the last byte.
std::string RtfPictureHex(const std::string& image, size_t blockSize);

// "{\pict\pngblip" or "{\pict\jpegblip" with the image's size in pixels and
// the size it is shown at in twips: its own size at 15 twips a pixel, scaled
// down to fit maxWidth x maxHeight twips. Empty for bytes that are no image.
std::string RtfPictureStart(const std::string& image, int maxWidthTwips, int maxHeightTwips);
