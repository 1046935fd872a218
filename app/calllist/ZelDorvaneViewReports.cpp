// ZelDorvaneViewReports.cpp: the reports over the list. The view keeps one
// preview for its whole life and opens every report of the list in it; the
// preview itself lies with the reports, above the call list, and is made by
// the factory the program registers (ReportPreviewHost.h).
#include "ZelDorvaneView.h"

#include "ZelDorvaneDoc.h"
#include "resource.h"

#include "framework/CmdUI.h"

namespace {

// The report kinds of the menu commands; the custom report has a command of
// its own.
struct SReportCommand {
    UINT command;
    EReportKind kind;
};
const SReportCommand kReportCommands[] = {
    {ID_REPORT_STATISTICS, kReportStatistics},
    {ID_REPORT_CHARTS, kReportCharts},
    {ID_REPORT_SCORES_USER, kReportScoresByUser},
    {ID_REPORT_SCORES_CALLER, kReportScoresByCaller},
    {ID_REPORT_AGENT_SUMMARY, kReportAgentSummary},
    {ID_REPORT_ASSESS_USER, kReportAssessmentsByUser},
    {ID_REPORT_ASSESS_CALLER, kReportAssessmentsByCaller},
    {ID_REPORT_TEAM_ASSESS_USER, kReportTeam},
};

} // namespace

void CZelDorvaneView::OpenReport(EReportKind kind) {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetRecordingCount() == 0)
        return;
    if (!m_reportPreview)
        m_reportPreview = IReportPreview::Make(this);
    if (!m_reportPreview)
        return;
    m_reportPreview->Open(kind, GetFirstSelected());
}

void CZelDorvaneView::CloseReport() {
    if (m_reportPreview)
        m_reportPreview->Close();
}

void CZelDorvaneView::OnCustomReport() {
    OpenReport(kReportCustom);
}

BOOL CZelDorvaneView::OnReportCommand(UINT nID) {
    for (const SReportCommand& report : kReportCommands) {
        if (report.command == nID) {
            OpenReport(report.kind);
            return TRUE;
        }
    }
    return FALSE;
}

void CZelDorvaneView::OnUpdateReports(CCmdUI* pCmdUI) {
    CZelDorvaneDoc* pDoc = GetDocument();
    pCmdUI->Enable(IReportPreview::HasFactory() && pDoc != nullptr &&
                   pDoc->GetRecordingCount() > 0);
}
