/*
 * Gives tests a 32-bit top-down DIB, selected into a memory DC, to draw on or copy the screen
 * into, ways to count and compare its pixels, and a small PNG writer to save it. CCanvas attaches
 * the DIB to bitmap and selects it into dc, and Release puts the DC's previous bitmap back. Count
 * and Pixels read through GetPixel. CountDifferentPixels and SaveDibPng read the DIB's memory
 * directly after GdiFlush.
 */
#include "Canvas.h"

#include "native/zlib.h"

#include <cstdint>
#include <string>

HBITMAP MakeDib(int w, int h) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height puts row 0 at the top, so the direct memory reads below walk rows in
    // screen order.
    info.bmiHeader.biHeight = -h; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    return ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
}

CCanvas::CCanvas(int w, int h, COLORREF fill) : m_w(w), m_h(h) {
    bitmap.Attach(MakeDib(w, h));
    dc.CreateCompatibleDC(nullptr);
    // The previous bitmap is kept so Release can select it back.
    m_pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
}

void CCanvas::Release() {
    if (m_pOld != nullptr)
        dc.SelectObject(m_pOld);
    // Clearing m_pOld makes a second Release do nothing.
    m_pOld = nullptr;
}

int CCanvas::Count(COLORREF color, const RECT& inside, bool bInside) {
    int n = 0;
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x) {
            POINT pt = {x, y};
            // The !! turns PtInRect's BOOL into a bool for the comparison. PtInRect leaves out the
            // right and bottom edges, and bInside false counts matching pixels outside the
            // rectangle instead.
            if (!!::PtInRect(&inside, pt) == bInside && dc.GetPixel(x, y) == color)
                ++n;
        }
    return n;
}

std::vector<COLORREF> CCanvas::Pixels() {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(m_w) * m_h);
    for (int y = 0; y < m_h; ++y)
        for (int x = 0; x < m_w; ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

int CountDifferentPixels(CCanvas& a, CCanvas& b) {
    DIBSECTION dibA = {};
    DIBSECTION dibB = {};
    ::GdiFlush();
    // Returns -1 when either bitmap is not a DIB section or their sizes differ.
    if (::GetObjectA(a.bitmap.GetSafeHandle(), sizeof(dibA), &dibA) != sizeof(dibA) ||
        ::GetObjectA(b.bitmap.GetSafeHandle(), sizeof(dibB), &dibB) != sizeof(dibB) ||
        dibA.dsBm.bmWidth != dibB.dsBm.bmWidth || dibA.dsBm.bmHeight != dibB.dsBm.bmHeight)
        return -1;
    const auto* pA = static_cast<const uint32_t*>(dibA.dsBm.bmBits);
    const auto* pB = static_cast<const uint32_t*>(dibB.dsBm.bmBits);
    // Rows of 32-bit pixels need no padding, so width times height words cover the whole image.
    const long count = static_cast<long>(dibA.dsBm.bmWidth) * dibA.dsBm.bmHeight;
    int differences = 0;
    for (long i = 0; i < count; ++i)
        differences += ((pA[i] ^ pB[i]) & 0xFFFFFF) != 0 ? 1 : 0;
    return differences;
}

void CaptureScreen(CCanvas& canvas, const RECT& rect) {
    HDC hScreen = ::GetDC(nullptr);
    ::BitBlt(canvas.dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, hScreen, rect.left,
             rect.top, SRCCOPY);
    ::ReleaseDC(nullptr, hScreen);
}

namespace {

void PutBigEndian(std::string& out, uint32_t value) {
    // The most significant byte comes first: 0x0000010A becomes 00 00 01 0A.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// One chunk: length, type, data and the CRC of type and data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it starts counting after the
    // length.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    PutBigEndian(out,
                 static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(out.data() + start),
                                             static_cast<uInt>(out.size() - start))));
}

} // namespace

namespace {

// Writes a 32-bit top-down DIB section as an opaque PNG file.
bool SaveDibPng(HBITMAP bitmap, const char* pszPath) {
    DIBSECTION section = {};
    if (::GetObjectA(bitmap, sizeof section, &section) != sizeof section)
        return false;
    const int w = section.dsBm.bmWidth, h = section.dsBm.bmHeight;
    if (w <= 0 || h <= 0)
        return false;
    // Rows of 8-bit RGB, each after its filter byte (0: none); the DIB holds
    // top-down BGRX.
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * w));
    const auto* pBits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter byte 0.
        raw += '\0';
        // Rows are stepped by bmWidthBytes, the DIB's stride.
        const uint8_t* pRow = pBits + static_cast<size_t>(y) * section.dsBm.bmWidthBytes;
        for (int x = 0; x < w; ++x) {
            // The DIB stores each pixel as B, G, R, X, and PNG wants R, G, B, so the first three
            // bytes are written in reverse.
            raw += static_cast<char>(pRow[4 * x + 2]);
            raw += static_cast<char>(pRow[4 * x + 1]);
            raw += static_cast<char>(pRow[4 * x]);
        }
    }
    // compressBound gives the worst-case size, and compress then sets packedSize to the bytes
    // actually used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                 reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    // IHDR holds 13 bytes: width, height and the five bytes below.
    PutBigEndian(header, static_cast<uint32_t>(w));
    PutBigEndian(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no interlace
    // This is the fixed 8-byte PNG signature.
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", std::string());

    // CREATE_ALWAYS replaces any existing file at the path.
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD nWritten = 0;
    const bool bWritten =
        ::WriteFile(hFile, file.data(), static_cast<DWORD>(file.size()), &nWritten, nullptr) &&
        nWritten == file.size();
    ::CloseHandle(hFile);
    return bWritten;
}

} // namespace

bool SaveScreenPng(const RECT& rect, const char* pszPath) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return false;
    CCanvas canvas(w, h);
    CaptureScreen(canvas, rect);
    // The DIB is taken out of the canvas DC before its memory is written out.
    canvas.Release();
    return SaveDibPng(canvas.bitmap, pszPath);
}

bool SaveCanvasPng(CCanvas& canvas, const char* pszPath) {
    ::GdiFlush();
    return SaveDibPng(canvas.bitmap, pszPath);
}
