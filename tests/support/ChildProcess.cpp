// ChildProcess.cpp: child runs of the test program and the check of their
// GoogleTest reports.
#include "ChildProcess.h"

#include "HostCommand.h"
#include "HostTools.h"
#include "TempFolder.h"

#include <windows.h>

#ifdef __WINE__
#include "framework/UnixPath.h"
#endif

#include <cstdlib>

namespace {

// The number after "key": at the report's top level, its first occurrence;
// -1 when it is not there.
int TopLevelCount(const std::string& json, const char* key) {
    const std::string quoted = std::string("\"") + key + "\": ";
    const size_t at = json.find(quoted);
    return at == std::string::npos ? -1 : std::atoi(json.c_str() + at + quoted.size());
}

} // namespace

std::string ProgramFile() {
    char program[MAX_PATH] = "";
    if (GetModuleFileNameA(nullptr, program, MAX_PATH) == 0)
        return std::string();
#ifdef __WINE__
    return std::string(program) + ".so";
#else
    return program;
#endif
}

std::string ChildTestCommand(const std::string& filter, const std::string& report) {
    std::string reportOption = report;
#ifdef __WINE__
    // GoogleTest opens the report with the C library, which needs the Unix path.
    if (!UnixPathFromWindows(report.c_str(), reportOption))
        reportOption = report;
#endif
    return "\"" + ProgramFile() + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter +
           " \"--gtest_output=json:" + reportOption + "\"";
}

::testing::AssertionResult ChildTestsPassed(const std::string& report, int count) {
    const std::string json = ReadWholeFile(report);
    if (json.empty())
        return ::testing::AssertionFailure() << "the child wrote no test report";
    const int ran = TopLevelCount(json, "tests");
    const int failed = TopLevelCount(json, "failures");
    if (ran != count)
        return ::testing::AssertionFailure()
               << "the child ran " << ran << " test cases, not " << count << ":\n"
               << json;
    if (failed != 0)
        return ::testing::AssertionFailure() << "the child failed:\n" << json;
    if (json.find("\"result\": \"SKIPPED\"") != std::string::npos)
        return ::testing::AssertionFailure() << "the child skipped its test case:\n" << json;
    return ::testing::AssertionSuccess();
}

namespace {

// Starts command, a child run of this program's test case filter whose report
// goes to report, and waits up to timeoutMs for it to end; a child still
// running then is ended. Success when it ended with 0 and ran and passed that
// one test case.
::testing::AssertionResult StartAndWaitForChild(std::string command, const std::string& filter,
                                                const std::string& report,
                                                unsigned long timeoutMs) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &child))
        return ::testing::AssertionFailure() << "cannot start " << command;
    const bool ended = WaitForSingleObject(child.hProcess, timeoutMs) == WAIT_OBJECT_0;
    DWORD exitCode = 0;
    if (ended)
        GetExitCodeProcess(child.hProcess, &exitCode);
    else
        TerminateProcess(child.hProcess, 1);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (!ended)
        return ::testing::AssertionFailure()
               << "the child " << filter << " did not end within " << timeoutMs << " ms";
    if (exitCode != 0)
        return ::testing::AssertionFailure()
               << "the child " << filter << " ended with " << exitCode;
    return ChildTestsPassed(report, 1);
}

} // namespace

::testing::AssertionResult RunTestInChildWithin(const std::string& filter,
                                                unsigned long timeoutMs) {
    CTempFolder folder;
    const std::string report = folder.File("child.json");
    return StartAndWaitForChild(ChildTestCommand(filter, report), filter, report, timeoutMs);
}

::testing::AssertionResult RunTestInChild(const std::string& filter, const std::string& overrides) {
    CTempFolder folder;
    const std::string report = folder.File("child.json");
    // Wine starts a child with the Unix environment of its parent and reads the
    // overrides from there: the Win32 environment block does not reach it. A
    // Windows program cannot change its Unix environment: the host's shell
    // starts its child with the overrides.
#ifndef __WINE__
    return RunTestWithEnvironment(filter, "WINEDLLOVERRIDES=" + HostTools::ShellQuote(overrides),
                                  report);
#else
    const char* previous = getenv("WINEDLLOVERRIDES");
    const std::string saved = previous ? previous : "";
    if (setenv("WINEDLLOVERRIDES", overrides.c_str(), 1) != 0)
        return ::testing::AssertionFailure() << "cannot set WINEDLLOVERRIDES";
    ::testing::AssertionResult result =
        StartAndWaitForChild(ChildTestCommand(filter, report), filter, report, kChildTimeoutMs);
    if (previous)
        setenv("WINEDLLOVERRIDES", saved.c_str(), 1);
    else
        unsetenv("WINEDLLOVERRIDES");
    return result;
#endif
}

namespace {

// Runs the test case of filter in a child that a host shell starts after its
// prelude (shell commands), with environment in front of it.
::testing::AssertionResult RunTestThroughShell(const std::string& filter,
                                               const std::string& prelude,
                                               const std::string& environment,
                                               const std::string& report) {
    const std::string program = ProgramFile();
    if (program.empty())
        return ::testing::AssertionFailure() << "the program's own path is unknown";
#ifdef __WINE__
    // GoogleTest opens the report with the C library: the host's.
    const std::string reportOption = HostPath(report);
#else
    const std::string& reportOption = report;
#endif
    // Wine starts as wine-run starts it, without address-space randomisation.
    // The child writes into a file of the host's temporary folder, shown
    // afterwards: a Wine service that it starts (the printers' does) keeps its
    // output open long after it ends, and a pipe would keep this wait until
    // then. The file lies outside the test's folders, which tests list.
    const std::string child = prelude + "exec setarch \"$(uname -m)\" -R /usr/lib/wine/wine64 " +
                              HostTools::ShellQuote(HostPath(program)) +
                              " --gtest_also_run_disabled_tests --gtest_filter=" + filter +
                              " --gtest_output=json:" + HostTools::ShellQuote(reportOption);
    const HostTools::SToolRun run = HostTools::RunHost(
        "log=$(mktemp) || exit 1; " + environment + " bash -c " + HostTools::ShellQuote(child) +
        " >\"$log\" 2>&1; status=$?; cat \"$log\"; rm -f \"$log\"; exit $status");
    if (!run.ok)
        return ::testing::AssertionFailure() << "the child failed: " << run.output;
    ::testing::AssertionResult passed = ChildTestsPassed(report, 1);
    if (!passed)
        passed << run.output;
    return passed;
}

} // namespace

::testing::AssertionResult RunTestUnderFileSizeLimit(const std::string& filter, int kib,
                                                     const std::string& environment,
                                                     const std::string& report) {
    // The shell ignores the signal of a write past the limit, so that the write
    // fails with an error as on a full disk instead of ending the child.
    return RunTestThroughShell(filter, "ulimit -f " + std::to_string(kib) + "; trap '' XFSZ; ",
                               environment, report);
}

::testing::AssertionResult RunTestWithEnvironment(const std::string& filter,
                                                  const std::string& environment,
                                                  const std::string& report) {
    return RunTestThroughShell(filter, std::string(), environment, report);
}
