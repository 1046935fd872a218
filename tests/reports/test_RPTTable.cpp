// test_RPTTable.cpp: the table component: cell layouts, wrapping, rows grown to
// fit, pagination over page parts, drawing, search and links.
#include "native/gtest.h"

#include "reports/RPTTable.h"
#include "reports/ReportDataStore.h"
#include "tests/support/Canvas.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

SCellFormat Cell(int left, int top, int right, int bottom, const std::string& text = "") {
    SCellFormat cell;
    cell.rect = CRect(left, top, right, bottom);
    cell.text = text;
    return cell;
}

SCellFormat DataCell(int left, int top, int right, int bottom, int columnId) {
    SCellFormat cell = Cell(left, top, right, bottom);
    cell.dataCell = 1;
    cell.columnId = columnId;
    return cell;
}

// A store table with one column per id and one row per list of values.
void FillTable(CReportDataStore& store, int tableId, const std::vector<int>& columns,
               const std::vector<std::vector<std::string>>& rows) {
    store.AddTable(tableId);
    for (int column : columns)
        store.AddColumn(tableId, column);
    for (const std::vector<std::string>& row : rows) {
        for (size_t i = 0; i < row.size() && i < columns.size(); ++i)
            store.SetCell(tableId, columns[i], row[i]);
        store.AddRow(tableId);
    }
}

// Metrics of the font a table measures a cell with: its face and height, bold.
TEXTMETRIC MeasuringMetrics(CDC& dc, CFont& font, int height = 14) {
    font.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return metrics;
}

int InternalLeading() {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    return MeasuringMetrics(dc, font).tmInternalLeading;
}

struct SPart {
    int part;
    int rows;
    int result;
};

// Paginates as the report window does: part from GetCurrentPart, then Measure,
// while Measure says the table goes on.
std::vector<SPart> Paginate(CRPTTable& table, int height) {
    std::vector<SPart> parts;
    for (int guard = 0; guard < 1000; ++guard) {
        int part = 0;
        table.GetCurrentPart(part);
        CSize size;
        const int result = table.Measure(part, CRect(0, 0, 714, height), size);
        parts.push_back({part, size.cy, result});
        if (result != 2)
            return parts;
    }
    ADD_FAILURE() << "pagination does not end";
    return parts;
}

} // namespace

TEST(RPTTable, LayoutAnswersCellsCountsAndOrigins) {
    CTableLayout layout;
    layout.AddCell(kTableHeader, Cell(30, 40, 100, 60, "A"));
    layout.AddCell(kTableHeader, Cell(10, 50, 30, 60, "B"));
    layout.AddCell(kTableBody, Cell(5, 70, 50, 90));
    layout.AddCell(7, Cell(0, 0, 1, 1));

    EXPECT_EQ(2, layout.GetCount(kTableHeader));
    EXPECT_EQ(1, layout.GetCount(kTableBody));
    EXPECT_EQ(0, layout.GetCount(kTableFooter));
    EXPECT_EQ(0, layout.GetCount(7));
    EXPECT_EQ(0, layout.GetCount(-1));
    ASSERT_NE(nullptr, layout.GetCell(kTableHeader, 1));
    EXPECT_EQ("B", layout.GetCell(kTableHeader, 1)->text);
    EXPECT_EQ(nullptr, layout.GetCell(kTableHeader, 2));
    EXPECT_EQ(nullptr, layout.GetCell(kTableHeader, -1));
    EXPECT_EQ(nullptr, layout.GetCell(3, 0));
    EXPECT_EQ(CPoint(10, 40), layout.GetOrigin(kTableHeader));
    EXPECT_EQ(CPoint(5, 70), layout.GetOrigin(kTableBody));
    EXPECT_EQ(CPoint(0, 0), layout.GetOrigin(kTableFooter));
}

// Where a line may end, best first: 3 after a blank or a slash, 2 after a
// hyphen or an underscore, 1 after a dot; 0 inside a run of characters.
int BreakRank(char c) {
    const std::string ranks[] = {"", ".", "-_", " \\/"};
    for (int rank = 3; rank > 0; --rank)
        if (ranks[rank].find(c) != std::string::npos)
            return rank;
    return 0;
}

// Every wrapped line fits the cell's inner width. A line ends after its last
// separator of the best rank it holds (a blank or a slash before a hyphen or
// an underscore, those before a dot), and then could not have taken the text
// up to the next separator of that rank; a line without one breaks where it
// is full. The height grows by one line per break.
TEST(RPTTable, WrapTextBreaksAfterASeparatorElseWhereTheLineIsFull) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    const TEXTMETRIC metrics = MeasuringMetrics(dc, font);
    const int leading = metrics.tmInternalLeading;
    const int lineStep = metrics.tmHeight + leading;
    ASSERT_GT(metrics.tmHeight, 0);

    struct SCase {
        const char* text;
        int cx;
        int cy;
        int lines; // -1: more than one, checked by the fitting rule
    } cases[] = {
        {"", 100, 20, 0},
        {"W", 2, 20, 1},
        {"Total", 200, 20, 1},
        {"WWWW", 1, 16, 4},
        {"C:\\calls\\2026\\agent 7\\call with a long name 0001.zel", 120, 20, -1},
        {"averyveryverylongwordwithoutanyblanksinsideitatall", 90, 30, -1},
        {"//server/calls/2026/0412-1030-0001.zel", 100, 20, -1},
        {"1004-20261211-061715.zel", 60, 20, -1},
        {"agent_7_recording_0412.zel 1004-20261211.zel", 70, 20, -1},
        {"recording.of.a.long.call.zel", 50, 20, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<unsigned short> lines;
        const int height = CRPTTable::WrapText(dc, c.text, CSize(c.cx, c.cy), lines);
        const std::string text = c.text;
        if (c.lines == 0) {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(c.cy, height);
            continue;
        }
        if (c.lines > 0) {
            EXPECT_EQ(static_cast<size_t>(c.lines), lines.size());
        } else {
            EXPECT_GT(lines.size(), 1u);
        }
        EXPECT_EQ(c.cy + leading + static_cast<int>(lines.size() - 1) * lineStep, height);
        const int inner = c.cx - 2 * leading;
        size_t start = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_GT(lines[i], 0);
            const std::string line = text.substr(start, lines[i]);
            const CSize extent = dc.GetTextExtent(line.c_str(), lines[i]);
            // A single character may be wider than the cell; longer lines fit.
            if (lines[i] > 1) {
                EXPECT_LE(extent.cx, inner) << "line " << i;
            }
            if (i + 1 < lines.size()) {
                // No better separator stands inside the line.
                const int rank = BreakRank(line.back());
                for (size_t j = 1; j + 1 < line.size(); ++j)
                    EXPECT_LE(BreakRank(line[j]), rank)
                        << "line " << i << " did not break after its separator at " << j;
                // What the line left to the next: the text up to the next
                // separator of its rank, or one character when the line broke
                // where it was full.
                size_t taken = 1;
                if (rank > 0) {
                    size_t next = start + lines[i];
                    while (next < text.size() && BreakRank(text[next]) < rank)
                        ++next;
                    taken = std::min(next + 1, text.size()) - (start + lines[i]);
                }
                EXPECT_GT(dc.GetTextExtent(text.c_str() + start, int(lines[i] + taken)).cx, inner)
                    << "line " << i << " could have held more";
            }
            start += lines[i];
        }
        EXPECT_EQ(text.size(), start);
    }
}

// A file name that does not fit breaks after a folder or a blank and keeps
// itself whole, where the cell is wide enough to hold it; a name alone breaks
// between its parts, and before its extension only when it has no other.
TEST(RPTTable, WrapTextKeepsNamesWhole) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont font;
    const int leading = MeasuringMetrics(dc, font).tmInternalLeading;
    struct SCase {
        std::string text;
        std::string fullAt; // the line is full after these characters
        std::vector<std::string> lines;
    } cases[] = {
        {"C:\\Calls\\Sales\\0412-1030.zel",
         "C:\\Calls\\Sales\\0412",
         {"C:\\Calls\\Sales\\", "0412-1030.zel"}},
        {"call with a long name.zel", "call with a long na", {"call with a long ", "name.zel"}},
        {"D:/Rec/Agent 7/0001.zel", "D:/Rec/Agent 7/00", {"D:/Rec/Agent 7/", "0001.zel"}},
        {"call with a long name.zel", "call with a long name.z", {"call with a long ", "name.zel"}},
        {"1004-20261211-061715.zel", "1004-20261211-061715.z", {"1004-20261211-", "061715.zel"}},
        {"agent_7_0412.zel", "agent_7_0412.z", {"agent_7_", "0412.zel"}},
        {"recording.0412.zel", "recording.0412.z", {"recording.0412.", "zel"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        const int cx = dc.GetTextExtent(c.fullAt.c_str(), int(c.fullAt.size())).cx + 2 * leading;
        std::vector<unsigned short> lengths;
        CRPTTable::WrapText(dc, c.text, CSize(cx, 20), lengths);
        std::vector<std::string> lines;
        size_t start = 0;
        for (unsigned short length : lengths) {
            lines.push_back(c.text.substr(start, length));
            start += length;
        }
        EXPECT_EQ(c.lines, lines);
    }
}

// A wrapped cell pushes the cells below it down and makes the cells of its
// layout line as tall as it is; data cells read the store's current values.
TEST(RPTTable, PrepareBuildsRowsGrownToTheirWrappedTexts) {
    CReportDataStore content;
    const int tableId = 9101;
    const std::string longText(60, 'm');
    FillTable(content, tableId, {1, 2, 3},
              {{"short", "x", "note one"}, {longText, "y", "note two"}});

    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(0, 0, 100, 20, "Caller ID"));
    layout->AddCell(kTableHeader, Cell(100, 0, 200, 20, "User"));
    // Body template of two layout lines: two cells, then one under both.
    layout->AddCell(kTableBody, DataCell(0, 20, 100, 40, 1));
    layout->AddCell(kTableBody, DataCell(100, 20, 200, 40, 2));
    layout->AddCell(kTableBody, DataCell(0, 40, 200, 60, 3));
    layout->AddCell(kTableFooter, Cell(0, 60, 200, 80, "Total: 2"));
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(tableId);
    table.SetContent(&content);
    table.Prepare();

    const int leading = InternalLeading();
    ASSERT_EQ(1u, table.GetHeaderRows().size());
    ASSERT_EQ(2u, table.GetBodyRows().size());
    ASSERT_EQ(1u, table.GetFooterRows().size());
    EXPECT_EQ("Caller ID", table.GetHeaderRows()[0].cells[0].text);
    EXPECT_EQ("Total: 2", table.GetFooterRows()[0].cells[0].text);

    // One line of text: every cell is its format height plus the leading.
    const STableRow& plain = table.GetBodyRows()[0];
    ASSERT_EQ(3u, plain.cells.size());
    EXPECT_EQ("short", plain.cells[0].text);
    EXPECT_EQ("note one", plain.cells[2].text);
    EXPECT_EQ(CRect(0, 20, 100, 40 + leading), plain.cells[0].rect);
    EXPECT_EQ(CRect(100, 20, 200, 40 + leading), plain.cells[1].rect);
    EXPECT_EQ(CRect(0, 40 + leading, 200, 60 + 2 * leading), plain.cells[2].rect);
    EXPECT_EQ(CRect(0, 20, 200, 60 + 2 * leading), plain.rect);

    // The long text wraps: its neighbour reaches as low, the cell below moves.
    const STableRow& wrapped = table.GetBodyRows()[1];
    const SCellFormat& grown = wrapped.cells[0];
    ASSERT_GT(grown.lineLengths.size(), 2u);
    EXPECT_EQ(grown.rect.bottom, wrapped.cells[1].rect.bottom);
    EXPECT_EQ(grown.rect.bottom, wrapped.cells[2].rect.top);
    EXPECT_EQ(wrapped.cells[2].rect.top + 20 + leading, wrapped.cells[2].rect.bottom);
    EXPECT_EQ(wrapped.cells[2].rect.bottom, wrapped.rect.bottom);
    EXPECT_EQ(1u, wrapped.cells[1].lineLengths.size());
    EXPECT_EQ("y", wrapped.cells[1].text);

    // The store's cursor is left on the first row for the next reader.
    std::string value;
    content.GetCell(tableId, 1, value);
    EXPECT_EQ("short", value);
}

// An empty table, a table its report's content lacks, and a table of no
// report at all (which has no content to read).
TEST(RPTTable, PrepareBuildsOneBodyRowForAnEmptyOrMissingTable) {
    CReportDataStore content;
    FillTable(content, 9102, {1}, {});
    struct SCase {
        int tableId;
        bool body;
        bool ofReport;
        size_t headers, bodies, footers;
    } cases[] = {{9102, true, true, 1, 1, 1},
                 {9199, true, true, 1, 1, 1},
                 {9102, false, true, 1, 0, 0},
                 {9102, true, false, 1, 1, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tableId) + (c.ofReport ? "" : " of no report"));
        auto* layout = new CTableLayout;
        layout->AddCell(kTableHeader, Cell(0, 0, 100, 20, "Head"));
        if (c.body)
            layout->AddCell(kTableBody, DataCell(0, 20, 100, 40, 1));
        layout->AddCell(kTableFooter, Cell(0, 40, 100, 60, "Foot"));
        CRPTTable table;
        table.SetLayout(layout);
        table.SetTableId(c.tableId);
        if (c.ofReport)
            table.SetContent(&content);
        table.Prepare();
        EXPECT_EQ(c.headers, table.GetHeaderRows().size());
        EXPECT_EQ(c.bodies, table.GetBodyRows().size());
        EXPECT_EQ(c.footers, table.GetFooterRows().size());
        if (c.bodies > 0) {
            EXPECT_EQ("", table.GetBodyRows()[0].cells[0].text);
            EXPECT_TRUE(table.GetBodyRows()[0].cells[0].lineLengths.empty());
        }
        // One part of header, empty row and footer; without body cells, none.
        CSize size(5, 5);
        EXPECT_EQ(0, table.Measure(0, CRect(0, 0, 714, 954), size));
        EXPECT_EQ(c.body ? CSize(1, 3) : CSize(0, 0), size);
    }
}

// Pagination as a table of cases: the parts' first rows and row counts, and
// the rows GetPartRows hands to every part, which must cover every body and
// footer row once, in order.
TEST(RPTTable, MeasureSplitsRowsOverPartsAndAlwaysEnds) {
    CReportDataStore content;
    const int leading = InternalLeading();
    struct SCase {
        const char* name;
        int bodyRows;
        bool footer;
        int headerTop;
        int pageHeight;
        int tallRow; // index of a body row with a long wrapped text, or -1
        std::vector<SPart> expected;
        bool header = true;
    } cases[] = {
        {"100 rows of 20 units", 100, false, 0, 954, -1, {{0, 47, 2}, {46, 47, 2}, {92, 9, 0}}},
        {"footer fits after the last row", 10, true, 0, 954, -1, {{0, 12, 0}}},
        {"footer moves to a part of its own", 46, true, 0, 954, -1, {{0, 47, 2}, {46, 2, 0}}},
        {"first part starts lower",
         100,
         false,
         100,
         954,
         -1,
         {{0, 42, 2}, {41, 47, 2}, {87, 14, 0}}},
        {"a row taller than the page", 3, true, 0, 300, 1, {{0, 2, 2}, {1, 2, 2}, {2, 3, 0}}},
        {"header alone fills the page", 3, false, 0, 15, -1, {{0, 2, 2}, {1, 2, 2}, {2, 2, 0}}},
        {"no header, first part starts at the body top",
         100,
         false,
         100,
         954,
         -1,
         {{0, 41, 2}, {41, 47, 2}, {88, 12, 0}},
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int tableId = 9200 + static_cast<int>(&c - cases);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < c.bodyRows; ++i)
            rows.push_back({i == c.tallRow ? std::string(4000, 'w') : "row " + std::to_string(i)});
        FillTable(content, tableId, {1}, rows);

        // Cells 20 - leading high with one line of text make rows of 20.
        auto* layout = new CTableLayout;
        const int top = c.headerTop;
        if (c.header)
            layout->AddCell(kTableHeader, Cell(0, top, 300, top + 20 - leading, "Caller ID"));
        layout->AddCell(kTableBody, DataCell(0, top + 20, 300, top + 40 - leading, 1));
        if (c.footer)
            layout->AddCell(kTableFooter, Cell(0, top + 40, 300, top + 60 - leading, "Total"));
        CRPTTable table;
        table.SetLayout(layout);
        table.SetTableId(tableId);
        table.SetContent(&content);
        table.Prepare();
        ASSERT_EQ(static_cast<size_t>(c.bodyRows), table.GetBodyRows().size());
        const int headers = c.header ? 1 : 0;
        ASSERT_EQ(static_cast<size_t>(headers), table.GetHeaderRows().size());
        if (c.header) {
            EXPECT_EQ(20, table.GetHeaderRows()[0].rect.Height());
        }
        if (c.tallRow < 0) {
            EXPECT_EQ(20, table.GetBodyRows()[0].rect.Height());
        } else {
            EXPECT_GT(table.GetBodyRows()[c.tallRow].rect.Height(), c.pageHeight);
        }

        const std::vector<SPart> parts = Paginate(table, c.pageHeight);
        ASSERT_EQ(c.expected.size(), parts.size());
        for (size_t p = 0; p < parts.size(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(c.expected[p].part, parts[p].part);
            EXPECT_EQ(c.expected[p].rows, parts[p].rows);
            EXPECT_EQ(c.expected[p].result, parts[p].result);
        }

        int nextBody = 0, nextFooter = 0;
        const int footers = static_cast<int>(table.GetFooterRows().size());
        for (const SPart& part : parts) {
            const STablePartRows held = table.GetPartRows(part.part, part.rows);
            EXPECT_EQ(part.rows - headers, held.bodyCount + held.footerCount);
            if (held.bodyCount > 0) {
                EXPECT_EQ(nextBody, held.firstBody);
            }
            nextBody += held.bodyCount;
            if (held.footerCount > 0) {
                EXPECT_EQ(nextFooter, held.firstFooter);
            }
            nextFooter += held.footerCount;
        }
        EXPECT_EQ(c.bodyRows, nextBody);
        EXPECT_EQ(footers, nextFooter);
    }
}

// Parts as the converters see them, including stale or odd contexts.
TEST(RPTTable, GetPartRowsAnswersEveryPartWithinTheBuiltRows) {
    CReportDataStore content;
    FillTable(content, 9250, {1}, std::vector<std::vector<std::string>>(10, {"row"}));
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(0, 0, 100, 20, "Head"));
    layout->AddCell(kTableBody, DataCell(0, 20, 100, 40, 1));
    layout->AddCell(kTableFooter, Cell(0, 40, 100, 60, "Foot"));
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9250);
    table.SetContent(&content);
    table.Prepare();
    ASSERT_EQ(10u, table.GetBodyRows().size());

    struct SCase {
        int part, rowCount;
        int firstBody, bodyCount, firstFooter, footerCount;
    } cases[] = {
        {0, 12, 0, 10, 0, 1}, // everything on one part
        {0, 5, 0, 4, 0, 0},   // the first four rows
        {4, 7, 4, 6, 0, 0},   // up to the last row, no room for the footer
        {4, 8, 4, 6, 0, 1},   // the last rows and the footer
        {6, 30, 6, 4, 0, 1},  // more room than rows
        {10, 2, 10, 0, 0, 1}, // the footer on a part of its own
        {11, 2, 10, 0, 0, 0}, // past the footer
        {3, 1, 3, 0, 0, 0},   // the header alone
        {-1, 5, 0, 0, 0, 0},  // no such part
        {500, 47, 10, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "part " << c.part << ", " << c.rowCount << " rows");
        const STablePartRows rows = table.GetPartRows(c.part, c.rowCount);
        EXPECT_EQ(c.firstBody, rows.firstBody);
        EXPECT_EQ(c.bodyCount, rows.bodyCount);
        EXPECT_EQ(c.footerCount, rows.footerCount);
        if (c.footerCount > 0) {
            EXPECT_EQ(c.firstFooter, rows.firstFooter);
        }
    }
}

namespace {

const COLORREF kHeaderFill = RGB(192, 192, 192);
const COLORREF kFooterFill = RGB(224, 224, 224);

// A calls list at y = 30: a grey header, data rows with a link column and a
// footer. Three store rows.
CRPTTable* MakeCallsTable(CReportDataStore& content, int tableId) {
    FillTable(content, tableId, {1, 2},
              {{"101", "C:\\calls\\first call.zel"},
               {"102", "C:\\calls\\second #2.zel"},
               {"103", "C:\\calls\\third.zel"}});
    auto* layout = new CTableLayout;
    SCellFormat header = Cell(0, 30, 150, 54, "Caller ID");
    header.backgroundColor = kHeaderFill;
    header.bold = 1;
    layout->AddCell(kTableHeader, header);
    header.rect = CRect(150, 30, 400, 54);
    header.text = "Recording";
    header.alignment = 2;
    // A thick bottom rule under the header.
    header.borderWidths[3] = 3;
    layout->AddCell(kTableHeader, header);
    layout->AddCell(kTableBody, DataCell(0, 54, 150, 78, 1));
    SCellFormat link = DataCell(150, 54, 400, 78, 2);
    link.link = 1;
    layout->AddCell(kTableBody, link);
    SCellFormat footer = Cell(0, 78, 400, 102, "Total: 3 calls");
    footer.backgroundColor = kFooterFill;
    footer.alignment = 0;
    layout->AddCell(kTableFooter, footer);
    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(tableId);
    table->SetContent(&content);
    table->Prepare();
    return table;
}

SReportDrawContext DrawContext(int part, int rows, int continued, double zoom, int w, int h) {
    SReportDrawContext context;
    context.clip = CRect(0, 0, w, h);
    context.visible = CRect(0, 0, w, h);
    context.size = CSize(2, rows);
    context.part = part;
    context.continued = continued;
    context.zoom = zoom;
    return context;
}

// Pixels darker than mid-grey inside the rectangle: the strokes of a text.
int DarkPixels(CCanvas& canvas, const CRect& rect) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const COLORREF c = canvas.dc.GetPixel(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 110)
                ++count;
        }
    return count;
}

// The pixels of one colour inside the rectangle.
int PixelsOf(CCanvas& canvas, const CRect& rect, COLORREF color) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (canvas.dc.GetPixel(x, y) == color)
                ++count;
    return count;
}

} // namespace

TEST(RPTTable, DrawPaintsHeaderRowsFooterLinksAndTheSearchHit) {
    CReportDataStore content;
    std::unique_ptr<CRPTTable> table(MakeCallsTable(content, 9301));
    const int hh = table->GetHeaderRows()[0].rect.Height();
    const int bh = table->GetBodyRows()[0].rect.Height();
    const int fh = table->GetFooterRows()[0].rect.Height();
    ASSERT_GE(hh, 24);

    // The search marks the second row's caller ID.
    SReportDrawContext whole = DrawContext(0, 5, 0, 1.0, 420, 260);
    ASSERT_EQ(1, table->Command("102", 0, 0, 1, whole));

    CCanvas canvas(420, 260);
    table->Draw(&canvas.dc, whole);
    table->Draw(nullptr, whole);
    EXPECT_TRUE(SaveCanvasPng(canvas, "RPTTable-part.png"));

    const int top = 30;
    const int body0 = top + hh, body1 = body0 + bh, body2 = body1 + bh, foot = body2 + bh;
    // Nothing above the table's layout top.
    EXPECT_EQ(0, DarkPixels(canvas, CRect(0, 0, 420, top)));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(200, top - 2));
    // Header: grey fill, black frame, thick rule, a bold caption.
    EXPECT_EQ(kHeaderFill, canvas.dc.GetPixel(140, top + 4));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(0, top + 10));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(75, top));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(300, body0 - 1));
    EXPECT_EQ(kHeaderFill, canvas.dc.GetPixel(75, body0 - 1));
    EXPECT_GT(DarkPixels(canvas, CRect(2, top + 2, 148, body0 - 2)), 20);
    // Body rows: plain text, the hit highlighted with red text, links blue.
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(140, body0 + 4));
    EXPECT_GT(DarkPixels(canvas, CRect(2, body0 + 2, 148, body1 - 2)), 10);
    EXPECT_EQ(RGB(255, 255, 200), canvas.dc.GetPixel(140, body1 + 4));
    EXPECT_GT(PixelsOf(canvas, CRect(2, body1 + 2, 148, body2 - 2), RGB(255, 0, 0)), 10);
    EXPECT_EQ(0, PixelsOf(canvas, CRect(2, body0 + 2, 148, body1 - 2), RGB(255, 0, 0)));
    for (int y : {body0, body1, body2})
        EXPECT_GT(PixelsOf(canvas, CRect(152, y + 2, 398, y + bh - 2), RGB(0, 0, 255)), 10);
    // Footer: its fill and its right-aligned text.
    EXPECT_EQ(kFooterFill, canvas.dc.GetPixel(10, foot + 4));
    EXPECT_GT(DarkPixels(canvas, CRect(300, foot + 2, 398, foot + fh - 2)), 10);
    EXPECT_EQ(0, DarkPixels(canvas, CRect(2, foot + 2, 100, foot + fh - 2)));
    EXPECT_EQ(RGB(255, 255, 255), canvas.dc.GetPixel(200, foot + fh + 3));

    // A later part starts at the top with the header repeated; rows that pass
    // the visible bottom are left out.
    CCanvas later(420, 260);
    SReportDrawContext next = DrawContext(2, 3, 1, 1.0, 420, 260);
    table->Draw(&later.dc, next);
    EXPECT_EQ(kHeaderFill, later.dc.GetPixel(140, 4));
    EXPECT_GT(PixelsOf(later, CRect(152, hh + 2, 398, hh + bh - 2), RGB(0, 0, 255)), 10);
    EXPECT_EQ(kFooterFill, later.dc.GetPixel(10, hh + bh + 4));
    CCanvas cut(420, 260);
    SReportDrawContext shortPage = whole;
    shortPage.visible.bottom = body1 + bh / 2;
    table->Draw(&cut.dc, shortPage);
    EXPECT_EQ(kHeaderFill, cut.dc.GetPixel(140, top + 4));
    EXPECT_EQ(RGB(255, 255, 255), cut.dc.GetPixel(10, body0 + 4));
    EXPECT_EQ(0, DarkPixels(cut, CRect(0, body1 + 1, 420, 260)));
    EXPECT_GT(DarkPixels(cut, CRect(2, body0 + 2, 148, body1 - 2)), 10);
    // The part's first row is drawn even when it passes the visible bottom.
    CCanvas clipped(420, 260);
    shortPage.visible.bottom = body0 + 5;
    table->Draw(&clipped.dc, shortPage);
    EXPECT_GT(DarkPixels(clipped, CRect(2, body0 + 2, 148, body1 - 2)), 10);
    EXPECT_EQ(0, DarkPixels(clipped, CRect(0, body1 + 1, 420, 260)));

    // At zoom 2 every rectangle doubles.
    CCanvas zoomed(840, 520);
    table->Draw(&zoomed.dc, DrawContext(0, 5, 0, 2.0, 840, 520));
    EXPECT_TRUE(SaveCanvasPng(zoomed, "RPTTable-zoom2.png"));
    EXPECT_EQ(RGB(255, 255, 255), zoomed.dc.GetPixel(400, 2 * top - 3));
    EXPECT_EQ(kHeaderFill, zoomed.dc.GetPixel(290, 2 * top + 6));
    EXPECT_EQ(kHeaderFill, zoomed.dc.GetPixel(2 * 400 - 4, 2 * top + 6));
    EXPECT_EQ(RGB(255, 255, 255), zoomed.dc.GetPixel(2 * 400 + 6, 2 * top + 6));
    EXPECT_EQ(kFooterFill, zoomed.dc.GetPixel(20, 2 * foot + 6));
}

// A note wrapped over several lines in a narrow cell: each line is drawn
// below the one before inside the grown cell, the cell beside it is as tall,
// and the row under it is drawn below it.
TEST(RPTTable, DrawShowsEveryWrappedLineInsideTheGrownCell) {
    CReportDataStore content;
    // No descenders, so that the lines show as separate bands of ink.
    const std::string note = "CALL 1234 TRANSFERRED TO BILLING, THEN BACK TO THE AGENT AT 10:45";
    FillTable(content, 9351, {1, 2}, {{"101", note}, {"102", "OK"}});
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(10, 10, 70, 34, "Caller"));
    layout->AddCell(kTableHeader, Cell(70, 10, 230, 34, "Notes"));
    layout->AddCell(kTableBody, DataCell(10, 34, 70, 58, 1));
    layout->AddCell(kTableBody, DataCell(70, 34, 230, 58, 2));
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9351);
    table.SetContent(&content);
    table.Prepare();
    ASSERT_EQ(2u, table.GetBodyRows().size());
    const STableRow& wrapped = table.GetBodyRows()[0];
    const SCellFormat& cell = wrapped.cells[1];
    ASSERT_GE(cell.lineLengths.size(), 3u);

    CCanvas canvas(260, 260);
    table.Draw(&canvas.dc, DrawContext(0, 3, 0, 1.0, 260, 260));
    EXPECT_TRUE(SaveCanvasPng(canvas, "RPTTable-wrapped.png"));

    const int hh = table.GetHeaderRows()[0].rect.Height();
    const int top = 10 + hh;
    const int bottom = top + wrapped.rect.Height();
    // The grown cells' frames: the caller cell reaches as low as the note.
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(10, bottom - 2));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(40, bottom));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(150, bottom));
    // Bands of ink down the note cell, one per wrapped line, all inside it.
    int bands = 0;
    bool inBand = false;
    for (int y = top + 1; y < bottom; ++y) {
        const bool ink = DarkPixels(canvas, CRect(72, y, 229, y + 1)) > 0;
        bands += ink && !inBand;
        inBand = ink;
    }
    EXPECT_EQ(static_cast<int>(cell.lineLengths.size()), bands);
    // The second row starts below the grown one.
    EXPECT_GT(DarkPixels(canvas, CRect(72, bottom + 1, 229, bottom + 24)), 5);
    EXPECT_GT(DarkPixels(canvas, CRect(12, bottom + 1, 69, bottom + 24)), 5);
}

// Without a header the first part starts at the layout top of the body cells,
// as Measure counted it, and not at the top of the page.
TEST(RPTTable, DrawPlacesAHeaderlessTableAtItsBodyTop) {
    CReportDataStore content;
    FillTable(content, 9361, {1}, {{"101"}, {"102"}});
    auto* layout = new CTableLayout;
    layout->AddCell(kTableBody, DataCell(20, 60, 120, 84, 1));
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9361);
    table.SetContent(&content);
    table.Prepare();
    const int bh = table.GetBodyRows()[0].rect.Height();

    CCanvas canvas(200, 200);
    table.Draw(&canvas.dc, DrawContext(0, 2, 0, 1.0, 200, 200));
    EXPECT_EQ(0, DarkPixels(canvas, CRect(0, 0, 200, 60)));
    EXPECT_EQ(RGB(0, 0, 0), canvas.dc.GetPixel(70, 60));
    EXPECT_GT(DarkPixels(canvas, CRect(22, 62, 119, 60 + bh - 1)), 5);
    EXPECT_GT(DarkPixels(canvas, CRect(22, 62 + bh, 119, 60 + 2 * bh - 1)), 5);
    // A later part starts at the top of its page.
    CCanvas later(200, 200);
    table.Draw(&later.dc, DrawContext(1, 1, 1, 1.0, 200, 200));
    EXPECT_EQ(RGB(0, 0, 0), later.dc.GetPixel(70, 0));
    EXPECT_GT(DarkPixels(later, CRect(22, 2, 119, bh - 1)), 5);
}

// A note taller than the page gets a part of its own, drawn under the
// repeated header and cut at the page bottom; the rows around it keep theirs.
TEST(RPTTable, DrawGivesARowTallerThanThePageAPartOfItsOwn) {
    CReportDataStore content;
    std::string note;
    for (int i = 0; i < 300; ++i)
        note += "CALLED BACK ";
    FillTable(content, 9371, {1, 2}, {{"101", "FIRST"}, {"102", note}, {"103", "LAST"}});
    auto* layout = new CTableLayout;
    SCellFormat header = Cell(0, 0, 80, 24, "Caller ID");
    header.backgroundColor = kHeaderFill;
    layout->AddCell(kTableHeader, header);
    header.rect = CRect(80, 0, 300, 24);
    header.text = "Notes";
    layout->AddCell(kTableHeader, header);
    layout->AddCell(kTableBody, DataCell(0, 24, 80, 48, 1));
    layout->AddCell(kTableBody, DataCell(80, 24, 300, 48, 2));
    SCellFormat footer = Cell(0, 48, 300, 72, "Total: 3 calls");
    footer.backgroundColor = kFooterFill;
    layout->AddCell(kTableFooter, footer);
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9371);
    table.SetContent(&content);
    table.Prepare();
    const int page = 300;
    ASSERT_GT(table.GetBodyRows()[1].rect.Height(), page);

    const std::vector<SPart> parts = Paginate(table, page);
    ASSERT_EQ(3u, parts.size());
    const int hh = table.GetHeaderRows()[0].rect.Height();
    const int bh = table.GetBodyRows()[0].rect.Height();
    CCanvas sheet(3 * 320, page, RGB(128, 128, 128));
    for (size_t p = 0; p < parts.size(); ++p) {
        SCOPED_TRACE(p);
        CCanvas canvas(310, page);
        table.Draw(&canvas.dc, DrawContext(parts[p].part, parts[p].rows, p > 0, 1.0, 310, page));
        sheet.dc.BitBlt(static_cast<int>(p) * 320, 0, 310, page, &canvas.dc, 0, 0, SRCCOPY);
        EXPECT_EQ(kHeaderFill, canvas.dc.GetPixel(40, 4)) << "the header on every part";
        if (p == 0) {
            EXPECT_GT(DarkPixels(canvas, CRect(82, hh + 2, 299, hh + bh - 2)), 5);
            EXPECT_EQ(0, DarkPixels(canvas, CRect(0, hh + bh + 1, 310, page)));
        } else if (p == 1) {
            // The note runs to the bottom of the page and is cut there.
            EXPECT_GT(DarkPixels(canvas, CRect(82, page - 20, 299, page)), 5);
            EXPECT_GT(DarkPixels(canvas, CRect(2, hh + 2, 79, hh + bh - 2)), 5);
        } else {
            EXPECT_GT(DarkPixels(canvas, CRect(82, hh + 2, 299, hh + bh - 2)), 5);
            EXPECT_EQ(kFooterFill, canvas.dc.GetPixel(200, hh + bh + 4));
            EXPECT_EQ(0, DarkPixels(canvas, CRect(0, hh + bh + 30, 310, page)));
        }
    }
    EXPECT_TRUE(SaveCanvasPng(sheet, "RPTTable-tall-row-parts.png"));
}

TEST(RPTTable, MatchTextFindsTheFirstOccurrenceAsWordOrPart) {
    struct SCase {
        const char* search;
        const char* text;
        int matchCase;
        int wholeWord;
        int expected;
    } cases[] = {
        {"anna", "Anna", 0, 0, 1},
        {"ANNA", "call from anna", 0, 0, 1},
        {"ANNA", "anna", 1, 0, 0},
        {"Anna", "Anna", 1, 0, 1},
        {"ann", "annabel", 0, 0, 1},
        {"ann", "annabel", 0, 1, 0},
        {"anna", "anna, bob", 0, 1, 1},
        {"anna", "call anna", 0, 1, 1},
        {"bob", "x:bob;y", 0, 1, 1},
        {"bob", "a.bob\tb", 0, 1, 1},
        {"bob", "line\nbob\n", 0, 1, 1},
        {"bob", "bob-x", 0, 1, 0},
        {"bob", "xbob", 0, 1, 0},
        // Only the first occurrence is weighed as a word.
        {"anna", "annabel anna", 0, 1, 0},
        {"\xE9mile", "\xC9MILE Zola", 0, 1, 1},
        {"zola", "", 0, 0, 0},
        {"", "anything", 0, 0, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.expected, CRPTTable::MatchText(c.search, c.text, c.matchCase, c.wholeWord))
            << "'" << c.search << "' in '" << c.text << "'";
}

TEST(RPTTable, SearchWalksThePartHeaderFirstAndSkipsTheFooter) {
    CReportDataStore content;
    FillTable(content, 9401, {1, 2}, {{"Anna", "anna, bob"}, {"Bob", "annabel"}, {"Cara", "Anna"}});
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, Cell(0, 0, 100, 20, "Caller ID"));
    layout->AddCell(kTableHeader, Cell(100, 0, 300, 20, "Agent Anna"));
    layout->AddCell(kTableBody, DataCell(0, 20, 100, 40, 1));
    layout->AddCell(kTableBody, DataCell(100, 20, 300, 40, 2));
    layout->AddCell(kTableFooter, Cell(0, 40, 300, 60, "Anna total"));
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9401);
    table.SetContent(&content);
    table.Prepare();

    const SReportDrawContext first = DrawContext(0, 3, 0, 1.0, 714, 954);  // header + rows 0, 1
    const SReportDrawContext second = DrawContext(2, 3, 1, 1.0, 714, 954); // header, row 2, footer
    auto find = [&](const char* text, int wholeWord, const SReportDrawContext& part) {
        return table.Command(text, 0, wholeWord, 1, part);
    };
    // Header "Agent Anna", row 0 twice, then the part is done; "annabel" is no word.
    EXPECT_EQ(1, find("anna", 1, first));
    EXPECT_EQ(1, find("anna", 1, first));
    EXPECT_EQ(1, find("anna", 1, first));
    EXPECT_EQ(0, find("anna", 1, first));
    // After running past the part the header is no longer searched...
    EXPECT_EQ(0, find("caller", 0, first));
    EXPECT_EQ(1, find("annabel", 0, first));
    // ...until a reset.
    EXPECT_EQ(0, table.Command("", 0, 0, 0, first));
    EXPECT_EQ(1, find("caller", 0, first));
    EXPECT_EQ(0, table.Command("caller", 0, 0, 2, first));

    // The second part holds row 2 and the footer, which is never searched.
    EXPECT_EQ(0, table.Command("", 0, 0, 0, second));
    EXPECT_EQ(1, find("anna", 1, second)); // header
    EXPECT_EQ(1, find("anna", 1, second)); // row 2
    EXPECT_EQ(0, find("anna", 1, second));
    EXPECT_EQ(0, find("total", 0, second));
    EXPECT_EQ(0, find("bob", 0, second));
    // A part past the table's rows finds nothing, nor does the footer's own
    // part, although it shows the header again.
    EXPECT_EQ(0, table.Command("", 0, 0, 0, second));
    EXPECT_EQ(0, find("caller", 0, DrawContext(3, 2, 1, 1.0, 714, 954)));
    EXPECT_EQ(1, find("caller", 0, first)) << "the part past the rows reset the search";
    EXPECT_EQ(0, find("anna", 0, DrawContext(40, 3, 1, 1.0, 714, 954)));
}

TEST(RPTTable, LinkCellsShowTheHandAndOpenTheirFile) {
    CReportDataStore content;
    CTempFolder folder;
    const std::string marker = folder.File("opened.txt");
    const std::string script = folder.File("open me #1.bat");
    ASSERT_TRUE(WriteWholeFile(script, "@echo opened>> \"" + marker + "\"\r\n"));

    FillTable(content, 9501, {1, 2}, {{"101", script}});
    auto* layout = new CTableLayout;
    layout->AddCell(kTableBody, DataCell(0, 0, 100, 30, 1));
    SCellFormat link = DataCell(100, 0, 600, 30, 2);
    link.link = 1;
    layout->AddCell(kTableBody, link);
    CRPTTable table;
    table.SetLayout(layout);
    table.SetTableId(9501);
    table.SetContent(&content);
    table.Prepare();
    const SReportDrawContext context = DrawContext(0, 1, 0, 1.5, 1071, 1431);

    const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    const HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND);
    ::SetCursor(arrow);
    table.OnMouseMove(0, 50, 10, context);
    EXPECT_EQ(arrow, ::GetCursor());
    // At zoom 1.5 the link cell spans x 150 to 900.
    table.OnMouseMove(0, 160, 10, context);
    EXPECT_EQ(hand, ::GetCursor());

    table.OnClick(0, 50, 10, context);
    table.OnClick(0, 160, 10, context);
    // The batch file runs in a process of its own.
    for (int i = 0; i < 100 && ReadWholeFile(marker).empty(); ++i)
        ::Sleep(100);
    ::Sleep(300);
    EXPECT_EQ("opened\r\n", ReadWholeFile(marker));
}
