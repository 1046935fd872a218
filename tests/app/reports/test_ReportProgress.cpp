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
