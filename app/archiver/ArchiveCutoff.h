// ArchiveCutoff.h: the creation-time cutoff of the "older than" selection rules.
#pragma once

#include <windows.h>

// The moment (UTC) before which a file must have been created to be taken by
// selectionType: local midnight at the start of the day 30, 90 or 180 calendar
// days before localNow's date. False for a selection type without a cutoff.
bool GetSelectionCutoff(int selectionType, const SYSTEMTIME& localNow, FILETIME& cutoff);
