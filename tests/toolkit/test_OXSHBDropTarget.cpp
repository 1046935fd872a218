// Tests of COXSHBDropTarget and COXSHBDropSource: the records they send, the
// defaults of a window that handles nothing, the drag-scroll rules of the
// built-in auto-scroll (zones, delay, Ctrl/Shift/Alt effects, no horizontal
// messages, re-entering the drag) and the clipboard format. The overrides are
// called directly with a window and points, as OLE's drag loop would.
#include "native/gtest.h"

#include "toolkit/OXSHBDropTarget.h"

#include "framework/OleData.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

#include <map>
#include <vector>

namespace {

CWinApp theApp;

// Compile-time checks that the record fields the tests compare with &m_wnd, &data and nullptr have
// the size of a pointer.
static_assert(sizeof(SHBDROPTARGETACTION::pWnd) == sizeof(void*), "pointer-sized window");
static_assert(sizeof(SHBDROPTARGETACTION::pDataObject) == sizeof(void*), "pointer-sized data");
static_assert(sizeof(SHBDROPSOURCEACTION::pWnd) == sizeof(void*), "pointer-sized window");

// A window that records the private messages it receives and answers them
// from a table: return value and the result it writes into the record.
class CRecordingWnd : public CWnd {
public:
    // One entry of the answer table: lReturn is what WindowProc returns, and lResult is written
    // into the record's result field before that return.
    struct Answer {
        LRESULT lReturn;
        LRESULT lResult;
    };
    // A copy of one received message; only the record that matches the message's range is filled
    // from lParam, and the other stays value-initialised.
    struct Seen {
        UINT message;
        SHBDROPTARGETACTION target;
        SHBDROPSOURCEACTION source;
        WPARAM wParam;
    };

    // A 220 by 220 popup at the screen origin with a freshly registered class; dwStyle adds
    // WS_VSCROLL or WS_HSCROLL for the scrolling tests.
    BOOL Make(DWORD dwStyle) {
        return CreateEx(0, AfxRegisterWndClass(0), "drop", WS_POPUP | dwStyle, 0, 0, 220, 220,
                        nullptr, nullptr);
    }
    // Counts by a linear pass over everything recorded so far; for example, two WM_VSCROLL entries
    // give 2.
    int Count(UINT message) const {
        int n = 0;
        for (const Seen& seen : m_seen)
            n += seen.message == message ? 1 : 0;
        return n;
    }
    // Walks backwards so that the latest occurrence wins; it answers nullptr for a message never
    // received, so callers assert before dereferencing.
    const Seen* Last(UINT message) const {
        for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

    // Keyed by message number. A recorded message that is absent from the table is answered 0, and
    // its record is left as the sender filled it.
    std::map<UINT, Answer> m_answers;
    std::vector<Seen> m_seen;

protected:
    // Private target and source messages and both scroll messages are recorded and answered here
    // and never reach the base class, so the window itself never scrolls; all other messages go on
    // to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Both range tests need the target messages to be numbered consecutively from DRAGENTER to
        // DROPEX and the source messages from GIVEFEEDBACK to QUERYCONTINUEDRAG, as the first
        // record test checks.
        const bool bTarget = message >= SHBDTM_DRAGENTER && message <= SHBDTM_DROPEX;
        const bool bSource = message >= SHBDSM_GIVEFEEDBACK && message <= SHBDSM_QUERYCONTINUEDRAG;
        if (bTarget || bSource || message == WM_VSCROLL || message == WM_HSCROLL) {
            // The record is copied before the answer is written into it, so Seen holds what the
            // sender put there, not the table's result.
            Seen seen = {message, {}, {}, wParam};
            if (bTarget)
                seen.target = *reinterpret_cast<SHBDROPTARGETACTION*>(lParam);
            if (bSource)
                seen.source = *reinterpret_cast<SHBDROPSOURCEACTION*>(lParam);
            m_seen.push_back(seen);
            auto it = m_answers.find(message);
            if (it == m_answers.end())
                return 0;
            // The result is written even when lReturn is 0, which lets the scroll test show that
            // the target reads the written result rather than the return value.
            if (bTarget)
                reinterpret_cast<SHBDROPTARGETACTION*>(lParam)->result =
                    static_cast<DROPEFFECT>(it->second.lResult);
            if (bSource)
                reinterpret_cast<SHBDROPSOURCEACTION*>(lParam)->result = it->second.lResult;
            return it->second.lReturn;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Reaches the drop target's drag state, as OLE's bridge would set it.
class CTestDropTarget : public COXSHBDropTarget {
public:
    // Stores the raw pointer in the target's drag state without taking a reference; the caller
    // must clear it before releasing the object.
    void SetDataObject(LPDATAOBJECT lpDataObject) { m_lpDataObject = lpDataObject; }
    // Exposes m_nTimerID, which the scroll tests compare with fixed values after each
    // OnDragScroll.
    UINT ScrollCode() const { return m_nTimerID; }
};

// Sleeps until the tick count has moved more than nTicks past dwFrom. The
// scroll delay is measured on the tick count, which moves in steps and can
// fall ten milliseconds behind a Sleep of the same length.
void SleepPastTicks(DWORD dwFrom, DWORD nTicks) {
    // Sleeps in steps of 5 ms. With nTicks 0 it waits only until the tick count has moved at all,
    // and the unsigned subtraction still works across a tick wrap.
    do
        ::Sleep(5);
    while (::GetTickCount() - dwFrom <= nTicks);
}

// Each test gets a fresh recording window and drop target; the framework's global scroll timing is
// saved and restored around each test.
class OXSHBDropTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // nScrollDelay and nScrollInterval are static members shared by every drop target, so the
        // values a test sets would leak into later tests without this save.
        m_nDelay = COleDropTarget::nScrollDelay;
        m_nInterval = COleDropTarget::nScrollInterval;
    }
    void TearDown() override {
        COleDropTarget::nScrollDelay = m_nDelay;
        COleDropTarget::nScrollInterval = m_nInterval;
        // Some tests never create the window, and one destroys it itself, so only a live handle is
        // destroyed here.
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.DestroyWindow();
    }
    // A window whose vertical range scrolls (and the horizontal one too with bHorz).
    void MakeScrollingWindow(DWORD dwStyle) {
        ASSERT_TRUE(m_wnd.Make(dwStyle));
        // A range of 0 to 100 with a page of 10 leaves room to scroll; the same info goes to each
        // bar the style names.
        SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
        if (dwStyle & WS_VSCROLL)
            ::SetScrollInfo(m_wnd.m_hWnd, SB_VERT, &info, FALSE);
        if (dwStyle & WS_HSCROLL)
            ::SetScrollInfo(m_wnd.m_hWnd, SB_HORZ, &info, FALSE);
        // A handled DRAGSCROLL whose result is exactly DROPEFFECT_SCROLL, which the target takes
        // as a request for its built-in auto-scroll.
        m_wnd.m_answers[SHBDTM_DRAGSCROLL] = {1, static_cast<LRESULT>(DROPEFFECT_SCROLL)};
        ::GetClientRect(m_wnd.m_hWnd, &m_rectClient);
    }
    // Centred horizontally and 2 pixels above the client bottom, inside the bottom scroll zone.
    CPoint BelowInset() const { return CPoint(m_rectClient.Width() / 2, m_rectClient.bottom - 2); }
    CPoint Middle() const { return m_rectClient.CenterPoint(); }

    CRecordingWnd m_wnd;
    CTestDropTarget m_target;
    CRect m_rectClient;
    UINT m_nDelay = 0;
    UINT m_nInterval = 0;
};

// Default-constructed records start with every field zero.
TEST(OXSHBDropTargetRecords, StartZeroedAndTheMessagesHaveTheirNumbers) {
    SHBDROPTARGETACTION target;
    EXPECT_EQ(target.pWnd, nullptr);
    EXPECT_EQ(target.pDataObject, nullptr);
    EXPECT_EQ(target.dwKeyState, 0u);
    EXPECT_EQ(target.point.x, 0);
    EXPECT_EQ(target.point.y, 0);
    EXPECT_EQ(target.dropEffect, 0u);
    EXPECT_EQ(target.dropList, 0u);
    EXPECT_EQ(target.result, 0u);
    SHBDROPSOURCEACTION source;
    EXPECT_EQ(source.pWnd, nullptr);
    EXPECT_EQ(source.dwKeyState, 0u);
    EXPECT_EQ(source.bEscapePressed, FALSE);
    EXPECT_EQ(source.dropEffect, 0u);
    EXPECT_EQ(source.result, 0);
    const UINT messages[] = {SHBDTM_DRAGENTER,    SHBDTM_DRAGLEAVE, SHBDTM_DRAGOVER,
                             SHBDTM_DRAGSCROLL,   SHBDTM_DROP,      SHBDTM_DROPEX,
                             SHBDSM_GIVEFEEDBACK, SHBDSM_BEGINDRAG, SHBDSM_QUERYCONTINUEDRAG};
    // Each message must equal 0x80AD plus its place in the list; for example, SHBDTM_DRAGSCROLL,
    // fourth in the list, is 0x80B0.
    for (UINT i = 0; i < sizeof(messages) / sizeof(messages[0]); ++i)
        EXPECT_EQ(messages[i], 0x80ADu + i);
}

// Registering the same name again returns the number already registered, so equality shows that
// the global was set up during static initialisation.
TEST(OXSHBDropTargetRecords, TheClipboardFormatIsRegisteredBeforeMain) {
    ASSERT_NE(g_cfSHBChildWindowItem, 0);
    EXPECT_EQ(g_cfSHBChildWindowItem, static_cast<CLIPFORMAT>(::RegisterClipboardFormatA(
                                          "Shortcut bar child window item")));
}

// With an empty answer table every message is answered 0 and its result stays 0, so each override
// falls back to its default.
TEST_F(OXSHBDropTargetTest, AWindowThatHandlesNothingAcceptsNoDrop) {
    ASSERT_TRUE(m_wnd.Make(0));
    COleDataObject data;
    EXPECT_EQ(m_target.OnDragEnter(&m_wnd, &data, MK_LBUTTON, CPoint(5, 6)), DROPEFFECT_NONE);
    EXPECT_EQ(m_target.OnDragOver(&m_wnd, &data, MK_LBUTTON, CPoint(5, 6)), DROPEFFECT_NONE);
    EXPECT_FALSE(m_target.OnDrop(&m_wnd, &data, DROPEFFECT_COPY, CPoint(5, 6)));
    // Unhandled, the extended drop is the framework's: "not handled" (-1).
    EXPECT_EQ(m_target.OnDropEx(&m_wnd, &data, DROPEFFECT_COPY, DROPEFFECT_COPY, CPoint(5, 6)),
              static_cast<DROPEFFECT>(-1));
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, CPoint(5, 6)), DROPEFFECT_NONE);
    m_target.OnDragLeave(&m_wnd);
    // Only these three messages are counted; DragOver, Drop and DragScroll are also sent but are
    // not checked here.
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGENTER), 1);
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGLEAVE), 1);
    EXPECT_EQ(m_wnd.Count(SHBDTM_DROPEX), 1);
}

// The first two cases are handled and return the written result; in the third, lReturn 0 marks the
// message unhandled and the written DROPEFFECT_MOVE is ignored.
TEST_F(OXSHBDropTargetTest, AHandledMessageAnswersWithTheRecordsResult) {
    ASSERT_TRUE(m_wnd.Make(0));
    COleDataObject data;
    struct Case {
        LRESULT lReturn, lResult;
        DROPEFFECT expected;
    } cases[] = {
        {1, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {1, 0, DROPEFFECT_NONE},               // handled, result left 0
        {0, DROPEFFECT_MOVE, DROPEFFECT_NONE}, // not handled: the result does not count
    };
    // The same window and target serve every case; the answers are overwritten each turn.
    for (const Case& c : cases) {
        m_wnd.m_answers[SHBDTM_DRAGOVER] = {c.lReturn, c.lResult};
        m_wnd.m_answers[SHBDTM_DRAGENTER] = {c.lReturn, c.lResult};
        EXPECT_EQ(m_target.OnDragOver(&m_wnd, &data, MK_LBUTTON, CPoint(1, 2)), c.expected);
        EXPECT_EQ(m_target.OnDragEnter(&m_wnd, &data, MK_LBUTTON, CPoint(1, 2)), c.expected);
    }
    // OnDrop turns a handled result of TRUE into its BOOL return.
    m_wnd.m_answers[SHBDTM_DROP] = {1, TRUE};
    EXPECT_TRUE(m_target.OnDrop(&m_wnd, &data, DROPEFFECT_MOVE, CPoint(7, 8)));
    m_wnd.m_answers[SHBDTM_DROPEX] = {1, DROPEFFECT_LINK};
    EXPECT_EQ(m_target.OnDropEx(&m_wnd, &data, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_LINK,
                                CPoint(9, 10)),
              DROPEFFECT_LINK);
}

TEST_F(OXSHBDropTargetTest, TheRecordsCarryTheArgumentsOfEachEvent) {
    ASSERT_TRUE(m_wnd.Make(0));
    COleDataObject data;
    m_target.OnDragOver(&m_wnd, &data, MK_LBUTTON | MK_SHIFT, CPoint(11, 12));
    const CRecordingWnd::Seen* pOver = m_wnd.Last(SHBDTM_DRAGOVER);
    ASSERT_NE(pOver, nullptr);
    // The record travels in lParam only; wParam is always 0 for these messages.
    EXPECT_EQ(pOver->wParam, 0u);
    EXPECT_EQ(pOver->target.pWnd, &m_wnd);
    EXPECT_EQ(pOver->target.pDataObject, &data);
    EXPECT_EQ(pOver->target.dwKeyState, static_cast<DWORD>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(pOver->target.point.x, 11);
    EXPECT_EQ(pOver->target.point.y, 12);
    // A drag-over carries no offered effect, so dropEffect stays 0.
    EXPECT_EQ(pOver->target.dropEffect, 0u);

    m_target.OnDrop(&m_wnd, &data, DROPEFFECT_MOVE, CPoint(3, 4));
    const CRecordingWnd::Seen* pDrop = m_wnd.Last(SHBDTM_DROP);
    ASSERT_NE(pDrop, nullptr);
    // OnDrop receives no key state, so dwKeyState stays 0, and the chosen effect goes into
    // dropEffect.
    EXPECT_EQ(pDrop->target.dwKeyState, 0u);
    EXPECT_EQ(pDrop->target.dropEffect, static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(pDrop->target.dropList, 0u);

    m_target.OnDropEx(&m_wnd, &data, DROPEFFECT_COPY, DROPEFFECT_COPY | DROPEFFECT_MOVE,
                      CPoint(5, 6));
    const CRecordingWnd::Seen* pDropEx = m_wnd.Last(SHBDTM_DROPEX);
    ASSERT_NE(pDropEx, nullptr);
    // OnDropEx puts the chosen effect in dropEffect and the offered list in dropList.
    EXPECT_EQ(pDropEx->target.dropEffect, static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(pDropEx->target.dropList, static_cast<DROPEFFECT>(DROPEFFECT_COPY | DROPEFFECT_MOVE));
}

TEST_F(OXSHBDropTargetTest, ADragSourceWithoutOwnerIsTheFrameworksSource) {
    COXSHBDropSource source;
    COleDropSource plain;
    // A fresh source has no owner, so each call is expected to give exactly what a plain
    // COleDropSource gives.
    EXPECT_EQ(source.GetOwner(), nullptr);
    const struct {
        BOOL bEscape;
        DWORD dwKeys;
    } steps[] = {
        {TRUE, MK_LBUTTON}, {FALSE, MK_LBUTTON}, {FALSE, 0}, {FALSE, MK_LBUTTON | MK_RBUTTON}};
    for (const auto& step : steps)
        EXPECT_EQ(source.QueryContinueDrag(step.bEscape, step.dwKeys),
                  plain.QueryContinueDrag(step.bEscape, step.dwKeys));
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), plain.GiveFeedback(DROPEFFECT_COPY));
}

TEST_F(OXSHBDropTargetTest, ADragSourceAsksItsOwnerFirst) {
    ASSERT_TRUE(m_wnd.Make(0));
    COXSHBDropSource source;
    // SetOwner returns the previous owner: nullptr the first time, then the window itself.
    EXPECT_EQ(source.SetOwner(&m_wnd), nullptr);
    EXPECT_EQ(source.SetOwner(&m_wnd), &m_wnd);

    // Unhandled: the framework decides, after the owner was asked.
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    const CRecordingWnd::Seen* pQuery = m_wnd.Last(SHBDSM_QUERYCONTINUEDRAG);
    ASSERT_NE(pQuery, nullptr);
    EXPECT_EQ(pQuery->source.bEscapePressed, TRUE);
    EXPECT_EQ(pQuery->source.dwKeyState, static_cast<DWORD>(MK_LBUTTON));
    // Only OnBeginDrag fills pWnd; the query record carries just the escape flag and the key
    // state.
    EXPECT_EQ(pQuery->source.pWnd, nullptr);

    m_wnd.m_answers[SHBDSM_QUERYCONTINUEDRAG] = {1, S_OK};
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), S_OK);
    m_wnd.m_answers[SHBDSM_GIVEFEEDBACK] = {1, S_OK};
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), S_OK);
    EXPECT_EQ(m_wnd.Last(SHBDSM_GIVEFEEDBACK)->source.dropEffect,
              static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    m_wnd.m_answers[SHBDSM_BEGINDRAG] = {1, FALSE};
    // A handled BEGINDRAG with result FALSE makes OnBeginDrag return FALSE, and its record names
    // the window that starts the drag.
    EXPECT_FALSE(source.OnBeginDrag(&m_wnd));
    EXPECT_EQ(m_wnd.Last(SHBDSM_BEGINDRAG)->source.pWnd, &m_wnd);

    // An owner whose window is gone is no owner.
    m_wnd.DestroyWindow();
    // Once the window is destroyed, the owner is no longer asked, and the framework's default
    // feedback is returned.
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST_F(OXSHBDropTargetTest, OnlyExactlyTheScrollEffectAsksForTheBuiltInScroll) {
    MakeScrollingWindow(WS_VSCROLL);
    // Another answer is returned as it is, and nothing scrolls.
    m_wnd.m_answers[SHBDTM_DRAGSCROLL] = {1, DROPEFFECT_SCROLL | DROPEFFECT_COPY};
    // SCROLL with COPY is not exactly SCROLL, so it is returned unchanged and no built-in scroll
    // starts.
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, 0, BelowInset()),
              static_cast<DROPEFFECT>(DROPEFFECT_SCROLL | DROPEFFECT_COPY));
    // The return value does not count: the result written does.
    m_wnd.m_answers[SHBDTM_DRAGSCROLL] = {0, DROPEFFECT_SCROLL};
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, 0, BelowInset()),
              static_cast<DROPEFFECT>(DROPEFFECT_SCROLL));
    // Neither call sent WM_VSCROLL: the first answer is not exact, and the second call returns
    // before the scroll delay has passed.
    EXPECT_EQ(m_wnd.Count(WM_VSCROLL), 0);
}

TEST_F(OXSHBDropTargetTest, TheBorderScrollsDownAfterTheDelayThenEveryInterval) {
    MakeScrollingWindow(WS_VSCROLL);
    // A 60 ms delay before the first step and an interval of 0, so after the delay every call
    // inside the zone steps once more.
    COleDropTarget::nScrollDelay = 60;
    COleDropTarget::nScrollInterval = 0;
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, BelowInset()),
              static_cast<DROPEFFECT>(DROPEFFECT_SCROLL));
    DWORD dwEntered = ::GetTickCount();
    // Entering the zone takes the drop feedback away once; the delay holds.
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGLEAVE), 1);
    EXPECT_EQ(m_wnd.Count(WM_VSCROLL), 0);
    // ScrollCode must hold this exact value after the bottom zone is entered.
    EXPECT_EQ(m_target.ScrollCode(), 0xFF01u);
    // The delay is measured from entry into the zone, so the wait counts from dwEntered.
    SleepPastTicks(dwEntered, 60);
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, BelowInset());
    ASSERT_EQ(m_wnd.Count(WM_VSCROLL), 1);
    EXPECT_EQ(m_wnd.Last(WM_VSCROLL)->wParam, static_cast<WPARAM>(SB_LINEDOWN));
    // With an interval of 0 the test only needs the tick count to move before the next step.
    SleepPastTicks(::GetTickCount(), 0);
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, BelowInset());
    EXPECT_EQ(m_wnd.Count(WM_VSCROLL), 2);
    // Staying in the zone sends no further DRAGLEAVE.
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGLEAVE), 1);
    // Above the inset scrolls up, after the delay again.
    SleepPastTicks(::GetTickCount(), 0);
    // At y = 2 the point lies in the top zone; changing zones restarts the delay, so this call
    // does not scroll yet.
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, CPoint(Middle().x, 2));
    dwEntered = ::GetTickCount();
    EXPECT_EQ(m_wnd.Count(WM_VSCROLL), 2);
    SleepPastTicks(dwEntered, 60);
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, CPoint(Middle().x, 2));
    ASSERT_EQ(m_wnd.Count(WM_VSCROLL), 3);
    EXPECT_EQ(m_wnd.Last(WM_VSCROLL)->wParam, static_cast<WPARAM>(SB_LINEUP));
}

TEST_F(OXSHBDropTargetTest, BackInTheMiddleTheDragEntersAgainAndScrollingStops) {
    MakeScrollingWindow(WS_VSCROLL);
    // A COleDataSource with cached CF_TEXT supplies a real data object that the target keeps as if
    // OLE had passed it.
    COleDataSource source;
    source.CacheGlobalData(CF_TEXT, ::GlobalAlloc(GMEM_MOVEABLE, 4));
    LPDATAOBJECT lpData = source.GetDataObject();
    m_target.SetDataObject(lpData);
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, BelowInset());
    // While the point stays in a scroll zone, no DRAGENTER is sent.
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGENTER), 0);
    // Leaving the zones sends DRAGENTER with the stored data object; the window does not answer
    // it, so the result is DROPEFFECT_NONE.
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, Middle()), DROPEFFECT_NONE);
    ASSERT_EQ(m_wnd.Count(SHBDTM_DRAGENTER), 1);
    EXPECT_NE(m_wnd.Last(SHBDTM_DRAGENTER)->target.pDataObject, nullptr);
    // After the scroll stops, ScrollCode must hold this exact value.
    EXPECT_EQ(m_target.ScrollCode(), 0xFFFFu);
    // Not scrolling, the middle stays quiet.
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, Middle()), DROPEFFECT_NONE);
    EXPECT_EQ(m_wnd.Count(SHBDTM_DRAGENTER), 1);
    // The stored pointer is cleared before the object is released, so the target never holds a
    // released object.
    m_target.SetDataObject(nullptr);
    lpData->Release();
}

TEST_F(OXSHBDropTargetTest, KeysAddTheirEffectToTheScroll) {
    MakeScrollingWindow(WS_VSCROLL);
    struct Case {
        DWORD dwKeys;
        DROPEFFECT expected;
    } cases[] = {
        {MK_LBUTTON, DROPEFFECT_SCROLL},
        {MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_SCROLL | DROPEFFECT_LINK},
        {MK_LBUTTON | MK_CONTROL, DROPEFFECT_SCROLL | DROPEFFECT_COPY},
        {MK_LBUTTON | MK_SHIFT, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
        {MK_LBUTTON | MK_ALT, DROPEFFECT_SCROLL | DROPEFFECT_MOVE},
    };
    // With the button alone the result is plain SCROLL; Ctrl with Shift adds LINK, Ctrl adds COPY,
    // and Shift or Alt adds MOVE.
    for (const Case& c : cases)
        EXPECT_EQ(m_target.OnDragScroll(&m_wnd, c.dwKeys, BelowInset()), c.expected)
            << "keys " << c.dwKeys;
}

TEST_F(OXSHBDropTargetTest, OnlyHorizontalScrollingSendsNoScrollMessage) {
    MakeScrollingWindow(WS_HSCROLL);
    // A delay of 0 lets the second call step right away.
    COleDropTarget::nScrollDelay = 0;
    const CPoint ptLeft(2, Middle().y);
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, ptLeft),
              static_cast<DROPEFFECT>(DROPEFFECT_SCROLL));
    // ScrollCode must hold this exact value when the point is at the left edge of a window that
    // scrolls only horizontally.
    EXPECT_EQ(m_target.ScrollCode(), 0x00FFu);
    SleepPastTicks(::GetTickCount(), 0);
    m_target.OnDragScroll(&m_wnd, MK_LBUTTON, ptLeft);
    // The target sends no WM_HSCROLL here, and the next line checks that it sends no vertical step
    // either.
    EXPECT_EQ(m_wnd.Count(WM_HSCROLL), 0);
    EXPECT_EQ(m_wnd.Count(WM_VSCROLL), 0); // never a vertical step of "no direction"
}

TEST_F(OXSHBDropTargetTest, TheScrollRangeDecidesOverTheStyle) {
    // The style without a usable range does not scroll.
    ASSERT_TRUE(m_wnd.Make(WS_VSCROLL));
    m_wnd.m_answers[SHBDTM_DRAGSCROLL] = {1, DROPEFFECT_SCROLL};
    // A range of 0 to 0 with no page leaves nothing to scroll, so the bar's style alone does not
    // start the built-in scroll.
    SCROLLINFO none = {sizeof(none), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    ::SetScrollInfo(m_wnd.m_hWnd, SB_VERT, &none, FALSE);
    ::GetClientRect(m_wnd.m_hWnd, &m_rectClient);
    // Even though the window answers with exactly DROPEFFECT_SCROLL, the target returns
    // DROPEFFECT_NONE.
    EXPECT_EQ(m_target.OnDragScroll(&m_wnd, MK_LBUTTON, BelowInset()), DROPEFFECT_NONE);
}

} // namespace
