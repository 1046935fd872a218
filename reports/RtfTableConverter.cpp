// RtfTableConverter.cpp: tables in the RTF document, in the layout the
// report's kind gives each: the calls list, the statistics table, the score
// tables built from their geometry, the assessment tables, the trend table
// and the group's agent list.
#include "FileUrl.h"
#include "RPTTable.h"
#include "RtfConvertDescriptor.h"
#include "RtfConverters.h"

#include <algorithm>
#include <vector>

namespace {

// The body rows of the part, as every converter must count them.
std::vector<STableRow> BodyRowsOfPart(const CRPTTable& table, const SConvertContext& context) {
    const STablePartRows part = table.GetPartRows(context.part, context.cy);
    std::vector<STableRow> rows;
    for (int i = part.firstBody; i < part.firstBody + part.bodyCount; ++i) {
        if (i >= 0 && i < table.GetBodyRowCount())
            rows.push_back(table.GetRow(kTableBody, i));
    }
    return rows;
}

// The escaped text of the cell at the position, empty when the row has none.
std::string CellText(const STableRow& row, size_t position) {
    return position < row.cells.size() ? RtfEscape(row.cells[position].text) : std::string();
}

// Fills the placeholders by cell position; a position the row lacks gives an
// empty text rather than leaving a placeholder for the reader to see.
std::string FillByPosition(const std::string& pattern, const STableRow& row,
                           std::initializer_list<const char*> placeholders) {
    RtfValues values;
    size_t position = 0;
    for (const char* placeholder : placeholders)
        values[placeholder] = CellText(row, position++);
    return FillRtfTemplate(pattern, values);
}

std::vector<SCellFormat> CellsOf(const std::vector<STableRow>& rows) {
    std::vector<SCellFormat> cells;
    for (const STableRow& row : rows)
        cells.insert(cells.end(), row.cells.begin(), row.cells.end());
    return cells;
}

// The table's header captions, a line for each top edge, top down, each line
// left to right: the captions the report's builder wrote, so that a caption
// reads the same in every format. The layouts below keep their cells: a
// caption the table lacks leaves its cell empty.
std::vector<STableRow> HeaderLines(const CRPTTable& table) {
    std::vector<SCellFormat> cells = CellsOf(table.GetHeaderRows());
    std::stable_sort(cells.begin(), cells.end(), [](const SCellFormat& a, const SCellFormat& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    std::vector<STableRow> lines;
    for (const SCellFormat& cell : cells) {
        if (lines.empty() || lines.back().cells.front().rect.top != cell.rect.top)
            lines.emplace_back();
        lines.back().cells.push_back(cell);
    }
    return lines;
}

// The escaped caption at the position of the header's line; empty when there
// is none.
std::string Caption(const std::vector<STableRow>& lines, size_t line, size_t position) {
    return line < lines.size() ? CellText(lines[line], position) : std::string();
}

// --- Custom report: the calls list ---

// A title line over the column captions.
std::string CallsColumnHeader(const CRPTTable& table) {
    const std::vector<STableRow> lines = HeaderLines(table);
    std::string text = RtfRowStart(300, RtfCells({10800}, 2, 1)) +
                       RtfCellText(3, true, 0, 20, 'c', Caption(lines, 0, 0)) + kRtfRowEnd;
    text += RtfRowStart(300, RtfCells({885, 3645, 5250, 7740, 9630, 10800}, 2, 1));
    for (size_t column = 0; column < 6; ++column)
        text += RtfCellText(3, true, 0, 18, 'c', Caption(lines, 1, column));
    return text + kRtfRowEnd;
}

std::string CallTemplate() {
    std::vector<SRtfCell> first = RtfCells({885, 3645, 5250, 7740, 9630, 10800}, 2, -1);
    first[0].verticalMerge = 1;
    std::string text = RtfRowStart(0, first) +
                       RtfCellText(4, false, 0, 20, 'c', "[IDF_NUMBER_REC]") +
                       "{\\cf[HYPER_LINK_COLOR] \\f0\\fs18 \\ql [IDF_FILE_NAME]\\cell}" +
                       RtfCellText(4, false, 0, 18, 'c', "[IDF_USER_ID]") +
                       RtfCellText(4, false, 0, 18, 'c', "[IDF_DATE_AND_TIME]") +
                       RtfCellText(4, false, 0, 18, 'c', "[IDF_CALLER_ID]") +
                       RtfCellText(4, false, 0, 18, 'c', "[IDF_LENGTH]") + kRtfRowEnd;
    std::vector<SRtfCell> second = RtfCells({885, 7740, 9630, 10800}, 2, -1);
    second[0].verticalMerge = 2;
    second[3].background = 3;
    return text + RtfRowStart(0, second) + kRtfEmptyCell +
           RtfCellText(4, false, 0, 18, 'l', "[IDF_COMMENT]") +
           RtfCellText(4, false, 0, 18, 'c', "[IDF_SIZE]") +
           RtfCellText(4, true, 0, 18, 'c', "[IDF_IMP]") + kRtfRowEnd;
}

// The path as a link to the file, showing the path itself.
std::string FileLinkField(const std::string& path) {
    return "{\\field{\\*\\fldinst{HYPERLINK \"" + FileUrlFromPath(path) + "\" }}{\\fldrslt{" +
           RtfEscape(path) + "}}}";
}

std::string CallsList(const CRPTTable& table, const SReportParams* params, bool firstPart,
                      const SConvertContext& context) {
    const bool link = params != nullptr && params->addPathAndLink != 0;
    std::string text = firstPart ? CallsColumnHeader(table) : std::string();
    const std::string pattern = CallTemplate();
    const char* placeholders[] = {"[IDF_NUMBER_REC]",    "[IDF_FILE_NAME]", "[IDF_USER_ID]",
                                  "[IDF_DATE_AND_TIME]", "[IDF_CALLER_ID]", "[IDF_LENGTH]",
                                  "[IDF_COMMENT]",       "[IDF_SIZE]",      "[IDF_IMP]"};
    for (const STableRow& row : BodyRowsOfPart(table, context)) {
        RtfValues values;
        for (size_t i = 0; i < 9; ++i)
            values[placeholders[i]] = CellText(row, i);
        if (link && row.cells.size() > 1)
            values["[IDF_FILE_NAME]"] = FileLinkField(row.cells[1].text);
        values["[HYPER_LINK_COLOR]"] = link ? "6" : "0";
        text += FillRtfTemplate(pattern, values);
    }
    return text;
}

// --- Statistics ---

const std::vector<int> kStatisticsColumns = {1695, 2805, 3900,  5250,  6060,  7575,
                                             8640, 9585, 11085, 11895, 13230, 14400};

// A title line, the column groups' captions, then the columns' own.
std::string StatisticsHeader(const CRPTTable& table) {
    const std::vector<STableRow> lines = HeaderLines(table);
    std::string text = RtfRowStart(435, RtfCells({14400}, 1, 0)) +
                       RtfCellText(2, true, 0, 22, 'c', Caption(lines, 0, 0)) + kRtfRowEnd;
    const std::vector<int> groups = {1695, 3900, 6060, 8640, 9585, 11895, 14400};
    text += RtfRowStart(435, RtfCells(groups, 1, 0));
    for (size_t group = 0; group < groups.size(); ++group)
        text += RtfCellText(2, true, 0, 18, 'c', Caption(lines, 1, group));
    text += kRtfRowEnd;
    text += RtfRowStart(435, RtfCells(kStatisticsColumns, 1, 0));
    for (size_t column = 0; column < kStatisticsColumns.size(); ++column)
        text += RtfCellText(2, true, 0, 18, 'c', Caption(lines, 2, column));
    return text + kRtfRowEnd;
}

std::string StatisticsBodyTemplate() {
    std::string text = RtfRowStart(0, RtfCells(kStatisticsColumns, 3, -1)) +
                       RtfCellText(4, false, 0, 18, 'l', "[IDF_USER_ID]");
    const char* placeholders[] = {"[IDF_COUNT]",
                                  "[IDF_COUNT_PROCENT]",
                                  "[IDF_COUNT_VOLUME_MB]",
                                  "[IDF_COUNT_VOLUME_PROCENT]",
                                  "[IDF_LENGTH]",
                                  "[IDF_LENGTH_PROCENT]",
                                  "[IDF_CALLER_ID_COUNT]",
                                  "[IDF_CALLER_ID]",
                                  "[IDF_CALLER_ID_COUNT_MOST]",
                                  "[IDF_CALLER_ID_COUNT_CL]",
                                  "[IDF_LENGTH_CL]"};
    for (const char* placeholder : placeholders)
        text += RtfCellText(4, false, 0, 18, 'c', placeholder);
    return text + kRtfRowEnd;
}

// A footer row of the table, a row of the document for each line of its
// cells: a caption and its value keep their places across the page's width,
// so that the values stand in one column.
std::string StatisticsFooter(const STableRow& row) {
    const int heights[] = {300, 285, 300};
    const int pageWidth = 14400;
    std::string text;
    size_t line = 0;
    for (size_t first = 0; first < row.cells.size(); ++line) {
        size_t end = first + 1;
        while (end < row.cells.size() && row.cells[end].rect.top == row.cells[first].rect.top)
            ++end;
        const int left = static_cast<int>(row.cells[first].rect.left);
        const int width = std::max(static_cast<int>(row.cells[end - 1].rect.right) - left, 1);
        std::vector<int> rights;
        for (size_t i = first; i < end; ++i)
            rights.push_back(pageWidth * (static_cast<int>(row.cells[i].rect.right) - left) /
                             width);
        text += RtfRowStart(heights[std::min<size_t>(line, 2)], RtfCells(rights, 3, 5));
        for (size_t i = first; i < end; ++i)
            text += RtfCellText(2, false, 0, 18, 'l', CellText(row, i));
        text += kRtfRowEnd;
        first = end;
    }
    return text;
}

std::string Statistics(const CRPTTable& table, const SConvertContext& context) {
    std::string text = StatisticsHeader(table);
    const std::string body = StatisticsBodyTemplate();
    for (const STableRow& row : BodyRowsOfPart(table, context)) {
        text += FillByPosition(body, row,
                               {"[IDF_USER_ID]", "[IDF_COUNT]", "[IDF_COUNT_PROCENT]",
                                "[IDF_COUNT_VOLUME_MB]", "[IDF_COUNT_VOLUME_PROCENT]",
                                "[IDF_LENGTH]", "[IDF_LENGTH_PROCENT]", "[IDF_CALLER_ID_COUNT]",
                                "[IDF_CALLER_ID]", "[IDF_CALLER_ID_COUNT_MOST]",
                                "[IDF_CALLER_ID_COUNT_CL]", "[IDF_LENGTH_CL]"});
    }
    // Every part closes with the whole footer, as every part opens with the
    // header rows.
    for (const STableRow& row : table.GetFooterRows())
        text += StatisticsFooter(row);
    return text;
}

// --- Rows built from the table's geometry ---

enum EGeometryStyle { kScoreHeader, kScoreBody, kTrendHeader, kTrendBody };

std::string GeometryCellDefinition(EGeometryStyle style, int right) {
    const std::string x = std::to_string(right);
    auto borders = [](int colour, bool all) {
        const std::string line = "\\brdrs\\brdrw15\\brdrcf" + std::to_string(colour);
        return "\\clbrdrl" + line + (all ? "\\clbrdrr" + line + "\\clbrdrt" + line : "") +
               "\\clbrdrb" + line;
    };
    switch (style) {
    case kScoreHeader:
        return "\\clcbpat1" + borders(2, true) + "\\clvertalc \\clmgf\\cellx" + x + "\n";
    case kScoreBody:
        return borders(4, false) + "\\clvertalc\\cellx" + x + "\n";
    case kTrendHeader:
        return "\\clcbpat0" + borders(1, true) + "\\clvertalc \\clmgf\\cellx" + x + "\n";
    case kTrendBody:
        return borders(3, false) + "\\clvertalc\\cellx" + x + "\n";
    }
    return std::string();
}

std::string GeometryCellContent(EGeometryStyle style, const SCellFormat& cell) {
    const std::string text = RtfEscape(cell.text);
    switch (style) {
    case kScoreHeader:
        return "{\\cf3 \\f1\\fs" + std::to_string(cell.fontHeight) + " \\qc " + text + "\\cell}";
    case kScoreBody:
        return "{\\cf0 \\f1\\fs" + std::to_string(cell.fontHeight) + " \\qc " + text + "\\cell}";
    case kTrendHeader:
        return "{\\cf2 \\f0\\fs20 \\qc " + text + "\\cell}\n";
    case kTrendBody:
        return "{\\cf4 \\f0\\fs18 \\qc " + text + "\\cell}\n";
    }
    return std::string();
}

// One RTF row per run of cells with the same top. Score rows place each cell
// at its own right edge and take the height of their first cell; trend rows
// lay their cells side by side from the left edge at a fixed height.
std::string GeometryRows(const std::vector<SCellFormat>& cells, EGeometryStyle style) {
    const bool trend = style == kTrendHeader || style == kTrendBody;
    std::string text;
    std::string definitions;
    std::string contents;
    int height = 0;
    int right = 0;
    auto flush = [&]() {
        if (definitions.empty())
            return;
        text += "\\trowd\\trrh-" + std::to_string(height) + "\n" + definitions + "\\intbl\n" +
                contents + kRtfRowEnd;
        definitions.clear();
        contents.clear();
        right = 0;
    };
    for (size_t i = 0; i < cells.size(); ++i) {
        const SCellFormat& cell = cells[i];
        if (i == 0 || cell.rect.top != cells[i - 1].rect.top) {
            flush();
            height = style == kTrendHeader ? 765
                     : style == kTrendBody ? 360
                                           : (cell.rect.bottom - cell.rect.top) * 15;
        }
        right = trend ? right + (cell.rect.right - cell.rect.left) * 15 : cell.rect.right * 15;
        definitions += GeometryCellDefinition(style, right);
        contents += GeometryCellContent(style, cell);
    }
    flush();
    return text;
}

// The header cells at the table's top, and those below them.
void SplitHeader(const CRPTTable& table, STableRow& top, STableRow& below) {
    const std::vector<SCellFormat> cells = CellsOf(table.GetHeaderRows());
    int first = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        first = i == 0 ? cells[i].rect.top : std::min<int>(first, cells[i].rect.top);
    for (const SCellFormat& cell : cells)
        (cell.rect.top == first ? top : below).cells.push_back(cell);
}

std::string Scores(const CRPTTable& table, bool firstPart, const SConvertContext& context) {
    std::string text;
    if (firstPart) {
        for (const STableRow& row : table.GetHeaderRows())
            text += GeometryRows(row.cells, kScoreHeader);
    }
    for (const STableRow& row : BodyRowsOfPart(table, context))
        text += GeometryRows(row.cells, kScoreBody);
    return text;
}

// The trend header's first row holds the cells at the top, its second the rest.
std::string Trend(const CRPTTable& table, const SConvertContext& context) {
    STableRow first;
    STableRow second;
    SplitHeader(table, first, second);
    std::string text =
        GeometryRows(first.cells, kTrendHeader) + GeometryRows(second.cells, kTrendHeader);
    for (const STableRow& row : BodyRowsOfPart(table, context))
        text += GeometryRows(row.cells, kTrendBody);
    return text;
}

// --- Assessment reports ---

// The title and date range from the header's top row; the column titles but
// the first ("Questions") from the row below.
std::string AssessmentHeader(const CRPTTable& table) {
    STableRow title;
    STableRow columns;
    SplitHeader(table, title, columns);
    std::string text = RtfRowStart(510, RtfCells({6480, 10800}, 1, 0)) +
                       RtfCellText(2, true, 0, 24, 'c', CellText(title, 0)) +
                       RtfCellText(2, false, 0, 20, 'r', CellText(title, 1)) + kRtfRowEnd;
    text += RtfRowStart(495, RtfCells({6480, 7920, 9360, 10800}, 1, 0)) +
            RtfCellText(2, false, 0, 20, 'c', "Questions");
    for (size_t i = 1; i <= 3; ++i)
        text += RtfCellText(2, false, 0, 20, 'c', CellText(columns, i));
    return text + kRtfRowEnd;
}

std::string AssessmentBody(const STableRow& row) {
    return RtfRowStart(0, RtfCells({6480, 7920, 9360, 10800}, 3, -1)) +
           RtfCellText(4, false, 0, 18, 'l', CellText(row, 0)) +
           RtfCellText(4, false, 0, 18, 'r', CellText(row, 1)) +
           RtfCellText(4, false, 0, 20, 'r', CellText(row, 2)) +
           RtfCellText(4, false, 0, 18, 'r', CellText(row, 3)) + kRtfRowEnd;
}

std::string Assessment(const CRPTTable& table, const SConvertContext& context) {
    std::string text = AssessmentHeader(table);
    for (const STableRow& row : BodyRowsOfPart(table, context))
        text += AssessmentBody(row);
    return text;
}

// The group's agent list, with the notes beside it when the table has them.
std::string AgentList(const CRPTTable& table, const SConvertContext& context) {
    STableRow top;
    STableRow below;
    SplitHeader(table, top, below);
    const bool notes = top.cells.size() > 1;
    std::string text;
    if (notes) {
        text += RtfRowStart(400, RtfCells({5340, 10800}, 1, 0)) +
                RtfCellText(2, false, 0, 20, 'l', CellText(top, 0)) +
                RtfCellText(2, false, 0, 20, 'l', CellText(top, 1));
    } else {
        text += RtfRowStart(400, RtfCells({10800}, 1, 0)) +
                RtfCellText(2, false, 0, 20, 'l', CellText(top, 0));
    }
    text += kRtfRowEnd;
    for (const STableRow& row : BodyRowsOfPart(table, context)) {
        if (notes) {
            text += RtfRowStart(0, RtfCells({5340, 10680}, 3, -1)) +
                    RtfCellText(4, false, 0, 18, 'l', CellText(row, 0)) +
                    RtfCellText(4, false, 0, 18, 'l', CellText(row, 1));
        } else {
            text += RtfRowStart(0, RtfCells({10680}, 3, -1)) +
                    RtfCellText(4, false, 0, 18, 'l', CellText(row, 0));
        }
        text += kRtfRowEnd;
    }
    return text;
}

// A tall empty row after a table's part, taller on the last page.
std::string AssessmentSpacer(const SConvertContext& context) {
    const int height = context.pageNumber == context.pageCount ? 5460 : 4320;
    return RtfEmptyRow(height, {3840, 4560, 5640, 6480, 7920, 9360, 10800});
}

} // namespace

int CConvertTable2Rtf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    auto* rtf = GetFormatDescriptor<CRtfConvertDescriptor>(descriptor);
    auto* table = dynamic_cast<CRPTTable*>(component);
    if (rtf == nullptr || !rtf->IsOpen() || table == nullptr)
        return 0;
    const ERtfTableLayout layout = rtf->GetKind().rtfTables.Of(table->GetTableId());
    return RunRtfCall(*rtf, rtf->GetKind().rtfTableFirstHeader, context, false, [&](bool) {
        CRtfRun& run = rtf->GetRun();
        const bool firstPart = !run.HasTableHeader(table);
        switch (layout) {
        case kRtfCallsList:
            run.SetTableHeader(table);
            return CallsList(*table, rtf->GetReportParams(), firstPart, context);
        case kRtfStatisticsTable:
            return Statistics(*table, context);
        case kRtfScoreRows:
            run.SetTableHeader(table);
            return Scores(*table, firstPart, context);
        case kRtfAssessmentTable:
            return Assessment(*table, context);
        case kRtfSpacedAssessmentTable:
            return Assessment(*table, context) + AssessmentSpacer(context);
        case kRtfTrendTable:
            return Trend(*table, context);
        case kRtfAgentList:
            return AgentList(*table, context);
        case kRtfTableLeftOut:
            break;
        }
        return std::string();
    });
}
