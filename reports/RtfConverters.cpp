// RtfConverters.cpp: the RTF run shared by the three converters (document
// start, end at the report's last placement, the cover row left open between
// two texts) and the text converter with the custom report's cover page.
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
std::string TitleTemplate() {
    return RtfRowStart(600, RtfCells({5760, 10785, 10800})) +
           RtfCellText(0, false, 0, 36, 'l', "[ID_TEXT_NAME_REPORT]") + "{\\cf0 \\f0\\fs18 ";
}
const char kDateTemplate[] = "\\qr [ID_TEXT_REPORT_DATE]\\cell}{\\cell}\\row\n\n";
const char kTitleRowEnd[] = "\\cell}{\\cell}\\row\n\n";

std::string SummaryTemplate() {
    return RtfRowStart(360, RtfCells({1320, 9120, 10800})) + kRtfEmptyCell +
           RtfCellText(0, false, 0, 29, 'l', "[ID_TEXT_REPORT_SUMMARY]") + kRtfEmptyCell +
           kRtfRowEnd;
}

// A statistic's label opens a row that its value completes. The label takes
// the empty columns up to the value's too, so that the longer captions are
// not cut, and the row grows with a value of several lines (the notes, a long
// source path) rather than clip it to its first.
std::string LabelTemplate(const std::string& placeholder) {
    return RtfRowStart(255, RtfCells({1320, 4800, 9120, 10800}), true) + kRtfEmptyCell +
           RtfCellText(0, false, 0, 20, 'l', placeholder);
}
std::string ValueTemplate(const std::string& placeholder) {
    return RtfCellText(0, false, 0, 20, 'l', placeholder) + kRtfEmptyCell + kRtfRowEnd;
}
const char kLabelRowEnd[] = "{\\cell}{\\cell}\\row\n\n";

// The placeholders of the cover's texts 3001 to 3021, by text id.
const char* const kCoverPlaceholders[] = {
    "[ID_TEXT_NAME_REPORT]",          "[ID_TEXT_REPORT_SUMMARY]",
    "[ID_TEXT_CALL_SOURCE]",          "[ID_TEXT_VALUE_CALL_SOURCE]",
    "[ID_TEXT_DATE_RANGE]",           "[ID_TEXT_VALUE_DATE_RANGE]",
    "[ID_TEXT_USER_ID_COUNT]",        "[ID_TEXT_VALUE_USER_ID_COUNT]",
    "[ID_TEXT_TOTAL_CALLS]",          "[ID_TEXT_VALUE_TOTAL_CALLS]",
    "[ID_TEXT_TOTAL_CALLS_LENGTH]",   "[ID_TEXT_VALUE_TOTAL_CALLS_LENGTH]",
    "[ID_TEXT_AVERAGE_CALLS_LENGTH]", "[ID_TEXT_VALUE_AVERAGE_CALLS_LENGTH]",
    "[ID_TEXT_TOTAL_DISK_SPACE]",     "[ID_TEXT_VALUE_TOTAL_DISK_SPACE]",
    "[ID_TEXT_AVERAGE_DISK_SPACE]",   "[ID_TEXT_VALUE_AVERAGE_DISK_SPACE]",
    "[ID_TEXT_REPORT_DATE]",          "[ID_TEXT_NOTES]",
    "[ID_TEXT_NOTES_VALUE]"};
const int kFirstCoverText = 3001;
const int kLastCoverText = 3021;

std::string CoverPart(int id, const std::string& text) {
    // Texts of other ids have no place on the cover.
    if (id < kFirstCoverText || id > kLastCoverText)
        return std::string();
    const char* placeholder = kCoverPlaceholders[id - kFirstCoverText];
    std::string out;
    std::string pattern;
    const bool value = id == 3019 || id == 3021 || (id >= 3004 && id <= 3018 && id % 2 == 0);
    if (id == 3019) {
        // The date completes the title row; without a title it gets its own.
        if (g_rtfRun.openRow != kRtfTitleRowOpen)
            out += CloseOpenRtfRow() +
                   FillRtfTemplate(TitleTemplate(), {{"[ID_TEXT_NAME_REPORT]", ""}});
        pattern = kDateTemplate;
    } else if (value) {
        if (g_rtfRun.openRow != kRtfLabelRowOpen)
            out += CloseOpenRtfRow() + LabelTemplate("");
        pattern = ValueTemplate(placeholder);
        if (id == 3018)
            pattern += CoverSpacerRows(2);
    } else {
        out += CloseOpenRtfRow();
        if (id == 3001)
            pattern = TitleTemplate();
        else if (id == 3002)
            pattern = CoverSpacerRows(15) + SummaryTemplate();
        else if (id == 3003)
            pattern = CoverSpacerRows(1) + LabelTemplate(placeholder);
        else if (id == 3020)
            pattern = CoverSpacerRows(3) + LabelTemplate(placeholder);
        else
            pattern = LabelTemplate(placeholder);
    }
    if (id == 3001)
        SetOpenRtfRow(kRtfTitleRowOpen, kTitleRowEnd);
    else if (!value && id != 3002)
        SetOpenRtfRow(kRtfLabelRowOpen, kLabelRowEnd);
    else
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
    return out + FillRtfTemplate(pattern, {{placeholder, RtfEscape(text)}});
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

int RunRtfCall(CRtfConvertDescriptor& descriptor, ERtfHeader header, const SConvertContext& context,
               bool continuesRow, const std::function<std::string(bool started)>& writer) {
    const bool started = g_rtfRun.started;
    if (!started) {
        ++g_rtfRun.run;
        SetOpenRtfRow(kRtfNoOpenRow, std::string());
        descriptor.Write(DocumentStart(header));
    }
    g_rtfRun.started = true;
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
        return cover ? CoverPart(text->GetTextId(), text->GetText()) : std::string();
    });
}
