// Tests of the call-list view's report commands over a preview that records
// what it is asked: every kind from its command and the reports button, only
// over a list with recordings, the first selected row for the kinds that
// report on a call, one preview per view made on the first report and closed
// when the view goes, the commands' states with and without the program's
// preview, and the kinds' commands taken as the program registers them and
// no others.
#include "native/gtest.h"

#include "resource.h"
#include "tests/app/ListViewTestBed.h"

#include "framework/CmdUI.h"

#include "tests/support/AnsweringApp.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

CAnsweringApp theApp;

// What the previews were asked, in order: "make" (over the view's own list),
// "open <kind> <call>" and "close", each with the view it belongs to.
struct SAsked {
    CWnd* view;
    std::string what;
};
std::vector<SAsked> g_asked;

std::string Opened(EReportKind kind, int selectedCall) {
    return "open " + std::to_string(kind) + " " + std::to_string(selectedCall);
}

class CRecordingPreview : public IReportPreview {
public:
    CRecordingPreview(CWnd* pView, const CZelDorvaneDoc& list) : m_pView(pView) {
        auto* pListView = dynamic_cast<CZelDorvaneView*>(pView);
        const bool own = pListView != nullptr && pListView->GetDocument() == &list;
        g_asked.push_back({pView, own ? "make" : "make over another list"});
    }
    ~CRecordingPreview() override { g_asked.push_back({m_pView, "gone"}); }
    void Open(EReportKind kind, int selectedCall) override {
        g_asked.push_back({m_pView, Opened(kind, selectedCall)});
    }
    void Close() override { g_asked.push_back({m_pView, "close"}); }

private:
    CWnd* m_pView;
};

std::unique_ptr<IReportPreview> MakeRecordingPreview(CWnd* pView, const CZelDorvaneDoc& list) {
    return std::make_unique<CRecordingPreview>(pView, list);
}

// The kinds' menu commands as the program registers them, and a number that
// the commands of a registered kind of the test's own may take.
bool KindOfCommand(unsigned command, EReportKind& kind);
const UINT kExtraCommand = ID_REPORT_SCORES_CALLER + 2;
const EReportKind kExtraKind = kReportKindCount;
bool g_extraKind = false;

class CStateProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
    int m_nEnabled = -1;
};

class ViewReportsTest : public CListViewTest {
protected:
    ViewReportsTest() : CListViewTest(theApp, "ViewReports") {}

    void SetUp() override {
        CListViewTest::SetUp();
        g_asked.clear();
        g_extraKind = false;
        IReportPreview::RegisterFactory(&MakeRecordingPreview);
        IReportPreview::RegisterCommands(&KindOfCommand);
    }
    void TearDown() override {
        CListViewTest::TearDown();
        IReportPreview::RegisterFactory(nullptr);
        IReportPreview::RegisterCommands(nullptr);
    }

    CZelDorvaneView* ListOf(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            SViewRecording rec;
            rec.name = "r" + std::to_string(i) + ".zel";
            rec.startTime = 1000000000 - i * 60;
            paths.push_back(m_bed.Write(rec));
        }
        return m_bed.OpenList(paths);
    }
    static std::vector<std::string> Asked(CWnd* view) {
        std::vector<std::string> asked;
        for (const SAsked& a : g_asked)
            if (a.view == view)
                asked.push_back(a.what);
        return asked;
    }
    static int State(CZelDorvaneView* pView, UINT nID) {
        CStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(pView, FALSE);
        return probe.m_nEnabled;
    }
};

struct SKindCommand {
    UINT command;
    EReportKind kind;
};
const SKindCommand kKindCommands[] = {
    {ID_CUSTOM_REPORT, kReportCustom},
    {ID_REPORT_STATISTICS, kReportStatistics},
    {ID_REPORT_CHARTS, kReportCharts},
    {ID_REPORT_SCORES_USER, kReportScoresByUser},
    {ID_REPORT_SCORES_CALLER, kReportScoresByCaller},
    {ID_REPORT_AGENT_SUMMARY, kReportAgentSummary},
    {ID_REPORT_ASSESS_USER, kReportAssessmentsByUser},
    {ID_REPORT_ASSESS_CALLER, kReportAssessmentsByCaller},
    {ID_REPORT_TEAM_ASSESS_USER, kReportTeam},
};

bool KindOfCommand(unsigned command, EReportKind& kind) {
    for (const SKindCommand& c : kKindCommands) {
        if (c.command == command) {
            kind = c.kind;
            return true;
        }
    }
    if (g_extraKind && command == kExtraCommand) {
        kind = kExtraKind;
        return true;
    }
    return false;
}

} // namespace

TEST_F(ViewReportsTest, EachCommandOpensItsKindWithTheFirstSelectedRow) {
    CZelDorvaneView* pView = ListOf(5);
    ASSERT_NE(nullptr, pView);
    CListViewTestBed::Select(pView, {3, 1});
    std::vector<std::string> expected = {"make"};
    for (const SKindCommand& c : kKindCommands) {
        CListViewTestBed::Command(pView, c.command);
        expected.push_back(Opened(c.kind, 1));
    }
    // The reports button opens the custom report.
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORTS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(pView->m_hWnd, IDC_REPORTS)));
    expected.push_back(Opened(kReportCustom, 1));
    // A command between the report kinds' that is none of them opens nothing.
    CListViewTestBed::Command(pView, ID_REPORT_SCORES_CALLER + 1);
    // No row selected: -1.
    CListViewTestBed::Select(pView, {});
    CListViewTestBed::Command(pView, ID_REPORT_ASSESS_CALLER);
    expected.push_back(Opened(kReportAssessmentsByCaller, -1));
    EXPECT_EQ(expected, Asked(pView));
}

TEST_F(ViewReportsTest, AnEmptyListOpensNoReport) {
    CZelDorvaneView* pView = ListOf(0);
    ASSERT_NE(nullptr, pView);
    for (const SKindCommand& c : kKindCommands) {
        CListViewTestBed::Command(pView, c.command);
        EXPECT_EQ(0, State(pView, c.command)) << c.command;
    }
    EXPECT_TRUE(Asked(pView).empty());
}

TEST_F(ViewReportsTest, EachViewHasItsOwnPreviewWhichGoesWithIt) {
    CZelDorvaneView* pFirst = ListOf(2);
    CZelDorvaneView* pSecond = ListOf(3);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    CListViewTestBed::Command(pFirst, ID_REPORT_STATISTICS);
    CListViewTestBed::Command(pSecond, ID_REPORT_CHARTS);
    CListViewTestBed::Command(pFirst, ID_REPORT_CHARTS);
    const std::string statistics = Opened(kReportStatistics, 0);
    const std::string charts = Opened(kReportCharts, 0);
    EXPECT_EQ((std::vector<std::string>{"make", statistics, charts}), Asked(pFirst));
    EXPECT_EQ((std::vector<std::string>{"make", charts}), Asked(pSecond));
    // Closing the first list closes its report and drops its preview.
    pFirst->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPending();
    EXPECT_EQ((std::vector<std::string>{"make", statistics, charts, "close", "gone"}),
              Asked(pFirst));
    EXPECT_EQ((std::vector<std::string>{"make", charts}), Asked(pSecond));
}

TEST_F(ViewReportsTest, TheCommandsAndTheButtonFollowTheListAndTheProgramsPreview) {
    CZelDorvaneView* pView = ListOf(2);
    ASSERT_NE(nullptr, pView);
    HWND hButton = ::GetDlgItem(pView->m_hWnd, IDC_REPORTS);
    pView->UpdateButtons();
    EXPECT_TRUE(::IsWindowEnabled(hButton));
    for (const SKindCommand& c : kKindCommands)
        EXPECT_EQ(1, State(pView, c.command)) << c.command;

    // Without the program's preview there are no reports.
    IReportPreview::RegisterFactory(nullptr);
    pView->UpdateButtons();
    EXPECT_FALSE(::IsWindowEnabled(hButton));
    for (const SKindCommand& c : kKindCommands) {
        EXPECT_EQ(0, State(pView, c.command)) << c.command;
        CListViewTestBed::Command(pView, c.command);
    }
    EXPECT_TRUE(Asked(pView).empty());
}

// The view keeps no kinds of its own: a kind registered with the commands
// opens from its command, and with no commands registered the view takes
// none of them (the reports button still opens the custom report).
TEST_F(ViewReportsTest, TheViewTakesTheReportCommandsThatTheProgramRegistered) {
    CZelDorvaneView* pView = ListOf(2);
    ASSERT_NE(nullptr, pView);
    const auto handles = [pView](UINT nID) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        return pView->OnCmdMsg(nID, CN_COMMAND, nullptr, &info) != FALSE && info.pTarget == pView;
    };
    EXPECT_FALSE(handles(kExtraCommand));
    CListViewTestBed::Command(pView, kExtraCommand);
    EXPECT_TRUE(Asked(pView).empty());

    g_extraKind = true;
    EXPECT_TRUE(handles(kExtraCommand));
    EXPECT_EQ(1, State(pView, kExtraCommand));
    CListViewTestBed::Command(pView, kExtraCommand);
    EXPECT_EQ((std::vector<std::string>{"make", Opened(kExtraKind, 0)}), Asked(pView));

    IReportPreview::RegisterCommands(nullptr);
    for (const SKindCommand& c : kKindCommands) {
        EXPECT_FALSE(handles(c.command)) << c.command;
        EXPECT_EQ(-1, State(pView, c.command)) << c.command;
        CListViewTestBed::Command(pView, c.command);
    }
    EXPECT_FALSE(handles(kExtraCommand));
    EXPECT_EQ((std::vector<std::string>{"make", Opened(kExtraKind, 0)}), Asked(pView));
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REPORTS, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(pView->m_hWnd, IDC_REPORTS)));
    EXPECT_EQ((std::vector<std::string>{"make", Opened(kExtraKind, 0), Opened(kReportCustom, 0)}),
              Asked(pView));
}
