// Tests of the disk archiver: copies land in their subfolders byte for byte
// and are confirmed only once read back; a taken name is never written over
// (a different file gets a numbered name, an identical copy counts as
// archived, but never the recording itself); subfolders never leave the
// target; an unreadable recording, or one whose copy's path would be too
// long, is left out and the others go on, a target that cannot be written
// ends the run with no partial copy left; a full file system, the size limit,
// Stop and Reset.
#include "native/gtest.h"

#include "ArchiveTestFiles.h"

#include "ArchiveTypes.h"
#include "DiskArchiver.h"

#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<double> g_percents;
CDiskArchiver* g_stopAfterFirst = nullptr;

void RecordPercent(double percent) {
    g_percents.push_back(percent);
    if (g_stopAfterFirst)
        g_stopAfterFirst->Stop();
}

class DiskArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_percents.clear();
        g_stopAfterFirst = nullptr;
    }
    void TearDown() override { g_stopAfterFirst = nullptr; }

    // A recording below the source folder, made with its own audio.
    std::string Source(const std::string& relative, size_t audioBytes = 4000) {
        const std::string path = m_folder.File("src\\" + relative);
        const std::string bytes = MakeRecordingBytes("AGENT7", 1700000000, audioBytes, ++m_seed);
        EXPECT_TRUE(WriteFileMakingFolders(path, bytes)) << path;
        return path;
    }
    std::string Target() const { return m_folder.File("arch"); }
    std::vector<std::string> Confirmed() const {
        std::vector<std::string> list;
        for (const CKWString& source : m_archiver.GetConfirmed())
            list.emplace_back(source);
        return list;
    }
    // The sources the archiver left out, with why.
    std::vector<std::pair<std::string, ArchiveLeftOut>> LeftOut() const {
        std::vector<std::pair<std::string, ArchiveLeftOut>> list;
        for (const SArchiveLeftOut& left : m_archiver.GetLeftOut())
            list.emplace_back(std::string(left.source), left.why);
        return list;
    }
    std::vector<std::string> ConfirmedNames() const {
        std::vector<std::string> list;
        for (const CKWString& name : m_archiver.GetConfirmedNames())
            list.emplace_back(name);
        return list;
    }

    CTempFolder m_folder;
    CDiskArchiver m_archiver{RecordPercent};
    unsigned m_seed = 0;
};

TEST_F(DiskArchiverTest, CopiesIntoSubfoldersAndConfirmsEachCopy) {
    const std::string a = Source("AGENT7-0102.zel");
    const std::string b = Source("deep\\b.zel", 3 * 1024 * 1024 + 17);
    const std::string c = Source("c.zel", 0);
    // A target with and without its trailing backslash; levels made as needed.
    ASSERT_EQ(0, m_archiver.AddFile((Target() + "\\").c_str(), a.c_str(), "AGENT7", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), b.c_str(), "Calls\\2024", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), c.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());

    const std::vector<std::string> copies = {Target() + "\\AGENT7\\AGENT7-0102.zel",
                                             Target() + "\\Calls\\2024\\b.zel",
                                             Target() + "\\c.zel"};
    EXPECT_EQ((std::vector<std::string>{a, b, c}), Confirmed());
    EXPECT_EQ(copies, ConfirmedNames());
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(copies[0]));
    EXPECT_EQ(ReadWholeFile(b), ReadWholeFile(copies[1]));
    EXPECT_TRUE(FileExists(copies[2]));
    EXPECT_EQ((std::vector<std::string>{"AGENT7", "Calls", "c.zel"}), FolderNames(Target() + "\\"));
    EXPECT_EQ((std::vector<std::string>{"b.zel"}), FolderNames(Target() + "\\Calls\\2024\\"))
        << "no temporary file stays behind";
    EXPECT_EQ(3, m_archiver.GetCount());
    EXPECT_EQ(3, m_archiver.GetSizeMB());
    EXPECT_EQ((std::vector<double>{100.0 / 3, 200.0 / 3, 100.0}), g_percents);

    // A target whose folders above are missing too.
    m_archiver.Reset();
    const std::string deep = m_folder.File("new\\archive\\Job");
    ASSERT_EQ(0, m_archiver.AddFile(deep.c_str(), a.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(deep + "\\AGENT7-0102.zel"));
}

TEST_F(DiskArchiverTest, TheCopyKeepsTheSourcesWriteTime) {
    const std::string a = Source("a.zel");
    const FILETIME written = FileTimeOfTime(1600000000);
    ASSERT_TRUE(SetFileTimes(a, nullptr, &written));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), a.c_str(), "", 1500000000));
    ASSERT_EQ(0, m_archiver.Archive());
    SFileTimes times;
    ASSERT_TRUE(GetFileTimes(Target() + "\\a.zel", times));
    // (Wine on Linux keeps no creation time of its own: the call's start,
    // which the copy is given as its creation time, does not read back here.)
    EXPECT_EQ(1600000000, TimeOfFileTime(times.lastWrite));
}

// Recordings written long ago: the copy's read-back is compared with what was
// read from the source, whose size and write time tell that it is still that
// file. Copies of a few bytes, of several blocks and of none are confirmed.
TEST_F(DiskArchiverTest, RecordingsWrittenLongAgoAreConfirmedByWhatWasRead) {
    const std::vector<std::string> sources = {
        Source("a.zel"), Source("b.zel", 3 * 1024 * 1024 + 17), Source("c.zel", 0)};
    const FILETIME written = FileTimeOfTime(1600000000);
    for (const std::string& source : sources) {
        ASSERT_TRUE(SetFileTimes(source, nullptr, &written));
        ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), source.c_str(), "", 0));
    }
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(sources, Confirmed());
    for (const std::string& source : sources) {
        const std::string copy = Target() + source.substr(source.rfind('\\'));
        EXPECT_EQ(ReadWholeFile(source), ReadWholeFile(copy)) << copy;
    }
    EXPECT_EQ((std::vector<std::string>{"a.zel", "b.zel", "c.zel"}), FolderNames(Target() + "\\"));
}

TEST_F(DiskArchiverTest, ATakenNameIsNeverWrittenOver) {
    const std::string first = Source("one\\x.zel");
    const std::string second = Source("two\\x.zel");
    const std::string third = Source("three\\X.ZEL");
    // An earlier run archived a different recording of that name.
    const std::string archived = MakeRecordingBytes("OLD", 1, 100, 999);
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\x.zel", archived));
    for (const std::string& source : {first, second, third})
        ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), source.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.Archive());

    EXPECT_EQ(archived, ReadWholeFile(Target() + "\\x.zel"));
    EXPECT_EQ((std::vector<std::string>{first, second, third}), Confirmed());
    EXPECT_EQ((std::vector<std::string>{Target() + "\\x (2).zel", Target() + "\\x (3).zel",
                                        Target() + "\\X (4).ZEL"}),
              ConfirmedNames());
    EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(Target() + "\\x (2).zel"));
    EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(Target() + "\\x (3).zel"));
    EXPECT_EQ(ReadWholeFile(third), ReadWholeFile(Target() + "\\X (4).ZEL"));

    // A folder of the name, or a file there that cannot be read, takes it too.
    const std::string y = Source("y.zel");
    const std::string z = Source("z.zel");
    MakeFolders(Target() + "\\y.zel");
    ASSERT_TRUE(WriteWholeFile(Target() + "\\z.zel", "locked"));
    HANDLE lock = ::CreateFileA((Target() + "\\z.zel").c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    m_archiver.Reset();
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), y.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), z.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());
    ::CloseHandle(lock);
    EXPECT_EQ((std::vector<std::string>{Target() + "\\y (2).zel", Target() + "\\z (2).zel"}),
              ConfirmedNames());
    EXPECT_EQ("locked", ReadWholeFile(Target() + "\\z.zel"));
}

// A run cut off mid-copy left its temporary file, longer or shorter than the
// next copy: that copy replaces it whole and nothing of it stays.
TEST_F(DiskArchiverTest, APartLeftByARunThatWasCutOffIsReplaced) {
    const std::string a = Source("a.zel", 3 * 1024 * 1024);
    const std::string b = Source("b.zel", 10);
    const std::string leftover(2 * 1024 * 1024, 'L');
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\a.zel.part~", "cut off"));
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\b.zel.part~", leftover));
    for (const std::string& source : {a, b})
        ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), source.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.Archive());
    EXPECT_EQ((std::vector<std::string>{a, b}), Confirmed());
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(Target() + "\\a.zel"));
    EXPECT_EQ(ReadWholeFile(b), ReadWholeFile(Target() + "\\b.zel"));
    EXPECT_EQ((std::vector<std::string>{"a.zel", "b.zel"}), FolderNames(Target() + "\\"));
}

TEST_F(DiskArchiverTest, AnIdenticalCopyInPlaceCountsAsArchivedWithoutACopy) {
    const std::string a = Source("a.zel");
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\AGENT\\a (2).zel", ReadWholeFile(a)));
    // "a.zel" there is another recording: the identical one is found after it.
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\AGENT\\a.zel", ReadWholeFile(a) + "x"));
    const FILETIME old = FileTimeOfTime(1000000000);
    ASSERT_TRUE(SetFileTimes(Target() + "\\AGENT\\a (2).zel", nullptr, &old));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), a.c_str(), "AGENT", 0));
    ASSERT_EQ(0, m_archiver.Archive());

    EXPECT_EQ(std::vector<std::string>{a}, Confirmed());
    EXPECT_EQ(std::vector<std::string>{Target() + "\\AGENT\\a (2).zel"}, ConfirmedNames());
    EXPECT_EQ((std::vector<std::string>{"a (2).zel", "a.zel"}),
              FolderNames(Target() + "\\AGENT\\"));
    SFileTimes times;
    ASSERT_TRUE(GetFileTimes(Target() + "\\AGENT\\a (2).zel", times));
    EXPECT_EQ(1000000000, TimeOfFileTime(times.lastWrite)) << "the copy in place was rewritten";
}

// A recording that lies where its copy would go is the recording, not a copy
// of it, however its folder is reached (its own folder named as the target,
// another spelling, a link to the folder; a hard link of it there): it is left
// out, nothing is written beside it, and a later delete finds no copy to rely
// on.
TEST_F(DiskArchiverTest, ARecordingIsNeverItsOwnCopy) {
    const std::string a = Source("a.zel");
    const std::string b = Source("B.zel");
    const std::string c = Source("c.zel");
    const std::string d = Source("sub\\d.zel");
    const std::string src = m_folder.File("src");
    const HostTools::CHostLink linked(src, m_folder.File("link"));
    ASSERT_TRUE(linked.Made()) << linked.Output();
    MakeFolders(Target());
    ASSERT_TRUE(::CreateHardLinkA((Target() + "\\d.zel").c_str(), d.c_str(), nullptr));
    ASSERT_EQ(0, m_archiver.AddFile(src.c_str(), a.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile((m_folder.File("SRC\\.\\")).c_str(), b.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile(m_folder.File("link").c_str(), c.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), d.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());

    EXPECT_TRUE(Confirmed().empty());
    EXPECT_EQ((std::vector<std::pair<std::string, ArchiveLeftOut>>{{a, ArchiveLeftOut::kItself},
                                                                   {b, ArchiveLeftOut::kItself},
                                                                   {c, ArchiveLeftOut::kItself},
                                                                   {d, ArchiveLeftOut::kItself}}),
              LeftOut());
    EXPECT_EQ((std::vector<std::string>{"B.zel", "a.zel", "c.zel", "sub"}), FolderNames(src + "\\"))
        << "no numbered copy beside its original";
    EXPECT_EQ(0, m_archiver.GetCount());
}

// A copy whose path would pass MAX_PATH (a long name in a target deeper than
// its source, or a subfolder that takes the folder past the limit) is left out
// and named so; the recordings before and after it are copied.
TEST_F(DiskArchiverTest, ACopyWhosePathIsTooLongIsLeftOutAndTheOthersGoOn) {
    const std::string before = Source("before.zel");
    const std::string after = Source("after.zel");
    // A source of 259 characters fits; its copy one folder deeper does not.
    const size_t room = MAX_PATH - 1 - m_folder.File("src\\").size() - 4;
    const std::string longName = Source(std::string(room, 'n') + ".zel");
    ASSERT_EQ(static_cast<size_t>(MAX_PATH - 1), longName.size());
    ASSERT_TRUE(FileExists(longName));
    const std::string deep(230, 'd');
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), before.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile((Target() + "\\deeper").c_str(), longName.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), after.c_str(), deep.c_str(), 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), after.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());

    EXPECT_EQ((std::vector<std::string>{before, after}), Confirmed());
    EXPECT_EQ((std::vector<std::pair<std::string, ArchiveLeftOut>>{
                  {longName, ArchiveLeftOut::kPathTooLong}, {after, ArchiveLeftOut::kPathTooLong}}),
              LeftOut());
    EXPECT_EQ((std::vector<std::string>{"after.zel", "before.zel"}), FolderNames(Target() + "\\"))
        << "no part of a copy, no folder for it";
}

TEST_F(DiskArchiverTest, SubfoldersNeverLeaveTheTarget) {
    const std::string a = Source("a.zel");
    const std::string b = Source("b.zel");
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), a.c_str(), "..\\..\\escape", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), b.c_str(), "\\..", 0));
    ASSERT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(
        (std::vector<std::string>{Target() + "\\_\\_\\escape\\a.zel", Target() + "\\_\\b.zel"}),
        ConfirmedNames());
    EXPECT_EQ((std::vector<std::string>{"arch", "src"}), FolderNames(m_folder.Path()));
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(Target() + "\\_\\_\\escape\\a.zel"));
}

TEST_F(DiskArchiverTest, AnUnreadableRecordingIsSkippedAndTheOthersGoOn) {
    const std::string locked = Source("locked.zel");
    const std::string missing = m_folder.File("src\\missing.zel");
    const std::string good = Source("good.zel");
    HANDLE lock = ::CreateFileA(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    for (const std::string& source : {locked, missing, good})
        ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), source.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());
    ::CloseHandle(lock);

    EXPECT_EQ(std::vector<std::string>{good}, Confirmed());
    EXPECT_EQ((std::vector<std::pair<std::string, ArchiveLeftOut>>{
                  {locked, ArchiveLeftOut::kUnreadable}, {missing, ArchiveLeftOut::kGone}}),
              LeftOut());
    EXPECT_EQ(std::vector<std::string>{"good.zel"}, FolderNames(Target() + "\\"));
    EXPECT_EQ(1, m_archiver.GetCount());
    EXPECT_EQ(3u, g_percents.size());
    EXPECT_EQ(100.0, g_percents.back());
}

TEST_F(DiskArchiverTest, ATargetThatCannotBeWrittenEndsTheRunAndKeepsWhatWasConfirmed) {
    const std::string a = Source("a.zel");
    const std::string b = Source("b.zel");
    const std::string c = Source("c.zel");
    // A file where the folder of the second recording should be.
    ASSERT_TRUE(WriteFileMakingFolders(Target() + "\\blocker", "not a folder"));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), a.c_str(), "ok", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), b.c_str(), "blocker\\sub", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), c.c_str(), "ok", 0));
    EXPECT_EQ(kArchiveFailed, m_archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{a}, Confirmed());
    EXPECT_EQ(std::vector<std::string>{"a.zel"}, FolderNames(Target() + "\\ok\\"));

    // A target below a file cannot be made at all.
    m_archiver.Reset();
    const std::string below = Target() + "\\blocker\\arch";
    ASSERT_EQ(0, m_archiver.AddFile(below.c_str(), c.c_str(), "", 0));
    EXPECT_EQ(kArchiveFailed, m_archiver.Archive());
    EXPECT_TRUE(m_archiver.GetConfirmed().empty());
    EXPECT_EQ("not a folder", ReadWholeFile(Target() + "\\blocker"));
}

TEST_F(DiskArchiverTest, AFullFileSystemLeavesNoPartialCopyAndConfirmsOnlyWholeCopies) {
    CSmallFileSystem fileSystem(m_folder, "small", "2m");
    if (!fileSystem.Mounted())
        GTEST_SKIP() << "a tmpfs of its own cannot be mounted here: " << fileSystem.Error();
    const std::string a = Source("a.zel", 900 * 1024);
    const std::string b = Source("b.zel", 1500 * 1024);
    const std::string c = Source("c.zel", 10);
    const std::string target = fileSystem.Path() + "arch";
    for (const std::string& source : {a, b, c})
        ASSERT_EQ(0, m_archiver.AddFile(target.c_str(), source.c_str(), "", 0));
    EXPECT_EQ(kArchiveFailed, m_archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{a}, Confirmed());
    EXPECT_EQ(std::vector<std::string>{"a.zel"}, FolderNames(target + "\\"));
    EXPECT_EQ(ReadWholeFile(a), ReadWholeFile(target + "\\a.zel"));
}

TEST_F(DiskArchiverTest, TheSizeLimitStopsTakingFilesOnceReached) {
    std::vector<std::string> sources;
    for (int i = 0; i < 4; ++i)
        sources.push_back(Source("f" + std::to_string(i) + ".zel", 600 * 1024));
    m_archiver.SetSizeLimit(1);
    for (const std::string& source : sources)
        ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), source.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());
    // 1.2 MB after two files: the third is not started.
    EXPECT_EQ((std::vector<std::string>{sources[0], sources[1]}), Confirmed());
    EXPECT_EQ(
        (std::vector<std::pair<std::string, ArchiveLeftOut>>{
            {sources[2], ArchiveLeftOut::kSizeLimit}, {sources[3], ArchiveLeftOut::kSizeLimit}}),
        LeftOut());
    EXPECT_EQ(2u, FolderNames(Target() + "\\").size());
    EXPECT_EQ(1, m_archiver.GetSizeMB());

    // The queue is gone: nothing of it is written later.
    m_archiver.SetSizeLimit(0);
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(2u, m_archiver.GetConfirmed().size());
}

TEST_F(DiskArchiverTest, StopEndsTheRunAfterTheFileInHandAndResetClearsIt) {
    const std::string a = Source("a.zel");
    const std::string b = Source("b.zel");
    g_stopAfterFirst = &m_archiver;
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), a.c_str(), "", 0));
    ASSERT_EQ(0, m_archiver.AddFile(Target().c_str(), b.c_str(), "", 0));
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{a}, Confirmed());
    EXPECT_EQ(std::vector<std::string>{"a.zel"}, FolderNames(Target() + "\\"));

    // A stop before Archive is kept; Reset makes the archiver ready again and
    // forgets a queue that never reached Archive.
    g_stopAfterFirst = nullptr;
    m_archiver.AddFile(Target().c_str(), b.c_str(), "", 0);
    m_archiver.Stop();
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(1u, m_archiver.GetConfirmed().size());
    m_archiver.AddFile(Target().c_str(), b.c_str(), "", 0);
    m_archiver.Reset();
    EXPECT_TRUE(m_archiver.GetConfirmed().empty());
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_TRUE(m_archiver.GetConfirmed().empty());
    EXPECT_EQ(std::vector<std::string>{"a.zel"}, FolderNames(Target() + "\\"));
    m_archiver.AddFile(Target().c_str(), b.c_str(), "", 0);
    EXPECT_EQ(0, m_archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{b}, Confirmed());
}

} // namespace
