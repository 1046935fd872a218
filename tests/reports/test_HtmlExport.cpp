// test_HtmlExport.cpp: whole reports exported to HTML through the export walk
// and read back as a browser sees them: the cover texts in their frames, the
// calls list with its links and shading over several pages, every table kind,
// and the chart images beside the page, saved and mailed.
#include "native/gtest.h"

#include <algorithm>
#include <set>

#include "app/reports/ReportKinds.h"
#include "reports/CsvExport.h"
#include "reports/FileUrl.h"
#include "reports/Histogram.h"
#include "reports/HtmlConvertDescriptor.h"
#include "reports/HtmlConvertHistogram.h"
#include "reports/HtmlConvertTable.h"
#include "reports/HtmlConvertText.h"
#include "reports/Line.h"
#include "reports/RPTTable.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "reports/ReportModel.h"
#include "tests/reports/support/HtmlMarkup.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/HostTools.h"
#include "tests/support/TempFolder.h"

namespace {

using Texts = std::vector<std::string>;

// Hostile report texts: markup, quotes, entities, line breaks, accents.
const char kNote[] = "Call <b>back</b> & \"check\" 'it' \\ {x} ;,\r\nRen\xE9 M\xFC"
                     "ller &amp; \x80 5 < 6 > 4";

using HtmlMarkup::ClassOfCell;
using HtmlMarkup::InOneRow;
using ReportReaders::Collapsed;

// The page's texts without its title (the path) and without the blanks that
// stand in empty cells.
Texts ShownTexts(const ReportReaders::SHtmlFacts& facts) {
    // Index 0 holds the page's title, so the loop starts at 1, and an empty list of texts gives an
    // empty result. Each text equal to the blank that an empty cell reads back as is dropped too,
    // so the expected lists only need the real texts.
    Texts texts;
    for (size_t i = 1; i < facts.texts.size(); ++i)
        if (facts.texts[i] != "\xA0")
            texts.push_back(facts.texts[i]);
    return texts;
}

// The text goes into the content store under the id, and the component refers to it only by that
// id. The id therefore decides which cover slot the exporter treats the text as, while the
// rectangle and font height shape the layout. The HTML converter is registered under kExportHtml
// so the export walk can convert the component.
CRPTText* MakeText(CReportDataStore& content, int id, const std::string& text, const CRect& rect,
                   int height) {
    content.SetText(id, text);
    auto* component = new CRPTText;
    component->SetTextId(id);
    component->SetRect(rect);
    component->SetFontHeight(height);
    component->AddConverter(kExportHtml, new CConvertText2Html);
    return component;
}

// Column 0 marks a fixed cell whose text lives in the layout, such as header and footer captions.
// Any other column makes a data cell, which takes its text from the store column of that id; that
// is why body cells are built with empty text. Alignment defaults to 2, and body and footer cells
// pass 1.
SCellFormat Cell(const CRect& rect, const std::string& text, int column = 0, int alignment = 2) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = text;
    cell.columnId = column;
    cell.dataCell = column != 0 ? 1 : 0;
    cell.alignment = alignment;
    return cell;
}

// The id is what links the table to its rows in the store. The tests pass 0 for tables whose rows
// they never put in the store.
CRPTTable* MakeTable(int id, CTableLayout* layout) {
    auto* table = new CRPTTable;
    table->SetTableId(id);
    table->SetLayout(layout);
    table->AddConverter(kExportHtml, new CConvertTable2Html);
    return table;
}

// The header of the statistics table.
const Texts kStatisticsHeader = {"STATISTICS",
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
                                 "Call Length"};

// A table of one of the report kinds: header cells 100 wide, nine to a line;
// body cells 60 wide; every footer text on a line of its own, or with a
// footerSplit two to a line, split there.
CRPTTable* MakeKindTable(CReportDataStore& store, int id, const Texts& header, size_t bodyColumns,
                         const std::vector<Texts>& rows, const Texts& footer, int footerSplit = 0) {
    // The layout holds fixed header and footer cells plus one data cell per body column. The rows
    // go into the store under the table's id, which is where the exported table finds them.
    auto* layout = new CTableLayout;
    const int width = 100;
    for (size_t k = 0; k < header.size(); ++k) {
        // Header cells step right by 100 and wrap at 900. The tenth cell (k = 9) gets left 900 %
        // 900 = 0 and the eleventh gets 100, so the twenty-cell statistics header restarts at the
        // left edge at k = 9 and at k = 18.
        const int left = int(k) * width % 900;
        layout->AddCell(kTableHeader, Cell(CRect(left, 0, left + width, 20), header[k]));
    }
    // Body cell j is column j + 1, 60 wide, in the band from 20 to 40. With 12 columns the last
    // one spans 660 to 720.
    for (size_t j = 0; j < bodyColumns; ++j)
        layout->AddCell(kTableBody,
                        Cell(CRect(int(j) * 60, 20, int(j) * 60 + 60, 40), "", int(j) + 1, 1));
    for (size_t k = 0; k < footer.size(); ++k) {
        // Without a split, each footer text gets a full-width line of its own, 20 high, starting
        // at 40. The third text (k = 2) spans 80 to 100.
        if (footerSplit == 0) {
            layout->AddCell(kTableFooter, Cell(CRect(0, 40 + int(k) * 20, 900, 60 + int(k) * 20),
                                               footer[k], 0, 1));
            continue;
        }
        // With a split, texts pair up per line: even k takes 0 to footerSplit and odd k takes
        // footerSplit to 900, both at top 40 + (k / 2) * 20. With a split of 220, k = 3 lands at
        // 220..900 with top 60.
        const int top = 40 + int(k / 2) * 20;
        const CRect rect =
            k % 2 ? CRect(footerSplit, top, 900, top + 20) : CRect(0, top, footerSplit, top + 20);
        layout->AddCell(kTableFooter, Cell(rect, footer[k], 0, 1));
    }
    // The store's columns use the same ids 1..bodyColumns as the body cells, so each data cell
    // finds its values. Each row sets every column and is then committed by AddRow. Every row must
    // hold at least bodyColumns texts, since row[j] is read without a check.
    store.AddTable(id);
    for (size_t j = 0; j < bodyColumns; ++j)
        store.AddColumn(id, int(j) + 1);
    for (const Texts& row : rows) {
        for (size_t j = 0; j < bodyColumns; ++j)
            store.SetCell(id, int(j) + 1, row[j]);
        store.AddRow(id);
    }
    return MakeTable(id, layout);
}

// The calls list of a custom report: a call is two lines of cells.
CRPTTable* MakeCallsTable(CReportDataStore& store, const std::vector<Texts>& calls) {
    // The fixed table id 100 and columns 1004 to 1012 tie the nine body cells to the store. A
    // call's nine texts go in cell order: number, file path, user, date, caller, length, comment,
    // size, and a last short text.
    auto* layout = new CTableLayout;
    const char* captions[] = {"#", "File Name", "User ID", "Date and Time", "Caller ID", "Length"};
    const int edges[] = {0, 50, 200, 350, 500, 620, 700};
    // The title spans the whole 700 width on the first 18-high line. Caption i below it spans
    // edges[i] to edges[i + 1]; for example, "Date and Time" runs from 350 to 500.
    layout->AddCell(kTableHeader, Cell(CRect(0, 0, 700, 18), "CALLS"));
    for (int i = 0; i < 6; ++i)
        layout->AddCell(kTableHeader, Cell(CRect(edges[i], 18, edges[i + 1], 36), captions[i]));
    // The first body cell spans both lines (36 to 72), so the number stands beside the call's two
    // lines. The second line has one wide cell from 50 to 500, then two cells under the Caller ID
    // and Length columns.
    const CRect body[] = {
        CRect(0, 36, 50, 72),    CRect(50, 36, 200, 54),  CRect(200, 36, 350, 54),
        CRect(350, 36, 500, 54), CRect(500, 36, 620, 54), CRect(620, 36, 700, 54),
        CRect(50, 54, 500, 72),  CRect(500, 54, 620, 72), CRect(620, 54, 700, 72)};
    for (int i = 0; i < 9; ++i) {
        SCellFormat cell = Cell(body[i], "", 1004 + i, 1);
        // Only the second cell, the file path, is a link. The calls test reads the links back and
        // expects exactly one per call, in call order.
        cell.link = i == 1 ? 1 : 0;
        layout->AddCell(kTableBody, cell);
    }
    store.AddTable(100);
    for (int i = 0; i < 9; ++i)
        store.AddColumn(100, 1004 + i);
    // Each call must hold nine texts, one per column, and becomes one store row.
    for (const Texts& call : calls) {
        for (int i = 0; i < 9; ++i)
            store.SetCell(100, 1004 + i, call[size_t(i)]);
        store.AddRow(100);
    }
    return MakeTable(100, layout);
}

// Registers the page for a run into folder\name.html and exports the model.
struct SExport {
    // Export's return value; the tests treat 1 as a finished page and 0 as a failed run.
    int result = 0;
    // The descriptor's error text after the run, printed when a check fails.
    std::string error;
    // Path of the written page: folder, name and ".html" joined as plain strings, so the folder
    // must end with its separator.
    std::string page;
    // Files the descriptor lists as attachments; the tests expect entries only in mail mode.
    std::vector<std::string> attachments;
};

// The application's kinds give the builders' tables the same layouts; the
// agent summary's places the charts of its grid too, and the custom report's
// names the texts of its cover.
SReportKind PageKind() {
    // Starts from the agent summary's kind, which places the charts of its grid, and swaps in the
    // custom report's cover text ids. One page kind then serves each test's cover, tables and
    // charts alike.
    SReportKind kind = ReportKindOf(kReportAgentSummary);
    kind.coverTexts = ReportKindOf(kReportCustom).coverTexts;
    return kind;
}

SExport ExportHtml(CReportModel& model, const std::string& folder, const std::string& name,
                   int mail = 0, bool setFolder = true) {
    // The descriptor is handed to the model inside the wrapper. The raw pointer stays in use to
    // set modes before the run and to read the attachments after it.
    auto* html = new CHtmlConvertDescriptor(PageKind());
    model.SetConvertDescriptor(kExportHtml, new CSpecConvertDscr<CHtmlConvertDescriptor>(html));
    SExport run;
    // With an empty name the page is folder + ".html". A mail test below uses this case for a page
    // with no name for an image folder.
    run.page = folder + name + ".html";
    html->SetMailMode(mail);
    // Leaving the folder unset lets the descriptor choose where images go; a test expects them in
    // a subfolder named after the page.
    if (setFolder)
        html->SetFolder(folder);
    // Open has to come before Paginate and Export. The second argument is the page's name, which
    // carries its ".html" suffix only in mail mode.
    html->Open(run.page, mail ? name + ".html" : name);
    model.Paginate();
    run.result = model.Export(kExportHtml);
    // The error is read through the model's descriptor after Export, so it is this run's error.
    run.error = model.GetConvertDescriptor(kExportHtml)->GetError();
    run.attachments = html->GetAttachments();
    return run;
}

// The markup of a cell's text: it follows the cell's tag on a line of its own.
std::string CellText(const std::string& text) {
    // Anchoring on the line break before the text and the closing tag after it means a search for
    // "Source:" matches only a cell whose whole text is "Source:". A longer text that merely
    // contains it does not match.
    return "\n" + text + "</td>";
}

using ReportReaders::Count;

CHistogram* MakeChart(CReportDataStore& content, int key, const std::string& title, int points,
                      int type = 0, bool legend = false) {
    // Point values cycle from 3 to 9, since point i gets 3 + i % 7; point 8, for instance, has 4.
    // Labels run "User 1" upward. With zero points the series is empty, which a test uses for a
    // chart that has no image.
    CSeries series;
    for (int i = 0; i < points; ++i) {
        SSeriesPoint point;
        point.value = 3 + i % 7;
        point.label = "User " + std::to_string(i + 1);
        series.push_back(point);
    }
    content.SetSeries(key, series);
    auto* chart = new CHistogram;
    chart->SetDataKey(key);
    chart->SetTitle(title);
    chart->SetType(type);
    // Every written image is checked against this 340 by 250 size.
    chart->SetRect(CRect(0, 0, 340, 250));
    chart->SetPlotArea(CRect(50, 30, 300, 120));
    // The tests ask for a legend only together with 40 points, so that the legend continues over
    // further image pages.
    if (legend)
        chart->SetLegend(1, "Agents");
    chart->AddConverter(kExportHtml, new ConvertHistogram2Html);
    return chart;
}

// The file an image source of the page names, relative to the page's folder.
std::string PathFromSource(const std::string& folder, const std::string& source) {
    // Turns an image source from the page back into a file path. Each "%XX" becomes the byte with
    // that hex value, '/' becomes '\\', and the bytes, read as UTF-8, are converted to the host's
    // ANSI code page before the folder is prefixed. For example, "page/Call%20Volume.jpeg" becomes
    // folder + "page\\Call Volume.jpeg".
    std::string utf8;
    for (size_t i = 0; i < source.size(); ++i) {
        // A '%' is decoded only when two characters follow it; otherwise it is copied as it is.
        // std::stoi throws on characters that are not hex, which fails the test.
        if (source[i] == '%' && i + 2 < source.size()) {
            utf8 += char(std::stoi(source.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            utf8 += source[i] == '/' ? '\\' : source[i];
        }
    }
    return folder + HostTools::AnsiFromUtf8(utf8);
}

// tidy's complaints about the nesting of tables, rows and cells.
std::string StructureWarnings(const std::string& page) {
    // Runs tidy over the page and appends its whole output once for each of four phrases about
    // missing, unexpected or misplaced tags, so one problem can repeat the output. An empty result
    // means tidy ran and printed none of those phrases; a failed tidy run always gives a non-empty
    // message.
    const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(page);
    std::string warnings;
    for (const char* what :
         {"missing <", "discarding unexpected", "inserting implicit", "isn't allowed"})
        if (tidy.output.find(what) != std::string::npos)
            warnings += tidy.output;
    return tidy.ok ? warnings : "tidy failed: " + tidy.output;
}

class HtmlExport : public ::testing::Test {};

// The cover texts of a custom report: title, date, optional notes, summary
// heading and caption and value pairs.
void AddCover(CReportModel& model, const Texts& labels, const Texts& values, bool notes,
              int section = 1) {
    // Each text gets its cover id, which is how the exporter tells title, date, notes and summary
    // apart. The rectangles put the title and date on one line and each summary caption beside its
    // value.
    model.AddComponent(section, MakeText(model.GetContent(), kCoverTitleText,
                                         "ZEL Moxel Calls Report", CRect(0, 0, 300, 30), 23));
    model.AddComponent(section, MakeText(model.GetContent(), kCoverDateText, "12 December 2026",
                                         CRect(450, 0, 700, 17), 15));
    // The notes pair is optional, and leaving it out lowers how many texts the cover frame may
    // hold, as the frame test counts.
    if (notes) {
        model.AddComponent(section, MakeText(model.GetContent(), kCoverNotesCaptionText,
                                             "Notes:", CRect(80, 150, 300, 170), 15));
        model.AddComponent(section, MakeText(model.GetContent(), kCoverNotesText, kNote,
                                             CRect(80, 170, 700, 190), 15));
    }
    model.AddComponent(section, MakeText(model.GetContent(), kCoverSummaryHeadingText,
                                         "Report Summary:", CRect(95, 310, 500, 336), 20));
    // Summary pairs use consecutive ids: the caption is kCoverFirstSummaryCaption + 2i and the
    // value one more. Rows are 17 high from 351, so the third pair (i = 2) sits at 385. values
    // must have at least as many entries as labels.
    for (size_t i = 0; i < labels.size(); ++i) {
        const int top = 351 + 17 * int(i);
        const int id = kCoverFirstSummaryCaption + 2 * int(i);
        model.AddComponent(section, MakeText(model.GetContent(), id, labels[i],
                                             CRect(95, top, 300, top + 17), 15));
        model.AddComponent(section, MakeText(model.GetContent(), id + 1, values[i],
                                             CRect(300, top, 700, top + 17), 15));
    }
}

} // namespace

// A call's comment: mostly none, one hostile, one of 10,000 characters (a
// row taller than a page).
std::string Comment(int call) {
    // Call index 5 gets the hostile note and index 7 the long one. Every other call has no
    // comment, so its comment cell shows as a blank.
    if (call == 5)
        return kNote;
    if (call == 7) {
        std::string note;
        // Each piece carries the current length, so no two pieces are alike. The loop stops once
        // the length reaches 10,000, which leaves it a little past that.
        while (note.size() < 10000)
            note += "Long <note> & \"more\" " + std::to_string(note.size()) + " ";
        return note;
    }
    return "";
}

// A converter handles only its own component class and the HTML page: any
// other call returns 0 and leaves the page as it was, even on the report's
// last placement.
TEST_F(HtmlExport, ConvertersRefuseOtherFormatsAndComponents) {
    // The converters are ordered like the first three components, so converter c matches component
    // c. The line at index 3 has no converter here, so all three converters see it as foreign.
    CConvertText2Html text;
    CConvertTable2Html table;
    ConvertHistogram2Html chart;
    CConverter* converters[] = {&text, &table, &chart};
    CRPTText textComponent;
    textComponent.SetText("Title");
    CRPTTable tableComponent;
    CHistogram chartComponent;
    CLine line;
    CComponent* components[] = {&textComponent, &tableComponent, &chartComponent, &line};
    // last = 1 marks each call as the report's last placement, the point where a page would be
    // closed; the refused calls must not close it either.
    SConvertContext context;
    context.last = 1;

    CTempFolder folder;
    // Three descriptors are set up: an opened HTML page, a CSV descriptor, and an HTML descriptor
    // that is never opened. Only the first could be written to, and only through a matching pair,
    // which the loop never offers it.
    CSpecConvertDscr<CHtmlConvertDescriptor> html(new CHtmlConvertDescriptor);
    CSpecConvertDscr<CCsvConvertDescriptor> csv(new CCsvConvertDescriptor);
    CSpecConvertDscr<CHtmlConvertDescriptor> unopened(new CHtmlConvertDescriptor);
    ASSERT_TRUE(html.GetDescriptor()->Open(folder.File("page.html"), "page"));
    // Every converter and component pair goes to the CSV and the unopened descriptors. The open
    // page gets only mismatched pairs, so every call in the loop should return 0.
    for (size_t c = 0; c < 3; ++c) {
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(converters[c]->Convert(components[k], &csv, context), 0) << c << " " << k;
            EXPECT_EQ(converters[c]->Convert(components[k], &unopened, context), 0)
                << c << " " << k;
            if (k != c) {
                EXPECT_EQ(converters[c]->Convert(components[k], &html, context), 0)
                    << c << " " << k;
            }
        }
    }
    // The refused calls leave the page open. Finishing the unopened descriptor fails, while the
    // open one finishes with an empty body.
    EXPECT_TRUE(html.GetDescriptor()->IsOpen());
    EXPECT_FALSE(unopened.FinishRun());
    ASSERT_TRUE(html.FinishRun()) << html.GetError();
    const std::string page = ReadWholeFile(folder.File("page.html"));
    // Everything from the body tag onward is compared byte for byte, so any row, cell or line
    // written by a refused call would show.
    EXPECT_EQ(page.substr(page.find("<body")),
              "<body leftMargin=10 topMargin=10 rightMargin=10 bottomMargin=10 "
              "bgcolor=#FFFFFF>\r\n</body>\r\n</html>\r\n");
}

TEST_F(HtmlExport, CoverAndCallsListOverSeveralPages) {
    CTempFolder folder;
    const Texts labels = {"Source:",      "Date Range:",        "User ID Count:",
                          "Total Calls:", "Total Call Length:", "Average Call Length/User ID:",
                          "Total Size:",  "Average Size:"};
    const Texts values = {"C:\\lists\\R&D <east>.lst",
                          "01.12.2026 - 11.12.2026",
                          "3",
                          "60",
                          "10:00:00",
                          "00:10:00",
                          "12 MB",
                          "4 MB"};
    CReportModel model;
    AddCover(model, labels, values, true);
    std::vector<Texts> calls;
    // There are sixty-one calls, an odd count. Paths take three shapes by i % 3: local with
    // URL-reserved characters, a folder with a non-ASCII byte, or a network share with markup.
    // Users alternate by i % 2, and the last text is "Yes" on every fourth call (i % 4 == 0).
    for (int i = 0; i < 61; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string path = i % 3 == 0   ? "C:\\calls\\R&D #" + n + "? 100% 'x'.zel"
                                 : i % 3 == 1 ? "C:\\Anrufe\\M\xFCller\\" + n + ".zel"
                                              : "\\\\server\\share\\" + n + " <b>.zel";
        calls.push_back({"N" + n, path, i % 2 ? "Ren\xE9" : "O'Brien & Co", "11.12.2026 10:" + n,
                         "+49 <" + n + ">", "00:01:" + n, Comment(i), "1 KB", i % 4 ? "" : "Yes"});
    }
    CRPTTable* table = MakeCallsTable(model.GetContent(), calls);
    // The calls list goes in section 8, a separate section from the cover's section 1.
    model.AddComponent(8, table);

    const SExport run = ExportHtml(model, folder.Path(), "Calls report");
    ASSERT_EQ(run.result, 1) << run.error;
    // The cover needs one page and the list at least two; with fewer, the header would never
    // repeat.
    ASSERT_GE(model.GetPageCount(), 3) << "the calls list should need two pages or more";
    const std::string page = ReadWholeFile(run.page);
    // Each placement of the table records the part it starts at, the index of its first call.
    // These indexes say where the exported page must repeat the header.
    std::vector<int> partStarts;
    for (int i = 0; i < model.GetPageCount(); ++i)
        for (const SPagePlacement& placement : model.GetPage(i)->GetPlacements())
            if (placement.component == table)
                partStarts.push_back(placement.part);
    ASSERT_GE(partStarts.size(), 2u);

    // ReadHtml gives the page as a browser parses it: the title as the first text, then the texts,
    // link targets and image sources in page order.
    const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(run.page);
    ASSERT_TRUE(facts.ok);
    // The declared charset must be UTF-8 even though the report's texts are single-byte strings.
    EXPECT_EQ(facts.charset, "utf-8");
    // Texts come back with their whitespace collapsed as a browser shows them, hence Collapsed for
    // the note with its line break.
    Texts expected = {"ZEL Moxel Calls Report", "12 December 2026", "Notes:", Collapsed(kNote),
                      "Report Summary:"};
    for (size_t i = 0; i < labels.size(); ++i) {
        expected.push_back(labels[i]);
        expected.push_back(values[i]);
    }
    const Texts header = {"CALLS",         "#",         "File Name", "User ID",
                          "Date and Time", "Caller ID", "Length"};
    std::vector<std::string> links;
    for (size_t i = 0; i < calls.size(); ++i) {
        // Every part of the list repeats the header before its first call.
        if (std::find(partStarts.begin(), partStarts.end(), int(i)) != partStarts.end())
            expected.insert(expected.end(), header.begin(), header.end());
        // Empty texts are skipped, matching ShownTexts, which drops the blank cells they become.
        for (const std::string& text : calls[i])
            if (!text.empty())
                expected.push_back(Collapsed(text));
        // Each call contributes one link, the URL form of its path, in call order.
        links.push_back(FileUrlFromPath(calls[i][1]));
    }
    EXPECT_EQ(ShownTexts(facts), expected);
    EXPECT_EQ(facts.links, links);
    EXPECT_TRUE(facts.images.empty());
    // One script block is expected per part of the list, as counted from the placements.
    EXPECT_EQ(Count(page, "<script language=\"javascript\">"), partStarts.size());

    // One call is shaded grey, the next white, across the page breaks.
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(ClassOfCell(page, "N" + std::to_string(i + 1)),
                  i % 2 ? "cs63A923F8" : "csE6B42687")
            << i;
    // Title and date share a row, every summary label its value.
    EXPECT_TRUE(InOneRow(page, "ZEL Moxel Calls Report", "12 December 2026"));
    // The value is searched in the form CHtmlConvertDescriptor::Escape gives it, because the cell
    // holds the markup form of "C:\\lists\\R&D <east>.lst", not the raw text.
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_TRUE(InOneRow(page, CellText(labels[i]),
                             CellText(CHtmlConvertDescriptor::Escape(values[i]))))
            << labels[i];
    // Summary lines stay in separate rows; the first two captions must not share one.
    EXPECT_FALSE(InOneRow(page, "Source:", "Date Range:"));
    // A script block must not run straight into a style block, and the page must not contain
    // "eval" anywhere.
    EXPECT_EQ(page.find("</script><style"), std::string::npos);
    EXPECT_EQ(page.find("eval"), std::string::npos);

    // tidy must get through the whole page without failing; unlike the frame test, warnings are
    // not checked here.
    const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(run.page);
    EXPECT_TRUE(tidy.ok) << tidy.output;

    // The same report exported again through the same descriptor gives the
    // same page: nothing of the first run's layout carries over, not even the
    // shading, which an odd number of calls leaves due to switch.
    CHtmlConvertDescriptor* html =
        GetFormatDescriptor<CHtmlConvertDescriptor>(model.GetConvertDescriptor(kExportHtml));
    // GetFormatDescriptor returns the HTML descriptor held by the model, or null, which stops the
    // test.
    ASSERT_NE(html, nullptr);
    // Reopening at the same path starts a new run. Paginate is not called again, so the same pages
    // are exported, and the new file must match the old one byte for byte.
    ASSERT_TRUE(html->Open(run.page, "Calls report"));
    ASSERT_EQ(model.Export(kExportHtml), 1) << html->GetError();
    EXPECT_EQ(ReadWholeFile(run.page), page);
}

TEST_F(HtmlExport, TextFramesAcrossRunsAndRowLimits) {
    const Texts labels = {"Source:",      "Date Range:",        "User ID Count:",
                          "Total Calls:", "Total Call Length:", "Average Call Length/User ID:",
                          "Total Size:",  "Average Size:"};
    const Texts values = {"list", "range", "3", "60", "10:00:00", "00:10:00", "12 MB", "4 MB"};
    // Each case sets whether the cover has notes, which texts follow it on the same page, whether
    // a table follows, and how many 720-wide text frames the page should hold. Without notes the
    // cover has 2 + 1 + 16 = 19 texts, exactly the lowered limit. One extra text therefore opens a
    // second frame, and a second extra still fits in that frame.
    const struct {
        const char* what;
        bool notes;
        // Texts after the cover on the same page.
        Texts extra;
        bool tableAfter;
        size_t frames;
    } cases[] = {
        // 2 + 2 + 1 + 16 texts fill one frame up to its limit.
        {"with notes, then a table", true, {}, true, 1},
        {"with notes and one text more", true, {"Extra"}, false, 2},
        // Without notes the summary lowers the limit to 19 texts.
        {"without notes", false, {}, false, 1},
        {"without notes and one text more", false, {"Extra"}, false, 2},
        {"without notes and two texts more", false, {"Extra", "More"}, true, 2},
    };
    {
        // A run that broke off after the notes heading must not shape the next
        // run of the same page, which has no notes.
        CTempFolder folder;
        // The descriptor is driven directly, without a model, so the run can be broken off partway
        // through.
        CSpecConvertDscr<CHtmlConvertDescriptor> descriptor(new CHtmlConvertDescriptor(PageKind()));
        CHtmlConvertDescriptor& html = *descriptor.GetDescriptor();
        CConvertText2Html converter;
        SConvertContext context;
        context.pageCount = 2;
        ASSERT_TRUE(html.Open(folder.File("broken.html"), "broken"));
        const std::pair<int, const char*> broken[] = {{kCoverTitleText, "Title"},
                                                      {kCoverDateText, "Date"},
                                                      {kCoverNotesCaptionText, "Notes:"}};
        // Title, date and notes caption are converted, and the run is then left without a final
        // placement or FinishRun.
        for (const auto& text : broken) {
            CRPTText component;
            component.SetTextId(text.first);
            component.SetText(text.second);
            EXPECT_EQ(converter.Convert(&component, &descriptor, context), 1);
        }
        // Opening another page is expected to drop the unfinished one, which the last check
        // confirms. The second run has no notes, so the notes heading seen earlier must not change
        // its frame.
        ASSERT_TRUE(html.Open(folder.File("again.html"), "again"));
        const Texts again = {"Title", "Date", "Report Summary:", "Total Calls:", "60"};
        const int againIds[] = {kCoverTitleText, kCoverDateText, kCoverSummaryHeadingText,
                                kCoverFirstSummaryCaption, kCoverFirstSummaryCaption + 1};
        for (size_t i = 0; i < again.size(); ++i) {
            CRPTText component;
            component.SetTextId(againIds[i]);
            component.SetText(again[i]);
            // Only the fifth text carries last = 1, so the page is closed on it.
            context.last = i + 1 == again.size() ? 1 : 0;
            EXPECT_EQ(converter.Convert(&component, &descriptor, context), 1);
        }
        EXPECT_TRUE(descriptor.FinishRun()) << descriptor.GetError();
        const std::string page = ReadWholeFile(folder.File("again.html"));
        // All five texts come back in order, inside one 720 frame and one 576 table.
        EXPECT_EQ(ShownTexts(ReportReaders::ReadHtml(folder.File("again.html"))), again);
        EXPECT_EQ(Count(page, "<table width=\"720\""), 1u);
        EXPECT_EQ(Count(page, "<table width=\"576\""), 1u);
        EXPECT_TRUE(InOneRow(page, CellText("Total Calls:"), CellText("60")));
        EXPECT_FALSE(FileExists(folder.File("broken.html")));
    }
    {
        // Title lines alone, three of them, on the report's only page.
        CTempFolder folder;
        // Three title lines and no summary. The subtitle takes id 3100, the same id the frame
        // cases give their first extra text.
        CReportModel model;
        const Texts titles = {"Title", "Date", "Subtitle"};
        const int ids[] = {kCoverTitleText, kCoverDateText, 3100};
        for (size_t i = 0; i < titles.size(); ++i)
            model.AddComponent(1, MakeText(model.GetContent(), ids[i], titles[i],
                                           CRect(0, 20 * int(i), 300, 20 * int(i) + 17), 15));
        const SExport run = ExportHtml(model, folder.Path(), "titles");
        ASSERT_EQ(run.result, 1) << run.error;
        const std::string page = ReadWholeFile(run.page);
        EXPECT_EQ(ShownTexts(ReportReaders::ReadHtml(run.page)), titles);
        EXPECT_EQ(Count(page, "<table width=\"720\""), 1u);
        // Title and date share a row, the subtitle gets one of its own, and the tables, rows and
        // cells must nest without any of the warnings StructureWarnings looks for.
        EXPECT_TRUE(InOneRow(page, CellText("Title"), CellText("Date")));
        EXPECT_FALSE(InOneRow(page, CellText("Date"), CellText("Subtitle")));
        EXPECT_EQ(StructureWarnings(run.page), "");
    }
    // One process runs them all in turn: no run may inherit the layout state
    // of the run before it.
    for (const auto& c : cases) {
        // Each case gets a fresh folder and model but runs in the same process, so layout state
        // carried over from an earlier case would show in the frame count.
        CTempFolder folder;
        CReportModel model;
        AddCover(model, labels, values, c.notes);
        // Extra texts take ids from 3100 up and all share one rectangle below the summary.
        int id = 3100;
        for (const std::string& text : c.extra)
            model.AddComponent(
                1, MakeText(model.GetContent(), id++, text, CRect(95, 600, 300, 617), 15));
        if (c.tableAfter) {
            // The table has id 0, a "Members" header and one body cell. Nothing is put in the
            // store for it, so the expected texts hold only its header.
            auto* layout = new CTableLayout;
            layout->AddCell(kTableHeader, Cell(CRect(0, 0, 300, 20), "Members"));
            layout->AddCell(kTableBody, Cell(CRect(0, 20, 300, 40), "", 1));
            model.AddComponent(1, MakeTable(0, layout));
        }
        const SExport run = ExportHtml(model, folder.Path(), "cover");
        ASSERT_EQ(run.result, 1) << c.what << ": " << run.error;
        const std::string page = ReadWholeFile(run.page);
        // Each frame is one 720-wide table with its own style block, so both counts equal frames.
        // The 576-wide table appears exactly once in every case.
        EXPECT_EQ(Count(page, "<table width=\"720\""), c.frames) << c.what;
        EXPECT_EQ(Count(page, "<table width=\"576\""), 1u) << c.what;
        EXPECT_EQ(Count(page, "<style type=\"text/css\">.cs632123F1"), c.frames) << c.what;

        // Texts are expected in page order: title and date, the notes if any, the heading, the
        // caption and value pairs, the extras, then the table's header.
        Texts expected = {"ZEL Moxel Calls Report", "12 December 2026"};
        if (c.notes) {
            expected.push_back("Notes:");
            expected.push_back(Collapsed(kNote));
        }
        expected.push_back("Report Summary:");
        for (size_t i = 0; i < labels.size(); ++i) {
            expected.push_back(labels[i]);
            expected.push_back(values[i]);
            EXPECT_TRUE(InOneRow(page, CellText(labels[i]), CellText(values[i])))
                << c.what << labels[i];
        }
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        if (c.tableAfter)
            expected.push_back("Members");
        const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(run.page);
        EXPECT_EQ(ShownTexts(facts), expected) << c.what;
        // The summary heading stands in its underlined 14-point class.
        EXPECT_NE(
            page.find("class=\"csE6C56180\">\r\n<tr >\r\n<td  class=\"csE6C56180\" align=\"Left\" "
                      "valign=\"Middle\" >\r\nReport Summary:</td>"),
            std::string::npos)
            << c.what;
        const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(run.page);
        EXPECT_TRUE(tidy.ok) << c.what << "\n" << tidy.output;
        // The text frames close every table and row they open.
        if (!c.tableAfter) {
            EXPECT_EQ(StructureWarnings(run.page), "") << c.what;
        }
    }
}

TEST_F(HtmlExport, EveryTableKindKeepsItsTexts) {
    // header[0] is the table's title, and the remaining header texts are its column captions. rows
    // defaults to three, enough to hold the empty cell in row 1 and the hostile text in row 2.
    struct SCase {
        const char* what;
        int id;
        Texts header;
        size_t bodyColumns;
        Texts footer;
        // The class the layout gives the title cell.
        const char* titleClass;
        bool script;
        bool blankEmptyCells;
        // Only the title of a group table is written.
        bool titleOnly;
        int rows = 3;
        // The footer no longer fits below the last row and goes to a second
        // page, under the header repeated.
        bool footerOnNextPage = false;
    };
    // Each case pairs a table id with a layout and the effects expected for it. Only the calls
    // table expects a script, and the statistics, score and calls kinds expect blanks written into
    // empty cells. The last case reuses the statistics table with 30 rows, which pushes its footer
    // onto a second page.
    const SCase cases[] = {
        {"statistics",
         101,
         kStatisticsHeader,
         12,
         {"Report Generated: 12 December 2026", "Source: a & b", "Date Range: x"},
         "csE66BD48F",
         false,
         true,
         false},
        {"score results with one form",
         102,
         {"Call Score Results by Agent", "Date Range: 1 - 2", "#", "User ID", "Calls",
          "Form <A> & \"B\""},
         5,
         {},
         "csE72B8D8F",
         false,
         true,
         false},
        {"trend with one form",
         106,
         {"Trend Report", "Date Range: 1 - 2", "Rec Count", "Time", "Form 1"},
         3,
         {},
         "csE633968F",
         false,
         false,
         false},
        {"group members",
         107,
         {"This group report is comprised of the following Agent(s)", "Admin Notes"},
         2,
         {},
         "csE687D38F",
         false,
         false,
         true},
        // Assessment tables are titled with a person and a form: user data.
        {"assessment named like other kinds",
         20000,
         {"CALLS STATISTICS Trend Report - Call Score Results by Agent", "Date", "a", "b", "c",
          "d"},
         4,
         {},
         "csE68BD38F",
         false,
         false,
         false},
        {"statistics with few header cells",
         kStatisticsTableId,
         {"STATISTICS", "User ID", "Count"},
         3,
         {},
         "csE66BD48F",
         false,
         true,
         false},
        {"calls with few header cells",
         kCallsTableId,
         {"CALLS", "File"},
         2,
         {},
         "csE62BD689",
         true,
         true,
         false},
        {"unknown title", 0, {"R&D <b>"}, 7, {}, "csE68BD38F", false, false, false},
        {"statistics with its footer on the next page",
         101,
         kStatisticsHeader,
         12,
         {"Generated", "Source", "Range"},
         "csE66BD48F",
         false,
         true,
         false,
         30,
         true},
    };
    for (const SCase& c : cases) {
        std::vector<Texts> rows;
        // Row r, column j holds "r.j", so row 0's fourth cell reads "0.3". Row 1's last cell is
        // empty, and row 2's first cell holds markup, quotes and a non-ASCII byte.
        for (int r = 0; r < c.rows; ++r) {
            Texts row;
            for (size_t j = 0; j < c.bodyColumns; ++j) {
                // The second row has an empty cell; the third a hostile text.
                row.push_back(r == 1 && j == c.bodyColumns - 1 ? ""
                              : r == 2 && j == 0               ? "O'Brien <&> \"Ren\xE9\""
                                                 : std::to_string(r) + "." + std::to_string(j));
            }
            rows.push_back(row);
        }
        CTempFolder folder;
        CReportModel model;
        model.SetLandscape(1);
        model.AddComponent(
            1, MakeKindTable(model.GetContent(), c.id, c.header, c.bodyColumns, rows, c.footer));
        const SExport run = ExportHtml(model, folder.Path(), "table");
        ASSERT_EQ(run.result, 1) << c.what << ": " << run.error;
        // The export is one page unless the footer moves. In that case the second page's first
        // placement starts at part c.rows, one past the last row index, so it holds the footer
        // alone.
        ASSERT_EQ(model.GetPageCount(), c.footerOnNextPage ? 2 : 1) << c.what;
        if (c.footerOnNextPage) {
            ASSERT_EQ(model.GetPage(1)->GetPlacements().at(0).part, c.rows)
                << "the footer should stand alone";
        }
        const std::string page = ReadWholeFile(run.page);

        // A group table shows only header[0]; other kinds show every header text. Body texts
        // follow row by row, then the whole header again if the footer moved, then the footer.
        Texts expected;
        for (size_t k = 0; k < (c.titleOnly ? 1 : c.header.size()); ++k)
            expected.push_back(c.header[k]);
        for (const Texts& row : rows)
            for (const std::string& text : row)
                if (!text.empty())
                    expected.push_back(text);
        if (c.footerOnNextPage)
            expected.insert(expected.end(), c.header.begin(), c.header.end());
        expected.insert(expected.end(), c.footer.begin(), c.footer.end());
        const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(run.page);
        EXPECT_EQ(ShownTexts(facts), expected) << c.what;
        // The title cell's class must be the one expected for the kind. The assessment case and
        // the unknown-id case expect the same class, so a title worded like another kind does not
        // take that kind's class.
        EXPECT_EQ(ClassOfCell(page, CHtmlConvertDescriptor::Escape(c.header[0])), c.titleClass)
            << c.what;
        // Every body text stands in a cell of its own, in a class of the layout.
        for (const Texts& row : rows)
            for (const std::string& text : row)
                if (!text.empty()) {
                    EXPECT_NE(ClassOfCell(page, CHtmlConvertDescriptor::Escape(text)), "<none>")
                        << c.what << ": " << text;
                }
        // blankEmptyCells says whether row 1's empty last cell is written as a non-breaking space
        // entity.
        EXPECT_EQ(page.find("<script") != std::string::npos, c.script) << c.what;
        EXPECT_EQ(page.find("&nbsp;</td>") != std::string::npos, c.blankEmptyCells) << c.what;
        const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(run.page);
        EXPECT_TRUE(tidy.ok) << c.what << "\n" << tidy.output;
    }
}

// The statistics footer's lines of a caption and a value keep both, each in
// a cell of its own width, so that the values stand in one column.
TEST_F(HtmlExport, StatisticsFooterKeepsItsValuesInOneColumn) {
    // Captions and values alternate: even k is a caption and odd k is its value.
    const Texts footer = {
        "Report Generated:", "12 December 2026", "Source:", "a & b", "Date Range:", "x"};
    CTempFolder folder;
    CReportModel model;
    // The table has one body row of twelve "1"s. With the split at 220, captions take 0 to 220 and
    // values 220 to 900, so value cells should be 680 wide.
    CRPTTable* table = MakeKindTable(model.GetContent(), 101, kStatisticsHeader, 12,
                                     {Texts(12, "1")}, footer, 220);
    model.SetLandscape(1);
    model.AddComponent(1, table);
    const SExport run = ExportHtml(model, folder.Path(), "table");
    ASSERT_EQ(run.result, 1) << run.error;
    const Texts shown = ShownTexts(ReportReaders::ReadHtml(run.page));
    ASSERT_GE(shown.size(), footer.size());
    // The last six shown texts must be the footer, in order, with none dropped or merged.
    EXPECT_EQ(footer, Texts(shown.end() - int(footer.size()), shown.end()));
    const std::string page = ReadWholeFile(run.page);
    for (size_t k = 0; k < footer.size(); ++k) {
        const std::string cell = (k % 2 ? "<td width=\"680\"" : "<td width=\"220\"");
        // The text is found by its escaped form between ">" and "</td>". The nearest "<td" before
        // it must then be the opening tag with the expected width.
        const size_t at = page.find(">" + CHtmlConvertDescriptor::Escape(footer[k]) + "</td>");
        ASSERT_NE(std::string::npos, at) << footer[k];
        EXPECT_EQ(page.rfind("<td", at), page.rfind(cell, at)) << footer[k];
    }
}

TEST_F(HtmlExport, ChartImagesBesideTheSavedPage) {
    CTempFolder folder;
    CReportModel model;
    // The agent summary's four charts form a grid; the others stand alone.
    const char* titles[] = {"Call Volume",
                            "Disk Usage",
                            "Call Volume by Unique Caller ID",
                            "Average Call Length",
                            "..\\..\\x:Call <Volume>?",
                            "Calls by Hour",
                            "Calls by Hour"};
    // The first four keys are the agent summary's, which place those charts in its grid. The other
    // three use plain keys.
    const int keys[] = {kSummaryCallVolumeKey,
                        kSummaryDiskUsageKey,
                        kSummaryUniqueCallersKey,
                        kSummaryAverageLengthKey,
                        2005,
                        2006,
                        2007};
    std::vector<CHistogram*> charts;
    // Chart 5 gets 40 points and a legend, and chart 1 gets type 2. Section 1 + i / 4 puts the
    // first four charts in section 1 and the other three in section 2.
    for (int i = 0; i < 7; ++i) {
        // The first "Calls by Hour" has a legend over further image pages.
        charts.push_back(MakeChart(model.GetContent(), keys[i], titles[i], i == 5 ? 40 : 5,
                                   i == 1 ? 2 : 0, i == 5));
        model.AddComponent(1 + i / 4, charts.back());
    }
    // The page name holds a '#', quotes, spaces and a non-ASCII byte, and it also names the image
    // folder.
    const std::string name = "Report #1 'R\xE9'";
    const SExport run = ExportHtml(model, folder.Path(), name);
    ASSERT_EQ(run.result, 1) << run.error;
    // Each image page of a chart is one image, so parts is the number of images the page must
    // hold.
    ASSERT_GE(charts[5]->GetPageCount(), 2);
    size_t parts = 0;
    for (CHistogram* chart : charts)
        parts += size_t(chart->GetPageCount());

    const std::string page = ReadWholeFile(run.page);
    const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(run.page);
    ASSERT_TRUE(facts.ok);
    ASSERT_EQ(facts.images.size(), parts);
    std::set<std::string> files;
    for (const std::string& source : facts.images) {
        const std::string path = PathFromSource(folder.Path(), source);
        files.insert(path);
        // Every image lies in the page's own image folder, whatever its title.
        EXPECT_EQ(path.rfind(folder.Path() + name + "\\", 0), 0u) << path;
        // Chart 4's title holds "..", a colon and characters forbidden in file names; none of them
        // may reach a path. The search starts at index 2 so the drive letter's colon of the
        // temporary folder is not counted.
        EXPECT_EQ(path.find(".."), std::string::npos) << path;
        EXPECT_EQ(path.find_first_of(":<>?*\"|", 2), std::string::npos) << path;
        const ReportReaders::SImageFacts image = ReportReaders::ReadImage(path);
        EXPECT_TRUE(image.ok) << path;
        EXPECT_EQ(image.width, 340) << path;
        EXPECT_EQ(image.height, 250) << path;
        EXPECT_NE(page.find("<img src=\"" + source + "\" width=\"340\" height=\"250\" />"),
                  std::string::npos);
    }
    // No image was written over another.
    EXPECT_EQ(files.size(), parts);
    // The first image is named after the first chart's title and sits in the folder named after
    // the page; both names are percent-encoded from their UTF-8 form.
    EXPECT_EQ(facts.images[0], "Report%20%231%20%27R%C3%A9%27/Call%20Volume.jpeg");

    // The first two grid charts share a row, as do the next two. The grid's second and third
    // charts do not, and neither do the two charts that stand alone.
    EXPECT_TRUE(InOneRow(page, facts.images[0], facts.images[1], 0));
    EXPECT_TRUE(InOneRow(page, facts.images[2], facts.images[3], 0));
    EXPECT_FALSE(InOneRow(page, facts.images[1], facts.images[2], 0));
    EXPECT_FALSE(InOneRow(page, facts.images[4], facts.images[5], 0));
    const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(run.page);
    EXPECT_TRUE(tidy.ok) << tidy.output;
}

TEST_F(HtmlExport, MailedChartsAndFailedImages) {
    {
        CTempFolder folder;
        CReportModel model;
        // The two charts share a title. The page is exported in mail mode, so its name passes to
        // Open with ".html".
        model.AddComponent(1, MakeChart(model.GetContent(), 2001, "Call Volume", 5));
        model.AddComponent(1, MakeChart(model.GetContent(), 2002, "Call Volume", 5));
        const SExport run = ExportHtml(model, folder.Path(), "HTMLExportFile", 1);
        ASSERT_EQ(run.result, 1) << run.error;
        // In mail mode the images lie directly in the page's folder, and the second image of the
        // same title gets " (2)". The page refers to them by bare file name.
        const std::vector<std::string> attachments = {folder.File("Call Volume.jpeg"),
                                                      folder.File("Call Volume (2).jpeg")};
        EXPECT_EQ(run.attachments, attachments);
        for (const std::string& path : attachments)
            EXPECT_EQ(ReportReaders::ReadImage(path).width, 340) << path;
        const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(run.page);
        EXPECT_EQ(facts.images, (Texts{"Call%20Volume.jpeg", "Call%20Volume%20%282%29.jpeg"}));
    }
    {
        // A mailed chart that could not be written is not attached.
        CTempFolder folder;
        CReportModel model;
        model.AddComponent(1, MakeChart(model.GetContent(), 2001, "Call Volume", 5));
        // The folder is set to "gone" inside the temporary folder, which is never created. The
        // export returns 0, lists no attachments and leaves no page.
        auto* html = new CHtmlConvertDescriptor;
        model.SetConvertDescriptor(kExportHtml, new CSpecConvertDscr<CHtmlConvertDescriptor>(html));
        html->SetMailMode(1);
        html->SetFolder(folder.File("gone"));
        ASSERT_TRUE(html->Open(folder.File("HTMLExportFile.html"), "HTMLExportFile.html"));
        model.Paginate();
        EXPECT_EQ(model.Export(kExportHtml), 0);
        EXPECT_TRUE(html->GetAttachments().empty());
        EXPECT_FALSE(FileExists(folder.File("HTMLExportFile.html")));
    }
    {
        // Without a folder set the images go beside the page.
        CTempFolder folder;
        CReportModel model;
        model.AddComponent(1, MakeChart(model.GetContent(), 2001, "Call Volume", 5));
        // With no folder set, the image goes into a subfolder named after the page and is referred
        // to as "page/...".
        const SExport run = ExportHtml(model, folder.Path(), "page", 0, false);
        ASSERT_EQ(run.result, 1) << run.error;
        EXPECT_EQ(ReportReaders::ReadHtml(run.page).images, Texts{"page/Call%20Volume.jpeg"});
        EXPECT_EQ(ReportReaders::ReadImage(folder.File("page\\Call Volume.jpeg")).height, 250);
    }
    {
        // A page saved as ".html" has no name for an image folder: its images
        // go beside it, not to the root of the drive.
        CTempFolder folder;
        CReportModel model;
        model.AddComponent(1, MakeChart(model.GetContent(), 2001, "Call Volume", 5));
        // An empty name makes the page ".html". Mail mode is off, so no attachments are listed
        // either.
        const SExport run = ExportHtml(model, folder.Path(), "");
        ASSERT_EQ(run.result, 1) << run.error;
        EXPECT_EQ(ReportReaders::ReadHtml(run.page).images, Texts{"Call%20Volume.jpeg"});
        EXPECT_EQ(ReportReaders::ReadImage(folder.File("Call Volume.jpeg")).height, 250);
        EXPECT_TRUE(run.attachments.empty());
    }
    {
        // The image folder's name is taken by a file: the chart cannot be
        // written, the export fails and leaves no page.
        CTempFolder folder;
        // A file named "blocked" takes the place of the image folder for the page "blocked". The
        // table after the chart shows that the run does not go on past the failed image.
        ASSERT_TRUE(WriteWholeFile(folder.File("blocked"), "x"));
        CReportModel model;
        model.AddComponent(1, MakeChart(model.GetContent(), 2001, "Call Volume", 5));
        auto* layout = new CTableLayout;
        layout->AddCell(kTableHeader, Cell(CRect(0, 0, 300, 20), "After"));
        model.AddComponent(1, MakeTable(0, layout));
        const SExport run = ExportHtml(model, folder.Path(), "blocked");
        EXPECT_EQ(run.result, 0);
        EXPECT_NE(run.error.find(folder.File("blocked\\Call Volume.jpeg")), std::string::npos)
            << run.error;
        EXPECT_FALSE(FileExists(run.page));
    }
    {
        // A last chart without an image (no data) still ends the page.
        CTempFolder folder;
        CReportModel model;
        auto* layout = new CTableLayout;
        layout->AddCell(kTableHeader, Cell(CRect(0, 0, 300, 20), "Before"));
        model.AddComponent(1, MakeTable(0, layout));
        // A chart with zero points is the last component, after a table.
        model.AddComponent(1, MakeChart(model.GetContent(), 2003, "Call Volume", 0));
        const SExport run = ExportHtml(model, folder.Path(), "empty");
        EXPECT_EQ(run.result, 1) << run.error;
        const std::string page = ReadWholeFile(run.page);
        // "</body>\r\n</html>\r\n" is 18 characters; a page shorter than that is compared whole
        // and fails.
        EXPECT_EQ(page.substr(page.size() < 18 ? 0 : page.size() - 18), "</body>\r\n</html>\r\n");
        EXPECT_EQ(ShownTexts(ReportReaders::ReadHtml(run.page)), Texts{"Before"});
    }
}

// The page as LibreOffice opens and prints it, as a reader without a browser
// would: every text comes back as written, so the declared character set is
// the one the page holds; every chart image is found beside the page; the
// style sheets take effect (the title in its large class, the statistics
// title white on navy). The printed pages are kept as pictures to look at.
TEST_F(HtmlExport, PagePrintedByLibreOffice) {
    CTempFolder folder;
    CReportModel model;
    // The cover has only two summary pairs; the value "R&D <east>" checks escaping in the
    // summary's value column.
    AddCover(model, {"Source:", "Total Calls:"}, {"R&D <east>", "3"}, true);
    const char* titles[] = {"Call Volume", "Disk Usage", "Call Volume by Unique Caller ID",
                            "Average Call Length"};
    const int keys[] = {kSummaryCallVolumeKey, kSummaryDiskUsageKey, kSummaryUniqueCallersKey,
                        kSummaryAverageLengthKey};
    for (int i = 0; i < 4; ++i) {
        // The four grid charts go in section 2. Chart 1 gets type 2 and a taller plot area set
        // after it is made.
        CHistogram* chart = MakeChart(model.GetContent(), keys[i], titles[i], 5, i == 1 ? 2 : 0);
        if (i == 1)
            chart->SetPlotArea(CRect(20, 30, 320, 250));
        model.AddComponent(2, chart);
    }
    // A chart of its own, with its legend continued on further images.
    CHistogram* byHour = MakeChart(model.GetContent(), 2005, "Calls by Hour", 40, 0, true);
    // With 40 points and a legend, this chart spans at least two image pages; the image count
    // below depends on its page count.
    model.AddComponent(2, byHour);
    std::vector<Texts> statistics;
    // Two users, each with twelve texts, one per statistics body column.
    for (const char* user : {"Ren\xE9", "O'Brien & Co"})
        statistics.push_back({user, "3", "50%", "12", "40%", "00:10:00", "+5%", "2", "+49 <1>", "1",
                              "+49 <2>", "00:03:00"});
    model.AddComponent(3, MakeKindTable(model.GetContent(), 101, kStatisticsHeader, 12, statistics,
                                        {"Report Generated: 12 December 2026", "Source: a & b",
                                         "Date Range: 01.12.2026 - 11.12.2026"}));
    // The score table has eight header texts and six body columns. The second row's fourth cell is
    // empty.
    model.AddComponent(4,
                       MakeKindTable(model.GetContent(), 102,
                                     {"Call Score Results by Agent", "Date Range: 1 - 2", "#",
                                      "User ID", "Calls", "Average", "Form <A> & \"B\"", "Form 2"},
                                     6,
                                     {{"1", "Ren\xE9", "3", "80%", "75%", "85%"},
                                      {"2", "O'Brien & Co", "2", "", "60%", "70%"}},
                                     {}));
    model.AddComponent(5, MakeKindTable(model.GetContent(), 106,
                                        {"Trend Report", "Date Range: 1 - 2", "Rec Count", "Time",
                                         "Form <A>", "Form 2", "Form 3"},
                                        6,
                                        {{"1", "10:00", "Ren\xE9", "80%", "75%", "85%"},
                                         {"2", "11:00", "O'Brien & Co", "", "60%", "70%"}},
                                        {}));
    std::vector<Texts> calls;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        calls.push_back({"N" + n, "C:\\calls\\R&D #" + n + " M\xFCller.zel",
                         i % 2 ? "Ren\xE9" : "O'Brien & Co", "11.12.2026 10:0" + n,
                         "+49 <" + n + ">", "00:01:0" + n, i == 1 ? kNote : "", "1 KB",
                         i % 2 ? "" : "Yes"});
    }
    model.AddComponent(8, MakeCallsTable(model.GetContent(), calls));

    // The page name holds non-ASCII bytes and a '#', so the image folder's name must be escaped in
    // the image sources for LibreOffice to find the images.
    const SExport run = ExportHtml(model, folder.Path(), "Printed \xE9t\xE9 #1");
    ASSERT_EQ(run.result, 1) << run.error;
    const std::vector<std::string> converted =
        ReportReaders::LibreOfficeConvert({run.page}, "pdf", "pdf", folder.Path());
    ASSERT_EQ(converted.size(), 1u);
    const std::string& pdf = converted[0];
    ASSERT_FALSE(pdf.empty()) << "LibreOffice could not open the page";

    const ReportReaders::SReaderRun text = ReportReaders::PdfToText(pdf);
    ASSERT_TRUE(text.ok) << text.output;
    // The extracted text is collapsed like the expected texts, so line breaks inside a cell do not
    // split a match.
    const std::string shown = Collapsed(text.output);
    // The summary's values are left out: LibreOffice gives a spanned title's
    // width to the first of its columns, which pushes the values past the
    // printed page's edge (browsers keep the declared column widths).
    for (const std::string& expected :
         {std::string("ZEL Moxel Calls Report"), Collapsed(kNote), std::string("STATISTICS"),
          std::string("O'Brien & Co"), std::string("Source: a & b"), std::string("+49 <2>"),
          std::string("CALLS"), std::string("C:\\calls\\R&D #3 M\xFCller.zel")})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << text.output;

    // pdfimages -list prints two heading lines, which tail -n +3 drops, leaving one line per
    // embedded image. That is four grid charts plus one per image page of byHour; three pages
    // would give 7 lines.
    const HostTools::SToolRun images =
        HostTools::RunHost("pdfimages -list " + HostTools::HostQuoted(pdf) + " | tail -n +3");
    ASSERT_TRUE(images.ok) << images.output;
    ASSERT_GE(byHour->GetPageCount(), 2);
    EXPECT_EQ(Count(images.output, "\n"), 4u + size_t(byHour->GetPageCount())) << images.output;

    const std::vector<PdfReadBack::SWord> words = PdfReadBack::Words(pdf);
    // Returns the first word with exactly this text, or a default SWord when none matches; the
    // height and page assertions then catch the missing word.
    auto find = [&words](const std::string& word) {
        for (const PdfReadBack::SWord& w : words)
            if (w.text == word)
                return w;
        return PdfReadBack::SWord();
    };
    // 18 points against 9.
    const PdfReadBack::SWord title = find("ZEL");
    const PdfReadBack::SWord label = find("Source:");
    ASSERT_GT(label.yMax - label.yMin, 0.0);
    // A factor of 1.6 rather than the nominal 2 still shows that the title's large class took
    // effect, while leaving room for how glyph boxes are measured.
    EXPECT_GT(title.yMax - title.yMin, 1.6 * (label.yMax - label.yMin));
    const PdfReadBack::SWord heading = find("STATISTICS");
    ASSERT_GT(heading.page, 0);
    // The heading's box is rendered at 72 dpi, so PDF points map one to one onto pixels and the
    // box is exactly the cell's text area.
    const PdfReadBack::SPixels cell = PdfReadBack::RenderRegion(
        pdf, heading.page, 72, int(heading.xMin), int(heading.yMin),
        int(heading.xMax - heading.xMin), int(heading.yMax - heading.yMin));
    ASSERT_FALSE(cell.rgb.empty());
    // Pixels are counted only when exactly 0x000080, the navy background. More than a third of the
    // box must be navy, which a white text on navy fills mostly with background.
    const auto navy = std::count(cell.rgb.begin(), cell.rgb.end(), 0x000080L);
    EXPECT_GT(navy, long(cell.rgb.size()) / 3) << navy << " of " << cell.rgb.size();

    const int pages = ReportReaders::PdfPageCount(pdf);
    ASSERT_GE(pages, 1);
    // At most the first five pages are rendered to PNG files named by page number for a person to
    // look at. A failed render is reported but does not stop the test.
    for (int p = 1; p <= std::min(pages, 5); ++p) {
        const std::string png = "HtmlExport-printed-page" + std::to_string(p) + ".png";
        EXPECT_TRUE(ReportReaders::RenderPdfPage(pdf, p, png, 72)) << png;
    }
}
