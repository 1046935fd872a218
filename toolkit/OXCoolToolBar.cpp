// OXCoolToolBar.cpp: CMFCToolBar, and COXCoolToolBar's creation, styles,
// state, button texts, redrawing and command-UI update.
#include "OXCoolToolBar.h"

#include "OXSkinnedApp.h"
#include "OXToolbarSkin.h"

#include "Common/TraceLog.h"
#include "framework/DockContext.h"
#include "framework/WinApp.h"

#include <shlwapi.h>

#include <cstring>

// Wraps the toolbar common control in two layers: a base that forces top alignment at creation and
// reports real style changes through OnBarStyleChange, and a derived bar that picks its creation
// style from the comctl32 version, which is cached once per process. Button data is read and
// written through ControlProc, which goes straight to the control's default procedure. GetButton
// and SetButton flip the enabled bit on the way out and back in, so callers see that bit inverted
// relative to the control. Button texts can come from string resources, tooltips or the main menu.
// Relayouts repaint all buttons in one region, and command-UI updates write states by index
// through COXCoolToolBarCmdUI.
IMPLEMENT_DYNAMIC(CMFCToolBar, CToolBar)
IMPLEMENT_DYNAMIC(COXCoolToolBar, CMFCToolBar)

// ---------------------------------------------------------------------------
// CMFCToolBar

BOOL CMFCToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders,
                           UINT nID) {
    // Any alignment bits from the caller are cleared and replaced by top alignment; for example,
    // CBRS_ALIGN_LEFT becomes CBRS_ALIGN_TOP.
    dwStyle = (dwStyle & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP;
    return CToolBar::CreateEx(pParentWnd, dwCtrlStyle, dwStyle, rcBorders, nID);
}

void CMFCToolBar::SetBarStyle(DWORD dwStyle) {
    // Tooltips follow CBRS_TOOLTIPS on every call, even when the style is unchanged and the early
    // return below skips the rest.
    EnableToolTips((dwStyle & CBRS_TOOLTIPS) != 0);
    const DWORD dwOld = GetBarStyle();
    // An unchanged style returns before OnBarStyleChange, so overrides only see real transitions,
    // with both the old and new values.
    if (dwOld == dwStyle)
        return;
    CToolBar::SetBarStyle(dwStyle);
    OnBarStyleChange(dwOld, dwStyle);
}

// ---------------------------------------------------------------------------
// The common-controls version.

// 0 until the first bar is constructed.
DWORD COXCoolToolBar::s_dwComCtlVersion = 0;

// Reads a DLL's major and minor version through its exported DllGetVersion. Returns E_INVALIDARG
// for null or unwritable outputs and E_FAIL when the module cannot be loaded. Otherwise it returns
// DllGetVersion's result, or S_OK when that export is absent.
HRESULT OXGetDllVersion(LPCSTR lpszDll, DWORD* pdwMajor, DWORD* pdwMinor) {
    if (lpszDll == nullptr || pdwMajor == nullptr || pdwMinor == nullptr ||
        ::IsBadWritePtr(pdwMajor, sizeof(DWORD)) || ::IsBadWritePtr(pdwMinor, sizeof(DWORD)))
        return E_INVALIDARG;
    HMODULE hModule = ::GetModuleHandleA(lpszDll);
    // True when the module was not already mapped, so this call loads it and must free it at the
    // end; a module that was already mapped is left loaded.
    const bool bLoaded = hModule == nullptr;
    if (bLoaded)
        hModule = ::LoadLibraryA(lpszDll);
    if (hModule == nullptr)
        return E_FAIL;
    // A library without version information is taken for version 4.0.
    *pdwMajor = 4;
    *pdwMinor = 0;
    HRESULT hr = S_OK;
    auto pfnGetVersion = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(::GetProcAddress(hModule, "DllGetVersion")));
    if (pfnGetVersion != nullptr) {
        DLLVERSIONINFO info = {};
        info.cbSize = sizeof(info);
        // If DllGetVersion fails, the outputs keep 4.0 and the failing HRESULT is returned.
        hr = pfnGetVersion(&info);
        if (SUCCEEDED(hr)) {
            *pdwMajor = info.dwMajorVersion;
            *pdwMinor = info.dwMinorVersion;
        }
    }
    if (bLoaded)
        ::FreeLibrary(hModule);
    return hr;
}

// Packs major into the high word and minor into the low word, so comparing packed values orders
// versions by major, then minor. For example, 5.81 gives MAKELONG(81, 5) = 0x00050051. The result
// is cached in the shared static.
DWORD COXCoolToolBar::GetComCtlVersion() {
    if (s_dwComCtlVersion == 0) {
        DWORD dwMajor = 4, dwMinor = 0;
        // A failed query falls back to 4.0 as well.
        if (FAILED(OXGetDllVersion("comctl32.dll", &dwMajor, &dwMinor))) {
            dwMajor = 4;
            dwMinor = 0;
        }
        s_dwComCtlVersion = MAKELONG(dwMinor, dwMajor);
    }
    return s_dwComCtlVersion;
}

// ---------------------------------------------------------------------------
// Construction and creation.

COXCoolToolBar::COXCoolToolBar()
    : m_nDropDownArrowWidth(0), m_nTextKind(OX_TB_TEXT_NONE), m_bCool(FALSE), m_bSeparator(TRUE),
      m_bDropDownArrow(FALSE), m_crDefaultText(OX_TB_SKIN_COLOR), m_crHotText(OX_TB_SKIN_COLOR),
      m_crSelectedText(OX_TB_SKIN_COLOR), m_crCheckedText(OX_TB_SKIN_COLOR),
      m_crDefaultBk(OX_TB_SKIN_COLOR), m_crHotBk(OX_TB_SKIN_COLOR),
      m_crSelectedBk(OX_TB_SKIN_COLOR), m_crCheckedBk(OX_TB_SKIN_COLOR),
      m_crDefaultBorder(OX_TB_SKIN_COLOR), m_crHotBorder(OX_TB_SKIN_COLOR),
      m_crSelectedBorder(OX_TB_SKIN_COLOR), m_crCheckedBorder(OX_TB_SKIN_COLOR),
      m_nLastFloatingState(OX_TB_FLOATSTATE_UNKNOWN), m_dwLastDockSide(static_cast<DWORD>(-1)),
      m_hIcon(nullptr), m_nCustomizedButton(-1), m_bAdvancedCustomizable(FALSE),
      m_bDragDropOperation(FALSE), m_bDockedByFrame(FALSE), m_bDragging(FALSE),
      m_ptDragOffset(0, 0), m_bInsideInsertDelete(FALSE), m_bInsideRecalcLayout(FALSE),
      m_nPendingUpdates(0), m_bDragAnywhere(TRUE), m_nDropDownCommand(-1), m_pOwnSkin(nullptr) {
    // Fills the shared version cache on first construction and measures the drop-down arrow width
    // once per bar.
    GetComCtlVersion();
    MeasureDropDownArrow();
    m_rectIcon.SetRectEmpty();
}

COXCoolToolBar::~COXCoolToolBar() {
    // The bar owns m_pOwnSkin; GetToolbarSkin hands it to OXGetElementSkin.
    delete m_pOwnSkin;
}

BOOL COXCoolToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // With comctl32 4.71 or later, the bar becomes flat, transparent and borderless, with
    // drop-down arrows and clipped children. Older versions only get the flat style.
    if (GetComCtlVersion() >= OX_COMCTL_VERSION_471) {
        if (!CMFCToolBar::Create(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID))
            return FALSE;
        ModifyStyle(0, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT);
        SetBorders(0, 0, 0, 0);
        SetDropDownArrow(TRUE);
        // A transparent bar in an MDI child shows the client's background
        // through its buttons.
        if (pParentWnd != nullptr && (pParentWnd->GetExStyle() & WS_EX_MDICHILD))
            ModifyStyle(TBSTYLE_TRANSPARENT, 0);
    } else {
        if (!CMFCToolBar::Create(pParentWnd, dwStyle, nID))
            return FALSE;
        SetFlat(TRUE);
    }
    // A failed OLE drop-target registration is only traced; creation still succeeds.
    if (!m_dropTarget.Register(this))
        KWTRACE_ERROR(("COXCoolToolBar::Create: failed to register the control with "
                       "COleDropTarget. You've probably forgotten to initialize OLE libraries "
                       "using AfxOleInit function\n"));
    // Two NULs make an empty string list, ending in the double NUL that TB_ADDSTRING expects.
    static const char kNoStrings[2] = {'\0', '\0'};
    ControlProc(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(kNoStrings));
    return TRUE;
}

// Repeated calls reuse the existing dock context. The owner defaults to the parent window only
// when none is set and the window already exists.
void COXCoolToolBar::EnableDocking(DWORD dwDockStyle, BOOL bByFrame) {
    m_dwDockStyle = dwDockStyle;
    if (m_pDockContext == nullptr)
        m_pDockContext = new CDockContext(this);
    if (m_hWndOwner == nullptr && m_hWnd != nullptr)
        m_hWndOwner = ::GetParent(m_hWnd);
    m_bDockedByFrame = bByFrame;
}

// Sends the message straight to CWnd::DefWindowProc, bypassing this class's message map. The
// const_cast lets const queries use it.
LRESULT COXCoolToolBar::ControlProc(UINT message, WPARAM wParam, LPARAM lParam) const {
    return const_cast<COXCoolToolBar*>(this)->CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Styles and state.

void COXCoolToolBar::SetDropDownArrow(BOOL bDropDownArrow) {
    // Before the window exists, or on older comctl32, only the flag is recorded; IsDropDownArrow
    // then reports that flag instead of the control's extended style.
    if (GetComCtlVersion() >= OX_COMCTL_VERSION_471 && m_hWnd != nullptr) {
        DWORD dwExStyle = static_cast<DWORD>(ControlProc(TB_GETEXTENDEDSTYLE));
        dwExStyle = bDropDownArrow ? (dwExStyle | TBSTYLE_EX_DRAWDDARROWS)
                                   : (dwExStyle & ~TBSTYLE_EX_DRAWDDARROWS);
        ControlProc(TB_SETEXTENDEDSTYLE, 0, dwExStyle);
    }
    m_bDropDownArrow = bDropDownArrow;
}

BOOL COXCoolToolBar::IsDropDownArrow() const {
    if (GetComCtlVersion() < OX_COMCTL_VERSION_471 || m_hWnd == nullptr)
        return m_bDropDownArrow;
    return (ControlProc(TB_GETEXTENDEDSTYLE) & TBSTYLE_EX_DRAWDDARROWS) != 0;
}

BOOL COXCoolToolBar::IsFlat() const {
    return m_hWnd != nullptr && (GetStyle() & TBSTYLE_FLAT) != 0;
}

void COXCoolToolBar::SetFlat(BOOL bFlat) {
    if (bFlat)
        ModifyStyle(0, TBSTYLE_FLAT);
    else
        ModifyStyle(TBSTYLE_FLAT, 0);
}

BOOL COXCoolToolBar::IsList() const {
    return m_hWnd != nullptr && (GetStyle() & TBSTYLE_LIST) != 0;
}

CSize COXCoolToolBar::GetButtonsSize() const {
    // TB_GETBUTTONSIZE packs the width in the low word and the height in the high word.
    const DWORD dwSize = static_cast<DWORD>(ControlProc(TB_GETBUTTONSIZE));
    return CSize(LOWORD(dwSize), HIWORD(dwSize));
}

// Measures the glyph at the menu-check height on the screen DC and frees the font and DC before
// storing the width. A failed measurement leaves a width of 0.
void COXCoolToolBar::MeasureDropDownArrow() {
    // Marlett's '6' is the down arrow of drop-down buttons.
    HFONT hFont = ::CreateFontA(::GetSystemMetrics(SM_CYMENUCHECK), 0, 0, 0, FW_NORMAL, FALSE,
                                FALSE, FALSE, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, "6", 1, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    ::DeleteObject(hFont);
    m_nDropDownArrowWidth = size.cx;
}

// Setting the same icon again does nothing. A new icon empties m_rectIcon, and with bRedraw it
// triggers a full relayout and a frame refresh.
void COXCoolToolBar::SetIcon(HICON hIcon, BOOL bRedraw) {
    if (hIcon == m_hIcon)
        return;
    m_rectIcon.SetRectEmpty();
    m_hIcon = hIcon;
    if (bRedraw)
        RedrawToolBar(TRUE, TRUE);
}

// Stores the offset, captures the mouse and shows the four-way sizing cursor. StopBarDrag clears
// the flag and releases capture only if this window holds it.
void COXCoolToolBar::StartBarDrag(CPoint ptOffset) {
    m_ptDragOffset = ptOffset;
    m_bDragging = TRUE;
    SetCapture();
    ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEALL));
}

void COXCoolToolBar::StopBarDrag() {
    m_bDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

COXToolbarSkin* COXCoolToolBar::GetToolbarSkin() {
    return OXGetElementSkin<COXToolbarSkinClassic>(&COXSkin::GetToolbarSkin, m_pOwnSkin);
}

// With bAdvanced only the stored flag answers; otherwise the control's CCS_ADJUSTABLE style does,
// which is FALSE before the window exists.
BOOL COXCoolToolBar::IsCustomizable(BOOL bAdvanced) const {
    if (bAdvanced)
        return m_bAdvancedCustomizable;
    return m_hWnd != nullptr && (GetStyle() & CCS_ADJUSTABLE) != 0;
}

// Both state calls report success without saving or loading anything.
BOOL COXCoolToolBar::SaveBarState() {
    return TRUE;
}

BOOL COXCoolToolBar::LoadBarState() {
    return TRUE;
}

void COXCoolToolBar::OnFloatingDocking(BOOL) {}

void COXCoolToolBar::OnChangeDockSide(DWORD) {}

// ---------------------------------------------------------------------------
// Button texts.

void COXCoolToolBar::SetButtonTextFromID(UINT nFirstID, UINT nLastID, int nKind) {
    // nKind is stored before validation. Kinds outside the STRING..EMPTY range are coerced to
    // OX_TB_TEXT_EMPTY, both in the member and locally.
    m_nTextKind = nKind;
    if (nKind == OX_TB_TEXT_NONE)
        return;
    if (nKind < OX_TB_TEXT_STRING || nKind > OX_TB_TEXT_EMPTY)
        m_nTextKind = nKind = OX_TB_TEXT_EMPTY;
    CMenu* pMenu = nullptr;
    // Menu lookup failures are only traced; pMenu stays null, and buttons in range then get empty
    // texts.
    if (nKind == OX_TB_TEXT_MENU) {
        CWinApp* pApp = AfxGetApp();
        CWnd* pMainWnd = pApp != nullptr ? pApp->m_pMainWnd : nullptr;
        if (pMainWnd == nullptr)
            KWTRACE_ERROR(("COXCoolToolBar::SetButtonTextFromID: m_pMainWnd of app is not "
                           "defined yet menu!\n"));
        else if ((pMenu = pMainWnd->GetMenu()) == nullptr)
            KWTRACE_ERROR(("COXCoolToolBar::SetButtonTextFromID: cannot get framework menu!\n"));
    }
    const int nCount = static_cast<int>(ControlProc(TB_BUTTONCOUNT));
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button = {};
        GetButton(i, &button);
        const UINT nID = static_cast<UINT>(button.idCommand);
        // Only buttons whose command ID lies in the inclusive range [nFirstID, nLastID] are
        // touched. Separators, with ID 0, are included when the range starts at 0.
        if (nID < nFirstID || nID > nLastID)
            continue;
        CString strText;
        switch (nKind) {
        case OX_TB_TEXT_STRING:
        case OX_TB_TEXT_TOOLTIP:
            // Resource strings hold "text\ntooltip". STRING keeps the part before the first
            // newline; TOOLTIP keeps the part after it, or nothing when there is no newline. For
            // example, "Open\nOpen a file" gives "Open" or "Open a file". ID 0 or a missing string
            // leaves the text empty.
            if (nID != 0 && strText.LoadString(nID)) {
                const int nNewLine = strText.Find('\n');
                if (nKind == OX_TB_TEXT_STRING)
                    strText = nNewLine >= 0 ? strText.Left(nNewLine) : strText;
                else
                    strText = nNewLine >= 0 ? strText.Mid(nNewLine + 1) : CString();
            }
            break;
        case OX_TB_TEXT_MENU:
            if (pMenu != nullptr) {
                char szItem[256] = "";
                if (::GetMenuStringA(pMenu->GetSafeHmenu(), nID, szItem, sizeof(szItem),
                                     MF_BYCOMMAND) > 0) {
                    strText = szItem;
                    // Menu text is cut at the first tab to drop the accelerator; for example,
                    // "&Save\tCtrl+S" becomes "&Save".
                    const int nTab = strText.Find('\t');
                    if (nTab >= 0)
                        strText = strText.Left(nTab);
                }
            }
            break;
        default:
            break;
        }
        // Every button in range gets a text, so an empty result clears that button's existing
        // label.
        SetButtonText(i, strText);
    }
}

// ---------------------------------------------------------------------------
// Redrawing.

void COXCoolToolBar::RedrawToolBar(BOOL bRecalcLayout, BOOL bRefreshFrame) {
    // Nothing is drawn during a button insert or delete, before creation, or while the bar is
    // hidden.
    if (m_bInsideInsertDelete || m_hWnd == nullptr || !IsWindowVisible())
        return;
    if (bRecalcLayout) {
        CFrameWnd* pFrame = GetDockingFrame();
        // A relayout that moves this bar may come back here: only the outer
        // call lays the frame out.
        if (pFrame != nullptr && !m_bInsideRecalcLayout) {
            m_bInsideRecalcLayout = TRUE;
            pFrame->RecalcLayout();
            m_bInsideRecalcLayout = FALSE;
        }
        // The buttons in one paint: painted one by one, each paint asked the
        // Wine server for its regions and the caret again, some twenty calls.
        const int nCount = static_cast<int>(ControlProc(TB_BUTTONCOUNT));
        // Builds the union of all item rectangles. If the region cannot be created, nothing is
        // repainted, but bRefreshFrame below still applies.
        HRGN hButtons = ::CreateRectRgn(0, 0, 0, 0);
        for (int i = 0; i < nCount && hButtons != nullptr; ++i) {
            CRect rect;
            GetItemRect(i, &rect);
            HRGN hButton = ::CreateRectRgnIndirect(&rect);
            if (hButton == nullptr)
                continue;
            ::CombineRgn(hButtons, hButtons, hButton, RGN_OR);
            ::DeleteObject(hButton);
        }
        if (hButtons != nullptr) {
            if (nCount > 0) {
                // Paints only the buttons at once, then validates that region so the pending paint
                // does not draw them a second time.
                RedrawWindow(nullptr, CRgn::FromHandle(hButtons),
                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                ::ValidateRgn(m_hWnd, hButtons);
            }
            ::DeleteObject(hButtons);
        }
    } else if (!bRefreshFrame) {
        // Without relayout or frame refresh, the whole window, frame and children included,
        // repaints at once. With only bRefreshFrame, the frame change below does the work.
        RedrawWindow(nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // SWP_FRAMECHANGED makes the window recompute and redraw its non-client area without moving,
    // sizing or activating it.
    if (bRefreshFrame)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void COXCoolToolBar::RedrawButton(int nIndex) {
    // Out-of-range indices are ignored; otherwise only that button's rectangle is erased and
    // painted immediately.
    if (nIndex < 0 || nIndex >= static_cast<int>(ControlProc(TB_BUTTONCOUNT)))
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---------------------------------------------------------------------------
// Buttons of the layout.

void COXCoolToolBar::GetButton(int nIndex, TBBUTTON* pButton) const {
    *pButton = TBBUTTON{};
    ControlProc(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pButton));
    // The enabled bit is inverted on the way out; SetButton inverts it back, so a TBBUTTON read
    // here round-trips unchanged.
    pButton->fsState ^= TBSTATE_ENABLED;
}

void COXCoolToolBar::SetButton(int nIndex, TBBUTTON* pButton) {
    TBBUTTON stored = {};
    // The stored button is read raw, while the incoming one is converted back to the control's
    // form. Both reserved padding bytes are zeroed so memcmp only compares real fields, and an
    // identical button returns without touching the control.
    ControlProc(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&stored));
    TBBUTTON button = *pButton;
    button.fsState ^= TBSTATE_ENABLED;
    std::memset(stored.bReserved, 0, sizeof(stored.bReserved));
    std::memset(button.bReserved, 0, sizeof(button.bReserved));
    if (std::memcmp(&stored, &button, sizeof(TBBUTTON)) == 0)
        return;
    // Deleting and inserting a visible control repaints it twice: hide the
    // window without redrawing while the button goes in again.
    const DWORD dwStyle = GetStyle();
    if (dwStyle & WS_VISIBLE)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~WS_VISIBLE));
    ControlProc(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex));
    ControlProc(TB_INSERTBUTTONA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    if (dwStyle & WS_VISIBLE)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle));
    // A change into or out of a separator, or a separator whose width (kept in iBitmap) changed,
    // shifts the following buttons, so the whole bar is invalidated; otherwise only this button's
    // rectangle is.
    const bool bKindChanged = ((stored.fsStyle ^ button.fsStyle) & TBSTYLE_SEP) != 0;
    const bool bSeparatorResized =
        (button.fsStyle & TBSTYLE_SEP) != 0 && stored.iBitmap != button.iBitmap;
    if (bKindChanged || bSeparatorResized) {
        Invalidate(FALSE);
    } else {
        CRect rect;
        GetItemRect(nIndex, &rect);
        InvalidateRect(&rect, FALSE);
    }
}

// ---------------------------------------------------------------------------
// Command-UI update.

void COXCoolToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // One COXCoolToolBarCmdUI is reused for every non-separator button, with its index, ID and
    // both flags reset per button.
    COXCoolToolBarCmdUI state;
    state.m_pOther = this;
    const int nCount = static_cast<int>(ControlProc(TB_BUTTONCOUNT));
    state.m_nIndexMax = static_cast<UINT>(nCount);
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button = {};
        GetButton(i, &button);
        if (button.fsStyle & TBSTYLE_SEP)
            continue;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = static_cast<UINT>(button.idCommand);
        state.m_bEnableChanged = FALSE;
        state.m_bContinueRouting = FALSE;
        // The bar's own handlers first (the menu bar's range handler).
        if (CWnd::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr))
            continue;
        // Buttons the bar does not handle itself go through DoUpdate toward pTarget.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // The bar's child controls are then updated through the same target.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

namespace {

// Writes a state back by index when it changed.
void SetStateByIndex(CWnd* pBar, int nIndex, BYTE fsState) {
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    // Only the state is written, and it is addressed by index rather than command ID, so buttons
    // sharing an ID don't overwrite each other.
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = fsState;
    pBar->SendMessage(TB_SETBUTTONINFOA, static_cast<WPARAM>(nIndex),
                      reinterpret_cast<LPARAM>(&info));
}

BYTE StateByIndex(CWnd* pBar, int nIndex) {
    TBBUTTON button = {};
    // Reads the raw control state, without GetButton's inversion.
    pBar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button));
    return button.fsState;
}

} // namespace

void COXCoolToolBarCmdUI::Enable(BOOL bOn) {
    // Set even when the state does not change, recording that a handler answered; the control is
    // written only when the state differs.
    m_bEnableChanged = TRUE;
    const int nIndex = static_cast<int>(m_nIndex);
    const BYTE fsOld = StateByIndex(m_pOther, nIndex);
    const BYTE fsNew =
        static_cast<BYTE>(bOn ? (fsOld | TBSTATE_ENABLED) : (fsOld & ~TBSTATE_ENABLED));
    if (fsNew != fsOld)
        SetStateByIndex(m_pOther, nIndex, fsNew);
}

void COXCoolToolBarCmdUI::SetCheck(int nCheck) {
    const int nIndex = static_cast<int>(m_nIndex);
    const BYTE fsOld = StateByIndex(m_pOther, nIndex);
    // Checked and indeterminate are cleared first. Then 1 sets checked, 2 sets indeterminate, and
    // any other value leaves both clear; for example, SetCheck(2) on a checked button leaves it
    // indeterminate only.
    BYTE fsNew = static_cast<BYTE>(fsOld & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE));
    if (nCheck == 1)
        fsNew |= TBSTATE_CHECKED;
    else if (nCheck == 2)
        fsNew |= TBSTATE_INDETERMINATE;
    if (fsNew != fsOld)
        SetStateByIndex(m_pOther, nIndex, fsNew);
}
