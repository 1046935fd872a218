// Line.h: CLine, the report component that draws one straight line, such as
// the rule under a heading.
#pragma once

#include "Component.h"

class CLine : public CComponent {
public:
    CLine() = default;

    // Only the low 16 bits of the width count.
    void SetWidth(int width) { m_width = static_cast<unsigned short>(width); }
    void SetColor(COLORREF color) { m_color = color; }
    void SetPoints(int x1, int y1, int x2, int y2) { m_points = CRect(x1, y1, x2, y2); }

    // (x1, y1, x2, y2) in the rectangle's left, top, right and bottom.
    CRect GetPoints() const { return m_points; }
    COLORREF GetColor() const { return m_color; }
    unsigned short GetWidth() const { return m_width; }

    void Draw(CDC* pDC, const SReportDrawContext& context) override;
    int Measure(int part, const CRect& available, CSize& size) override;
    void GetCurrentPart(int& part) override;
    void Prepare() override;

private:
    unsigned short m_width = 1;
    COLORREF m_color = 0;
    CRect m_points{0, 0, 100, 100};
};
