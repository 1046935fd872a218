// ArchiveSettingsSheet.cpp: the sheet "Quarrit Settings and Logs".
#include "ArchiveSettingsSheet.h"

#include "ArchiveJobSettings.h"
#include "ArchiveJobsCallsLog.h"

#include "framework/PropertySheet.h"

// Any page value other than 1 opens on the settings page. Both pages live on this stack frame and
// the sheet holds pointers to them, so they must outlive DoModal.
INT_PTR RunArchiveSettingsSheet(CWnd* pParent, int page, std::function<void()> onScheduleApplied) {
    CArchiveJobSettings settings;
    settings.SetOnApplied(std::move(onScheduleApplied));
    CArchiveJobsCallsLog log;
    CPropertySheet sheet("Quarrit Settings and Logs", pParent, page == 1 ? 1 : 0);
    sheet.AddPage(&settings);
    sheet.AddPage(&log);
    return sheet.DoModal();
}
