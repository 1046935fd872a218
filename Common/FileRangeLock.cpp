// FileRangeLock.cpp: the exclusive byte-range lock of FileRangeLock.h.
#include "FileRangeLock.h"

bool TryLockFileRange(HANDLE file, ULONGLONG offset, ULONGLONG length, DWORD* error) {
    OVERLAPPED at = {}; // where the range starts
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                     static_cast<DWORD>(length), static_cast<DWORD>(length >> 32), &at)) {
        *error = 0;
        return true;
    }
    *error = ::GetLastError();
    return false;
}
