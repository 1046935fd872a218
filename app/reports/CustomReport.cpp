// CustomReport.cpp: kReportCustom, the custom report: a cover page with the
// title, the date, the notes and the list summary, the call volume charts,
// and a table of every call, as the user chose them.
#include "ReportBuilders.h"

#include "Line.h"
#include "PdfConverters.h"
#include "RPTTable.h"
#include "RPTText.h"
#include "ReportBuild.h"
#include "ReportCalls.h"
#include "ReportConverters.h"
#include "ReportKinds.h"
#include "ReportModel.h"
#include "ReportStyles.h"
#include "ReportTime.h"
#include "ScoredFileListEntry.h"

#include "Common/KWRecordTexts.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int kCoverSection = 1;
const int kCallsSection = 8;

// The summary's values, each at the id after its caption's.
const int kSourceText = kCoverFirstSummaryCaption + 1;
const int kDateRangeText = kSourceText + 2;
const int kUserIdCountText = kDateRangeText + 2;
const int kCallCountText = kUserIdCountText + 2;
const int kTotalLengthText = kCallCountText + 2;
const int kAverageLengthText = kTotalLengthText + 2;
const int kTotalSizeText = kAverageLengthText + 2;
const int kAverageSizeText = kTotalSizeText + 2;
const int kUnreadableCountText = kCoverUnreadableCaption + 1;

// The calls table's columns.
enum ECallColumn {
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

// How a text of the cover looks.
struct SCoverFont {
    int height;
    int bold;
    int underline;
};
const SCoverFont kTitleFont = {23, 1, 1};
const SCoverFont kHeadingFont = {20, 0, 1};
const SCoverFont kCaptionFont = {15, 0, 1};
const SCoverFont kPlainFont = {15, 0, 0};

struct SCoverText {
    int textId;
    CRect rect;
    SCoverFont font;
};
// The title and the date head every cover; the notes and the summary follow
// under them when chosen.
const SCoverText kTitle = {kCoverTitleText, CRect(0, 0, 300, 30), kTitleFont};
const SCoverText kGenerated = {kCoverDateText, CRect(450, 0, 700, 17), kPlainFont};
const SCoverText kNotesCaption = {kCoverNotesCaptionText, CRect(80, 150, 300, 170), kCaptionFont};
const SCoverText kNotes = {kCoverNotesText, CRect(80, 170, 700, 190), kPlainFont};
const SCoverText kSummaryHeading = {kCoverSummaryHeadingText, CRect(95, 310, 500, 336),
                                    kHeadingFont};

// The summary's lines: a caption and its value beside it.
struct SSummaryLine {
    const char* caption;
    int top;
    int bottom;
};

// In the order of their ids from the first caption's on.
const SSummaryLine kSummaryLines[kCoverSummaryLines] = {
    {"Call Source:", 351, 368},
    {"Date Range:", 368, 385},
    {"User ID Count:", 385, 402},
    {"Total Calls:", 402, 419},
    {"Total Call Length:", 419, 436},
    // The per-call average, as the charts show it beside "Average Call Length".
    {"Average Call Length/User ID:", 436, 455},
    {"Total Disk Space:", 455, 474},
    {"Average Disk Space User ID:", 474, 493},
};
// Shown under them when the list has calls whose headers could not be read:
// the lines above count none of them.
const SSummaryLine kUnreadableLine = {"Not Readable Calls:", 493, 510};
const int kSummaryCaptionLeft = 95;
const int kSummaryValueLeft = 300;
const int kSummaryRight = 700;

// The rules over and under the summary.
const int kRuleLeft = 80;
const int kRuleRight = 640;
const int kRuleWidth = 2;
const int kRuleOverSummary = 300;
const int kRuleUnderSummary = 510;

// The calls table: a title row over the column captions, then two lines a
// call: its number spans both; the comment, size and importance mark stand
// under the file, time, Caller ID and length. The second line ends the call
// with a thicker rule.
const STextPlace kCallsCaptions[] = {
    {"CALLS", CRect(0, 0, 700, 18)},
    {"#", CRect(0, 18, 50, 36)},
    {"File Name", CRect(50, 18, 200, 36)},
    {"User ID", CRect(200, 18, 350, 36)},
    {"Date and Time", CRect(350, 18, 500, 36)},
    {"Caller ID", CRect(500, 18, 620, 36)},
    {"Length", CRect(620, 18, 700, 36)},
};
const unsigned short kLineRule = 1;
const unsigned short kCallRule = 2;
struct SCallCell {
    ECallColumn column;
    CRect rect;
    unsigned short bottomRule;
};
const SCallCell kCallCells[] = {
    {kNumberColumn, CRect(0, 36, 50, 72), kCallRule},
    {kFileColumn, CRect(50, 36, 200, 54), kLineRule},
    {kUserIdColumn, CRect(200, 36, 350, 54), kLineRule},
    {kDateColumn, CRect(350, 36, 500, 54), kLineRule},
    {kCallerIdColumn, CRect(500, 36, 620, 54), kLineRule},
    {kLengthColumn, CRect(620, 36, 700, 54), kLineRule},
    {kCommentColumn, CRect(50, 54, 500, 72), kCallRule},
    {kSizeColumn, CRect(500, 54, 620, 72), kCallRule},
    {kImportantColumn, CRect(620, 54, 700, 72), kCallRule},
};

std::string Decimal(int value) {
    return std::to_string(value);
}

// A text component of the cover, with every export a text has.
CRPTText* CoverText(const SCoverText& place) {
    auto* text = new CRPTText;
    text->SetTextId(place.textId);
    text->SetRect(place.rect);
    text->SetFontHeight(place.font.height);
    text->SetBold(place.font.bold);
    text->SetUnderline(place.font.underline);
    AddTextConverters(*text);
    return text;
}

// A rule across the cover; only the PDF export draws lines.
CLine* CoverRule(int y) {
    auto* line = new CLine;
    line->SetPoints(kRuleLeft, y, kRuleRight, y);
    line->SetWidth(kRuleWidth);
    line->AddConverter(kExportPdf, new CConvertLine2Pdf);
    return line;
}

// The file column: the whole path, or what follows its last backslash.
std::string FileText(const char* path, int wholePath) {
    const char* slash = strrchr(path, '\\');
    return wholePath || slash == nullptr ? std::string(path) : std::string(slash + 1);
}

// "dd.mm.yyyy hh:mm" in local time; empty for a call without a start time.
std::string CallTimeText(int32_t startTime) {
    SReportTime local;
    if (startTime == 0 || !ReportLocalTime(startTime, local))
        return std::string();
    char text[64];
    snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d", local.day, local.month, local.year,
             local.hour, local.minute);
    return text;
}

std::string SizeText(double kilobytes) {
    char text[64];
    snprintf(text, sizeof text, "%.0f KB", kilobytes);
    return text;
}

void FillCoverTexts(CReportBuild& build) {
    CReportDataStore& store = build.Content();
    const SReportParams& params = build.GetReportParams();
    if (params.statistics) {
        store.SetText(kSourceText, build.GetSourceText());
        store.SetText(kDateRangeText, build.GetDateRange());
        store.SetText(kUserIdCountText, Decimal(build.GetUserIdCount()));
        store.SetText(kCallCountText, Decimal(build.GetCallCount()));
        store.SetText(kTotalLengthText, build.GetTotalLength());
        store.SetText(kAverageLengthText, build.GetAverageLength());
        store.SetText(kTotalSizeText, build.GetTotalSize());
        store.SetText(kAverageSizeText, build.GetAverageSize());
        if (build.GetUnreadableCount() > 0)
            store.SetText(kUnreadableCountText, Decimal(build.GetUnreadableCount()));
    }
    store.SetText(kCoverDateText, "Report generated on " + FormatReportLongDate(ReportNow()));
    if (params.reportNotes)
        store.SetText(kCoverNotesText, params.notesText);
}

void AddCoverPage(CReportBuild& build) {
    CReportDataStore& store = build.Content();
    CReportModel& report = build.Report();
    const SReportParams& params = build.GetReportParams();
    store.SetText(kCoverTitleText, "ZEL Moxel Calls Report");
    report.AddComponent(kCoverSection, CoverText(kTitle));
    report.AddComponent(kCoverSection, CoverText(kGenerated));
    // The notes belong to the summary: without it the cover shows only the
    // title and the date.
    if (!params.statistics)
        return;
    if (params.reportNotes) {
        store.SetText(kCoverNotesCaptionText, "Notes:");
        report.AddComponent(kCoverSection, CoverText(kNotesCaption));
        report.AddComponent(kCoverSection, CoverText(kNotes));
    }
    report.AddComponent(kCoverSection, CoverRule(kRuleOverSummary));
    store.SetText(kCoverSummaryHeadingText, "Report Summary:");
    report.AddComponent(kCoverSection, CoverText(kSummaryHeading));
    auto addLine = [&](int captionId, const SSummaryLine& line) {
        store.SetText(captionId, line.caption);
        const CRect caption(kSummaryCaptionLeft, line.top, kSummaryValueLeft, line.bottom);
        const CRect value(kSummaryValueLeft, line.top, kSummaryRight, line.bottom);
        report.AddComponent(kCoverSection, CoverText({captionId, caption, kPlainFont}));
        report.AddComponent(kCoverSection, CoverText({captionId + 1, value, kPlainFont}));
    };
    for (int i = 0; i < kCoverSummaryLines; ++i)
        addLine(kCoverFirstSummaryCaption + 2 * i, kSummaryLines[i]);
    if (build.GetUnreadableCount() > 0)
        addLine(kCoverUnreadableCaption, kUnreadableLine);
    report.AddComponent(kCoverSection, CoverRule(kRuleUnderSummary));
}

void FillCallsTable(CReportBuild& build) {
    CReportDataStore& store = build.Content();
    const SReportParams& params = build.GetReportParams();
    store.AddTable(kCallsTableId);
    for (int column = kNumberColumn; column <= kImportantColumn; ++column)
        store.AddColumn(kCallsTableId, column);
    const CReportCalls* pList = build.GetCalls();
    if (pList == nullptr)
        return;
    for (int i = 0; i < pList->GetRecordingCount(); ++i) {
        if (!build.ContinueBuild())
            break;
        const CScoredFileListEntry* pEntry = pList->GetRecording(i);
        if (pEntry == nullptr)
            continue;
        store.SetCell(kCallsTableId, kNumberColumn, Decimal(i + 1));
        store.SetCell(kCallsTableId, kFileColumn,
                      FileText(pEntry->GetPath(), params.addPathAndLink));
        store.SetCell(kCallsTableId, kUserIdColumn, pEntry->GetUserId());
        store.SetCell(kCallsTableId, kDateColumn, CallTimeText(pEntry->GetStartTime()));
        store.SetCell(kCallsTableId, kCallerIdColumn, pEntry->GetCallerId());
        store.SetCell(kCallsTableId, kLengthColumn, pEntry->GetDurationText());
        // As the call list shows it: the bookmark's line and its hidden block
        // stay out, and a comment of several lines shows its first.
        store.SetCell(kCallsTableId, kCommentColumn,
                      ListedComment(pEntry->GetComment()).GetString());
        store.SetCell(kCallsTableId, kSizeColumn, SizeText(build.CallFileKB(i, *pEntry)));
        store.SetCell(kCallsTableId, kImportantColumn, pEntry->IsImportant() ? "!" : "");
        store.AddRow(kCallsTableId);
    }
}

} // namespace

int BuildCustomReport(CReportBuild& build) {
    const SReportParams& params = build.GetReportParams();
    build.Report().SetLandscape(0);
    if (params.coverPage) {
        FillCoverTexts(build);
        AddCoverPage(build);
    }
    if (params.charts)
        AddCallVolumeCharts(build);
    if (params.callList)
        AddCallsTable(build);
    return 1;
}

void AddCallsTable(CReportBuild& build) {
    auto* layout = new CTableLayout;
    for (const STextPlace& caption : kCallsCaptions)
        layout->AddCell(kTableHeader, TextCell(caption.text, caption.rect));
    for (const SCallCell& place : kCallCells) {
        SCellFormat cell = ColumnCell(place.column, place.rect);
        cell.borderWidths[3] = place.bottomRule;
        cell.link = place.column == kFileColumn && build.GetReportParams().addPathAndLink ? 1 : 0;
        layout->AddCell(kTableBody, cell);
    }

    auto* table = new CRPTTable;
    table->SetLayout(layout);
    table->SetTableId(kCallsTableId);
    AddTableConverters(*table);
    build.Report().AddComponent(kCallsSection, table);
    FillCallsTable(build);
}
