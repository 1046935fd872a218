// Tests of the archive log: "archive.log" byte by byte and read back whatever
// its texts hold, a log of the older unescaped layout, a file that cannot be
// parsed set aside and never saved over, the jobs of a damaged log read as far
// as they can be (a megabyte of NUL bytes among them, and letters of paths
// lost to them), a folder archive known by its folder's identity (renamed,
// logged by an older version, its job deleted), an emptied log, a save that
// fails midway, the lookups by path and call id (also while another thread
// appends) and the hook through which the call list and the search ask; two
// programs on one file (child processes): what each adds, deletes and edits
// merged, saves at the same time, a lock held too long and a killed holder's
// lock.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "ArchiveTestFiles.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveLogLookup.h"
#include "ArchiveLogger.h"
#include "ArchiveLookup.h"
#include "ArchiveTypes.h"
#include "CrossProcessLock.h"
#include "JobArchListEntry.h"
#include "ResultSort.h"
#include "ScoredFileListEntry.h"

#include "Common/KWSysUtils.h"
#include "Common/OXParser.h"
#include "Common/SharedFile.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A recording as the log keeps it: its call id (start time) and path.
struct SCall {
    LONG callId;
    std::string path;
};

CKWFileListEntry Recording(LONG callId, const std::string& path) {
    CKWFileListEntry entry;
    entry.SetPath(path.c_str());
    entry.m_startTime = callId;
    return entry;
}

CJobArchListEntry MakeJob(LONG time, ArchiveType type, const std::string& target,
                          const std::string& comment, const std::vector<SCall>& calls) {
    CJobArchListEntry job;
    job.SetTime(time);
    job.SetArchiveType(type);
    job.SetTarget(target.c_str());
    job.SetComment(comment.c_str());
    job.SetCallCount(static_cast<int>(calls.size()));
    for (const SCall& call : calls)
        job.AddFile(Recording(call.callId, call.path));
    return job;
}

std::vector<SCall> CallsOf(const CJobArchListEntry& job) {
    std::vector<SCall> calls;
    for (int i = 0; i < job.GetFileCount(); ++i)
        calls.push_back({job.GetFile(i)->GetStartTime(), job.GetFile(i)->GetPath()});
    return calls;
}

void ExpectSameCalls(const std::vector<SCall>& expected, const CJobArchListEntry& job) {
    const std::vector<SCall> actual = CallsOf(job);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].callId, actual[i].callId) << i;
        EXPECT_EQ(expected[i].path, actual[i].path) << i;
    }
}

std::vector<std::string> Lines(const std::vector<CKWString>& lines) {
    std::vector<std::string> out;
    for (const CKWString& line : lines)
        out.emplace_back(static_cast<const char*>(line));
    return out;
}

std::vector<LONG> SortedIds(CArchiveLogger* log) {
    std::vector<LONG> ids;
    for (int i = 0; i < log->GetJobCount(); ++i)
        ids.push_back(log->GetJob(i)->GetTime());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string CommentOf(CArchiveLogger* log, LONG id) {
    for (int i = 0; i < log->GetJobCount(); ++i)
        if (log->GetJob(i)->GetTime() == id)
            return log->GetJob(i)->GetComment();
    return "(no job)";
}

std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
    return length > 0 && length < MAX_PATH ? value : "";
}

// What the log's loads and saves gave back to tell since the last take, as
// the command layer shows it; empty when nothing.
std::string TakeTold() {
    std::string joined;
    for (const std::string& problem : Told())
        joined += (joined.empty() ? "" : "\n\n") + problem;
    Told().clear();
    return joined;
}

std::vector<std::string> SetAsideNames(const CTempFolder& folder) {
    std::vector<std::string> names;
    for (const std::string& name : FolderNames(folder.Path())) {
        if (name.rfind("archive.log.unreadable-", 0) == 0)
            names.push_back(name);
    }
    return names;
}

class ArchiveLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What an earlier test left untold is not this one's.
        Told().clear();
        Log()->SetFilePath(m_file.c_str());
    }
    void TearDown() override {
        SetArchiveLookup(nullptr);
        CArchiveLogger::DeleteInstance();
    }

    CArchiveLogger* Log() { return CArchiveLogger::GetInstance(); }
    // The log as the program finds it at its next start.
    CArchiveLogger* Reopened() {
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        EXPECT_TRUE(ReadWhole(Tell(Log()->Load(true))));
        return Log();
    }

    CTempFolder m_temp;
    const std::string m_file = m_temp.File("archive.log");
};

TEST_F(ArchiveLoggerTest, TheFileHoldsTheJobsInTheirLayoutWithCrLfLines) {
    Log()->AddJob(MakeJob(1700000000, kArchiveZip, "C:\\Archives\\calls.zip", "monthly",
                          {{1699990000, "C:\\Calls\\a.zel"}, {1699990100, "C:\\Calls\\b.zel"}}));
    CJobArchListEntry iso = MakeJob(1700000600, kArchiveIso, "D:\\x.iso", "", {});
    iso.SetDateTimeText("11/14/2023 23:23");
    Log()->AddJob(iso);
    const std::string dateTime = Log()->GetJob(0)->GetDateTimeText();
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    EXPECT_EQ("<Root>\r\n"
              "   <entry id = 1700000000>\r\n"
              "      <target>C:\\Archives\\calls.zip</target>\r\n"
              "      <datetime>" +
                  dateTime +
                  "</datetime>\r\n"
                  "      <archiver>ZIP format</archiver>\r\n"
                  "      <callcount>2</callcount>\r\n"
                  "      <comment>monthly</comment>\r\n"
                  "      <calls>\r\n"
                  "         <call_id>1699990000</call_id>\r\n"
                  "         <file>C:\\Calls\\a.zel</file>\r\n"
                  "         <call_id>1699990100</call_id>\r\n"
                  "         <file>C:\\Calls\\b.zel</file>\r\n"
                  "      </calls>\r\n"
                  "   </entry>\r\n"
                  "   <entry id = 1700000600>\r\n"
                  "      <target>D:\\x.iso</target>\r\n"
                  "      <datetime>11/14/2023 23:23</datetime>\r\n"
                  "      <archiver>ISO format</archiver>\r\n"
                  "      <callcount>0</callcount>\r\n"
                  "      <comment></comment>\r\n"
                  "      <calls>\r\n"
                  "      </calls>\r\n"
                  "   </entry>\r\n"
                  "</Root>\r\n",
              ReadWholeFile(m_file));
}

// Comments and paths hold whatever a user types or a folder is called: markup
// characters, quotes, accents and line breaks read back as they were.
TEST_F(ArchiveLoggerTest, TextsThatLookLikeMarkupReadBackAsTheyWere) {
    const std::string comment = "R&D <urgent> \"quoted\" it's caf\xE9\r\nsecond line &amp; "
                                "</comment>\tend\x01\x1F\x7F]]> ?>";
    const std::string target = "C:\\Arch & Co\\<weekly> \"x\".zip";
    const std::vector<SCall> calls = {
        {1600000001, "C:\\Calls\\Tom & Jerry's\\1001-a.zel"},
        {1600000002, "C:\\Calls\\<odd>\\\"b\".zel"},
        {1600000003, "C:\\Appels\\\xC9t\xE9 d\xE9j\xE0\\c.zel"},
        {-5, "C:\\Calls\\&lt;not an entity&gt;.zel"},
    };
    Log()->AddJob(MakeJob(1700000000, kArchiveDisk, target, comment, calls));
    Log()->AddJob(MakeJob(1700000100, kArchiveZip, "z.zip", "<", {{7, "C:\\&.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);

    CArchiveLogger* log = Reopened();
    ASSERT_EQ(2, log->GetJobCount());
    const CJobArchListEntry* job = log->GetJob(0);
    EXPECT_EQ(1700000000, job->GetTime());
    EXPECT_EQ(kArchiveDisk, job->GetArchiveType());
    EXPECT_EQ(target, job->GetTarget());
    EXPECT_EQ(comment, job->GetComment());
    EXPECT_EQ(4, job->GetCallCount());
    ExpectSameCalls(calls, *job);
    EXPECT_EQ(std::string("<"), log->GetJob(1)->GetComment());
    ExpectSameCalls({{7, "C:\\&.zel"}}, *log->GetJob(1));
}

// A log as earlier versions wrote it: texts unescaped, the exact layout, with
// what a reader must take and what it must drop.
TEST_F(ArchiveLoggerTest, ALogOfTheOlderLayoutLoads) {
    ASSERT_TRUE(WriteWholeFile(m_file, "<Root>\r\n"
                                       "   <entry id = 1500000000>\r\n"
                                       "      <target>C:\\Archive\\calls</target>\r\n"
                                       "      <datetime>7/14/2017 04:40</datetime>\r\n"
                                       "      <archiver>Disk</archiver>\r\n"
                                       "      <callcount>3</callcount>\r\n"
                                       "      <comment>Tom's calls, R&D</comment>\r\n"
                                       "      <calls>\r\n"
                                       "         <file>C:\\Calls\\first.zel</file>\r\n"
                                       "         <call_id>1499990000</call_id>\r\n"
                                       "         <file>C:\\Calls\\second.zel</file>\r\n"
                                       "         <CALL_ID>1</CALL_ID>\r\n"
                                       "         <file>C:\\Calls\\third.zel</file>\r\n"
                                       "      </calls>\r\n"
                                       "   </entry>\r\n"
                                       "   <entry id = 0>\r\n"
                                       "      <target>dropped</target>\r\n"
                                       "   </entry>\r\n"
                                       "   <group>\r\n"
                                       "      <inner>\r\n"
                                       "         <entry id = 1500000500>\r\n"
                                       "            <archiver>ISO format (Joliet)</archiver>\r\n"
                                       "         </entry>\r\n"
                                       "      </inner>\r\n"
                                       "   </group>\r\n"
                                       "   <entry id = 1500000900>\r\n"
                                       "      <archiver>Tape</archiver>\r\n"
                                       "   </entry>\r\n"
                                       "</Root>\r\n"));
    CArchiveLogger* log = Log();
    ASSERT_TRUE(ReadWhole(Tell(log->Load(true))));
    EXPECT_TRUE(log->IsLoaded());
    ASSERT_EQ(3, log->GetJobCount());

    const CJobArchListEntry* disk = log->GetJob(0);
    EXPECT_EQ(1500000000, disk->GetTime());
    EXPECT_EQ(std::string("C:\\Archive\\calls"), disk->GetTarget());
    EXPECT_EQ(kArchiveDisk, disk->GetArchiveType());
    EXPECT_EQ(3, disk->GetCallCount());
    EXPECT_EQ(std::string("Tom's calls, R&D"), disk->GetComment());
    // A file before any call id has none; names inside "calls" are exact.
    ExpectSameCalls({{0, "C:\\Calls\\first.zel"},
                     {1499990000, "C:\\Calls\\second.zel"},
                     {1499990000, "C:\\Calls\\third.zel"}},
                    *disk);
    const std::vector<std::string> report = Lines(disk->GetReportLines());
    ASSERT_EQ(10u, report.size());
    EXPECT_EQ("Created By: ", report[5]);
    EXPECT_EQ("Structure Calls by: Unstructured", report[8]);

    EXPECT_EQ(1500000500, log->GetJob(1)->GetTime());
    EXPECT_EQ(kArchiveIso, log->GetJob(1)->GetArchiveType());
    EXPECT_EQ(1500000900, log->GetJob(2)->GetTime());
    EXPECT_EQ(0, log->GetJob(2)->GetArchiveType());
}

TEST_F(ArchiveLoggerTest, ArchiverAndStructureNames) {
    const struct {
        int type;
        const char* name;
    } archivers[] = {{0, "Disk"}, {1, "Disk"}, {2, "ZIP format"}, {3, "ISO format"}, {4, "Disk"}};
    for (const auto& c : archivers)
        EXPECT_STREQ(c.name, CArchiveLogger::GetArchiverName(static_cast<ArchiveType>(c.type)))
            << c.type;

    const struct {
        const char* text;
        int type;
    } parsed[] = {{"Disk", 1},         {"ZIP format", 2},    {"ISO format", 3},
                  {"ISO format 2", 3}, {"ZIP formatted", 2}, {"zip format", 0},
                  {"ZIP", 0},          {" Disk", 0},         {"", 0}};
    for (const auto& c : parsed)
        EXPECT_EQ(c.type, CArchiveLogger::ParseArchiverName(c.text)) << c.text;

    const char* const structures[] = {"Unstructured", "By User", "By Month", "By Path",
                                      "Unsupported structure type"};
    for (int type = 0; type < 5; ++type)
        EXPECT_STREQ(structures[type], CArchiveLogger::GetStructureTypeName(type)) << type;
    EXPECT_STREQ("Unsupported structure type", CArchiveLogger::GetStructureTypeName(-1));
}

// A log the reader cannot parse is the user's archive history: it is set
// aside whole as soon as it is read, the user hears where it went, and the log
// starts a new file with what could be read of it (here nothing: its one
// entry goes wrong before its target).
TEST_F(ArchiveLoggerTest, AnUnparsableFileIsSetAsideAndNeverSavedOver) {
    const std::string broken = "<Root>\r\n   <entry id = 1500000000>\r\n"
                               "      <comment>a < b</comment>\r\n   </entry>\r\n</Root>\r\n";
    ASSERT_TRUE(WriteWholeFile(m_file, broken));
    EXPECT_FALSE(ReadWhole(Tell(Log()->Load(true))));
    EXPECT_FALSE(Log()->IsLoaded());
    EXPECT_EQ(0, Log()->GetJobCount());
    const std::vector<std::string> aside = SetAsideNames(m_temp);
    ASSERT_EQ(1u, aside.size());
    EXPECT_EQ(broken, ReadWholeFile(m_temp.File(aside[0])));
    EXPECT_EQ("<Root>\r\n</Root>\r\n", ReadWholeFile(m_file));
    EXPECT_EQ("Your archive log could not be read from\n" + m_file +
                  "\n\nThe file has been kept as\n" + m_temp.File(aside[0]) +
                  "\n\nThe program goes on without what it holds.",
              TakeTold());
    EXPECT_EQ("", TakeTold()) << "told once";

    Log()->AddJob(MakeJob(1700000000, kArchiveZip, "C:\\a.zip", "new", {{5, "C:\\n.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    ASSERT_EQ(aside, SetAsideNames(m_temp));
    EXPECT_EQ(broken, ReadWholeFile(m_temp.File(aside[0])));

    CArchiveLogger* log = Reopened();
    ASSERT_EQ(1, log->GetJobCount());
    EXPECT_EQ(std::string("new"), log->GetJob(0)->GetComment());
    ASSERT_TRUE(Tell(log->Save()).saved);
    EXPECT_EQ(1u, SetAsideNames(m_temp).size()) << "a readable file is simply replaced";
}

// A log cut off in the middle of its last job (the machine stopped while it
// was written): whoever reads it first (the start's load, a run's refresh,
// another program's save) sets it aside and keeps every job it can read, the
// cut one up to its last whole call, so that no run takes those archives for
// recordings; the log is readable again at once, and the user is told.
TEST_F(ArchiveLoggerTest, ADamagedLogKeepsEveryJobItCanRead) {
    const std::vector<SCall> first = {{11, "C:\\Calls\\1.zel"}, {12, "C:\\Calls\\2.zel"}};
    const std::vector<SCall> second = {
        {21, "C:\\Calls\\21.zel"}, {22, "C:\\Calls\\22.zel"}, {23, "C:\\Calls\\23.zel"}};
    Log()->AddJob(MakeJob(100, kArchiveDisk, "D:\\Job1", "first", first));
    Log()->AddJob(MakeJob(200, kArchiveZip, "D:\\b.zip", "second", second));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string whole = ReadWholeFile(m_file);
    const std::string cut = whole.substr(0, whole.find("23.zel") - 2);
    const CJobArchListEntry ours =
        MakeJob(300, kArchiveIso, "D:\\c.iso", "ours", {{31, "C:\\31.zel"}});
    for (const char* reader : {"load", "refresh", "save"}) {
        SCOPED_TRACE(reader);
        for (const std::string& name : SetAsideNames(m_temp))
            ASSERT_TRUE(DeleteFileA(m_temp.File(name).c_str()));
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        if (std::string(reader) != "load") {
            // This program logged a job of its own before the file was cut.
            ASSERT_TRUE(WriteWholeFile(m_file, "<Root>\r\n</Root>\r\n"));
            ASSERT_TRUE(ReadWhole(Tell(Log()->Load(true))));
            Log()->AddJob(ours);
            ASSERT_TRUE(Tell(Log()->Save()).saved);
        }
        ASSERT_TRUE(WriteWholeFile(m_file, cut));
        if (std::string(reader) == "load")
            EXPECT_FALSE(ReadWhole(Tell(Log()->Load(true))));
        else if (std::string(reader) == "refresh")
            EXPECT_FALSE(ReadWhole(Tell(Log()->Refresh())));
        else
            EXPECT_TRUE(Tell(Log()->Save()).saved);

        const std::vector<std::string> aside = SetAsideNames(m_temp);
        ASSERT_EQ(1u, aside.size());
        EXPECT_EQ(cut, ReadWholeFile(m_temp.File(aside[0])));
        const std::string problem(TakeTold());
        EXPECT_NE(std::string::npos, problem.find("kept as\n" + m_temp.File(aside[0]))) << problem;
        EXPECT_TRUE(problem.find("What could be read of it is kept") != std::string::npos ||
                    problem.find("with what could be read of it") != std::string::npos)
            << problem;
        const std::vector<LONG> ids = std::string(reader) == "load"
                                          ? std::vector<LONG>{100, 200}
                                          : std::vector<LONG>{100, 200, 300};
        // In memory, and in the file, which reads whole again.
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "reopened" : "in memory");
            CArchiveLogger* log = reopened ? Reopened() : Log();
            ASSERT_EQ(ids, SortedIds(log));
            for (int i = 0; i < log->GetJobCount(); ++i) {
                const CJobArchListEntry& job = *log->GetJob(i);
                if (job.GetTime() == 100)
                    ExpectSameCalls(first, job);
                if (job.GetTime() == 200) {
                    EXPECT_EQ(std::string("D:\\b.zip"), job.GetTarget());
                    ExpectSameCalls({second[0], second[1]}, job);
                }
            }
            EXPECT_EQ("first", CommentOf(log, 100));
            if (ids.size() == 3) {
                EXPECT_EQ("ours", CommentOf(log, 300));
            }
        }
    }
}

// A damaged log read while another program holds its lock (a save that may
// replace it any moment) is left where it is: only a reader that holds the
// lock sets a file aside, so that no file written meanwhile goes aside in
// its place. The next save, with the lock, sets it aside.
TEST_F(ArchiveLoggerTest, ADamagedLogIsSetAsideOnlyUnderItsLock) {
    Log()->AddJob(MakeJob(100, kArchiveZip, "D:\\a.zip", "first", {{11, "C:\\1.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string whole = ReadWholeFile(m_file);
    const std::string cut = whole.substr(0, whole.size() / 2);
    ASSERT_TRUE(WriteWholeFile(m_file, cut));
    {
        CCrossProcessLock other;
        ASSERT_TRUE(other.AcquireBeside(m_file.c_str()));
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        Log()->SetLockWait(100);
        EXPECT_EQ(ESharedRead::Damaged, Tell(Log()->Load(true)).read);
        EXPECT_TRUE(SetAsideNames(m_temp).empty());
        EXPECT_EQ(cut, ReadWholeFile(m_file));
        EXPECT_NE("", TakeTold()) << "the damage is told";
    }
    EXPECT_TRUE(Tell(Log()->Save()).saved);
    ASSERT_EQ(1u, SetAsideNames(m_temp).size());
    EXPECT_EQ(cut, ReadWholeFile(m_temp.File(SetAsideNames(m_temp)[0])));
    TakeTold();
}

// A path of which the damage took every other letter, one NUL byte each, in
// a log that this program holds (a run's refresh) or reads at a start with
// the recording on the disk: each lost letter may stand for a letter or for
// none, and the path is told again at once, where trying each way in turn
// took time that doubled with every letter lost.
TEST_F(ArchiveLoggerTest, APathThatLostManyLettersIsToldAgainInTime) {
    const std::string name(80, 'a');
    const std::string path = m_temp.File("Calls\\" + name + ".zel");
    ASSERT_TRUE(CreateDirectoryA(m_temp.File("Calls").c_str(), nullptr));
    // The recording of the logged call: only a file that is tells a lost letter.
    ASSERT_TRUE(WriteWholeFile(path, MakeRecordingBytes("AGENT1", 11, 100, 1)));
    for (const std::string reader : {"refresh", "start"}) {
        SCOPED_TRACE(reader);
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        ASSERT_TRUE(WriteWholeFile(m_file, "<Root>\r\n</Root>\r\n"));
        ASSERT_TRUE(ReadWhole(Tell(Log()->Load(true))));
        Log()->AddJob(MakeJob(100, kArchiveZip, "D:\\a.zip", "first", {{11, path}}));
        ASSERT_TRUE(Tell(Log()->Save()).saved);
        std::string damaged = ReadWholeFile(m_file);
        const size_t at = damaged.find(name);
        ASSERT_NE(std::string::npos, at);
        for (size_t letter = 1; letter < name.size(); letter += 2)
            damaged[at + letter] = '\0';
        ASSERT_TRUE(WriteWholeFile(m_file, damaged));

        const auto start = std::chrono::steady_clock::now();
        if (reader == "refresh") {
            EXPECT_FALSE(ReadWhole(Tell(Log()->Refresh())));
        } else {
            CArchiveLogger::DeleteInstance();
            Log()->SetFilePath(m_file.c_str());
            EXPECT_FALSE(ReadWhole(Tell(Log()->Load(true))));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        ASSERT_EQ(1, Log()->GetJobCount());
        ExpectSameCalls({{11, path}}, *Log()->GetJob(0));
        TakeTold();
        for (const std::string& aside : SetAsideNames(m_temp))
            ASSERT_TRUE(DeleteFileA(m_temp.File(aside).c_str()));
    }
}

// A recording of the call id (start time) at path, whose audio of audioBytes
// differs for every seed, last written at lastWrite (a 32-bit time value).
void WriteRecordingAt(const std::string& path, LONG callId, size_t audioBytes, unsigned seed,
                      int64_t lastWrite) {
    ASSERT_TRUE(
        WriteFileMakingFolders(path, MakeRecordingBytes("AGENT1", callId, audioBytes, seed)));
    const FILETIME written = FileTimeOfTime(lastWrite);
    ASSERT_TRUE(SetFileTimes(path, nullptr, &written));
}

// A run of NUL bytes, a megabyte long, that a crash or a bad sector left in
// the log: the log's text with the run put in.
const size_t kNulRunBytes = 1 << 20;
struct SNulRun {
    const char* name;
    std::string (*make)(const std::string& log);
    // Of each job, oldest first, how many of its calls the salvage keeps.
    std::vector<size_t> callsKept;
};

// Where the n-th (from 0) file element's path starts in the log.
size_t PathStart(const std::string& log, int n) {
    size_t at = log.find("<file>");
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = log.find("<file>", at + 1);
    return at == std::string::npos ? at : at + 6;
}

const SNulRun kNulRuns[] = {
    {"between the first two entries",
     [](const std::string& log) {
         std::string damaged = log;
         damaged.insert(damaged.find("</entry>") + 10, kNulRunBytes, '\0');
         return damaged;
     },
     {2, 2, 2}},
    {"from the last job's last path on, in place of the log's end",
     [](const std::string& log) {
         return log.substr(0, PathStart(log, 5) + 5) + std::string(kNulRunBytes, '\0');
     },
     {2, 2, 1}},
};

// A run of a megabyte of NUL bytes in the log, as a crash leaves it, read at
// a start: between two entries, and in place of the log's end from within a
// path on. The run goes, the jobs around it are read whole, and the one it
// cut up to its last whole call. The salvage looks at each byte once: looking
// back from each NUL for the tag it lay in took minutes for a megabyte,
// before the main window showed.
TEST_F(ArchiveLoggerTest, AMegabyteOfNulBytesIsSalvagedInOnePass) {
    std::vector<std::vector<SCall>> calls;
    for (LONG job = 1; job <= 3; ++job) {
        calls.push_back({});
        for (LONG call = 1; call <= 2; ++call) {
            const LONG callId = 1700000000 + job * 100 + call;
            const std::string path = m_temp.File("Calls\\AGENT" + std::to_string(job) + "-000" +
                                                 std::to_string(call) + ".zel");
            ASSERT_NO_FATAL_FAILURE(WriteRecordingAt(
                path, callId, 100, static_cast<unsigned>(job * 10 + call), callId));
            calls.back().push_back({callId, path});
        }
        Log()->AddJob(MakeJob(job * 100, kArchiveZip, "D:\\job" + std::to_string(job) + ".zip",
                              "job " + std::to_string(job), calls.back()));
    }
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string whole = ReadWholeFile(m_file);
    for (const SNulRun& run : kNulRuns) {
        SCOPED_TRACE(run.name);
        for (const std::string& aside : SetAsideNames(m_temp))
            ASSERT_TRUE(DeleteFileA(m_temp.File(aside).c_str()));
        const std::string damaged = run.make(whole);
        ASSERT_GT(damaged.size(), kNulRunBytes);
        ASSERT_TRUE(WriteWholeFile(m_file, damaged));
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        EXPECT_EQ(ESharedRead::Damaged, Tell(Log()->Load(true)).read);
        EXPECT_NE("", TakeTold());
        const std::vector<std::string> aside = SetAsideNames(m_temp);
        ASSERT_EQ(1u, aside.size());
        EXPECT_EQ(damaged, ReadWholeFile(m_temp.File(aside[0])));
        // In memory, and in the file written again.
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "reopened" : "in memory");
            CArchiveLogger* log = reopened ? Reopened() : Log();
            ASSERT_EQ((std::vector<LONG>{100, 200, 300}), SortedIds(log));
            for (int i = 0; i < log->GetJobCount(); ++i) {
                const CJobArchListEntry& job = *log->GetJob(i);
                const size_t index = static_cast<size_t>(job.GetTime() / 100 - 1);
                const std::vector<SCall>& logged = calls[index];
                ExpectSameCalls(
                    std::vector<SCall>(logged.begin(), logged.begin() + run.callsKept[index]), job);
                EXPECT_EQ("job " + std::to_string(index + 1), job.GetComment());
            }
        }
    }
}

// How a recording beside the logged one differs from it.
enum class ESibling { kNone, kOtherCall, kOtherSize, kOtherWriteTime };

// A NUL in place of a letter of a logged recording's name, read at a start,
// with what the disk holds then.
struct SLostName {
    const char* name;
    ArchiveType type;    // a folder archive's log keeps each copy's size and time
    const char* logged;  // the recording's name
    size_t lost;         // the letter of it the NUL took the place of
    bool originalKept;   // else its run deleted it
    bool copyKept;       // its copy in the folder archive
    const char* sibling; // a recording beside it that the damaged name fits too
    ESibling differs;
    const char* expected; // the name the salvage gives the path
};

const SLostName kLostNames[] = {
    {"the original alone fits", kArchiveZip, "AGENT1-0001.zel", 10, true, false, nullptr,
     ESibling::kNone, "AGENT1-0001.zel"},
    {"the original and a recording of another call fit", kArchiveZip, "AGENT1-0001.zel", 10, true,
     false, "AGENT1-0002.zel", ESibling::kOtherCall, "AGENT1-0001.zel"},
    {"the original and a recording of another size fit", kArchiveDisk, "AGENT1-0001.zel", 10, true,
     false, "AGENT1-0002.zel", ESibling::kOtherSize, "AGENT1-0001.zel"},
    {"only a recording of another call fits", kArchiveZip, "AGENT1-0001.zel", 10, false, false,
     "AGENT1-0002.zel", ESibling::kOtherCall, "AGENT1-000.zel"},
    {"only a recording of the call in another size fits", kArchiveDisk, "AGENT1-0001.zel", 10,
     false, false, "AGENT1-0002.zel", ESibling::kOtherSize, "AGENT1-000.zel"},
    {"only a recording of the call written at another time fits", kArchiveDisk, "AGENT1-0001.zel",
     10, false, false, "AGENT1-0002.zel", ESibling::kOtherWriteTime, "AGENT1-000.zel"},
    {"a recording of another size beside the original, and its copy", kArchiveDisk,
     "AGENT1-0001.zel", 10, false, true, "AGENT1-0002.zel", ESibling::kOtherSize,
     "AGENT1-0001.zel"},
    {"what is left of the name is a recording of another call", kArchiveZip, "AGENT1-0011.zel", 9,
     false, false, "AGENT1-001.zel", ESibling::kOtherCall, "AGENT1-00?1.zel"},
};

// A letter of a logged recording's name lost to a NUL byte is filled in from
// a file on the disk only when that file is the recording by what else the
// log holds of it: its call id, and the size and write time of its copy when
// its job wrote a folder archive. A recording beside it whose name fits but
// whose facts differ (the run deleted the original, or it is still there
// beside it) lends it no letter; the copy in the archive still may. Where
// nothing tells the letter the job keeps its damage: what is left of the
// path, or, where that names the recording beside it, a '?' where the letter
// went.
TEST_F(ArchiveLoggerTest, ALostLetterIsTakenOnlyFromTheRecordingTheLogNames) {
    const LONG callId = 1700000100;
    const int64_t written = 1700000500;
    int round = 0;
    for (const SLostName& lost : kLostNames) {
        SCOPED_TRACE(lost.name);
        const std::string space = m_temp.File("names" + std::to_string(++round));
        const std::string calls = space + "\\Calls\\";
        const std::string archive = space + "\\Archive\\Job1";
        MakeFolders(archive);
        const std::string original = calls + lost.logged;
        ASSERT_NO_FATAL_FAILURE(WriteRecordingAt(original, callId, 200, 1, written));
        SCopyState state;
        state.known = true;
        state.size = ReadWholeFile(original).size();
        state.writeTime = FileTimeOfTime(written);
        if (lost.copyKept) {
            ASSERT_TRUE(CopyFileA(original.c_str(), (archive + "\\" + lost.logged).c_str(), TRUE));
            const FILETIME copyWritten = FileTimeOfTime(written);
            ASSERT_TRUE(SetFileTimes(archive + "\\" + lost.logged, nullptr, &copyWritten));
        }
        if (lost.sibling != nullptr) {
            const bool otherCall = lost.differs == ESibling::kOtherCall;
            ASSERT_NO_FATAL_FAILURE(WriteRecordingAt(
                calls + lost.sibling, otherCall ? callId + 60 : callId,
                lost.differs == ESibling::kOtherSize ? 300 : 200, 2,
                lost.differs == ESibling::kOtherWriteTime ? written + 60 : written));
        }

        // A log of this job alone.
        DeleteFileA(m_file.c_str());
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        CJobArchListEntry job;
        job.SetTime(100);
        job.SetArchiveType(lost.type);
        job.SetTarget((lost.type == kArchiveDisk ? archive : space + "\\a.zip").c_str());
        CArchiveFileListEntry file(Recording(callId, original));
        file.SetCopyState(state);
        job.AddFile(file);
        Log()->AddJob(job);
        ASSERT_TRUE(Tell(Log()->Save()).saved);
        if (!lost.originalKept) {
            ASSERT_TRUE(DeleteFileA(original.c_str()));
        }
        std::string damaged = ReadWholeFile(m_file);
        const size_t at = damaged.find(lost.logged);
        ASSERT_NE(std::string::npos, at);
        damaged[at + lost.lost] = '\0';
        ASSERT_TRUE(WriteWholeFile(m_file, damaged));

        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        EXPECT_EQ(ESharedRead::Damaged, Tell(Log()->Load(true)).read);
        TakeTold();
        for (const bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "reopened" : "in memory");
            CArchiveLogger* log = reopened ? Reopened() : Log();
            ASSERT_EQ(1, log->GetJobCount());
            ExpectSameCalls({{callId, calls + lost.expected}}, *log->GetJob(0));
        }
        for (const std::string& aside : SetAsideNames(m_temp))
            ASSERT_TRUE(DeleteFileA(m_temp.File(aside).c_str()));
    }
}

// The log emptied, cut to a mark or damaged by another program, an editor or
// the disk since this program read it: whatever reads it next (a run's
// refresh, a save, a load again) deletes no job. A file that holds nothing
// stands for what this program last read or wrote, and is neither set aside
// nor told of; one that is no log as written is set aside and told of, and
// every job that can be read from it stays. At the start, with nothing read
// before, a file that holds nothing is an empty log.
TEST_F(ArchiveLoggerTest, ALogEmptiedOrDamagedDeletesNoJob) {
    const std::vector<SCall> calls = {{11, "C:\\Calls\\1.zel"}, {12, "C:\\Calls\\2.zel"}};
    Log()->AddJob(MakeJob(100, kArchiveDisk, "D:\\Job1\\", "first", calls));
    Log()->AddJob(MakeJob(200, kArchiveZip, "D:\\b.zip", "second", {{21, "C:\\21.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string whole = ReadWholeFile(m_file);
    for (const SLogDamage& damage : kLogDamages) {
        for (const std::string reader : {"start", "refresh", "save", "load again"}) {
            SCOPED_TRACE(std::string(damage.name) + ", " + reader);
            for (const std::string& name : SetAsideNames(m_temp))
                ASSERT_TRUE(DeleteFileA(m_temp.File(name).c_str()));
            CArchiveLogger::DeleteInstance();
            Log()->SetFilePath(m_file.c_str());
            ASSERT_TRUE(WriteWholeFile(m_file, whole));
            if (reader != "start") {
                ASSERT_TRUE(ReadWhole(Tell(Log()->Load(true))));
            }
            const std::string damaged = damage.make(whole);
            ASSERT_TRUE(WriteWholeFile(m_file, damaged));
            std::vector<LONG> ids = {100, 200};
            if (reader == "start" || reader == "load again") {
                EXPECT_EQ(damage.holdsNothing, ReadWhole(Tell(Log()->Load(true))));
                if (reader == "start" && !damage.allJobsRead)
                    ids.clear();
            } else if (reader == "refresh") {
                EXPECT_EQ(damage.holdsNothing, ReadWhole(Tell(Log()->Refresh())));
            } else {
                Log()->AddJob(MakeJob(300, kArchiveIso, "D:\\c.iso", "", {{31, "C:\\31.zel"}}));
                EXPECT_TRUE(Tell(Log()->Save()).saved);
                ids.push_back(300);
            }
            EXPECT_EQ(ids, SortedIds(Log()));
            for (int i = 0; i < Log()->GetJobCount(); ++i) {
                if (Log()->GetJob(i)->GetTime() == 100)
                    ExpectSameCalls(calls, *Log()->GetJob(i));
            }
            if (!ids.empty()) {
                EXPECT_EQ("first", CommentOf(Log(), 100));
            }

            const std::vector<std::string> aside = SetAsideNames(m_temp);
            const std::string problem(TakeTold());
            if (damage.holdsNothing) {
                // A save writes through the store files' writer, which keeps
                // a file it does not parse aside, a byte-order mark too.
                if (reader != "save") {
                    EXPECT_TRUE(aside.empty());
                }
                EXPECT_EQ("", problem);
                continue;
            }
            EXPECT_EQ(1u, aside.size());
            if (aside.size() == 1) {
                EXPECT_EQ(damaged, ReadWholeFile(m_temp.File(aside[0])));
            }
            // What could be read of it is said to be kept when there was any.
            const bool kept =
                problem.find("What could be read of it is kept") != std::string::npos ||
                problem.find("with what could be read of it") != std::string::npos;
            EXPECT_EQ(damage.allJobsRead, kept) << problem;
            // Written again at once, with what the log holds.
            EXPECT_EQ(ids, SortedIds(Reopened()));
        }
    }
}

// The elements of the file that hold an "id", where older versions of the
// program take each one for a job.
int ElementsWithId(const COXParserElement* element) {
    int count = element->FindAttribute("id", 0) ? 1 : 0;
    for (int i = 0; i < element->GetObjectCount(); ++i) {
        const COXParserObject* child = element->GetObject(i);
        if (child->GetType() == COXParserObject::TYPE_ELEMENT)
            count += ElementsWithId(static_cast<const COXParserElement*>(child));
    }
    return count;
}

// A folder archive's entry keeps the identity of the folder it wrote, so that
// the folder stays known when it is renamed; an entry of an older version
// gets it from the folder at its target when it is read. The folder of a
// folder archive whose job is deleted stays known as one, in an element in
// which older versions find no job.
TEST_F(ArchiveLoggerTest, AFolderArchiveStaysKnownByItsFolder) {
    const std::string folder = m_temp.File("Job1");
    const std::string renamed = m_temp.File("Kept");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    SFileIdentity identity;
    ASSERT_TRUE(IdentityOfPath(folder.c_str(), &identity));
    Log()->AddJob(MakeJob(100, kArchiveDisk, folder + "\\", "", {{1, "C:\\Calls\\a-1.zel"}}));
    Log()->AddJob(MakeJob(200, kArchiveZip, m_temp.File("x.zip"), "", {{2, "C:\\b.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string written = ReadWholeFile(m_file);
    const size_t idLine = written.find("      <folder_id>");
    ASSERT_NE(std::string::npos, idLine) << written;
    const std::string older =
        written.substr(0, idLine) + written.substr(written.find("</folder_id>\r\n") + 14);

    for (const bool olderFile : {false, true}) {
        SCOPED_TRACE(olderFile ? "an older version's file" : "this version's file");
        if (olderFile)
            ASSERT_TRUE(WriteWholeFile(m_file, older));
        else
            ASSERT_TRUE(MoveFileA(folder.c_str(), renamed.c_str()));
        const std::vector<SLoggedFolderArchive> archives = Reopened()->GetFolderArchives();
        ASSERT_EQ(1u, archives.size());
        EXPECT_EQ(folder + "\\", std::string(archives[0].target));
        EXPECT_TRUE(archives[0].identified);
        EXPECT_TRUE(archives[0].identity == identity);
        ASSERT_EQ(1u, archives[0].copies.size());
        EXPECT_EQ("A-1.ZEL", archives[0].copies[0].name);
        EXPECT_EQ(1, archives[0].copies[0].callId);
        if (!olderFile) {
            ASSERT_TRUE(MoveFileA(renamed.c_str(), folder.c_str()));
        }
    }

    Log()->RemoveJob(Log()->GetJob(0));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    CArchiveLogger* log = Reopened();
    EXPECT_TRUE(log->GetFolderArchives().empty());
    const std::vector<SFileIdentity> former = log->GetFormerFolderArchives();
    ASSERT_EQ(1u, former.size());
    EXPECT_TRUE(former[0] == identity);
    COXParser parser;
    ASSERT_TRUE(parser.ParseFile(m_file.c_str()));
    EXPECT_EQ(1, ElementsWithId(parser.GetRoot())) << ReadWholeFile(m_file);
}

// A folder archive's entry keeps the state of each copy (what tells it from
// another file put under its name since) in attributes of its "file"
// element, whose text stays the recording's path for older readers; a job
// logged without the state reads back without it.
TEST_F(ArchiveLoggerTest, TheStateOfAFolderArchivesCopiesReadsBack) {
    CJobArchListEntry job = MakeJob(100, kArchiveDisk, "D:\\Job1\\", "", {});
    CArchiveFileListEntry file;
    file.SetPath("C:\\Calls\\a-1.zel");
    file.m_startTime = 7;
    SCopyState state;
    state.known = true;
    state.size = 5000000000ULL;
    state.writeTime = {0x89ABCDEFu, 0x01DA0123u};
    file.SetCopyState(state);
    job.AddFile(file);
    job.AddFile(Recording(8, "C:\\Calls\\b-2.zel"));
    Log()->AddJob(job);
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    EXPECT_NE(std::string::npos,
              ReadWholeFile(m_file).find("<file size=\"5000000000\" written=\"133420391106072047\">"
                                         "C:\\Calls\\a-1.zel</file>"))
        << ReadWholeFile(m_file);

    const CJobArchListEntry& read = *Reopened()->GetJob(0);
    ExpectSameCalls({{7, "C:\\Calls\\a-1.zel"}, {8, "C:\\Calls\\b-2.zel"}}, read);
    const SCopyState first = read.GetCopyState(0);
    EXPECT_TRUE(first.known);
    EXPECT_EQ(state.size, first.size);
    EXPECT_EQ(0, CompareFileTime(&state.writeTime, &first.writeTime));
    EXPECT_FALSE(read.GetCopyState(1).known);
}

// A previous version's log read by a start (or a run's refresh) that ends
// with no save: the identity of a folder archive's folder that the read found
// is in the file at once, so that the folder renamed before the next start
// is still known then. The file keeps one job for the previous version.
TEST_F(ArchiveLoggerTest, AFolderIdentityFoundByAReadReachesTheFileAtOnce) {
    const std::string folder = m_temp.File("Job1");
    const std::string renamed = m_temp.File("Kept");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    SFileIdentity identity;
    ASSERT_TRUE(IdentityOfPath(folder.c_str(), &identity));
    Log()->AddJob(MakeJob(100, kArchiveDisk, folder + "\\", "", {{1, "C:\\Calls\\a-1.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string written = ReadWholeFile(m_file);
    const size_t idLine = written.find("      <folder_id>");
    ASSERT_NE(std::string::npos, idLine) << written;
    const std::string older =
        written.substr(0, idLine) + written.substr(written.find("</folder_id>\r\n") + 14);

    for (const std::string reader : {"load", "refresh"}) {
        SCOPED_TRACE(reader);
        ASSERT_TRUE(WriteWholeFile(m_file, older));
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        ASSERT_TRUE(ReadWhole(Tell(reader == "load" ? Log()->Load(true) : Log()->Refresh())));
        CArchiveLogger::DeleteInstance();
        ASSERT_TRUE(MoveFileA(folder.c_str(), renamed.c_str()));
        const std::vector<SLoggedFolderArchive> archives = Reopened()->GetFolderArchives();
        ASSERT_TRUE(MoveFileA(renamed.c_str(), folder.c_str()));
        ASSERT_EQ(1u, archives.size());
        EXPECT_TRUE(archives[0].identified);
        EXPECT_TRUE(archives[0].identity == identity);
        COXParser parser;
        ASSERT_TRUE(parser.ParseFile(m_file.c_str()));
        EXPECT_EQ(1, ElementsWithId(parser.GetRoot())) << ReadWholeFile(m_file);
    }
}

// A job whose folder this program did not find when it read the job, and
// whose entry another program wrote with the folder's identity since: the
// next read of the file takes that identity in.
TEST_F(ArchiveLoggerTest, AFolderIdentityAnotherProgramNotedIsTakenIn) {
    Log()->AddJob(MakeJob(100, kArchiveDisk, m_temp.File("gone\\"), "", {{1, "C:\\1.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    ASSERT_FALSE(Log()->GetFolderArchives().front().identified);
    std::string file = ReadWholeFile(m_file);
    const size_t calls = file.find("      <datetime>");
    ASSERT_NE(std::string::npos, calls);
    file.insert(calls, "      <folder_id>1a:2b</folder_id>\r\n");
    ASSERT_TRUE(WriteWholeFile(m_file, file));
    ASSERT_TRUE(ReadWhole(Tell(Log()->Refresh())));
    const std::vector<SLoggedFolderArchive> archives = Log()->GetFolderArchives();
    ASSERT_EQ(1u, archives.size());
    EXPECT_TRUE(archives[0].identified);
    EXPECT_TRUE(archives[0].identity == (SFileIdentity{0x1a, 0x2b}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    EXPECT_NE(std::string::npos, ReadWholeFile(m_file).find("<folder_id>1a:2b</folder_id>"));
}

// Jobs the user removed must not come back at the next start.
TEST_F(ArchiveLoggerTest, AnEmptiedLogIsSavedEmptyAndReloadsEmpty) {
    CJobArchListEntry* job =
        Log()->GetJob(Log()->AddJob(MakeJob(1700000000, kArchiveDisk, "t", "c", {})));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    Log()->RemoveJob(job);
    EXPECT_EQ(0, Log()->GetJobCount());
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    EXPECT_EQ("<Root>\r\n</Root>\r\n", ReadWholeFile(m_file));
    CArchiveLogger* log = Reopened();
    EXPECT_TRUE(log->IsLoaded());
    EXPECT_EQ(0, log->GetJobCount());
}

// A save that finds the file holding what it would write leaves it as it is:
// here a read-only log, which no save may replace, is saved for a program
// that changed nothing since its start, and one that changed a comment is
// refused and says why.
TEST_F(ArchiveLoggerTest, ASaveThatChangesNothingWritesNothing) {
    Log()->AddJob(MakeJob(100, kArchiveZip, "C:\\a.zip", "a", {{1, "C:\\1.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string written = ReadWholeFile(m_file);
    ASSERT_TRUE(SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Tell(Log()->Save()).saved) << TakeTold();
    EXPECT_TRUE(Tell(Reopened()->Save()).saved) << TakeTold();
    Log()->SetJobComment(0, "b");
    const SSharedOutcome refused = Log()->Save();
    EXPECT_FALSE(refused.saved);
    const std::string error(refused.problem);
    EXPECT_NE(std::string::npos, error.find("Your archive log could not be saved to\n" + m_file +
                                            "\n\nThe file is read-only."))
        << error;
    EXPECT_EQ(written, ReadWholeFile(m_file));
    ASSERT_TRUE(SetFileAttributesA(m_file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(Tell(Log()->Save()).saved) << TakeTold();
    EXPECT_EQ("b", CommentOf(Reopened(), 100));
}

TEST_F(ArchiveLoggerTest, AMissingOrEmptyFileIsAnEmptyLogThatCountsAsLoaded) {
    for (const bool present : {false, true}) {
        if (present) {
            ASSERT_TRUE(WriteWholeFile(m_file, ""));
        }
        CArchiveLogger::DeleteInstance();
        Log()->SetFilePath(m_file.c_str());
        EXPECT_FALSE(Log()->IsLoaded());
        EXPECT_TRUE(ReadWhole(Tell(Log()->Load(false)))) << present;
        EXPECT_TRUE(Log()->IsLoaded()) << present;
        EXPECT_EQ(0, Log()->GetJobCount()) << present;
    }
}

TEST_F(ArchiveLoggerTest, LoadAppendsUnlessToldToClearFirst) {
    Log()->AddJob(MakeJob(1700000000, kArchiveZip, "a.zip", "", {{1, "C:\\1.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    ASSERT_TRUE(ReadWhole(Tell(Log()->Load(false))));
    EXPECT_EQ(2, Log()->GetJobCount());
    ASSERT_TRUE(ReadWhole(Tell(Log()->Load(true))));
    EXPECT_EQ(1, Log()->GetJobCount());
}

TEST(ArchiveLoggerPathTest, TheFileLiesInTheAllUsersConfigurationFolder) {
    const std::string company = "ZmArchiveLogTest-" + std::to_string(GetCurrentProcessId());
    CKWSysUtils::GetInstance()->SetNames(company.c_str(), "Zel Moxel");
    const std::string folder(CKWSysUtils::GetInstance()->GetConfigurationFolder(true));
    EXPECT_EQ(folder + "archive.log", std::string(CArchiveLogger::GetInstance()->GetFilePath()));
    CArchiveLogger::DeleteInstance();
    RemoveFolderTree(folder.substr(0, folder.find(company) + company.size()));
}

// Run only as the child of ASaveThatFailsMidwayLeavesTheOldFileWhole, under a
// file-size limit: every write past the limit fails as on a full disk.
TEST(ArchiveLoggerChild, DISABLED_SaveUnderFileSizeLimit) {
    char file[MAX_PATH] = "";
    ASSERT_NE(0u, GetEnvironmentVariableA("ZM_ARCHIVE_LOG", file, MAX_PATH));
    const std::string before = ReadWholeFile(file);
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    log->SetFilePath(file);
    ASSERT_TRUE(ReadWhole(Tell(log->Load(true))));
    ASSERT_EQ(1, log->GetJobCount());
    std::vector<SCall> calls;
    for (LONG i = 1; i <= 5000; ++i)
        calls.push_back({i, "C:\\Calls\\a rather long folder name\\" + std::to_string(i) + ".zel"});
    log->AddJob(MakeJob(1700000000, kArchiveZip, "C:\\big.zip", "", calls));
    EXPECT_FALSE(Tell(log->Save()).saved);
    EXPECT_EQ(before, ReadWholeFile(file));
    CArchiveLogger::DeleteInstance();
}

TEST_F(ArchiveLoggerTest, ASaveThatFailsMidwayLeavesTheOldFileWhole) {
    Log()->AddJob(MakeJob(1600000000, kArchiveDisk, "C:\\old", "kept", {{9, "C:\\9.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    const std::string before = ReadWholeFile(m_file);
    CTempFolder reports;
    EXPECT_TRUE(RunTestUnderFileSizeLimit("ArchiveLoggerChild.DISABLED_SaveUnderFileSizeLimit", 64,
                                          "ZM_ARCHIVE_LOG=" + HostTools::ShellQuote(m_file),
                                          reports.File("child.json")));
    EXPECT_EQ(before, ReadWholeFile(m_file));
    EXPECT_EQ(std::vector<std::string>{"archive.log"}, FolderNames(m_temp.Path()))
        << "the unfinished new file is removed";
    ASSERT_EQ(1, Reopened()->GetJobCount());
}

// The other program of the next test: it read the file with the parent (jobs
// 100, 200 and 300), deletes 200, edits the comment of 300, adds 500 and saves.
TEST(ArchiveLoggerChild, DISABLED_ChangesTheLogBesideAnother) {
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    log->SetFilePath(Env("ZM_ARCHIVE_LOG").c_str());
    ASSERT_TRUE(ReadWhole(Tell(log->Load(true))));
    ASSERT_EQ((std::vector<LONG>{100, 200, 300}), SortedIds(log));
    for (int i = 0; i < log->GetJobCount(); ++i) {
        if (log->GetJob(i)->GetTime() == 200)
            log->RemoveJob(log->GetJob(i));
    }
    for (int i = 0; i < log->GetJobCount(); ++i) {
        if (log->GetJob(i)->GetTime() == 300)
            log->SetJobComment(i, "edited there");
    }
    log->AddJob(MakeJob(500, kArchiveIso, "D:\\b.iso", "b", {{5, "C:\\5.zel"}}));
    EXPECT_TRUE(Tell(log->Save()).saved);
    CArchiveLogger::DeleteInstance();
}

// Two programs on one file (two users, or machines sharing it): each one's new
// jobs stay listed, a job either deletes stays deleted, and a comment edited
// in one alone takes that one's text.
TEST_F(ArchiveLoggerTest, AnotherProgramsChangesAreMergedAndDeletionsStay) {
    Log()->AddJob(MakeJob(100, kArchiveDisk, "C:\\x", "x", {{1, "C:\\1.zel"}}));
    Log()->AddJob(MakeJob(200, kArchiveDisk, "C:\\y", "y", {{2, "C:\\2.zel"}}));
    Log()->AddJob(MakeJob(300, kArchiveZip, "C:\\z.zip", "z", {{3, "C:\\3.zel"}}));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    // Here 100 is deleted and 400 archived while the other program works.
    Log()->RemoveJob(Log()->GetJob(0));
    const CJobArchListEntry* pMine = Log()->GetJob(
        Log()->AddJob(MakeJob(400, kArchiveZip, "C:\\a.zip", "", {{4, "C:\\4.zel"}})));
    CTempFolder reports;
    ASSERT_TRUE(RunTestWithEnvironment("ArchiveLoggerChild.DISABLED_ChangesTheLogBesideAnother",
                                       "ZM_ARCHIVE_LOG=" + HostTools::ShellQuote(m_file),
                                       reports.File("child.json")));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    EXPECT_EQ((std::vector<LONG>{300, 400, 500}), SortedIds(Log())) << "in memory";
    EXPECT_EQ("edited there", CommentOf(Log(), 300));
    // The merge moved this program's job up; the job itself is still the
    // one to comment.
    Log()->SetJobComment(pMine, "a");
    EXPECT_EQ("a", CommentOf(Log(), 400));
    ASSERT_TRUE(Tell(Log()->Save()).saved);
    CArchiveLogger* log = Reopened();
    EXPECT_EQ((std::vector<LONG>{300, 400, 500}), SortedIds(log)) << "in the file";
    EXPECT_EQ("edited there", CommentOf(log, 300));
    EXPECT_EQ("a", CommentOf(log, 400));
    // What the merge took in is found like any job.
    EXPECT_GE(log->FindFileJob("C:\\5.zel"), 0);
}

const int kJobsEach = 30;

// The other program of the next test: once it has told the parent that it
// runs, it archives kJobsEach jobs from ZM_ARCHIVE_LOG_FIRST on, saving each.
TEST(ArchiveLoggerChild, DISABLED_SavesJobsOneByOne) {
    const LONG first = std::stol(Env("ZM_ARCHIVE_LOG_FIRST"));
    HANDLE hStarted = OpenEventA(EVENT_MODIFY_STATE, FALSE, Env("ZM_ARCHIVE_LOG_EVENT").c_str());
    ASSERT_NE(nullptr, hStarted);
    CArchiveLogger* log = CArchiveLogger::GetInstance();
    log->SetFilePath(Env("ZM_ARCHIVE_LOG").c_str());
    ASSERT_TRUE(ReadWhole(Tell(log->Load(true))));
    SetEvent(hStarted);
    CloseHandle(hStarted);
    for (LONG id = first; id < first + kJobsEach; ++id) {
        log->AddJob(MakeJob(id, kArchiveDisk, "C:\\child", "", {{id, "C:\\c.zel"}}));
        ASSERT_TRUE(Tell(log->Save()).saved) << id;
    }
    CArchiveLogger::DeleteInstance();
}

TEST_F(ArchiveLoggerTest, ProgramsSavingAtOnceLoseNoJob) {
    const std::string eventName = "zm-archive-log-" + std::to_string(GetCurrentProcessId());
    HANDLE hStarted = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, hStarted);
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG", m_file.c_str());
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG_FIRST", "1000");
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG_EVENT", eventName.c_str());
    CTempFolder reports;
    std::string command =
        ChildTestCommand("ArchiveLoggerChild.DISABLED_SavesJobsOneByOne", reports.File("c.json"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &child));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hStarted, kChildTimeoutMs));
    ASSERT_TRUE(ReadWhole(Tell(Log()->Load(true))));
    for (LONG id = 2000; id < 2000 + kJobsEach; ++id) {
        Log()->AddJob(MakeJob(id, kArchiveDisk, "C:\\parent", "", {{id, "C:\\p.zel"}}));
        ASSERT_TRUE(Tell(Log()->Save()).saved) << id;
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(child.hProcess, kChildTimeoutMs));
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(hStarted);
    EXPECT_TRUE(ChildTestsPassed(reports.File("c.json"), 1));
    std::vector<LONG> expected;
    for (LONG id = 1000; id < 1000 + kJobsEach; ++id)
        expected.push_back(id);
    for (LONG id = 2000; id < 2000 + kJobsEach; ++id)
        expected.push_back(id);
    EXPECT_EQ(expected, SortedIds(Reopened()));
}

// The other program of the next test: it takes the log's lock, tells the
// parent and waits to be killed.
TEST(ArchiveLoggerChild, DISABLED_HoldsTheLockUntilKilled) {
    CCrossProcessLock lock;
    ASSERT_TRUE(lock.Acquire((Env("ZM_ARCHIVE_LOG") + ".lock").c_str(), 0));
    HANDLE hHeld = OpenEventA(EVENT_MODIFY_STATE, FALSE, Env("ZM_ARCHIVE_LOG_EVENT").c_str());
    ASSERT_NE(nullptr, hHeld);
    SetEvent(hHeld);
    Sleep(kChildTimeoutMs);
    ADD_FAILURE() << "not killed";
}

// A lock held longer than the wait fails the save with the reason; the lock
// of a program that was killed holding it is free at once.
TEST_F(ArchiveLoggerTest, AHeldLockFailsTheSaveInTimeAndAKilledHoldersLockIsFree) {
    const std::string eventName = "zm-archive-lock-" + std::to_string(GetCurrentProcessId());
    HANDLE hHeld = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, hHeld);
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG", m_file.c_str());
    SetEnvironmentVariableA("ZM_ARCHIVE_LOG_EVENT", eventName.c_str());
    CTempFolder reports;
    std::string command = ChildTestCommand("ArchiveLoggerChild.DISABLED_HoldsTheLockUntilKilled",
                                           reports.File("c.json"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &child));
    const bool held = WaitForSingleObject(hHeld, kChildTimeoutMs) == WAIT_OBJECT_0;
    CloseHandle(hHeld);
    Log()->AddJob(MakeJob(100, kArchiveDisk, "C:\\x", "x", {{1, "C:\\1.zel"}}));
    Log()->SetLockWait(500);
    ULONGLONG start = GetTickCount64();
    const SSharedOutcome whileHeld = Log()->Save();
    const bool savedWhileHeld = whileHeld.saved;
    const ULONGLONG waited = GetTickCount64() - start;
    const std::string error(whileHeld.problem);
    TerminateProcess(child.hProcess, 3);
    WaitForSingleObject(child.hProcess, kChildTimeoutMs);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_TRUE(held);
    EXPECT_FALSE(savedWhileHeld);
    EXPECT_GE(waited, 500u);
    EXPECT_LT(waited, 5000u);
    EXPECT_NE(std::string::npos, error.find("Another copy of the program kept the file")) << error;
    EXPECT_NE(std::string::npos, error.find(m_file + ".lock")) << error;
    EXPECT_FALSE(FileExists(m_file));

    EXPECT_FALSE(FileExists(m_file + ".lock")) << "the killed holder's lock file went with it";
    Log()->SetLockWait(10000);
    start = GetTickCount64();
    const SSharedOutcome afterDeath = Log()->Save();
    EXPECT_TRUE(afterDeath.saved) << afterDeath.problem;
    EXPECT_LT(GetTickCount64() - start, 2000u) << "a dead holder's lock is not waited for";
    EXPECT_TRUE(afterDeath.problem.IsEmpty());
    EXPECT_EQ(std::vector<std::string>{"archive.log"}, FolderNames(m_temp.Path()))
        << "the lock file goes with its last holder";
    EXPECT_EQ(std::vector<LONG>{100}, SortedIds(Reopened()));
}

TEST_F(ArchiveLoggerTest, LookupsFindTheNewestJobByPathWithoutCaseAndByCallId) {
    CArchiveLogger* log = Log();
    log->AddJob(
        MakeJob(100, kArchiveDisk, "old", "", {{11, "C:\\Calls\\A.zel"}, {0, "C:\\z.zel"}}));
    log->AddJob(MakeJob(200, kArchiveZip, "mid", "",
                        {{22, "C:\\Calls\\B.zel"}, {44, "C:\\\xC9t\xE9\\x.zel"}}));
    log->AddJob(MakeJob(300, kArchiveIso, "new", "", {{11, "D:\\Moved\\A.zel"}}));

    const struct {
        const char* path;
        int job;
    } paths[] = {{"C:\\Calls\\A.zel", 0},
                 {"c:\\calls\\a.ZEL", 0},
                 {"C:\\CALLS\\b.zel", 1},
                 {"d:\\moved\\a.zel", 2},
                 {"c:\\\xE9T\xC9\\X.ZEL", 1},
                 {"C:\\Calls\\C.zel", -1},
                 {"", -1}};
    for (const auto& c : paths)
        EXPECT_EQ(c.job, log->FindFileJob(c.path)) << c.path;

    // By call id, whatever the path: the newest job that holds it.
    const struct {
        LONG callId;
        int job;
    } calls[] = {{11, 2}, {22, 1}, {33, -1}, {0, -1}};
    for (const auto& c : calls) {
        const CKWFileListEntry entry = Recording(c.callId, "E:\\elsewhere.zel");
        EXPECT_EQ(c.job, log->FindJobIndexForFile(entry)) << c.callId;
        EXPECT_EQ(c.job < 0 ? nullptr : log->GetJob(c.job), log->FindJobForFile(entry)) << c.callId;
    }

    // Removing the newest uncovers the older one; removing a job not in the
    // log changes nothing.
    CJobArchListEntry stranger;
    log->RemoveJob(&stranger);
    EXPECT_EQ(3, log->GetJobCount());
    log->RemoveJob(log->GetJob(2));
    EXPECT_EQ(0, log->FindJobIndexForFile(Recording(11, "x")));
    EXPECT_EQ(-1, log->FindFileJob("D:\\Moved\\A.zel"));
    log->Clear();
    EXPECT_EQ(-1, log->FindJobIndexForFile(Recording(22, "x")));
    EXPECT_EQ(-1, log->FindFileJob("C:\\Calls\\B.zel"));
}

TEST_F(ArchiveLoggerTest, CommentsAndIterationFollowTheList) {
    CArchiveLogger* log = Log();
    for (LONG t : {10, 20, 30})
        log->AddJob(MakeJob(t, kArchiveDisk, "t", "c", {}));
    log->SetJobComment(1, "edited");
    log->SetJobComment(3, "outside");
    log->SetJobComment(-1, "outside");
    EXPECT_EQ(std::string("c"), log->GetJob(0)->GetComment());
    EXPECT_EQ(std::string("edited"), log->GetJob(1)->GetComment());
    EXPECT_EQ(std::string("c"), log->GetJob(2)->GetComment());
    EXPECT_EQ(nullptr, log->GetJob(3));

    // Removing the job in hand while iterating goes on with the next one.
    std::vector<LONG> seen;
    for (CJobArchListEntry* job = log->GetFirstJob(); job; job = log->GetNextJob()) {
        seen.push_back(job->GetTime());
        if (job->GetTime() == 20)
            log->RemoveJob(job);
    }
    EXPECT_EQ((std::vector<LONG>{10, 20, 30}), seen);
    EXPECT_EQ(2, log->GetJobCount());
    log->Clear();
    EXPECT_EQ(nullptr, log->GetFirstJob());
    EXPECT_EQ(nullptr, log->GetNextJob());
}

TEST_F(ArchiveLoggerTest, TheHookAnswersTypeTimeAndReportLinesByCallId) {
    InstallArchiveLookup();
    CJobArchListEntry job = MakeJob(1700000000, kArchiveZip, "C:\\z.zip", "note",
                                    {{1690000000, "C:\\a.zel"}, {0, "C:\\b.zel"}});
    job.SetUserName("operator");
    job.SetStructureType(kStructureMonth);
    Log()->AddJob(job);

    ArchiveJobInfo info;
    ASSERT_TRUE(LookUpArchiveJob(Recording(1690000000, "D:\\copy of a.zel"), info));
    EXPECT_EQ(kArchiveZip, info.type);
    EXPECT_EQ(1700000000, info.time);
    EXPECT_EQ(Lines(job.GetReportLines()), Lines(info.reportLines));
    EXPECT_EQ("Created By: operator", Lines(info.reportLines).at(5));

    // A recording without a start time was never archived, though the log
    // holds a file without a call id.
    EXPECT_FALSE(LookUpArchiveJob(Recording(0, "C:\\b.zel"), info));
    EXPECT_EQ(0, info.type);
    EXPECT_EQ(-1, info.time);
    EXPECT_TRUE(info.reportLines.empty());
    EXPECT_FALSE(LookUpArchiveJob(Recording(1690000001, "C:\\a.zel"), info));
}

// The sort by archive time asks for every row: 10,000 rows against a log of
// 100 jobs of 1,000 calls each.
TEST_F(ArchiveLoggerTest, SortingALongListByArchiveTimeIsQuick) {
    InstallArchiveLookup();
    for (LONG job = 0; job < 100; ++job) {
        std::vector<SCall> calls;
        for (LONG call = 0; call < 1000; ++call)
            calls.push_back({1 + job * 1000 + call, "C:\\Calls\\" + std::to_string(call) + ".zel"});
        Log()->AddJob(MakeJob(1000000 + job, kArchiveDisk, "t", "", calls));
    }
    std::vector<std::unique_ptr<CScoredFileListEntry>> rows;
    std::vector<CScoredFileListEntry*> order;
    for (LONG row = 0; row < 10000; ++row) {
        // Every tenth row was never archived; the others spread over the jobs.
        const LONG callId = row % 10 == 0 ? 200000 + row : 1 + (row * 7919) % 100000;
        rows.emplace_back(new CScoredFileListEntry(Recording(callId, "C:\\x.zel")));
        order.push_back(rows.back().get());
    }
    const auto start = std::chrono::steady_clock::now();
    CResultSort::Sort(order, CResultSort::kSortArchiveTime, 1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    // Newest job first, never-archived rows last.
    LONG previous = 0x7FFFFFFF;
    for (size_t i = 0; i < order.size(); ++i) {
        const LONG id = order[i]->GetStartTime();
        ArchiveJobInfo info;
        LookUpArchiveJob(*order[i], info);
        ASSERT_EQ(id > 100000 ? -1 : 1000000 + (id - 1) / 1000, info.time) << i;
        ASSERT_LE(info.time, previous) << i;
        previous = info.time;
    }
}

// The worker appends and saves while the user-interface thread and the search
// thread look up rows.
struct SAppender {
    int jobs = 0;
    int saves = 0;
    static DWORD WINAPI Run(void* parameter) {
        SAppender* self = static_cast<SAppender*>(parameter);
        CArchiveLogger* log = CArchiveLogger::GetInstance();
        for (LONG job = 1; job <= self->jobs; ++job) {
            std::vector<SCall> calls;
            // Job n holds calls n to n + 49: a call's newest job grows as jobs come.
            for (LONG call = job; call < job + 50; ++call)
                calls.push_back({call, "C:\\Calls\\" + std::to_string(call) + ".zel"});
            log->AddJob(MakeJob(job, kArchiveZip, "z.zip", "", calls));
            if (job % 25 == 0 && Tell(log->Save()).saved)
                ++self->saves;
        }
        return 0;
    }
};

TEST_F(ArchiveLoggerTest, LookupsWhileAnotherThreadAppendsSeeWholeJobs) {
    InstallArchiveLookup();
    SAppender appender;
    appender.jobs = 400;
    HANDLE thread = CreateThread(nullptr, 0, &SAppender::Run, &appender, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    std::vector<LONG> lastSeen(500, -1);
    int found = 0;
    while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) {
        for (LONG call = 1; call < 450; call += 7) {
            ArchiveJobInfo info;
            if (!LookUpArchiveJob(Recording(call, "C:\\any.zel"), info))
                continue;
            ++found;
            // The newest job of call c is the highest n with n <= c < n + 50,
            // and it only ever moves on.
            ASSERT_LE(info.time, call);
            ASSERT_GT(info.time, call - 50);
            ASSERT_GE(info.time, lastSeen[call]);
            ASSERT_EQ(10u, info.reportLines.size());
            lastSeen[call] = info.time;
            const int index =
                Log()->FindFileJob(("c:\\calls\\" + std::to_string(call) + ".ZEL").c_str());
            ASSERT_GE(index, 0);
        }
    }
    CloseHandle(thread);
    EXPECT_GT(found, 0);
    EXPECT_EQ(16, appender.saves);
    for (LONG call = 1; call < 450; ++call) {
        ArchiveJobInfo info;
        ASSERT_TRUE(LookUpArchiveJob(Recording(call, "x"), info));
        EXPECT_EQ(std::min<LONG>(call, 400), info.time) << call;
    }
    EXPECT_EQ(400, Reopened()->GetJobCount());
}

} // namespace
