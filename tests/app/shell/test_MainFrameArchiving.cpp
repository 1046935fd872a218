// Tests of the main frame's archiving: the hooks it gets at start-up arm timer
// 3 from the schedule, Settings and View Logs open the sheet "Quarrit Settings
// and Logs" on their pages, Run Scheduled Now asks first when the schedule is
// off, and the countdown's snooze and exit set timer 3 and record the skipped
// run. A scheduled run that deletes its originals takes them out of every open
// list; one whose log cannot be saved keeps them and tells why, when the frame
// shows if it was minimised; one refused at its start says so once and is no
// last run; a damaged log found at the start is told. The dialogs run
// modally, driven by scripts.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveTypeWindows.h"
#include "ChildFrm.h"
#include "JobArchScheduler.h"
#include "MainFrm.h"
#include "ZelDorvaneDoc.h"
#include "ZelDorvaneView.h"
#include "resource.h"

#include "ScoredFileListEntry.h"

#include "tests/app/SkinnedAnsweringApp.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/support/MdiScaffold.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include "Common/SharedFile.h"
#include "framework/Ole.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

CSkinnedAnsweringApp theApp;

std::string TextOf(HWND hWnd) {
    char text[512] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// The first descendant of hParent with the control id, or null.
struct SIdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<SIdSearch*>(lParam);
    if (::GetDlgCtrlID(hWnd) != pSearch->id)
        return TRUE;
    pSearch->found = hWnd;
    return FALSE;
}

HWND DescendantWithId(HWND hParent, int nID) {
    SIdSearch search = {nID, nullptr};
    ::EnumChildWindows(hParent, &MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class MainFrameArchivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        theApp.SetCurrentSkin("Office 2003");
        theApp.m_prompts.clear();
        theApp.m_icons.clear();
        theApp.m_answers.clear();
        m_pFolders = std::make_unique<CStoreTestFolders>("FrameArchiving");
        CSettings::GetInstance()->Load();
    }

    void TearDown() override {
        for (int i = 0; i < 20; ++i)
            theApp.m_answers.push_back(IDNO);
        if (m_pFrame != nullptr)
            m_scaffold.TearDown();
        CMainFrame::SetArchiveHooks({nullptr, nullptr, nullptr, nullptr});
        theApp.m_answers.clear();
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::DeleteInstance();
        CArchiveManager::DeleteInstance();
        CSettings::DeleteInstance();
        m_pFolders.reset();
        PumpPending();
    }

    // The schedule in its file, as the frame reads it when it is made.
    static void StoreSchedule(int enabled, LONGLONG scheduledTime) {
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        pSchedule->SetEnabled(enabled);
        pSchedule->SetDaysInterval(1);
        pSchedule->SetScheduledTime(scheduledTime);
        pSchedule->SetArchiveType(kArchiveDisk);
        ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
    }

    // The frame with the archiving's own hooks, as the program makes it.
    void MakeFrame() {
        CMainFrame::InstallArchiving();
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_scaffold.SetUp(new CDocManager, IDR_ZELTYPE, RUNTIME_CLASS(CZelDorvaneDoc),
                                     RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CZelDorvaneView),
                                     m_pFrame, IDR_MAINFRAME, CSize(1000, 700)));
        Settle(200);
    }

    // A time value a number of days from now.
    static LONGLONG DaysAhead(int days) {
        return static_cast<LONGLONG>(time(nullptr)) + days * 86400LL;
    }

    // A recording of the test's folder, below sub.
    std::string Recording(const std::string& sub, const std::string& name, int32_t startTime) {
        RecordingFields fields;
        fields.userId = "2101";
        fields.startTime = startTime;
        fields.duration = 5;
        ::CreateDirectoryA(m_files.File(sub).c_str(), nullptr);
        const std::string path = m_files.File(sub + "\\" + name);
        EXPECT_TRUE(WriteWholeFile(path, MakeRecord(fields) + std::string(4000, 'a')));
        return path;
    }
    // A new list window of the frame showing these recordings.
    CZelDorvaneView* OpenList(const std::vector<std::string>& paths) {
        m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
        CZelDorvaneView* pView = m_pFrame->GetActiveListView();
        if (pView == nullptr)
            return nullptr;
        for (const std::string& path : paths) {
            CScoredFileListEntry* pEntry = new CScoredFileListEntry;
            pEntry->SetPath(path.c_str());
            pEntry->LoadHeader("");
            if (!pView->GetDocument()->AddRecording(pEntry, TRUE))
                delete pEntry;
        }
        pView->ShowList(CZelDorvaneDoc::kCustomList, CKWString());
        return pView;
    }
    static std::vector<std::string> Listed(CZelDorvaneView* pView) {
        std::vector<std::string> paths;
        for (int i = 0; i < pView->GetDocument()->GetRecordingCount(); ++i)
            paths.push_back(pView->GetDocument()->GetRecording(i)->GetPath());
        return paths;
    }
    // The scheduled job in the schedule's file, which the countdown reads: the
    // folder space deleted after it is archived to a folder of the test's own.
    void ScheduleDeleting(const std::string& space) {
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        pSchedule->GetArchiveSpace().RemoveAll();
        pSchedule->AddSpaceFolder(space.c_str());
        pSchedule->SetEnabled(1);
        pSchedule->SetArchiveType(kArchiveDisk);
        pSchedule->SetMediaProcessing(1);
        pSchedule->SetStructureType(0);
        pSchedule->SetThreshold(0, 0);
        pSchedule->SetArchivePath(m_archive.Path().c_str());
        pSchedule->SetArchiveName("Job");
        ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
    }
    // Run Scheduled Now, started from its countdown; before is done first
    // once the countdown shows. Returns once the run's outcome is told.
    void RunScheduledNow(const std::function<void()>& before = nullptr) {
        HWND hCountdown = nullptr;
        CUiScript script(
            [&] { ::PostMessageA(hCountdown, WM_COMMAND, IDCANCEL, 0); },
            {[&] { return (hCountdown = FindThreadDialog(m_pFrame->m_hWnd)) != nullptr; },
             [&] {
                 if (before)
                     before();
                 ::SendMessageA(::GetDlgItem(hCountdown, IDC_ARCH_START_NOW), BM_CLICK, 0, 0);
                 return true;
             }});
        m_pFrame->SendMessage(WM_COMMAND, ID_RUN_SCHEDULED_NOW);
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(CArchiveManager::GetInstance()->IsRunning());
    }

    CTempFolder m_files;
    CTempFolder m_archive;

    std::unique_ptr<CStoreTestFolders> m_pFolders;
    CMdiScaffold m_scaffold;
    CMainFrame* m_pFrame = nullptr;
};

TEST_F(MainFrameArchivingTest, TimerThreeFollowsTheStoredSchedule) {
    struct Case {
        int enabled;
        bool armed;
    } const cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        StoreSchedule(c.enabled, DaysAhead(2));
        CJobArchScheduler::DeleteInstance();
        MakeFrame();
        EXPECT_EQ(m_pFrame->IsArchiveTimerSet(), c.armed);
        m_scaffold.TearDown();
        m_pFrame = nullptr;
    }
}

// A run due after January 2038 lies beyond the frame's 32-bit times: the timer
// waits in steps and, when one comes due, arms itself again instead of
// starting the run (whose countdown would show).
TEST_F(MainFrameArchivingTest, TimerThreeWaitsForARunPast2038) {
    StoreSchedule(1, 2222128800LL); // June 2040
    CJobArchScheduler::DeleteInstance();
    MakeFrame();
    ASSERT_TRUE(m_pFrame->IsArchiveTimerSet());
    bool countdown = false;
    CUiScript script({[&] {
        HWND hDialog = FindThreadDialog(m_pFrame->m_hWnd);
        if (hDialog == nullptr)
            return false;
        countdown = true;
        ::PostMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    }});
    m_pFrame->SendMessage(WM_TIMER, CMainFrame::kArchiveTimerId);
    PumpPending();
    EXPECT_FALSE(countdown);
    EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
    EXPECT_EQ(CJobArchScheduler::GetInstance()->GetLastJobTime(), 0);
    EXPECT_FALSE(CArchiveManager::GetInstance()->IsRunning());
}

// A schedule asked for its next run moves a run that has come due on to the
// one after it, as the archive schedule does.
LONG g_due = 0;
int g_runs = 0;
bool NextRunMovingOn(LONG& when) {
    const LONG now = static_cast<LONG>(time(nullptr));
    while (g_due <= now)
        g_due += 86400;
    when = g_due;
    return true;
}
void CountRun(CMainFrame*) {
    ++g_runs;
}

TEST_F(MainFrameArchivingTest, TimerThreeStartsTheRunItWasArmedFor) {
    MakeFrame();
    CMainFrame::SetArchiveHooks({nullptr, NextRunMovingOn, CountRun, nullptr});
    g_runs = 0;
    g_due = static_cast<LONG>(time(nullptr)) + 1;
    m_pFrame->ScheduleArchiveTimer();
    ASSERT_TRUE(m_pFrame->IsArchiveTimerSet());
    // Before its time (a step of a long wait) it waits on; at its time the run
    // starts although the schedule already names the next day's.
    m_pFrame->SendMessage(WM_TIMER, CMainFrame::kArchiveTimerId);
    EXPECT_EQ(g_runs, 0);
    EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
    EXPECT_TRUE(PumpUntil([] { return g_runs > 0; }));
    EXPECT_EQ(g_runs, 1);
}

TEST_F(MainFrameArchivingTest, SettingsAndViewLogsOpenTheSheetOnTheirPages) {
    MakeFrame();
    struct Case {
        UINT command;
        int control; // a control of the page that shows
    } const cases[] = {{ID_ARCHIVE_SETTINGS, IDC_ARCH_ENABLED},
                       {ID_ARCHIVE_LOGS, IDC_ARCH_JOB_LIST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        HWND hSheet = nullptr;
        std::string title;
        bool pageShown = false;
        CUiScript script([&] { ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0); },
                         {[&] { return (hSheet = FindThreadDialog(m_pFrame->m_hWnd)) != nullptr; },
                          [&] {
                              title = TextOf(hSheet);
                              HWND hPage = reinterpret_cast<HWND>(
                                  ::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                              pageShown =
                                  hPage != nullptr && ::GetDlgItem(hPage, c.control) != nullptr;
                              ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0);
                              return true;
                          }});
        m_pFrame->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(title, "Quarrit Settings and Logs");
        EXPECT_TRUE(pageShown);
    }
}

// The call list's write commands reach the frame, which opens the archive
// wizard for the list with the command's archive type; then every row of the
// archive types' windows' table does so with its own.
TEST_F(MainFrameArchivingTest, TheListsWriteCommandsOpenTheWizardOfTheirType) {
    MakeFrame();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_NEW);
    CZelDorvaneView* pView = m_pFrame->GetActiveListView();
    ASSERT_NE(pView, nullptr);
    struct Case {
        UINT command;
        const char* method;
    } const cases[] = {{ID_ARCHIVE_ZIP, "ZIP"}, {ID_ARCHIVE_DISK, "DISK"}, {ID_ARCHIVE_ISO, "ISO"}};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const SArchiveTypeWindows& row : kArchiveTypeWindows)
        all.push_back({row.command, GetArchiveTypeName(row.type)});
    for (const Case& c : all) {
        SCOPED_TRACE(c.method);
        HWND hWizard = nullptr;
        std::string title, method;
        CUiScript script([&] { ::PostMessageA(hWizard, WM_COMMAND, IDCANCEL, 0); },
                         {[&] { return (hWizard = FindThreadDialog(m_pFrame->m_hWnd)) != nullptr; },
                          [&] {
                              title = TextOf(hWizard);
                              method = TextOf(DescendantWithId(hWizard, IDC_ARCH_TEXT_METHOD));
                              ::PostMessageA(hWizard, WM_COMMAND, IDCANCEL, 0);
                              return true;
                          }});
        pView->SendMessage(WM_COMMAND, c.command);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(title, "Quarrit Job Wizard");
        EXPECT_EQ(method, c.method);
    }
}

TEST_F(MainFrameArchivingTest, RunScheduledNowAsksFirstWhenTheScheduleIsOff) {
    StoreSchedule(0, 0);
    MakeFrame();
    const std::string question =
        "\x91Scheduler is not Enabled, would you like to Modify Settings now?";
    // No: nothing opens.
    theApp.m_answers.push_back(IDNO);
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_SCHEDULED_NOW);
    EXPECT_EQ(theApp.m_prompts, std::vector<std::string>{question});
    EXPECT_FALSE(m_pFrame->IsArchiveTimerSet());

    // Yes: the settings; enabling the schedule there and applying arms timer 3.
    theApp.m_prompts.clear();
    theApp.m_answers.push_back(IDYES);
    HWND hSheet = nullptr;
    CUiScript script([&] { ::PostMessageA(hSheet, WM_COMMAND, IDCANCEL, 0); },
                     {[&] { return (hSheet = FindThreadDialog(m_pFrame->m_hWnd)) != nullptr; },
                      [&] {
                          HWND hPage = reinterpret_cast<HWND>(
                              ::SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
                          ::SendMessageA(::GetDlgItem(hPage, IDC_ARCH_ENABLED), BM_CLICK, 0, 0);
                          ::SendMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
                          return true;
                      },
                      [&] {
                          ::PostMessageA(hSheet, WM_COMMAND, IDOK, 0);
                          return true;
                      }});
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_SCHEDULED_NOW);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(theApp.m_prompts, std::vector<std::string>{question});
    EXPECT_EQ(CJobArchScheduler::GetInstance()->IsEnabled(), 1);
    EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
}

TEST_F(MainFrameArchivingTest, TheCountdownSnoozesOrSkipsTheRun) {
    StoreSchedule(1, DaysAhead(3));
    MakeFrame();
    struct Case {
        int button;
        bool skipped; // the schedule records the run as done now
    } const cases[] = {{IDC_ARCH_BUTTON1, false}, {IDCANCEL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CJobArchScheduler::GetInstance()->SetLastJobTime(0);
        HWND hCountdown = nullptr;
        std::string title;
        CUiScript script(
            [&] { ::PostMessageA(hCountdown, WM_COMMAND, IDCANCEL, 0); },
            {[&] { return (hCountdown = FindThreadDialog(m_pFrame->m_hWnd)) != nullptr; },
             [&] {
                 title = TextOf(hCountdown);
                 ::SendMessageA(::GetDlgItem(hCountdown, IDC_ARCH_SNOOZE_LIST), CB_SETCURSEL, 3,
                                0); // 30 minutes
                 ::SendMessageA(::GetDlgItem(hCountdown, c.button), BM_CLICK, 0, 0);
                 return true;
             }});
        const LONGLONG before = static_cast<LONGLONG>(time(nullptr));
        m_pFrame->SendMessage(WM_COMMAND, ID_RUN_SCHEDULED_NOW);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(title, "Quarrit Job");
        EXPECT_TRUE(m_pFrame->IsArchiveTimerSet());
        const LONGLONG last = CJobArchScheduler::GetInstance()->GetLastJobTime();
        if (c.skipped) {
            EXPECT_GE(last, before);
            EXPECT_LE(last, static_cast<LONGLONG>(time(nullptr)));
        } else {
            EXPECT_EQ(last, 0);
        }
        // Neither runs anything: no message.
        EXPECT_TRUE(theApp.m_prompts.empty());
        EXPECT_FALSE(CArchiveManager::GetInstance()->IsRunning());
    }
}

// Whatever list shows them, the recordings a scheduled run deleted leave it.
TEST_F(MainFrameArchivingTest, AScheduledDeleteTakesTheCallsOutOfEveryOpenList) {
    const std::string first = Recording("space", "2101-first.zel", 1767225601);
    const std::string second = Recording("space", "2101-second.zel", 1767225602);
    const std::string other = Recording("elsewhere", "2101-other.zel", 1767225603);
    StoreSchedule(1, DaysAhead(3));
    MakeFrame();
    ScheduleDeleting(m_files.File("space"));
    CZelDorvaneView* pAll = OpenList({first, other, second});
    CZelDorvaneView* pOne = OpenList({second});
    ASSERT_NE(nullptr, pAll);
    ASSERT_NE(nullptr, pOne);
    RunScheduledNow();
    EXPECT_FALSE(FileExists(first));
    EXPECT_FALSE(FileExists(second));
    EXPECT_EQ(std::vector<std::string>{"Archive Calls finished: 2 (from 2) calls archived."},
              theApp.m_prompts);
    EXPECT_EQ(std::vector<std::string>{other}, Listed(pAll));
    EXPECT_EQ(1, pAll->GetList().GetItemCount());
    EXPECT_TRUE(Listed(pOne).empty());
    EXPECT_EQ(0, pOne->GetList().GetItemCount());
}

// A log that cannot be saved keeps every original, and the run's outcome says
// why; a frame minimised while the run ends shows it when it is restored.
TEST_F(MainFrameArchivingTest, AnUnsavableLogKeepsTheCallsAndTheOutcomeWaitsForTheFrame) {
    const std::string first = Recording("space", "2101-first.zel", 1767225601);
    StoreSchedule(1, DaysAhead(3));
    MakeFrame();
    ScheduleDeleting(m_files.File("space"));
    const std::string log = m_files.File("archive.log");
    ASSERT_TRUE(::CreateDirectoryA(log.c_str(), nullptr));
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    CZelDorvaneView* pView = OpenList({first});
    ASSERT_NE(nullptr, pView);
    RunScheduledNow([&] { m_pFrame->ShowWindow(SW_MINIMIZE); });
    PumpPending();
    EXPECT_TRUE(FileExists(first));
    EXPECT_EQ(std::vector<std::string>{first}, Listed(pView));
    EXPECT_TRUE(theApp.m_prompts.empty()) << "no box while the frame is minimised";

    m_pFrame->ShowWindow(SW_RESTORE);
    EXPECT_TRUE(PumpUntil([] { return !theApp.m_prompts.empty(); }));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& text = theApp.m_prompts[0];
    EXPECT_EQ(0u, text.find("Archive Calls finished: 1 (from 1) calls archived.\n\n")) << text;
    EXPECT_NE(std::string::npos, text.find("Your archive log could not be saved to\n" + log +
                                           "\n\nA folder stands where the file should be."))
        << text;
    EXPECT_NE(std::string::npos, text.find("\n\nThe original calls were not deleted.")) << text;
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[0]);
    // Shown once.
    m_pFrame->ShowWindow(SW_MINIMIZE);
    m_pFrame->ShowWindow(SW_RESTORE);
    PumpPending();
    EXPECT_EQ(1u, theApp.m_prompts.size());
}

// A scheduled run refused at its start (its archive folder is the folder of
// the recordings) says so in one box, in the program's words rather than a
// class's, and no box follows as if it had archived; the schedule's last run
// stays the one before.
TEST_F(MainFrameArchivingTest, ARefusedScheduledRunSaysSoOnceAndIsNoLastRun) {
    const std::string first = Recording("space", "2101-first.zel", 1767225601);
    StoreSchedule(1, DaysAhead(3));
    MakeFrame();
    ScheduleDeleting(m_files.File("space"));
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    pSchedule->SetArchivePath(m_files.Path().c_str());
    pSchedule->SetArchiveName("space");
    pSchedule->SetLastJobTime(1767000000);
    ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
    RunScheduledNow();
    PumpPending();
    EXPECT_TRUE(FileExists(first));
    ASSERT_EQ(1u, theApp.m_prompts.size()) << theApp.m_prompts.back();
    const std::string& text = theApp.m_prompts[0];
    EXPECT_EQ(0u, text.find("The archive folder ")) << text;
    EXPECT_NE(std::string::npos, text.find(" is the folder of the recordings to archive (" +
                                           m_files.File("space") + "): nothing was archived."))
        << text;
    EXPECT_NE(std::string::npos, ReadWholeFile(static_cast<const char*>(pSchedule->GetFilePath()))
                                     .find("<LastJobTime>1767000000</LastJobTime>"));
}

// An archive log found damaged at the start is set aside at once, and the
// user is told where it is kept, once.
TEST_F(MainFrameArchivingTest, ADamagedLogAtTheStartIsTold) {
    // The test's own log: the default one lies in the prefix's configuration
    // folder, where its damaged copies set aside would pile up.
    const std::string log = m_files.File("archive.log");
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    const std::string damaged = "<Root>\r\n   <entry id = 5>\r\n      <target>C:\\x</tar";
    ASSERT_TRUE(WriteWholeFile(log, damaged));
    MakeFrame();
    EXPECT_TRUE(PumpUntil([] { return !theApp.m_prompts.empty(); }));
    PumpPending();
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& text = theApp.m_prompts[0];
    EXPECT_EQ(0u, text.find("Your archive log could not be read from\n" + log +
                            "\n\nThe file has been kept as\n" + log + ".unreadable-"))
        << text;
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[0]);
}

// The archive log and the schedule found damaged at the start are told as
// every shared file's problems are: the frame shows them together in one box
// once it shows, and once.
TEST_F(MainFrameArchivingTest, ADamagedLogAndScheduleAtTheStartAreToldTogetherOnce) {
    const std::string log = m_files.File("archive.log");
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    const std::string schedule(CJobArchScheduler::GetInstance()->GetFilePath());
    ASSERT_TRUE(WriteWholeFile(log, "archive log\r\n"));
    ASSERT_TRUE(WriteWholeFile(schedule, "schedule\r\n"));
    MakeFrame();
    EXPECT_TRUE(PumpUntil([] { return !theApp.m_prompts.empty(); }));
    PumpPending();
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& text = theApp.m_prompts[0];
    EXPECT_NE(std::string::npos,
              text.find("Your archive schedule could not be read from\n" + schedule))
        << text;
    EXPECT_NE(std::string::npos, text.find("Your archive log could not be read from\n" + log))
        << text;
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[0]);
}

} // namespace
