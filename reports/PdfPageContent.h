// PdfPageContent.h: CPdfPageContent, the drawing operators of a page that the
// PDF writer formats itself, gathered as text before they reach the page's
// content stream; and AppendPdfNumber, a number as the operators write it.
#pragma once

#include <string>

// Appends the number with three decimals, exactly as printf's "%.3f" writes
// it in the C locale (the PDF library's painter writes its numbers so).
void AppendPdfNumber(std::string& out, double value);

// The painter of the PDF library formats every number of every operator
// through a string stream and compresses each operator on its own as it goes:
// for the thousands of cells of a table's pages that was most of an export's
// time. These write the very text the painter writes for the same calls (its
// spacing and line breaks included) into one string, which reaches the page's
// stream in one piece, or compressed by Deflated when the page holds nothing
// else.
class CPdfPageContent {
public:
    // Painter: SetColor and SetStrokingColor, with channels from 0 to 1.
    void SetFillColor(double red, double green, double blue);
    void SetStrokeColor(double red, double green, double blue);
    // Painter: SetStrokeWidth.
    void SetStrokeWidth(double width);
    // Painter: Rectangle then FillAndStroke.
    void FillAndStrokeRectangle(double left, double bottom, double width, double height);
    // Painter: Save and Restore.
    void Save() { m_text += "q\n"; }
    void Restore() { m_text += "Q\n"; }
    // Painter: DrawText of a text whose encoded bytes are the text itself
    // (printable ASCII in a simple font), in the font named fontName, of the
    // size, horizontal scale in percent and character spacing in points given.
    void ShowText(const std::string& fontName, double size, double scale, double charSpacing,
                  double x, double y, const char* bytes, size_t length);

    const std::string& GetText() const { return m_text; }
    // The text compressed for a FlateDecode stream.
    std::string Deflated() const;
    bool IsEmpty() const { return m_text.empty(); }
    void Clear() { m_text.clear(); }

private:
    // A number followed by one separator character.
    void Number(double value, char separator);

    std::string m_text;
};
