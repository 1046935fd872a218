// test_PdfPageContent.cpp: the operators the PDF writer formats itself, held
// against what the PDF library's own painter writes into a page for the same
// calls, byte for byte; and its numbers against the standard library's
// formatting over ties, signs, magnitudes and many ordinary values.
#include "native/gtest.h"

#include "reports/PdfPageContent.h"
#include "native/podofo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace {

using namespace PoDoFo;

// The painter's own formatting: a string stream in the C locale, fixed, three
// decimals.
std::string StreamNumber(double value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(3);
    stream << value;
    return stream.str();
}

std::string Number(double value) {
    std::string text;
    AppendPdfNumber(text, value);
    return text;
}

// The page's content stream as the painter left it, uncompressed.
std::string PageContent(PdfPage* page) {
    char* buffer = nullptr;
    pdf_long length = 0;
    page->GetContents()->GetStream()->GetFilteredCopy(&buffer, &length);
    const std::string text(buffer, static_cast<size_t>(length));
    podofo_free(buffer);
    return text;
}

TEST(PdfPageContentTest, OperatorsReadAsThePaintersOwnForTheSameCalls) {
    PdfMemDocument document;
    PdfPage* page = document.CreatePage(PdfPage::CreateStandardPageSize(ePdfPageSize_A4, true));
    PdfFont* font = document.CreateFont("Helvetica", false, false, false,
                                        PdfEncodingFactory::GlobalWinAnsiEncodingInstance(),
                                        PdfFontCache::eFontCreationFlags_AutoSelectBase14, false);
    ASSERT_NE(nullptr, font);
    PdfPainter painter;
    painter.SetPage(page);
    painter.SetFont(font);
    CPdfPageContent content;
    // Colours as bytes over 255, widths, rectangles and text positions as
    // table cells give them, and values on both sides of every rounding edge:
    // exact halves of a thousandth, negatives that round to zero, large ones.
    const double values[] = {0.0,
                             128 / 255.0,
                             1.0,
                             0.2834645669291339,
                             43.153,
                             540.847,
                             0.0625,
                             0.1875,
                             -0.0625,
                             -0.0001,
                             -0.0,
                             2.0005,
                             1234567.8125,
                             1e12 + 0.5,
                             -87.25,
                             7e-4,
                             0.9995,
                             999999.9995,
                             3.14159265358979};
    for (double value : values) {
        // The painter takes colour channels from 0 to 1 only.
        const double channel = std::min(std::fabs(value), 1.0);
        content.SetStrokeColor(channel, 1.0, 0.5);
        painter.SetStrokingColor(channel, 1.0, 0.5);
        content.SetFillColor(0.25, channel, 1.0 / 3);
        painter.SetColor(0.25, channel, 1.0 / 3);
        content.SetStrokeWidth(value);
        painter.SetStrokeWidth(value);
        content.FillAndStrokeRectangle(value, -value, value * 7, 13.0);
        painter.Rectangle(value, -value, value * 7, 13.0);
        painter.FillAndStroke();
        // A text narrowed and spaced, in a saved state.
        content.Save();
        painter.Save();
        font->SetFontSize(8.0F);
        font->SetFontScale(static_cast<float>(100.0 * 0.9285 + value));
        font->SetFontCharSpace(static_cast<float>(value));
        const std::string text = "Caller ID (+1) \\ 555";
        content.ShowText(font->GetIdentifier().GetName(), font->GetFontSize(), font->GetFontScale(),
                         font->GetFontCharSpace() * font->GetFontSize() / 100.0, value, 532.847,
                         text.data(), text.size());
        painter.DrawText(value, 532.847, PdfString(text.c_str()));
        content.Restore();
        painter.Restore();
    }
    // An empty text is drawn as well.
    content.ShowText(font->GetIdentifier().GetName(), font->GetFontSize(), font->GetFontScale(),
                     font->GetFontCharSpace() * font->GetFontSize() / 100.0, 1, 2, "", 0);
    painter.DrawText(1, 2, PdfString(""));
    painter.FinishPage();
    EXPECT_EQ(PageContent(page), content.GetText());
    EXPECT_FALSE(content.IsEmpty());
    content.Clear();
    EXPECT_TRUE(content.IsEmpty());
}

TEST(PdfPageContentTest, NumbersReadAsTheStandardLibraryWritesThem) {
    // Exact halves of a thousandth round to the even digit; the sign stays on
    // values that round to zero and on negative zero; the largest and the
    // special values take the long way.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0.0, "0.000"},
                 {-0.0, "-0.000"},
                 {-0.0001, "-0.000"},
                 {0.0625, "0.062"},
                 {0.1875, "0.188"},
                 {-2.0625, "-2.062"},
                 {0.0004999, "0.000"},
                 {0.0005001, "0.001"},
                 {128 / 255.0, "0.502"},
                 {999.9999, "1000.000"},
                 {999999.9996, "1000000.000"},
                 {1e15, "1000000000000000.000"},
                 {-1e20, "-100000000000000000000.000"},
                 {std::numeric_limits<double>::infinity(), "inf"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Number(c.value)) << c.value;
    EXPECT_EQ(StreamNumber(std::nan("")), Number(std::nan("")));

    // Every sixteenth up to 5,000 (every odd one an exact half of a
    // thousandth), the neighbours of every rounding edge up to 100, and
    // pseudo-random values over the magnitudes a page holds, of both signs.
    int wrong = 0;
    auto check = [&](double value) {
        if (Number(value) != StreamNumber(value) && ++wrong <= 10)
            ADD_FAILURE() << "value " << value << ": " << Number(value) << " against "
                          << StreamNumber(value);
    };
    for (int sixteenths = 0; sixteenths <= 80000; ++sixteenths)
        check(sixteenths / 16.0);
    for (int edge = 0; edge < 100000; ++edge) {
        const double half = (edge + 0.5) / 1000.0;
        check(std::nextafter(half, 0.0));
        check(half);
        check(std::nextafter(half, 1e9));
    }
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        const double value = (i % 2 ? -1 : 1) * unit * std::pow(10.0, i % 10 - 3);
        check(value);
    }
    EXPECT_EQ(0, wrong);
}

} // namespace
