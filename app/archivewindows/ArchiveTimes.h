// ArchiveTimes.h: the archive dialogs' conversions between time values
// (seconds since 1970) and the local time the user reads and sets.
#pragma once

#include "framework/AfxString.h"

#include <windows.h>

// The local date and time of t; false when it cannot be converted.
bool ArchiveTimeToLocal(LONGLONG t, SYSTEMTIME& local);
// The time value of a local date and time; -1 when it cannot be converted.
LONGLONG ArchiveLocalToTime(const SYSTEMTIME& local);
// The current local date and time as the user's locale writes them, each '.',
// '/', '\\' and ':' made '_', so that it fits into a file name.
CString ArchiveFileNameStamp();
