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
#include "tests/support/ToldProblems.h"

#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"
#include "StoreSaves.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Answers any message box a store would show; a copy shows none here.
CAnsweringApp theApp;

namespace {

std::string Env(const char* name) {
    char value[4096] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// A record as the tests see it: its name, its group's name ("-" at the top
// level) and its text (a target, an owner, a prompt).
struct Rec {
    std::string name, parent, text;
};

// One store of a copy of the program, its records reached by their names,
// which the tests keep apart.
class IStore {
public:
    virtual ~IStore() = default;
    virtual const char* Name() const = 0;
    // The file with "root" at the top level and the groups below it, each
    // with the ID it is given, as another copy of the program wrote it.
    virtual std::string File(const std::vector<std::pair<int, std::string>>& groups) const = 0;
    virtual void Load() = 0;
    virtual bool Save() = 0;
    // A group below parent ("root" or a group); a store without groups adds
    // a record of its own kind.
    virtual bool Add(const std::string& name, const std::string& parent, bool group) = 0;
    virtual bool Rename(const std::string& name, const std::string& to) = 0;
    virtual bool Edit(const std::string& name, const std::string& text) = 0;
    virtual bool Remove(const std::string& name) = 0;
    virtual std::vector<Rec> Records() = 0;
    // Where a record goes whose group another copy removed.
    virtual std::string Adopter() const = 0;
    // Where a record goes that a copy added at the top level of a file that
    // held nothing, beside the store's default root: below that root.
    virtual std::string DefaultRoot() const { return "-"; }
    virtual bool HasGroups() const { return true; }
};

// The three tree stores.
template <class Store> class CTreeOf : public IStore {
public:
    CTreeOf(const char* name, const char* element, const char* defaultRoot)
        : m_name(name), m_element(element), m_defaultRoot(defaultRoot) {}
    ~CTreeOf() override { delete Store::GetInstance(); }
    const char* Name() const override { return m_name; }
    std::string File(const std::vector<std::pair<int, std::string>>& groups) const override {
        auto record = [this](int id, int parent, const std::string& name) {
            const std::string ids[] = {std::to_string(id), std::to_string(parent)};
            if (m_element == std::string("CallScore"))
                return "<CallScore><ID>" + ids[0] + "</ID><ParentID>" + ids[1] +
                       "</ParentID><Name>" + name +
                       "</Name><Target></Target><IsGroup>TRUE"
                       "</IsGroup></CallScore>\r\r\n";
            return std::string("<") + m_element + " ID=\"" + ids[0] + "\"><ParentID>" + ids[1] +
                   "</ParentID><Name>" + name + "</Name><Target></Target><IsGroup>1</IsGroup></" +
                   m_element + ">\r\r\n";
        };
        std::string body = record(0, -1, "root");
        for (const auto& group : groups)
            body += record(group.first, 0, group.second);
        if (m_element == std::string("CallScore"))
            return "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<CallScoreData>\r\r\n" + body +
                   "</CallScoreData>\r\r\n";
        return "<?xml version=\"1.0\" ?>\r\n<profile version=\"1\">\r\n" + body + "</profile>\r\n";
    }
    void Load() override {
        delete Store::GetInstance();
        Tell(Store::GetInstance()->Load());
    }
    bool Save() override { return Tell(Store::GetInstance()->Save()).saved; }
    bool Add(const std::string& name, const std::string& parent, bool group) override {
        CTreeStore* store = Store::GetInstance();
        const CTreeStore::ENTRY* under = parent.empty() ? nullptr : Find(parent);
        if (!under && !parent.empty())
            return false;
        const std::string target = group ? "" : "C:\\Calls\\" + name + ".zel";
        return store->AddEntry({store->GetNextID(), under ? under->ID : -1, name.c_str(),
                                target.c_str(), group ? 1 : 0}) != FALSE;
    }
    bool Rename(const std::string& name, const std::string& to) override {
        CTreeStore::ENTRY* entry = Find(name);
        if (entry)
            Store::GetInstance()->GetEntry(entry->ID)->Name = to.c_str();
        return entry != nullptr;
    }
    bool Edit(const std::string& name, const std::string& text) override {
        CTreeStore::ENTRY* entry = Find(name);
        if (entry)
            Store::GetInstance()->GetEntry(entry->ID)->Target = text.c_str();
        return entry != nullptr;
    }
    bool Remove(const std::string& name) override {
        CTreeStore::ENTRY* entry = Find(name);
        return entry && Store::GetInstance()->RemoveEntry(entry->ID);
    }
    std::vector<Rec> Records() override {
        std::vector<Rec> records;
        Walk(-1, "-", records);
        return records;
    }
    std::string Adopter() const override { return "root"; }
    std::string DefaultRoot() const override { return m_defaultRoot; }

private:
    // The records below the parent, depth first; the store's cursor is shared,
    // so each level is read whole before the next.
    void Walk(int parent, const std::string& parentName, std::vector<Rec>& records) {
        CTreeStore* store = Store::GetInstance();
        std::vector<CTreeStore::ENTRY> children;
        for (CTreeStore::ENTRY* e = store->FindFirst(parent, CTreeStore::FIND_BY_PARENT); e;
             e = store->FindNext(parent, CTreeStore::FIND_BY_PARENT))
            children.push_back(*e);
        for (const CTreeStore::ENTRY& child : children) {
            records.push_back(Rec{std::string(child.Name), parentName, std::string(child.Target)});
            Walk(child.ID, std::string(child.Name), records);
        }
    }
    CTreeStore::ENTRY* Find(const std::string& name) {
        CTreeStore* store = Store::GetInstance();
        std::vector<int> pending{-1};
        while (!pending.empty()) {
            const int parent = pending.back();
            pending.pop_back();
            std::vector<CTreeStore::ENTRY*> level;
            for (CTreeStore::ENTRY* e = store->FindFirst(parent, CTreeStore::FIND_BY_PARENT); e;
                 e = store->FindNext(parent, CTreeStore::FIND_BY_PARENT))
                level.push_back(e);
            for (CTreeStore::ENTRY* e : level) {
                if (name == static_cast<const char*>(e->Name))
                    return e;
                pending.push_back(e->ID);
            }
        }
        return nullptr;
    }

    const char* m_name;
    const char* m_element;
    const char* m_defaultRoot;
};

class CForms : public IStore {
public:
    CForms() {
        CSettings::GetInstance()->SetCallScoreFormLocation(
            LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
    }
    ~CForms() override { CScoreFormManager::DeleteInstance(); }
    const char* Name() const override { return "scoreforms.xml"; }
    bool HasGroups() const override { return false; }
    std::string File(const std::vector<std::pair<int, std::string>>& groups) const override {
        int next = 0;
        std::string body;
        for (const auto& group : groups) {
            next = std::max(next, group.first + 1);
            body += "<Entry><ID>" + std::to_string(group.first) + "</ID><Title>" + group.second +
                    "</Title><Owner></Owner><Time>0</Time><LastTotal>0.00</LastTotal>"
                    "<QuestionData><Question><ID>100</ID><Prompt>Asks?</Prompt><EvenBias>100.00"
                    "</EvenBias><IsScaledType>TRUE</IsScaledType></Question></QuestionData>"
                    "</Entry>\r\r\n";
        }
        return "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<FormData GlobalID=" +
               std::to_string(next) + ">\r\r\n" + body + "</FormData>\r\r\n";
    }
    void Load() override {
        CScoreFormManager::DeleteInstance();
        Tell(CScoreFormManager::GetInstance()->Load(nullptr));
    }
    bool Save() override { return Tell(CScoreFormManager::GetInstance()->Save(nullptr)).saved; }
    bool Add(const std::string& name, const std::string&, bool) override {
        CScoreFormManager* forms = CScoreFormManager::GetInstance();
        CScoreFormEntry form(forms->GetNextFormID());
        form.SetTitle(name.c_str());
        CQuestion question(100);
        question.SetPrompt("Asks?");
        question.SetBias(100);
        form.AddQuestion(question);
        return forms->AddForm(form) != FALSE;
    }
    bool Rename(const std::string& name, const std::string& to) override {
        CScoreFormEntry* form = Find(name);
        if (form)
            form->SetTitle(to.c_str());
        return form != nullptr;
    }
    bool Edit(const std::string& name, const std::string& text) override {
        CScoreFormEntry* form = Find(name);
        if (form)
            form->SetOwner(text.c_str());
        return form != nullptr;
    }
    bool Remove(const std::string& name) override {
        CScoreFormEntry* form = Find(name);
        if (form)
            CScoreFormManager::GetInstance()->RemoveForm(form->GetID());
        return form != nullptr;
    }
    std::vector<Rec> Records() override {
        std::vector<Rec> records;
        CScoreFormManager* forms = CScoreFormManager::GetInstance();
        for (int i = 0; i < forms->GetFormCount(); ++i) {
            const CScoreFormEntry* form = forms->GetFormAt(i);
            records.push_back(Rec{form->GetTitle(), "-", form->GetOwner()});
        }
        return records;
    }
    std::string Adopter() const override { return "-"; }

private:
    static CScoreFormEntry* Find(const std::string& title) {
        CScoreFormManager* forms = CScoreFormManager::GetInstance();
        for (int i = 0; i < forms->GetFormCount(); ++i) {
            if (title == static_cast<const char*>(forms->GetFormTitle(i)))
                return forms->GetFormAt(i);
        }
        return nullptr;
    }
};

class CQuestions : public IStore {
public:
    ~CQuestions() override { CQuestionRepository::DeleteInstance(); }
    const char* Name() const override { return "questions.xml"; }
    std::string File(const std::vector<std::pair<int, std::string>>& groups) const override {
        auto node = [](int id, int parent, const std::string& name) {
            return "<Entry><ID>" + std::to_string(id) + "</ID><ParentID>" + std::to_string(parent) +
                   "</ParentID><GroupName>" + name +
                   "</GroupName><IsGroup>TRUE</IsGroup><Question><ID>-1</ID><Prompt></Prompt>"
                   "<EvenBias>0.00</EvenBias><IsScaledType>TRUE</IsScaledType></Question>"
                   "</Entry>\r\r\n";
        };
        std::string body = node(0, -1, "root");
        for (const auto& group : groups)
            body += node(group.first, 0, group.second);
        return "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<QuestionRepositoryData>\r\r\n" +
               body + "</QuestionRepositoryData>\r\r\n";
    }
    void Load() override {
        CQuestionRepository::DeleteInstance();
        Tell(CQuestionRepository::GetInstance()->Load(nullptr));
    }
    bool Save() override { return Tell(CQuestionRepository::GetInstance()->Save(nullptr)).saved; }
    bool Add(const std::string& name, const std::string& parent, bool group) override {
        CQuestionRepository* store = CQuestionRepository::GetInstance();
        const CQuestionRepository::QUESTION_ENTRY* under = parent.empty() ? nullptr : Find(parent);
        if (!under && !parent.empty())
            return false;
        CQuestionRepository::QUESTION_ENTRY node;
        node.ID = store->GetNextID();
        node.ParentID = under ? under->ID : -1;
        node.GroupName = name.c_str();
        node.IsGroup = group ? 1 : 0;
        return store->Add(node) != FALSE;
    }
    bool Rename(const std::string& name, const std::string& to) override {
        CQuestionRepository::QUESTION_ENTRY* node = Find(name);
        if (node)
            node->GroupName = to.c_str();
        return node != nullptr;
    }
    bool Edit(const std::string& name, const std::string& text) override {
        CQuestionRepository::QUESTION_ENTRY* node = Find(name);
        if (node)
            node->Question.SetPrompt(text.c_str());
        return node != nullptr;
    }
    bool Remove(const std::string& name) override {
        CQuestionRepository::QUESTION_ENTRY* node = Find(name);
        return node && CQuestionRepository::GetInstance()->Remove(node->ID);
    }
    std::vector<Rec> Records() override {
        std::vector<Rec> records;
        Walk(-1, "-", &records);
        return records;
    }
    std::string Adopter() const override { return "-"; }

private:
    // The nodes below the parent, depth first, as records; the first one of
    // the name when one is given. The store's cursor is shared, so each level
    // is read whole before the next.
    static CQuestionRepository::QUESTION_ENTRY* Walk(LONG parent, const std::string& parentName,
                                                     std::vector<Rec>* records,
                                                     const std::string* name = nullptr) {
        CQuestionRepository* store = CQuestionRepository::GetInstance();
        std::vector<CQuestionRepository::QUESTION_ENTRY*> level;
        for (auto* node = store->FindFirst(parent, CQuestionRepository::FIND_BY_PARENT); node;
             node = store->FindNext(parent, CQuestionRepository::FIND_BY_PARENT))
            level.push_back(node);
        for (auto* node : level) {
            const std::string nodeName = static_cast<const char*>(node->GroupName);
            if (name && *name == nodeName)
                return node;
            if (records)
                records->push_back(Rec{nodeName, parentName,
                                       static_cast<const char*>(node->Question.GetPrompt())});
            if (auto* found = Walk(node->ID, nodeName, records, name))
                return found;
        }
        return nullptr;
    }
    static CQuestionRepository::QUESTION_ENTRY* Find(const std::string& name) {
        return Walk(-1, "-", nullptr, &name);
    }
};

std::vector<std::unique_ptr<IStore>> AllStores() {
    std::vector<std::unique_ptr<IStore>> stores;
    stores.emplace_back(
        new CTreeOf<CShortCuts>("shortcut.xml", "shortcut", "Shortcuts to Sources.."));
    stores.emplace_back(new CTreeOf<CHotLists>("hotlist.xml", "hotlist", "Links to Recordings..."));
    stores.emplace_back(
        new CTreeOf<CCallScore>("CallScore.xml", "CallScore", "Links to Scored Recordings..."));
    stores.emplace_back(new CForms);
    stores.emplace_back(new CQuestions);
    return stores;
}

// The events between the test and a copy: "<base>-<step>-<copy>".
std::string EventName(const std::string& base, const std::string& step, const std::string& copy) {
    return base + "-" + step + "-" + copy;
}

HANDLE OpenStep(const std::string& step) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE,
                      EventName(Env("ZM_COPIES_EVENTS"), step, Env("ZM_COPIES_COPY")).c_str());
}

// Runs one step of a script on a store: "load", "save", "add:NAME:PARENT"
// (no parent: the top level), "rename:NAME:TO", "remove:NAME", and on its
// file: "empty" (cut to no bytes) or "garbage" (text that is no markup). A
// step that finds no record fails.
void RunStep(IStore& store, const std::string& step) {
    const std::vector<std::string> parts = Split(step, ':');
    SCOPED_TRACE(std::string(store.Name()) + ": " + step);
    if (parts[0] == "empty" || parts[0] == "garbage")
        EXPECT_TRUE(WriteWholeFile(CStoreTestFolders::File(store.Name()),
                                   parts[0] == "empty" ? "" : "lost\r\n"));
    else if (parts[0] == "load")
        store.Load();
    else if (parts[0] == "save")
        EXPECT_TRUE(store.Save());
    else if (parts[0] == "add")
        EXPECT_TRUE(store.Add(parts[1], parts.size() > 2 ? parts[2] : "", true));
    else if (parts[0] == "rename")
        EXPECT_TRUE(store.Rename(parts[1], parts[2]));
    else if (parts[0] == "remove")
        EXPECT_TRUE(store.Remove(parts[1]));
    else
        ADD_FAILURE() << "no such step";
}

// A copy of the program, started by the test with the events, company and
// steps in its environment.
class StoreCopy : public ::testing::Test {
protected:
    void SetUp() override {
        CStoreTestFolders::UseCompany(Env("ZM_COPIES_COMPANY"));
        // The play history finds its folder by these names.
        CKWSysUtils::GetInstance()->SetNames(Env("ZM_COPIES_COMPANY").c_str(), "Zel Moxel");
    }
};

} // namespace

// One copy of the program, run only by the tests below: its script is a
// list of turns ("|" between them), each a list of steps (";" between them)
// on every store, or on the program: "history" loads the play history,
// "play=PATH" plays a recording, "idle" saves as the program does once a
// user's action is handled, "exit" as it does at its end. It waits for the
// test's word before each turn and tells the test when the turn is done.
TEST_F(StoreCopy, DISABLED_FollowsItsScript) {
    const std::vector<std::string> turns = Split(Env("ZM_COPIES_SCRIPT"), '|');
    std::vector<std::unique_ptr<IStore>> stores = AllStores();
    for (size_t turn = 0; turn < turns.size(); ++turn) {
        HANDLE go = OpenStep("go" + std::to_string(turn));
        HANDLE done = OpenStep("done" + std::to_string(turn));
        ASSERT_TRUE(go && done);
        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(go, kChildTimeoutMs));
        std::vector<std::string> storeSteps;
        for (const std::string& step : Split(turns[turn], ';')) {
            if (step == "history")
                Tell(CCallHistory::GetInstance()->Load());
            else if (step.compare(0, 5, "play=") == 0)
                CCallHistory::GetInstance()->Add(step.substr(5).c_str());
            else if (step == "idle" || step == "exit")
                SaveSharedStores(step == "idle");
            else
                storeSteps.push_back(step);
        }
        for (auto& store : stores) {
            for (const std::string& step : storeSteps) {
                // A store without groups has no record below another.
                const std::vector<std::string> parts = Split(step, ':');
                if (!store->HasGroups() && parts[0] == "add" && parts.size() > 2 &&
                    parts[2] != "root")
                    continue;
                RunStep(*store, step);
            }
        }
        SetEvent(done);
        CloseHandle(go);
        CloseHandle(done);
    }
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

class StoreCopiesTest : public ::testing::Test {
protected:
    StoreCopiesTest() : m_folders("ZMStoreCopies") { theApp.m_prompts.clear(); }

    struct Turn {
        const char* copy; // "A", "B" or "C"
        std::string steps;
    };

    // Starts a copy for each name the turns give, runs the turns in their
    // order, each when the one before it is done, and waits for every copy to
    // end.
    void RunTurns(const std::vector<Turn>& turns) {
        std::map<std::string, std::vector<std::string>> scripts;
        std::vector<std::pair<std::string, size_t>> order; // copy, its turn
        for (const Turn& turn : turns) {
            std::vector<std::string>& script = scripts[turn.copy];
            order.emplace_back(turn.copy, script.size());
            script.push_back(turn.steps);
        }
        const std::string events = "zm-store-copies-" + std::to_string(GetCurrentProcessId()) +
                                   "-" + std::to_string(++m_run);
        SetEnvironmentVariableA("ZM_COPIES_COMPANY", m_folders.Company().c_str());
        SetEnvironmentVariableA("ZM_COPIES_EVENTS", events.c_str());
        std::map<std::string, PROCESS_INFORMATION> processes;
        std::map<std::string, std::string> reports;
        std::vector<HANDLE> handles;
        auto event = [&](const std::string& step, const std::string& copy) {
            HANDLE handle =
                CreateEventA(nullptr, TRUE, FALSE, EventName(events, step, copy).c_str());
            handles.push_back(handle);
            return handle;
        };
        std::map<std::pair<std::string, size_t>, std::pair<HANDLE, HANDLE>> steps;
        for (const auto& script : scripts) {
            std::string joined;
            for (size_t i = 0; i < script.second.size(); ++i) {
                joined += (i ? "|" : "") + script.second[i];
                steps[{script.first, i}] = {event("go" + std::to_string(i), script.first),
                                            event("done" + std::to_string(i), script.first)};
            }
            SetEnvironmentVariableA("ZM_COPIES_COPY", script.first.c_str());
            SetEnvironmentVariableA("ZM_COPIES_SCRIPT", joined.c_str());
            reports[script.first] = m_reports.File(script.first + std::to_string(m_run) + ".json");
            std::string command =
                ChildTestCommand("StoreCopy.DISABLED_FollowsItsScript", reports[script.first]);
            STARTUPINFOA startup = {};
            startup.cb = sizeof startup;
            ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                       nullptr, &startup, &processes[script.first]));
        }
        for (const auto& turn : order) {
            SCOPED_TRACE(turn.first + " turn " + std::to_string(turn.second));
            SetEvent(steps[turn].first);
            ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(steps[turn].second, kChildTimeoutMs));
        }
        for (auto& process : processes) {
            EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.second.hProcess, kChildTimeoutMs));
            EXPECT_TRUE(ChildTestsPassed(reports[process.first], 1)) << process.first;
            CloseHandle(process.second.hThread);
            CloseHandle(process.second.hProcess);
        }
        for (HANDLE handle : handles)
            CloseHandle(handle);
    }

    CStoreTestFolders m_folders;
    CTempFolder m_reports;
    int m_run = 0;
};

// "name<group" of every record, sorted.
std::vector<std::string> Outline(IStore& store) {
    std::vector<std::string> outline;
    for (const Rec& rec : store.Records())
        outline.push_back(rec.name + "<" + rec.parent);
    std::sort(outline.begin(), outline.end());
    return outline;
}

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
            std::vector<std::string> expected = store->HasGroups() ? c.trees : c.forms;
            for (std::string& line : expected) {
                if (line == "C<ADOPTER")
                    line = "C<" + store->Adopter();
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(expected, Outline(*store))
                << ReadWholeFile(CStoreTestFolders::File(store->Name()));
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
