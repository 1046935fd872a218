// test_Histogram.cpp: the chart component: the chart built from a store
// series into bitmap pages, the legend boxes continuing on new pages, free
// texts on the first or the last page, the parts measured from the pages, and
// a part drawn at a zoom. Pages are read back pixel by pixel and kept as PNG
// files beside the test program.
#include "native/gtest.h"

#include "reports/Histogram.h"
#include "reports/ReportDataStore.h"
#include "chart/Chart.h"
#include "framework/Dc.h"
#include "tests/support/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const uint32_t kChartBackground = 0xF0F8FF; // RGB, as read back
const uint32_t kBlack = 0x000000;
const uint32_t kWhite = 0xFFFFFF;

// A page's pixels as 0xRRGGBB, top-down.
struct SPage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFF;
    }
    int Count(uint32_t color, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += At(x, y) == color;
        return n;
    }
    // Pixels that are neither white nor the chart's background.
    int Marks(int x1, int y1, int x2, int y2) const {
        return (x2 - x1) * (y2 - y1) - Count(kWhite, x1, y1, x2, y2) -
               Count(kChartBackground, x1, y1, x2, y2);
    }
};

// The header of a top-down 32-bit image of the page's size.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

SPage ReadPage(HBITMAP bitmap) {
    SPage page;
    BITMAP bm = {};
    if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm)
        return page;
    page.width = bm.bmWidth;
    page.height = bm.bmHeight;
    page.pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    BITMAPINFO info = TopDownInfo(bm.bmWidth, bm.bmHeight);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), page.pixels.data(), &info,
                DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return page;
}

// Keeps a page as a PNG file beside the test program, to look at.
void KeepPng(const SPage& page, const std::string& name) {
    CCanvas canvas(page.width, page.height);
    BITMAPINFO info = TopDownInfo(page.width, page.height);
    ::SetDIBitsToDevice(canvas.dc, 0, 0, page.width, page.height, 0, 0, 0,
                        static_cast<UINT>(page.height), page.pixels.data(), &info, DIB_RGB_COLORS);
    SaveCanvasPng(canvas, name.c_str());
}

// The content of the report that these tests' charts belong to; each test
// stores its series under keys of its own.
CReportDataStore& TestContent() {
    static CReportDataStore content;
    return content;
}

// A chart of that report.
class CTestChart : public CHistogram {
public:
    CTestChart() { SetContent(&TestContent()); }
};

void StoreSeries(int key, int points) {
    CSeries series;
    for (int i = 0; i < points; ++i) {
        SSeriesPoint point;
        point.value = 3 * i + 0.7;
        point.label = "Agent " + std::to_string(i + 1);
        series.push_back(point);
    }
    TestContent().SetSeries(key, series);
}

// A bar chart of twelve agents (StoreSeries) with a legend of a box each.
void SetUpTwelveAgents(CHistogram& chart, int key) {
    StoreSeries(key, 12);
    chart.SetDataKey(key);
    chart.SetTitle("Calls by Agent");
    chart.SetRect(CRect(0, 0, 695, 900));
    chart.SetPlotArea(CRect(90, 50, 610, 680));
    chart.SetLegend(1, "Agents");
}

TEST(HistogramTest, TwelveLegendBoxesContinueOnANewPageAfterTheHeading) {
    CTestChart chart;
    SetUpTwelveAgents(chart, 2001);
    chart.AddText(20, 860, "first page note", 14, "Arial", 0);
    chart.AddText(30, 10, "after the legend", 14, "Arial", 1);
    chart.AddText(30, 10, "", 14, "Arial", 1); // not added
    chart.Prepare();
    ASSERT_EQ(2, chart.GetPageCount());
    ASSERT_NE(nullptr, chart.GetChartObject());

    // The pages are the parts: the first continues, the last ends with no size.
    int part = -1;
    CSize size;
    chart.GetCurrentPart(part);
    EXPECT_EQ(0, part);
    EXPECT_EQ(2, chart.Measure(0, CRect(0, 0, 714, 954), size));
    EXPECT_EQ(CSize(695, 900), size);
    chart.GetCurrentPart(part);
    EXPECT_EQ(1, part);
    EXPECT_EQ(0, chart.Measure(1, CRect(0, 0, 714, 954), size));
    EXPECT_EQ(CSize(0, 0), size);

    const SPage first = ReadPage(chart.GetPage(0)), second = ReadPage(chart.GetPage(1));
    KeepPng(first, "histogram_legend_page1.png");
    KeepPng(second, "histogram_legend_page2.png");
    ASSERT_EQ(695, first.width);
    ASSERT_EQ(900, second.height);

    // Page 1: the heading box from y = 780 spans three cells (90..607), then
    // three rows of three boxes 173 wide at y = 800, 820, 840; the fourth row
    // (y = 860) would leave fewer than 22 pixels above 870.
    EXPECT_EQ(kBlack, first.At(90, 780)) << "heading box corner";
    EXPECT_EQ(kBlack, first.At(606, 790)) << "heading box right edge";
    EXPECT_EQ(kWhite, first.At(92, 790)) << "heading box inside";
    EXPECT_GT(first.Marks(300, 782, 400, 800), 10) << "heading text";
    {
        // The legend's "Arial" is a real proportional font, not one box per glyph.
        CDC dc;
        CFont font;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(font.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, "Arial"));
        CFont* old = dc.SelectObject(&font);
        EXPECT_LT(2 * dc.GetTextExtent("iiiiiiii", 8).cx, dc.GetTextExtent("MMMMMMMM", 8).cx);
        dc.SelectObject(old);
    }
    for (int row = 0; row < 3; ++row)
        for (int x : {90, 262, 434}) {
            const int y = 800 + 20 * row;
            EXPECT_EQ(kBlack, first.At(x, y + 10)) << "box left edge " << x << "," << y;
            EXPECT_EQ(kWhite, first.At(x + 2, y + 10));
            EXPECT_GT(first.Marks(x + 20, y + 2, x + 150, y + 20), 10) << "box text";
        }
    EXPECT_EQ(kBlack, first.At(606, 830)) << "the third box's right edge";
    EXPECT_EQ(kChartBackground, first.At(620, 830)) << "no fourth box in a row";
    EXPECT_EQ(0, first.Count(kWhite, 90, 862, 600, 880)) << "no row below the limit";
    EXPECT_GT(first.Marks(20, 860, 120, 875), 10) << "the non-flowing text on the first page";

    // Page 2: the chart rectangle framed on the chart's background, the heading
    // again at y = 30, and the last three points in one full row at y = 50.
    EXPECT_EQ(kBlack, second.At(0, 0));
    EXPECT_EQ(kBlack, second.At(694, 899));
    EXPECT_EQ(kChartBackground, second.At(300, 400));
    EXPECT_EQ(kBlack, second.At(90, 30)) << "heading on the new page";
    for (int x : {90, 262, 434})
        EXPECT_EQ(kBlack, second.At(x, 60)) << "box at " << x;
    EXPECT_EQ(0, second.Count(kWhite, 90, 72, 600, 90)) << "no further row";
    // The flowing text lies below the legend: the row ended at y = 70, the
    // text line is 70 + 21 and the text's top 10 pixels below it.
    EXPECT_EQ(0, second.Marks(30, 75, 300, 100));
    EXPECT_GT(second.Marks(30, 101, 160, 116), 10) << "the flowing text";
    EXPECT_EQ(0, second.Marks(30, 120, 300, 200));
}

TEST(HistogramTest, TheSeriesDecidesThePagesOfEachKindOfChart) {
    struct SCase {
        int type;
        int points;
        int legend;
        int pages;
        bool xyObject;
    };
    const SCase cases[] = {
        {0, 0, 0, 0, true},  // an empty bar chart shows nothing
        {1, 0, 1, 0, true},  // nor does an empty line chart, legend or not
        {2, 0, 0, 1, false}, // an empty pie still has its picture
        {2, 5, 1, 1, false}, // five legend boxes fit below the plot
        {1, 4, 0, 1, true},  // a line chart
        {0, 3, 0, 1, true},
    };
    int key = 2100; // the store keeps the first series under a key
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.points << " points");
        StoreSeries(++key, c.points);
        CTestChart chart;
        chart.SetDataKey(key);
        chart.SetType(c.type);
        chart.SetRect(CRect(0, 0, 695, 900));
        chart.SetPlotArea(CRect(90, 50, 610, 680));
        chart.SetLegend(c.legend, "Agents");
        chart.AddText(10, 10, "note", 12, "Arial", 1);
        chart.Prepare();
        EXPECT_EQ(c.pages, chart.GetPageCount());
        EXPECT_EQ(c.xyObject, chart.GetChartObject() != nullptr);
        CSize size(-1, -1);
        EXPECT_EQ(0, chart.Measure(0, CRect(0, 0, 714, 954), size)) << "a single part";
        EXPECT_EQ(CSize(0, 0), size);
        EXPECT_EQ(c.pages == 0, chart.GetPage(0) == nullptr);
    }

    // A plot two pixels wide leaves the legend cells no width: the legend ends
    // all the same, with every box on the one page.
    StoreSeries(2005, 4);
    CTestChart narrow;
    narrow.SetDataKey(2005);
    narrow.SetType(2);
    narrow.SetRect(CRect(0, 0, 300, 400));
    narrow.SetPlotArea(CRect(0, 10, 2, 100));
    narrow.SetLegend(1, "Agents");
    narrow.Prepare();
    EXPECT_EQ(1, narrow.GetPageCount());

    // A chart that does not stand at the page's corner still gets whole
    // continuation pages, framed at their edges.
    StoreSeries(2150, 16);
    CTestChart placed;
    placed.SetDataKey(2150);
    placed.SetRect(CRect(10, 20, 705, 920));
    placed.SetPlotArea(CRect(90, 50, 610, 680));
    placed.SetLegend(1, "Agents");
    placed.Prepare();
    ASSERT_EQ(2, placed.GetPageCount());
    const SPage continued = ReadPage(placed.GetPage(1));
    EXPECT_EQ(kBlack, continued.At(0, 0));
    EXPECT_EQ(kBlack, continued.At(694, 899));
    EXPECT_EQ(kChartBackground, continued.At(5, 10)) << "no undrawn strip";
    EXPECT_EQ(kChartBackground, continued.At(690, 890));

    // A second pagination builds the chart afresh instead of adding pages.
    StoreSeries(2003, 12);
    CTestChart chart;
    chart.SetDataKey(2003);
    chart.SetRect(CRect(0, 0, 695, 900));
    chart.SetPlotArea(CRect(90, 50, 610, 680));
    chart.SetLegend(1, "Agents");
    for (int run = 0; run < 2; ++run) {
        chart.Prepare();
        EXPECT_EQ(2, chart.GetPageCount()) << "run " << run;
        int part = -1;
        chart.GetCurrentPart(part);
        EXPECT_EQ(0, part) << "run " << run;
        CSize size;
        chart.Measure(0, CRect(0, 0, 714, 954), size);
    }
}

TEST(HistogramTest, ThePageShowsTheBarsAndAPartIsDrawnAtTheZoom) {
    // Two bars of 0.7 and 3.7 on a plot (40, 40, 240, 240): the value axis runs
    // 0..4, the second bar fills x 155..225 up to y = 240 - 3.7 * 50 = 55.
    StoreSeries(2004, 2);
    CTestChart chart;
    chart.SetDataKey(2004);
    chart.SetTitle("Two Agents");
    chart.SetRect(CRect(10, 20, 310, 320));
    chart.SetPlotArea(CRect(40, 40, 240, 240));
    chart.SetLabelAngle(45);
    chart.SetAxisTitles("Agent", "Calls");
    chart.Prepare();
    ASSERT_EQ(1, chart.GetPageCount());
    const SPage page = ReadPage(chart.GetPage(0));
    KeepPng(page, "histogram_bars.png");
    const uint32_t second = static_cast<uint32_t>(chart::paletteColor(1));
    EXPECT_EQ(second, page.At(190, 150));
    EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(0)), page.At(90, 235));
    EXPECT_EQ(kWhite, page.At(90, 150)) << "above the short bar";
    EXPECT_EQ(kChartBackground, page.At(280, 150)) << "right of the plot";

    for (double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(zoom);
        CCanvas canvas(700, 700);
        SReportDrawContext context;
        context.zoom = zoom;
        chart.Draw(&canvas.dc, context);
        // The page lands at the chart rectangle's place, times the zoom.
        const auto at = [&](int x, int y) {
            return canvas.dc.GetPixel(static_cast<int>((10 + x) * zoom),
                                      static_cast<int>((20 + y) * zoom));
        };
        EXPECT_EQ(RGB(0xF0, 0xF8, 0xFF), at(280, 150));
        EXPECT_EQ(RGB(second >> 16, (second >> 8) & 0xFF, second & 0xFF), at(190, 150));
        EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(static_cast<int>(5 * zoom), 300))
            << "left of the chart rectangle";
        EXPECT_EQ(RGB(255, 255, 255),
                  canvas.dc.GetPixel(static_cast<int>(312 * zoom), static_cast<int>(150 * zoom)))
            << "right of it";
    }

    // Labels at 45 degrees hang further below the plot than flat ones.
    int labelDepth[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        CTestChart angled;
        angled.SetDataKey(2004);
        angled.SetRect(CRect(0, 0, 300, 400));
        angled.SetPlotArea(CRect(40, 40, 240, 240));
        angled.SetLabelAngle(k == 0 ? 0 : 45);
        angled.Prepare();
        const SPage labels = ReadPage(angled.GetPage(0));
        for (int y = 242; y < 398; ++y)
            if (labels.Marks(40, y, 240, y + 1) > 0)
                labelDepth[k] = y - 240;
    }
    EXPECT_GT(labelDepth[0], 5);
    EXPECT_GT(labelDepth[1], labelDepth[0] + 10);

    // A part past the pages and a missing device context draw nothing.
    CCanvas canvas(400, 400);
    SReportDrawContext context;
    context.part = 1;
    chart.Draw(&canvas.dc, context);
    chart.Draw(nullptr, SReportDrawContext());
    EXPECT_EQ(400 * 400, canvas.Count(RGB(255, 255, 255), CRect(0, 0, 400, 400)));
}

// A call volume line chart as its builder configures it: 3-D, with angled
// labels and a legend.
void SetUpVolumeLine(CHistogram& chart, int key, const char* title, int height, const CRect& plot,
                     const char* legend) {
    chart.SetDataKey(key);
    chart.SetTitle(title);
    chart.SetRect(CRect(0, 0, 695, height));
    chart.SetPlotArea(plot);
    chart.SetAxisTitles("Time Distribution", "Call Count");
    chart.SetType(1);
    chart.Set3D(1, 10.0);
    chart.SetLabelAngle(45.0);
    chart.SetLegend(1, legend);
}

// The horizontal bars of calls by length, as the call volume report sets them up.
void SetUpLengthBars(CHistogram& chart, int key) {
    chart.SetDataKey(key);
    chart.SetTitle("Call Volume by Length - 01.03.2026 to 31.05.2026");
    chart.SetRect(CRect(0, 0, 695, 900));
    chart.SetPlotArea(CRect(200, 50, 650, 730));
    chart.SetAxisTitles("", "Call Count");
    chart.SetSwapXY(1);
}

// The charts of a call volume report, configured as its builder does and kept
// to look at: long labels stay inside the chart, and a legend text wider than
// its box is drawn smaller instead of being cut at both ends.
TEST(HistogramTest, CallVolumeChartsKeepTheirTextsInsideTheChart) {
    const char* buckets[] = {
        "Longer than 90 minutes - %d Calls", "60 to 90 minutes - %d Calls",
        "45 to 60 minutes - %d Calls",       "30 to 45 minutes - %d Calls",
        "20 to 30 minutes - %d Calls",       "15 to 20 minutes - %d Calls",
        "10 to 15 minutes - %d Calls",       "5 to 10 minutes - %d Calls",
        "3 to 5 minutes - %d Calls",         "1 to 3 minutes - %d Calls",
        "30 seconds to 1 minute - %d Calls", "Less than 30 seconds - %d Calls"};
    CSeries lengths;
    for (int i = 0; i < 12; ++i) {
        char label[64];
        std::snprintf(label, sizeof label, buckets[i], 100 + 37 * i);
        lengths.push_back(SSeriesPoint{double(100 + 37 * i), label});
    }
    TestContent().SetSeries(2401, lengths);
    CTestChart bars;
    SetUpLengthBars(bars, 2401);
    bars.AddText(500, 5, "12 December 2026 01:05:00", 14, "Arial", 0);
    bars.AddText(50, 60, "Call Source: C:\\Calls", 14, "Arial", 1);
    bars.AddText(50, 76, "User IDs reported: 12", 14, "Arial", 1);
    bars.Prepare();
    ASSERT_EQ(1, bars.GetPageCount());
    const SPage lengthsPage = ReadPage(bars.GetPage(0));
    KeepPng(lengthsPage, "histogram_lengths.png");
    EXPECT_EQ(0, lengthsPage.Marks(1, 40, 4, 740)) << "no label reaches the left edge";
    EXPECT_GT(lengthsPage.Marks(4, 50, 195, 730), 1000) << "the labels";

    CSeries hours;
    for (int h = 0; h < 24; ++h) {
        char label[32];
        std::snprintf(label, sizeof label, "%02d:00 %s", h % 12 == 0 ? 12 : h % 12,
                      h < 12 ? "am" : "pm");
        hours.push_back(SSeriesPoint{double((h * 7) % 30), label});
    }
    TestContent().SetSeries(2405, hours);
    CTestChart line;
    SetUpVolumeLine(line, 2405, "Call Volume by Hour - 01.03.2026 to 31.05.2026", 900,
                    CRect(90, 50, 610, 680), "CALL VOLUME BY HOUR");
    line.AddText(500, 5, "12 December 2026 01:05:00", 14, "Arial", 0);
    line.AddText(50, 20, "Call Source: C:\\Calls", 14, "Arial", 1);
    line.AddText(450, 20, "Call Date Range: 01.03.2026 - 31.05.2026", 14, "Arial", 1);
    line.AddText(50, 36, "User IDs reported: 12", 14, "Arial", 1);
    line.Prepare();
    ASSERT_EQ(2, line.GetPageCount()) << "24 legend boxes continue on a second page";
    KeepPng(ReadPage(line.GetPage(0)), "histogram_hours_page1.png");
    KeepPng(ReadPage(line.GetPage(1)), "histogram_hours_page2.png");

    CSeries days;
    for (int d = 0; d < 92; ++d) {
        char label[32];
        std::snprintf(label, sizeof label, "%02d.%02d.2026", d % 30 + 1, 3 + d / 30);
        days.push_back(SSeriesPoint{double((d * 13) % 40), label});
    }
    TestContent().SetSeries(2404, days);
    CTestChart timeline;
    SetUpVolumeLine(timeline, 2404, "Call Volume Timeline - 01.03.2026 to 31.05.2026", 870,
                    CRect(90, 50, 610, 650), "CALL VOLUME TIMELINE");
    timeline.Prepare();
    ASSERT_EQ(2, timeline.GetPageCount());
    KeepPng(ReadPage(timeline.GetPage(0)), "histogram_timeline_page1.png");
    KeepPng(ReadPage(timeline.GetPage(1)), "histogram_timeline_page2.png");

    CSeries months;
    const char* names[] = {"January 2026", "February 2026", "September 2026", "December 2026"};
    for (int m = 0; m < 4; ++m)
        months.push_back(SSeriesPoint{double(900 + 130 * m), names[m]});
    TestContent().SetSeries(2406, months);
    CTestChart pie;
    pie.SetDataKey(2406);
    pie.SetTitle("Calls by Month");
    pie.SetType(2);
    pie.Set3D(1, 10.0);
    pie.SetRect(CRect(0, 0, 695, 900));
    pie.SetPlotArea(CRect(90, 50, 610, 680));
    pie.SetLegend(1, "CALL VOLUME BY MONTH");
    pie.Prepare();
    ASSERT_EQ(1, pie.GetPageCount());
    const SPage piePage = ReadPage(pie.GetPage(0));
    KeepPng(piePage, "histogram_pie.png");
    // "September 2026 - (1160) Calls" in the third box of the first row (x 434
    // to 607, y 800 to 821): its text ends clear of the box's frame.
    EXPECT_EQ(kBlack, piePage.At(434, 810));
    EXPECT_EQ(kBlack, piePage.At(606, 810));
    EXPECT_GT(piePage.Marks(440, 802, 600, 820), 50) << "the text";
    EXPECT_EQ(0, piePage.Marks(435, 802, 438, 820)) << "clear of the left frame";
    EXPECT_EQ(0, piePage.Marks(603, 802, 606, 820)) << "clear of the right frame";
}

// The small charts of an agent summary grid, a quarter of a page each: their
// texts stay inside them.
TEST(HistogramTest, SmallGridChartsKeepTheirTextsInside) {
    const CSeries share = {{12, "Agent supervisor.north"}, {30, "Others"}};
    TestContent().SetSeries(2409, share);
    const CSeries bars = {{5, "supervisor.north-east"}, {9, "Average"}};
    TestContent().SetSeries(2410, bars);
    struct SCase {
        int key;
        int type;
        CRect plot;
        const char* keep;
    };
    const SCase cases[] = {
        {2409, 2, CRect(0, 34, 340, 294), "histogram_grid_pie.png"},
        {2410, 0, CRect(110, 34, 330, 234), "histogram_grid_bars.png"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.keep);
        CTestChart chart;
        chart.SetDataKey(c.key);
        chart.SetTitle("Call Volume by Unique Caller ID");
        chart.SetType(c.type);
        chart.SetRect(CRect(0, 311, 340, 571));
        chart.SetPlotArea(c.plot);
        chart.SetSwapXY(c.type == 2 ? 0 : 1);
        chart.Set3D(1, 0.0);
        chart.Prepare();
        ASSERT_EQ(1, chart.GetPageCount());
        const SPage page = ReadPage(chart.GetPage(0));
        KeepPng(page, c.keep);
        EXPECT_GT(page.Marks(2, 2, 338, 30), 100) << "the title";
        EXPECT_EQ(0, page.Marks(1, 1, 3, 259)) << "the left edge";
        EXPECT_EQ(0, page.Marks(337, 1, 339, 259)) << "the right edge";
    }
}

// The search finds what the chart shows, wherever it was drawn: the title,
// the labels of the bars (wrapped over lines or not), the axis title, the
// texts written over the chart and, on the page it continues on, the legend.
// Each text is found once, top to bottom, its place framed on the page.
TEST(HistogramTest, SearchFindsTheTextsTheChartShowsInReadingOrder) {
    const CSeries lengths = {{0, "Longer than 90 minutes - 0 Calls"},
                             {2, "60 to 90 minutes - 2 Calls"},
                             {7, "1 to 3 minutes - 7 Calls"},
                             {4, "30 seconds to 1 minute - 4 Calls"}};
    TestContent().SetSeries(2411, lengths);
    CTestChart bars;
    SetUpLengthBars(bars, 2411);
    bars.AddText(50, 76, "User IDs reported: 12", 14, "Arial", 1);
    bars.Prepare();
    ASSERT_EQ(1, bars.GetPageCount());
    const SPage page = ReadPage(bars.GetPage(0));

    std::vector<std::string> shown;
    for (const CHistogram::SShownText& text : bars.GetShownTexts()) {
        SCOPED_TRACE(text.text);
        EXPECT_EQ(0, text.page);
        EXPECT_FALSE(text.rect.IsRectEmpty());
        EXPECT_TRUE(text.rect.left >= 0 && text.rect.top >= 0 && text.rect.right <= 695 &&
                    text.rect.bottom <= 900);
        EXPECT_GT(page.Marks(text.rect.left, text.rect.top, text.rect.right, text.rect.bottom), 5)
            << "the text is drawn where it is said to be";
        shown.push_back(text.text);
    }
    for (const char* text :
         {"Call Volume by Length - 01.03.2026 to 31.05.2026", "Longer than 90 minutes - 0 Calls",
          "Call Count", "User IDs reported: 12"})
        EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), text)) << text;

    SReportDrawContext placement;
    placement.zoom = 1.0;
    EXPECT_EQ(1, bars.Command("Longer than 90 minutes - 0 Calls", 0, 0, 1, placement));
    CRect hit;
    ASSERT_TRUE(bars.GetHitRect(placement, hit));
    EXPECT_GT(page.Marks(hit.left, hit.top, hit.right, hit.bottom), 20);
    EXPECT_LT(hit.right, 200) << "a bar's label stands left of the plot";
    SReportDrawContext half = placement;
    half.zoom = 0.5;
    CRect halfHit;
    ASSERT_TRUE(bars.GetHitRect(half, halfHit));
    EXPECT_NEAR(hit.left / 2, halfHit.left, 1);
    EXPECT_NEAR(hit.bottom / 2, halfHit.bottom, 1);
    SReportDrawContext nextPart = placement;
    nextPart.part = 1;
    EXPECT_FALSE(bars.GetHitRect(nextPart, halfHit)) << "the hit stands on the first part";

    // The hit is framed where the page is drawn.
    CCanvas canvas(700, 905);
    bars.Draw(&canvas.dc, placement);
    EXPECT_TRUE(SaveCanvasPng(canvas, "histogram_search_hit.png"));
    CRect frame = hit;
    frame.InflateRect(4, 4);
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), frame), 2 * hit.Width());
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0), frame), canvas.Count(RGB(255, 0, 0), {0, 0, 700, 905}))
        << "only around the hit";
    EXPECT_EQ(0, bars.Command("Longer than 90 minutes - 0 Calls", 0, 0, 1, placement))
        << "found once";
    EXPECT_FALSE(bars.GetHitRect(placement, hit));

    // Top to bottom; a search up finds nothing in a chart, a reset starts over.
    std::vector<std::string> found;
    while (bars.Command("minutes", 0, 0, 1, placement) == 1)
        found.push_back(bars.GetShownTexts()[size_t(bars.GetSearchMark().row)].text);
    EXPECT_EQ((std::vector<std::string>{"Longer than 90 minutes - 0 Calls",
                                        "60 to 90 minutes - 2 Calls", "1 to 3 minutes - 7 Calls"}),
              found);
    EXPECT_EQ(0, bars.Command("Count", 0, 0, 2, placement));
    EXPECT_EQ(0, bars.Command("calls", 1, 0, 1, placement)) << "match case";
    EXPECT_EQ(1, bars.Command("Count", 1, 1, 1, placement)) << "a whole word";
    EXPECT_EQ(0, bars.Command("", 0, 0, 0, placement));
    EXPECT_EQ(1, bars.Command("Call Volume by Length", 0, 0, 1, placement));

    // A legend continued on the second page is found there, not on the first.
    CTestChart legend;
    SetUpTwelveAgents(legend, 2412);
    legend.Prepare();
    ASSERT_EQ(2, legend.GetPageCount());
    EXPECT_EQ(0, legend.Command("Agent 12 - (33) Calls", 0, 0, 1, placement));
    EXPECT_EQ(1, legend.Command("Agent 12 - (33) Calls", 0, 0, 1, nextPart));
    ASSERT_TRUE(legend.GetHitRect(nextPart, hit));
    EXPECT_GT(ReadPage(legend.GetPage(1)).Marks(hit.left, hit.top, hit.right, hit.bottom), 20);
}

} // namespace
