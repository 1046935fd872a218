// Chart.cpp: what every chart has (background, frame, titles, dash colours,
// rendering into an image file), the axes, data sets and layers' setters, the
// default palette and the lighting effect.
#include "Chart.h"

#include "Painter.h"

#include <algorithm>

namespace chart {

namespace {

// Sets only the text, font, size and colour, leaving the alignment and angle as they were.
// Returning the box lets callers go on styling it.
TextBox* SetText(TextBox& box, const std::string& text, const std::string& font, double size,
                 int color) {
    box.m_text = text;
    box.m_font = font;
    box.m_size = size;
    box.m_color = color;
    return &box;
}

} // namespace

Lighting softLighting(int direction, int raised) {
    Lighting lighting;
    lighting.direction = direction;
    lighting.raised = raised;
    return lighting;
}

int paletteColor(size_t index) {
    // There are twelve colours and the index wraps: index 13 gives 0x33CC33.
    static const int palette[] = {0xFF3333, 0x33CC33, 0x3366FF, 0xFFCC00, 0xCC33CC, 0x33CCCC,
                                  0xFF8800, 0x8855FF, 0x99CC00, 0xFF6699, 0x0099AA, 0xAA6633};
    return palette[index % (sizeof palette / sizeof palette[0])];
}

// kBackgroundColor becomes white here. setBackground instead keeps the current colour when given
// that value.
BaseChart::BaseChart(int width, int height, int background, int edge)
    : m_width(width), m_height(height),
      m_background(background == kBackgroundColor ? 0xFFFFFF : background), m_edge(edge) {}

BaseChart::~BaseChart() = default;

TextBox* BaseChart::addTitle(const std::string& text, const std::string& font, double size,
                             int color) {
    // Each title lives in its own heap box, so the pointer returned stays valid while further
    // titles are added.
    m_titles.push_back(std::make_unique<TextBox>());
    return SetText(*m_titles.back(), text, font, size, color);
}

void BaseChart::setBackground(int color, int edge) {
    if (color != kBackgroundColor)
        m_background = color;
    m_edge = edge;
}

int BaseChart::dashLineColor(int color, int pattern) {
    m_dashes.push_back(Dash{color, pattern});
    // Encodes the dash's index in m_dashes above 0x80000000: the first dash gives 0x80000000, the
    // second 0x80000001.
    return static_cast<int>(0x80000000u + static_cast<unsigned>(m_dashes.size() - 1));
}

std::string BaseChart::makeChart(int format) {
    // Cleared first, so a format other than PNG or BMP, or a painter that is not valid, leaves no
    // texts from an earlier render.
    m_drawnTexts.clear();
    if (format != kPng && format != kBmp)
        return std::string();
    Painter painter(*this);
    if (!painter.IsValid())
        return std::string();
    painter.FillRect(0, 0, m_width, m_height, m_background);
    drawContent(painter);
    double top = 4;
    for (const auto& title : m_titles) {
        // A title wider than the chart is drawn somewhat smaller and, if need
        // be, on several lines rather than cut off; a single word too long for
        // a line shrinks further.
        TextBox fitted = *title;
        // The room is the width less a 6-pixel margin on each side, kept at 1 or more for very
        // narrow charts.
        const double room = std::max(m_width - 12.0, 1.0);
        const double width = painter.MeasureText(fitted, fitted.m_text).width;
        if (width > room)
            fitted.m_size = std::max(fitted.m_size * 0.75, fitted.m_size * room / width);
        const std::vector<std::string> lines = painter.WrapWords(fitted, fitted.m_text, room);
        const double widest = painter.WidestLine(fitted, lines);
        if (widest > room)
            fitted.m_size = std::max(6.0, fitted.m_size * room / widest);
        // The keypad column: alignments 7, 4 and 1 give 0 (left), 8, 5 and 2 give 1 (centre), and
        // 9, 6 and 3 give 2 (right). The text is always anchored at the top row (7 + column).
        const int column = (std::clamp(fitted.m_alignment, 1, 9) - 1) % 3;
        const double x = column == 0 ? 6.0 : column == 1 ? m_width / 2.0 : m_width - 6.0;
        Box box = {x, top, x, top};
        for (const std::string& line : lines) {
            // The lines' boxes are united, so a wrapped title is noted once. Each line and each
            // later title starts 2 px below the one before.
            box = box.United(painter.ShowText(fitted, line, x, top, 7 + column));
            top += painter.RotatedSize(fitted, line).height + 2;
        }
        painter.NoteText(fitted.m_text, box);
    }
    // The edge colour is framed first and the border colour is drawn over it on the same pixels.
    painter.FrameRect(0, 0, m_width, m_height, m_edge);
    painter.FrameRect(0, 0, m_width, m_height, m_border);
    m_drawnTexts = painter.NotedTexts();
    return painter.Encode(format);
}

TextBox* Axis::setLabels(const std::vector<std::string>& labels) {
    m_labels = labels;
    // Returns the single style box that applies to every label.
    return &m_labelStyle;
}

TextBox* Axis::setTitle(const std::string& text, const std::string& font, double size, int color) {
    return SetText(m_title, text, font, size, color);
}

void DataSet::setDataSymbol(int symbol, int size, int fill, int edge, int lineWidth) {
    m_symbol = symbol;
    m_symbolSize = size;
    m_symbolFill = fill;
    m_symbolEdge = edge;
    m_symbolEdgeWidth = lineWidth;
}

DataSet* LineLayer::addDataSet(const std::vector<double>& values, int color,
                               const std::string& name) {
    // Each data set lives in its own heap box, so the pointer returned stays valid as more data
    // sets are added.
    m_dataSets.push_back(std::make_unique<DataSet>());
    DataSet* dataSet = m_dataSets.back().get();
    dataSet->m_values = values;
    dataSet->m_color = color;
    dataSet->m_name = name;
    return dataSet;
}

} // namespace chart
