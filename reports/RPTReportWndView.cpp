// RPTReportWndView.cpp: CRPTReportWnd on screen: the grid of pages at a zoom,
// painting, scrolling, zoom, the current page and its owner's notification,
// the mouse tools and the search through the find dialog.
#include "RPTReportWnd.h"

#include "CommonDialogs.h"
#include "Dc.h"
#include "Gdi.h"
#include "ReportWndRes.h"
#include "WinApp.h"

#include <algorithm>
#include <cmath>

namespace {

// Gap between pages and around the grid.
const int kGap = 20;
// The distance one line request (an arrow key or a wheel notch) moves a bar, in the same units as
// the client size; ScrolledPosition then clamps the result between 0 and range minus page.
const int kLine = 50;
// Fills the client area around and between the pages, and all of it when no page shows.
const COLORREF kWorkspace = 0xC08080;
// SetZoom clamps every zoom into this range, and SetZoomPercent ignores any percentage outside it
// times 100.
const double kMinZoom = 0.1;
const double kMaxZoom = 3.0;

// Registered once, at static initialisation; the find dialog sends its notifications as this
// message, which the message map routes to OnFindReplace.
const UINT kFindMessage = ::RegisterWindowMessageA(FINDMSGSTRINGA);

// The position a scroll request leads to on a bar of the range and page.
int ScrolledPosition(int request, int position, int track, int range, int page) {
    // The highest position the bar may take, so that the window stays full; it is 0 when the
    // content is shorter than the page. Example: range 1000 and page 300 give 700, so SB_PAGEDOWN
    // from 500 gives min(800, 700) = 700.
    const int last = std::max(range - page, 0);
    switch (request) {
    case SB_LINEUP:
        return std::max(position - kLine, 0);
    case SB_LINEDOWN:
        return std::min(position + kLine, last);
    case SB_PAGEUP:
        return std::max(position - page, 0);
    case SB_PAGEDOWN:
        return std::min(position + page, last);
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return last;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Track positions from the scroll bar and from the hand tool's drag may lie past either
        // end, so they are clamped both ways.
        return std::min(std::max(track, 0), last);
    default:
        // Other codes, such as SB_ENDSCROLL, leave the position as it is.
        return position;
    }
}

} // namespace

// The scroll messages go through ON_MESSAGE, so their handlers receive the raw WPARAM and read the
// position from the bar themselves.
BEGIN_MESSAGE_MAP(CRPTReportWnd, CWnd)
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_MESSAGE(WM_VSCROLL, &CRPTReportWnd::OnVScroll)
ON_MESSAGE(WM_HSCROLL, &CRPTReportWnd::OnHScroll)
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_GETDLGCODE()
ON_REGISTERED_MESSAGE(kFindMessage, &CRPTReportWnd::OnFindReplace)
ON_WM_TIMER()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Layout

CSize CRPTReportWnd::GetClientSize() const {
    // Before the window exists the client size is 0, and GetGrid then lays out one column with one
    // row for each page.
    if (m_hWnd == nullptr)
        return CSize(0, 0);
    CRect client;
    GetClientRect(&client);
    return client.Size();
}

CSize CRPTReportWnd::GetZoomedPageSize() const {
    // The first page's size stands for every page.
    const CReportPage* page = m_model.GetPage(0);
    // Without pages, a page of the model's orientation gives the size, so the scroll ranges and
    // the zoom fits can still be worked out.
    return page != nullptr ? page->GetPageSize(m_zoom)
                           : CReportPage(m_model.IsLandscape()).GetPageSize(m_zoom);
}

CRPTReportWnd::SGrid CRPTReportWnd::GetGrid() const {
    SGrid grid;
    grid.page = GetZoomedPageSize();
    const CSize client = GetClientSize();
    const int pages = GetPageCount();
    // The number of page-plus-gap cells that fit the width. Example: client 1000 and page 300 give
    // 1000 / 320 = 3.
    int columns = client.cx / (grid.page.cx + kGap);
    // A zoom chosen as columns by rows keeps to those columns in a wider window.
    if (m_columnLimit > 0)
        columns = std::min(columns, m_columnLimit);
    // When at most one column fits, there is one column. When fewer columns fit than there are
    // pages, the rows fill up. Otherwise one row holds every page, with at least one column so
    // that later divisions by columns stay valid.
    if (columns <= 1) {
        grid.columns = 1;
        grid.rows = pages;
    } else if (columns < pages) {
        grid.columns = columns;
        // Ceiling division: 10 pages in 3 columns make 4 rows.
        grid.rows = (pages + columns - 1) / columns;
    } else {
        grid.columns = std::max(pages, 1);
        grid.rows = pages > 0 ? 1 : 0;
    }
    // The grid is centred only when a page is narrower than the client. Example: client 1000, page
    // 300 and 3 columns give a shift of (1000 - 960) / 2 = 20, added before the leading gap.
    if (grid.page.cx < client.cx)
        grid.shift = (client.cx - (grid.page.cx + kGap) * grid.columns) / 2;
    return grid;
}

int CRPTReportWnd::GetFirstVisible(int* offset) const {
    *offset = 0;
    // At the top, page 0 is first and no row needs working out.
    if (m_posV == 0)
        return 0;
    const SGrid grid = GetGrid();
    // Each grid row spans a page height plus one gap. Example: page height 1100 and position 2500
    // give row 2 and offset 2500 - 2240 = 260; with 3 columns the first visible page is 6.
    const int row = m_posV / (grid.page.cy + kGap);
    *offset = m_posV - row * (grid.page.cy + kGap);
    // Clamped to the last page and to 0, so an empty report gives 0.
    return std::max(std::min(row * grid.columns, GetPageCount() - 1), 0);
}

std::vector<CRPTReportWnd::SPageSpot> CRPTReportWnd::GetVisiblePages() const {
    std::vector<SPageSpot> spots;
    const int pages = GetPageCount();
    const CSize client = GetClientSize();
    if (pages == 0 || client.cx <= 0 || client.cy <= 0)
        return spots;
    const SGrid grid = GetGrid();
    int offset = 0;
    const int first = GetFirstVisible(&offset);
    // At the very top, the first row starts one gap down. Otherwise it begins at the window's top
    // edge with its first offset lines scrolled away.
    int y = offset == 0 ? kGap : 0;
    int top = offset;
    // Rows are walked down until the pages run out or the client height is filled.
    for (int rowStart = first; rowStart < pages && y < client.cy; rowStart += grid.columns) {
        // The lines of the page that show: what lies below top, cut off at the window's bottom
        // edge.
        const int height = std::min(grid.page.cy - top, client.cy - y);
        // A row with no lines left to show ends the walk.
        if (height <= 0)
            break;
        for (int c = 0; c < grid.columns && rowStart + c < pages; ++c) {
            SPageSpot spot;
            spot.index = rowStart + c;
            // The client x of the page: centring shift, leading gap, the cells of earlier columns,
            // minus the horizontal scroll.
            const int x = grid.shift + kGap + c * (grid.page.cx + kGap) - m_posH;
            // The rect holds the whole page and reaches above the window by top lines. Example: y
            // 0, top 260 and page height 1100 give a rect from -260 to 840.
            spot.rect = CRect(x, y - top, x + grid.page.cx, y - top + grid.page.cy);
            spot.top = top;
            spot.height = height;
            spots.push_back(spot);
        }
        // The next row starts below this row's shown strip and a gap, and it shows from its own
        // first line.
        y += height + kGap;
        top = 0;
    }
    return spots;
}

// Only the shown strip of each page counts, so gaps and parts scrolled away miss. The whole-page
// rect lets callers turn the point into page coordinates.
int CRPTReportWnd::HitTestPage(CPoint point, CRect* pageRect) const {
    for (const SPageSpot& spot : GetVisiblePages()) {
        const CRect shown(spot.rect.left, spot.rect.top + spot.top, spot.rect.right,
                          spot.rect.top + spot.top + spot.height);
        if (shown.PtInRect(point)) {
            if (pageRect != nullptr)
                *pageRect = spot.rect;
            return spot.index;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Pagination and scroll ranges

int CRPTReportWnd::Paginate() {
    m_model.Paginate();
    // The current page and the scroll ranges follow the new pagination.
    ShowPagination();
    return 1;
}

void CRPTReportWnd::ShowPagination() {
    // When a shorter pagination drops the current page, the last page becomes current, or page 1
    // when there is none.
    if (m_currentPage > GetPageCount())
        m_currentPage = std::max(GetPageCount(), 1);
    // A missing page gives null here, and no page gets marked.
    if (CReportPage* page = m_model.GetPage(m_currentPage - 1))
        page->SetCurrent(1);
    SetScrollRanges();
}

void CRPTReportWnd::SetScrollRanges() {
    // A bar that comes or goes resizes the client area, and OnSize runs this
    // again inside the update: each part takes the sizes afresh.
    ++m_layoutDepth;
    SGrid grid = GetGrid();
    CSize client = GetClientSize();
    // Every column cell plus a trailing gap. Example: 3 columns of 300 give 3 × 320 + 20 = 980.
    m_rangeH = (grid.page.cx + kGap) * grid.columns + kGap;
    // The position is kept inside the new range; it goes to 0 when everything fits.
    m_posH = m_rangeH <= client.cx ? 0 : std::min<int>(m_posH, m_rangeH - client.cx);
    UpdateScrollBar(SB_HORZ);

    // The horizontal bar may have changed the client height, so the grid and the size are read
    // again.
    grid = GetGrid();
    client = GetClientSize();
    // Each row's page height plus the gap below it.
    m_rangeV = (grid.page.cy + kGap) * grid.rows;
    m_posV = m_rangeV <= client.cy ? 0 : std::min<int>(m_posV, m_rangeV - client.cy);
    UpdateScrollBar(SB_VERT);
    // The first visible page becomes current, once the vertical position has
    // been brought into the new range.
    int offset = 0;
    // ChangeCurrentPage ignores a page that is already current, so the owner hears only of a real
    // change.
    ChangeCurrentPage(std::min(GetFirstVisible(&offset) + 1, std::max(GetPageCount(), 1)), true);
    --m_layoutDepth;
}

void CRPTReportWnd::UpdateScrollBar(int bar) {
    // Before the window exists, only the ranges and positions are stored.
    if (m_hWnd == nullptr)
        return;
    const CSize client = GetClientSize();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The bar's last position, nMax - nPage + 1, is then range - page.
    info.nMin = 0;
    // Example: range 1000 and client 300 give nMax 999, so the last position is 999 - 300 + 1 =
    // 700, the same as ScrolledPosition's.
    info.nMax = std::max((bar == SB_VERT ? m_rangeV : m_rangeH) - 1, 0);
    // A negative client size counts as 0.
    info.nPage = static_cast<UINT>(std::max<LONG>(bar == SB_VERT ? client.cy : client.cx, 0));
    info.nPos = bar == SB_VERT ? m_posV : m_posH;
    SetScrollInfo(bar, &info, TRUE);
}

// ---------------------------------------------------------------------------
// Scrolling

void CRPTReportWnd::ScrollBy(int bar, int request, int trackPosition) {
    const CSize client = GetClientSize();
    if (bar == SB_VERT) {
        // A vertical scroll makes the first visible page current without telling the owner, then
        // tells it once, even when the page stays the same.
        m_posV = ScrolledPosition(request, m_posV, trackPosition, m_rangeV, client.cy);
        int offset = 0;
        ChangeCurrentPage(GetFirstVisible(&offset) + 1, false);
        NotifyOwner();
    } else {
        m_posH = ScrolledPosition(request, m_posH, trackPosition, m_rangeH, client.cx);
    }
    // The bar shows the new position, and the view repaints.
    UpdateScrollBar(bar);
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CRPTReportWnd::ScrollVerticalTo(int position) {
    // Going through the thumb request clamps the position between 0 and range minus client height.
    ScrollBy(SB_VERT, SB_THUMBPOSITION, position);
}

LRESULT CRPTReportWnd::OnVScroll(WPARAM wParam, LPARAM /*lParam*/) {
    // The 16-bit position of the message is too short for long reports.
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    // Reads the bar's 32-bit track position.
    GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
    ScrollBy(SB_VERT, LOWORD(wParam), info.nTrackPos);
    return 0;
}

LRESULT CRPTReportWnd::OnHScroll(WPARAM wParam, LPARAM /*lParam*/) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS);
    ScrollBy(SB_HORZ, LOWORD(wParam), info.nTrackPos);
    return 0;
}

void CRPTReportWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // Bars that come and go in turn as each changes the other's need stop here.
    if (m_layoutDepth < 3)
        SetScrollRanges();
    // The whole client area repaints after any size change.
    Invalidate(FALSE);
}

void CRPTReportWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Page Up and Page Down, along with the Up and Down arrows, scroll vertically; Left and Right
    // use line steps of the horizontal bar; every other key goes to the base handler.
    switch (nChar) {
    case VK_PRIOR:
        ScrollBy(SB_VERT, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
        ScrollBy(SB_VERT, SB_PAGEDOWN, 0);
        break;
    case VK_UP:
        ScrollBy(SB_VERT, SB_LINEUP, 0);
        break;
    case VK_DOWN:
        ScrollBy(SB_VERT, SB_LINEDOWN, 0);
        break;
    case VK_LEFT:
        ScrollBy(SB_HORZ, SB_LINEUP, 0);
        break;
    case VK_RIGHT:
        ScrollBy(SB_HORZ, SB_LINEDOWN, 0);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

BOOL CRPTReportWnd::OnMouseWheel(UINT /*flags*/, short delta, CPoint /*point*/) {
    // Each wheel message scrolls one line whatever the size of delta; a zero delta does nothing.
    if (delta < 0)
        ScrollBy(SB_VERT, SB_LINEDOWN, 0);
    else if (delta > 0)
        ScrollBy(SB_VERT, SB_LINEUP, 0);
    return TRUE;
}

UINT CRPTReportWnd::OnGetDlgCode() {
    // Without DLGC_WANTARROWS, a dialog parent would take the arrow keys to move the focus.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// ---------------------------------------------------------------------------
// Painting

BOOL CRPTReportWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    // OnPaint covers the whole client area.
    return TRUE;
}

void CRPTReportWnd::OnPaint() {
    CPaintDC dc(this);
    const CSize client = GetClientSize();
    // The visible pages come from GetVisiblePages, which works out the same spots as hit testing
    // does.
    const std::vector<SPageSpot> spots = GetVisiblePages();
    if (client.cx <= 0 || client.cy <= 0)
        return;
    // A report without pages (a custom report of no options) shows the empty
    // workspace: the window erases no background of its own.
    if (spots.empty()) {
        dc.FillSolidRect(0, 0, client.cx, client.cy, kWorkspace);
        return;
    }
    // Everything is composed off screen and copied in one blit; if the memory DC or its bitmap
    // cannot be made, nothing is painted.
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, client.cx, client.cy))
        return;
    CScopedSelect selectBitmap(memory, &bitmap);
    memory.FillSolidRect(0, 0, client.cx, client.cy, kWorkspace);

    // Every page is drawn whole into one page-sized bitmap, then the part of
    // it that shows is copied.
    const CSize pageSize = GetZoomedPageSize();
    CDC pageDC;
    CBitmap pageBitmap;
    // If the page bitmap cannot be made, only the workspace colour reaches the screen.
    if (pageDC.CreateCompatibleDC(&dc) &&
        pageBitmap.CreateCompatibleBitmap(&dc, pageSize.cx, pageSize.cy)) {
        CScopedSelect selectPage(pageDC, &pageBitmap);
        for (const SPageSpot& spot : spots) {
            // Pages scrolled wholly off the left or the right are not drawn.
            if (spot.rect.right <= 0 || spot.rect.left >= client.cx)
                continue;
            // Each page is drawn at the current zoom into the same page bitmap, over the page
            // before it.
            m_model.GetPage(spot.index)->Draw(&pageDC, m_zoom);
            // Only the shown strip, from line spot.top for spot.height lines, is copied to where
            // it shows.
            memory.BitBlt(spot.rect.left, spot.rect.top + spot.top, pageSize.cx, spot.height,
                          &pageDC, 0, spot.top, SRCCOPY);
        }
    }
    dc.BitBlt(0, 0, client.cx, client.cy, &memory, 0, 0, SRCCOPY);
}

void CRPTReportWnd::SetPageColour(COLORREF colour) {
    // Kept so that PaginateTo gives the colour to pages laid out later.
    m_pageColourSet = true;
    m_pageColour = colour;
    for (int i = 0; i < GetPageCount(); ++i)
        m_model.GetPage(i)->SetBackground(colour);
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Zoom

int CRPTReportWnd::GetZoomPercent() const {
    // Example: zoom 0.754 gives 75.4 + 0.5 = 75.9, truncated to 75.
    return static_cast<int>(m_zoom * 100 + 0.5);
}

void CRPTReportWnd::SetZoom(double zoom, int columnLimit) {
    // A zoom near 0 makes pages of no pixels, which nothing can draw.
    m_zoom = std::min(std::max(zoom, kMinZoom), kMaxZoom);
    // Every zoom replaces the limit, and most callers pass 0, which lifts it.
    m_columnLimit = columnLimit;
    // The ranges follow the new page size, and the first visible page may become current.
    SetScrollRanges();
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
}

void CRPTReportWnd::ZoomStep(int direction) {
    // Rounded to a thousandth of a percent first: 0.75 + 0.1 is a little
    // less than 0.85 in binary and would step to 80 % instead of 90 %.
    const double percent = std::round((m_zoom + direction * 0.1) * 100 * 1000) / 1000;
    // Steps that reach or pass the limits stop at them.
    if (percent <= 10)
        SetZoom(kMinZoom);
    else if (percent >= 300)
        SetZoom(kMaxZoom);
    else
        SetZoom(static_cast<int>(percent / 10 + 0.5) * 10 / 100.0);
}

void CRPTReportWnd::ZoomIn() {
    ZoomStep(1);
}

void CRPTReportWnd::ZoomOut() {
    ZoomStep(-1);
}

void CRPTReportWnd::SetZoomPercent(double percent) {
    // Percentages from 10 to 300 inclusive are accepted.
    if (percent < kMinZoom * 100 || percent > kMaxZoom * 100)
        return;
    SetZoom(percent / 100);
}

void CRPTReportWnd::ZoomPageWidth() {
    const CSize client = GetClientSize();
    if (GetPageCount() == 0 || client.cx <= 0 || client.cy <= 0)
        return;
    // One page plus one gap fills the width. Example: client 1000 and a page 800 wide at zoom 1
    // give 1000 / 820 ≈ 1.22.
    SetZoom(double(client.cx) / (m_model.GetPage(0)->GetPageSize(1.0).cx + kGap));
}

void CRPTReportWnd::ZoomTextWidth() {
    const CSize client = GetClientSize();
    if (GetPageCount() == 0 || client.cx <= 0 || client.cy <= 0)
        return;
    // The same fit as ZoomPageWidth, measured on the printable width.
    SetZoom(double(client.cx) / (m_model.GetPage(0)->GetPrintableSize(1.0).cx + kGap));
}

void CRPTReportWnd::ZoomToColumns(int columns, int rows) {
    const CSize client = GetClientSize();
    if (GetPageCount() == 0 || client.cx <= 0 || client.cy <= 0 || columns < 1)
        return;
    const CSize page = m_model.GetPage(0)->GetPageSize(1.0);
    // The width is shared by the given columns' cells plus one more page width. Example: 2
    // columns, page 800 and client 1000 give 1000 / 2440 ≈ 0.41; pages about 328 wide then fit
    // 1000 / 348 = 2 columns.
    double zoom = double(client.cx) / (columns * (page.cx + kGap) + page.cx);
    // The rows fit too: each takes a page's height and a gap below it.
    if (rows >= 1)
        zoom = std::min(zoom, (double(client.cy) / rows - kGap) / page.cy);
    // The columns become the limit, so a wider window still shows only that many.
    ZoomKeepingPage(zoom, columns);
}

void CRPTReportWnd::Magnify() {
    // The click zoom toggles: from 100 % or more it goes to 60 %, below that to 100 %.
    ZoomKeepingPage(GetZoomPercent() >= 100 ? 0.6 : 1.0, 0);
}

void CRPTReportWnd::ZoomKeepingPage(double zoom, int columnLimit) {
    // The new scroll ranges make the first visible page current: the current
    // page is kept to scroll its row into view, whole, and stay current.
    const int page = m_currentPage;
    SetZoom(zoom, columnLimit);
    const SGrid grid = GetGrid();
    // The top of the kept page's row. Example: page 7, 3 columns and a row height of 1120 give row
    // 2, at 2240.
    ScrollVerticalTo((page - 1) / grid.columns * (grid.page.cy + kGap));
    // The scroll made its row's first page current; this puts the kept page back.
    ChangeCurrentPage(page, false);
    NotifyOwner();
}

// ---------------------------------------------------------------------------
// Current page and navigation

void CRPTReportWnd::ChangeCurrentPage(int page, bool notify) {
    const int count = GetPageCount();
    // With no pages, a page out of range or no change, nothing happens and the owner is not told.
    if (count == 0 || page < 1 || page > count || page == m_currentPage)
        return;
    // After a shorter pagination the old page may be gone, and then there is nothing to unmark.
    if (CReportPage* old = m_model.GetPage(m_currentPage - 1))
        old->SetCurrent(0);
    m_currentPage = page;
    m_model.GetPage(page - 1)->SetCurrent(1);
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
    if (notify)
        NotifyOwner();
}

void CRPTReportWnd::ShowPage(int index) {
    const std::vector<SPageSpot> spots = GetVisiblePages();
    // A page counts as shown when any strip of it shows.
    const bool shown = std::any_of(spots.begin(), spots.end(),
                                   [index](const SPageSpot& spot) { return spot.index == index; });
    if (!shown) {
        const SGrid grid = GetGrid();
        // Its row is scrolled to the top of the window.
        ScrollVerticalTo(index / grid.columns * (grid.page.cy + kGap));
    }
    ChangeCurrentPage(index + 1, true);
}

void CRPTReportWnd::NotifyOwner() {
    if (m_hWnd == nullptr)
        return;
    CWnd* owner = GetOwner();
    // The notification goes only to an owner that is still a live window.
    if (owner == nullptr || !::IsWindow(owner->GetSafeHwnd()))
        return;
    SReportPageNotify notify = {};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = kReportPageChanged;
    notify.page = m_currentPage;
    // SendMessage returns only after the owner has handled the message, so the structure on the
    // stack stays valid throughout.
    owner->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

void CRPTReportWnd::FirstPage() {
    if (GetPageCount() == 0)
        return;
    // Position 0 shows page 1 first.
    ScrollBy(SB_VERT, SB_TOP, 0);
    ChangeCurrentPage(1, true);
}

void CRPTReportWnd::LastPage() {
    // The whole pagination comes first, so the last page is the report's real last page.
    FinishPagination();
    if (GetPageCount() == 0)
        return;
    ScrollBy(SB_VERT, SB_BOTTOM, 0);
    // The bottom row's first page is what the scroll makes current; this call moves the highlight
    // to the last page.
    ChangeCurrentPage(GetPageCount(), true);
}

void CRPTReportWnd::NextPage() {
    // During stepped pagination, at the last page laid out, one more page is laid out so that a
    // next page can exist.
    if (m_currentPage >= GetPageCount())
        PaginateTo(m_currentPage + 1);
    const int count = GetPageCount();
    if (count == 0)
        return;
    const SGrid grid = GetGrid();
    const CSize client = GetClientSize();
    int offset = 0;
    const int first = GetFirstVisible(&offset);
    // The last page of the first visible row.
    const int lastOfRow = std::min(first + grid.columns, count) - 1;
    // Whether the bar already stands at its last position.
    const bool atBottom = m_posV >= std::max<int>(m_rangeV - client.cy, 0);
    const int old = m_currentPage;
    // The view moves down one row only when the current page is at or past the end of the first
    // visible row. Example: offset 260, page height 1100 and position 2500 scroll by 860, to 3360,
    // the top of row 3.
    if (!atBottom && old - 1 >= lastOfRow)
        ScrollVerticalTo(m_posV + grid.page.cy - offset + kGap);
    // The scroll makes the first visible page current, which is not the next
    // page when the scroll stops at the bottom or the current page was not
    // the first of its row.
    ChangeCurrentPage(std::min(old + 1, count), true);
}

void CRPTReportWnd::PrevPage() {
    if (GetPageCount() == 0)
        return;
    const SGrid grid = GetGrid();
    int offset = 0;
    const int first = GetFirstVisible(&offset);
    const int old = m_currentPage;
    // The view moves up one row when the current page lies in the first visible row. Example:
    // position 2500 and offset 260 scroll by 1380, to 1120, the top of the previous row.
    if (m_posV > 0 && old - 1 <= first)
        ScrollVerticalTo(m_posV - (grid.page.cy + offset + kGap));
    ChangeCurrentPage(std::max(old - 1, 1), true);
}

// ---------------------------------------------------------------------------
// Mouse

void CRPTReportWnd::SetZoomTool(int on) {
    m_zoomTool = on;
}

void CRPTReportWnd::SetHandTool(int on) {
    m_handTool = on;
    // Turning the hand tool off also ends any drag.
    if (!on)
        m_dragging = 0;
}

void CRPTReportWnd::ShowToolCursor(UINT id) const {
    // If the cursor resource does not load, the cursor stays as it was.
    if (HCURSOR cursor = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id)))
        ::SetCursor(cursor);
}

SReportDrawContext CRPTReportWnd::MakeDrawContext(const CReportPage& page) const {
    SReportDrawContext context;
    // Components are given the page's printable area at the zoom as both their clip and their
    // visible area.
    const CSize printable = page.GetPrintableSize(m_zoom);
    context.clip = CRect(0, 0, printable.cx, printable.cy);
    context.visible = context.clip;
    context.zoom = m_zoom;
    return context;
}

void CRPTReportWnd::DispatchMouse(UINT message, UINT flags, CPoint point) {
    CRect rect;
    const int index = HitTestPage(point, &rect);
    const CReportPage* page = m_model.GetPage(index);
    // When no page holds the point, nothing is dispatched.
    if (page == nullptr)
        return;
    const CRect margins = page->GetMargins(m_zoom);
    // The point moves into page coordinates measured from the margins' corner.
    const int x = point.x - rect.left - margins.left;
    const int y = point.y - rect.top - margins.top;
    SReportDrawContext context = MakeDrawContext(*page);
    // The placements run until the first one without a component.
    for (const SPagePlacement& placement : page->GetPlacements()) {
        if (placement.component == nullptr)
            break;
        context.size = placement.size;
        context.part = placement.part;
        context.continued = placement.continued;
        // Any message other than a move or a press goes to OnLButtonUp.
        if (message == WM_MOUSEMOVE)
            placement.component->OnMouseMove(flags, x, y, context);
        else if (message == WM_LBUTTONDOWN)
            placement.component->OnClick(flags, x, y, context);
        else
            placement.component->OnLButtonUp(flags, x, y, context);
    }
}

void CRPTReportWnd::OnLButtonDown(UINT flags, CPoint point) {
    // A click gives the window the keys for scrolling.
    SetFocus();
    // Components see the click before the tools act on it.
    DispatchMouse(WM_LBUTTONDOWN, flags, point);
    const int index = HitTestPage(point);
    if (index < 0)
        return;
    ChangeCurrentPage(index + 1, true);
    if (m_zoomTool) {
        // The cursor is chosen before Magnify, so it shows the change this click makes: from 100 %
        // or more the zoom goes down.
        ShowToolCursor(GetZoomPercent() >= 100 ? IDC_REPORT_ZOOM_OUT : IDC_REPORT_ZOOM_IN);
        Magnify();
    } else if (m_handTool) {
        // A drag starts, and the last mouse point becomes its reference.
        m_dragging = 1;
        ShowToolCursor(IDC_REPORT_HAND_CLOSED);
        m_lastMouse = point;
    }
}

void CRPTReportWnd::OnMouseMove(UINT flags, CPoint point) {
    DispatchMouse(WM_MOUSEMOVE, flags, point);
    // Outside the pages, the tools act only while a drag is going on.
    if (HitTestPage(point) < 0 && !m_dragging)
        return;
    if (m_zoomTool) {
        ShowToolCursor(GetZoomPercent() >= 100 ? IDC_REPORT_ZOOM_OUT : IDC_REPORT_ZOOM_IN);
    } else if (m_handTool) {
        if (m_dragging && (flags & MK_LBUTTON) != 0) {
            ShowToolCursor(IDC_REPORT_HAND_CLOSED);
            // The content follows the mouse: moving it right by 30 lowers the horizontal position
            // by 30.
            const CPoint moved = point - m_lastMouse;
            m_lastMouse = point;
            ScrollBy(SB_HORZ, SB_THUMBTRACK, m_posH - moved.x);
            // The vertical step also updates the current page and tells the owner.
            ScrollBy(SB_VERT, SB_THUMBTRACK, m_posV - moved.y);
        } else {
            ShowToolCursor(IDC_REPORT_HAND_OPEN);
        }
    }
}

void CRPTReportWnd::OnLButtonUp(UINT flags, CPoint point) {
    DispatchMouse(WM_LBUTTONUP, flags, point);
    // Any release ends a drag.
    m_dragging = 0;
    if (m_zoomTool)
        ShowToolCursor(GetZoomPercent() >= 100 ? IDC_REPORT_ZOOM_OUT : IDC_REPORT_ZOOM_IN);
    else if (m_handTool)
        ShowToolCursor(IDC_REPORT_HAND_CLOSED);
}

// ---------------------------------------------------------------------------
// Search

void CRPTReportWnd::OnDestroy() {
    // The find dialog belongs to this window: an open one ends with it (and
    // deletes itself), one never opened is deleted here.
    if (m_pFindDialog != nullptr) {
        if (m_pFindDialog->m_hWnd != nullptr)
            m_pFindDialog->DestroyWindow();
        else
            delete m_pFindDialog;
        // Cleared so that the destructor does not delete the dialog again.
        m_pFindDialog = nullptr;
    }
    CWnd::OnDestroy();
}

CFindReplaceDialog* CRPTReportWnd::ShowFindDialog() {
    // One dialog per window: the same one comes back while it exists.
    if (m_pFindDialog == nullptr)
        m_pFindDialog = new CFindReplaceDialog;
    return m_pFindDialog;
}

LRESULT CRPTReportWnd::OnFindReplace(WPARAM /*wParam*/, LPARAM lParam) {
    CFindReplaceDialog* dialog = CFindReplaceDialog::GetNotifier(lParam);
    if (dialog == nullptr)
        return 0;
    // A closing dialog resets the search, so the pages drop their marks and the last hit is
    // forgotten.
    if (dialog->IsTerminating()) {
        FindText(std::string(), 0, 0, 0);
        // The dialog deletes itself, so only the pointer is dropped.
        if (dialog == m_pFindDialog)
            m_pFindDialog = nullptr;
    } else if (dialog->FindNext()) {
        const std::string text(dialog->GetFindString());
        // Mode 1 searches down and mode 2 searches up.
        if (FindText(text, dialog->MatchCase(), dialog->MatchWholeWord(),
                     dialog->SearchDown() ? 1 : 2) != 0) {
            MoveOffHit(dialog);
        } else {
            CString message;
            message.Format("Cannot find \"%s\"", text.c_str());
            AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
        }
    }
    return 0;
}

bool CRPTReportWnd::GetHitScreenRect(CRect& rect) const {
    const CReportPage* page = m_model.GetPage(m_lastHitPage);
    // Fails when there is no hit, its page is gone, or the page reports no hit rectangle.
    if (m_lastHit == nullptr || page == nullptr || !page->GetHitRect(m_zoom, rect))
        return false;
    for (const SPageSpot& spot : GetVisiblePages()) {
        if (spot.index != m_lastHitPage)
            continue;
        // From page coordinates to client coordinates, then to screen coordinates.
        rect.OffsetRect(spot.rect.TopLeft());
        ClientToScreen(&rect);
        return true;
    }
    return false;
}

void CRPTReportWnd::ScrollHitIntoView() {
    const CReportPage* page = m_model.GetPage(m_lastHitPage);
    CRect onPage;
    if (page == nullptr || !page->GetHitRect(m_zoom, onPage))
        return;
    const SGrid grid = GetGrid();
    const CSize client = GetClientSize();
    const int top = m_lastHitPage / grid.columns * (grid.page.cy + kGap) + onPage.top;
    // A hit that shows whole, with a gap below it, needs no scroll.
    if (top >= m_posV && top + onPage.Height() + kGap <= m_posV + client.cy)
        return;
    // A third down the window, with what comes before it above.
    ScrollVerticalTo(top - client.cy / 3);
    // The scroll made the first visible page current, so the hit's page is made current again.
    ChangeCurrentPage(m_lastHitPage + 1, true);
}

void CRPTReportWnd::MoveOffHit(CWnd* dialog) const {
    CRect hit, box, overlap;
    // With no dialog, or with a hit that does not show, nothing moves.
    if (dialog == nullptr || !GetHitScreenRect(hit))
        return;
    dialog->GetWindowRect(&box);
    if (!overlap.IntersectRect(&box, &hit))
        return;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoA(::MonitorFromRect(&hit, MONITOR_DEFAULTTONEAREST), &monitor);
    // The dialog stays on the work area of the monitor that holds the hit.
    const CRect work(monitor.rcWork);
    // Below the hit, else above it, else beside it.
    const int gap = 10;
    // The dialog keeps its position, and only one coordinate changes.
    CPoint to = box.TopLeft();
    if (hit.bottom + gap + box.Height() <= work.bottom)
        to.y = hit.bottom + gap;
    else if (hit.top - gap - box.Height() >= work.top)
        to.y = hit.top - gap - box.Height();
    else if (hit.right + gap + box.Width() <= work.right)
        to.x = hit.right + gap;
    else
        to.x = hit.left - gap - box.Width();
    // Only the position changes: the size, the z-order and the activation stay.
    dialog->SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CRPTReportWnd::FindText(const std::string& text, int matchCase, int wholeWord, int mode) {
    // A search needs every page, while a reset does not.
    if (mode != 0)
        FinishPagination();
    const int count = GetPageCount();
    int result = 0;
    if (mode == 0) {
        // Every page forgets its hit: the table marks its last hit, which
        // would stay on a page the user has scrolled past.
        for (int i = 0; i < count; ++i)
            m_model.GetPage(i)->Find(text, matchCase, wholeWord, 0);
        // After a reset, no mark is restored on a later search that fails.
        m_lastHit = nullptr;
        m_lastHitPage = -1;
    } else {
        const int step = mode == 1 ? 1 : -1;
        // The search walks from the current page down or up, stopping at the first page whose Find
        // reports a hit, or at either end.
        for (int i = m_currentPage - 1; i >= 0 && i < count; i += step) {
            CReportPage* page = m_model.GetPage(i);
            result = page->Find(text, matchCase, wholeWord, mode);
            if (result != 0) {
                m_lastHit = page->GetFoundComponent();
                // The component's mark is kept, so it can be restored when later searches fail.
                m_lastHitMark = m_lastHit->GetSearchMark();
                m_lastHitPage = i;
                // The next search goes on from the hit, and the user sees it.
                ShowPage(i);
                // ShowPage shows the page, and this brings the hit itself into the window.
                ScrollHitIntoView();
                break;
            }
        }
        // The parts searched in vain forgot where they stood: the last hit
        // stays marked, and a further search goes on from it.
        if (result == 0 && m_lastHit != nullptr)
            m_lastHit->SetSearchMark(m_lastHitMark);
    }
    // Repaints so that marks show or clear.
    if (m_hWnd != nullptr)
        Invalidate(FALSE);
    // A reset always returns 0.
    return result;
}
