// OutlookBar.h: COutlookBar, the Access Panel: a sizeable docking bar whose
// whole client area is a shortcut bar of groups, each group showing one of
// the application's trees instead of a list of icons.
//
// The groups are made once, at creation, and never replaced. "My Shortcuts"
// starts expanded with its tree; each other group's window is made when the
// group first opens, or when its accessor or a call that needs it asks first,
// and an empty window stands in for it until then. The trees fill themselves
// from their stores when made and refill on the main frame's reload messages,
// except the call-score tree, which takes each call as it is scored and drops
// the calls of a deleted score form (RemoveScoreForm), and the
// shell folder tree, which reads the shell namespace when its group is first
// expanded.
#pragma once

#include "CallScoreTree.h"
#include "HotListsTreeWithToolbar.h"
#include "ShellFolderTree.h"
#include "ShortCutTree.h"

#include "OXShortcutBar.h"
#include "OXSizeCtrlBar.h"

#include "framework/ImageList.h"

class COutlookBar : public COXSizeControlBar {
public:
    enum {
        IDC_SHORTCUTBAR = 7565,
        IDC_HOTLISTS = 3000, // the tree's id; its window has 4000
        IDC_SHORTCUTS = 3001,
        IDC_SHELLFOLDERS = 3002,
        IDC_CALLSCORES = 3003, // the tree's id; its window has 4003
        MIN_WIDTH = 200,
        MIN_HEIGHT = 250,
    };

    COutlookBar();
    ~COutlookBar() override;

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;

    // The main frame's WM_RELOAD_SHORTCUTS, WM_RELOAD_HOTLISTS and
    // WM_RELOAD_CALLSCORES.
    void ReloadShortcuts();
    void ReloadHotLists();
    void ReloadCallScores();
    // The main frame's WM_CALL_SCORED: files the scored call (not owned) in
    // the call-score tree.
    void AddScoredCall(CScoredFileListEntry* pEntry);
    // The main frame's WM_SCORE_FORM_DELETED: the call-score tree drops the
    // group of the form's title.
    void RemoveScoreForm(LPCTSTR lpszTitle);

    // The group windows; one whose group has not opened yet is made here.
    COXShortcutBar& GetShortcutBar() { return m_wndShortcutBar; }
    CShortCutTree& GetShortCutTree() { return m_wndShortCutTree; }
    CHotListsTreeWithToolbar& GetHotListsWnd();
    CShellFolderTree& GetShellFolderTree();
    CCallScoreTreeWithToolbar& GetCallScoreWnd();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShortcutBarContextMenu(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShortcutBarExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The groups that start closed, in their order after "My Shortcuts".
    enum ClosedGroup { GROUP_HOTLISTS, GROUP_SHELLFOLDERS, GROUP_CALLSCORES, CLOSED_GROUPS };

    void CreateGroups();
    HSHBGROUP InsertGroup(LPCTSTR lpszText, HWND hWndChild, int nImage);
    // Makes the group's own window if it has none yet and gives it to the group
    // in place of its stand-in.
    void MakeGroupWindow(ClosedGroup group);
    CWnd& GroupWindow(ClosedGroup group);

    COXShortcutBar m_wndShortcutBar;
    CHotListsTreeWithToolbar m_wndHotLists;
    CShortCutTree m_wndShortCutTree;
    CShellFolderTree m_wndShellTree;
    CCallScoreTreeWithToolbar m_wndCallScores;
    CImageList m_groupImages;
    // Until a closed group first opens, an empty window is its content.
    HWND m_hStandIns[CLOSED_GROUPS] = {};
    HSHBGROUP m_hClosedGroups[CLOSED_GROUPS] = {};
    bool m_bShellTreeFilled = false; // the shell folder tree is read at its group's first opening
};
