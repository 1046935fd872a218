// ChildProcess.h: runs test cases of the running test program in a child
// process and checks that they really ran: a child whose filter matches no
// test case ends with 0 as well.
#pragma once

#include "native/gtest.h"

#include <string>

// A safety net for the waits for a child: generous, so that only a child that
// hangs meets it.
const unsigned long kChildTimeoutMs = 100000;

// The file of this program as Wine's loader starts it (a Win32 path), empty
// when it is unknown: a winelib program's file ends with ".so", which the
// Win32 name of its module lacks.
std::string ProgramFile();

// The command line that runs this program's test cases of filter (disabled
// ones included) and has GoogleTest write its JSON report to report, a Win32
// path.
std::string ChildTestCommand(const std::string& filter, const std::string& report);

// Success when the JSON report at report (a Win32 path) shows that exactly
// count test cases ran, and that none failed or was skipped.
::testing::AssertionResult ChildTestsPassed(const std::string& report, int count);

// Runs the test case of filter (disabled ones included) in a child started
// directly, and waits up to timeoutMs for it: a child that has not ended then
// is ended and fails. Success when it ended with 0 and ran and passed that one
// test case.
::testing::AssertionResult RunTestInChildWithin(const std::string& filter, unsigned long timeoutMs);

// Runs the one test case of filter in a child that Wine starts with
// WINEDLLOVERRIDES=overrides (for example "uxtheme=d"), for tests of what the
// program does when a library is missing. Success when it ran and passed.
::testing::AssertionResult RunTestInChild(const std::string& filter, const std::string& overrides);

// Runs the test case of filter (disabled ones included) in a child that Wine
// starts under a limit of kib KiB per file, with environment (host shell
// assignments, "NAME=value ...", already quoted) in front of it; the child's
// JSON report goes to report, a Win32 path. Success when the child ended with
// 0 and its report shows that its one test case ran and passed.
::testing::AssertionResult RunTestUnderFileSizeLimit(const std::string& filter, int kib,
                                                     const std::string& environment,
                                                     const std::string& report);

// Runs the test case of filter (disabled ones included) in a child that Wine
// starts with environment (host shell assignments, "NAME=value ...", already
// quoted) in front of it, the Unix environment that native libraries inside
// Wine read; the child's JSON report goes to report, a Win32 path. Success as
// for RunTestUnderFileSizeLimit.
::testing::AssertionResult RunTestWithEnvironment(const std::string& filter,
                                                  const std::string& environment,
                                                  const std::string& report);
