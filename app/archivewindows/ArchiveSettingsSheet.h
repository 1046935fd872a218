// ArchiveSettingsSheet.h: the sheet "Quarrit Settings and Logs" with the
// scheduled job's settings and the archive log.
#pragma once

#include "framework/Wnd.h"

#include <functional>

// Runs the sheet modally over pParent on its settings (0) or log (1) page;
// onScheduleApplied runs after each Apply of the settings. The sheet's result.
INT_PTR RunArchiveSettingsSheet(CWnd* pParent, int page, std::function<void()> onScheduleApplied);
