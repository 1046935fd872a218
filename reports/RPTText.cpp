// RPTText.cpp: CRPTText, one line of text in a rectangle of a report page.
#include "RPTText.h"

#include "Dc.h"
#include "Gdi.h"
#include "ReportDataStore.h"

void CRPTText::MakeFont(CFont& font, double zoom) const {
    const int weight = m_bold ? FW_BOLD : FW_NORMAL;
    const int height = static_cast<int>(m_fontHeight * zoom);
    if (font.GetSafeHandle() != nullptr) {
        // The held font is compared at the height it would be made with now, so
        // a font object reused at another zoom never keeps the old size.
        LOGFONT held;
        if (font.GetLogFont(&held) != 0 && m_fontFace == held.lfFaceName &&
            held.lfHeight == height && (held.lfUnderline != 0) == (m_underline != 0) &&
            (held.lfItalic != 0) == (m_italic != 0) && held.lfWeight == weight)
            return;
        font.DeleteObject();
    }
    CreateReportFont(font, m_fontFace, height, m_bold != 0, m_italic != 0, m_underline != 0);
}

void CRPTText::Draw(CDC* pDC, const SReportDrawContext& context) {
    if (pDC == nullptr)
        return;
    const double zoom = context.zoom;
    CFont font;
    MakeFont(font, zoom);
    CScopedSelect selectFont(*pDC, &font);
    const COLORREF oldColor = pDC->SetTextColor(m_textColor);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect(static_cast<int>(m_rect.left * zoom), static_cast<int>(m_rect.top * zoom),
               static_cast<int>(m_rect.right * zoom), static_cast<int>(m_rect.bottom * zoom));
    pDC->DrawText(m_text.c_str(), static_cast<int>(m_text.size()), &rect,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

int CRPTText::Measure(int /*part*/, const CRect& /*available*/, CSize& size) {
    size = CSize(m_rect.Width(), m_rect.Height());
    return 0;
}

void CRPTText::GetCurrentPart(int& /*part*/) {}

void CRPTText::Prepare() {
    if (const CReportDataStore* content = GetContent())
        content->GetText(m_textId, m_text);
}
