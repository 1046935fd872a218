// ReportWndHost.h: what the report window's tests share: the preview stand-in
// that owns the window and keeps the page notifications it receives, and a
// report of numbered pages, each holding a large "Report page N" text.
#pragma once

#include "reports/RPTReportWnd.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"

#include <string>
#include <vector>

namespace ReportWndHost {

const UINT kReportId = 33018;

// A top-level window with the report window as its child, filling its client
// area; it keeps every WM_NOTIFY of the report window.
class CHost : public CWnd {
public:
    struct SNotice {
        HWND from;
        UINT_PTR id;
        UINT code;
        int page;
    };

    // The report window is made with the scroll bars; reportSize is its
    // window size.
    bool Make(CRPTReportWnd& report, CSize reportSize, int x = 20, int y = 20) {
        CRect frame(0, 0, reportSize.cx, reportSize.cy);
        ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
        if (!CreateEx(0, AfxRegisterWndClass(0), "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                      frame.Width(), frame.Height(), nullptr, nullptr))
            return false;
        return report.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                             CRect(0, 0, reportSize.cx, reportSize.cy), this, kReportId) != FALSE;
    }

    std::vector<SNotice> notices;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_NOTIFY) {
            const auto* notify = reinterpret_cast<const SReportPageNotify*>(lParam);
            notices.push_back(
                {notify->hdr.hwndFrom, notify->hdr.idFrom, notify->hdr.code, notify->page});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The text "Report page N" in a large font on page N, one section a page.
inline void AddNumberedPages(CRPTReportWnd& report, int pages, int firstTextId = 9900) {
    for (int i = 1; i <= pages; ++i) {
        const int id = firstTextId + i;
        report.GetContent().SetText(id, "Report page " + std::to_string(i));
        auto* text = new CRPTText;
        text->SetTextId(id);
        text->SetRect(CRect(40, 60, 640, 120));
        text->SetFontHeight(40);
        text->SetBold(1);
        report.AddComponent(i, text);
    }
}

} // namespace ReportWndHost
