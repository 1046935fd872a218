// Tests of the recording-list document: the ".reclist" file as it is written
// (byte by byte) and read (leniently, refusing what is no list), the rules of
// adding and removing recordings with the counters that follow them, the "*"
// of a modified list's title, the question when a list window closes, and
// saves that fail or are killed midway, which leave the old file.
#include "native/gtest.h"

#include "CallHistory.h"
#include "ProgressWnd.h"
#include "ScoredFileListEntry.h"
#include "ScoreFormManager.h"
#include "SearchManager.h"
#include "ZelDorvaneDoc.h"
#include "tests/app/ListTestRecordings.h"

#include "Common/KWSysUtils.h"

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/Exception.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// One application object serves the whole test program; tests push into m_answers the button each
// message box is to return and read in m_prompts the texts of the boxes shown, and SetUp empties
// both before every test.
CAnsweringApp theApp;

// Answers the save dialog from a queue: a path, or "" for Cancel.
class CAnsweringDocManager : public CDocManager {
public:
    // Records the name offered, then takes the next queued answer: an empty queue or an empty
    // answer returns FALSE as Cancel does, and a path replaces fileName. With answers {"",
    // "C:\\x.reclist"}, the first call pops "" and returns FALSE, and the second returns TRUE with
    // fileName set to "C:\\x.reclist".
    BOOL DoPromptFileName(CString& fileName, LPCTSTR, DWORD, BOOL, CDocTemplate*) override {
        // Taken before fileName is overwritten, so m_offered holds the names the framework
        // proposed; a test checks these carry no "*".
        m_offered.push_back(static_cast<const char*>(fileName));
        if (m_answers.empty() || m_answers.front().empty()) {
            // An empty queue also means Cancel, so only a queued "" is popped; otherwise it would
            // stay and cancel the next dialog too.
            if (!m_answers.empty())
                m_answers.pop_front();
            return FALSE;
        }
        fileName = m_answers.front().c_str();
        m_answers.pop_front();
        return TRUE;
    }
    // Tests push one answer per expected dialog and clear the queue between cases so an unused
    // answer does not reach the next one.
    std::deque<std::string> m_answers;
    std::vector<std::string> m_offered;
};

// A plain entry that counts its deletions.
class CCountedEntry : public CKWFileListEntry {
public:
    // Several entries may share one counter, so a test can see how many of them were destroyed.
    explicit CCountedEntry(int* pDeleted) : m_pDeleted(pDeleted) {}
    // The count tells a test whether AddRecording deleted an entry it adopted or left it to the
    // caller.
    ~CCountedEntry() override { ++*m_pDeleted; }

private:
    // Not owned: it points at a local counter of the test, which must outlive the entry.
    int* m_pDeleted;
};

// Writes the first line of a list, then the disk is full.
class CDiskFullDoc : public CZelDorvaneDoc {
public:
    // Loading goes to the real document, so only a save fails. A save writes the first 8 bytes of
    // a list, then throws the disk-full file exception the way a failing write would.
    void Serialize(CArchive& ar) override {
        if (!ar.IsStoring())
            return CZelDorvaneDoc::Serialize(ar);
        // 8 is the length of "<root>\r\n".
        ar.Write("<root>\r\n", 8);
        // Flushing pushes the partial line into the file on disk before the throw, so the test
        // sees that a partly written file does not replace the old list.
        ar.Flush();
        // The exception leaves Serialize, so the save fails with a real partial write behind it.
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL);
    }
};

// Writes the whole list into the new file, says so and waits to be killed
// before the framework can put the new file in place.
class CStalledSaveDoc : public CZelDorvaneDoc {
public:
    // The event comes from the parent test, which waits on it before it kills this process.
    explicit CStalledSaveDoc(HANDLE hWritten) : m_hWritten(hWritten) {}
    // The base class writes the whole list. Flushing puts every byte into the file, so the parent
    // can read it complete. Setting the event tells the parent the file is whole. Sleeping for
    // ever keeps the framework from finishing the save, so only the kill ends it.
    void Serialize(CArchive& ar) override {
        CZelDorvaneDoc::Serialize(ar);
        ar.Flush();
        ::SetEvent(m_hWritten);
        ::Sleep(INFINITE);
    }

private:
    // Opened by the child from the name the parent passed in ZM_DOC_KILL_EVENT.
    HANDLE m_hWritten;
};

// Returns the variable's value, or "" both when it is unset (n is 0) and when it does not fit: for
// a value too long GetEnvironmentVariableA returns the size it would need, which is at least
// MAX_PATH.
std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    DWORD n = ::GetEnvironmentVariableA(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? value : "";
}

// The paths of the document in list order.
std::vector<std::string> Paths(const CZelDorvaneDoc& doc) {
    // Tests compare these vectors whole, so both order and duplicates show up in a failure.
    std::vector<std::string> paths;
    for (int i = 0; i < doc.GetRecordingCount(); ++i)
        paths.push_back(doc.GetRecording(i)->GetPath());
    return paths;
}

// The names of the folder's files that a save leaves beside its target.
std::vector<std::string> TemporaryFiles(const std::string& folder) {
    // The folder must end in a separator, since the pattern is built as folder + "*.tmp". Only
    // bare file names come back, so callers join them to the folder again. A search that finds
    // nothing gives an empty vector.
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE hFind = ::FindFirstFileA((folder + "*.tmp").c_str(), &found);
    // FindFirstFileA gives INVALID_HANDLE_VALUE when no file matches, and there is then nothing to
    // close.
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    // The first match is already in found, so the loop takes it before asking for the next.
    do
        names.push_back(found.cFileName);
    while (::FindNextFileA(hFind, &found));
    ::FindClose(hFind);
    return names;
}

// Each test gets its own temporary folder, its own configuration name, a score store that holds
// form 1, and a document manager whose save dialog answers from a queue.
class ZelDorvaneDocTest : public ::testing::Test {
protected:
    // The per-test company name keeps configuration folders of parallel processes and of
    // successive tests apart, and TearDown finds and removes that folder by the same name.
    void SetUp() override {
        // Counts tests across the whole process: in process 4242 the third test gets
        // "ZmDocTest-4242-3".
        static int s_nTest = 0;
        m_company = "ZmDocTest-" + std::to_string(::GetCurrentProcessId()) + "-" +
                    std::to_string(++s_nTest);
        CKWSysUtils::GetInstance()->SetNames(m_company.c_str(), "Zel Moxel");
        // Score files are looked up in the test's own folder, which is where WriteScore puts them.
        CScoreFormManager::GetInstance()->SetFolder(m_folder.Path().c_str());
        // The form of WriteScore's scores: a call counts as scored only with
        // a score of a form the store holds.
        CScoreFormEntry form(1);
        form.SetTitle("Quality");
        CScoreFormManager::GetInstance()->AddForm(form);
        // Installed before any test calls a save, so every save dialog comes from this queue.
        m_pDocManager = new CAnsweringDocManager;
        AfxSetDocManager(m_pDocManager);
        theApp.m_answers.clear();
        theApp.m_prompts.clear();
    }
    // The call-history and score-form singletons are deleted so the next test builds them afresh
    // against its own folders.
    void TearDown() override {
        AfxSetDocManager(nullptr);
        CCallHistory::DeleteInstance();
        CScoreFormManager::GetInstance()->Clear();
        CScoreFormManager::DeleteInstance();
        std::string config(CKWSysUtils::GetInstance()->GetConfigurationFolder(true));
        // Cuts the configuration path just after the company segment, so the folder named by
        // m_company goes with everything below it: "...\\ZmDocTest-4242-3\\Zel Moxel\\" becomes
        // "...\\ZmDocTest-4242-3".
        RemoveFolderTree(config.substr(0, config.find(m_company) + m_company.size()));
    }

    // Writes a recording under the temporary folder and returns its full path. An empty path marks
    // a failed write and is reported with the name, but it is still returned so the test goes on
    // to its own checks.
    std::string Rec(const SListRecording& rec) {
        std::string path = WriteListRecording(m_folder.Path(), rec);
        EXPECT_FALSE(path.empty()) << rec.name;
        return path;
    }
    // The other recording fields take SListRecording's defaults.
    std::string Rec(const std::string& name) { return Rec(SListRecording{name}); }

    // Adds a plain entry for the path; the document copies it.
    static int Add(CZelDorvaneDoc& doc, const std::string& path) {
        // A stack entry with its header loaded; passing FALSE makes the document take a copy, so
        // the entry may die at return. The result is 1 when added and 0 when refused.
        CScoredFileListEntry entry;
        entry.SetPath(path.c_str());
        entry.LoadHeader("");
        return doc.AddRecording(&entry, FALSE);
    }

    // A score file for the recording in the score folder.
    void WriteScore(const std::string& baseName) {
        // Writes "<baseName>_score.xml" with one score of form 1 by user "ann", value 7, using CR
        // CR LF line ends.
        ASSERT_TRUE(WriteWholeFile(
            m_folder.File(baseName + "_score.xml"),
            "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\r\n<QuestionsScoringData>\r\r\n"
            "<Entry><ID>1</ID><UserName>ann</UserName><Value>7.00</Value><Time>5</Time>"
            "<ScoredValues><Entry><ID>3</ID><Value>7</Value></Entry></ScoredValues></Entry>\r\r\n"
            "</QuestionsScoringData>\r\r\n"));
    }

    // Opens the file's bytes as a list.
    BOOL Open(CZelDorvaneDoc& doc, const std::string& bytes, const char* name = "in.reclist") {
        // Every call with the default name overwrites the same file, so a loop of cases can reuse
        // it.
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        return doc.OnOpenDocument(path.c_str());
    }

    std::string m_company;
    CTempFolder m_folder;
    CAnsweringDocManager* m_pDocManager = nullptr; // owned by the framework
};

// The saved file and FormatListFile give the same bytes: "<root>", each path on its own line
// indented by three spaces, then the Folder line, all ending in CR LF, with "&", "<" and ">"
// written as entities.
TEST_F(ZelDorvaneDocTest, TheListFileIsWrittenByteExactWithMarkupEscaped) {
    const std::string a = Rec("a.zel"), amp = Rec("R&D\\b.zel"), gt = Rec("c.zel");
    const struct {
        const char* source;
        const char* sourceLine; // as it stands in the file
    } cases[] = {
        {"C:\\Calls\\Sales", "C:\\Calls\\Sales"},
        {"", ""},
        {"C:\\R&D <new> calls", "C:\\R&amp;D &lt;new&gt; calls"},
    };
    // A new document per case, so every case starts from an empty list with no path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        CZelDorvaneDoc doc;
        ASSERT_EQ(1, Add(doc, a));
        ASSERT_EQ(1, Add(doc, amp));
        ASSERT_EQ(1, Add(doc, gt));
        doc.SetSource(c.source);
        // The second path is built by hand because Rec returns it with a plain "&", while the file
        // must hold "&amp;".
        const std::string expected = "<root>\r\n   <rec>" + a + "</rec>\r\n   <rec>" +
                                     m_folder.Path() + "R&amp;D\\b.zel</rec>\r\n   <rec>" + gt +
                                     "</rec>\r\n   <Folder>" + c.sourceLine +
                                     "</Folder>\r\n</root>\r\n";
        EXPECT_EQ(expected, doc.FormatListFile());
        const std::string path = m_folder.File("out.reclist");
        // A successful save also clears the modified flag, which is checked next.
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        EXPECT_EQ(expected, ReadWholeFile(path));
        EXPECT_FALSE(doc.IsModified());
    }
    // Checked once after all three saves: none of them left a temporary file beside its target.
    EXPECT_TRUE(TemporaryFiles(m_folder.Path()).empty());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A list with no entries is saved as a file of zero bytes even over existing content, and reading
// zero bytes gives an empty, unmodified list without a message box.
TEST_F(ZelDorvaneDocTest, AnEmptyListIsAZeroByteFileAndOpensAsAnEmptyList) {
    const std::string path = m_folder.File("empty.reclist");
    ASSERT_TRUE(WriteWholeFile(path, "old contents"));
    CZelDorvaneDoc doc;
    doc.SetSource("C:\\Calls"); // not written without entries
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ("", ReadWholeFile(path));

    CZelDorvaneDoc reopened;
    // Zero bytes hold no root element, yet the open succeeds where other input without a list is
    // refused.
    EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
    EXPECT_EQ(0, reopened.GetRecordingCount());
    EXPECT_EQ("", std::string(reopened.GetSource()));
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Reading is lenient. Every text in the file names a recording, at any depth and under any element
// name; a path already listed is skipped; files that no longer exist, and folders, are dropped;
// and the text of the last "Folder" element, matched with exact case, becomes the source.
TEST_F(ZelDorvaneDocTest, ReadingTakesEveryTextAsAPathAndTheLastFolderAsItsSource) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel"), c = Rec("sub\\c.zel");
    const std::string gone = m_folder.File("gone.zel");
    const std::string sub = m_folder.File("sub");
    const std::string broken = m_folder.File("broken.zel");
    ASSERT_TRUE(WriteWholeFile(broken, "no recording"));
    // Replaces the trailing "a.zel" with "A.ZEL". The list keeps it as a second entry, so its
    // duplicate check tells paths apart by letter case.
    std::string upperA = a;
    upperA.replace(upperA.size() - 5, 5, "A.ZEL");
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> paths;
        std::string source;
    } cases[] = {
        {"the writer's own form",
         CrLf("<root>\n   <rec>" + a + "</rec>\n   <rec>" + b +
              "</rec>\n   <Folder>C:\\x</Folder>\n"
              "</root>\n"),
         {a, b},
         "C:\\x"},
        {"a path listed twice gives one entry; one in other letter case a second",
         "<root><rec>" + b + "</rec><rec>" + a + "</rec><rec>" + b + "</rec><rec>" + upperA +
             "</rec></root>",
         {b, a, upperA},
         ""},
        {"vanished files and folders are dropped, the lower-case folder element too",
         "<root><rec>" + gone + "</rec><folder>" + sub + "</folder><rec>" + a + "</rec><rec>" +
             sub + "</rec></root>",
         {a},
         ""},
        {"nested and otherwise named elements still name recordings",
         "<list><group name='x'><call>" + c + "</call><rec><inner>" + a + "</inner></rec></group>" +
             b + "</list>",
         {c, a, b},
         ""},
        {"the last Folder wins, wherever it stands",
         "<root><Folder>C:\\first</Folder><rec>" + a +
             "</rec><x><Folder>C:\\last</Folder></x></root>",
         {a},
         "C:\\last"},
        {"entities are read back",
         "<root><rec>" + a + "</rec><Folder>R&amp;D &lt;1&gt;</Folder></root>",
         {a},
         "R&D <1>"},
        {"the history's CR CR LF line ends",
         "<root>\r\r\n   <rec>" + c + "</rec>\r\r\n</root>\r\r\n",
         {c},
         ""},
        {"a file whose header cannot be read still enters the list",
         "<root><rec>" + broken + "</rec></root>",
         {broken},
         ""},
        {"comments and a declaration are passed over",
         "<?xml version=\"1.0\"?><!-- " + b + " --><root><rec>" + b + "</rec></root>",
         {b},
         ""},
    };
    // Every case uses a new document, so no path or source carries over from the case before.
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        CZelDorvaneDoc doc;
        // An open that only reads sets no modified flag; this is checked below for every case.
        ASSERT_TRUE(Open(doc, cs.file));
        EXPECT_EQ(cs.paths, Paths(doc));
        EXPECT_EQ(cs.source, std::string(doc.GetSource()));
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Input that does not parse as markup is refused with one box. The box begins with "Error parsing
// file <path>." and a line number, and carries the parser's error code and text; the document is
// left with no entries.
TEST_F(ZelDorvaneDocTest, WhatIsNoListIsRefusedWithAMessageNamingTheFile) {
    const std::string a = Rec("a.zel");
    const struct {
        const char* name;
        std::string file;
        const char* error; // "Error %d: <the parser's text>"
    } cases[] = {
        {"an element that never ends", "<root><rec>" + a + "</rec>", "Error 107: Missing end tag"},
        {"crossed end tags", "<root><rec>" + a + "</root></rec>", "Error 107: Missing end tag"},
        {"a tag cut short", "<root><rec", "Error 102: Unexpected end of buffer"},
        {"a NUL in the file", "<root><rec>" + a + std::string(1, '\0') + "</rec></root>",
         "Error 105: Illegal characters encountered in token"},
        {"an attribute without a value", "<root a=><rec>" + a + "</rec></root>",
         "Error 106: Unexpected token type"},
        {"binary bytes",
         std::string("\x7f"
                     "ELF<\x01\x02>\xff"),
         "Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so the box checked below is the one this case caused.
        theApp.m_prompts.clear();
        CZelDorvaneDoc doc;
        EXPECT_FALSE(Open(doc, c.file, "bad.reclist"));
        EXPECT_EQ(0, doc.GetRecordingCount());
        // Exactly one box: a refused file must not cause a second message.
        ASSERT_EQ(1u, theApp.m_prompts.size());
        const std::string& prompt = theApp.m_prompts[0];
        EXPECT_EQ(0u,
                  prompt.find("Error parsing file " + m_folder.File("bad.reclist") + ".\n\nLine "))
            << prompt;
        // The binary case checks only for "Error", since which parser error those bytes raise is
        // not pinned down.
        EXPECT_NE(std::string::npos, prompt.find(c.error)) << prompt;
    }
}

// ParseListFile followed by ReadListElement on the parsed root appends the file's recordings to
// what the list holds. Here a, listed already, stays once at the front, and the file's Folder
// replaces the source.
TEST_F(ZelDorvaneDocTest, AListParsedOnItsOwnIsAppendedToTheList) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel"), c = Rec("c.zel");
    const std::string good = m_folder.File("more.reclist"), bad = m_folder.File("bad.reclist");
    ASSERT_TRUE(WriteWholeFile(good, "<root><rec>" + b + "</rec><rec>" + a + "</rec><rec>" + c +
                                         "</rec><Folder>C:\\more</Folder></root>"));
    ASSERT_TRUE(WriteWholeFile(bad, "<root><rec>" + c + "</root>"));
    CZelDorvaneDoc doc;
    ASSERT_EQ(1, Add(doc, a));
    ASSERT_TRUE(doc.ParseListFile(good.c_str()));
    // The parser stays with the document after ParseListFile, so its root can be read into the
    // list here.
    doc.ReadListElement(doc.GetParser()->GetRoot());
    EXPECT_EQ((std::vector<std::string>{a, b, c}), Paths(doc));
    EXPECT_EQ("C:\\more", std::string(doc.GetSource()));
    EXPECT_TRUE(theApp.m_prompts.empty());

    // A file that does not parse is refused with the same "Error parsing file" box as an open.
    EXPECT_FALSE(doc.ParseListFile(bad.c_str()));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ(0u, theApp.m_prompts[0].find("Error parsing file " + bad + "."))
        << theApp.m_prompts[0];
    // A missing file is refused as well; how many boxes this shows is not checked.
    EXPECT_FALSE(doc.ParseListFile(m_folder.File("none.reclist").c_str()));
}

// Older lists hold a bare "&" in paths and in Folder. These load whole and without a box, with the
// "&" kept as it stands.
TEST_F(ZelDorvaneDocTest, AnOldListWithABareAmpersandLoadsWithoutABox) {
    const std::string amp = Rec("Sales & Support\\a.zel"), b = Rec("b.zel");
    const std::string file = CrLf("<root>\n   <rec>" + amp + "</rec>\n   <rec>" + b +
                                  "</rec>\n   <Folder>C:\\Sales & Support</Folder>\n</root>\n");
    CZelDorvaneDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_EQ((std::vector<std::string>{amp, b}), Paths(doc));
    EXPECT_EQ("C:\\Sales & Support", std::string(doc.GetSource()));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The parser keeps an unquoted attribute that is no number as text: a list
// that holds one loads whole, as it did not before, and without a box.
TEST_F(ZelDorvaneDocTest, AListWithAnUnquotedAttributeThatIsNoNumberLoadsWithoutABox) {
    // The unquoted values 0x10 and 12abc are both accepted, and neither affects which paths are
    // read.
    const std::string a = Rec("a.zel"), b = Rec("b.zel");
    CZelDorvaneDoc doc;
    ASSERT_TRUE(
        Open(doc, "<root version=0x10><rec kind=12abc>" + a + "</rec><rec>" + b + "</rec></root>"));
    EXPECT_EQ((std::vector<std::string>{a, b}), Paths(doc));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A path holding a plain "&" and another holding the literal text "&amp;" both come back unchanged
// after a save and an open. Escaping on write and reading entities back therefore match, and the
// literal "&amp;" does not collapse to "&".
TEST_F(ZelDorvaneDocTest, PathsWithMarkupCharactersReadBackAsWritten) {
    const std::string rd = Rec("R&D\\a.zel"), rdEntity = Rec("R&amp;D\\b.zel");
    const std::string path = m_folder.File("markup.reclist");
    {
        CZelDorvaneDoc doc;
        ASSERT_EQ(1, Add(doc, rd));
        ASSERT_EQ(1, Add(doc, rdEntity));
        doc.SetSource("C:\\A<B>\\R&D");
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    }
    CZelDorvaneDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ((std::vector<std::string>{rd, rdEntity}), Paths(doc));
    EXPECT_EQ("C:\\A<B>\\R&D", std::string(doc.GetSource()));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// The listed path is the folder plus 260 x's and ".zel", longer than MAX_PATH. It is dropped with
// a box that names it in full, while the short path listed after it is still read.
TEST_F(ZelDorvaneDocTest, PathsOfMaxPathOrMoreAreNamedToTheUserNeverCut) {
    const std::string a = Rec("a.zel");
    // Cut to 259 characters this path would name a.zel's neighbour.
    std::string longPath = m_folder.Path() + std::string(MAX_PATH, 'x') + ".zel";
    // MAX_PATH - 1 is 259 characters. The file written there holds a.zel's bytes, so a reader that
    // cut the long path would find a readable recording and list it.
    const std::string cut = longPath.substr(0, MAX_PATH - 1);
    ASSERT_TRUE(WriteWholeFile(cut, ReadWholeFile(a)));
    CZelDorvaneDoc doc;
    ASSERT_TRUE(Open(doc, "<root><rec>" + longPath + "</rec><rec>" + a + "</rec></root>"));
    EXPECT_EQ((std::vector<std::string>{a}), Paths(doc));
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(longPath)) << theApp.m_prompts[0];

    // Nor is a list kept under such a path, or read from one.
    theApp.m_prompts.clear();
    // Saving to a list path this long fails, and so does opening one; each failure shows a box,
    // and the failed open leaves the list in memory as it was.
    const std::string longList = m_folder.Path() + std::string(MAX_PATH, 'l') + ".reclist";
    EXPECT_FALSE(doc.OnSaveDocument(longList.c_str()));
    EXPECT_FALSE(doc.OnOpenDocument(longList.c_str()));
    // The first box comes from the save and names the long list path.
    ASSERT_EQ(2u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(longList));
    EXPECT_EQ((std::vector<std::string>{a}), Paths(doc));
}

// AddRecording takes only an existing regular file, and only once per path. Each refusal returns 0
// and changes no counter and not the modified flag.
TEST_F(ZelDorvaneDocTest, AddRecordingKeepsRegularFilesOncePerPath) {
    // The values 1 and 30 become one important call and a total duration of 30, which every
    // refused case must leave as they are.
    const std::string a = Rec(SListRecording{"a.zel", 1, 30});
    // A folder with a recording's extension shows that the name alone does not make a path
    // acceptable.
    ASSERT_TRUE(::CreateDirectoryA(m_folder.File("calls.zel").c_str(), nullptr));
    CZelDorvaneDoc doc;
    ASSERT_EQ(1, Add(doc, a));
    // Cleared so that a refused add which set the flag would be caught.
    doc.SetModifiedFlag(FALSE);
    const struct {
        const char* name;
        std::string path;
    } refused[] = {
        {"a path listed already", a},
        {"a folder", m_folder.File("calls.zel")},
        {"a file that does not exist", m_folder.File("none.zel")},
        {"an empty path", ""},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, Add(doc, c.path));
        EXPECT_EQ(1, doc.GetRecordingCount());
        EXPECT_EQ(1, doc.GetImportantCount());
        EXPECT_EQ(30, doc.GetTotalDuration());
        EXPECT_FALSE(doc.IsModified());
    }
    // A null entry is refused even when it is offered for adoption.
    EXPECT_EQ(0, doc.AddRecording(nullptr, TRUE));
    // FindRecording gives the index of a listed path, or -1.
    EXPECT_EQ(0, doc.FindRecording(a.c_str()));
    EXPECT_EQ(-1, doc.FindRecording(m_folder.File("none.zel").c_str()));
}

// With adopt TRUE the document keeps the very scored object it is given. With FALSE it keeps a
// deep copy, scores included. An entry that is not a scored entry becomes a new scored entry, and
// an adopted plain one is then deleted. A refused entry is never deleted.
TEST_F(ZelDorvaneDocTest, AddRecordingAdoptsOrCopiesAndAlwaysKeepsAScoredEntry) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel"), c = Rec("c.zel"), d = Rec("d.zel");
    WriteScore("a");
    CZelDorvaneDoc doc;

    // Loading scores from a_score.xml gives this entry the score that makes it count as scored.
    CScoredFileListEntry* pScored = new CScoredFileListEntry;
    pScored->SetPath(a.c_str());
    pScored->LoadScores(FALSE);
    ASSERT_NE(nullptr, pScored->GetFirstScore());
    ASSERT_EQ(1, doc.AddRecording(pScored, TRUE));
    EXPECT_EQ(pScored, doc.GetRecording(0)); // the very object

    // A copy of a scored entry under another path, so the copy the document makes has scores to
    // show whether they come along.
    CScoredFileListEntry scored(*pScored);
    scored.SetPath(b.c_str());
    ASSERT_EQ(1, doc.AddRecording(&scored, FALSE));
    CScoredFileListEntry* pCopy = doc.GetRecording(1);
    EXPECT_NE(&scored, pCopy);
    ASSERT_NE(nullptr, pCopy->GetFirstScore()); // the scores came along
    EXPECT_STREQ("ann", pCopy->GetFirstScore()->UserName);
    // Clearing the caller's scores must leave the document's copy intact, which shows the
    // document's scores are its own.
    scored.ClearScores();
    EXPECT_NE(nullptr, pCopy->GetFirstScore()); // deep

    int nDeleted = 0;
    CCountedEntry* pPlain = new CCountedEntry(&nDeleted);
    pPlain->SetPath(c.c_str());
    // Adopted but not a scored entry: the document builds a scored entry from it and deletes the
    // original, which the counter shows.
    ASSERT_EQ(1, doc.AddRecording(pPlain, TRUE));
    EXPECT_EQ(1, nDeleted); // taken over as a scored entry
    EXPECT_NE(nullptr, dynamic_cast<CScoredFileListEntry*>(doc.GetRecording(2)));
    EXPECT_EQ(nullptr, doc.GetRecording(2)->GetFirstScore());

    CCountedEntry plain(&nDeleted);
    plain.SetPath(d.c_str());
    // Not adopted, so the document only reads it; the counter stays at 1 and the stack object dies
    // at scope end.
    ASSERT_EQ(1, doc.AddRecording(&plain, FALSE));
    EXPECT_EQ(1, nDeleted);

    // A refused adopted entry stays the caller's.
    CCountedEntry* pTwice = new CCountedEntry(&nDeleted);
    pTwice->SetPath(d.c_str());
    // d is listed already, so the add is refused and the entry is not deleted; the test deletes it
    // itself.
    EXPECT_EQ(0, doc.AddRecording(pTwice, TRUE));
    EXPECT_EQ(1, nDeleted);
    delete pTwice;
    // Only a and b carry scores; the entries for c and d have none.
    EXPECT_EQ(2, doc.GetScoredCount());
}

// The counts follow every change. a is important and lasts 10, b lasts 20 and is scored, c is
// important and lasts 40, so the list starts at {3, 2, 70, 1}. Removals, marks and RemoveAll must
// keep all four right.
TEST_F(ZelDorvaneDocTest, CountersFollowEveryAddAndRemove) {
    const std::string a = Rec(SListRecording{"a.zel", 1, 10});
    const std::string b = Rec(SListRecording{"b.zel", 0, 20});
    const std::string c = Rec(SListRecording{"c.zel", 1, 40});
    WriteScore("b");
    CZelDorvaneDoc doc;
    for (const std::string& path : {a, b, c}) {
        CScoredFileListEntry* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadHeader("");
        pEntry->LoadScores(FALSE);
        ASSERT_EQ(1, doc.AddRecording(pEntry, TRUE));
    }
    struct Counters {
        int count, important, duration, scored;
        bool operator==(const Counters& o) const {
            return count == o.count && important == o.important && duration == o.duration &&
                   scored == o.scored;
        }
    };
    // Reads all four counters at once, so each check compares them together.
    auto now = [&] {
        return Counters{doc.GetRecordingCount(), doc.GetImportantCount(), doc.GetTotalDuration(),
                        doc.GetScoredCount()};
    };
    EXPECT_TRUE((Counters{3, 2, 70, 1}) == now());

    // Out of range, negative indexes included: nothing happens.
    doc.SetModifiedFlag(FALSE);
    // Indexes below 0 and at or past the count are ignored by removal and marking, and
    // GetRecording gives null for them.
    for (int index : {-1, 3, 100}) {
        doc.RemoveAt(index);
        doc.SetRecordingImportant(index, 0);
        EXPECT_EQ(nullptr, doc.GetRecording(index));
    }
    EXPECT_TRUE((Counters{3, 2, 70, 1}) == now());
    EXPECT_FALSE(doc.IsModified());

    const struct {
        int index, flag, important;
    } marks[] = {{0, 1, 2}, {0, 0, 1}, {0, 0, 1}, {1, 5, 2}, {1, 1, 2}};
    for (const auto& m : marks) {
        doc.SetRecordingImportant(m.index, m.flag);
        // The count and the entry's own mark change together.
        EXPECT_EQ(m.important, doc.GetImportantCount()) << m.index << " " << m.flag;
        // Any nonzero flag is stored as 1, so flag 5 reads back as 1.
        EXPECT_EQ(m.flag != 0 ? 1 : 0, doc.GetRecording(m.index)->m_important)
            << m.index << " " << m.flag;
    }
    doc.SetRecordingImportant(1, 0);
    doc.SetRecordingImportant(0, 1); // back to a, c important
    EXPECT_FALSE(doc.GetRecording(1)->IsImportant());
    EXPECT_TRUE(doc.GetRecording(0)->IsImportant());

    // Removing b leaves count 2, important 2, a duration of 10 + 40 = 50 and no scored call. The
    // list becomes modified, and c moves to index 1.
    doc.RemoveAt(1); // b: the scored one
    EXPECT_TRUE((Counters{2, 2, 50, 0}) == now());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(-1, doc.FindRecording(b.c_str()));
    EXPECT_EQ(1, doc.FindRecording(c.c_str()));
    doc.RemoveAt(0);
    doc.RemoveAt(0);
    EXPECT_TRUE((Counters{0, 0, 0, 0}) == now());

    // A count raised by hand is also cleared by RemoveAll, which resets all four counters.
    doc.IncrementScoredCount(1);
    EXPECT_EQ(1, doc.GetScoredCount());
    ASSERT_EQ(1, Add(doc, a));
    doc.SetModifiedFlag(FALSE);
    doc.RemoveAll();
    EXPECT_TRUE((Counters{0, 0, 0, 0}) == now());
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(FALSE);
    // RemoveAll on a list that is already empty changes nothing, so the flag stays clear.
    doc.RemoveAll(); // an empty list stays unmodified
    EXPECT_FALSE(doc.IsModified());
    // RemoveAll also forgets the paths, so a listed earlier is accepted again.
    EXPECT_EQ(1, Add(doc, a)); // the path is free again
}

// A call counts as scored with a score of a form the store holds: a score of
// a form deleted since stays in the file but counts no more once the list
// counts again, and removing the call then keeps the count right.
TEST_F(ZelDorvaneDocTest, ACallCountsAsScoredOnlyOnAFormTheStoreHolds) {
    // a is scored on form 1, which the store holds. b_score.xml is scored on form 9, which the
    // store does not hold yet.
    const std::string a = Rec("a.zel"), b = Rec("b.zel");
    WriteScore("a");
    ASSERT_TRUE(WriteWholeFile(
        m_folder.File("b_score.xml"),
        "<QuestionsScoringData><Entry><ID>9</ID><UserName>bo</UserName><Value>3.00</Value>"
        "<ScoredValues><Entry><ID>3</ID><Value>3</Value></Entry></ScoredValues></Entry>"
        "</QuestionsScoringData>"));
    CZelDorvaneDoc doc;
    for (const std::string& path : {a, b}) {
        CScoredFileListEntry* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadScores(FALSE);
        // Both entries hold their score whatever its form; only the count of scored calls looks at
        // the forms.
        ASSERT_EQ(1, pEntry->GetScoreCount()) << path;
        ASSERT_EQ(1, doc.AddRecording(pEntry, TRUE));
    }
    EXPECT_EQ(1, doc.GetScoredCount()); // form 9 is none of the store's
    CScoreFormManager* pForms = CScoreFormManager::GetInstance();
    CScoreFormEntry form(9);
    form.SetTitle("Support");
    pForms->AddForm(form);
    // RecountScored checks each entry's scores against the forms the store holds now: with form 9
    // added, both calls count.
    doc.RecountScored();
    EXPECT_EQ(2, doc.GetScoredCount());
    pForms->RemoveForm(1);
    doc.RecountScored();
    EXPECT_EQ(1, doc.GetScoredCount());
    EXPECT_EQ(1, doc.GetRecording(0)->GetScoreCount()); // kept, shown nowhere
    // a no longer counts after form 1 was removed, so removing it leaves the count at 1 instead of
    // taking it to 0.
    doc.RemoveAt(0);
    EXPECT_EQ(1, doc.GetScoredCount());
    doc.RemoveAt(0);
    EXPECT_EQ(0, doc.GetScoredCount());
}

// A list long enough for the reads to be shared among threads holds exactly
// what adding its recordings one by one gives: the file's order, each path
// once, vanished files dropped, unreadable ones with their error texts, and
// the counters.
TEST_F(ZelDorvaneDocTest, ALongListReadsAsAddingItsRecordingsOneByOne) {
    // Builds 300 names. A name with i % 29 == 0 is never written. One with i % 31 == 0 holds bytes
    // that are no recording. The rest get a header only: important when i % 3 == 0, a duration of
    // i % 50, and a score when i % 37 == 0. When i % 41 == 0, the path at i / 2 is listed again.
    std::vector<std::string> listed;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "call" + std::to_string(i) + ".zel";
        if (i % 29 == 0) {
            listed.push_back(m_folder.File(name)); // never written: gone
        } else if (i % 31 == 0) {
            listed.push_back(m_folder.File(name));
            ASSERT_TRUE(WriteWholeFile(listed.back(), "no recording"));
        } else {
            // A header alone: the list reads no audio.
            RecordingFields fields;
            fields.important = i % 3 == 0;
            fields.duration = i % 50;
            listed.push_back(m_folder.File(name));
            ASSERT_TRUE(WriteWholeFile(listed.back(), MakeHeaderV2to4(4, 1440, fields)));
            if (i % 37 == 0)
                WriteScore("call" + std::to_string(i));
        }
        if (i % 41 == 0)
            listed.push_back(listed[static_cast<size_t>(i) / 2]); // listed twice
    }
    std::string file = "<root>\r\n";
    for (const std::string& path : listed)
        file += "   <rec>" + path + "</rec>\r\n";
    file += "</root>\r\n";

    // The expected list comes from adding each entry by hand. A refused entry stays the caller's,
    // as the adopt test showed, so it is deleted here.
    CZelDorvaneDoc one;
    for (const std::string& path : listed) {
        CScoredFileListEntry* pEntry = new CScoredFileListEntry;
        pEntry->SetPath(path.c_str());
        pEntry->LoadHeader("");
        pEntry->LoadScores(FALSE);
        if (!one.AddRecording(pEntry, TRUE))
            delete pEntry;
    }
    CZelDorvaneDoc read;
    ASSERT_TRUE(Open(read, file));
    ASSERT_EQ(Paths(one), Paths(read));
    // About 289 of the 300 names should remain after the vanished ones are dropped; this keeps the
    // comparison from passing on a near-empty list.
    ASSERT_GT(read.GetRecordingCount(), 250);
    EXPECT_EQ(one.GetImportantCount(), read.GetImportantCount());
    EXPECT_EQ(one.GetTotalDuration(), read.GetTotalDuration());
    EXPECT_EQ(one.GetScoredCount(), read.GetScoredCount());
    EXPECT_GT(read.GetScoredCount(), 0);
    // Entry by entry, what each entry read from its file must match what reading one at a time
    // gave.
    for (int i = 0; i < read.GetRecordingCount(); ++i) {
        const CScoredFileListEntry* a = one.GetRecording(i);
        const CScoredFileListEntry* b = read.GetRecording(i);
        SCOPED_TRACE(a->GetPath());
        EXPECT_STREQ(a->GetDateTimeText(), b->GetDateTimeText());
        EXPECT_STREQ(a->GetComment(), b->GetComment());
        EXPECT_EQ(a->GetDuration(), b->GetDuration());
        EXPECT_EQ(a->GetScoreCount(), b->GetScoreCount());
    }
}

// A refresh reads every header again: the counters follow what changed in the
// files, the total duration included.
TEST_F(ZelDorvaneDocTest, ReloadingTheHeadersKeepsTheCountersRight) {
    // The headers are changed after adding: a becomes unimportant and lasts 15, b becomes
    // important and lasts 40. ReloadHeaders must then give 1 important call and a duration of 15 +
    // 40 = 55, not the 30 that was counted before.
    const std::string a = Rec(SListRecording{"a.zel", 1, 10});
    const std::string b = Rec(SListRecording{"b.zel", 0, 20});
    CZelDorvaneDoc doc;
    ASSERT_EQ(1, Add(doc, a));
    ASSERT_EQ(1, Add(doc, b));
    // Rec writes over the same file names, so the listed paths now lead to the new headers.
    Rec(SListRecording{"a.zel", 0, 15});
    Rec(SListRecording{"b.zel", 1, 40});
    doc.ReloadHeaders("");
    EXPECT_EQ(1, doc.GetImportantCount());
    EXPECT_EQ(55, doc.GetTotalDuration());
    EXPECT_EQ(15, doc.GetRecording(0)->GetDuration());
    EXPECT_TRUE(doc.GetRecording(1)->IsImportant());
}

// Sorting by duration with 0 orders the calls 10, 20, 30, that is b, c, a. Afterwards each path is
// still found, and FindRecording's index leads back to the same path, so the path lookup follows
// the new order.
TEST_F(ZelDorvaneDocTest, SortingReordersTheListAndKeepsEveryPathFound) {
    const std::string a = Rec(SListRecording{"a.zel", 0, 30});
    const std::string b = Rec(SListRecording{"b.zel", 0, 10});
    const std::string c = Rec(SListRecording{"c.zel", 0, 20});
    CZelDorvaneDoc doc;
    for (const std::string& path : {a, b, c})
        ASSERT_EQ(1, Add(doc, path));
    doc.SortRecordings(CResultSort::kSortDuration, 0);
    EXPECT_EQ((std::vector<std::string>{b, c, a}), Paths(doc));
    for (const std::string& path : {a, b, c}) {
        CScoredFileListEntry probe;
        probe.SetPath(path.c_str());
        EXPECT_EQ(1, doc.ContainsRecording(&probe));
        EXPECT_EQ(path, doc.GetRecording(doc.FindRecording(path.c_str()))->GetPath());
    }
    // Sorting keeps the path set too, so a is still refused as a duplicate.
    EXPECT_EQ(0, Add(doc, a));
}

// Setting the flag twice and then adding still gives one "*". Clearing the flag leaves the "*" in
// place; only a save takes it away. A play-history list never shows one, though it is modified.
TEST_F(ZelDorvaneDocTest, AModifiedTitleEndsInOneStarExceptForThePlayHistory) {
    const std::string a = Rec("a.zel");
    CZelDorvaneDoc doc;
    doc.SetTitle("Calls");
    doc.SetModifiedFlag(TRUE);
    doc.SetModifiedFlag(TRUE);
    ASSERT_EQ(1, Add(doc, a));
    EXPECT_EQ("Calls*", std::string(doc.GetTitle()));
    doc.SetModifiedFlag(FALSE); // clearing leaves the star to the save
    EXPECT_EQ("Calls*", std::string(doc.GetTitle()));

    const std::string path = m_folder.File("Calls.reclist");
    // The list has no path yet, so DoFileSave opens the save dialog, which takes this answer.
    m_pDocManager->m_answers.push_back(path);
    doc.SetModifiedFlag(TRUE);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ("Calls.reclist", std::string(doc.GetTitle()));
    // The dialog was offered the title without its "*".
    EXPECT_EQ((std::vector<std::string>{"Calls"}), m_pDocManager->m_offered); // no "*"
    EXPECT_EQ(path, std::string(doc.GetPathName()));

    CZelDorvaneDoc history;
    history.SetListKind(CZelDorvaneDoc::kPlayHistory);
    history.SetTitle("Play History");
    ASSERT_EQ(1, Add(history, a));
    EXPECT_TRUE(history.IsModified());
    EXPECT_EQ("Play History", std::string(history.GetTitle()));
}

// Closing a modified list asks one question that names the list's file, or its title when it has
// none. Yes saves, asking for a file when there is none. No closes without writing. Cancel, a
// cancelled save dialog, or any other button keeps the window.
TEST_F(ZelDorvaneDocTest, ClosingAModifiedListAsksWithTheListQuestion) {
    const std::string a = Rec("a.zel");
    const std::string saved = m_folder.File("saved.reclist");
    const struct {
        const char* name;
        bool hasPath;
        int answer;
        std::string dialogAnswer; // "" cancels the save dialog
        BOOL result;
        bool written;
    } cases[] = {
        {"Cancel keeps the window", true, IDCANCEL, "", FALSE, false},
        {"No closes without writing", true, IDNO, "", TRUE, false},
        {"Yes writes to the list's file", true, IDYES, "", TRUE, true},
        {"Yes asks for a file when there is none", false, IDYES, saved, TRUE, true},
        {"a save dialog cancelled keeps the window", false, IDYES, "", FALSE, false},
        {"a box closed without an answer keeps the window", true, IDOK, "", FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileA(saved.c_str());
        theApp.m_prompts.clear();
        m_pDocManager->m_offered.clear();
        CZelDorvaneDoc doc;
        doc.SetTitle("Sales calls");
        if (c.hasPath)
            doc.SetPathName(saved.c_str(), FALSE);
        ASSERT_EQ(1, Add(doc, a));
        theApp.m_answers.push_back(c.answer);
        // Queued in every case, though only cases without a path reach the dialog; it is cleared
        // below so that it cannot answer a later case.
        m_pDocManager->m_answers.push_back(c.dialogAnswer);
        EXPECT_EQ(c.result, doc.SaveModified());
        ASSERT_EQ(1u, theApp.m_prompts.size());
        const std::string name = c.hasPath ? saved : "Sales calls";
        EXPECT_EQ("You are about to close current list window and lose your results.\nSave "
                  "changes to " +
                      name +
                      "?\n - Press 'Yes' to save and close current list.\n - Press 'No' to "
                      "close current list without saving.\n - Press 'Cancel' to cancel.",
                  theApp.m_prompts[0]);
        EXPECT_EQ(c.written, FileExists(saved));
        // The save dialog appears only for Yes on a list without a path.
        EXPECT_EQ(!c.hasPath && c.answer == IDYES, !m_pDocManager->m_offered.empty());
        m_pDocManager->m_answers.clear();
    }

    // An unmodified list closes without a question.
    theApp.m_prompts.clear();
    // An unmodified list closes without any question.
    CZelDorvaneDoc clean;
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Closing a modified play history saves the history store without a question, writing CR CR LF
// line ends.
TEST_F(ZelDorvaneDocTest, ClosingThePlayHistorySavesTheStoreWithoutAsking) {
    const std::string a = Rec("a.zel");
    CCallHistory::GetInstance()->Add(a.c_str());
    const std::string file(CCallHistory::GetInstance()->GetFilePath());
    ::DeleteFileA(file.c_str());
    CZelDorvaneDoc doc;
    doc.SetListKind(CZelDorvaneDoc::kPlayHistory);
    // Fills the document from the history, which leaves it modified, so SaveModified has something
    // to save.
    CCallHistory::GetInstance()->FillDocument(&doc);
    ASSERT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(theApp.m_prompts.empty());
    EXPECT_EQ("<root>\r\r\n   <rec>" + a + "</rec>\r\r\n</root>\r\r\n", ReadWholeFile(file));

    // Saved already, the store leaves the file to what another copy of the
    // program wrote since.
    const std::string theirs = "<root>\r\r\n   <rec>" + a + "</rec>\r\r\n   <rec>" + Rec("b.zel") +
                               "</rec>\r\r\n</root>\r\r\n";
    ASSERT_TRUE(WriteWholeFile(file, theirs));
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(theirs, ReadWholeFile(file));
}

// A save that fails, either by a disk that fills up midway or by a read-only target, leaves the
// old file byte for byte with no temporary file beside it. It shows one box, and the list stays
// modified with its "*".
TEST_F(ZelDorvaneDocTest, AFailedSaveLeavesTheOldFileAndTheStar) {
    const std::string a = Rec("a.zel");
    const std::string path = m_folder.File("kept.reclist");
    const std::string old = "<root>\r\n   <rec>old</rec>\r\n</root>\r\n";
    CDiskFullDoc diskFull;
    CZelDorvaneDoc readOnly;
    const struct {
        const char* name;
        CZelDorvaneDoc* pDoc;
        DWORD attributes;
    } cases[] = {
        {"the disk is full midway", &diskFull, FILE_ATTRIBUTE_NORMAL},
        {"the file is read-only", &readOnly, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        theApp.m_prompts.clear();
        ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteWholeFile(path, old));
        ASSERT_TRUE(::SetFileAttributesA(path.c_str(), c.attributes));
        CZelDorvaneDoc& doc = *c.pDoc;
        // The path gives the title "kept.reclist", to which the add then appends the "*".
        doc.SetPathName(path.c_str(), FALSE);
        ASSERT_EQ(1, Add(doc, a));
        EXPECT_EQ("kept.reclist*", std::string(doc.GetTitle()));
        // DoSave with the list's own path: the failure must return FALSE and not raise.
        EXPECT_FALSE(doc.DoSave(path.c_str(), TRUE));
        EXPECT_EQ(old, ReadWholeFile(path));
        EXPECT_TRUE(TemporaryFiles(m_folder.Path()).empty());
        EXPECT_EQ(1u, theApp.m_prompts.size()); // the failure is reported
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ("kept.reclist*", std::string(doc.GetTitle()));
    }
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The child half of the next test: it saves and is killed before the rename.
TEST(ZelDorvaneDocChild, DISABLED_SavesUntilKilled) {
    const std::string folder = Env("ZM_DOC_KILL_FOLDER");
    // EVENT_MODIFY_STATE is the right SetEvent needs; the name comes from the parent through the
    // environment.
    HANDLE hWritten = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, Env("ZM_DOC_KILL_EVENT").c_str());
    ASSERT_FALSE(folder.empty());
    ASSERT_NE(nullptr, hWritten);
    CStalledSaveDoc doc(hWritten);
    for (const char* name : {"a.zel", "b.zel"}) {
        CScoredFileListEntry entry;
        entry.SetPath((folder + name).c_str());
        // The parent wrote both recordings in the same folder before starting this process.
        ASSERT_EQ(1, doc.AddRecording(&entry, FALSE));
    }
    doc.OnSaveDocument((folder + "list.reclist").c_str());
    // Reached only if the save returned, which the kill should have prevented.
    ADD_FAILURE() << "the save ended";
}

// A save killed after writing the whole new list still leaves the old file as it was. The new list
// sits whole in one temporary file.
TEST_F(ZelDorvaneDocTest, ASaveKilledMidwayLeavesTheOldFile) {
    const std::string a = Rec("a.zel"), b = Rec("b.zel");
    const std::string path = m_folder.File("list.reclist");
    const std::string old =
        "<root>\r\n   <rec>" + a + "</rec>\r\n   <Folder></Folder>\r\n</root>\r\n";
    ASSERT_TRUE(WriteWholeFile(path, old));
    const std::string eventName = "zm-doc-kill-" + m_company;
    // Manual reset and not signalled at first. The name carries this test's company name, so
    // parallel runs do not share an event.
    HANDLE hWritten = ::CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, hWritten);
    ::SetEnvironmentVariableA("ZM_DOC_KILL_FOLDER", m_folder.Path().c_str());
    ::SetEnvironmentVariableA("ZM_DOC_KILL_EVENT", eventName.c_str());
    // The child inherits this process's environment, which now carries the folder and the event
    // name.
    std::string command = ChildTestCommand("ZelDorvaneDocChild.DISABLED_SavesUntilKilled",
                                           m_folder.File("child.json"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &child));
    // The wait result is kept before the kill, so the assert below tells whether the child reached
    // the end of its write.
    const bool bWritten = ::WaitForSingleObject(hWritten, kChildTimeoutMs) == WAIT_OBJECT_0;
    ::TerminateProcess(child.hProcess, 3);
    ::WaitForSingleObject(child.hProcess, kChildTimeoutMs);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(hWritten);
    // Checked only after every handle is closed, so a failure leaks no handles.
    ASSERT_TRUE(bWritten);

    // The target still holds its old bytes, though the child wrote the complete new list before it
    // was killed.
    EXPECT_EQ(old, ReadWholeFile(path));
    // The new list went out whole, into a file of its own.
    const std::vector<std::string> temporary = TemporaryFiles(m_folder.Path());
    ASSERT_EQ(1u, temporary.size());
    // The source was never set, so the new list ends with an empty Folder line.
    EXPECT_EQ("<root>\r\n   <rec>" + a + "</rec>\r\n   <rec>" + b +
                  "</rec>\r\n   <Folder></Folder>\r\n</root>\r\n",
              ReadWholeFile(m_folder.File(temporary[0])));
}

// What the save's progress window showed when it went.
struct SProgressSeen {
    int nCreated = 0;
    int nDestroyed = 0;
    std::string message;
    int nPos = -1, nLow = -1, nHigh = -1;
};
// The hook procedure gets no context of its own, so it reports through these globals.
SProgressSeen g_progressSeen;
HWND g_hProgress = nullptr;

// A CBT hook on the test's thread. On creation it notes a top-level window with a parent and the
// caption "Task in progress...". When that window is destroyed, it reads the message text and the
// bar's position and range while they still exist. Each event is passed on to the next hook.
LRESULT CALLBACK WatchProgress(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_CREATEWND) {
        const CBT_CREATEWNDA* pCreate = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
        const char* pszName = pCreate->lpcs->lpszName;
        if (pCreate->lpcs->hwndParent != nullptr && (pCreate->lpcs->style & WS_CHILD) == 0 &&
            pszName != nullptr && std::string(pszName) == "Task in progress...") {
            g_hProgress = reinterpret_cast<HWND>(wParam);
            ++g_progressSeen.nCreated;
        }
    } else if (nCode == HCBT_DESTROYWND && reinterpret_cast<HWND>(wParam) == g_hProgress) {
        ++g_progressSeen.nDestroyed;
        char text[256] = "";
        ::GetDlgItemTextA(g_hProgress, CProgressWnd::kMessageId, text, sizeof text);
        g_progressSeen.message = text;
        HWND hBar = ::GetDlgItem(g_hProgress, CProgressWnd::kProgressId);
        g_progressSeen.nPos = static_cast<int>(::SendMessageA(hBar, PBM_GETPOS, 0, 0));
        // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is
        // FALSE.
        g_progressSeen.nLow = static_cast<int>(::SendMessageA(hBar, PBM_GETRANGE, TRUE, 0));
        g_progressSeen.nHigh = static_cast<int>(::SendMessageA(hBar, PBM_GETRANGE, FALSE, 0));
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Saving three recordings shows exactly one progress window, with the message and the range 1 to 3
// that it held when it went, and the main window is enabled after the save. An empty list is
// written without a window.
TEST_F(ZelDorvaneDocTest, SavingShowsItsProgressAndGivesTheMainWindowBack) {
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Lists", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(40, 40, 500, 400)));
    // The progress window is created with a parent, which the hook requires, and a main window is
    // set here for it.
    theApp.m_pMainWnd = pFrame;
    CZelDorvaneDoc doc;
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(1, Add(doc, Rec(name)));

    g_progressSeen = SProgressSeen();
    // Hooked on this thread only, since the save runs on it.
    HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &WatchProgress, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hHook);
    const BOOL bSaved = doc.OnSaveDocument(m_folder.File("progress.reclist").c_str());
    ::UnhookWindowsHookEx(hHook);
    EXPECT_TRUE(bSaved);
    EXPECT_EQ(1, g_progressSeen.nCreated);
    EXPECT_EQ(1, g_progressSeen.nDestroyed);
    EXPECT_EQ("Compiling Recording List\x85\n\nReading 0 of 3 recordings found.",
              g_progressSeen.message);
    EXPECT_EQ(1, g_progressSeen.nLow);
    EXPECT_EQ(3, g_progressSeen.nHigh);
    EXPECT_EQ(2, g_progressSeen.nPos); // the index of the last recording written
    EXPECT_TRUE(pFrame->IsWindowEnabled());

    // An empty list is written without a window.
    CZelDorvaneDoc empty;
    g_progressSeen = SProgressSeen();
    hHook = ::SetWindowsHookExA(WH_CBT, &WatchProgress, nullptr, ::GetCurrentThreadId());
    EXPECT_TRUE(empty.OnSaveDocument(m_folder.File("empty.reclist").c_str()));
    ::UnhookWindowsHookEx(hHook);
    // Nothing is written for an empty list, so no window is created.
    EXPECT_EQ(0, g_progressSeen.nCreated);

    // The frame is destroyed and m_pMainWnd cleared, so later tests see no main window.
    pFrame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
}

} // namespace
