// OXSizeDockBar.cpp: COXSizeDockBar's construction, messages, queries and the
// sharing of row lengths among sizeable bars.
#include "OXSizeDockBar.h"

#include "OXCoolToolBar.h"
#include "OXDockbarSkin.h"
#include "OXSizeCtrlBar.h"
#include "OXSkinnedApp.h"
#include "OXSkins.h"

#include "framework/Dc.h"
#include "framework/WinApp.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(COXSizeDockBar, CDockBar)

// clang-format off
BEGIN_MESSAGE_MAP(COXSizeDockBar, CDockBar)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_NCPAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_SIZEPARENT, &COXSizeDockBar::OnSizeParent)
END_MESSAGE_MAP()
// clang-format on

namespace {

// Entries below this are place holders (control ids), not bars.
const UINT_PTR kFirstBarEntry = 0x10000;

// On a vertical dock bar bars count as at one place when their left edges lie
// closer than this; on a horizontal one only equal edges do.
const int kSamePlaceSlack = 5;

// The window rectangle of a bar, in screen coordinates.
CRect BarWindowRect(CControlBar* pBar) {
    CRect rect;
    pBar->GetWindowRect(&rect);
    return rect;
}

} // namespace

// m_sizeAvail starts at 65535 both ways, so unless the first available length is exactly that, the
// first OnSizeParent sees a changed length and shares out every row. The tab control is only
// wrapped here; its window is made later by CreateTabCtrl.
COXSizeDockBar::COXSizeDockBar()
    : CDockBar(FALSE), m_pTrackSplitter(nullptr), m_hcurSizeNS(nullptr), m_hcurSizeWE(nullptr),
      m_sizeAvail(65535, 65535), m_wndTabs(this), m_pOwnDockbarSkin(nullptr),
      m_nLayoutSignature(0) {}

COXSizeDockBar::~COXSizeDockBar() {
    // Splitters go first, then the skin this bar owns, which may still be null.
    DeleteSplitters();
    delete m_pOwnDockbarSkin;
}

// Most dock bars never hold tabs: made with every dock bar, the frame's four
// strips and their scroll arrows cost about 340 Wine server calls before its
// window first showed.
BOOL COXSizeDockBar::CreateTabCtrl() {
    // Can be called again and again: once the window exists, later calls do nothing and report
    // success.
    if (m_wndTabs.m_hWnd != nullptr)
        return TRUE;
    // Made with an empty rectangle; PositionTabCtrl gives it its place at the bottom of the client
    // area.
    if (!m_wndTabs.Create(WS_CHILD | WS_VISIBLE | TCS_FOCUSNEVER | TCS_BOTTOM, CRect(0, 0, 0, 0),
                          this, OX_IDC_DOCKTABS))
        return FALSE;
    // Below the bars, as when it was made before any of them docked.
    m_wndTabs.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    return TRUE;
}

COXDockbarSkin* COXSizeDockBar::GetDockbarSkin() {
    return OXGetElementSkin<COXDockbarSkinClassic>(&COXSkin::GetDockbarSkin, m_pOwnDockbarSkin);
}

// False both before the tab window exists and while it holds no tabs, so the strip takes no room
// in either case.
BOOL COXSizeDockBar::HasTabs() const {
    return m_wndTabs.m_hWnd != nullptr && m_wndTabs.GetItemCount() > 0;
}

int COXSizeDockBar::GetTabStripHeight() const {
    return HasTabs() ? OX_TABSTRIP_HEIGHT : 0;
}

// Places the tabs along the bottom of the client area: with a client bottom of 200 and a strip
// height of H, the control spans from 200 - H to 200. With no tabs it gets zero height.
void COXSizeDockBar::PositionTabCtrl() {
    if (m_wndTabs.m_hWnd == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    rect.top = rect.bottom - GetTabStripHeight();
    m_wndTabs.MoveWindow(&rect);
}

// ---- Messages.

void COXSizeDockBar::OnSize(UINT /*nType*/, int /*cx*/, int /*cy*/) {
    // Default runs first, so the client rectangle read by PositionTabCtrl is already the new one.
    Default();
    PositionTabCtrl();
}

BOOL COXSizeDockBar::OnEraseBkgnd(CDC* pDC) {
    GetDockbarSkin()->DrawDockBarBackground(pDC, this);
    return FALSE;
}

void COXSizeDockBar::OnPaint() {
    CPaintDC dc(this);
    // Only the splitters are painted here, from the last to the first; the bars are child windows
    // and paint themselves.
    COXDockbarSkin* pSkin = GetDockbarSkin();
    for (INT_PTR i = m_arrSplitters.GetSize() - 1; i >= 0; --i)
        pSkin->DrawSplitter(&dc, GetSplitter(static_cast<int>(i)), this);
}

void COXSizeDockBar::OnNcPaint() {
    // The standard frame is drawn first, and the skin then draws over it.
    Default();
    GetDockbarSkin()->DrawDockBarNonClient(this);
}

// Returning TRUE keeps the cursor that SetSplitterCursor chose in OnMouseMove from being reset by
// the default handling.
BOOL COXSizeDockBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT /*message*/) {
    // Over the client area the cursor follows the splitters (OnMouseMove).
    if (nHitTest == HTCLIENT && pWnd == this)
        return TRUE;
    return static_cast<BOOL>(Default());
}

void COXSizeDockBar::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    SetSplitterCursor(point);
    Default();
}

void COXSizeDockBar::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    // m_pTrackSplitter is non-null only while TrackSplitter runs, so a second press during
    // tracking is ignored. SetSplitterCursor yields the splitter under the point or null, and the
    // pointer is cleared again once tracking ends.
    if (m_pTrackSplitter != nullptr)
        return;
    m_pTrackSplitter = SetSplitterCursor(point);
    if (m_pTrackSplitter != nullptr) {
        TrackSplitter(point);
        m_pTrackSplitter = nullptr;
    }
}

void COXSizeDockBar::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    Default();
}

LRESULT COXSizeDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const COXDockAxis axis(IsHorizontal());
    // The tab strip always lies at the bottom, so its height is taken from cy whichever way the
    // bar runs.
    CSize sizeAvail = CRect(pLayout->rect).Size();
    sizeAvail.cy -= GetTabStripHeight();
    const int nLength = axis.Along(sizeAvail);
    // The new length is compared with the one stored at the last call, before that one is
    // overwritten.
    const BOOL bLengthChanged = nLength != axis.Along(m_sizeAvail);
    m_sizeAvail = sizeAvail;

    // Bars shown again since the last layout keep their length; the others
    // of their row make room for them.
    for (int nStart = 1; nStart < m_arrBars.GetSize(); ++nStart) {
        CPtrArray arrOthers;
        int nShownLength = 0;
        BOOL bShown = FALSE;
        int nEnd = nStart;
        for (; nEnd < m_arrBars.GetSize() && m_arrBars[nEnd] != nullptr; ++nEnd) {
            CControlBar* pBar = GetValidBar(nEnd);
            if (pBar == nullptr || !pBar->IsVisible())
                continue;
            // A bar counts as shown again when it is visible now but was in m_arrHiddenBars, which
            // the previous call filled.
            BOOL bWasHidden = FALSE;
            for (INT_PTR i = 0; i < m_arrHiddenBars.GetSize() && !bWasHidden; ++i)
                bWasHidden = m_arrHiddenBars[i] == pBar;
            if (bWasHidden) {
                nShownLength += std::max(0, axis.Length(BarWindowRect(pBar)));
                bShown = TRUE;
            } else {
                arrOthers.Add(pBar);
            }
        }
        // If the row measures 600 and a bar of 200 is shown again, the other bars of that row
        // share 400. The null added to arrOthers ends the temporary row, so DistributeRow scans it
        // from index 0.
        if (bShown && arrOthers.GetSize() > 0) {
            SRowMetrics metrics;
            GetRowMetrics(metrics, nStart);
            arrOthers.Add(nullptr);
            DistributeRow(0, std::max(0, metrics.nTotal - nShownLength), &arrOthers);
        }
        nStart = nEnd;
    }

    // The list is rebuilt on every call, so the next call compares against the bars hidden at this
    // layout.
    m_arrHiddenBars.RemoveAll();
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        CControlBar* pBar = GetValidBar(n);
        if (pBar != nullptr && !pBar->IsVisible())
            m_arrHiddenBars.Add(pBar);
    }

    const int nSignature = GetLayoutSignature();
    // Rows are shared out again when the length along the bar changes, or when the signature shows
    // that the rows, the visible bars or the places of sizeable bars have changed.
    if (bLengthChanged || nSignature != m_nLayoutSignature) {
        DistributeAllRows(nLength);
        m_nLayoutSignature = nSignature;
        // The splitters' old rectangles are invalidated so that they are painted again.
        for (INT_PTR i = 0; i < m_arrSplitters.GetSize(); ++i)
            InvalidateRect(&GetSplitter(static_cast<int>(i))->m_rectSplitter);
    }
    // The framework's handling sets the layout-query flag for its duration.
    return CDockBar::OnSizeParent(wParam, lParam);
}

// ---- Queries.

CControlBar* COXSizeDockBar::GetValidBar(int nIndex, const CPtrArray* pArrBars) const {
    // The optional array lets the same test run on temporary rows such as arrOthers.
    const CPtrArray& arrBars = pArrBars != nullptr ? *pArrBars : m_arrBars;
    if (nIndex < 0 || nIndex >= arrBars.GetSize())
        return nullptr;
    void* pEntry = arrBars[nIndex];
    if (reinterpret_cast<UINT_PTR>(pEntry) < kFirstBarEntry)
        return nullptr;
    auto* pBar = static_cast<CControlBar*>(pEntry);
    // A bar whose window is gone yields null, just like a place holder.
    return pBar->m_hWnd != nullptr && ::IsWindow(pBar->m_hWnd) ? pBar : nullptr;
}

int COXSizeDockBar::CountOtherBarsInRow(CControlBar* pBar, const CRect& rectScreen) {
    // FindRowByRect returns the index of the null that ends the row under the rectangle's centre,
    // or the array size when the centre lies past every row; both that size and 0 give a count of
    // zero.
    const int nRowEnd = FindRowByRect(rectScreen);
    if (nRowEnd == 0 || nRowEnd >= m_arrBars.GetSize())
        return 0;
    int nCount = 0;
    // Bars are counted whether they are visible or not; only pBar itself is left out.
    for (int n = FindRowStart(nRowEnd); n < nRowEnd; ++n) {
        CControlBar* pOther = GetValidBar(n);
        nCount += pOther != nullptr && pOther != pBar ? 1 : 0;
    }
    return nCount;
}

int COXSizeDockBar::CountBarsAtSamePlace(CControlBar* pBar) {
    const CRect rectBar = BarWindowRect(pBar);
    // Slack 1 means that only a distance of 0 matches. On a vertical bar, left edges at 10 and 14
    // lie 4 apart, which is below 5, so they count as one place.
    const int nSlack = IsHorizontal() ? 1 : kSamePlaceSlack;
    // The count starts at 1 for pBar itself; only other visible sizeable bars are added.
    int nCount = 1;
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        CControlBar* pOther = GetValidBar(n);
        if (pOther == nullptr || pOther == pBar || !pOther->IsVisible() ||
            !IsSizeControlBar(pOther))
            continue;
        const int nDistance = std::abs(static_cast<int>(BarWindowRect(pOther).left - rectBar.left));
        if (nDistance < nSlack)
            ++nCount;
    }
    return nCount;
}

int COXSizeDockBar::CountOtherSizeBars(CControlBar* pBar) {
    // Unlike CountBarsAtSamePlace, hidden sizeable bars count too.
    int nCount = 0;
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        CControlBar* pOther = GetValidBar(n);
        nCount += pOther != nullptr && pOther != pBar && IsSizeControlBar(pOther) ? 1 : 0;
    }
    return nCount;
}

COXSizeControlBar* COXSizeDockBar::FindOtherSizeBar(CControlBar* pBar) {
    // Returns the first match in array order, hidden or not.
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        CControlBar* pOther = GetValidBar(n);
        if (pOther != nullptr && pOther != pBar && IsSizeControlBar(pOther))
            return static_cast<COXSizeControlBar*>(pOther);
    }
    return nullptr;
}

COXCoolToolBar* COXSizeDockBar::FindOtherCoolToolBar(CControlBar* pBar) {
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        CControlBar* pOther = GetValidBar(n);
        if (pOther != nullptr && pOther != pBar) {
            // DYNAMIC_DOWNCAST yields null for bars of other classes, so the search moves on.
            if (auto* pCoolBar = DYNAMIC_DOWNCAST(COXCoolToolBar, pOther))
                return pCoolBar;
        }
    }
    return nullptr;
}

CControlBar* COXSizeDockBar::GetFirstDockedBar() const {
    // Index 0 is skipped. A null or a place holder at index 1 gives null.
    return m_arrBars.GetSize() < 2 ? nullptr : GetValidBar(1);
}

int COXSizeDockBar::FindRowByRect(const CRect& rectScreen) {
    CPoint ptCentre = rectScreen.CenterPoint();
    ScreenToClient(&ptCentre);
    const COXDockAxis axis(IsHorizontal());
    const int nAcross = axis.Across(ptCentre);
    // Each null adds the finished row's thickness less this overlap. With the rows so far ending
    // at 26, a next row 40 thick ends at 64, so a centre at 50 returns that row's closing null.
    const int nOverlap = AfxGetAuxData().cyBorder2;
    int nThickness = 0, nRowsEnd = 0;
    int n = 0;
    for (; n < m_arrBars.GetSize(); ++n) {
        if (m_arrBars[n] == nullptr) {
            nRowsEnd += nThickness - nOverlap;
            if (nAcross < nRowsEnd)
                return n;
            nThickness = 0;
            continue;
        }
        CControlBar* pBar = GetValidBar(n);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        // A column is measured one pixel thinner than its bars, as
        // CDockBar::Insert measures it, so that both find the same row.
        const int nBarThickness = axis.Thickness(BarWindowRect(pBar)) - (axis.IsHorz() ? 0 : 1);
        nThickness = std::max(nThickness, nBarThickness);
    }
    return n;
}

// Takes an index inside a row or its closing null, and returns the first entry after the null
// before it. For [null, A, B, null, C, null], both 2 and 3 give 1, and 4 gives 4. Indexes past the
// end are clamped to the last entry.
int COXSizeDockBar::FindRowStart(int nIndex) const {
    if (nIndex <= 0)
        return 0;
    nIndex = std::min(nIndex, static_cast<int>(m_arrBars.GetSize()) - 1);
    if (m_arrBars[nIndex] == nullptr)
        --nIndex;
    while (nIndex > 0 && m_arrBars[nIndex] != nullptr)
        --nIndex;
    return nIndex + 1;
}

BOOL COXSizeDockBar::RowHasSizeBar(int nStart) const {
    // Scans from nStart up to the null that closes the row; hidden sizeable bars do not count.
    for (int n = nStart; n < m_arrBars.GetSize() && m_arrBars[n] != nullptr; ++n) {
        CControlBar* pBar = GetValidBar(n);
        if (pBar != nullptr && pBar->IsVisible() && IsSizeControlBar(pBar))
            return TRUE;
    }
    return FALSE;
}

// ---- Row metrics and distribution.

void COXSizeDockBar::GetRowMetrics(SRowMetrics& metrics, int nStart, const CPtrArray* pArrBars) {
    // Only visible bars are measured. A splitter's width is added to the fixed length between two
    // sizeable bars that follow each other, so sizeable 200, sizeable 300 and then fixed 50 give a
    // sizeable length of 500 and a fixed length of 50 plus one splitter. The min-track sizes are
    // the largest that any bar reports; info is zeroed first, so a bar that does not fill it adds
    // nothing.
    metrics = SRowMetrics{};
    const CPtrArray& arrBars = pArrBars != nullptr ? *pArrBars : m_arrBars;
    const COXDockAxis axis(IsHorizontal());
    BOOL bPrevSizeable = FALSE;
    for (int n = nStart; n < arrBars.GetSize() && arrBars[n] != nullptr; ++n) {
        CControlBar* pBar = GetValidBar(n, &arrBars);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        const CRect rect = BarWindowRect(pBar);
        const int nAlong = std::max(0, axis.Length(rect));
        const int nAcross = std::max(0, axis.Thickness(rect));
        const BOOL bSizeable = IsSizeControlBar(pBar);
        if (bSizeable) {
            metrics.nSizeableLength += nAlong;
            ++metrics.nSizeableCount;
            if (bPrevSizeable)
                metrics.nFixedLength += OX_SPLITTER_SIZE;
        } else {
            metrics.nFixedLength += nAlong;
            metrics.nFixedThickness = std::max(metrics.nFixedThickness, nAcross);
        }
        metrics.nThickness = std::max(metrics.nThickness, nAcross);
        ++metrics.nBarCount;
        MINMAXINFO info = {};
        pBar->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        metrics.nMinTrackHeight =
            std::max(metrics.nMinTrackHeight, static_cast<int>(info.ptMinTrackSize.y));
        metrics.nMinTrackWidth =
            std::max(metrics.nMinTrackWidth, static_cast<int>(info.ptMinTrackSize.x));
        bPrevSizeable = bSizeable;
    }
    metrics.nTotal = metrics.nFixedLength + metrics.nSizeableLength;
}

// Each sizeable bar keeps its share of the old sizeable length. With a share of 600 and bars of
// 200 and 100, the first becomes 200*600/300 = 400, and the last takes the remaining 200. Each bar
// also gets the row's full thickness. Returns FALSE and changes nothing when the row has no
// visible sizeable bar.
BOOL COXSizeDockBar::DistributeRow(int nStart, int nLength, CPtrArray* pArrBars) {
    SRowMetrics metrics;
    GetRowMetrics(metrics, nStart, pArrBars);
    if (metrics.nSizeableCount == 0)
        return FALSE;
    const CPtrArray& arrBars = pArrBars != nullptr ? *pArrBars : m_arrBars;
    const COXDockAxis axis(IsHorizontal());
    // Neighbours overlap by the border, so the bars together may be that much longer.
    const int nShare = nLength + axis.BorderAlong() * metrics.nBarCount - metrics.nFixedLength;
    int nLeft = nShare;
    int nSizeableSeen = 0;
    for (int n = nStart; n < arrBars.GetSize() && arrBars[n] != nullptr; ++n) {
        CControlBar* pBar = GetValidBar(n, &arrBars);
        if (pBar == nullptr || !pBar->IsVisible() || !IsSizeControlBar(pBar))
            continue;
        auto* pSizeBar = static_cast<COXSizeControlBar*>(pBar);
        ++nSizeableSeen;
        int nNew;
        // When the sizeable length is 0, every bar takes what is left, so the first gets the whole
        // share and the rest get 0.
        if (metrics.nSizeableLength == 0 || nSizeableSeen == metrics.nSizeableCount) {
            // The last bar takes what the integer division left over, so that
            // the row ends where it should instead of leaving a gap.
            nNew = nLeft;
        } else {
            const int nOld = std::max(0, axis.Length(BarWindowRect(pBar)));
            // The product is formed in 64 bits, so large lengths times a large share cannot
            // overflow int.
            nNew =
                static_cast<int>(static_cast<long long>(nOld) * nShare / metrics.nSizeableLength);
        }
        nLeft -= nNew;
        CSize& sizeDock = axis.DockedSize(pSizeBar);
        sizeDock = axis.Size(nNew, metrics.nThickness);
        // During a layout query only the stored docked size changes; the windows are moved only
        // outside one.
        if (!m_bLayoutQuery)
            ::SetWindowPos(pBar->m_hWnd, nullptr, 0, 0, sizeDock.cx, sizeDock.cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL COXSizeDockBar::DistributeAllRows(int nLength) {
    BOOL bAny = FALSE;
    // Each null with an entry after it starts a row. Returns TRUE if at least one row had a
    // visible sizeable bar to share out.
    for (int n = 0; n + 1 < m_arrBars.GetSize(); ++n) {
        if (m_arrBars[n] == nullptr && DistributeRow(n + 1, nLength))
            bAny = TRUE;
    }
    return bAny;
}

int COXSizeDockBar::GetLayoutSignature() const {
    // The counter doubles at each null and adds 1 for each visible bar, plus the bar's index if it
    // is sizeable; the low byte holds the number of visible bars modulo 256. For [null, sizeable
    // A, fixed B, null] the counter goes 0, 2, 3, 6, so the result is 6*256+2 = 1538. Unsigned
    // arithmetic wraps without error on long arrays.
    unsigned int nCounter = 0, nBytes = 0;
    for (int n = 0; n < m_arrBars.GetSize(); ++n) {
        if (m_arrBars[n] == nullptr) {
            nCounter <<= 1;
            continue;
        }
        CControlBar* pBar = GetValidBar(n);
        if (pBar == nullptr || !pBar->IsVisible())
            continue;
        nCounter += 1 + (IsSizeControlBar(pBar) ? static_cast<unsigned int>(n) : 0u);
        ++nBytes;
    }
    return static_cast<int>(nCounter * 256u + (nBytes % 256u));
}
