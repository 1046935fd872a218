// CrossProcessLock.h: CCrossProcessLock, a lock that processes share through a
// file: two programs on one machine, or on two machines writing to one shared
// folder, take it before they read and replace a file they both keep.
//
// The lock is the open handle, not the file's existence: the file opened with
// no sharing for reading or writing, and the first byte of it locked
// (FileRangeLock.h). Either refuses another holder on Windows; under Wine the
// share modes hold only among the programs of one Wine prefix (one server),
// the range lock between prefixes as well. A process that is killed while it
// holds the lock loses the handle with its life, and the next taker takes the
// lock at once.
//
// The file is deleted as its holder lets go (a second handle of the holder's
// own deletes it on close). A program of another prefix may have opened it
// while it was held; once it has the range it makes sure that the file it
// locked is still the one at the path, and else tries again, so that it never
// holds a deleted file while another takes the path's new one.
//
// A lock that no wait would get (a folder of the lock's name, a file there
// that this user may not open, a folder this user may not write to, a folder
// that is not there) is told from one that another copy holds: it fails at
// once, and Why() says what stands in the way.
#pragma once

#include "Common/KWString.h"

#include <windows.h>

class CCrossProcessLock {
public:
    CCrossProcessLock() = default;
    ~CCrossProcessLock() { Release(); }
    CCrossProcessLock(const CCrossProcessLock&) = delete;
    CCrossProcessLock& operator=(const CCrossProcessLock&) = delete;

    // Takes the lock of path, trying again while another process holds it, for
    // at most waitMs. False when it is held all that time (GetError() gives
    // ERROR_SHARING_VIOLATION, whichever part of it the holder kept) or cannot
    // be had at all (IsBlocked()).
    bool Acquire(const char* path, DWORD waitMs);
    // How long a copy waits for the lock beside a shared file: another copy
    // holds it for one read and one write of a small file, and a copy killed
    // holding it frees it at once.
    static constexpr DWORD kBesideWaitMs = 10000;
    // The lock "<file>.lock" that every copy of the program takes beside one of
    // its shared files before it reads and replaces it. The wait is bounded at
    // waitMs, and by the time left of a CLockWaitBudget that runs; a lock not
    // had is traced.
    bool AcquireBeside(const char* file, DWORD waitMs = kBesideWaitMs);
    void Release();
    bool IsHeld() const { return m_file != INVALID_HANDLE_VALUE; }
    DWORD GetError() const { return m_error; }
    // The lock file's path, as the last Acquire was given it.
    const CKWString& GetPath() const { return m_path; }
    // Whether the last Acquire failed for good rather than for another holder.
    bool IsBlocked() const { return m_blocked; }
    // Why the last Acquire failed, for the user: the lock's path and what
    // stands in the way; empty after a success.
    CKWString Why() const;

private:
    // What one open of the lock file came to.
    enum class ETake { kTaken, kHeld, kGone };
    // Takes the lock through file, the lock file just opened: its range, then
    // the check that the file is still the one at the path, then the handle
    // that deletes it. Closes file unless taken.
    ETake Take(HANDLE file, const char* path);

    HANDLE m_file = INVALID_HANDLE_VALUE;    // the share modes and the range lock; owned
    HANDLE m_deleter = INVALID_HANDLE_VALUE; // deletes the file at its close; owned
    DWORD m_error = 0;
    bool m_blocked = false;
    bool m_folder = false; // the lock's path is a folder
    bool m_absent = false; // access was denied where no file was: the folder refuses new ones
    CKWString m_path;
};

// The waits for the stores' locks that the program's start, its exit or the
// end of a session make, one store after another, share one bound while one
// of these lives on the thread: a copy of the program hung with a lock held
// holds them up once, not once a store. Budgets do not nest.
class CLockWaitBudget {
public:
    explicit CLockWaitBudget(DWORD waitMs);
    ~CLockWaitBudget();
    CLockWaitBudget(const CLockWaitBudget&) = delete;
    CLockWaitBudget& operator=(const CLockWaitBudget&) = delete;

    // The wait left to a lock that would wait up to waitMs.
    static DWORD Left(DWORD waitMs);
};
