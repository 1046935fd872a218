// ToolTipListCtrl.cpp: the list control with a tooltip text per cell.
#include "ToolTipListCtrl.h"

#include <commctrl.h>

#include <cstdlib>

namespace {

// Long texts wrap at this width rather than running across the screen.
const int kToolTipWidth = 320;

CString KeyText(int nKey) {
    CString strKey;
    strKey.Format("%d", nKey);
    return strKey;
}

} // namespace

// Each class has its own buffers, so the text one class's list handed to its tooltip is not
// overwritten by an answer of the other class.
CString CToolTipListCtrl::s_strNarrowText;
std::vector<WCHAR> CToolTipListCtrl::s_wideText;
CString CCoolToolTipListCtrl::s_strNarrowText;
std::vector<WCHAR> CCoolToolTipListCtrl::s_wideText;

// The handler is reached through a non-virtual entry that calls the virtual
// OnToolTipText, so a derived class's override answers.
BEGIN_MESSAGE_MAP(CToolTipListCtrl, CListCtrl)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CToolTipListCtrl::OnToolTipTextEntry)
ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &CToolTipListCtrl::OnToolTipTextEntry)
END_MESSAGE_MAP()

CToolTipListCtrl::CToolTipListCtrl() : m_mapToolTips(10), m_dwHitMask(LVHT_ONITEMLABEL) {}

CToolTipListCtrl::~CToolTipListCtrl() = default;

void CToolTipListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // Turned on as the window is bound, so that the framework starts calling OnToolHitTest.
    EnableToolTips(TRUE);
}

BOOL CToolTipListCtrl::DeleteAllItems() {
    const BOOL bResult = CListCtrl::DeleteAllItems();
    // The texts stay when the list refused the deletion.
    if (bResult)
        DeleteAllToolTips();
    return bResult;
}

BOOL CToolTipListCtrl::DeleteItem(int nItem) {
    const BOOL bResult = CListCtrl::DeleteItem(nItem);
    if (!bResult)
        return bResult;
    // The rows below move up: their texts are keyed anew, or each would show
    // over its upper neighbour.
    CMapStringToString mapKept(10);
    // The new keys go into a second map because rewriting in place could overwrite a key still to
    // be visited. Example, deleting row 2: key 305 becomes 205, 203 is dropped, 105 stays.
    POSITION pos = m_mapToolTips.GetStartPosition();
    while (pos != nullptr) {
        CString strKey, strText;
        m_mapToolTips.GetNextAssoc(pos, strKey, strText);
        const int nKey = atoi(strKey);
        const int nRow = nKey / 100;
        if (nRow == nItem)
            continue;
        mapKept.SetAt(nRow > nItem ? KeyText(nKey - 100) : strKey, strText);
    }
    m_mapToolTips.RemoveAll();
    pos = mapKept.GetStartPosition();
    while (pos != nullptr) {
        CString strKey, strText;
        mapKept.GetNextAssoc(pos, strKey, strText);
        m_mapToolTips.SetAt(strKey, strText);
    }
    return bResult;
}

void CToolTipListCtrl::DeleteAllToolTips() {
    m_mapToolTips.RemoveAll();
}

BOOL CToolTipListCtrl::SetItemToolTipText(int nItem, int nSubItem, LPCTSTR lpszToolTipText) {
    // A null text is stored as an empty one, which FindToolTipText still reports as found.
    m_mapToolTips.SetAt(KeyText(CellKey(nItem, nSubItem)),
                        lpszToolTipText != nullptr ? lpszToolTipText : "");
    return TRUE;
}

CString CToolTipListCtrl::GetItemToolTipText(int nItem, int nSubItem) {
    CString strText;
    FindToolTipText(nItem, nSubItem, strText);
    return strText;
}

bool CToolTipListCtrl::FindToolTipText(int nItem, int nSubItem, CString& strText) {
    // With a source set, the stored texts are not consulted at all.
    if (m_toolTipSource)
        return m_toolTipSource(nItem, nSubItem, strText);
    return m_mapToolTips.Lookup(KeyText(CellKey(nItem, nSubItem)), strText) != FALSE;
}

INT_PTR CToolTipListCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    LVHITTESTINFO hitInfo = {};
    hitInfo.pt = point;
    // SubItemHitTest is not const, hence the cast.
    const_cast<CToolTipListCtrl*>(this)->SubItemHitTest(&hitInfo);
    if ((hitInfo.flags & m_dwHitMask) == 0 || hitInfo.iItem < 0)
        return -1;
    // The key is the tool id, so moving to another cell makes a new tool and its tip is asked for
    // again.
    const int nTool = CellKey(hitInfo.iItem, hitInfo.iSubItem);
    if (pTI != nullptr) {
        pTI->hwnd = m_hWnd;
        pTI->uId = static_cast<UINT_PTR>(nTool);
        // LPSTR_TEXTCALLBACKA makes the tooltip send TTN_NEEDTEXT for the text when it shows.
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
        // The whole client area: cells are told apart by their id, not by a rectangle.
        GetClientRect(&pTI->rect);
    }
    return nTool;
}

BOOL CToolTipListCtrl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    return AnswerToolTipText(pNMHDR, pResult, s_strNarrowText, s_wideText);
}

BOOL CToolTipListCtrl::AnswerToolTipText(NMHDR* pNMHDR, LRESULT* pResult, CString& strNarrow,
                                         std::vector<WCHAR>& wide) {
    // The narrow and wide records share their header and flags.
    NMTTDISPINFOA* pInfoA = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    NMTTDISPINFOW* pInfoW = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    const UINT uFlags = pNMHDR->code == TTN_NEEDTEXTA ? pInfoA->uFlags : pInfoW->uFlags;
    // The control window itself as a tool is some other tooltip's business.
    if ((uFlags & TTF_IDISHWND) && pNMHDR->idFrom == reinterpret_cast<UINT_PTR>(m_hWnd))
        return FALSE;

    *pResult = 0;
    const DWORD dwPos = ::GetMessagePos();
    // The position of the message being handled, in screen coordinates; the short casts keep
    // coordinates left of or above the primary screen negative.
    CPoint point(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
    ScreenToClient(&point);
    LVHITTESTINFO hitInfo = {};
    hitInfo.pt = point;
    SubItemHitTest(&hitInfo);
    // The notification does not name the cell, so the cell is found again from the mouse position.
    if ((hitInfo.flags & m_dwHitMask) == 0 || hitInfo.iItem < 0)
        return FALSE;
    CString strText;
    if (!FindToolTipText(hitInfo.iItem, hitInfo.iSubItem, strText))
        return FALSE;

    if (pNMHDR->code == TTN_NEEDTEXTA) {
        // Copied into the buffer kept by the class, because the tooltip reads lpszText after this
        // call has returned.
        strNarrow = strText;
        pInfoA->lpszText = const_cast<LPSTR>(strNarrow.GetString());
    } else {
        // With a length of -1 the count includes the terminator; a failed count of 0 still leaves
        // a one-character buffer holding only the terminator, an empty tip.
        const int nChars = ::MultiByteToWideChar(CP_ACP, 0, strText, -1, nullptr, 0);
        wide.assign(static_cast<size_t>(nChars > 0 ? nChars : 1), 0);
        if (nChars > 0)
            ::MultiByteToWideChar(CP_ACP, 0, strText, -1, wide.data(), nChars);
        pInfoW->lpszText = wide.data();
    }
    ::SendMessageA(pNMHDR->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kToolTipWidth);
    return FALSE;
}

BOOL CCoolToolTipListCtrl::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    return AnswerToolTipText(pNMHDR, pResult, s_strNarrowText, s_wideText);
}
