// QuestionsTree.cpp: the question repository's tree: filling, marks, the
// context menu, adding, editing, renaming, removing, export and import; and
// the tree's window with a toolbar.
#include "QuestionsTree.h"

#include "AppPaths.h"
#include "QuestionEditDlg.h"
#include "QuestionsRes.h"
#include "ScoringRes.h"
#include "SlicedImageList.h"
#include "resource.h"

#include "Common/SaveFolders.h"

#include "framework/CommonDialogs.h"
#include "framework/WinApp.h"

BEGIN_MESSAGE_MAP(CQuestionsTree, CRecordTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CQuestionsTree::OnDblClick)
ON_COMMAND(ID_EDIT_NAME, &CQuestionsTree::OnEditName)
ON_COMMAND(ID_DELETE_SELECTED, &CQuestionsTree::OnDeleteSelected)
END_MESSAGE_MAP()

namespace {
const int kImageWidth = 16;
const int kImageHeight = 18;
const int kImageCount = 3;
const char kExportFileName[] = "CallScorePredefinedQuestions.xml";
const char kExportFilter[] = "Call Score question repository (*.xml)|*.xml||";
} // namespace

CQuestionsTree::CQuestionsTree() : Editable(TRUE) {}

CQuestionsTree::~CQuestionsTree() = default;

// ---------------------------------------------------------------------------
// Filling

int CQuestionsTree::InitTree() {
    // Without a window there is nothing to fill, and 0 tells the caller so; 1 means the tree was
    // rebuilt from the repository.
    if (GetSafeHwnd() == nullptr)
        return 0;
    // The image list is built afresh on each call, so a second InitTree does not keep the previous
    // list alongside the new one.
    m_images.DeleteImageList();
    CreateSlicedImageList(m_images, IDB_QUESTION_TREE_IMAGES, kImageWidth, kImageHeight,
                          kImageCount);
    SetImageList(&m_images, TVSIL_NORMAL);
    // The current item is cleared before every item goes, the same order ImportRepositoryFrom
    // keeps when it empties the tree.
    SelectItem(nullptr);
    DeleteAllItems();
    // Only the top level, whose entries carry parent ID -1, is inserted here; deeper levels come
    // in through InsertStoredChildren.
    InsertChildItems(TVI_ROOT, -1);
    return 1;
}

// Returns copies, in the repository's order. FindNext takes no cursor, so the repository keeps the
// walk's position, and callers may change the repository while looping over the result:
// RemoveEntriesBelow removes entries inside its loop.
std::vector<CQuestionsTree::ENTRY> CQuestionsTree::GetChildEntries(LONG nParentID) {
    std::vector<ENTRY> children;
    CQuestionRepository& repository = Repository();
    for (ENTRY* p = repository.FindFirst(nParentID, CQuestionRepository::FIND_BY_PARENT);
         p != nullptr; p = repository.FindNext(nParentID, CQuestionRepository::FIND_BY_PARENT))
        children.push_back(*p);
    return children;
}

int CQuestionsTree::ImageOf(const ENTRY& entry) {
    if (entry.IsGroup)
        return IMAGE_GROUP;
    return entry.Question.GetType() == CQuestion::TYPE_SCALE ? IMAGE_SCALE : IMAGE_YESNO;
}

// Returns the last item inserted, or null when the ID has no children or every insert failed. For
// three children of group 5 it returns the third one's item.
HTREEITEM CQuestionsTree::InsertChildItems(HTREEITEM hParent, LONG nParentID) {
    HTREEITEM hLast = nullptr;
    for (const ENTRY& entry : GetChildEntries(nParentID)) {
        HTREEITEM hItem = InsertEntryItem(hParent, entry, Repository().HasChildren(entry.ID));
        if (hItem != nullptr)
            hLast = hItem;
    }
    return hLast;
}

HTREEITEM CQuestionsTree::InsertEntryItem(HTREEITEM hParent, const ENTRY& entry,
                                          BOOL bHasChildren) {
    // cChildren set to 1 gives the item an expand button before any child item exists. lParam
    // keeps only the entry's ID, and each later lookup goes back to the repository through it.
    TVINSERTSTRUCT insert = {};
    insert.hParent = hParent != nullptr ? hParent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPTSTR>(static_cast<const char*>(entry.GroupName));
    insert.item.iImage = insert.item.iSelectedImage = ImageOf(entry);
    insert.item.lParam = entry.ID;
    insert.item.cChildren = bHasChildren ? 1 : 0;
    return InsertItem(&insert);
}

void CQuestionsTree::InsertStoredChildren(HTREEITEM hItem) {
    // The item's data is its entry ID, which is the parent ID its children carry.
    InsertChildItems(hItem, static_cast<LONG>(GetItemData(hItem)));
}

// ---------------------------------------------------------------------------
// Items and their entries

CQuestionsTree::ENTRY* CQuestionsTree::GetItemEntry(HTREEITEM hItem) const {
    // TVI_ROOT is no real item and has no entry. An ID the repository no longer holds also yields
    // null.
    if (hItem == nullptr || hItem == TVI_ROOT)
        return nullptr;
    return Repository().Find(static_cast<LONG>(GetItemData(hItem)));
}

CQuestion* CQuestionsTree::GetItemQuestion(HTREEITEM hItem) const {
    ENTRY* pEntry = GetItemEntry(hItem);
    // The pointer points into the repository's entry, so EditQuestion looks the entry up again
    // after its modal dialog instead of keeping it.
    return pEntry != nullptr && !pEntry->IsGroup ? &pEntry->Question : nullptr;
}

CKWString CQuestionsTree::LabelForPrompt(const char* pszPrompt) {
    CKWString prompt(pszPrompt);
    // A prompt of MAX_LABEL_PROMPT + 5 characters becomes its first MAX_LABEL_PROMPT characters
    // followed by "...", so it is 3 longer than the limit.
    if (prompt.GetLength() <= MAX_LABEL_PROMPT)
        return prompt;
    return prompt.Left(MAX_LABEL_PROMPT) + "...";
}

// ---------------------------------------------------------------------------
// Adding and editing

HTREEITEM CQuestionsTree::AddGroup(HTREEITEM hParent, LPCTSTR lpszName, LONG nID, BOOL bEdit) {
    if (nID == -1)
        nID = 0;
    // An item of an ID held already would show and edit another entry.
    if (Repository().Exists(nID))
        return nullptr;
    // A question cannot hold children, so a click on a question puts the new group beside it. For
    // a top-level question the parent becomes null and the group goes to the top level.
    if (hParent != nullptr && GetItemQuestion(hParent) != nullptr)
        hParent = GetParentItem(hParent);
    ENTRY entry;
    entry.ID = nID;
    // -1 marks a top-level entry, the same parent ID InitTree fills the top level from.
    entry.ParentID = hParent != nullptr ? static_cast<LONG>(GetItemData(hParent)) : -1;
    entry.GroupName = (lpszName != nullptr && lpszName[0] != '\0') ? lpszName : "New Group";
    entry.IsGroup = 1;
    // Filled first: its first expansion would otherwise insert the stored
    // children after the new item, out of the repository's order.
    FillChildItems(hParent);
    HTREEITEM hItem = InsertEntryItem(hParent, entry, FALSE);
    if (hItem == nullptr)
        return nullptr;
    if (hParent != nullptr)
        SetHasChildren(hParent, TRUE);
    EnsureVisible(hItem);
    if (bEdit)
        EditNewItem(hItem);
    // The entry is stored only after its item exists: a failed insert returns first, so the
    // repository never gains an entry the tree does not show.
    Repository().Add(entry);
    return hItem;
}

HTREEITEM CQuestionsTree::AddQuestion(HTREEITEM hParent, const CQuestion& question,
                                      LPCTSTR lpszLabel, BOOL bEdit) {
    // Unlike AddGroup, a question needs a parent item. It can still land at the top level when the
    // parent given is a top-level question.
    if (hParent == nullptr)
        return nullptr;
    if (GetItemQuestion(hParent) != nullptr)
        hParent = GetParentItem(hParent);
    ENTRY entry;
    // As for groups, -1 becomes 0. An ID the repository already holds rejects the add before
    // anything is inserted.
    entry.ID = question.GetID() == -1 ? 0 : question.GetID();
    if (Repository().Exists(entry.ID))
        return nullptr;
    entry.ParentID = hParent != nullptr ? static_cast<LONG>(GetItemData(hParent)) : -1;
    entry.GroupName = lpszLabel;
    entry.Question = question;
    entry.IsGroup = 0;
    FillChildItems(hParent);
    HTREEITEM hItem = InsertEntryItem(hParent, entry, FALSE);
    if (hItem == nullptr)
        return nullptr;
    if (hParent != nullptr)
        SetHasChildren(hParent, TRUE);
    // The entry is added before the editor opens because EditQuestion finds the question through
    // the repository by the item's ID. Opened first, the editor would find nothing and return.
    SelectItem(hItem);
    Repository().Add(entry);
    if (bEdit)
        EditQuestion(hItem);
    return hItem;
}

// The dialog writes into the repository's question directly on OK. Cancel leaves the label and the
// picture as they were.
void CQuestionsTree::EditQuestion(HTREEITEM hItem) {
    if (!Editable)
        return;
    CQuestion* pQuestion = GetItemQuestion(hItem);
    if (pQuestion == nullptr)
        return;
    CQuestionEditDlg dlg(this);
    dlg.SetQuestion(pQuestion);
    if (dlg.DoModal() != IDOK)
        return;
    // The editor may have run a long while: the entry is looked up again.
    ENTRY* pEntry = GetItemEntry(hItem);
    if (pEntry == nullptr)
        return;
    // An empty prompt keeps the previous label. The picture is set again because the type may have
    // switched between yes/no and scale.
    if (!pEntry->Question.GetPrompt().IsEmpty())
        pEntry->GroupName = LabelForPrompt(pEntry->Question.GetPrompt());
    const int nImage = ImageOf(*pEntry);
    SetItemImage(hItem, nImage, nImage);
    SetItemText(hItem, pEntry->GroupName);
}

void CQuestionsTree::NewGroup(HTREEITEM hItem) {
    if (Editable)
        AddGroup(hItem, "", Repository().GetNextID(), TRUE);
}

void CQuestionsTree::NewQuestion(HTREEITEM hItem) {
    if (!Editable)
        return;
    LONG nID = Repository().GetNextID();
    // A negative next ID is clamped to 0.
    CQuestion question(nID < 0 ? 0 : nID);
    AddQuestion(hItem, question, "New Question", TRUE);
}

// ---------------------------------------------------------------------------
// Removing

BOOL CQuestionsTree::RemoveItem(HTREEITEM hItem) {
    if (hItem == nullptr || hItem == TVI_ROOT)
        return FALSE;
    const LONG nID = static_cast<LONG>(GetItemData(hItem));
    // When the repository refuses the removal, the tree is left untouched and FALSE is returned.
    if (!Repository().Remove(nID))
        return FALSE;
    // The tree never shows the entries below a removed group again; kept,
    // they would be saved for ever without a way to reach them.
    RemoveEntriesBelow(nID);
    HTREEITEM hParent = GetParentItem(hItem);
    // The parent loses its expand button once the repository holds no more children for it.
    if (hParent != nullptr && !Repository().HasChildren(static_cast<LONG>(GetItemData(hParent))))
        SetHasChildren(hParent, FALSE);
    DeleteItem(hItem);
    return TRUE;
}

// Take group 5 holding group 7, which holds question 9. Pending [5] removes 7 and pushes it, [7]
// removes 9 and pushes it, and [9] finds nothing. Removing inside the loop is possible because
// GetChildEntries returned copies.
void CQuestionsTree::RemoveEntriesBelow(LONG nID) {
    // IDs are unique and the removed item was reached from the top level, so
    // the walk down from it meets no entry twice.
    std::vector<LONG> pending = {nID};
    while (!pending.empty()) {
        const LONG nParentID = pending.back();
        pending.pop_back();
        for (const ENTRY& child : GetChildEntries(nParentID)) {
            Repository().Remove(child.ID);
            pending.push_back(child.ID);
        }
    }
}

void CQuestionsTree::OnDeleteSelected() {
    if (!Editable)
        return;
    CKWArray<QUESTIONSTREEITEM> items(0, 10);
    // The marked items are gathered before any removal, starting from the top level.
    CollectSelected(items, GetRootItem());
    if (items.GetSize() == 0)
        return;
    if (AfxMessageBox("Are you sure you want to remove selected item(s)?",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The first top-level item is never removed, even when marked. The menu and the toolbar gray
    // Delete for it as well.
    const HTREEITEM hRoot = GetRootItem();
    for (int i = 0; i < items.GetSize(); ++i) {
        const HTREEITEM hItem = items.GetAt(i).Item;
        // A marked item below a group removed before its turn went with it.
        if (hItem != hRoot && ItemExists(hItem))
            RemoveItem(hItem);
    }
}

// ---------------------------------------------------------------------------
// The marks

template <class F> void CQuestionsTree::WalkMarkable(HTREEITEM hStart, F visit) const {
    // The walk visits the siblings from hStart and the child items of groups that have stored
    // children. A group whose children were never inserted has no child item, so nothing below it
    // is visited. An item without an entry ends the walk of its whole level.
    for (HTREEITEM hItem = hStart; hItem != nullptr; hItem = GetNextSiblingItem(hItem)) {
        ENTRY* pEntry = GetItemEntry(hItem);
        if (pEntry == nullptr)
            return;
        visit(hItem, pEntry);
        if (pEntry->IsGroup && Repository().HasChildren(pEntry->ID))
            WalkMarkable(GetChildItem(hItem), visit);
    }
}

int CQuestionsTree::CountSelected() const {
    int nCount = 0;
    // Counts the marked items over the whole tree, not just the current item.
    WalkMarkable(GetRootItem(), [&](HTREEITEM hItem, ENTRY*) {
        if (IsItemSelected(hItem))
            ++nCount;
    });
    return nCount;
}

void CQuestionsTree::CollectSelected(CKWArray<QUESTIONSTREEITEM>& items, HTREEITEM hStart) const {
    WalkMarkable(hStart, [&](HTREEITEM hItem, ENTRY* pEntry) {
        if (!IsItemSelected(hItem))
            return;
        QUESTIONSTREEITEM item;
        item.Item = hItem;
        item.Entry = pEntry;
        item.Text = GetItemText(hItem);
        item.IsGroup = pEntry->IsGroup ? 1 : 0;
        items.Add(item);
    });
}

// ---------------------------------------------------------------------------
// Mouse

void CQuestionsTree::OnLButtonDown(UINT nFlags, CPoint point) {
    // A click during a label edit only takes the focus back to the tree: it selects nothing.
    if (IsEditing()) {
        SetFocus();
        return;
    }
    HTREEITEM hItem = HitTest(point);
    // Shift extends the marks from the anchor and Ctrl adds one item, but only when Editable.
    // Otherwise, as in the picker, every click falls through to the single selection below. A Ctrl
    // click marks an item; it never unmarks one.
    if (Editable && (nFlags & MK_SHIFT) && GetAnchorItem() != nullptr) {
        SelectRangeFromAnchor(hItem);
        SetFocus();
        return;
    }
    if (Editable && (nFlags & MK_CONTROL)) {
        SetItemSelected(hItem, TRUE);
        SetAnchorItem(hItem);
        SetFocus();
        return;
    }
    // A plain click leaves just the clicked item marked and makes it the anchor for a later Shift
    // click.
    DeselectAll();
    SetItemSelected(hItem, TRUE);
    SetAnchorItem(hItem);
    // The control moves the current item, runs the expand buttons and starts
    // a label edit on a slow second click where that is allowed.
    Default();
}

void CQuestionsTree::OnRButtonDown(UINT, CPoint point) {
    SetFocus();
    HTREEITEM hItem = HitTest(point);
    // A right click on an item that is already marked keeps every other mark, so the menu's Delete
    // applies to all of them.
    if (hItem != nullptr && !IsItemSelected(hItem)) {
        DeselectAll();
        SetItemSelected(hItem, TRUE);
    }
    SetAnchorItem(hItem);
    // The control's own right-click loop does not run: the button's release
    // comes here and opens the menu.
    SetCapture();
}

void CQuestionsTree::BuildContextMenu(CMenu& menu, HTREEITEM hClicked) {
    // With two or more items marked, the menu grays its single-item commands and keeps Delete.
    const BOOL bMany = CountSelected() >= 2;
    const ENTRY* pEntry = GetItemEntry(hClicked);
    const UINT nGray = MF_GRAYED | MF_DISABLED;
    menu.AppendMenu(MF_STRING | (bMany ? nGray : 0), ID_NEW_QUESTION_GROUP, "New Group");
    menu.AppendMenu(MF_STRING | (bMany ? nGray : 0), ID_NEW_QUESTION, "New Question");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING | (bMany || pEntry == nullptr ? nGray : 0), ID_EDIT_NAME,
                    "Edit Name\tF2,Ins");
    menu.AppendMenu(MF_STRING | (bMany || pEntry == nullptr || pEntry->IsGroup ? nGray : 0),
                    ID_EDIT_QUESTION, "Edit Question");
    menu.AppendMenu(MF_SEPARATOR);
    // Delete is grayed on the first top-level item. It is also grayed when at most one item is
    // marked and the click hit no entry.
    const BOOL bNoDelete = hClicked == GetRootItem() || (CountSelected() <= 1 && pEntry == nullptr);
    menu.AppendMenu(MF_STRING | (bNoDelete ? nGray : 0), ID_DELETE_SELECTED, "Delete\tDel");
}

void CQuestionsTree::RunContextCommand(UINT nCmd, HTREEITEM hClicked) {
    // The clicked item, whose state the menu showed: a right click does not
    // move the current item, which may be another one.
    switch (nCmd) {
    case ID_NEW_QUESTION_GROUP:
        NewGroup(hClicked);
        break;
    case ID_NEW_QUESTION:
        NewQuestion(hClicked);
        break;
    case ID_EDIT_NAME:
        EditItemLabel(hClicked);
        break;
    case ID_EDIT_QUESTION:
        EditQuestion(hClicked);
        break;
    case ID_DELETE_SELECTED:
        OnDeleteSelected();
        break;
    }
}

// Returning FALSE when not Editable lets the parent dialog see the double click too, which the
// picker uses to close with its choice. Returning TRUE keeps the notification here.
BOOL CQuestionsTree::OnDblClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    if (!Editable)
        return FALSE;
    HTREEITEM hItem = TakeDoubleClickedItem();
    if (hItem != nullptr)
        EditQuestion(hItem);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Label editing and keys

UINT CQuestionsTree::GetAcceleratorId() const {
    return IDR_QUESTIONS_ACCEL;
}

void CQuestionsTree::OnEditName() {
    EditItemLabel(GetSelectedItem());
}

// Writes an edited label into the entry. It yields FALSE when the item has no entry, and then
// nothing is stored.
BOOL CQuestionsTree::StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) {
    ENTRY* pEntry = GetItemEntry(hItem);
    if (pEntry == nullptr)
        return FALSE;
    pEntry->GroupName = lpszText;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Export and import

void CQuestionsTree::ExportRepository() {
    CFileDialog dlg(FALSE, "xml", kExportFileName,
                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kExportFilter, this);
    if (RunSaveDialog(dlg, SAVE_KIND_QUESTIONS) == IDOK)
        ExportRepositoryTo(dlg.GetPathName());
}

BOOL CQuestionsTree::ExportRepositoryTo(LPCTSTR lpszPath) {
    CString strMessage;
    // Only the saved flag is looked at, so any problem text the save reports is not shown. The
    // user sees only the general failure message.
    const BOOL bSaved = Repository().Save(lpszPath).saved;
    if (bSaved)
        strMessage.Format("Call Score questions repository exports successfully into the file: %s",
                          lpszPath);
    else
        strMessage.Format("Failed to export questions repository into the file: %s", lpszPath);
    AfxMessageBox(strMessage, bSaved ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    return bSaved;
}

void CQuestionsTree::ImportRepository() {
    CFileDialog dlg(TRUE, "xml", kExportFileName,
                    OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR, kExportFilter, this);
    if (dlg.DoModal() == IDOK)
        ImportRepositoryFrom(dlg.GetPathName());
}

BOOL CQuestionsTree::ImportRepositoryFrom(LPCTSTR lpszPath) {
    SelectItem(nullptr);
    DeleteAllItems();
    // A failed load adds nothing, so the repository in memory is still whole
    // and is shown again as it stands; reading "questions.xml" back would
    // bring back the entries removed since it was saved.
    const BOOL bLoaded = Repository().Load(lpszPath).read == ESharedRead::Read;
    // The tree is rebuilt from whatever the repository now holds, and ExpandAll opens every level
    // at once.
    InsertChildItems(TVI_ROOT, -1);
    ExpandAll();
    CString strMessage;
    if (bLoaded)
        strMessage.Format("Call Score questions repository imports successfully from the file: %s",
                          lpszPath);
    else
        strMessage.Format("Failed to import questions repository from the file: %s", lpszPath);
    AfxMessageBox(strMessage, bLoaded ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    return bLoaded;
}

// ---------------------------------------------------------------------------
// CQuestionsTreeWithToolbar

UINT CQuestionsTreeWithToolbar::GetToolbarId() {
    return IDR_QUESTIONS_TOOLBAR;
}

// Toolbar commands act on the tree's current item, where the context menu acts on the clicked one.
// TRUE means the command was handled.
BOOL CQuestionsTreeWithToolbar::OnToolbarCommand(UINT nID) {
    switch (nID) {
    case ID_EXPORT_QUESTIONS:
        m_wndTree.ExportRepository();
        return TRUE;
    case ID_IMPORT_QUESTIONS:
        m_wndTree.ImportRepository();
        return TRUE;
    case ID_NEW_QUESTION_GROUP:
        m_wndTree.NewGroup(m_wndTree.GetSelectedItem());
        return TRUE;
    case ID_NEW_QUESTION:
        m_wndTree.NewQuestion(m_wndTree.GetSelectedItem());
        return TRUE;
    case ID_EDIT_QUESTION:
        m_wndTree.EditQuestion(m_wndTree.GetSelectedItem());
        return TRUE;
    case ID_DELETE_SELECTED:
        m_wndTree.OnDeleteSelected();
        return TRUE;
    }
    return FALSE;
}

// With two items marked, New Question and Edit Question are off. Delete stays on unless the
// current item is the first top-level item. Without a tree window, every button is off.
BOOL CQuestionsTreeWithToolbar::IsToolbarCommandEnabled(UINT nID) {
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return FALSE;
    switch (nID) {
    case ID_EXPORT_QUESTIONS:
    case ID_IMPORT_QUESTIONS:
    case ID_NEW_QUESTION_GROUP:
        return TRUE;
    case ID_NEW_QUESTION:
        return m_wndTree.CountSelected() == 1;
    case ID_EDIT_QUESTION:
        return m_wndTree.CountSelected() == 1 &&
               m_wndTree.GetItemQuestion(m_wndTree.GetSelectedItem()) != nullptr;
    case ID_DELETE_SELECTED:
        return m_wndTree.CountSelected() >= 1 &&
               m_wndTree.GetSelectedItem() != m_wndTree.GetRootItem();
    }
    return FALSE;
}

void CQuestionsTreeWithToolbar::UpdateToolbarButtons() {
    CFrameToolbar& bar = GetToolbar();
    if (bar.GetSafeHwnd() == nullptr)
        return;
    const int nCount = static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT));
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button = {};
        // Separators, and buttons whose data cannot be read, are skipped.
        if (!bar.SendMessage(TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button)) ||
            (button.fsStyle & TBSTYLE_SEP))
            continue;
        const BOOL bEnable = IsToolbarCommandEnabled(button.idCommand);
        // Only changes: a state set again repaints the button.
        if ((bar.SendMessage(TB_ISBUTTONENABLED, button.idCommand) != 0) != (bEnable != FALSE))
            bar.SendMessage(TB_ENABLEBUTTON, button.idCommand, MAKELONG(bEnable, 0));
    }
}
