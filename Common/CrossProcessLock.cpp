// CrossProcessLock.cpp: CCrossProcessLock and CLockWaitBudget.
#include "CrossProcessLock.h"

#include "FileRangeLock.h"
#include "TraceLog.h"

#include "framework/File.h"

#include <algorithm>

namespace {

// A holder keeps the lock for one read and one replacement of a small file:
// a few milliseconds, so a short step loses little time.
const DWORD kRetryStepMs = 20;
// A lock file that its last holder is deleting refuses opens with access
// denied for the moment its handle takes to close; one that still does after
// this long is a file this user may not open.
const DWORD kDeletingMs = 1000;

// The end of the running budget on this thread, in GetTickCount64's time; 0
// when none runs. Plain data: no destructor runs at the thread's end.
thread_local ULONGLONG t_budgetEnd = 0;

// The folder of a file's path, without its last separator.
CKWString FolderOf(const CKWString& path) {
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return slash > 0 ? path.Left(static_cast<unsigned>(slash)) : path;
}

} // namespace

bool CCrossProcessLock::Acquire(const char* path, DWORD waitMs) {
    Release();
    m_path = path;
    m_blocked = false;
    m_folder = false;
    m_absent = false;
    const ULONGLONG start = ::GetTickCount64();
    ULONGLONG deniedSince = 0;
    bool goneBefore = false;
    for (;;) {
        // No sharing but for deletion: every other open for reading or writing
        // fails until this handle closes, while the holder's own deleting
        // handle opens beside it. No open but the holder's deletes the file.
        const HANDLE file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        ETake take = ETake::kHeld;
        if (file != INVALID_HANDLE_VALUE) {
            take = Take(file, path);
            if (take == ETake::kTaken) {
                m_error = 0;
                return true;
            }
            m_error = ERROR_SHARING_VIOLATION;
        } else {
            m_error = ::GetLastError();
        }
        const ULONGLONG now = ::GetTickCount64();
        if (m_error == ERROR_ACCESS_DENIED) {
            const DWORD attributes = ::GetFileAttributesA(path);
            m_folder = attributes != INVALID_FILE_ATTRIBUTES &&
                       (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            m_absent = attributes == INVALID_FILE_ATTRIBUTES;
            // Nothing there (the folder refuses new files), a folder, a
            // read-only file or one that stays closed to this user: no wait
            // gets it.
            if (!deniedSince)
                deniedSince = now;
            m_blocked = attributes == INVALID_FILE_ATTRIBUTES || m_folder ||
                        (attributes & FILE_ATTRIBUTE_READONLY) != 0 ||
                        now - deniedSince >= kDeletingMs;
        } else {
            deniedSince = 0;
            m_blocked = m_error != ERROR_SHARING_VIOLATION;
        }
        if (m_blocked || now - start >= waitMs)
            return false;
        // A file that its holder deleted as this copy locked it: the path's new
        // file may well be free. Twice in a row is no such race, and waits.
        if (take != ETake::kGone || goneBefore)
            ::Sleep(kRetryStepMs);
        goneBefore = take == ETake::kGone && !goneBefore;
    }
}

CCrossProcessLock::ETake CCrossProcessLock::Take(HANDLE file, const char* path) {
    DWORD error = 0;
    if (!TryLockFileRange(file, 0, 1, &error) && error == ERROR_LOCK_VIOLATION) {
        ::CloseHandle(file);
        return ETake::kHeld;
    }
    // On a file system that takes no range lock the share modes alone hold
    // the lock.
    if (error != 0)
        KWTRACE_ERROR(("%s takes no range lock, error %u: its share modes alone lock it.", path,
                       static_cast<unsigned>(error)));
    // Opened in another Wine prefix while its holder held it, the file may
    // have been deleted by the time its range was free.
    SFileIdentity locked, named;
    if (IdentityOfOpenFile(file, &locked) && (!IdentityOfPath(path, &named) || named != locked)) {
        ::CloseHandle(file);
        return ETake::kGone;
    }
    m_file = file;
    m_deleter = ::CreateFileA(path, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // The lock holds all the same; its file stays after it, and the next taker
    // takes it as it takes a new one.
    if (m_deleter == INVALID_HANDLE_VALUE)
        KWTRACE_ERROR(("The lock %s cannot be set to go when it is let go, error %u.", path,
                       static_cast<unsigned>(::GetLastError())));
    return ETake::kTaken;
}

bool CCrossProcessLock::AcquireBeside(const char* file, DWORD waitMs) {
    const CKWString path = CKWString(file) + ".lock";
    if (Acquire(path, CLockWaitBudget::Left(waitMs)))
        return true;
    KWTRACE_ERROR(("The lock %s of %s is not to be had (%s), error %u.",
                   static_cast<const char*>(path), file, m_blocked ? "never" : "held",
                   static_cast<unsigned>(m_error)));
    return false;
}

// The deleting handle closes first: the file then goes with the last handle,
// whose close deletes it before it frees the range, and a program of another
// Wine prefix that takes the range next finds the file deleted (Take).
// Closed the other way round, the range came free while the deleting handle
// kept the file at its path: a copy of another prefix that tried the range
// all the while took it with the file still there in up to 5 of 60 lets-go,
// against none of 360 in this order.
void CCrossProcessLock::Release() {
    if (m_deleter != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_deleter);
    m_deleter = INVALID_HANDLE_VALUE;
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}

CKWString CCrossProcessLock::Why() const {
    CKWString why;
    if (IsHeld() || m_path.IsEmpty())
        return why;
    const char* path = m_path;
    if (!m_blocked)
        why.Format("Another copy of the program kept the file\n%s\nin use all the while it "
                   "was waited for.",
                   path);
    else if (m_folder)
        why.Format("A folder stands where the program keeps the file\n%s\nwhile it saves. "
                   "Remove that folder.",
                   path);
    else if (m_error == ERROR_ACCESS_DENIED && m_absent)
        why.Format("The file\n%s\ncannot be made: this user may not add files to its folder "
                   "(access is denied).",
                   path);
    else if (m_error == ERROR_PATH_NOT_FOUND)
        why.Format("The folder\n%s\nis not there: it may have been moved, renamed or deleted, "
                   "or lie on a network share that cannot be reached now.",
                   static_cast<const char*>(FolderOf(m_path)));
    else if (m_error == ERROR_ACCESS_DENIED)
        why.Format("The file\n%s\ncannot be opened: access is denied. Another user's copy "
                   "of the program may have left it behind; it can be deleted while no copy "
                   "of the program runs.",
                   path);
    else
        why.Format("The file\n%s\ncannot be made (system error %u).", path,
                   static_cast<unsigned>(m_error));
    return why;
}

CLockWaitBudget::CLockWaitBudget(DWORD waitMs) {
    t_budgetEnd = ::GetTickCount64() + waitMs;
}

CLockWaitBudget::~CLockWaitBudget() {
    t_budgetEnd = 0;
}

DWORD CLockWaitBudget::Left(DWORD waitMs) {
    if (!t_budgetEnd)
        return waitMs;
    const ULONGLONG now = ::GetTickCount64();
    const ULONGLONG left = t_budgetEnd > now ? t_budgetEnd - now : 0;
    return left < waitMs ? static_cast<DWORD>(left) : waitMs;
}
