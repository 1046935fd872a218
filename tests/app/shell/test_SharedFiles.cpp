// Tests of the eight files that every user of a PC shares (the shortcuts, hot
// lists, call scores, score forms and predefined questions, the archive
// schedule, the archive log and the play history): each is read one way, at
// the program's start and by a save alike. A file that holds nothing stays as
// it is and is neither set aside nor told of; a damaged one is set aside byte
// for byte and told of once, through the problems that the command layer
// shows; a folder in the file's place stays, and a save fails without
// writing. The archive log read such a file its own way: it told the user of
// a damaged log through a channel of its own, and took a declaration saved
// in UTF-16 for a file that holds nothing.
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
#include "tests/support/ToldProblems.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Any box a lower layer showed would land here: none may.
CAnsweringApp theApp;

// One shared file: where it lies, the program's start reading it, and a
// change of this copy's saved into it.
struct SSharedFile {
    const char* name;
    std::function<std::string()> path;
    std::function<void()> load;
    std::function<bool()> saveChange;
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
    {"a folder in the file's place", "", ESharedRead::CannotOpen},
};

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

template <class Store> bool AddToTree(const char* name) {
    CTreeStore* store = Store::GetInstance();
    return store->AddEntry({store->GetNextID(), -1, name, "C:\\Calls\\a.zel", 0}) != FALSE &&
           store->Save();
}

template <class Store> SSharedFile TreeStore(const char* name) {
    return {name, [name] { return CStoreTestFolders::File(name); },
            [] {
                delete Store::GetInstance();
                Store::GetInstance()->Load();
            },
            [] { return AddToTree<Store>("Added"); }};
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
        Told().clear();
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
            TreeStore<CShortCuts>("shortcut.xml"),
            TreeStore<CHotLists>("hotlist.xml"),
            TreeStore<CCallScore>("CallScore.xml"),
            {"scoreforms.xml", [] { return CStoreTestFolders::File("scoreforms.xml"); },
             [] {
                 CScoreFormManager::DeleteInstance();
                 CScoreFormManager::GetInstance()->Load(nullptr);
             },
             [] {
                 CScoreFormManager* forms = CScoreFormManager::GetInstance();
                 CScoreFormEntry form(forms->GetNextFormID());
                 form.SetTitle("Added");
                 CQuestion question(100);
                 question.SetPrompt("Asks?");
                 question.SetBias(100);
                 form.AddQuestion(question);
                 return forms->AddForm(form) && forms->Save(nullptr);
             }},
            {"questions.xml", [] { return CStoreTestFolders::File("questions.xml"); },
             [] {
                 CQuestionRepository::DeleteInstance();
                 CQuestionRepository::GetInstance()->Load(nullptr);
             },
             [] {
                 CQuestionRepository* questions = CQuestionRepository::GetInstance();
                 CQuestionRepository::QUESTION_ENTRY node;
                 node.ID = questions->GetNextID();
                 node.ParentID = -1;
                 node.GroupName = "Added";
                 node.IsGroup = 1;
                 return questions->Add(node) && questions->Save(nullptr);
             }},
            {"schedule.xml", [schedule] { return schedule; },
             [schedule, log] {
                 CJobArchScheduler::DeleteInstance();
                 CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
                 CJobArchScheduler::GetInstance()->SetFilePath(schedule.c_str());
                 CJobArchScheduler::GetInstance()->LoadSchedule();
             },
             [] {
                 CJobArchScheduler::GetInstance()->SetArchiveName("Added");
                 return CJobArchScheduler::GetInstance()->SaveSchedule();
             }},
            {"archive.log", [log] { return log; },
             [log] {
                 CArchiveLogger::DeleteInstance();
                 CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
                 CArchiveLogger::GetInstance()->Load(true);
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
             }},
            {"history.reclist",
             [] { return std::string(CCallHistory::GetInstance()->GetFilePath()); },
             [] {
                 CCallHistory::DeleteInstance();
                 CCallHistory::GetInstance()->Load();
             },
             [recording] {
                 CCallHistory::GetInstance()->Add(recording.c_str());
                 return CCallHistory::GetInstance()->Save();
             }},
        };
    }

    CStoreTestFolders m_folders;
    CTempFolder m_temp;
    std::string m_recording; // a file the play history takes for a recording played
};

// Each file holding each content, read by the program's start and by a save
// of this copy's change after a start without the file: the same outcome for
// all eight.
TEST_F(SharedFilesTest, EveryFileIsReadTheSameWay) {
    for (const SSharedFile& file : AllFiles()) {
        const std::string path = file.path();
        for (const SContent& content : kContents) {
            for (const bool bySave : {false, true}) {
                SCOPED_TRACE(std::string(file.name) + ", " + content.name +
                             (bySave ? ", by a save" : ", at the start"));
                Remove(path);
                if (bySave)
                    file.load();
                Told().clear();
                if (content.read == ESharedRead::CannotOpen)
                    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
                else
                    ASSERT_TRUE(WriteWholeFile(path, content.bytes));
                bool saved = false;
                if (bySave)
                    saved = file.saveChange();
                else
                    file.load();

                const std::vector<std::string> aside = SetAside(path);
                switch (content.read) {
                case ESharedRead::Nothing:
                    EXPECT_TRUE(aside.empty());
                    EXPECT_TRUE(Told().empty()) << Told()[0];
                    if (bySave) {
                        EXPECT_TRUE(saved);
                        EXPECT_NE(content.bytes, ReadWholeFile(path)) << "this copy's change";
                    } else {
                        EXPECT_EQ(content.bytes, ReadWholeFile(path));
                    }
                    break;
                case ESharedRead::Damaged:
                    if (bySave) {
                        EXPECT_TRUE(saved);
                    }
                    EXPECT_EQ(1u, aside.size());
                    EXPECT_EQ(1u, Told().size());
                    if (aside.size() == 1 && Told().size() == 1) {
                        EXPECT_EQ(content.bytes, ReadWholeFile(aside[0]));
                        EXPECT_NE(std::string::npos, Told()[0].find(aside[0])) << Told()[0];
                    }
                    break;
                default:
                    EXPECT_TRUE(IsFolder(path));
                    EXPECT_TRUE(aside.empty());
                    if (bySave) {
                        EXPECT_FALSE(saved);
                    }
                    break;
                }
                EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts[0];
                theApp.m_prompts.clear();
            }
        }
        Remove(path);
    }
}

} // namespace
