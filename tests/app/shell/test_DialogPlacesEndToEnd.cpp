// Where the program's dialogs open, in the program itself, ZelDorvane.exe,
// driven from outside with real mouse and keyboard input: File > Open, the
// sheet "Quarrit Settings and Logs" and the archive wizard open centred over
// the main window, and the progress of a run started from the countdown of
// Run Scheduled Now opens in front, its title bar active. Screenshots of every
// window are kept in the test's working folder.
#include "native/gtest.h"

#include "ArchiveLogger.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "CallHistory.h"
#include "JobArchScheduler.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/Canvas.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class DialogPlacesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's stores find their folders through its names.
        UseProgramNames();
        m_space = m_temp.File("Calls");
        ::CreateDirectoryA(m_space.c_str(), nullptr);
        m_target = m_temp.File("Archive");
        ::CreateDirectoryA(m_target.c_str(), nullptr);
    }
    void TearDown() override { Forget(); }

    static void Forget() {
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::DeleteInstance();
    }

    // Recordings in the archive space, the first of them in the play history,
    // which opens as a call list at start-up; a schedule that copies the space
    // into the target folder, its next run far ahead.
    void Prepare() {
        m_samples = MakeSampleRecordings(m_space + "\\");
        ASSERT_FALSE(m_samples.empty());
        CCallHistory* pHistory = CCallHistory::GetInstance();
        pHistory->Add(m_samples[0].path.c_str());
        ASSERT_TRUE(pHistory->Save());
        CCallHistory::DeleteInstance();

        Forget();
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        pSchedule->LoadSchedule();
        pSchedule->SetEnabled(1);
        pSchedule->GetArchiveSpace().Add(CKWString(m_space.c_str()));
        pSchedule->SetArchiveType(1);
        pSchedule->SetArchivePath(m_target.c_str());
        pSchedule->SetArchiveName("Places");
        pSchedule->SetThreshold(700, 1);
        pSchedule->SetDaysInterval(1);
        SYSTEMTIME at = {2030, 1, 0, 15, 2, 0, 0, 0};
        pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
        ASSERT_TRUE(pSchedule->SaveSchedule());
        Forget();
    }

    // Waits for the program's window titled so, lets it paint and keeps a
    // picture of the screen it stands on.
    HWND Opened(CProgram& program, const char* title, const char* png) {
        HWND hWnd = program.WaitForWindow(title, kDialogTimeoutMs, m_hMain);
        EXPECT_NE(nullptr, hWnd) << title;
        if (hWnd == nullptr)
            return nullptr;
        ::Sleep(700);
        RECT screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        SaveScreenPng(screen, png);
        return hWnd;
    }

    // The window stands over the main window, its centre on the main
    // window's centre.
    void ExpectCentred(HWND hWnd, const char* title) const {
        RECT main, rect;
        ::GetWindowRect(m_hMain, &main);
        ::GetWindowRect(hWnd, &rect);
        const POINT mainCentre = RectCenter(main);
        const POINT centre = RectCenter(rect);
        EXPECT_LE(std::abs(centre.x - mainCentre.x), 2)
            << title << " at " << rect.left << "," << rect.top;
        EXPECT_LE(std::abs(centre.y - mainCentre.y), 2)
            << title << " at " << rect.left << "," << rect.top;
    }

    // Closes a window with Esc and waits until it has gone.
    static void Dismiss(HWND hWnd) {
        ::SetForegroundWindow(hWnd);
        ::Sleep(200);
        PressKey(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hWnd); }, kDialogTimeoutMs));
        ::Sleep(300);
    }

    CTempFolder m_temp;
    std::string m_space;
    std::string m_target;
    std::vector<SSampleRecording> m_samples;
    HWND m_hMain = nullptr;
};

TEST_F(DialogPlacesEndToEnd, DialogsOpenOverTheMainWindowAndTheRunsProgressInFrontInputScreen) {
    CPrivateConfiguration configuration;
    Prepare();
    CProgram program;
    ASSERT_TRUE(program.Start());
    m_hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, m_hMain);
    ASSERT_TRUE(WaitFor([&] { return VisibleListWithCount(m_hMain, 1) != nullptr; }))
        << "the play history opens at start-up";
    ::Sleep(700);

    // File > Open, by its accelerator.
    Foreground(m_hMain);
    PressWith(VK_CONTROL, 'O');
    if (HWND hOpen = Opened(program, "Open", "e2e_places_open.png")) {
        ExpectCentred(hOpen, "Open");
        Dismiss(hOpen);
    }

    // Settings > Quarrit > Settings...
    Foreground(m_hMain);
    PressWith(VK_MENU, 'S');
    PressKey('U');
    PressKey('S');
    if (HWND hSheet = Opened(program, "Quarrit Settings and Logs", "e2e_places_settings.png")) {
        ExpectCentred(hSheet, "Quarrit Settings and Logs");
        Dismiss(hSheet);
    }

    // The call list's archive button, then Write > Zip, for the list's call.
    Foreground(m_hMain);
    HWND hList = VisibleListWithCount(m_hMain, 1);
    ASSERT_NE(nullptr, hList);
    RECT list;
    ::GetWindowRect(hList, &list);
    Click({list.left + 120, list.top + 28}); // the first row, below the header
    ::Sleep(300);
    HWND hArchive = ChildWithId(m_hMain, IDC_ARCHIVE_MENU);
    ASSERT_NE(nullptr, hArchive);
    Click(Center(hArchive));
    ASSERT_TRUE(WaitFor([&] { return !OpenMenus(program).empty(); }, kDialogTimeoutMs));
    ::Sleep(300);
    PressKey(VK_DOWN);
    PressKey(VK_RIGHT);
    PressKey(VK_RETURN);
    if (HWND hWizard = Opened(program, "Quarrit Job Wizard", "e2e_places_wizard.png")) {
        ExpectCentred(hWizard, "Quarrit Job Wizard");
        Dismiss(hWizard);
    }

    // Run Scheduled Now, started from its countdown: the progress is the
    // window in front.
    Foreground(m_hMain);
    PressWith(VK_MENU, 'S');
    PressKey('U');
    PressKey('R');
    HWND hCountdown = program.WaitForWindow("Quarrit Job", kDialogTimeoutMs, m_hMain);
    ASSERT_NE(nullptr, hCountdown);
    ::Sleep(500);
    Click(Center(::GetDlgItem(hCountdown, IDC_ARCH_START_NOW)));
    HWND hProgress = program.WaitForWindow("Archiving Calls Progress", 5000, m_hMain);
    ASSERT_NE(nullptr, hProgress);
    ::Sleep(300);
    // Active for its thread, which draws its title bar so, as well as in
    // front.
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof(thread);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(hProgress, nullptr), &thread);
    EXPECT_EQ(hProgress, thread.hwndActive);
    EXPECT_EQ(hProgress, ::GetForegroundWindow());
    RECT progress;
    ::GetWindowRect(hProgress, &progress);
    // The title bar's colour, beside its text.
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF caption = ::GetPixel(hScreen, progress.right - 8,
                                        progress.top + ::GetSystemMetrics(SM_CYCAPTION) / 2 + 2);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(::GetSysColor(COLOR_GRADIENTACTIVECAPTION), caption);
    SaveScreenPng(progress, "e2e_places_progress.png");
    std::string text;
    HWND hBox = WaitForMessageBox(program, m_hMain, text, 60000);
    ASSERT_NE(nullptr, hBox) << "the run ends with a message";
    Click(Center(::GetDlgItem(hBox, IDOK)));
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hBox); }, kDialogTimeoutMs));
    ExitProgram(program, m_hMain, configuration);
}

} // namespace
