// CompatibleBitmap.cpp: the bitmaps of off-screen painting.
#include "CompatibleBitmap.h"

#include "Gdi.h"

HBITMAP AfxCreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight) {
    // Under Wine a bitmap in the display's own format costs three Wine server
    // calls (a check that the display devices did not change) when it is
    // made and again each time it is selected into a context; a DIB section
    // of the same 32-bit pixels costs none. The toolkit's double-buffered
    // painting makes thousands of them.
    if (nWidth > 0 && nHeight > 0 && ::GetObjectType(hDC) == OBJ_DC &&
        ::GetDeviceCaps(hDC, TECHNOLOGY) == DT_RASDISPLAY) {
        BITMAPINFO info = AfxTopDownDibHeader(nWidth, nHeight);
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hBitmap != nullptr)
            return hBitmap;
    }
    return ::CreateCompatibleBitmap(hDC, nWidth, nHeight);
}
