// PeerPrefix.cpp: runs of a test case in the peer Wine prefix, through the
// host's shell.
#include "PeerPrefix.h"

#include "BatchAllowance.h"
#include "ChildProcess.h"
#include "HostCommand.h"
#include "HostTools.h"

#include <algorithm>

namespace {

// The longest a peer run goes on before the host's timeout command ends it:
// longer than any test waits for one.
const int kPeerRunLimitS = 300;

// The build folder (a Windows path): the nearest folder above this program
// that holds the build's wine-run; empty when none does.
std::string BuildFolder() {
    std::string folder = ProgramFile();
    for (size_t slash = folder.rfind('\\'); slash != std::string::npos && slash > 2;
         slash = folder.rfind('\\')) {
        folder.resize(slash);
        if (FileExists(folder + "\\wine-run"))
            return folder;
    }
    return std::string();
}

// The peer prefix's host path.
std::string PeerPrefix(const std::string& build) {
    const std::string named = FromEnvironment("ZM_PEER_WINEPREFIX");
    return named.empty() ? HostPath(build) + "/wineprefix-peer" : named;
}

} // namespace

std::string FromEnvironment(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : "";
}

std::string PathBothReach(const std::string& windowsPath) {
    std::string path = HostPath(windowsPath);
    if (path.empty())
        return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

bool WaitForFile(const std::string& path, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    while (!FileExists(path)) {
        if (GetTickCount64() - start > timeoutMs)
            return false;
        Sleep(1);
    }
    return true;
}

CPeerRun::~CPeerRun() {
    if (m_started && !Ended())
        Stop();
}

::testing::AssertionResult CPeerRun::Start(const std::string& filter,
                                           const std::string& environment) {
    const std::string build = BuildFolder();
    const std::string program = HostPath(ProgramFile());
    const std::string shell = WindowsPathFromHost("/bin/sh");
    if (build.empty() || program.empty() || shell.empty())
        return ::testing::AssertionFailure()
               << "no build folder with wine-run above " << ProgramFile();
    const std::string prefix = PeerPrefix(build);
    if (!FileExists(WindowsPathFromHost(prefix + "/.ready"))) {
        MayTake(kPeerRunLimitS); // wine-run makes the prefix first
    }
    // GoogleTest opens the report with the C library: a winelib program's is
    // the host's, a Windows program's reads the path in its own prefix.
#ifdef __WINE__
    const std::string report = HostPath(m_folder.File("report.json"));
#else
    const std::string report = PathBothReach(m_folder.File("report.json"));
#endif
    using HostTools::ShellQuote;
    const std::string folder = ShellQuote(HostPath(m_folder.Path()));
    const std::string run =
        "timeout -k 5 " + std::to_string(kPeerRunLimitS) + " env WINEPREFIX=" + ShellQuote(prefix) +
        " ZM_TEST_WINEPREFIX=" + ShellQuote(prefix) + " " + environment + " " +
        ShellQuote(HostPath(build + "\\wine-run")) + " " + ShellQuote(program) +
        " --gtest_also_run_disabled_tests --gtest_filter=" + ShellQuote(filter) +
        " --gtest_output=json:" + ShellQuote(report);
    // The status is written whole or not at all: a half-written one reads as none.
    const std::string script = run + " </dev/null >" + folder + "/output 2>&1 &\n" + "echo $! >" +
                               folder + "/pid\n" + "wait $!\n" + "echo $? >" + folder +
                               "/status.part && mv " + folder + "/status.part " + folder +
                               "/status\n";
    if (!WriteWholeFile(m_folder.File("run.sh"), script))
        return ::testing::AssertionFailure() << "cannot write " << m_folder.File("run.sh");
    std::string command = "\"" + shell + "\" \"" + HostPath(m_folder.File("run.sh")) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return ::testing::AssertionFailure() << "cannot start " << command;
    // A Unix program has no Windows process to hand back.
    for (HANDLE handle : {process.hProcess, process.hThread}) {
        if (handle)
            CloseHandle(handle);
    }
    m_filter = filter;
    m_started = true;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CPeerRun::Wait(DWORD timeoutMs) {
    if (!m_started)
        return ::testing::AssertionFailure() << "the peer run was not started";
    if (!WaitForFile(m_folder.File("status"), timeoutMs)) {
        Stop();
        return ::testing::AssertionFailure()
               << "the peer run of " << m_filter << " did not end within " << timeoutMs << " ms:\n"
               << ReadWholeFile(m_folder.File("output"));
    }
    const std::string status = ReadWholeFile(m_folder.File("status"));
    if (status != "0\n")
        return ::testing::AssertionFailure()
               << "the peer run of " << m_filter << " ended with " << status << ":\n"
               << ReadWholeFile(m_folder.File("output"));
    ::testing::AssertionResult passed = ChildTestsPassed(m_folder.File("report.json"), 1);
    if (!passed)
        passed << ReadWholeFile(m_folder.File("output"));
    return passed;
}

void CPeerRun::Stop() {
    std::string pid = ReadWholeFile(m_folder.File("pid"));
    pid.erase(std::remove(pid.begin(), pid.end(), '\n'), pid.end());
    std::string output;
    if (!pid.empty())
        RunNativeCommand("kill -TERM " + pid, &output);
    WaitForFile(m_folder.File("status"), 10000);
}
