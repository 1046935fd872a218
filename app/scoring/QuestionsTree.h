// QuestionsTree.h: the question repository as a tree.
//   CQuestionsTree             groups and predefined questions of
//                              CQuestionRepository, editable or read-only
//   CQuestionsTreeWithToolbar  the tree below its toolbar (resource 243:
//                              Export, Import, New Question Group, New
//                              Question, Edit Question, Delete selected items)
//
// Each item carries the ID of its repository entry as item data and shows the
// entry's GroupName; a group's children are inserted when it is expanded for
// the first time. Every edit goes straight to the repository's entries;
// writing "questions.xml" is left to the dialog that holds the tree.
//
// Marks: any number of items carry the selected state beside the control's
// single current item. Ctrl+click adds an item, Shift+click marks a range in
// tree order from the last clicked item. Delete removes the marked items;
// creating and editing act on the current item, or, from the context menu, on
// the item that was right-clicked (the item whose state the menu shows).
//
// A read-only tree (Editable 0, set before filling) shows no menu, marks only
// the clicked item, refuses label edits and every editing command, and leaves
// double clicks to its parent window.
#pragma once

#include "KWArray.h"
#include "RecordTreeCtrl.h"
#include "TreeWithToolbar.h"
#include "QuestionRepository.h"

#include "framework/ImageList.h"

#include <vector>

class CQuestionsTree : public CRecordTreeCtrl {
public:
    typedef CQuestionRepository::QUESTION_ENTRY ENTRY;

    // One marked item, as the delete command collects them.
    struct QUESTIONSTREEITEM {
        HTREEITEM Item = nullptr;
        ENTRY* Entry = nullptr; // the repository's own entry, not owned
        CKWString Text;         // the item's label
        LONG IsGroup = 0;
    };
    enum { IMAGE_GROUP = 0, IMAGE_SCALE = 1, IMAGE_YESNO = 2 };
    // A question's label holds at most this many characters of its prompt.
    enum { MAX_LABEL_PROMPT = 100 };

    CQuestionsTree();
    ~CQuestionsTree() override;

    // 1 at construction; 0 makes the tree read-only.
    BOOL Editable;

    // Builds the image list, empties the tree and inserts the top level; 0
    // without a window.
    int InitTree();
    // Inserts an item per entry below nParentID at the end of hParent
    // (TVI_ROOT: the top level); the last one inserted, or null.
    HTREEITEM InsertChildItems(HTREEITEM hParent, LONG nParentID);

    // The item's entry in the repository; null when it has none.
    ENTRY* GetItemEntry(HTREEITEM hItem) const;
    // The question stored in the item's entry (the repository's object, not
    // a copy); null for a group or an item without an entry.
    CQuestion* GetItemQuestion(HTREEITEM hItem) const;
    BOOL HasRecord(HTREEITEM hItem) const override { return GetItemEntry(hItem) != nullptr; }
    // "first 100 characters..." of a long prompt, else the prompt.
    static CKWString LabelForPrompt(const char* pszPrompt);

    // A group entry (empty name: "New Group"; ID -1: 0) and its item at the
    // end of hParent (null: the top level; a question: its group); with
    // bEdit its label is edited at once. Null, adding no entry, when the
    // item cannot be inserted; null, adding no item, when an entry holds the
    // ID already.
    HTREEITEM AddGroup(HTREEITEM hParent, LPCTSTR lpszName, LONG nID, BOOL bEdit);
    // A question entry holding a copy of question, labelled lpszLabel, at the
    // end of hParent (a question: its group); with bEdit the question editor
    // runs on it. Null without a parent, when the item cannot be inserted or
    // when an entry holds the question's ID already.
    HTREEITEM AddQuestion(HTREEITEM hParent, const CQuestion& question, LPCTSTR lpszLabel,
                          BOOL bEdit);
    // Runs the question editor on the item's stored question; on OK the
    // label follows the prompt and the image the type.
    void EditQuestion(HTREEITEM hItem);
    // Removes the item's entry, the entries below it and the item with its
    // children; FALSE, leaving the item, when it has no entry.
    BOOL RemoveItem(HTREEITEM hItem);

    // The commands: New Question Group and New Question below hItem, Edit
    // Name on the current item, Delete on the marked items (after asking).
    // Each does nothing in a read-only tree.
    void NewGroup(HTREEITEM hItem);
    void NewQuestion(HTREEITEM hItem);
    afx_msg void OnEditName();
    afx_msg void OnDeleteSelected();

    // Export and import through a file dialog, or straight with a path; each
    // reports its result in a message box naming the file.
    void ExportRepository();
    void ImportRepository();
    BOOL ExportRepositoryTo(LPCTSTR lpszPath);
    BOOL ImportRepositoryFrom(LPCTSTR lpszPath);

    // The marks.
    int CountSelected() const;
    // Appends the marked items at and after hStart in tree order, entering
    // groups that have entries below them.
    void CollectSelected(CKWArray<QUESTIONSTREEITEM>& items, HTREEITEM hStart) const;

protected:
    // The right-button menu for the clicked item, and its command.
    BOOL OffersContextMenu() const override { return Editable; }
    void BuildContextMenu(CMenu& menu, HTREEITEM hClicked) override;
    void RunContextCommand(UINT nCmd, HTREEITEM hClicked) override;
    // The keyboard table: rename, delete, new question.
    UINT GetAcceleratorId() const override;
    BOOL CanEditLabels() const override { return Editable; }
    // The entry's GroupName.
    BOOL StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    static CQuestionRepository& Repository() { return *CQuestionRepository::GetInstance(); }
    // Copies of the entries below nParentID, in repository order: the
    // repository's search cursor is shared, and filling may expand.
    static std::vector<ENTRY> GetChildEntries(LONG nParentID);
    static int ImageOf(const ENTRY& entry);
    HTREEITEM InsertEntryItem(HTREEITEM hParent, const ENTRY& entry, BOOL bHasChildren);
    void InsertStoredChildren(HTREEITEM hItem) override;
    void RemoveEntriesBelow(LONG nID);
    // The marks in tree order, entering groups whose entries have children.
    template <class F> void WalkMarkable(HTREEITEM hStart, F visit) const;

    CImageList m_images;
};

class CQuestionsTreeWithToolbar : public CTreeWithToolbar<CQuestionsTree> {
public:
    CQuestionsTree& GetQuestionsTree() { return m_wndTree; }

    UINT GetToolbarId() override;
    BOOL OnToolbarCommand(UINT nID) override;
    BOOL IsToolbarCommandEnabled(UINT nID) override;
    // Sets every button's state by that rule. The bar's own idle update asks
    // a frame window, and in a dialog there is none.
    void UpdateToolbarButtons();
};
