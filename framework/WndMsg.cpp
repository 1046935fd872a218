// WndMsg.cpp: CWnd's message dispatch (WindowProc, OnWndMsg, Default), command and
// notification routing with reflection to controls, command-UI updates of
// controls, modal loops, and the default message handlers.
#include "Wnd.h"

#include "CmdUI.h"
#include "Dc.h"
#include "Menu.h"
#include "WinThread.h"
#include "WindowWalk.h"

#include <set>

// CWnd's own entries: the teardown at WM_NCDESTROY, and the requests a parent
// hands to the control concerned (owner drawing, colours).
// clang-format off
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()
// clang-format on

// ---------------------------------------------------------------------------
// Dispatch.

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // OnWndMsg writes lResult only when it reports the message handled, so any message no handler
    // claims gets DefWindowProc's result instead of the initial 0.
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Returns whether a handler claimed the message, and writes *pResult only in that case; pResult
// may be null. WM_COMMAND and WM_NOTIFY go through the command routing, and every other message
// goes through this window's message-map entry.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    BOOL bHandled = FALSE;
    if (message == WM_COMMAND) {
        bHandled = OnCommand(wParam, lParam);
        // A handled WM_COMMAND always reports 1, whatever the handler did; the value is used only
        // when bHandled is TRUE.
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        // A WM_NOTIFY whose header or sender window is null is left unhandled, so it falls to
        // DefWindowProc rather than reaching OnNotify, which dereferences both.
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        bHandled =
            pNMHDR != nullptr && pNMHDR->hwndFrom != nullptr && OnNotify(wParam, lParam, &lResult);
    } else if (const AFX_MSGMAP_ENTRY* pEntry = FindWindowMessageEntry(message)) {
        // The handler reads the message from call and leaves its result in call.lResult, which
        // starts at 0.
        AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr, 0};
        // The handler may destroy and delete this object; nothing touches it after.
        bHandled = pEntry->pfnHandler(this, call);
        lResult = call.lResult;
    }
    if (bHandled && pResult != nullptr)
        *pResult = lResult;
    return bHandled;
}

// A subclassed window passes what it does not handle to the procedure it replaced (m_pfnSuper);
// otherwise the system default procedure answers.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    // The range from WM_APP up to, but not including, 0xC000 is the application's private range. A
    // message from it that arrives here was claimed by no map, so it is traced before the default
    // handling.
    if (message >= WM_APP && message < 0xC000)
        TRACE("CWnd::DefWindowProc: private message 0x%04X to %p has no handler.\n", message,
              m_hWnd);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message the thread is handling, as recorded in m_lastSentMsg, through DefWindowProc.
// It only has an effect inside a handler of this same window.
LRESULT CWnd::Default() {
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    if (msg.hwnd != m_hWnd) {
        // Called outside a message of this window: there is nothing to default.
        TRACE("CWnd::Default: no current message for %p.\n", m_hWnd);
        return 0;
    }
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
    // Returns a pointer into the thread state, not a copy, after stamping it with the time and
    // cursor position of the message being processed.
    MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    pMsg->time = static_cast<DWORD>(::GetMessageTime());
    DWORD dwPos = ::GetMessagePos();
    // GetMessagePos packs x in the low word and y in the high word. The short casts keep negative
    // coordinates signed; for example, 0xFFF6 becomes -10.
    pMsg->pt.x = static_cast<short>(LOWORD(dwPos));
    pMsg->pt.y = static_cast<short>(HIWORD(dwPos));
    return pMsg;
}

// Never consumes the message itself. It only lets the tooltip filter see it when WF_TOOLTIPS is
// set, so the caller goes on to translate and dispatch.
BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    if (m_nFlags & WF_TOOLTIPS)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

// Offers the message to each window from its target up through the parents, stopping once hWndStop
// has had its turn. Windows with no permanent CWnd are passed over, but the walk still climbs
// through them. TRUE means some window consumed the message.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Commands and notifications.

namespace {

// Asks whether a command is enabled without showing anything.
class CProbeCmdUI : public CCmdUI {
public:
    // Starts enabled, so a command whose update handler never calls Enable, or that has no handler
    // at all, counts as enabled.
    explicit CProbeCmdUI(UINT nID) : m_bEnabled(TRUE) { m_nID = nID; }
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        // Records that an update handler answered for this command.
        m_bEnableChanged = TRUE;
    }
    // Check, radio and text changes have no target here and are dropped.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}

    BOOL m_bEnabled;
};

// Commands of menus and toolbars (as opposed to control ids and system commands)
// also go to the owners of the window that received them.
bool IsRoutedToOwners(UINT nID, int nCode) {
    // Only ids from 0x8000 up to, but not including, 0xF000 that carry a command or update code
    // qualify. For example, control id 1001 or id 0xF100 stays with the receiving window.
    return nID >= 0x8000 && nID < 0xF000 &&
           (nCode == CN_COMMAND || nCode == static_cast<int>(CN_UPDATE_COMMAND_UI));
}

// Owner chains are short; SetOwner could still make a cycle.
const int kMaxOwnerDepth = 64;

} // namespace

// Tries this window's own command targets first. Then, for menu and toolbar commands only, it
// tries each owner in turn, up to kMaxOwnerDepth of them; the first target that handles the
// command ends the search.
BOOL CWnd::RouteCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (!IsRoutedToOwners(nID, nCode))
        return FALSE;
    int nDepth = 0;
    for (CWnd* pOwner = GetOwner(); pOwner != nullptr && nDepth < kMaxOwnerDepth;
         pOwner = pOwner->GetOwner(), ++nDepth) {
        if (pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl == nullptr) {
        // A menu command or an accelerator.
        if (nID == 0)
            return FALSE;
        // Its state may have changed since the menu was shown; an accelerator
        // reaches commands whose buttons are disabled.
        CProbeCmdUI probe(nID);
        // The probe collects the enabled state from whichever update handler answers. The route's
        // return value is ignored, because an unanswered probe stays enabled.
        RouteCommand(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        if (!probe.m_bEnabled) {
            TRACE("CWnd::OnCommand: command %u is disabled; dropped.\n", nID);
            // TRUE marks the disabled command as handled, so it does not fall through to
            // DefWindowProc.
            return TRUE;
        }
        // The menu and accelerator codes in the high word both become CN_COMMAND for routing.
        nCode = CN_COMMAND;
    } else {
        // The control's own reflected handler first.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        // Skipping a child equal to this keeps a window from reflecting a notification back into
        // itself while it is already handling it.
        if (pChild != nullptr && pChild != this &&
            pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    // Control notifications keep the code the control sent, so map entries match on the id and the
    // notification code together.
    return RouteCommand(nID, nCode, nullptr, nullptr);
}

// Relies on a non-null header and sender, which OnWndMsg checks before calling. The child's
// reflected handler gets the first chance; after that, this window's maps see the notification.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != nullptr && pChild != this &&
        pChild->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    // The id is the sender's control id (a tooltip control's is 0), as the
    // handlers' id ranges expect.
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // MAKELONG puts the notification code in the low word and WM_NOTIFY in the high word. The
    // handler writes its result through notify's result pointer.
    return OnCmdMsg(nID, MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // An overridable hook; the base class only reflects.
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Turns a parent's notification into a reflected message, offset by WM_REFLECT_BASE, on this
// control itself, and reports whether the control handled it.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Callers may pass no result pointer; the writes then land in a local and are discarded.
    LRESULT lUnused = 0;
    if (pResult == nullptr)
        pResult = &lUnused;
    switch (message) {
    case WM_COMMAND:
        // Only this object's own maps: a reflected notification is not routed on.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr,
                                 nullptr)) {
            *pResult = 1;
            // A handled reflected command reports 1 as its result.
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify = {pResult, pNMHDR};
        // Unlike OnNotify, the id is 0, and the search stays within this object's own maps.
        return CCmdTarget::OnCmdMsg(0, MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify,
                                    nullptr);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        // These owner-draw requests reach the control's own message map under the reflected
        // message number, with the original parameters.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        // The colour messages are contiguous, so subtracting gives the control type. For example,
        // WM_CTLCOLOREDIT (0x133) minus WM_CTLCOLORMSGBOX (0x132) gives 1, which is CTLCOLOR_EDIT.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // The request is packed with this control's handle and the DC from wParam, and then
            // sent as a single WM_CTLCOLOR reflection.
            AFX_CTLCOLOR ctl = {m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl),
                            pResult);
        }
        // Any other message is not reflected.
        return FALSE;
    }
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    // Reflection needs a permanent CWnd on the child. A window without one reports not handled, so
    // the caller falls back to Default.
    CWnd* pChild = FromHandlePermanent(hWndChild);
    return pChild != nullptr && pChild->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
    // Uses the thread's record of the current message, so it only makes sense while the parent is
    // processing the message that names this child.
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// ---------------------------------------------------------------------------
// Descendants and command-UI updates of controls.

namespace {
// Visits the children in z-order, each one before its own children when bDeep is set. With
// bOnlyPerm, windows without a permanent CWnd receive nothing, but their children are still
// walked.
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                       BOOL bOnlyPerm) {
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // Plain sends go through each window's procedure, including windows with no object. The
        // permanent-only path calls the object's procedure directly through AfxCallWndProc.
        if (!bOnlyPerm)
            ::SendMessageA(hChild, message, wParam, lParam);
        else if (CWnd* pChild = CWnd::FromHandlePermanent(hChild))
            AfxCallWndProc(pChild, hChild, message, wParam, lParam);
        // Recursing only into children that have children of their own saves a call for each leaf.
        if (bDeep && ::GetTopWindow(hChild) != nullptr)
            SendToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}
} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
    // Without a window there are no descendants to reach.
    if (m_hWnd == nullptr)
        return;
    // Shallow sends and sends to all windows walk the live tree; only a deep, permanent-only send
    // uses the thread's map below.
    if (!bDeep || !bOnlyPerm) {
        SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
        return;
    }
    // The windows with objects come from the thread's map (WindowWalk.h), a
    // walk of the window tree being a Wine server call a step. A handler that
    // makes windows or gives them objects (a view subclassing its controls at
    // WM_INITIALUPDATE) sees the message reach those too, as the walk would.
    std::set<HWND> sent;
    // Passes repeat until one finds no new window. For example, the first pass serves three
    // windows and a handler creates a fourth; the second pass serves only that one, and the third
    // finds nothing and stops.
    for (bool bMore = true; bMore;) {
        bMore = false;
        for (HWND hWnd : AfxFindPermanentDescendants(m_hWnd, 0)) {
            if (!sent.insert(hWnd).second)
                continue;
            bMore = true;
            // The object is looked up at send time, so a window whose object is gone by then is
            // skipped.
            if (CWnd* pWnd = FromHandlePermanent(hWnd))
                AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
        }
    }
}

// Runs command-UI updates for each direct child against pTarget, using the child's control id as
// the command id. Grandchildren are not visited.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        state.m_pOther = FromHandle(hChild);
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hChild));
        // Check boxes and radio buttons that check themselves work without a handler.
        BOOL bDisable = bDisableIfNoHndler;
        // Only controls that answer WM_GETDLGCODE with DLGC_BUTTON are checked for a self-checking
        // style.
        if (::SendMessageA(hChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) {
            UINT nType = static_cast<UINT>(::GetWindowLongA(hChild, GWL_STYLE)) & BS_TYPEMASK;
            if (nType == BS_AUTOCHECKBOX || nType == BS_AUTO3STATE || nType == BS_AUTORADIOBUTTON ||
                nType == BS_GROUPBOX)
                bDisable = FALSE;
        }
        // bDisable tells DoUpdate whether to disable a control that no handler answers for; group
        // boxes and the auto styles are exempt.
        state.DoUpdate(pTarget, bDisable);
    }
}

// ---------------------------------------------------------------------------
// Modal loops.

int CWnd::RunModalLoop(DWORD dwFlags) {
    // A second loop on the same window is refused with -1, the same value a failed pump returns.
    if (m_nFlags & WF_MODALLOOP) {
        TRACE("CWnd::RunModalLoop: a modal loop runs on %p already.\n", m_hWnd);
        return -1;
    }
    // The loop alternates between an idle phase while the queue is empty and a pumping phase while
    // messages remain.
    bool bIdle = true;
    LONG lIdleCount = 0;
    // Only a hidden window is shown on idle, and only once, when the queue first empties.
    bool bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // EndModalLoop clears WF_CONTINUEMODAL to stop the loop; WF_MODALLOOP marks the loop as
    // running and blocks re-entry.
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = false;
            }
            // WM_ENTERIDLE goes to the parent only at the start of each idle stretch, while
            // lIdleCount is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX,
                               reinterpret_cast<LPARAM>(m_hWnd));
            // Idle processing stops when WM_KICKIDLE returns 0 or MLF_NOKICKIDLE is set. Each call
            // passes the running count: 0, then 1, then 2, and so on.
            if ((dwFlags & MLF_NOKICKIDLE) ||
                !::SendMessageA(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = false;
        }
        do {
            // The flag is checked both before and after each pump, because a handler run by the
            // pump may end the loop.
            if (!ContinueModal())
                goto done;
            // When the pump fails, both flags are cleared, so a later EndModalLoop does not post
            // to a loop that no longer runs.
            if (!AfxPumpMessage()) {
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (!ContinueModal())
                goto done;
            CWinThread* pThread = AfxGetThread();
            // A message that counts as idle, or the lack of a thread object, restarts idle
            // processing with the count reset.
            if (pThread == nullptr || pThread->IsIdleMessage(&AfxGetThreadState()->m_msgCur)) {
                bIdle = true;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
done:
    m_nFlags &= ~WF_MODALLOOP;
    // Returns whatever EndModalLoop last stored.
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    // The overridable test the loop polls; the base version reads only the flag that EndModalLoop
    // clears.
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    // The result is stored even when no loop is running.
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0); // wakes a loop waiting in GetMessage
    }
}

// ---------------------------------------------------------------------------
// Owner drawing and colours: the menu or control concerned answers first.

namespace {
// The permanent wrapper of the menu that holds item nID (a submenu's item is
// identified by the submenu's handle), searched depth first; null when none.
CMenu* FindMenuOfItem(HMENU hMenu, UINT_PTR nID) {
    // A null menu counts as empty.
    int nCount = hMenu != nullptr ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < nCount; ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub != nullptr) {
            // The answer is the menu that contains the popup item, not the submenu itself.
            if (reinterpret_cast<UINT_PTR>(hSub) == nID)
                return CMenu::FromHandlePermanent(hMenu);
            // Depth first: a match inside an earlier popup wins over a later item of this menu.
            if (CMenu* pFound = FindMenuOfItem(hSub, nID))
                return pFound;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            // Returns null when the menu holding the item has no permanent wrapper, and the search
            // still ends here.
            return CMenu::FromHandlePermanent(hMenu);
        }
    }
    return nullptr;
}
} // namespace

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For menus, hwndItem carries the menu handle, so the wrapper draws directly. A control is
    // instead reflected to its own object.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
        HMENU hMenu = reinterpret_cast<HMENU>(lpDrawItemStruct->hwndItem);
        if (CMenu* pMenu = CMenu::FromHandlePermanent(hMenu)) {
            pMenu->DrawItem(lpDrawItemStruct);
            return;
        }
    } else if (ReflectLastMsg(lpDrawItemStruct->hwndItem)) {
        return;
    }
    // Reached when neither a menu wrapper nor a reflecting control answered.
    Default();
}

void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct->CtlType == ODT_MENU) {
        // While this window is tracking a popup, that popup is searched; otherwise the window's
        // menu bar is.
        HMENU hSearch =
            CMenu::GetTrackingWindow() == m_hWnd ? CMenu::GetTrackingMenu() : ::GetMenu(m_hWnd);
        if (CMenu* pMenu = FindMenuOfItem(hSearch, lpMeasureItemStruct->itemID)) {
            pMenu->MeasureItem(lpMeasureItemStruct);
            return;
        }
    } else {
        // MEASUREITEMSTRUCT carries no window handle, so the control is found by its id among all
        // descendants.
        CWnd* pChild = GetDescendantWindow(static_cast<int>(lpMeasureItemStruct->CtlID), TRUE);
        if (pChild != nullptr && pChild->SendChildNotifyLastMsg())
            return;
    }
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct) {
    LRESULT lResult = 0;
    // The control's comparison result is returned as is; without a reflecting control, Default
    // supplies it.
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct) {
    if (!ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT lResult = 0;
    // A window colouring itself is not reflected to itself. A control's brush comes back through
    // lResult.
    if (pWnd != nullptr && pWnd->m_hWnd != m_hWnd && ReflectLastMsg(pWnd->m_hWnd, &lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------------------
// Default handlers: the default processing of the current message.

int CWnd::OnCreate(LPCREATESTRUCT) {
    // Each default handler replays the current message through Default. An override that calls the
    // base therefore gets the superclass or system behaviour with the message's original
    // parameters, not the arguments it passed.
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) {
    // Under the usual Windows rules, a FALSE answer to WM_NCCREATE aborts creation, so the default
    // procedure's answer is passed through unchanged.
    return static_cast<BOOL>(Default());
}
void CWnd::OnDestroy() {
    Default();
}
void CWnd::OnClose() {
    Default();
}
void CWnd::OnPaint() {
    Default();
}
void CWnd::OnNcPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
    Default();
}
void CWnd::OnSettingChange(UINT, LPCTSTR) {
    Default();
}
void CWnd::OnSysColorChange() {
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return static_cast<int>(Default());
}
BOOL CWnd::OnNcActivate(BOOL) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {
    Default();
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    // The hit-test code from the default procedure is returned unchanged.
    return Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    // The dialog code tells dialog navigation which keys this window wants; here it is whatever
    // the superclass or system answers.
    return static_cast<UINT>(Default());
}
void CWnd::OnDropFiles(HDROP) {
    Default();
}
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseLeave() {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnNcMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnNcRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnNcMButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnInitMenu(CMenu*) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) {
    // The menu-character result is returned whole, since both of its words matter to the caller.
    return Default();
}
void CWnd::OnEnterMenuLoop(BOOL) {
    Default();
}
void CWnd::OnExitMenuLoop(BOOL) {
    Default();
}
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {
    Default();
}
