// PieChart.cpp: sectors of a circle (or of a tilted disc in 3-D) in the
// default palette, one sector moved out, each labelled with its share.
#include "Chart.h"

#include "Painter.h"

#include "native/cairo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chart {

namespace {

const double kDegree = kPi / 180.0;

// Direction of a compass angle (0 at 12 o'clock, clockwise) on the screen.
Point Direction(double compass) {
    return {std::sin(compass * kDegree), -std::cos(compass * kDegree)};
}

} // namespace

PieChart::PieChart(int width, int height, int background, int edge)
    : BaseChart(width, height, background, edge) {}

void PieChart::setPieSize(int x, int y, int radius) {
    m_x = x;
    m_y = y;
    m_radius = radius;
}

void PieChart::setStartAngle(double angle, bool clockwise) {
    m_startAngle = angle;
    m_clockwise = clockwise;
}

void PieChart::set3D(int depth, double angle) {
    m_3d = true;
    m_depth = depth;
    m_angle = angle;
}

void PieChart::setData(const std::vector<double>& values, const std::vector<std::string>& labels) {
    m_values = values;
    m_labels = labels;
}

void PieChart::setExplode(int sector, int distance) {
    m_explodeSector = sector;
    m_explodeDistance = distance;
}

void PieChart::drawContent(Painter& painter) const {
    double total = 0;
    for (double v : m_values)
        if (std::isfinite(v) && v > 0)
            total += v;
    if (m_radius <= 0 || total <= 0)
        return;
    cairo_t* cr = painter.Context();
    const double r = m_radius;
    // Seen from the viewing angle above the plane the disc is an ellipse.
    const double squash =
        m_3d ? std::sin((m_angle < 0 ? 45 : std::clamp(m_angle, 5.0, 90.0)) * kDegree) : 1.0;
    const double depth = m_3d ? (m_depth < 0 ? std::max(1.0, r / 8) : m_depth) : 0;
    const double explode = m_explodeDistance < 0 ? r / 10 : m_explodeDistance;

    struct Sector {
        double from, to; // compass degrees, from < to
        double dx, dy;   // offset of an exploded sector
        int color;
    };
    std::vector<Sector> sectors;
    double angle = m_startAngle;
    for (size_t i = 0; i < m_values.size(); ++i) {
        const double v = std::isfinite(m_values[i]) && m_values[i] > 0 ? m_values[i] : 0;
        const double sweep = 360.0 * v / total;
        const double from = m_clockwise ? angle : angle - sweep;
        angle = m_clockwise ? angle + sweep : angle - sweep;
        Sector sector{from, from + sweep, 0, 0, paletteColor(i)};
        if (static_cast<int>(i) == m_explodeSector) {
            const Point d = Direction(from + sweep / 2);
            sector.dx = d.x * explode;
            sector.dy = d.y * explode * squash;
        }
        sectors.push_back(sector);
    }
    const auto path = [&](const Sector& s, double lift) {
        cairo_save(cr);
        cairo_translate(cr, m_x + s.dx, m_y + s.dy + lift);
        cairo_scale(cr, 1.0, squash);
        cairo_move_to(cr, 0, 0);
        // Compass degrees to cairo's angles (0 at 3 o'clock, clockwise).
        cairo_arc(cr, 0, 0, r, (s.from - 90) * kDegree, (s.to - 90) * kDegree);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    // The disc's side: the sectors stacked from the bottom up, shaded.
    for (int lift = static_cast<int>(depth); lift > 0; --lift)
        for (const Sector& s : sectors)
            if (s.to > s.from && painter.SetColor(ShadeColor(s.color, -0.35))) {
                path(s, lift);
                cairo_fill(cr);
            }
    for (const Sector& s : sectors) {
        if (s.to <= s.from || !painter.SetColor(s.color))
            continue;
        path(s, 0);
        cairo_fill_preserve(cr);
        painter.SetColor(ShadeColor(s.color, -0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    // Labels outside the rim, each with its share, on the side of the pie
    // where their sector lies; neighbours on one side are pushed apart so that
    // none covers another, and every label stays within the chart.
    TextBox style;
    style.m_size = 8;
    struct Label {
        Point rim;
        Point at;
        bool right;
        std::string text;
        std::vector<std::string> lines;
        TextSize size;
    };
    const double lineHeight = painter.MeasureText(style, "Ag").height;
    std::vector<Label> labels;
    for (size_t i = 0; i < sectors.size(); ++i) {
        const Sector& s = sectors[i];
        if (s.to <= s.from)
            continue;
        const Point d = Direction((s.from + s.to) / 2);
        Label label;
        label.rim = {m_x + s.dx + d.x * r, m_y + s.dy + d.y * r * squash + (d.y > 0 ? depth : 0)};
        label.at = {label.rim.x + d.x * 14, label.rim.y + d.y * 14};
        label.right = d.x >= 0;
        char share[32];
        std::snprintf(share, sizeof share, "(%.1f%%)", 100.0 * (s.to - s.from) / 360.0);
        label.text =
            i < m_labels.size() && !m_labels[i].empty() ? m_labels[i] + " " + share : share;
        // A label longer than the room beside the pie takes several lines.
        const double room = label.right ? getWidth() - 4 - label.at.x : label.at.x - 4;
        label.lines = painter.WrapWords(style, label.text, room);
        label.size = {painter.WidestLine(style, label.lines), lineHeight * label.lines.size()};
        labels.push_back(label);
    }
    for (bool right : {false, true}) {
        std::vector<Label*> side;
        for (Label& label : labels)
            if (label.right == right)
                side.push_back(&label);
        std::sort(side.begin(), side.end(),
                  [](const Label* a, const Label* b) { return a->at.y < b->at.y; });
        for (size_t k = 1; k < side.size(); ++k)
            side[k]->at.y = std::max(side[k]->at.y, side[k - 1]->at.y + side[k - 1]->size.height);
        // Back up from the bottom edge, then down from the top edge.
        double limit = getHeight() - 2.0;
        for (size_t k = side.size(); k-- > 0;) {
            side[k]->at.y = std::min(side[k]->at.y, limit - side[k]->size.height / 2);
            limit = side[k]->at.y - side[k]->size.height / 2;
        }
        double floor = 2.0;
        for (Label* label : side) {
            label->at.y = std::max(label->at.y, floor + label->size.height / 2);
            floor = label->at.y + label->size.height / 2;
        }
    }
    for (const Label& label : labels) {
        if (painter.SetColor(kTextColor)) {
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, label.rim.x, label.rim.y);
            cairo_line_to(cr, label.at.x, label.at.y);
            cairo_stroke(cr);
        }
        const double x = label.right ? std::min(label.at.x + 2, getWidth() - 2 - label.size.width)
                                     : std::max(label.at.x - 2, 2 + label.size.width);
        Box box = {x, label.at.y, x, label.at.y};
        for (size_t j = 0; j < label.lines.size(); ++j) {
            const Box line =
                painter.ShowText(style, label.lines[j], x,
                                 label.at.y + (j - (label.lines.size() - 1) / 2.0) * lineHeight,
                                 label.right ? 4 : 6);
            box = j == 0 ? line : box.United(line);
        }
        painter.NoteText(label.text, box);
    }
}

} // namespace chart
