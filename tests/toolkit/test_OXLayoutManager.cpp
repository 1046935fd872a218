/*
 * Checks how COXLayoutManager resolves constraints, how it keeps its records, and how it works
 * with a real container window. The table cases give CalcLayout a callback over a map of starting
 * rectangles. They then read each side's resolved nPos from the record that GetConstraint returns,
 * so resolution is checked without any window. The window tests build CRecordingContainer, a
 * framework window whose own procedure counts WM_SIZE, takes a snapshot of a watched control when
 * one arrives, and answers a private message. These tests show the manager moving controls before
 * the container sees the new size, passing messages on, and letting go of the window on Detach or
 * destruction. Rectangles are compared as text from RectText, so a failure prints coordinates
 * instead of bytes.
 */
#include "native/gtest.h"

#include "toolkit/OXLayoutManager.h"

#include <windows.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// --- Resolution over a table of control rectangles -----------------------------

// Current control rectangles in container client coordinates, by dialog id.
typedef std::map<UINT, RECT> RectTable;

// Rectangle source for CalcLayout: pContext must point at a RectTable. An id missing from the
// table returns FALSE, which is how id 99 stands for a control with no window and makes the
// layouts that name it fail.
BOOL ReadFromTable(void* pContext, UINT nID, RECT* pRect) {
    const RectTable* table = static_cast<const RectTable*>(pContext);
    const RectTable::const_iterator it = table->find(nID);
    if (it == table->end())
        return FALSE;
    *pRect = it->second;
    return TRUE;
}

// The resolved rectangle of a control after a layout.
RECT ResolvedRect(const COXLayoutManager& manager, UINT nID) {
    // An unmanaged id gives (-1,-1,-1,-1), which matches no expected rectangle in the table, so a
    // lost record fails the comparison instead of passing by chance.
    const COXWndConstraint* pRecord = manager.GetConstraint(nID);
    if (pRecord == NULL)
        return RECT{-1, -1, -1, -1};
    return RECT{pRecord->sc[OX_LMSI_LEFT].nPos, pRecord->sc[OX_LMSI_TOP].nPos,
                pRecord->sc[OX_LMSI_RIGHT].nPos, pRecord->sc[OX_LMSI_BOTTOM].nPos};
}

// Four ints take at most 44 characters with their signs, and the punctuation adds 7, so 51
// characters plus the terminator fit in the 64-byte buffer.
std::string RectText(const RECT& rc) {
    char text[64];
    wsprintfA(text, "(%d,%d)-(%d,%d)", static_cast<int>(rc.left), static_cast<int>(rc.top),
              static_cast<int>(rc.right), static_cast<int>(rc.bottom));
    return text;
}

// The arguments of one SetConstraint call, applied in table order. nBase 0 ties the side to the
// container, as the cases with base 0 resolve against 400 by 300.
struct Tie {
    UINT nID;
    int nSides;
    int nType;
    int nOffset;
    UINT nBase;
};

// One row of the table test: the ties to set, the container size to lay out at, and the control to
// check.
struct LayoutCase {
    const char* name;
    std::vector<Tie> ties;
    int cx, cy;      // container size
    UINT nID;        // the control whose resolved rectangle is checked
    BOOL bOk;        // whether the layout succeeds
    RECT rcExpected; // checked only when it does
};

// Control 10 is 100 by 30 at (20, 30); control 11 is 50 by 40 at (0, 0);
// control 12 spans 0 to 101 horizontally. Id 99 has no window.
const RectTable kControls = {
    {10, RECT{20, 30, 120, 60}},
    {11, RECT{0, 0, 50, 40}},
    {12, RECT{0, 200, 101, 220}},
};

// Traced examples. RightEdge: 400 - 10 = 390, and the width of 100 is kept, so the left side is
// 290. TopBelowBaseBottom: the bottom of control 11 (40) + 5 = 45, and the height of 30 gives 75.
// RightOfLabel: the right of 11 is 390, so its left is 340; 340 - 5 = 335 and 235.
// ProportionTruncates: 50% of 101 is 50.5, which becomes 50; -50% becomes -50, toward zero.
// OneCallTiesSeveralSides adds +5 to every side: 5, 5, 405, 305. For the last case, a width of 100
// would put the right side past INT_MAX.
const LayoutCase kLayoutCases[] = {
    {"RightEdgeKeepsDistanceAndWidth",
     {{10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0}},
     400,
     300,
     10,
     TRUE,
     {290, 30, 390, 60}},
    {"BottomEdgeKeepsDistanceAndHeight",
     {{10, OX_LMS_BOTTOM, OX_LMT_SAME, -20, 0}},
     400,
     300,
     10,
     TRUE,
     {20, 250, 120, 280}},
    {"BothHorizontalSidesStretch",
     {{10, OX_LMS_LEFT, OX_LMT_SAME, 10, 0}, {10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0}},
     400,
     300,
     10,
     TRUE,
     {10, 30, 390, 60}},
    {"OneCallTiesSeveralSides",
     {{10, OX_LMS_ANY, OX_LMT_SAME, 5, 0}},
     400,
     300,
     10,
     TRUE,
     {5, 5, 405, 305}},
    {"TopBelowBaseBottom",
     {{10, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 11}},
     400,
     300,
     10,
     TRUE,
     {20, 45, 120, 75}},
    {"TopFollowsMovedBase",
     {{11, OX_LMS_BOTTOM, OX_LMT_SAME, -100, 0}, {10, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 11}},
     400,
     300,
     10,
     TRUE,
     {20, 205, 120, 235}},
    {"BaseNamedBeforeItIsConstrained",
     {{10, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 11}, {11, OX_LMS_BOTTOM, OX_LMT_SAME, -100, 0}},
     400,
     300,
     10,
     TRUE,
     {20, 205, 120, 235}},
    {"LeftSameAsBaseLeft",
     {{10, OX_LMS_LEFT, OX_LMT_SAME, 7, 12}},
     400,
     300,
     10,
     TRUE,
     {7, 30, 107, 60}},
    {"RightOppositeIsBaseLeft",
     {{10, OX_LMS_RIGHT, OX_LMT_OPPOSITE, -4, 11}},
     400,
     300,
     10,
     TRUE,
     {-104, 30, -4, 60}},
    {"RightOfLabelFollowsLeftOfValue",
     {{11, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0}, {10, OX_LMS_RIGHT, OX_LMT_OPPOSITE, -5, 11}},
     400,
     300,
     10,
     TRUE,
     {235, 30, 335, 60}},
    {"BottomOppositeOfContainerIsItsTop",
     {{10, OX_LMS_BOTTOM, OX_LMT_OPPOSITE, 50, 0}},
     400,
     300,
     10,
     TRUE,
     {20, 20, 120, 50}},
    {"ProportionOfContainer",
     {{10, OX_LMS_LEFT, OX_LMT_PROPORTIONAL, 50, 0}},
     400,
     300,
     10,
     TRUE,
     {200, 30, 300, 60}},
    {"ProportionTruncates",
     {{10, OX_LMS_LEFT, OX_LMT_PROPORTIONAL, 50, 12}},
     400,
     300,
     10,
     TRUE,
     {50, 30, 150, 60}},
    {"NegativeProportionTruncatesTowardZero",
     {{10, OX_LMS_LEFT, OX_LMT_PROPORTIONAL, -50, 12}},
     400,
     300,
     10,
     TRUE,
     {-50, 30, 50, 60}},
    {"OtherKindIsNearSidePlusOffset",
     {{10, OX_LMS_BOTTOM, 7, 15, 0}},
     400,
     300,
     10,
     TRUE,
     {20, -15, 120, 15}},
    {"OtherKindOnBaseControl",
     {{10, OX_LMS_RIGHT, 0, 15, 12}},
     400,
     300,
     10,
     TRUE,
     {-85, 30, 15, 60}},
    {"TwoControlsInACircle",
     {{10, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 11}, {11, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 10}},
     400,
     300,
     10,
     FALSE,
     {}},
    {"SideTiedToItsOwnControl", {{10, OX_LMS_LEFT, OX_LMT_SAME, 0, 10}}, 400, 300, 10, FALSE, {}},
    {"OppositeSidesTiedToEachOther",
     {{10, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 10}, {10, OX_LMS_RIGHT, OX_LMT_OPPOSITE, 0, 10}},
     400,
     300,
     10,
     FALSE,
     {}},
    {"ManagedControlWithoutWindow",
     {{99, OX_LMS_LEFT, OX_LMT_SAME, 0, 0}},
     400,
     300,
     99,
     FALSE,
     {}},
    {"BaseWithoutWindow", {{10, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 99}}, 400, 300, 10, FALSE, {}},
    {"OffsetBeyondAnyCoordinate",
     {{10, OX_LMS_LEFT, OX_LMT_SAME, 0x7FFFFFFF, 11}},
     400,
     300,
     10,
     FALSE,
     {}},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Value-parameterised fixture. The PrintTo above makes gtest show the case name instead of the
// struct's bytes.
class OXLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// A fresh manager for each case, so no record or cached reading carries over between rows.
TEST_P(OXLayoutTable, ResolvesToExpectedRect) {
    const LayoutCase& c = GetParam();
    COXLayoutManager manager;
    // ASSERT stops the case at the first refused tie, since resolving a partial set would test
    // something else.
    for (const Tie& tie : c.ties)
        ASSERT_TRUE(manager.SetConstraint(tie.nID, tie.nSides, tie.nType, tie.nOffset, tie.nBase));
    // A mutable copy, because the callback takes a non-const context and kConstrols itself is
    // const.
    RectTable controls = kControls;
    // Every case is laid out at its own cx and cy. Cases that expect failure leave rcExpected
    // zeroed and never compare it.
    EXPECT_EQ(c.bOk, manager.CalcLayout(c.cx, c.cy, ReadFromTable, &controls));
    if (c.bOk) {
        EXPECT_EQ(RectText(c.rcExpected), RectText(ResolvedRect(manager, c.nID)));
    }
}

// The generator uses each case's name as the test name, so every name must be unique and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OXLayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

// Only the right side is tied, so the vertical axis is never written back from later readings.
TEST(OXLayoutResolution, ResizeMovesOnlyConstrainedAxes) {
    COXLayoutManager manager;
    RectTable controls = kControls;
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.CalcLayout(400, 300, ReadFromTable, &controls));
    EXPECT_EQ(RectText({290, 30, 390, 60}), RectText(ResolvedRect(manager, 10)));

    // The program moves and widens the control; the vertical axis, never
    // constrained, stays where the first layout read it, while the free left
    // side takes the new width.
    controls[10] = RECT{0, 100, 150, 140};
    // The second layout: right = 500 - 10 = 490; the new width of 150 gives a left of 340; top and
    // bottom stay at 30 and 60 from the first reading.
    ASSERT_TRUE(manager.CalcLayout(500, 300, ReadFromTable, &controls));
    EXPECT_EQ(RectText({340, 30, 490, 60}), RectText(ResolvedRect(manager, 10)));
}

// Control 10's left depends on 11's right and 11's left on 10's right, so neither can be resolved
// first.
TEST(OXLayoutResolution, FailedLayoutRetriesFromClearedCaches) {
    COXLayoutManager manager;
    RectTable controls = kControls;
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 11));
    ASSERT_TRUE(manager.SetConstraint(11, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 10));
    EXPECT_FALSE(manager.CalcLayout(400, 300, ReadFromTable, &controls));

    // Breaking the circle lets the next layout succeed: no side is left
    // marked as being resolved.
    ASSERT_TRUE(manager.RemoveConstraint(11, OX_LMS_LEFT));
    // With 11 left free at 0..50, the left of 10 is 11's right (50) + 0 = 50, and its width of 100
    // gives a right of 150.
    ASSERT_TRUE(manager.CalcLayout(400, 300, ReadFromTable, &controls));
    EXPECT_EQ(RectText({50, 30, 150, 60}), RectText(ResolvedRect(manager, 10)));
}

// --- Records ------------------------------------------------------------------

TEST(OXLayoutRecords, SetConstraintManagesBaseFirst) {
    // An empty manager finds nothing and answers -1.
    COXLayoutManager manager;
    EXPECT_EQ(-1, manager.FindChild(10));
    // Naming base 11 makes it managed before control 10's own record, so 11 takes index 0 and 10
    // takes index 1.
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 11));
    EXPECT_EQ(0, manager.FindChild(11));
    EXPECT_EQ(1, manager.FindChild(10));
    // AddChild of an id already managed returns its existing index instead of adding a duplicate.
    EXPECT_EQ(1, manager.AddChild(10));
    // A new id is appended after the two existing records.
    EXPECT_EQ(2, manager.AddChild(12));

    // The base is managed with every side unset.
    const COXWndConstraint* pBase = manager.GetConstraint(11);
    ASSERT_NE(nullptr, pBase);
    // The base record's four sides are all checked as unset.
    for (const OXSideConstraint& side : pBase->sc)
        EXPECT_FALSE(side.IsSet());
}

// Id 0 is refused both for AddChild and for SetConstraint, since 0 as a base means the container.
TEST(OXLayoutRecords, InvalidIdsAreRefused) {
    COXLayoutManager manager;
    EXPECT_EQ(-1, manager.AddChild(0));
    EXPECT_FALSE(manager.SetConstraint(0, OX_LMS_TOP, OX_LMT_SAME, 5, 0));
    // RemoveConstraint on an id that was never managed fails, and GetConstraint gives null.
    EXPECT_FALSE(manager.RemoveConstraint(10, OX_LMS_ANY));
    EXPECT_EQ(nullptr, manager.GetConstraint(10));
    // Without records a layout has nothing to do.
    EXPECT_TRUE(manager.OnSize(400, 300));
}

TEST(OXLayoutRecords, RemoveConstraintResetsOnlyNamedSides) {
    COXLayoutManager manager;
    // OX_LMS_ANY sets all four sides to base 11, so the removal below can be checked side by side.
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_ANY, OX_LMT_SAME, 5, 11));
    ASSERT_TRUE(manager.RemoveConstraint(10, OX_LMS_TOP | OX_LMS_RIGHT));
    const COXWndConstraint* pRecord = manager.GetConstraint(10);
    ASSERT_NE(nullptr, pRecord);
    EXPECT_FALSE(pRecord->sc[OX_LMSI_TOP].IsSet());
    // A removed side loses its base as well as its set flag.
    EXPECT_EQ(0u, pRecord->sc[OX_LMSI_TOP].nBaseWnd);
    EXPECT_FALSE(pRecord->sc[OX_LMSI_RIGHT].IsSet());
    // Bottom and left were not named in the removal, so they stay set and keep base 11.
    EXPECT_TRUE(pRecord->sc[OX_LMSI_BOTTOM].IsSet());
    EXPECT_EQ(11u, pRecord->sc[OX_LMSI_LEFT].nBaseWnd);
}

// --- Real containers ----------------------------------------------------------

// A private message the container answers itself, to see results pass through.
const UINT kQueryMsg = WM_APP + 1;
// A nonzero answer tells this procedure's reply apart from the 0 that default handling returns for
// an application message.
const LRESULT kQueryAnswer = 1234;

// A framework window that records what its own procedure sees: the number of
// WM_SIZE messages and where the watched control stood when the last one came.
class CRecordingContainer : public CWnd {
public:
    // m_nWatchedID 0 means no control is watched until a test names one.
    CRecordingContainer() : m_nSizes(0), m_nWatchedID(0), m_rcAtSize{}, m_pDetachOnDestroy(NULL) {}

    // A top-level popup at the screen origin. WS_CLIPCHILDREN keeps the container's own painting
    // off its controls.
    BOOL Make(int cx, int cy) {
        return CreateEx(0, NULL, "layout", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy,
                        NULL, NULL);
    }
    // The control id travels in the HMENU argument, as CreateWindowEx expects for child windows.
    // rc is in container client coordinates.
    HWND AddControl(UINT nID, const RECT& rc) {
        return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rc.left, rc.top,
                                 rc.right - rc.left, rc.bottom - rc.top, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), NULL, NULL);
    }
    // GetDlgItem looks the id up each time, so the result is whichever child holds the id now. A
    // missing child leaves the rectangle at -1s.
    RECT ControlRect(UINT nID) const {
        RECT rc = {-1, -1, -1, -1};
        HWND hChild = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
        if (hChild != NULL && ::GetWindowRect(hChild, &rc))
            ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    // SetWindowPos delivers WM_SIZE before it returns, so the test can check its effects right
    // after Resize.
    void Resize(int cx, int cy) {
        ::SetWindowPos(m_hWnd, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The number of WM_SIZE messages that reached this procedure.
    int m_nSizes;
    UINT m_nWatchedID;
    // Where the watched control stood when the last WM_SIZE reached this procedure, in client
    // coordinates.
    RECT m_rcAtSize;
    COXLayoutManager* m_pDetachOnDestroy; // not owned

protected:
    // The snapshot at WM_SIZE shows whether controls had already moved when the container saw the
    // size. kQueryMsg returns without reaching the base procedure, so getting kQueryAnswer back
    // proves the message passed through any subclass to here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_SIZE:
            m_nSizes++;
            m_rcAtSize = ControlRect(m_nWatchedID);
            break;
        case WM_DESTROY:
            // As a form view does: the manager lets go while the window dies.
            if (m_pDetachOnDestroy != NULL)
                m_pDetachOnDestroy->Detach();
            break;
        case kQueryMsg:
            return kQueryAnswer;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The current window procedure, used to see whether the manager has subclassed the container and
// later restored it.
WNDPROC CurrentProc(HWND hWnd) {
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

const RECT kLabel = {20, 30, 120, 60};
const RECT kButton = {10, 10, 60, 40};

// Control 10 is watched so the WM_SIZE snapshot records where it stood.
TEST(OXLayoutWindow, LaysOutBeforeContainerSeesSize) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(10, kLabel));
    container.m_nWatchedID = 10;
    COXLayoutManager manager(&container);
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.RedrawLayout());
    EXPECT_EQ(RectText({290, 30, 390, 60}), RectText(container.ControlRect(10)));

    // Counted from here, because creating and laying out the window already produced sizes.
    const int nSizes = container.m_nSizes;
    container.Resize(500, 200);
    EXPECT_EQ(nSizes + 1, container.m_nSizes);
    // The snapshot already shows 500 - 10 = 490 and 390, so the layout ran before the container's
    // procedure handled WM_SIZE.
    EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(container.m_rcAtSize));
    EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(container.ControlRect(10)));
    // After subclassing, a private message still reaches the container's procedure and its result
    // comes back.
    EXPECT_EQ(kQueryAnswer, container.SendMessage(kQueryMsg));
}

// The call-list view's arrangement: a list 10 pixels from the left and right
// edges, its top 5 below a button and its bottom 20 above the form's bottom,
// and a counter whose top stays 3 below the list.
TEST(OXLayoutWindow, ControlsFollowTheirBases) {
    // Traced at 400 by 300: the list spans 10..390 across; its top is the button's bottom (40) + 5
    // = 45 and its bottom is 300 - 20 = 280. The counter's top is 280 + 3 = 283, and its height of
    // 15 gives 298. At 600 by 500 these become 590, 480, 483 and 498.
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(1, kButton));
    ASSERT_NE(nullptr, container.AddControl(2, RECT{0, 0, 50, 50}));
    ASSERT_NE(nullptr, container.AddControl(3, RECT{10, 260, 80, 275}));
    COXLayoutManager manager;
    ASSERT_TRUE(manager.Attach(&container));
    ASSERT_TRUE(manager.SetConstraint(2, OX_LMS_LEFT, OX_LMT_SAME, 10, 0));
    ASSERT_TRUE(manager.SetConstraint(2, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.SetConstraint(2, OX_LMS_TOP, OX_LMT_OPPOSITE, 5, 1));
    ASSERT_TRUE(manager.SetConstraint(2, OX_LMS_BOTTOM, OX_LMT_SAME, -20, 0));
    ASSERT_TRUE(manager.SetConstraint(3, OX_LMS_TOP, OX_LMT_OPPOSITE, 3, 2));
    ASSERT_TRUE(manager.RedrawLayout());
    EXPECT_EQ(RectText({10, 45, 390, 280}), RectText(container.ControlRect(2)));
    EXPECT_EQ(RectText({10, 283, 80, 298}), RectText(container.ControlRect(3)));

    container.Resize(600, 500);
    // The button has no constraint and keeps its place.
    EXPECT_EQ(RectText(kButton), RectText(container.ControlRect(1)));
    EXPECT_EQ(RectText({10, 45, 590, 480}), RectText(container.ControlRect(2)));
    EXPECT_EQ(RectText({10, 483, 80, 498}), RectText(container.ControlRect(3)));
}

// Counts the paints of a control through a subclass of its procedure.
struct SPaintCount {
    static int s_nPaints;
    static WNDPROC s_pOld;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT)
            s_nPaints++;
        return ::CallWindowProcA(s_pOld, hWnd, message, wParam, lParam);
    }
};
int SPaintCount::s_nPaints = 0;
WNDPROC SPaintCount::s_pOld = NULL;

// A resize moves the controls and leaves their paint to the container's next
// paint: painted at once, a control would be drawn at its old place first and
// once more after the move.
TEST(OXLayoutWindow, MovedControlsPaintOnceWithTheContainer) {
    // The label's right side is tied so that a resize moves it.
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    HWND hLabel = container.AddControl(10, kLabel);
    ASSERT_NE(nullptr, hLabel);
    COXLayoutManager manager(&container);
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.RedrawLayout());
    // Pending paints are flushed first, so the count below starts from a window with nothing left
    // to draw.
    container.UpdateWindow();

    SPaintCount::s_nPaints = 0;
    SPaintCount::s_pOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hLabel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SPaintCount::Proc)));
    // The resize moves the label to 390..490 while the subclass counts its WM_PAINT messages.
    container.Resize(500, 300);
    EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(container.ControlRect(10)));
    EXPECT_EQ(0, SPaintCount::s_nPaints);
    // The label is left with a pending update region instead of being painted during the resize.
    EXPECT_TRUE(::GetUpdateRect(hLabel, NULL, FALSE));
    container.UpdateWindow();
    EXPECT_EQ(1, SPaintCount::s_nPaints);
    EXPECT_FALSE(::GetUpdateRect(hLabel, NULL, FALSE));
    ::SetWindowLongPtrA(hLabel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SPaintCount::s_pOld));
}

// The manager keeps the handle it found for an ID: a control made again,
// given another ID or moved to another parent is looked up afresh, and the one
// that holds the ID now is laid out, the old one left alone; a hidden
// container's controls are laid out all the same.
TEST(OXLayoutWindow, TheControlThatHoldsTheIdNowIsLaidOut) {
    // Four ways the window behind id 10 can change between two layouts.
    enum Change { kRemade, kRenumbered, kReparented, kHidden };
    const struct {
        const char* name;
        Change change;
    } cases[] = {{"made again", kRemade},
                 {"given another id", kRenumbered},
                 {"moved to another parent", kReparented},
                 {"container hidden", kHidden}};
    // Each case gets its own containers and manager, so a change in one case cannot leak into the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second container exists only as the new parent in the reparent case.
        CRecordingContainer container, other;
        ASSERT_TRUE(container.Make(400, 300));
        ASSERT_TRUE(other.Make(100, 100));
        HWND hOld = container.AddControl(10, kLabel);
        ASSERT_NE(nullptr, hOld);
        COXLayoutManager manager(&container);
        ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
        ASSERT_TRUE(manager.RedrawLayout());
        ASSERT_EQ(RectText({290, 30, 390, 60}), RectText(container.ControlRect(10)));

        switch (c.change) {
        case kRemade:
            ::DestroyWindow(hOld);
            // The old window is gone, so the check of its rectangle below is skipped.
            hOld = NULL;
            break;
        case kRenumbered:
            ::SetWindowLongPtrA(hOld, GWLP_ID, 11);
            break;
        case kReparented:
            ::SetParent(hOld, other.m_hWnd);
            break;
        case kHidden:
            container.ShowWindow(SW_HIDE);
            break;
        }
        // In every case but kHidden, a new 50-wide control takes id 10 at (20, 70).
        if (c.change != kHidden) {
            ASSERT_NE(nullptr, container.AddControl(10, RECT{20, 70, 70, 90}));
        }
        container.Resize(500, 200);
        if (c.change == kHidden) {
            // A hidden container is still laid out: 500 - 10 = 490 and 390.
            EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(container.ControlRect(10)));
            continue;
        }
        // The new control's width (50) on the tied right edge; the free
        // axis is left to the resolver's first reading.
        const RECT rcNew = container.ControlRect(10);
        EXPECT_EQ(440, rcNew.left);
        EXPECT_EQ(490, rcNew.right);
        // The old window keeps the 290..390 of the first layout, measured against whatever parent
        // it now has.
        if (hOld != NULL) {
            RECT rcOld;
            ASSERT_TRUE(::GetWindowRect(hOld, &rcOld));
            ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hOld), reinterpret_cast<POINT*>(&rcOld), 2);
            EXPECT_EQ(RectText({290, 30, 390, 60}), RectText(rcOld));
        }
    }
}

// The program moves the label down to y 100, but the tie controls only the horizontal axis.
TEST(OXLayoutWindow, FreeAxisReturnsToFirstReadPosition) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    HWND hLabel = container.AddControl(10, kLabel);
    ASSERT_NE(nullptr, hLabel);
    COXLayoutManager manager(&container);
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.RedrawLayout());

    ::SetWindowPos(hLabel, NULL, 0, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    container.Resize(450, 300);
    // 450 - 10 = 440, width 100, and the top goes back to the 30 read at the first layout.
    EXPECT_EQ(RectText({340, 30, 440, 60}), RectText(container.ControlRect(10)));
}

TEST(OXLayoutWindow, RemovedConstraintKeepsLastLayoutPosition) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(10, kLabel));
    COXLayoutManager manager(&container);
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.RedrawLayout());
    // The right tie is removed after one layout, leaving the label with no set side.
    ASSERT_TRUE(manager.RemoveConstraint(10, OX_LMS_RIGHT));

    container.Resize(600, 300);
    container.Resize(650, 300);
    // Two later resizes leave the label at 290..390, where the last layout put it.
    EXPECT_EQ(RectText({290, 30, 390, 60}), RectText(container.ControlRect(10)));
}

TEST(OXLayoutWindow, ZeroSizeMovesNothing) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(10, kLabel));
    COXLayoutManager manager(&container);
    // 50% of 400 puts the left side at 200.
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_LEFT, OX_LMT_PROPORTIONAL, 50, 0));
    ASSERT_TRUE(manager.RedrawLayout());

    const int nSizes = container.m_nSizes;
    // A minimise reports a 0 by 0 client, and the message still reaches the container.
    container.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(nSizes + 1, container.m_nSizes);
    // OnSize with a zero width or height reports success. The label stays at 200 rather than at
    // 50% of 0.
    EXPECT_TRUE(manager.OnSize(0, 300));
    EXPECT_TRUE(manager.OnSize(400, 0));
    EXPECT_EQ(RectText({200, 30, 300, 60}), RectText(container.ControlRect(10)));
}

TEST(OXLayoutWindow, CircleMovesNoControl) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(1, kButton));
    ASSERT_NE(nullptr, container.AddControl(10, kLabel));
    ASSERT_NE(nullptr, container.AddControl(11, RECT{0, 100, 50, 140}));
    COXLayoutManager manager(&container);
    // The button's tie could be resolved alone: at 500 wide it would be 440..490.
    ASSERT_TRUE(manager.SetConstraint(1, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 11));
    ASSERT_TRUE(manager.SetConstraint(11, OX_LMS_LEFT, OX_LMT_OPPOSITE, 0, 10));

    // The circle between 10 and 11 fails the whole layout.
    EXPECT_FALSE(manager.RedrawLayout());
    container.Resize(500, 300);
    // The button stays at kButton too, so a failed layout moves no control, not even one whose
    // ties resolve.
    EXPECT_EQ(RectText(kButton), RectText(container.ControlRect(1)));
    EXPECT_EQ(RectText(kLabel), RectText(container.ControlRect(10)));
    EXPECT_EQ(RectText({0, 100, 50, 140}), RectText(container.ControlRect(11)));
}

TEST(OXLayoutWindow, TieChildKeepsCurrentDistances) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(10, RECT{300, 250, 380, 280}));
    COXLayoutManager manager(&container);
    // TieChild records the current distances: 400 - 380 = 20 to the right edge and 300 - 280 = 20
    // to the bottom.
    ASSERT_TRUE(manager.TieChild(10, OX_LMS_RIGHT | OX_LMS_BOTTOM));
    // Id 99 has no control, so there is no distance to keep.
    EXPECT_FALSE(manager.TieChild(99, OX_LMS_RIGHT));

    container.Resize(500, 350);
    // At 500 by 350 the right and bottom sides become 480 and 330, and the 80 by 30 size is kept.
    EXPECT_EQ(RectText({400, 300, 480, 330}), RectText(container.ControlRect(10)));
}

TEST(OXLayoutWindow, DetachRestoresProcedure) {
    CRecordingContainer container;
    ASSERT_TRUE(container.Make(400, 300));
    ASSERT_NE(nullptr, container.AddControl(10, kLabel));
    const WNDPROC pfnBefore = CurrentProc(container.m_hWnd);
    COXLayoutManager manager(&container);
    // Attaching through the constructor replaces the container's procedure.
    EXPECT_NE(pfnBefore, CurrentProc(container.m_hWnd));
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(manager.RedrawLayout());

    manager.Detach();
    EXPECT_EQ(pfnBefore, CurrentProc(container.m_hWnd));
    // Detach also drops every record.
    EXPECT_EQ(-1, manager.FindChild(10));
    // With no window, there is nothing to lay out.
    EXPECT_FALSE(manager.RedrawLayout());
    container.Resize(600, 300);
    // The label stays where the last layout put it, since resizes no longer reach the manager.
    EXPECT_EQ(RectText({290, 30, 390, 60}), RectText(container.ControlRect(10)));
    EXPECT_EQ(kQueryAnswer, container.SendMessage(kQueryMsg));
}

TEST(OXLayoutWindow, DetachWhileContainerIsDestroyed) {
    // The manager outlives the container scope below.
    COXLayoutManager manager;
    {
        CRecordingContainer container;
        ASSERT_TRUE(container.Make(400, 300));
        ASSERT_NE(nullptr, container.AddControl(10, kLabel));
        ASSERT_TRUE(manager.Attach(&container));
        ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
        // The container calls Detach from its own WM_DESTROY, while the manager still has it
        // subclassed.
        container.m_pDetachOnDestroy = &manager;
        EXPECT_TRUE(container.DestroyWindow());
    }
    // After the scope, the records are gone and no layout can run.
    EXPECT_EQ(-1, manager.FindChild(10));
    EXPECT_FALSE(manager.RedrawLayout());
}

// A container destroyed with the manager still attached: the manager lets go
// of the window and can serve another one.
TEST(OXLayoutWindow, ContainerDestroyedWhileSubclassed) {
    // No Detach is called; the container is destroyed at the end of the scope while still
    // attached.
    COXLayoutManager manager;
    {
        CRecordingContainer container;
        ASSERT_TRUE(container.Make(400, 300));
        ASSERT_TRUE(manager.Attach(&container));
    }
    // The manager no longer holds the dead window, so a layout fails instead of reaching it.
    EXPECT_FALSE(manager.RedrawLayout());

    CRecordingContainer next;
    ASSERT_TRUE(next.Make(400, 300));
    ASSERT_NE(nullptr, next.AddControl(10, kLabel));
    ASSERT_TRUE(manager.Attach(&next));
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    // The same manager now serves the new container: 500 - 10 = 490, left side 390.
    next.Resize(500, 300);
    EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(next.ControlRect(10)));
}

TEST(OXLayoutWindow, AttachRules) {
    CRecordingContainer first, second;
    ASSERT_TRUE(first.Make(400, 300));
    ASSERT_TRUE(second.Make(400, 300));
    COXLayoutManager manager;
    // Neither a null pointer nor a window object without a window can be attached.
    EXPECT_FALSE(manager.Attach(NULL));
    CWnd empty; // an object without a window
    EXPECT_FALSE(manager.Attach(&empty));
    ASSERT_TRUE(manager.Attach(&first));
    ASSERT_TRUE(manager.SetConstraint(10, OX_LMS_TOP, OX_LMT_SAME, 5, 0));

    // Attaching again starts from no records; the window stays subclassed once.
    EXPECT_TRUE(manager.Attach(&first));
    EXPECT_EQ(-1, manager.FindChild(10));
    // A manager attached to one window refuses another until it is detached.
    EXPECT_FALSE(manager.Attach(&second));
    // The answer comes back, so the repeated Attach left a working procedure chain.
    EXPECT_EQ(kQueryAnswer, first.SendMessage(kQueryMsg));
}

TEST(OXLayoutWindow, TwoContainersAtOnce) {
    CRecordingContainer first, second;
    ASSERT_TRUE(first.Make(400, 300));
    ASSERT_TRUE(second.Make(400, 300));
    ASSERT_NE(nullptr, first.AddControl(10, kLabel));
    ASSERT_NE(nullptr, second.AddControl(10, kLabel));
    // Each manager subclasses its own container, and the two ties differ so results cannot be
    // mixed up.
    COXLayoutManager firstManager(&first), secondManager(&second);
    ASSERT_TRUE(firstManager.SetConstraint(10, OX_LMS_RIGHT, OX_LMT_SAME, -10, 0));
    ASSERT_TRUE(secondManager.SetConstraint(10, OX_LMS_BOTTOM, OX_LMT_SAME, -10, 0));

    first.Resize(500, 250);
    second.Resize(300, 400);
    EXPECT_EQ(RectText({390, 30, 490, 60}), RectText(first.ControlRect(10)));
    // The second container ties the bottom: 400 - 10 = 390, and the height of 30 gives 360.
    EXPECT_EQ(RectText({20, 360, 120, 390}), RectText(second.ControlRect(10)));

    // A second manager on a window that has one is refused; the first keeps
    // working and messages still reach the container once.
    COXLayoutManager intruder;
    // A window that already has a manager refuses a second one.
    EXPECT_FALSE(intruder.Attach(&first));
    const int nSizes = first.m_nSizes;
    first.Resize(450, 250);
    // One resize still gives exactly one WM_SIZE to the container after the refused attach.
    EXPECT_EQ(nSizes + 1, first.m_nSizes);
    // The first manager still works: 450 - 10 = 440 and 340.
    EXPECT_EQ(RectText({340, 30, 440, 60}), RectText(first.ControlRect(10)));

    firstManager.Detach();
    second.Resize(300, 450);
    // Detaching the first manager leaves the second one working: 450 - 10 = 440 and 410.
    EXPECT_EQ(RectText({20, 410, 120, 440}), RectText(second.ControlRect(10)));
    EXPECT_EQ(kQueryAnswer, first.SendMessage(kQueryMsg));
    EXPECT_EQ(kQueryAnswer, second.SendMessage(kQueryMsg));
}

} // namespace
