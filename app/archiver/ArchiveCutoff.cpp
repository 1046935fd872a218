// ArchiveCutoff.cpp: the creation-time cutoff of the "older than" selection rules.
#include "ArchiveCutoff.h"

#include "ArchiveTypes.h"

#include "framework/FileTimes.h"

namespace {

const ULONGLONG kTicksPerDay = 86400ULL * kFileTimeTicksPerSecond;

int CutoffDays(int selectionType) {
    switch (selectionType) {
    case kSelectOlder30:
        return 30;
    case kSelectOlder90:
        return 90;
    case kSelectOlder180:
        return 180;
    default:
        return 0;
    }
}

} // namespace

bool GetSelectionCutoff(int selectionType, const SYSTEMTIME& localNow, FILETIME& cutoff) {
    const int days = CutoffDays(selectionType);
    if (days == 0)
        return false;
    // Count the days on the calendar (a zone-free date), then ask the zone
    // when that local midnight was: a daylight-saving change in between moves
    // no day boundary.
    SYSTEMTIME midnight = localNow;
    midnight.wHour = midnight.wMinute = midnight.wSecond = midnight.wMilliseconds = 0;
    FILETIME calendar;
    if (!::SystemTimeToFileTime(&midnight, &calendar))
        return false;
    calendar = FileTimeFromTicks(FileTimeTicks(calendar) - days * kTicksPerDay);
    SYSTEMTIME localCutoff, utcCutoff;
    if (!::FileTimeToSystemTime(&calendar, &localCutoff) ||
        !::TzSpecificLocalTimeToSystemTime(nullptr, &localCutoff, &utcCutoff))
        return false;
    return ::SystemTimeToFileTime(&utcCutoff, &cutoff) != 0;
}
