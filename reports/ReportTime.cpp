// ReportTime.cpp: local times, dates and lengths as the reports print them.
#include "ReportTime.h"

#include "framework/FileTimes.h"

#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Asking the system for the zone costs a server call, and a report breaks down
// every call's start time.
const TIME_ZONE_INFORMATION* ReportZone() {
    static TIME_ZONE_INFORMATION zone;
    static const bool known = GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
    return known ? &zone : nullptr;
}

SReportTime FromSystemTime(const SYSTEMTIME& st) {
    SReportTime time;
    time.year = st.wYear;
    time.month = st.wMonth;
    time.day = st.wDay;
    time.hour = st.wHour;
    time.minute = st.wMinute;
    time.second = st.wSecond;
    return time;
}

} // namespace

bool ReportLocalTime(int64_t startTime, SReportTime& local) {
    const TIME_ZONE_INFORMATION* zone = ReportZone();
    if (zone == nullptr || startTime < -kFileTimeSecondsBefore1970)
        return false;
    const FILETIME fileTime = FileTimeFromSeconds(startTime);
    SYSTEMTIME utc, st;
    if (!FileTimeToSystemTime(&fileTime, &utc) ||
        !SystemTimeToTzSpecificLocalTime(const_cast<TIME_ZONE_INFORMATION*>(zone), &utc, &st))
        return false;
    local = FromSystemTime(st);
    return true;
}

SReportTime ReportNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return FromSystemTime(st);
}

std::string FormatReportDate(const SReportTime& time) {
    char text[64];
    snprintf(text, sizeof text, "%02d.%02d.%04d", time.day, time.month, time.year);
    return text;
}

std::string ReportMonthName(int month) {
    static const char* const kNames[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : std::string();
}

std::string FormatReportMonth(const SReportTime& time) {
    return ReportMonthName(time.month) + " " + std::to_string(time.year);
}

std::string FormatReportLongDate(const SReportTime& time) {
    char day[16];
    snprintf(day, sizeof day, "%02d", time.day);
    return std::string(day) + " " + ReportMonthName(time.month) + " " + std::to_string(time.year);
}

std::string FormatReportSpan(int64_t seconds, char separator) {
    if (seconds < 0)
        seconds = 0;
    char text[64];
    snprintf(text, sizeof text, "%02lld%c%02d%c%02d", static_cast<long long>(seconds / 3600),
             separator, int(seconds / 60 % 60), separator, int(seconds % 60));
    return text;
}

int RoundReportPercent(double percent) {
    if (!std::isfinite(percent))
        return 0;
    // Halves go away from zero, so that a value as far below as another lies
    // above reads as the same number with the other sign.
    const double rounded = std::round(percent);
    if (rounded >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(rounded);
}
