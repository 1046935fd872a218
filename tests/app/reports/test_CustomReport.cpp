// test_CustomReport.cpp: the custom report over lists of real recordings: the
// cover texts and components for each choice of the builder dialog, the cells
// of the calls table worked out by hand (file names or paths, local dates,
// sizes, missing files, important marks, calls without a start time), and the
// pages of a report with every part chosen. The cover page is kept as a PNG
// file to look at.
#include "native/gtest.h"

#include "ReportTestList.h"

#include "reports/Histogram.h"
#include "reports/Line.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportPage.h"
#include "reports/ReportTime.h"
#include "tests/support/Canvas.h"

#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The calls table's columns in the order each expected row lists them: number, file, User ID,
// date, Caller ID, length, comment, size, important mark. 1011 is the size column read alone
// below.
const int kCallColumns[] = {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012};

// Each choice of the builder dialog as 0 or 1; the notes text is stored whether or not notes are
// chosen.
SReportParams Params(int cover, int statistics, int notes, int charts, int callList,
                     const std::string& notesText = "Quarterly review") {
    SReportParams params;
    params.coverPage = cover;
    params.statistics = statistics;
    params.reportNotes = notes;
    params.charts = charts;
    params.callList = callList;
    params.notesText = notesText;
    return params;
}

// The cover texts 3001 to 3021 that the report's content holds.
std::set<int> StoredCoverTexts(const CReportDataStore& content) {
    std::set<int> ids;
    std::string text;
    for (int id = 3001; id <= 3021; ++id)
        if (content.GetText(id, text))
            ids.insert(id);
    return ids;
}

// An inclusive range added to more, which is taken by value and returned.
std::set<int> Range(int first, int last, std::set<int> more = {}) {
    for (int id = first; id <= last; ++id)
        more.insert(id);
    return more;
}

std::string StoredText(const CReportDataStore& content, int id) {
    std::string text;
    content.GetText(id, text);
    return text;
}

// One component of a page as a test reads it: "T<id> l,t,r,b h<height>[ b][ u]"
// for a text, "L x1,y1-x2,y2 w<width>" for a line, "table <id>" or "chart".
std::string Describe(const CComponent* component) {
    char text[128];
    if (const auto* t = dynamic_cast<const CRPTText*>(component)) {
        const CRect r = t->GetRect();
        snprintf(text, sizeof text, "T%d %d,%d,%d,%d h%d%s%s", t->GetTextId(), int(r.left),
                 int(r.top), int(r.right), int(r.bottom), t->GetFontHeight(),
                 t->GetBold() ? " b" : "", t->GetUnderline() ? " u" : "");
    } else if (const auto* l = dynamic_cast<const CLine*>(component)) {
        const CRect p = l->GetPoints();
        snprintf(text, sizeof text, "L %d,%d-%d,%d w%d", int(p.left), int(p.top), int(p.right),
                 int(p.bottom), int(l->GetWidth()));
    } else if (const auto* table = dynamic_cast<const CRPTTable*>(component)) {
        snprintf(text, sizeof text, "table %d", table->GetTableId());
    } else {
        snprintf(text, sizeof text, "%s",
                 dynamic_cast<const CHistogram*>(component) ? "chart" : "?");
    }
    return text;
}

std::vector<std::string> DescribePage(const CReportModel& model, int index) {
    std::vector<std::string> parts;
    // GetPage gives null past the last page, so a model with no pages describes page 0 as an empty
    // list.
    if (const CReportPage* page = model.GetPage(index))
        for (const SPagePlacement& placement : page->GetPlacements())
            parts.push_back(Describe(placement.component));
    return parts;
}

// The cover as it stands with statistics, the notes in front when chosen.
std::vector<std::string> SummaryCover(bool notes) {
    std::vector<std::string> cover = {"T3001 0,0,300,30 h23 b u", "T3019 450,0,700,17 h15"};
    if (notes) {
        cover.push_back("T3020 80,150,300,170 h15 u");
        cover.push_back("T3021 80,170,700,190 h15");
    }
    cover.push_back("L 80,300-640,300 w2");
    cover.push_back("T3002 95,310,500,336 h20 u");
    // Row edges: the first five summary rows are 17 high (351 to 436), the last three 19 (436 to
    // 493). The lower rule follows at 510.
    const int tops[] = {351, 368, 385, 402, 419, 436, 455, 474, 493};
    for (int line = 0; line < 8; ++line) {
        char caption[64], value[64];
        // Row n has caption 3003 + 2n at x 95 to 300 and value 3004 + 2n at x 300 to 700, so row 7
        // holds 3017 and 3018.
        snprintf(caption, sizeof caption, "T%d 95,%d,300,%d h15", 3003 + 2 * line, tops[line],
                 tops[line + 1]);
        snprintf(value, sizeof value, "T%d 300,%d,700,%d h15", 3004 + 2 * line, tops[line],
                 tops[line + 1]);
        cover.push_back(caption);
        cover.push_back(value);
    }
    cover.push_back("L 80,510-640,510 w2");
    return cover;
}

// Three calls of two users: 60 s, 1 h and 25 h; each file 1 MB.
class CustomReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lengths sum to 93,660 s over three calls; ann has two of them and bob one.
        const int durations[] = {60, 3600, 90000};
        const char* users[] = {"ann", "bob", "ann"};
        const int32_t starts[] = {StartTimeAtLocal(2009, 7, 4, 9, 5, 0),
                                  StartTimeAtLocal(2009, 2, 1, 8, 0, 0),
                                  StartTimeAtLocal(2009, 3, 15, 17, 30, 0)};
        for (int i = 0; i < 3; ++i) {
            SReportCall call;
            call.userId = users[i];
            call.duration = durations[i];
            call.startTime = starts[i];
            // 1440 below 1,048,576, so each listed file is 1 MB and shows as 1024 KB.
            call.audioBytes = 1048576 - 1440;
            ASSERT_NE(nullptr, m_list.Add(call));
        }
    }

    // Builds the custom report of the choice over the list and paginates it.
    const CReportModel& Build(CTestReport& build, const SReportParams& params) {
        build.SetReportParams(params);
        build.SetReportKind(kReportCustom);
        // EXPECT rather than ASSERT, so a failed build still paginates and returns a model to
        // compare.
        EXPECT_EQ(1, build.BuildReport());
        build.Report().Paginate();
        return build.Report();
    }

    CReportTestList m_list;
};

struct SCoverCase {
    const char* name;
    SReportParams params;
    std::set<int> texts;
    std::vector<std::string> firstPage;
    int pages;
};

TEST_F(CustomReportTest, CoverTextsAndComponentsFollowTheChoices) {
    const SCoverCase cases[] = {
        {"only the call list: its table starts on page 1, no cover text",
         Params(0, 0, 0, 0, 1),
         {},
         {"table 100"},
         1},
        {"a cover without statistics shows the title and date, stores the notes only",
         Params(1, 0, 1, 0, 0),
         {3001, 3019, 3021},
         {"T3001 0,0,300,30 h23 b u", "T3019 450,0,700,17 h15"},
         1},
        {"a cover with statistics and no notes", Params(1, 1, 0, 0, 0), Range(3001, 3019),
         SummaryCover(false), 1},
        {"a cover with statistics and notes", Params(1, 1, 1, 0, 0), Range(3001, 3021),
         SummaryCover(true), 1},
        {"statistics and notes without a cover page make nothing",
         Params(0, 1, 1, 0, 0),
         {},
         {},
         0},
        {"no choice at all makes no page", Params(0, 0, 0, 0, 0), {}, {}, 0},
    };
    for (const SCoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestReport build(&m_list.Doc());
        const CReportModel& model = Build(build, c.params);
        EXPECT_EQ(c.texts, StoredCoverTexts(build.Content()));
        EXPECT_EQ(c.pages, model.GetPageCount());
        EXPECT_EQ(c.firstPage, DescribePage(model, 0));
        // The notes text is checked only in the cases that store it.
        if (c.texts.count(3021)) {
            EXPECT_EQ("Quarterly review", StoredText(build.Content(), 3021));
        }
    }
}

TEST_F(CustomReportTest, CoverSummaryCarriesTheListSummary) {
    CTestReport build(&m_list.Doc());
    // The date is read before and after the build, so a build that crosses midnight still matches
    // one of the two.
    const std::string before = "Report generated on " + FormatReportLongDate(ReportNow());
    Build(build, Params(1, 1, 1, 0, 0));
    const std::string after = "Report generated on " + FormatReportLongDate(ReportNow());
    // The date range runs from the earliest start, 1 February, to the latest, 4 July, whatever the
    // list order. Disk space per User ID is 3 MB over 2 users = 1.50 MB.
    const std::pair<int, std::string> texts[] = {
        {3001, "ZEL Moxel Calls Report"},
        {3002, "Report Summary:"},
        {3003, "Call Source:"},
        {3004, "Report Test List"}, // without the mark of an unsaved list
        {3005, "Date Range:"},
        {3006, "01.02.2009 - 04.07.2009"},
        {3007, "User ID Count:"},
        {3008, "2"},
        {3009, "Total Calls:"},
        {3010, "3"},
        {3011, "Total Call Length:"},
        {3012, "26:01:00"}, // 93,660 s: the hours in full
        {3013, "Average Call Length/User ID:"},
        {3014, "08:40:20"}, // 93,660 / 3 calls
        {3015, "Total Disk Space:"},
        {3016, "3.00 MB"},
        {3017, "Average Disk Space User ID:"},
        {3018, "1.50 MB"},
        {3020, "Notes:"},
        {3021, "Quarterly review"},
    };
    for (const auto& text : texts)
        EXPECT_EQ(text.second, StoredText(build.Content(), text.first)) << text.first;
    const std::string generated = StoredText(build.Content(), 3019);
    EXPECT_TRUE(generated == before || generated == after) << generated;
}

// Two calls whose headers did not open are no user's and no part of the
// totals: a line under the summary counts them.
TEST_F(CustomReportTest, CoverSummaryCountsCallsThatDidNotOpenApart) {
    SReportCall unreadable;
    unreadable.duration = 500;
    ASSERT_NE(nullptr, m_list.AddUnreadable(unreadable));
    ASSERT_NE(nullptr, m_list.AddUnreadable(unreadable, false));
    CTestReport build(&m_list.Doc());
    const CReportModel& model = Build(build, Params(1, 1, 0, 0, 0));
    const std::pair<int, std::string> texts[] = {
        {3008, "2"},
        {3010, "3"},
        {3012, "26:01:00"},
        {3014, "08:40:20"},
        {3016, "3.00 MB"},
        {3018, "1.50 MB"},
        {3023, "Not Readable Calls:"},
        {3024, "2"},
    };
    for (const auto& text : texts)
        EXPECT_EQ(text.second, StoredText(build.Content(), text.first)) << text.first;
    std::vector<std::string> cover = SummaryCover(false);
    // The unreadable line fills the row from 493 to 510, just above the lower rule, which stays
    // last.
    cover.insert(cover.end() - 1, {"T3023 95,493,300,510 h15", "T3024 300,493,700,510 h15"});
    EXPECT_EQ(cover, DescribePage(model, 0));
}

TEST_F(CustomReportTest, CallsTableCells) {
    // The three calls of the fixture, then: important with a comment; without a
    // start time; a file of 1,536,000 bytes; a file deleted after listing; a
    // path without a backslash.
    SReportCall important;
    important.userId = "cy";
    important.callerId = "555-0100";
    important.important = 1;
    important.comment = "Call back {today}";
    important.startTime = StartTimeAtLocal(2009, 7, 4, 23, 59, 0);
    SReportCall undated;
    undated.startTime = 0;
    SReportCall large;
    large.startTime = StartTimeAtLocal(2010, 1, 1, 0, 0, 0);
    // 1,536,000 bytes / 1024 = 1500 KB. Calls whose audioBytes is left unset show 1 KB.
    large.audioBytes = 1536000 - 1440;
    SReportCall plain;
    plain.startTime = StartTimeAtLocal(2010, 12, 31, 12, 0, 0);
    for (const SReportCall& call : {important, undated, large, plain, plain})
        ASSERT_NE(nullptr, m_list.Add(call));
    // DeleteFileA returns nonzero on success; call 7 is gone, while recording index 7, the eighth
    // call, is moved to a bare name.
    ASSERT_TRUE(DeleteFileA(m_list.Folder().File("call7.zel").c_str()));
    m_list.Doc().GetRecording(7)->SetPath("loose.zel");

    const CZelDorvaneDoc& doc = m_list.Doc();
    for (int addPath = 0; addPath <= 1; ++addPath) {
        SCOPED_TRACE(addPath ? "full paths" : "file names");
        auto row = [&](int n, const std::string& date, const std::string& size) {
            const CScoredFileListEntry* entry = doc.GetRecording(n - 1);
            const std::string name = "call" + std::to_string(n) + ".zel";
            // The eighth file reads "loose.zel" with and without paths, since that is its whole
            // path.
            const std::string fileText = n == 8    ? "loose.zel"
                                         : addPath ? m_list.Folder().File(name)
                                                   : name;
            // User ID, Caller ID, length text and comment are taken from the list's own entries,
            // so only the number, file, date, size and mark are worked out here.
            return std::vector<std::string>{std::to_string(n),    fileText,
                                            entry->GetUserId(),   date,
                                            entry->GetCallerId(), entry->GetDurationText(),
                                            entry->GetComment(),  size,
                                            n == 4 ? "!" : ""};
        };
        const std::vector<std::vector<std::string>> expected = {
            row(1, "04.07.2009 09:05", "1024 KB"),
            row(2, "01.02.2009 08:00", "1024 KB"),
            row(3, "15.03.2009 17:30", "1024 KB"),
            row(4, "04.07.2009 23:59", "1 KB"),
            row(5, "", "1 KB"),
            row(6, "01.01.2010 00:00", "1500 KB"),
            row(7, "31.12.2010 12:00", "0 KB"), // deleted: cannot be opened
            row(8, "31.12.2010 12:00", "0 KB"), // no such file in the current folder
        };
        CTestReport build(&m_list.Doc());
        SReportParams params = Params(0, 0, 0, 0, 1);
        params.addPathAndLink = addPath;
        const CReportModel& model = Build(build, params);
        EXPECT_EQ(expected, StoredRows(build.Content(), 100,
                                       {std::begin(kCallColumns), std::end(kCallColumns)}));
        EXPECT_EQ("Call back {today}", expected[3][6]) << "the comment as stored";

        // The file cell is a link exactly when paths are shown.
        const auto* table =
            dynamic_cast<const CRPTTable*>(model.GetPage(0)->GetPlacements().front().component);
        ASSERT_NE(nullptr, table);
        ASSERT_FALSE(table->GetBodyRows().empty());
        int links = 0;
        for (const SCellFormat& cell : table->GetBodyRows().front().cells)
            links += cell.link != 0;
        // Each row holds at most one link cell, the file: one with paths and none with names only.
        EXPECT_EQ(addPath, links);
    }
}

// One build shows each file at one size: the cover's total is the sum of the
// table's sizes though a file grows between the two. The next build sees the
// file as it is then.
TEST_F(CustomReportTest, OneBuildShowsEachFileAtOneSize) {
    CTestReport build(&m_list.Doc());
    build.SetReportParams(Params(1, 1, 0, 0, 1));
    // The summary's sizes are taken here, before the file grows; AddCallsTable runs after the
    // write.
    build.ComputeListSummary();
    // 3 << 20 = 3,145,728 bytes, 3072 KB, written over the second recording.
    ASSERT_TRUE(WriteWholeFile(m_list.Doc().GetRecording(1)->GetPath(), std::string(3 << 20, 'x')));
    AddCallsTable(build);
    EXPECT_EQ("3.00 MB", build.GetTotalSize());
    const std::vector<std::vector<std::string>> counted = {{"1024 KB"}, {"1024 KB"}, {"1024 KB"}};
    EXPECT_EQ(counted, StoredRows(build.Content(), 100, {1011}));

    CTestReport next(&m_list.Doc());
    Build(next, Params(1, 1, 0, 0, 1));
    // The next build reads 1 + 3 + 1 = 5 MB.
    EXPECT_EQ("5.00 MB", next.GetTotalSize());
    const std::vector<std::vector<std::string>> grown = {{"1024 KB"}, {"3072 KB"}, {"1024 KB"}};
    EXPECT_EQ(grown, StoredRows(next.Content(), 100, {1011}));
}

TEST_F(CustomReportTest, EveryPartChosenGivesCoverChartsThenTheCallsTable) {
    // 27 more calls make 30 with the fixture's three: users agent0 to agent3, days 1 to 27 of
    // months January to June, start hour i % 24 and length 20 * i seconds.
    for (int i = 0; i < 27; ++i) {
        SReportCall call;
        call.userId = "agent" + std::to_string(i % 4);
        call.startTime = StartTimeAtLocal(2009, 1 + i % 6, 1 + i, i % 24, 0, 0);
        call.duration = 20 * i;
        ASSERT_NE(nullptr, m_list.Add(call));
    }
    CTestReport build(&m_list.Doc());
    const CReportModel& model = Build(build, Params(1, 1, 1, 1, 1));

    EXPECT_EQ(SummaryCover(true), DescribePage(model, 0)) << "page 1 holds the cover alone";
    int page = 1, charts = 0;
    // Steps over the pages that hold nothing but a chart, counting only those where a chart
    // begins.
    for (; page < model.GetPageCount() &&
           DescribePage(model, page) == std::vector<std::string>{"chart"};
         ++page)
        charts += model.GetPage(page)->GetPlacements().front().continued == 0;
    EXPECT_EQ(6, charts) << "six charts, each from a page of its own";
    const int firstTablePage = page;
    int rows = 0;
    for (; page < model.GetPageCount(); ++page) {
        ASSERT_EQ(std::vector<std::string>{"table 100"}, DescribePage(model, page)) << page;
        const SPagePlacement& part = model.GetPage(page)->GetPlacements().front();
        // Only the first table page starts the table; each later one continues it.
        EXPECT_EQ(page == firstTablePage ? 0 : 1, part.continued);
        // The body rows of each page's part of the table add up to the number of calls, so no call
        // is dropped or shown twice across a page break.
        rows += static_cast<const CRPTTable*>(part.component)
                    ->GetPartRows(part.part, part.size.cy)
                    .bodyCount;
    }
    EXPECT_GE(model.GetPageCount() - firstTablePage, 2) << "30 calls of 36 units fill two pages";
    EXPECT_EQ(30, rows) << "every call once";

    CCanvas cover(814, 1054);
    model.GetPage(0)->Draw(&cover.dc, 1.0);
    EXPECT_TRUE(SaveCanvasPng(cover, "CustomReport-cover.png"));
    const COLORREF black = RGB(0, 0, 0);
    // Drawn at zoom 1.0, the page puts its components 50 pixels in from the left and top: the
    // title at (0, 0) lands at (50, 50).
    EXPECT_GT(cover.Count(black, {50, 50, 350, 80}), 200) << "the title";
    // The rule at y 300, x 80 to 640, lands at y 350 and x 130 to 690; the band checked lies
    // inside it.
    EXPECT_GE(cover.Count(black, {135, 348, 685, 353}), 1000) << "the rule above the summary";
    EXPECT_GE(cover.Count(black, {135, 558, 685, 563}), 1000) << "the rule below it";
    // Value 3004 at x 300 to 700, y 351 to 368, lands at x 350 to 750, y 401 to 418.
    EXPECT_GT(cover.Count(black, {350, 401, 750, 418}), 50) << "the call source";
}

} // namespace
