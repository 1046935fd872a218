// AssessmentReport.cpp: kReportAssessmentsByUser and
// kReportAssessmentsByCaller, the assessment of the person of the selected
// call, by user ID or by Caller ID: a question-by-question table a score form
// and, by user ID, a line chart of the daily average total score a form and a
// trend table.
#include "CustomReportDlg.h"

#include "Histogram.h"
#include "RPTReportWnd.h"
#include "ScoreFormEntry.h"
#include "ScoreReportData.h"
#include "ScoreReportParts.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

namespace {

const int kFirstAssessmentTable = 20000;
const int kFirstChartKey = 2011;

// The calls of one user ID or Caller ID, compared exactly.
FScoreCallFilter PersonFilter(const CScoredFileListEntry& selected, bool byUser) {
    const std::string key = byUser ? selected.GetUserId() : selected.GetCallerId();
    return [key, byUser](const CScoredFileListEntry& entry) {
        return key == (byUser ? entry.GetUserId() : entry.GetCallerId());
    };
}

} // namespace

void CCustomReportDlg::BuildAssessmentsByUserReport() {
    if (!m_pReportWnd)
        return;
    m_pReportWnd->SetLandscape(0);
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    const int formCount = static_cast<int>(forms.size());
    for (int i = 0; i < formCount; ++i) {
        AddAssessmentTable(1, forms[i]->GetTitle(), i + 1, kFirstAssessmentTable + i);
        FillAssessmentTable(kFirstAssessmentTable + i, forms[i], 1);
    }
    std::vector<std::string> titles;
    for (int i = 0; i < formCount; ++i) {
        titles.push_back(forms[i]->GetTitle());
        AddScoreTrendChart(titles.back() + " Call Score",
                           titles.back() + " Calls Total Call Score Results %", kFirstChartKey + i,
                           formCount + 1 + i);
        FillScoreTrendChart(kFirstChartKey + i, forms[i]);
    }
    AddTrendTable(titles, 2 * formCount + 1);
    FillTrendTable();
}

void CCustomReportDlg::BuildAssessmentsByCallerReport() {
    if (!m_pReportWnd)
        return;
    m_pReportWnd->SetLandscape(0);
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
        AddAssessmentTable(0, forms[i]->GetTitle(), i + 1, kFirstAssessmentTable + i);
        FillAssessmentTable(kFirstAssessmentTable + i, forms[i], 0);
    }
}

void CCustomReportDlg::AddAssessmentTable(int byUser, const std::string& formTitle, int section,
                                          int tableId) {
    const CScoredFileListEntry* pSelected = GetSelectedEntry();
    if (!m_pReportWnd || pSelected == nullptr)
        return;
    const std::string person = byUser ? pSelected->GetUserId() : pSelected->GetCallerId();
    m_pReportWnd->AddComponent(section, MakeAssessmentTable(person + " - " + formTitle,
                                                            DateRangeText(m_firstDate, m_lastDate),
                                                            tableId));
}

void CCustomReportDlg::FillAssessmentTable(int tableId, const CScoreFormEntry* form, int byUser) {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
        return;
    RegisterAssessmentTable(ReportContent(), tableId);
    const CScoredFileListEntry* pSelected = GetSelectedEntry();
    if (pSelected == nullptr || form == nullptr)
        return;
    AddAssessmentRows(
        ReportContent(), tableId, *form, *pList, PersonFilter(*pSelected, byUser != 0),
        [this] { return ContinueBuild(); }, *m_storedScores);
}

void CCustomReportDlg::AddScoreTrendChart(const std::string& titlePart, const std::string& yTitle,
                                          int dataKey, int section) {
    const CScoredFileListEntry* pSelected = GetSelectedEntry();
    if (!m_pReportWnd || pSelected == nullptr)
        return;
    m_pReportWnd->AddComponent(
        section,
        MakeTrendChart(std::string(pSelected->GetUserId()) + " - " + titlePart, yTitle, dataKey));
}

void CCustomReportDlg::FillScoreTrendChart(int dataKey, const CScoreFormEntry* form) {
    CZelDorvaneDoc* pList = GetActiveList();
    const CScoredFileListEntry* pSelected = GetSelectedEntry();
    if (form == nullptr || pList == nullptr || pSelected == nullptr)
        return;
    LoadScoreFormsIfNeeded();
    ReportContent().SetSeries(dataKey,
                              DailyScoreSeries(*form, *pList, PersonFilter(*pSelected, true),
                                               [this] { return ContinueBuild(); }));
}

void CCustomReportDlg::AddTrendTable(const std::vector<std::string>& titles, int section) {
    if (!m_pReportWnd || GetSelectedEntry() == nullptr)
        return;
    m_pReportWnd->AddComponent(section,
                               MakeTrendTable(titles, DateRangeText(m_firstDate, m_lastDate)));
}

void CCustomReportDlg::FillTrendTable() {
    CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
        return;
    // The forms are read before their columns are registered: a store read
    // only now would otherwise fill columns the table does not have.
    LoadScoreFormsIfNeeded();
    const std::vector<const CScoreFormEntry*> forms = ScoreReportForms();
    RegisterTrendTable(ReportContent(), static_cast<int>(forms.size()));
    const CScoredFileListEntry* pSelected = GetSelectedEntry();
    if (pSelected == nullptr)
        return;
    AddTrendRows(ReportContent(), forms, *pList, PersonFilter(*pSelected, true),
                 [this] { return ContinueBuild(); });
}
