// The program itself, ZelDorvane.exe, started as a user starts it and driven
// from outside with real mouse and keyboard input: a shortcut to a folder of recordings,
// Create Recording List, the progress window, the call list, selecting and
// playing a call (whose samples the test's sound device captures), a second
// start that only brings the first to the front and writes nothing, and
// closing, which ends the program with status 0 and no crash report; a call
// exported as WAV through its list's button and read back with sox; a crash,
// which the report sender beside the program tells the user about; and the
// refusal of a resource library that does not lie in the program's folder;
// the end of the session, which also ends the program with status 0.
// Screenshots of the main window, the create dialog, the player and the
// export's menu and dialog are kept in the test's working folder. Each run gets a
// private configuration (RunningProgram.h).
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "CallHistory.h"
#include "ZelDorvane.h"
#include "ShortCuts.h"
#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RunningProgram.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/SampleRecordings.h"

#include "Common/KWRecordFile.h"
#include "Common/KWSysUtils.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const int kALawFormat = 6; // the header's format tag of A-law

TEST(ZelMoxelApp, MakesAListFromAShortcutAndPlaysACallInputScreen) {
    CAudioCapture capture;
    CPrivateConfiguration configuration;
    CTempFolder temp;
    const std::string folder = temp.File("calls");
    const std::vector<SSampleRecording> samples = PrepareSamples(folder);
    ASSERT_FALSE(samples.empty());

    // What a user has before this start: a shortcut to the recorder's folder,
    // and two calls in the play history, which opens at start-up.
    CShortCuts* pShortcuts = CShortCuts::GetInstance();
    Tell(pShortcuts->Load());
    CShortCuts::SHORTCUTENTRY shortcut;
    shortcut.ID = pShortcuts->GetNextID();
    shortcut.ParentID = 0;
    shortcut.Name = "Recorder calls";
    shortcut.Target = folder.c_str();
    shortcut.IsGroup = 0;
    ASSERT_TRUE(pShortcuts->AddEntry(shortcut));
    ASSERT_TRUE(Tell(pShortcuts->Save()).saved);
    delete pShortcuts;
    ASSERT_TRUE(SavePlayHistory({samples[0].path, samples[1].path}));

    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    ASSERT_TRUE(WaitFor([&] { return VisibleListWithCount(hMain, 2) != nullptr; }))
        << "the play history opens at start-up";
    EXPECT_TRUE(::IsZoomed(hMain));
    ::Sleep(500);
    SaveWindowPng(hMain, "app_main_window.png");

    // A double click on the shortcut opens "Create Recording List" with its folder.
    HWND hTree = ChildWithId(hMain, 3001);
    ASSERT_NE(nullptr, hTree);
    const int itemHeight = static_cast<int>(::SendMessageA(hTree, TVM_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    POINT ptShortcut = {70, itemHeight + itemHeight / 2};
    ::ClientToScreen(hTree, &ptShortcut);
    DoubleClick(ptShortcut);
    HWND hCreate = program.WaitForWindow("Create Recording List", 10000);
    ASSERT_NE(nullptr, hCreate);
    HWND hSources = ::GetDlgItem(hCreate, IDC_SOURCES);
    EXPECT_EQ(1, ::SendMessageA(hSources, LB_GETCOUNT, 0, 0));
    ::Sleep(500);
    SaveWindowPng(hCreate, "app_create_dialog.png");

    // Compile: the progress window, then the new list of every recording.
    Click(Center(::GetDlgItem(hCreate, IDOK)));
    HWND hProgress = program.WaitForWindow("Task in progress", 10000);
    ASSERT_NE(nullptr, hProgress) << "the progress window";
    SaveWindowPng(hProgress, "app_progress.png");
    HWND hList = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        hList = VisibleListWithCount(hMain, static_cast<int>(samples.size()));
        return hList != nullptr && program.FindWindowTitled("Task in progress") == nullptr;
    }));
    EXPECT_TRUE(::IsWindowEnabled(hMain));
    EXPECT_NE(std::string::npos, WindowText(hMain).find("calls")) << WindowText(hMain);

    // Selecting the second row loads it into the player; the list's Play plays it.
    HWND hPlayerPanel = ChildWithId(hMain, IDC_PLAYER_PANEL);
    ASSERT_NE(nullptr, hPlayerPanel);
    HWND hTitle = ChildWithId(hPlayerPanel, IDC_TITLE);
    HWND hPause = ChildWithId(hPlayerPanel, IDC_PAUSE);
    ASSERT_NE(nullptr, hTitle);
    ASSERT_NE(nullptr, hPause);
    ::Sleep(700); // the new list takes its first selection before the user's
    Click(ListRowPoint(hList, 1));
    EXPECT_TRUE(WaitFor(
        [&] { return ::SendMessageA(hList, LVM_GETNEXTITEM, -1, LVNI_SELECTED) == 1; }, 5000));
    EXPECT_TRUE(WaitFor([&] { return WindowText(hTitle).rfind("File - ", 0) == 0; }, 5000))
        << WindowText(hTitle);
    const std::string loaded = WindowText(hTitle);
    // The list's own Play button: every list window has one.
    HWND hListPlay = ::GetDlgItem(::GetParent(hList), IDC_PLAY);
    ASSERT_NE(nullptr, hListPlay);
    Click(Center(hListPlay));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(hPause) != FALSE; }, 10000))
        << "Pause shows while the call plays";
    EXPECT_EQ(loaded, WindowText(hTitle));
    ::Sleep(1500);
    SaveWindowPng(hMain, "app_list.png");
    SaveWindowPng(hPlayerPanel, "app_player.png");

    // A second start: the first comes to the front, restored, and no file changes.
    ::ShowWindow(hMain, SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return ::IsIconic(hMain) != FALSE; }, 5000));
    const auto before = configuration.Snapshot();
    {
        CProgram second;
        ASSERT_TRUE(second.Start());
        EXPECT_TRUE(second.WaitForExit());
        EXPECT_EQ(0, second.ExitStatus());
        EXPECT_EQ(nullptr, second.FindWindowTitled("Zel Moxel"));
    }
    EXPECT_TRUE(WaitFor([&] { return !::IsIconic(hMain); }, 10000));
    EXPECT_EQ(before, configuration.Snapshot());

    // File > Exit from the keyboard (Alt+F, X) asks about the changed list;
    // No closes without saving it, the settings and the play history are
    // written at exit, and the program ends with status 0.
    ::SetForegroundWindow(hMain);
    ASSERT_TRUE(WaitFor([&] { return ::GetForegroundWindow() == hMain; }, 5000));
    ::Sleep(300);
    SendKey(VK_MENU, false);
    SendKeyTap('F');
    SendKey(VK_MENU, true);
    ::Sleep(500);
    SendKeyTap('X');
    EXPECT_TRUE(WaitFor([&] {
        if (HWND hBox = program.FindWindowTitled("Zel Moxel")) {
            if (hBox != hMain && ::GetDlgItem(hBox, IDNO) != nullptr)
                ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
        }
        return !program.IsRunning();
    }));
    ExpectCleanExit(program, configuration);
    EXPECT_TRUE(FileExists(PerUserConfig("config.xml")));
    const std::string history =
        ReadWholeFile(CSettings::GetConfigFilePath(TRUE, "history.reclist").GetString());
    EXPECT_NE(std::string::npos, history.find(loaded.substr(7, loaded.size() - 7 - 4))) << history;
    // The call reached the sound device sample for sample as this process
    // decodes it: at least a second of it from its start, and nothing else.
    CKWRecordFile call;
    ASSERT_TRUE(call.LoadAndWait((folder + "\\" + loaded.substr(7)).c_str())) << loaded;
    const std::vector<int16_t> callSamples = SamplesOf(call);
    long longest = 0;
    for (const std::vector<int16_t>& opening : capture.Openings()) {
        const long played = PlayedInOrder(opening, callSamples);
        EXPECT_NE(-1, played) << "an opening of the device played other sounds";
        longest = std::max(longest, played);
    }
    EXPECT_GE(longest, 8000) << "samples of the call that reached the sound device";
}

// A bookmarked call's WAV button in its list offers the whole call or its
// bookmark area; the whole call goes through the save dialog, as uncompressed
// WAV, into a 16-bit PCM file of one channel at 8000 Hz, as long as the call,
// which sox reads as the call's own samples.
TEST(ZelMoxelApp, ExportsABookmarkedCallAsWavFromItsListInputScreen) {
    CPrivateConfiguration configuration;
    CTempFolder temp;
    const std::vector<SSampleRecording> samples = PrepareSamples(temp.File("calls"));
    // A-law: a sample a byte, so the call's samples are exactly its seconds.
    const auto found = std::find_if(samples.begin(), samples.end(), [](const SSampleRecording& s) {
        return s.format == kALawFormat && s.bookmarked && !s.encrypted;
    });
    ASSERT_NE(samples.end(), found);
    const SSampleRecording call = *found;
    ASSERT_TRUE(SavePlayHistory({call.path}));

    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    HWND hList = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hList = VisibleListWithCount(hMain, 1)) != nullptr; }));
    ::Sleep(700); // the list takes its first selection, which loads the call
    HWND hExport = ::GetDlgItem(::GetParent(hList), IDC_EXPORT_WAV);
    ASSERT_TRUE(IsShown(hExport)) << "the list's WAV button";
    Foreground(hMain);
    Click(Center(hExport));
    ASSERT_TRUE(WaitFor([&] { return !OpenMenus(program).empty(); }, 5000))
        << "the WAV button of a bookmarked call opens its menu";
    PressKey(VK_DOWN); // "Export Full Record"
    ::Sleep(300);
    EXPECT_TRUE(SaveScreenPng(MenusRect(program), "app_export_wav_menu.png"));
    PressKey(VK_RETURN);
    HWND hDialog = WaitForWindowWith(program, kFileNameCombo);
    ASSERT_NE(nullptr, hDialog) << "Export Full Record opens the save dialog";
    ::Sleep(300);
    // GSM compressed is offered first; the user picks uncompressed.
    HWND hType = ChildWithId(hDialog, kFileTypeCombo);
    ASSERT_NE(nullptr, hType);
    EXPECT_EQ("Wav GSM Compressed (*.wav)", ControlText(hType));
    Click(Center(hType));
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageA(hType, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000))
        << "the list of types opens";
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ControlText(hType) == "Wav Uncompressed (*.wav)"; }, 3000))
        << ControlText(hType);
    SaveWindowPng(hDialog, "app_export_wav_dialog.png");
    const std::string wav = temp.File("exported call.wav");
    HWND hName = ChildWithId(hDialog, kFileNameCombo);
    ASSERT_TRUE(TypeInto(hName, wav)) << ControlText(hName);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hDialog); }, kDialogTimeoutMs));
    // The file is written before the main window takes its next message.
    DWORD_PTR answer = 0;
    EXPECT_NE(0, ::SendMessageTimeoutA(hMain, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer));
    EXPECT_EQ(nullptr, program.FindWindowTitled("Zel Moxel", hMain)) << "no message";

    EXPECT_EQ("wav", Soxi("-t", wav));
    EXPECT_EQ("8000", Soxi("-r", wav));
    EXPECT_EQ("16", Soxi("-b", wav));
    EXPECT_EQ("1", Soxi("-c", wav));
    EXPECT_EQ("Signed Integer PCM", Soxi("-e", wav));
    EXPECT_EQ(std::to_string(call.duration * 8000), Soxi("-s", wav));
    EXPECT_DOUBLE_EQ(call.duration, atof(Soxi("-D", wav).c_str())) << Soxi("-D", wav);
    CKWRecordFile decoded;
    ASSERT_TRUE(decoded.LoadAndWait(call.path.c_str())) << call.path;
    const std::vector<int16_t> expected = SamplesOf(decoded);
    const std::vector<int16_t> exported = SoxSamples(wav);
    ASSERT_EQ(expected.size(), exported.size());
    const auto differ = std::mismatch(expected.begin(), expected.end(), exported.begin());
    EXPECT_TRUE(differ.first == expected.end())
        << "sample " << differ.first - expected.begin() << " of the call is " << *differ.first
        << ", the file holds " << *differ.second;
    ExitProgram(program, hMain, configuration);
}

// Programs that the test starts while it lives find no sound device: their
// ALSA configuration is an empty file, and no PulseAudio server is there.
// Wine hands a Unix program (the shell that starts the program) the Windows
// environment, so that is the one set here.
class CNoSoundDevice {
public:
    CNoSoundDevice() {
        const std::string configuration = HostPath(m_folder.File("asound.conf"));
        if (WriteWholeFile(m_folder.File("asound.conf"), "") && !configuration.empty()) {
            Set("ALSA_CONFIG_PATH", configuration.c_str());
            Set("PULSE_SERVER", "unix:/nonexistent/zm-no-pulse-server");
        }
    }
    ~CNoSoundDevice() {
        for (const auto& saved : m_saved)
            ::SetEnvironmentVariableA(saved.first.c_str(),
                                      saved.second.empty() ? nullptr : saved.second.c_str());
    }
    CNoSoundDevice(const CNoSoundDevice&) = delete;
    CNoSoundDevice& operator=(const CNoSoundDevice&) = delete;

private:
    void Set(const char* name, const char* value) {
        char before[MAX_PATH] = "";
        ::GetEnvironmentVariableA(name, before, MAX_PATH);
        m_saved.push_back({name, before});
        ::SetEnvironmentVariableA(name, value);
    }

    CTempFolder m_folder;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Without a sound device Wine's wave mapper answers "bad device id"; the user
// is told that there is no playback device, and the program ends cleanly.
TEST(ZelMoxelApp, PlayingWithoutASoundDeviceSaysThereIsNoneInputScreen) {
    CPrivateConfiguration configuration;
    CTempFolder temp;
    const std::vector<SSampleRecording> samples = PrepareSamples(temp.File("calls"));
    ASSERT_FALSE(samples.empty());
    CCallHistory* pHistory = CCallHistory::GetInstance();
    for (const SSampleRecording& sample : samples) {
        if (!sample.encrypted) {
            pHistory->Add(sample.path.c_str());
            break;
        }
    }
    ASSERT_TRUE(Tell(pHistory->Save()).saved);
    CCallHistory::DeleteInstance();

    CNoSoundDevice noDevice;
    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    HWND hList = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hList = VisibleListWithCount(hMain, 1)) != nullptr; }));
    ::Sleep(700); // the list takes its first selection, which loads the call
    HWND hListPlay = ::GetDlgItem(::GetParent(hList), IDC_PLAY);
    ASSERT_NE(nullptr, hListPlay);
    Click(Center(hListPlay));
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            hBox = program.FindWindowTitled("Zel Moxel", hMain);
            return hBox != nullptr && ::GetDlgItem(hBox, 0xFFFF) != nullptr;
        },
        10000))
        << "a message about the device";
    EXPECT_EQ("ERROR! Unable to open audio playback device\n\nNo playback device available",
              WindowText(::GetDlgItem(hBox, 0xFFFF)));
    ::Sleep(300);
    SaveWindowPng(hBox, "app_no_sound_device.png");
    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    // Told once.
    EXPECT_TRUE(WaitFor([&] { return !::IsWindow(hBox); }, 5000));
    ::Sleep(1000);
    EXPECT_EQ(nullptr, program.FindWindowTitled("Zel Moxel", hMain));

    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit());
    ExpectCleanExit(program, configuration);
}

// The reports come with the program: the Tools menu's report of a list opens
// the preview over it, a second replaces it, and the custom report asks for
// its options first.
TEST(ZelMoxelApp, TheToolsMenuOpensAReportPreviewOverTheListScreen) {
    CPrivateConfiguration configuration;
    CTempFolder temp;
    CProgram program;
    HWND hMain = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOverTwoSamples(program, temp.File("calls"), hMain));
    ::Sleep(500);

    ::PostMessageA(hMain, WM_COMMAND, ID_REPORT_STATISTICS, 0);
    HWND hPreview = program.WaitForWindow("Preview", 20000);
    ASSERT_NE(nullptr, hPreview);
    EXPECT_EQ(hMain, ::GetWindow(hPreview, GW_OWNER));
    ::Sleep(800);
    SaveWindowPng(hPreview, "app_report_preview.png");

    ::PostMessageA(hMain, WM_COMMAND, ID_REPORT_CHARTS, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hPreview); }, 20000));
    HWND hSecond = program.WaitForWindow("Preview", 20000);
    EXPECT_NE(nullptr, hSecond);

    ::PostMessageA(hMain, WM_COMMAND, ID_CUSTOM_REPORT, 0);
    HWND hBuilder = program.WaitForWindow("Custom Report Builder", 20000);
    ASSERT_NE(nullptr, hBuilder);
    ::PostMessageA(hBuilder, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hBuilder); }, 10000));
    EXPECT_TRUE(::IsWindow(hSecond)) << "a cancelled custom report keeps the open one";

    ::PostMessageA(hMain, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.WaitForExit());
    ExpectCleanExit(program, configuration);
}

// A log-off or shutdown (wineboot --end-session under Wine) asks the main
// window whether the session may end, tells it that it ends, and then ends
// the process, before its message loop ends: the program saves and ends its
// instance before it answers, and the process ends with exit code 0 and no
// crash report, its settings written.
//
// Ended from outside, the process runs none of its exit handlers: Wine's
// server tells its threads to go and, when its Unix process is still there
// some 0.6 s later, kills it (SIGKILL, Unix status 137). On a machine busy
// enough not to run those threads in time (load 20 and more) it was killed
// so; a program whose Unix side was held stopped across the end was killed so
// every time. Either status is the end that TerminateProcess gave.
TEST(ZelMoxelApp, TheEndOfTheSessionEndsTheProgramCleanlyScreen) {
    CPrivateConfiguration configuration;
    CTempFolder temp;
    CProgram program;
    HWND hMain = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOverTwoSamples(program, temp.File("calls"), hMain))
        << "a list is open as the session ends";
    ASSERT_NE(nullptr, program.Process());
    const std::string settings = PerUserConfig("config.xml");
    ::DeleteFileA(settings.c_str());

    DWORD_PTR answer = 0;
    ASSERT_NE(0,
              ::SendMessageTimeoutA(hMain, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 30000, &answer));
    EXPECT_EQ(TRUE, static_cast<BOOL>(answer)) << "no list of this run needs a question";
    ASSERT_NE(0, ::SendMessageTimeoutA(hMain, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 30000, &answer));
    ASSERT_TRUE(::TerminateProcess(program.Process(), 0));
    EXPECT_TRUE(program.WaitForExit());
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(::GetExitCodeProcess(program.Process(), &code));
    EXPECT_EQ(0u, code);
    const int kKilled = 128 + 9; // SIGKILL, which the Windows build's headers lack
    EXPECT_TRUE(program.ExitStatus() == 0 || program.ExitStatus() == kKilled)
        << "status " << program.ExitStatus() << "; 139 is a segmentation fault";
    ExpectNoCrashReport(configuration);
    EXPECT_TRUE(FileExists(settings)) << "the settings are written as the session ends";
}

TEST(ZelMoxelApp, ARefusedResourceLibraryEndsTheStartAndWritesNothingScreen) {
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"..\\resources.dll", "outside the program's folder"},
                 {"C:\\windows\\system32\\comctl32.dll", "a full path"},
                 {"missing-resources.dll", "not there"}};
    bool bShot = false;
    for (const Case& c : cases) {
        CPrivateConfiguration configuration;
        const std::string branding = CSettings::GetConfigFilePath(TRUE, "branding.xml").GetString();
        ASSERT_TRUE(WriteWholeFile(branding,
                                   std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                               "<profile version=\"1\"><section name=\"settings\">"
                                               "<ResourceFile>") +
                                       c.name + "</ResourceFile></section></profile>\r\n"))
            << c.why;
        const auto before = configuration.Snapshot();

        CProgram program;
        ASSERT_TRUE(program.Start()) << c.why;
        HWND hBox = program.WaitForWindow("Initialization error");
        ASSERT_NE(nullptr, hBox) << c.why;
        EXPECT_NE(std::string::npos,
                  WindowText(::GetDlgItem(hBox, 0xFFFF)).find(std::string("(") + c.name + ")"))
            << c.why;
        EXPECT_EQ(nullptr, program.FindWindowTitled("Zel Moxel")) << c.why;
        if (!bShot) {
            ::Sleep(300);
            SaveWindowPng(hBox, "app_initialization_error.png");
            bShot = true;
        }
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(program.WaitForExit()) << c.why;
        EXPECT_EQ(0, program.ExitStatus()) << c.why;
        EXPECT_EQ(before, configuration.Snapshot()) << c.why;
    }
}

struct STitleSearch {
    const std::string* title;
    HWND found;
};

BOOL CALLBACK MatchTitle(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<STitleSearch*>(lParam);
    if (::IsWindowVisible(hWnd) && WindowText(hWnd) == *pSearch->title) {
        pSearch->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window titled so, of any process.
HWND FindTopWindowTitled(const std::string& title) {
    STitleSearch search = {&title, nullptr};
    ::EnumWindows(&MatchTitle, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The process of a window, ended by force when a test leaves it running.
class CWindowProcess {
public:
    explicit CWindowProcess(HWND hWnd) {
        DWORD id = 0;
        ::GetWindowThreadProcessId(hWnd, &id);
        m_hProcess = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
    }
    ~CWindowProcess() {
        if (m_hProcess == nullptr)
            return;
        if (::WaitForSingleObject(m_hProcess, 0) == WAIT_TIMEOUT)
            ::TerminateProcess(m_hProcess, 1);
        ::CloseHandle(m_hProcess);
    }
    CWindowProcess(const CWindowProcess&) = delete;
    CWindowProcess& operator=(const CWindowProcess&) = delete;
    bool WaitForExit(DWORD nMs) const {
        return m_hProcess != nullptr && ::WaitForSingleObject(m_hProcess, nMs) == WAIT_OBJECT_0;
    }

private:
    HANDLE m_hProcess = nullptr;
};

// A crash reaches the user: the crash handler writes its report into the log
// folder and starts the report sender that lies beside the program, which
// names the program and that folder, with the command line the handler built.
TEST(ZelMoxelApp, ACrashTellsTheUserWhereTheReportLiesInputScreen) {
    // Under Wine the minidump reads the unwind data of each function of every
    // module through the Wine server, a request each: the Windows build's report
    // took about 10 s on an idle machine and 90 s on one busy with the rest of
    // the suite.
    const int kReportSeconds = 270;
    MayTake(kReportSeconds + 30);
    CPrivateConfiguration configuration;
    UseProgramNames();
    CString product;
    product.LoadString(IDS_PRODUCT);
    const std::string logFolder =
        static_cast<const char*>(CKWSysUtils::GetInstance()->GetLogFolder());

    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    ASSERT_NE(nullptr, program.Process());
    // A thread of the program that starts at an address no code lies at: an
    // exception that none of the program's own handlers catches.
    HANDLE hThread =
        ::CreateRemoteThread(program.Process(), nullptr, 0,
                             reinterpret_cast<LPTHREAD_START_ROUTINE>(0x10), nullptr, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    ::CloseHandle(hThread);

    const std::string caption = std::string(product) + " Error Report";
    HWND hBox = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (hBox = FindTopWindowTitled(caption)) != nullptr; },
                        kReportSeconds * 1000))
        << "the report sender shows no window";
    CWindowProcess sender(hBox);
    EXPECT_TRUE(program.WaitForExit()) << "the crashed program ends";
    EXPECT_NE(0, program.ExitStatus());

    // The program's file name and the folder come from the handler's command line.
    const std::string text = WindowText(::GetDlgItem(hBox, 0xFFFF));
    const std::string programFile = ProgramImageName();
    EXPECT_NE(std::string::npos, text.find(std::string(product) + " stopped")) << text;
    EXPECT_NE(std::string::npos, text.find("(" + programFile + ")")) << text;
    EXPECT_NE(std::string::npos, text.find("\n" + logFolder + "\n")) << text;
    for (const char* file : {"ERRORLOG.TXT", "CRASH.DMP", "XCRASHREPORT_Mon1.bmp"})
        EXPECT_TRUE(FileExists(logFolder + file)) << file;
    ::Sleep(300);
    SaveWindowPng(hBox, "app_crash_report_sender.png");

    // No: the sender ends and opens nothing.
    HWND hNo = ::GetDlgItem(hBox, IDNO);
    ASSERT_NE(nullptr, hNo) << "the sender asks whether to open the folder";
    Click(Center(hNo));
    EXPECT_TRUE(sender.WaitForExit(10000));
}

TEST(ZelMoxelApp, OnlyAPlainFileNameNamesAResourceLibrary) {
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {{"ZelBrand.dll", true},
                 {"brand", true},
                 {"", false},
                 {nullptr, false},
                 {".", false},
                 {"..", false},
                 {"..\\brand.dll", false},
                 {"sub\\brand.dll", false},
                 {"sub/brand.dll", false},
                 {"C:brand.dll", false},
                 {"\\\\server\\share\\brand.dll", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.plain, CZelDorvaneApp::IsPlainFileName(c.name)) << (c.name ? c.name : "null");
    EXPECT_FALSE(CZelDorvaneApp::IsPlainFileName(std::string(MAX_PATH, 'a').c_str()));
}

} // namespace
