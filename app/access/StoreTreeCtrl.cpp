// StoreTreeCtrl.cpp: the tree control over a tree store: filling, walking,
// selection, renaming and removal.
#include "StoreTreeCtrl.h"

#include "NoRedraw.h"
#include "SlicedImageList.h"
#include "resource.h"

#include <set>
#include <unordered_map>

BEGIN_MESSAGE_MAP(CStoreTreeCtrl, CRecordTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_EDIT_NAME, &CStoreTreeCtrl::OnEditName)
ON_COMMAND(ID_DELETE_SELECTED, &CStoreTreeCtrl::OnDeleteSelected)
END_MESSAGE_MAP()

namespace {
const int kTreeImageWidth = 16;
const int kTreeImageHeight = 17;
const int kTreeImageCount = 4;

// Messages that leave the items and their states as they are: painting, the
// mouse's hit tests, and the questions the tree's users ask.
bool LeavesItemsAlone(UINT message) {
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_GETDLGCODE:
    case WM_GETFONT:
    case TVM_GETNEXTITEM:
    case TVM_GETITEMA:
    case TVM_GETITEMW:
    case TVM_GETITEMSTATE:
    case TVM_GETCOUNT:
    case TVM_GETITEMRECT:
    case TVM_HITTEST:
        return true;
    default:
        return false;
    }
}
} // namespace

CStoreTreeCtrl::CStoreTreeCtrl(PFNGETSTORE pfnGetStore, int nGroupImage, int nItemImage,
                               BOOL bShiftRanges)
    : m_pfnGetStore(pfnGetStore), m_nGroupImage(nGroupImage), m_nItemImage(nItemImage),
      m_bShiftRanges(bShiftRanges) {}

CStoreTreeCtrl::~CStoreTreeCtrl() = default;

LRESULT CStoreTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (LeavesItemsAlone(message))
        return CRecordTreeCtrl::WindowProc(message, wParam, lParam);
    // Before and after: a handler may count before the control's own
    // processing changes the states.
    m_nCountedSelected = -1;
    const LRESULT lResult = CRecordTreeCtrl::WindowProc(message, wParam, lParam);
    m_nCountedSelected = -1;
    return lResult;
}

// ---------------------------------------------------------------------------
// Filling

BOOL CStoreTreeCtrl::InitTree() {
    if (GetSafeHwnd() == nullptr)
        return FALSE;
    CreateSlicedImageList(m_images, IDB_TREE_IMAGES, kTreeImageWidth, kTreeImageHeight,
                          kTreeImageCount);
    SetImageList(&m_images, TVSIL_NORMAL);
    CNoRedraw noRedraw(*this);
    RefillTopLevel();
    return TRUE;
}

// The control keeps its edit box over the edited item: deleting the item
// under it would end the edit before the user has typed the label.
void CStoreTreeCtrl::ReloadTree() {
    if (IsEditing()) {
        FollowMovedRecords();
        m_bReloadWaits = TRUE;
        return;
    }
    CNoRedraw noRedraw(*this);
    if (RefillTopLevel() != nullptr)
        Expand(GetRootItem(), TVE_EXPAND);
}

HTREEITEM CStoreTreeCtrl::RefillTopLevel() {
    SelectItem(nullptr);
    DeleteAllItems();
    // The items now carry the IDs the records have.
    Store().TakeMoves();
    m_bReloadWaits = FALSE;
    return InsertChildItems(TVI_ROOT, -1);
}

void CStoreTreeCtrl::OnLabelEditEnded() {
    if (m_bReloadWaits)
        ReloadTree();
}

void CStoreTreeCtrl::FollowMovedRecords() {
    const std::unordered_map<int, int> moves = Store().TakeMoves();
    if (moves.empty())
        return;
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextTreeItem(h)) {
        const auto move = moves.find(static_cast<int>(GetItemData(h)));
        if (move != moves.end())
            SetItemData(h, static_cast<DWORD_PTR>(move->second));
    }
}

std::vector<CStoreTreeCtrl::RECORD> CStoreTreeCtrl::GetChildRecords(int nParentID) const {
    std::vector<RECORD> children;
    for (RECORD* p = Store().FindFirst(nParentID, CTreeStore::FIND_BY_PARENT); p != nullptr;
         p = Store().FindNext(nParentID, CTreeStore::FIND_BY_PARENT))
        children.push_back(*p);
    return children;
}

HTREEITEM CStoreTreeCtrl::InsertChildItems(HTREEITEM hParent, int nParentID) {
    HTREEITEM hLast = nullptr;
    for (const RECORD& record : GetChildRecords(nParentID)) {
        // A record that names itself as its parent (a hand-edited file) would
        // be its own child at every expansion, without end.
        if (record.ID == nParentID)
            continue;
        HTREEITEM hItem = InsertRecordItem(hParent, record, Store().HasChildren(record.ID));
        if (hItem != nullptr)
            hLast = hItem;
    }
    return hLast;
}

HTREEITEM CStoreTreeCtrl::InsertRecordItem(HTREEITEM hParent, const RECORD& record,
                                           BOOL bHasChildren) {
    TVINSERTSTRUCT insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(record.Name));
    insert.item.iImage = insert.item.iSelectedImage = GetRecordImage(hParent, record);
    insert.item.lParam = record.ID;
    insert.item.cChildren = bHasChildren ? 1 : 0;
    return InsertItem(&insert);
}

void CStoreTreeCtrl::InsertStoredChildren(HTREEITEM hItem) {
    InsertChildItems(hItem, static_cast<int>(GetItemData(hItem)));
}

void CStoreTreeCtrl::FillSubtree(HTREEITEM hItem) {
    FillChildItems(hItem);
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr;
         hChild = GetNextSiblingItem(hChild)) {
        if (IsGroupItem(hChild))
            FillSubtree(hChild);
    }
}

int CStoreTreeCtrl::GetRecordImage(HTREEITEM, const RECORD& record) const {
    return record.IsGroup ? m_nGroupImage : m_nItemImage;
}

// ---------------------------------------------------------------------------
// Items and their records

BOOL CStoreTreeCtrl::GetItemRecord(HTREEITEM hItem, RECORD& record) const {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return FALSE;
    return Store().GetEntryCopy(static_cast<int>(GetItemData(hItem)), record);
}

BOOL CStoreTreeCtrl::HasRecord(HTREEITEM hItem) const {
    RECORD record{};
    return GetItemRecord(hItem, record);
}

BOOL CStoreTreeCtrl::IsGroupItem(HTREEITEM hItem) const {
    RECORD record{};
    return GetItemRecord(hItem, record) && record.IsGroup != 0;
}

CString CStoreTreeCtrl::GetItemTarget(HTREEITEM hItem) const {
    RECORD record{};
    return GetItemRecord(hItem, record) ? record.Target : CString();
}

BOOL CStoreTreeCtrl::IsAncestorOf(HTREEITEM hAncestor, HTREEITEM hItem) const {
    if (hAncestor == nullptr || hItem == nullptr)
        return FALSE;
    for (HTREEITEM h = GetParentItem(hItem); h != nullptr; h = GetParentItem(h)) {
        if (h == hAncestor)
            return TRUE;
    }
    return FALSE;
}

BOOL CStoreTreeCtrl::RemoveItem(HTREEITEM hItem) {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return FALSE;
    const int nID = static_cast<int>(GetItemData(hItem));
    if (!Store().RemoveEntry(nID))
        return FALSE;
    // The tree shows nothing below a removed group again, so records left
    // there would be kept and saved for ever without a way to reach them.
    RemoveRecordsBelow(nID);
    HTREEITEM hParent = GetParentItem(hItem);
    DeleteItem(hItem);
    if (hParent != nullptr && !Store().HasChildren(static_cast<int>(GetItemData(hParent))))
        SetHasChildren(hParent, FALSE);
    return TRUE;
}

void CStoreTreeCtrl::RemoveRecordsBelow(int nID) {
    // A hand-edited file may hold a cycle of parents; each ID is visited once.
    std::set<int> visited = {nID};
    std::vector<int> pending = {nID};
    while (!pending.empty()) {
        const int nParentID = pending.back();
        pending.pop_back();
        for (const RECORD& child : GetChildRecords(nParentID)) {
            if (!visited.insert(child.ID).second)
                continue;
            Store().RemoveEntry(child.ID);
            pending.push_back(child.ID);
        }
    }
}

void CStoreTreeCtrl::OnDeleteSelected() {
    CKWArray<STORETREEITEM> items(0, 10);
    CollectSelected(items, GetRootItem());
    const HTREEITEM hRoot = GetRootItem();
    // Backwards in tree order: the items below a group go before the group,
    // so no item's turn comes after it went with its group's subtree.
    for (int i = items.GetSize() - 1; i >= 0; --i) {
        const HTREEITEM hItem = items.GetAt(i).hItem;
        if (hItem != hRoot)
            RemoveItem(hItem);
    }
}

// ---------------------------------------------------------------------------
// The selection

int CStoreTreeCtrl::CountSelected() const {
    if (m_nCountedSelected >= 0)
        return m_nCountedSelected;
    int nCount = 0;
    for (HTREEITEM h = GetRootItem(); h != nullptr; h = GetNextTreeItem(h)) {
        if (IsItemSelected(h))
            ++nCount;
    }
    m_nCountedSelected = nCount;
    return nCount;
}

void CStoreTreeCtrl::CollectSelected(CKWArray<STORETREEITEM>& items, HTREEITEM hStart) const {
    for (HTREEITEM hItem = hStart; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
        RECORD record{};
        if (!GetItemRecord(hItem, record))
            return;
        if (IsItemSelected(hItem)) {
            STORETREEITEM item;
            item.hItem = hItem;
            item.Target = record.Target;
            item.Text = GetItemText(hItem);
            item.IsGroup = record.IsGroup ? 1 : 0;
            items.Add(item);
        }
        if (record.IsGroup && Store().HasChildren(record.ID))
            CollectSelected(items, GetChildItem(hItem));
    }
}

// ---------------------------------------------------------------------------
// Mouse

void CStoreTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    SetFocus();
    if (IsEditing())
        return;
    HTREEITEM hItem = HitTest(point);
    if (m_bShiftRanges && (nFlags & MK_SHIFT) && GetAnchorItem() != nullptr && hItem != nullptr) {
        SelectRangeFromAnchor(hItem);
        return;
    }
    SetAnchorItem(hItem);
    if (nFlags & MK_CONTROL) {
        // Adds to the selection without moving the caret.
        SetItemSelected(hItem, TRUE);
        return;
    }
    DeselectAll();
    SetItemSelected(hItem, TRUE);
    // The control moves the caret, runs the expand buttons and detects drags.
    Default();
}

void CStoreTreeCtrl::OnRButtonDown(UINT, CPoint point) {
    HTREEITEM hItem = HitTest(point);
    SetFocus();
    if (hItem != nullptr) {
        if (!IsItemSelected(hItem))
            DeselectAll();
        SetItemSelected(hItem, TRUE);
    } else {
        DeselectAll();
    }
    SetAnchorItem(hItem);
    // The control's own right-click loop does not run: the button's release
    // comes here and opens the menu.
    SetCapture();
}

// ---------------------------------------------------------------------------
// Renaming and the context menu

UINT CStoreTreeCtrl::GetAcceleratorId() const {
    return IDR_TREE_ACCEL;
}

HTREEITEM CStoreTreeCtrl::GetItemToRename() const {
    HTREEITEM hCaret = GetSelectedItem();
    return HasRecord(hCaret) ? hCaret : nullptr;
}

void CStoreTreeCtrl::OnEditName() {
    EditItemLabel(GetItemToRename());
}

BOOL CStoreTreeCtrl::StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) {
    RECORD* pRecord = Store().GetEntry(static_cast<int>(GetItemData(hItem)));
    if (pRecord == nullptr)
        return FALSE;
    pRecord->Name = lpszText;
    return TRUE;
}

void CStoreTreeCtrl::AppendContextEntries(CMenu& menu, const SContextEntry* pEntries, size_t nCount,
                                          HTREEITEM hClicked) const {
    for (size_t i = 0; i < nCount; ++i) {
        const SContextEntry& entry = pEntries[i];
        if (entry.nCmd == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING | (IsContextCommandEnabled(entry.nCmd, hClicked) ? MF_ENABLED
                                                                                       : MF_GRAYED),
                            entry.nCmd, entry.pszText);
    }
}
