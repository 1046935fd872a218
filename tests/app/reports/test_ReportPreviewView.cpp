// Tests of the reports a call-list view opens in the program's preview: a
// second report closes the first and starts from a content of its own,
// the preview goes with its list window, the custom report asks for its
// options first (Cancel opens nothing and keeps an open report), and the
// assessments report on the selected row's agent; a kind that only a row
// added to the kinds' table makes opens from its menu command and exports in
// every format.
#include "native/gtest.h"
#include "tests/support/ToldProblems.h"

#include "CsvExport.h"
#include "HtmlConvertDescriptor.h"
#include "PdfConvertDescriptor.h"
#include "RPTReportWnd.h"
#include "ReportBuilderDlg.h"
#include "ReportBuilders.h"
#include "ReportDataStore.h"
#include "ReportDialogsRes.h"
#include "ReportKinds.h"
#include "RtfConvertDescriptor.h"
#include "ViewPreviews.h"
#include "XlsExport.h"
#include "resource.h"
#include "tests/app/ListViewTestBed.h"

#include "ScoreFormManager.h"

#include "tests/reports/support/ReportReaders.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

class ReportPreviewViewTest : public CViewPreviewTest {
protected:
    ReportPreviewViewTest() : CViewPreviewTest(theApp, "PreviewView") {}

    void SetUp() override {
        CViewPreviewTest::SetUp();
        CScoreFormManager* pForms = CScoreFormManager::GetInstance();
        pForms->Clear();
        Tell(pForms->Load((m_bed.Folder() + "no-forms.xml").c_str()));
        CScoreFormEntry form(pForms->GetNextFormID());
        form.SetTitle("Quality");
        ASSERT_TRUE(pForms->AddForm(form));
        m_formId = form.GetID();
    }
    void TearDown() override {
        CViewPreviewTest::TearDown();
        CScoreFormManager::GetInstance()->Clear();
    }

    // A list of calls of these agents.
    CZelDorvaneView* ListOf(const std::vector<std::string>& agents) {
        std::vector<std::string> paths;
        for (size_t i = 0; i < agents.size(); ++i) {
            SViewRecording rec;
            rec.name = agents[i] + std::to_string(i) + ".zel";
            rec.userId = agents[i];
            rec.startTime = 1000000000 - static_cast<int>(i) * 60;
            paths.push_back(m_bed.Write(rec));
        }
        return m_bed.OpenList(paths);
    }
    // The row of the agent's first call.
    static int RowOf(CZelDorvaneView* pView, const std::string& agent) {
        CZelDorvaneDoc* pDoc = pView->GetDocument();
        for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
            if (agent == pDoc->GetRecording(i)->GetUserId())
                return i;
        return -1;
    }

    LONG m_formId = 0;
};

// A kind that only this test knows: the statistics table and the custom
// report's calls table, in the statistics report's layout but for the calls
// table's, which keeps its own; opened by a free number of the frame's report
// commands.
const EReportKind kTestKind = kReportKindCount;
const UINT kTestKindCommand = ID_REPORT_SCORES_CALLER + 2;

int BuildStatisticsAndCalls(CReportBuild& build) {
    AddStatisticsTable(build);
    AddCallsTable(build);
    return 1;
}

SReportKindRow TestKindRow() {
    SReportKind description = ReportKindOf(kReportStatistics);
    description.rtfTables.byTableId[kCallsTableId] = kRtfCallsList;
    return {kTestKind,     kTestKindCommand, IDI_MENU_STATISTICS, &BuildStatisticsAndCalls,
            SScoreGuard(), description};
}

} // namespace

TEST_F(ReportPreviewViewTest, ASecondReportClosesTheFirstAndStartsFromAContentOfItsOwn) {
    CZelDorvaneView* pView = ListOf({"ann", "bob", "cy"});
    ASSERT_NE(nullptr, pView);
    CListViewTestBed::Command(pView, ID_REPORT_STATISTICS);
    const std::vector<HWND> first = Previews();
    ASSERT_EQ(1u, first.size());
    ASSERT_NE(nullptr, PreviewOf(first[0]));
    EXPECT_EQ(kReportStatistics, PreviewOf(first[0])->GetReportKind());
    // The preview belongs to the list's window: owned by the main frame.
    EXPECT_EQ(m_bed.m_pFrame->m_hWnd, ::GetWindow(first[0], GW_OWNER));
    // What the first report left in its content.
    PreviewOf(first[0])->GetReportWnd()->GetContent().SetText(4242, "first report");

    CListViewTestBed::Command(pView, ID_REPORT_CHARTS);
    EXPECT_FALSE(::IsWindow(first[0]));
    const std::vector<HWND> second = Previews();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(kReportCharts, PreviewOf(second[0])->GetReportKind());
    std::string text;
    EXPECT_FALSE(PreviewOf(second[0])->GetReportWnd()->GetContent().GetText(4242, text));
    EXPECT_TRUE(theApp.m_prompts.empty());
}

TEST_F(ReportPreviewViewTest, ThePreviewGoesWithItsListWindow) {
    CZelDorvaneView* pView = ListOf({"ann", "bob"});
    ASSERT_NE(nullptr, pView);
    CListViewTestBed::Command(pView, ID_REPORT_AGENT_SUMMARY);
    const std::vector<HWND> previews = Previews();
    ASSERT_EQ(1u, previews.size());
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_FALSE(::IsWindow(previews[0]));
}

TEST_F(ReportPreviewViewTest, TheCustomReportAsksForItsOptionsFirst) {
    CZelDorvaneView* pView = ListOf({"ann", "bob"});
    ASSERT_NE(nullptr, pView);
    CListViewTestBed::Command(pView, ID_REPORT_STATISTICS);
    const std::vector<HWND> open = Previews();
    ASSERT_EQ(1u, open.size());

    // Cancel: nothing opens, and the open report stays.
    bool asked = false;
    {
        CUiScript script({[&] {
            HWND hDlg = FindThreadDialog(open[0]);
            if (hDlg == nullptr || ::GetDlgItem(hDlg, IDC_BUILDER_COVER_PAGE) == nullptr)
                return false;
            asked = true;
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }});
        CListViewTestBed::Command(pView, ID_CUSTOM_REPORT);
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(open, Previews());

    // Create: the options reach the report.
    {
        CUiScript script({[&] {
            HWND hDlg = FindThreadDialog(open[0]);
            if (hDlg == nullptr || ::GetDlgItem(hDlg, IDC_BUILDER_COVER_PAGE) == nullptr)
                return false;
            for (int id : {IDC_BUILDER_COVER_PAGE, IDC_BUILDER_STATISTIC, IDC_BUILDER_REPORT_NOTES,
                           IDC_BUILDER_CALL_LIST})
                ::CheckDlgButton(hDlg, id, BST_CHECKED);
            ::SetDlgItemTextA(hDlg, IDC_BUILDER_NOTES, "Quarterly review");
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
            return true;
        }});
        pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORTS, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(pView->m_hWnd, IDC_REPORTS)));
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_FALSE(::IsWindow(open[0]));
    const std::vector<HWND> custom = Previews();
    ASSERT_EQ(1u, custom.size());
    CCustomReportDlg* pDialog = PreviewOf(custom[0]);
    ASSERT_NE(nullptr, pDialog);
    EXPECT_EQ(kReportCustom, pDialog->GetReportKind());
    const SReportParams& params = pDialog->GetReportParams();
    EXPECT_EQ(0, params.addPathAndLink);
    EXPECT_EQ(1, params.coverPage);
    EXPECT_EQ(1, params.statistics);
    EXPECT_EQ(0, params.charts);
    EXPECT_EQ(1, params.reportNotes);
    EXPECT_EQ(1, params.callList);
    EXPECT_EQ("Quarterly review", params.notesText);
}

TEST_F(ReportPreviewViewTest, AssessmentsReportOnTheSelectedRowsAgent) {
    CZelDorvaneView* pView = ListOf({"ann", "bob", "ann"});
    ASSERT_NE(nullptr, pView);
    CZelDorvaneDoc* pDoc = pView->GetDocument();
    for (int i = 0; i < pDoc->GetRecordingCount(); ++i)
        if (std::string(pDoc->GetRecording(i)->GetUserId()) == "ann")
            pDoc->GetRecording(i)->SetScore(m_formId, "scorer", 80);
    struct Case {
        const char* agent; // the selected row's; none: no row
        bool opens;
    };
    const Case cases[] = {{"bob", false}, {"ann", true}, {nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent ? c.agent : "no row");
        theApp.m_prompts.clear();
        CListViewTestBed::Select(pView, {});
        if (c.agent != nullptr)
            CListViewTestBed::Select(pView, {RowOf(pView, c.agent)});
        CListViewTestBed::Command(pView, ID_REPORT_ASSESS_USER);
        EXPECT_EQ(c.opens ? 1u : 0u, Previews().size());
        EXPECT_EQ(
            c.opens
                ? std::vector<std::string>{}
                : std::vector<std::string>{"Please score more calls before running statistics."},
            theApp.m_prompts);
    }
}

// The preview hands the selected row to the kinds that take it and to no
// other, whatever their numbers: a number from the kinds' count on is no kind
// of the application's and takes none.
TEST_F(ReportPreviewViewTest, TheSelectedCallGoesOnlyToTheKindsThatTakeIt) {
    CZelDorvaneView* pView = ListOf({"ann", "bob", "ann"});
    ASSERT_NE(nullptr, pView);
    const struct {
        EReportKind kind;
        bool takes;
    } cases[] = {
        {kReportStatistics, false}, {kReportAgentSummary, true}, {kReportKindCount, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CViewReportPreview preview(pView, *pView->GetDocument());
        preview.GetDialog().SetSelectedCall(-1);
        preview.Open(c.kind, 2);
        EXPECT_EQ(c.takes ? 2 : -1, preview.GetDialog().GetSelectedCall());
        preview.Close();
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}

// A kind of one added row and its builder: its menu command reaches the view,
// which opens it in the preview; the preview builds it and hands its
// description to every export, whose file shows both of its tables.
TEST_F(ReportPreviewViewTest, AKindOfOneAddedRowOpensFromItsCommandAndExportsInEveryFormat) {
    CZelDorvaneView* pView = ListOf({"Quentin Moss", "Ruth Vale", "Quentin Moss"});
    ASSERT_NE(nullptr, pView);
    // Before its row is added its number is no command of the view's.
    CListViewTestBed::Command(pView, kTestKindCommand);
    EXPECT_TRUE(Previews().empty());

    AddReportKind(TestKindRow());
    struct SRemoved {
        ~SRemoved() { RemoveReportKind(kTestKind); }
    } removed;
    CListViewTestBed::Command(pView, kTestKindCommand);
    const std::vector<HWND> previews = Previews();
    ASSERT_EQ(1u, previews.size());
    CCustomReportDlg* pPreview = PreviewOf(previews[0]);
    ASSERT_NE(nullptr, pPreview);
    EXPECT_EQ(kTestKind, pPreview->GetReportKind());
    ASSERT_GT(pPreview->GetReportWnd()->GetModel().GetPageCount(), 0);

    CTempFolder out;
    const std::string pages = out.File("pages\\");
    ASSERT_TRUE(::CreateDirectoryA(pages.c_str(), nullptr));
    ASSERT_TRUE(
        ExportAs<CCsvConvertDescriptor>(*pPreview, kExportCsv, [&](CCsvConvertDescriptor& d) {
            return d.Open(out.File("r.csv"));
        }));
    ASSERT_TRUE(
        ExportAs<CPdfConvertDescriptor>(*pPreview, kExportPdf, [&](CPdfConvertDescriptor& d) {
            d.SetImageFolder(std::string());
            return d.Open(out.File("r.pdf"));
        }));
    ASSERT_TRUE(
        ExportAs<CHtmlConvertDescriptor>(*pPreview, kExportHtml, [&](CHtmlConvertDescriptor& d) {
            d.SetFolder(pages);
            return d.Open(pages + "r.html", "r");
        }));
    ASSERT_TRUE(
        ExportAs<CXlsConvertDescriptor>(*pPreview, kExportXls, [&](CXlsConvertDescriptor& d) {
            return d.Open(out.File("r.xls"));
        }));
    ASSERT_TRUE(
        ExportAs<CRtfConvertDescriptor>(*pPreview, kExportRtf, [&](CRtfConvertDescriptor& d) {
            return d.Open(out.File("r.rtf"), "") != 0;
        }));

    using namespace ReportReaders;
    std::string html;
    for (const std::string& text : ReadHtml(pages + "r.html").texts)
        html += text + "\n";
    const std::vector<std::string> xls = LibreOfficeConvert(
        {out.File("r.xls")}, "csv:Text - txt - csv (StarCalc):44,34,76", "csv", out.File("lo\\"));
    const std::vector<std::string> rtf =
        LibreOfficeConvert({out.File("r.rtf")}, "txt:Text (encoded):UTF8", "txt", out.File("lo\\"));
    ASSERT_EQ(1u, xls.size());
    ASSERT_EQ(1u, rtf.size());
    const std::pair<const char*, std::string> read[] = {
        {"csv", ReadTextAsAnsi(out.File("r.csv"))},
        {"pdf", PdfToText(out.File("r.pdf")).output},
        {"html", html},
        {"xls", xls[0].empty() ? std::string() : ReadTextAsAnsi(xls[0])},
        {"rtf", rtf[0].empty() ? std::string() : ReadTextAsAnsi(rtf[0])}};
    for (const auto& format : read) {
        SCOPED_TRACE(format.first);
        // The statistics table's last row, and the calls table's file names.
        EXPECT_NE(std::string::npos, format.second.find("Total:")) << format.second;
        for (const char* name : {"Quentin Moss0.zel", "Ruth Vale1.zel", "Quentin Moss2.zel"})
            EXPECT_NE(std::string::npos, format.second.find(name)) << name << "\n" << format.second;
    }
    EXPECT_TRUE(theApp.m_prompts.empty());
}
