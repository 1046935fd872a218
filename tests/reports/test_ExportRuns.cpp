// test_ExportRuns.cpp: two export runs of one format in one process at the
// same time, interleaved on one thread or side by side on two: each run
// writes the very file that it writes alone.
#include "native/gtest.h"

#include "PdfReadBack.h"
#include "XlsCsvFixtures.h"
#include "reports/CsvExport.h"
#include "reports/PdfConvertDescriptor.h"
#include "reports/PdfConverters.h"
#include "reports/RtfConvertDescriptor.h"
#include "reports/RtfConverters.h"
#include "reports/XlsExport.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <cstdio>
#include <functional>

using namespace XlsCsvFixtures;

namespace {

// The cover's texts, as the kind of both reports names them.
enum ETextId {
    kTitle = 3001,
    kDate = 3019,
    kNotesCaption = 3020,
    kNotes = 3021,
    kSummaryHeading = 3002,
    kCaption = 3003,
    kValue = 3004,
};
const int kDayTable = 100;
const int kWeekTable = 200;

// A cover with a summary, the day's table as the calls list and the week's
// as rows of its geometry: layouts that carry rows and header flags from one
// call into the next.
SReportKind Kind() {
    SReportKind kind;
    kind.rtfHeader = kRtfCoverHeader;
    kind.rtfTableFirstHeader = kRtfCallsListHeader;
    kind.rtfTexts = kRtfCoverTexts;
    kind.rtfTables.others = kRtfCallsList;
    kind.rtfTables.byTableId[kWeekTable] = kRtfScoreRows;
    kind.coverTexts = {{kTitle, kCoverTitle},
                       {kDate, kCoverDate},
                       {kNotesCaption, kCoverNotesCaption},
                       {kNotes, kCoverNotes},
                       {kSummaryHeading, kCoverSummaryHeading},
                       {kCaption, kCoverCaption},
                       {kValue, kCoverValue}};
    return kind;
}

// One format: its index, and its descriptor, made for the kind and opened on
// a path.
struct SFormat {
    const char* name;
    int index;
    std::function<CConvertDescriptor*()> make;
    std::function<bool(CConvertDescriptor*, const std::string&)> open;
};

const SFormat kFormats[] = {
    {"RTF", kExportRtf,
     [] {
         return new CSpecConvertDscr<CRtfConvertDescriptor>(
             new CRtfConvertDescriptor(Kind(), nullptr));
     },
     [](CConvertDescriptor* d, const std::string& path) {
         return GetFormatDescriptor<CRtfConvertDescriptor>(d)->Open(path, "") == 1;
     }},
    {"CSV", kExportCsv,
     [] { return new CSpecConvertDscr<CCsvConvertDescriptor>(new CCsvConvertDescriptor(Kind())); },
     [](CConvertDescriptor* d, const std::string& path) {
         return GetFormatDescriptor<CCsvConvertDescriptor>(d)->Open(path);
     }},
    {"XLS", kExportXls,
     [] { return new CSpecConvertDscr<CXlsConvertDescriptor>(new CXlsConvertDescriptor); },
     [](CConvertDescriptor* d, const std::string& path) {
         return GetFormatDescriptor<CXlsConvertDescriptor>(d)->Open(path);
     }},
};

// The component with its converters of every format here; the CSV ones
// with "," whatever the user's locale.
CComponent* Convertible(CComponent* component) {
    if (dynamic_cast<CRPTTable*>(component) != nullptr) {
        component->AddConverter(kExportRtf, new CConvertTable2Rtf);
        component->AddConverter(kExportCsv, new CConvertTable2Csv(","));
        component->AddConverter(kExportXls, new CConvertTable2Xls);
        component->AddConverter(kExportPdf, new CConverTable2Pdf);
    } else {
        component->AddConverter(kExportRtf, new CConvertText2Rtf);
        component->AddConverter(kExportCsv, new CConvertText2Csv(","));
        component->AddConverter(kExportXls, new CConvertText2Xls);
        component->AddConverter(kExportPdf, new CConvertText2Pdf);
    }
    return component;
}

CComponent* Text(int id, const std::string& text, int left, int top) {
    CRPTText* component = MakeText(text, left, top);
    component->SetTextId(id);
    return Convertible(component);
}

// A table of rows that name their row and column after the prefix.
CRPTTable* Table(int id, int top, const std::vector<std::string>& header, const char* prefix,
                 int rows) {
    STableSpec spec;
    spec.tableId = id;
    spec.top = top;
    spec.header = header;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row;
        for (size_t c = 0; c < header.size(); ++c)
            row.push_back(prefix + std::to_string(r) + "-" + std::to_string(c));
        spec.rows.push_back(row);
    }
    CRPTTable* table = MakeTable(spec);
    Convertible(table);
    return table;
}

// The height of a page that holds the table's header and three rows.
int PageOfThreeRows(const CRPTTable& table) {
    return table.GetHeaderRows()[0].rect.Height() + 3 * table.GetBodyRows()[0].rect.Height();
}

// Two reports of the kind that differ in every text and place: their cover
// rows fall where the other's do not, and both tables go over pages.
void BuildDay(CSmallReport& report) {
    report.Add(Text(kTitle, "Day report", 0, 0), 1);
    report.Add(Text(kDate, "15.12.2026", 300, 0), 1);
    report.Add(Text(kNotesCaption, "Notes:", 0, 40), 1);
    report.Add(Text(kNotes, "day notes", 100, 40), 1);
    report.Add(Text(kSummaryHeading, "Summary:", 0, 80), 1);
    report.Add(Text(kCaption, "Calls:", 0, 100), 1);
    report.Add(Text(kValue, "12", 200, 100), 1);
    CRPTTable* table = Table(kDayTable, 140, {"#", "File", "Agent"}, "day-", 8);
    report.Add(table, 2, PageOfThreeRows(*table));
    report.Add(Text(0, "end of day", 0, 0), 5);
}

void BuildWeek(CSmallReport& report) {
    report.Add(Text(kTitle, "Week report", 0, 20), 1);
    report.Add(Text(kCaption, "Agents:", 0, 40), 1);
    report.Add(Text(kValue, "7", 200, 40), 1);
    report.Add(Text(kCaption, "Hours:", 0, 60), 1);
    report.Add(Text(kValue, "40", 200, 60), 1);
    report.Add(Text(0, "week note", 100, 0), 1);
    CRPTTable* table = Table(kWeekTable, 120, {"Agent", "Score"}, "week-", 7);
    report.Add(table, 2, PageOfThreeRows(*table));
}

// The bytes of an RTF, CSV or XLS file as a message shows them.
std::string Printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            text += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
    }
    return text;
}

// The file holds the bytes; else where it first differs from them.
::testing::AssertionResult Holds(const std::string& path, const std::string& expected) {
    const std::string bytes = ReadWholeFile(path);
    if (bytes == expected)
        return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
        ++at;
    return ::testing::AssertionFailure()
           << path << " (" << bytes.size() << " bytes, " << expected.size()
           << " expected) differs from byte " << at << " on: \"" << Printable(bytes.substr(at, 40))
           << "\" in place of \"" << Printable(expected.substr(at, 40)) << "\"";
}

// One run: the report, the descriptor it writes into and its path.
struct SRun {
    CSmallReport* report;
    std::unique_ptr<CConvertDescriptor> descriptor;
    std::string path;
    size_t next = 0;

    bool Done() const { return next == report->Steps().size(); }
    // Opens the descriptor before the first step, ends the run after the last.
    void Step(const SFormat& format) {
        if (next == 0) {
            EXPECT_TRUE(format.open(descriptor.get(), path)) << path;
        }
        report->ExportStep(next++, format.index, descriptor.get());
        if (Done()) {
            EXPECT_TRUE(descriptor->FinishRun()) << descriptor->GetError();
        }
    }
};

class ExportRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildDay(m_day);
        BuildWeek(m_week);
        ASSERT_GE(ContinuedParts(m_day), 2) << "the day's table over three pages or more";
        ASSERT_GE(ContinuedParts(m_week), 2) << "the week's table over three pages or more";
    }

    static int ContinuedParts(const CSmallReport& report) {
        int parts = 0;
        for (const SStep& step : report.Steps())
            parts += step.context.continued;
        return parts;
    }

    // The report exported alone into a new file; the file's bytes.
    std::string Alone(const SFormat& format, CSmallReport& report, const std::string& name) {
        std::unique_ptr<CConvertDescriptor> descriptor(format.make());
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(format.open(descriptor.get(), path));
        EXPECT_TRUE(report.Export(format.index, descriptor.get())) << descriptor->GetError();
        return ReadWholeFile(path);
    }

    SRun Run(const SFormat& format, CSmallReport& report, const std::string& name) {
        return SRun{&report, std::unique_ptr<CConvertDescriptor>(format.make()),
                    m_folder.File(name)};
    }

    CTempFolder m_folder;
    CSmallReport m_day;
    CSmallReport m_week;
};

// Each run's steps in the order the schedule gives: "alternate" one step of
// each in turn; "nested" the second run whole within the first one's middle.
void Interleave(const SFormat& format, SRun& first, SRun& second, bool nested) {
    const size_t middle = first.report->Steps().size() / 2;
    while (!first.Done() || !second.Done()) {
        const bool firstTurn = nested
                                   ? first.next < middle || second.Done()
                                   : !first.Done() && (first.next <= second.next || second.Done());
        (firstTurn ? first : second).Step(format);
    }
}

TEST_F(ExportRunsTest, TwoInterleavedRunsEachWriteTheFileTheyWriteAlone) {
    for (const SFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string day = Alone(format, m_day, "day alone");
        const std::string week = Alone(format, m_week, "week alone");
        // The reports show in their files and only there, so that the
        // comparisons below compare what each report wrote.
        EXPECT_NE(std::string::npos, day.find("Day report"));
        EXPECT_NE(std::string::npos, day.find("day-7-2"));
        EXPECT_EQ(std::string::npos, day.find("week"));
        EXPECT_NE(std::string::npos, week.find("Week report"));
        EXPECT_NE(std::string::npos, week.find("week-6-1"));
        EXPECT_EQ(std::string::npos, week.find("day"));

        for (const bool nested : {false, true}) {
            SCOPED_TRACE(nested ? "nested" : "alternate");
            // Two reports at once, and one report into two files at once.
            SRun dayRun = Run(format, m_day, "day");
            SRun weekRun = Run(format, m_week, "week");
            Interleave(format, dayRun, weekRun, nested);
            EXPECT_TRUE(Holds(dayRun.path, day));
            EXPECT_TRUE(Holds(weekRun.path, week));

            SRun dayAgain = Run(format, m_day, "day again");
            SRun dayTwice = Run(format, m_day, "day twice");
            Interleave(format, dayAgain, dayTwice, nested);
            EXPECT_TRUE(Holds(dayAgain.path, day));
            EXPECT_TRUE(Holds(dayTwice.path, day));
        }
    }
}

// A PDF file holds its creation time, so runs compare by what a reader finds:
// the outline, where each table's first part opens a root, and every page's
// text.
TEST_F(ExportRunsTest, TwoInterleavedPdfRunsOfOneReportEachOutlineAndShowItAll) {
    const SFormat pdf{
        "PDF", kExportPdf,
        [] { return new CSpecConvertDscr<CPdfConvertDescriptor>(new CPdfConvertDescriptor); },
        [](CConvertDescriptor* d, const std::string& path) {
            return GetFormatDescriptor<CPdfConvertDescriptor>(d)->Open(path);
        }};
    Alone(pdf, m_day, "day alone.pdf");
    const std::string alone = m_folder.File("day alone.pdf");
    const std::vector<std::string> outline = PdfReadBack::Outline(alone);
    const std::vector<std::string> pages = PdfReadBack::PageTexts(alone);
    ASSERT_GE(outline.size(), 2u);
    ASSERT_GE(pages.size(), 3u);
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "nested" : "alternate");
        SRun first = Run(pdf, m_day, "day first.pdf");
        SRun second = Run(pdf, m_day, "day second.pdf");
        Interleave(pdf, first, second, nested);
        for (const SRun* run : {&first, &second}) {
            EXPECT_EQ(outline, PdfReadBack::Outline(run->path)) << run->path;
            EXPECT_EQ(pages, PdfReadBack::PageTexts(run->path)) << run->path;
        }
    }
}

// Runs the report into the file again and again on a thread of its own,
// once the go is given; counts the runs whose file differs from the one given.
struct SRepeatedRuns {
    const SFormat* format;
    CSmallReport* report;
    std::string path;
    std::string expected;
    HANDLE go;
    int differing = 0;

    static DWORD WINAPI Body(void* self) {
        auto* repeated = static_cast<SRepeatedRuns*>(self);
        WaitForSingleObject(repeated->go, INFINITE);
        for (int i = 0; i < 100; ++i) {
            std::unique_ptr<CConvertDescriptor> descriptor(repeated->format->make());
            if (!repeated->format->open(descriptor.get(), repeated->path) ||
                !repeated->report->Export(repeated->format->index, descriptor.get()) ||
                ReadWholeFile(repeated->path) != repeated->expected)
                ++repeated->differing;
        }
        return 0;
    }
};

TEST_F(ExportRunsTest, RunsOnTwoThreadsAtOnceEachWriteTheFileTheyWriteAlone) {
    for (const SFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ASSERT_NE(nullptr, go);
        SRepeatedRuns day{&format, &m_day, m_folder.File("day"), Alone(format, m_day, "day alone"),
                          go};
        SRepeatedRuns week{&format, &m_week, m_folder.File("week"),
                           Alone(format, m_week, "week alone"), go};
        HANDLE threads[2] = {CreateThread(nullptr, 0, &SRepeatedRuns::Body, &day, 0, nullptr),
                             CreateThread(nullptr, 0, &SRepeatedRuns::Body, &week, 0, nullptr)};
        SetEvent(go);
        for (HANDLE thread : threads) {
            ASSERT_NE(nullptr, thread);
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        CloseHandle(go);
        EXPECT_EQ(0, day.differing) << "of 100 runs";
        EXPECT_EQ(0, week.differing) << "of 100 runs";
    }
}

} // namespace
