// Tests of CZIPArchiver: archives created and added to, read back by unzip and
// Python's zipfile; names that clash or would leave the archive; the size
// limit; sources that cannot be read, each left out with why; targets that
// are no archive; a stop midway; replacing the archive; a full file system;
// and a run killed midway, which must leave the old archive as it was.
#include "native/gtest.h"

#include "ZIPArchiver.h"

#include "framework/File.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordingFixtures.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using HostTools::HostQuoted;
using HostTools::RunHost;
using HostTools::ShellQuote;
using HostTools::SToolRun;

namespace {

CAnsweringApp theApp;

// A recording: its header, then "audio" of the given length from a seed. With
// incompressible audio every byte counts toward the archive's size.
std::string MakeRecording(size_t audioBytes, unsigned seed, bool incompressible = false) {
    RecordingFields fields;
    fields.userId = "AGENT7";
    fields.startTime = 1767225600 + int32_t(seed);
    std::string bytes = MakeRecord(fields);
    unsigned state = seed * 2654435761u + 1;
    bytes.reserve(bytes.size() + audioBytes);
    for (size_t i = 0; i < audioBytes; i++) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // A-law silence with noise, roughly as compressible as a quiet call.
        bytes += incompressible ? char(state) : char(0xD5 ^ (state & 0x07));
    }
    return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines = HostTools::Split(text, '\n');
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The entry names as zipinfo lists them, sorted.
std::vector<std::string> ZipNames(const std::string& archive) {
    SToolRun run = RunHost("unzip -Z1 " + HostQuoted(archive));
    EXPECT_TRUE(run.ok) << run.output;
    std::vector<std::string> names = Lines(run.output);
    std::sort(names.begin(), names.end());
    return names;
}

// unzip tests every entry and Python's zipfile finds no bad CRC.
::testing::AssertionResult ToolsReadArchive(const std::string& archive) {
    SToolRun unzip = RunHost("unzip -t " + HostQuoted(archive));
    if (!unzip.ok)
        return ::testing::AssertionFailure() << "unzip -t: " << unzip.output;
    const std::string script = "import sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "sys.exit(0 if z.testzip() is None else 1)\n";
    SToolRun python = RunHost(std::string(HostTools::kPython) + " -c " + ShellQuote(script) + " " +
                              HostQuoted(archive));
    if (!python.ok)
        return ::testing::AssertionFailure() << "zipfile: " << python.output;
    return ::testing::AssertionSuccess();
}

// The entry's data, as unzip extracts it, is the file's.
::testing::AssertionResult EntryHolds(const std::string& archive, const std::string& name,
                                      const std::string& file) {
    SToolRun run = RunHost("unzip -p " + HostQuoted(archive) + " " + ShellQuote(name) +
                           " | cmp - " + HostQuoted(file));
    if (!run.ok)
        return ::testing::AssertionFailure() << name << ": " << run.output;
    return ::testing::AssertionSuccess();
}

std::vector<double> g_percents;
CZIPArchiver* g_stopAfterFirst = nullptr;

void RecordPercent(double percent) {
    g_percents.push_back(percent);
    // The first of three files is done.
    if (g_stopAfterFirst && percent >= 100.0 / 3 - 0.01)
        g_stopAfterFirst->Stop();
}

std::vector<std::string> Confirmed(const CZIPArchiver& archiver) {
    std::vector<std::string> sources;
    for (const CKWString& source : archiver.GetConfirmed())
        sources.push_back(static_cast<const char*>(source));
    return sources;
}

std::vector<std::string> ConfirmedNames(const CZIPArchiver& archiver) {
    std::vector<std::string> names;
    for (const CKWString& name : archiver.GetConfirmedNames())
        names.push_back(static_cast<const char*>(name));
    return names;
}

class ZIPArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_percents.clear();
        g_stopAfterFirst = nullptr;
        m_archive = m_folder.File("calls.zip");
    }
    void TearDown() override { g_stopAfterFirst = nullptr; }

    // A recording written below the test's folder; its path.
    std::string Source(const std::string& relative, size_t audioBytes = 20000, unsigned seed = 1,
                       bool incompressible = false) {
        const std::string path = m_folder.File(relative);
        const size_t cut = relative.rfind('\\');
        if (cut != std::string::npos)
            ::CreateDirectoryA(m_folder.File(relative.substr(0, cut)).c_str(), nullptr);
        EXPECT_TRUE(WriteWholeFile(path, MakeRecording(audioBytes, seed, incompressible)));
        return path;
    }

    // One run of archiver over the sources, all under subfolder.
    int Run(CZIPArchiver& archiver, const std::vector<std::string>& sources,
            const char* subfolder = "") {
        for (const std::string& source : sources)
            EXPECT_EQ(0, archiver.AddFile(m_archive.c_str(), source.c_str(), subfolder, 0));
        return archiver.Archive();
    }

    // Nothing of an unfinished archive is left beside the target.
    void ExpectNoPartialFile() const {
        for (const std::string& name : FolderNames(m_folder.Path()))
            EXPECT_EQ(std::string::npos, name.find("calls.zip.")) << name;
    }

    CTempFolder m_folder;
    std::string m_archive;
};

TEST_F(ZIPArchiverTest, TheFirstRunCreatesTheArchiveAndALaterOneAddsToIt) {
    const std::string a = Source("a.zel", 30000, 1), b = Source("b.zel", 5000, 2);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {a, b}, "Jan 2026"));
    EXPECT_EQ((std::vector<std::string>{a, b}), Confirmed(archiver));
    EXPECT_EQ((std::vector<std::string>{"Jan 2026\\a.zel", "Jan 2026\\b.zel"}),
              ConfirmedNames(archiver));
    EXPECT_EQ(2, archiver.GetCount());
    // Stored with the separator that every tool reads as a folder.
    EXPECT_EQ((std::vector<std::string>{"Jan 2026/a.zel", "Jan 2026/b.zel"}), ZipNames(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    // The run's progress rose to 100 and never left 0..100.
    ASSERT_FALSE(g_percents.empty());
    EXPECT_TRUE(std::is_sorted(g_percents.begin(), g_percents.end()));
    EXPECT_GE(g_percents.front(), 0.0);
    EXPECT_DOUBLE_EQ(100.0, g_percents.back());

    archiver.Reset();
    const std::string c = Source("c.zel", 10000, 3);
    ASSERT_EQ(0, Run(archiver, {c}));
    EXPECT_EQ((std::vector<std::string>{c}), Confirmed(archiver));
    EXPECT_EQ((std::vector<std::string>{"Jan 2026/a.zel", "Jan 2026/b.zel", "c.zel"}),
              ZipNames(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    EXPECT_TRUE(EntryHolds(m_archive, "Jan 2026/a.zel", a));
    EXPECT_TRUE(EntryHolds(m_archive, "Jan 2026/b.zel", b));
    EXPECT_TRUE(EntryHolds(m_archive, "c.zel", c));
    ExpectNoPartialFile();
}

TEST_F(ZIPArchiverTest, AnEmptyRunWritesNothing) {
    CZIPArchiver archiver(RecordPercent, 0);
    EXPECT_EQ(0, archiver.Archive());
    EXPECT_FALSE(FileExists(m_archive));
    EXPECT_TRUE(archiver.GetConfirmed().empty());
    for (double percent : g_percents)
        EXPECT_TRUE(std::isfinite(percent));
    ExpectNoPartialFile();
}

TEST_F(ZIPArchiverTest, SameNamesFromDifferentFoldersGetNamesOfTheirOwn) {
    const std::string first = Source("one\\x.zel", 8000, 1);
    const std::string second = Source("two\\x.zel", 9000, 2);
    const std::string third = Source("three\\X.ZEL", 7000, 3);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {first}));
    archiver.Reset();
    // Names are taken without regard to case, as Windows extracts them.
    ASSERT_EQ(0, Run(archiver, {second, third}));
    EXPECT_EQ((std::vector<std::string>{"x (2).zel", "X (3).ZEL"}), ConfirmedNames(archiver));
    EXPECT_EQ((std::vector<std::string>{"X (3).ZEL", "x (2).zel", "x.zel"}), ZipNames(m_archive));
    EXPECT_TRUE(EntryHolds(m_archive, "x.zel", first));
    EXPECT_TRUE(EntryHolds(m_archive, "x (2).zel", second));
    EXPECT_TRUE(EntryHolds(m_archive, "X (3).ZEL", third));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
}

TEST_F(ZIPArchiverTest, SubfoldersStayInsideTheArchive) {
    struct Case {
        const char* subfolder;
        const char* stored;
    };
    const Case cases[] = {
        {"\\Calls\\2024", "Calls/2024/x.zel"}, // the folder of origin, after the drive
        {"..", "_/x.zel"},                     // a user ID of ".."
        {"..\\..\\up", "_/_/up/x.zel"},
        {"\\\\", "x.zel"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.subfolder);
        const std::string source = Source("x.zel");
        ::DeleteFileA(m_archive.c_str());
        CZIPArchiver archiver(RecordPercent, 0);
        ASSERT_EQ(0, Run(archiver, {source}, test.subfolder));
        EXPECT_EQ(std::vector<std::string>{test.stored}, ZipNames(m_archive));
        // unzip warns of (and strips) names that would leave the folder.
        SToolRun unzip = RunHost("unzip -t " + HostQuoted(m_archive));
        EXPECT_TRUE(unzip.ok) << unzip.output;
        EXPECT_EQ(std::string::npos, unzip.output.find("warning")) << unzip.output;
    }
}

TEST_F(ZIPArchiverTest, AnAddPastTheSizeLimitIsTakenOutAgainAndLaterFilesAreTried) {
    // An earlier run's b.zel, which the limit's removal must not touch.
    const std::string oldB = Source("old\\b.zel", 1000, 9);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {oldB}));
    const std::string a = Source("a.zel", 600 * 1024, 1, true);
    const std::string b = Source("b.zel", 600 * 1024, 2, true);
    const std::string c = Source("c.zel", 100 * 1024, 3, true);

    archiver.Reset();
    archiver.SetSizeLimit(1);
    ASSERT_EQ(0, Run(archiver, {a, b, c}));
    EXPECT_EQ((std::vector<std::string>{a, c}), Confirmed(archiver));
    ASSERT_EQ(1u, archiver.GetLeftOut().size());
    EXPECT_EQ(b, std::string(archiver.GetLeftOut()[0].source));
    EXPECT_EQ(ArchiveLeftOut::kSizeLimit, archiver.GetLeftOut()[0].why);
    EXPECT_EQ(2, archiver.GetCount());
    EXPECT_EQ((std::vector<std::string>{"a.zel", "b.zel", "c.zel"}), ZipNames(m_archive));
    EXPECT_TRUE(EntryHolds(m_archive, "b.zel", oldB));
    EXPECT_TRUE(EntryHolds(m_archive, "c.zel", c));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    EXPECT_EQ(0, archiver.GetSizeMB());
}

TEST_F(ZIPArchiverTest, ATargetThatIsNoArchiveFailsTheRunAndStaysAsItWas) {
    const std::string source = Source("a.zel");
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a text file");
        RemoveFolderTree(m_archive);
        ::DeleteFileA(m_archive.c_str());
        const std::string text = "not an archive, but someone's notes\r\n";
        if (folder)
            ASSERT_TRUE(::CreateDirectoryA(m_archive.c_str(), nullptr));
        else
            ASSERT_TRUE(WriteWholeFile(m_archive, text));
        CZIPArchiver archiver(RecordPercent, 0);
        EXPECT_EQ(-1, Run(archiver, {source}));
        EXPECT_TRUE(archiver.GetConfirmed().empty());
        EXPECT_EQ(0, archiver.GetCount());
        if (folder)
            EXPECT_TRUE(FolderNames(m_archive + "\\").empty());
        else
            EXPECT_EQ(text, ReadWholeFile(m_archive));
        ExpectNoPartialFile();
    }
    RemoveFolderTree(m_archive);
}

TEST_F(ZIPArchiverTest, ASourceThatCannotBeTakenIsLeftOutAndTheRunGoesOn) {
    const std::string a = Source("a.zel", 4000, 1);
    const std::string locked = Source("locked.zel", 4000, 2);
    const std::string missing = m_folder.File("missing.zel");
    // 4 GiB and more needs Zip64, which the archive is never written with; a
    // sparse file costs no disk.
    const std::string huge = m_folder.File("huge.zel");
    {
        CFile file(huge.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.SetLength(0x100000000ULL + 10);
    }
    const std::string d = Source("d.zel", 4000, 4);
    // Held as a recorder holds the call it is still writing.
    CFile lock;
    ASSERT_TRUE(lock.Open(locked.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
    CZIPArchiver archiver(RecordPercent, 0);
    const int result = Run(archiver, {a, locked, missing, huge, d});
    lock.Close();
    ASSERT_EQ(0, result);
    EXPECT_EQ((std::vector<std::string>{a, d}), Confirmed(archiver));
    // Each one left out, with why.
    std::vector<std::pair<std::string, ArchiveLeftOut>> left;
    for (const SArchiveLeftOut& out : archiver.GetLeftOut())
        left.emplace_back(std::string(out.source), out.why);
    EXPECT_EQ(
        (std::vector<std::pair<std::string, ArchiveLeftOut>>{{locked, ArchiveLeftOut::kUnreadable},
                                                             {missing, ArchiveLeftOut::kGone},
                                                             {huge, ArchiveLeftOut::kNotWritten}}),
        left);
    EXPECT_EQ((std::vector<std::string>{"a.zel", "d.zel"}), ZipNames(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    EXPECT_DOUBLE_EQ(100.0, g_percents.back());
}

// A cancel takes effect after the entry in hand: the run's new archive is
// dropped, the old one stays byte for byte, and nothing counts as archived.
TEST_F(ZIPArchiverTest, AStopMidwayLeavesTheOldArchiveAsItWas) {
    const std::string old = Source("old.zel", 3000, 9);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {old}));
    const std::string before = ReadWholeFile(m_archive);
    archiver.Reset();
    const std::string a = Source("a.zel", 50000, 1), b = Source("b.zel", 50000, 2),
                      c = Source("c.zel", 50000, 3);
    g_stopAfterFirst = &archiver;
    EXPECT_EQ(0, Run(archiver, {a, b, c}));
    EXPECT_TRUE(Confirmed(archiver).empty());
    EXPECT_EQ(before, ReadWholeFile(m_archive));
    ExpectNoPartialFile();

    // The next run starts afresh: the stopped files were dropped.
    g_stopAfterFirst = nullptr;
    archiver.Reset();
    ASSERT_EQ(0, Run(archiver, {c}));
    EXPECT_EQ(std::vector<std::string>{c}, Confirmed(archiver));
    EXPECT_EQ((std::vector<std::string>{"c.zel", "old.zel"}), ZipNames(m_archive));
}

TEST_F(ZIPArchiverTest, AConfirmedReplaceStartsTheArchiveAfresh) {
    const std::string old = Source("old.zel", 3000, 9);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {old}));
    archiver.Reset();
    archiver.SetReplaceTarget(true);
    const std::string fresh = Source("new.zel", 3000, 1);
    ASSERT_EQ(0, Run(archiver, {fresh}));
    EXPECT_EQ(std::vector<std::string>{fresh}, Confirmed(archiver));
    EXPECT_EQ(std::vector<std::string>{"new.zel"}, ZipNames(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    // Reset forgets the replace: the next job adds again.
    archiver.Reset();
    ASSERT_EQ(0, Run(archiver, {old}));
    EXPECT_EQ((std::vector<std::string>{"new.zel", "old.zel"}), ZipNames(m_archive));
}

// Mounts a small file system of its own on a folder; unmounts it when it goes.
class CSmallFileSystem {
public:
    explicit CSmallFileSystem(const std::string& folder) : m_folder(folder) {
        ::CreateDirectoryA(folder.c_str(), nullptr);
        m_mounted = RunHost("mount -t tmpfs -o size=2m tmpfs " + HostQuoted(folder)).ok;
    }
    ~CSmallFileSystem() {
        if (m_mounted)
            RunHost("umount " + HostQuoted(m_folder));
    }
    CSmallFileSystem(const CSmallFileSystem&) = delete;
    CSmallFileSystem& operator=(const CSmallFileSystem&) = delete;
    bool Mounted() const { return m_mounted; }

private:
    std::string m_folder;
    bool m_mounted = false;
};

TEST_F(ZIPArchiverTest, AFullFileSystemFailsTheRunAndLeavesTheOldArchive) {
    const std::string smallFs = m_folder.File("small");
    CSmallFileSystem fileSystem(smallFs);
    if (!fileSystem.Mounted())
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    m_archive = smallFs + "\\calls.zip";
    const std::string old = Source("old.zel", 100 * 1024, 9, true);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {old}));
    const std::string before = ReadWholeFile(m_archive);

    archiver.Reset();
    const std::string a = Source("a.zel", 200 * 1024, 1, true);
    const std::string big = Source("big.zel", 3 * 1024 * 1024, 2, true);
    EXPECT_EQ(-1, Run(archiver, {a, big}));
    EXPECT_TRUE(archiver.GetConfirmed().empty());
    EXPECT_EQ(before, ReadWholeFile(m_archive));
    EXPECT_EQ(std::vector<std::string>{"calls.zip"}, FolderNames(smallFs + "\\"));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
}

std::string Env(const char* name) {
    char value[MAX_PATH] = "";
    const DWORD length = ::GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

const char kKillFolder[] = "ZM_ZIP_KILL_FOLDER";
const char kKillEvent[] = "ZM_ZIP_KILL_EVENT";
const size_t kKillFileBytes = 24 * 1024 * 1024;
HANDLE g_hMidway = nullptr;

// Tells the parent once a tenth of the run, well inside the first big file, is done.
void SignalMidway(double percent) {
    if (percent >= 10)
        ::SetEvent(g_hMidway);
}

// The child half of the next test: it adds large recordings to the archive
// until it is killed.
TEST(ZIPArchiverChild, DISABLED_AddsUntilKilled) {
    const std::string folder = Env(kKillFolder);
    g_hMidway = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, Env(kKillEvent).c_str());
    ASSERT_FALSE(folder.empty());
    ASSERT_NE(nullptr, g_hMidway);
    CZIPArchiver archiver(SignalMidway, 0);
    for (const char* name : {"big1.zel", "big2.zel", "big3.zel", "big4.zel"})
        ASSERT_EQ(0, archiver.AddFile((folder + "calls.zip").c_str(), (folder + name).c_str(),
                                      "Jan 2026", 0));
    archiver.Archive();
    ADD_FAILURE() << "the run ended before it was killed";
}

TEST_F(ZIPArchiverTest, ARunKilledMidwayLeavesTheOldArchiveAsItWas) {
    const std::string old = Source("old.zel", 50000, 9);
    CZIPArchiver archiver(RecordPercent, 0);
    ASSERT_EQ(0, Run(archiver, {old}));
    const std::string before = ReadWholeFile(m_archive);
    unsigned seed = 1;
    for (const char* name : {"big1.zel", "big2.zel", "big3.zel", "big4.zel"})
        Source(name, kKillFileBytes, seed++, true);

    const std::string eventName = "zm-zip-kill-" + std::to_string(::GetCurrentProcessId());
    HANDLE hMidway = ::CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(nullptr, hMidway);
    ::SetEnvironmentVariableA(kKillFolder, m_folder.Path().c_str());
    ::SetEnvironmentVariableA(kKillEvent, eventName.c_str());
    std::string command =
        ChildTestCommand("ZIPArchiverChild.DISABLED_AddsUntilKilled", m_folder.File("child.json"));
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &child));
    const HANDLE waits[] = {hMidway, child.hProcess};
    const bool midway = ::WaitForMultipleObjects(2, waits, FALSE, kChildTimeoutMs) == WAIT_OBJECT_0;
    ::TerminateProcess(child.hProcess, 3);
    ::WaitForSingleObject(child.hProcess, kChildTimeoutMs);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ::CloseHandle(hMidway);
    ASSERT_TRUE(midway) << "the child ended before it was midway";

    EXPECT_EQ(before, ReadWholeFile(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    EXPECT_TRUE(EntryHolds(m_archive, "old.zel", old));

    // The next run replaces what the killed one left behind.
    archiver.Reset();
    const std::string next = Source("next.zel", 3000, 7);
    ASSERT_EQ(0, Run(archiver, {next}));
    EXPECT_EQ((std::vector<std::string>{"next.zel", "old.zel"}), ZipNames(m_archive));
    EXPECT_TRUE(ToolsReadArchive(m_archive));
    ExpectNoPartialFile();
}

} // namespace
