// Tests of the call-score store: its default tree, the exact bytes of its
// file, texts that read back as written, tolerant reading of odd files, and
// files that hold nothing or cannot be read.
#include "native/gtest.h"

#include "CallScore.h"
#include "OddRecordIds.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// Answers the message box that tells of an unreadable file, and keeps it.
CAnsweringApp theApp;

namespace {

typedef CCallScore::CALLSCOREENTRY Entry;

const char kCrCrLf[] = "\r\r\n";

std::string Stored(CTreeStore* store, int id) {
    CTreeStore::ENTRY e;
    if (!store->GetEntryCopy(id, e))
        return "missing";
    return std::to_string(e.ID) + "," + std::to_string(e.ParentID) + ",[" + std::string(e.Name) +
           "],[" + std::string(e.Target) + "]," + std::to_string(e.IsGroup);
}

// Every record: parents' IDs ascending, the children of each in store order.
std::vector<std::string> AllStored(CCallScore* store) {
    std::vector<std::string> all;
    std::vector<int> ids;
    for (int key = -1000; key < 1000; ++key) {
        for (Entry* e = store->FindFirst(key, CCallScore::FIND_BY_PARENT); e;
             e = store->FindNext(key, CCallScore::FIND_BY_PARENT))
            ids.push_back(e->ID);
    }
    for (int id : ids)
        all.push_back(Stored(store, id));
    return all;
}

// The default tree's file, as the first save writes it.
const char kDefaultFile[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                            "<CallScoreData NextID=\"3\">\n"
                            "<CallScore>\n"
                            "   <ID>0</ID>\n"
                            "   <ParentID>-1</ParentID>\n"
                            "   <Name>Links to Scored Recordings...</Name>\n"
                            "   <Target></Target>\n"
                            "   <IsGroup>TRUE</IsGroup>\n"
                            "</CallScore>\n"
                            "<CallScore>\n"
                            "   <ID>1</ID>\n"
                            "   <ParentID>0</ParentID>\n"
                            "   <Name>Sample Sales Calls</Name>\n"
                            "   <Target></Target>\n"
                            "   <IsGroup>TRUE</IsGroup>\n"
                            "</CallScore>\n"
                            "<CallScore>\n"
                            "   <ID>2</ID>\n"
                            "   <ParentID>0</ParentID>\n"
                            "   <Name>Sample Customer Service</Name>\n"
                            "   <Target></Target>\n"
                            "   <IsGroup>TRUE</IsGroup>\n"
                            "</CallScore>\n"
                            "</CallScoreData>\n";

const std::vector<std::string> kDefaultRecords = {
    "0,-1,[Links to Scored Recordings...],[],1",
    "1,0,[Sample Sales Calls],[],1",
    "2,0,[Sample Customer Service],[],1",
};

class CallScoreTest : public ::testing::Test {
protected:
    CallScoreTest() : m_folders("ZMCallScore") {
        theApp.m_prompts.clear();
        Told().clear();
    }
    ~CallScoreTest() override { delete CCallScore::GetInstance(); }

    static std::string File() { return CStoreTestFolders::File("CallScore.xml"); }

    static CCallScore* Loaded() {
        delete CCallScore::GetInstance();
        CCallScore* store = CCallScore::GetInstance();
        Tell(store->Load());
        return store;
    }

    CStoreTestFolders m_folders;
};

TEST_F(CallScoreTest, AMissingFileGivesTheDefaultTreeWhichTheFirstSaveWrites) {
    CCallScore* store = Loaded();
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(kDefaultRecords, AllStored(store));
    EXPECT_EQ(3, store->GetNextID());
    EXPECT_FALSE(FileExists(File()));

    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(WithLineEnds(kDefaultFile, kCrCrLf),
              CStoreTestFolders::WithoutNames(ReadWholeFile(File())));
    EXPECT_EQ(kDefaultRecords, AllStored(Loaded()));
}

// The links the call-score tree adds: form group, scorer group, a group made
// below it (2, read back as 1), and links whose texts carry markup, quotes,
// accents and line breaks.
TEST_F(CallScoreTest, RecordsAreWrittenByteForByteAndReadBackAsWritten) {
    CCallScore* store = CCallScore::GetInstance();
    const Entry records[] = {
        {0, -1, "Links to Scored Recordings...", "", 1},
        {3, 0, "Sales & <Support>", "", 1},
        {4, 3, "\"Jos\xe9\" O'Neil", "", 1},
        {7, 4, "Later", "", 2},
        {5, 4, "call & <1>.zel", "D:\\Sales & Support\\call & <1>.zel", 0},
        {6, 7, ">leading", "C:\\Rec\\>leading.zel", 0},
        {8, 7, "two\r\nlines", "C:\\Caf\xe9\\a\"b'.zel", 0},
    };
    for (const Entry& e : records)
        ASSERT_TRUE(store->AddEntry(e));
    ASSERT_TRUE(Tell(store->Save()).saved);

    const std::string expected =
        WithLineEnds("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                     "<CallScoreData NextID=\"9\">\n"
                     "<CallScore>\n   <ID>0</ID>\n   <ParentID>-1</ParentID>\n"
                     "   <Name>Links to Scored Recordings...</Name>\n   <Target></Target>\n"
                     "   <IsGroup>TRUE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>3</ID>\n   <ParentID>0</ParentID>\n"
                     "   <Name>Sales &amp; &lt;Support&gt;</Name>\n   <Target></Target>\n"
                     "   <IsGroup>TRUE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>4</ID>\n   <ParentID>3</ParentID>\n"
                     "   <Name>\"Jos\xe9\" O'Neil</Name>\n   <Target></Target>\n"
                     "   <IsGroup>TRUE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>7</ID>\n   <ParentID>4</ParentID>\n"
                     "   <Name>Later</Name>\n   <Target></Target>\n"
                     "   <IsGroup>TRUE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>5</ID>\n   <ParentID>4</ParentID>\n"
                     "   <Name>call &amp; &lt;1&gt;.zel</Name>\n"
                     "   <Target>D:\\Sales &amp; Support\\call &amp; &lt;1&gt;.zel</Target>\n"
                     "   <IsGroup>FALSE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>6</ID>\n   <ParentID>7</ParentID>\n"
                     "   <Name>&gt;leading</Name>\n   <Target>C:\\Rec\\&gt;leading.zel</Target>\n"
                     "   <IsGroup>FALSE</IsGroup>\n</CallScore>\n"
                     "<CallScore>\n   <ID>8</ID>\n   <ParentID>7</ParentID>\n"
                     "   <Name>two&#13;&#10;lines</Name>\n"
                     "   <Target>C:\\Caf\xe9\\a\"b'.zel</Target>\n"
                     "   <IsGroup>FALSE</IsGroup>\n</CallScore>\n"
                     "</CallScoreData>\n",
                     kCrCrLf);
    EXPECT_EQ(expected, CStoreTestFolders::WithoutNames(ReadWholeFile(File())));

    store = Loaded();
    EXPECT_TRUE(Told().empty());
    ASSERT_EQ(7, store->GetCount());
    for (const Entry& e : records) {
        Entry read;
        ASSERT_TRUE(store->GetEntryCopy(e.ID, read)) << e.ID;
        EXPECT_EQ(e.ParentID, read.ParentID) << e.ID;
        EXPECT_STREQ(e.Name, read.Name) << e.ID;
        EXPECT_STREQ(e.Target, read.Target) << e.ID;
        EXPECT_EQ(e.IsGroup ? 1 : 0, read.IsGroup) << e.ID;
    }
    // Store order is file order.
    EXPECT_EQ(6, store->FindFirst(7, CCallScore::FIND_BY_PARENT)->ID);
    EXPECT_EQ(8, store->FindNext(7, CCallScore::FIND_BY_PARENT)->ID);
    // A second round leaves the file as it was.
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(expected, CStoreTestFolders::WithoutNames(ReadWholeFile(File())));
}

// A file may hold the highest ID an int has, or numbers beyond it: every
// record stays, and new ones take IDs that no record has, never negative ones.
TEST_F(CallScoreTest, IdsAtAndBeyondTheIntLimitKeepEveryRecordAndNewIdsStayFree) {
    const char* const node = "<CallScore><ID>%s</ID><ParentID>0</ParentID><Name>%s</Name>"
                             "<IsGroup>TRUE</IsGroup></CallScore>";
    std::string content = "<CallScoreData><CallScore><ID>0</ID><ParentID>-1</ParentID>"
                          "<Name>root</Name><IsGroup>TRUE</IsGroup></CallScore>";
    const char* const nodes[][2] = {{"2147483647", "at the limit"}, {"1", "one"},
                                    {"3000000000", "beyond"},       {"99999999999", "far beyond"},
                                    {"", "without an ID"},          {"-5000000000", "below"}};
    for (const auto& n : nodes) {
        char text[256];
        snprintf(text, sizeof text, node, n[0], n[1]);
        content += text;
    }
    content += "</CallScoreData>";
    ASSERT_TRUE(WriteWholeFile(File(), content));

    const std::vector<std::string> expected = {
        "0,-1,[root],[],1",      "2147483647,0,[at the limit],[],1",
        "1,0,[one],[],1",        "2,0,[beyond],[],1",
        "3,0,[far beyond],[],1", "4,0,[without an ID],[],1",
        "5,0,[below],[],1",
    };
    CCallScore* store = Loaded();
    EXPECT_EQ(expected, AllStored(store));
    EXPECT_EQ(6, store->GetNextID());
    ASSERT_TRUE(store->AddEntry({store->GetNextID(), 0, "new", "", 1}));
    EXPECT_EQ(7, store->GetNextID());
    // A gap below the limit is taken before the IDs above it.
    ASSERT_TRUE(store->RemoveEntry(3));
    EXPECT_EQ(3, store->GetNextID());

    ASSERT_TRUE(Tell(store->Save()).saved);
    std::vector<std::string> saved = expected;
    saved.erase(saved.begin() + 4);
    saved.push_back("6,0,[new],[],1");
    EXPECT_EQ(saved, AllStored(Loaded()));
    EXPECT_TRUE(Told().empty());
}

// A node whose ID is no number takes a free ID too (it read as 0 and was
// dropped as the root's duplicate), and a node whose parent is a number beyond
// an int follows the node the file gave that number; one that names no node
// is at the top level, where the root is the only node, so it goes below the
// root (it was held at the limit, below whichever node has the highest ID an
// int has).
TEST_F(CallScoreTest, ChildrenFollowANodeRenumberedFromBeyondAnInt) {
    const char* const node = "<CallScore><ID>%s</ID><ParentID>%s</ParentID><Name>%s</Name>"
                             "<IsGroup>TRUE</IsGroup></CallScore>";
    const char* const nodes[][3] = {
        {"0", "-1", "root"},           {"2147483647", "0", "at the limit"},
        {"3000000000", "0", "beyond"}, {"7", "3000000000", "below beyond"},
        {"x1", "0", "no number"},      {"8", "3000000001", "a parent nobody has"},
    };
    std::string content = "<CallScoreData>";
    for (const auto& n : nodes) {
        char text[256];
        snprintf(text, sizeof text, node, n[0], n[1], n[2]);
        content += text;
    }
    content += "</CallScoreData>";
    ASSERT_TRUE(WriteWholeFile(File(), content));

    const std::vector<std::string> expected = {
        "0,-1,[root],[],1",     "2147483647,0,[at the limit],[],1", "1,0,[beyond],[],1",
        "2,0,[no number],[],1", "8,0,[a parent nobody has],[],1",   "7,1,[below beyond],[],1",
    };
    CCallScore* store = Loaded();
    EXPECT_EQ(expected, AllStored(store));
    EXPECT_EQ(3, store->GetNextID());
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(expected, AllStored(Loaded()));
    EXPECT_TRUE(Told().empty());
}

// Nodes whose IDs are no plain number an int holds, or that of a node before
// them, keep their place and the nodes below them over two saves.
TEST_F(CallScoreTest, NodesWithOddIdsAreKeptWithTheirChildrenOverSaves) {
    auto target = [](const OddRecord& r) {
        return IsOddParent(r) ? std::string() : std::string("C:\\Rec\\") + r.name + ".zel";
    };
    std::string content = "<CallScoreData>";
    for (const OddRecord& r : OddRecords()) {
        content += "<CallScore>";
        if (r.id)
            content += std::string("<ID>") + r.id + "</ID>";
        content += std::string("<ParentID>") + r.parent + "</ParentID><Name>" + r.name +
                   "</Name><Target>" + target(r) + "</Target><IsGroup>" +
                   (IsOddParent(r) ? "TRUE" : "FALSE") + "</IsGroup></CallScore>";
    }
    content += "</CallScoreData>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    auto describe = [](const Entry& e) {
        return HeldRecord{e.ID, e.ParentID, std::string(e.Name), std::string(e.Target)};
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        CCallScore* store = Loaded();
        EXPECT_EQ(static_cast<int>(OddRecords().size()), store->GetCount());
        ExpectOddRecordsKept(HeldRecordsOf(store, describe), target);
        ASSERT_TRUE(Tell(store->Save()).saved);
    }
    EXPECT_TRUE(Told().empty());
}

// Files written by hand or by other versions: what is a node and what is not.
TEST_F(CallScoreTest, OddButWellFormedFilesLoadWhatTheyCan) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"IsGroup texts", // only TRUE in any case makes a group
         "<CallScoreData>"
         "<CallScore><ID>1</ID><ParentID>-1</ParentID><IsGroup>true</IsGroup></CallScore>"
         "<CallScore><ID>2</ID><ParentID>1</ParentID><IsGroup>yes</IsGroup></CallScore>"
         "<CallScore><ID>3</ID><ParentID>1</ParentID><IsGroup>1</IsGroup></CallScore>"
         "</CallScoreData>",
         {"1,-1,[],[],1", "2,1,[],[],0", "3,1,[],[],0"}},
        {"no IsGroup, no node",
         "<CallScoreData>"
         "<CallScore><ID>1</ID><ParentID>-1</ParentID><Name>kept</Name><IsGroup>TRUE</IsGroup>"
         "</CallScore>"
         "<CallScore><ID>2</ID><ParentID>1</ParentID><Name>lost</Name></CallScore>"
         "<CallScore><ID>3</ID><ParentID>1</ParentID><IsGroup></IsGroup></CallScore>"
         "</CallScoreData>",
         {"1,-1,[kept],[],1"}},
        {"a second node of one ID takes a free one",
         "<CallScoreData>"
         "<CallScore><ID>4</ID><ParentID>-1</ParentID><Name>first</Name><IsGroup>TRUE</IsGroup>"
         "</CallScore>"
         "<CallScore><ID>4</ID><ParentID>-1</ParentID><Name>second</Name><IsGroup>TRUE</IsGroup>"
         "</CallScore>"
         "</CallScoreData>",
         {"4,-1,[first],[],1", "5,4,[second],[],1"}},
        // Below the store's root, in any case: another root is another
        // program's file, set aside as damaged (test_SharedFiles.cpp).
        {"nested, any case, other elements and comments skipped",
         "<?xml version=\"1.0\"?>\n<callscoredata><!-- kept --><Old><callscore><id>1</id>"
         "<parentid>-1</parentid><name>deep</name><isgroup>TRUE</isgroup></callscore></Old>"
         "<Other><ID>9</ID><IsGroup>TRUE</IsGroup></Other>"
         "<CALLSCORE><ID>2</ID><ParentID>1</ParentID><Target>C:\\a.zel</Target>"
         "<IsGroup>FALSE</IsGroup></CALLSCORE></callscoredata>",
         {"1,-1,[deep],[],1", "2,1,[],[C:\\a.zel],0"}},
        // An ID that is no number takes a free one; a parent that is none and
        // names no node, or no parent, is the top level, and so below the root
        // there.
        {"numbers that are none, missing ones -1",
         "<CallScoreData>"
         "<CallScore><ID>0</ID><ParentID>-1</ParentID><IsGroup>TRUE</IsGroup></CallScore>"
         "<CallScore><ID> 12abc</ID><IsGroup>TRUE</IsGroup></CallScore>"
         "<CallScore><ID>13</ID><ParentID>x</ParentID><IsGroup>TRUE</IsGroup></CallScore>"
         "</CallScoreData>",
         {"0,-1,[],[],1", "14,0,[],[],1", "13,0,[],[],1"}},
        // A node without an ID takes one of its own where the file puts it,
        // at the top level without a parent; the first group there is the
        // root, below which go the other nodes there and the nodes that the
        // tree would not reach, such as one of its own parent, which a tree
        // would fill without end.
        {"nodes that are their own parents go below the root",
         "<CallScoreData>"
         "<CallScore><Name>nobody</Name><IsGroup>TRUE</IsGroup></CallScore>"
         "<CallScore><ID>5</ID><ParentID>5</ParentID><IsGroup>TRUE</IsGroup></CallScore>"
         "<CallScore><ID>6</ID><ParentID>-1</ParentID><IsGroup>TRUE</IsGroup></CallScore>"
         "<CallScore><Name>nobody else</Name><IsGroup>FALSE</IsGroup></CallScore>"
         "<CallScore><ID>9</ID><ParentID>4</ParentID><Target>C:\\lost.zel</Target>"
         "<IsGroup>FALSE</IsGroup></CallScore>"
         "</CallScoreData>",
         {"10,-1,[nobody],[],1", "5,10,[],[],1", "6,10,[],[],1", "11,10,[nobody else],[],0",
          "9,10,[],[C:\\lost.zel],0"}},
        {"LF line ends and CDATA",
         "<CallScoreData>\n<CallScore>\n <ID>1</ID>\n <ParentID>-1</ParentID>\n"
         " <Name><![CDATA[a & b]]></Name>\n <IsGroup>TRUE</IsGroup>\n</CallScore>\n"
         "</CallScoreData>\n",
         {"1,-1,[a & b],[],1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), c.content));
        CCallScore* store = Loaded();
        EXPECT_EQ(c.records, AllStored(store));
        EXPECT_EQ(static_cast<int>(c.records.size()), store->GetCount());
        EXPECT_TRUE(Told().empty());
        EXPECT_EQ(std::vector<std::string>{"CallScore.xml"}, CStoreTestFolders::Names());
    }
}

// Files that hold no node give the default tree with its root, where the
// scored calls go; only a file that may hold the user's links is kept aside,
// and the user told.
TEST_F(CallScoreTest, FilesWithoutNodesGiveTheDefaultTree) {
    struct Case {
        const char* name;
        std::string content;
        bool unreadable;
    };
    const Case cases[] = {
        {"zero bytes", "", false},
        {"blanks", " \r\r\n\t\r\n", false},
        {"declaration only", "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n", false},
        {"a root without nodes", "<CallScoreData>\r\r\n</CallScoreData>\r\r\n", false},
        {"cut short", "<CallScoreData>\r\r\n<CallScore>\r\r\n   <ID>5</ID>\r\r\n   <Na", true},
        // Parsed, but nothing read from what they hold.
        {"plain text", "Links to Scored Recordings...\r\r\n", true},
        {"nodes without their group flag",
         "<CallScoreData><CallScore><ID>1</ID><ParentID>-1</ParentID><Name>Sales</Name>"
         "</CallScore></CallScoreData>",
         true},
        {"nested 5,000 deep", "<CallScoreData>" + NestedElements(5000) + "</CallScoreData>", true},
        {"unescaped ampersand", "<CallScoreData><CallScore><Name>A & B</Name></CallScore>", true},
        {"end tags crossed", "<CallScoreData><CallScore></CallScoreData></CallScore>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), c.content));
        Told().clear();
        CCallScore* store = Loaded();
        EXPECT_EQ(kDefaultRecords, AllStored(store));
        std::vector<std::string> names = CStoreTestFolders::Names();
        if (!c.unreadable) {
            EXPECT_TRUE(Told().empty());
            EXPECT_EQ(std::vector<std::string>{"CallScore.xml"}, names);
            EXPECT_EQ(c.content, ReadWholeFile(File()));
        } else {
            ASSERT_EQ(1u, names.size());
            ASSERT_TRUE(IsUnreadableBackupOf(names[0], "CallScore.xml")) << names[0];
            EXPECT_EQ(c.content, ReadWholeFile(CStoreTestFolders::Folder() + names[0]));
            ASSERT_EQ(1u, Told().size());
            EXPECT_NE(std::string::npos, Told()[0].find(names[0])) << Told()[0];
            DeleteFileA((CStoreTestFolders::Folder() + names[0]).c_str());
        }
        // The defaults are saved in the file's place.
        ASSERT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ(WithLineEnds(kDefaultFile, kCrCrLf),
                  CStoreTestFolders::WithoutNames(ReadWholeFile(File())));
        EXPECT_EQ(std::vector<std::string>{"CallScore.xml"}, CStoreTestFolders::Names());
    }
}

// Every node removed: nothing is written, so the tree comes back at the next
// start; and a new node is never -1, the top level's parent, nor an ID that a
// removed node had.
TEST_F(CallScoreTest, AnEmptyStoreHandsOutANewIdAndLeavesTheFile) {
    CCallScore* store = Loaded();
    ASSERT_TRUE(Tell(store->Save()).saved);
    const std::string before = ReadWholeFile(File());
    for (int id = 0; id < 3; ++id)
        ASSERT_TRUE(store->RemoveEntry(id));
    EXPECT_EQ(0, store->GetCount());
    EXPECT_EQ(3, store->GetNextID());
    EXPECT_EQ(nullptr, store->FindNext(0, CCallScore::FIND_BY_PARENT));
    EXPECT_FALSE(Tell(store->Save()).saved);
    EXPECT_EQ(before, ReadWholeFile(File()));
    EXPECT_EQ(kDefaultRecords, AllStored(Loaded()));
}

// A file that turned unreadable while the program ran is kept aside by the
// save, not overwritten.
TEST_F(CallScoreTest, ASaveKeepsAnUnreadableFileAside) {
    CCallScore* store = Loaded();
    const std::string broken = "<CallScoreData><CallScore>";
    ASSERT_TRUE(WriteWholeFile(File(), broken));
    ASSERT_TRUE(Tell(store->Save()).saved);
    std::vector<std::string> names = CStoreTestFolders::Names();
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("CallScore.xml", names[0]);
    ASSERT_TRUE(IsUnreadableBackupOf(names[1], "CallScore.xml")) << names[1];
    EXPECT_EQ(broken, ReadWholeFile(CStoreTestFolders::Folder() + names[1]));
    EXPECT_EQ(WithLineEnds(kDefaultFile, kCrCrLf),
              CStoreTestFolders::WithoutNames(ReadWholeFile(File())));
}

// A read-only file is the user's to keep, as the other stores keep theirs; the
// session's changes go to a copy the user is told of.
TEST_F(CallScoreTest, AReadOnlyFileIsNotReplacedAndTheChangesAreKeptAside) {
    ASSERT_TRUE(Tell(Loaded()->Save()).saved);
    const std::string before = ReadWholeFile(File());
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    CCallScore* store = Loaded();
    ASSERT_TRUE(store->AddEntry({3, 1, "call.zel", "C:\\call.zel", 0}));
    EXPECT_FALSE(Tell(store->Save()).saved);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(before, ReadWholeFile(File()));
    EXPECT_EQ(std::vector<std::string>{"CallScore.xml"}, CStoreTestFolders::Names());
    const std::string copy = CStoreTestFolders::UnsavedCopy("CallScore.xml");
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find(copy)) << Told()[0];
    const std::string kept = ReadWholeFile(copy);
    EXPECT_NE(std::string::npos, kept.find("<Target>C:\\call.zel</Target>")) << kept;
}

TEST_F(CallScoreTest, OneStoreExistsUntilItIsDeleted) {
    CCallScore* store = CCallScore::GetInstance();
    EXPECT_EQ(store, CCallScore::GetInstance());
    EXPECT_EQ(0, store->GetCount());
    ASSERT_TRUE(store->AddEntry({0, -1, "root", "", 1}));
    delete store;
    CCallScore* again = CCallScore::GetInstance();
    EXPECT_EQ(0, again->GetCount());
}

} // namespace
