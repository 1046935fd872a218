// Tests of the report preview with real mouse and keyboard input: the arrow
// of a drop-down button opens its menu below the button and the entry clicked
// runs, a click on a check button checks it once, and Return and Escape typed
// in the preview leave it open.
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
