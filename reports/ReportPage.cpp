// ReportPage.cpp: CReportPage, the geometry of one report page, its drawing
// (frame, background, the placed parts through an off-screen bitmap) and its
// share of an export walk.
#include "ReportPage.h"

#include "Dc.h"
#include "Gdi.h"

namespace {

// Page units at zoom 1.0.
const int kPortraitWidth = 814;
// Landscape swaps the two: 1054 wide and 814 tall at zoom 1.0.
const int kPortraitHeight = 1054;
// The frame colour of the current page, drawn with a pen 4 units wide; every other page gets a
// black frame 1 unit wide.
const COLORREF kCurrentFrame = 0x77A4FF;

int Scaled(int units, double zoom) {
    // The cast truncates toward zero: 814 at zoom 0.75 is 610.5, giving 610.
    return static_cast<int>(units * zoom);
}

} // namespace

CSize CReportPage::GetPageSize(double zoom) const {
    const int width = m_landscape ? kPortraitHeight : kPortraitWidth;
    const int height = m_landscape ? kPortraitWidth : kPortraitHeight;
    return CSize(Scaled(width, zoom), Scaled(height, zoom));
}

CSize CReportPage::GetPrintableSize(double zoom) const {
    // Margins are subtracted at zoom 1.0 and the result scaled once. With margins of 50 at zoom
    // 0.75, the width is 714 * 0.75 = 535, while the page minus the scaled margins gives 610 - 37
    // - 37 = 536.
    const CSize page = GetPageSize(1.0);
    return CSize(Scaled(page.cx - m_margins.left - m_margins.right, zoom),
                 Scaled(page.cy - m_margins.top - m_margins.bottom, zoom));
}

CRect CReportPage::GetMargins(double zoom) const {
    return CRect(Scaled(m_margins.left, zoom), Scaled(m_margins.top, zoom),
                 Scaled(m_margins.right, zoom), Scaled(m_margins.bottom, zoom));
}

void CReportPage::DrawFrame(CDC* pDC, double zoom, bool highlight) const {
    const CSize page = GetPageSize(zoom);
    CBrush brush;
    brush.CreateSolidBrush(m_background);
    CPen pen;
    // The pen outlines the page; the brush fills it with the page's background.
    pen.CreatePen(PS_SOLID, highlight ? 4 : 1, highlight ? kCurrentFrame : RGB(0, 0, 0));
    CScopedSelect selectBrush(*pDC, &brush);
    CScopedSelect selectPen(*pDC, &pen);
    // The scoped selections restore the previous pen and brush as they go out of scope, in reverse
    // order.
    pDC->Rectangle(0, 0, page.cx, page.cy);
}

SReportDrawContext CReportPage::MakeContext(const SPagePlacement& placement, double zoom) const {
    const CSize printable = GetPrintableSize(zoom);
    SReportDrawContext context;
    // Parts draw in coordinates of the printable area starting at 0,0; Draw and Print move that
    // corner to the margins.
    context.clip = CRect(0, 0, printable.cx, printable.cy);
    context.visible = context.clip;
    context.zoom = zoom;
    context.size = placement.size;
    context.part = placement.part;
    context.continued = placement.continued;
    return context;
}

void CReportPage::DrawParts(CDC* pDC, double zoom) const {
    for (const SPagePlacement& placement : m_placements) {
        // A placement with no component ends the walk, and the placements after it are not drawn.
        if (placement.component == nullptr)
            break;
        placement.component->Draw(pDC, MakeContext(placement, zoom));
    }
}

bool CReportPage::GetHitRect(double zoom, CRect& rect) const {
    if (m_found == nullptr)
        return false;
    for (const SPagePlacement& placement : m_placements) {
        if (placement.component == nullptr)
            break;
        // Only the component of the last Find hit has a hit rectangle; its rectangle is relative
        // to the printable area, so the scaled margins move it to page coordinates.
        if (placement.component == m_found &&
            m_found->GetHitRect(MakeContext(placement, zoom), rect)) {
            const CRect margins = GetMargins(zoom);
            rect.OffsetRect(margins.left, margins.top);
            return true;
        }
    }
    return false;
}

void CReportPage::Draw(CDC* pDC, double zoom) const {
    if (pDC == nullptr)
        return;
    DrawFrame(pDC, zoom, m_current != 0);

    // The parts are drawn off-screen so that none paints over the margins.
    const CSize printable = GetPrintableSize(zoom);
    // With no printable area the page shows only its frame.
    if (printable.cx <= 0 || printable.cy <= 0)
        return;
    CDC memory;
    CBitmap bitmap;
    // If either the context or the bitmap cannot be made, the frame stays drawn without its parts.
    if (!memory.CreateCompatibleDC(pDC) ||
        !bitmap.CreateCompatibleBitmap(pDC, printable.cx, printable.cy))
        return;
    CScopedSelect selectBitmap(memory, &bitmap);
    // A new bitmap's content is undefined, so it is filled with the same background as the frame's
    // brush.
    memory.FillSolidRect(0, 0, printable.cx, printable.cy, m_background);
    DrawParts(&memory, zoom);
    const CRect margins = GetMargins(zoom);
    // Whatever a part drew outside the bitmap is lost here, which keeps it off the margins.
    pDC->BitBlt(margins.left, margins.top, printable.cx, printable.cy, &memory, 0, 0, SRCCOPY);
}

void CReportPage::Print(CDC* pDC) const {
    if (pDC == nullptr)
        return;
    // Printing is always at zoom 1.0, without the highlight of the current page.
    DrawFrame(pDC, 1.0, false);
    // The parts' coordinates start at the printable area's corner: the window
    // origin moves there, and a clip keeps them off the margins.
    const CSize printable = GetPrintableSize(1.0);
    const int saved = pDC->SaveDC();
    // SetWindowOrg answers the previous origin; moving it by minus the margins maps logical 0,0 to
    // the printable area's corner.
    const CPoint origin = pDC->SetWindowOrg(0, 0);
    pDC->SetWindowOrg(origin.x - m_margins.left, origin.y - m_margins.top);
    pDC->IntersectClipRect(0, 0, printable.cx, printable.cy);
    DrawParts(pDC, 1.0);
    // Restores the origin and clip saved above.
    pDC->RestoreDC(saved);
}

int CReportPage::Find(const std::string& text, int matchCase, int wholeWord, int mode) {
    if (mode == 0) {
        // Mode 0 ends the search: the component of the last hit is sent mode 0 and then forgotten.
        if (m_found != nullptr)
            m_found->Command(text, matchCase, wholeWord, 0, SReportDrawContext());
        m_found = nullptr;
        return 0;
    }
    if (m_found == nullptr && !m_placements.empty())
        m_found = mode == 1 ? m_placements.front().component : m_placements.back().component;
    // The placements before the one of the last hit were searched to their
    // end: asked again, a component would start over and find its first hits
    // again, and the search would never leave a page of several charts.
    size_t first = 0;
    while (first < m_placements.size() && m_placements[first].component != m_found)
        ++first;
    // If the last hit is not on this page, the search starts at the first placement.
    if (first == m_placements.size())
        first = 0;
    for (size_t i = first; i < m_placements.size(); ++i) {
        const SPagePlacement& placement = m_placements[i];
        if (placement.component == nullptr)
            return 0;
        SReportDrawContext context;
        context.size = placement.size;
        context.part = placement.part;
        // Only size and part are set, and the rest of the context keeps its defaults; a nonzero
        // result records the component, so the next call resumes from it.
        const int result = placement.component->Command(text, matchCase, wholeWord, mode, context);
        if (result != 0) {
            m_found = placement.component;
            return result;
        }
    }
    return 0;
}

bool CReportPage::Export(int format, CConvertDescriptor* descriptor,
                         SConvertContext& context) const {
    bool taken = false;
    // Read before the loop overwrites it, so that on the last page only the final placement is
    // marked last.
    const int lastPage = context.last;
    const CSize page = GetPageSize(1.0);
    // Exports get the page geometry in zoom 1.0 units.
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
        context.last = lastPage && i + 1 == m_placements.size() ? 1 : 0;
        // The call comes before the `||`, so every placement is converted even after an earlier
        // one was taken.
        taken = placement.component->Convert(format, descriptor, context) != 0 || taken;
    }
    return taken;
}
