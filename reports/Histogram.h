// Histogram.h: CHistogram, the report component that shows a bar, line or pie
// chart of one series of its report's content, rendered by the chart library
// into bitmap pages, with a legend and free texts drawn onto them. The report
// window's search finds the texts a chart shows: its titles, labels, legend
// and free texts.
#pragma once

#include "Component.h"
#include "ReportDataStore.h"

#include <memory>
#include <vector>

class CBitmap;
namespace chart {
class XYChart;
} // namespace chart

struct STextOverlay {
    std::string text;
    int fontSize = 0;
    std::string fontFace;
    int x = 0;
    int y = 0;
    // 0: on the first bitmap page at (x, y); 1: on the last page at (x, text line + y).
    int flowing = 0;
};

class CHistogram : public CComponent {
public:
    CHistogram();
    ~CHistogram() override;

    void SetDataKey(int key) { m_dataKey = key; }
    void SetTitle(const std::string& title) { m_title = title; }
    // Position and size on the page, page units.
    void SetRect(const CRect& rect) { m_rect = rect; }
    // Plot rectangle inside the chart, chart pixels.
    void SetPlotArea(const CRect& plot) { m_plotArea = plot; }
    void SetAxisTitles(const std::string& xTitle, const std::string& yTitle);
    void SetSwapXY(int swap) { m_swapXY = swap; }
    // 0 bar, 1 line, any other value pie.
    void SetType(int type) { m_type = type; }
    void Set3D(int flag, double depth);
    void SetLabelAngle(double angle) { m_labelAngle = angle; }
    void SetLegend(int flag, const std::string& title);
    // An empty text is not added.
    void AddText(int x, int y, const std::string& text, int fontSize, const std::string& fontFace,
                 int flowing);

    int GetDataKey() const { return m_dataKey; }
    std::string GetTitle() const { return m_title; }
    CRect GetRect() const { return m_rect; }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    HBITMAP GetPage(int index) const;
    // The kept XY chart, none for a pie chart or before Prepare.
    chart::XYChart* GetChartObject() const { return m_xyChart.get(); }
    // Writes bitmap page index as a JPEG file: 0 when there is no such page,
    // else SaveBitmapAsJpeg's result.
    int SaveChartImage(const std::string& path, int pageIndex) const;

    void Draw(CDC* pDC, const SReportDrawContext& context) override;
    int Measure(int part, const CRect& available, CSize& size) override;
    void GetCurrentPart(int& part) override;
    void Prepare() override;
    // Search, as a table searches its cells: mode 0 forgets the last hit, 1
    // finds the next text of the placement's bitmap page that matches
    // (CRPTTable::MatchText), in reading order; finding nothing further forgets
    // the hit. A chart finds nothing upwards (mode 2).
    int Command(std::string text, int matchCase, int wholeWord, int mode,
                const SReportDrawContext& placement) override;
    SSearchMark GetSearchMark() const override;
    void SetSearchMark(const SSearchMark& mark) override;
    bool GetHitRect(const SReportDrawContext& context, CRect& rect) const override;

    // A text the chart shows: its bitmap page, what it says (whole, however
    // it was drawn: wrapped, shrunk or cut short) and where, in chart pixels.
    struct SShownText {
        int page;
        std::string text;
        CRect rect;
    };
    // Every text of every page, in reading order; built by Prepare.
    const std::vector<SShownText>& GetShownTexts() const { return m_shownTexts; }

private:
    // The series of the data key in the report's content; none without it.
    CSeries GetSeries() const;
    void BuildChart();
    void BuildXYChart();
    void BuildPieChart();
    void DrawLegend();
    void DrawTexts();
    // Appends a page made from a BMP file image; nothing when it cannot be made.
    void AppendPage(const std::string& bmp);
    // Appends a page of the chart's size, filled and framed like the chart.
    bool AddBlankPage();
    // Keeps a text drawn on the last page so far (the legend's) or the page given.
    void NoteShownText(const std::string& text, const CRect& rect, int page = -1);
    // The last hit's place in the chart's pixels, on the part; false elsewhere.
    bool HitOnPart(int part, CRect& rect) const;

    int m_dataKey = 0;
    std::string m_title;
    CRect m_plotArea{100, 100, 300, 300};
    CRect m_rect{0, 0, 0, 0};
    std::unique_ptr<chart::XYChart> m_xyChart;
    std::string m_xTitle;
    std::string m_yTitle;
    int m_swapXY = 0;
    int m_type = 0;
    int m_3d = 0;
    double m_depth = 10.0;
    double m_labelAngle = 0.0;
    int m_legend = 0;
    std::string m_legendTitle;
    std::vector<std::unique_ptr<CBitmap>> m_pages;
    std::vector<STextOverlay> m_texts;
    int m_nextPart = 0;
    int m_textLine = 0;
    std::vector<SShownText> m_shownTexts;
    int m_foundText = -1; // index of the last search hit in m_shownTexts
};
