// AssessmentReport.cpp: kReportAssessmentsByUser and
// kReportAssessmentsByCaller, the assessment of the person of the selected
// call, by user ID or by Caller ID: a question-by-question table a score form
// and, by user ID, a line chart of the daily average total score a form and a
// trend table.
#include "ReportBuilders.h"

#include "Histogram.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportModel.h"
#include "ScoreFormEntry.h"
#include "ScoreReportData.h"
#include "ScoreReportParts.h"
#include "ScoredFileListEntry.h"

namespace {

// Table IDs count up from 20000 and chart keys from 2011, one of each per score form.
const int kFirstAssessmentTable = 20000;
const int kFirstChartKey = 2011;

// The calls of one user ID or Caller ID, compared exactly.
FScoreCallFilter PersonFilter(const CScoredFileListEntry& selected, bool byUser) {
    // The key is copied into the filter by value, so the filter keeps working after the selected
    // entry is gone.
    const std::string key = byUser ? selected.GetUserId() : selected.GetCallerId();
    return [key, byUser](const CScoredFileListEntry& entry) {
        return key == (byUser ? entry.GetUserId() : entry.GetCallerId());
    };
}

// A nonzero byUser puts the user ID in the title; zero puts the Caller ID there.
void AddAssessmentTable(CReportBuild& build, int byUser, const std::string& formTitle, int section,
                        int tableId) {
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    const std::string person = byUser ? pSelected->GetUserId() : pSelected->GetCallerId();
    build.Report().AddComponent(
        section,
        MakeAssessmentTable(person + " - " + formTitle,
                            DateRangeText(build.GetFirstDate(), build.GetLastDate()), tableId));
}

void FillAssessmentTable(CReportBuild& build, int tableId, const CScoreFormEntry* form,
                         int byUser) {
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;
    // The table is registered whenever there is a list, even when no rows follow because no call
    // is selected or no form was given.
    RegisterAssessmentTable(build.Content(), tableId);
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr || form == nullptr)
        return;
    AddAssessmentRows(
        build.Content(), tableId, *form, *pList, PersonFilter(*pSelected, byUser != 0),
        [&build] { return build.ContinueBuild(); }, build.StoredScores());
}

void AddScoreTrendChart(CReportBuild& build, const std::string& titlePart,
                        const std::string& yTitle, int dataKey, int section) {
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    build.Report().AddComponent(
        section,
        MakeTrendChart(std::string(pSelected->GetUserId()) + " - " + titlePart, yTitle, dataKey));
}

void FillScoreTrendChart(CReportBuild& build, int dataKey, const CScoreFormEntry* form) {
    const CReportCalls* pList = build.GetCalls();
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (form == nullptr || pList == nullptr || pSelected == nullptr)
        return;
    LoadScoreFormsIfNeeded();
    // The filter always goes by user ID here: trend charts exist only in the by-user report.
    build.Content().SetSeries(dataKey,
                              DailyScoreSeries(*form, *pList, PersonFilter(*pSelected, true),
                                               [&build] { return build.ContinueBuild(); }));
}

void AddTrendTable(CReportBuild& build, const std::vector<std::string>& titles, int section) {
    if (build.GetSelectedEntry() == nullptr)
        return;
    build.Report().AddComponent(
        section, MakeTrendTable(titles, DateRangeText(build.GetFirstDate(), build.GetLastDate())));
}

void FillTrendTable(CReportBuild& build) {
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;
    // The forms are read before their columns are registered: a store read
    // only now would otherwise fill columns the table does not have.
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    RegisterTrendTable(build.Content(), static_cast<int>(forms.size()));
    const CScoredFileListEntry* pSelected = build.GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    AddTrendRows(build.Content(), forms, *pList, PersonFilter(*pSelected, true),
                 [&build] { return build.ContinueBuild(); });
}

} // namespace

// The sections run in order: with 3 forms, the tables take sections 1 to 3, the trend charts 4 to
// 6, and the trend table 7.
int BuildAssessmentsByUserReport(CReportBuild& build) {
    build.Report().SetLandscape(0);
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    const int formCount = static_cast<int>(forms.size());
    for (int i = 0; i < formCount; ++i) {
        // The same ID, kFirstAssessmentTable + i, pairs each added table with its fill.
        AddAssessmentTable(build, 1, forms[i]->GetTitle(), i + 1, kFirstAssessmentTable + i);
        FillAssessmentTable(build, kFirstAssessmentTable + i, forms[i], 1);
    }
    std::vector<std::string> titles;
    for (int i = 0; i < formCount; ++i) {
        titles.push_back(forms[i]->GetTitle());
        AddScoreTrendChart(build, titles.back() + " Call Score",
                           titles.back() + " Calls Total Call Score Results %", kFirstChartKey + i,
                           formCount + 1 + i);
        // Each chart is filled right after it is added, under the chart key it was given.
        FillScoreTrendChart(build, kFirstChartKey + i, forms[i]);
    }
    AddTrendTable(build, titles, 2 * formCount + 1);
    FillTrendTable(build);
    return 1;
}

// The by-caller report has only the question tables, in sections 1 to n, with no trend charts and
// no trend table.
int BuildAssessmentsByCallerReport(CReportBuild& build) {
    build.Report().SetLandscape(0);
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
        AddAssessmentTable(build, 0, forms[i]->GetTitle(), i + 1, kFirstAssessmentTable + i);
        FillAssessmentTable(build, kFirstAssessmentTable + i, forms[i], 0);
    }
    return 1;
}
