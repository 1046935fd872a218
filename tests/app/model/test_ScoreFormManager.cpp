// Tests of the score-form store: the forms file byte by byte, texts that the
// markup parser would misread, tolerant and malformed files, saves that must
// not lose the file on disk, form IDs that never collide, and the cursor.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ScoreFormManager.h"
#include "ScoredFileListEntry.h"
#include "StoreTestFolders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"
#include "framework/File.h"
#include "framework/FileTimes.h"

#include <windows.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

// Answers the boxes of a store that keeps a file aside.
CAnsweringApp theApp;

namespace {

// The file's line end: a text-mode stream's CR LF written once more.
std::string Lines(const std::string& text) {
    return WithLineEnds(text, "\r\r\n");
}

CQuestion MakeQuestion(LONG id, const char* prompt, LONG type, double bias) {
    CQuestion question(id);
    question.SetPrompt(prompt);
    question.SetType(type);
    question.SetBias(bias);
    return question;
}

CScoreFormEntry MakeForm(LONG id, const char* title, int questions = 1) {
    CScoreFormEntry form(id);
    form.SetTitle(title);
    form.SetOwner("jdoe");
    form.SetTime(1700000000);
    for (int i = 0; i < questions; ++i)
        form.AddQuestion(
            MakeQuestion(100 + i, "Greeting?", CQuestion::TYPE_YESNO, 100.0 / questions));
    return form;
}

std::vector<LONG> FormIds() {
    std::vector<LONG> ids;
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    for (int i = 0; i < store->GetFormCount(); ++i)
        ids.push_back(store->GetFormId(i));
    return ids;
}

class ScoreFormManagerTest : public ::testing::Test {
protected:
    ScoreFormManagerTest() : m_store(CScoreFormManager::GetInstance()) {}
    // Cleared first, so that the store's exit save has nothing to write.
    ~ScoreFormManagerTest() override {
        m_store->Clear();
        CScoreFormManager::DeleteInstance();
    }

    std::string Path(const char* name = "scoreforms.xml") const { return m_folder.File(name); }
    // Loads the content, written as the whole file, into the emptied store.
    BOOL LoadContent(const std::string& content) {
        EXPECT_TRUE(WriteWholeFile(Path("in.xml"), content));
        m_store->Clear();
        return (Tell(m_store->Load(Path("in.xml").c_str())).read == ESharedRead::Read);
    }
    // Saves, then loads the file back into the emptied store.
    void SaveAndReload() {
        ASSERT_TRUE(Tell(m_store->Save(Path().c_str())).saved);
        m_store->Clear();
        ASSERT_TRUE((Tell(m_store->Load(Path().c_str())).read == ESharedRead::Read));
    }

    CTempFolder m_folder;
    CScoreFormManager* m_store;
};

TEST_F(ScoreFormManagerTest, WritesTheFileByteForByte) {
    CScoreFormEntry form = MakeForm(3, "Sales call", 0);
    form.SetLastTotal(75.3333);
    form.AddQuestion(MakeQuestion(12, "Did the agent greet?", CQuestion::TYPE_SCALE, 33.333));
    form.AddQuestion(MakeQuestion(10000, "Closed?", CQuestion::TYPE_YESNO, 66.667));
    form.AddQuestion(MakeQuestion(7, "Untyped", CQuestion::TYPE_NONE, 0));
    ASSERT_TRUE(m_store->AddForm(form));
    ASSERT_TRUE(m_store->AddForm(MakeForm(5, "Empty", 0)));
    ASSERT_TRUE(Tell(m_store->Save(Path().c_str())).saved);
    EXPECT_EQ(Lines("<?xml version=\"1.0\" standalone=\"yes\" ?>\n"
                    "<FormData GlobalID=6>\n"
                    "<Entry>\n"
                    "   <ID>3</ID>\n"
                    "   <Title>Sales call</Title>\n"
                    "   <Owner>jdoe</Owner>\n"
                    "   <Time>1700000000</Time>\n"
                    "   <LastTotal>75.33</LastTotal>\n"
                    "   <QuestionData>\n"
                    "   <Question>\n"
                    "      <ID>12</ID>\n"
                    "      <Prompt>Did the agent greet?</Prompt>\n"
                    "      <EvenBias>33.33</EvenBias>\n"
                    "      <IsScaledType>TRUE</IsScaledType>\n"
                    "   </Question>\n"
                    "   <Question>\n"
                    "      <ID>10000</ID>\n"
                    "      <Prompt>Closed?</Prompt>\n"
                    "      <EvenBias>66.67</EvenBias>\n"
                    "      <IsScaledType>FALSE</IsScaledType>\n"
                    "   </Question>\n"
                    "   <Question>\n"
                    "      <ID>7</ID>\n"
                    "      <Prompt>Untyped</Prompt>\n"
                    "      <EvenBias>0.00</EvenBias>\n"
                    "      <IsScaledType>FALSE</IsScaledType>\n"
                    "   </Question>\n"
                    "   </QuestionData>\n"
                    "</Entry>\n"
                    "<Entry>\n"
                    "   <ID>5</ID>\n"
                    "   <Title>Empty</Title>\n"
                    "   <Owner>jdoe</Owner>\n"
                    "   <Time>1700000000</Time>\n"
                    "   <LastTotal>0.00</LastTotal>\n"
                    "   <QuestionData>\n"
                    "   </QuestionData>\n"
                    "</Entry>\n"
                    "</FormData>\n"),
              ReadWholeFile(Path()));
}

TEST_F(ScoreFormManagerTest, ReadsBackWhatItWrote) {
    CScoreFormEntry form = MakeForm(3, "Sales call", 0);
    form.SetLastTotal(75.3333);
    form.AddQuestion(MakeQuestion(12, "Greet?", CQuestion::TYPE_SCALE, 40));
    form.AddQuestion(MakeQuestion(10000, "Closed?", CQuestion::TYPE_YESNO, 60));
    m_store->AddForm(form);
    m_store->AddForm(MakeForm(4, "Second", 2));
    SaveAndReload();
    ASSERT_EQ((std::vector<LONG>{3, 4}), FormIds());
    const CScoreFormEntry* read = m_store->FindForm(3);
    EXPECT_STREQ("Sales call", read->GetTitle());
    EXPECT_STREQ("jdoe", read->GetOwner());
    EXPECT_EQ(1700000000, read->GetTime());
    EXPECT_EQ(75.33, read->GetLastTotal());
    ASSERT_EQ(2, read->GetQuestionCount());
    const LONG ids[] = {12, 10000}, types[] = {CQuestion::TYPE_SCALE, CQuestion::TYPE_YESNO};
    const double biases[] = {40, 60};
    const char* prompts[] = {"Greet?", "Closed?"};
    for (int i = 0; i < 2; ++i) {
        const CQuestion* question = read->GetQuestion(i);
        EXPECT_EQ(ids[i], question->GetID());
        EXPECT_STREQ(prompts[i], question->GetPrompt());
        EXPECT_EQ(types[i], question->GetType());
        EXPECT_EQ(biases[i], question->GetBias());
        EXPECT_EQ(0, question->GetValue()) << "answers are not stored";
    }
    EXPECT_EQ(nullptr, read->GetQuestion(2));
    EXPECT_EQ(nullptr, read->GetQuestion(-1));
}

// Every text a user may type comes back as typed, and the rest of the file
// with it.
TEST_F(ScoreFormManagerTest, UserTextsReadBackAsWritten) {
    const char* texts[] = {
        "R&D",
        "A<B",
        ">starts with a bracket",
        "ends with one>",
        "a/>b",
        "-->x",
        "x]]>y",
        "\"quoted\" and 'apostrophes'",
        "&amp; typed as such",
        "&#13; typed as such",
        "<Title>not a tag</Title>",
        "Qualit\xe9 & Co",
        "=equals",
        "Line 1\r\nLine 2",
        "Line 1\nLine 2\rLine 3\r\n\r\nLine 5",
        "tab\tinside",
    };
    LONG id = 0;
    for (const char* text : texts) {
        CScoreFormEntry form(id++);
        form.SetTitle(text);
        form.SetOwner(text);
        form.AddQuestion(MakeQuestion(1, text, CQuestion::TYPE_SCALE, 100));
        m_store->AddForm(form);
    }
    SaveAndReload();
    ASSERT_EQ(static_cast<int>(sizeof texts / sizeof texts[0]), m_store->GetFormCount());
    for (int i = 0; i < m_store->GetFormCount(); ++i) {
        SCOPED_TRACE(texts[i]);
        const CScoreFormEntry* form = m_store->GetFormAt(i);
        EXPECT_STREQ(texts[i], form->GetTitle());
        EXPECT_STREQ(texts[i], form->GetOwner());
        EXPECT_STREQ(texts[i], form->GetQuestion(0)->GetPrompt());
    }
}

// A line break inside a prompt is kept as references, so that the file's own
// line ends (CR CR LF) never reach it: no blank lines gained, no CR lost, and
// saving twice gives the same file.
TEST_F(ScoreFormManagerTest, MultiLinePromptKeepsItsLinesOverSaves) {
    CScoreFormEntry form = MakeForm(1, "Form", 0);
    form.AddQuestion(MakeQuestion(1, "First line\r\nSecond line", CQuestion::TYPE_SCALE, 100));
    m_store->AddForm(form);
    ASSERT_TRUE(Tell(m_store->Save(Path().c_str())).saved);
    const std::string first = ReadWholeFile(Path());
    EXPECT_NE(std::string::npos,
              first.find("      <Prompt>First line&#13;&#10;Second line</Prompt>\r\r\n"));
    for (int round = 0; round < 2; ++round)
        SaveAndReload();
    EXPECT_STREQ("First line\r\nSecond line", m_store->FindForm(1)->GetQuestion(0)->GetPrompt());
    EXPECT_EQ(first, ReadWholeFile(Path()));
}

// The reader drops blanks at the ends of every text, so the store does not
// hold them in the first place: what it holds is what a reload gives.
TEST_F(ScoreFormManagerTest, TextsAreKeptWithoutBlanksAtTheEnds) {
    CScoreFormEntry form(1);
    form.SetTitle("  Sales \r\n");
    form.AddQuestion(MakeQuestion(1, "\r\nPrompt\t", CQuestion::TYPE_SCALE, 100));
    EXPECT_STREQ("Sales", form.GetTitle());
    EXPECT_STREQ("Prompt", form.GetQuestion(0)->GetPrompt());
    m_store->AddForm(form);
    SaveAndReload();
    EXPECT_STREQ("Sales", m_store->FindForm(1)->GetTitle());
    EXPECT_STREQ("Prompt", m_store->FindForm(1)->GetQuestion(0)->GetPrompt());
}

TEST_F(ScoreFormManagerTest, LongTextsAreCutTo127Characters) {
    const std::string longText(200, 'T');
    CScoreFormEntry form(1);
    form.SetTitle(longText.c_str());
    form.SetOwner(longText.c_str());
    EXPECT_EQ(longText.substr(0, 127), form.GetTitle());
    EXPECT_EQ(longText.substr(0, 127), form.GetOwner());
    // A file written by hand with a longer title is cut the same way.
    ASSERT_TRUE(LoadContent("<FormData><Entry><Title>" + longText +
                            "</Title><QuestionData><Question/></QuestionData></Entry></FormData>"));
    ASSERT_EQ(1, m_store->GetFormCount());
    EXPECT_EQ(longText.substr(0, 127), m_store->GetFormAt(0)->GetTitle());
}

// Files written by other versions or by hand: what can be read is read.
TEST_F(ScoreFormManagerTest, ReadsTolerantly) {
    struct Case {
        const char* name;
        std::string content;
        std::vector<LONG> ids;       // the forms read, in order
        std::vector<LONG> questions; // the question counts of those forms
    };
    const Case cases[] = {
        {"CR LF line ends",
         "<?xml version=\"1.0\"?>\r\n<FormData GlobalID=2>\r\n<Entry>\r\n<ID>1</ID>\r\n"
         "<QuestionData>\r\n<Question><ID>5</ID></Question>\r\n</QuestionData>\r\n</Entry>\r\n"
         "</FormData>\r\n",
         {1},
         {1}},
        {"element names in any case",
         "<formdata><ENTRY><id>4</id><questiondata><QUESTION/></questiondata></ENTRY></formdata>",
         {4},
         {1}},
        {"an Entry inside an extra wrapper",
         "<FormData><Wrapper><Entry><ID>2</ID><QuestionData><Question/></QuestionData></Entry>"
         "</Wrapper></FormData>",
         {2},
         {1}},
        {"a Question inside an extra element",
         "<FormData><Entry><ID>2</ID><QuestionData><Group><Question/><Question/></Group>"
         "</QuestionData></Entry></FormData>",
         {2},
         {2}},
        {"an Entry without questions is not a form",
         "<FormData><Entry><ID>1</ID><QuestionData></QuestionData></Entry>"
         "<Entry><ID>2</ID></Entry><Entry><ID>3</ID><QuestionData><Question/></QuestionData>"
         "</Entry></FormData>",
         {3},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadContent(c.content));
        ASSERT_EQ(c.ids, FormIds());
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(c.questions[i], m_store->GetFormAt(static_cast<int>(i))->GetQuestionCount());
    }
    // A file whose root is not FormData is no file of forms, whatever it
    // holds below.
    for (const char* other : {"<Entry><ID>9</ID><QuestionData><Question/></QuestionData></Entry>",
                              "<data><FormData><Entry><ID>9</ID><QuestionData><Question/>"
                              "</QuestionData></Entry></FormData></data>"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(LoadContent(other));
        EXPECT_TRUE(FormIds().empty());
    }
}

TEST_F(ScoreFormManagerTest, ReadsFieldsAsTheCLibraryDoes) {
    ASSERT_TRUE(LoadContent(
        "<FormData><Entry><ID>12abc</ID><Title>T</Title><Time>x</Time><LastTotal>81.5 pts"
        "</LastTotal><QuestionData>"
        "<Question><ID>3</ID><Prompt>P</Prompt><EvenBias>12.5%</EvenBias>"
        "<IsScaledType>true</IsScaledType></Question>"
        "<Question><IsScaledType>yes</IsScaledType></Question>"
        "<Question><IsScaledType>FALSE</IsScaledType></Question>"
        "<Question><EvenBias>nan</EvenBias></Question>"
        "</QuestionData></Entry></FormData>"));
    ASSERT_EQ(1, m_store->GetFormCount());
    const CScoreFormEntry* form = m_store->GetFormAt(0);
    // An ID that is no plain number takes a free one.
    EXPECT_EQ(0, form->GetID());
    EXPECT_EQ(0, form->GetTime());
    EXPECT_EQ(81.5, form->GetLastTotal());
    ASSERT_EQ(4, form->GetQuestionCount());
    struct Expected {
        LONG id, type;
        double bias;
    } expected[] = {{3, CQuestion::TYPE_SCALE, 12.5},
                    {-1, CQuestion::TYPE_YESNO, 0},
                    {-1, CQuestion::TYPE_YESNO, 0},
                    {-1, CQuestion::TYPE_NONE, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].id, form->GetQuestion(i)->GetID());
        EXPECT_EQ(expected[i].type, form->GetQuestion(i)->GetType());
        EXPECT_EQ(expected[i].bias, form->GetQuestion(i)->GetBias());
    }
    // A question without a type behaves as yes/no and is written back so.
    EXPECT_FALSE(form->GetQuestion(3)->IsScaled());
}

TEST_F(ScoreFormManagerTest, AFileThatDoesNotParseAddsNothing) {
    m_store->AddForm(MakeForm(1, "Held"));
    EXPECT_FALSE((Tell(m_store->Load(Path("missing.xml").c_str())).read == ESharedRead::Read));
    EXPECT_TRUE(m_store->IsLoaded());
    ASSERT_TRUE(
        WriteWholeFile(Path("broken.xml"), "<FormData><Entry><ID>2</ID><QuestionData><Question>"));
    EXPECT_FALSE((Tell(m_store->Load(Path("broken.xml").c_str())).read == ESharedRead::Read));
    EXPECT_EQ((std::vector<LONG>{1}), FormIds());
}

// The user's forms file that could not be read is set aside, never written
// over; one that cannot even be opened is left alone and the save fails.
TEST_F(ScoreFormManagerTest, AnUnreadableFileIsNeverSavedOver) {
    const std::string broken = "<FormData><Entry><Title>My forms";
    ASSERT_TRUE(WriteWholeFile(Path(), broken));
    EXPECT_FALSE((Tell(m_store->Load(Path().c_str())).read == ESharedRead::Read));
    m_store->AddForm(MakeForm(1, "New"));
    ASSERT_TRUE(Tell(m_store->Save(Path().c_str())).saved);
    std::vector<std::string> backups;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Path("scoreforms.xml.unreadable-*").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    do
        backups.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    ASSERT_EQ(1u, backups.size());
    EXPECT_TRUE(IsUnreadableBackupOf(backups[0], "scoreforms.xml"));
    EXPECT_EQ(broken, ReadWholeFile(Path(backups[0].c_str())));
    m_store->Clear();
    EXPECT_TRUE((Tell(m_store->Load(Path().c_str())).read == ESharedRead::Read));
    EXPECT_EQ((std::vector<LONG>{1}), FormIds());

    const std::string before = ReadWholeFile(Path());
    HANDLE held = CreateFileA(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(Tell(m_store->Save(Path().c_str())).saved);
    CloseHandle(held);
    EXPECT_EQ(before, ReadWholeFile(Path()));
}

TEST_F(ScoreFormManagerTest, AFailedSaveLeavesTheOldFile) {
    EXPECT_FALSE(Tell(m_store->Save(Path("no such folder\\scoreforms.xml").c_str())).saved);
    // A read-only file is the user's to keep (Wine's rename would replace it).
    ASSERT_TRUE(WriteWholeFile(Path(), "<FormData GlobalID=1></FormData>"));
    ASSERT_TRUE(SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_READONLY));
    m_store->AddForm(MakeForm(2, "Kept out"));
    EXPECT_FALSE(Tell(m_store->Save(Path().c_str())).saved);
    SetFileAttributesA(Path().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("<FormData GlobalID=1></FormData>", ReadWholeFile(Path()));
    ASSERT_TRUE(CreateDirectoryA(Path("a folder").c_str(), nullptr));
    m_store->AddForm(MakeForm(1, "New"));
    EXPECT_FALSE(Tell(m_store->Save(Path("a folder").c_str())).saved);
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY,
              GetFileAttributesA(Path("a folder").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // No temporary file is left behind by any of them.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Path("*.tmp").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(ScoreFormManagerTest, DeletingEveryFormAndSavingSticks) {
    m_store->AddForm(MakeForm(1, "One"));
    m_store->AddForm(MakeForm(2, "Two"));
    SaveAndReload();
    m_store->RemoveForm(1);
    m_store->RemoveForm(2);
    EXPECT_EQ(0, m_store->GetFormCount());
    SaveAndReload();
    EXPECT_EQ(0, m_store->GetFormCount());
    EXPECT_EQ(Lines("<?xml version=\"1.0\" standalone=\"yes\" ?>\n<FormData GlobalID=3>\n"
                    "</FormData>\n"),
              ReadWholeFile(Path()));
    // The counter survives the empty file: IDs 1 and 2 are not handed out again.
    EXPECT_EQ(3, m_store->GetNextFormID());
}

TEST_F(ScoreFormManagerTest, NextFormIdNeverMeetsAHeldId) {
    struct Case {
        const char* name;
        std::string content;
        LONG next;
    };
    const std::string forms = "<Entry><ID>3</ID><QuestionData><Question/></QuestionData></Entry>"
                              "<Entry><ID>5</ID><QuestionData><Question/></QuestionData></Entry>";
    const Case cases[] = {
        {"the file's counter above the IDs", "<FormData GlobalID=7>" + forms + "</FormData>", 7},
        {"the file's counter below the IDs", "<FormData GlobalID=2>" + forms + "</FormData>", 6},
        {"a quoted counter", "<FormData GlobalID=\"9\">" + forms + "</FormData>", 6},
        {"no counter", "<FormData>" + forms + "</FormData>", 6},
        {"a negative counter", "<FormData GlobalID=-4>" + forms + "</FormData>", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_store->Clear();
        CScoreFormManager::DeleteInstance();
        m_store = CScoreFormManager::GetInstance();
        ASSERT_TRUE(LoadContent(c.content));
        EXPECT_EQ(c.next, m_store->GetNextFormID());
        EXPECT_EQ(c.next + 1, m_store->GetNextFormID());
    }
}

TEST_F(ScoreFormManagerTest, FormsReadWithAHeldIdGetFreshOnes) {
    ASSERT_TRUE(LoadContent(
        "<FormData GlobalID=4><Entry><ID>1</ID><Title>A</Title><QuestionData><Question/>"
        "</QuestionData></Entry><Entry><ID>1</ID><Title>B</Title><QuestionData><Question/>"
        "</QuestionData></Entry><Entry><Title>C</Title><QuestionData><Question/>"
        "</QuestionData></Entry></FormData>"));
    EXPECT_EQ((std::vector<LONG>{1, 4, 5}), FormIds());
    EXPECT_STREQ("A", m_store->FindForm(1)->GetTitle());
    // An import appends: its forms keep their IDs unless the store holds them.
    ASSERT_TRUE(WriteWholeFile(
        Path("import.xml"), "<FormData GlobalID=3><Entry><ID>1</ID><Title>D</Title><QuestionData>"
                            "<Question/></QuestionData></Entry><Entry><ID>9</ID><Title>E</Title>"
                            "<QuestionData><Question/></QuestionData></Entry></FormData>"));
    ASSERT_TRUE((Tell(m_store->Load(Path("import.xml").c_str())).read == ESharedRead::Read));
    EXPECT_EQ((std::vector<LONG>{1, 4, 5, 10, 9}), FormIds());
    EXPECT_STREQ("D", m_store->FindForm(10)->GetTitle());
    EXPECT_EQ(11, m_store->GetNextFormID());
}

// With the counter at the highest ID a LONG has, two forms of that ID both
// loaded with it, and every new form was refused for the one ID handed out.
// Forms read with a held ID, no number or one beyond a LONG take the lowest
// IDs that no form holds, and so do new forms.
TEST_F(ScoreFormManagerTest, FormsAtTheHighestIdKeepFreeIdsForNewOnes) {
    std::string content = "<FormData GlobalID=2147483647>";
    for (const char* id : {"2147483647", "2147483647", "2147483648", "99999999999", "abc", "5"})
        content += std::string("<Entry><ID>") + id + "</ID><Title>" + id +
                   "</Title><QuestionData><Question/></QuestionData></Entry>";
    content += "</FormData>";
    ASSERT_TRUE(LoadContent(content));
    const std::vector<LONG> loaded = {2147483647, 0, 1, 2, 3, 5};
    EXPECT_EQ(loaded, FormIds());
    ASSERT_NE(nullptr, m_store->FindForm(1));
    EXPECT_STREQ("2147483648", m_store->FindForm(1)->GetTitle());

    EXPECT_EQ(4, m_store->GetNextFormID());
    EXPECT_TRUE(m_store->AddForm(MakeForm(4, "New")));
    EXPECT_EQ(6, m_store->GetNextFormID());
    EXPECT_TRUE(m_store->AddForm(MakeForm(6, "Newer")));
    std::vector<LONG> all = loaded;
    all.push_back(4);
    all.push_back(6);
    EXPECT_EQ(all, FormIds());

    SaveAndReload();
    EXPECT_EQ(all, FormIds());
    EXPECT_EQ(7, m_store->GetNextFormID());
}

// A form whose ID is no plain number a LONG holds ("12abc" was read as 12,
// taking the ID of another form's scores), or that of a form before it, takes
// a free ID, and every form is kept over two saves.
TEST_F(ScoreFormManagerTest, FormsWithOddIdsAreKeptWithFreeIdsOverSaves) {
    const char* const ids[] = {"3",     "0x10", "16",          "12abc",      "12",
                               "07abc", "",     nullptr,       "2147483648", "9223372036854775808",
                               "-1",    "3",    "99999999999", "+4"};
    std::string content = "<FormData GlobalID=5>";
    std::vector<std::string> titles;
    for (const char* id : ids) {
        titles.push_back(std::string("form [") + (id ? id : "without an ID") + "]");
        content += "<Entry>";
        if (id)
            content += std::string("<ID>") + id + "</ID>";
        content += "<Title>" + titles.back() +
                   "</Title><QuestionData><Question/></QuestionData>"
                   "</Entry>";
    }
    content += "</FormData>";
    CTraceCapture trace;
    ASSERT_TRUE(LoadContent(content));
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass == 0 ? "read" : pass == 1 ? "saved once" : "saved twice");
        ASSERT_EQ(titles.size(), FormIds().size());
        std::set<LONG> unique;
        for (size_t i = 0; i < titles.size(); ++i) {
            const CScoreFormEntry* form = m_store->GetFormAt(static_cast<int>(i));
            EXPECT_EQ(titles[i], form->GetTitle());
            EXPECT_GE(form->GetID(), 0) << titles[i];
            EXPECT_TRUE(unique.insert(form->GetID()).second) << titles[i];
        }
        // Plain numbers keep theirs; none is taken by a form read as a number
        // it is not.
        EXPECT_STREQ("form [3]", m_store->FindForm(3)->GetTitle());
        EXPECT_STREQ("form [16]", m_store->FindForm(16)->GetTitle());
        EXPECT_STREQ("form [12]", m_store->FindForm(12)->GetTitle());
        EXPECT_STREQ("form [+4]", m_store->FindForm(4)->GetTitle());
        SaveAndReload();
    }
    EXPECT_TRUE(trace.Holds("\"form [0x10]\" of"));
    EXPECT_TRUE(trace.Holds("read with the ID \"12abc\", takes the ID"));
}

// The forms file's GlobalID is written without quotes. One that is no plain
// number an int holds failed the parse of the whole file: every form was gone
// without a word, and the next save moved the file aside. The forms are read,
// the next form ID stays above theirs, and the log tells.
TEST_F(ScoreFormManagerTest, AGlobalIdThatIsNoNumberLosesNoForm) {
    const std::string forms = "<Entry><ID>3</ID><Title>A</Title><QuestionData><Question/>"
                              "</QuestionData></Entry>"
                              "<Entry><ID>5</ID><Title>B</Title><QuestionData><Question/>"
                              "</QuestionData></Entry>";
    for (const char* global :
         {"0x10", "12abc", "07abc", "2147483648", "9223372036854775808", "-2147483649", "1e3"}) {
        SCOPED_TRACE(global);
        m_store->Clear();
        CScoreFormManager::DeleteInstance();
        m_store = CScoreFormManager::GetInstance();
        CTraceCapture trace;
        const std::string content =
            std::string("<FormData GlobalID=") + global + " Version=2>" + forms + "</FormData>";
        ASSERT_TRUE(LoadContent(content));
        EXPECT_EQ((std::vector<LONG>{3, 5}), FormIds());
        EXPECT_EQ(6, m_store->GetNextFormID());
        EXPECT_TRUE(trace.Holds((std::string("GlobalID \"") + global + "\" is no number").c_str()));
        // Saved over, the file is replaced, not moved aside.
        ASSERT_TRUE(WriteWholeFile(Path(), content));
        SaveAndReload();
        EXPECT_EQ((std::vector<LONG>{3, 5}), FormIds());
        EXPECT_EQ((std::vector<std::string>{"in.xml", "scoreforms.xml"}),
                  FolderNames(m_folder.Path()));
    }
}

TEST_F(ScoreFormManagerTest, AddAndRemoveKeepIdsUnique) {
    EXPECT_EQ(0, m_store->GetNextFormID());
    EXPECT_TRUE(m_store->AddForm(MakeForm(0, "First")));
    EXPECT_FALSE(m_store->AddForm(MakeForm(0, "Same ID")));
    EXPECT_FALSE(m_store->AddForm(MakeForm(-1, "No ID")));
    EXPECT_TRUE(m_store->AddForm(MakeForm(8, "Given")));
    EXPECT_EQ(9, m_store->GetNextFormID());
    m_store->RemoveForm(8);
    EXPECT_EQ(10, m_store->GetNextFormID());
    EXPECT_EQ((std::vector<LONG>{0}), FormIds());
    // The store holds its own copy.
    CScoreFormEntry outside = MakeForm(20, "Outside");
    m_store->AddForm(outside);
    outside.SetTitle("Changed");
    EXPECT_STREQ("Outside", m_store->FindForm(20)->GetTitle());
}

TEST_F(ScoreFormManagerTest, CursorWalksTheFormsInOrder) {
    EXPECT_EQ(nullptr, m_store->GetFirstForm());
    EXPECT_EQ(nullptr, m_store->GetNextForm());
    for (LONG id : {4, 2, 7})
        m_store->AddForm(MakeForm(id, "F"));
    std::vector<LONG> walked;
    for (CScoreFormEntry* form = m_store->GetFirstForm(); form; form = m_store->GetNextForm())
        walked.push_back(form->GetID());
    EXPECT_EQ((std::vector<LONG>{4, 2, 7}), walked);
    EXPECT_EQ(nullptr, m_store->GetNextForm());
    EXPECT_EQ(2, m_store->GetFormAt(1)->GetID());
    EXPECT_EQ(7, m_store->GetNextForm()->GetID());
    EXPECT_EQ(nullptr, m_store->GetFormAt(3));
    EXPECT_EQ(nullptr, m_store->GetFormAt(-1));
    EXPECT_STREQ("", m_store->GetFormTitle(3));
    EXPECT_EQ(-1, m_store->GetFormId(-1));
    EXPECT_EQ(nullptr, m_store->FindForm(5));
}

TEST_F(ScoreFormManagerTest, FormCopiesOwnTheirQuestions) {
    CScoreFormEntry form = MakeForm(1, "F", 3);
    form.SetLastTotal(12.5);
    CScoreFormEntry copy(form);
    EXPECT_EQ(12.5, copy.GetLastTotal());
    EXPECT_STREQ("jdoe", copy.GetOwner());
    ASSERT_EQ(3, copy.GetQuestionCount());
    copy.SetQuestionValue(0, 8);
    copy.RemoveQuestionAt(2);
    EXPECT_EQ(0, form.GetQuestion(0)->GetValue());
    EXPECT_EQ(3, form.GetQuestionCount());
    form.SetQuestionValue(3, 10); // past the end: nothing
    form.SetQuestionValue(-1, 10);
    EXPECT_EQ(8, copy.GetQuestion(0)->GetValue());
    form.RemoveAllQuestions();
    EXPECT_EQ(2, copy.GetQuestionCount());
}

class ScoreFormManagerExitTest : public ::testing::Test {
protected:
    ScoreFormManagerExitTest() : m_folders("ZMScoreForms") {
        LocationSetting location{LocationSetting::MODE_ALL_USERS, CString()};
        CSettings::GetInstance()->SetCallScoreFormLocation(location);
    }
    ~ScoreFormManagerExitTest() override { CScoreFormManager::DeleteInstance(); }

    static std::string DefaultFile() { return CStoreTestFolders::File("scoreforms.xml"); }
    // The program's exit: the store's save of what is left, then its end.
    static void Exit() {
        Tell(CScoreFormManager::GetInstance()->SaveIfChanged());
        CScoreFormManager::DeleteInstance();
    }

    CStoreTestFolders m_folders;
};

// At exit the store writes its forms to the current location's file, but only
// when it read from there: a store that never loaded leaves the file as it
// is. One that lost every form since it read the file writes a file without
// forms: the forms do not come back at the next start.
TEST_F(ScoreFormManagerExitTest, ExitSavesOnlyALoadedStoreAndItsDeletions) {
    const std::string original =
        "<FormData GlobalID=2><Entry><ID>1</ID><Title>Kept</Title><QuestionData><Question/>"
        "</QuestionData></Entry></FormData>";
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), original));
    CScoreFormManager::GetInstance()->AddForm(MakeForm(5, "Never loaded"));
    Exit();
    EXPECT_EQ(original, ReadWholeFile(DefaultFile()));

    CScoreFormManager* store = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
    ASSERT_EQ(1, store->GetFormCount());
    store->FindForm(1)->SetLastTotal(88);
    Exit();
    EXPECT_NE(std::string::npos, ReadWholeFile(DefaultFile()).find("<LastTotal>88.00</LastTotal>"));

    store = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
    store->RemoveForm(1);
    Exit();
    store = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
    EXPECT_EQ(0, store->GetFormCount()) << ReadWholeFile(DefaultFile());
    EXPECT_EQ(std::string::npos, ReadWholeFile(DefaultFile()).find("Kept"));
}

// Other users of the machine share the file: the exit of a copy of the program
// whose forms are as it read or last saved them leaves what another copy saved
// meanwhile.
TEST_F(ScoreFormManagerExitTest, TheExitOfUnchangedFormsLeavesAnotherCopysSave) {
    const std::string original =
        "<FormData GlobalID=2><Entry><ID>1</ID><Title>Kept</Title><QuestionData><Question/>"
        "</QuestionData></Entry></FormData>";
    const std::string theirs =
        "<FormData GlobalID=3><Entry><ID>1</ID><Title>Kept</Title><QuestionData><Question/>"
        "</QuestionData></Entry><Entry><ID>2</ID><Title>Theirs</Title><QuestionData>"
        "<Question/></QuestionData></Entry></FormData>";
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), original));
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), theirs));
    Exit();
    EXPECT_EQ(theirs, ReadWholeFile(DefaultFile()));

    ASSERT_TRUE(WriteWholeFile(DefaultFile(), original));
    store = CScoreFormManager::GetInstance();
    ASSERT_TRUE((Tell(store->Load(nullptr)).read == ESharedRead::Read));
    store->FindForm(1)->SetLastTotal(70);
    ASSERT_TRUE(Tell(store->Save(nullptr)).saved);
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), theirs));
    Exit();
    EXPECT_EQ(theirs, ReadWholeFile(DefaultFile()));
}

// A score file of one call scored on the form.
std::string ScoreOfForm(int formId) {
    return "<QuestionsScoringData><Entry><ID>" + std::to_string(formId) +
           "</ID><UserName>jdoe</UserName><Value>80.00</Value><Time>1700000000</Time>"
           "<ScoredValues><Entry><ID>100</ID><Value>1</Value></Entry></ScoredValues>"
           "</Entry></QuestionsScoringData>";
}

// The calls scored on forms 0 and 3 keep their scores in the score folder.
// When the forms' file is emptied, or set aside as damaged, its GlobalID is
// gone with it: the first new form took the ID 0, and the calls scored on
// the old form 0 showed under it. A new form now stays above every form ID
// of the score files.
TEST_F(ScoreFormManagerExitTest, AFileThatLostItsFormsNeverHandsOutAnIdOfTheScoresOnDisk) {
    CTempFolder scores;
    ASSERT_TRUE(WriteWholeFile(scores.File("call-a_score.xml"), ScoreOfForm(0)));
    ASSERT_TRUE(WriteWholeFile(scores.File("call-b_score.xml"), ScoreOfForm(3)));
    for (const char* file : {"", "lost\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(file));
        ASSERT_TRUE(WriteWholeFile(DefaultFile(), file));
        CScoreFormManager* store = CScoreFormManager::GetInstance();
        store->SetFolder(scores.Path().c_str());
        Tell(store->Load(nullptr));
        EXPECT_EQ(0, store->GetFormCount());
        EXPECT_GE(store->GetNextFormID(), 4);
        store->Clear();
        CScoreFormManager::DeleteInstance();
    }
}

// A score file names form 2147483646, next to the highest ID an int holds:
// the first new form takes that highest ID, and the next one took 0, the ID
// of another form's scores, whose calls then showed under it. A new form
// beyond the highest ID takes the lowest that no form holds and no score file
// names.
TEST_F(ScoreFormManagerExitTest, NewFormsPastTheHighestIdTakeNoIdOfTheScoresOnDisk) {
    CTempFolder scores;
    for (const int form : {0, 1, 2147483646})
        ASSERT_TRUE(WriteWholeFile(scores.File("call-" + std::to_string(form) + "_score.xml"),
                                   ScoreOfForm(form)));
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), ""));
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    store->SetFolder(scores.Path().c_str());
    Tell(store->Load(nullptr));
    std::vector<LONG> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(store->GetNextFormID());
        ASSERT_TRUE(store->AddForm(MakeForm(made.back(), "New")));
    }
    EXPECT_EQ((std::vector<LONG>{2147483647, 2, 3}), made);
    store->Clear();
}

// Writes a score file of one call scored on the form as another copy of the
// program wrote it a while ago: its write time an hour back, so that only its
// size and write time tell what changed.
void WriteScoreFile(const std::string& path, int formId) {
    ASSERT_TRUE(WriteWholeFile(path, ScoreOfForm(formId)));
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const FILETIME hourAgo = FileTimeFromTicks(FileTimeTicks(now) - 3600 * kFileTimeTicksPerSecond);
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &hourAgo));
    CloseHandle(file);
}

// A step of the tests below: what another copy of the program, or the user,
// does before this copy makes a new form, and the ID that form takes.
struct NewFormStep {
    const char* name;
    std::function<void()> change;
    LONG next;
};

void MakeNewForms(CScoreFormManager* store, const std::vector<NewFormStep>& steps) {
    for (const NewFormStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const LONG id = store->GetNextFormID();
        EXPECT_EQ(step.next, id);
        ASSERT_TRUE(store->AddForm(MakeForm(id, step.name)));
    }
}

// Other copies score calls while this one makes forms: each new form stays
// above the form IDs that the score files name at that moment, whatever was
// written or changed since the one before, in the folder that the settings
// name then.
TEST_F(ScoreFormManagerExitTest, ANewFormStaysAboveWhatTheScoreFilesNameNow) {
    CTempFolder scores, other;
    WriteScoreFile(scores.File("call-a_score.xml"), 3);
    WriteScoreFile(other.File("call-c_score.xml"), 60);
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), ""));
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    store->SetFolder(scores.Path().c_str());
    Tell(store->Load(nullptr));
    MakeNewForms(
        store,
        {{"the first new form", [] {}, 4},
         {"another copy's score file", [&] { WriteScoreFile(scores.File("call-b_score.xml"), 20); },
          21},
         {"a score file changed", [&] { WriteScoreFile(scores.File("call-a_score.xml"), 40); }, 41},
         {"the score folder switched", [&] { store->SetFolder(other.Path().c_str()); }, 61},
         {"switched back, a file changed meanwhile",
          [&] {
              WriteScoreFile(scores.File("call-b_score.xml"), 80);
              store->SetFolder(scores.Path().c_str());
          },
          81}});
    store->Clear();
}

// Past the highest ID, a new form takes the lowest ID that no form holds and
// no score file names now: the ID of a score file deleted since the new form
// before, and none that a file written or changed since names.
TEST_F(ScoreFormManagerExitTest, PastTheHighestIdNewFormsTakeWhatTheScoreFilesLeaveFreeNow) {
    CTempFolder scores;
    for (const int form : {0, 1, 2, 2147483646})
        WriteScoreFile(scores.File("call-" + std::to_string(form) + "_score.xml"), form);
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), ""));
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    store->SetFolder(scores.Path().c_str());
    Tell(store->Load(nullptr));
    MakeNewForms(
        store,
        {{"the first new form", [] {}, 2147483647},
         {"no ID left above", [] {}, 3},
         {"a score file deleted",
          [&] { ASSERT_TRUE(DeleteFileA(scores.File("call-1_score.xml").c_str())); }, 1},
         {"another copy's score file", [&] { WriteScoreFile(scores.File("call-4_score.xml"), 4); },
          5},
         {"a score file changed", [&] { WriteScoreFile(scores.File("call-0_score.xml"), 6); }, 0}});
    store->Clear();
}

// Another program (a backup, a virus scanner) holds score files open with no
// sharing while this copy asks how many calls a form scores, before the form
// is removed, and makes a new form. The files were known unchanged: what they
// name still counts. Read again for each question, they fell out of both: the
// count came up short, and past the highest ID the new form took the ID that
// the held files score under.
TEST_F(ScoreFormManagerExitTest, AScoreFileHeldByAnotherProgramStillNamesItsForms) {
    CTempFolder scores;
    for (const int form : {0, 1, 2147483646})
        WriteScoreFile(scores.File("call-" + std::to_string(form) + "_score.xml"), form);
    WriteScoreFile(scores.File("call-again_score.xml"), 0);
    ASSERT_TRUE(WriteWholeFile(DefaultFile(), ""));
    CScoreFormManager* store = CScoreFormManager::GetInstance();
    store->SetFolder(scores.Path().c_str());
    Tell(store->Load(nullptr));
    EXPECT_EQ(2, CScoredFileListEntry::CountScoreFilesOfForm(0));
    MakeNewForms(store, {{"the first new form", [] {}, 2147483647}});
    const char* const scoringForm0[] = {"call-0_score.xml", "call-again_score.xml"};
    CFile held[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(held[i].Open(scores.File(scoringForm0[i]).c_str(),
                                 CFile::modeRead | CFile::shareExclusive));
    }
    EXPECT_EQ(2, CScoredFileListEntry::CountScoreFilesOfForm(0));
    MakeNewForms(store, {{"the score files of form 0 held", [] {}, 2}});
    store->Clear();
}

} // namespace
