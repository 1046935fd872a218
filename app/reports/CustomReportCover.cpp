// CustomReportCover.cpp: the custom report: a cover page with the title, the
// date, the notes and the list summary, the call volume charts, and a table of
// every call, as the user chose them.
#include "CustomReportDlg.h"

#include "Line.h"
#include "PdfConverters.h"
#include "RPTReportWnd.h"
#include "ReportConverters.h"
#include "RPTTable.h"
#include "RPTText.h"
#include "ReportDataStore.h"
#include "ReportTime.h"
#include "ScoredFileListEntry.h"
#include "ZelDorvaneDoc.h"

#include "Common/KWRecordTexts.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Section ids for AddComponent: the cover texts and rules go into kCoverSection, and the calls
// table goes into kCallsSection.
const int kCoverSection = 1;
const int kCallsSection = 8;
// AddCallsTable gives this id to the table component, and FillCallsTable registers and fills the
// data store table under the same id, so the two must keep one value.
const int kCallsTable = 100;

// The cover's texts: captions at odd ids, each followed by its value.
const int kTitleText = 3001;
const int kSummaryHeadingText = 3002;
// Each value id is its caption's id plus one (caption 3003, value 3004); AddCoverPage relies on
// this when it places captionId + 1 beside each caption of kSummaryLines.
const int kSourceText = 3004;
const int kDateRangeText = 3006;
const int kUserIdCountText = 3008;
const int kCallCountText = 3010;
const int kTotalLengthText = 3012;
const int kAverageLengthText = 3014;
const int kTotalSizeText = 3016;
const int kAverageSizeText = 3018;
const int kGeneratedText = 3019;
const int kNotesCaptionText = 3020;
const int kNotesText = 3021;

// The calls table's columns.
enum ECallColumn {
    // Ids run on from 1004. FillCallsTable registers every id from kNumberColumn to
    // kImportantColumn, so a column added after kImportantColumn is left out unless that loop's
    // bound moves with it.
    kNumberColumn = 1004,
    kFileColumn,
    kUserIdColumn,
    kDateColumn,
    kCallerIdColumn,
    kLengthColumn,
    kCommentColumn,
    kSizeColumn,
    kImportantColumn,
};

struct SSummaryLine {
    int captionId;
    const char* caption;
    int top;
    int bottom;
};

// Rows follow each other without gaps, each bottom being the next top. The first five are 17 units
// high and the last three 19, ending at 493, just above the lower rule at 510.
const SSummaryLine kSummaryLines[] = {
    {3003, "Call Source:", 351, 368},
    {3005, "Date Range:", 368, 385},
    {3007, "User ID Count:", 385, 402},
    {3009, "Total Calls:", 402, 419},
    {3011, "Total Call Length:", 419, 436},
    // The per-call average, as the charts show it beside "Average Call Length".
    {3013, "Average Call Length/User ID:", 436, 455},
    {3015, "Total Disk Space:", 455, 474},
    {3017, "Average Disk Space User ID:", 474, 493},
};

std::string Decimal(int value) {
    return std::to_string(value);
}

// A text component of the cover, with every export a text has.
CRPTText* CoverText(int textId, const CRect& rect, int height, int bold = 0, int underline = 0) {
    // The text is allocated here and returned as a raw pointer, which each caller passes straight
    // to AddComponent. It carries only textId; its words are the ones stored in the data store
    // under that id.
    auto* text = new CRPTText;
    text->SetTextId(textId);
    text->SetRect(rect);
    text->SetFontHeight(height);
    text->SetBold(bold);
    text->SetUnderline(underline);
    AddTextConverters(*text);
    return text;
}

// A rule across the cover; only the PDF export draws lines.
CLine* CoverRule(int y) {
    // The rule spans x 80 to 640 and is two units wide; the cover draws one at y 300 and one at
    // 510, around the summary.
    auto* line = new CLine;
    line->SetPoints(80, y, 640, y);
    line->SetWidth(2);
    line->AddConverter(kExportPdf, new CConvertLine2Pdf);
    return line;
}

SCellFormat HeaderCell(const char* caption, const CRect& rect) {
    SCellFormat cell;
    cell.rect = rect;
    cell.text = caption;
    cell.bold = 1;
    cell.backgroundColor = 0x800000;
    cell.textColor = 0xFFFFFF;
    cell.alignment = 2;
    return cell;
}

// The cell is bound to columnId, and only borderWidths[3] is set, from bottomBorder. AddCallsTable
// passes 1 for a call's first line and 2 for its second line and for the number cell, so the wider
// edge falls where one call ends. link is nonzero only for the file column, and only with
// addPathAndLink.
SCellFormat BodyCell(int columnId, const CRect& rect, unsigned short bottomBorder, int link = 0) {
    SCellFormat cell;
    cell.rect = rect;
    cell.borderWidths[3] = bottomBorder;
    cell.dataCell = 1;
    cell.columnId = columnId;
    cell.alignment = 1;
    cell.link = link;
    return cell;
}

// The file column: the whole path, or what follows its last backslash.
std::string FileText(const char* path, int wholePath) {
    // For example, C:\calls\a.wav gives a.wav unless wholePath is set; a path with no backslash is
    // returned whole either way.
    const char* slash = strrchr(path, '\\');
    return wholePath || slash == nullptr ? std::string(path) : std::string(slash + 1);
}

// "dd.mm.yyyy hh:mm" in local time; empty for a call without a start time.
std::string CallTimeText(int32_t startTime) {
    // A zero start time and a failed conversion both leave the cell empty. Each field is printed
    // with at least two digits, day first.
    SReportTime local;
    if (startTime == 0 || !ReportLocalTime(startTime, local))
        return std::string();
    char text[64];
    snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d", local.day, local.month, local.year,
             local.hour, local.minute);
    return text;
}

std::string SizeText(const char* path) {
    char text[64];
    // %.0f rounds the size to whole kilobytes, so 12.6 gives 13 KB.
    snprintf(text, sizeof text, "%.0f KB", CCustomReportDlg::GetFileSizeKB(path));
    return text;
}

} // namespace

// Only the parts the options ask for are added, in the order cover, charts, calls, after the
// report is set to portrait. The cover's values are stored before its components are added; the
// calls table component is added before its rows are filled.
void CCustomReportDlg::BuildCustomReport() {
    if (!m_pReportWnd)
        return;
    m_pReportWnd->SetLandscape(0);
    if (m_params.coverPage) {
        FillCoverTexts();
        AddCoverPage();
    }
    if (m_params.charts)
        AddCallVolumeCharts();
    if (m_params.callList) {
        AddCallsTable();
        FillCallsTable();
    }
}

// Only the cover's values are stored here; the captions and the title are stored by AddCoverPage.
// The summary values are set only with statistics and the notes only with reportNotes, while the
// generated line is always set.
void CCustomReportDlg::FillCoverTexts() {
    CReportDataStore& store = GetReportDataStore();
    if (m_params.statistics) {
        store.SetText(kSourceText, m_source);
        store.SetText(kDateRangeText, m_dateRange);
        store.SetText(kUserIdCountText, Decimal(m_userIdCount));
        store.SetText(kCallCountText, Decimal(m_callCount));
        store.SetText(kTotalLengthText, m_totalLength);
        store.SetText(kAverageLengthText, m_averageLength);
        store.SetText(kTotalSizeText, m_totalSize);
        store.SetText(kAverageSizeText, m_averageSize);
    }
    store.SetText(kGeneratedText, "Report generated on " + FormatReportLongDate(ReportNow()));
    if (m_params.reportNotes)
        store.SetText(kNotesText, m_params.notesText);
}

void CCustomReportDlg::AddCoverPage() {
    if (!m_pReportWnd)
        return;
    CReportDataStore& store = GetReportDataStore();
    CRPTReportWnd& window = *m_pReportWnd;
    // The title and the generated line go on every cover. The title is 23 units high, bold and
    // underlined, at the top left; the generated line is at the top right.
    store.SetText(kTitleText, "ZEL Moxel Calls Report");
    window.AddComponent(kCoverSection, CoverText(kTitleText, CRect(0, 0, 300, 30), 23, 1, 1));
    window.AddComponent(kCoverSection, CoverText(kGeneratedText, CRect(450, 0, 700, 17), 15));
    // The notes belong to the summary: without it the cover shows only the
    // title and the date.
    if (!m_params.statistics)
        return;
    if (m_params.reportNotes) {
        store.SetText(kNotesCaptionText, "Notes:");
        window.AddComponent(kCoverSection,
                            CoverText(kNotesCaptionText, CRect(80, 150, 300, 170), 15, 0, 1));
        window.AddComponent(kCoverSection, CoverText(kNotesText, CRect(80, 170, 700, 190), 15));
    }
    window.AddComponent(kCoverSection, CoverRule(300));
    store.SetText(kSummaryHeadingText, "Report Summary:");
    window.AddComponent(kCoverSection,
                        CoverText(kSummaryHeadingText, CRect(95, 310, 500, 336), 20, 0, 1));
    // For each summary row the caption's words are stored under captionId, and the value beside it
    // uses captionId + 1, which FillCoverTexts filled.
    for (const SSummaryLine& line : kSummaryLines) {
        store.SetText(line.captionId, line.caption);
        window.AddComponent(kCoverSection,
                            CoverText(line.captionId, CRect(95, line.top, 300, line.bottom), 15));
        window.AddComponent(kCoverSection, CoverText(line.captionId + 1,
                                                     CRect(300, line.top, 700, line.bottom), 15));
    }
    window.AddComponent(kCoverSection, CoverRule(510));
}

void CCustomReportDlg::AddCallsTable() {
    if (!m_pReportWnd)
        return;
    // The header takes two rows of 18 units: the CALLS banner across the full 700 width, then one
    // heading per column. Each call then fills body cells from y 36 to 72.
    auto* layout = new CTableLayout;
    layout->AddCell(kTableHeader, HeaderCell("CALLS", CRect(0, 0, 700, 18)));
    layout->AddCell(kTableHeader, HeaderCell("#", CRect(0, 18, 50, 36)));
    layout->AddCell(kTableHeader, HeaderCell("File Name", CRect(50, 18, 200, 36)));
    layout->AddCell(kTableHeader, HeaderCell("User ID", CRect(200, 18, 350, 36)));
    layout->AddCell(kTableHeader, HeaderCell("Date and Time", CRect(350, 18, 500, 36)));
    layout->AddCell(kTableHeader, HeaderCell("Caller ID", CRect(500, 18, 620, 36)));
    layout->AddCell(kTableHeader, HeaderCell("Length", CRect(620, 18, 700, 36)));
    // One call fills two lines: its number spans both; the comment, size and
    // importance mark stand under the file, time, Caller ID and length.
    layout->AddCell(kTableBody, BodyCell(kNumberColumn, CRect(0, 36, 50, 72), 2));
    layout->AddCell(kTableBody, BodyCell(kFileColumn, CRect(50, 36, 200, 54), 1,
                                         m_params.addPathAndLink ? 1 : 0));
    layout->AddCell(kTableBody, BodyCell(kUserIdColumn, CRect(200, 36, 350, 54), 1));
    layout->AddCell(kTableBody, BodyCell(kDateColumn, CRect(350, 36, 500, 54), 1));
    layout->AddCell(kTableBody, BodyCell(kCallerIdColumn, CRect(500, 36, 620, 54), 1));
    layout->AddCell(kTableBody, BodyCell(kLengthColumn, CRect(620, 36, 700, 54), 1));
    layout->AddCell(kTableBody, BodyCell(kCommentColumn, CRect(50, 54, 500, 72), 2));
    layout->AddCell(kTableBody, BodyCell(kSizeColumn, CRect(500, 54, 620, 72), 2));
    layout->AddCell(kTableBody, BodyCell(kImportantColumn, CRect(620, 54, 700, 72), 2));

    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kCallsTable);
    AddTableConverters(*table);
    m_pReportWnd->AddComponent(kCallsSection, table);
}

void CCustomReportDlg::FillCallsTable() {
    CReportDataStore& store = GetReportDataStore();
    // The table and all nine columns are registered before the active list is checked, so a report
    // without an active list still gets the calls table, with no rows.
    store.AddTable(kCallsTable);
    for (int column = kNumberColumn; column <= kImportantColumn; ++column)
        store.AddColumn(kCallsTable, column);
    const CZelDorvaneDoc* pList = GetActiveList();
    if (pList == nullptr)
        return;
    // ContinueBuild is asked before each call, and a stop keeps the rows already added. A missing
    // entry is skipped but its index still counts, so the number column shows the list position:
    // with the third entry missing, the rows read 1, 2, 4.
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!ContinueBuild())
            break;
        const CScoredFileListEntry* pEntry = pList->GetRecording(i);
        if (pEntry == nullptr)
            continue;
        // The cells take no row index. Each call's nine cells are set column by column, followed
        // by AddRow, in that order for every call.
        store.SetCell(kCallsTable, kNumberColumn, Decimal(i + 1));
        store.SetCell(kCallsTable, kFileColumn,
                      FileText(pEntry->GetPath(), m_params.addPathAndLink));
        store.SetCell(kCallsTable, kUserIdColumn, pEntry->GetUserId());
        store.SetCell(kCallsTable, kDateColumn, CallTimeText(pEntry->GetStartTime()));
        store.SetCell(kCallsTable, kCallerIdColumn, pEntry->GetCallerId());
        store.SetCell(kCallsTable, kLengthColumn, pEntry->GetDurationText());
        // As the call list shows it: the bookmark's line and its hidden block
        // stay out, and a comment of several lines shows its first.
        store.SetCell(kCallsTable, kCommentColumn, ListedComment(pEntry->GetComment()).GetString());
        store.SetCell(kCallsTable, kSizeColumn, SizeText(pEntry->GetPath()));
        store.SetCell(kCallsTable, kImportantColumn, pEntry->IsImportant() ? "!" : "");
        store.AddRow(kCallsTable);
    }
}
