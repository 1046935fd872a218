// ReportTime.h: the times and lengths of a report: start times broken down in
// the user's local time, the date and month texts, and lengths that count
// their hours in full.
#pragma once

#include <cstdint>
#include <string>

struct SReportTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // One number a calendar day, ascending with the days: year, month, day.
    int DayKey() const { return (year * 100 + month) * 100 + day; }
    // One number a calendar month, ascending with the months.
    int MonthKey() const { return year * 100 + month; }
};

// A start time (seconds since 1970, UTC) in the user's local time; false when
// the system cannot convert it. The time zone is taken once a process.
bool ReportLocalTime(int64_t startTime, SReportTime& local);
// The current local time.
SReportTime ReportNow();

// "%02d.%02d.%04d": day, month, year.
std::string FormatReportDate(const SReportTime& time);
// The full English month name of 1 to 12, empty otherwise.
std::string ReportMonthName(int month);
// "%B %Y": full month name and year.
std::string FormatReportMonth(const SReportTime& time);
// "%d %B %Y" with a two-digit day.
std::string FormatReportLongDate(const SReportTime& time);

// A length in seconds as hours, minutes and seconds joined by the separator,
// two digits each at least; the hours count in full, so 25 hours read 25:00:00.
// A negative length reads as 0.
std::string FormatReportSpan(int64_t seconds, char separator = ':');

// A percentage rounded to a whole number, halves away from zero (+2.5 to +3,
// -2.5 to -3); the one rounding that every table and chart of a report uses,
// so that they agree on a tie. Held to an int's range; not a finite number: 0.
int RoundReportPercent(double percent);
