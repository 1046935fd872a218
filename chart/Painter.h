// Painter.h: the chart library's drawing surface: a cairo image of the chart's
// size with the chart's colours resolved, FreeType fonts of the files that
// FontMatch finds, and the encoders that turn the image into PNG or BMP bytes.
// Internal to the chart library.
#pragma once

#include "Chart.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace chart {

// The C library's M_PI is not standard C++ and Windows' headers leave it out.
const double kPi = 3.14159265358979323846;

struct Point {
    double x;
    double y;
};

struct TextSize {
    double width;
    double height;
};

// A box on the chart, in pixels.
struct Box {
    double left;
    double top;
    double right;
    double bottom;
    // The smallest box that holds both.
    Box United(const Box& other) const;
};

class Painter {
public:
    explicit Painter(const BaseChart& chart);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool IsValid() const;
    cairo_t* Context() const { return m_cr; }

    // Sets the source to the colour; false for a transparent one (draw nothing).
    // A dash colour also sets its dash pattern, any other clears it.
    bool SetColor(int color);
    // The 0xRRGGBB value a colour stands for; false when transparent.
    bool ResolveColor(int color, int& rgb) const;

    void FillRect(double x, double y, double width, double height, int color);
    // One-pixel frame on the pixel rows and columns of the rectangle's edges.
    void FrameRect(int x, int y, int width, int height, int color);
    // A one-pixel line along a pixel row or column, from (x1, y1) to (x2, y2)
    // inclusive, dashed when the colour is a dash colour.
    void PixelLine(int x1, int y1, int x2, int y2, int color);
    void FillPolygon(const std::vector<Point>& points, int color);

    TextSize MeasureText(const TextBox& style, const std::string& text);
    // Draws the text so that the keypad position anchor of its (unrotated) box
    // lies at (x, y), then turned about that point by the style's angle; the
    // box it covers (empty at (x, y) for a text of no width).
    Box ShowText(const TextBox& style, const std::string& text, double x, double y, int anchor);
    // Keeps a text the chart drew whole, with the box it covers: its lines'
    // boxes united.
    void NoteText(const std::string& text, const Box& box);
    const std::vector<DrawnText>& NotedTexts() const { return m_noted; }
    // The text broken at spaces into lines no wider than room where its words
    // allow it, and at every line feed.
    std::vector<std::string> WrapWords(const TextBox& style, const std::string& text, double room);
    // The width of the widest of the lines.
    double WidestLine(const TextBox& style, const std::vector<std::string>& lines);
    // The extent of a text box turned by the style's angle.
    TextSize RotatedSize(const TextBox& style, const std::string& text);

    // The whole image as a PNG or BMP file; empty for an unknown format.
    std::string Encode(int format);

private:
    bool SelectFont(const TextBox& style);
    std::string EncodeBmp();

    const BaseChart& m_chart;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    std::vector<DrawnText> m_noted;
};

// Mixes the colour with white (amount > 0) or black (amount < 0); amount in [-1, 1].
int ShadeColor(int rgb, double amount);

} // namespace chart
