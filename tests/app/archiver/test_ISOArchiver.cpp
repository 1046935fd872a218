// test_ISOArchiver.cpp: CISOArchiver writing real images that the host's ISO
// readers (isoinfo, osirrox, 7-Zip, bsdtar, pycdlib) read back and compare,
// byte for byte, with a folder laid out as the image should be.
// Holds: subfolders and their image directories (cleaned, nothing outside the
// root); same names from different folders; the size limit, also past 4 GiB;
// two jobs in a row; two archivers' progress; a job without files; an existing
// target with and without the replace flag; writes that fail (unwritable
// target, full file system); sources that went before the write, left out of
// an image of the others, whose write again takes no percent back; a failed
// add; a source that changes after it was taken, and an image changed before
// it is read back; stop.
#include "native/gtest.h"

#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

#include "ArchiveTestFiles.h"
#include "IsoTestTools.h"
#include "IsoTestTrees.h"

#include "app/archiver/ISOArchiver.h"
#include "app/archiver/ISOImageReader.h"
#include "iso/IsoErrors.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace IsoTools;
using namespace IsoTrees;

CAnsweringApp theApp;

namespace {

std::vector<double> g_percents;
// What a test does at a reported percent (from inside the archiver's Archive).
std::function<void(double)> g_onPercent;

void RecordPercent(double percent) {
    g_percents.push_back(percent);
    if (g_onPercent)
        g_onPercent(percent);
}

std::vector<std::string> Strings(const std::vector<CKWString>& texts) {
    return std::vector<std::string>(texts.begin(), texts.end());
}

class ISOArchiverTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.m_prompts.clear();
        theApp.m_answers.clear();
        g_percents.clear();
        g_onPercent = nullptr;
    }
    void TearDown() override { g_onPercent = nullptr; }

    std::string Source(const std::string& relative) const {
        return m_temp.File("src\\" + relative);
    }
    // Makes the source files (paths relative to src\).
    void MakeSources(const std::vector<STreeFile>& files) {
        ASSERT_TRUE(MakeTree(m_temp.File("src\\"), files));
    }
    // A folder laid out as the image should be: each file (image path with
    // backslashes) with the bytes of a source (relative to src\).
    std::string Expected(const std::vector<STreeFile>& files) {
        const std::string folder = m_temp.File("expected" + std::to_string(++m_expected) + "\\");
        EXPECT_TRUE(MakeTree(folder, files));
        return folder;
    }

    CTempFolder m_temp;
    int m_expected = 0;
};

// Each subfolder of the engine's structures becomes a chain of image
// directories; dangerous pieces are cleaned so that nothing leaves the root,
// and subfolders that Windows takes for the same folder share one directory.
TEST_F(ISOArchiverTest, SubfoldersBecomeImageDirectoriesInsideTheRoot) {
    struct SCase {
        const char* subfolder;
        const char* directory; // in the image
    };
    const SCase cases[] = {
        {"\\Calls\\2024", "/Calls/2024/"},
        {"Jan 2026", "/Jan 2026/"},
        {"", "/"},
        {"AGENT7", "/AGENT7/"},
        {"..", "/_/"},
        {"..\\..\\up", "/_/_/up/"},
        {"\\calls\\2024\\", "/Calls/2024/"},
        {"AGENT8  ", "/AGENT8/"},
        {"a:b", "/a_b/"},
    };
    std::vector<STreeFile> sources, expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "case" + std::to_string(i) + ".zel";
        sources.push_back({name, 1000 + 517 * i});
        std::string inImage = std::string(cases[i].directory).substr(1) + name;
        std::replace(inImage.begin(), inImage.end(), '/', '\\');
        expected.push_back({inImage, 1000 + 517 * i, name});
    }
    MakeSources(sources);

    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("calls.iso");
    std::vector<std::string> wantSources, wantNames;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string source = Source(sources[i].path);
        EXPECT_EQ(0, archiver.AddFile(image.c_str(), source.c_str(), cases[i].subfolder, 0))
            << cases[i].subfolder;
        wantSources.push_back(source);
        wantNames.push_back(cases[i].directory + sources[i].path);
    }
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ(wantSources, Strings(archiver.GetConfirmed()));
    EXPECT_EQ(wantNames, Strings(archiver.GetConfirmedNames()));
    EXPECT_EQ("", CheckWithAllTools(image, Expected(expected)));
    EXPECT_TRUE(theApp.m_prompts.empty());
    // The progress ends whole and never goes back.
    ASSERT_FALSE(g_percents.empty());
    EXPECT_TRUE(std::is_sorted(g_percents.begin(), g_percents.end()));
    EXPECT_EQ(100.0, g_percents.back());
}

// Recordings of one name from different folders (the user-ID structure puts
// them into one directory) each keep their own bytes under a name of their own;
// a name that differs only in case (accented letters too) is taken too, as
// Windows reads the image.
TEST_F(ISOArchiverTest, SameNamesFromDifferentFoldersKeepTheirOwnBytes) {
    MakeSources({{"one\\AGENT7-0102.zel", 3000},
                 {"two\\AGENT7-0102.zel", 4000},
                 {"three\\agent7-0102.ZEL", 5000},
                 {"four\\AGENT7-0102.zel", 6000},
                 {"five\\Caf\xe9.zel", 7000},
                 {"six\\CAF\xc9.zel", 8000}});
    struct SCase {
        const char* source;
        const char* subfolder;
        const char* name; // in the image
    };
    const SCase cases[] = {
        {"one\\AGENT7-0102.zel", "AGENT7", "/AGENT7/AGENT7-0102.zel"},
        {"two\\AGENT7-0102.zel", "AGENT7", "/AGENT7/AGENT7-0102 (2).zel"},
        {"three\\agent7-0102.ZEL", "agent7", "/AGENT7/agent7-0102 (3).ZEL"},
        {"four\\AGENT7-0102.zel", "", "/AGENT7-0102.zel"},
        {"five\\Caf\xe9.zel", "", "/Caf\xe9.zel"},
        {"six\\CAF\xc9.zel", "", "/CAF\xc9 (2).zel"},
    };
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("agents.iso");
    std::vector<STreeFile> expected;
    std::vector<std::string> wantNames;
    for (const SCase& c : cases) {
        EXPECT_EQ(0, archiver.AddFile(image.c_str(), Source(c.source).c_str(), c.subfolder, 0));
        std::string inImage = std::string(c.name).substr(1);
        std::replace(inImage.begin(), inImage.end(), '/', '\\');
        const uint64_t size = ReadWholeFile(Source(c.source)).size();
        expected.push_back({inImage, size, c.source});
        wantNames.push_back(c.name);
    }
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ(wantNames, Strings(archiver.GetConfirmedNames()));
    EXPECT_EQ("", CheckWithAllTools(image, Expected(expected)));
}

// Many real recordings: 3 folders of 200 recordings with the same names, all
// under one user ID directory.
TEST_F(ISOArchiverTest, SixHundredRecordingsWithCollidingNames) {
    std::vector<STreeFile> sources, expected;
    for (const char* folder : {"a\\", "b\\", "c\\"}) {
        for (const STreeFile& file : ManyRecordings(folder, 7, 200))
            sources.push_back(file);
    }
    MakeSources(sources);
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("many.iso");
    for (const STreeFile& file : sources) {
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(file.path).c_str(), "agent07", 0));
        const std::string name = file.path.substr(2);
        const std::string suffix = file.path[0] == 'a' ? "" : file.path[0] == 'b' ? " (2)" : " (3)";
        expected.push_back({"agent07\\" + name.substr(0, name.size() - 4) + suffix + ".zel",
                            file.size, file.path});
    }
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ(sources.size(), archiver.GetConfirmed().size());
    EXPECT_EQ("", CheckWithAllTools(image, Expected(expected)));
}

// Files are refused once the estimated image has reached the limit, and only
// the files taken are in the image and confirmed. The estimate is 64-bit: a
// limit beyond 4 GiB works (sparse files that are never written).
TEST_F(ISOArchiverTest, SizeLimitRefusesFilesOnceTheEstimateReachesIt) {
    struct SCase {
        uint64_t fileSize;
        LONGLONG limitMB;
        int files;
        int taken;
        bool write;
    };
    const SCase cases[] = {
        {400 * 1024, 1, 5, 3, true},
        {460 * 1024, 1, 5, 3, true}, // two files leave the image just below 1 MB
        {400 * 1024, 0, 5, 5, true},
        {3ull << 29, 5000, 5, 4, false}, // 1.5 GiB each: 4.5 GiB taken, 6 GiB refused
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.limitMB);
        CTempFolder folder;
        std::vector<STreeFile> files;
        for (int i = 0; i < c.files; ++i) {
            const std::string path = folder.File("r" + std::to_string(i) + ".zel");
            if (c.write)
                files.push_back({"r" + std::to_string(i) + ".zel", c.fileSize});
            else
                ASSERT_TRUE(
                    RunHost("truncate -s " + std::to_string(c.fileSize) + " " + HostQuoted(path))
                        .ok);
        }
        ASSERT_TRUE(MakeTree(folder.Path(), files));
        CISOArchiver archiver(RecordPercent);
        archiver.SetSizeLimit(c.limitMB);
        const std::string image = folder.File("limit.iso");
        std::vector<int> results, want;
        for (int i = 0; i < c.files; ++i) {
            const std::string source = folder.File("r" + std::to_string(i) + ".zel");
            results.push_back(archiver.AddFile(image.c_str(), source.c_str(), "", 0));
            want.push_back(i < c.taken ? 0 : -1);
        }
        EXPECT_EQ(want, results);
        if (c.limitMB > 0) {
            EXPECT_GE(archiver.GetSizeMB(), c.limitMB);
        }
        EXPECT_TRUE(theApp.m_prompts.empty());
        if (!c.write)
            continue;
        ASSERT_EQ(0, archiver.Archive());
        EXPECT_EQ(static_cast<size_t>(c.taken), archiver.GetConfirmed().size());
        TreeItems items;
        std::string error;
        ASSERT_TRUE(IsoinfoListing(image, IsoView::kRockRidge, &items, &error)) << error;
        EXPECT_EQ(static_cast<size_t>(c.taken), items.size());
    }
}

// One archiver, two jobs: the second image holds only the second job's files,
// and the first image stays as it was.
TEST_F(ISOArchiverTest, TwoJobsInARowMakeTwoIndependentImages) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}, {"c.zel", 5000}});
    CISOArchiver archiver(RecordPercent);
    const std::string first = m_temp.File("first.iso"), second = m_temp.File("second.iso");
    ASSERT_EQ(0, archiver.AddFile(first.c_str(), Source("a.zel").c_str(), "x", 0));
    ASSERT_EQ(0, archiver.AddFile(first.c_str(), Source("b.zel").c_str(), "", 0));
    ASSERT_EQ(0, archiver.Archive());
    const std::string firstBytes = ReadWholeFile(first);

    ASSERT_EQ(0, archiver.AddFile(second.c_str(), Source("c.zel").c_str(), "x", 0));
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{Source("c.zel")}, Strings(archiver.GetConfirmed()));
    EXPECT_EQ("", CheckWithAllTools(second, Expected({{"x\\c.zel", 5000, "c.zel"}})));
    EXPECT_EQ(firstBytes, ReadWholeFile(first));
    EXPECT_EQ("", CheckWithAllTools(
                      first, Expected({{"x\\a.zel", 3000, "a.zel"}, {"b.zel", 4000, "b.zel"}})));
}

std::vector<double> g_otherPercents;

void RecordOtherPercent(double percent) {
    g_otherPercents.push_back(percent);
}

// Two archivers alive in one process (the scheduled job's and the wizard's)
// each report their own image's progress, whichever of them was made last.
TEST_F(ISOArchiverTest, TwoArchiversEachReportOnlyTheirOwnProgress) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}});
    g_otherPercents.clear();
    CISOArchiver first(RecordPercent);
    CISOArchiver second(RecordOtherPercent);
    const std::string firstImage = m_temp.File("first.iso");
    const std::string secondImage = m_temp.File("second.iso");
    ASSERT_EQ(0, first.AddFile(firstImage.c_str(), Source("a.zel").c_str(), "", 0));
    ASSERT_EQ(0, second.AddFile(secondImage.c_str(), Source("b.zel").c_str(), "", 0));

    ASSERT_EQ(0, first.Archive());
    ASSERT_FALSE(g_percents.empty());
    EXPECT_EQ(100.0, g_percents.back());
    EXPECT_TRUE(g_otherPercents.empty());

    g_percents.clear();
    ASSERT_EQ(0, second.Archive());
    ASSERT_FALSE(g_otherPercents.empty());
    EXPECT_EQ(100.0, g_otherPercents.back());
    EXPECT_TRUE(g_percents.empty());
}

// A job that took no file writes nothing: not over the earlier job's image,
// not anywhere else; so does one whose files were all refused by the limit.
TEST_F(ISOArchiverTest, AJobWithoutFilesWritesNothing) {
    MakeSources({{"a.zel", 600 * 1024}, {"b.zel", 3000}});
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("one.iso");
    ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source("a.zel").c_str(), "", 0));
    ASSERT_EQ(0, archiver.Archive());
    const std::string bytes = ReadWholeFile(image);
    const std::vector<std::string> names = FolderNames(m_temp.Path());

    EXPECT_EQ(0, archiver.Archive());
    EXPECT_TRUE(archiver.GetConfirmed().empty());

    archiver.Reset();
    archiver.SetSizeLimit(1);
    const std::string other = m_temp.File("two.iso");
    // A new job's volume is empty again: a's 600 KB do not count against it.
    ASSERT_EQ(0, archiver.AddFile(other.c_str(), Source("a.zel").c_str(), "", 0));
    ASSERT_EQ(0, archiver.AddFile(other.c_str(), Source("b.zel").c_str(), "", 0));
    ASSERT_EQ(0, archiver.Archive());
    archiver.SetSizeLimit(1);
    ASSERT_EQ(0, archiver.Archive()); // nothing taken since

    EXPECT_EQ(bytes, ReadWholeFile(image));
    std::vector<std::string> now = FolderNames(m_temp.Path());
    now.erase(std::remove(now.begin(), now.end(), "two.iso"), now.end());
    EXPECT_EQ(names, now);
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// An image at the target is refused without the replace flag (and stays as
// it was, with nothing confirmed) and replaced with it.
TEST_F(ISOArchiverTest, AnExistingTargetIsReplacedOnlyWhenTheUserConfirmedIt) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}});
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace);
        theApp.m_prompts.clear();
        const std::string image = m_temp.File(replace ? "replace.iso" : "keep.iso");
        ASSERT_TRUE(WriteWholeFile(image, "an earlier image"));
        CISOArchiver archiver(RecordPercent);
        archiver.SetReplaceTarget(replace);
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source("a.zel").c_str(), "", 0));
        if (!replace) {
            EXPECT_EQ(-1, archiver.Archive());
            EXPECT_EQ("an earlier image", ReadWholeFile(image));
            EXPECT_TRUE(archiver.GetConfirmed().empty());
            EXPECT_EQ(std::vector<std::string>{IsoErrorText(kIsoErrTargetExists)},
                      theApp.m_prompts);
            // The refused job's file does not go into the next job's image.
            const std::string next = m_temp.File("next.iso");
            ASSERT_EQ(0, archiver.AddFile(next.c_str(), Source("b.zel").c_str(), "", 0));
            ASSERT_EQ(0, archiver.Archive());
            EXPECT_EQ("", CheckWithAllTools(next, Expected({{"b.zel", 4000, "b.zel"}})));
        } else {
            EXPECT_EQ(0, archiver.Archive());
            EXPECT_EQ(std::vector<std::string>{Source("a.zel")}, Strings(archiver.GetConfirmed()));
            EXPECT_EQ("", CheckWithAllTools(image, Expected({{"a.zel", 3000, "a.zel"}})));
            EXPECT_TRUE(theApp.m_prompts.empty());
        }
    }
}

// A write that fails shows the writer's text, confirms nothing and leaves
// nothing at the target or beside it.
TEST_F(ISOArchiverTest, AFailedWriteConfirmsNothingAndLeavesNoFile) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}});
    ASSERT_TRUE(WriteWholeFile(m_temp.File("plain.txt"), "a file"));
    struct SCase {
        const char* what;
        std::string target;
        int code;
    };
    const SCase cases[] = {
        {"missing folder", m_temp.File("missing\\x.iso"), kIsoErrOpenForWriting},
        {"a file on the way", m_temp.File("plain.txt\\x.iso"), kIsoErrOpenForWriting},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.m_prompts.clear();
        const std::vector<std::string> before = FolderNames(m_temp.Path());
        CISOArchiver archiver(RecordPercent);
        ASSERT_EQ(0, archiver.AddFile(c.target.c_str(), Source("a.zel").c_str(), "", 0));
        ASSERT_EQ(0, archiver.AddFile(c.target.c_str(), Source("b.zel").c_str(), "", 0));
        EXPECT_EQ(-1, archiver.Archive());
        EXPECT_TRUE(archiver.GetConfirmed().empty());
        EXPECT_EQ(std::vector<std::string>{IsoErrorText(c.code)}, theApp.m_prompts);
        EXPECT_FALSE(FileExists(c.target));
        EXPECT_EQ(before, FolderNames(m_temp.Path()));
    }
}

// Sources that went after they were taken (before the writer reached them,
// the first, one in the middle and the last of a folder) stop the writer at
// them: the image is written again without them, holds the others, and the
// archiver names them as gone. All of them gone: no image.
TEST_F(ISOArchiverTest, SourcesThatWentBeforeTheWriteAreLeftOutAndTheRestWritten) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}, {"c.zel", 5000}, {"d.zel", 6000}});
    const std::string image = m_temp.File("x.iso");
    CISOArchiver archiver(RecordPercent);
    for (const char* name : {"a.zel", "b.zel", "c.zel", "d.zel"})
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(name).c_str(), "calls", 0));
    const std::string c = ReadWholeFile(Source("c.zel"));
    for (const char* name : {"a.zel", "b.zel", "d.zel"})
        ASSERT_TRUE(DeleteFileA(Source(name).c_str()));
    theApp.m_prompts.clear();
    EXPECT_EQ(0, archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{Source("c.zel")}, Strings(archiver.GetConfirmed()));
    std::vector<std::string> gone;
    for (const SArchiveLeftOut& left : archiver.GetLeftOut()) {
        EXPECT_EQ(ArchiveLeftOut::kGone, left.why) << left.source;
        gone.emplace_back(left.source);
    }
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ((std::vector<std::string>{Source("a.zel"), Source("b.zel"), Source("d.zel")}), gone);
    EXPECT_TRUE(theApp.m_prompts.empty()) << theApp.m_prompts.front();
    std::vector<std::string> names;
    ASSERT_TRUE(HostTools::BsdtarNames(image, &names));
    EXPECT_EQ((std::vector<std::string>{".", "calls", "calls/c.zel"}), names);
    EXPECT_EQ(c, ReadWholeFile(Source("c.zel")));

    archiver.Reset();
    const std::string none = m_temp.File("none.iso");
    ASSERT_EQ(0, archiver.AddFile(none.c_str(), Source("c.zel").c_str(), "", 0));
    ASSERT_TRUE(DeleteFileA(Source("c.zel").c_str()));
    EXPECT_EQ(0, archiver.Archive());
    EXPECT_TRUE(archiver.GetConfirmed().empty());
    ASSERT_EQ(1u, archiver.GetLeftOut().size());
    EXPECT_FALSE(FileExists(none));
}

// A source that went before the writer reached it, late in the image: the
// image is written again without it, and the percent of the second pass goes
// on from where the first stopped instead of starting at 0 again.
TEST_F(ISOArchiverTest, AnImageWrittenAgainNeverTakesThePercentBack) {
    std::vector<STreeFile> sources;
    for (const char* name : {"a.zel", "b.zel", "c.zel", "d.zel", "e.zel"})
        sources.push_back({name, 2 << 20});
    MakeSources(sources);
    const std::string image = m_temp.File("x.iso");
    CISOArchiver archiver(RecordPercent);
    for (const STreeFile& source : sources)
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(source.path).c_str(), "", 0));
    ASSERT_TRUE(DeleteFileA(Source("e.zel").c_str()));
    // The writer reports at most every 100 ms: a first report that takes
    // longer has the first pass report again once it has written something.
    g_onPercent = [&](double) {
        if (g_percents.size() == 1)
            Sleep(150);
    };
    EXPECT_EQ(0, archiver.Archive());
    EXPECT_EQ(4u, archiver.GetConfirmed().size());
    ASSERT_EQ(1u, archiver.GetLeftOut().size());
    ASSERT_FALSE(g_percents.empty());
    EXPECT_TRUE(std::is_sorted(g_percents.begin(), g_percents.end()))
        << ::testing::PrintToString(g_percents);
    EXPECT_EQ(100.0, g_percents.back());
}

// A file system that fills up while the image is written: -1, nothing
// confirmed, nothing left on it.
TEST_F(ISOArchiverTest, AFullFileSystemConfirmsNothingAndLeavesNoFile) {
    MakeSources({{"a.zel", 1 << 20}, {"b.zel", 1 << 20}, {"c.zel", 1 << 20}});
    const std::string folder = m_temp.File("tiny");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    if (!RunHost("mount -t tmpfs -o size=2m tmpfs " + HostQuoted(folder)).ok)
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    // Unmounted however the test ends, before the temporary folder goes.
    struct SUnmount {
        std::string folder;
        ~SUnmount() { EXPECT_TRUE(RunHost("umount " + HostQuoted(folder)).ok); }
    } unmount{folder};

    const std::string image = folder + "\\calls.iso";
    CISOArchiver archiver(RecordPercent);
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(name).c_str(), "", 0));
    EXPECT_EQ(-1, archiver.Archive());
    EXPECT_TRUE(archiver.GetConfirmed().empty());
    EXPECT_EQ(std::vector<std::string>{IsoErrorText(kIsoErrWrite)}, theApp.m_prompts);
    EXPECT_TRUE(FolderNames(folder + "\\").empty());
}

// A file that cannot be added is reported with the writer's text, refused and
// not counted; the job goes on with the others.
TEST_F(ISOArchiverTest, AFailedAddIsReportedAndRefused) {
    MakeSources({{"a.zel", 3000}});
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("x.iso");
    EXPECT_EQ(-1, archiver.AddFile(image.c_str(), Source("none.zel").c_str(), "", 0));
    EXPECT_EQ(std::vector<std::string>{IsoErrorText(kIsoErrStat)}, theApp.m_prompts);
    EXPECT_EQ(0, archiver.AddFile(image.c_str(), Source("a.zel").c_str(), "", 0));
    EXPECT_EQ(1, archiver.GetCount());
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{Source("a.zel")}, Strings(archiver.GetConfirmed()));
}

// Sources that changed once the image was written (the write ends at half
// the progress): the image does not hold them as they are, so they are not
// confirmed, and the trace says why; the untouched file is confirmed.
TEST_F(ISOArchiverTest, ASourceThatChangedAfterTheWriteIsNotConfirmed) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}, {"c.zel", 5000}});
    CTraceCapture trace;
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("x.iso");
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(name).c_str(), "", 0));
    const std::string c = ReadWholeFile(Source("c.zel"));
    g_onPercent = [&](double percent) {
        if (percent != 50.0)
            return;
        ASSERT_TRUE(WriteWholeFile(Source("b.zel"), ReadWholeFile(Source("b.zel")) + "more"));
        ASSERT_TRUE(WriteWholeFile(Source("c.zel"), "X" + c.substr(1))); // same size
    };
    EXPECT_EQ(-1, archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{Source("a.zel")}, Strings(archiver.GetConfirmed()));
    EXPECT_TRUE(trace.Holds("b.zel in the ISO image")) << trace.Text();
    EXPECT_TRUE(trace.Holds("c.zel in the ISO image")) << trace.Text();
}

// Sources written long ago, which the read-back compares with the checksums
// taken while the image was written, their size and write time telling that
// they are still the files read: a file whose bytes in the image changed
// after the write, and a source rewritten with as many bytes, are not
// confirmed, and the trace says why; the untouched file is confirmed.
TEST_F(ISOArchiverTest, AnImageOrASourceChangedBeforeTheReadBackIsNotConfirmed) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 200000}, {"c.zel", 5000}});
    const FILETIME longAgo = FileTimeOfTime(1600000000);
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_TRUE(SetFileTimes(Source(name), nullptr, &longAgo));
    CTraceCapture trace;
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("x.iso");
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(name).c_str(), "", 0));
    const std::string c = ReadWholeFile(Source("c.zel"));
    g_onPercent = [&](double percent) {
        if (percent != 50.0)
            return;
        uint32_t extent = 0;
        {
            CISOImageReader reader;
            ASSERT_TRUE(reader.Open(image.c_str()));
            const CISOImageReader::SItem* b = reader.Find("/b.zel");
            ASSERT_NE(nullptr, b);
            extent = b->extent;
        }
        std::string bytes = ReadWholeFile(image);
        bytes[extent * 2048 + 150000] ^= 0x10;
        ASSERT_TRUE(WriteWholeFile(image, bytes));
        ASSERT_TRUE(WriteWholeFile(Source("c.zel"), "X" + c.substr(1)));
        const FILETIME later = FileTimeOfTime(1600000060);
        ASSERT_TRUE(SetFileTimes(Source("c.zel"), nullptr, &later));
    };
    EXPECT_EQ(-1, archiver.Archive());
    EXPECT_EQ(std::vector<std::string>{Source("a.zel")}, Strings(archiver.GetConfirmed()));
    EXPECT_TRUE(trace.Holds("b.zel in the ISO image")) << trace.Text();
    EXPECT_TRUE(trace.Holds("c.zel in the ISO image")) << trace.Text();
}

// Stop while the image is written abandons it: nothing at the target, nothing
// confirmed, no message; the archiver then takes a new job.
TEST_F(ISOArchiverTest, StopAbandonsTheImageInHand) {
    MakeSources({{"a.zel", 3 << 20}, {"b.zel", 3000}});
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("x.iso");
    ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source("a.zel").c_str(), "", 0));
    g_onPercent = [&](double) { archiver.Stop(); };
    EXPECT_EQ(-1, archiver.Archive());
    g_onPercent = nullptr;
    EXPECT_TRUE(archiver.GetConfirmed().empty());
    EXPECT_FALSE(FileExists(image));
    EXPECT_EQ(std::vector<std::string>{"src"}, FolderNames(m_temp.Path()));
    EXPECT_TRUE(theApp.m_prompts.empty());

    archiver.Reset();
    ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source("b.zel").c_str(), "", 0));
    ASSERT_EQ(0, archiver.Archive());
    EXPECT_EQ("", CheckWithAllTools(image, Expected({{"b.zel", 3000, "b.zel"}})));
}

// Stop while the written image is read back (the second half of the
// progress): the image stays, but only the file compared before the stop is
// confirmed.
TEST_F(ISOArchiverTest, StopWhileReadingBackConfirmsOnlyWhatWasCompared) {
    MakeSources({{"a.zel", 3000}, {"b.zel", 4000}, {"c.zel", 5000}});
    CISOArchiver archiver(RecordPercent);
    const std::string image = m_temp.File("x.iso");
    for (const char* name : {"a.zel", "b.zel", "c.zel"})
        ASSERT_EQ(0, archiver.AddFile(image.c_str(), Source(name).c_str(), "", 0));
    g_onPercent = [&](double percent) {
        if (percent > 50.0)
            archiver.Stop();
    };
    EXPECT_EQ(-1, archiver.Archive());
    EXPECT_EQ(1u, archiver.GetConfirmed().size());
    EXPECT_TRUE(FileExists(image));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

} // namespace
