// Tests of COXShortcutBar's model: creation and set-up, group handles, the
// group table (insert with and without an order, delete, change, exchange of
// orders, sorting, finding), the checks with their traces, the defaults of the
// group getters under each skin, and the owner's vetoes through notifications.
// Each bar lives in a CShortcutBarOwner that records what the bar tells it.
#include "native/gtest.h"

#include "toolkit/OXSHBListCtrl.h"
#include "toolkit/OXShortcutBar.h"
#include "toolkit/OXShortcutBarSkin.h"
#include "toolkit/OXSkinnedApp.h"

#include "tests/support/Canvas.h"
#include "tests/support/TraceCapture.h"
#include "tests/toolkit/ShortcutBarOwner.h"

#include "framework/ImageList.h"
#include "framework/Ole.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

COXSkinnedApp theApp;

// The identifier the bar is created with; notifications carry it back as idFrom, and the insert
// test checks that field against this value.
const UINT kBarID = 7565;
// A bar 200 pixels wide and 300 high. Header rectangles in later tests come from these sizes: with
// 18-pixel headers, the last header of three sits at 282..300 because 300 - 18 = 282.
const CRect kBarRect(0, 0, 200, 300);

// Group texts from the top position down.
typedef std::vector<std::string> Texts;

// Shows the bar's protected record and lets a test make list creation fail.
class CTestBar : public COXShortcutBar {
public:
    using COXShortcutBar::GetGroupInfo;
    // When TRUE, the override below returns FALSE without calling the base class, so no list is
    // made for the group being inserted. Only the test of a failed list sets it.
    BOOL m_bFailListCreation = FALSE;

    // Lets a test make the list step of an insert fail while every other step runs as usual.
    BOOL CreateListControl(HSHBGROUP hGroup) override {
        return m_bFailListCreation ? FALSE : COXShortcutBar::CreateListControl(hGroup);
    }
};

// A content window of the application: a child of the bar that records the
// bar's private messages.
class CContentWnd : public CWnd {
public:
    // One private bar message as this window received it. The lParam is kept because the tests
    // compare it with a handle, a mask or a style value.
    struct Seen {
        UINT message;
        LPARAM lParam;
    };
    // The window gets the fixed identifier 3000 and a 10 by 10 rectangle. With the default
    // WS_CHILD style and the bar as parent, the bar accepts it as a group's content window. Other
    // parents or styles give the windows that the content-window test expects the bar to refuse.
    BOOL Make(CWnd* pParent, DWORD dwStyle = WS_CHILD) {
        return CreateEx(0, AfxRegisterWndClass(0), "content", dwStyle, CRect(0, 0, 10, 10), pParent,
                        3000);
    }
    // A linear count over every recorded message; the comparison adds 1 for each match and 0
    // otherwise.
    int Count(UINT message) const {
        int nCount = 0;
        for (const Seen& seen : m_seen)
            nCount += seen.message == message;
        return nCount;
    }
    // Walks the record from the newest entry back, so it returns the latest message of that kind.
    // It returns nullptr when there was none, which is why callers assert the count before they
    // dereference it.
    const Seen* Last(UINT message) const {
        for (auto it = m_seen.rbegin(); it != m_seen.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }
    std::vector<Seen> m_seen;

protected:
    // Records every message whose number lies between SHBM_POPULATECONTEXTMENU and
    // SHBM_STARTDRAGDROP. It then handles the font messages itself and passes everything on to the
    // default procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= SHBM_POPULATECONTEXTMENU && message <= SHBM_STARTDRAGDROP)
            m_seen.push_back({message, lParam});
        // A font of its own, as a tree or a list keeps one.
        if (message == WM_SETFONT) {
            // Storing the font makes a later WM_GETFONT return it. Until WM_SETFONT arrives the
            // answer is nullptr, and the font test relies on that to show that neither window has
            // a font.
            m_hFont = reinterpret_cast<HFONT>(wParam);
            return 0;
        }
        if (message == WM_GETFONT)
            return reinterpret_cast<LRESULT>(m_hFont);
        // Messages other than the font pair reach the default handling whether or not they were
        // recorded above.
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // The font this window reports; it starts as nullptr and holds only what WM_SETFONT gave.
    HFONT m_hFont = nullptr;
};

// Each test gets a fresh owner and a bar of kBarRect created as its child. Because the
// notifications sent during creation are cleared, the owner's record starts empty.
class ShortcutBarModel : public ::testing::Test {
protected:
    // The order matters. OLE is set up first, because a thread without it makes the bar trace its
    // failed drop-target registration. The skin is reset to Classic so that skin-dependent
    // defaults such as an 18-pixel header hold. The owner must exist before the bar can be its
    // child.
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        ASSERT_TRUE(theApp.SetCurrentSkin("Classic"));
        ASSERT_TRUE(m_owner.Make());
        ASSERT_TRUE(m_bar.Create(&m_owner, kBarRect, 0, kBarID));
        m_owner.Clear();
    }
    // The bar is destroyed before its owner, and only if its window still exists.
    void TearDown() override {
        if (::IsWindow(m_bar.m_hWnd))
            m_bar.DestroyWindow();
        m_owner.DestroyWindow();
    }

    // The value -100 means no order was given. It is distinct from SHBI_FIRST, SHBI_LAST,
    // SHBI_SORT and the refused -4, so each of those can be passed on purpose. nTextMax is the
    // exact text length.
    HSHBGROUP Insert(const char* pszText, int nOrder = -100, HWND hwndChild = nullptr) {
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT;
        info.pszText = const_cast<char*>(pszText);
        info.nTextMax = (int)strlen(pszText);
        // Only a caller-given order sets SHBIF_ORDER. Without that bit the bar decides the place,
        // which the insert cases show to be the end.
        if (nOrder != -100) {
            info.nMask |= SHBIF_ORDER;
            info.nOrder = nOrder;
        }
        // The content window is named only when given; otherwise the group gets a list of the
        // bar's own.
        if (hwndChild != nullptr) {
            info.nMask |= SHBIF_CHILDWND;
            info.hwndChild = hwndChild;
        }
        // Returns nullptr when the bar or its owner refuses the insert.
        return m_bar.InsertGroup(&info);
    }
    // Builds the texts from position 0 downward by asking for the group at each order. It
    // therefore shows the bar's order table rather than the insertion history: after a first-place
    // insert of "C" into b, D, f it gives C, b, D, f.
    Texts Order() const {
        Texts texts;
        for (int i = 0; i < m_bar.GetGroupCount(); i++)
            texts.push_back((LPCTSTR)m_bar.GetGroupText(m_bar.FindGroupByOrder(i)));
        return texts;
    }

    // The owner that records every notification and can be told how to answer a given code.
    CShortcutBarOwner m_owner;
    // The bar under test, declared as the subclass so tests can reach its stored group record and
    // can force list creation to fail.
    CTestBar m_bar;
};

// ---------------------------------------------------------------------------
// Creation

TEST_F(ShortcutBarModel, CreateMakesAChildOfTheRegisteredClassWithItsEditorAndDefaults) {
    // Zeroed so the comparison sees a terminated string even if the call writes nothing.
    char szClass[64] = {};
    ::GetClassNameA(m_bar.m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ("OXShortcutBar", szClass);
    // The class style must be exactly CS_DBLCLKS, with no further bits.
    EXPECT_EQ((UINT)CS_DBLCLKS, (UINT)::GetClassLongA(m_bar.m_hWnd, GCL_STYLE));
    EXPECT_TRUE(m_bar.GetStyle() & WS_CHILD);
    EXPECT_EQ(m_owner.m_hWnd, ::GetParent(m_bar.m_hWnd));
    EXPECT_EQ((int)kBarID, m_bar.GetDlgCtrlID());

    // The header editor exists from the start, hidden, under its own identifier.
    COXSHBEdit* pEdit = m_bar.GetEditControl();
    // The header editor exists from creation; later header-editing tests rely on it being ready.
    ASSERT_TRUE(::IsWindow(pEdit->m_hWnd));
    EXPECT_EQ(m_bar.m_hWnd, ::GetParent(pEdit->m_hWnd));
    EXPECT_EQ(SHB_IDCEDIT, pEdit->GetDlgCtrlID());
    EXPECT_FALSE(pEdit->IsWindowVisible());

    // The defaults of a new bar: no groups, nothing expanded, style 0, timings of 200, 400 and
    // 800, margins of 5 on each side and no image list.
    EXPECT_EQ(0, m_bar.GetGroupCount());
    EXPECT_EQ(nullptr, m_bar.GetExpandedGroup());
    EXPECT_EQ(0u, m_bar.GetBarStyle());
    EXPECT_EQ(CSize(16, 16), m_bar.GetScrollButtonSize());
    EXPECT_EQ(200u, m_bar.GetScrollingDelay());
    EXPECT_EQ(400u, m_bar.GetAutoScrollingDelay());
    EXPECT_EQ(800u, m_bar.GetAutoExpandDelay());
    EXPECT_EQ(CRect(5, 5, 5, 5), m_bar.GetMargins());
    EXPECT_TRUE(m_bar.GetChildWndRect().IsRectEmpty());
    EXPECT_EQ(nullptr, m_bar.GetGroupImageList());
}

// A style of 0x10000 is beyond the 16 bits the bar accepts. Create fails, the object keeps no
// handle, and the owner has no child with identifier 1.
TEST_F(ShortcutBarModel, CreateRefusesAStyleBeyondSixteenBitsAndLeavesNoWindow) {
    CTraceCapture trace;
    COXShortcutBar bar;
    EXPECT_FALSE(bar.Create(&m_owner, kBarRect, 0x10000, 1));
    EXPECT_EQ(nullptr, bar.m_hWnd);
    EXPECT_EQ(nullptr, ::GetDlgItem(m_owner.m_hWnd, 1));
    EXPECT_TRUE(
        trace.Holds("COXShortcutBar::VerifyBarStyle: unspecified Shortcut Bar style was used"));
}

// The class is already registered by the fixture's bar, so this Create takes the path that reuses
// it.
TEST_F(ShortcutBarModel, ASecondBarReusesTheRegisteredClass) {
    COXShortcutBar bar;
    EXPECT_TRUE(bar.Create(&m_owner, CRect(200, 0, 300, 300), SHBS_EDITHEADERS, 2));
    EXPECT_EQ((DWORD)SHBS_EDITHEADERS, bar.GetBarStyle());
}

// The window is made directly from the registered class name and only later attached with
// SubclassWindow. The test expects the attached bar to start with exactly the style value 0x020F
// and to create its editor as its own child.
TEST_F(ShortcutBarModel, AttachingToAnExistingWindowSetsTheEditingStyleAndInitialises) {
    HWND hWnd = ::CreateWindowExA(0, "OXShortcutBar", "", WS_CHILD | WS_VISIBLE, 200, 0, 100, 300,
                                  m_owner.m_hWnd, (HMENU)5, AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(nullptr, hWnd);
    COXShortcutBar bar;
    ASSERT_TRUE(bar.SubclassWindow(hWnd));
    EXPECT_EQ(0x020Fu, bar.GetBarStyle());
    EXPECT_TRUE(::IsWindow(bar.GetEditControl()->m_hWnd));
    EXPECT_EQ(hWnd, ::GetParent(bar.GetEditControl()->m_hWnd));
}

// SetBarStyle passes SHBM_SHBSTYLECHANGED down to a child window; the test expects an lParam of
// exactly 0x20. A refused wide style keeps the previous style and sends no second message, so the
// count stays at 1.
TEST_F(ShortcutBarModel, SetBarStyleTellsEveryDescendantAndRefusesWideStyles) {
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));
    EXPECT_TRUE(m_bar.SetBarStyle(SHBS_NOSCROLL | SHBS_BUTTONHEADERS));
    EXPECT_EQ((DWORD)(SHBS_NOSCROLL | SHBS_BUTTONHEADERS), m_bar.GetBarStyle());
    ASSERT_EQ(1, content.Count(SHBM_SHBSTYLECHANGED));
    EXPECT_EQ(0x20, content.Last(SHBM_SHBSTYLECHANGED)->lParam);

    CTraceCapture trace;
    EXPECT_FALSE(m_bar.SetBarStyle(0x10000));
    EXPECT_EQ((DWORD)(SHBS_NOSCROLL | SHBS_BUTTONHEADERS), m_bar.GetBarStyle());
    EXPECT_EQ(1, content.Count(SHBM_SHBSTYLECHANGED));
    EXPECT_TRUE(trace.Holds("unspecified Shortcut Bar style was used"));
}

// Each call returns the list that was set before, so the first call gives nullptr on a new bar.
TEST_F(ShortcutBarModel, SetGroupImageListReturnsThePreviousList) {
    CImageList first, second;
    EXPECT_EQ(nullptr, m_bar.SetGroupImageList(&first));
    EXPECT_EQ(&first, m_bar.SetGroupImageList(&second));
    EXPECT_EQ(&second, m_bar.GetGroupImageList());
}

// A bar object that was never created has no window to send from, so the call returns 0.
TEST_F(ShortcutBarModel, ABarWithoutAWindowSendsNoNotification) {
    COXShortcutBar bar;
    EXPECT_EQ(0, bar.SendSHBNotification(SHBN_INSERTGROUP, nullptr, -1, 0));
}

// Makes editor creation fail, so InitShortcutBar fails inside Create.
class CNoEditBar : public COXShortcutBar {
public:
    BOOL CreateEditControl() override { return FALSE; }
};

// When initialisation fails, the window Create had already made must not remain: the object has no
// handle and the owner has no child 4.
TEST_F(ShortcutBarModel, ABarThatCannotInitialiseLeavesNoWindow) {
    CTraceCapture trace;
    CNoEditBar bar;
    EXPECT_FALSE(bar.Create(&m_owner, kBarRect, 0, 4));
    EXPECT_EQ(nullptr, bar.m_hWnd);
    EXPECT_EQ(nullptr, ::GetDlgItem(m_owner.m_hWnd, 4));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::InitShortcutBar: failed to create edit control"));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::Create: failed to initialize the shortcut bar"));
}

// KillTimer doubles as a probe: it returns TRUE for the hot-check timer that Create started, and
// FALSE for the auto-expand timer that nothing has started yet.
TEST_F(ShortcutBarModel, CreateRunsTheHotCheckTimer) {
    // KillTimer succeeds only for a timer that runs.
    EXPECT_TRUE(::KillTimer(m_bar.m_hWnd, SHB_IDTHOTCHECK));
    EXPECT_FALSE(::KillTimer(m_bar.m_hWnd, SHB_IDTAUTOEXPAND));
}

// A thread that never initialised OLE cannot register the bar as a drop
// target; the bar still works.
DWORD WINAPI CreateWithoutOle(LPVOID pParam) {
    // The thread reports its result through this string. Each value names the step that went
    // wrong, and the test expects "ok".
    std::string& sResult = *static_cast<std::string*>(pParam);
    CTraceCapture trace;
    CShortcutBarOwner owner;
    COXShortcutBar bar;
    // The owner is made first, since the bar needs it as a parent. The || skips Create when the
    // owner could not be made.
    if (!owner.Make() || !bar.Create(&owner, kBarRect, 0, 1)) {
        sResult = "not created";
        return 0;
    }
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT;
    info.pszText = const_cast<char*>("A");
    // The bar must still insert a group after its drop-target registration failed. The two traces
    // then show that the failure was reported.
    if (bar.InsertGroup(&info) == nullptr)
        sResult = "no group";
    else if (!trace.Holds("COXShortcutBar::InitShortcutBar: failed to register the shortcut bar "
                          "with COleDropTarget") ||
             !trace.Holds("you've probably forgot to initialize OLE libraries using AfxOleInit"))
        sResult = "no trace";
    else
        sResult = "ok";
    // Windows must be destroyed on the thread that created them, so this thread destroys them
    // before it returns.
    bar.DestroyWindow();
    owner.DestroyWindow();
    return 0;
}

// The string is read only after the thread has ended; the 30-second wait bounds a hung thread.
TEST_F(ShortcutBarModel, WithoutOleTheBarTracesAndStillWorks) {
    std::string sResult;
    HANDLE hThread = ::CreateThread(nullptr, 0, CreateWithoutOle, &sResult, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    // A timeout fails here, before the result string is read.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 30000));
    ::CloseHandle(hThread);
    EXPECT_EQ("ok", sResult);
}

// ---------------------------------------------------------------------------
// Handles and insertion

TEST_F(ShortcutBarModel, HandlesCountFromOneAndAreNeverReused) {
    // Handles start at 1. A null handle therefore always means that no group exists.
    const HSHBGROUP hFirst = Insert("A");
    const HSHBGROUP hSecond = Insert("B");
    const HSHBGROUP hThird = Insert("C");
    EXPECT_EQ((HSHBGROUP)1, hFirst);
    EXPECT_EQ((HSHBGROUP)2, hSecond);
    EXPECT_EQ((HSHBGROUP)3, hThird);
    ASSERT_TRUE(m_bar.DeleteGroup(hSecond));
    ASSERT_TRUE(m_bar.DeleteGroup(hThird));
    // After handles 2 and 3 are deleted, the next insert still gets 4. Handles come from a counter
    // that only grows.
    EXPECT_EQ((HSHBGROUP)4, Insert("D"));
    EXPECT_EQ(2, m_bar.GetGroupCount());
    // A deleted handle is unknown for good.
    EXPECT_EQ(-1, m_bar.GetGroupOrder(hSecond));
    EXPECT_FALSE(m_bar.DeleteGroup(hSecond));
}

// One placement of "C" among the groups b, D and f. An empty expected list means the insert must
// be refused.
struct InsertCase {
    const char* pszName;
    BOOL bOrder;
    int nOrder;
    Texts expected; // texts from the top; empty when the insert is refused
};

// The valid explicit orders are 0 to count - 1. With three groups, order 3 and -4 are refused.
// SHBI_SORT compares texts ignoring case, so b < C < D < f puts C second. Order 0 and SHBI_FIRST
// both put C on top.
TEST_F(ShortcutBarModel, InsertPlacesTheGroupByItsOrder) {
    const InsertCase cases[] = {
        {"no order appends", FALSE, 0, {"b", "D", "f", "C"}},
        {"-2 appends", TRUE, SHBI_LAST, {"b", "D", "f", "C"}},
        {"-1 goes first", TRUE, SHBI_FIRST, {"C", "b", "D", "f"}},
        {"0 goes first", TRUE, 0, {"C", "b", "D", "f"}},
        {"1 goes second", TRUE, 1, {"b", "C", "D", "f"}},
        {"2 goes third", TRUE, 2, {"b", "D", "C", "f"}},
        {"-3 sorts by text, case ignored", TRUE, SHBI_SORT, {"b", "C", "D", "f"}},
        {"the count is refused", TRUE, 3, {}},
        {"-4 is refused", TRUE, -4, {}},
    };
    for (const InsertCase& test : cases) {
        SCOPED_TRACE(test.pszName);
        // Each case starts from an empty bar, so the three groups and the inserted "C" always come
        // to four.
        m_bar.DeleteAllGroups();
        Insert("b");
        Insert("D");
        Insert("f");
        SHB_GROUPINFO info;
        // nOrder is filled even when the mask lacks SHBIF_ORDER; the mask alone decides whether
        // the bar reads it.
        info.nMask = SHBIF_TEXT | (test.bOrder ? SHBIF_ORDER : 0);
        info.pszText = const_cast<char*>("C");
        info.nOrder = test.nOrder;
        const HSHBGROUP hGroup = m_bar.InsertGroup(&info);
        // A refused insert must leave the three groups in their old order.
        if (test.expected.empty()) {
            EXPECT_EQ(nullptr, hGroup);
            EXPECT_EQ(Texts({"b", "D", "f"}), Order());
            continue;
        }
        ASSERT_NE(nullptr, hGroup);
        EXPECT_EQ(test.expected, Order());
        // Every position 0 .. count - 1 is held by exactly one group.
        for (int i = 0; i < m_bar.GetGroupCount(); i++)
            EXPECT_NE(nullptr, m_bar.FindGroupByOrder(i)) << i;
    }
}

// SHBN_INSERTGROUP is sent before the group exists. It carries no handle, an item of -1 and, in
// lParam, the caller's own record. It is the only notification, so no expansion happens.
TEST_F(ShortcutBarModel, InsertTellsTheOwnerFirstAndDoesNotExpand) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT;
    info.pszText = const_cast<char*>("Mail");
    const HSHBGROUP hGroup = m_bar.InsertGroup(&info);
    ASSERT_NE(nullptr, hGroup);
    ASSERT_EQ(std::vector<UINT>({SHBN_INSERTGROUP}), m_owner.Codes());
    const CShortcutBarOwner::Seen& seen = m_owner.All()[0];
    EXPECT_EQ(m_bar.m_hWnd, seen.hwndFrom);
    EXPECT_EQ((UINT_PTR)kBarID, seen.idFrom);
    EXPECT_EQ(nullptr, seen.hGroup);
    EXPECT_EQ(-1, seen.nItem);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&info), seen.lParam);
    EXPECT_EQ(nullptr, m_bar.GetExpandedGroup());
}

// Any nonzero answer to SHBN_INSERTGROUP refuses the insert. The existing group keeps position 0
// even though the refused group asked for first place.
TEST_F(ShortcutBarModel, AnOwnerVetoOfInsertLeavesTheBarUnchanged) {
    const HSHBGROUP hFirst = Insert("A");
    m_owner.Answer(SHBN_INSERTGROUP, 1);
    EXPECT_EQ(nullptr, Insert("B", SHBI_FIRST));
    EXPECT_EQ(Texts({"A"}), Order());
    EXPECT_EQ(0, m_bar.GetGroupOrder(hFirst));
    // With the answer back at 0, inserts go ahead again, and the next one gets handle 2.
    m_owner.Answer(SHBN_INSERTGROUP, 0);
    // The refused insert took no handle.
    EXPECT_EQ((HSHBGROUP)2, Insert("B"));
}

// An image index is refused while no image list is set. The requested first place is not taken,
// and handle 3 stays free for the next insert.
TEST_F(ShortcutBarModel, AnImageWithoutAnImageListIsRefusedAndChangesNothing) {
    Insert("A");
    Insert("B");
    CTraceCapture trace;
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT | SHBIF_IMAGE | SHBIF_ORDER;
    info.pszText = const_cast<char*>("C");
    info.nImage = 0;
    info.nOrder = SHBI_FIRST;
    EXPECT_EQ(nullptr, m_bar.InsertGroup(&info));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::VerifyImage: image list wasn't set"));
    EXPECT_EQ(Texts({"A", "B"}), Order());
    EXPECT_EQ(2, m_bar.GetGroupCount());
    EXPECT_EQ((HSHBGROUP)3, Insert("C"));
}

// The list holds three images, so 0 to 2 are valid. Index 3 is refused, with a trace that gives
// the count, 3, as the upper bound.
TEST_F(ShortcutBarModel, ImagesAreCheckedAgainstTheImageList) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 4, 1));
    ASSERT_TRUE(images.SetImageCount(3));
    m_bar.SetGroupImageList(&images);
    const HSHBGROUP hGroup = Insert("A");

    CTraceCapture trace;
    EXPECT_FALSE(m_bar.SetGroupImage(hGroup, 3));
    EXPECT_TRUE(
        trace.Holds("COXShortcutBar::VerifyImage: image number 3 is out of range: 0 ... 3"));
    // The refused image leaves the group with none, which reads as -1.
    EXPECT_EQ(-1, m_bar.GetGroupImage(hGroup));

    EXPECT_TRUE(m_bar.SetGroupImage(hGroup, 2));
    EXPECT_EQ(2, m_bar.GetGroupImage(hGroup));
    // Without an expanded image of its own the group shows its image.
    EXPECT_EQ(2, m_bar.GetGroupImageExpanded(hGroup));
    EXPECT_TRUE(m_bar.SetGroupImageExpanded(hGroup, 0));
    EXPECT_EQ(0, m_bar.GetGroupImageExpanded(hGroup));
    // A negative index takes the image away.
    EXPECT_TRUE(m_bar.SetGroupImage(hGroup, -1));
    EXPECT_EQ(-1, m_bar.GetGroupImage(hGroup));
    EXPECT_FALSE(m_bar.GetGroupInfo(hGroup)->nMask & SHBIF_IMAGE);
}

// ---------------------------------------------------------------------------
// Content windows and lists

TEST_F(ShortcutBarModel, AGroupWithoutAContentWindowGetsAListNamedByItsHandle) {
    // A group with no content window gets a list that is a child of the bar. Its control
    // identifier is the group handle, so handle 1 gives identifier 1.
    const HSHBGROUP hGroup = Insert("List");
    COXSHBListCtrl* pList = m_bar.GetGroupListCtrl(hGroup);
    ASSERT_NE(nullptr, pList);
    ASSERT_TRUE(::IsWindow(pList->m_hWnd));
    EXPECT_EQ(m_bar.m_hWnd, ::GetParent(pList->m_hWnd));
    EXPECT_EQ((int)(INT_PTR)hGroup, pList->GetDlgCtrlID());
    // The test pins the low 16 style bits of the list to exactly 0x2044.
    EXPECT_EQ(0x2044u, (DWORD)(pList->GetStyle() & 0xFFFF));
    EXPECT_TRUE(pList->GetStyle() & WS_CHILD);
    // For a list group the content-window getter gives nullptr, while the handle getter still
    // gives the list's window.
    EXPECT_EQ(nullptr, m_bar.GetGroupChildWnd(hGroup));
    EXPECT_EQ(pList->m_hWnd, m_bar.GetGroupChildWndHandle(hGroup));
}

// A caller's content window replaces the list. The bar sends it SHBM_SETSHBGROUP once, with the
// group handle in lParam.
TEST_F(ShortcutBarModel, AGroupWithAContentWindowGetsNoListAndIsTold) {
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));
    const HSHBGROUP hGroup = Insert("Tree", -100, content.m_hWnd);
    ASSERT_NE(nullptr, hGroup);
    EXPECT_EQ(nullptr, m_bar.GetGroupListCtrl(hGroup));
    EXPECT_EQ(content.m_hWnd, m_bar.GetGroupChildWnd(hGroup));
    EXPECT_EQ(content.m_hWnd, m_bar.GetGroupChildWndHandle(hGroup));
    ASSERT_EQ(1, content.Count(SHBM_SETSHBGROUP));
    EXPECT_EQ(reinterpret_cast<LPARAM>(hGroup), content.Last(SHBM_SETSHBGROUP)->lParam);
}

// Three windows are refused as content: a popup without WS_CHILD, a child of the owner instead of
// the bar, and a handle whose window was destroyed. Each traces its own reason and adds no group.
TEST_F(ShortcutBarModel, AContentWindowMustBeAChildOfTheBar) {
    CContentWnd popup, elsewhere;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "popup", WS_POPUP, 0, 0, 10, 10,
                               m_bar.m_hWnd, nullptr));
    ASSERT_TRUE(elsewhere.Make(&m_owner));
    CContentWnd gone;
    ASSERT_TRUE(gone.Make(&m_bar));
    const HWND hWndGone = gone.m_hWnd;
    // The handle value is kept after the window is gone, to show that the bar checks that the
    // window exists.
    gone.DestroyWindow();
    const struct {
        HWND hWnd;
        const char* pszTrace;
    } cases[] = {
        {popup.m_hWnd, "COXShortcutBar::VerifyChildWnd: WS_CHILD style must be specified"},
        {elsewhere.m_hWnd, "COXShortcutBar::VerifyChildWnd: child window parent window is not"},
        {hWndGone, "COXShortcutBar::VerifyChildWnd: window wasn't created"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszTrace);
        CTraceCapture trace;
        EXPECT_EQ(nullptr, Insert("X", -100, test.hWnd));
        EXPECT_TRUE(trace.Holds(test.pszTrace));
        EXPECT_EQ(0, m_bar.GetGroupCount());
    }
}

// A list group is expanded first, so its list is visible when the content window takes over. The
// switch sends SHBM_SETSHBGROUP and SHBM_SHBINFOCHANGED once each, the latter with SHBIF_CHILDWND
// as lParam.
TEST_F(ShortcutBarModel, ChangingTheContentWindowSwitchesBetweenListAndWindow) {
    const HSHBGROUP hGroup = Insert("List");
    COXSHBListCtrl* pList = m_bar.GetGroupListCtrl(hGroup);
    ASSERT_NE(nullptr, pList);
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));

    m_bar.ExpandGroup(hGroup);
    ASSERT_TRUE(pList->IsWindowVisible());

    SHB_GROUPINFO info;
    info.nMask = SHBIF_CHILDWND;
    info.hwndChild = content.m_hWnd;
    ASSERT_TRUE(m_bar.SetGroupInfo(hGroup, &info));
    EXPECT_EQ(content.m_hWnd, m_bar.GetGroupChildWndHandle(hGroup));
    // The list the group no longer shows is put away.
    EXPECT_FALSE(pList->IsWindowVisible());
    EXPECT_EQ(1, content.Count(SHBM_SETSHBGROUP));
    ASSERT_EQ(1, content.Count(SHBM_SHBINFOCHANGED));
    EXPECT_EQ(SHBIF_CHILDWND, content.Last(SHBM_SHBINFOCHANGED)->lParam);

    // Back to no window: the group shows its list again.
    info.hwndChild = nullptr;
    // Clearing the content window gives the group back the same list object it had, not a new one.
    ASSERT_TRUE(m_bar.SetGroupInfo(hGroup, &info));
    EXPECT_EQ(nullptr, m_bar.GetGroupChildWnd(hGroup));
    EXPECT_EQ(pList, m_bar.GetGroupListCtrl(hGroup));
    EXPECT_EQ(pList->m_hWnd, m_bar.GetGroupChildWndHandle(hGroup));
}

// The owner is set to veto deletions, and that veto must not matter here. When the new group's
// list cannot be made, the bar takes the half-inserted group out without sending
// SHBN_DELETINGGROUP. The order stays A, B, and handle 3 has no list.
TEST_F(ShortcutBarModel, AFailedListIsTakenOutAgainWithoutAskingTheOwner) {
    Insert("A");
    Insert("B");
    m_owner.Answer(SHBN_DELETINGGROUP, 1);
    // Clear comes after Answer, so only notifications from the failing insert are counted.
    m_owner.Clear();
    m_bar.m_bFailListCreation = TRUE;
    EXPECT_EQ(nullptr, Insert("C", SHBI_FIRST));
    EXPECT_EQ(0, m_owner.Count(SHBN_DELETINGGROUP));
    EXPECT_EQ(2, m_bar.GetGroupCount());
    EXPECT_EQ(Texts({"A", "B"}), Order());
    EXPECT_EQ(nullptr, m_bar.GetGroupListCtrl((HSHBGROUP)3));
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(ShortcutBarModel, DeleteClosesTheGapAndTellsTheContentWindow) {
    // Deleting the middle group moves C from position 2 to 1. The owner gets SHBN_DELETINGGROUP
    // with the handle and an lParam of 0, and the content window gets SHBM_DELETESHBGROUP once and
    // is not shown afterwards.
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B", -100, content.m_hWnd);
    const HSHBGROUP hC = Insert("C");
    m_owner.Clear();
    ASSERT_TRUE(m_bar.DeleteGroup(hB));
    ASSERT_EQ(1, m_owner.Count(SHBN_DELETINGGROUP));
    EXPECT_EQ(hB, m_owner.Last(SHBN_DELETINGGROUP)->hGroup);
    EXPECT_EQ(0, m_owner.Last(SHBN_DELETINGGROUP)->lParam);
    EXPECT_EQ(1, content.Count(SHBM_DELETESHBGROUP));
    EXPECT_FALSE(content.IsWindowVisible());
    EXPECT_EQ(0, m_bar.GetGroupOrder(hA));
    EXPECT_EQ(1, m_bar.GetGroupOrder(hC));
    EXPECT_EQ(Texts({"A", "C"}), Order());
}

// Deleting the hot group and the drop-target group clears both states, so neither getter returns
// the handle of a group that no longer exists.
TEST_F(ShortcutBarModel, NoStateOfTheBarNamesADeletedGroup) {
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B");
    m_bar.SetHotGroup(hA);
    m_bar.SetDropTargetGroup(hA);
    ASSERT_TRUE(m_bar.DeleteGroup(hA));
    EXPECT_EQ(nullptr, m_bar.GetHotGroup());
    EXPECT_EQ(nullptr, m_bar.GetDropTargetGroup());
    m_bar.SetHotGroup(hB);
    ASSERT_TRUE(m_bar.DeleteGroup(hB));
    EXPECT_EQ(nullptr, m_bar.GetHotGroup());
}

// Deleting the group whose header is being edited ends the edit. The owner gets SHBN_ENDHEADEREDIT
// with the group's last text, and the hidden editor names no group.
TEST_F(ShortcutBarModel, DeletingAGroupWhoseHeaderIsEditedCancelsTheEdit) {
    ASSERT_TRUE(m_bar.SetBarStyle(SHBS_EDITHEADERS));
    Insert("A");
    const HSHBGROUP hB = Insert("B");
    ASSERT_NE(nullptr, m_bar.EditGroupHeader(hB));
    ASSERT_EQ(hB, m_bar.GetEditGroup());
    m_owner.Clear();
    ASSERT_TRUE(m_bar.DeleteGroup(hB));
    EXPECT_EQ(nullptr, m_bar.GetEditGroup());
    EXPECT_FALSE(m_bar.GetEditControl()->IsWindowVisible());
    ASSERT_EQ(1, m_owner.Count(SHBN_ENDHEADEREDIT));
    EXPECT_EQ(hB, m_owner.Last(SHBN_ENDHEADEREDIT)->hGroup);
    EXPECT_EQ("B", m_owner.Last(SHBN_ENDHEADEREDIT)->sText);
}

// The bar's own list is destroyed with its group, so the old window handle no longer names a
// window.
TEST_F(ShortcutBarModel, DeleteFreesTheGroupsList) {
    const HSHBGROUP hGroup = Insert("A");
    const HWND hWndList = m_bar.GetGroupChildWndHandle(hGroup);
    ASSERT_TRUE(::IsWindow(hWndList));
    ASSERT_TRUE(m_bar.DeleteGroup(hGroup));
    EXPECT_FALSE(::IsWindow(hWndList));
    EXPECT_EQ(nullptr, m_bar.GetGroupListCtrl(hGroup));
}

// A veto makes DeleteGroup return FALSE and keeps the group and its list.
TEST_F(ShortcutBarModel, AnOwnerVetoOfDeleteKeepsTheGroup) {
    const HSHBGROUP hA = Insert("A");
    Insert("B");
    m_owner.Answer(SHBN_DELETINGGROUP, 1);
    EXPECT_FALSE(m_bar.DeleteGroup(hA));
    EXPECT_EQ(Texts({"A", "B"}), Order());
    EXPECT_NE(nullptr, m_bar.GetGroupListCtrl(hA));
    // DeleteAllGroups reports the refusal but deletes what it may.
    m_owner.m_onNotify = [hA](NMSHORTCUTBAR& nmshb) -> LRESULT {
        return nmshb.hdr.code == SHBN_DELETINGGROUP && nmshb.hGroup == hA ? 1 : 0;
    };
    m_owner.Answer(SHBN_DELETINGGROUP, 0);
    EXPECT_FALSE(m_bar.DeleteAllGroups());
    EXPECT_EQ(Texts({"A"}), Order());
    // With the handler removed and the answer at 0, nothing is vetoed and every group goes.
    m_owner.m_onNotify = nullptr;
    EXPECT_TRUE(m_bar.DeleteAllGroups());
    EXPECT_EQ(0, m_bar.GetGroupCount());
}

// The bar goes out of scope at the closing brace. Its destruction sends SHBN_DELETINGGROUP for
// each of the two groups, even though both carry the same text, and leaves no child 9 behind.
TEST_F(ShortcutBarModel, DestroyingTheBarTellsTheOwnerOfEveryGroup) {
    {
        COXShortcutBar bar;
        ASSERT_TRUE(bar.Create(&m_owner, CRect(200, 0, 300, 300), 0, 9));
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT;
        info.pszText = const_cast<char*>("one");
        bar.InsertGroup(&info);
        bar.InsertGroup(&info);
        m_owner.Clear();
    }
    EXPECT_EQ(2, m_owner.Count(SHBN_DELETINGGROUP));
    EXPECT_EQ(nullptr, ::GetDlgItem(m_owner.m_hWnd, 9));
}

// After the expanded group is deleted, the group that moves into its position is expanded.
// Deleting position 0 of A, B, C expands B; deleting position 1 expands C. Deleting the last group
// expands A, the new first group. One SHBN_GROUPEXPANDED names the new group.
TEST_F(ShortcutBarModel, DeletingTheExpandedGroupExpandsTheGroupThatTakesItsPlace) {
    const struct {
        const char* pszName;
        int nDeleted;        // position of the expanded group that goes
        const char* pszNext; // the group expanded afterwards
    } cases[] = {
        {"first", 0, "B"},
        {"middle", 1, "C"},
        {"last of several", 2, "A"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        // Each case starts again from A, B, C in that order.
        m_bar.DeleteAllGroups();
        for (const char* pszText : {"A", "B", "C"})
            Insert(pszText);
        const HSHBGROUP hDeleted = m_bar.FindGroupByOrder(test.nDeleted);
        m_bar.ExpandGroup(hDeleted);
        ASSERT_EQ(hDeleted, m_bar.GetExpandedGroup());
        m_owner.Clear();
        ASSERT_TRUE(m_bar.DeleteGroup(hDeleted));
        EXPECT_STREQ(test.pszNext, m_bar.GetGroupText(m_bar.GetExpandedGroup()));
        ASSERT_EQ(1, m_owner.Count(SHBN_GROUPEXPANDED));
        EXPECT_EQ(m_bar.GetExpandedGroup(), m_owner.Last(SHBN_GROUPEXPANDED)->hGroup);
    }
}

// With no group left, nothing is expanded and the content rectangle is empty.
TEST_F(ShortcutBarModel, DeletingTheOnlyGroupOrARefusedNeighbourLeavesNoGroupExpanded) {
    const HSHBGROUP hOnly = Insert("only");
    m_bar.ExpandGroup(hOnly);
    ASSERT_TRUE(m_bar.DeleteGroup(hOnly));
    EXPECT_EQ(nullptr, m_bar.GetExpandedGroup());
    EXPECT_TRUE(m_bar.GetChildWndRect().IsRectEmpty());

    // The owner refuses to expand the neighbour: no group is expanded, rather
    // than the deleted one.
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B");
    m_bar.ExpandGroup(hA);
    // The owner refuses the neighbour's expansion. Nothing is expanded, and B's header moves to
    // the top of the bar at 0..18, one Classic header high.
    m_owner.Answer(SHBN_GROUPEXPANDING, 1);
    m_owner.Clear();
    ASSERT_TRUE(m_bar.DeleteGroup(hA));
    EXPECT_EQ(1, m_owner.Count(SHBN_GROUPEXPANDING));
    EXPECT_EQ(hB, m_owner.Last(SHBN_GROUPEXPANDING)->hGroup);
    EXPECT_EQ(nullptr, m_bar.GetExpandedGroup());
    EXPECT_TRUE(m_bar.GetChildWndRect().IsRectEmpty());
    CRect rectHeader;
    ASSERT_TRUE(m_bar.GetGroupHeaderRect(hB, &rectHeader));
    EXPECT_EQ(CRect(0, 0, 200, 18), rectHeader);
}

// B is expanded, so A's header is 0..18 and B's is 18..36, which is why y = 35 still hits B. C's
// header is pushed to 282..300. The 5-pixel margins around the content make x = 2 and y = 279 hit
// nothing, and x = 250 lies beyond the 200-pixel width.
TEST_F(ShortcutBarModel, HitTestNamesTheHeaderOrTheExpandedGroupsContent) {
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B");
    const HSHBGROUP hC = Insert("C");
    m_bar.ExpandGroup(hB);
    const struct {
        CPoint point;
        HSHBGROUP expected;
        UINT nFlags;
    } cases[] = {
        {CPoint(10, 5), hA, SHB_ONHEADER},        {CPoint(199, 35), hB, SHB_ONHEADER},
        {CPoint(100, 150), hB, SHB_ONCHILD},    // the content of the expanded group
        {CPoint(100, 290), hC, SHB_ONHEADER},   // pushed to the bottom edge
        {CPoint(2, 150), nullptr, SHB_NOWHERE}, // in the margin beside the content
        {CPoint(100, 279), nullptr, SHB_NOWHERE}, {CPoint(250, 5), nullptr, SHB_NOWHERE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.point.x << "," << test.point.y);
        UINT nFlags = 0;
        EXPECT_EQ(test.expected, m_bar.HitTest(test.point, &nFlags));
        EXPECT_EQ(test.nFlags, nFlags);
    }
    CRect rect;
    ASSERT_TRUE(m_bar.GetGroupHeaderRect(hC, &rect));
    EXPECT_EQ(CRect(0, 282, 200, 300), rect);
    CTraceCapture trace;
    // An unknown handle has no header rectangle; the call fails and traces.
    EXPECT_FALSE(m_bar.GetGroupHeaderRect((HSHBGROUP)99, &rect));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::GetGroupHeaderRect: bound rect not found"));
}

// The list keeps both the bar and its group, so it can find its group without searching.
TEST_F(ShortcutBarModel, TheBarsListKnowsItsBarAndGroup) {
    const HSHBGROUP hGroup = Insert("List");
    COXSHBListCtrl* pList = m_bar.GetGroupListCtrl(hGroup);
    ASSERT_NE(nullptr, pList);
    EXPECT_EQ(&m_bar, pList->GetShortcutBar());
    EXPECT_EQ(hGroup, pList->GetShbGroup());
}

// ---------------------------------------------------------------------------
// Changing a group

TEST_F(ShortcutBarModel, SetGroupOrderExchangesExactlyTwoGroups) {
    const struct {
        int nFrom, nTo;
        Texts expected;
    } cases[] = {
        {2, 0, {"C", "B", "A", "D"}},
        {0, 3, {"D", "B", "C", "A"}},
        {1, 2, {"A", "C", "B", "D"}},
        {3, 3, {"A", "B", "C", "D"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.nFrom << " to " << test.nTo);
        m_bar.DeleteAllGroups();
        for (const char* pszText : {"A", "B", "C", "D"})
            Insert(pszText);
        EXPECT_TRUE(m_bar.SetGroupOrder(m_bar.FindGroupByOrder(test.nFrom), test.nTo));
        EXPECT_EQ(test.expected, Order());
    }
}

// SHBI_FIRST, SHBI_LAST and SHBI_SORT apply only to new groups. For three groups, 3 and -4 are out
// of range. Each refusal keeps B at position 1 and the order A, B, C.
TEST_F(ShortcutBarModel, AnExistingGroupTakesNoInsertOnlyOrderAndNoOrderBeyondTheLast) {
    for (const char* pszText : {"A", "B", "C"})
        Insert(pszText);
    const HSHBGROUP hB = m_bar.FindGroupByOrder(1);
    const struct {
        int nOrder;
        const char* pszTrace;
    } cases[] = {
        {SHBI_FIRST, "COXShortcutBar::SetGroupInfo: order -1 is only valid for a new group"},
        {SHBI_LAST, "COXShortcutBar::SetGroupInfo: order -2 is only valid for a new group"},
        {SHBI_SORT, "COXShortcutBar::SetGroupInfo: order -3 is only valid for a new group"},
        {3, "COXShortcutBar::VerifyOrder: order number 3 is out of range: 0 ... 3"},
        {-4, "COXShortcutBar::VerifyOrder: order number -4 is out of range: 0 ... 3"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nOrder);
        CTraceCapture trace;
        EXPECT_FALSE(m_bar.SetGroupOrder(hB, test.nOrder));
        EXPECT_TRUE(trace.Holds(test.pszTrace));
        EXPECT_EQ(1, m_bar.GetGroupOrder(hB));
        EXPECT_EQ(Texts({"A", "B", "C"}), Order());
    }
}

// A record with any invalid field is refused as a whole, so the valid text and data in it are not
// applied either. The cases are a view of 4, an order of 1 with a single group, and an unknown
// mask bit.
TEST_F(ShortcutBarModel, ARefusedValueInSetGroupInfoChangesNothing) {
    const HSHBGROUP hGroup = Insert("Old");
    const SHB_GROUPINFO* pStored = m_bar.GetGroupInfo(hGroup);
    const struct {
        const char* pszName;
        UINT nExtraMask;
        int nView;
        int nOrder;
    } cases[] = {
        {"bad view", SHBIF_VIEW, 4, 0},
        {"bad order", SHBIF_ORDER, 1, 1},
        {"unknown mask bit", 0x01000000, 1, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT | SHBIF_PARAM | test.nExtraMask;
        info.pszText = const_cast<char*>("New");
        info.lParam = 42;
        info.nView = test.nView;
        info.nOrder = test.nOrder;
        EXPECT_FALSE(m_bar.SetGroupInfo(hGroup, &info));
        EXPECT_STREQ("Old", m_bar.GetGroupText(hGroup));
        EXPECT_EQ(0, m_bar.GetGroupData(hGroup));
        // The stored mask holds SHBIF_ORDER even though Insert gave no order; the bar records the
        // place it chose.
        EXPECT_EQ((UINT)(SHBIF_TEXT | SHBIF_ORDER), pStored->nMask);
    }
    CTraceCapture trace;
    // SetGroupText on an unknown handle fails through SetGroupInfo, whose trace it shares.
    EXPECT_FALSE(m_bar.SetGroupText((HSHBGROUP)99, "X"));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::SetGroupInfo: group wasn't created"));
}

// Replacing the record keeps B in the middle position. The view set earlier goes back to
// SHB_LARGEICON, because the new record names no view.
TEST_F(ShortcutBarModel, ReplacingARecordKeepsThePositionAndResetsTheRest) {
    Insert("A");
    const HSHBGROUP hB = Insert("B");
    Insert("C");
    ASSERT_TRUE(m_bar.SetGroupView(hB, SHB_SMALLICON));
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT;
    info.pszText = const_cast<char*>("Bee");
    ASSERT_TRUE(m_bar.SetGroupInfo(hB, &info, TRUE));
    EXPECT_EQ(Texts({"A", "Bee", "C"}), Order());
    EXPECT_EQ(SHB_LARGEICON, m_bar.GetGroupView(hB));

    // A replacing record without a content window leaves the group a list.
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));
    const HSHBGROUP hD = Insert("D", -100, content.m_hWnd);
    ASSERT_EQ(nullptr, m_bar.GetGroupListCtrl(hD));
    // D had a content window and no list. The replacing record names no window, so D becomes a
    // list group and stays at position 3.
    ASSERT_TRUE(m_bar.SetGroupInfo(hD, &info, TRUE));
    EXPECT_EQ(nullptr, m_bar.GetGroupChildWnd(hD));
    ASSERT_NE(nullptr, m_bar.GetGroupListCtrl(hD));
    EXPECT_EQ(m_bar.GetGroupListCtrl(hD)->m_hWnd, m_bar.GetGroupChildWndHandle(hD));
    EXPECT_EQ(3, m_bar.GetGroupOrder(hD));
}

// The bar's table places the group, whatever the record copied into it: a
// replacing record that names an order exchanges places with the group there,
// one that names none keeps the group's place.
TEST_F(ShortcutBarModel, AReplacingRecordMovesTheGroupOnlyWhereItsOrderSays) {
    // Marks the case where the replacing record gives no order, leaving SHBIF_ORDER unset.
    const int kNoOrder = -100;
    const struct {
        int nOrder;
        Texts expected;
    } cases[] = {
        {0, {"C2", "B", "A", "D"}},
        {3, {"A", "B", "D", "C2"}},
        {2, {"A", "B", "C2", "D"}},
        {kNoOrder, {"A", "B", "C2", "D"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nOrder);
        m_bar.DeleteAllGroups();
        for (const char* pszText : {"A", "B", "C", "D"})
            Insert(pszText);
        // C is found at position 2 in each case, because every case inserts A, B, C, D afresh.
        const HSHBGROUP hC = m_bar.FindGroupByOrder(2);
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT;
        info.pszText = const_cast<char*>("C2");
        if (test.nOrder != kNoOrder) {
            info.nMask |= SHBIF_ORDER;
            info.nOrder = test.nOrder;
        }
        ASSERT_TRUE(m_bar.SetGroupInfo(hC, &info, TRUE));
        EXPECT_EQ(test.expected, Order());
    }
}

// The edit keeps its own text: the group's record may be replaced, and its
// text freed, while the header is edited.
TEST_F(ShortcutBarModel, AHeaderEditOutlivesTheReplacementOfItsGroupsRecord) {
    // Header editing must be allowed by the bar style before EditGroupHeader can start an edit.
    ASSERT_TRUE(m_bar.SetBarStyle(SHBS_EDITHEADERS));
    Insert("A");
    const HSHBGROUP hB = Insert("B");
    SHB_GROUPINFO renamed;
    renamed.nMask = SHBIF_TEXT;
    renamed.pszText = const_cast<char*>("Bee");
    SHB_GROUPINFO textless;
    textless.nMask = SHBIF_VIEW;
    textless.nView = SHB_SMALLICON;

    // Cancelled: the owner hears of the text the replacing record gave.
    COXSHBEdit* pEdit = m_bar.EditGroupHeader(hB);
    ASSERT_NE(nullptr, pEdit);
    ASSERT_TRUE(m_bar.SetGroupInfo(hB, &renamed, TRUE));
    m_owner.Clear();
    pEdit->FinishEdit(FALSE);
    ASSERT_EQ(1, m_owner.Count(SHBN_ENDHEADEREDIT));
    EXPECT_EQ("Bee", m_owner.Last(SHBN_ENDHEADEREDIT)->sText);
    EXPECT_EQ(CString("Bee"), m_bar.GetGroupText(hB));

    // Accepted after a record without text: the edit's text becomes the text.
    ASSERT_EQ(pEdit, m_bar.EditGroupHeader(hB));
    ASSERT_TRUE(m_bar.SetGroupInfo(hB, &textless, TRUE));
    EXPECT_EQ(CString(), m_bar.GetGroupText(hB));
    pEdit->SetWindowText("Bees");
    pEdit->FinishEdit(TRUE);
    EXPECT_EQ(CString("Bees"), m_bar.GetGroupText(hB));
    EXPECT_EQ(Texts({"A", "Bees"}), Order());
}

// nTextMax 0 copies up to the terminator. A larger value only bounds the copy, and 4 cuts
// "Contacts" to "Cont". The stored nTextMax is always the stored length, and the bar keeps its own
// copy of the text.
TEST_F(ShortcutBarModel, TheTextIsCopiedUpToItsTerminatorOrTheGivenLength) {
    const struct {
        const char* pszText;
        int nTextMax;
        const char* pszStored;
    } cases[] = {
        {"Contacts", 0, "Contacts"},   // no length given
        {"Contacts", 100, "Contacts"}, // a length beyond the text is a bound only
        {"Contacts", 4, "Cont"},       // a shorter length cuts
        {"", 5, ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszStored);
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT;
        info.pszText = const_cast<char*>(test.pszText);
        info.nTextMax = test.nTextMax;
        const HSHBGROUP hGroup = m_bar.InsertGroup(&info);
        ASSERT_NE(nullptr, hGroup);
        EXPECT_STREQ(test.pszStored, m_bar.GetGroupText(hGroup));
        const SHB_GROUPINFO* pStored = m_bar.GetGroupInfo(hGroup);
        EXPECT_EQ((int)strlen(test.pszStored), pStored->nTextMax);
        EXPECT_NE(test.pszText, pStored->pszText); // the bar's own copy
    }
    // A group whose text is set from its own stored text keeps it.
    const HSHBGROUP hGroup = m_bar.FindGroupByOrder(0);
    // The stored record is handed back as the source, so source and destination are the same
    // record. The group at position 0, the first "Contacts", must keep its text.
    EXPECT_TRUE(m_bar.SetGroupInfo(hGroup, m_bar.GetGroupInfo(hGroup)));
    EXPECT_STREQ("Contacts", m_bar.GetGroupText(hGroup));
}

// A null handle applies the view to every group. A refused view changes none of them, and an
// unknown handle reads as -1.
TEST_F(ShortcutBarModel, SetGroupViewWithoutAGroupAppliesToEveryGroup) {
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B");
    EXPECT_EQ(SHB_LARGEICON, m_bar.GetGroupView(hA));
    EXPECT_TRUE(m_bar.SetGroupView(nullptr, SHB_SMALLICON));
    EXPECT_EQ(SHB_SMALLICON, m_bar.GetGroupView(hA));
    EXPECT_EQ(SHB_SMALLICON, m_bar.GetGroupView(hB));
    CTraceCapture trace;
    EXPECT_FALSE(m_bar.SetGroupView(nullptr, 4));
    EXPECT_TRUE(trace.Holds("COXShortcutBar::VerifyView: unknown view specified"));
    EXPECT_EQ(SHB_SMALLICON, m_bar.GetGroupView(hA));
    EXPECT_EQ(-1, m_bar.GetGroupView((HSHBGROUP)99));
}

// ---------------------------------------------------------------------------
// Descriptors, colours and fonts

struct SkinCase {
    // The skin's name as the application knows it.
    const char* pszSkin;
    // The header height expected for a group with no height of its own under that skin.
    int nHeaderHeight;
};

// The descriptor's 40 overrides every skin. A group without it follows the skin: 18 for Classic
// and Office XP, 32 for Office 2003. The bar uses the application's current shortcut bar skin.
TEST_F(ShortcutBarModel, TheHeaderHeightFollowsTheSkinUnlessTheDescriptorSetsOne) {
    const HSHBGROUP hPlain = Insert("plain");
    const HSHBGROUP hTall = Insert("tall");
    SHB_DESCRIPTOR descriptor;
    descriptor.nMask = SHBDM_HEADERHEIGHT;
    descriptor.nHeaderHeight = 40;
    ASSERT_TRUE(m_bar.SetGroupDescriptor(hTall, &descriptor));
    const SkinCase cases[] = {{"Classic", 18}, {"Office XP", 18}, {"Office 2003", 32}};
    for (const SkinCase& test : cases) {
        SCOPED_TRACE(test.pszSkin);
        ASSERT_TRUE(theApp.SetCurrentSkin(test.pszSkin));
        EXPECT_EQ(test.nHeaderHeight, m_bar.GetGroupHeaderHeight(hPlain));
        EXPECT_EQ(40, m_bar.GetGroupHeaderHeight(hTall));
        EXPECT_EQ(m_bar.GetShortcutBarSkin(), theApp.GetCurrentSkin()->GetShortcutBarSkin());
    }
    // Without a current skin the bar draws with a Classic skin of its own.
    EXPECT_FALSE(theApp.SetCurrentSkin("no such skin"));
    EXPECT_EQ(OX_SKIN_CLASSIC, m_bar.GetShortcutBarSkin()->GetSkinType());
    EXPECT_EQ(18, m_bar.GetGroupHeaderHeight(hPlain));
    EXPECT_EQ(-1, m_bar.GetGroupHeaderHeight((HSHBGROUP)99));
}

// Without a descriptor, the group's colours come from the bar's skin and the header colours from
// the system button colours. The header format is exactly 0x8025. An unknown handle gives -1
// colours, a 0 format, -1 images and an empty text.
TEST_F(ShortcutBarModel, ColoursAndFormatFallBackToTheirDefaults) {
    const HSHBGROUP hGroup = Insert("A");
    COXShortcutBarSkin* pSkin = m_bar.GetShortcutBarSkin();
    EXPECT_EQ(pSkin->GetBackgroundColor(&m_bar), m_bar.GetGroupBkColor(hGroup));
    EXPECT_EQ(pSkin->GetTextColor(&m_bar), m_bar.GetGroupTextColor(hGroup));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), m_bar.GetGroupHeaderBkColor(hGroup));
    EXPECT_EQ(::GetSysColor(COLOR_BTNTEXT), m_bar.GetGroupHeaderTextColor(hGroup));
    EXPECT_EQ(0x8025u, m_bar.GetGroupHeaderTextFormat(hGroup));
    EXPECT_FALSE(m_bar.HasGroupBkColor(hGroup));

    const HSHBGROUP hUnknown = (HSHBGROUP)99;
    EXPECT_EQ((COLORREF)-1, m_bar.GetGroupBkColor(hUnknown));
    EXPECT_EQ((COLORREF)-1, m_bar.GetGroupTextColor(hUnknown));
    EXPECT_EQ((COLORREF)-1, m_bar.GetGroupHeaderBkColor(hUnknown));
    EXPECT_EQ((COLORREF)-1, m_bar.GetGroupHeaderTextColor(hUnknown));
    EXPECT_EQ(0u, m_bar.GetGroupHeaderTextFormat(hUnknown));
    EXPECT_EQ(-1, m_bar.GetGroupImage(hUnknown));
    EXPECT_EQ(-1, m_bar.GetGroupImageExpanded(hUnknown));
    EXPECT_STREQ("", m_bar.GetGroupText(hUnknown));
}

// Only the masked fields are set. Changing the caller's record afterwards does not reach the bar,
// whose descriptor is a separate object. The colour setters then add to that descriptor without
// losing the header colour or the format.
TEST_F(ShortcutBarModel, ColourSettersMergeIntoTheBarsOwnDescriptor) {
    const HSHBGROUP hGroup = Insert("A");
    SHB_DESCRIPTOR descriptor;
    descriptor.nMask = SHBDM_CLRHEADERBACK | SHBDM_HEADERTEXTFMT;
    descriptor.clrHeaderBackground = RGB(1, 2, 3);
    descriptor.nHeaderTextFormat = DT_LEFT | DT_SINGLELINE;
    ASSERT_TRUE(m_bar.SetGroupDescriptor(hGroup, &descriptor));
    // The caller's record is copied, never kept.
    descriptor.clrHeaderBackground = RGB(9, 9, 9);
    EXPECT_EQ(RGB(1, 2, 3), m_bar.GetGroupHeaderBkColor(hGroup));
    EXPECT_NE(&descriptor, m_bar.GetGroupInfo(hGroup)->pDescriptor);

    ASSERT_TRUE(m_bar.SetGroupBkColor(hGroup, RGB(10, 20, 30)));
    ASSERT_TRUE(m_bar.SetGroupTextColor(hGroup, RGB(40, 50, 60)));
    EXPECT_TRUE(m_bar.HasGroupBkColor(hGroup));
    EXPECT_EQ(RGB(10, 20, 30), m_bar.GetGroupBkColor(hGroup));
    EXPECT_EQ(RGB(40, 50, 60), m_bar.GetGroupTextColor(hGroup));
    EXPECT_EQ(RGB(1, 2, 3), m_bar.GetGroupHeaderBkColor(hGroup));
    EXPECT_EQ((UINT)(DT_LEFT | DT_SINGLELINE), m_bar.GetGroupHeaderTextFormat(hGroup));

    // No descriptor: the group falls back to every default.
    ASSERT_TRUE(m_bar.SetGroupDescriptor(hGroup, nullptr));
    EXPECT_FALSE(m_bar.HasGroupBkColor(hGroup));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), m_bar.GetGroupHeaderBkColor(hGroup));
}

// The header font is written into the caller's LOGFONT. The two calls give independent answers:
// the default -11 "MS Sans Serif" at normal weight for A, and the descriptor's -20 "Tahoma" for B.
TEST_F(ShortcutBarModel, FontsAreCopiedIntoTheCallersRecord) {
    const HSHBGROUP hA = Insert("A");
    const HSHBGROUP hB = Insert("B");
    SHB_DESCRIPTOR descriptor;
    descriptor.nMask = SHBDM_HEADERTEXTFONT;
    descriptor.lfHeader.lfHeight = -20;
    strcpy(descriptor.lfHeader.lfFaceName, "Tahoma");
    ASSERT_TRUE(m_bar.SetGroupDescriptor(hB, &descriptor));

    // Two answers live side by side: no buffer is shared between calls.
    LOGFONT fontA = {}, fontB = {};
    ASSERT_TRUE(m_bar.GetGroupHeaderTextFont(hA, &fontA));
    ASSERT_TRUE(m_bar.GetGroupHeaderTextFont(hB, &fontB));
    EXPECT_EQ(-11, fontA.lfHeight);
    EXPECT_EQ(FW_NORMAL, fontA.lfWeight);
    EXPECT_STREQ("MS Sans Serif", fontA.lfFaceName);
    EXPECT_EQ(-20, fontB.lfHeight);
    EXPECT_STREQ("Tahoma", fontB.lfFaceName);
    EXPECT_FALSE(m_bar.GetGroupHeaderTextFont((HSHBGROUP)99, &fontA));

    // The item font: the descriptor's, else the content window's.
    CContentWnd content;
    ASSERT_TRUE(content.Make(&m_bar));
    CFont font;
    ASSERT_TRUE(font.CreateFont(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    const HSHBGROUP hC = Insert("C", -100, content.m_hWnd);
    LOGFONT itemFont = {};
    // Before WM_SETFONT the content window answers WM_GETFONT with nullptr, so there is no item
    // font to give. The font is set after the insert, so the bar asks the window when it is
    // called.
    EXPECT_FALSE(m_bar.GetGroupTextFont(hC, &itemFont)); // neither window has a font
    content.SendMessage(WM_SETFONT, (WPARAM)(HFONT)font.m_hObject);
    ASSERT_TRUE(m_bar.GetGroupTextFont(hC, &itemFont));
    EXPECT_EQ(-15, itemFont.lfHeight);
    // The same record is reused with only SHBDM_TEXTFONT in its mask, so its header font is not
    // applied to C.
    descriptor.nMask = SHBDM_TEXTFONT;
    descriptor.lfText.lfHeight = -9;
    ASSERT_TRUE(m_bar.SetGroupDescriptor(hC, &descriptor));
    ASSERT_TRUE(m_bar.GetGroupTextFont(hC, &itemFont));
    EXPECT_EQ(-9, itemFont.lfHeight);
    EXPECT_FALSE(m_bar.GetGroupTextFont((HSHBGROUP)99, &itemFont));
}

// ---------------------------------------------------------------------------
// Sorting and finding

int CALLBACK CompareByData(HSHBGROUP hGroup1, HSHBGROUP hGroup2, LPARAM lParamSort) {
    // The sort parameter carries the bar, so the comparison can read each group's data. For 10 and
    // 30 the difference is -20, which places the group with 10 first in an ascending sort.
    const COXShortcutBar* pBar = reinterpret_cast<const COXShortcutBar*>(lParamSort);
    return (int)(pBar->GetGroupData(hGroup1) - pBar->GetGroupData(hGroup2));
}

// Direction 0 keeps the insertion order, 1 sorts by text ascending and ignores case, and -1 sorts
// descending. A direction of 1000 sorts ascending, while GetSortDirection returns 1000 as given.
TEST_F(ShortcutBarModel, SortingFollowsTheDirection) {
    const struct {
        int nDirection;
        Texts expected;
    } cases[] = {
        {0, {"delta", "Alpha", "charlie", "Bravo"}},
        {1, {"Alpha", "Bravo", "charlie", "delta"}},
        {-1, {"delta", "charlie", "Bravo", "Alpha"}},
        {1000, {"Alpha", "Bravo", "charlie", "delta"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.nDirection);
        // Each direction starts again from the unsorted insertion order.
        m_bar.DeleteAllGroups();
        for (const char* pszText : {"delta", "Alpha", "charlie", "Bravo"})
            Insert(pszText);
        EXPECT_TRUE(m_bar.SortGroupsByText(test.nDirection));
        EXPECT_EQ(test.nDirection, m_bar.GetSortDirection());
        EXPECT_EQ(test.expected, Order());
    }

    // A comparison of the caller's, here by the groups' data.
    m_bar.DeleteAllGroups();
    // Each group's text is its data written in decimal, so the text order shows the data order.
    const LPARAM data[] = {30, 10, 20};
    for (LPARAM lData : data) {
        SHB_GROUPINFO info;
        info.nMask = SHBIF_TEXT | SHBIF_PARAM;
        // The string lives until InsertGroup returns, and the bar keeps its own copy of the text.
        const std::string sText = std::to_string(lData);
        info.pszText = const_cast<char*>(sText.c_str());
        info.lParam = lData;
        m_bar.InsertGroup(&info);
    }
    // Direction 1 sorts ascending by the comparison, turning 30, 10, 20 into 10, 20, 30.
    EXPECT_TRUE(m_bar.SortGroups(CompareByData, reinterpret_cast<LPARAM>(&m_bar), 1));
    EXPECT_EQ(Texts({"10", "20", "30"}), Order());
}

// Only the fields in the pattern's mask are compared, and all of them must match. Text matches a
// leading part and respects case. Neither group was inserted with SHBIF_VIEW, and a view pattern
// finds no group.
TEST_F(ShortcutBarModel, FindGroupMatchesEveryFieldThePatternNames) {
    SHB_GROUPINFO info;
    info.nMask = SHBIF_TEXT | SHBIF_PARAM;
    info.pszText = const_cast<char*>("Inbox");
    info.lParam = 7;
    const HSHBGROUP hInbox = m_bar.InsertGroup(&info);
    info.pszText = const_cast<char*>("Outbox");
    info.lParam = 8;
    const HSHBGROUP hOutbox = m_bar.InsertGroup(&info);

    const struct {
        const char* pszName;
        UINT nMask;
        const char* pszText;
        LPARAM lParam;
        HSHBGROUP expected;
    } cases[] = {
        {"whole text", SHBIF_TEXT, "Outbox", 0, hOutbox},
        {"a leading part", SHBIF_TEXT, "Inb", 0, hInbox},
        {"case counts", SHBIF_TEXT, "inbox", 0, nullptr},
        {"data", SHBIF_PARAM, nullptr, 8, hOutbox},
        {"text and data must both match", SHBIF_TEXT | SHBIF_PARAM, "Inbox", 8, nullptr},
        {"a field no group has", SHBIF_VIEW, nullptr, 0, nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        SHB_GROUPINFO pattern;
        pattern.nMask = test.nMask;
        pattern.pszText = const_cast<char*>(test.pszText);
        pattern.lParam = test.lParam;
        EXPECT_EQ(test.expected, m_bar.FindGroup(&pattern));
    }
    // Insertion without orders appends, so the first group is at position 0.
    EXPECT_EQ(hInbox, m_bar.FindGroupByOrder(0));
    EXPECT_EQ(hOutbox, m_bar.FindGroupByOrder(1));
}

// ---------------------------------------------------------------------------
// Checks

TEST_F(ShortcutBarModel, ChecksTraceWhyTheyRefuse) {
    // Two groups make 0 and 1 the valid orders, so order 2 is refused, and the traces give 2 as
    // the upper bound.
    Insert("A");
    Insert("B");
    // A null trace: the value passes, silently.
    const struct {
        // Each check runs inside the loop under its own trace capture.
        std::function<BOOL()> check;
        const char* pszTrace;
    } cases[] = {
        {[&] { return m_bar.VerifyMask(SHBIF_ALL); }, nullptr},
        {[&] { return m_bar.VerifyMask(0x01000000); },
         "COXShortcutBar::VerifyMask: unknown mask specified"},
        {[&] { return m_bar.VerifyView(3); }, nullptr},
        {[&] { return m_bar.VerifyView(-1); },
         "COXShortcutBar::VerifyView: unknown view specified"},
        {[&] { return m_bar.VerifyOrder(SHBI_SORT); }, nullptr},
        {[&] { return m_bar.VerifyOrder(1); }, nullptr},
        {[&] { return m_bar.VerifyOrder(2); },
         "COXShortcutBar::VerifyOrder: order number 2 is out of range: 0 ... 2"},
        {[&] { return m_bar.VerifyOrder(-4); },
         "COXShortcutBar::VerifyOrder: order number -4 is out of range: 0 ... 2"},
        {[&] { return m_bar.VerifyBarStyle(0xFFFF); }, nullptr},
        {[&] { return m_bar.VerifyBarStyle(0x10000); },
         "COXShortcutBar::VerifyBarStyle: unspecified Shortcut Bar style was used"},
        {[&] { return m_bar.VerifyImage(0); },
         "COXShortcutBar::VerifyImage: image list wasn't set"},
        {[&] { return m_bar.VerifyChildWnd(m_owner.m_hWnd); },
         "COXShortcutBar::VerifyChildWnd: WS_CHILD style must be specified"},
        {[&] { return m_bar.VerifyGroupInfo(nullptr); }, "COXShortcutBar::VerifyGroupInfo"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszTrace != nullptr ? test.pszTrace : "passes");
        CTraceCapture trace;
        // The check must pass exactly when no trace is expected. A passing check must trace
        // nothing, so the captured text is compared with an empty string.
        EXPECT_EQ(test.pszTrace == nullptr, test.check() != FALSE);
        if (test.pszTrace != nullptr)
            EXPECT_TRUE(trace.Holds(test.pszTrace));
        else
            EXPECT_EQ("", trace.Text());
    }
}

// ---------------------------------------------------------------------------
// On the screen

TEST_F(ShortcutBarModel, ScreenGroupsInsertedWithOrdersShowInThatOrder) {
    // Office 2003 headers are 32 pixels high. Calendar goes first, Contacts to position 1 and
    // Notes last, giving Calendar, Contacts, Mail, Notes.
    ASSERT_TRUE(theApp.SetCurrentSkin("Office 2003"));
    Insert("Mail");
    Insert("Calendar", SHBI_FIRST);
    const HSHBGROUP hContacts = Insert("Contacts", 1);
    Insert("Notes", SHBI_LAST);
    m_bar.ExpandGroup(hContacts);
    // The bar and its owner are painted before the screen area is saved.
    m_bar.UpdateBar();
    m_owner.UpdateWindow();
    EXPECT_EQ(Texts({"Calendar", "Contacts", "Mail", "Notes"}), Order());

    CRect rectBar;
    m_bar.GetWindowRect(&rectBar);
    // Saves the bar's area of the screen as a PNG image; the test expects the save to succeed.
    EXPECT_TRUE(SaveScreenPng(rectBar, "shortcutbar_model_2003.png"));
    // Every header lies at the bottom, in order, 32 pixels high.
    for (int i = 0; i < 4; i++) {
        CRect rect;
        ASSERT_TRUE(m_bar.GetGroupHeaderRect(m_bar.FindGroupByOrder(i), &rect));
        // The test expects the four headers stacked at the bottom: i = 0 gives 300 - 128 = 172 to
        // 204, and i = 3 gives 268 to 300.
        EXPECT_EQ(CRect(0, 300 - 32 * (4 - i), 200, 300 - 32 * (3 - i)), rect) << i;
    }
}

} // namespace
