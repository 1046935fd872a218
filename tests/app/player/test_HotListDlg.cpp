// Tests of the hot-list dialog, "Calls for Review": it shows the store's
// groups (never call links) all expanded, with the first one as the caret
// item; OK answers the chosen group's ID, or -1 when none is chosen; Cancel
// changes nothing. Each test runs the dialog modally, driven by a script from
// a timer, over a store of its own; one keeps a screenshot (hotlist-dialog.png).
#include "native/gtest.h"

#include "HotListDlg.h"
#include "tests/app/HotListsTreeFixture.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/UiScript.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

// The dialog with its tree in view.
class CHotListDlgProbe : public CHotListDlg {
public:
    using CHotListDlg::CHotListDlg;
    CTreeCtrl& Tree() { return m_tree; }
};

class HotListDlgTest : public ::testing::Test {
protected:
    // The host window at (50,50)-(450,450) is the parent most tests give the dialog; if it cannot
    // be made, the test stops before any dialog runs.
    void SetUp() override { ASSERT_TRUE(m_host.Make(CRect(50, 50, 450, 450))); }
    void TearDown() override { m_host.Unmake(); }

    // Runs the dialog; atOpen sees it once it is shown and ends it.
    INT_PTR Run(CHotListDlgProbe& dlg, const std::function<void(CHotListDlgProbe&)>& atOpen) {
        // bSeen is checked after DoModal, so a dialog that ended without ever being shown, leaving
        // atOpen unrun, fails the test.
        bool bSeen = false;
        CUiScript script(
            [&] {
                if (dlg.m_hWnd != nullptr)
                    dlg.PostMessage(WM_COMMAND, IDCANCEL);
            },
            {[&] {
                if (dlg.m_hWnd == nullptr || !dlg.IsWindowVisible())
                    return false;
                // Settle(200) gives the shown dialog time to finish its first layout and paint
                // before atOpen reads the tree or captures the screen.
                Settle(200);
                bSeen = true;
                atOpen(dlg);
                return true;
            }});
        // DoModal blocks until atOpen, or the fallback, ends the dialog; its result is the button
        // that ended it.
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_TRUE(bSeen);
        EXPECT_FALSE(script.Stalled());
        return nResult;
    }

    // Each test has its own store; a test that does not call FillSampleStore sees it empty.
    CHotListsTestFiles m_files;
    CHostWnd m_host;
};

TEST_F(HotListDlgTest, ShowsTheGroupsOnlyAllExpandedWithTheFirstAsCaretScreen) {
    m_files.FillSampleStore();
    CHotListDlgProbe dlg(&m_host);
    std::string sOutline;
    HTREEITEM hCaret = nullptr;
    bool bAllExpanded = true;
    std::vector<int> images;
    // CLR_INVALID matches no real colour, so a capture that never ran cannot pass as white.
    COLORREF crBackground = CLR_INVALID;
    EXPECT_EQ(Run(dlg,
                  [&](CHotListDlgProbe& d) {
                      CTreeCtrl& tree = d.Tree();
                      sOutline = TreeOutline(tree);
                      hCaret = tree.GetSelectedItem();
                      // The caret item is the tree's root, that is, the first group.
                      EXPECT_EQ(hCaret, tree.GetRootItem());
                      // Only these two groups have child groups, so only their expanded state is
                      // checked.
                      for (const char* pszGroup : {"Links to Recordings...", "Won Sales"}) {
                          HTREEITEM h = FindItem(tree, pszGroup);
                          bAllExpanded &=
                              (tree.GetItemState(h, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
                      }
                      // Both a top-level group and a nested one show image 1, as normal and as
                      // selected image alike.
                      for (const char* pszGroup : {"Links to Recordings...", "Region"}) {
                          int nImage = -1, nSelected = -1;
                          tree.GetItemImage(FindItem(tree, pszGroup), nImage, nSelected);
                          images.push_back(nImage);
                          images.push_back(nSelected);
                      }
                      CRect rcWindow;
                      d.GetWindowRect(&rcWindow);
                      EXPECT_TRUE(SaveScreenPng(rcWindow, "hotlist-dialog.png"));
                      // Between the tree and the buttons the dialog is white.
                      CRect rcOk;
                      d.GetDlgItem(IDOK)->GetWindowRect(&rcOk);
                      // A 1x1 capture 8 pixels left of OK and 4 below its top: with OK at left
                      // 300, top 200, the rectangle is (292,204)-(293,205).
                      CCanvas canvas(1, 1);
                      CaptureScreen(
                          canvas, CRect(rcOk.left - 8, rcOk.top + 4, rcOk.left - 7, rcOk.top + 5));
                      crBackground = canvas.dc.GetPixel(0, 0);
                      // Sending IDOK runs the dialog's OK step, which takes the caret group's ID
                      // before the dialog closes.
                      d.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(sOutline,
              "Links to Recordings...(Important Calls,Won Sales(Region),Lost Sales,Personal)");
    EXPECT_TRUE(bAllExpanded);
    EXPECT_EQ(images, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(crBackground, RGB(255, 255, 255));
    // The caret was the first group, whose ID in the sample store is 0.
    EXPECT_EQ(dlg.GetSelectedID(), 0);
}

TEST_F(HotListDlgTest, OkAnswersTheGroupChosenAndCancelNone) {
    m_files.FillSampleStore();
    // Each case picks a group and a button: OK answers the group's ID (Region 5, Personal 8),
    // while Cancel answers -1 even with Region chosen.
    const struct {
        const char* pszChoose;
        UINT nButton;
        INT_PTR nResult;
        int nID;
    } cases[] = {
        {"Region", IDOK, IDOK, 5},
        {"Personal", IDOK, IDOK, 8},
        {"Region", IDCANCEL, IDCANCEL, -1},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh dialog, so no chosen ID carries over from the case before.
        CHotListDlgProbe dlg(&m_host);
        EXPECT_EQ(Run(dlg,
                      [&](CHotListDlgProbe& d) {
                          d.Tree().SelectItem(FindItem(d.Tree(), c.pszChoose));
                          d.SendMessage(WM_COMMAND, c.nButton);
                      }),
                  c.nResult)
            << c.pszChoose;
        EXPECT_EQ(dlg.GetSelectedID(), c.nID) << c.pszChoose;
    }
    // The dialog itself adds or changes no record.
    EXPECT_EQ(StoreOutline(), "Links to Recordings...(Important Calls(a.zel,b.zel),Won "
                              "Sales(Region(c.zel)),Lost Sales,Personal)");
}

TEST_F(HotListDlgTest, OkWithoutAChosenGroupAnswersMinusOne) {
    m_files.FillSampleStore();
    CHotListDlgProbe dlg(&m_host);
    EXPECT_EQ(Run(dlg,
                  [&](CHotListDlgProbe& d) {
                      // SelectItem(nullptr) leaves the tree with no caret item before OK is sent.
                      d.Tree().SelectItem(nullptr);
                      d.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(dlg.GetSelectedID(), -1);
}

TEST_F(HotListDlgTest, AnEmptyStoreShowsNothingAndOkAnswersMinusOne) {
    CHotListDlgProbe dlg(&m_host);
    // A start of 99 keeps a step that never ran from passing as an empty tree.
    UINT nCount = 99;
    EXPECT_EQ(Run(dlg,
                  [&](CHotListDlgProbe& d) {
                      nCount = d.Tree().GetCount();
                      d.SendMessage(WM_COMMAND, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(nCount, 0u);
    EXPECT_EQ(dlg.GetSelectedID(), -1);
}

TEST_F(HotListDlgTest, AGroupHoldingOnlyCallLinksHasNoExpandButton) {
    m_files.FillSampleStore();
    CHotListDlgProbe dlg(&m_host);
    int nImportant = -1, nWon = -1;
    Run(dlg, [&](CHotListDlgProbe& d) {
        // Important Calls holds only call links (a.zel, b.zel), which the dialog leaves out, so it
        // has no children. Won Sales holds the group Region.
        nImportant = d.Tree().ItemHasChildren(FindItem(d.Tree(), "Important Calls"));
        nWon = d.Tree().ItemHasChildren(FindItem(d.Tree(), "Won Sales"));
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    EXPECT_EQ(nImportant, FALSE);
    EXPECT_EQ(nWon, TRUE);
}

// The player opens the dialog without a parent: it stands over the main
// window, wherever that is, not at the window's top-left corner.
TEST_F(HotListDlgTest, OpensCentredOverTheMainWindow) {
    m_files.FillSampleStore();
    m_host.MoveWindow(CRect(420, 260, 1020, 860));
    // Made with no parent, unlike the other tests.
    CHotListDlgProbe dlg;
    CRect rcDialog;
    Run(dlg, [&](CHotListDlgProbe& d) {
        d.GetWindowRect(&rcDialog);
        d.SendMessage(WM_COMMAND, IDCANCEL);
    });
    CRect rcHost;
    m_host.GetWindowRect(&rcHost);
    // Both corners must lie inside the host, which sits at (420,260)-(1020,860) with its centre at
    // (720,560).
    EXPECT_TRUE(rcHost.PtInRect(rcDialog.TopLeft()) && rcHost.PtInRect(rcDialog.BottomRight()))
        << rcDialog.left << "," << rcDialog.top;
    // One pixel of slack allows for rounding when the two widths differ by an odd amount.
    EXPECT_LE(std::abs(rcDialog.CenterPoint().x - rcHost.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcDialog.CenterPoint().y - rcHost.CenterPoint().y), 1);
}

} // namespace
