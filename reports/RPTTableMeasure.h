// RPTTableMeasure.h: CTextMeasure, one cell font's metrics and character
// widths, read once so that a table lays out its rows without a device context
// call a cell.
#pragma once

#include "Dc.h"
#include "Gdi.h"

#include <string>
#include <vector>

struct SCellFormat;

class CTextMeasure {
public:
    // Makes the cell's font at zoom 1.0 (bold forced on when asked) and reads
    // its metrics and the width of every single-byte character. A font the
    // platform refuses is measured as the context's own font.
    CTextMeasure(const SCellFormat& cell, bool forceBold);
    CTextMeasure(const CTextMeasure&) = delete;
    CTextMeasure& operator=(const CTextMeasure&) = delete;

    const TEXTMETRIC& GetMetrics() const { return m_metrics; }
    // Extent from the text's start to the end of each of its characters, as
    // GetTextExtentExPoint gives them.
    void GetExtents(const std::string& text, std::vector<int>& extents) const;

private:
    TEXTMETRIC m_metrics{};
    int m_widths[256] = {};
    // Under a code page of several bytes a character the widths of single
    // bytes do not add up to a text's: such texts are measured by a context
    // that keeps the font selected. Both are empty otherwise.
    CFont m_font;
    CDC m_dc;
};
