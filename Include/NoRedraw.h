// NoRedraw.h: CNoRedraw, the window's drawing turned off for a bulk change and
// repainted once after: a tree that draws while thousands of items go in and
// groups open takes seconds. A window without WS_VISIBLE is left alone, since
// turning drawing back on would show it.
#pragma once

#include "framework/Wnd.h"

class CNoRedraw {
public:
    explicit CNoRedraw(CWnd& wnd) : m_wnd(wnd), m_bActive((wnd.GetStyle() & WS_VISIBLE) != 0) {
        if (m_bActive)
            m_wnd.SetRedraw(FALSE);
    }
    ~CNoRedraw() {
        if (!m_bActive)
            return;
        m_wnd.SetRedraw(TRUE);
        m_wnd.Invalidate();
    }
    CNoRedraw(const CNoRedraw&) = delete;
    CNoRedraw& operator=(const CNoRedraw&) = delete;

private:
    CWnd& m_wnd;
    const BOOL m_bActive;
};
