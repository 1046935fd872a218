// RecordTreeFixture.h: RecordTreeTest<TTree, TFiles, THost>, the fixture of
// the tests of a tree of records (hot lists, call scores, questions) lying
// straight in the test program's main window: the test's store and files
// (TFiles), the main window (THost: Make, Unmake) and the tree; the items by
// label, the marks set and read by label, and for the tests with real input
// the clicks on an item's label and a right click that chooses a line of the
// menu it opens.
#pragma once

#include "TreeOutline.h"

#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include "framework/Menu.h"
#include "framework/Ole.h"

#include <initializer_list>
#include <string>
#include <utility>

const DWORD kRecordTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                               TVS_LINESATROOT | TVS_SHOWSELALWAYS;

template <class TTree, class TFiles, class THost> class RecordTreeTest : public ::testing::Test {
protected:
    // The main window at rcHost and the tree at rcTree in it, not yet filled.
    void MakeTree(const CRect& rcHost, const CRect& rcTree, UINT nID) {
        ASSERT_TRUE(m_host.Make(rcHost));
        ASSERT_TRUE(m_tree.Create(kRecordTreeStyle, rcTree, &m_host, nID));
    }
    // Fills the sample store and makes the tree over it, filled and open.
    void MakeFilledTree(const CRect& rcHost, const CRect& rcTree, UINT nID) {
        ASSERT_TRUE(AfxOleInit());
        m_files.FillSampleStore();
        MakeTree(rcHost, rcTree, nID);
        ASSERT_TRUE(m_tree.InitTree());
        m_tree.ExpandAll();
    }
    void TearDown() override {
        if (m_tree.m_hWnd != nullptr)
            m_tree.DestroyWindow();
        m_host.Unmake();
    }

    HTREEITEM Item(const char* pszText) { return FindItem(m_tree, pszText); }
    // Only these items marked.
    void Select(std::initializer_list<const char*> names) {
        m_tree.DeselectAll();
        for (const char* pszName : names)
            m_tree.SetItemSelected(Item(pszName), TRUE);
    }
    // The item's image and its selected image.
    std::pair<int, int> ItemImages(const char* pszItem) {
        int nImage = -1, nSelected = -1;
        m_tree.GetItemImage(Item(pszItem), nImage, nSelected);
        return {nImage, nSelected};
    }
    // The names of the marked items, in tree order.
    std::string Selected() {
        std::string names;
        for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextTreeItem(h)) {
            if (m_tree.IsItemSelected(h))
                names += (names.empty() ? "" : ",") + std::string(m_tree.GetItemText(h));
        }
        return names;
    }

    // Real input: the main window in front, and the screen point of a label.
    void BringToFront() {
        m_host.SetForegroundWindow();
        Settle(200);
    }
    CPoint OnLabel(const char* pszItem) {
        CRect rect;
        m_tree.GetItemRect(Item(pszItem), &rect, TRUE);
        CPoint point = rect.CenterPoint();
        m_tree.ClientToScreen(&point);
        return point;
    }
    // A left click on the label, with a modifier key held (0: none).
    void Click(const char* pszItem, WORD wModifier = 0) {
        SendMouseMove(OnLabel(pszItem));
        Settle(50);
        if (wModifier != 0)
            SendKey(wModifier, false);
        SendLeftClick();
        Settle(100);
        if (wModifier != 0)
            SendKey(wModifier, true);
        Settle(100);
    }
    // A right click on the label; once the menu shows, a screenshot of the
    // main window with nMenuWidth pixels more at its right is kept as pszPng
    // and line nLine of the menu (from 0) is clicked. The menu must show and
    // the script run to its end.
    void RightClickChoosing(const char* pszItem, int nLine, int nMenuWidth, const char* pszPng) {
        HMENU hShown = nullptr;
        CUiScript script([] { SendKeyTap(VK_ESCAPE); },
                         {[&] {
                              hShown = CMenu::GetTrackingMenu();
                              if (hShown == nullptr)
                                  return false;
                              Settle(200);
                              CRect rcShot;
                              m_host.GetWindowRect(&rcShot);
                              rcShot.right += nMenuWidth;
                              SaveScreenPng(rcShot, pszPng);
                              CRect rcItem;
                              if (!::GetMenuItemRect(nullptr, hShown, nLine, &rcItem))
                                  return false;
                              SendMouseMove(rcItem.CenterPoint());
                              return true;
                          },
                          [] {
                              Settle(100);
                              SendLeftClick();
                              return true;
                          },
                          [&] { return CMenu::GetTrackingMenu() == nullptr; }});
        SendMouseMove(OnLabel(pszItem));
        Settle(50);
        SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
        Settle(50);
        SendMouseButton(MOUSEEVENTF_RIGHTUP);
        EXPECT_TRUE(PumpUntil([&] { return script.Finished() || script.Stalled(); }));
        Settle(100);
        EXPECT_NE(hShown, nullptr);
        EXPECT_FALSE(script.Stalled());
    }

    TFiles m_files;
    THost m_host;
    TTree m_tree;
};
