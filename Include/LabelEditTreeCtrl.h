// LabelEditTreeCtrl.h: CLabelEditTreeCtrl, a tree control whose labels are
// edited on command only, and that keeps Enter, Escape and the keys of its
// keyboard table to itself.
//
// - Label editing is switched on for one edit (EditItemLabel) and off again
//   at its end.
// - A label edited to a text that is not empty goes to the item's record
//   (StoreItemLabel) and to the item; a cleared or cancelled label, or an
//   item without a record, keeps the old text.
// - Enter and Escape go straight to the label's edit box (or the tree), never
//   to the dialog or frame around it, which would take them as OK or Cancel.
// - The keyboard table, loaded at WM_CREATE, is left alone while a label is
//   edited: its keys (Delete, Insert) belong to the edit box then.
// - The control keeps its edit box over the item whose label is edited, and
//   at the edit's end writes the text into that item: with the item deleted
//   under the box, it writes into freed memory, naming whatever item took
//   the memory next (a tree's root) or bringing the thread down in a stack
//   overflow, after which its windows never answer again. So a deletion
//   that takes the edited item (the item, one above it, or every item) ends
//   the edit first, the typed label kept; a tree that refills its items
//   while a label is edited waits instead for OnLabelEditEnded.
//
// EditNewItemLabel is how every tree hands the user an item just added (a
// hot list, a shortcut group, a question group, a score form) to name.
#pragma once

#include "framework/TreeCtrl.h"

// Makes the item the caret item, scrolls it into view and edits its label;
// the tree must take label edits (TVS_EDITLABELS). Nothing for a null item.
void EditNewItemLabel(CTreeCtrl& tree, HTREEITEM hItem);

class CLabelEditTreeCtrl : public CTreeCtrl {
public:
    // Turns label editing on and edits the item's label, which becomes the
    // caret item; nothing for a null item or while CanEditLabels says no.
    void EditItemLabel(HTREEITEM hItem);
    // EditNewItemLabel with label editing turned on for the one edit; while
    // CanEditLabels says no, the item only becomes the caret item, in view.
    void EditNewItem(HTREEITEM hItem);
    // From the start to the end of a label edit.
    BOOL IsEditing() const { return m_bEditing; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Ends a running edit, keeping its label, before a deletion takes the
    // edited item.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Called once a label edit has ended and the control has taken its edit
    // box down, unless another edit has begun by then: a change of the items
    // held back while the label was edited is made here.
    virtual void OnLabelEditEnded() {}
    // The resource id of the keyboard table.
    virtual UINT GetAcceleratorId() const = 0;
    // Whether a label edit may start now; a refused one never begins.
    virtual BOOL CanEditLabels() const { return TRUE; }
    // Puts an accepted label into the item's record; FALSE when it has none.
    virtual BOOL StoreItemLabel(HTREEITEM hItem, LPCTSTR lpszText) = 0;
    // Moves the caret to the item; a tree whose selected states are marks of
    // its own keeps them.
    virtual void MakeCaretItem(HTREEITEM hItem) { SelectItem(hItem); }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnEditEnded(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Whether deleting hItem (TVI_ROOT or null: every item) takes the edited
    // item.
    BOOL TakesEditedItem(HTREEITEM hItem) const;

    BOOL m_bEditing = FALSE;
    HTREEITEM m_hEditItem = nullptr; // the item whose label is edited
    HACCEL m_hAccel = nullptr;       // a shared resource, never destroyed
};
