// Tests of the report preview with real mouse and keyboard input: the arrow
// of a drop-down button opens its menu below the button and the entry clicked
// runs, a click on a check button checks it once, Return and Escape typed in
// the preview leave it open, Find shows its hit beside its dialog and says
// when none is left, and "3 x 2" pages shows six whole pages.
#include "PreviewFixture.h"

#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"

using namespace PreviewFixture;

namespace {

CAnsweringApp theApp;

class ReportPreviewInputTest : public CPreviewTest {
protected:
    ReportPreviewInputTest() : CPreviewTest(theApp) {}

    // The button's rectangle on the screen.
    CRect ButtonRect(UINT id) {
        CRect rect;
        m_dialog->GetToolBar().GetRect(static_cast<int>(id), &rect);
        m_dialog->GetToolBar().ClientToScreen(&rect);
        return rect;
    }
    void ClickAt(CPoint point) {
        SendMouseMove(point);
        SendLeftClick();
        Settle(200);
    }
};

} // namespace

TEST_F(ReportPreviewInputTest, TheZoomArrowOpensItsMenuBelowTheButtonInput) {
    ASSERT_TRUE(Open());
    m_dialog->SetForegroundWindow();
    Settle(300);
    const CRect button = ButtonRect(ID_PREVIEW_ZOOM);
    bool seen = false;
    CUiScript script([] { ::EndMenu(); }, {[&] {
                         HWND hMenuWnd = OwnMenuWindow();
                         if (hMenuWnd == nullptr)
                             return false;
                         Settle(200);
                         seen = true;
                         CRect menu;
                         ::GetWindowRect(hMenuWnd, &menu);
                         EXPECT_EQ(button.left, menu.left);
                         EXPECT_EQ(button.bottom, menu.top);
                         CRect shot = menu;
                         shot.UnionRect(&shot, &button);
                         SaveScreenPng(shot, "report-preview-zoom-menu.png");
                         // "40%", the sixth entry.
                         HMENU hMenu =
                             reinterpret_cast<HMENU>(::SendMessageA(hMenuWnd, MN_GETHMENU, 0, 0));
                         CRect entry;
                         EXPECT_TRUE(::GetMenuItemRect(nullptr, hMenu, 5, &entry));
                         SendMouseMove(entry.CenterPoint());
                         SendLeftClick();
                         return true;
                     }});
    // The arrow is the right end of the button.
    ClickAt(CPoint(button.right - 4, button.CenterPoint().y));
    PumpUntil(
        [&] { return script.Finished() && m_dialog->GetZoomCommand() != ID_PREVIEW_ZOOM_100; });
    EXPECT_TRUE(seen);
    EXPECT_EQ(ID_PREVIEW_ZOOM_40, m_dialog->GetZoomCommand());
    EXPECT_EQ(40, Report().GetZoomPercent());
    EXPECT_EQ(Status(1, Report().GetPageCount(), 40), StatusTexts(*m_dialog));
    // The button itself applies the entry again after a zoom step.
    ClickAt(ButtonRect(ID_PREVIEW_ZOOM_IN).CenterPoint());
    EXPECT_EQ(50, Report().GetZoomPercent());
    ClickAt(CPoint(button.left + 6, button.CenterPoint().y));
    EXPECT_EQ(40, Report().GetZoomPercent());
}

TEST_F(ReportPreviewInputTest, AClickOnACheckButtonChecksItOnceInput) {
    ASSERT_TRUE(Open());
    m_dialog->SetForegroundWindow();
    Settle(300);
    CToolBarCtrl& bar = m_dialog->GetToolBar();
    ClickAt(ButtonRect(ID_PREVIEW_HAND_TOOL).CenterPoint());
    EXPECT_TRUE(bar.IsButtonChecked(ID_PREVIEW_HAND_TOOL));
    ClickAt(ButtonRect(ID_PREVIEW_ZOOM_TOOL).CenterPoint());
    EXPECT_FALSE(bar.IsButtonChecked(ID_PREVIEW_HAND_TOOL));
    EXPECT_TRUE(bar.IsButtonChecked(ID_PREVIEW_ZOOM_TOOL));
    ClickAt(ButtonRect(ID_PREVIEW_ZOOM_TOOL).CenterPoint());
    EXPECT_FALSE(bar.IsButtonChecked(ID_PREVIEW_ZOOM_TOOL));
    EXPECT_FALSE(bar.IsButtonChecked(ID_PREVIEW_HAND_TOOL));
}

TEST_F(ReportPreviewInputTest, ReturnAndEscapeTypedInThePreviewLeaveItOpenInput) {
    ASSERT_TRUE(Open());
    m_dialog->SetForegroundWindow();
    Report().SetFocus();
    Settle(300);
    for (WORD key : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SendKeyTap(key);
        Settle(200);
        EXPECT_TRUE(::IsWindowVisible(m_dialog->m_hWnd)) << key;
    }
    ASSERT_NE(nullptr, m_dialog->GetReportWnd());
    // The close box closes it.
    CRect window;
    m_dialog->GetWindowRect(&window);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    ClickAt(CPoint(window.right - caption / 2 - ::GetSystemMetrics(SM_CXFRAME),
                   window.top + ::GetSystemMetrics(SM_CYFRAME) + caption / 2));
    EXPECT_EQ(nullptr, m_dialog->GetSafeHwnd());
    EXPECT_EQ(nullptr, m_dialog->GetReportWnd());
}

namespace {

// The highlight of a search hit, a table cell's fill.
const COLORREF kHitFill = RGB(0xFF, 0xFF, 0xC8);

// The pixels of the hit's fill on the screen within rect: their count and the
// rectangle around them.
int HitOnScreen(const CRect& rect, CRect& around) {
    CCanvas canvas(rect.Width(), rect.Height());
    CaptureScreen(canvas, rect);
    DIBSECTION section = {};
    ::GetObjectA(canvas.bitmap.GetSafeHandle(), sizeof section, &section);
    const auto* pixels = static_cast<const DWORD*>(section.dsBm.bmBits);
    const DWORD fill =
        (GetRValue(kHitFill) << 16) | (GetGValue(kHitFill) << 8) | GetBValue(kHitFill);
    int count = 0;
    around.SetRectEmpty();
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) {
            if ((pixels[y * rect.Width() + x] & 0xFFFFFF) != fill)
                continue;
            const CRect pixel(rect.left + x, rect.top + y, rect.left + x + 1, rect.top + y + 1);
            if (count++ == 0)
                around = pixel;
            else
                around.UnionRect(&around, &pixel);
        }
    return count;
}

} // namespace

// Find, typed into and pressed with the mouse: the first hit (a row of the
// calls table) is shown beside the find dialog, not under it; Find Next past
// the last hit says that there is none and keeps the hit marked.
TEST_F(ReportPreviewInputTest, FindShowsItsHitBesideTheDialogAndSaysWhenNoneIsLeftInput) {
    ASSERT_TRUE(Open(100, kReportStatistics, CSize(1000, 760)));
    m_dialog->SetForegroundWindow();
    Settle(300);
    ClickAt(ButtonRect(ID_PREVIEW_FIND).CenterPoint());
    HWND hFind = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        hFind = FindThreadDialog(m_dialog->m_hWnd);
        return hFind != nullptr && ::IsWindowVisible(hFind);
    }));
    Settle(300);
    ::SetDlgItemTextA(hFind, 0x480, "call1.zel"); // the "Find what" box
    CRect findNext;
    ::GetWindowRect(::GetDlgItem(hFind, IDOK), &findNext);
    ClickAt(findNext.CenterPoint());
    CRect window, hit, box;
    m_dialog->GetWindowRect(&window);
    CRect shot;
    EXPECT_TRUE(PumpUntil([&] { return HitOnScreen(window, hit) > 0; }));
    Settle(500);
    const int shown = HitOnScreen(window, hit);
    ::GetWindowRect(hFind, &box);
    shot.UnionRect(&window, &box);
    SaveScreenPng(shot, "report-preview-find-hit.png");
    // The whole cell shows: wider than its text, and clear of the dialog.
    EXPECT_GT(shown, 500);
    EXPECT_GT(hit.Width(), 100);
    CRect around = hit, overlap;
    around.InflateRect(2, 2);
    EXPECT_FALSE(overlap.IntersectRect(&around, &box))
        << "hit " << hit.left << "," << hit.top << " dialog " << box.left << "," << box.top;

    // No further hit: a message, and the hit stays marked where it was.
    ASSERT_TRUE(m_app.m_prompts.empty());
    ::GetWindowRect(::GetDlgItem(hFind, IDOK), &findNext);
    ClickAt(findNext.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return !m_app.m_prompts.empty(); }));
    EXPECT_EQ(std::vector<std::string>{"Cannot find \"call1.zel\""}, m_app.m_prompts);
    Settle(300);
    CRect after;
    EXPECT_EQ(shown, HitOnScreen(window, after));
    EXPECT_EQ(hit, after);
    ::SendMessageA(hFind, WM_COMMAND, IDCANCEL, 0);
}

// The pages picker's "3 x 2", chosen with the mouse, shows three columns of
// pages in two rows, each page whole; in a window wider than high, no more
// columns than chosen.
TEST_F(ReportPreviewInputTest, ThreeByTwoPagesShowsSixWholePagesInput) {
    ASSERT_TRUE(Open(300, kReportStatistics, CSize(1200, 700)));
    ASSERT_GE(Report().GetPageCount(), 6);
    m_dialog->SetForegroundWindow();
    Settle(300);
    ClickAt(ButtonRect(ID_PREVIEW_PAGES).CenterPoint());
    HWND hPicker = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (HWND hWnd = ::FindWindowExA(nullptr, nullptr, nullptr, nullptr); hWnd != nullptr;
             hWnd = ::FindWindowExA(nullptr, hWnd, nullptr, nullptr))
            if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId() &&
                ::IsWindowVisible(hWnd) && ::GetWindow(hWnd, GW_OWNER) == m_dialog->m_hWnd)
                hPicker = hWnd;
        return hPicker != nullptr;
    }));
    Settle(200);
    // Grid cells of 22 pixels two in from the corner: the third column of the
    // second row.
    CRect picker;
    ::GetWindowRect(hPicker, &picker);
    const double before = Report().GetZoom();
    const CPoint cell(picker.left + 2 + 22 * 2 + 11, picker.top + 2 + 22 * 1 + 11);
    SendMouseMove(cell);
    Settle(100);
    SendLeftClick();
    EXPECT_TRUE(PumpUntil([&] { return Report().GetZoom() != before; }));
    Settle(500);
    CRect window;
    m_dialog->GetWindowRect(&window);
    SaveScreenPng(window, "report-preview-3x2.png");

    CRect client;
    Report().GetClientRect(&client);
    const CSize page = Report().GetModel().GetPage(0)->GetPageSize(Report().GetZoom());
    const int shift = (client.Width() - (page.cx + 20) * 3) / 2;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const CRect expected(
            CPoint(shift + 20 + n % 3 * (page.cx + 20), 20 + n / 3 * (page.cy + 20)), page);
        CRect shownRect;
        EXPECT_EQ(n, Report().HitTestPage(expected.CenterPoint(), &shownRect));
        EXPECT_EQ(expected, shownRect);
        EXPECT_TRUE(client.PtInRect(shownRect.TopLeft()));
        EXPECT_LE(shownRect.right, client.right);
        EXPECT_LE(shownRect.bottom, client.bottom);
    }
}
