// ShortCutTree.cpp: the shortcut tree's records, context menu and commands.
// The drags and moves are in ShortCutTreeDrag.cpp.
#include "ShortCutTree.h"

#include "AppMessages.h"
#include "SelectDirDlg.h"
#include "ShortCuts.h"
#include "resource.h"

#include "KWString.h"
#include "TraceLog.h"

#include "framework/WinApp.h"

#include <iterator>
#include <shellapi.h>

// Double clicks and the start of a control-detected drag come back to the tree as reflected
// notifications. The mouse-move and dropped-files handlers are defined with the drag code.
BEGIN_MESSAGE_MAP(CShortCutTree, CStoreTreeCtrl)
ON_WM_CREATE()
ON_WM_MOUSEMOVE()
ON_WM_DROPFILES()
ON_NOTIFY_REFLECT(NM_DBLCLK, &CShortCutTree::OnDblClick)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CShortCutTree::OnBeginDrag)
END_MESSAGE_MAP()

namespace {

// Passed to the base class as a function pointer; each call returns the CShortCuts instance.
CTreeStore* ShortCutsStore() {
    return CShortCuts::GetInstance();
}

// Forward over the multibyte text, so that a trail byte equal to a backslash
// is never taken for one.
void FindLastSeparatorAndPoint(LPCTSTR lpszText, LPCTSTR& pSeparator, LPCTSTR& pPoint) {
    // Either pointer stays null when its character never occurs. Otherwise each keeps the last
    // occurrence, e.g. "D:\a.b\c" leaves the separator before "c" and the point before "b".
    pSeparator = pPoint = nullptr;
    // CharNextA steps over a whole double-byte character, so only lead positions are compared.
    for (LPCTSTR p = lpszText; *p != '\0'; p = ::CharNextA(p)) {
        if (*p == '\\' || *p == '/')
            pSeparator = p;
        else if (*p == '.')
            pPoint = p;
    }
}

} // namespace

// Groups are drawn with image 0 and shortcuts with image 2; the drag array grows ten entries at a
// time.
CShortCutTree::CShortCutTree()
    : CStoreTreeCtrl(&ShortCutsStore, IMAGE_GROUP, IMAGE_SHORTCUT, FALSE), m_dragItems(0, 10) {}

CShortCutTree::~CShortCutTree() = default;

int CShortCutTree::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStoreTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A failed registration leaves the tree without its OLE target, but creation still succeeds;
    // the failure is only traced.
    if (!m_dropTarget.Register(this)) {
        KWTRACE_ERROR(("CShortCutTree::OnCreate: failed to register the control with "
                       "COleDropTarget\n"));
        KWTRACE_ERROR(("you've probably forgot to initialize OLE libraries using AfxOleInit "
                       "function\n"));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Paths

BOOL CShortCutTree::IsFolderPath(LPCTSTR lpszPath) {
    if (lpszPath == nullptr)
        return FALSE;
    LPCTSTR pSeparator = nullptr;
    LPCTSTR pPoint = nullptr;
    FindLastSeparatorAndPoint(lpszPath, pSeparator, pPoint);
    // "D:\Calls" and "D:\a.b\c" are folders. "D:\Calls\2009.Q1" is not, since its point follows
    // the last separator, and neither is "name.ext", which has no separator.
    return pSeparator != nullptr && (pPoint == nullptr || pSeparator > pPoint);
}

CString CShortCutTree::MakeShortcutName(LPCTSTR lpszPath) {
    CString strPath(lpszPath != nullptr ? lpszPath : "");
    // A folder given with its closing separator is named by its last component.
    while (strPath.GetLength() > 1 &&
           (strPath[strPath.GetLength() - 1] == '\\' || strPath[strPath.GetLength() - 1] == '/'))
        strPath = strPath.Left(strPath.GetLength() - 1);
    // A trailing separator has already been stripped, so "D:\Calls\" names "Calls". A lone "\" is
    // kept by the length check.
    LPCTSTR pSeparator = nullptr;
    LPCTSTR pPoint = nullptr;
    FindLastSeparatorAndPoint(strPath, pSeparator, pPoint);
    LPCTSTR pName = pSeparator != nullptr ? pSeparator + 1 : static_cast<LPCTSTR>(strPath);
    // Text without a separator starts at its first character; a drive prefix such as "D:" is
    // skipped there.
    if (pName == static_cast<LPCTSTR>(strPath) && strPath.GetLength() >= 2 && strPath[1] == ':')
        pName += 2; // "D:name"
    CString strName(pName);
    // A point in an earlier component lies before pName and is ignored, so "D:\a.b\c" gives "c".
    if (pPoint != nullptr && pPoint >= pName)
        strName = strName.Left(static_cast<int>(pPoint - pName));
    return strName;
}

// ---------------------------------------------------------------------------
// Records and items

HTREEITEM CShortCutTree::AddShortcut(HTREEITEM hGroup, int nID, LPCTSTR lpszName,
                                     LPCTSTR lpszTarget) {
    // A shortcut must have a target; a null or empty one adds nothing and returns null.
    if (lpszTarget == nullptr || lpszTarget[0] == '\0')
        return nullptr;
    RECORD record{};
    record.ID = nID;
    record.Name = lpszName;
    record.Target = lpszTarget;
    record.IsGroup = 0;
    return AddRecordItem(hGroup, record);
}

HTREEITEM CShortCutTree::AddGroup(HTREEITEM hGroup, int nID, LPCTSTR lpszName) {
    RECORD record{};
    record.ID = nID;
    record.Name = lpszName;
    record.IsGroup = 1;
    return AddRecordItem(hGroup, record);
}

HTREEITEM CShortCutTree::AddRecordItem(HTREEITEM hGroup, RECORD record) {
    if (!HasRecord(hGroup))
        return nullptr;
    // The parent ID is taken from hGroup's item data, so the caller's record only needs ID, name,
    // target and kind.
    record.ParentID = static_cast<int>(GetItemData(hGroup));
    // A group never expanded has its stored children still to come: filled
    // after the new item, they would be inserted with it and hide nothing,
    // but marking the group expanded-once without them would hide them.
    FillChildItems(hGroup);
    // The store entry is written before the tree item. If the item cannot be inserted, the entry
    // is removed again so store and tree stay in step.
    if (!Store().AddEntry(record))
        return nullptr;
    HTREEITEM hItem = InsertRecordItem(hGroup, record, FALSE);
    if (hItem == nullptr) {
        Store().RemoveEntry(record.ID);
        return nullptr;
    }
    // Set explicitly so a group that was empty before shows its expand button.
    SetHasChildren(hGroup, TRUE);
    Expand(hGroup, TVE_EXPAND);
    return hItem;
}

void CShortCutTree::CollectShortcuts(CKWArray<SHORTCUTTREEITEM>& items, HTREEITEM hItem,
                                     BOOL bSiblings) const {
    // With bSiblings FALSE, only hItem itself is visited. The recursion passes TRUE so that every
    // child of a group is walked. Only items already in the tree are seen, so callers fill the
    // subtree first.
    for (; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
        RECORD record{};
        // An item without a record ends the walk, skipping its remaining siblings too.
        if (!GetItemRecord(hItem, record))
            return;
        if (!record.IsGroup) {
            SHORTCUTTREEITEM item;
            item.hItem = hItem;
            item.Target = record.Target;
            item.Text = GetItemText(hItem);
            item.IsGroup = 0;
            items.Add(item);
        } else if (GetChildItem(hItem) != nullptr) {
            CollectShortcuts(items, GetChildItem(hItem), TRUE);
        }
        if (!bSiblings)
            return;
    }
}

// ---------------------------------------------------------------------------
// Context menu

BOOL CShortCutTree::IsContextCommandEnabled(UINT nCmd, HTREEITEM hClicked) const {
    RECORD record{};
    const BOOL bHasRecord = GetItemRecord(hClicked, record);
    // A folder is a record whose non-empty target passes IsFolderPath. A group, with no target,
    // never counts.
    const BOOL bFolder = bHasRecord && !record.Target.IsEmpty() && IsFolderPath(record.Target);
    const BOOL bOneSelected = CountSelected() == 1;
    const BOOL bShortcut = bHasRecord && !record.IsGroup;
    const BOOL bRoot = hClicked != nullptr && hClicked == GetRootItem();
    switch (nCmd) {
    case ID_SHORTCUT_CREATE_LIST: {
        // Enabled for a folder shortcut, or for any item with at least one shortcut at or below
        // it. BuildContextMenu has filled the subtree before this is asked.
        if (bFolder)
            return TRUE;
        CKWArray<SHORTCUTTREEITEM> shortcuts(0, 10);
        CollectShortcuts(shortcuts, hClicked, FALSE);
        return shortcuts.GetSize() > 0;
    }
    case ID_SHORTCUT_EXPLORE:
        return bFolder && bOneSelected;
    case ID_SHORTCUT_SELECT_ALL:
    case ID_SHORTCUT_NEW_GROUP:
    case ID_SHORTCUT_NEW_SHORTCUT:
    case ID_SHORTCUT_CLEAR:
        // These group commands need the clicked item not to be a shortcut, and exactly one item
        // selected.
        return !bShortcut && bOneSelected;
    case ID_SHORTCUT_RENAME:
        return !bRoot && bOneSelected;
    case ID_SHORTCUT_REMOVE:
        return !bRoot;
    default:
        return FALSE;
    }
}

void CShortCutTree::BuildContextMenu(CMenu& menu, HTREEITEM hClicked) {
    // The menu's answers depend on the shortcuts below the clicked group:
    // one never expanded has them filled first.
    FillSubtree(hClicked);
    static const SContextEntry kItems[] = {
        {ID_SHORTCUT_CREATE_LIST, "Create Recording List..."},
        {ID_SHORTCUT_EXPLORE, "Explore"},
        {0, nullptr},
        {ID_SHORTCUT_SELECT_ALL, "Select All"},
        {ID_SHORTCUT_NEW_GROUP, "New Group"},
        {ID_SHORTCUT_NEW_SHORTCUT, "New Shortcut"},
        {ID_SHORTCUT_RENAME, "Rename\tF2,Ins"},
        {ID_SHORTCUT_CLEAR, "Clear Shortcuts"},
        {0, nullptr},
        {ID_SHORTCUT_REMOVE, "Remove\tDel"},
    };
    AppendContextEntries(menu, kItems, std::size(kItems), hClicked);
}

void CShortCutTree::RunContextCommand(UINT nCmd, HTREEITEM hClicked) {
    switch (nCmd) {
    case ID_SHORTCUT_CREATE_LIST:
        CreateRecordingList();
        break;
    case ID_SHORTCUT_EXPLORE:
        ::ShellExecuteA(nullptr, nullptr, GetItemTarget(hClicked), nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case ID_SHORTCUT_SELECT_ALL:
        SelectAllShortcuts(hClicked);
        break;
    case ID_SHORTCUT_NEW_GROUP:
        NewGroup(hClicked);
        break;
    case ID_SHORTCUT_NEW_SHORTCUT:
        NewShortcut(hClicked);
        break;
    case ID_SHORTCUT_RENAME:
        EditItemLabel(hClicked);
        break;
    case ID_SHORTCUT_CLEAR:
        ClearShortcuts(hClicked);
        break;
    case ID_SHORTCUT_REMOVE:
        OnDeleteSelected();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Commands

void CShortCutTree::CreateRecordingList() {
    CKWArray<SHORTCUTTREEITEM> selected(0, 10);
    CollectSelected(selected, GetRootItem());
    if (selected.GetSize() == 0)
        return;
    // Owned by the main window once posted.
    CKWArray<CKWString>* pFolders = new CKWArray<CKWString>(0, 10);
    for (int i = 0; i < selected.GetSize(); ++i) {
        const SHORTCUTTREEITEM& item = selected.GetAt(i);
        // A selected shortcut contributes its own target. A selected group is filled and
        // contributes the non-empty targets of every shortcut below it.
        if (!item.Target.IsEmpty()) {
            pFolders->Add(CKWString(item.Target));
            continue;
        }
        FillSubtree(item.hItem);
        CKWArray<SHORTCUTTREEITEM> shortcuts(0, 10);
        CollectShortcuts(shortcuts, item.hItem, FALSE);
        for (int j = 0; j < shortcuts.GetSize(); ++j) {
            if (!shortcuts.GetAt(j).Target.IsEmpty())
                pFolders->Add(CKWString(shortcuts.GetAt(j).Target));
        }
    }
    CWnd* pMainWnd = AfxGetMainWnd();
    // The list is deleted here when it is empty, when there is no main window, or when posting
    // fails; otherwise the receiver of the message owns it.
    if (pFolders->GetSize() == 0 || pMainWnd == nullptr ||
        !pMainWnd->PostMessage(WM_CREATE_RECORDING_LIST, reinterpret_cast<WPARAM>(pFolders), 0))
        delete pFolders;
}

void CShortCutTree::SelectAllShortcuts(HTREEITEM hGroup) {
    RECORD group{};
    // A group with no stored children has nothing to select.
    if (!GetItemRecord(hGroup, group) || !Store().HasChildren(group.ID))
        return;
    FillChildItems(hGroup);
    // The group itself is deselected, so only its direct shortcut children end up selected; nested
    // groups and their contents are left alone.
    SetItemSelected(hGroup, FALSE);
    for (HTREEITEM hChild = GetChildItem(hGroup); hChild != nullptr;
         hChild = GetNextSiblingItem(hChild)) {
        RECORD child{};
        if (GetItemRecord(hChild, child) && !child.IsGroup)
            SetItemSelected(hChild, TRUE);
    }
}

void CShortCutTree::NewGroup(HTREEITEM hGroup) {
    // The new group gets the store's next ID and opens straight into label editing.
    HTREEITEM hItem = AddGroup(hGroup, Store().GetNextID(), "New Group");
    EditNewItem(hItem);
}

void CShortCutTree::NewShortcut(HTREEITEM hGroup) {
    CSelectDirDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPath();
    if (strPath.IsEmpty())
        return;
    // The name comes from the folder's last component, e.g. "D:\Calls\2009.Q1" becomes "2009".
    HTREEITEM hItem = AddShortcut(hGroup, Store().GetNextID(), MakeShortcutName(strPath), strPath);
    if (hItem != nullptr)
        SelectItem(hItem);
}

void CShortCutTree::ClearShortcuts(HTREEITEM hGroup) {
    RECORD group{};
    if (!GetItemRecord(hGroup, group) || !Store().HasChildren(group.ID))
        return;
    FillChildItems(hGroup);
    HTREEITEM hChild = GetChildItem(hGroup);
    while (hChild != nullptr) {
        // The next sibling is read before RemoveItem deletes hChild, so the walk can go on after a
        // removal.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        RECORD child{};
        if (GetItemRecord(hChild, child) && !child.IsGroup)
            RemoveItem(hChild);
        hChild = hNext;
    }
    // Child groups are kept, so the expand button is cleared only when the store holds no children
    // at all.
    if (!Store().HasChildren(group.ID))
        SetHasChildren(hGroup, FALSE);
}

void CShortCutTree::OnDblClick(NMHDR*, LRESULT* pResult) {
    SetFocus();
    // The folders of the current selection are posted, as for the menu command.
    CreateRecordingList();
    // Handled: the double click neither expands nor collapses.
    *pResult = 1;
}
