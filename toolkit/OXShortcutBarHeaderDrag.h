// OXShortcutBarHeaderDrag.h: COXShortcutBarHeaderDrag, one drag of a group's
// header over the shortcut bar onto another group's header, whose places the
// two groups then exchange.
//
// The bar makes one when a pressed header starts to move and destroys it when
// the drag ends; while it lives the bar holds the mouse capture and, with
// SHBS_DRAWHEADERDRAGIMAGE, an image of the header follows the cursor. The
// bar's dragged and drop-target groups, which its skins read, are set through
// the bar's own setters.
//
//     m_pHeaderDrag = std::make_unique<COXShortcutBarHeaderDrag>(*this, hGroup, ptOffset);
//     m_pHeaderDrag->Move(point, hHit, nHit);    // every mouse move meanwhile
//     std::unique_ptr<...> pDrag = std::move(m_pHeaderDrag);
//     pDrag->End();                               // at the button-up
#pragma once

#include "OXShortcutBarDefs.h"

#include "framework/Geometry.h"

#include <memory>

class CImageList;
class COXShortcutBar;

class COXShortcutBarHeaderDrag {
public:
    // Starts dragging hGroup's header, pressed at ptOffset from the header's
    // top-left corner: makes the drag image when the bar's style asks for one,
    // captures the mouse and makes hGroup the bar's dragged group (which the
    // owner hears of).
    COXShortcutBarHeaderDrag(COXShortcutBar& bar, HSHBGROUP hGroup, CPoint ptOffset);
    // Takes the image off the screen when the drag did not end.
    ~COXShortcutBarHeaderDrag();
    COXShortcutBarHeaderDrag(const COXShortcutBarHeaderDrag&) = delete;
    COXShortcutBarHeaderDrag& operator=(const COXShortcutBarHeaderDrag&) = delete;

    HSHBGROUP GetGroup() const { return m_hGroup; }

    // The cursor is at point (client coordinates), over the group hHit with
    // the bar's hit code nHit: finds the header the drag would be dropped on,
    // makes it the bar's drop-target group, repaints the headers whose look
    // changed and shows whether a drop is possible with the cursor.
    void Move(CPoint point, HSHBGROUP hHit, UINT nHit);
    // The end: takes the image off the screen, clears the bar's dragged and
    // drop-target groups and, when the drag was over another header and its
    // own group was not deleted meanwhile, drops on it (the owner may take
    // the drop; otherwise the two groups exchange places); then releases the
    // capture.
    void End();

private:
    // The header under the dragged rectangle when the cursor is on none: the
    // one it covers most, the first keeping a tie; null when none.
    HSHBGROUP FindCoveredHeader(CPoint point) const;
    void EndImageDrag();

    COXShortcutBar& m_bar;
    const HSHBGROUP m_hGroup;
    const CPoint m_ptOffset;
    std::unique_ptr<CImageList> m_pImage; // null without SHBS_DRAWHEADERDRAGIMAGE
};
