// Tests of TextFit: a text's width in a window's own font, as the window's own
// context measures it, with a font set and with none; and the date-and-time
// samples spanning the user's formats.
#include "native/gtest.h"

#include "TextFit.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"

#include <algorithm>
#include <string>

namespace {

CAnsweringApp theApp;

// What the window's own context makes of the text in the window's font.
int WidthInWindowContext(HWND hWnd, const char* text) {
    HDC hDC = ::GetDC(hWnd);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? hFont : ::GetStockObject(SYSTEM_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, text, lstrlenA(text), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hWnd, hDC);
    return size.cx;
}

TEST(TextFitTest, WidthsAreThoseOfTheWindowsOwnFont) {
    smalldlg::CHostWnd host;
    ASSERT_TRUE(host.Make("TextFit", CRect(40, 40, 400, 200)));
    const HWND hStatic = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20,
                                           host.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hStatic, nullptr);
    HFONT hBig = ::CreateFontA(-24, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               VARIABLE_PITCH | FF_SWISS, "Arial");
    const HFONT fonts[] = {nullptr, static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), hBig};
    int widths[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ::SendMessageA(hStatic, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[i]), FALSE);
        for (const char* text : {"Duration:", "12/28/2028 10:58:58 PM", ""}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(TextWidthIn(hStatic, text), WidthInWindowContext(hStatic, text));
        }
        widths[i] = TextWidthIn(hStatic, "Duration:");
    }
    EXPECT_LT(widths[1], widths[2]);
    EXPECT_EQ(TextWidthIn(hStatic, ""), 0);

    // The widest sample is the one measured for a date and time.
    int widest = 0;
    for (const CString& sample : WidestDateTimeSamples())
        widest = std::max(widest, TextWidthIn(hStatic, sample));
    EXPECT_EQ(DateTimeTextWidthIn(hStatic), widest);
    EXPECT_GT(widest, widths[2]);
    ::DestroyWindow(hStatic);
    ::DeleteObject(hBig);
}

} // namespace
