// test_Component.cpp: the report component base (converter dispatch and
// ownership), the text component and the line component, measured and drawn
// at several zooms into a memory canvas.
#include "native/gtest.h"

#include "reports/Line.h"
#include "reports/RPTText.h"
#include "reports/ReportDataStore.h"
#include "tests/support/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Records what the component hands on and says when it is destroyed.
class CRecordingConverter : public CConverter {
public:
    // result is what Convert returns, log is shared with the test, and name prefixes each entry.
    CRecordingConverter(int result, std::vector<std::string>* log, const std::string& name)
        : m_result(result), m_log(log), m_name(name) {}
    // Logging the deletion shows who deleted the converter: the test for a refused one, the
    // component for those it took.
    ~CRecordingConverter() override { m_log->push_back(m_name + " deleted"); }
    int Convert(CComponent* component, CConvertDescriptor* descriptor,
                const SConvertContext& context) override {
        // Records the page from the context, whether the component passed itself, and whether the
        // descriptor arrived as null.
        m_log->push_back(m_name + " page " + std::to_string(context.pageNumber) +
                         (component != nullptr ? " with component" : "") +
                         (descriptor == nullptr ? " no descriptor" : ""));
        return m_result;
    }

private:
    int m_result;
    std::vector<std::string>* m_log;
    std::string m_name;
};

// The smallest rectangle around every pixel that is not the canvas colour,
// and how many such pixels each column holds.
struct SInk {
    // Stays 0, 0, 0, 0 when the canvas has no ink.
    CRect box{0, 0, 0, 0};
    int pixels = 0;
    // Pixels of exactly the colour asked for.
    int colored = 0;
    // Every ink pixel as 0x00RRGGBB.
    std::vector<DWORD> colors;
    std::vector<int> perColumn;
};

// Reads the canvas back and collects every pixel that is not white. color defaults to 0, black.
SInk FindInk(CCanvas& canvas, int w, int h, COLORREF color = 0) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height asks for the rows top-down, so bits[y * w + x] is the pixel at (x, y).
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> bits(static_cast<size_t>(w) * h);
    // GetDIBits returns the number of rows copied, all h of them on success.
    EXPECT_EQ(h,
              GetDIBits(canvas.dc.GetSafeHdc(), static_cast<HBITMAP>(canvas.bitmap.GetSafeHandle()),
                        0, h, bits.data(), &info, DIB_RGB_COLORS));
    SInk ink;
    ink.perColumn.assign(w, 0);
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The top byte of a 32-bit pixel is not colour, so it is masked off before comparing.
            const DWORD pixel = bits[static_cast<size_t>(y) * w + x] & 0xFFFFFF;
            if (pixel == 0xFFFFFF)
                continue;
            // Section pixels are 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
            if (RGB(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF) == color)
                ++ink.colored;
            ink.colors.push_back(pixel);
            ++ink.pixels;
            ++ink.perColumn[x];
            // The first ink pixel seeds the box, so the min and max that follow are not pulled
            // toward 0, 0. Ink only at (5, 7) gives the box (5, 7, 6, 8).
            if (!any)
                ink.box = CRect(x, y, x + 1, y + 1);
            ink.box.left = std::min<int>(ink.box.left, x);
            ink.box.top = std::min<int>(ink.box.top, y);
            ink.box.right = std::max<int>(ink.box.right, x + 1);
            ink.box.bottom = std::max<int>(ink.box.bottom, y + 1);
            any = true;
        }
    return ink;
}

// Everything but the zoom keeps the context's defaults.
SReportDrawContext AtZoom(double zoom) {
    SReportDrawContext context;
    context.zoom = zoom;
    return context;
}

TEST(ComponentTest, ConvertGoesToTheConverterOfTheFormatAndTheFirstAttachedOneStays) {
    std::vector<std::string> log;
    {
        CLine line;
        SConvertContext context;
        context.pageNumber = 2;
        // Without a converter for the format, Convert returns 0 and logs nothing.
        EXPECT_EQ(0, line.Convert(kExportPdf, nullptr, context)) << "no converter attached";

        // true means the component takes ownership of the converter.
        EXPECT_TRUE(line.AddConverter(kExportPdf, new CRecordingConverter(1, &log, "first")));
        auto* second = new CRecordingConverter(7, &log, "second");
        // A second converter for a format that already has one is refused, and the first keeps the
        // format.
        EXPECT_FALSE(line.AddConverter(kExportPdf, second));
        // A null converter is refused, so CSV still has none.
        EXPECT_FALSE(line.AddConverter(kExportCsv, nullptr));
        EXPECT_TRUE(line.AddConverter(kExportRtf, new CRecordingConverter(5, &log, "rtf")));

        EXPECT_EQ(1, line.Convert(kExportPdf, nullptr, context));
        // Convert passes on what the converter returned.
        EXPECT_EQ(5, line.Convert(kExportRtf, nullptr, context)) << "the converter's result";
        EXPECT_EQ(0, line.Convert(kExportCsv, nullptr, context));
        EXPECT_EQ(0, line.Convert(kExportXls, nullptr, context));
        // A line answers a command with 0.
        EXPECT_EQ(0, line.Command("x", 0, 0, 1, SReportDrawContext()));
        delete second; // refused, so still the caller's
    }
    // The five entries are two conversions, the caller's delete of "second", and the component's
    // two deletes when the line leaves scope.
    ASSERT_EQ(5u, log.size());
    // The two converters it holds go in no particular order.
    std::sort(log.begin() + 3, log.end());
    const std::vector<std::string> expected = {
        "first page 2 with component no descriptor",
        "rtf page 2 with component no descriptor",
        "second deleted",
        "first deleted",
        "rtf deleted",
    };
    EXPECT_EQ(expected, log) << "the component deletes the converters it took over";
}

TEST(ComponentTest, TextsAndLinesMeasureAsOnePartOfTheirOwnSize) {
    CRPTText text;
    // 100 wide and 20 high.
    text.SetRect(CRect(10, 20, 110, 40));
    CLine line;
    // The line is horizontal, so its height is 0.
    line.SetPoints(80, 300, 640, 300);
    CLine backwards;
    // The size is end minus start, so a line set backwards measures negative: 20 - 100 = -80 and
    // 40 - 100 = -60.
    backwards.SetPoints(100, 100, 20, 40);
    // A line with no points set measures 100 x 100.
    CLine standard;

    struct {
        CComponent* component;
        CSize size;
    } const cases[] = {
        {&text, CSize(100, 20)},
        {&line, CSize(560, 0)},
        {&backwards, CSize(-80, -60)},
        {&standard, CSize(100, 100)},
    };
    for (const auto& c : cases) {
        c.component->Prepare();
        // 42 shows whether GetCurrentPart writes anything; for these components it does not.
        int part = 42;
        c.component->GetCurrentPart(part);
        EXPECT_EQ(42, part) << "texts and lines keep part 0 of their placement";
        CSize size(-1, -1);
        EXPECT_EQ(0, c.component->Measure(0, CRect(0, 0, 714, 954), size));
        EXPECT_EQ(c.size.cx, size.cx);
        EXPECT_EQ(c.size.cy, size.cy);
        // A page too small for the component changes nothing: there is no second part.
        EXPECT_EQ(0, c.component->Measure(0, CRect(0, 0, 5, 5), size));
    }
    // 0x10003 keeps 0x0003 in its low 16 bits, so the width is 3.
    line.SetWidth(0x10003);
    EXPECT_EQ(3, line.GetWidth()) << "only the low 16 bits count";
}

// A text reads the content of its report: the text under its id there, its
// own text where the id is missing or the text belongs to no report.
TEST(ComponentTest, ATextTakesItsReportsTextWhenPreparedAndKeepsItsOwnWhenTheIdIsMissing) {
    CReportDataStore content;
    // SetText returns 1 when the text is stored.
    ASSERT_EQ(1, content.SetText(3005, "Total Calls:"));
    CRPTText stored;
    stored.SetTextId(3005);
    stored.SetText("placeholder");
    CRPTText missing;
    missing.SetTextId(3999);
    missing.SetText("as set");
    // It has no own text, and the content lacks its id, so its text stays empty.
    CRPTText fresh;
    fresh.SetTextId(3998);
    for (CRPTText* text : {&stored, &missing, &fresh}) {
        text->SetContent(&content);
        text->Prepare();
    }
    // It has the same id as stored, but no content is set, so Prepare keeps the text it has.
    CRPTText ofNoReport;
    ofNoReport.SetTextId(3005);
    ofNoReport.SetText("its own");
    ofNoReport.Prepare();
    EXPECT_EQ("Total Calls:", stored.GetText());
    EXPECT_EQ("as set", missing.GetText());
    EXPECT_EQ("", fresh.GetText());
    EXPECT_EQ("its own", ofNoReport.GetText());
}

TEST(ComponentTest, MakeFontScalesTheHeightAndKeepsAFontThatStillFits) {
    CRPTText text;
    // Height 12 at zoom 0.5 gives a font 6 high.
    text.SetFontHeight(12);
    text.SetBold(1);
    text.SetItalic(1);
    text.SetFontFace("Times New Roman");

    CFont font;
    text.MakeFont(font, 0.5);
    LOGFONT made = {};
    ASSERT_NE(0, font.GetLogFont(&made));
    EXPECT_EQ(6, made.lfHeight);
    EXPECT_EQ(FW_BOLD, made.lfWeight);
    EXPECT_NE(0, made.lfItalic);
    EXPECT_EQ(0, made.lfUnderline);
    EXPECT_STREQ("Times New Roman", made.lfFaceName);
    // The family is Swiss whatever face is named.
    EXPECT_EQ(FF_SWISS, made.lfPitchAndFamily & 0xF0);

    // Made again with the same settings and zoom, the font keeps the same GDI handle.
    const HGDIOBJ first = font.GetSafeHandle();
    text.MakeFont(font, 0.5);
    EXPECT_EQ(first, font.GetSafeHandle()) << "the same font is kept";

    // Each step changes one of zoom, underline and weight, and expects a font that shows the
    // change.
    struct {
        double zoom;
        int underline;
        int height;
        int weight;
    } const changes[] = {
        {1.0, 0, 12, FW_BOLD},
        // A font made at zoom 1.0 does not serve zoom 2.0.
        {2.0, 0, 24, FW_BOLD},
        {2.0, 1, 24, FW_BOLD},
        {1.0, 1, 12, FW_NORMAL},
    };
    for (const auto& change : changes) {
        text.SetUnderline(change.underline);
        text.SetBold(change.weight == FW_BOLD);
        text.MakeFont(font, change.zoom);
        ASSERT_NE(0, font.GetLogFont(&made));
        EXPECT_EQ(change.height, made.lfHeight) << change.zoom;
        EXPECT_EQ(change.underline, made.lfUnderline != 0) << change.zoom;
        EXPECT_EQ(change.weight, made.lfWeight) << change.zoom;
    }
}

TEST(ComponentTest, ATextIsDrawnOnOneLineInsideItsScaledRectangle) {
    // The text is wider than its box at all three zooms, so it reaches the right edge.
    const std::string longText = "Calls of the agent on the night shift, far too long for its box";
    // drawn is rect scaled by the zoom. At 0.5, (10, 20, 110, 40) becomes (5, 10, 55, 20).
    struct {
        double zoom;
        CRect rect;
        CRect drawn;
    } const cases[] = {
        {1.0, CRect(10, 20, 110, 40), CRect(10, 20, 110, 40)},
        {0.5, CRect(10, 20, 110, 40), CRect(5, 10, 55, 20)},
        {2.0, CRect(10, 20, 110, 40), CRect(20, 40, 220, 80)},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh 300 x 120 white canvas.
        CCanvas canvas(300, 120);
        CRPTText text;
        text.SetRect(c.rect);
        text.SetText(longText);
        text.SetTextColor(RGB(200, 0, 0));
        text.Draw(&canvas.dc, AtZoom(c.zoom));
        const SInk ink = FindInk(canvas, 300, 120, RGB(200, 0, 0));
        ASSERT_GT(ink.pixels, 0) << c.zoom;
        // All ink must lie inside the scaled rectangle, so the text is clipped to it.
        EXPECT_TRUE(c.drawn.left <= ink.box.left && ink.box.right <= c.drawn.right &&
                    c.drawn.top <= ink.box.top && ink.box.bottom <= c.drawn.bottom)
            << "zoom " << c.zoom << ": ink at (" << ink.box.left << ", " << ink.box.top << ", "
            << ink.box.right << ", " << ink.box.bottom << ")";
        EXPECT_LE(ink.box.left, c.drawn.left + 2) << "left-aligned";
        EXPECT_GE(ink.box.right, c.drawn.right - 8) << "cut at the right edge, not wrapped";
        // Vertically centred: the ink's middle near the rectangle's middle.
        EXPECT_NEAR((ink.box.top + ink.box.bottom) / 2.0, (c.drawn.top + c.drawn.bottom) / 2.0,
                    c.drawn.Height() / 4.0)
            << c.zoom;
        // A font is smoothed: its pixels are the text colour blended with the
        // white page, all of them tints of red, some of them clearly red.
        int tints = 0, strong = 0;
        // A pixel is a tint when its red is at least its green and its green and blue are within
        // 4. It is strong when red exceeds green by more than 40. The text colour (200, 0, 0)
        // itself counts as both.
        for (DWORD pixel : ink.colors) {
            const int red = pixel >> 16, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            tints += red >= green && std::abs(green - blue) <= 4;
            strong += red - green > 40;
        }
        EXPECT_EQ(ink.pixels, tints) << "drawn in the text colour";
        EXPECT_GT(strong, 0) << "drawn in the text colour";
    }

    // A null device context paints nothing and does not fail.
    CRPTText text;
    text.SetText("x");
    text.Draw(nullptr, AtZoom(1.0));

    // A heading with its rule, as a cover page shows them, kept to look at.
    CCanvas canvas(600, 120);
    CRPTText heading;
    heading.SetRect(CRect(20, 10, 380, 40));
    heading.SetFontHeight(24);
    heading.SetBold(1);
    heading.SetText("ZEL Moxel Calls Report");
    CLine rule;
    rule.SetPoints(20, 44, 380, 44);
    rule.SetWidth(2);
    rule.SetColor(RGB(0, 0, 128));
    // At zoom 1.5 the heading's box becomes (30, 15, 570, 60) and the rule lies at y 66, inside
    // the 600 x 120 canvas.
    heading.Draw(&canvas.dc, AtZoom(1.5));
    rule.Draw(&canvas.dc, AtZoom(1.5));
    // Only the save is checked; the PNG is there to look at.
    EXPECT_TRUE(SaveCanvasPng(canvas, "ComponentHeadingAtZoom150.png"));
}

TEST(ComponentTest, ALineIsDrawnWithItsWidthScaledByTheZoom) {
    // column is where the ink is counted. thickness is the width times the zoom (2 x 1.5 = 3); the
    // case with 0 checks a one-pixel line instead. Columns 300, 450 and 150 are 300 scaled by the
    // zoom, inside each line.
    struct {
        double zoom;
        CRect points;
        int width;
        int column;
        int thickness;
    } const cases[] = {
        {1.0, CRect(80, 300, 640, 300), 2, 300, 2},
        {1.5, CRect(80, 300, 640, 300), 2, 450, 3},
        {1.0, CRect(640, 300, 80, 300), 2, 300, 2},
        {0.5, CRect(80, 300, 640, 300), 1, 150, 0},
    };
    for (const auto& c : cases) {
        const int w = 1000, h = 500;
        CCanvas canvas(w, h);
        CLine line;
        line.SetPoints(c.points.left, c.points.top, c.points.right, c.points.bottom);
        line.SetWidth(c.width);
        line.SetColor(RGB(0, 0, 255));
        line.Draw(&canvas.dc, AtZoom(c.zoom));
        const SInk ink = FindInk(canvas, w, h, RGB(0, 0, 255));
        // The line's ends and row, scaled by the zoom. The smaller x is the left end whichever way
        // the line was set.
        const int y = static_cast<int>(c.points.top * c.zoom);
        const int x1 = static_cast<int>(std::min(c.points.left, c.points.right) * c.zoom);
        const int x2 = static_cast<int>(std::max(c.points.left, c.points.right) * c.zoom);
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " from " << c.points.left);
        if (c.thickness == 0) {
            // A pen of width 0 is one pixel wide whatever the zoom.
            EXPECT_EQ(1, ink.perColumn[c.column]);
            continue;
        }
        EXPECT_EQ(c.thickness, ink.perColumn[c.column]);
        // The ends may stand out by up to the pen's thickness.
        EXPECT_NEAR(x1, ink.box.left, c.thickness);
        EXPECT_NEAR(x2, ink.box.right, c.thickness);
        EXPECT_NEAR(y, (ink.box.top + ink.box.bottom) / 2, 1);
        // Every ink pixel is exactly the line colour, so the line is not smoothed.
        EXPECT_EQ(ink.pixels, ink.colored) << "a solid pen of the line's colour";
    }

    // A diagonal line drawn from its end back to its start still reaches both.
    CCanvas canvas(200, 200);
    CLine line;
    // Set from (150, 120) back to (20, 40), at the default width.
    line.SetPoints(150, 120, 20, 40);
    line.Draw(&canvas.dc, AtZoom(1.0));
    const SInk ink = FindInk(canvas, 200, 200);
    EXPECT_NEAR(20, ink.box.left, 1);
    EXPECT_NEAR(40, ink.box.top, 1);
    EXPECT_NEAR(150, ink.box.right, 1);
    EXPECT_NEAR(120, ink.box.bottom, 1);
    // A null DC draws nothing and does not fail.
    line.Draw(nullptr, AtZoom(1.0));
}

} // namespace
