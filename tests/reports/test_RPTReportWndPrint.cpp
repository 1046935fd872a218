// test_RPTReportWndPrint.cpp: the report window's printing on a real printer:
// the CUPS-PDF queue that scripts/test.sh sets up as the default (its files
// land in ZM_PRINT_OUT). The print dialog is driven by real input, and what the
// printer wrote is read back with poppler: the pages of the chosen range, the
// paper, each report page scaled to the printable area with its proportions
// kept, no highlight.
// With no printer at all printing reports 0.
//
// Every test here prints or takes the printers away: their names hold
// "Printer", which runs them one at a time (tests/CMakeLists.txt).
#include "native/gtest.h"

#include "ReportWndHost.h"
#include "tests/reports/support/PdfReadBack.h"
#include "tests/reports/support/PrintOut.h"
#include "tests/reports/support/ReportReaders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <winspool.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

using ReportWndHost::CHost;

namespace {

// Controls of the platform's print dialog.
const int kPagesRadio = 0x422;
const int kFromEdit = 0x480;
const int kToEdit = 0x481;

// The paper of the default printer in points and its printable area (offset
// and size) as fractions of the paper.
struct SPaper {
    double width = 0;
    double height = 0;
    double left = 0;
    double top = 0;
    double printableWidth = 0;
    double printableHeight = 0;
};

SPaper DefaultPaper() {
    SPaper paper;
    char name[256] = "";
    DWORD size = sizeof name;
    if (!::GetDefaultPrinterA(name, &size))
        return paper;
    HDC dc = ::CreateDCA("WINSPOOL", name, nullptr, nullptr);
    if (dc == nullptr)
        return paper;
    const double dpiX = ::GetDeviceCaps(dc, LOGPIXELSX);
    const double dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
    paper.width = ::GetDeviceCaps(dc, PHYSICALWIDTH) / dpiX * 72;
    paper.height = ::GetDeviceCaps(dc, PHYSICALHEIGHT) / dpiY * 72;
    paper.left = ::GetDeviceCaps(dc, PHYSICALOFFSETX) / dpiX * 72;
    paper.top = ::GetDeviceCaps(dc, PHYSICALOFFSETY) / dpiY * 72;
    paper.printableWidth = ::GetDeviceCaps(dc, HORZRES) / dpiX * 72;
    paper.printableHeight = ::GetDeviceCaps(dc, VERTRES) / dpiY * 72;
    ::DeleteDC(dc);
    return paper;
}

// Clicks the middle of a control of the dialog with the real mouse.
void ClickControl(HWND dialog, int id) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    SendMouseMove(rect.CenterPoint());
    SendLeftClick();
    Settle(100);
}

// Keys for an edit control: the messages run here, not through the dialog's
// loop, which is fine for editing keys but would miss Escape and Enter.
void TapAndRun(WORD key) {
    SendKeyTap(key);
    Settle(30);
}

// Replaces the text of an edit of the dialog by typing, as a user does.
void TypeIntoEdit(HWND dialog, int id, char digit) {
    ClickControl(dialog, id);
    TapAndRun(VK_END);
    for (int i = 0; i < 6; ++i)
        TapAndRun(VK_BACK);
    TapAndRun(static_cast<WORD>(digit));
}

std::string EditText(HWND dialog, int id) {
    char text[32] = "";
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A five-page report in a window of its own, page 2 current.
struct SPrintedReport {
    CHost host;
    CRPTReportWnd report;

    bool Make() {
        ReportWndHost::AddNumberedPages(report, 5);
        if (!host.Make(report, CSize(700, 600)))
            return false;
        report.Paginate();
        report.SetZoomPercent(50);
        report.NextPage();
        return report.GetCurrentPage() == 2;
    }
};

// Where the printer must have put the text of the report pages: its left edge
// and its middle (centred in its rectangle) at page units (90, 140) of
// 814 x 1054, in points on the paper. The page is scaled by one factor both
// ways, the largest at which it fits the printable area, from its top left
// corner.
CPoint ExpectedTextPlace(const SPaper& paper) {
    const double scale = std::min(paper.printableWidth / 814, paper.printableHeight / 1054);
    return CPoint(static_cast<int>(paper.left + 90 * scale),
                  static_cast<int>(paper.top + 140 * scale));
}

} // namespace

// Cancelling the dialog prints nothing and answers 1; pages 2 to 3 chosen by
// typing into the dialog print exactly those two report pages, each scaled to
// the paper's printable area with its proportions kept, without the window's
// highlight.
TEST(RPTReportWndPrint, PrinterPrintsTheRangeChosenInTheDialogInput) {
    const std::string out = PrintOut::Folder();
    ASSERT_FALSE(out.empty()) << "ZM_PRINT_OUT names no folder: run through scripts/test.sh";
    const std::set<std::string> before = PrintOut::PdfFiles(out);
    SPrintedReport printed;
    ASSERT_TRUE(printed.Make());

    std::string shownFrom, shownTo;
    bool pagesChecked = false;
    HWND dialog = nullptr;
    {
        CUiScript cancel(nullptr, {[&] { return (dialog = FindThreadDialog()) != nullptr; },
                                   [&] {
                                       shownFrom = EditText(dialog, kFromEdit);
                                       shownTo = EditText(dialog, kToEdit);
                                       pagesChecked =
                                           ::IsDlgButtonChecked(dialog, kPagesRadio) == BST_CHECKED;
                                       ClickControl(dialog, IDCANCEL);
                                       return true;
                                   }});
        EXPECT_EQ(1, printed.report.Print(FALSE));
        EXPECT_TRUE(cancel.Finished());
    }
    EXPECT_EQ("1", shownFrom);
    EXPECT_EQ("5", shownTo);
    EXPECT_TRUE(pagesChecked) << "the dialog opens on the page range";

    {
        CUiScript choose([&] { ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); },
                         {[&] { return (dialog = FindThreadDialog()) != nullptr; },
                          [&] {
                              ::SetForegroundWindow(dialog);
                              TypeIntoEdit(dialog, kFromEdit, '2');
                              TypeIntoEdit(dialog, kToEdit, '3');
                              return EditText(dialog, kFromEdit) == "2" &&
                                     EditText(dialog, kToEdit) == "3";
                          },
                          [&] {
                              ClickControl(dialog, IDOK);
                              return true;
                          }});
        EXPECT_EQ(1, printed.report.Print(FALSE));
        EXPECT_TRUE(choose.Finished());
        EXPECT_FALSE(choose.Stalled());
    }
    EXPECT_EQ(2, printed.report.GetCurrentPage()) << "printing leaves the highlight in place";

    const std::vector<std::string> pdfs = PrintOut::WaitForNewPdfs(out, before, 1);
    ASSERT_EQ(1u, pdfs.size()) << "one job, none for the cancelled dialog";
    const std::string& pdf = pdfs[0];
    EXPECT_EQ(2, ReportReaders::PdfPageCount(pdf));
    EXPECT_TRUE(ReportReaders::RenderPdfPage(pdf, 1, "printed-report-page-2.png"));
    const std::vector<std::string> texts = PdfReadBack::PageTexts(pdf);
    ASSERT_EQ(2u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("Report page 2")) << texts[0];
    EXPECT_NE(std::string::npos, texts[1].find("Report page 3")) << texts[1];
    for (const char* absent : {"Report page 1", "Report page 4", "Report page 5"})
        EXPECT_EQ(std::string::npos, (texts[0] + texts[1]).find(absent)) << absent;

    // The paper is the printer's; the text stands where the scaled page
    // puts it.
    const SPaper paper = DefaultPaper();
    ASSERT_GT(paper.width, 0);
    const std::string info = ReportReaders::PdfInfo(pdf).output;
    const size_t sizeLine = info.find("Page size:");
    ASSERT_NE(std::string::npos, sizeLine) << info;
    double width = 0, height = 0;
    ASSERT_EQ(2, std::sscanf(info.c_str() + sizeLine, "Page size: %lf x %lf", &width, &height));
    EXPECT_NEAR(paper.width, width, 1) << info;
    EXPECT_NEAR(paper.height, height, 1) << info;
    const CPoint place = ExpectedTextPlace(paper);
    int found = 0;
    for (const PdfReadBack::SWord& word : PdfReadBack::Words(pdf)) {
        if (word.text != "Report")
            continue;
        ++found;
        EXPECT_NEAR(place.x, word.xMin, 6) << "page " << word.page;
        EXPECT_NEAR(place.y, (word.yMin + word.yMax) / 2, 6) << "page " << word.page;
    }
    EXPECT_EQ(2, found);

    // Page 2 was current in the window: its printed frame is black, never the
    // highlight's orange.
    for (int page = 1; page <= 2; ++page) {
        const PdfReadBack::SPixels pixels = PdfReadBack::RenderRegion(
            pdf, page, 72, 0, 0, static_cast<int>(paper.width), static_cast<int>(paper.height));
        ASSERT_FALSE(pixels.rgb.empty());
        const long orange = std::count_if(pixels.rgb.begin(), pixels.rgb.end(), [](long rgb) {
            const long r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            return r > 200 && g > 120 && g < 200 && b < 150;
        });
        const long dark = std::count_if(pixels.rgb.begin(), pixels.rgb.end(),
                                        [](long rgb) { return (rgb & 0xFFFFFF) < 0x404040; });
        EXPECT_EQ(0, orange) << "page " << page;
        EXPECT_GT(dark, 500) << "page " << page << ": the frame and the text";
    }
}

// Direct printing needs no dialog: every page goes to the default printer.
TEST(RPTReportWndPrint, DirectPrintingPrintsEveryPageOnTheDefaultPrinter) {
    const std::string out = PrintOut::Folder();
    ASSERT_FALSE(out.empty()) << "ZM_PRINT_OUT names no folder: run through scripts/test.sh";
    const std::set<std::string> before = PrintOut::PdfFiles(out);
    SPrintedReport printed;
    ASSERT_TRUE(printed.Make());
    ASSERT_EQ(1, printed.report.Print(TRUE));

    const std::vector<std::string> pdfs = PrintOut::WaitForNewPdfs(out, before, 1);
    ASSERT_EQ(1u, pdfs.size());
    const std::vector<std::string> texts = PdfReadBack::PageTexts(pdfs[0]);
    ASSERT_EQ(5u, texts.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(std::string::npos, texts[size_t(i)].find("Report page " + std::to_string(i + 1)))
            << texts[size_t(i)];
}

// Without a reachable print server Wine lists no printer: printing, direct or
// through the dialog, answers 0 and prints nothing.
TEST(RPTReportWndPrint, DISABLED_NoPrinterChild) {
    DWORD needed = 0, count = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed,
                    &count);
    ASSERT_EQ(0u, needed) << "the child still sees a printer";
    SPrintedReport printed;
    ASSERT_TRUE(printed.Make());
    EXPECT_EQ(0, printed.report.Print(TRUE));
    // Whatever the platform shows about the missing printer is closed.
    CUiScript dismiss(nullptr, {[&] {
                          if (HWND shown = FindThreadDialog())
                              ::PostMessageA(shown, WM_COMMAND, IDCANCEL, 0);
                          return false;
                      }});
    EXPECT_EQ(0, printed.report.Print(FALSE));
}

// Wine reads the print server's queues into the prefix in the first process
// that uses the printers while no other does: the child is that process, since
// this one never touches them (the printing library is loaded on first use).
TEST(RPTReportWndPrint, NoPrinterAnswersZero) {
    CTempFolder folder;
    EXPECT_TRUE(RunTestWithEnvironment("RPTReportWndPrint.DISABLED_NoPrinterChild",
                                       "CUPS_SERVER=/nonexistent/cups.sock",
                                       folder.File("child.json")));
}
