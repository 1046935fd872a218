// The scheduled archiving in the program itself, ZelDorvane.exe, started and
// driven from outside with real mouse and keyboard input:
// - Settings > Quarrit > Settings...: options changed, Apply saves them and the
//   sheet shows them again; a folder removed and then cancelled comes back;
// - Settings > Quarrit > View Logs...: "View Detail" writes the report of the
//   chosen job and opens it, and a deleted job is gone from archive.log after
//   Apply;
// - Settings > Quarrit > Run Scheduled Now...: the countdown snoozed and
//   skipped, then started: a real run copies the archive space into the
//   target folder under the progress dialog and ends with the message that
//   counts the archived calls.
// Each run has a private configuration (RunningProgram.h); the schedule and the
// log are written and read back through the program's own classes. Screenshots
// of every window are kept in the test's working folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveLogger.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "CallHistory.h"
#include "JobArchListEntry.h"
#include "JobArchScheduler.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/archiver/ArchiveTestFiles.h"
#include "tests/app/RemoteControls.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"

#include "Common/KWFileListEntry.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

const int kApplyButton = 0x3021; // the property sheet's "Apply"
// The call list's archive column and its image of a call archived to a folder.
const int kArchivedColumn = 4;
const int kFolderImage = 4;

// The rows of a list box of the program. Wine hands a list box's text to
// another process in UTF-16 whichever call asks, so it is asked for that.
std::vector<std::string> ListRows(HWND hList) {
    std::vector<std::string> rows;
    const int count = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR wide[1024] = {};
        ::SendMessageW(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide));
        char text[1024] = "";
        ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
        rows.push_back(text);
    }
    return rows;
}

// A click on a row of a list box of the program.
void ClickRow(HWND hList, int row) {
    RECT list;
    ::GetWindowRect(hList, &list);
    const int height = static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
    Click({list.left + 30, list.top + 2 + height * row + height / 2});
}

// The "Quarrit Report *.txt" files of a folder.
std::vector<std::string> ReportFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "Quarrit Report *.txt").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(folder + found.cFileName);
    while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// The visible top-level windows whose titles hold text (the viewer the shell
// opened for a report).
struct TitleSearch {
    const char* text;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchTitle(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<TitleSearch*>(lParam);
    char title[256] = "";
    ::GetWindowTextA(hWnd, title, sizeof(title));
    if (::IsWindowVisible(hWnd) && strstr(title, pSearch->text) != nullptr)
        pSearch->found.push_back(hWnd);
    return TRUE;
}

std::vector<HWND> WindowsTitled(const char* text) {
    TitleSearch search = {text, {}};
    ::EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes the viewer of a report once it shows; whether one showed.
bool CloseViewer(const char* title) {
    if (!WaitFor([&] { return !WindowsTitled(title).empty(); }, 10000))
        return false;
    ::Sleep(500);
    for (HWND hWnd : WindowsTitled(title))
        ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
    return WaitFor([&] { return WindowsTitled(title).empty(); }, 10000);
}

class ArchivingEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's stores find their folders through its names.
        UseProgramNames();
        m_space = m_temp.File("Calls North");
        ::CreateDirectoryA(m_space.c_str(), nullptr);
        m_target = m_temp.File("Archive");
        ::CreateDirectoryA(m_target.c_str(), nullptr);
    }
    void TearDown() override { Forget(); }

    // The test's own copies of the schedule and the log go without a save.
    static void Forget() {
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::DeleteInstance();
    }

    // The schedule the program reads at start-up: enabled, folder copies of
    // the archive space at 02:00 every day.
    void StoreSchedule(const std::vector<std::string>& space, ArchiveType type) {
        Forget();
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        Tell(pSchedule->LoadSchedule());
        pSchedule->SetEnabled(1);
        for (const std::string& folder : space)
            pSchedule->GetArchiveSpace().Add(CKWString(folder.c_str()));
        pSchedule->SetArchiveType(type);
        pSchedule->SetArchivePath(m_target.c_str());
        pSchedule->SetArchiveName("Night Job");
        pSchedule->SetThreshold(700, 1);
        pSchedule->SetDaysInterval(1);
        // Far ahead: no run comes due by itself during the test.
        SYSTEMTIME at = {2030, 1, 0, 15, 2, 0, 0, 0};
        pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
        ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
        Forget();
    }

    // The schedule as the program left it in its file.
    static CJobArchScheduler* StoredSchedule() {
        Forget();
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        EXPECT_TRUE(ReadWhole(Tell(pSchedule->LoadSchedule())));
        return pSchedule;
    }

    // Recordings in the archive space, the first of them in the play history,
    // which the program opens as a call list at start-up: the list's menu
    // holds Run Scheduled Now.
    void MakeSpaceAndList() {
        m_samples = MakeSampleRecordings(m_space + "\\");
        ASSERT_FALSE(m_samples.empty());
        CCallHistory* pHistory = CCallHistory::GetInstance();
        pHistory->Add(m_samples[0].path.c_str());
        ASSERT_TRUE(Tell(pHistory->Save()).saved);
        CCallHistory::DeleteInstance();
    }

    void Start(CProgram& program, bool withList = false) {
        ASSERT_TRUE(program.Start());
        m_hMain = program.WaitForWindow("Zel Moxel");
        ASSERT_NE(nullptr, m_hMain);
        if (withList) {
            ASSERT_TRUE(WaitFor([&] { return VisibleListWithCount(m_hMain, 1) != nullptr; }))
                << "the play history opens at start-up";
        }
        ::Sleep(700);
        Foreground(m_hMain);
    }

    // Settings > Quarrit > one of its entries, from the keyboard; the window
    // it opens, titled so.
    HWND FromQuarritMenu(CProgram& program, WORD key, const char* title) {
        Foreground(m_hMain);
        PressWith(VK_MENU, 'S');
        PressKey('U');
        PressKey(key);
        HWND hWnd = program.WaitForWindow(title, kDialogTimeoutMs);
        EXPECT_NE(nullptr, hWnd) << "Settings > Quarrit > " << static_cast<char>(key);
        if (hWnd != nullptr)
            ::Sleep(500);
        return hWnd;
    }

    // The sheet's page that holds the control.
    static HWND PageWith(HWND hSheet, int nID) {
        HWND hControl = ChildWithId(hSheet, nID);
        return hControl != nullptr ? ::GetParent(hControl) : nullptr;
    }

    // Presses a button of a window of the program and waits until the window
    // has gone.
    static void PressAndWaitGone(HWND hWnd, int nID) {
        Click(Center(::GetDlgItem(hWnd, nID)));
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hWnd); }, kDialogTimeoutMs)) << nID;
    }

    CTempFolder m_temp;
    std::string m_space;
    std::string m_target;
    std::vector<SSampleRecording> m_samples;
    HWND m_hMain = nullptr;
};

TEST_F(ArchivingEndToEnd, TheSettingsSheetKeepsWhatApplySavesAndCancelRestoresInputScreen) {
    CPrivateConfiguration configuration;
    const std::string south = m_temp.File("Calls South");
    ::CreateDirectoryA(south.c_str(), nullptr);
    StoreSchedule({m_space, south}, kArchiveIso);
    CProgram program;
    Start(program);

    HWND hSheet = FromQuarritMenu(program, 'S', "Quarrit Settings and Logs");
    ASSERT_NE(nullptr, hSheet);
    HWND hPage = PageWith(hSheet, IDC_ARCH_ENABLED);
    ASSERT_NE(nullptr, hPage);
    SaveWindowPng(hSheet, "e2e_archive_settings.png");
    EXPECT_TRUE(IsChecked(::GetDlgItem(hPage, IDC_ARCH_ISO)));
    EXPECT_TRUE(IsShown(::GetDlgItem(hPage, IDC_ARCH_ABORT)));
    EXPECT_EQ(ListRows(::GetDlgItem(hPage, IDC_ARCH_SPACE)),
              (std::vector<std::string>{m_space, south}));

    // DISK, every 14 days, another name, a typed path; then Apply.
    Click(Center(::GetDlgItem(hPage, IDC_ARCH_DISK)));
    EXPECT_TRUE(WaitFor([&] { return !IsShown(::GetDlgItem(hPage, IDC_ARCH_ABORT)); }, 3000))
        << "DISK hides the size threshold";
    HWND hInterval =
        ::FindWindowExA(::GetDlgItem(hPage, IDC_ARCH_INTERVAL), nullptr, "Edit", nullptr);
    ASSERT_NE(nullptr, hInterval);
    EXPECT_TRUE(TypeInto(hInterval, "14"));
    EXPECT_TRUE(TypeInto(::GetDlgItem(hPage, IDC_ARCH_NAME), "Weekend & Night"));
    const std::string typedPath = m_temp.File("Typed Archive");
    EXPECT_TRUE(TypeInto(::GetDlgItem(hPage, IDC_ARCH_PATH), typedPath));
    SaveWindowPng(hSheet, "e2e_archive_settings_changed.png");
    Click(Center(::GetDlgItem(hSheet, kApplyButton)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowEnabled(::GetDlgItem(hSheet, kApplyButton)); },
                        kDialogTimeoutMs))
        << "Apply saves and leaves nothing to apply";
    PressAndWaitGone(hSheet, IDOK);
    {
        CJobArchScheduler* pSchedule = StoredSchedule();
        EXPECT_EQ(1, pSchedule->GetArchiveType());
        EXPECT_EQ(14, pSchedule->GetDaysInterval());
        EXPECT_EQ("Weekend & Night", std::string(pSchedule->GetArchiveName()));
        EXPECT_EQ(typedPath, std::string(pSchedule->GetArchivePath()));
        Forget();
    }

    // Opened again, the sheet shows what was applied.
    hSheet = FromQuarritMenu(program, 'S', "Quarrit Settings and Logs");
    ASSERT_NE(nullptr, hSheet);
    hPage = PageWith(hSheet, IDC_ARCH_ENABLED);
    EXPECT_TRUE(IsChecked(::GetDlgItem(hPage, IDC_ARCH_DISK)));
    EXPECT_FALSE(IsShown(::GetDlgItem(hPage, IDC_ARCH_ABORT)));
    EXPECT_EQ("14", ItemText(hPage, IDC_ARCH_INTERVAL));
    EXPECT_EQ("Weekend & Night", ItemText(hPage, IDC_ARCH_NAME));
    EXPECT_EQ(typedPath, ItemText(hPage, IDC_ARCH_PATH));

    // A folder removed and then cancelled stays in the archive space.
    HWND hSpace = ::GetDlgItem(hPage, IDC_ARCH_SPACE);
    ClickRow(hSpace, 0);
    EXPECT_TRUE(
        WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(hPage, IDC_ARCH_REMOVE)); }, 3000));
    Click(Center(::GetDlgItem(hPage, IDC_ARCH_REMOVE)));
    EXPECT_TRUE(WaitFor([&] { return ListRows(hSpace).size() == 1; }, 3000));
    SaveWindowPng(hSheet, "e2e_archive_settings_removed.png");
    PressAndWaitGone(hSheet, IDCANCEL);
    hSheet = FromQuarritMenu(program, 'S', "Quarrit Settings and Logs");
    ASSERT_NE(nullptr, hSheet);
    hPage = PageWith(hSheet, IDC_ARCH_ENABLED);
    EXPECT_EQ(ListRows(::GetDlgItem(hPage, IDC_ARCH_SPACE)),
              (std::vector<std::string>{m_space, south}));
    PressAndWaitGone(hSheet, IDCANCEL);

    ExitProgram(program, m_hMain, configuration);
    EXPECT_EQ(2, StoredSchedule()->GetArchiveSpace().GetSize());
}

TEST_F(ArchivingEndToEnd, TheLogPageReportsAndDeletesJobsInputScreen) {
    CPrivateConfiguration configuration;
    {
        CArchiveLogger* pLog = CArchiveLogger::GetInstance();
        Tell(pLog->Load(true));
        const char* const comments[] = {"Monday & <north>", "Tuesday"};
        for (int i = 0; i < 2; ++i) {
            CJobArchListEntry job;
            job.SetTime(1765000000 + i * 86400);
            job.SetArchiveType(i == 0 ? kArchiveZip : kArchiveDisk);
            job.SetCallCount(1);
            job.SetComment(comments[i]);
            job.SetTarget(m_target.c_str());
            CKWFileListEntry file;
            file.SetPath((m_space + "\\AGENT" + std::to_string(i) + "-call.zel").c_str());
            job.AddFile(file);
            pLog->AddJob(job);
        }
        ASSERT_TRUE(Tell(pLog->Save()).saved);
        Forget();
    }
    char tempFolder[MAX_PATH] = "";
    ::GetTempPathA(sizeof(tempFolder), tempFolder);
    for (const std::string& old : ReportFiles(tempFolder))
        ::DeleteFileA(old.c_str());

    CProgram program;
    Start(program);
    HWND hSheet = FromQuarritMenu(program, 'L', "Quarrit Settings and Logs");
    ASSERT_NE(nullptr, hSheet);
    HWND hPage = PageWith(hSheet, IDC_ARCH_JOB_LIST);
    ASSERT_NE(nullptr, hPage);
    HWND hJobs = ::GetDlgItem(hPage, IDC_ARCH_JOB_LIST);
    const std::vector<std::string> rows = ListRows(hJobs);
    ASSERT_EQ(2u, rows.size());
    EXPECT_NE(std::string::npos, rows[0].find(" - ZIP - 1 (calls) - Monday & <north>")) << rows[0];
    EXPECT_NE(std::string::npos, rows[1].find(" - Disk - 1 (calls) - Tuesday")) << rows[1];
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hPage, IDC_ARCH_VIEW_DETAIL)));

    // View Detail of the first job: its report, opened by the shell.
    ClickRow(hJobs, 0);
    EXPECT_TRUE(WaitFor(
        [&] { return ::IsWindowEnabled(::GetDlgItem(hPage, IDC_ARCH_VIEW_DETAIL)); }, 3000));
    SaveWindowPng(hSheet, "e2e_archive_log.png");
    Click(Center(::GetDlgItem(hPage, IDC_ARCH_VIEW_DETAIL)));
    std::vector<std::string> reports;
    EXPECT_TRUE(
        WaitFor([&] { return !(reports = ReportFiles(tempFolder)).empty(); }, kDialogTimeoutMs))
        << "View Detail writes its report in the temporary folder";
    if (!reports.empty()) {
        const std::string text = ReadWholeFile(reports[0]);
        EXPECT_EQ(0u, text.find("Archiver Report\r\n")) << text;
        EXPECT_NE(std::string::npos, text.find("Archive Job: ZIP\r\n")) << text;
        EXPECT_NE(std::string::npos, text.find("Monday & <north>\r\n\r\n\r\n")) << text;
        EXPECT_EQ(std::string::npos, text.find("Tuesday")) << text;
    }
    // The shell opens it, or, in a prefix that has no viewer for text files,
    // the program says it could not and names the file.
    std::string failure;
    bool viewed = false;
    WaitFor(
        [&] {
            viewed = !WindowsTitled("Quarrit Report").empty();
            HWND hBox = program.FindWindowTitled("Zel Moxel", m_hMain);
            if (hBox != nullptr && ::GetDlgItem(hBox, kMessageText) != nullptr) {
                failure = ItemText(hBox, kMessageText);
                SaveWindowPng(hBox, "e2e_archive_log_open_failed.png");
                ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
            }
            return viewed || !failure.empty();
        },
        kDialogTimeoutMs);
    if (viewed) {
        EXPECT_TRUE(CloseViewer("Quarrit Report"));
    } else {
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ("Failed to open Archive Details File: " + reports[0], failure);
    }

    // Delete, then Apply: the log file holds the other job only.
    Foreground(hSheet);
    ClickRow(hJobs, 0);
    Click(Center(::GetDlgItem(hPage, IDC_ARCH_DELETE_JOB)));
    EXPECT_TRUE(WaitFor([&] { return ListRows(hJobs).size() == 1; }, 3000));
    SaveWindowPng(hSheet, "e2e_archive_log_deleted.png");
    Click(Center(::GetDlgItem(hSheet, kApplyButton)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindowEnabled(::GetDlgItem(hSheet, kApplyButton)); },
                        kDialogTimeoutMs));
    PressAndWaitGone(hSheet, IDOK);
    ExitProgram(program, m_hMain, configuration);

    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    EXPECT_TRUE(ReadWhole(Tell(pLog->Load(true))));
    ASSERT_EQ(1, pLog->GetJobCount());
    EXPECT_EQ("Tuesday", std::string(pLog->GetJob(0)->GetComment()));
    for (const std::string& report : reports)
        ::DeleteFileA(report.c_str());
}

TEST_F(ArchivingEndToEnd, RunScheduledNowSnoozesSkipsAndArchivesTheSpaceInputScreen) {
    CPrivateConfiguration configuration;
    MakeSpaceAndList();
    StoreSchedule({m_space}, kArchiveDisk);
    CProgram program;
    Start(program, true);

    // Snoozed for 30 minutes: nothing runs.
    HWND hCountdown = FromQuarritMenu(program, 'R', "Quarrit Job");
    ASSERT_NE(nullptr, hCountdown);
    SaveWindowPng(hCountdown, "e2e_archive_countdown.png");
    EXPECT_EQ("Daily at 02:00", ItemText(hCountdown, IDC_ARCH_SCHEDULE_TEXT));
    EXPECT_EQ("All Calls", ItemText(hCountdown, IDC_ARCH_SELECTION_TEXT));
    HWND hSnooze = ::GetDlgItem(hCountdown, IDC_ARCH_SNOOZE_LIST);
    Click(Center(hSnooze));
    ::Sleep(300);
    for (int i = 0; i < 3; ++i)
        PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ControlText(hSnooze) == "30 minutes"; }, 3000))
        << ControlText(hSnooze);
    PressAndWaitGone(hCountdown, IDC_ARCH_BUTTON1);
    ::Sleep(1500);
    EXPECT_EQ(nullptr, program.FindWindowTitled("Archiving Calls Progress"));
    EXPECT_TRUE(FolderNames(m_target + "\\").empty());

    // Exit skips this run.
    hCountdown = FromQuarritMenu(program, 'R', "Quarrit Job");
    ASSERT_NE(nullptr, hCountdown);
    PressAndWaitGone(hCountdown, IDCANCEL);
    ::Sleep(1500);
    EXPECT_EQ(nullptr, program.FindWindowTitled("Archiving Calls Progress"));
    EXPECT_TRUE(FolderNames(m_target + "\\").empty());

    // Start: the run copies every recording of the space under the progress
    // dialog, and the final message counts them.
    hCountdown = FromQuarritMenu(program, 'R', "Quarrit Job");
    ASSERT_NE(nullptr, hCountdown);
    PressAndWaitGone(hCountdown, IDC_ARCH_START_NOW);
    if (HWND hProgress = program.WaitForWindow("Archiving Calls Progress", 5000)) {
        ::Sleep(300); // painted by its own thread
        SaveWindowPng(hProgress, "e2e_archive_progress.png");
    }
    std::string text;
    HWND hBox = WaitForMessageBox(program, m_hMain, text, 60000);
    ASSERT_NE(nullptr, hBox) << "the run ends with a message";
    SaveWindowPng(hBox, "e2e_archive_finished.png");
    char expected[128];
    wsprintfA(expected, "Archive Calls finished: %d (from %d) calls archived.",
              static_cast<int>(m_samples.size()), static_cast<int>(m_samples.size()));
    EXPECT_EQ(expected, text);
    PressAndWaitGone(hBox, IDOK);
    SaveWindowPng(m_hMain, "e2e_archive_after_run.png");
    // The open list shows its call archived to a folder.
    HWND hList = VisibleListWithCount(m_hMain, 1);
    ASSERT_NE(nullptr, hList);
    EXPECT_EQ(kFolderImage, ListCellImage(program.Process(), hList, 0, kArchivedColumn));

    // Every recording is in the job's folder below the archive path, byte for
    // byte, and nothing else is but the archive's mark.
    const std::string copies = m_target + "\\Night Job\\";
    EXPECT_EQ(m_samples.size(), ArchiveNames(copies).size());
    for (const SSampleRecording& sample : m_samples) {
        const std::string name = sample.path.substr(sample.path.rfind('\\') + 1);
        const std::string copy = ReadWholeFile(copies + name);
        EXPECT_FALSE(copy.empty()) << name;
        EXPECT_TRUE(copy == ReadWholeFile(sample.path)) << name;
    }
    ExitProgram(program, m_hMain, configuration);

    CArchiveLogger* pLog = CArchiveLogger::GetInstance();
    EXPECT_TRUE(ReadWhole(Tell(pLog->Load(true))));
    ASSERT_EQ(1, pLog->GetJobCount());
    EXPECT_EQ(static_cast<int>(m_samples.size()), pLog->GetJob(0)->GetFileCount());
}

} // namespace
