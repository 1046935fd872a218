// Painter.cpp: the chart library's cairo surface, colours, fonts and image
// encoders.
#include "Painter.h"

#include <windows.h>

#include "native/cairo.h"

#include "FontMatch.h"

#include "Common/AnsiText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace chart {

namespace {

// Style sizes are in points (72 to the inch) and the image is taken as 96 pixels to the inch, so a
// 10-point style becomes a cairo font size of about 13.33 pixels.
const double kPixelsPerPoint = 96.0 / 72.0;

// The family and weight a font name stands for: a file name of the usual
// Windows fonts ("arial.ttf", "arialbd.ttf") or a family name as it is.
std::pair<std::string, bool> FamilyOfFont(const std::string& font) {
    // The directory part is dropped, so "C:\Windows\Fonts\arialbd.ttf" and "arialbd.ttf" give the
    // same family.
    const size_t slash = font.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? font : font.substr(slash + 1);
    std::string lower;
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only a name ending in ".ttf" with something before it is read as a file name: "arialbd.ttf"
    // is cut to "arialbd", the "bd" marks bold and leaves "arial", which the table maps to
    // "Arial".
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ttf") == 0) {
        lower.resize(lower.size() - 4);
        bool bold = false;
        if (lower.size() > 2 && lower.compare(lower.size() - 2, 2, "bd") == 0) {
            lower.resize(lower.size() - 2);
            bold = true;
        }
        static const std::map<std::string, std::string> families = {
            {"arial", "Arial"}, {"times", "Times New Roman"}, {"cour", "Courier New"}};
        const auto it = families.find(lower);
        // A stem missing from the table, such as "verdana", is passed on lower-cased as the family
        // name.
        return {it != families.end() ? it->second : lower, bold};
    }
    // Any other name keeps its own case and is taken as regular; an empty name, or one ending in a
    // slash, falls back to Arial.
    return {name.empty() ? std::string("Arial") : name, false};
}

// A cairo face over a FreeType face of the file; null when FreeType cannot
// open it. The FreeType library and faces live as long as the process.
cairo_font_face_t* OpenFace(const FontFile& file) {
    // The library is made on first use and never freed; if it cannot be made it stays null, so the
    // next call tries again.
    static FT_Library library = nullptr;
    if (library == nullptr && FT_Init_FreeType(&library) != 0)
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &ftFace) != 0)
        return nullptr;
    // The cairo face refers to the FreeType face without owning it, so ftFace is not released on
    // success and must outlive the face, which the process-long cache below provides.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ftFace);
        return nullptr;
    }
    // Set on the face itself, so every size drawn from it is emboldened.
    if (file.synthesizeBold)
        cairo_ft_font_face_set_synthesize(face, CAIRO_FT_SYNTHESIZE_BOLD);
    return face;
}

// Font faces live as long as the process: the system is asked once per face.
cairo_font_face_t* FontFace(const std::string& font) {
    // Keyed by the style's font string as given, so "arial.ttf" and "Arial" are separate entries
    // that may hold the same file.
    static std::map<std::string, cairo_font_face_t*> faces;
    const auto found = faces.find(font);
    if (found != faces.end())
        return found->second;
    const std::pair<std::string, bool> family = FamilyOfFont(font);
    FontFile file;
    cairo_font_face_t* face =
        MatchFont(family.first, family.second, file) ? OpenFace(file) : nullptr;
    // A null result is stored as well, so a font that cannot be found or opened is not looked up
    // again.
    faces[font] = face;
    return face;
}

// The write callback for cairo's PNG stream: each chunk is appended to the std::string passed as
// closure, and no error is ever reported.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Lowest byte first, as BMP headers store numbers: the value 54 with 4 bytes appends 0x36, 0, 0,
// 0.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Offset of the anchor from the box's top-left corner, for a keypad position.
Point AnchorOffset(int anchor, double width, double height) {
    // Positions run as on a numeric keypad, 1 at bottom left to 9 at top right. Anchor 1 gives
    // column 0, row 0 and the offset (0, height); anchor 9 gives (width, 0).
    const int column = (anchor - 1) % 3; // 0 left, 1 centre, 2 right
    const int row = (anchor - 1) / 3;    // 0 bottom, 1 middle, 2 top
    return {width * column / 2.0, height * (2 - row) / 2.0};
}

} // namespace

// Only the three low bytes are read, each channel mixed on its own. Amount 0.5 on 0x000080 gives
// red and green 127.5, rounded to 128, and blue 128 + 127 × 0.5 = 191.5, rounded to 192: 0x8080C0.
int ShadeColor(int rgb, double amount) {
    int out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double level = (rgb >> shift) & 0xFF;
        const double mixed = amount >= 0 ? level + (255 - level) * amount : level * (1 + amount);
        out |= static_cast<int>(std::lround(std::clamp(mixed, 0.0, 255.0))) << shift;
    }
    return out;
}

// The surface is at least 1×1, so cairo can make it even for a zero-size chart; IsValid still
// reports such a chart as invalid. m_cr is built from m_surface, which works because the class
// declares m_surface first.
Painter::Painter(const BaseChart& chart)
    : m_chart(chart),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(chart.getWidth(), 1),
                                           std::max(chart.getHeight(), 1))),
      m_cr(cairo_create(m_surface)) {
    // Text is drawn as fontconfig's default configuration has it on Linux:
    // outlines lightly hinted, edges smoothed in grey. Set here, it holds on
    // Windows as well, where no configuration says anything.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
}

Painter::~Painter() {
    // The context is released before the surface it draws on.
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

bool Painter::IsValid() const {
    return m_chart.getWidth() > 0 && m_chart.getHeight() > 0 &&
           cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

bool Painter::ResolveColor(int color, int& rgb) const {
    // A non-negative colour is taken as 0xRRGGBB, and any higher bits are dropped.
    if (color >= 0) {
        rgb = color & 0xFFFFFF;
        return true;
    }
    if (color == kBackgroundColor)
        return ResolveColor(m_chart.m_background, rgb);
    if (color == kTextColor) {
        rgb = 0;
        return true;
    }
    // The lowest int maps to index 0 of the chart's dash list, the next one up to 1, and so on.
    // That dash's own colour is then resolved in turn.
    const unsigned index = static_cast<unsigned>(color) - 0x80000000u;
    if (index < m_chart.m_dashes.size())
        return ResolveColor(m_chart.m_dashes[index].color, rgb);
    return false; // transparent, automatic, or unknown
}

bool Painter::SetColor(int color) {
    int rgb = 0;
    if (!ResolveColor(color, rgb))
        return false;
    cairo_set_source_rgb(m_cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    // The pattern holds the on-length in its low byte and the off-length in the next: 0x0305 gives
    // 5 on and 3 off. The on-length is kept at least 1 so the array is never all zero, which cairo
    // refuses. An off-length of 0 passes a single entry.
    const unsigned index = static_cast<unsigned>(color) - 0x80000000u;
    if (color < 0 && index < m_chart.m_dashes.size()) {
        const int pattern = m_chart.m_dashes[index].pattern;
        const double dashes[2] = {static_cast<double>(std::max(pattern & 0xFF, 1)),
                                  static_cast<double>((pattern >> 8) & 0xFF)};
        cairo_set_dash(m_cr, dashes, dashes[1] > 0 ? 2 : 1, 0);
    } else {
        // The dash setting stays in the context between calls, so each non-dash colour must clear
        // it.
        cairo_set_dash(m_cr, nullptr, 0, 0);
    }
    return true;
}

void Painter::FillRect(double x, double y, double width, double height, int color) {
    if (width <= 0 || height <= 0 || !SetColor(color))
        return;
    cairo_rectangle(m_cr, x, y, width, height);
    cairo_fill(m_cr);
}

void Painter::FrameRect(int x, int y, int width, int height, int color) {
    if (width <= 0 || height <= 0)
        return;
    // Four PixelLine calls, so each edge takes the dash pattern and reaches its last pixel; the
    // corners are drawn twice.
    PixelLine(x, y, x + width - 1, y, color);
    PixelLine(x, y + height - 1, x + width - 1, y + height - 1, color);
    PixelLine(x, y, x, y + height - 1, color);
    PixelLine(x + width - 1, y, x + width - 1, y + height - 1, color);
}

void Painter::PixelLine(int x1, int y1, int x2, int y2, int color) {
    if (!SetColor(color))
        return;
    cairo_save(m_cr);
    // Antialiasing off, together with coordinates at pixel centres, gives exactly one pixel of
    // width. The save and restore keep these settings out of later fills and text.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(m_cr, 1);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    // Through the pixel centres, one pixel past the end so that it is drawn.
    if (y1 == y2) {
        cairo_move_to(m_cr, std::min(x1, x2), y1 + 0.5);
        cairo_line_to(m_cr, std::max(x1, x2) + 1, y1 + 0.5);
    } else {
        cairo_move_to(m_cr, x1 + 0.5, std::min(y1, y2));
        cairo_line_to(m_cr, x2 + 0.5, std::max(y1, y2) + 1);
    }
    cairo_stroke(m_cr);
    cairo_restore(m_cr);
}

void Painter::FillPolygon(const std::vector<Point>& points, int color) {
    if (points.size() < 3 || !SetColor(color))
        return;
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
}

bool Painter::SelectFont(const TextBox& style) {
    cairo_font_face_t* face = FontFace(style.m_font);
    if (face == nullptr)
        return false;
    cairo_set_font_face(m_cr, face);
    // A size below 1 point is raised to 1.
    cairo_set_font_size(m_cr, std::max(style.m_size, 1.0) * kPixelsPerPoint);
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

// The width is the pen's advance, not the ink, so trailing spaces count. The height is the font's
// ascent plus descent, the same for every text in that style, so lines line up whatever their
// letters. Text goes from ANSI to UTF-8 because cairo's text calls take UTF-8.
TextSize Painter::MeasureText(const TextBox& style, const std::string& text) {
    if (text.empty() || !SelectFont(style))
        return {0, 0};
    cairo_font_extents_t font;
    cairo_font_extents(m_cr, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr, Utf8FromAnsi(text).c_str(), &extents);
    return {extents.x_advance, font.ascent + font.descent};
}

std::vector<std::string> Painter::WrapWords(const TextBox& style, const std::string& text,
                                            double room) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    // Using <= runs the loop once more after a trailing space or line feed, which adds an empty
    // word; empty text gives one empty line. With ample room, "a b\nc" gives "a b", pushed at the
    // line feed, and then "c".
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string word = text.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        // A line's first word is never measured, so a word wider than room stands whole on its own
        // line.
        if (!line.empty() && MeasureText(style, joined).width > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        // A line feed in a label ends its line however much room is left; the
        // font has no glyph for it.
        if (end < text.size() && text[end] == '\n') {
            lines.push_back(line);
            line.clear();
        }
        start = end + 1;
    }
    lines.push_back(line);
    return lines;
}

double Painter::WidestLine(const TextBox& style, const std::vector<std::string>& lines) {
    double widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, MeasureText(style, line).width);
    return widest;
}

// This is the bounding box of the turned rectangle: 100×20 at 90° gives 20×100, and at 45° each
// side is (100 + 20) × 0.707 ≈ 84.9.
TextSize Painter::RotatedSize(const TextBox& style, const std::string& text) {
    const TextSize size = MeasureText(style, text);
    const double radians = style.m_angle * kPi / 180.0;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    return {size.width * c + size.height * s, size.width * s + size.height * c};
}

Box Box::United(const Box& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

Box Painter::ShowText(const TextBox& style, const std::string& text, double x, double y,
                      int anchor) {
    // Measuring also selects the style's font, so the font extents read next belong to it.
    const TextSize size = MeasureText(style, text);
    if (size.width <= 0)
        return {x, y, x, y};
    cairo_font_extents_t font;
    cairo_font_extents(m_cr, &font);
    const Point offset = AnchorOffset(anchor, size.width, size.height);
    cairo_save(m_cr);
    cairo_translate(m_cr, x, y);
    // The angle is negated because cairo's y axis points down, so a positive style angle turns the
    // text anticlockwise on the image.
    cairo_rotate(m_cr, -style.m_angle * kPi / 180.0);
    cairo_translate(m_cr, -offset.x, -offset.y);
    // A transparent colour draws nothing, but the box is still worked out below.
    if (SetColor(style.m_color)) {
        SelectFont(style);
        // The baseline sits one ascent below the box's top edge.
        cairo_move_to(m_cr, 0, font.ascent);
        cairo_show_text(m_cr, Utf8FromAnsi(text).c_str());
    }
    // The corners of the text's box, where the turn took them.
    Box box = {x, y, x, y};
    bool first = true;
    for (const Point& corner : {Point{0, 0}, Point{size.width, 0}, Point{0, size.height},
                                Point{size.width, size.height}}) {
        double cx = corner.x, cy = corner.y;
        // Each corner is mapped through the translate, rotate and translate above into device
        // pixels; their minima and maxima make the upright box that holds the turned text.
        cairo_user_to_device(m_cr, &cx, &cy);
        const Box point = {cx, cy, cx, cy};
        box = first ? point : box.United(point);
        first = false;
    }
    cairo_restore(m_cr);
    return box;
}

void Painter::NoteText(const std::string& text, const Box& box) {
    if (text.empty())
        return;
    DrawnText noted;
    noted.text = text;
    // The box is rounded outward so it covers every pixel it touches: 10.2 to 30.7 becomes 10 to
    // 31.
    noted.left = static_cast<int>(std::floor(box.left));
    noted.top = static_cast<int>(std::floor(box.top));
    noted.right = static_cast<int>(std::ceil(box.right));
    noted.bottom = static_cast<int>(std::ceil(box.bottom));
    m_noted.push_back(noted);
}

std::string Painter::Encode(int format) {
    // Flushing makes pending drawing reach the pixel data before it is read.
    cairo_surface_flush(m_surface);
    if (format == kPng) {
        std::string png;
        if (cairo_surface_write_to_png_stream(m_surface, AppendToString, &png) !=
            CAIRO_STATUS_SUCCESS)
            return std::string();
        return png;
    }
    if (format == kBmp)
        return EncodeBmp();
    return std::string();
}

// 24 bits per pixel, rows bottom-up, each padded to 4 bytes; what is left
// transparent shows white.
std::string Painter::EncodeBmp() {
    const int width = m_chart.getWidth(), height = m_chart.getHeight();
    // Each row holds 3 bytes a pixel, rounded up to a multiple of 4: width 5 gives 15 bytes, so 16
    // with one pad byte.
    const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    // A 14-byte file header and a 40-byte info header come first; the pixels follow right after
    // them.
    const uint32_t offset = 14 + 40;
    std::string bmp;
    bmp.reserve(offset + imageSize);
    bmp += "BM";
    PutLittleEndian(bmp, offset + imageSize, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, offset, 4);
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    // A positive height marks rows stored bottom-up, hence the loop from the last row.
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);
    PutLittleEndian(bmp, 24, 2);
    PutLittleEndian(bmp, 0, 4); // no compression
    PutLittleEndian(bmp, imageSize, 4);
    PutLittleEndian(bmp, 3780, 4); // 96 dpi in pixels per metre
    PutLittleEndian(bmp, 3780, 4);
    PutLittleEndian(bmp, 0, 4);
    PutLittleEndian(bmp, 0, 4);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int sourceStride = cairo_image_surface_get_stride(m_surface);
    for (int y = height - 1; y >= 0; --y) {
        // cairo keeps each ARGB32 pixel as a native 32-bit word with alpha in the top byte. Shift
        // 0 reads blue first, the order BMP wants.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * sourceStride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied ARGB over white.
            const uint32_t pixel = row[x];
            // Adding 255 minus alpha to the premultiplied channels lays the pixel over white. An
            // untouched pixel becomes 255 in each channel, and a half-covered red pixel 0x80800000
            // gives red 255 with green and blue 127.
            const uint32_t uncovered = 255 - (pixel >> 24);
            for (int shift = 0; shift <= 16; shift += 8)
                bmp += static_cast<char>(
                    std::min<uint32_t>(((pixel >> shift) & 0xFF) + uncovered, 255));
        }
        bmp.append(stride - static_cast<uint32_t>(width) * 3, '\0');
    }
    return bmp;
}

} // namespace chart
