// TableWnd.h: CTableWnd, the small popup of the report preview's toolbar in
// which the user drags over a grid to pick a number of columns and rows.
#pragma once

#include "Gdi.h"
#include "Static.h"
#include "Wnd.h"

class CTableWnd : public CWnd {
public:
    // The grid grows up to maxColumns x maxRows while the user drags past its
    // edges; the choice is posted to the parent as message, with the rows in
    // the high word and the columns in the low word of the first parameter.
    CTableWnd(int maxColumns, int maxRows, int columns, int rows, UINT message);

    // Opens the popup with its top-left corner at the screen point and nothing
    // selected; false when the window cannot be made.
    BOOL Show(CWnd* parent, CPoint screenPoint);

    int GetGridColumns() const { return m_columns; }
    int GetGridRows() const { return m_rows; }
    int GetSelectedColumns() const { return m_selectedColumns; }
    int GetSelectedRows() const { return m_selectedRows; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivate(UINT state, CWnd* pWndOther, BOOL minimized);
    DECLARE_MESSAGE_MAP()

private:
    // The window around the grid of m_columns x m_rows cells and the label strip.
    CSize GetWindowSize() const;
    // Where the mouse picks: the client area less its 2-pixel frame.
    CRect GetGridRect() const;
    CRect GetLabelRect() const;
    void SetSelection(int columns, int rows);
    // Grows the window to the grid size and moves the label along.
    void FitToGrid();
    void Close();

    int m_maxColumns;
    int m_maxRows;
    int m_columns;
    int m_rows;
    UINT m_message;
    int m_selectedColumns = 0;
    int m_selectedRows = 0;
    bool m_captured = false;
    bool m_closing = false;
    HWND m_hWndNotify = nullptr;
    CFont m_font;
    CStatic m_label;
};
