// Tests of the hot-list store: what it does differently from the shortcut
// store (file, element, default groups, HasChildGroups), call links that
// round-trip, and the two stores side by side.
#include "native/gtest.h"

#include "HotLists.h"
#include "OddRecordIds.h"
#include "ShortCuts.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"

#include <windows.h>

#include <string>
#include <vector>

// Answers the message box that tells of an unreadable file, and keeps it.
CAnsweringApp theApp;

namespace {

typedef CHotLists::HOTLISTENTRY Entry;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

std::string Stored(CTreeStore* store, int id) {
    CTreeStore::ENTRY e;
    if (!store->GetEntryCopy(id, e))
        return "missing";
    return std::to_string(e.ID) + "," + std::to_string(e.ParentID) + ",[" + std::string(e.Name) +
           "],[" + std::string(e.Target) + "]," + std::to_string(e.IsGroup);
}

class HotListsTest : public ::testing::Test {
protected:
    HotListsTest() : m_folders("ZMHotLists") {
        theApp.m_prompts.clear();
        Told().clear();
    }
    ~HotListsTest() override {
        // The store tells the command layer, which shows it: never a box of its
        // own.
        EXPECT_TRUE(theApp.m_prompts.empty());
        delete CHotLists::GetInstance();
        delete CShortCuts::GetInstance();
    }

    static std::string File() { return CStoreTestFolders::File("hotlist.xml"); }

    static CHotLists* Loaded() {
        delete CHotLists::GetInstance();
        CHotLists* store = CHotLists::GetInstance();
        Tell(store->Load());
        return store;
    }

    CStoreTestFolders m_folders;
};

TEST_F(HotListsTest, AMissingFileGivesTheFiveDefaultGroups) {
    CHotLists* store = Loaded();
    EXPECT_TRUE(Told().empty());
    ASSERT_EQ(5, store->GetCount());
    const char* expected[] = {
        "0,-1,[Links to Recordings...],[],1",
        "1,0,[Important Calls],[],1",
        "2,0,[Won Sales],[],1",
        "3,0,[Lost Sales],[],1",
        "4,0,[Personal],[],1",
    };
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(expected[id], Stored(store, id));
    // The hot lists below the root, in the order they are offered.
    std::vector<int> lists;
    for (Entry* e = store->FindFirst(0, CHotLists::FIND_BY_PARENT); e;
         e = store->FindNext(0, CHotLists::FIND_BY_PARENT))
        lists.push_back(e->ID);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), lists);
    EXPECT_EQ(5, store->GetNextID());
}

// Two copies start without a file, each with the default hot lists; the other
// copy deletes "Personal" and saves. This copy's exit, with nothing of its
// own, leaves the deletion: the defaults of every copy are one set of
// records, and one that a written file lacks was deleted there. A file that
// holds nothing, though, lost them: the exit writes them again.
TEST_F(HotListsTest, ADefaultThatAnotherCopyDeletedStaysDeleted) {
    CHotLists* store = Loaded();
    std::string theirs =
        std::string(kDeclaration) + "<profile version=\"1\" NextID=\"5\" Lineage=\"other copy\">\n";
    const char* lists[] = {"Links to Recordings...", "Important Calls", "Won Sales", "Lost Sales"};
    for (int id = 0; id < 4; ++id)
        theirs += "<hotlist ID=\"" + std::to_string(id) + "\"><ParentID>" +
                  std::to_string(id ? 0 : -1) + "</ParentID><Name>" + lists[id] +
                  "</Name><Target></Target><IsGroup>1</IsGroup></hotlist>\n";
    theirs += "</profile>\n";
    ASSERT_TRUE(WriteWholeFile(File(), theirs));
    EXPECT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(theirs, ReadWholeFile(File()));
    EXPECT_EQ("missing", Stored(Loaded(), 4));

    ASSERT_TRUE(WriteWholeFile(File(), ""));
    EXPECT_TRUE(Tell(store->Save()).saved);
    CHotLists* read = Loaded();
    EXPECT_EQ(4, read->GetCount());
    EXPECT_EQ("1,0,[Important Calls],[],1", Stored(read, 1));
}

TEST_F(HotListsTest, HasChildGroupsLooksAtGroupsOnly) {
    CHotLists* store = CHotLists::GetInstance();
    const Entry records[] = {
        {0, -1, "Links to Recordings...", "", 1},
        {1, 0, "Important Calls", "", 1},
        {2, 1, "call.zel", "C:\\Rec\\call.zel", 0},
        {3, 0, "Won Sales", "", 1},
        {4, 3, "Quarter", "", 1},
    };
    for (const Entry& e : records)
        ASSERT_TRUE(store->AddEntry(e));
    struct Case {
        int id;
        BOOL children;
        BOOL childGroups;
    };
    const Case cases[] = {{0, TRUE, TRUE},   {1, TRUE, FALSE},  {3, TRUE, TRUE},
                          {4, FALSE, FALSE}, {2, FALSE, FALSE}, {-1, TRUE, TRUE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.children, store->HasChildren(c.id));
        EXPECT_EQ(c.childGroups, store->HasChildGroups(c.id));
    }
}

// A call link as the player adds it: "%s.zel" name, the recording's full path.
TEST_F(HotListsTest, CallLinksAreWrittenAsHotlistElementsAndReadBack) {
    CHotLists* store = Loaded();
    Entry link = {store->GetNextID(), 1, "Caf\xe9 & <Bar>.zel",
                  "D:\\Sales & Support\\Caf\xe9 & <Bar>.zel", 0};
    ASSERT_TRUE(store->AddEntry(link));
    ASSERT_TRUE(Tell(store->Save()).saved);

    const std::string bytes = ReadWholeFile(File());
    EXPECT_EQ(0u, bytes.find(kDeclaration)) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("<hotlist ID=\"5\"")) << bytes;
    EXPECT_EQ(std::string::npos, bytes.find("<shortcut")) << bytes;
    EXPECT_FALSE(FileExists(CStoreTestFolders::File("shortcut.xml")));

    store = Loaded();
    EXPECT_EQ(6, store->GetCount());
    EXPECT_EQ("5,1,[Caf\xe9 & <Bar>.zel],[D:\\Sales & Support\\Caf\xe9 & <Bar>.zel],0",
              Stored(store, 5));
    EXPECT_TRUE(Told().empty());
}

// Each store reads only its own element name, whichever file it meets.
TEST_F(HotListsTest, EachStoreReadsOnlyItsOwnElements) {
    const std::string mixed = std::string(kDeclaration) +
                              "<profile version=\"1\">\r\r\n"
                              "<shortcut ID=\"1\"><ParentID>-1</ParentID><Name>folder</Name>"
                              "</shortcut>\r\r\n<hotlist ID=\"2\"><ParentID>-1</ParentID>"
                              "<Name>call</Name></hotlist>\r\r\n</profile>\r\r\n";
    ASSERT_TRUE(WriteWholeFile(File(), mixed));
    ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File("shortcut.xml"), mixed));
    CHotLists* hotLists = Loaded();
    CShortCuts* shortCuts = CShortCuts::GetInstance();
    Tell(shortCuts->Load());
    EXPECT_EQ(1, hotLists->GetCount());
    EXPECT_EQ("2,-1,[call],[],0", Stored(hotLists, 2));
    EXPECT_EQ(1, shortCuts->GetCount());
    EXPECT_EQ("1,-1,[folder],[],0", Stored(shortCuts, 1));

    // Saved one after the other through the one XML document, each keeps to
    // its file.
    ASSERT_TRUE(Tell(hotLists->Save()).saved);
    ASSERT_TRUE(Tell(shortCuts->Save()).saved);
    EXPECT_EQ("2,-1,[call],[],0", Stored(Loaded(), 2));
    delete shortCuts;
    shortCuts = CShortCuts::GetInstance();
    Tell(shortCuts->Load());
    EXPECT_EQ("1,-1,[folder],[],0", Stored(shortCuts, 1));
}

// Cut short, or nested deeper than TinyXML's recursion could take (it crashed
// the program at every start).
TEST_F(HotListsTest, AnUnreadableFileIsMovedAsideWithTheDefaultsInItsPlace) {
    for (const std::string& broken :
         {std::string("<profile><hotlist ID=\"7\"><Name>Lost</Name></hot"),
          "<profile>" + NestedElements(5000) + "</profile>"}) {
        SCOPED_TRACE(broken.substr(0, 40));
        Told().clear();
        ASSERT_TRUE(WriteWholeFile(File(), broken));
        CHotLists* store = Loaded();
        EXPECT_EQ(5, store->GetCount());
        std::vector<std::string> names = CStoreTestFolders::Names();
        ASSERT_EQ(1u, names.size());
        ASSERT_TRUE(IsUnreadableBackupOf(names[0], "hotlist.xml")) << names[0];
        const std::string backup = CStoreTestFolders::Folder() + names[0];
        EXPECT_EQ(broken, ReadWholeFile(backup));
        ASSERT_EQ(1u, Told().size());
        EXPECT_NE(std::string::npos, Told()[0].find("Calls for Review")) << Told()[0];
        EXPECT_NE(std::string::npos, Told()[0].find(names[0])) << Told()[0];
        DeleteFileA(backup.c_str());
    }
}

// A hot list whose ID an int cannot hold was read as 0 and dropped as the
// root's duplicate, with its calls moved below the root: it takes a free ID
// and keeps its calls.
TEST_F(HotListsTest, AListWithAnIdBeyondAnIntKeepsItsCalls) {
    const std::string content =
        std::string(kDeclaration) +
        "<profile><hotlist ID=\"0\"><ParentID>-1</ParentID><Name>Links</Name>"
        "<IsGroup>1</IsGroup></hotlist>"
        "<hotlist ID=\"2147483648\"><ParentID>0</ParentID><Name>Big</Name>"
        "<IsGroup>1</IsGroup></hotlist>"
        "<hotlist ID=\"3\"><ParentID>2147483648</ParentID><Name>call.zel</Name>"
        "<Target>C:\\Rec\\call.zel</Target><IsGroup>0</IsGroup></hotlist>"
        "<hotlist ID=\"2147483647\"><ParentID>0</ParentID><Name>Top</Name>"
        "<IsGroup>1</IsGroup></hotlist></profile>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : "saved and read back");
        CHotLists* store = Loaded();
        EXPECT_EQ(4, store->GetCount());
        EXPECT_EQ("1,0,[Big],[],1", Stored(store, 1));
        EXPECT_EQ("3,1,[call.zel],[C:\\Rec\\call.zel],0", Stored(store, 3));
        EXPECT_EQ("2147483647,0,[Top],[],1", Stored(store, 2147483647));
        EXPECT_EQ(2, store->GetNextID());
        ASSERT_TRUE(Tell(store->Save()).saved);
    }
    EXPECT_TRUE(Told().empty());
}

// Lists and call links whose IDs are no plain number an int holds, or that of
// a list before them, keep their calls over two saves.
TEST_F(HotListsTest, ListsWithOddIdsKeepTheirCallsOverSaves) {
    auto target = [](const OddRecord& r) {
        return IsOddParent(r) ? std::string() : std::string("C:\\Rec\\") + r.name + ".zel";
    };
    std::string content = std::string(kDeclaration) + "<profile>";
    for (const OddRecord& r : OddRecords()) {
        content += "<hotlist";
        if (r.id)
            content += std::string(" ID=\"") + r.id + "\"";
        content += std::string("><ParentID>") + r.parent + "</ParentID><Name>" + r.name +
                   "</Name><Target>" + target(r) + "</Target><IsGroup>" +
                   (IsOddParent(r) ? "1" : "0") + "</IsGroup></hotlist>";
    }
    content += "</profile>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    auto describe = [](const Entry& e) {
        return HeldRecord{e.ID, e.ParentID, std::string(e.Name), std::string(e.Target)};
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        CHotLists* store = Loaded();
        EXPECT_EQ(static_cast<int>(OddRecords().size()), store->GetCount());
        ExpectOddRecordsKept(HeldRecordsOf(store, describe), target);
        ASSERT_TRUE(Tell(store->Save()).saved);
    }
    EXPECT_TRUE(Told().empty());
}

TEST_F(HotListsTest, AnEmptyStoreHandsOutZeroAndIsNotSaved) {
    const std::string content = std::string(kDeclaration) + "<profile version=\"1\"></profile>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    CHotLists* store = Loaded();
    EXPECT_EQ(0, store->GetCount());
    // The first record an adder makes is 0 at the top level, never its own
    // parent -1.
    EXPECT_EQ(0, store->GetNextID());
    EXPECT_FALSE(Tell(store->Save()).saved);
    EXPECT_EQ(content, ReadWholeFile(File()));
}

} // namespace
