// TreeWithToolbarFixture.h: TreeWithToolbarTest<TCase>, the fixture of the
// tests of a tree window with a toolbar (hot lists, call scores, questions):
// the test program's main window, the tree window over the sample store of
// the test's own, shown with its tree filled and open, the marks set by
// label and the names of the buttons that are enabled.
//
// TCase describes one window:
//   Window, Files, Host      the window class; the test's store and files;
//                            the program's main window (Make, Unmake)
//   Fill(files)              fills the store with the sample
//   kId, kToolbarId          the control ID the window is created with; the
//                            toolbar's resource
//   Layout()                 the toolbar's commands from the left, 0 for a
//                            separator
//   kFrameTitle              the title of a frame window around the tree
//                            window, as the Access Panel's trees lie in the
//                            main frame, whose idle update sets the buttons;
//                            null: straight in the host, as the question
//                            tree lies in a dialog, where the window's own
//                            UpdateToolbarButtons sets them
//   TreeOf(window)           the window's tree
//   Buttons()                the toolbar's commands with the names the tests
//                            give them, from the left
#pragma once

#include "TreeOutline.h"

#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include "framework/FrameWnd.h"
#include "framework/Ole.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct SToolbarButton {
    UINT nID;
    const char* pszName;
};

template <class TCase> class TreeWithToolbarTest : public ::testing::Test {
protected:
    using Window = typename TCase::Window;

    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        CWnd* pParent = &m_host;
        if (TCase::kFrameTitle != nullptr) {
            ASSERT_TRUE(m_host.Make(CRect(500, 100, 600, 200)));
            m_pFrame = new CFrameWnd;
            ASSERT_TRUE(m_pFrame->Create(nullptr, TCase::kFrameTitle,
                                         WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                         CRect(100, 100, 400, 520)));
            pParent = m_pFrame;
        } else {
            ASSERT_TRUE(m_host.Make(CRect(100, 100, 420, 560)));
        }
        TCase::Fill(m_files);
        const CRect rect = m_pFrame != nullptr ? CRect(10, 10, 290, 410) : CRect(0, 0, 320, 460);
        ASSERT_TRUE(m_wnd.Create(WS_CHILD, rect, pParent, TCase::kId));
        m_wnd.ShowWindow(SW_SHOW);
        ASSERT_EQ(1, Tree().InitTree());
        Tree().ExpandAll();
        Settle(100);
    }
    void TearDown() override {
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.DestroyWindow();
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
        m_host.Unmake();
    }

    auto& Tree() { return TCase::TreeOf(m_wnd); }
    // Marks exactly the items of these labels.
    void Select(std::initializer_list<const char*> names) {
        Tree().DeselectAll();
        for (const char* pszName : names)
            Tree().SetItemSelected(FindItem(Tree(), pszName), TRUE);
    }
    // The names of the enabled buttons, from the left, after the buttons'
    // update; each one as the window's rule says.
    std::string EnabledButtons() {
        if constexpr (TCase::kFrameTitle != nullptr)
            m_wnd.GetToolbar().SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        else
            m_wnd.UpdateToolbarButtons();
        std::string names;
        for (const SToolbarButton& button : TCase::Buttons()) {
            const bool bEnabled =
                m_wnd.GetToolbar().SendMessage(TB_ISBUTTONENABLED, button.nID) != 0;
            EXPECT_EQ(m_wnd.IsToolbarCommandEnabled(button.nID) != FALSE, bEnabled)
                << button.pszName;
            if (bEnabled)
                names += (names.empty() ? "" : ",") + std::string(button.pszName);
        }
        return names;
    }
    // Brings the window's top-level window to the front with the focus in
    // the tree, paints it whole and keeps a screenshot of the window.
    void SaveWindowScreen(const char* pszPng) {
        CWnd& top = m_pFrame != nullptr ? static_cast<CWnd&>(*m_pFrame) : m_host;
        top.SetForegroundWindow();
        Tree().SetFocus();
        top.RedrawWindow(nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Settle(300);
        CRect rcWnd;
        m_wnd.GetWindowRect(&rcWnd);
        EXPECT_TRUE(SaveScreenPng(rcWnd, pszPng));
    }

    // Of the pixels in the nWidth columns that end nGap pixels left of the
    // item's label, where its picture shows: how many are white, and how
    // many there are.
    std::pair<int, int> WhiteLeftOfLabel(const char* pszItem, int nWidth, int nGap = 0) {
        CRect rcItem;
        Tree().GetItemRect(FindItem(Tree(), pszItem), &rcItem, TRUE);
        Tree().ClientToScreen(&rcItem);
        CCanvas canvas(nWidth, rcItem.Height());
        CaptureScreen(canvas, CRect(rcItem.left - nGap - nWidth, rcItem.top, rcItem.left - nGap,
                                    rcItem.bottom));
        return {canvas.Count(RGB(255, 255, 255), CRect(0, 0, nWidth, rcItem.Height())),
                nWidth * rcItem.Height()};
    }

    typename TCase::Files m_files;
    typename TCase::Host m_host;
    CFrameWnd* m_pFrame = nullptr; // deletes itself with its window
    Window m_wnd;
};

// What every tree window with a toolbar shows: the window takes the control
// ID plus 1000 and its tree the ID; the bar of the case's resource holds its
// buttons from the left; the tree starts below the bar, with buttons, lines
// and lines at the root, and labels that are not edited until asked. A test
// program runs it for its case with INSTANTIATE_TYPED_TEST_SUITE_P.
template <class TCase> class TreeWithToolbarLayoutTest : public TreeWithToolbarTest<TCase> {};

TYPED_TEST_SUITE_P(TreeWithToolbarLayoutTest);

TYPED_TEST_P(TreeWithToolbarLayoutTest, TheWindowHasTheTreeBelowItsButtons) {
    auto& wnd = this->m_wnd;
    auto& tree = this->Tree();
    EXPECT_EQ(wnd.GetDlgCtrlID(), static_cast<int>(TypeParam::kId + 1000));
    EXPECT_EQ(tree.GetDlgCtrlID(), static_cast<int>(TypeParam::kId));
    EXPECT_EQ(wnd.GetToolbarId(), TypeParam::kToolbarId);
    const std::vector<UINT> layout = TypeParam::Layout();
    ASSERT_EQ(wnd.GetToolbar().GetCount(), static_cast<int>(layout.size()));
    for (size_t i = 0; i < layout.size(); ++i)
        EXPECT_EQ(wnd.GetToolbar().GetItemID(static_cast<int>(i)), layout[i]) << i;
    CRect rcBar, rcTree;
    wnd.GetToolbar().GetWindowRect(&rcBar);
    tree.GetWindowRect(&rcTree);
    EXPECT_GT(rcBar.Height(), 15);
    EXPECT_EQ(rcTree.top, rcBar.bottom);
    const DWORD dwStyle = tree.GetStyle();
    EXPECT_EQ(dwStyle & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS),
              static_cast<DWORD>(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT));
}

REGISTER_TYPED_TEST_SUITE_P(TreeWithToolbarLayoutTest, TheWindowHasTheTreeBelowItsButtons);
