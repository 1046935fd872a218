// test_ExportHostile.cpp: a whole report (a cover page, a chart and a calls
// list with file links over several pages, ending on its footer) whose texts
// hold everything that breaks a file format: quotes, ampersands, angle
// brackets, braces, backslashes, both separators, line breaks, accented
// names, a 10,000-character note and link paths with '#', '?', '%', an
// apostrophe and blanks. Each format is exported through the report model and
// read back with the program its users open it with.
#include "native/gtest.h"

#include "app/reports/ReportKinds.h"
#include "reports/CsvExport.h"
#include "reports/FileUrl.h"
#include "reports/Histogram.h"
#include "reports/HtmlConvertDescriptor.h"
#include "reports/HtmlConvertHistogram.h"
#include "reports/HtmlConvertTable.h"
#include "reports/HtmlConvertText.h"
#include "reports/Line.h"
#include "reports/PdfConvertDescriptor.h"
#include "reports/PdfConverters.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportConverters.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "reports/RtfConvertDescriptor.h"
#include "reports/RtfConverters.h"
#include "reports/XlsExport.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace ReportReaders;
using Rows = std::vector<std::vector<std::string>>;

const int kCalls = 60;
const int kCallsTable = 100;
const int kChartKey = 2001;

// The texts of the report, in the ANSI code page.
struct SHostileTexts {
    std::string title = "Calls \"Q&A\" <script>x</script> {a}\\b";
    std::string date = "Report generated on 12 D\xE9"
                       "c 2026 \"\xC5\xDC\"";
    std::string notes;
    std::string source = "C:\\Calls\\Sales; Q1, \"West\" & <East>";
    std::string totalCalls = "6,0;0";
    std::string footer = "Total: 60 calls; \"all\" & <more> {end}";

    SHostileTexts() {
        const std::string pattern = "Ren\xE9"
                                    "e O'Neil said \"{stop}\" & <b>not bold</b>; a,b \\par c. ";
        while (notes.size() < 10000)
            notes += pattern;
        notes.resize(10000 - 11);
        notes += "END-OF-NOTE";
    }

    static std::string Path(int call) {
        return "C:\\Calls\\Ren\xE9"
               "e O'Neil\\#" +
               std::to_string(call) + " ?50% a&b.zel";
    }
    static std::string User(int call) { return "agent;" + std::to_string(call % 3); }
    static std::string Caller(int call) { return "+1 <0" + std::to_string(call) + ">"; }
    static std::string Comment(int call) {
        return call % 2 ? "Said \"yes\", {ok} \\ & <b>bye</b> #" + std::to_string(call)
                        : "Line one of " + std::to_string(call) + "\nline two";
    }
    static std::string Important(int call) { return call % 5 == 0 ? "!" : ""; }
    // The nine cells of a call, in the store's column order.
    static std::vector<std::string> Cells(int call) {
        return {std::to_string(call), Path(call),    User(call), "04.07.2009 09:05", Caller(call),
                "00:01:05",           Comment(call), "1500 KB",  Important(call)};
    }
};

const SHostileTexts& Texts() {
    static const SHostileTexts texts;
    return texts;
}

void AddText(CReportModel& model, int id, const std::string& text, const CRect& rect, int height,
             bool bold = false, bool underline = false) {
    model.GetContent().SetText(id, text);
    auto* component = new CRPTText;
    component->SetTextId(id);
    component->SetRect(rect);
    component->SetFontHeight(height);
    component->SetBold(bold ? 1 : 0);
    component->SetUnderline(underline ? 1 : 0);
    AddTextConverters(*component);
    model.AddComponent(1, component);
}

void AddLine(CReportModel& model, int y, int section = 1) {
    auto* line = new CLine;
    line->SetPoints(80, y, 640, y);
    line->SetWidth(2);
    line->AddConverter(kExportPdf, new CConvertLine2Pdf);
    model.AddComponent(section, line);
}

void AddCover(CReportModel& model) {
    const SHostileTexts& t = Texts();
    AddText(model, 3001, t.title, CRect(0, 0, 300, 30), 23, true, true);
    AddText(model, 3019, t.date, CRect(450, 0, 700, 17), 15);
    AddText(model, 3020, "Notes:", CRect(80, 150, 300, 170), 15, false, true);
    AddText(model, 3021, t.notes, CRect(80, 170, 700, 190), 15);
    AddLine(model, 300);
    AddText(model, 3002, "Report Summary:", CRect(95, 310, 500, 336), 20, false, true);
    const std::pair<const char*, std::string> pairs[] = {
        {"Call Source:", t.source},        {"Date Range:", "01.12.2026 - 12.12.2026"},
        {"User ID Count:", "3"},           {"Total Calls:", t.totalCalls},
        {"Total Call Length:", "1:05:00"}, {"Average Call Length/User ID:", "0:01:05"},
        {"Total Disk Space:", "90000 KB"}, {"Average Disk Space User ID:", "30000 KB"},
    };
    const int tops[] = {351, 368, 385, 402, 419, 436, 455, 474, 493};
    for (int i = 0; i < 8; ++i) {
        AddText(model, 3003 + 2 * i, pairs[i].first, CRect(95, tops[i], 300, tops[i + 1]), 15);
        AddText(model, 3004 + 2 * i, pairs[i].second, CRect(300, tops[i], 700, tops[i + 1]), 15);
    }
    AddLine(model, 510);
}

void AddChart(CReportModel& model, int section = 2) {
    CSeries series;
    const char* labels[] = {"agent;1 - 15 Calls",
                            "Ren\xE9"
                            "e \"R\" & <S> - 20 Calls",
                            "{x}\\y - 25 Calls"};
    for (int i = 0; i < 3; ++i) {
        SSeriesPoint point;
        point.value = 15 + 5 * i;
        point.label = labels[i];
        series.push_back(point);
    }
    model.GetContent().SetSeries(kChartKey, series);
    auto* chart = new CHistogram;
    chart->SetDataKey(kChartKey);
    chart->SetTitle("Call Volume - 01.12.2026 to 12.12.2026");
    chart->SetRect(CRect(0, 0, 695, 900));
    chart->SetPlotArea(CRect(200, 50, 650, 730));
    chart->SetAxisTitles("", "Call Count");
    chart->SetSwapXY(1);
    chart->AddText(500, 5,
                   "12 D\xE9"
                   "cembre 2026 <&> {x}",
                   14, "Arial", 0);
    chart->AddText(50, 60, "Call Source: " + Texts().source, 14, "Arial", 1);
    AddChartConverters(*chart);
    model.AddComponent(section, chart);
}

SCellFormat Cell(const CRect& rect, const std::string& text) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = text;
    return cell;
}

void AddCallsTable(CReportModel& model) {
    auto* layout = new CTableLayout;
    const std::pair<const char*, CRect> header[] = {
        {"CALLS", CRect(0, 0, 700, 18)},
        {"#", CRect(0, 18, 50, 36)},
        {"File Name", CRect(50, 18, 200, 36)},
        {"User ID", CRect(200, 18, 350, 36)},
        {"Date and Time", CRect(350, 18, 500, 36)},
        {"Caller ID", CRect(500, 18, 620, 36)},
        {"Length", CRect(620, 18, 700, 36)},
    };
    for (const auto& h : header) {
        SCellFormat cell = Cell(h.second, h.first);
        cell.bold = 1;
        cell.backgroundColor = 0x800000;
        cell.textColor = 0xFFFFFF;
        cell.alignment = 2;
        layout->AddCell(kTableHeader, cell);
    }
    const CRect body[] = {{0, 36, 50, 72},    {50, 36, 200, 54},  {200, 36, 350, 54},
                          {350, 36, 500, 54}, {500, 36, 620, 54}, {620, 36, 700, 54},
                          {50, 54, 500, 72},  {500, 54, 620, 72}, {620, 54, 700, 72}};
    for (int i = 0; i < 9; ++i) {
        SCellFormat cell = Cell(body[i], "");
        cell.dataCell = 1;
        cell.columnId = 1004 + i;
        cell.link = i == 1 ? 1 : 0;
        layout->AddCell(kTableBody, cell);
    }
    SCellFormat footer = Cell(CRect(0, 72, 700, 90), Texts().footer);
    footer.bold = 1;
    layout->AddCell(kTableFooter, footer);

    CReportDataStore& store = model.GetContent();
    store.AddTable(kCallsTable);
    for (int column = 1004; column <= 1012; ++column)
        store.AddColumn(kCallsTable, column);
    for (int call = 1; call <= kCalls; ++call) {
        const std::vector<std::string> cells = SHostileTexts::Cells(call);
        for (int i = 0; i < 9; ++i)
            store.SetCell(kCallsTable, 1004 + i, cells[size_t(i)]);
        store.AddRow(kCallsTable);
    }
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kCallsTable);
    AddTableConverters(*table);
    model.AddComponent(8, table);
}

// The report of the custom report kind with every part chosen, paginated;
// with a closing page that holds a chart and a rule under it, the last
// placement has a converter of PDF only.
void BuildReport(CReportModel& model, bool closingPage = false) {
    AddCover(model);
    AddChart(model);
    AddCallsTable(model);
    if (closingPage) {
        AddChart(model, 9);
        AddLine(model, 920, 9);
    }
    model.Paginate();
}

std::string WithoutBackslash(const std::string& folder) {
    return folder.substr(0, folder.size() - 1);
}

// Registers and opens the format's descriptor for path; false when Open failed.
bool OpenFormat(CReportModel& model, int format, const std::string& path) {
    const std::string folder = WithoutBackslash(path.substr(0, path.rfind('\\') + 1));
    switch (format) {
    case kExportCsv: {
        auto* csv = new CCsvConvertDescriptor(ReportKindOf(kReportCustom));
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CCsvConvertDescriptor>(csv));
        return csv->Open(path);
    }
    case kExportXls: {
        auto* xls = new CXlsConvertDescriptor;
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CXlsConvertDescriptor>(xls));
        return xls->Open(path);
    }
    case kExportHtml: {
        auto* html = new CHtmlConvertDescriptor(ReportKindOf(kReportCustom));
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CHtmlConvertDescriptor>(html));
        html->SetFolder(folder);
        const std::string name = path.substr(path.rfind('\\') + 1);
        return html->Open(path, name.substr(0, name.find('.')));
    }
    case kExportPdf: {
        auto* pdf = new CPdfConvertDescriptor(ReportKindOf(kReportCustom));
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
        pdf->SetImageFolder(folder);
        return pdf->Open(path);
    }
    default: {
        SReportParams params;
        params.addPathAndLink = 1;
        params.coverPage = params.statistics = params.charts = params.reportNotes = 1;
        params.callList = 1;
        params.notesText = Texts().notes;
        auto* rtf = new CRtfConvertDescriptor(ReportKindOf(kReportCustom), &params);
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CRtfConvertDescriptor>(rtf));
        return rtf->Open(path, folder) != 0;
    }
    }
}

// Opens the format's descriptor again for a second run of the same report.
bool Reopen(CReportModel& model, int format, const std::string& path) {
    CConvertDescriptor* d = model.GetConvertDescriptor(format);
    const std::string folder = WithoutBackslash(path.substr(0, path.rfind('\\') + 1));
    if (auto* csv = GetFormatDescriptor<CCsvConvertDescriptor>(d))
        return csv->Open(path);
    if (auto* xls = GetFormatDescriptor<CXlsConvertDescriptor>(d))
        return xls->Open(path);
    if (auto* html = GetFormatDescriptor<CHtmlConvertDescriptor>(d)) {
        const std::string name = path.substr(path.rfind('\\') + 1);
        return html->Open(path, name.substr(0, name.find('.')));
    }
    if (auto* pdf = GetFormatDescriptor<CPdfConvertDescriptor>(d))
        return pdf->Open(path);
    if (auto* rtf = GetFormatDescriptor<CRtfConvertDescriptor>(d))
        return rtf->Open(path, folder) != 0;
    return false;
}

// An export's file name with what a user may put in one: an apostrophe, '#',
// '%', blanks and an accent; one base name per format, so that LibreOffice's
// outputs of two formats do not overwrite each other.
std::string FileName(const std::string& extension) {
    return "Ren\xE9"
           "e's report #1 50% " +
           extension + "." + extension;
}

// One model per test, exported once to a file of its own in a private folder.
class ExportHostileTest : public ::testing::Test {
protected:
    // Exports the report; the file's path, or "" when the export failed.
    std::string Export(int format, const std::string& extension) {
        if (m_model.GetPageCount() == 0)
            BuildReport(m_model);
        EXPECT_GE(m_model.GetPageCount(), 3);
        const std::string path = m_folder.File(FileName(extension));
        EXPECT_TRUE(OpenFormat(m_model, format, path));
        const int result = m_model.Export(format);
        EXPECT_EQ(1, result) << m_model.GetConvertDescriptor(format)->GetError();
        EXPECT_FALSE(FileExists(path + ".partial"));
        return result == 1 && FileExists(path) ? path : std::string();
    }
    // Exports the same model again to another file; its path or "".
    std::string ExportAgain(int format, const std::string& name) {
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(Reopen(m_model, format, path));
        const int result = m_model.Export(format);
        EXPECT_EQ(1, result) << m_model.GetConvertDescriptor(format)->GetError();
        return result == 1 ? path : std::string();
    }

    CTempFolder m_folder;
    CReportModel m_model;
};

using ReportReaders::Collapsed;

// Whether a text shows as a whole among the text nodes of a page: as one node,
// or with each of its lines as consecutive nodes.
bool ShowsText(const std::vector<std::string>& nodes, const std::string& text) {
    const std::string whole = Collapsed(text);
    if (std::find(nodes.begin(), nodes.end(), whole) != nodes.end())
        return true;
    const std::vector<std::string> lines = HostTools::Split(text, '\n');
    for (size_t i = 0; i + lines.size() <= nodes.size(); ++i) {
        size_t matched = 0;
        while (matched < lines.size() && nodes[i + matched] == Collapsed(lines[matched]))
            ++matched;
        if (matched == lines.size())
            return true;
    }
    return false;
}

// Whether a relative address leads a browser to the file: nothing that ends
// the path ('#', '?') or is not allowed in it (blanks, bytes outside ASCII),
// and every '%' starting an escape of two hexadecimal digits.
bool IsUrlPath(const std::string& url) {
    for (size_t i = 0; i < url.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c <= ' ' || c >= 0x7F || c == '#' || c == '?' || c == '"')
            return false;
        if (c == '%' && (i + 2 >= url.size() || !isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                         !isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return false;
    }
    return true;
}

std::string PercentDecoded(const std::string& url) {
    std::string bytes;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size()) {
            bytes += char(std::strtoul(url.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            bytes += url[i];
        }
    }
    return HostTools::AnsiFromUtf8(bytes);
}

// Whether a row of a sheet or CSV file starts with the cells (cells past the
// row's end count as empty).
bool StartsWith(const std::vector<std::string>& row, const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
        if ((i < row.size() ? row[i] : std::string()) != cells[i])
            return false;
    return true;
}

// The first row from `from` on that starts with the cells, -1 when none.
int FindRow(const Rows& rows, const std::vector<std::string>& cells, size_t from = 0) {
    for (size_t r = from; r < rows.size(); ++r)
        if (StartsWith(rows[r], cells))
            return int(r);
    return -1;
}

// The cells of a CSV file; the file being text, a line break inside a field
// is written as CR LF and is read back as the line feed of the report text.
Rows ReadCells(const std::string& csv, char separator = ',') {
    Rows rows = ReadCsvFile(csv, separator);
    for (auto& row : rows)
        for (std::string& cell : row)
            for (size_t at; (at = cell.find("\r\n")) != std::string::npos;)
                cell.erase(at, 1);
    return rows;
}

// The CSV separator the user's locale chooses: ',' where money has a decimal
// point, ';' elsewhere.
char CsvSeparator() {
    char point[8] = "";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof(point));
    return std::string(point) == "." ? ',' : ';';
}

// A row as the reader gave it, for failure messages.
std::string Joined(const Rows& rows, int index) {
    std::string joined;
    if (index >= 0 && size_t(index) < rows.size())
        for (const std::string& cell : rows[size_t(index)])
            joined += "[" + cell + "]";
    return joined;
}

bool HasCell(const Rows& rows, const std::string& text) {
    for (const auto& row : rows)
        if (std::find(row.begin(), row.end(), text) != row.end())
            return true;
    return false;
}

TEST_F(ExportHostileTest, CsvKeepsEveryFieldWhateverItHolds) {
    const std::string path = Export(kExportCsv, "csv");
    ASSERT_FALSE(path.empty());
    const Rows rows = ReadCells(path, CsvSeparator());
    const SHostileTexts& t = Texts();
    for (const std::string& text : {t.title, t.notes, std::string("Notes:")})
        EXPECT_TRUE(HasCell(rows, text)) << text.substr(0, 60);
    // The date text ends its line; caption and value share theirs.
    EXPECT_GE(FindRow(rows, {"Call Source:", t.source}), 0);
    EXPECT_GE(FindRow(rows, {"Total Calls:", t.totalCalls}), 0);
    EXPECT_GE(FindRow(rows, {"Total Call Length:", "1:05:00"}), 0);
    EXPECT_TRUE(HasCell(rows, t.date));

    // Every call: its first line from the left edge, its second line after two
    // empty fields; in call order, the header once, the footer last.
    const std::vector<std::string> header = {"#",         "File Name", "User ID", "Date and Time",
                                             "Caller ID", "Length"};
    EXPECT_EQ(1, std::count_if(
                     rows.begin(), rows.end(),
                     [&](const std::vector<std::string>& row) { return StartsWith(row, header); }))
        << "the header once, though the calls fill several pages";
    int at = FindRow(rows, header);
    ASSERT_GE(at, 0);
    for (int call = 1; call <= kCalls; ++call) {
        std::vector<std::string> cells = SHostileTexts::Cells(call);
        // A Caller ID that starts with a sign and is no plain number ("+1
        // <07>") goes after an apostrophe, so that no spreadsheet evaluates it.
        cells[4] = "'" + cells[4];
        const int first = FindRow(rows, {cells.begin(), cells.begin() + 6}, size_t(at));
        ASSERT_GT(first, at) << "call " << call;
        EXPECT_EQ(first + 1, FindRow(rows, {"", "", cells[6], cells[7], cells[8]}, size_t(first)))
            << "call " << call << ": " << Joined(rows, first + 1);
        at = first;
    }
    EXPECT_GT(FindRow(rows, {t.footer}, size_t(at)), at);

    // A second run of the same report writes the same file.
    const std::string again = ExportAgain(kExportCsv, "again.csv");
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(again));
}

TEST_F(ExportHostileTest, HtmlShowsEveryTextAndLinksEveryFileOfTheList) {
    const std::string path = Export(kExportHtml, "html");
    ASSERT_FALSE(path.empty());
    const SReaderRun tidy = TidyCheck(path);
    EXPECT_TRUE(tidy.ok) << tidy.output.substr(0, 3000);
    const SHtmlFacts facts = ReadHtml(path);
    EXPECT_TRUE(facts.ok) << "the page holds what its character set says";
    EXPECT_EQ("utf-8", facts.charset);
    const SHostileTexts& t = Texts();
    for (const std::string& text : {t.title, t.date, t.notes, t.source, t.totalCalls})
        EXPECT_TRUE(ShowsText(facts.texts, text)) << text.substr(0, 60);
    std::vector<std::string> expectedLinks;
    for (int call = 1; call <= kCalls; ++call) {
        for (const std::string& cell : SHostileTexts::Cells(call))
            if (!cell.empty()) {
                EXPECT_TRUE(ShowsText(facts.texts, cell)) << "call " << call << ": " << cell;
            }
        expectedLinks.push_back(FileUrlFromPath(SHostileTexts::Path(call)));
    }
    EXPECT_EQ(expectedLinks, facts.links);

    // The chart is an image beside the page, of the chart's size.
    ASSERT_EQ(1u, facts.images.size());
    EXPECT_TRUE(IsUrlPath(facts.images[0])) << facts.images[0];
    std::string image = PercentDecoded(facts.images[0]);
    std::replace(image.begin(), image.end(), '/', '\\');
    const SImageFacts chart = ReadImage(m_folder.File(image));
    EXPECT_TRUE(chart.ok) << image;
    EXPECT_EQ(695, chart.width);
    EXPECT_EQ(900, chart.height);

    const std::string again = ExportAgain(kExportHtml, "again.html");
    const SHtmlFacts second = ReadHtml(again);
    EXPECT_EQ(facts.texts.size(), second.texts.size()) << "a second run shows the same page";
    EXPECT_EQ(facts.links, second.links);
}

TEST_F(ExportHostileTest, PdfShowsTheTextsInRealFontsAndLinksEveryFile) {
    const std::string path = Export(kExportPdf, "pdf");
    ASSERT_FALSE(path.empty());
    const SReaderRun check = QpdfCheck(path);
    EXPECT_TRUE(check.ok) << check.output;
    const SReaderRun fonts = PdfFonts(path);
    EXPECT_NE(std::string::npos, fonts.output.find("Liberation")) << fonts.output;
    EXPECT_EQ(std::string::npos, fonts.output.find("Symbol")) << fonts.output;
    const int pages = PdfPageCount(path);
    EXPECT_GE(pages, 4) << "cover, chart and at least two pages of calls";

    const SReaderRun text = PdfToText(path);
    ASSERT_TRUE(text.ok);
    const SHostileTexts& t = Texts();
    for (const std::string& shown :
         {t.title, t.date, t.source, t.totalCalls, t.notes.substr(0, 40), t.footer,
          std::string("Total Call Length:"), SHostileTexts::Caller(kCalls)})
        EXPECT_NE(std::string::npos, text.output.find(shown)) << shown;
    std::vector<std::string> expectedLinks;
    for (int call = 1; call <= kCalls; ++call)
        expectedLinks.push_back(FileUrlFromPath(SHostileTexts::Path(call)));
    EXPECT_EQ(expectedLinks, PdfLinks(path));

    EXPECT_TRUE(RenderPdfPage(path, 1, "ExportHostile-pdf-cover.png"));
    EXPECT_TRUE(RenderPdfPage(path, 2, "ExportHostile-pdf-chart.png"));
    EXPECT_TRUE(RenderPdfPage(path, 3, "ExportHostile-pdf-calls.png"));
    EXPECT_TRUE(RenderPdfPage(path, pages, "ExportHostile-pdf-last.png"));

    const std::string again = ExportAgain(kExportPdf, "again.pdf");
    EXPECT_EQ(text.output, PdfToText(again).output) << "a second run shows the same document";
}

// Whether the cells of every call show, in call order and each call's cells
// in column order, as consecutive text nodes (a cell of several lines as one
// node per line); the first call that does not, with a cell of it that is
// nowhere after the calls found before.
struct SCallsFound {
    int missingCall = 0;
    std::string missingCell;
};

SCallsFound FindCalls(const std::vector<std::string>& nodes) {
    SCallsFound found;
    size_t at = 0;
    for (int call = 1; call <= kCalls; ++call) {
        std::vector<std::string> expected;
        for (const std::string& cell : SHostileTexts::Cells(call))
            for (const std::string& line : HostTools::Split(cell, '\n'))
                if (!line.empty())
                    expected.push_back(Collapsed(line));
        size_t start = at;
        for (; start + expected.size() <= nodes.size(); ++start)
            if (std::equal(expected.begin(), expected.end(), nodes.begin() + long(start)))
                break;
        if (start + expected.size() > nodes.size()) {
            found.missingCall = call;
            for (const std::string& cell : expected)
                if (std::find(nodes.begin() + long(at), nodes.end(), cell) == nodes.end())
                    found.missingCell = cell;
            return found;
        }
        at = start + expected.size();
    }
    return found;
}

// Both formats LibreOffice reads, converted to HTML in one LibreOffice run:
// the sheet's cells and the document's texts and links.
TEST_F(ExportHostileTest, XlsAndRtfReadBackInLibreOfficeAsWritten) {
    const std::string xls = Export(kExportXls, "xls");
    const std::string rtf = Export(kExportRtf, "rtf");
    ASSERT_FALSE(xls.empty());
    ASSERT_FALSE(rtf.empty());
    EXPECT_EQ(ReadWholeFile(xls), ReadWholeFile(ExportAgain(kExportXls, "again.xls")))
        << "a second run writes the same file";
    EXPECT_EQ(ReadWholeFile(rtf), ReadWholeFile(ExportAgain(kExportRtf, "again.rtf")))
        << "a second run writes the same file";
    const std::vector<std::string> html =
        LibreOfficeConvert({xls, rtf}, "html", "html", m_folder.Path());
    ASSERT_FALSE(html[0].empty()) << "LibreOffice could not read the sheet";
    ASSERT_FALSE(html[1].empty()) << "LibreOffice could not read the document";
    const SHtmlFacts sheet = ReadHtml(html[0]);
    const SHtmlFacts document = ReadHtml(html[1]);
    const SHostileTexts& t = Texts();

    // The sheet: the cover texts, "Total Call Length:" beside (not over)
    // "Total Calls:", the note cut to what a text cell holds, never garbling
    // the cells after it, and every call in its row.
    for (const std::string& text : {t.title, t.date, t.source, t.totalCalls,
                                    std::string("Total Calls:"), std::string("Total Call Length:")})
        EXPECT_TRUE(ShowsText(sheet.texts, text)) << text;
    EXPECT_TRUE(std::any_of(sheet.texts.begin(), sheet.texts.end(), [&](const std::string& cell) {
        return cell.size() >= 200 && t.notes.compare(0, cell.size(), cell) == 0;
    }));
    SCallsFound calls = FindCalls(sheet.texts);
    EXPECT_EQ(0, calls.missingCall) << "sheet: " << calls.missingCell;

    // The document: every text, and every call to the last one: a brace from
    // the data that closed a group early would make LibreOffice drop the rest.
    for (const std::string& text : {t.title, t.date, t.notes, t.source, t.totalCalls})
        EXPECT_TRUE(ShowsText(document.texts, text)) << text.substr(0, 60);
    calls = FindCalls(document.texts);
    EXPECT_EQ(0, calls.missingCall) << "document: " << calls.missingCell;
    // LibreOffice took each file name for a link to that file; it writes a file
    // address as a path from the root.
    ASSERT_EQ(size_t(kCalls), document.links.size());
    for (int call = 1; call <= kCalls; ++call) {
        const std::string expected = PercentDecoded(FileUrlFromPath(SHostileTexts::Path(call)));
        const std::string link = PercentDecoded(document.links[size_t(call - 1)]);
        EXPECT_TRUE(link == expected || link == expected.substr(expected.find("/C:")))
            << link << " / " << expected;
    }
}

// The bytes of an RTF file hold balanced groups: no brace of the data opened
// or closed one. -1 when a group closes that was never opened.
int OpenGroupsAtEnd(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i; // a control symbol: \{ \} \\ or the first letter of a word
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return -1;
    }
    return depth;
}

// The BIFF record stream of an XLS file, walked record by record: true when
// it starts with BOF and ends exactly with its one EOF.
bool IsWholeRecordStream(const std::string& xls) {
    size_t at = 0;
    int records = 0;
    unsigned type = 0;
    while (at + 4 <= xls.size()) {
        type = unsigned(static_cast<unsigned char>(xls[at])) |
               unsigned(static_cast<unsigned char>(xls[at + 1])) << 8;
        const size_t length = size_t(static_cast<unsigned char>(xls[at + 2])) |
                              size_t(static_cast<unsigned char>(xls[at + 3])) << 8;
        if (records++ == 0 && type != 0x0809)
            return false;
        at += 4 + length;
        if (type == 0x000A)
            break;
    }
    return type == 0x000A && at == xls.size();
}

// A report whose last placement has no converter of the format still leaves a
// complete file: the export walk ends the run after the last page.
TEST_F(ExportHostileTest, AReportEndingWithoutAConverterOfTheFormatLeavesACompleteFile) {
    BuildReport(m_model, true);
    const CReportPage* last = m_model.GetPage(m_model.GetPageCount() - 1);
    ASSERT_TRUE(dynamic_cast<CLine*>(last->GetPlacements().back().component) != nullptr);
    const int formats[] = {kExportCsv, kExportXls, kExportHtml, kExportRtf, kExportPdf};
    for (int format : formats) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string path = m_folder.File("closing." + std::to_string(format));
        ASSERT_TRUE(OpenFormat(m_model, format, path));
        EXPECT_EQ(1, m_model.Export(format)) << m_model.GetConvertDescriptor(format)->GetError();
        const std::string bytes = ReadWholeFile(path);
        ASSERT_FALSE(bytes.empty());
        switch (format) {
        case kExportCsv: {
            const Rows rows = ReadCells(path, CsvSeparator());
            ASSERT_FALSE(rows.empty());
            EXPECT_TRUE(StartsWith(rows.back(), {Texts().footer}))
                << Joined(rows, int(rows.size()) - 1);
            break;
        }
        case kExportXls:
            EXPECT_TRUE(IsWholeRecordStream(bytes));
            break;
        case kExportHtml:
            EXPECT_EQ("</html>\r\n", bytes.substr(bytes.size() - 9));
            EXPECT_TRUE(TidyCheck(path).ok) << TidyCheck(path).output.substr(0, 2000);
            break;
        case kExportRtf:
            EXPECT_EQ(0, bytes.compare(0, 6, "{\\rtf1"));
            EXPECT_EQ(0, OpenGroupsAtEnd(bytes));
            EXPECT_EQ("}\r\n", bytes.substr(bytes.size() - 3));
            break;
        default:
            EXPECT_TRUE(QpdfCheck(path).ok) << QpdfCheck(path).output;
            EXPECT_GE(PdfPageCount(path), 5);
        }
    }
}

// The export fails as a whole and says so when its file cannot be made: in a
// folder that does not exist, or under the name of a folder.
TEST_F(ExportHostileTest, AFileThatCannotBeWrittenFailsTheExportInEveryFormat) {
    BuildReport(m_model);
    const std::string folderTarget = m_folder.File("taken");
    ASSERT_TRUE(CreateDirectoryA(folderTarget.c_str(), nullptr));
    const int formats[] = {kExportPdf, kExportXls, kExportHtml, kExportCsv, kExportRtf};
    for (int format : formats) {
        SCOPED_TRACE("format " + std::to_string(format));
        const std::string missing = m_folder.File("no such folder\\report.out");
        EXPECT_FALSE(OpenFormat(m_model, format, missing));
        EXPECT_EQ(0, m_model.Export(format));
        EXPECT_EQ("The file cannot be created: the folder does not exist.",
                  m_model.GetConvertDescriptor(format)->GetError());

        if (Reopen(m_model, format, folderTarget)) {
            EXPECT_EQ(0, m_model.Export(format)) << "a file that cannot take its name";
            EXPECT_FALSE(m_model.GetConvertDescriptor(format)->GetError().empty());
        }
        EXPECT_TRUE(GetFileAttributesA(folderTarget.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(m_folder.File("*.partial").c_str(), &found);
        EXPECT_EQ(INVALID_HANDLE_VALUE, search) << "no file left half written";
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
}

} // namespace
