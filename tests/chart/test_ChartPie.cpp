// test_ChartPie.cpp: the chart library's pie charts: where each sector lies
// for a start angle and direction, the exploded sector, the 3-D side, labels,
// and an empty pie, read from chosen pixels of the rendered image. The charts
// are kept as PNG files beside the test program.
#include "native/gtest.h"

#include "chart/Chart.h"
#include "tests/chart/ChartImageReader.h"

#include <cmath>

namespace {

const int kBackground = 0xF0F8FF;
const double kPi = 3.14159265358979323846;

// A pie of radius 100 about (200, 200) in a 400 x 400 chart.
chart::PieChart* MakePie(chart::PieChart& pie, const std::vector<double>& values) {
    pie.setBackground(kBackground);
    pie.setPieSize(200, 200, 100);
    pie.setData(values, {"Mon", "Tue", "Wed", "Thu"});
    return &pie;
}

// The pixel at a compass angle (0 at 12 o'clock, clockwise) and distance from
// the pie's centre.
uint32_t PixelAt(const SChartImage& image, double compass, double distance) {
    const double radians = compass * kPi / 180.0;
    return image.At(static_cast<int>(std::lround(200 + distance * std::sin(radians))),
                    static_cast<int>(std::lround(200 - distance * std::cos(radians))));
}

TEST(ChartPieTest, SectorsFollowTheStartAngleInTheirDirection) {
    // Four equal sectors: the quarter (by its middle compass angle) that
    // sector 0 fills; the others follow in the same direction.
    struct SCase {
        double start;
        bool clockwise;
        double firstMiddle;
    };
    const SCase cases[] = {{90, false, 45}, {90, true, 135}, {0, true, 45}, {180, false, 135}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << (c.clockwise ? " cw" : " ccw"));
        chart::PieChart pie(400, 400);
        MakePie(pie, {1, 1, 1, 1})->setStartAngle(c.start, c.clockwise);
        const SChartImage image = DecodePng(pie.makeChart(chart::kPng));
        ASSERT_EQ(400, image.width);
        for (int i = 0; i < 4; ++i) {
            const double middle = c.firstMiddle + (c.clockwise ? 90 : -90) * i;
            EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(i)), PixelAt(image, middle, 60))
                << "sector " << i;
        }
        EXPECT_EQ(static_cast<uint32_t>(kBackground), PixelAt(image, 20, 108)) << "off the rim";
    }

    // Shares follow the values: 3 of 4 parts take three quarters.
    chart::PieChart pie(400, 400);
    MakePie(pie, {3, 1})->setStartAngle(0, true);
    const SChartImage image = DecodePng(pie.makeChart(chart::kPng));
    for (double compass : {30.0, 135.0, 250.0})
        EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(0)), PixelAt(image, compass, 60))
            << compass;
    EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(1)), PixelAt(image, 315, 60));
}

TEST(ChartPieTest, TheExplodedSectorStandsOutAndTheThreeDSideIsShaded) {
    chart::PieChart flat(400, 400);
    MakePie(flat, {1, 1, 1, 1})->setStartAngle(90, false);
    flat.addTitle("Calls by Weekday", "arial.ttf", 14);
    flat.setExplode(0);
    const SChartImage image = RenderChart(flat, "chart_pie.png");
    // Sector 0 (upper right) is moved out along its middle: its colour reaches
    // past the rim there, while the opposite sector keeps to the circle.
    EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(0)), PixelAt(image, 25, 105));
    EXPECT_EQ(static_cast<uint32_t>(kBackground), PixelAt(image, 205, 105));
    EXPECT_EQ(static_cast<uint32_t>(chart::paletteColor(2)), PixelAt(image, 225, 95));
    // Labels with their shares lie outside the rim, not on the pie.
    EXPECT_GT(CountInk(image, 300, 40, 398, 200), 20) << "sector 0's label";
    EXPECT_GT(CountInk(image, 2, 2, 398, 30), 20) << "the title";

    // In 3-D the disc is seen from above: flattened, with a shaded side below.
    chart::PieChart tilted(400, 400);
    MakePie(tilted, {1, 1, 1, 1})->setStartAngle(90, false);
    tilted.set3D(20, 45);
    const SChartImage image3d = RenderChart(tilted, "chart_pie_3d.png");
    // Sector 3 fills the lower right quarter (compass 90..180); the flattened
    // rim at x = 230 lies at y = 200 + 95.4 * sin 45 = 267.
    const uint32_t lowerRight = static_cast<uint32_t>(chart::paletteColor(3));
    EXPECT_EQ(lowerRight, image3d.At(230, 255));
    EXPECT_TRUE(Darker(image3d.At(230, 277), lowerRight)) << "the side below the rim";
    EXPECT_EQ(static_cast<uint32_t>(kBackground), image3d.At(230, 292)) << "below the side";
    EXPECT_EQ(static_cast<uint32_t>(kBackground), image3d.At(200, 120))
        << "the top of the flattened disc";
}

TEST(ChartPieTest, AnEmptyPieDrawsOnlyItsBackgroundAndTitle) {
    for (const std::vector<double>& values :
         {std::vector<double>{}, std::vector<double>{0, 0}, std::vector<double>{-1}}) {
        chart::PieChart pie(400, 400);
        MakePie(pie, values);
        pie.addTitle("No Calls");
        const SChartImage image = DecodePng(pie.makeChart(chart::kPng));
        ASSERT_EQ(400, image.height);
        EXPECT_EQ(0, CountInk(image, 0, 60, 400, 400)) << values.size() << " values";
        EXPECT_EQ(static_cast<uint32_t>(kBackground), image.At(200, 200));
        EXPECT_GT(CountInk(image, 0, 0, 400, 30), 10) << "the title";
    }
}

TEST(ChartPieTest, LabelsOfNarrowSectorsStandApartWithinTheChart) {
    // Six thin sectors just below 3 o'clock, then two large ones: the six
    // labels on the right would share one line; they stand one below another.
    // The long label on the left breaks into lines rather than run over the
    // pie or off the chart.
    chart::PieChart pie(400, 400);
    pie.setBackground(kBackground);
    pie.setPieSize(200, 200, 100);
    pie.setStartAngle(90, true);
    pie.setData({1, 1, 1, 1, 1, 1, 60, 40},
                {"one", "two", "three", "four", "five", "six",
                 "Supervisors of the north-east region", "Agents of the night shift"});
    const SChartImage image = RenderChart(pie, "chart_pie_thin_sectors.png");
    ASSERT_EQ(400, image.width);
    // Rows with ink right of the labels' leader lines, in separate groups.
    int groups = 0;
    bool inGroup = false;
    for (int y = 150; y < 330; ++y) {
        const bool ink = CountInk(image, 330, y, 398, y + 1) > 0;
        groups += ink && !inGroup ? 1 : 0;
        inGroup = ink;
    }
    EXPECT_GE(groups, 6);
    EXPECT_EQ(0, CountInk(image, 0, 0, 2, 400)) << "the left edge";
    EXPECT_EQ(0, CountInk(image, 398, 0, 400, 400)) << "the right edge";
    EXPECT_GT(CountInk(image, 2, 0, 100, 400), 40) << "the long labels";
    int onThePie = 0;
    for (int y = 100; y <= 300; ++y)
        for (int x = 100; x <= 300; ++x)
            onThePie +=
                (x - 200) * (x - 200) + (y - 200) * (y - 200) < 97 * 97 && IsInk(image.At(x, y));
    EXPECT_EQ(0, onThePie) << "no label is drawn over the pie";
}

} // namespace
