// Tests of two list windows, each with a report preview of its own open at
// once: a report of the same kind over each list (the custom report, the
// statistics table, the charts) shows and exports in every format what it
// shows and exports made alone, whichever list's report was built first; and
// a long report still laying out its pages keeps every call when another
// preview closes meanwhile. A report that a list window asks for while another
// list window is the active one is of the asking window's list.
#include "native/gtest.h"

#include "CsvExport.h"
#include "Histogram.h"
#include "HtmlConvertDescriptor.h"
#include "PdfConvertDescriptor.h"
#include "RPTReportWnd.h"
#include "RPTTable.h"
#include "RPTText.h"
#include "ReportDialogsRes.h"
#include "ReportKinds.h"
#include "RtfConvertDescriptor.h"
#include "ViewPreviews.h"
#include "XlsExport.h"
#include "resource.h"
#include "tests/app/ListViewTestBed.h"

#include "tests/reports/support/ReportReaders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/BatchAllowance.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

// The time of day a chart writes over itself when it is made ("... 10:42:07"):
// two reports made a second apart differ in it and in nothing else.
bool IsMadeAtStamp(const std::string& text) {
    const size_t n = text.size();
    if (n < 9 || text[n - 9] != ' ')
        return false;
    for (size_t i = n - 8; i < n; ++i)
        if ((i - (n - 8)) % 3 == 2 ? text[i] != ':'
                                   : !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string Cells(const STableRow& row) {
    std::string line;
    for (const SCellFormat& cell : row.cells)
        line += cell.text + "|";
    return line;
}

const char* ReportKindName(EReportKind kind) {
    switch (kind) {
    case kReportCustom:
        return "Custom";
    case kReportStatistics:
        return "Statistics";
    default:
        return "Charts";
    }
}

// What the preview shows, its whole layout: the page count, then each text,
// every row of each table and every text of each chart, in page order.
std::vector<std::string> Shown(CCustomReportDlg& preview) {
    CRPTReportWnd& report = *preview.GetReportWnd();
    report.LastPage();
    const CReportModel& model = report.GetModel();
    std::vector<std::string> lines = {"pages " + std::to_string(model.GetPageCount())};
    std::set<const CComponent*> seen;
    for (int p = 0; p < model.GetPageCount(); ++p) {
        for (const SPagePlacement& placement : model.GetPage(p)->GetPlacements()) {
            if (!seen.insert(placement.component).second)
                continue;
            if (const auto* text = dynamic_cast<const CRPTText*>(placement.component)) {
                lines.push_back("text " + text->GetText());
            } else if (const auto* table = dynamic_cast<const CRPTTable*>(placement.component)) {
                for (const auto* rows :
                     {&table->GetHeaderRows(), &table->GetBodyRows(), &table->GetFooterRows()})
                    for (const STableRow& row : *rows)
                        lines.push_back("row " + Cells(row));
            } else if (const auto* chart = dynamic_cast<const CHistogram*>(placement.component)) {
                lines.push_back("chart " + chart->GetTitle());
                for (const CHistogram::SShownText& shown : chart->GetShownTexts())
                    if (!IsMadeAtStamp(shown.text))
                        lines.push_back("chart text " + shown.text);
            }
        }
    }
    return lines;
}

// What a report's exports hold: the CSV and XLS files whole, the texts that
// pdftotext and a browser read from the PDF and HTML files (the charts in
// them are images with the time they were made), and the RTF file, read
// later through LibreOffice with every other RTF file of the test.
struct SExports {
    std::string csv;
    std::string xls;
    std::string pdf;
    std::string html;
    std::string rtfPath;
};

class ReportPreviewsAtOnceTest : public CViewPreviewTest {
protected:
    ReportPreviewsAtOnceTest() : CViewPreviewTest(theApp, "PreviewsAtOnce") {}

    void SetUp() override {
        // Each test lays out and exports whole reports several times and reads
        // every file back through host programs: about ten seconds on an idle
        // machine, six times that beside the rest of the suite on a busy one.
        MayTake(300);
        CViewPreviewTest::SetUp();
    }

    // A list window named name of count calls, the agents taking turns, of one
    // to five seconds, each call later than the one before.
    CZelDorvaneView* ListOf(const std::string& name, const std::vector<std::string>& agents,
                            int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            SViewRecording rec;
            rec.name = name + "\\" + name + std::to_string(i) + ".zel";
            rec.userId = agents[size_t(i) % agents.size()];
            rec.callerId = "0" + std::to_string(300 + i % 7) + " 555 01" + std::to_string(i % 10);
            rec.comment = name + " call " + std::to_string(i);
            rec.duration = 1 + i % 5;
            rec.startTime = 1236000000 + i * 5400;
            paths.push_back(m_bed.Write(rec));
        }
        CZelDorvaneView* pView = m_bed.OpenList(paths, CZelDorvaneDoc::kCustomList, name);
        if (pView != nullptr)
            pView->GetDocument()->SetTitle(name.c_str());
        return pView;
    }

    // Opens the kind's report from the list window, made the active one first
    // as the user's click in it makes it; the custom report with every option.
    // The preview that opened, or none.
    CCustomReportDlg* OpenReport(CZelDorvaneView* pView, EReportKind kind) {
        m_bed.m_pFrame->MDIActivate(pView->GetParentFrame());
        return AskForReport(pView, kind, ID_CUSTOM_REPORT);
    }

    // The kind's report asked for by the list window, whichever window is the
    // active one: the custom report through the command (its menu command or
    // the list's reports button) and its builder with every option, another
    // kind through its menu command.
    CCustomReportDlg* AskForReport(CZelDorvaneView* pView, EReportKind kind, UINT customCommand) {
        const std::vector<HWND> before = Previews();
        if (kind == kReportCustom) {
            // The builder is looked for among every dialog of the thread,
            // whichever lies above. A builder or a message that the steps never
            // get past is named and closed: the test fails instead of hanging.
            auto close = [] {
                HWND hDlg = FindThreadDialogWith(IDC_BUILDER_COVER_PAGE);
                if (hDlg == nullptr)
                    hDlg = FindThreadDialog(nullptr, true);
                if (hDlg == nullptr) {
                    ADD_FAILURE() << "neither the builder nor a message showed";
                    return;
                }
                char title[256] = "", text[1024] = "";
                ::GetWindowTextA(hDlg, title, sizeof title);
                ::GetDlgItemTextA(hDlg, 0xFFFF, text, sizeof text); // a message's text
                ADD_FAILURE() << "the steps did not get past \"" << title << "\": " << text;
                ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
            };
            CUiScript script(close, {FillBuilderWithEveryPart});
            pView->SendMessage(WM_COMMAND, MAKEWPARAM(customCommand, BN_CLICKED),
                               reinterpret_cast<LPARAM>(
                                   ::GetDlgItem(pView->m_hWnd, static_cast<int>(customCommand))));
            if (!script.Finished())
                return nullptr;
        } else {
            CListViewTestBed::Command(pView, FindReportKind(kind)->command);
        }
        for (HWND hWnd : Previews())
            if (std::find(before.begin(), before.end(), hWnd) == before.end())
                return PreviewOf(hWnd);
        return nullptr;
    }

    // The report of the preview saved in all five formats, named by name.
    SExports ExportAll(CCustomReportDlg& preview, const std::string& name) {
        const std::string pages = m_out.File(name + "\\");
        ::CreateDirectoryA(pages.c_str(), nullptr);
        SExports exports;
        const std::string csv = m_out.File(name + ".csv"), xls = m_out.File(name + ".xls"),
                          pdf = m_out.File(name + ".pdf");
        exports.rtfPath = m_out.File(name + ".rtf");
        EXPECT_TRUE(ExportAs<CCsvConvertDescriptor>(
            preview, kExportCsv, [&](CCsvConvertDescriptor& d) { return d.Open(csv); }));
        EXPECT_TRUE(ExportAs<CXlsConvertDescriptor>(
            preview, kExportXls, [&](CXlsConvertDescriptor& d) { return d.Open(xls); }));
        EXPECT_TRUE(
            ExportAs<CPdfConvertDescriptor>(preview, kExportPdf, [&](CPdfConvertDescriptor& d) {
                d.SetImageFolder(std::string());
                return d.Open(pdf);
            }));
        EXPECT_TRUE(
            ExportAs<CHtmlConvertDescriptor>(preview, kExportHtml, [&](CHtmlConvertDescriptor& d) {
                d.SetFolder(pages);
                return d.Open(pages + name + ".html", name);
            }));
        EXPECT_TRUE(
            ExportAs<CRtfConvertDescriptor>(preview, kExportRtf, [&](CRtfConvertDescriptor& d) {
                return d.Open(exports.rtfPath, "") != 0;
            }));
        exports.csv = ReadWholeFile(csv);
        exports.xls = ReadWholeFile(xls);
        exports.pdf = ReportReaders::PdfToText(pdf).output;
        // The page's title is its own path.
        for (const std::string& text : ReportReaders::ReadHtml(pages + name + ".html").texts)
            if (text.find(name + ".html") == std::string::npos)
                exports.html += text + "\n";
        return exports;
    }

    // The RTF files' texts as LibreOffice reads them, in the order of the paths.
    static std::vector<std::string> RtfTexts(const std::vector<std::string>& paths,
                                             const std::string& folder) {
        std::vector<std::string> texts;
        for (const std::string& converted :
             ReportReaders::LibreOfficeConvert(paths, "txt:Text (encoded):UTF8", "txt", folder))
            texts.push_back(converted.empty() ? "(not converted)"
                                              : ReportReaders::ReadTextAsAnsi(converted));
        return texts;
    }

    CTempFolder m_out;
};

// What one report showed and exported.
struct SSeenReport {
    std::vector<std::string> shown;
    SExports exports;
};

// Where two texts, or two lists of lines, part: the line number and both
// lines, for a failure message short enough to read.
template <class Lines> std::string FirstDifference(const Lines& a, const Lines& b) {
    const size_t n = std::min(a.size(), b.size());
    size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    auto line = [](const Lines& lines, size_t at) {
        return at < lines.size() ? "\"" + std::string(lines[at]) + "\"" : std::string("(the end)");
    };
    return "they part at line " + std::to_string(i + 1) + ": " + line(a, i) + " against " +
           line(b, i);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

void ExpectSameText(const char* what, const std::string& alone, const std::string& atOnce) {
    EXPECT_TRUE(alone == atOnce) << what << " " << FirstDifference(LinesOf(alone), LinesOf(atOnce));
}

void ExpectSameReport(const SSeenReport& alone, const SSeenReport& atOnce) {
    EXPECT_TRUE(alone.shown == atOnce.shown)
        << "the preview " << FirstDifference(alone.shown, atOnce.shown);
    ExpectSameText("the CSV file", alone.exports.csv, atOnce.exports.csv);
    EXPECT_TRUE(alone.exports.xls == atOnce.exports.xls) << "the XLS files differ";
    ExpectSameText("the PDF file's text", alone.exports.pdf, atOnce.exports.pdf);
    ExpectSameText("the HTML page's text", alone.exports.html, atOnce.exports.html);
}

} // namespace

// The reports of one kind over two lists at once, for the custom report, a
// table kind and a chart kind.
class ReportPreviewsOfAKindTest : public ReportPreviewsAtOnceTest,
                                  public ::testing::WithParamInterface<EReportKind> {};

INSTANTIATE_TEST_SUITE_P(Kinds, ReportPreviewsOfAKindTest,
                         ::testing::Values(kReportCustom, kReportStatistics, kReportCharts),
                         [](const ::testing::TestParamInfo<EReportKind>& kind) {
                             return ReportKindName(kind.param);
                         });

// The Play History of 16 calls of four agents and a list of four calls of the
// reception: each list's report made alone, then both at once in either order.
TEST_P(ReportPreviewsOfAKindTest, TwoListsReportsAtOnceEachShowAndExportTheirOwnCalls) {
    const EReportKind kind = GetParam();
    CZelDorvaneView* pHistory = ListOf("history", {"1001", "1002", "1003", "1004"}, 16);
    CZelDorvaneView* pReception = ListOf("reception", {"Reception"}, 4);
    ASSERT_NE(nullptr, pHistory);
    ASSERT_NE(nullptr, pReception);
    CZelDorvaneView* const views[] = {pHistory, pReception};
    SSeenReport alone[2];
    for (int list = 0; list < 2; ++list) {
        CCustomReportDlg* pPreview = OpenReport(views[list], kind);
        ASSERT_NE(nullptr, pPreview);
        alone[list].shown = Shown(*pPreview);
        alone[list].exports = ExportAll(*pPreview, "alone" + std::to_string(list));
        pPreview->DestroyWindow();
    }
    // The reception's list has no agent 1001: a report of its own shows none.
    for (const std::string& line : alone[1].shown)
        EXPECT_EQ(std::string::npos, line.find("1001")) << line;

    // The RTF files of each report made alone and at once, read at the end in
    // one start of LibreOffice.
    std::vector<std::string> rtfPaths = {alone[0].exports.rtfPath, alone[1].exports.rtfPath};
    for (int first = 0; first < 2; ++first) {
        SCOPED_TRACE(first == 0 ? "the history's report first" : "the reception's first");
        CCustomReportDlg* previews[2] = {};
        previews[first] = OpenReport(views[first], kind);
        previews[1 - first] = OpenReport(views[1 - first], kind);
        ASSERT_NE(nullptr, previews[0]);
        ASSERT_NE(nullptr, previews[1]);
        EXPECT_EQ(2u, Previews().size());
        for (int list = 0; list < 2; ++list) {
            SCOPED_TRACE(list == 0 ? "the history's report" : "the reception's report");
            SSeenReport atOnce;
            atOnce.shown = Shown(*previews[list]);
            atOnce.exports =
                ExportAll(*previews[list], "first" + std::to_string(first) + std::to_string(list));
            ExpectSameReport(alone[list], atOnce);
            rtfPaths.push_back(atOnce.exports.rtfPath);
        }
        previews[1 - first]->DestroyWindow();
        previews[first]->DestroyWindow();
    }
    const std::vector<std::string> texts = RtfTexts(rtfPaths, m_out.File("lo\\"));
    ASSERT_EQ(6u, texts.size());
    for (size_t i = 2; i < texts.size(); ++i) {
        SCOPED_TRACE(rtfPaths[i]);
        EXPECT_NE("(not converted)", texts[i]);
        // The reports at once: the history's, the reception's, in each order.
        ExpectSameText("the RTF document's text", texts[i % 2], texts[i]);
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A custom report of 800 calls lays its first pages out before it shows and
// the rest on a timer; the statistics preview of another list closes while
// it does. The report still ends with its last call, as it does made alone.
TEST_F(ReportPreviewsAtOnceTest, ALongReportLaysOutEveryCallWhileAnotherPreviewCloses) {
    const int calls = 800;
    CZelDorvaneView* pLong = ListOf("long", {"ann", "bob", "cy"}, calls);
    CZelDorvaneView* pShort = ListOf("short", {"dan"}, 3);
    ASSERT_NE(nullptr, pLong);
    ASSERT_NE(nullptr, pShort);

    CCustomReportDlg* pAlone = OpenReport(pLong, kReportCustom);
    ASSERT_NE(nullptr, pAlone);
    const std::vector<std::string> shownAlone = Shown(*pAlone);
    const SExports alone = ExportAll(*pAlone, "alone");
    pAlone->DestroyWindow();
    ASSERT_NE(std::string::npos, alone.csv.find("long799.zel"));

    CCustomReportDlg* pOther = OpenReport(pShort, kReportStatistics);
    ASSERT_NE(nullptr, pOther);
    CCustomReportDlg* pReport = OpenReport(pLong, kReportCustom);
    ASSERT_NE(nullptr, pReport);
    CRPTReportWnd& report = *pReport->GetReportWnd();
    ASSERT_FALSE(report.IsPaginated()) << "the report lays out its pages in steps";
    // The user closes the other preview as the long report shows.
    pOther->SendMessage(WM_COMMAND, MAKEWPARAM(ID_PREVIEW_CLOSE, 0), 0);
    ASSERT_EQ(1u, Previews().size());
    ASSERT_TRUE(PumpUntil([&] { return report.IsPaginated(); }));

    const std::vector<std::string> shown = Shown(*pReport);
    EXPECT_TRUE(shownAlone == shown) << "the preview " << FirstDifference(shownAlone, shown);
    const SExports atOnce = ExportAll(*pReport, "at-once");
    EXPECT_NE(std::string::npos, atOnce.csv.find("long799.zel"));
    ExpectSameText("the CSV file", alone.csv, atOnce.csv);
    ExpectSameText("the PDF file's text", alone.pdf, atOnce.pdf);
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// Three list windows with a custom report open in each; a report the team's
// window then asks for while the queue's window is the active one, after a
// call was added to the team's list: through its reports button and through
// a kind's menu command that reaches the team's view. Each is of the team's
// five calls, none of the queue's six.
TEST_F(ReportPreviewsAtOnceTest, AReportAskedForWhileAnotherListIsActiveIsOfTheAskingList) {
    CZelDorvaneView* pCalls = ListOf("calls", {"1001", "1002", "1003", "1004"}, 16);
    CZelDorvaneView* pQueue = ListOf("queue", {"Queue"}, 6);
    CZelDorvaneView* pTeam = ListOf("team", {"Team"}, 4);
    ASSERT_NE(nullptr, pCalls);
    ASSERT_NE(nullptr, pQueue);
    ASSERT_NE(nullptr, pTeam);
    for (CZelDorvaneView* pView : {pCalls, pQueue, pTeam})
        ASSERT_NE(nullptr, OpenReport(pView, kReportCustom));
    ASSERT_EQ(3u, Previews().size());
    CZelDorvaneDoc* pTeamList = pTeam->GetDocument();
    SViewRecording added;
    added.name = "team\\team-added.zel";
    added.userId = "Team";
    const std::string addedPath = m_bed.Write(added);
    auto* pEntry = new CScoredFileListEntry;
    pEntry->SetPath(addedPath.c_str());
    ASSERT_TRUE(pEntry->LoadHeader(""));
    ASSERT_TRUE(pTeamList->AddRecording(pEntry, TRUE));

    char point[8] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SMONDECIMALSEP, point, sizeof point);
    const char separator = CsvSeparatorForDecimalPoint(point)[0];
    struct Case {
        const char* entry;
        EReportKind kind;
        UINT command;
        // The caption of the list's name in the report, and of its count.
        const char* sourceCaption;
        const char* countCaption;
    };
    const Case cases[] = {
        {"the reports button", kReportCustom, IDC_REPORTS, "Call Source:", "Total Calls:"},
        {"the custom report's command", kReportCustom, ID_CUSTOM_REPORT,
         "Call Source:", "Total Calls:"},
        {"the statistics' command", kReportStatistics, 0, "Source:", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_bed.m_pFrame->MDIActivate(pQueue->GetParentFrame());
        ASSERT_EQ(pQueue, m_bed.ActiveView());
        CCustomReportDlg* pPreview = AskForReport(pTeam, c.kind, c.command);
        ASSERT_NE(nullptr, pPreview);
        EXPECT_EQ(3u, Previews().size()) << "the report replaced the team's open one";
        const std::string csv = m_out.File(std::string("asked-") + c.entry + ".csv");
        ASSERT_TRUE(ExportAs<CCsvConvertDescriptor>(
            *pPreview, kExportCsv, [&](CCsvConvertDescriptor& d) { return d.Open(csv); }));
        const std::string text = ReadWholeFile(csv);
        std::map<std::string, std::string> values;
        for (const std::vector<std::string>& row : ReportReaders::ReadCsvFile(csv, separator))
            for (size_t i = 0; i + 1 < row.size(); ++i)
                values.emplace(row[i], row[i + 1]);
        // What the report says of its list, beside what it says of the team's.
        std::vector<std::string> said = {std::string(c.sourceCaption) + " " +
                                         values[c.sourceCaption]};
        std::vector<std::string> expected = {std::string(c.sourceCaption) + " team"};
        if (c.countCaption != nullptr) {
            said.push_back(std::string(c.countCaption) + " " + values[c.countCaption]);
            expected.push_back(std::string(c.countCaption) + " 5");
            for (const std::string& path : CListViewTestBed::Paths(pTeamList)) {
                const std::string name = path.substr(path.rfind('\\') + 1);
                said.push_back(text.find(name) != std::string::npos ? name : "no " + name);
                expected.push_back(name);
            }
        }
        const bool ofQueue =
            text.find("queue") != std::string::npos || text.find("Queue") != std::string::npos;
        said.push_back(ofQueue ? "the queue's calls" : "none of the queue's calls");
        expected.push_back("none of the queue's calls");
        EXPECT_EQ(expected, said) << text;
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}
