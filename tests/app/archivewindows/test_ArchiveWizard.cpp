// Tests of the archive wizard driven through its sheet: the status panel's
// write method and space texts, the checks on leaving the job page, a typed
// path to an existing archive asked about before it is replaced, a run that
// keeps the originals skipping the confirmation and never running twice, the
// summary's times per archived call, and the comment stored in the run's job
// and in the log; a path of the wrong kind, or the folder of the calls,
// refused on the job page; a log on disk that lists every deleted call when
// the program is killed after the delete, the deleted calls gone from every
// open list, originals the delete cannot remove named and counted, and the
// recordings the list's search could not list named as not archived.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveWizardPageComplete.h"
#include "ArchiveWizardState.h"
#include "tests/app/archiver/ArchiveTestFiles.h"
#include "tests/app/archivewindows/WizardTestBed.h"

#include "ArchiveTypes.h"

#include "tests/support/ChildProcess.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace wizard;

namespace {

CAnsweringApp theApp;

// The start of the company names these tests give their configuration folders.
const char kCompanyPrefix[] = "ArchiveWizard";

class ArchiveWizardTest : public CArchiveWizardTest {
protected:
    ArchiveWizardTest() : CArchiveWizardTest(theApp, kCompanyPrefix) {}

    // Pads or cuts the recording at path to exactly size bytes (its header
    // stays as it was).
    static void Resize(const std::string& path, long long size) {
        HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hFile);
        LARGE_INTEGER at;
        at.QuadPart = size;
        EXPECT_TRUE(::SetFilePointerEx(hFile, at, nullptr, FILE_BEGIN));
        EXPECT_TRUE(::SetEndOfFile(hFile));
        ::CloseHandle(hFile);
    }

    // Steps of the job page: its path, structure and treatment of the originals
    // (0 leaves a choice out).
    static std::vector<Step> DefineJob(const std::string& path, int structureId,
                                       int modificationId) {
        std::vector<Step> steps = {OnPage(kPageJob), SetText(IDC_ARCH_PATH, path)};
        if (structureId != 0)
            steps.push_back(Click(structureId));
        if (modificationId != 0)
            steps.push_back(Click(modificationId));
        return steps;
    }
    static std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
        std::vector<Step> steps;
        for (auto& part : parts)
            for (auto& step : part)
                steps.push_back(std::move(step));
        return steps;
    }
    // Waits for the run to end (Next comes back).
    static Step RunEnded() {
        return Until(
            [] { return CurrentIndex() == kPageProgress && SheetButtonEnabled(ID_WIZNEXT); });
    }
};

} // namespace

TEST(ArchiveWizardSpaceText, BytesKilobytesAndMegabytesByTheSize) {
    const struct {
        ULONGLONG size;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {2048, "2048 B"},
        {2049, "2.00 KB"},
        {1500000, "1464.84 KB"},
        {2097152, "2048.00 KB"},
        {2097153, "2.00 MB"},
        {3145728, "3.00 MB"},
        {5368709120ULL, "5120.00 MB"}, // past 4 GiB
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, FormatArchiveSpace(c.size)) << c.size;
}

// The status panel of the first page: the write method of the command, and
// the count and space of the selected calls.
TEST_F(ArchiveWizardTest, TheFirstPageShowsTheMethodAndTheSelectedCallsSpace) {
    const struct {
        ArchiveType type;
        std::vector<long long> sizes; // of the selected recordings
        const char* method;
        const char* space;
    } cases[] = {
        {kArchiveZip, {1500000}, "ZIP", "1464.84 KB"},
        {kArchiveDisk, {1572864, 1572864}, "DISK", "3.00 MB"},
        {kArchiveIso, {2048}, "ISO", "2048 B"},
    };
    for (const auto& c : cases) {
        CChosenCalls& calls = ListOf(static_cast<int>(c.sizes.size()) + 1);
        std::vector<int> rows;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            Resize(m_paths[i], c.sizes[i]);
            rows.push_back(static_cast<int>(i));
        }
        // Select the rows that list the resized files.
        CZelDorvaneDoc* pDoc = calls.GetDocument();
        rows.clear();
        for (int row = 0; row < pDoc->GetRecordingCount(); ++row)
            for (size_t i = 0; i < c.sizes.size(); ++i)
                if (m_paths[i] == pDoc->GetRecording(row)->GetPath())
                    rows.push_back(row);
        calls.rows = rows;
        std::string method, space, count;
        Run(calls, c.type,
            {OnPage(kPageCalls), Do([&] {
                 method = ControlText(IDC_ARCH_TEXT_METHOD);
                 space = ControlText(IDC_ARCH_TEXT_SPACE);
                 count = ControlText(IDC_ARCH_TEXT_CALLS);
             }),
             Screenshot("archive-wizard-calls-" + std::string(c.method) + ".png"),
             Press(PSBTN_CANCEL)});
        EXPECT_EQ(c.method, method);
        EXPECT_EQ(c.space, space);
        EXPECT_EQ(std::to_string(c.sizes.size()), count);
        // All calls: every recording of the list.
        Run(calls, c.type,
            {OnPage(kPageCalls), Click(IDC_ARCH_RADIO1),
             Do([&] { count = ControlText(IDC_ARCH_TEXT_CALLS); }), Press(PSBTN_CANCEL)});
        EXPECT_EQ(std::to_string(c.sizes.size() + 1), count);
    }
}

// Each missing choice keeps the user on the job page with its own message.
TEST_F(ArchiveWizardTest, LeavingTheJobPageNamesWhatIsMissing) {
    CChosenCalls& calls = ListOf(2);
    const std::string folder = ArchiveFolder();
    const struct {
        std::string path;
        int structure;
        int modification;
        const char* message;
    } cases[] = {
        {"", IDC_ARCH_RADIO1, IDC_ARCH_KEEP, "Archive path must be specified."},
        {"   ", IDC_ARCH_RADIO1, IDC_ARCH_KEEP, "Archive path must be specified."},
        {folder, 0, IDC_ARCH_KEEP, "Archive structure must be specified."},
        {folder, IDC_ARCH_RADIO2, 0, "Calls modification must be specified."},
    };
    for (const auto& c : cases) {
        theApp.m_prompts.clear();
        int pageAfter = -1;
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(c.path, c.structure, c.modification),
                  {Press(PSBTN_NEXT), Until([] { return !theApp.m_prompts.empty(); }),
                   Do([&] { pageAfter = CurrentIndex(); }), Press(PSBTN_CANCEL)}}));
        ASSERT_EQ(1u, theApp.m_prompts.size()) << c.message;
        EXPECT_EQ(c.message, theApp.m_prompts[0]);
        EXPECT_EQ(kPageJob, pageAfter) << c.message;
    }
    // Nothing ran.
    EXPECT_EQ(nullptr, CArchiveManager::GetInstance()->GetFirstJob());
}

// An existing folder typed where the ZIP or ISO file goes, or an existing file
// where the disk archive's folder goes, keeps the user on the job page with a
// message that says so; nothing runs.
TEST_F(ArchiveWizardTest, APathOfTheWrongKindKeepsTheUserOnTheJobPage) {
    CChosenCalls& calls = ListOf(2);
    calls.rows = {0, 1};
    const std::string folder = ArchiveFolder();
    const std::string file = m_archive.File("calls.zip");
    ASSERT_TRUE(WriteWholeFile(file, "an older archive"));
    const struct {
        ArchiveType type;
        std::string path;
        std::string message;
    } cases[] = {
        {kArchiveZip, folder,
         folder + " is a folder, not a file.\nPlease enter the name of the archive file."},
        {kArchiveIso, folder + "\\",
         folder + "\\ is a folder, not a file.\nPlease enter the name of the archive file."},
        {kArchiveDisk, file,
         file + " is a file, not a folder.\nPlease enter the folder for the archive."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        theApp.m_prompts.clear();
        int pageAfter = -1;
        std::string boxText;
        Run(calls, c.type,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(c.path, IDC_ARCH_RADIO1, IDC_ARCH_KEEP),
                  {Press(PSBTN_NEXT), Until([] { return !theApp.m_prompts.empty(); }),
                   Do([] { Settle(200); }), Do([&] {
                       pageAfter = CurrentIndex();
                       boxText = ControlText(IDC_ARCH_PATH);
                   }),
                   Press(PSBTN_CANCEL)}}));
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_EQ(c.message, theApp.m_prompts[0]);
        EXPECT_EQ(kPageJob, pageAfter);
        EXPECT_EQ(c.path, boxText);
        EXPECT_EQ(nullptr, CArchiveManager::GetInstance()->GetFirstJob());
    }
    EXPECT_EQ("an older archive", ReadWholeFile(file));
}

// An archive folder that is the folder the chosen calls lie in, however it is
// spelt, keeps the user on the job page with a message that says so; nothing
// runs and no call is touched.
TEST_F(ArchiveWizardTest, TheCallsOwnFolderAsArchiveFolderKeepsTheUserOnTheJobPage) {
    CChosenCalls& calls = ListOf(3);
    calls.rows = {0, 2};
    const std::string folder = m_bed.Folder().substr(0, m_bed.Folder().size() - 1);
    std::string upper = folder;
    for (char& ch : upper)
        ch = static_cast<char>(::toupper(static_cast<unsigned char>(ch)));
    for (const std::string& path : {folder, m_bed.Folder(), upper + "\\.\\"}) {
        SCOPED_TRACE(path);
        theApp.m_prompts.clear();
        int pageAfter = -1;
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(path, IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
                  {Press(PSBTN_NEXT), Until([] { return !theApp.m_prompts.empty(); }),
                   Do([] { Settle(200); }), Do([&] { pageAfter = CurrentIndex(); }),
                   Press(PSBTN_CANCEL)}}));
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_EQ(path + " is the folder of the recordings to archive (" + folder +
                      ").\nPlease enter a folder of its own for the archive.",
                  theApp.m_prompts[0]);
        EXPECT_EQ(kPageJob, pageAfter);
        EXPECT_EQ(nullptr, CArchiveManager::GetInstance()->GetFirstJob());
    }
    EXPECT_EQ(3u, FolderNames(m_bed.Folder()).size());
    for (const std::string& path : m_paths)
        EXPECT_TRUE(FileExists(path)) << path;
}

// A typed path to an existing ZIP file is asked about as the save dialog asks:
// No stays on the page, Yes runs a job that replaces the file.
TEST_F(ArchiveWizardTest, ATypedPathToAnExistingArchiveAsksBeforeReplacingIt) {
    CChosenCalls& calls = ListOf(2);
    calls.rows = {0, 1};
    const std::string zip = m_archive.File("calls.zip");
    ASSERT_TRUE(WriteWholeFile(zip, "not yet an archive"));
    theApp.m_answers = {IDNO, IDYES};
    int pageAfterNo = -1;
    bool replace = false;
    std::string target;
    Run(calls, kArchiveZip,
        Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
              DefineJob(zip, IDC_ARCH_RADIO1, IDC_ARCH_KEEP),
              {Press(PSBTN_NEXT), Until([] { return theApp.m_prompts.size() == 1; }),
               Do([&] { pageAfterNo = CurrentIndex(); }), Press(PSBTN_NEXT), RunEnded(), Do([&] {
                   CJobArchListEntry* pJob = CArchiveManager::GetInstance()->GetFirstJob();
                   replace = pJob != nullptr && pJob->GetReplaceTarget();
                   target = pJob != nullptr ? pJob->GetTarget() : "";
               }),
               Press(PSBTN_CANCEL)}}));
    ASSERT_LE(2u, theApp.m_prompts.size());
    EXPECT_EQ(zip + " already exists.\nDo you want to replace it?", theApp.m_prompts[0]);
    EXPECT_EQ(theApp.m_prompts[0], theApp.m_prompts[1]);
    EXPECT_EQ(kPageJob, pageAfterNo);
    EXPECT_TRUE(replace);
    EXPECT_EQ(zip, target);
}

// The save dialog's own overwrite question answered Yes: the job replaces the
// archive without asking again.
TEST_F(ArchiveWizardTest, AnOverwriteConfirmedInTheSaveDialogReplacesTheArchive) {
    CChosenCalls& calls = ListOf(1);
    calls.rows = {0};
    const std::string iso = m_archive.File("calls.iso");
    ASSERT_TRUE(WriteWholeFile(iso, "an older image"));
    HWND hSave = nullptr;
    HWND hQuestion = nullptr;
    bool replace = false;
    Run(calls, kArchiveIso,
        {OnPage(kPageCalls), Press(PSBTN_NEXT), OnPage(kPageJob), Click(IDC_ARCH_RADIO1),
         Click(IDC_ARCH_KEEP),
         // The dialog runs modally: the click is posted.
         Do([] { ::PostMessageA(Control(IDC_ARCH_BROWSE), BM_CLICK, 0, 0); }), Until([&] {
             hSave = FindThreadDialog(Sheet());
             return hSave != nullptr && ::GetDlgItem(hSave, 0x47C) != nullptr;
         }),
         Do([&] {
             ::SetDlgItemTextA(hSave, 0x47C, iso.c_str());
             ::PostMessageA(hSave, WM_COMMAND, IDOK, 0);
         }),
         Until([&] { return (hQuestion = FindThreadDialog(hSave, true)) != nullptr; }),
         Do([&] { ::PostMessageA(hQuestion, WM_COMMAND, IDYES, 0); }),
         Until([&] { return ControlText(IDC_ARCH_PATH) == iso; }), Press(PSBTN_NEXT), RunEnded(),
         Do([&] {
             CJobArchListEntry* pJob = CArchiveManager::GetInstance()->GetFirstJob();
             replace = pJob != nullptr && pJob->GetReplaceTarget();
         }),
         Press(PSBTN_CANCEL)});
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    EXPECT_TRUE(replace);
}

// "Don't modify": Next after the run goes straight to the summary.
TEST_F(ArchiveWizardTest, KeepingTheOriginalsSkipsTheConfirmation) {
    CChosenCalls& calls = ListOf(3);
    calls.rows = {0, 2};
    const int result =
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_KEEP),
                  {Press(PSBTN_NEXT), RunEnded(), Screenshot("archive-wizard-progress.png"),
                   Press(PSBTN_NEXT), OnPage(kPageComplete),
                   Screenshot("archive-wizard-complete.png"), Press(PSBTN_FINISH)}}));
    EXPECT_EQ(ID_WIZFINISH, result);
    for (const std::string& path : m_paths)
        EXPECT_TRUE(FileExists(path)) << path;
    EXPECT_EQ(2u, ArchiveNames(m_archive.Path()).size());
    // Finish lets the manager forget what the run archived.
    std::vector<CArchiveFileListEntry> archived;
    CArchiveManager::GetInstance()->GetArchivedFiles(archived, false);
    EXPECT_TRUE(archived.empty());
}

// Back from the confirmation shows the run's page again: nothing runs a second
// time (the copies taken away before Back do not come back), and the user goes
// on from there. A withdrawn delete treats nothing.
TEST_F(ArchiveWizardTest, GoingBackToTheRunDoesNotRunItAgain) {
    CChosenCalls& calls = ListOf(3);
    calls.rows = {0, 2};
    size_t copiesBeforeBack = 0;
    bool nextAfterBack = false;
    const int result =
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
                  {Press(PSBTN_NEXT), RunEnded(), Press(PSBTN_NEXT), OnPage(kPageConfirm),
                   Screenshot("archive-wizard-confirm.png"), Do([&] {
                       copiesBeforeBack = ArchiveNames(m_archive.Path()).size();
                       for (const std::string& name : FolderNames(m_archive.Path()))
                           ::DeleteFileA(m_archive.File(name).c_str());
                   }),
                   Press(PSBTN_BACK), OnPage(kPageProgress), Do([] { Settle(1000); }),
                   Do([&] { nextAfterBack = SheetButtonEnabled(ID_WIZNEXT); }), Press(PSBTN_NEXT),
                   OnPage(kPageConfirm), Press(PSBTN_NEXT), OnPage(kPageComplete),
                   Press(PSBTN_FINISH)}}));
    EXPECT_EQ(ID_WIZFINISH, result);
    EXPECT_EQ(2u, copiesBeforeBack);
    EXPECT_TRUE(FolderNames(m_archive.Path()).empty());
    EXPECT_TRUE(nextAfterBack);
    CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
    ASSERT_EQ(1, pLogger->GetJobCount());
    EXPECT_EQ(2, pLogger->GetJob(0)->GetFileCount());
    // The delete was never confirmed.
    for (const std::string& path : m_paths)
        EXPECT_TRUE(FileExists(path)) << path;
}

// A selected call the archive could not take (its file held open by another
// program during the run) is neither logged nor deleted, though the program
// lets it go before the delete; the page says how many the archive holds.
TEST_F(ArchiveWizardTest, AConfirmedDeleteTreatsOnlyTheCallsTheArchiveHolds) {
    CChosenCalls& calls = ListOf(3);
    calls.rows = {0, 1, 2};
    const std::string held = calls.GetDocument()->GetRecording(1)->GetPath();
    HANDLE hHeld = ::CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
    std::string progressText, modifications;
    const int result =
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
                  {Press(PSBTN_NEXT), RunEnded(), Do([&] {
                       progressText = ControlText(IDC_ARCH_PROGRESS_TEXT);
                       ::CloseHandle(hHeld);
                   }),
                   Screenshot("archive-wizard-progress-fewer.png"), Press(PSBTN_NEXT),
                   OnPage(kPageConfirm), Click(IDC_ARCH_CONFIRM_START), Press(PSBTN_NEXT),
                   OnPage(kPageComplete),
                   Do([&] { modifications = ControlText(IDC_ARCH_MODIFICATIONS); }),
                   Press(PSBTN_FINISH)}}));
    EXPECT_EQ(ID_WIZFINISH, result);
    EXPECT_EQ("The archive holds 2 of the 3 selected calls.", progressText);
    EXPECT_EQ("All archived original files were deleted.", modifications);
    EXPECT_TRUE(FileExists(held));
    for (const std::string& path : m_paths) {
        if (path != held) {
            EXPECT_FALSE(FileExists(path)) << path;
        }
    }
    CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
    ASSERT_EQ(1, pLogger->GetJobCount());
    const CJobArchListEntry* pJob = pLogger->GetJob(0);
    ASSERT_EQ(2, pJob->GetFileCount());
    EXPECT_EQ(2, pJob->GetCallCount());
    for (int i = 0; i < pJob->GetFileCount(); ++i)
        EXPECT_NE(held, pJob->GetFile(i)->GetPath());
}

// A confirmed delete takes the deleted calls out of every open list, the
// wizard's own and any other. Archiving all the calls of a list names the
// recordings its search found but could not list (see the search's tests) as
// not archived, on the run's page and in the logged job.
TEST_F(ArchiveWizardTest, ADeleteEmptiesTheOpenListsAndTheListsLeftOutAreNamed) {
    CChosenCalls& calls = ListOf(2);
    const std::string leftOut = m_bed.Folder() + "?mega-1.zel";
    calls.GetDocument()->SetLeftOutRecordings({leftOut});
    SViewRecording other;
    other.name = "other-9.zel";
    other.startTime = 1100000000;
    const std::string kept = m_bed.Write(other);
    CZelDorvaneView* pBoth = m_bed.OpenList({m_paths[0], kept, m_paths[1]});
    CZelDorvaneView* pOne = m_bed.OpenList({m_paths[1]});
    ASSERT_NE(nullptr, pBoth);
    ASSERT_NE(nullptr, pOne);
    std::string progressText;
    const int result =
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Click(IDC_ARCH_RADIO1), Press(PSBTN_NEXT)},
                  DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
                  {Press(PSBTN_NEXT), RunEnded(),
                   Do([&] { progressText = ControlText(IDC_ARCH_PROGRESS_TEXT); }),
                   Press(PSBTN_NEXT), OnPage(kPageConfirm), Click(IDC_ARCH_CONFIRM_START),
                   Press(PSBTN_NEXT), OnPage(kPageComplete), Press(PSBTN_FINISH)}}));
    EXPECT_EQ(ID_WIZFINISH, result);
    for (const std::string& path : m_paths)
        EXPECT_FALSE(FileExists(path)) << path;
    EXPECT_EQ(std::vector<std::string>{kept}, CListViewTestBed::Paths(pBoth->GetDocument()));
    EXPECT_EQ(1, pBoth->GetList().GetItemCount());
    EXPECT_TRUE(CListViewTestBed::Paths(pOne->GetDocument()).empty());
    EXPECT_EQ(0, pOne->GetList().GetItemCount());

    EXPECT_NE(std::string::npos, progressText.find("1 recording(s) of the list's folder were "
                                                   "not listed, so not archived"))
        << progressText;
    const CJobArchListEntry* pJob = ReloadedLog()->GetJob(0);
    ASSERT_NE(nullptr, pJob);
    EXPECT_EQ(2, pJob->GetFileCount());
    ASSERT_EQ(1u, pJob->GetSkippedFiles().size());
    EXPECT_EQ(leftOut, std::string(pJob->GetSkippedFiles()[0]));
}

// An archived call whose original the confirmed delete cannot remove (a
// read-only file, which Wine, as Windows, refuses to delete, even for root)
// stays: a message names it with why, and the summary counts it.
TEST_F(ArchiveWizardTest, OriginalsTheDeleteCannotRemoveAreNamedAndCounted) {
    CChosenCalls& calls = ListOf(3);
    calls.rows = {0, 1, 2};
    const std::string kept = m_paths[1];
    ASSERT_TRUE(::SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string modifications;
    const int result =
        Run(calls, kArchiveDisk,
            Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                  DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
                  {Press(PSBTN_NEXT), RunEnded(), Press(PSBTN_NEXT), OnPage(kPageConfirm),
                   Click(IDC_ARCH_CONFIRM_START), Press(PSBTN_NEXT), OnPage(kPageComplete),
                   Do([&] { modifications = ControlText(IDC_ARCH_MODIFICATIONS); }),
                   Screenshot("archive-wizard-complete-not-deleted.png"), Press(PSBTN_FINISH)}}));
    ::SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ID_WIZFINISH, result);
    EXPECT_EQ("1 of 3 archived original files were not deleted.", modifications);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string head = "1 archived original call(s) could not be deleted:\n" + kept + " - ";
    EXPECT_EQ(head, theApp.m_prompts[0].substr(0, head.size())) << theApp.m_prompts[0];
    EXPECT_LT(head.size(), theApp.m_prompts[0].size()) << "the reason";
    EXPECT_TRUE(FileExists(kept));
    EXPECT_FALSE(FileExists(m_paths[0]));
    EXPECT_FALSE(FileExists(m_paths[2]));
}

namespace {

const char kKillCalls[] = "ZM_WIZARD_KILL_CALLS";     // the recordings' folder
const char kKillArchive[] = "ZM_WIZARD_KILL_ARCHIVE"; // the log and the copies
const char kKillEvent[] = "ZM_WIZARD_KILL_EVENT";

std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

} // namespace

// The child half of the next test: the wizard archives the recordings of the
// parent's folder and deletes them; once they are gone, before the wizard
// closes, the parent is told and the child waits to be killed.
TEST_F(ArchiveWizardTest, DISABLED_DeletesUntilKilled) {
    const std::string calls = Env(kKillCalls);
    const std::string archive = Env(kKillArchive);
    HANDLE hTreated = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, Env(kKillEvent).c_str());
    ASSERT_FALSE(calls.empty());
    ASSERT_FALSE(archive.empty());
    ASSERT_NE(nullptr, hTreated);
    CArchiveLogger::GetInstance()->SetFilePath((archive + "archive.log").c_str());
    std::vector<std::string> paths;
    for (const std::string& name : FolderNames(calls))
        paths.push_back(calls + name);
    CChosenCalls chosen;
    chosen.List(paths);
    for (size_t i = 0; i < paths.size(); ++i)
        chosen.rows.push_back(static_cast<int>(i));
    Run(chosen, kArchiveDisk,
        Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
              DefineJob(archive + "copies", IDC_ARCH_RADIO1, IDC_ARCH_DELETE),
              {Press(PSBTN_NEXT), RunEnded(), Press(PSBTN_NEXT), OnPage(kPageConfirm),
               Click(IDC_ARCH_CONFIRM_START), Press(PSBTN_NEXT), OnPage(kPageComplete), Do([&] {
                   ::SetEvent(hTreated);
                   ::Sleep(INFINITE);
               })}}));
    ADD_FAILURE() << "the wizard ended before it was killed";
}

// A program that ends between the delete of the originals and the end of the
// wizard (killed here) leaves a log on disk that lists every call it deleted,
// each of which the archive holds.
TEST_F(ArchiveWizardTest, AWizardKilledAfterTheDeleteLeavesEveryDeletedCallLogged) {
    ListOf(3);
    const std::string copies = m_archive.File("copies");
    ASSERT_TRUE(::CreateDirectoryA(copies.c_str(), nullptr));
    const std::string eventName = "zm-wizard-kill-" + std::to_string(::GetCurrentProcessId());
    HANDLE hTreated = ::CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, hTreated);
    ::SetEnvironmentVariableA(kKillCalls, m_bed.Folder().c_str());
    ::SetEnvironmentVariableA(kKillArchive, m_archive.Path().c_str());
    ::SetEnvironmentVariableA(kKillEvent, eventName.c_str());
    std::string command = ChildTestCommand("ArchiveWizardTest.DISABLED_DeletesUntilKilled",
                                           m_archive.File("child.json"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &child));
    const HANDLE waits[] = {hTreated, child.hProcess};
    const bool treated =
        ::WaitForMultipleObjects(2, waits, FALSE, kChildTimeoutMs) == WAIT_OBJECT_0;
    ::TerminateProcess(child.hProcess, 3);
    ::WaitForSingleObject(child.hProcess, kChildTimeoutMs);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(hTreated);
    CStoreTestFolders::RemoveFoldersOfProcess(kCompanyPrefix, child.dwProcessId);
    ASSERT_TRUE(treated) << "the child ended before the delete";

    CArchiveLogger::DeleteInstance();
    CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
    pLogger->SetFilePath(m_archive.File("archive.log").c_str());
    ASSERT_TRUE(ReadWhole(Tell(pLogger->Load(true))));
    const std::vector<std::string> copied = FolderNames(copies + "\\");
    int deleted = 0;
    for (const std::string& path : m_paths) {
        if (FileExists(path))
            continue;
        ++deleted;
        EXPECT_GE(pLogger->FindFileJob(path.c_str()), 0) << path << " is gone but not logged";
        const std::string name = path.substr(path.rfind('\\') + 1);
        EXPECT_NE(copied.end(), std::find(copied.begin(), copied.end(), name)) << name;
    }
    EXPECT_EQ(3, deleted);
}

// The summary of a run that took span seconds for its archived calls: the
// whole span, and per call; what happened to the originals.
TEST_F(ArchiveWizardTest, TheSummaryShowsTheSpanAndTheTimePerArchivedCall) {
    const struct {
        LONGLONG span;
        int calls;
        int processing;
        int processed;
        const char* write;
        const char* avgWrite;
        const char* job;
        const char* avgJob;
        const char* modifications;
    } cases[] = {
        {0, 2, kMediaKeep, 0, "Less than 1 second", "Less than 1 second", "00:00:00", "00:00:00",
         "No calls were modified."},
        {125, 5, kMediaDelete, 1, "00:02:05", "00:00:25", "00:02:05", "00:00:25",
         "All archived original files were deleted."},
        {3 * 3600 + 61, 1, kMediaRemoveAudio, 1, "03:01:01", "03:01:01", "03:01:01", "03:01:01",
         "Audio was removed from all archived original files."},
        // Hours within the day.
        {90061, 1, kMediaDelete, 0, "01:01:01", "01:01:01", "01:01:01", "01:01:01",
         "No calls were modified."},
        // A run that archived nothing.
        {7, 0, kMediaDelete, 0, "00:00:07", "00:00:07", "00:00:07", "00:00:07",
         "No calls were modified."},
    };
    ListOf(5);
    for (const auto& c : cases) {
        CJobArchListEntry job;
        for (int i = 0; i < c.calls; ++i)
            job.AddFile(ReadEntry(m_paths[i]));
        job.SetStartTime(1700000000);
        job.SetEndTime(1700000000 + c.span);
        job.SetMediaProcessing(c.processing);
        job.SetOriginalsProcessed(c.processed);
        CArchiveManager::GetInstance()->AddJob(job, nullptr);

        std::vector<std::string> texts;
        {
            CArchiveWizardPageComplete page(nullptr);
            CPropertySheet sheet("Quarrit Job Wizard");
            sheet.AddPage(&page);
            sheet.SetWizardMode();
            CUiScript script({OnPage(0), Do([&] {
                                  for (int nID : {IDC_ARCH_WRITE_DURATION, IDC_ARCH_AVG_WRITE,
                                                  IDC_ARCH_JOB_DURATION, IDC_ARCH_AVG_JOB,
                                                  IDC_ARCH_MODIFICATIONS})
                                      texts.push_back(ControlText(nID));
                              }),
                              Press(PSBTN_FINISH)});
            sheet.DoModal();
            EXPECT_TRUE(script.Finished());
        }
        EXPECT_EQ((std::vector<std::string>{c.write, c.avgWrite, c.job, c.avgJob, c.modifications}),
                  texts)
            << c.span << " s, " << c.calls << " calls";
        // The page's going empties the manager's queue.
        EXPECT_EQ(nullptr, CArchiveManager::GetInstance()->GetFirstJob());
    }
}

// The comment edited on the summary goes into the run's job and the logged
// one, and the log is saved when the wizard goes.
TEST_F(ArchiveWizardTest, TheCommentGoesIntoTheRunsJobAndTheLog) {
    CChosenCalls& calls = ListOf(2);
    calls.rows = {1};
    std::string jobComment;
    HWND hEditor = nullptr;
    Run(calls, kArchiveDisk,
        Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
              DefineJob(ArchiveFolder(), IDC_ARCH_RADIO2, IDC_ARCH_KEEP),
              {Press(PSBTN_NEXT), RunEnded(), Press(PSBTN_NEXT), OnPage(kPageComplete),
               // The editor runs modally: the click is posted, so that this
               // step ends and the next ones drive the editor.
               Do([] { ::PostMessageA(Control(IDC_ARCH_COMMENT_BUTTON), BM_CLICK, 0, 0); }),
               Until([&] {
                   hEditor = ThreadWindow("Archive Job Comments");
                   return hEditor != nullptr;
               }),
               Do([&] {
                   ::SetDlgItemTextA(hEditor, IDC_ARCH_COMMENT_EDIT, "weekly <calls> & more");
               }),
               Do([&] { SaveWindowPng(hEditor, "archive-wizard-comment.png"); }),
               Do([&] { ::SendMessageA(hEditor, WM_COMMAND, IDOK, 0); }),
               Until([&] { return !::IsWindow(hEditor); }), Do([&] {
                   CJobArchListEntry* pJob = CArchiveManager::GetInstance()->GetFirstJob();
                   jobComment = pJob != nullptr ? pJob->GetComment() : "";
               }),
               Press(PSBTN_FINISH)}}));
    EXPECT_EQ("weekly <calls> & more", jobComment);
    CArchiveLogger* pLogger = CArchiveLogger::GetInstance();
    ASSERT_EQ(1, pLogger->GetJobCount());
    EXPECT_STREQ("weekly <calls> & more", pLogger->GetJob(0)->GetComment());
    // Saved: a fresh log reads the job back from the file.
    pLogger = ReloadedLog();
    ASSERT_EQ(1, pLogger->GetJobCount());
    EXPECT_STREQ("weekly <calls> & more", pLogger->GetJob(0)->GetComment());
    EXPECT_EQ(1, pLogger->GetJob(0)->GetFileCount());
}

// A run that keeps its originals logs its job as the wizard closes: a log that
// cannot be saved then is told, once, with why, where nobody heard of it.
TEST_F(ArchiveWizardTest, ALogThatCannotBeSavedAsTheWizardClosesIsTold) {
    CChosenCalls& calls = ListOf(2);
    calls.rows = {0};
    ASSERT_TRUE(WriteWholeFile(LogPath(), ""));
    ASSERT_TRUE(::SetFileAttributesA(LogPath().c_str(), FILE_ATTRIBUTE_READONLY));
    theApp.m_prompts.clear();
    const int result = Run(calls, kArchiveDisk,
                           Join({{OnPage(kPageCalls), Press(PSBTN_NEXT)},
                                 DefineJob(ArchiveFolder(), IDC_ARCH_RADIO1, IDC_ARCH_KEEP),
                                 {Press(PSBTN_NEXT), RunEnded(), Press(PSBTN_NEXT),
                                  OnPage(kPageComplete), Press(PSBTN_FINISH)}}));
    ::SetFileAttributesA(LogPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ID_WIZFINISH, result);
    EXPECT_EQ(1u, ArchiveNames(m_archive.Path()).size());
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("Your archive log could not be saved to\n" + LogPath() +
                  "\n\nThe file is read-only.\n\nThis session keeps its changes, and its next "
                  "save tries the file again.\n\nThe archive is written, but the log names it "
                  "only once a later save of the log succeeds while the program runs.",
              theApp.m_prompts[0]);
    EXPECT_EQ("", ReadWholeFile(LogPath()));
}
