// GuideShots: the screenshots of the user guides (guides/*.html), taken from
// the program itself as a user sees it with the sample recordings: the start
// script's first-run profile (FirstRunProfile.h) over the samples in
// C:\Recordings, with the samples' passphrase remembered, a score form of four
// questions and the scheduled archive job set up, as a user who has used the
// program for a while has them. One run of the program takes every picture,
// in the order a guide's reader meets the windows; each picture is a test
// case, so that one window that fails does not hide the others.
//   guide_shots <folder>    writes the PNG files into folder (a Windows path)
// The build runs it on a display and in a Wine prefix of its own
// (guides/take-shots.sh).
#include "native/gtest.h"

#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "ArchiveTypes.h"
#include "JobArchScheduler.h"
#include "OutlookBar.h"
#include "ReportDialogsRes.h"
#include "ScoreCallRes.h"
#include "ScoreFormsRes.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/app/SavedScoreForm.h"
#include "tests/support/SampleRecordings.h"
#include "tests/tools/FirstRunProfile.h"

#include "Common/Settings.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string g_folder; // where the pictures go, with a trailing backslash

const char kRecordings[] = "C:\\Recordings";
const char kArchive[] = "C:\\Archive";
const DWORD kArchiveRunMs = 180000;

std::string LogonName() {
    char name[256] = "";
    DWORD size = sizeof(name);
    ::GetUserNameA(name, &size);
    return name;
}

// Empties a folder of its files, or makes it.
void EmptyFolder(const std::string& folder) {
    ::CreateDirectoryA(folder.c_str(), nullptr);
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "\\*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileA((folder + "\\" + found.cFileName).c_str());
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
}

// A nightly ISO image of the recorders' folder, next due tomorrow at 02:00.
void SaveSchedule() {
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    pSchedule->LoadSchedule();
    pSchedule->SetEnabled(1);
    pSchedule->GetArchiveSpace().Add(CKWString(kRecordings));
    pSchedule->SetArchiveType(kArchiveIso);
    pSchedule->SetArchivePath(kArchive);
    pSchedule->SetArchiveName("Nightly Calls");
    pSchedule->SetThreshold(700, 1);
    pSchedule->SetDaysInterval(1);
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    SYSTEMTIME at = now;
    at.wHour = 2;
    at.wMinute = at.wSecond = at.wMilliseconds = 0;
    FILETIME file;
    ::SystemTimeToFileTime(&at, &file);
    ULARGE_INTEGER ticks = {{file.dwLowDateTime, file.dwHighDateTime}};
    ticks.QuadPart += 24ULL * 3600 * 10000000; // tomorrow
    file = {ticks.LowPart, ticks.HighPart};
    ::FileTimeToSystemTime(&file, &at);
    pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
    ASSERT_TRUE(pSchedule->SaveSchedule().saved);
    CJobArchScheduler::DeleteInstance();
}

class GuideShots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_configuration.reset(new CPrivateConfiguration);
        UseProgramNames();
        EmptyFolder(kRecordings);
        EmptyFolder(kArchive);
        const std::string folder = std::string(kRecordings) + "\\";
        const std::vector<SSampleRecording> samples = MakeSampleRecordings(folder);
        ASSERT_FALSE(samples.empty());
        s_count = static_cast<int>(samples.size());
        PrepareFirstRunProfile(folder, samples);
        CSettings* pSettings = CSettings::GetInstance();
        pSettings->Load();
        pSettings->SetPassphrase(kSamplePassphrase);
        pSettings->SetSavePassphrase(TRUE);
        pSettings->Save();
        CSettings::DeleteInstance();
        // A review form as a supervisor makes one: two scaled questions and
        // two yes/no ones, made by this user two days ago.
        SaveScoreForm("Customer Care Review", LogonName().c_str(),
                      static_cast<LONG>(time(nullptr)) - 2 * 86400,
                      {{"Greets the caller by name", CQuestion::TYPE_SCALE, 40},
                       {"Finds out what the caller needs", CQuestion::TYPE_SCALE, 30},
                       {"Offers a follow-up call", CQuestion::TYPE_YESNO, 20},
                       {"Thanks the caller", CQuestion::TYPE_YESNO, 10}});
        SaveSchedule();

        s_program.reset(new CProgram);
        ASSERT_TRUE(s_program->Start());
        s_hMain = s_program->WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, s_hMain);
        ASSERT_TRUE(WaitFor([] { return (s_hList = VisibleListWithCount(s_hMain, s_count)); }))
            << "the play history of the samples opens at start-up";
        ::Sleep(1500);
    }
    static void TearDownTestSuite() {
        if (s_program != nullptr && s_hMain != nullptr && s_program->IsRunning())
            ExitProgram(*s_program, s_hMain, *s_configuration);
        s_program.reset();
        s_configuration.reset();
    }
    void SetUp() override {
        ASSERT_NE(nullptr, s_hList) << "the program did not start";
        Foreground(s_hMain);
    }

    // Waits for the program's window with the title, other than the main
    // window, and lets it paint.
    static HWND Opened(const char* title, DWORD nMs = kDialogTimeoutMs) {
        HWND hWnd = s_program->WaitForWindow(title, nMs, s_hMain);
        EXPECT_NE(nullptr, hWnd) << title << " did not open";
        return hWnd;
    }
    // The mouse out of the way (no tooltip, no lit button), the paint on the
    // screen, the picture.
    static void Shot(HWND hWnd, const char* name) {
        SendMouseMove({::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1});
        ::Sleep(1000);
        SaveWindowPng(hWnd, (g_folder + name).c_str());
    }
    static void Command(HWND hWnd, int nID) { ::PostMessageA(hWnd, WM_COMMAND, nID, 0); }
    static void Close(HWND hWnd) {
        Command(hWnd, IDCANCEL);
        if (!WaitFor([&] { return !::IsWindowVisible(hWnd); }, kDialogTimeoutMs))
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hWnd) || !::IsWindowVisible(hWnd); },
                            kDialogTimeoutMs));
        ::Sleep(300);
    }
    // The main window's command opens the window with the title: its picture,
    // and the window closed again.
    static void ShootCommand(int nID, const char* title, const char* name) {
        Command(s_hMain, nID);
        HWND hWnd = Opened(title);
        if (hWnd == nullptr)
            return;
        Shot(hWnd, name);
        Close(hWnd);
    }
    // Selects a row of the call list with a click.
    static void SelectRow(int row) {
        Click(ListRowPoint(s_hList, row));
        EXPECT_TRUE(WaitFor(
            [&] { return ::SendMessageA(s_hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == row; },
            5000));
    }
    // Settings > Quarrit > Run Scheduled Now: the countdown (its picture when
    // named), then Start, up to the message that ends the run.
    static void RunScheduledJob(const char* countdownShot) {
        Command(s_hMain, ID_RUN_SCHEDULED_NOW);
        HWND hCountdown = Opened("Quarrit Job");
        if (hCountdown == nullptr)
            return;
        if (countdownShot != nullptr)
            Shot(hCountdown, countdownShot);
        Click(Center(::GetDlgItem(hCountdown, IDC_ARCH_START_NOW)));
        std::string text;
        HWND hBox = WaitForMessageBox(*s_program, s_hMain, text, kArchiveRunMs);
        EXPECT_NE(nullptr, hBox) << "the run ends with a message";
        if (hBox != nullptr) {
            EXPECT_NE(std::string::npos, text.find("finished")) << text;
            Click(Center(::GetDlgItem(hBox, IDOK)));
            EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hBox); }, kDialogTimeoutMs));
        }
    }

    static std::unique_ptr<CPrivateConfiguration> s_configuration;
    static std::unique_ptr<CProgram> s_program;
    static HWND s_hMain;
    static HWND s_hList;
    static int s_count;
};

std::unique_ptr<CPrivateConfiguration> GuideShots::s_configuration;
std::unique_ptr<CProgram> GuideShots::s_program;
HWND GuideShots::s_hMain = nullptr;
HWND GuideShots::s_hList = nullptr;
int GuideShots::s_count = 0;

// "The main window with the Access Panel on the left, a call list in the
// middle and the Player Panel below it."
TEST_F(GuideShots, MainWindow) {
    Shot(s_hMain, "main-window.png");
}

// "A call list with the call being played selected." and "The Player Panel
// playing a call.": the first call, double-clicked.
TEST_F(GuideShots, CallListAndPlayer) {
    DoubleClick(ListRowPoint(s_hList, 0));
    HWND hPause = ChildWithId(s_hMain, IDC_PAUSE);
    ASSERT_NE(nullptr, hPause);
    ASSERT_TRUE(WaitFor([&] { return IsShown(hPause); }, 10000)) << "the call plays";
    ::Sleep(1500);
    Shot(s_hMain, "call-list.png");
    // The Player Panel: the bar on the frame's dock bar that holds the player.
    HWND hBar = hPause;
    while (hBar != nullptr && ::GetParent(::GetParent(hBar)) != s_hMain)
        hBar = ::GetParent(hBar);
    ASSERT_NE(nullptr, hBar);
    Shot(hBar, "player.png");
    HWND hStop = ChildWithId(s_hMain, IDC_STOP);
    ASSERT_NE(nullptr, hStop);
    ::PostMessageA(::GetParent(hStop), WM_COMMAND, MAKEWPARAM(IDC_STOP, BN_CLICKED),
                   reinterpret_cast<LPARAM>(hStop));
    EXPECT_TRUE(WaitFor([&] { return !IsShown(hPause); }, 5000));
}

// "Create Recording List with one folder to search.": the sample folder's
// shortcut in My Shortcuts, double-clicked.
TEST_F(GuideShots, CreateRecordingList) {
    HWND hTree = ChildWithId(s_hMain, COutlookBar::IDC_SHORTCUTS);
    ASSERT_NE(nullptr, hTree);
    HTREEITEM hItem = FindTreeItem(s_program->Process(), hTree, "Sample recordings");
    ASSERT_NE(nullptr, hItem);
    DoubleClick(RectCenter(TreeItemRect(s_program->Process(), hTree, hItem)));
    HWND hDialog = Opened("Create Recording List");
    ASSERT_NE(nullptr, hDialog);
    Shot(hDialog, "create-list.png");
    Close(hDialog);
}

// "Manage Call Score Forms with a form of four questions."
TEST_F(GuideShots, FormsManager) {
    Command(s_hMain, ID_FORMS_MANAGER);
    HWND hManager = Opened("Manage Call Score Forms");
    ASSERT_NE(nullptr, hManager);
    HWND hQuestions = ::GetDlgItem(hManager, IDC_FORM_QUESTIONS);
    if (::SendMessageA(hQuestions, LVM_GETITEMCOUNT, 0, 0) == 0) {
        HWND hTree = ::GetDlgItem(hManager, IDC_FORMS_TREE);
        HTREEITEM hForm = FindTreeItem(s_program->Process(), hTree, "Customer Care Review");
        ASSERT_NE(nullptr, hForm);
        Click(RectCenter(TreeItemRect(s_program->Process(), hTree, hForm)));
    }
    EXPECT_TRUE(
        WaitFor([&] { return ::SendMessageA(hQuestions, LVM_GETITEMCOUNT, 0, 0) == 4; }, 5000));
    Shot(hManager, "forms-manager.png");
    Close(hManager);
}

// "Score Call with the questions of one form answered.": a call scored and
// saved, as the reports then count it.
TEST_F(GuideShots, ScoreCall) {
    SelectRow(1);
    PressWith(VK_CONTROL, 'G');
    HWND hScore = Opened("Score Call - ");
    ASSERT_NE(nullptr, hScore);
    ::Sleep(500);
    // Four stars and five, Yes and Yes.
    const int markX[2] = {70, 80};
    for (int i = 0; i < 2; ++i)
        ClickAcross(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST + i), markX[i]);
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 2)));
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 3)));
    EXPECT_TRUE(WaitFor(
        [&] { return ItemText(hScore, IDC_SCORE_TOTAL).find("Incomplete") == std::string::npos; },
        3000))
        << ItemText(hScore, IDC_SCORE_TOTAL);
    Shot(hScore, "score-call.png");
    Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hScore); }, kDialogTimeoutMs));
}

// "The Custom Report Builder."
TEST_F(GuideShots, ReportBuilder) {
    ShootCommand(ID_CUSTOM_REPORT, "Custom Report Builder", "report-builder.png");
}

// "Group Report with all four agents of the list chosen."
TEST_F(GuideShots, GroupReport) {
    Command(s_hMain, ID_REPORT_TEAM_ASSESS_USER);
    HWND hGroup = Opened("Group Report");
    ASSERT_NE(nullptr, hGroup);
    Click(Center(::GetDlgItem(hGroup, IDC_GROUP_SELECT_ALL)));
    Shot(hGroup, "group-report.png");
    Close(hGroup);
}

// "The preview of the Statistics report."
TEST_F(GuideShots, ReportPreview) {
    Command(s_hMain, ID_REPORT_STATISTICS);
    HWND hPreview = Opened("Preview");
    ASSERT_NE(nullptr, hPreview);
    ::Sleep(2000);
    Shot(hPreview, "report-preview.png");
    ::PostMessageA(hPreview, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(hPreview); }, kDialogTimeoutMs));
}

// "The Schedule page of Quarrit Settings and Logs."
TEST_F(GuideShots, ArchiveSettings) {
    ShootCommand(ID_ARCHIVE_SETTINGS, "Quarrit Settings and Logs", "archive-settings.png");
}

// "The Quarrit Job Wizard at its first step, writing a ZIP file.": the calls
// of the list selected, Write > Zip.
TEST_F(GuideShots, ArchiveWizard) {
    SelectRow(0);
    Command(s_hMain, ID_LIST_SELECT_ALL);
    EXPECT_TRUE(WaitFor(
        [&] { return ::SendMessageA(s_hList, LVM_GETSELECTEDCOUNT, 0, 0) == s_count; }, 5000));
    ShootCommand(ID_ARCHIVE_ZIP, "Quarrit Job Wizard", "archive-wizard.png");
}

// "Quarrit Job counting down to a scheduled run.", and the run it starts.
TEST_F(GuideShots, ArchiveCountdown) {
    RunScheduledJob("archive-countdown.png");
}

// "The Write Logs page with two archive jobs.": a second run first.
TEST_F(GuideShots, ArchiveLog) {
    RunScheduledJob(nullptr);
    ShootCommand(ID_ARCHIVE_LOGS, "Quarrit Settings and Logs", "archive-log.png");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: guide_shots <folder>\n");
        return 2;
    }
    g_folder = argv[1];
    if (g_folder.back() != '\\')
        g_folder += '\\';
    ::CreateDirectoryA(g_folder.c_str(), nullptr);
    return RUN_ALL_TESTS();
}
