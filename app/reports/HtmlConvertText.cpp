// HtmlConvertText.cpp: the HTML text converter. The texts of a report's cover
// arrive one by one; a small state machine tells title lines, the notes and
// the summary's label and value pairs apart and puts each into its place in
// the fixed frames.
#include "HtmlConvertText.h"

#include "HtmlConvertDescriptor.h"
#include "RPTText.h"

namespace {

const char kNotesHeading[] = "Notes:";
const char kSummaryHeading[] = "Report Summary:";

// One export runs at a time, so the layout of the texts is kept per process.
struct STextState {
    int textIndex = 0;
    bool headerMode = true;
    bool afterNotesHeading = false;
    bool afterNotesText = false;
    bool summaryMode = false;
    int summaryIndex = 0;
    // Which of the frames' tables are open, so that ending them closes those.
    bool frameOpen = false;
    bool summaryFrameOpen = false;
    // The row that the frame's first title line starts, until its second line.
    bool titleRowOpen = false;
};

STextState g_state;

// The text's cell repeats its table's class: the text classes have no
// borders, and readers that do not pass a table's font on to its cells
// (LibreOffice, mail programs) show the text in its class too.
void WriteSpanTextCell(CHtmlConvertDescriptor& page, int fontHeight, int width, int span,
                       const std::string& text, const std::string& cls) {
    page.WriteCell(span, "", "", -1, "", "");
    page.WriteTable(fontHeight, width, 0, 0, 0, cls);
    page.WriteRow("", -1);
    page.WriteCell(-1, "Left", "Middle", -1, cls, "");
    page.WriteText(text, true);
    page.EndCell();
    page.EndRow();
    page.EndTable();
    page.EndCell();
}

void WriteTextCell(CHtmlConvertDescriptor& page, int fontHeight, int width, const std::string& text,
                   const std::string& cls) {
    page.WriteCell(-1, "", "", -1, "", "");
    page.WriteTable(fontHeight, width, 0, 0, 0, cls);
    page.WriteRow("", -1);
    page.WriteCell(-1, "Left", "Top", -1, cls, "");
    page.WriteText(text, true);
    page.EndCell();
    page.EndRow();
    page.EndTable();
    page.EndCell();
}

void WriteTextFrameStart(CHtmlConvertDescriptor& page) {
    page.WriteLine("<table width=\"720\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">");
    page.WriteLine("<tr>");
    page.WriteLine("<td width=\"30\" height=\"0\"></td>");
    for (int width : {312, 48, 72, 96, 192})
        page.WriteLine("<td height=\"30\" width=\"" + std::to_string(width) + "\"></td>");
    page.WriteLine("</tr>");
    page.WriteLine("<tr valign=\"Top\">");
    page.WriteLine("<td width=\"0\" height=\"610\"></td>");
    page.WriteLine(
        "<td colspan=\"5\"><table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"720\" "
        "height=\"750\" class=\"csE6346680\">");
    page.WriteLine("<tr>");
    page.WriteLine("<td valign=\"Top\"><table width=\"719\" height=\"542\" cellpadding=\"0\" "
                   "cellspacing=\"0\" "
                   "border=\"0\">");
    page.WriteLine("<tr>");
    page.WriteLine("<td width=\"0\" height=\"0\"></td>");
    for (int width : {72, 312, 335})
        page.WriteLine("<td height=\"0\" width=\"" + std::to_string(width) + "\"></td>");
    page.WriteLine("</tr>");
    g_state.frameOpen = true;
}

void WriteSummaryFrameStart(CHtmlConvertDescriptor& page) {
    page.WriteLine("<tr valign=\"Top\">");
    page.WriteLine("<td width=\"0\" height=\"246\"></td>");
    page.WriteLine("<td></td>");
    page.WriteLine(
        "<td colspan=\"2\"><table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"576\" "
        "height=\"246\" class=\"csE6346680\">");
    page.WriteLine("<tr>");
    page.WriteLine("<td valign=\"Top\"><table width=\"576\" height=\"242\" cellpadding=\"0\" "
                   "cellspacing=\"0\" "
                   "border=\"0\">");
    page.WriteLine("<tr valign=\"Top\">");
    page.WriteLine("<td width=\"0\" height=\"4\"></td>");
    page.WriteLine("<td width=\"16\"></td>");
    page.WriteLine("<td width=\"232\"></td>");
    page.WriteLine("<td width=\"328\"></td>");
    page.WriteLine("</tr>");
    g_state.summaryFrameOpen = true;
}

// Closes what the frame starts opened: the summary's tables when a summary
// was started, then the text frame itself.
void WriteFrameEnd(CHtmlConvertDescriptor& page) {
    if (g_state.summaryFrameOpen) {
        // A summary with an odd number of texts leaves its last row open.
        if (g_state.summaryIndex % 2 != 0)
            page.EndRow();
        page.Write("</table></td></tr></table></td></tr>");
    }
    for (const char* closer :
         {"</table>", "</td>", "</tr>", "</table>", "</td>", "</tr>", "</table>"})
        page.WriteLine(closer);
    g_state.frameOpen = false;
    g_state.summaryFrameOpen = false;
}

void StartSummary(CHtmlConvertDescriptor& page, int fontHeight, int width,
                  const std::string& text) {
    g_state.summaryMode = true;
    WriteSummaryFrameStart(page);
    page.WriteRow("Top", -1);
    page.WriteSpacerCell(48);
    page.WriteSpacerCell(0);
    WriteSpanTextCell(page, fontHeight, width, -1, text, "csE6C56180");
    page.WriteSpacerCell(0);
    page.EndRow();
}

} // namespace

void ResetHtmlTextState() {
    g_state = STextState();
}

void EndHtmlTextFrame(CHtmlConvertDescriptor& page) {
    if (!g_state.frameOpen)
        return;
    // A title row that got only its first line is still open.
    if (g_state.titleRowOpen)
        page.EndRow();
    WriteFrameEnd(page);
    ResetHtmlTextState();
    page.SetTextRowLimit(20);
}

int CConvertText2Html::Convert(CComponent* component, CConvertDescriptor* descriptor,
                               const SConvertContext& context) {
    CHtmlConvertDescriptor* page = GetFormatDescriptor<CHtmlConvertDescriptor>(descriptor);
    auto* text = dynamic_cast<CRPTText*>(component);
    if (page == nullptr || !page->IsOpen() || text == nullptr)
        return 0;
    const std::string s = text->GetText();
    const int fontHeight = text->GetFontHeight();
    const int width = text->GetRect().Width();

    if (g_state.textIndex == 0) {
        page->WriteTextStyles();
        WriteTextFrameStart(*page);
        page->WriteRow("Top", -1);
        page->WriteSpacerCell(223);
        g_state.titleRowOpen = true;
    }
    if (g_state.headerMode && s != kNotesHeading && s != kSummaryHeading) {
        if (g_state.textIndex % 2 == 0) {
            // A third title line starts a row of its own.
            if (!g_state.titleRowOpen) {
                page->WriteRow("Top", -1);
                page->WriteSpacerCell(0);
                g_state.titleRowOpen = true;
            }
            WriteSpanTextCell(*page, fontHeight, width, 2, s, "csE7283D80");
        } else {
            WriteSpanTextCell(*page, fontHeight, width, -1, s, "csE63C2680");
            page->EndRow();
            g_state.titleRowOpen = false;
        }
    } else if (s == kNotesHeading || (s == kSummaryHeading && !page->GetNotesSeen())) {
        // A title row left open by a single title line ends before the block.
        if (g_state.titleRowOpen) {
            page->EndRow();
            g_state.titleRowOpen = false;
        }
        g_state.headerMode = false;
        if (s == kNotesHeading) {
            page->SetNotesSeen(true);
            g_state.afterNotesHeading = true;
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(24);
            page->WriteSpacerCell(0);
            WriteSpanTextCell(*page, fontHeight, width, 2, s, "csE66D6480");
            page->EndRow();
        } else {
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(144);
            page->WriteSpacerCell(0);
            WriteSpanTextCell(*page, fontHeight, width, 2, "", "cs663466FF");
            page->EndRow();
            g_state.afterNotesText = false;
            StartSummary(*page, fontHeight, width, s);
            page->SetTextRowLimit(18);
        }
    } else if (g_state.afterNotesHeading) {
        g_state.afterNotesHeading = false;
        g_state.afterNotesText = true;
        page->WriteRow("Top", -1);
        page->WriteSpacerCell(144);
        page->WriteSpacerCell(0);
        WriteSpanTextCell(*page, fontHeight, width, 2, s, "cs663466FF");
        page->EndRow();
    } else if (g_state.afterNotesText) {
        g_state.afterNotesText = false;
        StartSummary(*page, fontHeight, width, s);
    } else if (g_state.summaryMode) {
        if (g_state.summaryIndex % 2 == 0) {
            page->WriteRow("Top", -1);
            page->WriteSpacerCell(17);
            page->WriteSpacerCell(0);
        }
        WriteTextCell(*page, fontHeight, width, s, "csE6346680");
        if (g_state.summaryIndex % 2 != 0)
            page->EndRow();
        ++g_state.summaryIndex;
    }

    if (g_state.textIndex == page->GetTextRowLimit())
        EndHtmlTextFrame(*page);
    else
        ++g_state.textIndex;

    if (context.last) {
        page->Close();
        page->ClearHeaderFlags();
    }
    return 1;
}
