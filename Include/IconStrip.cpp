// IconStrip.cpp: an image list's images drawn once into a strip and copied
// from there.
#include "IconStrip.h"

CIconStrip::~CIconStrip() {
    Destroy();
}

// Puts the context's first bitmap back before deleting the context, so the strip is no longer
// selected when it is deleted. The zeroed sizes make Draw do nothing until the next Create, and a
// second call finds nothing left to free.
void CIconStrip::Destroy() {
    if (m_dc != nullptr) {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    if (m_strip != nullptr)
        DeleteObject(m_strip);
    m_dc = nullptr;
    m_strip = nullptr;
    m_count = m_width = m_height = 0;
}

// A device-independent strip: copying from it to a window or memory context
// stays inside the process.
bool CIconStrip::Create(HIMAGELIST images, UINT style, COLORREF background) {
    Destroy();
    int width = 0, height = 0;
    const int count = images != nullptr ? ImageList_GetImageCount(images) : 0;
    if (count <= 0 || !ImageList_GetIconSize(images, &width, &height) || width <= 0 || height <= 0)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = count * width;
    // A negative height makes the section top-down, so the strip's first row is its top and image
    // i starts at x = i * width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_strip = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = CreateCompatibleDC(nullptr);
    // Destroy frees whichever of the context and the section was made.
    if (m_strip == nullptr || m_dc == nullptr) {
        Destroy();
        return false;
    }
    m_old = SelectObject(m_dc, m_strip);
    const RECT all = {0, 0, count * width, height};
    HBRUSH brush = CreateSolidBrush(background);
    // The strip is filled with the background colour before drawing, so the list draws each image
    // over that colour.
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
    for (int i = 0; i < count; ++i)
        ImageList_Draw(images, i, m_dc, i * width, 0, style);
    m_count = count;
    m_width = width;
    m_height = height;
    return true;
}

void CIconStrip::Draw(HDC hdc, int index, int x, int y) const {
    if (index < 0 || index >= m_count || hdc == nullptr)
        return;
    // For index 2 with 16-pixel images, the copy starts at x = 32 in the strip.
    BitBlt(hdc, x, y, m_width, m_height, m_dc, index * m_width, 0, SRCCOPY);
}
