// ZelDorvaneViewReports.cpp: the reports over the list. The view keeps one
// preview for its whole life and opens every report of the list in it; the
// preview itself lies with the reports, above the call list, and is made by
// the factory the program registers (ReportPreviewHost.h).
#include "ZelDorvaneView.h"

#include "ZelDorvaneDoc.h"
#include "resource.h"

#include "framework/CmdUI.h"

namespace {

// The report kinds of the menu commands; the custom report (kind 0) has a
// command of its own.
struct SReportCommand {
    UINT command;
    int kind;
};
const SReportCommand kReportCommands[] = {
    {ID_REPORT_STATISTICS, 1},    {ID_REPORT_CHARTS, 2},           {ID_REPORT_SCORES_USER, 3},
    {ID_REPORT_SCORES_CALLER, 4}, {ID_REPORT_AGENT_SUMMARY, 5},    {ID_REPORT_ASSESS_USER, 6},
    {ID_REPORT_ASSESS_CALLER, 7}, {ID_REPORT_TEAM_ASSESS_USER, 8},
};

} // namespace

void CZelDorvaneView::OpenReport(int kind) {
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
    OpenReport(0);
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
