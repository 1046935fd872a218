// FileRangeLock.h: an exclusive lock on a range of bytes of an open file
// (LockFileEx), taken without waiting.
//
// Under Wine it is the lock that holds between programs of different Wine
// prefixes: each prefix's Wine server keeps its own share modes, so a file
// opened with no sharing in one prefix still opens in another, while a range
// lock is a record lock on the host's file, which the other server's lock of
// the range meets. On Windows both kinds hold between all processes.
//
// A range lock belongs to the handle that took it and goes with that handle's
// close (UnlockFileEx gives it back sooner); a range may lie past the file's
// end.
#pragma once

#include <windows.h>

// Locks length bytes at offset of file exclusively, at once or not at all:
// false when another handle holds any of them (error: ERROR_LOCK_VIOLATION)
// or the file takes no lock (error: the system's reason).
bool TryLockFileRange(HANDLE file, ULONGLONG offset, ULONGLONG length, DWORD* error);
