// ArchiveWizardPageDeleteConfirm.cpp: the archive wizard's confirmation of the
// treatment of the originals.
#include "ArchiveWizardPageDeleteConfirm.h"
#include "SharedFileTold.h"

#include "ArchiveLeftOut.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"
#include "RecordingChanges.h"

CArchivePageDeleteConfirm::CArchivePageDeleteConfirm()
    : CArchivePanelDlg(IDD_ARCH_DELETE_CONFIRM) {}

BOOL CArchivePageDeleteConfirm::OnInitDialog() {
    CArchivePanelDlg::OnInitDialog();
    // Nothing is treated unless the user says so.
    CheckRadioButton(IDC_ARCH_CONFIRM_START, IDC_ARCH_CONFIRM_CANCEL, IDC_ARCH_CONFIRM_CANCEL);
    return TRUE;
}

namespace {

// Names the originals that stayed as they were: the summary only counts them.
void ReportUntreated(const std::vector<SUntreatedOriginal>& untreated, int processing) {
    const CKWString text = FormatUntreatedMessage(untreated, processing == kMediaRemoveAudio);
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CArchiveWizardPageDeleteConfirm::CArchiveWizardPageDeleteConfirm(const IArchiveCalls* pCalls)
    : CArchiveWizardBase(pCalls) {}

CDialog* CArchiveWizardPageDeleteConfirm::CreatePanel() {
    return m_panel.Create(IDD_ARCH_DELETE_CONFIRM, this) ? &m_panel : nullptr;
}

BOOL CArchiveWizardPageDeleteConfirm::OnSetActive() {
    const int processing = ArchiveWizardState().mediaProcessing;
    if (processing == kMediaKeep || processing == -1) {
        m_done = true;
        return FALSE;
    }
    CArchiveWizardBase::OnSetActive();
    if (processing == kMediaRemoveAudio) {
        m_panel.SetDlgItemText(IDC_ARCH_CONFIRM_CAPTION, "&Remove Audio:");
        m_panel.SetDlgItemText(IDC_ARCH_CONFIRM_START, "&Start Remove Audio");
        m_panel.SetDlgItemText(IDC_ARCH_CONFIRM_CANCEL, "&Cancel Remove Audio");
    }
    m_status.SetSteps(1, 1, 1, 2, 0);
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return TRUE;
}

BOOL CArchiveWizardPageDeleteConfirm::OnKillActive() {
    const bool confirmed = m_panel.IsDlgButtonChecked(IDC_ARCH_CONFIRM_START) == BST_CHECKED;
    if (confirmed && !m_done) {
        // The progress page made the manager's job the one it logged: the
        // calls the archive holds, and nothing else.
        CArchiveManager* pManager = CArchiveManager::GetInstance();
        CJobArchListEntry* pJob = pManager->GetFirstJob();
        if (pJob != nullptr && pJob->GetFileCount() > 0) {
            // The log is on disk before any original goes: whatever ends the
            // program from here on, it tells where the calls went.
            const SSharedOutcome saved = CArchiveLogger::GetInstance()->Save();
            if (saved.saved) {
                // A damaged file that the save set aside.
                TellSharedOutcome(saved);
                const std::vector<SUntreatedOriginal> untreated = pManager->ProcessOriginals(pJob);
                // The deleted calls leave every open list, this one's too.
                for (const CKWString& path : pManager->GetDeletedOriginals())
                    FanOutRecordingChange(kRecordingDeleted, path);
                ReportUntreated(untreated, pJob->GetMediaProcessing());
            } else {
                AfxMessageBox(saved.problem + "\n\nThe original calls were not modified.",
                              MB_OK | MB_ICONEXCLAMATION);
                ArchiveWizardState().logSaveTold = true;
            }
        }
        m_done = true;
    }
    return CArchiveWizardBase::OnKillActive();
}
