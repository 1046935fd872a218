// PrintInfo.h: CPrintInfo, what a print job tells the window that prints it:
// the range of pages to print and the page being printed.
#pragma once

#include <windows.h>

struct CPrintInfo {
    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }

    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    // Counted from 1.
    UINT m_nCurPage = 1;
};
