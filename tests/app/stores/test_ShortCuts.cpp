// Tests of the shortcut store and, through it, of the tree store that the
// hot-list store shares: the file's layout and round trip, tolerant and
// malformed reads, the unreadable file that is kept, and the queries.
#include "native/gtest.h"
#include "native/tinyxml.h"

#include "OddRecordIds.h"
#include "ShortCuts.h"
#include "StoreSaves.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/HostTools.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/TraceCapture.h"

#include <windows.h>

#include <limits>
#include <string>
#include <vector>

// Answers the message box that tells of an unreadable file, and keeps it.
CAnsweringApp theApp;

namespace {

typedef CShortCuts::SHORTCUTENTRY Entry;

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

std::string Describe(const Entry& e) {
    return std::to_string(e.ID) + "," + std::to_string(e.ParentID) + ",[" + std::string(e.Name) +
           "],[" + std::string(e.Target) + "]," + std::to_string(e.IsGroup);
}

// The record of the ID as the store holds it, or "missing".
std::string Stored(CShortCuts* store, int id) {
    Entry copy;
    return store->GetEntryCopy(id, copy) ? Describe(copy) : "missing";
}

// The IDs of the records below the parent, in store order, by the children walk
// the trees use.
std::vector<int> Children(CShortCuts* store, int parent) {
    std::vector<int> ids;
    for (Entry* e = store->FindFirst(parent, CShortCuts::FIND_BY_PARENT); e;
         e = store->FindNext(parent, CShortCuts::FIND_BY_PARENT))
        ids.push_back(e->ID);
    return ids;
}

class ShortCutsTest : public ::testing::Test {
protected:
    ShortCutsTest() : m_folders("ZMShortCuts") {
        theApp.m_prompts.clear();
        Told().clear();
    }
    ~ShortCutsTest() override { delete CShortCuts::GetInstance(); }

    static std::string File() { return CStoreTestFolders::File("shortcut.xml"); }

    // A fresh store, loaded from what is on disk.
    static CShortCuts* Loaded() {
        delete CShortCuts::GetInstance();
        CShortCuts* store = CShortCuts::GetInstance();
        Tell(store->Load());
        return store;
    }
    static CShortCuts* LoadedFrom(const std::string& content) {
        EXPECT_TRUE(WriteWholeFile(File(), content));
        return Loaded();
    }
    // A fresh, empty store holding the records.
    static CShortCuts* Holding(const std::vector<Entry>& records) {
        delete CShortCuts::GetInstance();
        CShortCuts* store = CShortCuts::GetInstance();
        for (const Entry& e : records)
            EXPECT_TRUE(store->AddEntry(e)) << Describe(e);
        return store;
    }

    CStoreTestFolders m_folders;
};

TEST_F(ShortCutsTest, AMissingFileGivesTheDefaultGroupWithoutAWord) {
    CShortCuts* store = Loaded();
    EXPECT_EQ(1, store->GetCount());
    EXPECT_EQ("0,-1,[Shortcuts to Sources..],[],1", Stored(store, 0));
    EXPECT_EQ(1, store->GetNextID());
    EXPECT_TRUE(Told().empty());
    EXPECT_FALSE(FileExists(File()));

    // An empty file holds nothing to keep: it is read as a missing one.
    store = LoadedFrom("");
    EXPECT_EQ(1, store->GetCount());
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(std::vector<std::string>{"shortcut.xml"}, CStoreTestFolders::Names());
}

// Names and paths as users type them: markup characters, quotes, runs of
// blanks, a name of blanks alone, accented letters of the ANSI code page and an
// entity that is only text.
TEST_F(ShortCutsTest, EveryFieldReadsBackAsWritten) {
    const std::vector<Entry> records = {
        {0, -1, "Shortcuts to Sources..", "", 1},
        {4, 0, "Sales & Support <EMEA>", "D:\\Sales & Support\\<new>", 1},
        {2, 4, "\"Quoted\" and 'single'", "C:\\Rec\\It's \"here\"", 0},
        {9, 4, "Two  blanks  inside ", "  C:\\A  B", 0},
        {3, 0, "   ", "", 1},
        {5, 0, "Jos\xe9 M\xfcller", "C:\\Aufnahmen\\Caf\xe9", 0},
        {6, 0, "Tom &amp; Jerry", "", 0},
        {7, 6, "", "C:\\In a shortcut", 0},
    };
    ASSERT_TRUE(Tell(Holding(records)->Save()).saved);

    const std::string bytes = ReadWholeFile(File());
    EXPECT_EQ(0u, bytes.find(kDeclaration)) << bytes;
    // The declaration is true: accented letters are UTF-8, never raw ANSI.
    EXPECT_NE(std::string::npos, bytes.find("Jos\xc3\xa9 M\xc3\xbcller")) << bytes;
    EXPECT_EQ(std::string::npos, bytes.find("Jos\xe9")) << bytes;

    CShortCuts* store = Loaded();
    EXPECT_TRUE(Told().empty());
    ASSERT_EQ(static_cast<int>(records.size()), store->GetCount());
    for (const Entry& e : records)
        EXPECT_EQ(Describe(e), Stored(store, e.ID));
    EXPECT_EQ((std::vector<int>{4, 3, 5, 6}), Children(store, 0));
    EXPECT_EQ((std::vector<int>{2, 9}), Children(store, 4));
    EXPECT_EQ(std::vector<int>{7}, Children(store, 6));
    EXPECT_EQ(10, store->GetNextID());
}

TEST_F(ShortCutsTest, TheFileHoldsOneElementPerRecordInStoreOrder) {
    ASSERT_TRUE(
        Tell(Holding({{3, -1, "Top", "", 1}, {1, 3, "Calls", "C:\\Calls", 0}})->Save()).saved);
    TiXmlDocument document;
    document.Parse(ReadWholeFile(File()).c_str());
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    TiXmlElement* root = document.RootElement();
    ASSERT_NE(nullptr, root);
    EXPECT_STREQ("profile", root->Value());
    EXPECT_STREQ("1", root->Attribute("version"));

    const char* expected[][5] = {{"3", "-1", "Top", nullptr, "1"},
                                 {"1", "3", "Calls", "C:\\Calls", "0"}};
    const char* childNames[] = {"ParentID", "Name", "Target", "IsGroup"};
    int index = 0;
    for (TiXmlElement* record = root->FirstChildElement(); record;
         record = record->NextSiblingElement(), ++index) {
        ASSERT_LT(index, 2);
        SCOPED_TRACE(index);
        EXPECT_STREQ("shortcut", record->Value());
        EXPECT_STREQ(expected[index][0], record->Attribute("ID"));
        TiXmlElement* child = record->FirstChildElement();
        for (int c = 0; c < 4; ++c, child = child ? child->NextSiblingElement() : nullptr) {
            ASSERT_NE(nullptr, child) << childNames[c];
            EXPECT_STREQ(childNames[c], child->Value());
            if (expected[index][c + 1])
                EXPECT_STREQ(expected[index][c + 1], child->GetText());
            else
                EXPECT_EQ(nullptr, child->GetText()); // a group's empty target
        }
        EXPECT_EQ(nullptr, child);
    }
    EXPECT_EQ(2, index);
}

// Files written by other tools or older versions: LF, CR LF and CR CR LF line
// ends, and ANSI bytes under a UTF-8 declaration.
TEST_F(ShortCutsTest, LineEndsAndOldAnsiFilesAreRead) {
    const std::string body = "<profile version=\"1\">\n"
                             " <shortcut ID=\"0\">\n  <ParentID>-1</ParentID>\n"
                             "  <Name>Shortcuts to Sources..</Name>\n  <Target />\n"
                             "  <IsGroup>1</IsGroup>\n </shortcut>\n"
                             " <shortcut ID=\"1\">\n  <ParentID>0</ParentID>\n"
                             "  <Name>Caf\xe9  Calls</Name>\n  <Target>C:\\Caf\xe9</Target>\n"
                             "  <IsGroup>0</IsGroup>\n </shortcut>\n</profile>\n";
    const char* lineEnds[] = {"\n", "\r\n", "\r\r\n"};
    for (const char* lineEnd : lineEnds) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
        CShortCuts* store = LoadedFrom(WithLineEnds(kDeclaration + body, lineEnd));
        EXPECT_TRUE(Told().empty());
        ASSERT_EQ(2, store->GetCount());
        EXPECT_EQ("0,-1,[Shortcuts to Sources..],[],1", Stored(store, 0));
        EXPECT_EQ("1,0,[Caf\xe9  Calls],[C:\\Caf\xe9],0", Stored(store, 1));
        // Saved again as UTF-8, it reads back the same.
        ASSERT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ("1,0,[Caf\xe9  Calls],[C:\\Caf\xe9],0", Stored(Loaded(), 1));
    }
}

// Well-formed files that are not quite what the store writes: it loads what it
// can, silently, and keeps each record's values or their defaults. A ParentID
// of 0 names the root group where one is in the file.
TEST_F(ShortCutsTest, OddButWellFormedFilesLoadWhatTheyCan) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> records; // in ID order of the checks below
        std::vector<int> ids;
    };
    const std::string root =
        "<shortcut ID=\"0\"><ParentID>-1</ParentID><Name>r</Name><IsGroup>1</IsGroup></shortcut>";
    const std::string rootRecord = "0,-1,[r],[],1";
    const Case cases[] = {
        {"another version",
         "<profile version=\"7\"><shortcut ID=\"2\"><ParentID>-1</ParentID><Name>A</Name>"
         "<Target>T</Target><IsGroup>1</IsGroup></shortcut></profile>",
         {"2,-1,[A],[T],1"},
         {2}},
        {"a second record of one ID takes a free one",
         "<profile>" + root +
             "<shortcut ID=\"1\"><Name>first</Name></shortcut>"
             "<shortcut ID=\"1\"><Name>second</Name></shortcut></profile>",
         {rootRecord, "1,0,[first],[],0", "2,0,[second],[],0"},
         {0, 1, 2}},
        // Without a record 0 or a group at the top level, the records below 0
        // go to the top level.
        {"a missing or bad ID takes a free one",
         "<profile><shortcut><ParentID>-1</ParentID><Name>no id</Name></shortcut>"
         "<shortcut ID=\"x\"><Name>bad id</Name></shortcut>"
         "<shortcut ID=\"3\"><Name>three</Name></shortcut></profile>",
         {"4,-1,[no id],[],0", "3,-1,[three],[],0", "5,-1,[bad id],[],0"},
         {4, 3, 5}},
        {"missing and bad children take their defaults",
         "<profile>" + root +
             "<shortcut ID=\"5\"><IsGroup>yes</IsGroup><ParentID>z</ParentID>"
             "</shortcut></profile>",
         {rootRecord, "5,0,[],[],0"},
         {0, 5}},
        {"records below another element are not the root's",
         "<profile>" + root +
             "<group><shortcut ID=\"1\"><Name>nested</Name></shortcut></group>"
             "<shortcut ID=\"2\"><Name>top</Name><shortcut ID=\"3\"/></shortcut></profile>",
         {rootRecord, "2,0,[top],[],0"},
         {0, 2}},
        // Without a group at the top level, records that hang nowhere go there.
        {"a parent that does not exist",
         "<profile><shortcut ID=\"8\"><ParentID>42</ParentID><Name>orphan</Name>"
         "<IsGroup>0</IsGroup></shortcut></profile>",
         {"8,-1,[orphan],[],0"},
         {8}},
        {"records that are their own parents, -1 taking a new ID",
         "<profile><shortcut ID=\"-1\"><ParentID>-1</ParentID><Name>loop</Name></shortcut>"
         "<shortcut ID=\"2\"><ParentID>2</ParentID></shortcut>"
         "<shortcut ID=\"2\"><ParentID>-1</ParentID><Name>two</Name></shortcut></profile>",
         {"2,-1,[],[],0", "3,-1,[loop],[],0", "4,-1,[two],[],0"},
         {2, 3, 4}},
        {"hot-list records and comments are passed over",
         "<profile>" + root +
             "<!-- note --><hotlist ID=\"1\"><Name>call</Name></hotlist>"
             "<Shortcut ID=\"2\"/><shortcut ID=\"4\"><Name>kept</Name></shortcut></profile>",
         {rootRecord, "4,0,[kept],[],0"},
         {0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CShortCuts* store = LoadedFrom(kDeclaration + c.content);
        EXPECT_TRUE(Told().empty());
        EXPECT_EQ(static_cast<int>(c.records.size()), store->GetCount());
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(c.records[i], Stored(store, c.ids[i]));
    }
}

// A record the tree would never reach from the top level is shown below the
// root and saved with the rest: the file never shrinks. The loop of two keeps
// its inner link; ID -1, the top level's key, is given a new one.
TEST_F(ShortCutsTest, RecordsThatHangNowhereAreKeptBelowTheRoot) {
    const std::string content =
        std::string(kDeclaration) +
        "<profile>"
        "<shortcut ID=\"3\"><ParentID>0</ParentID><Name>before its group</Name></shortcut>"
        "<shortcut ID=\"0\"><ParentID>-1</ParentID><Name>root</Name><IsGroup>1</IsGroup>"
        "</shortcut>"
        "<shortcut ID=\"1\"><ParentID>0</ParentID><Name>group</Name><IsGroup>1</IsGroup>"
        "</shortcut>"
        "<shortcut ID=\"5\"><ParentID>5</ParentID><Name>self</Name></shortcut>"
        "<shortcut ID=\"6\"><ParentID>42</ParentID><Name>lost group</Name></shortcut>"
        "<shortcut ID=\"7\"><ParentID>8</ParentID><Name>loop a</Name><IsGroup>1</IsGroup>"
        "</shortcut>"
        "<shortcut ID=\"8\"><ParentID>7</ParentID><Name>loop b</Name><IsGroup>1</IsGroup>"
        "</shortcut>"
        "<shortcut ID=\"-1\"><ParentID>1</ParentID><Name>minus one</Name></shortcut>"
        "<shortcut ID=\"-1\"><ParentID>-1</ParentID><Name>both minus one</Name></shortcut>"
        "</profile>";
    CShortCuts* store = LoadedFrom(content);
    EXPECT_TRUE(Told().empty());
    const std::vector<std::string> expected = {
        "3,0,[before its group],[],0",
        "0,-1,[root],[],1",
        "1,0,[group],[],1",
        "5,0,[self],[],0",
        "6,0,[lost group],[],0",
        "7,0,[loop a],[],1",
        "8,7,[loop b],[],1",
        "9,1,[minus one],[],0",
        "10,0,[both minus one],[],0",
    };
    const std::vector<int> ids = {3, 0, 1, 5, 6, 7, 8, 9, 10};
    auto check = [&](CShortCuts* loaded) {
        ASSERT_EQ(static_cast<int>(expected.size()), loaded->GetCount());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(expected[i], Stored(loaded, ids[i]));
        EXPECT_EQ((std::vector<int>{0}), Children(loaded, -1));
        EXPECT_EQ((std::vector<int>{3, 1, 5, 6, 7, 10}), Children(loaded, 0));
    };
    check(store);
    ASSERT_TRUE(Tell(store->Save()).saved);
    check(Loaded());
}

TEST_F(ShortCutsTest, AFileWithoutRecordsGivesAnEmptyStoreThatIsNotSaved) {
    const std::string content = std::string(kDeclaration) + "<profile version=\"1\" />\n";
    CShortCuts* store = LoadedFrom(content);
    EXPECT_EQ(0, store->GetCount());
    EXPECT_EQ(0, store->GetNextID());
    EXPECT_FALSE(Tell(store->Save()).saved);
    EXPECT_EQ(content, ReadWholeFile(File()));
}

// A file that is there but cannot be read holds the user's shortcuts: it is
// moved aside, the user told where it went, and the defaults saved later do not
// replace it.
TEST_F(ShortCutsTest, AnUnreadableFileIsMovedAsideAndTheUserTold) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\"?>\n<profile version=\"1\"><shortcut ID=\"1\"><Na"},
        {"end tags crossed", "<profile><shortcut ID=\"1\"></profile></shortcut>"},
        {"not markup", "Shortcuts to Sources..\r\n"},
        // TinyXML's recursion ran out of stack on it, at every start.
        {"nested 5,000 deep", "<profile>" + NestedElements(5000) + "</profile>"},
        {"a NUL byte", std::string("<profile version=\"1\">\0</profile>", 29)},
        {"saved as UTF-16", std::string("\xFF\xFE<\0p\0/\0>\0", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), c.content));
        Told().clear();
        CTraceCapture trace;
        CShortCuts* store = Loaded();
        EXPECT_EQ(1, store->GetCount());
        EXPECT_EQ("0,-1,[Shortcuts to Sources..],[],1", Stored(store, 0));

        std::vector<std::string> names = CStoreTestFolders::Names();
        ASSERT_EQ(1u, names.size());
        ASSERT_TRUE(IsUnreadableBackupOf(names[0], "shortcut.xml")) << names[0];
        const std::string backup = CStoreTestFolders::Folder() + names[0];
        EXPECT_EQ(c.content, ReadWholeFile(backup));
        ASSERT_EQ(1u, Told().size());
        EXPECT_NE(std::string::npos, Told()[0].find(backup)) << Told()[0];
        EXPECT_TRUE(trace.Holds("cannot be read; kept as")) << trace.Text();

        // Saving works again, beside the kept file.
        EXPECT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ(1, Loaded()->GetCount());
        EXPECT_EQ(2u, CStoreTestFolders::Names().size());
        EXPECT_EQ(1u, Told().size());
        DeleteFileA(backup.c_str());
        DeleteFileA(File().c_str());
    }
}

// A folder of the file's name cannot be opened: it is no damaged file to set
// aside. The program starts with the defaults, the user is told, and a save
// fails and keeps the session's shortcuts aside, leaving the folder as it is.
TEST_F(ShortCutsTest, AFolderOfTheFilesNameIsLeftAndNeverSavedOver) {
    ASSERT_TRUE(CreateDirectoryA(File().c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(File() + "\\inside.txt", "kept"));
    CShortCuts* store = Loaded();
    EXPECT_EQ(1, store->GetCount());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find("could not be read")) << Told()[0];
    EXPECT_TRUE(store->AddEntry({1, 0, "new", "C:\\New", 0}));
    EXPECT_FALSE(Tell(store->Save()).saved);
    EXPECT_EQ("kept", ReadWholeFile(File() + "\\inside.txt"));
    EXPECT_EQ(std::vector<std::string>{"shortcut.xml"}, CStoreTestFolders::Names());
    const std::string copy = CStoreTestFolders::UnsavedCopy("shortcut.xml");
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(2u, Told().size());
    EXPECT_NE(std::string::npos, Told()[1].find(copy)) << Told()[1];
    RemoveFolderTree(File());
}

TEST_F(ShortCutsTest, AnUnreadableFileThatCannotBeMovedIsNeverSavedOver) {
    const std::string broken = "<profile><shortcut ID=\"1\">";
    ASSERT_TRUE(WriteWholeFile(File(), broken));
    // Held open without delete sharing, the file cannot be renamed.
    HANDLE held = CreateFileA(File().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    CShortCuts* store = Loaded();

    EXPECT_EQ(1, store->GetCount());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find("cannot save")) << Told()[0];
    EXPECT_TRUE(store->AddEntry({1, 0, "new", "C:\\New", 0}));
    EXPECT_FALSE(Tell(store->Save()).saved);
    CloseHandle(held);
    EXPECT_EQ(broken, ReadWholeFile(File()));
    EXPECT_EQ(std::vector<std::string>{"shortcut.xml"}, CStoreTestFolders::Names());
    // The session's shortcut is not lost with it.
    const std::string copy = CStoreTestFolders::UnsavedCopy("shortcut.xml");
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(2u, Told().size());
    EXPECT_NE(std::string::npos, Told()[1].find(copy)) << Told()[1];
}

// The old file stays; the session's changes are kept in a copy of the same
// format in the user's own configuration folder, and the user is told where.
// Without changes there is nothing to keep and nothing to tell.
TEST_F(ShortCutsTest, AFailedSaveLeavesTheOldFileAndKeepsTheChangesAside) {
    ASSERT_TRUE(Tell(Holding({{0, -1, "Old", "", 1}})->Save()).saved);
    const std::string old = ReadWholeFile(File());
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    CShortCuts* store = Loaded();
    // Nothing of the session's own to write: the file is left as it is.
    EXPECT_TRUE(Tell(store->Save()).saved);
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(CStoreTestFolders::Names(false).empty());

    store->GetEntry(0)->Name = "New";
    EXPECT_FALSE(Tell(store->Save()).saved);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, ReadWholeFile(File()));
    EXPECT_EQ(std::vector<std::string>{"shortcut.xml"}, CStoreTestFolders::Names());
    const std::string copy = CStoreTestFolders::UnsavedCopy("shortcut.xml");
    ASSERT_FALSE(copy.empty());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find(File())) << Told()[0];
    EXPECT_NE(std::string::npos, Told()[0].find(copy)) << Told()[0];

    // Put in the file's place, the copy is the changed store.
    ASSERT_TRUE(MoveFileExA(copy.c_str(), File().c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ("0,-1,[New],[],1", Stored(Loaded(), 0));
}

// The application saves a store soon after it changes: every change marks
// it, a change through GetEntry's record too; reading does not, nor does a
// change refused. Load and Save, failed or not, clear the mark.
TEST_F(ShortCutsTest, EveryChangeMarksTheStoreUntilItIsSaved) {
    CShortCuts* store = Loaded();
    EXPECT_FALSE(store->IsChanged()) << "a store as read, its default group included";
    Entry copy;
    store->GetEntryCopy(0, copy);
    Children(store, -1);
    store->Contains(0);
    store->GetNextID();
    EXPECT_FALSE(store->AddEntry({0, -1, "again", "", 1}));
    EXPECT_FALSE(store->RemoveEntry(7));
    EXPECT_EQ(nullptr, store->GetEntry(7));
    EXPECT_FALSE(store->IsChanged()) << "reading and refused changes";

    const struct {
        const char* what;
        bool (*change)(CShortCuts*);
    } changes[] = {
        {"added",
         [](CShortCuts* s) {
             return s->AddEntry({1, 0, "a", "C:\\a", 0}) != FALSE;
         }},
        {"renamed", [](CShortCuts* s) { return s->GetEntry(1) != nullptr; }},
        {"removed", [](CShortCuts* s) { return s->RemoveEntry(1) != FALSE; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.change(store));
        EXPECT_TRUE(store->IsChanged());
        ASSERT_TRUE(Tell(store->Save()).saved);
        EXPECT_FALSE(store->IsChanged());
    }

    // A failed save clears the mark too: the user has been told once.
    ASSERT_TRUE(store->AddEntry({2, 0, "b", "C:\\b", 0}));
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Tell(store->Save()).saved);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(store->IsChanged());
    EXPECT_EQ(1u, Told().size());
}

// What a save wrote is what a later failed save measures against: records
// written already are not kept aside again, nor is the user told of them.
// A save after a change that failed (a read-only file) told the user and
// kept the shortcuts aside; the exit's save fails the same way and is not
// told again, nor kept in a second copy. It was told again in a box on an
// empty screen, beside a second copy.
TEST_F(ShortCutsTest, AFailedSaveIsNotToldAgainAtExitNorKeptTwice) {
    CShortCuts* store = Loaded();
    ASSERT_TRUE(Tell(store->Save()).saved);
    ASSERT_TRUE(store->AddEntry({1, 0, "new", "C:\\New", 0}));
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string idle(SaveSharedStores(true));
    const std::string exit(SaveSharedStores(false));
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(std::string::npos, idle.find(File())) << idle;
    EXPECT_EQ("", exit);
    const std::string copy = CStoreTestFolders::UnsavedCopy("shortcut.xml");
    ASSERT_FALSE(copy.empty()) << ::testing::PrintToString(CStoreTestFolders::Names(false));
    EXPECT_NE(std::string::npos, idle.find(copy)) << idle;
    EXPECT_NE(std::string::npos, ReadWholeFile(copy).find("C:\\New"));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// In an all-users folder where this user may add no file (here one made
// unchangeable), a save cannot make its lock: the user is told that, not
// that another user's copy may have left a lock behind, which is not there.
TEST_F(ShortCutsTest, ASaveInAFolderThatTakesNoNewFileSaysSo) {
    CShortCuts* store = Loaded();
    ASSERT_TRUE(Tell(store->Save()).saved);
    ASSERT_TRUE(store->AddEntry({1, 0, "new", "C:\\New", 0}));
    const std::string folder = CStoreTestFolders::Folder();
    if (!HostTools::RunHost("chattr +i " + HostTools::HostQuoted(folder)).ok) {
        GTEST_SKIP() << "chattr +i is not permitted here: the closed folder is not tried";
    }
    const SSharedOutcome saved = store->Save();
    HostTools::RunHost("chattr -i " + HostTools::HostQuoted(folder));
    EXPECT_FALSE(saved.saved);
    const std::string told(saved.problem);
    EXPECT_NE(std::string::npos, told.find(File() + ".lock\ncannot be made")) << told;
    EXPECT_EQ(std::string::npos, told.find("left it behind")) << told;
}

TEST_F(ShortCutsTest, AFailedSaveKeepsAsideOnlyWhatNoSaveWrote) {
    CShortCuts* store = Loaded();
    ASSERT_TRUE(store->AddEntry({1, 0, "written", "C:\\w", 0}));
    ASSERT_TRUE(Tell(store->Save()).saved);
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    // The file holds every record: nothing to write, nothing to keep aside.
    EXPECT_TRUE(Tell(store->Save()).saved);
    EXPECT_TRUE(Told().empty());
    EXPECT_TRUE(CStoreTestFolders::Names(false).empty());

    ASSERT_TRUE(store->AddEntry({2, 0, "unwritten", "C:\\u", 0}));
    EXPECT_FALSE(Tell(store->Save()).saved);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(1u, Told().size());
    EXPECT_FALSE(CStoreTestFolders::UnsavedCopy("shortcut.xml").empty());
    EXPECT_EQ("missing", Stored(Loaded(), 2));
    EXPECT_EQ("1,0,[written],[C:\\w],0", Stored(CShortCuts::GetInstance(), 1));
}

// IDs that an int cannot hold, or that are no number, were read as 0 and
// dropped as the root's duplicates, and the exit save lost them. Each such
// record takes a free ID (the file holds the highest an int has, so the gaps
// from 0 up), and the records whose ParentID gives that number follow the first
// record of it; a ParentID beyond an int that no record has reads as 0.
TEST_F(ShortCutsTest, IdsBeyondAnIntOrNoNumberTakeFreeIdsAndKeepTheirChildren) {
    struct Record {
        const char* id;
        const char* parent;
        const char* name;
    };
    const Record records[] = {
        {"0", "-1", "root"},
        {"2147483647", "0", "at the limit"},
        {"2147483648", "0", "just beyond"},
        {"4294967296", "2147483648", "below just beyond"},
        {"5", "2147483648", "also below just beyond"},
        {"-2147483649", "0", "below the least"},
        {"calls", "0", "no number"},
        {"", "0", "empty"},
        {"-7", "0", "negative"},
        {"2147483648", "0", "just beyond again"},
        {"99999999999999999999999", "0", "beyond a long long"},
        {"6", "9999999999", "a parent beyond that nobody has"},
    };
    std::string content = std::string(kDeclaration) + "<profile>";
    for (const Record& r : records)
        content += std::string("<shortcut ID=\"") + r.id + "\"><ParentID>" + r.parent +
                   "</ParentID><Name>" + r.name + "</Name><IsGroup>1</IsGroup></shortcut>";
    content += "</profile>";
    const std::vector<std::string> expected = {
        "0,-1,[root],[],1",
        "2147483647,0,[at the limit],[],1",
        "1,0,[just beyond],[],1",
        "2,1,[below just beyond],[],1",
        "5,1,[also below just beyond],[],1",
        "3,0,[below the least],[],1",
        "4,0,[no number],[],1",
        "7,0,[empty],[],1",
        "-7,0,[negative],[],1",
        "8,0,[just beyond again],[],1",
        "9,0,[beyond a long long],[],1",
        "6,0,[a parent beyond that nobody has],[],1",
    };
    const std::vector<int> ids = {0, 2147483647, 1, 2, 5, 3, 4, 7, -7, 8, 9, 6};
    auto check = [&](CShortCuts* store) {
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(expected[i], Stored(store, ids[i]));
    };
    CShortCuts* store = LoadedFrom(content);
    EXPECT_EQ(static_cast<int>(expected.size()), store->GetCount());
    check(store);
    EXPECT_EQ((std::vector<int>{2, 5}), Children(store, 1));
    EXPECT_TRUE(Told().empty());
    // New records take the gaps that are left.
    EXPECT_EQ(10, store->GetNextID());
    ASSERT_TRUE(store->AddEntry({10, 1, "new", "C:\\Calls", 0}));
    EXPECT_EQ(11, store->GetNextID());

    // What the exit save writes reads back whole.
    ASSERT_TRUE(Tell(store->Save()).saved);
    store = Loaded();
    EXPECT_EQ(static_cast<int>(expected.size()) + 1, store->GetCount());
    check(store);
    EXPECT_EQ("10,1,[new],[C:\\Calls],0", Stored(store, 10));
    EXPECT_EQ((std::vector<int>{2, 5, 10}), Children(store, 1));
}

// A record whose ID was read as a number it is not ("0x10" as 0, "12abc" as
// 12), was missing, or was that of a record before it, was dropped, and with
// it the records below it, or a real record was dropped in its place. Every
// one is kept, where the file put it, over two saves, and the log names them.
TEST_F(ShortCutsTest, RecordsWithOddIdsAreKeptWithTheirChildrenOverSaves) {
    auto target = [](const OddRecord& r) {
        return IsOddParent(r) ? std::string() : std::string("C:\\Calls\\") + r.name;
    };
    std::string content = std::string(kDeclaration) + "<profile>";
    for (const OddRecord& r : OddRecords()) {
        content += "<shortcut";
        if (r.id)
            content += std::string(" ID=\"") + r.id + "\"";
        content += std::string("><ParentID>") + r.parent + "</ParentID><Name>" + r.name +
                   "</Name><Target>" + target(r) + "</Target><IsGroup>" +
                   (IsOddParent(r) ? "1" : "0") + "</IsGroup></shortcut>";
    }
    content += "</profile>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    auto describe = [](const Entry& e) {
        return HeldRecord{e.ID, e.ParentID, std::string(e.Name), std::string(e.Target)};
    };
    CTraceCapture trace;
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        CShortCuts* store = Loaded();
        EXPECT_EQ(static_cast<int>(OddRecords().size()), store->GetCount());
        ExpectOddRecordsKept(HeldRecordsOf(store, describe), target);
        ASSERT_TRUE(Tell(store->Save()).saved);
    }
    EXPECT_TRUE(trace.Holds("\"hex\", read with the ID \"0x10\", takes the ID"));
    EXPECT_TRUE(trace.Holds("\"a second 5\", read with the ID \"5\", takes the ID"));
    EXPECT_TRUE(trace.Holds("\"missing\", read with the ID \"(none)\", takes the ID"));
    EXPECT_TRUE(Told().empty());
}

// An empty store hands out 0, never -1: -1 is the top level's parent, and a
// record with ID -1 at the top level would be its own child.
TEST_F(ShortCutsTest, TheNextIdIsOneAboveTheHighest) {
    struct Case {
        std::vector<int> ids;
        int next;
    };
    const int top = std::numeric_limits<int>::max();
    const Case cases[] = {{{}, 0},          {{0}, 1},         {{0, 5, 3}, 6},   {{7}, 8},
                          {{-3}, 0},        {{-3, 2}, 3},     {{top - 1}, top}, {{top}, 0},
                          {{0, top, 1}, 2}, {{1, top, 0}, 2}, {{2, top, 0}, 1}, {{-3, top}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        std::vector<Entry> records;
        for (int id : c.ids)
            records.push_back({id, -1, "g", "", 1});
        EXPECT_EQ(c.next, Holding(records)->GetNextID());
    }
    // A removed highest ID is not handed out again: another copy of the
    // program may still name its record.
    CShortCuts* store = Holding({{0, -1, "a", "", 1}, {1, 0, "b", "", 0}});
    ASSERT_TRUE(store->RemoveEntry(1));
    EXPECT_EQ(2, store->GetNextID());
}

TEST_F(ShortCutsTest, RecordsAreAddedOnceAndRemovedAlone) {
    CShortCuts* store = Holding({{0, -1, "root", "", 1},
                                 {1, 0, "group", "", 1},
                                 {2, 1, "a", "C:\\a", 0},
                                 {3, 1, "b", "C:\\b", 0}});
    EXPECT_FALSE(store->AddEntry({2, 0, "again", "C:\\c", 0}));
    // A record of its own parent, such as -1 at the top level, would hang the
    // tree that fills its children.
    EXPECT_FALSE(store->AddEntry({-1, -1, "loop", "", 1}));
    EXPECT_FALSE(store->AddEntry({8, 8, "loop", "", 1}));
    EXPECT_EQ("2,1,[a],[C:\\a],0", Stored(store, 2));
    EXPECT_EQ(4, store->GetCount());

    EXPECT_TRUE(store->HasChildren(1));
    EXPECT_FALSE(store->HasChildren(2));
    EXPECT_TRUE(store->RemoveEntry(1));
    EXPECT_FALSE(store->RemoveEntry(1));
    EXPECT_FALSE(store->Contains(1));
    // The records below stay, naming the removed group.
    EXPECT_EQ((std::vector<int>{2, 3}), Children(store, 1));
    EXPECT_TRUE(store->HasChildren(1));
    EXPECT_EQ(3, store->GetCount());
}

TEST_F(ShortCutsTest, GetEntryHandsOutTheStoredRecordAndGetEntryCopyACopy) {
    CShortCuts* store = Holding({{0, -1, "root", "", 1}, {1, 0, "old", "C:\\old", 0}});
    Entry* stored = store->GetEntry(1);
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(stored, store->GetEntry(1));
    EXPECT_EQ(nullptr, store->GetEntry(2));

    Entry copy = {};
    ASSERT_TRUE(store->GetEntryCopy(1, copy));
    copy.Name = "changed copy";
    EXPECT_EQ("1,0,[old],[C:\\old],0", Stored(store, 1));
    Entry untouched = {5, 5, "keep", "keep", 1};
    EXPECT_FALSE(store->GetEntryCopy(2, untouched));
    EXPECT_EQ("5,5,[keep],[keep],1", Describe(untouched));

    // A change through the stored record is saved with the store.
    stored->Name = "renamed";
    stored->Target = "C:\\new";
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ("1,0,[renamed],[C:\\new],0", Stored(Loaded(), 1));
}

TEST_F(ShortCutsTest, FindWalksMatchesInStoreOrder) {
    CShortCuts* store = Holding({{0, -1, "root", "", 1},
                                 {5, 0, "e", "", 0},
                                 {2, 9, "x", "", 0},
                                 {3, 0, "c", "", 1},
                                 {4, 3, "d", "", 0}});
    EXPECT_EQ((std::vector<int>{5, 3}), Children(store, 0));
    EXPECT_EQ(std::vector<int>{}, Children(store, 7));

    Entry* found = store->FindFirst(3, CShortCuts::FIND_BY_ID);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(3, found->ID);
    EXPECT_EQ(nullptr, store->FindNext(3, CShortCuts::FIND_BY_ID));

    // After a walk ends, and after another kind, FindNext finds nothing, even
    // where a match exists.
    EXPECT_EQ(nullptr, store->FindNext(0, CShortCuts::FIND_BY_PARENT));
    ASSERT_NE(nullptr, store->FindFirst(0, CShortCuts::FIND_BY_PARENT));
    EXPECT_EQ(nullptr, store->FindFirst(0, 2));
    EXPECT_EQ(nullptr, store->FindNext(0, CShortCuts::FIND_BY_PARENT));
    EXPECT_EQ(nullptr, store->FindFirst(0, -1));
}

TEST_F(ShortCutsTest, OneStoreExistsUntilItIsDeleted) {
    CShortCuts* store = CShortCuts::GetInstance();
    EXPECT_EQ(store, CShortCuts::GetInstance());
    store->AddEntry({0, -1, "root", "", 1});
    delete store;
    EXPECT_EQ(0, CShortCuts::GetInstance()->GetCount());
}

} // namespace
