// ScheduleCalendar.cpp: local calendar days through the Win32 zone functions.
//
// Local times are handled as "nominal" seconds: the seconds since 1970 that a
// clock showing that local date and time would show in UTC. Nominal seconds
// count calendar days exactly (every nominal day has 86,400 seconds), and an
// instant's nominal local time comes from SystemTimeToTzSpecificLocalTime.
#include "ScheduleCalendar.h"

#include "framework/FileTimes.h"

#include <algorithm>

namespace ScheduleCalendar {

namespace {

// The seconds whose FILETIME lies between 1601 and the largest tick count
// FileTimeToSystemTime takes.
const LONGLONG kEarliestSeconds = -kFileTimeSecondsBefore1970;
const LONGLONG kLatestSeconds =
    0x7FFFFFFFFFFFFFFFLL / static_cast<LONGLONG>(kFileTimeTicksPerSecond) -
    kFileTimeSecondsBefore1970;

bool ToSystemTime(LONGLONG seconds, SYSTEMTIME& time) {
    if (seconds < kEarliestSeconds || seconds > kLatestSeconds)
        return false;
    const FILETIME file = FileTimeFromSeconds(seconds);
    return FileTimeToSystemTime(&file, &time) != FALSE;
}

bool ToSeconds(const SYSTEMTIME& time, LONGLONG& seconds) {
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file))
        return false;
    seconds = SecondsFromFileTime(file);
    return true;
}

// The nominal local time of the instant.
bool LocalSeconds(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, LONGLONG& local) {
    SYSTEMTIME shown;
    return LocalTime(instant, zone, shown) && ToSeconds(shown, local);
}

// The nominal seconds of the date's midnight; false for a date Win32 cannot hold.
bool DayStart(const SLocalDay& day, LONGLONG& seconds) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(day.year);
    time.wMonth = static_cast<WORD>(day.month);
    time.wDay = static_cast<WORD>(day.day);
    return ToSeconds(time, seconds);
}

SLocalDay DayOf(const SYSTEMTIME& time) {
    return SLocalDay{time.wYear, time.wMonth, time.wDay};
}

LONGLONG FloorDiv(LONGLONG value, LONGLONG divisor) {
    LONGLONG quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

bool LocalTime(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, SYSTEMTIME& local) {
    SYSTEMTIME utc;
    return ToSystemTime(instant, utc) && SystemTimeToTzSpecificLocalTime(&zone, &utc, &local);
}

bool Split(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, SLocalDay& day, LONG& secondOfDay) {
    LONGLONG local = 0;
    SYSTEMTIME shown;
    if (!LocalSeconds(instant, zone, local) || !ToSystemTime(local, shown))
        return false;
    day = DayOf(shown);
    secondOfDay = static_cast<LONG>(local - FloorDiv(local, kSecondsPerDay) * kSecondsPerDay);
    return true;
}

LONGLONG Resolve(const SLocalDay& day, LONG secondOfDay, const TIME_ZONE_INFORMATION& zone) {
    LONGLONG wanted = 0;
    if (!DayStart(day, wanted))
        return 0;
    wanted += secondOfDay;
    // UTC = local + bias: the instant lies at one of the zone's two offsets.
    LONGLONG standard = wanted + (zone.Bias + zone.StandardBias) * 60LL;
    LONGLONG daylight = wanted + (zone.Bias + zone.DaylightBias) * 60LL;
    LONGLONG first = std::min(standard, daylight);
    LONGLONG last = std::max(standard, daylight);
    for (LONGLONG candidate : {first, last}) {
        LONGLONG shown = 0;
        if (LocalSeconds(candidate, zone, shown) && shown == wanted)
            return candidate;
    }
    // The clock skips the wanted time: the first instant after the jump, found
    // between the two offsets, where the local clock runs forward only.
    while (first < last) {
        LONGLONG middle = first + (last - first) / 2;
        LONGLONG shown = 0;
        if (LocalSeconds(middle, zone, shown) && shown >= wanted)
            last = middle;
        else
            first = middle + 1;
    }
    return first;
}

SLocalDay AddDays(const SLocalDay& day, LONGLONG days) {
    LONGLONG start = 0;
    SYSTEMTIME moved;
    if (!DayStart(day, start) || !ToSystemTime(start + days * kSecondsPerDay, moved))
        return day;
    return DayOf(moved);
}

LONGLONG DaysBetween(const SLocalDay& from, const SLocalDay& to) {
    LONGLONG start = 0, end = 0;
    if (!DayStart(from, start) || !DayStart(to, end))
        return 0;
    return FloorDiv(end - start, kSecondsPerDay);
}

bool JumpsForwardAt(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, LONG& gapStart) {
    LONGLONG before = 0, at = 0;
    if (!LocalSeconds(instant - 1, zone, before) || !LocalSeconds(instant, zone, at) ||
        at - before <= 1)
        return false;
    LONGLONG midnight = FloorDiv(at, kSecondsPerDay) * kSecondsPerDay;
    gapStart = before + 1 >= midnight ? static_cast<LONG>(before + 1 - midnight) : -1;
    return true;
}

} // namespace ScheduleCalendar
