// Tests of a recording's scores: the score file byte by byte, where it lies,
// recording a score from the stored form's answers, tolerant and malformed
// score files, saves that keep what they cannot read, copies and the cursor.
#include "native/gtest.h"

#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "StoreTestFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/PeerPrefix.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace {

// Question ID and value pairs, kept in the order the list holds them, so a comparison checks the
// order of the answers as well as their values.
typedef std::vector<std::pair<LONG, LONG>> Answers; // question ID, value

// Gives the text the CR CR LF line ends the saved score file carries, so an expected file can be
// written with plain \n.
std::string Lines(const std::string& text) {
    return WithLineEnds(text, "\r\r\n");
}

// Flattens a score's answer list into pairs in list order, so EXPECT_EQ can compare a whole list
// at once.
Answers AnswersOf(const ScoreDataList& list) {
    Answers answers;
    for (const ScoreData& answer : list)
        answers.emplace_back(answer.QuestionID, answer.Value);
    return answers;
}

// Walks the entry's own cursor from GetFirstScore until GetNextScore returns null, which moves
// that cursor as a side effect.
std::vector<LONG> FormIdsOf(CScoredFileListEntry& entry) {
    std::vector<LONG> ids;
    for (auto* score = entry.GetFirstScore(); score; score = entry.GetNextScore())
        ids.push_back(score->FormID);
    return ids;
}

// Each test gets a fresh temporary folder and the form manager singleton pointed at it. Form 3 has
// three questions and form 4 has none.
class ScoredFileListEntryTest : public ::testing::Test {
protected:
    // The manager is a process-wide singleton, so the folder is set before any entry asks for its
    // score file path.
    ScoredFileListEntryTest() : m_store(CScoreFormManager::GetInstance()) {
        m_store->SetFolder(m_folder.Path().c_str());
        // Form 3 with questions 12, 0 and 7 (a repository question may have ID 0).
        CScoreFormEntry form(3);
        form.SetTitle("Sales");
        for (LONG id : {12, 0, 7}) {
            CQuestion question(id);
            // Each of the three biases is 100/3, so together they make 100.
            question.SetBias(100 / 3.0);
            form.AddQuestion(question);
        }
        m_store->AddForm(form);
        // Form 4 has no questions, so a score of it is written with an empty ScoredValues block.
        m_store->AddForm(CScoreFormEntry(4));
    }
    // Clearing and then deleting the singleton keeps the forms and the folder of one test from
    // reaching the next.
    ~ScoredFileListEntryTest() override {
        m_store->Clear();
        CScoreFormManager::DeleteInstance();
    }

    // The answers the scoring dialog would have written into the stored form.
    void Answer(LONG formId, const std::vector<LONG>& values) {
        // Values go to the form's questions by position, in the order they were added (12, 0, 7
        // for form 3). The form must already be in the store.
        CScoreFormEntry* form = m_store->FindForm(formId);
        for (size_t i = 0; i < values.size(); ++i)
            form->SetQuestionValue(static_cast<int>(i), values[i]);
    }
    // The default base name 0412-2 maps to the score file 0412-2_score.xml that ScoreFile names by
    // default.
    CScoredFileListEntry Recording(const char* path = "D:\\Calls\\0412-2.zel") {
        CScoredFileListEntry entry;
        entry.SetPath(path);
        return entry;
    }
    std::string ScoreFile(const char* name = "0412-2_score.xml") { return m_folder.File(name); }
    // Reads the content, written as the recording's score file, into a new entry.
    CScoredFileListEntry LoadContent(const std::string& content) {
        // EXPECT rather than ASSERT, since an ASSERT cannot return from a helper that yields a
        // value; a failed write still goes on to the load.
        EXPECT_TRUE(WriteWholeFile(ScoreFile(), content));
        CScoredFileListEntry entry = Recording();
        // Not forced: a fresh entry holds no scores, so it takes everything the file gives.
        entry.LoadScores(FALSE);
        return entry;
    }

    CTempFolder m_folder;
    CScoreFormManager* m_store;
};

// SetScore copies the stored form's answers at that moment. Entries appear in the order they were
// scored, and the score value is written with two decimals, so 75.3333 becomes 75.33.
TEST_F(ScoredFileListEntryTest, WritesTheScoreFileByteForByte) {
    CScoredFileListEntry entry = Recording();
    // Negative answers are written exactly as they stand.
    Answer(3, {8, -1, -2});
    entry.SetScore(3, "jdoe", 75.3333, 1700000000);
    entry.SetScore(4, "asmith", 100, 1700000500);
    // SaveScores returns an outcome whose saved flag tells whether the file was written.
    ASSERT_TRUE(entry.SaveScores().saved);
    EXPECT_EQ(Lines("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                    "<QuestionsScoringData>\n"
                    "<Entry>\n"
                    "   <ID>3</ID>\n"
                    "   <UserName>jdoe</UserName>\n"
                    "   <Value>75.33</Value>\n"
                    "   <Time>1700000000</Time>\n"
                    "   <ScoredValues>\n"
                    "      <Entry>\n"
                    "         <ID>12</ID>\n"
                    "         <Value>8</Value>\n"
                    "      </Entry>\n"
                    "      <Entry>\n"
                    "         <ID>0</ID>\n"
                    "         <Value>-1</Value>\n"
                    "      </Entry>\n"
                    "      <Entry>\n"
                    "         <ID>7</ID>\n"
                    "         <Value>-2</Value>\n"
                    "      </Entry>\n"
                    "   </ScoredValues>\n"
                    "</Entry>\n"
                    "<Entry>\n"
                    "   <ID>4</ID>\n"
                    "   <UserName>asmith</UserName>\n"
                    "   <Value>100.00</Value>\n"
                    "   <Time>1700000500</Time>\n"
                    "   <ScoredValues>\n"
                    "   </ScoredValues>\n"
                    "</Entry>\n"
                    "</QuestionsScoringData>\n"),
              ReadWholeFile(ScoreFile()));
}

// Every answer comes back, that to question 0 included, with the scorer's
// name as written.
TEST_F(ScoredFileListEntryTest, ReadsBackWhatItWrote) {
    CScoredFileListEntry entry = Recording();
    Answer(3, {10, 0, 6});
    // The markup characters in this name must survive the round trip, so the writer has to escape
    // them and the reader has to undo that.
    entry.SetScore(3, ">R&D <team>", 73.33, 1700000000);
    ASSERT_TRUE(entry.SaveScores().saved);
    CScoredFileListEntry read = Recording();
    read.LoadScores(FALSE);
    ASSERT_EQ((std::vector<LONG>{3}), FormIdsOf(read));
    const auto* score = read.FindScore(3);
    EXPECT_STREQ(">R&D <team>", score->UserName);
    // The exact compare works because the text 73.33 parses back to the same double as the
    // literal.
    EXPECT_EQ(73.33, score->Value);
    EXPECT_EQ(1700000000, score->Time);
    // The answer to question 0 comes back too, so 0 is treated as a real question ID.
    EXPECT_EQ((Answers{{12, 10}, {0, 0}, {7, 6}}), AnswersOf(read.GetScoreData(3)));
}

// The score file is named by the recording's base name, less its last extension, plus _score.xml.
// It lies in the store's folder, whatever folder the recording is in.
TEST_F(ScoredFileListEntryTest, ScoreFileLiesInTheStoresFolderByBaseName) {
    struct Case {
        const char* name;
        const char* recording;
        // An empty path yields an empty score file path.
        const char* folder; // null: the test's folder
        std::string path;
    };
    const Case cases[] = {
        {"base name without extension", "D:\\Calls\\0412-2.zel", nullptr,
         ScoreFile("0412-2_score.xml")},
        {"only the last dot", "D:\\Calls\\a.b.zel", nullptr, ScoreFile("a.b_score.xml")},
        {"a dotted folder", "D:\\Calls.old\\name", nullptr, ScoreFile("name_score.xml")},
        {"forward slashes", "D:/Calls/x.zel", nullptr, ScoreFile("x_score.xml")},
        {"a folder without its separator", "D:\\Calls\\x.zel", "E:\\Scores",
         "E:\\Scores\\x_score.xml"},
        {"no path", "", nullptr, ""},
    };
    // The folder is reset for each case, because a case may point it elsewhere.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->SetFolder(c.folder ? c.folder : m_folder.Path().c_str());
        CScoredFileListEntry entry = Recording(c.recording);
        EXPECT_STREQ(c.path.c_str(), entry.GetScoreFilePath());
    }
    // The file follows the path when the entry is given another one.
    m_store->SetFolder(m_folder.Path().c_str());
    CScoredFileListEntry moved = Recording("D:\\Calls\\first.zel");
    EXPECT_EQ(ScoreFile("first_score.xml"), std::string(moved.GetScoreFilePath()));
    // SetPath works out the score file path again, so the old name is not kept.
    moved.SetPath("D:\\Calls\\second.zel");
    EXPECT_EQ(ScoreFile("second_score.xml"), std::string(moved.GetScoreFilePath()));
    // Without a folder the files go to the current folder.
    m_store->SetFolder("");
    char current[MAX_PATH];
    // GetCurrentDirectoryA gives the directory without a trailing separator, so the expected path
    // adds one.
    GetCurrentDirectoryA(MAX_PATH, current);
    CScoredFileListEntry entry = Recording();
    EXPECT_EQ(std::string(current) + "\\0412-2_score.xml", std::string(entry.GetScoreFilePath()));
}

TEST_F(ScoredFileListEntryTest, APathTooLongIsRefusedNotCut) {
    // A folder with 240 extra characters, plus the file name, is longer than MAX_PATH. The entry
    // then reports an empty path, so a save cannot write to a shortened one.
    m_store->SetFolder((m_folder.Path() + std::string(240, 'f') + "\\").c_str());
    CScoredFileListEntry entry = Recording();
    Answer(3, {10, 10, 10});
    entry.SetScore(3, "jdoe", 100);
    EXPECT_STREQ("", entry.GetScoreFilePath());
    EXPECT_FALSE(entry.SaveScores().saved);
}

TEST_F(ScoredFileListEntryTest, SetScoreRecordsTheFormsAnswers) {
    CScoredFileListEntry entry = Recording();
    // Form 99 is not in the store, so SetScore records nothing.
    entry.SetScore(99, "jdoe", 50, 1000);
    EXPECT_EQ(0, entry.GetScoreCount()) << "the store has no form 99";

    Answer(3, {8, 10, -1});
    // With no time given, SetScore stamps the current time, which must fall between these two
    // readings.
    const LONG before = static_cast<LONG>(time(nullptr));
    entry.SetScore(3, "jdoe", 75.33);
    const LONG after = static_cast<LONG>(time(nullptr));
    const auto* score = entry.FindScore(3);
    ASSERT_NE(nullptr, score);
    EXPECT_GE(score->Time, before);
    EXPECT_LE(score->Time, after);
    EXPECT_EQ(75.33, entry.GetCurrentScoreValue());
    // The answers are those just put into the stored form 3, in question order.
    EXPECT_EQ((Answers{{12, 8}, {0, 10}, {7, -1}}), AnswersOf(entry.GetScoreData(3)));

    // A second score of the form replaces everything of the first.
    entry.SetScore(4, "asmith", 10, 2000);
    // The form's new answers are the ones copied by the second SetScore, not the earlier ones.
    Answer(3, {2, 0, 4});
    const std::string longName(200, 'u');
    // A 200-character name is kept to its first 127 characters.
    entry.SetScore(3, longName.c_str(), 33.5, 3000);
    EXPECT_EQ(33.5, entry.GetCurrentScoreValue());
    // The replaced score of form 3 keeps its first place, ahead of form 4, instead of moving to
    // the end.
    EXPECT_EQ((std::vector<LONG>{3, 4}), FormIdsOf(entry));
    score = entry.FindScore(3);
    EXPECT_EQ(longName.substr(0, 127), score->UserName);
    EXPECT_EQ(33.5, score->Value);
    EXPECT_EQ(3000, score->Time);
    EXPECT_EQ((Answers{{12, 2}, {0, 0}, {7, 4}}), AnswersOf(entry.GetScoreData(3)));
}

// Score files written by other versions or by hand: what can be read is read.
TEST_F(ScoredFileListEntryTest, ReadsTolerantly) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<LONG> forms;
        Answers firstAnswers;
    };
    // One answer (question 1, value 10), the least an Entry needs to count as a score.
    const std::string answer = "<ScoredValues><Entry><ID>1</ID><Value>10</Value></Entry>"
                               "</ScoredValues>";
    const Case cases[] = {
        {"CR LF line ends",
         "<?xml version=\"1.0\"?>\r\n<QuestionsScoringData>\r\n<Entry>\r\n<ID>3</ID>\r\n"
         "<ScoredValues>\r\n<Entry>\r\n<ID>5</ID>\r\n<Value>6</Value>\r\n</Entry>\r\n"
         "</ScoredValues>\r\n</Entry>\r\n</QuestionsScoringData>\r\n",
         {3},
         {{5, 6}}},
        {"names in any case",
         "<questionsscoringdata><ENTRY><id>3</id><scoredvalues><entry><ID>1</ID><VALUE>-1</VALUE>"
         "</entry></scoredvalues></ENTRY></questionsscoringdata>",
         {3},
         {{1, -1}}},
        {"the first Entry of a form wins",
         "<QuestionsScoringData><Entry><ID>3</ID><UserName>first</UserName>" + answer +
             "</Entry><Entry><ID>3</ID><UserName>second</UserName>" + answer +
             "</Entry></QuestionsScoringData>",
         {3},
         {{1, 10}}},
        {"an Entry without answers is no score",
         "<QuestionsScoringData><Entry><ID>1</ID><ScoredValues></ScoredValues></Entry>"
         "<Entry><ID>2</ID></Entry><Entry><ID>3</ID>" +
             answer +
             "</Entry>"
             "</QuestionsScoringData>",
         {3},
         {{1, 10}}},
        {"answers without an ID or a value are dropped, ID 0 is kept",
         "<QuestionsScoringData><Entry><ID>3</ID><ScoredValues>"
         "<Entry><Value>4</Value></Entry><Entry><ID>2</ID></Entry>"
         "<Entry><ID>0</ID><Value>8</Value></Entry><Entry><ID>6</ID><Value></Value></Entry>"
         "</ScoredValues></Entry></QuestionsScoringData>",
         {3},
         {{0, 8}}},
        {"answers inside an extra element",
         "<QuestionsScoringData><Entry><ID>3</ID><ScoredValues><Group>"
         "<Entry><ID>1</ID><Value>2</Value></Entry></Group></ScoredValues></Entry>"
         "</QuestionsScoringData>",
         {3},
         {{1, 2}}},
        {"other elements are passed by",
         "<QuestionsScoringData><Other><Entry><ID>7</ID>" + answer +
             "</Entry></Other>"
             "<QuestionsScoringData><Entry><ID>3</ID>" +
             answer +
             "</Entry></QuestionsScoringData>"
             "</QuestionsScoringData>",
         {3},
         {{1, 10}}},
        {"a score for a form the store lacks is kept",
         "<QuestionsScoringData><Entry><ID>42</ID>" + answer + "</Entry></QuestionsScoringData>",
         {42},
         {{1, 10}}},
        {"a file that does not parse adds nothing",
         "<QuestionsScoringData><Entry><ID>3</ID>" + answer,
         {},
         {}},
        {"an empty file adds nothing", "", {}, {}},
    };
    // ASSERT_EQ stops the whole test at the first case that fails, so the later cases are then not
    // checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScoredFileListEntry entry = LoadContent(c.content);
        ASSERT_EQ(c.forms, FormIdsOf(entry));
        if (!c.forms.empty()) {
            EXPECT_EQ(c.firstAnswers, AnswersOf(entry.GetScoreData(c.forms[0])));
        }
    }
    // cases[2] holds two Entries of form 3; only the first one's user name may appear.
    CScoredFileListEntry first = LoadContent(cases[2].content);
    EXPECT_STREQ("first", first.FindScore(3)->UserName);
}

TEST_F(ScoredFileListEntryTest, ReadsFieldsAsTheCLibraryDoes) {
    // Numbers are read from their leading digits, with a plus sign and trailing text allowed:
    // 81.5% gives 81.5, the integer field 17e3 stops at the e and gives 17, and "-2 " gives -2.
    // The spaces around the user name are trimmed.
    CScoredFileListEntry entry = LoadContent(
        "<QuestionsScoringData><Entry><ID>+3</ID><UserName>  jdoe  </UserName>"
        "<Value>81.5%</Value><Time>17e3</Time><ScoredValues><Entry><ID>+4</ID><Value>-2 "
        "</Value></Entry></ScoredValues></Entry></QuestionsScoringData>");
    const auto* score = entry.FindScore(3);
    ASSERT_NE(nullptr, score);
    EXPECT_STREQ("jdoe", score->UserName);
    EXPECT_EQ(81.5, score->Value);
    EXPECT_EQ(17, score->Time);
    EXPECT_EQ((Answers{{4, -2}}), AnswersOf(entry.GetScoreData(3)));
}

// A score file may give form IDs that are no plain number a LONG holds. Read
// as numbers they clashed ("0x10" as 0, "" as -1, every ID past the range as
// 2147483647) and the next save of the recording's scores dropped all but the
// first of each. Such a score names no form the store has: it is kept, found
// by no form ID, and written back with its ID as it was, over two saves.
TEST_F(ScoredFileListEntryTest, ScoresOfFormIdsThatAreNoNumberAreKeptAsWritten) {
    // Each ID makes one Entry, and nullptr makes an Entry with no ID element. Only 3, -1 and 4 are
    // plain LONG numbers; 4x is not, so it must not be found as form 4.
    const char* const ids[] = {
        "3",           "0x10", "12abc",      "07abc",      "",
        nullptr,       "-1",   "2147483648", "2147483649", "9223372036854775808",
        "99999999999", "4x",   "4"};
    std::string content = "<QuestionsScoringData>";
    std::vector<std::string> users;
    for (const char* id : ids) {
        // Each user name carries its Entry's ID, so order and identity can be checked after every
        // reload.
        users.push_back(std::string("user [") + (id ? id : "without an ID") + "]");
        content += "<Entry>";
        if (id)
            content += std::string("<ID>") + id + "</ID>";
        content += "<UserName>" + users.back() +
                   "</UserName><ScoredValues><Entry><ID>1</ID><Value>10</Value></Entry>"
                   "</ScoredValues></Entry>";
    }
    content += "</QuestionsScoringData>";
    ASSERT_TRUE(WriteWholeFile(ScoreFile(), content));
    // Pass 0 reads the hand-written file, and each later pass reads what the previous pass saved,
    // which checks two full save and load cycles.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        CScoredFileListEntry entry = Recording();
        entry.LoadScores(FALSE);
        // All 13 Entries survive as separate scores; none is merged with another.
        ASSERT_EQ(static_cast<int>(users.size()), entry.GetScoreCount());
        for (int i = 0; i < entry.GetScoreCount(); ++i) {
            const auto* score = entry.GetScoreAt(i);
            EXPECT_EQ(users[i], score->UserName);
            EXPECT_EQ((Answers{{1, 10}}), AnswersOf(score->Answers)) << users[i];
        }
        EXPECT_STREQ("user [3]", entry.FindScore(3)->UserName);
        EXPECT_STREQ("user [4]", entry.FindScore(4)->UserName);
        EXPECT_STREQ("user [-1]", entry.FindScore(-1)->UserName);
        // Nothing is found under 0 or 2147483647, so 0x10 and the out-of-range IDs were not turned
        // into those numbers.
        EXPECT_EQ(nullptr, entry.FindScore(0));
        EXPECT_EQ(nullptr, entry.FindScore(2147483647));
        // Scoring a form adds its score beside them.
        if (pass == 2) {
            // Form 4 is already held, so scoring it replaces that score and the count stays the
            // same.
            entry.SetScore(4, "again", 50, 1700000000);
            EXPECT_EQ(static_cast<int>(users.size()), entry.GetScoreCount());
        }
        ASSERT_TRUE(entry.SaveScores().saved);
        const std::string saved = ReadWholeFile(ScoreFile());
        for (const char* id : ids) {
            // The Entry without an ID is looked for as an empty ID element, the same line the
            // empty ID gives.
            const std::string line = std::string("   <ID>") + (id ? id : "") + "</ID>\r\r\n";
            EXPECT_NE(std::string::npos, saved.find(line)) << line;
        }
    }
}

TEST_F(ScoredFileListEntryTest, LoadWithoutForceKeepsHeldScores) {
    // The file scores form 3 with 50 and also scores form 4.
    const std::string file =
        "<QuestionsScoringData><Entry><ID>3</ID><Value>50</Value><ScoredValues><Entry><ID>1</ID>"
        "<Value>10</Value></Entry></ScoredValues></Entry><Entry><ID>4</ID><ScoredValues><Entry>"
        "<ID>1</ID><Value>0</Value></Entry></ScoredValues></Entry></QuestionsScoringData>";
    CScoredFileListEntry entry = Recording();
    Answer(3, {10, 10, 10});
    entry.SetScore(3, "jdoe", 100, 1000);
    ASSERT_TRUE(WriteWholeFile(ScoreFile(), file));
    // The entry already holds a score, so an unforced load leaves it untouched and form 4 is not
    // added.
    entry.LoadScores(FALSE);
    EXPECT_EQ((std::vector<LONG>{3}), FormIdsOf(entry));
    // Forced, the file's scores of forms the entry lacks join those it holds.
    entry.LoadScores(TRUE);
    EXPECT_EQ((std::vector<LONG>{3, 4}), FormIdsOf(entry));
    // Forced, the held score of form 3 (100) wins over the file's 50.
    EXPECT_EQ(100, entry.FindScore(3)->Value);
    // ClearScores empties only the entry's memory.
    entry.ClearScores();
    EXPECT_EQ(nullptr, entry.GetFirstScore());
    EXPECT_EQ(file, ReadWholeFile(ScoreFile())) << "clearing leaves the file";
    entry.LoadScores(TRUE);
    // With nothing held after clearing, the file's value 50 comes in.
    EXPECT_EQ(50, entry.FindScore(3)->Value);
}

TEST_F(ScoredFileListEntryTest, SavesOnlyWhatItHoldsAndNeverOverAnUnreadableFile) {
    // A truncated document that cannot be parsed.
    const std::string old = "<QuestionsScoringData><Entry><ID>3</ID>";
    ASSERT_TRUE(WriteWholeFile(ScoreFile(), old));
    CScoredFileListEntry entry = Recording();
    entry.LoadScores(FALSE);
    // Nothing was read and nothing was scored, so the save refuses and the file is left as it was.
    EXPECT_FALSE(entry.SaveScores().saved) << "no score to write";
    EXPECT_EQ(old, ReadWholeFile(ScoreFile()));

    Answer(3, {10, 10, 10});
    entry.SetScore(3, "jdoe", 100, 1000);
    // Saving over the unreadable file first sets it aside under another name; the checks below
    // find that copy beside the new score file.
    ASSERT_TRUE(entry.SaveScores().saved);
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(m_folder.File("*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do {
        // Skips the . and .. entries of the listing.
        if (found.cFileName[0] != '.')
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    ASSERT_EQ(2u, names.size()) << "the score file and the unreadable one set aside";
    // The listing order is not fixed, so the aside copy is whichever name is not the score file.
    const std::string& aside = names[0] == "0412-2_score.xml" ? names[1] : names[0];
    EXPECT_TRUE(IsUnreadableBackupOf(aside, "0412-2_score.xml")) << aside;
    EXPECT_EQ(old, ReadWholeFile(m_folder.File(aside)));
    CScoredFileListEntry read = Recording();
    read.LoadScores(FALSE);
    EXPECT_EQ((std::vector<LONG>{3}), FormIdsOf(read));

    // Nor over a read-only one.
    const std::string scored = ReadWholeFile(ScoreFile());
    // A read-only score file makes the save fail without changing the file.
    ASSERT_TRUE(SetFileAttributesA(ScoreFile().c_str(), FILE_ATTRIBUTE_READONLY));
    entry.SetScore(4, "asmith", 50, 1001);
    EXPECT_FALSE(entry.SaveScores().saved);
    // The attribute is cleared again so the temporary folder can be removed.
    SetFileAttributesA(ScoreFile().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(scored, ReadWholeFile(ScoreFile()));
}

// Two reviewers score one call at once, each in a copy of the program that
// read the file before the other saved: a save puts on top of the file only
// the scores its copy changed, so each reviewer's new score stays, and a
// score the other changed is never put back as it was.
TEST_F(ScoredFileListEntryTest, ReviewersSavingAtOnceKeepEachOthersScores) {
    // Form 5 is added so it can be scored. Its single question 9 gets value 7 below.
    CScoreFormEntry form(5);
    form.AddQuestion(CQuestion(9));
    m_store->AddForm(form);
    Answer(3, {10, 10, 10});
    CScoredFileListEntry earlier = Recording();
    earlier.SetScore(3, "jdoe", 100, 900);
    ASSERT_TRUE(earlier.SaveScores().saved);

    // Both copies read the same file, holding form 3, before either one saves.
    CScoredFileListEntry first = Recording(), second = Recording();
    first.LoadScores(TRUE);
    second.LoadScores(TRUE);
    Answer(3, {5, 5, 5});
    second.SetScore(3, "bkim", 50, 1000);
    ASSERT_TRUE(second.SaveScores().saved);
    Answer(5, {7});
    // This copy still holds the old score of form 3. Its save must put only form 5 on top of the
    // file, not that stale form 3.
    first.SetScore(5, "asmith", 70, 1001);
    ASSERT_TRUE(first.SaveScores().saved);

    CScoredFileListEntry read = Recording();
    read.LoadScores(FALSE);
    ASSERT_EQ((std::vector<LONG>{3, 5}), FormIdsOf(read));
    EXPECT_STREQ("bkim", read.FindScore(3)->UserName);
    EXPECT_EQ((Answers{{12, 5}, {0, 5}, {7, 5}}), AnswersOf(read.GetScoreData(3)));
    EXPECT_STREQ("asmith", read.FindScore(5)->UserName);
    // The saving copy holds what the file holds now.
    EXPECT_EQ((std::vector<LONG>{3, 5}), FormIdsOf(first));
    EXPECT_STREQ("bkim", first.FindScore(3)->UserName);

    // Of one form, the later save's score stands.
    Answer(5, {2});
    // This save of form 5 comes after the other copy's save of it, so it replaces that score.
    second.SetScore(5, "bkim", 20, 1002);
    ASSERT_TRUE(second.SaveScores().saved);
    read.ClearScores();
    read.LoadScores(TRUE);
    EXPECT_STREQ("bkim", read.FindScore(5)->UserName);
    EXPECT_STREQ("bkim", read.FindScore(3)->UserName);
}

// The other reviewer of the next test, in the peer Wine prefix: over the
// score folder ZM_SCORES, for each of ZM_RACE_ROUNDS calls it scores form 5
// as soon as the test says "go" and saves, as the test itself saves form 3.
TEST_F(ScoredFileListEntryTest, DISABLED_PeerScoresEachRoundsCallAtOnce) {
    // The DISABLED_ prefix keeps a normal run from starting this test; it is meant to run only
    // when the next test starts it by name in the peer. It scores form 5.
    const std::string folder = FromEnvironment("ZM_SCORES");
    m_store->SetFolder(folder.c_str());
    CScoreFormEntry form(5);
    form.AddQuestion(CQuestion(9));
    m_store->AddForm(form);
    Answer(5, {7});
    // The ready file tells the test that the peer has form 5 and is waiting for the rounds.
    ASSERT_TRUE(WriteWholeFile(folder + "ready", ""));
    const int rounds = atoi(FromEnvironment("ZM_RACE_ROUNDS").c_str());
    for (int round = 0; round < rounds; ++round) {
        const std::string name = "race-" + std::to_string(round);
        // Each round waits for its go file before scoring. The saved file written after the save
        // tells the test the peer is done.
        ASSERT_TRUE(WaitForFile(folder + name + ".go", kChildTimeoutMs));
        // Each round uses a new recording name, so each round's score file starts out empty.
        CScoredFileListEntry entry = Recording(("D:\\Calls\\" + name + ".zel").c_str());
        entry.SetScore(5, "asmith", 70, 1000 + round);
        const SSharedOutcome saved = entry.SaveScores();
        EXPECT_TRUE(saved.saved) << saved.problem.GetString();
        ASSERT_TRUE(WriteWholeFile(folder + name + ".saved", ""));
    }
}

// Two reviewers in two Wine prefixes (two users' copies of the program over a
// shared score folder, or two machines) save their scores of one call at the
// same moment, round after round. The score file's lock was a share-mode open
// alone, which Wine keeps for each server: both read the file before either
// wrote it, and the later write dropped the other's score (10 of 16 rounds).
// Each round's file now holds both.
TEST_F(ScoredFileListEntryTest, ReviewersInTwoWinePrefixesSavingAtOnceKeepBothScores) {
    // The folder is made into a path that both this process and the peer are given.
    const int kRounds = 16;
    const std::string folder = PathBothReach(m_folder.Path());
    m_store->SetFolder(folder.c_str());
    CPeerRun peer;
    // Starts the disabled test above in the peer, passing the folder (shell-quoted) and the round
    // count as environment settings.
    ASSERT_TRUE(peer.Start("ScoredFileListEntryTest.DISABLED_PeerScoresEachRoundsCallAtOnce",
                           "ZM_SCORES=" + HostTools::ShellQuote(folder) +
                               " ZM_RACE_ROUNDS=" + std::to_string(kRounds)));
    // peer.Wait(0) adds the peer's report to the failure message.
    ASSERT_TRUE(WaitForFile(folder + "ready", kChildTimeoutMs)) << peer.Wait(0);
    Answer(3, {10, 10, 10});
    std::vector<int> lost;
    for (int round = 0; round < kRounds; ++round) {
        const std::string name = "race-" + std::to_string(round);
        // The go file is written just before this side scores and saves, so both saves fall at
        // about the same moment.
        ASSERT_TRUE(WriteWholeFile(folder + name + ".go", ""));
        CScoredFileListEntry entry = Recording(("D:\\Calls\\" + name + ".zel").c_str());
        entry.SetScore(3, "jdoe", 100, 1000 + round);
        const SSharedOutcome saved = entry.SaveScores();
        EXPECT_TRUE(saved.saved) << saved.problem.GetString();
        // The file is read only after the peer's save, so a lost score shows up here.
        ASSERT_TRUE(WaitForFile(folder + name + ".saved", kChildTimeoutMs)) << peer.Wait(0);
        CScoredFileListEntry read = Recording(("D:\\Calls\\" + name + ".zel").c_str());
        read.LoadScores(FALSE);
        // A round counts as lost when either form's score is missing from its file.
        if (read.FindScore(3) == nullptr || read.FindScore(5) == nullptr)
            lost.push_back(round);
    }
    EXPECT_TRUE(peer.Wait(kChildTimeoutMs));
    EXPECT_EQ(std::vector<int>{}, lost) << "the rounds whose file lost a score";
}

// Recordings of one base name in different folders share one score file.
TEST_F(ScoredFileListEntryTest, SameBaseNameSharesTheFile) {
    // Both paths have the base name call, so both map to call_score.xml.
    CScoredFileListEntry first = Recording("D:\\A\\call.zel");
    CScoredFileListEntry second = Recording("E:\\B\\call.zel");
    Answer(3, {10, 10, 10});
    first.SetScore(3, "jdoe", 100, 1000);
    ASSERT_TRUE(first.SaveScores().saved);
    second.LoadScores(FALSE);
    EXPECT_EQ((std::vector<LONG>{3}), FormIdsOf(second));
}

TEST_F(ScoredFileListEntryTest, CopiesAreDeepAndTheBaseCopyHasNoScores) {
    CScoredFileListEntry entry = Recording();
    Answer(3, {8, 8, 8});
    entry.SetScore(3, "jdoe", 80, 1000);
    entry.SetScore(4, "jdoe", 0, 1000);
    // The copy constructor copies the scores deeply: changing the copy's answer and name leaves
    // the original at 8 and its first name.
    CScoredFileListEntry copy(entry);
    EXPECT_STREQ(entry.GetPath(), copy.GetPath());
    EXPECT_EQ((std::vector<LONG>{3, 4}), FormIdsOf(copy));
    copy.FindScore(3)->Answers[0].Value = 2;
    strcpy(copy.FindScore(3)->UserName, "other");
    EXPECT_EQ(8, entry.GetScoreData(3)[0].Value);
    EXPECT_STREQ("jdoe", entry.FindScore(3)->UserName);

    CScoredFileListEntry assigned;
    // Assignment is deep as well, so clearing the source afterwards leaves the assigned entry's
    // changed value 2.
    assigned = copy;
    copy.ClearScores();
    EXPECT_EQ(2, assigned.FindScore(3)->Answers[0].Value);

    // Built from the base class alone, the entry gets the path but no scores.
    CScoredFileListEntry base(static_cast<const CKWFileListEntry&>(entry));
    EXPECT_STREQ(entry.GetPath(), base.GetPath());
    EXPECT_EQ(0, base.GetScoreCount());
}

TEST_F(ScoredFileListEntryTest, CursorAndLookups) {
    CScoredFileListEntry entry = Recording();
    EXPECT_EQ(nullptr, entry.GetFirstScore());
    EXPECT_EQ(nullptr, entry.GetNextScore());
    // Scores are kept in the order they were added, not sorted by form ID: form 4 sits at index 0
    // and form 3 at index 1.
    entry.SetScore(4, "a", 1, 1000);
    entry.SetScore(3, "b", 2, 1000);
    // GetScoreAt moves the cursor to index 1, the last one, so GetNextScore then finds nothing.
    EXPECT_EQ(3, entry.GetScoreAt(1)->FormID);
    EXPECT_EQ(nullptr, entry.GetNextScore());
    // An out-of-range index returns null and leaves the cursor where it was.
    EXPECT_EQ(nullptr, entry.GetScoreAt(2));
    EXPECT_EQ(nullptr, entry.GetScoreAt(-1));
    EXPECT_EQ(2, entry.GetCurrentScoreValue()) << "a miss leaves the cursor";
    EXPECT_EQ(1, entry.FindScoreIndex(3));
    EXPECT_EQ(-1, entry.FindScoreIndex(9));
    // HasScore returns 1 or 0.
    EXPECT_EQ(1, entry.HasScore(4));
    EXPECT_EQ(0, entry.HasScore(9));
    // An unscored form gives one shared empty list, the same object on every call.
    EXPECT_EQ(&CScoredFileListEntry::GetEmptyScoreData(), &entry.GetScoreData(9));
    EXPECT_TRUE(entry.GetScoreData(9).empty());
}

} // namespace
