// OXSizeCtrlBar.cpp: COXSizeControlBar.
#include "OXSizeCtrlBar.h"

#include "OXDockTabCtrl.h"
#include "OXDockbarSkin.h"
#include "OXDragDockContext.h"
#include "OXMouseHook.h"
#include "OXSizableMiniDockFrameWnd.h"
#include "OXSizeDockBar.h"
#include "OXSkinnedApp.h"
#include "OXSkins.h"

#include "framework/WinApp.h"

#include <cstdlib>

// Registers the runtime class that IsSizeControlBar tests with IsKindOf.
IMPLEMENT_DYNAMIC(COXSizeControlBar, CControlBar)

// clang-format off
BEGIN_MESSAGE_MAP(COXSizeControlBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_CONTEXTMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_CAPTURECHANGED()
    ON_COMMAND(ID_SIZEBAR_HIDE, &COXSizeControlBar::OnHideBar)
    ON_COMMAND(ID_SIZEBAR_ALLOWDOCKING, &COXSizeControlBar::OnAllowDocking)
    ON_MESSAGE(WM_SIZEBAR_FILLCONTEXTMENU, &COXSizeControlBar::OnFillContextMenu)
    ON_MESSAGE(WM_SIZEBAR_FLOATED, &COXSizeControlBar::OnFloated)
END_MESSAGE_MAP()
// clang-format on

namespace {

// RDW_FRAME is needed because the caption and its buttons sit in the non-client area and are
// painted by PaintNonClientArea on WM_NCPAINT. RDW_UPDATENOW paints them at once instead of
// waiting for the queue.
const UINT kCaptionRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME;

// Bars created with SCBS_AUTODELETE; the array exists while it holds any.
CPtrArray* g_pAutoDeleteBars = nullptr;

// Only windows with a permanent CWnd map to an object, and the dynamic_cast turns every other kind
// of window into null. Handles of foreign windows therefore yield null.
COXSizeControlBar* SizeBarFromHandle(HWND hWnd) {
    CWnd* pWnd = hWnd != nullptr ? CWnd::FromHandlePermanent(hWnd) : nullptr;
    return dynamic_cast<COXSizeControlBar*>(pWnd);
}

// The skins draw hot buttons from the cursor position, so a bar the cursor
// has just left must be redrawn at once to lose its hot look.
void RedrawBarLeft(HWND hWndLast, HWND hWndNow) {
    COXSizeControlBar* pLast = SizeBarFromHandle(hWndLast);
    if (pLast != nullptr && pLast != SizeBarFromHandle(hWndNow))
        pLast->RedrawCaptionButtons();
}

// Declared ahead because g_mouseHook's constructor takes this procedure, while the procedure's
// body forwards to g_mouseHook.
LRESULT CALLBACK SizeBarMouseHook(int nCode, WPARAM wParam, LPARAM lParam);

// The mouse hook shared by all sizeable bars, kept while any bar window lives.
COXMouseHook g_mouseHook(SizeBarMouseHook, RedrawBarLeft, "COXSizeControlBar");

LRESULT CALLBACK SizeBarMouseHook(int nCode, WPARAM wParam, LPARAM lParam) {
    return g_mouseHook.OnHook(nCode, wParam, lParam);
}

// Tab docking is allowed only when a main window exists and answers WM_QUERYTABDOCKING with a
// nonzero value.
BOOL MainWindowAllowsTabDocking() {
    CWnd* pMainWnd = AfxGetMainWnd();
    return pMainWnd != nullptr && pMainWnd->SendMessage(WM_QUERYTABDOCKING) != 0;
}

// Yields null both for a null dock bar and for one whose tab control has no window yet, so callers
// need only test for null.
COXDockTabCtrl* TabsOf(COXSizeDockBar* pDockBar) {
    return pDockBar != nullptr && pDockBar->m_wndTabs.m_hWnd != nullptr ? &pDockBar->m_wndTabs
                                                                        : nullptr;
}

} // namespace

BOOL IsSizeControlBar(const CObject* pObject) {
    return pObject != nullptr && pObject->IsKindOf(RUNTIME_CLASS(COXSizeControlBar));
}

// m_sizeLast and m_nLastFloatState start at values no real window has. The first
// OnWindowPosChanged therefore reports both a size change and a float change (mask 3). Auto-delete
// bars are added to the shared array, which is created on first use.
COXSizeControlBar::COXSizeControlBar(DWORD dwSizeBarStyle)
    : m_sizeFloat(0, 0), m_sizeHorzDock(0, 0), m_sizeVertDock(0, 0), m_sizeBeforeMaximize(0, 0),
      m_dwSavedDockStyle(0), m_dwSizeBarStyle(dwSizeBarStyle), m_sizeLast(65535, 65535),
      m_nLastFloatState(OX_SIZEBAR_NOT_YET_SHOWN), m_bCaptionDragging(FALSE), m_bDragPending(FALSE),
      m_nLastTabIndex(-1), m_rectCaption(0, 0, 0, 0), m_rectCloseBtn(0, 0, 0, 0),
      m_rectResizeBtn(0, 0, 0, 0), m_ptDragOffset(0, 0), m_bFramed(FALSE),
      m_nPressedButton(OX_SIZEBAR_NOBUTTON), m_bMaximized(FALSE), m_bActive(FALSE),
      m_ptCaptionDown(0, 0), m_pOwnSkin(nullptr), m_bHookUser(FALSE) {
    if (m_dwSizeBarStyle & SCBS_AUTODELETE) {
        if (g_pAutoDeleteBars == nullptr)
            g_pAutoDeleteBars = new CPtrArray;
        g_pAutoDeleteBars->Add(this);
    }
}

COXSizeControlBar::~COXSizeControlBar() {
    // The window goes while this object is still whole, so that WM_DESTROY
    // reaches OnDestroy and the hook count stays right.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    // The array is searched backwards for this bar's entry and is deleted once it is empty,
    // leaving g_pAutoDeleteBars null again. DestroyAutoDeleteBars depends on that.
    if ((m_dwSizeBarStyle & SCBS_AUTODELETE) && g_pAutoDeleteBars != nullptr) {
        for (INT_PTR i = g_pAutoDeleteBars->GetSize() - 1; i >= 0; --i) {
            if (g_pAutoDeleteBars->GetAt(i) == this) {
                g_pAutoDeleteBars->RemoveAt(i);
                break;
            }
        }
        if (g_pAutoDeleteBars->GetSize() == 0) {
            delete g_pAutoDeleteBars;
            g_pAutoDeleteBars = nullptr;
        }
    }
    // The bar owns its private skin, if any.
    delete m_pOwnSkin;
    // CControlBar's destructor deletes the dock context.
}

// Only bars whose top-level frame is pFrame have their windows destroyed. Any registered bar left
// without a live window is then deleted, whatever its frame.
void COXSizeControlBar::DestroyAutoDeleteBars(CFrameWnd* pFrame) {
    if (g_pAutoDeleteBars == nullptr)
        return;
    // Deleting a bar removes it from the array (and the last one deletes the
    // array), so the walk runs backwards and re-reads the array each time.
    for (INT_PTR i = g_pAutoDeleteBars->GetSize() - 1; g_pAutoDeleteBars != nullptr && i >= 0;
         --i) {
        // Skips an index the array no longer reaches after earlier deletions shrank it.
        if (i >= g_pAutoDeleteBars->GetSize())
            continue;
        auto* pBar = static_cast<COXSizeControlBar*>(g_pAutoDeleteBars->GetAt(i));
        if (pBar->m_hWnd != nullptr && ::IsWindow(pBar->m_hWnd) &&
            pBar->GetTopLevelFrame() == pFrame)
            pBar->DestroyWindow();
        // The destructor takes the bar out of g_pAutoDeleteBars.
        if (pBar->m_hWnd == nullptr || !::IsWindow(pBar->m_hWnd))
            delete pBar;
    }
}

BOOL COXSizeControlBar::Create(CWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID, DWORD dwStyle,
                               const RECT& rect) {
    // Forwards to the full overload with no window class and no create context.
    return Create(nullptr, lpszTitle, dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL COXSizeControlBar::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                               const RECT& rect, CWnd* pParentWnd, UINT nID,
                               CCreateContext* pContext) {
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect rectBar(rect);
    // Example: with a parent client area of 800x600, the default rectangle becomes 400,450 to
    // 800,600, a 400x150 bar. The vertical dock size swaps the two sides to 150x400.
    if (rectBar == CFrameWnd::rectDefault && pParentWnd != nullptr) {
        // Right half, bottom quarter of the parent's client area.
        pParentWnd->GetClientRect(&rectBar);
        rectBar.left = rectBar.right - rectBar.right / 2;
        rectBar.top = rectBar.bottom - rectBar.bottom / 4;
    }
    m_sizeFloat = rectBar.Size();
    m_sizeHorzDock = rectBar.Size();
    m_sizeVertDock = CSize(rectBar.Height(), rectBar.Width());
    // WS_CLIPCHILDREN keeps the bar's background painting off its child windows.
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle | WS_CLIPCHILDREN, rectBar,
                        pParentWnd, nID, pContext);
}

// Docking uses a COXDragDockContext instead of the base class's context. It is created once, and
// EnableDocking(0) keeps it. The owner defaults to the parent window.
void COXSizeControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
    if (m_pDockContext == nullptr)
        m_pDockContext = new COXDragDockContext(this);
    if (m_hWndOwner == nullptr)
        SetOwner(GetParent());
}

// Returns the stored sizes as they are: the float size while floating, otherwise the horizontal or
// vertical dock size. bStretch is ignored.
CSize COXSizeControlBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL bHorz) {
    if (IsFloating())
        return m_sizeFloat;
    return bHorz ? m_sizeHorzDock : m_sizeVertDock;
}

// Used as a periodic focus check. The bar is active while the focus is on it or on one of its
// descendants. Passing FALSE leaves other bars' states alone.
void COXSizeControlBar::OnUpdateCmdUI(CFrameWnd* /*pTarget*/, BOOL /*bDisableIfNoHndler*/) {
    HWND hFocus = ::GetFocus();
    BOOL bActive = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    if (bActive != m_bActive)
        SetActive(bActive, FALSE);
}

// A bar with no dock bar counts as floating, as does one carrying CBRS_FLOATING.
BOOL COXSizeControlBar::IsBarFloating() const {
    return m_pDockBar == nullptr || (m_dwStyle & CBRS_FLOATING) != 0;
}

COXDockbarSkin* COXSizeControlBar::GetDockbarSkin() {
    return OXGetElementSkin<COXDockbarSkinClassic>(&COXSkin::GetDockbarSkin, m_pOwnSkin);
}

void COXSizeControlBar::UpdateCaptionRects() {
    GetDockbarSkin()->LayoutCaption(this);
}

// Draws straight into the window DC outside WM_NCPAINT, so the mouse hook and OnMouseMove can
// refresh only the two buttons.
void COXSizeControlBar::RedrawCaptionButtons() {
    CWindowDC dc(this);
    COXSkinXP::CCursorSample cursor;
    DrawCloseButton(&dc);
    DrawResizeButton(&dc);
}

BOOL COXSizeControlBar::DrawCaptionArea(CDC* pDC) {
    GetDockbarSkin()->DrawGripper(pDC, this);
    return TRUE;
}

BOOL COXSizeControlBar::DrawCloseButton(CDC* pDC) {
    GetDockbarSkin()->DrawCloseButton(pDC, this);
    return TRUE;
}

BOOL COXSizeControlBar::DrawResizeButton(CDC* pDC) {
    GetDockbarSkin()->DrawResizeButton(pDC, this);
    return TRUE;
}

// Overridable hook with an empty body. In nMask, bit 1 means the size changed and bit 2 means the
// floating state changed.
void COXSizeControlBar::OnBarSizeChanged(int /*nWidth*/, int /*nHeight*/, BOOL /*bFloating*/,
                                         int /*nMask*/) {}

// A CWindowDC has its origin at the window's top-left corner, so both rectangles are shifted to
// that origin. Excluding the client rectangle keeps every drawing call in the frame. Example: if
// the window starts at -2,-20 in client coordinates, the client rectangle moves by +2,+20.
void COXSizeControlBar::PaintNonClientArea() {
    CWindowDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    ScreenToClient(&rectWindow);
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    dc.ExcludeClipRect(&rectClient);
    dc.IntersectClipRect(&rectWindow);

    COXDockbarSkin* pSkin = GetDockbarSkin();
    COXSkinXP::CCursorSample cursor;
    pSkin->DrawNonClientArea(&dc, rectWindow, this);
    // The caption rectangles are laid out before the buttons are drawn, and the button hit tests
    // in OnLButtonDown and OnMouseMove read them too.
    UpdateCaptionRects();
    if (HasGripper())
        DrawCaptionArea(&dc);
    if (HasCloseButton())
        DrawCloseButton(&dc);
    if (HasResizeButton())
        DrawResizeButton(&dc);
    // The frame lies one pixel outside the client rectangle, inside the non-client border.
    if (m_bFramed) {
        CBrush brush(pSkin->GetBorderColor());
        CRect rectFrame(rectClient);
        rectFrame.InflateRect(1, 1);
        dc.FrameRect(&rectFrame, &brush);
    }
}

// Returns the tab control only when it actually lists this bar.
COXDockTabCtrl* COXSizeControlBar::GetOwningTabCtrl() const {
    COXDockTabCtrl* pTabs = TabsOf(dynamic_cast<COXSizeDockBar*>(m_pDockBar));
    return pTabs != nullptr && pTabs->FindBar(const_cast<COXSizeControlBar*>(this)) >= 0 ? pTabs
                                                                                         : nullptr;
}

// The resize button works only for a bar docked in a sizeable dock bar that has no tabbed bars and
// shares its row with at least one other bar.
BOOL COXSizeControlBar::CanResize() {
    auto* pDockBar = dynamic_cast<COXSizeDockBar*>(m_pDockBar);
    if (pDockBar == nullptr)
        return FALSE;
    COXDockTabCtrl* pTabs = TabsOf(pDockBar);
    if (pTabs != nullptr && pTabs->GetItemCount() > 0)
        return FALSE;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    return pDockBar->CountOtherBarsInRow(this, rectWindow) > 0;
}

// Redraws the resize button only when the state really changes.
void COXSizeControlBar::SetMaximizedState(BOOL bMaximized) {
    if (bMaximized == m_bMaximized)
        return;
    m_bMaximized = bMaximized;
    RedrawWindow(&m_rectResizeBtn, nullptr, kCaptionRedraw);
}

void COXSizeControlBar::SetActive(BOOL bActive, BOOL bDeactivateOthers) {
    m_bActive = bActive;
    CFrameWnd* pFrame = IsBarFloating() ? GetTopLevelFrame() : GetParentFrame();
    if (pFrame == nullptr)
        pFrame = m_pDockSite;

    auto focusIsInBar = [this]() {
        HWND hFocus = ::GetFocus();
        return hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    };
    // Moves the focus down the first-child chain (the bar, then its first child, then that child's
    // first child, and so on) until the focus is inside the bar, or the chain ends.
    if (bActive && !focusIsInBar()) {
        for (HWND hWnd = m_hWnd; hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_CHILD)) {
            ::SetFocus(hWnd);
            if (focusIsInBar())
                break;
        }
    }
    // The other bars are deactivated with bDeactivateOthers FALSE, so the walk does not recurse.
    if (bActive && bDeactivateOthers && pFrame != nullptr) {
        POSITION pos = pFrame->m_listControlBars.GetHeadPosition();
        while (pos != nullptr) {
            auto* pOther = dynamic_cast<COXSizeControlBar*>(
                static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos)));
            if (pOther != nullptr && pOther != this && pOther->IsActive())
                pOther->SetActive(FALSE, FALSE);
        }
    }
    RedrawWindow(&m_rectCaption, nullptr, kCaptionRedraw);
}

void COXSizeControlBar::ShowBar(BOOL bShow) {
    // Compares the values as booleans, because BOOL values other than 1 can still mean true.
    if ((IsVisible() != FALSE) == (bShow != FALSE))
        return;
    CFrameWnd* pFrame = m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
    auto* pDockBar = dynamic_cast<COXSizeDockBar*>(m_pDockBar);
    COXDockTabCtrl* pTabs = TabsOf(pDockBar);
    if (bShow) {
        // A bar held in a tab control is shown by selecting its tab rather than through the frame.
        if (COXDockTabCtrl* pOwning = GetOwningTabCtrl()) {
            pOwning->SetCurSel(pOwning->FindBar(this));
            pOwning->ShowCurrentBar();
            return;
        }
        if (pFrame != nullptr)
            pFrame->ShowControlBar(this, TRUE, TRUE);
        // The bar goes back into the tabs only when hiding recorded a tab index and at least two
        // bars share its place. If it is already listed there, its tab is selected instead.
        if (pTabs != nullptr && m_nLastTabIndex != -1 &&
            pDockBar->CountBarsAtSamePlace(this) >= 2) {
            int nIndex = pTabs->FindBar(this);
            if (nIndex < 0) {
                pTabs->InsertBar(this, m_nLastTabIndex, TRUE);
            } else {
                pTabs->SetCurSel(nIndex);
                pTabs->ShowCurrentBar();
            }
        }
        return;
    }
    if (pFrame != nullptr)
        pFrame->ShowControlBar(this, FALSE, TRUE);
    // Records the bar's tab position before taking it out, so that ShowBar(TRUE) can put it back.
    // A bar that is not listed records -1.
    if (pTabs != nullptr && pTabs->GetItemCount() > 0) {
        m_nLastTabIndex = pTabs->FindBar(this);
        pTabs->RemoveBar(this);
    }
}

// Maps where the cursor lies along the caption onto the floating width, so the floated bar appears
// under the cursor at the same relative point. Example: float width 200, caption length 100,
// cursor 30 along gives x = 60, which is then clamped to 5..180.
void COXSizeControlBar::CalcDragOffset(CPoint ptClient) {
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    ScreenToClient(&rectWindow);
    const BOOL bFloating = IsBarFloating();
    int nAlong = 0;
    int nLength = 0;
    int y = 0;
    // Docked on the top or bottom, the caption is measured from the window's bottom edge, and the
    // cursor's x becomes the offset across it.
    if ((m_dwStyle & CBRS_ORIENT_HORZ) != 0 && !bFloating) {
        // The caption of a bar docked on the top or bottom runs upwards.
        nAlong = rectWindow.bottom - ptClient.y;
        nLength = rectWindow.Height();
        y = ptClient.x - rectWindow.left;
    } else {
        nAlong = ptClient.x - rectWindow.left;
        nLength = rectWindow.Width();
        y = ptClient.y - rectWindow.top;
    }
    int x =
        nLength != 0 ? static_cast<int>(static_cast<double>(m_sizeFloat.cx) * nAlong / nLength) : 0;
    if (x < 5)
        x = 5;
    if (x > m_sizeFloat.cx - 20)
        x = m_sizeFloat.cx - 20;
    // A docked caption gives no useful vertical position, so a fixed 10 pixels is used.
    if (!bFloating)
        y = 10;
    m_ptDragOffset = CPoint(x, y);
}

// A WM_COMMAND that this window's OnCommand handles returns 1 without passing through the base
// class's WindowProc.
LRESULT COXSizeControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && OnCommand(wParam, lParam))
        return 1;
    return CControlBar::WindowProc(message, wParam, lParam);
}

int COXSizeControlBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (CControlBar::OnCreate(lpcs) == -1)
        return -1;
    // Each bar window counts once as a hook user. m_bHookUser makes OnDestroy release that count
    // exactly once.
    g_mouseHook.AddUser();
    m_bHookUser = TRUE;
    return 0;
}

void COXSizeControlBar::OnDestroy() {
    if (m_bHookUser) {
        m_bHookUser = FALSE;
        g_mouseHook.RemoveUser();
    }
    CControlBar::OnDestroy();
}

// Validating the whole client area stops WM_PAINT from repeating, since nothing is drawn here.
void COXSizeControlBar::OnPaint() {
    // The content is the derived bar's children; the caption is non-client.
    ::ValidateRect(m_hWnd, nullptr);
}

// Only the clip box is filled, with the button-face colour.
BOOL COXSizeControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    pDC->GetClipBox(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void COXSizeControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
    // The skin trims rgrc[0] after the base class has, making room for its caption and border.
    GetDockbarSkin()->CalcNonClientSize(bCalcValidRects, &lpncsp->rgrc[0], this);
}

void COXSizeControlBar::OnNcPaint() {
    PaintNonClientArea();
}

// When docked, every point in the window reports HTCLIENT. Caption clicks therefore arrive as
// client mouse messages, which are tested against the caption button rectangles.
LRESULT COXSizeControlBar::OnNcHitTest(CPoint point) {
    if (!IsBarFloating()) {
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        if (rectWindow.PtInRect(point))
            return HTCLIENT;
    }
    return CControlBar::OnNcHitTest(point);
}

BOOL COXSizeControlBar::OnSetCursor(CWnd* pWnd, UINT /*nHitTest*/, UINT /*message*/) {
    // Other windows keep their own cursors; only the bar itself gets the arrow.
    if (pWnd != this)
        return FALSE;
    ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32512))); // IDC_ARROW
    return TRUE;
}

// Docked bars handle the caption buttons themselves, and they arm a live drag when tab docking is
// allowed. Floating bars, and clicks on no button without tab docking, fall through to the base
// class.
void COXSizeControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!IsBarFloating()) {
        m_nPressedButton = OX_SIZEBAR_NOBUTTON;
        if (m_rectCloseBtn.PtInRect(point)) {
            SetCapture();
            m_nPressedButton = OX_SIZEBAR_CLOSEBTN;
            RedrawWindow(&m_rectCloseBtn, nullptr, kCaptionRedraw);
            return;
        }
        if (m_rectResizeBtn.PtInRect(point)) {
            // A press on a disabled resize button is swallowed and does not reach the base class.
            if (!CanResize())
                return;
            SetCapture();
            m_nPressedButton = OX_SIZEBAR_RESIZEBTN;
            RedrawWindow(&m_rectResizeBtn, nullptr, kCaptionRedraw);
            return;
        }
        if (MainWindowAllowsTabDocking()) {
            // The live caption drag starts once the mouse has moved far enough.
            m_ptCaptionDown = point;
            m_bDragPending = TRUE;
            return;
        }
    }
    CControlBar::OnLButtonDown(nFlags, point);
}

void COXSizeControlBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (::GetCapture() == m_hWnd) {
        // While the mouse is captured, the pressed button becomes whichever button is under the
        // cursor, or none. OnLButtonUp acts on that value.
        int nButton = OX_SIZEBAR_NOBUTTON;
        if (m_rectCloseBtn.PtInRect(point))
            nButton = OX_SIZEBAR_CLOSEBTN;
        else if (m_rectResizeBtn.PtInRect(point) && CanResize())
            nButton = OX_SIZEBAR_RESIZEBTN;
        if (nButton != m_nPressedButton)
            m_nPressedButton = nButton;
    }
    RedrawCaptionButtons();

    if (!m_bCaptionDragging) {
        // A pending drag lives only as long as the press that began it.
        if (m_bDragPending && (nFlags & MK_LBUTTON) == 0)
            m_bDragPending = FALSE;
        // The drag starts once the cursor moves more than 3 pixels along either axis. Example:
        // pressed at 10,10, the drag begins at 14,10.
        if (m_bDragPending && (std::abs(point.x - m_ptCaptionDown.x) > 3 ||
                               std::abs(point.y - m_ptCaptionDown.y) > 3)) {
            m_bDragPending = FALSE;
            CalcDragOffset(point);
            m_bCaptionDragging = TRUE;
            // The capture keeps moves outside the bar coming here for the rest of the drag.
            SetCapture();
            ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32646))); // IDC_SIZEALL
            return;
        }
        Default();
        return;
    }
    CaptionDragTo(point);
}

void COXSizeControlBar::EndCaptionDrag() {
    m_bCaptionDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// One step of the live caption drag: the bar itself floats at the cursor or
// docks into the sizeable dock bar under it.
void COXSizeControlBar::CaptionDragTo(CPoint point) {
    CPoint ptScreen(point);
    ClientToScreen(&ptScreen);
    CWnd* pMainWnd = AfxGetMainWnd();
    CFrameWnd* pFrame = pMainWnd != nullptr ? pMainWnd->AsFrameWnd() : nullptr;
    if (pFrame == nullptr) {
        EndCaptionDrag();
        return;
    }
    // Let the windows uncovered by the last move repaint first. A quit request
    // met here is left for the application's loop and ends the drag.
    MSG msg;
    // Only WM_PAINT messages are pumped here; other input stays queued until the drag step
    // returns.
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
        if (!::GetMessageA(&msg, nullptr, WM_PAINT, WM_PAINT)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            EndCaptionDrag();
            return;
        }
        ::DispatchMessageA(&msg);
    }
    // Without a dock context the bar floats with its corner at the cursor, with no drag offset.
    if (m_pDockContext == nullptr) {
        pFrame->FloatControlBar(this, ptScreen, CBRS_ALIGN_TOP);
        return;
    }
    COXSizeDockBar* pTarget = COXSizeDockBar::FindDockBarAt(ptScreen, this);
    // Holding Ctrl forces floating even over a dock bar. The bar leaves its tab control first.
    if (pTarget == nullptr || ::GetKeyState(VK_CONTROL) < 0) {
        if (COXDockTabCtrl* pTabs = TabsOf(dynamic_cast<COXSizeDockBar*>(m_pDockBar)))
            pTabs->RemoveBar(this);
        pFrame->FloatControlBar(this, ptScreen - m_ptDragOffset, CBRS_ALIGN_TOP);
        return;
    }
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The docking rectangle keeps the bar's current size with its top-left corner at the cursor.
    CRect rectDock(ptScreen, rectWindow.Size());
    pTarget->DockBarAtRect(this, &rectDock);
}

void COXSizeControlBar::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
    m_bDragPending = FALSE;
    if (m_bCaptionDragging) {
        EndCaptionDrag();
        return;
    }
    // The pressed button is redrawn in its released state before the release is judged.
    int nPressed = m_nPressedButton;
    m_nPressedButton = OX_SIZEBAR_NOBUTTON;
    if (nPressed == OX_SIZEBAR_CLOSEBTN)
        RedrawWindow(&m_rectCloseBtn, nullptr, kCaptionRedraw);
    else if (nPressed == OX_SIZEBAR_RESIZEBTN)
        RedrawWindow(&m_rectResizeBtn, nullptr, kCaptionRedraw);

    // Without capture there was no button press or drag, so the message goes to default
    // processing.
    if (::GetCapture() != m_hWnd) {
        Default();
        return;
    }
    ::ReleaseCapture();
    // A button acts only if the release lands on the button that is recorded as pressed.
    if (nPressed == OX_SIZEBAR_CLOSEBTN && m_rectCloseBtn.PtInRect(point)) {
        ShowBar(FALSE);
    } else if (m_pDockBar != nullptr && nPressed == OX_SIZEBAR_RESIZEBTN &&
               m_rectResizeBtn.PtInRect(point)) {
        if (auto* pDockBar = dynamic_cast<COXSizeDockBar*>(m_pDockBar))
            pDockBar->MaximizeBar(this, !m_bMaximized);
    }
}

void COXSizeControlBar::OnCaptureChanged(CWnd* pWnd) {
    // Whoever took the capture gets the rest of the press.
    m_bDragPending = FALSE;
    // Capture taken again by this same window, as CaptionDragTo's callers do with SetCapture,
    // keeps the drag alive.
    if (m_bCaptionDragging && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd))
        m_bCaptionDragging = FALSE;
    CControlBar::OnCaptureChanged(pWnd);
}

void COXSizeControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Double-clicks on a tool, or while not docked, get the base class's handling.
    if (m_pDockBar == nullptr || OnToolHitTest(point, nullptr) != -1) {
        CControlBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    auto* pDockBar = dynamic_cast<COXSizeDockBar*>(m_pDockBar);
    COXDockTabCtrl* pTabs = TabsOf(pDockBar);
    // The bar leaves its tab control before docking is toggled, so it floats alone.
    if (pTabs != nullptr && MainWindowAllowsTabDocking() && pTabs->FindBar(this) >= 0)
        pTabs->RemoveBar(this);
    if (m_pDockContext != nullptr)
        m_pDockContext->ToggleDocking();
}

void COXSizeControlBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CControlBar::OnWindowPosChanged(lpwndpos);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CSize size = rectWindow.Size();
    const int nFloatState = IsBarFloating() ? OX_SIZEBAR_FLOATING : OX_SIZEBAR_DOCKED;
    // Example: the first call after creation sees both a new size and a new floating state, giving
    // mask 3.
    int nMask = (size != m_sizeLast ? 1 : 0) | (nFloatState != m_nLastFloatState ? 2 : 0);
    if (nMask != 0) {
        m_sizeLast = size;
        m_nLastFloatState = nFloatState;
        OnBarSizeChanged(size.cx, size.cy, nFloatState, nMask);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    UpdateCaptionRects();
    // Any position or size change clears the maximized look of the resize button.
    if (m_bMaximized)
        SetMaximizedState(FALSE);
}

void COXSizeControlBar::OnContextMenu(CWnd* pWnd, CPoint point) {
    if ((m_dwSizeBarStyle & SCBS_CONTEXTMENU) == 0) {
        CControlBar::OnContextMenu(pWnd, point);
        return;
    }
    CMenu menu;
    if (!menu.CreatePopupMenu()) {
        TRACE("COXSizeControlBar::OnContextMenu: no popup menu made.\n");
        return;
    }
    // The menu is filled by a message sent to this window, so a derived bar can supply its own
    // items by handling it.
    SendMessage(WM_SIZEBAR_FILLCONTEXTMENU, 0, reinterpret_cast<LPARAM>(menu.m_hMenu));
    // The bar owns the popup, so the chosen command reaches its ON_COMMAND handlers.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
    menu.DestroyMenu();
}

void COXSizeControlBar::OnSysCommand(UINT nID, LPARAM lParam) {
    CControlBar::OnSysCommand(nID, lParam);
}

// Hides the bar at once through the frame. Unlike ShowBar, it does not take the bar out of a tab
// control.
void COXSizeControlBar::OnHideBar() {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr)
        pFrame = m_pDockSite;
    if (pFrame != nullptr)
        pFrame->ShowControlBar(this, FALSE, FALSE);
}

void COXSizeControlBar::OnAllowDocking() {
    // Turning docking off first saves the dock style and floats a docked bar. Turning it on
    // restores the saved style.
    if (m_dwDockStyle & CBRS_ALIGN_ANY) {
        m_dwSavedDockStyle = m_dwDockStyle;
        if (!IsBarFloating() && m_pDockContext != nullptr)
            m_pDockContext->ToggleDocking();
        EnableDocking(0);
    } else {
        EnableDocking(m_dwSavedDockStyle);
    }
}

LRESULT COXSizeControlBar::OnFillContextMenu(WPARAM /*wParam*/, LPARAM lParam) {
    HMENU hMenu = reinterpret_cast<HMENU>(lParam);
    const BOOL bDocking = (m_dwDockStyle & CBRS_ALIGN_ANY) != 0;
    // The Allow Docking item appears while docking is on, or while a saved style could switch it
    // back on. It is checked only while docking is on.
    if (bDocking || m_dwSavedDockStyle != 0) {
        CString strAllow;
        if (!strAllow.LoadString(ID_SIZEBAR_ALLOWDOCKING))
            strAllow = "Allow Docking"; // the program's resources lack the text
        ::AppendMenuA(hMenu, MF_STRING | (bDocking ? MF_CHECKED : MF_UNCHECKED),
                      ID_SIZEBAR_ALLOWDOCKING, strAllow);
    }
    CString strHide;
    if (!strHide.LoadString(ID_SIZEBAR_HIDE))
        strHide = "Hide";
    ::AppendMenuA(hMenu, MF_STRING | MF_UNCHECKED, ID_SIZEBAR_HIDE, strHide);
    return 1;
}

LRESULT COXSizeControlBar::OnFloated(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    // Only a COXSizableMiniDockFrameWnd parent is told to fit itself to the bar.
    if (auto* pFrame = dynamic_cast<COXSizableMiniDockFrameWnd*>(GetParentFrame()))
        pFrame->AdaptToBar();
    return 1;
}
