// test_ChartXY.cpp: the chart library's image files (BMP and PNG of the chart's
// size, rendered again alike) and its XY charts: bars, grid, background,
// lighting, swapped and extruded bars, line layers, titles and axis labels,
// checked by decoding the images and reading chosen pixels. The charts are
// kept as PNG files beside the test program.
#include "native/gtest.h"

#include "chart/Chart.h"
#include "tests/chart/ChartImageReader.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kGrid = 0x444444;
const int kPlotBackground = 0xFFFFFF;
const int kChartBackground = 0xF0F8FF;

// Four bars of 10, 20, 30 and 40 on a plot (50, 40, 400 x 300): the value axis
// runs 0..40, so bar i is 70 pixels wide from x = 65 + 100 i and its top lies
// at y = 340 - 75 (i + 1); grid lines lie on the rows 265, 190 and 115.
std::unique_ptr<chart::XYChart> MakeBarChart(bool swap, int depth) {
    auto xy = std::make_unique<chart::XYChart>(500, 420);
    xy->addTitle("Calls by Weekday", "arial.ttf", 16)->setAlignment(7);
    xy->setBackground(kChartBackground);
    xy->setBorder(0);
    if (swap)
        xy->swapXY();
    chart::BarLayer* layer = xy->addBarLayer({10, 20, 30, 40});
    layer->setBorderColor(chart::kTransparent, chart::softLighting(8, 4));
    if (depth > 0)
        layer->set3D(depth);
    xy->setPlotArea(50, 40, 400, 300, kPlotBackground, 0, xy->dashLineColor(kGrid, 0x0101));
    xy->xAxis()->setLabels({"Mon", "Tue", "Wed", "Thu"});
    xy->yAxis()->setTitle("Calls");
    xy->xAxis()->setTitle("Day");
    return xy;
}

TEST(ChartXYTest, BothFormatsHoldTheWholeChartAtItsSizeAndRenderAgainAlike) {
    struct SCase {
        int width, height;
        bool pie;
    };
    // 333 and 1 pixels wide need row padding in the BMP.
    const SCase cases[] = {{695, 900, false}, {333, 77, false}, {1, 1, true}, {250, 240, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.pie ? " pie" : " xy"));
        std::unique_ptr<chart::BaseChart> chart;
        if (c.pie) {
            auto pie = std::make_unique<chart::PieChart>(c.width, c.height);
            pie->setPieSize(c.width / 2, c.height / 2, c.width / 3);
            pie->setData({3, 1, 2}, {"a", "b", "c"});
            chart = std::move(pie);
        } else {
            auto xy = std::make_unique<chart::XYChart>(c.width, c.height);
            xy->addBarLayer({1, 5, 2});
            xy->setPlotArea(20, 10, c.width - 40, c.height - 30, 0xFFFFFF);
            chart = std::move(xy);
        }
        chart->setBackground(kChartBackground);
        const std::string bmp = chart->makeChart(chart::kBmp);
        const std::string png = chart->makeChart(chart::kPng);
        const SChartImage fromBmp = DecodeBmp(bmp);
        const SChartImage fromPng = DecodePng(png);
        ASSERT_FALSE(fromBmp.Empty())
            << "BMP headers do not describe its " << bmp.size() << " bytes";
        ASSERT_FALSE(fromPng.Empty());
        EXPECT_EQ(c.width, fromBmp.width);
        EXPECT_EQ(c.height, fromBmp.height);
        EXPECT_EQ(c.width, fromPng.width);
        EXPECT_EQ(c.height, fromPng.height);
        EXPECT_EQ(fromBmp.pixels, fromPng.pixels) << "both formats show the same picture";
        EXPECT_EQ(bmp, chart->makeChart(chart::kBmp)) << "rendered again, the chart is the same";
        EXPECT_EQ(png, chart->makeChart(chart::kPng));
    }
    chart::XYChart empty(0, 10);
    EXPECT_TRUE(empty.makeChart(chart::kBmp).empty());
    chart::XYChart unknownFormat(10, 10);
    EXPECT_TRUE(unknownFormat.makeChart(3).empty());
}

TEST(ChartXYTest, BarsGridAndBackgroundFallWhereTheValuesSay) {
    auto xy = MakeBarChart(false, 0);
    const SChartImage image = RenderChart(*xy, "chart_bars.png");
    ASSERT_EQ(500, image.width);

    EXPECT_EQ(0u, image.At(0, 200)) << "the chart's border";
    EXPECT_EQ(static_cast<uint32_t>(kChartBackground), image.At(480, 200));
    EXPECT_EQ(static_cast<uint32_t>(kPlotBackground), image.At(100, 150)) << "above the first bar";
    EXPECT_EQ(0u, image.At(50, 200)) << "the plot's edge";

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int left = 65 + 100 * i, top = 340 - 75 * (i + 1);
        const uint32_t color = static_cast<uint32_t>(chart::paletteColor(i));
        EXPECT_EQ(color, image.At(left + 35, (top + 340) / 2)) << "inside the bar";
        EXPECT_EQ(color, image.At(left + 6, top + 6)) << "inside the lit rims";
        EXPECT_TRUE(Lighter(image.At(left + 35, top + 1), color)) << "lit from the top";
        EXPECT_TRUE(Darker(image.At(left + 35, 338), color)) << "shaded at the bottom";
        EXPECT_NE(color, image.At(left - 2, (top + 340) / 2)) << "left of the bar";
        EXPECT_NE(color, image.At(left + 72, (top + 340) / 2)) << "right of the bar";
    }
    EXPECT_NE(chart::paletteColor(0), chart::paletteColor(1));

    // The grid is dotted: every other pixel of a grid row, left of the first bar.
    for (int row : {265, 190, 115}) {
        SCOPED_TRACE(row);
        int dots = 0, gaps = 0;
        for (int x = 51; x < 64; ++x) {
            const uint32_t pixel = image.At(x, row);
            dots += pixel == static_cast<uint32_t>(kGrid);
            gaps += pixel == static_cast<uint32_t>(kPlotBackground);
            EXPECT_NE(pixel, image.At(x + 1, row)) << "x " << x;
        }
        EXPECT_EQ(13, dots + gaps);
        EXPECT_GE(dots, 6);
        EXPECT_GE(gaps, 6);
        EXPECT_EQ(0, CountInk(image, 51, row + 3, 64, row + 10)) << "no grid between the rows";
    }
    EXPECT_GT(CountInk(image, 2, 2, 250, 30), 20) << "the title, aligned left";
    EXPECT_EQ(0, CountInk(image, 300, 2, 498, 30));
}

TEST(ChartXYTest, SwappedAndExtrudedBarsGrowSidewaysWithLitAndShadedFaces) {
    // Swapped, category i is the band 75 pixels high from y = 40 + 75 i, and
    // a value v reaches x = 50 + 10 v.
    auto xy = MakeBarChart(true, 12);
    const SChartImage image = RenderChart(*xy, "chart_bars_swapped_3d.png");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int middle = 40 + 75 * i + 37, end = 50 + 10 * 10 * (i + 1);
        const uint32_t color = static_cast<uint32_t>(chart::paletteColor(i));
        EXPECT_EQ(color, image.At((50 + end) / 2, middle)) << "the bar's front";
        EXPECT_NE(color, image.At(end + 20, middle)) << "past the bar's end";
        EXPECT_TRUE(Darker(image.At(end + 4, middle + 10), color)) << "the side face";
        EXPECT_TRUE(Lighter(image.At((50 + end) / 2, middle - 26 - 4), color)) << "the top face";
    }
    EXPECT_EQ(static_cast<uint32_t>(kPlotBackground), image.At(440, 60))
        << "right of the shortest bar";
}

TEST(ChartXYTest, ALineLayerJoinsItsSymbolsAtTheValues) {
    // Three points on a plot (40, 30, 300 x 200), values 0..40: point i at
    // x = 90 + 100 i, y = 230 - 5 v, over its label, flat or extruded (the
    // gap to a layer behind moves nothing).
    for (bool extruded : {false, true}) {
        SCOPED_TRACE(extruded ? "3-D" : "flat");
        chart::XYChart xy(380, 280);
        xy.setBackground(kChartBackground);
        chart::LineLayer* layer = xy.addLineLayer();
        layer->addDataSet({5, 35, 15}, 0x236CE0, "Proton Cannon")
            ->setDataSymbol(chart::kCircleSymbol, 11);
        layer->setLineWidth(2);
        if (extruded)
            layer->set3D(2, 10);
        xy.setPlotArea(40, 30, 300, 200, kPlotBackground, 0, xy.dashLineColor(kGrid, 0x0101));
        xy.xAxis()->setLabels({"8:00", "9:00", "10:00"});
        const SChartImage image =
            RenderChart(xy, extruded ? "chart_line_3d.png" : "chart_line.png");
        const int values[] = {5, 35, 15};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(0x236CE0u, image.At(90 + 100 * i, 230 - 5 * values[i])) << "symbol " << i;
            EXPECT_GT(CountInk(image, 75 + 100 * i, 236, 105 + 100 * i, 250), 5) << "label " << i;
        }
        // Half-way along the first segment (its edges are smoothed: the line's
        // colour within a few levels), and well off it.
        int onLine = 0;
        for (int y = 127; y <= 133; ++y)
            onLine += Near(image.At(140, y), 0x236CE0, 0x30) ? 1 : 0;
        EXPECT_GE(onLine, 1);
        EXPECT_EQ(static_cast<uint32_t>(kPlotBackground), image.At(140, 200));
    }
}

TEST(ChartXYTest, TitlesAlignAndAxisLabelsTurnAtTheirAngle) {
    struct SAlign {
        int alignment;
        int inkFrom, inkTo; // the third of the width that holds the title
    };
    for (const SAlign& a : {SAlign{7, 0, 1}, SAlign{8, 1, 2}, SAlign{9, 2, 3}}) {
        chart::XYChart xy(600, 120);
        xy.addTitle("Weekday", "arial.ttf", 16)->setAlignment(a.alignment);
        const SChartImage image = RenderChart(xy, "");
        for (int third = 0; third < 3; ++third) {
            const int ink = CountInk(image, 200 * third + 2, 2, 200 * third + 198, 40);
            if (third >= a.inkFrom && third < a.inkTo)
                EXPECT_GT(ink, 20) << "alignment " << a.alignment << " third " << third;
            else
                EXPECT_EQ(0, ink) << "alignment " << a.alignment << " third " << third;
        }
    }

    // A title longer than the chart is wide is drawn smaller, whole.
    for (int alignment : {7, 8, 9}) {
        chart::XYChart xy(300, 80);
        xy.addTitle("supervisor.north-east-region - Call Volume by Hour - 01.03.2026 to 31.05.2026",
                    "arial.ttf", 16)
            ->setAlignment(alignment);
        const SChartImage image = RenderChart(xy, alignment == 7 ? "chart_title_long.png" : "");
        EXPECT_GT(CountInk(image, 2, 2, 298, 40), 100) << "alignment " << alignment;
        EXPECT_EQ(0, CountInk(image, 0, 0, 3, 80)) << "alignment " << alignment;
        EXPECT_EQ(0, CountInk(image, 297, 0, 300, 80)) << "alignment " << alignment;
    }

    // Font file names stand for the families fontconfig gives in their place:
    // "arial.ttf" draws as Liberation Sans does, and unlike Liberation Serif.
    const auto titlePixels = [](const std::string& font) {
        chart::XYChart xy(300, 60);
        xy.addTitle("Calls by Hour", font, 16);
        return DecodePng(xy.makeChart(chart::kPng)).pixels;
    };
    EXPECT_EQ(titlePixels("Liberation Sans"), titlePixels("arial.ttf"));
    EXPECT_EQ(titlePixels("Liberation Sans"), titlePixels("Arial"));
    EXPECT_NE(titlePixels("Liberation Serif"), titlePixels("arial.ttf"));
    EXPECT_EQ(titlePixels("Liberation Serif"), titlePixels("times.ttf"));

    // Long labels below a plot that ends at y = 200: turned by 45 degrees they
    // reach further down than flat ones, and still stay within the chart.
    int depthOfLabels[2] = {0, 0};
    const double angles[] = {0, 45};
    for (int k = 0; k < 2; ++k) {
        chart::XYChart xy(500, 400);
        xy.addBarLayer({1, 2, 3});
        xy.setPlotArea(60, 20, 400, 180, kPlotBackground);
        chart::TextBox* labels = xy.xAxis()->setLabels({"September", "October", "November"});
        labels->setFontAngle(angles[k]);
        if (angles[k] != 0)
            labels->setFontSize(7);
        const SChartImage image = RenderChart(xy, k == 1 ? "chart_labels_45.png" : "");
        for (int y = 202; y < 398; ++y)
            if (CountInk(image, 2, y, 498, y + 1) > 0)
                depthOfLabels[k] = y - 200;
    }
    EXPECT_GT(depthOfLabels[0], 5) << "flat labels are drawn";
    EXPECT_GT(depthOfLabels[1], depthOfLabels[0] + 15) << "turned labels reach further down";

    // Texts come in the ANSI code page: accented labels are drawn, and so is
    // everything drawn after them (the title comes last).
    {
        chart::XYChart xy(400, 300);
        xy.addTitle("Appels de Fran\xE7ois", "arial.ttf", 16);
        xy.addBarLayer({1, 2});
        xy.setPlotArea(60, 40, 300, 200, kPlotBackground);
        xy.xAxis()->setLabels({"Andr\xE9", "J\xFCrgen \xC5"
                                           "berg"});
        const SChartImage image = RenderChart(xy, "chart_accents.png");
        EXPECT_GT(CountInk(image, 60, 245, 360, 270), 20) << "the labels";
        EXPECT_GT(CountInk(image, 2, 2, 398, 30), 20) << "the title";
    }

    // Axis titles: the value axis's left of its labels, the category axis's below.
    for (bool titled : {false, true}) {
        chart::XYChart xy(400, 300);
        xy.addBarLayer({1, 2});
        xy.setPlotArea(80, 20, 300, 200, kPlotBackground);
        xy.xAxis()->setLabels({"a", "b"});
        if (titled) {
            xy.yAxis()->setTitle("Number of Calls");
            xy.xAxis()->setTitle("Agent");
        }
        const SChartImage image = RenderChart(xy, "");
        const int left = CountInk(image, 2, 40, 56, 200),
                  below = CountInk(image, 80, 245, 380, 298);
        EXPECT_EQ(titled, left > 5) << "y title ink " << left;
        EXPECT_EQ(titled, below > 20) << "x title ink " << below;
    }
}

// Runs of columns marked in rows y1..y2 (any pixel with a channel below
// 0xC0: the smoothed edges of a text too), split by two or more clear columns.
std::vector<std::pair<int, int>> MarkedRuns(const SChartImage& image, int x1, int x2, int y1,
                                            int y2) {
    std::vector<std::pair<int, int>> runs;
    int clear = 2;
    for (int x = x1; x < x2; ++x) {
        bool marked = false;
        for (int y = y1; y < y2; ++y)
            for (int shift = 0; shift <= 16; shift += 8)
                marked = marked || ((image.At(x, y) >> shift) & 0xFF) < 0xC0;
        if (!marked) {
            ++clear;
            continue;
        }
        if (clear >= 2)
            runs.push_back({x, x});
        runs.back().second = x;
        clear = 0;
    }
    return runs;
}

TEST(ChartXYTest, CategoryLabelsStayInsideTheChartAndClearOfOneAnother) {
    // Flat labels wider than their category (30 pixels) break into lines and,
    // as their words still need more, every other one is drawn: the labels
    // are separate blocks at most two categories wide, within the chart.
    {
        chart::XYChart xy(440, 400);
        std::vector<double> values;
        std::vector<std::string> labels;
        for (int i = 0; i < 12; ++i) {
            values.push_back(i + 1);
            labels.push_back("Agent " + std::to_string(10 + i) + " - " + std::to_string(100 + i) +
                             " Calls");
        }
        xy.addBarLayer(values);
        xy.setPlotArea(40, 20, 360, 200, kPlotBackground);
        xy.xAxis()->setLabels(labels);
        const SChartImage image = RenderChart(xy, "chart_labels_wrapped.png");
        const auto runs = MarkedRuns(image, 0, 440, 222, 300);
        EXPECT_GE(runs.size(), 6u);
        for (const auto& run : runs) {
            EXPECT_LE(run.second - run.first, 58) << "at x " << run.first;
            EXPECT_GE(run.first, 2);
            EXPECT_LE(run.second, 437);
        }
    }

    // Swapped, long labels left of the plot neither reach the chart's edge nor
    // run into the next category's band (25 pixels high).
    {
        chart::XYChart xy(500, 360);
        xy.setBorder(0);
        xy.swapXY();
        std::vector<double> values;
        std::vector<std::string> labels;
        for (int i = 0; i < 12; ++i) {
            values.push_back(10 * (i + 1));
            labels.push_back(i % 2 ? "Longer then 90 minunes - 1234 Calls"
                                   : "supervisor.north-east-region@example - 12 Calls");
        }
        xy.addBarLayer(values);
        xy.setPlotArea(150, 20, 330, 300, kPlotBackground);
        xy.xAxis()->setLabels(labels);
        xy.xAxis()->setTitle("Agent");
        const SChartImage image = RenderChart(xy, "chart_labels_swapped_long.png");
        EXPECT_EQ(0, CountInk(image, 1, 1, 3, 359)) << "nothing reaches the left edge";
        EXPECT_GT(CountInk(image, 20, 20, 144, 320), 300) << "the labels are drawn";
        EXPECT_GT(CountInk(image, 2, 140, 18, 200), 10) << "the axis title beside them";
        for (int k = 1; k < 12; ++k)
            EXPECT_EQ(0, CountInk(image, 20, 20 + 25 * k, 144, 21 + 25 * k)) << "band " << k;
    }

    // Turned labels of 90 categories, 4.4 pixels apart: drawn all, they would
    // make one smear below the plot; only every few are drawn, apart.
    {
        chart::XYChart xy(500, 400);
        std::vector<double> values(90, 1.0);
        std::vector<std::string> labels;
        for (int i = 0; i < 90; ++i)
            labels.push_back(std::to_string(i % 30 + 10) + ".03.2026");
        xy.addLineLayer()->addDataSet(values, 0x236CE0);
        xy.setPlotArea(60, 20, 400, 180, kPlotBackground);
        chart::TextBox* style = xy.xAxis()->setLabels(labels);
        style->setFontAngle(45);
        style->setFontSize(7);
        const SChartImage image = RenderChart(xy, "chart_labels_45_many.png");
        const auto runs = MarkedRuns(image, 0, 500, 209, 214);
        EXPECT_GE(runs.size(), 12u);
        EXPECT_LE(runs.size(), 45u);
        for (const auto& run : runs)
            EXPECT_LT(run.second - run.first, 15) << "at x " << run.first;
    }
}

// The rows of text lines in the band: runs of rows with ink, apart.
int TextLines(const SChartImage& image, int x1, int x2, int y1, int y2) {
    int lines = 0;
    bool inLine = false;
    for (int y = y1; y < y2; ++y) {
        const bool ink = CountInk(image, x1, y, x2, y + 1) > 0;
        lines += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return lines;
}

TEST(ChartXYTest, ALineFeedInALabelStartsANewLine) {
    // Left of the plot there is room for either label on one line: only the
    // line feed breaks it, and it is drawn as no glyph of its own.
    struct SCase {
        const char* label;
        int lines;
    };
    for (const SCase& c :
         {SCase{"Ann Lee: 2", 1}, SCase{"Ann\nLee: 2", 2}, SCase{"Recordings\n List: 3", 2}}) {
        SCOPED_TRACE(c.label);
        chart::XYChart xy(400, 200);
        xy.setBorder(0);
        xy.swapXY();
        xy.addBarLayer({5});
        xy.setPlotArea(200, 20, 180, 160, kPlotBackground);
        xy.xAxis()->setLabels({c.label});
        const SChartImage image = RenderChart(xy, "chart_label_line_feed.png");
        EXPECT_EQ(c.lines, TextLines(image, 2, 190, 20, 180));
    }
}

// The chart tells what texts it drew and where: a title, each value and
// category label, the axis titles (the upright one turned on its side), and a
// label wrapped over two lines as one text in a box of both lines.
TEST(ChartXYTest, TheDrawnTextsAreKeptWithTheirBoxes) {
    std::unique_ptr<chart::XYChart> xy = MakeBarChart(false, 0);
    xy->xAxis()->setLabels({"Mon", "Tue", "Wed", "Thursday the longest day"});
    const SChartImage image = DecodePng(xy->makeChart(chart::kPng));
    std::map<std::string, chart::DrawnText> drawn;
    for (const chart::DrawnText& text : xy->drawnTexts()) {
        SCOPED_TRACE(text.text);
        EXPECT_TRUE(0 <= text.left && text.left < text.right && text.right <= 500);
        EXPECT_TRUE(0 <= text.top && text.top < text.bottom && text.bottom <= 420);
        drawn[text.text] = text;
    }
    for (const char* text :
         {"Calls by Weekday", "Mon", "Thursday the longest day", "0", "40", "Calls", "Day"})
        EXPECT_EQ(1u, drawn.count(text)) << text;
    const chart::DrawnText& calls = drawn["Calls"];
    EXPECT_GT(calls.bottom - calls.top, calls.right - calls.left) << "the turned axis title";
    EXPECT_LT(calls.right, 50) << "left of the plot";
    const chart::DrawnText& day = drawn["Day"];
    const chart::DrawnText& mon = drawn["Mon"];
    const chart::DrawnText& thursday = drawn["Thursday the longest day"];
    EXPECT_GT(thursday.bottom - thursday.top, 2 * (mon.bottom - mon.top) - 4)
        << "two lines of the wrapped label";
    EXPECT_GT(day.top, thursday.bottom - 2) << "the axis title below the labels";
    // Each box holds the text's ink.
    for (const auto& text : {mon, thursday, calls}) {
        int ink = 0;
        for (int y = text.top; y < text.bottom; ++y)
            for (int x = text.left; x < text.right; ++x)
                ink += (image.At(x, y) & 0xFFFFFF) != kChartBackground &&
                       (image.At(x, y) & 0xFFFFFF) != kPlotBackground;
        EXPECT_GT(ink, 10) << text.text;
    }
    // Made again, the chart tells the same texts, not twice as many.
    const size_t count = xy->drawnTexts().size();
    xy->makeChart(chart::kBmp);
    EXPECT_EQ(count, xy->drawnTexts().size());
}

} // namespace
