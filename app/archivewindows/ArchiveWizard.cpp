// ArchiveWizard.cpp: the "Quarrit Job Wizard" over a call list.
#include "ArchiveWizard.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveManager.h"
#include "ArchivePageSetCalls.h"
#include "ArchiveWizardPageComplete.h"
#include "ArchiveWizardPageDefineJob.h"
#include "ArchiveWizardPageDeleteConfirm.h"
#include "ArchiveWizardPageProgress.h"

#include <vector>

int RunArchiveWizard(CWnd* pParent, const IArchiveCalls& calls, ArchiveType archiveType) {
    CArchiveWizardBase::SetArchiveType(archiveType);
    CArchiveWizardBase::SetCallSource(kWizardSelectSelected);
    // The pages outlive the sheet, which borrows them; the last one goes
    // first and saves the log.
    CArchivePageSetCalls setCalls(&calls);
    CArchiveWizardPageDefineJob defineJob(&calls);
    CArchiveWizardPageProgress progress(&calls);
    CArchiveWizardPageDeleteConfirm confirm(&calls);
    CArchiveWizardPageComplete complete(&calls);
    CPropertySheet sheet("Quarrit Job Wizard", pParent);
    sheet.AddPage(&setCalls);
    sheet.AddPage(&defineJob);
    sheet.AddPage(&progress);
    sheet.AddPage(&confirm);
    sheet.AddPage(&complete);
    sheet.SetWizardMode();
    const INT_PTR result = sheet.DoModal();
    if (result == ID_WIZFINISH) {
        std::vector<CArchiveFileListEntry> files;
        CArchiveManager::GetInstance()->GetArchivedFiles(files, true);
    }
    return static_cast<int>(result);
}
