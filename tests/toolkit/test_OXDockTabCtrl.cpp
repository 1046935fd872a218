// Tests of COXDockTabCtrl, the tab strip of a sizeable dock bar: tabs formed
// by dropping a bar onto the bottom of a dock bar at another bar's place, the
// hit test of the strip, inserting, removing and reordering tabs, the bar
// shown for the selected tab and its size, the reflected selection change,
// and pulling a tab out into a caption drag.
#include "SizeDockFrameTest.h"

#include "toolkit/OXDockTabCtrl.h"

#include <utility>
#include <vector>

namespace {

// MFC expects one application object to exist in the program.
CWinApp theApp;

class OXDockTabCtrlTest : public SizeDockFrameTest {
protected:
    // Stops at once if the base fixture failed, and lays the frame out so that the dock bars have
    // real rectangles before a test reads them.
    void SetUp() override {
        SizeDockFrameTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_pFrame->RecalcLayout();
    }

    using SizeDockFrameTest::MakeBar;
    // The size 180 x 200 is the one DropAtSamePlace gives the window; the using declaration keeps
    // the base class's overloads from being hidden by this one.
    COXSizeControlBar* MakeBar(const char* lpszTitle, DWORD dwDockStyle = CBRS_ALIGN_ANY) {
        return MakeBar(CSize(180, 200), dwDockStyle, lpszTitle);
    }
    // A bar docked alone in pDock and laid out.
    COXSizeControlBar* DockedBar(COXSizeDockBar* pDock, const char* lpszTitle) {
        COXSizeControlBar* pBar = MakeBar(lpszTitle);
        // Laying out again makes the window rectangles current for the GetWindowRect calls that
        // follow.
        m_pFrame->DockControlBar(pBar, pDock);
        m_pFrame->RecalcLayout();
        return pBar;
    }
    // Drops pBar, whose window starts nOffset pixels right of pTarget's, with
    // its top-left corner 20 pixels above the bottom of pDock.
    void DropAtSamePlace(COXSizeDockBar* pDock, COXSizeControlBar* pBar, COXSizeControlBar* pTarget,
                         int nOffset) {
        CRect rectTarget;
        pTarget->GetWindowRect(&rectTarget);
        m_pFrame->ScreenToClient(&rectTarget);
        // Only the horizontal placement matters for the match: the drop table shows the left dock
        // bar accepts up to 4 pixels either way, while the top dock bar needs an exact match.
        pBar->MoveWindow(rectTarget.left + nOffset, 300, 180, 200);
        CRect rectDock;
        pDock->GetWindowRect(&rectDock);
        // The rectangle is in screen coordinates and lies inside the 48-pixel bottom band that
        // HitTestBar answers for.
        CRect rectDrop(CPoint(rectDock.left + 10, rectDock.bottom - 20), CSize(180, 200));
        pDock->DockBarAtRect(pBar, &rectDrop);
    }
    // Bar A docked alone in pDock and bar B dropped at its place (nOffset
    // pixels right of it): two tabs when the places match.
    std::pair<COXSizeControlBar*, COXSizeControlBar*> TwoTabs(COXSizeDockBar* pDock,
                                                              int nOffset = 0) {
        COXSizeControlBar* pA = DockedBar(pDock, "A");
        COXSizeControlBar* pB = MakeBar("B");
        DropAtSamePlace(pDock, pB, pA, nOffset);
        return {pA, pB};
    }
    // Takes two bars and their tabs out of pDock, for the next case of a table.
    void RemoveTwoTabs(COXSizeDockBar* pDock, CControlBar* pA, CControlBar* pB) {
        pA->DestroyWindow();
        pB->DestroyWindow();
        // Clears the tabs that name the destroyed bars, so that the next table case starts from an
        // empty strip; the strip window itself stays.
        pDock->m_wndTabs.DeleteAllItems();
        m_pFrame->RecalcLayout();
    }
    // Three bars docked in the left dock bar, all with tabs, C selected.
    void ThreeTabs(COXSizeDockBar* pDock, COXSizeControlBar* bars[3]) {
        bars[0] = DockedBar(pDock, "A");
        bars[1] = DockedBar(pDock, "B");
        bars[2] = DockedBar(pDock, "C");
        // Each DockedBar call docks its bar alone and gives it no tab; this InsertBar call is what
        // puts all three bars into the strip.
        pDock->m_wndTabs.InsertBar(bars[2], 2, TRUE);
    }
    // The centre of tab nTab moved dx pixels along x, in screen coordinates, as MoveTab and
    // HitTestBar take it.
    CPoint TabPoint(COXDockTabCtrl& tabs, int nTab, int dx) {
        CRect rect;
        tabs.GetItemRect(nTab, &rect);
        CPoint pt(rect.CenterPoint().x + dx, rect.CenterPoint().y);
        tabs.ClientToScreen(&pt);
        return pt;
    }
};

// The strip's window is made only when two bars first share a place, and
// stays, 0 pixels high, once they no longer do.
TEST_F(OXDockTabCtrlTest, TheStripIsMadeWithTheFirstTabsWithItsFontAndPadding) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    COXSizeControlBar* pA = DockedBar(pLeft, "A");
    EXPECT_EQ(tabs.m_hWnd, nullptr);
    EXPECT_EQ(tabs.m_pLastHorzBar, nullptr);
    EXPECT_FALSE(pLeft->HasTabs());
    EXPECT_EQ(pLeft->GetTabStripHeight(), 0);
    EXPECT_EQ(tabs.FindBar(pA), -1);
    // Neither call may create the strip window while there are no tabs.
    tabs.RemoveBar(pA);
    tabs.ShowCurrentBar();
    EXPECT_EQ(tabs.m_hWnd, nullptr);

    COXSizeControlBar* pB = MakeBar("B");
    DropAtSamePlace(pLeft, pB, pA, 0);
    // The strip window is created by this first drop.
    ASSERT_NE(tabs.m_hWnd, nullptr);
    EXPECT_EQ(::GetParent(tabs.m_hWnd), pLeft->m_hWnd);
    EXPECT_EQ(tabs.GetDlgCtrlID(), OX_IDC_DOCKTABS);
    // Below the bars, whatever their order of making.
    EXPECT_EQ(::GetWindow(tabs.m_hWnd, GW_HWNDNEXT), nullptr);
    ASSERT_NE(tabs.m_fontTabs.m_hObject, nullptr);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(tabs.SendMessage(WM_GETFONT)), tabs.m_fontTabs.m_hObject);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_TRUE(pLeft->HasTabs());

    // Removing one of two tabs empties the strip, because a single bar gets no tab.
    tabs.RemoveBar(pB);
    EXPECT_EQ(tabs.GetItemCount(), 0);
    EXPECT_NE(tabs.m_hWnd, nullptr);
    EXPECT_EQ(ChildRect(&tabs).Height(), 0);
}

TEST_F(OXDockTabCtrlTest, HitTestBarAnswersOnlyForTheBottom48Pixels) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* pA = DockedBar(pLeft, "A");
    CRect rectDock;
    pLeft->GetWindowRect(&rectDock);
    const int x = rectDock.left + 10;
    // The band is [bottom - 48, bottom): bottom - 50 and bottom itself give -1, while bottom - 48
    // and bottom - 1 give 0.
    EXPECT_EQ(pLeft->m_wndTabs.HitTestBar(CPoint(x, rectDock.bottom - 50), pA), -1);
    EXPECT_EQ(pLeft->m_wndTabs.HitTestBar(CPoint(x, rectDock.bottom - 48), pA), 0);
    EXPECT_EQ(pLeft->m_wndTabs.HitTestBar(CPoint(x, rectDock.bottom - 1), pA), 0);
    EXPECT_EQ(pLeft->m_wndTabs.HitTestBar(CPoint(x, rectDock.bottom), pA), -1);
    EXPECT_EQ(pLeft->m_wndTabs.HitTestBar(CPoint(rectDock.right + 5, rectDock.bottom - 5), pA), -1);

    // With tabs, the tab under the point, or 0 beside them.
    COXSizeControlBar* pB = MakeBar("B");
    DropAtSamePlace(pLeft, pB, pA, 0);
    ASSERT_EQ(pLeft->m_wndTabs.GetItemCount(), 2);
    // Lays the strip out so that GetItemRect gives real tab rectangles.
    pLeft->PositionTabCtrl();
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    EXPECT_EQ(tabs.HitTestBar(TabPoint(tabs, 1, 0), pA), 1);
    EXPECT_EQ(tabs.HitTestBar(TabPoint(tabs, 0, 0), pA), 0);
}

struct SDropCase {
    const char* name;
    UINT nID;
    int nOffset; // of the dropped bar's window from the docked bar's
    bool bTabs;
};

// Offsets 0 and ±4 form tabs on the left dock bar and 5 does not; on the top dock bar only 0 does.
const SDropCase kDropCases[] = {
    {"left, same left edge", AFX_IDW_DOCKBAR_LEFT, 0, true},
    {"left, 4 pixels right", AFX_IDW_DOCKBAR_LEFT, 4, true},
    {"left, 4 pixels left", AFX_IDW_DOCKBAR_LEFT, -4, true},
    {"left, 5 pixels right", AFX_IDW_DOCKBAR_LEFT, 5, false},
    {"top, same left edge", AFX_IDW_DOCKBAR_TOP, 0, true},
    {"top, 1 pixel right", AFX_IDW_DOCKBAR_TOP, 1, false},
};

TEST_F(OXDockTabCtrlTest, ADropOnTheBottomFormsTabsOnlyWithABarAtTheSamePlace) {
    for (const SDropCase& c : kDropCases) {
        SCOPED_TRACE(c.name);
        COXSizeDockBar* pDock = Dock(c.nID);
        auto [pA, pB] = TwoTabs(pDock, c.nOffset);
        COXDockTabCtrl& tabs = pDock->m_wndTabs;
        EXPECT_EQ(pB->m_pDockBar, pDock);
        if (c.bTabs) {
            ASSERT_EQ(tabs.GetItemCount(), 2);
            // The dropped bar is selected and shown, and the bar that was there is hidden.
            EXPECT_EQ(tabs.GetBar(tabs.GetCurSel()), pB);
            EXPECT_NE(tabs.FindBar(pA), -1);
            EXPECT_TRUE(pB->IsVisible());
            EXPECT_FALSE(pA->IsVisible());
            EXPECT_EQ(pDock->GetTabStripHeight(), OX_TABSTRIP_HEIGHT);
            CRect rectClient;
            pDock->GetClientRect(&rectClient);
            // The strip spans the dock bar's full client width along its bottom edge.
            EXPECT_EQ(ChildRect(&tabs), CRect(0, rectClient.bottom - OX_TABSTRIP_HEIGHT,
                                              rectClient.right, rectClient.bottom));
            char szText[32] = "";
            TCITEM item = {};
            item.mask = TCIF_TEXT;
            item.pszText = szText;
            item.cchTextMax = sizeof(szText);
            tabs.GetItem(tabs.FindBar(pA), &item);
            EXPECT_STREQ(szText, "A");
        } else {
            // Without a match the bar is still docked in pDock, but beside A, so both bars stay
            // shown.
            EXPECT_EQ(tabs.GetItemCount(), 0);
            EXPECT_TRUE(pA->IsVisible());
            EXPECT_TRUE(pB->IsVisible());
        }
        RemoveTwoTabs(pDock, pA, pB);
    }
}

TEST_F(OXDockTabCtrlTest, ABarAloneGetsNoTab) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* pA = DockedBar(pLeft, "A");
    // With one bar in the dock bar, InsertBar adds nothing even though it is asked to select.
    pLeft->m_wndTabs.InsertBar(pA, 0, TRUE);
    EXPECT_EQ(pLeft->m_wndTabs.GetItemCount(), 0);
    pLeft->m_wndTabs.RemoveBar(pA); // nothing to remove
    EXPECT_EQ(pLeft->m_wndTabs.GetItemCount(), 0);
}

TEST_F(OXDockTabCtrlTest, RemovingOneOfTwoTabsRemovesBothAndShowsTheOther) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    auto [pA, pB] = TwoTabs(pLeft);
    ASSERT_EQ(pLeft->m_wndTabs.GetItemCount(), 2);
    ASSERT_FALSE(pA->IsVisible());
    pLeft->m_wndTabs.RemoveBar(pB);
    EXPECT_EQ(pLeft->m_wndTabs.GetItemCount(), 0);
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_EQ(pLeft->GetTabStripHeight(), 0);
    EXPECT_EQ(ChildRect(&pLeft->m_wndTabs).Height(), 0);
}

TEST_F(OXDockTabCtrlTest, RemovingOneOfThreeTabsSelectsTheOneBefore) {
    struct Case {
        int nRemove;
        int nSelected;
    };
    // The tab before the removed one gets selected, or tab 0 when tab 0 is removed, whatever was
    // selected before: removing tab 1 while C at 2 is selected gives 0.
    const Case cases[] = {{2, 1}, {1, 0}, {0, 0}};
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* bars[3] = {};
    ThreeTabs(pLeft, bars);
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    ASSERT_EQ(tabs.GetItemCount(), 3);
    // The bars already there get their tabs in front; the new one where asked.
    EXPECT_EQ(tabs.GetBar(0), bars[1]);
    EXPECT_EQ(tabs.GetBar(1), bars[0]);
    EXPECT_EQ(tabs.GetBar(2), bars[2]);
    EXPECT_EQ(tabs.GetCurSel(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRemove);
        // Resets for each case: RemoveBar hides or shows bars, so every bar is shown again before
        // C is reinserted as the selected tab at 2.
        tabs.DeleteAllItems();
        for (COXSizeControlBar* pBar : bars)
            m_pFrame->ShowControlBar(pBar, TRUE, FALSE);
        tabs.InsertBar(bars[2], 2, TRUE);
        ASSERT_EQ(tabs.GetItemCount(), 3);
        // Read from the strip, so that the expected order follows whatever order insertion gave.
        std::vector<CControlBar*> remaining = {tabs.GetBar(0), tabs.GetBar(1), tabs.GetBar(2)};
        CControlBar* pRemoved = remaining[c.nRemove];
        remaining.erase(remaining.begin() + c.nRemove);
        tabs.RemoveBar(pRemoved);
        ASSERT_EQ(tabs.GetItemCount(), 2);
        EXPECT_EQ(tabs.GetCurSel(), c.nSelected);
        EXPECT_EQ(tabs.GetBar(0), remaining[0]);
        EXPECT_EQ(tabs.GetBar(1), remaining[1]);
        EXPECT_TRUE(remaining[c.nSelected]->IsVisible());
        // 1 - nSelected is the other of the two remaining tabs.
        EXPECT_FALSE(remaining[1 - c.nSelected]->IsVisible());
    }
}

TEST_F(OXDockTabCtrlTest, ATabMovesOnlyOnceTheCursorPassesTheTargetsCentre) {
    struct Case {
        int nFrom, nTo, dx;
        bool bMoves;
    };
    // Moving right needs the cursor at or past the target's centre (dx 0 or +1); moving left needs
    // it at or before the centre (dx 0 or -1).
    const Case cases[] = {
        {0, 1, -1, false}, {0, 1, 0, true}, {0, 1, 1, true},  // moving right
        {2, 1, 1, false},  {2, 1, 0, true}, {2, 1, -1, true}, // moving left
    };
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeControlBar* bars[3] = {};
    ThreeTabs(pLeft, bars);
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrom << "->" << c.nTo << " " << c.dx);
        // The cases run one after another without a reset, so each case starts from the order the
        // previous case left.
        std::vector<CControlBar*> before = {tabs.GetBar(0), tabs.GetBar(1), tabs.GetBar(2)};
        tabs.MoveTab(c.nFrom, c.nTo, TabPoint(tabs, c.nTo, c.dx));
        std::vector<CControlBar*> after = {tabs.GetBar(0), tabs.GetBar(1), tabs.GetBar(2)};
        if (c.bMoves) {
            std::vector<CControlBar*> expected = before;
            expected.erase(expected.begin() + c.nFrom);
            expected.insert(expected.begin() + c.nTo, before[c.nFrom]);
            EXPECT_EQ(after, expected);
        } else {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(OXDockTabCtrlTest, TheShownBarFillsTheSideDockBarAboveTheStrip) {
    struct Case {
        UINT nID;
        CRect inset; // left and right insets of the shown bar
    };
    // The left dock bar leaves 3 pixels at the shown bar's right and the right dock bar leaves 4
    // at its left.
    const Case cases[] = {{AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 3, 0)},
                          {AFX_IDW_DOCKBAR_RIGHT, CRect(4, 0, 0, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        COXSizeDockBar* pDock = Dock(c.nID);
        auto [pA, pB] = TwoTabs(pDock);
        ASSERT_EQ(pDock->m_wndTabs.GetItemCount(), 2);
        pDock->m_wndTabs.ShowCurrentBar();
        CRect rectClient;
        pDock->GetClientRect(&rectClient);
        const CRect expected(c.inset.left, 0, rectClient.right - c.inset.right,
                             rectClient.bottom - OX_TABSTRIP_HEIGHT);
        EXPECT_EQ(ChildRect(pB), expected);
        // The stored vertical size is 5 pixels taller than the rectangle shown above the strip.
        EXPECT_EQ(pB->m_sizeVertDock, CSize(expected.Width(), expected.Height() + 5));
        RemoveTwoTabs(pDock, pA, pB);
    }
}

TEST_F(OXDockTabCtrlTest, OnTheTopTheShownBarTakesTheWidthOfTheBarShownBefore) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    auto [pA, pB] = TwoTabs(pTop);
    COXDockTabCtrl& tabs = pTop->m_wndTabs;
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.m_pLastHorzBar, pB);
    // Widens B, the bar shown last, so that switching to A can be seen to copy the 333.
    pB->m_sizeHorzDock.cx = 333;
    tabs.SetCurSel(tabs.FindBar(pA));
    tabs.ShowCurrentBar();
    EXPECT_EQ(pA->m_sizeHorzDock.cx, 333);
    EXPECT_EQ(tabs.m_pLastHorzBar, pA);
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_FALSE(pB->IsVisible());
    // A bar taken out of the tabs is no longer remembered: it may be destroyed.
    tabs.RemoveBar(pA);
    EXPECT_EQ(tabs.m_pLastHorzBar, nullptr);
}

TEST_F(OXDockTabCtrlTest, TheTabStripAddsItsHeightToTheDockBar) {
    COXSizeDockBar* pTop = Dock(AFX_IDW_DOCKBAR_TOP);
    TwoTabs(pTop);
    ASSERT_EQ(pTop->m_wndTabs.GetItemCount(), 2);
    m_pFrame->RecalcLayout();
    // The top dock bar's height with the strip, compared below with its height once the tabs are
    // gone.
    const int nWithTabs = ChildRect(pTop).Height();
    pTop->m_wndTabs.DeleteAllItems();
    m_pFrame->RecalcLayout();
    EXPECT_EQ(nWithTabs - ChildRect(pTop).Height(), OX_TABSTRIP_HEIGHT);
}

TEST_F(OXDockTabCtrlTest, TheReflectedSelectionChangeShowsTheSelectedBar) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    auto [pA, pB] = TwoTabs(pLeft);
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    ASSERT_EQ(tabs.GetItemCount(), 2);
    // Because SetCurSel sends no notification, A stays hidden until TCN_SELCHANGE is sent by hand
    // below.
    tabs.SetCurSel(tabs.FindBar(pA)); // no notification of its own
    ASSERT_FALSE(pA->IsVisible());
    NMHDR hdr = {};
    hdr.hwndFrom = tabs.m_hWnd;
    hdr.idFrom = OX_IDC_DOCKTABS;
    hdr.code = TCN_SELCHANGE;
    // The dock bar passes its child's notification on to the strip, which shows the selected bar
    // and answers 0.
    EXPECT_EQ(pLeft->SendMessage(WM_NOTIFY, OX_IDC_DOCKTABS, reinterpret_cast<LPARAM>(&hdr)), 0);
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_FALSE(pB->IsVisible());
}

TEST_F(OXDockTabCtrlTest, ATabPulledMoreThanThreePixelsStartsItsBarsCaptionDrag) {
    struct Case {
        CSize move;
        UINT nFlags;
        bool bDrags;
    };
    // A drag needs the left button and more than 3 pixels along x or y: 3 pixels does nothing, and
    // 4 without MK_LBUTTON does nothing.
    const Case cases[] = {
        {CSize(3, 0), MK_LBUTTON, false}, {CSize(0, -3), MK_LBUTTON, false},
        {CSize(4, 0), 0, false},          {CSize(4, 0), MK_LBUTTON, true},
        {CSize(0, -4), MK_LBUTTON, true},
    };
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    TwoTabs(pLeft);
    COXDockTabCtrl& tabs = pLeft->m_wndTabs;
    ASSERT_EQ(tabs.GetItemCount(), 2);
    pLeft->PositionTabCtrl();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.cx << "," << c.move.cy << " " << c.nFlags);
        CRect rectTab;
        tabs.GetItemRect(0, &rectTab);
        auto* pBar = static_cast<COXSizeControlBar*>(tabs.GetBar(0));
        // Sets the press point directly, as if the button went down at the tab's centre, in the
        // strip's client coordinates.
        tabs.m_ptPress = rectTab.CenterPoint();
        const CPoint pt = rectTab.CenterPoint() + c.move;
        tabs.SendMessage(WM_MOUSEMOVE, c.nFlags, MAKELPARAM(pt.x, pt.y));
        EXPECT_EQ(pBar->m_bCaptionDragging != FALSE, c.bDrags);
        // A caption drag takes the mouse capture on the bar's own window.
        EXPECT_EQ(::GetCapture() == pBar->m_hWnd, c.bDrags);
        // Releases the capture and clears the flag so that the next case starts undragged.
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        pBar->m_bCaptionDragging = FALSE;
    }
}

TEST_F(OXDockTabCtrlTest, ADockBarWithTabsTakesABarOnlyOverItsStrip) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    TwoTabs(pLeft);
    ASSERT_EQ(pLeft->m_wndTabs.GetItemCount(), 2);
    COXSizeControlBar* pC = MakeBar("C", CBRS_ALIGN_LEFT);
    CRect rectDock;
    pLeft->GetWindowRect(&rectDock);
    // At 60 pixels below the top the point lies above the strip's band, so no dock bar takes C; at
    // 30 above the bottom it lies in the band, so the left dock bar does.
    EXPECT_EQ(COXSizeDockBar::FindDockBarAt(CPoint(rectDock.left + 5, rectDock.top + 60), pC),
              nullptr);
    EXPECT_EQ(COXSizeDockBar::FindDockBarAt(CPoint(rectDock.left + 5, rectDock.bottom - 30), pC),
              pLeft);
}

TEST_F(OXDockTabCtrlTest, DockingElsewhereTakesTheBarOutOfItsTabs) {
    COXSizeDockBar* pLeft = Dock(AFX_IDW_DOCKBAR_LEFT);
    COXSizeDockBar* pRight = Dock(AFX_IDW_DOCKBAR_RIGHT);
    auto [pA, pB] = TwoTabs(pLeft);
    ASSERT_EQ(pLeft->m_wndTabs.GetItemCount(), 2);
    // A null rectangle docks B in the right dock bar without aiming at any place.
    pRight->DockBarAtRect(pB, nullptr);
    EXPECT_EQ(pLeft->m_wndTabs.GetItemCount(), 0);
    EXPECT_TRUE(pA->IsVisible());
    EXPECT_EQ(pB->m_pDockBar, pRight);
    // B is no longer among the left dock bar's bars, as well as out of its strip.
    EXPECT_EQ(pLeft->FindBar(pB), -1);
}

} // namespace
