// test_CallVolumeCharts.cpp: the six call volume series worked out by hand
// from lists of real recordings (users sorted by their values, the length
// buckets' edges, the hours of the day, the timeline by day or by month over
// two years, calls without a start time, empty lists), the charts placed in
// their sections, and the charts report beside the custom report of charts
// alone. One chart page is kept as a PNG file to look at.
#include "native/gtest.h"

#include "ReportTestList.h"

#include "reports/Histogram.h"
#include "reports/ReportPage.h"
#include "tests/support/Canvas.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A point as its value cut to an int and its label, so a whole series compares in one EXPECT_EQ
// and prints readably when it differs.
typedef std::vector<std::pair<int, std::string>> Points;

// Copies the series stored under key into Points; static_cast truncates each value toward zero, so
// an average of 33.3 reads as 33.
Points StoredSeries(const CReportDataStore& content, int key) {
    CSeries series;
    content.GetSeries(key, series);
    Points points;
    for (const SSeriesPoint& point : series)
        points.emplace_back(static_cast<int>(point.value), point.label);
    return points;
}

// The start time defaults to a nonzero value so that a call is dated unless a test passes 0, which
// the tests below use for a call without a start time.
SReportCall Call(const std::string& userId, const std::string& callerId, int duration,
                 int32_t startTime = 1000000000) {
    SReportCall call;
    call.userId = userId;
    call.callerId = callerId;
    call.duration = duration;
    call.startTime = startTime;
    return call;
}

// Calls that differ only in start time, all of one user, one Caller ID and 60 s, for the hour and
// timeline series.
SReportCall CallAt(int32_t startTime) {
    return Call("agent", "0123", 60, startTime);
}

// A list of the calls and a build over it.
class CallVolumeTest : public ::testing::Test {
protected:
    // Adds each call and fails the test if the list refuses one.
    void List(const std::vector<SReportCall>& calls) {
        for (const SReportCall& call : calls)
            ASSERT_NE(nullptr, m_list.Add(call));
    }

    // Declared before m_build, so it is constructed first: members are built in declaration order,
    // and m_build's initializer takes the address of this list's document.
    CReportTestList m_list;
    CTestReport m_build{&m_list.Doc()};
};

// Users are told apart by case: "c" and "C" are two users, each with a series point of their own.
TEST_F(CallVolumeTest, PerUserSeriesAreSortedByValueWithTheirLabels) {
    // A: 3 calls, two Caller IDs, 100 s in all; B: 1 call; C: 61 + 30 s, one
    // Caller ID twice; "c" differs from "C" by case alone.
    List({Call("A", "111", 40), Call("C", "555", 61), Call("A", "222", 30), Call("B", "333", 20),
          Call("A", "111", 30), Call("C", "555", 30), Call("c", "555", 600)});
    AddCallVolumeCharts(m_build);

    // Call counts ascending: B 1, c 1, C 2, A 3. B and c tie at 1, and B's first call (fourth in
    // the list) comes before c's (seventh), so B leads.
    EXPECT_EQ(
        (Points{{1, "B - 1 Calls"}, {1, "c - 1 Calls"}, {2, "C - 2 Calls"}, {3, "A - 3 Calls"}}),
        StoredSeries(m_build.Content(), 2001))
        << "equal values keep the order of the users' first calls";
    // Averages in whole seconds: A (40+30+30)/3 = 33, C (61+30)/2 = 45, B 20, c 600, sorted
    // ascending.
    EXPECT_EQ((Points{{20, "B - 20"}, {33, "A - 33"}, {45, "C - 45"}, {600, "c - 600"}}),
              StoredSeries(m_build.Content(), 2002))
        << "100 / 3 and 91 / 2 rounded down";
    // Distinct Caller IDs: A has 111 and 222, so 2; C's 555 counts once. The three ties keep
    // first-call order C, B, c.
    EXPECT_EQ(
        (Points{{1, "C - 1 UCIDs"}, {1, "B - 1 UCIDs"}, {1, "c - 1 UCIDs"}, {2, "A - 2 UCIDs"}}),
        StoredSeries(m_build.Content(), 2003));
}

// Each length falls in the bucket whose lower bound it reaches: 30 and 59 go to "30 seconds to 1
// minute", 60 and 179 to "1 to 3 minutes", 180 to "3 to 5 minutes", 5399 to "60 to 90 minutes",
// 5400 and 90000 to "Longer than 90 minutes".
TEST_F(CallVolumeTest, LengthBucketsTakeTheirLowerBoundAndTheLongestComeFirst) {
    List({Call("a", "1", 0), Call("a", "1", 29), Call("a", "1", 30), Call("a", "1", 59),
          Call("a", "1", 60), Call("a", "1", 179), Call("a", "1", 180), Call("a", "1", 5399),
          Call("a", "1", 5400), Call("a", "1", 90000)});
    // A length that no header gives is not counted anywhere.
    m_list.Doc().GetRecording(0)->m_duration = -5;
    AddCallVolumeCharts(m_build);
    EXPECT_EQ((Points{{2, "Longer than 90 minutes - 2 Calls"},
                      {1, "60 to 90 minutes - 1 Calls"},
                      {0, "45 to 60 minutes - 0 Calls"},
                      {0, "30 to 45 minutes - 0 Calls"},
                      {0, "20 to 30 minutes - 0 Calls"},
                      {0, "15 to 20 minutes - 0 Calls"},
                      {0, "10 to 15 minutes - 0 Calls"},
                      {0, "5 to 10 minutes - 0 Calls"},
                      {1, "3 to 5 minutes - 1 Calls"},
                      {2, "1 to 3 minutes - 2 Calls"},
                      {2, "30 seconds to 1 minute - 2 Calls"},
                      {1, "Less than 30 seconds - 1 Calls"}}),
              StoredSeries(m_build.Content(), 2006));
}

// Expected per hour: 00:30 gives hour 0, 12:30 gives hour 12, and 23:59:59 and 23:00 on two
// different days both give hour 23, so 2. The call at 0 has no start time and is not counted,
// leaving 4 in all.
TEST_F(CallVolumeTest, HoursCountTheLocalStartHourOfDatedCallsOnly) {
    List({CallAt(StartTimeAtLocal(2009, 7, 4, 0, 30, 0)),
          CallAt(StartTimeAtLocal(2009, 7, 4, 12, 30, 0)),
          CallAt(StartTimeAtLocal(2009, 7, 5, 23, 59, 59)),
          CallAt(StartTimeAtLocal(2010, 1, 9, 23, 0, 0)), CallAt(0)});
    AddCallVolumeCharts(m_build);
    const Points hours = StoredSeries(m_build.Content(), 2005);
    ASSERT_EQ(24u, hours.size());
    // Twelve-hour labels: midnight is "12:00 am" and noon "12:00 pm".
    const char* labels[] = {"12:00 am", "01:00 am", "02:00 am", "03:00 am", "04:00 am", "05:00 am",
                            "06:00 am", "07:00 am", "08:00 am", "09:00 am", "10:00 am", "11:00 am",
                            "12:00 pm", "01:00 pm", "02:00 pm", "03:00 pm", "04:00 pm", "05:00 pm",
                            "06:00 pm", "07:00 pm", "08:00 pm", "09:00 pm", "10:00 pm", "11:00 pm"};
    for (int hour = 0; hour < 24; ++hour) {
        const int expected = hour == 0 || hour == 12 ? 1 : hour == 23 ? 2 : 0;
        EXPECT_EQ(std::make_pair(expected, std::string(labels[hour])), hours[hour]) << hour;
    }
}

// One timeline scenario: the calls to list and the series expected under key 2004, in order.
struct STimelineCase {
    const char* name;
    std::vector<SReportCall> calls;
    Points expected;
};

// Three distinct months still go day by day ("dd.mm.yyyy"); five go month by month. Points are in
// date order whatever the order of the calls, and undated calls are left out.
TEST_F(CallVolumeTest, TimelineCountsByDayOverFewMonthsAndByMonthOverMore) {
    // Calls default to 10:00, so dates never fall near midnight unless a case asks for it.
    auto at = [](int y, int m, int d, int h = 10, int mi = 0, int s = 0) {
        return CallAt(StartTimeAtLocal(y, m, d, h, mi, s));
    };
    const STimelineCase cases[] = {
        {"three months of one year, out of order",
         {at(2009, 3, 2), at(2009, 1, 15), at(2009, 2, 28), at(2009, 1, 15, 18), CallAt(0)},
         {{2, "15.01.2009"}, {1, "28.02.2009"}, {1, "02.03.2009"}}},
        {"a call across midnight counts on the day it starts",
         {Call("a", "1", 120, StartTimeAtLocal(2009, 12, 31, 23, 59, 30)),
          at(2010, 1, 1, 0, 0, 30)},
         {{1, "31.12.2009"}, {1, "01.01.2010"}}},
        {"five months",
         {at(2009, 5, 3), at(2009, 1, 1), at(2009, 2, 2), at(2009, 3, 3), at(2009, 4, 4),
          at(2009, 5, 31)},
         {{1, "January 2009"},
          {1, "February 2009"},
          {1, "March 2009"},
          {1, "April 2009"},
          {2, "May 2009"}}},
        {"two Januaries and three other months of two years are five months",
         {at(2009, 1, 10), at(2010, 1, 10), at(2009, 2, 1), at(2010, 2, 1), at(2010, 3, 1)},
         {{1, "January 2009"},
          {1, "February 2009"},
          {1, "January 2010"},
          {1, "February 2010"},
          {1, "March 2010"}}},
        {"two Januaries alone go day by day, in the order of the years",
         {at(2010, 1, 5), at(2009, 1, 5)},
         {{1, "05.01.2009"}, {1, "05.01.2010"}}},
        {"one call", {at(2009, 7, 4, 9, 5)}, {{1, "04.07.2009"}}},
        {"only calls without a start time", {CallAt(0), CallAt(0)}, {}},
    };
    // Each case gets a fresh list and build, so no counts carry over between cases; SCOPED_TRACE
    // names the case in any failure.
    for (const STimelineCase& c : cases) {
        SCOPED_TRACE(c.name);
        CReportTestList list;
        for (const SReportCall& call : c.calls)
            ASSERT_NE(nullptr, list.Add(call));
        CTestReport build(&list.Doc());
        AddCallVolumeCharts(build);
        EXPECT_EQ(c.expected, StoredSeries(build.Content(), 2004));
    }
}

// With no calls, the user and timeline series have no points, but the hour and length series keep
// all 24 and 12 buckets at zero.
TEST_F(CallVolumeTest, AnEmptyListGivesEmptyUserSeriesAndZeroBuckets) {
    AddCallVolumeCharts(m_build);
    EXPECT_TRUE(StoredSeries(m_build.Content(), 2001).empty());
    EXPECT_TRUE(StoredSeries(m_build.Content(), 2002).empty());
    EXPECT_TRUE(StoredSeries(m_build.Content(), 2003).empty());
    EXPECT_TRUE(StoredSeries(m_build.Content(), 2004).empty());
    const Points hours = StoredSeries(m_build.Content(), 2005);
    const Points lengths = StoredSeries(m_build.Content(), 2006);
    ASSERT_EQ(24u, hours.size());
    ASSERT_EQ(12u, lengths.size());
    for (const auto& point : hours)
        EXPECT_EQ(0, point.first);
    // The last length bucket is the shortest, since the longest come first.
    EXPECT_EQ("Less than 30 seconds - 0 Calls", lengths.back().second);
}

TEST_F(CallVolumeTest, OneCallGivesOnePointOrBarEverywhere) {
    List({Call("solo", "999", 61, StartTimeAtLocal(2009, 7, 4, 9, 5, 0))});
    AddCallVolumeCharts(m_build);
    EXPECT_EQ((Points{{1, "solo - 1 Calls"}}), StoredSeries(m_build.Content(), 2001));
    EXPECT_EQ((Points{{61, "solo - 61"}}), StoredSeries(m_build.Content(), 2002));
    EXPECT_EQ((Points{{1, "solo - 1 UCIDs"}}), StoredSeries(m_build.Content(), 2003));
    EXPECT_EQ((Points{{1, "04.07.2009"}}), StoredSeries(m_build.Content(), 2004));
    // Index 9 of the hour series is 9 am, the start hour of 09:05.
    EXPECT_EQ(std::make_pair(1, std::string("09:00 am")), StoredSeries(m_build.Content(), 2005)[9]);
    // Index 9 of the length series is "1 to 3 minutes": twelve buckets counted down from "Longer
    // than 90 minutes" at 0. A length of 61 s falls there.
    EXPECT_EQ(std::make_pair(1, std::string("1 to 3 minutes - 1 Calls")),
              StoredSeries(m_build.Content(), 2006)[9]);
}

// The chart of a page's first placement.
CHistogram* ChartOf(const CReportPage& page) {
    // A page with no placements has no chart; dynamic_cast also gives null when the first
    // component is not a CHistogram.
    if (page.GetPlacements().empty())
        return nullptr;
    return dynamic_cast<CHistogram*>(page.GetPlacements().front().component);
}

// The titles of the charts that begin on each page, in page order.
std::vector<std::string> ChartTitles(const CReportModel& model) {
    std::vector<std::string> titles;
    for (int i = 0; i < model.GetPageCount(); ++i) {
        const SPagePlacement& first = model.GetPage(i)->GetPlacements().front();
        const CHistogram* chart = ChartOf(*model.GetPage(i));
        // A placement marked continued carries on a chart from the page before, so a chart spread
        // over two pages adds its title only once.
        if (chart != nullptr && !first.continued)
            titles.push_back(chart->GetTitle());
    }
    return titles;
}

// Calls whose headers did not open have an error text for a User ID and
// Caller ID and no length of their own: no chart counts them, and the summary
// written over the charts counts them apart.
TEST_F(CallVolumeTest, CallsThatDidNotOpenAreInNoChart) {
    const int32_t start = StartTimeAtLocal(2009, 7, 4, 9, 5, 0);
    List({Call("solo", "999", 61, start), Call("solo", "998", 40, start)});
    // Two encrypted and one not: all three count as unreadable alike.
    for (bool encrypted : {true, true, false})
        ASSERT_NE(nullptr, m_list.AddUnreadable(Call("solo", "999", 61, start), encrypted));
    // Builds the whole charts report rather than calling AddCallVolumeCharts, so the user, call
    // and unreadable counts and the average are set as well.
    m_build.SetReportKind(kReportCharts);
    ASSERT_EQ(1, m_build.BuildReport());
    EXPECT_EQ((Points{{2, "solo - 2 Calls"}}), StoredSeries(m_build.Content(), 2001));
    // Only the two readable calls count: (61 + 40) / 2 = 50.5, shown as 50.
    EXPECT_EQ((Points{{50, "solo - 50"}}), StoredSeries(m_build.Content(), 2002));
    EXPECT_EQ((Points{{2, "solo - 2 UCIDs"}}), StoredSeries(m_build.Content(), 2003));
    EXPECT_EQ((Points{{2, "04.07.2009"}}), StoredSeries(m_build.Content(), 2004));
    const Points lengths = StoredSeries(m_build.Content(), 2006);
    ASSERT_EQ(12u, lengths.size());
    // The 40 s call fills "30 seconds to 1 minute" at index 10, and "Less than 30 seconds" at
    // index 11 stays empty; the unreadable calls add nothing.
    EXPECT_EQ(std::make_pair(0, std::string("Less than 30 seconds - 0 Calls")), lengths[11]);
    EXPECT_EQ(std::make_pair(1, std::string("30 seconds to 1 minute - 1 Calls")), lengths[10]);
    EXPECT_EQ(1, m_build.GetUserIdCount());
    EXPECT_EQ(2, m_build.GetCallCount());
    EXPECT_EQ(3, m_build.GetUnreadableCount());
    EXPECT_EQ("00:00:50", m_build.GetAverageLength());
    // Pages exist only after pagination; the summary texts are read from the chart on page 1.
    m_build.Report().Paginate();
    const CReportPage& first = *m_build.Report().GetPage(0);
    std::vector<std::string> shown;
    for (const CHistogram::SShownText& text : ChartOf(first)->GetShownTexts())
        shown.push_back(text.text);
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), "Call Count: 2 (3 not readable)"));
    EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), "User IDs reported: 1"));
}

// Both calls are in March 2009, so every title carries the range from the first start date to the
// last, 02.03.2009 to 28.03.2009.
TEST_F(CallVolumeTest, ChartsReportPlacesSixChartsInTheirSectionsOrder) {
    List({Call("A", "1", 40, StartTimeAtLocal(2009, 3, 2, 10, 0, 0)),
          Call("B", "2", 4000, StartTimeAtLocal(2009, 3, 28, 15, 0, 0))});
    m_build.SetReportKind(kReportCharts);
    ASSERT_EQ(1, m_build.BuildReport());
    CReportModel& model = m_build.Report();
    model.Paginate();
    // The charts report is portrait.
    EXPECT_EQ(0, model.IsLandscape());
    EXPECT_EQ((std::vector<std::string>{"Call Volume - 02.03.2009 to 28.03.2009",
                                        "Average Call Length - 02.03.2009 to 28.03.2009",
                                        "Call Volume by Caller ID - 02.03.2009 to 28.03.2009",
                                        "Call Volume Timeline - 02.03.2009 to 28.03.2009",
                                        "Call Volume by Length - 02.03.2009 to 28.03.2009",
                                        "Call Volume by Hour - 02.03.2009 to 28.03.2009"}),
              ChartTitles(model));
    for (int i = 0; i < model.GetPageCount(); ++i) {
        const CReportPage& page = *model.GetPage(i);
        ASSERT_EQ(1u, page.GetPlacements().size()) << "one chart a page, page " << i;
        CHistogram* chart = ChartOf(page);
        ASSERT_NE(nullptr, chart);
        const bool timeline = chart->GetTitle().find("Timeline") != std::string::npos;
        // Every chart is 695 wide; the timeline is 870 high, the others 900.
        EXPECT_EQ(CRect(0, 0, 695, timeline ? 870 : 900), chart->GetRect()) << chart->GetTitle();
        // Charts go to PDF, HTML and RTF; a spreadsheet gets none of them.
        EXPECT_EQ(0, chart->Convert(kExportXls, nullptr, SConvertContext()));
        EXPECT_EQ(0, chart->Convert(kExportCsv, nullptr, SConvertContext()));
    }
}

// The generation time, the one thing that two builds a second apart may
// show differently, blanked on a page drawn at zoom 1.0.
void BlankGenerationTime(CCanvas& canvas) {
    // Magenta over x 540 to 814 (width 274) and y 50 to 80, painted the same on both canvases so
    // the generation time can never make them differ.
    canvas.dc.FillSolidRect(540, 50, 814 - 540, 30, RGB(255, 0, 255));
}

TEST_F(CallVolumeTest, ChartsReportAndCustomReportOfChartsAloneGiveTheSamePages) {
    // Five calls from January 2009 to April 2010 in five distinct months, so the timeline goes
    // month by month.
    List({Call("A", "1", 40, StartTimeAtLocal(2009, 1, 2, 10, 0, 0)),
          Call("B", "2", 4000, StartTimeAtLocal(2009, 6, 28, 15, 0, 0)),
          Call("B", "3", 200, StartTimeAtLocal(2010, 2, 1, 0, 10, 0)),
          Call("C", "3", 20, StartTimeAtLocal(2010, 3, 1, 23, 0, 0)),
          Call("A", "4", 700, StartTimeAtLocal(2010, 4, 1, 8, 0, 0))});
    m_build.SetReportKind(kReportCharts);
    ASSERT_EQ(1, m_build.BuildReport());
    m_build.Report().Paginate();

    CTestReport custom(&m_list.Doc());
    SReportParams params;
    params.charts = 1;
    params.addPathAndLink = 1; // no part of the charts
    custom.SetReportParams(params);
    custom.SetReportKind(kReportCustom);
    ASSERT_EQ(1, custom.BuildReport());
    custom.Report().Paginate();

    const CReportModel& charts = m_build.Report();
    const CReportModel& mixed = custom.Report();
    // Paths and links touch no chart, so the custom report must paginate and draw exactly as the
    // charts report does.
    ASSERT_EQ(charts.GetPageCount(), mixed.GetPageCount());
    EXPECT_GE(charts.GetPageCount(), 7) << "the hour chart's legend takes a second page";
    EXPECT_EQ(ChartTitles(charts), ChartTitles(mixed));
    for (int i = 0; i < charts.GetPageCount(); ++i) {
        // 814 by 1054 pixels, the size of a page drawn at zoom 1.0.
        CCanvas a(814, 1054), b(814, 1054);
        charts.GetPage(i)->Draw(&a.dc, 1.0);
        mixed.GetPage(i)->Draw(&b.dc, 1.0);
        // Pages 1 and 4 are kept: with only the last chart, the hour chart, taking two pages, page
        // 4 holds the timeline.
        if (i == 0 || i == 3) {
            const char* name = i == 0 ? "CallVolumeCharts-page1.png" : "CallVolumeCharts-page4.png";
            EXPECT_TRUE(SaveCanvasPng(a, name));
        }
        // The rectangle is 695 by 870 from (50, 50), the smaller chart size, so its 604,650 pixels
        // must be mostly chart background.
        EXPECT_GT(a.Count(RGB(0xF0, 0xF8, 0xFF), {50, 50, 745, 920}), 100000)
            << "a chart's background fills page " << i + 1;
        // Blanked only after the PNG is saved and the background counted, so the saved page still
        // shows its time.
        BlankGenerationTime(a);
        BlankGenerationTime(b);
        EXPECT_EQ(0, CountDifferentPixels(a, b)) << "page " << i + 1;
    }
}

} // namespace
