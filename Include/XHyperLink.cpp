// XHyperLink.cpp: the hyperlink control.
#include "XHyperLink.h"

#include "Common/TraceLog.h"
#include "framework/Dc.h"
#include "framework/WinApp.h"

#include <shellapi.h>

// The name is registered when static objects are initialised; every process that registers the
// same name gets the same value, so the parent can compare against this constant.
const UINT WM_XHYPERLINK_CLICKED = ::RegisterWindowMessageA("WM_XHYPERLINK_CLICKED");

namespace {

const int kHoverTimer = 100;       // id and period in milliseconds
const int kRepaintBelow = 10;      // pixels below the text that an underline may touch
const int kEmptyTargetResult = 36; // GotoURL's answer for nothing to open
const int kWinHelpHandCursor = 106;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CXHyperLink, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, &CXHyperLink::OnClicked)
END_MESSAGE_MAP()
// clang-format on

CXHyperLink::CXHyperLink()
    : m_crLinkColour(RGB(0, 0, 238)), m_crVisitedColour(RGB(85, 26, 139)),
      m_crHoverColour(RGB(255, 0, 0)), m_crBackground(static_cast<COLORREF>(-1)),
      m_bOverControl(FALSE), m_bVisited(FALSE), m_nUnderline(ulHover), m_bAdjustToFit(TRUE),
      m_hLinkCursor(nullptr), m_nTimerID(kHoverTimer), m_bGoToTarget(TRUE), m_bNotifyParent(FALSE),
      m_bShowToolTip(TRUE), m_bNewWindow(FALSE) {}

// m_hLinkCursor is always a CopyIcon copy made by LoadHandCursor, so destroying it leaves the
// shared system cursor untouched.
CXHyperLink::~CXHyperLink() {
    if (m_hLinkCursor != nullptr)
        ::DestroyCursor(m_hLinkCursor);
}

// ---------------------------------------------------------------------------
// Set-up

void CXHyperLink::PreSubclassWindow() {
    // Clicks are reported only by statics with the notify style.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | SS_NOTIFY));

    // The URL is taken from the text before the text is taken from the URL. A control with text
    // "x" and no URL gets URL "x"; one with neither stays empty.
    if (m_strURL.IsEmpty())
        GetWindowText(m_strURL);
    CString strText;
    GetWindowText(strText);
    if (strText.IsEmpty())
        SetLinkText(m_strURL);

    // The control's font is used if it has one, else the GUI stock font, else the variable-pitch
    // ANSI font.
    HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    // Both fonts come from the same LOGFONT and differ only in underline, so switching between
    // them while hovering keeps the measured size valid.
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    m_StdFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_UnderlineFont.CreateFontIndirect(&lf);

    // This runs after the fonts exist, so AdjustSize measures with m_UnderlineFont.
    AdjustSize();
    LoadHandCursor();
    // The control draws with one of its own two fonts from now on.
    SetFont(m_nUnderline == ulAlways ? &m_UnderlineFont : &m_StdFont, FALSE);

    // The tool uses id 1, the same id that SetURL updates. Its rectangle is the client area as
    // fitted by AdjustSize above.
    if (m_bShowToolTip && m_ToolTip.Create(this)) {
        CRect rectClient;
        GetClientRect(&rectClient);
        m_ToolTip.AddTool(this, m_strURL, rectClient, 1);
    }
    CStatic::PreSubclassWindow();
}

// A cursor that is already loaded is kept, so repeated calls make no second copy. The system hand
// cursor is tried first, then a cursor resource of winhlp32.exe in the Windows directory.
void CXHyperLink::LoadHandCursor() {
    if (m_hLinkCursor != nullptr)
        return;
    KWTRACE(("loading from IDC_HAND\n"));
    CWinApp* pApp = AfxGetApp();
    HCURSOR hHand =
        pApp != nullptr ? pApp->LoadStandardCursor(IDC_HAND) : ::LoadCursorA(nullptr, IDC_HAND);
    // The system's cursor is shared; the control owns a copy of it.
    if (hHand != nullptr)
        m_hLinkCursor = static_cast<HCURSOR>(::CopyIcon(hHand));
    if (m_hLinkCursor != nullptr)
        return;
    KWTRACE(("loading from winhlp32\n"));
    char szPath[MAX_PATH] = "";
    const UINT nLength = ::GetWindowsDirectoryA(szPath, MAX_PATH);
    // sizeof counts the terminator, 14 bytes. A directory of 246 characters needs exactly 260 and
    // fits; one of 247 is refused.
    if (nLength == 0 || nLength + sizeof("\\winhlp32.exe") > MAX_PATH)
        return;
    ::lstrcatA(szPath, "\\winhlp32.exe");
    HMODULE hModule = ::LoadLibraryA(szPath);
    if (hModule == nullptr)
        return;
    HCURSOR hCursor = ::LoadCursorA(hModule, MAKEINTRESOURCEA(kWinHelpHandCursor));
    // The copy is taken before FreeLibrary unloads the module the cursor came from.
    if (hCursor != nullptr)
        m_hLinkCursor = static_cast<HCURSOR>(::CopyIcon(hCursor));
    ::FreeLibrary(hModule);
}

// Resizes the window to the text extent plus its non-client border. The edge kept in place depends
// on the alignment style.
void CXHyperLink::AdjustSize() {
    if (m_hWnd == nullptr || !m_bAdjustToFit)
        return;
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The window rectangle is put in the parent's client coordinates, the ones that SetWindowPos
    // expects for a child.
    pParent->ScreenToClient(&rectWindow);
    CRect rectClient;
    GetClientRect(&rectClient);
    ClientToScreen(&rectClient);
    pParent->ScreenToClient(&rectClient);

    CString strText;
    GetWindowText(strText);
    CSize sizeExtent;
    {
        CClientDC dc(this);
        // Before the fonts are made (a text set while subclassing) the
        // control's own font measures.
        HGDIOBJ hFont = m_UnderlineFont.GetSafeHandle() != nullptr
                            ? m_UnderlineFont.GetSafeHandle()
                            : reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
        // The previous font is put back before the DC is released at the end of the block.
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
        sizeExtent = dc.GetTextExtent(strText, strText.GetLength());
        if (hOldFont != nullptr)
            ::SelectObject(dc.GetSafeHdc(), hOldFont);
    }
    // The border is the window size minus the client size. A 104x24 window with a 100x20 client
    // adds 4 to each extent.
    sizeExtent.cx += rectWindow.Width() - rectClient.Width();
    sizeExtent.cy += rectWindow.Height() - rectClient.Height();

    const DWORD dwStyle = GetStyle();
    // A centred image keeps its vertical centre: height 30 with extent 16 is deflated by 7 at top
    // and bottom. Otherwise the top stays fixed.
    if (dwStyle & SS_CENTERIMAGE)
        rectWindow.DeflateRect(0, (rectWindow.Height() - sizeExtent.cy) / 2);
    else
        rectWindow.bottom = rectWindow.top + sizeExtent.cy;
    const DWORD dwType = dwStyle & SS_TYPEMASK;
    // Centred text shrinks evenly, so width 200 with extent 80 loses 60 per side. Right-aligned
    // text keeps its right edge, and any other type keeps its left edge.
    if (dwType == SS_CENTER)
        rectWindow.DeflateRect((rectWindow.Width() - sizeExtent.cx) / 2, 0);
    else if (dwType == SS_RIGHT)
        rectWindow.left = rectWindow.right - sizeExtent.cx;
    else
        rectWindow.right = rectWindow.left + sizeExtent.cx;
    SetWindowPos(nullptr, rectWindow.left, rectWindow.top, rectWindow.Width(), rectWindow.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---------------------------------------------------------------------------
// Settings

void CXHyperLink::SetURL(LPCTSTR lpszURL) {
    // A null pointer becomes an empty URL. Before the window exists the value is only stored, for
    // PreSubclassWindow to use.
    m_strURL = lpszURL != nullptr ? lpszURL : "";
    if (m_hWnd == nullptr)
        return;
    AdjustSize();
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.UpdateTipText(m_strURL, this, 1);
}

// This may be called before subclassing. CtlColor returns the brush and OnEraseBkgnd fills with
// the colour.
void CXHyperLink::SetBackgroundColor(COLORREF crBackground) {
    m_crBackground = crBackground;
    m_Brush.DeleteObject();
    m_Brush.CreateSolidBrush(crBackground);
}

void CXHyperLink::SetVisited(BOOL bVisited) {
    m_bVisited = bVisited;
    if (m_hWnd != nullptr)
        Invalidate();
}

// The mode is always stored, but the font is swapped only on an actual change to a live window.
// Hover mode keeps the standard font until the mouse enters.
void CXHyperLink::SetUnderline(int nUnderline) {
    if (nUnderline != m_nUnderline && m_hWnd != nullptr) {
        SetFont(nUnderline == ulAlways ? &m_UnderlineFont : &m_StdFont, FALSE);
        Invalidate();
    }
    m_nUnderline = nUnderline;
}

void CXHyperLink::SetLinkText(LPCTSTR lpszText) {
    if (lpszText == nullptr || m_hWnd == nullptr)
        return;
    // Emptied and redrawn first, so that a shorter text leaves nothing behind.
    ::SetWindowTextA(m_hWnd, "");
    RedrawWindow();
    ::SetWindowTextA(m_hWnd, lpszText);
    AdjustSize();
}

// The tooltip shows only when it sees the control's mouse messages, which are relayed here.
BOOL CXHyperLink::PreTranslateMessage(MSG* pMsg) {
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        m_ToolTip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
}

// The hover timer is killed so that no WM_TIMER arrives for a window being destroyed.
BOOL CXHyperLink::DestroyWindow() {
    KillTimer(m_nTimerID);
    return CStatic::DestroyWindow();
}

// ---------------------------------------------------------------------------
// Messages

HBRUSH CXHyperLink::CtlColor(CDC* pDC, UINT) {
    // Hover takes precedence over visited, and visited over the plain link colour.
    if (m_bOverControl)
        pDC->SetTextColor(m_crHoverColour);
    else if (m_bVisited)
        pDC->SetTextColor(m_crVisitedColour);
    else
        pDC->SetTextColor(m_crLinkColour);
    pDC->SetBkMode(TRANSPARENT);
    // Without a background brush, transparent text over a null brush leaves what OnEraseBkgnd
    // painted.
    if (m_Brush.GetSafeHandle() == nullptr)
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    pDC->SetBkColor(m_crBackground);
    return static_cast<HBRUSH>(m_Brush.GetSafeHandle());
}

BOOL CXHyperLink::OnEraseBkgnd(CDC* pDC) {
    CRect rectClient;
    GetClientRect(&rectClient);
    // (COLORREF)-1 is the constructor's marker for no background, which falls back to the
    // button-face colour.
    const COLORREF crFill =
        m_crBackground == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNFACE) : m_crBackground;
    pDC->FillSolidRect(&rectClient, crFill);
    return TRUE;
}

BOOL CXHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    // Without a cursor the message is reported as not handled.
    if (m_hLinkCursor == nullptr)
        return FALSE;
    ::SetCursor(m_hLinkCursor);
    return TRUE;
}

void CXHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    // Only the first move after entering acts. Leaving is detected by the timer polling, not by a
    // mouse message.
    if (!m_bOverControl) {
        m_bOverControl = TRUE;
        if (m_nUnderline == ulHover)
            SetFont(&m_UnderlineFont, FALSE);
        Invalidate();
        SetTimer(m_nTimerID, static_cast<UINT>(m_nTimerID));
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CXHyperLink::OnTimer(UINT_PTR nIDEvent) {
    // The position is in screen coordinates. The casts to short keep negative coordinates on
    // monitors left of or above the primary one.
    const DWORD dwPos = ::GetMessagePos();
    CPoint point(static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos)));
    ScreenToClient(&point);
    CRect rectClient;
    GetClientRect(&rectClient);
    if (!rectClient.PtInRect(point)) {
        m_bOverControl = FALSE;
        KillTimer(m_nTimerID);
        // Always-underlined links keep the underline font.
        if (m_nUnderline != ulAlways)
            SetFont(&m_StdFont, FALSE);
        // The repaint reaches kRepaintBelow pixels under the client area, to erase an underline
        // drawn there.
        rectClient.bottom += kRepaintBelow;
        InvalidateRect(&rectClient, TRUE);
    }
    CStatic::OnTimer(nIDEvent);
}

void CXHyperLink::OnClicked() {
    // CtlColor checks hover first, so the flag is cleared for SetVisited's redraw to show the
    // visited colour.
    m_bOverControl = FALSE;
    // 33 is the smallest value above 32, so a click with the target disabled takes the success
    // branch.
    INT_PTR nResult = 33;
    if (m_bGoToTarget)
        nResult = GotoURL(m_strURL, SW_SHOW, m_bNewWindow);
    // Shell and WinExec results above 32 mean the target was opened.
    if (nResult > 32) {
        SetVisited(TRUE);
    } else {
        ::MessageBeep(MB_ICONEXCLAMATION);
    }
    NotifyParent();
}

void CXHyperLink::NotifyParent() {
    if (!m_bNotifyParent)
        return;
    CWnd* pParent = GetParent();
    // SendMessage runs the parent's handler before the click handling returns.
    if (pParent != nullptr && ::IsWindow(pParent->GetSafeHwnd()))
        pParent->SendMessage(WM_XHYPERLINK_CLICKED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

// ---------------------------------------------------------------------------
// Opening the target

LONG CXHyperLink::ReadRegistryDefault(HKEY hKey, LPCTSTR lpszSubKey, LPTSTR lpszBuffer) {
    // The buffer is emptied first, so every failure path leaves an empty string.
    lpszBuffer[0] = '\0';
    HKEY hOpened = nullptr;
    LONG nError = ::RegOpenKeyExA(hKey, lpszSubKey, 0, KEY_QUERY_VALUE, &hOpened);
    if (nError != ERROR_SUCCESS)
        return nError;
    DWORD dwType = 0;
    // The size is in bytes. In these A-functions a byte is one character.
    DWORD dwSize = kCommandBufferSize;
    nError = ::RegQueryValueExA(hOpened, nullptr, nullptr, &dwType,
                                reinterpret_cast<LPBYTE>(lpszBuffer), &dwSize);
    ::RegCloseKey(hOpened);
    if (nError == ERROR_SUCCESS && dwType != REG_SZ && dwType != REG_EXPAND_SZ)
        nError = ERROR_INVALID_DATA;
    // A stored value need not end in a terminator: one that fills the whole
    // buffer without it is too long.
    if (nError == ERROR_SUCCESS && (dwSize == 0 || lpszBuffer[dwSize - 1] != '\0')) {
        // An unterminated "abc" has dwSize 3 and gets buffer[3] = 0. An unterminated value of 260
        // bytes has no room and fails with ERROR_MORE_DATA.
        if (dwSize < kCommandBufferSize)
            lpszBuffer[dwSize] = '\0';
        else
            nError = ERROR_MORE_DATA;
    }
    if (nError != ERROR_SUCCESS)
        lpszBuffer[0] = '\0';
    return nError;
}

BOOL CXHyperLink::BuildCommandLine(LPCTSTR lpszCommand, LPCTSTR lpszTarget,
                                   CString& strCommandLine) {
    strCommandLine.Empty();
    CString strCommand = lpszCommand != nullptr ? lpszCommand : "";
    // The quoted form is searched first so that its opening quote is cut too. For example,
    // "browser.exe -x \"%1\"" becomes "browser.exe -x " plus a blank and the target.
    int nCut = strCommand.Find("\"%1\"");
    if (nCut < 0)
        nCut = strCommand.Find("%1");
    // Without a placeholder, the target is appended to the whole command.
    if (nCut >= 0)
        strCommand = strCommand.Left(nCut);
    strCommand += " ";
    strCommand += lpszTarget != nullptr ? lpszTarget : "";
    // The limit includes the terminator, so at most 259 characters are accepted.
    if (strCommand.GetLength() >= kCommandBufferSize)
        return FALSE;
    strCommandLine = strCommand;
    return TRUE;
}

INT_PTR CXHyperLink::GotoURL(LPCTSTR lpszURL, int nShowCmd, BOOL bAlwaysOpenNew) {
    if (lpszURL == nullptr || lpszURL[0] == '\0')
        return kEmptyTargetResult;
    // The "new" verb is used when a new window is wanted, otherwise "open".
    const INT_PTR nShellResult = reinterpret_cast<INT_PTR>(::ShellExecuteA(
        nullptr, bAlwaysOpenNew ? "new" : "open", lpszURL, nullptr, nullptr, nShowCmd));
    if (nShellResult > 32)
        return nShellResult;

    // One buffer serves both reads: the ".htm" default names the document class, whose
    // shell\open\command holds the command.
    char szValue[kCommandBufferSize];
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, ".htm", szValue) != ERROR_SUCCESS)
        return nShellResult;
    CString strKey = szValue;
    strKey += "\\shell\\open\\command";
    if (ReadRegistryDefault(HKEY_CLASSES_ROOT, strKey, szValue) != ERROR_SUCCESS)
        return nShellResult;
    CString strCommandLine;
    if (!BuildCommandLine(szValue, lpszURL, strCommandLine)) {
        KWTRACE_ERROR(("CXHyperLink::GotoURL: the command line for %s is too long\n", lpszURL));
        return nShellResult;
    }
    // On any failed lookup above, the shell's original error is returned rather than a registry
    // code.
    return static_cast<INT_PTR>(::WinExec(strCommandLine, static_cast<UINT>(nShowCmd)));
}
