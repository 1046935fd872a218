// test_ReportProgress.cpp: a long report build shows its progress and can be
// cancelled; a quick one shows nothing.
#include "native/gtest.h"

#include "ProgressWnd.h"
#include "ReportProgress.h"

#include <windows.h>

namespace {

BOOL CALLBACK TakeProgressWindow(HWND hWnd, LPARAM lParam) {
    if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, CProgressWnd::kCancelId) != nullptr) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The thread's visible progress window, or none.
HWND FindProgressWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), TakeProgressWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Steps until the window shows or the steps run out; true when it showed.
bool StepUntilShown(CReportProgress& progress, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (!progress.Step())
            return false;
        if (i % 256 == 255) {
            if (FindProgressWindow() != nullptr)
                return true;
            Sleep(20);
        }
    }
    return FindProgressWindow() != nullptr;
}

WNDPROC g_barProc = nullptr;
int g_barPaints = 0;

LRESULT CALLBACK CountBarPaints(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT)
        ++g_barPaints;
    return CallWindowProcA(g_barProc, hWnd, message, wParam, lParam);
}

TEST(ReportProgress, AQuickBuildShowsNothing) {
    CReportProgress progress(nullptr, 10000);
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(progress.Step());
    EXPECT_EQ(FindProgressWindow(), nullptr);
}

TEST(ReportProgress, ALongBuildShowsItsWindowUntilItEnds) {
    {
        CReportProgress progress(nullptr, 100000);
        ASSERT_TRUE(StepUntilShown(progress, 100000));
        EXPECT_FALSE(progress.IsCancelled());
    }
    EXPECT_EQ(FindProgressWindow(), nullptr);
}

// However fast a build steps, its window is redrawn a few times a second: a
// redraw costs more than a thousand steps, and one every few hundred steps
// made the build of a report over 100,000 calls ten times slower.
TEST(ReportProgress, ALongBuildRedrawsItsBarAFewTimesASecond) {
    CReportProgress progress(nullptr, 100000000);
    ASSERT_TRUE(StepUntilShown(progress, 100000));
    HWND hBar = GetDlgItem(FindProgressWindow(), CProgressWnd::kProgressId);
    ASSERT_NE(hBar, nullptr);
    g_barPaints = 0;
    g_barProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountBarPaints)));
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 500) {
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(progress.Step());
    }
    const int elapsed = static_cast<int>(GetTickCount() - start);
    SetWindowLongPtrA(hBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_barProc));
    // The bar still moves; an update paints it at most twice (its new place
    // and the window's redraw), at most ten updates a second.
    EXPECT_GT(g_barPaints, 0);
    EXPECT_LE(g_barPaints, 2 * (elapsed / 100 + 1) + 2) << "in " << elapsed << " ms";
}

TEST(ReportProgress, CancelStopsEveryLaterStep) {
    CReportProgress progress(nullptr, 100000);
    ASSERT_TRUE(StepUntilShown(progress, 100000));
    HWND hWnd = FindProgressWindow();
    SendMessage(GetDlgItem(hWnd, CProgressWnd::kCancelId), BM_CLICK, 0, 0);
    bool stopped = false;
    for (int i = 0; i < 512 && !stopped; ++i)
        stopped = !progress.Step();
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_FALSE(progress.Step());
}

} // namespace
