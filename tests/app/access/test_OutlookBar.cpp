// Tests of COutlookBar, the Access Panel, docked at the left of a frame with
// the application's skin "Office 2003": its four groups in order with the
// expanded "My Shortcuts" showing its tree, the header images, the least size
// it reports, the header context menu it suppresses, the bar's own menu on a
// right click of its caption, the reloads that refill one tree only, and
// scored calls filed in "My Call Score". The frame is kept as access-panel.png
// (and -hotlists, -explorer, -callscore, -menu) in the working folder.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "CallScore.h"
#include "HotLists.h"
#include "OutlookBar.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"

#include "toolkit/OXSizeDockBar.h"
#include "toolkit/OXSkinnedApp.h"

#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"
#include "tests/app/StoreTestFolders.h"
#include "tests/app/TreeOutline.h"
#include "tests/toolkit/DockingFrameSetUp.h"

#include "framework/FrameWnd.h"
#include "framework/Ole.h"

#include "framework/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The skinned application object; SetUp selects its "Office 2003" skin before the bar is created,
// so the bar is drawn with that skin.
COXSkinnedApp theApp;

class OutlookBarTest : public ::testing::Test {
protected:
    // The order matters. OLE is started first, then the test folders are made, then the three
    // stores load, and only then are the frame and the bar created, so the bar's trees are filled
    // from loaded stores.
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(theApp.SetCurrentSkin("Office 2003"));
        m_folders = std::make_unique<CStoreTestFolders>("OutlookBarTest");
        Tell(CShortCuts::GetInstance()->Load());
        Tell(CHotLists::GetInstance()->Load());
        Tell(CCallScore::GetInstance()->Load());
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(CreateDockingFrame(m_pFrame, CRect(0, 0, 640, 560), nullptr, nullptr, nullptr));
        // The handle is kept apart from the pointer and passed to DestroyDockingFrame along with
        // it.
        m_hFrame = m_pFrame->GetSafeHwnd();
        // The bar is created as a child of the frame, docked on the left, and laid out. The pause
        // lets it paint before any test reads sizes or takes screenshots.
        ASSERT_TRUE(m_bar.Create(m_pFrame, "Access Panel", 59500));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
        m_pFrame->RecalcLayout();
        Settle(300);
    }

    // Teardown runs in reverse order. The frame and the bar's trees go first, then the stores,
    // then the score forms added by tests, and the folders last.
    void TearDown() override {
        DestroyDockingFrame(m_pFrame, m_hFrame);
        delete CShortCuts::GetInstance();
        delete CHotLists::GetInstance();
        delete CCallScore::GetInstance();
        CScoreFormManager::GetInstance()->Clear();
        m_folders.reset();
    }

    // Groups are found by their display order, so index 0 is the top group.
    CString GroupText(int nOrder) {
        COXShortcutBar& bar = m_bar.GetShortcutBar();
        return bar.GetGroupText(bar.FindGroupByOrder(nOrder));
    }

    std::unique_ptr<CStoreTestFolders> m_folders;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    COutlookBar m_bar;
};

TEST_F(OutlookBarTest, ShowsItsGroupsWithMyShortcutsExpanded) {
    COXShortcutBar& bar = m_bar.GetShortcutBar();
    ASSERT_TRUE(::IsWindow(bar.GetSafeHwnd()));
    EXPECT_EQ(COutlookBar::IDC_SHORTCUTBAR, bar.GetDlgCtrlID());
    // Four groups are expected. The loop below checks their texts in order and that each group's
    // image index equals its order.
    ASSERT_EQ(4, bar.GetGroupCount());
    const char* const texts[] = {"My Shortcuts", "My Calls for Review", "My Explorer",
                                 "My Call Score"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(texts[i], GroupText(i).GetString());
        EXPECT_EQ(i, bar.GetGroupImage(bar.FindGroupByOrder(i)));
    }
    EXPECT_EQ(bar.FindGroupByOrder(0), bar.GetExpandedGroup());
    // The bar's whole style word is compared, so any change to a single style flag fails here.
    EXPECT_EQ(DWORD(0xAF4B), bar.GetBarStyle());

    CShortCutTree& shortcuts = m_bar.GetShortCutTree();
    EXPECT_TRUE(shortcuts.IsWindowVisible());
    CRect rcTree;
    shortcuts.GetClientRect(&rcTree);
    // A client height above 100 pixels shows that the expanded group gives its tree real room.
    EXPECT_GT(rcTree.Height(), 100);
    // The other groups' windows take no room until their group is expanded.
    CRect rcShell;
    m_bar.GetShellFolderTree().GetWindowRect(&rcShell);
    EXPECT_TRUE(!m_bar.GetShellFolderTree().IsWindowVisible() || rcShell.IsRectEmpty());
    // The shell folder tree reads the shell namespace only when its group opens.
    EXPECT_EQ(nullptr, m_bar.GetShellFolderTree().GetRootItem());
    // The control IDs of the hot-lists window, the call-score window and the trees inside them are
    // fixed.
    EXPECT_EQ(4000, m_bar.GetHotListsWnd().GetDlgCtrlID());
    EXPECT_EQ(3000, m_bar.GetHotListsWnd().GetHotListsTree().GetDlgCtrlID());
    EXPECT_EQ(3001, shortcuts.GetDlgCtrlID());
    EXPECT_EQ(3002, m_bar.GetShellFolderTree().GetDlgCtrlID());
    EXPECT_EQ(4003, m_bar.GetCallScoreWnd().GetDlgCtrlID());
    EXPECT_EQ(3003, m_bar.GetCallScoreWnd().GetCallScoreTree().GetDlgCtrlID());

    // The default store: one group, the root item of the tree.
    HTREEITEM hRoot = shortcuts.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    EXPECT_STREQ("Shortcuts to Sources..", shortcuts.GetItemText(hRoot).GetString());

    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenPng(rcFrame, "access-panel.png"));
}

TEST_F(OutlookBarTest, ExpandingAGroupShowsItsTree) {
    COXShortcutBar& bar = m_bar.GetShortcutBar();
    // Expanding order 1, "My Calls for Review", shows the hot-lists window and hides the shortcuts
    // tree.
    bar.ExpandGroup(bar.FindGroupByOrder(1));
    Settle(300);
    EXPECT_TRUE(m_bar.GetHotListsWnd().IsWindowVisible());
    EXPECT_FALSE(m_bar.GetShortCutTree().IsWindowVisible());
    CHotListsTree& tree = m_bar.GetHotListsWnd().GetHotListsTree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(nullptr, hRoot);
    EXPECT_STREQ("Links to Recordings...", tree.GetItemText(hRoot).GetString());
    // ExpandAll at creation showed the four default hot lists.
    EXPECT_TRUE(tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    CRect rcFrame;
    m_pFrame->GetWindowRect(&rcFrame);
    EXPECT_TRUE(SaveScreenPng(rcFrame, "access-panel-hotlists.png"));

    // Expanding order 2 opens "My Explorer". Its shell tree, empty until now, gets its items on
    // this first opening.
    bar.ExpandGroup(bar.FindGroupByOrder(2));
    Settle(300);
    CShellFolderTree& shell = m_bar.GetShellFolderTree();
    EXPECT_TRUE(shell.IsWindowVisible());
    EXPECT_FALSE(m_bar.GetHotListsWnd().IsWindowVisible());
    // The desktop's folders form the top level.
    EXPECT_NE(nullptr, shell.GetRootItem());
    EXPECT_TRUE(SaveScreenPng(rcFrame, "access-panel-explorer.png"));

    // Expanding order 3 opens "My Call Score", which has no file in the test folders.
    bar.ExpandGroup(bar.FindGroupByOrder(3));
    Settle(300);
    EXPECT_TRUE(m_bar.GetCallScoreWnd().IsWindowVisible());
    EXPECT_FALSE(shell.IsWindowVisible());
    // Without a file, the store's default tree, filled and open.
    CCallScoreTree& scores = m_bar.GetCallScoreWnd().GetCallScoreTree();
    EXPECT_EQ(TreeOutline(scores),
              "Links to Scored Recordings...(Sample Sales Calls,Sample Customer Service)");
    EXPECT_TRUE(scores.GetItemState(scores.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_TRUE(SaveScreenPng(rcFrame, "access-panel-callscore.png"));
}

// The closed groups' windows are made when they are first needed: an empty
// window holds each closed group's place until then.
TEST_F(OutlookBarTest, AClosedGroupGetsItsWindowWhenItFirstOpens) {
    // This gives the window class of the child window that a group holds, found by the group's
    // order.
    COXShortcutBar& bar = m_bar.GetShortcutBar();
    auto classOf = [&bar](int nOrder) {
        char szClass[64] = "";
        ::GetClassNameA(bar.GetGroupChildWndHandle(bar.FindGroupByOrder(nOrder)), szClass,
                        sizeof szClass);
        return std::string(szClass);
    };
    // FindWindowExA searches only direct children of the bar, so this counts the tree views placed
    // straight in the bar.
    auto treeCount = [&bar]() {
        int nTrees = 0;
        for (HWND hWnd = ::FindWindowExA(bar.GetSafeHwnd(), nullptr, WC_TREEVIEWA, nullptr);
             hWnd != nullptr;
             hWnd = ::FindWindowExA(bar.GetSafeHwnd(), hWnd, WC_TREEVIEWA, nullptr))
            ++nTrees;
        return nTrees;
    };
    EXPECT_EQ(1, treeCount()) << "only the open group's tree exists";
    // Each closed group is held by a hidden window of class Static until it is opened.
    for (int nOrder = 1; nOrder < 4; ++nOrder) {
        EXPECT_STRCASEEQ("Static", classOf(nOrder).c_str()) << nOrder;
        EXPECT_FALSE(::IsWindowVisible(bar.GetGroupChildWndHandle(bar.FindGroupByOrder(nOrder))));
    }

    bar.ExpandGroup(bar.FindGroupByOrder(2));
    Settle(100);
    // After the group opens, its child handle is the shell tree's own window, no longer the
    // placeholder.
    const HWND hShell = bar.GetGroupChildWndHandle(bar.FindGroupByOrder(2));
    EXPECT_EQ(m_bar.GetShellFolderTree().GetSafeHwnd(), hShell);
    EXPECT_TRUE(::IsWindowVisible(hShell));
    EXPECT_NE(nullptr, m_bar.GetShellFolderTree().GetRootItem());
    // Two trees now exist, the shortcuts tree and the shell tree, while groups 1 and 3 still hold
    // placeholders.
    EXPECT_EQ(2, treeCount());
    EXPECT_STRCASEEQ("Static", classOf(1).c_str());
    EXPECT_STRCASEEQ("Static", classOf(3).c_str());

    // Asked for while its group is closed, a window is made and stays hidden.
    const HWND hScores = m_bar.GetCallScoreWnd().GetSafeHwnd();
    ASSERT_NE(nullptr, hScores);
    EXPECT_EQ(hScores, bar.GetGroupChildWndHandle(bar.FindGroupByOrder(3)));
    EXPECT_FALSE(::IsWindowVisible(hScores));
    // Making the window on request does not change which group is expanded.
    EXPECT_EQ(bar.FindGroupByOrder(2), bar.GetExpandedGroup());
    // Opening it later uses that window.
    bar.ExpandGroup(bar.FindGroupByOrder(3));
    Settle(100);
    EXPECT_EQ(hScores, m_bar.GetCallScoreWnd().GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(hScores));
    EXPECT_FALSE(::IsWindowVisible(hShell));
}

TEST_F(OutlookBarTest, AScoredCallIsFiledInMyCallScore) {
    // The form number given to SetScore matches this form, whose title names the new group. The
    // scorer's name makes a group below it, and the recording's file name becomes the link.
    CScoreFormEntry form(5);
    form.SetTitle("Sales Calls");
    ASSERT_TRUE(CScoreFormManager::GetInstance()->AddForm(form));
    CScoredFileListEntry entry;
    entry.SetPath("C:\\Rec\\0412-1030.zel");
    entry.SetScore(5, "alice", 75.0);
    m_bar.AddScoredCall(&entry);
    // A null entry is ignored: the outline shows only the one call.
    m_bar.AddScoredCall(nullptr);
    CCallScoreTree& scores = m_bar.GetCallScoreWnd().GetCallScoreTree();
    EXPECT_EQ(TreeOutline(scores), "Links to Scored Recordings...(Sample Sales Calls,Sample "
                                   "Customer Service,Sales Calls(alice(0412-1030.zel)))");
    // The call-score store holds the same outline as the tree, so the call was saved to the store
    // and not only shown.
    EXPECT_EQ(StoreOutlineOf(*CCallScore::GetInstance(), -1), TreeOutline(scores));
}

TEST_F(OutlookBarTest, ReportsAtLeastItsLeastSize) {
    // Horizontal, vertical, most-recent-width and stretched layouts are asked for.
    const DWORD modes[] = {LM_HORZ | LM_HORZDOCK, LM_VERTDOCK, LM_MRUWIDTH, LM_HORZ | LM_STRETCH};
    for (DWORD nMode : modes) {
        // A requested length of 10 is below the least size, so each mode must raise it to at least
        // MIN_WIDTH by MIN_HEIGHT.
        const CSize size = m_bar.CalcDynamicLayout(10, nMode);
        EXPECT_GE(size.cx, COutlookBar::MIN_WIDTH) << nMode;
        EXPECT_GE(size.cy, COutlookBar::MIN_HEIGHT) << nMode;
    }
}

TEST_F(OutlookBarTest, SuppressesTheShortcutBarsHeaderMenu) {
    NMHDR nmhdr = {};
    nmhdr.hwndFrom = m_bar.GetShortcutBar().GetSafeHwnd();
    nmhdr.idFrom = COutlookBar::IDC_SHORTCUTBAR;
    nmhdr.code = SHBN_CONTEXTMENU;
    // A result of 1 from the bar's WM_NOTIFY handler for SHBN_CONTEXTMENU means the shortcut bar
    // shows none of its own header menu.
    EXPECT_EQ(1, m_bar.SendMessage(WM_NOTIFY, COutlookBar::IDC_SHORTCUTBAR,
                                   reinterpret_cast<LPARAM>(&nmhdr)));
}

// The panel's caption offers the bar's own menu, with the program's texts, and
// its Hide hides the panel.
TEST_F(OutlookBarTest, ARightClickOnTheCaptionOffersTheBarsMenuInput) {
    ASSERT_TRUE(m_bar.IsWindowVisible());
    // On the caption's text, clear of its buttons.
    CPoint ptCaption(m_bar.m_rectCaption.left + 20, m_bar.m_rectCaption.CenterPoint().y);
    // The point is checked in the bar's client coordinates, the ones m_rectCaption uses, before it
    // is turned into a screen point for the click.
    ASSERT_TRUE(m_bar.m_rectCaption.PtInRect(ptCaption));
    m_bar.ClientToScreen(&ptCaption);
    std::vector<std::string> texts;
    std::vector<bool> checked;
    // The right-click steps run first. The steps below then wait for the menu, read its items,
    // take the screenshot and choose Hide.
    std::vector<CUiScript::Step> steps = RightClickSteps(ptCaption);
    const std::vector<CUiScript::Step> afterClick = {
        [] { return CMenu::GetTrackingMenu() != nullptr; },
        Wait(10),
        [&] {
            HMENU hMenu = CMenu::GetTrackingMenu();
            for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
                char szText[64] = "";
                ::GetMenuStringA(hMenu, i, szText, sizeof(szText), MF_BYPOSITION);
                texts.push_back(szText);
                checked.push_back((::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_CHECKED) != 0);
            }
            CRect rcFrame;
            m_pFrame->GetWindowRect(&rcFrame);
            SaveScreenPng(rcFrame, "access-panel-menu.png");
            // The last item, Hide, chosen from the keyboard.
            SendKeyTap(VK_UP);
            return true;
        },
        Wait(3),
        [] {
            SendKeyTap(VK_RETURN);
            return true;
        },
        [] { return CMenu::GetTrackingMenu() == nullptr; },
    };
    steps.insert(steps.end(), afterClick.begin(), afterClick.end());
    // If the script stalls, EndMenu closes any open menu, so the pump loop below can end.
    CUiScript script([] { ::EndMenu(); }, steps);
    // Messages are pumped until the script finishes or stalls; a stall fails the test.
    ASSERT_TRUE(PumpUntil([&] { return script.Finished() || script.Stalled(); }));
    ASSERT_FALSE(script.Stalled());
    Settle(100);

    EXPECT_EQ((std::vector<std::string>{"Allow Docking", "Hide"}), texts);
    // "Allow Docking" is checked because SetUp enabled docking; "Hide" is not checked.
    EXPECT_EQ((std::vector<bool>{true, false}), checked);
    EXPECT_FALSE(m_bar.IsWindowVisible());
}

TEST_F(OutlookBarTest, ReloadingShortcutsLeavesTheHotListsAlone) {
    CHotListsTree& hotLists = m_bar.GetHotListsWnd().GetHotListsTree();
    HTREEITEM hFirstList = hotLists.GetChildItem(hotLists.GetRootItem());
    ASSERT_NE(nullptr, hFirstList);
    // A hot list is selected first, so that the test can check afterwards that the shortcuts
    // reload did not disturb it.
    hotLists.SelectItem(hFirstList);

    CShortCuts::SHORTCUTENTRY entry;
    // The new entry is a shortcut, not a group, placed at the top level under ParentID 0, with the
    // store's next free ID.
    entry.ID = CShortCuts::GetInstance()->GetNextID();
    entry.ParentID = 0;
    entry.Name = "Sales";
    entry.Target = "C:\\Rec\\Sales";
    entry.IsGroup = 0;
    ASSERT_TRUE(CShortCuts::GetInstance()->AddEntry(entry));
    m_bar.ReloadShortcuts();

    CShortCutTree& shortcuts = m_bar.GetShortCutTree();
    // After ReloadShortcuts, the new entry appears as the first child of the shortcuts tree's
    // root.
    HTREEITEM hSales = shortcuts.GetChildItem(shortcuts.GetRootItem());
    ASSERT_NE(nullptr, hSales);
    EXPECT_STREQ("Sales", shortcuts.GetItemText(hSales).GetString());
    // The same hot-list item is still selected and the hot-lists root is still expanded, just as
    // before the shortcuts were reloaded.
    EXPECT_EQ(hFirstList, hotLists.GetSelectedItem());
    EXPECT_TRUE(hotLists.GetItemState(hotLists.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
}

} // namespace
