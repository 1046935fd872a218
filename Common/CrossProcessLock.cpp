// CrossProcessLock.cpp: CCrossProcessLock.
#include "CrossProcessLock.h"

#include "TraceLog.h"

namespace {

// A holder keeps the lock for one read and one replacement of a small file:
// a few milliseconds, so a short step loses little time.
const DWORD kRetryStepMs = 20;
const DWORD kStoreLockWaitMs = 10000;

} // namespace

bool CCrossProcessLock::Acquire(const char* path, DWORD waitMs) {
    Release();
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        // No sharing at all: every other open fails until this handle closes.
        m_file = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (m_file != INVALID_HANDLE_VALUE) {
            m_error = 0;
            return true;
        }
        m_error = ::GetLastError();
        // A file being deleted as its last holder closes it refuses opens for
        // a moment with access denied, as a held one does with a sharing
        // violation; a folder that cannot be written refuses at once.
        const bool held = m_error == ERROR_SHARING_VIOLATION ||
                          (m_error == ERROR_ACCESS_DENIED &&
                           ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES);
        if (!held || ::GetTickCount64() - start >= waitMs)
            return false;
        ::Sleep(kRetryStepMs);
    }
}

bool CCrossProcessLock::AcquireBeside(const char* file) {
    const CKWString path = CKWString(file) + ".lock";
    if (Acquire(path, kStoreLockWaitMs))
        return true;
    KWTRACE_ERROR(("The lock %s of %s is not to be had, error %u.", static_cast<const char*>(path),
                   file, static_cast<unsigned>(m_error)));
    return false;
}

void CCrossProcessLock::Release() {
    if (m_file != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_file);
    m_file = INVALID_HANDLE_VALUE;
}
