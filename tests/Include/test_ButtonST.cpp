// Tests of CButtonST: the automatic darker and grey icons, where the image and
// caption go for each alignment, the setters' answers, the check-box mode, the
// default button, the focus when a button is disabled, the tooltip, and hover
// and double clicks under the real mouse.
#include "native/gtest.h"

#include "ButtonST.h"
#include "CallListRes.h"
#include "PlayerRes.h"
#include "resource.h"

#include "tests/app/BasesTestIcons.h"
#include "tests/app/BasesTestIds.h"
#include "tests/app/SmallDialogsTestKit.h"
#include "tests/support/AnsweringApp.h"
#include "tests/support/Canvas.h"
#include "tests/support/ColorCheck.h"
#include "tests/support/SyntheticInput.h"
#include "tests/support/UiScript.h"

#include <string>

namespace {

// The one application object for this file; AfxGetResourceHandle, used by the icon tests, belongs
// to it.
CAnsweringApp theApp;

using smalldlg::PumpTranslated;
using smalldlg::PumpTranslatedUntil;

// Chosen so darkening and greying give whole numbers: 200, 100, 40 less a quarter is 150, 75, 30.
const COLORREF kOrange = RGB(200, 100, 40);
const COLORREF kBlack = RGB(0, 0, 0);
// Edge in pixels of the test icons, and the image size in the layout table.
const int kIconSize = 16;

// The button with its layout and state in reach.
class CProbeButton : public CButtonST {
public:
    using CButtonST::PrepareImageRect;
    CToolTipCtrl& Tip() { return m_ToolTip; }
    // The inside icon as made so far, without making it.
    HICON MadeInsideIcon() const { return m_csIcons[0].hIcon; }
    // Sets the hover flag directly, so a redraw takes the hovered path without real mouse input.
    void SetHovered(BOOL bHovered) { m_bMouseOnButton = bHovered; }
};

// A white top-level window that counts the clicks its buttons report.
class CClickHost : public smalldlg::CHostWnd {
public:
    int m_nClicks = 0;

protected:
    afx_msg void OnClicked(UINT) { ++m_nClicks; }
    DECLARE_MESSAGE_MAP()
};

// The range covers every non-zero control id, so any button on the host counts, whatever id
// MakeButton gave it.
BEGIN_MESSAGE_MAP(CClickHost, smalldlg::CHostWnd)
ON_CONTROL_RANGE(BN_CLICKED, 1, 0xFFFF, &CClickHost::OnClicked)
END_MESSAGE_MAP()

class ButtonSTTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_host.Make("Image buttons", CRect(40, 40, 440, 300))); }

    // A button made from a template style and subclassed, as data exchange does.
    void MakeButton(CButtonST& button, DWORD dwType, UINT nID, const CRect& rect,
                    const char* pszText = "") {
        // Created through the plain API as a BUTTON of the given type, and only then subclassed.
        // The button object meets a style it did not choose, as with a dialog template. The
        // check-box and default-button tests depend on that original type.
        HWND hWnd =
            ::CreateWindowExA(0, "BUTTON", pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwType,
                              rect.left, rect.top, rect.Width(), rect.Height(), m_host.m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                              ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(hWnd, nullptr);
        ASSERT_TRUE(button.SubclassWindow(hWnd));
    }

    CPoint ScreenPoint(CWnd& wnd, CPoint point) {
        wnd.ClientToScreen(&point);
        return point;
    }

    // The colour on the screen at a point of a window's client area.
    COLORREF ScreenPixel(CWnd& wnd, CPoint point) {
        // A 1x1 capture reads what is actually on the screen, including pixels outside the client
        // area such as the border at -1,10.
        const CPoint ptScreen = ScreenPoint(wnd, point);
        CCanvas canvas(1, 1);
        CaptureScreen(canvas, CRect(ptScreen, CSize(1, 1)));
        return canvas.dc.GetPixel(0, 0);
    }

    CClickHost m_host;
};

// ---- Automatic icons.

TEST(ButtonSTIcons, DarkerIconTakesAQuarterOffEveryChannelAndKeepsBlack) {
    HICON hIcon = MakeTestIcon(kIconSize, kOrange, kBlack);
    HICON hDarker = CButtonST::CreateDarkerIcon(hIcon);
    ASSERT_NE(hDarker, nullptr);
    // Column 2 is the orange part of the test icon: a quarter off each channel gives 150, 75, 30.
    // Column 14 is black, which has nothing to take off and stays black.
    EXPECT_EQ(Hex(IconPixel(hDarker, kIconSize, 2, 5)), Hex(RGB(150, 75, 30)));
    EXPECT_EQ(Hex(IconPixel(hDarker, kIconSize, kIconSize - 2, 5)), Hex(kBlack));
    // The original is left as it was.
    EXPECT_EQ(Hex(IconPixel(hIcon, kIconSize, 2, 5)), Hex(kOrange));
    ::DestroyIcon(hDarker);
    ::DestroyIcon(hIcon);
}

TEST(ButtonSTIcons, GreyIconWeighsTheChannelsAndKeepsBlack) {
    HICON hIcon = MakeTestIcon(kIconSize, kOrange, kBlack);
    HICON hGrey = CButtonST::CreateGrayscaleIcon(hIcon);
    ASSERT_NE(hGrey, nullptr);
    // 200 x 0.299 + 100 x 0.587 + 40 x 0.114 = 123.06
    EXPECT_EQ(Hex(IconPixel(hGrey, kIconSize, 2, 5)), Hex(RGB(123, 123, 123)));
    // All three channels are 0, so the weighted sum is 0 and black stays black.
    EXPECT_EQ(Hex(IconPixel(hGrey, kIconSize, kIconSize - 2, 5)), Hex(kBlack));
    ::DestroyIcon(hGrey);
    ::DestroyIcon(hIcon);
}

TEST(ButtonSTIcons, DarkenColorTable) {
    const struct {
        double dFactor;
        COLORREF crExpected;
    } cases[] = {{0.25, RGB(150, 75, 30)}, {1.0, RGB(0, 0, 0)}, {0.5, RGB(100, 50, 20)},
                 {0.0, kOrange},           {-0.5, kOrange},     {1.5, kOrange}};
    for (const auto& c : cases)
        EXPECT_EQ(Hex(CButtonST::DarkenColor(kOrange, c.dFactor)), Hex(c.crExpected)) << c.dFactor;
}

TEST(ButtonSTIcons, AutomaticIconsOfABrokenHandleAreNone) {
    // Neither a null handle nor a value that names no icon makes an icon; both give null.
    EXPECT_EQ(CButtonST::CreateDarkerIcon(nullptr), nullptr);
    EXPECT_EQ(CButtonST::CreateGrayscaleIcon(reinterpret_cast<HICON>(0x1234)), nullptr);
}

// ---- Icons of a button.

TEST_F(ButtonSTTest, SetIconLoadsResourcesAndMakesTheOutsideCopy) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    // BTNST_AUTO_GRAY asks for a grey outside copy made from the inside icon, so the two handles
    // must differ.
    EXPECT_EQ(button.SetIcon(IDI_BROWSE_FOLDER, CButtonST::BTNST_AUTO_GRAY),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_NE(button.GetIconIn(), nullptr);
    EXPECT_NE(button.GetIconOut(), nullptr);
    EXPECT_NE(button.GetIconOut(), button.GetIconIn());

    // No outside icon; then an inside resource that does not exist.
    EXPECT_EQ(button.SetIcon(IDI_BROWSE_FOLDER, 0), static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_NE(button.GetIconIn(), nullptr);
    EXPECT_EQ(button.GetIconOut(), nullptr);
    // An id with no icon resource still answers BTNST_OK, but leaves no inside icon.
    EXPECT_EQ(button.SetIcon(31999, 0), static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_EQ(button.GetIconIn(), nullptr);
}

// The icons are made from the resource's pixels where it can be read: they
// draw as the loaded icon and the copies made of it.
TEST_F(ButtonSTTest, IconsOfAResourceDrawAsTheLoadedIconAndItsCopies) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    // Three icon resources, each tried with a darker copy, a grey copy and no copy. The expected
    // images are rebuilt from a separate LoadImageA of the same resource.
    for (int nId : {IDI_PLAYER_PLAY, IDI_CALLLIST_PLAY, IDI_BROWSE_FOLDER}) {
        for (int nOut : {static_cast<int>(CButtonST::BTNST_AUTO_DARKER),
                         static_cast<int>(CButtonST::BTNST_AUTO_GRAY), 0}) {
            SCOPED_TRACE(::testing::Message() << nId << " outside " << nOut);
            ASSERT_EQ(button.SetIcon(nId, nOut), static_cast<DWORD>(CButtonST::BTNST_OK));
            HICON hLoaded = static_cast<HICON>(
                ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nId), IMAGE_ICON, 0, 0, 0));
            ASSERT_NE(hLoaded, nullptr);
            HICON hCopy =
                nOut == CButtonST::BTNST_AUTO_DARKER ? CButtonST::CreateDarkerIcon(hLoaded)
                : nOut == CButtonST::BTNST_AUTO_GRAY ? CButtonST::CreateGrayscaleIcon(hLoaded)
                                                     : nullptr;
            // The button has an outside icon exactly when a copy was asked for.
            EXPECT_EQ(button.GetIconOut() != nullptr, hCopy != nullptr);
            const std::pair<HICON, HICON> pairs[] = {{button.GetIconIn(), hLoaded},
                                                     {button.GetIconOut(), hCopy}};
            for (const auto& pair : pairs) {
                if (pair.second == nullptr)
                    continue;
                // Both canvases start in the same uncommon blue, so transparent parts compare
                // equal. The second check fails if an icon drew nothing at all.
                CCanvas made(48, 48, RGB(51, 153, 255)), expected(48, 48, RGB(51, 153, 255));
                ::DrawIconEx(made.dc.m_hDC, 0, 0, pair.first, 0, 0, 0, nullptr, DI_NORMAL);
                ::DrawIconEx(expected.dc.m_hDC, 0, 0, pair.second, 0, 0, 0, nullptr, DI_NORMAL);
                EXPECT_EQ(CountDifferentPixels(made, expected), 0);
                EXPECT_LT(made.Count(RGB(51, 153, 255), CRect(0, 0, 48, 48)), 48 * 48);
            }
            if (hCopy != nullptr)
                ::DestroyIcon(hCopy);
            ::DestroyIcon(hLoaded);
        }
    }
}

// The inside icon of a resource with an automatic outside copy is made only
// when it is first drawn: until the mouse comes the button shows the copy.
TEST_F(ButtonSTTest, TheInsideIconOfAResourceIsMadeWhenFirstDrawn) {
    CProbeButton button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    ASSERT_EQ(button.SetIcon(IDI_PLAYER_PLAY, CButtonST::BTNST_AUTO_DARKER),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    // Drawn while not hovered, which needs only the outside copy.
    button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(button.GetIconOut(), nullptr);
    EXPECT_EQ(button.MadeInsideIcon(), nullptr);

    button.SetHovered(TRUE);
    button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The hovered draw is what makes the inside icon, and GetIconIn must then return that same
    // handle.
    const HICON hInside = button.MadeInsideIcon();
    ASSERT_NE(hInside, nullptr);
    EXPECT_NE(hInside, button.GetIconOut());
    EXPECT_EQ(button.GetIconIn(), hInside);

    // New icons drop pixels that were never made into one.
    ASSERT_EQ(button.SetIcon(IDI_BROWSE_FOLDER, CButtonST::BTNST_AUTO_GRAY),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    // With no outside copy, the inside icon exists at once, without waiting for a draw.
    ASSERT_EQ(button.SetIcon(IDI_BROWSE_FOLDER, 0), static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_NE(button.MadeInsideIcon(), nullptr);
    EXPECT_EQ(button.GetIconOut(), nullptr);
    // Reset so that no later redraw sees a hover the mouse never gave.
    button.SetHovered(FALSE);
}

TEST_F(ButtonSTTest, IconThatCannotBeExaminedFreesEveryImage) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    // A valid icon is set first so there are images to free; nullptr as the second argument asks
    // for no outside icon.
    ASSERT_EQ(button.SetIcon(MakeTestIcon(kIconSize, kOrange, kBlack), nullptr),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    // A value that is no icon, with a darker copy asked for, must be refused with
    // BTNST_INVALIDRESOURCE. Neither the new images nor the earlier ones may remain.
    EXPECT_EQ(button.SetIcon(reinterpret_cast<HICON>(0x1234),
                             reinterpret_cast<HICON>(CButtonST::BTNST_AUTO_DARKER)),
              static_cast<DWORD>(CButtonST::BTNST_INVALIDRESOURCE));
    EXPECT_EQ(button.GetIconIn(), nullptr);
    EXPECT_EQ(button.GetIconOut(), nullptr);
}

// ---- Layout of image and caption.

TEST_F(ButtonSTTest, ImageRectanglesOfTheAlignments) {
    CProbeButton button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    // Worked numbers for a 100x40 item and a 16x16 image. Centring gives left (100 - 16) / 2 = 42
    // and top (40 - 16) / 2 = 12. With a caption the horizontal image sits 3 in from the left, at
    // 3 to 19, and the title starts at 19. Right alignment puts the image at 100 - 3 - 16 = 81 and
    // ends the title there. Vertical alignment puts the image 3 down and starts the title at 16.
    const CRect rectItem(0, 0, 100, 40);
    struct SCase {
        BYTE byAlign;
        bool bCaption;
        bool bPressed;
        BYTE byPressedStyle;
        CRect rectImage;
        CRect rectTitle;
    };
    const SCase cases[] = {
        {CButtonST::ST_ALIGN_HORIZ, true, false, 0, CRect(3, 12, 19, 28), CRect(19, 0, 100, 40)},
        {CButtonST::ST_ALIGN_HORIZ, false, false, 0, CRect(42, 12, 58, 28), rectItem},
        {CButtonST::ST_ALIGN_VERT, true, false, 0, CRect(42, 3, 58, 19), CRect(0, 16, 100, 40)},
        {CButtonST::ST_ALIGN_VERT, false, false, 0, CRect(42, 12, 58, 28), rectItem},
        {CButtonST::ST_ALIGN_HORIZ_RIGHT, true, false, 0, CRect(81, 12, 97, 28),
         CRect(3, 0, 81, 40)},
        {CButtonST::ST_ALIGN_HORIZ_RIGHT, false, false, 0, CRect(42, 12, 58, 28), rectItem},
        {CButtonST::ST_ALIGN_OVERLAP, true, false, 0, CRect(0, 0, 16, 16), rectItem},
        // Pressed: shifted by the pressed style.
        {CButtonST::ST_ALIGN_HORIZ, false, true, CButtonST::BTNST_PRESSED_LEFTRIGHT,
         CRect(43, 13, 59, 29), rectItem},
        {CButtonST::ST_ALIGN_HORIZ, false, true, CButtonST::BTNST_PRESSED_TOPBOTTOM,
         CRect(42, 14, 58, 30), rectItem},
    };
    for (const SCase& c : cases) {
        ASSERT_EQ(button.SetAlign(c.byAlign, FALSE), static_cast<DWORD>(CButtonST::BTNST_OK));
        ASSERT_EQ(button.SetPressedStyle(c.byPressedStyle, FALSE),
                  static_cast<DWORD>(CButtonST::BTNST_OK));
        // The title starts as the whole item and is trimmed where the image takes room.
        CRect rectTitle = rectItem;
        CRect rectImage;
        button.PrepareImageRect(c.bCaption, rectItem, &rectTitle, c.bPressed, kIconSize, kIconSize,
                                &rectImage);
        EXPECT_EQ(rectImage, c.rectImage) << int(c.byAlign) << " " << c.bCaption << c.bPressed;
        EXPECT_EQ(rectTitle, c.rectTitle) << int(c.byAlign) << " " << c.bCaption << c.bPressed;
    }
}

TEST_F(ButtonSTTest, SettersRefuseWhatTheyDoNotKnow) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    ASSERT_EQ(button.SetAlign(CButtonST::ST_ALIGN_VERT), static_cast<DWORD>(CButtonST::BTNST_OK));
    // The rejected value leaves the alignment set just before, ST_ALIGN_VERT, in place.
    EXPECT_EQ(button.SetAlign(4), static_cast<DWORD>(CButtonST::BTNST_INVALIDALIGN));
    EXPECT_EQ(button.GetAlign(), CButtonST::ST_ALIGN_VERT);
    EXPECT_EQ(button.SetPressedStyle(2), static_cast<DWORD>(CButtonST::BTNST_INVALIDPRESSEDSTYLE));
    EXPECT_EQ(button.SetFlat(FALSE), static_cast<DWORD>(CButtonST::BTNST_OK));
}

// ---- Button kinds.

TEST_F(ButtonSTTest, CheckBoxModeInvertsOnEveryClickAndTakesBmSetCheck) {
    CButtonST button;
    MakeButton(button, BS_AUTOCHECKBOX, 102, CRect(10, 10, 110, 50), "Important");
    ASSERT_TRUE(button.IsCheckBox());
    // The button turns itself owner-drawn and so draws the check state itself, while IsCheckBox
    // keeps the original BS_AUTOCHECKBOX.
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    button.Click();
    EXPECT_EQ(button.GetCheck(), 1);
    button.Click();
    EXPECT_EQ(button.GetCheck(), 0);
    EXPECT_EQ(m_host.m_nClicks, 2); // the parent hears every click too

    const struct {
        WPARAM wParam;
        int nCheck;
    } messages[] = {{BST_CHECKED, 1}, {BST_UNCHECKED, 0}, {2, 1}, {3, 0}};
    for (const auto& m : messages) {
        EXPECT_EQ(button.SendMessage(BM_SETCHECK, m.wParam), 0);
        EXPECT_EQ(button.SendMessage(BM_GETCHECK), m.nCheck) << m.wParam;
    }
}

TEST_F(ButtonSTTest, PushAndOwnerDrawnTemplatesAreNoCheckBoxes) {
    // Push, owner-drawn and group-box styles are no check boxes, so BM_SETCHECK on them must leave
    // the check at 0.
    const DWORD types[] = {BS_PUSHBUTTON, BS_OWNERDRAW, BS_GROUPBOX};
    UINT nID = 110;
    for (DWORD dwType : types) {
        CButtonST button;
        MakeButton(button, dwType, nID++, CRect(10, 10, 110, 50));
        EXPECT_FALSE(button.IsCheckBox()) << dwType;
        button.SendMessage(BM_SETCHECK, BST_CHECKED);
        EXPECT_EQ(button.GetCheck(), 0) << dwType;
        // Each pass destroys its window before the object goes out of scope; each button also gets
        // its own id.
        button.DestroyWindow();
    }
}

TEST_F(ButtonSTTest, DefaultButtonAnswersTheDefaultPushButtonCode) {
    CButtonST buttonDefault;
    CButtonST buttonPlain;
    MakeButton(buttonDefault, BS_DEFPUSHBUTTON, IDOK, CRect(10, 10, 110, 50), "OK");
    MakeButton(buttonPlain, BS_PUSHBUTTON, IDCANCEL, CRect(120, 10, 220, 50), "Cancel");
    EXPECT_TRUE(buttonDefault.IsDefault());
    // A default button must report itself as one to the dialog manager, and not as an ordinary
    // push button.
    EXPECT_TRUE(buttonDefault.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    EXPECT_FALSE(buttonDefault.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_TRUE(buttonPlain.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);

    // The dialog manager moves the default with BM_SETSTYLE; the button stays owner-drawn.
    buttonDefault.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    buttonPlain.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_FALSE(buttonDefault.IsDefault());
    EXPECT_TRUE(buttonPlain.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(buttonPlain.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
}

TEST_F(ButtonSTTest, FocusDisabledButtonHandsTheFocusOnButLeavesOthersAlone) {
    CButtonST buttonPlay;
    CButtonST buttonStop;
    MakeButton(buttonPlay, BS_PUSHBUTTON, 121, CRect(10, 10, 110, 50), "Play");
    MakeButton(buttonStop, BS_PUSHBUTTON, 122, CRect(120, 10, 220, 50), "Stop");
    HWND hEdit =
        ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 60,
                          200, 24, m_host.m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    m_host.SetForegroundWindow();
    buttonPlay.SetFocus();
    ASSERT_EQ(::GetFocus(), buttonPlay.m_hWnd);
    buttonPlay.EnableWindow(FALSE);
    // Disabling the focused button moves the focus on; the Stop button is expected to get it.
    EXPECT_EQ(::GetFocus(), buttonStop.m_hWnd);

    // Disabling a button while the user types elsewhere keeps the focus there.
    ::SetFocus(hEdit);
    ASSERT_EQ(::GetFocus(), hEdit);
    buttonStop.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), hEdit);
}

// ---- Tooltip.

TEST_F(ButtonSTTest, TooltipTextFromTextOrStringResource) {
    CProbeButton button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(10, 10, 110, 50));
    // No text, no tooltip: the control is made on first need.
    button.SetTooltipText(IDS_TEST_EMPTY);
    button.SetTooltipText(static_cast<LPCTSTR>(nullptr));
    EXPECT_EQ(button.Tip().m_hWnd, nullptr);

    // The text waits for the mouse: its first move over the button makes the
    // control, a top-level window, with the text.
    button.SetTooltipText(IDS_TEST_TIP);
    CToolTipCtrl* pTip = &button.Tip();
    EXPECT_EQ(pTip->m_hWnd, nullptr);
    // A paint message passing through PreTranslateMessage must not make the control; only the
    // mouse move that follows does.
    MSG paint = {button.m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    button.PreTranslateMessage(&paint);
    EXPECT_EQ(pTip->m_hWnd, nullptr);
    MSG move = {button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {15, 15}};
    button.PreTranslateMessage(&move);
    ASSERT_NE(pTip->m_hWnd, nullptr);
    ASSERT_EQ(pTip->GetToolCount(), 1);
    TOOLINFOA info = {};
    info.cbSize = sizeof(info);
    char szText[128] = "";
    info.hwnd = button.m_hWnd;
    // The tool is looked up by the button window and id 1, the one tool the control must hold.
    info.uId = 1;
    info.lpszText = szText;
    pTip->SendMessage(TTM_GETTEXTA, sizeof(szText), reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(szText, "Play the call");
    // The button is expected to set a maximum tip width of 400.
    EXPECT_EQ(pTip->GetMaxTipWidth(), 400);

    // A new text replaces the text of the existing tool; no second tool is added.
    button.SetTooltipText("Stop");
    EXPECT_EQ(pTip->GetToolCount(), 1);
    pTip->SendMessage(TTM_GETTEXTA, sizeof(szText), reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(szText, "Stop");
}

// ---- The frame.

// A superclass of the system's button that counts the non-client paints the
// button object hands on to it.
int g_nFramePaints = 0;
// The system button procedure, saved at registration. Every message is passed on to it after the
// count.
WNDPROC g_pfnButtonProc = nullptr;

LRESULT CALLBACK CountingButtonProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_NCPAINT)
        ++g_nFramePaints;
    return ::CallWindowProcA(g_pfnButtonProc, hWnd, nMsg, wParam, lParam);
}

const char* CountingButtonClass() {
    // Registered once per process through the static's initializer. The BUTTON class is copied
    // with this module's instance and a new name, so only the window procedure differs.
    static const char* s_pszClass = [] {
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof(wc);
        ::GetClassInfoExA(nullptr, "BUTTON", &wc);
        g_pfnButtonProc = wc.lpfnWndProc;
        wc.lpfnWndProc = CountingButtonProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZMCountingButton";
        ::RegisterClassExA(&wc);
        return "ZMCountingButton";
    }();
    return s_pszClass;
}

// A button without a frame leaves its non-client paint undone (it has nothing
// to show there, and the default handling costs server calls); one with a
// frame still has it drawn.
TEST_F(ButtonSTTest, OnlyAButtonWithAFrameHasItsFramePaintedOnTheScreen) {
    struct Case {
        const char* name;
        DWORD dwStyle;
        int nFramePaints;
    } cases[] = {
        {"no frame", 0, 0},
        {"a border", WS_BORDER, 1},
    };
    for (const Case& c : cases) {
        HWND hWnd = ::CreateWindowExA(
            0, CountingButtonClass(), "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | c.dwStyle, 20, 20,
            100, 40, m_host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(102)),
            ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(hWnd, nullptr) << c.name;
        CButtonST button;
        ASSERT_TRUE(button.SubclassWindow(hWnd)) << c.name;
        // Lets the paints from creation finish before the count is reset.
        PumpTranslated(100);
        g_nFramePaints = 0;
        // RDW_FRAME with RDW_UPDATENOW asks for a non-client paint at once. Only the bordered
        // button is expected to pass one on to the system procedure.
        button.RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(c.nFramePaints, g_nFramePaints) << c.name;
        PumpTranslated(100); // the X server shows the frame a little later
        if (c.dwStyle & WS_BORDER) {
            // The point -1,10 lies on the border, just left of the client area.
            EXPECT_EQ(Hex(::GetSysColor(COLOR_WINDOWFRAME)),
                      Hex(ScreenPixel(button, CPoint(-1, 10))))
                << c.name;
        }
        button.DestroyWindow();
    }
}

// ---- Real mouse.

// The darker copy until the mouse comes, the icon itself while it is there
// with a raised frame, and the darker copy with no frame left after it goes.
TEST_F(ButtonSTTest, InputHoverShowsTheInsideIconAndLeavesNoFrameBehind) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(20, 20, 120, 60));
    button.SetIcon(MakeTestIcon(kIconSize, kOrange, kBlack),
                   reinterpret_cast<HICON>(CButtonST::BTNST_AUTO_DARKER));
    // The centred image starts at 42,12 in this 100x40 button, and column 2, row 5 of the icon is
    // its orange part.
    const CPoint ptIcon(42 + 2, 12 + 5);
    const CPoint ptCorner(0, 0);
    // Starting far from the button makes sure it begins unhovered.
    SendMouseMove(ScreenPoint(m_host, CPoint(300, 200)));
    PumpTranslated(200);
    EXPECT_FALSE(button.IsHovered());
    EXPECT_EQ(Hex(ScreenPixel(button, ptIcon)), Hex(RGB(150, 75, 30)));
    // The corner in the window colour shows that no frame is drawn while the mouse is away.
    EXPECT_EQ(Hex(ScreenPixel(button, ptCorner)), Hex(::GetSysColor(COLOR_WINDOW)));

    SendMouseMove(ScreenPoint(button, CPoint(50, 20)));
    ASSERT_TRUE(PumpTranslatedUntil([&button] { return button.IsHovered() != FALSE; }));
    PumpTranslated(200);
    EXPECT_EQ(Hex(ScreenPixel(button, ptIcon)), Hex(kOrange));
    // The highlight colour at the corner is the raised frame drawn while hovered.
    EXPECT_EQ(Hex(ScreenPixel(button, ptCorner)), Hex(::GetSysColor(COLOR_BTNHIGHLIGHT)));
    CRect rectHost;
    m_host.GetWindowRect(&rectHost);
    EXPECT_TRUE(SaveScreenPng(rectHost, "ButtonSTHover.png"));

    SendMouseMove(ScreenPoint(m_host, CPoint(300, 200)));
    ASSERT_TRUE(PumpTranslatedUntil([&button] { return button.IsHovered() == FALSE; }));
    PumpTranslated(200);
    EXPECT_EQ(Hex(ScreenPixel(button, ptIcon)), Hex(RGB(150, 75, 30)));
    EXPECT_EQ(Hex(ScreenPixel(button, ptCorner)), Hex(::GetSysColor(COLOR_WINDOW)));
}

TEST_F(ButtonSTTest, InputOnlyAFlatButtonHoversAndNotWithTheButtonHeldFromElsewhere) {
    CButtonST buttonFlat;
    CButtonST buttonRaised;
    MakeButton(buttonFlat, BS_PUSHBUTTON, 101, CRect(20, 20, 120, 60), "Flat");
    MakeButton(buttonRaised, BS_PUSHBUTTON, 102, CRect(140, 20, 240, 60), "Raised");
    // Made non-flat, this button must not hover when the mouse rests on it.
    buttonRaised.SetFlat(FALSE);
    SendMouseMove(ScreenPoint(m_host, CPoint(300, 200)));
    PumpTranslated(100);
    SendMouseMove(ScreenPoint(buttonRaised, CPoint(50, 20)));
    PumpTranslated(300);
    EXPECT_FALSE(buttonRaised.IsHovered());

    // Pressed on the window's background, then dragged onto the flat button.
    SendMouseMove(ScreenPoint(m_host, CPoint(300, 200)));
    PumpTranslated(100);
    // The left button goes down on the host's background and stays down while the mouse is dragged
    // onto the flat button. No hover is expected until the button is released and the mouse moves
    // again.
    SendMouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpTranslated(100);
    SendMouseMove(ScreenPoint(buttonFlat, CPoint(50, 20)));
    PumpTranslated(300);
    EXPECT_FALSE(buttonFlat.IsHovered());
    SendMouseButton(MOUSEEVENTF_LEFTUP);
    PumpTranslated(100);
    SendMouseMove(ScreenPoint(buttonFlat, CPoint(51, 21)));
    EXPECT_TRUE(PumpTranslatedUntil([&buttonFlat] { return buttonFlat.IsHovered() != FALSE; }));
}

TEST_F(ButtonSTTest, InputDoubleClickGivesTwoClicks) {
    CButtonST button;
    MakeButton(button, BS_PUSHBUTTON, 101, CRect(20, 20, 120, 60), "Play");
    m_host.SetForegroundWindow();
    SendMouseMove(ScreenPoint(button, CPoint(50, 20)));
    PumpTranslated(100);
    // The second click falls within the double-click time of the first. The host must still hear
    // two BN_CLICKED, and the wait after reaching two checks that no third arrives.
    SendLeftClick();
    SendLeftClick();
    EXPECT_TRUE(PumpTranslatedUntil([this] { return m_host.m_nClicks >= 2; }, 2000));
    PumpTranslated(200);
    EXPECT_EQ(m_host.m_nClicks, 2);
}

} // namespace
