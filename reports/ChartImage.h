// ChartImage.h: a chart's device-dependent bitmap as a JPEG file, through a
// packed device-independent bitmap and top-down RGB rows.
#pragma once

#include <windows.h>

#include <string>

// 1 when the JPEG file was written; 0 for an empty path, a bitmap that cannot
// be converted, or a failed write (no partial file is left behind).
int SaveBitmapAsJpeg(HBITMAP bitmap, const std::string& path);

// Packed DIB in global memory (header, colour table, bits), or none.
HGLOBAL DibFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE palette);

// 1 on success; 0 with the error text set otherwise.
int WriteJpegFile(HGLOBAL dib, int quality, const std::string& path, std::string* error);

// Converts the packed DIB into top-down RGB rows of rowLength bytes each.
int DibToRgbRows(HGLOBAL dib, int rowLength, unsigned char** rows, std::string* error);

void Expand555(unsigned short pixel, unsigned char* red, unsigned char* green, unsigned char* blue);
