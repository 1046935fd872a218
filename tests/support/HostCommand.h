// HostCommand.h: the host system as a test program reaches it: the host's
// shell (RunNativeCommand) and the host's paths (HostPath, WindowsPathFromHost).
//
// A winelib test program is a Linux process and calls the C library for them.
// A Windows program under Wine has no C library of the host: it starts the
// host's shell through Wine, which hands a Unix child neither the program's
// pipes nor its exit status, so the shell writes what the command printed and
// its status into files of a temporary folder, and the program waits for the
// status file. It converts paths with the functions that Wine's kernel32 still
// exports to Windows programs (wine_get_unix_file_name and its reverse).
#pragma once

#include <string>

// How long a Windows program waits for a host command: generous, so that only
// a command that hangs meets it, and shorter than the time a test may take, so
// that the test shows which command it was.
const unsigned long kHostCommandTimeoutMs = 100000;

// Runs a command of the host shell (/bin/sh -c command; not a Windows program)
// and returns what it printed on its standard output; its standard error goes
// to the test program's. False when it could not be run, did not exit with 0,
// or (a Windows program) did not end within kHostCommandTimeoutMs.
bool RunNativeCommand(const std::string& command, std::string* output);

// The host path of a Windows path (ANSI code page), for host commands; the
// last component need not exist yet. Empty when the path has none.
std::string HostPath(const std::string& windowsPath);

// The Windows path (ANSI code page) of a host path: a drive letter where a
// drive of the prefix leads there (Z: maps the root). Empty when it has none.
std::string WindowsPathFromHost(const std::string& hostPath);
