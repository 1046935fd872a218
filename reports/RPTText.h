// RPTText.h: CRPTText, the report component that shows one line of text in a
// rectangle of a page (titles, headings, labels, short values).
#pragma once

#include "Component.h"

class CFont;

class CRPTText : public CComponent {
public:
    CRPTText() = default;

    void SetRect(const CRect& rect) { m_rect = rect; }
    void SetFontHeight(int height) { m_fontHeight = height; }
    void SetUnderline(int underline) { m_underline = underline; }
    void SetBold(int bold) { m_bold = bold; }
    void SetItalic(int italic) { m_italic = italic; }
    void SetTextColor(COLORREF color) { m_textColor = color; }
    void SetFontFace(const std::string& face) { m_fontFace = face; }
    void SetTextId(int id) { m_textId = id; }
    // The text as it stands until Prepare fetches it from the store.
    void SetText(const std::string& text) { m_text = text; }

    std::string GetText() const { return m_text; }
    std::string GetFontFace() const { return m_fontFace; }
    CRect GetRect() const { return m_rect; }
    COLORREF GetTextColor() const { return m_textColor; }
    int GetFontHeight() const { return m_fontHeight; }
    int GetBold() const { return m_bold; }
    int GetItalic() const { return m_italic; }
    int GetUnderline() const { return m_underline; }
    int GetTextId() const { return m_textId; }

    void Draw(CDC* pDC, const SReportDrawContext& context) override;
    int Measure(int part, const CRect& available, CSize& size) override;
    void GetCurrentPart(int& part) override;
    void Prepare() override;

    // Makes the font at the zoom into the font object, keeping a font it already
    // holds with the same face, height, flags and weight.
    void MakeFont(CFont& font, double zoom) const;

private:
    std::string m_text;
    CRect m_rect{0, 0, 50, 16};
    COLORREF m_textColor = 0;
    int m_fontHeight = 12;
    int m_italic = 0;
    int m_underline = 0;
    int m_bold = 0;
    std::string m_fontFace = "Arial";
    int m_textId = 0;
};
