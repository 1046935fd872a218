// StatusBarCtrl.h: CStatusBarCtrl, the framework's wrapper of the common
// status-bar control (STATUSCLASSNAME) as a plain child window, for windows
// that lay their status line out themselves (CStatusBar is the frame's bar).
//
// With CCS_BOTTOM (the control's default) the control places itself along
// the bottom of its parent's client area whenever it is moved or sized, at the
// height of its font.
//
// Status: a stateless wrapper, one message per method. Not wrapped: icons,
// tips and owner-drawn panes.
#pragma once

#include "AfxString.h"
#include "Wnd.h"

#include <commctrl.h>

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)

public:
    CStatusBarCtrl() = default;
    ~CStatusBarCtrl() override;

    // dwStyle: WS_*, SBARS_* and CCS_* bits. FALSE when the window fails.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, rect, pParentWnd, nID);
    }

    // nParts panes whose right edges are pWidths (client coordinates; -1
    // reaches the right end).
    BOOL SetParts(int nParts, int* pWidths) {
        return (BOOL)::SendMessage(m_hWnd, SB_SETPARTS, (WPARAM)nParts, (LPARAM)pWidths);
    }
    int GetParts(int nParts, int* pParts) const {
        return (int)::SendMessage(m_hWnd, SB_GETPARTS, (WPARAM)nParts, (LPARAM)pParts);
    }
    // nType: 0, SBT_NOBORDERS or SBT_POPOUT.
    BOOL SetText(LPCTSTR lpszText, int nPane, int nType) {
        return (BOOL)::SendMessage(m_hWnd, SB_SETTEXTA, (WPARAM)(nPane | nType), (LPARAM)lpszText);
    }
    CString GetText(int nPane) const;
};
