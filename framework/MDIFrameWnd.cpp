// MDIFrameWnd.cpp: CMDIFrameWnd and CMDIChildWnd.
#include "MDIFrameWnd.h"

#include "AfxResource.h"
#include "CmdUI.h"
#include "DocTemplate.h"
#include "Document.h"
#include "Menu.h"
#include "View.h"
#include "WinApp.h"

// ---------------------------------------------------------------------------
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT,
                               &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()
// clang-format on

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

// The Window popup is found on the menu already attached to the window, because m_hMenuDefault is
// not yet set at this point.
BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* /*pContext*/) {
    // The menu is on the window already; m_hMenuDefault is set after creation.
    HMENU hWindowMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    return CreateClient(lpcs, hWindowMenu != nullptr ? CMenu::FromHandle(hWindowMenu) : nullptr);
}

// The client window can be created only once. Children's Window-menu entries get IDs counting up
// from AFX_IDM_FIRST_MDICHILD. If the frame was created with WS_VSCROLL, the client takes that
// style and the frame drops it with a frame change.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
    ASSERT(m_hWndMDIClient == nullptr);
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;

    // The children keep the styles they ask for (maximised, no system menu ...).
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    // Scroll bars asked of the frame belong to the client.
    if (lpCreateStruct != nullptr && (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))) {
        dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }
    m_hWndMDIClient =
        ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                          GetModuleHandleA(nullptr), &ccs);
    if (m_hWndMDIClient == nullptr) {
        TRACE("CMDIFrameWnd::CreateClient: the MDI client was not made (%lu)\n",
              static_cast<unsigned long>(GetLastError()));
        return FALSE;
    }
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

// Scans the top-level items from last to first and returns the first popup holding any item whose
// ID is in the AFX_IDM_WINDOW range. With File, Edit, Window and Help, the Help popup is checked
// first and the Window popup is then returned.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    if (hMenuBar == nullptr || !::IsMenu(hMenuBar))
        return nullptr;
    for (int iItem = ::GetMenuItemCount(hMenuBar) - 1; iItem >= 0; --iItem) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, iItem);
        if (hPopup == nullptr)
            continue;
        int nCount = ::GetMenuItemCount(hPopup);
        for (int i = 0; i < nCount; ++i) {
            UINT nID = ::GetMenuItemID(hPopup, i);
            if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST)
                return hPopup;
        }
    }
    return nullptr;
}

// Only a window with a permanent framework object that is a CMDIChildWnd counts as active.
// *pbMaximized is FALSE whenever no such child is found.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    BOOL bMaximized = FALSE;
    HWND hWnd = m_hWndMDIClient == nullptr
                    ? nullptr
                    : reinterpret_cast<HWND>(::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                            reinterpret_cast<LPARAM>(&bMaximized)));
    CMDIChildWnd* pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hWnd));
    if (pbMaximized != nullptr)
        *pbMaximized = pChild != nullptr && bMaximized;
    return pChild;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE,
                   reinterpret_cast<WPARAM>(pWndActivate->GetSafeHwnd()), 0);
}

void CMDIFrameWnd::MDINext() {
    ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()),
                   0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->GetSafeHwnd()),
                   0);
}

void CMDIFrameWnd::MDICascade(int nType) {
    ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDITile(int nType) {
    ::SendMessageA(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange() {
    ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

// Returns the menu replaced. The menu bar is redrawn because WM_MDISETMENU does not redraw it.
HMENU CMDIFrameWnd::MDISetMenu(HMENU hFrameMenu, HMENU hWindowMenu) {
    HMENU hOld = reinterpret_cast<HMENU>(::SendMessageA(m_hWndMDIClient, WM_MDISETMENU,
                                                        reinterpret_cast<WPARAM>(hFrameMenu),
                                                        reinterpret_cast<LPARAM>(hWindowMenu)));
    CWnd::DrawMenuBar();
    return hOld;
}

// Commands and updates go to the active child when there is one, and to the frame otherwise.
CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive != nullptr ? static_cast<CFrameWnd*>(pActive) : this;
}

// The child's routing flag is saved and restored rather than cleared, so a nested route leaves it
// as found. The frame's own chain runs only when the child does not handle the command.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr) {
        // The child routes through its view, document and itself; the
        // application hears of the command once, from this frame.
        BOOL bWasRouted = pActive->m_bRoutedByParent;
        pActive->m_bRoutedByParent = TRUE;
        BOOL bHandled = pActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        pActive->m_bRoutedByParent = bWasRouted;
        if (bHandled)
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The order is: this window's base translation, then the active child (its accelerators post to
// this frame), then the frame's accelerators. MDI system keys such as Ctrl+F4 come last, and only
// on key-down messages.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr && pActive->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (m_hAccelTable != nullptr && ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) &&
           m_hWndMDIClient != nullptr && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

// Example: with a non-maximised active child on document "Report", the frame shows "App - Report".
// When the child is maximised, the frame shows only its own part.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    // A maximised child's title is shown by the system beside the frame's
    // ("app - [doc]"), so the frame then shows its own part only.
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = MDIGetActive(&bMaximized);
    CDocument* pDoc = pActive != nullptr ? pActive->GetActiveDocument() : nullptr;
    if (bAddToTitle && pActive != nullptr && !bMaximized && pDoc != nullptr)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// An active child picks the menu itself. With no child, hMenuAlt, or else m_hMenuDefault, is
// installed along with its Window popup.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr) {
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
        return;
    }
    if (hMenuAlt == nullptr)
        hMenuAlt = m_hMenuDefault;
    if (hMenuAlt != nullptr)
        MDISetMenu(hMenuAlt, GetWindowMenuPopup(hMenuAlt));
}

// The loop stops if a child survives WM_MDIDESTROY; otherwise the same child would be asked again
// forever.
void CMDIFrameWnd::OnDestroy() {
    // Wine's MDI client frees its list of children when it is destroyed, and each
    // child's own WM_DESTROY then reads that list: the children go first, through
    // the client, while it is whole.
    if (m_hWndMDIClient != nullptr) {
        HWND hChild;
        while ((hChild = ::GetWindow(m_hWndMDIClient, GW_CHILD)) != nullptr) {
            ::SendMessageA(m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hChild), 0);
            if (::IsWindow(hChild)) {
                TRACE("CMDIFrameWnd::OnDestroy: child %p stays\n", static_cast<void*>(hChild));
                break;
            }
        }
    }
    CFrameWnd::OnDestroy();
}

// DefFrameProc needs the client handle for its default MDI handling; the handle is null until
// CreateClient succeeds.
LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

// Returning FALSE lets other handlers in the range, such as ID_WINDOW_NEW, take the command.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        break;
    case ID_WINDOW_CASCADE:
        MDICascade();
        break;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        break;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        break;
    default:
        return FALSE; // ID_WINDOW_NEW and the rest of the range are not ours
    }
    return TRUE;
}

// The arrange, cascade and tile commands are disabled while no child is open.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) {
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---------------------------------------------------------------------------
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()
// clang-format on

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr), m_pCreateContext(nullptr) {}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CHILD;
    cs.dwExStyle |= WS_EX_MDICHILD;
    return TRUE;
}

// A failure calls PostNcDestroy, so the caller must not use the object after FALSE. bDeleted lives
// on the stack so it can still be read if the object ends during CreateEx; when it is set, the
// method returns before writing any member. m_pCreateContext is valid only during CreateEx, for
// OnCreate.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (pParentWnd == nullptr)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr) {
        TRACE("CMDIChildWnd::Create: no MDI frame to live in\n");
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName != nullptr ? lpszWindowName : "";
    m_pCreateContext = pContext;

    bool bDeleted = false;
    m_pbDeleted = &bDeleted;
    int x, y, cx, cy;
    AfxFrameCreateRect(rect, x, y, cx, cy);
    BOOL bCreated = CreateEx(WS_EX_MDICHILD, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, x,
                             y, cx, cy, pParentWnd->m_hWndMDIClient, nullptr, nullptr);
    if (bDeleted)
        return FALSE;
    m_pbDeleted = nullptr;
    m_pCreateContext = nullptr;
    if (!bCreated) {
        PostNcDestroy();
        return FALSE;
    }
    return TRUE;
}

// The title is the resource string up to its first newline: "Doc\nDoc\n..." gives "Doc". A child
// made from a multi-document template takes that template's shared menu and accelerators. Without
// a context, WM_INITIALUPDATE is sent to the descendants directly.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                             CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    HINSTANCE hInst = AfxGetResourceHandle();
    CString strFull, strTitle;
    if (strFull.LoadString(nIDResource)) {
        int iEnd = strFull.Find('\n');
        strTitle = iEnd < 0 ? strFull : strFull.Left(iEnd);
    }
    // The template's menu and accelerators are what this child shows.
    CMultiDocTemplate* pTemplate =
        pContext != nullptr ? dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate)
                            : nullptr;
    if (pTemplate != nullptr) {
        m_hMenuShared = pTemplate->m_hMenuShared;
        m_hAccelTable = pTemplate->m_hAccelTable;
    }
    LPCTSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)),
                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                            LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource)));
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pMDIFrame, pContext))
        return FALSE; // the object is gone
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs) {
    return OnCreateHelper(lpcs, m_pCreateContext);
}

// Goes through WM_MDIDESTROY so that the client updates its list of children and its Window menu.
// FWS_ADDTOTITLE is removed for the close, then restored and the title refreshed, but only if the
// frame still exists.
BOOL CMDIChildWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return CFrameWnd::DestroyWindow();
    // The frame's title would otherwise flicker through each step of the close.
    HWND hWndFrame = pFrame->m_hWnd;
    DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWndFrame, GWL_STYLE));
    ::SetWindowLongA(hWndFrame, GWL_STYLE, static_cast<LONG>(dwStyle & ~FWS_ADDTOTITLE));
    MDIDestroy();
    if (::IsWindow(hWndFrame)) {
        ::SetWindowLongA(hWndFrame, GWL_STYLE, static_cast<LONG>(dwStyle));
        pFrame->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

// The window chain runs child, then MDI client, then frame; a frame with no framework object gives
// null.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    HWND hWndClient = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(hWndClient)));
}

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->MDIActivate(this);
}

// A click into a child reaches the MDI client only as a parent notice, which
// the controls of a form view are made without: the click's activation, which
// each window passes up to its parent, activates the child instead.
int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    // Results that refuse activation are passed through without activating the child.
    const int nResult = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr && pFrame->MDIGetActive() != this)
        pFrame->MDIActivate(this);
    return nResult;
}

void CMDIChildWnd::MDIDestroy() {
    HWND hWndClient = ::GetParent(m_hWnd);
    ::SendMessageA(hWndClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize() {
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore() {
    ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// -1 means "show as fits" for a child that is still hidden. It is shown maximised if its own style
// says so or if the active child is maximised, so maximising carries over from one child to the
// next.
void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    BOOL bMaximized = FALSE;
    if (pFrame != nullptr)
        pFrame->MDIGetActive(&bMaximized);
    if (nCmdShow == -1 && !IsWindowVisible())
        nCmdShow = ((GetStyle() & WS_MAXIMIZE) || bMaximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    if (pFrame != nullptr && pFrame->MDIGetActive() != this)
        pFrame->MDIActivate(this);
    // Activation may have happened during creation, before the view was known.
    OnUpdateFrameMenu(TRUE, this, nullptr);
    if (pFrame != nullptr) {
        pFrame->DrawMenuBar();
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// The frame's title is updated first. The child's text is set only when it changes, which avoids
// needless Window-menu refreshes. Example: the second window on "Report" shows "Report:2".
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    // A child shows its document's name alone ("doc" or "doc:2").
    CDocument* pDoc = GetActiveDocument();
    CString text;
    if (bAddToTitle && pDoc != nullptr) {
        text = pDoc->GetTitle();
        if (m_nWindow > 0)
            text.AppendFormat(":%d", m_nWindow);
    } else {
        text = m_strTitle;
    }
    CString shown;
    GetWindowText(shown);
    if (shown == text)
        return;
    SetWindowText(text);
    // Windows renames the child's item of the Window menu when the child's text
    // changes; Wine's MDI client does so only when it rebuilds the menu.
    if (CMDIFrameWnd* pFrame = GetMDIFrame()) {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        pFrame->DrawMenuBar();
    }
}

// On activation, the child's menu (hMenuAlt or m_hMenuShared) is installed. On deactivation with
// no child taking over, the frame's default menu returns. In every other case the Window menu is
// only refreshed.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return;
    if (hMenuAlt == nullptr)
        hMenuAlt = m_hMenuShared;
    if (hMenuAlt != nullptr && bActivate) {
        pFrame->MDISetMenu(hMenuAlt, pFrame->GetWindowMenuPopup(hMenuAlt));
    } else if (!bActivate && pActivateWnd == nullptr && pFrame->m_hMenuDefault != nullptr) {
        // The last child is going: the frame's own menu comes back.
        pFrame->MDISetMenu(pFrame->m_hMenuDefault,
                           pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault));
    } else {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        pFrame->DrawMenuBar();
    }
}

// The menu is switched before the view is told. On deactivation, pActivateWnd is null when no
// other child takes over, which brings back the frame's own menu.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* /*pDeactivateWnd*/) {
    CFrameWnd::OnMDIActivate(bActivate, pActivateWnd, nullptr);
    OnUpdateFrameMenu(bActivate, bActivate ? this : pActivateWnd, nullptr);
    if (CView* pView = GetActiveView()) {
        pView->OnActivateFrame(bActivate ? WA_ACTIVE : WA_INACTIVE, this);
        pView->OnActivateView(bActivate, pView, pView);
    }
    if (bActivate) {
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// The accelerators translate into commands for the frame window, which routes them back through
// the active child.
BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || m_hAccelTable == nullptr)
        return FALSE;
    // The commands go to the MDI frame, which routes them back through the child.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame != nullptr && ::TranslateAcceleratorA(pFrame->m_hWnd, m_hAccelTable, pMsg);
}

// DefMDIChildProc supplies the MDI child's default behaviour, such as maximising and the system
// menu.
LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProcA(m_hWnd, message, wParam, lParam);
}
