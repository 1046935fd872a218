// Tests of the application's saves of its shared stores with two copies of
// the program over one configuration folder, as two users of one terminal
// server run them: each copy, a child process of the test, loads the stores
// as the program starts, adds its own shortcut, hot-list entry and call-score
// link, saves as the program does soon after a change, and then ends as the
// program does at exit, or is killed. Every record of both is in the files
// afterwards. So are the score forms and questions that each copy adds, edits
// and deletes and saves as their dialogs do, and what it leaves to the exit.
#include "native/gtest.h"

#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"
#include "StoreSaves.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"

#include <windows.h>

#include <string>
#include <vector>

// Answers any message box a store would show; a copy shows none here.
CAnsweringApp theApp;

namespace {

const char* const kCopies[] = {"A", "B"};

std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : "";
}

// The events between the test and a copy: "<base>-<step>-<copy>".
std::string EventName(const std::string& base, const char* step, const std::string& copy) {
    return base + "-" + step + "-" + copy;
}

HANDLE OpenStep(const char* step) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE,
                      EventName(Env("ZM_STORES_EVENTS"), step, Env("ZM_STORES_COPY")).c_str());
}

// The record of the store with the name, among IDs below 100; null when
// there is none.
const CTreeStore::ENTRY* Named(CTreeStore* store, const std::string& name) {
    for (int id = 0; id < 100; ++id) {
        const CTreeStore::ENTRY* entry = store->FindFirst(id, CTreeStore::FIND_BY_ID);
        if (entry && name == static_cast<const char*>(entry->Name))
            return entry;
    }
    return nullptr;
}

void Add(CTreeStore* store, int parent, const std::string& name, const std::string& target,
         int group) {
    ASSERT_TRUE(store->AddEntry({store->GetNextID(), parent, name.c_str(), target.c_str(), group}))
        << name;
}

} // namespace

// One copy of the program as a child test case runs it: over the test's
// folders (ZM_STORES_COMPANY) it loads the stores as the program starts and
// tells the test; its steps wait on the test's events; its end deletes the
// stores as the program's exit does.
class StoreSavesChild : public ::testing::Test {
protected:
    void SetUp() override {
        m_copy = Env("ZM_STORES_COPY");
        ASSERT_FALSE(m_copy.empty());
        CStoreTestFolders::UseCompany(Env("ZM_STORES_COMPANY"));
        m_loaded = OpenStep("loaded");
        m_go = OpenStep("go");
        m_saved = OpenStep("saved");
        m_end = OpenStep("end");
        ASSERT_TRUE(m_loaded && m_go && m_saved && m_end);
        CSettings::GetInstance()->SetCallScoreFormLocation(
            LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
        // The dialogs read these when they first open.
        Tell(CScoreFormManager::GetInstance()->Load(nullptr));
        Tell(CQuestionRepository::GetInstance()->Load(nullptr));
        Tell(CCallHistory::GetInstance()->Load());
        Tell(CShortCuts::GetInstance()->Load());
        Tell(CHotLists::GetInstance()->Load());
        Tell(CCallScore::GetInstance()->Load());
        SetEvent(m_loaded);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_go, kChildTimeoutMs));
    }
    void TearDown() override {
        DeleteSharedStores();
        for (HANDLE event : {m_loaded, m_go, m_saved, m_end}) {
            if (event)
                CloseHandle(event);
        }
    }
    // Tells the test this copy saved, and waits for its turn to end.
    void SavedThenWaitForTheEnd() {
        SetEvent(m_saved);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(m_end, kChildTimeoutMs));
    }

    std::string m_copy;
    HANDLE m_loaded = nullptr, m_go = nullptr, m_saved = nullptr, m_end = nullptr;
};

// One copy of the program, run only by the test below: over the test's
// folders (ZM_STORES_COMPANY) it loads the stores as the program starts,
// tells the test, and at its turn adds its own records, both copies taking
// the same new IDs, and saves as the program's idle save does. Then it ends as
// the program's exit does (ZM_STORES_END "exit") or waits to be killed.
TEST_F(StoreSavesChild, DISABLED_OneCopyOfTheProgram) {
    const std::string& copy = m_copy;

    const std::string call = "C:\\Calls\\" + copy + ".zel";
    Add(CShortCuts::GetInstance(), 0, "shortcut " + copy, "C:\\Calls\\" + copy, 0);
    Add(CHotLists::GetInstance(), 1, copy + ".zel", call, 0);
    CCallScore* scores = CCallScore::GetInstance();
    const int scorer = scores->GetNextID();
    Add(scores, 1, "scorer " + copy, "", 1);
    Add(scores, scorer, "scored " + copy, call, 0);
    SaveSharedStores(true);
    SavedThenWaitForTheEnd();
    if (Env("ZM_STORES_END") == "exit") {
        SaveSharedStores(false);
    } else {
        Sleep(kChildTimeoutMs);
        ADD_FAILURE() << "not killed";
    }
}

const int kRacingRecords = 20;

// The other copy of the program of CopiesSavingAtOnceLoseNoRecord: once both
// are loaded, each adds kRacingRecords hot-list entries of its own, one by one,
// each followed by the idle save, while the other does the same; then it
// exits as the program does.
TEST_F(StoreSavesChild, DISABLED_OneCopySavingOneByOne) {
    for (int i = 0; i < kRacingRecords; ++i) {
        const std::string name = m_copy + " " + std::to_string(i) + ".zel";
        Add(CHotLists::GetInstance(), 1, name, "C:\\Calls\\" + name, 0);
        SaveSharedStores(true);
    }
    SavedThenWaitForTheEnd();
    SaveSharedStores(false);
}

// One copy of the program, run only by TwoCopiesKeepEachOthersScoreFormsAndQuestions:
// at its turn it adds a form and a question of its own (both copies taking
// the same new IDs), edits a field of the shared form and of the shared
// question that the other copy leaves, deletes a form and a question of its
// own choosing, and saves as the dialogs do; copy A then leaves a form's
// last total to the exit's save.
TEST_F(StoreSavesChild, DISABLED_OneCopyEditingScoreForms) {
    const bool a = m_copy == "A";
    CScoreFormManager* forms = CScoreFormManager::GetInstance();
    ASSERT_EQ(3, forms->GetFormCount());
    CScoreFormEntry form(forms->GetNextFormID());
    form.SetTitle(("Form " + m_copy).c_str());
    CQuestion question(100);
    question.SetPrompt(("Asked by " + m_copy + "?").c_str());
    question.SetBias(100);
    form.AddQuestion(question);
    ASSERT_TRUE(forms->AddForm(form));
    if (a)
        forms->FindForm(1)->SetTitle("Shared, renamed by A");
    else
        forms->FindForm(1)->GetQuestion(0)->SetPrompt("Greets by name?");
    forms->RemoveForm(a ? 2 : 3);
    ASSERT_TRUE(Tell(forms->Save(nullptr)).saved);

    CQuestionRepository* questions = CQuestionRepository::GetInstance();
    ASSERT_EQ(4, questions->GetCount());
    CQuestionRepository::QUESTION_ENTRY node;
    node.ID = questions->GetNextID();
    node.ParentID = 0;
    node.GroupName = ("Asked by " + m_copy).c_str();
    node.Question.SetID(60);
    node.Question.SetPrompt("Asks?");
    ASSERT_TRUE(questions->Add(node));
    if (a)
        questions->Find(1)->GroupName = "Greeting (A)";
    else
        questions->Find(1)->Question.SetPrompt("Greets by name?");
    ASSERT_TRUE(questions->Remove(a ? 2 : 3));
    ASSERT_TRUE(Tell(questions->Save(nullptr)).saved);

    SavedThenWaitForTheEnd();
    if (a)
        forms->FindForm(1)->SetLastTotal(55);
    SaveSharedStores(false);
}

class StoreSavesTest : public ::testing::Test {
protected:
    StoreSavesTest() : m_folders("ZMStoreSaves") {}
    ~StoreSavesTest() override { DeleteStores(); }

    static void DeleteStores() {
        delete CShortCuts::GetInstance();
        delete CHotLists::GetInstance();
        delete CCallScore::GetInstance();
    }

    // Both copies (the child test case) load before either saves, so each
    // one's records are the other's news. The first copy's turn, then the
    // second's, or both at once; then each one's exit, or a kill.
    void RunTwoCopies(const char* ending, const char* child = "DISABLED_OneCopyOfTheProgram",
                      bool atOnce = false) {
        for (const char* file : {"shortcut.xml", "hotlist.xml", "CallScore.xml"})
            DeleteFileA(CStoreTestFolders::File(file).c_str());
        const std::string events =
            "zm-store-saves-" + std::to_string(GetCurrentProcessId()) + "-" + ending;
        SetEnvironmentVariableA("ZM_STORES_COMPANY", m_folders.Company().c_str());
        SetEnvironmentVariableA("ZM_STORES_EVENTS", events.c_str());
        SetEnvironmentVariableA("ZM_STORES_END", ending);
        struct Copy {
            HANDLE loaded, go, saved, end;
            PROCESS_INFORMATION process;
            std::string report;
        } copies[2] = {};
        CTempFolder reports;
        for (int i = 0; i < 2; ++i) {
            Copy& c = copies[i];
            c.loaded =
                CreateEventA(nullptr, TRUE, FALSE, EventName(events, "loaded", kCopies[i]).c_str());
            c.go = CreateEventA(nullptr, TRUE, FALSE, EventName(events, "go", kCopies[i]).c_str());
            c.saved =
                CreateEventA(nullptr, TRUE, FALSE, EventName(events, "saved", kCopies[i]).c_str());
            c.end =
                CreateEventA(nullptr, TRUE, FALSE, EventName(events, "end", kCopies[i]).c_str());
            ASSERT_TRUE(c.loaded && c.go && c.saved && c.end);
            c.report = reports.File(std::string(kCopies[i]) + ".json");
            SetEnvironmentVariableA("ZM_STORES_COPY", kCopies[i]);
            std::string command =
                ChildTestCommand(std::string("StoreSavesChild.") + child, c.report);
            STARTUPINFOA startup = {};
            startup.cb = sizeof startup;
            ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                       nullptr, &startup, &c.process));
        }
        for (Copy& c : copies)
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(c.loaded, kChildTimeoutMs));
        for (Copy& c : copies) {
            SetEvent(c.go);
            if (!atOnce) {
                EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(c.saved, kChildTimeoutMs));
            }
        }
        for (Copy& c : copies)
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(c.saved, kChildTimeoutMs));
        for (int i = 0; i < 2; ++i) {
            Copy& c = copies[i];
            if (std::string(ending) == "exit") {
                SetEvent(c.end);
                EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(c.process.hProcess, kChildTimeoutMs));
                EXPECT_TRUE(ChildTestsPassed(c.report, 1)) << kCopies[i];
            } else {
                TerminateProcess(c.process.hProcess, 3);
                WaitForSingleObject(c.process.hProcess, kChildTimeoutMs);
            }
            CloseHandle(c.process.hThread);
            CloseHandle(c.process.hProcess);
            for (HANDLE event : {c.loaded, c.go, c.saved, c.end})
                CloseHandle(event);
        }
    }

    // Each copy's records are in the files, the call-score link of each below
    // its own scorer, though both copies gave their scorers one ID; nothing
    // else came in, and the defaults are there once.
    static void ExpectEveryRecord() {
        DeleteStores();
        Tell(CShortCuts::GetInstance()->Load());
        Tell(CHotLists::GetInstance()->Load());
        Tell(CCallScore::GetInstance()->Load());
        const std::string shortcuts = ReadWholeFile(CStoreTestFolders::File("shortcut.xml"));
        const std::string hotLists = ReadWholeFile(CStoreTestFolders::File("hotlist.xml"));
        const std::string scores = ReadWholeFile(CStoreTestFolders::File("CallScore.xml"));
        for (const char* copy : kCopies) {
            SCOPED_TRACE(copy);
            const std::string name = copy;
            const std::string call = "C:\\Calls\\" + name + ".zel";
            const CTreeStore::ENTRY* shortcut =
                Named(CShortCuts::GetInstance(), "shortcut " + name);
            EXPECT_NE(nullptr, shortcut) << shortcuts;
            if (shortcut) {
                EXPECT_EQ("C:\\Calls\\" + name, std::string(shortcut->Target));
            }
            const CTreeStore::ENTRY* listed = Named(CHotLists::GetInstance(), name + ".zel");
            EXPECT_NE(nullptr, listed) << hotLists;
            if (listed) {
                EXPECT_EQ(call, std::string(listed->Target));
                EXPECT_EQ(1, listed->ParentID);
            }
            const CTreeStore::ENTRY* scorer = Named(CCallScore::GetInstance(), "scorer " + name);
            const CTreeStore::ENTRY* scored = Named(CCallScore::GetInstance(), "scored " + name);
            EXPECT_TRUE(scorer && scored) << scores;
            if (scorer && scored) {
                EXPECT_EQ(scorer->ID, scored->ParentID);
                EXPECT_EQ(call, std::string(scored->Target));
            }
        }
        EXPECT_EQ(3, CShortCuts::GetInstance()->GetCount());
        EXPECT_EQ(7, CHotLists::GetInstance()->GetCount());
        EXPECT_EQ(7, CCallScore::GetInstance()->GetCount());
    }

    CStoreTestFolders m_folders;
};

TEST_F(StoreSavesTest, TwoCopiesOfTheProgramKeepEachOthersRecordsAtExit) {
    RunTwoCopies("exit");
    ExpectEveryRecord();
}

// Each copy's added, edited and deleted forms and questions are in the files
// once both have exited; the copies' new form and question that took one ID
// each keep theirs.
TEST_F(StoreSavesTest, TwoCopiesKeepEachOthersScoreFormsAndQuestions) {
    const std::string question = "<Question><ID>7</ID><Prompt>Greets?</Prompt><EvenBias>100.00"
                                 "</EvenBias><IsScaledType>TRUE</IsScaledType></Question>";
    std::string forms = "<FormData GlobalID=4>";
    for (const char* entry : {"<ID>1</ID><Title>Shared</Title>", "<ID>2</ID><Title>Two</Title>",
                              "<ID>3</ID><Title>Three</Title>"})
        forms += std::string("<Entry>") + entry + "<QuestionData>" + question +
                 "</QuestionData></Entry>";
    ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File("scoreforms.xml"), forms + "</FormData>"));
    std::string nodes = "<QuestionRepositoryData>";
    for (const char* entry :
         {"<ID>0</ID><ParentID>-1</ParentID><GroupName>Sales</GroupName><IsGroup>TRUE</IsGroup>",
          "<ID>1</ID><ParentID>0</ParentID><GroupName>Greeting</GroupName><IsGroup>FALSE</IsGroup>",
          "<ID>2</ID><ParentID>0</ParentID><GroupName>Two</GroupName><IsGroup>FALSE</IsGroup>",
          "<ID>3</ID><ParentID>0</ParentID><GroupName>Three</GroupName><IsGroup>FALSE</IsGroup>"})
        nodes += std::string("<Entry>") + entry + question + "</Entry>";
    ASSERT_TRUE(WriteWholeFile(CStoreTestFolders::File("questions.xml"),
                               nodes + "</QuestionRepositoryData>"));
    RunTwoCopies("exit", "DISABLED_OneCopyEditingScoreForms");

    CSettings::GetInstance()->SetCallScoreFormLocation(
        LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
    CScoreFormManager::DeleteInstance();
    CScoreFormManager* formStore = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(formStore->Load(nullptr)).read == ESharedRead::Read));
    std::vector<std::string> titles;
    for (int i = 0; i < formStore->GetFormCount(); ++i)
        titles.push_back(std::string(formStore->GetFormTitle(i)));
    EXPECT_EQ((std::vector<std::string>{"Shared, renamed by A", "Form A", "Form B"}), titles)
        << ReadWholeFile(CStoreTestFolders::File("scoreforms.xml"));
    if (const CScoreFormEntry* shared = formStore->FindForm(1)) {
        ASSERT_EQ(1, shared->GetQuestionCount());
        EXPECT_EQ("Greets by name?", std::string(shared->GetQuestion(0)->GetPrompt()));
        EXPECT_EQ(55.0, shared->GetLastTotal());
    } else {
        ADD_FAILURE() << "form 1 is gone";
    }
    EXPECT_NE(formStore->GetFormId(1), formStore->GetFormId(2));
    CScoreFormManager::DeleteInstance();

    CQuestionRepository::DeleteInstance();
    CQuestionRepository* questionStore = CQuestionRepository::GetInstance();
    ASSERT_TRUE((Tell(questionStore->Load(nullptr)).read == ESharedRead::Read));
    std::vector<std::string> names;
    for (auto* node = questionStore->FindFirst(0, CQuestionRepository::FIND_BY_PARENT); node;
         node = questionStore->FindNext(0, CQuestionRepository::FIND_BY_PARENT))
        names.push_back(std::string(node->GroupName) + ":" +
                        static_cast<const char*>(node->Question.GetPrompt()));
    EXPECT_EQ((std::vector<std::string>{"Greeting (A):Greets by name?", "Asked by A:Asks?",
                                        "Asked by B:Asks?"}),
              names)
        << ReadWholeFile(CStoreTestFolders::File("questions.xml"));
    EXPECT_EQ(4, questionStore->GetCount());
    CQuestionRepository::DeleteInstance();
}

TEST_F(StoreSavesTest, TwoCopiesOfTheProgramKeepEachOthersRecordsWhenKilled) {
    RunTwoCopies("killed");
    ExpectEveryRecord();
}

// Saves of two copies at the same moments: each reads, merges and writes the
// file under its lock, so neither writes over a save of the other's that it
// has not read.
TEST_F(StoreSavesTest, CopiesSavingAtOnceLoseNoRecord) {
    RunTwoCopies("exit", "DISABLED_OneCopySavingOneByOne", true);
    DeleteStores();
    CHotLists* hotLists = CHotLists::GetInstance();
    hotLists->Load();
    const std::string file = ReadWholeFile(CStoreTestFolders::File("hotlist.xml"));
    for (const char* copy : kCopies) {
        for (int i = 0; i < kRacingRecords; ++i) {
            const std::string name = std::string(copy) + " " + std::to_string(i) + ".zel";
            EXPECT_NE(nullptr, Named(hotLists, name)) << name;
        }
    }
    EXPECT_EQ(5 + 2 * kRacingRecords, hotLists->GetCount()) << file;
}

namespace {

// The play history finds its folder by the names of CKWSysUtils: the test's
// company while this lives, the earlier names after.
class CHistoryNames {
public:
    explicit CHistoryNames(const std::string& company) {
        CKWSysUtils::GetInstance()->GetNames(m_company, sizeof m_company, m_product,
                                             sizeof m_product);
        CKWSysUtils::GetInstance()->SetNames(company.c_str(), "Zel Moxel");
    }
    ~CHistoryNames() { CKWSysUtils::GetInstance()->SetNames(m_company, m_product); }
    CHistoryNames(const CHistoryNames&) = delete;
    CHistoryNames& operator=(const CHistoryNames&) = delete;

private:
    char m_company[MAX_PATH] = "";
    char m_product[MAX_PATH] = "";
};

// The files of the all-users folder that every copy of the program shares.
const char* const kSharedFiles[] = {"shortcut.xml",   "hotlist.xml",   "CallScore.xml",
                                    "scoreforms.xml", "questions.xml", "history.reclist"};

class SharedFolderTest : public ::testing::Test {
protected:
    SharedFolderTest() : m_folders("ZMSharedFolder"), m_names(m_folders.Company()) {
        theApp.m_prompts.clear();
        Told().clear();
        CSettings::GetInstance()->SetCallScoreFormLocation(
            LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
    }
    ~SharedFolderTest() override { DeleteSharedStores(); }

    // The program's start: the stores it loads then, and the forms and the
    // questions, which the dialogs load.
    static void Start() {
        Tell(LoadSharedStores());
        Tell(CScoreFormManager::GetInstance()->Load(nullptr));
        Tell(CQuestionRepository::GetInstance()->Load(nullptr));
    }

    // A change of this copy's in every shared store.
    void ChangeEveryStore() {
        Add(CShortCuts::GetInstance(), 0, "mine", "C:\\Calls", 0);
        Add(CHotLists::GetInstance(), 1, "mine.zel", "C:\\Calls\\mine.zel", 0);
        Add(CCallScore::GetInstance(), 1, "mine", "", 1);
        CScoreFormManager* forms = CScoreFormManager::GetInstance();
        CScoreFormEntry form(forms->GetNextFormID());
        form.SetTitle("My form");
        CQuestion question(100);
        question.SetPrompt("Asks?");
        question.SetBias(100);
        form.AddQuestion(question);
        ASSERT_TRUE(forms->AddForm(form));
        CQuestionRepository* questions = CQuestionRepository::GetInstance();
        CQuestionRepository::QUESTION_ENTRY node;
        node.ID = questions->GetNextID();
        node.GroupName = "My group";
        node.IsGroup = 1;
        ASSERT_TRUE(questions->Add(node));
        const std::string call = m_calls.File("played.zel");
        ASSERT_TRUE(WriteWholeFile(call, std::string(2048, 'p')));
        CCallHistory::GetInstance()->Add(call.c_str());
    }

    // What the user hears of: the boxes shown, and what the stores told the
    // command layer to show.
    static std::vector<std::string> Heard() {
        std::vector<std::string> heard = theApp.m_prompts;
        heard.insert(heard.end(), Told().begin(), Told().end());
        return heard;
    }
    // How many times all of it names the text: the start and the exit give
    // back every store's problems in one text.
    static size_t Times(const std::string& text) {
        size_t times = 0;
        for (const std::string& prompt : Heard()) {
            for (size_t at = prompt.find(text); at != std::string::npos;
                 at = prompt.find(text, at + text.size()))
                ++times;
        }
        return times;
    }
    // Whether one of those names the text.
    static bool Heard(const std::string& text) {
        for (const std::string& prompt : Heard()) {
            if (prompt.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    CStoreTestFolders m_folders;
    CHistoryNames m_names;
    CTempFolder m_calls;
};

// A folder where a store's lock file goes (or a lock file this user may not
// open, on Windows) was waited for like a lock another copy holds, 10 s at
// every load and save of every store: the main window came 31 s late, an
// exit took 30 s more, and the forms and questions failed without a word.
// Each now fails at once, says which file stands in the way, and keeps this
// copy's records.
TEST_F(SharedFolderTest, LockFoldersHoldUpNeitherTheStartNorTheExit) {
    for (const char* file : kSharedFiles)
        ASSERT_TRUE(CreateDirectoryA((CStoreTestFolders::File(file) + ".lock").c_str(), nullptr));
    ULONGLONG start = GetTickCount64();
    Start();
    EXPECT_LT(GetTickCount64() - start, 5000u) << "the start";
    EXPECT_TRUE(Heard().empty());
    ChangeEveryStore();
    start = GetTickCount64();
    Tell(SaveSharedStores(false));
    EXPECT_LT(GetTickCount64() - start, 5000u) << "the exit";
    for (const char* file : kSharedFiles) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(Heard(CStoreTestFolders::File(file) + ".lock"));
    }
    EXPECT_EQ(6u, Times("could not be saved to"));
    // Every store, the history too, keeps what it could not save.
    EXPECT_EQ(6u, CStoreTestFolders::Names(false).size());
}

// A copy of the program hung with every store's lock held: the saves of the
// exit wait for it once, not once a store, and each keeps its records.
TEST_F(SharedFolderTest, AHeldLockHoldsUpTheExitOnce) {
    Start();
    ChangeEveryStore();
    std::vector<HANDLE> held;
    for (const char* file : kSharedFiles) {
        held.push_back(CreateFileA((CStoreTestFolders::File(file) + ".lock").c_str(),
                                   GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, held.back()) << file;
    }
    const ULONGLONG start = GetTickCount64();
    Tell(SaveSharedStores(false));
    const ULONGLONG waited = GetTickCount64() - start;
    for (HANDLE handle : held)
        CloseHandle(handle);
    EXPECT_LT(waited, 20000u);
    EXPECT_EQ(6u, Times("could not be saved to"));
    EXPECT_TRUE(Heard("in use"));
    EXPECT_EQ(6u, CStoreTestFolders::Names(false).size());
}

// The shared folder cannot be written (C:\ProgramData read-only): the start
// says so once, and a new score form or question is kept in the user's own
// folder, as the tree stores' records are, where it was lost without a word.
TEST_F(SharedFolderTest, AFolderThatCannotBeWrittenIsToldOnceAndLosesNothing) {
    const std::string folder = CStoreTestFolders::Folder();
    const std::string mountPoint = folder.substr(0, folder.size() - 1);
    const HostTools::SToolRun mount = HostTools::RunHost("mount -t tmpfs -o ro,size=1m tmpfs " +
                                                         HostTools::HostQuoted(mountPoint));
    if (!mount.ok)
        GTEST_SKIP() << "a read-only file system cannot be mounted here: " << mount.output;
    Start();
    const std::vector<std::string> atStart = Heard();
    ChangeEveryStore();
    const BOOL formsSaved = Tell(CScoreFormManager::GetInstance()->Save(nullptr)).saved;
    const BOOL questionsSaved = Tell(CQuestionRepository::GetInstance()->Save(nullptr)).saved;
    HostTools::RunHost("umount " + HostTools::HostQuoted(mountPoint));
    ASSERT_EQ(1u, atStart.size());
    EXPECT_NE(std::string::npos, atStart[0].find(folder)) << atStart[0];
    EXPECT_EQ(std::string::npos, atStart[0].find("could not be")) << atStart[0];
    EXPECT_FALSE(formsSaved);
    EXPECT_FALSE(questionsSaved);
    bool formKept = false, questionKept = false;
    for (const std::string& name : CStoreTestFolders::Names(false)) {
        const std::string kept = ReadWholeFile(CStoreTestFolders::Folder(false) + name);
        formKept |= IsStampedCopyOf(name, "scoreforms.xml", "unsaved") &&
                    kept.find("My form") != std::string::npos;
        questionKept |= IsStampedCopyOf(name, "questions.xml", "unsaved") &&
                        kept.find("My group") != std::string::npos;
    }
    EXPECT_TRUE(formKept);
    EXPECT_TRUE(questionKept);
    EXPECT_EQ(3u, Heard().size());
}

// A second user of a PC whose all-users folder another user made without
// the users' grant (an earlier version made it) may add files there but
// replace none of the first user's, so every save would fail: the start says
// so once, with the administrator's command; the folder's maker hears
// nothing (the tests above). Wine keeps no access list: a folder that
// another Unix user owns stands for one that another user made.
TEST_F(SharedFolderTest, AFolderAnotherUserMadeWithoutTheUsersGrantIsToldAtTheStart) {
    const std::string folder = CStoreTestFolders::Folder();
    const std::string configuration = folder.substr(0, folder.size() - 1);
    const std::string program = configuration.substr(0, configuration.rfind('\\'));
    const HostTools::SToolRun given =
        HostTools::RunHost("chown 65534 " + HostTools::HostQuoted(configuration));
    if (!given.ok)
        GTEST_SKIP() << "the folder cannot be given to another user here: " << given.output;
    Start();
    HostTools::RunHost("chown --reference=" + HostTools::HostQuoted(program) + " " +
                       HostTools::HostQuoted(configuration));
    EXPECT_EQ(Heard(),
              std::vector<std::string>{
                  "You cannot change the files that other users saved in the configuration "
                  "folder that every user of this computer shares:\n" +
                  folder +
                  "\n\nThe shortcuts, hot lists, call scores, score forms, predefined questions "
                  "and play history that you change cannot be saved there. Each save that fails "
                  "tells you so, and keeps the changes in your own configuration folder.\n\nAn "
                  "administrator lets every user of this computer "
                  "change them, once, with this command:\n\nicacls \"" +
                  program + "\" /grant *S-1-5-32-545:(OI)(CI)M"});
}

} // namespace
