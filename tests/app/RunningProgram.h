// RunningProgram.h: what the tests that start the real program (ZelDorvane.exe)
// and drive it from outside share: a private configuration for the run, the
// program's process and its windows, waiting, real clicks, and screenshots.
//
// The program reads no command line, so its configuration is made private by
// pointing the shell's application-data folders of this build's Wine prefix at
// a temporary folder while a test runs; such tests run alone (their names say
// Screen and Input), and the folders are pointed back afterwards.
#pragma once

#include "native/gtest.h"

#include "CallHistory.h"
#include "resource.h"

#include "tests/support/BatchAllowance.h"
#include "tests/support/Canvas.h"
#include "tests/support/HostCommand.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"

#include "Common/KWSysUtils.h"
#include "Common/KWXMLSettings.h"
#include "Common/Settings.h"

#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

const DWORD kStartTimeoutMs = 60000;

// The shell's application-data folders of the prefix, pointed at folders of
// the test's own for its lifetime.
class CPrivateConfiguration {
public:
    CPrivateConfiguration() {
        for (Folder& folder : m_folders) {
            const std::string path = m_root.File(folder.leaf);
            ::CreateDirectoryA(path.c_str(), nullptr);
            folder.saved = Read(folder);
            // A run that ended without putting them back left its own there.
            if (folder.saved.find("zmtest-") != std::string::npos)
                folder.saved = folder.standard;
            Write(folder, path);
        }
        ForgetBaseFolders();
    }
    ~CPrivateConfiguration() {
        CKWXMLSettings::DeleteInstance();
        for (Folder& folder : m_folders)
            Write(folder, folder.saved.empty() ? folder.standard : folder.saved);
        ForgetBaseFolders();
    }
    CPrivateConfiguration(const CPrivateConfiguration&) = delete;
    CPrivateConfiguration& operator=(const CPrivateConfiguration&) = delete;

    // Every file below the private folders with its content.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        Collect(m_root.Path(), files);
        return files;
    }

private:
    // The folders instance keeps the shell's base folders it was told once,
    // as they stay for a program's whole run: a fresh one, with the same
    // names, asks again.
    static void ForgetBaseFolders() {
        char company[MAX_PATH] = "", product[MAX_PATH] = "";
        CKWSysUtils::GetInstance()->GetNames(company, MAX_PATH, product, MAX_PATH);
        delete CKWSysUtils::GetInstance();
        CKWSysUtils::GetInstance()->SetNames(company, product);
    }

    struct Folder {
        HKEY root;
        const char* value;
        const char* standard;
        const char* leaf;
        std::string saved;
    };
    static constexpr const char* kKey =
        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    static std::string Read(const Folder& folder) {
        char text[MAX_PATH] = "";
        DWORD size = sizeof(text);
        if (::RegGetValueA(folder.root, kKey, folder.value, RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           nullptr, text, &size) != ERROR_SUCCESS)
            return std::string();
        return text;
    }
    static void Write(const Folder& folder, const std::string& text) {
        HKEY hKey = nullptr;
        if (::RegOpenKeyExA(folder.root, kKey, 0, KEY_SET_VALUE, &hKey) != ERROR_SUCCESS)
            return;
        ::RegSetValueExA(hKey, folder.value, 0, REG_EXPAND_SZ,
                         reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1));
        ::RegCloseKey(hKey);
    }
    static void Collect(const std::string& folder, std::map<std::string, std::string>& files) {
        WIN32_FIND_DATAA found;
        HANDLE hFind = ::FindFirstFileA((folder + "*").c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            return;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                Collect(folder + name + "\\", files);
            else
                files[folder + name] = ReadWholeFile(folder + name);
        } while (::FindNextFileA(hFind, &found));
        ::FindClose(hFind);
    }

    CTempFolder m_root;
    Folder m_folders[2] = {
        {HKEY_CURRENT_USER, "AppData", "%USERPROFILE%\\AppData\\Roaming", "Roaming", ""},
        {HKEY_LOCAL_MACHINE, "Common AppData", "%ProgramData%", "Common", ""}};
};

// The build folder's Windows path, from this test program's own place:
// <build>\tests\app\<test>.exe
inline std::string BuildFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string build = path;
    for (int i = 0; i < 3; ++i)
        build = build.substr(0, build.rfind('\\'));
    return build;
}

// The program the tests start: this build's (ZelDorvane.exe.so of the Wine
// build, ZelDorvane.exe of the Windows one), or the one that ZM_TEST_PROGRAM
// names by its Windows or its host path, so that the same tests drive another
// build of it (the Windows one, ZelDorvane.exe). The program finds what it
// reads beside itself (its resource library, the manuals) in its own folder.
inline std::string ProgramPath() {
    const DWORD size = ::GetEnvironmentVariableA("ZM_TEST_PROGRAM", nullptr, 0);
    if (size == 0) {
#ifdef __WINE__
        return BuildFolder() + "\\app\\shell\\main\\ZelDorvane.exe.so";
#else
        return BuildFolder() + "\\app\\shell\\main\\ZelDorvane.exe";
#endif
    }
    std::string named(size, '\0');
    named.resize(::GetEnvironmentVariableA("ZM_TEST_PROGRAM", &named[0], size));
    if (named.compare(0, 1, "/") == 0) {
        const std::string windowsPath = WindowsPathFromHost(named);
        if (!windowsPath.empty())
            return windowsPath;
    }
    return named;
}

// The name under which the program's process is listed: its file name without
// the ".so" of a winelib program, which Wine does not list.
inline std::string ProgramImageName() {
    std::string name = ProgramPath();
    name = name.substr(name.find_last_of("\\/") + 1);
    if (name.size() > 3 && ::lstrcmpiA(name.c_str() + name.size() - 3, ".so") == 0)
        name.resize(name.size() - 3);
    return name;
}

// Polls pred every 50 ms until it holds; false after nMs.
inline bool WaitFor(const std::function<bool()>& pred, DWORD nMs = kStartTimeoutMs) {
    const DWORD nStart = ::GetTickCount();
    while (!pred()) {
        if (::GetTickCount() - nStart > nMs)
            return false;
        ::Sleep(50);
    }
    return true;
}

inline std::string WindowText(HWND hWnd) {
    char text[1024] = "";
    ::GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

// One run of the program, ended by force when a test leaves it running.
//
// The program runs as the user's shell runs it, from a Unix shell through the
// build's wine-run, and the shell keeps the status of its Unix process: Wine
// records a program's Windows exit code before the C library's exit handlers
// run the program's static destructors, so a crash there (status 139) is seen
// by no Windows parent. The program's Windows process is found by its name
// among the processes that were not there before the start.
class CProgram {
public:
    CProgram() = default;
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    bool Start() {
        m_before = ProgramIds();
        // Host paths: the Windows build's test programs reach them through Wine too.
        const std::string wineRun = HostPath(BuildFolder() + "\\wine-run");
        const std::string program = HostPath(ProgramPath());
        const std::string status = HostPath(StatusPath());
        if (wineRun.empty() || program.empty() || status.empty())
            return false;
        // Written whole or not at all: a half-written status reads as none.
        std::string command =
            R"(Z:\bin\sh -c "\"$1\" \"$2\"; echo $? > \"$3.part\" && mv \"$3.part\" \"$3\"" sh)";
        for (const std::string* pArgument : {&wineRun, &program, &status})
            command += " \"" + *pArgument + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION shell = {};
        if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &shell))
            return false;
        // A Unix program has no Windows process to hand back.
        if (shell.hProcess != nullptr)
            ::CloseHandle(shell.hProcess);
        if (shell.hThread != nullptr)
            ::CloseHandle(shell.hThread);
        m_bStarted = true;
        return true;
    }
    ~CProgram() {
        if (m_bStarted && IsRunning()) {
            if (Process() != nullptr)
                ::TerminateProcess(m_hProcess, 1);
            WaitForExit(10000);
        }
        if (m_hProcess != nullptr)
            ::CloseHandle(m_hProcess);
    }
    // Until the program's Unix process has ended, static destructors included.
    bool IsRunning() const { return m_bStarted && !FileExists(StatusPath()); }
    bool WaitForExit(DWORD nMs = kStartTimeoutMs) const {
        return WaitFor([&] { return !IsRunning(); }, nMs);
    }
    // The status of the ended Unix process: the exit code, or 128 plus the
    // signal that ended it (139: a segmentation fault); -1 while it runs.
    int ExitStatus() const {
        const std::string text = ReadWholeFile(StatusPath());
        return text.empty() ? -1 : atoi(text.c_str());
    }
    // The program's Windows process, null until it has been found.
    HANDLE Process() const {
        if (m_hProcess == nullptr && Id() != 0)
            m_hProcess = ::OpenProcess(PROCESS_ALL_ACCESS, FALSE, m_id);
        return m_hProcess;
    }

    // The visible top-level window of the program whose title begins so, other
    // than hExclude.
    HWND FindWindowTitled(const std::string& prefix, HWND hExclude = nullptr) const {
        WindowSearch search = {Id(), &prefix, hExclude, nullptr};
        if (search.pid != 0)
            ::EnumWindows(&CProgram::MatchWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    HWND WaitForWindow(const std::string& prefix, DWORD nMs = kStartTimeoutMs,
                       HWND hExclude = nullptr) const {
        HWND hWnd = nullptr;
        WaitFor(
            [&] { return (hWnd = FindWindowTitled(prefix, hExclude)) != nullptr || !IsRunning(); },
            nMs);
        return hWnd;
    }

private:
    struct WindowSearch {
        DWORD pid;
        const std::string* prefix;
        HWND exclude;
        HWND found;
    };
    static BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam) {
        auto* pSearch = reinterpret_cast<WindowSearch*>(lParam);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(hWnd, &pid);
        if (pid == pSearch->pid && hWnd != pSearch->exclude && ::IsWindowVisible(hWnd) &&
            WindowText(hWnd).compare(0, pSearch->prefix->size(), *pSearch->prefix) == 0) {
            pSearch->found = hWnd;
            return FALSE;
        }
        return TRUE;
    }

    // The ids of the running Windows processes of the program.
    static std::vector<DWORD> ProgramIds() {
        std::vector<DWORD> ids;
        HANDLE hSnapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (hSnapshot == INVALID_HANDLE_VALUE)
            return ids;
        PROCESSENTRY32 entry = {};
        entry.dwSize = sizeof(entry);
        const std::string image = ProgramImageName();
        for (BOOL bMore = ::Process32First(hSnapshot, &entry); bMore;
             bMore = ::Process32Next(hSnapshot, &entry)) {
            if (::lstrcmpiA(entry.szExeFile, image.c_str()) == 0)
                ids.push_back(entry.th32ProcessID);
        }
        ::CloseHandle(hSnapshot);
        return ids;
    }
    // This start's process id, 0 while it has not been seen (or never will
    // be, when it ended at once).
    DWORD Id() const {
        if (m_id == 0 && m_bStarted) {
            for (DWORD id : ProgramIds()) {
                if (std::find(m_before.begin(), m_before.end(), id) == m_before.end())
                    m_id = id;
            }
        }
        return m_id;
    }
    std::string StatusPath() const { return m_statusFolder.File("status"); }

    CTempFolder m_statusFolder;
    std::vector<DWORD> m_before; // the program's processes before this start
    bool m_bStarted = false;
    mutable DWORD m_id = 0;
    mutable HANDLE m_hProcess = nullptr;
};

// The program ended as it should: with status 0 and no crash report.
// No crash report lies among the configuration's files.
inline void ExpectNoCrashReport(const CPrivateConfiguration& configuration) {
    for (const auto& file : configuration.Snapshot()) {
        for (const char* report : {"ERRORLOG.TXT", "CRASH.DMP", "XCRASHREPORT"})
            EXPECT_EQ(std::string::npos, file.first.find(report)) << file.first;
    }
}

inline void ExpectCleanExit(const CProgram& program, const CPrivateConfiguration& configuration) {
    EXPECT_EQ(0, program.ExitStatus()) << "139 is a segmentation fault, which writes no report";
    ExpectNoCrashReport(configuration);
}

// The descendants of hParent with the control id, in window order.
struct ChildSearch {
    int id;
    std::vector<HWND> found;
};

inline BOOL CALLBACK MatchChild(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<ChildSearch*>(lParam);
    if (::GetDlgCtrlID(hWnd) == pSearch->id)
        pSearch->found.push_back(hWnd);
    return TRUE;
}

inline std::vector<HWND> ChildrenWithId(HWND hParent, int nID) {
    ChildSearch search = {nID, {}};
    ::EnumChildWindows(hParent, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND ChildWithId(HWND hParent, int nID) {
    std::vector<HWND> found = ChildrenWithId(hParent, nID);
    return found.empty() ? nullptr : found.front();
}

// The visible call list with count rows, else null.
inline HWND VisibleListWithCount(HWND hMain, int count) {
    for (HWND hList : ChildrenWithId(hMain, IDC_CALL_LIST)) {
        if (::IsWindowVisible(hList) &&
            ::SendMessageA(hList, LVM_GETITEMCOUNT, 0, 0) == static_cast<LRESULT>(count))
            return hList;
    }
    return nullptr;
}

inline POINT Center(HWND hWnd) {
    RECT rect;
    ::GetWindowRect(hWnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// As a hand moves: onto the point, a pixel further, then the button; the
// image buttons light up as the mouse arrives and take the click after that.
inline void MoveOnto(POINT pt) {
    SendMouseMove({pt.x - 1, pt.y - 1});
    ::Sleep(150);
    SendMouseMove(pt);
    ::Sleep(150);
}

inline void Click(POINT pt) {
    MoveOnto(pt);
    SendLeftClick();
    ::Sleep(100);
}

inline void DoubleClick(POINT pt) {
    MoveOnto(pt);
    SendLeftClick();
    SendLeftClick();
    ::Sleep(100);
}

// The screen point in the middle of a report-view row, from the header's
// height and the rows a page holds (messages that carry no pointer, so they
// work across processes).
inline POINT ListRowPoint(HWND hList, int row) {
    RECT client, header = {0, 0, 0, 0};
    ::GetClientRect(hList, &client);
    HWND hHeader = reinterpret_cast<HWND>(::SendMessageA(hList, LVM_GETHEADER, 0, 0));
    if (hHeader != nullptr)
        ::GetWindowRect(hHeader, &header);
    const int headerHeight = header.bottom - header.top;
    const int perPage = static_cast<int>(::SendMessageA(hList, LVM_GETCOUNTPERPAGE, 0, 0));
    const int rowHeight = perPage > 0 ? (client.bottom - headerHeight) / perPage : 17;
    POINT pt = {120, headerHeight + rowHeight * row + rowHeight / 2};
    ::ClientToScreen(hList, &pt);
    return pt;
}

inline void SaveWindowPng(HWND hWnd, const char* name) {
    // A maximised window reaches past the screen by its border: only the
    // screen can be read.
    RECT window, screen = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    RECT rect;
    ::GetWindowRect(hWnd, &window);
    ::IntersectRect(&rect, &window, &screen);
    EXPECT_TRUE(SaveScreenPng(rect, name)) << name;
}

// Saves the recordings, in order, as the play history: the call list that the
// program opens at start-up. False when the history cannot be saved.
inline bool SavePlayHistory(const std::vector<std::string>& paths) {
    CCallHistory* pHistory = CCallHistory::GetInstance();
    for (const std::string& path : paths)
        pHistory->Add(path.c_str());
    const bool saved = pHistory->Save().saved;
    CCallHistory::DeleteInstance();
    return saved;
}

// The program's company and product names for this process, as the program
// sets them at start-up: the stores and the log folder the test reads then
// lie where the program's do.
inline void UseProgramNames() {
    CString company, product;
    company.LoadString(IDS_COMPANY);
    product.LoadString(IDS_PRODUCT);
    CKWSysUtils::GetInstance()->SetNames(CKWString(company), CKWString(product));
}

// The sample recordings in a new folder (a path without its last backslash);
// the stores of the test then find their folders through the program's
// names, as the program does.
inline std::vector<SSampleRecording> PrepareSamples(const std::string& folder) {
    ::CreateDirectoryA(folder.c_str(), nullptr);
    UseProgramNames();
    return MakeSampleRecordings(folder + "\\");
}

// Makes the samples in folder, starts the program over a play history of the
// first two and waits until their list shows: hMain is then its main window.
inline void StartOverTwoSamples(CProgram& program, const std::string& folder, HWND& hMain) {
    const std::vector<SSampleRecording> samples = PrepareSamples(folder);
    ASSERT_GE(samples.size(), 2u);
    ASSERT_TRUE(SavePlayHistory({samples[0].path, samples[1].path}));
    ASSERT_TRUE(program.Start());
    hMain = program.WaitForWindow("Zel Moxel");
    ASSERT_NE(nullptr, hMain);
    ASSERT_TRUE(WaitFor([&] { return VisibleListWithCount(hMain, 2) != nullptr; }))
        << "the play history opens at start-up";
}

inline std::string PerUserConfig(const char* file) {
    return std::string(CSettings::GetConfigFilePath(FALSE, file));
}
