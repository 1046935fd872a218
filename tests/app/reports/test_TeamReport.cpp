// Tests of the team report (kind 8): the agents offered and chosen, the group
// filter in the assessment and trend tables and the chart, the members tables
// with and without notes and where they stand, notes of any length, a
// cancelled group dialog, and that the report changes no call or form.
#include "native/gtest.h"

#include "ReportPages.h"
#include "ReportTestList.h"
#include "ScoreTestForms.h"

#include <string>
#include <vector>

namespace {

// Table rows as StoredRows returns them: one vector of cell texts per row, in the order the
// columns are asked for.
typedef std::vector<std::vector<std::string>> Rows;
typedef std::vector<std::string> Agents;

// Column ids read from the assessment table 20000 wherever its rows are compared; its last stored
// row holds the totals, such as "Recordings Scored: 4".
const std::vector<int> kAssessmentColumns = {1027, 1028, 1029, 1030};

// A scored test list whose forms are titled by formTitles, by default the single form "F", which
// is why the report titles here end in " - F".
struct STeamList : CScoredTestList {
    explicit STeamList(const std::vector<std::string>& formTitles = {"F"})
        : CScoredTestList(formTitles) {}
    // ASSERT_NE in this void helper fails the test but returns only from Add, so the caller's
    // later steps still run.
    void Add(const SScoreTestCall& call) { ASSERT_NE(nullptr, CScoredTestList::Add(call)); }
};

// Runs the team report with the dialog's answer; the report's result.
int RunTeam(CTestReport& build, const Agents& agents, const std::string& notes = "") {
    // The kind and the dialog's answer are set before BuildReport, which asks the group dialog for
    // the agents and notes.
    build.SetReportKind(kReportTeam);
    build.AnswerGroupDialog(IDOK, agents, notes);
    const int built = build.BuildReport();
    // Pagination comes after the build so that pages and table rectangles can be read; the build's
    // own result is returned, 0 after a cancelled dialog.
    build.Report().Paginate();
    return built;
}

// The height of the table's rows on its first page, from its top.
int FirstPartHeight(const CRPTTable& table) {
    // Header rows count as well as body rows; callers compare the sum with 500, the top of the
    // members table's header cells, to show that a table beside it ends above it.
    int height = 0;
    for (const STableRow& row : table.GetHeaderRows())
        height += row.rect.Height();
    for (const STableRow& row : table.GetBodyRows())
        height += row.rect.Height();
    return height;
}

// Four calls from B, A, C and B: the offered agents keep the order in which each first appears and
// list B once, while both of B's calls count, so four recordings are scored.
TEST(TeamReport, OffersTheListsAgentsAndNamesTheChosenOnes) {
    STeamList team;
    for (const char* agent : {"B", "A", "C", "B"})
        team.Add(AnsweredCall(agent, "555", 1000000000, {8}));
    CTestReport build(&team.list.Doc());
    // With -1 no call is selected; the offered agents still come from all the calls of the list.
    build.SetSelectedCall(-1);
    ASSERT_EQ(1, RunTeam(build, {"A", "B", "C"}));
    EXPECT_EQ((Agents{"B", "A", "C"}), build.offeredAgents);
    // The chosen agents are stored in table 107 as one cell, each name followed by "; ", and the
    // title counts them: 3 here.
    EXPECT_EQ((Rows{{"A; B; C; "}}), StoredRows(build.Content(), 107, {1032}));
    const CReportModel& model = build.Report();
    EXPECT_EQ("Group Report for 3 Agent(s) - F",
              TablesOf(model, 20000).at(0)->GetHeaderRows().at(0).cells.at(0).text);
    EXPECT_EQ("Recordings Scored: 4",
              StoredRows(build.Content(), 20000, kAssessmentColumns).back()[0]);
    // Page 1 starts with the form's chart, titled as the assessment table followed by " Call
    // Score".
    EXPECT_EQ("chart Group Report for 3 Agent(s) - F Call Score", PageContents(model).at(1).at(0));
}

// Calls whose headers did not open carry an error text as their User ID: the
// group dialog offers no such agent.
TEST(TeamReport, OffersNoAgentOfACallThatDidNotOpen) {
    STeamList team;
    team.Add(AnsweredCall("B", "555", 1000000000, {8}));
    SReportCall unreadable;
    // Two unreadable entries lie between B's and A's calls, the second added with false; neither
    // adds an agent or a scored recording, so two are counted.
    ASSERT_NE(nullptr, team.list.AddUnreadable(unreadable));
    ASSERT_NE(nullptr, team.list.AddUnreadable(unreadable, false));
    team.Add(AnsweredCall("A", "555", 1000000000, {8}));
    CTestReport build(&team.list.Doc());
    ASSERT_EQ(1, RunTeam(build, {"A", "B"}));
    EXPECT_EQ((Agents{"B", "A"}), build.offeredAgents);
    EXPECT_EQ("Recordings Scored: 2",
              StoredRows(build.Content(), 20000, kAssessmentColumns).back()[0]);
}

TEST(TeamReport, ACancelledGroupDialogBuildsNothing) {
    STeamList team;
    team.Add(AnsweredCall("ann", "555", 1000000000, {8}));
    CTestReport build(&team.list.Doc());
    build.SetReportKind(kReportTeam);
    build.AnswerGroupDialog(IDCANCEL);
    EXPECT_EQ(0, build.BuildReport());
    // A cancelled dialog returns 0 and shows no guard message; nothing is paginated, stored or
    // charted afterwards.
    EXPECT_EQ(0, build.guardMessages);
    build.Report().Paginate();
    EXPECT_EQ(0, build.Report().GetPageCount());
    EXPECT_TRUE(StoredRows(build.Content(), 107, {1032}).empty());
    EXPECT_TRUE(StoredRows(build.Content(), 20000, kAssessmentColumns).empty());
    CSeries series;
    build.Content().GetSeries(2011, series);
    EXPECT_TRUE(series.empty());
}

TEST(TeamReport, MembersTablesStandBesideShortTablesAndAfterTheTrendTable) {
    struct Case {
        const char* name;
        std::string notes;
        // Left, top and right of each header and body cell, expected alike in every members table:
        // with notes two cells meet at 360 within 0 to 712, without them one cell spans 0 to 712;
        // header cells start at 500, body cells at 520.
        std::vector<std::vector<int>> header;
        std::vector<std::vector<int>> body;
        std::vector<int> columns;
        Rows rows;
    } cases[] = {
        {"with notes: half width, the notes beside",
         "Coaching due in May",
         {{0, 500, 360}, {360, 500, 712}},
         {{0, 520, 360}, {360, 520, 712}},
         {1032, 1010},
         {{"ann; bob; ", "Coaching due in May"}}},
        {"without notes: full width",
         "",
         {{0, 500, 712}},
         {{0, 520, 712}},
         {1032},
         {{"ann; bob; "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STeamList team({"A", "B"});
        team.Add(AnsweredCall("ann", "555", 1000000000, {8}));
        // ann's call is also scored on the second form, so form B gets its own assessment table
        // 20001 and chart: six pages, two with a members table beside an assessment table, two
        // charts, the trend table and the members table alone.
        team.forms.Score(team.entries.back(), team.formIds[1], 80, {6});
        team.Add(AnsweredCall("bob", "555", 1000000000, {-1}));
        CTestReport build(&team.list.Doc());
        ASSERT_EQ(1, RunTeam(build, {"ann", "bob"}, c.notes));
        const CReportModel& model = build.Report();
        EXPECT_EQ((Rows{{"table 20000", "table 107"},
                        {"table 20001", "table 107"},
                        {"chart Group Report for 2 Agent(s) - A Call Score"},
                        {"chart Group Report for 2 Agent(s) - B Call Score"},
                        {"table 106"},
                        {"table 107"}}),
                  PageContents(model));
        // Every page, the members table's alone included, is portrait.
        for (int p = 0; p < model.GetPageCount(); ++p)
            EXPECT_EQ(0, model.GetPage(p)->IsLandscape()) << p;
        EXPECT_EQ(c.rows, StoredRows(build.Content(), 107, c.columns));
        const std::vector<const CRPTTable*> members = TablesOf(model, 107);
        // One members table beside each assessment table and one on the last page.
        ASSERT_EQ(3u, members.size());
        // Left, top and right of each cell: a header text that wraps grows
        // its cells downwards.
        auto edges = [](const STableRow& row) {
            std::vector<std::vector<int>> cells;
            for (const std::vector<int>& rect : CellRects(row))
                cells.push_back({rect[0], rect[1], rect[2]});
            return cells;
        };
        for (const CRPTTable* pMembers : members) {
            EXPECT_EQ(c.header, edges(pMembers->GetHeaderRows().at(0)));
            EXPECT_EQ(c.body, edges(pMembers->GetBodyRows().at(0)));
        }
        // The tables beside the members tables end above them.
        for (int id : {20000, 20001})
            EXPECT_GE(500, FirstPartHeight(*TablesOf(model, id).at(0))) << id;
        // Only the case with notes saves an image of the first page.
        if (!c.notes.empty()) {
            EXPECT_TRUE(SavePagePng(model, 0, "TeamReport-kind8-page1.png"));
        }
    }
}

TEST(TeamReport, AnAssessmentTableThatReachesTheMembersTableIsFollowedByIt) {
    std::vector<std::string> prompts;
    // Ten prompts, each "Question q: " followed by 130 copies of one letter, such as 130 'b's for
    // question 1; wrapped, they make the assessment table taller than the 500 at which the members
    // table would start.
    for (int q = 1; q <= 10; ++q)
        prompts.push_back("Question " + std::to_string(q) + ": " +
                          std::string(130, static_cast<char>('a' + q)));
    // No default form: the only form is "Long", so the chart title ends in " - Long".
    STeamList team(std::vector<std::string>{});
    team.formIds.push_back(team.forms.AddForm("Long", prompts));
    team.Add(AnsweredCall("ann", "555", 1000000000, {8, 8, 8, 8, 8, 8, 8, 8, 8, 8}));
    CTestReport build(&team.list.Doc());
    ASSERT_EQ(1, RunTeam(build, {"ann"}, "Notes"));
    const CReportModel& model = build.Report();
    // Too tall to stand beside the members table, the assessment table has the first page alone
    // and the members table follows on the second.
    EXPECT_EQ((Rows{{"table 20000"},
                    {"table 107"},
                    {"chart Group Report for 1 Agent(s) - Long Call Score"},
                    {"table 106"},
                    {"table 107"}}),
              PageContents(model));
    const int height = FirstPartHeight(*TablesOf(model, 20000).at(0));
    // The table's part on its first page is more than 500 high and less than 954.
    EXPECT_LT(500, height);
    EXPECT_GT(954, height);
}

TEST(TeamReport, NotesOfAnyLengthPaginateToTheSamePages) {
    std::string lines;
    while (lines.size() < 20000)
        lines += "Line " + std::to_string(lines.size()) + " of the notes\r\n";
    struct Case {
        const char* name;
        std::string notes;
    } cases[] = {
        {"one word of 20,000 characters", std::string(20000, 'w')},
        {"many short lines", lines},
        {"words and blanks",
         [] {
             std::string words;
             // "coaching " has 9 characters: 2,223 copies, 20,007 characters, are the first to
             // reach 20,000.
             while (words.size() < 20000)
                 words += "coaching ";
             return words;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STeamList team;
        team.Add(AnsweredCall("ann", "555", 1000000000, {8}));
        CTestReport build(&team.list.Doc());
        ASSERT_EQ(1, RunTeam(build, {"ann"}, c.notes));
        // Whatever the notes, the members table stands beside the assessment table on page 0 and
        // the same three pages follow.
        EXPECT_EQ((Rows{{"table 20000", "table 107"},
                        {"chart Group Report for 1 Agent(s) - F Call Score"},
                        {"table 106"},
                        {"table 107"}}),
                  PageContents(build.Report()));
        // Column 1010 stores the notes exactly as given, however long.
        EXPECT_EQ((Rows{{"ann; ", c.notes}}), StoredRows(build.Content(), 107, {1032, 1010}));
    }
}

TEST(TeamReport, TheGroupFilterChoosesTheCallsOfEveryTable) {
    STeamList team;
    // cy's April call is not from a chosen agent; the chosen agents' calls fall on 3 and 10 March
    // 2009.
    team.Add(AnsweredCall("ann", "1", StartTimeAtLocal(2009, 3, 3, 10, 0, 0), {8}));
    team.Add(AnsweredCall("cy", "1", StartTimeAtLocal(2009, 4, 2, 10, 0, 0), {0}));
    team.Add(TotalsCall("bob", "1", StartTimeAtLocal(2009, 3, 10, 10, 0, 0), {60}));
    // A chosen agent with calls, none scored.
    team.Add(UnscoredCall("dan", "1", StartTimeAtLocal(2009, 3, 10, 12, 0, 0)));
    team.Add(AnsweredCall("ann", "1", StartTimeAtLocal(2009, 3, 3, 11, 0, 0), {6}));
    CTestReport build(&team.list.Doc());
    ASSERT_EQ(1, RunTeam(build, {"ann", "bob", "dan"}));
    // bob's score has no answers: its question counts neither way.
    EXPECT_EQ((Rows{{"Greeting", "70 %", "0", "0 %"},
                    {"Recordings Scored: 3", "Avg: 70 %", "Total: 0", "Avg: 0 %"}}),
              StoredRows(build.Content(), 20000, kAssessmentColumns));
    // cy's April call leaves the month one: a row a day.
    EXPECT_EQ((Rows{{"2", "03.03.2009", "50 %"}, {"2", "10.03.2009", "60 %"}}),
              StoredRows(build.Content(), 106, {1013, 1031, 10000}));
    // Series 2011 holds the trend table's values and day labels in the same order as table 106.
    CSeries series;
    build.Content().GetSeries(2011, series);
    ASSERT_EQ(2u, series.size());
    EXPECT_EQ(50.0, series[0].value);
    EXPECT_EQ("03.03.2009", series[0].label);
    EXPECT_EQ(60.0, series[1].value);
    EXPECT_EQ("10.03.2009", series[1].label);
}

TEST(TeamReport, ReadsScoreFilesWithoutChangingACallOrAForm) {
    STeamList team;
    team.Add(AnsweredCall("ann", "555", 1000000000, {6}));
    team.Add(AnsweredCall("bob", "555", 1000000000, {8}));
    // bob's entry is given a score of 5 with answer 0 on the first form, passed false; the
    // assessment below still shows 70 %, the figure answers 6 and 8 give in the group filter test.
    team.forms.Score(team.entries[1], team.formIds[0], 5, {0}, false);
    // The forms' answers are copied before the build to be compared after it.
    const std::vector<std::vector<LONG>> formAnswers = team.forms.FormAnswers();
    CTestReport build(&team.list.Doc());
    ASSERT_EQ(1, RunTeam(build, {"ann", "bob"}));
    EXPECT_EQ("70 %", StoredRows(build.Content(), 20000, kAssessmentColumns).at(0)[1]);
    EXPECT_EQ(formAnswers, team.forms.FormAnswers());
    // The entry still holds its unsaved score and answer after the report has run.
    const CScoredFileListEntry::SCallScoreEntry* pUnsaved =
        team.entries[1]->FindScore(team.formIds[0]);
    ASSERT_NE(nullptr, pUnsaved);
    EXPECT_EQ(5.0, pUnsaved->Value);
    EXPECT_EQ(0, pUnsaved->Answers.at(0).Value);
}

TEST(TeamReport, WithoutFormsTheTrendAndMembersTablesRemain) {
    STeamList team(std::vector<std::string>{});
    team.Add(UnscoredCall("ann", "555", 1000000000));
    CTestReport build(&team.list.Doc());
    // No SetReportKind here: BuildTeamReport is called directly with the dialog's answer.
    build.AnswerGroupDialog(IDOK, {"ann"});
    ASSERT_EQ(1, BuildTeamReport(build));
    build.Report().Paginate();
    const CReportModel& model = build.Report();
    // With no form there is no assessment table or chart; the trend table keeps four header cells
    // and one row for ann's call.
    EXPECT_EQ((Rows{{"table 106"}, {"table 107"}}), PageContents(model));
    EXPECT_EQ(4u, TablesOf(model, 106).at(0)->GetHeaderRows().at(0).cells.size());
    EXPECT_EQ(1u, StoredRows(build.Content(), 106, {1013, 1031}).size());
}

} // namespace
