// Tests of the store trees (the shortcut and hot-lists trees) refilled while a
// label is edited: the application saves a changed store as soon as the user's
// action is handled, so a save that takes in another copy's records, and has
// the tree refilled, comes while the label of a group just made is still
// being typed. The refill waits for the edit's end, and the label typed goes
// to the record it was typed for, also when the save gave that record another
// ID because another copy had used it meanwhile. Every test has a store file
// of its own (StoreTestFolders.h), which the other copy's save changes as a
// copy of the program over the same file would; an edit box lives as long as
// its tree has the focus, so these are Focus tests.
#include "native/gtest.h"

#include "HotLists.h"
#include "HotListsTree.h"
#include "ShortCutTree.h"
#include "ShortCuts.h"
#include "StoreTestFolders.h"
#include "TreeOutline.h"

#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/UiScript.h"

#include "framework/Edit.h"
#include "framework/Ole.h"

#include <memory>
#include <ostream>
#include <regex>
#include <string>

namespace {

CAnsweringApp theApp;

const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                         TVS_LINESATROOT | TVS_SHOWSELALWAYS;

// One kind of store tree: its store, its file and the file's record element,
// and how a user makes a group whose label is then edited.
struct STreeKind {
    const char* name;
    CTreeStore* (*store)();
    const char* file;
    const char* element;
    std::unique_ptr<CStoreTreeCtrl> (*make)();
    void (*newGroup)(CStoreTreeCtrl& tree, HTREEITEM hParent);
};

const STreeKind kKinds[] = {
    {"HotLists", [] { return static_cast<CTreeStore*>(CHotLists::GetInstance()); }, "hotlist.xml",
     "hotlist",
     []() -> std::unique_ptr<CStoreTreeCtrl> { return std::make_unique<CHotListsTree>(); },
     [](CStoreTreeCtrl& tree, HTREEITEM hParent) {
         static_cast<CHotListsTree&>(tree).AddHotList(hParent, "",
                                                      CHotLists::GetInstance()->GetNextID(), TRUE);
     }},
    {"ShortCuts", [] { return static_cast<CTreeStore*>(CShortCuts::GetInstance()); },
     "shortcut.xml", "shortcut",
     []() -> std::unique_ptr<CStoreTreeCtrl> { return std::make_unique<CShortCutTree>(); },
     [](CStoreTreeCtrl& tree, HTREEITEM hParent) {
         static_cast<CShortCutTree&>(tree).NewGroup(hParent);
     }},
};

void PrintTo(const STreeKind& kind, std::ostream* os) {
    *os << kind.name;
}

// What the other copy saved while this copy's label was edited, and the label
// edited: of a new group, or of the group "one".
struct SRace {
    const char* name;
    enum { RENAMED_TWO, ADDED_UNDER_THE_NEW_ID } other;
    bool renamesOne;
    const char* outline; // the store's and the tree's at the end, "root" for the root's name
};

const SRace kRaces[] = {
    {"NewGroupWhileAnotherCopyRenamed", SRace::RENAMED_TWO, false, "root(one,two there,Coaching)"},
    {"NewGroupWhileAnotherCopyAddedUnderItsId", SRace::ADDED_UNDER_THE_NEW_ID, false,
     "root(one,two,theirs,Coaching)"},
    {"RenameWhileAnotherCopyAdded", SRace::ADDED_UNDER_THE_NEW_ID, true,
     "root(Coaching,two,theirs)"},
};

void PrintTo(const SRace& race, std::ostream* os) {
    *os << race.name;
}

class StoreTreeReloadTest : public ::testing::TestWithParam<std::tuple<STreeKind, SRace>> {
protected:
    StoreTreeReloadTest() : m_folders("ZMTreeReload") {}
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        CTreeStore* store = Kind().store();
        for (const CTreeStore::ENTRY& entry :
             {CTreeStore::ENTRY{0, -1, "root", "", 1}, CTreeStore::ENTRY{1, 0, "one", "", 1},
              CTreeStore::ENTRY{2, 0, "two", "", 1}})
            ASSERT_TRUE(store->AddEntry(entry));
        ASSERT_TRUE(Tell(store->Save()).saved);
        ASSERT_TRUE(m_host.Make("store tree test", CRect(100, 100, 420, 500)));
        m_tree = Kind().make();
        ASSERT_TRUE(m_tree->Create(kTreeStyle, CRect(0, 0, 300, 380), &m_host, 3000));
        ASSERT_TRUE(m_tree->InitTree());
        m_tree->ExpandAll();
        m_host.SetForegroundWindow();
        PumpPending();
    }
    void TearDown() override {
        if (m_tree && m_tree->m_hWnd != nullptr)
            m_tree->DestroyWindow();
        if (m_host.m_hWnd != nullptr)
            m_host.DestroyWindow();
        delete Kind().store();
    }

    const STreeKind& Kind() const { return std::get<0>(GetParam()); }
    const SRace& Race() const { return std::get<1>(GetParam()); }
    std::string File() const { return CStoreTestFolders::File(Kind().file); }

    // The other copy's save, as the file then holds it.
    void OtherCopySaves() {
        std::string text = ReadWholeFile(File());
        if (Race().other == SRace::RENAMED_TWO) {
            text =
                std::regex_replace(text, std::regex("<Name>two</Name>"), "<Name>two there</Name>");
        } else {
            // The other copy took the lowest ID that the file has never used,
            // as this copy does for its new group.
            std::smatch next;
            ASSERT_TRUE(std::regex_search(text, next, std::regex("NextID=\"(\\d+)\"")));
            const int id = std::stoi(next[1]);
            text = std::regex_replace(text, std::regex("NextID=\"\\d+\""),
                                      "NextID=\"" + std::to_string(id + 1) + "\"");
            const std::string element = Kind().element;
            const std::string record = "<" + element + " ID=\"" + std::to_string(id) +
                                       "\"><ParentID>0</ParentID><Name>theirs</Name><Target>"
                                       "</Target><IsGroup>1</IsGroup></" +
                                       element + ">\n";
            text.insert(text.find("</profile>"), record);
        }
        ASSERT_TRUE(WriteWholeFile(File(), text));
    }

    CStoreTestFolders m_folders;
    smalldlg::CHostWnd m_host;
    std::unique_ptr<CStoreTreeCtrl> m_tree;
};

// The idle save runs as soon as the group is made, while its label is being
// typed; the frame has the tree refilled when the save took another copy's
// records. Before, the refill deleted the item under the edit box, and the
// typed label went to the root, which had taken the item's memory, or the
// thread died at the edit's end and the program never answered again.
TEST_P(StoreTreeReloadTest, ARefillWhileALabelIsTypedKeepsTheLabelForItsRecordFocus) {
    CStoreTreeCtrl& tree = *m_tree;
    CTreeStore* store = Kind().store();
    const HTREEITEM hRoot = tree.GetRootItem();
    if (Race().renamesOne)
        tree.EditItemLabel(FindItem(tree, "one"));
    else
        Kind().newGroup(tree, hRoot);
    ASSERT_TRUE(tree.IsEditing());
    CEdit* pEdit = tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr);

    OtherCopySaves();
    ASSERT_TRUE(Tell(store->Save()).saved);
    ASSERT_TRUE(store->IsMerged());
    tree.ReloadTree();

    EXPECT_TRUE(tree.IsEditing());
    ASSERT_EQ(tree.GetEditControl(), pEdit);
    pEdit->SetWindowText("Coaching");
    tree.EndEditLabelNow(FALSE);
    EXPECT_FALSE(tree.IsEditing());
    PumpPending();
    EXPECT_EQ(Race().outline, StoreOutlineOf(*store, -1));
    EXPECT_EQ(Race().outline, TreeOutline(tree)) << "the tree refilled after the edit";
    // The name reaches the file with the next save, and the other copy's
    // record keeps its own.
    ASSERT_TRUE(Tell(store->Save()).saved);
    delete store;
    store = Kind().store();
    Tell(store->Load());
    EXPECT_EQ(Race().outline, StoreOutlineOf(*store, -1));
}

INSTANTIATE_TEST_SUITE_P(Races, StoreTreeReloadTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kRaces)),
                         [](const ::testing::TestParamInfo<std::tuple<STreeKind, SRace>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

} // namespace
