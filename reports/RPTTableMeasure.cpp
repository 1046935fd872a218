// RPTTableMeasure.cpp: CTextMeasure, a cell font's metrics and character
// widths read once.
#include "RPTTableMeasure.h"

#include "RPTTable.h"

namespace {

bool IsSingleByteCodePage() {
    CPINFO info = {};
    return ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

} // namespace

CTextMeasure::CTextMeasure(const SCellFormat& cell, bool forceBold) {
    if (!m_dc.CreateCompatibleDC(nullptr))
        return;
    CRPTTable::MakeFont(m_font, cell, 1.0, forceBold, false);
    if (m_font.GetSafeHandle() != nullptr)
        m_dc.SelectObject(&m_font);
    m_dc.GetTextMetrics(&m_metrics);
    if (!IsSingleByteCodePage())
        return;
    // A text's extent is the sum of its characters' advance widths: the
    // widths read here are the ones GetTextExtentExPoint adds up.
    ::GetCharWidth32A(m_dc.m_hAttribDC, 0, 255, m_widths);
    m_dc.DeleteDC();
    m_font.DeleteObject();
}

void CTextMeasure::GetExtents(const std::string& text, std::vector<int>& extents) const {
    const int count = static_cast<int>(text.size());
    extents.assign(text.size(), 0);
    if (m_dc.GetSafeHdc() != nullptr) {
        SIZE total{};
        ::GetTextExtentExPointA(m_dc.m_hAttribDC, text.c_str(), count, 0, nullptr, extents.data(),
                                &total);
        return;
    }
    int extent = 0;
    for (int i = 0; i < count; ++i) {
        extent += m_widths[static_cast<unsigned char>(text[static_cast<size_t>(i)])];
        extents[static_cast<size_t>(i)] = extent;
    }
}
