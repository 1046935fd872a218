// ReportPage.cpp: CReportPage, the geometry of one report page, its drawing
// (frame, background, the placed parts through an off-screen bitmap) and its
// share of an export walk.
#include "ReportPage.h"

#include "Dc.h"
#include "Gdi.h"

namespace {

// Page units at zoom 1.0.
const int kPortraitWidth = 814;
const int kPortraitHeight = 1054;
// The frame colour of the page marked current, which is drawn 4 units wide instead of 1.
const COLORREF kCurrentFrame = 0x77A4FF;

// Truncates toward zero: 814 units at zoom 0.75 give 610.
int Scaled(int units, double zoom) {
    return static_cast<int>(units * zoom);
}

} // namespace

CSize CReportPage::GetPageSize(double zoom) const {
    // Landscape swaps the sides, giving 1054 x 814.
    const int width = m_landscape ? kPortraitHeight : kPortraitWidth;
    const int height = m_landscape ? kPortraitWidth : kPortraitHeight;
    return CSize(Scaled(width, zoom), Scaled(height, zoom));
}

CSize CReportPage::GetPrintableSize(double zoom) const {
    // The margins come off the unscaled page and only the difference is scaled. With 50-unit
    // margins at zoom 0.75 the width is (814 - 100) x 0.75 = 535.5, so 535.
    const CSize page = GetPageSize(1.0);
    return CSize(Scaled(page.cx - m_margins.left - m_margins.right, zoom),
                 Scaled(page.cy - m_margins.top - m_margins.bottom, zoom));
}

// Each margin is scaled on its own, so the margins plus the printable size can fall a unit short
// of the page: 37 + 535 + 37 = 609 against 610.
CRect CReportPage::GetMargins(double zoom) const {
    return CRect(Scaled(m_margins.left, zoom), Scaled(m_margins.top, zoom),
                 Scaled(m_margins.right, zoom), Scaled(m_margins.bottom, zoom));
}

void CReportPage::Draw(CDC* pDC, double zoom) const {
    if (pDC == nullptr)
        return;
    const CSize page = GetPageSize(zoom);
    CBrush brush;
    brush.CreateSolidBrush(m_background);
    CPen pen;
    pen.CreatePen(PS_SOLID, m_current ? 4 : 1, m_current ? kCurrentFrame : RGB(0, 0, 0));
    {
        CScopedSelect selectBrush(*pDC, &brush);
        CScopedSelect selectPen(*pDC, &pen);
        pDC->Rectangle(0, 0, page.cx, page.cy);
    }

    // The parts are drawn off-screen so that none paints over the margins.
    const CSize printable = GetPrintableSize(zoom);
    // When the margins leave no printable area, only the frame and background are drawn.
    if (printable.cx <= 0 || printable.cy <= 0)
        return;
    CDC memory;
    CBitmap bitmap;
    // If the memory DC or the bitmap cannot be made, the page keeps its frame and drops its parts.
    if (!memory.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, printable.cx, printable.cy))
        return;
    CScopedSelect selectBitmap(memory, &bitmap);
    memory.FillSolidRect(0, 0, printable.cx, printable.cy, m_background);
    // Components draw relative to the printable area's top-left corner, which the BitBlt below
    // moves to the margins.
    SReportDrawContext context;
    context.clip = CRect(0, 0, printable.cx, printable.cy);
    context.visible = context.clip;
    context.zoom = zoom;
    for (const SPagePlacement& placement : m_placements) {
        // A placement without a component ends the walk, and the placements after it are skipped.
        if (placement.component == nullptr)
            break;
        context.size = placement.size;
        context.part = placement.part;
        context.continued = placement.continued;
        placement.component->Draw(&memory, context);
    }
    const CRect margins = GetMargins(zoom);
    pDC->BitBlt(margins.left, margins.top, printable.cx, printable.cy, &memory, 0, 0, SRCCOPY);
}

void CReportPage::Export(int format, CConvertDescriptor* descriptor,
                         SConvertContext& context) const {
    // The walk's last flag is kept here because the loop overwrites context.last for each
    // placement.
    const int lastPage = context.last;
    const CSize page = GetPageSize(1.0);
    context.pageWidth = page.cx;
    context.pageHeight = page.cy;
    context.background = m_background;
    context.marginLeft = m_margins.left;
    context.marginTop = m_margins.top;
    context.marginRight = m_margins.right;
    context.marginBottom = m_margins.bottom;
    for (size_t i = 0; i < m_placements.size(); ++i) {
        const SPagePlacement& placement = m_placements[i];
        if (placement.component == nullptr)
            break;
        context.part = placement.part;
        context.cx = placement.size.cx;
        context.cy = placement.size.cy;
        context.continued = placement.continued;
        // On the last page of three placements, the flags run 0, 0, 1.
        context.last = lastPage && i + 1 == m_placements.size() ? 1 : 0;
        placement.component->Convert(format, descriptor, context);
    }
}
