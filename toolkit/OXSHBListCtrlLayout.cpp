// OXSHBListCtrlLayout.cpp: COXSHBListCtrl: item layout, geometry, hit
// testing, scrolling, mouse tracking and painting.
#include "OXSHBListCtrl.h"

#include "OXShortcutBar.h"
#include "OXShortcutBarSkin.h"

#include "Common/TraceLog.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The gap between two items, and the space kept free at the top and bottom.
const int kItemGap = 6;
const int kVerticalMargin = 2;
// Pixels the cursor moves from the press point before an item drag starts.
const int kDragThreshold = 8;

BOOL IsLeftButtonDown() {
    return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

// The image list of the view: the normal list for large icons, the small one
// for small icons.
HIMAGELIST ViewImageList(HWND hWnd, int nView) {
    const int nType = nView == SHB_SMALLICON ? LVSIL_SMALL : LVSIL_NORMAL;
    return reinterpret_cast<HIMAGELIST>(::SendMessageA(hWnd, LVM_GETIMAGELIST, nType, 0));
}

} // namespace

// ---------------------------------------------------------------------------
// Layout.

CRect COXSHBListCtrl::GetContentRect() const {
    CRect rect;
    GetClientRect(&rect);
    // Only the height shrinks, so items span the full client width; a client rectangle of
    // (0,0,120,300) gives content (0,2,120,298).
    rect.DeflateRect(0, kVerticalMargin);
    return rect;
}

void COXSHBListCtrl::CalculateBoundRects() {
    // Rebuilds three parallel vectors with one entry per item. Item rectangles are in unscrolled
    // content coordinates, while image and text rectangles are relative to their item's top-left
    // corner.
    m_itemRects.clear();
    m_imageRects.clear();
    m_textRects.clear();
    m_rectUp.SetRectEmpty();
    m_rectDown.SetRectEmpty();
    // The layout width stays at -1 on both early returns, and is set only once every item has been
    // measured.
    m_nLayoutWidth = -1;
    const int nCount = GetItemCount();
    if (nCount <= 0)
        return;

    CRect rectClient;
    GetClientRect(&rectClient);
    // With a zero-size client, each vector still gets one empty rectangle per item, so index
    // lookups elsewhere stay in range; the scroll buttons stay empty.
    if (rectClient.IsRectEmpty()) {
        m_itemRects.assign(nCount, rectClient);
        m_imageRects.assign(nCount, rectClient);
        m_textRects.assign(nCount, rectClient);
        return;
    }
    const CRect rect = GetContentRect();
    const int nWidth = rect.Width();
    const int nView = GetView();
    HIMAGELIST hImageList = ViewImageList(m_hWnd, nView);

    // One context and font measure every text.
    CClientDC dc(this);
    CFont font;
    CFont* pOldFont = nullptr;
    LOGFONT logFont;
    // If the item font can't be made, the context's default font measures the text. The same font
    // choice is made in DrawItem, so measured and drawn text agree.
    if (GetItemFont(&logFont) && font.CreateFontIndirect(&logFont))
        pOldFont = dc.SelectObject(&font);

    m_itemRects.reserve(nCount);
    m_imageRects.reserve(nCount);
    m_textRects.reserve(nCount);
    int nTop = rect.top;
    for (int nItem = 0; nItem < nCount; nItem++) {
        CRect rectImage;
        const int nImage = hImageList != nullptr ? GetItemImage(nItem) : -1;
        IMAGEINFO info = {};
        // rcImage is the image's box inside the list bitmap. Inflating by 3 and moving it to the
        // origin gives a frame box: a 32x32 image becomes (0,0,38,38).
        if (nImage >= 0 && ImageList_GetImageInfo(hImageList, nImage, &info)) {
            rectImage = info.rcImage;
            rectImage.InflateRect(3, 3);
            rectImage.OffsetRect(-rectImage.left, -rectImage.top);
        }
        // This call may move rectImage down in small-icon view, so the image box is stored only
        // after it.
        const CRect rectText = CalculateTextRect(&dc, GetItemText(nItem, 0), rectImage, nWidth);
        int nHeight;
        // Small icons sit beside their text, so the row is as tall as the taller of the two. Large
        // icons stack above the text and are centered: at width 120 a 38-pixel box gets left 41.
        if (nView == SHB_SMALLICON) {
            nHeight = std::max(rectImage.Height(), rectText.Height());
        } else {
            nHeight = rectImage.Height() + rectText.Height();
            rectImage.OffsetRect((nWidth - rectImage.Width()) / 2 - rectImage.left, 0);
        }
        m_itemRects.push_back(CRect(rect.left, nTop, rect.right, nTop + nHeight));
        m_imageRects.push_back(rectImage);
        m_textRects.push_back(rectText);
        // A row of height 60 at top 2 puts the next row's top at 68.
        nTop += nHeight + kItemGap;
    }
    // The font is deselected before the local CFont is destroyed at the end of scope.
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    m_nLayoutWidth = nWidth;
    // Scroll buttons depend on the item rectangles through GetScrollableRect, so they are computed
    // last.
    CalculateScrollRects();
}

CRect COXSHBListCtrl::CalculateTextRect(const CString& sText, CRect& rectImage, int nWidth) const {
    // Measures with its own client context and the item font, so a lone text matches what
    // CalculateBoundRects would measure.
    CClientDC dc(const_cast<COXSHBListCtrl*>(this));
    CFont font;
    CFont* pOldFont = nullptr;
    LOGFONT logFont;
    if (GetItemFont(&logFont) && font.CreateFontIndirect(&logFont))
        pOldFont = dc.SelectObject(&font);
    const CRect rectText = CalculateTextRect(&dc, sText, rectImage, nWidth);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return rectText;
}

CRect COXSHBListCtrl::CalculateTextRect(CDC* pDC, const CString& sText, CRect& rectImage,
                                        int nWidth) const {
    CRect rectText;
    // An empty rectangle comes back for empty text, for a width of zero or less, or when a small
    // icon already fills the width.
    if (sText.IsEmpty() || nWidth <= 0)
        return rectText;
    const int nView = GetView();
    if (nView == SHB_SMALLICON && rectImage.Width() >= nWidth)
        return rectText;

    if (nView == SHB_SMALLICON) {
        // DT_CALCRECT measures a single line without drawing; 4 pixels of padding are then added
        // on each axis.
        pDC->DrawText(sText, &rectText, DT_CALCRECT | DT_VCENTER);
        rectText.right += 4;
        rectText.bottom += 4;
        // The text is put at x 0, level with the image top, and the shorter box is centered on the
        // taller. Text 20 high beside a 38-high image moves down 9; text 50 high moves the image
        // down 6.
        rectText.OffsetRect(-rectText.left, rectImage.top - rectText.top);
        const int nDiff = rectText.Height() - rectImage.Height();
        if (nDiff > 0)
            rectImage.OffsetRect(0, nDiff / 2);
        else if (nDiff < 0)
            rectText.OffsetRect(0, -nDiff / 2);
        // Text starts at the image's right edge, or 2 pixels in when there is no image. Its right
        // edge is cut to the width, so long text can end up narrower than measured.
        const int nLeft = rectImage.IsRectEmpty() ? 2 : rectImage.right;
        rectText.OffsetRect(nLeft, 0);
        rectText.right = std::min(static_cast<int>(rectText.right), nWidth);
    } else {
        // Wrapping at nWidth-4 lets the 4-pixel padding still fit the width. The text is then
        // placed below the image bottom, which is 0 with no image.
        rectText.SetRect(0, 0, nWidth - 4, 0);
        pDC->DrawText(sText, &rectText,
                      DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_CENTER | DT_VCENTER);
        rectText.right += 4;
        rectText.bottom += 4;
        rectText.OffsetRect(-rectText.left, rectImage.bottom - rectText.top);
        // A word longer than the width measures wider than it; such text gets the whole width,
        // otherwise it is centered. Text 80 wide in width 120 moves right by 20.
        if (rectText.Width() > nWidth) {
            rectText.left = 0;
            rectText.right = nWidth;
        } else {
            rectText.OffsetRect((nWidth - rectText.Width()) / 2, 0);
        }
    }
    return rectText;
}

void COXSHBListCtrl::CalculateScrollRects() {
    m_rectUp.SetRectEmpty();
    m_rectDown.SetRectEmpty();
    const CRect rect = GetContentRect();
    if (rect.IsRectEmpty())
        return;
    const CSize size = GetScrollButtonSize();
    // The up button appears only once the list has scrolled away from the top. Both buttons sit at
    // the right edge of the content rectangle in client coordinates, so they do not move with
    // scrolling.
    if (m_ptOrigin.y != 0)
        m_rectUp.SetRect(rect.right - size.cx, rect.top, rect.right, rect.top + size.cy);
    CRect rectScrollable;
    // The down button appears while the extended scrollable bottom lies below the bottom of the
    // shown content.
    if (GetScrollableRect(&rectScrollable, -1) &&
        rect.bottom + m_ptOrigin.y < rectScrollable.bottom)
        m_rectDown.SetRect(rect.right - size.cx, rect.bottom - size.cy, rect.right, rect.bottom);
}

// ---------------------------------------------------------------------------
// Geometry.

BOOL COXSHBListCtrl::GetItemRect(int nItem, LPRECT pRect, UINT nCode) const {
    // The stored rectangles are turned into client coordinates. With an item top of 68, a label
    // top of 4 inside it and a scroll origin of 40, the label's client top is 32.
    if (pRect == nullptr || nItem < 0 || nItem >= static_cast<int>(m_itemRects.size()))
        return FALSE;
    const CRect& rectItem = m_itemRects[nItem];
    CRect rect;
    // LVIR_BOUNDS joins the icon and label boxes only, while SHBLC_ENTIREITEM is the whole
    // full-width row.
    switch (static_cast<int>(nCode)) {
    case SHBLC_ENTIREITEM:
        rect = rectItem;
        break;
    case LVIR_ICON:
        rect = m_imageRects[nItem];
        rect.OffsetRect(rectItem.TopLeft());
        break;
    case LVIR_LABEL:
        rect = m_textRects[nItem];
        rect.OffsetRect(rectItem.TopLeft());
        break;
    case LVIR_BOUNDS:
        rect.UnionRect(&m_imageRects[nItem], &m_textRects[nItem]);
        rect.OffsetRect(rectItem.TopLeft());
        break;
    default:
        // Unknown codes return FALSE and leave pRect untouched.
        return FALSE;
    }
    rect.OffsetRect(-m_ptOrigin.x, -m_ptOrigin.y);
    *pRect = rect;
    return TRUE;
}

BOOL COXSHBListCtrl::GetViewRect(LPRECT pRect, BOOL bVisibleOnly) const {
    if (pRect == nullptr)
        return FALSE;
    const CRect rect = GetContentRect();
    // With no items, the bottom stays at the content top and the view rectangle has zero height.
    int nBottom = rect.top;
    for (const CRect& rectItem : m_itemRects)
        nBottom = std::max(nBottom, static_cast<int>(rectItem.bottom));
    CRect rectView(rect.left, rect.top, rect.right, nBottom);
    if (bVisibleOnly) {
        // The visible part is the content window moved by the origin and cut at the last item.
        // Content 2..298, items ending at 500 and origin 40 give 42..338.
        rectView.top = std::max<LONG>(rect.top + m_ptOrigin.y, rect.top);
        rectView.bottom = std::min<LONG>(nBottom, rect.bottom + m_ptOrigin.y);
    }
    *pRect = rectView;
    return TRUE;
}

BOOL COXSHBListCtrl::GetScrollableRect(LPRECT pRect, int nTopItem) const {
    const CRect rect = GetContentRect();
    if (pRect == nullptr || rect.IsRectEmpty())
        return FALSE;
    CRect rectView;
    GetViewRect(&rectView, FALSE);
    *pRect = rectView;
    const int nViewHeight = rectView.Height();
    // Everything from the current origin fits on one page, so the plain view rectangle is
    // returned. Height 296 with a view 200 high at origin 0 is such a case.
    if (rect.Height() >= nViewHeight + m_ptOrigin.y)
        return TRUE;
    // Already scrolled past the view's end, the bottom is extended so the current position stays
    // reachable. Height 296, view 500 and origin 250 extend it by 46.
    if (rect.Height() + m_ptOrigin.y >= nViewHeight) {
        pRect->bottom += rect.Height() + m_ptOrigin.y - nViewHeight;
        return TRUE;
    }
    const int nLast = static_cast<int>(m_itemRects.size()) - 1;
    int nTop = nTopItem;
    // -1 asks for the current top: the item at the top of the content, or the next one when that
    // item is cut off above.
    if (nTop == -1) {
        // The first item whose top is in view.
        nTop = GetTopIndex();
        if (nTop < 0)
            return TRUE;
        if (m_itemRects[nTop].top < rect.top + m_ptOrigin.y) {
            if (nTop == nLast)
                return TRUE;
            nTop++;
        }
    }
    if (nTop < 0 || nTop > nLast)
        return TRUE;
    // The last page may scroll on until its first item reaches the top.
    const int nRest = m_itemRects[nLast].bottom - m_itemRects[nTop].top;
    // If the last item ends at 500 and the chosen top item starts at 340, the rest is 160; with a
    // page of 296, the bottom grows by 136.
    if (nRest < rect.Height())
        pRect->bottom += rect.Height() - nRest;
    return TRUE;
}

int COXSHBListCtrl::FindItem(const LVFINDINFO* pFindInfo, int nStart) const {
    if (pFindInfo == nullptr)
        return -1;
    // Only the nearest-point search is answered from the layout; any other search goes to the list
    // control.
    if (!(pFindInfo->flags & LVFI_NEARESTXY))
        return CListCtrl::FindItem(const_cast<LVFINDINFO*>(pFindInfo), nStart);
    const int nCount = static_cast<int>(m_itemRects.size());
    if (nCount == 0)
        return -1;
    // The client point becomes a content point by adding the scroll origin.
    const CPoint point = CPoint(pFindInfo->pt) + m_ptOrigin;
    const UINT nDirection = pFindInfo->vkDirection;
    int nNearest = -1;
    int nNearestDistance = 0;
    auto visit = [&](int nItem) {
        const CRect& rectItem = m_itemRects[nItem];
        // Only the point's vertical position decides a match, since rows span the full width.
        if (rectItem.PtInRect(point) || (point.y >= rectItem.top && point.y < rectItem.bottom))
            return true;
        int nDistance = 0;
        // VK_UP measures up to items wholly above the point and VK_DOWN down to items wholly
        // below. Other directions give distance 0, which never becomes nearest. A tie keeps the
        // item scanned first.
        if (nDirection == VK_UP)
            nDistance = point.y - rectItem.bottom;
        else if (nDirection == VK_DOWN)
            nDistance = rectItem.top - point.y;
        if (nDistance > 0 && (nNearest == -1 || nDistance < nNearestDistance)) {
            nNearest = nItem;
            nNearestDistance = nDistance;
        }
        return false;
    };
    // The search runs from just after nStart, and LVFI_WRAP adds items 0..nStart. With no exact
    // match, the nearest item in the direction is returned, or -1.
    const int nFirst = std::max(nStart + 1, 0);
    for (int nItem = nFirst; nItem < nCount; nItem++)
        if (visit(nItem))
            return nItem;
    if (pFindInfo->flags & LVFI_WRAP)
        for (int nItem = 0; nItem <= nStart && nItem < nCount; nItem++)
            if (visit(nItem))
                return nItem;
    return nNearest;
}

int COXSHBListCtrl::GetTopIndex() const {
    LVFINDINFO findInfo = {};
    findInfo.flags = LVFI_NEARESTXY;
    findInfo.pt.x = 0;
    // The probe lies on the content's top line and looks downward. With the origin at 40 and rows
    // 2..62 and 68..128, y 42 gives item 0. With the origin at 63, y 65 falls in the gap and item
    // 1 is found 3 pixels below.
    findInfo.pt.y = kVerticalMargin;
    findInfo.vkDirection = VK_DOWN;
    return FindItem(&findInfo, -1);
}

int COXSHBListCtrl::GetCountPerPage() const {
    CRect rectVisible;
    GetViewRect(&rectVisible, TRUE);
    if (rectVisible.IsRectEmpty())
        return 0;
    int nCount = 0;
    // Items cut off at either edge count too, since any overlap with the visible rectangle is
    // enough.
    for (const CRect& rectItem : m_itemRects) {
        CRect rectCommon;
        if (rectCommon.IntersectRect(&rectItem, &rectVisible))
            nCount++;
    }
    return nCount;
}

BOOL COXSHBListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    if (nItem < 0 || nItem >= static_cast<int>(m_itemRects.size()))
        return FALSE;
    CRect rectVisible;
    GetViewRect(&rectVisible, TRUE);
    const CRect rectItem = m_itemRects[nItem];
    // An item taller than the visible area can't be shown whole, so without bPartialOK it fails
    // without scrolling.
    if (rectItem.Height() >= rectVisible.Height() && !bPartialOK)
        return FALSE;
    const BOOL bInside = rectItem.top >= rectVisible.top && rectItem.bottom <= rectVisible.bottom;
    const BOOL bPartly = rectItem.bottom > rectVisible.top && rectItem.top < rectVisible.bottom;
    if (bInside || (bPartly && bPartialOK))
        return TRUE;
    int nDelta;
    // An item above the view aligns its top with the view top; one below aligns its bottom. The
    // last branch covers an item cut off at the top. View 42..338 and item 340..400 give a delta
    // of 62.
    if (rectItem.bottom <= rectVisible.top)
        nDelta = rectItem.top - rectVisible.top;
    else if (rectItem.bottom > rectVisible.bottom)
        nDelta = rectItem.bottom - rectVisible.bottom;
    else
        nDelta = rectItem.top - rectVisible.top;
    Scroll(CSize(0, nDelta));
    if (bPartialOK)
        return TRUE;
    // Scroll may clamp the move at the scrollable extent, so the result is checked again.
    GetViewRect(&rectVisible, TRUE);
    return rectItem.top >= rectVisible.top && rectItem.bottom <= rectVisible.bottom;
}

BOOL COXSHBListCtrl::Scroll(CSize size) {
    const int nCount = static_cast<int>(m_itemRects.size());
    const CRect rect = GetContentRect();
    if (nCount == 0 || rect.IsRectEmpty())
        return FALSE;
    int nTop = GetTopIndex();
    // The top index is moved one item in the scroll's direction, so the bottom extension is worked
    // out for the item that will lead the page after the move.
    if (size.cy < 0 && nTop > 0)
        nTop--;
    else if (size.cy > 0 && nTop >= 0 && nTop < nCount - 1)
        nTop++;
    CRect rectScrollable;
    if (!GetScrollableRect(&rectScrollable, nTop))
        return FALSE;
    CRect rectBefore = rect;
    rectBefore.OffsetRect(m_ptOrigin);
    CRect rectAfter = rectBefore;
    rectAfter.OffsetRect(size);

    // Each direction stops where the scrollable extent ends.
    auto clamp = [](int nDelta, int nBefore, int nAfter, int nLimit, int nBeforeEnd, int nAfterEnd,
                    int nLimitEnd) {
        // A move up stops at the scrollable top: from 42, a request of -60 would reach -18 against
        // a limit of 2, so it becomes -40. A move down stops at the bottom: from 338 with a limit
        // of 500, +200 becomes +162.
        if (nDelta < 0) {
            if (nBefore <= nLimit)
                return 0;
            if (nAfter < nLimit)
                return nDelta + (nLimit - nAfter);
        } else if (nDelta > 0) {
            if (nBeforeEnd >= nLimitEnd)
                return 0;
            if (nAfterEnd > nLimitEnd)
                return nDelta - (nAfterEnd - nLimitEnd);
        }
        return nDelta;
    };
    const int dy = clamp(size.cy, rectBefore.top, rectAfter.top, rectScrollable.top,
                         rectBefore.bottom, rectAfter.bottom, rectScrollable.bottom);
    // The scrollable rectangle spans exactly the content width, so while the origin's x is 0, dx
    // is clamped to 0 both ways.
    const int dx = clamp(size.cx, rectBefore.left, rectAfter.left, rectScrollable.left,
                         rectBefore.right, rectAfter.right, rectScrollable.right);
    if (dx == 0 && dy == 0)
        return FALSE;
    m_ptOrigin.Offset(dx, dy);
    CalculateScrollRects();
    // A null rectangle makes RedrawRect repaint the whole window.
    RedrawRect(CRect());
    return TRUE;
}

BOOL COXSHBListCtrl::UpdateItem(int nItem) {
    if (nItem < 0 || nItem >= static_cast<int>(m_itemRects.size()))
        return FALSE;
    CRect rect;
    // Only the icon and label areas are repainted, not the full row; -1 or any other out-of-range
    // index returns FALSE and draws nothing.
    if (GetItemRect(nItem, &rect, LVIR_ICON) && !rect.IsRectEmpty())
        RedrawRect(rect);
    if (GetItemRect(nItem, &rect, LVIR_LABEL) && !rect.IsRectEmpty())
        RedrawRect(rect);
    return TRUE;
}

BOOL COXSHBListCtrl::RedrawItems(int nFirst, int nLast) {
    // The loop stops at the first out-of-range index and returns FALSE, with earlier items already
    // repainted. A reversed range returns TRUE.
    for (int nItem = nFirst; nItem <= nLast; nItem++)
        if (!UpdateItem(nItem))
            return FALSE;
    return TRUE;
}

int COXSHBListCtrl::GetItemImage(int nItem) const {
    HIMAGELIST hImageList = ViewImageList(m_hWnd, GetView());
    if (hImageList == nullptr)
        return -1;
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = nItem;
    if (!CListCtrl::GetItem(&item))
        return -1;
    // The index is checked against the current view's list, so an index valid in one view's list
    // can give -1 in the other.
    if (item.iImage < 0 || item.iImage >= ImageList_GetImageCount(hImageList))
        return -1;
    return item.iImage;
}

int COXSHBListCtrl::HitTest(CPoint point, UINT* pnFlags, BOOL bIgnoreScrollButtons) const {
    int nFlags = LVHT_NOWHERE;
    int nResult = -1;
    CRect rectVisible;
    GetViewRect(&rectVisible, TRUE);
    const CPoint ptView = point + m_ptOrigin;
    // Scroll buttons are tested first in client coordinates because they lie over the items;
    // bIgnoreScrollButtons lets a point under a button reach the item.
    const BOOL bButtons = !bIgnoreScrollButtons && !(GetBarStyle() & SHBS_NOSCROLL);
    if (bButtons && m_rectUp.PtInRect(point)) {
        nFlags = SHBLC_ONUPBUTTON;
    } else if (bButtons && m_rectDown.PtInRect(point)) {
        nFlags = SHBLC_ONDOWNBUTTON;
    } else if (!rectVisible.PtInRect(ptView)) {
        // Outside the visible area the flags combine, for example LVHT_ABOVE with LVHT_TOLEFT, and
        // the result is -1.
        nFlags = 0;
        if (ptView.x < rectVisible.left)
            nFlags |= LVHT_TOLEFT;
        else if (ptView.x >= rectVisible.right)
            nFlags |= LVHT_TORIGHT;
        if (ptView.y < rectVisible.top)
            nFlags |= LVHT_ABOVE;
        else if (ptView.y >= rectVisible.bottom)
            nFlags |= LVHT_BELOW;
    } else {
        for (int nItem = 0; nItem < static_cast<int>(m_itemRects.size()); nItem++) {
            const CRect& rectItem = m_itemRects[nItem];
            if (!rectItem.PtInRect(ptView))
                continue;
            nResult = nItem;
            const CPoint ptItem = ptView - rectItem.TopLeft();
            CRect rectBounds;
            rectBounds.UnionRect(&m_imageRects[nItem], &m_textRects[nItem]);
            // Inside a row, the order is icon, then label, then the union of both, then the rest
            // of the row. A point in the gap between rows keeps LVHT_NOWHERE and -1.
            if (m_imageRects[nItem].PtInRect(ptItem))
                nFlags = LVHT_ONITEMICON;
            else if (m_textRects[nItem].PtInRect(ptItem))
                nFlags = LVHT_ONITEMLABEL;
            else if (rectBounds.PtInRect(ptItem))
                nFlags = SHBLC_ONITEMBOUNDS;
            else
                nFlags = SHBLC_ONITEMOUTSIDE;
            break;
        }
    }
    if (pnFlags != nullptr)
        *pnFlags = static_cast<UINT>(nFlags);
    return nResult;
}

// ---------------------------------------------------------------------------
// Scrolling.

void COXSHBListCtrl::StartScrolling(BOOL bUp) {
    // Restarting kills the timer and clears every scrolling flag, so the auto-scrolling flag is
    // saved around the stop.
    if (m_bScrollingUp || m_bScrollingDown) {
        // The caller may have just asked for auto-scrolling; that stays.
        const BOOL bAutoScrolling = m_bAutoScrolling;
        StopScrolling();
        m_bAutoScrolling = bAutoScrolling;
    }
    UpdateItem(SetPressedItem(-1));

    // The drag image is hidden while the list repaints and shown again afterwards, so the repaint
    // doesn't draw over it.
    const BOOL bHideDragImage =
        m_bDragFromThisList && m_pDragImage != nullptr && (GetBarStyle() & SHBS_DRAWITEMDRAGIMAGE);
    if (bHideDragImage)
        CImageList::DragShowNolock(FALSE);
    if (bUp) {
        m_bScrollingUp = TRUE;
        RedrawRect(m_rectUp);
        // During an OLE drag-over no step is taken at once; the timer alone scrolls.
        if (!m_bOleDragOver)
            ScrollStep(TRUE);
    } else {
        m_bScrollingDown = TRUE;
        RedrawRect(m_rectDown);
        if (!m_bOleDragOver)
            ScrollStep(FALSE);
    }
    if (bHideDragImage)
        CImageList::DragShowNolock(TRUE);

    UINT nDelay = m_bAutoScrolling ? GetAutoScrollingDelay() : GetScrollingDelay();
    // Over an OLE drag, a delay of 400 ms becomes 100 ms.
    if (m_bOleDragOver)
        nDelay /= 4;
    m_nScrollTimer = SetTimer(SHBLC_IDTSCROLL, nDelay, nullptr);
}

void COXSHBListCtrl::ScrollStep(BOOL bUp) {
    const int nCount = static_cast<int>(m_itemRects.size());
    if (nCount == 0)
        return;
    const CRect rect = GetContentRect();
    int nTop = GetTopIndex();
    if (bUp) {
        // Scrolled past every item, stepping up starts from the last one.
        if (nTop == -1)
            nTop = nCount - 1;
        // A top item that starts at or below the view top is already whole, so the step goes to
        // the item before it; a top item cut off above is aligned itself. With content top 2,
        // origin 40 and item tops 2, 68 and 134, stepping up scrolls by -40 to origin 0.
        if (m_itemRects[nTop].top >= rect.top + m_ptOrigin.y)
            nTop--;
        if (nTop >= 0)
            Scroll(CSize(0, m_itemRects[nTop].top - rect.top - m_ptOrigin.y));
    } else if (nTop != -1) {
        // Stepping down aligns the next item's top with the view top: 68-2-40 = 26 from the
        // example above. On the last item, its bottom meets the content bottom instead.
        if (nTop == nCount - 1)
            Scroll(CSize(0, m_itemRects[nTop].bottom - rect.bottom - m_ptOrigin.y));
        else
            Scroll(CSize(0, m_itemRects[nTop + 1].top - rect.top - m_ptOrigin.y));
    }
}

void COXSHBListCtrl::StopScrolling() {
    if (m_nScrollTimer != 0) {
        KillTimer(SHBLC_IDTSCROLL);
        m_nScrollTimer = 0;
    }
    m_bScrollingUp = FALSE;
    m_bScrollingDown = FALSE;
    m_bAutoScrolling = FALSE;
    // Repainting the buttons removes their pushed look; empty button rectangles are skipped by
    // RedrawRect.
    RedrawRect(m_rectUp);
    RedrawRect(m_rectDown);
}

void COXSHBListCtrl::OnScrollTimer() {
    // A press on a button that was released outside the list never reached
    // the list's button-up; the scrolling ends with the button.
    if (!m_bAutoScrolling && !m_bOleDragOver && !IsLeftButtonDown()) {
        StopScrolling();
        return;
    }
    // GetMessagePos gives the cursor position of the last message retrieved, in screen
    // coordinates.
    CPoint point(::GetMessagePos());
    ScreenToClient(&point);
    UINT nFlags = 0;
    HitTest(point, &nFlags, FALSE);
    int nCode = static_cast<int>(nFlags);
    // Over an OLE drag the hit code is forced to the active direction, so scrolling goes on
    // wherever the cursor is.
    if (m_bOleDragOver)
        nCode = m_bScrollingUp ? SHBLC_ONUPBUTTON : SHBLC_ONDOWNBUTTON;
    const BOOL bUp = m_bScrollingUp && nCode == SHBLC_ONUPBUTTON;
    const BOOL bDown = m_bScrollingDown && nCode == SHBLC_ONDOWNBUTTON;
    // A cursor that has moved off its button pauses the scrolling without stopping it, and it
    // resumes on return.
    if (!bUp && !bDown)
        return;
    const BOOL bHideDragImage = m_bOleDragOver && m_bDragFromThisList && m_pDragImage != nullptr &&
                                (GetBarStyle() & SHBS_DRAWITEMDRAGIMAGE);
    if (bHideDragImage)
        CImageList::DragShowNolock(FALSE);
    RedrawRect(bUp ? m_rectUp : m_rectDown);
    ScrollStep(bUp);
    if (bHideDragImage)
        CImageList::DragShowNolock(TRUE);
    // Scroll empties a button once that end is reached, which ends the scrolling.
    if ((bUp ? m_rectUp : m_rectDown).IsRectEmpty())
        StopScrolling();
}

// ---------------------------------------------------------------------------
// Mouse tracking.

BOOL COXSHBListCtrl::CheckMousePosition() {
    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    // Outside the window, or when it is disabled, tracking ends only once the button is up. While
    // it is held, tracking goes on so a drag or a button press keeps updating.
    if (::WindowFromPoint(ptScreen) != m_hWnd || !IsWindowEnabled()) {
        if (!IsLeftButtonDown()) {
            if (m_nCheckMouseTimer != 0) {
                KillTimer(SHBLC_IDTCHECKMOUSE);
                m_nCheckMouseTimer = 0;
            }
            m_bMouseInside = FALSE;
            UpdateItem(SetHotItem(-1));
            return FALSE;
        }
        m_bMouseInside = FALSE;
    } else {
        if (m_nCheckMouseTimer == 0)
            m_nCheckMouseTimer = SetTimer(SHBLC_IDTCHECKMOUSE, 200, nullptr);
        m_bMouseInside = TRUE;
    }
    UpdateHotItem();
    return TRUE;
}

void COXSHBListCtrl::UpdateHotItem() {
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UINT nFlags = 0;
    const int nHit = HitTest(point, &nFlags, FALSE);
    const int nCode = static_cast<int>(nFlags);
    int nCandidate = nHit;
    // Only the icon or label makes an item hot; the bounds-only and outside areas of a row do not.
    if (!m_bMouseInside || nCode == SHBLC_ONITEMOUTSIDE || nCode == SHBLC_ONITEMBOUNDS)
        nCandidate = -1;
    const int nOldHot = SetHotItem(nCandidate);

    const DWORD dwStyle = GetBarStyle();
    // A drag starts when the Manhattan distance from the press point passes 8: a press at (10,10)
    // and a cursor at (15,14) give 9.
    if (m_nDragItem == -1 && nCandidate != -1 && nCandidate == m_nDragCandidate &&
        !(dwStyle & SHBS_DISABLEDRAGITEM) &&
        std::abs(point.x - m_ptPress.x) + std::abs(point.y - m_ptPress.y) > kDragThreshold) {
        // Adding the movement keeps the hot spot at the current cursor's offset from the item
        // bounds.
        m_ptDragHotSpot += point - m_ptPress;
        SetDragItem(nCandidate);
    }
    // The candidate is cleared once the button is up or a drag has begun, so one press starts at
    // most one drag.
    if (!IsLeftButtonDown() || m_nDragItem != -1)
        m_nDragCandidate = -1;
    if (nOldHot != m_nHotItem) {
        UpdateItem(m_nHotItem);
        UpdateItem(nOldHot);
    }

    // DrawScrollButtons draws a button pushed only while the cursor is on it, so leaving it calls
    // for a repaint.
    if (m_bScrollingUp && nCode != SHBLC_ONUPBUTTON)
        RedrawRect(m_rectUp);
    if (m_bScrollingDown && nCode != SHBLC_ONDOWNBUTTON)
        RedrawRect(m_rectDown);
    // Hovering a button auto-scrolls unless an item is being dragged; leaving the button stops
    // only auto-scrolling, not scrolling started by a press.
    if ((dwStyle & SHBS_AUTOSCROLL) && m_nDragItem == -1) {
        if (nCode == SHBLC_ONUPBUTTON && !m_bScrollingUp) {
            m_bAutoScrolling = TRUE;
            StartScrolling(TRUE);
        } else if (nCode == SHBLC_ONDOWNBUTTON && !m_bScrollingDown) {
            m_bAutoScrolling = TRUE;
            StartScrolling(FALSE);
        }
    }
    if (m_bAutoScrolling && ((m_bScrollingUp && nCode != SHBLC_ONUPBUTTON) ||
                             (m_bScrollingDown && nCode != SHBLC_ONDOWNBUTTON)))
        StopScrolling();
}

// ---------------------------------------------------------------------------
// Mouse messages.

void COXSHBListCtrl::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    UINT nFlags = 0;
    const int nItem = HitTest(point, &nFlags, FALSE);
    const int nCode = static_cast<int>(nFlags);
    // A press on the icon, the label or their bounds marks the item pressed; the rest of the row
    // is ignored.
    if (nItem != -1 && nCode != SHBLC_ONITEMOUTSIDE) {
        const int nOldPressed = SetPressedItem(nItem);
        if (!(GetBarStyle() & SHBS_DISABLEDRAGITEM) && HitTest(point, nullptr, FALSE) == nItem) {
            m_ptPress = point;
            CRect rectBounds;
            // The hot spot is recorded only when the style draws the item as the drag image.
            if ((GetBarStyle() & SHBS_DRAWITEMDRAGIMAGE) &&
                GetItemRect(nItem, &rectBounds, LVIR_BOUNDS))
                m_ptDragHotSpot = point - rectBounds.TopLeft();
            m_nDragCandidate = nItem;
        }
        UpdateItem(nItem);
        if (nOldPressed != nItem)
            UpdateItem(nOldPressed);
    } else if (nCode == SHBLC_ONUPBUTTON || nCode == SHBLC_ONDOWNBUTTON) {
        // A press scrolls by the button, whatever hovering had started.
        m_bAutoScrolling = FALSE;
        StartScrolling(nCode == SHBLC_ONUPBUTTON);
    } else if (m_bAutoScrolling) {
        StopScrolling();
    }
    // The control's own handling would select and track items itself.
}

void COXSHBListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The second click of a double-click is handled as a press, because OnLButtonUp selects only a
    // pressed item.
    OnLButtonDown(nFlags, point);
}

void COXSHBListCtrl::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
    Default();
    m_nDragCandidate = -1;
    UINT nFlags = 0;
    const int nItem = HitTest(point, &nFlags, FALSE);
    // An item is selected only on a release over the same item that was pressed.
    if (nItem != -1 && static_cast<int>(nFlags) != SHBLC_ONITEMOUTSIDE && nItem == m_nPressedItem) {
        const int nOldSelected = SelectItem(nItem);
        if (nOldSelected != nItem)
            UpdateItem(nOldSelected);
        UpdateItem(nItem);
    }
    if (m_bScrollingUp || m_bScrollingDown)
        StopScrolling();
}

void COXSHBListCtrl::OnMouseMove(UINT /*nFlags*/, CPoint /*point*/) {
    Default();
    const BOOL bHeaderEdited =
        m_pShortcutBar != nullptr && m_pShortcutBar->GetEditGroup() != nullptr;
    // Hot tracking pauses while an item or the group header is being edited.
    if (m_nEditItem == -1 && !bHeaderEdited)
        CheckMousePosition();
}

void COXSHBListCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == SHBLC_IDTSCROLL) {
        OnScrollTimer();
    } else if (nIDEvent == SHBLC_IDTCHECKMOUSE) {
        // The check-mouse poll posts a message instead of checking at once, and is skipped during
        // an OLE drag-over.
        if (!m_bOleDragOver)
            PostMessage(SHBM_CHECKMOUSE, 0, 0);
    } else {
        Default();
    }
}

// ---------------------------------------------------------------------------
// Painting.

void COXSHBListCtrl::RedrawRect(const CRect& rect) {
    if (m_hWnd == nullptr)
        return;
    // A null rectangle repaints the whole window; an empty one, such as a hidden button, repaints
    // nothing. RDW_UPDATENOW paints before the call returns.
    if (rect.IsRectNull())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else if (!rect.IsRectEmpty())
        RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void COXSHBListCtrl::FillListBackground(CDC* pDC, const CRect& rect) {
    if (m_pShortcutBar != nullptr) {
        if (COXShortcutBarSkin* pSkin = GetShortcutBarSkin()) {
            pSkin->FillBackground(pDC, rect, this, m_pShortcutBar->HasGroupBkColor(m_hGroup),
                                  m_pShortcutBar->GetGroupBkColor(m_hGroup));
            return;
        }
    }
    // As the skins do for a list: rect's top-left is pDC's origin.
    pDC->FillSolidRect(0, 0, rect.Width(), rect.Height(), GetBkColor());
}

void COXSHBListCtrl::OnPaint() {
    CPaintDC dc(this);
    const int nSaved = dc.SaveDC();
    // Buttons are drawn first and then clipped out, so nothing later paints over them.
    if (!(GetBarStyle() & SHBS_NOSCROLL)) {
        DrawScrollButtons(&dc);
        dc.ExcludeClipRect(&m_rectUp);
        dc.ExcludeClipRect(&m_rectDown);
    }

    CRect rectClient;
    GetClientRect(&rectClient);
    const int nCount = static_cast<int>(m_itemRects.size());
    {
        // The background skips item rows, since each row is filled and drawn off-screen and then
        // copied, so nothing is painted twice.
        const int nBeforeItems = dc.SaveDC();
        CRect rectItem;
        for (int nItem = 0; nItem < nCount; nItem++)
            if (GetItemRect(nItem, &rectItem, SHBLC_ENTIREITEM))
                dc.ExcludeClipRect(&rectItem);
        FillListBackground(&dc, rectClient);
        dc.RestoreDC(nBeforeItems);
    }

    CDC dcMem;
    for (int nItem = 0; nItem < nCount; nItem++) {
        CRect rectItem;
        // Rows outside the paint clip are skipped.
        if (!GetItemRect(nItem, &rectItem, SHBLC_ENTIREITEM) || rectItem.IsRectEmpty() ||
            !dc.RectVisible(&rectItem))
            continue;
        // One memory context is made and used for every row; if it or a bitmap can't be made, the
        // remaining rows are left unpainted.
        if (dcMem.GetSafeHdc() == nullptr && !dcMem.CreateCompatibleDC(&dc)) {
            KWTRACE_ERROR(("COXSHBListCtrl::OnPaint:Failed to create compatible DC"));
            break;
        }
        CBitmap bitmap;
        if (!bitmap.CreateCompatibleBitmap(&dc, rectItem.Width(), rectItem.Height())) {
            KWTRACE_ERROR(("COXSHBListCtrl::OnPaint:Failed to create compatible bitmap"));
            break;
        }
        CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
        FillListBackground(&dcMem, rectItem);

        // The row is drawn at the bitmap's 0,0 and then copied to its client position.
        DrawItemAt(&dcMem, nItem, rectItem.Size());

        dc.BitBlt(rectItem.left, rectItem.top, rectItem.Width(), rectItem.Height(), &dcMem, 0, 0,
                  SRCCOPY);
        dcMem.SelectObject(pOldBitmap);
    }

    // The insert mark is drawn after the rows so it lies over them.
    DrawInsertMark(&dc);
    dc.RestoreDC(nSaved);
}

void COXSHBListCtrl::DrawItemAt(CDC* pDC, int nItem, CSize sizeItem) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTVIEW;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_DEFAULT;
    dis.hwndItem = m_hWnd;
    dis.hDC = pDC->GetSafeHdc();
    // rcItem starts at the origin, so DrawItem's offsets fall inside the item's own bitmap.
    dis.rcItem = CRect(CPoint(0, 0), sizeItem);
    DrawItem(&dis);
}

void COXSHBListCtrl::DrawScrollButtons(CDC* pDC) {
    if (GetBarStyle() & SHBS_NOSCROLL) {
        KWTRACE_ERROR(("COXSHBListCtrl::DrawScrollButtons: scroll buttons won't be displayed - "
                       "SHBS_NOSCROLL style is set"));
        return;
    }
    CPoint ptCursor;
    ::GetCursorPos(&ptCursor);
    ScreenToClient(&ptCursor);
    const BOOL bHeld = IsLeftButtonDown() || m_bAutoScrolling;
    auto draw = [&](CRect rect, UINT nState, BOOL bScrolling) {
        if (rect.IsRectEmpty() || !pDC->RectVisible(&rect))
            return;
        // A button looks pushed only while its direction is scrolling, the button is held or
        // auto-scrolling runs, and the cursor is on it.
        if (bScrolling && bHeld && rect.PtInRect(ptCursor))
            nState |= DFCS_PUSHED;
        pDC->DrawFrameControl(&rect, DFC_SCROLL, nState);
    };
    draw(m_rectUp, DFCS_SCROLLUP, m_bScrollingUp);
    draw(m_rectDown, DFCS_SCROLLDOWN, m_bScrollingDown);
}

void COXSHBListCtrl::DrawItem(LPDRAWITEMSTRUCT pDrawItemStruct) {
    if (pDrawItemStruct == nullptr)
        return;
    const int nItem = static_cast<int>(pDrawItemStruct->itemID);
    if (nItem < 0 || nItem >= static_cast<int>(m_itemRects.size()))
        return;
    // A nonzero reply to SHBN_DRAWITEM means the receiver drew the item; no notice is sent while
    // the drag image is drawn.
    if (!m_bDrawingDragImage &&
        SendSHBNotification(SHBN_DRAWITEM, nItem, reinterpret_cast<LPARAM>(pDrawItemStruct)) != 0)
        return;

    CDCHandle dc(pDrawItemStruct->hDC);
    const CPoint ptItem = CRect(pDrawItemStruct->rcItem).TopLeft();
    const DWORD dwStyle = GetBarStyle();
    const int nView = GetView();

    HIMAGELIST hImageList = ViewImageList(m_hWnd, nView);
    const int nImage = GetItemImage(nItem);
    if (nImage >= 0 && hImageList != nullptr) {
        CRect rect = m_imageRects[nItem];
        rect.OffsetRect(ptItem);
        // Deflating the box by 1 and drawing the image at +2 puts it at offset 3, matching the
        // 3-pixel inflation used in layout.
        rect.DeflateRect(1, 1);
        if (!m_bDrawingDragImage) {
            const COLORREF clrBack = GetBkColor();
            const COLORREF clrLight = AdjustColor(clrBack, 64);
            const COLORREF clrDark = AdjustColor(clrBack, -128);
            COXShortcutBarSkin* pSkin = GetShortcutBarSkin();
            // The hot item is drawn raised, or sunk while it is pressed with the button down. The
            // selected item is sunk only with SHBS_SHOWACTIVEALWAYS.
            if (nItem == m_nHotItem) {
                const BOOL bPressed = nItem == m_nPressedItem && IsLeftButtonDown();
                if (pSkin != nullptr)
                    pSkin->DrawItemFrame(&dc, rect, TRUE, bPressed, this);
                else if (bPressed)
                    dc.Draw3dRect(&rect, clrDark, clrLight);
                else
                    dc.Draw3dRect(&rect, clrLight, clrDark);
            } else if (nItem == m_nSelectedItem && (dwStyle & SHBS_SHOWACTIVEALWAYS)) {
                if (pSkin != nullptr)
                    pSkin->DrawItemFrame(&dc, rect, FALSE, TRUE, this);
                else
                    dc.Draw3dRect(&rect, clrDark, clrLight);
            }
        }
        ImageList_Draw(hImageList, nImage, dc.GetSafeHdc(), rect.left + 2, rect.top + 2,
                       ILD_TRANSPARENT);
    }

    CRect rectText = m_textRects[nItem];
    const CString sText = GetItemText(nItem, 0);
    if (rectText.IsRectEmpty() || sText.IsEmpty())
        return;
    rectText.OffsetRect(ptItem);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetTextColor());
    CFont font;
    CFont* pOldFont = nullptr;
    LOGFONT logFont;
    if (GetItemFont(&logFont)) {
        if (!m_bDrawingDragImage && (dwStyle & SHBS_UNDERLINEHOTITEM) && nItem == m_nHotItem)
            logFont.lfUnderline = TRUE;
        if (font.CreateFontIndirect(&logFont))
            pOldFont = dc.SelectObject(&font);
    }
    if (nView == SHB_SMALLICON) {
        dc.DrawText(sText, &rectText, DT_SINGLELINE | DT_VCENTER);
    } else {
        // Taking 2 off each side removes the 4 pixels of layout padding; wrapped text that still
        // doesn't fit ends in an ellipsis.
        rectText.DeflateRect(2, 2);
        dc.DrawText(sText, &rectText,
                    DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
    }
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
}

// ---------------------------------------------------------------------------
// Tooltips.

INT_PTR COXSHBListCtrl::OnToolHitTest(CPoint point, TOOLINFO* pTI) const {
    if (!(GetBarStyle() & SHBS_INFOTIP))
        return -1;
    UINT nFlags = 0;
    // Scroll buttons are ignored, so an item under a button can still show a tip.
    const int nItem = HitTest(point, &nFlags, TRUE);
    if (nItem == -1 || static_cast<int>(nFlags) == SHBLC_ONITEMOUTSIDE)
        return -1;
    if (pTI != nullptr) {
        CRect rect;
        GetItemRect(nItem, &rect, LVIR_BOUNDS);
        pTI->hwnd = m_hWnd;
        pTI->rect = rect;
        // Item n uses tool id n+1, so item 0 is never confused with the -1 that means no tool.
        // LPSTR_TEXTCALLBACK makes the tooltip ask for the text when it shows.
        pTI->uId = static_cast<UINT_PTR>(nItem + 1);
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return nItem + 1;
}
