// CallScoreTree.cpp: the call-score tree: filing scored calls, its walks, its
// context menu and the commands it runs on groups and call links; and the
// window that holds it below its toolbar.
#include "CallScoreTree.h"

#include "CallListHost.h"
#include "CallScore.h"
#include "CallScoreTreeRes.h"
#include "ManageCallScoreForms.h"
#include "ScoredFileListEntry.h"
#include "ScoringRes.h"
#include "ScoreFormManager.h"
#include "resource.h"

#include "Common/PlaybackManager.h"

#include "framework/WinApp.h"

#include <iterator>

// Files scored calls into the call-score tree and runs its commands. AddScoredCall walks an
// entry's scores and, for each form the score form manager still knows, puts a call link below a
// form-title group and a scorer group. FindOrAddGroup finds or makes each group, and AddGroup puts
// every new group into the store as it goes. IsContextCommandEnabled and RunContextCommand switch
// on the IDs of the menu table; Play and double clicks play links, while groups become recording
// lists for the registered ICallListHost. The toolbar window forwards its buttons to the same tree
// methods.
BEGIN_MESSAGE_MAP(CCallScoreTree, CStoreTreeCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, &CCallScoreTree::OnDblClick)
ON_COMMAND(ID_CALLSCORE_PLAY, &CCallScoreTree::OnPlaySelected)
END_MESSAGE_MAP()

namespace {

CTreeStore* GetCallScoreStore() {
    return CCallScore::GetInstance();
}

// Fallback labels for an empty form title or scorer name; RemoveFormGroup maps an empty title the
// same way, so it finds the group AddScoredCall made for it.
const char kUntitledForm[] = "Untitled Form";
const char kUnknownUser[] = "Unknown User";

} // namespace

CCallScoreTree::CCallScoreTree()
    : CCallLinkTreeCtrl(&GetCallScoreStore, IMAGE_FORM, IMAGE_CALL, "My Call Score") {}

CCallScoreTree::~CCallScoreTree() = default;

UINT CCallScoreTree::GetAcceleratorId() const {
    return IDR_CALLSCORE_ACCEL;
}

// Chooses the picture by depth. A group inserted at the top (hParent null or TVI_ROOT) is the
// root, and a group whose parent itself has a parent sits two levels down and is a scorer. Any
// other group is a form: for a scorer group, hParent is its form group, whose parent is the root,
// so it gets IMAGE_SCORER.
int CCallScoreTree::GetRecordImage(HTREEITEM hParent, const RECORD& record) const {
    if (!record.IsGroup)
        return IMAGE_CALL;
    if (hParent == nullptr || hParent == TVI_ROOT)
        return IMAGE_ROOT;
    return GetParentItem(hParent) != nullptr ? IMAGE_SCORER : IMAGE_FORM;
}

CString CCallScoreTree::GetFileName(LPCTSTR lpszPath) {
    const CString strPath(lpszPath);
    return strPath.Mid(strPath.ReverseFind('\\') + 1);
}

// ---------------------------------------------------------------------------
// Filing scored calls

void CCallScoreTree::AddScoredCall(CScoredFileListEntry* pEntry) {
    if (pEntry == nullptr || GetSafeHwnd() == nullptr)
        return;
    const HTREEITEM hRoot = GetRootItem();
    // AddGroup reads the parent's record for the new group's ParentID, so without a root record
    // nothing could be filed.
    if (!HasRecord(hRoot))
        return;
    const CString strPath(pEntry->GetPath());
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    // Each score is filed on its own, so a call scored on two forms or by two users gets a link
    // below each form and scorer pair.
    for (auto* pScore = pEntry->GetFirstScore(); pScore != nullptr;
         pScore = pEntry->GetNextScore()) {
        const CScoreFormEntry* pForm = pForms->FindForm(pScore->FormID);
        // A form deleted since the call was scored has nowhere to go.
        if (pForm == nullptr)
            continue;
        const CString strTitle(pForm->GetTitle());
        const CString strUser(pScore->UserName);
        // Either group is null when its item cannot be inserted; FindOrAddGroup returns null for a
        // null parent, so a failed form group leaves hScorer null too.
        const HTREEITEM hForm =
            FindOrAddGroup(hRoot, strTitle.IsEmpty() ? kUntitledForm : strTitle);
        const HTREEITEM hScorer = FindOrAddGroup(hForm, strUser.IsEmpty() ? kUnknownUser : strUser);
        AddCallLink(hScorer, strPath, GetFileName(strPath));
    }
}

void CCallScoreTree::RemoveFormGroup(LPCTSTR lpszTitle) {
    if (GetSafeHwnd() == nullptr)
        return;
    const CString strTitle(lpszTitle);
    const HTREEITEM hGroup =
        FindChildByName(GetRootItem(), strTitle.IsEmpty() ? kUntitledForm : strTitle);
    if (hGroup != nullptr)
        RemoveItem(hGroup);
}

HTREEITEM CCallScoreTree::FindOrAddGroup(HTREEITEM hParent, LPCTSTR lpszName) {
    if (hParent == nullptr)
        return nullptr;
    // The stored groups become items before the name search, so a group that exists only in the
    // store is found instead of being made again with a new ID.
    FillChildItems(hParent);
    HTREEITEM hGroup = FindChildByName(hParent, lpszName);
    if (hGroup == nullptr)
        hGroup = AddGroup(hParent, lpszName, Store().GetNextID());
    if (hGroup != nullptr) {
        Expand(hParent, TVE_EXPAND);
        Expand(hGroup, TVE_EXPAND);
    }
    return hGroup;
}

HTREEITEM CCallScoreTree::FindChildByName(HTREEITEM hParent, LPCTSTR lpszName) {
    if (hParent == nullptr || !ItemHasChildren(hParent))
        return nullptr;
    FillChildItems(hParent);
    for (HTREEITEM hChild = GetChildItem(hParent); hChild != nullptr;
         hChild = GetNextSiblingItem(hChild)) {
        RECORD record;
        // CString's == compares letter case too, so "Quality" and "quality" are two groups.
        if (GetItemRecord(hChild, record) && record.Name == lpszName)
            return hChild;
    }
    return nullptr;
}

HTREEITEM CCallScoreTree::AddGroup(HTREEITEM hParent, LPCTSTR lpszName, int nID) {
    RECORD parent;
    if (!GetItemRecord(hParent, parent) || Store().Contains(nID))
        return nullptr;
    // The parent's stored children go in first: its first expansion would
    // otherwise find the new record in the store and show it twice.
    FillChildItems(hParent);
    RECORD record;
    record.ID = nID;
    record.ParentID = parent.ID;
    record.Name = lpszName;
    record.IsGroup = GetParentItem(hParent) != nullptr ? 2 : 1;
    HTREEITEM hItem = InsertRecordItem(hParent, record, FALSE);
    if (hItem == nullptr)
        return nullptr;
    SetHasChildren(hParent, TRUE);
    // Its records are all added through the tree: expanding never fills it.
    SetItemState(hItem, TVIS_EXPANDED | TVIS_EXPANDEDONCE, TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    Store().AddEntry(record);
    return hItem;
}

// ---------------------------------------------------------------------------
// Walks

// ---------------------------------------------------------------------------
// Commands

void CCallScoreTree::OnPlaySelected() {
    CKWArray<HOTLISTTREEITEM> selected(0, 10);
    const HTREEITEM hRoot = GetRootItem();
    // The root can be among the selected items; it is no call and is skipped below.
    CollectSelected(selected, hRoot);
    for (int i = 0; i < selected.GetSize(); ++i) {
        if (selected.GetAt(i).hItem != hRoot)
            PlayItem(selected.GetAt(i).hItem);
    }
}

BOOL CCallScoreTree::CreateRecordingList(const CKWArray<HOTLISTTREEITEM>& links) {
    CKWArray<CKWString> paths(0, 10);
    // Only items with a Target become paths, so any group records in the collection add nothing; a
    // group without call links gives no paths and FALSE.
    for (int i = 0; i < links.GetSize(); ++i) {
        if (!links.GetAt(i).Target.IsEmpty())
            paths.Add(CKWString(links.GetAt(i).Target));
    }
    // A list without recordings would open an empty window to no purpose.
    ICallListHost* pHost = FindHost();
    if (pHost == nullptr || paths.GetSize() == 0)
        return FALSE;
    pHost->OpenRecordingList(paths);
    return TRUE;
}

void CCallScoreTree::OnManageCallScoreForms() {
    // The tree shows calls already scored: of what the user changes in the
    // forms, only a deleted form touches them, and the main window passes
    // that on (RemoveFormGroup).
    CManageCallScoreForms dlg(nullptr);
    dlg.DoModal();
}

// ---------------------------------------------------------------------------
// Context menu and double click

BOOL CCallScoreTree::IsContextCommandEnabled(UINT nCmd, HTREEITEM hClicked) const {
    // An empty target marks a group or the root. Play wants a call link and exactly one selected
    // item, Create Recording List wants a group, and Delete anything but the root; an ID not
    // listed here is disabled.
    const CString strTarget = GetItemTarget(hClicked);
    switch (nCmd) {
    case ID_CALLSCORE_PLAY:
        return !strTarget.IsEmpty() && CountSelected() == 1;
    case ID_CALLSCORE_CREATE_LIST:
        return strTarget.IsEmpty();
    case ID_DELETE_SELECTED:
        return hClicked != GetRootItem();
    case ID_CALLSCORE_MANAGE_FORMS:
    case ID_VALIDATE_LINKS:
        return TRUE;
    }
    return FALSE;
}

void CCallScoreTree::BuildContextMenu(CMenu& menu, HTREEITEM hClicked) {
    // Each nonzero ID here needs a case in IsContextCommandEnabled and in RunContextCommand;
    // without the first it falls through to FALSE and is reported disabled.
    static const SContextEntry kEntries[] = {
        {ID_CALLSCORE_PLAY, "Play\tCtrl+P"},
        {ID_CALLSCORE_CREATE_LIST, "Create Recording List..."},
        {0, nullptr},
        {ID_DELETE_SELECTED, "Delete\tDel"},
        {0, nullptr},
        {ID_CALLSCORE_MANAGE_FORMS, "Manage Call Score Forms"},
        {ID_VALIDATE_LINKS, "Validate Links"},
    };
    AppendContextEntries(menu, kEntries, std::size(kEntries), hClicked);
}

void CCallScoreTree::RunContextCommand(UINT nCmd, HTREEITEM hClicked) {
    switch (nCmd) {
    case ID_CALLSCORE_PLAY:
        PlayItem(hClicked);
        break;
    case ID_CALLSCORE_CREATE_LIST: {
        CKWArray<HOTLISTTREEITEM> links(0, 10);
        // The clicked group's calls, not the selection's; with no host or no calls the returned
        // FALSE is dropped and nothing opens.
        CollectGroupCalls(links, hClicked);
        CreateRecordingList(links);
        break;
    }
    case ID_DELETE_SELECTED:
        OnDeleteSelected();
        break;
    case ID_CALLSCORE_MANAGE_FORMS:
        OnManageCallScoreForms();
        break;
    case ID_VALIDATE_LINKS:
        ValidateLinks();
        break;
    }
}

void CCallScoreTree::OnDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    HTREEITEM hItem = TakeDoubleClickedItem();
    if (hItem == nullptr)
        return;
    // A group with no call links, or no host, returns 0 and so expands or collapses like any
    // other.
    if (IsGroupItem(hItem)) {
        CKWArray<HOTLISTTREEITEM> links(0, 10);
        CollectGroupCalls(links, hItem);
        // An opened list keeps the group as it was; otherwise the control
        // expands or collapses it as usual.
        *pResult = CreateRecordingList(links) ? 1 : 0;
        return;
    }
    PlayItem(hItem);
}

// ---------------------------------------------------------------------------
// The window with the toolbar

UINT CCallScoreTreeWithToolbar::GetToolbarId() {
    return IDR_CALLSCORE_TOOLBAR;
}

// FALSE for an ID this window does not handle.
BOOL CCallScoreTreeWithToolbar::OnToolbarCommand(UINT nID) {
    switch (nID) {
    case ID_CALLSCORE_PLAY:
        m_wndTree.OnPlaySelected();
        return TRUE;
    case ID_DELETE_SELECTED:
        m_wndTree.DeleteSelected();
        return TRUE;
    case ID_CALLSCORE_MANAGE_FORMS:
        m_wndTree.OnManageCallScoreForms();
        return TRUE;
    case ID_VALIDATE_LINKS:
        m_wndTree.ValidateLinks();
        return TRUE;
    }
    return FALSE;
}

BOOL CCallScoreTreeWithToolbar::IsToolbarCommandEnabled(UINT nID) {
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return FALSE;
    switch (nID) {
    case ID_CALLSCORE_PLAY:
    case ID_DELETE_SELECTED:
        // GetSelectedItem is the caret item: with the root as caret, both stay disabled even when
        // other items are selected.
        return m_wndTree.CountSelected() > 0 &&
               m_wndTree.GetSelectedItem() != m_wndTree.GetRootItem();
    case ID_CALLSCORE_MANAGE_FORMS:
    case ID_VALIDATE_LINKS:
        return TRUE;
    }
    return FALSE;
}
