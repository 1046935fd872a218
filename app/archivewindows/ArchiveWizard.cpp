// ArchiveWizard.cpp: the "Quarrit Job Wizard" over a call list.
#include "ArchiveWizard.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveManager.h"
#include "ArchivePageSetCalls.h"
#include "ArchiveWizardPageComplete.h"
#include "ArchiveWizardPageDefineJob.h"
#include "ArchiveWizardPageDeleteConfirm.h"
#include "ArchiveWizardPageProgress.h"
#include "ZelDorvaneView.h"

#include <vector>

int RunArchiveWizard(CZelDorvaneView* pView, int archiveType) {
    CArchiveWizardBase::SetArchiveType(archiveType);
    CArchiveWizardBase::SetCallSource(kWizardSelectSelected);
    // The pages outlive the sheet, which borrows them; the last one goes
    // first and saves the log.
    CArchivePageSetCalls setCalls(pView);
    CArchiveWizardPageDefineJob defineJob(pView);
    CArchiveWizardPageProgress progress(pView);
    CArchiveWizardPageDeleteConfirm confirm(pView);
    CArchiveWizardPageComplete complete(pView);
    CPropertySheet sheet("Quarrit Job Wizard", pView);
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
