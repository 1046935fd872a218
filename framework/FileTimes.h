// FileTimes.h: time values (seconds since 1970-01-01 UTC, as time_t counts
// them) and FILETIMEs (100-nanosecond ticks since 1601-01-01 UTC), converted
// one way everywhere. The framework holds it because CFile reads file times
// too; every floor above uses it.
//
// The arithmetic is unsigned, as a FILETIME is: a time value before 1601 wraps
// to a FILETIME far beyond 30827, which the calendar functions refuse, so a
// caller that must tell it apart checks the seconds first.
#pragma once

#include <windows.h>

// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kFileTimeSecondsBefore1970 = 11644473600LL;
constexpr ULONGLONG kFileTimeTicksPerSecond = 10000000ULL;

inline ULONGLONG FileTimeTicks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline FILETIME FileTimeFromTicks(ULONGLONG ticks) {
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(ticks);
    time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return time;
}

inline ULONGLONG FileTimeTicksFromSeconds(LONGLONG seconds) {
    return (static_cast<ULONGLONG>(seconds) + kFileTimeSecondsBefore1970) * kFileTimeTicksPerSecond;
}

inline FILETIME FileTimeFromSeconds(LONGLONG seconds) {
    return FileTimeFromTicks(FileTimeTicksFromSeconds(seconds));
}

// Whole seconds, the part of a second dropped: a FILETIME half a second
// before 1970 is second -1, not 0.
inline LONGLONG SecondsFromFileTimeTicks(ULONGLONG ticks) {
    return static_cast<LONGLONG>(ticks / kFileTimeTicksPerSecond) - kFileTimeSecondsBefore1970;
}

inline LONGLONG SecondsFromFileTime(const FILETIME& time) {
    return SecondsFromFileTimeTicks(FileTimeTicks(time));
}
