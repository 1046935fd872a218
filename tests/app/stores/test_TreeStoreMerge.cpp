// Tests of the tree stores' save beside another copy of the program: while
// this copy runs, the other one saves the file with its own changes, and this
// copy's save keeps them and puts its own on top, over each of the three real
// stores (shortcuts, hot lists, call scores).
#include "native/gtest.h"

#include "CallScore.h"
#include "HotLists.h"
#include "ShortCuts.h"
#include "StoreTestFolders.h"
#include "TreeOutline.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Answers any message box; the merge shows none.
CAnsweringApp theApp;

namespace {

typedef CTreeStore::ENTRY Entry;
typedef std::vector<Entry> Records;

std::string Describe(const Entry& e) {
    return std::to_string(e.ID) + "," + std::to_string(e.ParentID) + ",[" + std::string(e.Name) +
           "],[" + std::string(e.Target) + "]," + std::to_string(e.IsGroup);
}

// Every record of the store, by ID.
std::vector<std::string> AllStored(CTreeStore* store) {
    std::vector<std::pair<int, std::string>> records;
    for (int id = -1; id < 100; ++id) {
        Entry copy;
        if (store->GetEntryCopy(id, copy))
            records.emplace_back(id, Describe(copy));
    }
    EXPECT_EQ(static_cast<int>(records.size()), store->GetCount()) << "IDs beyond 99";
    std::vector<std::string> texts;
    for (const auto& record : records)
        texts.push_back(record.second);
    return texts;
}

// The file as another copy of the program, or another version of it, writes
// it: its own line ends and layout, so a save that rewrites it shows.
std::string ProfileText(const char* element, const Records& records) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<profile version=\"1\">\n";
    for (const Entry& e : records)
        text += std::string("  <") + element + " ID=\"" + std::to_string(e.ID) + "\"><ParentID>" +
                std::to_string(e.ParentID) + "</ParentID><Name>" + std::string(e.Name) +
                "</Name><Target>" + std::string(e.Target) + "</Target><IsGroup>" +
                std::to_string(e.IsGroup) + "</IsGroup></" + element + ">\n";
    return text + "</profile>\n";
}

std::string CallScoreText(const Records& records) {
    std::string text = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n<CallScoreData>\n";
    for (const Entry& e : records)
        text += "<CallScore><ID>" + std::to_string(e.ID) + "</ID><ParentID>" +
                std::to_string(e.ParentID) + "</ParentID><Name>" + std::string(e.Name) +
                "</Name><Target>" + std::string(e.Target) + "</Target><IsGroup>" +
                (e.IsGroup ? "TRUE" : "FALSE") + "</IsGroup></CallScore>\n";
    return text + "</CallScoreData>\n";
}

template <class Store> CTreeStore* Fresh() {
    delete Store::GetInstance();
    return Store::GetInstance();
}

struct Kind {
    const char* file;
    CTreeStore* (*fresh)(); // a new, empty store
    std::function<std::string(const Records&)> text;
};

const Kind kKinds[] = {
    {"shortcut.xml", &Fresh<CShortCuts>,
     [](const Records& r) { return ProfileText("shortcut", r); }},
    {"hotlist.xml", &Fresh<CHotLists>, [](const Records& r) { return ProfileText("hotlist", r); }},
    {"CallScore.xml", &Fresh<CCallScore>, &CallScoreText},
};

// What both copies read at start.
const Records kBase = {
    {0, -1, "root", "", 1},
    {1, 0, "group", "", 1},
    {2, 1, "a", "C:\\a", 0},
    {3, 1, "b", "C:\\b", 0},
};

Records Without(Records records, int id) {
    records.erase(
        std::remove_if(records.begin(), records.end(), [id](const Entry& e) { return e.ID == id; }),
        records.end());
    return records;
}

Records With(Records records, const Records& more) {
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

// The file as a copy of another lineage wrote it: one that started anew on a
// file that was emptied or set aside.
std::string OfAnotherLineage(std::string text) {
    for (const char* root : {"<profile", "<CallScoreData"}) {
        const size_t at = text.find(root);
        if (at != std::string::npos)
            return text.insert(at + strlen(root), " Lineage=\"another copy\"");
    }
    return text;
}

Records Renamed(Records records, int id, const char* name) {
    for (Entry& e : records)
        if (e.ID == id)
            e.Name = name;
    return records;
}

class TreeStoreMergeTest : public ::testing::Test {
protected:
    TreeStoreMergeTest() : m_folders("ZMTreeMerge") {
        theApp.m_prompts.clear();
        Told().clear();
    }
    ~TreeStoreMergeTest() override {
        // The store tells the command layer, which shows it: never a box of its
        // own.
        EXPECT_TRUE(theApp.m_prompts.empty());
        delete CShortCuts::GetInstance();
        delete CHotLists::GetInstance();
        delete CCallScore::GetInstance();
    }

    CStoreTestFolders m_folders;
};

// The other copy's save, made between this copy's load and its save; then this
// copy's own change and save. The file and this copy's records then hold both.
TEST_F(TreeStoreMergeTest, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    struct Case {
        const char* name;
        std::function<Records(const Records&)> other;
        std::function<void(CTreeStore*)> mine;
        std::vector<std::string> expected; // by ID
    };
    const Case cases[] = {
        {"other added, this copy changed nothing",
         [](const Records& r) {
             return With(r, {{4, 1, "theirs", "C:\\t", 0}});
         },
         [](CTreeStore*) {},
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,1,[theirs],[C:\\t],0"}},
        {"other added, this copy edited",
         [](const Records& r) {
             return With(r, {{4, 1, "theirs", "C:\\t", 0}});
         },
         [](CTreeStore* s) { s->GetEntry(2)->Name = "a here"; },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a here],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,1,[theirs],[C:\\t],0"}},
        {"other added, this copy removed",
         [](const Records& r) {
             return With(r, {{4, 0, "their group", "", 1}});
         },
         [](CTreeStore* s) { s->RemoveEntry(3); },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "4,0,[their group],[],1"}},
        {"other edited, this copy added",
         [](const Records& r) { return Renamed(r, 2, "a there"); },
         [](CTreeStore* s) {
             s->AddEntry({s->GetNextID(), 1, "mine", "C:\\m", 0});
         },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a there],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,1,[mine],[C:\\m],0"}},
        {"both edited one record, other its name, this copy its target",
         [](const Records& r) { return Renamed(r, 2, "a there"); },
         [](CTreeStore* s) { s->GetEntry(2)->Target = "C:\\here"; },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a there],[C:\\here],0",
          "3,1,[b],[C:\\b],0"}},
        {"other removed, this copy edited another",
         [](const Records& r) { return Without(r, 3); },
         [](CTreeStore* s) { s->GetEntry(2)->Name = "a here"; },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a here],[C:\\a],0"}},
        {"other removed what this copy edited",
         [](const Records& r) { return Without(r, 3); },
         [](CTreeStore* s) { s->GetEntry(3)->Name = "b here"; },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0"}},
        {"both removed one record",
         [](const Records& r) { return Without(r, 3); },
         [](CTreeStore* s) { s->RemoveEntry(3); },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0"}},
        {"other removed a group, this copy added below it",
         [](const Records& r) { return Without(Without(Without(r, 1), 2), 3); },
         [](CTreeStore* s) {
             s->AddEntry({4, 1, "mine", "C:\\m", 0});
         },
         {"0,-1,[root],[],1", "4,0,[mine],[C:\\m],0"}},
        {"both added a group with a call under one new ID",
         [](const Records& r) {
             return With(r, {{4, 1, "their group", "", 1}, {5, 4, "theirs", "C:\\t", 0}});
         },
         [](CTreeStore* s) {
             s->AddEntry({4, 1, "my group", "", 1});
             s->AddEntry({5, 4, "mine", "C:\\m", 0});
         },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,1,[their group],[],1", "5,4,[theirs],[C:\\t],0", "6,1,[my group],[],1",
          "7,6,[mine],[C:\\m],0"}},
        {"this copy moved its call into a group both added under one ID",
         [](const Records& r) {
             return With(r, {{4, 1, "their group", "", 1}});
         },
         [](CTreeStore* s) {
             s->AddEntry({4, 1, "my group", "", 1});
             s->GetEntry(3)->ParentID = 4;
         },
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,5,[b],[C:\\b],0",
          "4,1,[their group],[],1", "5,1,[my group],[],1"}},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ": " + c.name);
            const std::string file = CStoreTestFolders::File(kind.file);
            ASSERT_TRUE(WriteWholeFile(file, kind.text(kBase)));
            CTreeStore* store = kind.fresh();
            Tell(store->Load());
            ASSERT_EQ(static_cast<int>(kBase.size()), store->GetCount());
            const std::string theirs = kind.text(c.other(kBase));
            ASSERT_TRUE(WriteWholeFile(file, theirs));
            c.mine(store);
            EXPECT_TRUE(Tell(store->Save()).saved);
            EXPECT_EQ(c.expected, AllStored(store)) << "in memory";
            const std::string written = ReadWholeFile(file);
            CTreeStore* reread = kind.fresh();
            Tell(reread->Load());
            EXPECT_EQ(c.expected, AllStored(reread)) << "in the file:\n" << written;
            EXPECT_TRUE(Told().empty());
            Told().clear();
            DeleteFileA(file.c_str());
        }
    }
}

// The exit save of a copy that changed nothing leaves the file as the other
// copy wrote it, byte for byte; a save whose changes the file already holds
// does too.
TEST_F(TreeStoreMergeTest, ASaveWithNothingOfItsOwnLeavesTheFileAsItIs) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        const std::string file = CStoreTestFolders::File(kind.file);
        ASSERT_TRUE(WriteWholeFile(file, kind.text(kBase)));
        CTreeStore* store = kind.fresh();
        Tell(store->Load());
        const std::string theirs = kind.text(With(kBase, {{4, 1, "theirs", "C:\\t", 0}}));
        ASSERT_TRUE(WriteWholeFile(file, theirs));
        // Looked at through the record it hands out, but not changed.
        ASSERT_NE(nullptr, store->GetEntry(2));
        ASSERT_TRUE(store->IsChanged());
        EXPECT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ(theirs, ReadWholeFile(file));

        const std::string same = kind.text(Without(With(kBase, {{4, 1, "theirs", "C:\\t", 0}}), 3));
        ASSERT_TRUE(WriteWholeFile(file, same));
        ASSERT_TRUE(store->RemoveEntry(3));
        EXPECT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ(same, ReadWholeFile(file));
        DeleteFileA(file.c_str());
    }
}

// Another program left the file unreadable while this copy ran: the save
// renames it aside, as a load would, writes this copy's records in its place
// instead of writing over it, and tells the user, once, where the file went:
// whatever another copy saved is there alone.
TEST_F(TreeStoreMergeTest, ASaveMovesAFileTurnedUnreadableAside) {
    const std::string broken = "<profile><CallScoreData><CallScore><ID>9</ID>";
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.file);
        const std::string file = CStoreTestFolders::File(kind.file);
        ASSERT_TRUE(WriteWholeFile(file, kind.text(kBase)));
        CTreeStore* store = kind.fresh();
        Tell(store->Load());
        ASSERT_TRUE(WriteWholeFile(file, broken));
        ASSERT_TRUE(store->AddEntry({4, 1, "mine", "C:\\m", 0}));
        EXPECT_TRUE(Tell(store->Save()).saved);
        const std::vector<std::string> names = CStoreTestFolders::Names();
        ASSERT_EQ(2u, names.size());
        EXPECT_EQ(kind.file, names[0]);
        ASSERT_TRUE(IsUnreadableBackupOf(names[1], kind.file)) << names[1];
        EXPECT_EQ(broken, ReadWholeFile(CStoreTestFolders::Folder() + names[1]));
        CTreeStore* reread = kind.fresh();
        Tell(reread->Load());
        EXPECT_EQ(static_cast<int>(kBase.size()) + 1, reread->GetCount());
        ASSERT_EQ(1u, Told().size());
        EXPECT_NE(std::string::npos, Told()[0].find(names[1])) << Told()[0];
        Told().clear();
        DeleteFileA((CStoreTestFolders::Folder() + names[1]).c_str());
        DeleteFileA(file.c_str());
    }
}

// After a save the records are the file's: the next save measures this copy's
// changes from them, so what it took in is not counted as its own, and what it
// wrote is not written twice.
TEST_F(TreeStoreMergeTest, AfterASaveTheNextOneMeasuresFromTheMergedRecords) {
    const std::string file = CStoreTestFolders::File("hotlist.xml");
    ASSERT_TRUE(WriteWholeFile(file, ProfileText("hotlist", kBase)));
    CTreeStore* store = Fresh<CHotLists>();
    Tell(store->Load());
    ASSERT_TRUE(
        WriteWholeFile(file, ProfileText("hotlist", With(kBase, {{4, 1, "their group", "", 1}}))));
    ASSERT_TRUE(store->AddEntry({4, 1, "my group", "", 1}));
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_TRUE(store->IsMerged());
    // The other copy now removes its group and the call b.
    ASSERT_TRUE(WriteWholeFile(
        file, ProfileText("hotlist", Without(With(kBase, {{5, 1, "my group", "", 1}}), 3))));
    store->GetEntry(2)->Name = "a here";
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_TRUE(store->IsMerged());
    const std::vector<std::string> expected = {"0,-1,[root],[],1", "1,0,[group],[],1",
                                               "2,1,[a here],[C:\\a],0", "5,1,[my group],[],1"};
    EXPECT_EQ(expected, AllStored(store));
    store = Fresh<CHotLists>();
    Tell(store->Load());
    EXPECT_EQ(expected, AllStored(store));
    // Its own change alone is no merge.
    store->GetEntry(2)->Name = "a again";
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_FALSE(store->IsMerged());
}

// Two copies scored calls with one form before either saw the other's group
// for it: the tree shows the form once, its scorers below it once each, and a
// call scored by one scorer in both copies once.
TEST_F(TreeStoreMergeTest, TwoCopiesScoringWithOneFormShowItOnce) {
    struct Case {
        const char* name;
        Records theirs, ours; // each copy's form group, scorer and call, new since kBase
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"two scorers",
         {{4, 0, "Form", "", 1}, {5, 4, "ann", "", 1}, {6, 5, "a.zel", "C:\\a.zel", 0}},
         {{4, 0, "Form", "", 1}, {5, 4, "bob", "", 1}, {6, 5, "b.zel", "C:\\b.zel", 0}},
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,0,[Form],[],1", "5,4,[ann],[],1", "6,5,[a.zel],[C:\\a.zel],0", "7,4,[bob],[],1",
          "8,7,[b.zel],[C:\\b.zel],0"}},
        {"one scorer, two calls",
         {{4, 0, "Form", "", 1}, {5, 4, "ann", "", 1}, {6, 5, "a.zel", "C:\\a.zel", 0}},
         {{4, 0, "Form", "", 1}, {5, 4, "ann", "", 1}, {6, 5, "b.zel", "C:\\b.zel", 0}},
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,0,[Form],[],1", "5,4,[ann],[],1", "6,5,[a.zel],[C:\\a.zel],0",
          "7,5,[b.zel],[C:\\b.zel],0"}},
        {"one scorer, one call",
         {{4, 0, "Form", "", 1}, {5, 4, "ann", "", 1}, {6, 5, "a.zel", "C:\\a.zel", 0}},
         {{4, 0, "Form", "", 1}, {5, 4, "ann", "", 1}, {6, 5, "a.zel", "C:\\a.zel", 0}},
         {"0,-1,[root],[],1", "1,0,[group],[],1", "2,1,[a],[C:\\a],0", "3,1,[b],[C:\\b],0",
          "4,0,[Form],[],1", "5,4,[ann],[],1", "6,5,[a.zel],[C:\\a.zel],0"}},
    };
    const std::string file = CStoreTestFolders::File("CallScore.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(file, CallScoreText(kBase)));
        CTreeStore* store = Fresh<CCallScore>();
        Tell(store->Load());
        for (const Entry& e : c.ours)
            ASSERT_TRUE(store->AddEntry(e));
        ASSERT_TRUE(WriteWholeFile(file, CallScoreText(With(kBase, c.theirs))));
        ASSERT_TRUE(Tell(store->Save()).saved);
        // The tree is filled again when the save took another copy's records.
        EXPECT_EQ(c.expected.size() > 7, store->IsMerged());
        EXPECT_EQ(c.expected, AllStored(store)) << "in memory";
        CTreeStore* reread = Fresh<CCallScore>();
        Tell(reread->Load());
        EXPECT_EQ(c.expected, AllStored(reread)) << "in the file:\n" << ReadWholeFile(file);
    }
}

// The tree shows its root as the first item at the top level: a second
// record there, which a hand-edited file or a merge may bring, goes below the
// root with the records below it, and is kept. The root that this copy
// renamed came back as a second root when another copy had started anew on
// the emptied file.
TEST_F(TreeStoreMergeTest, ATreeStoreHoldsOneRootWhateverItsFileOrAMergeGives) {
    struct Case {
        const char* name;
        std::function<void(const Kind&, const std::string& file, CTreeStore*&)> run;
        std::string outline; // of the store after the run, and of the file read again
    };
    const Case cases[] = {
        {"a file with a second group and a call at the top level",
         [](const Kind& kind, const std::string& file, CTreeStore*& store) {
             ASSERT_TRUE(
                 WriteWholeFile(file, kind.text(With(kBase, {{4, -1, "second", "", 1},
                                                             {5, 4, "c", "C:\\c", 0},
                                                             {6, -1, "loose", "C:\\l", 0}}))));
             store = kind.fresh();
             Tell(store->Load());
             store->GetEntry(2)->Name = "a here";
             ASSERT_TRUE(Tell(store->Save()).saved);
         },
         "root(group(a here,b),second(c),loose)"},
        {"the root renamed here, the file started anew by another copy",
         [](const Kind& kind, const std::string& file, CTreeStore*& store) {
             ASSERT_TRUE(WriteWholeFile(file, kind.text(kBase)));
             store = kind.fresh();
             Tell(store->Load());
             store->GetEntry(0)->Name = "renamed";
             ASSERT_TRUE(Tell(store->Save()).saved);
             ASSERT_TRUE(WriteWholeFile(file, OfAnotherLineage(kind.text(kBase))));
             ASSERT_TRUE(store->AddEntry({store->GetNextID(), 1, "mine", "C:\\m", 0}));
             ASSERT_TRUE(Tell(store->Save()).saved);
         },
         "root(group(a,b,mine),renamed)"},
    };
    for (const Kind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.file) + ": " + c.name);
            const std::string file = CStoreTestFolders::File(kind.file);
            CTreeStore* store = nullptr;
            c.run(kind, file, store);
            ASSERT_NE(nullptr, store);
            EXPECT_EQ(c.outline, StoreOutlineOf(*store, -1)) << "in memory";
            CTreeStore* reread = kind.fresh();
            Tell(reread->Load());
            EXPECT_EQ(c.outline, StoreOutlineOf(*reread, -1)) << "in the file:\n"
                                                              << ReadWholeFile(file);
            Told().clear();
            DeleteFileA(file.c_str());
        }
    }
}

} // namespace
