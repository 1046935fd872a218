// test_HtmlWriter.cpp: the HTML page writer: the page's frame, the tag writers,
// the style sheets and script, escaping, image names and the run's result.
#include "native/gtest.h"

#include <functional>

#include "reports/HtmlConvertDescriptor.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/TempFolder.h"

namespace {

// The body tag that the writer puts after the head. BodyOf looks for it to find where the body
// starts. sizeof counts the closing NUL, so BodyOf subtracts one to step past its 82 characters.
const char kBodyStart[] =
    "<body leftMargin=10 topMargin=10 rightMargin=10 bottomMargin=10 bgcolor=#FFFFFF>\r\n";

// Drops a CR only when an LF follows it, so each CR LF pair becomes a lone LF and any other CR is
// kept. For "a\r\nb\r" the result is "a\nb\r".
std::string Unix(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

// What the writes between Open and Close put into the body, with LF line ends.
std::string BodyOf(const std::function<void(CHtmlConvertDescriptor&)>& write) {
    // Each call gets its own temporary folder, so no two cases share a page file.
    CTempFolder folder;
    const std::string path = folder.File("page.html");
    CHtmlConvertDescriptor page;
    // Each failing step returns a marker string instead of asserting, so the caller's EXPECT_EQ
    // message shows which step went wrong.
    if (!page.Open(path, "page"))
        return "<open failed>";
    write(page);
    // The file is read only after FinishRun. The failure test shows that the page at the path is
    // replaced only when the run ends well.
    if (!page.FinishRun())
        return "<finish failed>";
    const std::string file = ReadWholeFile(path);
    const size_t start = file.find(kBodyStart);
    // rfind takes the last end sequence, so end-like text written inside the body cannot cut the
    // body short.
    const size_t end = file.rfind("</body>\r\n</html>\r\n");
    if (start == std::string::npos || end == std::string::npos)
        return "<no page frame>";
    // Takes the text from just past the body tag up to the end marker. With start 200 and end 300,
    // the text begins at 200+83-1 = 282 and its length is 300-200-83+1 = 18.
    return Unix(file.substr(start + sizeof(kBodyStart) - 1, end - start - sizeof(kBodyStart) + 1));
}

using ReportReaders::Count;

} // namespace

// An empty run must give the exact frame, with every line ending in CR LF. The title is the whole
// path passed through Escape, so the test does not depend on the temporary folder's name.
TEST(HtmlWriter, EmptyPageIsHeadAndEndInCrLf) {
    CTempFolder folder;
    const std::string path = folder.File("R&D 'a' #1.html");
    CHtmlConvertDescriptor page;
    ASSERT_TRUE(page.Open(path, "R&D 'a' #1"));
    EXPECT_TRUE(page.FinishRun());
    // A second end of the same run gives the same result and writes nothing more.
    EXPECT_TRUE(page.FinishRun());
    // After a run that ends well, the error text is empty.
    EXPECT_EQ(page.GetError(), "");
    const std::string expected =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<html>\r\n<head>\r\n<title>\r\n" +
        CHtmlConvertDescriptor::Escape(path) +
        "\r\n</title>\r\n"
        "<meta HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=utf-8'>"
        "</head>\r\n" +
        kBodyStart + "</body>\r\n</html>\r\n";
    EXPECT_EQ(ReadWholeFile(path), expected);
    // Escape turns & into &amp; but leaves apostrophes and # as they are.
    EXPECT_NE(expected.find("R&amp;D 'a' #1.html"), std::string::npos);

    // Reads the page back as HTML. The charset and the single text node must come back as the
    // unescaped path.
    const ReportReaders::SHtmlFacts facts = ReportReaders::ReadHtml(path);
    ASSERT_TRUE(facts.ok);
    EXPECT_EQ(facts.charset, "utf-8");
    ASSERT_EQ(facts.texts.size(), 1u);
    EXPECT_EQ(facts.texts[0], path);
    // The tidy output is printed only when the check fails.
    const ReportReaders::SReaderRun tidy = ReportReaders::TidyCheck(path);
    EXPECT_TRUE(tidy.ok) << tidy.output;
}

TEST(HtmlWriter, TagWritersWriteTheirFixedForms) {
    using W = CHtmlConvertDescriptor;
    const struct {
        const char* what;
        std::function<void(W&)> write;
        const char* expected;
    } cases[] = {
        {"table, all attributes", [](W& p) { p.WriteTable(20, 700, 1, 2, 3, "csE6346680"); },
         "<table border=\"1\" cellspacing=\"2\" cellpadding=\"3\" height=\"20\" width=\"700\" "
         "class=\"csE6346680\">\n"},
        {"table, no height, width or class", [](W& p) { p.WriteTable(-1, -1, 0, 0, 0, ""); },
         "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">\n"},
        {"row with alignment and height", [](W& p) { p.WriteRow("Top", 29); },
         "<tr valign=\"Top\"height=\"29\">\n"},
        {"row with neither", [](W& p) { p.WriteRow("", -1); }, "<tr >\n"},
        {"empty cell", [](W& p) { p.WriteCell(-1, "", "", -1, "", ""); }, "<td  >\n"},
        {"cell with class and valign",
         [](W& p) { p.WriteCell(-1, "", "Middle", -1, "csE6346680", ""); },
         "<td  class=\"csE6346680\" valign=\"Middle\" >\n"},
        {"cell with everything, in order",
         [](W& p) { p.WriteCell(3, "Left", "Bottom", 150, "cs632D23F1", ""); },
         "<td  width=\"150\" class=\"cs632D23F1\" align=\"Left\" valign=\"Bottom\" colspan=\"3\" "
         ">\n"},
        {"linked cell", [](W& p) { p.WriteCell(-1, "", "", -1, "", "C:\\calls\\a.zel"); },
         "<td  style=\"cursor:hand;\" onmousedown=\"xr_NavigateUrl('file:///C:/calls/a.zel', '')\" "
         ">\n"},
        {"linked cell, quotes and markup in the path",
         [](W& p) { p.WriteCell(-1, "", "", -1, "", "C:\\it's \"x\" #1\\<b>.zel"); },
         "<td  style=\"cursor:hand;\" "
         "onmousedown=\"xr_NavigateUrl('file:///C:/it%27s%20%22x%22%20%231/"
         "%3Cb%3E.zel', '')\" >\n"},
        {"spacer cell with and without height",
         [](W& p) {
             // A zero height leaves out the height attribute, while width="0" is always written.
             p.WriteSpacerCell(223);
             p.WriteSpacerCell(0);
         },
         "<td width=\"0\" height=\"223\"></td><td width=\"0\"></td>"},
        {"span cell", [](W& p) { p.WriteSpanCell(5); }, "<td colspan=\"5\">\n"},
        {"image", [](W& p) { p.WriteImage("r/Call%20Volume.jpeg", 340, 200); },
         "<img src=\"r/Call%20Volume.jpeg\" width=\"340\" height=\"200\" />"},
        {"ends",
         [](W& p) {
             p.EndCell();
             p.EndRow();
             p.EndTable();
         },
         "</td>\n</tr>\n</table>\n"},
        {"gap row", [](W& p) { p.WriteGapRow(30); },
         "<tr><table><tr><td height=\"30\"></td></tr></table></tr>"},
        {"side gap", [](W& p) { p.WriteSideGap(30); },
         "<td height=\"1\" width=\"30\"><table width=\"30\"><tr><td></td></tr></table></td>"},
        {"image table start", [](W& p) { p.WriteImageTableStart(340); },
         "\n<table width=\"340\" height=\"\" cellpadding=\"0\"  cellspacing=\"0\" "
         "border=\"0\"><tr><td "
         "width=\"0\" height=\"0\"></td><td height=\"0\" width=\"340\"></td></tr>"},
        {"texts are escaped; empty becomes a blank when asked",
         [](W& p) {
             // WriteText escapes < > & and " but not the apostrophe. Empty text becomes &nbsp;
             // only when the second argument is true. CR and LF become numeric references, so no
             // raw line break reaches the body.
             p.WriteText("a<b>&\"c'", false);
             p.WriteText("", true);
             p.WriteText("", false);
             p.WriteText("x\r\ny", false);
         },
         "a&lt;b&gt;&amp;&quot;c'&nbsp;x&#13;&#10;y"},
        {"accents in UTF-8", [](W& p) { p.WriteText("Ren\xE9 M\xFCller \x80", false); },
         "Ren\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC"},
    };
    // Each case runs on a new page, so no case's output can leak into the next. The last case
    // expects single bytes above 0x7F to come out as multibyte UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(BodyOf(c.write), c.expected) << c.what;
}

TEST(HtmlWriter, StyleSheetsAndScript) {
    using W = CHtmlConvertDescriptor;
    const struct {
        const char* block;
        std::function<void(W&)> write;
        size_t classes;
        const char* start;
    } blocks[] = {
        {"A", [](W& p) { p.WriteTextStyles(); }, 26, "<style type=\"text/css\">.cs632123F1 {"},
        {"B", [](W& p) { p.WriteCallsStyles(); }, 25, "<style type=\"text/css\">\n.cs78392298 {"},
        {"C", [](W& p) { p.WriteStatisticsStyles(); }, 11,
         "<style type=\"text/css\">.csD227270F {"},
        {"D", [](W& p) { p.WriteScoreStyles(); }, 13, "<style type=\"text/css\">.cs7A27F735 {"},
        {"E", [](W& p) { p.WriteOtherTableStyles(); }, 16,
         "<style type=\"text/css\">.cs6F20B935 {"},
        {"F", [](W& p) { p.WriteChartStyles(); }, 1, "\n<style type=\"text/css\">.csE6346680 {"},
    };
    std::string sheets;
    for (const auto& b : blocks) {
        const std::string body = BodyOf(b.write);
        // rfind with position 0 returns 0 only when the body begins with the prefix, so this is a
        // starts-with test.
        EXPECT_EQ(body.rfind(b.start, 0), 0u) << b.block << ": " << body.substr(0, 80);
        // Both counts must equal the class count, so every rule opens with a color and has exactly
        // one closing brace.
        EXPECT_EQ(Count(body, " {color:#"), b.classes) << b.block;
        EXPECT_EQ(Count(body, "}"), b.classes) << b.block;
        EXPECT_EQ(body.find("script"), std::string::npos) << b.block;
        // Rules are apart: some readers take only the first of "}.name {".
        EXPECT_EQ(body.find("}."), std::string::npos) << b.block;
        // All blocks are joined, so the samples below can be found without knowing which block
        // holds them.
        sheets += body;
    }
    // One rule written out: borders in the order left, top, right, bottom.
    EXPECT_NE(
        sheets.find(
            ".cs78392298 {color:#4169E1;background-color:#FFFFFF;border-left-style: none;"
            "border-top:#000000 1px solid;border-right:#000000 1px solid;border-bottom:#000000 "
            "1px solid;font-family:arial; font-size:9pt; font-weight:normal; font-style:normal; "
            "text-decoration: underline}"),
        std::string::npos);
    // This rule has no text-decoration, so it closes with "; }" right after the font style.
    EXPECT_NE(
        sheets.find(
            ".csE62BD68D {color:#FFFFFF;background-color:#000080;border-left:#000000 1px solid;"
            "border-top-style: none;border-right:#000000 1px solid;border-bottom:#000000 1px "
            "solid;font-family:arial; font-size:9pt; font-weight:bold; font-style:normal; }"),
        std::string::npos);
    // The 18-point title is underlined among the texts only.
    const std::string texts = BodyOf([](W& p) { p.WriteTextStyles(); });
    const std::string calls = BodyOf([](W& p) { p.WriteCallsStyles(); });
    const std::string title =
        ".csE7283D80 {color:#000000;background-color:#FFFFFF;border-left-style: none;"
        "border-top-style: none;border-right-style: none;border-bottom-style: none;"
        "font-family:arial; font-size:18pt; font-weight:normal; font-style:normal; ";
    EXPECT_NE(texts.find(title + "text-decoration: underline}"), std::string::npos);
    EXPECT_NE(calls.find(title + "}"), std::string::npos);

    // The script must start with a newline, the script tag and the comment opener, and it must
    // hold each helper function and the closing comment and tag.
    const std::string script = BodyOf([](W& p) { p.WriteNavigationScript(); });
    EXPECT_EQ(
        script.rfind(
            "\n<script language=\"javascript\">\n<!--\nxr_NavigateUrl = function(url, target)", 0),
        0u);
    for (const char* name : {"xr_IsSpecial = function", "xr_NavigateSpecialTarget = function",
                             "xr_GetFrame = function", "\n\n\n// -->\n</script>\n"})
        EXPECT_NE(script.find(name), std::string::npos) << name;
    // A path is only ever navigated to, never run.
    EXPECT_EQ(script.find("eval"), std::string::npos);
    // The search starts at 30, past the language attribute whose value begins at offset 19, so any
    // later "javascript", such as a javascript: URL, fails the test.
    EXPECT_EQ(script.find("javascript", 30), std::string::npos);
}

// One page object is used for every case, so names build up. A repeat, matched without regard to
// case, gets a counter that starts at 2. That is why "call volume" gets (3). The six characters of
// "..\\..\\" each become _, as do the reserved punctuation and bytes above 0x7F. Empty or blank
// titles fall back to "chart", and trailing spaces go. Device names such as con, LPT1 and "Nul "
// get a trailing _, but COM10 and CONSOLE are kept.
TEST(HtmlWriter, ImageNamesAreSafeAndUnique) {
    CHtmlConvertDescriptor page;
    const struct {
        const char* title;
        const char* name;
    } cases[] = {
        {"Call Volume", "Call Volume.jpeg"},
        {"Call Volume", "Call Volume (2).jpeg"},
        {"call volume", "call volume (3).jpeg"},
        {"..\\..\\Windows\\win", "______Windows_win.jpeg"},
        {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.jpeg"},
        {"Ren\xE9 - Call Volume by Hour", "Ren_ - Call Volume by Hour.jpeg"},
        {"", "chart.jpeg"},
        {"   ", "chart (2).jpeg"},
        {"trailing  ", "trailing.jpeg"},
        {"con", "con_.jpeg"},
        {"LPT1", "LPT1_.jpeg"},
        {"Nul ", "Nul_.jpeg"},
        {"COM10", "COM10.jpeg"},
        {"CONSOLE", "CONSOLE.jpeg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.MakeImageName(c.title), c.name) << c.title;
    // A 300-character title is cut to 80 characters before the extension is added.
    EXPECT_EQ(page.MakeImageName(std::string(300, 'x')), std::string(80, 'x') + ".jpeg");
    // A new run may use the names again.
    CTempFolder folder;
    // Open clears the used names, so "Call Volume" gets no counter again.
    ASSERT_TRUE(page.Open(folder.File("p.html"), "p"));
    EXPECT_EQ(page.MakeImageName("Call Volume"), "Call Volume.jpeg");
    EXPECT_TRUE(page.FinishRun());

    // Backslashes become slashes. Space and # are percent-encoded, and the accented byte is
    // encoded as its two UTF-8 bytes.
    EXPECT_EQ(CHtmlConvertDescriptor::UrlFromRelativePath("report 1\\Ren\xE9 #2.jpeg"),
              "report%201/Ren%C3%A9%20%232.jpeg");
}

TEST(HtmlWriter, FailuresAreReportedAndLeaveNoPage) {
    CTempFolder folder;
    {
        // Never opened.
        CHtmlConvertDescriptor page;
        // FinishRun without Open fails and leaves a non-empty error.
        EXPECT_FALSE(page.FinishRun());
        EXPECT_NE(page.GetError(), "");
    }
    {
        // The page sits in a folder that does not exist. Open fails with this exact message, the
        // page stays closed, FinishRun fails as well and no file appears.
        const std::string path = folder.File("missing\\page.html");
        CHtmlConvertDescriptor page;
        EXPECT_FALSE(page.Open(path, "page"));
        EXPECT_FALSE(page.IsOpen());
        EXPECT_EQ("The file cannot be created: the folder does not exist.", page.GetError());
        EXPECT_FALSE(page.FinishRun());
        EXPECT_FALSE(FileExists(path));
    }
    {
        // A part that could not be written keeps the old page at the path.
        const std::string path = folder.File("kept.html");
        // Old content is written first, so the test can tell whether the failed run touched the
        // path.
        ASSERT_TRUE(WriteWholeFile(path, "old"));
        CHtmlConvertDescriptor page;
        ASSERT_TRUE(page.Open(path, "kept"));
        page.WriteText("new", false);
        // ReportFailure marks the run as failed. FinishRun then returns false, the error is the
        // reported message, and the file still holds "old", so the text written for "new" never
        // reaches the path.
        page.ReportFailure("Cannot write the chart image X.");
        EXPECT_FALSE(page.FinishRun());
        EXPECT_EQ(page.GetError(), "Cannot write the chart image X.");
        EXPECT_EQ(ReadWholeFile(path), "old");
        // The next run starts clean.
        ASSERT_TRUE(page.Open(path, "kept"));
        // Reopening the same object clears the earlier error. This run ends well and writes a full
        // page over "old".
        EXPECT_TRUE(page.FinishRun());
        EXPECT_EQ(page.GetError(), "");
        EXPECT_NE(ReadWholeFile(path).find("</html>"), std::string::npos);
    }
}
