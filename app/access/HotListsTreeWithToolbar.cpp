// HotListsTreeWithToolbar.cpp: the hot-lists tree under its toolbar.
#include "HotListsTreeWithToolbar.h"

#include "resource.h"

UINT CHotListsTreeWithToolbar::GetToolbarId() {
    return IDR_HOTLISTS_TOOLBAR;
}

// TRUE means this toolbar handled the command; FALSE leaves an unknown ID to the caller.
BOOL CHotListsTreeWithToolbar::OnToolbarCommand(UINT nID) {
    switch (nID) {
    case ID_VALIDATE_LINKS:
        m_wndTree.ValidateLinks();
        return TRUE;
    case ID_EDIT_COPY:
        m_wndTree.CopyToClipboard();
        return TRUE;
    case ID_EDIT_CUT:
        // Copied before deleting, so the clipboard holds the targets of the items that are about
        // to go.
        m_wndTree.CopyToClipboard();
        m_wndTree.DeleteSelected();
        return TRUE;
    case ID_DELETE_SELECTED:
        m_wndTree.DeleteSelected();
        return TRUE;
    case ID_EDIT_PASTE:
        // AddDroppedFiles moves a paste made on a call link to that link's parent group.
        m_wndTree.PasteFromClipboard(m_wndTree.GetSelectedItem());
        return TRUE;
    }
    return FALSE;
}

BOOL CHotListsTreeWithToolbar::IsToolbarCommandEnabled(UINT nID) {
    // Until the tree window exists, no button is enabled.
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return FALSE;
    const int nSelected = m_wndTree.CountSelected();
    const HTREEITEM hCaret = m_wndTree.GetSelectedItem();
    switch (nID) {
    case ID_EDIT_COPY:
        return nSelected > 0;
    case ID_EDIT_CUT:
    case ID_DELETE_SELECTED:
        // Cut and Delete are disabled when the caret item is the root.
        return nSelected > 0 && hCaret != m_wndTree.GetRootItem();
    case ID_EDIT_PASTE:
        return nSelected == 1 && CHotListsTree::ClipboardHasFiles();
    case ID_VALIDATE_LINKS:
        return TRUE;
    }
    return FALSE;
}
