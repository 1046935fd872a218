// DropTargetWindows.cpp: CDropTargetWindows.
#include "DropTargetWindows.h"

#include "OleDragDrop.h"
#include "Sync.h"

#include <new>
#include <unordered_map>

namespace {

struct SWindow {
    WNDPROC pfnPrevious;     // the procedure the window had before ours
    bool bUnicode;           // whether that procedure was set as a Unicode one
    COleDropTarget* pTarget; // null once revoked
};

SRWLOCK g_lock = SRWLOCK_INIT;

// Never destroyed: a window may still get messages while the process's
// static objects go.
std::unordered_map<HWND, SWindow>& Windows() {
    static auto* pWindows = new std::unordered_map<HWND, SWindow>;
    return *pWindows;
}

// A copy of the window's entry; false when it has none.
bool Find(HWND hWnd, SWindow& window) {
    CSharedGuard guard(&g_lock);
    const auto it = Windows().find(hWnd);
    if (it == Windows().end())
        return false;
    window = it->second;
    return true;
}

} // namespace

BOOL CDropTargetWindows::Attach(HWND hWnd, COleDropTarget* pTarget) {
    AcquireSRWLockExclusive(&g_lock);
    const auto it = Windows().find(hWnd);
    const bool bKnown = it != Windows().end();
    if (bKnown)
        it->second.pTarget = pTarget;
    ReleaseSRWLockExclusive(&g_lock);
    if (bKnown)
        return TRUE;

    // The window keeps its character set: a Unicode procedure replaced through
    // the ANSI call would make it an ANSI window. Only this thread, the
    // window's, could send it a message before its entry is in the table.
    const bool bUnicode = IsWindowUnicode(hWnd) != FALSE;
    const auto pfnOurs = reinterpret_cast<LONG_PTR>(&CDropTargetWindows::WindowProc);
    const LONG_PTR pfnPrevious = bUnicode ? SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pfnOurs)
                                          : SetWindowLongPtrA(hWnd, GWLP_WNDPROC, pfnOurs);
    if (pfnPrevious == 0)
        return FALSE;
    AcquireSRWLockExclusive(&g_lock);
    bool bStored = true;
    try {
        Windows()[hWnd] = SWindow{reinterpret_cast<WNDPROC>(pfnPrevious), bUnicode, pTarget};
    } catch (const std::bad_alloc&) {
        bStored = false;
    }
    ReleaseSRWLockExclusive(&g_lock);
    if (!bStored) {
        if (bUnicode)
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, pfnPrevious);
        else
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, pfnPrevious);
    }
    return bStored ? TRUE : FALSE;
}

void CDropTargetWindows::Detach(HWND hWnd) {
    CExclusiveGuard guard(&g_lock);
    const auto it = Windows().find(hWnd);
    if (it != Windows().end())
        it->second.pTarget = nullptr;
}

COleDropTarget* CDropTargetWindows::TargetOf(HWND hWnd) {
    SWindow window = {};
    return Find(hWnd, window) ? window.pTarget : nullptr;
}

LRESULT CALLBACK CDropTargetWindows::WindowProc(HWND hWnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    SWindow window = {};
    if (!Find(hWnd, window))
        return DefWindowProcA(hWnd, message, wParam, lParam); // never subclassed by us
    if (message == WM_NCDESTROY) {
        if (window.pTarget != nullptr)
            window.pTarget->Revoke();
        CExclusiveGuard guard(&g_lock);
        Windows().erase(hWnd);
    }
    return window.bUnicode ? CallWindowProcW(window.pfnPrevious, hWnd, message, wParam, lParam)
                           : CallWindowProcA(window.pfnPrevious, hWnd, message, wParam, lParam);
}
