// Tests of the countdown before a scheduled archive run (CArchiveWizardStart)
// and of the run's progress dialog (CArchiveCallsProgressDlg), without real
// input: the texts that sum up the schedule, the snooze spans, Start, Exit,
// the two minutes counted down by the dialog's own tick, and the progress
// dialog that closes with OK once the worker is not running.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveCallsProgressDlg.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveWizardStart.h"
#include "JobArchScheduler.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include "XHyperLink.h"

#include "framework/Ole.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The one application object of the test program; it records the message prompts, and SetUp clears
// them so each test sees only its own.
CAnsweringApp theApp;

using smalldlg::WindowText;

// The countdown with its one-second tick in the test's hands.
class CTestCountdown : public CArchiveWizardStart {
public:
    using CArchiveWizardStart::GetRemainingSeconds;
    using CArchiveWizardStart::Tick;
};

// A countdown that only the test ticks: its own timer would take a second off
// whenever the test reaches it more than a second after it opened.
class CManualCountdown : public CTestCountdown {
public:
    // The base sets up the dialog and starts its one-second timer, and the timer is then killed by
    // its id. From then on, only the test's Tick calls change the count, and the base's result is
    // passed on unchanged.
    BOOL OnInitDialog() override {
        const BOOL result = CTestCountdown::OnInitDialog();
        KillTimer(kCountdownTimerId);
        return result;
    }
};

// Poll is made public so that a step of the script can have the dialog look at the run at the
// moment the test chooses.
class CTestProgress : public CArchiveCallsProgressDlg {
public:
    using CArchiveCallsProgressDlg::Poll;
};

// Messages are pumped for 300 ms so the dialog has painted before the screen is captured. The
// rectangle grows by 6 pixels only on its right and bottom, where the shadow falls.
void SaveDialogPng(HWND hWnd, const char* name) {
    smalldlg::PumpTranslated(300);
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    rect.InflateRect(0, 0, 6, 6); // with the shadow
    SaveScreenPng(rect, name);
}

class ArchiveCountdownTest : public ::testing::Test {
protected:
    // OLE is initialised once for the whole suite, and a failure here stops the suite before any
    // test runs.
    static void SetUpTestSuite() { ASSERT_TRUE(AfxOleInit()); }
    // Each test gets store folders of its own under this suite's name.
    void SetUp() override {
        m_pFolders = std::make_unique<CStoreTestFolders>("ArchCountdown");
        theApp.m_prompts.clear();
    }
    // Both singletons are deleted, so the next test builds them afresh instead of inheriting this
    // test's schedule or manager in memory.
    void TearDown() override {
        CJobArchScheduler::DeleteInstance();
        CArchiveManager::DeleteInstance();
        m_pFolders.reset();
    }

    // Saves a schedule that the countdown reads as it opens.
    static void StoreSchedule(int days, int hour, int minute, int selection) {
        // The schedule is enabled, and its interval is in days. In the cases below, selection 0
        // reads as "All Calls" and 1 as "Only Un-archived Calls".
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        pSchedule->SetEnabled(1);
        pSchedule->SetDaysInterval(days);
        pSchedule->SetSelectionType(selection);
        pSchedule->SetArchivePath("D:\\Night Archive");
        // The date part is fixed and the seconds are zero; only the hour and minute come from the
        // caller. For example, (2, 0) gives the "at 02:00" of the texts.
        SYSTEMTIME at = {2026, 12, 0, 9, static_cast<WORD>(hour), static_cast<WORD>(minute), 0, 0};
        pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
        // Every later check reads this file, so the test stops if the save did not succeed.
        ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
        // The dialog reads the file, not what is in memory.
        CJobArchScheduler::DeleteInstance();
    }

    std::unique_ptr<CStoreTestFolders> m_pFolders;
};

// An interval of 0 or 1 reads as "Daily", and 7 or 30 as "Every N days". Every case shows the same
// two-minute countdown, link and snooze list, and a screenshot is taken only where png is set.
TEST_F(ArchiveCountdownTest, TheTextsSumUpTheScheduleScreen) {
    struct Case {
        int days;
        int selection;
        const char* schedule;
        const char* calls;
        const char* png;
    } const cases[] = {
        {1, 0, "Daily at 02:00", "All Calls", "ArchiveCountdown_daily.png"},
        {0, 1, "Daily at 02:00", "Only Un-archived Calls", nullptr},
        {7, 1, "Every 7 days, at 02:00", "Only Un-archived Calls", "ArchiveCountdown_weekly.png"},
        {30, 0, "Every 30 days, at 02:00", "All Calls", nullptr},
    };
    // Each case stores its own schedule before the dialog is built, because the dialog reads the
    // file as it opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedule);
        StoreSchedule(c.days, 2, 0, c.selection);
        CTestCountdown dlg;
        HWND hDlg = nullptr;
        std::string title, schedule, calls, countdown, link, snooze;
        std::vector<std::string> snoozeTexts;
        // The steps run while DoModal's loop runs. The first step finds the dialog and keeps its
        // handle for the next, which reads every text and then posts Cancel, so DoModal returns
        // IDCANCEL.
        CUiScript script(
            [&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
            {[&] { return (hDlg = FindThreadDialog()) != nullptr; },
             [&] {
                 title = WindowText(hDlg);
                 schedule = WindowText(::GetDlgItem(hDlg, IDC_ARCH_SCHEDULE_TEXT));
                 calls = WindowText(::GetDlgItem(hDlg, IDC_ARCH_SELECTION_TEXT));
                 countdown = WindowText(::GetDlgItem(hDlg, IDC_ARCH_COUNTDOWN));
                 // FromHandlePermanent yields only an object already attached to the control. The
                 // cast is therefore null unless the dialog subclassed the link as a CXHyperLink,
                 // and then link stays empty and its check fails.
                 auto* pLink = dynamic_cast<CXHyperLink*>(
                     CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_ARCH_VIEW_LINK)));
                 if (pLink != nullptr)
                     link = pLink->GetURL().GetString();
                 HWND hList = ::GetDlgItem(hDlg, IDC_ARCH_SNOOZE_LIST);
                 // CB_GETCOUNT returns -1 on an error, which leaves the loop with nothing to read.
                 const int count = static_cast<int>(::SendMessageA(hList, CB_GETCOUNT, 0, 0));
                 for (int i = 0; i < count; ++i) {
                     char text[64] = "";
                     ::SendMessageA(hList, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                     snoozeTexts.push_back(text);
                 }
                 // The combo's own text is its current entry, which is expected to be the first
                 // one.
                 snooze = WindowText(hList);
                 if (c.png != nullptr)
                     SaveDialogPng(hDlg, c.png);
                 ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                 return true;
             }});
        // Cancel ends the countdown without a snooze, so GetSnoozeSeconds stays 0.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(title, "Quarrit Job");
        EXPECT_EQ(schedule, c.schedule);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(countdown, "02:00");
        EXPECT_EQ(link, "D:\\Night Archive");
        EXPECT_EQ(snoozeTexts, (std::vector<std::string>{"1 minute", "5 minutes", "15 minutes",
                                                         "30 minutes", "1 hour", "2 hours"}));
        EXPECT_EQ(snooze, "1 minute");
        EXPECT_EQ(dlg.GetSnoozeSeconds(), 0);
    }
}

// The entry index follows the list's order: 0 is 60 s, 1 is 300, 2 is 900, 3 is 1800, 4 is 3600
// and 5 is 7200. With no entry, or with Start Now, the result is OK and no snooze is set; Exit
// gives IDCANCEL.
TEST_F(ArchiveCountdownTest, SnoozeStartAndExitEndTheDialog) {
    StoreSchedule(1, 2, 0, 0);
    struct Case {
        int entry;  // the snooze entry chosen; -1 none
        int button; // pressed
        INT_PTR result;
        LONGLONG seconds;
    } const cases[] = {
        {3, IDC_ARCH_BUTTON1, IDOK, 30 * 60}, {0, IDC_ARCH_BUTTON1, IDOK, 60},
        {1, IDC_ARCH_BUTTON1, IDOK, 5 * 60},  {2, IDC_ARCH_BUTTON1, IDOK, 15 * 60},
        {4, IDC_ARCH_BUTTON1, IDOK, 3600},    {5, IDC_ARCH_BUTTON1, IDOK, 7200},
        {-1, IDC_ARCH_BUTTON1, IDOK, 0},      {3, IDC_ARCH_START_NOW, IDOK, 0},
        {3, IDCANCEL, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        // One number names the case. For example, entry 3 gives 30000 plus the button's id, and
        // entry -1 gives a negative number.
        SCOPED_TRACE(c.entry * 10000 + c.button);
        CTestCountdown dlg;
        HWND hDlg = nullptr;
        std::string entryText;
        CUiScript script([&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
                         {[&] { return (hDlg = FindThreadDialog()) != nullptr; },
                          [&] {
                              // CB_SETCURSEL with -1 clears the selection, which makes the
                              // no-entry case. The button is sent BM_CLICK rather than posted to,
                              // so the dialog handles the press before this step returns.
                              HWND hList = ::GetDlgItem(hDlg, IDC_ARCH_SNOOZE_LIST);
                              ::SendMessageA(hList, CB_SETCURSEL, static_cast<WPARAM>(c.entry), 0);
                              entryText = WindowText(hList);
                              ::SendMessageA(::GetDlgItem(hDlg, c.button), BM_CLICK, 0, 0);
                              return true;
                          }});
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(dlg.GetSnoozeSeconds(), c.seconds);
        if (c.entry == 3) {
            EXPECT_EQ(entryText, "30 minutes");
        }
    }
}

// CManualCountdown is used so that the 1500 ms wait cannot also move the count. The 119 ticks take
// 120 seconds down to 1, and the 120th tick ends the dialog.
TEST_F(ArchiveCountdownTest, LeftAloneItStartsTheJobAfterTwoMinutes) {
    StoreSchedule(1, 2, 0, 0);
    CManualCountdown dlg;
    HWND hDlg = nullptr;
    std::vector<std::string> shown;
    // These start at values the checks reject, so a step that never runs makes the test fail.
    LONGLONG remainingBeforeLast = -1;
    bool openBeforeLast = false;
    const DWORD started = ::GetTickCount();
    CUiScript script([&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
                     {[&] { return (hDlg = FindThreadDialog()) != nullptr; },
                      // As late as a loaded machine may reach it.
                      [&] { return ::GetTickCount() - started > 1500; },
                      [&] {
                          HWND hText = ::GetDlgItem(hDlg, IDC_ARCH_COUNTDOWN);
                          // shown[i] is the text after i+1 ticks, which is 120-(i+1) seconds. So
                          // index 59 shows 60 s as 01:00, and index 118 shows 1 s as 00:01.
                          for (int i = 0; i < 119; ++i) {
                              dlg.Tick();
                              shown.push_back(WindowText(hText));
                          }
                          // Both are read before the last tick, because that tick closes the
                          // dialog.
                          remainingBeforeLast = dlg.GetRemainingSeconds();
                          openBeforeLast = ::IsWindowVisible(hDlg) != FALSE;
                          dlg.Tick();
                          return true;
                      }});
    // Running out counts as Start, so the result is IDOK with no snooze.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(shown.size(), 119u);
    EXPECT_EQ(shown[0], "01:59");
    EXPECT_EQ(shown[58], "01:01");
    EXPECT_EQ(shown[59], "01:00");
    EXPECT_EQ(shown[60], "00:59");
    EXPECT_EQ(shown[118], "00:01");
    EXPECT_EQ(remainingBeforeLast, 1);
    EXPECT_TRUE(openBeforeLast);
    EXPECT_EQ(dlg.GetSnoozeSeconds(), 0);
}

// The dialog's own timer ticks once a second: a few seconds take the text
// down from 02:00.
TEST_F(ArchiveCountdownTest, TheTimerCountsDownBySeconds) {
    StoreSchedule(1, 2, 0, 0);
    CTestCountdown dlg;
    HWND hDlg = nullptr;
    const DWORD started = ::GetTickCount();
    DWORD elapsed = 0;
    LONGLONG remaining = -1;
    std::string text;
    CUiScript script([&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
                     {[&] { return (hDlg = FindThreadDialog()) != nullptr; },
                      [&] { return ::GetTickCount() - started > 2500; },
                      [&] {
                          text = WindowText(::GetDlgItem(hDlg, IDC_ARCH_COUNTDOWN));
                          remaining = dlg.GetRemainingSeconds();
                          elapsed = ::GetTickCount() - started;
                          ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                          return true;
                      }});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // At least one tick, and at most one a second since before the dialog
    // opened: a loaded machine may deliver fewer, and reach the text later.
    EXPECT_LE(remaining, 119);
    // The count cannot lose more ticks than the whole seconds since started, which was taken
    // before the dialog opened. For example, 2600 ms elapsed allows no fewer than 118 seconds
    // remaining.
    EXPECT_GE(remaining, 120 - static_cast<LONGLONG>(elapsed / 1000)) << elapsed << " ms";
    // "mm:ss" needs six characters with its terminator; for example, 118 seconds formats as
    // "01:58".
    char expected[8] = "";
    ::wsprintfA(expected, "%02d:%02d", static_cast<int>(remaining / 60),
                static_cast<int>(remaining % 60));
    EXPECT_EQ(text, expected);
}

// If the IDOK sent in the first step ended the dialog, the Poll step would never run and Finished
// would fail. So the OK that DoModal returns must come from Poll.
TEST_F(ArchiveCountdownTest, TheProgressDialogClosesWithOKOnceTheRunHasEnded) {
    CTestProgress dlg;
    HWND hDlg = nullptr;
    std::string title;
    int lower = -1, upper = -1, position = -1;
    CUiScript script([&] { ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); },
                     {[&] { return (hDlg = FindThreadDialog()) != nullptr; },
                      [&] {
                          title = WindowText(hDlg);
                          HWND hBar = ::GetDlgItem(hDlg, IDC_ARCH_PROGRESS);
                          // The struct receives both bounds, whichever one the flag picks for the
                          // return value. The bar is expected at position 0 of the range 0 to 100.
                          PBRANGE range = {};
                          ::SendMessageA(hBar, PBM_GETRANGE, FALSE,
                                         reinterpret_cast<LPARAM>(&range));
                          lower = range.iLow;
                          upper = range.iHigh;
                          position = static_cast<int>(::SendMessageA(hBar, PBM_GETPOS, 0, 0));
                          SaveDialogPng(hDlg, "ArchiveProgress.png");
                          // Enter does not end it while the run goes on.
                          ::SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
                          return true;
                      },
                      [&] {
                          // No run: the first look closes it.
                          dlg.Poll();
                          return true;
                      }});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(title, "Archiving Calls Progress");
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
    EXPECT_EQ(position, 0);
}

} // namespace
