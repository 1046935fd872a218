// InputHold.cpp: the counted holds on a window's input.
#include "InputHold.h"

#include "Object.h"
#include "WinApp.h"
#include "Wnd.h"

#include <map>
#include <utility>

namespace {

struct SHeldWindow {
    int holds = 0;
    // Disabled by someone else when the first hold came: the last hold to go
    // leaves it so, for that one to enable.
    bool disabledBefore = false;
};

// What a window's holds want of its state.
enum class EWanted { kDisabled, kEnabled, kAsItIs };

// The held windows of the process, under g_lock. A window's entry stays while
// its count is 0 until the one who set its last state has looked again: a
// hold taken meanwhile keeps what the window was before the first.
SRWLOCK g_lock = SRWLOCK_INIT;

std::map<HWND, SHeldWindow>& HeldWindows() {
    static std::map<HWND, SHeldWindow> s_held;
    return s_held;
}

class CHeldGuard {
public:
    CHeldGuard() { ::AcquireSRWLockExclusive(&g_lock); }
    ~CHeldGuard() { ::ReleaseSRWLockExclusive(&g_lock); }
    CHeldGuard(const CHeldGuard&) = delete;
    CHeldGuard& operator=(const CHeldGuard&) = delete;
};

// Under the lock.
EWanted Wanted(const SHeldWindow& held) {
    if (held.holds > 0)
        return EWanted::kDisabled;
    return held.disabledBefore ? EWanted::kAsItIs : EWanted::kEnabled;
}

// Sets the window's state to what its holds want, and again while the holds
// changed meanwhile; the entry of a window without holds goes once its state
// is set.
void Settle(HWND hWnd) {
    for (;;) {
        EWanted wanted = EWanted::kAsItIs;
        {
            CHeldGuard guard;
            auto it = HeldWindows().find(hWnd);
            if (it == HeldWindows().end())
                return;
            wanted = Wanted(it->second);
            if (wanted == EWanted::kAsItIs) {
                HeldWindows().erase(it);
                return;
            }
        }
        // A window that went meanwhile is no one's to enable: the call fails.
        ::EnableWindow(hWnd, wanted == EWanted::kEnabled);
        CHeldGuard guard;
        auto it = HeldWindows().find(hWnd);
        if (it == HeldWindows().end())
            return;
        if (Wanted(it->second) != wanted)
            continue;
        if (it->second.holds == 0)
            HeldWindows().erase(it);
        return;
    }
}

} // namespace

CInputHold::CInputHold(HWND hWnd) {
    Take(hWnd);
}

CInputHold::~CInputHold() {
    GiveBack();
}

CInputHold::CInputHold(CInputHold&& other) noexcept
    : m_hWnd(std::exchange(other.m_hWnd, nullptr)) {}

CInputHold& CInputHold::operator=(CInputHold&& other) noexcept {
    if (this != &other) {
        GiveBack();
        m_hWnd = std::exchange(other.m_hWnd, nullptr);
    }
    return *this;
}

void CInputHold::Take(HWND hWnd) {
    GiveBack();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    {
        CHeldGuard guard;
        auto [it, added] = HeldWindows().try_emplace(hWnd);
        if (added)
            it->second.disabledBefore = !::IsWindowEnabled(hWnd);
        ++it->second.holds;
    }
    m_hWnd = hWnd;
    Settle(hWnd);
}

void CInputHold::GiveBack() {
    const HWND hWnd = std::exchange(m_hWnd, nullptr);
    if (hWnd == nullptr)
        return;
    {
        CHeldGuard guard;
        auto it = HeldWindows().find(hWnd);
        ASSERT(it != HeldWindows().end() && it->second.holds > 0);
        if (it == HeldWindows().end() || it->second.holds == 0)
            return;
        --it->second.holds;
    }
    Settle(hWnd);
}

int CInputHold::CountOn(HWND hWnd) {
    CHeldGuard guard;
    auto it = HeldWindows().find(hWnd);
    return it != HeldWindows().end() ? it->second.holds : 0;
}

void CInputHold::KeepHeld(HWND hWnd) {
    {
        CHeldGuard guard;
        auto it = HeldWindows().find(hWnd);
        if (it == HeldWindows().end() || it->second.holds == 0)
            return;
        // Whoever had disabled it before the first hold has given it back.
        it->second.disabledBefore = false;
    }
    Settle(hWnd);
}

CMainWindowHold::CMainWindowHold() {
    CWnd* pMain = AfxGetMainWnd();
    Take(pMain != nullptr ? pMain->GetSafeHwnd() : nullptr);
}
