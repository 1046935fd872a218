// Tests of the score results reports (kinds 3 and 4): the tables by user ID
// and by Caller ID against values worked by hand (forms a group was never
// scored on, unscored calls, ties), the bar chart of each form, the table's
// form columns, the pages, and a report without forms.
#include "native/gtest.h"

#include "ReportPages.h"
#include "ReportTestList.h"
#include "ScoreTestForms.h"

#include <string>
#include <vector>

namespace {

// One table row per inner vector, its cell texts in column order.
typedef std::vector<std::vector<std::string>> Rows;

// A call and its totals on the forms in store order; a negative total: no
// score on that form.
struct SScoredCall {
    std::string userId;
    std::string callerId;
    std::vector<double> totals;
};

// A list of the calls with their scores, the forms A, B, ... made first.
struct SScoredList : CScoredTestList {
    // Form titles are single letters from A, so up to 26 forms get distinct titles.
    explicit SScoredList(int formCount) : CScoredTestList(FormTitles(formCount)) {}
    static std::vector<std::string> FormTitles(int count) {
        std::vector<std::string> titles;
        for (int f = 0; f < count; ++f)
            titles.push_back(std::string(1, static_cast<char>('A' + f)));
        return titles;
    }
    // ASSERT_NE in this void helper ends only Add on failure; the calling test goes on with the
    // call missing.
    void Add(const SScoredCall& call) {
        SScoreTestCall scored;
        scored.userId = call.userId;
        scored.callerId = call.callerId;
        scored.totals = call.totals;
        ASSERT_NE(nullptr, CScoredTestList::Add(scored));
    }
};

// Reads the record count, the group key (1022 for user ID, 1008 for Caller ID), the total average,
// then one column per form numbered from 10000 in form order.
std::vector<int> Columns(int keyColumn, int formCount) {
    std::vector<int> columns = {1013, keyColumn, 1026};
    for (int f = 0; f < formCount; ++f)
        columns.push_back(10000 + f);
    return columns;
}

TEST(ScoreResultsReport, TablesAverageEachGroupOverTheFormsItWasScoredOn) {
    struct Case {
        const char* name;
        int formCount;
        std::vector<SScoredCall> calls;
        // Expected rows of the by-user table, totals row last; in the second case bob's form A
        // averages 60 and 80 to 70, form B 90 and 70 to 80, and his total is (70 + 80) / 2 = 75.
        Rows byAgent;
        Rows byCaller;
    } cases[] = {
        {"an agent scored on form A only, of two forms",
         2,
         {{"ann", "555", {70, -1}}, {"ann", "555", {80, -1}}},
         {{"2", "ann", "75%", "75%", "-"}, {"2", "Agent Count: 1", "75%", "75%", "-"}},
         {{"2", "555", "75%", "75%", "-"}, {"2", "Caller ID Count: 1", "75%", "75%", "-"}}},
        {"the first call unscored on form B",
         2,
         {{"bob", "555", {60, -1}}, {"bob", "556", {80, 90}}, {"bob", "555", {-1, 70}}},
         {{"3", "bob", "75%", "70%", "80%"}, {"3", "Agent Count: 1", "75%", "70%", "80%"}},
         {{"2", "555", "65%", "60%", "70%"},
          {"1", "556", "85%", "80%", "90%"},
          {"3", "Caller ID Count: 2", "75%", "70%", "80%"}}},
        {"ties round up, unscored calls count nowhere, totals mean the groups",
         2,
         {{"ann", "555", {70, -1}},
          {"dan", "555", {-1, -1}},
          {"cy", "557", {-1, 64.5}},
          {"ann", "556", {85, -1}}},
         {{"2", "ann", "78%", "78%", "-"},
          {"1", "cy", "65%", "-", "65%"},
          {"3", "Agent Count: 2", "71%", "78%", "65%"}},
         {{"1", "555", "70%", "70%", "-"},
          {"1", "557", "65%", "-", "65%"},
          {"1", "556", "85%", "85%", "-"},
          {"3", "Caller ID Count: 3", "73%", "78%", "65%"}}},
        {"a form nobody scored, of three",
         3,
         {{"ann", "555", {50, -1, -1}}, {"Ann", "555", {-1, 100, -1}}},
         {{"1", "ann", "50%", "50%", "-", "-"},
          {"1", "Ann", "100%", "-", "100%", "-"},
          {"2", "Agent Count: 2", "75%", "50%", "100%", "-"}},
         {{"2", "555", "75%", "50%", "100%", "-"},
          {"2", "Caller ID Count: 1", "75%", "50%", "100%", "-"}}},
    };
    // Each case builds both kinds over one list; the by-user build is scoped so it is gone before
    // the by-Caller-ID build is made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SScoredList scored(c.formCount);
        for (const SScoredCall& call : c.calls)
            scored.Add(call);
        {
            CTestReport build(&scored.list.Doc());
            build.SetReportKind(kReportScoresByUser);
            EXPECT_EQ(1, build.BuildReport());
            EXPECT_EQ(c.byAgent, StoredRows(build.Content(), 102, Columns(1022, c.formCount)));
        }
        CTestReport build(&scored.list.Doc());
        build.SetReportKind(kReportScoresByCaller);
        EXPECT_EQ(1, build.BuildReport());
        EXPECT_EQ(c.byCaller, StoredRows(build.Content(), 103, Columns(1008, c.formCount)));
    }
}

// Chart keys 2011, 2012 and 2013 stand for forms A, B and C; each holds one point per user with a
// score on that form, valued at the rounded mean, so form C, scored by nobody, has no points and
// cy, never scored, is in no chart.
TEST(ScoreResultsReport, ChartsShowEachUsersRoundedMeanOnTheForm) {
    SScoredList scored(3);
    for (const SScoredCall& call : std::vector<SScoredCall>{{"ann", "1", {70, 64.5, -1}},
                                                            {"bob", "1", {-1, 90, -1}},
                                                            {"ann", "1", {85, -1, -1}},
                                                            {"cy", "1", {-1, -1, -1}}})
        scored.Add(call);
    CTestReport build(&scored.list.Doc());
    build.SetReportKind(kReportScoresByUser);
    ASSERT_EQ(1, build.BuildReport());

    struct Point {
        double value;
        std::string label;
        // Points compare by value and label, so a wrong rounding or a wrong caption both fail the
        // check.
        bool operator==(const Point& o) const { return value == o.value && label == o.label; }
    };
    auto points = [&build](int key) {
        CSeries series;
        build.Content().GetSeries(key, series);
        std::vector<Point> read;
        for (const SSeriesPoint& point : series)
            read.push_back({point.value, point.label});
        return read;
    };
    // 77.5 rounds up, as the table's 78 %.
    EXPECT_EQ((std::vector<Point>{{78, "ann - (78 %)"}}), points(2011));
    EXPECT_EQ((std::vector<Point>{{65, "ann - (65 %)"}, {90, "bob - (90 %)"}}), points(2012));
    EXPECT_TRUE(points(2013).empty());
}

TEST(ScoreResultsReport, PagesHoldAChartAFormThenTheTableInLandscape) {
    SScoredList scored(3);
    scored.Add({"ann", "555", {70, 80, 90}});
    CTestReport build(&scored.list.Doc());
    build.SetReportKind(kReportScoresByUser);
    ASSERT_EQ(1, build.BuildReport());
    CReportModel& model = build.Report();
    model.Paginate();
    // Each chart's caption ends with the first and last dates joined by to.
    const std::string range = build.GetFirstDate() + " to " + build.GetLastDate();
    EXPECT_EQ((Rows{{"chart A Call Score - " + range},
                    {"chart B Call Score - " + range},
                    {"chart C Call Score - " + range},
                    {"table 102"}}),
              PageContents(model));
    for (int p = 0; p < model.GetPageCount(); ++p)
        EXPECT_EQ(1, model.GetPage(p)->IsLandscape()) << p;

    // Three forms share 620 units: 206 each, from 330.
    const std::vector<const CRPTTable*> tables = TablesOf(model, 102);
    ASSERT_EQ(1u, tables.size());
    const STableRow& header = tables[0]->GetHeaderRows().at(0);
    // Eight header cells: the title, the date range, three fixed captions and one per form; a body
    // row lacks the first two, so its form cells start at index 3 rather than 5.
    ASSERT_EQ(8u, header.cells.size());
    const std::vector<std::string> texts = {"Call Score Results by Agent",
                                            "Date Range: " + build.GetFirstDate() + " - " +
                                                build.GetLastDate(),
                                            "Rec Count",
                                            "Agent Name",
                                            "Total Avg",
                                            "A",
                                            "B",
                                            "C"};
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i], header.cells[i].text) << i;
    EXPECT_EQ(28, header.cells[0].fontHeight);
    const std::vector<std::vector<int>> formCells = {{330, 536}, {536, 742}, {742, 948}};
    for (size_t f = 0; f < formCells.size(); ++f) {
        const CRect& rect = header.cells[5 + f].rect;
        EXPECT_EQ(formCells[f], (std::vector<int>{rect.left, rect.right})) << f;
        const CRect& body = tables[0]->GetBodyRows().at(0).cells.at(3 + f).rect;
        EXPECT_EQ(rect.left, body.left);
        EXPECT_EQ(rect.right, body.right);
        EXPECT_EQ(10000 + static_cast<int>(f), tables[0]->GetBodyRows()[0].cells[3 + f].columnId);
    }
    // Pages 0 and 3 are the first chart and the table, saved as PNGs to look at.
    EXPECT_TRUE(SavePagePng(model, 0, "ScoreResultsReport-kind3-page1.png"));
    EXPECT_TRUE(SavePagePng(model, 3, "ScoreResultsReport-kind3-table.png"));
}

TEST(ScoreResultsReport, ByCallerIdIsOneTableInLandscape) {
    SScoredList scored(2);
    scored.Add({"ann", "555", {70, -1}});
    CTestReport build(&scored.list.Doc());
    build.SetReportKind(kReportScoresByCaller);
    ASSERT_EQ(1, build.BuildReport());
    CReportModel& model = build.Report();
    model.Paginate();
    // The by-Caller-ID kind places the table alone, with no chart page before it.
    EXPECT_EQ((Rows{{"table 103"}}), PageContents(model));
    EXPECT_EQ(1, model.GetPage(0)->IsLandscape());
    const STableRow& header = TablesOf(model, 103).at(0)->GetHeaderRows().at(0);
    EXPECT_EQ("Call Score Results by Caller ID", header.cells.at(0).text);
    EXPECT_EQ("Caller ID", header.cells.at(3).text);
    // Two forms share 620 units.
    EXPECT_EQ(640, header.cells.at(6).rect.left);
    EXPECT_EQ(950, header.cells.at(6).rect.right);
}

// The list holds one default call and there are no forms, so each table keeps only its totals row
// with a zero count and a - average, and its header has five cells: title, date range and the
// three fixed captions.
TEST(ScoreResultsReport, WithoutFormsTheTableHasItsTotalsRowOnly) {
    CScoreTestForms forms;
    CReportTestList list;
    ASSERT_NE(nullptr, list.Add(SReportCall()));
    struct Case {
        int tableId;
        int keyColumn;
        std::string groupCount;
    } cases[] = {{102, 1022, "Agent Count: 0"}, {103, 1008, "Caller ID Count: 0"}};
    for (const Case& c : cases) {
        CTestReport build(&list.Doc());
        if (c.tableId == 102)
            BuildScoresByUserReport(build);
        else
            BuildScoresByCallerReport(build);
        EXPECT_EQ((Rows{{"0", c.groupCount, "-"}}),
                  StoredRows(build.Content(), c.tableId, {1013, c.keyColumn, 1026}));
        CReportModel& model = build.Report();
        model.Paginate();
        EXPECT_EQ((Rows{{"table " + std::to_string(c.tableId)}}), PageContents(model));
        EXPECT_EQ(5u, TablesOf(model, c.tableId).at(0)->GetHeaderRows().at(0).cells.size());
    }
}

// A call unscored on both forms leaves no scores at all: BuildReport returns 0, shows one guard
// message and leaves no pages, for both kinds.
TEST(ScoreResultsReport, AListWithoutScoresShowsTheMessageAndPlacesNothing) {
    SScoredList scored(2);
    scored.Add({"ann", "555", {-1, -1}});
    for (EReportKind kind : {kReportScoresByUser, kReportScoresByCaller}) {
        CTestReport build(&scored.list.Doc());
        build.SetReportKind(kind);
        EXPECT_EQ(0, build.BuildReport()) << kind;
        EXPECT_EQ(1, build.guardMessages) << kind;
        build.Report().Paginate();
        EXPECT_EQ(0, build.Report().GetPageCount()) << kind;
    }
}

} // namespace
