/*
 * Runs a queue of test steps from a thread timer, so that a test can drive windows while a modal
 * loop owns the thread. It also provides the helpers that find this thread's dialogs and pump its
 * messages. The constructor stores the script in one static slot that OnTick reads, so the script
 * made last is the one that runs. Destroying any script kills its timer and empties that slot.
 * Each tick calls the current step, moves to the next step when the current one answers true, and
 * counts the ticks that answer false towards a single stall callback.
 */
#include "UiScript.h"

#include "SyntheticInput.h"

#include <memory>
#include <string>

namespace {

// With 10 ms ticks, 1000 idle ticks come to about 10 seconds before onStall.
const UINT kTickMilliseconds = 10;
const int kStallTicks = 1000;
// Used as the control ID that marks a dialog as a message box in FindThreadDialog.
const int kMessageBoxTextId = 0xFFFF;

struct FindData {
    HWND hWndExclude;
    int nControlId; // 0: any
    HWND hWndFound;
};

// Returning FALSE stops EnumThreadWindows at the first match, so the earliest matching window in
// enumeration order wins; an ID of 0 skips the control check.
BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam) {
    auto* pData = reinterpret_cast<FindData*>(lParam);
    char szClass[16] = "";
    ::GetClassNameA(hWnd, szClass, sizeof szClass);
    if (hWnd != pData->hWndExclude && std::string(szClass) == "#32770" && ::IsWindowVisible(hWnd) &&
        (pData->nControlId == 0 || ::GetDlgItem(hWnd, pData->nControlId) != nullptr)) {
        pData->hWndFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Only top-level windows of the calling thread are enumerated; hWndFound stays null when none
// matches.
HWND FindDialog(HWND hWndExclude, int nControlId) {
    FindData data = {hWndExclude, nControlId, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialogProc, reinterpret_cast<LPARAM>(&data));
    return data.hWndFound;
}

} // namespace

CUiScript* CUiScript::s_pCurrent = nullptr;

CUiScript::CUiScript(std::function<void()> onStall, std::vector<Step> steps)
    : m_steps(std::move(steps)), m_onStall(std::move(onStall)) {
    s_pCurrent = this;
    // A timer with no window is dispatched by whatever loop pumps this thread, modal loops
    // included; the returned ID is what the destructor kills.
    m_nTimer = ::SetTimer(nullptr, 0, kTickMilliseconds, &CUiScript::OnTick);
}

CUiScript::~CUiScript() {
    ::KillTimer(nullptr, m_nTimer);
    s_pCurrent = nullptr;
}

// A step that opens a nested loop makes ticks arrive while it is still running; m_bRunning sends
// those back at once.
void CALLBACK CUiScript::OnTick(HWND, UINT, UINT_PTR, DWORD) {
    CUiScript* pScript = s_pCurrent;
    if (pScript == nullptr || pScript->m_bRunning || pScript->Finished())
        return;
    pScript->m_bRunning = true;
    if (pScript->m_steps[pScript->m_nNext]()) {
        ++pScript->m_nNext;
        pScript->m_nIdleTicks = 0;
    } else if (++pScript->m_nIdleTicks > kStallTicks && !pScript->m_bStalled) {
        pScript->m_bStalled = true;
        if (pScript->m_onStall)
            pScript->m_onStall();
    }
    pScript->m_bRunning = false;
}

HWND FindThreadDialog(HWND hWndExclude, bool bMessageBox) {
    return FindDialog(hWndExclude, bMessageBox ? kMessageBoxTextId : 0);
}

HWND FindThreadDialogWith(int nControlId) {
    return FindDialog(nullptr, nControlId);
}

void PumpPending() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The message is removed, so a caller that must leave it in place has to post it again.
int TakeQuitMessage() {
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return -1;
    return static_cast<int>(msg.wParam);
}

// At most 2000 rounds of pumping plus a 5 ms wait, about 10 seconds; the final call to pred gives
// the answer.
bool PumpUntil(const std::function<bool()>& pred) {
    for (int i = 0; i < 2000 && !pred(); ++i) {
        PumpPending();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return pred();
}

// The do-while pumps at least once even for 0 ms; unsigned subtraction keeps the elapsed time
// right across a GetTickCount wrap.
void Settle(DWORD nMilliseconds) {
    const DWORD nStart = ::GetTickCount();
    do {
        PumpPending();
        ::Sleep(10);
    } while (::GetTickCount() - nStart < nMilliseconds);
}

CUiScript::Step Wait(int nTicks) {
    // The counter lives behind a shared_ptr, so copies of the step share it; each call to Wait
    // makes its own counter, so the two Wait(3) steps below are independent.
    auto pCount = std::make_shared<int>(0);
    return [pCount, nTicks] { return ++*pCount >= nTicks; };
}

// Each action step answers true at once, so the move, the button down and the button up each take
// one tick, with three ticks between them.
std::vector<CUiScript::Step> RightClickSteps(POINT pt) {
    return {
        [=] {
            SendMouseMove(pt);
            return true;
        },
        Wait(3),
        [] {
            SendMouseButton(MOUSEEVENTF_RIGHTDOWN);
            return true;
        },
        Wait(3),
        [] {
            SendMouseButton(MOUSEEVENTF_RIGHTUP);
            return true;
        },
    };
}
