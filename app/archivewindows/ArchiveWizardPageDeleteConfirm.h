// ArchiveWizardPageDeleteConfirm.h: CArchiveWizardPageDeleteConfirm, the
// archive wizard's fourth step, in which the user confirms deleting the
// original calls or removing their audio; and its panel
// CArchivePageDeleteConfirm. Skipped when the originals stay as they are.
//
// Only the calls that the run's archive was read back to hold are treated:
// the job that the progress page logged, whose files are those calls. The log
// is saved first; when it cannot be, nothing is treated.
#pragma once

#include "ArchiveWizardBase.h"

class CArchivePageDeleteConfirm : public CArchivePanelDlg {
public:
    CArchivePageDeleteConfirm();

protected:
    BOOL OnInitDialog() override;
};

class CArchiveWizardPageDeleteConfirm : public CArchiveWizardBase {
public:
    explicit CArchiveWizardPageDeleteConfirm(const IArchiveCalls* pCalls);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    bool IsDone() const { return m_done; }

protected:
    CDialog* CreatePanel() override;

private:
    CArchivePageDeleteConfirm m_panel;
    bool m_done = false;
};
