// test_RPTReportWnd.cpp: the report window on screen: zoom steps and fits, the
// grid of pages and hit testing, scroll ranges and scrolling by bar, key and
// wheel, the current page with its highlight and the owner's notifications,
// the mouse handed to components, the magnifier and hand tools with their
// cursors, the search over pages through the find dialog, the export walk, and
// the painted window.
#include "native/gtest.h"

#include "ReportWndHost.h"
#include "reports/Histogram.h"
#include "reports/RPTTable.h"
#include "framework/CommonDialogs.h"
#include "framework/WinApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using ReportWndHost::CHost;

namespace {

// What a component was told of the mouse.
struct SMouse {
    UINT message;
    int x;
    int y;
    int part;
    double zoom;
};

// A component of a number of parts, each a coloured block of its rectangle,
// that keeps the mouse events it receives.
class CBlock : public CComponent {
public:
    CBlock(int parts, COLORREF colour, CRect rect = CRect(100, 200, 300, 400))
        : m_parts(parts), m_colour(colour), m_rect(rect) {}

    void Draw(CDC* pDC, const SReportDrawContext& context) override {
        if (pDC == nullptr)
            return;
        const double z = context.zoom;
        pDC->FillSolidRect(int(m_rect.left * z), int(m_rect.top * z), int(m_rect.Width() * z),
                           int(m_rect.Height() * z), m_colour);
    }
    int Measure(int /*part*/, const CRect& /*available*/, CSize& size) override {
        size = m_rect.Size();
        return ++m_measured < m_parts ? 2 : 0;
    }
    void GetCurrentPart(int& part) override { part = m_measured; }
    void Prepare() override {}
    void OnMouseMove(UINT, int x, int y, const SReportDrawContext& context) override {
        mouse.push_back({WM_MOUSEMOVE, x, y, context.part, context.zoom});
    }
    void OnClick(UINT, int x, int y, const SReportDrawContext& context) override {
        mouse.push_back({WM_LBUTTONDOWN, x, y, context.part, context.zoom});
    }
    void OnLButtonUp(UINT, int x, int y, const SReportDrawContext& context) override {
        mouse.push_back({WM_LBUTTONUP, x, y, context.part, context.zoom});
    }

    std::vector<SMouse> mouse;

private:
    int m_parts;
    COLORREF m_colour;
    CRect m_rect;
    int m_measured = 0;
};

// One block per page in its own section.
std::vector<CBlock*> AddBlockPages(CRPTReportWnd& report, int pages) {
    std::vector<CBlock*> blocks;
    for (int i = 0; i < pages; ++i) {
        blocks.push_back(new CBlock(1, RGB(40 * i, 120, 200)));
        report.AddComponent(i, blocks.back());
    }
    return blocks;
}

SCROLLINFO ScrollInfo(CWnd& wnd, int bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(wnd.m_hWnd, bar, &info);
    return info;
}

CSize ClientSize(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    return client.Size();
}

// The 0-based indexes of the pages that carry the current flag.
std::vector<int> CurrentFlags(const CRPTReportWnd& report) {
    std::vector<int> flags;
    for (int i = 0; i < report.GetPageCount(); ++i)
        if (report.GetModel().GetPage(i)->IsCurrent())
            flags.push_back(i);
    return flags;
}

// A report window of block pages in a host, paginated, at a zoom.
struct SShownReport {
    CHost host;
    CRPTReportWnd report;
    std::vector<CBlock*> blocks;

    bool Show(int pages, CSize size, double percent) {
        blocks = AddBlockPages(report, pages);
        if (!host.Make(report, size))
            return false;
        report.Paginate();
        report.SetZoomPercent(percent);
        host.notices.clear();
        return true;
    }
    LRESULT Scroll(UINT message, int request) {
        return report.SendMessage(message, MAKEWPARAM(request, 0), 0);
    }
};

} // namespace

// A long report shows its first pages at once and lays the rest out while
// the window waits for input: the owner hears of the count as it grows, the
// page colour reaches the pages laid out later, and the last page, asked for
// early, waits for the whole.
TEST(RPTReportWnd, PaginatesInStepsWhileTheWindowWaits) {
    SShownReport shown;
    shown.blocks = AddBlockPages(shown.report, 120);
    ASSERT_TRUE(shown.host.Make(shown.report, CSize(500, 400)));
    shown.report.PaginateInSteps(5);
    EXPECT_EQ(5, shown.report.GetPageCount());
    EXPECT_FALSE(shown.report.IsPaginated());
    EXPECT_EQ(1, shown.report.GetCurrentPage());
    const COLORREF colour = RGB(200, 220, 240);
    shown.report.SetPageColour(colour);
    shown.host.notices.clear();
    ASSERT_TRUE(PumpUntil([&] { return shown.report.IsPaginated(); }));
    EXPECT_EQ(120, shown.report.GetPageCount());
    EXPECT_EQ(1, shown.report.GetCurrentPage());
    ASSERT_GE(shown.host.notices.size(), 2u) << "told in steps";
    for (const CHost::SNotice& notice : shown.host.notices)
        EXPECT_EQ(kReportPageChanged, notice.code);
    for (int i = 0; i < shown.report.GetPageCount(); ++i)
        EXPECT_EQ(colour, shown.report.GetModel().GetPage(i)->GetBackground()) << i;

    SShownReport early;
    early.blocks = AddBlockPages(early.report, 120);
    ASSERT_TRUE(early.host.Make(early.report, CSize(500, 400), 600));
    early.report.PaginateInSteps(5);
    early.report.NextPage();
    early.report.NextPage();
    EXPECT_EQ(3, early.report.GetCurrentPage());
    early.report.LastPage();
    EXPECT_TRUE(early.report.IsPaginated());
    EXPECT_EQ(120, early.report.GetPageCount());
    EXPECT_EQ(120, early.report.GetCurrentPage());
}

// Steps of 10 % between 10 % and 300 %, from any zoom; a percentage outside
// 10 to 300 is refused (0 made pages of no size).
TEST(RPTReportWnd, ZoomStepsAndPercentagesStayBetweenTenAndThreeHundred) {
    CRPTReportWnd report;
    AddBlockPages(report, 2);
    ASSERT_EQ(1, report.Paginate());
    EXPECT_EQ(100, report.GetZoomPercent());

    struct SStep {
        double from;
        bool in;
        int expected;
    };
    const SStep steps[] = {
        {15, false, 10},  {295, true, 300}, {75, true, 90},   {100, true, 110},
        {100, false, 90}, {10, false, 10},  {300, true, 300}, {105, false, 100},
        {20, false, 10},  {290, true, 300}, {33, true, 40},   {47, false, 40},
    };
    for (const SStep& s : steps) {
        report.SetZoomPercent(s.from);
        s.in ? report.ZoomIn() : report.ZoomOut();
        EXPECT_EQ(s.expected, report.GetZoomPercent())
            << s.from << " % zoomed " << (s.in ? "in" : "out");
        EXPECT_DOUBLE_EQ(s.expected / 100.0, report.GetZoom());
    }

    struct SPercent {
        double percent;
        int expected;
    };
    const SPercent percents[] = {{150, 150}, {0, 150},   {-20, 150}, {9.9, 150},
                                 {10, 10},   {300, 300}, {301, 300}, {62.5, 63}};
    for (const SPercent& p : percents) {
        report.SetZoomPercent(p.percent);
        EXPECT_EQ(p.expected, report.GetZoomPercent()) << p.percent << " %";
    }
}

// Page width, text width and columns fit the client width; nothing changes
// without pages.
TEST(RPTReportWnd, ZoomFitsPagesTextOrColumnsToTheClientWidth) {
    SShownReport shown;
    ASSERT_TRUE(shown.Show(3, CSize(900, 700), 100));
    CRPTReportWnd& report = shown.report;

    // Each fit takes the client width it finds (a bar that comes or goes with
    // the new zoom changes it afterwards).
    int width = ClientSize(report).cx;
    report.ZoomPageWidth();
    EXPECT_NEAR(double(width) / (814 + 20), report.GetZoom(), 1e-9);
    width = ClientSize(report).cx;
    report.ZoomTextWidth();
    EXPECT_NEAR(double(width) / (714 + 20), report.GetZoom(), 1e-9);
    width = ClientSize(report).cx;
    report.ZoomToColumns(3, 1);
    EXPECT_NEAR(double(width) / (3 * 834 + 814), report.GetZoom(), 1e-9);
    report.ZoomToColumns(40, 1);
    EXPECT_DOUBLE_EQ(0.1, report.GetZoom()) << "at least 10 %";

    CHost emptyHost;
    CRPTReportWnd empty;
    ASSERT_TRUE(emptyHost.Make(empty, CSize(900, 700)));
    empty.Paginate();
    empty.ZoomPageWidth();
    empty.ZoomToColumns(2, 1);
    EXPECT_DOUBLE_EQ(1.0, empty.GetZoom());
    EXPECT_EQ(-1, empty.HitTestPage(CPoint(100, 100)));
}

// Columns as the client width allows (one when fewer than two fit, all pages
// in one row when they all fit), centred, rows 20 pixels apart; points in the
// gaps hit no page.
TEST(RPTReportWnd, GridPlacesPagesInColumnsAndRows) {
    struct SCase {
        int percent;
        int width;
        int columns;
    };
    // At 50 % a page is 407 x 527, at 30 % 244 x 316.
    const SCase cases[] = {{50, 600, 1}, {50, 1100, 2}, {30, 1200, 4}, {30, 1500, 5}};
    for (const SCase& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.percent) + " %, width " + std::to_string(c.width));
        SShownReport shown;
        ASSERT_TRUE(shown.Show(5, CSize(c.width, 700), c.percent));
        CRPTReportWnd& report = shown.report;
        const CSize client = ClientSize(report);
        const CSize page = report.GetModel().GetPage(0)->GetPageSize(report.GetZoom());
        const int shift = (client.cx - (page.cx + 20) * c.columns) / 2;
        for (int n = 0; n < 5; ++n) {
            const int row = n / c.columns;
            const int column = n % c.columns;
            const CRect expected(
                CPoint(shift + 20 + column * (page.cx + 20), 20 + row * (page.cy + 20)), page);
            if (expected.top >= client.cy)
                continue;
            CRect rect;
            EXPECT_EQ(n, report.HitTestPage(expected.TopLeft(), &rect)) << "page " << n;
            EXPECT_EQ(expected, rect) << "page " << n;
            EXPECT_EQ(n, report.HitTestPage(
                             CPoint(expected.right - 1, std::min(expected.bottom, client.cy) - 1)));
            EXPECT_EQ(-1, report.HitTestPage(CPoint(expected.left - 1, expected.top + 5)))
                << "the gap left of page " << n;
            EXPECT_EQ(-1, report.HitTestPage(CPoint(expected.left + 5, expected.top - 1)))
                << "the gap above page " << n;
        }
        EXPECT_EQ(-1, report.HitTestPage(CPoint(5, 5)));
    }
}

// Ranges of the grid with a page of the client size; line, page, top and
// bottom requests by bar, keys and wheel; the bottom and the right edge are
// maximum - page. The first visible page follows the vertical position, its
// first row cut by the offset, and becomes current with a notification.
TEST(RPTReportWnd, ScrollsInRangeAndTheFirstVisiblePageBecomesCurrent) {
    SShownReport shown;
    ASSERT_TRUE(shown.Show(5, CSize(600, 600), 50));
    CRPTReportWnd& report = shown.report;
    CHost& host = shown.host;
    const CSize client = ClientSize(report);
    const int rowStep = 527 + 20;
    const int range = rowStep * 5;

    SCROLLINFO v = ScrollInfo(report, SB_VERT);
    EXPECT_EQ(0, v.nMin);
    EXPECT_EQ(range, v.nMax + 1);
    EXPECT_EQ(UINT(client.cy), v.nPage);
    EXPECT_EQ(0, v.nPos);

    struct SStep {
        UINT message;
        WPARAM request;
        int position;
    };
    const int bottom = range - client.cy;
    const SStep steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 50},
        {WM_VSCROLL, SB_PAGEDOWN, 50 + client.cy},
        {WM_VSCROLL, SB_LINEUP, client.cy},
        {WM_VSCROLL, SB_PAGEUP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_VSCROLL, SB_BOTTOM, bottom},
        {WM_VSCROLL, SB_LINEDOWN, bottom},
        {WM_VSCROLL, SB_PAGEDOWN, bottom},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_KEYDOWN, VK_NEXT, client.cy},
        {WM_KEYDOWN, VK_DOWN, client.cy + 50},
        {WM_KEYDOWN, VK_UP, client.cy},
        {WM_KEYDOWN, VK_PRIOR, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 50},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 100},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 50},
    };
    for (const SStep& s : steps) {
        host.notices.clear();
        const WPARAM wParam = s.message == WM_VSCROLL ? MAKEWPARAM(s.request, 0) : s.request;
        report.SendMessage(s.message, wParam, 0);
        SCOPED_TRACE("message " + std::to_string(s.message) + " request " +
                     std::to_string(s.request));
        EXPECT_EQ(s.position, report.GetScrollPositionV());
        EXPECT_EQ(s.position, ScrollInfo(report, SB_VERT).nPos);
        const int expectedPage = s.position / rowStep + 1;
        EXPECT_EQ(expectedPage, report.GetCurrentPage());
        EXPECT_EQ(std::vector<int>{expectedPage - 1}, CurrentFlags(report));
        ASSERT_EQ(1u, host.notices.size());
        EXPECT_EQ(report.m_hWnd, host.notices[0].from);
        EXPECT_EQ(UINT_PTR(ReportWndHost::kReportId), host.notices[0].id);
        EXPECT_EQ(kReportPageChanged, host.notices[0].code);
        EXPECT_EQ(expectedPage, host.notices[0].page);
    }

    // The first visible row is cut by the offset: page 2 lies at -(offset)
    // once the position is inside its row; at position 0 page 1 lies at 20.
    CRect rect;
    EXPECT_EQ(0, report.HitTestPage(CPoint(300, 30), &rect));
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    for (int i = 0; i < 12; ++i)
        report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ASSERT_EQ(600, report.GetScrollPositionV());
    EXPECT_EQ(2, report.GetCurrentPage());
    EXPECT_EQ(1, report.HitTestPage(CPoint(300, 0), &rect));
    EXPECT_EQ(-(600 - rowStep), rect.top);
    EXPECT_EQ(-1, report.HitTestPage(CPoint(300, rect.bottom + 10)));
    EXPECT_EQ(2, report.HitTestPage(CPoint(300, rect.bottom + 20 + 5), &rect));
    EXPECT_EQ(527 - (600 - rowStep) + 20, rect.top);

    // Horizontally the page of 407 fits: no scrolling; at 150 % the right edge
    // is the range (page + 40) less the client width.
    EXPECT_EQ(0, ScrollInfo(report, SB_HORZ).nPos);
    report.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(0, report.GetScrollPositionH());
    report.SetZoomPercent(150);
    const int rangeH = 1221 + 40;
    const int clientH = ClientSize(report).cx;
    EXPECT_EQ(rangeH, ScrollInfo(report, SB_HORZ).nMax + 1);
    EXPECT_EQ(UINT(clientH), ScrollInfo(report, SB_HORZ).nPage);
    report.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(50, report.GetScrollPositionH());
    shown.Scroll(WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(rangeH - clientH, report.GetScrollPositionH());
    EXPECT_EQ(rangeH - clientH, ScrollInfo(report, SB_HORZ).nPos);
    report.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(rangeH - clientH, report.GetScrollPositionH());
    report.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(rangeH - clientH - 50, report.GetScrollPositionH());
    // Zooming out brings both positions back into the smaller ranges.
    report.SetZoomPercent(50);
    EXPECT_EQ(0, report.GetScrollPositionH());
    EXPECT_LE(report.GetScrollPositionV(), range - ClientSize(report).cy);
}

// Next and previous page scroll a row when the current page is the row's
// last (first) and otherwise move the highlight; the owner hears of each
// change; first and last page go to the ends.
TEST(RPTReportWnd, NavigationMovesTheCurrentPageAndTellsTheOwner) {
    SShownReport shown;
    ASSERT_TRUE(shown.Show(5, CSize(600, 600), 50));
    CRPTReportWnd& report = shown.report;
    CHost& host = shown.host;
    const int rowStep = 547;
    const int bottom = rowStep * 5 - ClientSize(report).cy;

    struct SStep {
        void (CRPTReportWnd::*go)();
        const char* name;
        int page;
        int position;
    };
    const SStep steps[] = {
        {&CRPTReportWnd::NextPage, "next", 2, rowStep},
        {&CRPTReportWnd::NextPage, "next", 3, 2 * rowStep},
        {&CRPTReportWnd::PrevPage, "previous", 2, rowStep},
        {&CRPTReportWnd::LastPage, "last", 5, bottom},
        {&CRPTReportWnd::NextPage, "next", 5, bottom},
        {&CRPTReportWnd::PrevPage, "previous", 4, bottom},
        {&CRPTReportWnd::FirstPage, "first", 1, 0},
        {&CRPTReportWnd::PrevPage, "previous", 1, 0},
    };
    for (const SStep& s : steps) {
        host.notices.clear();
        const int before = report.GetCurrentPage();
        (report.*s.go)();
        SCOPED_TRACE(std::string(s.name) + " to page " + std::to_string(s.page));
        EXPECT_EQ(s.page, report.GetCurrentPage());
        EXPECT_EQ(s.position, report.GetScrollPositionV());
        EXPECT_EQ(std::vector<int>{s.page - 1}, CurrentFlags(report));
        if (s.page == before) {
            EXPECT_TRUE(host.notices.empty()) << "no change, no news";
            continue;
        }
        ASSERT_FALSE(host.notices.empty());
        EXPECT_EQ(s.page, host.notices.back().page);
        EXPECT_EQ(kReportPageChanged, host.notices.back().code);
    }

    // Three columns of pages at 30 % in two rows (316 high) that barely
    // scroll: the highlight moves along the row, and past its end the view
    // scrolls to the bottom while the next page, not the first visible one,
    // becomes current.
    SShownReport wide;
    ASSERT_TRUE(wide.Show(5, CSize(900, 600), 30));
    ASSERT_EQ(672, ScrollInfo(wide.report, SB_VERT).nMax + 1);
    ASSERT_LT(ClientSize(wide.report).cy, 672);
    const int pages[] = {2, 3, 4, 5, 5};
    for (int page : pages) {
        wide.report.NextPage();
        EXPECT_EQ(page, wide.report.GetCurrentPage());
        EXPECT_EQ(std::vector<int>{page - 1}, CurrentFlags(wide.report));
    }
    EXPECT_EQ(672 - ClientSize(wide.report).cy, wide.report.GetScrollPositionV());
    const int back[] = {4, 3, 2, 1, 1};
    for (int page : back) {
        wide.report.PrevPage();
        EXPECT_EQ(page, wide.report.GetCurrentPage());
    }
}

// A press, move or release over a page reaches every placement of that page
// with the point relative to the printable area and the drawing context; the
// pressed page becomes current. Off the pages nothing is handed on.
TEST(RPTReportWnd, MouseGoesToThePageComponentsAndAPressMakesThePageCurrent) {
    CHost host;
    CRPTReportWnd report;
    auto* first = new CBlock(1, RGB(200, 0, 0));
    auto* long1 = new CBlock(3, RGB(0, 200, 0)); // parts on pages 2 to 4
    auto* long2 = new CBlock(2, RGB(0, 0, 200)); // parts on pages 2 and 3
    report.AddComponent(1, first);
    report.AddComponent(2, long1);
    report.AddComponent(2, long2);
    ASSERT_TRUE(host.Make(report, CSize(1000, 700)));
    report.Paginate();
    ASSERT_EQ(4, report.GetPageCount());
    report.SetZoomPercent(50);
    host.notices.clear();

    CRect page3;
    // Two columns: page 3 begins the second row.
    ASSERT_EQ(2, report.HitTestPage(CPoint(200, 600), &page3));
    // The printable area starts 25 pixels in at 50 %.
    const CPoint point(page3.left + 25 + 30, page3.top + 25 + 40);
    report.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    const UINT messages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    ASSERT_EQ(3u, long1->mouse.size());
    ASSERT_EQ(3u, long2->mouse.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(messages[i], long1->mouse[i].message);
        EXPECT_EQ(30, long1->mouse[i].x);
        EXPECT_EQ(40, long1->mouse[i].y);
        EXPECT_EQ(1, long1->mouse[i].part) << "the long block's second part";
        EXPECT_DOUBLE_EQ(0.5, long1->mouse[i].zoom);
        EXPECT_EQ(1, long2->mouse[i].part);
    }
    EXPECT_TRUE(first->mouse.empty());
    EXPECT_EQ(3, report.GetCurrentPage());
    EXPECT_EQ(std::vector<int>{2}, CurrentFlags(report));
    ASSERT_EQ(1u, host.notices.size());
    EXPECT_EQ(3, host.notices[0].page);

    host.notices.clear();
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    report.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(page3.left - 5, page3.top + 40));
    EXPECT_EQ(3u, long1->mouse.size());
    EXPECT_EQ(3, report.GetCurrentPage());
    EXPECT_TRUE(host.notices.empty());
}

// The magnifier zooms to 60 % from 100 % or more and to 100 % below, and
// scrolls to the row of the pressed page, which stays current.
TEST(RPTReportWnd, MagnifierTogglesTheZoomAtThePressedPage) {
    SShownReport shown;
    ASSERT_TRUE(shown.Show(5, CSize(600, 600), 50));
    CRPTReportWnd& report = shown.report;
    report.SetZoomTool(1);

    CRect page2;
    ASSERT_EQ(1, report.HitTestPage(CPoint(300, 20 + 527 + 20 + 5), &page2));
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, page2.top + 5));
    report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, page2.top + 5));
    EXPECT_EQ(100, report.GetZoomPercent());
    EXPECT_EQ(2, report.GetCurrentPage());
    EXPECT_EQ(1054 + 20, report.GetScrollPositionV()) << "the top of page 2's row";
    ASSERT_FALSE(shown.host.notices.empty());
    EXPECT_EQ(2, shown.host.notices.back().page);

    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 100));
    EXPECT_EQ(60, report.GetZoomPercent());
    EXPECT_EQ(2, report.GetCurrentPage());
    EXPECT_EQ(632 + 20, report.GetScrollPositionV());
}

// The hand drags both positions against the mouse while the button is down.
TEST(RPTReportWnd, HandToolDragsTheView) {
    SShownReport shown;
    ASSERT_TRUE(shown.Show(3, CSize(600, 600), 150));
    CRPTReportWnd& report = shown.report;
    report.SetHandTool(1);
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
    report.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(270, 260));
    EXPECT_EQ(30, report.GetScrollPositionH());
    EXPECT_EQ(40, report.GetScrollPositionV());
    report.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(280, 200));
    EXPECT_EQ(20, report.GetScrollPositionH());
    EXPECT_EQ(100, report.GetScrollPositionV());
    EXPECT_EQ(ScrollInfo(report, SB_VERT).nPos, 100);
    report.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 100));
    report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
    report.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 50));
    EXPECT_EQ(20, report.GetScrollPositionH());
    EXPECT_EQ(100, report.GetScrollPositionV());
    // A drag never passes the ends.
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 300));
    report.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(500, 500));
    EXPECT_EQ(0, report.GetScrollPositionH());
    EXPECT_EQ(0, report.GetScrollPositionV());
}

// The tools show their own cursors: the magnifier zooming out at 100 % or
// more and in below, the open hand, the closed hand while dragging.
TEST(RPTReportWnd, ToolsShowTheirCursors) {
    const HINSTANCE resources = AfxGetResourceHandle();
    const HCURSOR zoomOut = ::LoadCursorA(resources, MAKEINTRESOURCEA(270));
    const HCURSOR zoomIn = ::LoadCursorA(resources, MAKEINTRESOURCEA(271));
    const HCURSOR open = ::LoadCursorA(resources, MAKEINTRESOURCEA(275));
    const HCURSOR closed = ::LoadCursorA(resources, MAKEINTRESOURCEA(276));
    ASSERT_NE(nullptr, zoomOut);
    ASSERT_NE(nullptr, zoomIn);
    ASSERT_NE(nullptr, open);
    ASSERT_NE(nullptr, closed);
    EXPECT_EQ(4u, (std::set<HCURSOR>{zoomOut, zoomIn, open, closed}).size());
    ICONINFO info = {};
    ASSERT_TRUE(::GetIconInfo(open, &info));
    EXPECT_FALSE(info.fIcon);
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);

    SShownReport shown;
    ASSERT_TRUE(shown.Show(2, CSize(600, 600), 100));
    CRPTReportWnd& report = shown.report;
    const LPARAM onPage = MAKELPARAM(300, 300);
    report.SetZoomTool(1);
    report.SendMessage(WM_MOUSEMOVE, 0, onPage);
    EXPECT_EQ(zoomOut, ::GetCursor());
    report.SetZoomPercent(50);
    report.SendMessage(WM_MOUSEMOVE, 0, onPage);
    EXPECT_EQ(zoomIn, ::GetCursor());

    report.SetZoomTool(0);
    report.SetHandTool(1);
    report.SendMessage(WM_MOUSEMOVE, 0, onPage);
    EXPECT_EQ(open, ::GetCursor());
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onPage);
    EXPECT_EQ(closed, ::GetCursor());
    report.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(290, 290));
    EXPECT_EQ(closed, ::GetCursor());
    report.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(290, 290));
    report.SendMessage(WM_MOUSEMOVE, 0, onPage);
    EXPECT_EQ(open, ::GetCursor());
}

namespace {

// A table over three pages, three rows a page, with "alpha" in rows 1, 4 and
// 6 (pages 1, 2 and 3).
void AddSearchTable(CRPTReportWnd& report) {
    CReportDataStore& store = report.GetContent();
    const int tableId = 9870;
    store.AddTable(tableId);
    store.AddColumn(tableId, 1);
    const char* rows[] = {"one", "alpha one", "two", "three", "alpha two", "four", "alpha three"};
    for (const char* row : rows) {
        store.SetCell(tableId, 1, row);
        store.AddRow(tableId);
    }
    auto* layout = new CTableLayout;
    SCellFormat header;
    header.rect = CRect(0, 0, 300, 20);
    header.text = "Name";
    layout->AddCell(kTableHeader, header);
    SCellFormat body;
    body.rect = CRect(0, 20, 300, 320);
    body.dataCell = 1;
    body.columnId = 1;
    layout->AddCell(kTableBody, body);
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(tableId);
    report.AddComponent(0, table);
}

} // namespace

// Find next walks down from the current page and goes on from each hit, the
// current page following the hits; the end of the report finds nothing; a
// reset lets the pages be searched again; searching up finds nothing in a
// table. The find dialog's requests and its closing reach the window.
TEST(RPTReportWnd, FindWalksThePagesFromTheCurrentPage) {
    CHost host;
    CRPTReportWnd report;
    AddSearchTable(report);
    ASSERT_TRUE(host.Make(report, CSize(600, 600)));
    report.Paginate();
    ASSERT_EQ(3, report.GetPageCount());
    report.SetZoomPercent(50);
    host.notices.clear();

    struct SFind {
        int result;
        int page;
    };
    const SFind finds[] = {{1, 1}, {1, 2}, {1, 3}, {0, 3}};
    for (const SFind& f : finds) {
        EXPECT_EQ(f.result, report.FindText("alpha", 0, 1, 1));
        EXPECT_EQ(f.page, report.GetCurrentPage());
        EXPECT_EQ(std::vector<int>{f.page - 1}, CurrentFlags(report));
    }
    ASSERT_FALSE(host.notices.empty());
    EXPECT_EQ(3, host.notices.back().page);
    EXPECT_GT(report.GetScrollPositionV(), 0) << "page 3 was scrolled into view";
    EXPECT_EQ(0, report.FindText("alpha", 0, 1, 2)) << "a table finds nothing upwards";
    EXPECT_EQ(0, report.FindText("", 0, 0, 0));
    EXPECT_EQ(1, report.FindText("ALPHA", 0, 1, 1));
    EXPECT_EQ(3, report.GetCurrentPage());
    EXPECT_EQ(0, report.FindText("ALPHA", 1, 1, 1)) << "match case";
    report.FirstPage();
    EXPECT_EQ(0, report.FindText("", 0, 0, 0));
    EXPECT_EQ(1, report.FindText("Name", 1, 1, 1)) << "the header is searched after a reset";

    // Through the platform's find dialog, owned by the report window.
    CFindReplaceDialog* dialog = report.ShowFindDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(dialog, report.ShowFindDialog()) << "one dialog at a time";
    report.FirstPage();
    report.FindText("", 0, 0, 0);
    ASSERT_TRUE(dialog->Create(TRUE, "alpha two", nullptr, FR_DOWN, &report));
    const HWND dialogWnd = dialog->m_hWnd;
    ::SendMessageA(dialogWnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(2, report.GetCurrentPage()) << "the dialog's Find Next found page 2's row";
    ::SendMessageA(dialogWnd, WM_COMMAND, IDCANCEL, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(dialogWnd));
    CFindReplaceDialog* next = report.ShowFindDialog();
    ASSERT_NE(nullptr, next);
    ASSERT_TRUE(next->Create(TRUE, "four", nullptr, FR_DOWN, &report));
    // The closing reset the pages: the search starts at the current page again.
    ::SendMessageA(next->m_hWnd, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(2, report.GetCurrentPage());
    EXPECT_EQ(0, report.FindText("four", 0, 1, 1)) << "page 2 and 3 hold no second four";
    // The dialog closes with the window that owns it.
    report.DestroyWindow();
}

// A page of two small charts and a page of one: Find Next finds the first
// chart's texts, then the second's, then goes on to the next page's chart; a
// chart searched to its end is not searched again from its start.
TEST(RPTReportWnd, FindGoesThroughEveryChartOfAPageBeforeTheNext) {
    CHost host;
    CRPTReportWnd report;
    report.GetContent().SetSeries(9880, {{2, "ann"}, {1, "All Others"}});
    report.GetContent().SetSeries(9881, {{5, "ann"}, {7, "Recordings List"}});
    const struct {
        const char* title;
        int key;
        int type;
        CRect rect;
    } charts[] = {{"Calls of ann", 9880, 2, CRect(0, 34, 340, 294)},
                  {"Calls by Caller ID", 9881, 0, CRect(374, 34, 714, 294)},
                  {"Calls by Hour", 9881, 1, CRect(0, 0, 695, 900)}};
    for (const auto& c : charts) {
        auto* chart = new CHistogram;
        chart->SetDataKey(c.key);
        chart->SetTitle(c.title);
        chart->SetType(c.type);
        chart->SetRect(c.rect);
        chart->SetPlotArea(CRect(110, 34, 330, 234));
        report.AddComponent(c.key == 9881 && c.type == 1 ? 2 : 1, chart);
    }
    ASSERT_TRUE(host.Make(report, CSize(600, 600)));
    report.Paginate();
    ASSERT_EQ(2, report.GetPageCount());

    const struct {
        int page;
        const char* chart;
    } hits[] = {{1, "Calls of ann"}, {1, "Calls by Caller ID"}, {2, "Calls by Hour"}};
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.chart);
        ASSERT_EQ(1, report.FindText("Calls", 0, 0, 1));
        EXPECT_EQ(hit.page, report.GetCurrentPage());
        const CReportPage* page = report.GetModel().GetPage(hit.page - 1);
        auto* found = dynamic_cast<CHistogram*>(page->GetFoundComponent());
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(hit.chart, found->GetTitle());
        CRect rect;
        EXPECT_TRUE(page->GetHitRect(1.0, rect));
    }
    EXPECT_EQ(0, report.FindText("Calls", 0, 0, 1));
    EXPECT_EQ(0, report.FindText("", 0, 0, 0));
    report.FirstPage();
    EXPECT_EQ(1, report.FindText("All Others", 0, 0, 1)) << "a pie's label, with its share";
    EXPECT_EQ(1, report.GetCurrentPage());
    report.DestroyWindow();
}

namespace {

struct SWalked {
    int pageNumber;
    int pageCount;
    int last;
    int part;
};

class CWalkConverter : public CConverter {
public:
    explicit CWalkConverter(std::vector<SWalked>& walked) : m_walked(walked) {}
    int Convert(CComponent*, CConvertDescriptor*, const SConvertContext& context) override {
        m_walked.push_back({context.pageNumber, context.pageCount, context.last, context.part});
        return 1;
    }

private:
    std::vector<SWalked>& m_walked;
};

class CWalkDescriptor : public CConvertDescriptor {
public:
    bool FinishRun() override { return true; }
    void WriteNotice(const std::string&) override {}
    void AbandonRun() override {}
    std::string GetError() const override { return std::string(); }
};

} // namespace

// The walk numbers the pages 1 to n of n and marks only the last placement
// of the last page; a format without descriptor exports nothing.
TEST(RPTReportWnd, ExportWalkNumbersPagesAndMarksTheLastPlacement) {
    std::vector<SWalked> walked;
    CRPTReportWnd report;
    auto* cover = new CBlock(1, 0);
    auto* table = new CBlock(2, 0);
    auto* rule = new CBlock(1, 0);
    for (CBlock* block : {cover, table, rule})
        block->AddConverter(3, new CWalkConverter(walked));
    report.AddComponent(0, cover);
    report.AddComponent(1, table);
    report.AddComponent(1, rule);
    report.SetConvertDescriptor(3, new CWalkDescriptor);
    report.Paginate();
    ASSERT_EQ(3, report.GetPageCount());

    EXPECT_EQ(0, report.Export(4));
    EXPECT_TRUE(walked.empty());
    EXPECT_EQ(1, report.Export(3));
    ASSERT_EQ(4u, walked.size());
    const SWalked expected[] = {{1, 3, 0, 0}, {2, 3, 0, 0}, {2, 3, 0, 0}, {3, 3, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].pageNumber, walked[i].pageNumber) << i;
        EXPECT_EQ(expected[i].pageCount, walked[i].pageCount) << i;
        EXPECT_EQ(expected[i].last, walked[i].last) << i;
        EXPECT_EQ(expected[i].part, walked[i].part) << i;
    }
}

// The window paints the workspace colour around the pages, each page white
// with its black frame and the current one's wide orange frame, and the
// components' blocks and texts inside the printable area; the page colour
// changes every page.
TEST(RPTReportWnd, PaintsPagesOnTheWorkspaceScreen) {
    CHost host;
    CRPTReportWnd report;
    ReportWndHost::AddNumberedPages(report, 4);
    report.AddComponent(2, new CBlock(1, RGB(0, 160, 0), CRect(40, 300, 640, 500)));
    ASSERT_TRUE(host.Make(report, CSize(1000, 500), 40, 40));
    report.Paginate();
    report.SetZoomPercent(50);
    Settle();

    CRect client;
    report.GetClientRect(&client);
    report.ClientToScreen(&client);
    CCanvas canvas(client.Width(), client.Height());
    CaptureScreen(canvas, client);
    EXPECT_TRUE(SaveScreenPng(client, "report-window.png"));
    const CRect local(0, 0, client.Width(), client.Height());
    CRect page1, page2;
    ASSERT_EQ(0, report.HitTestPage(CPoint(client.Width() / 2 - 100, 100), &page1));
    ASSERT_EQ(1, report.HitTestPage(CPoint(client.Width() / 2 + 100, 100), &page2));

    auto pixel = [&](int x, int y) { return ::GetPixel(canvas.dc.m_hDC, x, y); };
    EXPECT_EQ(RGB(0x80, 0x80, 0xC0), pixel(5, 5)) << "workspace 0xC08080";
    EXPECT_EQ(RGB(0x80, 0x80, 0xC0), pixel(page1.right + 10, page1.top + 100));
    EXPECT_EQ(RGB(255, 255, 255), pixel(page2.left + 10, page2.top + 200));
    EXPECT_EQ(RGB(0, 0, 0), pixel(page2.left, page2.top + 200)) << "a page's frame";
    EXPECT_EQ(RGB(0xFF, 0xA4, 0x77), pixel(page1.left + 1, page1.top + 200))
        << "the current page's frame 0x77A4FF";
    // Page 2's block fills its rectangle at 50 %, inside the margin of 25.
    const CRect block(page2.left + 25 + 20, page2.top + 25 + 150, page2.left + 25 + 320,
                      page2.top + 25 + 250);
    EXPECT_EQ(RGB(0, 160, 0), pixel(block.CenterPoint().x, block.CenterPoint().y));
    EXPECT_GT(canvas.Count(RGB(0, 160, 0), block), block.Width() * block.Height() * 9 / 10);
    // The texts' dark pixels lie in the text rectangle of every page.
    for (const CRect& page : {page1, page2}) {
        const CRect text(page.left + 25 + 20, page.top + 25 + 30, page.left + 25 + 320,
                         page.top + 25 + 60);
        const int white = canvas.Count(RGB(255, 255, 255), text);
        EXPECT_GT(text.Width() * text.Height() - white, 300) << "no text drawn";
    }

    // Scrolled, the highlight goes with the current page.
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    Settle();
    CaptureScreen(canvas, client);
    EXPECT_TRUE(SaveScreenPng(client, "report-window-bottom.png"));
    EXPECT_EQ(3, report.GetCurrentPage());
    CRect page3;
    ASSERT_EQ(2,
              report.HitTestPage(CPoint(client.Width() / 2 - 100, client.Height() - 50), &page3));
    EXPECT_EQ(RGB(0xFF, 0xA4, 0x77), pixel(page3.left + 1, client.Height() - 50));
    CRect page4;
    ASSERT_EQ(3,
              report.HitTestPage(CPoint(client.Width() / 2 + 100, client.Height() - 50), &page4));
    EXPECT_EQ(RGB(0, 0, 0), pixel(page4.left, client.Height() - 50));
    EXPECT_EQ(0, canvas.Count(RGB(0xFF, 0xA4, 0x77), CRect(page4.left, 0, page4.right, 400)));

    // A new page colour fills every page and its printable area.
    report.SetPageColour(RGB(255, 250, 205));
    Settle();
    CaptureScreen(canvas, client);
    EXPECT_EQ(RGB(255, 250, 205), pixel(page4.left + 10, client.Height() - 50)) << "margin";
    EXPECT_EQ(RGB(255, 250, 205), pixel(page4.left + 100, client.Height() - 50)) << "inside";
    EXPECT_EQ(0,
              canvas.Count(RGB(255, 255, 255), CRect(page3.left + 2, 100, page4.right - 2, 400)));
}

// A report without pages (a custom report of no options) shows the bare
// workspace, not whatever lay under the window.
TEST(RPTReportWnd, AReportWithoutPagesPaintsTheWorkspaceScreen) {
    CHost host;
    CRPTReportWnd report;
    ASSERT_TRUE(host.Make(report, CSize(400, 300), 40, 40));
    report.Paginate();
    ASSERT_EQ(0, report.GetPageCount());
    report.Invalidate();
    Settle();
    CRect client;
    report.GetClientRect(&client);
    report.ClientToScreen(&client);
    CCanvas canvas(client.Width(), client.Height());
    CaptureScreen(canvas, client);
    EXPECT_EQ(canvas.Count(RGB(0x80, 0x80, 0xC0), CRect(0, 0, client.Width(), client.Height())),
              client.Width() * client.Height());
}
