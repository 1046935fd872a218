// PdfReadBack.h: what poppler and qpdf read out of an exported PDF beyond the
// plain text: where each word stands, the outline, the link addresses with
// their annotation flags, and the text of each page.
#pragma once

#include <string>
#include <vector>

namespace PdfReadBack {

// A word as pdftotext -bbox places it: points from the top left of its page.
struct SWord {
    int page = 0;     // from 1
    std::string text; // ANSI code page
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<SWord> Words(const std::string& pdf);

// The outline as qpdf reads it, one line per item: two blanks per level, the
// title, " @" and the page its destination shows (from 1).
std::vector<std::string> Outline(const std::string& pdf);

// Every link annotation as qpdf reads it: "page flags uri", the address as
// written in the file.
std::vector<std::string> Links(const std::string& pdf);

// The text of each page (pdftotext in layout order), in the ANSI code page.
std::vector<std::string> PageTexts(const std::string& pdf);

// A region of a page rendered by pdftoppm: pixels from (x, y), w by h, at the
// resolution, as 0xRRGGBB values row by row; empty when it could not be made.
struct SPixels {
    int width = 0;
    int height = 0;
    std::vector<long> rgb;
};
SPixels RenderRegion(const std::string& pdf, int page, int dpi, int x, int y, int w, int h);

} // namespace PdfReadBack
