// WinThread.cpp: CWinThread, AfxBeginThread, the thread state and the message pump.
#include "WinThread.h"

#include "Exception.h"
#include "HandleMap.h"
#include "WindowWalk.h"
#include "Wnd.h"

#include <exception>

// Runs Win32 threads through CWinThread objects and pumps their messages. Each thread has a
// thread_local state holding its current CWinThread, the message being handled and the last
// counted mouse move. ThreadEntry makes the object current, then runs either the plain thread
// procedure or InitInstance followed by Run, and deletes the object when it is auto-deleting. Run
// alternates idle work (OnIdle with a rising count until it answers FALSE) with pumping, and a
// message that IsIdleMessage accepts restarts idle work. The AfxBeginThread overloads start the
// thread suspended so its priority is set before it runs, and AfxPumpMessage pumps one message for
// loops outside Run.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {
// Plain data: no constructor or destructor runs, so it is readable at any time
// of the thread's life, static destruction included.
thread_local AFX_THREAD_STATE t_threadState;

// The caret's blink timer: not a reason to leave idle time.
const UINT kSysTimerMessage = 0x0118;
} // namespace

AFX_THREAD_STATE* AFXAPI AfxGetThreadState() {
    return &t_threadState;
}

CWinThread* AFXAPI AfxGetThread() {
    return t_threadState.m_pCurrentWinThread;
}

CWinThread::CWinThread() : CWinThread(nullptr, nullptr) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pMainWnd(nullptr), m_pActiveWnd(nullptr), m_bAutoDelete(TRUE), m_hThread(nullptr),
      m_nThreadID(0), m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
    if (m_hThread != nullptr)
        ::CloseHandle(m_hThread);
    // Clears the calling thread's current-thread pointer, so AfxGetThread on this thread never
    // returns the destroyed object.
    if (t_threadState.m_pCurrentWinThread == this)
        t_threadState.m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (m_hThread != nullptr) {
        TRACE("CWinThread::CreateThread: the object has a thread already.\n");
        return FALSE;
    }
    // Suspended until m_hThread is set, so the thread never sees it unset.
    DWORD nThreadID = 0;
    HANDLE hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                    dwCreateFlags | CREATE_SUSPENDED, &nThreadID);
    if (hThread == nullptr) {
        AfxTrace("CWinThread::CreateThread: the system refused, error %lu.\n",
                 static_cast<unsigned long>(::GetLastError()));
        return FALSE;
    }
    m_hThread = hThread;
    m_nThreadID = nThreadID;
    // A caller that asked for CREATE_SUSPENDED keeps the thread suspended until it resumes it;
    // otherwise it resumes here, after m_hThread and m_nThreadID are stored.
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(hThread);
    return TRUE;
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID pParam) {
    CWinThread* pThread = static_cast<CWinThread*>(pParam);
    // Set before any virtual runs, so AfxGetThread inside InitInstance or the thread procedure
    // returns this object.
    t_threadState.m_pCurrentWinThread = pThread;
    DWORD nResult = 0;
    // Nothing unwinds out of the thread's entry.
    try {
        if (pThread->m_pfnThreadProc != nullptr) {
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (!pThread->InitInstance()) {
            // A main window left by a failed InitInstance is destroyed, and its posted WM_QUIT is
            // removed so it cannot end a later message loop on this thread.
            if (CWnd* pMainWnd = pThread->m_pMainWnd) {
                pMainWnd->DestroyWindow();
                MSG msg; // the WM_QUIT the main window's destruction posted
                ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
            }
            nResult = static_cast<DWORD>(pThread->ExitInstance());
        } else {
            nResult = static_cast<DWORD>(pThread->Run());
        }
    } catch (CException* e) {
        AfxTrace("CWinThread: thread %lu ended by an exception.\n",
                 static_cast<unsigned long>(::GetCurrentThreadId()));
        e->Delete();
        // An escaped exception gives the exit code 0xFFFFFFFF; a CException is freed through
        // Delete first.
        nResult = static_cast<DWORD>(-1);
    } catch (...) {
        AfxTrace("CWinThread: thread %lu ended by an exception.\n",
                 static_cast<unsigned long>(::GetCurrentThreadId()));
        nResult = static_cast<DWORD>(-1);
    }
    // Cleared before Delete, so the state never points to a freed object.
    t_threadState.m_pCurrentWinThread = nullptr;
    // The object may be deleted here (m_bAutoDelete starts TRUE), which is why the result was
    // taken beforehand and pThread is not used afterwards.
    pThread->Delete();
    return nResult;
}

void CWinThread::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::InitInstance() {
    return FALSE;
}

int CWinThread::Run() {
    RunMessageLoop();
    return ExitInstance();
}

void CWinThread::RunMessageLoop() {
    // With the base OnIdle, an empty queue gives OnIdle(0), which updates the main window's
    // commands and answers TRUE, then OnIdle(1), which answers FALSE and stops idle work until an
    // accepted message arrives.
    bool bIdle = true;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = false;
        }
        do {
            // FALSE on WM_QUIT or a GetMessage failure; Run then calls ExitInstance, which reads
            // the exit code from m_msgCur.
            if (!PumpMessage())
                return;
            // Only a message IsIdleMessage accepts restarts idle work at count 0; repeated mouse
            // moves, paints and caret timers leave it off.
            if (IsIdleMessage(&t_threadState.m_msgCur)) {
                bIdle = true;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage() {
    MSG& msg = t_threadState.m_msgCur;
    BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
    // GetMessage answers 0 for WM_QUIT, -1 for an error and nonzero otherwise, so both special
    // values are tested explicitly.
    if (bGot == 0)
        return FALSE; // WM_QUIT
    if (bGot == -1) {
        AfxTrace("CWinThread::PumpMessage: GetMessage failed, error %lu; ending the loop.\n",
                 static_cast<unsigned long>(::GetLastError()));
        // A failure ends the loop with -1 as the exit code that ExitInstance returns.
        msg.wParam = static_cast<WPARAM>(-1);
        return FALSE;
    }
    BOOL bUsed = FALSE;
    // An exception from PreTranslateMessage is traced and dropped, and the message is then
    // translated and dispatched as if unused.
    try {
        bUsed = PreTranslateMessage(&msg);
    } catch (CException* e) {
        AfxTrace("CWinThread::PumpMessage: PreTranslateMessage threw for message 0x%04X.\n",
                 msg.message);
        e->Delete();
    } catch (...) {
        AfxTrace("CWinThread::PumpMessage: PreTranslateMessage threw for message 0x%04X.\n",
                 msg.message);
    }
    if (!bUsed) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr)
        return FALSE; // thread messages have no window to translate them
    CWnd* pMainWnd = GetMainWnd();
    HWND hWndMain = pMainWnd->GetSafeHwnd();
    if (CWnd::WalkPreTranslateTree(hWndMain, pMsg))
        return TRUE;
    // A window outside the main window (a modeless dialog, a floating frame)
    // still gets the main window's accelerators.
    if (hWndMain != nullptr && !AfxIsDescendant(hWndMain, pMsg->hwnd))
        return pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // Count 0 updates the command UI of a visible main window owned by this thread; any later
    // count cleans up and ends the idle period.
    if (lCount <= 0) {
        CWnd* pMainWnd = GetMainWnd();
        HWND hWndMain = pMainWnd->GetSafeHwnd();
        // A main window of another thread is that thread's to update: a send
        // across threads from idle time could wait on a thread that waits on us.
        if (hWndMain != nullptr && ::IsWindowVisible(hWndMain) &&
            ::GetWindowThreadProcessId(hWndMain, nullptr) == ::GetCurrentThreadId())
            AfxSendIdleUpdateCmdUI(hWndMain);
        return TRUE;
    }
    // A temporary object handed out inside a window procedure must outlive it.
    if (t_threadState.m_nWndProcDepth == 0)
        AfxDeleteTempGdiObjects();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // A move counts only when its message or point differs from the last counted one: WM_MOUSEMOVE
    // at (10,20) after WM_MOUSEMOVE at (10,20) does not, at (11,20) it does, and WM_NCMOUSEMOVE at
    // (10,20) does too, since the message is compared as well.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Mouse moves to the same place (the system repeats them) change nothing.
        if (pMsg->message == t_threadState.m_nMsgLast &&
            pMsg->pt.x == t_threadState.m_ptCursorLast.x &&
            pMsg->pt.y == t_threadState.m_ptCursorLast.y)
            return FALSE;
        t_threadState.m_ptCursorLast = pMsg->pt;
        t_threadState.m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // Every other message, except WM_PAINT and the caret's timer, restarts idle work.
    return pMsg->message != WM_PAINT && pMsg->message != kSysTimerMessage;
}

int CWinThread::ExitInstance() {
    // The wParam of the last message taken: after the loop, the WM_QUIT's exit code, or -1 after a
    // GetMessage failure.
    return static_cast<int>(t_threadState.m_msgCur.wParam);
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
    return AfxProcessWndProcException(e, pMsg);
}

LRESULT AFXAPI AfxProcessWndProcException(CException* e, const MSG* pMsg) {
    char szText[256] = "an exception that is no CException";
    // The text is the exception's own message, else its class name (cut to 255 characters); a null
    // exception keeps the default text.
    if (e != nullptr && !e->GetErrorMessage(szText, sizeof(szText)))
        lstrcpynA(szText, e->GetRuntimeClass()->m_lpszClassName, sizeof(szText));
    AfxTrace("Message 0x%04X to window %p: a handler let an exception escape (%s).\n",
             pMsg->message, pMsg->hwnd, szText);
    // Returning -1 from WM_CREATE makes the window's creation fail.
    if (pMsg->message == WM_CREATE)
        return -1; // the creation fails
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, nullptr); // or WM_PAINT would come back at once
    return 0;
}

// ---------------------------------------------------------------------------
// Starting threads and pumping.

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                                  UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pfnThreadProc == nullptr)
        return nullptr;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    // Always created suspended, whatever the caller passed, so the priority applies before the
    // thread runs; if the thread cannot be made, the object is deleted and null returned.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) {
        TRACE("AfxBeginThread: the class is no CWinThread.\n");
        return nullptr;
    }
    CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr)
        return nullptr;
    // Same order as the procedure overload: suspended start, priority, then a resume only when the
    // caller did not ask for suspension.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

BOOL AFXAPI AfxPumpMessage() {
    // With a thread object its own PumpMessage is used; without one, the message is pre-translated
    // with no main window and then dispatched.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->PumpMessage())
            return TRUE;
    } else {
        MSG& msg = t_threadState.m_msgCur;
        BOOL bGot = ::GetMessageA(&msg, nullptr, 0, 0);
        if (bGot != 0 && bGot != -1) {
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            return TRUE;
        }
    }
    // The outer loop must see the quit too.
    ::PostQuitMessage(static_cast<int>(t_threadState.m_msgCur.wParam));
    return FALSE;
}
