// HtmlTextFrames.cpp: the fixed frames of the HTML page that the report's
// texts stand in, the text frame and the summary's frame within it, and their
// end, which the page's end writes too when a text left the frame open.
#include "HtmlConvertDescriptor.h"

#include <initializer_list>

void CHtmlConvertDescriptor::StartTextFrame() {
    WriteLine("<table width=\"720\" cellpadding=\"0\" cellspacing=\"0\" border=\"0\">");
    WriteLine("<tr>");
    WriteLine("<td width=\"30\" height=\"0\"></td>");
    for (int width : {312, 48, 72, 96, 192})
        WriteLine("<td height=\"30\" width=\"" + std::to_string(width) + "\"></td>");
    WriteLine("</tr>");
    WriteLine("<tr valign=\"Top\">");
    WriteLine("<td width=\"0\" height=\"610\"></td>");
    WriteLine("<td colspan=\"5\"><table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
              "width=\"720\" height=\"750\" class=\"csE6346680\">");
    WriteLine("<tr>");
    WriteLine("<td valign=\"Top\"><table width=\"719\" height=\"542\" cellpadding=\"0\" "
              "cellspacing=\"0\" border=\"0\">");
    WriteLine("<tr>");
    WriteLine("<td width=\"0\" height=\"0\"></td>");
    for (int width : {72, 312, 335})
        WriteLine("<td height=\"0\" width=\"" + std::to_string(width) + "\"></td>");
    WriteLine("</tr>");
    m_textState.frameOpen = true;
}

void CHtmlConvertDescriptor::StartSummaryFrame() {
    WriteLine("<tr valign=\"Top\">");
    WriteLine("<td width=\"0\" height=\"246\"></td>");
    WriteLine("<td></td>");
    WriteLine("<td colspan=\"2\"><table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
              "width=\"576\" height=\"246\" class=\"csE6346680\">");
    WriteLine("<tr>");
    WriteLine("<td valign=\"Top\"><table width=\"576\" height=\"242\" cellpadding=\"0\" "
              "cellspacing=\"0\" border=\"0\">");
    WriteLine("<tr valign=\"Top\">");
    WriteLine("<td width=\"0\" height=\"4\"></td>");
    WriteLine("<td width=\"16\"></td>");
    WriteLine("<td width=\"232\"></td>");
    WriteLine("<td width=\"328\"></td>");
    WriteLine("</tr>");
    m_textState.summaryFrameOpen = true;
}

// Closes what the frame starts opened: a title row still open, the summary's
// tables when a summary was started, then the text frame itself.
void CHtmlConvertDescriptor::EndTextFrame() {
    if (!m_textState.frameOpen)
        return;
    // A title row that got only its first line is still open.
    if (m_textState.titleRowOpen)
        EndRow();
    if (m_textState.summaryFrameOpen) {
        // A summary with an odd number of texts leaves its last row open.
        if (m_textState.summaryIndex % 2 != 0)
            EndRow();
        Write("</table></td></tr></table></td></tr>");
    }
    for (const char* closer :
         {"</table>", "</td>", "</tr>", "</table>", "</td>", "</tr>", "</table>"})
        WriteLine(closer);
    m_textState = SHtmlTextState();
    m_textRowLimit = 20;
}
