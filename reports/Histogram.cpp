// Histogram.cpp: CHistogram, the chart component: the chart built by the chart
// library into bitmap pages, the legend boxes and free texts drawn onto them,
// and the pages measured and drawn as the component's parts.
#include "Histogram.h"

#include "ChartImage.h"
#include "RPTTable.h"
#include "chart/Chart.h"
#include "framework/Dc.h"
#include "framework/Gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// COLORREF keeps red in the low byte, so this is the same colour as the 0xF0F8FF (red, green,
// blue) that the charts pass to setBackground. Blank pages and the free texts' background use it
// so that they match the chart's own page.
const COLORREF kPageFill = 0xFFF8F0; // the charts' own background, as a COLORREF
// The frame around the search's hit, in the colour of a table's hit text.
const COLORREF kHitFrame = 0x0000FF;
// Draw widens the hit rectangle by this many pixels on every side before framing it, so the pen's
// stroke lies around the text rather than across it.
const int kHitFrameWidth = 2;

// A device-dependent bitmap made from a BMP file image, or none.
std::unique_ptr<CBitmap> BitmapFromBmp(const std::string& bmp) {
    // A BMP file image starts with a 14-byte file header followed by the info header, and anything
    // shorter cannot hold both.
    const size_t headers = 14 + sizeof(BITMAPINFOHEADER);
    if (bmp.size() < headers || bmp[0] != 'B' || bmp[1] != 'M')
        return nullptr;
    const auto* bytes = reinterpret_cast<const unsigned char*>(bmp.data());
    // The pixels' offset is the little-endian 32-bit field at byte 10 of the file header. The top
    // byte is widened to size_t before its shift, so that shift is not done in int.
    const size_t offset =
        bytes[10] | bytes[11] << 8 | bytes[12] << 16 | static_cast<size_t>(bytes[13]) << 24;
    // The pixels must begin after both headers and inside the image. An offset equal to the size
    // would leave no pixels at all.
    if (offset < headers || offset >= bmp.size())
        return nullptr;
    // The info header, and any colour table after it, follows the file header directly;
    // CreateDIBitmap reads both through info.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + 14);
    // CreateDIBitmap makes a bitmap compatible with the DC it is given, so the screen's DC is
    // taken only for the call and released straight after it.
    HDC screen = ::GetDC(nullptr);
    HBITMAP handle =
        ::CreateDIBitmap(screen, &info->bmiHeader, CBM_INIT, bytes + offset, info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    auto bitmap = std::make_unique<CBitmap>();
    // When Attach fails, the handle is still owned here and is deleted. When Attach succeeds, the
    // CBitmap holds it from then on.
    if (handle == nullptr || !bitmap->Attach(handle)) {
        if (handle != nullptr)
            ::DeleteObject(handle);
        return nullptr;
    }
    return bitmap;
}

// The series' values and labels, as the chart library takes them.
void ReadSeries(const CSeries& series, std::vector<double>& values,
                std::vector<std::string>& labels) {
    // Values and labels are appended in step, so values[i] and labels[i] describe the same point.
    for (const SSeriesPoint& point : series) {
        values.push_back(point.value);
        labels.push_back(point.label);
    }
}

// This is the CreateFont height of the legend's boxes. DrawBox scales down from it for texts that
// are too wide.
const int kLegendFontHeight = 15;
// Smaller legend fonts are hard to read: a text still too wide for its box in
// this size is cut short with an ellipsis.
const int kSmallestLegendFont = 9;

// Returns false when the font cannot be made; DrawLegend then draws no legend, and DrawBox stops
// shrinking.
bool CreateLegendFont(CFont& font, int height) {
    return font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, "Arial") != FALSE;
}

// A box with a white fill and a black frame, the text centred in it. A text
// wider than the box is drawn in a smaller font rather than cut at both ends,
// and shortened with an ellipsis when even the smallest one is too wide.
void DrawBox(CDC& dc, int left, int top, int right, int bottom, const std::string& text) {
    // The frame and fill come from the pen and brush already selected into dc; DrawLegend selects
    // a black pen and a white brush before calling this.
    dc.Rectangle(left, top, right, bottom);
    // Four pixels at the sides and one at the top and bottom keep the text off the frame.
    CRect inner(left + 4, top + 1, right - 4, bottom - 1);
    const int length = static_cast<int>(text.size());
    const int room = inner.Width();
    const int width = dc.GetTextExtent(text.c_str(), length).cx;
    CFont smaller;
    CFont* old = nullptr;
    // The first height tried scales the legend font by room/width. For example, room 100 and width
    // 150 give 15*100/150 = 10. If that is still too wide, 9 is tried, and the loop stops at 9
    // whatever the width.
    if (width > room && room > 0) {
        // Glyph widths do not follow the height exactly: step down until it fits.
        for (int height = std::max(kSmallestLegendFont, kLegendFontHeight * room / width);;
             --height) {
            // The previous, too wide attempt is freed before CreateFont reuses the object. On the
            // first pass the object holds nothing.
            smaller.DeleteObject();
            if (!CreateLegendFont(smaller, height))
                break;
            CFont* previous = dc.SelectObject(&smaller);
            // Only the first SelectObject returns the DC's own font, and that font is the one
            // restored at the end.
            old = old != nullptr ? old : previous;
            // At the smallest size the loop stops even if the text still does not fit, and
            // DT_END_ELLIPSIS then cuts it short.
            if (height <= kSmallestLegendFont || dc.GetTextExtent(text.c_str(), length).cx <= room)
                break;
            // The too wide font is deselected before the next pass deletes it, because GDI will
            // not delete an object that is still selected into a DC.
            dc.SelectObject(old);
        }
    }
    // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX stops an '&' in a label from
    // becoming an underline.
    dc.DrawText(text.c_str(), length, &inner,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The DC's own font goes back before `smaller` is destroyed at the end of the function.
    if (old != nullptr)
        dc.SelectObject(old);
}

} // namespace

CHistogram::CHistogram() = default;

CHistogram::~CHistogram() = default;

void CHistogram::SetAxisTitles(const std::string& xTitle, const std::string& yTitle) {
    m_xTitle = xTitle;
    m_yTitle = yTitle;
}

void CHistogram::Set3D(int flag, double depth) {
    m_3d = flag;
    m_depth = depth;
}

// Like the other setters, this takes effect at the next Prepare, which rebuilds every page.
void CHistogram::SetLegend(int flag, const std::string& title) {
    m_legend = flag;
    m_legendTitle = title;
}

// Overlays are drawn by DrawTexts during Prepare. An empty text is dropped, so it is neither drawn
// nor searched.
void CHistogram::AddText(int x, int y, const std::string& text, int fontSize,
                         const std::string& fontFace, int flowing) {
    if (text.empty())
        return;
    STextOverlay overlay;
    overlay.text = text;
    overlay.fontSize = fontSize;
    overlay.fontFace = fontFace;
    overlay.x = x;
    overlay.y = y;
    overlay.flowing = flowing;
    m_texts.push_back(overlay);
}

// The handle stays with its page in m_pages, which the next Prepare clears.
HBITMAP CHistogram::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return *m_pages[static_cast<size_t>(index)];
}

// Returns 0 for an index with no page, for example before Prepare or after an XY chart with no
// values.
int CHistogram::SaveChartImage(const std::string& path, int pageIndex) const {
    HBITMAP page = GetPage(pageIndex);
    if (page == nullptr)
        return 0;
    return SaveBitmapAsJpeg(page, path);
}

CSeries CHistogram::GetSeries() const {
    CSeries series;
    // Without content, the series stays empty.
    if (const CReportDataStore* content = GetContent())
        content->GetSeries(m_dataKey, series);
    return series;
}

void CHistogram::Prepare() {
    // A second pagination builds the chart afresh rather than adding its pages
    // to those of the first.
    m_xyChart.reset();
    m_pages.clear();
    // Measure counts parts afresh from zero.
    m_nextPart = 0;
    m_textLine = 0;
    // Shown texts and the last hit refer to the old pages, so both are forgotten.
    m_shownTexts.clear();
    m_foundText = -1;
    BuildChart();
    // The sort by page, then top, then left gives the reading order that Command steps through.
    // Being stable, it keeps drawing order for texts that start at the same point.
    std::stable_sort(m_shownTexts.begin(), m_shownTexts.end(),
                     [](const SShownText& a, const SShownText& b) {
                         if (a.page != b.page)
                             return a.page < b.page;
                         if (a.rect.top != b.rect.top)
                             return a.rect.top < b.rect.top;
                         return a.rect.left < b.rect.left;
                     });
}

void CHistogram::NoteShownText(const std::string& text, const CRect& rect, int page) {
    // Texts noted while no page exists are dropped. A page of -1 means the last page so far; with
    // two pages, a legend text lands on page 1.
    if (!text.empty() && !m_pages.empty())
        m_shownTexts.push_back({page >= 0 ? page : GetPageCount() - 1, text, rect});
}

void CHistogram::BuildChart() {
    // Type 0 is a bar chart and 1 a line chart; any other value is a pie chart. The legend follows
    // the chart so that it draws on the chart's page and may add pages. Free texts come last so
    // that flowing ones start below the legend at m_textLine.
    if (m_type == 0 || m_type == 1)
        BuildXYChart();
    else
        BuildPieChart();
    if (m_legend)
        DrawLegend();
    DrawTexts();
}

void CHistogram::BuildXYChart() {
    // The chart is drawn in pixels at m_rect's size; Draw later stretches it by the zoom.
    m_xyChart = std::make_unique<chart::XYChart>(m_rect.Width(), m_rect.Height(),
                                                 chart::kBackgroundColor, chart::kTransparent);
    chart::XYChart& xy = *m_xyChart;
    xy.addTitle(m_title, "arial.ttf", 16, chart::kTextColor)->setAlignment(7);
    xy.setBackground(0xF0F8FF, chart::kTransparent);
    xy.setBorder(0);
    if (m_swapXY)
        xy.swapXY(true);

    std::vector<double> values;
    std::vector<std::string> labels;
    ReadSeries(GetSeries(), values, labels);
    // An empty series adds no page. DrawLegend and DrawTexts then draw nothing, NoteShownText
    // keeps nothing, and Measure finds no parts, though the chart object is still kept.
    if (values.empty())
        return;

    if (m_type == 1) {
        chart::LineLayer* layer = xy.addLineLayer(0);
        layer->addDataSet(values, 0x236CE0, "Proton Cannon")
            ->setDataSymbol(chart::kCircleSymbol, 11);
        layer->setBorderColor(chart::kTransparent, chart::softLighting(8, 4));
        layer->setLineWidth(2);
        // The depth is cast to whole pixels; 10.7 gives 10.
        if (m_3d)
            layer->set3D(2, static_cast<int>(m_depth));
    } else {
        chart::BarLayer* layer = xy.addBarLayer(values, 0);
        layer->setBorderColor(chart::kTransparent, chart::softLighting(8, 4));
        if (m_3d)
            layer->set3D(static_cast<int>(m_depth), 0);
    }
    xy.setPlotArea(m_plotArea.left, m_plotArea.top, m_plotArea.Width(), m_plotArea.Height(),
                   0xFFFFFF, 0, xy.dashLineColor(0x444444, 0x0101));
    // Flowing free texts start below the plot area unless DrawLegend moves this line below its
    // last row.
    m_textLine = m_plotArea.bottom;

    chart::TextBox* labelStyle = xy.xAxis()->setLabels(labels);
    labelStyle->setFontAngle(m_labelAngle);
    // The angle is cast before the test, so an angle of 0.5 keeps the default label size.
    if (static_cast<int>(m_labelAngle) != 0)
        labelStyle->setFontSize(7);
    xy.yAxis()->setTitle(m_yTitle, "", 8, chart::kTextColor);
    xy.xAxis()->setTitle(m_xTitle, "", 8, chart::kTextColor);

    // If the BMP image cannot become a bitmap, no page is added, and NoteShownText then drops
    // every text noted below.
    AppendPage(xy.makeChart(chart::kBmp));
    // The drawn texts' rectangles are in chart pixels. With no page given, they belong to the last
    // page, which is the one just appended.
    for (const chart::DrawnText& drawn : xy.drawnTexts())
        NoteShownText(drawn.text, CRect(drawn.left, drawn.top, drawn.right, drawn.bottom));
}

// The pie chart is local to this call, so GetChartObject returns none for it. Unlike the XY chart,
// it is drawn even for an empty series.
void CHistogram::BuildPieChart() {
    std::vector<double> values;
    std::vector<std::string> labels;
    ReadSeries(GetSeries(), values, labels);

    chart::PieChart pie(m_rect.Width(), m_rect.Height(), chart::kBackgroundColor,
                        chart::kTransparent);
    // The radius is half the plot's shorter side less 50 pixels, and the centre sits 20 pixels
    // above the plot's middle. The default 200 by 200 plot gives a radius of 50 centred at (200,
    // 180).
    const int radius = std::min(m_plotArea.Width(), m_plotArea.Height()) / 2 - 50;
    pie.setPieSize(m_plotArea.left + m_plotArea.Width() / 2,
                   m_plotArea.top + m_plotArea.Height() / 2 - 20, radius);
    m_textLine = m_plotArea.bottom;
    pie.addTitle(m_title, "arial.ttf", 14, chart::kTextColor);
    pie.setBackground(0xF0F8FF, chart::kTransparent);
    pie.setBorder(0);
    pie.setStartAngle(90, false);
    if (m_3d)
        pie.set3D(-1, -1);
    pie.setData(values, labels);
    pie.setExplode(0, -1);

    AppendPage(pie.makeChart(chart::kBmp));
    for (const chart::DrawnText& drawn : pie.drawnTexts())
        NoteShownText(drawn.text, CRect(drawn.left, drawn.top, drawn.right, drawn.bottom));
}

void CHistogram::AppendPage(const std::string& bmp) {
    std::unique_ptr<CBitmap> page = BitmapFromBmp(bmp);
    if (page != nullptr)
        m_pages.push_back(std::move(page));
}

// The bitmap is made compatible with the screen, not with the memory DC, whose default bitmap is a
// single monochrome pixel. Returns false when the DC or the bitmap cannot be made, and callers
// then stop adding to the chart.
bool CHistogram::AddBlankPage() {
    CDC dc;
    CClientDC screen(nullptr);
    auto page = std::make_unique<CBitmap>();
    if (!dc.CreateCompatibleDC(nullptr) ||
        !page->CreateCompatibleBitmap(&screen, m_rect.Width(), m_rect.Height()))
        return false;
    CBrush fill(kPageFill);
    CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
    {
        // The scoped selections end before the page is stored, so DrawLegend or DrawTexts can
        // select the bitmap into their own DC next.
        CScopedSelect bitmap(dc, page.get()), brush(dc, &fill), pen(dc, &frame);
        // The whole page, wherever the chart stands on the report page: a new
        // bitmap's pixels are undefined (black) until drawn.
        dc.Rectangle(0, 0, m_rect.Width(), m_rect.Height());
    }
    m_pages.push_back(std::move(page));
    return true;
}

// Boxes a third of the plot's width wide are laid out from 100 pixels below the plot area on the
// last page. Further pages are added when the rows reach 30 pixels above the chart's bottom.
void CHistogram::DrawLegend() {
    if (m_pages.empty())
        return;
    const CSeries series = GetSeries();

    CDC dc;
    CFont font;
    if (!dc.CreateCompatibleDC(nullptr) || !CreateLegendFont(font, kLegendFontHeight))
        return;
    CBrush white(RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    // Each original object is kept so it can be restored before the DC and the GDI objects made
    // here are destroyed.
    CBitmap* oldBitmap = dc.SelectObject(m_pages.back().get());
    CFont* oldFont = dc.SelectObject(&font);
    CBrush* oldBrush = dc.SelectObject(&white);
    CPen* oldPen = dc.SelectObject(&black);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkColor(RGB(255, 255, 255));
    // Text is drawn on white so that it fills its box evenly.
    dc.SetBkMode(OPAQUE);

    const int left = m_plotArea.left, w = m_plotArea.Width() / 3;
    // y is the top of the next row of boxes, and limit is the lowest point a box may reach on the
    // current page.
    int y = m_plotArea.bottom + 100, limit = m_rect.bottom - 30, x = left;
    bool heading = true;
    for (const SSeriesPoint& point : series) {
        // A box is 21 pixels high, so less than 22 pixels of room starts a new page. The page is
        // deselected first, and if AddBlankPage fails, the DC holds its own bitmap again for the
        // restore at the end.
        if (limit - y < 22) {
            dc.SelectObject(oldBitmap);
            if (!AddBlankPage())
                break;
            dc.SelectObject(m_pages.back().get());
            // Each new page starts 30 pixels down and repeats the legend's heading.
            y = m_rect.top + 30;
            limit = m_rect.bottom - 30;
            heading = true;
        }
        if (heading) {
            // The heading spans all three columns, and y then advances by 20, not 21, so it shares
            // its lower frame line with the first row.
            DrawBox(dc, left, y, left + 3 * w - 2, y + 21, m_legendTitle);
            NoteShownText(m_legendTitle, CRect(left, y, left + 3 * w - 2, y + 21));
            y += 20;
            heading = false;
        }
        char calls[32];
        // 32 bytes hold this text for any int. The value is cut toward zero, so 12.9 shows as
        // "(12)".
        std::snprintf(calls, sizeof calls, " - (%d) Calls", static_cast<int>(point.value));
        DrawBox(dc, x, y, x + w, y + 21, point.label + calls);
        NoteShownText(point.label + calls, CRect(x, y, x + w, y + 21));
        // A row ends once a box's right edge passes the plot area's width. With the default plot
        // (left 100, w 66), the first box spans 100..166 and the row goes on at 165, sharing a
        // frame line. The second box ends at 231, past 200, so the next row starts at x 100.
        if (m_plotArea.Width() < x + w) {
            x = left;
            y += 20;
        } else {
            x += w - 1;
        }
    }
    // Cells narrower than two pixels would never reach the row's end.
    if (x != left && w > 1)
        for (; x + w <= left + 3 * w; x += w - 1)
            DrawBox(dc, x, y, x + w, y + 21, std::string());
    // Flowing free texts start just under the legend's last row of 21-pixel boxes.
    m_textLine = y + 21;

    // Originals are restored before the page can be selected elsewhere and before the font, brush
    // and pen are destroyed.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBitmap);
}

void CHistogram::DrawTexts() {
    if (m_pages.empty())
        return;
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    CBitmap* oldBitmap = dc.SelectObject(m_pages.front().get());
    dc.SetTextColor(RGB(0, 0, 0));
    // The opaque text background matches the chart's page fill.
    dc.SetBkColor(kPageFill);
    dc.SetBkMode(OPAQUE);
    for (const STextOverlay& overlay : m_texts) {
        CFont font;
        // A font that cannot be made ends the loop, so no later overlay is drawn either.
        if (!font.CreateFont(overlay.fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, overlay.fontFace.c_str()))
            break;
        int y = overlay.y;
        int page = 0;
        if (overlay.flowing) {
            if (m_textLine + overlay.y + overlay.fontSize + 5 > m_rect.bottom) {
                dc.SelectObject(oldBitmap);
                if (!AddBlankPage())
                    break;
                m_textLine = 0;
            }
            // The last page is selected for every flowing text, since a blank page may have been
            // added or a fixed text may have selected the first page.
            dc.SelectObject(m_pages.back().get());
            y += m_textLine;
            page = GetPageCount() - 1;
        } else {
            // A fixed text stays on page 0 at its own (x, y).
            dc.SelectObject(m_pages.front().get());
        }
        CFont* oldFont = dc.SelectObject(&font);
        const int length = static_cast<int>(overlay.text.size());
        dc.TextOut(overlay.x, y, overlay.text.c_str(), length);
        // The extent is measured in the overlay's own font, which is still selected, so the search
        // frame fits the text.
        const CSize extent = dc.GetTextExtent(overlay.text.c_str(), length);
        NoteShownText(overlay.text, CRect(CPoint(overlay.x, y), extent), page);
        dc.SelectObject(oldFont);
    }
    dc.SelectObject(oldBitmap);
}

// Each part below the last page takes the chart's full size and returns 2, advancing m_nextPart;
// any other part gets 0 by 0 and returns 0. With three pages, parts 0 and 1 return 2 and part 2
// returns 0. The available rectangle is not used.
int CHistogram::Measure(int part, const CRect& /*available*/, CSize& size) {
    if (part < GetPageCount() - 1) {
        ++m_nextPart;
        size = CSize(m_rect.Width(), m_rect.Height());
        return 2;
    }
    size = CSize(0, 0);
    return 0;
}

void CHistogram::GetCurrentPart(int& part) {
    // This is the number of parts Measure has sized since the last Prepare.
    part = m_nextPart;
}

// The part picks the page. Its pixels are stretched to m_rect scaled by the zoom; for example,
// m_rect (50,80)-(450,380) at zoom 1.5 fills 600 by 450 from (75,120).
void CHistogram::Draw(CDC* pDC, const SReportDrawContext& context) {
    if (pDC == nullptr || context.part < 0 || context.part >= GetPageCount())
        return;
    CDC source;
    if (!source.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = source.SelectObject(m_pages[static_cast<size_t>(context.part)].get());
    const double zoom = context.zoom;
    // HALFTONE averages pixels when scaling, so scaled text stays legible; the DC's own mode is
    // restored after the copy.
    const int oldMode = pDC->SetStretchBltMode(HALFTONE);
    pDC->StretchBlt(static_cast<int>(m_rect.left * zoom), static_cast<int>(m_rect.top * zoom),
                    static_cast<int>(m_rect.Width() * zoom),
                    static_cast<int>(m_rect.Height() * zoom), &source, 0, 0, m_rect.Width(),
                    m_rect.Height(), SRCCOPY);
    pDC->SetStretchBltMode(oldMode);
    source.SelectObject(old);
    // The search's hit is framed where it stands.
    CRect hit;
    CPen pen;
    if (!GetHitRect(context, hit) || !pen.CreatePen(PS_SOLID, kHitFrameWidth, kHitFrame))
        return;
    CScopedSelect selectPen(*pDC, &pen);
    // A hollow brush frames the hit without painting over the text.
    const HGDIOBJ oldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
    hit.InflateRect(kHitFrameWidth, kHitFrameWidth);
    pDC->Rectangle(&hit);
    ::SelectObject(pDC->m_hDC, oldBrush);
}

int CHistogram::Command(std::string text, int matchCase, int wholeWord, int mode,
                        const SReportDrawContext& placement) {
    if (mode == 0) {
        m_foundText = -1;
        return 0;
    }
    if (mode != 1)
        return 0;
    // On from the last hit when it stands on this part, else from the part's first text.
    size_t start = 0;
    // The search resumes after the last hit only when that hit is on this part. Otherwise it
    // starts at the list's beginning, and the page test below skips the other parts' texts.
    if (m_foundText >= 0 && m_shownTexts[static_cast<size_t>(m_foundText)].page == placement.part)
        start = static_cast<size_t>(m_foundText) + 1;
    for (size_t i = start; i < m_shownTexts.size(); ++i) {
        const SShownText& shown = m_shownTexts[i];
        if (shown.page == placement.part &&
            CRPTTable::MatchText(text, shown.text, matchCase, wholeWord)) {
            m_foundText = static_cast<int>(i);
            return 1;
        }
    }
    // With nothing further found, the next search starts again at the part's first text.
    m_foundText = -1;
    return 0;
}

SSearchMark CHistogram::GetSearchMark() const {
    SSearchMark mark;
    // A chart has no header; the hit's index in m_shownTexts stands as the row.
    mark.inHeader = 0;
    mark.row = m_foundText;
    return mark;
}

void CHistogram::SetSearchMark(const SSearchMark& mark) {
    // A mark outside the current list of texts, for example one kept across a Prepare that found
    // fewer texts, becomes no hit, which keeps HitOnPart's indexing within the list.
    m_foundText = mark.row >= 0 && mark.row < static_cast<int>(m_shownTexts.size()) ? mark.row : -1;
}

bool CHistogram::HitOnPart(int part, CRect& rect) const {
    if (m_foundText < 0 || m_shownTexts[static_cast<size_t>(m_foundText)].page != part)
        return false;
    rect = m_shownTexts[static_cast<size_t>(m_foundText)].rect;
    return true;
}

// The chart's pixels are stretched to the zoom from the chart's corner, as Draw
// places the page.
bool CHistogram::GetHitRect(const SReportDrawContext& context, CRect& rect) const {
    CRect hit;
    if (!HitOnPart(context.part, hit))
        return false;
    // Left and top are cut toward zero and right and bottom rounded up, so the frame covers every
    // pixel the text partly fills. For example, a hit (10,20)-(31,41) at zoom 1.5 on a chart at
    // (0,0) gives (15,30)-(47,62).
    const double zoom = context.zoom;
    const int left = static_cast<int>(m_rect.left * zoom);
    const int top = static_cast<int>(m_rect.top * zoom);
    rect = CRect(left + static_cast<int>(hit.left * zoom), top + static_cast<int>(hit.top * zoom),
                 left + static_cast<int>(std::ceil(hit.right * zoom)),
                 top + static_cast<int>(std::ceil(hit.bottom * zoom)));
    return true;
}
