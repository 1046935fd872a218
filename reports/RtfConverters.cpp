// RtfConverters.cpp: the RTF run shared by the three converters (document
// start, end at the report's last placement, the cover row left open between
// two texts) and the text converter, which lays a cover page out by what the
// report's kind says each text is.
#include "RtfConverters.h"

#include "RPTText.h"
#include "RtfConvertDescriptor.h"
#include "RtfRun.h"

#include <windows.h>

namespace {

// The run state of the RTF export, one per process: one export runs at a time.
struct SRtfRunState {
    // "{\rtf1" has been written in this run.
    bool started = false;
    ERtfOpenRow openRow = kRtfNoOpenRow;
    // What completes the open row.
    std::string openRowEnd;
    unsigned run = 1;
};

SRtfRunState g_rtfRun;

std::string DocumentStart(ERtfHeader header) {
    // The code page tells readers which characters the \'hh bytes are.
    return "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetACP()) + "\\deff0\n" +
           RtfDocumentHeader(header);
}

// The cover page's column grid.
const std::vector<int> kCoverGrid = {885,  1080, 1320, 2520, 3480, 3645, 3975,  4095, 4335,
                                     4680, 4800, 5250, 5400, 5760, 6120, 6480,  6960, 7440,
                                     7740, 7800, 7920, 9120, 9630, 9720, 10785, 10800};

std::string CoverSpacerRows(int count) {
    const std::string row = RtfEmptyRow(255, kCoverGrid);
    std::string rows;
    for (int i = 0; i < count; ++i)
        rows += row;
    return rows;
}

// The title row stays open inside the content group of its second cell, where
// the date completes it.
std::string TitleRow(const std::string& title) {
    return RtfRowStart(600, RtfCells({5760, 10785, 10800})) +
           RtfCellText(0, false, 0, 36, 'l', title) + "{\\cf0 \\f0\\fs18 ";
}
std::string DateRowEnd(const std::string& date) {
    return "\\qr " + date + "\\cell}{\\cell}\\row\n\n";
}
const char kTitleRowEnd[] = "\\cell}{\\cell}\\row\n\n";

std::string SummaryHeadingRow(const std::string& heading) {
    return RtfRowStart(360, RtfCells({1320, 9120, 10800})) + kRtfEmptyCell +
           RtfCellText(0, false, 0, 29, 'l', heading) + kRtfEmptyCell + kRtfRowEnd;
}

// A caption opens a row that its value completes. The caption takes the
// empty columns up to the value's too, so that the longer captions are not
// cut, and the row grows with a value of several lines (the notes, a long
// source path) rather than clip it to its first.
std::string CaptionRowStart(const std::string& caption) {
    return RtfRowStart(255, RtfCells({1320, 4800, 9120, 10800}), true) + kRtfEmptyCell +
           RtfCellText(0, false, 0, 20, 'l', caption);
}
std::string ValueRowEnd(const std::string& value) {
    return RtfCellText(0, false, 0, 20, 'l', value) + kRtfEmptyCell + kRtfRowEnd;
}
const char kCaptionRowEnd[] = "{\\cell}{\\cell}\\row\n\n";

// The summary's lines follow one another; what comes after its last one
// writes the rows that close it.
const int kRowsAfterSummary = 2;

// Another line of the summary follows: the rows that would have closed it are
// not written.
void ContinueSummary() {
    if (g_rtfRun.openRow == kRtfSummaryOpen)
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
}

// A value completes the row its caption opened; without one it gets a row of
// its own.
std::string ValueRow(const std::string& value) {
    std::string out;
    if (g_rtfRun.openRow != kRtfCaptionRowOpen)
        out += CloseOpenRtfRow() + CaptionRowStart(std::string());
    SetOpenRtfRow(kRtfNoOpenRow, std::string());
    return out + ValueRowEnd(value);
}

std::string CoverPart(ECoverText what, const std::string& text) {
    const std::string escaped = RtfEscape(text);
    std::string out;
    switch (what) {
    case kCoverOther:
        break;
    case kCoverTitle:
        out = CloseOpenRtfRow() + TitleRow(escaped);
        SetOpenRtfRow(kRtfTitleRowOpen, kTitleRowEnd);
        break;
    case kCoverDate:
        // The date completes the title row; without a title it gets its own.
        if (g_rtfRun.openRow != kRtfTitleRowOpen)
            out = CloseOpenRtfRow() + TitleRow(std::string());
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
        out += DateRowEnd(escaped);
        break;
    case kCoverNotesCaption:
        out = CloseOpenRtfRow() + CoverSpacerRows(3) + CaptionRowStart(escaped);
        SetOpenRtfRow(kRtfCaptionRowOpen, kCaptionRowEnd);
        break;
    case kCoverNotes:
        out = ValueRow(escaped);
        break;
    case kCoverSummaryHeading:
        out = CloseOpenRtfRow() + CoverSpacerRows(15) + SummaryHeadingRow(escaped) +
              CoverSpacerRows(1);
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
        break;
    case kCoverCaption:
        ContinueSummary();
        out = CloseOpenRtfRow() + CaptionRowStart(escaped);
        SetOpenRtfRow(kRtfCaptionRowOpen, kCaptionRowEnd);
        break;
    case kCoverValue:
        ContinueSummary();
        out = ValueRow(escaped);
        SetOpenRtfRow(kRtfSummaryOpen, CoverSpacerRows(kRowsAfterSummary));
        break;
    }
    return out;
}

} // namespace

ERtfOpenRow OpenRtfRow() {
    return g_rtfRun.openRow;
}

void SetOpenRtfRow(ERtfOpenRow row, const std::string& end) {
    g_rtfRun.openRow = row;
    g_rtfRun.openRowEnd = row == kRtfNoOpenRow ? std::string() : end;
}

std::string CloseOpenRtfRow() {
    std::string end;
    end.swap(g_rtfRun.openRowEnd);
    g_rtfRun.openRow = kRtfNoOpenRow;
    return end;
}

unsigned CurrentRtfRun() {
    return g_rtfRun.run;
}

namespace {

// Starts the document unless this run has; whether it had been started.
bool StartRtfDocument(CRtfConvertDescriptor& descriptor, ERtfHeader header) {
    const bool started = g_rtfRun.started;
    if (!started) {
        ++g_rtfRun.run;
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
        descriptor.Write(DocumentStart(header));
    }
    g_rtfRun.started = true;
    return started;
}

} // namespace

int RunRtfCall(CRtfConvertDescriptor& descriptor, ERtfHeader header, const SConvertContext& context,
               bool continuesRow, const std::function<std::string(bool started)>& writer) {
    const bool started = StartRtfDocument(descriptor, header);
    if (!continuesRow)
        descriptor.Write(CloseOpenRtfRow());
    descriptor.Write(writer(started));
    if (context.last == 1)
        EndRtfRun(descriptor);
    return 1;
}

void ResetRtfRun() {
    g_rtfRun.started = false;
    SetOpenRtfRow(kRtfNoOpenRow, std::string());
}

void WriteRtfNotice(CRtfConvertDescriptor& descriptor, const std::string& text) {
    if (!descriptor.IsOpen())
        return;
    StartRtfDocument(descriptor, descriptor.GetKind().rtfHeader);
    descriptor.Write(CloseOpenRtfRow() + "\\pard\\plain\\f0\\fs24 " + RtfEscape(text) + "\\par\n");
}

void EndRtfRun(CRtfConvertDescriptor& descriptor) {
    if (!g_rtfRun.started) {
        descriptor.Write(DocumentStart(descriptor.GetKind().rtfHeader));
    }
    descriptor.Write(CloseOpenRtfRow() + "}\n");
    descriptor.Close();
    ResetRtfRun();
}

int CConvertText2Rtf::Convert(CComponent* component, CConvertDescriptor* descriptor,
                              const SConvertContext& context) {
    auto* rtf = GetFormatDescriptor<CRtfConvertDescriptor>(descriptor);
    auto* text = dynamic_cast<CRPTText*>(component);
    if (rtf == nullptr || !rtf->IsOpen() || text == nullptr)
        return 0;
    const ERtfTextLayout layout = rtf->GetKind().rtfTexts;
    if (layout == kRtfTextsDeclined)
        return 0;
    const bool cover = layout == kRtfCoverTexts;
    return RunRtfCall(*rtf, rtf->GetKind().rtfHeader, context, cover, [&](bool) {
        return cover ? CoverPart(rtf->GetKind().CoverTextOf(text->GetTextId()), text->GetText())
                     : std::string();
    });
}
