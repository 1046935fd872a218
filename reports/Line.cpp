// Line.cpp: CLine, one straight line on a report page.
#include "Line.h"

#include "Dc.h"
#include "Gdi.h"

// Both the pen width and the endpoints are multiplied by the zoom and truncated. A width of 1 at
// zoom 0.5 gives pen width 0. CScopedSelect keeps the pen selected only until Draw returns.
void CLine::Draw(CDC* pDC, const SReportDrawContext& context) {
    if (pDC == nullptr)
        return;
    const double zoom = context.zoom;
    CPen pen;
    pen.CreatePen(PS_SOLID, static_cast<int>(m_width * zoom), m_color);
    CScopedSelect selectPen(*pDC, &pen);
    pDC->MoveTo(static_cast<int>(m_points.left * zoom), static_cast<int>(m_points.top * zoom));
    pDC->LineTo(static_cast<int>(m_points.right * zoom), static_cast<int>(m_points.bottom * zoom));
}

// Gives the line's signed extent, which is negative for a line running left or up. The part and
// available rectangle are ignored, and 0 is returned.
int CLine::Measure(int /*part*/, const CRect& /*available*/, CSize& size) {
    size = CSize(m_points.right - m_points.left, m_points.bottom - m_points.top);
    return 0;
}

void CLine::GetCurrentPart(int& /*part*/) {}

void CLine::Prepare() {}
