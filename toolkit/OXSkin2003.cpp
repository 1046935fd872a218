// OXSkin2003.cpp: the Office 2003 skin: its colours with and without a visual
// theme, gradients and the gripper pattern.
#include "OXSkins.h"

#include "OXDockbarSkin.h"
#include "OXFrameSkin.h"
#include "OXMenuSkin.h"
#include "OXMiniFrameSkin.h"
#include "OXShortcutBarSkin.h"
#include "OXSizeCtrlBar.h"
#include "OXStatusbarSkin.h"
#include "OXTabSkin.h"
#include "OXToolbarSkin.h"
#include "OXWndGeometry.h"

namespace {

// Passed with weight zero to fill the colour slots of MixColors that a two-colour or one-colour
// mix leaves unused.
const COLORREF kBlack = RGB(0, 0, 0);

// The theme's system-colour indices read by the skin.
const int kThemeHighlight = COLOR_HIGHLIGHT;
// Like kThemeHighlight, this is read through GetThemeSysColor on the "button" theme handle, not
// through GetSysColor.
const int kThemeCaption = COLOR_ACTIVECAPTION;
// The fixed colours of the skin while a theme is active.
const COLORREF kThemedHot = RGB(255, 238, 194);
// These fixed colours are returned only while GetThemeColors reports an active theme; without one,
// each getter falls back to a system or Office XP colour.
const COLORREF kThemedChecked = RGB(255, 192, 111);
const COLORREF kThemedPressed = RGB(254, 128, 62);
const COLORREF kThemedMenu = RGB(246, 246, 246);
const COLORREF kThemedDisabled = RGB(141, 141, 141);
// Start and end pairs feed FillGradient: the start colour is placed at the left or top vertex and
// the end colour at the right or bottom one.
const COLORREF kThemedHotStart = RGB(255, 244, 204);
const COLORREF kThemedHotEnd = RGB(255, 208, 145);
const COLORREF kThemedPressedStart = RGB(254, 145, 78);
const COLORREF kThemedPressedEnd = RGB(255, 211, 142);
const COLORREF kThemedCheckedStart = RGB(255, 213, 140);
const COLORREF kThemedCheckedEnd = RGB(255, 173, 85);

// Distance between two pairs of gripper lines.
const int kGripperStep = 4;

// Reads the current system colour on every call, with no caching, so a changed system colour shows
// at the next paint.
COLORREF Sys(int nIndex) {
    return ::GetSysColor(nIndex);
}

// Two-colour form: the weights are passed through exactly as given, for example 0.86 for the
// window colour and 0.14 for the button face in GetMenuColor's unthemed branch.
COLORREF Mix(COLORREF crA, float fWeightA, COLORREF crB, float fWeightB) {
    return COXSkinXP::MixColors(crA, crB, kBlack, fWeightA, fWeightB, 0.0f);
}
// One-colour form: only crA carries a weight, and both other slots get kBlack with weight zero.
COLORREF Mix(COLORREF crA, float fWeightA) {
    return COXSkinXP::MixColors(crA, kBlack, kBlack, fWeightA, 0.0f, 0.0f);
}
// W wa + TH wt, W wa + F wf: the two mixes that most colours are made of.
COLORREF WindowAndTheme(float fWeightWindow, COLORREF crTheme, float fWeightTheme) {
    return Mix(Sys(COLOR_WINDOW), fWeightWindow, crTheme, fWeightTheme);
}
COLORREF WindowAndFace(float fWeightWindow, float fWeightFace) {
    return Mix(Sys(COLOR_WINDOW), fWeightWindow, Sys(COLOR_BTNFACE), fWeightFace);
}

// A vertex channel of GradientFill holds the 8-bit value in its upper byte.
COLOR16 VertexChannel(BYTE nValue) {
    // Shifts the byte into the upper half of the 16-bit channel, so 194 (0xC2) becomes 0xC200.
    return static_cast<COLOR16>(nValue << 8);
}
// The vertex is value-initialised first, so every field not set here is zero; Alpha is also set to
// zero explicitly.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF crColor) {
    TRIVERTEX vertex = {};
    vertex.x = x;
    vertex.y = y;
    vertex.Red = VertexChannel(GetRValue(crColor));
    vertex.Green = VertexChannel(GetGValue(crColor));
    vertex.Blue = VertexChannel(GetBValue(crColor));
    vertex.Alpha = 0;
    return vertex;
}

// start + (end - start) * nStep / nSteps, truncated toward zero.
int Interpolate(int nStart, int nEnd, int nStep, int nSteps) {
    // Multiplying before dividing keeps precision. For start 255, end 208, step 3 of 10 this gives
    // 255 + (-141 / 10) = 255 - 14 = 241. FillGradientByLines never passes nStep == nSteps, so the
    // end value itself is never drawn.
    return nStart + (nEnd - nStart) * nStep / nSteps;
}

// LineTo stops one pixel short of (x2, y2), so the line covers x1..x2-1 (or y1..y2-1).
void DrawLine(HDC hDC, int x1, int y1, int x2, int y2) {
    ::MoveToEx(hDC, x1, y1, nullptr);
    ::LineTo(hDC, x2, y2);
}

} // namespace

// m_nThemed of -1 and m_cxScreen of 0 mark "not read yet" for the two lazy caches. A missing
// Msimg32.dll or GradientFill export leaves m_pfnGradientFill null, and every fill then goes
// through the line-by-line fallbacks.
COXSkin2003::COXSkin2003()
    : COXSkin("Office 2003"), COXSkinXP(NoElementSkins()),
      m_hMsimg32(::LoadLibraryA("Msimg32.dll")), m_pfnGradientFill(nullptr), m_nThemed(-1),
      m_crThemeHighlight(0), m_crThemeCaption(0), m_cxScreen(0) {
    // GetProcAddress is only asked when the library loaded; otherwise the pointer stays null from
    // the initialiser list.
    if (m_hMsimg32 != nullptr)
        m_pfnGradientFill = reinterpret_cast<PFN_GRADIENTFILL>(
            reinterpret_cast<void*>(::GetProcAddress(m_hMsimg32, "GradientFill")));
    // Nine element skins are made, each with this skin as its owner; seven are the 2003 kinds,
    // while the second toolbar skin and the mini-frame skin are the Office XP kinds.
    m_pToolbarSkin = new COXToolbarSkin2003(this);
    m_pMenuSkin = new COXMenuSkin2003(this);
    m_pToolbarSkin2 = new COXToolbarSkinXP(this);
    m_pDockbarSkin = new COXDockbarSkin2003(this);
    m_pTabSkin = new COXTabSkin2003(this);
    m_pShortcutBarSkin = new COXShortcutBarSkin2003(this);
    m_pMiniFrameSkin = new COXMiniFrameSkinXP(this);
    m_pStatusbarSkin = new COXStatusbarSkin2003(this);
    m_pFrameSkin = new COXFrameSkin2003(this);
}

// Only the library handle is released here; nothing in this destructor deletes the element skins.
COXSkin2003::~COXSkin2003() {
    if (m_hMsimg32 != nullptr)
        ::FreeLibrary(m_hMsimg32);
}

// The answer stands until the system's look changes (OnSystemChange), so
// switching the theme on or off shows at the next paint after that.
BOOL COXSkin2003::GetThemeColors(COLORREF* pHighlight, COLORREF* pCaption) const {
    // Tri-state cache: -1 means not read, 0 means no theme, 1 means themed. The two colours are
    // stored beside it, so only the first call after construction or OnSystemChange opens a theme
    // handle.
    if (m_nThemed < 0)
        m_nThemed = ReadThemeColors(&m_crThemeHighlight, &m_crThemeCaption) ? 1 : 0;
    // Without a theme the out parameters are left untouched. Callers read their local crTH and
    // crTC only in the TRUE branch.
    if (m_nThemed == 0)
        return FALSE;
    *pHighlight = m_crThemeHighlight;
    *pCaption = m_crThemeCaption;
    return TRUE;
}

// The handle is closed at once: nothing else reads the theme.
BOOL COXSkin2003::ReadThemeColors(COLORREF* pHighlight, COLORREF* pCaption) const {
    // A null handle here (no active visual theme) is what makes the whole skin use its unthemed
    // colours.
    HTHEME hTheme = m_uxTheme.OpenThemeData(nullptr, "button");
    if (hTheme == nullptr)
        return FALSE;
    *pHighlight = m_uxTheme.GetThemeSysColor(hTheme, kThemeHighlight);
    *pCaption = m_uxTheme.GetThemeSysColor(hTheme, kThemeCaption);
    m_uxTheme.CloseThemeData(hTheme);
    return TRUE;
}

// Resets both lazy caches so that the next GetThemeColors and GetScreenWidth read the system
// again.
void COXSkin2003::OnSystemChange() {
    m_nThemed = -1;
    m_cxScreen = 0;
}

// Under Wine every GetSystemMetrics(SM_CXSCREEN) checks the display devices,
// three server calls, and the dock area asks at every paint of every bar.
int COXSkin2003::GetScreenWidth() const {
    // Zero (after construction or OnSystemChange) and any non-positive answer both cause a fresh
    // read.
    if (m_cxScreen <= 0)
        m_cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
    return m_cxScreen;
}

// ---- overrides of the Office XP colours

COLORREF COXSkin2003::GetHotColor() const {
    // Each getter below follows one pattern: ask GetThemeColors, which needs both out parameters
    // even when the getter uses neither, then return the themed value or the unthemed fallback.
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedHot : COXSkinXP::GetHotColor();
}
COLORREF COXSkin2003::GetCheckedColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedChecked : COXSkinXP::GetCheckedColor();
}
COLORREF COXSkin2003::GetPressedColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedPressed : COXSkinXP::GetPressedColor();
}
COLORREF COXSkin2003::GetBorderColor() const {
    COLORREF crTH, crTC;
    // Themed, the border is derived from the caption colour by ShiftColor. Unthemed, it is the
    // system highlight rather than the Office XP border.
    return GetThemeColors(&crTH, &crTC) ? ShiftColor(crTC, 0, -84, -99) : Sys(COLOR_HIGHLIGHT);
}
COLORREF COXSkin2003::GetMenuColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedMenu : WindowAndFace(0.86f, 0.14f);
}
COLORREF COXSkin2003::GetShadowColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? Mix(crTC, 0.55f) : Sys(COLOR_BTNSHADOW);
}
COLORREF COXSkin2003::GetFaceColor() const {
    COLORREF crTH, crTC;
    // Themed, the face is 70% window colour and 30% theme highlight.
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.7f, crTH, 0.3f) : Sys(COLOR_BTNFACE);
}
// Button text, with or without a theme.
COLORREF COXSkin2003::GetTabTextColor() const {
    // No theme test here: the tab text colour is the same either way.
    return Sys(COLOR_BTNTEXT);
}
COLORREF COXSkin2003::GetSeparatorColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f)
                                        : COXSkinXP::GetSeparatorColor();
}
// Without a theme the outline takes the Office XP separator colour, not the
// Office XP outline.
COLORREF COXSkin2003::GetOutlineColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? Mix(crTH, 0.5f) : COXSkinXP::GetSeparatorColor();
}
COLORREF COXSkin2003::GetGripperColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? Mix(crTH, 0.7f) : COXSkinXP::GetGripperColor();
}
COLORREF COXSkin2003::GetMiniFrameCaptionColor() const {
    COLORREF crTH, crTC;
    // Themed, the caption is the theme highlight unmixed. Unthemed, it is the system button
    // shadow.
    return GetThemeColors(&crTH, &crTC) ? crTH : Sys(COLOR_BTNSHADOW);
}
COLORREF COXSkin2003::GetMiniFrameBorderColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? crTH : COXSkinXP::GetMiniFrameBorderColor();
}
COLORREF COXSkin2003::GetMiniFrameInnerColor() const {
    // Follows GetFaceColor, so the inner area changes with the theme exactly as the face does.
    return GetFaceColor();
}
COLORREF COXSkin2003::GetDisabledColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedDisabled : Sys(COLOR_GRAYTEXT);
}
COLORREF COXSkin2003::GetMenuDisabledTextColor() const {
    COLORREF crTH, crTC;
    // Unthemed, GetSeparatorColor takes its own unthemed branch as well, so this ends up as the
    // Office XP separator colour.
    return GetThemeColors(&crTH, &crTC) ? kThemedDisabled : GetSeparatorColor();
}

// ---- colours of the 2003 element skins

COLORREF COXSkin2003::GetHotGradientStart() const {
    COLORREF crTH, crTC;
    // Without a theme, start and end are the same Office XP colour, so the hot gradient, like the
    // pressed and checked ones, is drawn flat.
    return GetThemeColors(&crTH, &crTC) ? kThemedHotStart : COXSkinXP::GetHotColor();
}
COLORREF COXSkin2003::GetHotGradientEnd() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedHotEnd : COXSkinXP::GetHotColor();
}
COLORREF COXSkin2003::GetPressedGradientStart() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedPressedStart : COXSkinXP::GetPressedColor();
}
COLORREF COXSkin2003::GetPressedGradientEnd() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedPressedEnd : COXSkinXP::GetPressedColor();
}
COLORREF COXSkin2003::GetCheckedGradientStart() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedCheckedStart : COXSkinXP::GetCheckedColor();
}
COLORREF COXSkin2003::GetCheckedGradientEnd() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? kThemedCheckedEnd : COXSkinXP::GetCheckedColor();
}
COLORREF COXSkin2003::GetToolbarLightColor() const {
    COLORREF crTH, crTC;
    // The themed light and dark colours of the toolbar, menu, menu bar item, tab and dock bar all
    // share the 95/5 and 20/80 window-to-highlight mixes. Only the unthemed WindowAndFace weights
    // differ between elements.
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.78f, 0.22f);
}
COLORREF COXSkin2003::GetToolbarDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f)
                                        : WindowAndFace(0.04f, 0.96f);
}
COLORREF COXSkin2003::GetDockAreaLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.7f, crTH, 0.3f)
                                        : WindowAndFace(0.8f, 0.2f);
}
COLORREF COXSkin2003::GetDockAreaDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.5f, crTH, 0.5f) : Sys(COLOR_BTNFACE);
}
COLORREF COXSkin2003::GetMenuLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.86f, 0.14f);
}
COLORREF COXSkin2003::GetMenuDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f)
                                        : WindowAndFace(0.08f, 0.92f);
}
COLORREF COXSkin2003::GetMenuBarItemLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.86f, 0.14f);
}
COLORREF COXSkin2003::GetMenuBarItemDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f)
                                        : WindowAndFace(0.58f, 0.42f);
}
COLORREF COXSkin2003::GetTabLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.78f, 0.22f);
}
COLORREF COXSkin2003::GetTabDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f)
                                        : WindowAndFace(0.04f, 0.96f);
}
COLORREF COXSkin2003::GetTabSelectedLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.73f, 0.27f);
}
COLORREF COXSkin2003::GetTabSelectedDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.7f, crTH, 0.3f) : Sys(COLOR_BTNFACE);
}
COLORREF COXSkin2003::GetDockbarLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.73f, 0.27f);
}
COLORREF COXSkin2003::GetDockbarDarkColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.2f, crTH, 0.8f) : Sys(COLOR_BTNFACE);
}
COLORREF COXSkin2003::GetDockbarAccentColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.5f, crTH, 0.5f)
                                        : COXSkinXP::GetSeparatorColor();
}
COLORREF COXSkin2003::GetShortcutBarLightColor() const {
    COLORREF crTH, crTC;
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.95f, crTH, 0.05f)
                                        : WindowAndFace(0.86f, 0.14f);
}
COLORREF COXSkin2003::GetShortcutBarDarkColor() const {
    COLORREF crTH, crTC;
    // Unthemed, the dark end is the inherited bar colour rather than a system colour.
    return GetThemeColors(&crTH, &crTC) ? WindowAndTheme(0.5f, crTH, 0.5f) : GetBarColor();
}

// ---- gradients

void COXSkin2003::FillGradient(CDC* pDC, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                               int nMode) const {
    // Without GradientFill (library or export missing), the fill is drawn one line at a time.
    if (m_pfnGradientFill == nullptr) {
        FillGradientByLines(pDC, rect, crStart, crEnd, nMode);
        return;
    }
    // Two vertices at opposite corners. GRADIENT_FILL_RECT_V runs the colour from top to bottom
    // and _H from left to right; any mode other than OX_GRADIENT_VERTICAL is treated as
    // horizontal.
    TRIVERTEX vertices[2] = {Vertex(rect.left, rect.top, crStart),
                             Vertex(rect.right, rect.bottom, crEnd)};
    GRADIENT_RECT mesh = {0, 1};
    m_pfnGradientFill(*pDC, vertices, 2, &mesh, 1,
                      nMode == OX_GRADIENT_VERTICAL ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

// One pen and one line per pixel along the gradient. A zero or negative extent gives no steps, so
// nothing is drawn and Interpolate is never called with zero steps. A failed CreatePen stops the
// loop, leaving the remaining lines undrawn.
void COXSkin2003::FillGradientByLines(CDC* pDC, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                                      int nMode) {
    const BOOL bVertical = nMode == OX_GRADIENT_VERTICAL;
    const int nSteps = bVertical ? rect.Height() : rect.Width();
    for (int i = 0; i < nSteps; ++i) {
        COLORREF crLine = RGB(Interpolate(GetRValue(crStart), GetRValue(crEnd), i, nSteps),
                              Interpolate(GetGValue(crStart), GetGValue(crEnd), i, nSteps),
                              Interpolate(GetBValue(crStart), GetBValue(crEnd), i, nSteps));
        CPen pen;
        if (!pen.CreatePen(PS_SOLID, 1, crLine))
            return;
        // The pen stays selected only for this pass of the loop, since the guard lives inside its
        // body.
        CScopedSelect selectPen(*pDC, &pen);
        if (bVertical)
            DrawLine(*pDC, rect.left, rect.top + i, rect.right, rect.top + i);
        else
            DrawLine(*pDC, rect.left + i, rect.top, rect.left + i, rect.bottom);
    }
}

// The rectangle is split along its top-right to bottom-left diagonal into two triangles,
// (top-left, top-right, bottom-left) and (top-right, bottom-left, bottom-right). Each triangle has
// its own three vertices, so vertices 3 and 4 repeat 1 and 2.
void COXSkin2003::FillCornerGradient(CDC* pDC, const CRect& rect, COLORREF crTopLeft,
                                     COLORREF crTopRight, COLORREF crBottomLeft,
                                     COLORREF crBottomRight) const {
    if (m_pfnGradientFill == nullptr) {
        // The fallback has no use for the bottom-right colour: it draws a plain two-colour
        // gradient instead.
        FillCornerGradientByLines(pDC, rect, crTopLeft, crTopRight, crBottomLeft);
        return;
    }
    TRIVERTEX vertices[6] = {Vertex(rect.left, rect.top, crTopLeft),
                             Vertex(rect.right, rect.top, crTopRight),
                             Vertex(rect.left, rect.bottom, crBottomLeft),
                             Vertex(rect.right, rect.top, crTopRight),
                             Vertex(rect.left, rect.bottom, crBottomLeft),
                             Vertex(rect.right, rect.bottom, crBottomRight)};
    GRADIENT_TRIANGLE meshes[2] = {{0, 1, 2}, {3, 4, 5}};
    m_pfnGradientFill(*pDC, vertices, 6, meshes, 2, GRADIENT_FILL_TRIANGLE);
}

void COXSkin2003::FillCornerGradientByLines(CDC* pDC, const CRect& rect, COLORREF crTopLeft,
                                            COLORREF crTopRight, COLORREF crBottomLeft) {
    // Wide or square rectangles fade from top-left to bottom-left, top to bottom; a 100x20
    // rectangle goes vertical. Taller ones fade from top-left to top-right.
    if (rect.Width() >= rect.Height())
        FillGradientByLines(pDC, rect, crTopLeft, crBottomLeft, OX_GRADIENT_VERTICAL);
    else
        FillGradientByLines(pDC, rect, crTopLeft, crTopRight, OX_GRADIENT_HORIZONTAL);
}

// Each dark pair has its light pair one pixel right and down, which makes the
// dotted relief of the grippers.
void COXSkin2003::FillButtonBackground(CDC* pWorkDC, const CRect& rectButton, COLORREF crBackground,
                                       CWnd* pOwner) {
    // Only buttons owned by a sizeable control bar get the caption gradient; every other owner
    // gets the Office XP fill with crBackground.
    auto* pBar = dynamic_cast<COXSizeControlBar*>(pOwner);
    if (pBar == nullptr) {
        COXSkinXP::FillButtonBackground(pWorkDC, rectButton, crBackground, pOwner);
        return;
    }
    // The caption band in the button's coordinates, so that the gradient
    // runs on through the button as it does around it.
    CRect rectCaption = pBar->m_rectCaption;
    // m_rectCaption is in client coordinates. Adding the client's offset in the window and
    // subtracting the button's origin puts it in button coordinates: caption left 4, offset (2, 2)
    // and button at (50, 3) give a left of -44, so the button shows its own slice of the caption's
    // gradient.
    rectCaption.OffsetRect(OXClientOffsetInWindow(pBar) - rectButton.TopLeft());
    CRect rectFill;
    int nMode;
    // A horizontal bar's caption gradient runs across the caption's full width and the button's
    // height; a vertical bar's runs down the caption's height and the button's width.
    if (pBar->GetBarStyle() & CBRS_ORIENT_HORZ) {
        rectFill.SetRect(rectCaption.left, 0, rectCaption.right, rectButton.Height());
        nMode = OX_GRADIENT_HORIZONTAL;
    } else {
        rectFill.SetRect(0, rectCaption.top, rectButton.Width(), rectCaption.bottom);
        nMode = OX_GRADIENT_VERTICAL;
    }
    FillGradient(pWorkDC, rectFill, GetDockbarLightColor(), GetDockbarDarkColor(), nMode);
}

// Both pens are made before anything is drawn; if either fails, no gripper is drawn at all.
void COXSkin2003::DrawGripperPattern(CDC* pDC, const CRect& rect, BOOL bHorizontal) const {
    CPen penDark;
    CPen penLight;
    if (!penDark.CreatePen(PS_SOLID, 1, GetGripperColor()) ||
        !penLight.CreatePen(PS_SOLID, 1, Sys(COLOR_WINDOW)))
        return;
    HDC hDC = *pDC;
    if (bHorizontal) {
        // The bound is inclusive, so top 10 and bottom 18 give passes at 10, 14 and 18, and the
        // last pass draws down to y 20, below the rectangle. Each light line ends at right + 1,
        // which reaches the pixel at rect.right.
        for (int y = rect.top; y <= rect.bottom; y += kGripperStep) {
            CScopedSelect selectDark(*pDC, &penDark);
            DrawLine(hDC, rect.left, y, rect.right, y);
            DrawLine(hDC, rect.left, y + 1, rect.right, y + 1);
            // The light pen is selected over the dark one for the last two lines of each pass. Its
            // line at y + 1 repaints the dark line there from left + 1 onward.
            CScopedSelect selectLight(*pDC, &penLight);
            DrawLine(hDC, rect.left + 1, y + 1, rect.right + 1, y + 1);
            DrawLine(hDC, rect.left + 1, y + 2, rect.right + 1, y + 2);
        }
    } else {
        // Same pattern down the columns, stepping kGripperStep across with the light pair shifted
        // one pixel right and down.
        for (int x = rect.left; x <= rect.right; x += kGripperStep) {
            CScopedSelect selectDark(*pDC, &penDark);
            DrawLine(hDC, x, rect.top, x, rect.bottom);
            DrawLine(hDC, x + 1, rect.top, x + 1, rect.bottom);
            CScopedSelect selectLight(*pDC, &penLight);
            DrawLine(hDC, x + 1, rect.top + 1, x + 1, rect.bottom + 1);
            DrawLine(hDC, x + 2, rect.top + 1, x + 2, rect.bottom + 1);
        }
    }
}
