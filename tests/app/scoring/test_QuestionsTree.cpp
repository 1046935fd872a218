// Tests of the question tree and its window with a toolbar: filling lazily
// and ExpandAll, the item pictures, adding groups and questions (where they
// go, their IDs, no item twice below a parent never expanded), editing a
// question and the label that follows its prompt, renaming, deleting marked
// items with the entries below them, the context menu's states and the item
// its commands act on, the toolbar's states, export and import with their
// messages, and with real input Shift and Ctrl clicks, the read-only mode, a
// double click and the context menu. Every test has configuration folders and
// an emptied repository of its own (QuestionsTreeFixture.h); message boxes
// are answered and kept. Screenshots: questions-toolbar.png, questions-menu.png.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "QuestionsRes.h"
#include "QuestionsTree.h"
#include "ScoringRes.h"
#include "resource.h"
#include "tests/app/QuestionsTreeFixture.h"
#include "tests/app/RecordTreeFixture.h"
#include "tests/app/TreeWithToolbarFixture.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include "framework/Edit.h"
#include "framework/Menu.h"

#include <string>
#include <vector>

namespace {

// Records each message box the tree shows: its text in m_prompts and its icon in m_icons. It
// answers the boxes in order from m_answers.
CAnsweringApp theApp;

// Makes the protected menu building and menu command running public, so the states and commands of
// the menu are checked without tracking a menu on screen.
class CQuestionsTreeProbe : public CQuestionsTree {
public:
    using CQuestionsTree::BuildContextMenu;
    using CQuestionsTree::RunContextCommand;
};

class QuestionsTreeTest
    : public RecordTreeTest<CQuestionsTreeProbe, CQuestionsTestFolders, CQuestionsHostWnd> {
protected:
    void SetUp() override {
        // The sample goes into the repository before the tree is made, so InitTree fills the tree
        // from it.
        CQuestionsTestFolders::FillSample();
        MakeTree(CRect(100, 100, 420, 560), CRect(0, 0, 300, 440), 3000);
        // InitTree returns 1 on a tree with a window; the windowless case below returns 0.
        ASSERT_EQ(1, m_tree.InitTree());
        // Cleared after the setup, so each test's checks count only the boxes it caused.
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        theApp.m_icons.clear();
    }
    // A pointer to the stored entry, or null for an ID the repository does not hold; several tests
    // rely on the null to show that nothing was added.
    const CQuestionRepository::QUESTION_ENTRY* Entry(LONG nID) {
        return CQuestionRepository::GetInstance()->Find(nID);
    }
};

// ---------------------------------------------------------------------------
// Filling

TEST_F(QuestionsTreeTest, FillsTheTopLevelFirstAndExpandAllFillsTheRest) {
    // Filling is lazy: only the top level has items. Call Quality carries an expand button for
    // children it hasn't loaded, while Other, with none stored, has no button.
    EXPECT_EQ("Call Quality,Other", TreeOutline(m_tree));
    EXPECT_TRUE(m_tree.ItemHasChildren(Item("Call Quality")));
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Other")));
    m_tree.ExpandAll();
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", TreeOutline(m_tree));
    // Item data is the entry's ID. A group's picture is IMAGE_GROUP and a question's picture
    // follows its type, the same for the normal and the selected picture.
    const struct {
        const char* pszItem;
        DWORD_PTR nID;
        int nImage;
    } cases[] = {
        {"Call Quality", 0, CQuestionsTree::IMAGE_GROUP},
        {"Greeting", 1, CQuestionsTree::IMAGE_YESNO},
        {"Sales", 2, CQuestionsTree::IMAGE_GROUP},
        {"Offer", 3, CQuestionsTree::IMAGE_SCALE},
        {"Closing", 4, CQuestionsTree::IMAGE_YESNO},
    };
    for (const auto& c : cases) {
        int nImage = -1, nSelected = -1;
        ASSERT_TRUE(m_tree.GetItemImage(Item(c.pszItem), nImage, nSelected)) << c.pszItem;
        EXPECT_EQ(c.nImage, nImage) << c.pszItem;
        EXPECT_EQ(c.nImage, nSelected) << c.pszItem;
        EXPECT_EQ(c.nID, m_tree.GetItemData(Item(c.pszItem))) << c.pszItem;
    }
    // The stored question itself, not a copy; none for a group.
    EXPECT_EQ(&CQuestionRepository::GetInstance()->Find(3)->Question,
              m_tree.GetItemQuestion(Item("Offer")));
    EXPECT_EQ(nullptr, m_tree.GetItemQuestion(Item("Sales")));
    EXPECT_EQ(nullptr, m_tree.GetItemQuestion(nullptr));
}

TEST_F(QuestionsTreeTest, InitTreeWithoutAWindowDoesNothing) {
    CQuestionsTree tree;
    EXPECT_EQ(0, tree.InitTree());
    // Refilling a filled tree starts it again from the top level.
    m_tree.ExpandAll();
    EXPECT_EQ(1, m_tree.InitTree());
    EXPECT_EQ("Call Quality,Other", TreeOutline(m_tree));
}

// 100 characters pass whole. 101 become the first 100 plus "...", 103 in all. An empty prompt
// gives an empty label.
TEST_F(QuestionsTreeTest, ALabelHoldsAtMostAHundredCharactersOfThePrompt) {
    const std::string hundred(100, 'a');
    EXPECT_STREQ("", CQuestionsTree::LabelForPrompt(""));
    EXPECT_STREQ(hundred.c_str(), CQuestionsTree::LabelForPrompt(hundred.c_str()));
    EXPECT_STREQ((hundred + "...").c_str(),
                 CQuestionsTree::LabelForPrompt((hundred + "b").c_str()));
}

// ---------------------------------------------------------------------------
// Adding

TEST_F(QuestionsTreeTest, AddGroupGoesBelowTheGroupOfTheItemOrToTheTopLevel) {
    // A null parent puts the group at the top level with ParentID -1. A question as parent,
    // Greeting, sends it below that question's group, Call Quality with ID 0. An empty name
    // becomes "New Group".
    const struct {
        const char* pszParent; // null: none
        bool bExpandFirst;
        const char* pszName;
        LONG nID;
        LONG nStoredID;
        LONG nParentID;
        const char* pszTree;
    } cases[] = {
        {nullptr, true, "", 6, 6, -1,
         "Call Quality(Greeting,Sales(Offer,Closing)),Other,New Group"},
        {"Sales", true, "Team", 10, 10, 2,
         "Call Quality(Greeting,Sales(Offer,Closing,Team)),Other"},
        {"Greeting", true, "Manners", 11, 11, 0,
         "Call Quality(Greeting,Sales(Offer,Closing),Manners),Other"},
        // Below a group never expanded: its stored children come first, once.
        {"Call Quality", false, "Late", 12, 12, 0,
         "Call Quality(Greeting,Sales(Offer,Closing),Late),Other"},
        {"Other", true, "", 13, 13, 5,
         "Call Quality(Greeting,Sales(Offer,Closing)),Other(New Group)"},
    };
    for (const auto& c : cases) {
        // Each case starts from the sample again, so the IDs and outlines of one case don't carry
        // into the next.
        CQuestionRepository::GetInstance()->Clear();
        CQuestionsTestFolders::FillSample();
        m_tree.InitTree();
        // Only the never-expanded case skips ExpandAll, which leaves Call Quality's children
        // unloaded when the group is added.
        if (c.bExpandFirst)
            m_tree.ExpandAll();
        HTREEITEM hItem =
            m_tree.AddGroup(c.pszParent ? Item(c.pszParent) : nullptr, c.pszName, c.nID, FALSE);
        ASSERT_NE(nullptr, hItem) << c.pszTree;
        // Expanded again before the outline, so items loaded below a group by the add itself are
        // shown too.
        m_tree.ExpandAll();
        EXPECT_EQ(c.pszTree, TreeOutline(m_tree));
        const auto* pEntry = Entry(c.nStoredID);
        ASSERT_NE(nullptr, pEntry) << c.pszTree;
        EXPECT_EQ(1, pEntry->IsGroup);
        EXPECT_EQ(c.nParentID, pEntry->ParentID) << c.pszTree;
        // The new item's data is the ID the entry was stored under.
        EXPECT_EQ(c.nStoredID, static_cast<LONG>(m_tree.GetItemData(hItem)));
        EXPECT_FALSE(m_tree.IsEditing());
    }
}

// On an empty repository, -1 makes the group take ID 0. A second group asking for 0 returns null
// and adds neither an entry nor an item.
TEST_F(QuestionsTreeTest, AGroupOfIdMinusOneGetsZeroAndAnIdHeldAlreadyAddsNothing) {
    CQuestionRepository::GetInstance()->Clear();
    m_tree.InitTree();
    ASSERT_NE(nullptr, m_tree.AddGroup(nullptr, "First", -1, FALSE));
    ASSERT_NE(nullptr, Entry(0));
    EXPECT_STREQ("First", Entry(0)->GroupName);
    EXPECT_EQ(nullptr, m_tree.AddGroup(nullptr, "Twin", 0, FALSE));
    EXPECT_EQ("First", TreeOutline(m_tree));
    EXPECT_EQ(1, CQuestionRepository::GetInstance()->GetCount());
}

TEST_F(QuestionsTreeTest, AddQuestionStoresACopyBelowTheGroupOfTheItem) {
    m_tree.ExpandAll();
    // No sample entry holds ID 20, so in each case the stored copy is found by that ID.
    CQuestion question(20);
    question.SetPrompt("Was the call closed?");
    question.SetType(CQuestion::TYPE_YESNO);
    question.SetBias(15.0);
    const struct {
        const char* pszParent;
        LONG nParentID;
        const char* pszTree;
    } cases[] = {
        {"Closing", 2, "Call Quality(Greeting,Sales(Offer,Closing,Q)),Other"},
        {"Other", 5, "Call Quality(Greeting,Sales(Offer,Closing)),Other(Q)"},
    };
    // A question as parent, Closing, sends the copy below that question's group, Sales with ID 2.
    // A group as parent, Other with ID 5, takes the copy itself.
    for (const auto& c : cases) {
        CQuestionRepository::GetInstance()->Clear();
        CQuestionsTestFolders::FillSample();
        m_tree.InitTree();
        m_tree.ExpandAll();
        HTREEITEM hItem = m_tree.AddQuestion(Item(c.pszParent), question, "Q", FALSE);
        ASSERT_NE(nullptr, hItem);
        m_tree.ExpandAll();
        EXPECT_EQ(c.pszTree, TreeOutline(m_tree));
        // The added item becomes the current one.
        EXPECT_EQ(hItem, m_tree.GetSelectedItem());
        const auto* pEntry = Entry(20);
        ASSERT_NE(nullptr, pEntry);
        EXPECT_EQ(0, pEntry->IsGroup);
        EXPECT_EQ(c.nParentID, pEntry->ParentID);
        EXPECT_STREQ("Was the call closed?", pEntry->Question.GetPrompt());
        EXPECT_EQ(CQuestion::TYPE_YESNO, pEntry->Question.GetType());
        EXPECT_EQ(15.0, pEntry->Question.GetBias());
        int nImage = -1, nSelected = -1;
        m_tree.GetItemImage(hItem, nImage, nSelected);
        EXPECT_EQ(CQuestionsTree::IMAGE_YESNO, nImage);
    }
    // Nothing without a parent, and nothing for an ID held already.
    EXPECT_EQ(nullptr, m_tree.AddQuestion(nullptr, CQuestion(30), "None", FALSE));
    // After the last case ID 3 is still held by Offer, so nothing is added and Offer keeps its
    // name. ID 30, offered with a null parent, is never stored.
    EXPECT_EQ(nullptr, m_tree.AddQuestion(Item("Other"), CQuestion(3), "Twin", FALSE));
    EXPECT_EQ(nullptr, Entry(30));
    EXPECT_STREQ("Offer", Entry(3)->GroupName);
}

TEST_F(QuestionsTreeTest, AQuestionBelowAGroupNeverExpandedIsShownOnce) {
    // The new item becomes current, which expands its parent; the parent's
    // stored children come first and the new one is not inserted twice.
    HTREEITEM hItem = m_tree.AddQuestion(Item("Call Quality"), CQuestion(40), "Fresh", FALSE);
    ASSERT_NE(nullptr, hItem);
    m_tree.ExpandAll();
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing),Fresh),Other", TreeOutline(m_tree));
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing),Fresh),Other", RepositoryOutline());
}

TEST_F(QuestionsTreeTest, NewGroupWithNoCurrentItemIsATopLevelGroupBeingRenamed) {
    // With no current item, the new group has no group to go below, so it goes to the top level.
    m_tree.SelectItem(nullptr);
    m_tree.NewGroup(m_tree.GetSelectedItem());
    EXPECT_TRUE(m_tree.IsEditing());
    ASSERT_NE(nullptr, m_tree.GetEditControl());
    m_tree.GetEditControl()->SetWindowText("Compliance");
    // FALSE keeps the typed name. ID 6 is the first one after the sample's IDs 0 to 5.
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_FALSE(m_tree.IsEditing());
    ASSERT_NE(nullptr, Entry(6));
    EXPECT_EQ(-1, Entry(6)->ParentID);
    EXPECT_STREQ("Compliance", Entry(6)->GroupName);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other,Compliance", RepositoryOutline());
    // Label editing is on for that one edit only.
    EXPECT_EQ(0u, m_tree.GetStyle() & TVS_EDITLABELS);
}

TEST_F(QuestionsTreeTest, NewQuestionRunsTheEditorAndTheLabelFollowsThePrompt) {
    const std::string hundred(100, 'p');
    // A 100-character prompt is its own label, and one more character gives the first 100 plus
    // "...". Cancel leaves the question as NewQuestion made it, which shows the scale picture
    // although the yes/no button was clicked.
    const struct {
        std::string prompt;
        int nType; // the radio button clicked
        UINT nButton;
        std::string label;
        int nImage;
    } cases[] = {
        {hundred, IDC_QUESTION_TYPE_SCALE, IDOK, hundred, CQuestionsTree::IMAGE_SCALE},
        {hundred + "q", IDC_QUESTION_TYPE_YESNO, IDOK, hundred + "...",
         CQuestionsTree::IMAGE_YESNO},
        // Cancel: the question stays as made, labelled "New Question".
        {"ignored", IDC_QUESTION_TYPE_YESNO, IDCANCEL, "New Question", CQuestionsTree::IMAGE_SCALE},
    };
    m_tree.ExpandAll();
    for (const auto& c : cases) {
        const std::string& prompt = c.prompt;
        // The next ID is read before the editor runs, so the entry that the command makes can be
        // found by it.
        const LONG nID = CQuestionRepository::GetInstance()->GetNextID();
        // Offer is current, so the new question goes into Offer's group, Sales with ID 2, as
        // checked below.
        m_tree.SelectItem(Item("Offer"));
        // The editor is recognised by its bias field. The callback fills the fields and posts the
        // chosen button while NewQuestion runs the editor modally.
        WithDialog(
            IDC_QUESTION_BIAS,
            [&](HWND hDlg) {
                ::SendDlgItemMessageA(hDlg, c.nType, BM_CLICK, 0, 0);
                ::SetDlgItemTextA(hDlg, IDC_QUESTION_PROMPT, prompt.c_str());
                ::SetDlgItemTextA(hDlg, IDC_QUESTION_BIAS, "30");
                ::PostMessageA(hDlg, WM_COMMAND, c.nButton, 0);
            },
            [&] { m_tree.NewQuestion(m_tree.GetSelectedItem()); });
        const auto* pEntry = Entry(nID);
        ASSERT_NE(nullptr, pEntry) << c.label;
        EXPECT_EQ(2, pEntry->ParentID);
        EXPECT_EQ(nID, pEntry->Question.GetID());
        HTREEITEM hItem = m_tree.GetSelectedItem();
        // The new item is current after the command, and both its label and the stored name follow
        // the prompt.
        EXPECT_EQ(c.label, std::string(m_tree.GetItemText(hItem)));
        EXPECT_EQ(c.label, std::string(pEntry->GroupName));
        int nImage = -1, nSelected = -1;
        m_tree.GetItemImage(hItem, nImage, nSelected);
        EXPECT_EQ(c.nImage, nImage) << c.label;
        // Only OK writes the prompt; after Cancel the prompt is not compared.
        if (c.nButton == IDOK) {
            EXPECT_EQ(prompt, std::string(pEntry->Question.GetPrompt()));
        }
    }
}

TEST_F(QuestionsTreeTest, EditingWithAnEmptyPromptKeepsTheLabelAndChangesTheImage) {
    m_tree.ExpandAll();
    WithDialog(
        IDC_QUESTION_BIAS,
        [&](HWND hDlg) {
            ::SendDlgItemMessageA(hDlg, IDC_QUESTION_TYPE_YESNO, BM_CLICK, 0, 0);
            ::SetDlgItemTextA(hDlg, IDC_QUESTION_PROMPT, "");
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        },
        [&] { m_tree.EditQuestion(Item("Offer")); });
    // An empty prompt leaves the label and the stored name "Offer" as they were, while the new
    // type still changes the picture.
    EXPECT_STREQ("Offer", Entry(3)->GroupName);
    EXPECT_EQ(CQuestion::TYPE_YESNO, Entry(3)->Question.GetType());
    int nImage = -1, nSelected = -1;
    m_tree.GetItemImage(Item("Offer"), nImage, nSelected);
    EXPECT_EQ(CQuestionsTree::IMAGE_YESNO, nImage);
    EXPECT_EQ(CQuestionsTree::IMAGE_YESNO, nSelected);
}

// ---------------------------------------------------------------------------
// Renaming

TEST_F(QuestionsTreeTest, RenamingChangesLabelAndNameButNeverThePrompt) {
    m_tree.ExpandAll();
    const struct {
        const char* pszNew;
        BOOL bCancel;
        const char* pszLabel;
    } cases[] = {
        {"Offer & <price>", FALSE, "Offer & <price>"},
        {"", FALSE, "Offer & <price>"},       // an empty label is refused
        {"Dropped", TRUE, "Offer & <price>"}, // a cancelled edit changes nothing
    };
    for (const auto& c : cases) {
        // Looked up by the current stored name, since an earlier case may have renamed the item.
        m_tree.EditItemLabel(Item(Entry(3)->GroupName));
        ASSERT_NE(nullptr, m_tree.GetEditControl()) << c.pszNew;
        m_tree.GetEditControl()->SetWindowText(c.pszNew);
        // bCancel TRUE drops the typed text. The second case commits an empty text, which is
        // refused.
        m_tree.EndEditLabelNow(c.bCancel);
        // Lets posted messages run before the checks, so a rename finished through them is seen.
        PumpPending();
        EXPECT_STREQ(c.pszLabel, Entry(3)->GroupName) << c.pszNew;
        EXPECT_EQ(std::string(c.pszLabel), std::string(m_tree.GetItemText(Item(c.pszLabel))));
        EXPECT_FALSE(m_tree.IsEditing());
    }
    EXPECT_STREQ("Offer?", Entry(3)->Question.GetPrompt());
}

TEST_F(QuestionsTreeTest, AReadOnlyTreeRefusesEveryEdit) {
    m_tree.Editable = FALSE;
    m_tree.InitTree();
    m_tree.ExpandAll();
    const std::string before = RepositoryOutline();
    m_tree.SelectItem(Item("Sales"));
    m_tree.EditItemLabel(Item("Sales"));
    EXPECT_EQ(nullptr, m_tree.GetEditControl());
    // Even a label edit started past the tree's own command is refused.
    m_tree.ModifyStyle(0, TVS_EDITLABELS);
    m_tree.EditLabel(Item("Sales"));
    EXPECT_EQ(nullptr, m_tree.GetEditControl());
    EXPECT_FALSE(m_tree.IsEditing());
    // The edit-name command, sent as a window command, opens no edit either.
    m_tree.SendMessage(WM_COMMAND, ID_EDIT_NAME);
    EXPECT_EQ(nullptr, m_tree.GetEditControl());
    Select({"Offer"});
    // Delete asks nothing and removes nothing: the prompts stay empty and the outline stays
    // unchanged.
    m_tree.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    m_tree.NewGroup(Item("Sales"));
    m_tree.NewQuestion(Item("Sales"));
    m_tree.EditQuestion(Item("Offer")); // would hang on its dialog if it ran
    EXPECT_EQ(before, RepositoryOutline());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(QuestionsTreeTest, DeleteRemovesTheMarkedItemsAndTheEntriesBelowThemAfterAsking) {
    // With no marks nothing is asked, and IDNO removes nothing. Removing Sales takes Offer and
    // Closing with it. Marking both top-level groups removes only Other.
    const struct {
        std::vector<const char*> marks;
        int nAnswer;
        bool bAsked;
        const char* pszRepository;
        const char* pszTree;
    } cases[] = {
        {{},
         IDYES,
         false,
         "Call Quality(Greeting,Sales(Offer,Closing)),Other",
         "Call Quality(Greeting,Sales(Offer,Closing)),Other"},
        {{"Offer"},
         IDNO,
         true,
         "Call Quality(Greeting,Sales(Offer,Closing)),Other",
         "Call Quality(Greeting,Sales(Offer,Closing)),Other"},
        {{"Offer"},
         IDYES,
         true,
         "Call Quality(Greeting,Sales(Closing)),Other",
         "Call Quality(Greeting,Sales(Closing)),Other"},
        {{"Sales"}, IDYES, true, "Call Quality(Greeting),Other", "Call Quality(Greeting),Other"},
        // The root can be marked but is never removed.
        {{"Call Quality", "Other"},
         IDYES,
         true,
         "Call Quality(Greeting,Sales(Offer,Closing))",
         "Call Quality(Greeting,Sales(Offer,Closing))"},
        // A marked item below a marked group goes with the group.
        {{"Sales", "Closing", "Greeting"}, IDYES, true, "Call Quality,Other", "Call Quality,Other"},
    };
    for (const auto& c : cases) {
        CQuestionRepository::GetInstance()->Clear();
        CQuestionsTestFolders::FillSample();
        m_tree.InitTree();
        m_tree.ExpandAll();
        // Clears the marks left by the previous case before this case's marks are set.
        m_tree.DeselectAll();
        for (const char* pszMark : c.marks)
            m_tree.SetItemSelected(Item(pszMark), TRUE);
        theApp.m_prompts.clear();
        theApp.m_icons.clear();
        // One queued answer for the single confirmation box.
        theApp.m_answers = {c.nAnswer};
        m_tree.OnDeleteSelected();
        EXPECT_EQ(c.pszRepository, RepositoryOutline()) << c.pszTree;
        EXPECT_EQ(c.pszTree, TreeOutline(m_tree));
        // Asserted before prompts[0] and icons[0] are read below.
        ASSERT_EQ(c.bAsked ? 1u : 0u, theApp.m_prompts.size()) << c.pszTree;
        if (c.bAsked) {
            EXPECT_EQ("Are you sure you want to remove selected item(s)?", theApp.m_prompts[0]);
            EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[0]);
        }
    }
    // The entries below a removed group are gone too, not only its items.
    EXPECT_EQ(2, CQuestionRepository::GetInstance()->GetCount());
    // A group left without entries below loses its expand button.
    EXPECT_FALSE(m_tree.ItemHasChildren(Item("Call Quality")));
}

TEST_F(QuestionsTreeTest, DeletingAGroupNeverExpandedRemovesItsStoredEntries) {
    // Second, Inner and Deep nest three deep. After InitTree only the top level has items, so
    // Inner and Deep exist only as stored entries.
    AddQuestionEntry(6, -1, "Second", 0);
    AddQuestionEntry(7, 6, "Inner", 0);
    AddQuestionEntry(8, 7, "Deep", CQuestion::TYPE_SCALE);
    m_tree.InitTree();
    Select({"Second"});
    theApp.m_answers = {IDYES};
    m_tree.OnDeleteSelected();
    EXPECT_EQ(nullptr, Entry(7));
    EXPECT_EQ(nullptr, Entry(8));
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", RepositoryOutline());
    // The tree shows just the two top-level groups, unexpanded.
    EXPECT_EQ("Call Quality,Other", TreeOutline(m_tree));
}

// ---------------------------------------------------------------------------
// Marks, the context menu and the toolbar

TEST_F(QuestionsTreeTest, CountAndCollectTheMarksInTreeOrder) {
    m_tree.ExpandAll();
    // Marks set out of tree order come back in tree order.
    Select({"Closing", "Call Quality", "Offer"});
    EXPECT_EQ(3, m_tree.CountSelected());
    CKWArray<CQuestionsTree::QUESTIONSTREEITEM> items(0, 10);
    m_tree.CollectSelected(items, m_tree.GetRootItem());
    ASSERT_EQ(3, items.GetSize());
    const char* expected[] = {"Call Quality", "Offer", "Closing"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(expected[i], items.GetAt(i).Text);
        EXPECT_EQ(Item(expected[i]), items.GetAt(i).Item);
        // Each collected item carries the repository's own entry for its ID.
        EXPECT_EQ(CQuestionRepository::GetInstance()->Find(
                      static_cast<LONG>(m_tree.GetItemData(Item(expected[i])))),
                  items.GetAt(i).Entry);
    }
    EXPECT_EQ(1, items.GetAt(0).IsGroup);
    EXPECT_EQ(0, items.GetAt(1).IsGroup);
    // A range runs in tree order whichever end comes first.
    m_tree.DeselectAll();
    // FindFirstOf returns whichever of the two items comes first in the tree, here Greeting; with
    // a null argument it returns null.
    HTREEITEM hFirst = m_tree.FindFirstOf(Item("Closing"), Item("Greeting"));
    EXPECT_EQ(Item("Greeting"), hFirst);
    // The range includes both ends and every item between them, Sales included although it is a
    // group.
    m_tree.SelectRange(hFirst, Item("Closing"));
    EXPECT_EQ("Greeting,Sales,Offer,Closing", Selected());
    EXPECT_EQ(nullptr, m_tree.FindFirstOf(nullptr, Item("Offer")));
}

TEST_F(QuestionsTreeTest, TheContextMenuGraysByTheClickedItemAndTheMarks) {
    m_tree.ExpandAll();
    const UINT kCommands[] = {ID_NEW_QUESTION_GROUP, ID_NEW_QUESTION, ID_EDIT_NAME,
                              ID_EDIT_QUESTION, ID_DELETE_SELECTED};
    // Offer alone enables all five. A group, Sales, loses Edit Question, and the top-level Call
    // Quality also loses Delete. Two marks leave only Delete. A top-level mark together with
    // another grays everything.
    const struct {
        const char* pszClicked;
        std::vector<const char*> marks;
        const char* pszEnabled; // one letter per command: G N R Q D
    } cases[] = {
        {"Offer", {"Offer"}, "GNRQD"},
        {"Sales", {"Sales"}, "GNR-D"},
        {"Call Quality", {"Call Quality"}, "GNR--"},
        {"Offer", {"Offer", "Closing"}, "----D"},
        {"Call Quality", {"Offer", "Call Quality"}, "-----"},
    };
    for (const auto& c : cases) {
        m_tree.DeselectAll();
        for (const char* pszMark : c.marks)
            m_tree.SetItemSelected(Item(pszMark), TRUE);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        m_tree.BuildContextMenu(menu, Item(c.pszClicked));
        // Seven entries: the five commands and two more, one of them the separator checked at
        // position 2.
        ASSERT_EQ(7, ::GetMenuItemCount(menu.m_hMenu));
        std::string enabled;
        for (int i = 0; i < 5; ++i) {
            const UINT nState = ::GetMenuState(menu.m_hMenu, kCommands[i], MF_BYCOMMAND);
            // A grayed command gives '-', an enabled one its own letter from "GNRQD".
            enabled += (nState & MF_GRAYED) ? '-' : "GNRQD"[i];
        }
        EXPECT_EQ(c.pszEnabled, enabled) << c.pszClicked;
        char szText[64] = "";
        ::GetMenuStringA(menu.m_hMenu, 3, szText, sizeof szText, MF_BYPOSITION);
        EXPECT_STREQ("Edit Name\tF2,Ins", szText);
        ::GetMenuStringA(menu.m_hMenu, 6, szText, sizeof szText, MF_BYPOSITION);
        EXPECT_STREQ("Delete\tDel", szText);
        EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR),
                  ::GetMenuState(menu.m_hMenu, 2, MF_BYPOSITION) & MF_SEPARATOR);
        // Destroyed in each case, so each case builds its menu into a fresh popup.
        menu.DestroyMenu();
    }
}

TEST_F(QuestionsTreeTest, TheMenuCommandsActOnTheClickedItemNotTheCurrentOne) {
    m_tree.ExpandAll();
    // Greeting is current and Other is marked. The commands below name other items, so they must
    // act on the item passed, not on the current or the marked one.
    m_tree.SelectItem(Item("Greeting"));
    Select({"Other"});
    m_tree.RunContextCommand(ID_NEW_QUESTION_GROUP, Item("Other"));
    ASSERT_TRUE(m_tree.IsEditing());
    // Cancelling the label edit keeps the new group under its default name, as the outline shows.
    m_tree.EndEditLabelNow(TRUE);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other(New Group)", RepositoryOutline());
    m_tree.RunContextCommand(ID_EDIT_NAME, Item("Sales"));
    ASSERT_NE(nullptr, m_tree.GetEditControl());
    m_tree.GetEditControl()->SetWindowText("Selling");
    m_tree.EndEditLabelNow(FALSE);
    EXPECT_STREQ("Selling", Entry(2)->GroupName);
    // Greeting, the current item, keeps its name.
    EXPECT_STREQ("Greeting", Entry(1)->GroupName);
}

// Binds the shared tree-with-toolbar tests to this tree: its window, folders, host, toolbar
// resource and expected buttons.
struct SQuestionsToolbar {
    using Window = CQuestionsTreeWithToolbar;
    using Files = CQuestionsTestFolders;
    using Host = CQuestionsHostWnd;
    static constexpr UINT kId = 3000;
    static constexpr UINT kToolbarId = IDR_QUESTIONS_TOOLBAR;
    static constexpr const char* kFrameTitle = nullptr;
    static CQuestionsTree& TreeOf(Window& wnd) { return wnd.GetQuestionsTree(); }
    static void Fill(Files&) { CQuestionsTestFolders::FillSample(); }
    static std::vector<SToolbarButton> Buttons() {
        return {
            {ID_EXPORT_QUESTIONS, "Export"},  {ID_IMPORT_QUESTIONS, "Import"},
            {ID_NEW_QUESTION_GROUP, "Group"}, {ID_NEW_QUESTION, "Question"},
            {ID_EDIT_QUESTION, "Edit"},       {ID_DELETE_SELECTED, "Delete"},
        };
    }
    // Zeros are separators: six buttons and three separators make nine entries, the toolbar button
    // count the editor dialog test expects.
    static std::vector<UINT> Layout() {
        return {ID_EXPORT_QUESTIONS,
                ID_IMPORT_QUESTIONS,
                0,
                ID_NEW_QUESTION_GROUP,
                ID_NEW_QUESTION,
                0,
                ID_EDIT_QUESTION,
                0,
                ID_DELETE_SELECTED};
    }
};
using QuestionsToolbarTest = TreeWithToolbarTest<SQuestionsToolbar>;
// Runs the shared layout tests with these traits.
INSTANTIATE_TYPED_TEST_SUITE_P(QuestionsToolbar, TreeWithToolbarLayoutTest, SQuestionsToolbar);

TEST_F(QuestionsToolbarTest, TheButtonsFollowTheMarksAndTheCurrentItemScreen) {
    // With no current item only Export, Import and Group are on. Edit needs one marked question.
    // Delete is off for the top-level Call Quality. Two marks turn Question and Edit off.
    const struct {
        const char* pszCurrent;
        std::vector<const char*> marks;
        const char* pszEnabled;
    } cases[] = {
        {nullptr, {}, "Export,Import,Group"},
        {"Offer", {"Offer"}, "Export,Import,Group,Question,Edit,Delete"},
        {"Sales", {"Sales"}, "Export,Import,Group,Question,Delete"},
        {"Call Quality", {"Call Quality"}, "Export,Import,Group,Question"},
        {"Offer", {"Offer", "Greeting"}, "Export,Import,Group,Delete"},
    };
    for (const auto& c : cases) {
        Tree().SelectItem(c.pszCurrent ? FindItem(Tree(), c.pszCurrent) : nullptr);
        Tree().DeselectAll();
        for (const char* pszMark : c.marks)
            Tree().SetItemSelected(FindItem(Tree(), pszMark), TRUE);
        EXPECT_EQ(c.pszEnabled, EnabledButtons()) << (c.pszCurrent ? c.pszCurrent : "none");
    }
    // The screenshot is taken in the state of the last case.
    SaveWindowScreen("questions-toolbar.png");
    // The pictures show: the item rows are not plain white left of the labels.
    const auto [nWhite, nPixels] = WhiteLeftOfLabel("Offer", 18);
    // WhiteLeftOfLabel gives the white and the total pixel counts; more than 30 pixels must not be
    // white.
    EXPECT_LT(nWhite, nPixels - 30);
}

TEST_F(QuestionsToolbarTest, ToolbarCommandsReachTheTree) {
    Tree().SelectItem(FindItem(Tree(), "Closing"));
    Tree().DeselectAll();
    Tree().SetItemSelected(FindItem(Tree(), "Closing"), TRUE);
    // One answer for the delete confirmation that the command raises.
    theApp.m_answers = {IDYES};
    // The command goes to the window, not the tree, so the window must pass it on.
    m_wnd.SendMessage(WM_COMMAND, ID_DELETE_SELECTED);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer)),Other", RepositoryOutline());
    Tree().SelectItem(FindItem(Tree(), "Other"));
    m_wnd.SendMessage(WM_COMMAND, ID_NEW_QUESTION_GROUP);
    ASSERT_TRUE(Tree().IsEditing());
    Tree().EndEditLabelNow(TRUE);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer)),Other(New Group)", RepositoryOutline());
}

// ---------------------------------------------------------------------------
// Export and import

TEST_F(QuestionsTreeTest, ExportWritesTheRepositoryAndSaysWhere) {
    // The file name is the one the export dialog offers, as a later test checks.
    const std::string path = m_files.TempFile("CallScorePredefinedQuestions.xml");
    EXPECT_TRUE(m_tree.ExportRepositoryTo(path.c_str()));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("Call Score questions repository exports successfully into the file: " + path,
              theApp.m_prompts[0]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), theApp.m_icons[0]);
    // The written file holds the group name as an element.
    EXPECT_NE(std::string::npos, ReadWholeFile(path).find("<GroupName>Closing</GroupName>"));
    // A folder that does not exist: the warning names the file.
    const std::string bad = m_files.TempFile("missing\\out.xml");
    // A missing folder makes the export fail and warn with the exclamation icon. The success box
    // of the first export stays first in the records.
    EXPECT_FALSE(m_tree.ExportRepositoryTo(bad.c_str()));
    ASSERT_EQ(2u, theApp.m_prompts.size());
    EXPECT_EQ("Failed to export questions repository into the file: " + bad, theApp.m_prompts[1]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[1]);
}

TEST_F(QuestionsTreeTest, ImportAddsTheNewEntriesAndShowsTheWholeTreeOpen) {
    const std::string path = m_files.TempFile("import.xml");
    // A file of another machine: entries 3 (held here) and 8, 9 (new).
    CQuestionRepository* pRepository = CQuestionRepository::GetInstance();
    pRepository->Clear();
    // Entry 3 clashes with the sample's Offer. The import keeps Offer and skips "Their Offer", as
    // the outline shows.
    AddQuestionEntry(3, 2, "Their Offer", CQuestion::TYPE_YESNO);
    AddQuestionEntry(8, -1, "Imported", 0);
    AddQuestionEntry(9, 8, "Tone & <pace>", CQuestion::TYPE_SCALE);
    ASSERT_TRUE(Tell(pRepository->Save(path.c_str())).saved);
    pRepository->Clear();
    // The sample is put back after the file is written, so the import meets the entries already
    // held.
    CQuestionsTestFolders::FillSample();
    m_tree.InitTree();

    EXPECT_TRUE(m_tree.ImportRepositoryFrom(path.c_str()));
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other,Imported(Tone & <pace>)",
              TreeOutline(m_tree));
    // The imported group comes in already expanded.
    EXPECT_TRUE(m_tree.GetItemState(Item("Imported"), TVIS_EXPANDED) & TVIS_EXPANDED);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("Call Score questions repository imports successfully from the file: " + path,
              theApp.m_prompts[0]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), theApp.m_icons[0]);
}

TEST_F(QuestionsTreeTest, AFailedImportKeepsTheRepositoryAsItWasInMemory) {
    // questions.xml still holds "Other", which was removed since it was saved.
    ASSERT_TRUE(Tell(CQuestionRepository::GetInstance()->Save(
                         CQuestionsTestFolders::QuestionsFile().c_str()))
                    .saved);
    // Other is deleted in memory only, after the save, so the file and memory now differ.
    Select({"Other"});
    theApp.m_answers = {IDYES};
    m_tree.OnDeleteSelected();
    const std::string path = m_files.TempFile("broken.xml");
    // An entry cut off mid-element is not well-formed XML, so the import fails.
    WriteWholeFile(path, "<QuestionRepositoryData><Entry><ID>50</ID>");
    theApp.m_prompts.clear();
    theApp.m_icons.clear();
    EXPECT_FALSE(m_tree.ImportRepositoryFrom(path.c_str()));
    // Memory keeps Other's removal: the failure does not reload questions.xml, which still holds
    // Other, and the tree matches memory.
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing))", RepositoryOutline());
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing))", TreeOutline(m_tree));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("Failed to import questions repository from the file: " + path, theApp.m_prompts[0]);
    EXPECT_EQ(static_cast<UINT>(MB_ICONEXCLAMATION), theApp.m_icons[0]);
}

TEST_F(QuestionsTreeTest, ExportAndImportOfferTheRepositoryFileInTheirDialogs) {
    // An empty name gives the temporary folder itself, ending in a separator, which the comparison
    // at the end relies on.
    const std::string folder = m_files.TempFile("");
    std::string offeredSave, offeredOpen;
    WithDialog(
        IDOK,
        [&](HWND hDlg) {
            // The file-name field is looked up by one of two IDs, falling back to the second when
            // the first isn't in the dialog.
            HWND hName = ::GetDlgItem(hDlg, 0x47C);
            if (hName == nullptr)
                hName = ::GetDlgItem(hDlg, 0x480);
            char szName[MAX_PATH] = "";
            ::GetWindowTextA(hName, szName, sizeof szName);
            offeredSave = szName;
            ::SetWindowTextA(hName, (folder + "exported").c_str());
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(hDlg, IDOK));
        },
        [&] { m_tree.ExportRepository(); });
    EXPECT_EQ("CallScorePredefinedQuestions.xml", offeredSave);
    // The name was typed as "exported" without an extension, and the file is written as
    // exported.xml.
    ASSERT_TRUE(FileExists(folder + "exported.xml"));
    // Cleared, so the outline after the import comes only from the exported file.
    CQuestionRepository::GetInstance()->Clear();
    WithDialog(
        IDOK,
        [&](HWND hDlg) {
            HWND hName = ::GetDlgItem(hDlg, 0x47C);
            if (hName == nullptr)
                hName = ::GetDlgItem(hDlg, 0x480);
            char szName[MAX_PATH] = "";
            ::GetWindowTextA(hName, szName, sizeof szName);
            offeredOpen = szName;
            ::SetWindowTextA(hName, (folder + "exported.xml").c_str());
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, (LPARAM)::GetDlgItem(hDlg, IDOK));
        },
        [&] { m_tree.ImportRepository(); });
    EXPECT_EQ("CallScorePredefinedQuestions.xml", offeredOpen);
    EXPECT_EQ("Call Quality(Greeting,Sales(Offer,Closing)),Other", TreeOutline(m_tree));
    // Neither dialog moved the process's current folder.
    char szCurrent[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, szCurrent);
    // folder ends in a separator, so a backslash is added to the current folder before the two are
    // compared.
    EXPECT_NE(folder, std::string(szCurrent) + "\\");
}

// ---------------------------------------------------------------------------
// Real input

class QuestionsTreeInputTest : public QuestionsTreeTest {
protected:
    void SetUp() override {
        QuestionsTreeTest::SetUp();
        // Expanded and in front, so the synthetic clicks land on the labels they aim at.
        m_tree.ExpandAll();
        BringToFront();
    }
};

TEST_F(QuestionsTreeInputTest, ShiftMarksARangeAndCtrlAddsOneInput) {
    Click("Offer");
    EXPECT_EQ("Offer", Selected());
    EXPECT_EQ(Item("Offer"), m_tree.GetSelectedItem());
    // Shift marks the range in tree order, from the current item, Offer, up to Greeting.
    Click("Greeting", VK_SHIFT);
    EXPECT_EQ("Greeting,Sales,Offer", Selected());
    // Ctrl adds Other and keeps the range.
    Click("Other", VK_CONTROL);
    EXPECT_EQ("Greeting,Sales,Offer,Other", Selected());
    // Neither moved the current item.
    EXPECT_EQ(Item("Offer"), m_tree.GetSelectedItem());
    // A plain click replaces every mark with the clicked item.
    Click("Closing");
    EXPECT_EQ("Closing", Selected());
}

TEST_F(QuestionsTreeInputTest, AReadOnlyTreeMarksOnlyTheClickedItemInput) {
    m_tree.Editable = FALSE;
    m_tree.InitTree();
    m_tree.ExpandAll();
    Click("Offer");
    Click("Greeting", VK_SHIFT);
    // When read-only, Shift and Ctrl act as plain clicks: one mark, and the clicked item becomes
    // current.
    EXPECT_EQ("Greeting", Selected());
    Click("Other", VK_CONTROL);
    EXPECT_EQ("Other", Selected());
    EXPECT_EQ(Item("Other"), m_tree.GetSelectedItem());
    // A slow second click on the label starts no edit, even where the
    // control would allow one.
    m_tree.ModifyStyle(0, TVS_EDITLABELS);
    // The waits keep the two clicks apart, so they count as a slow second click and not as a
    // double click.
    Settle(700);
    Click("Other");
    Settle(700);
    EXPECT_EQ(nullptr, m_tree.GetEditControl());
    // No menu: the right button's release leaves nothing tracking.
    SendMouseMove(OnLabel("Offer"));
    SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
    SendMouseButton(MOUSEEVENTF_RIGHTUP);
    Settle(300);
    // No menu is tracking, and nothing holds the mouse capture after the release.
    EXPECT_EQ(nullptr, CMenu::GetTrackingMenu());
    EXPECT_EQ(nullptr, ::GetCapture());
}

TEST_F(QuestionsTreeInputTest, ADoubleClickEditsTheQuestionUnderTheCursorInput) {
    // The read-only tree leaves it to its parent: the picker's test.
    bool bEditorShown = false;
    WithDialog(
        IDC_QUESTION_BIAS,
        [&](HWND hDlg) {
            bEditorShown = true;
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        },
        [&] {
            SendMouseMove(OnLabel("Offer"));
            Settle(50);
            SendLeftClick();
            SendLeftClick();
            // Runs messages until the callback has seen the editor that opens from the double
            // click.
            PumpUntil([&] { return bEditorShown; });
        });
    EXPECT_TRUE(bEditorShown);
}

TEST_F(QuestionsTreeInputTest, ARightClickShowsTheMenuAndItsChoiceRunsInput) {
    // "Delete" (position 6) is clicked once the menu shows.
    theApp.m_answers = {IDYES};
    // Offer is right-clicked, the menu entry at position 6 is chosen and the menu is saved as
    // questions-menu.png; the queued IDYES confirms the delete.
    RightClickChoosing("Offer", 6, 200, "questions-menu.png");
    EXPECT_EQ("Call Quality(Greeting,Sales(Closing)),Other", RepositoryOutline());
    // Nothing holds the mouse capture after the menu has closed.
    EXPECT_EQ(nullptr, ::GetCapture());
}

} // namespace
