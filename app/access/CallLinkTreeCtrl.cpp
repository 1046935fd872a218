// CallLinkTreeCtrl.cpp: what the trees of call links share.

#include "CallLinkTreeCtrl.h"

#include "CallListHost.h"
#include "PlayerSession.h"

#include "framework/WinApp.h"

namespace {

const char kNothingToPlay[] = "No files have been selected to play.";

} // namespace

CCallLinkTreeCtrl::CCallLinkTreeCtrl(PFNGETSTORE pfnGetStore, int nGroupImage, int nItemImage,
                                     LPCTSTR lpszTreeName)
    : CStoreTreeCtrl(pfnGetStore, nGroupImage, nItemImage, TRUE), m_lpszTreeName(lpszTreeName) {}

CCallLinkTreeCtrl::~CCallLinkTreeCtrl() = default;

ICallListHost* CCallLinkTreeCtrl::FindHost() {
    return ICallListHost::Get();
}

// Filling a group first lets GetNextTreeItem step into its children, so a walk also reaches groups
// that were never expanded.
HTREEITEM CCallLinkTreeCtrl::GetNextFilledItem(HTREEITEM hItem) {
    if (IsGroupItem(hItem))
        FillChildItems(hItem);
    return GetNextTreeItem(hItem);
}

HTREEITEM CCallLinkTreeCtrl::AddCallLink(HTREEITEM hParent, LPCTSTR lpszTarget, LPCTSTR lpszName) {
    RECORD parent;
    if (lpszTarget == nullptr || lpszTarget[0] == '\0' || !GetItemRecord(hParent, parent))
        return nullptr;
    // Links are collected at every depth below hParent, so a same-target link in a subgroup also
    // blocks the add.
    CKWArray<HOTLISTTREEITEM> calls(0, 10);
    CollectGroupCalls(calls, hParent);
    for (int i = 0; i < calls.GetSize(); ++i) {
        if (calls.GetAt(i).Target.CompareNoCase(lpszTarget) == 0)
            return nullptr;
    }
    RECORD record;
    record.ID = Store().GetNextID();
    record.ParentID = parent.ID;
    record.Name = lpszName;
    record.Target = lpszTarget;
    record.IsGroup = 0;
    HTREEITEM hItem = InsertRecordItem(hParent, record, FALSE);
    if (hItem == nullptr)
        return nullptr;
    // The parent gets its expand button even when it had no items before.
    SetHasChildren(hParent, TRUE);
    SelectItem(hItem);
    // The store entry is added only after the tree item exists, so a failed insert leaves the
    // store unchanged.
    Store().AddEntry(record);
    return hItem;
}

void CCallLinkTreeCtrl::CollectCalls(CKWArray<HOTLISTTREEITEM>& items, HTREEITEM hItem) {
    for (; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
        RECORD record;
        // An item without a record ends the walk of this level and of its later siblings, not just
        // that item.
        if (!GetItemRecord(hItem, record))
            return;
        if (record.IsGroup) {
            // Groups with no records in the store are skipped without filling them.
            if (Store().HasChildren(record.ID)) {
                FillChildItems(hItem);
                CollectCalls(items, GetChildItem(hItem));
            }
            continue;
        }
        HOTLISTTREEITEM item;
        item.hItem = hItem;
        item.Target = record.Target;
        item.Text = GetItemText(hItem);
        item.IsGroup = 0;
        items.Add(item);
    }
}

void CCallLinkTreeCtrl::CollectGroupCalls(CKWArray<HOTLISTTREEITEM>& items, HTREEITEM hGroup) {
    FillChildItems(hGroup);
    CollectCalls(items, GetChildItem(hGroup));
}

void CCallLinkTreeCtrl::PlayItem(HTREEITEM hItem) {
    RECORD record;
    if (!GetItemRecord(hItem, record))
        return;
    if (record.IsGroup) {
        FillChildItems(hItem);
        RECORD first;
        // A group with no child, or whose first child has no record, has nothing to play.
        if (!GetItemRecord(GetChildItem(hItem), first)) {
            AfxMessageBox(kNothingToPlay);
            return;
        }
        record = first;
    }
    if (record.Target.IsEmpty()) {
        AfxMessageBox(kNothingToPlay);
        return;
    }
    // There was a call to play: the user is told why it does not.
    if (!CPlayerSession::GetInstance().PlayFromStart(record.Target))
        CPlayerSession::ReportNotOpened(record.Target);
}

void CCallLinkTreeCtrl::ValidateLinks() {
    int nRemoved = 0;
    HTREEITEM hItem = GetRootItem();
    while (hItem != nullptr) {
        // The next item is taken before any removal, because hItem is gone once it is removed.
        // Taking it here also fills a never-expanded group, so its links get checked.
        HTREEITEM hNext = GetNextFilledItem(hItem);
        RECORD record;
        // Any failure to read the attributes counts as a missing file, not only a path that does
        // not exist.
        if (GetItemRecord(hItem, record) && !record.IsGroup &&
            ::GetFileAttributes(record.Target) == INVALID_FILE_ATTRIBUTES) {
            // A call link has no items below it, so the next item stays.
            if (RemoveItem(hItem))
                ++nRemoved;
        }
        hItem = hNext;
    }
    if (nRemoved == 0) {
        AfxMessageBox("All links to calls are valid.", MB_ICONINFORMATION);
        return;
    }
    CString strMessage;
    strMessage.Format("The %d invalid links to calls were removed from \"%s\".", nRemoved,
                      m_lpszTreeName);
    AfxMessageBox(strMessage, MB_ICONINFORMATION);
}

void CCallLinkTreeCtrl::DeleteSelected() {
    OnDeleteSelected();
}
