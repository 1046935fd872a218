// Tests of Gdi.h: the GDI object wrappers, their ownership and the handle maps.
#include "native/gtest.h"
#include "tests/support/Misuse.h"

#include "framework/AfxResource.h"
#include "framework/CompatibleBitmap.h"
#include "framework/Dc.h"
#include "framework/Exception.h"
#include "framework/Gdi.h"
#include "framework/HandleMap.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every colour check compares GetPixel results against these exact COLORREF values, so the canvas
// fill and the pattern colours must use them unchanged.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// A memory context over a 32-bit bitmap of w by h pixels, filled white.
class CCanvas {
public:
    // The canvas is built in a fixed order: bitmap, then context, then selection, then fill. The
    // context has to exist before the bitmap can be selected into it.
    CCanvas(int w, int h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, so row 0 is the top row and GetPixel(x, y)
        // reads the pixels in the same order the tests write them.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        // A 32-bit DIB section gives a colour surface whose depth does not depend on the screen.
        // Its bit pointer is not used again, because every later access goes through the context.
        m_bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
        // Passing a null source makes a memory context compatible with the screen. It stays usable
        // only while the 32-bit bitmap is selected into it.
        dc.CreateCompatibleDC(nullptr);
        // The previous bitmap is kept so the destructor can select it back. That frees m_bitmap
        // from the context before the m_bitmap member is destroyed, since members are destroyed
        // after the destructor body runs.
        m_pOldBitmap = dc.SelectObject(&m_bitmap);
        // The fill gives every test a known starting colour, so pixels the test never draws read
        // as kWhite.
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    ~CCanvas() { dc.SelectObject(m_pOldBitmap); }

    // The context is public so tests can draw on the canvas and read its pixels directly.
    CDC dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap;
};

// Runs f and tells whether it threw a CResourceException (which it deletes).
template <class F> bool ThrowsResourceException(F f) {
    try {
        f();
    } catch (CException* e) {
        // Any other CException kind still reaches Delete and makes the result false. A call that
        // throws nothing also returns false.
        bool ok = e->IsKindOf(RUNTIME_CLASS(CResourceException));
        e->Delete();
        return ok;
    }
    return false;
}

// The maps of the test's thread start empty for every test.
class GdiTest : public ::testing::Test {
protected:
    // Temporaries made by FromHandle live in per-thread maps until they are deleted. Clearing them
    // after every test keeps pointer-identity checks in later tests from finding wrappers left
    // over from earlier ones.
    void TearDown() override { AfxDeleteTempGdiObjects(); }
};

} // namespace

// ---- ownership ------------------------------------------------------------------

TEST_F(GdiTest, EveryCreateCallMakesAnOwnedHandleThatDiesWithTheWrapper) {
    // The pattern must outlive every call to the lambdas that capture it by reference. The same
    // holds for the canvas and the logical records.
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, nullptr));
    CCanvas canvas(4, 4);
    LOGPEN logPen = {PS_DASH, {1, 0}, RGB(1, 2, 3)};
    LOGBRUSH logBrush = {BS_SOLID, RGB(4, 5, 6), 0};
    LOGFONT logFont = {};
    logFont.lfHeight = -12;
    lstrcpy(logFont.lfFaceName, "Arial");
    // The fields are in BITMAP order: type 0, width 4, height 4, 4 bytes per row, 1 plane, 1 bit
    // per pixel, and no bits.
    BITMAP bitmapInfo = {0, 4, 4, 4, 1, 1, nullptr};
    const POINT triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    struct {
        const char* name;
        DWORD kind;
        // Makes a wrapper, notes its handle's kind, answers the handle and destroys it.
        std::function<HGDIOBJ(DWORD&)> create;
    } cases[] = {
        {"pen", OBJ_PEN,
         [](DWORD& k) {
             CPen o;
             o.CreatePen(PS_SOLID, 2, kBlack);
             k = o.GetObjectType();
             // The handle value is copied out before the wrapper's destructor runs, so the caller
             // can probe a handle whose owner is already gone.
             return o.m_hObject;
         }},
        {"pen indirect", OBJ_PEN,
         [&](DWORD& k) {
             CPen o;
             o.CreatePenIndirect(&logPen);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"pen constructor", OBJ_PEN,
         [](DWORD& k) {
             CPen o(PS_SOLID, 1, kWhite);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"solid brush", OBJ_BRUSH,
         [](DWORD& k) {
             CBrush o;
             o.CreateSolidBrush(kBlack);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"hatch brush", OBJ_BRUSH,
         [](DWORD& k) {
             CBrush o;
             o.CreateHatchBrush(HS_CROSS, kBlack);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"pattern brush", OBJ_BRUSH,
         [&](DWORD& k) {
             CBrush o(&pattern);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"brush indirect", OBJ_BRUSH,
         [&](DWORD& k) {
             CBrush o;
             o.CreateBrushIndirect(&logBrush);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"font indirect", OBJ_FONT,
         [&](DWORD& k) {
             CFont o;
             o.CreateFontIndirect(&logFont);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"font", OBJ_FONT,
         [](DWORD& k) {
             CFont o;
             o.CreateFont(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"point font", OBJ_FONT,
         [](DWORD& k) {
             CFont o;
             o.CreatePointFont(80, "Marlett");
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"bitmap", OBJ_BITMAP,
         [](DWORD& k) {
             CBitmap o;
             o.CreateBitmap(3, 3, 1, 32, nullptr);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"bitmap indirect", OBJ_BITMAP,
         [&](DWORD& k) {
             CBitmap o;
             o.CreateBitmapIndirect(&bitmapInfo);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"compatible bitmap", OBJ_BITMAP,
         [&](DWORD& k) {
             CBitmap o;
             o.CreateCompatibleBitmap(&canvas.dc, 5, 5);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"rect region", OBJ_REGION,
         [](DWORD& k) {
             CRgn o;
             o.CreateRectRgn(0, 0, 5, 5);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"round region", OBJ_REGION,
         [](DWORD& k) {
             CRgn o;
             o.CreateRoundRectRgn(0, 0, 9, 9, 4, 4);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"elliptic region", OBJ_REGION,
         [](DWORD& k) {
             CRgn o;
             o.CreateEllipticRgn(0, 0, 9, 9);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
        {"polygon region", OBJ_REGION,
         [&](DWORD& k) {
             CRgn o;
             o.CreatePolygonRgn(triangle, 3, ALTERNATE);
             k = o.GetObjectType();
             return o.m_hObject;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DWORD kindWhileAlive = 0;
        // The kind is recorded while the wrapper still lives, because after the lambda returns the
        // handle no longer names an object.
        HGDIOBJ h = c.create(kindWhileAlive);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(c.kind, kindWhileAlive);
        // GetObjectType answers 0 for a handle that names no object. Getting 0 here shows the
        // wrapper's destructor deleted what it created.
        EXPECT_EQ(0u, ::GetObjectType(h));
    }
}

// The test covers the three ways ownership ends. Detach returns the handle to the caller,
// destruction deletes an attached handle, and DeleteObject deletes at once.
TEST_F(GdiTest, AttachOwnsDetachGivesBackAndDeleteObjectDeletesNow) {
    HBRUSH hKept = ::CreateSolidBrush(kBlack);
    {
        CBrush brush;
        ASSERT_TRUE(brush.Attach(hKept));
        // Detach returns the handle and clears m_hObject. The destructor at the end of the block
        // then has nothing to delete.
        EXPECT_EQ(hKept, brush.Detach());
        EXPECT_EQ(nullptr, brush.m_hObject);
    }
    // hKept is still a live brush here, because the detached wrapper did not delete it.
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), ::GetObjectType(hKept));

    HBRUSH hOwned = ::CreateSolidBrush(kBlack);
    {
        CBrush brush;
        ASSERT_TRUE(brush.Attach(hOwned));
    }
    // Attach made the wrapper the owner, so leaving the block deleted the brush.
    EXPECT_EQ(0u, ::GetObjectType(hOwned));

    CBrush brush;
    ASSERT_TRUE(brush.Attach(hKept));
    // DeleteObject releases the handle right away instead of waiting for the destructor.
    EXPECT_TRUE(brush.DeleteObject());
    EXPECT_EQ(0u, ::GetObjectType(hKept));
    // With no handle left, a second DeleteObject has nothing to delete and returns false.
    EXPECT_FALSE(brush.DeleteObject());
}

// Each case checks that a refused call leaves both the wrapper and the handle unchanged.
TEST_F(GdiTest, CreateAndAttachRefuseAHandleTheyCannotOwn) {
    CPen pen(PS_SOLID, 1, kBlack);
    HGDIOBJ hFirst = pen.m_hObject;
    // Creating again would lose the first handle.
    EXPECT_MISUSE_REFUSED(pen.CreatePen(PS_SOLID, 3, kWhite));
    // The refused create left the first pen in place, so no handle was leaked.
    EXPECT_EQ(hFirst, pen.m_hObject);

    // A second owner would delete the pen twice.
    CPen other;
    // hFirst already has an owner, so a second Attach is refused. The target wrapper stays empty.
    EXPECT_FALSE(other.Attach(hFirst));
    EXPECT_EQ(nullptr, other.m_hObject);

    // A wrapper takes only its own kind of object.
    CFont font;
    // A font wrapper turns down a pen handle, and the pen wrapper below turns down a brush handle
    // and a null handle.
    EXPECT_FALSE(font.Attach(hFirst));
    HBRUSH hBrush = ::CreateSolidBrush(kBlack);
    CPen penForBrush;
    EXPECT_FALSE(penForBrush.Attach(hBrush));
    EXPECT_FALSE(penForBrush.Attach(nullptr));
    EXPECT_FALSE(penForBrush.Attach(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(0x12345678))));
    ::DeleteObject(hBrush);

    // Stock objects and system-colour brushes are never really deleted, so any
    // number of wrappers may hold them.
    CBrush stock1, stock2, sys1, sys2;
    EXPECT_TRUE(stock1.Attach(::GetStockObject(GRAY_BRUSH)));
    EXPECT_TRUE(stock2.Attach(::GetStockObject(GRAY_BRUSH)));
    EXPECT_TRUE(sys1.CreateSysColorBrush(COLOR_WINDOW));
    EXPECT_TRUE(sys2.CreateSysColorBrush(COLOR_WINDOW));
}

TEST_F(GdiTest, ConstructorsThatCreateThrowWhenThePlatformRefuses) {
    CBitmap empty;
    // empty holds no bitmap, so making a pattern brush from it fails. A constructor has no return
    // value, so it reports the failure by throwing CResourceException.
    EXPECT_TRUE(ThrowsResourceException([&] { CBrush brush(&empty); }));
    EXPECT_TRUE(
        ThrowsResourceException([] { CBrush brush(static_cast<const CBitmap*>(nullptr)); }));
    // A solid brush of any colour is created, so this constructor throws nothing.
    EXPECT_FALSE(ThrowsResourceException([] { CBrush brush(RGB(1, 2, 3)); }));
}

// ---- FromHandle and temporaries -------------------------------------------------

TEST_F(GdiTest, FromHandleAnswersTheOwnerElseAKeptTemporaryThatNeverDeletes) {
    CFont owned;
    ASSERT_TRUE(owned.CreatePointFont(90, "Arial"));
    // The font wrapper converts to its handle, and looking that handle up returns the owning
    // object itself, not a copy.
    EXPECT_EQ(&owned, CFont::FromHandle(owned));
    EXPECT_EQ(&owned, CGdiObject::FromHandle(owned.m_hObject));

    HPEN hLoose = ::CreatePen(PS_SOLID, 1, kBlack);
    CPen* pView = CPen::FromHandle(hLoose);
    ASSERT_NE(nullptr, pView);
    EXPECT_EQ(hLoose, pView->m_hObject);
    // The temporary is kept, so a second lookup of the same handle returns the same pointer.
    EXPECT_EQ(pView, CPen::FromHandle(hLoose));
    // The generic lookup finds the same temporary, of the pen kind.
    CGdiObject* pGeneric = CGdiObject::FromHandle(hLoose);
    EXPECT_EQ(pView, pGeneric);
    // The temporary was made for CPen, so the base-class lookup returns an object whose runtime
    // class is CPen.
    EXPECT_TRUE(pGeneric->IsKindOf(RUNTIME_CLASS(CPen)));

    // Deleting the temporaries frees the wrappers but not the handles they viewed. pView is not
    // used after this line.
    AfxDeleteTempGdiObjects();
    EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), ::GetObjectType(hLoose));
    // An owner is not in the temporary map, so clearing the temporaries leaves it still found by
    // FromHandle.
    EXPECT_EQ(&owned, CFont::FromHandle(owned)); // owners are not temporaries
    ::DeleteObject(hLoose);
}

TEST_F(GdiTest, FromHandleOfAnotherKindOrNoObjectIsNull) {
    CPen pen(PS_SOLID, 1, kBlack);
    // The pen handle is cast to the brush type. The lookup checks the object's real kind and
    // answers null instead of wrapping a pen as a brush.
    EXPECT_EQ(nullptr, CBrush::FromHandle(reinterpret_cast<HBRUSH>(pen.m_hObject)));
    EXPECT_EQ(nullptr, CFont::FromHandle(nullptr));
    EXPECT_EQ(nullptr,
              CGdiObject::FromHandle(reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(0x7654321))));
    // An owner of the base class is not handed out as a pen; a pen view is.
    CGdiObject base;
    HPEN hPen = ::CreatePen(PS_SOLID, 1, kBlack);
    ASSERT_TRUE(base.Attach(hPen));
    // base owns hPen only as a plain CGdiObject. The typed lookup therefore makes a separate
    // temporary pen instead of handing back base.
    CPen* pPen = CPen::FromHandle(hPen);
    ASSERT_NE(nullptr, pPen);
    EXPECT_NE(static_cast<CGdiObject*>(pPen), &base);
    // The untyped lookup still finds the owner base.
    EXPECT_EQ(&base, CGdiObject::FromHandle(hPen));
}

TEST_F(GdiTest, ViewsBorrowAndADetachedOwnerIsNoLongerFound) {
    HBRUSH hBrush = ::CreateSolidBrush(kBlack);
    {
        CBrushHandle view(hBrush);
        EXPECT_EQ(hBrush, static_cast<HBRUSH>(view));
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), ::GetObjectType(hBrush));

    CBrush owner;
    ASSERT_TRUE(owner.Attach(hBrush));
    EXPECT_EQ(&owner, CBrush::FromHandle(hBrush));
    // After Detach the wrapper is no longer registered as owner. A lookup then falls back to a
    // fresh temporary that views the same handle.
    owner.Detach();
    CBrush* pAfter = CBrush::FromHandle(hBrush);
    EXPECT_NE(&owner, pAfter);
    // No one owns hBrush after the detach, so the test deletes it by hand. The temporary is
    // cleared in TearDown.
    EXPECT_EQ(hBrush, pAfter->m_hObject);
    ::DeleteObject(hBrush);
}

namespace {

// The thread writes pThreadView and hThreadViewHandle. The main thread reads them only after
// waiting for the thread to end.
struct SThreadProbe {
    HPEN hPen;
    CPen* pMainView;
    // This pointer is only compared by the main thread and never dereferenced, because the
    // thread's temporaries are gone once it ends.
    CPen* pThreadView;
    HGDIOBJ hThreadViewHandle;
};

DWORD WINAPI ProbeFromOtherThread(LPVOID pParam) {
    auto* pProbe = static_cast<SThreadProbe*>(pParam);
    pProbe->pThreadView = CPen::FromHandle(pProbe->hPen);
    // The handle is copied while the thread is still alive. After the thread ends, its temporary
    // is deleted and pThreadView no longer points at a live object.
    pProbe->hThreadViewHandle = pProbe->pThreadView->m_hObject;
    // The thread ends with its temporary still in its map.
    return 0;
}

} // namespace

// Each thread has its own temporary map. The same handle therefore gets a different view object on
// each thread, and a thread's exit clears only that thread's map.
TEST_F(GdiTest, EachThreadKeepsItsOwnTemporariesAndDropsThemWhenItEnds) {
    SThreadProbe probe = {::CreatePen(PS_SOLID, 1, kBlack), nullptr, nullptr, nullptr};
    probe.pMainView = CPen::FromHandle(probe.hPen);
    HANDLE hThread = ::CreateThread(nullptr, 0, &ProbeFromOtherThread, &probe, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    // The test waits at most 10 seconds. The wait also makes the thread's writes to probe visible
    // before they are read.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 10000));
    ::CloseHandle(hThread);
    EXPECT_NE(probe.pMainView, probe.pThreadView);
    EXPECT_EQ(probe.hPen, probe.hThreadViewHandle);
    // The thread's cleanup left the main thread's temporary alone, so the main thread's lookup
    // still returns its first view.
    EXPECT_EQ(probe.pMainView, CPen::FromHandle(probe.hPen));
    // Dropping the thread's temporaries did not delete the pen itself.
    EXPECT_EQ(static_cast<DWORD>(OBJ_PEN), ::GetObjectType(probe.hPen));
    ::DeleteObject(probe.hPen);
}

// ---- the kinds ------------------------------------------------------------------

TEST_F(GdiTest, LogicalRecordsReadBackWhatWasCreated) {
    CPen pen(PS_DOT, 1, RGB(10, 20, 30));
    LOGPEN logPen = {};
    // GetLogPen returns the number of bytes written, so a full record reads back as
    // sizeof(LOGPEN).
    ASSERT_EQ(static_cast<int>(sizeof(LOGPEN)), pen.GetLogPen(&logPen));
    EXPECT_EQ(static_cast<UINT>(PS_DOT), logPen.lopnStyle);
    EXPECT_EQ(RGB(10, 20, 30), logPen.lopnColor);

    CBrush brush(HS_DIAGCROSS, RGB(1, 2, 3));
    LOGBRUSH logBrush = {};
    ASSERT_NE(0, brush.GetLogBrush(&logBrush));
    EXPECT_EQ(static_cast<UINT>(BS_HATCHED), logBrush.lbStyle);
    EXPECT_EQ(static_cast<ULONG_PTR>(HS_DIAGCROSS), logBrush.lbHatch);

    CFont font;
    // Escapement and orientation are given in tenths of a degree, so 900 is 90 degrees. The face
    // name is stored and read back exactly as passed.
    ASSERT_TRUE(font.CreateFont(-15, 0, 900, 900, FW_BOLD, TRUE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                                0, 0, FF_SWISS, "Tahoma BOLD"));
    LOGFONT logFont = {};
    ASSERT_NE(0, font.GetLogFont(&logFont));
    EXPECT_EQ(-15, logFont.lfHeight);
    EXPECT_EQ(900, logFont.lfEscapement);
    EXPECT_EQ(FW_BOLD, logFont.lfWeight);
    EXPECT_TRUE(logFont.lfItalic);
    EXPECT_STREQ("Tahoma BOLD", logFont.lfFaceName);

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(7, 5, 1, 1, nullptr));
    BITMAP info = {};
    ASSERT_NE(0, bitmap.GetBitmap(&info));
    EXPECT_EQ(7, info.bmWidth);
    EXPECT_EQ(5, info.bmHeight);
    EXPECT_EQ(1, info.bmBitsPixel);

    CBitmap empty;
    // A wrapper with no handle reports 0 from both GetBitmap and GetObjectType, and neither call
    // fails hard.
    EXPECT_EQ(0, empty.GetBitmap(&info));
    EXPECT_EQ(0u, empty.GetObjectType());
}

// The expected heights repeat the point-to-logical conversion. For example, at 96 dpi, 80 tenths
// is 96·80/720 = 10.67, which rounds to 11, giving a height of -11.
TEST_F(GdiTest, PointFontsConvertTenthsOfAPointThroughTheContext) {
    CCanvas canvas(1, 1);
    const int dpi = canvas.dc.GetDeviceCaps(LOGPIXELSY);
    ASSERT_GT(dpi, 0);
    struct {
        int tenths;
        int mapMode;
        int expectedHeight;
    } cases[] = {
        {80, MM_TEXT, -::MulDiv(dpi, 80, 720)},
        {100, MM_TEXT, -::MulDiv(dpi, 100, 720)},
        {85, MM_TEXT, -::MulDiv(dpi, 85, 720)},
        // Twips: 1440 logical units per inch, from the rounded device height.
        {100, MM_TWIPS, -::MulDiv(::MulDiv(dpi, 100, 720), 1440, dpi)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths << " in map mode " << c.mapMode);
        canvas.dc.SetMapMode(c.mapMode);
        CFont font;
        ASSERT_TRUE(font.CreatePointFont(c.tenths, "Arial", &canvas.dc));
        LOGFONT logFont = {};
        font.GetLogFont(&logFont);
        // A tolerance of 1 allows for rounding that can differ between the two MulDiv calls and
        // the framework's own calculation.
        EXPECT_NEAR(c.expectedHeight, logFont.lfHeight, 1);
        EXPECT_STREQ("Arial", logFont.lfFaceName);
    }
    canvas.dc.SetMapMode(MM_TEXT);
    CFont screenFont;
    ASSERT_TRUE(screenFont.CreatePointFont(100, "Arial"));
    LOGFONT logFont = {};
    screenFont.GetLogFont(&logFont);
    EXPECT_LT(logFont.lfHeight, 0);
}

TEST_F(GdiTest, RegionsCombineAndAnswerHitTests) {
    // Two overlapping squares: a (0,0)-(10,10) and b (5,5)-(15,15). Probe points:
    // only in a, in both, only in b, in neither.
    const POINT onlyA = {2, 2}, both = {7, 7}, onlyB = {12, 12}, neither = {20, 20};
    struct {
        int mode;
        bool inOnlyA, inBoth, inOnlyB;
    } cases[] = {
        {RGN_AND, false, true, false},  {RGN_OR, true, true, true},    {RGN_XOR, true, false, true},
        {RGN_DIFF, true, false, false}, {RGN_COPY, true, true, false},
    };
    // Each mode combines the same pair a and b into a fresh result region. The four probe points
    // then show which parts the mode kept.
    CRgn a, b;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        CRgn result;
        ASSERT_TRUE(result.CreateRectRgn(0, 0, 0, 0));
        // RGN_COPY reads only the first source, so the second source is passed as null. The result
        // then equals a, which is why onlyB is outside.
        EXPECT_NE(ERROR, result.CombineRgn(&a, c.mode == RGN_COPY ? nullptr : &b, c.mode));
        EXPECT_EQ(c.inOnlyA, !!result.PtInRegion(onlyA));
        EXPECT_EQ(c.inBoth, !!result.PtInRegion(both));
        EXPECT_EQ(c.inOnlyB, !!result.PtInRegion(onlyB));
        EXPECT_FALSE(result.PtInRegion(neither));
    }

    CRgn none;
    EXPECT_EQ(ERROR, none.CombineRgn(&a, &b, RGN_OR)); // the target must exist
    CRgn target;
    ASSERT_TRUE(target.CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(ERROR, target.CombineRgn(nullptr, &b, RGN_OR));
    EXPECT_EQ(ERROR, target.CombineRgn(&a, nullptr, RGN_OR));
    // A source region that has no handle gives ERROR, just as a null source does.
    EXPECT_EQ(ERROR, target.CombineRgn(&a, &none, RGN_AND));
    EXPECT_FALSE(none.PtInRegion(0, 0));
    // A region without a handle also rejects hit tests and offsets.
    EXPECT_EQ(ERROR, none.OffsetRgn(1, 1));
}

TEST_F(GdiTest, RegionGeometryOperations) {
    CRgn rgn;
    RECT rect = {2, 3, 12, 8};
    ASSERT_TRUE(rgn.CreateRectRgnIndirect(&rect));
    RECT box = {};
    EXPECT_EQ(SIMPLEREGION, rgn.GetRgnBox(&box));
    EXPECT_TRUE(::EqualRect(&rect, &box));

    // The offset (10, 1) moves the box from (2,3)-(12,8) to (12,4)-(22,9). The inside rectangle at
    // (13,5) lies within it, and the outside one does not.
    EXPECT_EQ(SIMPLEREGION, rgn.OffsetRgn(POINT{10, 1}));
    rgn.GetRgnBox(&box);
    EXPECT_EQ(12, box.left);
    EXPECT_EQ(4, box.top);
    RECT inside = {13, 5, 14, 6}, outside = {0, 0, 3, 3};
    EXPECT_TRUE(rgn.RectInRegion(&inside));
    EXPECT_FALSE(rgn.RectInRegion(&outside));

    CRgn copy;
    ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
    // CopyRgn returns the kind of the copied region, which is SIMPLEREGION for a single rectangle.
    EXPECT_EQ(SIMPLEREGION, copy.CopyRgn(&rgn));
    EXPECT_TRUE(copy.EqualRgn(&rgn));
    // Resetting the copy to (0,0)-(1,1) makes it differ from rgn, which shows the copy does not
    // share state with its source.
    EXPECT_TRUE(copy.SetRectRgn(0, 0, 1, 1));
    EXPECT_FALSE(copy.EqualRgn(&rgn));

    // A rounded rectangle leaves its corners out.
    CRgn round;
    // The corners are rounded by a 10 by 10 ellipse, so (0,0) falls outside. The centre and the
    // middle of the top edge stay inside.
    ASSERT_TRUE(round.CreateRoundRectRgn(0, 0, 20, 20, 10, 10));
    EXPECT_FALSE(round.PtInRegion(0, 0));
    EXPECT_TRUE(round.PtInRegion(10, 10));
    EXPECT_TRUE(round.PtInRegion(10, 0));
}

TEST_F(GdiTest, PatternBrushRepeatsItsBitmap) {
    // A 2 by 2 checker of black and white; a monochrome pattern paints 0 bits in
    // the text colour and 1 bits in the background colour.
    const BYTE rows[] = {0x40, 0, 0x80, 0}; // word-aligned rows: 01, 10
    CBitmap checker;
    ASSERT_TRUE(checker.CreateBitmap(2, 2, 1, 1, rows));
    CBrush brush(&checker);
    CCanvas canvas(4, 4);
    canvas.dc.SetTextColor(kBlack);
    canvas.dc.SetBkColor(kWhite);
    RECT all = {0, 0, 4, 4};
    // The brush origin is (0,0), so the 2 by 2 tile repeats every two pixels. Each pixel's colour
    // then depends only on whether x+y is even.
    canvas.dc.FillRect(&all, &brush);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ((x + y) % 2 == 0 ? kBlack : kWhite, canvas.dc.GetPixel(x, y));
        }
}

TEST_F(GdiTest, PalettesReportTheirEntries) {
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[3];
    } palette = {0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    CPalette owned;
    ASSERT_TRUE(owned.CreatePalette(reinterpret_cast<LOGPALETTE*>(&palette)));
    EXPECT_EQ(3, owned.GetEntryCount());
    CPalette* pDefault =
        CPalette::FromHandle(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)));
    ASSERT_NE(nullptr, pDefault);
    EXPECT_GT(pDefault->GetEntryCount(), 0);
    // A create call given a null record is refused and reports false.
    EXPECT_FALSE(owned.CreatePalette(nullptr));
}

TEST_F(GdiTest, BitmapsLoadFromTheResourceHandle) {
    // Resource 101 of this program: 4 by 2 pixels, top row red, green, blue, white.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(101));
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(4, info.bmWidth);
    EXPECT_EQ(2, info.bmHeight);
    CCanvas canvas(4, 2);
    CDC source;
    ASSERT_TRUE(source.CreateCompatibleDC(&canvas.dc));
    CBitmap* pOld = source.SelectObject(&bitmap);
    // The loaded bitmap is copied into the 32-bit canvas, so GetPixel reads exact RGB values
    // whatever the format of the loaded bitmap.
    canvas.dc.BitBlt(0, 0, 4, 2, &source, 0, 0, SRCCOPY);
    // The previous bitmap is selected back before source is destroyed, so bitmap is no longer held
    // by a context.
    source.SelectObject(pOld);
    EXPECT_EQ(RGB(255, 0, 0), canvas.dc.GetPixel(0, 0));
    EXPECT_EQ(RGB(0, 255, 0), canvas.dc.GetPixel(1, 0));
    EXPECT_EQ(RGB(0, 0, 255), canvas.dc.GetPixel(2, 0));
    EXPECT_EQ(kBlack, canvas.dc.GetPixel(0, 1));

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(999));
    // A failed load leaves the wrapper empty. That is why the same wrapper can be used to load
    // again below.
    EXPECT_EQ(nullptr, missing.m_hObject);
    EXPECT_FALSE(missing.LoadBitmap(static_cast<LPCTSTR>(nullptr)));

    // A resource library without the bitmap: loading follows the handle.
    HMODULE hUser32 = ::GetModuleHandle("user32.dll");
    // Pointing the resource handle at user32 makes the lookup of ID 101 fail. Setting it back to
    // null restores the lookup that finds the program's own bitmap.
    AfxSetResourceHandle(hUser32);
    EXPECT_FALSE(missing.LoadBitmap(101));
    AfxSetResourceHandle(nullptr);
    EXPECT_TRUE(missing.LoadBitmap(101));
}

namespace {

// The pixels of hBitmap after the same drawing: a fill, a frame, text in the
// GUI font, a pattern raster operation and a mask blit.
std::vector<DWORD> DrawnPixels(HBITMAP hBitmap, int w, int h) {
    // Both bitmaps go through the same drawing steps, so any difference in their read-back pixels
    // comes from the bitmaps, not from the drawing.
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdc, hBitmap);
    RECT rect = {0, 0, w, h};
    ::FillRect(hdc, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    RECT frame = {2, 2, w - 2, h - 2};
    ::FrameRect(hdc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HGDIOBJ hOldFont = ::SelectObject(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(hdc, TRANSPARENT);
    ::TextOutA(hdc, 4, 3, "Zel Moxel", 9);
    ::SelectObject(hdc, hOldFont);
    HBRUSH hBrush = ::CreateSolidBrush(RGB(90, 120, 200));
    HGDIOBJ hOldBrush = ::SelectObject(hdc, hBrush);
    ::PatBlt(hdc, w / 2, 0, w / 4, h, PATINVERT);
    HBITMAP hMask = ::CreateBitmap(8, 8, 1, 1, nullptr);
    HDC hdcMask = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldMask = ::SelectObject(hdcMask, hMask);
    ::PatBlt(hdcMask, 0, 0, 8, 8, WHITENESS);
    ::PatBlt(hdcMask, 2, 2, 4, 4, BLACKNESS);
    ::SetBkColor(hdc, RGB(255, 255, 255));
    ::BitBlt(hdc, 1, 1, 8, 8, hdcMask, 0, 0, 0x00B8074A);
    ::SelectObject(hdcMask, hOldMask);
    ::DeleteDC(hdcMask);
    ::DeleteObject(hMask);
    ::SelectObject(hdc, hOldBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hdc, hOld);
    // The buffer holds one DWORD per pixel, matching the 32-bit top-down header that GetDIBits
    // fills it through.
    std::vector<DWORD> pixels(static_cast<size_t>(w * h));
    BITMAPINFO info = AfxTopDownDibHeader(w, h);
    ::GetDIBits(hdc, hBitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteDC(hdc);
    return pixels;
}

} // namespace

TEST_F(GdiTest, CompatibleBitmapsOfTheScreenAreDibSectionsThatDrawAsTheDisplaysOwnDo) {
    const int w = 64, h = 20;
    HDC hScreen = ::GetDC(nullptr);
    // The framework's bitmap and the display's own compatible bitmap get the same size, so their
    // pixels can be compared one to one.
    HBITMAP hOurs = AfxCreateCompatibleBitmap(hScreen, w, h);
    HBITMAP hDisplays = ::CreateCompatibleBitmap(hScreen, w, h);
    ASSERT_NE(nullptr, hOurs);
    ASSERT_NE(nullptr, hDisplays);
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section, so its return value shows whether
    // hOurs is one.
    EXPECT_EQ(static_cast<int>(sizeof(section)), ::GetObject(hOurs, sizeof(section), &section));
    EXPECT_EQ(32, section.dsBm.bmBitsPixel);
    EXPECT_EQ(w, section.dsBm.bmWidth);
    EXPECT_EQ(h, section.dsBm.bmHeight);
    // The same drawing must give equal pixel vectors on both bitmaps. Otherwise the DIB section
    // would look different when painted on screen.
    EXPECT_EQ(DrawnPixels(hDisplays, w, h), DrawnPixels(hOurs, w, h));
    ::DeleteObject(hOurs);
    ::DeleteObject(hDisplays);

    // An empty size still makes what CreateCompatibleBitmap makes of it.
    HBITMAP hEmpty = AfxCreateCompatibleBitmap(hScreen, 0, 0);
    // A zero size is accepted and still yields a handle, not a null.
    EXPECT_NE(nullptr, hEmpty);
    ::DeleteObject(hEmpty);
    ::ReleaseDC(nullptr, hScreen);

    // A memory context keeps the format of the bitmap it holds: its first
    // one is monochrome.
    CDC memory;
    // A memory context made from a null source starts out holding a monochrome bitmap. A bitmap
    // made compatible with it is therefore 1 bit per pixel.
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&memory, 8, 8));
    BITMAP info = {};
    mono.GetBitmap(&info);
    EXPECT_EQ(1, info.bmBitsPixel);
    // The monochrome bitmap is an ordinary device-dependent bitmap, not a DIB section, so
    // GetObject does not fill a full DIBSECTION for it.
    EXPECT_NE(static_cast<int>(sizeof(DIBSECTION)),
              ::GetObject(mono.m_hObject, sizeof(DIBSECTION), &section));
}
