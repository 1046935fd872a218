// OXShortcutBarHeaderDrag.cpp: one drag of a shortcut-bar group's header, from
// its start to its drop.
#include "OXShortcutBarHeaderDrag.h"

#include "OXShortcutBar.h"

#include "framework/ImageList.h"

COXShortcutBarHeaderDrag::COXShortcutBarHeaderDrag(COXShortcutBar& bar, HSHBGROUP hGroup,
                                                   CPoint ptOffset)
    : m_bar(bar), m_hGroup(hGroup), m_ptOffset(ptOffset) {
    if (m_bar.GetBarStyle() & SHBS_DRAWHEADERDRAGIMAGE) {
        m_pImage.reset(m_bar.CreateGroupDragImage(hGroup));
        if (m_pImage != nullptr) {
            CPoint ptScreen;
            ::GetCursorPos(&ptScreen);
            m_pImage->BeginDrag(0, m_ptOffset);
            CImageList::DragEnter(CWnd::GetDesktopWindow(), ptScreen);
            // The image stays hidden while the bar captures the mouse and repaints the header in
            // its dragged look, as Move does around its repaints.
            CImageList::DragShowNolock(FALSE);
        }
    }
    m_bar.SetCapture();
    // SetDragGroup sends SHBN_DRAGHEADER with the bar's own m_ptDragOffset before it stores
    // hGroup, so the owner hears of the drag while the bar's dragged group is still the old one.
    m_bar.SetDragGroup(hGroup);
    m_bar.UpdateHeader(hGroup);
    if (m_pImage != nullptr)
        CImageList::DragShowNolock(TRUE);
}

COXShortcutBarHeaderDrag::~COXShortcutBarHeaderDrag() {
    // Harmless after End: EndImageDrag resets m_pImage, so a second call returns at once.
    EndImageDrag();
}

void COXShortcutBarHeaderDrag::EndImageDrag() {
    if (m_pImage == nullptr)
        return;
    CImageList::DragLeave(CWnd::GetDesktopWindow());
    CImageList::EndDrag();
    m_pImage.reset();
}

void COXShortcutBarHeaderDrag::Move(CPoint point, HSHBGROUP hHit, UINT nHit) {
    // Over the content window no header is hit.
    if (nHit == SHB_ONCHILD) {
        // Treated like empty space, so FindCoveredHeader can still pick a header from the dragged
        // rectangle.
        nHit = SHB_NOWHERE;
        hHit = nullptr;
    }
    CPoint ptScreen = point;
    m_bar.ClientToScreen(&ptScreen);
    if (m_pImage != nullptr)
        CImageList::DragMove(ptScreen);

    HSHBGROUP hTarget = nHit == SHB_ONHEADER ? hHit : nullptr;
    if (hTarget == nullptr)
        hTarget = FindCoveredHeader(point);

    HSHBGROUP hOldTarget = m_bar.SetDropTargetGroup(hTarget);
    // The dragged group's own header is never repainted here; it keeps its dragged look. Example:
    // the target goes from A to B, and both repaint; from A to null, only A repaints; it stays A,
    // and neither repaints.
    BOOL bRepaintOld = hOldTarget != hTarget && hOldTarget != nullptr && hOldTarget != m_hGroup;
    BOOL bRepaintNew = hTarget != hOldTarget && hTarget != nullptr && hTarget != m_hGroup;
    if (bRepaintOld || bRepaintNew) {
        // The image is drawn over the screen; it must not be painted over.
        if (m_pImage != nullptr)
            CImageList::DragShowNolock(FALSE);
        if (bRepaintOld)
            m_bar.UpdateHeader(hOldTarget);
        if (bRepaintNew)
            m_bar.UpdateHeader(hTarget);
        if (m_pImage != nullptr)
            CImageList::DragShowNolock(TRUE);
    }
    // Over nowhere or over its own header the cursor shows no entry.
    BOOL bCanDrop = hTarget != nullptr && hTarget != m_hGroup;
    ::SetCursor(::LoadCursor(nullptr, bCanDrop ? IDC_ARROW : IDC_NO));
}

HSHBGROUP COXShortcutBarHeaderDrag::FindCoveredHeader(CPoint point) const {
    CRect rectDragged;
    IMAGEINFO imageInfo = {};
    if (m_pImage != nullptr && m_pImage->GetImageInfo(0, &imageInfo)) {
        CRect rectImage(imageInfo.rcImage);
        // Placed so the cursor keeps its offset inside the image. With point (50,30), offset
        // (10,5) and a 100x20 image, the result is (40,25)-(140,45).
        rectDragged =
            CRect(CPoint(point.x - m_ptOffset.x, point.y - m_ptOffset.y), rectImage.Size());
    } else {
        // Without an image the header's unmoved rectangle stands for the dragged one.
        m_bar.GetGroupHeaderRect(m_hGroup, &rectDragged);
    }
    CRect rectClient;
    m_bar.GetClientRect(&rectClient);
    const CRect rectChild = m_bar.GetChildWndRect();
    // A dragged rectangle wholly inside the content window, or wholly outside the client area,
    // finds no target.
    BOOL bInsideChild = !rectChild.IsRectEmpty() && rectDragged.left >= rectChild.left &&
                        rectDragged.top >= rectChild.top && rectDragged.right <= rectChild.right &&
                        rectDragged.bottom <= rectChild.bottom;
    CRect rectInClient;
    if (!rectInClient.IntersectRect(rectDragged, rectClient) || bInsideChild)
        return nullptr;

    HSHBGROUP hCovered = nullptr;
    int nBestArea = 0;
    // Groups are visited in display order, and only a strictly larger overlap replaces the best so
    // far.
    for (int nOrder = 0; nOrder < m_bar.GetGroupCount(); ++nOrder) {
        HSHBGROUP hCandidate = m_bar.FindGroupByOrder(nOrder);
        CRect rectHeader;
        CRect rectCommon;
        if (hCandidate == nullptr || !m_bar.GetGroupHeaderRect(hCandidate, &rectHeader) ||
            !rectCommon.IntersectRect(rectHeader, rectDragged))
            continue;
        int nArea = rectCommon.Width() * rectCommon.Height();
        if (nArea > nBestArea) {
            nBestArea = nArea;
            hCovered = hCandidate;
        }
    }
    return hCovered;
}

void COXShortcutBarHeaderDrag::End() {
    EndImageDrag();
    m_bar.SetDragGroup(nullptr);
    // SetDropTargetGroup returns the previous target, so it is read and cleared in one step.
    HSHBGROUP hTarget = m_bar.SetDropTargetGroup(nullptr);
    // A header dropped back onto itself is no move, and the owner is not asked;
    // nor is it of a group deleted during the drag (its handle orders nothing).
    const BOOL bStillAGroup = m_bar.GetGroupOrder(m_hGroup) >= 0;
    if (bStillAGroup && hTarget != nullptr && hTarget != m_hGroup) {
        // A nonzero reply means the owner handled the drop, so only the two headers repaint.
        if (m_bar.SendSHBNotification(SHBN_DROPGROUP, m_hGroup, -1,
                                      reinterpret_cast<LPARAM>(hTarget))) {
            m_bar.UpdateHeader(hTarget);
            m_bar.UpdateHeader(m_hGroup);
        } else {
            // Otherwise the dragged group takes the target's order, and the whole bar is laid out
            // again.
            m_bar.SetGroupOrder(m_hGroup, m_bar.GetGroupOrder(hTarget));
            m_bar.UpdateBar();
        }
    } else {
        m_bar.UpdateHeader(m_hGroup);
    }
    // When the capture was lost to another window, that window keeps it.
    if (CWnd::GetCapture() == &m_bar)
        ::ReleaseCapture();
}
