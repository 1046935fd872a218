// HtmlConvertText.cpp: the HTML text converter. The texts of a report's cover
// arrive one by one; a small state machine, led by what the report's kind
// says the notes' caption and the summary's heading are, tells title lines,
// the notes and the summary's caption and value pairs apart and puts each
// into its place in the fixed frames.
#include "HtmlConvertText.h"

#include "HtmlConvertDescriptor.h"
#include "RPTText.h"

namespace {

// The text's cell repeats its table's class: the text classes have no
// borders, and readers that do not pass a table's font on to its cells
// (LibreOffice, mail programs) show the text in its class too.
void WriteTextCell(CHtmlConvertDescriptor& page, int fontHeight, int width, int span,
                   const std::string& text, const std::string& cls,
                   const std::string& valign = "Middle") {
    page.WriteCell(span, "", "", -1, "", "");
    page.WriteTable(fontHeight, width, 0, 0, 0, cls);
    page.WriteRow("", -1);
    page.WriteCell(-1, "Left", valign, -1, cls, "");
    page.WriteText(text, true);
    page.EndCell();
    page.EndRow();
    page.EndTable();
    page.EndCell();
}

void StartSummary(CHtmlConvertDescriptor& page, int fontHeight, int width,
                  const std::string& text) {
    page.GetTextState().summaryMode = true;
    page.StartSummaryFrame();
    page.WriteRow("Top", -1);
    page.WriteSpacerCell(48);
    page.WriteSpacerCell(0);
    WriteTextCell(page, fontHeight, width, -1, text, "csE6C56180");
    page.WriteSpacerCell(0);
    page.EndRow();
}

} // namespace

int CConvertText2Html::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    CHtmlConvertDescriptor* page = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor);
    auto* text = dynamic_cast<CRPTText*>(component);
    if (page == nullptr || !page->IsOpen() || text == nullptr)
        return 0;
    SHtmlTextState& state = page->GetTextState();
    const std::string s = text->GetText();
    const int fontHeight = text->GetFontHeight();
    const int width = text->GetRect().Width();
    const ECoverText what = page->GetKind().CoverTextOf(text->GetTextId());
    const bool notesHeading = what == kCoverNotesCaption;
    const bool summaryHeading = what == kCoverSummaryHeading;

    if (state.textIndex == 0) {
        page->WriteTextStyles();
        page->StartTextFrame();
        page->WriteRow("Top", -1);
        page->WriteSpacerCell(223);
        state.titleRowOpen = true;
    }
    if (state.headerMode && !notesHeading && !summaryHeading) {
        if (state.textIndex % 2 == 0) {
            // A third title line starts a row of its own.
            if (!state.titleRowOpen) {
                page->WriteRow("Top", -1);
                page->WriteSpacerCell(0);
                state.titleRowOpen = true;
            }
            WriteTextCell(*page, fontHeight, width, 2, s, "csE7283D80");
        } else {
            WriteTextCell(*page, fontHeight, width, -1, s, "csE63C2680");
            page->EndRow();
            state.titleRowOpen = false;
        }
    } else if (notesHeading || (summaryHeading && !page->GetNotesSeen())) {
        // A title row left open by a single title line ends before the block.
        if (state.titleRowOpen) {
            page->EndRow();
            state.titleRowOpen = false;
        }
        state.headerMode = false;
        if (notesHeading) {
            page->SetNotesSeen(true);
            state.afterNotesHeading = true;
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(24);
            page->WriteSpacerCell(0);
            WriteTextCell(*page, fontHeight, width, 2, s, "csE66D6480");
            page->EndRow();
        } else {
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(144);
            page->WriteSpacerCell(0);
            WriteTextCell(*page, fontHeight, width, 2, "", "cs663466FF");
            page->EndRow();
            state.afterNotesText = false;
            StartSummary(*page, fontHeight, width, s);
            page->SetTextRowLimit(18);
        }
    } else if (state.afterNotesHeading) {
        state.afterNotesHeading = false;
        state.afterNotesText = true;
        page->WriteRow("Top", -1);
        page->WriteSpacerCell(144);
        page->WriteSpacerCell(0);
        WriteTextCell(*page, fontHeight, width, 2, s, "cs663466FF");
        page->EndRow();
    } else if (state.afterNotesText) {
        state.afterNotesText = false;
        StartSummary(*page, fontHeight, width, s);
    } else if (state.summaryMode) {
        if (state.summaryIndex % 2 == 0) {
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(17);
            page->WriteSpacerCell(0);
        }
        WriteTextCell(*page, fontHeight, width, -1, s, "csE6346680", "Top");
        if (state.summaryIndex % 2 != 0)
            page->EndRow();
        ++state.summaryIndex;
    }

    if (state.textIndex == page->GetTextRowLimit())
        page->EndTextFrame();
    else
        ++state.textIndex;

    if (context.last)
        page->Close();
    return 1;
}
