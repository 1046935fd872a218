// SetAsideFile.cpp: renaming unreadable files aside.
#include "SetAsideFile.h"

#include "TraceLog.h"

#include <windows.h>

// A path whose attributes cannot be read for any reason other than its absence counts as holding
// something, so a file that cannot even be examined is never taken for an empty one.
bool HoldsSomething(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        DWORD error = GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeLow ||
           data.nFileSizeHigh;
}

CString StampedPath(const CString& path, const char* kind, int attempt) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    CString stamped;
    stamped.Format("%s.%s-%04u%02u%02u-%02u%02u%02u", path.GetString(), kind, now.wYear, now.wMonth,
                   now.wDay, now.wHour, now.wMinute, now.wSecond);
    if (attempt > 1)
        stamped.AppendFormat("-%d", attempt);
    return stamped;
}

bool MoveAside(const CString& path, CString& backup) {
    for (int n = 1; n <= 100; ++n) {
        backup = StampedPath(path, "unreadable", n);
        // With flags 0 MoveFileExA fails on an existing target instead of replacing it; only that
        // failure moves on to the next numbered name, and after 100 taken names the function
        // returns false with backup at the last name tried.
        if (MoveFileExA(path, backup, 0))
            return true;
        DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            KWTRACE_ERROR(("Cannot rename %s to %s, error %lu", path.GetString(),
                           backup.GetString(), static_cast<unsigned long>(error)));
            return false;
        }
    }
    return false;
}
