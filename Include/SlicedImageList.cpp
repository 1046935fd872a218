// SlicedImageList.cpp: image lists cut from one bitmap.
#include "SlicedImageList.h"

#include "framework/Gdi.h"
#include "framework/WinApp.h"

namespace {

const COLORREF kTransparent = RGB(255, 0, 255);

// A 32-bit top-down copy of the slice of hSource that starts at x.
HBITMAP CopySlice(HDC hdcScreen, HBITMAP hSource, int x, int cx, int cy) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = cx;
    // A negative height makes the section top-down, its rows stored from the top.
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hSlice = ::CreateDIBSection(hdcScreen, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hSlice == nullptr)
        return nullptr;
    // A bitmap can be selected into only one context at a time, hence two memory contexts; the old
    // objects go back in before the contexts are deleted.
    HDC hdcSource = ::CreateCompatibleDC(hdcScreen);
    HDC hdcSlice = ::CreateCompatibleDC(hdcScreen);
    HGDIOBJ hOldSource = ::SelectObject(hdcSource, hSource);
    HGDIOBJ hOldSlice = ::SelectObject(hdcSlice, hSlice);
    ::BitBlt(hdcSlice, 0, 0, cx, cy, hdcSource, x, 0, SRCCOPY);
    ::SelectObject(hdcSlice, hOldSlice);
    ::SelectObject(hdcSource, hOldSource);
    ::DeleteDC(hdcSlice);
    ::DeleteDC(hdcSource);
    return hSlice;
}

} // namespace

BOOL CreateSlicedImageList(CImageList& imageList, UINT nIDBitmap, int cx, int cy, int count) {
    if (imageList.GetSafeHandle() != nullptr)
        imageList.DeleteImageList();
    // Any earlier list is deleted first, so each call starts from an empty list.
    if (!imageList.Create(cx, cy, ILC_COLOR32 | ILC_MASK, count, count))
        return FALSE;
    HBITMAP hSource =
        static_cast<HBITMAP>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDBitmap),
                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // The list stays created, but empty, when the bitmap cannot be loaded.
    if (hSource == nullptr)
        return FALSE;
    BITMAP info = {};
    ::GetObject(hSource, sizeof(info), &info);
    HDC hdcScreen = ::GetDC(nullptr);
    BOOL bAll = TRUE;
    for (int i = 0; i < count; ++i) {
        // Slice i starts at i * cx and is as high as the resource bitmap, not cy. Example: cx 16
        // and count 3 copy from x 0, 16 and 32.
        HBITMAP hSlice = CopySlice(hdcScreen, hSource, i * cx, cx, info.bmHeight);
        if (hSlice == nullptr) {
            bAll = FALSE;
            break;
        }
        CBitmap slice;
        // Attached so that the CBitmap deletes the slice at the end of each pass, after Add has
        // copied it into the list.
        slice.Attach(hSlice);
        // A failed Add makes the result false while the other slices are still tried; a failed
        // copy stops the loop.
        if (imageList.Add(&slice, kTransparent) < 0)
            bAll = FALSE;
    }
    ::ReleaseDC(nullptr, hdcScreen);
    ::DeleteObject(hSource);
    return bAll;
}
