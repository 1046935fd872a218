// IconPixels.cpp: CIconPixels and AddIconResources.
#include "IconPixels.h"

#include "framework/Gdi.h"

#include <cstring>

namespace {

// The resource formats of an icon group and of one of its images.
#pragma pack(push, 2)
struct SGroupEntry {
    BYTE bWidth; // 0: 256
    BYTE bHeight;
    BYTE bColourCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};
struct SGroupHeader {
    WORD wReserved;
    WORD wType; // 1: icons
    WORD wCount;
};
#pragma pack(pop)

// A pointer to the bytes of a resource and their count; null when absent.
const BYTE* ResourceBytes(HINSTANCE hModule, LPCSTR lpszName, LPCSTR lpszType, DWORD& dwSize) {
    HRSRC hResource = ::FindResourceA(hModule, lpszName, lpszType);
    HGLOBAL hData = hResource != nullptr ? ::LoadResource(hModule, hResource) : nullptr;
    dwSize = hData != nullptr ? ::SizeofResource(hModule, hResource) : 0;
    return hData != nullptr ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
}

int MaskStride(int nWidth) {
    return (nWidth + 15) / 16 * 2;
}

// A top-down DIB section of nBitCount bits a pixel (1, black and white, or
// 32) holding the rows at pRows, nRowBytes each as CreateBitmap takes them.
// Under Wine an icon or an image list made from a monochrome bitmap of
// CreateBitmap's kind checks the display devices (three Wine server calls);
// from a DIB section it does not.
HBITMAP CreateTopDownDib(int nWidth, int nHeight, WORD nBitCount, const void* pRows,
                         int nRowBytes) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {AfxTopDownDibHeader(nWidth, nHeight).bmiHeader, {}};
    info.header.biBitCount = nBitCount;
    info.colours[1] = RGBQUAD{255, 255, 255, 0};
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                         DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap == nullptr || pBits == nullptr)
        return hBitmap;
    const int nStride = (nWidth * nBitCount + 31) / 32 * 4;
    const size_t nCopied = static_cast<size_t>(nRowBytes < nStride ? nRowBytes : nStride);
    for (int y = 0; y < nHeight; ++y)
        std::memcpy(static_cast<BYTE*>(pBits) + static_cast<size_t>(y) * nStride,
                    static_cast<const BYTE*>(pRows) + static_cast<size_t>(y) * nRowBytes, nCopied);
    return hBitmap;
}

// One channel weighted by its alpha, rounded as Wine's alpha blend rounds.
DWORD Weighted(DWORD dwPixel, int nShift, DWORD dwAlpha) {
    return (((dwPixel >> nShift & 0xFF) * dwAlpha + 127) / 255) << nShift;
}

} // namespace

bool CIconPixels::Read(HINSTANCE hModule, UINT nId, int cx, int cy) {
    DWORD dwSize = 0;
    const BYTE* pGroup = ResourceBytes(hModule, MAKEINTRESOURCEA(nId),
                                       reinterpret_cast<LPCSTR>(RT_GROUP_ICON), dwSize);
    SGroupHeader header = {};
    SGroupEntry entry = {};
    if (pGroup == nullptr || dwSize < sizeof header + sizeof entry)
        return false;
    std::memcpy(&header, pGroup, sizeof header);
    std::memcpy(&entry, pGroup + sizeof header, sizeof entry);
    if (header.wType != 1 || header.wCount != 1)
        return false;
    const BYTE* pImage = ResourceBytes(hModule, MAKEINTRESOURCEA(entry.nId),
                                       reinterpret_cast<LPCSTR>(RT_ICON), dwSize);
    BITMAPINFOHEADER info = {};
    if (pImage == nullptr || dwSize < sizeof info)
        return false;
    std::memcpy(&info, pImage, sizeof info);
    const int nWidth = info.biWidth;
    const int nHeight = info.biHeight / 2;
    if (info.biSize != sizeof info || info.biPlanes != 1 || info.biCompression != BI_RGB ||
        (info.biBitCount != 24 && info.biBitCount != 32) || nWidth <= 0 || nHeight <= 0 ||
        nWidth > 256 || info.biHeight != 2 * nHeight || (cx != 0 && cx != nWidth) ||
        (cy != 0 && cy != nHeight))
        return false;
    const int nBytes = info.biBitCount / 8;
    const size_t nColourStride = (static_cast<size_t>(nWidth) * nBytes + 3) / 4 * 4;
    const size_t nAndStride = (static_cast<size_t>(nWidth) + 31) / 32 * 4;
    if (sizeof info + (nColourStride + nAndStride) * nHeight > dwSize)
        return false;

    // Both bitmaps of the resource run from the bottom row up.
    const BYTE* pColour = pImage + sizeof info;
    const BYTE* pAnd = pColour + nColourStride * nHeight;
    const int nMaskStride = MaskStride(nWidth);
    m_pixels.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    m_mask.assign(static_cast<size_t>(nMaskStride) * nHeight, 0);
    m_bAlpha = false;
    for (int y = 0; y < nHeight; ++y) {
        const BYTE* pRow = pColour + nColourStride * (nHeight - 1 - y);
        for (int x = 0; x < nWidth; ++x) {
            const BYTE* p = pRow + static_cast<size_t>(x) * nBytes;
            const DWORD dwAlpha = nBytes == 4 ? p[3] : 0;
            m_pixels[static_cast<size_t>(y) * nWidth + x] = dwAlpha << 24 |
                                                            static_cast<DWORD>(p[2]) << 16 |
                                                            static_cast<DWORD>(p[1]) << 8 | p[0];
            m_bAlpha = m_bAlpha || dwAlpha != 0;
        }
        std::memcpy(&m_mask[static_cast<size_t>(nMaskStride) * y],
                    pAnd + nAndStride * (nHeight - 1 - y), static_cast<size_t>(nMaskStride));
    }
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

bool CIconPixels::IsMasked(int x, int y) const {
    return (m_mask[static_cast<size_t>(y) * MaskStride(m_nWidth) + x / 8] & (0x80 >> x % 8)) != 0;
}

HBITMAP CIconPixels::CreateMask() const {
    return m_nWidth > 0
               ? CreateTopDownDib(m_nWidth, m_nHeight, 1, m_mask.data(), MaskStride(m_nWidth))
               : nullptr;
}

HICON CIconPixels::CreateIcon() const {
    if (m_nWidth <= 0)
        return nullptr;
    // Bitmaps of memory rather than of the screen's kind.
    HBITMAP hColour = CreateTopDownDib(m_nWidth, m_nHeight, 32, m_pixels.data(), m_nWidth * 4);
    HBITMAP hMask = CreateMask();
    HICON hIcon = nullptr;
    if (hColour != nullptr && hMask != nullptr) {
        ICONINFO made = {};
        made.fIcon = TRUE;
        made.hbmColor = hColour;
        made.hbmMask = hMask;
        hIcon = ::CreateIconIndirect(&made);
    }
    if (hColour != nullptr)
        ::DeleteObject(hColour);
    if (hMask != nullptr)
        ::DeleteObject(hMask);
    return hIcon;
}

bool AddIconResources(HIMAGELIST hImages, HINSTANCE hModule, const UINT* nIds, int nCount) {
    int cx = 0, cy = 0;
    if (hImages == nullptr || nCount <= 0 || !::ImageList_GetIconSize(hImages, &cx, &cy))
        return false;
    // The icons side by side: the list cuts a strip into images of its width.
    const int nStripWidth = cx * nCount;
    const int nMaskStride = MaskStride(nStripWidth);
    std::vector<DWORD> colours(static_cast<size_t>(nStripWidth) * cy, 0);
    std::vector<BYTE> mask(static_cast<size_t>(nMaskStride) * cy, 0);
    for (int i = 0; i < nCount; ++i) {
        CIconPixels icon;
        if (!icon.Read(hModule, nIds[i], cx, cy))
            return false;
        const std::vector<DWORD>& pixels = icon.Pixels();
        for (int y = 0; y < cy; ++y) {
            for (int x = 0; x < cx; ++x) {
                DWORD dwPixel = pixels[static_cast<size_t>(y) * cx + x];
                // Drawn over black an icon of alpha values leaves each colour
                // weighted by its alpha; one without, its colour as it is.
                const DWORD dwAlpha = dwPixel >> 24;
                dwPixel = icon.HasAlpha()
                              ? Weighted(dwPixel, 16, dwAlpha) | Weighted(dwPixel, 8, dwAlpha) |
                                    Weighted(dwPixel, 0, dwAlpha)
                              : dwPixel & 0xFFFFFF;
                colours[static_cast<size_t>(y) * nStripWidth + i * cx + x] = dwPixel;
                if (icon.IsMasked(x, y)) {
                    const int nStripBit = i * cx + x;
                    mask[static_cast<size_t>(y) * nMaskStride + nStripBit / 8] |=
                        static_cast<BYTE>(0x80 >> nStripBit % 8);
                }
            }
        }
    }
    HBITMAP hColour = CreateTopDownDib(nStripWidth, cy, 32, colours.data(), nStripWidth * 4);
    HBITMAP hMask = CreateTopDownDib(nStripWidth, cy, 1, mask.data(), nMaskStride);
    const bool bAdded =
        hColour != nullptr && hMask != nullptr && ::ImageList_Add(hImages, hColour, hMask) >= 0;
    if (hColour != nullptr)
        ::DeleteObject(hColour);
    if (hMask != nullptr)
        ::DeleteObject(hMask);
    return bAdded;
}
