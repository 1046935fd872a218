// OXMenuBar.cpp: COXMenuBar's creation, buttons, metrics, layout, the MDI
// child's icon and buttons, and the mouse.
#include "OXMenuBar.h"

#include "OXMenuBarKeys.h"
#include "OXMenuSkin.h"
#include "OXMouseHook.h"
#include "OXSkinnedApp.h"
#include "OXToolbarSkin.h"

#include "Common/TraceLog.h"
#include "framework/Dc.h"
#include "framework/DockBar.h"
#include "framework/Exception.h"
#include "framework/MDIFrameWnd.h"
#include "framework/Menu.h"
#include "framework/MiniFrameWnd.h"

#include <algorithm>

namespace {

// The MDI buttons: an 18-pixel square, each button 2 pixels inside it on the
// sides away from the bar's start; restore sits 18 pixels before close and
// minimise 16 before restore; the reserve starts at 2 and ends 6 past them.
const int kMDIButtonSquare = 18;
const int kMDIButtonInset = 2;
const int kRestoreStep = 18;
const int kMinimizeStep = 16;
const int kReserveStart = 2;
const int kReserveEnd = 6;
// Gap kept between the docked buttons and the MDI buttons and icon.
const int kMDIAreaGap = 14;
// Added to the button height for the bar height.
const int kBarHeightExtra = 3;
// The widest text of a vertical bar gets this much around it.
const int kVertTextExtra = 8;

} // namespace

IMPLEMENT_DYNAMIC(COXMenuBar, COXCoolToolBar)

HWND COXMenuBar::s_hWndFocusBeforeSurfing = nullptr;
COXMouseHook COXMenuBar::s_mouseHook(&COXMenuBar::MouseHookProc, &COXMenuBar::OnHookMouseMoved,
                                     "COXMenuBar");

// clang-format off
BEGIN_MESSAGE_MAP(COXMenuBar, COXCoolToolBar)
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_SETTINGCHANGE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCMOUSEMOVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &COXMenuBar::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_OX_MENUBAR_OPENITEM, &COXMenuBar::OnOpenItem)
    ON_MESSAGE(WM_OX_MENUBAR_REOPENPENDING, &COXMenuBar::OnReopenPending)
    ON_NOTIFY_REFLECT(TBN_DROPDOWN, &COXMenuBar::OnDropDown)
    ON_UPDATE_COMMAND_UI_RANGE(0, 0xFFFF, &COXMenuBar::OnUpdateMenuItem)
END_MESSAGE_MAP()
// clang-format on

COXMenuBar::COXMenuBar()
    : m_hWindowMenu(nullptr), m_hMenu(nullptr), m_nOpenItem(-1), m_nNextItem(-1),
      m_nJustClosedItem(-1), m_nPendingItem(-1), m_bStretch(FALSE), m_bBackToSurfing(FALSE),
      m_bFullWidth(TRUE), m_pFrame(nullptr), m_nPressedMDIButton(OX_MENUBAR_NONE),
      m_bSurfing(FALSE), m_bMetricsInitialised(FALSE), m_pMenuSkin(nullptr),
      m_bLayoutInProgress(FALSE), m_bHookUser(FALSE) {
    // Throws from the constructor, so no bar object exists on an older common-controls library and
    // the caller has to catch the exception.
    if (GetComCtlVersion() < OX_COMCTL_VERSION_471) {
        KWTRACE_ERROR(("In order to use Menu Bar in your application you have to have "
                       "comctl32.dll v 4.71 or higher installed\n"));
        AfxThrowNotSupportedException();
    }
    // All borders start at zero; UpdateMenuMetrics sets the top and bottom ones once there are
    // buttons to measure.
    SetBorders(0, 0, 0, 0);
}

COXMenuBar::~COXMenuBar() {
    // The popups made by loads belong to their menus' items; those menus may
    // have gone already (taking the popups along), so only live ones are
    // destroyed, innermost (last made) first.
    for (auto it = m_arrBuiltPopups.rbegin(); it != m_arrBuiltPopups.rend(); ++it) {
        if (::IsMenu(*it))
            CMenuHandle(*it).DestroyMenu();
    }
    // The bar owns m_pMenuSkin and deletes it with itself.
    delete m_pMenuSkin;
}

BOOL COXMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The default image and button sizes apply only when none were set before Create.
    if (m_sizeImage.cx == 0 || m_sizeImage.cy == 0) {
        m_sizeImage = CSize(16, 15);
        m_sizeButton = CSize(23, 22);
    }
    if (!COXCoolToolBar::Create(pParentWnd, dwStyle, nID))
        return FALSE;
    SetDropDownArrow(FALSE);
    // Menu buttons carry no images (iBitmap is -1), so a zero bitmap size keeps the toolbar from
    // reserving room for one.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    CString strCaption;
    if (!strCaption.LoadString(ID_OX_MENUBAR_CAPTION))
        strCaption = "Menu"; // the program's resources lack the caption
    SetWindowText(strCaption);
    // The parent is kept as the frame; GetFrameWnd, GetMDIFrame, ShowBar and CalcLayout all start
    // from it.
    m_pFrame = pParentWnd;
    return TRUE;
}

// ---------------------------------------------------------------------------
// The menu and its buttons

int COXMenuBar::GetItemCount() const {
    if (m_hMenu == nullptr || !::IsMenu(m_hMenu))
        return 0;
    // GetMenuItemCount gives -1 on failure, which is clamped to 0 here.
    return std::max(::GetMenuItemCount(m_hMenu), 0);
}

CString COXMenuBar::GetMenuItemText(int nIndex) const {
    CString strText;
    // An index out of range yields an empty string rather than a failed call.
    if (m_hMenu != nullptr && nIndex >= 0 && nIndex < GetItemCount())
        CMenuHandle(m_hMenu).GetMenuString(static_cast<UINT>(nIndex), strText, MF_BYPOSITION);
    return strText;
}

// Setting the current handle again returns TRUE without rebuilding the buttons.
BOOL COXMenuBar::SetMenu(HMENU hMenu) {
    if (hMenu == m_hMenu)
        return TRUE;
    // The state is saved under the old handle before m_hMenu changes; after the assignment it
    // would be saved under the new menu.
    SaveStateIfChanged(m_hMenu);
    m_hMenu = hMenu;
    if (m_hMenu != nullptr && IsCustomizable(TRUE))
        LoadStateOnShow();
    return RebuildButtons(TRUE);
}

BOOL COXMenuBar::RebuildButtons(BOOL bRedraw) {
    // m_bInsideInsertDelete is TRUE exactly while this method deletes or adds the toolbar's
    // buttons.
    m_bInsideInsertDelete = TRUE;
    // Button 0 is deleted again and again until the toolbar has none left and the message returns
    // 0.
    while (SendMessage(TB_DELETEBUTTON, 0) != 0) {
    }
    m_bInsideInsertDelete = FALSE;
    // The mnemonic map is rebuilt from scratch; when two items share a mnemonic, the later index
    // overwrites the earlier one, e.g. "&File" at 0 and "&Format" at 3 leave 'F' mapped to 3.
    m_mapMnemonics.clear();
    // The icon of a maximised MDI child is refreshed without a redraw, because the redraw comes at
    // the end of this method.
    UpdateMDIChildIcon(FALSE);

    BOOL bResult = TRUE;
    if (m_hMenu != nullptr) {
        if (!::IsMenu(m_hMenu)) {
            bResult = FALSE; // emptied; a dead handle shows nothing
        } else {
            const int nCount = GetItemCount();
            std::vector<TBBUTTON> buttons(static_cast<size_t>(nCount));
            for (int i = 0; i < nCount; ++i) {
                const CString strText = GetMenuItemText(i);
                const TCHAR chMnemonic = OXMenuMnemonic(strText);
                if (chMnemonic != 0)
                    m_mapMnemonics[chMnemonic] = i;
                TBBUTTON& button = buttons[static_cast<size_t>(i)];
                button = TBBUTTON();
                button.iBitmap = -1;
                // A button's command id is its menu position plus 1; OnUpdateMenuItem and
                // UpdateButtonWidths undo or rely on that offset.
                button.idCommand = i + 1;
                button.fsState = TBSTATE_ENABLED;
                button.fsStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
                button.dwData = static_cast<DWORD_PTR>(i);
                // An item with empty text keeps string index -1 and so shows no label.
                button.iString = -1;
                if (!strText.IsEmpty()) {
                    // One string as a double-zero-terminated list.
                    std::vector<char> list(static_cast<size_t>(strText.GetLength()) + 2, '\0');
                    std::copy(strText.GetString(), strText.GetString() + strText.GetLength(),
                              list.begin());
                    button.iString =
                        SendMessage(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(list.data()));
                }
            }
            if (nCount > 0) {
                m_bInsideInsertDelete = TRUE;
                // All buttons are added in one message; a failure there makes the whole rebuild
                // return FALSE.
                bResult = SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(nCount),
                                      reinterpret_cast<LPARAM>(buttons.data())) != 0;
                m_bInsideInsertDelete = FALSE;
            }
        }
    }

    // Runs only at the first rebuild; later font and border changes come through OnSettingChange.
    if (!m_bMetricsInitialised) {
        UpdateMenuMetrics(FALSE);
        m_bMetricsInitialised = TRUE;
    }
    // Without a menu the bar is hidden and no redraw is requested.
    if (m_hMenu == nullptr) {
        ShowBar(FALSE);
        return bResult;
    }
    if (bRedraw) {
        RedrawToolBar(TRUE, TRUE);
        // Marks the button layout as pending after the redraw.
        m_bDelayedButtonLayout = TRUE;
    }
    ShowBar(TRUE);
    return bResult;
}

BOOL COXMenuBar::RefreshButtons() {
    return RebuildButtons(::IsWindow(m_hWnd));
}

void COXMenuBar::ShowBar(BOOL bShow) {
    if (!::IsWindow(m_hWnd))
        return;
    CFrameWnd* pFrame = GetFrameWnd();
    if (pFrame != nullptr) {
        // Inside a frame the control bar is shown or hidden through the frame, with no delay.
        pFrame->ShowControlBar(this, bShow, FALSE);
        return;
    }
    if (!bShow) {
        ShowWindow(SW_HIDE);
        return;
    }
    if (m_pFrame == nullptr || !::IsWindow(m_pFrame->m_hWnd))
        return;
    CRect rectClient;
    m_pFrame->GetClientRect(&rectClient);
    const CSize size = CalcFixedLayout(TRUE, TRUE);
    // Without a frame the bar spans the parent's client width, starts 2 pixels above its top and
    // takes the height CalcFixedLayout gives.
    SetWindowPos(nullptr, rectClient.left, rectClient.top - 2, rectClient.Width(), size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void COXMenuBar::UpdateMenuMetrics(BOOL bRedraw) {
    m_fontMenu.DeleteObject();
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    // The font follows the system's non-client menu font, which is read again on every call.
    m_fontMenu.CreateFontIndirect(&ncm.lfMenuFont);
    SetFont(&m_fontMenu, bRedraw);
    if (GetCount() > 0) {
        // The toolbar is autosized first; the first button's rectangle then becomes the size of
        // every button.
        SendMessage(TB_AUTOSIZE);
        CRect rectButton;
        SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rectButton));
        SendMessage(TB_SETBUTTONSIZE, 0,
                    MAKELPARAM(static_cast<WORD>(rectButton.Width()),
                               static_cast<WORD>(rectButton.Height())));
        m_sizeButton = rectButton.Size();
        // The bar's height: the button plus kBarHeightExtra, split between the
        // top and bottom borders after the border bits take their share.
        int cyExtra = kBarHeightExtra;
        if ((m_dwStyle & CBRS_BORDER_TOP) != 0)
            cyExtra -= AfxGetAuxData().cyBorder2;
        if ((m_dwStyle & CBRS_BORDER_BOTTOM) != 0)
            cyExtra -= AfxGetAuxData().cyBorder2;
        cyExtra = std::max(cyExtra, 0);
        SetBorders(0, cyExtra - cyExtra / 2, 0, cyExtra / 2);
    }
    SetDefaultTextColor(::GetSysColor(COLOR_MENUTEXT));
    if (bRedraw)
        RedrawToolBar(TRUE, FALSE);
}

COXMenuSkin* COXMenuBar::GetMenuSkin() {
    return OXGetElementSkin<COXMenuSkinClassic>(&COXSkin::GetMenuSkin, m_pMenuSkin);
}

// ---------------------------------------------------------------------------
// Layout

void COXMenuBar::UpdateButtonWidths() {
    const int nCount = GetCount();
    if (nCount <= 0 || !::IsWindow(m_hWnd))
        return;
    // Measured in a memory context: a window's costs some ten Wine server
    // calls to hand out, and the bar is laid out many times.
    CDC dc;
    // When no memory context can be made, the widths stay as they were.
    if (!dc.CreateCompatibleDC(nullptr))
        return;
    CFont* pFont = GetFont();
    CScopedSelect font(dc, pFont != nullptr ? pFont->GetSafeHandle() : m_fontMenu.GetSafeHandle());
    const int nExtra = GetMenuSkin()->GetMenuMetrics()->BarItemExtra;
    // A width of -1 marks an item with empty text, whose button is left at its current size.
    std::vector<int> widths(static_cast<size_t>(nCount), -1);
    int nWidest = 0;
    for (int i = 0; i < nCount; ++i) {
        const CString strText = GetMenuItemText(i);
        if (strText.IsEmpty())
            continue;
        CRect rectText(0, 0, 0, 0);
        // DT_CALCRECT only measures the single-line text; nothing is drawn.
        dc.DrawText(strText, &rectText, DT_CALCRECT | DT_SINGLELINE);
        widths[static_cast<size_t>(i)] = rectText.Width();
        nWidest = std::max(nWidest, rectText.Width() + kVertTextExtra);
    }
    const BOOL bHorz = IsHorzBar();
    for (int i = 0; i < nCount; ++i) {
        if (widths[static_cast<size_t>(i)] < 0)
            continue;
        // Horizontal buttons get text plus the skin's extra, vertical ones all share the widest
        // text plus 8: texts 30 and 50 with an extra of 12 give 42 and 62 across, but 58 and 58
        // down.
        const WORD cx =
            static_cast<WORD>(bHorz ? widths[static_cast<size_t>(i)] + nExtra : nWidest);
        // The toolbar invalidates a button whose size is set, even to the
        // size it has: a Wine server call a button at every layout.
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_SIZE;
        // TB_GETBUTTONINFO looks the button up by command id (position + 1) and returns -1 when
        // none exists; a button already at the wanted width is skipped.
        if (SendMessage(TB_GETBUTTONINFOA, static_cast<WPARAM>(i + 1),
                        reinterpret_cast<LPARAM>(&info)) >= 0 &&
            info.cx == cx)
            continue;
        info.cx = cx;
        SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(i + 1), reinterpret_cast<LPARAM>(&info));
    }
}

CSize COXMenuBar::CalcLayout(DWORD dwMode, int nLength) {
    CSize size = COXCoolToolBar::CalcLayout(dwMode, nLength);
    UpdateButtonWidths();
    // Only a full-width bar that is docked, or a bar with m_bStretch, is widened beyond the base
    // layout.
    if (!((m_bFullWidth && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) != 0) || m_bStretch))
        return size;
    // The extent comes from the first window found among the dock site, the parent frame, m_pFrame
    // and the parent.
    CWnd* pFrame = m_pDockSite;
    if (pFrame == nullptr)
        pFrame = GetParentFrame();
    if (pFrame == nullptr)
        pFrame = m_pFrame;
    if (pFrame == nullptr)
        pFrame = GetParent();
    if (pFrame == nullptr)
        return size;
    CRect rectClient;
    pFrame->GetClientRect(&rectClient);
    const BOOL bHorz = (dwMode & LM_HORZ) != 0;
    int nExtent = bHorz ? rectClient.Width() : rectClient.Height();
    // With dock bars on both sides, the far one spans what the bar may take.
    if (CFrameWnd* pFrameWnd = pFrame->AsFrameWnd()) {
        CControlBar* pNear =
            pFrameWnd->GetControlBar(bHorz ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT);
        CControlBar* pFar =
            pFrameWnd->GetControlBar(bHorz ? AFX_IDW_DOCKBAR_BOTTOM : AFX_IDW_DOCKBAR_RIGHT);
        // With dock bars on both ends of the axis, the far dock bar's size replaces the client
        // extent.
        if (pNear != nullptr && pFar != nullptr) {
            CRect rectFar;
            pFar->GetWindowRect(&rectFar);
            nExtent = bHorz ? rectFar.Width() : rectFar.Height();
        }
    }
    const AUX_DATA& aux = AfxGetAuxData();
    // Two border widths are added to the extent: with a cxBorder2 of 1, an extent of 800 gives a
    // width of 802.
    if (bHorz)
        size.cx = nExtent + 2 * aux.cxBorder2;
    else
        size.cy = nExtent + 2 * aux.cyBorder2;
    return size;
}

CSize COXMenuBar::CalcSize(TBBUTTON* pButtons, int nCount) {
    CSize size = COXCoolToolBar::CalcSize(pButtons, nCount);
    // Floating or undocked bars keep the base size.
    if (m_pDockBar == nullptr || IsFloating())
        return size;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr)
        return size;
    CRect rectClient;
    pFrame->GetClientRect(&rectClient);
    int nLimit = rectClient.Width();
    // With MDI buttons shown, their widths, the icon's width and a 14-pixel gap are taken from the
    // limit: a 1000-pixel client, three 16-pixel buttons and a 16-pixel icon leave 922.
    if (!m_rectClose.IsRectEmpty())
        nLimit -= m_rectClose.Width() + m_rectRestore.Width() + m_rectMinimize.Width() +
                  m_rectIcon.Width() + kMDIAreaGap;
    size.cx = std::min<LONG>(size.cx, nLimit);
    return size;
}

// ---------------------------------------------------------------------------
// The MDI child's icon and buttons

CFrameWnd* COXMenuBar::GetFrameWnd() const {
    // NULL when m_pFrame is not a frame window.
    return m_pFrame != nullptr ? m_pFrame->AsFrameWnd() : nullptr;
}

CMDIFrameWnd* COXMenuBar::GetMDIFrame() const {
    return dynamic_cast<CMDIFrameWnd*>(m_pFrame);
}

CMDIChildWnd* COXMenuBar::GetMaximizedChild() const {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr || !::IsWindow(pFrame->m_hWnd))
        return nullptr;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pChild = pFrame->MDIGetActive(&bMaximized);
    // A child that is active but not maximised counts as none.
    return pChild != nullptr && bMaximized ? pChild : nullptr;
}

void COXMenuBar::UpdateMDIChildIcon(BOOL bRedraw) {
    HICON hIcon = nullptr;
    // The order is: the class's small icon, its large icon, WM_GETICON small, then WM_GETICON big,
    // and last the stock application icon.
    if (CMDIChildWnd* pChild = GetMaximizedChild()) {
        const HWND hChild = pChild->m_hWnd;
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
        if (hIcon == nullptr)
            hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICON));
        // A child that hangs is not waited for.
        for (WPARAM nKind : {static_cast<WPARAM>(ICON_SMALL), static_cast<WPARAM>(ICON_BIG)}) {
            if (hIcon != nullptr)
                break;
            DWORD_PTR dwResult = 0;
            // Each query waits at most one second and gives up at once if the child is hung.
            if (::SendMessageTimeoutA(hChild, WM_GETICON, nKind, 0, SMTO_ABORTIFHUNG, 1000,
                                      &dwResult))
                hIcon = reinterpret_cast<HICON>(dwResult);
        }
        if (hIcon == nullptr)
            hIcon = ::LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WINLOGO));
    }
    // With no maximised child the icon becomes NULL, which turns off the MDI buttons and their
    // reserved area; an unchanged icon is not set again.
    if (hIcon != GetIcon())
        SetIcon(hIcon, bRedraw);
}

// Rectangles are in window coordinates. For a horizontal bar 300 by 24: offset (24-18+1)/2 = 3,
// close (280,3,298,21) deflated to (280,5,296,19), restore (262,5,278,19), minimise
// (246,5,262,19), reserve 2+18+36+6 = 62.
int COXMenuBar::LayoutMDIButtons() {
    m_rectClose.SetRectEmpty();
    m_rectRestore.SetRectEmpty();
    m_rectMinimize.SetRectEmpty();
    CMDIChildWnd* pChild = GetMaximizedChild();
    // The three rectangles are emptied first, so with no icon or no maximised child no MDI button
    // can be hit.
    if (GetIcon() == nullptr || pChild == nullptr || !::IsWindow(m_hWnd))
        return 0;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    const BOOL bHorz = IsHorzBar();
    // Across the bar: the square shrinks to a thin bar, else it is centred
    // (the odd pixel below or right).
    const int nAcross = bHorz ? rectWindow.Height() : rectWindow.Width();
    int nSquare = kMDIButtonSquare;
    int nOffset = 0;
    // A bar thinner than 18 pixels, say 12, shrinks the square to 12 with no offset.
    if (nAcross < kMDIButtonSquare)
        nSquare = nAcross;
    else
        nOffset = (nAcross - kMDIButtonSquare + 1) / 2;
    const DWORD dwChildStyle = pChild->GetStyle();
    // Either a minimise box or a maximise box on the child brings both restore and minimise
    // buttons.
    const BOOL bBoxes = (dwChildStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
    int nTotal = kReserveStart;
    if (bHorz) {
        const int nRight = rectWindow.Width() - kMDIButtonInset;
        m_rectClose.SetRect(nRight - nSquare, nOffset, nRight, nOffset + nSquare);
        m_rectClose.DeflateRect(0, kMDIButtonInset, kMDIButtonInset, kMDIButtonInset);
    } else {
        const int nBottom = rectWindow.Height() - kMDIButtonInset;
        m_rectClose.SetRect(nOffset, nBottom - nSquare, nOffset + nSquare, nBottom);
        m_rectClose.DeflateRect(kMDIButtonInset, 0, kMDIButtonInset, kMDIButtonInset);
    }
    nTotal += nSquare;
    if (bBoxes) {
        m_rectRestore = m_rectClose;
        m_rectRestore.OffsetRect(bHorz ? -kRestoreStep : 0, bHorz ? 0 : -kRestoreStep);
        m_rectMinimize = m_rectRestore;
        m_rectMinimize.OffsetRect(bHorz ? -kMinimizeStep : 0, bHorz ? 0 : -kMinimizeStep);
        nTotal += 2 * nSquare;
    }
    return nTotal + kReserveEnd;
}

void COXMenuBar::CalcReservedBorders(CRect& rect, BOOL bHorz) {
    rect.SetRectEmpty();
    // The reserve sits at the bar's far end, right or bottom, and is 0 when there are no MDI
    // buttons.
    const int nReserve = LayoutMDIButtons();
    if (bHorz)
        rect.right = nReserve;
    else
        rect.bottom = nReserve;
}

void COXMenuBar::DrawReservedArea(CDC* pDC, CRect& rect) {
    if (GetIcon() == nullptr || GetMDIFrame() == nullptr)
        return;
    // The button rectangles are laid out again before drawing, so the drawing follows the bar's
    // current size.
    CalcReservedBorders(rect, IsHorzBar());
    DrawMenuButtons(pDC);
}

void COXMenuBar::DrawMenuButtons(CDC* pDC) {
    GetToolbarSkin()->DrawMenuButtons(pDC, this);
}

void COXMenuBar::RedrawMDIButtons() {
    if (GetIcon() == nullptr || !::IsWindow(m_hWnd))
        return;
    // A window DC is used because the button rectangles are in window coordinates.
    CWindowDC dc(this);
    DrawMenuButtons(&dc);
}

int COXMenuBar::HitTest(CPoint point, int nKind) const {
    if (!::IsWindow(m_hWnd))
        return OX_MENUBAR_NONE;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    CPoint ptClientOrigin(0, 0);
    ClientToScreen(&ptClientOrigin);
    CPoint pt = point; // to window coordinates
    // A client point is moved by the client origin's offset inside the window: with the window at
    // (100,50) and the client origin at (102,53), client (10,5) becomes window (12,8). Any other
    // kind is taken as window coordinates already.
    if (nKind == OX_MENUBAR_HT_CLIENT)
        pt += ptClientOrigin - rectWindow.TopLeft();
    else if (nKind == OX_MENUBAR_HT_SCREEN)
        pt -= rectWindow.TopLeft();
    // The icon and the MDI buttons are tested before the toolbar buttons, whose rectangles are in
    // client coordinates.
    if (m_rectIcon.PtInRect(pt))
        return OX_MENUBAR_ICON;
    if (m_rectClose.PtInRect(pt))
        return OX_MENUBAR_CLOSE;
    if (m_rectRestore.PtInRect(pt))
        return OX_MENUBAR_RESTORE;
    if (m_rectMinimize.PtInRect(pt))
        return OX_MENUBAR_MINIMIZE;
    CRect rectClient;
    GetClientRect(&rectClient);
    const CPoint ptClient = pt - (ptClientOrigin - rectWindow.TopLeft());
    if (!rectClient.PtInRect(ptClient))
        return OX_MENUBAR_NONE;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i) {
        CRect rectButton;
        GetItemRect(i, &rectButton);
        if (rectButton.PtInRect(ptClient))
            return i;
    }
    return OX_MENUBAR_NONE;
}

BOOL COXMenuBar::GetMenuItemRect(int nIndex, LPRECT lpRect) const {
    if (lpRect == nullptr || !::IsWindow(m_hWnd))
        return FALSE;
    // An index equal to the item count names the icon, as the icon click in OnNcLButtonDown posts
    // it; its rectangle is converted from window to client coordinates.
    if (nIndex >= 0 && nIndex == GetItemCount() && GetIcon() != nullptr) {
        // The icon, from window to client coordinates.
        CRect rectWindow;
        GetWindowRect(&rectWindow);
        CPoint ptClientOrigin(0, 0);
        ClientToScreen(&ptClientOrigin);
        CRect rect = m_rectIcon;
        rect.OffsetRect(rectWindow.TopLeft() - ptClientOrigin);
        *lpRect = rect;
        return TRUE;
    }
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    GetItemRect(nIndex, lpRect);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Docking

void COXMenuBar::OnFloatingDocking(BOOL bFloating) {
    COXCoolToolBar::OnFloatingDocking(bFloating);
    if (!bFloating)
        return;
    // The floating frame offers no window commands for the menu.
    auto* pMiniFrame = dynamic_cast<CMiniDockFrameWnd*>(GetParentFrame());
    if (pMiniFrame == nullptr)
        return;
    CMenu* pSysMenu = pMiniFrame->GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        while (pSysMenu->DeleteMenu(0, MF_BYPOSITION)) {
        }
    }
}

void COXMenuBar::OnChangeDockSide(DWORD dwDockSide) {
    COXCoolToolBar::OnChangeDockSide(dwDockSide);
    CFrameWnd* pFrame = GetParentFrame();
    // The frame is laid out again so the docked bar gets the room its new side needs.
    if (m_pDockBar != nullptr && pFrame != nullptr)
        pFrame->RecalcLayout();
}

LRESULT COXMenuBar::OnDragOver(WPARAM, LPARAM lParam) {
    // Drops are always refused; OnDrop also clears the drag-and-drop flag.
    auto* pAction = reinterpret_cast<SHBDROPTARGETACTION*>(lParam);
    if (pAction != nullptr)
        pAction->result = DROPEFFECT_NONE;
    return TRUE;
}

LRESULT COXMenuBar::OnDrop(WPARAM, LPARAM lParam) {
    auto* pAction = reinterpret_cast<SHBDROPTARGETACTION*>(lParam);
    if (pAction != nullptr)
        pAction->result = DROPEFFECT_NONE;
    m_bDragDropOperation = FALSE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CALLBACK COXMenuBar::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    return s_mouseHook.OnHook(nCode, wParam, lParam);
}

void COXMenuBar::OnHookMouseMoved(HWND hWndLast, HWND hWndNow) {
    // A hot MDI button of the bar the mouse has left looks normal again.
    if (hWndLast == nullptr || hWndLast == hWndNow || !::IsWindow(hWndLast))
        return;
    // Only a window with a permanent bar object counts; other windows give NULL and are left
    // alone.
    auto* pBar = dynamic_cast<COXMenuBar*>(CWnd::FromHandlePermanent(hWndLast));
    if (pBar != nullptr && pBar->GetMDIFrame() != nullptr)
        pBar->RedrawMDIButtons();
}

int COXMenuBar::OnCreate(LPCREATESTRUCT lpcs) {
    if (COXCoolToolBar::OnCreate(lpcs) == -1)
        return -1;
    // m_bHookUser records this registration so that OnDestroy removes the bar from the shared hook
    // only once.
    s_mouseHook.AddUser();
    m_bHookUser = TRUE;
    return 0;
}

void COXMenuBar::OnDestroy() {
    if (m_bHookUser) {
        s_mouseHook.RemoveUser();
        m_bHookUser = FALSE;
    }
    COXCoolToolBar::OnDestroy();
}

LRESULT COXMenuBar::OnNcHitTest(CPoint point) {
    if (GetIcon() != nullptr) {
        const int nHit = HitTest(point, OX_MENUBAR_HT_SCREEN);
        // Reporting HTCAPTION over the icon and MDI buttons turns clicks there into the non-client
        // messages handled below.
        if (nHit <= OX_MENUBAR_MINIMIZE)
            return HTCAPTION;
    }
    return COXCoolToolBar::OnNcHitTest(point);
}

void COXMenuBar::OnNcLButtonDown(UINT, CPoint point) {
    if (GetIcon() == nullptr)
        return;
    m_nPressedMDIButton = OX_MENUBAR_NONE;
    const int nHit = HitTest(point, OX_MENUBAR_HT_SCREEN);
    if (nHit == OX_MENUBAR_ICON) {
        // Posted rather than opened here; the index GetItemCount names the icon.
        PostMessage(WM_OX_MENUBAR_OPENITEM, static_cast<WPARAM>(GetItemCount()));
    } else if (nHit <= OX_MENUBAR_MINIMIZE) {
        // Capture keeps the mouse messages coming while the button is held, even outside the bar.
        SetCapture();
        m_nPressedMDIButton = nHit;
        RedrawToolBar(FALSE, TRUE);
    } else {
        Default();
    }
}

void COXMenuBar::OnNcLButtonDblClk(UINT, CPoint point) {
    CMDIChildWnd* pChild = GetMaximizedChild();
    if (GetIcon() != nullptr && pChild != nullptr &&
        HitTest(point, OX_MENUBAR_HT_SCREEN) == OX_MENUBAR_ICON)
        pChild->PostMessage(WM_SYSCOMMAND, SC_CLOSE);
    Default();
}

void COXMenuBar::OnNcMouseMove(UINT, CPoint) {
    RedrawMDIButtons();
    Default();
}

void COXMenuBar::OnMouseMove(UINT nFlags, CPoint point) {
    RedrawMDIButtons();
    if (GetIcon() != nullptr && GetCapture() == this) {
        // The pressed button follows the cursor while the mouse is held.
        int nHit = HitTest(point, OX_MENUBAR_HT_CLIENT);
        // Toolbar button indices count as no MDI button; the frame is redrawn only when the
        // pressed state changes.
        if (nHit >= 0)
            nHit = OX_MENUBAR_NONE;
        if (nHit != m_nPressedMDIButton) {
            m_nPressedMDIButton = nHit;
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
        }
    }
    COXCoolToolBar::OnMouseMove(nFlags, point);
}

void COXMenuBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (GetIcon() == nullptr || GetCapture() != this || IsDragging()) {
        COXCoolToolBar::OnLButtonUp(nFlags, point);
        return;
    }
    ::ReleaseCapture();
    CMDIChildWnd* pChild = GetMaximizedChild();
    // Under capture the point is in client coordinates; the command is posted only when the mouse
    // is released over the button that was pressed, and the pressed state is cleared either way.
    if (pChild != nullptr && HitTest(point, OX_MENUBAR_HT_CLIENT) == m_nPressedMDIButton) {
        UINT nCommand = 0;
        if (m_nPressedMDIButton == OX_MENUBAR_CLOSE)
            nCommand = SC_CLOSE;
        else if (m_nPressedMDIButton == OX_MENUBAR_RESTORE)
            nCommand = SC_RESTORE;
        else if (m_nPressedMDIButton == OX_MENUBAR_MINIMIZE)
            nCommand = SC_MINIMIZE;
        if (nCommand != 0)
            pChild->PostMessage(WM_SYSCOMMAND, nCommand);
    }
    m_nPressedMDIButton = OX_MENUBAR_NONE;
    RedrawToolBar(FALSE, TRUE);
}

void COXMenuBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (IsFloating())
        SendMessage(TB_PRESSBUTTON, 1, MAKELPARAM(FALSE, 0));
    // Clicks on the bar's empty space reach the base class only when the bar can be dragged from
    // anywhere.
    if (IsDragAnywhere() || HitTest(point, OX_MENUBAR_HT_CLIENT) != OX_MENUBAR_NONE)
        COXCoolToolBar::OnLButtonDown(nFlags, point);
}

void COXMenuBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (IsFloating())
        SendMessage(TB_PRESSBUTTON, 1, MAKELPARAM(FALSE, 0));
    if (IsDragAnywhere() || HitTest(point, OX_MENUBAR_HT_CLIENT) != OX_MENUBAR_NONE)
        COXCoolToolBar::OnLButtonDblClk(nFlags, point);
}

void COXMenuBar::OnRButtonDown(UINT nFlags, CPoint point) {
    if (IsFloating())
        SendMessage(TB_PRESSBUTTON, 1, MAKELPARAM(FALSE, 0));
    COXCoolToolBar::OnRButtonDown(nFlags, point);
}

void COXMenuBar::OnRButtonDblClk(UINT, CPoint) {
    if (IsFloating())
        SendMessage(TB_PRESSBUTTON, 1, MAKELPARAM(FALSE, 0));
    Default();
}

void COXMenuBar::OnKillFocus(CWnd*) {
    Default();
    // The surfing state ends after the default handling of the lost focus.
    m_bSurfing = FALSE;
}

void COXMenuBar::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
    // The menu font and borders are renewed before the base class sees the change.
    UpdateMenuMetrics(TRUE);
    COXCoolToolBar::OnSettingChange(uFlags, lpszSection);
}

void COXMenuBar::OnSize(UINT, int, int) {
    Default();
    // Only a visible bar docked in a frame is laid out again on resize.
    if (m_pDockBar != nullptr && !IsFloating() && IsWindowVisible()) {
        m_bDelayedButtonLayout = TRUE;
        Layout();
    }
}

LRESULT COXMenuBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
    // The icon is checked at every idle update; UpdateMDIChildIcon changes it only when the
    // child's icon differs.
    UpdateMDIChildIcon(TRUE);
    COXCoolToolBar::OnIdleUpdateCmdUI(wParam, lParam);
    return 0;
}

void COXMenuBar::OnUpdateMenuItem(CCmdUI* pCmdUI) {
    // Position is command id minus 1; id 0 wraps to the largest UINT and fails the range check, so
    // ids of the 0 to 0xFFFF range that name no bar button are ignored.
    const UINT nPos = pCmdUI->m_nID - 1;
    if (m_hMenu == nullptr || nPos >= static_cast<UINT>(GetItemCount()))
        return;
    const UINT nState = ::GetMenuState(m_hMenu, nPos, MF_BYPOSITION);
    // A button is enabled unless its menu item is grayed or disabled.
    pCmdUI->Enable((nState & (MF_GRAYED | MF_DISABLED)) == 0);
}
