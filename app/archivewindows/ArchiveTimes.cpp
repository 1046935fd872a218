// ArchiveTimes.cpp: local-time conversions of the archive dialogs.
#include "ArchiveTimes.h"

#include "framework/FileTimes.h"

#include <cstring>

// Goes through FILETIME and UTC, then the current time zone's rules; false when either Windows
// conversion fails.
bool ArchiveTimeToLocal(LONGLONG t, SYSTEMTIME& local) {
    const FILETIME fileTime = FileTimeFromSeconds(t);
    SYSTEMTIME utc;
    return ::FileTimeToSystemTime(&fileTime, &utc) &&
           ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
}

// The reverse path: local to UTC by the current time zone, then to FILETIME and seconds; -1 when
// either step fails.
LONGLONG ArchiveLocalToTime(const SYSTEMTIME& local) {
    SYSTEMTIME utc;
    FILETIME fileTime;
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) ||
        !::SystemTimeToFileTime(&utc, &fileTime))
        return -1;
    return SecondsFromFileTime(fileTime);
}

CString ArchiveFileNameStamp() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The buffers start empty, so a failed Get*Format call adds empty text instead of whatever the
    // buffer held.
    char date[80] = "";
    char time[80] = "";
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, date, sizeof(date));
    ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &now, nullptr, time, sizeof(time));
    CString stamp = CString(date) + " " + time;
    // Only these four characters are replaced, each with '_': a time written "13:05:09" becomes
    // "13_05_09"; any other character passes unchanged.
    for (int i = 0; i < stamp.GetLength(); ++i)
        if (strchr("./\\:", stamp[i]) != nullptr)
            stamp.SetAt(i, '_');
    return stamp;
}
