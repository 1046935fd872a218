// Tests of CInputHold, the counted holds on a window's input: the orders in
// which holders take and give back a window, with the window disabled or
// enabled by someone else meanwhile (as the system's own modal loops do), a
// message box that ends over a held window, a holder whose window went, holds
// that move, the main window's hold, and holds from two threads.
#include "native/gtest.h"

#include "framework/InputHold.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include "tests/support/UiScript.h"

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

const RECT kRect = {40, 40, 360, 240};

// A top-level window with a framework object, as the main window is.
class CHeldWindow {
public:
    CHeldWindow() {
        EXPECT_TRUE(m_wnd.CreateEx(0, "STATIC", "held", WS_POPUP | WS_CAPTION | WS_VISIBLE, kRect,
                                   nullptr, 0));
    }
    ~CHeldWindow() {
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.DestroyWindow();
    }
    CHeldWindow(const CHeldWindow&) = delete;
    CHeldWindow& operator=(const CHeldWindow&) = delete;

    operator HWND() const { return m_wnd.m_hWnd; }
    bool Enabled() const { return ::IsWindowEnabled(m_wnd.m_hWnd) != FALSE; }
    CWnd& Wnd() { return m_wnd; }

private:
    CWnd m_wnd;
};

// One step of a case: what happens, and whether the window takes input after.
enum EAct { kTakeA, kTakeB, kTakeC, kGiveA, kGiveB, kGiveC, kOthersDisable, kOthersEnable };
struct SStep {
    EAct act;
    bool enabled;
};
struct SOrderCase {
    const char* name;
    std::vector<SStep> steps;
};

class HoldOrderTest : public ::testing::TestWithParam<SOrderCase> {};

// "Others" are whoever disables or enables the window outside the holds: a
// message box or common dialog of the system disables its owner when it finds
// it enabled, and enables it when it ends, whether it disabled it or not.
INSTANTIATE_TEST_SUITE_P(
    Cases, HoldOrderTest,
    ::testing::Values(
        SOrderCase{"OneHold", {{kTakeA, false}, {kGiveA, true}}},
        SOrderCase{"TwoGivenBackInTheOrderTaken",
                   {{kTakeA, false}, {kTakeB, false}, {kGiveA, false}, {kGiveB, true}}},
        SOrderCase{"TwoGivenBackTheOtherWay",
                   {{kTakeA, false}, {kTakeB, false}, {kGiveB, false}, {kGiveA, true}}},
        SOrderCase{"OverlappingThree",
                   {{kTakeA, false},
                    {kTakeB, false},
                    {kGiveA, false},
                    {kTakeC, false},
                    {kGiveB, false},
                    {kGiveC, true}}},
        SOrderCase{"TakenAgainAfterTheLastWent",
                   {{kTakeA, false}, {kGiveA, true}, {kTakeB, false}, {kGiveB, true}}},
        SOrderCase{
            "AHoldTakenTwiceCountsOnce",
            {{kTakeA, false}, {kTakeA, false}, {kTakeB, false}, {kGiveB, false}, {kGiveA, true}}},
        SOrderCase{"EnabledByOthersWhileHeld",
                   {{kTakeA, false},
                    {kOthersEnable, false},
                    {kTakeB, false},
                    {kGiveA, false},
                    {kOthersEnable, false},
                    {kGiveB, true}}},
        SOrderCase{"DisabledByOthersBeforeTheFirstHold",
                   {{kOthersDisable, false},
                    {kTakeA, false},
                    {kTakeB, false},
                    {kGiveA, false},
                    {kGiveB, false},
                    {kOthersEnable, true}}},
        SOrderCase{
            "DisabledByOthersWhoGiveItBackWhileHeld",
            {{kOthersDisable, false}, {kTakeA, false}, {kOthersEnable, false}, {kGiveA, true}}}),
    [](const ::testing::TestParamInfo<SOrderCase>& info) { return info.param.name; });

TEST_P(HoldOrderTest, TheWindowIsEnabledOnlyOnceTheLastHoldIsGivenBack) {
    CHeldWindow window;
    ASSERT_TRUE(window.Enabled());
    CInputHold holds[3];
    int step = 0;
    for (const SStep& s : GetParam().steps) {
        switch (s.act) {
        case kTakeA:
        case kTakeB:
        case kTakeC:
            holds[s.act - kTakeA].Take(window);
            break;
        case kGiveA:
        case kGiveB:
        case kGiveC:
            holds[s.act - kGiveA].GiveBack();
            break;
        case kOthersDisable:
            ::EnableWindow(window, FALSE);
            break;
        case kOthersEnable:
            ::EnableWindow(window, TRUE);
            break;
        }
        int standing = 0;
        for (const CInputHold& hold : holds)
            standing += hold.GetHeld() == window ? 1 : 0;
        EXPECT_EQ(s.enabled, window.Enabled()) << "step " << step;
        EXPECT_EQ(standing, CInputHold::CountOn(window)) << "step " << step;
        ++step;
    }
}

// A message box of the system over a window, closed by the script once it
// shows; what the window's state was while it showed.
bool EnabledUnderABox(HWND hWnd, const std::function<void()>& whileShown) {
    bool enabled = true;
    CUiScript script([] { ::PostMessageA(FindThreadDialog(nullptr, true), WM_CLOSE, 0, 0); }, {[&] {
                         const HWND hBox = FindThreadDialog(nullptr, true);
                         if (hBox == nullptr)
                             return false;
                         if (whileShown)
                             whileShown();
                         enabled = ::IsWindowEnabled(hWnd) != FALSE;
                         ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                         return true;
                     }});
    ::MessageBoxA(hWnd, "a box over the window", "held", MB_OK);
    EXPECT_TRUE(script.Finished());
    return enabled;
}

// The system's message box enables its owner as it ends, also one that it
// found disabled: a window held before the box or under it stays held, and
// one held and given back under the box is the box's to enable.
TEST(CountedHold, AMessageBoxEndingOverTheWindowGivesBackNoHold) {
    {
        SCOPED_TRACE("held before the box");
        CHeldWindow window;
        CInputHold hold(window);
        EXPECT_FALSE(EnabledUnderABox(window, nullptr));
        EXPECT_FALSE(window.Enabled());
        hold.GiveBack();
        EXPECT_TRUE(window.Enabled());
    }
    {
        SCOPED_TRACE("held under the box");
        CHeldWindow window;
        CInputHold hold;
        EXPECT_FALSE(EnabledUnderABox(window, [&] { hold.Take(window); }));
        EXPECT_FALSE(window.Enabled());
        hold.GiveBack();
        EXPECT_TRUE(window.Enabled());
    }
    {
        SCOPED_TRACE("held and given back under the box");
        CHeldWindow window;
        EXPECT_FALSE(EnabledUnderABox(window, [&] { CInputHold hold(window); }));
        EXPECT_TRUE(window.Enabled());
        EXPECT_EQ(0, CInputHold::CountOn(window));
    }
}

// The window goes while two holds stand on it: both are given back without
// touching anything, a hold on the dead handle holds nothing, and a window
// made afterwards is not held.
TEST(CountedHold, HoldsOnAWindowThatWentAreGivenBackAndHoldNothing) {
    CInputHold first, second;
    HWND hGone = nullptr;
    {
        CHeldWindow window;
        hGone = window;
        first.Take(window);
        second.Take(window);
        EXPECT_EQ(2, CInputHold::CountOn(window));
    }
    ASSERT_FALSE(::IsWindow(hGone));
    first.GiveBack();
    EXPECT_EQ(1, CInputHold::CountOn(hGone));
    second.GiveBack();
    EXPECT_EQ(0, CInputHold::CountOn(hGone));

    CInputHold late(hGone);
    EXPECT_EQ(nullptr, late.GetHeld());
    EXPECT_EQ(0, CInputHold::CountOn(hGone));
    CInputHold none(nullptr);
    EXPECT_EQ(nullptr, none.GetHeld());

    CHeldWindow next;
    EXPECT_TRUE(next.Enabled());
    EXPECT_EQ(0, CInputHold::CountOn(next));
}

// Holds kept in a vector move as it grows, and one moved out of it: each is
// given back once, by whichever object holds it last.
TEST(CountedHold, AHoldThatMovesIsGivenBackOnce) {
    CHeldWindow window;
    CInputHold moved;
    {
        std::vector<CInputHold> holds;
        for (int i = 0; i < 5; ++i)
            holds.emplace_back(window);
        EXPECT_EQ(5, CInputHold::CountOn(window));
        moved = std::move(holds[2]);
        EXPECT_EQ(nullptr, holds[2].GetHeld());
        EXPECT_EQ(window, moved.GetHeld());
        EXPECT_EQ(5, CInputHold::CountOn(window));
    }
    EXPECT_EQ(1, CInputHold::CountOn(window));
    EXPECT_FALSE(window.Enabled());
    moved = CInputHold();
    EXPECT_EQ(0, CInputHold::CountOn(window));
    EXPECT_TRUE(window.Enabled());
}

TEST(CountedHold, TheMainWindowsHoldHoldsTheThreadsMainWindow) {
    CWinApp app("Input holds");
    CHeldWindow window;
    app.m_pMainWnd = &window.Wnd();
    {
        CMainWindowHold hold;
        EXPECT_EQ(window, hold.GetHeld());
        EXPECT_FALSE(window.Enabled());
    }
    EXPECT_TRUE(window.Enabled());
    app.m_pMainWnd = nullptr;
    CMainWindowHold none;
    EXPECT_EQ(nullptr, none.GetHeld());
}

// A modal dialog on a thread of its own (the scheduled archive run's
// progress) holds the main window beside this thread's holds: they count
// together, whichever thread lets go last.
struct SThreadHold {
    HWND hWnd;
    HANDLE hTaken;
    HANDLE hGiveBack;
};

DWORD WINAPI HoldOnAThreadOfItsOwn(LPVOID pParam) {
    auto* pHold = static_cast<SThreadHold*>(pParam);
    CInputHold hold(pHold->hWnd);
    ::SetEvent(pHold->hTaken);
    ::WaitForSingleObject(pHold->hGiveBack, INFINITE);
    return 0;
}

TEST(CountedHold, HoldsFromTwoThreadsCountTogether) {
    for (const bool threadLetsGoLast : {true, false}) {
        SCOPED_TRACE(threadLetsGoLast ? "the thread lets go last" : "this thread lets go last");
        CHeldWindow window;
        CInputHold mine(window);
        SThreadHold held = {window, ::CreateEventA(nullptr, TRUE, FALSE, nullptr),
                            ::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        HANDLE hThread = ::CreateThread(nullptr, 0, HoldOnAThreadOfItsOwn, &held, 0, nullptr);
        ASSERT_NE(nullptr, hThread);
        // The thread's EnableWindow sends this thread's window its WM_ENABLE.
        EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(held.hTaken, 0) == 0; }));
        EXPECT_EQ(2, CInputHold::CountOn(window));
        if (threadLetsGoLast) {
            mine.GiveBack();
            EXPECT_FALSE(window.Enabled());
        }
        ::SetEvent(held.hGiveBack);
        EXPECT_TRUE(PumpUntil([&] { return ::WaitForSingleObject(hThread, 0) == 0; }));
        EXPECT_EQ(threadLetsGoLast, window.Enabled());
        mine.GiveBack();
        EXPECT_TRUE(window.Enabled());
        EXPECT_EQ(0, CInputHold::CountOn(window));
        ::CloseHandle(hThread);
        ::CloseHandle(held.hTaken);
        ::CloseHandle(held.hGiveBack);
    }
}

} // namespace
