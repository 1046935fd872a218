// ArchiveCallsProgressDlg.h: CArchiveCallsProgressDlg, the progress of a
// scheduled archive run. It polls the archive manager once a second, closes
// with OK when the run has ended, and its Cancel stops the run and waits for
// the worker before it closes with Cancel.
//
// The main frame runs its modal loop on a thread of its own, so the dialog
// touches nothing of the user-interface thread's windows but its owner.
#pragma once

#include "BaseDialog.h"

#include "framework/ProgressCtrl.h"

class CArchiveCallsProgressDlg : public CBaseDialog {
public:
    explicit CArchiveCallsProgressDlg(CWnd* pParentWnd = nullptr);
    ~CArchiveCallsProgressDlg() override;

    BOOL OnInitDialog() override;

protected:
    // One look at the manager: the bar follows the run's percent, and the
    // dialog closes with OK once the worker has ended.
    void Poll();
    // Enter does not end the dialog: only the end of the run or Cancel does.
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CProgressCtrl m_progress;

private:
    void KillPollTimer();

    UINT_PTR m_timer = 0;
};
