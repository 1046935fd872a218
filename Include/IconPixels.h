// IconPixels.h: CIconPixels, the pixels and mask of an icon resource read
// straight from the module's memory, and AddIconResources, which puts icon
// resources into an image list with one call.
//
// Under Wine each icon made costs about ten Wine server calls, reading an
// icon's bitmaps back (GetIconInfo) six, a screen context (GetDC) ten and
// adding an icon to an image list thirty-six, while the resource itself is
// plain memory of the module. Built from the resource, a button's icon and its
// darker copy cost one icon each, and an image list of icons one addition.
//
// Only an icon whose group holds a single image of the size asked for, stored
// as an uncompressed 24- or 32-bit bitmap, is read; anything else is left to
// LoadImage, which chooses among images, scales and decodes.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

class CIconPixels {
public:
    // Reads icon nId of hModule; cx and cy 0 take the image at its own size.
    // False, with nothing read, for an icon this class does not read.
    bool Read(HINSTANCE hModule, UINT nId, int cx = 0, int cy = 0);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Whether any pixel carries an alpha value: such an icon is drawn by its
    // alpha channel rather than by its mask.
    bool HasAlpha() const { return m_bAlpha; }
    // 0xAARRGGBB, top row first, as the resource holds them (24-bit images
    // with alpha 0).
    std::vector<DWORD>& Pixels() { return m_pixels; }
    const std::vector<DWORD>& Pixels() const { return m_pixels; }

    // The icon of these pixels and the resource's mask, as LoadImage makes it
    // from the resource; null when it cannot be made. The caller destroys it.
    HICON CreateIcon() const;
    // Whether the mask leaves the pixel to what lies beneath.
    bool IsMasked(int x, int y) const;
    // The monochrome mask, top row first; the caller deletes it.
    HBITMAP CreateMask() const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bAlpha = false;
    std::vector<DWORD> m_pixels;
    // 1 bit a pixel, rows padded to 16 bits as CreateBitmap takes them.
    std::vector<BYTE> m_mask;
};

// Adds the icons nIds[0..nCount) of hModule, at the list's image size, to an
// image list of 24-bit colour with a mask (ILC_COLOR24 | ILC_MASK) in one
// addition. The list draws them as it draws what ImageList_AddIcon adds: each
// icon's colours as DrawIconEx leaves them over black, and its mask. False,
// with nothing added, when one of them cannot be read so; the caller then adds
// them one by one.
bool AddIconResources(HIMAGELIST hImages, HINSTANCE hModule, const UINT* nIds, int nCount);
