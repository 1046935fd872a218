// IconStrip.h: CIconStrip, the images of an image list drawn once over a
// background colour, side by side in a strip, and copied from there with one
// blit each.
//
// For painting that draws images into many cells of a long list over its
// background: Wine's image lists make a bitmap of the screen's kind for every
// image they draw, which costs about a quarter of a millisecond, while a blit
// from a memory context made once costs a microsecond. The strip holds what
// the image list itself draws in the style given over the colour, so an image
// drawn where that colour lies comes out as the list would draw it there.
#pragma once

#include <windows.h>

#include <commctrl.h>

class CIconStrip {
public:
    CIconStrip() = default;
    ~CIconStrip();
    CIconStrip(const CIconStrip&) = delete;
    CIconStrip& operator=(const CIconStrip&) = delete;

    // Takes the images of the list as ImageList_Draw draws them in the style
    // (ILD_NORMAL, ILD_SELECTED) over the colour; false, with no strip, when
    // the strip cannot be made.
    bool Create(HIMAGELIST images, UINT style, COLORREF background);
    void Destroy();
    // Nothing for an index outside the strip.
    void Draw(HDC hdc, int index, int x, int y) const;
    int GetCount() const { return m_count; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_strip = nullptr;
    HGDIOBJ m_old = nullptr;
    int m_count = 0;
    int m_width = 0;
    int m_height = 0;
};
