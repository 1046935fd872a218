// ButtonSTPaint.cpp: the owner drawing of the image button: frame, icon and
// caption over whatever lies behind the button.
#include "ButtonST.h"

// Sets the pressed, focused and disabled flags before painting, because PaintBorder reads them
// from the members; then draws the frame, the icon, the caption and the focus mark in that order.
void CButtonST::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    const UINT nState = lpDIS->itemState;
    // A check box that is checked (m_nCheck non-zero) is drawn pressed even when it is not held
    // down.
    if (m_bIsCheckBox)
        m_bIsPressed = (nState & ODS_SELECTED) != 0 || m_nCheck != 0;
    else
        m_bIsPressed = (nState & ODS_SELECTED) != 0;
    m_bIsFocused = (nState & ODS_FOCUS) != 0;
    m_bIsDisabled = (nState & ODS_DISABLED) != 0;

    const CRect rectItem(lpDIS->rcItem);
    pDC->SetBkMode(TRANSPARENT);
    PaintBorder(pDC, rectItem);

    CString strTitle;
    GetWindowText(strTitle);
    CRect rectTitle = rectItem;
    // PaintIcon runs first because it narrows rectTitle to the room the image leaves, and
    // PaintCaption then centres the text in that narrowed rectangle.
    if (m_csIcons[0].hIcon != nullptr || m_pInsidePixels != nullptr)
        PaintIcon(pDC, !strTitle.IsEmpty(), rectItem, &rectTitle, m_bIsPressed, m_bIsDisabled);
    if (!strTitle.IsEmpty())
        PaintCaption(pDC, strTitle, rectItem, rectTitle);

    // A flat button draws the focus rectangle only when m_bDrawFlatFocus is set; the rectangle
    // sits 3 pixels inside the item's edge.
    if ((!m_bIsFlat || m_bDrawFlatFocus) && m_bIsFocused) {
        CRect rectFocus = rectItem;
        rectFocus.DeflateRect(3, 3);
        pDC->DrawFocusRect(&rectFocus);
    }
}

void CButtonST::PaintBorder(CDC* pDC, const CRect& rectItem) {
    const COLORREF crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    // Pressed: a non-flat button gets a one-pixel shadow frame, and a flat one gets a sunken edge
    // only when m_bDrawBorder is set.
    if (m_bIsPressed) {
        if (!m_bIsFlat) {
            CBrush brushShadow(crShadow);
            pDC->FrameRect(&rectItem, &brushShadow);
        } else if (m_bDrawBorder) {
            pDC->Draw3dRect(&rectItem, crShadow, crHighlight);
        }
        return;
    }
    if (!m_bIsFlat) {
        const int l = rectItem.left;
        const int t = rectItem.top;
        const int r = rectItem.right;
        const int b = rectItem.bottom;
        CPen penHighlight(PS_SOLID, 1, crHighlight);
        CPen penLight(PS_SOLID, 1, ::GetSysColor(COLOR_3DLIGHT));
        CPen penDarkShadow(PS_SOLID, 1, ::GetSysColor(COLOR_3DDKSHADOW));
        CPen penShadow(PS_SOLID, 1, crShadow);
        // Draws a raised bevel two pixels deep: highlight and light on the outer and inner
        // top-left, dark shadow and shadow on the outer and inner bottom-right. LineTo leaves out
        // its end point, so the right edge runs to t - 1 to cover the pixel at t.
        CPen* pOldPen = pDC->SelectObject(&penHighlight);
        pDC->MoveTo(l, b - 1);
        pDC->LineTo(l, t);
        pDC->LineTo(r, t);
        pDC->SelectObject(&penLight);
        pDC->MoveTo(l + 1, b - 1);
        pDC->LineTo(l + 1, t + 1);
        pDC->LineTo(r, t + 1);
        pDC->SelectObject(&penDarkShadow);
        pDC->MoveTo(l, b - 1);
        pDC->LineTo(r - 1, b - 1);
        pDC->LineTo(r - 1, t - 1);
        pDC->SelectObject(&penShadow);
        pDC->MoveTo(l + 1, b - 2);
        pDC->LineTo(r - 2, b - 2);
        pDC->LineTo(r - 2, t);
        // Restores the old pen before the local CPen objects are destroyed at return.
        pDC->SelectObject(pOldPen);
        return;
    }
    // An unpressed flat button shows a raised edge only while the mouse is over it and
    // m_bDrawBorder is set.
    if (m_bMouseOnButton && m_bDrawBorder)
        pDC->Draw3dRect(&rectItem, crHighlight, crShadow);
}

void CButtonST::PaintIcon(CDC* pDC, BOOL bHasTitle, const CRect& rectItem, CRect* pRectTitle,
                          BOOL bIsPressed, BOOL bIsDisabled) {
    // A check box shows its inside image only while pressed or checked; a push button also shows
    // it while hovered.
    const bool bInside = m_bIsCheckBox ? bIsPressed != FALSE : (bIsPressed || m_bMouseOnButton);
    const STRUCT_ICONS* pIcon =
        (bInside || m_csIcons[1].hIcon == nullptr) ? &InsideIcon() : &m_csIcons[1];
    // An inside icon that could not be made: the outside one stands in.
    if (pIcon->hIcon == nullptr)
        pIcon = &m_csIcons[1];
    const STRUCT_ICONS& icon = *pIcon;
    CRect rectImage;
    PrepareImageRect(bHasTitle, rectItem, pRectTitle, bIsPressed, icon.nWidth, icon.nHeight,
                     &rectImage);
    pDC->DrawState(rectImage.TopLeft(), CSize(icon.nWidth, icon.nHeight), icon.hIcon,
                   bIsDisabled ? DSS_DISABLED : DSS_NORMAL);
}

void CButtonST::PrepareImageRect(BOOL bHasTitle, const CRect& rectItem, CRect* pRectTitle,
                                 BOOL bIsPressed, int nWidth, int nHeight,
                                 CRect* pRectImage) const {
    // Example for ST_ALIGN_HORIZ with a title: a 100x30 item at the origin, a 16x16 icon and
    // m_ptImageOrg.x of 4 give an image at (4, 7), and the title's left edge moves to 20.
    CRect rectImage = rectItem;
    const int cxItem = rectItem.Width();
    const int cyItem = rectItem.Height();
    switch (m_byAlign) {
    case ST_ALIGN_HORIZ:
        if (bHasTitle) {
            rectImage.left += m_ptImageOrg.x;
            pRectTitle->left += nWidth + m_ptImageOrg.x;
        } else {
            rectImage.left += (cxItem - nWidth) / 2;
        }
        rectImage.top += (cyItem - nHeight) / 2;
        break;
    case ST_ALIGN_VERT:
        rectImage.left += (cxItem - nWidth) / 2;
        if (bHasTitle) {
            rectImage.top = m_ptImageOrg.y;
            pRectTitle->top += nHeight;
        } else {
            rectImage.top += (cyItem - nHeight) / 2;
        }
        break;
    case ST_ALIGN_HORIZ_RIGHT:
        if (bHasTitle) {
            // For a 100-wide title with a 16-wide icon and m_ptImageOrg.x of 4, the title spans 4
            // to 80 and the image starts at 80.
            pRectTitle->right = pRectTitle->Width() - nWidth - m_ptImageOrg.x;
            pRectTitle->left = m_ptImageOrg.x;
            rectImage.left = rectItem.right - nWidth - m_ptImageOrg.x;
        } else {
            rectImage.left += (cxItem - nWidth) / 2;
        }
        rectImage.top += (cyItem - nHeight) / 2;
        break;
    default: // overlapped: the image keeps the item's corner, the caption the whole button
        break;
    }
    // The press offset is applied before the size is fixed, so the image keeps its nWidth by
    // nHeight from its shifted corner.
    if (bIsPressed && !m_bIsCheckBox)
        rectImage.OffsetRect(m_ptPressedStyle);
    rectImage.right = rectImage.left + nWidth;
    rectImage.bottom = rectImage.top + nHeight;
    *pRectImage = rectImage;
}

void CButtonST::PaintCaption(CDC* pDC, const CString& strCaption, const CRect&, CRect rectTitle) {
    if (m_bIsPressed && !m_bIsCheckBox)
        rectTitle.OffsetRect(m_ptPressedStyle);
    const CRect rectCentre = rectTitle;
    // DT_CALCRECT only measures the text and does not draw it: it resizes rectTitle to the wrapped
    // text. The offset below then centres that rectangle in rectCentre. For example, 40x13 text in
    // an 80x30 area at (20,0) moves to (40,8).
    pDC->DrawText(strCaption, -1, &rectTitle, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    rectTitle.OffsetRect(
        rectCentre.left - rectTitle.left + (rectCentre.Width() - rectTitle.Width()) / 2,
        rectCentre.top - rectTitle.top + (rectCentre.Height() - rectTitle.Height()) / 2);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bIsDisabled) {
        // Embossed: a light copy one pixel down and right, the shadow on top.
        CRect rectLight = rectTitle;
        rectLight.OffsetRect(1, 1);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(strCaption, -1, &rectLight, DT_WORDBREAK | DT_CENTER);
        pDC->SetTextColor(::GetSysColor(COLOR_BTNSHADOW));
        pDC->DrawText(strCaption, -1, &rectTitle, DT_WORDBREAK | DT_CENTER);
        return;
    }
    // Hover or press takes the IN colours, otherwise focus takes the FOCUS colours, otherwise the
    // OUT colours apply. The indices select entries of m_crColors.
    int nText = BTNST_COLOR_FG_OUT;
    int nBack = BTNST_COLOR_BK_OUT;
    if (m_bMouseOnButton || m_bIsPressed) {
        nText = BTNST_COLOR_FG_IN;
        nBack = BTNST_COLOR_BK_IN;
    } else if (m_bIsFocused) {
        nText = BTNST_COLOR_FG_FOCUS;
        nBack = BTNST_COLOR_BK_FOCUS;
    }
    pDC->SetTextColor(m_crColors[nText]);
    pDC->SetBkColor(m_crColors[nBack]);
    pDC->DrawText(strCaption, -1, &rectTitle, DT_WORDBREAK | DT_CENTER);
}
