// test_ReportSummary.cpp: what a build works out over its list before any
// kind is built: the first and last dates, the summary the cover page and the
// chart captions show, and the files' sizes.
#include "native/gtest.h"

#include "ReportTestList.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One parameter case: the calls put in the list and the dates, user ID count and lengths expected
// back. The name becomes the test's suffix through the lambda at the end of the instantiation, so
// each must be unique and made of letters, digits and underscores only.
struct SSummaryCase {
    const char* name;
    std::vector<SReportCall> calls;
    const char* firstDate;
    const char* lastDate;
    const char* dateRange;
    int userIds;
    const char* totalLength;
    const char* averageLength;
};

// Sets only the user ID, start time and duration; every other field keeps the default SReportCall
// gives it, so the size tests set audioBytes themselves.
SReportCall Call(const char* userId, int32_t startTime, int duration) {
    SReportCall call;
    call.userId = userId;
    call.startTime = startTime;
    call.duration = duration;
    return call;
}

class ReportSummaryTest : public ::testing::TestWithParam<SSummaryCase> {};

// The call count is compared with every call added, undated ones included, while the dates come
// from dated calls only; the source text is the same for every case.
TEST_P(ReportSummaryTest, DatesCountsAndLengths) {
    const SSummaryCase& c = GetParam();
    CReportTestList list;
    for (const SReportCall& call : c.calls)
        ASSERT_NE(list.Add(call), nullptr);
    CTestReport build(&list.Doc());
    build.ComputeListPeriod();
    build.ComputeListSummary();
    EXPECT_EQ(build.GetFirstDate(), c.firstDate);
    EXPECT_EQ(build.GetLastDate(), c.lastDate);
    EXPECT_EQ(build.GetDateRange(), c.dateRange);
    EXPECT_EQ(build.GetUserIdCount(), c.userIds);
    EXPECT_EQ(build.GetCallCount(), int(c.calls.size()));
    EXPECT_EQ(build.GetTotalLength(), c.totalLength);
    EXPECT_EQ(build.GetAverageLength(), c.averageLength);
    EXPECT_EQ(build.GetSourceText(), "Report Test List");
}

const int32_t kMarch3 = StartTimeAtLocal(2009, 3, 3, 10, 0, 0);
const int32_t kApril15 = StartTimeAtLocal(2009, 4, 15, 23, 59, 0);

// Worked: TwoMonths sums 60 + 90 + 30 = 180 s, 00:03:00, or 00:01:00 a call, and its first call is
// the latest, so the dates come from the smallest and largest start times, not list order.
// DayAndMore sums 90030 s, shown 25:00:30 with hours past 24, and halves to 45015 s, 12:30:15.
// UndatedCallLeftOut counts the start-time-0 call in user IDs and lengths (20 s over 2) but not in
// the dates. CaseCountsTwice counts abc and ABC as two. EmptyList gives empty dates and zero
// lengths.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSummaryTest,
    ::testing::Values(
        SSummaryCase{"TwoMonths",
                     {Call("A", kApril15, 60), Call("A", kMarch3, 90), Call("A", kMarch3, 30)},
                     "03.03.2009",
                     "15.04.2009",
                     "03.03.2009 - 15.04.2009",
                     1,
                     "00:03:00",
                     "00:01:00"},
        SSummaryCase{"OneCall",
                     {Call("A", kMarch3, 5)},
                     "03.03.2009",
                     "03.03.2009",
                     "03.03.2009 - 03.03.2009",
                     1,
                     "00:00:05",
                     "00:00:05"},
        // A header without a start time must not pull the dates back to 1970.
        SSummaryCase{"UndatedCallLeftOut",
                     {Call("A", 0, 10), Call("B", kMarch3, 10)},
                     "03.03.2009",
                     "03.03.2009",
                     "03.03.2009 - 03.03.2009",
                     2,
                     "00:00:20",
                     "00:00:10"},
        SSummaryCase{"NoDatedCall", {Call("A", 0, 10)}, "", "", "", 1, "00:00:10", "00:00:10"},
        SSummaryCase{"CaseCountsTwice",
                     {Call("abc", kMarch3, 1), Call("ABC", kMarch3, 1)},
                     "03.03.2009",
                     "03.03.2009",
                     "03.03.2009 - 03.03.2009",
                     2,
                     "00:00:02",
                     "00:00:01"},
        // A day or more keeps its hours: never 01:00:30.
        SSummaryCase{"DayAndMore",
                     {Call("A", kMarch3, 90000), Call("A", kMarch3, 30)},
                     "03.03.2009",
                     "03.03.2009",
                     "03.03.2009 - 03.03.2009",
                     1,
                     "25:00:30",
                     "12:30:15"},
        SSummaryCase{"EmptyList", {}, "", "", "", 0, "00:00:00", "00:00:00"}),
    [](const ::testing::TestParamInfo<SSummaryCase>& info) { return info.param.name; });

// Each file holds 1440 bytes before its audio, so subtracting 1440 makes files of exactly 2048 KB
// and 1024 KB: 3 MB in all, 1.50 MB over the two user IDs.
TEST(ReportSummary, SizesInMegabytesPerUserId) {
    CReportTestList list;
    SReportCall call = Call("A", kMarch3, 10);
    call.audioBytes = 2048 * 1024 - 1440;
    ASSERT_NE(list.Add(call), nullptr);
    call.userId = "B";
    call.audioBytes = 1024 * 1024 - 1440;
    ASSERT_NE(list.Add(call), nullptr);
    CTestReport build(&list.Doc());
    build.ComputeListSummary();
    EXPECT_EQ(build.GetTotalSize(), "3.00 MB");
    EXPECT_EQ(build.GetAverageSize(), "1.50 MB");
}

// 1536000 bytes is exactly 1500 KB; 1023 audio bytes make a 2463-byte file, 2.4 KB, which reads
// 2.0 because the fraction is dropped. A missing file, a folder and an empty path all read 0.
TEST(ReportSummary, FileSizeInWholeKilobytes) {
    CReportTestList list;
    SReportCall call = Call("A", kMarch3, 10);
    call.audioBytes = 1536000 - 1440;
    const CScoredFileListEntry* pEntry = list.Add(call);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(CReportBuild::GetFileSizeKB(pEntry->GetPath()), 1500.0);
    call.audioBytes = 1023; // 2463 bytes: two whole kilobytes
    const CScoredFileListEntry* pSmall = list.Add(call);
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(CReportBuild::GetFileSizeKB(pSmall->GetPath()), 2.0);
    EXPECT_EQ(CReportBuild::GetFileSizeKB(list.Folder().File("missing.zel").c_str()), 0.0);
    EXPECT_EQ(CReportBuild::GetFileSizeKB(list.Folder().Path().c_str()), 0.0);
    EXPECT_EQ(CReportBuild::GetFileSizeKB(""), 0.0);
}

// What a build shows of the files' sizes, each file looked up once in its held
// folder, is what each path looked up alone gives: lengths on either side of a
// kilobyte, a file deleted after listing, a folder in a file's place, a name
// listed in another case than on disk and a path with no folder.
TEST(ReportSummary, SizesOfABuildAreThoseOfEachPathAlone) {
    // fileBytes is the whole file's length on disk, sizeCell the text expected in the build: 2047
    // bytes reads 1 KB and 5000000 bytes, 4882.8 KB, reads 4882 KB, as only whole kilobytes are
    // kept.
    const struct {
        size_t fileBytes;
        const char* change; // what happens to the file after listing
        const char* sizeCell;
    } cases[] = {
        {1440, "", "1 KB"},          {2047, "", "1 KB"},       {2048, "", "2 KB"},
        {2049, "", "2 KB"},          {1048576, "", "1024 KB"}, {5000000, "", "4882 KB"},
        {3000, "deleted", "0 KB"},   {3000, "folder", "0 KB"}, {4096, "upper case", "4 KB"},
        {3000, "no folder", "0 KB"},
    };
    CReportTestList list;
    for (const auto& c : cases) {
        SReportCall call = Call("A", kMarch3, 10);
        call.audioBytes = c.fileBytes - 1440;
        CScoredFileListEntry* pEntry = list.Add(call);
        ASSERT_NE(pEntry, nullptr);
        const std::string path = pEntry->GetPath();
        const std::string change = c.change;
        if (change == "deleted") {
            ASSERT_TRUE(DeleteFileA(path.c_str()));
        } else if (change == "folder") {
            ASSERT_TRUE(DeleteFileA(path.c_str()));
            ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
        } else if (change == "upper case") {
            // Only the name after the last backslash is raised, so the folder stays as listed; the
            // entry keeps the old spelling and must still read 4 KB, since Windows finds names
            // regardless of case.
            const size_t slash = path.rfind('\\');
            std::string upper = path;
            for (size_t i = slash + 1; i < upper.size(); ++i)
                upper[i] = static_cast<char>(toupper(static_cast<unsigned char>(upper[i])));
            ASSERT_TRUE(MoveFileA(path.c_str(), upper.c_str()));
        } else if (change == "no folder") {
            pEntry->SetPath("loose.zel");
        }
    }
    CTestReport build(&list.Doc());
    SReportParams params;
    params.coverPage = 1;
    params.statistics = 1;
    params.callList = 1;
    build.SetReportParams(params);
    build.SetReportKind(kReportCustom);
    ASSERT_EQ(build.BuildReport(), 1);

    // Table 100's column 1011 gives one row per listed call in list order, which is why the row
    // count matches the case count and row i is compared with recording i.
    const std::vector<std::vector<std::string>> sizes = StoredRows(build.Content(), 100, {1011});
    ASSERT_EQ(sizes.size(), std::size(cases));
    double totalKB = 0.0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const char* path = list.Doc().GetRecording(static_cast<int>(i))->GetPath();
        SCOPED_TRACE(path);
        EXPECT_EQ(sizes[i][0], cases[i].sizeCell);
        char alone[64];
        // Formatting GetFileSizeKB with no decimals must give the same cell, so a size found
        // inside the build agrees with a lookup of that path alone.
        snprintf(alone, sizeof alone, "%.0f KB", CReportBuild::GetFileSizeKB(path));
        EXPECT_EQ(sizes[i][0], alone);
        totalKB += CReportBuild::GetFileSizeKB(path);
    }
    char total[64];
    // Worked: 1 + 1 + 2 + 2 + 1024 + 4882 + 0 + 0 + 4 + 0 = 5916 KB, divided by 1024 is 5.777,
    // shown as 5.78 MB.
    snprintf(total, sizeof total, "%.2f MB", totalKB / 1024.0);
    EXPECT_EQ(build.GetTotalSize(), total);
    EXPECT_EQ(build.GetTotalSize(), "5.78 MB");
}

// With no document both compute calls leave the summary at its starting values: empty first date,
// zero calls and HasScoredCalls false.
TEST(ReportSummary, NoActiveListLeavesTheSummaryAsItWas) {
    CTestReport build(nullptr);
    build.ComputeListPeriod();
    build.ComputeListSummary();
    EXPECT_EQ(build.GetFirstDate(), "");
    EXPECT_EQ(build.GetCallCount(), 0);
    EXPECT_FALSE(build.HasScoredCalls(1, 1));
}

} // namespace
