// ArchiveWizard.cpp: the "Quarrit Job Wizard" over a call list.
#include "ArchiveWizard.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchivePageSetCalls.h"
#include "ArchiveWizardPageComplete.h"
#include "ArchiveWizardPageDefineJob.h"
#include "ArchiveWizardPageDeleteConfirm.h"
#include "ArchiveWizardPageProgress.h"
#include "ArchiveWizardState.h"

#include "framework/WinApp.h"

#include <vector>

namespace {

// The run's job reaches the log's file as the wizard closes, edited comment
// and all; a wizard that logged nothing leaves the file as it found it. A
// confirmed delete saved the log before the originals went, and told of a save
// that failed then.
void SaveLoggedJob() {
    const SArchiveWizardState& state = ArchiveWizardState();
    if (state.loggedJob == nullptr)
        return;
    const SSharedOutcome saved = CArchiveLogger::GetInstance()->Save();
    if (saved.problem.IsEmpty() || (!saved.saved && state.logSaveTold))
        return;
    // Saved, it may still have set a damaged file aside.
    AfxMessageBox(saved.saved ? saved.problem
                              : saved.problem + "\n\nThe archive is written, but the log names it "
                                                "only once a later save of the log succeeds while "
                                                "the program runs.",
                  MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

int RunArchiveWizard(CWnd* pParent, const IArchiveCalls& calls, ArchiveType archiveType) {
    CArchiveWizardBase::SetArchiveType(archiveType);
    CArchiveWizardBase::SetCallSource(kWizardSelectSelected);
    // The pages outlive the sheet, which borrows them.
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
    SaveLoggedJob();
    if (result == ID_WIZFINISH) {
        std::vector<CArchiveFileListEntry> files;
        CArchiveManager::GetInstance()->GetArchivedFiles(files, true);
    }
    return static_cast<int>(result);
}
