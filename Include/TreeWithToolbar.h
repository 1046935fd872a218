// TreeWithToolbar.h: CTreeWithToolbar<TTree>, a window with a toolbar over a
// tree (CBaseWndWithToolbar) that owns its tree control, of class TTree.
//
// The tree is created with the requested style plus has-buttons, has-lines
// and lines-at-root. A button is enabled exactly when the derived window's
// IsToolbarCommandEnabled says that its command can act now.
#pragma once

#include "BaseWndWithToolbar.h"

#include "framework/CmdUI.h"

template <class TTree> class CTreeWithToolbar : public CBaseWndWithToolbar {
public:
    BOOL CreateTree(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override {
        return m_wndTree.Create(dwStyle | WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                                    TVS_LINESATROOT,
                                rect, pParentWnd, nID);
    }
    CTreeCtrl* GetTree() override { return &m_wndTree; }
    void OnUpdateToolbarCommand(CCmdUI* pCmdUI) override {
        pCmdUI->Enable(IsToolbarCommandEnabled(pCmdUI->m_nID));
    }
    // Whether the button of nID would be enabled now.
    virtual BOOL IsToolbarCommandEnabled(UINT nID) = 0;

protected:
    TTree m_wndTree;
};
