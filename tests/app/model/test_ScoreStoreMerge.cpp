// Tests of the score forms' and the questions' saves beside another copy of
// the program: this copy reads the shared file, the other one saves it with
// its own changes meanwhile, and this copy's save keeps them and puts its own
// on top (adds, edits, removals by ID; a clashing new ID takes a free one),
// in memory and in the file alike. A case table for each store.
#include "native/gtest.h"

#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/TempFolder.h"

#include "Common/Settings.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Answers the boxes of a store that keeps a file aside.
CAnsweringApp theApp;

namespace {

// A form of one question, as the cases give it.
struct Form {
    // Each form carries exactly one question, so the three fields are all a case needs to describe
    // it; the ID becomes the entry's ID in the file and in the outline.
    int id;
    const char* title;
    const char* prompt;
};

// The file as another copy of the program writes it.
std::string FormsText(int globalId, const std::vector<Form>& forms) {
    // The text matches, byte for byte, what the cases later compare against: every line ends in
    // "\r\r\n", and each form gets the same fixed owner, time, total and a single question with ID
    // 100 and bias 100.00. Only the ID, title and prompt vary.
    std::string text = "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<FormData GlobalID=" +
                       std::to_string(globalId) + ">\r\r\n";
    for (const Form& f : forms)
        text += "<Entry><ID>" + std::to_string(f.id) + "</ID><Title>" + f.title +
                "</Title><Owner>ann</Owner><Time>1700000000</Time><LastTotal>0.00</LastTotal>"
                "<QuestionData><Question><ID>100</ID><Prompt>" +
                f.prompt +
                "</Prompt><EvenBias>100.00</EvenBias><IsScaledType>TRUE</IsScaledType>"
                "</Question></QuestionData></Entry>\r\r\n";
    // With an empty list the result is just the declaration and an empty FormData element.
    return text + "</FormData>\r\r\n";
}

// "id title [prompt]" of every form, in store order.
std::string Outline(CScoreFormManager* store) {
    // Forms are joined by commas and their prompts by "|". A form with no questions gives "id
    // title []", and an empty store gives "", which the all-deleted cases expect.
    std::string outline;
    for (int i = 0; i < store->GetFormCount(); ++i) {
        const CScoreFormEntry* form = store->GetFormAt(i);
        outline += (i ? "," : "") + std::to_string(form->GetID()) + " " + form->GetTitle() + " [";
        for (int q = 0; q < form->GetQuestionCount(); ++q)
            outline += std::string(q ? "|" : "") +
                       static_cast<const char*>(form->GetQuestion(q)->GetPrompt());
        outline += "]";
    }
    return outline;
}

class ScoreFormMergeTest : public ::testing::Test {
protected:
    // The store location is set to the all-users mode before any case gets the store instance.
    // This keeps every case reading and writing the same shared file under the test folder.
    ScoreFormMergeTest() : m_folders("ZMFormMerge") {
        CSettings::GetInstance()->SetCallScoreFormLocation(
            LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
    }
    // Clearing and deleting the single instance leaves nothing for the next test to inherit, since
    // each test builds its own store from the file.
    ~ScoreFormMergeTest() override {
        CScoreFormManager::GetInstance()->Clear();
        CScoreFormManager::DeleteInstance();
    }
    static std::string File() { return CStoreTestFolders::File("scoreforms.xml"); }

    CStoreTestFolders m_folders;
};

// The file holds forms 1 and 2 when this copy reads it.
TEST_F(ScoreFormMergeTest, ASaveKeepsWhatAnotherCopySavedAndPutsItsOwnOnTop) {
    // This copy always reads base with GlobalID 3. In the cases, theirGlobalId is 4 where they
    // wrote form 3 and 3 otherwise.
    const std::vector<Form> base = {{1, "One", "Greets"}, {2, "Two", "Closes"}};
    typedef std::function<void(CScoreFormManager*)> Ours;
    // The returned closure copies its arguments. It builds the form the same way FormsText writes
    // one (question ID 100, bias 100), so a form added here and a form read from the file differ
    // only in ID, title and prompt.
    auto addForm = [](int id, const char* title, const char* prompt) {
        return [=](CScoreFormManager* store) {
            CScoreFormEntry form(id);
            form.SetTitle(title);
            CQuestion question(100);
            question.SetPrompt(prompt);
            question.SetBias(100);
            form.AddQuestion(question);
            ASSERT_TRUE(store->AddForm(form));
        };
    };
    const struct {
        const char* name;
        Ours ours;
        int theirGlobalId;
        std::vector<Form> theirs;
        const char* expected;
        // When false, the file after this copy's save must equal theirs exactly, because this copy
        // had nothing of its own left to add.
        bool written; // whether this copy's save writes the file (else the file has it all)
    } cases[] = {
        {"theirs added, ours nothing",
         [](CScoreFormManager*) {},
         4,
         {{1, "One", "Greets"}, {2, "Two", "Closes"}, {3, "Theirs", "Asks"}},
         "1 One [Greets],2 Two [Closes],3 Theirs [Asks]",
         false},
        {"theirs edited one, ours added",
         addForm(3, "Ours", "Offers"),
         3,
         {{1, "One edited", "Greets"}, {2, "Two", "Closes"}},
         "1 One edited [Greets],2 Two [Closes],3 Ours [Offers]",
         true},
        {"both added the same new ID",
         addForm(3, "Ours", "Offers"),
         4,
         {{1, "One", "Greets"}, {2, "Two", "Closes"}, {3, "Theirs", "Asks"}},
         "1 One [Greets],2 Two [Closes],3 Theirs [Asks],4 Ours [Offers]",
         true},
        {"theirs deleted, ours edited it",
         [](CScoreFormManager* store) { store->FindForm(2)->SetTitle("Two edited"); },
         3,
         {{1, "One", "Greets"}},
         "1 One [Greets]",
         false},
        {"theirs deleted, ours added",
         addForm(3, "Ours", "Offers"),
         3,
         {{1, "One", "Greets"}},
         "1 One [Greets],3 Ours [Offers]",
         true},
        {"ours deleted, theirs edited it",
         [](CScoreFormManager* store) { store->RemoveForm(1); },
         3,
         {{1, "One again", "Greets"}, {2, "Two", "Closes"}},
         "2 Two [Closes]",
         true},
        {"theirs edited the title, ours the questions",
         [](CScoreFormManager* store) {
             // This edits the question list in place through the found form. The expected outline
             // keeps their title alongside our prompt, so the two edits to different parts of one
             // form are combined.
             store->FindForm(1)->GetQuestion(0)->SetPrompt("Greets by name");
         },
         3,
         {{1, "One renamed", "Greets"}, {2, "Two", "Closes"}},
         "1 One renamed [Greets by name],2 Two [Closes]",
         true},
        {"both edited the title",
         [](CScoreFormManager* store) { store->FindForm(1)->SetTitle("Ours"); },
         3,
         {{1, "Theirs", "Greets"}, {2, "Two", "Closes"}},
         "1 Ours [Greets],2 Two [Closes]",
         true},
        {"ours deleted every form, theirs added",
         [](CScoreFormManager* store) {
             // With both base forms removed, only the form they added is left; a deletion here
             // does not take away a record this copy never read.
             store->RemoveForm(1);
             store->RemoveForm(2);
         },
         4,
         {{1, "One", "Greets"}, {2, "Two", "Closes"}, {3, "Theirs", "Asks"}},
         "3 Theirs [Asks]",
         true},
        {"ours deleted every form",
         [](CScoreFormManager* store) {
             // Deleting everything still counts as a change and is written, leaving an empty store
             // both in memory and in the file.
             store->RemoveForm(1);
             store->RemoveForm(2);
         },
         3,
         {{1, "One", "Greets"}, {2, "Two", "Closes"}},
         "",
         true},
    };
    // Every case starts from the same base file and a fresh instance. No state from an earlier
    // case carries over, and Load reads the file itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), FormsText(3, base)));
        CScoreFormManager::DeleteInstance();
        CScoreFormManager* store = CScoreFormManager::GetInstance();
        // Tell passes the load result on, and the case continues only if the file was actually
        // read.
        ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
        c.ours(store);
        const std::string theirText = FormsText(c.theirGlobalId, c.theirs);
        // Their file is written after our in-memory change and before the save, so the save is the
        // first time this copy sees what the other copy wrote.
        ASSERT_TRUE(WriteWholeFile(File(), theirText));
        ASSERT_TRUE(Tell(store->Save(nullptr)).saved);
        EXPECT_EQ(c.expected, Outline(store));
        // This is checked in both directions. A save meant to be skipped must leave their text
        // untouched, and a save meant to write must change it.
        EXPECT_EQ(!c.written, ReadWholeFile(File()) == theirText);
        // Reloading into a new instance shows that the file holds the same merged result as
        // memory; on failure the file text is printed.
        CScoreFormManager::DeleteInstance();
        store = CScoreFormManager::GetInstance();
        ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
        EXPECT_EQ(c.expected, Outline(store)) << ReadWholeFile(File());
    }
}

// A node of the question repository, as the cases give it.
struct Node {
    int id, parent;
    const char* name;
    // A null prompt makes the node a group with no question, and a parent of -1 puts a node at the
    // top level.
    const char* prompt; // null: a group
};

// The question ID follows from the node ID: 50 + id for a question and -1 for a group. An empty
// list gives a root element with no entries, which the deleted-group case writes.
std::string NodesText(const std::vector<Node>& nodes) {
    std::string text =
        "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<QuestionRepositoryData>\r\r\n";
    for (const Node& n : nodes)
        text += "<Entry><ID>" + std::to_string(n.id) + "</ID><ParentID>" +
                std::to_string(n.parent) + "</ParentID><GroupName>" + n.name +
                "</GroupName><IsGroup>" + (n.prompt ? "FALSE" : "TRUE") +
                "</IsGroup><Question><ID>" + std::to_string(n.prompt ? 50 + n.id : -1) +
                "</ID><Prompt>" + (n.prompt ? n.prompt : "") +
                "</Prompt><EvenBias>0.00</EvenBias><IsScaledType>TRUE</IsScaledType>"
                "</Question></Entry>\r\r\n";
    return text + "</QuestionRepositoryData>\r\r\n";
}

// "id:parent:name:prompt" of every node, in store order.
std::string Outline(CQuestionRepository* store) {
    std::string outline;
    // Nodes are listed by scanning IDs from -1 to 99 and skipping any that GetEntry does not find,
    // so the outline is in ID order whatever the store's internal order.
    for (LONG id = -1; id < 100; ++id) {
        CQuestionRepository::QUESTION_ENTRY entry;
        if (!store->GetEntry(id, entry))
            continue;
        outline += (outline.empty() ? "" : ",") + std::to_string(entry.ID) + ":" +
                   std::to_string(entry.ParentID) + ":" +
                   static_cast<const char*>(entry.GroupName) + ":" +
                   static_cast<const char*>(entry.Question.GetPrompt());
    }
    // The number of listed nodes is commas plus one, or zero for an empty outline. It must equal
    // GetCount, so any node with an ID outside the scanned range makes the check fail. This count
    // relies on names and prompts holding no commas.
    EXPECT_EQ(static_cast<int>(std::count(outline.begin(), outline.end(), ',')) +
                  (outline.empty() ? 0 : 1),
              store->GetCount())
        << "IDs beyond 99";
    return outline;
}

class QuestionMergeTest : public ::testing::Test {
protected:
    // The instance is deleted both on setup and on teardown, so neither a previous test nor this
    // one leaves a loaded store behind.
    QuestionMergeTest() : m_folders("ZMQuestionMerge") { CQuestionRepository::DeleteInstance(); }
    ~QuestionMergeTest() override { CQuestionRepository::DeleteInstance(); }
    static std::string File() { return CStoreTestFolders::File("questions.xml"); }

    CStoreTestFolders m_folders;
};

// This uses the same ID rule as NodesText (question ID 50 + id), so a node added here is written
// in the same form as one read from the file.
CQuestionRepository::QUESTION_ENTRY MakeNode(int id, int parent, const char* name,
                                             const char* prompt) {
    CQuestionRepository::QUESTION_ENTRY entry;
    entry.ID = id;
    entry.ParentID = parent;
    entry.GroupName = name;
    entry.IsGroup = prompt ? 0 : 1;
    if (prompt) {
        entry.Question.SetID(50 + id);
        entry.Question.SetPrompt(prompt);
    }
    return entry;
}

// The file holds the group Sales (0) with two questions (1, 2) when this copy
// reads it. Outlines are by ID.
TEST_F(QuestionMergeTest, ASaveKeepsWhatAnotherCopySavedAndPutsItsOwnOnTop) {
    // The group Sales is 0 at the top level, with questions 1 and 2 under it.
    const std::vector<Node> base = {
        {0, -1, "Sales", nullptr}, {1, 0, "Greeting", "Greets?"}, {2, 0, "Closing", "Closes?"}};
    typedef std::function<void(CQuestionRepository*)> Ours;
    const struct {
        const char* name;
        Ours ours;
        std::vector<Node> theirs;
        const char* expected;
        bool written;
    } cases[] = {
        {"theirs added, ours nothing",
         [](CQuestionRepository*) {},
         {base[0], base[1], base[2], {3, 0, "Offer", "Offers?"}},
         "0:-1:Sales:,1:0:Greeting:Greets?,2:0:Closing:Closes?,3:0:Offer:Offers?",
         false},
        {"both added the same new ID, ours with a question below it",
         [](CQuestionRepository* store) {
             // Both copies created ID 3. Ours cannot take 4, which our own question already uses,
             // so it moves to 5; in the expected outline the question's ParentID then follows it
             // from 3 to 5.
             ASSERT_TRUE(store->Add(MakeNode(3, -1, "Team", nullptr)));
             ASSERT_TRUE(store->Add(MakeNode(4, 3, "Ask", "Asks?")));
         },
         {base[0], base[1], base[2], {3, 0, "Offer", "Offers?"}},
         "0:-1:Sales:,1:0:Greeting:Greets?,2:0:Closing:Closes?,3:0:Offer:Offers?,4:5:Ask:Asks?,"
         "5:-1:Team:",
         true},
        {"theirs deleted, ours edited it",
         [](CQuestionRepository* store) { store->Find(2)->Question.SetPrompt("Closes well?"); },
         {base[0], base[1]},
         "0:-1:Sales:,1:0:Greeting:Greets?",
         false},
        {"theirs deleted the group, ours added below it",
         [](CQuestionRepository* store) {
             // Their file drops the whole Sales group. Our new question keeps its ID but loses its
             // parent, so the expected outline shows it at the top level with parent -1.
             ASSERT_TRUE(store->Add(MakeNode(3, 0, "Offer", "Offers?")));
         },
         {},
         "3:-1:Offer:Offers?",
         true},
        {"theirs edited the name, ours the question",
         [](CQuestionRepository* store) { store->Find(1)->Question.SetPrompt("Greets by name?"); },
         {base[0], {1, 0, "Greeting!", "Greets?"}, base[2]},
         "0:-1:Sales:,1:0:Greeting!:Greets by name?,2:0:Closing:Closes?",
         true},
        {"ours deleted, theirs edited it",
         [](CQuestionRepository* store) { ASSERT_TRUE(store->Remove(1)); },
         {base[0], {1, 0, "Greeting!", "Greets?"}, base[2]},
         "0:-1:Sales:,2:0:Closing:Closes?",
         true},
        {"ours deleted every node",
         [](CQuestionRepository* store) {
             // Their file stays identical to base, yet removing all three nodes is still written,
             // leaving an empty repository.
             for (LONG id : {0, 1, 2})
                 ASSERT_TRUE(store->Remove(id));
         },
         base, "", true},
    };
    // This runs in the same order as the score-form loop: base file, fresh load, our change, their
    // file, save, then a check in memory, in the file text and after a fresh reload.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteWholeFile(File(), NodesText(base)));
        CQuestionRepository::DeleteInstance();
        CQuestionRepository* store = CQuestionRepository::GetInstance();
        ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
        c.ours(store);
        const std::string theirText = NodesText(c.theirs);
        ASSERT_TRUE(WriteWholeFile(File(), theirText));
        ASSERT_TRUE(Tell(store->Save()).saved);
        EXPECT_EQ(c.expected, Outline(store));
        EXPECT_EQ(!c.written, ReadWholeFile(File()) == theirText);
        CQuestionRepository::DeleteInstance();
        store = CQuestionRepository::GetInstance();
        ASSERT_TRUE((Tell(store->Load()).read == ESharedRead::Read));
        EXPECT_EQ(c.expected, Outline(store)) << ReadWholeFile(File());
    }
}

} // namespace

namespace {

// What another session leaves in place of the file while this copy runs:
// nothing (an empty file, blanks, a declaration alone) or what no store can
// read (a text without markup).
struct Replacement {
    const char* name;
    const char* content;
    // When true, the replaced file has to be kept aside under another name, and the user told
    // where it went.
    bool unreadable; // kept aside, and the user told
};

// Only the last entry holds text that no store reads. The first three hold no records, and none of
// them may be treated as every record having been deleted.
const Replacement kReplacements[] = {
    {"an empty file", "", false},
    {"blanks", "  \r\r\n", false},
    {"a declaration alone", "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n", false},
    {"a text without markup", "Sales forms, see the binder\r\r\n", true},
};

// The file read back by a new copy of the program; its outline.
template <class Store, class OutlineOf> std::string Reread(OutlineOf outline) {
    // Deleting the instance first makes the load come from the file, not from the running copy.
    // Only the outline produced afterwards is returned.
    Store::DeleteInstance();
    Store* store = Store::GetInstance();
    Tell(store->Load(nullptr));
    return outline(store);
}

// For a store of either kind: its records are never taken for every record
// deleted, whether this copy then saves a change of its own or nothing; a
// text that no store reads is kept aside, and the user told where.
template <class Store, class Change, class OutlineOf>
void ExpectNoFileNeverCountsAsNoRecords(const std::string& file, const std::string& base,
                                        Change change, OutlineOf outline,
                                        const std::string& changed) {
    // Each replacement runs twice, once without and once with a change from this copy, for eight
    // runs in all.
    for (const Replacement& r : kReplacements) {
        for (bool ours : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (ours ? ", this copy changed" : ", unchanged"));
            // Both lists are emptied so that the counts checked below only see this run.
            theApp.m_prompts.clear();
            Told().clear();
            ASSERT_TRUE(WriteWholeFile(file, base));
            Store::DeleteInstance();
            Store* store = Store::GetInstance();
            ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
            const std::string before = outline(store);
            // The replacement arrives after this copy has read the base file, as if another
            // session had rewritten the file while this copy ran.
            ASSERT_TRUE(WriteWholeFile(file, r.content));
            if (ours)
                change(store);
            // Whatever replaced the file, this copy's records survive: either the outline it read,
            // or that outline plus its own change.
            const std::string expected = ours ? changed : before;
            EXPECT_TRUE(Tell(store->Save(nullptr)).saved);
            EXPECT_EQ(expected, outline(store)) << "in memory";
            std::vector<std::string> names = CStoreTestFolders::Names();
            // The folder normally holds just the store's file. When there are two names, the
            // second one is taken as the copy kept aside.
            const std::string kept = names.size() == 2 ? names[1] : "";
            if (r.unreadable) {
                ASSERT_EQ(2u, names.size());
                EXPECT_EQ(r.content, ReadWholeFile(CStoreTestFolders::Folder() + kept));
                ASSERT_EQ(1u, Told().size());
                // The single message passed to Tell has to name the kept copy, so the user can
                // find it.
                EXPECT_NE(std::string::npos, Told()[0].find(kept)) << Told()[0];
                // The kept copy is removed so the next run again starts with one name in the
                // folder.
                DeleteFileA((CStoreTestFolders::Folder() + kept).c_str());
            } else {
                EXPECT_EQ(1u, names.size());
                EXPECT_TRUE(Told().empty());
            }
            // Told to the command layer, which shows it: no box of the store's.
            EXPECT_TRUE(theApp.m_prompts.empty());
            // Rereading from a new instance shows the save wrote the records back over the
            // replacement, not just kept them in memory.
            EXPECT_EQ(expected, (Reread<Store>(outline))) << "in the file";
        }
    }
}

} // namespace

TEST_F(ScoreFormMergeTest, AFileWithoutFormsReplacedWhileACopyRunsDeletesNoForm) {
    // The base file has GlobalID 2 and holds form 1; the expected outline gives the form added by
    // the change ID 2.
    ExpectNoFileNeverCountsAsNoRecords<CScoreFormManager>(
        File(), FormsText(2, {{1, "base", "Greets"}}),
        [](CScoreFormManager* store) {
            // The new form takes its ID from GetNextFormID, which the expected outline shows as 2.
            CScoreFormEntry form(store->GetNextFormID());
            form.SetTitle("new");
            CQuestion question(100);
            question.SetPrompt("Offers");
            question.SetBias(100);
            form.AddQuestion(question);
            ASSERT_TRUE(store->AddForm(form));
        },
        [](CScoreFormManager* store) { return Outline(store); }, "1 base [Greets],2 new [Offers]");
}

TEST_F(QuestionMergeTest, AFileWithoutNodesReplacedWhileACopyRunsDeletesNoNode) {
    ExpectNoFileNeverCountsAsNoRecords<CQuestionRepository>(
        File(), NodesText({{0, -1, "Sales", nullptr}, {1, 0, "Greeting", "Greets?"}}),
        [](CQuestionRepository* store) {
            // Next to nodes 0 and 1, the new question gets ID 2 from GetNextID. It goes under the
            // Sales group, as the expected outline shows.
            ASSERT_TRUE(store->Add(MakeNode(store->GetNextID(), 0, "Closing", "Closes?")));
        },
        [](CQuestionRepository* store) { return Outline(store); },
        "0:-1:Sales:,1:0:Greeting:Greets?,2:0:Closing:Closes?");
}
