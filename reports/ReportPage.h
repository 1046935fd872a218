// ReportPage.h: CReportPage, one page of a paginated report: the component
// parts placed on it, its margins, colour and orientation; it draws them and
// hands them to the converters of an export.
#pragma once

#include "Component.h"

#include <string>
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
    // Draws the page at zoom 1.0 for a printer: frame and background as Draw
    // does, the parts straight onto the device context, clipped to the
    // printable area, so that texts stay texts and lines stay sharp at the
    // printer's resolution. The current page's highlight is not printed.
    void Print(CDC* pDC) const;

    // One step of a search: mode 0 resets the page's last hit and gives 0;
    // modes 1 (down) and 2 (up) hand the text to the placements in order,
    // from the one of the page's hit on, until one finds it, which becomes the
    // page's hit; non-zero when found.
    int Find(const std::string& text, int matchCase, int wholeWord, int mode);
    CComponent* GetFoundComponent() const { return m_found; }
    // Where the page's hit lies on the page drawn at the zoom; false when the
    // page shows none.
    bool GetHitRect(double zoom, CRect& rect) const;

    // Hands every placement to its component's converter for the format. The
    // context carries the page number, count and last flag of the walk; this
    // fills in the placement's part, size and continued flag, the page size,
    // background and margins, and on the last page last = 1 for the last
    // placement only. True when a converter took a placement.
    bool Export(int format, CConvertDescriptor* descriptor, SConvertContext& context) const;

private:
    void DrawFrame(CDC* pDC, double zoom, bool highlight) const;
    // Every placement's part at the zoom, relative to the device context's origin.
    void DrawParts(CDC* pDC, double zoom) const;
    // The context in which DrawParts draws the placement at the zoom.
    SReportDrawContext MakeContext(const SPagePlacement& placement, double zoom) const;

    std::vector<SPagePlacement> m_placements;
    CRect m_margins{50, 50, 50, 50};
    COLORREF m_background = 0xFFFFFF;
    int m_landscape = 0;
    int m_current = 0;
    CComponent* m_found = nullptr; // not owned
};
