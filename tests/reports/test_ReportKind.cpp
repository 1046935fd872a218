// test_ReportKind.cpp: a report kind that only these tests know, described by
// them alone (SReportKind), exported through the engine to every format and
// read back with the programs users open each with: every text, every row of
// its tables and every chart comes back, in the layouts the kind chose for
// RTF and HTML and with its grid of charts kept together, and its printed
// pages hold the whole report.
#include "native/gtest.h"

#include "ReportWndHost.h"
#include "reports/CsvExport.h"
#include "reports/Histogram.h"
#include "reports/HtmlConvertDescriptor.h"
#include "reports/HtmlConvertHistogram.h"
#include "reports/HtmlConvertTable.h"
#include "reports/HtmlConvertText.h"
#include "reports/PdfConvertDescriptor.h"
#include "reports/PdfConverters.h"
#include "reports/RPTReportWnd.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportKind.h"
#include "reports/RtfConvertDescriptor.h"
#include "reports/RtfConverters.h"
#include "reports/XlsExport.h"
#include "tests/reports/support/HtmlMarkup.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/PrintOut.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using HtmlMarkup::ClassOfCell;
using HtmlMarkup::InOneRow;
using ReportReaders::Count;
using Texts = std::vector<std::string>;

// The kind's own ids: its title, its two tables and its charts' series.
const int kTitleText = 3001;
const int kCallbacksTable = 640;
const int kOpenTable = 641;
const int kGridKeys[] = {6401, 6402, 6403, 6404};
const int kTrendKey = 6405;
const int kCallbackRows = 70;

const char kTitle[] = "Callback Review {east} & \"west\"";
const Texts kCallbacksHeader = {
    "Callbacks by Agent", "Period: 01.03.2026 - 31.03.2026", "#", "Agent", "Callbacks", "Reached",
    "Longest Wait"};
const Texts kOpenHeader = {"Open Callbacks", "As of 31.03.2026", "Caller", "Agent", "Tries", "Due"};
const char* const kGridTitles[] = {"Callbacks Reached", "Callbacks Missed", "Waits by Hour",
                                   "Tries by Agent"};
const char kTrendTitle[] = "Callbacks by Day";

// A kind the engine has never seen: the title as a cover's title, the table
// of callbacks by agent in rows of its geometry (RTF) and as score results
// (HTML), its other tables as trend tables (RTF) and plain ones (HTML), its
// four small charts in the grid and the others alone.
SReportKind CallbacksKind() {
    SReportKind kind;
    kind.rtfHeader = kRtfAssessmentHeader;
    kind.rtfTableFirstHeader = kRtfAssessmentHeader;
    kind.rtfTexts = kRtfCoverTexts;
    kind.coverTexts = {{kTitleText, kCoverTitle}};
    kind.rtfTables.others = kRtfTrendTable;
    kind.rtfTables.byTableId = {{kCallbacksTable, kRtfScoreRows}};
    kind.rtfCharts.picture = SRtfChartLayout::kPagePicture;
    kind.rtfCharts.font = 1;
    kind.rtfCharts.grid = true;
    kind.htmlTables.byTableId = {{kCallbacksTable, kHtmlScoreResults}};
    for (int i = 0; i < 4; ++i)
        kind.gridCharts[kGridKeys[i]] = {true, i / 2, i % 2};
    return kind;
}

std::string CallbackCell(int row, int column) {
    const char* agents[] = {"Ann Lee", "Bo M\xFCller", "Cy <Park>"};
    switch (column) {
    case 0:
        return std::to_string(row + 1);
    case 1:
        return std::string(agents[row % 3]) + " #" + std::to_string(row);
    case 2:
        return "cb" + std::to_string(100 + row);
    case 3:
        return std::to_string(row * 7 % 100) + " %";
    default:
        return "00:" + std::to_string(10 + row % 50) + ":0" + std::to_string(row % 10);
    }
}

std::vector<Texts> CallbackRows() {
    std::vector<Texts> rows;
    for (int row = 0; row < kCallbackRows; ++row) {
        rows.emplace_back();
        for (int column = 0; column < 5; ++column)
            rows.back().push_back(CallbackCell(row, column));
    }
    return rows;
}

const std::vector<Texts> kOpenRows = {{"555-0101", "Ann Lee", "3", "01.04.2026"},
                                      {"555-{0102}", "Bo M\xFCller", "1", "02.04.2026"},
                                      {"x;y,z \"q\"", "Cy <Park>", "2", "03.04.2026"}};

SCellFormat Cell(const CRect& rect, const std::string& text, int column = 0) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = text;
    cell.columnId = column;
    cell.dataCell = column != 0 ? 1 : 0;
    cell.alignment = 1;
    return cell;
}

// The title and the date range in the header's first line, the column titles
// below, a body column a title.
CRPTTable* Table(CReportDataStore& store, int id, const Texts& header,
                 const std::vector<Texts>& rows) {
    const int columns = static_cast<int>(header.size()) - 2;
    const int width = 700 / columns;
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(CRect(0, 0, 350, 20), header[0]));
    layout->AddCell(kTableHeader, Cell(CRect(350, 0, 700, 20), header[1]));
    for (int i = 0; i < columns; ++i) {
        const CRect rect(i * width, 20, (i + 1) * width, 40);
        layout->AddCell(kTableHeader, Cell(rect, header[size_t(i) + 2]));
        layout->AddCell(kTableBody, Cell(CRect(rect.left, 40, rect.right, 60), "", 100 + i));
    }
    store.AddTable(id);
    for (int i = 0; i < columns; ++i)
        store.AddColumn(id, 100 + i);
    for (const Texts& row : rows) {
        for (int i = 0; i < columns; ++i)
            store.SetCell(id, 100 + i, row[size_t(i)]);
        store.AddRow(id);
    }
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(id);
    table->AddConverter(kExportPdf, new CConverTable2Pdf);
    table->AddConverter(kExportXls, new CConvertTable2Xls);
    table->AddConverter(kExportHtml, new CConvertTable2Html);
    table->AddConverter(kExportCsv, new CConvertTable2Csv(","));
    table->AddConverter(kExportRtf, new CConvertTable2Rtf);
    return table;
}

CHistogram* Chart(CReportDataStore& content, int key, const std::string& title, const CRect& rect,
                  int bars) {
    CSeries series;
    for (int i = 0; i < bars; ++i)
        series.push_back({double(2 + i * 3 % 11), "day " + std::to_string(i + 1)});
    content.SetSeries(key, series);
    auto* chart = new CHistogram;
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetRect(rect);
    chart->SetPlotArea(CRect(40, 30, rect.Width() - 20, rect.Height() - 40));
    chart->AddConverter(kExportPdf, new CConvertHistogram2Pdf);
    chart->AddConverter(kExportHtml, new ConvertHistogram2Html);
    chart->AddConverter(kExportRtf, new CConvertHistogram2Rtf);
    return chart;
}

// The kind's report: the title over the callbacks table (two pages), the open
// callbacks, the grid of four charts on a page, and a chart of its own.
void BuildReport(CRPTReportWnd& report) {
    CReportDataStore& content = report.GetContent();
    content.SetText(kTitleText, kTitle);
    auto* title = new CRPTText;
    title->SetTextId(kTitleText);
    title->SetRect(CRect(0, 0, 700, 30));
    title->SetFontHeight(24);
    title->AddConverter(kExportPdf, new CConvertText2Pdf);
    title->AddConverter(kExportXls, new CConvertText2Xls);
    title->AddConverter(kExportHtml, new CConvertText2Html);
    title->AddConverter(kExportCsv, new CConvertText2Csv(","));
    title->AddConverter(kExportRtf, new CConvertText2Rtf);
    report.AddComponent(1, title);
    report.AddComponent(2, Table(content, kCallbacksTable, kCallbacksHeader, CallbackRows()));
    report.AddComponent(3, Table(content, kOpenTable, kOpenHeader, kOpenRows));
    for (int i = 0; i < 4; ++i) {
        const int left = i % 2 * 374;
        const int top = i / 2 * 277;
        report.AddComponent(4, Chart(content, kGridKeys[i], kGridTitles[i],
                                     CRect(left, top, left + 340, top + 260), 4 + i));
    }
    report.AddComponent(5, Chart(content, kTrendKey, kTrendTitle, CRect(0, 0, 700, 450), 12));
    report.Paginate();
}

// Every text the report shows: the title, the tables' headers and cells.
Texts ReportTexts() {
    Texts texts = {kTitle};
    texts.insert(texts.end(), kCallbacksHeader.begin(), kCallbacksHeader.end());
    for (const Texts& row : CallbackRows())
        texts.insert(texts.end(), row.begin(), row.end());
    texts.insert(texts.end(), kOpenHeader.begin(), kOpenHeader.end());
    for (const Texts& row : kOpenRows)
        texts.insert(texts.end(), row.begin(), row.end());
    return texts;
}

// The texts that the reader's output lacks.
Texts Missing(const std::string& read, const Texts& texts) {
    Texts missing;
    for (const std::string& text : texts)
        if (read.find(text) == std::string::npos)
            missing.push_back(text);
    return missing;
}

// The body rows of the table that the report's pages hold, over all pages.
int PlacedRows(const CReportModel& model, int tableId) {
    int rows = 0;
    for (int p = 0; p < model.GetPageCount(); ++p) {
        for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements()) {
            const auto* table = dynamic_cast<const CRPTTable*>(placement.component);
            if (table != nullptr && table->GetTableId() == tableId)
                rows += table->GetPartRows(placement.part, placement.size.cy).bodyCount;
        }
    }
    return rows;
}

// The page of each image of the PDF, in page order, as pdfimages lists them.
std::vector<int> ImagePages(const std::string& pdf) {
    const HostTools::SToolRun list =
        HostTools::RunHost("pdfimages -list " + HostTools::HostQuoted(pdf) + " | tail -n +3");
    std::vector<int> pages;
    size_t at = 0;
    while (at < list.output.size()) {
        const size_t end = list.output.find('\n', at);
        const std::string line = list.output.substr(at, end - at);
        int page = 0;
        if (std::sscanf(line.c_str(), "%d", &page) == 1)
            pages.push_back(page);
        at = end == std::string::npos ? list.output.size() : end + 1;
    }
    return pages;
}

// The report in a report window of its own (without a window), with the
// kind's outputs of every format registered.
struct SKindReport {
    CRPTReportWnd report;
    CHtmlConvertDescriptor* html = new CHtmlConvertDescriptor(CallbacksKind());
    CPdfConvertDescriptor* pdf = new CPdfConvertDescriptor(CallbacksKind());
    CRtfConvertDescriptor* rtf = new CRtfConvertDescriptor(CallbacksKind(), nullptr);
    CXlsConvertDescriptor* xls = new CXlsConvertDescriptor;
    CCsvConvertDescriptor* csv = new CCsvConvertDescriptor(CallbacksKind());

    SKindReport() {
        report.SetConvertDescriptor(kExportHtml,
                                    new CSpecConvertDscr<CHtmlConvertDescriptor>(html));
        report.SetConvertDescriptor(kExportPdf, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
        report.SetConvertDescriptor(kExportRtf, new CSpecConvertDscr<CRtfConvertDescriptor>(rtf));
        report.SetConvertDescriptor(kExportXls, new CSpecConvertDscr<CXlsConvertDescriptor>(xls));
        report.SetConvertDescriptor(kExportCsv, new CSpecConvertDscr<CCsvConvertDescriptor>(csv));
        BuildReport(report);
    }
};

TEST(ReportKind, AKindOfTheTestsOwnExportsWholeToEveryFormat) {
    CTempFolder folder;
    SKindReport kind;
    const CReportModel& model = kind.report.GetModel();
    // The pages: the title and the table's first part, its second part, the
    // open callbacks, the grid, the chart alone.
    ASSERT_GE(model.GetPageCount(), 5);
    EXPECT_EQ(kCallbackRows, PlacedRows(model, kCallbacksTable));
    EXPECT_EQ(int(kOpenRows.size()), PlacedRows(model, kOpenTable));
    const Texts texts = ReportTexts();

    const std::string pdfPath = folder.File("callbacks.pdf");
    ASSERT_TRUE(kind.pdf->Open(pdfPath));
    ASSERT_EQ(1, kind.report.Export(kExportPdf)) << kind.pdf->GetError();
    const std::string rtfPath = folder.File("callbacks.rtf");
    ASSERT_EQ(1, kind.rtf->Open(rtfPath, ""));
    ASSERT_EQ(1, kind.report.Export(kExportRtf)) << kind.rtf->GetError();
    const std::string htmlPath = folder.File("callbacks.html");
    kind.html->SetFolder(folder.Path());
    ASSERT_TRUE(kind.html->Open(htmlPath, "callbacks"));
    ASSERT_EQ(1, kind.report.Export(kExportHtml)) << kind.html->GetError();
    const std::string xlsPath = folder.File("callbacks.xls");
    ASSERT_TRUE(kind.xls->Open(xlsPath));
    ASSERT_EQ(1, kind.report.Export(kExportXls)) << kind.xls->GetError();
    const std::string csvPath = folder.File("callbacks.csv");
    ASSERT_TRUE(kind.csv->Open(csvPath));
    ASSERT_EQ(1, kind.report.Export(kExportCsv)) << kind.csv->GetError();

    // PDF: every text; the grid's four charts share one page, the chart
    // alone has one of its own.
    const ReportReaders::SReaderRun pdfText = ReportReaders::PdfToText(pdfPath);
    ASSERT_TRUE(pdfText.ok);
    EXPECT_EQ(Texts(), Missing(pdfText.output, texts));
    const std::vector<int> imagePages = ImagePages(pdfPath);
    ASSERT_EQ(5u, imagePages.size());
    EXPECT_EQ(1u, std::set<int>(imagePages.begin(), imagePages.begin() + 4).size());
    EXPECT_NE(imagePages[3], imagePages[4]);

    // RTF: the title in the cover's title row, the callbacks in rows of their
    // geometry with the header once, the open callbacks as a trend table, the
    // grid in two rows of two pictures and its closing row after the last.
    const std::string rtf = ReadWholeFile(rtfPath);
    EXPECT_EQ(1u, Count(rtf, "\\fonttbl"));
    EXPECT_EQ(1u, Count(rtf, "\\qc Callbacks by Agent\\cell}"));
    EXPECT_EQ(1u, Count(rtf, "\\f0\\fs20 \\qc Open Callbacks\\cell}"));
    EXPECT_EQ(5u, Count(rtf, "{\\pict\\jpegblip"));
    EXPECT_EQ(2u, Count(rtf, "\\trowd\\cellx10810\\pard\\intbl"));
    EXPECT_EQ(1u, Count(rtf, "\\trowd\\trrh-90"));
    // HTML: the callbacks as score results, the open callbacks plain, the
    // grid's charts two to a row.
    const std::string page = ReadWholeFile(htmlPath);
    EXPECT_EQ("csE72B8D8F", ClassOfCell(page, "Callbacks by Agent"));
    EXPECT_EQ("csE68BD38F", ClassOfCell(page, "Open Callbacks"));
    const ReportReaders::SHtmlFacts html = ReportReaders::ReadHtml(htmlPath);
    ASSERT_TRUE(html.ok);
    ASSERT_EQ(5u, html.images.size());
    EXPECT_TRUE(ReportReaders::TidyCheck(htmlPath).ok) << ReportReaders::TidyCheck(htmlPath).output;
    std::string htmlText;
    for (const std::string& text : html.texts)
        htmlText += text + "\n";
    EXPECT_EQ(Texts(), Missing(htmlText, texts));
    EXPECT_EQ(5u, FolderNames(folder.File("callbacks\\")).size());
    EXPECT_TRUE(InOneRow(page, html.images[0], html.images[1], 0));
    EXPECT_TRUE(InOneRow(page, html.images[2], html.images[3], 0));
    EXPECT_FALSE(InOneRow(page, html.images[1], html.images[2], 0));
    EXPECT_FALSE(InOneRow(page, html.images[3], html.images[4], 0));

    // What LibreOffice reads of the RTF and XLS files, and the CSV's cells.
    const std::vector<std::string> read = ReportReaders::LibreOfficeConvert(
        {rtfPath}, "txt:Text (encoded):UTF8", "txt", folder.File("lo\\"));
    ASSERT_FALSE(read[0].empty());
    EXPECT_EQ(Texts(), Missing(ReportReaders::ReadTextAsAnsi(read[0]), texts));
    const std::vector<std::string> sheet = ReportReaders::LibreOfficeConvert(
        {xlsPath}, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", folder.File("lo\\"));
    ASSERT_FALSE(sheet[0].empty());
    // A table in XLS is its body rows alone.
    Texts bodies = {kTitle};
    for (const Texts& row : CallbackRows())
        bodies.insert(bodies.end(), row.begin(), row.end());
    for (const Texts& row : kOpenRows)
        bodies.insert(bodies.end(), row.begin(), row.end());
    for (const auto& [format, path, shown] :
         {std::make_tuple("xls", sheet[0], bodies), std::make_tuple("csv", csvPath, texts)}) {
        std::string cells;
        for (const Texts& row : ReportReaders::ReadCsvFile(path))
            for (const std::string& cell : row)
                cells += cell + "\n";
        EXPECT_EQ(Texts(), Missing(cells, shown)) << format;
    }
}

// The report's pages, as the preview shows them, printed on the default
// printer: every page, with every text.
TEST(ReportKind, PrinterPrintsEveryPageOfAKindOfTheTestsOwn) {
    const std::string out = PrintOut::Folder();
    ASSERT_FALSE(out.empty()) << "ZM_PRINT_OUT names no folder: run through scripts/test.sh";
    const std::set<std::string> before = PrintOut::PdfFiles(out);
    ReportWndHost::CHost host;
    SKindReport kind;
    ASSERT_TRUE(host.Make(kind.report, CSize(700, 600)));
    kind.report.Paginate();
    ASSERT_EQ(1, kind.report.Print(TRUE));

    const std::vector<std::string> pdfs = PrintOut::WaitForNewPdfs(out, before, 1);
    ASSERT_EQ(1u, pdfs.size());
    const std::vector<std::string> pages = PdfReadBack::PageTexts(pdfs[0]);
    EXPECT_EQ(size_t(kind.report.GetPageCount()), pages.size());
    std::string printed;
    for (const std::string& text : pages)
        printed += text;
    EXPECT_EQ(Texts(), Missing(printed, ReportTexts()));
    int gridPage = 0;
    for (int p = 0; p < kind.report.GetPageCount(); ++p)
        for (const SPagePlacement& placement : kind.report.GetModel().GetPage(p)->GetPlacements())
            if (const auto* chart = dynamic_cast<const CHistogram*>(placement.component))
                gridPage = chart->GetDataKey() == kGridKeys[0] ? p + 1 : gridPage;
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdfs[0], gridPage, "printed-test-kind-grid.png"));
}

} // namespace
