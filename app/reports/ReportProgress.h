// ReportProgress.h: CReportProgress, the progress of a report's build over a
// long list: nothing shows for a quick build; one that lasts shows a progress
// window with Cancel and keeps the program answering while it runs.
#pragma once

#include <memory>
#include <string>

class CProgressWnd;
class CWnd;

class CReportProgress {
public:
    // total: the steps the build is expected to take (one a listed call and
    // pass); the bar runs to it.
    CReportProgress(CWnd* pParent, int total);
    ~CReportProgress();
    CReportProgress(const CReportProgress&) = delete;
    CReportProgress& operator=(const CReportProgress&) = delete;

    // One step done: false once the user has cancelled. Cheap: the clock is read
    // every few hundred steps, the window shows only when the build has run for
    // a while, and then it is updated a few times a second.
    bool Step();
    bool IsCancelled() const { return m_cancelled; }

    // How long a build runs before its window shows and it lets messages run:
    // 400 ms, so that a quick build never flashes a window. A test that must
    // meet a build in its middle, whatever the machine's speed, sets it lower
    // (0: at the first look at the clock) and back.
    static unsigned GetShowAfter() { return s_showAfterMs; }
    static void SetShowAfter(unsigned milliseconds) { s_showAfterMs = milliseconds; }

private:
    void Show();

    CWnd* m_pParent;
    int m_total;
    int m_done = 0;
    unsigned m_start;
    unsigned m_updated = 0; // the tick of the window's last update
    bool m_cancelled = false;
    std::unique_ptr<CProgressWnd> m_window;
    inline static unsigned s_showAfterMs = 400;
};
