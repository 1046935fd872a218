// RtfConverters.cpp: the frame of every RTF converter call (document start,
// end at the report's last placement, the row one call left open for the
// next) and the text converter, which lays a cover page out by what the
// report's kind says each text is.
#include "RtfConverters.h"

#include "RPTText.h"
#include "RtfConvertDescriptor.h"

namespace {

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
void ContinueSummary(CRtfRun& run) {
    if (run.OpenRow() == kRtfSummaryOpen)
        run.SetOpenRow(kRtfNoOpenRow, std::string());
}

// A value completes the row its caption opened; without one it gets a row of
// its own.
std::string ValueRow(CRtfRun& run, const std::string& value) {
    std::string out;
    if (run.OpenRow() != kRtfCaptionRowOpen)
        out += run.CloseOpenRow() + CaptionRowStart(std::string());
    run.SetOpenRow(kRtfNoOpenRow, std::string());
    return out + ValueRowEnd(value);
}

std::string CoverPart(CRtfRun& run, ECoverText what, const std::string& text) {
    const std::string escaped = RtfEscape(text);
    std::string out;
    switch (what) {
    case kCoverOther:
        break;
    case kCoverTitle:
        out = run.CloseOpenRow() + TitleRow(escaped);
        run.SetOpenRow(kRtfTitleRowOpen, kTitleRowEnd);
        break;
    case kCoverDate:
        // The date completes the title row; without a title it gets its own.
        if (run.OpenRow() != kRtfTitleRowOpen)
            out = run.CloseOpenRow() + TitleRow(std::string());
        run.SetOpenRow(kRtfNoOpenRow, std::string());
        out += DateRowEnd(escaped);
        break;
    case kCoverNotesCaption:
        out = run.CloseOpenRow() + CoverSpacerRows(3) + CaptionRowStart(escaped);
        run.SetOpenRow(kRtfCaptionRowOpen, kCaptionRowEnd);
        break;
    case kCoverNotes:
        out = ValueRow(run, escaped);
        break;
    case kCoverSummaryHeading:
        out = run.CloseOpenRow() + CoverSpacerRows(15) + SummaryHeadingRow(escaped) +
              CoverSpacerRows(1);
        run.SetOpenRow(kRtfNoOpenRow, std::string());
        break;
    case kCoverCaption:
        ContinueSummary(run);
        out = run.CloseOpenRow() + CaptionRowStart(escaped);
        run.SetOpenRow(kRtfCaptionRowOpen, kCaptionRowEnd);
        break;
    case kCoverValue:
        ContinueSummary(run);
        out = ValueRow(run, escaped);
        run.SetOpenRow(kRtfSummaryOpen, CoverSpacerRows(kRowsAfterSummary));
        break;
    }
    return out;
}

} // namespace

int RunRtfCall(CRtfConvertDescriptor& descriptor, ERtfHeader header, const SConvertContext& context,
               bool continuesRow, const std::function<std::string(bool started)>& writer) {
    const bool started = descriptor.StartDocument(header);
    if (!continuesRow)
        descriptor.Write(descriptor.GetRun().CloseOpenRow());
    descriptor.Write(writer(started));
    if (context.last == 1)
        descriptor.EndRun();
    return 1;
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
        return cover ? CoverPart(rtf->GetRun(), rtf->GetKind().CoverTextOf(text->GetTextId()),
                                 text->GetText())
                     : std::string();
    });
}
