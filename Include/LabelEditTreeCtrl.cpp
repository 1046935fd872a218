// LabelEditTreeCtrl.cpp: label editing on command, and the tree's keys.
#include "LabelEditTreeCtrl.h"

#include "framework/WinApp.h"

namespace {
// Posted to the tree itself as an edit ends, so that what waited for the end
// runs after the control has taken its edit box down.
const UINT kEditEndedMessage = ::RegisterWindowMessageA("ZelMoxel.LabelEditEnded");
} // namespace

BEGIN_MESSAGE_MAP(CLabelEditTreeCtrl, CTreeCtrl)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, &CLabelEditTreeCtrl::OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, &CLabelEditTreeCtrl::OnEndLabelEdit)
ON_REGISTERED_MESSAGE(kEditEndedMessage, &CLabelEditTreeCtrl::OnEditEnded)
END_MESSAGE_MAP()

int CLabelEditTreeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_hAccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(GetAcceleratorId()));
    return 0;
}

void EditNewItemLabel(CTreeCtrl& tree, HTREEITEM hItem) {
    if (hItem == nullptr)
        return;
    tree.SelectItem(hItem);
    tree.EnsureVisible(hItem);
    tree.EditLabel(hItem);
}

void CLabelEditTreeCtrl::EditItemLabel(HTREEITEM hItem) {
    if (hItem == nullptr || !CanEditLabels())
        return;
    // The control leaves out its caret item's label while it edits one: an
    // edit of another item (renamed from its menu, which leaves the caret
    // where it was) would blank the caret item's label until the edit ends.
    MakeCaretItem(hItem);
    ModifyStyle(0, TVS_EDITLABELS);
    EditLabel(hItem);
}

void CLabelEditTreeCtrl::EditNewItem(HTREEITEM hItem) {
    // The item is the caret item even when its label may not be edited now:
    // the edit is then refused as it begins.
    if (hItem != nullptr && CanEditLabels())
        ModifyStyle(0, TVS_EDITLABELS);
    EditNewItemLabel(*this, hItem);
}

void CLabelEditTreeCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    if (!CanEditLabels()) {
        *pResult = TRUE;
        return;
    }
    m_bEditing = TRUE;
    m_hEditItem = reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item.hItem;
    *pResult = 0;
}

void CLabelEditTreeCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item;
    // The control may report the end of an edit once more while it takes
    // the edit box down (then with the box's text even after a cancel): only
    // the first report counts.
    if (!m_bEditing) {
        *pResult = FALSE;
        return;
    }
    BOOL bAccepted = FALSE;
    if (item.pszText != nullptr && item.pszText[0] != '\0' &&
        StoreItemLabel(item.hItem, item.pszText)) {
        SetItemText(item.hItem, item.pszText);
        bAccepted = TRUE;
    }
    m_bEditing = FALSE;
    m_hEditItem = nullptr;
    ModifyStyle(TVS_EDITLABELS, 0);
    PostMessage(kEditEndedMessage);
    // A refused label keeps the item's old text, as the record keeps its
    // name: the control would otherwise show the empty text.
    *pResult = bAccepted;
}

LRESULT CLabelEditTreeCtrl::OnEditEnded(WPARAM, LPARAM) {
    if (!m_bEditing)
        OnLabelEditEnded();
    return 0;
}

BOOL CLabelEditTreeCtrl::TakesEditedItem(HTREEITEM hItem) const {
    if (hItem == TVI_ROOT || hItem == nullptr)
        return TRUE;
    for (HTREEITEM h = m_hEditItem; h != nullptr; h = GetParentItem(h)) {
        if (h == hItem)
            return TRUE;
    }
    return FALSE;
}

LRESULT CLabelEditTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TVM_DELETEITEM && m_bEditing &&
        TakesEditedItem(reinterpret_cast<HTREEITEM>(lParam)))
        EndEditLabelNow(FALSE);
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

BOOL CLabelEditTreeCtrl::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        return TRUE;
    }
    if (m_hAccel != nullptr && !m_bEditing && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CTreeCtrl::PreTranslateMessage(pMsg);
}
