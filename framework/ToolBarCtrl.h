// ToolBarCtrl.h: CToolBarCtrl, the framework's wrapper of the common toolbar
// control (TOOLBARCLASSNAME) as a plain child window, for windows that lay
// their toolbar out themselves (CToolBar is the dockable bar of a frame).
//
// Buttons are named by their command ids except where an index is asked for.
// Pressing a button sends WM_COMMAND with its id to the parent; the arrow of a
// TBSTYLE_DROPDOWN button sends it WM_NOTIFY with TBN_DROPDOWN.
//
// Status: a stateless wrapper, one message per method. The image list it is
// given is borrowed: the caller keeps owning it while the control shows it.
#pragma once

#include "Wnd.h"

#include <commctrl.h>

class CImageList;

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)

public:
    CToolBarCtrl() = default;
    ~CToolBarCtrl() override;

    // dwStyle: WS_* and TBSTYLE_* / CCS_* bits. Tells the control the size of
    // its TBBUTTON record. FALSE when the window fails.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // TBSTYLE_EX_* bits; answers the previous ones.
    DWORD SetExtendedStyle(DWORD dwExStyle) {
        return (DWORD)::SendMessage(m_hWnd, TB_SETEXTENDEDSTYLE, 0, (LPARAM)dwExStyle);
    }
    DWORD GetExtendedStyle() const {
        return (DWORD)::SendMessage(m_hWnd, TB_GETEXTENDEDSTYLE, 0, 0);
    }
    // Answers the list shown before (a borrowed view, or null).
    CImageList* SetImageList(CImageList* pImageList);

    BOOL AddButtons(int nNumButtons, const TBBUTTON* lpButtons) {
        return (BOOL)::SendMessage(m_hWnd, TB_ADDBUTTONSA, (WPARAM)nNumButtons, (LPARAM)lpButtons);
    }
    int GetButtonCount() const { return (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0); }
    // The button at the index (separators included); FALSE for a bad index.
    BOOL GetButton(int nIndex, TBBUTTON* lpButton) const {
        return (BOOL)::SendMessage(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)lpButton);
    }
    // The button's rectangle in the control's client area; FALSE for an
    // unknown command.
    BOOL GetRect(int nID, LPRECT lpRect) const {
        return (BOOL)::SendMessage(m_hWnd, TB_GETRECT, (WPARAM)nID, (LPARAM)lpRect);
    }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) {
        return (BOOL)::SendMessage(m_hWnd, TB_CHECKBUTTON, (WPARAM)nID, MAKELPARAM(bCheck, 0));
    }
    BOOL IsButtonChecked(int nID) const {
        return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONCHECKED, (WPARAM)nID, 0);
    }
    BOOL IsButtonEnabled(int nID) const {
        return (BOOL)::SendMessage(m_hWnd, TB_ISBUTTONENABLED, (WPARAM)nID, 0);
    }
};
