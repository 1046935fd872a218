// StoreTreeCtrl.h: the shared base of the Access Panel's store trees (the
// shortcut tree and the hot-lists tree).
//   STORETREEITEM      one item collected from a tree
//   CStoreTreeCtrl     a tree control showing a store
//
// Each item carries the ID of its record as item data. An item's children are
// inserted when it is expanded for the first time (the control's expanded-once
// state marks that); code that adds below an item or moves an item first fills
// the item's stored children (FillChildItems), so that a record never hides
// behind an item that was never expanded. The multiple selection is the set of
// items in the selected state, independent of the caret item: Ctrl+click adds
// an item, Shift+click marks a range in tree order when the tree asks for it.
// Every edit goes straight to the store's records.
//
// Status:
// - Implemented: filling, ExpandAll, the tree-order walk, the selection by
//   mouse, the right-button menu frame (the derived tree builds and runs the
//   menu), label editing, Enter/Escape and the accelerators 223, the item
//   images of bitmap 130, removal of items with the records below them.
// - The walks visit the items present in the tree; a group never expanded
//   contributes nothing until it is filled.
#pragma once

#include "KWArray.h"
#include "RecordTreeCtrl.h"
#include "TreeStore.h"

#include "framework/ImageList.h"

#include <vector>

struct STORETREEITEM {
    HTREEITEM hItem = nullptr;
    CString Target;  // of the item's record
    CString Text;    // the item's label
    int IsGroup = 0; // 1 for a group, 0 for a shortcut or call link
};

class CStoreTreeCtrl : public CRecordTreeCtrl {
public:
    // The store's instance, asked for at every use: tests delete the store and
    // make it again under a living tree.
    typedef CTreeStore* (*PFNGETSTORE)();
    typedef CTreeStore::ENTRY RECORD;

    // nGroupImage and nItemImage index the pictures of bitmap 130;
    // bShiftRanges turns on Shift+click ranges.
    CStoreTreeCtrl(PFNGETSTORE pfnGetStore, int nGroupImage, int nItemImage, BOOL bShiftRanges);
    ~CStoreTreeCtrl() override;

    // Builds the image list, empties the tree and inserts the top-level
    // records; FALSE when there is no window.
    BOOL InitTree();
    // Refills the top level and expands the first top-level item. While a
    // label is edited the refill waits for the edit's end, and the items
    // meanwhile follow their records to the IDs that a save gave them
    // (CTreeStore::TakeMoves), so the label typed goes to the record it was
    // typed for.
    void ReloadTree();
    // Inserts an item per child record of nParentID at the end of hParent
    // (TVI_ROOT for the top level); the last one inserted, or null.
    HTREEITEM InsertChildItems(HTREEITEM hParent, int nParentID);
    // Fills the item and every group below it, so that walks over the items
    // reach every record below it.
    void FillSubtree(HTREEITEM hItem);

    BOOL GetItemRecord(HTREEITEM hItem, RECORD& record) const;
    BOOL HasRecord(HTREEITEM hItem) const override;
    BOOL IsGroupItem(HTREEITEM hItem) const;      // has a record, and it is a group
    CString GetItemTarget(HTREEITEM hItem) const; // empty without a record
    BOOL IsAncestorOf(HTREEITEM hAncestor, HTREEITEM hItem) const;

    // The selection, over the items present in the tree.
    int CountSelected() const;
    // Appends the selected items at and after hStart in tree order, descending
    // into groups that have records below them.
    void CollectSelected(CKWArray<STORETREEITEM>& items, HTREEITEM hStart) const;

    // Removes the item's record, the records below it in the store and the
    // item with the items below it; FALSE, leaving the item, when it has no
    // record. A parent left without records below loses its has-children flag.
    BOOL RemoveItem(HTREEITEM hItem);

protected:
    // Forgets the counted selection around every message that may change the
    // items or their states, so that the toolbar's idle-time questions walk
    // the tree only after a change.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Whether the context menu offers nCmd enabled for a right click on hClicked.
    virtual BOOL IsContextCommandEnabled(UINT nCmd, HTREEITEM hClicked) const = 0;
    // One line of a context menu; command 0 is a separator.
    struct SContextEntry {
        UINT nCmd;
        const char* pszText;
    };
    // Appends the lines, each enabled or grayed as IsContextCommandEnabled answers.
    void AppendContextEntries(CMenu& menu, const SContextEntry* pEntries, size_t nCount,
                              HTREEITEM hClicked) const;
    // The item that command 32854 renames; null for none.
    virtual HTREEITEM GetItemToRename() const;
    // The picture of bitmap 130 for a record's item inserted below hParent
    // (TVI_ROOT at the top): the group or item picture given at construction.
    virtual int GetRecordImage(HTREEITEM hParent, const RECORD& record) const;
    // The keyboard table: 223 (rename and delete).
    UINT GetAcceleratorId() const override;
    // The record's Name.
    BOOL StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) override;
    // Runs the refill that waited for the edit's end.
    void OnLabelEditEnded() override;

    CTreeStore& Store() const { return *m_pfnGetStore(); }
    // Copies of the records below nParentID, in store order: copied out first,
    // since the store's search cursor is shared and the caller may walk
    // another group before it is done with these.
    std::vector<RECORD> GetChildRecords(int nParentID) const;
    HTREEITEM InsertRecordItem(HTREEITEM hParent, const RECORD& record, BOOL bHasChildren);
    void InsertStoredChildren(HTREEITEM hItem) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnEditName();
    afx_msg void OnDeleteSelected();
    DECLARE_MESSAGE_MAP()

private:
    void RemoveRecordsBelow(int nID);
    // Empties the tree and inserts the top-level records; the last one
    // inserted, or null.
    HTREEITEM RefillTopLevel();
    // Gives the items present the IDs that saves gave their records.
    void FollowMovedRecords();

    const PFNGETSTORE m_pfnGetStore;
    const int m_nGroupImage;
    const int m_nItemImage;
    const BOOL m_bShiftRanges;
    CImageList m_images;
    mutable int m_nCountedSelected = -1; // CountSelected's last answer; -1: count again
    BOOL m_bReloadWaits = FALSE;         // a refill waits for the label edit's end
};
