// test_ReportSummary.cpp: what the preview works out over the active list
// before any report is built: the first and last dates, the summary the cover
// page and the chart captions show, and the files' sizes.
#include "native/gtest.h"

#include "ReportTestList.h"

#include <string>
#include <vector>

namespace {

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

SReportCall Call(const char* userId, int32_t startTime, int duration) {
    SReportCall call;
    call.userId = userId;
    call.startTime = startTime;
    call.duration = duration;
    return call;
}

class ReportSummaryTest : public ::testing::TestWithParam<SSummaryCase> {};

TEST_P(ReportSummaryTest, DatesCountsAndLengths) {
    const SSummaryCase& c = GetParam();
    CReportTestList list;
    for (const SReportCall& call : c.calls)
        ASSERT_NE(list.Add(call), nullptr);
    CTestReportDlg dlg(&list.Doc());
    dlg.ComputeListPeriod();
    dlg.ComputeListSummary();
    EXPECT_EQ(dlg.GetFirstDate(), c.firstDate);
    EXPECT_EQ(dlg.GetLastDate(), c.lastDate);
    EXPECT_EQ(dlg.GetDateRange(), c.dateRange);
    EXPECT_EQ(dlg.GetUserIdCount(), c.userIds);
    EXPECT_EQ(dlg.GetCallCount(), int(c.calls.size()));
    EXPECT_EQ(dlg.GetTotalLength(), c.totalLength);
    EXPECT_EQ(dlg.GetAverageLength(), c.averageLength);
    EXPECT_EQ(dlg.GetSourceText(), "Report Test List");
}

const int32_t kMarch3 = StartTimeAtLocal(2009, 3, 3, 10, 0, 0);
const int32_t kApril15 = StartTimeAtLocal(2009, 4, 15, 23, 59, 0);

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

TEST(ReportSummary, SizesInMegabytesPerUserId) {
    CReportTestList list;
    SReportCall call = Call("A", kMarch3, 10);
    call.audioBytes = 2048 * 1024 - 1440;
    ASSERT_NE(list.Add(call), nullptr);
    call.userId = "B";
    call.audioBytes = 1024 * 1024 - 1440;
    ASSERT_NE(list.Add(call), nullptr);
    CTestReportDlg dlg(&list.Doc());
    dlg.ComputeListSummary();
    EXPECT_EQ(dlg.GetTotalSize(), "3.00 MB");
    EXPECT_EQ(dlg.GetAverageSize(), "1.50 MB");
}

TEST(ReportSummary, FileSizeInWholeKilobytes) {
    CReportTestList list;
    SReportCall call = Call("A", kMarch3, 10);
    call.audioBytes = 1536000 - 1440;
    const CScoredFileListEntry* pEntry = list.Add(call);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(CCustomReportDlg::GetFileSizeKB(pEntry->GetPath()), 1500.0);
    call.audioBytes = 1023; // 2463 bytes: two whole kilobytes
    const CScoredFileListEntry* pSmall = list.Add(call);
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(CCustomReportDlg::GetFileSizeKB(pSmall->GetPath()), 2.0);
    EXPECT_EQ(CCustomReportDlg::GetFileSizeKB(list.Folder().File("missing.zel").c_str()), 0.0);
    EXPECT_EQ(CCustomReportDlg::GetFileSizeKB(list.Folder().Path().c_str()), 0.0);
    EXPECT_EQ(CCustomReportDlg::GetFileSizeKB(""), 0.0);
}

TEST(ReportSummary, NoActiveListLeavesTheSummaryAsItWas) {
    CTestReportDlg dlg(nullptr);
    dlg.ComputeListPeriod();
    dlg.ComputeListSummary();
    EXPECT_EQ(dlg.GetFirstDate(), "");
    EXPECT_EQ(dlg.GetCallCount(), 0);
    EXPECT_FALSE(dlg.HasScoredCalls(1, 1));
}

} // namespace
