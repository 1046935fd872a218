// RPTTableFonts.h: CTableFonts, the fonts of a table's cells made once per
// build or paint and selected cell by cell, with their metrics.
#pragma once

#include "RPTTable.h"

#include "Dc.h"
#include "Gdi.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

class CTableFonts {
public:
    explicit CTableFonts(CDC& dc) : m_dc(dc) {}
    ~CTableFonts();
    CTableFonts(const CTableFonts&) = delete;
    CTableFonts& operator=(const CTableFonts&) = delete;

    // Selects the cell's font at the zoom (bold forced on for measuring,
    // underline forced for a link) and answers its metrics. A font the platform
    // refuses leaves the context's font selected.
    const TEXTMETRIC& Select(const SCellFormat& cell, double zoom, bool forceBold,
                             bool forceUnderline);

private:
    typedef std::tuple<std::string, int, int, int, int> Key;
    struct SEntry {
        CFont font;
        TEXTMETRIC metrics{};
    };

    CDC& m_dc;
    std::map<Key, std::unique_ptr<SEntry>> m_fonts;
    CFont* m_oldFont = nullptr;
    bool m_selected = false;
};
