// BufferedHeaderCtrl.cpp: the call list's column header, painted through a
// memory buffer.
#include "BufferedHeaderCtrl.h"

#include "BufferDC.h"
#include "TextFit.h"

#include <algorithm>

// clang-format off
BEGIN_MESSAGE_MAP(CBufferedHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()
// clang-format on

void CBufferedHeaderCtrl::OnPaint() {
    CBufferDC dc(this);
    if (dc.IsBuffered()) {
        // The header's own paint covers its whole client area; what it might
        // leave shows the face colour, not an uninitialised buffer.
        CRect rect;
        GetClientRect(&rect);
        ::FillRect(dc.m_hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    }
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    if (dc.IsBuffered())
        DrawBitmaps(dc.m_hDC);
}

CRect CBufferedHeaderCtrl::GetBitmapRect(int nItem, HBITMAP* phBitmap) const {
    HDITEMA item = {};
    char text[256] = "";
    item.mask = HDI_FORMAT | HDI_BITMAP | HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    CRect rectItem;
    if (!GetItem(nItem, &item) || (item.fmt & HDF_BITMAP) == 0 || item.hbm == nullptr ||
        !GetItemRect(nItem, &rectItem))
        return CRect();
    BITMAP bitmap = {};
    if (::GetObjectA(item.hbm, sizeof(bitmap), &bitmap) == 0)
        return CRect();
    const int nMargin = static_cast<int>(::SendMessageA(m_hWnd, HDM_GETBITMAPMARGIN, 0, 0));
    // The header keeps a margin on each side of the text and one before the
    // bitmap.
    int nLeft;
    if (item.fmt & HDF_BITMAP_ON_RIGHT)
        nLeft = rectItem.left + nMargin + TextWidthIn(m_hWnd, text) + 2 * nMargin;
    else
        nLeft = rectItem.left + nMargin;
    // In a narrow column the text gives way to the bitmap.
    nLeft = std::max<int>(rectItem.left + nMargin,
                          std::min<int>(nLeft, rectItem.right - nMargin - bitmap.bmWidth));
    const int nRight = std::min<int>(nLeft + bitmap.bmWidth, rectItem.right - nMargin);
    if (nRight <= nLeft)
        return CRect();
    const int nTop = rectItem.top + (rectItem.Height() - bitmap.bmHeight) / 2;
    *phBitmap = item.hbm;
    return CRect(nLeft, nTop, nRight, nTop + bitmap.bmHeight);
}

void CBufferedHeaderCtrl::DrawBitmaps(HDC hDC) const {
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        HBITMAP hBitmap = nullptr;
        const CRect rect = GetBitmapRect(i, &hBitmap);
        if (rect.IsRectEmpty())
            continue;
        HDC hBitmapDC = ::CreateCompatibleDC(hDC);
        HGDIOBJ hOld = ::SelectObject(hBitmapDC, hBitmap);
        ::BitBlt(hDC, rect.left, rect.top, rect.Width(), rect.Height(), hBitmapDC, 0, 0, SRCCOPY);
        ::SelectObject(hBitmapDC, hOld);
        ::DeleteDC(hBitmapDC);
    }
}
