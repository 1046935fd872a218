// test_StatisticsReport.cpp: the statistics report over lists of real
// recordings: each user's row and the list's totals row worked out by hand, the
// table with its header and footer, and its rows continuing over landscape pages.
#include "native/gtest.h"

#include "ReportTestList.h"

#include "RPTTable.h"
#include "ReportTime.h"

#include "tests/support/Canvas.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {

const int kTable = 101;
// The columns from left to right.
const std::vector<int> kColumns = {1006, 1013, 1014, 1015, 1016, 1009,
                                   1017, 1018, 1008, 1019, 1020, 1021};

// Bytes after the header that make a file of this many kilobytes.
size_t AudioForKB(size_t kilobytes) {
    return kilobytes * 1024 - 1440;
}

struct SCall {
    std::string userId;
    std::string callerId;
    int seconds;
    size_t kilobytes = 1; // 1440 bytes: 1 KB
    bool missing = false; // the file is gone by the time the report runs
};

struct SCase {
    const char* what;
    std::vector<SCall> calls;
    std::vector<std::vector<std::string>> rows; // the users' rows, then the totals row
};

// Builds the statistics report over a list of the calls.
class StatisticsReport {
public:
    explicit StatisticsReport(const std::vector<SCall>& calls) : build(&list.Doc()) {
        for (const SCall& call : calls) {
            SReportCall recording;
            recording.userId = call.userId;
            recording.callerId = call.callerId;
            recording.duration = call.seconds;
            recording.audioBytes = call.kilobytes > 1 ? AudioForKB(call.kilobytes) : 0;
            CScoredFileListEntry* pEntry = list.Add(recording);
            EXPECT_NE(nullptr, pEntry);
            if (pEntry != nullptr && call.missing) {
                EXPECT_TRUE(DeleteFileA(pEntry->GetPath()));
            }
        }
        build.SetReportKind(kReportStatistics);
        built = build.BuildReport();
    }

    CReportTestList list;
    CTestReport build;
    int built = 0;
};

TEST(StatisticsReportTest, EachUserRowAndTheTotalsRowHoldTheValuesWorkedByHand) {
    const SCase cases[] = {
        {"calls 1 of 3 and 2 of 3; a user 30 s below the list's 120 s average",
         {{"u1", "A", 90, 1024}, {"u2", "C", 120, 512}, {"u2", "B", 150, 1536}},
         {{"u1", "1", "33", "1.00 MB", "33", "00.01.30", "-25%", "1", "A", "1", "A", "00.01.30"},
          // 135 s is 12.5 % above 120 s: rounded half up. C and B were called
          // once each: C, called first, is the most called.
          {"u2", "2", "66", "2.00 MB", "66", "00.02.15", "+13%", "2", "C", "1", "B", "00.02.30"},
          // The list: three Caller IDs once each, the longest call B's.
          {"Total:", "3", "100", "3.00 MB", "100", "00.02.00", "+0%", "3", "A", "1", "B",
           "00.02.30"}}},
        {"calls to A, B, B; the first of two equally long calls keeps its Caller ID",
         {{"agent", "A", 75, 1}, {"agent", "B", 60, 1}, {"agent", "B", 75, 1}},
         {{"agent", "3", "100", "0.00 MB", "100", "00.01.10", "+0%", "2", "B", "2", "A",
           "00.01.15"},
          {"Total:", "3", "100", "0.00 MB", "100", "00.01.10", "+0%", "2", "B", "2", "A",
           "00.01.15"}}},
        {"one call of 25 hours shows its hours in full",
         {{"night", "X", 90000, 2048}},
         {{"night", "1", "100", "2.00 MB", "100", "25.00.00", "+0%", "1", "X", "1", "X",
           "25.00.00"},
          {"Total:", "1", "100", "2.00 MB", "100", "25.00.00", "+0%", "1", "X", "1", "X",
           "25.00.00"}}},
        {"every file missing: no size, size percents 0; user IDs differing in case are two",
         {{"Ann", "A", 60, 1, true}, {"ann", "A", 180, 1, true}},
         {{"Ann", "1", "50", "0.00 MB", "0", "00.01.00", "-50%", "1", "A", "1", "A", "00.01.00"},
          {"ann", "1", "50", "0.00 MB", "0", "00.03.00", "+50%", "1", "A", "1", "A", "00.03.00"},
          // A called by both users counts once for the list.
          {"Total:", "2", "100", "0.00 MB", "0", "00.02.00", "+0%", "1", "A", "2", "A",
           "00.03.00"}}},
        {"calls of no length: the list's average of 0 is no divisor",
         {{"quiet", "Q", 0, 1}},
         {{"quiet", "1", "100", "0.00 MB", "100", "00.00.00", "+0%", "1", "Q", "1", "Q",
           "00.00.00"},
          {"Total:", "1", "100", "0.00 MB", "100", "00.00.00", "+0%", "1", "Q", "1", "Q",
           "00.00.00"}}},
        {"an empty list: only a totals row of zeros",
         {},
         {{"Total:", "0", "0", "0.00 MB", "0", "00.00.00", "+0%", "0", "", "0", "", "00.00.00"}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        StatisticsReport report(c.calls);
        EXPECT_EQ(1, report.built);
        EXPECT_EQ(c.rows, StoredRows(report.build.Content(), kTable, kColumns));
    }
}

// Summing the users' rows would give three users of one 100 s call each a
// "total" average of 00.05.00, 99 % of the calls and a longest call of
// 00.05.00: the totals row states the list's own values.
TEST(StatisticsReportTest, TheTotalsRowDescribesTheListNotTheSumOfItsRows) {
    StatisticsReport report({{"a", "1", 100, 1}, {"b", "2", 100, 1}, {"c", "3", 100, 1}});
    const auto rows = StoredRows(report.build.Content(), kTable, kColumns);
    ASSERT_EQ(4u, rows.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ("33", rows[i][2]);
    EXPECT_EQ((std::vector<std::string>{"Total:", "3", "100", "0.00 MB", "100", "00.01.40", "+0%",
                                        "3", "1", "1", "1", "00.01.40"}),
              rows[3]);
}

// A user as far below the list's average as another lies above it reads as the
// same number with the other sign: halves go away from zero on both sides.
TEST(StatisticsReportTest, TheDifferenceFromTheAverageRoundsHalvesAwayFromZero) {
    const struct {
        double percent;
        int shown;
    } values[] = {{2.5, 3},        {-2.5, -3},       {0.5, 1},         {-0.5, -1},  {0.0, 0},
                  {1.49, 1},       {-1.49, -1},      {1.51, 2},        {-1.51, -2}, {12.5, 13},
                  {-12.5, -13},    {99.5, 100},      {-99.5, -100},    {0.49, 0},   {-0.49, 0},
                  {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
    for (const auto& v : values)
        EXPECT_EQ(v.shown, RoundReportPercent(v.percent)) << v.percent;

    const struct {
        std::vector<SCall> calls; // two users of one call each
        std::vector<std::string> shown;
    } reports[] = {
        // 41 s and 39 s about the list's 40 s: 2.5 % above and below.
        {{{"up", "A", 41}, {"down", "B", 39}}, {"+3%", "-3%", "+0%"}},
        // 201 s and 199 s about 200 s: half a percent each way.
        {{{"up", "A", 201}, {"down", "B", 199}}, {"+1%", "-1%", "+0%"}},
    };
    for (const auto& r : reports) {
        StatisticsReport report(r.calls);
        ASSERT_EQ(1, report.built);
        const auto rows = StoredRows(report.build.Content(), kTable, kColumns);
        ASSERT_EQ(3u, rows.size());
        std::vector<std::string> shown;
        for (const auto& row : rows)
            shown.push_back(row[6]);
        EXPECT_EQ(r.shown, shown) << r.calls[0].seconds;
    }
}

// The table of the report: its header captions and footer texts, its columns in
// order, and its place on the first landscape page.
TEST(StatisticsReportTest, TheTableShowsItsCaptionsFooterAndOneRowAUser) {
    StatisticsReport report({{"u1", "A", 90, 1024}, {"u2", "C", 120, 512}});
    CReportModel& model = report.build.Report();
    model.Paginate();
    ASSERT_TRUE(model.IsPaginated());
    ASSERT_EQ(1, model.GetPageCount());
    EXPECT_EQ(1, model.GetPage(0)->IsLandscape());
    const auto& placements = model.GetPage(0)->GetPlacements();
    ASSERT_EQ(1u, placements.size());
    auto* table = dynamic_cast<CRPTTable*>(placements[0].component);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(kTable, table->GetTableId());

    ASSERT_EQ(1u, table->GetHeaderRows().size());
    std::vector<std::string> captions;
    for (const SCellFormat& cell : table->GetHeaderRows()[0].cells)
        captions.push_back(cell.text);
    EXPECT_EQ((std::vector<std::string>{"STATISTICS",
                                        "User ID",
                                        "Call Volume",
                                        "Disk Usage",
                                        "Average Call Length",
                                        "Caller ID",
                                        "Caller ID Most Called",
                                        "Caller ID Most Call Length",
                                        "User ID Count",
                                        "Count",
                                        "%",
                                        "Volume (mb)",
                                        "%",
                                        "Length",
                                        "% +/- Avg",
                                        "Count",
                                        "Caller ID",
                                        "Count",
                                        "Caller ID",
                                        "Call Length"}),
              captions);

    // Two users and the totals row, each cell under its caption.
    ASSERT_EQ(3u, table->GetBodyRows().size());
    const auto& totals = table->GetBodyRows()[2].cells;
    ASSERT_EQ(12u, totals.size());
    EXPECT_EQ("Total:", totals[0].text);
    EXPECT_EQ("1.50 MB", totals[3].text);
    EXPECT_EQ(220, totals[3].rect.left);
    EXPECT_EQ(875, totals[11].rect.left);
    EXPECT_EQ(950, totals[11].rect.right);

    SReportTime now = ReportNow();
    ASSERT_EQ(1u, table->GetFooterRows().size());
    // Each line a caption and its value; the values stand in one column.
    std::vector<std::string> footer;
    const auto& footerCells = table->GetFooterRows()[0].cells;
    for (const SCellFormat& cell : footerCells)
        footer.push_back(cell.text);
    EXPECT_EQ((std::vector<std::string>{"Report Generated:", FormatReportLongDate(now),
                                        "Source:", report.build.GetSourceText(),
                                        "Date Range:", report.build.GetDateRange()}),
              footer);
    ASSERT_EQ(6u, footerCells.size());
    for (size_t line = 0; line < 3; ++line) {
        const SCellFormat& caption = footerCells[2 * line];
        const SCellFormat& value = footerCells[2 * line + 1];
        EXPECT_EQ(0, caption.rect.left) << line;
        EXPECT_EQ(caption.rect.right, value.rect.left) << line;
        EXPECT_EQ(footerCells[1].rect.left, value.rect.left) << line;
        EXPECT_EQ(950, value.rect.right) << line;
        EXPECT_EQ(caption.rect.top, value.rect.top) << line;
    }
    EXPECT_EQ(0u, report.build.GetSourceText().find("Report Test List"));
    EXPECT_FALSE(report.build.GetDateRange().empty());
}

// Calls whose headers did not open carry "Decryption error!" or "File error!" as
// their User ID and Caller ID: they make no user's row, no Caller ID of the
// totals and nothing of its sums, and a row after the totals counts them.
TEST(StatisticsReportTest, CallsThatDidNotOpenAreCountedApartFromEveryUser) {
    CReportTestList list;
    SReportCall call;
    call.userId = "u1";
    call.callerId = "A";
    call.duration = 90;
    ASSERT_NE(nullptr, list.Add(call));
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(nullptr, list.AddUnreadable(call));
    ASSERT_NE(nullptr, list.AddUnreadable(call, false));
    call.callerId = "B";
    call.duration = 30;
    ASSERT_NE(nullptr, list.Add(call));
    ASSERT_STREQ("Decryption error!", list.Doc().GetRecording(1)->GetCallerId());
    ASSERT_STREQ("File error!", list.Doc().GetRecording(4)->GetUserId());

    CTestReport build(&list.Doc());
    build.SetReportKind(kReportStatistics);
    ASSERT_EQ(1, build.BuildReport());
    EXPECT_EQ(
        (std::vector<std::vector<std::string>>{
            {"u1", "2", "100", "0.00 MB", "100", "00.01.00", "+0%", "2", "A", "1", "A", "00.01.30"},
            {"Total:", "2", "100", "0.00 MB", "100", "00.01.00", "+0%", "2", "A", "1", "A",
             "00.01.30"},
            {"Not readable:", "4", "", "", "", "", "", "", "", "", "", ""}}),
        StoredRows(build.Content(), kTable, kColumns));
}

// Without a list the table keeps its columns and has no rows: the page
// shows its header, one empty row and its footer.
TEST(StatisticsReportTest, WithoutAListTheTableShowsAnEmptyRow) {
    CTestReport build(nullptr);
    build.SetReportKind(kReportStatistics);
    EXPECT_EQ(1, build.BuildReport());
    EXPECT_TRUE(StoredRows(build.Content(), kTable, kColumns).empty());
    build.Report().Paginate();
    const CReportModel& model = build.Report();
    ASSERT_EQ(1, model.GetPageCount());
    auto* table = dynamic_cast<CRPTTable*>(model.GetPage(0)->GetPlacements().at(0).component);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(1u, table->GetHeaderRows().size());
    ASSERT_EQ(1u, table->GetBodyRows().size());
    for (const SCellFormat& cell : table->GetBodyRows()[0].cells)
        EXPECT_EQ("", cell.text);
    EXPECT_EQ(1u, table->GetFooterRows().size());
}

// A list of 80 users: the rows run on over landscape pages, each page repeats
// the header, every row stands once in order, and the footer closes the last.
TEST(StatisticsReportTest, RowsContinueOverLandscapePages) {
    std::vector<SCall> calls;
    for (int i = 0; i < 80; ++i)
        calls.push_back({"user" + std::to_string(100 + i), "C", 60, 1});
    StatisticsReport report(calls);
    CReportModel& model = report.build.Report();
    model.Paginate();
    ASSERT_GE(model.GetPageCount(), 3);

    int nextRow = 0;
    CRPTTable* table = nullptr;
    for (int p = 0; p < model.GetPageCount(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const CReportPage* page = model.GetPage(p);
        EXPECT_EQ(1, page->IsLandscape());
        ASSERT_EQ(1u, page->GetPlacements().size());
        const SPagePlacement& placement = page->GetPlacements()[0];
        table = dynamic_cast<CRPTTable*>(placement.component);
        ASSERT_NE(nullptr, table);
        EXPECT_EQ(p > 0 ? 1 : 0, placement.continued);
        const STablePartRows rows = table->GetPartRows(placement.part, placement.size.cy);
        EXPECT_EQ(nextRow, rows.firstBody);
        const bool last = p + 1 == model.GetPageCount();
        if (!last) {
            EXPECT_GT(rows.bodyCount, 20) << "a landscape page holds more than 20 rows";
        }
        nextRow += rows.bodyCount;
        EXPECT_EQ(last ? 1 : 0, rows.footerCount);
        // Header, body rows and footer fit the printable height.
        int height = table->GetHeaderRows()[0].rect.Height();
        for (int r = rows.firstBody; r < rows.firstBody + rows.bodyCount; ++r)
            height += table->GetBodyRows()[size_t(r)].rect.Height();
        if (last)
            height += table->GetFooterRows()[0].rect.Height();
        EXPECT_LE(height, 714);
    }
    EXPECT_EQ(81, nextRow) << "80 users and the totals row";
    EXPECT_EQ("user100", table->GetBodyRows()[0].cells[0].text);
    EXPECT_EQ("Total:", table->GetBodyRows()[80].cells[0].text);
}

// The first page as the preview shows it, kept as a PNG to look at: the navy
// header across the page, the rows below it.
TEST(StatisticsReportTest, TheFirstPageDrawsTheTable) {
    StatisticsReport report({{"Ann Lee", "555-0101", 95, 300},
                             {"Bob", "555-0102", 3725, 1200},
                             {"Ann Lee", "555-0103", 40, 120},
                             {"Carla", "555-0101", 90000, 4000}});
    CReportModel& model = report.build.Report();
    model.Paginate();
    CReportPage* page = model.GetPage(0);
    ASSERT_NE(nullptr, page);
    page->SetCurrent(0);
    CCanvas canvas(1054, 814, RGB(1, 2, 3));
    page->Draw(&canvas.dc, 1.0);
    EXPECT_TRUE(SaveCanvasPng(canvas, "StatisticsReport-page1.png"));
    const COLORREF navy = RGB(0, 0, 0x80);
    EXPECT_GT(canvas.Count(navy, {52, 52, 1000, 108}), 30000) << "the header, 950 x 60";
    EXPECT_EQ(0, canvas.Count(navy, {52, 130, 1000, 700})) << "no header below its rows";
    EXPECT_GT(canvas.Count(RGB(0x80, 0x80, 0x80), {52, 130, 1000, 400}), 5000) << "the footer";
    EXPECT_GT(canvas.Count(RGB(0, 0, 0), {52, 130, 1000, 400}), 200) << "the rows' texts";
    EXPECT_EQ(0, canvas.Count(RGB(1, 2, 3), {0, 0, 1054, 814})) << "the page covers the canvas";
}

} // namespace
