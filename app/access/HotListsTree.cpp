// HotListsTree.cpp: the hot-lists tree's records and items, its walks, its
// context menu and the commands it runs on hot lists and call links.
#include "HotListsTree.h"

#include "CallListHost.h"
#include "HotLists.h"
#include "resource.h"

#include "Common/PlaybackManager.h"
#include "Common/TraceLog.h"

#include "framework/WinApp.h"

#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <vector>

// Builds and edits the hot-lists tree: hot-list groups and call links whose records live in the
// CHotLists store. New items are inserted through InsertRecordItem, and their records go into the
// store at once. The group commands first fill a group's unexpanded children, so that they act on
// every stored record. The context menu table, IsContextCommandEnabled and RunContextCommand share
// the ID_HOTLIST_* IDs, and commands act on the clicked item or on the selection collected from
// the root. Recording lists go to the registered ICallListHost, double clicks play, and creating
// the window opens both drop paths: WM_DROPFILES and the OLE target.
BEGIN_MESSAGE_MAP(CHotListsTree, CStoreTreeCtrl)
ON_WM_CREATE()
ON_WM_DROPFILES()
ON_NOTIFY_REFLECT(NM_DBLCLK, &CHotListsTree::OnDblClick)
ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CHotListsTree::OnBeginDrag)
END_MESSAGE_MAP()

namespace {

CTreeStore* GetHotListsStore() {
    return CHotLists::GetInstance();
}

} // namespace

CHotListsTree::CHotListsTree()
    : CCallLinkTreeCtrl(&GetHotListsStore, IMAGE_GROUP, IMAGE_CALL, "My Calls for Review"),
      m_dragItems(0, 10), m_dwDropFlags(DROP_FILES | DROP_FOLDERS) {}

CHotListsTree::~CHotListsTree() = default;

int CHotListsTree::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CStoreTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Lets WM_DROPFILES reach OnDropFiles; this stays on even when the OLE registration below
    // fails, which is only traced and does not fail creation.
    DragAcceptFiles(TRUE);
    if (!m_dropTarget.Register(this)) {
        KWTRACE(("CHotListsTree::OnCreate: failed to register the control with COleDropTarget\n"));
        KWTRACE(("you've probably forgot to initialize OLE libraries using AfxOleInit function\n"));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Records and items

HTREEITEM CHotListsTree::AddRecordItem(HTREEITEM hParent, const RECORD& record) {
    // The item's children flag comes from the store, so a hot list with stored records can show as
    // expandable before its children are filled; the parent is marked as having children.
    HTREEITEM hItem = InsertRecordItem(hParent, record, Store().HasChildren(record.ID));
    if (hItem != nullptr)
        SetHasChildren(hParent, TRUE);
    return hItem;
}

HTREEITEM CHotListsTree::AddHotList(HTREEITEM hParent, LPCTSTR lpszName, int nID, BOOL bEdit) {
    RECORD parent;
    if (!GetItemRecord(hParent, parent))
        return nullptr;
    // The parent's stored children go in first: its first expansion would
    // otherwise find the new record in the store and show it twice.
    FillChildItems(hParent);
    RECORD record;
    record.ID = nID;
    record.ParentID = parent.ID;
    // A null or empty name becomes "New Hotlist", so the new item never has an empty label.
    record.Name = (lpszName != nullptr && lpszName[0] != '\0') ? lpszName : "New Hotlist";
    record.IsGroup = 1;
    HTREEITEM hItem = InsertRecordItem(hParent, record, FALSE);
    if (hItem == nullptr)
        return nullptr;
    SetHasChildren(hParent, TRUE);
    Store().AddEntry(record);
    if (bEdit)
        EditNewItem(hItem);
    return hItem;
}

// The folder ends at the last backslash or slash, whichever comes later, and only the name is
// searched for the extension point, so a point in a folder name is left alone:
// D:\rec.v2\call.01.wav gives call.01.zel, and notes gives notes.zel.
CString CHotListsTree::MakeLinkName(LPCTSTR lpszPath) {
    CString strPath(lpszPath);
    const int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    CString strName = strPath.Mid(nSlash + 1);
    const int nPoint = strName.ReverseFind('.');
    if (nPoint >= 0)
        strName = strName.Left(nPoint);
    CString strLabel;
    strLabel.Format("%s.zel", static_cast<LPCTSTR>(strName));
    return strLabel;
}

// ---------------------------------------------------------------------------
// Walks

// ---------------------------------------------------------------------------
// Commands

void CHotListsTree::CreateRecordingList() {
    CKWArray<HOTLISTTREEITEM> selected(0, 10);
    CollectSelected(selected, GetRootItem());
    if (selected.GetSize() == 0)
        return;
    CKWArray<CKWString> paths(0, 10);
    for (int i = 0; i < selected.GetSize(); ++i) {
        const HOTLISTTREEITEM& item = selected.GetAt(i);
        CKWArray<HOTLISTTREEITEM> links(0, 10);
        // A selected hot list stands for its call links, found through CollectGroupCalls; anything
        // else stands for itself and adds its Target when it has one. A hot list selected together
        // with one of its links gives that path twice.
        if (item.Target.IsEmpty() && item.IsGroup) {
            CollectGroupCalls(links, item.hItem);
        } else {
            links.Add(item);
        }
        for (int j = 0; j < links.GetSize(); ++j) {
            if (!links.GetAt(j).Target.IsEmpty())
                paths.Add(CKWString(links.GetAt(j).Target));
        }
    }
    // A list without recordings would open an empty window to no purpose.
    ICallListHost* pHost = FindHost();
    if (pHost != nullptr && paths.GetSize() > 0)
        pHost->OpenRecordingList(paths);
}

void CHotListsTree::SelectAllCalls(HTREEITEM hGroup) {
    RECORD group;
    if (!GetItemRecord(hGroup, group) || !Store().HasChildren(group.ID))
        return;
    FillChildItems(hGroup);
    // The group leaves the selection and its direct call links join it; nested hot lists are
    // neither selected nor walked.
    SetItemSelected(hGroup, FALSE);
    for (HTREEITEM hChild = GetChildItem(hGroup); hChild != nullptr;
         hChild = GetNextSiblingItem(hChild)) {
        RECORD record;
        if (GetItemRecord(hChild, record) && !record.IsGroup)
            SetItemSelected(hChild, TRUE);
    }
}

void CHotListsTree::ClearCalls(HTREEITEM hGroup) {
    RECORD group;
    if (!GetItemRecord(hGroup, group) || !Store().HasChildren(group.ID))
        return;
    FillChildItems(hGroup);
    HTREEITEM hChild = GetChildItem(hGroup);
    while (hChild != nullptr) {
        // The next sibling is taken before RemoveItem, since hChild is gone afterwards.
        HTREEITEM hNext = GetNextSiblingItem(hChild);
        RECORD record;
        if (GetItemRecord(hChild, record) && !record.IsGroup)
            RemoveItem(hChild);
        hChild = hNext;
    }
    // With nothing left in the store below it, such as nested hot lists, the group loses its
    // children flag.
    if (!Store().HasChildren(group.ID))
        SetHasChildren(hGroup, FALSE);
}

void CHotListsTree::RemoveDuplicates(HTREEITEM hGroup) {
    if (hGroup == nullptr || !ItemHasChildren(hGroup))
        return;
    FillChildItems(hGroup);
    std::vector<HTREEITEM> children;
    std::vector<RECORD> records;
    for (HTREEITEM hChild = GetChildItem(hGroup); hChild != nullptr;
         hChild = GetNextSiblingItem(hChild)) {
        RECORD record;
        if (GetItemRecord(hChild, record)) {
            children.push_back(hChild);
            records.push_back(record);
        }
    }
    // Fewer than two records leave nothing to compare, and the user is told the same as when no
    // pair matches.
    if (children.size() < 2) {
        AfxMessageBox("No duplicates found.", MB_ICONINFORMATION);
        return;
    }
    auto same = [](const RECORD& a, const RECORD& b) {
        if ((a.IsGroup != 0) != (b.IsGroup != 0))
            return false;
        // Kinds must match. Hot lists match by exact name and call links by Target without regard
        // to case, so C:\Rec\A.wav and c:\rec\a.WAV are one recording.
        return a.IsGroup ? a.Name == b.Name : a.Target.CompareNoCase(b.Target) == 0;
    };
    // Of each set, the first is kept; a group with records below it is kept
    // too, since removing it would take the call links in it along.
    std::vector<bool> removed(children.size(), false);
    int nRemoved = 0;
    // Each record still present is compared with all later ones, so the first of a set survives:
    // links A, a, A lose the second and third, and nRemoved is 2.
    for (size_t i = 0; i < children.size(); ++i) {
        if (removed[i])
            continue;
        for (size_t j = i + 1; j < children.size(); ++j) {
            if (removed[j] || !same(records[i], records[j]))
                continue;
            if (records[j].IsGroup && Store().HasChildren(records[j].ID))
                continue;
            // A removal is counted only when it succeeds, so the message gives what really went.
            if (RemoveItem(children[j])) {
                removed[j] = true;
                ++nRemoved;
            }
        }
    }
    if (nRemoved == 0) {
        AfxMessageBox("No duplicates found.", MB_ICONINFORMATION);
        return;
    }
    CString strMessage;
    strMessage.Format("%d entries removed as duplicates.", nRemoved);
    AfxMessageBox(strMessage, MB_ICONINFORMATION);
}

void CHotListsTree::ExploreItem(HTREEITEM hItem) {
    const CString strTarget = GetItemTarget(hItem);
    // The folder of the Target; with no backslash, the whole Target is handed to ShellExecute,
    // whose default verb opens it.
    const int nSlash = strTarget.ReverseFind('\\');
    const CString strFolder = nSlash >= 0 ? strTarget.Left(nSlash) : strTarget;
    ::ShellExecute(nullptr, nullptr, strFolder, nullptr, nullptr, SW_SHOWNORMAL);
}

// ---------------------------------------------------------------------------
// Context menu

BOOL CHotListsTree::ClipboardHasFiles() {
    // Looks at the clipboard's formats without opening it.
    return ::IsClipboardFormatAvailable(CF_HDROP);
}

BOOL CHotListsTree::IsContextCommandEnabled(UINT nCmd, HTREEITEM hClicked) const {
    RECORD record;
    const BOOL bRecord = GetItemRecord(hClicked, record);
    // A call link is a record with IsGroup 0; bRoot needs a real item, so a click on no item is
    // never the root.
    const BOOL bCallLink = bRecord && !record.IsGroup;
    const BOOL bRoot = hClicked != nullptr && hClicked == GetRootItem();
    const int nSelected = CountSelected();
    const BOOL bOne = nSelected == 1;
    switch (nCmd) {
    case ID_HOTLIST_PLAY:
        return bOne;
    case ID_HOTLIST_SELECT_ALL:
    case ID_HOTLIST_NEW:
    case ID_HOTLIST_CLEAR:
    case ID_HOTLIST_REMOVE_DUPLICATES:
        // Group commands need a single selected item and a click that is not on a call link.
        return bOne && !bCallLink;
    case ID_HOTLIST_RENAME:
        return bOne && !bCallLink && !bRoot;
    case ID_HOTLIST_COPY:
    case ID_HOTLIST_VALIDATE:
        return TRUE;
    case ID_HOTLIST_PASTE: {
        // A clipboard that cannot be looked at is given the benefit of the
        // doubt: the paste itself finds out.
        if (!::OpenClipboard(m_hWnd))
            return TRUE;
        const BOOL bFiles = ::IsClipboardFormatAvailable(CF_HDROP);
        ::CloseClipboard();
        return bFiles;
    }
    case ID_HOTLIST_DELETE:
        // Delete runs on the selection; only a right click on the root disables it.
        return !bRoot;
    case ID_HOTLIST_EXPLORE:
        // Explore needs one selected item and a clicked record with a Target, which ExploreItem
        // cuts to its folder.
        return bOne && bRecord && !record.Target.IsEmpty();
    case ID_HOTLIST_CREATE_LIST:
        return nSelected > 0;
    }
    return FALSE;
}

void CHotListsTree::BuildContextMenu(CMenu& menu, HTREEITEM hClicked) {
    // Each nonzero ID here needs a case in IsContextCommandEnabled and in RunContextCommand;
    // without the first it falls through to FALSE and is reported disabled.
    static const SContextEntry kEntries[] = {
        {ID_HOTLIST_PLAY, "Play"},
        {0, nullptr},
        {ID_HOTLIST_SELECT_ALL, "Select All"},
        {ID_HOTLIST_COPY, "Copy"},
        {ID_HOTLIST_PASTE, "Paste"},
        {ID_HOTLIST_DELETE, "Delete"},
        {0, nullptr},
        {ID_HOTLIST_NEW, "New Calls for Review"},
        {ID_HOTLIST_RENAME, "Rename Calls for Review"},
        {ID_HOTLIST_CLEAR, "Clear Calls for Review"},
        {ID_HOTLIST_REMOVE_DUPLICATES, "Remove Duplicates"},
        {0, nullptr},
        {ID_HOTLIST_EXPLORE, "Explore"},
        {ID_HOTLIST_CREATE_LIST, "Create Recording List..."},
        {ID_HOTLIST_VALIDATE, "Validate Calls for Review"},
    };
    AppendContextEntries(menu, kEntries, std::size(kEntries), hClicked);
}

void CHotListsTree::RunContextCommand(UINT nCmd, HTREEITEM hClicked) {
    switch (nCmd) {
    case ID_HOTLIST_PLAY:
        PlayItem(hClicked);
        break;
    case ID_HOTLIST_SELECT_ALL:
        SelectAllCalls(hClicked);
        break;
    case ID_HOTLIST_COPY:
        CopyToClipboard();
        break;
    case ID_HOTLIST_PASTE:
        PasteFromClipboard(hClicked);
        break;
    case ID_HOTLIST_DELETE:
        OnDeleteSelected();
        break;
    case ID_HOTLIST_NEW:
        // An empty name gives "New Hotlist", and TRUE starts editing its label at once.
        AddHotList(hClicked, "", Store().GetNextID(), TRUE);
        break;
    case ID_HOTLIST_RENAME:
        EditItemLabel(hClicked);
        break;
    case ID_HOTLIST_CLEAR:
        ClearCalls(hClicked);
        break;
    case ID_HOTLIST_REMOVE_DUPLICATES:
        RemoveDuplicates(hClicked);
        break;
    case ID_HOTLIST_EXPLORE:
        ExploreItem(hClicked);
        break;
    case ID_HOTLIST_CREATE_LIST:
        CreateRecordingList();
        break;
    case ID_HOTLIST_VALIDATE:
        ValidateLinks();
        break;
    }
}

HTREEITEM CHotListsTree::GetItemToRename() const {
    HTREEITEM hAnchor = GetAnchorItem();
    // A call link or no anchor gives null, so nothing is renamed.
    return IsGroupItem(hAnchor) ? hAnchor : nullptr;
}

void CHotListsTree::OnDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    // pResult stays 0 whatever was clicked, so groups also expand or collapse as usual.
    HTREEITEM hItem = TakeDoubleClickedItem();
    if (hItem != nullptr)
        PlayItem(hItem);
}
