// Tests of COXSizeDockBar in a frame with sizeable dock bars on its four
// sides: sharing a row's length among sizeable bars, the layout signature,
// the splitters a layout makes and the thickness they add, the queries, the
// search for a dock bar under a dragged bar, maximising within a row, fitting
// a row around a docked bar, the split cursors and splitter drags (driven by
// posted mouse and key messages).
#include "SizeDockFrameTest.h"

#include "toolkit/OXDockbarSkin.h"

#include "framework/DockContext.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Drives COXSizeDockBar through a frame with one dock bar on each of its four sides, reached
// through Dock; MakeBar makes sizeable bars and MakeFixedBar makes bars of one size. Most tests
// write a dock bar's rows straight into m_arrBars with SetRows and set each sizeable bar's docked
// size with Shape. They then either call a dock bar method directly or run Layout, and read back
// stored sizes, window rectangles and splitter rectangles. The rows are a pointer array that
// starts with a null and has a null after each row, and the row and splitter methods take and
// report indices into it. Splitter drags queue their mouse or key messages before tracking starts,
// so the tracking reads them without user input.
CWinApp theApp;

// A bar of one fixed size: what the dock bar treats as "not sizeable".
class CFixedBar : public CControlBar {
public:
    explicit CFixedBar(CSize size) : m_size(size) {}
    // Both flags are ignored, so the bar reports the same size whether docked across or along, and
    // stretching never changes it.
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    // CControlBar declares this pure virtual, so a concrete bar must supply it; there is nothing
    // to update here.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
    CSize m_size;
};

// Adds row building, shaping and layout helpers to the frame fixture; every expected number below
// is written for 2-pixel doubled borders.
class OXSizeDockBarTest : public SizeDockFrameTest {
protected:
    void SetUp() override {
        SizeDockFrameTest::SetUp();
        // An ASSERT inside the base SetUp only returns from that function, so its fatal failure
        // has to be checked here before going on.
        ASSERT_FALSE(HasFatalFailure());
        // Cases such as "600 + 2 x 2 - 8" hard-code the border as 2, so a system with other
        // borders stops here rather than failing in confusing ways.
        ASSERT_EQ(B2X, 2);
        ASSERT_EQ(B2Y, 2);
    }

    // The returned pointer is the one Own hands back for the unique_ptr it is given; the bar may
    // dock on any side, so each dock bar accepts it.
    CFixedBar* MakeFixedBar(CSize size) {
        CFixedBar* pBar = Own(std::make_unique<CFixedBar>(size));
        EXPECT_TRUE(pBar->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(CPoint(0, 0), size),
                                 m_pFrame, NewBarID()));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        return pBar;
    }
    // Docks the bars into pDock in exactly these rows.
    void SetRows(COXSizeDockBar* pDock, std::initializer_list<std::vector<CControlBar*>> rows) {
        for (const auto& row : rows)
            for (CControlBar* pBar : row)
                m_pFrame->DockControlBar(pBar, pDock);
        // The empty list destroys nothing; it only resets the array to its lone leading null
        // before the rows are appended.
        ClearRows(pDock, {});
        for (const auto& row : rows) {
            for (CControlBar* pBar : row)
                pDock->m_arrBars.Add(pBar);
            // Every row, including the last, ends with a null; the dock bar's row searches depend
            // on that terminator.
            pDock->m_arrBars.Add(nullptr);
        }
    }
    // Destroys the bars and leaves pDock with no rows, for the next case.
    void ClearRows(COXSizeDockBar* pDock, const std::vector<CControlBar*>& bars) {
        for (CControlBar* pBar : bars)
            pBar->DestroyWindow();
        pDock->m_arrBars.RemoveAll();
        pDock->m_arrBars.Add(nullptr);
    }
    // Gives a sizeable bar in pDock this docked size and the window to match.
    void Shape(COXSizeDockBar* pDock, COXSizeControlBar* pBar, int nAlong, int nAcross) {
        if (pDock->IsHorizontal()) {
            pBar->m_sizeHorzDock = CSize(nAlong, nAcross);
            pBar->SetWindowPos(&CWnd::wndTop, 0, 0, nAlong, nAcross,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            pBar->m_sizeVertDock = CSize(nAcross, nAlong);
            pBar->SetWindowPos(&CWnd::wndTop, 0, 0, nAcross, nAlong,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    int Along(COXSizeDockBar* pDock, COXSizeControlBar* pBar) {
        return pDock->IsHorizontal() ? pBar->m_sizeHorzDock.cx : pBar->m_sizeVertDock.cy;
    }
    // Runs the frame's layout and then PumpPending, so the checks that follow see the dock bars
    // after RecalcLayout has placed their bars and splitters.
    void Layout() {
        m_pFrame->RecalcLayout();
        PumpPending();
    }

    // Read once per fixture; the docked bars are placed one border up and left of the dock bar's
    // client origin, so expected rectangles start at -B2X, -B2Y.
    const int B2X = AfxGetAuxData().cxBorder2;
    const int B2Y = AfxGetAuxData().cyBorder2;
};

// ---- Construction.

// The tab strip's window waits for the first tabs; made, it is the same one
// however often it is asked for.
TEST_F(OXSizeDockBarTest, EachSideGetsASizeableDockBarWhoseTabStripIsMadeOnDemand) {
    // SCOPED_TRACE labels any failure with the side's ID, since each side runs the same checks.
    for (UINT nID : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT,
                     AFX_IDW_DOCKBAR_BOTTOM}) {
        SCOPED_TRACE(nID);
        COXSizeDockBar* pDock = Dock(nID);
        ASSERT_NE(pDock, nullptr);
        EXPECT_FALSE(pDock->m_bFloating);
        EXPECT_EQ(pDock->m_wndTabs.m_pOwnerDockBar, pDock);
        EXPECT_EQ(pDock->m_wndTabs.m_hWnd, nullptr);
        EXPECT_FALSE(pDock->HasTabs());
        // The first call makes the window; the second must reuse it, which the HWND comparison
        // after it proves.
        ASSERT_TRUE(pDock->CreateTabCtrl());
        const HWND hTabs = pDock->m_wndTabs.m_hWnd;
        ASSERT_NE(hTabs, nullptr);
        ASSERT_TRUE(pDock->CreateTabCtrl());
        EXPECT_EQ(pDock->m_wndTabs.m_hWnd, hTabs);
        EXPECT_EQ(pDock->m_wndTabs.GetDlgCtrlID(), OX_IDC_DOCKTABS);
        EXPECT_EQ(pDock->m_wndTabs.GetStyle() & (WS_CHILD | WS_VISIBLE),
                  static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(pDock->m_wndTabs.GetStyle() & (TCS_FOCUSNEVER | TCS_BOTTOM),
                  static_cast<DWORD>(TCS_FOCUSNEVER | TCS_BOTTOM));
        // With no tabs added the strip takes no height, even though its window now exists.
        EXPECT_EQ(pDock->GetTabStripHeight(), 0);
        EXPECT_EQ(pDock->GetFirstDockedBar(), nullptr);
    }
}

// Two calls return the same pointer, and it is the one held in m_pOwnDockbarSkin, so the classic
// skin is made once and kept by the dock bar.
TEST_F(OXSizeDockBarTest, WithoutASkinnedApplicationTheDockBarOwnsOneClassicSkin) {
    COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_TOP);
    COXDockbarSkin* pSkin = pDock->GetDockbarSkin();
    EXPECT_NE(dynamic_cast<COXDockbarSkinClassic*>(pSkin), nullptr);
    EXPECT_EQ(pDock->GetDockbarSkin(), pSkin);
    EXPECT_EQ(pDock->m_pOwnDockbarSkin, pSkin);
}

// ---- Sharing a row's length.

struct SDistributeCase {
    const char* name;
    std::vector<int> sizeable; // current lengths of the sizeable bars, in order
    int nFixedFirst;           // length of a fixed bar before them, 0 for none
    // Passed as DistributeRow's length argument; the bars share this plus one border for each bar,
    // less 8 for each splitter and the fixed bar's length.
    int nRowLength;
    std::vector<int> expected;
};

// The sole bar of length 0 cannot be shared in proportion to anything, yet still gets 600 + 2 =
// 602. In the fixed case the fixed bar adds a border but no splitter: 300 x 548 / 400 = 411 and
// the last bar gets 548 - 411 = 137.
const SDistributeCase kDistributeCases[] = {
    // 600 + 2 x 2 - 8 = 596 shared 3:1.
    {"two bars 300 and 100", {300, 100}, 0, 600, {447, 149}},
    {"a sole bar of length 0 takes all", {0}, 0, 600, {602}},
    {"a sole bar keeps the row", {250}, 0, 400, {402}},
    // 600 + 6 - 16 = 590: 196 each, the 2 left over go to the last bar.
    {"three equal bars, the remainder to the last", {100, 100, 100}, 0, 600, {196, 196, 198}},
    // 600 + 2 x 3 - (50 + 8) = 548 shared 3:1.
    {"a fixed bar's length stays out", {300, 100}, 50, 600, {411, 137}},
};

// Each case builds a fresh row in the top dock bar, where the length is the width, and clears it
// again at the end.
TEST_F(OXSizeDockBarTest, DistributeRowSharesTheLengthInProportion) {
    for (const SDistributeCase& c : kDistributeCases) {
        SCOPED_TRACE(c.name);
        COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_TOP);
        std::vector<CControlBar*> row;
        std::vector<COXSizeControlBar*> bars;
        if (c.nFixedFirst != 0)
            row.push_back(MakeFixedBar(CSize(c.nFixedFirst, 30)));
        for (size_t i = 0; i < c.sizeable.size(); ++i) {
            bars.push_back(MakeBar(CSize(50, 80)));
            row.push_back(bars.back());
        }
        SetRows(pDock, {row});
        for (size_t i = 0; i < bars.size(); ++i)
            Shape(pDock, bars[i], c.sizeable[i], 80);
        // Index 1 is the first bar of the only row, right after the array's leading null.
        EXPECT_TRUE(pDock->DistributeRow(1, c.nRowLength));
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i]->m_sizeHorzDock, CSize(c.expected[i], 80)) << i;
            // The window width is checked too, so sharing also moves and sizes the bars, not only
            // their stored sizes.
            EXPECT_EQ(ChildRect(bars[i]).Width(), c.expected[i]) << i;
        }
        // Destroying this case's bars and resetting the array lets the next case start from an
        // empty dock bar.
        ClearRows(pDock, row);
    }
}

// On the left dock bar the array is [null, A, B, null, F, null], so the fixed bar's row starts at
// index 4.
TEST_F(OXSizeDockBarTest, DistributeRowTakesTheRowThicknessAndSkipsRowsWithoutSizeableBars) {
    COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* pA = MakeBar(CSize(50, 50));
    COXSizeControlBar* pB = MakeBar(CSize(50, 50));
    CFixedBar* pFixed = MakeFixedBar(CSize(40, 40));
    SetRows(pDock, {{pA, pB}, {pFixed}});
    Shape(pDock, pA, 300, 120);
    Shape(pDock, pB, 100, 150);
    // A column of a vertical dock bar: heights shared, widths the thickest.
    EXPECT_TRUE(pDock->DistributeRow(1, 600));
    EXPECT_EQ(pA->m_sizeVertDock, CSize(150, 447));
    EXPECT_EQ(pB->m_sizeVertDock, CSize(150, 149));
    // The row holding only the fixed bar has nothing to share, so DistributeRow reports FALSE for
    // it.
    EXPECT_FALSE(pDock->DistributeRow(4, 600));
    // The row of fixed bars is skipped again, but the sizeable row still counts, so the call
    // reports TRUE and A and B share 400 + 4 - 8.
    EXPECT_TRUE(pDock->DistributeAllRows(400));
    EXPECT_EQ(pA->m_sizeVertDock.cy + pB->m_sizeVertDock.cy, 400 + 2 * B2Y - 8);
}

// GetRowMetrics sums a row into SRowMetrics: lengths of sizeable and fixed bars, the thickest of
// each kind, the counts and their total.
TEST_F(OXSizeDockBarTest, RowMetricsCountSplittersAndTheThicknessOfFixedBars) {
    COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_TOP);
    CFixedBar* pFixed = MakeFixedBar(CSize(60, 30));
    COXSizeControlBar* pA = MakeBar(CSize(50, 50));
    COXSizeControlBar* pB = MakeBar(CSize(50, 50));
    SetRows(pDock, {{pA, pFixed, pB}});
    Shape(pDock, pA, 200, 90);
    Shape(pDock, pB, 100, 70);
    SRowMetrics metrics;
    pDock->GetRowMetrics(metrics, 1);
    EXPECT_EQ(metrics.nSizeableLength, 300);
    EXPECT_EQ(metrics.nFixedLength, 60); // no splitter: the fixed bar parts them
    // The row's thickness is the thickest sizeable bar, 90; the fixed bar's 30 is kept apart in
    // nFixedThickness.
    EXPECT_EQ(metrics.nThickness, 90);
    EXPECT_EQ(metrics.nFixedThickness, 30);
    EXPECT_EQ(metrics.nSizeableCount, 2);
    EXPECT_EQ(metrics.nBarCount, 3);
    // 300 sizeable + 60 fixed, with no splitter in this order.
    EXPECT_EQ(metrics.nTotal, 360);

    SetRows(pDock, {{pA, pB, pFixed}});
    pDock->GetRowMetrics(metrics, 1);
    // With A and B side by side the 8-pixel splitter between them is counted in the fixed length.
    EXPECT_EQ(metrics.nFixedLength, 60 + 8);
    // A hidden bar does not count.
    pB->ShowWindow(SW_HIDE);
    pDock->GetRowMetrics(metrics, 1);
    EXPECT_EQ(metrics.nSizeableCount, 1);
    EXPECT_EQ(metrics.nFixedLength, 60);
    // Only A's 200 and the fixed 60 remain, and with one sizeable bar left there is no splitter.
    EXPECT_EQ(metrics.nTotal, 260);
}

// ---- The layout signature.

TEST_F(OXSizeDockBarTest, TheLayoutSignatureFollowsRowsVisibilityAndSizeablePlaces) {
    COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(100, 50));
    COXSizeControlBar* pB = MakeBar(CSize(100, 50));
    CFixedBar* pFixed = MakeFixedBar(CSize(40, 30));
    // Each case sets the rows and whether A is hidden, then gives the signature expected.
    struct Case {
        const char* name;
        std::initializer_list<std::vector<CControlBar*>> rows;
        BOOL bHideA;
        int nExpected;
    };
    // Counter: a visible bar adds 1 (+ its index when sizeable), a row end
    // doubles; the low byte counts the visible bars.
    const Case cases[] = {
        {"one sizeable bar", {{pA}}, FALSE, 4 * 256 + 1},
        {"two in a row", {{pA, pB}}, FALSE, 10 * 256 + 2},
        {"two rows", {{pA}, {pB}}, FALSE, 16 * 256 + 2},
        {"a fixed bar adds one", {{pFixed, pA}}, FALSE, 8 * 256 + 2},
        {"a hidden bar adds nothing", {{pA, pB}}, TRUE, 6 * 256 + 1},
    };
    // Trace of "two in a row" on [null, A, B, null]: A at index 1 adds 1 + 1 = 2, B at index 2
    // adds 1 + 2 = 3, the closing null doubles 5 to 10, and two bars are visible, giving 10 x 256
    // + 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRows(pDock, c.rows);
        // SW_SHOWNA shows A again without activating it, so each case resets A's visibility
        // instead of inheriting the last one.
        pA->ShowWindow(c.bHideA ? SW_HIDE : SW_SHOWNA);
        EXPECT_EQ(pDock->GetLayoutSignature(), c.nExpected);
    }
    ClearRows(pDock, {});
    // The lone leading null is doubled from 0 and no bar is counted, so an empty dock bar signs 0.
    EXPECT_EQ(pDock->GetLayoutSignature(), 0);
}

// The first layout sees a new signature and shares the row; later layouts share again only when
// asked or when the available length changes.
TEST_F(OXSizeDockBarTest, ResizingTheFrameSharesTheNewLengthButAnUnchangedLayoutKeepsSizes) {
    COXSizeDockBar* pDock = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(300, 80));
    COXSizeControlBar* pB = MakeBar(CSize(100, 80));
    SetRows(pDock, {{pA, pB}});
    Shape(pDock, pA, 300, 80);
    Shape(pDock, pB, 100, 80);
    Layout();
    CRect rectClient;
    m_pFrame->GetClientRect(&rectClient);
    EXPECT_EQ(pDock->m_sizeAvail.cx, rectClient.Width());
    // Two bars and one splitter: the client width plus a border per bar, less 8.
    const int nShare = rectClient.Width() + 2 * B2X - 8;
    // Shared 3:1 from the shaped 300 and 100, with integer division rounding A down.
    EXPECT_EQ(pA->m_sizeHorzDock.cx, 300 * nShare / 400);
    // B takes what is left, so no pixel is lost to rounding.
    EXPECT_EQ(pA->m_sizeHorzDock.cx + pB->m_sizeHorzDock.cx, nShare);

    // Same length, same bars: a later layout keeps sizes the user set.
    Shape(pDock, pA, 250, 80);
    Shape(pDock, pB, 120, 80);
    Layout();
    EXPECT_EQ(pA->m_sizeHorzDock.cx, 250);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, 120);

    // Asked to, the next layout shares the row out again (as after a drop).
    pDock->ShareRowsAtNextLayout();
    Layout();
    // Shared again from the latest sizes, 250:120, of the same total length.
    EXPECT_EQ(pA->m_sizeHorzDock.cx, 250 * nShare / 370);
    EXPECT_EQ(pA->m_sizeHorzDock.cx + pB->m_sizeHorzDock.cx, nShare);
    // The shapes are set again so the resize below starts from known sizes.
    Shape(pDock, pA, 250, 80);
    Shape(pDock, pB, 120, 80);

    // A narrower frame shares its new length.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 700, 700, SWP_NOMOVE | SWP_NOZORDER);
    Layout();
    m_pFrame->GetClientRect(&rectClient);
    EXPECT_EQ(pDock->m_sizeAvail.cx, rectClient.Width());
    EXPECT_EQ(pA->m_sizeHorzDock.cx + pB->m_sizeHorzDock.cx, rectClient.Width() + 2 * B2X - 8);
    // The last bar ends exactly at the client's right edge, so rounding never leaves a gap.
    EXPECT_EQ(ChildRect(pB).right, rectClient.Width()); // flush with the end
}

// The dock bar remembers the bar it hid in m_arrHiddenBars and takes it out of there when the bar
// is shown again.
TEST_F(OXSizeDockBarTest, ABarShownAgainKeepsItsLengthWhileTheOthersMakeRoom) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(300, 80));
    COXSizeControlBar* pB = MakeBar(CSize(100, 80));
    COXSizeControlBar* pC = MakeBar(CSize(200, 80));
    SetRows(pTop, {{pA, pB, pC}});
    m_pFrame->ShowControlBar(pC, FALSE, FALSE);
    ASSERT_EQ(pTop->m_arrHiddenBars.GetSize(), 1);
    EXPECT_EQ(pTop->m_arrHiddenBars[0], pC);
    // While C is hidden, A and B share the row as two bars with one splitter.
    const int W = pTop->m_sizeAvail.cx;
    const int a0 = pA->m_sizeHorzDock.cx, b0 = pB->m_sizeHorzDock.cx;
    ASSERT_EQ(a0 + b0, W + 2 * B2X - 8);
    // The hidden bar's window keeps its 200 width, which is the length it gets back when shown.
    ASSERT_EQ(ChildRect(pC).Width(), 200);

    m_pFrame->ShowControlBar(pC, TRUE, FALSE);
    EXPECT_EQ(pTop->m_arrHiddenBars.GetSize(), 0);
    // A and B first give up C's 200 (and its splitter); then the changed
    // layout shares the whole row in proportion to those lengths.
    const int nOthers = a0 + b0 + 16 + 2 * B2X - 8;
    const int a1 = a0 * nOthers / (a0 + b0), b1 = nOthers - a1;
    // Three bars and two splitters. C takes part in the proportion with its kept 200 and gets
    // whatever rounding leaves of nShare.
    const int nShare = W + 3 * B2X - 16;
    const int a2 = a1 * nShare / (a1 + b1 + 200), b2 = b1 * nShare / (a1 + b1 + 200);
    EXPECT_EQ(pA->m_sizeHorzDock.cx, a2);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, b2);
    EXPECT_EQ(pC->m_sizeHorzDock.cx, nShare - a2 - b2);
}

// ---- Layout and splitters.

TEST_F(OXSizeDockBarTest, ASoleSizeableBarAddsItsSplitterToTheDockBarThickness) {
    // For each side, a lone sizeable bar gives the dock bar its thickness plus the splitter on the
    // pane side, and removing the bar removes the splitter.
    struct Case {
        UINT nID;
        int nSplitterPart; // 7 on the left, where the splitter overlaps the border
    };
    const Case cases[] = {{AFX_IDW_DOCKBAR_LEFT, 7},
                          {AFX_IDW_DOCKBAR_TOP, 8},
                          {AFX_IDW_DOCKBAR_RIGHT, 8},
                          {AFX_IDW_DOCKBAR_BOTTOM, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        COXSizeDockBar* pDock = Dock(c.nID);
        COXSizeControlBar* pBar = MakeBar(CSize(200, 200));
        SetRows(pDock, {{pBar}});
        Shape(pDock, pBar, 300, 200);
        Layout();
        const CRect rectDock = ChildRect(pDock);
        // The thickness across the dock bar is the bar's 200 less one border, plus the splitter
        // part.
        EXPECT_EQ(pDock->IsHorizontal() ? rectDock.Height() : rectDock.Width(),
                  200 - B2X + c.nSplitterPart);
        ASSERT_EQ(pDock->m_arrSplitters.GetSize(), 1);
        const COXSplitterRect* pSplitter = pDock->GetSplitter(0);
        // A splitter between rows runs along the dock bar, so it is horizontal on the top and
        // bottom and vertical on the sides.
        EXPECT_EQ(pSplitter->m_nSplitterType,
                  pDock->IsHorizontal() ? OX_SPLITTER_HORZ : OX_SPLITTER_VERT);
        pBar->DestroyWindow();
        // Laying out again after the bar is gone rebuilds the splitters, and there are none.
        Layout();
        EXPECT_EQ(pDock->m_arrSplitters.GetSize(), 0);
    }
}

TEST_F(OXSizeDockBarTest, SplittersLieBetweenSizeableBarsAndOnThePaneSideOfRows) {
    // Top: [A B] in one row; the in-row splitter between, the row splitter after.
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(300, 100));
    COXSizeControlBar* pB = MakeBar(CSize(300, 100));
    SetRows(pTop, {{pA, pB}});
    Shape(pTop, pA, 300, 100);
    Shape(pTop, pB, 300, 100);
    Layout();
    // Both rectangles are in the dock bar's client coordinates.
    const CRect rectA = ChildRect(pA), rectB = ChildRect(pB);
    EXPECT_EQ(rectA.TopLeft(), CPoint(-B2X, -B2Y));
    ASSERT_EQ(pTop->m_arrSplitters.GetSize(), 2);
    const COXSplitterRect* pInRow = pTop->GetSplitter(0);
    EXPECT_EQ(pInRow->m_nSplitterType, OX_SPLITTER_VERT);
    EXPECT_EQ(pInRow->m_rectSplitter,
              CRect(rectA.right - B2X, -B2Y, rectA.right - B2X + 8, -B2Y + 100 - B2Y));
    // Index 2 is B in [null, A, B, null]: an in-row splitter records the bar that follows it.
    EXPECT_EQ(pInRow->m_nBarIndex, 2);
    EXPECT_EQ(rectB.left, pInRow->m_rectSplitter.right);
    const COXSplitterRect* pRow = pTop->GetSplitter(1);
    EXPECT_EQ(pRow->m_nSplitterType, OX_SPLITTER_HORZ);
    // A row splitter reaches 32767 to the right, whatever the dock bar's width, and starts where
    // the row's height ends.
    EXPECT_EQ(pRow->m_rectSplitter, CRect(-B2X, 100 - 2 * B2Y, 32767, 100 - 2 * B2Y + 8));
    // Index 3 is the null that ends the row above this splitter.
    EXPECT_EQ(pRow->m_nBarIndex, 3);

    // Bottom: the row splitter comes first, and the row below it.
    COXSizeDockBar* pBottom = Dock(AFX_IDW_DOCKBAR_BOTTOM);
    COXSizeControlBar* pC = MakeBar(CSize(300, 100));
    SetRows(pBottom, {{pC}});
    Shape(pBottom, pC, 300, 100);
    Layout();
    ASSERT_EQ(pBottom->m_arrSplitters.GetSize(), 1);
    EXPECT_EQ(pBottom->GetSplitter(0)->m_rectSplitter, CRect(-B2X, -B2Y, 32767, -B2Y + 8));
    // On the bottom the splitter records index 1, the first bar of the row below it.
    EXPECT_EQ(pBottom->GetSplitter(0)->m_nBarIndex, 1);
    // C starts right below the 8-pixel splitter.
    EXPECT_EQ(ChildRect(pC).top, -B2Y + 8);
}

// Rows [null, pOther, null, A, F, B, null]: the fixed row comes first and the sizeable row second.
TEST_F(OXSizeDockBarTest, AFixedBarBetweenSizeableBarsGetsNoSplitterAndFixedRowsNone) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(200, 60));
    CFixedBar* pFixed = MakeFixedBar(CSize(80, 30));
    COXSizeControlBar* pB = MakeBar(CSize(200, 60));
    CFixedBar* pOther = MakeFixedBar(CSize(80, 30));
    SetRows(pTop, {{pOther}, {pA, pFixed, pB}});
    Layout();
    // One row splitter after the sizeable row; none between A and the fixed bar.
    ASSERT_EQ(pTop->m_arrSplitters.GetSize(), 1);
    EXPECT_EQ(pTop->GetSplitter(0)->m_nSplitterType, OX_SPLITTER_HORZ);
    // The fixed bar follows A with borders overlapped and no 8-pixel gap.
    EXPECT_EQ(ChildRect(pFixed).left, ChildRect(pA).right - B2X);
    // The 30-high fixed row above pushes A down, less the two overlapped borders.
    EXPECT_EQ(ChildRect(pA).top, 30 - 2 * B2Y);
}

TEST_F(OXSizeDockBarTest, ABarPastTheEndOfItsRowStartsANewRow) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    CRect rectClient;
    m_pFrame->GetClientRect(&rectClient);
    // The fixed bar is 50 wider than the client area, so the row has no room left for pNext.
    CFixedBar* pWide = MakeFixedBar(CSize(rectClient.Width() + 50, 30));
    CFixedBar* pNext = MakeFixedBar(CSize(80, 30));
    SetRows(pTop, {{pWide, pNext}});
    Layout();
    // The layout inserts a null at index 2, closing the first row after the wide bar.
    EXPECT_EQ(pTop->m_arrBars.GetSize(), 5); // [null, wide, null, next, null]
    EXPECT_EQ(pTop->m_arrBars[2], nullptr);
    EXPECT_EQ(ChildRect(pNext).TopLeft(), CPoint(-B2X, 30 - 2 * B2Y));
}

// A sizeable bar whose docked length is 0 is given the whole available length, one border more,
// and a row to itself.
TEST_F(OXSizeDockBarTest, ASizeableBarWithAnEmptyWindowTakesAWholeRow) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(200, 80));
    COXSizeControlBar* pB = MakeBar(CSize(200, 80));
    SetRows(pTop, {{pA}});
    Layout();
    const int W = pTop->m_sizeAvail.cx;
    // Alone in its row it keeps the row, which gains no empty neighbour.
    for (int nPass = 0; nPass < 2; ++nPass) {
        Shape(pTop, pA, 0, 80);
        Layout();
        EXPECT_EQ(pTop->m_arrBars.GetSize(), 3);
        EXPECT_EQ(pA->m_sizeHorzDock.cx, W + B2X);
        // From -B2X to the client width W, which is the W + B2X stored above.
        EXPECT_EQ(ChildRect(pA), CRect(-B2X, -B2Y, W, 80 - B2Y));
    }
    // First of two, the rest of the row moves to a row of its own.
    SetRows(pTop, {{pA, pB}});
    Layout();
    Shape(pTop, pA, 0, 80);
    Layout();
    // The null now at index 2 puts B on a row of its own after A; both then fill the width.
    ASSERT_EQ(pTop->m_arrBars.GetSize(), 5);
    EXPECT_EQ(pTop->m_arrBars[2], nullptr);
    EXPECT_EQ(pA->m_sizeHorzDock.cx, W + B2X);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, W + B2X);
    // The dock context records A's new place and dock bar as its most recent docking position.
    EXPECT_EQ(pA->m_pDockContext->m_rectMRUDockPos, ChildRect(pA));
    EXPECT_EQ(pA->m_pDockContext->m_uMRUDockID, static_cast<UINT>(AFX_IDW_DOCKBAR_TOP));
}

// ---- Queries.

TEST_F(OXSizeDockBarTest, RowQueriesFindRowsByRectangleAndStart) {
    // Rows on the left dock bar: [null, A, B, null, C, null]. Each row is a column, and moving
    // right moves away from the frame's edge.
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* pA = MakeBar(CSize(100, 100));
    COXSizeControlBar* pB = MakeBar(CSize(100, 100));
    COXSizeControlBar* pC = MakeBar(CSize(100, 100));
    SetRows(pLeft, {{pA, pB}, {pC}});
    Layout();
    CRect rectA, rectC;
    pA->GetWindowRect(&rectA);
    pC->GetWindowRect(&rectC);
    // A rectangle is matched to the null that ends its row: 3 for the first row, 5 for the second.
    EXPECT_EQ(pLeft->FindRowByRect(rectA), 3);
    EXPECT_EQ(pLeft->FindRowByRect(rectC), 5);
    // Beyond every row it gives 6, one past the array's last index; before every row it gives 0.
    EXPECT_EQ(pLeft->FindRowByRect(rectC + CPoint(500, 0)), 6); // past every row
    EXPECT_EQ(pLeft->FindRowByRect(rectA - CPoint(500, 0)), 0);
    // Any index inside the first row, its closing null included, maps back to 1, where the row's
    // first bar is.
    for (int n : {1, 2, 3})
        EXPECT_EQ(pLeft->FindRowStart(n), 1) << n;
    EXPECT_EQ(pLeft->FindRowStart(4), 4);
    EXPECT_EQ(pLeft->FindRowStart(5), 4);
    EXPECT_EQ(pLeft->FindRowStart(0), 0);
    // Index 4 starts the second row, so the row before it starts at 1.
    EXPECT_EQ(pLeft->FindRowStartBefore(4), 1);
    EXPECT_EQ(pLeft->FindRowStartBefore(5), 4);

    // A's row also holds B; C is alone, and a rectangle past every row matches no row's bars.
    EXPECT_EQ(pLeft->CountOtherBarsInRow(pA, rectA), 1);
    EXPECT_EQ(pLeft->CountOtherBarsInRow(pC, rectC), 0);
    EXPECT_EQ(pLeft->CountOtherBarsInRow(pC, rectC + CPoint(500, 0)), 0);
    EXPECT_EQ(pLeft->CountOtherSizeBars(pA), 2);
    // With nullptr no bar is excluded, so all three sizeable bars count and the first of them is
    // found.
    EXPECT_EQ(pLeft->CountOtherSizeBars(nullptr), 3);
    EXPECT_EQ(pLeft->FindOtherSizeBar(pA), pB);
    EXPECT_EQ(pLeft->FindOtherSizeBar(nullptr), pA);
    // No bar of the kind FindOtherCoolToolBar looks for is docked here.
    EXPECT_EQ(pLeft->FindOtherCoolToolBar(pA), nullptr);
    EXPECT_EQ(pLeft->GetFirstDockedBar(), pA);
    EXPECT_TRUE(pLeft->RowHasSizeBar(4));

    // A place holder and a destroyed bar are no bars.
    pLeft->m_arrBars.InsertAt(1, reinterpret_cast<void*>(static_cast<UINT_PTR>(kFirstBarID)));
    EXPECT_EQ(pLeft->GetValidBar(1), nullptr);
    // With the ID first in the array, GetFirstDockedBar yields null even though A still follows.
    EXPECT_EQ(pLeft->GetFirstDockedBar(), nullptr);
    pLeft->m_arrBars.RemoveAt(1);
    COXSizeControlBar* pGone = MakeBar(CSize(10, 10));
    pLeft->m_arrBars.InsertAt(1, pGone);
    pGone->DestroyWindow();
    EXPECT_EQ(pLeft->GetValidBar(1), nullptr);
    // The destroyed bar's pointer is still in the array, yet it is not counted; A, B and C remain.
    EXPECT_EQ(pLeft->CountOtherSizeBars(nullptr), 3);
    pLeft->m_arrBars.RemoveAt(1);
}

// CountBarsAtSamePlace counts the visible bars whose left edge matches the given bar's. In these
// cases the side dock bars allow 4 pixels either way, and the top and bottom ones none.
TEST_F(OXSizeDockBarTest, BarsAtTheSamePlaceShareTheirLeftEdge) {
    struct Case {
        UINT nID;
        int nOffset;
        int nExpected;
    };
    const Case cases[] = {
        {AFX_IDW_DOCKBAR_LEFT, 0, 2},   {AFX_IDW_DOCKBAR_LEFT, 4, 2},
        {AFX_IDW_DOCKBAR_LEFT, -4, 2},  {AFX_IDW_DOCKBAR_LEFT, 5, 1},
        {AFX_IDW_DOCKBAR_TOP, 0, 2},    {AFX_IDW_DOCKBAR_TOP, 1, 1},
        {AFX_IDW_DOCKBAR_RIGHT, 4, 2},  {AFX_IDW_DOCKBAR_RIGHT, -5, 1},
        {AFX_IDW_DOCKBAR_BOTTOM, 0, 2}, {AFX_IDW_DOCKBAR_BOTTOM, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nOffset);
        COXSizeDockBar* pDock = Dock(c.nID);
        COXSizeControlBar* pA = MakeBar(CSize(100, 100));
        COXSizeControlBar* pB = MakeBar(CSize(100, 100));
        SetRows(pDock, {{pA}, {pB}});
        // The windows are moved directly, with no layout, so the count sees exactly these
        // positions.
        pA->MoveWindow(10, 10, 100, 100);
        pB->MoveWindow(10 + c.nOffset, 150, 100, 100);
        EXPECT_EQ(pDock->CountBarsAtSamePlace(pB), c.nExpected);
        pB->ShowWindow(SW_HIDE);
        // Once B is hidden, A matches only itself.
        EXPECT_EQ(pDock->CountBarsAtSamePlace(pA), 1);
        ClearRows(pDock, {pA, pB});
    }
}

// ---- Finding the dock bar under a dragged bar.

TEST_F(OXSizeDockBarTest, FindDockBarAtLooksNearEachSideInASecondPassButNotInTheSidesBottomCut) {
    // For each side, points inside, outside and near the end of a dock bar that holds one bar are
    // tried with a bar that may dock only there and with one that may not.
    struct Side {
        UINT nID;
        DWORD dwAlign;
        CPoint outward; // away from the pane
        bool bBottomCut;
    };
    const Side sides[] = {
        {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT, CPoint(-1, 0), true},
        {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT, CPoint(1, 0), true},
        {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP, CPoint(0, -1), false},
        {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM, CPoint(0, 1), false},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.nID);
        COXSizeDockBar* pDock = Dock(side.nID);
        // pDocked fills this dock bar; pThisSide is the dragged bar and pOtherSide a bar limited
        // to a side at right angles.
        COXSizeControlBar* pDocked = MakeBar(CSize(150, 200), side.dwAlign);
        SetRows(pDock, {{pDocked}});
        Layout();
        COXSizeControlBar* pThisSide = MakeBar(CSize(100, 100), side.dwAlign);
        // CBRS_ORIENT_HORZ covers top and bottom, so a top or bottom side tests against a bar
        // limited to the left, and a left or right side against one limited to the top.
        const DWORD dwOtherSide =
            side.dwAlign & CBRS_ORIENT_HORZ ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
        COXSizeControlBar* pOtherSide = MakeBar(CSize(100, 100), dwOtherSide);
        CRect rect;
        pDock->GetWindowRect(&rect);
        const CPoint centre = rect.CenterPoint();
        // The point d pixels beyond the dock bar's outer edge (d < 0: its pane
        // edge), level with its centre.
        auto beyond = [&](int d) {
            CPoint pt = centre;
            if (side.outward.x != 0)
                pt.x = side.outward.x < 0 ? rect.left - d : rect.right - 1 + d;
            else
                pt.y = side.outward.y < 0 ? rect.top - d : rect.bottom - 1 + d;
            return pt;
        };
        // Beside the dock bar's far end (its bottom on the left and right,
        // its right end on the top and bottom), 10 pixels out.
        auto nearEnd = [&](int nFromEnd) {
            CPoint pt = beyond(10);
            if (side.outward.x != 0)
                pt.y = rect.bottom - nFromEnd;
            else
                pt = CPoint(rect.right - 1 + 10, rect.bottom - nFromEnd);
            return pt;
        };
        struct Case {
            const char* name;
            CPoint pt;
            CControlBar* pBar;
            bool bFound;
        };
        const Case cases[] = {
            {"inside", centre, pThisSide, true},
            {"15 pixels out: second pass", beyond(15), pThisSide, true},
            {"25 pixels out: none", beyond(25), pThisSide, false},
            {"15 pixels on the pane's side", beyond(-15), pThisSide, true},
            {"a side the bar may not take", centre, pOtherSide, false},
            {"near the end, above the cut", nearEnd(10), pThisSide, true},
            {"near the end, in the cut of a side dock bar", nearEnd(5), pThisSide,
             !side.bBottomCut},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The search is static and takes screen points, since lambda points come from
            // GetWindowRect.
            EXPECT_EQ(COXSizeDockBar::FindDockBarAt(c.pt, c.pBar), c.bFound ? pDock : nullptr);
        }
        // The bar is destroyed and the layout redone so the next side starts with an empty dock
        // bar here.
        ClearRows(pDock, {pDocked});
        Layout();
    }
    COXSizeControlBar* pAny = MakeBar(CSize(100, 100));
    // With no main window set for the application, no dock bar is found at all.
    theApp.m_pMainWnd = nullptr;
    EXPECT_EQ(COXSizeDockBar::FindDockBarAt(CPoint(5, 5), pAny), nullptr);
}

// At the top-left corner both empty dock bars are within reach, so the order of the search decides
// which is found.
TEST_F(OXSizeDockBarTest, FindDockBarAtTriesLeftRightTopBottomInTurn) {
    COXSizeControlBar* pAny = MakeBar(CSize(100, 100));
    Layout();
    CRect rectTop, rectLeft;
    Dock(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&rectTop);
    Dock(AFX_IDW_DOCKBAR_LEFT)->GetWindowRect(&rectLeft);
    // The top-left corner is near both empty dock bars: the left one wins.
    EXPECT_EQ(COXSizeDockBar::FindDockBarAt(rectTop.TopLeft() + CPoint(3, 3), pAny),
              Dock(AFX_IDW_DOCKBAR_LEFT));
    // Limited to the top and bottom, the bar can no longer take the left dock bar, and the top one
    // is found.
    pAny->m_dwDockStyle = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
    EXPECT_EQ(COXSizeDockBar::FindDockBarAt(rectTop.TopLeft() + CPoint(3, 3), pAny),
              Dock(AFX_IDW_DOCKBAR_TOP));
}

// ---- Docking at a rectangle.

TEST_F(OXSizeDockBarTest, DockBarAtRectWithoutARectangleAppendsARow) {
    // DockBarAtRect with no rectangle appends B as a new row and attaches it to the dock bar.
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(200, 80));
    COXSizeControlBar* pB = MakeBar(CSize(200, 80));
    SetRows(pTop, {{pA}});
    pB->SetWindowText("Notes");
    pTop->DockBarAtRect(pB, nullptr);
    // [null, A, null, B, null]: B's row follows A's.
    EXPECT_EQ(pTop->m_arrBars.GetSize(), 5);
    EXPECT_EQ(pTop->m_arrBars[3], pB);
    EXPECT_EQ(pB->m_pDockBar, pTop);
    EXPECT_EQ(pB->GetParent(), pTop);
    // Docking sets the top alignment and all borders and clears the floating flag.
    EXPECT_EQ(pB->GetBarStyle() & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING),
              static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_BORDER_ANY));
    EXPECT_EQ(ChildRect(pB).TopLeft(), CPoint(-B2X, -B2Y));
    CString strTitle;
    pTop->GetWindowText(strTitle);
    // The dock bar takes the docked bar's window text as its own.
    EXPECT_STREQ(static_cast<LPCTSTR>(strTitle), "Notes");

    // Docked again at its own place: nothing changes.
    pTop->DockBarAtRect(pB, nullptr);
    // Docking a bar where it already is leaves the array as it was.
    EXPECT_EQ(pTop->m_arrBars.GetSize(), 5);

    // From another dock bar it leaves that one.
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    pLeft->DockBarAtRect(pB, nullptr);
    EXPECT_EQ(pTop->FindBar(pB), -1);
    // Leaving the top dock bar takes B and its row end out, back to [null, A, null].
    EXPECT_EQ(pTop->m_arrBars.GetSize(), 3);
    EXPECT_EQ(pLeft->FindBar(pB), 1);
    EXPECT_TRUE(pB->IsWindowVisible());
}

TEST_F(OXSizeDockBarTest, DockBarAtRectPlacesASizeableBarAfterTheBarsBeforeIt) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(200, 80));
    SetRows(pTop, {{pA}});
    Layout();
    Shape(pTop, pA, 200, 80);
    const CRect rectA = ChildRect(pA);
    ASSERT_EQ(rectA, CRect(-B2X, -B2Y, 200 - B2X, 80 - B2Y));

    // Dropped over A's middle, level with A: after A and its splitter.
    COXSizeControlBar* pB = MakeBar(CSize(150, 80));
    // B starts elsewhere; only the drop rectangle decides where it goes.
    pB->MoveWindow(300, rectA.top, 150,
                   80); // the frame's client area starts where the dock bar's does
    CRect rectDrop(CPoint(rectA.left + 50, rectA.top), CSize(150, 80));
    pTop->ClientToScreen(&rectDrop);
    pTop->DockBarAtRect(pB, &rectDrop);
    // Index 2: right after A in [null, A, B, null].
    EXPECT_EQ(pTop->FindBar(pB), 2);
    EXPECT_EQ(ChildRect(pB),
              CRect(rectA.right + 8 - 2, rectA.top, rectA.right + 6 + 150, rectA.bottom));
    EXPECT_EQ(pTop->GetRowInsertLeft(pB, rectA.top, rectA.left - 1), -2);
    // Both points, one left of A and one inside it, give -2, the row's first position.
    EXPECT_EQ(pTop->GetRowInsertLeft(pB, rectA.top + 1, rectA.left + 50), -2);

    // A fixed bar keeps its place, but not within the bars before it.
    CFixedBar* pFixed = MakeFixedBar(CSize(100, 80));
    pFixed->MoveWindow(500, rectA.top, 100, 80);
    CRect rectFixed(CPoint(rectA.left + 20, rectA.top), CSize(100, 80));
    pTop->ClientToScreen(&rectFixed);
    pTop->DockBarAtRect(pFixed, &rectFixed);
    // The fixed bar goes in at index 2, after A, moving B to 3.
    EXPECT_EQ(pTop->FindBar(pFixed), 2);
    // A fixed bar follows A with overlapped borders and no splitter gap.
    EXPECT_EQ(ChildRect(pFixed).left, rectA.right - 2);

    // Points just outside the left or top edge snap onto it.
    EXPECT_EQ(pTop->FindInsertPoint(-8, 5), CPoint(-2, 5));
    // Here x at -12 stays while y at -3 snaps to -2; below, y at -11 also snaps, so the top edge
    // reaches farther than the left one in these points.
    EXPECT_EQ(pTop->FindInsertPoint(-12, -3), CPoint(-12, -2));
    EXPECT_EQ(pTop->FindInsertPoint(-2, -11), CPoint(-2, -2));
}

// The left dock bar's column holds only A, 120 long; GetColumnInsertTop gives the top at which pB
// would go in the column at that point.
TEST_F(OXSizeDockBarTest, ColumnInsertTopStartsAtTheTopAndSkipsTheBarsAbove) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* pA = MakeBar(CSize(100, 100));
    COXSizeControlBar* pB = MakeBar(CSize(100, 100));
    SetRows(pLeft, {{pA}});
    Layout();
    Shape(pLeft, pA, 120, 100);
    const CRect rectA = ChildRect(pA);
    // A point inside A, level with its left edge, places pB below A and its 8-pixel splitter, less
    // 2.
    EXPECT_EQ(pLeft->GetColumnInsertTop(pB, rectA.left, rectA.top + 10), rectA.bottom + 8 - 2);
    EXPECT_EQ(pLeft->GetColumnInsertTop(pB, rectA.left, rectA.top - 1), 0);
    // A point 3 pixels right of A's left edge does not match the column, so the result is 0, the
    // same as above A.
    EXPECT_EQ(pLeft->GetColumnInsertTop(pB, rectA.left + 3, rectA.top + 10), 0);
}

// ---- Maximising within a row.

class OXSizeDockBarRowTest : public OXSizeDockBarTest {
protected:
    void SetUp() override {
        OXSizeDockBarTest::SetUp();
        m_pTop = Dock(AFX_IDW_DOCKBAR_TOP);
        for (COXSizeControlBar*& pBar : m_bars)
            pBar = MakeBar(CSize(100, 100));
        SetRows(m_pTop, {{m_bars[0], m_bars[1], m_bars[2]}});
        // The first layout shares the row out; only after it do the user's sizes below survive a
        // layout.
        Layout();
        // The user's sizes, after the first layout has shared the row out.
        Shape(m_pTop, m_bars[0], 200, 100);
        Shape(m_pTop, m_bars[1], 300, 100);
        Shape(m_pTop, m_bars[2], 100, 100);
        // Same bars and same length, so the shaped sizes are kept.
        Layout();
    }
    std::vector<int> Lengths() {
        return {m_bars[0]->m_sizeHorzDock.cx, m_bars[1]->m_sizeHorzDock.cx,
                m_bars[2]->m_sizeHorzDock.cx};
    }
    COXSizeDockBar* m_pTop = nullptr;
    COXSizeControlBar* m_bars[3] = {};
};

// The maximised bar takes the row less a 21-pixel caption for each other bar: 600 - 2 x 21 = 558.
TEST_F(OXSizeDockBarRowTest, MaximisingTheMiddleBarLeavesTheOthersTheirCaptions) {
    ASSERT_EQ(Lengths(), (std::vector<int>{200, 300, 100}));
    m_pTop->MaximizeBar(m_bars[1], TRUE);
    EXPECT_EQ(Lengths(), (std::vector<int>{21, 558, 21}));
    EXPECT_TRUE(m_bars[1]->m_bMaximized);
    EXPECT_FALSE(m_bars[0]->m_bMaximized);
    EXPECT_EQ(ChildRect(m_bars[1]).Width(), 558);

    m_pTop->MaximizeBar(m_bars[1], FALSE);
    // Restoring gives back each bar's saved length.
    EXPECT_EQ(Lengths(), (std::vector<int>{200, 300, 100}));
    EXPECT_FALSE(m_bars[1]->m_bMaximized);
    EXPECT_EQ(ChildRect(m_bars[0]).Width(), 200);
}

// Maximising A while B is already maximised does not overwrite the sizes saved from before B's
// maximise.
TEST_F(OXSizeDockBarRowTest, ASecondMaximiseKeepsTheSizesSavedByTheFirst) {
    m_pTop->MaximizeBar(m_bars[1], TRUE);
    m_pTop->MaximizeBar(m_bars[0], TRUE);
    EXPECT_EQ(Lengths(), (std::vector<int>{558, 21, 21}));
    EXPECT_EQ(m_bars[0]->m_sizeBeforeMaximize.cx, 200);
    EXPECT_EQ(m_bars[1]->m_sizeBeforeMaximize.cx, 300);
    EXPECT_EQ(m_bars[2]->m_sizeBeforeMaximize.cx, 100);
    // Restoring therefore returns the original 200, 300, 100, not B's maximised state.
    m_pTop->MaximizeBar(m_bars[0], FALSE);
    EXPECT_EQ(Lengths(), (std::vector<int>{200, 300, 100}));
}

TEST_F(OXSizeDockBarRowTest, FittingARowAroundABarShrinksTheOthersByItsLengthAndSplitter) {
    // [200, 300, 100] with a 120-long bar docked between the first two.
    COXSizeControlBar* pNew = MakeBar(CSize(120, 100));
    // DockControlBar appends pNew in a row of its own; it and that row's closing null are then
    // removed so pNew can go in between A and B.
    m_pFrame->DockControlBar(pNew, m_pTop);
    m_pTop->m_arrBars.RemoveAt(m_pTop->FindBar(pNew));
    m_pTop->m_arrBars.SetSize(m_pTop->m_arrBars.GetSize() - 1); // its row end
    m_pTop->m_arrBars.InsertAt(2, pNew);
    Shape(m_pTop, pNew, 120, 100);
    m_pTop->FitRowAroundBar(pNew);
    // Others: 600 long with two splitters (616); they share 616 - 128 = 488,
    // and 488 + 2 x 3 - 16 = 478 in 2:3:1.
    EXPECT_EQ(m_bars[0]->m_sizeHorzDock.cx, 159);
    EXPECT_EQ(m_bars[1]->m_sizeHorzDock.cx, 239);
    EXPECT_EQ(m_bars[2]->m_sizeHorzDock.cx, 80);
    // The bar the row is fitted around keeps its own length.
    EXPECT_EQ(pNew->m_sizeHorzDock.cx, 120);
}

// ---- Split cursors and splitter drags.

TEST_F(OXSizeDockBarRowTest, TheCursorShowsTheSplitterDirection) {
    // Two in-row splitters, then the row splitter at index 2.
    ASSERT_EQ(m_pTop->m_arrSplitters.GetSize(), 3);
    const CPoint ptInRow = m_pTop->GetSplitter(0)->m_rectSplitter.CenterPoint();
    const CRect rectRow = m_pTop->GetSplitter(2)->m_rectSplitter;
    // x = 100 is inside the row splitter, which spans the whole width.
    const CPoint ptRow(100, rectRow.CenterPoint().y);
    const CPoint ptElsewhere = ChildRect(m_bars[0]).CenterPoint();
    struct Case {
        CPoint pt;
        LPCSTR lpszCursor;
        const COXSplitterRect* pSplitter;
    };
    const Case cases[] = {
        {ptInRow, MAKEINTRESOURCEA(32644), m_pTop->GetSplitter(0)}, // IDC_SIZEWE
        {ptRow, MAKEINTRESOURCEA(32645), m_pTop->GetSplitter(2)},   // IDC_SIZENS
        {ptElsewhere, MAKEINTRESOURCEA(32512), nullptr},            // IDC_ARROW
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pt.x);
        // SetSplitterCursor gives the splitter under the point, or null, and sets the matching
        // cursor.
        EXPECT_EQ(m_pTop->SetSplitterCursor(c.pt), c.pSplitter);
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, c.lpszCursor));
    }
    // The dock bar keeps the system's sizing cursors in these handles.
    EXPECT_EQ(m_pTop->m_hcurSizeWE, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644)));
    EXPECT_EQ(m_pTop->m_hcurSizeNS, ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32645)));
}

// Drags splitter nSplitter of pDock by delta with posted messages; bCancel
// ends with Escape instead of a release.
void DragSplitter(COXSizeDockBar* pDock, int nSplitter, CSize delta, BOOL bCancel = FALSE) {
    // The press point is 4 pixels inside the splitter's top-left corner, inside its 8-pixel width.
    COXSplitterRect* pSplitter = pDock->GetSplitter(nSplitter);
    ASSERT_NE(pSplitter, nullptr);
    const CPoint ptStart = pSplitter->m_rectSplitter.TopLeft() + CPoint(4, 4);
    const CPoint ptEnd = ptStart + delta;
    ::PostMessage(pDock->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptEnd.x, ptEnd.y));
    if (bCancel)
        ::PostMessage(pDock->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    else
        ::PostMessage(pDock->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptEnd.x, ptEnd.y));
    // TrackSplitter works on m_pTrackSplitter, so the splitter is set first and cleared
    // afterwards.
    pDock->m_pTrackSplitter = pSplitter;
    pDock->TrackSplitter(ptStart);
    pDock->m_pTrackSplitter = nullptr;
}

TEST_F(OXSizeDockBarRowTest, DraggingAnInRowSplitterMovesLengthBetweenNeighbours) {
    struct Case {
        int nSplitter;
        int dx;
        std::vector<int> expected;
    };
    // The drag also moves 7 pixels down, which an in-row splitter ignores.
    const Case cases[] = {
        {0, 30, {230, 270, 100}},  // the first splitter right: A grows, B gives
        {0, -50, {150, 350, 100}}, // left: A gives, B grows
        {1, 40, {200, 340, 60}},   // the second splitter right: C gives
        {0, 0, {200, 300, 100}},   // no move, no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Every case starts from the same sizes; the layout keeps them because the signature is
        // unchanged.
        Shape(m_pTop, m_bars[0], 200, 100);
        Shape(m_pTop, m_bars[1], 300, 100);
        Shape(m_pTop, m_bars[2], 100, 100);
        Layout();
        DragSplitter(m_pTop, c.nSplitter, CSize(c.dx, 7));
        EXPECT_EQ(Lengths(), c.expected);
        EXPECT_EQ(ChildRect(m_bars[0]).Width(), c.expected[0]);
    }
}

// WM_LBUTTONDOWN is sent, so the press itself starts the drag, which then reads the move and
// release already queued.
TEST_F(OXSizeDockBarRowTest, APressOnASplitterDragsItAndAPressElsewhereDoesNothing) {
    const CPoint ptSplitter = m_pTop->GetSplitter(0)->m_rectSplitter.CenterPoint();
    const CPoint ptEnd = ptSplitter + CSize(25, 0);
    ::PostMessage(m_pTop->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptEnd.x, ptEnd.y));
    ::PostMessage(m_pTop->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptEnd.x, ptEnd.y));
    m_pTop->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptSplitter.x, ptSplitter.y));
    // The splitter moved 25 to the right: A gains 25 and B gives them.
    EXPECT_EQ(Lengths(), (std::vector<int>{225, 275, 100}));
    // The tracked splitter is reset once the drag ends.
    EXPECT_EQ(m_pTop->m_pTrackSplitter, nullptr);

    const CPoint ptBar = ChildRect(m_bars[0]).CenterPoint();
    const CPoint ptInside(ptBar.x, 50);
    // A press inside A, away from any splitter, starts no drag.
    m_pTop->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptInside.x, ptInside.y));
    EXPECT_EQ(Lengths(), (std::vector<int>{225, 275, 100}));
    // No capture is left behind.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(OXSizeDockBarRowTest, MouseMovesSetTheCursorAndTheClientAreaKeepsIt) {
    const CPoint ptSplitter = m_pTop->GetSplitter(0)->m_rectSplitter.CenterPoint();
    // A plain mouse move over a splitter sets the west-east cursor.
    m_pTop->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptSplitter.x, ptSplitter.y));
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644)));
    // WM_SETCURSOR for the client area is handled (TRUE), so the split cursor is not replaced.
    EXPECT_EQ(m_pTop->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_pTop->m_hWnd),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, MAKEINTRESOURCEA(32644)));
}

TEST_F(OXSizeDockBarRowTest, EscapeCancelsASplitterDrag) {
    // The splitter moves 60 and then Escape is read, so the lengths go back to before the drag.
    DragSplitter(m_pTop, 0, CSize(60, 0), TRUE);
    EXPECT_EQ(Lengths(), (std::vector<int>{200, 300, 100}));
    EXPECT_EQ(::GetCapture(), nullptr);
}

// A splitter between A and B can go as far as A can shrink to the left, and as far as B and the
// free room after it allow to the right.
TEST_F(OXSizeDockBarTest, AnInRowSplitterIsHeldByWhatEachSideCanGive) {
    // [fixed 50, A 100, B 100] and 50 pixels of room after B: the frame's
    // client area is made 302 wide.
    CRect rectWindow, rectClient;
    m_pFrame->GetWindowRect(&rectWindow);
    m_pFrame->GetClientRect(&rectClient);
    // The frame is widened or narrowed by its border difference so that the client area is exactly
    // 302 wide.
    m_pFrame->SetWindowPos(nullptr, 0, 0, 302 + rectWindow.Width() - rectClient.Width(),
                           rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER);
    m_pFrame->GetClientRect(&rectClient);
    ASSERT_EQ(rectClient.Width(), 302);
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    CFixedBar* pFixed = MakeFixedBar(CSize(50, 40));
    COXSizeControlBar* pA = MakeBar(CSize(100, 100));
    COXSizeControlBar* pB = MakeBar(CSize(100, 100));
    // +400 and -400 both overshoot, so each drag ends at a bound.
    for (int nDrag : {400, -400}) {
        SCOPED_TRACE(nDrag);
        // The first layout of the frame shares the row out; the second keeps
        // the user's sizes.
        SetRows(pTop, {{pFixed, pA, pB}});
        for (int nPass = 0; nPass < 2; ++nPass) {
            Shape(pTop, pA, 100, 100);
            Shape(pTop, pB, 100, 100);
            Layout();
        }
        // 50 pixels of room are left after B.
        ASSERT_EQ(ChildRect(pB).right, 302 - 50);
        const CRect rectSplitter = pTop->GetSplitter(0)->m_rectSplitter;
        ASSERT_EQ(rectSplitter.left, ChildRect(pA).right - B2X);
        int nCountAfter = 0, nCountBefore = 0;
        // Rows [null, F, A, B, null]: B at index 3 can give its 100 and the 50 of room, 150;
        // before the splitter only A at index 2 gives, 100, while the fixed bar gives nothing.
        EXPECT_EQ(pTop->ShrinkBarsAfter(3, 16000, FALSE, &nCountAfter), 150);
        EXPECT_EQ(pTop->ShrinkBarsBefore(2, 16000, FALSE, &nCountBefore), 100);
        EXPECT_EQ(nCountAfter, 1);
        EXPECT_EQ(nCountBefore, 1);
        EXPECT_EQ(pA->m_sizeHorzDock.cx, 100); // only asked

        // The tracked rectangle starts at S.left + 2 and is held within
        // S.left - 100 .. S.left + 150.
        DragSplitter(pTop, 0, CSize(nDrag, 0));
        if (nDrag > 0) {
            // The splitter moves from S.left + 2 to S.left + 150, 148 pixels, all added to A.
            EXPECT_EQ(pA->m_sizeHorzDock.cx, 100 + 148);
            // B, given up whole, now starts past the row's end: the layout
            // moved it to a row of its own, which it fills.
            EXPECT_EQ(pTop->FindBar(pB), 4);
            EXPECT_EQ(pTop->m_arrBars[3], nullptr);
            EXPECT_EQ(pB->m_sizeHorzDock.cx, 302 + B2X);
        } else {
            // Held at S.left - 100: A gives all of its 100 to B.
            EXPECT_EQ(pA->m_sizeHorzDock.cx, 0);
            EXPECT_EQ(pB->m_sizeHorzDock.cx, 200);
        }
    }
}

// Rows [null, A, B, C, null]. With the available length set to C's right edge there is no free
// room, so every shrink must come from bars.
TEST_F(OXSizeDockBarTest, ShrinkingTakesFromTheNearestBarsFirstAndGrowthGoesToTheNearest) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    COXSizeControlBar* pA = MakeBar(CSize(100, 100));
    COXSizeControlBar* pB = MakeBar(CSize(100, 100));
    COXSizeControlBar* pC = MakeBar(CSize(100, 100));
    SetRows(pTop, {{pA, pB, pC}});
    Layout();
    Shape(pTop, pA, 100, 100);
    Shape(pTop, pB, 60, 100);
    Shape(pTop, pC, 100, 100);
    pTop->m_sizeAvail.cx = ChildRect(pC).right; // no free room
    int nCount = 0;
    // From index 2 rightward: B gives its 60 and C the other 30, so two bars gave and C is left at
    // 70.
    EXPECT_EQ(pTop->ShrinkBarsAfter(2, 90, TRUE, &nCount), 90);
    EXPECT_EQ(nCount, 2);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, 0);
    EXPECT_EQ(pC->m_sizeHorzDock.cx, 70);
    // FALSE only asks: B has 0 and C 70 left to give.
    EXPECT_EQ(pTop->ShrinkBarsAfter(2, 500, FALSE, &nCount), 70);
    // From index 3 leftward: C gives its 70, B has 0 to give and A gives 50, three bars counted,
    // 120 in all.
    EXPECT_EQ(pTop->ShrinkBarsBefore(3, 120, TRUE, &nCount), 120);
    EXPECT_EQ(nCount, 3);
    EXPECT_EQ(pC->m_sizeHorzDock.cx, 0);
    EXPECT_EQ(pA->m_sizeHorzDock.cx, 50);
    // A negative amount grows the bar at the given index: B gains 30 from 0.
    EXPECT_EQ(pTop->ShrinkBarsBefore(2, -30, TRUE), -30);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, 30);
    // The same from the other side: B, at index 2, is nearest again and grows from 30 to 55.
    EXPECT_EQ(pTop->ShrinkBarsAfter(2, -25, TRUE), -25);
    EXPECT_EQ(pB->m_sizeHorzDock.cx, 55);
}

// One drag of the row splitter on a dock bar holding A and B at 100 thick, with an optional square
// fixed bar in the row.
struct SRowDragCase {
    const char* name;
    UINT nID;
    int nFixedThickness; // 0: no fixed bar in the row
    int nMove;           // across the rows, down or right
    int nExpected;       // kAtLeastFixed: thinner, but not below the fixed thickness
};

// The expected value for a drag that is only known to stop at or above the fixed thickness and
// below the starting 100.
const int kAtLeastFixed = -1;

// The row splitter lies on the pane side of a row: below it on the top, above it on the bottom,
// right of it on the left and left of it on the right. A move down or right therefore grows top
// and left rows and shrinks bottom and right ones.
const SRowDragCase kRowDragCases[] = {
    {"top, down 30: the row above grows", AFX_IDW_DOCKBAR_TOP, 0, 30, 130},
    {"top, up 30", AFX_IDW_DOCKBAR_TOP, 0, -30, 70},
    {"bottom, down 30: the row below shrinks", AFX_IDW_DOCKBAR_BOTTOM, 0, 30, 70},
    // T - F = 20 and the top stops 10 short: at most 8 of the 30.
    {"bottom, held above the fixed thickness", AFX_IDW_DOCKBAR_BOTTOM, 80, 30, 92},
    // The bounds let the splitter go 22 (the 20 of T - F and its 2-pixel
    // inset) towards the row: the row stops at its fixed thickness.
    {"top, held at the fixed thickness", AFX_IDW_DOCKBAR_TOP, 80, -30, 80},
    {"left, right 30", AFX_IDW_DOCKBAR_LEFT, 0, 30, 130},
    {"left, held at the fixed thickness", AFX_IDW_DOCKBAR_LEFT, 80, -30, 80},
    {"right, right 30", AFX_IDW_DOCKBAR_RIGHT, 0, 30, 70},
    {"right, held above the fixed thickness", AFX_IDW_DOCKBAR_RIGHT, 80, 30, kAtLeastFixed},
};

// For each case a row is laid out, its row splitter dragged across the rows, and the thickness of
// both sizeable bars checked.
TEST_F(OXSizeDockBarTest, DraggingARowSplitterChangesTheRowThickness) {
    for (const SRowDragCase& c : kRowDragCases) {
        SCOPED_TRACE(c.name);
        COXSizeDockBar* pDock = Dock(c.nID);
        COXSizeControlBar* pA = MakeBar(CSize(100, 100));
        COXSizeControlBar* pB = MakeBar(CSize(100, 100));
        std::vector<CControlBar*> row = {pA, pB};
        if (c.nFixedThickness != 0)
            row.push_back(MakeFixedBar(CSize(c.nFixedThickness, c.nFixedThickness)));
        SetRows(pDock, {row});
        Layout();
        // The second layout keeps these 150 lengths and the 100 thickness.
        Shape(pDock, pA, 150, 100);
        Shape(pDock, pB, 150, 100);
        Layout();
        int nRowSplitter = -1;
        // The last splitter running along the dock bar is the row splitter; in-row splitters run
        // across it.
        for (int i = 0; i < pDock->m_arrSplitters.GetSize(); ++i) {
            const int nType = pDock->GetSplitter(i)->m_nSplitterType;
            if (pDock->IsHorizontal() ? nType == OX_SPLITTER_HORZ : nType == OX_SPLITTER_VERT)
                nRowSplitter = i;
        }
        ASSERT_NE(nRowSplitter, -1);
        // The 5 pixels along the row are ignored by a row splitter.
        DragSplitter(pDock, nRowSplitter,
                     pDock->IsHorizontal() ? CSize(5, c.nMove) : CSize(c.nMove, 5));
        for (COXSizeControlBar* pBar : {pA, pB}) {
            const int nThickness =
                pDock->IsHorizontal() ? pBar->m_sizeHorzDock.cy : pBar->m_sizeVertDock.cx;
            if (c.nExpected != kAtLeastFixed) {
                EXPECT_EQ(nThickness, c.nExpected);
                continue;
            }
            // The fixed bar's thickness is a floor for the row.
            EXPECT_GE(nThickness, c.nFixedThickness);
            EXPECT_LT(nThickness, 100);
        }
        // The fixed bar, if any, goes with the sizeable ones, and the layout after it leaves this
        // dock bar without bars for the next case.
        for (CControlBar* pBar : row)
            pBar->DestroyWindow();
        Layout();
    }
}

} // namespace
