// ReportPage.h: CReportPage, one page of a paginated report: the component
// parts placed on it, its margins, colour and orientation; it draws them and
// hands them to the converters of an export.
#pragma once

#include "Component.h"

#include <vector>

class CDC;

// One part of one component on one page.
struct SPagePlacement {
    int part = 0;
    CComponent* component = nullptr; // not owned
    CSize size{0, 0};
    int continued = 0;
};

class CReportPage {
public:
    explicit CReportPage(int landscape = 0) : m_landscape(landscape) {}

    void AddPlacement(const SPagePlacement& placement) { m_placements.push_back(placement); }
    const std::vector<SPagePlacement>& GetPlacements() const { return m_placements; }

    int IsLandscape() const { return m_landscape; }
    void SetCurrent(int current) { m_current = current; }
    int IsCurrent() const { return m_current; }
    void SetBackground(COLORREF color) { m_background = color; }
    COLORREF GetBackground() const { return m_background; }
    // Page units at zoom 1.0: left, top, right, bottom.
    CRect GetMarginsUnscaled() const { return m_margins; }

    // 814 x 1054 (landscape 1054 x 814) times the zoom.
    CSize GetPageSize(double zoom) const;
    // zoom x (page size less the margins), with the unscaled page size.
    CSize GetPrintableSize(double zoom) const;
    // Each margin times the zoom.
    CRect GetMargins(double zoom) const;

    // Draws the page at (0, 0) at the zoom: frame, background, and every
    // placement's part in an off-screen bitmap of the printable area.
    void Draw(CDC* pDC, double zoom) const;

    // Hands every placement to its component's converter for the format. The
    // context carries the page number, count and last flag of the walk; this
    // fills in the placement's part, size and continued flag, the page size,
    // background and margins, and on the last page last = 1 for the last
    // placement only.
    void Export(int format, CConvertDescriptor* descriptor, SConvertContext& context) const;

private:
    std::vector<SPagePlacement> m_placements;
    CRect m_margins{50, 50, 50, 50};
    COLORREF m_background = 0xFFFFFF;
    int m_landscape = 0;
    int m_current = 0;
};
