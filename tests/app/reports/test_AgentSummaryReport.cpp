// test_AgentSummaryReport.cpp: the agent summary over lists of real
// recordings: the four summary series against values worked by hand, the
// agent's calls by hour and by length, the charts placed and their pages.
#include "native/gtest.h"

#include "ReportTestList.h"

#include "Histogram.h"

#include "tests/support/Canvas.h"

#include <string>
#include <vector>

namespace {

struct SCall {
    std::string userId;
    std::string callerId = "C";
    int seconds = 60;
    size_t kilobytes = 1; // 1440 bytes: 1 KB
    int32_t startTime = 1000000000;
};

// The series as "value|label" texts, easy to compare and to read in a failure.
std::vector<std::string> Series(const CReportDataStore& content, int key) {
    CSeries series;
    content.GetSeries(key, series);
    std::vector<std::string> points;
    for (const SSeriesPoint& point : series)
        points.push_back(std::to_string(static_cast<long long>(point.value)) + "|" + point.label);
    return points;
}

// Builds the agent summary over a list of the calls with the call at the index
// selected.
class AgentSummary {
public:
    AgentSummary(const std::vector<SCall>& calls, int selected) : build(&list.Doc()) {
        for (const SCall& call : calls) {
            SReportCall recording;
            recording.userId = call.userId;
            recording.callerId = call.callerId;
            recording.duration = call.seconds;
            recording.startTime = call.startTime;
            recording.audioBytes = call.kilobytes > 1 ? call.kilobytes * 1024 - 1440 : 0;
            EXPECT_NE(nullptr, list.Add(recording));
        }
        build.SetReportKind(kReportAgentSummary);
        build.SetSelectedCall(selected);
        built = build.BuildReport();
    }

    // Paginates and gives each page's charts by title.
    std::vector<std::vector<std::string>> PageTitles() {
        build.Report().Paginate();
        const CReportModel& model = build.Report();
        std::vector<std::vector<std::string>> pages;
        for (int p = 0; p < model.GetPageCount(); ++p) {
            EXPECT_EQ(0, model.GetPage(p)->IsLandscape());
            std::vector<std::string> titles;
            for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements()) {
                auto* chart = dynamic_cast<CHistogram*>(placement.component);
                titles.push_back(chart != nullptr ? chart->GetTitle() : "(not a chart)");
            }
            pages.push_back(titles);
        }
        return pages;
    }

    CReportTestList list;
    CTestReport build;
    int built = 0;
};

struct SSummaryCase {
    const char* what;
    std::vector<SCall> calls;
    int selected;
    std::vector<std::string> callVolume, diskUsage, uniqueCallers, averageLength;
};

TEST(AgentSummaryReportTest, TheFourSummarySeriesHoldTheValuesWorkedByHand) {
    const SSummaryCase cases[] = {
        {"the agent took every call: nothing for all others",
         {{"solo", "A", 60, 2}, {"solo", "B", 120, 3}},
         1,
         {"2|solo: 2", "0|All Others:\n 0"},
         {"5|solo: 5 KB", "0|All Others:\n 0 KB"},
         {"2|solo: 2", "2|Recordings\n List: 2"},
         {"90|solo: 00:01:30", "90|Recordings List:\n 00:01:30"}},
        {"a three-word user ID breaks after its first word only; averages of 3725 s",
         {{"Mary Ann Smith", "A", 3600, 4},
          {"other", "B", 10, 1},
          {"Mary Ann Smith", "A", 3850, 2}},
         0,
         {"2|Mary\nAnn Smith: 2", "1|All Others:\n 1"},
         {"6|Mary\nAnn Smith: 6 KB", "1|All Others:\n 1 KB"},
         {"1|Mary\nAnn Smith: 1", "2|Recordings\n List: 2"},
         // 7460 s over three calls: 2486 s.
         {"3725|Mary\nAnn Smith: 01:02:05", "2486|Recordings List:\n 00:41:26"}},
        {"a Caller ID that another agent called first still counts for the agent",
         {{"bob", "X"}, {"bob", "Z"}, {"ann", "X"}, {"ann", "Y"}},
         2,
         {"2|ann: 2", "2|All Others:\n 2"},
         {"2|ann: 2 KB", "2|All Others:\n 2 KB"},
         {"2|ann: 2", "3|Recordings\n List: 3"},
         {"60|ann: 00:01:00", "60|Recordings List:\n 00:01:00"}},
        {"an agent's average of more than a day counts its hours in full",
         {{"long", "A", 90000}, {"short", "B", 0}},
         0,
         {"1|long: 1", "1|All Others:\n 1"},
         {"1|long: 1 KB", "1|All Others:\n 1 KB"},
         {"1|long: 1", "2|Recordings\n List: 2"},
         {"90000|long: 25:00:00", "45000|Recordings List:\n 12:30:00"}},
    };
    for (const SSummaryCase& c : cases) {
        SCOPED_TRACE(c.what);
        AgentSummary report(c.calls, c.selected);
        EXPECT_EQ(1, report.built);
        EXPECT_EQ(c.callVolume, Series(report.build.Content(), 2009));
        EXPECT_EQ(c.diskUsage, Series(report.build.Content(), 2010));
        EXPECT_EQ(c.uniqueCallers, Series(report.build.Content(), 2003));
        EXPECT_EQ(c.averageLength, Series(report.build.Content(), 2002));
    }
}

TEST(AgentSummaryReportTest, TheAgentsCallsCountByTheLocalHourOfTheirStart) {
    const std::vector<SCall> calls = {
        {"agent", "A", 60, 1, StartTimeAtLocal(2009, 3, 3, 0, 30, 0)},
        {"agent", "A", 60, 1, StartTimeAtLocal(2009, 3, 3, 12, 30, 0)},
        // A call across midnight counts at its start.
        {"agent", "A", 600, 1, StartTimeAtLocal(2009, 12, 31, 23, 59, 0)},
        {"agent", "A", 60, 1, StartTimeAtLocal(2010, 1, 1, 0, 5, 0)},
        // No start time: a header without one, not a call at midnight of 1970.
        {"agent", "A", 60, 1, 0},
        // Another agent's call.
        {"other", "A", 60, 1, StartTimeAtLocal(2009, 3, 3, 5, 0, 0)},
    };
    AgentSummary report(calls, 0);
    const std::vector<std::string> expected = {
        "2|12:00 am", "0|01:00 am", "0|02:00 am", "0|03:00 am", "0|04:00 am", "0|05:00 am",
        "0|06:00 am", "0|07:00 am", "0|08:00 am", "0|09:00 am", "0|10:00 am", "0|11:00 am",
        "1|12:00 pm", "0|01:00 pm", "0|02:00 pm", "0|03:00 pm", "0|04:00 pm", "0|05:00 pm",
        "0|06:00 pm", "0|07:00 pm", "0|08:00 pm", "0|09:00 pm", "0|10:00 pm", "1|11:00 pm"};
    EXPECT_EQ(expected, Series(report.build.Content(), 2005));
}

TEST(AgentSummaryReportTest, TheAgentsCallsFallIntoTheFirstLengthBucketAboveThem) {
    std::vector<SCall> calls;
    for (int seconds : {0, 29, 30, 59, 60, 179, 180, 5399, 5400, 90000})
        calls.push_back({"agent", "A", seconds});
    calls.push_back({"other", "A", 45});
    AgentSummary report(calls, 0);
    EXPECT_EQ((std::vector<std::string>{
                  "2|Longer than 90 minutes - 2 Calls", "1|60 to 90 minutes - 1 Calls",
                  "0|45 to 60 minutes - 0 Calls", "0|30 to 45 minutes - 0 Calls",
                  "0|20 to 30 minutes - 0 Calls", "0|15 to 20 minutes - 0 Calls",
                  "0|10 to 15 minutes - 0 Calls", "0|5 to 10 minutes - 0 Calls",
                  "1|3 to 5 minutes - 1 Calls", "2|1 to 3 minutes - 2 Calls",
                  "2|30 seconds to 1 minute - 2 Calls", "2|Less than 30 seconds - 2 Calls"}),
              Series(report.build.Content(), 2006));
}

// The four small charts share the first page; the agent's hour chart and
// length chart follow, each on a page of its own, titled with the list's dates.
TEST(AgentSummaryReportTest, ThePagesShowTheSummaryThenTheHoursThenTheLengths) {
    AgentSummary report({{"ann", "A", 60, 1, StartTimeAtLocal(2009, 3, 3, 9, 0, 0)},
                         {"bob", "B", 60, 1, StartTimeAtLocal(2009, 4, 15, 10, 0, 0)}},
                        0);
    EXPECT_EQ(
        (std::vector<std::vector<std::string>>{
            {"Call Volume", "Disk Usage", "Call Volume by Unique Caller ID", "Average Call Length"},
            {"ann - Call Volume by Hour - 03.03.2009 to 15.04.2009"},
            {"ann - Call Volume by Length - 03.03.2009 to 15.04.2009"}}),
        report.PageTitles());
    const auto& first = report.build.Report().GetPage(0)->GetPlacements();
    const CRect rects[] = {
        {0, 34, 340, 294}, {374, 34, 714, 294}, {0, 311, 340, 571}, {374, 311, 714, 571}};
    for (size_t i = 0; i < 4; ++i) {
        auto* chart = dynamic_cast<CHistogram*>(first.at(i).component);
        ASSERT_NE(nullptr, chart);
        EXPECT_EQ(rects[i], chart->GetRect());
        EXPECT_EQ(1, chart->GetPageCount()) << chart->GetTitle() << " was drawn";
    }
}

// Without a selected call (none, or an index past the list) only the four
// small charts are placed, and no series is stored for them.
TEST(AgentSummaryReportTest, WithoutASelectedCallOnlyTheFourChartsArePlacedWithoutSeries) {
    for (int selected : {-1, 2}) {
        SCOPED_TRACE("selected " + std::to_string(selected));
        AgentSummary report({{"ann", "A"}, {"bob", "B"}}, selected);
        EXPECT_EQ(1, report.built);
        EXPECT_EQ((std::vector<std::vector<std::string>>{{"Call Volume", "Disk Usage",
                                                          "Call Volume by Unique Caller ID",
                                                          "Average Call Length"}}),
                  report.PageTitles());
        for (int key : {2009, 2010, 2003, 2002, 2005, 2006})
            EXPECT_TRUE(Series(report.build.Content(), key).empty()) << key;
    }
}

// A call whose header did not open names no agent: selected, it is no
// selected call; beside a selected agent it is no one's, not one of all the
// others' calls.
TEST(AgentSummaryReportTest, ACallThatDidNotOpenIsNoAgentAndNoOtherCall) {
    SReportCall call;
    call.userId = "ann";
    call.callerId = "A";
    for (int selected : {0, 2}) {
        SCOPED_TRACE("selected " + std::to_string(selected));
        CReportTestList list;
        ASSERT_NE(nullptr, list.AddUnreadable(call));
        ASSERT_NE(nullptr, list.AddUnreadable(call, false));
        ASSERT_NE(nullptr, list.Add(call));
        CTestReport build(&list.Doc());
        build.SetReportKind(kReportAgentSummary);
        build.SetSelectedCall(selected);
        ASSERT_EQ(1, build.BuildReport());
        if (selected == 0) {
            for (int key : {2009, 2010, 2003, 2002, 2005, 2006})
                EXPECT_TRUE(Series(build.Content(), key).empty()) << key;
        } else {
            EXPECT_EQ((std::vector<std::string>{"1|ann: 1", "0|All Others:\n 0"}),
                      Series(build.Content(), 2009));
            EXPECT_EQ((std::vector<std::string>{"1|ann: 1", "1|Recordings\n List: 1"}),
                      Series(build.Content(), 2003));
            EXPECT_EQ(
                (std::vector<std::string>{"60|ann: 00:01:00", "60|Recordings List:\n 00:01:00"}),
                Series(build.Content(), 2002));
        }
    }
}

// The pages as the preview shows them, kept as PNGs to look at; the first holds
// the four charts side by side.
TEST(AgentSummaryReportTest, TheFirstPageDrawsTheFourCharts) {
    AgentSummary report({{"Ann Lee", "555-0101", 95, 300},
                         {"Bob", "555-0102", 3725, 1200},
                         {"Ann Lee", "555-0103", 40, 120},
                         {"Carla", "555-0101", 900, 400}},
                        0);
    report.PageTitles();
    const CReportModel& model = report.build.Report();
    for (int p = 1; p < model.GetPageCount(); ++p) {
        CCanvas canvas(814, 1054);
        model.GetPage(p)->Draw(&canvas.dc, 1.0);
        EXPECT_TRUE(SaveCanvasPng(
            canvas, ("AgentSummaryReport-page" + std::to_string(p + 1) + ".png").c_str()));
    }
    CReportPage* page = report.build.Report().GetPage(0);
    ASSERT_NE(nullptr, page);
    page->SetCurrent(0);
    CCanvas canvas(814, 1054, RGB(1, 2, 3));
    page->Draw(&canvas.dc, 1.0);
    EXPECT_TRUE(SaveCanvasPng(canvas, "AgentSummaryReport-page1.png"));
    // Each chart's background (0xF0F8FF) fills most of its rectangle.
    const COLORREF background = RGB(0xF0, 0xF8, 0xFF);
    const RECT charts[] = {
        {50, 84, 390, 344}, {424, 84, 764, 344}, {50, 361, 390, 621}, {424, 361, 764, 621}};
    for (const RECT& chart : charts)
        EXPECT_GT(canvas.Count(background, chart), 20000) << chart.left << "," << chart.top;
    EXPECT_EQ(0, canvas.Count(background, {50, 640, 764, 1000})) << "nothing below them";
}

} // namespace
