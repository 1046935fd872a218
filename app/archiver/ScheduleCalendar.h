// ScheduleCalendar.h: calendar days in the local time of a time zone, for the
// run times of the archive schedule. Instants are seconds since 1970 (UTC);
// the zone's rules are applied through the Win32 zone functions, so a zone with
// daylight saving moves its clocks as Windows does.
#pragma once

#include <windows.h>

struct SLocalDay {
    int year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

namespace ScheduleCalendar {

const LONG kSecondsPerDay = 86400;

// The local date and time of the instant; false outside the calendar.
bool LocalTime(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, SYSTEMTIME& local);
// The local date of the instant and the seconds since its midnight as the
// local clock shows them. False when the instant lies outside the calendar
// that Win32 counts (before 1601 or after 30827).
bool Split(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, SLocalDay& day, LONG& secondOfDay);
// The instant at which the local clock shows that date and time of day. Where
// the clock shows it twice (the hour it falls back) the first; where it skips
// it (the hour it springs forward) the first instant after it.
LONGLONG Resolve(const SLocalDay& day, LONG secondOfDay, const TIME_ZONE_INFORMATION& zone);
// The date that many calendar days later (earlier when negative).
SLocalDay AddDays(const SLocalDay& day, LONGLONG days);
// The calendar days from one date to another (negative when to is earlier).
LONGLONG DaysBetween(const SLocalDay& from, const SLocalDay& to);
// Whether the local clock jumps forward at the instant; gapStart is then the
// first time of day it skipped (seconds after the midnight of the instant's
// local date), or -1 when the gap began on the day before.
bool JumpsForwardAt(LONGLONG instant, const TIME_ZONE_INFORMATION& zone, LONG& gapStart);

} // namespace ScheduleCalendar
