// Tests of the MDI frame and its children: the window menu, menu switching,
// activation, command routing through the active child, the Window commands,
// titles and layout.
#include "DocTemplate.h"
#include "Document.h"
#include "MDIFrameWnd.h"
#include "View.h"
#include "WinApp.h"

#include "native/gtest.h"
#include "tests/support/MdiScaffold.h"
#include "tests/support/SyntheticInput.h"

#include <string>
#include <vector>

namespace {

// The main frame's and the document template's resource ids, both given to the scaffold in SetUp;
// as the first test shows, the frame's default menu has its Window popup at index 1 and the
// template's shared menu at index 2.
const UINT kMainResource = 610;
const UINT kDocResource = 600;

// Commands and who handles them.
const UINT kCmdAll = 32000;     // view, document, child frame, main frame, application
const UINT kCmdChildUp = 32001; // child frame, main frame, application
const UINT kCmdMainUp = 32002;  // main frame, application
const UINT kCmdApp = 32003;     // application only

// Each handler that runs appends its own name here, so one command that reached two targets would
// leave two entries; the tests clear it before each command and expect exactly one name, the first
// target in the chain that handles the command.
std::vector<std::string> g_log;

// The application is the last target of command routing and handles all four commands;
// DoMessageBox answers IDNO at once to any message box the framework asks it for, without showing
// one, so closing documents or children never waits on the user.
class CTestApp : public CWinApp {
public:
    void OnCmd() { g_log.push_back("app"); }
    int DoMessageBox(LPCTSTR, UINT, UINT) override { return IDNO; }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(kCmdAll, &CTestApp::OnCmd)
    ON_COMMAND(kCmdChildUp, &CTestApp::OnCmd)
    ON_COMMAND(kCmdMainUp, &CTestApp::OnCmd)
    ON_COMMAND(kCmdApp, &CTestApp::OnCmd)
END_MESSAGE_MAP()
// clang-format on

CTestApp theApp;

// Handles only kCmdAll and sits right after the view in the chain, so a document handler shows up
// in the log only if the view lets kCmdAll go.
class CListDoc : public CDocument {
    DECLARE_DYNCREATE(CListDoc)
public:
    void OnCmd() { g_log.push_back("doc"); }
    DECLARE_MESSAGE_MAP()
};

// Dynamic creation lets the template make the document from RUNTIME_CLASS(CListDoc) when OpenChild
// opens an untitled one.
IMPLEMENT_DYNCREATE(CListDoc, CDocument)

// clang-format off
BEGIN_MESSAGE_MAP(CListDoc, CDocument)
    ON_COMMAND(kCmdAll, &CListDoc::OnCmd)
END_MESSAGE_MAP()
// clang-format on

class CCallView : public CView {
    DECLARE_DYNCREATE(CCallView)
public:
    // Drawing is required of a view but unused here; the view exists to be first in line for
    // kCmdAll and to hold the active-view state the tests read.
    void OnDraw(CDC*) override {}
    void OnCmd() { g_log.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CCallView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(CCallView, CView)
    ON_COMMAND(kCmdAll, &CCallView::OnCmd)
END_MESSAGE_MAP()
// clang-format on

int g_childrenDeleted = 0;

// The child frame counts its own deletions in g_childrenDeleted, so tests can see that a child
// deletes itself when MDIDestroy removes its window or when its Create fails.
class CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    ~CChildFrame() override { ++g_childrenDeleted; }
    void OnCmd() { g_log.push_back("child"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_COMMAND(kCmdAll, &CChildFrame::OnCmd)
    ON_COMMAND(kCmdChildUp, &CChildFrame::OnCmd)
END_MESSAGE_MAP()
// clang-format on

// The application's kind of child: created visible and maximised.
class CMaximizedChild : public CChildFrame {
    DECLARE_DYNCREATE(CMaximizedChild)
protected:
    // The base fills cs first and its failure is passed on; the whole style is then replaced, so
    // each child of this kind opens visible and maximised, and FWS_ADDTOTITLE keeps the document's
    // title in its caption, which the maximised frame shows as "MDI App - [List2]".
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (!CChildFrame::PreCreateWindow(cs))
            return FALSE;
        cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE;
        return TRUE;
    }
};

IMPLEMENT_DYNCREATE(CMaximizedChild, CChildFrame)

class CMainFrame : public CMDIFrameWnd {
public:
    // The main frame takes the three commands that are not the application's alone; kCmdAll
    // reaches it only when no child is active, since with a child the view handles it first.
    void OnCmd() { g_log.push_back("main"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(kCmdAll, &CMainFrame::OnCmd)
    ON_COMMAND(kCmdChildUp, &CMainFrame::OnCmd)
    ON_COMMAND(kCmdMainUp, &CMainFrame::OnCmd)
END_MESSAGE_MAP()
// clang-format on

// A bar along the top, as the layout protocol expects one.
class CTopBar : public CWnd {
public:
    // Answers the frame's layout pass by taking a 25-pixel strip from the top of the rectangle
    // still free and shrinking that rectangle by as much, so whatever is laid out after it starts
    // lower; with a free rectangle (0,0,784,540) the bar gets (0,0,784,25) and the rest keeps
    // (0,25,784,540).
    LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect rect = pLayout->rect;
        rect.bottom = rect.top + 25;
        pLayout->rect.top += 25;
        AfxRepositionWindow(pLayout, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CTopBar::OnSizeParent)
END_MESSAGE_MAP()
// clang-format on

std::string WindowText(HWND hWnd) {
    char text[256] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

bool IsGrayed(HMENU hMenu, UINT nID) {
    return (::GetMenuState(hMenu, nID, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// Each test starts with an empty log and a new main frame of 800 by 600, set up by the scaffold
// with a document manager and one template of list documents, child frames and call views.
class MDIFrameWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        m_pFrame = new CMainFrame;
        ASSERT_TRUE(m_mdi.SetUp(new CDocManager, kDocResource, RUNTIME_CLASS(CListDoc),
                                RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CCallView), m_pFrame,
                                kMainResource, CSize(800, 600)));
    }
    void TearDown() override { m_mdi.TearDown(); }

    // Opens an untitled document through the template, which also makes its child frame and view;
    // the child is reached as the parent frame of the document's first view, and null comes back
    // when opening fails or that frame is not an MDI child.
    CMDIChildWnd* OpenChild() {
        CDocument* pDoc = m_mdi.m_pTemplate->OpenDocumentFile(nullptr);
        if (pDoc == nullptr)
            return nullptr;
        POSITION pos = pDoc->GetFirstViewPosition();
        return dynamic_cast<CMDIChildWnd*>(pDoc->GetNextView(pos)->GetParentFrame());
    }

    CMdiScaffold m_mdi;
    CMainFrame* m_pFrame = nullptr;
};

} // namespace

// The Window popup is found by its contents, not by a fixed index: index 1 in the frame's own
// menu, index 2 in the shared one, and null for a menu with no Window commands or for a null menu.
TEST_F(MDIFrameWndTest, WindowMenuIsThePopupWithTheWindowCommands) {
    HMENU hMenu = m_pFrame->m_hMenuDefault;
    ASSERT_NE(nullptr, hMenu);
    EXPECT_EQ(::GetSubMenu(hMenu, 1), m_pFrame->GetWindowMenuPopup(hMenu));
    EXPECT_EQ(::GetSubMenu(m_mdi.m_pTemplate->m_hMenuShared, 2),
              m_pFrame->GetWindowMenuPopup(m_mdi.m_pTemplate->m_hMenuShared));

    HMENU hNoWindow = ::CreateMenu();
    HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenuA(hPopup, MF_STRING, 57600, "New");
    ::AppendMenuA(hNoWindow, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), "File");
    EXPECT_EQ(nullptr, m_pFrame->GetWindowMenuPopup(hNoWindow));
    EXPECT_EQ(nullptr, m_pFrame->GetWindowMenuPopup(nullptr));
    ::DestroyMenu(hNoWindow);
}

// While any child is open the frame shows the template's shared menu; only closing the last child
// puts the frame's default menu back, and the shared menu is not destroyed with it.
TEST_F(MDIFrameWndTest, ActiveChildShowsItsMenuAndTheLastOneGivesTheFrameItsOwnBack) {
    EXPECT_EQ(m_pFrame->m_hMenuDefault, ::GetMenu(m_mdi.m_hFrame));
    CMDIChildWnd* pFirst = OpenChild();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ(m_mdi.m_pTemplate->m_hMenuShared, ::GetMenu(m_mdi.m_hFrame));
    CMDIChildWnd* pSecond = OpenChild();
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(m_mdi.m_pTemplate->m_hMenuShared, ::GetMenu(m_mdi.m_hFrame));

    pSecond->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_mdi.m_pTemplate->m_hMenuShared, ::GetMenu(m_mdi.m_hFrame));
    pFirst->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_pFrame->m_hMenuDefault, ::GetMenu(m_mdi.m_hFrame));
    EXPECT_EQ(nullptr, m_pFrame->MDIGetActive());
    EXPECT_TRUE(::IsMenu(m_mdi.m_pTemplate->m_hMenuShared)); // still the template's
}

// With two children the second opened is active; MDINext moves activation to the first, and
// destroying the active first child both deletes its frame object and hands activation to the
// second.
TEST_F(MDIFrameWndTest, ActivationMovesBetweenChildren) {
    CMDIChildWnd* pFirst = OpenChild();
    CMDIChildWnd* pSecond = OpenChild();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(pSecond, m_pFrame->MDIGetActive());
    EXPECT_EQ(pSecond, m_pFrame->GetActiveFrame());
    EXPECT_EQ(m_pFrame, pFirst->GetMDIFrame());

    m_pFrame->MDINext();
    EXPECT_EQ(pFirst, m_pFrame->MDIGetActive());
    m_pFrame->MDIActivate(pSecond);
    EXPECT_EQ(pSecond, m_pFrame->MDIGetActive());
    pFirst->MDIActivate();
    EXPECT_EQ(pFirst, m_pFrame->MDIGetActive());

    // Destroying the active child activates the other one.
    int deleted = g_childrenDeleted;
    pFirst->MDIDestroy();
    EXPECT_EQ(deleted + 1, g_childrenDeleted);
    EXPECT_EQ(pSecond, m_pFrame->MDIGetActive());
}

// Each case sends one command to the main frame and expects the first handler in the chain view,
// document, child frame, main frame, application; kCmdChildUp with a child passes the view and
// document, which lack it, and stops at "child".
TEST_F(MDIFrameWndTest, CommandsGoToTheActiveChildFirst) {
    struct Case {
        UINT nID;
        bool bWithChild;
        const char* handler;
    };
    const Case cases[] = {
        {kCmdAll, true, "view"}, {kCmdChildUp, true, "child"}, {kCmdMainUp, true, "main"},
        {kCmdApp, true, "app"},  {kCmdAll, false, "main"},     {kCmdApp, false, "app"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nID) + (c.bWithChild ? " with child" : " alone"));
        // A child is opened only if none is active, so the with-child cases share one child
        // instead of stacking new ones.
        if (c.bWithChild && m_pFrame->MDIGetActive() == nullptr) {
            ASSERT_NE(nullptr, OpenChild());
        }
        // Closing every document leaves no active child, so kCmdAll skips the view, document and
        // child and lands in the main frame.
        if (!c.bWithChild)
            m_mdi.m_pDocManager->CloseAllDocuments(FALSE);
        g_log.clear();
        m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
        EXPECT_EQ(std::vector<std::string>{c.handler}, g_log);
    }
}

TEST_F(MDIFrameWndTest, WindowCommandsNeedAChild) {
    HMENU hWindow = m_pFrame->GetWindowMenuPopup(m_pFrame->m_hMenuDefault);
    // The last argument is the popup's index in the menu bar: 1 in the frame's default menu here,
    // 2 in the shared menu after a child opens.
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hWindow), 1);
    EXPECT_TRUE(IsGrayed(hWindow, ID_WINDOW_CASCADE));
    EXPECT_TRUE(IsGrayed(hWindow, ID_WINDOW_TILE_HORZ));

    CMDIChildWnd* pChild = OpenChild();
    ASSERT_NE(nullptr, pChild);
    hWindow = m_pFrame->GetWindowMenuPopup(::GetMenu(m_mdi.m_hFrame));
    m_pFrame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hWindow), 2);
    EXPECT_FALSE(IsGrayed(hWindow, ID_WINDOW_CASCADE));
    EXPECT_FALSE(IsGrayed(hWindow, ID_WINDOW_TILE_HORZ));

    // Cascade arranges normal windows: a maximised child comes back to its size.
    pChild->MDIMaximize();
    ASSERT_TRUE(pChild->IsZoomed());
    // Cascade arranges only normal windows, so a maximised child is restored before it is placed.
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_CASCADE, 0), 0);
    EXPECT_FALSE(pChild->IsZoomed());
}

TEST_F(MDIFrameWndTest, TitlesNameTheActiveDocument) {
    CMDIChildWnd* pChild = OpenChild();
    ASSERT_NE(nullptr, pChild);
    // The child is restored first so the frame's caption gives the document title first, "List1 -
    // MDI App"; maximised, the system writes it as "MDI App - [Calls]".
    pChild->MDIRestore();
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ("List1", WindowText(pChild->m_hWnd));
    EXPECT_EQ("List1 - MDI App", WindowText(m_mdi.m_hFrame));

    pChild->GetActiveDocument()->SetTitle("Calls");
    EXPECT_EQ("Calls", WindowText(pChild->m_hWnd));
    EXPECT_EQ("Calls - MDI App", WindowText(m_mdi.m_hFrame));
    // The Window menu lists the child by its new title too.
    HMENU hWindow = m_pFrame->GetWindowMenuPopup(::GetMenu(m_mdi.m_hFrame));
    ASSERT_NE(nullptr, hWindow);
    char item[64] = {};
    ::GetMenuStringA(hWindow, ::GetMenuItemCount(hWindow) - 1, item, sizeof item, MF_BYPOSITION);
    EXPECT_EQ("&1 Calls", std::string(item));

    // Maximised, the system shows the child's title beside the frame's own.
    pChild->MDIMaximize();
    m_pFrame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ("MDI App - [Calls]", WindowText(m_mdi.m_hFrame));

    pChild->SendMessage(WM_CLOSE);
    EXPECT_EQ("MDI App", WindowText(m_mdi.m_hFrame));
}

TEST_F(MDIFrameWndTest, ClientTakesWhatTheBarsLeave) {
    CTopBar bar;
    ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 1, 1), m_pFrame,
                           AFX_IDW_CONTROLBAR_FIRST));
    // After the layout the bar holds the top 25 pixels, and the MDI client fills the rest of the
    // frame's client area and carries the pane id AFX_IDW_PANE_FIRST.
    m_pFrame->RecalcLayout();
    CRect client, mdi;
    m_pFrame->GetClientRect(&client);
    ::GetWindowRect(m_pFrame->m_hWndMDIClient, &mdi);
    m_pFrame->ScreenToClient(&mdi);
    EXPECT_EQ(CRect(0, 25, client.right, client.bottom), mdi);
    EXPECT_EQ(AFX_IDW_PANE_FIRST, ::GetDlgCtrlID(m_pFrame->m_hWndMDIClient));
    bar.DestroyWindow();
}

TEST_F(MDIFrameWndTest, ChildWithoutAnMDIFrameFailsAndIsDeleted) {
    // With no main window the child finds no MDI frame to live in, its Create fails, and the child
    // deletes itself; the main window is set back afterwards.
    theApp.m_pMainWnd = nullptr;
    int deleted = g_childrenDeleted;
    auto* pChild = new CChildFrame;
    EXPECT_FALSE(pChild->Create(nullptr, "Orphan"));
    EXPECT_EQ(deleted + 1, g_childrenDeleted);
    theApp.m_pMainWnd = m_pFrame;
}

// A second template makes maximised children; opening a second document keeps the active child
// maximised, shows the shared menu, and MDINext keeps the maximised state when activation moves.
TEST_F(MDIFrameWndTest, ChildrenCreatedMaximisedOpenMaximisedOverEachOther) {
    auto* pTemplate =
        new CMultiDocTemplate(kDocResource, RUNTIME_CLASS(CListDoc), RUNTIME_CLASS(CMaximizedChild),
                              RUNTIME_CLASS(CCallView));
    m_mdi.m_pDocManager->AddDocTemplate(pTemplate);
    CDocument* pFirst = pTemplate->OpenDocumentFile(nullptr);
    CDocument* pSecond = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = m_pFrame->MDIGetActive(&bMaximized);
    ASSERT_NE(nullptr, pActive);
    EXPECT_TRUE(bMaximized);
    EXPECT_EQ(pSecond, pActive->GetActiveDocument());
    EXPECT_EQ(pTemplate->m_hMenuShared, ::GetMenu(m_mdi.m_hFrame));
    EXPECT_EQ("MDI App - [List2]", WindowText(m_mdi.m_hFrame));

    m_pFrame->MDINext();
    pActive = m_pFrame->MDIGetActive(&bMaximized);
    EXPECT_EQ(pFirst, pActive->GetActiveDocument());
    EXPECT_TRUE(bMaximized);
}

TEST_F(MDIFrameWndTest, AcceleratorsOfTheActiveChildAndOfTheFrameBecomeCommands) {
    CMDIChildWnd* pChild = OpenChild();
    ASSERT_NE(nullptr, pChild);
    struct Case {
        WPARAM vk;
        const char* handler; // null: not an accelerator
    };
    // F5 reaches the view, F6 the main frame, and F7 is no accelerator, so PreTranslateMessage
    // returns FALSE and nothing is logged.
    const Case cases[] = {{VK_F5, "view"}, {VK_F6, "main"}, {VK_F7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        g_log.clear();
        MSG msg = {};
        msg.hwnd = pChild->GetActiveView()->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = c.vk;
        EXPECT_EQ(c.handler != nullptr, m_pFrame->PreTranslateMessage(&msg) != FALSE);
        std::vector<std::string> expected;
        if (c.handler != nullptr)
            expected.push_back(c.handler);
        EXPECT_EQ(expected, g_log);
    }
}

TEST_F(MDIFrameWndTest, FrameDestroyedWithAnActiveChildLeavesTheSharedMenuAlive) {
    ASSERT_NE(nullptr, OpenChild());
    ASSERT_EQ(m_mdi.m_pTemplate->m_hMenuShared, ::GetMenu(m_mdi.m_hFrame));
    m_pFrame->DestroyWindow(); // the children, their views and documents go along
    EXPECT_FALSE(::IsWindow(m_mdi.m_hFrame));
    EXPECT_TRUE(::IsMenu(m_mdi.m_pTemplate->m_hMenuShared));
    EXPECT_EQ(0, m_mdi.m_pDocManager->GetOpenDocumentCount());
}

namespace {

// Runs the thread's messages for a while: real input reaches the queue through
// the X server a little after it is sent.
void RunMessagesFor(DWORD ms) {
    // Runs the queue until the deadline rather than until it empties, since synthetic input may
    // still be on its way when the queue is briefly empty.
    const ULONGLONG end = ::GetTickCount64() + ms;
    while (::GetTickCount64() < end) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

} // namespace

// A click anywhere in a child that is not the active one makes it the active
// one, as on a control of the form it shows, which tells its parent nothing of
// the click (a dialog's controls are made without parent notices): the
// commands of the menus then go to the window the user clicked into.
TEST_F(MDIFrameWndTest, AClickIntoAnInactiveChildsControlActivatesThatChildInput) {
    CMDIChildWnd* pFirst = OpenChild();
    CMDIChildWnd* pSecond = OpenChild();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    m_pFrame->MDITile(MDITILE_VERTICAL);
    CView* pFirstView = pFirst->GetActiveView();
    ASSERT_NE(nullptr, pFirstView);
    // WS_EX_NOPARENTNOTIFY keeps the list box from sending its parent WM_PARENTNOTIFY on the
    // click, so the child must become active by some other path than that notice.
    const HWND hList = ::CreateWindowExA(
        WS_EX_NOPARENTNOTIFY, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 80,
        pFirstView->m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hList);
    ::SetForegroundWindow(m_mdi.m_hFrame);
    m_pFrame->MDIActivate(pSecond);
    RunMessagesFor(200);
    ASSERT_EQ(pSecond, m_pFrame->MDIGetActive());

    CRect list;
    ::GetWindowRect(hList, &list);
    SendMouseMove(list.CenterPoint());
    SendLeftClick();
    RunMessagesFor(300);
    EXPECT_EQ(pFirst, m_pFrame->MDIGetActive());
    EXPECT_EQ(pFirstView, m_pFrame->GetActiveFrame()->GetActiveView());
}
