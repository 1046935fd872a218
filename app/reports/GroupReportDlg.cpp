// GroupReportDlg.cpp: "Group Report".
#include "GroupReportDlg.h"

#include "GroupReportNotes.h"
#include "ReportDialogsRes.h"

#include "framework/DataExchange.h"
#include "framework/Dc.h"

// clang-format off
BEGIN_MESSAGE_MAP(CGroupReportDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_GROUP_AGENTS, &CGroupReportDlg::OnAgentSelChange)
    // A box ticked with the space bar changes no selection: the list tells of
    // the tick itself.
    ON_CONTROL(CLBN_CHKCHANGE, IDC_GROUP_AGENTS, &CGroupReportDlg::OnAgentSelChange)
    ON_BN_CLICKED(IDC_GROUP_SELECT_ALL, &CGroupReportDlg::OnSelectAll)
    ON_BN_CLICKED(IDC_GROUP_DESELECT_ALL, &CGroupReportDlg::OnDeselectAll)
    ON_BN_CLICKED(IDC_GROUP_ADD_NOTES, &CGroupReportDlg::OnAddNotes)
    ON_BN_CLICKED(IDOK, &CGroupReportDlg::OnRun)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

CGroupReportDlg::CGroupReportDlg(std::vector<std::string>& agents, CWnd* pParent)
    : CDialog(IDD_GROUP_REPORT, pParent), m_pAgents(&agents) {}

CGroupReportDlg::~CGroupReportDlg() = default;

void CGroupReportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Binds m_checkList to the dialog's check list control; the base OnInitDialog runs this
    // exchange, so the list is usable only after that call.
    DDX_Control(pDX, IDC_GROUP_AGENTS, m_checkList);
}

BOOL CGroupReportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Frees any brush left from an earlier DoModal on this object, so that creating the new one
    // does not fall on a handle still attached.
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(RGB(255, 255, 255));
    for (const std::string& agent : *m_pAgents)
        m_checkList.AddString(agent.c_str());
    // Right after filling, no box is checked, so Run starts disabled; the same rule is applied
    // again on every tick.
    GetDlgItem(IDOK)->EnableWindow(HasCheckedAgent());
    UpdateStatus();
    return TRUE;
}

int CGroupReportDlg::CheckedCount() const {
    int nChecked = 0;
    // Counts by walking every item, so each change costs one pass over the list.
    for (int i = 0, nCount = m_checkList.GetCount(); i < nCount; ++i)
        if (m_checkList.GetCheck(i) == BST_CHECKED)
            ++nChecked;
    return nChecked;
}

bool CGroupReportDlg::HasCheckedAgent() const {
    return CheckedCount() > 0;
}

void CGroupReportDlg::UpdateStatus() {
    CString strStatus;
    // With 5 agents of which 2 are checked, the line reads "Agents: 5 | Selected: 2".
    strStatus.Format("Agents: %d | Selected: %d", m_checkList.GetCount(), CheckedCount());
    SetDlgItemText(IDC_GROUP_COUNT, strStatus);
}

void CGroupReportDlg::CheckAll(int nCheck) {
    for (int i = 0, nCount = m_checkList.GetCount(); i < nCount; ++i)
        m_checkList.SetCheck(i, nCheck);
}

void CGroupReportDlg::OnAgentSelChange() {
    GetDlgItem(IDOK)->EnableWindow(HasCheckedAgent());
    UpdateStatus();
}

void CGroupReportDlg::OnSelectAll() {
    CheckAll(BST_CHECKED);
    // Enabled without counting, so Run becomes available even when the list has no agents.
    GetDlgItem(IDOK)->EnableWindow(TRUE);
    UpdateStatus();
}

void CGroupReportDlg::OnDeselectAll() {
    CheckAll(BST_UNCHECKED);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    UpdateStatus();
}

void CGroupReportDlg::OnAddNotes() {
    CGroupReportNotes notes(this);
    // Only Cancel keeps the earlier notes; an OK with an empty edit replaces them with an empty
    // text.
    if (notes.DoModal() != IDCANCEL)
        m_notes = notes.GetText();
}

void CGroupReportDlg::OnRun() {
    // The caller's list is emptied first and refilled from the checked items in the control's
    // order; Cancel never reaches here and leaves it as it was.
    m_pAgents->clear();
    for (int i = 0, nCount = m_checkList.GetCount(); i < nCount; ++i) {
        if (m_checkList.GetCheck(i) != BST_CHECKED)
            continue;
        CString strAgent;
        m_checkList.GetText(i, strAgent);
        // Built from pointer and length, so the string holds exactly the item's text as the
        // control returns it.
        m_pAgents->emplace_back(strAgent.GetString(), strAgent.GetLength());
    }
    CDialog::OnOK();
}

BOOL CGroupReportDlg::OnEraseBkgnd(CDC* pDC) {
    CRect rcClient;
    GetClientRect(&rcClient);
    ::FillRect(pDC->GetSafeHdc(), &rcClient, static_cast<HBRUSH>(m_brush.GetSafeHandle()));
    // Returning TRUE tells the system that the background is already painted white.
    return TRUE;
}

HBRUSH CGroupReportDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    // Every control gets the same white brush whatever its kind; text colours are left as they
    // are.
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}
