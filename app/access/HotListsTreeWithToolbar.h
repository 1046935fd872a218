// HotListsTreeWithToolbar.h: CHotListsTreeWithToolbar, the hot-lists tree below
// its toolbar (resource 224: Cut, Copy, Paste, Delete and Validate), the
// window of the "My Calls for Review" group of the Access Panel.
//
// The buttons act on the tree: Cut copies the selection's recordings to the
// clipboard and then removes the selected items; Paste adds the clipboard's
// files below the caret item. A button is enabled when its command can act:
// Copy with a selection, Cut and Delete with a selection and the caret item
// not the root, Paste with exactly one item selected and files on the
// clipboard, Validate always.
#pragma once

#include "HotListsTree.h"
#include "TreeWithToolbar.h"

class CHotListsTreeWithToolbar : public CTreeWithToolbar<CHotListsTree> {
public:
    CHotListsTree& GetHotListsTree() { return m_wndTree; }

    UINT GetToolbarId() override;
    BOOL OnToolbarCommand(UINT nID) override;
    BOOL IsToolbarCommandEnabled(UINT nID) override;
};
