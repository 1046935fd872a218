// ArchiveWizardPageComplete.h: CArchiveWizardPageComplete, the archive wizard's
// last step, a summary of the run: its times, the time per archived call, what
// happened to the originals; the job's comment and a button that opens the
// archive's folder. And its panel CArchivePageComplete.
#pragma once

#include "ArchiveWizardBase.h"

#include "ButtonST.h"

class CArchiveWizardPageComplete;

class CArchivePageComplete : public CArchivePanelDlg {
public:
    explicit CArchivePageComplete(CArchiveWizardPageComplete* pPage);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnComment();
    afx_msg void OnOpenFolder();
    DECLARE_MESSAGE_MAP()

private:
    CArchiveWizardPageComplete* m_pPage;
    CButtonST m_folderButton;
};

class CArchiveWizardPageComplete : public CArchiveWizardBase {
public:
    explicit CArchiveWizardPageComplete(const IArchiveCalls* pCalls);
    // Saves the archive log when the wizard logged its job (again, for a
    // comment edited here); empties the manager's queue.
    ~CArchiveWizardPageComplete() override;

    BOOL OnSetActive() override;

    // The comment editor over the job's comment; OK stores it in the run's job
    // and in the logged one.
    void EditComment();
    // Opens the archive's folder with the shell.
    void OpenArchiveFolder();

    // "%02d:%02d:%02d" of a span in seconds (hours within the day), or "Less
    // Then 1 second" for a write of 0 seconds when lessThanSecond is set.
    static CString FormatSpan(LONGLONG seconds, bool lessThanSecond);

protected:
    CDialog* CreatePanel() override;

private:
    void ShowSummary();
    // What the run did to the originals, and how many it left as they were.
    static CString DescribeModifications(const CJobArchListEntry& job);

    CArchivePageComplete m_panel;
};
