// Tests of the hot-lists tree and its window with a toolbar: filling from the
// store, the context menu's entries and their states, the commands on hot
// lists (select all, clear, remove duplicates, validate, delete, new hot
// list, a rename beside the caret item that keeps every label on the screen),
// call links added without duplicates, playing and recording lists through
// the main window, the toolbar's buttons, and with real input a Shift range, a
// double click that plays and the context menu. Every test has a store and
// recordings of its own (HotListsTreeFixture.h); message boxes are answered
// and kept by CAnsweringApp. Screenshots: hotlists-toolbar.png,
// hotlists-menu.png.
#include "native/gtest.h"

#include "HotListsTreeWithToolbar.h"
#include "resource.h"
#include "tests/app/HotListsTreeFixture.h"
#include "tests/app/RecordTreeFixture.h"
#include "tests/app/TreeWithToolbarFixture.h"

#include "Common/PlaybackManager.h"
#include "Common/Settings.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/SampleRecordings.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/UiScript.h"

#include "framework/CmdUI.h"
#include "framework/Edit.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/Ole.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The one application object for every test here; it answers the message boxes the tree raises and
// keeps their texts in m_prompts, which the tests compare whole, so SetUp empties it (and
// m_answers) for each test.
CAnsweringApp theApp;

// Adds no state or behaviour to CHotListsTree; it only makes BuildContextMenu and
// RunContextCommand callable from the tests, so a menu can be built and a command run for a given
// clicked item without showing the menu.
class CHotListsTreeProbe : public CHotListsTree {
public:
    using CHotListsTree::BuildContextMenu;
    using CHotListsTree::RunContextCommand;
};

// The context menu's commands in menu order, with short names for the tables.
const struct {
    // The command ID passed to IsContextCommandEnabled; the table's order is the order names
    // appear in the strings Enabled returns.
    UINT nCmd;
    // The short name joined into Enabled's result, so an expected value reads like
    // "Play,Copy,Delete".
    const char* pszName;
} kCommands[] = {
    {ID_HOTLIST_PLAY, "Play"},
    {ID_HOTLIST_SELECT_ALL, "SelectAll"},
    {ID_HOTLIST_COPY, "Copy"},
    {ID_HOTLIST_PASTE, "Paste"},
    {ID_HOTLIST_DELETE, "Delete"},
    {ID_HOTLIST_NEW, "New"},
    {ID_HOTLIST_RENAME, "Rename"},
    {ID_HOTLIST_CLEAR, "Clear"},
    {ID_HOTLIST_REMOVE_DUPLICATES, "Duplicates"},
    {ID_HOTLIST_EXPLORE, "Explore"},
    {ID_HOTLIST_CREATE_LIST, "CreateList"},
    {ID_HOTLIST_VALIDATE, "Validate"},
};

// Every test gets the probe tree in a CHostWnd, with files from CHotListsTestFiles; m_tree,
// m_files and m_host below come from this base.
class HotListsTreeTest : public RecordTreeTest<CHotListsTreeProbe, CHotListsTestFiles, CHostWnd> {
protected:
    void SetUp() override {
        // Builds and fills the tree with control ID 3000, so it starts matching the sample store
        // that ShowsTheStoreWithGroupAndLinkImages spells out.
        MakeFilledTree(CRect(100, 100, 420, 600), CRect(0, 0, 300, 480), 3000);
        // Emptied after the fill, so only the prompts and answers of the test's own steps are in
        // these lists.
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
    }
    void TearDown() override {
        // The playback manager is a process-wide instance, so a recording loaded by a play test is
        // unloaded here before the base tears down the tree and files; otherwise the next test
        // would start with it loaded.
        CPlaybackManager::GetInstance()->Unload();
        RecordTreeTest::TearDown();
    }

    // The commands enabled for a right click on pszClicked, by their names.
    std::string Enabled(const char* pszClicked, bool bWithPaste) {
        // Walks kCommands in menu order and joins the enabled names with commas, e.g. a lone a.zel
        // gives "Play,Copy,Delete,Explore,CreateList,Validate"; Paste is skipped unless asked for,
        // since its state follows the clipboard and not the tree.
        std::string names;
        for (const auto& command : kCommands) {
            if (!bWithPaste && command.nCmd == ID_HOTLIST_PASTE)
                continue;
            if (m_tree.IsContextCommandEnabled(command.nCmd, Item(pszClicked)))
                names += (names.empty() ? "" : ",") + std::string(command.pszName);
        }
        return names;
    }
    // The records below the group, in store order: "name=target" for links.
    std::vector<std::string> Children(int nGroupID) {
        // Reads the store rather than the tree, so records below groups that were never expanded
        // still count; a link gives "a.zel=<full path>", a group its bare name.
        std::vector<std::string> children;
        CHotLists* pStore = CHotLists::GetInstance();
        for (CTreeStore::ENTRY* p = pStore->FindFirst(nGroupID, CTreeStore::FIND_BY_PARENT); p;
             p = pStore->FindNext(nGroupID, CTreeStore::FIND_BY_PARENT))
            children.push_back(std::string(p->Name) +
                               (p->IsGroup ? "" : "=" + std::string(p->Target)));
        return children;
    }
};

// ---------------------------------------------------------------------------
// Filling

TEST_F(HotListsTreeTest, ShowsTheStoreWithGroupAndLinkImages) {
    // The tree, filled at SetUp, must show exactly what the store holds, and the literal outline
    // pins the sample layout the later tests rely on.
    EXPECT_EQ(TreeOutline(m_tree), StoreOutline());
    EXPECT_EQ(TreeOutline(m_tree), "Links to Recordings...(Important Calls(a.zel,b.zel),Won "
                                   "Sales(Region(c.zel)),Lost Sales,Personal)");
    // Groups use image 1 and links image 3, the same for the selected state; Personal is a group
    // but has no records below it, so it must not show an expand button.
    const struct {
        const char* pszItem;
        int nImage;
        BOOL bChildren;
    } cases[] = {{"Important Calls", 1, TRUE}, {"a.zel", 3, FALSE}, {"Personal", 1, FALSE}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemImages(c.pszItem), std::make_pair(c.nImage, c.nImage)) << c.pszItem;
        EXPECT_EQ(m_tree.ItemHasChildren(Item(c.pszItem)), c.bChildren) << c.pszItem;
    }
    // A reload shows the top level with only the first item expanded.
    m_tree.ReloadTree();
    EXPECT_EQ(TreeOutline(m_tree),
              "Links to Recordings...(Important Calls,Won Sales,Lost Sales,Personal)");
}

// ---------------------------------------------------------------------------
// The context menu

TEST_F(HotListsTreeTest, TheContextMenuEnablesByClickedItemAndSelection) {
    // Each case marks the selection first and then asks for the commands as if the right click hit
    // pszClicked.
    const struct {
        const char* pszClicked;
        std::initializer_list<const char*> selection;
        const char* pszEnabled; // Paste aside: it follows the clipboard
    } cases[] = {
        {"a.zel", {"a.zel"}, "Play,Copy,Delete,Explore,CreateList,Validate"},
        {"Important Calls",
         {"Important Calls"},
         "Play,SelectAll,Copy,Delete,New,Rename,Clear,Duplicates,CreateList,Validate"},
        {"Links to Recordings...",
         {"Links to Recordings..."},
         "Play,SelectAll,Copy,New,Clear,Duplicates,CreateList,Validate"},
        {"a.zel", {"a.zel", "b.zel"}, "Copy,Delete,CreateList,Validate"},
        {"Won Sales", {"Won Sales", "c.zel"}, "Copy,Delete,CreateList,Validate"},
        {"Links to Recordings...", {"Links to Recordings...", "a.zel"}, "Copy,CreateList,Validate"},
    };
    // The cases show the rules: several marked items leave only Copy, Delete, CreateList and
    // Validate; the root can never be deleted or renamed, and with another item marked loses
    // Delete as well; links get Explore, groups get the hot-list commands.
    for (const auto& c : cases) {
        Select(c.selection);
        EXPECT_EQ(Enabled(c.pszClicked, false), c.pszEnabled) << c.pszClicked;
    }
}

// Paste is checked twice: enabled once files are on the clipboard, disabled again after plain text
// replaces them.
TEST_F(HotListsTreeTest, PasteIsOfferedWhenTheClipboardHoldsFiles) {
    Select({"Personal"});
    // The put and the check are retried together up to ten times, since a put can fail; the check
    // only means something after its own put succeeded.
    EXPECT_TRUE(WithinTenTries([&] {
        return PutFilesOnClipboard(m_host.m_hWnd, {m_files.Call("a.zel")}) &&
               m_tree.IsContextCommandEnabled(ID_HOTLIST_PASTE, Item("Personal"));
    }));
    EXPECT_TRUE(WithinTenTries([&] {
        return PutTextOnClipboard(m_host.m_hWnd, "no files") &&
               !m_tree.IsContextCommandEnabled(ID_HOTLIST_PASTE, Item("Personal"));
    }));
}

// With one link marked, the built menu must match the fixed texts position by position and each
// entry's greyed state must agree with IsContextCommandEnabled.
TEST_F(HotListsTreeTest, TheMenuHoldsTheEntriesInOrderGreyedAsTheirCommands) {
    Select({"b.zel"});
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    m_tree.BuildContextMenu(menu, Item("b.zel"));
    const char* const kTexts[] = {"Play",
                                  "",
                                  "Select All",
                                  "Copy",
                                  "Paste",
                                  "Delete",
                                  "",
                                  "New Calls for Review",
                                  "Rename Calls for Review",
                                  "Clear Calls for Review",
                                  "Remove Duplicates",
                                  "",
                                  "Explore",
                                  "Create Recording List...",
                                  "Validate Calls for Review"};
    // Fifteen positions: twelve commands and three separators, which have empty texts and ID 0 and
    // carry no enabled state to compare.
    ASSERT_EQ(menu.GetMenuItemCount(), 15);
    for (int i = 0; i < 15; ++i) {
        CString strText;
        menu.GetMenuString(i, strText, MF_BYPOSITION);
        EXPECT_EQ(std::string(strText), kTexts[i]) << i;
        const UINT nCmd = menu.GetMenuItemID(i);
        if (kTexts[i][0] == '\0') {
            EXPECT_EQ(nCmd, 0u) << i;
            continue;
        }
        const bool bGreyed = (menu.GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) != 0;
        EXPECT_EQ(bGreyed, !m_tree.IsContextCommandEnabled(nCmd, Item("b.zel"))) << kTexts[i];
    }
}

// ---------------------------------------------------------------------------
// Commands on hot lists

TEST_F(HotListsTreeTest, SelectAllReplacesTheGroupByItsLinksAndKeepsTheRest) {
    // Record 20 is a link placed directly below Won Sales (ID 4), beside the Region group, so
    // Select All has a direct link to pick.
    AddHotListRecord(20, 4, "d.zel", m_files.Call("d.zel"));
    m_tree.ReloadTree(); // Won Sales never expanded: its items are filled first
    Select({"Won Sales", "Important Calls"});
    // Won Sales leaves the selection and only its direct link d.zel joins; Region and c.zel, one
    // level deeper, are not picked, while Important Calls stays marked.
    m_tree.RunContextCommand(ID_HOTLIST_SELECT_ALL, Item("Won Sales"));
    EXPECT_EQ(Selected(), "Important Calls,d.zel");
    // A group without records below it changes nothing.
    m_tree.SelectAllCalls(Item("Personal"));
    EXPECT_EQ(Selected(), "Important Calls,d.zel");
}

// Clearing Won Sales removes only d.zel; Region is a group and survives, so Won Sales keeps its
// expand button.
TEST_F(HotListsTreeTest, ClearingRemovesTheDirectLinksOnlyAndTheFlagWithTheLast) {
    AddHotListRecord(20, 4, "d.zel", m_files.Call("d.zel"));
    m_tree.ReloadTree();
    m_tree.RunContextCommand(ID_HOTLIST_CLEAR, Item("Won Sales"));
    EXPECT_EQ(Children(4), (std::vector<std::string>{"Region"}));
    EXPECT_TRUE(m_tree.ItemHasChildren(Item("Won Sales")));

    // Important Calls holds only links, so clearing it empties it in the store and in the tree,
    // and its child flag goes with the last link; no message box is raised.
    m_tree.RunContextCommand(ID_HOTLIST_CLEAR, Item("Important Calls"));
    EXPECT_TRUE(Children(1).empty());
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Important Calls")));
    EXPECT_EQ(m_tree.GetChildItem(Item("Important Calls")), nullptr);
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Duplicates are told apart by recording (paths without regard to case),
// groups by name. Each case fills the hot list "Personal" (ID 8).
TEST_F(HotListsTreeTest, RemovingDuplicatesKeepsOneOfEachRecording) {
    // Paths in the calls folder; other is a second, real recording file named call.zel elsewhere,
    // used to show that the same label with a different path is not a duplicate.
    const std::string a = m_files.Call("A.zel");
    const std::string b = m_files.Call("B.zel");
    const std::string c = m_files.Call("C.zel");
    const std::string other = m_files.File("call.zel");
    WriteWholeFile(other, RecordingBytes());
    // One record to put below Personal; a group when target is empty, with nBelow links to b.zel
    // placed under it.
    struct Child {
        const char* pszName;
        std::string target; // empty: a group
        int nBelow;         // links put below a group
    };
    // pszCase names the case in failures; kept is the expected Children(8) after the command, in
    // store order.
    const struct {
        const char* pszCase;
        std::vector<Child> children;
        const char* pszPrompt; // null: none
        std::vector<std::string> kept;
    } cases[] = {
        {"A,B,A,C,C",
         {{"A.zel", a, 0}, {"B.zel", b, 0}, {"A.zel", a, 0}, {"C.zel", c, 0}, {"C.zel", c, 0}},
         "2 entries removed as duplicates.",
         {"A.zel=" + a, "B.zel=" + b, "C.zel=" + c}},
        {"A,B",
         {{"A.zel", a, 0}, {"B.zel", b, 0}},
         "No duplicates found.",
         {"A.zel=" + a, "B.zel=" + b}},
        {"one child", {{"A.zel", a, 0}}, "No duplicates found.", {"A.zel=" + a}},
        {"no child", {}, nullptr, {}},
        {"one file name, two recordings",
         {{"call.zel", m_files.Call("call.zel"), 0}, {"call.zel", other, 0}},
         "No duplicates found.",
         {"call.zel=" + m_files.Call("call.zel", false), "call.zel=" + other}},
        {"one recording, other case",
         {{"A.zel", a, 0}, {"a.zel", m_files.CallsFolder() + "a.ZEL", 0}},
         "1 entries removed as duplicates.",
         {"A.zel=" + a}},
        {"empty groups",
         {{"G", "", 0}, {"G", "", 0}, {"H", "", 0}},
         "1 entries removed as duplicates.",
         {"G", "H"}},
        {"a group with links stays",
         {{"G", "", 0}, {"G", "", 1}, {"G", "", 0}},
         "1 entries removed as duplicates.",
         {"G", "G"}},
    };
    // Each case resets Personal: ClearCalls removes its links, and the groups it leaves are
    // removed one by one through the tree.
    for (const auto& k : cases) {
        m_tree.ClearCalls(Item("Personal"));
        for (const std::string& child : Children(8))
            m_tree.RemoveItem(FindItem(m_tree, child.c_str()));
        // IDs start at 100, above those of the sample store, and grow across a case; in "a group
        // with links stays" they give G=100, G=101 with b.zel=102 below it, and G=103, so 100 and
        // 103 are the duplicate pair and 101 is kept.
        int nID = 100;
        for (const Child& child : k.children) {
            const int nChildID = nID++;
            AddHotListRecord(nChildID, 8, child.pszName, child.target);
            for (int i = 0; i < child.nBelow; ++i)
                AddHotListRecord(nID++, nChildID, "b.zel", b);
        }
        // Prompts are cleared after the reload so only the command's own message is compared.
        m_tree.ReloadTree(); // Personal never expanded: filled before the walk
        theApp.m_prompts.clear();
        m_tree.RunContextCommand(ID_HOTLIST_REMOVE_DUPLICATES, Item("Personal"));
        // "no child" expects no message box at all, unlike a single child, which reports "No
        // duplicates found."
        if (k.pszPrompt == nullptr)
            EXPECT_TRUE(theApp.m_prompts.empty()) << k.pszCase;
        else
            EXPECT_EQ(theApp.m_prompts, (std::vector<std::string>{k.pszPrompt})) << k.pszCase;
        EXPECT_EQ(Children(8), k.kept) << k.pszCase;
        // The tree's children of Personal must carry the same names as the store, so the expected
        // outline is derived from kept by cutting each entry at its "=".
        EXPECT_EQ(TreeOutline(m_tree, m_tree.GetChildItem(Item("Personal"))), [&] {
            std::string outline;
            for (const std::string& kept : k.kept)
                outline += (outline.empty() ? "" : ",") + kept.substr(0, kept.find('='));
            return outline;
        }()) << k.pszCase;
        // Nothing removed left a record behind without its parent.
        for (int nChild = 100; nChild < nID; ++nChild) {
            CTreeStore::ENTRY entry;
            if (CHotLists::GetInstance()->GetEntryCopy(nChild, entry)) {
                EXPECT_TRUE(CHotLists::GetInstance()->Contains(entry.ParentID)) << k.pszCase;
            }
        }
    }
}

// c.zel sits below Region, two levels down in Won Sales, and gone.zel points at a file that never
// existed; after the reload neither is shown, yet validation from the root must find both.
TEST_F(HotListsTreeTest, ValidationRemovesLinksToMissingFilesEvenInUnexpandedGroups) {
    EXPECT_TRUE(::DeleteFileA(m_files.Call("c.zel", false).c_str()));
    AddHotListRecord(20, 8, "gone.zel", m_files.Call("gone.zel", false));
    m_tree.ReloadTree(); // nothing below the root's children was ever shown
    m_tree.RunContextCommand(ID_HOTLIST_VALIDATE, m_tree.GetRootItem());
    // One message reports both links, so the count is summed over the whole tree.
    EXPECT_EQ(theApp.m_prompts,
              (std::vector<std::string>{
                  "The 2 invalid links to calls were removed from \"My Calls for Review\"."}));
    EXPECT_TRUE(Children(5).empty());
    EXPECT_TRUE(Children(8).empty());
    EXPECT_EQ(Children(1), (std::vector<std::string>{"a.zel=" + m_files.Call("a.zel", false),
                                                     "b.zel=" + m_files.Call("b.zel", false)}));

    theApp.m_prompts.clear();
    // A second run finds nothing left to remove and says so.
    m_tree.ValidateLinks();
    EXPECT_EQ(theApp.m_prompts, (std::vector<std::string>{"All links to calls are valid."}));
}

// The root is marked too but survives; Won Sales goes with Region and c.zel below it, and Personal
// goes, so IDs 4, 5, 6 and 8 all leave the store although Region and c.zel were never shown.
TEST_F(HotListsTreeTest, DeleteRemovesTheSelectionButTheRootWithTheRecordsBelow) {
    m_tree.ReloadTree(); // Won Sales with Region and c.zel never shown
    Select({"Links to Recordings...", "Won Sales", "Personal"});
    m_tree.RunContextCommand(ID_HOTLIST_DELETE, Item("Won Sales"));
    EXPECT_EQ(TreeOutline(m_tree), "Links to Recordings...(Important Calls,Lost Sales)");
    EXPECT_EQ(StoreOutline(), "Links to Recordings...(Important Calls(a.zel,b.zel),Lost Sales)");
    for (int nID : {4, 5, 6, 8})
        EXPECT_FALSE(CHotLists::GetInstance()->Contains(nID)) << nID;

    // The Delete key goes the same way.
    m_tree.ExpandAll();
    Select({"a.zel", "b.zel"});
    // ID_DELETE_SELECTED must act like the menu's Delete; removing both links of Important Calls
    // also clears its child flag.
    m_tree.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    EXPECT_TRUE(Children(1).empty());
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Important Calls")));
}

TEST_F(HotListsTreeTest, ANewHotListStartsEditingAndAnEmptyLabelKeepsItsName) {
    Select({"Important Calls"});
    // The new hot list goes below the clicked group, becomes the selected item, and label editing
    // starts at once.
    m_tree.RunContextCommand(ID_HOTLIST_NEW, Item("Important Calls"));
    HTREEITEM hNew = m_tree.GetSelectedItem();
    ASSERT_NE(hNew, nullptr);
    EXPECT_EQ(m_tree.GetItemText(hNew), "New Hotlist");
    EXPECT_EQ(m_tree.GetParentItem(hNew), Item("Important Calls"));
    EXPECT_TRUE(m_tree.IsEditing());
    CEdit* pEdit = m_tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr);
    // Ending the edit with an empty label keeps the default name in the tree and in the store,
    // where the record is Important Calls' last child.
    pEdit->SetWindowText("");
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_FALSE(m_tree.IsEditing());
    EXPECT_EQ(m_tree.GetItemText(hNew), "New Hotlist");
    EXPECT_EQ(Children(1).back(), "New Hotlist");
    int nImage = -1, nSelected = -1;
    m_tree.GetItemImage(hNew, nImage, nSelected);
    // Image 1 marks it as a group, the same as the sample store's groups.
    EXPECT_EQ(nImage, 1);
}

// The pixels of the item's label darker than mid-grey: its text.
int LabelTextPixels(CTreeCtrl& tree, HTREEITEM hItem) {
    CRect rcLabel;
    // TRUE asks for the rectangle of the label text only, without the icon, and the rectangle is
    // turned into screen coordinates because the capture reads the screen.
    tree.GetItemRect(hItem, &rcLabel, TRUE);
    tree.ClientToScreen(&rcLabel);
    CCanvas canvas(rcLabel.Width(), rcLabel.Height());
    CaptureScreen(canvas, rcLabel);
    int nDark = 0;
    for (int y = 0; y < rcLabel.Height(); ++y) {
        for (int x = 0; x < rcLabel.Width(); ++x) {
            const COLORREF cr = canvas.dc.GetPixel(x, y);
            if (GetRValue(cr) + GetGValue(cr) + GetBValue(cr) < 3 * 128)
                ++nDark;
        }
    }
    return nDark;
}

// A hot list renamed from its menu need not be the caret item: a right click
// marks the item it hits and leaves the caret, and so does a Ctrl+click. While
// its name is edited, the caret item (the root among them) keeps its label on
// the screen, and the marks stay as they were.
TEST_F(HotListsTreeTest, RenamingAHotListBesideTheCaretItemKeepsEveryLabelScreen) {
    // pszCaret becomes the caret item and marks the marked set; Personal is always the item
    // renamed, and in no case the caret item.
    const struct {
        const char* pszCaret;
        std::initializer_list<const char*> marks;
    } cases[] = {
        {"Important Calls", {"Personal"}},                                  // a right click
        {"Links to Recordings...", {"Links to Recordings...", "Personal"}}, // Ctrl+click
        {"Won Sales", {"Won Sales", "Region", "Personal"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCaret);
        m_tree.SelectItem(Item(c.pszCaret));
        Select(c.marks);
        const std::string marks = Selected();
        // Settling lets the tree finish painting before the label is captured; nBefore must be
        // positive or the later comparison would prove nothing.
        Settle(200);
        const int nBefore = LabelTextPixels(m_tree, Item(c.pszCaret));
        ASSERT_GT(nBefore, 0);
        m_tree.RunContextCommand(ID_HOTLIST_RENAME, Item("Personal"));
        ASSERT_TRUE(m_tree.IsEditing());
        Settle(300);
        // While Personal is edited, the caret item's label must still show at least half of its
        // dark pixels, and its text and the marks must be unchanged.
        EXPECT_GT(LabelTextPixels(m_tree, Item(c.pszCaret)), nBefore / 2);
        EXPECT_EQ(m_tree.GetItemText(Item(c.pszCaret)), c.pszCaret);
        EXPECT_EQ(marks, Selected());
        // TRUE cancels the edit without saving, and the marks must still be as they were before
        // the rename began.
        m_tree.EndEditLabelNow(TRUE);
        EXPECT_FALSE(m_tree.IsEditing());
        EXPECT_EQ(marks, Selected());
    }
}

// Won Sales is not expanded after the reload; adding Q3 and then expanding must show Region and Q3
// once each, and the store holds them in the same order.
TEST_F(HotListsTreeTest, AHotListAddedBelowAnUnexpandedGroupShowsItsSiblingsOnce) {
    m_tree.ReloadTree();
    ASSERT_NE(m_tree.AddHotList(Item("Won Sales"), "Q3", 30, FALSE), nullptr);
    m_tree.Expand(Item("Won Sales"), TVE_EXPAND);
    EXPECT_EQ(TreeOutline(m_tree, m_tree.GetChildItem(Item("Won Sales"))), "Region,Q3");
    EXPECT_EQ(Children(4), (std::vector<std::string>{"Region", "Q3"}));
}

// ---------------------------------------------------------------------------
// Call links

TEST_F(HotListsTreeTest, ACallLinkIsAddedOncePerRecordingAtAnyDepth) {
    // A second file named c.zel outside the calls folder, so it gives the same label as the stored
    // link but a different path.
    const std::string sameName = m_files.File("c.zel"); // another recording named c.zel
    WriteWholeFile(sameName, RecordingBytes());
    m_tree.ReloadTree();
    const struct {
        const char* pszParent;
        std::string target;
        bool bAdded;
    } cases[] = {
        {"Won Sales", m_files.Call("c.zel", false), false},    // below Region, never shown
        {"Won Sales", m_files.CallsFolder() + "C.ZEL", false}, // the same file
        {"Won Sales", sameName, true},                         // same label, other file
        {"Won Sales", "", false},
        {"Personal", m_files.Call("c.zel", false), true},
    };
    for (const auto& c : cases) {
        HTREEITEM hParent = Item(c.pszParent);
        HTREEITEM hLink = m_tree.AddCallLink(hParent, c.target.c_str(),
                                             CHotListsTree::MakeLinkName(c.target.c_str()));
        EXPECT_EQ(hLink != nullptr, c.bAdded) << c.pszParent << " " << c.target;
        if (hLink != nullptr) {
            EXPECT_EQ(m_tree.GetSelectedItem(), hLink);
            EXPECT_EQ(m_tree.GetItemText(hLink), "c.zel");
            EXPECT_TRUE(m_tree.ItemHasChildren(hParent));
        }
    }
    EXPECT_EQ(StoreOutline(4), "Region(c.zel),c.zel");
    EXPECT_EQ(TreeOutline(m_tree, m_tree.GetChildItem(Item("Won Sales"))), "Region(c.zel),c.zel");
    EXPECT_EQ(StoreOutline(8), "c.zel");
    // A null parent adds nothing.
    EXPECT_EQ(m_tree.AddCallLink(nullptr, sameName.c_str(), "c.zel"), nullptr);
}

// MakeLinkName keeps the last path component after either slash; a final .zel is kept, another
// extension becomes .zel and a name without one gets .zel, while a dot in a folder name
// (Calls.old) is not taken as an extension.
TEST(HotListsTreeNames, ALinkIsNamedByItsFileWithoutFolderAndExtension) {
    const struct {
        const char* pszPath;
        const char* pszName;
    } cases[] = {
        {"C:\\Calls\\a.zel", "a.zel"},
        {"C:\\Calls\\b.wav", "b.zel"},
        {"C:\\Calls\\2009.Q1.zel", "2009.Q1.zel"},
        {"D:/x/call", "call.zel"},
        {"C:\\Calls.old\\call", "call.zel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CHotListsTree::MakeLinkName(c.pszPath)), c.pszName) << c.pszPath;
}

// ---------------------------------------------------------------------------
// Playing and recording lists

TEST_F(HotListsTreeTest, PlayingLoadsTheLinkOrTheGroupsFirstAndTellsThePlayer) {
    // Kept alive for both cases; each case runs the Play command and checks which file was loaded,
    // where a group plays its first link, so Important Calls loads a.zel.
    CAudioCapture capture;
    const struct {
        const char* pszItem;
        std::string loaded;
    } cases[] = {
        {"b.zel", m_files.Call("b.zel", false)},
        {"Important Calls", m_files.Call("a.zel", false)},
    };
    for (const auto& c : cases)
        ExpectPlayCommandPlays(m_tree, ID_HOTLIST_PLAY, c.pszItem, c.loaded);
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A call that does not open is named, with why: its file has gone, was cut
// short, or is encrypted and no passphrase is set; a group with no call first
// has nothing to play.
TEST_F(HotListsTreeTest, NothingToPlayIsSaidAndNothingPlays) {
    // Three ways a call fails to open: b.zel is deleted, a.zel is cut to its first 200 bytes, and
    // locked is the first encrypted sample while the passphrase is empty.
    const std::string gone = m_files.Call("b.zel", false);
    ASSERT_TRUE(::DeleteFileA(gone.c_str()));
    const std::string cut = m_files.Call("a.zel", false);
    ASSERT_TRUE(WriteWholeFile(cut, RecordingBytes().substr(0, 200)));
    CSettings::GetInstance()->SetPassphrase("");
    std::string locked;
    for (const SSampleRecording& sample : MakeSampleRecordings(m_files.CallsFolder())) {
        if (sample.encrypted && locked.empty())
            locked = sample.path;
    }
    ASSERT_FALSE(locked.empty());
    // locked.zel goes below Lost Sales (ID 7) and Sub becomes Personal's first child, a group, so
    // playing Personal finds no call first.
    AddHotListRecord(21, 7, "locked.zel", locked);
    AddHotListRecord(20, 8, "Sub", ""); // Personal's first child is a group
    m_tree.ReloadTree();
    const auto notPlayed = [](const std::string& path, const char* reason) {
        return "The recording could not be played:\n\n" + path + "\n\n" + reason;
    };
    const char kCut[] = "The file is cut short: it ends before its audio.";
    const char kLocked[] =
        "The recording is encrypted, and the passphrase set does not decrypt it.";
    const struct {
        const char* pszItem;
        std::string said;
    } cases[] = {
        {"b.zel", GoneFileText(gone)},
        {"a.zel", notPlayed(cut, kCut)},
        {"Important Calls", notPlayed(cut, kCut)},
        {"locked.zel", notPlayed(locked, kLocked)},
        {"Lost Sales", notPlayed(locked, kLocked)},
        {"Personal", "No files have been selected to play."},
    };
    // Links inside unexpanded groups have no tree item yet, so the tree is expanded before looking
    // them up; each case then checks the message box text the play raises.
    for (const auto& c : cases) {
        if (Item(c.pszItem) == nullptr)
            m_tree.ExpandAll();
        ExpectPlaySays(m_tree, theApp, c.pszItem, c.said);
    }
    // After all the failures nothing is playing and nothing stays loaded.
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsPlaying());
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsLoaded());
}

// Won Sales is marked with b.zel after expanding; the list holds b.zel then c.zel, the order of
// the tree, not of the marking, and c.zel comes from Region, a group below Won Sales.
TEST_F(HotListsTreeTest, ARecordingListHoldsTheSelectedLinksInTreeOrder) {
    m_tree.ReloadTree(); // Won Sales never shown: its links still count
    Select({"Won Sales", "Links to Recordings..."});
    m_tree.ExpandAll();
    Select({"Won Sales", "b.zel"});
    m_tree.RunContextCommand(ID_HOTLIST_CREATE_LIST, Item("b.zel"));
    ASSERT_EQ(m_host.m_lists.size(), 1u);
    EXPECT_EQ(m_host.m_lists[0], (std::vector<std::string>{m_files.Call("b.zel", false),
                                                           m_files.Call("c.zel", false)}));

    // Hot lists without links open nothing.
    Select({"Lost Sales", "Personal"});
    m_tree.CreateRecordingList();
    EXPECT_EQ(m_host.m_lists.size(), 1u);
}

// Won Sales alone, never expanded, still yields c.zel from the Region group below it.
TEST_F(HotListsTreeTest, ARecordingListOfAGroupNeverShownHoldsItsLinks) {
    m_tree.ReloadTree();
    Select({"Won Sales"});
    m_tree.CreateRecordingList();
    ASSERT_EQ(m_host.m_lists.size(), 1u);
    EXPECT_EQ(m_host.m_lists[0], (std::vector<std::string>{m_files.Call("c.zel", false)}));
}

// A thread where OLE was not initialised cannot register the drop target:
// the tree says why and still takes dropped files as WM_DROPFILES.
TEST(HotListsTreeWithoutOle, TheTreeTracesTheMissingDropTargetAndStillTakesFiles) {
    // The tree is created on a fresh thread where OLE was never initialised; the results come back
    // through a pair of pointers to the locals below.
    CTraceCapture trace;
    BOOL bCreated = FALSE;
    BOOL bAcceptsFiles = FALSE;
    struct SThread {
        static DWORD WINAPI Proc(LPVOID pParam) {
            auto* pResults = static_cast<std::pair<BOOL*, BOOL*>*>(pParam);
            CHotListsTree tree;
            *pResults->first =
                tree.CreateEx(0, WC_TREEVIEWA, "", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0);
            if (*pResults->first) {
                *pResults->second = (tree.GetExStyle() & WS_EX_ACCEPTFILES) != 0;
                tree.DestroyWindow();
            }
            return 0;
        }
    };
    std::pair<BOOL*, BOOL*> results(&bCreated, &bAcceptsFiles);
    // The thread is joined before the flags are read, so its writes are finished when the checks
    // run.
    HANDLE hThread = ::CreateThread(nullptr, 0, &SThread::Proc, &results, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    // Creation must succeed and the window must accept files, while both trace lines report the
    // failed registration.
    EXPECT_TRUE(bCreated);
    EXPECT_TRUE(bAcceptsFiles);
    EXPECT_TRUE(
        trace.Holds("CHotListsTree::OnCreate: failed to register the control with COleDropTarget"));
    EXPECT_TRUE(trace.Holds(
        "you've probably forgot to initialize OLE libraries using AfxOleInit function"));
}

// ---------------------------------------------------------------------------
// The window with the toolbar

struct SHotListsToolbar {
    using Window = CHotListsTreeWithToolbar;
    using Files = CHotListsTestFiles;
    using Host = CHostWnd;
    // The control ID the shared toolbar fixtures give the window, the same as the tree fixture's.
    static constexpr UINT kId = 3000;
    static constexpr UINT kToolbarId = IDR_HOTLISTS_TOOLBAR;
    static constexpr const char* kFrameTitle = "hot lists";
    static CHotListsTree& TreeOf(Window& wnd) { return wnd.GetHotListsTree(); }
    static void Fill(const Files& files) { files.FillSampleStore(); }
    static std::vector<SToolbarButton> Buttons() {
        return {{ID_EDIT_CUT, "Cut"},
                {ID_EDIT_COPY, "Copy"},
                {ID_EDIT_PASTE, "Paste"},
                {ID_DELETE_SELECTED, "Delete"},
                {ID_VALIDATE_LINKS, "Validate"}};
    }
    // The toolbar's buttons in order; 0 stands for a separator, so Delete and Validate each sit in
    // a group of their own.
    static std::vector<UINT> Layout() {
        return {ID_EDIT_CUT, ID_EDIT_COPY,     ID_EDIT_PASTE, 0, ID_DELETE_SELECTED,
                0,           ID_VALIDATE_LINKS};
    }
};
using HotListsToolbarTest = TreeWithToolbarTest<SHotListsToolbar>;
// Runs the shared toolbar layout tests against these traits.
INSTANTIATE_TYPED_TEST_SUITE_P(HotListsToolbar, TreeWithToolbarLayoutTest, SHotListsToolbar);

// Each case moves the caret, marks the selection and puts files or text on the clipboard; in these
// cases Paste is enabled only with one item marked and files on the clipboard, and the root, like
// an empty selection, never allows Cut or Delete.
TEST_F(HotListsToolbarTest, TheButtonsFollowTheSelectionAndTheClipboard) {
    const struct {
        std::initializer_list<const char*> selection;
        const char* pszCaret;
        bool bFilesOnClipboard;
        const char* pszEnabled;
    } cases[] = {
        {{}, "a.zel", true, "Validate"},
        {{"a.zel"}, "a.zel", true, "Cut,Copy,Paste,Delete,Validate"},
        {{"a.zel"}, "a.zel", false, "Cut,Copy,Delete,Validate"},
        {{"a.zel", "b.zel"}, "b.zel", true, "Cut,Copy,Delete,Validate"},
        {{"Links to Recordings..."}, "Links to Recordings...", true, "Copy,Paste,Validate"},
    };
    for (const auto& c : cases) {
        Tree().SelectItem(FindItem(Tree(), c.pszCaret));
        Select(c.selection);
        std::string sEnabled;
        // The put and the read are retried together, since a put can fail, and sEnabled keeps the
        // last result for the failure message.
        EXPECT_TRUE(WithinTenTries([&] {
            const bool bPut = c.bFilesOnClipboard
                                  ? PutFilesOnClipboard(m_host.m_hWnd, {m_files.Call("a.zel")})
                                  : PutTextOnClipboard(m_host.m_hWnd, "text");
            sEnabled = EnabledButtons();
            return bPut && sEnabled == c.pszEnabled;
        })) << c.pszEnabled
            << " got " << sEnabled;
    }
}

// Counts the tree's tree-order steps (first child, next sibling, parent): the
// messages of a walk over every item.
WNDPROC g_pfnTreeProc = nullptr;
// Reset before each measured stretch; CountingTreeProc raises it for each child, sibling or parent
// step asked of the tree.
int g_nWalkSteps = 0;

LRESULT CALLBACK CountingTreeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TVM_GETNEXTITEM &&
        (wParam == TVGN_CHILD || wParam == TVGN_NEXT || wParam == TVGN_PARENT))
        ++g_nWalkSteps;
    // Every message, counted or not, is passed on unchanged to the tree's own procedure.
    return ::CallWindowProcA(g_pfnTreeProc, hWnd, message, wParam, lParam);
}

// The first EnabledButtons call, before the tree is subclassed, brings the buttons up to date, so
// the repeated calls after it must cost no walk steps.
TEST_F(HotListsToolbarTest, AnIdleUpdateWalksTheTreeOnlyAfterAChange) {
    PutTextOnClipboard(m_host.m_hWnd, "text");
    Tree().SelectItem(FindItem(Tree(), "b.zel"));
    Select({"b.zel"});
    EXPECT_EQ(EnabledButtons(), "Cut,Copy,Delete,Validate");
    g_pfnTreeProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        Tree().m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingTreeProc)));
    // Nothing changed: the buttons are asked for again without a walk.
    g_nWalkSteps = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(EnabledButtons(), "Cut,Copy,Delete,Validate");
    EXPECT_EQ(g_nWalkSteps, 0);
    // A caret move, whose selected states the control changes itself, and a
    // deselection through the tree's calls are both seen at the next update.
    Tree().SelectItem(Tree().GetRootItem());
    EXPECT_EQ(EnabledButtons(), "Copy,Validate");
    EXPECT_GT(g_nWalkSteps, 0);
    Tree().DeselectAll();
    EXPECT_EQ(EnabledButtons(), "Validate");
    ::SetWindowLongPtrA(Tree().m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnTreeProc));
}

// Copy with Won Sales and a.zel marked puts a.zel and c.zel on the clipboard, c.zel coming from
// Region below Won Sales.
TEST_F(HotListsToolbarTest, TheButtonsRunTheirCommands) {
    // Copy: the selection's recordings.
    EXPECT_TRUE(WithinTenTries([&] {
        PutTextOnClipboard(m_host.m_hWnd, "before");
        Tree().SelectItem(FindItem(Tree(), "Won Sales"));
        Select({"Won Sales", "a.zel"});
        m_wnd.SendMessage(WM_COMMAND, ID_EDIT_COPY);
        return ClipboardFiles(m_host.m_hWnd) ==
               std::vector<std::string>{m_files.Call("a.zel", false), m_files.Call("c.zel", false)};
    }));
    // Cut: copied, then gone.
    EXPECT_TRUE(WithinTenTries([&] {
        // A try returns false once a.zel has gone from the tree, since a.zel cannot be marked
        // again after a cut.
        if (FindItem(Tree(), "a.zel") == nullptr)
            return false;
        Tree().SelectItem(FindItem(Tree(), "a.zel"));
        Select({"a.zel", "b.zel"});
        m_wnd.SendMessage(WM_COMMAND, ID_EDIT_CUT);
        return ClipboardFiles(m_host.m_hWnd) ==
               std::vector<std::string>{m_files.Call("a.zel", false), m_files.Call("b.zel", false)};
    }));
    // The cut removed both of Important Calls' links from the store.
    EXPECT_EQ(StoreOutline(1), "");
    // Paste: below the caret item.
    EXPECT_TRUE(WithinTenTries([&] {
        // The two files land below Personal, the caret item.
        PutFilesOnClipboard(m_host.m_hWnd,
                            {m_files.Call("a.zel", false), m_files.Call("b.zel", false)});
        Tree().SelectItem(FindItem(Tree(), "Personal"));
        Select({"Personal"});
        m_wnd.SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        return StoreOutline(8) == "a.zel,b.zel";
    }));
    // Delete: the selection; Validate: links to missing files.
    Select({"Lost Sales"});
    Tree().SelectItem(FindItem(Tree(), "Lost Sales"));
    m_wnd.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    EXPECT_EQ(FindItem(Tree(), "Lost Sales"), nullptr);
    // After Lost Sales is deleted, c.zel is the only link whose file is missing, so validation
    // reports one removed link and leaves Region empty.
    ASSERT_TRUE(::DeleteFileA(m_files.Call("c.zel", false).c_str()));
    theApp.m_prompts.clear();
    m_wnd.SendMessage(WM_COMMAND, ID_VALIDATE_LINKS);
    EXPECT_EQ(theApp.m_prompts,
              (std::vector<std::string>{
                  "The 1 invalid links to calls were removed from \"My Calls for Review\"."}));
    EXPECT_EQ(StoreOutline(),
              "Links to Recordings...(Important Calls,Won Sales(Region),Personal(a.zel,b.zel))");
}

// With b.zel marked and text on the clipboard, the window is saved once Paste shows greyed.
TEST_F(HotListsToolbarTest, TheTreeWithItsToolbarScreen) {
    Tree().SelectItem(FindItem(Tree(), "b.zel"));
    Select({"b.zel"});
    // Paste greyed: the clipboard holds no files.
    EXPECT_TRUE(WithinTenTries([&] {
        return PutTextOnClipboard(m_host.m_hWnd, "text") &&
               EnabledButtons() == "Cut,Copy,Delete,Validate";
    }));
    SaveWindowScreen("hotlists-toolbar.png");
    // The orange folder of the groups and the yellow lens of the links show.
    const auto [nWhite, nPixels] = WhiteLeftOfLabel("Personal", 20);
    EXPECT_LT(nWhite, nPixels - 40);
}

// ---------------------------------------------------------------------------
// Real input

class HotListsTreeInputTest : public HotListsTreeTest {
protected:
    // Real mouse and keyboard input reach only the foreground window, so the window is brought to
    // the front first.
    void SetUp() override {
        HotListsTreeTest::SetUp();
        BringToFront();
    }
};

// b.zel becomes the anchor; Shift on Important Calls, above it, selects the range in tree order,
// Ctrl adds Region without losing it, and a plain click keeps only Personal.
TEST_F(HotListsTreeInputTest, AShiftClickAboveTheAnchorSelectsTheRangeInput) {
    Click("b.zel");
    EXPECT_EQ(Selected(), "b.zel");
    Click("Important Calls", VK_SHIFT);
    EXPECT_EQ(Selected(), "Important Calls,a.zel,b.zel");
    Click("Region", VK_CONTROL);
    EXPECT_EQ(Selected(), "Important Calls,a.zel,b.zel,Region");
    Click("Personal");
    EXPECT_EQ(Selected(), "Personal");
}

// ID_EDIT_NAME on a link starts no edit; on a hot list it edits the last clicked item, and the new
// name reaches the store.
TEST_F(HotListsTreeInputTest, EditNameRenamesTheHotListLastClickedButNoLinkInput) {
    Click("a.zel");
    m_tree.SendMessage(WM_COMMAND, ID_EDIT_NAME);
    EXPECT_FALSE(m_tree.IsEditing());
    EXPECT_EQ(m_tree.GetEditControl(), nullptr);
    Click("Personal");
    m_tree.SendMessage(WM_COMMAND, ID_EDIT_NAME);
    EXPECT_TRUE(m_tree.IsEditing());
    CEdit* pEdit = m_tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetWindowText("Coaching");
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_EQ(m_tree.GetItemText(Item("Coaching")), "Coaching");
    EXPECT_EQ(StoreOutline(0), "Important Calls(a.zel,b.zel),Won Sales(Region(c.zel)),Lost "
                               "Sales,Coaching");
}

// Two left clicks over the label make a double click, which loads and plays b.zel; PumpUntil pumps
// messages until playback starts.
TEST_F(HotListsTreeInputTest, ADoubleClickOnALinkPlaysItInput) {
    CAudioCapture capture;
    SendMouseMove(OnLabel("b.zel"));
    Settle(50);
    SendLeftClick();
    SendLeftClick();
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    PumpUntil([&] { return pEngine->IsPlaying() != FALSE; });
    EXPECT_TRUE(pEngine->IsPlaying());
    EXPECT_EQ(std::string(pEngine->GetRecordFile()->GetPath()), m_files.Call("b.zel", false));
}

// After choosing Delete on b.zel, Important Calls keeps only a.zel, and no window holds the mouse
// capture.
TEST_F(HotListsTreeInputTest, ARightClickShowsTheMenuAndItsChoiceRunsInput) {
    // The menu's "Delete" (position 5) is clicked once the menu shows.
    RightClickChoosing("b.zel", 5, 220, "hotlists-menu.png");
    EXPECT_EQ(StoreOutline(1), "a.zel");
    EXPECT_EQ(::GetCapture(), nullptr);
}

} // namespace
