// PdfLoader.h: CPdfLoader, the PDF document of one export, built in memory
// from report components (texts, lines, chart images, table cells) and
// written out as bytes; and CPdfExportError, a failure of ours while building
// it (the PDF library raises PoDoFo::PdfError for its own).
#pragma once

#include "native/podofo.h"

#include "Geometry.h"
#include "PdfPageContent.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct SCellFormat;

class CPdfExportError : public std::runtime_error {
public:
    explicit CPdfExportError(const std::string& what) : std::runtime_error(what) {}
};

// The PDF library's error in words; the library has no message for some codes.
std::string PdfLibraryErrorText(const PoDoFo::PdfError& error);

// Report rectangles and margins are in report-page units (a page is 814 x 1054,
// landscape 1054 x 814); PDF pages are A4 in points, origin at the bottom left.
class CPdfLoader {
public:
    CPdfLoader();
    ~CPdfLoader();
    CPdfLoader(const CPdfLoader&) = delete;
    CPdfLoader& operator=(const CPdfLoader&) = delete;

    // One line of text in black, not wrapped, at the rectangle's left edge and
    // on its bottom, both scaled alike; moved left when it would reach into the
    // right margin, never left of the left margin, and cut there when longer
    // than the space between the margins. Texts and lines share a
    // portrait page, started when newPage is set (or when none is open).
    void AddText(const std::string& text, const std::string& face, unsigned fontHeight,
                 const CRect& rect, bool newPage, const CRect& margins);
    // The line from (left, top) to (right, bottom) of the rectangle.
    void AddLine(unsigned short width, COLORREF color, const CRect& rect, bool newPage,
                 const CRect& margins);
    // The JPEG image (the file's bytes) of a chart in the rectangle: as large
    // as the page inside the margins allows at its own proportions, or with
    // grid set in the next of four slots of a two-by-two grid. Unless
    // keepPageOpen is set the page is finished after it.
    void AddChartImage(const std::string& jpeg, bool newPage, const CRect& rect,
                       const CRect& margins, int pageWidth, bool keepPageOpen, bool grid);
    // One cell of a table row: border, background, wrapped text (its lines
    // the cell's line step apart, scaled as the row is, and each narrowed to
    // the cell where the PDF's font makes it wider), and with link set a
    // link to the file named by the cell text. rowOffset is the summed
    // height of the rows already drawn on this page.
    void AddTableCell(int rowTop, int rowOffset, const SCellFormat& cell, bool samePage,
                      bool firstCall, const CRect& margins, int pageWidth, int pageHeight,
                      bool link);
    void FinishPage();
    // True exactly for the landscape report page width 1054.
    static bool IsLandscape(int pageWidth) { return pageWidth == 1054; }

    // Finishes the open page and returns the whole document as bytes; a
    // document nothing was drawn into gets an empty page.
    std::string Write();
    int GetPageCount();

    // The whole content of a file the document takes in (a font, an image);
    // false when it cannot be read or is empty.
    static bool ReadInputFile(const std::string& path, std::string& bytes);

private:
    // The painter, about to draw behind the operators written without it so
    // far.
    PoDoFo::PdfPainter& Painter();
    void NewPage(bool landscape);
    // Makes the page current, in the default graphics state; newPage: it has
    // no content yet.
    void PaintOn(PoDoFo::PdfPage* page, bool newPage);
    // Table cells give the same colours and widths again and again: these
    // write them only when they change.
    void SetFillColor(COLORREF color);
    void SetStroke(COLORREF color, double width);
    // Makes the page of the texts and lines current: a new one when newPage is
    // set or there is none yet.
    void ToTextPage(bool newPage);
    void RootStep();
    // An outline item for the current page: a child of a new root, or the next
    // sibling of the current root's last child.
    void AddOutlineItem(const char* title, bool newRoot);
    void StartPage(bool landscape, const char* title, bool newRoot);
    PoDoFo::PdfFont* FontFor(const std::string& face, double size);
    // Draws m_line in the font inside a cell's text area.
    void DrawCellLine(PoDoFo::PdfFont* font, double left, double baseline, double width,
                      PoDoFo::EPdfAlignment alignment);
    bool PageOpen() const { return m_painter.GetPage() != nullptr; }

    PoDoFo::PdfMemDocument m_document;
    PoDoFo::PdfPainter m_painter;
    // The current page's operators not yet handed to the painter's stream:
    // everything but what the painter itself draws goes here first. Set
    // m_contentOnly while the page holds nothing else: a table's page.
    CPdfPageContent m_content;
    bool m_contentOnly = false;
    // The page most recently made current, and its number from 0; the page
    // object is valid only until the next page is made.
    PoDoFo::PdfPage* m_currentPage = nullptr;
    int m_currentPageIndex = -1;
    // The current page's size, and the fonts already in its resources.
    PoDoFo::PdfRect m_pageSize;
    std::vector<PoDoFo::PdfFont*> m_pageFonts;
    PoDoFo::PdfOutlines* m_outlines = nullptr;
    PoDoFo::PdfOutlineItem* m_currentRoot = nullptr;
    // The number of the page of the last text or line, which later ones on the
    // same report page go on even after a chart or table was drawn in between.
    int m_textPageIndex = -1;
    // The grid slot of the last gridded chart: 0 to 3, counted per document.
    int m_gridSlot = 0;
    // The FreeType library handle the font metrics keep a pointer to.
    FT_Library m_fontLibrary = nullptr;
    // One embedded font per font file; deleted before the document.
    std::map<std::string, std::unique_ptr<PoDoFo::PdfFont>> m_fonts;
    // The painter's colours and stroke width on the current page.
    static const COLORREF kUnknownColor = 0xFFFFFFFF;
    COLORREF m_fillColor = kUnknownColor;
    COLORREF m_strokeColor = kUnknownColor;
    double m_strokeWidth = -1;
    std::string m_lastFace;
    PoDoFo::PdfFont* m_lastFont = nullptr;
    // The line of a table cell being drawn, kept to reuse its memory.
    std::string m_line;
};
