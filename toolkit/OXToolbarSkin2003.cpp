// OXToolbarSkin2003.cpp: COXToolbarSkin2003, the Office 2003 look: gradient
// bars with rounded corners on the frame-wide band of the dock area,
// gradient button states and separators with a white shadow line.
#include "OXToolbarSkin.h"

#include "OXCoolToolBar.h"

#include <algorithm>

namespace {

// Separators of the 2003 look stop this far short of both ends.
const int kSeparatorShortening = 4;

// GetVersion sets its top bit on the Windows 9x family, so a nonzero masked result sends Gradient
// down the line-by-line fill instead of the skin's regular FillGradient.
bool IsWindows9x() {
    return (::GetVersion() & 0x80000000) != 0;
}

// Returns the wider of the screen and the frame window, so the band is long enough even when the
// frame is wider than the screen; e.g. a 1024-pixel screen and a 1280-pixel frame give 1280.
int FrameWidth(CWnd* pFrame, int cxScreen) {
    CRect rect;
    pFrame->GetWindowRect(&rect);
    return std::max(cxScreen, rect.Width());
}

} // namespace

// Both branches take the same colours and mode, so callers get one gradient routine whichever
// platform path is taken.
void COXToolbarSkin2003::Gradient(CDC* pDC, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                                  int nMode) const {
    if (IsWindows9x())
        COXSkin2003::FillGradientByLines(pDC, rect, crStart, crEnd, nMode);
    else
        Skin2003()->FillGradient(pDC, rect, crStart, crEnd, nMode);
}

// nLeft is an x offset in the caller's coordinates, usually negative, so that the band starts at
// the frame's left edge rather than at the bar's. The left half of the width gets a dark-to-light
// gradient and the right half a solid light fill. Every bar therefore samples the same band.
// Example: width 1200 and nLeft -300 put the gradient over x -300..300 and the solid fill over x
// 300..900.
void COXToolbarSkin2003::DrawDockAreaBand(CDC* pDC, int nLeft, int nHeight,
                                          COXCoolToolBar* pBar) const {
    CWnd* pFrame = pBar->GetTopLevelParent();
    const COXSkin2003* pSkin = Skin2003();
    const int cxScreen = pSkin->GetScreenWidth();
    // Without a top-level parent, the screen width alone sets the band's length.
    const int nWidth = pFrame != nullptr ? FrameWidth(pFrame, cxScreen) : cxScreen;
    const CRect rectDark(nLeft, 0, nLeft + nWidth / 2, nHeight);
    Gradient(pDC, rectDark, pSkin->GetDockAreaDarkColor(), pSkin->GetDockAreaLightColor(),
             OX_GRADIENT_HORIZONTAL);
    pDC->FillSolidRect(CRect(rectDark.right, 0, nLeft + nWidth, nHeight),
                       pSkin->GetDockAreaLightColor());
}

// Floating bars get no gripper. Only a copy of rect is adjusted, and the gripper pattern is drawn
// into a narrow strip inside it.
void COXToolbarSkin2003::DrawGripper(CDC* pDC, CRect& rect, COXCoolToolBar* pBar) {
    if (pBar->IsFloating())
        return;
    CRect rectGrip = rect;
    if (IsHorizontal(pBar)) {
        rectGrip.DeflateRect(2, 6, 2, 5);
        rectGrip.OffsetRect(1, 0);
        // With a dock context, the strip moves right and loses 2 pixels at the bottom. Without
        // one, a bottom border shifts the whole strip up 2 pixels instead.
        if (pBar->m_pDockContext != nullptr) {
            rectGrip.left += 2;
            rectGrip.bottom -= 2;
        } else if (pBar->m_dwStyle & CBRS_BORDER_BOTTOM) {
            rectGrip.top -= 2;
            rectGrip.bottom -= 2;
        }
        // On a horizontal bar, the strip is 2 pixels wide and keeps the deflated height.
        rectGrip.right = rectGrip.left + 2;
        Skin2003()->DrawGripperPattern(pDC, rectGrip, TRUE);
    } else {
        rectGrip.DeflateRect(3, 4, 7, 4);
        rectGrip.OffsetRect(0, 1);
        if (pBar->m_pDockContext != nullptr)
            rectGrip.left += 2;
        else
            rectGrip.right += 2;
        // On a vertical bar, the strip is 2 pixels tall across the deflated width.
        rectGrip.bottom = rectGrip.top + 2;
        Skin2003()->DrawGripperPattern(pDC, rectGrip, FALSE);
    }
}

void COXToolbarSkin2003::DrawNonClient(CDC* pDC, CRect& rectWindow, COXCoolToolBar* pBar) {
    const COXSkin2003* pSkin = Skin2003();
    if (!pBar->IsFloating()) {
        // The band that runs across the whole frame behind all docked bars.
        CRect rectBar;
        pBar->GetWindowRect(&rectBar);
        CWnd* pFrame = pBar->GetTopLevelParent();
        CRect rectFrame = rectBar;
        if (pFrame != nullptr)
            pFrame->GetWindowRect(&rectFrame);
        // The frame's left edge, taken relative to the bar's left edge, places this bar's slice of
        // the band where it sits in the frame, so neighbouring bars show one continuous gradient.
        DrawDockAreaBand(pDC, rectFrame.left - rectBar.left, rectWindow.Height(), pBar);
    } else {
        pDC->FillSolidRect(rectWindow, pSkin->GetFaceColor());
    }
    if (IsMenuBar(pBar))
        return;
    CRect rect = rectWindow;
    rect.DeflateRect(2, 2);
    // A window 4 pixels or less across leaves no inner area, so neither the corner reads nor the
    // fill happen.
    if (rect.IsRectEmpty())
        return;
    // The corner pixels keep the band behind them: the ring looks rounded.
    const COLORREF crCorners[4] = {
        pDC->GetPixel(rect.left, rect.top), pDC->GetPixel(rect.right - 1, rect.top),
        pDC->GetPixel(rect.left, rect.bottom - 1), pDC->GetPixel(rect.right - 1, rect.bottom - 1)};
    // The gradient runs across the bar's thickness: top to bottom on a horizontal bar, left to
    // right on a vertical one.
    Gradient(pDC, rect, pSkin->GetToolbarLightColor(), pSkin->GetToolbarDarkColor(),
             IsHorizontal(pBar) ? OX_GRADIENT_VERTICAL : OX_GRADIENT_HORIZONTAL);
    pDC->SetPixel(rect.left, rect.top, crCorners[0]);
    pDC->SetPixel(rect.right - 1, rect.top, crCorners[1]);
    pDC->SetPixel(rect.left, rect.bottom - 1, crCorners[2]);
    pDC->SetPixel(rect.right - 1, rect.bottom - 1, crCorners[3]);
}

// The line sits one pixel before the item's centre and is shortened at both ends. E.g. an item
// spanning x 10..18 and y 0..22 gives a line at x 13 from y 4 to 18. A white copy is then drawn
// one pixel down and right.
void COXToolbarSkin2003::DrawSeparator(CDC* pDC, CRect& rectItem, COXCoolToolBar*) {
    CRect rectLine;
    if (rectItem.Width() < rectItem.Height()) {
        const int x = (rectItem.left + rectItem.right) / 2 - 1;
        rectLine.SetRect(x, rectItem.top + kSeparatorShortening, x + 1,
                         rectItem.bottom - kSeparatorShortening);
    } else {
        const int y = (rectItem.top + rectItem.bottom) / 2 - 1;
        rectLine.SetRect(rectItem.left + kSeparatorShortening, y,
                         rectItem.right - kSeparatorShortening, y + 1);
    }
    // Items 8 pixels long or less produce an empty line, and nothing is drawn.
    if (rectLine.IsRectEmpty())
        return;
    pDC->FillSolidRect(rectLine, m_pSkin->GetSeparatorColor());
    rectLine.OffsetRect(1, 1);
    pDC->FillSolidRect(rectLine, RGB(255, 255, 255));
}

// Draws through a window DC, so the window rect is moved to origin 0,0. The button face spans a
// vertical scroll bar's width at the right, one pixel inside the frame that is drawn last around
// the whole window.
void COXToolbarSkin2003::DrawComboBox(CComboBox* pComboBox) {
    // A gradient face on the drop-down button, framed in the border colour.
    CWindowDC dc(pComboBox);
    CRect rect;
    pComboBox->GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    CRect rectButton = rect;
    rectButton.DeflateRect(1, 1);
    rectButton.left = rectButton.right - ::GetSystemMetrics(SM_CXVSCROLL);
    Skin2003()->FillGradient(&dc, rectButton, Skin2003()->GetTabLightColor(),
                             Skin2003()->GetTabDarkColor(), OX_GRADIENT_VERTICAL);
    CBrush brush;
    brush.CreateSolidBrush(m_pSkin->GetBorderColor());
    dc.FrameRect(&rect, &brush);
}

// The gradient covers the whole window rect, but the client area is clipped out, so only the
// border ring changes. The client rect goes to screen coordinates and then becomes relative to the
// window's top-left to match the window DC. RestoreDC drops the exclusion again.
void COXToolbarSkin2003::DrawEditBorder(CEdit* pEdit) {
    // The border takes the light-to-dark gradient of the bar's fields.
    CWindowDC dc(pEdit);
    CRect rect;
    pEdit->GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    CRect rectClient;
    pEdit->GetClientRect(&rectClient);
    pEdit->ClientToScreen(&rectClient);
    CRect rectWindow;
    pEdit->GetWindowRect(&rectWindow);
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    const int nSaved = dc.SaveDC();
    dc.ExcludeClipRect(&rectClient);
    Skin2003()->FillGradient(&dc, rect, Skin2003()->GetTabLightColor(),
                             Skin2003()->GetTabDarkColor(), OX_GRADIENT_VERTICAL);
    dc.RestoreDC(nSaved);
}

// Non-menu bars get the toolbar gradient over their own area in client coordinates. Menu bars
// instead show the dock-area band, shifted two pixels further left than the offset DrawNonClient
// uses in window coordinates.
void COXToolbarSkin2003::DrawBackground(CDC* pDC, COXCoolToolBar* pBar) {
    CRect rectWindow;
    pBar->GetWindowRect(&rectWindow);
    if (!IsMenuBar(pBar)) {
        pBar->ScreenToClient(&rectWindow);
        Gradient(pDC, rectWindow, Skin2003()->GetToolbarLightColor(),
                 Skin2003()->GetToolbarDarkColor(),
                 IsHorizontal(pBar) ? OX_GRADIENT_VERTICAL : OX_GRADIENT_HORIZONTAL);
        return;
    }
    CWnd* pFrame = pBar->GetTopLevelParent();
    CRect rectFrame = rectWindow;
    if (pFrame != nullptr)
        pFrame->GetWindowRect(&rectFrame);
    DrawDockAreaBand(pDC, rectFrame.left - rectWindow.left - 2, rectWindow.Height(), pBar);
}

// Empty, so an erased button keeps whatever background was already painted beneath it.
void COXToolbarSkin2003::EraseButton(CDC*, const CRect&) {}

// The hot pair is the default; pressed and checked replace it, and any other look value falls back
// to the hot colours.
void COXToolbarSkin2003::FillButtonLook(CDC* pDC, const CRect& rect, ButtonLook look) {
    const COXSkin2003* pSkin = Skin2003();
    COLORREF crStart = pSkin->GetHotGradientStart();
    COLORREF crEnd = pSkin->GetHotGradientEnd();
    if (look == lookPressed) {
        crStart = pSkin->GetPressedGradientStart();
        crEnd = pSkin->GetPressedGradientEnd();
    } else if (look == lookChecked) {
        crStart = pSkin->GetCheckedGradientStart();
        crEnd = pSkin->GetCheckedGradientEnd();
    }
    pSkin->FillGradient(pDC, rect, crStart, crEnd, OX_GRADIENT_VERTICAL);
}
