// Chart.h: the chart library: XY charts with bar and line layers, pie charts,
// titles, axes and text boxes, rendered into an image file in memory.
//
// Colours are 0xRRGGBB values or one of the special values below. Alignments
// follow a numeric keypad: 7 8 9 top left/centre/right, 4 5 6 middle, 1 2 3
// bottom. Font names are file names ("arial.ttf", "timesbd.ttf") or family
// names; texts are in the program's ANSI code page. Sizes are points at 96 dpi.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace chart {

// Image formats of makeChart.
enum EImageFormat { kPng = 0, kBmp = 4 };

// The chart's background colour, nothing at all, and the chart's text colour.
const int kBackgroundColor = static_cast<int>(0xFFFF0000);
const int kTransparent = static_cast<int>(0xFF000000);
const int kTextColor = static_cast<int>(0xFFFF0002);
// The library's choice: the data set's colour for a symbol, nothing for a grid.
const int kAutoColor = -1;

// Data symbols of line layers.
enum ESymbol { kNoSymbol = 0, kCircleSymbol = 16 };

// A shading that makes a shape look lit from one side: direction as a keypad
// position (8 from the top, 4 from the left...), raised = width in pixels of
// the lit and the shaded rim.
struct Lighting {
    int direction = 0;
    int raised = 0;
};
Lighting softLighting(int direction, int raised);

class Painter;

// A text as a chart drew it: the whole text (the lines of a wrapped title or
// label make one) and the pixels its box covers, turned or not.
struct DrawnText {
    std::string text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A text with its font, colour and placement.
class TextBox {
public:
    void setAlignment(int alignment) { m_alignment = alignment; }
    // Degrees, counter-clockwise.
    void setFontAngle(double angle) { m_angle = angle; }
    void setFontSize(double size) { m_size = size; }

    std::string m_text;
    std::string m_font;
    double m_size = 10;
    int m_color = kTextColor;
    int m_alignment = 8;
    double m_angle = 0;
};

class BaseChart {
public:
    // The background colour kBackgroundColor stands for white here.
    BaseChart(int width, int height, int background, int edge);
    virtual ~BaseChart();
    BaseChart(const BaseChart&) = delete;
    BaseChart& operator=(const BaseChart&) = delete;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // A title across the top of the chart; the box stays the chart's.
    TextBox* addTitle(const std::string& text, const std::string& font = "", double size = 12,
                      int color = kTextColor);
    // The chart's background and the colour of a one-pixel frame around it.
    void setBackground(int color, int edge = kTransparent);
    // The colour of a one-pixel frame around the whole chart.
    void setBorder(int color) { m_border = color; }
    // A colour that draws lines dashed: pattern low byte = pixels drawn, high
    // byte = pixels skipped (0x0101 dots every other pixel).
    int dashLineColor(int color, int pattern);

    // The chart rendered as a whole image file (PNG, or BMP with its 14-byte
    // file header) of the chart's size; empty when it cannot be rendered.
    // A chart can be rendered again, in any format, as often as asked.
    std::string makeChart(int format);
    // The texts the last makeChart drew (titles, labels, axis titles), in the
    // order it drew them.
    const std::vector<DrawnText>& drawnTexts() const { return m_drawnTexts; }

protected:
    // Draws what lies between the background and the titles.
    virtual void drawContent(Painter& painter) const = 0;

private:
    friend class Painter;
    struct Dash {
        int color;
        int pattern;
    };

    int m_width;
    int m_height;
    int m_background;
    int m_edge;
    int m_border = kTransparent;
    std::vector<std::unique_ptr<TextBox>> m_titles;
    std::vector<Dash> m_dashes;
    std::vector<DrawnText> m_drawnTexts;
};

class Axis {
public:
    // Category labels, one per data point.
    TextBox* setLabels(const std::vector<std::string>& labels);
    TextBox* setTitle(const std::string& text, const std::string& font = "", double size = 8,
                      int color = kTextColor);

    std::vector<std::string> m_labels;
    TextBox m_labelStyle;
    TextBox m_title;
};

class Layer {
public:
    virtual ~Layer() = default;
    // Bars: the frame and the lighting of every bar. Lines draw no frame and
    // stay unlit.
    void setBorderColor(int color, Lighting lighting = Lighting()) {
        m_border = color;
        m_lighting = lighting;
    }
    // Extrudes the layer by depth pixels up and right. The gap is the room to
    // a layer behind this one; every layer here lies on the plot's own plane,
    // so that its points stay over their labels, and the gap moves nothing.
    void set3D(int depth, int /*gap*/ = 0) { m_depth = depth; }

    int m_border = kAutoColor;
    Lighting m_lighting;
    int m_depth = 0;
};

class BarLayer : public Layer {
public:
    // Every bar takes the next colour of the default palette.
    std::vector<double> m_values;
};

class DataSet {
public:
    void setDataSymbol(int symbol, int size, int fill = kAutoColor, int edge = kAutoColor,
                       int lineWidth = 1);

    std::vector<double> m_values;
    int m_color = 0;
    std::string m_name;
    int m_symbol = kNoSymbol;
    int m_symbolSize = 5;
    int m_symbolFill = kAutoColor;
    int m_symbolEdge = kAutoColor;
    int m_symbolEdgeWidth = 1;
};

class LineLayer : public Layer {
public:
    // The name is the data set's own; no legend of the library shows it.
    DataSet* addDataSet(const std::vector<double>& values, int color,
                        const std::string& name = std::string());
    void setLineWidth(int width) { m_lineWidth = width; }

    std::vector<std::unique_ptr<DataSet>> m_dataSets;
    int m_lineWidth = 1;
};

// Values against categories: the x axis holds the categories, the y axis the
// values; swapped, the categories run down the left and the bars grow right.
class XYChart : public BaseChart {
public:
    XYChart(int width, int height, int background = kBackgroundColor, int edge = kTransparent);
    ~XYChart() override;

    void swapXY(bool swap = true) { m_swapXY = swap; }
    BarLayer* addBarLayer(const std::vector<double>& values, int depth = 0);
    LineLayer* addLineLayer(int depth = 0);
    // The grid colour draws the lines at the value axis's ticks (across the
    // plot whichever way it runs); kAutoColor draws none.
    void setPlotArea(int x, int y, int width, int height, int background = kTransparent,
                     int edge = kTransparent, int grid = kAutoColor);
    Axis* xAxis() { return &m_xAxis; }
    Axis* yAxis() { return &m_yAxis; }

protected:
    void drawContent(Painter& painter) const override;

private:
    struct Scale;
    struct LabelLayout {
        TextBox style;
        std::vector<std::vector<std::string>> lines; // per category
        double lineHeight = 0;
        size_t step = 1;
    };
    Scale makeScale() const;
    LabelLayout layoutLabels(Painter& painter, const Scale& scale) const;
    void drawPlotBackground(Painter& painter, const Scale& scale) const;
    void drawBars(Painter& painter, const Scale& scale, const BarLayer& layer) const;
    void drawLines(Painter& painter, const Scale& scale, const LineLayer& layer) const;
    void drawAxes(Painter& painter, const Scale& scale) const;

    bool m_swapXY = false;
    std::vector<std::unique_ptr<Layer>> m_layers;
    int m_plotX = 0;
    int m_plotY = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
    int m_plotBackground = kTransparent;
    int m_plotEdge = kTransparent;
    int m_grid = kAutoColor;
    Axis m_xAxis;
    Axis m_yAxis;
};

// Sectors of a circle, from the start angle on, each with its label and share.
class PieChart : public BaseChart {
public:
    PieChart(int width, int height, int background = kBackgroundColor, int edge = kTransparent);

    void setPieSize(int x, int y, int radius);
    // Degrees from 12 o'clock, clockwise; the sectors follow one another
    // clockwise or counter-clockwise.
    void setStartAngle(double angle, bool clockwise = true);
    // Depth in pixels and viewing angle in degrees above the pie's plane; -1
    // takes the library's choice.
    void set3D(int depth = -1, double angle = -1);
    void setData(const std::vector<double>& values, const std::vector<std::string>& labels);
    // Moves a sector out of the circle; -1 takes the library's distance.
    void setExplode(int sector, int distance = -1);

protected:
    void drawContent(Painter& painter) const override;

private:
    int m_x = 0;
    int m_y = 0;
    int m_radius = 0;
    double m_startAngle = 0;
    bool m_clockwise = true;
    bool m_3d = false;
    int m_depth = -1;
    double m_angle = -1;
    std::vector<double> m_values;
    std::vector<std::string> m_labels;
    int m_explodeSector = -1;
    int m_explodeDistance = 0;
};

// Colour i of the default palette (cycling).
int paletteColor(size_t index);

} // namespace chart
