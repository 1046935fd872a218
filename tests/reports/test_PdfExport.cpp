// test_PdfExport.cpp: reports exported to PDF through their converters and
// read back as users see them: a cover of texts and rules, a calls table with
// file links over several pages, a chart; the pages, texts, fonts, links and
// outline; the same report exported twice; converters that refuse what is not
// theirs; and failures that are reported without leaving a cut file.
#include "native/gtest.h"

#include "app/reports/ReportKinds.h"
#include "reports/Histogram.h"
#include "reports/Line.h"
#include "reports/PdfConvertDescriptor.h"
#include "reports/PdfConverters.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <sstream>

namespace {

const int kCallsTable = 100;
const int kDateColumn = 1004;
const int kPathColumn = 1005;
const int kCallerColumn = 1006;
const int kChartKey = 2001;

// A text of the report's content, shown in the rectangle.
CRPTText* StoreText(CReportDataStore& content, int id, const std::string& text, const CRect& rect,
                    int fontHeight = 18) {
    content.SetText(id, text);
    auto* component = new CRPTText();
    component->SetTextId(id);
    component->SetRect(rect);
    component->SetFontHeight(fontHeight);
    component->AddConverter(kExportPdf, new CConvertText2Pdf());
    return component;
}

CLine* Rule(int y, COLORREF color) {
    auto* line = new CLine();
    line->SetPoints(80, y, 640, y);
    line->SetWidth(2);
    line->SetColor(color);
    line->AddConverter(kExportPdf, new CConvertLine2Pdf());
    return line;
}

std::string CallPath(int row) {
    return "C:\\calls\\agent #" + std::to_string(row) + "\\call ?%'\xe9 " + std::to_string(row) +
           ".zel";
}

std::string Caller(int row) {
    return "Caller-" + std::to_string(1000 + row);
}

// The calls table: a header, one body row per call (the file path a link in
// the second column) and a footer, 20 units a row.
CRPTTable* CallsTable(CReportDataStore& store, int rows) {
    store.AddTable(kCallsTable);
    for (int column : {kDateColumn, kPathColumn, kCallerColumn})
        store.AddColumn(kCallsTable, column);
    for (int row = 0; row < rows; ++row) {
        store.SetCell(kCallsTable, kDateColumn, "2026-12-" + std::to_string(row % 28 + 1));
        store.SetCell(kCallsTable, kPathColumn, CallPath(row));
        store.SetCell(kCallsTable, kCallerColumn, Caller(row));
        store.AddRow(kCallsTable);
    }
    auto* layout = new CTableLayout();
    auto cell = [](int left, int top, int right, const std::string& text, int column) {
        SCellFormat format;
        format.rect = CRect(left, top, right, top + 20);
        format.text = text;
        format.dataCell = column != 0 ? 1 : 0;
        format.columnId = column;
        format.fontHeight = 14;
        return format;
    };
    const int lefts[] = {0, 120, 520, 714};
    const char* titles[] = {"Date", "Recording", "Caller ID"};
    const int columns[] = {kDateColumn, kPathColumn, kCallerColumn};
    for (int i = 0; i < 3; ++i) {
        SCellFormat header = cell(lefts[i], 0, lefts[i + 1], titles[i], 0);
        header.backgroundColor = RGB(200, 220, 255);
        layout->AddCell(kTableHeader, header);
        SCellFormat body = cell(lefts[i], 20, lefts[i + 1], "", columns[i]);
        body.link = i == 1 ? 1 : 0;
        layout->AddCell(kTableBody, body);
    }
    layout->AddCell(kTableFooter, cell(0, 40, 520, "Total Calls:", 0));
    layout->AddCell(kTableFooter, cell(520, 40, 714, std::to_string(rows), 0));
    auto* table = new CRPTTable();
    table->SetTableId(kCallsTable);
    table->SetLayout(layout);
    table->AddConverter(kExportPdf, new CConverTable2Pdf());
    return table;
}

CHistogram* Chart(CReportDataStore& content, const std::string& title) {
    CSeries series;
    for (int hour = 8; hour < 18; ++hour)
        series.push_back({double(hour * 3 % 11 + 1), std::to_string(hour) + ":00"});
    content.SetSeries(kChartKey, series);
    auto* chart = new CHistogram();
    chart->SetDataKey(kChartKey);
    chart->SetTitle(title);
    chart->SetType(0);
    chart->SetRect(CRect(0, 0, 714, 400));
    chart->SetPlotArea(CRect(60, 50, 680, 330));
    chart->SetAxisTitles("Hour", "Calls");
    chart->AddConverter(kExportPdf, new CConvertHistogram2Pdf());
    return chart;
}

// The custom report's cover: texts where its builder puts them, caption and
// value side by side, between two rules.
const struct {
    int id;
    const char* text;
    CRect rect;
    int height;
} kCover[] = {
    {3001, "ZEL Moxel Calls Report", CRect(0, 0, 300, 30), 23},
    {3019, "12/12/2026 01:15", CRect(450, 0, 700, 17), 15},
    {3020, "Report Notes", CRect(80, 150, 300, 170), 15},
    {3021, "Note: a & b < c > d {braces} \\back\\slash\\ ; , \"double\" 'single'",
     CRect(80, 170, 700, 190), 15},
    {3002, "Statistics", CRect(95, 310, 500, 336), 20},
    {3003, "Total Calls:", CRect(95, 351, 300, 368), 15},
    {3004, "100", CRect(300, 351, 700, 368), 15},
    {3005, "Total Call Length:", CRect(95, 368, 300, 385), 15},
    {3006, "02:03:04", CRect(300, 368, 700, 385), 15},
    {3007, "Agent:", CRect(95, 385, 300, 402), 15},
    {3008, "Zo\xeb M\xfcller \x96 \x93quoted\x94 \x80\x35", CRect(300, 385, 700, 402), 15},
    {3013, "Average Call Length/User ID:", CRect(95, 436, 300, 455), 15},
    {3014, "00:01:14", CRect(300, 436, 700, 455), 15},
};

// Cover (texts and two rules), the calls table over several pages, a chart.
struct SCallsReport {
    CReportModel model;
    CPdfConvertDescriptor* pdf = new CPdfConvertDescriptor();

    explicit SCallsReport(int rows = 100) {
        for (const auto& text : kCover)
            model.AddComponent(
                1, StoreText(model.GetContent(), text.id, text.text, text.rect, text.height));
        model.AddComponent(1, Rule(300, RGB(0, 0, 160)));
        model.AddComponent(1, Rule(510, RGB(160, 0, 0)));
        model.AddComponent(2, CallsTable(model.GetContent(), rows));
        model.AddComponent(3, Chart(model.GetContent(), "Calls by Hour"));
        model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
        model.Paginate();
    }

    bool Export(const CTempFolder& folder, const std::string& path) {
        pdf->SetImageFolder(folder.Path());
        return pdf->Open(path) && model.Export(kExportPdf) == 1;
    }
};

using ReportReaders::Count;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PdfExportTest, ACoverACallsTableAndAChartReadBackAsWrittenAndAgainTheSame) {
    CTempFolder folder;
    SCallsReport report;
    // 100 rows of 20 units, 954 units a page: the table takes three pages.
    ASSERT_EQ(5, report.model.GetPageCount());
    // A file of the user's in the folder, named as a chart's passing image
    // might be: it is neither overwritten nor deleted.
    ASSERT_TRUE(WriteWholeFile(folder.File("tmp.jpg"), "the user's own picture"));
    const std::string pdf = folder.File("calls report.pdf");
    ASSERT_TRUE(report.Export(folder, pdf)) << report.pdf->GetError();
    EXPECT_EQ("", report.pdf->GetError());
    EXPECT_TRUE(ReportReaders::QpdfCheck(pdf).ok) << ReportReaders::QpdfCheck(pdf).output;

    // One PDF page per report page: the cover's texts and rules stay together.
    const std::vector<std::string> pages = PdfReadBack::PageTexts(pdf);
    ASSERT_EQ(5u, pages.size());
    for (const auto& text : kCover)
        EXPECT_NE(std::string::npos, pages[0].find(text.text)) << text.text << "\n" << pages[0];
    // The cover as on the report page, at 1 / 1.2: every text at its left edge
    // and on its baseline; values beside their captions, not pulled onto them.
    const std::vector<PdfReadBack::SWord> words = PdfReadBack::Words(pdf);
    const PdfReadBack::SWord* caption = nullptr;
    for (const auto& text : kCover) {
        const std::string first =
            std::string(text.text).substr(0, std::string(text.text).find(' '));
        // The word of that text: on its baseline.
        const double baseline = 50 + text.rect.bottom / 1.2;
        const auto word =
            std::find_if(words.begin(), words.end(), [&](const PdfReadBack::SWord& w) {
                return w.page == 1 && w.text == first && w.yMin < baseline && w.yMax > baseline;
            });
        ASSERT_NE(words.end(), word) << first << " on its baseline";
        EXPECT_NEAR(std::max(text.rect.left / 1.2, 50.0), word->xMin, 1.0) << first;
        if (text.rect.left == 300) {
            ASSERT_NE(nullptr, caption);
            EXPECT_NEAR(caption->yMax, word->yMax, 1.0) << first << " on its caption's line";
        }
        caption = &*word;
    }
    for (const PdfReadBack::SWord& word : words)
        if (word.page == 1) {
            EXPECT_TRUE(word.xMin >= 49.5 && word.xMax <= 545.5)
                << word.text << " between the margins";
        }
    int lastRowPage = 0;
    for (int row = 0; row < 100; ++row) {
        int found = 0;
        for (int page = 1; page <= 3; ++page) {
            if (pages[page].find(Caller(row) + "\n") != std::string::npos ||
                pages[page].find(Caller(row) + " ") != std::string::npos) {
                ++found;
                EXPECT_GE(page, lastRowPage) << "rows stay in order";
                lastRowPage = page;
            }
        }
        EXPECT_EQ(1, found) << Caller(row) << " is on exactly one page";
    }
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(1u, Count(pages[page], "Recording")) << "the header on every table page";
        EXPECT_EQ(page == 3 ? 1u : 0u, Count(pages[page], "Total Calls:")) << page;
    }

    // Every recording is a visible link to its URL-encoded file address.
    const std::vector<std::string> links = PdfReadBack::Links(pdf);
    ASSERT_EQ(100u, links.size());
    EXPECT_EQ("2 4 file:///C:/calls/agent%20%230/call%20%3F%25%27%C3%A9%200.zel", links[0]);
    for (int row = 0; row < 100; ++row) {
        const std::string number = std::to_string(row);
        EXPECT_EQ("4 file:///C:/calls/agent%20%23" + number + "/call%20%3F%25%27%C3%A9%20" +
                      number + ".zel",
                  links[row].substr(2))
            << links[row];
    }

    const auto fonts = ReportReaders::PdfFonts(pdf);
    EXPECT_NE(std::string::npos, fonts.output.find("LiberationSans")) << fonts.output;
    EXPECT_EQ(std::string::npos, fonts.output.find("Symbol")) << fonts.output;
    const std::vector<std::string> outline = {"Document @1", "  Line Test @1", "Document @2",
                                              "  Table @2",  "  Table @3",     "  Table @4",
                                              "  Image @5"};
    EXPECT_EQ(outline, PdfReadBack::Outline(pdf));

    for (int page : {1, 2, 4, 5}) {
        const std::string png = "PdfExport-calls-page" + std::to_string(page) + ".png";
        EXPECT_TRUE(ReportReaders::RenderPdfPage(pdf, page, png, 72)) << png;
    }
    // The chart page shows the chart's image: not a white page.
    const PdfReadBack::SPixels chart = PdfReadBack::RenderRegion(pdf, 5, 72, 0, 0, 595, 842);
    EXPECT_GT(
        std::count_if(chart.rgb.begin(), chart.rgb.end(), [](long rgb) { return rgb != 0xFFFFFF; }),
        50000);

    // The same report exported again gives the same document.
    const std::string again = folder.File("again.pdf");
    ASSERT_TRUE(report.Export(folder, again)) << report.pdf->GetError();
    EXPECT_EQ(pages, PdfReadBack::PageTexts(again));
    EXPECT_EQ(outline, PdfReadBack::Outline(again));
    EXPECT_EQ(links, PdfReadBack::Links(again));
    // The chart's passing JPEG files are gone.
    const std::vector<std::string> files = {"again.pdf", "calls report.pdf", "tmp.jpg"};
    EXPECT_EQ(files, FilesIn(folder.Path()));
    EXPECT_EQ("the user's own picture", ReadWholeFile(folder.File("tmp.jpg")));
}

TEST(PdfExportTest, TextsOfAReportPageShareOnePdfPageAndItsChartHasAnotherFollowingIt) {
    CTempFolder folder;
    CReportModel model;
    auto* pdf = new CPdfConvertDescriptor();
    // One report page: a title, a chart below it, a note below the chart; then
    // a page of one text.
    model.AddComponent(1, StoreText(model.GetContent(), 3201, "Title", CRect(0, 0, 300, 30)));
    CHistogram* chart = Chart(model.GetContent(), "Calls by Hour");
    chart->SetRect(CRect(0, 60, 714, 460));
    model.AddComponent(1, chart);
    model.AddComponent(
        1, StoreText(model.GetContent(), 3202, "Under the chart", CRect(0, 480, 300, 504)));
    model.AddComponent(2, StoreText(model.GetContent(), 3203, "Second page", CRect(0, 0, 300, 30)));
    model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
    model.Paginate();
    ASSERT_EQ(2, model.GetPageCount());

    const std::string path = folder.File("title and chart.pdf");
    pdf->SetImageFolder(folder.Path());
    ASSERT_TRUE(pdf->Open(path));
    EXPECT_EQ(1, model.Export(kExportPdf)) << pdf->GetError();
    EXPECT_TRUE(ReportReaders::QpdfCheck(path).ok);
    const std::vector<std::string> pages = PdfReadBack::PageTexts(path);
    ASSERT_EQ(3u, pages.size());
    EXPECT_NE(std::string::npos, pages[0].find("Title")) << pages[0];
    EXPECT_NE(std::string::npos, pages[0].find("Under the chart")) << pages[0];
    EXPECT_EQ(std::string::npos, pages[1].find("Under the chart")) << pages[1];
    EXPECT_NE(std::string::npos, pages[2].find("Second page")) << pages[2];
    const std::vector<std::string> outline = {"Document @1", "  Line Test @1", "  Image @2",
                                              "Document @3", "  Line Test @3"};
    EXPECT_EQ(outline, PdfReadBack::Outline(path));
    const PdfReadBack::SPixels chartPage = PdfReadBack::RenderRegion(path, 2, 72, 0, 0, 595, 842);
    EXPECT_GT(std::count_if(chartPage.rgb.begin(), chartPage.rgb.end(),
                            [](long rgb) { return rgb != 0xFFFFFF; }),
              50000);
}

// A table of one narrow body cell (yellow) that wraps its store text over many
// lines, a cell (green) beside it and a footer (blue) right below them.
const COLORREF kNoteBackground = RGB(255, 255, 160);
const COLORREF kBesideBackground = RGB(160, 255, 160);
const COLORREF kFooterBackground = RGB(160, 200, 255);

CRPTTable* NoteTable(CReportDataStore& store, int tableId, int fontHeight, int cellHeight,
                     const std::string& note) {
    const int noteColumn = 1001;
    store.AddTable(tableId);
    store.AddColumn(tableId, noteColumn);
    store.SetCell(tableId, noteColumn, note);
    store.AddRow(tableId);
    auto* layout = new CTableLayout();
    SCellFormat body;
    body.rect = CRect(0, 0, 160, cellHeight);
    body.fontHeight = fontHeight;
    body.backgroundColor = kNoteBackground;
    body.dataCell = 1;
    body.columnId = noteColumn;
    layout->AddCell(kTableBody, body);
    SCellFormat beside = body;
    beside.rect = CRect(160, 0, 260, cellHeight);
    beside.backgroundColor = kBesideBackground;
    beside.dataCell = 0;
    beside.text = "x";
    layout->AddCell(kTableBody, beside);
    SCellFormat footer = beside;
    footer.rect = CRect(0, cellHeight, 260, 2 * cellHeight);
    footer.backgroundColor = kFooterBackground;
    footer.text = "Total";
    layout->AddCell(kTableFooter, footer);
    auto* table = new CRPTTable();
    table->SetTableId(tableId);
    table->SetLayout(layout);
    table->AddConverter(kExportPdf, new CConverTable2Pdf());
    return table;
}

// Every line of a wrapped cell shows whole inside its own cell, whatever the
// font: none runs under the row below it or the cell beside it, whose
// backgrounds would hide it.
TEST(PdfExportTest, EveryLineOfAWrappedTableCellShowsInsideItsRow) {
    CTempFolder folder;
    CReportModel model;
    auto* pdf = new CPdfConvertDescriptor();
    // Digits without blanks, so that every wrapped line is one word of its own.
    std::string note;
    for (int number = 1000; note.size() < 300; ++number)
        note += std::to_string(number);
    // Font heights and cell heights in which one line fits.
    const struct {
        int fontHeight;
        int cellHeight;
    } cases[] = {{12, 20}, {14, 20}, {18, 26}, {24, 34}};
    std::vector<CRPTTable*> tables;
    for (const auto& c : cases) {
        tables.push_back(NoteTable(model.GetContent(), 110 + static_cast<int>(tables.size()),
                                   c.fontHeight, c.cellHeight, note));
        model.AddComponent(static_cast<int>(tables.size()), tables.back());
    }
    model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
    model.Paginate();
    ASSERT_EQ(4, model.GetPageCount());
    const std::string path = folder.File("wrapped.pdf");
    ASSERT_TRUE(pdf->Open(path));
    ASSERT_EQ(1, model.Export(kExportPdf)) << pdf->GetError();
    EXPECT_TRUE(ReportReaders::RenderPdfPage(path, 4, "PdfExport-wrapped-cell.png", 72));

    const std::vector<PdfReadBack::SWord> words = PdfReadBack::Words(path);
    const int dpi = 144;
    const double scale = dpi / 72.0;
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE("font height " + std::to_string(cases[i].fontHeight));
        const int page = static_cast<int>(i) + 1;
        const SCellFormat& cell = tables[i]->GetBodyRows().at(0).cells.at(0);
        ASSERT_GE(cell.lineLengths.size(), 10u);
        const PdfReadBack::SPixels pixels =
            PdfReadBack::RenderRegion(path, page, dpi, 0, 0, int(595 * scale), int(842 * scale));
        ASSERT_FALSE(pixels.rgb.empty());
        const auto total =
            std::find_if(words.begin(), words.end(), [&](const PdfReadBack::SWord& w) {
                return w.page == page && w.text == "Total";
            });
        ASSERT_NE(words.end(), total);
        size_t position = 0;
        double lastBottom = 0;
        for (unsigned short length : cell.lineLengths) {
            const std::string line = note.substr(position, length);
            position += length;
            const auto word =
                std::find_if(words.begin(), words.end(), [&](const PdfReadBack::SWord& w) {
                    return w.page == page && w.text == line;
                });
            ASSERT_NE(words.end(), word) << line;
            EXPECT_GT(word->yMax, lastBottom) << line << " below the line before";
            EXPECT_LT(word->yMax, total->yMin) << line << " above the footer's text";
            lastBottom = word->yMax;
            // The word's box: its glyphs show (dark pixels), and no pixel of
            // it lies in the footer's or the next cell's background.
            int dark = 0;
            int footer = 0;
            int beside = 0;
            for (int y = int(word->yMin * scale); y < int(word->yMax * scale); ++y) {
                for (int x = int(word->xMin * scale); x < int(word->xMax * scale); ++x) {
                    const long rgb = pixels.rgb[size_t(y) * size_t(pixels.width) + size_t(x)];
                    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
                    dark += r + g + b < 300 ? 1 : 0;
                    footer += b > r + 40 ? 1 : 0;
                    beside += g > r + 40 && g > b + 40 ? 1 : 0;
                }
            }
            EXPECT_GT(dark, 0) << line;
            EXPECT_EQ(0, footer) << line << " runs under the footer, " << word->yMax;
            EXPECT_EQ(0, beside) << line << " runs under the next cell, " << word->xMax;
        }
    }
}

// A chart of the agent summary's grid, placed as its builder places it.
CHistogram* GridChart(CReportDataStore& content, int key, const std::string& title,
                      const CRect& rect, int type, const CSeries& series) {
    content.SetSeries(key, series);
    auto* chart = new CHistogram();
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetType(type);
    chart->SetRect(rect);
    chart->SetPlotArea(type == 2 ? CRect(0, 34, 340, 294) : CRect(110, 34, 330, 234));
    chart->SetSwapXY(type == 2 ? 0 : 1);
    chart->Set3D(1, 0.0);
    chart->AddConverter(kExportPdf, new CConvertHistogram2Pdf());
    return chart;
}

TEST(PdfExportTest, TheFourSummaryChartsShareAPageAndAChartWithoutDataStillEndsTheRun) {
    CTempFolder folder;
    CReportModel model;
    auto* pdf = new CPdfConvertDescriptor(ReportKindOf(kReportAgentSummary));
    const CSeries share = {{12, "Agent"}, {30, "Others"}};
    const CSeries bars = {{5, "Agent"}, {9, "Average"}};
    model.AddComponent(
        1, GridChart(model.GetContent(), 2009, "Call Volume", CRect(0, 34, 340, 294), 2, share));
    model.AddComponent(
        1, GridChart(model.GetContent(), 2010, "Disk Usage", CRect(374, 34, 714, 294), 2, share));
    model.AddComponent(1, GridChart(model.GetContent(), 2003, "Call Volume by Unique Caller ID",
                                    CRect(0, 311, 340, 571), 0, bars));
    model.AddComponent(1, GridChart(model.GetContent(), 2002, "Average Call Length",
                                    CRect(374, 311, 714, 571), 0, bars));
    // The last placement: a chart whose list had no calls, so no image.
    CHistogram* empty =
        GridChart(model.GetContent(), 2005, "Calls by Hour", CRect(0, 0, 714, 400), 0, CSeries());
    model.AddComponent(2, empty);
    model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
    model.Paginate();
    ASSERT_EQ(2, model.GetPageCount());
    ASSERT_EQ(0, empty->GetPageCount());

    const std::string path = folder.File("summary.pdf");
    pdf->SetImageFolder(folder.Path());
    ASSERT_TRUE(pdf->Open(path));
    EXPECT_EQ(1, model.Export(kExportPdf)) << pdf->GetError();
    EXPECT_TRUE(ReportReaders::QpdfCheck(path).ok);
    EXPECT_EQ(std::vector<std::string>({"Document @1", "  Image @1"}), PdfReadBack::Outline(path));
    EXPECT_EQ(1, ReportReaders::PdfPageCount(path));
    const std::string png = "PdfExport-summary-grid.png";
    ASSERT_TRUE(ReportReaders::RenderPdfPage(path, 1, png, 72));
    // Each chart in its quadrant, none running off the page.
    const PdfReadBack::SPixels page = PdfReadBack::RenderRegion(path, 1, 72, 0, 0, 595, 842);
    ASSERT_EQ(595u * 842u, page.rgb.size());
    const CRect quadrants[] = {CRect(30, 110, 280, 300), CRect(320, 110, 570, 300),
                               CRect(30, 390, 280, 580), CRect(320, 390, 570, 580)};
    for (const CRect& quadrant : quadrants) {
        int coloured = 0;
        for (int y = quadrant.top; y < quadrant.bottom; ++y)
            for (int x = quadrant.left; x < quadrant.right; ++x)
                coloured += page.rgb[static_cast<size_t>(y * 595 + x)] != 0xFFFFFF ? 1 : 0;
        EXPECT_GT(coloured, 20000) << quadrant.left << "," << quadrant.top;
    }
    for (int y = 0; y < 842; ++y)
        for (int x : {0, 594})
            ASSERT_EQ(0xFFFFFF, page.rgb[static_cast<size_t>(y * 595 + x)]) << x << "," << y;

    // Called alone, the chart without an image is not drawn: 0, yet as the last
    // placement it ends the run.
    const std::string alone = folder.File("alone.pdf");
    ASSERT_TRUE(pdf->Open(alone));
    CRPTText text;
    text.SetText("Before the chart");
    CConvertText2Pdf textConverter;
    SConvertContext context;
    EXPECT_EQ(1, textConverter.Convert(&text, model.GetConvertDescriptor(kExportPdf), context));
    context.last = 1;
    CConvertHistogram2Pdf chartConverter;
    EXPECT_EQ(0, chartConverter.Convert(empty, model.GetConvertDescriptor(kExportPdf), context));
    EXPECT_EQ(std::vector<std::string>({"Before the chart\n"}), PdfReadBack::PageTexts(alone));
    EXPECT_TRUE(pdf->FinishRun()) << pdf->GetError();
}

// Another format's descriptor object, for the converters to refuse.
struct SOtherFormat {
    bool FinishRun() { return true; }
    void WriteNotice(const std::string&) {}
    void AbandonRun() {}
    std::string GetError() const { return std::string(); }
};

TEST(PdfExportTest, ConvertersRefuseOtherFormatsMissingOutputsAndOtherComponents) {
    CTempFolder folder;
    CConvertText2Pdf text;
    CConverTable2Pdf table;
    CConvertLine2Pdf line;
    CConvertHistogram2Pdf chart;
    CRPTText textComponent;
    textComponent.SetText("Refused");
    CLine lineComponent;
    CRPTTable tableComponent;
    CHistogram chartComponent;
    CSpecConvertDscr<SOtherFormat> other(new SOtherFormat());
    CSpecConvertDscr<CPdfConvertDescriptor> empty(nullptr);
    CSpecConvertDscr<CPdfConvertDescriptor> notOpened(new CPdfConvertDescriptor());
    auto* pdf = new CPdfConvertDescriptor();
    CSpecConvertDscr<CPdfConvertDescriptor> open(pdf);
    const std::string path = folder.File("refused.pdf");
    ASSERT_TRUE(pdf->Open(path));

    SConvertContext context;
    context.last = 1;
    const struct {
        const char* what;
        CConverter& converter;
        CComponent& component;
        CConvertDescriptor& descriptor;
    } cases[] = {
        {"text, another format", text, textComponent, other},
        {"table, another format", table, tableComponent, other},
        {"line, another format", line, lineComponent, other},
        {"chart, another format", chart, chartComponent, other},
        {"text, no descriptor object", text, textComponent, empty},
        {"chart, no descriptor object", chart, chartComponent, empty},
        {"text, not opened", text, textComponent, notOpened},
        {"table, not opened", table, tableComponent, notOpened},
        {"text given a line", text, lineComponent, open},
        {"table given a text", table, textComponent, open},
        {"line given a chart", line, chartComponent, open},
        {"chart given a table", chart, tableComponent, open},
    };
    for (const auto& c : cases)
        EXPECT_EQ(0, c.converter.Convert(&c.component, &c.descriptor, context)) << c.what;
    EXPECT_FALSE(FileExists(path)) << "a refused last placement ends nothing";

    // The open document took nothing from the refused calls: the one text that
    // is the converter's own makes the whole document.
    EXPECT_EQ(1, text.Convert(&textComponent, &open, context));
    EXPECT_TRUE(pdf->FinishRun()) << pdf->GetError();
    EXPECT_EQ(1, ReportReaders::PdfPageCount(path));
    EXPECT_EQ(std::vector<std::string>({"Refused\n"}), PdfReadBack::PageTexts(path));
    EXPECT_EQ(0, text.Convert(&textComponent, &open, context)) << "the run has ended";
}

// A report of one text with a PDF converter and, on a later page, one without.
struct STwoTexts {
    CReportModel model;
    CPdfConvertDescriptor* pdf = new CPdfConvertDescriptor();

    STwoTexts() {
        model.AddComponent(1,
                           StoreText(model.GetContent(), 3101, "Converted", CRect(0, 40, 400, 64)));
        auto* plain = new CRPTText();
        plain->SetText("No PDF converter");
        model.AddComponent(2, plain);
        model.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
        model.Paginate();
    }
};

TEST(PdfExportTest, ARunEndsWhateverItsLastPlacementAndABrokenOffRunLeavesNothing) {
    CTempFolder folder;
    STwoTexts report;
    ASSERT_EQ(2, report.model.GetPageCount());

    // A run broken off after its first text: the next run starts afresh and the
    // broken one leaves no file behind.
    const std::string broken = folder.File("broken.pdf");
    ASSERT_TRUE(report.pdf->Open(broken));
    CConvertText2Pdf converter;
    CRPTText stray;
    stray.SetText("Stray");
    SConvertContext context;
    context.pageNumber = 1;
    EXPECT_EQ(1, converter.Convert(&stray, report.model.GetConvertDescriptor(kExportPdf), context));

    const std::string path = folder.File("two texts.pdf");
    ASSERT_TRUE(report.pdf->Open(path));
    EXPECT_EQ(1, report.model.Export(kExportPdf)) << report.pdf->GetError();
    EXPECT_TRUE(report.pdf->FinishRun()) << "a finished run keeps its result";
    EXPECT_EQ(std::vector<std::string>({"Converted\n"}), PdfReadBack::PageTexts(path));
    EXPECT_EQ(std::vector<std::string>({"Document @1", "  Line Test @1"}),
              PdfReadBack::Outline(path));
    EXPECT_EQ(std::vector<std::string>({"two texts.pdf"}), FilesIn(folder.Path()));
}

TEST(PdfExportTest, FailuresAreReportedAndKeepTheFileSavedBefore) {
    CTempFolder folder;
    {
        // Nothing opened: no run to finish.
        CPdfConvertDescriptor pdf;
        EXPECT_FALSE(pdf.FinishRun());
        EXPECT_FALSE(pdf.GetError().empty());
    }
    {
        // A file that cannot be created.
        STwoTexts report;
        const std::string path = folder.File("no such folder\\report.pdf");
        EXPECT_FALSE(report.pdf->Open(path));
        EXPECT_EQ("The file cannot be created: the folder does not exist.", report.pdf->GetError());
        EXPECT_EQ(0, report.model.Export(kExportPdf));
        EXPECT_EQ("The file cannot be created: the folder does not exist.", report.pdf->GetError());
    }
    {
        // A chart whose image cannot be written in the image folder: the export
        // fails as a whole, and yesterday's report stays where it was.
        const std::string path = folder.File("calls.pdf");
        ASSERT_TRUE(WriteWholeFile(path, "the report saved yesterday"));
        SCallsReport report(10);
        report.pdf->SetImageFolder(folder.File("missing folder\\"));
        ASSERT_TRUE(report.pdf->Open(path));
        EXPECT_EQ(0, report.model.Export(kExportPdf));
        const std::string error = report.pdf->GetError();
        EXPECT_EQ(0u, error.find("The image of the chart \"Calls by Hour\" could not be written"))
            << error;
        EXPECT_EQ(std::string::npos, error.find(path)) << "the one who saves names the file";
        EXPECT_EQ("the report saved yesterday", ReadWholeFile(path));
        EXPECT_FALSE(report.pdf->FinishRun()) << "the failed run keeps its result";
    }
    {
        // A descriptor destroyed in the middle of a run leaves the old file too.
        const std::string path = folder.File("calls.pdf");
        auto* pdf = new CPdfConvertDescriptor();
        ASSERT_TRUE(pdf->Open(path));
        CSpecConvertDscr<CPdfConvertDescriptor> descriptor(pdf);
        CRPTText text;
        text.SetText("Half");
        CConvertText2Pdf converter;
        EXPECT_EQ(1, converter.Convert(&text, &descriptor, SConvertContext()));
    }
    EXPECT_EQ("the report saved yesterday", ReadWholeFile(folder.File("calls.pdf")));
    EXPECT_EQ(std::vector<std::string>({"calls.pdf"}), FilesIn(folder.Path()));
}

} // namespace
