// CustomReportDlg.cpp: CCustomReportDlg, construction, the build of its report
// over the active list, and what a build asks the user: the guard's message
// and the team report's group.
#include "CustomReportDlg.h"

#include "GroupReportDlg.h"
#include "MDIFrameWnd.h"
#include "RPTReportWnd.h"
#include "WinApp.h"
#include "ZelDorvaneDoc.h"

CCustomReportDlg::CCustomReportDlg(CWnd* pParent) : CDialog(static_cast<UINT>(0), pParent) {}

CCustomReportDlg::~CCustomReportDlg() = default;

CZelDorvaneDoc* CCustomReportDlg::GetActiveList() const {
    auto* pFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pFrame == nullptr)
        return nullptr;
    CMDIChildWnd* pChild = pFrame->MDIGetActive();
    if (pChild == nullptr)
        return nullptr;
    return dynamic_cast<CZelDorvaneDoc*>(pChild->GetActiveDocument());
}

int CCustomReportDlg::RunReportBuild() {
    CReportBuild build(m_pReportWnd->GetModel(), GetActiveList(), *this);
    build.SetReportKind(m_reportKind);
    build.SetReportParams(m_params);
    build.SetSelectedCall(m_selectedCall);
    const int built = build.Run(GetSafeHwnd() != nullptr ? this : nullptr);
    m_source = build.GetSourceText();
    return built;
}

void CCustomReportDlg::ShowScoreMoreCallsMessage() {
    AfxMessageBox("Please score more calls before running statistics.", MB_OK);
}

INT_PTR CCustomReportDlg::RunGroupReportDialog(std::vector<std::string>& agents,
                                               std::string& notes) {
    CGroupReportDlg dlg(agents, this);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        notes = dlg.GetNotes();
    return nResult;
}
