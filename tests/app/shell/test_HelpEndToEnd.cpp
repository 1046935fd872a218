// The user guides in the program itself, ZelDorvane.exe, started and driven
// from outside with real mouse and keyboard input: F1 and the Help menu's three
// entries, the Help button of the archive wizard and of the archive settings
// sheet, F1 in the report preview and in Score Call each open their guide from
// the program's own folder through the shell,
// whose PDF viewer is the recording viewer of the test (RecordingPdfViewer.h);
// no command says that a guide could not be opened. Each guide that opened is
// read back with pdftotext and pdfimages. F1 also opens its guide in the
// desktop's own PDF viewer, through Wine's winebrowser and xdg-open. Screenshots of the wizard and
// the settings sheet with their Help buttons are kept in the test's working folder. Each run has a
// private configuration (RunningProgram.h).
#include "native/gtest.h"

#include "resource.h"

#include "tests/app/ProgramInput.h"
#include "tests/app/RecordingPdfViewer.h"
#include "tests/app/RunningProgram.h"
#include "tests/app/SavedScoreForm.h"
#include "tests/support/HostCommand.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The folder that holds the program (with its trailing backslash), as the
// host names it: the shell may hand the viewer a path by another drive.
std::string ProgramHostFolder() {
    const std::string program = HostPath(ProgramPath());
    return program.substr(0, program.rfind('/') + 1);
}

std::string HostFileName(const std::string& hostPath) {
    return hostPath.substr(hostPath.rfind('/') + 1);
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

struct SGuide {
    const char* file;
    // Texts the guide must hold: its title and the subjects a user opens it
    // for.
    std::vector<std::string> texts;
};

const SGuide kSetupGuide = {"ZEL Moxel Guide.pdf",
                            {"ZEL Moxel Guide", "Setup and Call Management", "Access Panel",
                             "Create Recording List", "Player Panel", "Play History"}};
const SGuide kReportsGuide = {"ZEL Moxel Reports and Scoring Guide.pdf",
                              {"ZEL Moxel Reports and Scoring Guide", "Manage Call Score Forms",
                               "Score Call", "Custom Report Builder", "Group Report", "Preview"}};
const SGuide kArchivingGuide = {"Quarrit.pdf",
                                {"Quarrit", "Quarrit Job Wizard", "Quarrit Settings and Logs",
                                 "Run Scheduled Now", "Write Logs"}};

// The document the viewer was handed is the guide beside the program, and
// reads as that guide, screenshots included.
void ExpectGuide(const std::string& opened, const SGuide& guide) {
    SCOPED_TRACE(guide.file);
    ASSERT_FALSE(opened.empty()) << "the viewer opened nothing";
    const std::string host = HostPath(opened);
    EXPECT_EQ(guide.file, HostFileName(host)) << opened;
    EXPECT_EQ(ProgramHostFolder(), host.substr(0, host.rfind('/') + 1)) << opened;
    std::string text;
    ASSERT_TRUE(RunNativeCommand("pdftotext -enc UTF-8 " + Quoted(host) + " -", &text)) << host;
    // Lines break where the page does: the words are compared with single
    // blanks between them.
    std::string words;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t';
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    for (const std::string& expected : guide.texts)
        EXPECT_NE(std::string::npos, words.find(expected)) << expected;
    std::string images;
    ASSERT_TRUE(
        RunNativeCommand("pdfimages -list " + Quoted(host) + " | tail -n +3 | wc -l", &images));
    EXPECT_LE(2, atoi(images.c_str())) << "screenshots of the program's windows";
}

// The host programs that were handed the file at hostPath as an argument of
// their own: "pid program" a line. Scripts are left out (their interpreter is
// a shell or Python): the desktop's opener and its helpers are shell scripts
// that are handed the guide on their way to the viewer, which is a program.
std::vector<std::string> ViewersOf(const std::string& hostPath) {
    const char script[] =
        "import os, sys\n"
        "scripts = {'sh', 'dash', 'bash', 'perl'}\n"
        "for pid in filter(str.isdigit, os.listdir('/proc')):\n"
        "    try:\n"
        "        args = open('/proc/%s/cmdline' % pid, 'rb').read().split(b'\\0')\n"
        "        program = os.path.basename(os.readlink('/proc/%s/exe' % pid))\n"
        "    except OSError:\n"
        "        continue\n"
        "    if (sys.argv[1].encode() in args and program not in scripts and\n"
        "            not program.startswith('python')):\n"
        "        print(pid, program)\n";
    CTempFolder folder;
    const std::string file = folder.File("find.py");
    std::string output;
    if (!WriteWholeFile(file, script) ||
        !RunNativeCommand("/usr/bin/python3 " + Quoted(HostPath(file)) + " " + Quoted(hostPath),
                          &output))
        return {};
    std::vector<std::string> lines = RecordLines(output);
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

// F1 on a machine set up as the README says: the shell hands the guide to the
// desktop's opener, which starts a real PDF viewer with the guide beside the
// program; the viewer is ended again by its process id.
TEST(HelpEndToEnd, F1OpensTheGuideInTheDesktopsPdfViewerInputScreen) {
    CPrivateConfiguration configuration;
    CProgram program;
    ASSERT_TRUE(program.Start());
    HWND hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    ::Sleep(700);
    const std::string guide = ProgramHostFolder() + kSetupGuide.file;
    ASSERT_TRUE(ViewersOf(guide).empty()) << "a viewer of the guide from before";

    Foreground(hMain);
    PressKey(VK_F1);
    // The opener's helpers are handed the guide too, for a moment (file(1),
    // asked for its type): the viewer is the one that is still there half a
    // second later.
    std::vector<std::string> viewers;
    auto lasting = [&] {
        const std::vector<std::string> first = ViewersOf(guide);
        if (first.empty())
            return false;
        ::Sleep(500);
        viewers.clear();
        for (const std::string& viewer : ViewersOf(guide))
            if (std::find(first.begin(), first.end(), viewer) != first.end())
                viewers.push_back(viewer);
        return !viewers.empty();
    };
    EXPECT_TRUE(WaitFor(lasting, 30000)) << "no PDF viewer was handed " << guide;
    // Every process that holds the guide is ended, the viewer and whatever
    // the opener was still starting, so that no later run finds one.
    auto endViewers = [&] {
        for (const std::string& viewer : ViewersOf(guide)) {
            std::string output;
            RunNativeCommand("kill " + viewer.substr(0, viewer.find(' ')) + " 2>/dev/null",
                             &output);
        }
        ::Sleep(200);
        return ViewersOf(guide).empty();
    };
    EXPECT_TRUE(WaitFor(endViewers, 10000)) << "a viewer of the guide is left running";
    std::string text;
    HWND hBox = WaitForMessageBox(program, hMain, text, 1000);
    EXPECT_EQ(nullptr, hBox) << text;
    if (hBox != nullptr)
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    ExitProgram(program, hMain, configuration);
}

TEST(HelpEndToEnd, EachHelpCommandOpensItsGuideBesideTheProgramInputScreen) {
    CPrivateConfiguration configuration;
    CRecordingPdfViewer viewer;
    CTempFolder temp;
    // A call list opens at start-up: the play history of two calls.
    CProgram program;
    HWND hMain = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOverTwoSamples(program, temp.File("calls"), hMain));
    HWND hList = VisibleListWithCount(hMain, 2);
    ::Sleep(700);
    size_t count = 0;
    // No command may ask whether to open a help file instead.
    auto expectNoQuestion = [&](const char* command) {
        std::string question;
        HWND hBox = WaitForMessageBox(program, hMain, question, 500);
        EXPECT_EQ(nullptr, hBox) << command << ": " << question;
        if (hBox != nullptr)
            ::PostMessageA(hBox, WM_COMMAND, IDNO, 0);
    };

    // F1, then Help > Quarrit and Help > Reports and Scoring.
    Foreground(hMain);
    PressKey(VK_F1);
    ExpectGuide(viewer.WaitForOpened(++count), kSetupGuide);
    expectNoQuestion("F1");
    const struct {
        WORD key;
        const SGuide* guide;
    } menu[] = {{'S', &kSetupGuide}, {'Q', &kArchivingGuide}, {'R', &kReportsGuide}};
    for (const auto& entry : menu) {
        Foreground(hMain);
        PressWith(VK_MENU, 'H');
        PressKey(entry.key);
        ExpectGuide(viewer.WaitForOpened(++count), *entry.guide);
        expectNoQuestion("Help menu");
    }

    // The list's archive button, Write > Zip: the wizard's Help.
    Foreground(hMain);
    HWND hArchive = ::GetDlgItem(::GetParent(hList), IDC_ARCHIVE_MENU);
    ASSERT_TRUE(IsShown(hArchive)) << "the list's archive button";
    Click(Center(hArchive));
    ASSERT_TRUE(WaitFor([&] { return !OpenMenus(program).empty(); }, 5000));
    PressKey('W');
    PressKey('Z');
    HWND hWizard = program.WaitForWindow("Quarrit Job Wizard", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hWizard);
    HWND hHelp = ::GetDlgItem(hWizard, IDHELP);
    ASSERT_TRUE(IsShown(hHelp)) << "the wizard's Help button";
    ::Sleep(500);
    SaveWindowPng(hWizard, "help_archive_wizard.png");
    Click(Center(hHelp));
    ExpectGuide(viewer.WaitForOpened(++count), kArchivingGuide);
    expectNoQuestion("the wizard's Help");
    Click(Center(::GetDlgItem(hWizard, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hWizard); }, kDialogTimeoutMs));

    // Settings > Quarrit > Settings...: the sheet's Help.
    Foreground(hMain);
    PressWith(VK_MENU, 'S');
    PressKey('U');
    PressKey('S');
    HWND hSheet = program.WaitForWindow("Quarrit Settings and Logs", kDialogTimeoutMs);
    ASSERT_NE(nullptr, hSheet);
    hHelp = ::GetDlgItem(hSheet, IDHELP);
    ASSERT_TRUE(IsShown(hHelp)) << "the sheet's Help button";
    ::Sleep(500);
    SaveWindowPng(hSheet, "help_archive_settings.png");
    Click(Center(hHelp));
    ExpectGuide(viewer.WaitForOpened(++count), kArchivingGuide);
    expectNoQuestion("the settings sheet's Help");
    Click(Center(::GetDlgItem(hSheet, IDCANCEL)));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(hSheet); }, kDialogTimeoutMs));

    EXPECT_EQ(count, viewer.Opened().size()) << "each command opens one document";
    ExitProgram(program, hMain, configuration);
}

// F1 in the windows that the Reports and Scoring guide covers, the report
// preview (modeless) and Score Call (modal), opens that guide, as F1 in the
// main window opens the main guide.
TEST(HelpEndToEnd, F1InThePreviewAndInScoreCallOpensTheReportsGuideInputScreen) {
    CPrivateConfiguration configuration;
    SaveScoreForm("Customer Care", "Dana Whitfield", 1760000000,
                  {{"Greets the caller", CQuestion::TYPE_SCALE, 60},
                   {"Offers a follow-up", CQuestion::TYPE_YESNO, 40}});
    CRecordingPdfViewer viewer;
    CTempFolder temp;
    CProgram program;
    HWND hMain = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOverTwoSamples(program, temp.File("calls"), hMain));
    HWND hList = VisibleListWithCount(hMain, 2);
    ::Sleep(700);
    Foreground(hMain);
    Click(ListRowPoint(hList, 0)); // the call that Score Call scores
    ::Sleep(300);
    const struct {
        const char* title;
        UINT command;
    } windows[] = {{"Preview", ID_REPORT_STATISTICS}, {"Score Call", ID_SCORE}};
    size_t count = 0;
    for (const auto& window : windows) {
        SCOPED_TRACE(window.title);
        ::PostMessageA(hMain, WM_COMMAND, window.command, 0);
        HWND hWindow = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                hWindow = program.FindWindowTitled(window.title, hMain);
                return hWindow != nullptr && ::IsWindowVisible(hWindow);
            },
            kDialogTimeoutMs));
        ::Sleep(700);
        Foreground(hWindow);
        PressKey(VK_F1);
        ExpectGuide(viewer.WaitForOpened(++count), kReportsGuide);
        std::string text;
        HWND hBox = WaitForMessageBox(program, hMain, text, 500);
        EXPECT_EQ(nullptr, hBox) << text;
        if (hBox != nullptr)
            ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        // Score Call goes with Cancel; the preview, which keeps Escape, with its close box.
        ::PostMessageA(hWindow, WM_COMMAND, IDCANCEL, 0);
        ::PostMessageA(hWindow, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(hWindow); }, kDialogTimeoutMs));
        ::Sleep(300);
    }
    EXPECT_EQ(count, viewer.Opened().size()) << "each F1 opens one document";
    ExitProgram(program, hMain, configuration);
}
