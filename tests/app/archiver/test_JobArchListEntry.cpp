// Tests of the archive job record: the date-and-time text, copies that share
// nothing with the original, the file list's durations and look-ups (paths
// without regard to case, calls never by a missing start time), the report
// lines and the cut of the texts.
#include "native/gtest.h"

#include "ArchiveFileListEntry.h"
#include "ArchiveTypes.h"
#include "JobArchListEntry.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Builds a plain file-list entry from a path, a start time and a duration; the tests use a start
// time of 0 as a recording whose header gave none.
CKWFileListEntry MakeEntry(const char* path, int32_t startTime, int32_t duration) {
    CKWFileListEntry entry;
    entry.SetPath(path);
    entry.m_startTime = startTime;
    entry.m_duration = duration;
    return entry;
}

// 2026-03-14 09:26:00 UTC: a whole minute.
const LONG kMinute = 1773480360;

// kMinute is a whole minute, so kMinute + 59 must print the same text and kMinute + 60 a different
// one, which shows that seconds are dropped rather than rounded.
TEST(JobArchListEntryTest, SetTimeShowsTheMinuteWithoutSeconds) {
    CJobArchListEntry job;
    job.SetTime(kMinute);
    const std::string atMinute = job.GetDateTimeText();
    EXPECT_EQ(kMinute, job.GetTime());
    ASSERT_FALSE(atMinute.empty());
    // Date, one blank, time: the text has both halves.
    const size_t blank = atMinute.find(' ');
    ASSERT_NE(std::string::npos, blank) << atMinute;
    EXPECT_LT(blank, atMinute.size() - 1) << atMinute;

    job.SetTime(kMinute + 59);
    EXPECT_EQ(atMinute, job.GetDateTimeText()) << "seconds must not show";
    job.SetTime(kMinute + 60);
    EXPECT_NE(atMinute, job.GetDateTimeText()) << "the next minute must show";
    job.SetTime(kMinute + 86400);
    // Only the part before the blank is compared, so a day later must change the date itself and
    // not just the time.
    EXPECT_NE(atMinute.substr(0, blank), std::string(job.GetDateTimeText()).substr(0, blank))
        << "the next day must show in the date";
}

// Each setter gets 3000 characters, and each getter must then return exactly as many as its
// field's limit.
TEST(JobArchListEntryTest, TextsAreCutToTheirFieldSizes) {
    CJobArchListEntry job;
    const std::string longText(3000, 'x');
    job.SetTarget(longText.c_str());
    job.SetUserName(longText.c_str());
    job.SetComment(longText.c_str());
    job.SetDateTimeText(longText.c_str());
    EXPECT_EQ(std::string(CJobArchListEntry::kMaxTarget, 'x'), job.GetTarget());
    EXPECT_EQ(std::string(CJobArchListEntry::kMaxUserName, 'x'), job.GetUserName());
    EXPECT_EQ(std::string(CJobArchListEntry::kMaxComment, 'x'), job.GetComment());
    EXPECT_EQ(std::string(CJobArchListEntry::kMaxDateTime, 'x'), job.GetDateTimeText());
}

// Every setter gets a value that differs from its default, so a copy that drops any field fails
// ExpectSameJob. The durations 10 + 20 give a total of 30. The first file is handed over as a
// derived entry with a target of its own.
CJobArchListEntry MakeFullJob() {
    CJobArchListEntry job;
    job.SetTime(kMinute);
    job.SetArchiveType(kArchiveZip);
    job.SetStructureType(2);
    job.SetMediaProcessing(kMediaDelete);
    job.SetCallCount(7);
    job.SetThreshold(650, 1);
    job.SetState(2);
    job.SetSelectionType(kSelectOlder90);
    job.SetTarget("C:\\Archive\\calls.zip");
    job.SetUserName("agent");
    job.SetComment("first");
    job.SetStartTime(1000000000000LL);
    job.SetEndTime(1000000000999LL);
    job.SetReplaceTarget(true);
    job.SetOriginalsProcessed(1);
    CArchiveFileListEntry derived(MakeEntry("C:\\Calls\\a.zel", 111, 10));
    derived.SetTarget("derived");
    job.AddFile(derived);
    job.AddFile(MakeEntry("C:\\Calls\\b.zel", 222, 20));
    return job;
}

// Checks each getter, then each file by its path and start time. The entry pointers must differ,
// so a copy has to hold entries of its own.
void ExpectSameJob(const CJobArchListEntry& expected, const CJobArchListEntry& actual) {
    EXPECT_EQ(expected.GetTime(), actual.GetTime());
    EXPECT_STREQ(expected.GetDateTimeText(), actual.GetDateTimeText());
    EXPECT_EQ(expected.GetTotalDuration(), actual.GetTotalDuration());
    EXPECT_EQ(expected.GetArchiveType(), actual.GetArchiveType());
    EXPECT_EQ(expected.GetStructureType(), actual.GetStructureType());
    EXPECT_EQ(expected.GetMediaProcessing(), actual.GetMediaProcessing());
    EXPECT_EQ(expected.GetCallCount(), actual.GetCallCount());
    EXPECT_EQ(expected.GetThreshold(), actual.GetThreshold());
    EXPECT_EQ(expected.GetCancelJob(), actual.GetCancelJob());
    EXPECT_EQ(expected.GetState(), actual.GetState());
    EXPECT_EQ(expected.GetSelectionType(), actual.GetSelectionType());
    EXPECT_STREQ(expected.GetTarget(), actual.GetTarget());
    EXPECT_STREQ(expected.GetUserName(), actual.GetUserName());
    EXPECT_STREQ(expected.GetComment(), actual.GetComment());
    EXPECT_EQ(expected.GetStartTime(), actual.GetStartTime());
    EXPECT_EQ(expected.GetEndTime(), actual.GetEndTime());
    EXPECT_EQ(expected.GetReplaceTarget(), actual.GetReplaceTarget());
    EXPECT_EQ(expected.GetOriginalsProcessed(), actual.GetOriginalsProcessed());
    ASSERT_EQ(expected.GetFileCount(), actual.GetFileCount());
    for (int i = 0; i < expected.GetFileCount(); ++i) {
        EXPECT_STREQ(expected.GetFile(i)->GetPath(), actual.GetFile(i)->GetPath());
        EXPECT_EQ(expected.GetFile(i)->GetStartTime(), actual.GetFile(i)->GetStartTime());
        EXPECT_NE(expected.GetFile(i), actual.GetFile(i)) << "file entries must not be shared";
    }
}

// The original lives on the heap so that reset can destroy it while the copies are still in use.
// reference is built on its own so it can be compared after the original is gone.
TEST(JobArchListEntryTest, CopiesHoldEverythingAndShareNothing) {
    auto original = std::make_unique<CJobArchListEntry>(MakeFullJob());
    const CJobArchListEntry reference = MakeFullJob();
    CJobArchListEntry constructed(*original);
    CJobArchListEntry assigned;
    // This file comes before the assignment, so the file count check shows that assigning replaces
    // the old files rather than adding to them.
    assigned.AddFile(MakeEntry("C:\\old.zel", 9, 9));
    assigned = *original;
    ExpectSameJob(*original, constructed);
    ExpectSameJob(*original, assigned);
    EXPECT_EQ(30, constructed.GetTotalDuration());
    // File entries are kept as plain list entries, whatever they were handed as.
    EXPECT_EQ(typeid(CKWFileListEntry), typeid(*constructed.GetFile(0)));

    // The copies outlive the original and do not follow its changes.
    original->ClearFiles();
    original->SetComment("changed");
    original->SetReplaceTarget(false);
    original.reset();
    ExpectSameJob(reference, constructed);
    ExpectSameJob(reference, assigned);

    // Assigning a job to itself must keep its two files, not clear them before copying.
    assigned = assigned; // self-assignment keeps the files
    ExpectSameJob(reference, assigned);
}

TEST(JobArchListEntryTest, AddFileSumsDurationsAndClearFilesEmpties) {
    CJobArchListEntry job;
    job.AddFile(MakeEntry("C:\\a.zel", 1, 65));
    job.AddFile(MakeEntry("C:\\b.zel", 2, 35));
    EXPECT_EQ(2, job.GetFileCount());
    EXPECT_EQ(100, job.GetTotalDuration());
    // Index 2 equals the file count, so it is one past the end; both it and -1 must give nullptr.
    EXPECT_EQ(nullptr, job.GetFile(2));
    EXPECT_EQ(nullptr, job.GetFile(-1));
    job.ClearFiles();
    EXPECT_EQ(0, job.GetFileCount());
}

// Entries 0 and 2 differ only in case, and the lookup must return the first of them. The near
// misses (one letter short, a trailing blank, an empty path, a bare name) show that the whole path
// is compared, without a prefix or name-only match.
TEST(JobArchListEntryTest, FindFileIgnoresCaseAndFindsTheFirst) {
    CJobArchListEntry job;
    job.AddFile(MakeEntry("C:\\Calls\\Agent-1.zel", 1, 0));
    job.AddFile(MakeEntry("C:\\Other\\b.zel", 2, 0));
    job.AddFile(MakeEntry("c:\\calls\\agent-1.ZEL", 3, 0));
    const struct {
        const char* path;
        int index;
    } cases[] = {
        {"C:\\Calls\\Agent-1.zel", 0},
        {"c:\\CALLS\\agent-1.zel", 0},
        {"C:\\other\\B.ZEL", 1},
        {"C:\\Calls\\Agent-1.ze", -1},
        {"C:\\Calls\\Agent-1.zel ", -1},
        {"", -1},
        {"b.zel", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, job.FindFile(c.path)) << c.path;
}

// Only the start time is matched, whatever the path: a copy under D:\elsewhere finds index 1, and
// a negative time still matches. A start time of 0 never matches, even on the same path.
TEST(JobArchListEntryTest, FindCallMatchesStartTimesButNeverAMissingOne) {
    CJobArchListEntry job;
    job.AddFile(MakeEntry("C:\\noheader.zel", 0, 0));
    job.AddFile(MakeEntry("C:\\a.zel", 500, 0));
    job.AddFile(MakeEntry("C:\\b.zel", -7, 0));
    EXPECT_EQ(1, job.FindCall(MakeEntry("D:\\elsewhere\\copy.zel", 500, 0)));
    EXPECT_EQ(2, job.FindCall(MakeEntry("C:\\b.zel", -7, 0)));
    EXPECT_EQ(-1, job.FindCall(MakeEntry("C:\\a.zel", 501, 0)));
    EXPECT_EQ(-1, job.FindCall(MakeEntry("C:\\noheader.zel", 0, 0)));
}

// The date-and-time text is printed twice, as the issue date and as the creation date. The comment
// comes last, as a line of its own.
TEST(JobArchListEntryTest, ReportLinesDescribeTheJob) {
    CJobArchListEntry job;
    job.SetDateTimeText("14/03/2026 09:26");
    job.SetArchiveType(kArchiveIso);
    job.SetStructureType(kStructureUserId);
    job.SetTarget("C:\\Archive\\calls.iso");
    job.SetUserName("supervisor");
    job.SetCallCount(12);
    job.SetComment("quarterly");
    const std::vector<std::string> expected = {
        "Archiver Report",
        "Issued: 14/03/2026 09:26",
        "-------------------------",
        "Archive Job: ISO",
        "Archive File: C:\\Archive\\calls.iso",
        "Created By: supervisor",
        "Created Date: 14/03/2026 09:26",
        "Files count: 12",
        "Structure Calls by: By User",
        "quarterly",
    };
    std::vector<std::string> lines;
    for (const CKWString& line : job.GetReportLines())
        lines.emplace_back(line);
    EXPECT_EQ(expected, lines);

    CJobArchListEntry empty;
    // Archive type 9 and structure type 7 are outside the known values, so their lines must say
    // "Unsupported". The job still gives all ten lines, with an empty user name, a count of 0 and
    // an empty last line for the comment.
    empty.SetArchiveType(static_cast<ArchiveType>(9));
    empty.SetStructureType(7);
    const std::vector<CKWString> bare = empty.GetReportLines();
    ASSERT_EQ(10u, bare.size());
    EXPECT_STREQ("Archive Job: Unsupported Archive Type", bare[3]);
    EXPECT_STREQ("Created By: ", bare[5]);
    EXPECT_STREQ("Files count: 0", bare[7]);
    EXPECT_STREQ("Structure Calls by: Unsupported structure type", bare[8]);
    EXPECT_STREQ("", bare[9]);
}

} // namespace
