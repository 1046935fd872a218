// Where the program's dialogs open, in the program itself, ZelDorvane.exe,
// driven from outside with real mouse and keyboard input: File > Open, the
// sheet "Quarrit Settings and Logs" and the archive wizard open centred over
// the main window, and the progress of a run started from the countdown of
// Run Scheduled Now opens in front, its title bar active. With the main window
// restored away from the screen's middle, every dialog the commands of the
// main window, the call list, the player and the dialogs themselves open
// stands centred over the window that owns it. Screenshots of every window
// are kept in the test's working folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveLogger.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "CallHistory.h"
#include "JobArchScheduler.h"
#include "ReportDialogsRes.h"
#include "ScoreCallRes.h"
#include "ScoreFormsRes.h"
#include "ScoringRes.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RunningProgram.h"
#include "tests/app/SavedScoreForm.h"
#include "tests/support/Canvas.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/TempFolder.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"

#include <windows.h>

#include <cstdlib>
#include <iterator>
#include <map>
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
        ASSERT_TRUE(Tell(pHistory->Save()).saved);
        CCallHistory::DeleteInstance();

        Forget();
        CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
        Tell(pSchedule->LoadSchedule());
        pSchedule->SetEnabled(1);
        pSchedule->GetArchiveSpace().Add(CKWString(m_space.c_str()));
        pSchedule->SetArchiveType(kArchiveDisk);
        pSchedule->SetArchivePath(m_target.c_str());
        pSchedule->SetArchiveName("Places");
        pSchedule->SetThreshold(700, 1);
        pSchedule->SetDaysInterval(1);
        SYSTEMTIME at = {2030, 1, 0, 15, 2, 0, 0, 0};
        pSchedule->SetScheduledTime(ArchiveLocalToTime(at));
        ASSERT_TRUE(Tell(pSchedule->SaveSchedule()).saved);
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
        SCOPED_TRACE(title);
        ExpectCentredOver(hWnd, m_hMain);
    }
    static void ExpectCentredOver(HWND hWnd, HWND hOwner) {
        RECT owner, rect;
        ::GetWindowRect(hOwner, &owner);
        ::GetWindowRect(hWnd, &rect);
        const POINT ownerCentre = RectCenter(owner);
        const POINT centre = RectCenter(rect);
        EXPECT_LE(std::abs(centre.x - ownerCentre.x), 2)
            << "at " << rect.left << "," << rect.top << ", its owner at " << owner.left << ","
            << owner.top;
        EXPECT_LE(std::abs(centre.y - ownerCentre.y), 2)
            << "at " << rect.left << "," << rect.top << ", its owner at " << owner.left << ","
            << owner.top;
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

// Every dialog a user opens, each from the window that opens it: a command of
// the main window (which the active call list may take), a button of a
// window, or a command of a dialog. A dialog that opens others stays open
// for them and is closed afterwards.
TEST_F(DialogPlacesEndToEnd, EveryDialogOpensCentredOverItsOwnerInputScreen) {
    MayTake(400);
    CPrivateConfiguration configuration;
    Prepare();
    SaveScoreForm("Customer Care", "Dana Whitfield", 1760000000,
                  {{"Greets the caller", CQuestion::TYPE_SCALE, 60},
                   {"Offers a follow-up", CQuestion::TYPE_YESNO, 40}});
    CProgram program;
    ASSERT_TRUE(program.Start());
    m_hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, m_hMain);
    HWND hList = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hList = VisibleListWithCount(m_hMain, 1)) != nullptr; }))
        << "the play history opens at start-up";
    ::Sleep(700);
    // Restored, and away from the screen's middle, where the dialog manager
    // puts a template with DS_CENTER.
    ::ShowWindow(m_hMain, SW_RESTORE);
    ::SetWindowPos(m_hMain, nullptr, 150, 60, 1040, 900, SWP_NOZORDER);
    ASSERT_TRUE(WaitFor(
        [&] {
            RECT main;
            ::GetWindowRect(m_hMain, &main);
            return main.left == 150 && main.top == 60 && !::IsZoomed(m_hMain);
        },
        5000));
    ::Sleep(500);
    Foreground(m_hMain);
    Click(ListRowPoint(hList, 0)); // the call, for the commands on selected calls
    ::Sleep(300);

    // How a dialog is left: Cancel (or its close box), or as a user finishes
    // it; Score Call answers its form and saves, since the team report asks
    // for a scored call.
    const auto scoreAndSave = [](HWND hScore) {
        ClickAcross(::GetDlgItem(hScore, IDC_SCORE_MARK_FIRST), 70);
        Click(Center(::GetDlgItem(hScore, IDC_SCORE_YES_FIRST + 1)));
        Click(Center(::GetDlgItem(hScore, IDC_SCORE_SAVE)));
    };
    enum Action { kCommand, kButton };
    const struct {
        const char* title;  // the start of the dialog's title
        const char* opener; // the window that opens it; null: the main window
        Action action;
        int id;        // the command, or the button's control id
        bool owned;    // by its opener; the folder browser has no owner
        bool keepOpen; // for the dialogs it opens itself
        void (*finish)(HWND);
    } dialogs[] = {
        {"Create Recording List", nullptr, kCommand, ID_CREATE_LIST, true, true, nullptr},
        {"Browse for Folder", "Create Recording List", kButton, IDC_ADD_SOURCE, false, false,
         nullptr},
        {"Open", nullptr, kCommand, ID_FILE_OPEN, true, false, nullptr},
        {"Save As", nullptr, kCommand, ID_FILE_SAVE_AS, true, false, nullptr},
        {"Quarrit Settings and Logs", nullptr, kCommand, ID_ARCHIVE_SETTINGS, true, false, nullptr},
        {"Quarrit Job Wizard", nullptr, kCommand, ID_ARCHIVE_ZIP, true, false, nullptr},
        {"Quarrit Job", nullptr, kCommand, ID_RUN_SCHEDULED_NOW, true, false, nullptr},
        {"Decryption", nullptr, kCommand, ID_ENCRYPTION, true, false, nullptr},
        {"About Zel Moxel", nullptr, kCommand, ID_APP_ABOUT, true, false, nullptr},
        {"Manage Call Score Forms", nullptr, kCommand, ID_FORMS_MANAGER, true, true, nullptr},
        {"Edit question", "Manage Call Score Forms", kCommand, ID_NEW_QUESTION, true, false,
         nullptr},
        {"Please select one of the predefined", "Manage Call Score Forms", kCommand,
         ID_ADD_PREDEFINED_QUESTION, true, false, nullptr},
        {"Edit Predefined Questions", "Manage Call Score Forms", kButton,
         IDC_EDIT_PREDEFINED_QUESTIONS, true, false, nullptr},
        {"Call Score Forms Settings", "Manage Call Score Forms", kCommand, ID_SET_SCORE_LOCATION,
         true, false, nullptr},
        {"Score Call", nullptr, kCommand, ID_SCORE, true, false, scoreAndSave},
        {"Search for specific calls", nullptr, kButton, IDC_LIST_SEARCH, true, false, nullptr},
        {"Annotate the call", nullptr, kButton, IDC_ANNOTATE, true, false, nullptr},
        {"Custom Report Builder", nullptr, kCommand, ID_CUSTOM_REPORT, true, false, nullptr},
        {"Group Report", nullptr, kCommand, ID_REPORT_TEAM_ASSESS_USER, true, true, nullptr},
        {"Group Report Notes", "Group Report", kButton, IDC_GROUP_ADD_NOTES, true, false, nullptr},
        {"Preview", nullptr, kCommand, ID_REPORT_STATISTICS, true, false, nullptr},
        {"Calls for Review", nullptr, kButton, IDC_CALLS_FOR_REVIEW, true, false, nullptr},
        {"History", nullptr, kButton, IDC_HISTORY, true, false, nullptr},
    };
    // Whether the dialog of that row is the last one that its opener opens.
    const size_t count = std::size(dialogs);
    auto lastOfItsOpener = [&](size_t i) {
        for (size_t j = i + 1; j < count; ++j) {
            if (dialogs[j].opener != nullptr && dialogs[i].opener != nullptr &&
                std::string(dialogs[j].opener) == dialogs[i].opener)
                return false;
        }
        return true;
    };
    // Cancel, or the close box for a window without one.
    auto close = [&](HWND hWnd) {
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        if (!WaitFor([&] { return !::IsWindowVisible(hWnd); }, kDialogTimeoutMs))
            ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(hWnd); }, kDialogTimeoutMs))
            << "it closes";
        ::Sleep(300);
    };
    std::map<std::string, HWND> open; // the dialogs kept open, by title
    for (size_t i = 0; i < count; ++i) {
        const auto& dialog = dialogs[i];
        SCOPED_TRACE(dialog.title);
        HWND hOpener = dialog.opener == nullptr ? m_hMain : open[dialog.opener];
        ASSERT_NE(nullptr, hOpener) << "the window that opens it";
        if (dialog.action == kCommand) {
            ::PostMessageA(hOpener, WM_COMMAND, dialog.id, 0);
        } else {
            HWND hButton = ChildWithId(hOpener, dialog.id);
            ASSERT_NE(nullptr, hButton) << "button " << dialog.id;
            ::PostMessageA(::GetParent(hButton), WM_COMMAND, MAKEWPARAM(dialog.id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(hButton));
        }
        HWND hDialog = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                hDialog = program.FindWindowTitled(dialog.title, m_hMain);
                return hDialog != nullptr && hDialog != hOpener;
            },
            kDialogTimeoutMs))
            << "it did not open";
        ::Sleep(700);
        SaveWindowPng(hDialog, ("e2e_places_every_" + std::to_string(i + 1) + ".png").c_str());
        // The window it belongs to for the user: its owner, or the owner's own
        // owner when the owner is hidden (a report window that asks first).
        HWND hOwner = ::GetWindow(hDialog, GW_OWNER);
        while (hOwner != nullptr && !::IsWindowVisible(hOwner))
            hOwner = ::GetWindow(hOwner, GW_OWNER);
        EXPECT_EQ(dialog.owned ? hOpener : nullptr, hOwner) << "its owner";
        ExpectCentredOver(hDialog, hOpener);
        if (dialog.keepOpen) {
            open[dialog.title] = hDialog;
            continue;
        }
        if (dialog.finish != nullptr) {
            dialog.finish(hDialog);
            EXPECT_TRUE(WaitFor([&] { return !::IsWindowVisible(hDialog); }, kDialogTimeoutMs));
            ::Sleep(300);
        } else {
            close(hDialog);
        }
        if (dialog.opener != nullptr && lastOfItsOpener(i))
            close(hOpener);
    }
    ExitProgram(program, m_hMain, configuration);
}

} // namespace
