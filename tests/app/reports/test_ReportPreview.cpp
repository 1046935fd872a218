// Tests of the report preview's window: the toolbar and its images, the
// status texts after the zoom and page commands, the zoom entries and their
// menu, the layout after resizing, the mouse tools, the pages picker, the
// find dialog, Return and Escape, the close that drops the report with its
// content, a report that is not built, direct printing without a printer, and
// screenshots of the preview.
#include "PreviewFixture.h"

#include "tests/support/Canvas.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <winspool.h>

using namespace PreviewFixture;

namespace {

CAnsweringApp theApp;

class ReportPreviewTest : public CPreviewTest {
protected:
    ReportPreviewTest() : CPreviewTest(theApp) {}

    CRect ChildRect(CWnd& child) {
        CRect rect;
        child.GetWindowRect(&rect);
        m_dialog->ScreenToClient(&rect);
        return rect;
    }
    CRect Client() {
        CRect client;
        m_dialog->GetClientRect(&client);
        return client;
    }
    // The zoom that fits the page width (814 units and a gap of 20) into the
    // report window, as a percentage.
    int PageWidthPercent() {
        CRect client;
        Report().GetClientRect(&client);
        return static_cast<int>(double(client.Width()) / (814 + 20) * 100 + 0.5);
    }
};

class ReportPreviewScreenTest : public ReportPreviewTest {};

} // namespace

TEST_F(ReportPreviewTest, TheToolbarHoldsItsButtonsInOrderWithTheirImages) {
    ASSERT_TRUE(Open());
    struct Button {
        int image;
        BYTE style;
        int command;
    };
    const Button expected[] = {
        {0, BTNS_BUTTON, 33075},   {1, BTNS_CHECK, 33060},     {0, BTNS_SEP, 0},
        {2, BTNS_CHECK, 33059},    {3, BTNS_BUTTON, 33008},    {4, BTNS_BUTTON, 33009},
        {5, BTNS_DROPDOWN, 33030}, {0, BTNS_SEP, 0},           {6, BTNS_BUTTON, 33010},
        {7, BTNS_BUTTON, 33011},   {0, BTNS_SEP, 0},           {8, BTNS_BUTTON, 33014},
        {9, BTNS_BUTTON, 33015},   {10, BTNS_BUTTON, 33016},   {11, BTNS_BUTTON, 33017},
        {0, BTNS_SEP, 0},          {12, BTNS_BUTTON, 33063},   {13, BTNS_BUTTON, 33061},
        {0, BTNS_SEP, 0},          {14, BTNS_DROPDOWN, 33042}, {15, BTNS_DROPDOWN, 33043},
        {0, BTNS_SEP, 0},          {16, BTNS_BUTTON, 33062},
    };
    CToolBarCtrl& bar = m_dialog->GetToolBar();
    EXPECT_EQ(IDC_PREVIEW_TOOLBAR, bar.GetDlgCtrlID());
    ASSERT_EQ(static_cast<int>(std::size(expected)), bar.GetButtonCount());
    for (int i = 0; i < bar.GetButtonCount(); ++i) {
        TBBUTTON button = {};
        ASSERT_TRUE(bar.GetButton(i, &button));
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].style, button.fsStyle);
        EXPECT_EQ(expected[i].command, button.idCommand);
        if (expected[i].style != BTNS_SEP) {
            EXPECT_EQ(expected[i].image, button.iBitmap);
            EXPECT_TRUE(bar.IsButtonEnabled(button.idCommand));
            EXPECT_FALSE(bar.IsButtonChecked(button.idCommand));
        }
    }
    EXPECT_TRUE(bar.GetExtendedStyle() & TBSTYLE_EX_DRAWDDARROWS);
    const HIMAGELIST images = reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(nullptr, images);
    EXPECT_EQ(17, ::ImageList_GetImageCount(images));
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(images, &cx, &cy);
    EXPECT_EQ(16, cx);
    EXPECT_EQ(16, cy);
    // Every image shows something: none of the icons failed to load.
    for (int i = 0; i < 17; ++i) {
        CCanvas canvas(16, 16, RGB(0, 255, 255));
        ::ImageList_Draw(images, i, canvas.dc.GetSafeHdc(), 0, 0, ILD_TRANSPARENT);
        EXPECT_LT(canvas.Count(RGB(0, 255, 255), CRect(0, 0, 16, 16)), 240) << "image " << i;
    }
}

TEST_F(ReportPreviewTest, TheDialogResourceAndItsChildren) {
    ASSERT_TRUE(Open());
    char caption[32] = "";
    m_dialog->GetWindowText(caption, sizeof caption);
    EXPECT_STREQ("Preview", caption);
    const DWORD style = static_cast<DWORD>(m_dialog->GetStyle());
    for (DWORD bit : {DWORD(WS_POPUP), DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(WS_THICKFRAME),
                      DWORD(WS_MINIMIZEBOX), DWORD(WS_MAXIMIZEBOX)})
        EXPECT_TRUE(style & bit) << std::hex << bit;
    EXPECT_EQ(IDC_PREVIEW_REPORT, Report().GetDlgCtrlID());
    EXPECT_EQ(0, m_dialog->GetStatusBar().GetDlgCtrlID());
    EXPECT_TRUE(m_dialog->GetStatusBar().GetStyle() & SBARS_SIZEGRIP);
    // Each section starts a page, and the table goes on over further pages.
    EXPECT_GE(Report().GetPageCount(), 4);
}

TEST_F(ReportPreviewTest, ResizingLaysTheChildrenOutAgain) {
    ASSERT_TRUE(Open(100, kReportStatistics, CSize(800, 600)));
    for (CSize size : {CSize(1000, 750), CSize(640, 480)}) {
        m_dialog->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        PumpPending();
        const CRect client = Client();
        EXPECT_EQ(CRect(0, 28, client.Width(), client.Height() - 20), ChildRect(Report()));
        // The toolbar's own layout puts its border just outside the top edge.
        const CRect bar = ChildRect(m_dialog->GetToolBar());
        EXPECT_LE(bar.left, 0);
        EXPECT_GE(bar.right, client.Width());
        EXPECT_LE(bar.top, 0);
        EXPECT_GT(bar.bottom, 20);
        EXPECT_LE(bar.bottom, 30);
        const CRect status = ChildRect(m_dialog->GetStatusBar());
        EXPECT_EQ(client.Height(), status.bottom);
        EXPECT_EQ(client.Width(), status.Width());
        EXPECT_LT(status.Height(), 40);
    }
    // The panes keep the edges the window was made with.
    int edges[3] = {};
    ASSERT_EQ(3, m_dialog->GetStatusBar().GetParts(3, edges));
    EXPECT_EQ(-1, edges[2]);
    EXPECT_GT(edges[1], edges[0]);
}

TEST_F(ReportPreviewTest, StatusTextsFollowTheZoomAndPageCommands) {
    ASSERT_TRUE(Open());
    const int pages = Report().GetPageCount();
    EXPECT_EQ(Status(1, pages, 100), StatusTexts(*m_dialog));
    struct Step {
        UINT command;
        int page; // -1: the page count
        int zoom;
    };
    const Step steps[] = {
        {ID_PREVIEW_ZOOM_IN, 1, 110},    {ID_PREVIEW_ZOOM_IN, 1, 120},
        {ID_PREVIEW_ZOOM_OUT, 1, 110},   {ID_PREVIEW_ZOOM_300, 1, 300},
        {ID_PREVIEW_ZOOM_IN, 1, 300},    {ID_PREVIEW_ZOOM_200, 1, 200},
        {ID_PREVIEW_ZOOM_140, 1, 140},   {ID_PREVIEW_ZOOM_60, 1, 60},
        {ID_PREVIEW_ZOOM_40, 1, 40},     {ID_PREVIEW_ZOOM_20, 1, 20},
        {ID_PREVIEW_ZOOM_10, 1, 10},     {ID_PREVIEW_ZOOM_OUT, 1, 10},
        {ID_PREVIEW_ZOOM_100, 1, 100},   {ID_PREVIEW_LAST_PAGE, -1, 100},
        {ID_PREVIEW_FIRST_PAGE, 1, 100}, {ID_PREVIEW_NEXT_PAGE, 2, 100},
        {ID_PREVIEW_NEXT_PAGE, 3, 100},  {ID_PREVIEW_PREV_PAGE, 2, 100},
        {ID_PREVIEW_PREV_PAGE, 1, 100},  {ID_PREVIEW_PREV_PAGE, 1, 100},
    };
    for (const Step& step : steps) {
        Command(*m_dialog, step.command);
        SCOPED_TRACE(step.command);
        EXPECT_EQ(Status(step.page < 0 ? pages : step.page, pages, step.zoom),
                  StatusTexts(*m_dialog));
    }
    // The zoom entries are remembered for the zoom button; the width fits
    // follow the window.
    Command(*m_dialog, ID_PREVIEW_PAGE_WIDTH);
    EXPECT_EQ(ID_PREVIEW_PAGE_WIDTH, m_dialog->GetZoomCommand());
    EXPECT_EQ(Status(1, pages, PageWidthPercent()), StatusTexts(*m_dialog));
    Command(*m_dialog, ID_PREVIEW_TEXT_WIDTH);
    CRect client;
    Report().GetClientRect(&client);
    EXPECT_EQ(static_cast<int>(double(client.Width()) / (714 + 20) * 100 + 0.5),
              Report().GetZoomPercent());
    // 33036 has no entry: it means 100 %.
    Command(*m_dialog, 33036);
    EXPECT_EQ(100, Report().GetZoomPercent());
}

TEST_F(ReportPreviewTest, ThePageNotificationOfTheReportWindowUpdatesTheStatus) {
    ASSERT_TRUE(Open());
    const int pages = Report().GetPageCount();
    // A scroll to the bottom makes the last visible page current and tells the
    // owner, which writes the status.
    Report().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    PumpPending();
    EXPECT_GT(Report().GetCurrentPage(), 1);
    EXPECT_EQ(Status(Report().GetCurrentPage(), pages, 100), StatusTexts(*m_dialog));
}

TEST_F(ReportPreviewTest, TheZoomButtonAppliesPageWidthAgainAfterAResize) {
    ASSERT_TRUE(Open(100, kReportStatistics, CSize(700, 600)));
    Command(*m_dialog, ID_PREVIEW_PAGE_WIDTH);
    const int narrow = Report().GetZoomPercent();
    EXPECT_EQ(PageWidthPercent(), narrow);
    m_dialog->SetWindowPos(nullptr, 0, 0, 1100, 600, SWP_NOMOVE | SWP_NOZORDER);
    PumpPending();
    // A resize alone keeps the zoom; the zoom button fits the new width.
    EXPECT_EQ(narrow, Report().GetZoomPercent());
    Command(*m_dialog, ID_PREVIEW_ZOOM);
    EXPECT_EQ(PageWidthPercent(), Report().GetZoomPercent());
    EXPECT_GT(Report().GetZoomPercent(), narrow);
    EXPECT_EQ(Status(1, Report().GetPageCount(), Report().GetZoomPercent()),
              StatusTexts(*m_dialog));
}

TEST_F(ReportPreviewTest, ZoomPercentagesOutsideTenToThreeHundredAreRejected) {
    ASSERT_TRUE(Open());
    Command(*m_dialog, ID_PREVIEW_ZOOM_60);
    for (double percent : {0.0, -5.0, 9.9, 300.5, 1000.0}) {
        Report().SetZoomPercent(percent);
        EXPECT_EQ(60, Report().GetZoomPercent()) << percent;
    }
    for (double percent : {10.0, 300.0}) {
        Report().SetZoomPercent(percent);
        EXPECT_EQ(static_cast<int>(percent), Report().GetZoomPercent());
    }
}

TEST_F(ReportPreviewTest, TheZoomMenuShowsItsEntriesWithTheCurrentOneChecked) {
    ASSERT_TRUE(Open());
    const std::vector<std::pair<std::string, UINT>> entries = {
        {"300%", 33031},       {"200%", 33032},      {"140%", 33034}, {"100%", 33033},
        {"60%", 33035},        {"40%", 33037},       {"20%", 33038},  {"10%", 33039},
        {"Page Width", 33040}, {"Text Width", 33041}};
    struct Case {
        int choice; // position in the menu
        UINT checkedBefore;
        int zoomAfter; // -1: page width
    };
    const Case cases[] = {{1, 33033, 200}, {4, 33032, 60}, {8, 33035, -1}, {7, 33040, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(DropDown(*m_dialog, ID_PREVIEW_ZOOM, [&](const std::vector<SMenuEntry>& shown) {
            EXPECT_EQ(entries.size(), shown.size());
            for (size_t i = 0; i < shown.size() && i < entries.size(); ++i) {
                EXPECT_EQ(entries[i].first, shown[i].text);
                EXPECT_EQ(entries[i].second, shown[i].id);
                EXPECT_EQ(entries[i].second == c.checkedBefore, shown[i].checked) << shown[i].text;
            }
            return c.choice;
        }));
        EXPECT_EQ(entries[size_t(c.choice)].second, UINT(m_dialog->GetZoomCommand()));
        EXPECT_EQ(c.zoomAfter < 0 ? PageWidthPercent() : c.zoomAfter, Report().GetZoomPercent());
    }
}

TEST_F(ReportPreviewTest, TheFormatMenuSetsTheActionOfItsButton) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(ID_PREVIEW_CSV, m_dialog->GetFormatCommand());
    const std::vector<std::pair<std::string, UINT>> formats = {{"CSV Document", 33046},
                                                               {"PDF Document", 33070},
                                                               {"HTML Document", 33047},
                                                               {"XLS Document", 33071},
                                                               {"RTF Document", 33084}};
    for (UINT button : {ID_PREVIEW_MAIL, ID_PREVIEW_SAVE}) {
        ASSERT_TRUE(DropDown(*m_dialog, button, [&](const std::vector<SMenuEntry>& shown) {
            EXPECT_EQ(formats.size(), shown.size());
            for (size_t i = 0; i < shown.size() && i < formats.size(); ++i) {
                EXPECT_EQ(formats[i].first, shown[i].text);
                EXPECT_EQ(formats[i].second, shown[i].id);
                EXPECT_EQ(i == 0, shown[i].checked);
            }
            return -1;
        }));
        EXPECT_EQ(button == ID_PREVIEW_MAIL ? 1 : 0, m_dialog->GetAction()) << button;
    }
    // A click on a button itself leaves the action as the last arrow set it.
    Command(*m_dialog, ID_PREVIEW_ZOOM);
    EXPECT_EQ(0, m_dialog->GetAction());
}

TEST_F(ReportPreviewTest, TheHandAndZoomToolsExcludeEachOther) {
    ASSERT_TRUE(Open());
    CToolBarCtrl& bar = m_dialog->GetToolBar();
    struct Step {
        UINT command;
        bool hand;
        bool zoom;
    };
    const Step steps[] = {
        {ID_PREVIEW_HAND_TOOL, true, false},  {ID_PREVIEW_ZOOM_TOOL, false, true},
        {ID_PREVIEW_ZOOM_TOOL, false, false}, {ID_PREVIEW_ZOOM_TOOL, false, true},
        {ID_PREVIEW_HAND_TOOL, true, false},  {ID_PREVIEW_HAND_TOOL, false, false}};
    for (const Step& step : steps) {
        Command(*m_dialog, step.command);
        EXPECT_EQ(step.hand, bar.IsButtonChecked(ID_PREVIEW_HAND_TOOL) != FALSE) << step.command;
        EXPECT_EQ(step.zoom, bar.IsButtonChecked(ID_PREVIEW_ZOOM_TOOL) != FALSE) << step.command;
    }
    // What the window does with a click on a page shows which tool it holds:
    // the magnifier zooms out from 100 % to 60 %, the hand only drags.
    CRect page;
    const CPoint inside(200, 200);
    ASSERT_GE(Report().HitTestPage(inside, &page), 0);
    auto click = [&] {
        Report().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
        Report().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
        PumpPending();
    };
    Command(*m_dialog, ID_PREVIEW_HAND_TOOL);
    click();
    EXPECT_EQ(100, Report().GetZoomPercent());
    Command(*m_dialog, ID_PREVIEW_ZOOM_TOOL);
    click();
    EXPECT_EQ(60, Report().GetZoomPercent());
    EXPECT_EQ(Status(Report().GetCurrentPage(), Report().GetPageCount(), 60),
              StatusTexts(*m_dialog));
    Command(*m_dialog, ID_PREVIEW_HAND_TOOL);
    click();
    EXPECT_EQ(60, Report().GetZoomPercent());
}

// The picker closes when it loses the activation, which another program on
// the display can take: a test of its own on the serial display.
TEST_F(ReportPreviewTest, ThePagesPickerOpensBelowItsButtonFocus) {
    ASSERT_TRUE(Open(300));
    m_dialog->SetForegroundWindow();
    Settle(200);
    Command(*m_dialog, ID_PREVIEW_PAGES);
    PumpPending();
    CRect button;
    m_dialog->GetToolBar().GetRect(ID_PREVIEW_PAGES, &button);
    m_dialog->GetToolBar().ClientToScreen(&button);
    HWND picker = nullptr;
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, nullptr, nullptr); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, nullptr, nullptr)) {
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd) && ::GetWindow(hWnd, GW_OWNER) == m_dialog->m_hWnd)
            picker = hWnd;
    }
    ASSERT_NE(nullptr, picker);
    CRect pickerRect;
    ::GetWindowRect(picker, &pickerRect);
    EXPECT_EQ(button.left, pickerRect.left);
    EXPECT_EQ(button.bottom, pickerRect.top);
    ::SendMessageA(picker, WM_CLOSE, 0, 0);
}

TEST_F(ReportPreviewTest, ThePagesPickersChoiceFitsColumns) {
    ASSERT_TRUE(Open(300));
    // Its choice: columns in the low word, rows in the high word.
    const LRESULT answer = m_dialog->SendMessage(kPagesPicked, MAKEWPARAM(3, 2), 0);
    EXPECT_EQ(1, answer);
    CRect client;
    Report().GetClientRect(&client);
    const double zoom = double(client.Width()) / (3 * (814 + 20) + 814);
    EXPECT_NEAR(zoom, Report().GetZoom(), 1e-9);
    EXPECT_EQ(Status(1, Report().GetPageCount(), Report().GetZoomPercent()),
              StatusTexts(*m_dialog));
}

TEST_F(ReportPreviewTest, ThePageColourComesFromTheColourDialog) {
    ASSERT_TRUE(Open());
    const COLORREF chosen = RGB(0, 128, 255);
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        bool owned = false;
        CUiScript script({[&] {
            HWND hDlg = FindThreadDialog(m_dialog->m_hWnd);
            if (hDlg == nullptr || ::GetDlgItem(hDlg, IDOK) == nullptr)
                return false;
            // The preview waits under it.
            owned = ::GetWindow(hDlg, GW_OWNER) == m_dialog->m_hWnd &&
                    !::IsWindowEnabled(m_dialog->m_hWnd);
            // The red, green and blue boxes of the platform's colour dialog.
            ::SetDlgItemTextA(hDlg, 706, "0");
            ::SetDlgItemTextA(hDlg, 707, "128");
            ::SetDlgItemTextA(hDlg, 708, "255");
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, button)));
            return true;
        }});
        Command(*m_dialog, ID_PREVIEW_PAGE_COLOUR);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(owned);
        EXPECT_EQ(Report().m_hWnd, ::GetFocus());
        for (int i = 0; i < Report().GetPageCount(); ++i)
            EXPECT_EQ(button == IDOK ? chosen : RGB(255, 255, 255),
                      Report().GetModel().GetPage(i)->GetBackground())
                << i;
    }
}

TEST_F(ReportPreviewTest, FindOpensOneFindDialogOwnedByThePreview) {
    ASSERT_TRUE(Open());
    Command(*m_dialog, ID_PREVIEW_FIND);
    Command(*m_dialog, ID_PREVIEW_FIND);
    PumpPending();
    std::vector<HWND> finds;
    for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, "#32770", nullptr); hWnd != nullptr;
         hWnd = ::FindWindowExA(nullptr, hWnd, "#32770", nullptr)) {
        if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(hWnd) && hWnd != m_dialog->m_hWnd)
            finds.push_back(hWnd);
    }
    ASSERT_EQ(1u, finds.size());
    EXPECT_EQ(m_dialog->m_hWnd, ::GetAncestor(::GetWindow(finds[0], GW_OWNER), GA_ROOT));
    // A search for a text of the table moves to its page.
    char what[] = "call90.zel";
    ::SetDlgItemTextA(finds[0], 0x480, what);
    ::SendMessageA(finds[0], WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(finds[0], IDOK)));
    PumpPending();
    EXPECT_GT(Report().GetCurrentPage(), 3);
    // The find dialog goes with the preview.
    m_dialog->DestroyWindow();
    PumpPending();
    EXPECT_FALSE(::IsWindow(finds[0]));
}

TEST_F(ReportPreviewTest, ReturnAndEscapeLeaveThePreviewOpen) {
    ASSERT_TRUE(Open());
    Report().SetFocus();
    for (UINT key : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
        // Through the dialog's keyboard handling, as a key typed in it goes.
        MSG msg = {m_dialog->m_hWnd, WM_KEYDOWN, key, 0, 0, {0, 0}};
        m_dialog->PreTranslateMessage(&msg);
        Command(*m_dialog, key == VK_RETURN ? IDOK : IDCANCEL);
        PumpPending();
        EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd)) << key;
        EXPECT_TRUE(::IsWindowVisible(m_dialog->m_hWnd)) << key;
    }
    ASSERT_NE(nullptr, m_dialog->GetReportWnd());
}

TEST_F(ReportPreviewTest, EveryWayOfClosingDropsTheReportWithItsContent) {
    struct Case {
        const char* how;
        std::function<void(CCustomReportDlg&)> close;
    };
    const Case cases[] = {
        {"close button", [](CCustomReportDlg& d) { Command(d, ID_PREVIEW_CLOSE); }},
        {"close box", [](CCustomReportDlg& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"destroyed", [](CCustomReportDlg& d) { d.DestroyWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(Open());
        const HWND hWnd = m_dialog->m_hWnd;
        std::string title;
        ASSERT_TRUE(Report().GetContent().GetText(kTitleId, title));
        c.close(*m_dialog);
        PumpPending();
        EXPECT_FALSE(::IsWindow(hWnd));
        // The report window owned the report and its content.
        EXPECT_EQ(nullptr, m_dialog->GetReportWnd());
        // With no report, what the commands run does nothing: no save dialog,
        // no mail, no message.
        m_dialog->OnSaveReport();
        m_dialog->OnMailReport();
        m_dialog->ApplyZoom();
        m_dialog->UpdateStatusBar();
        EXPECT_TRUE(theApp.m_prompts.empty());
    }
}

// The object is reused: a second report in it starts with its tools off and
// a content of its own, whatever the first left in its own.
TEST_F(ReportPreviewTest, ASecondReportInTheSameObjectStartsAfresh) {
    ASSERT_TRUE(Open());
    Command(*m_dialog, ID_PREVIEW_HAND_TOOL);
    Report().GetContent().SetText(4242, "left behind");
    m_dialog->DestroyWindow();
    ASSERT_TRUE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
    std::string text;
    EXPECT_FALSE(Report().GetContent().GetText(4242, text));
    EXPECT_TRUE(Report().GetContent().GetText(kTitleId, text));
    EXPECT_FALSE(m_dialog->GetToolBar().IsButtonChecked(ID_PREVIEW_HAND_TOOL));
    Command(*m_dialog, ID_PREVIEW_HAND_TOOL);
    EXPECT_TRUE(m_dialog->GetToolBar().IsButtonChecked(ID_PREVIEW_HAND_TOOL));
}

TEST_F(ReportPreviewTest, AFailedGuardShowsItsMessageAndLeavesNoPreview) {
    // Kinds 3 and 4 over a list without any score, kind 6 with no row selected.
    for (EReportKind kind :
         {kReportScoresByUser, kReportScoresByCaller, kReportAssessmentsByUser}) {
        SCOPED_TRACE(kind);
        theApp.m_prompts.clear();
        m_dialog = std::make_unique<CPreviewTestDlg>(&m_list.Doc(), 0);
        m_dialog->SetReportKind(kind);
        m_dialog->SetSelectedCall(-1);
        EXPECT_FALSE(m_dialog->Create(IDD_REPORT_PREVIEW, nullptr));
        EXPECT_EQ(nullptr, m_dialog->GetSafeHwnd());
        EXPECT_EQ(nullptr, m_dialog->GetReportWnd());
        EXPECT_EQ(std::vector<std::string>{"Please score more calls before running statistics."},
                  theApp.m_prompts);
    }
}

// Run in a child that Wine starts without a reachable print server, so that
// it lists no printer.
TEST_F(ReportPreviewTest, DISABLED_NoPrinterChild) {
    DWORD needed = 0, count = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed,
                    &count);
    ASSERT_EQ(0u, needed) << "the child still sees a printer";
    ASSERT_TRUE(Open());
    // Whatever the platform would show about the missing printer is closed,
    // and counted.
    int shown = 0;
    CUiScript dismiss(nullptr, {[&] {
                          if (HWND hDlg = FindThreadDialog(m_dialog->m_hWnd)) {
                              ++shown;
                              ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                          }
                          return false;
                      }});
    for (UINT command : {ID_PREVIEW_PRINT_DIRECT, ID_PREVIEW_PRINT}) {
        theApp.m_prompts.clear();
        Command(*m_dialog, command);
        EXPECT_EQ(std::vector<std::string>{"The report could not be printed: no printer is "
                                           "installed, or the printer cannot be reached."},
                  theApp.m_prompts)
            << command;
        EXPECT_TRUE(::IsWindow(m_dialog->m_hWnd));
    }
    EXPECT_EQ(0, shown);
}

// Both print commands say that there is no printer instead of doing nothing.
TEST_F(ReportPreviewTest, PrintingWithoutAPrinterSaysSo) {
    CTempFolder folder;
    EXPECT_TRUE(RunTestWithEnvironment("ReportPreviewTest.DISABLED_NoPrinterChild",
                                       "CUPS_SERVER=/nonexistent/cups.sock",
                                       folder.File("child.json")));
}

TEST_F(ReportPreviewScreenTest, ThePreviewAtFullSizePageWidthAndSeveralPagesScreen) {
    ASSERT_TRUE(Open(300, kReportStatistics, CSize(1000, 760)));
    m_dialog->SetForegroundWindow();
    struct Shot {
        const char* png;
        std::function<void()> arrange;
    };
    const Shot shots[] = {
        {"report-preview-100.png", [] {}},
        {"report-preview-page-width.png", [&] { Command(*m_dialog, ID_PREVIEW_PAGE_WIDTH); }},
        {"report-preview-pages.png",
         [&] { m_dialog->SendMessage(kPagesPicked, MAKEWPARAM(3, 2), 0); }},
        {"report-preview-last-page.png",
         [&] {
             Command(*m_dialog, ID_PREVIEW_ZOOM_60);
             Command(*m_dialog, ID_PREVIEW_LAST_PAGE);
             Command(*m_dialog, ID_PREVIEW_HAND_TOOL);
         }},
    };
    for (const Shot& shot : shots) {
        shot.arrange();
        Settle(500);
        CRect rect;
        m_dialog->GetWindowRect(&rect);
        EXPECT_TRUE(SaveScreenPng(rect, shot.png)) << shot.png;
    }
    // The toolbar's buttons, with the hand checked.
    CRect bar;
    m_dialog->GetToolBar().GetWindowRect(&bar);
    bar.right = bar.left + 420;
    EXPECT_TRUE(SaveScreenPng(bar, "report-preview-toolbar.png"));
    // The page shows white with the report's black title.
    CRect report;
    Report().GetWindowRect(&report);
    CCanvas canvas(report.Width(), report.Height());
    CaptureScreen(canvas, report);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255), CRect(0, 0, report.Width(), report.Height())), 1000);
}
