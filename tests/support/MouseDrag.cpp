// MouseDrag.cpp: the scripted mouse drag.
#include "MouseDrag.h"

#include "SyntheticInput.h"
#include "UiScript.h"

#include <memory>

namespace {

// Longer than Wine keeps its own record of the pointer's place before asking
// the X server again.
const DWORD kCursorQueryAge = 150;

} // namespace

bool RunMouseDrag(CPoint ptStart, const std::vector<DragWaypoint>& waypoints, bool bCtrl,
                  std::function<void()> atDrop) {
    auto pLastMove = std::make_shared<DWORD>(::GetTickCount());
    std::vector<CUiScript::Step> steps = {
        [=] {
            SendMouseMove(ptStart);
            return true;
        },
        Wait(5),
        [] {
            SendMouseButton(MOUSEEVENTF_LEFTDOWN);
            return true;
        },
        Wait(5),
        [=] {
            SendMouseMove(ptStart + CPoint(4, 3));
            return true;
        },
        Wait(5),
        [=] {
            SendMouseMove(ptStart + CPoint(12, 8));
            return true;
        },
        Wait(10),
    };
    for (const DragWaypoint& waypoint : waypoints) {
        const CPoint pt = waypoint.ptScreen;
        const std::function<bool()> ready = waypoint.ready;
        steps.push_back([=] {
            SendMouseMove(pt);
            return true;
        });
        steps.push_back(Wait(10));
        auto pTicks = std::make_shared<int>(0);
        steps.push_back([=] {
            SendMouseMove(pt + CPoint(++*pTicks % 2, 0));
            *pLastMove = ::GetTickCount();
            return ready();
        });
    }
    steps.push_back([=] {
        if (atDrop)
            atDrop();
        return true;
    });
    if (bCtrl) {
        // Each move warps the X pointer, and the X server answers a warp with
        // an EnterNotify and a KeymapNotify. Wine's X11 driver makes its key
        // state agree with the KeymapNotify, in which Ctrl is never held (X
        // never sees the Ctrl that SendInput presses), so a Ctrl pressed before
        // the X events of the last warp are handled is taken back by them, and
        // on a loaded machine they come back that late. Wine asks the X server
        // where the pointer is once its own record of it is older than 100 ms:
        // that round trip brings the events of every earlier warp in, and the
        // thread handles them before the few timer messages that follow.
        steps.push_back([=] { return ::GetTickCount() - *pLastMove > kCursorQueryAge; });
        steps.push_back([] {
            POINT ptCursor = {};
            ::GetCursorPos(&ptCursor);
            return true;
        });
        steps.push_back(Wait(3));
        steps.push_back([] {
            SendKey(VK_CONTROL, false);
            return true;
        });
    }
    steps.push_back(Wait(20));
    steps.push_back([] {
        SendMouseButton(MOUSEEVENTF_LEFTUP);
        return true;
    });
    steps.push_back(Wait(10));
    steps.push_back([=] {
        if (bCtrl)
            SendKey(VK_CONTROL, true);
        return true;
    });
    CUiScript script([] { SendMouseButton(MOUSEEVENTF_LEFTUP); }, steps);
    const bool bDone = PumpUntil([&] { return script.Finished() || script.Stalled(); });
    Settle(200);
    return bDone && !script.Stalled();
}
