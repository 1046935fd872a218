// WindowWalk.cpp: the thread's windows with framework objects below a window.
#include "WindowWalk.h"

#include "HandleMap.h"
#include "Wnd.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// One step down: to a child (false) or an owned window (true); then the order
// in which the window got its framework object (a window without one after
// all that have one), then its handle.
typedef std::tuple<bool, size_t, std::uintptr_t> SStep;

struct STarget {
    std::vector<SStep> path; // from the top window down to the window
    HWND hWnd;
};

// The steps from hWndTop down to hWnd; false when hWnd is not below it.
bool PathFrom(HWND hWndTop, HWND hWnd, bool bOwned, const std::unordered_map<HWND, size_t>& order,
              std::vector<SStep>& path) {
    for (HWND hWndUp = hWnd; hWndUp != hWndTop;) {
        if (hWndUp == nullptr)
            return false;
        const bool bChild = (::GetWindowLongA(hWndUp, GWL_STYLE) & WS_CHILD) != 0;
        if (!bChild && !bOwned)
            return false;
        const auto it = order.find(hWndUp);
        path.emplace_back(!bChild, it != order.end() ? it->second : SIZE_MAX,
                          reinterpret_cast<std::uintptr_t>(hWndUp));
        hWndUp = AfxGetParentOrOwner(hWndUp);
    }
    std::reverse(path.begin(), path.end());
    return true;
}

} // namespace

std::vector<HWND> AFXAPI AfxFindPermanentDescendants(HWND hWndTop, UINT nFlags) {
    using CWndMap = CHandleMap<CWnd, HWND>;
    CWndMap* pMap = CWndMap::ForThisThread();
    if (pMap == nullptr || hWndTop == nullptr)
        return {};
    const std::vector<HWND> handles = pMap->PermanentHandles();
    std::unordered_map<HWND, size_t> order;
    for (size_t i = 0; i < handles.size(); ++i)
        order.emplace(handles[i], i);
    std::vector<STarget> targets;
    for (HWND hWnd : handles) {
        STarget target{{}, hWnd};
        if (hWnd != hWndTop && (!(nFlags & AFX_WALK_VISIBLE) || ::IsWindowVisible(hWnd)) &&
            PathFrom(hWndTop, hWnd, (nFlags & AFX_WALK_OWNED) != 0, order, target.path))
            targets.push_back(std::move(target));
    }
    std::sort(targets.begin(), targets.end(),
              [](const STarget& a, const STarget& b) { return a.path < b.path; });
    std::vector<HWND> found;
    found.reserve(targets.size());
    for (const STarget& target : targets)
        found.push_back(target.hWnd);
    return found;
}

void AFXAPI AfxSendIdleUpdateCmdUI(HWND hWndMain) {
    ::SendMessageA(hWndMain, WM_IDLEUPDATECMDUI, TRUE, 0);
    for (HWND hWnd : AfxFindPermanentDescendants(hWndMain, AFX_WALK_OWNED | AFX_WALK_VISIBLE)) {
        // An earlier update may have destroyed the window.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr)
            continue;
        if (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
            AfxCallWndProc(pWnd, hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        else
            ::SendMessageA(hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    }
}
