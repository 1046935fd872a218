// ZelDorvaneViewReports.cpp: the reports over the list. The view keeps one
// preview for its whole life and opens every report of the list in it; the
// preview itself lies with the reports, above the call list, and is made by
// the factory the program registers (ReportPreviewHost.h). The view knows no
// kind but the custom report of its reports button: the kinds' menu commands
// are what the program registers.
#include "ZelDorvaneView.h"

#include "ZelDorvaneDoc.h"

#include "framework/CmdUI.h"

void CZelDorvaneView::OpenReport(EReportKind kind) {
    CZelDorvaneDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetRecordingCount() == 0)
        return;
    if (!m_reportPreview)
        m_reportPreview = IReportPreview::Make(this, *pDoc);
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

BOOL CZelDorvaneView::OnCmdMsg(UINT nID, int nCode, void* pExtra,
                               AFX_CMDHANDLERINFO* pHandlerInfo) {
    EReportKind kind = kReportCustom;
    const bool command = nCode == CN_COMMAND;
    const bool update = nCode == static_cast<int>(CN_UPDATE_COMMAND_UI);
    if ((!command && !update) || !IReportPreview::FindKindOfCommand(nID, kind))
        return CFormView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (pHandlerInfo != nullptr) {
        // Asked who handles the command, not to run it.
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = nullptr;
    } else if (update) {
        OnUpdateReports(static_cast<CCmdUI*>(pExtra));
    } else {
        OpenReport(kind);
    }
    return TRUE;
}

void CZelDorvaneView::OnUpdateReports(CCmdUI* pCmdUI) {
    CZelDorvaneDoc* pDoc = GetDocument();
    pCmdUI->Enable(IReportPreview::HasFactory() && pDoc != nullptr &&
                   pDoc->GetRecordingCount() > 0);
}
