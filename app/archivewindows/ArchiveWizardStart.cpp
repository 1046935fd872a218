// ArchiveWizardStart.cpp: the countdown before a scheduled archive run.
#include "ArchiveWizardStart.h"

#include "ArchiveFonts.h"
#include "ArchiveRes.h"
#include "ArchiveTimes.h"
#include "JobArchScheduler.h"

#include <iterator>

namespace {

// One countdown second for each WM_TIMER message.
const UINT kCountdownTickMs = 1000;

// Shown in the snooze list in this order; entry i must match kSnoozeSeconds[i], since OnSnooze
// reads the span by the list's selection index.
const char* const kSnoozeTexts[] = {"1 minute",   "5 minutes", "15 minutes",
                                    "30 minutes", "1 hour",    "2 hours"};

} // namespace

const LONGLONG CArchiveWizardStart::kSnoozeSeconds[6] = {60,      5 * 60, 15 * 60,
                                                         30 * 60, 3600,   2 * 3600};

BEGIN_MESSAGE_MAP(CArchiveWizardStart, CBaseShadowedDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_ARCH_START_NOW, &CArchiveWizardStart::OnStartNow)
ON_BN_CLICKED(IDC_ARCH_BUTTON1, &CArchiveWizardStart::OnSnooze)
END_MESSAGE_MAP()

CArchiveWizardStart::CArchiveWizardStart(CWnd* pParentWnd)
    : CBaseShadowedDialog(IDD_ARCH_START, pParentWnd), m_strCountdown("02:00") {}

CArchiveWizardStart::~CArchiveWizardStart() = default;

BOOL CArchiveWizardStart::OnInitDialog() {
    CBaseShadowedDialog::OnInitDialog();
    CJobArchScheduler* pSchedule = CJobArchScheduler::GetInstance();
    // A problem from reading the schedule is kept for the caller rather than shown, and the dialog
    // still opens with whatever the schedule holds.
    m_loadProblem = pSchedule->LoadSchedule().problem;

    m_strSelection = pSchedule->GetSelectionType() != 0 ? "Only Un-archived Calls" : "All Calls";
    // A schedule without a time yet first runs at midnight.
    SYSTEMTIME at = {};
    // Whether the time is zero or its conversion fails, hours and minutes are set to 0.
    if (pSchedule->GetScheduledTime() == 0 ||
        !ArchiveTimeToLocal(pSchedule->GetScheduledTime(), at))
        at.wHour = at.wMinute = 0;
    const int days = pSchedule->GetDaysInterval();
    // Both 0 and 1 read as daily; 3 days at 02:30 gives "Every 3 days, at 02:30".
    if (days == 0 || days == 1)
        m_strSchedule.Format("Daily at %02d:%02d", at.wHour, at.wMinute);
    else
        m_strSchedule.Format("Every %d days, at %02d:%02d", days, at.wHour, at.wMinute);
    SetDlgItemText(IDC_ARCH_SELECTION_TEXT, m_strSelection);
    SetDlgItemText(IDC_ARCH_SCHEDULE_TEXT, m_strSchedule);

    m_link.SubclassDlgItem(IDC_ARCH_VIEW_LINK, this);
    m_link.SetURL(pSchedule->GetArchivePath());

    m_snoozeList.SubclassDlgItem(IDC_ARCH_SNOOZE_LIST, this);
    for (const char* text : kSnoozeTexts)
        m_snoozeList.AddString(text);
    // The first entry, one minute, is the default snooze.
    m_snoozeList.SetCurSel(0);

    m_remaining = kCountdownSeconds;
    ShowRemaining();
    m_timer = SetTimer(kCountdownTimerId, kCountdownTickMs, nullptr);

    SetArchiveTitleFont(this, IDC_ARCH_TITLE);
    SetArchiveTitleFont(this, IDC_ARCH_INFO_TITLE);
    SetArchiveCaptionFont(this, IDC_ARCH_CAPTION_UNDERLINED);
    return TRUE;
}

void CArchiveWizardStart::ShowRemaining() {
    // Minutes and seconds of the remaining time: 119 seconds shows "01:59".
    m_strCountdown.Format("%02d:%02d", static_cast<int>(m_remaining / 60),
                          static_cast<int>(m_remaining % 60));
    SetDlgItemText(IDC_ARCH_COUNTDOWN, m_strCountdown);
}

void CArchiveWizardStart::Tick() {
    // At one second left, the next tick starts the job instead of showing 00:00; from 120 that is
    // the 120th tick.
    if (m_remaining > 1) {
        --m_remaining;
        ShowRemaining();
        return;
    }
    OnStartNow();
}

void CArchiveWizardStart::OnTimer(UINT_PTR nIDEvent) {
    // Once KillCountdown has zeroed m_timer, a tick already queued is not taken as a countdown
    // second.
    if (nIDEvent == kCountdownTimerId && m_timer != 0) {
        Tick();
        return;
    }
    CBaseShadowedDialog::OnTimer(nIDEvent);
}

void CArchiveWizardStart::OnStartNow() {
    KillCountdown();
    // Zero tells the caller to start now rather than snooze.
    m_snoozeSeconds = 0;
    EndDialog(IDOK);
}

void CArchiveWizardStart::OnSnooze() {
    KillCountdown();
    const int chosen = m_snoozeList.GetCurSel();
    // With no selection GetCurSel gives -1, which yields 0, so the caller starts at once.
    m_snoozeSeconds = chosen >= 0 && chosen < static_cast<int>(std::size(kSnoozeSeconds))
                          ? kSnoozeSeconds[chosen]
                          : 0;
    EndDialog(IDOK);
}

// Called from start, snooze and destroy; only the first call kills the timer, and later calls do
// nothing.
void CArchiveWizardStart::KillCountdown() {
    if (m_timer != 0) {
        KillTimer(m_timer);
        m_timer = 0;
    }
}

void CArchiveWizardStart::OnDestroy() {
    // Also stops the timer when the dialog closes any other way.
    KillCountdown();
    CBaseShadowedDialog::OnDestroy();
}
