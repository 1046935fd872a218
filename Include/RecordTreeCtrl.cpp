// RecordTreeCtrl.cpp: filling on expansion, the tree-order walk, the marks,
// the anchor and the right-button menu of a tree of records.
#include "RecordTreeCtrl.h"

#include "NoRedraw.h"

#include "Common/TraceLog.h"

// GetNextTreeItem is called only after Expand has run, so the children an expansion has just
// inserted are the next items visited, and then their own children in turn.
BEGIN_MESSAGE_MAP(CRecordTreeCtrl, CLabelEditTreeCtrl)
ON_WM_RBUTTONUP()
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &CRecordTreeCtrl::OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_DELETEITEM, &CRecordTreeCtrl::OnDeleteItem)
END_MESSAGE_MAP()

void CRecordTreeCtrl::ExpandAll() {
    CNoRedraw noRedraw(*this);
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextTreeItem(hItem)) {
        if (ItemHasChildren(hItem))
            Expand(hItem, TVE_EXPAND);
    }
}

HTREEITEM CRecordTreeCtrl::GetNextTreeItem(HTREEITEM hItem) const {
    if (hItem == nullptr)
        return nullptr;
    // Example, for A with children B and C, then D: from A the child B; from B no child, so its
    // sibling C; from C no sibling, so A's sibling D; from D null.
    HTREEITEM hChild = GetChildItem(hItem);
    if (hChild != nullptr)
        return hChild;
    // The climb starts at hItem itself, so its own next sibling is tried before any ancestor's.
    for (; hItem != nullptr; hItem = GetParentItem(hItem)) {
        HTREEITEM hNext = GetNextSiblingItem(hItem);
        if (hNext != nullptr)
            return hNext;
    }
    return nullptr;
}

void CRecordTreeCtrl::FillChildItems(HTREEITEM hItem) {
    // TVI_ROOT is no real item, and an item marked expanded-once has its children already.
    if (hItem == nullptr || hItem == TVI_ROOT || IsExpandedOnce(hItem))
        return;
    // An item that has child items was filled already, whatever its mark says.
    if (GetChildItem(hItem) == nullptr)
        InsertStoredChildren(hItem);
    // Marked even when children were present already, so later calls and expansions return at
    // once.
    SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
}

BOOL CRecordTreeCtrl::IsExpandedOnce(HTREEITEM hItem) const {
    return (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) != 0;
}

void CRecordTreeCtrl::SetHasChildren(HTREEITEM hItem, BOOL bHasChildren) {
    TVITEM item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    item.cChildren = bHasChildren ? 1 : 0;
    SetItem(&item);
}

BOOL CRecordTreeCtrl::ItemExists(HTREEITEM hItem) const {
    if (hItem == nullptr)
        return FALSE;
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextTreeItem(h)) {
        if (h == hItem)
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// The marks

BOOL CRecordTreeCtrl::IsItemSelected(HTREEITEM hItem) const {
    return hItem != nullptr && (GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

void CRecordTreeCtrl::SetItemSelected(HTREEITEM hItem, BOOL bSelected) {
    if (hItem != nullptr)
        SetItemState(hItem, bSelected ? TVIS_SELECTED : 0, TVIS_SELECTED | TVIS_DROPHILITED);
}

void CRecordTreeCtrl::MakeCaretItem(HTREEITEM hItem) {
    // The control moves its selected state with the caret, from the item it
    // leaves to the one it takes.
    const HTREEITEM hCaret = GetSelectedItem();
    // Both marks are read before SelectItem moves the selected state and written back after it;
    // hCaret may be null, which SetItemSelected skips.
    const BOOL bCaretMarked = IsItemSelected(hCaret);
    const BOOL bItemMarked = IsItemSelected(hItem);
    SelectItem(hItem);
    SetItemSelected(hCaret, bCaretMarked);
    SetItemSelected(hItem, bItemMarked);
}

void CRecordTreeCtrl::DeselectAll() {
    // Every item, whatever its record: a mark left on an item whose record
    // is gone could never be cleared.
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextTreeItem(h))
        SetItemSelected(h, FALSE);
}

HTREEITEM CRecordTreeCtrl::FindFirstOf(HTREEITEM hFirst, HTREEITEM hSecond) const {
    if (hFirst == nullptr || hSecond == nullptr)
        return nullptr;
    // Whichever handle the walk meets first is the answer; when neither is in the tree the result
    // is null.
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextTreeItem(h)) {
        if (h == hFirst || h == hSecond)
            return h;
    }
    return nullptr;
}

void CRecordTreeCtrl::SelectRange(HTREEITEM hFrom, HTREEITEM hTo) {
    if (hTo == nullptr)
        return;
    // A null hFrom marks nothing; when hTo is never met, marking runs on to the end of the tree or
    // to the first item without a record.
    for (HTREEITEM h = hFrom; h != nullptr && HasRecord(h); h = GetNextTreeItem(h)) {
        SetItemSelected(h, TRUE);
        if (h == hTo)
            break;
    }
}

void CRecordTreeCtrl::SelectRangeFromAnchor(HTREEITEM hItem) {
    // Example: anchor fifth in tree order, hItem second: FindFirstOf gives hItem, so items two to
    // five are marked. With no anchor FindFirstOf gives null, nothing is marked and only the
    // anchor moves.
    HTREEITEM hFrom = FindFirstOf(m_hAnchor, hItem);
    SelectRange(hFrom, hFrom == hItem ? m_hAnchor : hItem);
    m_hAnchor = hItem;
}

// ---------------------------------------------------------------------------
// Mouse and notifications

HTREEITEM CRecordTreeCtrl::TakeDoubleClickedItem() {
    SetFocus();
    CPoint point;
    if (!::GetCursorPos(&point)) {
        KWTRACE_ERROR(("GetCursorPos failed (%u)", static_cast<unsigned>(::GetLastError())));
        return nullptr;
    }
    ScreenToClient(&point);
    HTREEITEM hItem = HitTest(point);
    // The capture is released only when an item is under the cursor.
    if (hItem != nullptr && GetCapture() == this)
        ReleaseCapture();
    return hItem;
}

void CRecordTreeCtrl::OnRButtonUp(UINT, CPoint point) {
    HTREEITEM hClicked = HitTest(point);
    // No menu while a label is being edited, or when the derived tree declines.
    if (hClicked != nullptr && OffersContextMenu() && !IsEditing()) {
        CMenu menu;
        if (menu.CreatePopupMenu()) {
            BuildContextMenu(menu, hClicked);
            CPoint ptScreen = point;
            ClientToScreen(&ptScreen);
            // TPM_RETURNCMD makes the call return the chosen command instead of sending
            // WM_COMMAND; it returns 0 when the menu is dismissed.
            const UINT nCmd = static_cast<UINT>(
                menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, this));
            // Released before the command runs: a command may open a dialog.
            if (GetCapture() == this)
                ReleaseCapture();
            if (nCmd != 0)
                RunContextCommand(nCmd, hClicked);
            menu.DestroyMenu();
        }
    }
    // Also reached when no item was hit or no menu was made, so this handler never leaves the
    // capture with the tree.
    if (GetCapture() == this)
        ReleaseCapture();
}

void CRecordTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    // Sent for collapsing too; FillChildItems returns at once for an item that was filled already.
    FillChildItems(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
    *pResult = 0;
}

void CRecordTreeCtrl::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    // Forgetting the anchor keeps SelectRangeFromAnchor from ranging from a handle whose item is
    // gone.
    if (reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemOld.hItem == m_hAnchor)
        m_hAnchor = nullptr;
    *pResult = 0;
}
