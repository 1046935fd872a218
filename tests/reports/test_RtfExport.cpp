// test_RtfExport.cpp: reports exported to RTF through the export walk: the
// document's bytes (frame, header, rows, links, pictures, the end of a run and
// its failures), and what LibreOffice reads and shows of them.
#include "native/gtest.h"

#include "app/reports/ReportKinds.h"
#include "reports/Histogram.h"
#include "reports/Line.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "reports/RtfConvertDescriptor.h"
#include "reports/RtfConverters.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <functional>

namespace {

// --- Report texts that try to break the document ---

const char kBraceComment[] = "closing } brace, { opening, \\par and \\rtf1 in a comment";
const char kAccented[] = "M\xFCller-\xC9lo\xEFse";
const char kLinkPath[] = "C:\\calls\\a#b c'd%e?\xE9.zel";

std::string LongNote() {
    std::string note;
    for (int i = 0; note.size() < 10000; ++i)
        note += "note" + std::to_string(i) + " {x} ";
    return note.substr(0, 10000);
}

// --- Components as the report builders make them ---

SCellFormat Cell(int left, int top, int right, int bottom, const std::string& text,
                 int columnId = 0) {
    SCellFormat cell;
    cell.rect = CRect(left, top, right, bottom);
    cell.text = text;
    cell.columnId = columnId;
    cell.dataCell = columnId != 0 ? 1 : 0;
    return cell;
}

CRPTText* Text(CReportDataStore& content, int id, const std::string& text) {
    content.SetText(id, text);
    auto* component = new CRPTText;
    component->SetTextId(id);
    component->SetRect(CRect(0, 0, 300, 20));
    component->AddConverter(kExportRtf, new CConvertText2Rtf);
    return component;
}

CRPTTable* Table(int id, CTableLayout* layout) {
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(id);
    table->AddConverter(kExportRtf, new CConvertTable2Rtf);
    return table;
}

void FillTable(CReportDataStore& store, int id, const std::vector<int>& columns,
               const std::vector<std::vector<std::string>>& rows) {
    store.AddTable(id);
    for (int column : columns)
        store.AddColumn(id, column);
    for (const auto& row : rows) {
        for (size_t i = 0; i < columns.size() && i < row.size(); ++i)
            store.SetCell(id, columns[i], row[i]);
        store.AddRow(id);
    }
}

// The custom report's calls table (table 100) over the given calls.
CRPTTable* CallsTable(CReportDataStore& content, const std::vector<std::vector<std::string>>& calls,
                      bool link) {
    auto* layout = new CTableLayout;
    const char* titles[] = {"CALLS",         "#",         "File Name", "User ID",
                            "Date and Time", "Caller ID", "Length"};
    const int headerRects[][4] = {{0, 0, 700, 18},    {0, 18, 50, 36},    {50, 18, 200, 36},
                                  {200, 18, 350, 36}, {350, 18, 500, 36}, {500, 18, 620, 36},
                                  {620, 18, 700, 36}};
    for (int i = 0; i < 7; ++i) {
        const int* r = headerRects[i];
        layout->AddCell(kTableHeader, Cell(r[0], r[1], r[2], r[3], titles[i]));
    }
    const int bodyRects[][5] = {
        {1004, 0, 36, 50, 72},    {1005, 50, 36, 200, 54},  {1006, 200, 36, 350, 54},
        {1007, 350, 36, 500, 54}, {1008, 500, 36, 620, 54}, {1009, 620, 36, 700, 54},
        {1010, 50, 54, 500, 72},  {1011, 500, 54, 620, 72}, {1012, 620, 54, 700, 72}};
    for (const auto& r : bodyRects) {
        SCellFormat cell = Cell(r[1], r[2], r[3], r[4], "", r[0]);
        cell.link = link && r[0] == 1005 ? 1 : 0;
        layout->AddCell(kTableBody, cell);
    }
    FillTable(content, 100, {1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012}, calls);
    return Table(100, layout);
}

// An assessment table: the form's title and the date range above the question
// columns, one body row per question.
CRPTTable* AssessmentTable(CReportDataStore& content, int id, const std::string& title,
                           const std::vector<std::vector<std::string>>& rows) {
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(0, 0, 400, 20, title));
    layout->AddCell(kTableHeader, Cell(400, 0, 712, 20, "Date Range: a - b"));
    const char* titles[] = {"Questions", "Score", "N/A Count", "Ratio"};
    const int lefts[] = {0, 400, 500, 600, 712};
    for (int i = 0; i < 4; ++i)
        layout->AddCell(kTableHeader, Cell(lefts[i], 20, lefts[i + 1], 40, titles[i]));
    for (int i = 0; i < 4; ++i)
        layout->AddCell(kTableBody, Cell(lefts[i], 40, lefts[i + 1], 60, "", 1027 + i));
    FillTable(content, id, {1027, 1028, 1029, 1030}, rows);
    return Table(id, layout);
}

std::vector<std::vector<std::string>> Calls(int count) {
    std::vector<std::vector<std::string>> calls;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        std::string comment = "comment of row " + n + " ends here";
        if (i == 2)
            comment = kBraceComment;
        if (i == 3)
            comment = "first line\nsecond line";
        calls.push_back({n, i == 1 ? kLinkPath : "C:\\calls\\call" + n + ".zel",
                         i == 4 ? kAccented : "agent" + n, "04.07.2009 09:05",
                         i == 5 ? "x;y,z \"q\" <&>" : "555-01" + n, "00:01:0" + n, comment,
                         n + " KB", i % 2 ? "!" : ""});
    }
    return calls;
}

// The cover of a custom report with statistics and notes, as its builder adds it.
void AddCover(CReportModel& model, const std::string& note) {
    const std::pair<int, std::string> texts[] = {
        {3001, "ZEL Moxel Calls Report"},
        {3019, "Report generated on 12 December 2026"},
        {3020, "Notes:"},
        {3021, note},
        {3002, "Report Summary:"},
        {3003, "Call Source:"},
        {3004, "C:\\lists\\{team} list"},
        {3005, "Date Range:"},
        {3006, "01.01.2026 - 31.01.2026"},
        {3007, "User ID Count:"},
        {3008, "7"},
        {3009, "Total Calls:"},
        {3010, "42"},
        {3011, "Total Call Length:"},
        {3012, "01:02:03"},
        {3013, "Average Call Length/User ID:"},
        {3014, "00:01:29"},
        {3015, "Total Disk Space:"},
        {3016, "1234 KB"},
        {3017, "Average Disk Space User ID:"},
        {3018, "176 KB"},
    };
    for (const auto& text : texts)
        model.AddComponent(1, Text(model.GetContent(), text.first, text.second));
}

// The agent summary's small charts, in the order of its grid.
const int kSummaryKeys[] = {kSummaryCallVolumeKey, kSummaryDiskUsageKey, kSummaryUniqueCallersKey,
                            kSummaryAverageLengthKey};

CHistogram* Chart(CReportDataStore& content, int key, const std::string& title, int bars) {
    CSeries series;
    for (int i = 0; i < bars; ++i)
        series.push_back({static_cast<double>(3 + i * 2), "d" + std::to_string(i)});
    content.SetSeries(key, series);
    auto* chart = new CHistogram;
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetRect(CRect(0, 0, 700, 450));
    chart->SetPlotArea(CRect(60, 50, 660, 380));
    chart->AddConverter(kExportRtf, new CConvertHistogram2Rtf);
    return chart;
}

// A statistics table of 40 users over two landscape pages, with its footer.
void AddStatistics(CReportModel& model) {
    model.SetLandscape(1);
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(0, 0, 950, 20, "STATISTICS"));
    // The column groups' captions over the first column's own.
    const char* groups[] = {"User ID",
                            "Call Volume",
                            "Disk Usage",
                            "Average Call Length",
                            "Caller ID",
                            "Caller ID Most Called",
                            "Caller ID Most Call Length"};
    for (int i = 0; i < 7; ++i)
        layout->AddCell(kTableHeader, Cell(i * 135, 20, i * 135 + 135, 40, groups[i]));
    layout->AddCell(kTableHeader, Cell(0, 40, 100, 60, "User ID Count"));
    std::vector<int> columns;
    for (int i = 0; i < 12; ++i) {
        columns.push_back(2000 + i);
        layout->AddCell(kTableBody, Cell(i * 79, 60, i * 79 + 79, 80, "", 2000 + i));
    }
    // Each footer line a caption and its value beside it.
    const char* captions[] = {"Report Generated:", "Source:", "Date Range:"};
    const char* values[] = {"today", "list", "all"};
    for (int i = 0; i < 3; ++i) {
        layout->AddCell(kTableFooter, Cell(0, 80 + 20 * i, 220, 100 + 20 * i, captions[i]));
        layout->AddCell(kTableFooter, Cell(220, 80 + 20 * i, 950, 100 + 20 * i, values[i]));
    }
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back({i == 7 ? kAccented : "user" + std::to_string(i), "1", "2", "3", "4", "5",
                        "6", "7", i == 3 ? "555-{3}\\x" : "8", "9", "10",
                        "last" + std::to_string(i)});
    }
    FillTable(model.GetContent(), 101, columns, rows);
    model.AddComponent(1, Table(101, layout));
}

// A report exported to RTF: the model, its descriptor and the file's bytes.
struct SRtfExport {
    std::unique_ptr<CReportModel> model = std::make_unique<CReportModel>();
    CRtfConvertDescriptor* rtf = nullptr;
    int result = 0;

    // Registers the descriptor; builds the components and the report's
    // content, and paginates.
    SRtfExport(int kind, bool link, const std::function<void(CReportModel&)>& build) {
        SReportParams params;
        params.addPathAndLink = link ? 1 : 0;
        rtf = new CRtfConvertDescriptor(ReportKindOf(static_cast<EReportKind>(kind)), &params);
        model->SetConvertDescriptor(kExportRtf, new CSpecConvertDscr<CRtfConvertDescriptor>(rtf));
        build(*model);
        model->Paginate();
    }

    std::string Run(const std::string& path, const std::string& folder) {
        if (!rtf->Open(path, folder))
            return std::string();
        result = model->Export(kExportRtf);
        return ReadWholeFile(path);
    }
};

using ReportReaders::Count;

// Depth of the document's groups after every unescaped brace; the document is
// whole when the first group closes at the very end and nothing closes early.
bool GroupsBalanced(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        if (rtf[i] == '}' && --depth == 0)
            return rtf.substr(i + 1) == "\r\n";
    }
    return false;
}

// --- The document's bytes ---

TEST(RtfExportTest, ACustomReportIsOneWholeDocumentWithItsHeaderFirst) {
    CTempFolder folder;
    for (const bool link : {true, false}) {
        SRtfExport report(0, link, [](CReportModel& model) {
            AddCover(model, "short note");
            model.AddComponent(8, CallsTable(model.GetContent(), Calls(70), true));
        });
        ASSERT_GE(report.model->GetPageCount(), 3) << "cover and a calls list of two pages";
        const std::string rtf = report.Run(folder.File("custom.rtf"), folder.Path());
        ASSERT_EQ(1, report.result) << report.rtf->GetError();

        EXPECT_EQ(0u,
                  rtf.find("{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n\\paperw12240\\paperh15840\r\n"));
        EXPECT_EQ(1u, Count(rtf, "\\fonttbl")) << "one header, before any content";
        EXPECT_EQ(1u, Count(rtf, "\\trowd\\trrh-225")) << "the cover's spacer follows the header";
        EXPECT_TRUE(GroupsBalanced(rtf));
        EXPECT_EQ(0u, Count(rtf, "\n") - Count(rtf, "\r\n")) << "text mode: every line ends CR LF";
        EXPECT_EQ(1u, Count(rtf, "\\qc CALLS\\cell}")) << "column header once, before part one";
        EXPECT_EQ(70u, Count(rtf, "ends here\\cell}") + 2) << "every call once over the parts";
        EXPECT_NE(std::string::npos, rtf.find("\\ql Report Summary:\\cell}"));
        // The nine statistic and notes rows grow with their texts.
        EXPECT_EQ(9u, Count(rtf, "\\trowd\\trrh255\r\n"));
        EXPECT_EQ(0u, Count(rtf, "[ID_TEXT") + Count(rtf, "[IDF_") + Count(rtf, "[HYPER"));

        // The first call's path: a link to its URL-encoded address when asked.
        const std::string field = "{\\field{\\*\\fldinst{HYPERLINK "
                                  "\"file:///C:/calls/a%23b%20c%27d%25e%3F%C3%A9.zel\" }}"
                                  "{\\fldrslt{C:\\\\calls\\\\a#b c'd%e?\\'E9.zel}}}";
        EXPECT_EQ(link ? 1u : 0u, Count(rtf, field));
        EXPECT_EQ(link ? 70u : 0u, Count(rtf, "{\\cf6 \\f0\\fs18 \\ql "));
        EXPECT_EQ(link ? 0u : 70u, Count(rtf, "{\\cf0 \\f0\\fs18 \\ql "));
        EXPECT_EQ(link ? 0u : 1u, Count(rtf, "\\ql C:\\\\calls\\\\a#b c'd%e?\\'E9.zel\\cell}"));
    }
}

// Tables of the kinds whose layout is not the custom report's.
TEST(RtfExportTest, TablesTakeTheLayoutOfTheReportKind) {
    CTempFolder folder;

    // Statistics over two landscape pages: header rows and footer rows
    // around each part.
    SRtfExport statistics(1, false, AddStatistics);
    ASSERT_GE(statistics.model->GetPageCount(), 2);
    std::string rtf = statistics.Run(folder.File("statistics.rtf"), folder.Path());
    EXPECT_EQ(0u, rtf.find("{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n\\paperw15840\\paperh12240"));
    const size_t parts = size_t(statistics.model->GetPageCount());
    EXPECT_EQ(parts, Count(rtf, "\\qc STATISTICS\\cell}"));
    // The column's caption, not a count that would be wrong for most lists.
    EXPECT_EQ(parts, Count(rtf, "\\qc User ID Count\\cell}"));
    EXPECT_EQ(40u, Count(rtf, "\\qc last"));
    EXPECT_EQ(parts,
              Count(rtf, "\\ql Report Generated:\\cell}{\\cf2 \\f0\\fs18 \\ql today\\cell}"));
    EXPECT_EQ(parts, Count(rtf, "\\trowd\\trrh-285"));
    EXPECT_EQ(parts, Count(rtf, "\\ql Date Range:\\cell}{\\cf2 \\f0\\fs18 \\ql all\\cell}"));
    // The values stand in one column: each caption ends where the table's
    // 220 of 950 units fall on the page's 14400 twips.
    EXPECT_EQ(3 * parts, Count(rtf, "\\clvertalc\\cellx3334"));
    EXPECT_LT(rtf.find("\\qc last0\\cell}"), rtf.find("\\ql Report Generated:"));
    EXPECT_TRUE(GroupsBalanced(rtf));

    // Assessments by Caller ID: the spacer after each table, the taller one on
    // the last page; the header's texts by place.
    SRtfExport assessments(7, false, [](CReportModel& model) {
        for (int form = 0; form < 2; ++form) {
            model.AddComponent(form + 1, AssessmentTable(model.GetContent(), 20000 + form,
                                                         "555-0100 - Form " + std::to_string(form),
                                                         {{"Greeting {polite}?", "7", "0", "70%"},
                                                          {"Total", "7", "0", "70%"}}));
        }
    });
    rtf = assessments.Run(folder.File("assessments.rtf"), folder.Path());
    EXPECT_EQ(1u, Count(rtf, "\\trowd\\trrh-4320"));
    EXPECT_EQ(1u, Count(rtf, "\\trowd\\trrh-5460"));
    EXPECT_LT(rtf.find("\\trowd\\trrh-4320"), rtf.find("\\trowd\\trrh-5460"));
    EXPECT_EQ(1u, Count(rtf, "\\qc 555-0100 - Form 1\\cell}"));
    EXPECT_EQ(2u,
              Count(rtf, "\\qc Questions\\cell}{\\cf2 \\f0\\fs20 \\qc Score\\cell}"
                         "{\\cf2 \\f0\\fs20 \\qc N/A Count\\cell}{\\cf2 \\f0\\fs20 \\qc Ratio"));
    EXPECT_EQ(2u, Count(rtf, "\\ql Greeting \\{polite\\}?\\cell}"));
    EXPECT_TRUE(GroupsBalanced(rtf));
}

// A table over several pages: its header rows go out once or with every part
// as its kind's layout has it, and every body row once; texts belong only to
// the custom report's cover.
TEST(RtfExportTest, EveryKindWritesItsTableHeaderOnceOrPerPartAndEveryRowOnce) {
    CTempFolder folder;
    const struct {
        int kind;
        const char* header;
        bool everyPart;
        // What the text converter returns for the kind.
        int text;
    } cases[] = {
        // The calls and statistics layouts' title line is the table's first caption.
        {0, "\\qc Form A\\cell}", false, 1},
        {1, "\\qc Form A\\cell}", true, 1},
        {3, "\\qc Questions\\cell}", false, 1},
        {4, "\\qc Questions\\cell}", false, 1},
        {6, "\\qc Questions\\cell}", true, 1},
        {7, "\\qc Questions\\cell}", true, 1},
        {8, "\\qc Questions\\cell}", true, 1},
        {2, "", false, 0},
        {5, "", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SRtfExport report(c.kind, false, [](CReportModel& model) {
            std::vector<std::vector<std::string>> rows;
            for (int i = 0; i < 90; ++i)
                rows.push_back({"row-" + std::to_string(i) + "-", "7", "0", "70%"});
            model.AddComponent(1, AssessmentTable(model.GetContent(), 20000, "Form A", rows));
        });
        const int pages = report.model->GetPageCount();
        ASSERT_GE(pages, 2);
        const std::string rtf = report.Run(folder.File("kind.rtf"), folder.Path());
        EXPECT_EQ(1, report.result) << report.rtf->GetError();
        EXPECT_TRUE(GroupsBalanced(rtf));
        if (c.header[0] != '\0') {
            EXPECT_EQ(c.everyPart ? size_t(pages) : 1u, Count(rtf, c.header));
        }
        const bool rows = c.kind != 2 && c.kind != 5;
        for (int i = 0; i < 90; ++i)
            EXPECT_EQ(rows ? 1u : 0u, Count(rtf, " row-" + std::to_string(i) + "-\\cell}")) << i;

        CRPTText text;
        SConvertContext context;
        context.pageCount = 2;
        ASSERT_EQ(1, report.rtf->Open(folder.File("text.rtf"), ""));
        EXPECT_EQ(c.text, CConvertText2Rtf().Convert(
                              &text, report.model->GetConvertDescriptor(kExportRtf), context));
        EXPECT_TRUE(report.rtf->FinishRun());
        EXPECT_EQ(0u, Count(ReadWholeFile(folder.File("text.rtf")), "\\q")) << "no text";
    }
}

// --- Runs that end without a converter, runs that fail ---

// The descriptor of some other format.
struct SOtherFormat {
    bool FinishRun() { return true; }
    void WriteNotice(const std::string&) {}
    void AbandonRun() {}
    std::string GetError() const { return std::string(); }
};

TEST(RtfExportTest, EveryRunEndsItsDocumentAndFailuresAreReported) {
    CTempFolder folder;
    // Cover texts in orders that leave a row open, and a last placement
    // without an RTF converter: the walk's end completes the document.
    const struct {
        std::vector<int> ids;
        const char* written;
    } covers[] = {
        {{3001}, "\\ql Text 3001\\cell}{\\cf0 \\f0\\fs18 \\cell}{\\cell}\\row"},
        {{3019}, "\\ql \\cell}{\\cf0 \\f0\\fs18 \\qr Text 3019\\cell}{\\cell}\\row"},
        {{3005}, "\\ql Text 3005\\cell}{\\cell}{\\cell}\\row"},
        {{3008}, "{\\cell}{\\cf0 \\f0\\fs20 \\ql \\cell}{\\cf0 \\f0\\fs20 \\ql Text 3008\\cell}"},
        {{3001, 3009, 3010, 4711}, "\\ql Text 3009\\cell}{\\cf0 \\f0\\fs20 \\ql Text 3010\\cell}"},
    };
    std::string rtf;
    for (const auto& cover : covers) {
        SRtfExport lineLast(0, false, [&](CReportModel& model) {
            for (int id : cover.ids)
                model.AddComponent(1, Text(model.GetContent(), id, "Text " + std::to_string(id)));
            auto* line = new CLine;
            line->SetPoints(80, 300, 640, 300);
            model.AddComponent(1, line);
        });
        rtf = lineLast.Run(folder.File("line-last.rtf"), folder.Path());
        EXPECT_EQ(1, lineLast.result) << lineLast.rtf->GetError();
        EXPECT_TRUE(GroupsBalanced(rtf)) << rtf;
        EXPECT_EQ(1u, Count(rtf, cover.written)) << rtf;
        EXPECT_EQ(0u, Count(rtf, "4711"));
        EXPECT_TRUE(lineLast.rtf->FinishRun()) << "a second call gives the same result";
    }

    // Nothing to export: still a readable, empty document.
    SRtfExport empty(5, false, [](CReportModel&) {});
    rtf = empty.Run(folder.File("empty.rtf"), folder.Path());
    EXPECT_EQ(1, empty.result);
    EXPECT_EQ(0u, rtf.find("{\\rtf1"));
    EXPECT_TRUE(GroupsBalanced(rtf));

    // The same report exported twice gives the same file; a run that broke
    // off before its end does not leak into the next one.
    SRtfExport twice(0, false, [](CReportModel& model) {
        model.AddComponent(8, CallsTable(model.GetContent(), Calls(30), false));
    });
    const std::string first = twice.Run(folder.File("twice.rtf"), folder.Path());
    ASSERT_TRUE(twice.rtf->Open(folder.File("broken.rtf"), folder.Path()));
    const SPagePlacement& placement = twice.model->GetPage(0)->GetPlacements()[0];
    SConvertContext context;
    context.cx = placement.size.cx;
    context.cy = placement.size.cy;
    context.pageCount = 2;
    EXPECT_EQ(
        1, placement.component->Convert(kExportRtf, twice.model->GetConvertDescriptor(4), context));
    EXPECT_EQ(first, twice.Run(folder.File("twice.rtf"), folder.Path()));
    EXPECT_FALSE(FileExists(folder.File("broken.rtf"))) << "the broken-off run left no file";

    // A file that cannot be created: Open says why, the converters write
    // nothing, and the run's end reports the failure, leaving the file to be
    // named by the one who tells the user.
    const std::string missing = folder.File("no folder\\report.rtf");
    EXPECT_EQ(0, twice.rtf->Open(missing, ""));
    EXPECT_EQ("The file cannot be created: the folder does not exist.", twice.rtf->GetError());
    EXPECT_EQ(
        0, placement.component->Convert(kExportRtf, twice.model->GetConvertDescriptor(4), context));
    EXPECT_EQ(0, twice.model->Export(kExportRtf));
    EXPECT_EQ("The file cannot be created: the folder does not exist.",
              twice.model->GetConvertDescriptor(4)->GetError());

    // Converters refuse another format's descriptor and another component
    // class, and write nothing: the run of a kind that describes nothing
    // ends in a whole, empty document.
    CRtfConvertDescriptor* plainKind = new CRtfConvertDescriptor(SReportKind(), nullptr);
    CSpecConvertDscr<CRtfConvertDescriptor> plain(plainKind);
    ASSERT_EQ(1, plainKind->Open(folder.File("refused.rtf"), ""));
    CSpecConvertDscr<SOtherFormat> otherFormat(new SOtherFormat);
    CRPTText text;
    CLine line;
    CConvertText2Rtf toText;
    CConvertTable2Rtf toTable;
    CConvertHistogram2Rtf toChart;
    const SConvertContext last = [] {
        SConvertContext c;
        c.last = 1;
        return c;
    }();
    EXPECT_EQ(0, toTable.Convert(&text, &plain, last));
    EXPECT_EQ(0, toChart.Convert(&line, &plain, last));
    EXPECT_EQ(0, toText.Convert(&text, &otherFormat, last));
    EXPECT_EQ(0, toTable.Convert(&line, twice.model->GetConvertDescriptor(4), last));
    EXPECT_EQ(0, toText.Convert(&line, twice.model->GetConvertDescriptor(4), last));
    EXPECT_TRUE(plain.FinishRun());
    rtf = ReadWholeFile(folder.File("refused.rtf"));
    EXPECT_TRUE(GroupsBalanced(rtf));
    EXPECT_EQ(0u, Count(rtf, "\\cell")) << rtf;
}

// --- Charts ---

TEST(RtfExportTest, ChartsArePicturesOfTheirFormatAtTheirSize) {
    CTempFolder folder;
    const std::string images = folder.Path().substr(0, folder.Path().size() - 1);
    const char* const jpeg = "{\\pict\\jpegblip\\picw700\\pich450\\picwgoal10500\\pichgoal6750\r\n";
    const char* const png = "{\\pict\\pngblip\\picw700\\pich450\\picwgoal10500\\pichgoal6750\r\n";
    const struct {
        int kind;
        const char* blip;
        size_t pictures;
    } cases[] = {
        {2, jpeg, 2},
        {0, jpeg, 2},
        {8, jpeg, 2},
        {3, png, 2},
        {6, png, 2},
        // Kinds whose charts have no place in their document.
        {1, "{\\pict", 0},
        {7, "{\\pict", 0},
    };
    for (const auto& c : cases) {
        SRtfExport report(c.kind, false, [](CReportModel& model) {
            model.AddComponent(1, Chart(model.GetContent(), 2001, "Call Volume by Hour", 6));
            model.AddComponent(2, Chart(model.GetContent(), 2002, "Call Volume by Day", 9));
        });
        const std::string rtf = report.Run(folder.File("chart.rtf"), images);
        EXPECT_EQ(1, report.result) << report.rtf->GetError();
        EXPECT_EQ(c.pictures, Count(rtf, c.blip)) << "kind " << c.kind;
        EXPECT_EQ(0u, Count(rtf, "\\picscalex") + Count(rtf, "blip\\picw15000"));
        EXPECT_EQ(1u, Count(rtf, "\\fonttbl"));
        EXPECT_LT(rtf.find("\\fonttbl"), rtf.find("{\\pict")) << "the header before the chart";
        EXPECT_TRUE(GroupsBalanced(rtf));
        // The images passed through the folder and are gone.
        EXPECT_EQ(std::vector<std::string>{"chart.rtf"}, FolderNames(folder.Path()))
            << "kind " << c.kind;
    }

    // The agent summary: four small charts two to a row, then a full-size one.
    SRtfExport summary(5, false, [](CReportModel& model) {
        const char* titles[] = {"Call Volume", "Disk Usage", "Call Volume by Unique Caller ID",
                                "Average Call Length"};
        for (int i = 0; i < 4; ++i) {
            CHistogram* chart = Chart(model.GetContent(), kSummaryKeys[i], titles[i], 2);
            chart->SetRect(CRect(0, 0, 340, 260));
            chart->SetPlotArea(CRect(40, 40, 320, 220));
            model.AddComponent(1, chart);
        }
        model.AddComponent(2, Chart(model.GetContent(), 2005, "Call Volume by Hour", 24));
    });
    std::string rtf = summary.Run(folder.File("summary.rtf"), images);
    EXPECT_EQ(1, summary.result) << summary.rtf->GetError();
    EXPECT_EQ(4u, Count(rtf, "{\\pict\\jpegblip\\picw340\\pich260\\picwgoal5100\\pichgoal3900"));
    EXPECT_EQ(1u, Count(rtf, "{\\pict\\jpegblip\\picw700\\pich450\\picwgoal10500"));
    EXPECT_EQ(2u, Count(rtf, "\\trowd\\cellx10810\\pard\\intbl")) << "two rows of two";
    EXPECT_EQ(2u, Count(rtf, "}}\\cf1\\f1\\fs20 \\cell\\row"));
    EXPECT_EQ(1u, Count(rtf, "\\trowd\\trrh-90"));
    EXPECT_TRUE(GroupsBalanced(rtf));
    EXPECT_EQ((std::vector<std::string>{"chart.rtf", "summary.rtf"}), FolderNames(folder.Path()));

    // Without a folder the images pass through the temporary folder, never
    // the root of the drive, and leave nothing there either.
    CTempFolder temp;
    char oldTmp[MAX_PATH] = "";
    GetEnvironmentVariableA("TMP", oldTmp, MAX_PATH);
    SetEnvironmentVariableA("TMP", temp.Path().c_str());
    for (int kind : {0, 8}) {
        SRtfExport mailed(kind, false, [](CReportModel& model) {
            model.AddComponent(1, Chart(model.GetContent(), 2001, "Hours", 4));
        });
        rtf = mailed.Run(folder.File("RTFExportFile.rtf"), "");
        EXPECT_EQ(1u, Count(rtf, "\\jpegblip")) << "kind " << kind;
        EXPECT_TRUE(FolderNames(temp.Path()).empty()) << "kind " << kind;
    }
    SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
    EXPECT_FALSE(FileExists("\\tmp.jpeg"));
}

// --- What LibreOffice reads and shows ---

// Left and right edge of what is drawn on a PDF page (grey below 250 at 60
// dots per inch), -1 when nothing or the page cannot be rendered.
std::pair<int, int> DrawnColumns(const std::string& pdf, const std::string& folder) {
    const std::string prefix = HostPath(folder) + "/page";
    HostTools::RunHost("pdftoppm -gray -r 60 -f 1 -l 1 -singlefile " +
                       HostTools::ShellQuote(HostPath(pdf)) + " " + HostTools::ShellQuote(prefix));
    const std::string pgm = ReadWholeFile(folder + "page.pgm");
    int width = 0;
    int height = 0;
    int maximum = 0;
    int header = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maximum, &header) != 3 ||
        pgm.size() < size_t(header + 1 + width * height))
        return {-1, -1};
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(pgm.data()) + header + 1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[y * width + x] < 250) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right < 0 ? std::make_pair(-1, -1) : std::make_pair(left, right);
}

TEST(RtfExportTest, LibreOfficeReadsEveryTextAndShowsThePages) {
    CTempFolder folder;
    const std::string images = folder.Path().substr(0, folder.Path().size() - 1);
    const std::string note = LongNote();
    std::vector<std::string> files;

    // A custom report with its cover, a calls list over two pages and texts
    // that try to break the document.
    SRtfExport custom(0, true, [&](CReportModel& model) {
        AddCover(model, note);
        model.AddComponent(8, CallsTable(model.GetContent(), Calls(70), true));
    });
    const std::string customRtf = custom.Run(folder.File("custom.rtf"), images);
    ASSERT_EQ(1, custom.result) << custom.rtf->GetError();
    files.push_back(folder.File("custom.rtf"));

    // The same document with the comment's brace left unescaped: the reader
    // must show the loss that escaping prevents, or the check proves nothing.
    std::string broken = customRtf;
    const std::string escaped = "closing \\} brace";
    ASSERT_NE(std::string::npos, broken.find(escaped));
    broken.replace(broken.find(escaped), escaped.size(), "closing } brace");
    ASSERT_TRUE(WriteWholeFile(folder.File("unescaped.rtf"), broken));
    files.push_back(folder.File("unescaped.rtf"));

    SRtfExport charts(2, false, [](CReportModel& model) {
        model.AddComponent(1, Chart(model.GetContent(), 2001, "Call Volume by Hour", 6));
        model.AddComponent(2, Chart(model.GetContent(), 2002, "Call Volume by Day", 9));
    });
    charts.Run(folder.File("charts.rtf"), images);
    ASSERT_EQ(1, charts.result) << charts.rtf->GetError();
    files.push_back(folder.File("charts.rtf"));

    // Scores by user ID: a chart first, then the table built from its geometry.
    SRtfExport scores(3, false, [](CReportModel& model) {
        model.SetLandscape(1);
        model.AddComponent(1, Chart(model.GetContent(), 2011, "Form {A}", 5));
        auto* layout = new CTableLayout;
        layout->AddCell(kTableHeader, Cell(0, 0, 600, 20, "Scores by User ID"));
        layout->AddCell(kTableHeader, Cell(0, 20, 200, 40, "User ID"));
        layout->AddCell(kTableHeader, Cell(200, 20, 400, 40, "Form {A}"));
        layout->AddCell(kTableHeader, Cell(400, 20, 600, 40, "Total Avg"));
        for (int i = 0; i < 3; ++i)
            layout->AddCell(kTableBody, Cell(i * 200, 40, i * 200 + 200, 60, "", 1006 + i));
        FillTable(model.GetContent(), 102, {1006, 1007, 1008},
                  {{kAccented, "81.5", "81.5"}, {"agent\\2", "60", "60"}});
        model.AddComponent(2, Table(102, layout));
    });
    scores.Run(folder.File("scores.rtf"), images);
    ASSERT_EQ(1, scores.result) << scores.rtf->GetError();
    files.push_back(folder.File("scores.rtf"));

    // The team report's last page: its trend table, then the members table as
    // the report's last placement.
    SRtfExport team(8, false, [](CReportModel& model) {
        auto* trend = new CTableLayout;
        trend->AddCell(kTableHeader, Cell(0, 0, 300, 20, "Trend Report"));
        trend->AddCell(kTableHeader, Cell(300, 0, 712, 20, "Date Range: 01.03.2026 - 31.03.2026"));
        trend->AddCell(kTableHeader, Cell(0, 20, 80, 40, "Rec Count"));
        trend->AddCell(kTableHeader, Cell(80, 20, 230, 40, "Time"));
        trend->AddCell(kTableHeader, Cell(230, 20, 712, 40, "Form <B>"));
        trend->AddCell(kTableBody, Cell(0, 40, 80, 60, "", 1013));
        trend->AddCell(kTableBody, Cell(80, 40, 230, 60, "", 1031));
        trend->AddCell(kTableBody, Cell(230, 40, 712, 60, "", 10000));
        FillTable(model.GetContent(), 106, {1013, 1031, 10000},
                  {{"3", "02.03.2026", "75"}, {"1", "09.03.2026", "90"}});
        model.AddComponent(1, Table(106, trend));
        auto* members = new CTableLayout;
        members->AddCell(kTableHeader, Cell(0, 500, 712, 520, "Agents of the {team}"));
        members->AddCell(kTableBody, Cell(0, 520, 712, 540, "", 1032));
        FillTable(model.GetContent(), 107, {1032}, {{"agentA; M\xFCller; agent}C; "}});
        model.AddComponent(1, Table(107, members));
    });
    team.Run(folder.File("team.rtf"), images);
    ASSERT_EQ(1, team.result) << team.rtf->GetError();
    files.push_back(folder.File("team.rtf"));

    SRtfExport statistics(1, false, AddStatistics);
    statistics.Run(folder.File("statistics.rtf"), images);
    ASSERT_EQ(1, statistics.result) << statistics.rtf->GetError();
    files.push_back(folder.File("statistics.rtf"));

    SRtfExport summary(5, false, [](CReportModel& model) {
        const char* titles[] = {"Call Volume", "Disk Usage", "Call Volume by Unique Caller ID",
                                "Average Call Length"};
        for (int i = 0; i < 4; ++i) {
            CHistogram* chart = Chart(model.GetContent(), kSummaryKeys[i], titles[i], 3 + i);
            chart->SetRect(CRect(0, 0, 340, 260));
            chart->SetPlotArea(CRect(40, 40, 320, 220));
            model.AddComponent(1, chart);
        }
    });
    summary.Run(folder.File("summary.rtf"), images);
    ASSERT_EQ(1, summary.result) << summary.rtf->GetError();

    const std::vector<std::string> texts =
        ReportReaders::LibreOfficeConvert(files, "txt:Text", "txt", folder.Path());
    const std::vector<std::string> pdfs = ReportReaders::LibreOfficeConvert(
        {folder.File("custom.rtf"), folder.File("charts.rtf"), folder.File("summary.rtf"),
         folder.File("scores.rtf"), folder.File("team.rtf"), folder.File("statistics.rtf")},
        "pdf", "pdf", folder.Path());
    ASSERT_EQ(files.size(), texts.size());
    for (size_t i = 0; i < files.size(); ++i)
        ASSERT_FALSE(texts[i].empty()) << files[i] << " was not read";

    const std::string customText = ReportReaders::ReadTextAsAnsi(texts[0]);
    const std::string shown[] = {"ZEL Moxel Calls Report",
                                 "Report generated on 12 December 2026",
                                 note,
                                 "C:\\lists\\{team} list",
                                 "Average Disk Space User ID:",
                                 "176 KB",
                                 "CALLS",
                                 "Date and Time",
                                 kBraceComment,
                                 "first line",
                                 "second line",
                                 kAccented,
                                 "x;y,z \"q\" <&>",
                                 kLinkPath};
    for (const std::string& text : shown)
        EXPECT_NE(std::string::npos, customText.find(text)) << text.substr(0, 80);
    for (int i = 1; i <= 70; ++i) {
        if (i != 2 && i != 3) {
            const std::string comment = "comment of row " + std::to_string(i) + " ends here";
            EXPECT_EQ(1u, Count(customText, comment)) << comment;
        }
    }
    const std::string unescapedText = ReportReaders::ReadTextAsAnsi(texts[1]);
    EXPECT_EQ(std::string::npos, unescapedText.find("comment of row 70 ends here"))
        << "an unescaped brace loses the rest of the document";

    const std::string scoresText = ReportReaders::ReadTextAsAnsi(texts[3]);
    for (const char* text :
         {"Scores by User ID", "Form {A}", "Total Avg", kAccented, "agent\\2", "81.5"})
        EXPECT_NE(std::string::npos, scoresText.find(text)) << text;
    const std::string statisticsText = ReportReaders::ReadTextAsAnsi(texts[5]);
    for (const char* text :
         {"STATISTICS", "Caller ID Most Call Length", "User ID Count", "user39", "last39",
          kAccented, "555-{3}\\x", "Report Generated:", "today", "Date Range:"})
        EXPECT_NE(std::string::npos, statisticsText.find(text)) << text;
    const std::string teamText = ReportReaders::ReadTextAsAnsi(texts[4]);
    for (const char* text : {"Trend Report", "Form <B>", "09.03.2026", "90", "Agents of the {team}",
                             "agentA; M\xFCller; agent}C; "})
        EXPECT_NE(std::string::npos, teamText.find(text)) << text;

    // The pages users see, kept beside the test program to look at.
    ASSERT_EQ(6u, pdfs.size());
    for (const std::string& pdf : pdfs)
        ASSERT_FALSE(pdf.empty());
    // The whole note is on the pages, not only the lines its row first had room for.
    const ReportReaders::SReaderRun printed = ReportReaders::PdfToText(pdfs[0]);
    ASSERT_TRUE(printed.ok);
    std::string words = printed.output;
    std::replace(words.begin(), words.end(), '\n', ' ');
    int last = 0;
    while (note.find("note" + std::to_string(last + 1) + " {x}") != std::string::npos)
        ++last;
    for (const int word : {1, last / 2, last}) {
        const std::string shownWord = " note" + std::to_string(word) + " {x}";
        EXPECT_NE(std::string::npos, words.find(shownWord)) << shownWord;
    }
    char here[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, here);
    EXPECT_TRUE(
        ReportReaders::RenderPdfPage(pdfs[0], 1, std::string(here) + "\\RtfCustomReport.png", 90));
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdfs[1], 1, std::string(here) + "\\RtfCharts.png"));
    EXPECT_TRUE(
        ReportReaders::RenderPdfPage(pdfs[2], 1, std::string(here) + "\\RtfAgentSummary.png"));
    const int customPages = ReportReaders::PdfPageCount(pdfs[0]);
    EXPECT_GE(customPages, 3) << "cover and calls over pages";
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdfs[0], customPages,
                                             std::string(here) + "\\RtfCallsList.png", 90));
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdfs[3], 1, std::string(here) + "\\RtfScores.png"));
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdfs[4], 1, std::string(here) + "\\RtfTeam.png"));
    EXPECT_TRUE(
        ReportReaders::RenderPdfPage(pdfs[5], 1, std::string(here) + "\\RtfStatistics.png", 90));
    EXPECT_GE(ReportReaders::PdfPageCount(pdfs[1]), 2) << "a chart a page";

    // The chart is shown at its size: 700 pixels at 15 twips each are 7.3
    // inches, 437 dots at 60 dots per inch.
    const std::pair<int, int> drawn = DrawnColumns(pdfs[1], folder.Path());
    EXPECT_NEAR(437, drawn.second - drawn.first + 1, 12) << drawn.first << ".." << drawn.second;
}

} // namespace
