// CompatibleBitmap.h: the bitmaps of off-screen painting.
#pragma once

#include <windows.h>

// A bitmap to draw into and copy to hDC: for a window's or the screen's
// context a 32-bit DIB section, else (a memory context, a printer) the one
// that CreateCompatibleBitmap makes.
HBITMAP AfxCreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
