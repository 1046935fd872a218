// Tests of the five stores that every user's copy of the program shares (the
// shortcuts, hot lists and call scores, the score forms, the predefined
// questions) with two and three copies of the program, each a child process
// of the test over one configuration folder, as users of one terminal server
// run them. One copy deletes a record and adds another before a second copy
// changes the old one (renames it, deletes it, adds below it): the change
// never reaches the new record; nor does it when the file was emptied or set
// aside and another copy started anew on it, and the old records are kept.
// Blanks or a declaration alone hold nothing in every store. And several
// copies adding, editing and deleting at random end with files that hold
// every record added and not deleted, once each, under its group, with its
// own texts.
#include "native/gtest.h"

#include "StoreCopies.h"
#include "tests/support/AnsweringApp.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

// Answers any message box a store would show; a copy shows none here.
CAnsweringApp theApp;

TEST_F(StoreCopy, DISABLED_FollowsItsScript) {
    FollowScript();
}

// One copy of the program, run only by the test below: once the test says
// go, it adds, edits and deletes records of every store at random, from the
// seed in its environment, and saves the store after each change, as the
// program does once a user's action is handled; then it ends as the program
// does. Its log tells the test every record it added, where, and every one
// it deleted.
TEST_F(StoreCopy, DISABLED_ChangesAtRandom) {
    const std::string copy = Env("ZM_COPIES_COPY");
    std::mt19937 random(static_cast<unsigned>(std::stoul(Env("ZM_COPIES_SEED"))));
    const int rounds = std::stoi(Env("ZM_COPIES_ROUNDS"));
    std::vector<std::unique_ptr<IStore>> stores = AllStores();
    for (auto& store : stores)
        store->Load();
    HANDLE go = OpenStep("go0");
    ASSERT_TRUE(go);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(go, kChildTimeoutMs));
    CloseHandle(go);
    // A failed step is told and the copy goes on, so that its log holds
    // everything it did.
    std::string log;
    for (int round = 0; round < rounds; ++round) {
        for (auto& store : stores) {
            std::vector<std::string> leaves;
            for (const Rec& rec : store->Records()) {
                if (rec.name.find('-') != std::string::npos)
                    leaves.push_back(rec.name);
            }
            const int pick = static_cast<int>(random() % 100);
            const std::string name = copy + "-" + std::to_string(round);
            if (pick < 45 || leaves.empty()) {
                const std::string group = store->HasGroups() ? (random() % 2 ? "G1" : "G2") : "-";
                if (store->Add(name, store->HasGroups() ? group : "root", false))
                    log += std::string("add ") + store->Name() + " " + name + " " + group + "\n";
                else
                    ADD_FAILURE() << "not added: " << name;
            } else {
                // The newest record, as often as any other: its ID is the
                // highest, which a new record would take again.
                const std::string& leaf =
                    random() % 2 ? leaves.back() : leaves[random() % leaves.size()];
                if (pick < 75) {
                    EXPECT_TRUE(store->Edit(leaf, leaf + "@" + name));
                } else {
                    EXPECT_TRUE(store->Remove(leaf));
                    log += std::string("del ") + store->Name() + " " + leaf + "\n";
                }
            }
            EXPECT_TRUE(store->Save()) << store->Name();
        }
    }
    EXPECT_TRUE(WriteWholeFile(Env("ZM_COPIES_LOG"), log));
    SaveSharedStores(false);
}

namespace {

class StoreCopiesTest : public CStoreCopiesTest {
protected:
    StoreCopiesTest() : CStoreCopiesTest("ZMStoreCopies") { theApp.m_prompts.clear(); }
};

// Copy A deletes X and adds Y, copy B then changes X, which it still holds:
// whatever B does to X never reaches Y, which a copy that reused X's ID for
// Y would give B's change. In the last case the third copy, C, read X before
// A deleted it, and B added Y, having read the file before A added X.
TEST_F(StoreCopiesTest, AChangeToADeletedRecordNeverReachesANewOne) {
    struct Case {
        const char* name;
        bool withX; // whether the file holds X at the start
        std::vector<Turn> turns;
        std::vector<std::string> trees, forms; // the outline after, by kind of store
    };
    const std::vector<std::string> kept = {"G<root", "Y<root", "root<-"};
    const std::vector<std::string> keptForms = {"G<-", "Y<-"};
    const Case cases[] = {
        {"B renames X",
         true,
         {{"A", "load"},
          {"B", "load"},
          {"A", "remove:X;save;add:Y:root;save"},
          {"B", "rename:X:X2;save"}},
         kept,
         keptForms},
        {"B deletes X",
         true,
         {{"A", "load"},
          {"B", "load"},
          {"A", "remove:X;save;add:Y:root;save"},
          {"B", "remove:X;save"}},
         kept,
         keptForms},
        {"B adds below X",
         true,
         {{"A", "load"},
          {"B", "load"},
          {"A", "remove:X;save;add:Y:root;save"},
          {"B", "add:C:X;save"}},
         {"C<ADOPTER", "G<root", "Y<root", "root<-"},
         keptForms},
        {"A adds Y before it saves, B deletes X and saves first",
         true,
         {{"A", "load"},
          {"B", "load"},
          {"A", "remove:X;add:Y:root"},
          {"B", "remove:X;save"},
          {"A", "save"}},
         kept,
         keptForms},
        {"a third copy renames X",
         false,
         {{"B", "load"},
          {"A", "load;add:X:root;save"},
          {"C", "load"},
          {"A", "remove:X;save"},
          {"B", "add:Y:root;save"},
          {"C", "rename:X:X2;save"}},
         kept,
         keptForms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<IStore>> stores = AllStores();
        for (auto& store : stores) {
            std::vector<std::pair<int, std::string>> groups = {{5, "G"}};
            if (c.withX)
                groups.emplace_back(6, "X");
            ASSERT_TRUE(
                WriteWholeFile(CStoreTestFolders::File(store->Name()), store->File(groups)));
        }
        RunTurns(c.turns);
        for (auto& store : stores) {
            SCOPED_TRACE(store->Name());
            store->Load();
            ExpectOutline(*store, store->HasGroups() ? c.trees : c.forms);
        }
        EXPECT_TRUE(theApp.m_prompts.empty());
    }
}

// hotlist.xml holds G (5) and X (6), NextID 7, and copy B reads it. Then the
// file is emptied, or filled with text that is no markup (set aside by the
// next copy to read it), and copy C starts on it and adds three records:
// they took 5, 6 and 7 again, and B's rename, delete or new child aimed at X
// hit C's record 6, while B's own G and X ended in no file. The same in every
// store. Now C's records stay as C made them, and B's G and X, which no copy
// deleted, are kept with B's change. C's default root is the tree's one root:
// C's records at the top level and B's root, which came back beside it, go
// below it.
TEST_F(StoreCopiesTest, ACopyThatKnewTheRecordsOfALostFileNeverChangesTheNewOnes) {
    struct Case {
        const char* change;                    // B's, after C saved
        std::vector<std::string> trees, forms; // B's records after it, by kind of store
    };
    const Case cases[] = {
        {"rename:X:X2", {"G<root", "X2<root", "root<-"}, {"G<-", "X2<-"}},
        {"remove:X", {"G<root", "root<-"}, {"G<-"}},
        {"add:K:X", {"G<root", "K<X", "X<root", "root<-"}, {"G<-", "X<-"}},
    };
    for (const char* loss : {"empty", "garbage"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(loss) + ", then B's " + c.change);
            std::vector<std::unique_ptr<IStore>> stores = AllStores();
            for (auto& store : stores) {
                ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File(store->Name()),
                                           store->File({{5, "G"}, {6, "X"}})));
            }
            RunTurns({{"B", "load"},
                      {"A", loss},
                      {"C", "load;add:N1;add:N2;add:N3;save"},
                      {"B", std::string(c.change) + ";save"}});
            for (auto& store : stores) {
                SCOPED_TRACE(store->Name());
                store->Load();
                std::vector<std::string> expected = store->HasGroups() ? c.trees : c.forms;
                for (std::string& line : expected) {
                    if (line == "root<-")
                        line = "root<" + store->DefaultRoot();
                }
                for (const char* added : {"N1<", "N2<", "N3<"})
                    expected.push_back(added + store->DefaultRoot());
                std::sort(expected.begin(), expected.end());
                // The defaults that C started with are C's too.
                std::vector<std::string> held;
                for (const std::string& line : Outline(*store)) {
                    if (line.find('<') != std::string::npos &&
                        (line[0] == 'N' || line[0] == 'G' || line[0] == 'X' || line[0] == 'K' ||
                         line.compare(0, 5, "root<") == 0))
                        held.push_back(line);
                }
                EXPECT_EQ(expected, held) << ReadWholeFile(CStoreTestFolders::File(store->Name()));
            }
            for (const std::string& name : CStoreTestFolders::Names()) {
                if (name.find(".unreadable-") != std::string::npos)
                    DeleteFileA((CStoreTestFolders::Folder() + name).c_str());
            }
        }
    }
}

// Blanks, a UTF-8 BOM, a declaration or a comment alone hold nothing, in
// every store alike: the store starts with its defaults, and the file is
// neither set aside nor told of. The shortcuts and hot lists set such a file
// aside as unreadable, and said so.
TEST_F(StoreCopiesTest, AFileOfBlanksOrADeclarationAloneHoldsNothingInEveryStore) {
    const char* contents[] = {
        " \r\n\t\r\n",
        "\xEF\xBB\xBF",
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n",
        "<?xml version=\"1.0\" ?>\r\n<!-- kept by hand -->\r\n",
    };
    std::vector<std::unique_ptr<IStore>> stores = AllStores();
    for (auto& store : stores) {
        for (const char* content : contents) {
            SCOPED_TRACE(std::string(store->Name()) + ": " + ::testing::PrintToString(content));
            const std::string file = CStoreTestFolders::File(store->Name());
            ASSERT_TRUE(WriteWholeFile(file, content));
            store->Load();
            EXPECT_EQ(content, ReadWholeFile(file));
            EXPECT_EQ(std::vector<std::string>{store->Name()}, CStoreTestFolders::Names());
            EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts[0];
            theApp.m_prompts.clear();
            DeleteFileA(file.c_str());
        }
    }
}

// Four copies add, edit and delete at random, each saving after every
// change: the files end with every record added and not deleted, each once,
// under the group it was added to, with a text of its own (an edit aimed at
// one record never lands on another).
TEST_F(StoreCopiesTest, CopiesChangingAtRandomEndWithEveryAddLessEveryDelete) {
    const int kRounds = 60;
    std::vector<std::unique_ptr<IStore>> stores = AllStores();
    for (auto& store : stores) {
        ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File(store->Name()),
                                   store->File({{5, "G1"}, {6, "G2"}})));
    }
    const std::string events =
        "zm-store-random-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++m_run);
    SetEnvironmentVariableA("ZM_COPIES_COMPANY", m_folders.Company().c_str());
    SetEnvironmentVariableA("ZM_COPIES_EVENTS", events.c_str());
    SetEnvironmentVariableA("ZM_COPIES_ROUNDS", std::to_string(kRounds).c_str());
    struct Copy {
        std::string name, report, log;
        HANDLE go;
        PROCESS_INFORMATION process;
    };
    std::vector<Copy> copies;
    for (const char* name : {"A", "B", "C", "D"}) {
        Copy c;
        c.name = name;
        c.report = m_reports.File(c.name + "-random.json");
        c.log = m_reports.File(c.name + "-random.log");
        c.go = CreateEventA(nullptr, TRUE, FALSE, EventName(events, "go0", name).c_str());
        SetEnvironmentVariableA("ZM_COPIES_COPY", name);
        SetEnvironmentVariableA("ZM_COPIES_SEED", std::to_string(1000 + name[0]).c_str());
        SetEnvironmentVariableA("ZM_COPIES_LOG", c.log.c_str());
        std::string command = ChildTestCommand("StoreCopy.DISABLED_ChangesAtRandom", c.report);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &c.process));
        copies.push_back(c);
    }
    for (Copy& c : copies)
        SetEvent(c.go);
    // What every copy added (and where) and deleted, by store.
    std::map<std::string, std::map<std::string, std::string>> added;
    std::map<std::string, std::set<std::string>> deleted;
    for (Copy& c : copies) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(c.process.hProcess, kChildTimeoutMs));
        EXPECT_TRUE(ChildTestsPassed(c.report, 1)) << c.name;
        for (const std::string& line : Split(ReadWholeFile(c.log), '\n')) {
            const std::vector<std::string> words = Split(line, ' ');
            if (words.size() == 4 && words[0] == "add")
                added[words[1]][words[2]] = words[3];
            else if (words.size() == 3 && words[0] == "del")
                deleted[words[1]].insert(words[2]);
        }
        CloseHandle(c.process.hThread);
        CloseHandle(c.process.hProcess);
        CloseHandle(c.go);
    }
    for (auto& store : stores) {
        SCOPED_TRACE(store->Name());
        store->Load();
        std::vector<std::string> expected, held, misplaced;
        for (const auto& add : added[store->Name()]) {
            if (!deleted[store->Name()].count(add.first))
                expected.push_back(add.first + "<" + add.second);
        }
        for (const Rec& rec : store->Records()) {
            if (rec.name.find('-') == std::string::npos)
                continue;
            held.push_back(rec.name + "<" + rec.parent);
            // Its text is its own: as added, or an edit aimed at it.
            if (rec.text.find('@') != std::string::npos &&
                rec.text.compare(0, rec.name.size() + 1, rec.name + "@") != 0)
                misplaced.push_back(rec.name + " holds " + rec.text);
        }
        std::sort(expected.begin(), expected.end());
        std::sort(held.begin(), held.end());
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, held) << ReadWholeFile(CStoreTestFolders::File(store->Name()));
        EXPECT_EQ(std::vector<std::string>(), misplaced);
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Two users play a call each while both run the program: the history file
// holds both plays after both exits, where it held only the last user's.
TEST_F(StoreCopiesTest, TwoCopiesPlayingKeepEachOthersPlays) {
    CTempFolder calls;
    const std::string a = calls.File("a.zel"), b = calls.File("b.zel");
    ASSERT_TRUE(WriteWholeFile(a, std::string(2048, 'a')));
    ASSERT_TRUE(WriteWholeFile(b, std::string(2048, 'b')));
    const std::string history = CStoreTestFolders::File("history.reclist");
    RunTurns({{"A", "history"},
              {"B", "history"},
              {"A", ("play=" + a + ";idle").c_str()},
              {"B", ("play=" + b + ";idle").c_str()},
              {"A", "exit"},
              {"B", "exit"}});
    const std::string file = ReadWholeFile(history);
    std::vector<std::string> lines = Split(file, '\n');
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(
        (std::vector<std::string>{"   <rec>" + a + "</rec>\r\r", "   <rec>" + b + "</rec>\r\r",
                                  "</root>\r\r", "<root>\r\r"}),
        lines)
        << file;
    EXPECT_TRUE(theApp.m_prompts.empty());
}

} // namespace
