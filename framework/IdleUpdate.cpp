// IdleUpdate.cpp: the idle-time command-state update's walk over the thread's
// windows.
#include "IdleUpdate.h"

#include "HandleMap.h"
#include "Wnd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// One step down from the main window: to a child (false) or an owned window
// (true); then the order in which the window got its framework object (a
// window without one after all that have one), then its handle.
typedef std::tuple<bool, size_t, std::uintptr_t> SStep;

struct STarget {
    std::vector<SStep> path; // from the main window down to the window
    HWND hWnd;
};

// The steps from hWndMain down to hWnd; false when hWnd is not below it.
bool PathFromMain(HWND hWndMain, HWND hWnd, const std::unordered_map<HWND, size_t>& order,
                  std::vector<SStep>& path) {
    for (HWND hWndUp = hWnd; hWndUp != hWndMain; hWndUp = AfxGetParentOrOwner(hWndUp)) {
        if (hWndUp == nullptr)
            return false;
        const bool bOwned = (::GetWindowLongA(hWndUp, GWL_STYLE) & WS_CHILD) == 0;
        const auto it = order.find(hWndUp);
        path.emplace_back(bOwned, it != order.end() ? it->second : SIZE_MAX,
                          reinterpret_cast<std::uintptr_t>(hWndUp));
    }
    std::reverse(path.begin(), path.end());
    return true;
}

} // namespace

void AFXAPI AfxSendIdleUpdateCmdUI(HWND hWndMain) {
    // Through the window's whole procedure chain: subclassers of the main
    // window check their state on this message.
    ::SendMessageA(hWndMain, WM_IDLEUPDATECMDUI, TRUE, 0);

    using CWndMap = CHandleMap<CWnd, HWND>;
    CWndMap* pMap = CWndMap::ForThisThread();
    if (pMap == nullptr)
        return;
    const std::vector<HWND> handles = pMap->PermanentHandles();
    std::unordered_map<HWND, size_t> order;
    for (size_t i = 0; i < handles.size(); ++i)
        order.emplace(handles[i], i);
    std::vector<STarget> targets;
    for (HWND hWnd : handles) {
        STarget target{{}, hWnd};
        if (hWnd != hWndMain && ::IsWindowVisible(hWnd) &&
            PathFromMain(hWndMain, hWnd, order, target.path))
            targets.push_back(std::move(target));
    }
    std::sort(targets.begin(), targets.end(),
              [](const STarget& a, const STarget& b) { return a.path < b.path; });
    for (const STarget& target : targets) {
        // An earlier update may have destroyed the window.
        CWnd* pWnd = CWnd::FromHandlePermanent(target.hWnd);
        if (pWnd == nullptr)
            continue;
        // A top-level window goes through its whole procedure chain as the
        // main window does; a child through its framework object.
        if (std::get<0>(target.path.back()))
            ::SendMessageA(target.hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        else
            AfxCallWndProc(pWnd, target.hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
}
