// Tests of the shortcut tree over a small store (ShortCutTreeFixture.h):
// filling, the folder-path rule and the names of new shortcuts, the context
// menu's enabling (computed, and once through a real right click), recording
// lists, moves, removal, label editing, the accelerators, groups that were
// never expanded, and drags within the tree with the real mouse, whose drop
// arrives through the OLE drop target or as WM_DROPFILES. Screenshots:
// shortcut-tree.png, shortcut-tree-menu.png, shortcut-tree-drag.png.
#include "native/gtest.h"

#include "ShortCutTreeFixture.h"
#include "resource.h"

#include "DropFileList.h"
#include "FilenameEdit.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/MouseDrag.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/UiScript.h"

#include "framework/Edit.h"
#include "framework/Menu.h"
#include "framework/Ole.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The one application object of the test program; SetUp makes the host its main window and
// TearDown clears that again before the windows are destroyed.
CAnsweringApp theApp;

namespace {

// The tree is made without TVS_EDITLABELS; the label-editing test checks that the tree turns that
// style on only while a label is being edited.
const DWORD kTreeStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// The outline of the whole sample store with every group expanded, in TreeOutline's notation: a
// name, its children in parentheses, siblings separated by commas. The tests compare against it
// wherever nothing may change.
const char kFull[] =
    "Shortcuts to Sources..(Sales(North,South,Archive(2008)),Support(Calls),Empty)";

// The commands of the context menu, with the short names the tables use.
const struct {
    // EnabledCommands walks this table in order, so the expected strings in the context-menu
    // tables list their names in this same order.
    UINT nCmd;
    const char* pszName;
} kCommands[] = {
    {ID_SHORTCUT_CREATE_LIST, "List"},   {ID_SHORTCUT_EXPLORE, "Explore"},
    {ID_SHORTCUT_SELECT_ALL, "SelAll"},  {ID_SHORTCUT_NEW_GROUP, "NewGroup"},
    {ID_SHORTCUT_NEW_SHORTCUT, "NewSc"}, {ID_SHORTCUT_RENAME, "Rename"},
    {ID_SHORTCUT_CLEAR, "Clear"},        {ID_SHORTCUT_REMOVE, "Remove"},
};

// Uses the label's rectangle (text only, not the indent or buttons), so a click or drag at this
// point lands on the item itself; the result is in screen coordinates for real mouse input.
CPoint ScreenCentre(const CTreeCtrl& tree, HTREEITEM hItem) {
    CRect rect;
    tree.GetItemRect(hItem, rect, TRUE);
    CPoint point = rect.CenterPoint();
    tree.ClientToScreen(&point);
    return point;
}

// Probes IDs 0 to 99 one by one and returns those present in ascending order. The sample store
// holds IDs 0 to 8 (root, Sales, North, South, Archive, 2008, Support, Calls, Empty), and only
// probed IDs are ever reported.
std::vector<int> StoredIDs() {
    std::vector<int> ids;
    for (int id = 0; id < 100; ++id) {
        if (CShortCuts::GetInstance()->Contains(id))
            ids.push_back(id);
    }
    return ids;
}

// Each test gets a freshly filled store and a tree that has shown only its top level, hosted in a
// window that collects the recording lists the tree posts.
class ShortCutTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // OLE must be initialised before the tree is created, since the tree registers its OLE
        // drop target while it is being created; the thread test below shows what is traced when
        // this is missing.
        ASSERT_TRUE(AfxOleInit());
        FillSampleStore();
        ASSERT_TRUE(m_host.Make(CRect(100, 100, 420, 500)));
        theApp.m_pMainWnd = &m_host;
        ASSERT_TRUE(m_tree.Create(kTreeStyle, CRect(0, 0, 320, 400), &m_host, 3001));
        ASSERT_TRUE(m_tree.InitTree());
    }
    void TearDown() override {
        // Messages posted during the test, such as recording lists, are delivered here while the
        // tree and host still exist.
        PumpPending();
        theApp.m_pMainWnd = nullptr;
        m_tree.DestroyWindow();
        m_host.DestroyWindow();
        // The store is a single instance; deleting it lets the next FillSampleStore start from a
        // new store, as the move test also relies on between its cases.
        delete CShortCuts::GetInstance();
    }

    // ID reads the item data, which holds the store record's ID: 2008 carries 5, for example.
    HTREEITEM Item(const char* pszText) const { return FindItem(m_tree, pszText); }
    int ID(const char* pszText) const {
        return static_cast<int>(m_tree.GetItemData(Item(pszText)));
    }
    // Exactly these items selected.
    // The first is the caret item, as a click would make it: a tree with no
    // caret item makes its first item the caret when it takes the focus.
    void Select(const std::vector<const char*>& names) {
        // SelectItem makes the first name the caret item. DeselectAll then clears the selection,
        // so only the loop decides which items stay selected, the first one included.
        m_tree.SelectItem(Item(names.front()));
        m_tree.DeselectAll();
        for (const char* pszName : names)
            m_tree.SetItemSelected(Item(pszName), TRUE);
    }
    // The commands the menu offers enabled for a click on pszClicked.
    std::string EnabledCommands(const char* pszClicked) const {
        // Names of the enabled commands joined by single spaces in kCommands order, for example
        // "List Rename Remove"; the result is empty when nothing is enabled.
        std::string names;
        for (const auto& command : kCommands) {
            if (m_tree.IsContextCommandEnabled(command.nCmd, Item(pszClicked)))
                names += std::string(names.empty() ? "" : " ") + command.pszName;
        }
        return names;
    }
    // The header carries no item or point, only the sender and code, so the handler must work from
    // the tree's current selection. The host's result is returned, and the double-click test reads
    // 1 as handled.
    LRESULT Notify(UINT nCode) {
        NMHDR header = {m_tree.GetSafeHwnd(), 3001, nCode};
        return m_host.SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&header));
    }

    CListHostWnd m_host;
    CShortCutTree m_tree;
};

// ---------------------------------------------------------------------------
// Paths and names

TEST(ShortCutTreePathTest, AFolderPathHasASeparatorAfterItsLastPoint) {
    // Going by the table, a path is a folder when it has a separator, either backslash or slash,
    // and no point after the last one: "C:\Rec.2009\Sales" is a folder, while "D:\Calls\2009.Q1",
    // "Sales" with no separator, and "" are not.
    const struct {
        const char* pszPath;
        BOOL bFolder;
    } kCases[] = {
        {"C:\\Rec\\Sales", TRUE}, {"C:/Rec/Sales", TRUE},       {"C:\\Rec.2009\\Sales", TRUE},
        {"C:\\Rec\\", TRUE},      {"C:\\Rec\\call.zel", FALSE}, {"D:\\Calls\\2009.Q1", FALSE},
        {"Sales", FALSE},         {"call.zel", FALSE},          {"", FALSE},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.bFolder, CShortCutTree::IsFolderPath(c.pszPath)) << c.pszPath;
}

TEST(ShortCutTreePathTest, ANewShortcutIsNamedByTheFoldersLastComponentWithoutExtension) {
    // The name is the last path component, with a trailing separator skipped and everything from
    // its last point on dropped, so "D:\a.b.c" gives "a.b". "2009.Q1" is named "2009" even though
    // IsFolderPath does not call it a folder.
    const struct {
        const char* pszPath;
        const char* pszName;
    } kCases[] = {
        {"D:\\Calls\\2009.Q1", "2009"},  {"C:\\Rec\\Sales", "Sales"}, {"C:\\Rec\\Sales\\", "Sales"},
        {"C:\\Rec.old\\Sales", "Sales"}, {"D:\\a.b.c", "a.b"},        {"D:/Calls/May", "May"},
    };
    for (const auto& c : kCases)
        EXPECT_STREQ(c.pszName, CShortCutTree::MakeShortcutName(c.pszPath)) << c.pszPath;
}

// ---------------------------------------------------------------------------
// Filling

TEST_F(ShortCutTreeTest, InitTreeShowsTheTopLevelAndExpandingFillsEachLevelOnce) {
    // Only the root is shown at first, yet it already has an expand button, taken from the store
    // before its children are filled.
    EXPECT_EQ("Shortcuts to Sources..", TreeOutline(m_tree));
    HTREEITEM hRoot = m_tree.GetRootItem();
    EXPECT_TRUE(m_tree.ItemHasChildren(hRoot));
    m_tree.Expand(hRoot, TVE_EXPAND);
    EXPECT_EQ("Shortcuts to Sources..(Sales,Support,Empty)", TreeOutline(m_tree));
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Empty")));
    // Collapsing and expanding again does not fill twice.
    m_tree.Expand(hRoot, TVE_COLLAPSE);
    m_tree.Expand(hRoot, TVE_EXPAND);
    EXPECT_EQ("Shortcuts to Sources..(Sales,Support,Empty)", TreeOutline(m_tree));

    m_tree.ExpandAll();
    EXPECT_EQ(kFull, TreeOutline(m_tree));
    // Groups such as Archive use image 0 and shortcuts such as 2008 use image 2, both for the
    // normal and the selected state.
    int nImage = -1, nSelected = -1;
    m_tree.GetItemImage(Item("Archive"), nImage, nSelected);
    EXPECT_EQ(0, nImage);
    EXPECT_EQ(0, nSelected);
    m_tree.GetItemImage(Item("2008"), nImage, nSelected);
    EXPECT_EQ(2, nImage);
    EXPECT_EQ(2, nSelected);
    EXPECT_EQ(5u, m_tree.GetItemData(Item("2008")));
    EXPECT_STREQ("C:\\Rec\\Archive\\2008", m_tree.GetItemTarget(Item("2008")));

    // Lets the tree finish painting before the screen is captured.
    Settle(200);
    CRect rect;
    m_host.GetWindowRect(rect);
    EXPECT_TRUE(SaveScreenPng(rect, "shortcut-tree.png"));
}

// The ExpandAll beforehand shows that a reload discards the earlier expansion: only the first
// top-level item comes back expanded.
TEST_F(ShortCutTreeTest, ReloadTreeRefillsTheTopLevelAndExpandsOnlyTheFirstItem) {
    m_tree.ExpandAll();
    // A second top-level record (parent -1) with an empty target, and one child below it, added
    // straight to the store behind the tree's back.
    AddRecord(9, -1, "Second top", "");
    AddRecord(10, 9, "Below", "C:\\Rec\\Below");
    m_tree.ReloadTree();
    EXPECT_EQ("Shortcuts to Sources..(Sales,Support,Empty),Second top", TreeOutline(m_tree));
    // Second top stays collapsed but still gets an expand button from its stored child.
    EXPECT_TRUE(m_tree.ItemHasChildren(Item("Second top")));
}

// ---------------------------------------------------------------------------
// Context menu

TEST_F(ShortCutTreeTest, TheContextMenuEnablesItsCommandsByTheClickedItemAndTheSelection) {
    // Calls targets a file, so Explore is off for it. Empty has no shortcuts below, so List is off
    // for it. With two items selected, only List and Remove can be on.
    m_tree.ExpandAll();
    const struct {
        const char* pszClicked;
        std::vector<const char*> selection;
        const char* pszEnabled;
    } kCases[] = {
        // A shortcut to a folder.
        {"North", {"North"}, "List Explore Rename Remove"},
        // A shortcut to a file: no folder to explore, but a list of itself.
        {"Calls", {"Calls"}, "List Rename Remove"},
        // Groups with and without shortcuts below.
        {"Sales", {"Sales"}, "List SelAll NewGroup NewSc Rename Clear Remove"},
        {"Empty", {"Empty"}, "SelAll NewGroup NewSc Rename Clear Remove"},
        // The root is neither renamed nor removed.
        {"Shortcuts to Sources..", {"Shortcuts to Sources.."}, "List SelAll NewGroup NewSc Clear"},
        // Two selected: only a list and removal.
        {"North", {"North", "Support"}, "List Remove"},
        {"Empty", {"Empty", "Support"}, "Remove"},
        {"Shortcuts to Sources..", {"Shortcuts to Sources..", "North"}, "List"},
    };
    // Each row sets its own selection first, since the enabling depends both on the clicked item
    // and on the selection.
    for (const auto& c : kCases) {
        Select(c.selection);
        EXPECT_EQ(c.pszEnabled, EnabledCommands(c.pszClicked)) << c.pszClicked;
    }
}

// Sales and Support are selected beforehand, so the test can see the real right click on North
// replace them with North alone before the menu appears.
TEST_F(ShortCutTreeTest, ARealRightClickSelectsTheItemAndShowsTheMenuGreyedAsComputedInput) {
    m_tree.ExpandAll();
    Select({"Sales", "Support"});
    Settle(200);
    // The states read from the menu while it is shown, by command.
    std::vector<std::pair<UINT, bool>> shown;
    std::vector<std::string> texts;
    int nSelectedWhileShown = -1;
    const CPoint ptNorth = ScreenCentre(m_tree, Item("North"));
    // After the right-click steps, the script waits until a menu is being tracked, waits a little
    // longer, then reads every entry, captures the screen and closes the menu.
    std::vector<CUiScript::Step> steps = RightClickSteps(ptNorth);
    const std::vector<CUiScript::Step> afterClick = {
        [] { return CMenu::GetTrackingMenu() != nullptr; },
        Wait(10),
        [&] {
            HMENU hMenu = CMenu::GetTrackingMenu();
            for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
                const UINT nID = ::GetMenuItemID(hMenu, i);
                char szText[64] = "";
                ::GetMenuStringA(hMenu, i, szText, sizeof(szText), MF_BYPOSITION);
                texts.push_back(szText);
                // Separators have ID 0, so they add an empty text to texts but no state to shown,
                // which leaves 10 texts and 8 states.
                if (nID != 0)
                    shown.push_back(
                        {nID, (::GetMenuState(hMenu, i, MF_BYPOSITION) & MF_GRAYED) == 0});
            }
            nSelectedWhileShown = m_tree.CountSelected();
            CRect rect;
            m_host.GetWindowRect(rect);
            // The area is widened to the right so the capture includes the menu opened beside the
            // tree.
            rect.right += 260;
            SaveScreenPng(rect, "shortcut-tree-menu.png");
            ::EndMenu();
            return true;
        },
    };
    steps.insert(steps.end(), afterClick.begin(), afterClick.end());
    CUiScript script([] { ::EndMenu(); }, steps);
    // Pumps messages until the script either finishes or stalls; a stall means some step never
    // held and fails the test.
    ASSERT_TRUE(PumpUntil([&] { return script.Finished() || script.Stalled(); }));
    ASSERT_FALSE(script.Stalled());
    Settle(100);

    // The click took North alone as the selection, so the shown states are
    // those of a click on North with North selected.
    EXPECT_EQ(1, nSelectedWhileShown);
    const std::vector<std::string> kTexts = {"Create Recording List...",
                                             "Explore",
                                             "",
                                             "Select All",
                                             "New Group",
                                             "New Shortcut",
                                             "Rename\tF2,Ins",
                                             "Clear Shortcuts",
                                             "",
                                             "Remove\tDel"};
    EXPECT_EQ(kTexts, texts);
    // One state per entry of kCommands; each must match the computed enabling for a click on
    // North.
    ASSERT_EQ(8u, shown.size());
    for (const auto& state : shown)
        EXPECT_EQ(m_tree.IsContextCommandEnabled(state.first, Item("North")) != FALSE, state.second)
            << state.first;
    EXPECT_EQ("List Explore Rename Remove", EnabledCommands("North"));
    // Once the menu is closed, no window may keep the mouse captured, and the tree's contents are
    // left as they were.
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    EXPECT_EQ(kFull, TreeOutline(m_tree));
}

// ---------------------------------------------------------------------------
// Recording lists

TEST_F(ShortCutTreeTest, ADoubleClickOnAGroupPostsOneListOfItsShortcutsFolders) {
    // The notification carries no item, so Sales is selected to become the item that was
    // double-clicked.
    m_tree.ExpandAll();
    Select({"Sales"});
    // Handled: the group neither collapses nor expands.
    EXPECT_EQ(1, Notify(NM_DBLCLK));
    PumpPending();
    // One list, holding Sales' shortcut targets depth first, including 2008 from the nested
    // Archive group. Empty has none, so its double click posts nothing.
    ASSERT_EQ(1u, m_host.m_lists.size());
    const std::vector<std::string> kFolders = {"C:\\Rec\\Sales\\North", "C:\\Rec\\Sales\\South",
                                               "C:\\Rec\\Archive\\2008"};
    EXPECT_EQ(kFolders, m_host.m_lists[0]);

    m_host.m_lists.clear();
    Select({"Empty"});
    Notify(NM_DBLCLK);
    PumpPending();
    EXPECT_TRUE(m_host.m_lists.empty());
}

TEST_F(ShortCutTreeTest, ARecordingListTakesTheSelectionInTreeOrderWithoutRemovingRepeats) {
    // After the reload Sales and Support have no child items, so their targets must come from the
    // store.
    m_tree.ReloadTree(); // Sales and Support never expanded
    Select({"Support", "Sales"});
    m_tree.CreateRecordingList();
    PumpPending();
    ASSERT_EQ(1u, m_host.m_lists.size());
    // Sales precedes Support in the tree even though Support was selected first; Support adds its
    // file target call.zel.
    const std::vector<std::string> kFolders = {"C:\\Rec\\Sales\\North", "C:\\Rec\\Sales\\South",
                                               "C:\\Rec\\Archive\\2008", "C:\\Rec\\call.zel"};
    EXPECT_EQ(kFolders, m_host.m_lists[0]);

    m_host.m_lists.clear();
    // The group, then the shortcut within it: North twice.
    Select({"North", "Sales"});
    m_tree.CreateRecordingList();
    PumpPending();
    ASSERT_EQ(1u, m_host.m_lists.size());
    const std::vector<std::string> kRepeated = {"C:\\Rec\\Sales\\North", "C:\\Rec\\Sales\\South",
                                                "C:\\Rec\\Archive\\2008", "C:\\Rec\\Sales\\North"};
    EXPECT_EQ(kRepeated, m_host.m_lists[0]);
}

// ---------------------------------------------------------------------------
// Records and items

TEST_F(ShortCutTreeTest, AddingUnderAGroupNeverExpandedShowsItsStoredChildrenToo) {
    // Sales has never been expanded here, so adding below it must also show its stored children,
    // and a later collapse and expand must not add them twice.
    m_tree.ReloadTree();
    HTREEITEM hSales = Item("Sales");
    ASSERT_NE(nullptr, hSales);
    ASSERT_EQ(nullptr, m_tree.GetChildItem(hSales));
    HTREEITEM hNew = m_tree.AddShortcut(hSales, CShortCuts::GetInstance()->GetNextID(), "West",
                                        "C:\\Rec\\Sales\\West");
    ASSERT_NE(nullptr, hNew);
    EXPECT_EQ("Shortcuts to Sources..(Sales(North,South,Archive,West),Support,Empty)",
              TreeOutline(m_tree));
    m_tree.Expand(hSales, TVE_COLLAPSE);
    m_tree.Expand(hSales, TVE_EXPAND);
    EXPECT_EQ("Shortcuts to Sources..(Sales(North,South,Archive,West),Support,Empty)",
              TreeOutline(m_tree));

    // Support is record 6, so the new group's record gets parent 6, the group flag and an empty
    // target.
    HTREEITEM hGroup = m_tree.AddGroup(Item("Support"), 20, "Team");
    ASSERT_NE(nullptr, hGroup);
    m_tree.ExpandAll();
    EXPECT_EQ(
        "Shortcuts to Sources..(Sales(North,South,Archive(2008),West),Support(Calls,Team),Empty)",
        TreeOutline(m_tree));
    EXPECT_EQ(TreeOutline(m_tree), StoreOutline());
    CTreeStore::ENTRY team{};
    ASSERT_TRUE(CShortCuts::GetInstance()->GetEntryCopy(20, team));
    EXPECT_EQ(6, team.ParentID);
    EXPECT_EQ(1, team.IsGroup);
    EXPECT_STREQ("", team.Target);
}

TEST_F(ShortCutTreeTest, AShortcutWithoutATargetIsNotAdded) {
    m_tree.ExpandAll();
    // A shortcut needs a target: with an empty one, neither a tree item nor a store record is
    // made.
    EXPECT_EQ(nullptr, m_tree.AddShortcut(Item("Empty"), 30, "Nowhere", ""));
    EXPECT_FALSE(CShortCuts::GetInstance()->Contains(30));
    EXPECT_EQ(kFull, TreeOutline(m_tree));
}

TEST_F(ShortCutTreeTest, RemovingAGroupRemovesTheRecordsBelowItEvenWhenNeverExpanded) {
    m_tree.ReloadTree();
    // Removing the never-expanded Sales group removes records 1 to 5 (Sales and everything below
    // it) from the store, leaving root 0, Support 6, Calls 7 and Empty 8.
    ASSERT_TRUE(m_tree.RemoveItem(Item("Sales")));
    EXPECT_EQ("Shortcuts to Sources..(Support,Empty)", TreeOutline(m_tree));
    EXPECT_EQ((std::vector<int>{0, 6, 7, 8}), StoredIDs());

    m_tree.ExpandAll();
    ASSERT_TRUE(m_tree.RemoveItem(Item("Calls")));
    // The emptied group loses its expand button.
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Support")));
    EXPECT_EQ((std::vector<int>{0, 6, 8}), StoredIDs());
}

TEST_F(ShortCutTreeTest, DeleteRemovesTheSelectionButNeverTheRoot) {
    m_tree.ExpandAll();
    // The root is among the selected items, and 2008 lies inside the selected Archive. Removing
    // Archive takes 2008 with it, and the root stays.
    Select({"Shortcuts to Sources..", "North", "Archive", "2008"});
    // The accelerator table turns the Delete key into the command.
    MSG msg = {};
    msg.hwnd = m_tree.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_DELETE;
    // An lParam shaped like a real key press, so the accelerator table matches it as the Delete
    // key.
    msg.lParam = 0x01530001;
    EXPECT_TRUE(m_tree.PreTranslateMessage(&msg));
    EXPECT_EQ("Shortcuts to Sources..(Sales(South),Support(Calls),Empty)", TreeOutline(m_tree));
    EXPECT_EQ(TreeOutline(m_tree), StoreOutline());

    // With the root alone selected, the command changes nothing.
    Select({"Shortcuts to Sources.."});
    m_tree.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    EXPECT_EQ("Shortcuts to Sources..(Sales(South),Support(Calls),Empty)", TreeOutline(m_tree));
}

TEST_F(ShortCutTreeTest, SelectAllAndClearShortcutsActOnTheGroupsDirectShortcuts) {
    // SelectAllShortcuts acts on the never-expanded Sales. It selects only North and South, its
    // direct shortcuts, not the nested group Archive. Sales itself is deselected while Support
    // stays selected.
    m_tree.ReloadTree();
    Select({"Sales", "Support"});
    m_tree.SelectAllShortcuts(Item("Sales"));
    EXPECT_FALSE(m_tree.IsItemSelected(Item("Sales")));
    EXPECT_TRUE(m_tree.IsItemSelected(Item("North")));
    EXPECT_TRUE(m_tree.IsItemSelected(Item("South")));
    EXPECT_FALSE(m_tree.IsItemSelected(Item("Archive")));
    EXPECT_TRUE(m_tree.IsItemSelected(Item("Support")));

    // ClearShortcuts likewise removes only direct shortcuts, so Archive and its 2008 remain.
    // Clearing Support, whose only child is a shortcut, leaves it without an expand button.
    m_tree.ClearShortcuts(Item("Sales"));
    m_tree.ExpandAll();
    EXPECT_EQ("Shortcuts to Sources..(Sales(Archive(2008)),Support(Calls),Empty)",
              TreeOutline(m_tree));
    EXPECT_EQ(TreeOutline(m_tree), StoreOutline());
    m_tree.ClearShortcuts(Item("Support"));
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Support")));
}

TEST_F(ShortCutTreeTest, TheNewShortcutCommandNamesTheShortcutAfterTheChosenFolder) {
    m_tree.ExpandAll();
    const struct {
        const char* pszPath; // null: the dialog is cancelled
        const char* pszOutlineOfEmpty;
    } kCases[] = {
        {nullptr, "Empty"},
        {"D:\\Calls\\2009.Q1", "Empty(2009)"},
    };
    // The first case cancels the dialog, and the second one enters a path and confirms it. The
    // function given first posts IDCANCEL to the dialog, apart from the steps.
    for (const auto& c : kCases) {
        CUiScript script([] { ::PostMessage(FindThreadDialog(), WM_COMMAND, IDCANCEL, 0); },
                         {
                             [] { return FindThreadDialog() != nullptr; },
                             [&] {
                                 HWND hDlg = FindThreadDialog();
                                 CFilenameEdit* pPath =
                                     dynamic_cast<CFilenameEdit*>(CWnd::FromHandlePermanent(
                                         ::GetDlgItem(hDlg, IDC_SELECTDIR_PATH)));
                                 // Returning false lets the step run again until the dialog's path
                                 // control exists as an object of its own.
                                 if (pPath == nullptr)
                                     return false;
                                 if (c.pszPath != nullptr)
                                     pPath->SetPath(c.pszPath);
                                 ::PostMessage(hDlg, WM_COMMAND, c.pszPath ? IDOK : IDCANCEL, 0);
                                 return true;
                             },
                         });
        // NewShortcut shows the dialog modally and returns only after it closes, so by then the
        // script must have finished.
        m_tree.NewShortcut(Item("Empty"));
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(c.pszOutlineOfEmpty, TreeOutline(m_tree, Item("Empty")));
    }
    // "D:\Calls\2009.Q1" becomes the shortcut "2009" under Empty (record 8). It gets ID 9, the
    // next after the sample's 0 to 8, keeps the path whole as its target, and becomes the caret
    // item.
    HTREEITEM hNew = Item("2009");
    ASSERT_NE(nullptr, hNew);
    EXPECT_EQ(hNew, m_tree.GetSelectedItem());
    CTreeStore::ENTRY record{};
    ASSERT_TRUE(CShortCuts::GetInstance()->GetEntryCopy(ID("2009"), record));
    EXPECT_STREQ("D:\\Calls\\2009.Q1", record.Target);
    EXPECT_EQ(8, record.ParentID);
    EXPECT_EQ(9, record.ID);
    EXPECT_EQ(0, record.IsGroup);
}

TEST_F(ShortCutTreeTest, TheNewGroupCommandAddsANewGroupAndEditsItsName) {
    // Support has never been expanded, yet after the new group is added its stored shortcut Calls
    // appears beside it.
    m_tree.ReloadTree();
    m_tree.NewGroup(Item("Support"));
    HTREEITEM hNew = Item("New Group");
    ASSERT_NE(nullptr, hNew);
    EXPECT_EQ(hNew, m_tree.GetSelectedItem());
    // The new group starts with its label being edited; the committed text renames store record 9.
    EXPECT_TRUE(m_tree.IsEditing());
    CEdit* pEdit = m_tree.GetEditControl();
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("Team");
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_EQ("Support(Calls,Team),Empty", TreeOutline(m_tree, Item("Support")));
    CTreeStore::ENTRY record{};
    ASSERT_TRUE(CShortCuts::GetInstance()->GetEntryCopy(9, record));
    EXPECT_STREQ("Team", record.Name);
    EXPECT_EQ(1, record.IsGroup);
    EXPECT_EQ(6, record.ParentID);
}

// ---------------------------------------------------------------------------
// Label editing

TEST_F(ShortCutTreeTest, AClearedOrCancelledLabelKeepsTheNameAndANewOneRenamesTheRecord) {
    // North is record 2. An emptied label and a cancelled edit both keep its name, while the typed
    // "North & East", ampersand included, is stored as typed.
    m_tree.ExpandAll();
    const struct {
        const char* pszTyped;
        BOOL bCancel;
        const char* pszName;
    } kCases[] = {
        {"", FALSE, "North"},
        {"Elsewhere", TRUE, "North"},
        {"North & East", FALSE, "North & East"},
    };
    for (const auto& c : kCases) {
        // The item is found by position because its name changes in the last case.
        HTREEITEM hItem = m_tree.GetChildItem(Item("Sales")); // North, whatever its name
        ASSERT_NE(nullptr, hItem);
        m_tree.SelectItem(hItem);
        m_tree.SendMessage(WM_COMMAND, ID_EDIT_NAME);
        CEdit* pEdit = m_tree.GetEditControl();
        ASSERT_NE(nullptr, pEdit) << c.pszTyped;
        EXPECT_TRUE(m_tree.IsEditing());
        EXPECT_TRUE(m_tree.GetStyle() & TVS_EDITLABELS);
        pEdit->SetWindowText(c.pszTyped);
        m_tree.EndEditLabelNow(c.bCancel);
        EXPECT_FALSE(m_tree.IsEditing());
        EXPECT_FALSE(m_tree.GetStyle() & TVS_EDITLABELS);
        CTreeStore::ENTRY record{};
        ASSERT_TRUE(CShortCuts::GetInstance()->GetEntryCopy(2, record));
        EXPECT_STREQ(c.pszName, record.Name) << c.pszTyped;
        EXPECT_STREQ(c.pszName, m_tree.GetItemText(hItem)) << c.pszTyped;
    }
}

// ---------------------------------------------------------------------------
// Moves

TEST_F(ShortCutTreeTest, MovesGoIntoTheTargetsGroupAndNeverPutAGroupBelowItself) {
    // A move into the source's own group (onto Sales, or onto its sibling South) or into its own
    // subtree is refused and leaves the tree unchanged. An accepted move appends the source after
    // the target group's existing children.
    const struct {
        const char* pszSource;
        const char* pszTarget;
        BOOL bMoved;
        const char* pszOutline;
    } kCases[] = {
        {"North", "Support", TRUE,
         "Shortcuts to Sources..(Sales(South,Archive(2008)),Support(Calls,North),Empty)"},
        // Onto a shortcut: into its group.
        {"North", "Calls", TRUE,
         "Shortcuts to Sources..(Sales(South,Archive(2008)),Support(Calls,North),Empty)"},
        {"Archive", "Empty", TRUE,
         "Shortcuts to Sources..(Sales(North,South),Support(Calls),Empty(Archive(2008)))"},
        {"Sales", "Archive", FALSE, kFull},
        {"Sales", "2008", FALSE, kFull},
        {"Sales", "Sales", FALSE, kFull},
        {"Sales", "North", FALSE, kFull},
        {"North", "Sales", FALSE, kFull},
        {"North", "South", FALSE, kFull},
    };
    for (const auto& c : kCases) {
        // Every case starts from a fresh store and tree, so one case's move cannot carry over into
        // the next.
        delete CShortCuts::GetInstance();
        FillSampleStore();
        m_tree.InitTree();
        m_tree.ExpandAll();
        const std::string sCase = std::string(c.pszSource) + " onto " + c.pszTarget;
        EXPECT_EQ(c.bMoved, m_tree.MoveItem(Item(c.pszSource), Item(c.pszTarget))) << sCase;
        m_tree.ExpandAll();
        EXPECT_EQ(c.pszOutline, TreeOutline(m_tree)) << sCase;
        EXPECT_EQ(c.pszOutline, StoreOutline()) << sCase;
    }
}

// The moved subtree is stored again under new IDs above 8, and records 1 to 5 disappear. Names and
// targets, such as 2008's folder, carry over unchanged.
TEST_F(ShortCutTreeTest, AMovedGroupKeepsItsSubtreeAndNamesUnderNewIDs) {
    m_tree.ExpandAll();
    ASSERT_TRUE(m_tree.MoveItem(Item("Sales"), Item("Empty")));
    m_tree.ExpandAll();
    const char* kMoved =
        "Shortcuts to Sources..(Support(Calls),Empty(Sales(North,South,Archive(2008))))";
    EXPECT_EQ(kMoved, TreeOutline(m_tree));
    EXPECT_EQ(kMoved, StoreOutline());
    for (int nOld : {1, 2, 3, 4, 5})
        EXPECT_FALSE(CShortCuts::GetInstance()->Contains(nOld)) << nOld;
    EXPECT_GT(ID("Sales"), 8);
    EXPECT_GT(ID("2008"), 8);
    EXPECT_STREQ("C:\\Rec\\Archive\\2008", m_tree.GetItemTarget(Item("2008")));
}

// Sales has no child items, so its children can only be moved from the store.
TEST_F(ShortCutTreeTest, AGroupNeverExpandedMovesWithItsStoredChildren) {
    m_tree.ReloadTree(); // Sales has no child items yet
    ASSERT_EQ(nullptr, m_tree.GetChildItem(Item("Sales")));
    ASSERT_TRUE(m_tree.MoveItem(Item("Sales"), Item("Empty")));
    const char* kMoved =
        "Shortcuts to Sources..(Support(Calls),Empty(Sales(North,South,Archive(2008))))";
    EXPECT_EQ(kMoved, StoreOutline());
    // No record is left below the removed group's ID.
    EXPECT_FALSE(CShortCuts::GetInstance()->HasChildren(1));
    EXPECT_FALSE(CShortCuts::GetInstance()->HasChildren(4));
    EXPECT_EQ(9u, StoredIDs().size());
    m_tree.ExpandAll();
    EXPECT_EQ(kMoved, TreeOutline(m_tree));
}

// ---------------------------------------------------------------------------
// Drops

TEST_F(ShortCutTreeTest, DropsFromOutsideTheTreeAreRefused) {
    // Two copies of the same block are made: one goes to the data source, and the other is sent as
    // WM_DROPFILES.
    m_tree.ExpandAll();
    CDropFileList files;
    files.Add("C:\\Rec\\Other");
    files.BuildBlock();
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, files.GetBlockSize());
    memcpy(::GlobalLock(hBlock), files.GetBlock(), files.GetBlockSize());
    ::GlobalUnlock(hBlock);

    // Over the tree without a drag of its own: no effect, no files taken.
    COleDataSource source;
    HGLOBAL hOffered = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, files.GetBlockSize());
    memcpy(::GlobalLock(hOffered), files.GetBlock(), files.GetBlockSize());
    ::GlobalUnlock(hOffered);
    ASSERT_TRUE(source.CacheGlobalData(CF_HDROP, hOffered));
    COleDataObject data;
    data.Attach(source.GetDataObject());
    CRect rect;
    m_tree.GetItemRect(Item("Support"), rect, TRUE);
    // With no drag started by the tree, dragging over an item gives no effect. The tree does not
    // accept dropped files either, and the OLE drop is refused.
    EXPECT_EQ(DROPEFFECT_NONE,
              m_tree.GetDropTarget().OnDragOver(&m_tree, &data, 0, rect.CenterPoint()));
    EXPECT_FALSE(m_tree.GetExStyle() & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(
        m_tree.GetDropTarget().OnDrop(&m_tree, &data, DROPEFFECT_COPY, rect.CenterPoint()));

    // A dropped-files message that no drag of the tree's own began moves nothing.
    m_tree.GetDropTarget().m_hDropItem = Item("Support");
    m_tree.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hBlock));
    EXPECT_EQ(kFull, TreeOutline(m_tree));
    EXPECT_EQ(kFull, StoreOutline());
    EXPECT_EQ(nullptr, m_tree.GetDropTarget().m_hDropItem);
}

// Runs on a thread where AfxOleInit was never called. It returns 1 if the host or tree cannot be
// created and 0 if both were created, so a failed drop-target registration does not stop the tree
// from being created.
DWORD WINAPI CreateTreeWithoutOle(LPVOID) {
    CListHostWnd host;
    CShortCutTree tree;
    if (!host.Make(CRect(0, 0, 100, 100)) ||
        !tree.Create(kTreeStyle, CRect(0, 0, 100, 100), &host, 3001))
        return 1;
    tree.DestroyWindow();
    host.DestroyWindow();
    return 0;
}

TEST_F(ShortCutTreeTest, ATreeMadeWithoutOleTracesThatItTakesNoDrops) {
    // A thread of its own, where OLE was never initialised.
    CTraceCapture trace;
    // Waits up to 20 seconds. Exit code 0 shows the windows were made, and the two traced lines
    // show the failed registration.
    HANDLE hThread = ::CreateThread(nullptr, 0, CreateTreeWithoutOle, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 20000));
    DWORD dwExit = 1;
    ::GetExitCodeThread(hThread, &dwExit);
    ::CloseHandle(hThread);
    EXPECT_EQ(0u, dwExit);
    EXPECT_TRUE(
        trace.Holds("CShortCutTree::OnCreate: failed to register the control with COleDropTarget"));
    EXPECT_TRUE(trace.Holds("you've probably forgot to initialize OLE libraries using AfxOleInit"));
}

// A drag with the real mouse from an item to an item of the tree: presses on
// the first, moves past the threshold, waits over the second until ready()
// holds, runs atDrop there and releases. The steps run from a timer, since the
// drag's own loop owns the thread meanwhile.
bool RunDrag(CPoint ptFrom, CPoint ptTo, std::function<bool()> ready,
             std::function<void()> atDrop) {
    // A single waypoint at ptTo, so the release happens there once ready() holds.
    return RunMouseDrag(ptFrom, {{ptTo, ready}}, false, atDrop);
}

TEST_F(ShortCutTreeTest, DraggingAShortcutOntoAGroupMovesItThereInput) {
    m_tree.ExpandAll();
    Settle(200);
    HTREEITEM hSupport = Item("Support");
    bool bSawDrag = false;
    // Ready once the drop target's drop item is Support. At that moment the drag must have a start
    // item and exactly one dragged item.
    ASSERT_TRUE(RunDrag(
        ScreenCentre(m_tree, Item("North")), ScreenCentre(m_tree, hSupport),
        [&] { return m_tree.GetDropTarget().m_hDropItem == hSupport; },
        [&] {
            bSawDrag = m_tree.GetDropTarget().m_hDragStart != nullptr &&
                       m_tree.GetDragItems().GetSize() == 1;
            CRect rect;
            m_host.GetWindowRect(rect);
            SaveScreenPng(rect, "shortcut-tree-drag.png");
        }));
    EXPECT_TRUE(bSawDrag);
    const char* kMoved =
        "Shortcuts to Sources..(Sales(South,Archive(2008)),Support(Calls,North),Empty)";
    EXPECT_EQ(kMoved, TreeOutline(m_tree));
    EXPECT_EQ(kMoved, StoreOutline());
    // After the drop nothing is selected, the drag start is cleared and the tree no longer accepts
    // dropped files.
    EXPECT_EQ(0, m_tree.CountSelected());
    EXPECT_EQ(nullptr, m_tree.GetDropTarget().m_hDragStart);
    EXPECT_FALSE(m_tree.GetExStyle() & WS_EX_ACCEPTFILES);
}

TEST_F(ShortCutTreeTest, ADroppedFilesMessageDuringTheTreesOwnDragMovesTheItemsOnceInput) {
    m_tree.ExpandAll();
    Settle(200);
    HTREEITEM hEmpty = Item("Empty");
    bool bAccepting = false;
    // While the tree's own drag is under way, the tree accepts dropped files.
    ASSERT_TRUE(RunDrag(
        ScreenCentre(m_tree, Item("Archive")), ScreenCentre(m_tree, hEmpty),
        [&] { return m_tree.GetDropTarget().m_hDropItem == hEmpty; },
        [&] {
            // The drop as the platform delivers it to a window that accepts
            // dropped files; the OLE drop that follows finds no drag left.
            bAccepting = (m_tree.GetExStyle() & WS_EX_ACCEPTFILES) != 0;
            CDropFileList files;
            // The block names 2008's folder, yet the result shows Archive moved into Empty with
            // 2008 inside it. The move follows the dragged items rather than the paths in the
            // block, and the OLE drop that follows moves nothing more.
            files.Add("C:\\Rec\\Archive\\2008");
            files.BuildBlock();
            HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, files.GetBlockSize());
            memcpy(::GlobalLock(hBlock), files.GetBlock(), files.GetBlockSize());
            ::GlobalUnlock(hBlock);
            m_tree.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(hBlock));
        }));
    EXPECT_TRUE(bAccepting);
    const char* kMoved =
        "Shortcuts to Sources..(Sales(North,South),Support(Calls),Empty(Archive(2008)))";
    m_tree.ExpandAll();
    EXPECT_EQ(kMoved, TreeOutline(m_tree));
    EXPECT_EQ(kMoved, StoreOutline());
}

} // namespace
