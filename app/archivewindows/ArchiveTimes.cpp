// ArchiveTimes.cpp: local-time conversions of the archive dialogs.
#include "ArchiveTimes.h"

#include <cstring>

namespace {

// Seconds from 1601 (FILETIME's start) to 1970, and FILETIME ticks a second.
const LONGLONG kEpochSeconds = 11644473600LL;
const LONGLONG kTicksPerSecond = 10000000LL;

} // namespace

bool ArchiveTimeToLocal(LONGLONG t, SYSTEMTIME& local) {
    const ULONGLONG ticks = static_cast<ULONGLONG>(t + kEpochSeconds) * kTicksPerSecond;
    FILETIME fileTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc;
    return ::FileTimeToSystemTime(&fileTime, &utc) &&
           ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

LONGLONG ArchiveLocalToTime(const SYSTEMTIME& local) {
    SYSTEMTIME utc;
    FILETIME fileTime;
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
        !::SystemTimeToFileTime(&utc, &fileTime))
        return -1;
    const ULONGLONG ticks =
        (static_cast<ULONGLONG>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
    return static_cast<LONGLONG>(ticks / kTicksPerSecond) - kEpochSeconds;
}

CString ArchiveFileNameStamp() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char date[80] = "";
    char time[80] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof(date));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof(time));
    CString stamp = CString(date) + " " + time;
    for (int i = 0; i < stamp.GetLength(); ++i)
        if (strchr("./\\:", stamp[i]) != nullptr)
            stamp.SetAt(i, '_');
    return stamp;
}
