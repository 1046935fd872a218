// CustomReportDlg.cpp: CCustomReportDlg, construction, the build of its report
// over its list, what a build asks the user (the guard's message and the team
// report's group), and the hold on the main window while the preview runs a
// modal loop of its own.
#include "CustomReportDlg.h"

#include "GroupReportDlg.h"
#include "RPTReportWnd.h"
#include "WinApp.h"

CCustomReportDlg::CCustomReportDlg(const CZelDorvaneDoc& list, CWnd* pParent)
    : CDialog(static_cast<UINT>(0), pParent), m_list(list) {}

CCustomReportDlg::~CCustomReportDlg() = default;

CCustomReportDlg::CMainWindowHold::CMainWindowHold() {
    if (s_holds++ > 0)
        return;
    CWnd* pMain = AfxGetMainWnd();
    const HWND hMain = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    // A main window that a modal loop of its own has disabled stays that
    // loop's to enable again.
    if (hMain != nullptr && ::IsWindowEnabled(hMain)) {
        ::EnableWindow(hMain, FALSE);
        s_disabled = hMain;
    }
}

CCustomReportDlg::CMainWindowHold::~CMainWindowHold() {
    if (--s_holds > 0)
        return;
    if (s_disabled != nullptr && ::IsWindow(s_disabled))
        ::EnableWindow(s_disabled, TRUE);
    s_disabled = nullptr;
}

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
