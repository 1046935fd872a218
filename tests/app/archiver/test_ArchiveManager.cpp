// Tests of the archive manager with the disk archiver, over real recordings in
// nested folders (same names in different folders, an encrypted one, a folder
// named like a recording): every structure, the selection rules, the base
// prefix, overlapping sources; what a run lists as archived (only what the
// archive confirmed, only that run's files) and what it names as left out;
// deleting and stripping the originals only while they are the file that was
// archived, and naming those it could not treat; an archive folder that is
// the recordings' folder refused, also through a link or a mapped drive, one
// inside it never walked, also once renamed, and recordings put into it named;
// cancels during the walk and the copy; a failing job; the worker started
// again.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveTestFiles.h"

#include "ArchiveCutoff.h"
#include "ArchiveFolderMark.h"
#include "ArchiveLeftOut.h"
#include "ArchiveLogger.h"
#include "ArchiveManager.h"
#include "ArchiveTypes.h"
#include "DiskArchiver.h"
#include "JobArchListEntry.h"

#include "Common/KWRecordFileHdr.h"
#include "tests/support/AnsweringApp.h"
#include "framework/Exception.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

// The sink as the schedule and the wizard use it: records what it is told and
// runs a test's own action at Step or Done (on the worker thread).
class CTestSink : public IProgressBarSink {
public:
    CTestSink() : m_done(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~CTestSink() override { ::CloseHandle(m_done); }
    void Step(int percent) override {
        m_steps.push_back(percent);
        if (m_onStep)
            m_onStep(percent);
    }
    void Start() override { ++m_starts; }
    void Done(CJobArchListEntry* job) override {
        m_doneJob = job;
        if (m_onDone)
            m_onDone(job);
        ::SetEvent(m_done);
    }
    bool WaitDone() { return ::WaitForSingleObject(m_done, 60000) == WAIT_OBJECT_0; }

    HANDLE m_done;
    int m_starts = 0;
    std::vector<int> m_steps;
    CJobArchListEntry* m_doneJob = nullptr;
    std::function<void(int)> m_onStep;
    std::function<void(CJobArchListEntry*)> m_onDone;
};

const int32_t kMarch2024 = StartTimeAtLocal(2024, 3, 15, 10, 0, 0);
const int32_t kJuly2023 = StartTimeAtLocal(2023, 7, 2, 12, 0, 0);

class ArchiveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager = CArchiveManager::GetInstance();
        m_manager->SetBaseFolder("");
        theApp.m_prompts.clear();
        // A run reads the log's file as it starts: the test's own.
        CArchiveLogger::GetInstance()->SetFilePath(m_folder.File("archive.log").c_str());
    }
    void TearDown() override {
        m_manager->ClearJobs();
        m_manager->ClearArchivedFiles();
        CArchiveManager::DeleteInstance();
        CArchiveLogger::GetInstance()->Clear();
    }

    std::string Src() const { return m_folder.File("src"); }
    std::string Target() const { return m_folder.File("arch"); }

    std::string Write(const std::string& relative, const std::string& userId, int32_t start,
                      size_t audio = 3000) {
        const std::string path = m_folder.File("src\\" + relative);
        EXPECT_TRUE(
            WriteFileMakingFolders(path, MakeRecordingBytes(userId, start, audio, ++m_seed)));
        return path;
    }

    // Recordings below src: two of one name in different folders, one
    // encrypted, one in a folder named like a recording, and a text file.
    void MakeTree() {
        m_top = Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
        m_sub = Write("sub\\AGENT2-0002.zel", "AGENT2", kJuly2023);
        m_same = Write("other\\AGENT1-0001.zel", "AGENT1", kJuly2023);
        m_encrypted = m_folder.File("src\\enc\\AGENT3-0003.zel");
        RecordingFields secret;
        secret.startTime = kMarch2024;
        ASSERT_TRUE(WriteFileMakingFolders(m_encrypted,
                                           MakeHeaderV5(secret, LowercaseCheckString("secret"), 2) +
                                               std::string(5000, 'e')));
        const FILETIME written = FileTimeOfTime(kJuly2023);
        ASSERT_TRUE(SetFileTimes(m_encrypted, nullptr, &written));
        m_inFolderZel = Write("x.zel\\AGENT4-0004.zel", "AGENT4", kMarch2024);
        ASSERT_TRUE(WriteWholeFile(m_folder.File("src\\notes.txt"), "not a recording"));
    }

    // A job of sources (folders or recordings).
    CJobArchListEntry Job(const std::vector<std::string>& sources, int structure = 0,
                          int processing = kMediaKeep, ArchiveType type = kArchiveDisk) const {
        CJobArchListEntry job;
        job.SetArchiveType(type);
        job.SetStructureType(structure);
        job.SetMediaProcessing(processing);
        job.SetTarget(Target().c_str());
        for (const std::string& source : sources) {
            CKWFileListEntry entry;
            entry.SetPath(source.c_str());
            job.AddFile(entry);
        }
        job.SetCallCount(static_cast<int>(sources.size()));
        return job;
    }

    // Queues the job alone, as the wizard and the schedule do, runs it and
    // waits for the worker to end.
    void Run(const CJobArchListEntry& job, int deleteJobsAfterRun = 0) {
        m_manager->ClearJobs();
        m_manager->AddJob(job, &m_sink);
        m_manager->Start(deleteJobsAfterRun);
        ASSERT_TRUE(m_sink.WaitDone());
        m_manager->CancelRun(); // joins the ended worker
        ::ResetEvent(m_sink.m_done);
    }

    // As the schedule and the wizard treat the originals: the job's files
    // become the ones the archive holds, then those are deleted or stripped.
    std::vector<SUntreatedOriginal> Treat() {
        CJobArchListEntry* job = m_manager->GetFirstJob();
        std::vector<CArchiveFileListEntry> files;
        m_manager->GetArchivedFiles(files, false);
        job->ClearFiles();
        for (const CArchiveFileListEntry& file : files)
            job->AddFile(file);
        return m_manager->ProcessOriginals(job);
    }

    std::map<std::string, CArchiveFileListEntry> Archived() {
        std::vector<CArchiveFileListEntry> files;
        m_manager->GetArchivedFiles(files, false);
        std::map<std::string, CArchiveFileListEntry> byPath;
        for (const CArchiveFileListEntry& file : files)
            byPath.emplace(file.GetPath(), file);
        EXPECT_EQ(files.size(), byPath.size()) << "a file is listed twice";
        return byPath;
    }
    SArchiveProgress Progress() const {
        SArchiveProgress progress;
        m_manager->GetProgress(progress);
        return progress;
    }
    // The log of a program that starts over the file at path, not read yet.
    static CArchiveLogger* LogAt(const std::string& path) {
        CArchiveLogger::DeleteInstance();
        CArchiveLogger* log = CArchiveLogger::GetInstance();
        log->SetFilePath(path.c_str());
        return log;
    }
    // Logs the job that ran last, as its program does at the run's end;
    // whether the log was saved.
    bool LogTheRun() {
        CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
        return Tell(CArchiveLogger::GetInstance()->Save()).saved;
    }
    // The recordings space\versions\AGENT1-000N.zel, N from first to last,
    // each a call of its own.
    void WriteVersions(const std::string& space, int first, int last) {
        for (int i = first; i <= last; ++i)
            Write(space + "\\versions\\AGENT1-000" + std::to_string(i) + ".zel", "AGENT1",
                  kMarch2024 + i);
    }
    // Every file below the target, relative to it; its mark left out.
    std::vector<std::string> TargetFiles() const {
        std::vector<std::string> files;
        std::function<void(const std::string&)> walk = [&](const std::string& relative) {
            for (const std::string& name : FolderNames(Target() + "\\" + relative)) {
                const DWORD attributes =
                    ::GetFileAttributesA((Target() + "\\" + relative + name).c_str());
                if (attributes & FILE_ATTRIBUTE_DIRECTORY)
                    walk(relative + name + "\\");
                else if (relative + name != kArchiveFolderMarkName)
                    files.push_back(relative + name);
            }
        };
        walk("");
        std::sort(files.begin(), files.end());
        return files;
    }

    CTempFolder m_folder;
    CArchiveManager* m_manager = nullptr;
    CTestSink m_sink;
    unsigned m_seed = 0;
    std::string m_top, m_sub, m_same, m_encrypted, m_inFolderZel;
};

TEST_F(ArchiveManagerTest, EveryStructurePlacesEveryRecordingOnceAndByteForByte) {
    MakeTree();
    struct Case {
        int structure;
        const char* basePrefix; // "*": the source folder
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {kStructureNone,
         "",
         {"AGENT1-0001 (2).zel", "AGENT1-0001.zel", "AGENT2-0002.zel", "AGENT3-0003.zel",
          "AGENT4-0004.zel"}},
        {kStructureUserId,
         "",
         {"AGENT1\\AGENT1-0001 (2).zel", "AGENT1\\AGENT1-0001.zel", "AGENT2\\AGENT2-0002.zel",
          "AGENT3\\AGENT3-0003.zel", "AGENT4\\AGENT4-0004.zel"}},
        // By the calls' start times; the encrypted one by its file time.
        {kStructureMonth,
         "",
         {"Jul 2023\\AGENT1-0001.zel", "Jul 2023\\AGENT2-0002.zel", "Jul 2023\\AGENT3-0003.zel",
          "Mar 2024\\AGENT1-0001.zel", "Mar 2024\\AGENT4-0004.zel"}},
        {kStructureDirectory,
         "*",
         {"AGENT1-0001.zel", "enc\\AGENT3-0003.zel", "other\\AGENT1-0001.zel",
          "sub\\AGENT2-0002.zel", "x.zel\\AGENT4-0004.zel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("structure " + std::to_string(c.structure));
        RemoveFolderTree(Target());
        m_manager->SetBaseFolder(std::string(c.basePrefix) == "*" ? Src().c_str() : c.basePrefix);
        Run(Job({Src()}, c.structure));
        EXPECT_EQ(c.files, TargetFiles());
        const std::map<std::string, CArchiveFileListEntry> archived = Archived();
        EXPECT_EQ(5u, archived.size());
        for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            EXPECT_EQ(1u, archived.count(source)) << source;
        EXPECT_EQ(5, Progress().handed);
        EXPECT_EQ(5, Progress().archived);
        EXPECT_EQ(100.0, Progress().percent);
        EXPECT_EQ(0, Progress().error);
        // Every copy is one of the sources, whole.
        std::vector<std::string> sourceBytes, copyBytes;
        for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            sourceBytes.push_back(ReadWholeFile(source));
        for (const std::string& copy : TargetFiles())
            copyBytes.push_back(ReadWholeFile(Target() + "\\" + copy));
        std::sort(sourceBytes.begin(), sourceBytes.end());
        std::sort(copyBytes.begin(), copyBytes.end());
        EXPECT_TRUE(sourceBytes == copyBytes);
    }
}

// Each archive type: every original a scheduled delete run removes is read
// back whole from the archive by a tool of the host.
TEST_F(ArchiveManagerTest, EveryArchiveTypeHoldsWhatItsRunDeletes) {
    const struct {
        ArchiveType type;
        const char* target;
    } cases[] = {{kArchiveDisk, "arch"}, {kArchiveZip, "calls.zip"}, {kArchiveIso, "calls.iso"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        RemoveFolderTree(Src());
        MakeTree();
        std::map<std::string, std::string> bytes;
        for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            bytes[source] = ReadWholeFile(source);
        m_sink.m_onDone = [&](CJobArchListEntry* job) {
            std::vector<CArchiveFileListEntry> files;
            m_manager->GetArchivedFiles(files, false);
            job->ClearFiles();
            for (const CArchiveFileListEntry& file : files)
                job->AddFile(file);
            m_manager->ProcessOriginals(job);
        };
        CJobArchListEntry job = Job({Src()}, kStructureUserId, kMediaDelete, c.type);
        job.SetTarget(m_folder.File(c.target).c_str());
        Run(job, 1);
        EXPECT_EQ(5, Progress().archived);

        const std::string out = m_folder.File(std::string("out-") + c.target);
        MakeFolders(out);
        if (c.type == kArchiveDisk) {
            ASSERT_TRUE(HostTools::RunHost("cp -r " + HostTools::HostQuoted(Target()) + "/. " +
                                           HostTools::HostQuoted(out))
                            .ok);
        } else {
            const HostTools::SToolRun run =
                HostTools::RunHost("bsdtar -xf " + HostTools::HostQuoted(m_folder.File(c.target)) +
                                   " -C " + HostTools::HostQuoted(out));
            ASSERT_TRUE(run.ok) << run.output;
        }
        std::vector<std::string> extracted;
        std::function<void(const std::string&)> walk = [&](const std::string& folder) {
            for (const std::string& name : FolderNames(folder + "\\")) {
                if (::GetFileAttributesA((folder + "\\" + name).c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                    walk(folder + "\\" + name);
                else
                    extracted.push_back(ReadWholeFile(folder + "\\" + name));
            }
        };
        walk(out);
        int deleted = 0;
        for (const auto& source : bytes) {
            if (FileExists(source.first))
                continue;
            ++deleted;
            EXPECT_NE(extracted.end(), std::find(extracted.begin(), extracted.end(), source.second))
                << source.first << " was deleted but the archive does not hold it";
        }
        EXPECT_EQ(5, deleted);
        m_sink.m_onDone = nullptr;
    }
}

TEST_F(ArchiveManagerTest, FoundRecordingsCarryTheirCallFromTheHeaderOrTheFileTime) {
    MakeTree();
    Run(Job({Src()}));
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    ASSERT_EQ(5u, archived.size());
    EXPECT_EQ(kMarch2024, archived.at(m_top).GetStartTime());
    EXPECT_EQ(kJuly2023, archived.at(m_sub).GetStartTime());
    EXPECT_STREQ("AGENT2", archived.at(m_sub).GetUserId());
    EXPECT_EQ(60, archived.at(m_sub).GetDuration());
    EXPECT_EQ(kJuly2023, archived.at(m_encrypted).GetStartTime()) << "the file's write time";
    for (const auto& file : archived) {
        EXPECT_EQ(1, file.second.GetArchived());
        EXPECT_EQ(kArchiveDisk, file.second.GetArchiveType());
        EXPECT_STREQ(Target().c_str(), file.second.GetTarget());
        EXPECT_EQ(ReadWholeFile(file.first).size(), file.second.GetConfirmedSize());
    }
    EXPECT_EQ(1, m_sink.m_starts);
    ASSERT_NE(nullptr, m_sink.m_doneJob);
    EXPECT_NE(0, m_sink.m_doneJob->GetTime());
    EXPECT_NE(0, m_sink.m_doneJob->GetStartTime());
}

// A recording whose header gives no start time goes by its file's time, in the
// month folder and in the call that the run lists for the log: found in a
// folder, or chosen from a list that loaded its header (marked loaded, though
// the header did not read).
TEST_F(ArchiveManagerTest, UndatedRecordingsGoByTheirFileTime) {
    RecordingFields dated;
    dated.startTime = kMarch2024;
    RecordingFields undated; // start time 0
    const std::string whole = MakeRecordingBytes("A", kMarch2024, 3000, 7);
    const struct {
        const char* what;
        std::string bytes;
    } kinds[] = {
        {"encrypted, no passphrase",
         MakeHeaderV5(dated, LowercaseCheckString("secret"), 2) + std::string(3000, 'e')},
        {"header cut short", whole.substr(0, 600)},
        {"unknown version", MakeHeaderOfUnknownVersion(9, dated) + std::string(3000, 'u')},
        {"start time 0", MakeHeaderV2to4(4, 1440, undated) + std::string(3000, 'z')},
    };
    const FILETIME written = FileTimeOfTime(kJuly2023);
    for (const auto& kind : kinds) {
        for (const bool listed : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (listed ? ", listed" : ", found"));
            RemoveFolderTree(Src());
            RemoveFolderTree(Target());
            const std::string path = m_folder.File("src\\B-0001.zel");
            ASSERT_TRUE(WriteFileMakingFolders(path, kind.bytes));
            ASSERT_TRUE(SetFileTimes(path, nullptr, &written));
            CJobArchListEntry job = Job({listed ? path : Src()}, kStructureMonth);
            if (listed) {
                CKWFileListEntry entry;
                entry.SetPath(path.c_str());
                entry.LoadHeader(nullptr);
                job.ClearFiles();
                job.AddFile(entry);
            }
            Run(job);
            EXPECT_EQ(std::vector<std::string>{"Jul 2023\\B-0001.zel"}, TargetFiles());
            const std::map<std::string, CArchiveFileListEntry> archived = Archived();
            ASSERT_EQ(1u, archived.count(path));
            EXPECT_EQ(kJuly2023, archived.at(path).GetStartTime()) << "the logged call's time";
        }
    }
}

TEST_F(ArchiveManagerTest, AUserIdOfDotsStaysInsideTheTarget) {
    Write("..-0001.zel", "x", kMarch2024);
    Write(". -0002.zel", "y", kMarch2024);
    Write("NOHYPHEN.zel", "z", kMarch2024);
    Run(Job({Src()}, kStructureUserId));
    EXPECT_EQ((std::vector<std::string>{"NOHYPHEN.zel", "_\\. -0002.zel", "_\\..-0001.zel"}),
              TargetFiles());
    EXPECT_EQ((std::vector<std::string>{"arch", "src"}), FolderNames(m_folder.Path()));
}

TEST_F(ArchiveManagerTest, ASourceRecordingIsArchivedAloneAndOverlappingSourcesOnce) {
    MakeTree();
    // The recording, its folder and the folder above: each file once.
    Run(Job({m_sub, m_folder.File("src\\sub"), Src(), m_sub}));
    EXPECT_EQ(5u, Archived().size());
    EXPECT_EQ(5, Progress().handed);
    EXPECT_EQ(5u, TargetFiles().size());

    RemoveFolderTree(Target());
    Run(Job({m_sub}));
    EXPECT_EQ(std::vector<std::string>{"AGENT2-0002.zel"}, TargetFiles());
    EXPECT_EQ(1u, Archived().size());
}

TEST_F(ArchiveManagerTest, OlderThanRulesCutAtLocalMidnightDaysAgo) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    FILETIME cutoff;
    ASSERT_TRUE(GetSelectionCutoff(kSelectOlder30, now, cutoff));
    const int64_t cut = TimeOfFileTime(cutoff);
    struct Case {
        const char* name;
        int64_t created;
        bool taken;
    };
    const Case cases[] = {
        {"A-before.zel", cut - 1, true},
        {"A-at.zel", cut, false},
        {"A-after.zel", cut + 3600, false},
        {"A-long-ago.zel", cut - 200 * 86400LL, true},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.name, "A", kMarch2024);
        // Wine reads a file's creation time from its write time here.
        const FILETIME time = FileTimeOfTime(c.created);
        ASSERT_TRUE(SetFileTimes(path, &time, &time));
    }
    CJobArchListEntry job = Job({Src()});
    job.SetSelectionType(kSelectOlder30);
    Run(job);
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    for (const Case& c : cases)
        EXPECT_EQ(c.taken ? 1u : 0u, archived.count(m_folder.File("src\\") + c.name)) << c.name;
}

TEST(ArchiveCutoffTest, CountsCalendarDaysToLocalMidnight) {
    struct Case {
        int selection;
        WORD year, month, day, hour;
        WORD cutYear, cutMonth, cutDay;
    };
    const Case cases[] = {
        {kSelectOlder30, 2025, 3, 9, 15, 2025, 2, 7},
        {kSelectOlder30, 2025, 3, 9, 0, 2025, 2, 7},
        {kSelectOlder90, 2024, 3, 1, 23, 2023, 12, 2},
        {kSelectOlder180, 2025, 10, 30, 8, 2025, 5, 3},
        // Across a change of summer time the cut stays at midnight.
        {kSelectOlder30, 2025, 4, 10, 12, 2025, 3, 11},
    };
    for (const Case& c : cases) {
        SYSTEMTIME now = {};
        now.wYear = c.year;
        now.wMonth = c.month;
        now.wDay = c.day;
        now.wHour = c.hour;
        now.wMinute = 41;
        FILETIME cutoff;
        ASSERT_TRUE(GetSelectionCutoff(c.selection, now, cutoff));
        SYSTEMTIME localMidnight = {};
        localMidnight.wYear = c.cutYear;
        localMidnight.wMonth = c.cutMonth;
        localMidnight.wDay = c.cutDay;
        SYSTEMTIME utc;
        ASSERT_TRUE(::TzSpecificLocalTimeToSystemTime(nullptr, &localMidnight, &utc));
        FILETIME expected;
        ASSERT_TRUE(::SystemTimeToFileTime(&utc, &expected));
        EXPECT_EQ(TimeOfFileTime(expected), TimeOfFileTime(cutoff))
            << c.year << "-" << c.month << "-" << c.day;
    }
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    FILETIME cutoff;
    for (int selection : {int(kSelectAll), int(kSelectUnarchived), 5, -1})
        EXPECT_FALSE(GetSelectionCutoff(selection, now, cutoff)) << selection;
}

TEST_F(ArchiveManagerTest, OnlyUnarchivedSkipsLoggedPathsWhateverTheirCase) {
    MakeTree();
    CJobArchListEntry logged;
    logged.SetTime(1000);
    CKWFileListEntry entry;
    std::string typed = m_sub;
    std::transform(typed.begin(), typed.end(), typed.begin(), ::toupper);
    entry.SetPath(typed.c_str());
    logged.AddFile(entry);
    CArchiveLogger::GetInstance()->AddJob(logged);

    CJobArchListEntry job = Job({Src()});
    job.SetSelectionType(kSelectUnarchived);
    Run(job);
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    EXPECT_EQ(4u, archived.size());
    EXPECT_EQ(0u, archived.count(m_sub));
}

TEST_F(ArchiveManagerTest, AMissingSourceIsReportedAndTheJobGoesOn) {
    MakeTree();
    const std::string missing = m_folder.File("nowhere");
    Run(Job({missing, m_sub}));
    EXPECT_EQ(1, Progress().error);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_EQ("ArchiveManager error - invalid file (..." + missing + ")", theApp.m_prompts[0]);
    EXPECT_EQ(1u, Archived().count(m_sub));
}

TEST_F(ArchiveManagerTest, AnUnsupportedTypeRunsNothingAndStillEnds) {
    MakeTree();
    Run(Job({Src()}, 0, kMediaDelete, static_cast<ArchiveType>(4)));
    EXPECT_EQ(1, m_sink.m_starts);
    EXPECT_NE(nullptr, m_sink.m_doneJob);
    EXPECT_TRUE(Archived().empty());
    EXPECT_FALSE(FileExists(Target()));
    m_manager->ProcessOriginals(nullptr);
    EXPECT_TRUE(FileExists(m_top));
}

TEST_F(ArchiveManagerTest, AnUnreadableRecordingIsNeitherListedNorDeleted) {
    MakeTree();
    HANDLE lock =
        ::CreateFileA(m_same.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    Run(Job({m_top, m_same}, 0, kMediaDelete));
    ::CloseHandle(lock);
    EXPECT_EQ(2, Progress().handed);
    EXPECT_EQ(1, Progress().archived);
    EXPECT_EQ(1u, Archived().count(m_top));
    m_manager->ProcessOriginals(nullptr);
    EXPECT_FALSE(FileExists(m_top));
    EXPECT_TRUE(FileExists(m_same)) << "not in the archive, yet deleted";
    EXPECT_EQ(1, m_manager->GetFirstJob()->GetOriginalsProcessed());
}

TEST_F(ArchiveManagerTest, ARecordingRemovedAfterTheWalkIsNotListed) {
    MakeTree();
    // Between the walk of the first source and the copy, a recording goes.
    m_sink.m_onStep = [&](int percent) {
        if (percent == 0 && FileExists(m_sub))
            ::DeleteFileA(m_sub.c_str());
    };
    Run(Job({m_folder.File("src\\sub"), m_folder.File("src\\other")}, 0, kMediaDelete));
    EXPECT_EQ(2, Progress().handed);
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    EXPECT_EQ(1u, archived.size());
    EXPECT_EQ(1u, archived.count(m_same));
    EXPECT_EQ(std::vector<std::string>{"AGENT1-0001.zel"}, TargetFiles());
}

TEST_F(ArchiveManagerTest, AFullFileSystemDeletesOnlyRecordingsWithAWholeCopy) {
    CSmallFileSystem fileSystem(m_folder, "small", "2m");
    if (!fileSystem.Mounted())
        GTEST_SKIP() << "a tmpfs of its own cannot be mounted here: " << fileSystem.Error();
    std::vector<std::string> sources;
    for (int i = 0; i < 6; ++i)
        sources.push_back(Write("A-" + std::to_string(i) + ".zel", "A", kMarch2024, 600 * 1024));
    std::map<std::string, std::string> bytes;
    for (const std::string& source : sources)
        bytes[source] = ReadWholeFile(source);
    CJobArchListEntry job = Job(sources, 0, kMediaDelete);
    job.SetTarget((fileSystem.Path() + "arch").c_str());
    Run(job);
    m_manager->ProcessOriginals(nullptr);

    const std::string target = fileSystem.Path() + "arch\\";
    int deleted = 0;
    for (const std::string& source : sources) {
        if (FileExists(source))
            continue;
        ++deleted;
        const std::string name = source.substr(source.rfind('\\') + 1);
        EXPECT_EQ(bytes[source], ReadWholeFile(target + name))
            << source << " deleted without a copy";
    }
    EXPECT_GT(deleted, 0);
    EXPECT_LT(deleted, 6);
    EXPECT_EQ(deleted, Progress().archived);
    EXPECT_EQ(static_cast<size_t>(deleted), ArchiveNames(target).size()) << "a partial copy stays";
}

// Every recording a run selects and does not archive is named with why, in
// the run's message and in the job's list of what it left out (which the log
// keeps), whatever the reason: a copy whose path would be too long, a file
// another program holds. The others are archived and treated; the named ones
// stay.
TEST_F(ArchiveManagerTest, EveryRecordingARunLeavesOutIsNamedWithWhy) {
    const std::string good = Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
    const std::string held = Write("AGENT2-0002.zel", "AGENT2", kMarch2024);
    // A path of 259 characters: the copy's, in a deeper target, is longer.
    const size_t room = MAX_PATH - 1 - m_folder.File("src\\").size() - 4;
    const std::string longPath = Write(std::string(room, 'L') + ".zel", "L", kMarch2024);
    ASSERT_EQ(static_cast<size_t>(MAX_PATH - 1), longPath.size());
    CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
    job.SetTarget((Target() + "\\deeper").c_str());
    HANDLE hold = ::CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hold);
    Run(job);
    ::CloseHandle(hold);

    EXPECT_EQ(3, Progress().handed);
    EXPECT_EQ(1, Progress().archived);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& message = theApp.m_prompts[0];
    EXPECT_NE(std::string::npos, message.find("2 recording(s) not archived")) << message;
    EXPECT_NE(std::string::npos,
              message.find("\n" + longPath + " - its path in the archive would be too long"))
        << message;
    EXPECT_NE(std::string::npos, message.find("\n" + held + " - it could not be read")) << message;
    std::vector<std::string> skipped;
    for (const CKWString& path : m_manager->GetFirstJob()->GetSkippedFiles())
        skipped.emplace_back(path);
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ((std::vector<std::string>{held, longPath}), skipped);

    EXPECT_TRUE(Treat().empty());
    EXPECT_FALSE(FileExists(good));
    EXPECT_TRUE(FileExists(held));
    EXPECT_TRUE(FileExists(longPath));
}

// An archive folder that is the folder of the job's recordings (the folder
// named as the source, spelt otherwise or reached through a link made after
// the job was set up, or the folder of recordings named one by one, as the
// wizard names them) is refused when the run starts: nothing is copied,
// listed or deleted, and the message says why.
TEST_F(ArchiveManagerTest, AnArchiveFolderThatIsTheRecordingsFolderIsRefused) {
    MakeTree();
    const HostTools::CHostLink linked(Src(), m_folder.File("linked"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    const std::vector<std::string> before = FolderNames(Src() + "\\");
    const struct {
        const char* what;
        std::vector<std::string> sources;
        std::string target;
    } cases[] = {
        {"the source folder", {Src()}, Src()},
        {"spelt otherwise", {Src()}, m_folder.File("SRC\\.\\")},
        {"a link to it", {Src()}, m_folder.File("linked")},
        {"the folder of a recording", {m_sub, m_top}, Src()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_prompts.clear();
        CJobArchListEntry job = Job(c.sources, kStructureNone, kMediaDelete);
        job.SetTarget(c.target.c_str());
        Run(job);
        EXPECT_TRUE(Archived().empty());
        EXPECT_EQ(0, Progress().archived);
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_NE(std::string::npos,
                  theApp.m_prompts[0].find("is the folder of the recordings to archive"))
            << theApp.m_prompts[0];
        EXPECT_TRUE(Treat().empty());
        for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            EXPECT_TRUE(FileExists(source)) << source;
        EXPECT_EQ(before, FolderNames(Src() + "\\")) << "a copy beside the originals";
    }
}

// A folder archive below the folder it archives (directly or through a link)
// is a layout of its own: its copies are never walked as recordings. The next
// run archives what came since, and none of the first run's copies is taken
// for a recording, archived onto itself or deleted.
TEST_F(ArchiveManagerTest, AFolderArchiveInsideItsSourceIsNeverWalked) {
    const std::string inside = m_folder.File("src\\archive");
    MakeFolders(inside);
    const HostTools::CHostLink linked(inside, m_folder.File("linked"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    for (const std::string& target : {inside, m_folder.File("linked")}) {
        SCOPED_TRACE(target);
        RemoveFolderTree(inside + "\\AGENT1");
        theApp.m_prompts.clear();
        const std::string first = Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
        CJobArchListEntry job = Job({Src()}, kStructureUserId, kMediaDelete);
        job.SetTarget(target.c_str());
        Run(job);
        EXPECT_EQ(1, Progress().archived);
        Treat();
        // Logged as the schedule and the wizard log a run: the next run knows
        // its folder for an archive, not for a folder of recordings.
        CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
        ASSERT_FALSE(FileExists(first));
        const std::string firstCopy = inside + "\\AGENT1\\AGENT1-0001.zel";
        const std::string firstBytes = ReadWholeFile(firstCopy);
        ASSERT_FALSE(firstBytes.empty());

        const std::string second = Write("AGENT1-0002.zel", "AGENT1", kMarch2024);
        const std::string secondBytes = ReadWholeFile(second);
        Run(job);
        EXPECT_EQ(1, Progress().handed);
        EXPECT_EQ(1, Progress().archived);
        EXPECT_TRUE(Treat().empty());
        EXPECT_FALSE(FileExists(second));
        EXPECT_EQ(firstBytes, ReadWholeFile(firstCopy)) << "the first run's copy was treated";
        EXPECT_EQ(secondBytes, ReadWholeFile(inside + "\\AGENT1\\AGENT1-0002.zel"));
        EXPECT_EQ((std::vector<std::string>{"AGENT1-0001.zel", "AGENT1-0002.zel"}),
                  FolderNames(inside + "\\AGENT1\\"));
        EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    }
}

// An archive folder reached through a link or a drive mapped onto a folder of
// the job's recordings lies among those recordings, however its path is
// spelt: the folders above it are those above where the link leads. Its
// recordings would be left out, so the run is refused as when the folder is
// typed plainly: nothing is copied, listed or deleted, and the message says
// why.
TEST_F(ArchiveManagerTest, AnArchiveFolderLinkedIntoTheRecordingsIsRefused) {
    MakeTree();
    const std::string sub = m_folder.File("src\\sub");
    const HostTools::CHostLink linked(sub, m_folder.File("linked"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    std::vector<std::string> targets = {m_folder.File("linked")};
#ifdef __WINE__
    // A Windows program under Wine sees a folder that a drive letter leads to
    // only through that letter, not below the folders above it (Windows names
    // a substituted or network drive's folder by its volume or share).
    const HostTools::CMappedDrive drive(sub);
    ASSERT_TRUE(drive.Made()) << drive.Output();
    targets.push_back(drive.Root());
#endif
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        theApp.m_prompts.clear();
        CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
        job.SetTarget(target.c_str());
        Run(job);
        EXPECT_TRUE(m_manager->WasTargetRefused());
        EXPECT_TRUE(Archived().empty());
        EXPECT_EQ(0, Progress().handed);
        EXPECT_EQ(std::vector<std::string>{"The archive folder " + target +
                                           " lies in the folder of the recordings to archive (" +
                                           Src() +
                                           ") and holds recordings, which its run would leave "
                                           "out: nothing was archived. Choose an archive folder "
                                           "of its own."},
                  theApp.m_prompts);
        EXPECT_TRUE(Treat().empty());
        for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            EXPECT_TRUE(FileExists(source)) << source;
    }
}

// An earlier run's archive folder inside the recordings' folder stays an
// archive when it is renamed since: the log knows it by its folder, so the
// next run into a folder of its own neither archives its copies again nor
// deletes them. So too when the log was written by a previous version, which
// kept no folder's identity, and this version only read it at a start that
// ended without a run before the folder was renamed.
TEST_F(ArchiveManagerTest, ARenamedArchiveFolderIsStillNeverWalked) {
    for (const bool previousVersion : {false, true}) {
        SCOPED_TRACE(previousVersion ? "a previous version's log" : "this version's log");
        RemoveFolderTree(m_folder.File("src"));
        ::DeleteFileA(m_folder.File("archive.log").c_str());
        CArchiveLogger::DeleteInstance();
        CArchiveLogger::GetInstance()->SetFilePath(m_folder.File("archive.log").c_str());
        const std::string first = Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
        const std::string firstBytes = ReadWholeFile(first);
        CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
        job.SetTarget(m_folder.File("src\\archive\\Job1").c_str());
        Run(job);
        ASSERT_EQ(1, Progress().archived);
        Treat();
        CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
        ASSERT_TRUE(Tell(CArchiveLogger::GetInstance()->Save()).saved);
        ASSERT_FALSE(FileExists(first));
        if (previousVersion) {
            std::string file = ReadWholeFile(m_folder.File("archive.log"));
            const size_t idLine = file.find("      <folder_id>");
            ASSERT_NE(std::string::npos, idLine);
            file.erase(idLine, file.find("</folder_id>\r\n") + 14 - idLine);
            ASSERT_TRUE(WriteWholeFile(m_folder.File("archive.log"), file));
            CArchiveLogger::DeleteInstance();
            CArchiveLogger::GetInstance()->SetFilePath(m_folder.File("archive.log").c_str());
            ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
            CArchiveLogger::DeleteInstance();
        }
        ASSERT_TRUE(::MoveFileA(m_folder.File("src\\archive\\Job1").c_str(),
                                m_folder.File("src\\archive\\Kept").c_str()));
        CArchiveLogger::DeleteInstance();
        CArchiveLogger::GetInstance()->SetFilePath(m_folder.File("archive.log").c_str());
        ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));

        const std::string second = Write("AGENT1-0002.zel", "AGENT1", kMarch2024);
        job.SetTarget(m_folder.File("src\\archive\\Job2").c_str());
        Run(job);
        EXPECT_EQ(1, Progress().handed);
        EXPECT_EQ(1, Progress().archived);
        EXPECT_TRUE(Treat().empty());
        EXPECT_EQ(firstBytes, ReadWholeFile(m_folder.File("src\\archive\\Kept\\AGENT1-0001.zel")))
            << "the renamed archive's copy was archived again and deleted";
        EXPECT_EQ(std::vector<std::string>{"AGENT1-0002.zel"},
                  ArchiveNames(m_folder.File("src\\archive\\Job2\\")));
        EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    }
}

// Recordings put into an earlier run's archive folder since: the walk leaves
// the folder out, and the run names each of them as left out, where it lies;
// the archive's own copies (numbered or not) are not named, and nothing there
// is archived or deleted.
TEST_F(ArchiveManagerTest, RecordingsPutIntoALoggedArchiveFolderAreNamed) {
    MakeTree();
    const std::string archive = m_folder.File("src\\archive\\Job1");
    CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
    job.SetTarget(archive.c_str());
    Run(job);
    ASSERT_EQ(5, Progress().archived);
    Treat();
    CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
    const std::vector<std::string> copies = ArchiveNames(archive + "\\");
    ASSERT_NE(copies.end(), std::find(copies.begin(), copies.end(), "AGENT1-0001 (2).zel"))
        << ::testing::PrintToString(copies);

    const std::string putA =
        Write("archive\\Job1\\incoming\\AGENT5-0005.zel", "AGENT5", kMarch2024);
    const std::string putB = Write("archive\\Job1\\AGENT6-0006.zel", "AGENT6", kJuly2023);
    ASSERT_TRUE(WriteWholeFile(archive + "\\incoming\\notes.txt", "not a recording"));
    const std::string bytesA = ReadWholeFile(putA);
    theApp.m_prompts.clear();
    Run(job);
    EXPECT_EQ(0, Progress().handed);
    EXPECT_EQ(0, Progress().archived);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& message = theApp.m_prompts[0];
    EXPECT_EQ(0u, message.find("ArchiveManager - 2 recording(s) not archived")) << message;
    for (const std::string& put : {putA, putB})
        EXPECT_NE(std::string::npos,
                  message.find("\n" + put + " - " + DescribeLeftOut(ArchiveLeftOut::kInArchive)))
            << message;
    std::vector<std::string> skipped;
    for (const CKWString& path : m_manager->GetFirstJob()->GetSkippedFiles())
        skipped.emplace_back(path);
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ((std::vector<std::string>{putB, putA}), skipped);
    EXPECT_TRUE(Treat().empty());
    EXPECT_EQ(bytesA, ReadWholeFile(putA));
    EXPECT_TRUE(FileExists(putB));
    EXPECT_EQ(copies.size() + 2, ArchiveNames(archive + "\\").size()) << "the copies stay";
}

// The bytes of every file below folder (no trailing backslash), by their
// paths relative to it; the mark of a folder archive left out.
std::map<std::string, std::string> TreeBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::function<void(const std::string&)> walk = [&](const std::string& relative) {
        for (const std::string& name : FolderNames(folder + "\\" + relative)) {
            const std::string path = folder + "\\" + relative + name;
            if (::GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
                walk(relative + name + "\\");
            else if (relative + name != kArchiveFolderMarkName)
                files[relative + name] = ReadWholeFile(path);
        }
    };
    walk("");
    return files;
}

// Recordings put into an earlier run's archive folder under the names of its
// copies, the log read back from its file: one over a copy, of another size
// or of the copy's size and another call, one with a number the archiver
// would give, one below the archive under a copy's name. They are no copies
// of the archive's: the run names each of them, and archives and deletes
// none; the archive's own copies are not named.
TEST_F(ArchiveManagerTest, RecordingsPutIntoAnArchiveFolderUnderACopysNameAreNamed) {
    MakeTree();
    const std::string archive = m_folder.File("src\\archive\\Job1");
    CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
    job.SetTarget(archive.c_str());
    Run(job);
    ASSERT_EQ(5, Progress().archived);
    Treat();
    CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
    ASSERT_TRUE(Tell(CArchiveLogger::GetInstance()->Save()).saved);
    CArchiveLogger::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(m_folder.File("archive.log").c_str());
    ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
    const std::string copy = ReadWholeFile(archive + "\\AGENT2-0002.zel");

    const std::vector<std::string> put = {
        Write("archive\\Job1\\AGENT1-0001.zel", "AGENT1", kMarch2024, 5000),
        Write("archive\\Job1\\AGENT2-0002.zel", "AGENT2", kMarch2024),
        Write("archive\\Job1\\AGENT1-0001 (3).zel", "AGENT1", kMarch2024 + 3600),
        Write("archive\\Job1\\incoming\\AGENT4-0004.zel", "AGENT4", kJuly2023),
    };
    ASSERT_EQ(copy.size(), ReadWholeFile(put[1]).size());
    ASSERT_NE(copy, ReadWholeFile(put[1]));
    std::map<std::string, std::string> before = TreeBytes(archive);
    theApp.m_prompts.clear();
    Run(job);
    EXPECT_EQ(0, Progress().handed);
    ASSERT_EQ(1u, theApp.m_prompts.size());
    const std::string& message = theApp.m_prompts[0];
    EXPECT_EQ(0u, message.find("ArchiveManager - 4 recording(s) not archived")) << message;
    for (const std::string& path : put)
        EXPECT_NE(std::string::npos,
                  message.find("\n" + path + " - " + DescribeLeftOut(ArchiveLeftOut::kInArchive)))
            << message;
    std::vector<std::string> skipped;
    for (const CKWString& path : m_manager->GetFirstJob()->GetSkippedFiles())
        skipped.emplace_back(path);
    std::sort(skipped.begin(), skipped.end());
    std::vector<std::string> expected = put;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, skipped);
    EXPECT_TRUE(Treat().empty());
    EXPECT_TRUE(before == TreeBytes(archive)) << "the archive folder changed";
}

// A folder made after an earlier run's archive folder was deleted, and given
// that folder's identity (Linux reuses the inode of a deleted folder): it
// holds none of the archive's copies, so it is no archive, and the run
// archives its recordings.
TEST_F(ArchiveManagerTest, AFolderGivenADeletedArchiveFoldersIdentityIsWalked) {
    Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
    Write("sub\\AGENT2-0002.zel", "AGENT2", kJuly2023);
    const std::string archive = m_folder.File("src\\archive\\Job1");
    CJobArchListEntry job = Job({Src()}, kStructureNone, kMediaDelete);
    job.SetTarget(archive.c_str());
    Run(job);
    ASSERT_EQ(2, Progress().archived);
    Treat();
    CArchiveLogger::GetInstance()->AddJob(*m_manager->GetFirstJob());
    ASSERT_TRUE(Tell(CArchiveLogger::GetInstance()->Save()).saved);
    SFileIdentity logged;
    ASSERT_TRUE(IdentityOfPath(archive.c_str(), &logged));

    RemoveFolderTree(archive);
    const std::string day2 = m_folder.File("src\\day2");
    ASSERT_TRUE(::CreateDirectoryA(day2.c_str(), nullptr));
    SFileIdentity made;
    ASSERT_TRUE(IdentityOfPath(day2.c_str(), &made));
    // The file system reuses the inode now and then, here about one time in
    // five: where it gave the new folder another, the log is given the new
    // folder's identity as the old one's.
    const std::string log = m_folder.File("archive.log");
    if (made != logged) {
        const auto element = [](const SFileIdentity& identity) {
            std::ostringstream text;
            text << std::hex << "<folder_id>" << identity.volume << ":" << identity.index << "<";
            return text.str();
        };
        std::string text = ReadWholeFile(log);
        const size_t at = text.find(element(logged));
        ASSERT_NE(std::string::npos, at) << text;
        text.replace(at, element(logged).size(), element(made));
        ASSERT_TRUE(WriteWholeFile(log, text));
    }
    CArchiveLogger::DeleteInstance();
    CArchiveLogger::GetInstance()->SetFilePath(log.c_str());
    ASSERT_TRUE(ReadWhole(Tell(CArchiveLogger::GetInstance()->Load(true))));
    const std::vector<SLoggedFolderArchive> archives =
        CArchiveLogger::GetInstance()->GetFolderArchives();
    ASSERT_EQ(1u, archives.size());
    ASSERT_TRUE(archives[0].identified);
    ASSERT_TRUE(archives[0].identity == made);

    const std::vector<std::string> recordings = {
        Write("day2\\AGENT1-0003.zel", "AGENT1", kMarch2024 + 60),
        Write("day2\\AGENT2-0004.zel", "AGENT2", kMarch2024 + 120),
        Write("day2\\AGENT3-0005.zel", "AGENT3", kMarch2024 + 180)};
    job.SetTarget(m_folder.File("src\\archive\\Job2").c_str());
    theApp.m_prompts.clear();
    Run(job);
    EXPECT_EQ(3, Progress().handed);
    EXPECT_EQ(3, Progress().archived);
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    EXPECT_TRUE(Treat().empty());
    for (const std::string& recording : recordings)
        EXPECT_FALSE(FileExists(recording)) << recording;
    EXPECT_EQ(3u, TreeBytes(m_folder.File("src\\archive\\Job2")).size());
}

// An archive inside the space it archives, and the archive log emptied or
// damaged before the next run: while this program, which read the log, runs
// (its run reads the log again), and at a start. The run archives only the
// new recordings, and the earlier archive stays whole: the log knows it, or
// else the mark its run left in its folder. The log names both archives, save
// where nothing of the earlier one could be read from it at a start.
TEST_F(ArchiveManagerTest, ALogEmptiedOrDamagedTakesNoEarlierArchiveApart) {
    int round = 0;
    for (const SLogDamage& damage : kLogDamages) {
        for (const bool atStart : {false, true}) {
            SCOPED_TRACE(std::string(damage.name) + (atStart ? ", at a start" : ", while it runs"));
            const std::string space = "space" + std::to_string(++round);
            const std::string log = m_folder.File(space + ".log");
            LogAt(log);
            WriteVersions(space, 1, 3);
            Write(space + "\\same\\AGENT1-0001.zel", "AGENT1", kJuly2023);
            CJobArchListEntry job = Job({Src() + "\\" + space}, kStructureNone, kMediaDelete);
            const std::string job1 = m_folder.File("src\\" + space + "\\archive\\Job1");
            job.SetTarget(job1.c_str());
            Run(job);
            ASSERT_EQ(4, Progress().archived);
            Treat();
            ASSERT_TRUE(LogTheRun());
            const std::map<std::string, std::string> job1Copies = TreeBytes(job1);
            ASSERT_EQ(4u, job1Copies.size());

            ASSERT_TRUE(WriteWholeFile(log, damage.make(ReadWholeFile(log))));
            if (atStart) {
                Tell(LogAt(log)->Load(true));
            }
            WriteVersions(space, 4, 6);
            const std::string job2 = m_folder.File("src\\" + space + "\\archive\\Job2");
            job.SetTarget(job2.c_str());
            theApp.m_prompts.clear();
            Run(job);
            EXPECT_EQ(3, Progress().handed);
            EXPECT_EQ(3, Progress().archived);
            EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
            EXPECT_TRUE(Treat().empty());
            EXPECT_TRUE(job1Copies == TreeBytes(job1)) << "the earlier archive was taken apart";
            EXPECT_EQ(3u, TreeBytes(job2).size());
            ASSERT_TRUE(LogTheRun());
            CArchiveLogger* reopened = LogAt(log);
            ASSERT_TRUE(ReadWhole(Tell(reopened->Load(true))));
            std::vector<std::string> targets;
            for (int i = 0; i < reopened->GetJobCount(); ++i)
                targets.emplace_back(reopened->GetJob(i)->GetTarget());
            std::sort(targets.begin(), targets.end());
            if (atStart && !damage.allJobsRead) {
                EXPECT_EQ(std::vector<std::string>{job2}, targets);
            } else {
                EXPECT_EQ((std::vector<std::string>{job1, job2}), targets);
            }
        }
    }
}

// Where a NUL byte took the place of a letter of the first archived
// recording's path in the log.
struct SLostLetter {
    const char* name;
    ArchiveType type;
    // The letter's place in the path's text, counted from its end.
    size_t fromEnd;
    bool atStart; // read at a start, else by the next run of the program that wrote it
};

// In the log's first path ("...\versions\AGENT1-000N.zel"): the name's last
// digit, and the folder's "v".
const size_t kInTheName = 5;
const size_t kInAFolder = 24;
const SLostLetter kLostLetters[] = {
    {"in the name, read by the next run", kArchiveDisk, kInTheName, false},
    {"in the name, read at a start", kArchiveDisk, kInTheName, true},
    {"in a folder, read by the next run", kArchiveDisk, kInAFolder, false},
    {"in a folder, read at a start", kArchiveDisk, kInAFolder, true},
    {"in the name of a ZIP's recording, read by the next run", kArchiveZip, kInTheName, false},
};

// A NUL byte in place of a letter of a path in the log, which the disk may
// have put there: the path the log holds again is the one it held, told by
// what this program holds, or else by the original or the copy on the disk.
// The earlier job is neither taken for another (logged twice) nor named by
// another path, and no copy of its archive is named as left out; the next run
// archives only the new recordings.
TEST_F(ArchiveManagerTest, ALetterLostFromALoggedPathTakesNoJobForAnother) {
    int round = 0;
    for (const SLostLetter& lost : kLostLetters) {
        SCOPED_TRACE(lost.name);
        const std::string space = "lost" + std::to_string(++round);
        const std::string log = m_folder.File(space + ".log");
        LogAt(log);
        WriteVersions(space, 1, 3);
        const bool zip = lost.type == kArchiveZip;
        CJobArchListEntry job =
            Job({Src() + "\\" + space}, kStructureNone, kMediaDelete, lost.type);
        const std::string job1 =
            m_folder.File("src\\" + space + "\\archive\\Job1") + (zip ? ".zip" : "");
        MakeFolders(m_folder.File("src\\" + space + "\\archive"));
        job.SetTarget(job1.c_str());
        Run(job);
        ASSERT_EQ(3, Progress().archived);
        Treat();
        ASSERT_TRUE(LogTheRun());
        const CJobArchListEntry written = *CArchiveLogger::GetInstance()->GetJob(0);
        const std::map<std::string, std::string> job1Copies = TreeBytes(job1);

        std::string damaged = ReadWholeFile(log);
        const size_t end = damaged.find("</file>");
        ASSERT_NE(std::string::npos, end);
        const char letter = damaged[end - lost.fromEnd];
        ASSERT_TRUE(lost.fromEnd == kInTheName ? std::isdigit(static_cast<unsigned char>(letter))
                                               : letter == 'v')
            << letter;
        damaged[end - lost.fromEnd] = '\0';
        ASSERT_TRUE(WriteWholeFile(log, damaged));
        if (lost.atStart) {
            Tell(LogAt(log)->Load(true));
        }
        WriteVersions(space, 4, 5);
        const std::string job2 = m_folder.File("src\\" + space + "\\archive\\Job2");
        job.SetTarget(job2.c_str());
        job.SetArchiveType(kArchiveDisk);
        theApp.m_prompts.clear();
        Run(job);
        EXPECT_EQ(2, Progress().handed);
        EXPECT_EQ(2, Progress().archived);
        EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
        EXPECT_TRUE(Treat().empty());
        EXPECT_TRUE(job1Copies == TreeBytes(job1)) << "the earlier archive was taken apart";
        ASSERT_TRUE(LogTheRun());

        CArchiveLogger* reopened = LogAt(log);
        ASSERT_TRUE(ReadWhole(Tell(reopened->Load(true))));
        EXPECT_EQ(2, reopened->GetJobCount()) << "a job taken for another";
        const CJobArchListEntry* read = nullptr;
        for (int i = 0; i < reopened->GetJobCount(); ++i) {
            if (std::string(reopened->GetJob(i)->GetTarget()) == job1)
                read = reopened->GetJob(i);
        }
        ASSERT_NE(nullptr, read);
        ASSERT_EQ(written.GetFileCount(), read->GetFileCount());
        for (int i = 0; i < written.GetFileCount(); ++i)
            EXPECT_STREQ(written.GetFile(i)->GetPath(), read->GetFile(i)->GetPath());
    }
}

// A job whose source is the folder of an earlier folder archive, which the
// log does not know (emptied, or another machine's), with the originals to
// be deleted: the mark its run left in it tells it for an archive, so its
// copies are neither archived again nor deleted; a recording put there since
// is named as left out, with why.
TEST_F(ArchiveManagerTest, ASourceThatIsAnEarlierArchiveIsNotTakenApart) {
    MakeTree();
    const std::string earlier = m_folder.File("earlier");
    CJobArchListEntry job = Job({Src()}, kStructureUserId, kMediaDelete);
    job.SetTarget(earlier.c_str());
    Run(job);
    ASSERT_EQ(5, Progress().archived);
    Treat();
    const std::map<std::string, std::string> copies = TreeBytes(earlier);
    ASSERT_EQ(5u, copies.size());
    const std::string stray = earlier + "\\AGENT9-0009.zel";
    ASSERT_TRUE(WriteWholeFile(stray, MakeRecordingBytes("AGENT9", kMarch2024, 100, 9)));
    CArchiveLogger::GetInstance()->Clear();

    job = Job({earlier}, kStructureNone, kMediaDelete);
    theApp.m_prompts.clear();
    Run(job);
    EXPECT_EQ(0, Progress().handed);
    EXPECT_TRUE(Treat().empty());
    EXPECT_TRUE(TargetFiles().empty());
    std::map<std::string, std::string> now = TreeBytes(earlier);
    EXPECT_EQ(1u, now.erase("AGENT9-0009.zel"));
    EXPECT_TRUE(copies == now) << "the earlier archive was taken apart";
    ASSERT_EQ(1u, theApp.m_prompts.size());
    EXPECT_NE(std::string::npos,
              theApp.m_prompts[0].find(stray + " - it lies in the folder of an earlier archive"))
        << theApp.m_prompts[0];
}

// Originals that the treatment cannot delete or strip stay, and the treatment
// names each with why: a read-only recording (Wine, as Windows, refuses to
// delete it, even for root), one another program holds open without letting
// it go, one in a folder made immutable (chattr +i; a folder that is merely
// read-only stops no delete by root). The others are treated.
TEST_F(ArchiveManagerTest, OriginalsThatCannotBeTreatedAreNamedWithWhy) {
    struct SCase {
        int processing;
        bool readOnly; // Wine replaces a read-only file by a rename all the same
    } cases[] = {{kMediaDelete, true}, {kMediaRemoveAudio, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.processing);
        RemoveFolderTree(Src());
        RemoveFolderTree(Target());
        const std::string fine = Write("AGENT1-0001.zel", "AGENT1", kMarch2024);
        const std::string readOnly = Write("AGENT2-0002.zel", "AGENT2", kMarch2024);
        const std::string held = Write("AGENT3-0003.zel", "AGENT3", kMarch2024);
        const std::string fixed = Write("fixed\\AGENT4-0004.zel", "AGENT4", kMarch2024);
        Run(Job({Src()}, kStructureNone, c.processing));
        ASSERT_EQ(4u, Archived().size());

        std::vector<std::string> expected = {held};
        if (c.readOnly) {
            ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
            expected.push_back(readOnly);
        }
        HANDLE hold = ::CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, hold);
        const std::string folder = m_folder.File("src\\fixed");
        const bool immutable = HostTools::RunHost("chattr +i " + HostTools::HostQuoted(folder)).ok;
        if (immutable)
            expected.push_back(fixed);
        const std::vector<SUntreatedOriginal> untreated = Treat();
        ::CloseHandle(hold);
        if (immutable)
            HostTools::RunHost("chattr -i " + HostTools::HostQuoted(folder));
        ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!immutable)
            std::printf("chattr +i is not permitted here: the immutable folder is not tried\n");

        std::vector<std::string> named;
        for (const SUntreatedOriginal& original : untreated) {
            named.emplace_back(original.path);
            EXPECT_FALSE(original.reason.IsEmpty()) << original.path;
        }
        std::sort(named.begin(), named.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, named);
        EXPECT_EQ(untreated.size(), m_manager->GetUntreatedOriginals().size());
        for (const std::string& path : expected)
            EXPECT_LT(kFixtureRecordSize, ReadWholeFile(path).size()) << path << " was treated";
        if (c.processing == kMediaDelete)
            EXPECT_FALSE(FileExists(fine));
        else
            EXPECT_EQ(kFixtureRecordSize, ReadWholeFile(fine).size());
    }
}

TEST(ArchiverHolderTest, KeepsTheArchiverWhileTheTypeStaysAndRefusesUnknownTypes) {
    SArchiverHolder holder;
    EXPECT_EQ(kArchiveUnsupported, holder.Select("C:\\a.zip", kArchiveNone, 0, nullptr));
    EXPECT_EQ(nullptr, holder.GetArchiver());
    ASSERT_EQ(0, holder.Select("C:\\a.zip", kArchiveZip, 650, nullptr));
    IArchiver* zip = holder.GetArchiver();
    ASSERT_NE(nullptr, zip);
    EXPECT_EQ(650, zip->GetSizeLimit());
    ASSERT_EQ(0, holder.Select("C:\\b.zip", kArchiveZip, 0, nullptr));
    EXPECT_EQ(zip, holder.GetArchiver());
    EXPECT_EQ(0, zip->GetSizeLimit());
    EXPECT_STREQ("C:\\b.zip", holder.GetTarget());
    for (int type : {0, 4, -1})
        EXPECT_EQ(kArchiveUnsupported,
                  holder.Select("C:\\c", static_cast<ArchiveType>(type), 0, nullptr))
            << type;
    EXPECT_EQ(zip, holder.GetArchiver());
    EXPECT_EQ(kArchiveZip, holder.GetType());
    ASSERT_EQ(0, holder.Select("C:\\d", kArchiveDisk, 0, nullptr));
    EXPECT_NE(nullptr, dynamic_cast<CDiskArchiver*>(holder.GetArchiver()));
    EXPECT_EQ(kArchiveDisk, holder.GetType());
}

TEST_F(ArchiveManagerTest, ATargetThatCannotBeWrittenDeletesNothing) {
    MakeTree();
    ASSERT_TRUE(WriteWholeFile(Target(), "a file where the archive folder should be"));
    Run(Job({Src()}, 0, kMediaDelete));
    EXPECT_TRUE(Archived().empty());
    EXPECT_EQ(0, Progress().archived);
    m_manager->ProcessOriginals(nullptr);
    for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
        EXPECT_TRUE(FileExists(source)) << source;
}

TEST_F(ArchiveManagerTest, AScheduledDeleteTreatsOnlyConfirmedUnchangedFiles) {
    MakeTree();
    // As the schedule does at Done: the job takes the archived files.
    m_sink.m_onDone = [&](CJobArchListEntry* job) {
        std::vector<CArchiveFileListEntry> files;
        m_manager->GetArchivedFiles(files, false);
        job->ClearFiles();
        for (const CArchiveFileListEntry& file : files)
            job->AddFile(file);
        // A recording that changed since it was archived, and one the archive
        // does not hold, slipped into the job.
        ASSERT_TRUE(WriteWholeFile(m_sub, ReadWholeFile(m_sub) + "more audio"));
        CKWFileListEntry stranger;
        stranger.SetPath(m_folder.File("src\\notes.txt").c_str());
        job->AddFile(stranger);
        m_manager->ProcessOriginals(job);
    };
    Run(Job({Src()}, 0, kMediaDelete), 1);
    for (const std::string& gone : {m_top, m_same, m_encrypted, m_inFolderZel})
        EXPECT_FALSE(FileExists(gone)) << gone;
    EXPECT_TRUE(FileExists(m_sub)) << "changed since it was archived, yet deleted";
    EXPECT_TRUE(FileExists(m_folder.File("src\\notes.txt")));
    EXPECT_EQ(5u, TargetFiles().size());
    EXPECT_EQ(nullptr, m_manager->GetFirstJob()) << "the jobs go after the run";
}

TEST_F(ArchiveManagerTest, ARecordingChangedAfterItsCopyIsNotDeleted) {
    MakeTree();
    // After the first copy, before the run ends, the first recording grows:
    // its copy no longer holds it.
    bool changed = false;
    m_sink.m_onStep = [&](int percent) {
        if (percent > 0 && !changed) {
            changed = true;
            ASSERT_TRUE(FileExists(Target() + "\\AGENT1-0001.zel"));
            ASSERT_TRUE(WriteWholeFile(m_top, ReadWholeFile(m_top) + "late audio"));
        }
    };
    Run(Job({m_top, m_sub}, 0, kMediaDelete));
    ASSERT_TRUE(changed);
    EXPECT_EQ(2u, Archived().size());
    m_manager->ProcessOriginals(nullptr);
    EXPECT_TRUE(FileExists(m_top)) << "deleted, though its copy lacks what it gained";
    EXPECT_FALSE(FileExists(m_sub));
}

TEST_F(ArchiveManagerTest, StripAudioKeepsTheHeaderAndLeavesWhatItCannotTreat) {
    MakeTree();
    const std::string locked = Write("locked.zel", "L", kMarch2024);
    const std::string blocked = Write("blocked.zel", "B", kMarch2024);
    std::map<std::string, std::string> before;
    for (const std::string& path : {m_top, m_sub, m_encrypted, locked, blocked})
        before[path] = ReadWholeFile(path);
    Run(Job({m_top, m_sub, m_encrypted, locked, blocked}, 0, kMediaRemoveAudio));
    ASSERT_EQ(5u, Archived().size());
    // The new header cannot be written beside the recording.
    MakeFolders(blocked + ".strip~\\in the way");
    HANDLE lock =
        ::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    const std::vector<SUntreatedOriginal> untreated = m_manager->ProcessOriginals(nullptr);
    ::CloseHandle(lock);

    for (const std::string& path : {m_top, m_sub})
        EXPECT_EQ(before[path].substr(0, kFixtureRecordSize), ReadWholeFile(path)) << path;
    for (const std::string& path : {m_encrypted, locked, blocked})
        EXPECT_EQ(before[path], ReadWholeFile(path)) << path << " was changed";
    // Each one left whole is named, with why.
    std::map<std::string, std::string> named;
    for (const SUntreatedOriginal& original : untreated)
        named[static_cast<const char*>(original.path)] = static_cast<const char*>(original.reason);
    ASSERT_EQ(3u, named.size());
    EXPECT_EQ("its header cannot be read (encrypted, or damaged)", named[m_encrypted]);
    EXPECT_EQ("its header cannot be written beside it", named[blocked]);
    EXPECT_FALSE(named[locked].empty());
    EXPECT_NE(named[m_encrypted], named[locked]) << "held by another program, not unreadable";
    EXPECT_EQ(1, m_manager->GetFirstJob()->GetOriginalsProcessed());
}

// Every field of a header as it reads, the layout's own version and length
// left out.
std::string HeaderFields(const std::string& path) {
    CKWRecordFileHdr header;
    if (header.LoadFromFile(path.c_str(), nullptr) == 0)
        return "unreadable";
    int start = 0, end = 0;
    const bool bookmark = header.GetBookmark(&start, &end);
    return std::string(header.GetCallerId()) + "|" + std::string(header.GetComment()) + "|" +
           std::string(header.GetUserId()) + "|" + std::string(header.GetRecorderType()) + "|" +
           std::to_string(header.GetFormat()) + "|" + std::to_string(header.GetImportant()) + "|" +
           std::to_string(header.GetStartTime()) + "|" + std::to_string(header.GetDuration()) +
           "|" + std::to_string(header.GetRecordType()) + "|" +
           std::to_string(header.GetSecondDuration()) + "|" +
           (bookmark ? std::to_string(start) + "-" + std::to_string(end) : "no bookmark");
}

// Removing the audio of a recording with an old or short header writes the
// header whole, as the current version: no audio follows it to be kept in
// place, and every field reads back as it was.
TEST_F(ArchiveManagerTest, StripAudioWritesAnOldOrShortHeaderWhole) {
    RecordingFields fields;
    fields.callerId = "+44 20 7946 0000";
    fields.startTime = kMarch2024;
    fields.duration = 75;
    fields.important = 1;
    fields.format = 1;
    fields.userId = "AGENT9";
    fields.recordType = 2;
    fields.recorderType = "Zel R4";
    fields.secondDuration = 12;
    CKWRecordFileHdr marked;
    marked.SetComment("call back before noon");
    ASSERT_TRUE(marked.SetBookmark(5, 9));
    fields.comment = static_cast<const char*>(marked.GetComment());
    const struct {
        const char* what;
        std::string header;
    } cases[] = {
        {"version 3 of 1180 bytes", MakeHeaderV2to4(3, 1180, fields)},
        {"version 2 of 600 bytes", MakeHeaderV2to4(2, 600, fields)},
        {"version 4 of 1300 bytes", MakeHeaderV2to4(4, 1300, fields)},
        {"version 1", MakeHeaderV1(fields)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveFolderTree(Src());
        RemoveFolderTree(Target());
        const std::string path = m_folder.File("src\\AGENT9-0009.zel");
        ASSERT_TRUE(WriteFileMakingFolders(path, c.header + std::string(8000, 'a')));
        const std::string before = HeaderFields(path);
        ASSERT_NE("unreadable", before);
        Run(Job({path}, 0, kMediaRemoveAudio));
        ASSERT_EQ(1u, Archived().count(path));
        m_manager->ProcessOriginals(nullptr);

        const std::string after = ReadWholeFile(path);
        ASSERT_EQ(kFixtureRecordSize, after.size());
        CKWRecordFileHdr header;
        EXPECT_EQ(kFixtureRecordSize, header.LoadFromFile(path.c_str(), nullptr));
        EXPECT_EQ(4u, header.GetVersion());
        EXPECT_EQ(kFixtureRecordSize, header.GetHeaderLength());
        EXPECT_EQ(before, HeaderFields(path));
        EXPECT_FALSE(FileExists(path + ".strip~"));
    }
}

// A run that was cut off (the process ended) leaves its temporary files: the
// new ZIP archive beside the old one, the image writer's, a header written to
// take a recording's place. The next run into that archive over those
// recordings removes them, even when it archives nothing new, and touches
// nothing else.
TEST_F(ArchiveManagerTest, TheNextRunRemovesWhatACutOffRunLeft) {
    MakeTree();
    CJobArchListEntry logged;
    logged.SetTime(1000);
    for (const std::string& path : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel}) {
        CKWFileListEntry entry;
        entry.SetPath(path.c_str());
        logged.AddFile(entry);
    }
    CArchiveLogger::GetInstance()->AddJob(logged);
    const struct {
        ArchiveType type;
        const char* target;
        std::vector<std::string> left; // the run's own temporary names
        std::vector<std::string> kept; // like them, but not theirs
    } cases[] = {
        {kArchiveZip,
         "calls.zip",
         {"calls.zip.partial~"},
         {"calls.zip.partial", "other.zip.partial~", "calls.zip.partial~.zel"}},
        {kArchiveIso,
         "calls.iso",
         {"calls.iso.partial", "calls.iso.1.partial", "calls.iso.42.partial"},
         {"calls.iso.partial~", "calls.iso.x.partial", "other.iso.partial"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::vector<std::string> stripLeft = {m_top + ".strip~", m_sub + ".strip~"};
        const std::vector<std::string> stripKept = {m_folder.File("src\\gone-0001.zel.strip~"),
                                                    m_folder.File("src\\notes.txt.strip~"),
                                                    m_top + ".part~", m_sub + ".strip"};
        std::map<std::string, std::string> kept;
        for (const std::string& name : c.kept)
            kept[m_folder.File(name)] = "kept " + name;
        for (const std::string& path : stripKept)
            kept[path] = "kept " + path;
        for (const std::string& path : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
            kept[path] = ReadWholeFile(path);
        std::vector<std::string> left = stripLeft;
        for (const std::string& name : c.left)
            left.push_back(m_folder.File(name));
        for (const std::string& path : left)
            ASSERT_TRUE(WriteWholeFile(path, "left by a run that was cut off"));
        for (const auto& file : kept)
            ASSERT_TRUE(WriteWholeFile(file.first, file.second));
        // A folder of such a name is not the run's.
        MakeFolders(m_same + ".strip~");

        CJobArchListEntry job = Job({Src()}, 0, kMediaKeep, c.type);
        job.SetTarget(m_folder.File(c.target).c_str());
        job.SetSelectionType(kSelectUnarchived);
        Run(job);
        EXPECT_EQ(0, Progress().handed);
        for (const std::string& path : left)
            EXPECT_FALSE(FileExists(path)) << path;
        for (const auto& file : kept)
            EXPECT_EQ(file.second, ReadWholeFile(file.first)) << file.first;
        EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY,
                  ::GetFileAttributesA((m_same + ".strip~").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_FALSE(FileExists(m_folder.File(c.target)));
    }
}

TEST_F(ArchiveManagerTest, CancelDuringTheWalkArchivesAndTreatsNothing) {
    MakeTree();
    m_sink.m_onStep = [&](int percent) {
        if (percent == 0)
            m_manager->CancelRun(); // from the worker itself
    };
    Run(Job({m_folder.File("src\\sub"), Src()}, 0, kMediaDelete));
    ASSERT_NE(nullptr, m_sink.m_doneJob);
    EXPECT_TRUE(Archived().empty());
    EXPECT_FALSE(FileExists(Target()));
    m_manager->ProcessOriginals(nullptr);
    EXPECT_TRUE(FileExists(m_sub));

    // The next run is whole again and does not copy the cancelled job's files twice.
    m_sink.m_onStep = nullptr;
    Run(Job({Src()}));
    EXPECT_EQ(5u, Archived().size());
    EXPECT_EQ(5u, TargetFiles().size());
}

TEST_F(ArchiveManagerTest, CancelDuringTheCopyTreatsOnlyWhatWasConfirmed) {
    MakeTree();
    m_sink.m_onStep = [&](int percent) {
        if (percent > 0)
            m_manager->CancelRun();
    };
    Run(Job({m_top, m_sub, m_same, m_encrypted, m_inFolderZel}, 0, kMediaDelete));
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    ASSERT_EQ(1u, archived.size());
    EXPECT_EQ(1, Progress().archived);
    EXPECT_EQ(1u, TargetFiles().size());
    m_manager->ProcessOriginals(nullptr);
    int left = 0;
    for (const std::string& source : {m_top, m_sub, m_same, m_encrypted, m_inFolderZel})
        left += FileExists(source) ? 1 : 0;
    EXPECT_EQ(4, left);
    EXPECT_FALSE(FileExists(archived.begin()->first));
}

TEST_F(ArchiveManagerTest, ClearJobsDuringARunCancelsItWithoutHanging) {
    for (int i = 0; i < 40; ++i)
        Write("A-" + std::to_string(i) + ".zel", "A", kMarch2024, 256 * 1024);
    m_manager->AddJob(Job({Src()}, 0, kMediaDelete), &m_sink);
    m_manager->Start(0);
    const DWORD start = ::GetTickCount();
    m_manager->ClearJobs();
    EXPECT_LT(::GetTickCount() - start, 5000u);
    EXPECT_TRUE(m_sink.WaitDone());
    EXPECT_EQ(nullptr, m_manager->GetFirstJob());
    // What the cancelled run did archive is whole.
    for (const auto& file : Archived()) {
        bool found = false;
        for (const std::string& copy : TargetFiles())
            found = found || ReadWholeFile(Target() + "\\" + copy) == ReadWholeFile(file.first);
        EXPECT_TRUE(found) << file.first;
    }
}

// A message box of the worker, owned by a window of the thread that cancels,
// sends to that thread before the worker can end.
TEST_F(ArchiveManagerTest, ClearJobsTakesWhatTheWorkerSendsWhileItWaits) {
    MakeTree();
    HWND window =
        ::CreateWindowA("STATIC", "owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    HANDLE inStep = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE cancelling = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool sent = false;
    m_sink.m_onStep = [&](int percent) {
        if (percent != 0 || sent)
            return;
        ::SetEvent(inStep);
        ::WaitForSingleObject(cancelling, 10000);
        ::Sleep(100); // the user-interface thread is in ClearJobs by now
        DWORD_PTR result = 0;
        sent = ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 20000, &result) != 0;
    };
    m_manager->ClearJobs();
    m_manager->AddJob(Job({Src()}), &m_sink);
    m_manager->Start(0);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(inStep, 10000));
    ::SetEvent(cancelling);
    const DWORD start = ::GetTickCount();
    m_manager->ClearJobs();
    EXPECT_TRUE(sent);
    EXPECT_LT(::GetTickCount() - start, 10000u);
    EXPECT_TRUE(m_sink.WaitDone());
    ::CloseHandle(inStep);
    ::CloseHandle(cancelling);
    ::DestroyWindow(window);
}

TEST_F(ArchiveManagerTest, AJobThatThrowsIsReportedAndTheRunStillEnds) {
    MakeTree();
    const struct {
        const char* what;
        std::function<void()> thrower;
    } cases[] = {
        {"disk on fire", [] { throw std::runtime_error("disk on fire"); }},
        {"no-space.zel",
         [] { AfxThrowFileException(CFileException::diskFull, 112, "no-space.zel"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_prompts.clear();
        m_sink.m_doneJob = nullptr;
        m_sink.m_onStep = [&](int percent) {
            if (percent == 0)
                c.thrower();
        };
        Run(Job({Src()}, 0, kMediaDelete));
        ASSERT_NE(nullptr, m_sink.m_doneJob);
        ASSERT_EQ(1u, theApp.m_prompts.size());
        EXPECT_NE(std::string::npos, theApp.m_prompts[0].find(c.what)) << theApp.m_prompts[0];
        EXPECT_TRUE(Archived().empty());
        m_manager->ProcessOriginals(nullptr);
        EXPECT_TRUE(FileExists(m_top));
    }
}

TEST_F(ArchiveManagerTest, EachRunListsOnlyItsOwnFiles) {
    MakeTree();
    Run(Job({m_top}));
    EXPECT_EQ(1u, Archived().count(m_top));
    // The singleton starts again after a run, with an empty list.
    Run(Job({m_sub}, 0, kMediaDelete), 1);
    const std::map<std::string, CArchiveFileListEntry> archived = Archived();
    EXPECT_EQ(1u, archived.size());
    EXPECT_EQ(1u, archived.count(m_sub));
    // A job that names the earlier run's file too treats only this run's.
    CJobArchListEntry both = Job({m_top, m_sub}, 0, kMediaDelete);
    m_manager->ProcessOriginals(&both);
    EXPECT_TRUE(FileExists(m_top)) << "a file of the earlier run was treated";
    EXPECT_FALSE(FileExists(m_sub));
}

} // namespace
