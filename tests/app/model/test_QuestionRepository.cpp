// Tests of the question repository: its file byte by byte, texts that read
// back as written, tolerant and malformed files, export and import, an empty
// store that writes nothing, and the lookups the question tree walks with.
#include "native/gtest.h"

#include "AppPaths.h"
#include "OddRecordIds.h"
#include "QuestionRepository.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

// Answers the boxes of a store that keeps a file aside.
CAnsweringApp theApp;

namespace {

typedef CQuestionRepository::QUESTION_ENTRY Entry;

std::string Lines(const std::string& text) {
    return WithLineEnds(text, "\r\r\n");
}

Entry Group(LONG id, LONG parent, const char* name) {
    Entry entry;
    entry.ID = id;
    entry.ParentID = parent;
    entry.GroupName = name;
    entry.IsGroup = 1;
    return entry;
}

Entry Question(LONG id, LONG parent, const char* label, LONG questionId, const char* prompt,
               LONG type, double bias) {
    Entry entry;
    entry.ID = id;
    entry.ParentID = parent;
    entry.GroupName = label;
    entry.Question.SetID(questionId);
    entry.Question.SetPrompt(prompt);
    entry.Question.SetType(type);
    entry.Question.SetBias(bias);
    return entry;
}

// One node as a line to compare: its fields and its question's.
std::string Describe(const Entry& e) {
    char bias[32];
    wsprintfA(bias, "%d", static_cast<int>(e.Question.GetBias() * 100 + 0.5));
    return std::to_string(e.ID) + "," + std::to_string(e.ParentID) + ",[" +
           std::string(e.GroupName) + "]," + std::to_string(e.IsGroup) + ",q" +
           std::to_string(e.Question.GetID()) + ",[" + std::string(e.Question.GetPrompt()) + "],t" +
           std::to_string(e.Question.GetType()) + ",b" + bias;
}

// Every node below the parent, depth first, each level in store order.
void Walk(CQuestionRepository* store, LONG parent, std::vector<std::string>& out) {
    std::vector<LONG> ids;
    for (Entry* e = store->FindFirst(parent, CQuestionRepository::FIND_BY_PARENT); e;
         e = store->FindNext(parent, CQuestionRepository::FIND_BY_PARENT))
        ids.push_back(e->ID);
    for (LONG id : ids) {
        Entry copy;
        if (store->GetEntry(id, copy))
            out.push_back(Describe(copy));
        Walk(store, id, out);
    }
}

std::vector<std::string> Tree(CQuestionRepository* store) {
    std::vector<std::string> out;
    Walk(store, -1, out);
    return out;
}

class QuestionRepositoryTest : public ::testing::Test {
protected:
    QuestionRepositoryTest() : m_folders("ZMQuestions") {
        Fresh();
        theApp.m_prompts.clear();
        Told().clear();
    }
    ~QuestionRepositoryTest() override { Fresh(); }

    static std::string File() { return CStoreTestFolders::File("questions.xml"); }
    // The program's exit: the repository's save of what is left, then its end.
    static void Exit() {
        Tell(CQuestionRepository::GetInstance()->SaveIfChanged());
        CQuestionRepository::DeleteInstance();
    }
    // An empty, unloaded repository, as the process starts with.
    static CQuestionRepository* Fresh() {
        CQuestionRepository::DeleteInstance();
        return CQuestionRepository::GetInstance();
    }

    CStoreTestFolders m_folders;
    CTempFolder m_temp;
};

const Entry kOddNodes[] = {
    Group(0, -1, "Sales & <Service>"),
    Question(1, 0, ">Greeting", 7, ">Did the agent greet the caller?", CQuestion::TYPE_SCALE, 25),
    Question(2, 0, "Caf\xe9 \"quotes\" 'too'", 8, "Line one\r\nLine two & <three>",
             CQuestion::TYPE_YESNO, 33.33),
    Group(3, 0, "Nested"),
    Question(4, 3, "", 0, "", CQuestion::TYPE_SCALE, 0),
};

const char kOddFile[] = "<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                        "<QuestionRepositoryData NextID=\"5\">\n"
                        "<Entry>\n"
                        "   <ID>0</ID>\n"
                        "   <ParentID>-1</ParentID>\n"
                        "   <GroupName>Sales &amp; &lt;Service&gt;</GroupName>\n"
                        "   <IsGroup>TRUE</IsGroup>\n"
                        "   <Question>\n"
                        "      <ID>-1</ID>\n"
                        "      <Prompt></Prompt>\n"
                        "      <EvenBias>0.00</EvenBias>\n"
                        "      <IsScaledType>TRUE</IsScaledType>\n"
                        "   </Question>\n"
                        "</Entry>\n"
                        "<Entry>\n"
                        "   <ID>1</ID>\n"
                        "   <ParentID>0</ParentID>\n"
                        "   <GroupName>&gt;Greeting</GroupName>\n"
                        "   <IsGroup>FALSE</IsGroup>\n"
                        "   <Question>\n"
                        "      <ID>7</ID>\n"
                        "      <Prompt>&gt;Did the agent greet the caller?</Prompt>\n"
                        "      <EvenBias>25.00</EvenBias>\n"
                        "      <IsScaledType>TRUE</IsScaledType>\n"
                        "   </Question>\n"
                        "</Entry>\n"
                        "<Entry>\n"
                        "   <ID>2</ID>\n"
                        "   <ParentID>0</ParentID>\n"
                        "   <GroupName>Caf\xe9 \"quotes\" 'too'</GroupName>\n"
                        "   <IsGroup>FALSE</IsGroup>\n"
                        "   <Question>\n"
                        "      <ID>8</ID>\n"
                        "      <Prompt>Line one&#13;&#10;Line two &amp; &lt;three&gt;</Prompt>\n"
                        "      <EvenBias>33.33</EvenBias>\n"
                        "      <IsScaledType>FALSE</IsScaledType>\n"
                        "   </Question>\n"
                        "</Entry>\n"
                        "<Entry>\n"
                        "   <ID>3</ID>\n"
                        "   <ParentID>0</ParentID>\n"
                        "   <GroupName>Nested</GroupName>\n"
                        "   <IsGroup>TRUE</IsGroup>\n"
                        "   <Question>\n"
                        "      <ID>-1</ID>\n"
                        "      <Prompt></Prompt>\n"
                        "      <EvenBias>0.00</EvenBias>\n"
                        "      <IsScaledType>TRUE</IsScaledType>\n"
                        "   </Question>\n"
                        "</Entry>\n"
                        "<Entry>\n"
                        "   <ID>4</ID>\n"
                        "   <ParentID>3</ParentID>\n"
                        "   <GroupName></GroupName>\n"
                        "   <IsGroup>FALSE</IsGroup>\n"
                        "   <Question>\n"
                        "      <ID>0</ID>\n"
                        "      <Prompt></Prompt>\n"
                        "      <EvenBias>0.00</EvenBias>\n"
                        "      <IsScaledType>TRUE</IsScaledType>\n"
                        "   </Question>\n"
                        "</Entry>\n"
                        "</QuestionRepositoryData>\n";

TEST_F(QuestionRepositoryTest, TheDefaultFileIsTheQuestionsFileOfTheAllUsersFolder) {
    EXPECT_EQ(File(), std::string(GetQuestionsFilePath()));
}

TEST_F(QuestionRepositoryTest, NoFileLoadsNothingButCountsAsLoaded) {
    CQuestionRepository* store = Fresh();
    EXPECT_FALSE(store->IsLoaded());
    EXPECT_FALSE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_EQ(0, store->GetCount());
    EXPECT_EQ(0, store->GetNextID());
    EXPECT_EQ(10000, CQuestionRepository::GetFirstLocalQuestionID());
}

TEST_F(QuestionRepositoryTest, NodesAreWrittenByteForByteAndReadBackAsWritten) {
    CQuestionRepository* store = Fresh();
    for (const Entry& e : kOddNodes)
        ASSERT_TRUE(store->Add(e));
    ASSERT_TRUE(Tell(store->Save()).saved);
    const std::string expected = Lines(kOddFile);
    EXPECT_EQ(expected, CStoreTestFolders::WithoutNames(ReadWholeFile(File())));

    std::vector<std::string> written;
    for (const Entry& e : kOddNodes)
        written.push_back(Describe(e));
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(written, Tree(store));
    // The multi-line prompt keeps its one CR LF.
    EXPECT_STREQ("Line one\r\nLine two & <three>", store->Find(2)->Question.GetPrompt());
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(expected, CStoreTestFolders::WithoutNames(ReadWholeFile(File())));
}

TEST_F(QuestionRepositoryTest, OddButWellFormedFilesLoadWhatTheyCan) {
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> nodes;
    };
    const Case cases[] = {
        {"no IsGroup, no node; a second node of one ID takes a free one",
         "<QuestionRepositoryData>"
         "<Entry><ID>1</ID><GroupName>kept</GroupName><IsGroup>true</IsGroup></Entry>"
         "<Entry><ID>2</ID><GroupName>lost</GroupName></Entry>"
         "<Entry><ID>1</ID><GroupName>second</GroupName><IsGroup>TRUE</IsGroup></Entry>"
         "</QuestionRepositoryData>",
         {"1,-1,[kept],1,q-1,[],t1,b0", "2,-1,[second],1,q-1,[],t1,b0"}},
        {"question types: TRUE scaled, other text yes/no, none scaled",
         "<QuestionRepositoryData>"
         "<Entry><ID>1</ID><IsGroup>FALSE</IsGroup><Question><ID>5</ID><Prompt>a</Prompt>"
         "<IsScaledType>true</IsScaledType></Question></Entry>"
         "<Entry><ID>2</ID><IsGroup>no</IsGroup><Question><ID>6</ID><Prompt>b</Prompt>"
         "<IsScaledType>no</IsScaledType><EvenBias>12.5</EvenBias></Question></Entry>"
         "<Entry><ID>3</ID><IsGroup>FALSE</IsGroup><Question><ID>7</ID><Prompt>c</Prompt>"
         "</Question></Entry>"
         "</QuestionRepositoryData>",
         {"1,-1,[],0,q5,[a],t1,b0", "2,-1,[],0,q6,[b],t2,b1250", "3,-1,[],0,q7,[c],t1,b0"}},
        {"an empty Question keeps the new question",
         "<QuestionRepositoryData><Entry><ID>4</ID><ParentID>-1</ParentID>"
         "<IsGroup>FALSE</IsGroup><Question/></Entry></QuestionRepositoryData>",
         {"4,-1,[],0,q-1,[],t1,b0"}},
        // Below the store's root, in any case: another root is another
        // program's file, set aside as damaged (test_SharedFiles.cpp).
        {"nested, any case, LF line ends, comments and CDATA",
         "<?xml version=\"1.0\"?>\n<QUESTIONREPOSITORYDATA>\n<!-- note "
         "-->\n<Old>\n<entry>\n<id>1</id>\n"
         "<parentid>-1</parentid>\n<groupname><![CDATA[A & B]]></groupname>\n"
         "<isgroup>TRUE</isgroup>\n</entry>\n</Old>\n<ENTRY><ID>2</ID><ParentID>1</ParentID>"
         "<IsGroup>FALSE</IsGroup><Question><ID>9</ID><Prompt>q</Prompt></Question></ENTRY>\n"
         "</QUESTIONREPOSITORYDATA>\n",
         {"1,-1,[A & B],1,q-1,[],t1,b0", "2,1,[],0,q9,[q],t1,b0"}},
        {"an ID that is no number takes a free one, a parent that is none and names no "
         "node is the top level",
         "<QuestionRepositoryData>"
         "<Entry><ID> 12abc</ID><IsGroup>TRUE</IsGroup></Entry>"
         "<Entry><ID>13</ID><ParentID>12x</ParentID><IsGroup>TRUE</IsGroup></Entry>"
         "</QuestionRepositoryData>",
         {"14,-1,[],1,q-1,[],t1,b0", "13,-1,[],1,q-1,[],t1,b0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), c.content));
        CQuestionRepository* store = Fresh();
        EXPECT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
        EXPECT_EQ(c.nodes, Tree(store));
        EXPECT_EQ(static_cast<int>(c.nodes.size()), store->GetCount());
    }
}

// An unreadable file loads nothing: it is kept aside, and the user told
// where, rather than written over by the next save.
TEST_F(QuestionRepositoryTest, AnUnreadableFileIsKeptAsideAndTheUserTold) {
    const std::string broken = "<QuestionRepositoryData><Entry><GroupName>A & B</GroupName>";
    ASSERT_TRUE(WriteWholeFile(File(), broken));
    CQuestionRepository* store = Fresh();
    EXPECT_FALSE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_EQ(0, store->GetCount());
    std::vector<std::string> names = CStoreTestFolders::Names();
    ASSERT_EQ(1u, names.size());
    ASSERT_TRUE(IsUnreadableBackupOf(names[0], "questions.xml")) << names[0];
    EXPECT_EQ(broken, ReadWholeFile(CStoreTestFolders::Folder() + names[0]));
    // Told to the command layer, which shows it; no box of the store's own.
    EXPECT_TRUE(theApp.m_prompts.empty());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find(names[0])) << Told()[0];

    ASSERT_TRUE(store->Add(Group(0, -1, "New")));
    ASSERT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ((std::vector<std::string>{"questions.xml", names[0]}), CStoreTestFolders::Names());
    EXPECT_EQ(1u, Told().size());
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(std::vector<std::string>{"0,-1,[New],1,q-1,[],t1,b0"}, Tree(store));
}

TEST_F(QuestionRepositoryTest, AReadOnlyFileIsNotReplaced) {
    const std::string old = Lines(kOddFile);
    ASSERT_TRUE(WriteWholeFile(File(), old));
    ASSERT_TRUE(SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_READONLY));
    CQuestionRepository* store = Fresh();
    ASSERT_TRUE(store->Add(Group(0, -1, "New")));
    EXPECT_FALSE(Tell(store->Save()).saved);
    SetFileAttributesA(File().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, ReadWholeFile(File()));
    EXPECT_EQ(std::vector<std::string>{"questions.xml"}, CStoreTestFolders::Names());
}

// An empty store that deleted nothing has nothing of its own to write: the
// save leaves no file, or the file as it is, and has lost nothing.
TEST_F(QuestionRepositoryTest, AnEmptyStoreWritesNothing) {
    CQuestionRepository* store = Fresh();
    EXPECT_TRUE(Tell(store->Save()).saved);
    EXPECT_FALSE(FileExists(File()));
    const std::string old = Lines(kOddFile);
    ASSERT_TRUE(WriteWholeFile(File(), old));
    EXPECT_TRUE(Tell(store->Save()).saved);
    EXPECT_EQ(old, ReadWholeFile(File()));
    // An export of nothing is refused.
    store = Fresh();
    EXPECT_FALSE(Tell(store->Save(m_temp.File("export.xml").c_str())).saved);
    EXPECT_FALSE(FileExists(m_temp.File("export.xml")));
}

// Export writes the store as it stands; an import adds the nodes whose IDs are
// new and keeps the held ones, and reports success even when nothing is new.
TEST_F(QuestionRepositoryTest, ExportAndImportRoundTrip) {
    const std::string exported = m_temp.File("CallScorePredefinedQuestions.xml");
    CQuestionRepository* store = Fresh();
    for (const Entry& e : kOddNodes)
        ASSERT_TRUE(store->Add(e));
    ASSERT_TRUE(Tell(store->Save(exported.c_str())).saved);
    EXPECT_EQ(Lines(kOddFile), ReadWholeFile(exported));
    EXPECT_FALSE(FileExists(File()));
    const std::vector<std::string> all = Tree(store);

    // Into an empty store: the same tree.
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load(exported.c_str())).read == ESharedRead::Read));
    EXPECT_EQ(all, Tree(store));
    // Again: nothing is new.
    ASSERT_TRUE((Tell(store->Load(exported.c_str())).read == ESharedRead::Read));
    EXPECT_EQ(all, Tree(store));
    EXPECT_EQ(5, store->GetCount());

    // Into a store that holds node 1 of its own and node 9: 1 stays, the rest
    // comes in.
    store = Fresh();
    ASSERT_TRUE(store->Add(Question(1, 0, "mine", 70, "Mine?", CQuestion::TYPE_YESNO, 10)));
    ASSERT_TRUE(store->Add(Group(9, -1, "Local")));
    ASSERT_TRUE((Tell(store->Load(exported.c_str())).read == ESharedRead::Read));
    EXPECT_EQ(6, store->GetCount());
    EXPECT_STREQ("mine", store->Find(1)->GroupName);
    EXPECT_STREQ("Nested", store->Find(3)->GroupName);
    EXPECT_EQ(10, store->GetNextID());

    // A file that does not parse adds nothing.
    ASSERT_TRUE(WriteWholeFile(exported, "<QuestionRepositoryData><Entry>"));
    EXPECT_FALSE((Tell(store->Load(exported.c_str())).read == ESharedRead::Read));
    EXPECT_EQ(6, store->GetCount());
}

// A file may hold the highest ID a LONG has: the next node then takes the
// lowest free ID instead of one that wraps to a negative number.
TEST_F(QuestionRepositoryTest, TheNextIdAfterTheHighestLongIsAFreeOne) {
    const LONG highest = std::numeric_limits<LONG>::max();
    CQuestionRepository* store = Fresh();
    ASSERT_TRUE(store->Add(Group(highest - 1, -1, "Near the top")));
    EXPECT_EQ(highest, store->GetNextID());
    ASSERT_TRUE(store->Add(Group(highest, -1, "At the top")));
    ASSERT_TRUE(store->Add(Group(0, -1, "First")));
    ASSERT_TRUE(store->Add(Group(1, -1, "Second")));
    EXPECT_EQ(2, store->GetNextID());
    ASSERT_TRUE(store->Add(Group(2, -1, "Third")));
    EXPECT_EQ(3, store->GetNextID());
    EXPECT_EQ(5, store->GetCount());
}

// A node whose ID is no number, or one beyond a LONG, was read as 0 or held at
// the limit and dropped as the duplicate of the node there. It takes a free ID,
// below the limit, that neither the store nor the file gives another node, and
// the nodes whose parent is that number follow the first node of it; a parent
// beyond a LONG that no node has is the top level.
TEST_F(QuestionRepositoryTest, IdsBeyondALongOrNoNumberTakeFreeIdsAndKeepTheirQuestions) {
    struct Node {
        const char* id;
        const char* parent;
        const char* name;
    };
    auto file = [](std::initializer_list<Node> nodes) {
        std::string content = "<QuestionRepositoryData>";
        for (const Node& n : nodes) {
            const bool question = std::string(n.name).find("question") == 0;
            content +=
                std::string("<Entry><ID>") + n.id + "</ID><ParentID>" + n.parent +
                "</ParentID><GroupName>" + n.name + "</GroupName><IsGroup>" +
                (question ? "FALSE" : "TRUE") + "</IsGroup>" +
                (question ? "<Question><ID>9</ID><Prompt>Greeted?</Prompt></Question>" : "") +
                "</Entry>";
        }
        return content + "</QuestionRepositoryData>";
    };
    ASSERT_TRUE(WriteWholeFile(File(), file({
                                           {"0", "-1", "root"},
                                           {"2147483647", "0", "at the limit"},
                                           {"2147483648", "0", "beyond"},
                                           {"3", "2147483648", "question below beyond"},
                                           {"2147483648", "0", "beyond again"},
                                           {"-2147483649", "0", "below the least"},
                                           {"abc", "0", "no number"},
                                           {"-5", "0", "negative"},
                                           {"4", "9999999999", "a parent nobody has"},
                                       })));
    const std::vector<std::string> expected = {
        "0,-1,[root],1,q-1,[],t1,b0",
        "2147483647,0,[at the limit],1,q-1,[],t1,b0",
        "1,0,[beyond],1,q-1,[],t1,b0",
        "3,1,[question below beyond],0,q9,[Greeted?],t1,b0",
        "2,0,[beyond again],1,q-1,[],t1,b0",
        "5,0,[below the least],1,q-1,[],t1,b0",
        "6,0,[no number],1,q-1,[],t1,b0",
        "-5,0,[negative],1,q-1,[],t1,b0",
        "4,-1,[a parent nobody has],1,q-1,[],t1,b0",
    };
    CQuestionRepository* store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(expected, Tree(store));
    EXPECT_EQ(9, store->GetCount());
    EXPECT_EQ(7, store->GetNextID());
    ASSERT_TRUE(Tell(store->Save()).saved);
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(expected, Tree(store));

    // An import's nodes take IDs that the store leaves free.
    const std::string import = m_temp.File("import.xml");
    ASSERT_TRUE(WriteWholeFile(import, file({
                                           {"2147483648", "-1", "imported"},
                                           {"2147483649", "2147483648", "question imported"},
                                       })));
    ASSERT_TRUE((Tell(store->Load(import.c_str())).read == ESharedRead::Read));
    std::vector<std::string> imported = expected;
    imported.push_back("7,-1,[imported],1,q-1,[],t1,b0");
    imported.push_back("8,7,[question imported],0,q9,[Greeted?],t1,b0");
    EXPECT_EQ(imported, Tree(store));
    EXPECT_EQ(9, store->GetNextID());
}

// Nodes whose IDs are no plain number a LONG holds, or that of a node before
// them, keep their place, their questions and the nodes below them over two
// saves.
TEST_F(QuestionRepositoryTest, NodesWithOddIdsAreKeptWithTheirChildrenOverSaves) {
    auto prompt = [](const OddRecord& r) {
        return IsOddParent(r) ? std::string() : std::string(r.name) + "?";
    };
    std::string content = "<QuestionRepositoryData>";
    for (const OddRecord& r : OddRecords()) {
        content += "<Entry>";
        if (r.id)
            content += std::string("<ID>") + r.id + "</ID>";
        content += std::string("<ParentID>") + r.parent + "</ParentID><GroupName>" + r.name +
                   "</GroupName><IsGroup>" + (IsOddParent(r) ? "TRUE" : "FALSE") +
                   "</IsGroup><Question><ID>9</ID><Prompt>" + prompt(r) + "</Prompt></Question>" +
                   "</Entry>";
    }
    content += "</QuestionRepositoryData>";
    ASSERT_TRUE(WriteWholeFile(File(), content));
    auto describe = [](const Entry& e) {
        return HeldRecord{static_cast<int>(e.ID), static_cast<int>(e.ParentID),
                          std::string(e.GroupName), std::string(e.Question.GetPrompt())};
    };
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        CQuestionRepository* store = Fresh();
        ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
        EXPECT_EQ(static_cast<int>(OddRecords().size()), store->GetCount());
        ExpectOddRecordsKept(HeldRecordsOf(store, describe), prompt);
        ASSERT_TRUE(Tell(store->Save()).saved);
    }
}

TEST_F(QuestionRepositoryTest, NodesAreAddedOnceFoundAndRemovedAlone) {
    CQuestionRepository* store = Fresh();
    for (const Entry& e : kOddNodes)
        ASSERT_TRUE(store->Add(e));
    EXPECT_FALSE(store->Add(Group(3, -1, "again")));
    EXPECT_EQ(5, store->GetNextID());

    // Find hands out the stored node; GetEntry a copy.
    Entry* held = store->Find(3);
    ASSERT_NE(nullptr, held);
    held->GroupName = "Renamed";
    Entry copy;
    ASSERT_TRUE(store->GetEntry(3, copy));
    EXPECT_STREQ("Renamed", copy.GroupName);
    copy.GroupName = "copy only";
    EXPECT_STREQ("Renamed", store->Find(3)->GroupName);
    EXPECT_FALSE(store->GetEntry(42, copy));
    EXPECT_EQ(nullptr, store->Find(42));

    struct Case {
        LONG id;
        BOOL exists;
        BOOL children;
    };
    const Case cases[] = {{-1, FALSE, TRUE}, {0, TRUE, TRUE},  {3, TRUE, TRUE},
                          {4, TRUE, FALSE},  {1, TRUE, FALSE}, {42, FALSE, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.exists, store->Exists(c.id));
        EXPECT_EQ(c.children, store->HasChildren(c.id));
    }

    // The walk: FindNext without a FindFirst, another kind, by ID.
    store = Fresh();
    for (const Entry& e : kOddNodes)
        ASSERT_TRUE(store->Add(e));
    EXPECT_EQ(nullptr, store->FindNext(0, CQuestionRepository::FIND_BY_PARENT));
    EXPECT_EQ(nullptr, store->FindFirst(0, 7));
    EXPECT_EQ(nullptr, store->FindNext(0, CQuestionRepository::FIND_BY_PARENT));
    ASSERT_NE(nullptr, store->FindFirst(2, CQuestionRepository::FIND_BY_ID));
    EXPECT_EQ(2, store->FindFirst(2, CQuestionRepository::FIND_BY_ID)->ID);
    EXPECT_EQ(nullptr, store->FindNext(2, CQuestionRepository::FIND_BY_ID));
    EXPECT_EQ(nullptr, store->FindNext(2, CQuestionRepository::FIND_BY_ID));

    // A removed group leaves its children to the caller.
    EXPECT_TRUE(store->Remove(3));
    EXPECT_FALSE(store->Remove(3));
    EXPECT_TRUE(store->Exists(4));
    EXPECT_EQ(3, store->Find(4)->ParentID);
    EXPECT_EQ(4, store->GetCount());
}

// Clear forgets the nodes and that the file was read, so the dialogs read it
// again; the exit's save writes only a store that was read.
TEST_F(QuestionRepositoryTest, ClearAndDeleteInstance) {
    ASSERT_TRUE(WriteWholeFile(File(), Lines(kOddFile)));
    CQuestionRepository* store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(5, store->GetCount());
    store->Clear();
    EXPECT_FALSE(store->IsLoaded());
    EXPECT_EQ(0, store->GetCount());

    // Never read: nodes added are not written over the file.
    ASSERT_TRUE(store->Add(Group(20, -1, "unsaved")));
    Exit();
    EXPECT_EQ(Lines(kOddFile), ReadWholeFile(File()));

    // Read and changed: written at exit.
    store = CQuestionRepository::GetInstance();
    EXPECT_EQ(0, store->GetCount());
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    ASSERT_TRUE(store->Remove(4));
    Exit();
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    EXPECT_EQ(4, store->GetCount());
    EXPECT_FALSE(store->Exists(4));
}

// Other users of the machine share the file: a copy of the program that read
// it and changed nothing leaves what another copy saved meanwhile.
TEST_F(QuestionRepositoryTest, TheExitOfAnUnchangedRepositoryLeavesAnotherCopysSave) {
    ASSERT_TRUE(WriteWholeFile(File(), Lines(kOddFile)));
    CQuestionRepository* store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    const std::string theirs = Lines(kOddFile) + "\n";
    ASSERT_TRUE(WriteWholeFile(File(), theirs));
    Exit();
    EXPECT_EQ(theirs, ReadWholeFile(File()));

    // Nor after a save of its own that the other copy's save followed.
    store = Fresh();
    ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
    ASSERT_TRUE(store->Remove(4));
    ASSERT_TRUE(Tell(store->Save()).saved);
    ASSERT_TRUE(WriteWholeFile(File(), theirs));
    Exit();
    EXPECT_EQ(theirs, ReadWholeFile(File()));
}

} // namespace
