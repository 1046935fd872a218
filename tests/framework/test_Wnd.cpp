// Tests of CWnd: creation and teardown seen from the window procedure, self-deleting
// windows, exceptions at the window-procedure boundary, subclass chains, the
// per-thread handle map, command and notification routing with reflection,
// command-UI updates of controls, enabling, bar layout and tooltip hit tests.
#include "native/gtest.h"

#include "framework/CmdUI.h"
#include "framework/Exception.h"
#include "framework/WinThread.h"
#include "framework/Wnd.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by the tests whose results do not depend on where a window sits. The layout and tooltip
// tests check coordinates, so they use rectangles of their own.
const RECT kRect = {10, 10, 210, 110};

// Keeps every message its window procedure sees, in order.
class CRecordingWnd : public CWnd {
public:
    // Filled before the base class handles each message, so it also holds messages that the base
    // class consumes. Tests clear it to look at one stretch of activity only.
    std::vector<UINT> m_messages;
    // The override below only counts and never deletes. Stack objects therefore stay valid after
    // their window is gone, and a test can check that the call came exactly once.
    int m_nPostNcDestroy = 0;

protected:
    // Records first and then forwards. The tests' sequences can start with WM_NCCREATE only if the
    // framework bound this object to its handle before the window's first message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_messages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Replaces the base's PostNcDestroy with a counter, so nothing is freed here.
    void PostNcDestroy() override { ++m_nPostNcDestroy; }
};

// Messages Wine may add to a sequence when a window is (de)activated or an
// input method is around; not part of what the framework promises.
std::vector<UINT> WithoutNoise(const std::vector<UINT>& messages) {
    // Keeps the order of everything else. For example, {WM_NCCREATE, WM_GETICON, WM_CREATE}
    // becomes {WM_NCCREATE, WM_CREATE}, so whole vectors can be compared with EXPECT_EQ.
    std::vector<UINT> result;
    for (UINT message : messages) {
        if (message != WM_GETICON && message != WM_IME_SETCONTEXT && message != WM_IME_NOTIFY)
            result.push_back(message);
    }
    return result;
}

// Each case checks the entire filtered sequence, so a message the object missed, or one out of
// order, fails the case. The STATIC case shows that a system class's window is also seen from its
// very first message.
TEST(WndCreate, ObjectSeesEveryMessageFromTheFirst) {
    struct SCase {
        const char* name;
        DWORD dwStyle;
        const char* pszClass; // null: the framework's default class
        std::vector<UINT> expected;
    };
    // Win32's creation order for hidden windows: size limits (for windows with a
    // sizing border or overlapped ones), non-client creation and size, creation,
    // then the first WM_SIZE and WM_MOVE, which an overlapped window gets only
    // when it is first shown.
    const std::vector<SCase> cases = {
        {"popup", WS_POPUP, nullptr, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"sizing popup",
         WS_POPUP | WS_THICKFRAME,
         nullptr,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
        {"overlapped",
         WS_OVERLAPPED | WS_CAPTION,
         nullptr,
         {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}},
        {"system class",
         WS_POPUP,
         "STATIC",
         {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}},
    };
    // Each case gets a fresh stack object and destroys its window at the end, so no window or map
    // entry carries into the next case.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingWnd wnd;
        // A null pszClass picks the framework's default class. A named class is passed through as
        // it stands.
        ASSERT_TRUE(wnd.CreateEx(0, c.pszClass, "t", c.dwStyle, kRect, nullptr, 0));
        EXPECT_EQ(c.expected, WithoutNoise(wnd.m_messages));
        // Creation must have entered the object itself, not a temporary wrapper, in the thread's
        // permanent handle map.
        EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
        EXPECT_TRUE(wnd.DestroyWindow());
    }
}

// Covers the child's creation sequence, the link between its control ID and its object, and the
// order and cleanup of its teardown.
TEST(WndCreate, ChildSequenceAndTeardown) {
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, kRect, nullptr, 0));
    CRecordingWnd child;
    // The last argument, 7, becomes the control ID. GetDlgCtrlID returns it, and GetDlgItem maps
    // it back to this same object rather than to a temporary one.
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, CRect(0, 0, 50, 20), &parent, 7));
    EXPECT_EQ((std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}),
              WithoutNoise(child.m_messages));
    EXPECT_EQ(7, child.GetDlgCtrlID());
    EXPECT_EQ(&child, parent.GetDlgItem(7));

    // Saved because DestroyWindow clears m_hWnd, and the map lookup afterwards needs the old
    // handle.
    HWND hWndChild = child.m_hWnd;
    // Both logs are cleared so that only the teardown messages are compared.
    child.m_messages.clear();
    parent.m_messages.clear();
    ASSERT_TRUE(child.DestroyWindow());
    EXPECT_EQ((std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}), WithoutNoise(child.m_messages));
    // The parent hears of it, before the child's own teardown messages.
    EXPECT_EQ((std::vector<UINT>{WM_PARENTNOTIFY}), WithoutNoise(parent.m_messages));
    // After teardown the object has no handle, the map has no entry for it, and PostNcDestroy has
    // run exactly once.
    EXPECT_EQ(nullptr, child.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWndChild));
    EXPECT_EQ(1, child.m_nPostNcDestroy);
    // The child is already gone, so destroying the parent here touches only the parent.
    parent.DestroyWindow();
}

// Makes a child of its own, through the framework, while it is being created,
// and notes whether the creation hook was still in place then.
class CNestingWnd : public CWnd {
public:
    // A member, so the nested window's object lives as long as the outer object and the test can
    // inspect it after creation returns.
    CRecordingWnd m_child;
    // Starts true, so the test fails unless WM_CREATE actually ran and found the hook gone.
    bool m_bHookInCreate = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) {
            // Read before the nested Create, so it reports the hook state left by the outer
            // window's own binding, not by the nested one.
            m_bHookInCreate = AfxGetThreadState()->m_hHookOldCbtFilter != nullptr;
            // Returning -1 from WM_CREATE fails the outer CreateEx, so a failed nested creation
            // shows up in the test's ASSERT_TRUE.
            if (!m_child.Create(nullptr, "nested", WS_CHILD, CRect(0, 0, 40, 20), this, 9))
                return -1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The hook goes once it has bound its window, so the windows made while that
// one is created do not pass through it; a nested creation binds its own.
TEST(WndCreate, TheHookGoesOnceItsWindowIsBound) {
    // The outer window has no hook while it is being created, and none is left afterwards. Its
    // child still got WM_NCCREATE first and is in the permanent map, so the nested creation bound
    // itself.
    CNestingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "outer", WS_POPUP, kRect, nullptr, 0));
    EXPECT_FALSE(wnd.m_bHookInCreate);
    EXPECT_EQ(nullptr, AfxGetThreadState()->m_hHookOldCbtFilter);
    ASSERT_NE(nullptr, wnd.m_child.m_hWnd);
    EXPECT_EQ(&wnd.m_child, CWnd::FromHandlePermanent(wnd.m_child.m_hWnd));
    EXPECT_EQ(WM_NCCREATE, wnd.m_child.m_messages.front());
    wnd.DestroyWindow();
}

// The frame is laid out again (WM_NCCALCSIZE) for a menu it shows, and left
// alone without one.
TEST(WndMenu, DrawMenuBarRedoesOnlyAFrameWithAMenu) {
    // Runs once with a menu on the frame and once without, and compares the frame recalculations
    // that DrawMenuBar causes in each.
    for (bool bMenu : {true, false}) {
        SCOPED_TRACE(bMenu);
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "menu", WS_OVERLAPPEDWINDOW, kRect, nullptr, 0));
        // The menu is always made, but it is handed to the window only when bMenu is set.
        HMENU hMenu = ::CreateMenu();
        ASSERT_TRUE(::AppendMenuA(hMenu, MF_STRING, 1, "&File"));
        if (bMenu) {
            // A menu set on a window is destroyed with that window. That is why the menu is
            // destroyed by hand only in the case without one.
            ASSERT_TRUE(::SetMenu(wnd.m_hWnd, hMenu));
        }
        // Cleared after SetMenu, because SetMenu itself lays the frame out again. Only what
        // DrawMenuBar causes is counted.
        wnd.m_messages.clear();
        wnd.DrawMenuBar();
        // Any number of WM_NCCALCSIZE counts as a relayout. The expectation is "some" with a menu
        // and "none" without.
        const int nCalcs = static_cast<int>(
            std::count(wnd.m_messages.begin(), wnd.m_messages.end(), WM_NCCALCSIZE));
        EXPECT_EQ(nCalcs > 0, bMenu);
        wnd.DestroyWindow();
        if (!bMenu)
            ::DestroyMenu(hMenu);
    }
}

// Once an object has a window, a second CreateEx fails and leaves the first handle in place. An
// unknown class fails before any window exists.
TEST(WndCreate, RefusesASecondWindowAndBadClasses) {
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "once", WS_POPUP, kRect, nullptr, 0));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, "twice", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(hWnd, wnd.m_hWnd);
    wnd.DestroyWindow();

    CRecordingWnd bad;
    // The class name is not registered, so CreateEx fails and m_hWnd stays null.
    EXPECT_FALSE(bad.CreateEx(0, "NoSuchClassAnywhere", "", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(nullptr, bad.m_hWnd);
    EXPECT_EQ(1, bad.m_nPostNcDestroy); // the object's last call, as for any window
}

// Covers both kinds of wrapper: a permanent object destroys its window when it goes out of scope,
// and a temporary wrapper never does.
TEST(WndCreate, DestructorDestroysAnOwnedWindowOnly) {
    HWND hWnd;
    {
        CWnd wnd;
        // Inside a block, so the object's destructor runs at the closing brace, before the checks
        // below.
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));

    // A temporary wrapper never destroys its window.
    HWND hWndRaw = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(nullptr, hWndRaw);
    // FromHandle gives a temporary wrapper. Repeated calls return the same wrapper until
    // DeleteTempMap frees the temporaries, and the window stays alive after that.
    CWnd* pTemp = CWnd::FromHandle(hWndRaw);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWndRaw));
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWndRaw));
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hWndRaw));
    ::DestroyWindow(hWndRaw);
}

// ---------------------------------------------------------------------------
// Windows that delete themselves.

int g_nSelfDeleted = 0;

class CSelfDeletingWnd : public CWnd {
public:
    // Passing true makes OnCreate return -1. The default is a window that is created normally.
    explicit CSelfDeletingWnd(bool bFailCreate = false) : m_bFailCreate(bFailCreate) {}
    ~CSelfDeletingWnd() override { ++g_nSelfDeleted; }

protected:
    // A heap object of this class deletes itself here, after its window is gone.
    void PostNcDestroy() override { delete this; }
    // When WM_CREATE returns -1, CreateWindowEx destroys the half-made window. The failure
    // therefore still passes through WM_NCDESTROY and PostNcDestroy, where the object deletes
    // itself.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        return m_bFailCreate ? -1 : CWnd::OnCreate(lpCreateStruct);
    }

    bool m_bFailCreate;
    // Declares the map below that routes WM_CREATE to OnCreate.
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()
// clang-format on

TEST(WndSelfDelete, DeletedExactlyOnceWhateverEndsIt) {
    // pfnEnd ends the child's window in one of several ways. It gets the parent too, for the case
    // that ends the child by destroying the parent.
    struct SCase {
        const char* name;
        bool bCreated;
        void (*pfnEnd)(CSelfDeletingWnd* pWnd, CWnd* pParent);
    };
    // The three ways to end the child are: a direct DestroyWindow, destroying the parent (which
    // destroys its children), and WM_CLOSE, whose default processing destroys the window.
    const SCase cases[] = {
        {"DestroyWindow", true, [](CSelfDeletingWnd* pWnd, CWnd*) { pWnd->DestroyWindow(); }},
        {"parent destroyed", true,
         [](CSelfDeletingWnd*, CWnd* pParent) { pParent->DestroyWindow(); }},
        {"WM_CLOSE's default", true,
         [](CSelfDeletingWnd* pWnd, CWnd*) { pWnd->SendMessage(WM_CLOSE); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_nSelfDeleted = 0;
        // The parent is on the stack and the child is on the heap, so only the child deletes
        // itself.
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
        // The test never deletes this object; PostNcDestroy does. After pfnEnd the pointer is
        // dangling and is not used again.
        CSelfDeletingWnd* pWnd = new CSelfDeletingWnd;
        ASSERT_TRUE(pWnd->Create(nullptr, "", WS_CHILD, CRect(0, 0, 5, 5), &parent, 1));
        c.pfnEnd(pWnd, &parent);
        // Checked again after the parent is destroyed. The count must stay at 1, so no path
        // reaches the child object a second time.
        EXPECT_EQ(1, g_nSelfDeleted);
        parent.DestroyWindow();
        EXPECT_EQ(1, g_nSelfDeleted);
    }
}

TEST(WndSelfDelete, FailedCreationDeletesOnce) {
    g_nSelfDeleted = 0;
    // Fails inside OnCreate, after the window exists. The object must still delete itself exactly
    // once, and the pointer is not touched afterwards.
    CSelfDeletingWnd* pFailing = new CSelfDeletingWnd(true);
    EXPECT_FALSE(pFailing->CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(1, g_nSelfDeleted);

    g_nSelfDeleted = 0;
    CSelfDeletingWnd* pBadClass = new CSelfDeletingWnd;
    EXPECT_FALSE(pBadClass->CreateEx(0, "NoSuchClassAnywhere", "", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(1, g_nSelfDeleted);
}

// ---------------------------------------------------------------------------
// Exceptions stop at the window procedure.

const UINT WM_TEST_THROW_STD = WM_APP + 1;
// Like WM_TEST_THROW_STD, taken from the WM_APP range so it cannot clash with system messages.
// Each of these IDs is routed by the map below.
const UINT WM_TEST_THROW_AFX = WM_APP + 2;
const UINT WM_TEST_PING = WM_APP + 3;

// Throws from its handlers: a framework exception during creation, and either a standard or a
// framework exception from a message. The test expects none of them to escape SendMessage or
// CreateEx.
class CThrowingWnd : public CWnd {
public:
    // Must be set before CreateEx. It makes OnCreate throw instead of creating normally.
    bool m_bThrowOnCreate = false;

protected:
    // Throws while the system is inside window creation. The test expects CreateEx to return false
    // with m_hWnd left null.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        if (m_bThrowOnCreate)
            AfxThrowResourceException();
        return CWnd::OnCreate(lpCreateStruct);
    }
    // Covers exceptions from the standard hierarchy; OnThrowAfx covers the framework's own.
    afx_msg LRESULT OnThrowStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    // AfxThrowNotSupportedException does not return, so the handler has no return statement.
    afx_msg LRESULT OnThrowAfx(WPARAM, LPARAM) { AfxThrowNotSupportedException(); }
    // Returns wParam + 1, so 41 gives 42. A wrong answer after the earlier throws would mean the
    // message state was left broken.
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_TEST_THROW_STD, &CThrowingWnd::OnThrowStd)
    ON_MESSAGE(WM_TEST_THROW_AFX, &CThrowingWnd::OnThrowAfx)
    ON_MESSAGE(WM_TEST_PING, &CThrowingWnd::OnPing)
END_MESSAGE_MAP()
// clang-format on

TEST(WndExceptions, CaughtAtTheWindowProcedure) {
    // The creation that throws comes first, on its own object. Any damage it left to the thread's
    // state would show up in the window created next.
    CThrowingWnd failing;
    failing.m_bThrowOnCreate = true;
    EXPECT_FALSE(failing.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    EXPECT_EQ(nullptr, failing.m_hWnd);

    CThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    // A handler that threw yields 0 as the message result.
    EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW_STD));
    EXPECT_EQ(0, wnd.SendMessage(WM_TEST_THROW_AFX));
    // The window goes on working, and Default finds the right current message.
    EXPECT_EQ(42, wnd.SendMessage(WM_TEST_PING, 41));
    // A text round trip through the default processing, after the throws.
    wnd.SetWindowText("still here");
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_STREQ("still here", strText);
    wnd.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Subclass chains.

const UINT WM_TEST_PROBE = WM_APP + 10;
// Each procedure appends its tag, so the string lists the chain from the topmost procedure down to
// the class procedure, for example "foreign,A,class".
std::string g_chain;

// The bottom of every chain in these tests. Its tag has no comma because nothing comes after it.
LRESULT CALLBACK RawClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TEST_PROBE)
        g_chain += "class";
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The procedure that was current when the foreign one was installed. ForeignSubclassProc forwards
// to it, and PopForeign writes it back.
WNDPROC g_pfnBelowForeign = nullptr;

// Installed directly with SetWindowLongPtrA, outside the framework, as another library's subclass
// would be.
LRESULT CALLBACK ForeignSubclassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TEST_PROBE)
        g_chain += "foreign,";
    // A procedure read back from the window is called through CallWindowProcA, as Win32 requires,
    // not through the pointer directly.
    return ::CallWindowProcA(g_pfnBelowForeign, hWnd, message, wParam, lParam);
}

class CProbeWnd : public CWnd {
public:
    explicit CProbeWnd(const char* pszName) : m_pszName(pszName) {}

protected:
    // Appends its name, then Default() passes the message down to the procedure this object
    // replaced. That gives, for example, "A," followed by "class".
    afx_msg LRESULT OnProbe(WPARAM, LPARAM) {
        g_chain += m_pszName;
        g_chain += ",";
        return Default();
    }
    // Points at a string literal; the object does not own it.
    const char* m_pszName;
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_MESSAGE(WM_TEST_PROBE, &CProbeWnd::OnProbe)
END_MESSAGE_MAP()
// clang-format on

class WndSubclass : public ::testing::Test {
protected:
    // The result of RegisterClassA is not checked. The class stays registered for the life of the
    // process, so registering it again in later tests fails and the existing class is used.
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RawClassProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZmRawProbeClass";
        ::RegisterClassA(&wc);
        // Made with the raw class, so the only procedure at first is RawClassProc.
        m_hWnd = ::CreateWindowExA(0, "ZmRawProbeClass", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                   nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
    }
    // In WindowDestroyedUnderAForeignSubclass the window is already gone by the time this runs.
    void TearDown() override { ::DestroyWindow(m_hWnd); }

    // SendMessageA is synchronous, so g_chain is complete when it is returned.
    std::string Probe() {
        g_chain.clear();
        ::SendMessageA(m_hWnd, WM_TEST_PROBE, 0, 0);
        return g_chain;
    }
    // Reads the top of the chain, so tests can check that the original procedure comes back.
    WNDPROC CurrentProc() const {
        return reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    }
    // Saves the procedure it displaces, which ForeignSubclassProc forwards to.
    void PushForeign() {
        g_pfnBelowForeign = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignSubclassProc)));
    }
    // Puts back the saved procedure. This restores the chain correctly only while the foreign
    // procedure is on top.
    void PopForeign() {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnBelowForeign));
    }

    HWND m_hWnd = nullptr;
};

// Subclasses and unsubclasses in order, checking the chain at each step and that the original
// procedure is restored at the end.
TEST_F(WndSubclass, InOrderUnsubclassRestoresTheProcedure) {
    // Saved before any subclassing, to compare with the procedure left after UnsubclassWindow.
    WNDPROC pfnOriginal = CurrentProc();
    CProbeWnd a("A");
    ASSERT_TRUE(a.SubclassWindow(m_hWnd));
    EXPECT_EQ("A,class", Probe());
    EXPECT_EQ(&a, CWnd::FromHandlePermanent(m_hWnd));

    // A second object cannot take a window that has one.
    CProbeWnd b("B");
    // Refused, and the chain is unchanged: B's tag never appears.
    EXPECT_FALSE(b.SubclassWindow(m_hWnd));
    EXPECT_EQ("A,class", Probe());

    // UnsubclassWindow returns the handle, restores the procedure it replaced, and clears m_hWnd.
    EXPECT_EQ(m_hWnd, a.UnsubclassWindow());
    EXPECT_EQ(pfnOriginal, CurrentProc());
    EXPECT_EQ(nullptr, a.m_hWnd);
    EXPECT_EQ("class", Probe());
}

// A leaves while a foreign procedure sits above it, and the chain must stay whole.
TEST_F(WndSubclass, OutOfOrderUnsubclassKeepsTheChainWhole) {
    WNDPROC pfnOriginal = CurrentProc();
    CProbeWnd a("A");
    CProbeWnd c("C");
    // act returns whether the step's call succeeded, which is compared with bActResult. The chain
    // is probed after every step.
    struct SStep {
        const char* name;
        std::function<bool()> act;
        bool bActResult;
        const char* expectedChain;
    };
    // Traced: "A,class", then "foreign,A,class". A leaves from under the foreign procedure,
    // leaving "foreign,class". C is refused while the foreign procedure still sits where A was.
    // Once it leaves, C takes the window alone and then leaves, ending with the original
    // procedure.
    const SStep steps[] = {
        {"A subclasses", [&] { return !!a.SubclassWindow(m_hWnd); }, true, "A,class"},
        {"a foreign subclass on top",
         [&] {
             // A push cannot fail here, so the step always reports true.
             PushForeign();
             return true;
         },
         true, "foreign,A,class"},
        {"A leaves from under it", [&] { return a.UnsubclassWindow() == m_hWnd; }, true,
         "foreign,class"},
        {"C is refused while A's place is buried", [&] { return !!c.SubclassWindow(m_hWnd); },
         false, "foreign,class"},
        {"the foreign subclass leaves",
         [&] {
             PopForeign();
             return true;
         },
         true, "class"},
        {"C takes A's place", [&] { return !!c.SubclassWindow(m_hWnd); }, true, "C,class"},
        {"C leaves", [&] { return c.UnsubclassWindow() == m_hWnd; }, true, "class"},
    };
    // The steps run in order, and each one relies on the state the previous steps left.
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.bActResult, step.act());
        EXPECT_EQ(step.expectedChain, Probe());
    }
    EXPECT_EQ(pfnOriginal, CurrentProc());
}

// The window is destroyed by the system while a foreign procedure sits above A. A must still lose
// its handle and its map entry.
TEST_F(WndSubclass, WindowDestroyedUnderAForeignSubclass) {
    CProbeWnd a("A");
    ASSERT_TRUE(a.SubclassWindow(m_hWnd));
    PushForeign();
    ::DestroyWindow(m_hWnd);
    EXPECT_EQ(nullptr, a.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(m_hWnd));
}

// ---------------------------------------------------------------------------
// The handle map is per thread.

struct SCrossThreadLook {
    HWND hWnd;
    CWnd* pPermanent;
    CWnd* pFromHandle;
    HWND hWndOfWrapper;
    bool bStableWrapper;
};

// Runs on a thread the framework has not set up. It records what the handle map returns there for
// a window made on the main thread.
DWORD WINAPI LookFromAnotherThread(LPVOID pParam) {
    SCrossThreadLook* pLook = static_cast<SCrossThreadLook*>(pParam);
    pLook->pPermanent = CWnd::FromHandlePermanent(pLook->hWnd);
    pLook->pFromHandle = CWnd::FromHandle(pLook->hWnd);
    pLook->hWndOfWrapper = pLook->pFromHandle != nullptr ? pLook->pFromHandle->m_hWnd : nullptr;
    // A second lookup on the same thread must return the same temporary wrapper.
    pLook->bStableWrapper = CWnd::FromHandle(pLook->hWnd) == pLook->pFromHandle;
    return 0;
}

// The main thread's permanent object is invisible from another thread, which gets its own
// temporary wrapper instead.
TEST(WndHandleMap, AnotherThreadGetsATemporaryObject) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    // pPermanent starts as &wnd, so the test sees whether the thread really overwrote it with
    // null.
    SCrossThreadLook look = {wnd.m_hWnd, &wnd, nullptr, nullptr, false};
    // The test reads look only after WaitForSingleObject returns, so every field the thread wrote
    // is complete by then.
    HANDLE hThread = ::CreateThread(nullptr, 0, LookFromAnotherThread, &look, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);

    EXPECT_EQ(nullptr, look.pPermanent);
    EXPECT_NE(nullptr, look.pFromHandle);
    EXPECT_NE(&wnd, look.pFromHandle);
    EXPECT_EQ(wnd.m_hWnd, look.hWndOfWrapper);
    EXPECT_TRUE(look.bStableWrapper);
    // The window outlived the other thread's wrapper, and this thread still maps it.
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
    // The main thread still maps the handle to its permanent object.
    EXPECT_EQ(&wnd, CWnd::FromHandle(wnd.m_hWnd));
    wnd.DestroyWindow();
}

// One window per object and one object per window. Detach leaves the window alive, and a window
// destroyed through its object leaves no map entry.
TEST(WndHandleMap, AttachDetach) {
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    CWnd a, b;
    // Attaching a null handle fails.
    EXPECT_FALSE(a.Attach(nullptr));
    EXPECT_TRUE(a.Attach(hWnd));
    EXPECT_FALSE(b.Attach(hWnd)); // one object per window
    EXPECT_FALSE(a.Attach(hWnd)); // one window per object
    EXPECT_EQ(&a, CWnd::FromHandlePermanent(hWnd));
    // Detach returns the handle and removes the map entry, but does not destroy the window.
    EXPECT_EQ(hWnd, a.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(::IsWindow(hWnd));
    // An attached window destroyed through its object leaves no stale entry.
    ASSERT_TRUE(b.Attach(hWnd));
    EXPECT_TRUE(b.DestroyWindow());
    EXPECT_EQ(nullptr, b.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// ---------------------------------------------------------------------------
// Command and notification routing.

const UINT IDC_CHILD = 101;
// Control IDs for the parent's two children.
const UINT IDC_OTHER = 102;
// A command ID with no control, as a menu or accelerator would send it.
const UINT ID_TEST_COMMAND = 0x8001;
const UINT ID_TEST_DISABLED = 0x8002;
// A range of 16 IDs, 0x8010 through 0x801F, all mapped to one handler.
const UINT ID_TEST_RANGE_FIRST = 0x8010;
const UINT ID_TEST_RANGE_LAST = 0x801F;
// Each handler appends its tag. Tests compare the whole string, so both the order of handlers and
// any handler that should not have run are caught.
std::string g_route;
// Registered at static initialisation. A result of 0 would mean registration failed, which
// RegisteredMessage checks first.
UINT g_nRegisteredMessage = ::RegisterWindowMessageA("ZmTestRegisteredMessage");

// Handles, through reflection, the notifications its parent receives about it.
class CRouteChild : public CWnd {
public:
    // Returned by the reflected click handler. TRUE keeps the click; FALSE lets the parent's
    // ON_BN_CLICKED run afterwards.
    BOOL m_bKeepClick = FALSE;
    // The brush that the reflected CtlColor hands back. Null means the control offers none.
    HBRUSH m_hbrReflect = nullptr;

protected:
    afx_msg BOOL OnReflectClicked() {
        g_route += "child-click,";
        return m_bKeepClick;
    }
    // Sets the notification's result to 5, which the routing test expects from the parent's
    // SendMessage. This is the plain reflect form, so the parent's ON_NOTIFY handler does not run.
    afx_msg void OnReflectNmClick(NMHDR*, LRESULT* pResult) {
        g_route += "child-nmclick,";
        *pResult = 5;
    }
    // Tags a type other than CTLCOLOR_STATIC differently, so the test also checks the colour type
    // that reaches the control.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) {
        g_route += nCtlColor == CTLCOLOR_STATIC ? "child-color," : "child-color?,";
        return m_hbrReflect;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CRouteChild, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CRouteChild::OnReflectClicked)
    ON_NOTIFY_REFLECT(NM_CLICK, &CRouteChild::OnReflectNmClick)
END_MESSAGE_MAP()
// clang-format on

class CRouteParent : public CWnd {
protected:
    afx_msg void OnChildClicked() { g_route += "parent-click,"; }
    afx_msg void OnOtherClicked() { g_route += "parent-other,"; }
    afx_msg void OnChildNmClick(NMHDR*, LRESULT*) { g_route += "parent-nmclick,"; }
    afx_msg void OnCommand1() { g_route += "parent-cmd,"; }
    afx_msg void OnDisabled() { g_route += "parent-disabled-ran,"; }
    // When a WM_COMMAND arrives for this ID, the update handler runs first. Because it disables
    // the command, OnDisabled never runs.
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) {
        g_route += "parent-update,";
        pCmdUI->Enable(FALSE);
    }
    // Gets the full command ID. 0x8013 is 3 past ID_TEST_RANGE_FIRST, so it logs
    // "parent-range-3,".
    afx_msg void OnRange(UINT nID) {
        g_route += "parent-range-" + std::to_string(nID - ID_TEST_RANGE_FIRST) + ",";
    }
    // Doubles wParam, so 21 gives 42.
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CRouteParent, CWnd)
    ON_REGISTERED_MESSAGE(g_nRegisteredMessage, &CRouteParent::OnRegistered)
    ON_BN_CLICKED(IDC_CHILD, &CRouteParent::OnChildClicked)
    ON_BN_CLICKED(IDC_OTHER, &CRouteParent::OnOtherClicked)
    ON_NOTIFY(NM_CLICK, IDC_CHILD, &CRouteParent::OnChildNmClick)
    ON_COMMAND(ID_TEST_COMMAND, &CRouteParent::OnCommand1)
    ON_COMMAND(ID_TEST_DISABLED, &CRouteParent::OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, &CRouteParent::OnUpdateDisabled)
    ON_COMMAND_RANGE(ID_TEST_RANGE_FIRST, ID_TEST_RANGE_LAST, &CRouteParent::OnRange)
END_MESSAGE_MAP()
// clang-format on

class WndRouting : public ::testing::Test {
protected:
    // The children are made after the parent, with the parent passed in, so both are its child
    // controls.
    void SetUp() override {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
        ASSERT_TRUE(
            m_child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 20, 20), &m_parent, IDC_CHILD));
        ASSERT_TRUE(
            m_other.Create(nullptr, "", WS_CHILD, CRect(0, 20, 20, 40), &m_parent, IDC_OTHER));
    }
    // Destroying the parent destroys both children. The member objects are destroyed only later,
    // with the fixture.
    void TearDown() override { m_parent.DestroyWindow(); }

    CRouteParent m_parent;
    CRouteChild m_child;
    CWnd m_other; // a control without reflected handlers
};

// Each row sends one message and checks the full list of handlers that ran.
TEST_F(WndRouting, CommandsAndNotificationsTable) {
    // pTarget receives the message. pFrom is the control named in it, or null for menu and
    // accelerator commands. nCode is the notification code, with 0 for a menu and 1 for an
    // accelerator.
    struct SCase {
        const char* name;
        BOOL bChildKeepsClick;
        CWnd* pTarget;
        UINT message;
        UINT nID;
        int nCode;
        CWnd* pFrom;
        const char* expected;
    };
    CWnd* const pParent = &m_parent;
    CWnd* const pChild = &m_child;
    CWnd* const pOther = &m_other;
    // For example, a WM_COMMAND for ID_TEST_COMMAND sent to the child runs the parent's handler. A
    // BN_CLICKED from IDC_OTHER sent to the child runs nothing.
    const SCase cases[] = {
        {"click reflected, then the parent", FALSE, pParent, WM_COMMAND, IDC_CHILD, BN_CLICKED,
         pChild, "child-click,parent-click,"},
        {"click kept by the control", TRUE, pParent, WM_COMMAND, IDC_CHILD, BN_CLICKED, pChild,
         "child-click,"},
        {"click of a control without reflection", FALSE, pParent, WM_COMMAND, IDC_OTHER, BN_CLICKED,
         pOther, "parent-other,"},
        {"notification kept by the control", FALSE, pParent, WM_NOTIFY, IDC_CHILD,
         static_cast<int>(NM_CLICK), pChild, "child-nmclick,"},
        {"menu command", FALSE, pParent, WM_COMMAND, ID_TEST_COMMAND, 0, nullptr, "parent-cmd,"},
        {"accelerator command", FALSE, pParent, WM_COMMAND, ID_TEST_COMMAND, 1, nullptr,
         "parent-cmd,"},
        {"menu command at a child goes to its owner", FALSE, pChild, WM_COMMAND, ID_TEST_COMMAND, 0,
         nullptr, "parent-cmd,"},
        {"a disabled command does not run", FALSE, pParent, WM_COMMAND, ID_TEST_DISABLED, 0,
         nullptr, "parent-update,"},
        {"command range", FALSE, pParent, WM_COMMAND, ID_TEST_RANGE_FIRST + 3, 0, nullptr,
         "parent-range-3,"},
        {"past the range", FALSE, pParent, WM_COMMAND, ID_TEST_RANGE_LAST + 1, 0, nullptr, ""},
        {"control ids are not passed to owners", FALSE, pChild, WM_COMMAND, IDC_OTHER, BN_CLICKED,
         pOther, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set on every row, because an earlier row may have left it TRUE.
        m_child.m_bKeepClick = c.bChildKeepsClick;
        g_route.clear();
        HWND hWndFrom = c.pFrom != nullptr ? c.pFrom->m_hWnd : nullptr;
        if (c.message == WM_COMMAND) {
            // MAKEWPARAM puts the ID in the low word and the code in the high word. lParam is the
            // sending control's handle, or null for a command.
            c.pTarget->SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, c.nCode),
                                   reinterpret_cast<LPARAM>(hWndFrom));
        } else {
            // Fields in order: hwndFrom, idFrom, code. Only the NM_CLICK row takes this path, so
            // the expected result 5 always comes from the child's reflected handler.
            NMHDR nmhdr = {hWndFrom, c.nID, static_cast<UINT>(c.nCode)};
            LRESULT lResult =
                c.pTarget->SendMessage(WM_NOTIFY, c.nID, reinterpret_cast<LPARAM>(&nmhdr));
            EXPECT_EQ(5, lResult);
        }
        EXPECT_EQ(c.expected, g_route);
    }
}

// The parent's colour message goes to the control first. When the control gives no brush, the
// result is what default processing gives.
TEST_F(WndRouting, ColoursAskTheControlFirst) {
    // A DC of the parent passed as wParam, as the system would pass it; released at the end of the
    // test.
    HDC hDC = ::GetDC(m_parent.m_hWnd);
    // A stock brush, so it never needs deleting.
    HBRUSH hbrChild = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    m_child.m_hbrReflect = hbrChild;
    g_route.clear();
    // Sent to the parent with the child's handle as lParam. The child answers with CTLCOLOR_STATIC
    // and its own brush, which becomes the result.
    EXPECT_EQ(reinterpret_cast<LRESULT>(hbrChild),
              m_parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                   reinterpret_cast<LPARAM>(m_child.m_hWnd)));
    EXPECT_EQ("child-color,", g_route);

    // A control that answers no brush leaves the colours to the default.
    m_child.m_hbrReflect = nullptr;
    g_route.clear();
    // Works out the expected default by calling DefWindowProcA with the same arguments. The child
    // is still asked first, as the log shows.
    LRESULT lDefault =
        ::DefWindowProcA(m_parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                         reinterpret_cast<LPARAM>(m_child.m_hWnd));
    EXPECT_EQ(lDefault, m_parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                             reinterpret_cast<LPARAM>(m_child.m_hWnd)));
    EXPECT_EQ("child-color,", g_route);
    ::ReleaseDC(m_parent.m_hWnd, hDC);
}

TEST_F(WndRouting, RegisteredMessage) {
    ASSERT_NE(0u, g_nRegisteredMessage);
    // The parent's handler doubles 21 to 42. m_other has no entry for the message, so it gives 0.
    EXPECT_EQ(42, m_parent.SendMessage(g_nRegisteredMessage, 21));
    // Other windows know nothing of it.
    EXPECT_EQ(0, m_other.SendMessage(g_nRegisteredMessage, 21));
}

// ---------------------------------------------------------------------------
// Command-UI updates of a window's controls.

const UINT IDC_UPDATED_OFF = 201;
// Control IDs for the five buttons below. Each one tests one pairing of handlers and the bDisable
// flag.
const UINT IDC_NO_HANDLER = 202;
const UINT IDC_AUTO_CHECK = 203;
const UINT IDC_COMMAND_ONLY = 204;
const UINT IDC_CHECKED = 205;

// A plain command target, not a window, whose map supplies the handlers UpdateDialogControls uses.
class CUpdateTarget : public CCmdTarget {
protected:
    afx_msg void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Sets the check and the text but never calls Enable.
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) {
        pCmdUI->SetCheck(1);
        pCmdUI->SetText("checked");
    }
    // Empty. Having a command handler at all is what keeps IDC_COMMAND_ONLY enabled when bDisable
    // is TRUE.
    afx_msg void OnCommandOnly() {}
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(IDC_UPDATED_OFF, &CUpdateTarget::OnUpdateOff)
    ON_UPDATE_COMMAND_UI(IDC_CHECKED, &CUpdateTarget::OnUpdateChecked)
    ON_COMMAND(IDC_COMMAND_ONLY, &CUpdateTarget::OnCommandOnly)
END_MESSAGE_MAP()
// clang-format on

TEST(WndUpdateControls, HandlersAndDefaultsDecide) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    // The expected enabled state after UpdateDialogControls, with bDisable TRUE and with bDisable
    // FALSE.
    struct SControl {
        UINT nID;
        DWORD dwButtonStyle;
        BOOL bEnabledWithDisable;
        BOOL bEnabledWithoutDisable;
    };
    // Row by row: an explicit disable holds both ways; a control with no handler is disabled only
    // under bDisable; an auto checkbox stays enabled even without a handler; a command handler
    // alone keeps a button enabled.
    const SControl controls[] = {
        {IDC_UPDATED_OFF, BS_PUSHBUTTON, FALSE, FALSE},
        {IDC_NO_HANDLER, BS_PUSHBUTTON, FALSE, TRUE},
        {IDC_AUTO_CHECK, BS_AUTOCHECKBOX, TRUE, TRUE},
        {IDC_COMMAND_ONLY, BS_PUSHBUTTON, TRUE, TRUE},
        // An update handler that never calls Enable leaves the enable to the rule.
        {IDC_CHECKED, BS_CHECKBOX, FALSE, TRUE},
    };
    for (const SControl& c : controls) {
        // Raw BUTTON controls. The ID travels in the HMENU argument, as child windows take it.
        ASSERT_NE(nullptr, ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | c.dwButtonStyle, 0, 0, 10,
                                             10, parent.m_hWnd,
                                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.nID)),
                                             nullptr, nullptr));
    }
    CUpdateTarget target;
    // Every control is enabled again before each pass, so a pass's result depends only on its own
    // call.
    for (BOOL bDisable : {TRUE, FALSE}) {
        for (const SControl& c : controls)
            ::EnableWindow(::GetDlgItem(parent.m_hWnd, c.nID), TRUE);
        parent.UpdateDialogControls(&target, bDisable);
        for (const SControl& c : controls) {
            SCOPED_TRACE(testing::Message() << "control " << c.nID << " disable " << bDisable);
            EXPECT_EQ(bDisable ? c.bEnabledWithDisable : c.bEnabledWithoutDisable,
                      ::IsWindowEnabled(::GetDlgItem(parent.m_hWnd, c.nID)));
        }
    }
    // Checked after both passes: OnUpdateChecked ran in each and set both the check and the text.
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), parent.IsDlgButtonChecked(IDC_CHECKED));
    CString strText;
    parent.GetDlgItemText(IDC_CHECKED, strText);
    EXPECT_STREQ("checked", strText);
    parent.DestroyWindow();
}

// Disabling a disabled window would send it WM_CANCELMODE all the same, which a
// control answers with a Wine server call: a state asked for again is not sent.
TEST(WndEnable, OnlyAChangeReachesTheWindow) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    CRecordingWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD, CRect(0, 0, 20, 20), &parent, 1));
    // bWasDisabled is the expected return of EnableWindow, which is nonzero when the window was
    // disabled before. heard lists the messages the change must send.
    struct SStep {
        BOOL bEnable;
        bool bWasDisabled;
        std::vector<UINT> heard;
    };
    // Runs in order from enabled. The first disable brings WM_CANCELMODE and WM_ENABLE, and a
    // repeat brings nothing. The first enable brings only WM_ENABLE, and a repeat brings nothing.
    const SStep steps[] = {
        {FALSE, false, {WM_CANCELMODE, WM_ENABLE}},
        {FALSE, true, {}},
        {TRUE, true, {WM_ENABLE}},
        {TRUE, false, {}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(testing::Message() << "enable " << step.bEnable << " from "
                                        << (step.bWasDisabled ? "disabled" : "enabled"));
        child.m_messages.clear();
        EXPECT_EQ(step.bWasDisabled, child.EnableWindow(step.bEnable) != FALSE);
        EXPECT_EQ(step.heard, WithoutNoise(child.m_messages));
        EXPECT_EQ(step.bEnable != FALSE, child.IsWindowEnabled() != FALSE);
    }
    parent.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Owner drawing: the menu or control that owns the item draws it.

std::string g_drawn;

class CDrawingMenu : public CMenu {
public:
    // The height 17 is written back into the struct, where the test reads it after SendMessage
    // returns.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {
        g_drawn += "menu-measure-" + std::to_string(lpMeasureItemStruct->itemID) + ",";
        lpMeasureItemStruct->itemHeight = 17;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
        g_drawn += "menu-draw-" + std::to_string(lpDrawItemStruct->itemID) + ",";
    }
};

// The owner-draw messages its parent gets are passed on to it through OnChildNotify. Returning
// TRUE tells the parent the message was handled.
class CDrawingControl : public CWnd {
protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        switch (message) {
        case WM_DRAWITEM:
            g_drawn += "control-draw,";
            return TRUE;
        case WM_MEASUREITEM:
            g_drawn += "control-measure,";
            return TRUE;
        // -1 is stored in *pResult and becomes the parent's SendMessage result.
        case WM_COMPAREITEM:
            g_drawn += "control-compare,";
            *pResult = -1;
            return TRUE;
        case WM_DELETEITEM:
            g_drawn += "control-delete,";
            return TRUE;
        }
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
};

// Owner-draw messages reach the frame, which hands each one to the menu or control that owns the
// item.
TEST(WndOwnerDraw, MenusAndControlsDrawTheirOwnItems) {
    CWnd frame;
    // A top-level frame, so SetMenu can give it a menu bar.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "", WS_OVERLAPPED | WS_CAPTION, kRect, nullptr, 0));
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CDrawingMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    // The item ID 0x8500 is 34048 in decimal, the number that appears in the drawn log.
    ASSERT_TRUE(popup.AppendMenu(MF_OWNERDRAW, 0x8500, nullptr));
    // The bar holds the popup as a submenu, so destroying the bar destroys the popup as well.
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "&File"));
    ASSERT_TRUE(frame.SetMenu(&bar));
    CDrawingControl control;
    ASSERT_TRUE(control.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &frame, 600));

    g_drawn.clear();
    // Fields: CtlType, CtlID, itemID, itemWidth, itemHeight, itemData. A CtlID of 0 and a wParam
    // of 0 mark a menu item, which the frame answers with TRUE.
    MEASUREITEMSTRUCT mis = {ODT_MENU, 0, 0x8500, 0, 0, 0};
    EXPECT_EQ(TRUE, frame.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
    EXPECT_EQ(17u, mis.itemHeight);
    // For ODT_MENU, hwndItem carries the menu handle; that is how the draw request reaches the
    // popup's object.
    DRAWITEMSTRUCT dis = {
        ODT_MENU,     0, 0x8500, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(popup.m_hMenu), nullptr,
        {0, 0, 0, 0}, 0};
    frame.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    // MEASUREITEMSTRUCT has no window handle, so the control ID 600 is the only link to the
    // control.
    MEASUREITEMSTRUCT misControl = {ODT_BUTTON, 600, 0, 0, 0, 0};
    frame.SendMessage(WM_MEASUREITEM, 600, reinterpret_cast<LPARAM>(&misControl));
    DRAWITEMSTRUCT disControl = {ODT_BUTTON, 600,          0, ODA_DRAWENTIRE, 0, control.m_hWnd,
                                 nullptr,    {0, 0, 0, 0}, 0};
    frame.SendMessage(WM_DRAWITEM, 600, reinterpret_cast<LPARAM>(&disControl));
    // Fields: CtlType, CtlID, hwndItem, itemID1, itemData1, itemID2, itemData2, dwLocaleId.
    COMPAREITEMSTRUCT cis = {ODT_LISTBOX, 600, control.m_hWnd, 0, 0, 1, 0, 0};
    EXPECT_EQ(-1, frame.SendMessage(WM_COMPAREITEM, 600, reinterpret_cast<LPARAM>(&cis)));
    DELETEITEMSTRUCT deis = {ODT_LISTBOX, 600, 0, control.m_hWnd, 0};
    frame.SendMessage(WM_DELETEITEM, 600, reinterpret_cast<LPARAM>(&deis));
    // The log follows the order of the sends: two menu calls, then four control calls.
    EXPECT_EQ("menu-measure-34048,menu-draw-34048,control-measure,control-draw,"
              "control-compare,control-delete,",
              g_drawn);

    // A menu without a permanent wrapper gets the default processing only.
    HMENU hPopup = popup.Detach();
    g_drawn.clear();
    frame.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    EXPECT_EQ("", g_drawn);
    // Attached again only so that the cleanup below can proceed in a fixed order.
    popup.Attach(hPopup);
    // Taken off the frame first, so the bar is destroyed once, by DestroyMenu, and not with the
    // window.
    frame.SetMenu(nullptr);
    bar.DestroyMenu(); // the popup goes with it
    // Detached after the bar is gone, so the popup object no longer holds the destroyed handle
    // when it goes out of scope.
    popup.Detach();
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Bar layout.

const UINT IDW_BAR_TOP = 0xE800;
const UINT IDW_BAR_LEFT = 0xE801;
// The pane gets whatever space the bars leave.
const UINT IDW_PANE = 0xE900;

// Takes a strip of one side of the free space, as a docked bar does.
class CStripBar : public CWnd {
public:
    // bTop picks the top edge or the left edge. nThickness is the strip's size in pixels.
    CStripBar(bool bTop, int nThickness) : m_bTop(bTop), m_nThickness(nThickness) {}

protected:
    // Cuts a strip from the free rectangle, shrinks the rectangle, and adds the strip to
    // sizeTotal. In a 300 by 200 frame, the top bar takes (0,0,300,20) and leaves (0,20,300,200).
    // The left bar then takes (0,20,30,200) and leaves (30,20,300,200).
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        AFX_SIZEPARENTPARAMS* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // A copy taken before the free rectangle shrinks, so it starts at the free space's old
        // edge.
        RECT rc = pLayout->rect;
        if (m_bTop) {
            rc.bottom = rc.top + m_nThickness;
            pLayout->rect.top += m_nThickness;
            pLayout->sizeTotal.cy += m_nThickness;
        } else {
            rc.right = rc.left + m_nThickness;
            pLayout->rect.left += m_nThickness;
            pLayout->sizeTotal.cx += m_nThickness;
        }
        // The bar is moved only through this call. The query test shows that a reposQuery layout
        // moves nothing.
        AfxRepositionWindow(pLayout, m_hWnd, &rc);
        return 0;
    }
    bool m_bTop;
    int m_nThickness;
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CStripBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CStripBar::OnSizeParent)
END_MESSAGE_MAP()
// clang-format on

TEST(WndLayout, RepositionBarsGivesTheRestToThePane) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    // The top bar is 20 pixels thick and the left bar is 30.
    CStripBar top(true, 20), left(false, 30);
    ASSERT_TRUE(top.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), &frame, IDW_BAR_TOP));
    ASSERT_TRUE(left.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), &frame, IDW_BAR_LEFT));
    CWnd pane;
    ASSERT_TRUE(pane.Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), &frame, IDW_PANE));

    CRect rcQuery;
    // With reposQuery, rcQuery receives the pane's rectangle: the client area minus both strips.
    frame.RepositionBars(0, 0xFFFF, IDW_PANE, reposQuery, &rcQuery);
    EXPECT_EQ(CRect(30, 20, 300, 200), rcQuery);
    CRect rcPane;
    pane.GetWindowRect(&rcPane);
    // Compared without ScreenToClient. The borderless popup frame sits at the screen origin, so
    // the pane's screen rectangle equals its creation rectangle, and it has not moved.
    EXPECT_EQ(CRect(0, 0, 1, 1), rcPane); // a query moves nothing

    frame.RepositionBars(0, 0xFFFF, IDW_PANE);
    pane.GetWindowRect(&rcPane);
    frame.ScreenToClient(&rcPane);
    EXPECT_EQ(CRect(30, 20, 300, 200), rcPane);
    CRect rcTop;
    top.GetWindowRect(&rcTop);
    frame.ScreenToClient(&rcTop);
    EXPECT_EQ(CRect(0, 0, 300, 20), rcTop);
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Tooltips: the default hit test and the thread's tooltip control.

TEST(WndToolTips, HitTestAndToolRegistration) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    // The button covers (10,10) to (60,30) in the window's client area. The point (20,15) lies on
    // it, and (150,80) lies on no child.
    HWND hWndButton = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                        wnd.m_hWnd, reinterpret_cast<HMENU>(300), nullptr, nullptr);
    ASSERT_NE(nullptr, hWndButton);

    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    // The hit returns the button's ID, 300. It fills in the window as hwnd and the button's handle
    // as uId, with TTF_IDISHWND set.
    EXPECT_EQ(300, wnd.OnToolHitTest(CPoint(20, 15), &ti));
    EXPECT_EQ(wnd.m_hWnd, ti.hwnd);
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(hWndButton), ti.uId);
    EXPECT_TRUE(ti.uFlags & TTF_IDISHWND);
    EXPECT_EQ(-1, wnd.OnToolHitTest(CPoint(150, 80), nullptr));

    // A move over no tool makes no tooltip control yet.
    wnd.EnableToolTips(TRUE);
    // The point is converted to screen coordinates for pt, while lParam keeps client coordinates.
    MSG miss = {wnd.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(150, 80), 0, {0, 0}};
    POINT ptMiss = {150, 80};
    ::ClientToScreen(wnd.m_hWnd, &ptMiss);
    miss.pt = ptMiss;
    CWnd::WalkPreTranslateTree(wnd.m_hWnd, &miss);
    // Checks every top-level tooltip window, since tooltips belonging to others may exist. Only
    // ones owned by wnd would fail the test.
    for (HWND hWndOther = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
         hWndOther != nullptr;
         hWndOther = ::FindWindowExA(nullptr, hWndOther, TOOLTIPS_CLASSA, nullptr))
        EXPECT_NE(wnd.m_hWnd, ::GetWindow(hWndOther, GW_OWNER));

    // Mouse moves relayed through PreTranslateMessage register the tool under
    // the mouse with the thread's tooltip control, and remove it off the tool.
    MSG msg = {hWndButton, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    POINT pt = {15, 15};
    ::ClientToScreen(wnd.m_hWnd, &pt);
    msg.pt = pt;
    // FALSE means the move was not eaten, so it would still reach the button.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(wnd.m_hWnd, &msg));
    HWND hWndTip = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    ASSERT_NE(nullptr, hWndTip);
    EXPECT_EQ(1, ::SendMessageA(hWndTip, TTM_GETTOOLCOUNT, 0, 0));

    // The next move goes to the window itself, at the point over no tool. The tool added above
    // must be removed.
    msg.hwnd = wnd.m_hWnd;
    pt = {150, 80};
    ::ClientToScreen(wnd.m_hWnd, &pt);
    msg.pt = pt;
    CWnd::WalkPreTranslateTree(wnd.m_hWnd, &msg);
    EXPECT_EQ(0, ::SendMessageA(hWndTip, TTM_GETTOOLCOUNT, 0, 0));
    wnd.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Sends to descendants

const UINT WM_TEST_REACH = WM_APP + 5;

// Logs the message by name; one of them makes a child with an object of its
// own when it gets it, as a view that subclasses its controls does.
class CReachWnd : public CWnd {
public:
    // The log is shared by all the objects in the test; none of them owns it.
    CReachWnd(const char* pszName, std::vector<std::string>* pLog)
        : m_pszName(pszName), m_pLog(pLog) {}
    // When set, receiving WM_TEST_REACH creates this object's window as a child with ID 9, in the
    // middle of the send.
    CReachWnd* m_pMakeOnReach = nullptr;

protected:
    // Logs and returns 0 without passing WM_TEST_REACH on; every other message takes the base
    // path.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TEST_REACH) {
            m_pLog->push_back(m_pszName);
            if (m_pMakeOnReach != nullptr)
                m_pMakeOnReach->Create(nullptr, "", WS_CHILD, kRect, this, 9);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    const char* m_pszName;
    std::vector<std::string>* m_pLog;
};

// The parent's descendants are reached even when hidden, when they sit beneath a raw window, or
// when they are created during the send. Windows the parent only owns are not reached.
TEST(WndDescendants, DeepSendToObjectsReachesHiddenOnesThoseBelowRawWindowsAndThoseMadeOnTheWay) {
    std::vector<std::string> log;
    CReachWnd parent("parent", &log), hidden("hidden", &log), below("below-raw", &log),
        maker("maker", &log), made("made", &log), owned("owned", &log);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    // Not visible, yet it must still be reached.
    ASSERT_TRUE(hidden.Create(nullptr, "", WS_CHILD, kRect, &parent, 1));
    // A raw STATIC child with no object of its own, placed between the parent and below.
    HWND hRaw = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                  parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hRaw);
    // The temporary wrapper from FromHandle serves only as the parent argument here.
    ASSERT_TRUE(below.Create(nullptr, "", WS_CHILD | WS_VISIBLE, kRect, CWnd::FromHandle(hRaw), 2));
    ASSERT_TRUE(maker.Create(nullptr, "", WS_CHILD | WS_VISIBLE, kRect, &parent, 3));
    maker.m_pMakeOnReach = &made;
    // A top-level popup owned by parent. It is not parent's child, so it must not be reached.
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "", WS_POPUP, kRect, &parent, 0));

    // The raw STATIC has no CReachWnd, so it logs nothing either way.
    parent.SendMessageToDescendants(WM_TEST_REACH, 0, 0, TRUE, TRUE);
    // Children only, not the window itself nor what it owns; the child made
    // during the send comes after its parent.
    std::vector<std::string> sorted = log;
    // Sorted so that the order of siblings does not affect the comparison. Only maker-before-made
    // is checked, by position in the unsorted log.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"below-raw", "hidden", "made", "maker"}));
    EXPECT_LT(std::find(log.begin(), log.end(), "maker"),
              std::find(log.begin(), log.end(), "made"));
    // The owned popup is destroyed on its own first, before the parent.
    owned.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
