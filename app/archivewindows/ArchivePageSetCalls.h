// ArchivePageSetCalls.h: CArchivePageSetCalls, the archive wizard's first step,
// in which the user chooses all calls of the list or the selected ones, and its
// panel CArchivePageSetCallsDlg.
#pragma once

#include "ArchiveWizardBase.h"

class CArchivePageSetCalls;

class CArchivePageSetCallsDlg : public CArchivePanelDlg {
public:
    explicit CArchivePageSetCallsDlg(CArchivePageSetCalls* pPage);

protected:
    afx_msg void OnAllCalls();
    afx_msg void OnSelectedCalls();
    DECLARE_MESSAGE_MAP()

private:
    CArchivePageSetCalls* m_pPage;
};

class CArchivePageSetCalls : public CArchiveWizardBase {
public:
    explicit CArchivePageSetCalls(const IArchiveCalls* pCalls);

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    // The choices of the two buttons: the count, the space and the mode.
    void ChooseAllCalls();
    void ChooseSelectedCalls();

protected:
    CDialog* CreatePanel() override;

private:
    void Show(int count, ULONGLONG size, int mode);

    CArchivePageSetCallsDlg m_panel;
};
