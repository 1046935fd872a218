// ArchiveWizardStart.h: CArchiveWizardStart, the countdown shown when the
// scheduled archive job is due: it sums up the job, counts down two minutes
// and then starts it, unless the user starts it at once, snoozes it or exits.
#pragma once

#include "BaseDialog.h"
#include "XHyperLink.h"

#include "framework/ComboBox.h"

#include <windows.h>

class CArchiveWizardStart : public CBaseShadowedDialog {
public:
    explicit CArchiveWizardStart(CWnd* pParentWnd = nullptr);
    ~CArchiveWizardStart() override;

    // After OK: the snooze the user chose in seconds, 0 to start now.
    LONGLONG GetSnoozeSeconds() const { return m_snoozeSeconds; }
    // What the countdown's read of the schedule met, for the caller to tell;
    // empty when nothing.
    const CString& GetLoadProblem() const { return m_loadProblem; }
    // The countdown's length and the snooze list's spans, in seconds.
    static const LONGLONG kCountdownSeconds = 120;
    static const LONGLONG kSnoozeSeconds[6];

    BOOL OnInitDialog() override;

protected:
    // One second of the countdown: the shown time goes down, and the job
    // starts on the tick after 00:01.
    void Tick();
    LONGLONG GetRemainingSeconds() const { return m_remaining; }
    // The timer that ticks the countdown once a second.
    static const UINT_PTR kCountdownTimerId = 1;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnStartNow();
    afx_msg void OnSnooze();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowRemaining();
    void KillCountdown();

    CString m_strSelection;
    CString m_strSchedule;
    CXHyperLink m_link;
    CComboBox m_snoozeList;
    LONGLONG m_snoozeSeconds = 0;
    CString m_strCountdown;
    UINT_PTR m_timer = 0;
    LONGLONG m_remaining = kCountdownSeconds;
    CString m_loadProblem;
};
