// Tests of what the score files of a folder name, kept between listings:
// which files a question reads again (new, changed, written within a step of
// the file system's clock, not readable last time), what it forgets (deleted
// files), what each folder keeps, and the read of one file.
#include "native/gtest.h"

#include "ScoreFileFormIds.h"
#include "ScoredFileListEntry.h"
#include "framework/File.h"
#include "framework/FileTimes.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A score file of one call scored on each form.
std::string ScoresOf(const std::vector<int>& forms) {
    std::string text = "<QuestionsScoringData>";
    for (int form : forms)
        text += "<Entry><ID>" + std::to_string(form) +
                "</ID><UserName>jdoe</UserName><Value>80.00</Value><Time>1700000000</Time>"
                "<ScoredValues><Entry><ID>100</ID><Value>8</Value></Entry></ScoredValues>"
                "</Entry>";
    return text + "</QuestionsScoringData>";
}

ULONGLONG Now() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return FileTimeTicks(now);
}

// An hour back: long settled.
ULONGLONG HourAgo() {
    return Now() - 3600 * kFileTimeTicksPerSecond;
}

bool SetWriteTime(const std::string& path, ULONGLONG ticks) {
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const FILETIME time = FileTimeFromTicks(ticks);
    const bool set = SetFileTime(file, nullptr, nullptr, &time) != 0;
    CloseHandle(file);
    return set;
}

ULONGLONG WriteTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)
               ? FileTimeTicks(data.ftLastWriteTime)
               : 0;
}

std::string NameOf(const char* path) {
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

class ScoreFileFormIdsTest : public ::testing::Test {
protected:
    ScoreFileFormIdsTest()
        : m_known([this](const char* path, std::vector<int>& ids) {
              m_read.push_back(NameOf(path));
              return CScoredFileListEntry::ReadScoreFileFormIds(path, ids);
          }) {}

    // Writes the score file as another copy of the program would; its write
    // time an hour back unless it is to be as written now.
    void Write(const CTempFolder& folder, const std::string& call, const std::vector<int>& forms,
               bool settled = true) {
        const std::string path = folder.File(call + "_score.xml");
        ASSERT_TRUE(WriteWholeFile(path, ScoresOf(forms)));
        if (settled) {
            ASSERT_TRUE(SetWriteTime(path, HourAgo()));
        }
    }
    // The form IDs the folder's score files name now.
    std::vector<int> Named(const CTempFolder& folder) {
        m_read.clear();
        return m_known.Named(folder.Path().c_str());
    }
    // The files that the last question read, by call, in order.
    std::vector<std::string> Read() const {
        std::vector<std::string> calls;
        for (const std::string& name : m_read)
            calls.push_back(name.substr(0, name.size() - strlen("_score.xml")));
        std::sort(calls.begin(), calls.end());
        return calls;
    }

    CTempFolder m_folder;
    std::vector<std::string> m_read; // file names, as the reader was asked
    CScoreFileFormIds m_known;
};

typedef std::vector<std::string> Calls;
typedef std::vector<int> Ids;

// Each question after the first reads the files that another copy wrote,
// changed or put in since the last one, and no other; a deleted file's IDs
// are gone with it.
TEST_F(ScoreFileFormIdsTest, AQuestionReadsOnlyTheFilesNewOrChangedSinceTheLastOne) {
    Write(m_folder, "a", {1});
    Write(m_folder, "b", {2});
    Write(m_folder, "c", {3, 4});
    // Neither is a score file: never read.
    ASSERT_TRUE(WriteWholeFile(m_folder.File("d_score.xml.bak"), ScoresOf({50})));
    ASSERT_TRUE(CreateDirectoryA(m_folder.File("e_score.xml").c_str(), nullptr));
    struct Step {
        const char* name;
        std::function<void()> change;
        Ids named;
        Calls read;
    };
    const Step steps[] = {
        {"the first question", [] {}, {1, 2, 3, 4}, {"a", "b", "c"}},
        {"nothing changed", [] {}, {1, 2, 3, 4}, {}},
        {"another copy's new file", [this] { Write(m_folder, "f", {9}); }, {1, 2, 3, 4, 9}, {"f"}},
        {"a file changed",
         [this] {
             Write(m_folder, "b", {2, 20});
         },
         {1, 2, 3, 4, 9, 20},
         {"b"}},
        {"a file deleted",
         [this] { DeleteFileA(m_folder.File("a_score.xml").c_str()); },
         {2, 3, 4, 9, 20},
         {}},
        {"a file written again at another size, its write time set back",
         [this] {
             const std::string path = m_folder.File("c_score.xml");
             const ULONGLONG time = WriteTimeOf(path);
             Write(m_folder, "c", {30});
             SetWriteTime(path, time);
         },
         {2, 9, 20, 30},
         {"c"}},
        {"nothing changed", [] {}, {2, 9, 20, 30}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(step.named, Named(m_folder));
        EXPECT_EQ(step.read, Read());
    }
    Write(m_folder, "g", {20});
    EXPECT_EQ(2, m_known.FilesNaming(m_folder.Path().c_str(), 20));
    EXPECT_EQ(0, m_known.FilesNaming(m_folder.Path().c_str(), 1));
    EXPECT_EQ(Calls{"g"}, Read());
}

// A write time tells a version only once the clock has moved on past its
// step: a file written again at the same size within it (the same write
// time) is read again, until its write time has settled.
TEST_F(ScoreFileFormIdsTest, AFileWrittenJustNowIsReadAgainUntilItSettles) {
    Write(m_folder, "a", {5}, false);
    const std::string path = m_folder.File("a_score.xml");
    const ULONGLONG written = WriteTimeOf(path);
    EXPECT_EQ(Ids{5}, Named(m_folder));
    Write(m_folder, "a", {6}, false);
    ASSERT_TRUE(SetWriteTime(path, written));
    EXPECT_EQ(Ids{6}, Named(m_folder));
    EXPECT_EQ(Calls{"a"}, Read());
    // A write time ahead of this clock (another machine's) is as unsure.
    const ULONGLONG ahead = Now() + 60 * kFileTimeTicksPerSecond;
    ASSERT_TRUE(SetWriteTime(path, ahead));
    EXPECT_EQ(Ids{6}, Named(m_folder));
    Write(m_folder, "a", {7}, false);
    ASSERT_TRUE(SetWriteTime(path, ahead));
    EXPECT_EQ(Ids{7}, Named(m_folder));
    EXPECT_EQ(Calls{"a"}, Read());
    ASSERT_TRUE(SetWriteTime(path, HourAgo()));
    EXPECT_EQ(Ids{7}, Named(m_folder));
    EXPECT_EQ(Calls{"a"}, Read());
    EXPECT_EQ(Ids{7}, Named(m_folder));
    EXPECT_EQ(Calls{}, Read());
}

// A file held by another program cannot be read: what it named before stays
// named, a new one names nothing yet, and both are tried at each question.
TEST_F(ScoreFileFormIdsTest, AFileThatCannotBeReadKeepsWhatItNamedAndIsTriedAgain) {
    Write(m_folder, "a", {1});
    Write(m_folder, "b", {2});
    EXPECT_EQ((Ids{1, 2}), Named(m_folder));
    Write(m_folder, "a", {1, 30});
    Write(m_folder, "c", {40});
    {
        CFile holdA, holdC;
        ASSERT_TRUE(holdA.Open(m_folder.File("a_score.xml").c_str(),
                               CFile::modeRead | CFile::shareExclusive));
        ASSERT_TRUE(holdC.Open(m_folder.File("c_score.xml").c_str(),
                               CFile::modeRead | CFile::shareExclusive));
        for (int question = 0; question < 2; ++question) {
            EXPECT_EQ((Ids{1, 2}), Named(m_folder));
            EXPECT_EQ((Calls{"a", "c"}), Read());
        }
    }
    EXPECT_EQ((Ids{1, 2, 30, 40}), Named(m_folder));
    EXPECT_EQ((Calls{"a", "c"}), Read());
    EXPECT_EQ((Ids{1, 2, 30, 40}), Named(m_folder));
    EXPECT_EQ(Calls{}, Read());
}

// The score folder changes with the settings, and back: each folder keeps
// what its files name, and one that cannot be listed any more (a share gone)
// answers with what it showed last.
TEST_F(ScoreFileFormIdsTest, EachFolderKeepsWhatItsFilesName) {
    CTempFolder other;
    Write(m_folder, "a", {1});
    Write(other, "b", {5});
    EXPECT_EQ(Ids{1}, Named(m_folder));
    EXPECT_EQ(Ids{5}, Named(other));
    EXPECT_EQ(Calls{"b"}, Read());
    Write(m_folder, "c", {7});
    EXPECT_EQ((Ids{1, 7}), Named(m_folder));
    EXPECT_EQ(Calls{"c"}, Read());
    RemoveFolderTree(other.Path());
    EXPECT_EQ(Ids{5}, Named(other));
    EXPECT_EQ(Calls{}, Read());
    EXPECT_EQ(Ids{}, m_known.Named(""));
    EXPECT_EQ(0, m_known.FilesNaming("", 5));
}

// One file's form IDs, read as a list reads its scores: false only when
// there was no file to read, which a later question tries again.
TEST(ScoreFileFormIdsRead, ReadsTheFormIdsOfOneFileAsAListReadsItsScores) {
    struct Case {
        const char* name;
        std::optional<std::string> content; // none: no file
        bool read;
        Ids ids;
    };
    const std::string noNumber = "<QuestionsScoringData><Entry><ID>0x10</ID><ScoredValues><Entry>"
                                 "<ID>1</ID><Value>8</Value></Entry></ScoredValues></Entry>" +
                                 ScoresOf({3}).substr(strlen("<QuestionsScoringData>"));
    const Case cases[] = {
        {"scores of three forms, one of them twice", ScoresOf({4, 3, 4, -2}), true, {4, 3, -2}},
        {"a form ID that is no number", noNumber, true, {3}},
        {"a score without answers",
         "<QuestionsScoringData><Entry><ID>6</ID><ScoredValues/></Entry></QuestionsScoringData>",
         true,
         {}},
        {"no markup", "lost\r\n", true, {}},
        {"a NUL in it", ScoresOf({3}) + std::string(1, '\0'), true, {}},
        {"no file", std::nullopt, false, {}},
    };
    CTempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.File(std::string(c.name) + "_score.xml");
        if (c.content) {
            ASSERT_TRUE(WriteWholeFile(path, *c.content));
        }
        Ids ids = {99};
        EXPECT_EQ(c.read, CScoredFileListEntry::ReadScoreFileFormIds(path.c_str(), ids));
        EXPECT_EQ(c.ids, ids);
    }
}

} // namespace
