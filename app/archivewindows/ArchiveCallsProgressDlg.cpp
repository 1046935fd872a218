// ArchiveCallsProgressDlg.cpp: the progress of a scheduled archive run.
#include "ArchiveCallsProgressDlg.h"

#include "ArchiveFonts.h"
#include "ArchiveManager.h"
#include "ArchiveRes.h"

namespace {

// The only timer the dialog sets. OnTimer polls only for this id and only while m_timer is
// nonzero, and hands any other tick to the base class.
const UINT kPollTimerId = 1;
const UINT kPollMs = 1000;

} // namespace

BEGIN_MESSAGE_MAP(CArchiveCallsProgressDlg, CBaseDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CArchiveCallsProgressDlg::CArchiveCallsProgressDlg(CWnd* pParentWnd)
    : CBaseDialog(IDD_ARCH_RUN_PROGRESS, pParentWnd) {}

CArchiveCallsProgressDlg::~CArchiveCallsProgressDlg() = default;

BOOL CArchiveCallsProgressDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_ARCH_PROGRESS, this);
    m_progress.SetRange32(0, 100);
    m_progress.SetStep(1);
    m_progress.SetPos(0);
    SetArchiveTitleFont(this, IDC_ARCH_TITLE);
    // SetTimer returns 0 when it fails. m_timer then stays 0, so no tick ever polls.
    m_timer = SetTimer(kPollTimerId, kPollMs, nullptr);
    // Its modal loop runs on a thread of its own, whose windows the system
    // does not activate while a window of another thread is in front.
    SetForegroundWindow();
    return TRUE;
}

void CArchiveCallsProgressDlg::Poll() {
    CArchiveManager* pManager = CArchiveManager::GetInstance();
    // The timer is killed before EndDialog, so a tick already queued cannot poll again after the
    // run has ended.
    if (!pManager->IsRunning()) {
        KillPollTimer();
        EndDialog(IDOK);
        return;
    }
    SArchiveProgress progress;
    pManager->GetProgress(progress);
    // The bar's range was set to 0..100 in OnInitDialog, so the percent goes in as it stands.
    m_progress.SetPos(static_cast<int>(progress.percent));
}

void CArchiveCallsProgressDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kPollTimerId && m_timer != 0) {
        Poll();
        return;
    }
    CBaseDialog::OnTimer(nIDEvent);
}

void CArchiveCallsProgressDlg::OnOK() {}

void CArchiveCallsProgressDlg::OnCancel() {
    KillPollTimer();
    // The timer is killed before the run is cancelled. Otherwise a poll could find the run stopped
    // and close with IDOK instead of IDCANCEL.
    CArchiveManager::GetInstance()->CancelRun();
    EndDialog(IDCANCEL);
}

void CArchiveCallsProgressDlg::KillPollTimer() {
    if (m_timer != 0) {
        KillTimer(m_timer);
        m_timer = 0;
    }
}

// Any way the window is destroyed also stops the timer. KillPollTimer does nothing when it is
// already stopped.
void CArchiveCallsProgressDlg::OnDestroy() {
    KillPollTimer();
    CBaseDialog::OnDestroy();
}
