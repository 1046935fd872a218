// test_XlsExport.cpp: the XLS export of texts and tables: the BIFF records as
// written, and the cells LibreOffice reads from them (every file of the
// program converted to CSV in one LibreOffice run).
#include "native/gtest.h"

#include "XlsCsvFixtures.h"
#include "reports/CsvExport.h"
#include "reports/Line.h"
#include "reports/ReportModel.h"
#include "reports/XlsExport.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/TempFolder.h"

#include <functional>
#include <map>

using namespace XlsCsvFixtures;

namespace {

struct SRecord {
    unsigned type;
    std::string data;
};

unsigned Word(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The records of a BIFF stream; fails the test when a record runs past the end.
std::vector<SRecord> Records(const std::string& bytes) {
    std::vector<SRecord> records;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const unsigned length = Word(bytes, at + 2);
        EXPECT_LE(at + 4 + length, bytes.size()) << "record at " << at;
        records.push_back({Word(bytes, at), bytes.substr(at + 4, length)});
        at += 4 + length;
    }
    EXPECT_EQ(bytes.size(), at) << "no bytes after the last record";
    return records;
}

typedef std::map<std::pair<int, int>, std::string> Cells;

// The cells of a well-formed file: one BOF first, one EOF last, LABELs between,
// no cell written twice.
Cells LabelCells(const std::string& bytes) {
    const std::vector<SRecord> records = Records(bytes);
    Cells cells;
    EXPECT_GE(records.size(), 2u);
    if (records.size() < 2)
        return cells;
    EXPECT_EQ(0x0809u, records.front().type);
    EXPECT_EQ(std::string("\x00\x05\x10\x00\x00\x00\x00\x00", 8), records.front().data);
    EXPECT_EQ(0x000Au, records.back().type);
    EXPECT_EQ("", records.back().data);
    for (size_t i = 1; i + 1 < records.size(); ++i) {
        const SRecord& record = records[i];
        EXPECT_EQ(0x0204u, record.type) << "record " << i;
        if (record.type != 0x0204u || record.data.size() < 8)
            continue;
        EXPECT_EQ(0u, Word(record.data, 4)) << "format index";
        EXPECT_EQ(record.data.size() - 8, Word(record.data, 6)) << "text length";
        const auto cell = std::make_pair(static_cast<int>(Word(record.data, 0)),
                                         static_cast<int>(Word(record.data, 2)));
        EXPECT_EQ(0u, cells.count(cell)) << "cell " << cell.first << "," << cell.second << " twice";
        cells[cell] = record.data.substr(8);
    }
    return cells;
}

// The non-empty cells of LibreOffice's reading.
Cells ReadCells(const std::vector<std::vector<std::string>>& rows) {
    Cells cells;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].empty())
                cells[{static_cast<int>(r), static_cast<int>(c)}] = rows[r][c];
    return cells;
}

CComponent* Xls(CComponent* component) {
    return WithConverter<CConvertText2Xls, CConvertTable2Xls>(kExportXls, component);
}

const std::string kNote = [] {
    std::string note;
    while (note.size() < 10000)
        note += "Caller asked about the invoice; promised a call back. ";
    return note.substr(0, 10000);
}();

// A text in row 65,520 and a table below it that takes the worksheet's last
// nine rows, plus extraRows more; the components, in their order.
std::vector<CComponent*> LastRowsReport(int extraRows = 0) {
    const int textRow = 65520;
    STableSpec spec;
    spec.header = {"Name", "Count"};
    for (int i = 0; i < 9 + extraRows; ++i)
        spec.rows.push_back({"row " + std::to_string(i), std::to_string(i)});
    return {Xls(MakeText("Calls", 0, (textRow - 1) * 20)), Xls(MakeTable(spec))};
}

Cells LastRowsCells() {
    Cells cells = {{{65520, 1}, "Calls"}};
    // Seven rows below the text: 65,527 to 65,535.
    for (int i = 0; i < 9; ++i) {
        cells[{65527 + i, 0}] = "row " + std::to_string(i);
        cells[{65527 + i, 1}] = std::to_string(i);
    }
    return cells;
}

// The reports of this program, each exported once in SetUpTestSuite.
struct SCase {
    SCase(const std::string& caseName, std::function<void(CSmallReport&)> builder, Cells cells)
        : name(caseName), build(std::move(builder)), expected(std::move(cells)) {}

    std::string name;
    std::function<void(CSmallReport&)> build;
    // The cells the file must hold (row, column from 0).
    Cells expected;
    std::string bytes;
    bool exported = false;
};

class XlsExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() {
        delete s_cases;
        delete s_folder;
    }
    static SCase& Case(const std::string& name) {
        for (SCase& c : *s_cases)
            if (c.name == name)
                return c;
        ADD_FAILURE() << "no case " << name;
        return s_cases->front();
    }

    static CTempFolder* s_folder;
    static std::vector<SCase>* s_cases;
};

CTempFolder* XlsExportTest::s_folder = nullptr;
std::vector<SCase>* XlsExportTest::s_cases = nullptr;

std::vector<SCase> MakeCases() {
    std::vector<SCase> cases;
    // A cover page, two tables and texts on the later pages.
    cases.push_back(
        {"cover and tables",
         [](CSmallReport& report) {
             report.Add(Xls(MakeText("ZEL Moxel Calls Report", 130, 100)), 1);
             report.Add(Xls(MakeText("Total Calls:", 0, 200)), 1);
             report.Add(Xls(MakeText("12", 200, 200)), 1);
             // Lands on the cell of "Total Calls:" and goes below it.
             report.Add(Xls(MakeText("Total Call Length:", 0, 210)), 1);
             report.Add(Xls(MakeText("00:41:07", 200, 210)), 1);
             report.Add(Xls(MakeText("Agent Jos\xe9 M\xfcller \"night\", <1> & {2}", 0, 240)), 1);
             report.Add(Xls(MakeText(kNote, 0, 260)), 1);
             report.Add(new CLine, 1);
             STableSpec calls;
             calls.tableId = 100;
             calls.header = {"Name", "Length"};
             calls.rows = {{"bob", "00:01:10"}, {"", "00:00:05"}, {"ann", "01:02:03"}};
             report.Add(Xls(MakeTable(calls)), 2);
             STableSpec members;
             members.tableId = 107;
             members.header = {"Member", "Calls", "Notes"};
             members.rows = {{"ann", "2", "x"}};
             report.Add(Xls(MakeText("Team Members", 0, 200)), 3);
             report.Add(Xls(MakeTable(members)), 3);
             // On the last page, before the last placement.
             report.Add(Xls(MakeText("Report generated on 12/12/2026", 0, 900)), 3);
             report.Add(Xls(MakeText("Page 3", 640, 940)), 3);
         },
         {}});
    // The custom report's cover where its builder puts it: the statistics
    // 17 units apart, so that two of them fall into one row by position.
    cases.push_back({"cover",
                     [](CSmallReport& report) {
                         const struct {
                             const char* text;
                             int left;
                             int top;
                         } cover[] = {
                             {"ZEL Moxel Calls Report", 0, 0},
                             {"Report generated on 12/12/2026", 450, 0},
                             {"Notes:", 80, 150},
                             {"call back", 80, 170},
                             {"Report Summary:", 95, 310},
                             {"Call Source:", 95, 351},
                             {"C:\\lists", 300, 351},
                             {"Date Range:", 95, 368},
                             {"all", 300, 368},
                             {"User ID Count:", 95, 385},
                             {"7", 300, 385},
                             {"Total Calls:", 95, 402},
                             {"42", 300, 402},
                             {"Total Call Length:", 95, 419},
                             {"01:02:03", 300, 419},
                             {"Average Call Length/User ID:", 95, 436},
                             {"00:01:29", 300, 436},
                             {"Total Disk Space:", 95, 455},
                             {"1234 KB", 300, 455},
                             {"Average Disk Space User ID:", 95, 474},
                             {"176 KB", 300, 474},
                         };
                         for (const auto& text : cover)
                             report.Add(Xls(MakeText(text.text, text.left, text.top)), 1);
                     },
                     {{{1, 1}, "ZEL Moxel Calls Report"},
                      {{1, 8}, "Report generated on 12/12/2026"},
                      {{8, 2}, "Notes:"},
                      {{9, 2}, "call back"},
                      {{16, 2}, "Report Summary:"},
                      {{18, 2}, "Call Source:"},
                      {{18, 5}, "C:\\lists"},
                      {{19, 2}, "Date Range:"},
                      {{19, 5}, "all"},
                      {{20, 2}, "User ID Count:"},
                      {{20, 5}, "7"},
                      {{21, 2}, "Total Calls:"},
                      {{21, 5}, "42"},
                      {{22, 2}, "Total Call Length:"},
                      {{22, 5}, "01:02:03"},
                      {{23, 2}, "Average Call Length/User ID:"},
                      {{23, 5}, "00:01:29"},
                      {{24, 2}, "Total Disk Space:"},
                      {{24, 5}, "1234 KB"},
                      {{25, 2}, "Average Disk Space User ID:"},
                      {{25, 5}, "176 KB"}}});
    // One table alone: it starts in row 3 and the file ends with it.
    cases.push_back({"one table",
                     [](CSmallReport& report) {
                         STableSpec spec;
                         spec.header = {"Name", "Count"};
                         spec.rows = {{"bob", ""}, {"ann", "5"}};
                         report.Add(Xls(MakeTable(spec)), 1);
                     },
                     {{{3, 0}, "bob"}, {{3, 1}, ""}, {{4, 0}, "ann"}, {{4, 1}, "5"}}});
    // Texts in the rows a table would start in: the table goes below them.
    cases.push_back({"table under texts",
                     [](CSmallReport& report) {
                         report.Add(Xls(MakeText("Title", 0, 40)), 1);
                         report.Add(Xls(MakeText("Subtitle", 0, 20)), 1);
                         STableSpec spec;
                         spec.tableId = 101;
                         spec.header = {"Name", "Count"};
                         spec.rows = {{"bob", "3"}};
                         report.Add(Xls(MakeTable(spec)), 1);
                     },
                     {{{3, 1}, "Title"}, {{2, 1}, "Subtitle"}, {{4, 0}, "bob"}, {{4, 1}, "3"}}});
    // Nothing with an XLS converter: an empty worksheet.
    cases.push_back({"no cells", [](CSmallReport& report) { report.Add(new CLine, 1); }, {}});
    // A table that ends in the worksheet's last row.
    cases.push_back({"last row",
                     [](CSmallReport& report) {
                         for (const auto& part : LastRowsReport())
                             report.Add(part, 1);
                     },
                     LastRowsCells()});
    return cases;
}

void XlsExportTest::SetUpTestSuite() {
    s_folder = new CTempFolder;
    s_cases = new std::vector<SCase>(MakeCases());
    for (SCase& c : *s_cases) {
        CSmallReport report;
        c.build(report);
        CSpecConvertDscr<CXlsConvertDescriptor> descriptor(new CXlsConvertDescriptor);
        const std::string path = s_folder->File(c.name + ".xls");
        if (!descriptor.GetDescriptor()->Open(path))
            continue;
        c.exported = report.Export(kExportXls, &descriptor);
        c.bytes = ReadWholeFile(path);
    }
}

// The one test of the program that starts LibreOffice (each test runs in its
// own process under ctest).
TEST_F(XlsExportTest, EveryFileIsOneWorksheetThatLibreOfficeReadsCellForCell) {
    std::vector<std::string> files;
    for (const SCase& c : *s_cases)
        files.push_back(s_folder->File(c.name + ".xls"));
    const std::vector<std::string> converted = ReportReaders::LibreOfficeConvert(
        files, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", s_folder->Path());
    ASSERT_EQ(files.size(), converted.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCase& c = (*s_cases)[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.exported);
        ASSERT_NE("", converted[i]) << "LibreOffice read the file";
        const Cells read = ReadCells(ReportReaders::ReadCsvFile(converted[i]));
        const Cells written = LabelCells(c.bytes);
        if (c.name != "cover and tables") {
            EXPECT_EQ(c.expected, written);
        }
        size_t filled = 0;
        for (const auto& cell : written) {
            if (cell.second.empty())
                continue;
            ++filled;
            const auto found = read.find(cell.first);
            ASSERT_NE(read.end(), found) << cell.first.first << "," << cell.first.second;
            EXPECT_EQ(cell.second, found->second);
        }
        EXPECT_EQ(filled, read.size()) << "cells LibreOffice read";
    }
}

TEST_F(XlsExportTest, TextsKeepTheirOwnCellsAndEveryTableFollowsBelowThem) {
    const SCase& c = Case("cover and tables");
    const Cells cells = LabelCells(c.bytes);
    const std::string note = kNote.substr(0, CXlsConvertDescriptor::kMaxLabelText);
    const Cells expected = {
        {{6, 3}, "ZEL Moxel Calls Report"},
        {{11, 1}, "Total Calls:"},
        {{11, 4}, "12"},
        {{12, 1}, "Total Call Length:"},
        {{12, 4}, "00:41:07"},
        {{13, 1}, "Agent Jos\xe9 M\xfcller \"night\", <1> & {2}"},
        {{14, 1}, note},
        // The first table seven rows below the note, the one text that lay
        // below where the table would have started.
        {{21, 0}, "bob"},
        {{21, 1}, "00:01:10"},
        {{22, 0}, ""},
        {{22, 1}, "00:00:05"},
        {{23, 0}, "ann"},
        {{23, 1}, "01:02:03"},
        // A heading of a later page at a taken cell goes to the next free row.
        {{15, 1}, "Team Members"},
        // The next table after one empty row.
        {{25, 0}, "ann"},
        {{25, 1}, "2"},
        {{25, 2}, "x"},
        // Texts of the last page before its last placement do not end the file.
        {{46, 1}, "Report generated on 12/12/2026"},
        {{48, 11}, "Page 3"},
    };
    // The long note is cut (LibreOffice reads it and the cells after it: see
    // above) at a length that still holds a call's whole comment (1024).
    EXPECT_EQ(expected, cells);
    EXPECT_GE(CXlsConvertDescriptor::kMaxLabelText, 1024u);
}

TEST_F(XlsExportTest, AOneTableFileHasTheSizeOfItsRecords) {
    const SCase& c = Case("one table");
    // BOF, one LABEL per body cell (12 bytes and its text), EOF.
    EXPECT_EQ(12u + (12 + 3) + (12 + 0) + (12 + 3) + (12 + 1) + 4, c.bytes.size());
    const std::vector<SRecord> records = Records(c.bytes);
    ASSERT_EQ(6u, records.size());
    EXPECT_EQ(std::string("\x03\x00\x01\x00\x00\x00\x00\x00", 8), records[2].data)
        << "an empty cell: row 3, column 1, no text";
}

TEST_F(XlsExportTest, RunsEndAtTheLastPlacementAndFailuresAreReported) {
    // A table over two pages is written whole at its first part, the run ends
    // at its last part, and a second run writes the same file.
    STableSpec spec;
    spec.top = 0;
    spec.header = {"Name"};
    spec.rows = {{"a"}, {"b"}, {"c"}};
    std::string first;
    for (int run = 0; run < 2; ++run) {
        CSmallReport report;
        report.Add(Xls(MakeText("Calls", 0, 0)), 1);
        CRPTTable* table = MakeTable(spec);
        const int pageHeight =
            table->GetHeaderRows()[0].rect.Height() + table->GetBodyRows()[0].rect.Height();
        report.Add(Xls(table), 1, pageHeight);
        ASSERT_EQ(4u, report.Steps().size());
        CSpecConvertDscr<CXlsConvertDescriptor> descriptor(new CXlsConvertDescriptor);
        const std::string path = s_folder->File("split.xls");
        ASSERT_TRUE(descriptor.GetDescriptor()->Open(path));
        ASSERT_TRUE(report.Export(kExportXls, &descriptor)) << descriptor.GetError();
        const Cells expected = {{{1, 1}, "Calls"}, {{3, 0}, "a"}, {{4, 0}, "b"}, {{5, 0}, "c"}};
        const std::string bytes = ReadWholeFile(path);
        EXPECT_EQ(expected, LabelCells(bytes));
        if (run == 0)
            first = bytes;
        else
            EXPECT_EQ(first, bytes);
    }

    // A run that broke off leaves nothing behind for the next one.
    {
        CSpecConvertDscr<CXlsConvertDescriptor> abandoned(new CXlsConvertDescriptor);
        ASSERT_TRUE(abandoned.GetDescriptor()->Open(s_folder->File("abandoned.xls")));
        std::unique_ptr<CComponent> title(Xls(MakeText("Calls", 0, 0)));
        EXPECT_EQ(1, title->Convert(kExportXls, &abandoned, SConvertContext()));
    }
    CSmallReport again;
    again.Add(Xls(MakeText("Calls", 0, 0)), 1);
    again.Add(Xls(MakeTable(spec)), 1);
    CSpecConvertDscr<CXlsConvertDescriptor> descriptor(new CXlsConvertDescriptor);
    ASSERT_TRUE(descriptor.GetDescriptor()->Open(s_folder->File("again.xls")));
    ASSERT_TRUE(again.Export(kExportXls, &descriptor));
    EXPECT_EQ(first, ReadWholeFile(s_folder->File("again.xls")));

    // Converters take only an XLS descriptor with an open file and their own class.
    std::unique_ptr<CRPTText> text(MakeText("Calls", 0, 0));
    CLine line;
    CConvertText2Xls textConverter;
    CConvertTable2Xls tableConverter;
    CSpecConvertDscr<CCsvConvertDescriptor> csv(new CCsvConvertDescriptor);
    const std::string csvPath = s_folder->File("other.csv");
    ASSERT_TRUE(csv.GetDescriptor()->Open(csvPath));
    CSpecConvertDscr<CXlsConvertDescriptor> unopened(new CXlsConvertDescriptor);
    CSpecConvertDscr<CXlsConvertDescriptor> empty(nullptr);
    const std::string missing = s_folder->File("no such folder\\report.xls");
    CSpecConvertDscr<CXlsConvertDescriptor> broken(new CXlsConvertDescriptor);
    EXPECT_FALSE(broken.GetDescriptor()->Open(missing));
    SConvertContext context;
    context.last = 1;
    struct {
        CConverter* converter;
        CComponent* component;
        CConvertDescriptor* descriptor;
    } const refused[] = {
        {&textConverter, text.get(), &csv},     {&textConverter, text.get(), &unopened},
        {&textConverter, text.get(), &empty},   {&textConverter, text.get(), &broken},
        {&textConverter, text.get(), nullptr},  {&textConverter, &line, &unopened},
        {&tableConverter, text.get(), &broken}, {&tableConverter, &line, &csv},
    };
    for (const auto& call : refused)
        EXPECT_EQ(0, call.converter->Convert(call.component, call.descriptor, context));
    EXPECT_TRUE(csv.FinishRun());
    EXPECT_EQ("", ReadWholeFile(csvPath));

    const std::string error = broken.GetError();
    EXPECT_EQ("The file cannot be created: the folder does not exist.", error);
    EXPECT_FALSE(broken.FinishRun());
    EXPECT_EQ(error, broken.GetError());
    EXPECT_FALSE(FileExists(missing));
    EXPECT_FALSE(unopened.FinishRun());
    EXPECT_NE("", unopened.GetError());
    EXPECT_FALSE(empty.FinishRun());
}

// A worksheet holds 65,536 rows: a report with more is not saved at all, and
// says why, rather than saved without its last rows. The file saved before
// at the path stays, and no partial file is left beside it.
TEST_F(XlsExportTest, AReportWithMoreRowsThanAWorksheetHoldsFailsWholeAndSaysWhy) {
    const struct {
        const char* what;
        std::function<void(CSmallReport&)> build;
    } cases[] = {
        {"a statistics table of 70,000 calls",
         [](CSmallReport& report) {
             STableSpec spec;
             spec.header = {"Caller ID"};
             spec.rows.assign(70000, {"5550100"});
             report.Add(Xls(MakeTable(spec)), 1);
         }},
        {"one table row past the last row",
         [](CSmallReport& report) {
             for (CComponent* part : LastRowsReport(1))
                 report.Add(part, 1);
         }},
        {"a text whose cell and every one below it are taken",
         [](CSmallReport& report) {
             for (CComponent* part : LastRowsReport())
                 report.Add(part, 1);
             // Row 65,535, column 1: the table's last cell.
             report.Add(Xls(MakeText("Page 2", 0, 65534 * 20)), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = s_folder->File("too many rows.xls");
        ASSERT_TRUE(WriteWholeFile(path, "the report saved before"));
        CSmallReport report;
        c.build(report);
        CSpecConvertDscr<CXlsConvertDescriptor> descriptor(new CXlsConvertDescriptor);
        ASSERT_TRUE(descriptor.GetDescriptor()->Open(path));
        EXPECT_FALSE(report.Export(kExportXls, &descriptor));
        // Why, in one sentence; the one who saves names the file.
        EXPECT_EQ("It has more rows than an XLS worksheet holds (65,536). A CSV file holds them "
                  "all.",
                  descriptor.GetError());
        EXPECT_TRUE(ReadWholeFile(path) == "the report saved before") << "the file saved before";
        EXPECT_FALSE(FileExists(path + ".partial"));

        // The next run of the same descriptor starts afresh.
        CSmallReport next;
        next.Add(Xls(MakeText("Calls", 0, 0)), 1);
        ASSERT_TRUE(descriptor.GetDescriptor()->Open(path));
        EXPECT_TRUE(next.Export(kExportXls, &descriptor)) << descriptor.GetError();
        EXPECT_EQ("", descriptor.GetError());
        EXPECT_EQ((Cells{{{1, 1}, "Calls"}}), LabelCells(ReadWholeFile(path)));
    }
}

TEST_F(XlsExportTest, AReportExportedThroughItsPagesHoldsEveryTableAndEndsAfterAChart) {
    CReportModel model;
    model.AddComponent(0, Xls(MakeText("ZEL Moxel Calls Report", 0, 0)));
    STableSpec calls;
    calls.header = {"Name", "Count"};
    for (int i = 0; i < 60; ++i)
        calls.rows.push_back({"agent " + std::to_string(i), std::to_string(i)});
    model.AddComponent(1, Xls(MakeTable(calls, model.GetContent())));
    STableSpec trend;
    trend.tableId = 106;
    trend.header = {"Day", "Average"};
    trend.rows = {{"Monday", "71"}, {"Tuesday", "64"}};
    model.AddComponent(2, Xls(MakeTable(trend, model.GetContent())));
    // Last comes a component without an XLS converter, as a chart is.
    model.AddComponent(3, new CLine);
    const std::string path = s_folder->File("model.xls");
    auto* descriptor = new CXlsConvertDescriptor;
    ASSERT_TRUE(model.SetConvertDescriptor(
        kExportXls, new CSpecConvertDscr<CXlsConvertDescriptor>(descriptor)));
    model.Paginate();
    ASSERT_GE(model.GetPageCount(), 5) << "the calls table spans two pages or more";
    ASSERT_TRUE(descriptor->Open(path));
    ASSERT_EQ(1, model.Export(kExportXls)) << descriptor->GetError();

    Cells expected = {{{1, 1}, "ZEL Moxel Calls Report"}};
    for (int i = 0; i < 60; ++i) {
        expected[{3 + i, 0}] = "agent " + std::to_string(i);
        expected[{3 + i, 1}] = std::to_string(i);
    }
    expected[{64, 0}] = "Monday";
    expected[{64, 1}] = "71";
    expected[{65, 0}] = "Tuesday";
    expected[{65, 1}] = "64";
    EXPECT_EQ(expected, LabelCells(ReadWholeFile(path)));
}

} // namespace
