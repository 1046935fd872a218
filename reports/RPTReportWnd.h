// RPTReportWnd.h: CRPTReportWnd, the window of the report preview that owns a
// report (its components, pages and export descriptors, held in a
// CReportModel), shows its pages as a scrollable grid at a zoom, tracks the
// current page, hands mouse events and searches to the components, runs the
// export walk and prints.
#pragma once

#include "ReportModel.h"

#include "Wnd.h"

#include <string>
#include <vector>

class CDC;
class CFindReplaceDialog;
struct CPrintInfo;

// Code of the WM_NOTIFY that tells the owner the current page changed.
const UINT kReportPageChanged = 19791;

// What that WM_NOTIFY carries: the header, then the current page (1-based).
struct SReportPageNotify {
    NMHDR hdr;
    int page;
};

class CRPTReportWnd : public CWnd {
public:
    // Registers the window class "RPTReportWnd" unless it exists already.
    CRPTReportWnd();
    ~CRPTReportWnd() override;

    // Creates the window with the class, the style plus WS_TABSTOP.
    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    // The report: see CReportModel. The window owns what it is given.
    CReportDataStore& GetContent() { return m_model.GetContent(); }
    void AddComponent(int section, CComponent* component);
    void SetConvertDescriptor(int format, CConvertDescriptor* descriptor);
    CConvertDescriptor* GetConvertDescriptor(int format) const;
    void SetLandscape(int landscape);
    // Paginates once, then sets the scroll ranges; returns 1.
    int Paginate();
    // Lays out the first pages at once and the rest in steps while the window
    // waits for input, telling the owner after each step (as it does of a page
    // change), so that the page count it reads grows until the pagination is
    // done. Printing, exporting, the search and the last page wait for the
    // whole. A window not made yet paginates at once.
    void PaginateInSteps(int firstPages);
    bool IsPaginated() const { return m_model.IsPaginated(); }
    // The export walk over the whole pagination; 0 when no descriptor is
    // registered for the format or the export did not reach its file (the
    // descriptor's GetError says why).
    int Export(int format);
    const CReportModel& GetModel() const { return m_model; }
    // The report, for its builder to fill before it is laid out.
    CReportModel& GetModel() { return m_model; }

    int GetPageCount() const;
    // 1-based.
    int GetCurrentPage() const { return m_currentPage; }
    // zoom x 100 + 0.5, truncated.
    int GetZoomPercent() const;
    double GetZoom() const { return m_zoom; }
    void ZoomIn();
    void ZoomOut();
    // Nothing changes for a percentage outside 10 to 300.
    void SetZoomPercent(double percent);
    void ZoomPageWidth();
    void ZoomTextWidth();
    // Fits the columns to the client width and the rows to its height, and
    // shows no more columns than asked for until the zoom changes again.
    void ZoomToColumns(int columns, int rows);
    void FirstPage();
    void LastPage();
    void NextPage();
    void PrevPage();
    void SetPageColour(COLORREF colour);
    void SetZoomTool(int on);
    void SetHandTool(int on);
    // Creates the modeless find dialog when none is open and returns it; the
    // caller opens it.
    CFindReplaceDialog* ShowFindDialog();
    // Runs one search step: mode 0 resets, 1 searches down, 2 up; non-zero when
    // a component found the text.
    int FindText(const std::string& text, int matchCase, int wholeWord, int mode);
    // Prints through the print dialog, or directly on the default printer; 0
    // when there is no printer to print on or the print job failed, otherwise
    // 1 (also on cancel).
    int Print(BOOL direct);

    // The page under a client point (0-based) with its on-screen rectangle, or -1.
    int HitTestPage(CPoint point, CRect* pageRect = nullptr) const;
    int GetScrollPositionV() const { return m_posV; }
    int GetScrollPositionH() const { return m_posH; }

protected:
    virtual void BeginPrinting(CDC* pDC, CPrintInfo* pInfo, int firstPage, int lastPage);
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);

    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHScroll(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg UINT OnGetDlgCode();
    afx_msg LRESULT OnFindReplace(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // The pages on screen: page size at the zoom, columns, rows and the shift
    // that centres the grid.
    struct SGrid {
        CSize page{0, 0};
        int columns = 1;
        int rows = 0;
        int shift = 0;
    };
    // Where one page lies on screen and which of its lines show.
    struct SPageSpot {
        int index = -1;
        CRect rect{0, 0, 0, 0};
        int top = 0;    // first line of the page that shows
        int height = 0; // how many lines show
    };

    // Paginates on until the report has the pages (or all of its pages), then
    // brings the new pages into the view and tells the owner.
    void PaginateTo(int pages);
    void FinishPagination();
    // Marks the current page and sets the scroll ranges after a pagination.
    void ShowPagination();

    CSize GetClientSize() const;
    // The size of a page at the zoom, also before there is a page.
    CSize GetZoomedPageSize() const;
    SGrid GetGrid() const;
    // 0-based; the offset is how far the first visible row is scrolled up.
    int GetFirstVisible(int* offset) const;
    // Lays the visible pages out as the painting does.
    std::vector<SPageSpot> GetVisiblePages() const;
    void SetScrollRanges();
    void UpdateScrollBar(int bar);
    // One scroll request (SB_* code) of a bar; a vertical one makes the first
    // visible page current and tells the owner.
    void ScrollBy(int bar, int request, int trackPosition);
    void ScrollVerticalTo(int position);
    // columnLimit: the most columns the grid shows, 0 for as many as fit.
    void SetZoom(double zoom, int columnLimit = 0);
    // zoom +/- 0.1 in 10 % steps from 10 % to 300 %.
    void ZoomStep(int direction);
    void Magnify();
    // Sets the zoom and scrolls the current page's row to the top.
    void ZoomKeepingPage(double zoom, int columnLimit);
    // Moves the highlight to the page (1-based) and repaints; with notify the
    // owner hears of a change.
    void ChangeCurrentPage(int page, bool notify);
    // Makes the page (0-based) current, scrolling its row into view when it
    // does not show.
    void ShowPage(int index);
    // WM_NOTIFY kReportPageChanged with the current page, to the owner.
    void NotifyOwner();
    // Hands a mouse message to every placement of the page under the point.
    void DispatchMouse(UINT message, UINT flags, CPoint point);
    void ShowToolCursor(UINT id) const;
    SReportDrawContext MakeDrawContext(const CReportPage& page) const;
    // The last hit on the screen; false when it does not show.
    bool GetHitScreenRect(CRect& rect) const;
    // Scrolls the last hit into the window when it lies outside; its page
    // stays current.
    void ScrollHitIntoView();
    // Moves the find dialog off the last hit when it covers it.
    void MoveOffHit(CWnd* dialog) const;

    // Scroll ranges (0 to range) of the bars.
    int m_rangeV = 0;
    int m_rangeH = 0;
    // Nesting of SetScrollRanges through the resizing its bars cause.
    int m_layoutDepth = 0;

    CReportModel m_model;
    int m_posV = 0;
    int m_posH = 0;
    double m_zoom = 1.0;
    int m_columnLimit = 0;
    int m_currentPage = 1;
    // The colour the user gave the pages, for pages laid out later; none yet.
    bool m_pageColourSet = false;
    COLORREF m_pageColour = 0;
    int m_zoomTool = 0;
    int m_handTool = 0;
    int m_dragging = 0;
    CPoint m_lastMouse{0, 0};
    CFindReplaceDialog* m_pFindDialog = nullptr;
    // The last hit of the search: its component (not owned), where that
    // component's search stood then, and its page (0-based).
    CComponent* m_lastHit = nullptr;
    SSearchMark m_lastHitMark;
    int m_lastHitPage = -1;
    CSize m_printerSize{0, 0};
    CSize m_printPageSize{0, 0};
};
