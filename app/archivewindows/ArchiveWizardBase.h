// ArchiveWizardBase.h: CArchiveWizardBase, the common page of the archive
// wizard: the status panel on the left, the step's own panel on the right, the
// page's job record and the calls the wizard works on; and CArchivePanelDlg,
// the base of the steps' panels.
#pragma once

#include "ArchiveCalls.h"
#include "ArchiveTypes.h"
#include "ArchiveWizardStatusDlg.h"

#include "JobArchListEntry.h"

#include "BaseDialog.h"

#include "framework/PropertySheet.h"

#include <vector>

class CScoredFileListEntry;

// A step's panel: a child dialog inside its page, in the title font.
class CArchivePanelDlg : public CBaseDialog {
public:
    explicit CArchivePanelDlg(UINT nIDTemplate) : CBaseDialog(nIDTemplate) {}

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc belong to the sheet.
    void OnOK() override {}
    void OnCancel() override {}
};

class CArchiveWizardBase : public CPropertyPage {
public:
    // pCalls may be null: no list, nothing selected.
    explicit CArchiveWizardBase(const IArchiveCalls* pCalls);
    // The first page that goes resets the wizard's state, empties its job and
    // the archive manager's queue (stopping a run still going on).
    ~CArchiveWizardBase() override;

    // The wizard's archive type and its write method text; the calls it
    // archives (ArchiveWizardSelection).
    static void SetArchiveType(ArchiveType type);
    static void SetCallSource(int mode);

    CArchiveWizardStatusDlg& GetStatus() { return m_status; }
    CJobArchListEntry& GetJob() { return m_job; }
    // The step's panel; null before the page is shown.
    CDialog* GetPanel() const { return m_pPanel; }
    // The recordings the wizard archives, by its selection mode: the selected
    // rows', or the first call count of the list's; borrowed from the list.
    std::vector<const CScoredFileListEntry*> GetChosenCalls() const;

protected:
    BOOL OnInitDialog() override;
    // Creates the step's panel as a child of this page.
    virtual CDialog* CreatePanel() = 0;
    // The sheet's wizard buttons (PSWIZB_*); posted, so callable from any
    // thread that knows the page's window.
    static void SetWizardButtons(HWND hPage, DWORD flags);
    void SetWizardButtons(DWORD flags) { SetWizardButtons(m_hWnd, flags); }

    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

    CArchiveWizardStatusDlg m_status;
    CJobArchListEntry m_job;
    const IArchiveCalls* m_pCalls;
    CDialog* m_pPanel = nullptr;
};
