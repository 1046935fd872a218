// test_TableWnd.cpp: the size picker popup: its painting, its selection by
// mouse moves, growing while dragged, and the choice it posts to its parent.
#include "native/gtest.h"

#include "reports/TableWnd.h"
#include "tests/support/Canvas.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include <string>
#include <vector>

namespace {

const UINT kPicked = 32868;

// The preview stand-in: a top-level window that keeps the choices posted to it.
class CPickHost : public CWnd {
public:
    bool Make() {
        return CreateEx(0, AfxRegisterWndClass(0), "Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                        40, 500, 400, nullptr, nullptr) != FALSE;
    }
    std::vector<WPARAM> picks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kPicked) {
            picks.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string LabelText(CTableWnd& picker) {
    char text[64] = "";
    ::GetDlgItemTextA(picker.m_hWnd, 500, text, sizeof text);
    return text;
}

CRect WindowRect(CWnd& wnd) {
    CRect rect;
    ::GetWindowRect(wnd.m_hWnd, &rect);
    return rect;
}

// The screen point in the middle of grid cell (column, row).
CPoint CellOnScreen(CTableWnd& picker, int column, int row) {
    const CRect rect = WindowRect(picker);
    return CPoint(rect.left + 2 + 22 * column + 11, rect.top + 2 + 22 * row + 11);
}

LPARAM ClientPoint(int x, int y) {
    return MAKELPARAM(x, y);
}

COLORREF ScreenPixel(const CPoint& point) {
    HDC screen = ::GetDC(nullptr);
    const COLORREF color = ::GetPixel(screen, point.x, point.y);
    ::ReleaseDC(nullptr, screen);
    return color;
}

bool IsOpen(CTableWnd& picker) {
    return picker.m_hWnd != nullptr && ::IsWindow(picker.m_hWnd);
}

} // namespace

// The popup's frame, its cells white or dark blue as selected, and its label;
// mouse moves without the button select what lies under them; losing the
// activation closes the popup, which can be shown again.
TEST(TableWnd, PaintsGridAndSelectionScreen) {
    CPickHost host;
    ASSERT_TRUE(host.Make());
    CTableWnd picker(16, 16, 3, 3, kPicked);
    ASSERT_TRUE(picker.Show(&host, CPoint(300, 200)));
    EXPECT_EQ(CRect(300, 200, 370, 290), WindowRect(picker));
    EXPECT_EQ("Cancel", LabelText(picker));
    EXPECT_EQ(0, picker.GetSelectedColumns());

    picker.SendMessage(WM_MOUSEMOVE, 0, ClientPoint(2 + 22 + 5, 2 + 22 + 20));
    EXPECT_EQ(2, picker.GetSelectedColumns());
    EXPECT_EQ(2, picker.GetSelectedRows());
    EXPECT_EQ("  2 x 2 ", LabelText(picker));
    Settle(300);

    const CPoint origin = WindowRect(picker).TopLeft();
    auto at = [&](int x, int y) { return ScreenPixel(CPoint(origin.x + x, origin.y + y)); };
    struct SPixel {
        int x, y;
        COLORREF color;
    } pixels[] = {
        {0, 0, ::GetSysColor(COLOR_BTNSHADOW)},
        {69, 89, RGB(0, 0, 0)},
        {1, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
        {68, 30, ::GetSysColor(COLOR_BTNSHADOW)},
        {2, 2, ::GetSysColor(COLOR_BTNFACE)},
        {3, 3, ::GetSysColor(COLOR_BTNSHADOW)},
        {13, 13, RGB(0, 0, 128)},     // cell (0, 0)
        {35, 35, RGB(0, 0, 128)},     // cell (1, 1)
        {57, 13, RGB(255, 255, 255)}, // cell (2, 0)
        {13, 57, RGB(255, 255, 255)}, // cell (0, 2)
        // The label's sunken frame.
        {1, 80, ::GetSysColor(COLOR_BTNSHADOW)},
        {68, 88, ::GetSysColor(COLOR_BTNHIGHLIGHT)},
    };
    for (const SPixel& p : pixels)
        EXPECT_EQ(p.color, at(p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_TRUE(SaveScreenPng(WindowRect(picker), "TableWnd.png"));

    // The label strip is part of the grid area: over it every row is picked.
    // Over the 2-pixel frame, and with the button flag but no press in the
    // grid, the selection is off.
    struct SMove {
        int x, y;
        int columns, rows;
        const char* label;
    } moves[] = {
        {30, 80, 2, 3, "  2 x 3 "}, {67, 87, 3, 3, "  3 x 3 "}, {1, 40, 0, 0, "Cancel"},
        {2, 2, 1, 1, "  1 x 1 "},   {68, 40, 0, 0, "Cancel"},   {30, 88, 0, 0, "Cancel"},
    };
    for (const SMove& move : moves) {
        picker.SendMessage(WM_MOUSEMOVE, 0, ClientPoint(move.x, move.y));
        EXPECT_EQ(move.columns, picker.GetSelectedColumns()) << move.x << ", " << move.y;
        EXPECT_EQ(move.rows, picker.GetSelectedRows()) << move.x << ", " << move.y;
        EXPECT_EQ(move.label, LabelText(picker)) << move.x << ", " << move.y;
    }
    picker.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(90, 30));
    EXPECT_EQ(0, picker.GetSelectedColumns());
    EXPECT_EQ(3, picker.GetGridColumns());
    picker.SendMessage(WM_MOUSEMOVE, 0, ClientPoint(60, 60));
    EXPECT_EQ(3, picker.GetSelectedColumns());
    EXPECT_EQ(3, picker.GetSelectedRows());

    ::SetActiveWindow(host.m_hWnd);
    PumpPending();
    EXPECT_FALSE(IsOpen(picker));
    ASSERT_TRUE(picker.Show(&host, CPoint(320, 210)));
    EXPECT_TRUE(IsOpen(picker));
    EXPECT_EQ(0, picker.GetSelectedColumns());
    EXPECT_EQ("Cancel", LabelText(picker));
    EXPECT_TRUE(host.picks.empty());
}

// A drag past the right and bottom edges grows the grid one cell per move up
// to 16 x 16; the release posts rows and columns. Leaving to the left and
// releasing there, or pressing outside the grid, posts nothing.
TEST(TableWnd, InputDragGrowsTheGridAndPostsTheChoice) {
    CPickHost host;
    ASSERT_TRUE(host.Make());
    CTableWnd picker(16, 16, 3, 3, kPicked);
    // Opens the popup and presses the button over the second cell of the second row.
    auto openAndPress = [&] {
        ASSERT_TRUE(picker.Show(&host, CPoint(300, 150)));
        Settle(200);
        SendMouseMove(CellOnScreen(picker, 1, 1));
        ASSERT_TRUE(PumpUntil([&] { return picker.GetSelectedRows() == 2; }));
        SendMouseButton(MOUSEEVENTF_LEFTDOWN);
        ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == picker.m_hWnd; }));
    };

    ASSERT_NO_FATAL_FAILURE(openAndPress());
    for (int step = 0; step < 20 && IsOpen(picker); ++step) {
        const CRect rect = WindowRect(picker);
        SendMouseMove(CPoint(rect.right + 2, rect.bottom + 2));
        const int columns = picker.GetGridColumns();
        PumpUntil([&] { return picker.GetGridColumns() != columns || columns == 16; });
        PumpPending();
    }
    EXPECT_EQ(16, picker.GetGridColumns());
    EXPECT_EQ(16, picker.GetGridRows());
    EXPECT_EQ(16, picker.GetSelectedColumns());
    EXPECT_EQ(16, picker.GetSelectedRows());
    EXPECT_EQ(CSize(22 * 16 + 4, 22 * 16 + 24), WindowRect(picker).Size());
    EXPECT_EQ("  16 x 16 ", LabelText(picker));
    Settle(200);
    EXPECT_TRUE(SaveScreenPng(WindowRect(picker), "TableWnd-grown.png"));

    SendMouseMove(CellOnScreen(picker, 3, 4));
    ASSERT_TRUE(PumpUntil([&] { return picker.GetSelectedColumns() == 4; }));
    EXPECT_EQ(5, picker.GetSelectedRows());
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !host.picks.empty(); }));
    EXPECT_FALSE(IsOpen(picker));
    EXPECT_EQ(MAKEWPARAM(4, 5), host.picks[0]);

    // Dragged out to the left: nothing is posted.
    ASSERT_NO_FATAL_FAILURE(openAndPress());
    SendMouseMove(CPoint(WindowRect(picker).left - 20, CellOnScreen(picker, 1, 1).y));
    ASSERT_TRUE(PumpUntil([&] { return picker.GetSelectedColumns() == 0; }));
    EXPECT_EQ("Cancel", LabelText(picker));
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(picker); }));

    // A click on the label picks every row of the column above it; the grid
    // keeps the size it grew to.
    ASSERT_TRUE(picker.Show(&host, CPoint(300, 150)));
    Settle(200);
    CRect rect = WindowRect(picker);
    EXPECT_EQ(CSize(22 * 16 + 4, 22 * 16 + 24), rect.Size());
    SendMouseMove(CPoint(rect.left + 30, rect.bottom - 8));
    ASSERT_TRUE(PumpUntil([&] { return picker.GetSelectedRows() == 16; }));
    EXPECT_EQ(2, picker.GetSelectedColumns());
    SendLeftClick();
    ASSERT_TRUE(PumpUntil([&] { return host.picks.size() == 2; }));
    EXPECT_FALSE(IsOpen(picker));
    EXPECT_EQ(MAKEWPARAM(2, 16), host.picks[1]);

    // A press on the frame closes the popup at once and posts nothing.
    ASSERT_TRUE(picker.Show(&host, CPoint(300, 150)));
    Settle(200);
    rect = WindowRect(picker);
    SendMouseMove(CPoint(rect.left + 1, rect.top + 30));
    ASSERT_TRUE(PumpUntil([&] { return LabelText(picker) == "Cancel"; }));
    SendLeftClick();
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(picker); }));
    Settle(200);
    EXPECT_EQ(2u, host.picks.size());
}
