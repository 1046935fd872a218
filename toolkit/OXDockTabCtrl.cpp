// OXDockTabCtrl.cpp: COXDockTabCtrl.
#include "OXDockTabCtrl.h"

#include "OXCoolToolBar.h"
#include "OXSizeCtrlBar.h"
#include "OXSizeDockBar.h"

#include <cstdlib>

// clang-format off
BEGIN_MESSAGE_MAP(COXDockTabCtrl, COXSkinnedTabCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &COXDockTabCtrl::OnSelChange)
END_MESSAGE_MAP()
// clang-format on

namespace {

// The strip counts as hit from this far above the dock bar's bottom edge.
const int kHitBand = 48;
// A press has to move further than this before a tab is pulled out.
const int kDragThreshold = 3;

void ShowThroughFrame(CControlBar* pBar, BOOL bShow) {
    // Goes through the docking frame with a delayed relayout; a bar without a docking frame is
    // left as it is.
    if (CFrameWnd* pFrame = pBar->GetDockingFrame())
        pFrame->ShowControlBar(pBar, bShow, TRUE);
}

} // namespace

COXDockTabCtrl::COXDockTabCtrl(COXSizeDockBar* pOwnerDockBar)
    : m_pLastHorzBar(nullptr), m_pOwnerDockBar(pOwnerDockBar), m_ptPress(0, 0) {}

COXDockTabCtrl::~COXDockTabCtrl() {
    m_fontTabs.DeleteObject();
}

int COXDockTabCtrl::OnCreate(LPCREATESTRUCT lpcs) {
    if (COXSkinnedTabCtrl::OnCreate(lpcs) == -1)
        return -1;
    m_fontTabs.CreatePointFont(80, "MS Sans Serif");
    SetFont(&m_fontTabs, TRUE);
    // Adds 12 pixels of horizontal and 4 of vertical padding around each tab label.
    SetPadding(CSize(12, 4));
    return 0;
}

CControlBar* COXDockTabCtrl::GetBar(int nIndex) const {
    TCITEM item = {};
    item.mask = TCIF_PARAM;
    // The tab's item data holds the bar pointer. Negative indices, such as -1 from a missed
    // HitTest, or failed lookups give null.
    if (nIndex < 0 || !GetItem(nIndex, &item))
        return nullptr;
    return reinterpret_cast<CControlBar*>(item.lParam);
}

int COXDockTabCtrl::FindBar(CControlBar* pBar) const {
    if (m_hWnd == nullptr)
        return -1;
    // Linear search by pointer; gives -1 before the strip window exists or when the bar has no
    // tab.
    for (int i = 0; i < GetItemCount(); ++i) {
        if (GetBar(i) == pBar)
            return i;
    }
    return -1;
}

int COXDockTabCtrl::HitTestBar(CPoint ptScreen, CControlBar* /*pBar*/) const {
    CRect rectDock;
    m_pOwnerDockBar->GetWindowRect(&rectDock);
    // Keeps only the bottom 48 pixels in screen coordinates; for example, a dock bar spanning y
    // 100..400 accepts y from 352 to 399. Before the strip exists, any point in the band answers
    // 0. The second argument is unused.
    rectDock.top = rectDock.bottom - kHitBand;
    if (!rectDock.PtInRect(ptScreen))
        return -1;
    if (m_hWnd == nullptr)
        return 0;
    TCHITTESTINFO info = {};
    info.pt = ptScreen;
    ScreenToClient(&info.pt);
    const int nTab = HitTest(&info);
    return nTab < 0 ? 0 : nTab;
}

// A tab for pBar at nIndex: its window text and the bar itself.
static void InsertTab(COXDockTabCtrl* pTabs, int nIndex, CControlBar* pBar) {
    char szText[256] = "";
    // Window text longer than 255 characters is truncated.
    pBar->GetWindowText(szText, static_cast<int>(sizeof(szText)));
    TCITEM item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = szText;
    item.lParam = reinterpret_cast<LPARAM>(pBar);
    pTabs->InsertItem(nIndex, &item);
}

void COXDockTabCtrl::InsertBar(CControlBar* pBar, int nIndex, BOOL bActivate) {
    COXSizeDockBar* pDockBar = m_pOwnerDockBar;
    if (pDockBar->CountOtherSizeBars(pBar) == 0)
        return; // a bar alone gets no tab
    if (!pDockBar->CreateTabCtrl())
        return;
    // Visible sizeable neighbours that lack a tab are each inserted at the front, so they end up
    // in reverse array order. pBar then goes in at nIndex and becomes the selection.
    for (int n = 0; n < pDockBar->m_arrBars.GetSize(); ++n) {
        CControlBar* pOther = pDockBar->GetValidBar(n);
        if (pOther != nullptr && pOther != pBar && IsSizeControlBar(pOther) &&
            FindBar(pOther) == -1 && (pOther->GetStyle() & WS_VISIBLE))
            InsertTab(this, 0, pOther);
    }
    InsertTab(this, nIndex, pBar);
    SetCurSel(FindBar(pBar));
    pDockBar->PositionTabCtrl();
    // With bActivate, the selected bar is shown and all others hidden; otherwise only the
    // unselected bars are hidden.
    if (bActivate) {
        ShowCurrentBar();
        return;
    }
    const int nSelected = GetCurSel();
    for (int i = 0; i < GetItemCount(); ++i) {
        if (i != nSelected)
            ShowThroughFrame(GetBar(i), FALSE);
    }
}

void COXDockTabCtrl::RemoveBar(CControlBar* pBar) {
    if (m_hWnd == nullptr || GetItemCount() == 0)
        return;
    // When exactly one other sizeable bar remains, its tab goes as well, and that bar is shown on
    // its own.
    if (m_pOwnerDockBar->CountOtherSizeBars(pBar) == 1) {
        // One bar needs no tabs.
        CControlBar* pOther = m_pOwnerDockBar->FindOtherSizeBar(pBar);
        const int nOther = FindBar(pOther);
        if (nOther != -1)
            DeleteItem(nOther);
        ShowThroughFrame(pOther, TRUE);
    }
    const int nTab = FindBar(pBar);
    // pBar stops being the width source for horizontal switching.
    if (m_pLastHorzBar == pBar)
        m_pLastHorzBar = nullptr;
    if (nTab != -1) {
        DeleteItem(nTab);
        // With two or more tabs left, the tab before the removed one (or the first tab) is
        // selected and shown; for example, removing tab 2 of 4 selects tab 1.
        if (GetItemCount() > 1) {
            SetCurSel(nTab > 0 ? nTab - 1 : 0);
            ShowCurrentBar();
        }
    }
    m_pOwnerDockBar->PositionTabCtrl();
}

void COXDockTabCtrl::MoveTab(int nFrom, int nTo, CPoint ptScreen) {
    CRect rectTo;
    if (!GetItemRect(nTo, &rectTo))
        return;
    CPoint pt = ptScreen;
    ScreenToClient(&pt);
    // The tab changes place only once the cursor is past the target's middle.
    const int nCentre = rectTo.CenterPoint().x;
    // For example, when dragging tab 0 over tab 2 whose centre is at x=150, the move happens only
    // once the cursor reaches x=150 or more.
    if (nFrom >= nTo ? pt.x > nCentre : pt.x < nCentre)
        return;
    char szText[256 + 1] = "";
    TCITEM item = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = szText;
    item.cchTextMax = 256;
    if (!GetItem(nFrom, &item))
        return;
    // The selection follows the moved tab.
    const BOOL bSelected = GetCurSel() == nFrom;
    DeleteItem(nFrom);
    item.pszText = szText;
    InsertItem(nTo, &item);
    if (bSelected)
        SetCurSel(nTo);
}

void COXDockTabCtrl::ShowCurrentBar() {
    if (m_hWnd == nullptr)
        return;
    const int nSelected = GetCurSel();
    for (int i = 0; i < GetItemCount(); ++i) {
        if (CControlBar* pBar = GetBar(i))
            ShowThroughFrame(pBar, i == nSelected);
    }
    CRect rect;
    m_pOwnerDockBar->GetClientRect(&rect);
    CControlBar* pSelected = GetBar(nSelected);
    if (pSelected == nullptr)
        return;
    auto* pSizeBar =
        IsSizeControlBar(pSelected) ? static_cast<COXSizeControlBar*>(pSelected) : nullptr;
    if (m_pOwnerDockBar->IsHorizontal()) {
        // The dock bar's layout places it; it only takes the width the last
        // shown bar had.
        if (pSizeBar != nullptr) {
            if (m_pLastHorzBar != nullptr)
                pSizeBar->m_sizeHorzDock.cx = m_pLastHorzBar->m_sizeHorzDock.cx;
            m_pLastHorzBar = pSizeBar;
        }
        return;
    }
    // Vertical dock bars place the selected bar themselves. Left dock bars lose 3 pixels on the
    // right and right ones 4 on the left, and the tab strip's height is taken off the bottom. The
    // stored vertical size is 5 pixels taller than the placed rectangle.
    const UINT nID = m_pOwnerDockBar->GetDlgCtrlID();
    if (nID == AFX_IDW_DOCKBAR_LEFT)
        rect.right -= 3;
    else if (nID == AFX_IDW_DOCKBAR_RIGHT)
        rect.left += 4;
    rect.bottom -= m_pOwnerDockBar->GetTabStripHeight();
    pSelected->MoveWindow(&rect, TRUE);
    if (pSizeBar != nullptr)
        pSizeBar->m_sizeVertDock = CSize(rect.Width(), rect.Height() + 5);
}

void COXDockTabCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    // The client-coordinate press point is the origin for the drag threshold; Default keeps normal
    // tab selection.
    m_ptPress = point;
    Default();
}

void COXDockTabCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    // A drag needs the left button held and a move of more than 3 pixels on either axis; for
    // example, a press at (10,10) followed by a move to (14,10) starts one, while (13,13) does
    // not.
    if ((nFlags & MK_LBUTTON) &&
        (std::abs(static_cast<int>(point.x - m_ptPress.x)) > kDragThreshold ||
         std::abs(static_cast<int>(point.y - m_ptPress.y)) > kDragThreshold)) {
        TCHITTESTINFO info = {};
        info.pt = point;
        // point is already in client coordinates, as HitTest needs. A miss gives -1, for which
        // GetBar returns null.
        CControlBar* pBar = GetBar(HitTest(&info));
        if (auto* pCoolBar = DYNAMIC_DOWNCAST(COXCoolToolBar, pBar)) {
            pCoolBar->StartBarDrag(CPoint(0, 0)); // its own drag carries it from here
            return;
        }
        if (pBar != nullptr && IsSizeControlBar(pBar)) {
            // The bar's own mouse handling carries the caption drag from here.
            auto* pSizeBar = static_cast<COXSizeControlBar*>(pBar);
            pSizeBar->CalcDragOffset(CPoint(0, 0));
            pSizeBar->SetCapture();
            pSizeBar->m_bCaptionDragging = TRUE;
            ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646))); // IDC_SIZEALL
            return;
        }
    }
    Default();
}

void COXDockTabCtrl::OnSelChange(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
    ShowCurrentBar();
    *pResult = 0;
}
