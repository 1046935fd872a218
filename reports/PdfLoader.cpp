// PdfLoader.cpp: the PDF document of an export, drawn with PoDoFo's painter
// onto A4 pages, with an outline entry for every page started.
#include "PdfLoader.h"

#include "PdfFontFiles.h"
#include "FileUrl.h"
#include "RPTTable.h"
#include "Common/AnsiText.h"

#include "framework/Exception.h"
#include "framework/File.h"

#include <algorithm>
#include <cmath>

using namespace PoDoFo;

namespace {

// Report units per point in both directions for texts and lines.
const double kTextScale = 1.2;
// Cell borders are drawn a tenth of a millimetre wide.
const double kCellStrokeWidth = 0.2834645669291339;
// Report font heights are cell heights; the glyphs are this much smaller.
const double kFontHeightLoss = 6.0;

double Red(COLORREF color) {
    return GetRValue(color) / 255.0;
}
double Green(COLORREF color) {
    return GetGValue(color) / 255.0;
}
double Blue(COLORREF color) {
    return GetBValue(color) / 255.0;
}

// Report texts are in the ANSI code page; the painter turns Unicode into the
// font's WinAnsi encoding, which keeps the quotes, dashes and euro sign that a
// byte string read as PDFDocEncoding would change.
PdfString PdfText(const std::string& ansi) {
    // ASCII reads the same in every encoding: most texts need no conversion.
    if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return (c & 0x80) == 0; }))
        return PdfString(ansi.c_str());
    const std::string utf8 = Utf8FromAnsi(ansi);
    return PdfString(reinterpret_cast<const pdf_utf8*>(utf8.c_str()));
}

// Line breaks and tabs have no glyph in the fonts: they become blanks.
void Blank(std::string& text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
}

std::string Blanked(std::string text) {
    Blank(text);
    return text;
}

// Printable ASCII is the same bytes in the fonts' WinAnsi encoding.
bool IsPrintableAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

std::string PdfLibraryErrorText(const PdfError& error) {
    const char* message = PdfError::ErrorMessage(error.GetError());
    if (message == nullptr || *message == '\0')
        message = PdfError::ErrorName(error.GetError());
    return message != nullptr && *message != '\0'
               ? std::string(message)
               : "error " + std::to_string(static_cast<int>(error.GetError()));
}

CPdfLoader::CPdfLoader() : m_fontLibrary(m_document.GetFontLibrary()) {}

CPdfLoader::~CPdfLoader() {
    try {
        if (PageOpen())
            m_painter.FinishPage();
    } catch (const PdfError&) {
        // The document is being thrown away; an unfinished page changes nothing.
    }
}

PdfPainter& CPdfLoader::Painter() {
    if (!m_content.IsEmpty()) {
        m_painter.GetCanvas()->Append(m_content.GetText());
        m_content.Clear();
    }
    m_contentOnly = false;
    return m_painter;
}

void CPdfLoader::NewPage(bool landscape) {
    FinishPage();
    m_currentPage =
        m_document.CreatePage(PdfPage::CreateStandardPageSize(ePdfPageSize_A4, landscape));
    m_currentPageIndex = m_document.GetPageCount() - 1;
    PaintOn(m_currentPage, true);
}

void CPdfLoader::PaintOn(PdfPage* page, bool newPage) {
    m_painter.SetPage(page);
    m_contentOnly = newPage;
    m_pageSize = page->GetPageSize();
    m_pageFonts.clear();
    // A page's new content starts in the default graphics state.
    m_fillColor = kUnknownColor;
    m_strokeColor = kUnknownColor;
    m_strokeWidth = -1;
}

void CPdfLoader::SetFillColor(COLORREF color) {
    if (color != m_fillColor)
        m_content.SetFillColor(Red(color), Green(color), Blue(color));
    m_fillColor = color;
}

void CPdfLoader::SetStroke(COLORREF color, double width) {
    if (color != m_strokeColor)
        m_content.SetStrokeColor(Red(color), Green(color), Blue(color));
    if (width != m_strokeWidth)
        m_content.SetStrokeWidth(width);
    m_strokeColor = color;
    m_strokeWidth = width;
}

void CPdfLoader::ToTextPage(bool newPage) {
    if (newPage || m_textPageIndex < 0) {
        StartPage(false, "Line Test", true);
        m_textPageIndex = m_currentPageIndex;
    } else if (!PageOpen() || m_currentPageIndex != m_textPageIndex) {
        // A chart or table was drawn since: back to the page of the texts. The
        // page is fetched again by its number, as the document may have
        // dropped the page object it handed out when it made a later page.
        FinishPage();
        m_currentPage = m_document.GetPage(m_textPageIndex);
        m_currentPageIndex = m_textPageIndex;
        PaintOn(m_currentPage, false);
    }
}

void CPdfLoader::RootStep() {
    m_outlines = m_document.GetOutlines(ePdfCreateObject);
    m_currentRoot = m_outlines->CreateRoot(PdfString("Document"));
    m_currentRoot->SetDestination(PdfDestination(m_currentPage, ePdfDestinationFit_Fit));
}

void CPdfLoader::AddOutlineItem(const char* title, bool newRoot) {
    const PdfDestination destination(m_currentPage, ePdfDestinationFit_Fit);
    PdfOutlineItem* last = m_currentRoot != nullptr ? m_currentRoot->Last() : nullptr;
    if (newRoot || last == nullptr) {
        if (newRoot || m_currentRoot == nullptr)
            RootStep();
        m_currentRoot->CreateChild(PdfString(title), destination);
    } else {
        last->CreateNext(PdfString(title), destination);
    }
}

void CPdfLoader::StartPage(bool landscape, const char* title, bool newRoot) {
    NewPage(landscape);
    AddOutlineItem(title, newRoot);
}

PdfFont* CPdfLoader::FontFor(const std::string& face, double size) {
    // Table cells ask for one face again and again.
    if (m_lastFont != nullptr && face == m_lastFace) {
        m_lastFont->SetFontSize(static_cast<float>(std::max(size, 1.0)));
        return m_lastFont;
    }
    const std::string file = PdfFontFileForFace(face);
    if (file.empty())
        throw CPdfExportError("No font file was found for the font \"" + face + "\" (" +
                              PdfFontFamilyForFace(face) + ").");
    auto found = m_fonts.find(file);
    if (found == m_fonts.end()) {
        std::string bytes;
        if (!ReadInputFile(file, bytes))
            throw CPdfExportError("The font file " + file + " could not be read.");
        // The metrics copy the bytes; the font object owns the metrics.
        PdfFontMetrics* metrics = new PdfFontMetricsFreetype(
            &m_fontLibrary, bytes.data(), static_cast<unsigned int>(bytes.size()), false);
        PdfFont* font = PdfFontFactory::CreateFontObject(
            metrics, ePdfFont_Embedded, PdfEncodingFactory::GlobalWinAnsiEncodingInstance(),
            &m_document.GetObjects());
        if (font == nullptr)
            throw CPdfExportError("The font file " + file + " is not a usable font.");
        found = m_fonts.emplace(file, std::unique_ptr<PdfFont>(font)).first;
    }
    m_lastFace = face;
    m_lastFont = found->second.get();
    // A font of no size would draw nothing at all; the smallest shows something.
    m_lastFont->SetFontSize(static_cast<float>(std::max(size, 1.0)));
    return m_lastFont;
}

void CPdfLoader::AddText(const std::string& text, const std::string& face, unsigned fontHeight,
                         const CRect& rect, bool newPage, const CRect& margins) {
    ToTextPage(newPage);
    const PdfRect& page = m_pageSize;
    const double width = page.GetWidth();
    const double height = page.GetHeight();
    PdfFont* font = FontFor(face, fontHeight - kFontHeightLoss);
    SetFillColor(RGB(0, 0, 0));
    // One line is drawn: a line break in the text becomes a blank.
    const PdfString line = PdfText(Blanked(text));
    PdfPainter& painter = Painter();
    painter.SetFont(font);
    // A text is moved left only as far as its own letters would reach into the
    // right margin: rectangles run far wider than their texts, and moving by the
    // rectangle would pull a column of values onto its captions.
    const double textWidth = font->GetFontMetrics()->StringWidth(line);
    double x = std::trunc(rect.left / kTextScale);
    if (x + textWidth > width - margins.right)
        x = std::trunc(width - margins.right - textWidth);
    if (x < margins.left)
        x = margins.left;
    const double y = height - margins.top - rect.bottom / kTextScale;
    // What is still too long is cut at the right margin, as the report page
    // cuts a text at its rectangle, rather than run off the paper.
    painter.Save();
    painter.SetClipRect(0.0, 0.0, width - margins.right, height);
    painter.DrawText(x, y, line);
    painter.Restore();
}

void CPdfLoader::AddLine(unsigned short width, COLORREF color, const CRect& rect, bool newPage,
                         const CRect& margins) {
    ToTextPage(newPage);
    const PdfRect& page = m_pageSize;
    const double pageWidth = page.GetWidth();
    const double pageHeight = page.GetHeight();
    // The same mapping as texts, kept between the margins as texts are.
    auto mapX = [&](int x) {
        return std::min(std::max(x / kTextScale, static_cast<double>(margins.left)),
                        pageWidth - margins.right);
    };
    auto mapY = [&](int y) { return pageHeight - margins.top - y / kTextScale; };
    SetStroke(color, width);
    Painter().DrawLine(mapX(rect.left), mapY(rect.top), mapX(rect.right), mapY(rect.bottom));
}

void CPdfLoader::AddChartImage(const std::string& jpeg, bool newPage, const CRect& rect,
                               const CRect& margins, int pageWidth, bool keepPageOpen, bool grid) {
    // An image the library cannot read leaves the document as it was.
    PdfImage image(&m_document);
    image.LoadFromJpegData(reinterpret_cast<const unsigned char*>(jpeg.data()),
                           static_cast<pdf_long>(jpeg.size()));
    // Never on the page of the texts, even when a text was drawn after the
    // chart before it on the same report page.
    if (newPage || !PageOpen() || m_currentPageIndex == m_textPageIndex) {
        const bool pagesExist = m_document.GetPageCount() > 0;
        StartPage(IsLandscape(pageWidth), "Image", !pagesExist);
    }
    const PdfRect& page = m_pageSize;
    const double W = page.GetWidth();
    const double H = page.GetHeight();
    const double w = std::max(rect.Width(), 1);
    const double h = std::max(rect.Height(), 1);
    const double sy = H / h;
    const double sx = W / w;
    const double ky = (H - margins.top * sy - margins.bottom * sy) / h;
    const double kx = (W - margins.left * sx - margins.right * sx) / w;
    if (!grid) {
        // One factor both ways, the smaller, so that the chart keeps its
        // proportions (round pies, upright letters) and stays inside the margins.
        const double k = std::min(kx, ky);
        Painter().DrawImage(margins.left * k, H - margins.top * k - h * k, &image, k, k);
    } else {
        const double x = margins.left * kx;
        // The slot's width fixes the factor; the height follows it.
        const double scale = 1.0 / (1.12 * kx);
        m_gridSlot = m_gridSlot % 4 + 1;
        const double slotX = m_gridSlot % 2 == 1 ? x - 30 : x - 35 + w - 50;
        const double slotY = m_gridSlot <= 2 ? 2 * h + 20 : h;
        Painter().DrawImage(slotX, slotY, &image, scale, scale);
        if (m_gridSlot == 4)
            m_gridSlot = 0;
    }
    if (!keepPageOpen)
        FinishPage();
}

void CPdfLoader::AddTableCell(int rowTop, int rowOffset, const SCellFormat& cell, bool samePage,
                              bool firstCall, const CRect& margins, int pageWidth, int pageHeight,
                              bool link) {
    if (firstCall) {
        StartPage(IsLandscape(pageWidth), "Table", true);
    } else if (!samePage || !PageOpen()) {
        const bool pagesExist = m_document.GetPageCount() > 0;
        StartPage(IsLandscape(pageWidth), "Table", !pagesExist);
    }
    const PdfRect& page = m_pageSize;
    const double W = page.GetWidth();
    const double H = page.GetHeight();
    const double cw = std::max(pageWidth, 1);
    const double ch = std::max(pageHeight, 1);
    const double sx = W / cw;
    const double sy = H / ch;
    const double ky = (H - margins.top * sy - margins.bottom * sy) / ch;
    const double kx = (W - margins.left * sx - margins.right * sx) / cw;
    const double k = kx + 0.08;
    const double inset = 3.0;
    const CRect& r = cell.rect;
    const double y0 = std::trunc(std::trunc(H) - rowOffset * ky - (r.top - rowTop) * ky -
                                 (r.bottom - r.top) * ky);
    const double x0 = std::trunc(page.GetLeft() + r.left * k + inset);
    const double wc = std::trunc(r.right * k + inset - r.left * k + inset);
    const double hc = std::trunc((r.bottom - r.top) * ky);
    const PdfRect box(x0 + margins.left * k, y0 - margins.top * k, wc, hc);

    SetStroke(cell.borderColor, kCellStrokeWidth);
    SetFillColor(cell.backgroundColor);
    m_content.FillAndStrokeRectangle(box.GetLeft(), box.GetBottom(), box.GetWidth(),
                                     box.GetHeight());

    PdfFont* font = FontFor(cell.fontFace, cell.fontHeight - kFontHeightLoss);
    SetFillColor(link ? RGB(0, 0, 255) : cell.textColor);
    if (link) {
        const PdfRect area(box.GetLeft(), box.GetBottom(), std::max(box.GetWidth() - 6, 0.0),
                           box.GetHeight());
        PdfAnnotation* annotation = m_currentPage->CreateAnnotation(ePdfAnnotation_Link, area);
        PdfAction action(ePdfAction_URI, &m_document);
        action.SetURI(PdfString(FileUrlFromPath(cell.text).c_str()));
        annotation->SetAction(action);
        // Printed and shown: the Hidden flag would hide the link from every viewer.
        annotation->SetFlags(ePdfAnnotationFlags_Print);
        annotation->SetBorderStyle(0.0, 0.0, 0.0);
    }
    const EPdfAlignment alignment = cell.alignment == 1   ? ePdfAlignment_Left
                                    : cell.alignment == 2 ? ePdfAlignment_Center
                                                          : ePdfAlignment_Right;
    // A text the table did not wrap is one line.
    const unsigned short wholeText =
        static_cast<unsigned short>(std::min<size_t>(cell.text.size(), 0xFFFF));
    const bool wrapped = !cell.lineLengths.empty();
    const unsigned short* lengths = wrapped ? cell.lineLengths.data() : &wholeText;
    const size_t lineCount = wrapped ? cell.lineLengths.size() : 1;
    // The box runs two insets into the next cell, whose background covers that
    // strip: the text keeps one inset clear of each border that shows, so that
    // letters neither touch the left border nor hide under the next cell.
    const double textLeft = box.GetLeft() + inset;
    const double textWidth = std::max(wc - 4 * inset, 1.0);
    double offset = cell.fontHeight - kFontHeightLoss;
    size_t position = 0;
    for (size_t index = 0; index < lineCount && position < cell.text.size(); ++index) {
        m_line.assign(cell.text, position, lengths[index]);
        position += lengths[index];
        // A line break that ended the wrapped line has no glyph.
        Blank(m_line);
        DrawCellLine(font, textLeft, box.GetBottom() + box.GetHeight() - offset, textWidth,
                     alignment);
        // The row grew by the line step for every line after the first, so
        // the lines keep that step on the page's scale and the last one stays
        // in the row as the first does.
        offset += cell.lineStep * ky;
    }
}

void CPdfLoader::DrawCellLine(PdfFont* font, double left, double baseline, double width,
                              EPdfAlignment alignment) {
    const PdfFontMetrics* metrics = font->GetFontMetrics();
    // Printable ASCII, nearly every cell, is written here as the painter
    // would write it; other texts go through the painter's encoding.
    const bool plain = IsPrintableAscii(m_line);
    const PdfString text = plain ? PdfString() : PdfText(m_line);
    auto measure = [&] {
        return plain ? metrics->StringWidth(m_line.c_str(), static_cast<pdf_long>(m_line.size()))
                     : metrics->StringWidth(text);
    };
    // The table wrapped the line in its own font, which a larger font
    // height makes narrower than the PDF's: such a line is narrowed to the
    // cell rather than run under the next one. The text scale outlasts
    // the text object, so it is set in a saved state.
    const double lineWidth = measure();
    const bool narrowed = lineWidth > width;
    if (narrowed) {
        m_content.Save();
        font->SetFontScale(static_cast<float>(100.0 * width / lineWidth));
    }
    if (plain) {
        // Placed as the painter aligns a text: by its width in the scale it
        // is drawn in.
        double x = left;
        if (alignment != ePdfAlignment_Left) {
            const double drawnWidth = narrowed ? measure() : lineWidth;
            x +=
                alignment == ePdfAlignment_Center ? (width - drawnWidth) / 2.0 : width - drawnWidth;
        }
        if (std::find(m_pageFonts.begin(), m_pageFonts.end(), font) == m_pageFonts.end()) {
            m_currentPage->AddResource(font->GetIdentifier(), font->GetObject()->Reference(),
                                       PdfName("Font"));
            m_pageFonts.push_back(font);
        }
        m_content.ShowText(font->GetIdentifier().GetName(), font->GetFontSize(),
                           font->GetFontScale(),
                           font->GetFontCharSpace() * font->GetFontSize() / 100.0, x, baseline,
                           m_line.data(), m_line.size());
    } else {
        PdfPainter& painter = Painter();
        painter.SetFont(font);
        painter.DrawTextAligned(left, baseline, width, text, alignment);
    }
    if (narrowed) {
        font->SetFontScale(100.0F);
        m_content.Restore();
    }
}

void CPdfLoader::FinishPage() {
    if (!PageOpen())
        return;
    if (!m_contentOnly) {
        Painter().FinishPage();
        return;
    }
    // The painter leaves an empty stream, which takes the page's operators,
    // compressed here more quickly than the library would.
    m_painter.FinishPage();
    if (m_content.IsEmpty())
        return;
    const std::string deflated = m_content.Deflated();
    m_content.Clear();
    PdfObject* contents = m_currentPage->GetContentsForAppending();
    PdfMemoryInputStream input(deflated.data(), static_cast<pdf_long>(deflated.size()));
    contents->GetStream()->SetRawData(&input, static_cast<pdf_long>(deflated.size()));
    contents->GetDictionary().AddKey(PdfName::KeyFilter, PdfName("FlateDecode"));
}

std::string CPdfLoader::Write() {
    // Readers refuse a document without a page.
    if (m_document.GetPageCount() == 0)
        NewPage(false);
    FinishPage();
    PdfRefCountedBuffer buffer;
    PdfOutputDevice device(&buffer);
    m_document.Write(&device);
    return std::string(buffer.GetBuffer(), device.GetLength());
}

bool CPdfLoader::ReadInputFile(const std::string& path, std::string& bytes) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite))
        return false;
    try {
        bytes.resize(static_cast<size_t>(file.GetLength()));
        const UINT read = bytes.empty() ? 0 : file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
        bytes.resize(read);
        file.Close();
    } catch (CException* error) {
        error->Delete();
        return false;
    }
    return !bytes.empty();
}

int CPdfLoader::GetPageCount() {
    return m_document.GetPageCount();
}
