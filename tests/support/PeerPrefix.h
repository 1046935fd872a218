// PeerPrefix.h: a test case of the running test program run beside it in a
// second Wine prefix, which has a Wine server of its own, as a copy of the
// program of another user or another machine that shares a folder with this
// one runs: the share modes, events and windows of this prefix's server do
// not reach it, only the host's files do.
//
// The peer prefix is the one that ZM_PEER_WINEPREFIX names (a host path;
// scripts/test.sh makes one for each lane and starts its server), else
// "wineprefix-peer" in the build folder, which the build's wine-run makes on
// first use. The test and its peer meet in files of a folder that both reach
// (PathBothReach) and in the peer's environment.
#pragma once

#include "native/gtest.h"

#include "TempFolder.h"

#include <windows.h>

#include <string>

// The path of a file or folder as every Wine prefix of the host reaches it:
// its host path on drive Z:.
std::string PathBothReach(const std::string& windowsPath);

// The value of a variable of this process's environment, as a peer run is
// given its own; empty when not set.
std::string FromEnvironment(const char* name);

// Waits for a file (its Windows path) to be there, looking every millisecond
// or so; false after timeoutMs.
bool WaitForFile(const std::string& path, DWORD timeoutMs);

// One run of a test case in the peer prefix, stopped when it goes.
class CPeerRun {
public:
    CPeerRun() = default;
    ~CPeerRun();
    CPeerRun(const CPeerRun&) = delete;
    CPeerRun& operator=(const CPeerRun&) = delete;

    // Starts the test case of filter (disabled ones included) in the peer
    // prefix, with environment (host shell assignments, "NAME=value ...",
    // already quoted) in front of it, and returns at once. A peer prefix that
    // is still to be made makes the running test take longer (MayTake).
    ::testing::AssertionResult Start(const std::string& filter, const std::string& environment);
    // Until the run has ended; success when it ended with 0 and ran and
    // passed its one test case. A run not ended within timeoutMs is stopped
    // and fails.
    ::testing::AssertionResult Wait(DWORD timeoutMs);

private:
    bool Ended() const { return FileExists(m_folder.File("status")); }
    // Stops a run that goes on: the host's timeout command ends it.
    void Stop();

    CTempFolder m_folder; // the run's script, output, status and report
    std::string m_filter;
    bool m_started = false;
};
