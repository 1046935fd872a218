// Our report export against LibreOffice Calc, in the same run: a statistics
// report over 10,000 calls (one 10,000-row table of twelve columns, over
// landscape pages, and two charts) exported to PDF, XLS, HTML, CSV and RTF
// through the report model, beside Calc storing the same 10,000-row table,
// loaded from a CSV file, in each of those formats but RTF (Calc writes no
// RTF). Calc's time per file is what one more file adds to a conversion run
// (its start-up is not counted): a run with one file and a run with more
// files are timed and the difference divided by the extra files (8 for PDF,
// 32 for the quicker formats, whose time would be lost in the start-up's
// noise with fewer); Calc's time thus holds
// its loading of the CSV file as well as the storing. Processor seconds are
// compared as well, since wall-clock times follow the machine's load. The program ends with
// the ratios ours / Calc. Run through scripts/bench.sh.
#include "native/benchmark.h"

#include "app/reports/ReportKinds.h"
#include "reports/CsvExport.h"
#include "reports/Histogram.h"
#include "reports/HtmlConvertDescriptor.h"
#include "reports/HtmlConvertHistogram.h"
#include "reports/HtmlConvertTable.h"
#include "reports/PdfConvertDescriptor.h"
#include "reports/PdfConverters.h"
#include "reports/RPTTable.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "reports/RtfConvertDescriptor.h"
#include "reports/RtfConverters.h"
#include "reports/XlsExport.h"
#include "tests/support/BenchFolder.h"
#include "tests/support/BenchRatio.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kCalls = 10000;
const int kLengthChart = 2006;
const int kHourChart = 2005;
// Extra copies of the table in Calc's second run: at most kMaxCopies.
const int kPdfCopies = 8;
const int kMaxCopies = 32;

std::string g_folder; // Windows path with its closing backslash
std::string g_profile;

// The twelve columns of the statistics table: id, left, right.
struct SColumn {
    int id;
    int left;
    int right;
};
const SColumn kColumns[] = {{1006, 0, 100},   {1013, 100, 160}, {1014, 160, 220}, {1015, 220, 300},
                            {1016, 300, 340}, {1009, 340, 440}, {1017, 440, 500}, {1018, 500, 600},
                            {1008, 600, 700}, {1019, 700, 775}, {1020, 775, 875}, {1021, 875, 950}};

std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// The cells of one row: a user with one call, as the statistics of a list of
// 10,000 calls from as many agents give them.
std::vector<std::string> RowCells(int call) {
    const int length = 30 + call * 37 % 3600;
    const std::string caller = "+1 555 " + std::to_string(1000000 + call * 7919 % 9000000);
    return {"agent" + std::to_string(10000 + call),
            "1",
            "0",
            std::to_string(200 + call % 900) + " KB",
            "0",
            Clock(length),
            std::to_string(length - 1830),
            "1",
            caller,
            "1",
            caller,
            Clock(length)};
}

void FillContent(CReportDataStore& store) {
    store.AddTable(kStatisticsTableId);
    for (const SColumn& column : kColumns)
        store.AddColumn(kStatisticsTableId, column.id);
    for (int call = 0; call < kCalls; ++call) {
        const std::vector<std::string> cells = RowCells(call);
        for (size_t i = 0; i < cells.size(); ++i)
            store.SetCell(kStatisticsTableId, kColumns[i].id, cells[i]);
        store.AddRow(kStatisticsTableId);
    }
    CSeries lengths;
    for (int bucket = 11; bucket >= 0; --bucket)
        lengths.push_back({double(100 + bucket * 53 % 700), std::to_string(bucket) + " - Calls"});
    store.SetSeries(kLengthChart, lengths);
    CSeries hours;
    for (int hour = 0; hour < 24; ++hour)
        hours.push_back({double(kCalls / 24 + hour * 13 % 90), std::to_string(hour) + ":00"});
    store.SetSeries(kHourChart, hours);
}

SCellFormat Cell(int left, int top, int right, int bottom, const std::string& text) {
    SCellFormat cell;
    cell.rect = CRect(left, top, right, bottom);
    cell.text = text;
    return cell;
}

CRPTTable* StatisticsTable() {
    auto* layout = new CTableLayout;
    std::vector<SCellFormat> header = {Cell(0, 0, 950, 20, "STATISTICS")};
    const char* upper[] = {"User ID",
                           "Call Volume",
                           "Disk Usage",
                           "Average Call Length",
                           "Caller ID",
                           "Caller ID Most Called",
                           "Caller ID Most Call Length"};
    const int upperEdges[] = {0, 100, 220, 340, 500, 600, 775, 950};
    for (int i = 0; i < 7; ++i)
        header.push_back(Cell(upperEdges[i], 20, upperEdges[i + 1], 40, upper[i]));
    const char* lower[] = {"User ID Count", "Count",      "%",     "Volume (mb)", "%",
                           "Length",        "% +/- Avg",  "Count", "Caller ID",   "Count",
                           "Caller ID",     "Call Length"};
    for (int i = 0; i < 12; ++i)
        header.push_back(Cell(kColumns[i].left, 40, kColumns[i].right, 60, lower[i]));
    for (SCellFormat& cell : header) {
        cell.bold = 1;
        cell.backgroundColor = 0x800000;
        cell.textColor = 0xFFFFFF;
        cell.alignment = 2;
        layout->AddCell(kTableHeader, cell);
    }
    for (const SColumn& column : kColumns) {
        SCellFormat cell = Cell(column.left, 60, column.right, 80, "");
        cell.borderColor = 0xC0C0C0;
        cell.dataCell = 1;
        cell.columnId = column.id;
        layout->AddCell(kTableBody, cell);
    }
    const char* footer[] = {"Report Generated:                       12 December 2026",
                            "Source:                                      Calls",
                            "Date Range:                               01.12.2026 - 12.12.2026"};
    for (int i = 0; i < 3; ++i) {
        SCellFormat cell = Cell(0, 80 + 20 * i, 950, 100 + 20 * i, footer[i]);
        cell.backgroundColor = 0x808080;
        cell.textColor = 0xFFFFFF;
        cell.fontHeight = 16;
        cell.borderColor = 0xC0C0C0;
        layout->AddCell(kTableFooter, cell);
    }
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kStatisticsTableId);
    table->AddConverter(kExportPdf, new CConverTable2Pdf);
    table->AddConverter(kExportXls, new CConvertTable2Xls);
    table->AddConverter(kExportHtml, new CConvertTable2Html);
    table->AddConverter(kExportCsv, new CConvertTable2Csv);
    table->AddConverter(kExportRtf, new CConvertTable2Rtf);
    return table;
}

CHistogram* Chart(int key, int type, const char* title) {
    auto* chart = new CHistogram;
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetType(type);
    chart->SetRect(CRect(0, 0, 695, 870));
    if (type == 0) {
        chart->SetPlotArea(CRect(200, 50, 650, 730));
        chart->SetAxisTitles("", "Call Count");
        chart->SetSwapXY(1);
    } else {
        chart->SetPlotArea(CRect(90, 50, 610, 650));
        chart->SetAxisTitles("Time Distribution", "Call Count");
        chart->Set3D(1, 10.0);
        chart->SetLabelAngle(45.0);
        chart->SetLegend(1, "CALL VOLUME BY HOUR");
    }
    chart->AddConverter(kExportPdf, new CConvertHistogram2Pdf);
    chart->AddConverter(kExportHtml, new ConvertHistogram2Html);
    chart->AddConverter(kExportRtf, new CConvertHistogram2Rtf);
    return chart;
}

void BuildReport(CReportModel& model) {
    FillContent(model.GetContent());
    model.SetLandscape(1);
    model.AddComponent(1, StatisticsTable());
    model.AddComponent(2,
                       Chart(kLengthChart, 0, "Call Volume by Length - 01.12.2026 to 12.12.2026"));
    model.AddComponent(3, Chart(kHourChart, 1, "Call Volume by Hour - 01.12.2026 to 12.12.2026"));
    model.Paginate();
}

// Registers the format's descriptor; the returned call opens it for a run.
std::function<bool()> Register(CReportModel& model, int format, const std::string& path) {
    const std::string folder = g_folder.substr(0, g_folder.size() - 1);
    switch (format) {
    case kExportPdf: {
        auto* pdf = new CPdfConvertDescriptor(ReportKindOf(kReportStatistics));
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CPdfConvertDescriptor>(pdf));
        pdf->SetImageFolder(folder);
        return [=] { return pdf->Open(path); };
    }
    case kExportXls: {
        auto* xls = new CXlsConvertDescriptor;
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CXlsConvertDescriptor>(xls));
        return [=] { return xls->Open(path); };
    }
    case kExportHtml: {
        auto* html = new CHtmlConvertDescriptor(ReportKindOf(kReportStatistics));
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CHtmlConvertDescriptor>(html));
        html->SetFolder(folder);
        return [=] { return html->Open(path, "ours"); };
    }
    case kExportCsv: {
        auto* csv = new CCsvConvertDescriptor;
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CCsvConvertDescriptor>(csv));
        return [=] { return csv->Open(path); };
    }
    default: {
        auto* rtf = new CRtfConvertDescriptor(ReportKindOf(kReportStatistics), nullptr);
        model.SetConvertDescriptor(format, new CSpecConvertDscr<CRtfConvertDescriptor>(rtf));
        return [=] { return rtf->Open(path, folder) != 0; };
    }
    }
}

// Times opening the output and the export walk; the report is built and
// paginated beforehand, as the preview has done before the user saves.
void ExportOurs(benchmark::State& state, int format, const char* extension) {
    const std::string path = g_folder + "ours." + extension;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<CReportModel>();
        BuildReport(*model);
        const std::function<bool()> open = Register(*model, format, path);
        state.ResumeTiming();
        if (!open() || model->Export(format) != 1)
            state.SkipWithError(model->GetConvertDescriptor(format)->GetError().c_str());
        state.PauseTiming();
        state.counters["pages"] = model->GetPageCount();
        model.reset();
        state.ResumeTiming();
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        state.counters["MB"] = double(data.nFileSizeLow) / 1e6;
}

// What one LibreOffice run took: wall-clock seconds, and the processor
// seconds of LibreOffice's processes (user and system), which a busy machine
// changes less.
struct SRunTime {
    double real = 0;
    double cpu = 0;
};

// One LibreOffice run converting the first files into the folder's "calc" folder.
bool Convert(const std::string& filter, int files, SRunTime* time) {
    std::string command = "TIMEFORMAT='%R %U %S'; { time soffice -env:UserInstallation=file://" +
                          g_profile + " --headless --norestore --convert-to " +
                          HostTools::ShellQuote(filter) + " --outdir '" +
                          HostPath(g_folder + "calc") + "'";
    for (int i = 0; i < files; ++i)
        command += " '" + HostPath(g_folder + "table" + std::to_string(i) + ".csv") + "'";
    command += " >/dev/null 2>&1; } 2>&1";
    // The time keyword and its format are bash's.
    const HostTools::SToolRun run = HostTools::RunHost("bash -c " + HostTools::ShellQuote(command));
    double user = 0, system = 0;
    if (!run.ok || std::sscanf(run.output.c_str(), "%lf %lf %lf", &time->real, &user, &system) != 3)
        return false;
    time->cpu = user + system;
    return true;
}

// The fastest of three runs of each size, so that a run slowed by the machine
// counts as little as can be.
void StoreWithCalc(benchmark::State& state, const char* filter, int copies) {
    for (auto _ : state) {
        SRunTime one{1e9, 1e9}, more{1e9, 1e9};
        for (int run = 0; run < 3; ++run) {
            SRunTime time;
            if (!Convert(filter, 1, &time)) {
                state.SkipWithError("LibreOffice failed");
                return;
            }
            one.real = std::min(one.real, time.real);
            one.cpu = std::min(one.cpu, time.cpu);
            if (!Convert(filter, 1 + copies, &time)) {
                state.SkipWithError("LibreOffice failed");
                return;
            }
            more.real = std::min(more.real, time.real);
            more.cpu = std::min(more.cpu, time.cpu);
        }
        state.SetIterationTime(std::max(0.0, (more.real - one.real) / copies));
        state.counters["cpu_s"] = std::max(0.0, (more.cpu - one.cpu) / copies);
    }
}

void BM_PdfOurs(benchmark::State& state) {
    ExportOurs(state, kExportPdf, "pdf");
}
void BM_PdfCalc(benchmark::State& state) {
    StoreWithCalc(state, "pdf:calc_pdf_Export", kPdfCopies);
}
void BM_XlsOurs(benchmark::State& state) {
    ExportOurs(state, kExportXls, "xls");
}
void BM_XlsCalc(benchmark::State& state) {
    StoreWithCalc(state, "xls:MS Excel 95", kMaxCopies);
}
void BM_HtmlOurs(benchmark::State& state) {
    ExportOurs(state, kExportHtml, "html");
}
void BM_HtmlCalc(benchmark::State& state) {
    StoreWithCalc(state, "html:HTML (StarCalc)", kMaxCopies);
}
void BM_CsvOurs(benchmark::State& state) {
    ExportOurs(state, kExportCsv, "csv");
}
void BM_CsvCalc(benchmark::State& state) {
    StoreWithCalc(state, "csv:Text - txt - csv (StarCalc):44,34,76", kMaxCopies);
}
void BM_RtfOurs(benchmark::State& state) {
    ExportOurs(state, kExportRtf, "rtf");
}
BENCHMARK(BM_PdfOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PdfCalc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_XlsOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlsCalc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_HtmlOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_HtmlCalc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_CsvOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CsvCalc)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_RtfOurs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The table Calc loads: the same 10,000 rows under the two header lines.
bool WriteCalcTables() {
    std::string csv = "User ID,Call Volume,,Disk Usage,,Average Call Length,,Caller ID,"
                      "Caller ID Most Called,,Caller ID Most Call Length,\n";
    csv += "User ID Count,Count,%,Volume (mb),%,Length,% +/- Avg,Count,Caller ID,Count,"
           "Caller ID,Call Length\n";
    for (int call = 0; call < kCalls; ++call) {
        const std::vector<std::string> cells = RowCells(call);
        for (size_t i = 0; i < cells.size(); ++i)
            csv += cells[i] + (i + 1 < cells.size() ? "," : "\n");
    }
    for (int i = 0; i <= kMaxCopies; ++i)
        if (!WriteWholeFile(g_folder + "table" + std::to_string(i) + ".csv", csv))
            return false;
    if (!CreateDirectoryA((g_folder + "calc").c_str(), nullptr))
        return false;
    // The profile is made by a first run, which is not timed.
    SRunTime time;
    return Convert("csv:Text - txt - csv (StarCalc):44,34,76", 1, &time);
}

// The time ratios of each format that Calc also writes.
void PrintRatios(const CBenchRatioReporter& reporter) {
    const char* formats[] = {"Pdf", "Xls", "Html", "Csv"};
    for (const char* format : formats) {
        const std::string ours = "BM_" + std::string(format) + "Ours";
        const std::string calc = "BM_" + std::string(format) + "Calc";
        reporter.PrintRatio(std::string(format) + " export seconds, ours / Calc", "seconds", ours,
                            calc);
        reporter.PrintRatio(std::string(format) + " export processor seconds, ours / Calc", "cpu_s",
                            ours, calc);
        double calcSeconds = 0;
        if (reporter.Find("seconds", calc, &calcSeconds) && calcSeconds <= 0)
            std::printf("%s: Calc's time per file was lost in its runs' noise\n", format);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!MakeBenchFolder("report", &g_folder)) {
        std::fprintf(stderr, "bench_ReportExport: no scratch folder\n");
        return 1;
    }
    g_profile = HostPath(g_folder + "office-profile");
    int result = 0;
    if (WriteCalcTables()) {
        CBenchRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        PrintRatios(reporter);
    } else {
        std::fprintf(stderr, "bench_ReportExport: LibreOffice could not convert in %s\n",
                     g_folder.c_str());
        result = 1;
    }
    RemoveFolderTree(g_folder);
    benchmark::Shutdown();
    return result;
}
