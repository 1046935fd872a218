// CustomReportDlg.cpp: CCustomReportDlg, construction, the build of its report
// over its list, what a build asks the user (the guard's message and the team
// report's group).
#include "CustomReportDlg.h"

#include "GroupReportDlg.h"
#include "RPTReportWnd.h"
#include "WinApp.h"

CCustomReportDlg::CCustomReportDlg(const CZelDorvaneDoc& list, CWnd* pParent)
    : CDialog(static_cast<UINT>(0), pParent), m_list(list) {}

CCustomReportDlg::~CCustomReportDlg() = default;

int CCustomReportDlg::RunReportBuild() {
    CReportBuild build(m_pReportWnd->GetModel(), &m_list, *this);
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
