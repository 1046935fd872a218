// HistoryDlg.cpp: the player's list of played calls.
#include "HistoryDlg.h"

#include "PlayerForm.h"
#include "resource.h"

#include "framework/DataExchange.h"

#include <vector>

namespace {

// "<base name>.zel": the file name without its folder and extension.
CString LineText(const char* path) {
    // Only the last part of the path after the final backslash or slash is kept. The text after
    // its last dot is then cut. For example, "C:\rec\a.b.wav" gives "a.b", shown as "a.b.zel", and
    // a name with no dot is kept whole.
    CString name = path;
    int iSlash = name.ReverseFind('\\');
    int iForward = name.ReverseFind('/');
    // Whichever separator comes later wins, so paths that mix both kinds still lose their whole
    // folder.
    if (iForward > iSlash)
        iSlash = iForward;
    name = name.Mid(iSlash + 1);
    int iDot = name.ReverseFind('.');
    if (iDot >= 0)
        name.Truncate(iDot);
    return name + ".zel";
}

} // namespace

BEGIN_MESSAGE_MAP(CHistoryDlg, CDialog)
ON_LBN_SELCHANGE(IDC_HISTORY_LIST, &CHistoryDlg::OnSelChange)
ON_LBN_DBLCLK(IDC_HISTORY_LIST, &CHistoryDlg::OnDblClk)
ON_BN_CLICKED(IDC_PLAY, &CHistoryDlg::OnPlay)
ON_BN_CLICKED(IDC_REMOVE, &CHistoryDlg::OnRemove)
ON_BN_CLICKED(IDC_HISTORY_CLEAR, &CHistoryDlg::OnClear)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHistoryDlg::CHistoryDlg(CWnd* pParent, CPlayerForm* pPlayer)
    : COXShadowedWnd<CDialog>(IDD_HISTORY), m_paths(0, 10), m_pPlayer(pPlayer) {
    m_pParentWnd = pParent;
}

void CHistoryDlg::SetHistoryList(const CKWArray<CKWString>& paths) {
    m_paths.Copy(paths);
}

void CHistoryDlg::GetHistoryList(CKWArray<CKWString>& paths) const {
    paths.Copy(m_paths);
}

void CHistoryDlg::DoDataExchange(CDataExchange* pDX) {
    COXShadowedWnd<CDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HISTORY_LIST, m_list);
}

BOOL CHistoryDlg::OnInitDialog() {
    COXShadowedWnd<CDialog>::OnInitDialog();
    // The brush is made only when missing, and OnDestroy deletes it, so showing the same object
    // modally again makes it afresh.
    if (m_brushWhite.GetSafeHandle() == nullptr)
        m_brushWhite.CreateSolidBrush(RGB(255, 255, 255));
    // Line i stands for m_paths[i]. OnPlay and OnRemove index m_paths by the list's line numbers.
    for (int i = 0; i < m_paths.GetSize(); ++i)
        m_list.AddString(LineText(m_paths.GetAt(i)));
    // Only Clear is set here. Play and Remove next change through UpdateButtons on the first
    // selection change.
    GetDlgItem(IDC_HISTORY_CLEAR)->EnableWindow(m_paths.GetSize() > 0);
    return TRUE;
}

void CHistoryDlg::UpdateButtons() {
    const int nSelected = m_list.GetSelCount();
    GetDlgItem(IDC_PLAY)->EnableWindow(nSelected == 1);
    GetDlgItem(IDC_REMOVE)->EnableWindow(nSelected >= 1);
    GetDlgItem(IDC_HISTORY_CLEAR)->EnableWindow(m_paths.GetSize() > 0);
}

void CHistoryDlg::OnSelChange() {
    UpdateButtons();
}

void CHistoryDlg::OnDblClk() {
    // A double-click with several lines selected does nothing.
    if (m_list.GetSelCount() == 1)
        OnPlay();
}

void CHistoryDlg::OnPlay() {
    // One line only: with several selected no line is "the" call to play.
    int nLine = -1;
    if (m_list.GetSelCount() != 1 || m_list.GetSelItems(1, &nLine) != 1)
        return;
    // EndDialog only marks the modal loop to end, so m_paths is still read on the next line.
    // Ending with IDOK lets the caller take back any removals made before Play.
    EndDialog(IDOK);
    const CKWString path = m_paths.GetAt(nLine);
    if (m_pPlayer != nullptr && path.GetLength() > 0)
        m_pPlayer->LoadAndShow(path, true);
}

void CHistoryDlg::OnRemove() {
    const int nSelected = m_list.GetSelCount();
    if (nSelected <= 0)
        return;
    std::vector<int> lines(static_cast<size_t>(nSelected));
    // The count got may be fewer than asked. If it is negative, the loop below does not run.
    const int nGot = m_list.GetSelItems(nSelected, lines.data());
    // From the last line up, so that the lines still to go keep their numbers.
    for (int i = nGot - 1; i >= 0; --i) {
        m_list.DeleteString(static_cast<UINT>(lines[static_cast<size_t>(i)]));
        m_paths.RemoveAt(lines[static_cast<size_t>(i)]);
    }
    UpdateButtons();
}

void CHistoryDlg::OnClear() {
    m_list.ResetContent();
    m_paths.RemoveAll();
    // This runs after both are empty, so Clear disables itself.
    UpdateButtons();
}

HBRUSH CHistoryDlg::OnCtlColor(CDC*, CWnd*, UINT) {
    // The dialog and every control paint on the white brush, whatever nCtlColor asks.
    return static_cast<HBRUSH>(m_brushWhite.GetSafeHandle());
}

void CHistoryDlg::OnDestroy() {
    COXShadowedWnd<CDialog>::OnDestroy();
    m_brushWhite.DeleteObject();
}
