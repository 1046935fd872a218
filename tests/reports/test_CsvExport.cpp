// test_CsvExport.cpp: the CSV export of texts and tables, written through the
// descriptor and read back byte by byte, with Python's csv module, and by
// LibreOffice Calc for the fields it would take for formulas.
#include "native/gtest.h"

#include "XlsCsvFixtures.h"
#include "reports/CsvExport.h"
#include "reports/Line.h"
#include "reports/ReportModel.h"
#include "reports/XlsExport.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <functional>

using namespace XlsCsvFixtures;

namespace {

typedef std::vector<std::vector<std::string>> Rows;

// The text that the kind of these tests' reports names its cover's date.
const int kDateText = 3019;

// The tests expect the user locale of the test prefix, which writes money
// with a '.'. The locale is never changed here: that would reach every
// process of the prefix, the other tests running beside these included.
class CsvExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(".", DecimalPoint()) << "the monetary decimal point of the user locale";
    }
    static std::string DecimalPoint() {
        char point[8] = "";
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof(point));
        return point;
    }

    static CComponent* Attach(CComponent* component, CConverter* converter) {
        component->AddConverter(kExportCsv, converter);
        return component;
    }
    // A component with the CSV converter of its class.
    static CComponent* Csv(CComponent* component) {
        return WithConverter<CConvertText2Csv, CConvertTable2Csv>(kExportCsv, component);
    }

    // Exports the report to a new file; its bytes, or "" when the run failed.
    // The report's kind names the text kDateText its cover's date.
    std::string Export(CSmallReport& report, const std::string& name) {
        SReportKind kind;
        kind.coverTexts = {{kDateText, kCoverDate}};
        CSpecConvertDscr<CCsvConvertDescriptor> descriptor(new CCsvConvertDescriptor(kind));
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(descriptor.GetDescriptor()->Open(path));
        const bool ok = report.Export(kExportCsv, &descriptor);
        EXPECT_TRUE(ok) << descriptor.GetError();
        EXPECT_FALSE(FileExists(path + ".partial"));
        return ok ? ReadWholeFile(path) : std::string();
    }

    CTempFolder m_folder;
};

TEST_F(CsvExportTest, TextsAndATableBecomeTheLinesASpreadsheetReads) {
    CSmallReport report;
    report.Add(Csv(MakeText("ZEL Moxel Calls Report", 0, 0)), 1);
    report.Add(Csv(MakeText("Calls", 0, 40)), 1);
    report.Add(Csv(MakeText("12", 200, 40)), 1);
    // The date ends the line of the cover's title texts.
    CRPTText* date = MakeText("Report generated on 12/12/2026 00:30", 0, 60);
    date->SetTextId(kDateText);
    report.Add(Csv(date), 1);
    report.Add(Csv(MakeText("Source: C:\\calls, \"night\"", 300, 60)), 1);
    report.Add(Csv(MakeText("Agent Jos\xe9\nline two", 0, 80)), 1);
    STableSpec spec;
    spec.header = {"Name", "Count"};
    spec.rows = {{"Bob", "3"}, {"Ann", "5\" tall"}};
    CRPTTable* table = MakeTable(spec);
    report.Add(Csv(table), 1);

    const std::string bytes = Export(report, "report.csv");
    EXPECT_EQ("ZEL Moxel Calls Report\r\n"
              "Calls,12\r\n"
              "Report generated on 12/12/2026 00:30\r\n"
              ",\"Source: C:\\calls, \"\"night\"\"\"\r\n"
              "\"Agent Jos\xe9\r\nline two\"\r\n"
              "\r\n"
              "\"Name\",\"Count\",\r\n"
              "\"Bob\",\"3\",\r\n"
              "\"Ann\",\"5\"\" tall\",",
              bytes);
    EXPECT_EQ("5\" tall", table->GetBodyRows()[1].cells[1].text) << "the cell keeps its text";

    Rows rows = ReportReaders::ReadCsvFile(m_folder.File("report.csv"));
    for (auto& row : rows)
        for (auto& cell : row)
            cell.erase(std::remove(cell.begin(), cell.end(), '\r'), cell.end());
    const Rows expected = {
        {"ZEL Moxel Calls Report"},
        {"Calls", "12"},
        {"Report generated on 12/12/2026 00:30"},
        {"", "Source: C:\\calls, \"night\""},
        {"Agent Jos\xe9\nline two"},
        {},
        {"Name", "Count", ""},
        {"Bob", "3", ""},
        {"Ann", "5\" tall", ""},
    };
    EXPECT_EQ(expected, rows);

    EXPECT_EQ(bytes, Export(report, "again.csv")) << "a second run writes the same file";
}

TEST_F(CsvExportTest, ATableOverSeveralPagesWritesItsHeaderOnceAndEveryRowOnItsOwnLines) {
    CSmallReport report;
    report.Add(Csv(MakeText("Calls of the week", 0, 0)), 1);
    STableSpec spec;
    spec.left = 50;
    spec.top = 0;
    spec.header = {"Name", "Count", "Path"};
    spec.secondLine = 1;
    spec.rows = {{"Bob", "3", "C:\\a.zel"},
                 {"Ann", "5", "C:\\b.zel"},
                 {"Cy", "1", "C:\\c.zel"},
                 {"Di", "2", "C:\\d.zel"},
                 {"Ed", "4", "C:\\e.zel"}};
    spec.footer = {"Total", "15"};
    // A page holds the header and two rows of two lines each.
    CRPTTable* table = MakeTable(spec);
    const int pageHeight =
        table->GetHeaderRows()[0].rect.Height() + 2 * table->GetBodyRows()[0].rect.Height();
    report.Add(Csv(table), 1, pageHeight);
    ASSERT_EQ(4u, report.Steps().size());
    // The next page's heading stands where the first page's did.
    report.Add(Csv(MakeText("Printed by the night shift", 0, 0)), 3);

    EXPECT_EQ("Calls of the week\r\n"
              "\r\n"
              "\"Name\",\"Count\",\"Path\",\r\n"
              "\"Bob\",\"3\",\r\n"
              ",,\"C:\\a.zel\",\r\n"
              "\"Ann\",\"5\",\r\n"
              ",,\"C:\\b.zel\",\r\n"
              "\"Cy\",\"1\",\r\n"
              ",,\"C:\\c.zel\",\r\n"
              "\"Di\",\"2\",\r\n"
              ",,\"C:\\d.zel\",\r\n"
              "\"Ed\",\"4\",\r\n"
              ",,\"C:\\e.zel\",\r\n"
              "\"Total\",\"15\",\r\n"
              "Printed by the night shift",
              Export(report, "split.csv"));
}

TEST_F(CsvExportTest, ALocaleThatWritesMoneyWithACommaSeparatesFieldsWithSemicolons) {
    EXPECT_EQ(",", CsvSeparatorForDecimalPoint("."));
    EXPECT_EQ(";", CsvSeparatorForDecimalPoint(","));
    EXPECT_EQ(";", CsvSeparatorForDecimalPoint("'"));

    const std::string separator = CsvSeparatorForDecimalPoint(",");
    CSmallReport report;
    report.Add(Attach(MakeText("Average", 0, 0), new CConvertText2Csv(separator)), 1);
    report.Add(Attach(MakeText("1,50", 100, 0), new CConvertText2Csv(separator)), 1);
    report.Add(Attach(MakeText("a;b", 200, 0), new CConvertText2Csv(separator)), 1);
    STableSpec spec;
    spec.header = {"Name", "Cost"};
    spec.rows = {{"Bob", "2,75"}};
    report.Add(Attach(MakeTable(spec), new CConvertTable2Csv(separator)), 1);

    EXPECT_EQ("Average;1,50;\"a;b\"\r\n\r\n\"Name\";\"Cost\";\r\n\"Bob\";\"2,75\";",
              Export(report, "semicolons.csv"));
    const Rows expected = {
        {"Average", "1,50", "a;b"}, {}, {"Name", "Cost", ""}, {"Bob", "2,75", ""}};
    EXPECT_EQ(expected, ReportReaders::ReadCsvFile(m_folder.File("semicolons.csv"), ';'));
}

TEST_F(CsvExportTest, ARunEndsWhateverItsLastComponentAndFailuresAreReported) {
    // The last placement is a line, which has no CSV converter: the run is
    // still ended and the file complete.
    {
        CSmallReport report;
        report.Add(Csv(MakeText("Calls", 0, 0)), 1);
        report.Add(new CLine, 2);
        EXPECT_EQ("Calls", Export(report, "line last.csv"));
    }

    // Converters take only a CSV descriptor with an open file and their own class.
    const std::string xlsPath = m_folder.File("other.xls");
    CSpecConvertDscr<CXlsConvertDescriptor> xls(new CXlsConvertDescriptor);
    ASSERT_TRUE(xls.GetDescriptor()->Open(xlsPath));
    CSpecConvertDscr<CCsvConvertDescriptor> unopened(new CCsvConvertDescriptor);
    const std::string csvPath = m_folder.File("wrong class.csv");
    CSpecConvertDscr<CCsvConvertDescriptor> csv(new CCsvConvertDescriptor);
    ASSERT_TRUE(csv.GetDescriptor()->Open(csvPath));
    CSpecConvertDscr<CCsvConvertDescriptor> empty(nullptr);
    std::unique_ptr<CRPTText> text(MakeText("Calls", 0, 0));
    CLine line;
    SConvertContext context;
    context.last = 1;
    CConvertText2Csv textConverter;
    CConvertTable2Csv tableConverter;
    struct {
        CConverter* converter;
        CComponent* component;
        CConvertDescriptor* descriptor;
    } const refused[] = {
        {&textConverter, text.get(), &xls},   {&textConverter, text.get(), &unopened},
        {&textConverter, text.get(), &empty}, {&textConverter, text.get(), nullptr},
        {&textConverter, &line, &csv},        {&tableConverter, text.get(), &csv},
        {&tableConverter, &line, &xls},
    };
    for (const auto& call : refused)
        EXPECT_EQ(0, call.converter->Convert(call.component, call.descriptor, context));
    EXPECT_TRUE(xls.FinishRun()) << xls.GetError();
    EXPECT_EQ(16u, ReadWholeFile(xlsPath).size()) << "the XLS file holds no cell";
    EXPECT_TRUE(csv.FinishRun());
    EXPECT_EQ("", ReadWholeFile(csvPath));

    EXPECT_FALSE(unopened.FinishRun()) << "a descriptor never opened has written nothing";
    EXPECT_NE("", unopened.GetError());
    EXPECT_FALSE(empty.FinishRun());
    EXPECT_NE("", empty.GetError());

    // A file that cannot be created: Open and the run's end say why, leaving
    // the file to be named by the one who tells the user, and the converters
    // write nothing.
    const std::string missing = m_folder.File("no such folder\\report.csv");
    CSpecConvertDscr<CCsvConvertDescriptor> broken(new CCsvConvertDescriptor);
    EXPECT_FALSE(broken.GetDescriptor()->Open(missing));
    const std::string error = broken.GetError();
    EXPECT_EQ("The file cannot be created: the folder does not exist.", error);
    EXPECT_EQ(0, textConverter.Convert(text.get(), &broken, context));
    EXPECT_FALSE(broken.FinishRun());
    EXPECT_EQ(error, broken.GetError());
    EXPECT_FALSE(FileExists(missing));

    // The run's end is reported once more, unchanged, when asked again, and a
    // new run starts clean.
    CSmallReport report;
    report.Add(Csv(MakeText("Calls", 0, 0)), 1);
    const std::string path = m_folder.File("twice.csv");
    CSpecConvertDscr<CCsvConvertDescriptor> descriptor(new CCsvConvertDescriptor);
    ASSERT_TRUE(descriptor.GetDescriptor()->Open(path));
    EXPECT_TRUE(report.Export(kExportCsv, &descriptor));
    EXPECT_TRUE(descriptor.FinishRun());
    EXPECT_EQ("", descriptor.GetError());
    ASSERT_TRUE(WriteWholeFile(path, "kept"));
    ASSERT_TRUE(descriptor.GetDescriptor()->Open(path));
    EXPECT_EQ(1, textConverter.Convert(text.get(), &descriptor, SConvertContext()));
    EXPECT_EQ("kept", ReadWholeFile(path)) << "an unfinished run leaves the old file";
    EXPECT_TRUE(descriptor.FinishRun());
    EXPECT_EQ("Calls", ReadWholeFile(path));

    // A table that a run left without its last placement writes its header
    // again in the next run, wherever its first part now stands.
    CSmallReport moved;
    STableSpec spec;
    spec.top = 0;
    spec.header = {"Name"};
    spec.rows = {{"a"}};
    CComponent* table = Csv(MakeTable(spec));
    moved.Add(table, 1);
    moved.Add(Csv(MakeText("Calls", 0, 0)), 2);
    EXPECT_EQ("\r\n\r\n\"Name\",\r\n\"a\",\r\nCalls", Export(moved, "first place.csv"));
    const std::string movedPath = m_folder.File("moved.csv");
    CSpecConvertDscr<CCsvConvertDescriptor> later(new CCsvConvertDescriptor);
    ASSERT_TRUE(later.GetDescriptor()->Open(movedPath));
    SConvertContext third = moved.Steps()[0].context;
    third.pageNumber = 3;
    third.pageCount = 3;
    third.last = 1;
    EXPECT_EQ(1, table->Convert(kExportCsv, &later, third));
    EXPECT_TRUE(later.FinishRun()) << later.GetError();
    EXPECT_EQ("\r\n\r\n\"Name\",\r\n\"a\",", ReadWholeFile(movedPath));
}

TEST_F(CsvExportTest, AReportExportedThroughItsPagesHoldsEveryRowOnceAndEndsAfterAChart) {
    CReportModel model;
    model.AddComponent(0, Csv(MakeText("ZEL Moxel Calls Report", 0, 0)));
    model.AddComponent(0, Csv(MakeText("Total Calls:", 0, 40)));
    model.AddComponent(0, Csv(MakeText("60", 200, 40)));
    STableSpec spec;
    spec.header = {"Name", "Count"};
    for (int i = 0; i < 60; ++i)
        spec.rows.push_back({"agent " + std::to_string(i), std::to_string(i)});
    model.AddComponent(1, Csv(MakeTable(spec, model.GetContent())));
    // Last comes a component without a CSV converter, as a chart is.
    model.AddComponent(2, new CLine);
    const std::string path = m_folder.File("model.csv");
    auto* descriptor = new CCsvConvertDescriptor;
    ASSERT_TRUE(model.SetConvertDescriptor(
        kExportCsv, new CSpecConvertDscr<CCsvConvertDescriptor>(descriptor)));
    model.Paginate();
    ASSERT_GE(model.GetPageCount(), 4) << "the table spans two pages or more";

    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(descriptor->Open(path));
        ASSERT_EQ(1, model.Export(kExportCsv)) << descriptor->GetError();
        Rows expected = {
            {"ZEL Moxel Calls Report"}, {"Total Calls:", "60"}, {}, {"Name", "Count", ""}};
        for (int i = 0; i < 60; ++i)
            expected.push_back({"agent " + std::to_string(i), std::to_string(i), ""});
        EXPECT_EQ(expected, ReportReaders::ReadCsvFile(path)) << "run " << run;
    }

    // A file that cannot be created fails the export.
    ASSERT_FALSE(descriptor->Open(m_folder.File("no such folder\\model.csv")));
    EXPECT_EQ(0, model.Export(kExportCsv));
    EXPECT_NE("", descriptor->GetError());
}

// A Caller ID, an agent or a comment that a spreadsheet would take for a
// formula is written after an apostrophe, so that LibreOffice Calc (read here
// through its headless conversion, which evaluates formulas as opening the
// file does) shows it as the text it is; numbers, lengths, percentages and
// phone numbers are written as they were and read back as before.
TEST_F(CsvExportTest, FieldsThatASpreadsheetWouldEvaluateReadBackAsText) {
    struct SCase {
        const char* cell;
        // The field in the file; LibreOffice's own CSV of what it read, text
        // quoted and numbers not (none: as it reads the cell written plainly).
        const char* written;
        const char* readBack;
    };
    const SCase cases[] = {
        {"=1+1", "\"'=1+1\"", "\"'=1+1\""},
        {"=HYPERLINK(\"http://x.test\",\"y\")", "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"y\"\")\"",
         "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"y\"\")\""},
        {"+1+1", "\"'+1+1\"", "\"'+1+1\""},
        {"-2+3", "\"'-2+3\"", "\"'-2+3\""},
        {"+1-555-0100", "\"'+1-555-0100\"", "\"'+1-555-0100\""},
        {"@SUM(1,2)", "\"'@SUM(1,2)\"", "\"'@SUM(1,2)\""},
        {"\t=1+1", "\"'\t=1+1\"", "\"'\t=1+1\""},
        {"+49 30 1234", "\"+49 30 1234\"", nullptr},
        {">0412 555 019", "\">0412 555 019\"", nullptr},
        {"00:01:30", "\"00:01:30\"", nullptr},
        {"-00:01:30", "\"-00:01:30\"", nullptr},
        {"+12%", "\"+12%\"", nullptr},
        {"-5", "\"-5\"", "-5"},
        {"12", "\"12\"", "12"},
        {"-", "\"-\"", nullptr},
        {"a=b", "\"a=b\"", nullptr},
    };
    CSmallReport report;
    // A text outside a table: written unquoted, the apostrophe all the same.
    report.Add(Csv(MakeText("=2*3", 0, 0)), 1);
    STableSpec spec;
    spec.header = {"Caller ID"};
    for (const SCase& c : cases)
        spec.rows.push_back({c.cell});
    report.Add(Csv(MakeTable(spec)), 1);
    const std::string bytes = Export(report, "formulas.csv");
    std::string expected = "'=2*3\r\n\r\n\"Caller ID\",";
    // The same cells as they were written before: quoted, nothing else.
    std::string plain = "=2*3\r\n\r\n\"Caller ID\",";
    for (const SCase& c : cases) {
        expected += std::string("\r\n") + c.written + ",";
        std::string quoted = c.cell;
        for (size_t at = quoted.find('"'); at != std::string::npos; at = quoted.find('"', at + 2))
            quoted.insert(at, 1, '"');
        plain += "\r\n\"" + quoted + "\",";
    }
    EXPECT_EQ(expected, bytes);
    ASSERT_TRUE(WriteWholeFile(m_folder.File("plain.csv"), plain));

    // Text cells quoted, numbers not, as Calc read them.
    const std::vector<std::string> read = ReportReaders::LibreOfficeConvert(
        {m_folder.File("formulas.csv"), m_folder.File("plain.csv")},
        "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "csv", m_folder.File("calc\\"));
    ASSERT_EQ(2u, read.size());
    ASSERT_NE("", read[0]);
    ASSERT_NE("", read[1]);
    const auto lines = [](const std::string& path) {
        std::vector<std::string> result;
        std::string text = ReportReaders::ReadTextAsAnsi(path);
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        for (size_t start = 0, end; start < text.size(); start = end + 1) {
            end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            // The first field alone: the table's trailing separators make an
            // empty second column.
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == ',')
                line.pop_back();
            result.push_back(line);
        }
        return result;
    };
    const std::vector<std::string> ours = lines(read[0]);
    const std::vector<std::string> before = lines(read[1]);
    ASSERT_EQ(3 + std::size(cases), ours.size());
    ASSERT_EQ(ours.size(), before.size());
    EXPECT_EQ("\"'=2*3\"", ours[0]);
    EXPECT_EQ("6", before[0]) << "written plainly, Calc computes it";
    EXPECT_EQ("2", before[3]) << "written plainly, Calc computes it";
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].cell);
        EXPECT_EQ(cases[i].readBack != nullptr ? cases[i].readBack : before[3 + i], ours[3 + i]);
        if (cases[i].readBack == nullptr) {
            EXPECT_EQ('"', ours[3 + i].front()) << "a text, as before";
        }
    }
}

} // namespace
