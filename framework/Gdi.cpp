// Gdi.cpp: the GDI object wrappers and their handle map.
#include "Gdi.h"

#include "AfxResource.h"
#include "CompatibleBitmap.h"
#include "Dc.h"
#include "Exception.h"

#include <cstdlib>
#include <cstring>
#include <memory>

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

namespace {

using CGdiMap = CHandleMap<CGdiObject, HGDIOBJ>;

// A view of the wrapper class that matches the kind of h; null when h is no GDI
// object. Extended pens are pens to the wrappers.
std::unique_ptr<CGdiObject> MakeView(HGDIOBJ h) {
    // The kind of h picks the wrapper class, so a typed FromHandle can later reject a view of
    // another kind with a plain dynamic_cast.
    switch (::GetObjectType(h)) {
    case 0:
        return nullptr;
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return std::make_unique<CPenHandle>(h);
    case OBJ_BRUSH:
        return std::make_unique<CBrushHandle>(h);
    case OBJ_FONT:
        return std::make_unique<CFontHandle>(h);
    case OBJ_BITMAP:
        return std::make_unique<CBitmapHandle>(h);
    case OBJ_REGION:
        return std::make_unique<CRgnHandle>(h);
    case OBJ_PAL:
        return std::make_unique<CPaletteHandle>(h);
    // Other kinds, such as device contexts or metafiles, still get a plain CGdiObjectHandle view:
    // CGdiObject::FromHandle answers for them, while every typed FromHandle refuses them through
    // its cast.
    default:
        return std::make_unique<CGdiObjectHandle>(h);
    }
}

// Stock objects and system-colour brushes are never really deleted, so any
// number of wrappers may hold one.
bool IsUndeletable(HGDIOBJ h) {
    // Walks every stock index from WHITE_BRUSH to DC_PEN; h is never null when Attach asks, so an
    // index that yields no object cannot match.
    for (int i = WHITE_BRUSH; i <= DC_PEN; ++i)
        if (::GetStockObject(i) == h)
            return true;
    // The brushes of the system colours, from COLOR_SCROLLBAR to COLOR_MENUBAR, count as shared
    // the same way as stock objects.
    for (int i = COLOR_SCROLLBAR; i <= COLOR_MENUBAR; ++i)
        if (::GetSysColorBrush(i) == h)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// CGdiObject

CGdiObject::~CGdiObject() {
    // Goes through Detach, so the map never keeps pointing at a wrapper that is being destroyed.
    DeleteObject();
}

// Looks in three places in turn: a permanent owner of kind T, then a temporary of kind T already
// held for h, then a new temporary view that the map owns until DeleteTempMap. The caller never
// owns the pointer it gets.
template <class T> T* CGdiObject::FromHandleAs(HGDIOBJ h) {
    if (h == nullptr)
        return nullptr;
    CGdiMap* pMap = CGdiMap::ForThisThread();
    if (pMap != nullptr) {
        // An owner of another kind fails the cast: for a handle owned by a CBrush,
        // CPen::FromHandle falls through, MakeView makes a CBrushHandle, the cast to CPen fails
        // and the answer is null.
        if (T* pOwner = dynamic_cast<T*>(pMap->LookupPermanent(h)))
            return pOwner;
        CGdiObject* pTemporary = pMap->LookupTemporary(h);
        // A temporary of another kind means the handle value was recycled.
        if (pTemporary != nullptr && pTemporary->m_hObject == h)
            if (T* p = dynamic_cast<T*>(pTemporary))
                return p;
    }
    // When the cast fails, the unique_ptr frees the view it has just made.
    std::unique_ptr<CGdiObject> pView = MakeView(h);
    T* p = dynamic_cast<T*>(pView.get());
    // Without a map (the thread is ending) a temporary would have no owner.
    if (p == nullptr || pMap == nullptr)
        return nullptr;
    // The map takes ownership here; p stays valid until the temporaries are deleted.
    pMap->AddTemporary(h, std::move(pView));
    return p;
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h) {
    return FromHandleAs<CGdiObject>(h);
}

// Every pointer that FromHandle handed out as a temporary is invalid after this call; permanent
// owners keep their entries.
void PASCAL CGdiObject::DeleteTempMap() {
    if (CGdiMap* pMap = CGdiMap::ForThisThread())
        pMap->DeleteTemporaries();
}

// Needs an empty wrapper and a handle of a kind that AcceptsObjectType takes. The thread's map
// records this wrapper as the handle's owner, so a later FromHandle finds it.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    ASSERT(m_hObject == nullptr);
    if (m_hObject != nullptr || h == nullptr || !AcceptsObjectType(::GetObjectType(h)))
        return FALSE;
    if (CGdiMap* pMap = CGdiMap::ForThisThread()) {
        // Two owners would delete the handle twice.
        CGdiObject* pOwner = pMap->LookupPermanent(h);
        // Attaching the same wrapper to its own handle again is allowed. A stock object or system
        // brush may have any number of owners, and the map records the last one.
        if (pOwner != nullptr && pOwner != this && !IsUndeletable(h))
            return FALSE;
        pMap->SetPermanent(h, this);
    }
    // Without a map, such as while the thread ends, the handle is still kept, just not findable
    // through FromHandle.
    m_hObject = h;
    return TRUE;
}

// Only for handles fresh from a Create call: a null from a failed creation gives FALSE, and a
// handle that Attach refuses is deleted instead of leaked.
BOOL CGdiObject::AttachNew(HGDIOBJ h) {
    if (h == nullptr)
        return FALSE;
    if (!Attach(h)) {
        // A fresh handle that cannot be kept must not leak.
        ::DeleteObject(h);
        return FALSE;
    }
    return TRUE;
}

// Every Create method checks this first, so a handle the wrapper already holds is neither replaced
// nor leaked.
bool CGdiObject::CanCreate() const {
    ASSERT(m_hObject == nullptr);
    return m_hObject == nullptr;
}

// Drops the map entry under this wrapper as owner before clearing the handle.
void CGdiObject::ForgetHandle() {
    if (m_hObject == nullptr)
        return;
    if (CGdiMap* pMap = CGdiMap::ForThisThread())
        pMap->RemovePermanent(m_hObject, this);
    m_hObject = nullptr;
}

// The caller takes over the handle; the wrapper is empty again and may Create anew.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    ForgetHandle();
    return h;
}

// Returns FALSE for an empty wrapper. Detaching first removes the map entry before the handle
// value can be reused by GDI.
BOOL CGdiObject::DeleteObject() {
    HGDIOBJ h = Detach();
    return h != nullptr && ::DeleteObject(h);
}

// Gives 0 for an empty wrapper or a null buffer, else the count of bytes that ::GetObject reports.
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    if (m_hObject == nullptr || lpObject == nullptr)
        return 0;
    return ::GetObject(m_hObject, nCount, lpObject);
}

// 0 for an empty wrapper, the same value ::GetObjectType gives for a handle that is no GDI object.
UINT CGdiObject::GetObjectType() const {
    return m_hObject == nullptr ? 0 : ::GetObjectType(m_hObject);
}

BOOL CGdiObject::UnrealizeObject() {
    return m_hObject != nullptr && ::UnrealizeObject(m_hObject);
}

// ---------------------------------------------------------------------------
// CPen

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    // Throws instead of leaving an empty pen behind.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CPen* PASCAL CPen::FromHandle(HPEN hPen) {
    return FromHandleAs<CPen>(hPen);
}

// Extended pens are accepted too, matching the way MakeView wraps them as pens.
bool CPen::AcceptsObjectType(DWORD nType) const {
    return nType == OBJ_PEN || nType == OBJ_EXTPEN;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return CanCreate() && AttachNew(::CreatePen(nPenStyle, nWidth, crColor));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) {
    return lpLogPen != nullptr && CanCreate() && AttachNew(::CreatePenIndirect(lpLogPen));
}

int CPen::GetLogPen(LOGPEN* pLogPen) const {
    return GetObject(sizeof(LOGPEN), pLogPen);
}

// ---------------------------------------------------------------------------
// CBrush

CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor) {
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(const CBitmap* pBitmap) {
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) {
    return FromHandleAs<CBrush>(hBrush);
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return CanCreate() && AttachNew(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    return CanCreate() && AttachNew(::CreateHatchBrush(nIndex, crColor));
}

// A null bitmap or an empty bitmap wrapper is refused before any GDI call is made.
BOOL CBrush::CreatePatternBrush(const CBitmap* pBitmap) {
    if (pBitmap == nullptr || pBitmap->m_hObject == nullptr || !CanCreate())
        return FALSE;
    return AttachNew(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return lpLogBrush != nullptr && CanCreate() && AttachNew(::CreateBrushIndirect(lpLogBrush));
}

// Attaches the shared system brush; IsUndeletable lets any number of wrappers hold it at the same
// time.
BOOL CBrush::CreateSysColorBrush(int nIndex) {
    return CanCreate() && AttachNew(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const {
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

// ---------------------------------------------------------------------------
// CFont

CFont* PASCAL CFont::FromHandle(HFONT hFont) {
    return FromHandleAs<CFont>(hFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return lpLogFont != nullptr && CanCreate() && AttachNew(::CreateFontIndirect(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                       BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet,
                       BYTE nOutPrecision, BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily,
                       LPCTSTR lpszFacename) {
    if (!CanCreate())
        return FALSE;
    return AttachNew(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                                  bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                                  nQuality, nPitchAndFamily, lpszFacename));
}

// nPointSize is in tenths of a point, for example 120 for 12 points; lfHeight carries it unchanged
// to CreatePointFontIndirect, which converts it.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    LOGFONT logFont;
    std::memset(&logFont, 0, sizeof(logFont));
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr)
        lstrcpyn(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (lpLogFont == nullptr || !CanCreate())
        return FALSE;
    // The attribute context of pDC supplies the resolution and mapping mode; without pDC the
    // screen's context is used.
    HDC hDC = pDC != nullptr ? pDC->m_hAttribDC : ::GetDC(nullptr);
    if (hDC == nullptr)
        return FALSE;
    // Tenths of a point to device pixels (720 per inch), then to the logical units
    // of the context's mapping mode; negative asks for that character height.
    POINT pt[2] = {{0, 0},
                   {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), lpLogFont->lfHeight, 720)}};
    ::DPtoLP(hDC, pt, 2);
    // Only the screen context that was fetched here is released; pDC's belongs to the caller.
    if (pDC == nullptr)
        ::ReleaseDC(nullptr, hDC);
    LOGFONT logFont = *lpLogFont;
    // Worked example: at 96 pixels per inch and 120 tenths, MulDiv(96, 120, 720) gives 16; with
    // MM_TEXT, DPtoLP leaves 16, so lfHeight becomes -16. The abs makes the sign independent of
    // the mapping mode's y direction.
    logFont.lfHeight = -std::abs(pt[1].y - pt[0].y);
    return AttachNew(::CreateFontIndirect(&logFont));
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    return GetObject(sizeof(LOGFONT), pLogFont);
}

// ---------------------------------------------------------------------------
// CBitmap

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) {
    return FromHandleAs<CBitmap>(hBitmap);
}

// The bitmap is loaded from the module that AfxGetResourceHandle names.
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    if (lpszResourceName == nullptr || !CanCreate())
        return FALSE;
    return AttachNew(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCE(nIDResource));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    return CanCreate() && AttachNew(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) {
    return lpBitmap != nullptr && CanCreate() && AttachNew(::CreateBitmapIndirect(lpBitmap));
}

// The bitmap is made to match pDC's output context m_hDC, not its attribute context.
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    if (pDC == nullptr || pDC->m_hDC == nullptr || !CanCreate())
        return FALSE;
    return AttachNew(AfxCreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const {
    return GetObject(sizeof(BITMAP), pBitMap);
}

// ---------------------------------------------------------------------------
// CRgn

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) {
    return FromHandleAs<CRgn>(hRgn);
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return CanCreate() && AttachNew(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return lpRect != nullptr && CanCreate() && AttachNew(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return CanCreate() && AttachNew(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return CanCreate() && AttachNew(::CreateEllipticRgn(x1, y1, x2, y2));
}

// Fewer than three points make no polygon, so such a call is refused before GDI is reached.
BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
    if (lpPoints == nullptr || nCount < 3 || !CanCreate())
        return FALSE;
    return AttachNew(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

// This region is the destination and must already exist. pRgn2 may be null only with RGN_COPY.
// Returns the region type ::CombineRgn reports, or ERROR.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    if (m_hObject == nullptr || pRgn1 == nullptr || pRgn1->m_hObject == nullptr)
        return ERROR;
    HRGN hRgn2 = pRgn2 != nullptr ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr;
    if (hRgn2 == nullptr && nCombineMode != RGN_COPY)
        return ERROR;
    return ::CombineRgn(*this, *pRgn1, hRgn2, nCombineMode);
}

// The destination must already hold a region, for example an empty CreateRectRgn(0, 0, 0, 0);
// otherwise the answer is ERROR.
int CRgn::CopyRgn(const CRgn* pRgnSrc) {
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

// FALSE whenever either side is empty, even when both are.
BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
    if (m_hObject == nullptr || pRgn == nullptr || pRgn->m_hObject == nullptr)
        return FALSE;
    return ::EqualRgn(*this, *pRgn);
}

int CRgn::OffsetRgn(int x, int y) {
    return m_hObject == nullptr ? ERROR : ::OffsetRgn(*this, x, y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const {
    if (m_hObject == nullptr || lpRect == nullptr)
        return ERROR;
    return ::GetRgnBox(*this, lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const {
    return m_hObject != nullptr && ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return m_hObject != nullptr && lpRect != nullptr && ::RectInRegion(*this, lpRect);
}

BOOL CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    return m_hObject != nullptr && ::SetRectRgn(*this, x1, y1, x2, y2);
}

BOOL CRgn::SetRectRgn(LPCRECT lpRect) {
    return lpRect != nullptr &&
           SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// ---------------------------------------------------------------------------
// CPalette

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette) {
    return FromHandleAs<CPalette>(hPalette);
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    return lpLogPalette != nullptr && CanCreate() && AttachNew(::CreatePalette(lpLogPalette));
}

// For a palette, GetObject writes a WORD count of entries; an empty wrapper or a failure gives 0.
int CPalette::GetEntryCount() const {
    WORD nEntries = 0;
    return GetObject(sizeof(nEntries), &nEntries) != 0 ? nEntries : 0;
}

// The negative height makes the rows run top-down, row 0 at the top. With 32 bits per pixel and
// BI_RGB no colour table is used; a 10 by 5 DIB takes 40 bytes per row and 200 bytes in all.
BITMAPINFO AfxTopDownDibHeader(int nWidth, int nHeight) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}
