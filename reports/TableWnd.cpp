// TableWnd.cpp: CTableWnd, the grid popup in which the user picks a number of
// columns and rows.
#include "TableWnd.h"

#include "Dc.h"
#include "WinApp.h"

#include <algorithm>
#include <cstdio>

namespace {

// Registered once per instance; RegisterPickerClass finds it with GetClassInfoA on later calls.
const char kClassName[] = "SIZE_CLASS";
const int kCell = 22;
const int kFrame = 2;
// Room below the cells for the label.
const int kLabelStrip = 20;
const UINT kLabelId = 500;
// COLORREF is 0x00BBGGRR, so this fill is RGB(0, 0, 128), a dark blue.
const COLORREF kSelectedFill = 0x800000;

// True when the class already exists or is registered now; ERROR_CLASS_ALREADY_EXISTS also counts
// as success.
bool RegisterPickerClass() {
    const HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(instance, kClassName, &wc))
        return true;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    // The Win32 convention for a system colour as class brush is its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

BEGIN_MESSAGE_MAP(CTableWnd, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CTableWnd::CTableWnd(int maxColumns, int maxRows, int columns, int rows, UINT message)
    : m_maxColumns(std::max(maxColumns, 1)), m_maxRows(std::max(maxRows, 1)),
      m_columns(std::min(std::max(columns, 1), m_maxColumns)),
      m_rows(std::min(std::max(rows, 1), m_maxRows)), m_message(message) {
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Tahoma");
}

// Closes a popup that is already open, then starts again from nothing selected, at the size of the
// grid as it is now.
BOOL CTableWnd::Show(CWnd* parent, CPoint screenPoint) {
    if (m_hWnd != nullptr)
        Close();
    if (!RegisterPickerClass())
        return FALSE;
    m_selectedColumns = 0;
    m_selectedRows = 0;
    m_captured = false;
    m_hWndNotify = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
    const CSize size = GetWindowSize();
    // The parent's window is the owner, so the popup stays above it.
    if (!CreateEx(0, kClassName, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, screenPoint.x,
                  screenPoint.y, size.cx, size.cy, m_hWndNotify, nullptr))
        return FALSE;
    // The label comes after the window because GetLabelRect reads the window's client area.
    if (!m_label.Create("Cancel", WS_CHILD | WS_VISIBLE | SS_CENTER, GetLabelRect(), this,
                        kLabelId)) {
        Close();
        return FALSE;
    }
    m_label.SetFont(&m_font, FALSE);
    return TRUE;
}

CSize CTableWnd::GetWindowSize() const {
    // For 5 x 4 cells: width 22*5 + 2*2 = 114, height 22*4 + 2 + 2 + 20 = 112.
    return CSize(kCell * m_columns + 2 * kFrame, kCell * m_rows + kFrame + 2 + kLabelStrip);
}

CRect CTableWnd::GetGridRect() const {
    // The label strip belongs to the grid area: over it the row under the point
    // is capped at the last row, so that only the frame and the outside cancel.
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kFrame, kFrame);
    return client;
}

CRect CTableWnd::GetLabelRect() const {
    CRect client;
    GetClientRect(&client);
    // The label sits 2 pixels inside the bottom 20-pixel strip, 16 pixels high.
    return CRect(client.left + 2, client.bottom - 18, client.right - 2, client.bottom - 2);
}

void CTableWnd::SetSelection(int columns, int rows) {
    // Skips relabelling and repainting while the mouse stays over the same cell.
    if (columns == m_selectedColumns && rows == m_selectedRows)
        return;
    m_selectedColumns = columns;
    m_selectedRows = rows;
    char text[48] = "Cancel";
    if (columns > 0 && rows > 0)
        std::snprintf(text, sizeof text, "  %d x %d ", columns, rows);
    m_label.SetWindowText(text);
    // Only the cells are invalidated; the label repaints its own text.
    CRect cells(kFrame, kFrame, kFrame + kCell * m_columns, kFrame + kCell * m_rows);
    InvalidateRect(&cells, FALSE);
}

void CTableWnd::FitToGrid() {
    const CSize size = GetWindowSize();
    // SWP_NOMOVE keeps the top-left corner where Show put it, so the window grows right and down.
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_label.MoveWindow(GetLabelRect());
    Invalidate(FALSE);
}

void CTableWnd::Close() {
    // DestroyWindow can bring WM_KILLFOCUS or WM_ACTIVATE, whose handlers call Close again;
    // m_closing makes those calls return at once.
    if (m_closing || m_hWnd == nullptr)
        return;
    m_closing = true;
    if (m_captured) {
        m_captured = false;
        ::ReleaseCapture();
    }
    DestroyWindow();
    m_closing = false;
}

void CTableWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    CRect frame = client;
    // The two nested 3D rectangles are the kFrame-wide border around the cells.
    dc.Draw3dRect(&frame, ::GetSysColor(COLOR_BTNSHADOW), RGB(0, 0, 0));
    frame.DeflateRect(1, 1);
    dc.Draw3dRect(&frame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));

    CBrush border;
    border.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            CRect cell(kFrame + kCell * c, kFrame + kCell * r, kFrame + kCell * (c + 1),
                       kFrame + kCell * (r + 1));
            // Each cell is drawn one pixel smaller on every side, leaving gaps between cells.
            cell.DeflateRect(1, 1);
            const bool selected = r < m_selectedRows && c < m_selectedColumns;
            dc.FillSolidRect(&cell, selected ? kSelectedFill : RGB(255, 255, 255));
            dc.FrameRect(&cell, &border);
        }

    CRect label = GetLabelRect();
    label.InflateRect(1, 1);
    dc.Draw3dRect(&label, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

BOOL CTableWnd::OnEraseBkgnd(CDC* /*pDC*/) {
    // OnPaint fills the whole client area.
    return TRUE;
}

void CTableWnd::OnMouseMove(UINT flags, CPoint point) {
    const CRect grid = GetGridRect();
    // While dragging, each move past the right or bottom edge adds at most one column and one row,
    // up to the maxima.
    if ((flags & MK_LBUTTON) != 0 && m_captured) {
        // Above or left of the cells, the drag shows no selection, which a button release turns
        // into a cancel.
        if (point.x < grid.left || point.y < grid.top) {
            SetSelection(0, 0);
            return;
        }
        bool grown = false;
        if (point.x >= grid.right && m_columns < m_maxColumns) {
            ++m_columns;
            grown = true;
        }
        if (point.y >= grid.bottom && m_rows < m_maxRows) {
            ++m_rows;
            grown = true;
        }
        if (grown)
            FitToGrid();
    } else if (!grid.PtInRect(point)) {
        SetSelection(0, 0);
        return;
    }
    // x = 50 gives (50 - 2) / 22 + 1 = 3 columns; over the label strip the row is capped at
    // m_rows.
    SetSelection(std::min<int>((point.x - kFrame) / kCell + 1, m_columns),
                 std::min<int>((point.y - kFrame) / kCell + 1, m_rows));
}

void CTableWnd::OnLButtonDown(UINT /*flags*/, CPoint point) {
    if (!GetGridRect().PtInRect(point)) {
        Close();
        return;
    }
    // Capture keeps mouse moves coming once the drag leaves the window, which is how the grid
    // grows.
    SetCapture();
    m_captured = true;
}

void CTableWnd::OnLButtonUp(UINT /*flags*/, CPoint /*point*/) {
    // Read before Close, which destroys the window; the choice packs columns in the low word and
    // rows in the high word.
    const bool chosen = m_captured && m_selectedColumns >= 1 && m_selectedRows >= 1;
    const WPARAM choice = MAKEWPARAM(m_selectedColumns, m_selectedRows);
    const HWND notify = m_hWndNotify;
    Close();
    if (chosen && notify != nullptr)
        ::PostMessageA(notify, m_message, choice, 0);
}

void CTableWnd::OnKillFocus(CWnd* /*pNewWnd*/) {
    Close();
}

void CTableWnd::OnActivate(UINT state, CWnd* /*pWndOther*/, BOOL /*minimized*/) {
    // Activating another window dismisses the popup like a click outside it.
    if (state == WA_INACTIVE)
        Close();
}
