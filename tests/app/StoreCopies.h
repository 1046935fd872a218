// StoreCopies.h: copies of the program over one configuration folder, each a
// child process of a test, for the tests of the five stores that every
// user's copy shares (the shortcuts, hot lists and call scores, the score
// forms, the predefined questions). Each copy follows a script of turns that
// the test gives it one by one; a program that runs copies defines the test
// case that a copy runs:
//   TEST_F(StoreCopy, DISABLED_FollowsItsScript) { FollowScript(); }
#pragma once

#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"
#include "ShortCuts.h"
#include "StoreSaves.h"
#include "StoreTestFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

inline std::string Env(const char* name) {
    char value[4096] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

inline std::vector<std::string> Split(const std::string& text, char separator) {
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
    // Scores of calls, which only the score forms have: Score files a score of
    // the call "<NAME>.zel" under the form of that name, in the score folder
    // that every copy shares; ScoredOn names the form that the call's score
    // shows under ("none" when no form is its form). The other stores file
    // none and name "".
    virtual bool Score(const std::string&) { return true; }
    virtual std::string ScoredOn(const std::string&) { return std::string(); }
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
        CScoreFormManager::GetInstance()->SetFolder(ScoreFolder().c_str());
    }
    // Beside the configuration folder, so that it holds the stores' files
    // alone.
    static std::string ScoreFolder() {
        const std::string configuration = CStoreTestFolders::Folder();
        return configuration.substr(0, configuration.rfind('\\', configuration.size() - 2) + 1) +
               "Scores\\";
    }
    bool Score(const std::string& name) override {
        const CScoreFormEntry* form = Find(name);
        if (!form)
            return false;
        CreateDirectoryA(ScoreFolder().c_str(), nullptr);
        CScoredFileListEntry call;
        call.SetPath(("C:\\Calls\\" + name + ".zel").c_str());
        call.SetScore(form->GetID(), "jdoe", 80);
        return call.SaveScores().saved;
    }
    std::string ScoredOn(const std::string& call) override {
        CScoredFileListEntry entry;
        entry.SetPath(("C:\\Calls\\" + call + ".zel").c_str());
        entry.LoadScores(TRUE);
        const CScoredFileListEntry::SCallScoreEntry* score = entry.GetScoreAt(0);
        const CScoreFormEntry* form =
            score ? CScoreFormManager::GetInstance()->FindForm(score->FormID) : nullptr;
        return form ? static_cast<const char*>(form->GetTitle()) : "none";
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

inline std::vector<std::unique_ptr<IStore>> AllStores() {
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
inline std::string EventName(const std::string& base, const std::string& step,
                             const std::string& copy) {
    return base + "-" + step + "-" + copy;
}

inline HANDLE OpenStep(const std::string& step) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE,
                      EventName(Env("ZM_COPIES_EVENTS"), step, Env("ZM_COPIES_COPY")).c_str());
}

// The file's text without the attributes that match the pattern.
inline bool DropAttributes(const std::string& file, const char* pattern) {
    return WriteWholeFile(file, std::regex_replace(ReadWholeFile(file), std::regex(pattern), ""));
}

// Every "Born" of the file made the first one's; false when it has fewer
// than two.
inline bool SameBorn(const std::string& file) {
    const std::regex born(" Born=\"[^\"]*\"");
    std::string text = ReadWholeFile(file);
    std::smatch first;
    if (!std::regex_search(text, first, born))
        return false;
    const std::string name = first.str();
    const std::string same = std::regex_replace(text, born, name);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), born),
                         std::sregex_iterator()) > 1 &&
           WriteWholeFile(file, same);
}

// Runs one step of a script on a store: "load", "save", "add:NAME:PARENT"
// (no parent: the top level), "rename:NAME:TO", "remove:NAME", "score:NAME"
// (a call scored on the form), and on its file: "empty" (cut to no bytes),
// "garbage" (text that is no markup), "backup" (a copy kept), "restore" (the
// copy put back), "nonextid" (its mark taken out by hand), "previous" (what
// the previous version's save keeps of it: it drops the attributes that name
// records for good, RecordIdentity.h) or "sameborn" (each record's "Born"
// made the first one's by hand, as a record copied in an editor repeats it).
// A step that finds no record fails.
inline void RunStep(IStore& store, const std::string& step) {
    const std::vector<std::string> parts = Split(step, ':');
    SCOPED_TRACE(std::string(store.Name()) + ": " + step);
    const std::string file = CStoreTestFolders::File(store.Name());
    if (parts[0] == "backup" || parts[0] == "restore")
        EXPECT_TRUE(parts[0] == "backup"
                        ? CopyFileA(file.c_str(), (file + ".backup").c_str(), FALSE)
                        : CopyFileA((file + ".backup").c_str(), file.c_str(), FALSE));
    else if (parts[0] == "nonextid")
        EXPECT_TRUE(DropAttributes(file, " (NextID=\"[^\"]*\"|GlobalID=[0-9]+)"));
    else if (parts[0] == "previous")
        EXPECT_TRUE(DropAttributes(file, " (Lineage|Known|Born)=\"[^\"]*\""));
    else if (parts[0] == "sameborn")
        EXPECT_TRUE(SameBorn(file));
    else if (parts[0] == "score")
        EXPECT_TRUE(store.Score(parts[1]));
    else if (parts[0] == "empty" || parts[0] == "garbage")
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

// One copy of the program, run by each program's test case
// StoreCopy.DISABLED_FollowsItsScript for the tests of that program: its script is a
// list of turns ("|" between them), each a list of steps (";" between them)
// on every store, or on the program: "history" loads the play history,
// "play=PATH" plays a recording, "idle" saves as the program does once a
// user's action is handled, "exit" as it does at its end. It waits for the
// test's word before each turn and tells the test when the turn is done.
inline void FollowScript() {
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

// The copies of the program that a test runs, over configuration folders of
// the test's own.
class CStoreCopiesTest : public ::testing::Test {
protected:
    explicit CStoreCopiesTest(const char* prefix) : m_folders(prefix) {}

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
inline std::vector<std::string> Outline(IStore& store) {
    std::vector<std::string> outline;
    for (const Rec& rec : store.Records())
        outline.push_back(rec.name + "<" + rec.parent);
    std::sort(outline.begin(), outline.end());
    return outline;
}

// Expects the store's outline (Outline) to be the lines given, in any order,
// "<ADOPTER" in a line standing for where the store puts a record whose
// group was removed; a failure shows the file.
inline void ExpectOutline(IStore& store, std::vector<std::string> expected) {
    for (std::string& line : expected) {
        const size_t adopter = line.find("<ADOPTER");
        if (adopter != std::string::npos)
            line = line.substr(0, adopter + 1) + store.Adopter();
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Outline(store)) << ReadWholeFile(CStoreTestFolders::File(store.Name()));
}
