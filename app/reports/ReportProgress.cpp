// ReportProgress.cpp: CReportProgress, a progress window for long report builds.
#include "ReportProgress.h"

#include "ProgressWnd.h"

#include <algorithm>

namespace {

// Steps between two looks at the clock and at the Cancel button.
const int kStepsPerLook = 256;
// The bar moves and the program's messages are handled this often at most:
// each update redraws the whole window, which costs more than a thousand steps
// of a build, and ten a second keep Cancel answering.
const unsigned kUpdateEveryMs = 100;

} // namespace

CReportProgress::CReportProgress(CWnd* pParent, int total)
    : m_pParent(pParent), m_total(std::max(total, 1)), m_start(::GetTickCount()) {}

CReportProgress::~CReportProgress() {
    if (m_window && m_window->GetSafeHwnd() != nullptr)
        m_window->DestroyWindow();
}

bool CReportProgress::Step() {
    if (m_cancelled)
        return false;
    if (++m_done % kStepsPerLook != 0)
        return true;
    const unsigned now = ::GetTickCount();
    if (!m_window && now - m_start >= s_showAfterMs) {
        Show();
        m_updated = now - kUpdateEveryMs; // the bar moves at once
    }
    if (m_window && now - m_updated >= kUpdateEveryMs) {
        m_window->SetProgressPos(std::min(m_done, m_total));
        m_window->PumpMessages();
        m_updated = now;
    }
    if (m_window)
        m_cancelled = m_window->IsCancelled() != FALSE;
    return !m_cancelled;
}

void CReportProgress::Show() {
    m_window = std::make_unique<CProgressWnd>();
    if (!m_window->CreateProgressWindow(m_pParent, "Report")) {
        m_window.reset();
        return;
    }
    m_window->SetProgressRange(0, m_total, 1);
    m_window->SetMessageText("Building the report...");
    m_window->MakeModal();
}
