// BufferedHeaderCtrl.h: CBufferedHeaderCtrl, the call list's column header,
// painted through a memory buffer.
//
// Wine's header draws each item through the visual theme straight onto the
// window, some twenty Wine server calls an item; drawn into a buffer, the whole
// paint of the call list's header takes about seventy. Wine draws an item's
// bitmap (HDF_BITMAP) on a context of its own rather than on the one it
// paints: that bitmap is drawn here, where the header places it.
#pragma once

#include "framework/HeaderCtrl.h"

class CBufferedHeaderCtrl : public CHeaderCtrl {
protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // Where the header shows an item's bitmap, in client coordinates: on the
    // text's right (HDF_BITMAP_ON_RIGHT) or on its left, centred vertically;
    // *phBitmap is set to the bitmap. Empty when the item has no bitmap or no
    // room for it.
    CRect GetBitmapRect(int nItem, HBITMAP* phBitmap) const;
    void DrawBitmaps(HDC hDC) const;
};
