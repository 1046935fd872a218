// TextFit.cpp: text widths in a window's own font.
#include "TextFit.h"

#include <algorithm>

int TextWidthIn(HWND hWnd, const char* lpszText) {
    // A memory context measures as the window's own does, and costs no Wine
    // server calls where the window's costs about ten.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    if (hDC == nullptr)
        return 0;
    HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? hFont : ::GetStockObject(SYSTEM_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, lpszText, lstrlenA(lpszText), &size);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return size.cx;
}

// The interface faces draw every digit at one width, so the digits themselves
// matter less than their count and the longest day part.
std::vector<CString> WidestDateTimeSamples() {
    std::vector<CString> samples;
    for (WORD wHour : {10, 22}) {
        SYSTEMTIME time = {};
        time.wYear = 2028;
        time.wMonth = 12;
        time.wDay = 28;
        time.wHour = wHour;
        time.wMinute = 58;
        time.wSecond = 58;
        char szDate[80] = "";
        char szTime[80] = "";
        ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, szDate,
                         sizeof(szDate));
        ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, szTime, sizeof(szTime));
        samples.push_back(CString(szDate) + " " + szTime);
    }
    return samples;
}

int DateTimeTextWidthIn(HWND hWnd) {
    int nWidest = 0;
    for (const CString& sample : WidestDateTimeSamples())
        nWidest = std::max(nWidest, TextWidthIn(hWnd, sample));
    return nWidest;
}
