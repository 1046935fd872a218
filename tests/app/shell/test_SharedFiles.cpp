// Tests of the eight files that every user of a PC shares (the shortcuts, hot
// lists, call scores, score forms and predefined questions, the archive
// schedule, the archive log and the play history): each is read one way, at
// the program's start and by a save alike. A file that holds nothing stays as
// it is and is neither set aside nor told of; a damaged one, another
// program's file of another root among them, is set aside byte for byte and
// told of once, in the outcome that goes back to the caller; a folder in the
// file's place stays, is told of at the start as by a save, and a save fails
// without writing. Each file is told of in the same words, but for its name.
//
// Before the sequence was one: a file of another root was read as one with
// no records (the tree stores, the forms, the questions, the log and the play
// history took it for all deleted); a folder in place of the schedule, the
// log or the play history at the start was told to nobody; and the words
// differed from file to file ("The archive schedule of this session have
// been saved").
#include "native/gtest.h"

#include "ArchiveLogger.h"
#include "CallHistory.h"
#include "CallScore.h"
#include "HotLists.h"
#include "JobArchScheduler.h"
#include "QuestionRepository.h"
#include "ScoreFormManager.h"
#include "ShortCuts.h"
#include "StoreSaves.h"
#include "StoreTestFolders.h"

#include "Common/KWSysUtils.h"
#include "Common/WidePath.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Any box a lower layer showed would land here: none may.
CAnsweringApp theApp;

// One shared file: where it lies, the program's start reading it, and a
// change of this copy's saved into it; what the user is told of it.
struct SSharedFile {
    const char* name;
    std::function<std::string()> path;
    std::function<SSharedOutcome()> load;
    std::function<SSharedOutcome()> saveChange;
    const char* what;
};

// What a file may hold, and what a read finds it to be.
struct SContent {
    const char* name;
    std::string bytes;
    ESharedRead read; // Nothing, Damaged, or CannotOpen for a folder
};

std::string InUtf16(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : WideFromBytes(text, CP_ACP)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

const SContent kContents[] = {
    {"empty", "", ESharedRead::Nothing},
    {"blanks", " \r\n\t\r\n", ESharedRead::Nothing},
    {"a UTF-8 BOM alone", "\xEF\xBB\xBF", ESharedRead::Nothing},
    {"a declaration alone", "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n",
     ESharedRead::Nothing},
    {"a comment alone", "<?xml version=\"1.0\" ?>\r\n<!-- kept by hand -->\r\n",
     ESharedRead::Nothing},
    {"text without an element", "kept by hand\r\n", ESharedRead::Damaged},
    {"a NUL byte", std::string("<root>\0</root>\r\n", 16), ESharedRead::Damaged},
    {"a declaration in UTF-16", InUtf16("<?xml version=\"1.0\" ?>\r\n"), ESharedRead::Damaged},
    {"another root", "<?xml version=\"1.0\" ?><data/>", ESharedRead::Damaged},
    {"a page", "<html><body><p id=\"5\">Calls</p><rec>C:\\a.zel</rec></body></html>",
     ESharedRead::Damaged},
    {"a folder in the file's place", "", ESharedRead::CannotOpen},
};

// The text with every named part put as a mark: what differs between the
// files' words only by them.
std::string Words(std::string text, const std::vector<std::pair<std::string, std::string>>& parts) {
    for (const auto& part : parts) {
        for (size_t at = text.find(part.first); !part.first.empty() && at != std::string::npos;
             at = text.find(part.first, at + part.second.size()))
            text.replace(at, part.first.size(), part.second);
    }
    return text;
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('\\') + 1);
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('\\') + 1);
}

// The paths of the copies of the file set aside as unreadable.
std::vector<std::string> SetAside(const std::string& path) {
    std::vector<std::string> aside;
    for (const std::string& name : FolderNames(FolderOf(path))) {
        if (IsUnreadableBackupOf(name, NameOf(path)))
            aside.push_back(FolderOf(path) + name);
    }
    return aside;
}

void Remove(const std::string& path) {
    RemoveDirectoryA(path.c_str());
    DeleteFileA(path.c_str());
    for (const std::string& aside : SetAside(path))
        DeleteFileA(aside.c_str());
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

template <class Store> SSharedOutcome AddToTree(const char* name) {
    CTreeStore* store = Store::GetInstance();
    EXPECT_TRUE(store->AddEntry({store->GetNextID(), -1, name, "C:\\Calls\\a.zel", 0}));
    return store->Save();
}

template <class Store> SSharedFile TreeStore(const char* name, const char* what) {
    return {name, [name] { return CStoreTestFolders::File(name); },
            [] {
                delete Store::GetInstance();
                return Store::GetInstance()->Load();
            },
            [] { return AddToTree<Store>("Added"); }, what};
}

class SharedFilesTest : public ::testing::Test {
protected:
    SharedFilesTest() : m_folders("ZMSharedFiles") {
        // The play history finds its folder by these names.
        CKWSysUtils::GetInstance()->SetNames(m_folders.Company().c_str(), "Zel Moxel");
        CSettings::GetInstance()->SetCallScoreFormLocation(
            LocationSetting{LocationSetting::MODE_ALL_USERS, CString()});
        m_recording = m_temp.File("a.zel");
        WriteWholeFile(m_recording, "played");
        theApp.m_prompts.clear();
    }
    ~SharedFilesTest() override {
        CJobArchScheduler::DeleteInstance();
        CArchiveLogger::DeleteInstance();
        DeleteSharedStores();
        CSettings::DeleteInstance();
    }

    std::vector<SSharedFile> AllFiles() const {
        const std::string recording = m_recording;
        const std::string schedule = CStoreTestFolders::File("schedule.xml");
        const std::string log = CStoreTestFolders::File("archive.log");
        return {
            TreeStore<CShortCuts>("shortcut.xml", "shortcuts"),
            TreeStore<CHotLists>("hotlist.xml", "Calls for Review"),
            TreeStore<CCallScore>("CallScore.xml", "call score tree"),
            {"scoreforms.xml", [] { return CStoreTestFolders::File("scoreforms.xml"); },
             [] {
                 CScoreFormManager::DeleteInstance();
                 return CScoreFormManager::GetInstance()->Load(nullptr);
             },
             [] {
                 CScoreFormManager* forms = CScoreFormManager::GetInstance();
                 CScoreFormEntry form(forms->GetNextFormID());
                 form.SetTitle("Added");
                 CQuestion question(100);
                 question.SetPrompt("Asks?");
                 question.SetBias(100);
                 form.AddQuestion(question);
                 EXPECT_TRUE(forms->AddForm(form));
                 return forms->Save(nullptr);
             },
             "score forms"},
            {"questions.xml", [] { return CStoreTestFolders::File("questions.xml"); },
             [] {
                 CQuestionRepository::DeleteInstance();
                 return CQuestionRepository::GetInstance()->Load(nullptr);
             },
             [] {
                 CQuestionRepository* questions = CQuestionRepository::GetInstance();
                 CQuestionRepository::QUESTION_ENTRY node;
                 node.ID = questions->GetNextID();
                 node.ParentID = -1;
                 node.GroupName = "Added";
                 node.IsGroup = 1;
                 EXPECT_TRUE(questions->Add(node));
                 return questions->Save(nullptr);
             },
             "predefined questions"},
            {"schedule.xml", [schedule] { return schedule; },
             [schedule, log] {
                 CJobArchScheduler::DeleteInstance();
                 CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
                 CJobArchScheduler::GetInstance()->SetFilePath(schedule.c_str());
                 return CJobArchScheduler::GetInstance()->LoadSchedule();
             },
             [] {
                 CJobArchScheduler::GetInstance()->SetArchiveName("Added");
                 return CJobArchScheduler::GetInstance()->SaveSchedule();
             },
             "archive schedule"},
            {"archive.log", [log] { return log; },
             [log] {
                 CArchiveLogger::DeleteInstance();
                 CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
                 return CArchiveLogger::GetInstance()->Load(true);
             },
             [] {
                 CJobArchListEntry job;
                 job.SetTime(1700000000);
                 job.SetArchiveType(kArchiveZip);
                 job.SetTarget("C:\\Archives\\calls.zip");
                 CKWFileListEntry call;
                 call.SetPath("C:\\Calls\\a.zel");
                 call.m_startTime = 1699990000;
                 job.AddFile(call);
                 CArchiveLogger::GetInstance()->AddJob(job);
                 return CArchiveLogger::GetInstance()->Save();
             },
             "archive log"},
            {"history.reclist",
             [] { return std::string(CCallHistory::GetInstance()->GetFilePath()); },
             [] {
                 CCallHistory::DeleteInstance();
                 return CCallHistory::GetInstance()->Load();
             },
             [recording] {
                 CCallHistory::GetInstance()->Add(recording.c_str());
                 return CCallHistory::GetInstance()->Save();
             },
             "play history"},
        };
    }

    CStoreTestFolders m_folders;
    CTempFolder m_temp;
    std::string m_recording; // a file the play history takes for a recording played
};

// Each file holding each content, read by the program's start and by a save
// of this copy's change after a start without the file: the same outcome for
// all eight, told in the same words but for the file's own.
TEST_F(SharedFilesTest, EveryFileIsReadTheSameWay) {
    // The words of the first file told each case, by the case's name.
    std::map<std::string, std::string> words;
    for (const SSharedFile& file : AllFiles()) {
        const std::string path = file.path();
        for (const SContent& content : kContents) {
            for (const bool bySave : {false, true}) {
                const std::string name =
                    std::string(content.name) + (bySave ? ", by a save" : ", at the start");
                SCOPED_TRACE(std::string(file.name) + ", " + name);
                Remove(path);
                if (bySave)
                    file.load();
                if (content.read == ESharedRead::CannotOpen)
                    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
                else
                    ASSERT_TRUE(WriteWholeFile(path, content.bytes));
                const SSharedOutcome outcome = bySave ? file.saveChange() : file.load();
                const std::string told = outcome.problem.GetString();

                const std::vector<std::string> aside = SetAside(path);
                EXPECT_EQ(content.read, outcome.read);
                switch (content.read) {
                case ESharedRead::Nothing:
                    EXPECT_TRUE(aside.empty());
                    EXPECT_EQ("", told);
                    if (bySave) {
                        EXPECT_TRUE(outcome.saved);
                        EXPECT_NE(content.bytes, ReadWholeFile(path)) << "this copy's change";
                    } else {
                        EXPECT_EQ(content.bytes, ReadWholeFile(path));
                    }
                    break;
                case ESharedRead::Damaged:
                    if (bySave) {
                        EXPECT_TRUE(outcome.saved);
                    }
                    ASSERT_EQ(1u, aside.size());
                    EXPECT_EQ(aside[0], std::string(outcome.setAside.GetString()));
                    EXPECT_EQ(content.bytes, ReadWholeFile(aside[0]));
                    EXPECT_NE(std::string::npos, told.find(aside[0])) << told;
                    break;
                default:
                    EXPECT_TRUE(IsFolder(path));
                    EXPECT_TRUE(aside.empty());
                    EXPECT_FALSE(outcome.saved);
                    EXPECT_NE(std::string::npos, told.find(path)) << told;
                    EXPECT_NE(std::string::npos, told.find("A folder stands")) << told;
                    break;
                }
                // A save that fails keeps this copy's content where its owner
                // keeps it (a file of the user's own, or memory), and says
                // so: its words are compared up to there.
                const std::string same =
                    Words(told.substr(0, told.find("\n\nThe changes of this session")),
                          {{aside.empty() ? std::string() : aside[0], "<kept>"},
                           {path, "<file>"},
                           {file.what, "<what>"}});
                if (words.count(name))
                    EXPECT_EQ(words[name], same.substr(0, same.find("\n\nThis session keeps")));
                else
                    words[name] = same.substr(0, same.find("\n\nThis session keeps"));
                EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts[0];
                theApp.m_prompts.clear();
            }
        }
        Remove(path);
    }
}

} // namespace
