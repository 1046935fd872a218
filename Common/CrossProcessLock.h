// CrossProcessLock.h: CCrossProcessLock, a lock that processes share through a
// file opened exclusively: two programs on one machine, or on two machines
// writing to one shared folder, take it before they read and replace a file
// they both keep.
//
// The lock is the open handle, not the file's existence: a process that is
// killed while it holds it loses the handle with its life, and the next taker
// opens the file at once. The file is deleted when the handle closes.
#pragma once

#include "Common/KWString.h"

#include <windows.h>

class CCrossProcessLock {
public:
    CCrossProcessLock() = default;
    ~CCrossProcessLock() { Release(); }
    CCrossProcessLock(const CCrossProcessLock&) = delete;
    CCrossProcessLock& operator=(const CCrossProcessLock&) = delete;

    // Opens path exclusively, trying again while another process holds it, for
    // at most waitMs. False when it is held all that time (GetError() gives
    // ERROR_SHARING_VIOLATION) or cannot be made at all (its error).
    bool Acquire(const char* path, DWORD waitMs);
    // The lock "<file>.lock" that every copy of the program takes beside one of
    // its shared store files before it reads and replaces it. Another copy
    // holds it for one read and one write of a small file, and a copy killed
    // holding it frees it at once, so the wait is bounded at 10 s; a lock not
    // had is traced.
    bool AcquireBeside(const char* file);
    void Release();
    bool IsHeld() const { return m_file != INVALID_HANDLE_VALUE; }
    DWORD GetError() const { return m_error; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    DWORD m_error = 0;
};
