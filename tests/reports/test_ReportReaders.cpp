// test_ReportReaders.cpp: the readers that the export tests check our files
// with, tried on files whose content is known, so that an export test that
// passes or fails does so because of the export and not of its reader.
#include "native/gtest.h"

#include "tests/reports/support/ReportReaders.h"
#include "tests/support/HostTools.h"
#include "tests/support/RecordFileHelpers.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace ReportReaders;
using Rows = std::vector<std::vector<std::string>>;

TEST(ReportReadersTest, CsvCellsComeBackAsTheCsvModuleReadsThemInTheAnsiCodePage) {
    CTempFolder folder;
    const std::string ansi = folder.File("ansi.csv");
    const std::string utf8 = folder.File("utf8.csv");
    const std::string semicolon = folder.File("semicolon.csv");
    // The ANSI file ends lines with CR LF and holds a quoted field with doubled quotes and a
    // comma, an empty line, and a quoted field that spans a CR LF.
    ASSERT_TRUE(WriteWholeFile(ansi, "Name,\"Note, \"\"quoted\"\"\",Ren\xE9\r\n"
                                     "\r\n"
                                     "\"two\r\nlines\",,last\r\n"));
    // The same content in UTF-8 with a byte-order mark and LF line ends; the CR LF inside the
    // quoted field must still come back whole.
    ASSERT_TRUE(WriteWholeFile(utf8, "\xEF\xBB\xBFName,\"Note, \"\"quoted\"\"\",Ren\xC3\xA9\n"
                                     "\n"
                                     "\"two\r\nlines\",,last\n"));
    // With ';' as the separator, the comma is plain text and the quoted semicolon stays inside its
    // cell.
    ASSERT_TRUE(WriteWholeFile(semicolon, "a,b;\"c;d\"\r\n"));
    // The blank line reads as a row with no cells, not as one empty cell, while the gap between
    // two commas reads as an empty string.
    const Rows expected = {
        {"Name", "Note, \"quoted\"", "Ren\xE9"}, {}, {"two\r\nlines", "", "last"}};
    EXPECT_EQ(expected, ReadCsvFile(ansi));
    EXPECT_EQ(expected, ReadCsvFile(utf8)) << "a UTF-8 file is brought into the ANSI code page";
    EXPECT_EQ((Rows{{"a,b", "c;d"}}), ReadCsvFile(semicolon, ';'));
    // A file that cannot be opened gives no rows rather than failing.
    EXPECT_TRUE(ReadCsvFile(folder.File("missing.csv")).empty());
}

TEST(ReportReadersTest, HtmlFactsAreWhatABrowserShowsAndWhereItsLinksLead) {
    CTempFolder folder;
    const std::string page = folder.File("page.html");
    // The style and script hold text a browser never shows; the paragraph holds entities and a run
    // of spaces and a line break; the only link besides the anchor sits in a cell's onmousedown
    // call.
    ASSERT_TRUE(WriteWholeFile(
        page, "<!DOCTYPE html>\n<html><head><meta charset=\"UTF-8\"><title>Calls</title>\n"
              "<style>td { color: red; }</style>"
              "<script>var hidden = '<b>not shown</b>';</script></head>\n"
              "<body><p>Ren\xC3\xA9  &amp;\n &lt;Agent&gt; &quot;x&quot;</p>"
              "<img src=\"chart%201.jpg\" width=\"10\" height=\"10\" alt=\"\">"
              "<table><tr><td style=\"cursor:hand;\" onmousedown=\"xr_NavigateUrl("
              "'file:///C:/calls/a%23b.zel', '')\">a#b.zel</td></tr></table>"
              "<a href=\"https://example.org/?a=1&amp;b=2\">site</a></body></html>\n"));
    const SHtmlFacts facts = ReadHtml(page);
    EXPECT_TRUE(facts.ok);
    // The charset comes back in lower case, as declared.
    EXPECT_EQ("utf-8", facts.charset);
    // Texts come back in the ANSI code page, with entities decoded and the two spaces, newline and
    // space collapsed to one space; nothing from the style or script appears.
    EXPECT_EQ((std::vector<std::string>{"Calls", "Ren\xE9 & <Agent> \"x\"", "a#b.zel", "site"}),
              facts.texts);
    // The image source is kept as written, with its percent escape undecoded.
    EXPECT_EQ(std::vector<std::string>{"chart%201.jpg"}, facts.images);
    // The address inside the onmousedown call counts as a link, in document order before the
    // anchor, whose &amp; is decoded while %23 stays.
    EXPECT_EQ(
        (std::vector<std::string>{"file:///C:/calls/a%23b.zel", "https://example.org/?a=1&b=2"}),
        facts.links);
    // The output is only printed on failure, so running the check a second time costs nothing when
    // it passes.
    EXPECT_TRUE(TidyCheck(page).ok) << TidyCheck(page).output;

    // A page that declares UTF-8 and holds ANSI bytes shows replacement marks.
    const std::string wrong = folder.File("wrong.html");
    // Besides the mismatched byte, the page uses an element tidy does not know.
    ASSERT_TRUE(WriteWholeFile(wrong, "<html><head><meta charset=utf-8></head><body>Ren\xE9"
                                      "<foo>x</foo></body></html>"));
    EXPECT_FALSE(ReadHtml(wrong).ok);
    const SReaderRun tidy = TidyCheck(wrong);
    EXPECT_FALSE(tidy.ok);
    // Tidy's output names the unknown element, so the failure is traced to the page and not to the
    // tool.
    EXPECT_NE(std::string::npos, tidy.output.find("<foo>")) << tidy.output;
}

TEST(ReportReadersTest, BitmapsOfEveryDepthGiveTheirSizeAndPixels) {
    CTempFolder folder;
    // 2 x 2 bitmaps stored bottom-up: top row red, green; bottom row blue, white.
    struct SCase {
        // Row bytes per case: 24 bits give 6 pixel bytes padded to 8, 32 bits give 8, and 16 bits
        // give 4, so every row is a multiple of four bytes.
        int bits;
        std::string top;
        std::string bottom;
    } cases[] = {
        {24, std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8),
         std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8)},
        {32, std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8),
         std::string("\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 8)},
        {16, std::string("\x00\x7C\xE0\x03", 4), std::string("\x1F\x00\xFF\x7F", 4)},
    };
    for (const SCase& c : cases) {
        // Only the depth byte changes between cases; the zeros that follow complete the header, so
        // the pixel rows start right after it.
        std::string header("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0", 28);
        header += char(c.bits);
        header += std::string(25, '\0');
        const std::string path = folder.File("b" + std::to_string(c.bits) + ".bmp");
        // The bottom row is written first because the rows are stored bottom-up.
        ASSERT_TRUE(WriteWholeFile(path, header + c.bottom + c.top));
        const SImageFacts facts = ReadImage(path);
        EXPECT_TRUE(facts.ok) << c.bits;
        EXPECT_EQ(2, facts.width);
        EXPECT_EQ(2, facts.height);
        // ImagePixel gives 0xRRGGBB at (x, y) counted from the top-left, so (0, 0) is the top
        // row's first pixel although it is stored last.
        EXPECT_EQ(0xFF0000, ImagePixel(path, 0, 0)) << c.bits;
        EXPECT_EQ(0x00FF00, ImagePixel(path, 1, 0)) << c.bits;
        EXPECT_EQ(0x0000FF, ImagePixel(path, 0, 1)) << c.bits;
        EXPECT_EQ(0xFFFFFF, ImagePixel(path, 1, 1)) << c.bits;
        // x = 2 lies past the 2-pixel width, so the reader answers -1.
        EXPECT_EQ(-1, ImagePixel(path, 2, 0));
    }
    EXPECT_FALSE(ReadImage(folder.File("missing.png")).ok);
}

TEST(ReportReadersTest, PdfLinksAreTheAddressesOfTheLinksAViewerShows) {
    CTempFolder folder;
    const std::string pdf = folder.File("links.pdf");
    // No cross-reference table: qpdf rebuilds it, as viewers do.
    ASSERT_TRUE(WriteWholeFile(
        pdf, "%PDF-1.4\n"
             "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
             "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
             "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
             "/Annots [4 0 R 6 0 R 7 0 R] >> endobj\n"
             "4 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 50 50] /F 4 /A 5 0 R >> endobj\n"
             "5 0 obj << /S /URI /URI (file:///C:/calls/a%23b.zel) >> endobj\n"
             "6 0 obj << /Type /Annot /Subtype /Link /Rect [0 60 50 90] /F 2 "
             "/A << /S /URI /URI (file:///hidden) >> >> endobj\n"
             "7 0 obj << /Type /Annot /Subtype /Link /Rect [0 90 50 120] "
             "/A << /S /URI /URI (https://example.org/?a=1) >> >> endobj\n"
             "trailer << /Root 1 0 R >>\n%%EOF\n"));
    // Annotation 4's action is reached through a reference and kept; annotation 6 carries /F 2,
    // the Hidden flag in the PDF standard, so a viewer shows no link and it is left out; %23 stays
    // encoded.
    EXPECT_EQ((std::vector<std::string>{"file:///C:/calls/a%23b.zel", "https://example.org/?a=1"}),
              PdfLinks(pdf));
    EXPECT_TRUE(PdfLinks(folder.File("missing.pdf")).empty());
}

// One LibreOffice start makes a PDF from a text; poppler reads it back and
// renders it to PNG and JPEG, which the image reader decodes.
TEST(ReportReadersTest, LibreOfficeMakesAPdfThatPopplerReadsAndRenders) {
    // The text's name holds a non-ASCII byte, to check that converted files keep the input's name.
    CTempFolder folder;
    const std::string text = folder.File("letter \xE9t\xE9.txt");
    ASSERT_TRUE(WriteWholeFile(text, "Caf\xC3\xA9 & <calls>\n"));
    const std::string twin = folder.File("twin.txt");
    ASSERT_TRUE(WriteWholeFile(twin, "one"));
    ASSERT_TRUE(WriteWholeFile(folder.File("twin.csv"), "two"));
    // The result has one entry per input, in order: empty for the missing file and for both twins,
    // whose outputs would share one name.
    const std::vector<std::string> pdfs =
        LibreOfficeConvert({text, folder.File("missing.txt"), twin, folder.File("twin.csv")}, "pdf",
                           "pdf", folder.Path());
    ASSERT_EQ(4u, pdfs.size());
    EXPECT_TRUE(pdfs[1].empty());
    EXPECT_TRUE(pdfs[2].empty() && pdfs[3].empty()) << "one output for two inputs";
    ASSERT_EQ(folder.File("letter \xE9t\xE9.pdf"), pdfs[0]);
    const std::string& pdf = pdfs[0];
    EXPECT_EQ(1, PdfPageCount(pdf));
    const SReaderRun extracted = PdfToText(pdf);
    EXPECT_TRUE(extracted.ok);
    // pdftotext's text comes back in the ANSI code page, so the UTF-8 input matches its ANSI form.
    EXPECT_NE(std::string::npos, extracted.output.find("Caf\xE9 & <calls>")) << extracted.output;
    // pdftotext ends each page with a form feed.
    EXPECT_NE(std::string::npos, extracted.output.find('\f'));
    EXPECT_TRUE(QpdfCheck(pdf).ok) << QpdfCheck(pdf).output;
    EXPECT_NE(std::string::npos, PdfFonts(pdf).output.find("Liberation")) << PdfFonts(pdf).output;
    // A file that is not a PDF gives -1 pages.
    EXPECT_EQ(-1, PdfPageCount(text));

    const std::string png = folder.File("page.png");
    // Rendered at 30 dots per inch to keep the test fast.
    ASSERT_TRUE(RenderPdfPage(pdf, 1, png, 30));
    const SImageFacts pngFacts = ReadImage(png);
    EXPECT_TRUE(pngFacts.ok);
    EXPECT_GT(pngFacts.height, pngFacts.width) << "a portrait page";
    EXPECT_EQ(0xFFFFFF, ImagePixel(png, 0, 0));
    // Page 2 does not exist, so nothing is rendered.
    EXPECT_FALSE(RenderPdfPage(pdf, 2, folder.File("none.png")));

    const std::string jpeg = folder.File("page.jpg");
    // With -singlefile, pdftoppm adds ".jpg" to the prefix, giving the jpeg path above.
    ASSERT_TRUE(HostTools::RunHost("pdftoppm -jpeg -r 30 -singlefile '" + HostPath(pdf) + "' '" +
                                   HostPath(folder.File("page")) + "'")
                    .ok);
    const SImageFacts jpegFacts = ReadImage(jpeg);
    EXPECT_TRUE(jpegFacts.ok);
    // Rendered at the same resolution, both images must have the same size.
    EXPECT_EQ(pngFacts.width, jpegFacts.width);
    EXPECT_EQ(pngFacts.height, jpegFacts.height);
    EXPECT_EQ(0xFFFFFF, ImagePixel(jpeg, 0, 0));
}

} // namespace
