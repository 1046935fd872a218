// Tests of the play-history store: "history.reclist" byte by byte (CR CR LF
// lines, escaped markup), a store that holds nothing leaving an old file as
// it was, a save that fails leaving it too, lenient reading, and the
// newest-first order in which the history list is shown.
#include "native/gtest.h"

#include "CallHistory.h"
#include "StoreSaves.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"
#include "tests/app/ListTestRecordings.h"

#include "Common/KWSysUtils.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/ToldProblems.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

class CallHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int s_nTest = 0;
        m_company = "ZmHistoryTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(++s_nTest);
        CKWSysUtils::GetInstance()->SetNames(m_company.c_str(), "Zel Moxel");
        m_file = static_cast<const char*>(History()->GetFilePath());
        theApp.m_prompts.clear();
        Told().clear();
    }
    void TearDown() override {
        CCallHistory::DeleteInstance();
        ::SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
        for (bool allUsers : {true, false}) {
            std::string config(CKWSysUtils::GetInstance()->GetConfigurationFolder(allUsers));
            RemoveFolderTree(config.substr(0, config.find(m_company) + m_company.size()));
        }
    }

    static CCallHistory* History() { return CCallHistory::GetInstance(); }

    std::string Rec(const std::string& name, int startTime = 1000000000) {
        SListRecording rec;
        rec.name = name;
        rec.startTime = startTime;
        std::string path = WriteListRecording(m_folder.Path(), rec);
        EXPECT_FALSE(path.empty()) << name;
        return path;
    }

    static std::vector<std::string> StorePaths() {
        std::vector<std::string> paths;
        for (int i = 0; i < History()->GetCount(); ++i)
            paths.push_back(History()->GetAt(i)->GetPath());
        return paths;
    }

    static FILETIME WriteTime(const std::string& path) {
        FILETIME ft = {};
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            ft = data.ftLastWriteTime;
        return ft;
    }

    std::string m_company;
    std::string m_file; // history.reclist of the test's own configuration folder
    CTempFolder m_folder;
};

TEST_F(CallHistoryTest, EachPlayIsALineEndingInCrCrLf) {
    const std::string a = Rec("a.zel"), rd = Rec("R&D\\b.zel");
    for (const std::string& path : {a, rd, a, a})
        History()->Add(path.c_str());
    ASSERT_TRUE(Tell(History()->Save()).saved);
    const std::string line = "   <rec>" + a + "</rec>\r\r\n";
    const std::string expected = "<root>\r\r\n" + line + "   <rec>" + m_folder.Path() +
                                 "R&amp;D\\b.zel</rec>\r\r\n" + line + line + "</root>\r\r\n";
    EXPECT_NE(std::string::npos, m_file.find(m_company)); // in the test's own folder
    EXPECT_EQ(expected, ReadWholeFile(m_file));
    EXPECT_TRUE(theApp.m_prompts.empty());

    // Read back, the same paths in the same order, escaped ones included.
    Tell(History()->Load());
    EXPECT_EQ((std::vector<std::string>{a, rd, a, a}), StorePaths());
}

TEST_F(CallHistoryTest, AStoreThatHoldsNothingLeavesAnOldFileUntouched) {
    // Nothing at all: no file is made.
    EXPECT_TRUE(Tell(History()->Save()).saved);
    EXPECT_FALSE(FileExists(m_file));

    // A file whose recordings have all gone loads as an empty store.
    const std::string old =
        "<root>\r\r\n   <rec>" + m_folder.File("gone.zel") + "</rec>\r\r\n</root>\r\r\n";
    ASSERT_TRUE(WriteWholeFile(m_file, old));
    HANDLE hFile =
        ::CreateFileA(m_file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SYSTEMTIME st = {2001, 1, 1, 1, 12, 0, 0, 0};
    FILETIME oldTime;
    ::SystemTimeToFileTime(&st, &oldTime);
    ::SetFileTime(hFile, nullptr, nullptr, &oldTime);
    ::CloseHandle(hFile);

    Tell(History()->Load());
    EXPECT_EQ(0, History()->GetCount());
    EXPECT_TRUE(Tell(History()->Save()).saved);
    EXPECT_EQ(old, ReadWholeFile(m_file));
    const FILETIME nowTime = WriteTime(m_file);
    EXPECT_EQ(0, ::CompareFileTime(&oldTime, &nowTime));
}

TEST_F(CallHistoryTest, AFailedSaveLeavesTheOldFileAndTellsTheUser) {
    const std::string a = Rec("a.zel");
    const std::string old = "<root>\r\r\n   <rec>old</rec>\r\r\n</root>\r\r\n";
    ASSERT_TRUE(WriteWholeFile(m_file, old));
    ASSERT_TRUE(::SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_READONLY));
    History()->Add(a.c_str());
    EXPECT_FALSE(Tell(History()->Save()).saved);
    EXPECT_EQ(old, ReadWholeFile(m_file));
    // Told to the command layer, which shows it: no box of the history's own.
    EXPECT_TRUE(theApp.m_prompts.empty());
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find(m_file)) << Told()[0];
    // Nothing is left beside it.
    std::string folder = m_file.substr(0, m_file.rfind('\\') + 1);
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, hFind);
    if (hFind != INVALID_HANDLE_VALUE)
        ::FindClose(hFind);
}

// The application writes the history soon after a play: a play marks it,
// reading it does not, and a save, failed or not, clears the mark.
TEST_F(CallHistoryTest, APlayMarksTheHistoryUntilItIsSaved) {
    const std::string a = Rec("a.zel");
    ASSERT_TRUE(WriteWholeFile(m_file, "<root>\r\r\n   <rec>" + a + "</rec>\r\r\n</root>\r\r\n"));
    Tell(History()->Load());
    ASSERT_EQ(1, History()->GetCount());
    EXPECT_FALSE(History()->IsChanged());
    History()->FillDocument(nullptr);
    History()->Add(m_folder.File("gone.zel").c_str());
    EXPECT_FALSE(History()->IsChanged()) << "sorting, and a play of a file that is gone";

    History()->Add(a.c_str());
    EXPECT_TRUE(History()->IsChanged());
    ASSERT_TRUE(Tell(History()->Save()).saved);
    EXPECT_FALSE(History()->IsChanged());

    History()->Add(a.c_str());
    ASSERT_TRUE(::SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(Tell(History()->Save()).saved);
    EXPECT_FALSE(History()->IsChanged());
    EXPECT_EQ(1u, Told().size());
}

// The names beside the history's file.
std::vector<std::string> NamesBeside(const std::string& file);

// The application saves the history after every play: a save that keeps
// failing the same way (a read-only file) is told once, and this copy's
// plays are kept in one copy of the user's own, brought up to date at each
// play. Every play showed a box and kept a copy of its own.
TEST_F(CallHistoryTest, ASaveThatKeepsFailingIsToldOnceAndKeptInOneCopy) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel");
    ASSERT_TRUE(WriteWholeFile(m_file, "<root>\r\r\n</root>\r\r\n"));
    Tell(History()->Load());
    ASSERT_TRUE(::SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_READONLY));
    History()->Add(a.c_str());
    const std::string first(SaveSharedStores(true));
    History()->Add(b.c_str());
    const std::string second(SaveSharedStores(true));
    ::SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(std::string::npos, first.find(m_file)) << first;
    EXPECT_EQ("", second);
    const std::string own(CKWSysUtils::GetInstance()->GetConfigurationFolder(false));
    const std::vector<std::string> kept = NamesBeside(own + "history.reclist");
    ASSERT_EQ(1u, kept.size()) << ::testing::PrintToString(kept);
    EXPECT_NE(std::string::npos, first.find(own + kept[0])) << first;
    const std::string copy = ReadWholeFile(own + kept[0]);
    EXPECT_NE(std::string::npos, copy.find(a)) << copy;
    EXPECT_NE(std::string::npos, copy.find(b)) << copy;
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The names beside the history's file.
std::vector<std::string> NamesBeside(const std::string& file) {
    const std::string folder = file.substr(0, file.rfind('\\') + 1);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "*").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::string(found.cFileName) != "." && std::string(found.cFileName) != "..")
            names.push_back(found.cFileName);
    } while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    std::sort(names.begin(), names.end());
    return names;
}

// The history is read and saved as every shared file: a file emptied (or one
// of blanks, a declaration alone) while the program runs stands for the plays
// this copy read, which the save keeps; it lost them (emptied), or set the
// blank file aside as unreadable.
TEST_F(CallHistoryTest, AFileThatHoldsNothingStandsForThePlaysThisCopyRead) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel");
    for (const char* content : {"", " \r\n\t", "<?xml version=\"1.0\" ?>\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(content));
        ASSERT_TRUE(WriteWholeFile(m_file, "<root><rec>" + a + "</rec></root>"));
        Tell(History()->Load());
        ASSERT_TRUE(WriteWholeFile(m_file, content));
        History()->Add(b.c_str());
        ASSERT_TRUE(Tell(History()->Save()).saved);
        EXPECT_EQ(std::vector<std::string>{"history.reclist"}, NamesBeside(m_file));
        Tell(History()->Load());
        EXPECT_EQ((std::vector<std::string>{a, b}), StorePaths());
        EXPECT_TRUE(Told().empty());
    }
}

// A damaged file is set aside at the load, byte for byte, and told; a folder
// of the file's name cannot be opened: it stays, is told at the load, and the
// save that fails keeps this copy's plays in the user's own folder and says
// where. The folder was renamed aside as an unreadable file.
TEST_F(CallHistoryTest, ADamagedFileIsSetAsideAndOneThatCannotBeOpenedIsLeft) {
    const std::string a = Rec("a.zel");
    const std::string damaged = std::string("<root><rec>\0</rec></root>", 25);
    ASSERT_TRUE(WriteWholeFile(m_file, damaged));
    Tell(History()->Load());
    EXPECT_EQ(0, History()->GetCount());
    std::vector<std::string> names = NamesBeside(m_file);
    ASSERT_EQ(1u, names.size());
    EXPECT_EQ(0u, names[0].rfind("history.reclist.unreadable-", 0)) << names[0];
    const std::string backup = m_file.substr(0, m_file.rfind('\\') + 1) + names[0];
    EXPECT_EQ(damaged, ReadWholeFile(backup));
    ASSERT_EQ(1u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find(backup)) << Told()[0];
    ::DeleteFileA(backup.c_str());
    Told().clear();

    ASSERT_TRUE(::CreateDirectoryA(m_file.c_str(), nullptr));
    Tell(History()->Load());
    History()->Add(a.c_str());
    EXPECT_FALSE(Tell(History()->Save()).saved);
    EXPECT_EQ(std::vector<std::string>{"history.reclist"}, NamesBeside(m_file));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(m_file.c_str()));
    EXPECT_TRUE(::GetFileAttributesA(m_file.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Told at the load, as every shared file's folder is, and by the save.
    ASSERT_EQ(2u, Told().size());
    EXPECT_NE(std::string::npos, Told()[0].find("A folder stands")) << Told()[0];
    EXPECT_NE(std::string::npos, Told()[1].find("have been kept in")) << Told()[1];
    const std::string own(CKWSysUtils::GetInstance()->GetConfigurationFolder(false));
    const std::vector<std::string> kept = NamesBeside(own + "history.reclist");
    ASSERT_EQ(1u, kept.size());
    EXPECT_NE(std::string::npos, ReadWholeFile(own + kept[0]).find(a));
    EXPECT_TRUE(theApp.m_prompts.empty());
    ::RemoveDirectoryA(m_file.c_str());
}

TEST_F(CallHistoryTest, ReadingTakesEveryTextOfTheFileAsAPath) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel"), amp = Rec("Sales & Support\\c.zel");
    ::CreateDirectoryA(m_folder.File("folder.zel").c_str(), nullptr);
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> paths;
    } cases[] = {
        {"plays repeat; vanished files and folders are skipped",
         "<root>\r\r\n   <rec>" + a + "</rec>\r\r\n   <rec>" + m_folder.File("gone.zel") +
             "</rec>\r\r\n   <rec>" + a + "</rec>\r\r\n   <rec>" + m_folder.File("folder.zel") +
             "</rec>\r\r\n</root>\r\r\n",
         {a, a}},
        {"a folder element and nested elements name recordings too",
         "<root><Folder>" + b + "</Folder><x><y>" + a + "</y></x></root>",
         {b, a}},
        {"an old file's bare ampersand is kept", "<root><rec>" + amp + "</rec></root>", {amp}},
        {"malformed: nothing", "<root><rec>" + a + "</rec>", {}},
        {"binary bytes: nothing", std::string("\x01\x02<\xff", 4), {}},
        {"empty: nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History()->Add(b.c_str()); // replaced by the load
        ASSERT_TRUE(WriteWholeFile(m_file, c.file));
        Tell(History()->Load());
        EXPECT_EQ(c.paths, StorePaths());
    }
    ::DeleteFileA(m_file.c_str());
    Tell(History()->Load());
    EXPECT_EQ(0, History()->GetCount());
    // None of these is worth a box.
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(CallHistoryTest, PathsOfMaxPathOrMoreAreNamedToTheUserNeverCut) {
    const std::string a = Rec("a.zel");
    const std::string longPath = m_folder.Path() + std::string(MAX_PATH, 'x') + ".zel";
    ASSERT_TRUE(WriteWholeFile(longPath.substr(0, MAX_PATH - 1), ReadWholeFile(a)));
    ASSERT_TRUE(
        WriteWholeFile(m_file, "<root><rec>" + longPath + "</rec><rec>" + a + "</rec></root>"));
    Tell(History()->Load());
    EXPECT_EQ((std::vector<std::string>{a}), StorePaths());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(longPath));

    History()->Add(longPath.c_str()); // a play of one: not added
    EXPECT_EQ(1, History()->GetCount());
}

TEST_F(CallHistoryTest, AnEntryWhoseHeaderCannotBeReadIsStillAdded) {
    const std::string broken = m_folder.File("broken.zel");
    ASSERT_TRUE(WriteWholeFile(broken, "not a recording"));
    History()->Add(broken.c_str());
    History()->Add(m_folder.File("gone.zel").c_str());
    History()->Add(m_folder.Path().c_str());
    History()->Add("");
    History()->Add(nullptr);
    ASSERT_EQ(1, History()->GetCount());
    EXPECT_STREQ(CKWFileListEntry::kFileErrorText, History()->GetAt(0)->GetCallerId());
    EXPECT_EQ(nullptr, History()->GetAt(1));
    EXPECT_EQ(nullptr, History()->GetAt(-1));
}

TEST_F(CallHistoryTest, TheHistoryListShowsNewestFirstAndTheStoreStaysSorted) {
    const struct {
        const char* name;
        std::vector<int> startTimes; // of a.zel, b.zel, ... in play order
        std::string order;           // the store's order afterwards, by letter
    } cases[] = {
        {"distinct times", {10, 30, 20}, "bca"},
        {"the later of two equal newest moves forward first", {1, 5, 5}, "cba"},
        {"all equal: as played", {5, 5, 5}, "abc"},
        {"five", {3, 1, 2, 5, 4}, "deacb"},
        {"one", {7}, "a"},
        {"none", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        History()->Clear();
        std::vector<std::string> paths;
        for (size_t i = 0; i < c.startTimes.size(); ++i) {
            paths.push_back(
                Rec(std::string(1, static_cast<char>('a' + i)) + ".zel", c.startTimes[i]));
            History()->Add(paths.back().c_str());
        }
        CZelDorvaneDoc doc;
        History()->FillDocument(&doc);
        std::string docOrder, storeOrder;
        for (int i = 0; i < doc.GetRecordingCount(); ++i)
            docOrder += doc.GetRecording(i)->GetPath()[m_folder.Path().size()];
        for (const std::string& path : StorePaths())
            storeOrder += path[m_folder.Path().size()];
        EXPECT_EQ(c.order, docOrder);
        EXPECT_EQ(c.order, storeOrder);
    }
}

TEST_F(CallHistoryTest, ACallPlayedAgainIsListedOnceAndLaterPlaysFollowTheSortedPart) {
    const std::string a = Rec("a.zel", 100), b = Rec("b.zel", 200), c = Rec("c.zel", 300);
    for (const std::string& path : {a, b, a, a})
        History()->Add(path.c_str());
    CZelDorvaneDoc doc;
    History()->FillDocument(&doc);
    std::vector<std::string> listed;
    for (int i = 0; i < doc.GetRecordingCount(); ++i)
        listed.push_back(doc.GetRecording(i)->GetPath());
    EXPECT_EQ((std::vector<std::string>{b, a}), listed);
    // The document holds copies: the store keeps its own entries.
    EXPECT_NE(static_cast<const CKWFileListEntry*>(History()->GetAt(0)), doc.GetRecording(0));

    History()->Add(c.c_str());
    EXPECT_EQ((std::vector<std::string>{b, a, a, a, c}), StorePaths());
    History()->FillDocument(nullptr); // sorts only
    EXPECT_EQ((std::vector<std::string>{c, b, a, a, a}), StorePaths());
}

} // namespace
