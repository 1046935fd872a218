// XYChart.cpp: values against categories: the value scale, the plot area with
// its grid, bar and line layers (flat or extruded), and the two axes with
// their labels and titles, upright or with the axes swapped.
#include "Chart.h"

#include "Painter.h"

#include "native/cairo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chart {

// The value range shown and where values and categories fall on the plot.
struct XYChart::Scale {
    double low = 0;
    double high = 1;
    double step = 1;
    size_t count = 1;
    bool swapped = false;
    double plotX = 0, plotY = 0, plotWidth = 0, plotHeight = 0;

    // Pixel coordinate of a value along the value axis (y upright, x swapped).
    double ValuePos(double value) const {
        const double share = (value - low) / (high - low);
        return swapped ? plotX + share * plotWidth : plotY + plotHeight - share * plotHeight;
    }
    // Steps from the low to the high end of the value axis.
    int Ticks() const { return static_cast<int>(std::lround((high - low) / step)); }
    double CategorySize() const { return (swapped ? plotHeight : plotWidth) / count; }
    // Centre of category i along the category axis (x upright, y swapped).
    double CategoryPos(size_t i) const {
        return (swapped ? plotY : plotX) + (i + 0.5) * CategorySize();
    }
    Point At(size_t category, double value) const {
        return swapped ? Point{ValuePos(value), CategoryPos(category)}
                       : Point{CategoryPos(category), ValuePos(value)};
    }
};

namespace {

// Labels shrink to fit down to this size, in points.
const double kSmallestLabel = 6;

std::string FormatValue(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", std::fabs(value) < 1e-9 ? 0.0 : value);
    return text;
}

// Fills the rectangle, with a lit rim on the light's side and a shaded one
// opposite when the lighting has a width and the rectangle room for it.
void FillLitRect(Painter& painter, double x, double y, double width, double height, int rgb,
                 const Lighting& lighting) {
    painter.FillRect(x, y, width, height, rgb);
    const int rim = lighting.raised;
    if (rim <= 0 || lighting.direction < 1 || lighting.direction > 9 || width <= 2 * rim ||
        height <= 2 * rim)
        return;
    const int lit = ShadeColor(rgb, 0.4), shaded = ShadeColor(rgb, -0.25);
    const int column = (lighting.direction - 1) % 3, row = (lighting.direction - 1) / 3;
    if (row != 1) {
        painter.FillRect(x, y, width, rim, row == 2 ? lit : shaded);
        painter.FillRect(x, y + height - rim, width, rim, row == 2 ? shaded : lit);
    }
    if (column != 1) {
        painter.FillRect(x, y + rim, rim, height - 2 * rim, column == 0 ? lit : shaded);
        painter.FillRect(x + width - rim, y + rim, rim, height - 2 * rim,
                         column == 0 ? shaded : lit);
    }
}

// The line cut short, with an ellipsis, to fit room.
std::string Shorten(Painter& painter, const TextBox& style, std::string line, double room) {
    if (painter.MeasureText(style, line).width <= room)
        return line;
    while (!line.empty() && painter.MeasureText(style, line + "...").width > room)
        line.pop_back();
    return line + "...";
}

} // namespace

// Category labels never run off the chart nor into one another: flat labels
// break at spaces to fit beside (swapped) or below (upright) their category
// and shrink when a word still does not fit; then, below the plot, only every
// step-th label is drawn with the room of step categories, while beside it a
// word too long is cut short. Turned labels that would overlap are thinned
// out the same way.
XYChart::LabelLayout XYChart::layoutLabels(Painter& painter, const Scale& scale) const {
    LabelLayout layout;
    layout.style = m_xAxis.m_labelStyle;
    const double slot = scale.CategorySize();
    const double across = std::fabs(std::sin(layout.style.m_angle * kPi / 180.0));
    const bool turned = !m_swapXY && across > 0.01;
    double room = slot - 4;
    if (m_swapXY) {
        const double title = painter.MeasureText(m_xAxis.m_title, m_xAxis.m_title.m_text).height;
        room = m_plotX - 6 - 3 - (title > 0 ? title + 4 : 0);
    }
    room = std::max(room, 1.0);
    // Lays every label out in lines of at most room; the widest line.
    const auto wrapAll = [&](double width) {
        layout.lines.clear();
        double widest = 0;
        for (const std::string& text : m_xAxis.m_labels) {
            layout.lines.push_back(turned ? std::vector<std::string>{text}
                                          : painter.WrapWords(layout.style, text, width));
            widest = std::max(widest, painter.WidestLine(layout.style, layout.lines.back()));
        }
        return widest;
    };
    double widest = wrapAll(room);
    if (!turned && widest > room) {
        layout.style.m_size = std::max(kSmallestLabel, layout.style.m_size * room / widest);
        widest = wrapAll(room);
    }
    if (!turned && !m_swapXY && widest > room) {
        layout.step = static_cast<size_t>(std::ceil((widest + 4) / slot));
        wrapAll(layout.step * slot - 4);
    }
    size_t mostLines = 1;
    for (std::vector<std::string>& lines : layout.lines) {
        if (m_swapXY)
            for (std::string& line : lines)
                line = Shorten(painter, layout.style, line, room);
        mostLines = std::max(mostLines, lines.size());
    }
    layout.lineHeight = painter.MeasureText(layout.style, "Ag").height;
    // What one label needs along the axis against the distance to the next.
    if (m_swapXY || turned) {
        const double need = turned ? layout.lineHeight : mostLines * layout.lineHeight;
        const double pitch = turned ? slot * across : slot;
        if (pitch > 0 && need > pitch)
            layout.step = static_cast<size_t>(std::ceil(need / pitch));
    }
    return layout;
}

XYChart::XYChart(int width, int height, int background, int edge)
    : BaseChart(width, height, background, edge) {
    m_xAxis.m_labelStyle.m_size = 8;
    m_yAxis.m_labelStyle.m_size = 8;
}

XYChart::~XYChart() = default;

BarLayer* XYChart::addBarLayer(const std::vector<double>& values, int depth) {
    auto layer = std::make_unique<BarLayer>();
    layer->m_values = values;
    layer->m_depth = depth;
    m_layers.push_back(std::move(layer));
    return static_cast<BarLayer*>(m_layers.back().get());
}

LineLayer* XYChart::addLineLayer(int depth) {
    auto layer = std::make_unique<LineLayer>();
    layer->m_depth = depth;
    m_layers.push_back(std::move(layer));
    return static_cast<LineLayer*>(m_layers.back().get());
}

void XYChart::setPlotArea(int x, int y, int width, int height, int background, int edge, int grid) {
    m_plotX = x;
    m_plotY = y;
    m_plotWidth = width;
    m_plotHeight = height;
    m_plotBackground = background;
    m_plotEdge = edge;
    m_grid = grid;
}

XYChart::Scale XYChart::makeScale() const {
    Scale scale;
    scale.swapped = m_swapXY;
    scale.plotX = m_plotX;
    scale.plotY = m_plotY;
    scale.plotWidth = m_plotWidth;
    scale.plotHeight = m_plotHeight;
    double low = 0, high = 0;
    size_t count = m_xAxis.m_labels.size();
    const auto take = [&](const std::vector<double>& values) {
        count = std::max(count, values.size());
        for (double v : values) {
            if (std::isfinite(v)) {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
    };
    for (const auto& layer : m_layers) {
        if (const auto* bars = dynamic_cast<const BarLayer*>(layer.get()))
            take(bars->m_values);
        else if (const auto* lines = dynamic_cast<const LineLayer*>(layer.get()))
            for (const auto& dataSet : lines->m_dataSets)
                take(dataSet->m_values);
    }
    scale.count = std::max<size_t>(count, 1);
    if (high - low <= 0)
        high = low + 1;
    // About five steps of 1, 2 or 5 times a power of ten.
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    scale.step = (normal <= 1 ? 1 : normal <= 2 ? 2 : normal <= 5 ? 5 : 10) * magnitude;
    scale.low = std::floor(low / scale.step) * scale.step;
    scale.high = std::ceil(high / scale.step) * scale.step;
    return scale;
}

void XYChart::drawContent(Painter& painter) const {
    if (m_plotWidth <= 0 || m_plotHeight <= 0)
        return;
    const Scale scale = makeScale();
    drawPlotBackground(painter, scale);
    for (const auto& layer : m_layers) {
        if (const auto* bars = dynamic_cast<const BarLayer*>(layer.get()))
            drawBars(painter, scale, *bars);
        else if (const auto* lines = dynamic_cast<const LineLayer*>(layer.get()))
            drawLines(painter, scale, *lines);
    }
    drawAxes(painter, scale);
}

void XYChart::drawPlotBackground(Painter& painter, const Scale& scale) const {
    painter.FillRect(m_plotX, m_plotY, m_plotWidth, m_plotHeight, m_plotBackground);
    const int right = m_plotX + m_plotWidth - 1, bottom = m_plotY + m_plotHeight - 1;
    const int ticks = scale.Ticks();
    // Grid lines inside the frame, at the value ticks.
    for (int i = 1; i < ticks; ++i) {
        const int at = static_cast<int>(std::lround(scale.ValuePos(scale.low + i * scale.step)));
        if (m_swapXY)
            painter.PixelLine(at, m_plotY + 1, at, bottom - 1, m_grid);
        else
            painter.PixelLine(m_plotX + 1, at, right - 1, at, m_grid);
    }
}

void XYChart::drawBars(Painter& painter, const Scale& scale, const BarLayer& layer) const {
    const double band = std::max(1.0, std::round(scale.CategorySize() * 0.7));
    const double base = scale.ValuePos(std::clamp(0.0, scale.low, scale.high));
    const double depth = layer.m_depth;
    for (size_t i = 0; i < layer.m_values.size(); ++i) {
        if (!std::isfinite(layer.m_values[i]))
            continue;
        const double end = std::round(scale.ValuePos(layer.m_values[i]));
        const double across = std::round(scale.CategoryPos(i) - band / 2);
        double x = across, y = std::min(base, end), width = band, height = std::fabs(end - base);
        if (m_swapXY) {
            x = std::min(base, end);
            y = across;
            width = std::fabs(end - base);
            height = band;
        }
        const int rgb = paletteColor(i);
        if (depth > 0) {
            painter.FillPolygon({{x + width, y},
                                 {x + width + depth, y - depth},
                                 {x + width + depth, y + height - depth},
                                 {x + width, y + height}},
                                ShadeColor(rgb, -0.3));
            painter.FillPolygon(
                {{x, y}, {x + depth, y - depth}, {x + width + depth, y - depth}, {x + width, y}},
                ShadeColor(rgb, 0.3));
        }
        FillLitRect(painter, x, y, width, height, rgb, layer.m_lighting);
        painter.FrameRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                          static_cast<int>(height), layer.m_border);
    }
}

void XYChart::drawLines(Painter& painter, const Scale& scale, const LineLayer& layer) const {
    cairo_t* cr = painter.Context();
    for (const auto& dataSet : layer.m_dataSets) {
        std::vector<Point> points;
        for (size_t i = 0; i < dataSet->m_values.size(); ++i)
            if (std::isfinite(dataSet->m_values[i]))
                points.push_back(scale.At(i, dataSet->m_values[i]));
        const double depth = layer.m_depth;
        for (size_t i = 0; depth > 0 && i + 1 < points.size(); ++i) {
            const Point a = points[i], b = points[i + 1];
            painter.FillPolygon({a, b, {b.x + depth, b.y - depth}, {a.x + depth, a.y - depth}},
                                ShadeColor(dataSet->m_color, 0.3));
        }
        if (points.size() > 1 && painter.SetColor(dataSet->m_color)) {
            cairo_save(cr);
            cairo_set_line_width(cr, std::max(layer.m_lineWidth, 1));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_move_to(cr, points[0].x, points[0].y);
            for (size_t i = 1; i < points.size(); ++i)
                cairo_line_to(cr, points[i].x, points[i].y);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        if (dataSet->m_symbol == kNoSymbol)
            continue;
        const double r = dataSet->m_symbolSize / 2.0;
        const int fill =
            dataSet->m_symbolFill == kAutoColor ? dataSet->m_color : dataSet->m_symbolFill;
        const int edge = dataSet->m_symbolEdge == kAutoColor ? ShadeColor(dataSet->m_color, -0.4)
                                                             : dataSet->m_symbolEdge;
        for (const Point& p : points) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y, r, 0, 2 * kPi);
            if (painter.SetColor(fill))
                cairo_fill_preserve(cr);
            if (painter.SetColor(edge)) {
                cairo_set_line_width(cr, std::max(dataSet->m_symbolEdgeWidth, 1));
                cairo_stroke(cr);
            }
            cairo_new_path(cr);
        }
    }
}

void XYChart::drawAxes(Painter& painter, const Scale& scale) const {
    painter.FrameRect(m_plotX, m_plotY, m_plotWidth, m_plotHeight, m_plotEdge);
    const int bottom = m_plotY + m_plotHeight;
    // Value labels: left of the plot upright, below it swapped.
    double valueExtent = 0;
    const int ticks = scale.Ticks();
    for (int i = 0; i <= ticks; ++i) {
        const double value = scale.low + i * scale.step;
        const std::string text = FormatValue(value);
        const TextSize size = painter.RotatedSize(m_yAxis.m_labelStyle, text);
        const double at = std::round(scale.ValuePos(value));
        if (m_swapXY) {
            painter.PixelLine(static_cast<int>(at), bottom, static_cast<int>(at), bottom + 3,
                              kTextColor);
            painter.NoteText(text, painter.ShowText(m_yAxis.m_labelStyle, text, at, bottom + 5, 8));
            valueExtent = std::max(valueExtent, size.height);
        } else {
            painter.PixelLine(m_plotX - 4, static_cast<int>(at), m_plotX - 1, static_cast<int>(at),
                              kTextColor);
            painter.NoteText(text,
                             painter.ShowText(m_yAxis.m_labelStyle, text, m_plotX - 6, at, 6));
            valueExtent = std::max(valueExtent, size.width);
        }
    }
    // Category labels: below the plot upright (turned about their top end),
    // left of it swapped.
    const LabelLayout labels = layoutLabels(painter, scale);
    const TextBox& style = labels.style;
    const int anchor = m_swapXY ? 6 : style.m_angle > 0 ? 9 : style.m_angle < 0 ? 7 : 8;
    double categoryExtent = 0;
    for (size_t i = 0; i < labels.lines.size(); i += labels.step) {
        const std::vector<std::string>& lines = labels.lines[i];
        const double at = scale.CategoryPos(i);
        Box box = {};
        for (size_t j = 0; j < lines.size(); ++j) {
            const TextSize size = painter.RotatedSize(style, lines[j]);
            Box line;
            if (m_swapXY) {
                const double middle = at + (j - (lines.size() - 1) / 2.0) * labels.lineHeight;
                line = painter.ShowText(style, lines[j], m_plotX - 6, middle, anchor);
                categoryExtent = std::max(categoryExtent, size.width);
            } else {
                line = painter.ShowText(style, lines[j], at, bottom + 5 + j * labels.lineHeight,
                                        anchor);
                categoryExtent = std::max(categoryExtent, j * labels.lineHeight + size.height);
            }
            box = j == 0 ? line : box.United(line);
        }
        // The label as the data gave it, however its lines were broken or cut.
        if (!lines.empty())
            painter.NoteText(m_xAxis.m_labels[i], box);
    }
    // Titles beyond the labels; a title beside the plot reads upwards.
    const Axis& leftAxis = m_swapXY ? m_xAxis : m_yAxis;
    const Axis& lowerAxis = m_swapXY ? m_yAxis : m_xAxis;
    TextBox upwards = leftAxis.m_title;
    upwards.m_angle = 90;
    painter.NoteText(upwards.m_text,
                     painter.ShowText(upwards, upwards.m_text,
                                      m_plotX - 10 - (m_swapXY ? categoryExtent : valueExtent),
                                      m_plotY + m_plotHeight / 2.0, 2));
    painter.NoteText(lowerAxis.m_title.m_text,
                     painter.ShowText(lowerAxis.m_title, lowerAxis.m_title.m_text,
                                      m_plotX + m_plotWidth / 2.0,
                                      bottom + 9 + (m_swapXY ? valueExtent : categoryExtent), 8));
}

} // namespace chart
