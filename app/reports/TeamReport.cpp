// TeamReport.cpp: kReportTeam, the assessment of a group of agents that the
// user picks in the group report dialog: the assessments of one user ID
// (AssessmentReport.cpp) over the group's calls, with the group's agents and
// notes in a members table on the table pages.
#include "ReportBuilders.h"

#include "CountedCalls.h"

#include "Histogram.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportModel.h"
#include "ReportKinds.h"
#include "ReportStyles.h"
#include "ScoreFormEntry.h"
#include "ScoreReportData.h"
#include "ScoreReportParts.h"
#include "ScoredFileListEntry.h"

#include <memory>
#include <set>

namespace {

const int kFirstAssessmentTable = 20000;
const int kFirstChartKey = 2011;
// Where a members table stands on its page: a caption row over a row of the
// members and, when the group has notes, the notes beside them.
const int kMembersTop = 500;
const int kMembersRight = 712;
const int kNotesLeft = 360;
const int kRowHeight = 20;

// The report's sections are those of its plan doubled, which leaves a section
// after each for a members table that cannot stand on its table's page.
int PlanSection(int section) {
    return 2 * section;
}
int SectionAfter(int section) {
    return 2 * section + 1;
}

FScoreCallFilter GroupFilter(const std::vector<std::string>& agents) {
    const std::set<std::string> members(agents.begin(), agents.end());
    return [members](const CScoredFileListEntry& entry) {
        return members.count(entry.GetUserId()) != 0;
    };
}

std::string GroupTitle(size_t agentCount, const std::string& formTitle) {
    return "Group Report for " + std::to_string(agentCount) + " Agent(s) - " + formTitle;
}

// Whether the filled assessment table ends above the members table's top, as
// the pagination will build it: its rows grow with wrapped prompts, and a
// form read from a file may hold more than ten questions.
bool AssessmentTableEndsAbove(CReportDataStore& content, const std::string& title,
                              const std::string& dateRange, int tableId, int top) {
    std::unique_ptr<CRPTTable> pTable(MakeAssessmentTable(title, dateRange, tableId));
    pTable->SetContent(&content);
    pTable->Prepare();
    int height = 0;
    for (const auto* pRows :
         {&pTable->GetHeaderRows(), &pTable->GetBodyRows(), &pTable->GetFooterRows()}) {
        for (const STableRow& row : *pRows)
            height += row.rect.Height();
    }
    return height <= top;
}

void AddGroupAssessmentTable(CReportBuild& build, const std::string& title, int section,
                             int tableId) {
    build.Report().AddComponent(
        section, MakeAssessmentTable(
                     title, DateRangeText(build.GetFirstDate(), build.GetLastDate()), tableId));
}

void FillGroupAssessmentTable(CReportBuild& build, int tableId, const CScoreFormEntry* form,
                              const std::vector<std::string>& agents) {
    if (form == nullptr)
        return;
    LoadScoreFormsIfNeeded();
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;
    RegisterAssessmentTable(build.Content(), tableId);
    AddAssessmentRows(
        build.Content(), tableId, *form, *pList, GroupFilter(agents),
        [&build] { return build.ContinueBuild(); }, build.StoredScores());
}

void AddGroupScoreTrendChart(CReportBuild& build, const std::string& title,
                             const std::string& yTitle, int dataKey, int section) {
    build.Report().AddComponent(section, MakeTrendChart(title, yTitle, dataKey));
}

void FillGroupScoreTrendChart(CReportBuild& build, int dataKey,
                              const std::vector<std::string>& agents, const CScoreFormEntry* form) {
    const CReportCalls* pList = build.GetCalls();
    if (form == nullptr || pList == nullptr)
        return;
    LoadScoreFormsIfNeeded();
    build.Content().SetSeries(dataKey,
                              DailyScoreSeries(*form, *pList, GroupFilter(agents),
                                               [&build] { return build.ContinueBuild(); }));
}

void AddGroupTrendTable(CReportBuild& build, const std::vector<std::string>& titles, int section) {
    build.Report().AddComponent(
        section, MakeTrendTable(titles, DateRangeText(build.GetFirstDate(), build.GetLastDate())));
}

void FillGroupTrendTable(CReportBuild& build, const std::vector<std::string>& agents) {
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    RegisterTrendTable(build.Content(), static_cast<int>(forms.size()));
    AddTrendRows(build.Content(), forms, *pList, GroupFilter(agents),
                 [&build] { return build.ContinueBuild(); });
}

void AddGroupMembersTable(CReportBuild& build, int section, int withNotes) {
    // The members take the whole width, or its left part beside the notes.
    const int membersRight = withNotes ? kNotesLeft : kMembersRight;
    auto* pLayout = new CTableLayout;
    pLayout->AddCell(kTableHeader,
                     TextCell("This group report is comprised of the following Agent(s)",
                              CRect(0, kMembersTop, membersRight, kMembersTop + kRowHeight)));
    if (withNotes)
        pLayout->AddCell(kTableHeader,
                         TextCell("Admin Notes", CRect(kNotesLeft, kMembersTop, kMembersRight,
                                                       kMembersTop + kRowHeight)));
    const int valueTop = kMembersTop + kRowHeight;
    pLayout->AddCell(kTableBody,
                     ColumnCell(1032, CRect(0, valueTop, membersRight, valueTop + kRowHeight),
                                kLightValueStyle));
    if (withNotes)
        pLayout->AddCell(
            kTableBody,
            ColumnCell(1010, CRect(kNotesLeft, valueTop, kMembersRight, valueTop + kRowHeight),
                       kLightValueStyle));
    build.Report().AddComponent(section, MakeScoreTable(pLayout, kMembersTableId));
}

void FillGroupMembersTable(CReportBuild& build, const std::string& notes,
                           const std::vector<std::string>& agents) {
    CReportDataStore& store = build.Content();
    store.AddTable(kMembersTableId);
    store.AddColumn(kMembersTableId, 1032);
    if (!notes.empty())
        store.AddColumn(kMembersTableId, 1010);
    std::string members;
    for (const std::string& agent : agents)
        members += agent + "; ";
    store.SetCell(kMembersTableId, 1032, members);
    if (!notes.empty())
        store.SetCell(kMembersTableId, 1010, notes);
    store.AddRow(kMembersTableId);
}

} // namespace

int BuildTeamReport(CReportBuild& build) {
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return 0;
    std::vector<std::string> agents;
    std::set<std::string> seen;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            return 0;
        const CScoredFileListEntry* pEntry = CountedCall(*pList, i);
        if (pEntry != nullptr && seen.insert(pEntry->GetUserId()).second)
            agents.push_back(pEntry->GetUserId());
    }
    std::string notes;
    if (build.Questions().RunGroupReportDialog(agents, notes) != IDOK)
        return 0;

    LoadScoreFormsIfNeeded();
    const int withNotes = notes.empty() ? 0 : 1;
    const std::string dateRange = DateRangeText(build.GetFirstDate(), build.GetLastDate());
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    const int formCount = static_cast<int>(forms.size());
    for (int i = 0; i < formCount; ++i) {
        const std::string title = GroupTitle(agents.size(), forms[i]->GetTitle());
        const int tableId = kFirstAssessmentTable + i;
        AddGroupAssessmentTable(build, title, PlanSection(i + 1), tableId);
        FillGroupAssessmentTable(build, tableId, forms[i], agents);
        const bool beside =
            AssessmentTableEndsAbove(build.Content(), title, dateRange, tableId, kMembersTop);
        AddGroupMembersTable(build, beside ? PlanSection(i + 1) : SectionAfter(i + 1), withNotes);
    }
    std::vector<std::string> titles;
    for (int i = 0; i < formCount; ++i) {
        titles.push_back(forms[i]->GetTitle());
        AddGroupScoreTrendChart(build, GroupTitle(agents.size(), titles.back()) + " Call Score",
                                titles.back() + " Total Call Score Results %", kFirstChartKey + i,
                                PlanSection(formCount + 1 + i));
        FillGroupScoreTrendChart(build, kFirstChartKey + i, agents, forms[i]);
    }
    // The trend table has a row a day of a month: its members table follows it.
    AddGroupTrendTable(build, titles, PlanSection(2 * formCount + 1));
    FillGroupTrendTable(build, agents);
    AddGroupMembersTable(build, SectionAfter(2 * formCount + 1), withNotes);
    FillGroupMembersTable(build, notes, agents);
    return 1;
}
