// Tests of COXMenuBar in an MDI main frame: the buttons a menu makes, SetMenu
// with the same menu and with none, button widths per skin, the maximised MDI
// child's icon and buttons (rectangles, reserved space, hit tests, the press
// that follows the cursor), popups opened by the posted open message and
// closed by a posted Esc with their menu-loop messages, chaining to the next
// item by the keyboard, top-level command items, keyboard surfing, and the
// saved menu state in the profile.
#include "native/gtest.h"

#include "toolkit/OXBitmapMenu.h"
#include "toolkit/OXBitmapMenuOrganizer.h"
#include "toolkit/OXMenuBar.h"
#include "toolkit/OXMenuBarState.h"
#include "toolkit/OXMenuSkin.h"
#include "toolkit/OXSizableMiniDockFrameWnd.h"
#include "toolkit/OXSkinnedApp.h"
#include "toolkit/OXToolbarSkin.h"

#include "Common/TraceLog.h"
#include "framework/Dc.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/MDIFrameWnd.h"
#include "framework/View.h"

#include "tests/support/Canvas.h"
#include "tests/support/MdiScaffold.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiScript.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Resource id of the main frame, passed to the scaffold.
const UINT kMainResource = 610;
// Resource id of the document template, whose shared menu is the one the tests show on the bar.
const UINT kDocResource = 600;
const UINT kScoreCommand = 32300; // the top-level command item of the document menu
// Style passed unchanged to every bar this file creates.
const DWORD kBarStyle = 0x50402804;
// The bar's control id. It is also the idFrom of the built WM_NOTIFY, and a second bar takes the
// next id so the two never clash.
const UINT kBarID = 0xE810;

// The one application object. Its registry key is set for each test in SetUp.
COXSkinnedApp theApp("ZmMenuBarTest");

// Filled by the frame's handlers and cleared before each expectation that compares it.
std::vector<std::string> g_log; // what the frame was sent

// Its runtime class name appears in the profile section Menu_CCallDoc that the saved-state tests
// expect.
class CCallDoc : public CDocument {
    DECLARE_DYNCREATE(CCallDoc)
};
IMPLEMENT_DYNCREATE(CCallDoc, CDocument)

class CCallView : public CView {
    DECLARE_DYNCREATE(CCallView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CCallView, CView)

// Children open maximised, as the application's do.
class CMaximizedChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMaximizedChild)
protected:
    // Replaces the whole style with one that includes WS_MAXIMIZE, so every new child opens
    // maximised and the bar shows its icon and buttons.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        if (!CMDIChildWnd::PreCreateWindow(cs))
            return FALSE;
        cs.style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | WS_MAXIMIZE;
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CMaximizedChild, CMDIChildWnd)

// Records the menu-loop messages, commands and state notices the bar sends.
class CRecordingFrame : public CMDIFrameWnd {
public:
    void OnEnterMenuLoop(BOOL bTrack) { g_log.push_back("enter " + std::to_string(bTrack)); }
    void OnExitMenuLoop(BOOL bTrack) { g_log.push_back("exit " + std::to_string(bTrack)); }
    void OnInitMenu(CMenu*) { g_log.push_back("init"); }
    void OnMenuSelect(UINT nItem, UINT nFlags, HMENU) {
        std::ostringstream out;
        out << "select " << nItem << " 0x" << std::hex << nFlags;
        g_log.push_back(out.str());
    }
    // While the command runs, records whether the open item's button is pressed. Button ids are
    // item indexes + 1, so the Score item at index 2 is button 3.
    void OnScore() {
        g_log.push_back("command " + std::to_string(kScoreCommand));
        if (m_pBar != nullptr)
            m_bPressedDuringCommand =
                m_pBar->SendMessage(TB_ISBUTTONPRESSED, m_pBar->GetOpenItem() + 1) != 0;
    }
    // lParam carries the profile section name as text, which becomes part of the log line.
    LRESULT OnSaveState(WPARAM, LPARAM lParam) {
        g_log.push_back(std::string("save ") + reinterpret_cast<LPCSTR>(lParam));
        return 0;
    }
    LRESULT OnLoadState(WPARAM, LPARAM lParam) {
        g_log.push_back(std::string("load ") + reinterpret_cast<LPCSTR>(lParam));
        return 0;
    }

    // Set in SetUp once the bar exists. OnScore checks it for null because the frame can receive
    // commands before that.
    COXMenuBar* m_pBar = nullptr;
    BOOL m_bPressedDuringCommand = FALSE;

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CRecordingFrame, CMDIFrameWnd)
    ON_WM_ENTERMENULOOP()
    ON_WM_EXITMENULOOP()
    ON_WM_INITMENU()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_OX_SAVEMENUSTATE, &CRecordingFrame::OnSaveState)
    ON_MESSAGE(WM_OX_LOADMENUSTATE, &CRecordingFrame::OnLoadState)
    ON_COMMAND(kScoreCommand, &CRecordingFrame::OnScore)
END_MESSAGE_MAP()
// clang-format on

class MenuBarTest : public ::testing::Test {
protected:
    // The company key includes the process id, so separate runs never share saved menu state, and
    // TearDown deletes the tree so each test starts with none.
    void SetUp() override {
        g_log.clear();
        m_strCompany = "ZmMenuBarTest-" + std::to_string(::GetCurrentProcessId());
        theApp.SetRegistryKey(m_strCompany.c_str());
        theApp.SetCurrentSkin("Office 2003");
        m_pFrame = new CRecordingFrame;
        ASSERT_TRUE(m_mdi.SetUp(new CDocManager, kDocResource, RUNTIME_CLASS(CCallDoc),
                                RUNTIME_CLASS(CMaximizedChild), RUNTIME_CLASS(CCallView), m_pFrame,
                                kMainResource, CSize(800, 500)));
        // The frame's own window menu goes; the bar shows the menus instead.
        m_hFrameMenu = ::GetMenu(m_mdi.m_hFrame);
        ::SetMenu(m_mdi.m_hFrame, nullptr);
        // The frame must allow docking before DockControlBar can dock the bar into it.
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        m_pBar = new COXMenuBar;
        ASSERT_TRUE(m_pBar->Create(m_pFrame, kBarStyle, kBarID));
        m_pBar->EnableDocking(CBRS_ALIGN_ANY, TRUE);
        m_pFrame->DockControlBar(m_pBar);
        m_pFrame->m_pBar = m_pBar;
        m_pFrame->RecalcLayout();
    }
    // The scaffold is torn down first. The frame menu taken off the window in SetUp is not
    // destroyed with the frame, so it is destroyed here.
    void TearDown() override {
        m_mdi.TearDown();
        delete m_pBar;
        if (m_hFrameMenu != nullptr)
            ::DestroyMenu(m_hFrameMenu);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + m_strCompany).c_str());
    }

    // Opens a new document and returns the frame of its first view, or nullptr when the template
    // fails to open one.
    CMDIChildWnd* OpenChild() {
        CDocument* pDoc = m_mdi.m_pTemplate->OpenDocumentFile(nullptr);
        if (pDoc == nullptr)
            return nullptr;
        POSITION pos = pDoc->GetFirstViewPosition();
        return dynamic_cast<CMDIChildWnd*>(pDoc->GetNextView(pos)->GetParentFrame());
    }
    // The document menu on the bar, with a maximised child.
    CMDIChildWnd* ShowDocumentMenu() {
        // The child opens maximised because of CMaximizedChild.
        CMDIChildWnd* pChild = OpenChild();
        if (pChild == nullptr)
            return nullptr;
        ::SetMenu(m_mdi.m_hFrame, nullptr);
        // The bar shows the template's shared menu in place of the frame's own.
        m_pBar->SetMenu(m_mdi.m_pTemplate->m_hMenuShared);
        // The idle update is how the bar notices the maximised child; the restore check later in
        // the file sends it again for the same reason.
        m_pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        m_pFrame->RecalcLayout();
        return pChild;
    }
    HMENU DocumentMenu() const { return m_mdi.m_pTemplate->m_hMenuShared; }

    CMdiScaffold m_mdi;
    CRecordingFrame* m_pFrame = nullptr;
    COXMenuBar* m_pBar = nullptr;
    HMENU m_hFrameMenu = nullptr;
    std::string m_strCompany;
};

// Each coordinate is cast to WORD, so a negative value keeps its low 16 bits in the packed form
// that mouse messages carry.
LPARAM Point(CPoint pt) {
    return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

} // namespace

// Every top-level item should become one button with command id index + 1, dwData equal to the
// index, and the drop-down and auto-size styles.
TEST_F(MenuBarTest, EachTopLevelItemGetsADropDownButtonAndMnemonicsFollowTheTexts) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    const int nCount = ::GetMenuItemCount(DocumentMenu());
    ASSERT_EQ(m_pBar->GetCount(), nCount);
    for (int i = 0; i < nCount; ++i) {
        TBBUTTON button = {};
        m_pBar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(button.idCommand, i + 1);
        EXPECT_EQ(button.fsStyle & (TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE),
                  TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
        EXPECT_EQ(button.dwData, static_cast<DWORD_PTR>(i));
    }
    // "&&" is kept in the text, and an index past the last item gives an empty string.
    EXPECT_STREQ(m_pBar->GetMenuItemText(3), "Save && Exit");
    EXPECT_EQ(m_pBar->GetDefaultTextColor(), ::GetSysColor(COLOR_MENUTEXT));
    EXPECT_STREQ(m_pBar->GetMenuItemText(nCount), "");

    // Mnemonics reach the bar's keys: 'E' for "&Edit"; "Save && Exit" has none,
    // so 'S' is "&Score", a command item, which opens nothing while not surfing.
    struct Case {
        UINT nKey;
        BOOL bConsumed;
    };
    // 'S' is consumed with nothing opened and nothing sent; 'Q' matches no mnemonic and is not
    // consumed.
    const Case cases[] = {{'S', TRUE}, {'Q', FALSE}};
    for (const Case& c : cases) {
        g_log.clear();
        EXPECT_EQ(m_pBar->HandleMenuKey(c.nKey), c.bConsumed) << static_cast<char>(c.nKey);
        EXPECT_EQ(m_pBar->GetOpenItem(), -1);
        EXPECT_EQ(g_log, std::vector<std::string>{});
    }
}

TEST_F(MenuBarTest, SetMenuWithTheShownMenuDoesNothingAndWithNoneHidesTheBar) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    // A marker button survives a SetMenu that does nothing.
    TBBUTTON marker = {-1, 999, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, -1};
    m_pBar->SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&marker));
    const int nCount = m_pBar->GetCount();
    EXPECT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    EXPECT_EQ(m_pBar->GetCount(), nCount);

    // With no menu the bar empties its buttons and, after a frame layout, hides itself.
    EXPECT_TRUE(m_pBar->SetMenu(nullptr));
    m_pFrame->RecalcLayout();
    EXPECT_EQ(m_pBar->GetMenuHandle(), nullptr);
    EXPECT_EQ(m_pBar->GetCount(), 0);
    EXPECT_FALSE(m_pBar->IsWindowVisible());

    // Any menu brings the bar back, with one button per item of that menu.
    EXPECT_TRUE(m_pBar->SetMenu(m_hFrameMenu));
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(m_pBar->IsWindowVisible());
    EXPECT_EQ(m_pBar->GetCount(), ::GetMenuItemCount(m_hFrameMenu));
}

TEST_F(MenuBarTest, ButtonWidthIsTheTextWidthPlusTheSkinsBarItemExtra) {
    struct Case {
        const char* skin;
        int nExtra;
    };
    // Text width plus the skin's extra: a 30-pixel caption gives a 42-pixel button in Classic and
    // a 46-pixel button in the two flat skins.
    const Case cases[] = {{"Classic", 12}, {"Office XP", 16}, {"Office 2003", 16}};
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        ASSERT_TRUE(theApp.SetCurrentSkin(c.skin));
        EXPECT_EQ(m_pBar->GetMenuSkin()->GetMenuMetrics()->BarItemExtra, c.nExtra);
        // Lays the bar out again so the buttons are sized for the skin just chosen.
        m_pBar->CalcFixedLayout(TRUE, TRUE);
        CClientDC dc(m_pBar);
        // Measured with the bar's own font, since that is the font the bar sizes its buttons with.
        CScopedSelect font(dc, m_pBar->GetFont()->GetSafeHandle());
        for (int i = 0; i < m_pBar->GetCount(); ++i) {
            CRect rectText(0, 0, 0, 0);
            dc.DrawText(m_pBar->GetMenuItemText(i), &rectText, DT_CALCRECT | DT_SINGLELINE);
            CRect rectButton;
            m_pBar->GetItemRect(i, &rectButton);
            EXPECT_EQ(rectButton.Width(), rectText.Width() + c.nExtra) << i;
        }
    }
}

namespace {

// The widths the bar sets, seen by a hook on the messages sent to its window.
HWND g_hWatchedBar = nullptr;
// Counted by the hook below and reset before each check.
int g_nWidthsSet = 0;

// A WH_CALLWNDPROC hook sees sent messages before the window procedure does. Only
// TB_SETBUTTONINFOA calls that set TBIF_SIZE on the watched bar count.
LRESULT CALLBACK CountWidthsSet(int nCode, WPARAM wParam, LPARAM lParam) {
    const auto* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMessage->hwnd == g_hWatchedBar &&
        pMessage->message == TB_SETBUTTONINFOA &&
        (reinterpret_cast<const TBBUTTONINFOA*>(pMessage->lParam)->dwMask & TBIF_SIZE) != 0)
        ++g_nWidthsSet;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// Every layout measures the buttons: the toolbar invalidates a button whose
// width is set even to the width it has, so only widths that change are set.
TEST_F(MenuBarTest, ALayoutSetsOnlyTheButtonWidthsThatChange) {
    // The RecalcLayout here settles the widths, so the CalcFixedLayout below should set none.
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    m_pFrame->RecalcLayout();
    g_hWatchedBar = m_pBar->m_hWnd;
    g_nWidthsSet = 0;
    HHOOK hHook =
        ::SetWindowsHookExA(WH_CALLWNDPROC, CountWidthsSet, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hHook, nullptr);
    m_pBar->CalcFixedLayout(TRUE, TRUE);
    EXPECT_EQ(g_nWidthsSet, 0);

    // A larger font widens every button.
    CRect rectBefore;
    m_pBar->GetItemRect(0, &rectBefore);
    const HGDIOBJ hMenuFont = m_pBar->GetFont()->GetSafeHandle();
    LOGFONT logFont = {};
    ::GetObjectA(hMenuFont, sizeof logFont, &logFont);
    // Doubling lfHeight doubles the font size whatever its sign, so every caption gets wider.
    logFont.lfHeight *= 2;
    CFont fontLarge;
    ASSERT_TRUE(fontLarge.CreateFontIndirect(&logFont));
    m_pBar->SetFont(&fontLarge, FALSE);
    m_pBar->CalcFixedLayout(TRUE, TRUE);
    // Each button's width changes, so each is set exactly once.
    EXPECT_EQ(g_nWidthsSet, m_pBar->GetCount());
    CRect rectAfter;
    m_pBar->GetItemRect(0, &rectAfter);
    EXPECT_GT(rectAfter.Width(), rectBefore.Width());
    ::UnhookWindowsHookEx(hHook);
    g_hWatchedBar = nullptr;
    // The menu font goes back before fontLarge is destroyed at the end of the scope, so the bar
    // never keeps a deleted font.
    m_pBar->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hMenuFont), FALSE);
}

// Opening a child maximised gives the bar the child's icon and a close button.
TEST_F(MenuBarTest, MaximisedChildShowsItsIconAndTheButtonsTakeTheirSpace) {
    CMDIChildWnd* pChild = ShowDocumentMenu();
    ASSERT_NE(pChild, nullptr);
    EXPECT_NE(m_pBar->GetIcon(), nullptr);
    EXPECT_FALSE(m_pBar->GetCloseRect().IsRectEmpty());

    struct Case {
        int nHeight;
        DWORD dwBoxes; // WS_MINIMIZEBOX | WS_MAXIMIZEBOX kept on the child
        int nReserve;
        CRect rectClose; // relative to the window's right edge (x) and top (y)
        bool bRestore;
    };
    // Reserve = 2 + buttons × size + 6, where size is 18 at heights 24 and 18, and 14 at height
    // 14. At height 24 with both boxes that is 2 + 54 + 6 = 62; with no box only close remains:
    // 26. One box is enough to show all three buttons.
    const Case cases[] = {
        {24, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 2 + 3 * 18 + 6, {-20, 5, -4, 19}, true},
        {24, 0, 2 + 18 + 6, {-20, 5, -4, 19}, false},
        {18, WS_MAXIMIZEBOX, 2 + 3 * 18 + 6, {-20, 2, -4, 16}, true},
        {14, WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 2 + 3 * 14 + 6, {-16, 2, -4, 12}, true},
        {14, 0, 2 + 14 + 6, {-16, 2, -4, 12}, false},
    };
    // Saved so the child's style can be put back after the cases.
    const DWORD dwOriginal = pChild->GetStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nHeight) + " boxes " + std::to_string(c.dwBoxes));
        ::SetWindowLongA(
            pChild->m_hWnd, GWL_STYLE,
            static_cast<LONG>((dwOriginal & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | c.dwBoxes));
        // The bar is sized to 300 wide for each case, so the close rectangle is the right edge
        // plus the table's offsets.
        m_pBar->SetWindowPos(nullptr, 0, 0, 300, c.nHeight,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        CRect rectReserve(0, 0, 0, 0);
        m_pBar->CalcReservedBorders(rectReserve, TRUE);
        EXPECT_EQ(rectReserve, CRect(0, 0, c.nReserve, 0));
        // At height 24 the close rectangle is 280..296 across and 5..19 down; at height 14 it is
        // 284..296 across and 2..12 down.
        EXPECT_EQ(m_pBar->GetCloseRect(), CRect(300 + c.rectClose.left, c.rectClose.top,
                                                300 + c.rectClose.right, c.rectClose.bottom));
        if (c.bRestore) {
            // Restore sits 18 pixels left of close, and minimize sits 16 pixels left of restore,
            // at every height.
            CRect rectRestore = m_pBar->GetCloseRect();
            rectRestore.OffsetRect(-18, 0);
            EXPECT_EQ(m_pBar->GetRestoreRect(), rectRestore);
            rectRestore.OffsetRect(-16, 0);
            EXPECT_EQ(m_pBar->GetMinimizeRect(), rectRestore);
        } else {
            EXPECT_TRUE(m_pBar->GetRestoreRect().IsRectEmpty());
            EXPECT_TRUE(m_pBar->GetMinimizeRect().IsRectEmpty());
        }
        // Hit tests in window coordinates.
        EXPECT_EQ(m_pBar->HitTest(m_pBar->GetCloseRect().CenterPoint(), OX_MENUBAR_HT_WINDOW),
                  OX_MENUBAR_CLOSE);
        if (c.bRestore) {
            EXPECT_EQ(m_pBar->HitTest(m_pBar->GetRestoreRect().CenterPoint(), OX_MENUBAR_HT_WINDOW),
                      OX_MENUBAR_RESTORE);
            EXPECT_EQ(
                m_pBar->HitTest(m_pBar->GetMinimizeRect().CenterPoint(), OX_MENUBAR_HT_WINDOW),
                OX_MENUBAR_MINIMIZE);
        }
    }
    ::SetWindowLongA(pChild->m_hWnd, GWL_STYLE, static_cast<LONG>(dwOriginal));

    // Restored, the child has no icon or buttons on the bar.
    pChild->MDIRestore();
    // After the restore, the idle update clears the icon, the reserve and the close rectangle.
    m_pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(m_pBar->GetIcon(), nullptr);
    CRect rectReserve(0, 0, 0, 0);
    m_pBar->CalcReservedBorders(rectReserve, TRUE);
    EXPECT_TRUE(rectReserve.IsRectNull());
    EXPECT_TRUE(m_pBar->GetCloseRect().IsRectEmpty());
}

TEST_F(MenuBarTest, HitTestAnswersButtonsInEveryKindOfCoordinates) {
    ASSERT_NE(ShowDocumentMenu(), nullptr);
    CRect rectButton;
    m_pBar->GetItemRect(1, &rectButton);
    CPoint ptClient = rectButton.CenterPoint();
    CPoint ptScreen = ptClient;
    m_pBar->ClientToScreen(&ptScreen);
    CRect rectWindow;
    m_pBar->GetWindowRect(&rectWindow);
    EXPECT_EQ(m_pBar->HitTest(ptClient, OX_MENUBAR_HT_CLIENT), 1);
    // The same button answers in client, screen and window coordinates. Window coordinates are
    // screen coordinates minus the window's top-left.
    EXPECT_EQ(m_pBar->HitTest(ptScreen, OX_MENUBAR_HT_SCREEN), 1);
    EXPECT_EQ(m_pBar->HitTest(ptScreen - rectWindow.TopLeft(), OX_MENUBAR_HT_WINDOW), 1);
    EXPECT_EQ(m_pBar->HitTest(CPoint(-500, -500), OX_MENUBAR_HT_CLIENT), OX_MENUBAR_NONE);
    // The icon, once drawn, and its item rectangle.
    m_pBar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    const CRect rectIcon = m_pBar->GetIconRect();
    ASSERT_FALSE(rectIcon.IsRectEmpty());
    EXPECT_EQ(m_pBar->HitTest(rectIcon.CenterPoint(), OX_MENUBAR_HT_WINDOW), OX_MENUBAR_ICON);
    // Over the icon, the non-client hit test answers HTCAPTION, so a press there comes as
    // WM_NCLBUTTONDOWN.
    EXPECT_EQ(
        m_pBar->SendMessage(WM_NCHITTEST, 0, Point(rectIcon.CenterPoint() + rectWindow.TopLeft())),
        HTCAPTION);
    // A press on the icon asks for the child's system menu (item n).
    m_pBar->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION,
                        Point(rectIcon.CenterPoint() + rectWindow.TopLeft()));
    // The open request is posted, not handled at once. Removing it here keeps the system menu from
    // opening during the test.
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, m_pBar->m_hWnd, WM_OX_MENUBAR_OPENITEM, WM_OX_MENUBAR_OPENITEM,
                               PM_REMOVE));
    EXPECT_EQ(static_cast<int>(msg.wParam), m_pBar->GetCount());
    CRect rectItem;
    // The icon's menu item rectangle, mapped to the screen, is the icon rectangle shifted by the
    // window's top-left.
    ASSERT_TRUE(m_pBar->GetMenuItemRect(m_pBar->GetCount(), &rectItem));
    m_pBar->ClientToScreen(&rectItem);
    EXPECT_EQ(rectItem, rectIcon + rectWindow.TopLeft());
}

TEST_F(MenuBarTest, OleDragsAreHandledAndRefused) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    const UINT messages[] = {SHBDTM_DRAGENTER, SHBDTM_DRAGOVER, SHBDTM_DROP};
    for (UINT nMsg : messages) {
        SHBDROPTARGETACTION action;
        action.pWnd = m_pBar;
        action.result = DROPEFFECT_COPY;
        // Every drag message is reported as handled, and the effect is changed from copy to none.
        EXPECT_NE(m_pBar->SendMessage(nMsg, 0, reinterpret_cast<LPARAM>(&action)), 0) << nMsg;
        EXPECT_EQ(action.result, static_cast<DROPEFFECT>(DROPEFFECT_NONE)) << nMsg;
    }
    EXPECT_FALSE(m_pBar->IsDragDropOperation()); // the drop ended it
}

TEST_F(MenuBarTest, FloatingBarKeepsNoWindowCommandsAndItsCaption) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    m_pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(COXSizableMiniDockFrameWnd);
    // The sizable mini frame class set just before is the one FloatControlBar uses to host the
    // floating bar.
    m_pFrame->FloatControlBar(m_pBar, CPoint(200, 200), CBRS_ALIGN_TOP);
    ASSERT_TRUE(m_pBar->IsFloating());
    CFrameWnd* pMiniFrame = m_pBar->GetParentFrame();
    ASSERT_NE(pMiniFrame, nullptr);
    HMENU hSysMenu = ::GetSystemMenu(pMiniFrame->m_hWnd, FALSE);
    ASSERT_NE(hSysMenu, nullptr);
    // The floating frame's system menu is left with no items.
    EXPECT_EQ(::GetMenuItemCount(hSysMenu), 0);
    CString strCaption;
    m_pBar->GetWindowText(strCaption);
    EXPECT_STREQ(strCaption, "Menu");
}

TEST_F(MenuBarTest, PressingCloseAndReleasingOverRestoreRestoresTheChild) {
    CMDIChildWnd* pChild = ShowDocumentMenu();
    ASSERT_NE(pChild, nullptr);
    // Drawing the frame first gives the MDI button rectangles their final places.
    m_pBar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    CRect rectWindow;
    m_pBar->GetWindowRect(&rectWindow);
    const CPoint ptClose = m_pBar->GetCloseRect().CenterPoint() + rectWindow.TopLeft();
    m_pBar->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, Point(ptClose));
    EXPECT_EQ(m_pBar->GetPressedMDIButton(), OX_MENUBAR_CLOSE);
    // The press captures the mouse, so later moves reach the bar wherever they happen.
    EXPECT_EQ(::GetCapture(), m_pBar->m_hWnd);

    // The pressed button follows the cursor (client coordinates of the bar).
    CPoint ptRestore = m_pBar->GetRestoreRect().CenterPoint() + rectWindow.TopLeft();
    m_pBar->ScreenToClient(&ptRestore);
    // The move comes in the bar's client coordinates, unlike the window coordinates of the press.
    m_pBar->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(ptRestore));
    EXPECT_EQ(m_pBar->GetPressedMDIButton(), OX_MENUBAR_RESTORE);
    m_pBar->SendMessage(WM_LBUTTONUP, 0, Point(ptRestore));
    EXPECT_EQ(m_pBar->GetPressedMDIButton(), OX_MENUBAR_NONE);
    // The release ends the press and gives up capture.
    EXPECT_EQ(::GetCapture(), nullptr);
    // Pending messages are pumped before the child's state is checked.
    PumpPending();
    BOOL bMaximized = TRUE;
    EXPECT_EQ(m_pFrame->MDIGetActive(&bMaximized), pChild);
    EXPECT_FALSE(bMaximized);
}

TEST_F(MenuBarTest, ATopLevelCommandItemSendsItsCommandWithItsButtonPressed) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    const int nScore = 2;
    ASSERT_EQ(::GetMenuItemID(DocumentMenu(), nScore), kScoreCommand);
    g_log.clear();
    NMTOOLBARA notify = {};
    notify.hdr.hwndFrom = m_pBar->m_hWnd;
    notify.hdr.idFrom = kBarID;
    notify.hdr.code = TBN_DROPDOWN;
    // Button ids are item indexes + 1, so the Score item at index 2 is button 3.
    notify.iItem = nScore + 1;
    CWnd* pParent = m_pBar->GetParent();
    pParent->SendMessage(WM_NOTIFY, kBarID, reinterpret_cast<LPARAM>(&notify));
    // Only the command and the end of the bar's loop are logged, with no popup or selection
    // messages.
    EXPECT_EQ(g_log, (std::vector<std::string>{"command 32300", "exit 0"}));
    EXPECT_TRUE(m_pFrame->m_bPressedDuringCommand);
    // After the command, the button is released and neither the open item nor the just-closed item
    // stays set.
    EXPECT_EQ(m_pBar->SendMessage(TB_ISBUTTONPRESSED, nScore + 1), 0);
    EXPECT_EQ(m_pBar->GetOpenItem(), -1);
    EXPECT_EQ(m_pBar->GetJustClosedItem(), -1);

    // The press on the button whose popup it just closed opens nothing.
    m_pBar->SetJustClosedItem(0);
    // Button 1 is item 0, the item marked as just closed.
    notify.iItem = 1;
    pParent->SendMessage(WM_NOTIFY, kBarID, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(m_pBar->GetJustClosedItem(), -1);
    MSG msg;
    // PM_NOREMOVE only looks, so nothing is taken from the queue when the check fails.
    EXPECT_FALSE(::PeekMessageA(&msg, m_pBar->m_hWnd, WM_OX_MENUBAR_OPENITEM,
                                WM_OX_MENUBAR_OPENITEM, PM_NOREMOVE));
    // Any other press on a popup item posts the open message.
    pParent->SendMessage(WM_NOTIFY, kBarID, reinterpret_cast<LPARAM>(&notify));
    ASSERT_TRUE(::PeekMessageA(&msg, m_pBar->m_hWnd, WM_OX_MENUBAR_OPENITEM, WM_OX_MENUBAR_OPENITEM,
                               PM_REMOVE));
    // The posted wParam is the item index, 0, not the button id.
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(MenuBarTest, PostedOpenMessageOpensThePopupAndAPostedEscClosesFocus) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    bool bSeenOpen = false, bSeenPressed = false;
    // The script step runs while the popup is open. It records what the bar shows and then posts
    // Esc to close the popup.
    CUiScript script({
        [&] {
            bSeenOpen = m_pBar->GetOpenItem() == 1 && m_pBar->IsPopupOpen();
            bSeenPressed = m_pBar->SendMessage(TB_ISBUTTONPRESSED, 2) != 0;
            ::PostMessageA(m_pBar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            return true;
        },
    });
    // Only the last queued open message counts.
    g_log.clear();
    m_pBar->PostMessage(WM_OX_MENUBAR_OPENITEM, 0);
    m_pBar->PostMessage(WM_OX_MENUBAR_OPENITEM, 1);
    // Pumping goes on until the script has run and the popup has closed, so the log is complete
    // before it is compared.
    PumpUntil([&] { return script.Finished() && !m_pBar->IsPopupOpen(); });
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bSeenOpen);
    EXPECT_TRUE(bSeenPressed);
    EXPECT_EQ(m_pBar->GetOpenItem(), -1);
    EXPECT_EQ(m_pBar->SendMessage(TB_ISBUTTONPRESSED, 2), 0);
    // The bar's loop (wParam 0) around the platform's own popup loop (wParam 1).
    const std::vector<std::string> expected = {"enter 0", "init", "select 1 0x90", // the bar
                                               "enter 1", "init", "select 0 0xffff",
                                               "exit 1", // TrackPopupMenu
                                               "exit 0"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(MenuBarTest, WithAnOrganizerThePopupIsTrackedAsABitmapMenuFocus) {
    // Made and destroyed while the frame lives, as the main frame's member is.
    std::unique_ptr<COXBitmapMenuOrganizer> pOrganizer(new COXBitmapMenuOrganizer);
    // Attached before SetMenu, so the organizer is in place when the popup opens.
    ASSERT_TRUE(pOrganizer->AttachFrameWnd(m_pFrame));
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    HMENU hEdit = ::GetSubMenu(DocumentMenu(), 1);
    bool bBitmapMenu = false;
    CUiScript script({
        [&] {
            // During tracking, the Edit popup's handle maps to a permanent COXBitmapMenu object.
            bBitmapMenu =
                dynamic_cast<COXBitmapMenu*>(CMenu::FromHandlePermanent(hEdit)) != nullptr;
            ::PostMessageA(m_pBar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            return true;
        },
    });
    m_pBar->PostMessage(WM_OX_MENUBAR_OPENITEM, 1);
    PumpUntil([&] { return script.Finished() && !m_pBar->IsPopupOpen(); });
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(bBitmapMenu);
    EXPECT_EQ(m_pBar->GetOpenItem(), -1);
    // Reset explicitly, so the organizer goes before TearDown destroys the frame.
    pOrganizer.reset();
}

TEST_F(MenuBarTest, GrayedItemOpensNoPopup) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    ::EnableMenuItem(DocumentMenu(), 4, MF_BYPOSITION | MF_GRAYED); // "&Disabled"
    g_log.clear();
    // A grayed item is only recorded as pending: it opens nothing and sends no message.
    m_pBar->TrackItemPopup(4);
    EXPECT_EQ(m_pBar->GetOpenItem(), -1);
    EXPECT_EQ(m_pBar->GetPendingItem(), 4);
    EXPECT_EQ(g_log, std::vector<std::string>{});
}

TEST_F(MenuBarTest, SurfingCannotStartWhileAPopupIsOpenAndSaysSo) {
    CTempFolder folder;
    const std::string log = folder.File("trace.log");
    // The trace goes to a file in the temporary folder at full level, so the refusal message can
    // be read back.
    g_TraceLog.SetPath(log.c_str(), "");
    g_TraceLog.SetLevel(CTraceLog::LEVEL_ALL);
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    // Sets the open item directly, so the bar acts as if a popup were showing without running a
    // menu loop.
    m_pBar->SetOpenItem(0);
    EXPECT_FALSE(m_pBar->SetSurfingMode(TRUE, 0));
    EXPECT_FALSE(m_pBar->IsInSurfingMode());
    m_pBar->SetOpenItem(-1);
    // Tracing is turned off and the path cleared before the file is read and before the folder
    // goes away.
    g_TraceLog.SetLevel(CTraceLog::LEVEL_OFF);
    g_TraceLog.SetPath("", "");
    EXPECT_NE(
        ReadWholeFile(log).find("COXMenuBar::SetSurfingMode: Cannot be set in the surfing mode "
                                "while displaying popup menus"),
        std::string::npos);
}

TEST_F(MenuBarTest, AltAloneSurfsAndArrowsWrapFocus) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    const int nCount = m_pBar->GetCount();
    g_log.clear();
    // Key 0 stands for Alt pressed alone. It starts surfing on the first item and enters the bar's
    // menu loop.
    EXPECT_TRUE(m_pBar->HandleMenuKey(0));
    EXPECT_TRUE(m_pBar->IsInSurfingMode());
    EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter 0", "init", "select 0 0x90"}));

    struct Step {
        UINT nKey;
        int nHot;
    };
    // Left from item 0 wraps to the last item, and right from the last item wraps back to 0.
    const Step steps[] = {{VK_LEFT, nCount - 1}, {VK_RIGHT, 0}, {VK_RIGHT, 1}};
    for (const Step& s : steps) {
        EXPECT_TRUE(m_pBar->HandleMenuKey(s.nKey));
        EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), s.nHot);
    }
    // A mnemonic with Ctrl held is not the bar's.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks Ctrl as down in this thread's key state, which is what the bar reads.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_FALSE(m_pBar->HandleMenuKey('E'));
    // Ctrl is released again so later keys and tests see a clean key state.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);

    g_log.clear();
    // A second Alt ends surfing, clears the hot item and leaves the loop.
    EXPECT_TRUE(m_pBar->HandleMenuKey(0));
    EXPECT_FALSE(m_pBar->IsInSurfingMode());
    EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), -1);
    EXPECT_EQ(g_log, std::vector<std::string>{"exit 0"});
}

TEST_F(MenuBarTest, WithTheChildsIconRightWrapsThroughTheIconFocus) {
    ASSERT_NE(ShowDocumentMenu(), nullptr);
    const int nCount = m_pBar->GetCount();
    ASSERT_TRUE(m_pBar->SetSurfingMode(TRUE, nCount - 1));
    // With a maximised child, the item after the last button is the icon, at index nCount.
    EXPECT_EQ(m_pBar->GetNextItem(nCount - 1, TRUE), nCount); // the icon
    EXPECT_TRUE(m_pBar->HandleMenuKey(VK_RIGHT));
    EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), -1); // the icon is no button
    // Right from the icon wraps to button 0.
    EXPECT_TRUE(m_pBar->HandleMenuKey(VK_RIGHT));
    EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), 0);
    EXPECT_TRUE(m_pBar->HandleMenuKey(VK_ESCAPE));
    EXPECT_FALSE(m_pBar->IsInSurfingMode());
}

TEST_F(MenuBarTest, EnterWhileSurfingOpensTheHotItemFocus) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    ASSERT_TRUE(m_pBar->SetSurfingMode(TRUE, 1));
    int nOpened = -1;
    BOOL bSurfingWhileOpen = TRUE;
    CUiScript script({
        [&] {
            // Captured while the popup of item 1 is open. Surfing is off for as long as the popup
            // is shown.
            nOpened = m_pBar->GetOpenItem();
            bSurfingWhileOpen = m_pBar->IsInSurfingMode();
            ::PostMessageA(m_pBar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            return true;
        },
    });
    EXPECT_TRUE(m_pBar->HandleMenuKey(VK_RETURN)); // returns once the popup has closed
    // Drains any messages left after HandleMenuKey returns.
    PumpUntil([&] { return script.Finished(); });
    EXPECT_EQ(nOpened, 1);
    EXPECT_FALSE(bSurfingWhileOpen);
    EXPECT_EQ(m_pBar->GetOpenItem(), -1);
}

TEST_F(MenuBarTest, RightInAnOpenPopupOpensTheNextItemsAndEscReturnsToSurfingFocus) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    std::vector<int> opened;
    BOOL bRightUsed = FALSE, bEscUsed = TRUE;
    CUiScript script({
        [&] {
            // The first popup belongs to item 0. Right moves on to the next item's popup.
            opened.push_back(m_pBar->GetOpenItem());
            bRightUsed = m_pBar->HandleMenuKey(VK_RIGHT);
            return true;
        },
        [&] {
            // Waits, returning false, until the popup of item 1 has opened.
            if (m_pBar->GetOpenItem() != 1)
                return false;
            opened.push_back(1);
            bEscUsed = m_pBar->HandleMenuKey(VK_ESCAPE);
            ::PostMessageA(m_pBar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            return true;
        },
    });
    m_pBar->PostMessage(WM_OX_MENUBAR_OPENITEM, 0);
    PumpUntil([&] { return script.Finished() && !m_pBar->IsPopupOpen(); });
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(opened, (std::vector<int>{0, 1}));
    EXPECT_TRUE(bRightUsed);
    EXPECT_FALSE(bEscUsed); // the popup closes itself
    EXPECT_TRUE(m_pBar->IsInSurfingMode());
    EXPECT_EQ(m_pBar->SendMessage(TB_GETHOTITEM), 1);
    // Ends surfing so TearDown finds no loop open.
    m_pBar->SetSurfingMode(FALSE, -1);
}

// ---- saved menu state

TEST_F(MenuBarTest, AMenuSavedWithoutADocumentComesBackFromMenuDefault) {
    // What an earlier run saved: a menu whose Window popup held the MDI list.
    HMENU hSaved = ::CreateMenu();
    // The File popup has one plain command, so it comes back unchanged.
    HMENU hFile = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, 57600, "&New");
    ::AppendMenuA(hSaved, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&File");
    // The Window popup holds a command, a separator and a window-list entry.
    HMENU hWindow = ::CreatePopupMenu();
    ::AppendMenuA(hWindow, MF_STRING, 57650, "&Cascade");
    ::AppendMenuA(hWindow, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hWindow, MF_STRING, 0xFF00, "&1 Call1");
    ::AppendMenuA(hSaved, MF_POPUP, reinterpret_cast<UINT_PTR>(hWindow), "&Window");
    // The same item serialization that the bar reads from the profile.
    std::vector<BYTE> bytes;
    ASSERT_TRUE(OXMenuItemsToBytes(hSaved, bytes));
    ::DestroyMenu(hSaved);
    // Saved under Menu_Default together with its size, the section that a menu shown without a
    // document loads from.
    ASSERT_TRUE(theApp.WriteProfileBinary("Menu_Default", "MenuItems", bytes.data(),
                                          static_cast<UINT>(bytes.size())));
    ASSERT_TRUE(
        theApp.WriteProfileInt("Menu_Default", "MenuDataSize", static_cast<int>(bytes.size())));

    // A one-item menu. The saved items should replace its contents.
    HMENU hMenu = ::CreateMenu();
    ::AppendMenuA(hMenu, MF_STRING, 1, "&Only");
    ASSERT_TRUE(m_pBar->SetMenu(hMenu));
    EXPECT_EQ(g_log, std::vector<std::string>{"load Menu_Default"});
    // The loaded items replace the single "&Only" item, giving File and Window.
    ASSERT_EQ(::GetMenuItemCount(hMenu), 2);
    EXPECT_EQ(m_pBar->GetCount(), 2);
    EXPECT_STREQ(m_pBar->GetMenuItemText(1), "&Window");
    // Back without the window entries and the separator before them, and that
    // popup is the window menu for the frame.
    HMENU hLoadedWindow = ::GetSubMenu(hMenu, 1);
    EXPECT_EQ(::GetMenuItemCount(hLoadedWindow), 1);
    EXPECT_EQ(::GetMenuItemID(hLoadedWindow, 0), 57650u);
    EXPECT_EQ(m_pBar->GetWindowMenu(), hLoadedWindow);
    // The bar lets go of the menu before it is destroyed.
    m_pBar->SetMenu(nullptr);
    ::DestroyMenu(hMenu);
}

TEST_F(MenuBarTest, DamagedProfileDataLeavesTheMenuAsItWas) {
    std::vector<BYTE> bytes;
    ASSERT_TRUE(OXMenuItemsToBytes(DocumentMenu(), bytes));
    struct Case {
        const char* what;
        UINT nBytes;
        int nRecorded;
    };
    // Two ways the saved data can be damaged: a recorded size larger than the data, or data cut 3
    // bytes short with a matching size.
    const Case cases[] = {
        {"size recorded larger", static_cast<UINT>(bytes.size()),
         static_cast<int>(bytes.size()) + 1},
        {"cut short", static_cast<UINT>(bytes.size()) - 3, static_cast<int>(bytes.size()) - 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        theApp.WriteProfileBinary("Menu_Default", "MenuItems", bytes.data(), c.nBytes);
        theApp.WriteProfileInt("Menu_Default", "MenuDataSize", c.nRecorded);
        // A fresh bar for each case, so no section counts as already loaded.
        COXMenuBar bar;
        ASSERT_TRUE(bar.Create(m_pFrame, kBarStyle, kBarID + 1));
        g_log.clear();
        HMENU hMenu = ::CreateMenu();
        ::AppendMenuA(hMenu, MF_STRING, 1, "&Only");
        ASSERT_TRUE(bar.SetMenu(hMenu));
        // The load is tried and logged, but the menu keeps its single item.
        EXPECT_EQ(::GetMenuItemCount(hMenu), 1);
        EXPECT_EQ(bar.GetCount(), 1);
        EXPECT_EQ(g_log, std::vector<std::string>{"load Menu_Default"});
        bar.DestroyWindow();
        ::DestroyMenu(hMenu);
    }
}

TEST_F(MenuBarTest, AChangedMenuIsSavedWhenReplacedAndLoadedOncePerTemplate) {
    // With a document open, the template's menu uses the document's section.
    ASSERT_NE(OpenChild(), nullptr);
    g_log.clear();
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    EXPECT_EQ(g_log, std::vector<std::string>{"load Menu_CCallDoc"});
    m_pBar->MarkMenuChanged();
    g_log.clear();
    ASSERT_TRUE(m_pBar->SetMenu(m_hFrameMenu)); // the template's menu already loaded one
    EXPECT_EQ(g_log, std::vector<std::string>{"save Menu_CCallDoc"});
    // The saved size is now positive under the document's section.
    EXPECT_GT(static_cast<int>(theApp.GetProfileInt("Menu_CCallDoc", "MenuDataSize", -1)), 0);
    g_log.clear();
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu())); // loaded before: not again, not saved
    EXPECT_EQ(g_log, std::vector<std::string>{});

    // Replaced after its last document closed, the menu still saves under its
    // document's section, not over the default menu's.
    m_pBar->MarkMenuChanged();
    // Closes every document, so the next menu has no document behind it.
    m_mdi.m_pDocManager->CloseAllDocuments(FALSE);
    g_log.clear();
    ASSERT_TRUE(m_pBar->SetMenu(m_hFrameMenu)); // first shown without a document: loads
    EXPECT_EQ(g_log, (std::vector<std::string>{"save Menu_CCallDoc", "load Menu_Default"}));
    // Nothing is written under Menu_Default, so the default's saved size stays unset at -1.
    EXPECT_EQ(static_cast<int>(theApp.GetProfileInt("Menu_Default", "MenuDataSize", -1)), -1);
}

// ---- how it looks

// The item of an open popup is drawn under the item window's light gradient:
// its text keeps the menu-text colour there instead of the highlight text.
TEST_F(MenuBarTest, TheOpenItemKeepsTheMenuTextColourInTheFlatSkins) {
    ASSERT_TRUE(m_pBar->SetMenu(DocumentMenu()));
    for (const char* pszSkin : {"Office XP", "Office 2003"}) {
        theApp.SetCurrentSkin(pszSkin);
        // Marks item 0 as open and presses its button, id 1, as if its popup were showing.
        m_pBar->SetOpenItem(0);
        m_pBar->SendMessage(TB_PRESSBUTTON, 1, TRUE);
        TBBUTTON button = {};
        ASSERT_TRUE(m_pBar->SendMessage(TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&button)));
        CRect rect;
        m_pBar->SendMessage(TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
        // The canvas is filled with a gray that neither text colour should match, so only drawn
        // pixels are counted.
        CCanvas canvas(rect.right + 4, rect.bottom + 4, RGB(128, 128, 128));
        auto* pSkin = dynamic_cast<COXToolbarSkinXP*>(m_pBar->GetToolbarSkin());
        ASSERT_NE(pSkin, nullptr) << pszSkin;
        // Drawn straight onto the canvas with the skin's own button drawing.
        pSkin->DrawButton(&canvas.dc, button, rect, m_pBar, FALSE);
        EXPECT_GT(canvas.Count(::GetSysColor(COLOR_MENUTEXT), rect), 0) << pszSkin;
        EXPECT_EQ(canvas.Count(::GetSysColor(COLOR_HIGHLIGHTTEXT), rect), 0) << pszSkin;
        // The pressed state and the open item are cleared before the next skin.
        m_pBar->SendMessage(TB_PRESSBUTTON, 1, FALSE);
        m_pBar->SetOpenItem(-1);
    }
}

TEST_F(MenuBarTest, MaximisedChildIconAndButtonsInOffice2003Screen) {
    ASSERT_TRUE(theApp.SetCurrentSkin("Office 2003"));
    ASSERT_NE(ShowDocumentMenu(), nullptr);
    m_pFrame->RedrawWindow(
        nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Settles pending drawing before the screen is captured.
    Settle();
    CRect rectBar;
    m_pBar->GetWindowRect(&rectBar);
    ASSERT_TRUE(SaveScreenPng(rectBar, "menubar_mdi_office2003.png"));
    CRect rectFrameTop;
    m_pFrame->GetWindowRect(&rectFrameTop);
    rectFrameTop.bottom = rectBar.bottom + 40;
    ASSERT_TRUE(SaveScreenPng(rectFrameTop, "menubar_mdi_office2003_frame.png"));
    // The close button shows its glyph: more than one colour in its square.
    const CRect rectClose = m_pBar->GetCloseRect();
    ASSERT_FALSE(rectClose.IsRectEmpty());
    CCanvas canvas(rectBar.Width(), rectBar.Height());
    CaptureScreen(canvas, rectBar);
    const COLORREF crCorner = canvas.dc.GetPixel(rectClose.left + 1, rectClose.top + 1);
    const int nCornerColour = canvas.Count(crCorner, rectClose);
    // A single-coloured square would match the corner colour in all of its width × height pixels.
    EXPECT_LT(nCornerColour, rectClose.Width() * rectClose.Height());
    // So does the icon.
    const CRect rectIcon = m_pBar->GetIconRect();
    ASSERT_FALSE(rectIcon.IsRectEmpty());
    const COLORREF crIconCorner = canvas.dc.GetPixel(rectIcon.left, rectIcon.top);
    // The icon's area is checked the same way, from its top-left pixel.
    EXPECT_LT(canvas.Count(crIconCorner, rectIcon), rectIcon.Width() * rectIcon.Height());
}
