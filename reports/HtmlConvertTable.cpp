// HtmlConvertTable.cpp: the HTML table converter. A table's layout is the one
// the report's kind gives its table id, never one its texts could choose (an
// agent's name or a form's title stands in a title cell). Every fixed layout
// reads the header cells it names only where the table has them.
#include "HtmlConvertTable.h"

#include "HtmlConvertDescriptor.h"
#include "RPTTable.h"

namespace {

using CCells = std::vector<SCellFormat>;

int Width(const SCellFormat& cell) {
    return cell.rect.right - cell.rect.left;
}

int Height(const SCellFormat& cell) {
    return cell.rect.bottom - cell.rect.top;
}

// Cells grouped into lines: a new line starts where a cell's top differs from
// the previous cell's.
void AppendLines(const CCells& cells, std::vector<CCells>& lines) {
    // The i == 0 test starts a new line at the beginning of each call, so cells appended in
    // separate calls never join one line even when their tops match. For example, tops 10, 10, 30
    // give lines [a, b] and [c].
    for (size_t i = 0; i < cells.size(); ++i) {
        if (lines.empty() || i == 0 || cells[i].rect.top != cells[i - 1].rect.top)
            lines.emplace_back();
        lines.back().push_back(cells[i]);
    }
}

// The line with the most cells, the first one on ties.
const CCells* FindLongestRow(const std::vector<CCells>& lines) {
    // Returns null for no lines; the strict comparison keeps the first of equally long lines.
    const CCells* longest = nullptr;
    for (const CCells& line : lines)
        if (longest == nullptr || line.size() > longest->size())
            longest = &line;
    return longest;
}

// Zero when there are no lines.
int LongestRowWidth(const std::vector<CCells>& lines) {
    const CCells* longest = FindLongestRow(lines);
    int width = 0;
    if (longest != nullptr)
        for (const SCellFormat& cell : *longest)
            width += Width(cell);
    return width;
}

// 2 gives Center and 1 gives Left; any other value, 0 included, gives Right.
std::string AlignmentWord(int alignment) {
    return alignment == 2 ? "Center" : alignment == 1 ? "Left" : "Right";
}

// Writes the fixed header layouts; a cell the table does not have is left out.
class CHeaderWriter {
public:
    // Holds references only, so the page and the cells must outlive the writer; the converter
    // builds one per header row over its own local vector.
    CHeaderWriter(CHtmlConvertDescriptor& page, const CCells& cells)
        : m_page(page), m_cells(cells) {}

    // Zero past the end, so sums such as W(0) + W(1) still work for a header with fewer cells.
    int W(size_t k) const { return k < m_cells.size() ? Width(m_cells[k]) : 0; }
    int N() const { return int(m_cells.size()); }

    // kTwoBlanks puts two spaces before the class attribute; kOpenEnd writes a trailing space
    // instead of any colspan, even when a span is passed.
    enum EForm { kPlain, kTwoBlanks, kOpenEnd };

    // Writes nothing for a cell the header lacks, so every layout tolerates short headers. The
    // width defaults to the cell's own, and a span greater than 0 adds a colspan. The text is
    // escaped, with no "&nbsp;" for an empty cell.
    void ClassCell(size_t k, const char* cls, const char* align, int span = -1, EForm form = kPlain,
                   int width = -1) {
        if (k >= m_cells.size())
            return;
        std::string tag = "<td width=\"" + std::to_string(width != -1 ? width : W(k)) + "\"";
        tag += form == kTwoBlanks ? "  class=\"" : " class=\"";
        tag += std::string(cls) + "\" align=\"" + align + "\" valign=\"Middle\"";
        if (form == kOpenEnd)
            tag += " ";
        else if (span > 0)
            tag += " colspan=\"" + std::to_string(span) + "\"";
        m_page.Write(tag + ">");
        m_page.WriteText(m_cells[k].text, false);
        m_page.Write("</td>");
    }

    void Spacer(int width) { m_page.Write("<td width=\"" + std::to_string(width) + "\"></td>"); }

    // A row of height 0 with one empty cell per header cell from first to last, cut off at the
    // last cell present, giving the rows below their column widths.
    void SpacerRow(size_t first, size_t last) {
        m_page.Write("<tr height=\"0\">");
        for (size_t k = first; k <= last && k < m_cells.size(); ++k)
            Spacer(W(k));
        m_page.WriteLine("</tr>");
    }

    void RowStart(int height) { m_page.Write("<tr height=\"" + std::to_string(height) + "\">"); }
    void RowEnd() { m_page.WriteLine("</tr>"); }

    // Cell 0 stands above, with cell 1 spanning three columns beside it, and cells 2 to 5 fill the
    // second row. The inner table is closed here, unlike in Trend, Score and Statistics.
    void Plain() {
        m_page.Write(
            "<tr valign=\"Top\"><td width=\"0\" height=\"67\"></td><td colspan=\"3\"><table "
            "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"67\">");
        SpacerRow(2, 5);
        RowStart(34);
        ClassCell(0, "csE68BD38F", "Center");
        ClassCell(1, "csE62B968F", "Right", 3);
        RowEnd();
        RowStart(33);
        for (size_t k = 2; k <= 5; ++k)
            ClassCell(k, "csE6339689", "Center");
        RowEnd();
        m_page.WriteLine("</table></td></tr>");
    }

    // Cell 0 spans 3 columns and cell 1 spans the rest: with 8 cells, cell 1 spans 5. The third
    // cell of the second row (cell 4) spans 2, which matches WriteTrendBody's column 2. The table
    // is left open, so the body rows go into it.
    void Trend() {
        m_page.Write(
            "<tr valign=\"Top\"><td width=\"0\" height=\"104\"></td><td colspan=\"3\"><table "
            "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"104\" width=\"" +
            std::to_string(W(0) + W(1)) + "\">");
        SpacerRow(2, 5);
        RowStart(52);
        ClassCell(0, "csE633968F", "Center", 3);
        ClassCell(1, "csE62B968F", "Right", N() - 3, kTwoBlanks);
        RowEnd();
        RowStart(52);
        ClassCell(2, "csE6339689", "Center");
        ClassCell(3, "csE6339689", "Center");
        ClassCell(4, "csE633968F", "Center", 2, kTwoBlanks);
        ClassCell(5, "csE633968F", "Center");
        for (size_t k = 6; k < m_cells.size(); ++k)
            ClassCell(k, "csE633968F", "Center", -1, kOpenEnd);
        RowEnd();
    }

    // Cell 0 spans 4 columns and cell 1 spans N() - 4. Cell 6, the fifth of the second row, spans
    // 2, matching WriteScoreBody's column 4; the table stays open for the body.
    void Score() {
        m_page.Write(
            "<tr valign=\"Top\"><td width=\"0\" height=\"104\"></td><td colspan=\"3\"><table "
            "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"104\" width=\"" +
            std::to_string(W(0) + W(1)) + "\" >");
        SpacerRow(2, 6);
        RowStart(52);
        ClassCell(0, "csE72B8D8F", "Center", 4);
        ClassCell(1, "csE62B968F", "Right", N() - 4);
        RowEnd();
        RowStart(52);
        for (size_t k = 2; k <= 4; ++k)
            ClassCell(k, "csE6339689", "Center");
        ClassCell(5, "csE633968F", "Center");
        ClassCell(6, "csE633968F", "Center", 2);
        for (size_t k = 7; k < m_cells.size(); ++k)
            ClassCell(k, "csE633968F", "Center", -1, kOpenEnd);
        RowEnd();
    }

    // The spacer row has cells 1 to 12 plus four 1-wide spacers after cells 5, 7, 8 and 10, making
    // 16 columns, the span of cell 0.
    void Statistics() {
        const std::string w0 = std::to_string(W(0));
        m_page.Write(
            "\n<tr><td width=\"0\" height=\"0\"></td><td height=\"0\" width=\"" + w0 +
            "\"></td></tr><tr valign=\"Top\"><td width=\"0\" height=\"87\"></td><td><table "
            "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"87\" width=\"" +
            w0 + "\">");
        m_page.Write("<tr height=\"0\">");
        for (size_t k = 1; k <= 12 && k < m_cells.size(); ++k) {
            Spacer(W(k));
            if (k == 5 || k == 7 || k == 8 || k == 10)
                Spacer(1);
        }
        m_page.WriteLine("</tr>");
        RowStart(29);
        ClassCell(0, "csE66BD48F", "Center", 16);
        RowEnd();
        RowStart(29);
        ClassCell(1, "csE62BD68D", "Center");
        // Cell 1 plus spans 2+2+3+2+3+3 fill 16 columns.
        const int upperSpans[] = {2, 2, 3, 2, 3, 3};
        for (size_t k = 2; k <= 7; ++k)
            ClassCell(k, "csE62BD68C", "Center", upperSpans[k - 2]);
        RowEnd();
        RowStart(29);
        ClassCell(8, "csE62BD68D", "Center");
        // Cell 8, then ten cells taking 14 columns, then cell 19 give 16. Cell 19 takes the width
        // of cell 11.
        const int lowerSpans[] = {-1, -1, -1, 2, -1, 2, 2, -1, 2, -1};
        for (size_t k = 9; k <= 18; ++k)
            ClassCell(k, "csE62BD68C", "Center", lowerSpans[k - 9]);
        ClassCell(19, "csE62BD68C", "Center", -1, kPlain, W(11));
        RowEnd();
    }

    // A single left-aligned title cell whose table is closed at once, so the member rows follow
    // outside it.
    void GroupTitle() {
        m_page.Write(
            "\n<tr valign=\"Top\"><td width=\"0\" height=\"31\"></td><td colspan=\"3\"><table "
            "border=\"0\" cellspacing=\"0\" cellpadding=\"0\" height=\"30\" width=\"" +
            std::to_string(W(0)) + "\">");
        RowStart(31);
        ClassCell(0, "csE687D38F", "Left");
        RowEnd();
        m_page.WriteLine("</table></td></tr>");
    }

private:
    CHtmlConvertDescriptor& m_page;
    const CCells& m_cells;
};

// A cell as wide as the whole table spans as many columns as the longest header line has cells.
// The outer table stays open for WriteCallsBody, and the inner table takes the first line's
// height.
void WriteCallsHeader(CHtmlConvertDescriptor& page, const std::vector<CCells>& headerLines,
                      int totalWidth) {
    const int firstHeight = Height(headerLines.front().front());
    const CCells* longest = FindLongestRow(headerLines);
    page.WriteTable(-1, totalWidth, 0, 0, 0, "");
    page.WriteRow("top", -1);
    page.WriteSpacerCell(firstHeight);
    page.WriteSpanCell(5);
    page.WriteTable(firstHeight, totalWidth, 0, 0, 0, "");
    for (const CCells& line : headerLines) {
        page.WriteRow("", Height(line.front()));
        for (const SCellFormat& cell : line) {
            const int span = Width(cell) == totalWidth ? int(longest->size()) : -1;
            page.WriteCell(span, "center", "middle", Width(cell), "csE62BD689", "");
            page.WriteText(cell.text, false);
            page.EndCell();
        }
        page.EndRow();
    }
    page.EndTable();
    page.EndCell();
    page.EndRow();
}

// Closes the table, cell and row that each body writer opens before its rows or that the header
// left open.
void EndBody(CHtmlConvertDescriptor& page) {
    page.EndTable();
    page.EndCell();
    page.EndRow();
}

// Resets shading to plain after every row, so a calls list that follows starts on white lines; the
// statistics body keeps the countdown.
void EndPlainRow(CHtmlConvertDescriptor& page, bool keepCountdown = false) {
    page.EndRow();
    page.SetShadeRows(false);
    if (!keepCountdown)
        page.SetShadeCountdown(2);
}

void BodyCell(CHtmlConvertDescriptor& page, const SCellFormat& cell, const std::string& cls,
              const std::string& align, int span, bool blankWhenEmpty) {
    page.WriteCell(span, align, "Middle", Width(cell), cls, "");
    page.WriteText(cell.text, blankWhenEmpty);
    page.EndCell();
}

// Each body row sits in a nested table of its own, inside an outer row whose spacer has the
// header's height. Columns 0, 1 and 3 take their own classes and the rest share one.
void WritePlainBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& rows,
                    int headerHeight) {
    for (const CCells& row : rows) {
        page.WriteRow("top", -1);
        page.WriteSpacerCell(headerHeight);
        page.WriteSpanCell(3);
        page.WriteTable(headerHeight, -1, 0, 0, 0, "");
        // An empty row gets no height attribute.
        page.WriteRow("", row.empty() ? -1 : Height(row.front()));
        for (size_t j = 0; j < row.size(); ++j) {
            if (j == 0)
                BodyCell(page, row[j], "csC62B75CA", "Left", -1, false);
            else if (j == 1)
                BodyCell(page, row[j], "csC63F75CA", "Right", -1, false);
            else if (j == 3)
                BodyCell(page, row[j], "csC63F75CE", "Right", -1, false);
            else
                BodyCell(page, row[j], "csC62775CA", "Right", -1, false);
        }
        page.EndRow();
        page.EndTable();
        page.EndCell();
        EndPlainRow(page);
    }
    EndBody(page);
}

void WriteTrendBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& rows,
                    int headerHeight) {
    for (const CCells& row : rows) {
        page.WriteRow("top", headerHeight);
        for (size_t j = 0; j < row.size(); ++j) {
            if (j == 0)
                BodyCell(page, row[j], "csC62775CA", "Center", -1, false);
            else if (j == 2)
                BodyCell(page, row[j], "csC62B75CA", "Left", 2, false);
            else
                BodyCell(page, row[j], "csC63F75CA", "Right", -1, false);
        }
        EndPlainRow(page);
    }
    EndBody(page);
}

// Here, unlike the plain and trend bodies, empty cells show "&nbsp;".
void WriteScoreBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& rows,
                    int headerHeight) {
    for (const CCells& row : rows) {
        page.WriteRow("top", headerHeight);
        for (size_t j = 0; j < row.size(); ++j) {
            if (j == 0)
                BodyCell(page, row[j], "csC62775CA", "Center", -1, true);
            else if (j == 1)
                BodyCell(page, row[j], "csC62B75CA", "Left", -1, true);
            else if (j == 4)
                BodyCell(page, row[j], "csC63F75CA", "Right", 2, true);
            else
                BodyCell(page, row[j], "csC63F75CA", "Right", -1, true);
        }
        EndPlainRow(page);
    }
    EndBody(page);
}

// Column classes come from the descriptor's list and are empty past its end. Columns 4, 6, 7 and 9
// span 2, matching the extra spacers after header cells 5, 7, 8 and 10, since body column j lies
// under header cell j + 1.
void WriteStatisticsBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& rows,
                         int headerHeight) {
    for (const CCells& row : rows) {
        page.WriteRow("top", headerHeight);
        for (size_t j = 0; j < row.size(); ++j) {
            const bool wide = j == 4 || j == 6 || j == 7 || j == 9;
            BodyCell(page, row[j], page.GetStatisticsClass(j), j == 0 ? "Left" : "Center",
                     wide ? 2 : -1, true);
        }
        EndPlainRow(page, true);
    }
    EndBody(page);
}

// Every cell of a member row gets a cell of its own, so that the notes stand
// beside the agents and not outside the table.
void WriteGroupBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& rows,
                    int headerHeight) {
    for (const CCells& row : rows) {
        page.WriteRow("top", headerHeight);
        for (const SCellFormat& cell : row)
            BodyCell(page, cell, "csC62B75C3", "Left", -1, false);
        EndPlainRow(page);
    }
    EndBody(page);
}

// The footer's first three lines; a line of one cell spans the table's width,
// the cells of a line of captions and values keep their own widths, so that
// the values stand in one column.
void WriteStatisticsFooter(CHtmlConvertDescriptor& page, int width, const CCells& footer) {
    // Only the first three footer lines are written, with heights 19, 19 and 21 and the last in
    // its own class; further lines are dropped.
    page.Write("<tr valign=\"Top\"><td width=\"0\" height=\"59\"></td><td><table border=\"0\" "
               "cellspacing=\"0\" cellpadding=\"0\" height=\"59\">");
    const int heights[] = {19, 19, 21};
    const char* const classes[] = {"csD2936201", "csD2936201", "csD2936209"};
    std::vector<CCells> lines;
    AppendLines(footer, lines);
    for (size_t k = 0; k < 3 && k < lines.size(); ++k) {
        page.Write("<tr height=\"" + std::to_string(heights[k]) + "\">");
        for (const SCellFormat& cell : lines[k]) {
            // The width passed is the first header cell's, as the converter calls it.
            const int cellWidth = lines[k].size() == 1 ? width : Width(cell);
            page.Write("<td width=\"" + std::to_string(cellWidth) + "\" class=\"" + classes[k] +
                       "\" align=\"Left\" valign=\"Middle\">");
            page.WriteText(cell.text, false);
            page.Write("</td>");
        }
        page.WriteLine("</tr>");
    }
    page.WriteLine("</table></td></tr>");
}

// The calls list: one call is two lines; two lines are shaded grey and the
// next two white, continued across parts; the second cell of a call's first
// line opens the recording.
void WriteCallsBody(CHtmlConvertDescriptor& page, const std::vector<CCells>& lines,
                    int headerHeight, int totalWidth, const std::string& align, bool hasLinks) {
    page.WriteRow("top", -1);
    page.WriteSpacerCell(headerHeight);
    page.WriteSpanCell(5);
    page.WriteTable(headerHeight, totalWidth, 0, 0, 0, "");
    const int firstWidth = lines.empty() ? 0 : Width(lines.front().front());
    size_t count = 0;
    for (size_t j = 0; j < lines.size(); ++j) {
        const CCells& line = lines[j];
        page.SetShadeCountdown(page.GetShadeCountdown() - 1);
        for (size_t i = 0; i < line.size(); ++i) {
            const SCellFormat& cell = line[i];
            const std::string cls =
                page.GetShadeRows() ? page.GetShadedClass(count) : page.GetPlainClass(count);
            if (i == 0)
                page.WriteRow("", Height(line.size() > 1 ? line[1] : line[0]));
            // Parity is counted from this part's first line. On an odd line a "&nbsp;" cell as
            // wide as the first line's first cell comes first, and the line's first text then
            // spans 3 columns, bottom-aligned.
            if (i == 0 && j % 2 != 0) {
                page.WriteCell(-1, "Left", "Middle", firstWidth, cls, "");
                page.Write("&nbsp;");
                page.EndCell();
                page.WriteCell(3, align, "Bottom", Width(cell), cls, "");
            } else if (i == 1 && j % 2 == 0) {
                // The cell's own text serves as the link path. hasLinks is set when any body or
                // footer cell of the part has a link.
                if (hasLinks)
                    page.WriteCell(-1, align, "Middle", Width(cell), "cs78392298", cell.text);
                else
                    page.WriteCell(-1, align, "Middle", Width(cell), "cs632D23F1", "");
            } else {
                page.WriteCell(-1, align, "Middle", Width(cell), cls, "");
            }
            page.WriteText(cell.text, true);
            page.EndCell();
            ++count;
        }
        // The countdown check comes after the cells, so both lines of a pair share one shading.
        if (page.GetShadeCountdown() <= 0) {
            page.SetShadeRows(!page.GetShadeRows());
            page.SetShadeCountdown(2);
            count = 0;
        }
        if (!line.empty())
            page.EndRow();
    }
    EndBody(page);
}

} // namespace

int CConvertTable2Html::Convert(CComponent* component, CConvertDescriptor* descriptor,
                                const SConvertContext& context) {
    CHtmlConvertDescriptor* page = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor);
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (page == nullptr || !page->IsOpen() || table == nullptr)
        return 0;
    page->EndTextFrame();
    page->WriteGapRow(30);

    // The layout depends only on the table id and the report kind.
    const EHtmlTableLayout layout = page->GetKind().htmlTables.Of(table->GetTableId());
    CCells headerCells;
    std::vector<CCells> headerLines;
    // One flag per layout, indexed by its value; only written layouts get a body below.
    bool written[kHtmlGroupMembers + 1] = {};
    // The header is written once for each header row, from the cells gathered so far. Once
    // trendHeaderDone is set in a run, a trend table falls through to the last branch and gets the
    // plain layout.
    for (const STableRow& row : table->GetHeaderRows()) {
        headerCells.insert(headerCells.end(), row.cells.begin(), row.cells.end());
        AppendLines(row.cells, headerLines);
        if (headerCells.empty())
            continue;
        CHeaderWriter header(*page, headerCells);
        if (layout == kHtmlTrendTable && !page->trendHeaderDone) {
            header.Trend();
            page->trendHeaderDone = true;
            written[kHtmlTrendTable] = true;
        } else if (layout == kHtmlScoreResults) {
            page->WriteScoreStyles();
            header.Score();
            written[kHtmlScoreResults] = true;
        } else if (layout == kHtmlGroupMembers) {
            header.GroupTitle();
            written[kHtmlGroupMembers] = true;
        } else if (layout == kHtmlCallsList) {
            page->WriteNavigationScript();
            page->WriteCallsStyles();
            WriteCallsHeader(*page, headerLines, LongestRowWidth(headerLines));
            written[kHtmlCallsList] = true;
        } else if (layout == kHtmlStatisticsTable) {
            page->WriteStatisticsStyles();
            header.Statistics();
            written[kHtmlStatisticsTable] = true;
        } else {
            page->WriteOtherTableStyles();
            header.Plain();
            written[kHtmlPlainTable] = true;
        }
    }

    // Body and footer rows outside the table's ranges are skipped.
    const STablePartRows part = table->GetPartRows(context.part, context.cy);
    const auto& footerRows = table->GetFooterRows();
    std::vector<CCells> rows;
    std::vector<CCells> lines;
    bool hasLinks = false;
    for (int r = part.firstBody; r < part.firstBody + part.bodyCount; ++r) {
        if (r < 0 || r >= table->GetBodyRowCount())
            continue;
        rows.push_back(table->GetRow(kTableBody, r).cells);
        AppendLines(rows.back(), lines);
        for (const SCellFormat& cell : rows.back())
            hasLinks = hasLinks || cell.link != 0;
    }
    const CCells* footer = nullptr;
    for (int r = part.firstFooter; r < part.firstFooter + part.footerCount; ++r) {
        if (r < 0 || r >= int(footerRows.size()))
            continue;
        // Only the first footer row in range is kept; the others count only towards hasLinks.
        if (footer == nullptr)
            footer = &footerRows[size_t(r)].cells;
        for (const SCellFormat& cell : footerRows[size_t(r)].cells)
            hasLinks = hasLinks || cell.link != 0;
    }

    // No body is written for a table without header cells. Every body takes its row height from
    // the first header cell.
    if (!headerCells.empty()) {
        const SCellFormat& first = headerCells.front();
        const int headerHeight = Height(first);
        if (written[kHtmlPlainTable])
            WritePlainBody(*page, rows, headerHeight);
        if (written[kHtmlTrendTable])
            WriteTrendBody(*page, rows, headerHeight);
        if (written[kHtmlGroupMembers])
            WriteGroupBody(*page, rows, headerHeight);
        if (written[kHtmlCallsList])
            WriteCallsBody(*page, lines, headerHeight, LongestRowWidth(headerLines),
                           AlignmentWord(first.alignment), hasLinks);
        if (written[kHtmlScoreResults])
            WriteScoreBody(*page, rows, headerHeight);
        if (written[kHtmlStatisticsTable]) {
            WriteStatisticsBody(*page, rows, headerHeight);
            if (footer != nullptr)
                WriteStatisticsFooter(*page, Width(first), *footer);
        }
    }

    // The last part of the run closes the page.
    page->Flush();
    if (context.last)
        page->Close();
    return 1;
}
