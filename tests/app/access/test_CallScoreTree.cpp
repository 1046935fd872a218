// Tests of the call-score tree and its window with a toolbar: filling from the
// store with the pictures by place, scored calls filed below form title and
// scorer (one link per recording, groups for empty titles and names, forms
// since deleted), the context menu's entries and states, delete, validate,
// play and recording lists through the main window, the toolbar's buttons
// and keys, and with real input a double click on a group and on a link.
// Every test has a store, forms and recordings of its own; message boxes are
// answered and kept by CAnsweringApp. Screenshot: callscore-toolbar.png.
#include "native/gtest.h"

#include "CallScore.h"
#include "CallScoreTree.h"
#include "CallScoreTreeRes.h"
#include "ScoredFileListEntry.h"
#include "ScoringRes.h"
#include "ScoreFormManager.h"
#include "resource.h"
#include "tests/app/HotListsTreeFixture.h"
#include "tests/app/RecordTreeFixture.h"
#include "tests/app/TreeWithToolbarFixture.h"

#include "Common/PlaybackManager.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/AudioCapture.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include "framework/CmdUI.h"
#include "framework/FrameWnd.h"
#include "framework/Menu.h"
#include "framework/Ole.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The one application object for every test here; each fixture's SetUp clears its m_prompts, so a
// test's expectations on message texts see only the boxes that test raised.
CAnsweringApp theApp;

// Label of record 0, the store's root group; every outline below begins with it, and delete, play
// and the toolbar treat the item with this label apart from the others.
const char kRoot[] = "Links to Scored Recordings...";

// Makes the protected BuildContextMenu and RunContextCommand public, so tests build the menu and
// run its commands for a chosen clicked item without a real right click.
class CCallScoreTreeProbe : public CCallScoreTree {
public:
    using CCallScoreTree::BuildContextMenu;
    using CCallScoreTree::RunContextCommand;
};

// Builds one store record and adds it to the call-score singleton; nIsGroup of -1 means "derive it
// from the target", while scorer groups pass 2 explicitly.
void AddCallScoreRecord(int nID, int nParentID, const char* pszName, const std::string& target,
                        int nIsGroup = -1) {
    CTreeStore::ENTRY entry{};
    entry.ID = nID;
    entry.ParentID = nParentID;
    entry.Name = pszName;
    entry.Target = target.c_str();
    // For example, "Sales Form" with an empty target becomes group 1 and "a.zel" with a path
    // becomes link 0; "alice" passes 2, so the derivation is skipped.
    entry.IsGroup = nIsGroup >= 0 ? nIsGroup : (target.empty() ? 1 : 0);
    CCallScore::GetInstance()->AddEntry(entry);
}

// Outline of the store below nParentID, or of the whole store for -1, written as
// name(child,child); CallScoreOutline(2) gives only alice's links, e.g. "a.zel" once b.zel is
// deleted.
std::string CallScoreOutline(int nParentID = -1) {
    return StoreOutlineOf(*CCallScore::GetInstance(), nParentID);
}

// The forms the tests score against.
enum { FORM_SALES = 10, FORM_SERVICE = 11, FORM_UNTITLED = 12, FORM_SALES_AGAIN = 13 };

// The test's configuration folders, score forms, a call-score store and a
// "calls" folder of recordings. The sample store, in store order (groups *):
//   0 *Links to Scored Recordings...
//   1   *Sales Form
//   2     *alice
//   3       a.zel
//   4       b.zel
//   5     *bob
//   6       c.zel
//   7   *Service
class CCallScoreTestFiles {
public:
    // Besides the folders, registers four forms: FORM_SALES_AGAIN shares the title of FORM_SALES
    // and FORM_UNTITLED has an empty one, which the filing test uses to check grouping by title
    // and the untitled fallback.
    CCallScoreTestFiles() : m_config("callscore") {
        // The trailing backslash lets Call append a file name straight onto this path.
        m_calls = m_temp.File("calls\\");
        ::CreateDirectoryA(m_calls.c_str(), nullptr);
        const struct {
            LONG nID;
            const char* pszTitle;
        } forms[] = {{FORM_SALES, "Sales Form"},
                     {FORM_SERVICE, "Service"},
                     {FORM_UNTITLED, ""},
                     {FORM_SALES_AGAIN, "Sales Form"}};
        for (const auto& f : forms) {
            CScoreFormEntry form(f.nID);
            form.SetTitle(f.pszTitle);
            CScoreFormManager::GetInstance()->AddForm(form);
        }
    }
    // Deleting the store singleton and clearing the forms gives the next test a fresh store and
    // form list, as each test needs its own.
    ~CCallScoreTestFiles() {
        delete CCallScore::GetInstance();
        CScoreFormManager::GetInstance()->Clear();
    }

    // Path of a recording in the calls folder; with bCreate it also writes recording bytes there,
    // and with false it only names a file, e.g. one FillSampleStore already wrote or one about to
    // be deleted.
    std::string Call(const char* pszName, bool bCreate = true) const {
        const std::string path = m_calls + pszName;
        if (bCreate)
            WriteWholeFile(path, RecordingBytes());
        return path;
    }
    // A path in the temporary folder itself, outside calls, so a file there can share a name with
    // a recording in calls yet have another path.
    std::string File(const char* pszName) const { return m_temp.File(pszName); }

    // Writes each link's recording file as it adds the record, so validation and playing find real
    // files until a test deletes one.
    void FillSampleStore() const {
        AddCallScoreRecord(0, -1, kRoot, "");
        AddCallScoreRecord(1, 0, "Sales Form", "");
        AddCallScoreRecord(2, 1, "alice", "", 2);
        AddCallScoreRecord(3, 2, "a.zel", Call("a.zel"));
        AddCallScoreRecord(4, 2, "b.zel", Call("b.zel"));
        AddCallScoreRecord(5, 1, "bob", "", 2);
        AddCallScoreRecord(6, 5, "c.zel", Call("c.zel"));
        AddCallScoreRecord(7, 0, "Service", "");
    }

private:
    CStoreTestFolders m_config;
    CTempFolder m_temp;
    std::string m_calls;
};

// A scored recording: one score per (form, scorer) pair.
struct ScoredCall {
    std::string path;
    std::vector<std::pair<LONG, const char*>> scores;
};

// Every test gets the sample store shown in a tree inside a host window, with the probe type so
// menu commands can be run directly.
class CallScoreTreeTest
    : public RecordTreeTest<CCallScoreTreeProbe, CCallScoreTestFiles, CHostWnd> {
protected:
    void SetUp() override {
        // Host rectangle, tree rectangle and control ID 3003, the same ID the toolbar traits use.
        MakeFilledTree(CRect(100, 100, 420, 600), CRect(0, 0, 300, 480), 3003);
        // Cleared after filling so prompts raised while building the tree never count toward a
        // test's expectations.
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
    }
    void TearDown() override {
        // Unloaded before the base teardown so no test starts with a recording still loaded;
        // NothingToPlayIsSaidAndNothingPlays expects IsLoaded to be false.
        CPlaybackManager::GetInstance()->Unload();
        RecordTreeTest::TearDown();
    }

    // Gives every (form, scorer) pair a score of 50 on one entry and hands it to AddScoredCall,
    // the same path a scored recording takes in the program.
    void Score(const ScoredCall& call) {
        CScoredFileListEntry entry;
        entry.SetPath(call.path.c_str());
        for (const auto& score : call.scores)
            entry.SetScore(score.first, score.second, 50.0);
        ASSERT_EQ(entry.GetScoreCount(), static_cast<int>(call.scores.size()));
        m_tree.AddScoredCall(&entry);
    }
    // Whether the tree shows exactly the store's records, each once.
    bool TreeMatchesStore() {
        // Besides the outline, the item count must equal the record count (8 for the sample
        // store), so a record shown twice or a stale item left in the tree fails the check.
        int nItems = 0;
        for (HTREEITEM h = m_tree.GetRootItem(); h != nullptr; h = m_tree.GetNextTreeItem(h))
            ++nItems;
        return TreeOutline(m_tree) == CallScoreOutline() &&
               nItems == CCallScore::GetInstance()->GetCount();
    }
};

// ---------------------------------------------------------------------------
// Filling

TEST_F(CallScoreTreeTest, ShowsTheStoreWithThePictureOfEachPlace) {
    // The tree must show all eight sample records after SetUp, before any filing.
    EXPECT_TRUE(TreeMatchesStore());
    EXPECT_EQ(TreeOutline(m_tree),
              std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel),bob(c.zel)),Service)");
    // Each place keeps one picture for normal and selected state; Service is a form group with no
    // records below it, so it shows no expand button.
    const struct {
        const char* pszItem;
        int nImage;
        BOOL bChildren;
    } cases[] = {{kRoot, CCallScoreTree::IMAGE_ROOT, TRUE},
                 {"Sales Form", CCallScoreTree::IMAGE_FORM, TRUE},
                 {"Service", CCallScoreTree::IMAGE_FORM, FALSE},
                 {"alice", CCallScoreTree::IMAGE_SCORER, TRUE},
                 {"c.zel", CCallScoreTree::IMAGE_CALL, FALSE}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemImages(c.pszItem), std::make_pair(c.nImage, c.nImage)) << c.pszItem;
        EXPECT_EQ(m_tree.ItemHasChildren(Item(c.pszItem)), c.bChildren) << c.pszItem;
    }
    // Labels are never edited.
    EXPECT_FALSE(m_tree.GetStyle() & TVS_EDITLABELS);
}

// ---------------------------------------------------------------------------
// Filing scored calls

TEST_F(CallScoreTreeTest, ScoredCallsAreFiledBelowFormAndScorerOncePerRecording) {
    // a is already in the store below alice; d is written fresh so it can be scored.
    const std::string a = m_files.Call("a.zel", false);
    const std::string d = m_files.Call("d.zel");
    // A recording of another folder with the file name of a.zel.
    const std::string otherA = m_files.File("a.zel");
    // Swaps the trailing "a.zel" for "A.ZEL"; the expected outline does not change, so a path
    // differing only in letter case counts as the same recording.
    const std::string upperA = a.substr(0, a.size() - 5) + "A.ZEL";
    // The open outline up to bob's links; each step appends the rest. In the fourth step substr
    // drops bob's closing parenthesis so ",d.zel)" adds d.zel inside bob.
    const std::string head = std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel),bob(c.zel)";
    const struct {
        const char* pszCase;
        ScoredCall call;
        std::string outline; // of the store and the tree after the call
    } steps[] = {
        {"scored again by the same scorer", {a, {{FORM_SALES, "alice"}}}, head + "),Service)"},
        {"the same path in other letters", {upperA, {{FORM_SALES, "alice"}}}, head + "),Service)"},
        {"another scorer", {a, {{FORM_SALES, "carol"}}}, head + ",carol(a.zel)),Service)"},
        {"two forms, one of them with the title of another",
         {d, {{FORM_SERVICE, "alice"}, {FORM_SALES_AGAIN, "bob"}}},
         head.substr(0, head.size() - 1) + ",d.zel),carol(a.zel)),Service(alice(d.zel)))"},
        {"another recording with the same file name",
         {otherA, {{FORM_SALES, "alice"}}},
         std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel,a.zel),bob(c.zel,d.zel),carol("
                              "a.zel)),Service(alice(d.zel)))"},
        {"no title, no scorer",
         {d, {{FORM_UNTITLED, ""}}},
         std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel,a.zel),bob(c.zel,d.zel),carol("
                              "a.zel)),Service(alice(d.zel)),Untitled Form(Unknown User(d.zel)))"},
    };
    // The steps share one store and run in order, so each expected outline includes what the
    // earlier steps filed. FORM_SALES_AGAIN files d.zel under the existing "Sales Form" group, so
    // forms group by title, while otherA adds a second a.zel under alice because its path differs.
    for (const auto& step : steps) {
        Score(step.call);
        EXPECT_EQ(CallScoreOutline(), step.outline) << step.pszCase;
        EXPECT_TRUE(TreeMatchesStore()) << step.pszCase;
    }
    // The groups made: form groups 1, scorer groups 2; the last link made is
    // the caret item and shows.
    const struct {
        const char* pszName;
        int nParentID;
        int nIsGroup;
        int nImage;
    } made[] = {{"Untitled Form", 0, 1, CCallScoreTree::IMAGE_FORM},
                {"carol", 1, 2, CCallScoreTree::IMAGE_SCORER}};
    for (const auto& m : made) {
        const CTreeStore::ENTRY* pGroup = nullptr;
        // The new groups' IDs are not known to the test, so IDs 0 to 39 are scanned and the first
        // record carrying the name is taken.
        for (int nID = 0; nID < 40 && pGroup == nullptr; ++nID) {
            const CTreeStore::ENTRY* p = CCallScore::GetInstance()->GetEntry(nID);
            if (p != nullptr && p->Name == m.pszName)
                pGroup = p;
        }
        ASSERT_NE(pGroup, nullptr) << m.pszName;
        EXPECT_EQ(pGroup->ParentID, m.nParentID) << m.pszName;
        EXPECT_EQ(pGroup->IsGroup, m.nIsGroup) << m.pszName;
        int nImage = -1, nSelected = -1;
        m_tree.GetItemImage(Item(m.pszName), nImage, nSelected);
        EXPECT_EQ(nImage, m.nImage) << m.pszName;
    }
    // The last link filed was d.zel for the untitled form and empty scorer, so the caret sits on
    // it below "Unknown User".
    const HTREEITEM hCaret = m_tree.GetSelectedItem();
    EXPECT_EQ(m_tree.GetItemText(m_tree.GetParentItem(hCaret)), "Unknown User");
    EXPECT_EQ(m_tree.GetItemTarget(hCaret), CString(d.c_str()));
    // Untitled Form was expanded so the caret link is visible.
    EXPECT_TRUE(m_tree.GetItemState(Item("Untitled Form"), TVIS_EXPANDED) & TVIS_EXPANDED);
}

// A null entry leaves the store untouched.
TEST_F(CallScoreTreeTest, NothingIsFiledWithoutAnEntryOrAFormThatStillExists) {
    const std::string before = CallScoreOutline();
    m_tree.AddScoredCall(nullptr);
    EXPECT_EQ(CallScoreOutline(), before);

    CScoredFileListEntry entry;
    entry.SetPath(m_files.Call("e.zel").c_str());
    entry.SetScore(FORM_SERVICE, "alice", 80.0);
    entry.SetScore(FORM_SALES, "dave", 70.0);
    // The Service form is removed after alice's score is set, so only the Sales score is filed; it
    // also makes the new scorer group dave.
    CScoreFormManager::GetInstance()->RemoveForm(FORM_SERVICE);
    m_tree.AddScoredCall(&entry);
    EXPECT_EQ(CallScoreOutline(),
              std::string(kRoot) +
                  "(Sales Form(alice(a.zel,b.zel),bob(c.zel),dave(e.zel)),Service)");
    EXPECT_TRUE(TreeMatchesStore());
}

// A group filed below a form group whose items were never filled (a store
// edited by someone else) shows its stored siblings once.
TEST_F(CallScoreTreeTest, FilingBelowAGroupNeverExpandedShowsItsLinksOnce) {
    // Recreating the window keeps the store but leaves the form groups' children unfilled.
    m_tree.DestroyWindow();
    ASSERT_TRUE(m_tree.Create(kRecordTreeStyle, CRect(0, 0, 300, 480), &m_host, 3003));
    ASSERT_TRUE(m_tree.InitTree()); // the top level only
    EXPECT_EQ(TreeOutline(m_tree), kRoot);
    // bob's item has never been filled; after ExpandAll, TreeMatchesStore's count shows c.zel
    // appears only once next to the new f.zel.
    Score({m_files.Call("f.zel"), {{FORM_SALES, "bob"}}});
    m_tree.ExpandAll();
    EXPECT_EQ(CallScoreOutline(),
              std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel),bob(c.zel,f.zel)),Service)");
    EXPECT_TRUE(TreeMatchesStore());
}

TEST_F(CallScoreTreeTest, AGroupIsFoundByItsExactNameAndALinkByItsPath) {
    // A null pszFound expects no item. "sales form" is not found, so group names compare with
    // letter case; "Service" is not found below itself, so only children are searched.
    const struct {
        const char* pszParent;
        const char* pszName;
        const char* pszFound; // null: none
    } finds[] = {{kRoot, "Sales Form", "Sales Form"},
                 {kRoot, "sales form", nullptr},
                 {"Service", "Service", nullptr},
                 {"alice", "b.zel", "b.zel"}};
    for (const auto& f : finds) {
        const HTREEITEM hFound = m_tree.FindChildByName(Item(f.pszParent), f.pszName);
        EXPECT_EQ(hFound, f.pszFound != nullptr ? Item(f.pszFound) : nullptr) << f.pszName;
    }
    // No link without a path or a parent; none twice below one scorer, at
    // any depth below the group given.
    EXPECT_EQ(m_tree.AddCallLink(Item("bob"), "", "x.zel"), nullptr);
    EXPECT_EQ(m_tree.AddCallLink(nullptr, m_files.Call("x.zel").c_str(), "x.zel"), nullptr);
    EXPECT_EQ(m_tree.AddCallLink(Item("Sales Form"), m_files.Call("c.zel", false).c_str(), "c"),
              nullptr);
    // A group with an ID in use adds nothing.
    EXPECT_EQ(m_tree.AddGroup(Item("Service"), "eve", 3), nullptr);
    EXPECT_EQ(CallScoreOutline(),
              std::string(kRoot) + "(Sales Form(alice(a.zel,b.zel),bob(c.zel)),Service)");
}

// ---------------------------------------------------------------------------
// The context menu

TEST_F(CallScoreTreeTest, TheMenuHoldsItsEntriesGreyedByClickedItemAndSelection) {
    // Each case selects items, then builds the menu for the clicked item; the letters are the
    // entries left ungreyed.
    const struct {
        const char* pszClicked;
        std::initializer_list<const char*> selection;
        const char* pszEnabled; // positions 0, 1, 3, 5, 6 as P, L, D, M, V
    } cases[] = {
        {"a.zel", {"a.zel"}, "PDMV"},
        {"a.zel", {"a.zel", "b.zel", "c.zel"}, "DMV"},
        {"alice", {"alice"}, "LDMV"},
        {kRoot, {kRoot}, "LMV"},
    };
    const char* const kTexts[] = {"Play\tCtrl+P",
                                  "Create Recording List...",
                                  "",
                                  "Delete\tDel",
                                  "",
                                  "Manage Call Score Forms",
                                  "Validate Links"};
    // One letter per menu position; the '?' slots are separators and never reach the result, since
    // the loop skips them.
    const char kLetters[] = "PL?D?MV";
    for (const auto& c : cases) {
        // A link alone allows Play but not a list, several items drop Play, a group allows a list,
        // and the root allows neither Play nor Delete.
        Select(c.selection);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        m_tree.BuildContextMenu(menu, Item(c.pszClicked));
        ASSERT_EQ(menu.GetMenuItemCount(), 7);
        std::string enabled;
        for (int i = 0; i < 7; ++i) {
            CString strText;
            menu.GetMenuString(i, strText, MF_BYPOSITION);
            EXPECT_EQ(std::string(strText), kTexts[i]) << i;
            if (kTexts[i][0] == '\0') {
                // Separators have ID 0 and no state to check.
                EXPECT_EQ(menu.GetMenuItemID(i), 0u) << i;
                continue;
            }
            if (!(menu.GetMenuState(i, MF_BYPOSITION) & MF_GRAYED))
                enabled += kLetters[i];
        }
        EXPECT_EQ(enabled, c.pszEnabled) << c.pszClicked << " of " << c.selection.size();
        // Each pass builds a new menu, so the previous one is destroyed first.
        menu.DestroyMenu();
    }
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(CallScoreTreeTest, DeleteRemovesTheSelectionWithTheRecordsBelowButNeverTheRoot) {
    // The cases run in order on one store. The first selection holds the root, which is kept; bob
    // goes with its c.zel. The second deletes Sales Form with all below it, although its links are
    // not selected; the third deletes nothing.
    const struct {
        const char* pszCase;
        std::initializer_list<const char*> selection;
        std::string outline;
    } cases[] = {
        {"a link and a scorer with its link",
         {"a.zel", "bob", "c.zel", kRoot},
         std::string(kRoot) + "(Sales Form(alice(b.zel)),Service)"},
        {"a form whose links are not selected", {"Sales Form"}, std::string(kRoot) + "(Service)"},
        {"the root alone", {kRoot}, std::string(kRoot) + "(Service)"},
    };
    for (const auto& c : cases) {
        Select(c.selection);
        // The clicked item is the first item of the selection.
        m_tree.RunContextCommand(ID_DELETE_SELECTED, Item(c.selection.begin()[0]));
        EXPECT_EQ(CallScoreOutline(), c.outline) << c.pszCase;
        EXPECT_TRUE(TreeMatchesStore()) << c.pszCase;
    }
    // Delete asks for no confirmation.
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(CallScoreTreeTest, TheDeleteKeyRemovesTheSelection) {
    Select({"b.zel"});
    // The tree takes Delete in PreTranslateMessage and returns TRUE, so the key goes no further.
    MSG msg = {m_tree.m_hWnd, WM_KEYDOWN, VK_DELETE, 0x00530001, 0, {0, 0}};
    EXPECT_TRUE(m_tree.PreTranslateMessage(&msg));
    // Only b.zel was selected, so alice keeps a.zel.
    EXPECT_EQ(CallScoreOutline(2), "a.zel");
    // Keys the tree does not take reach the tree's parent as usual.
    MSG other = {m_tree.m_hWnd, WM_KEYDOWN, VK_F2, 0x003C0001, 0, {0, 0}};
    EXPECT_FALSE(m_tree.PreTranslateMessage(&other));
}

TEST_F(CallScoreTreeTest, ValidationRemovesLinksToMissingFilesAndSaysHowMany) {
    // With a.zel and c.zel gone from disk, two links point at missing files.
    ASSERT_TRUE(::DeleteFileA(m_files.Call("a.zel", false).c_str()));
    ASSERT_TRUE(::DeleteFileA(m_files.Call("c.zel", false).c_str()));
    m_tree.RunContextCommand(ID_VALIDATE_LINKS, Item(kRoot));
    EXPECT_EQ(theApp.m_prompts,
              (std::vector<std::string>{
                  "The 2 invalid links to calls were removed from \"My Call Score\"."}));
    // bob stays as an empty group; validation removes links only.
    EXPECT_EQ(CallScoreOutline(), std::string(kRoot) + "(Sales Form(alice(b.zel),bob),Service)");
    EXPECT_TRUE(TreeMatchesStore());
    // The scorer that lost its last link loses its expand button.
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("bob")));
    theApp.m_prompts.clear();
    // A second run finds nothing to remove and says so in a different message.
    m_tree.ValidateLinks();
    EXPECT_EQ(theApp.m_prompts, (std::vector<std::string>{"All links to calls are valid."}));
}

// A link plays itself; a group plays its first link, so alice loads a.zel.
TEST_F(CallScoreTreeTest, PlayingLoadsTheLinkOrTheGroupsFirstAndTellsThePlayer) {
    CAudioCapture capture;
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    const struct {
        const char* pszItem;
        std::string loaded;
    } cases[] = {
        {"b.zel", m_files.Call("b.zel", false)},
        {"alice", m_files.Call("a.zel", false)},
    };
    for (const auto& c : cases)
        ExpectPlayCommandPlays(m_tree, ID_CALLSCORE_PLAY, c.pszItem, c.loaded);
    // The command plays each selected item in tree order, never the root:
    // the last one is left playing.
    Select({kRoot, "c.zel", "a.zel"});
    m_tree.SendMessage(WM_COMMAND, ID_CALLSCORE_PLAY);
    ASSERT_TRUE(pEngine->IsLoaded());
    EXPECT_TRUE(pEngine->IsPlaying());
    EXPECT_EQ(std::string(pEngine->GetRecordFile()->GetPath()), m_files.Call("c.zel", false));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(CallScoreTreeTest, NothingToPlayIsSaidAndNothingPlays) {
    const std::string gone = m_files.Call("b.zel", false);
    // Only b.zel's file is removed; its record stays in the store.
    ASSERT_TRUE(::DeleteFileA(gone.c_str()));
    // b.zel is gone and named, Service holds nothing, Sales Form's first
    // child is a group.
    ExpectPlaySays(m_tree, theApp, "b.zel", GoneFileText(gone));
    // Neither group yields a link to play, so the player remains unloaded.
    for (const char* pszItem : {"Service", "Sales Form"}) {
        ExpectNothingToPlay(m_tree, theApp, pszItem);
    }
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsPlaying());
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsLoaded());
}

// The list holds every link below the clicked group at any depth, in tree order, so Sales Form
// gives a, b and c; an empty vector means no list may be opened.
TEST_F(CallScoreTreeTest, ARecordingListHoldsTheLinksBelowTheClickedGroup) {
    const struct {
        const char* pszClicked;
        std::vector<std::string> list; // empty: none opened
    } cases[] = {
        {"Sales Form",
         {m_files.Call("a.zel", false), m_files.Call("b.zel", false),
          m_files.Call("c.zel", false)}},
        {"bob", {m_files.Call("c.zel", false)}},
        {"Service", {}},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so each case sees only the lists its own command opened.
        m_host.m_lists.clear();
        m_tree.RunContextCommand(ID_CALLSCORE_CREATE_LIST, Item(c.pszClicked));
        if (c.list.empty()) {
            EXPECT_TRUE(m_host.m_lists.empty()) << c.pszClicked;
            continue;
        }
        ASSERT_EQ(m_host.m_lists.size(), 1u) << c.pszClicked;
        EXPECT_EQ(m_host.m_lists[0], c.list) << c.pszClicked;
    }
    // Without a host to open it, nothing is opened.
    CKWArray<CCallScoreTree::HOTLISTTREEITEM> links(0, 10);
    // Collecting from alice's first child gives two links here.
    m_tree.CollectCalls(links, m_tree.GetChildItem(Item("alice")));
    EXPECT_EQ(links.GetSize(), 2);
    // With no host registered, CreateRecordingList fails; the host is registered again so the
    // fixture's window still receives lists afterwards, and none was recorded.
    ICallListHost::Unregister(&m_host);
    EXPECT_FALSE(m_tree.CreateRecordingList(links));
    ICallListHost::Register(&m_host);
    EXPECT_TRUE(m_host.m_lists.empty());
}

// ---------------------------------------------------------------------------
// The window with the toolbar

struct SCallScoreToolbar {
    using Window = CCallScoreTreeWithToolbar;
    using Files = CCallScoreTestFiles;
    using Host = CHostWnd;
    // The same control ID as the tree in CallScoreTreeTest.
    static constexpr UINT kId = 3003;
    static constexpr UINT kToolbarId = IDR_CALLSCORE_TOOLBAR;
    static constexpr const char* kFrameTitle = "call scores";
    static CCallScoreTree& TreeOf(Window& wnd) { return wnd.GetCallScoreTree(); }
    static void Fill(Files& files) { files.FillSampleStore(); }
    // The command IDs with the names EnabledButtons reports, in toolbar order.
    static std::vector<SToolbarButton> Buttons() {
        return {{ID_CALLSCORE_PLAY, "Play"},
                {ID_DELETE_SELECTED, "Delete"},
                {ID_CALLSCORE_MANAGE_FORMS, "Forms"},
                {ID_VALIDATE_LINKS, "Validate"}};
    }
    // Button order on the toolbar; each 0 stands for a separator.
    static std::vector<UINT> Layout() {
        return {ID_CALLSCORE_PLAY, 0, ID_DELETE_SELECTED, 0, ID_CALLSCORE_MANAGE_FORMS,
                ID_VALIDATE_LINKS};
    }
};
// Runs the shared toolbar layout tests against these traits.
INSTANTIATE_TYPED_TEST_SUITE_P(CallScoreToolbar, TreeWithToolbarLayoutTest, SCallScoreToolbar);

class CallScoreToolbarTest : public TreeWithToolbarTest<SCallScoreToolbar> {
protected:
    void SetUp() override {
        TreeWithToolbarTest::SetUp();
        // Cleared after the base SetUp has built and filled the window, so only the test's own
        // prompts count.
        theApp.m_prompts.clear();
    }
    void TearDown() override {
        // Unloads before the base teardown, as in CallScoreTreeTest.
        CPlaybackManager::GetInstance()->Unload();
        TreeWithToolbarTest::TearDown();
    }
};

// A tip is the string resource with the command's own ID, loaded here by that ID.
TEST_F(CallScoreToolbarTest, TheTipsAreTheCommandsTexts) {
    const struct {
        UINT nID;
        const char* pszTip;
    } tips[] = {{ID_CALLSCORE_PLAY, "Play"},
                {ID_DELETE_SELECTED, "Delete selected items"},
                {ID_CALLSCORE_MANAGE_FORMS, "Manage Call Score Forms"},
                {ID_VALIDATE_LINKS, "Validate Links"}};
    for (const auto& t : tips) {
        CString strText;
        EXPECT_TRUE(strText.LoadString(t.nID)) << t.pszTip;
        EXPECT_EQ(std::string(strText), t.pszTip);
    }
}

// The caret is set first, then the selection. With nothing selected, or with the caret on the
// root, Play and Delete are greyed; with no caret at all, a selection is enough to enable them.
TEST_F(CallScoreToolbarTest, PlayAndDeleteNeedASelectionAndACaretOtherThanTheRoot) {
    const struct {
        std::initializer_list<const char*> selection;
        const char* pszCaret; // null: no caret item
        const char* pszEnabled;
    } cases[] = {
        {{}, "a.zel", "Forms,Validate"},
        {{"a.zel"}, "a.zel", "Play,Delete,Forms,Validate"},
        {{"a.zel", "bob"}, "bob", "Play,Delete,Forms,Validate"},
        {{kRoot}, kRoot, "Forms,Validate"},
        {{"b.zel"}, kRoot, "Forms,Validate"},
        {{"b.zel"}, nullptr, "Play,Delete,Forms,Validate"},
    };
    for (const auto& c : cases) {
        Tree().SelectItem(c.pszCaret != nullptr ? FindItem(Tree(), c.pszCaret) : nullptr);
        Select(c.selection);
        EXPECT_EQ(EnabledButtons(), c.pszEnabled) << (c.pszCaret ? c.pszCaret : "no caret");
    }
}

// Play runs on the selected c.zel; then Delete on alice removes alice with its two links.
TEST_F(CallScoreToolbarTest, TheButtonsRunTheirCommands) {
    CAudioCapture capture;
    Tree().SelectItem(FindItem(Tree(), "c.zel"));
    Select({"c.zel"});
    m_wnd.SendMessage(WM_COMMAND, ID_CALLSCORE_PLAY);
    EXPECT_TRUE(CPlaybackManager::GetInstance()->IsPlaying());
    EXPECT_EQ(std::string(CPlaybackManager::GetInstance()->GetRecordFile()->GetPath()),
              m_files.Call("c.zel", false));
    Tree().SelectItem(FindItem(Tree(), "alice"));
    Select({"alice"});
    m_wnd.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    EXPECT_EQ(CallScoreOutline(), std::string(kRoot) + "(Sales Form(bob(c.zel)),Service)");
    // Unloaded before deleting c.zel, whose deletion is asserted; validation then finds that one
    // missing file and leaves bob empty.
    CPlaybackManager::GetInstance()->Unload();
    ASSERT_TRUE(::DeleteFileA(m_files.Call("c.zel", false).c_str()));
    m_wnd.SendMessage(WM_COMMAND, ID_VALIDATE_LINKS);
    EXPECT_EQ(theApp.m_prompts,
              (std::vector<std::string>{
                  "The 1 invalid links to calls were removed from \"My Call Score\"."}));
    EXPECT_EQ(CallScoreOutline(), std::string(kRoot) + "(Sales Form(bob),Service)");
}

TEST_F(CallScoreToolbarTest, ManageCallScoreFormsOpensTheFormsDialogWithoutAParent) {
    const std::vector<std::string> before = {TreeOutline(Tree()), CallScoreOutline()};
    std::string caption;
    // Starts as a non-null value, so the owner checks only mean something once the script has run,
    // which Finished confirms.
    HWND hOwner = reinterpret_cast<HWND>(1);
    // The script first closes any open menu, then waits for a dialog of the frame's thread,
    // records its caption and owner, and cancels it.
    CUiScript script([] { ::EndMenu(); },
                     {[&] { return FindThreadDialog(m_pFrame->m_hWnd) != nullptr; },
                      [&] {
                          HWND hDlg = FindThreadDialog(m_pFrame->m_hWnd);
                          // Captions longer than 63 characters are cut, enough for the one
                          // expected.
                          char szText[64] = {};
                          ::GetWindowTextA(hDlg, szText, sizeof(szText));
                          caption = szText;
                          hOwner = ::GetWindow(hDlg, GW_OWNER);
                          ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                          return true;
                      }});
    m_wnd.SendMessage(WM_COMMAND, ID_CALLSCORE_MANAGE_FORMS);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caption, "Manage Call Score Forms");
    // The dialog is owned by neither the toolbar window nor the tree.
    EXPECT_NE(hOwner, m_wnd.m_hWnd);
    EXPECT_NE(hOwner, Tree().m_hWnd);
    // Nothing in the tree is refreshed afterwards.
    EXPECT_EQ((std::vector<std::string>{TreeOutline(Tree()), CallScoreOutline()}), before);
}

TEST_F(CallScoreToolbarTest, TheTreeWithItsToolbarScreen) {
    Tree().SelectItem(FindItem(Tree(), "b.zel"));
    // Two links are selected with the caret on b.zel, so every button is enabled when the screen
    // is saved.
    Select({"b.zel", "c.zel"});
    EXPECT_EQ(EnabledButtons(), "Play,Delete,Forms,Validate");
    SaveWindowScreen("callscore-toolbar.png");
    // Each place shows a picture left of its label.
    for (const char* pszItem : {kRoot, "Sales Form", "alice", "a.zel"}) {
        // Fewer white pixels than the total minus 20 in the area left of the label means something
        // was drawn there.
        const auto [nWhite, nPixels] = WhiteLeftOfLabel(pszItem, 16, 2);
        EXPECT_LT(nWhite, nPixels - 20) << pszItem;
    }
}

// ---------------------------------------------------------------------------
// Real input

class CallScoreTreeInputTest : public CallScoreTreeTest {
protected:
    void SetUp() override {
        CallScoreTreeTest::SetUp();
        // Brought to the front so synthetic mouse and key input reaches this window.
        BringToFront();
    }
    // Moves onto the label, waits briefly, clicks twice for a double click, then waits for the
    // tree to react.
    void DoubleClick(const char* pszItem) {
        SendMouseMove(OnLabel(pszItem));
        Settle(50);
        SendLeftClick();
        SendLeftClick();
        Settle(300);
    }
    // Pumps as the program's message loop does: windows translate their
    // keys first.
    bool PumpTranslatingUntil(const std::function<bool()>& done) {
        // Gives up after 5 seconds; the unsigned subtraction still measures correctly if the tick
        // count wraps.
        for (DWORD dwStart = ::GetTickCount(); ::GetTickCount() - dwStart < 5000;) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                // The application sees each message first, as the program's own loop does, so
                // Ctrl+P and Delete reach the tree's key handling before normal dispatch.
                if (!AfxGetApp()->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
            // The condition is checked once the queue is empty, so handlers have run.
            if (done())
                return true;
            ::Sleep(10);
        }
        return false;
    }
    bool IsExpanded(const char* pszItem) {
        return (m_tree.GetItemState(Item(pszItem), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
};

// "Empty" holds only the group "nobody", so no link lies below it; InitTree and ExpandAll rebuild
// and open the tree with the new records.
TEST_F(CallScoreTreeInputTest, ADoubleClickOnAGroupOpensItsLinksOrTogglesItInput) {
    // A group without links below it: nothing opens, the control collapses it.
    AddCallScoreRecord(20, 0, "Empty", "");
    AddCallScoreRecord(21, 20, "nobody", "", 2);
    m_tree.InitTree();
    m_tree.ExpandAll();
    ASSERT_TRUE(IsExpanded("Empty"));
    DoubleClick("Empty");
    EXPECT_TRUE(m_host.m_lists.empty());
    EXPECT_FALSE(IsExpanded("Empty"));
    // A group with links: they open as a list and the group stays open.
    DoubleClick("bob");
    ASSERT_EQ(m_host.m_lists.size(), 1u);
    EXPECT_EQ(m_host.m_lists[0], (std::vector<std::string>{m_files.Call("c.zel", false)}));
    EXPECT_TRUE(IsExpanded("bob"));
    EXPECT_FALSE(CPlaybackManager::GetInstance()->IsLoaded());
}

TEST_F(CallScoreTreeInputTest, ADoubleClickOnALinkAndCtrlPPlayInput) {
    CAudioCapture capture;
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // A double click on a link plays it.
    DoubleClick("b.zel");
    EXPECT_TRUE(PumpUntil([&] { return pEngine->IsPlaying() != FALSE; }));
    EXPECT_EQ(std::string(pEngine->GetRecordFile()->GetPath()), m_files.Call("b.zel", false));
    // Ctrl+P plays the selection, Delete removes it.
    Select({"c.zel"});
    // Focus must be on the tree, or the keys would go to another window.
    ASSERT_EQ(::GetFocus(), m_tree.m_hWnd);
    // Ctrl is held down around the tap of P and released afterwards.
    SendKey(VK_CONTROL, false);
    SendKeyTap('P');
    SendKey(VK_CONTROL, true);
    EXPECT_TRUE(PumpTranslatingUntil([&] {
        return pEngine->IsPlaying() &&
               pEngine->GetRecordFile()->GetPath() == m_files.Call("c.zel", false).c_str();
    }));
    SendKeyTap(VK_DELETE);
    // Once Delete has removed c.zel, bob (record 5) has nothing below it.
    EXPECT_TRUE(PumpTranslatingUntil([&] { return CallScoreOutline(5).empty(); }));
}

} // namespace
