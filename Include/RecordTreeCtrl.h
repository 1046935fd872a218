// RecordTreeCtrl.h: CRecordTreeCtrl, a label-editing tree whose items stand
// for the records of a store, the ID of its record as each item's data.
//
// - An item's children are inserted when it is expanded for the first time
//   (the control's expanded-once state marks that); code that adds below an
//   item first fills it (FillChildItems), so that the first expansion does
//   not insert its stored children a second time.
// - The marks are the items in the selected state, independent of the caret
//   item; the anchor is the item last clicked, forgotten when it is deleted.
// - The right-button menu opens at the button's release over an item; the
//   derived tree builds it and runs the command chosen.
#pragma once

#include "LabelEditTreeCtrl.h"

#include "framework/Menu.h"

class CRecordTreeCtrl : public CLabelEditTreeCtrl {
public:
    // Expands every item with children, in tree order; expanding fills, so
    // the walk reaches every level.
    void ExpandAll();
    // The next item in tree order: first child, else next sibling, else the
    // next sibling of the nearest ancestor that has one; null at the end.
    HTREEITEM GetNextTreeItem(HTREEITEM hItem) const;
    // Fills the stored children of an item that was never expanded and marks
    // it expanded-once; nothing for an item filled already.
    void FillChildItems(HTREEITEM hItem);
    // Whether hItem is one of the items present in the tree (handles of
    // deleted items are compared, never dereferenced).
    BOOL ItemExists(HTREEITEM hItem) const;
    // Whether the item's record is in the store.
    virtual BOOL HasRecord(HTREEITEM hItem) const = 0;

    // The marks.
    void DeselectAll();
    void SetItemSelected(HTREEITEM hItem, BOOL bSelected);
    BOOL IsItemSelected(HTREEITEM hItem) const;
    // Of hFirst and hSecond, the one that comes first in tree order; null
    // when either is null.
    HTREEITEM FindFirstOf(HTREEITEM hFirst, HTREEITEM hSecond) const;
    // Marks every item from hFrom to hTo in tree order, both included;
    // stops early at an item without a record.
    void SelectRange(HTREEITEM hFrom, HTREEITEM hTo);
    // The item last clicked with either button (null for none).
    HTREEITEM GetAnchorItem() const { return m_hAnchor; }

protected:
    // Inserts the stored children of an item that has none yet.
    virtual void InsertStoredChildren(HTREEITEM hItem) = 0;
    // Whether a right click opens the menu now.
    virtual BOOL OffersContextMenu() const { return TRUE; }
    // The right-button menu: the derived tree fills it for the clicked item
    // and runs the command chosen (0: none).
    virtual void BuildContextMenu(CMenu& menu, HTREEITEM hClicked) = 0;
    virtual void RunContextCommand(UINT nCmd, HTREEITEM hClicked) = 0;
    // The caret moves; the marks stay as they were.
    void MakeCaretItem(HTREEITEM hItem) override;

    void SetAnchorItem(HTREEITEM hItem) { m_hAnchor = hItem; }
    // A Shift+click on hItem: marks the range between the anchor and hItem,
    // which becomes the anchor.
    void SelectRangeFromAnchor(HTREEITEM hItem);
    void SetHasChildren(HTREEITEM hItem, BOOL bHasChildren);
    BOOL IsExpandedOnce(HTREEITEM hItem) const;
    // For a double click: focuses the tree and gives back the item under the
    // cursor, with the mouse released when there is one; null for none.
    HTREEITEM TakeDoubleClickedItem();

    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM m_hAnchor = nullptr;
};
