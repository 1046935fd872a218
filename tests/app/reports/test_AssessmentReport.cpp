// Tests of the assessment reports (kinds 6 and 7): the question-by-question
// table against values worked by hand (not applicable, unanswered, questions
// the score file lacks), the trend table and chart by day and by month, the
// person by Caller ID, the pages, a form store read on demand, and that a
// report reads score files without changing a listed call or a form.
#include "native/gtest.h"

#include "AppPaths.h"
#include "ReportPages.h"
#include "ReportTestList.h"
#include "ScoreTestForms.h"

#include <string>
#include <vector>

namespace {

// Builds the assessment reports over scored test lists and checks what they store and place. Each
// test fills an SListFixture with forms first and calls after, since a call's answers refer to the
// forms added before it. It then builds a CTestReport for a selected call and reads results back:
// table rows by table key and column keys through StoredRows, chart points through GetSeries, and
// pages through PageContents. Tests that call BuildAssessmentsByUserReport directly set the
// selected call and run ComputeListPeriod themselves first. Tests that go through BuildReport set
// the report kind instead.
typedef std::vector<std::vector<std::string>> Rows;

// Column keys of the question table (20000), in the order of its header: question, score, N/A
// count and ratio.
const std::vector<int> kAssessmentColumns = {1027, 1028, 1029, 1030};

// Lets the cases below spell the scored test call as SCall.
typedef SScoreTestCall SCall;

// A scored list that stops the test when a call cannot be listed.
struct SListFixture : CScoredTestList {
    // ASSERT_NE can only stand in a function returning void, so the wrapper returns nothing. On
    // failure it leaves this Add and marks the test failed.
    void Add(const SCall& call) { ASSERT_NE(nullptr, CScoredTestList::Add(call)); }
};

// The score is the average answer out of 10, and the ratio is the N/A count over the answers that
// were scored. In the first case, Greeting gets 8 and 6, which gives 70 %, and one N/A over those
// two answers gives 50 %. The last row averages the question rows (70 and 100 give 85) and sums
// the N/A counts. An answer of -1 counts as not applicable, while -2 counts as unanswered and is
// skipped entirely. A question with no scored answer shows "-" and is left out of the averages. In
// the fourth case, Close gets 4, 5, 5 and 5, so 47.5 rounds up to 48, and 2 N/A over 3 gives 67.
TEST(AssessmentReport, TableScoresEachQuestionOverTheCallsThatAnsweredIt) {
    struct Case {
        const char* name;
        std::vector<std::string> prompts;
        std::vector<SCall> calls;
        Rows rows;
    } cases[] = {
        {"8, 6 and not applicable; another agent's call left out",
         {"Greeting", "Close"},
         {AnsweredCall("ann", "555", 1000000000, {8, 10}),
          AnsweredCall("ann", "555", 1000000000, {6, 10}),
          AnsweredCall("bob", "555", 1000000000, {0, 0}),
          AnsweredCall("ann", "555", 1000000000, {-1, 10})},
         {{"Greeting", "70 %", "1", "50 %"},
          {"Close", "100 %", "0", "0 %"},
          {"Recordings Scored: 3", "Avg: 85 %", "Total: 1", "Avg: 25 %"}}},
        {"a question every call answered not applicable",
         {"Greeting", "Close"},
         {AnsweredCall("ann", "555", 1000000000, {-1, 4}),
          AnsweredCall("ann", "555", 1000000000, {-1, 5})},
         {{"Greeting", "-", "2", "-"},
          {"Close", "45 %", "0", "0 %"},
          {"Recordings Scored: 2", "Avg: 45 %", "Total: 2", "Avg: 0 %"}}},
        {"unanswered is not not applicable",
         {"Greeting", "Close"},
         {AnsweredCall("ann", "555", 1000000000, {8, -2}),
          AnsweredCall("ann", "555", 1000000000, {-2, -2})},
         {{"Greeting", "80 %", "0", "0 %"},
          {"Close", "-", "0", "-"},
          {"Recordings Scored: 2", "Avg: 80 %", "Total: 0", "Avg: 0 %"}}},
        {"ratios in real division, ties rounded up",
         {"Greeting", "Close"},
         {AnsweredCall("ann", "555", 1000000000, {10, 4}),
          AnsweredCall("ann", "555", 1000000000, {10, 5}),
          AnsweredCall("ann", "555", 1000000000, {10, 5}),
          AnsweredCall("ann", "555", 1000000000, {-1, 5}),
          AnsweredCall("ann", "555", 1000000000, {-1, -2})},
         {{"Greeting", "100 %", "2", "67 %"},
          {"Close", "48 %", "0", "0 %"},
          {"Recordings Scored: 5", "Avg: 74 %", "Total: 2", "Avg: 33 %"}}},
        {"no call of the person scored on the form",
         {"Greeting"},
         {UnscoredCall("ann", "555", 1000000000), AnsweredCall("bob", "555", 1000000000, {8})},
         {}},
        {"a form without questions", {}, {AnsweredCall("ann", "555", 1000000000, {})}, {}},
    };
    // A fresh fixture for each case, so the forms and calls of one case never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SListFixture fixture;
        fixture.formIds.push_back(fixture.forms.AddForm("Sales", c.prompts));
        for (const SCall& call : c.calls)
            fixture.Add(call);
        CTestReport build(&fixture.list.Doc());
        build.SetSelectedCall(0);
        build.ComputeListPeriod();
        BuildAssessmentsByUserReport(build);
        EXPECT_EQ(c.rows, StoredRows(build.Content(), 20000, kAssessmentColumns));
        // Only the first case is drawn, kept as a PNG to look at.
        if (&c == &cases[0]) {
            build.Report().Paginate();
            EXPECT_TRUE(SavePagePng(build.Report(), 0, "AssessmentReport-kind6-page1.png"));
        }
    }
}

// Entry 1's score file answers question 1 with 8 and question 7, which is not on the form, with 3.
// Entry 0's in-memory score of 0 and 0 is unsaved. Greeting therefore averages the file's 6 and 8
// to 70 %, and Close has only entry 0's 10, giving 100 %. Both calls still count as scored.
TEST(AssessmentReport, AnswersComeFromTheScoreFilesAndNothingChanges) {
    SListFixture fixture;
    fixture.formIds.push_back(fixture.forms.AddForm("Sales", {"Greeting", "Close"}));
    fixture.Add(AnsweredCall("ann", "555", 1000000000, {6, 10}));
    fixture.Add(UnscoredCall("ann", "555", 1000000000));
    // The file holds an answer to question 1 and one to no question of the
    // form; question 2 has none.
    fixture.forms.ScoreWithPairs(fixture.entries[1], fixture.formIds[0], 40, {{1, 8}, {7, 3}});
    // An unsaved score in memory: the report counts the call, reads its file.
    fixture.forms.Score(fixture.entries[0], fixture.formIds[0], 5, {0, 0}, false);
    // A snapshot taken before any report, to compare against after each build.
    const std::vector<std::vector<LONG>> formAnswers = fixture.forms.FormAnswers();

    // Both kinds give the same rows here, because both calls share the agent and the Caller ID of
    // the selected call.
    for (EReportKind kind : {kReportAssessmentsByUser, kReportAssessmentsByCaller}) {
        SCOPED_TRACE(kind);
        CTestReport build(&fixture.list.Doc());
        build.SetReportKind(kind);
        build.SetSelectedCall(1);
        ASSERT_EQ(1, build.BuildReport());
        EXPECT_EQ((Rows{{"Greeting", "70 %", "0", "0 %"},
                        {"Close", "100 %", "0", "0 %"},
                        {"Recordings Scored: 2", "Avg: 85 %", "Total: 0", "Avg: 0 %"}}),
                  StoredRows(build.Content(), 20000, kAssessmentColumns));
        EXPECT_EQ(formAnswers, fixture.forms.FormAnswers());
        // The unsaved score stays as it was set: value 5 with both answers 0. Entry 1 keeps its
        // single score with its two pairs.
        const CScoredFileListEntry::SCallScoreEntry* pUnsaved =
            fixture.entries[0]->FindScore(fixture.formIds[0]);
        ASSERT_NE(nullptr, pUnsaved);
        EXPECT_EQ(5.0, pUnsaved->Value);
        ASSERT_EQ(2u, pUnsaved->Answers.size());
        EXPECT_EQ(0, pUnsaved->Answers[0].Value);
        EXPECT_EQ(0, pUnsaved->Answers[1].Value);
        EXPECT_EQ(1, fixture.entries[1]->GetScoreCount());
        EXPECT_EQ(2u, fixture.entries[1]->GetScoreData(fixture.formIds[0]).size());
    }
}

// Rows hold the call count, the period, and then form A and form B percentages. A period counts
// every call in it, even one scored -1 on both forms. Within one month the rows go by day; across
// months or years they go by month. A tie rounds up, so 64.5 shows 65 %. A call at 23:59:59 and
// one at midnight fall on different days. A call with start time 0 is left out.
TEST(AssessmentReport, TrendTableAndChartGoByDayWithinAMonthElseByMonth) {
    typedef std::vector<std::pair<double, std::string>> Points;
    const int32_t march3 = StartTimeAtLocal(2009, 3, 3, 10, 0, 0);
    struct Case {
        const char* name;
        std::vector<SCall> calls;
        Rows rows;
        Points chartA;
    } cases[] = {
        {"days of March; another agent's April call changes nothing",
         {TotalsCall("ann", "1", march3, {70, -1}),
          TotalsCall("bob", "1", StartTimeAtLocal(2009, 4, 2, 10, 0, 0), {50, 50}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 3, 15, 0, 0), {80, 60}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 15, 9, 0, 0), {-1, -1}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 15, 11, 0, 0), {60, -1})},
         {{"2", "03.03.2009", "75 %", "60 %"}, {"2", "15.03.2009", "60 %", "-"}},
         {{75, "03.03.2009"}, {60, "15.03.2009"}}},
        {"March and April",
         {TotalsCall("ann", "1", march3, {70, -1}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 4, 20, 10, 0, 0), {-1, -1}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 4, 15, 10, 0, 0), {80, -1})},
         {{"1", "March 2009", "70 %", "-"}, {"2", "April 2009", "80 %", "-"}},
         {{70, "03.03.2009"}, {80, "15.04.2009"}}},
        {"March of two years",
         {TotalsCall("ann", "1", march3, {70, -1}),
          TotalsCall("ann", "1", StartTimeAtLocal(2010, 3, 3, 10, 0, 0), {90, 40})},
         {{"1", "March 2009", "70 %", "-"}, {"1", "March 2010", "90 %", "40 %"}},
         {{70, "03.03.2009"}, {90, "03.03.2010"}}},
        {"calls across midnight, a tie",
         {TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 4, 0, 0, 0), {64.5, -1}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 3, 23, 59, 59), {70, -1})},
         {{"1", "03.03.2009", "70 %", "-"}, {"1", "04.03.2009", "65 %", "-"}},
         {{70, "03.03.2009"}, {64.5, "04.03.2009"}}},
        {"a call without a start time is left out",
         {TotalsCall("ann", "1", march3, {70, -1}), TotalsCall("ann", "1", 0, {10, 10}),
          TotalsCall("ann", "1", StartTimeAtLocal(2009, 3, 5, 10, 0, 0), {50, -1})},
         {{"1", "03.03.2009", "70 %", "-"}, {"1", "05.03.2009", "50 %", "-"}},
         {{70, "03.03.2009"}, {50, "05.03.2009"}}},
    };
    // Two forms without questions, so each case has two trend columns, keyed 10000 and 10001.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SListFixture fixture;
        fixture.formIds.push_back(fixture.forms.AddForm("A"));
        fixture.formIds.push_back(fixture.forms.AddForm("B"));
        for (const SCall& call : c.calls)
            fixture.Add(call);
        CTestReport build(&fixture.list.Doc());
        build.SetReportKind(kReportAssessmentsByUser);
        build.SetSelectedCall(0);
        ASSERT_EQ(1, build.BuildReport());
        EXPECT_EQ(c.rows, StoredRows(build.Content(), 106, {1013, 1031, 10000, 10001}));
        CSeries series;
        build.Content().GetSeries(2011, series);
        Points points;
        for (const SSeriesPoint& point : series)
            points.emplace_back(point.value, point.label);
        EXPECT_EQ(c.chartA, points);
        // Page index 2 of the first case holds form A's trend chart, per the page order checked in
        // the next test.
        if (&c == &cases[0]) {
            build.Report().Paginate();
            EXPECT_TRUE(SavePagePng(build.Report(), 2, "AssessmentReport-kind6-trend-chart.png"));
        }
    }
}

// The by-user kind adds a chart per form and the trend table after the two question tables. The
// by-caller kind has only the tables. Caller ID 556 has no call scored on form A, so its table
// stores no rows. For Caller ID 555, the calls of both ann and bob count.
TEST(AssessmentReport, PagesHoldTheTablesTheChartsAndTheTrendInPortrait) {
    SListFixture fixture;
    fixture.formIds.push_back(fixture.forms.AddForm("A", {"Greeting", "Needs", "Close"}));
    fixture.formIds.push_back(fixture.forms.AddForm("B"));
    fixture.Add(TotalsCall("ann", "555", 1000000000, {70, 80}));
    fixture.Add(TotalsCall("bob", "555", 1000000000, {90, -1}));
    fixture.Add(TotalsCall("ann", "556", 1000000000, {-1, 60}));
    struct Case {
        EReportKind kind;
        int selected;
        Rows pages;
        std::string title;
        std::string scored;
    } cases[] = {
        {kReportAssessmentsByUser,
         0,
         {{"table 20000"},
          {"table 20001"},
          {"chart ann - A Call Score"},
          {"chart ann - B Call Score"},
          {"table 106"}},
         "ann - A",
         "Recordings Scored: 1"},
        // The Caller ID's calls, whoever took them.
        {kReportAssessmentsByCaller,
         0,
         {{"table 20000"}, {"table 20001"}},
         "555 - A",
         "Recordings Scored: 2"},
        {kReportAssessmentsByCaller,
         2,
         {{"table 20000"}, {"table 20001"}},
         "556 - A",
         "Recordings Scored: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CTestReport build(&fixture.list.Doc());
        build.SetReportKind(c.kind);
        build.SetSelectedCall(c.selected);
        ASSERT_EQ(1, build.BuildReport());
        CReportModel& model = build.Report();
        model.Paginate();
        EXPECT_EQ(c.pages, PageContents(model));
        for (int p = 0; p < model.GetPageCount(); ++p)
            EXPECT_EQ(0, model.GetPage(p)->IsLandscape()) << p;
        // The header of the first question table holds the title, the list's date range, and the
        // four column names.
        const CRPTTable* pTable = TablesOf(model, 20000).at(0);
        const STableRow& header = pTable->GetHeaderRows().at(0);
        const std::vector<std::string> texts = {
            c.title,     "Date Range: " + build.GetFirstDate() + " - " + build.GetLastDate(),
            "Questions", "Score",
            "N/A Count", "Ratio"};
        ASSERT_EQ(texts.size(), header.cells.size());
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], header.cells[i].text) << i;
        const Rows rows = StoredRows(build.Content(), 20000, kAssessmentColumns);
        // A, with three questions, gives three question rows plus the summary row.
        EXPECT_EQ(c.scored == "Recordings Scored: 0" ? 0u : 4u, rows.size());
        if (!rows.empty()) {
            EXPECT_EQ(c.scored, rows.back()[0]);
        }
    }
}

// With no call selected, BuildReport returns 0 after exactly one guard message.
TEST(AssessmentReport, WithoutASelectedCallTheGuardStopsTheReport) {
    SListFixture fixture;
    fixture.formIds.push_back(fixture.forms.AddForm("A"));
    fixture.Add(AnsweredCall("ann", "555", 1000000000, {8}));
    for (EReportKind kind : {kReportAssessmentsByUser, kReportAssessmentsByCaller}) {
        CTestReport build(&fixture.list.Doc());
        build.SetReportKind(kind);
        build.SetSelectedCall(-1);
        EXPECT_EQ(0, build.BuildReport()) << kind;
        EXPECT_EQ(1, build.guardMessages) << kind;
        // The builder alone places nothing without the selected call.
        BuildAssessmentsByUserReport(build);
        build.Report().Paginate();
        EXPECT_EQ(0, build.Report().GetPageCount()) << kind;
    }
}

// The form store is saved to the forms file and cleared, so the builder has to load it from that
// file to find the form and score the call.
TEST(AssessmentReport, AFormStoreNotReadYetIsReadFromTheFormsFile) {
    SListFixture fixture;
    fixture.formIds.push_back(fixture.forms.AddForm("Sales", {"Greeting"}));
    fixture.Add(AnsweredCall("ann", "555", 1000000000, {9}));
    ASSERT_TRUE(fixture.forms.Store().Save(std::string(GetScoreFormsFilePath()).c_str()).saved);
    fixture.forms.Store().Clear();
    ASSERT_FALSE(fixture.forms.Store().IsLoaded());

    CTestReport build(&fixture.list.Doc());
    build.SetSelectedCall(0);
    build.ComputeListPeriod();
    BuildAssessmentsByUserReport(build);
    EXPECT_TRUE(fixture.forms.Store().IsLoaded());
    EXPECT_EQ(1, fixture.forms.Store().GetFormCount());
    EXPECT_EQ((Rows{{"Greeting", "90 %", "0", "0 %"},
                    {"Recordings Scored: 1", "Avg: 90 %", "Total: 0", "Avg: 0 %"}}),
              StoredRows(build.Content(), 20000, kAssessmentColumns));
    // With only one form, the trend table has a single form column.
    EXPECT_EQ((Rows{{"1", build.GetFirstDate(), "50 %"}}),
              StoredRows(build.Content(), 106, {1013, 1031, 10000}));
}

} // namespace
