// PdfPageContent.cpp: the operators the PDF writer formats itself, as text.
#include "PdfPageContent.h"

#include "native/zlib.h"

#include <cmath>
#include <cstdint>
#include <locale>
#include <new>
#include <sstream>

namespace {

// Measured on the 20 MB of operators of a 10,000-row table's pages: level 3
// compresses them in 40 % of the time of the library's level 6 (50 ms against
// 126 ms), into 8.5 % more bytes (1.75 MB against 1.61 MB); levels 1 and 2
// are hardly faster and larger.
const int kDeflateLevel = 3;

// Below this magnitude a value times 1000 (below 2^30) is off by at most
// 1.2e-7 from its exact product, far less than kTieMargin.
const double kFastMagnitude = 1e6;
// Thousandths this close to one half might round either way once multiplied:
// such values are left to the standard library.
const double kTieMargin = 1e-6;

} // namespace

void AppendPdfNumber(std::string& out, double value) {
    const double magnitude = std::fabs(value);
    if (magnitude < kFastMagnitude) { // false for NaN as well
        const double scaled = magnitude * 1000.0;
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > kTieMargin) {
            uint64_t units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
            char digits[24];
            char* const end = digits + sizeof(digits);
            char* first = end;
            for (int decimal = 0; decimal < 3; ++decimal) {
                *--first = static_cast<char>('0' + units % 10);
                units /= 10;
            }
            *--first = '.';
            do {
                *--first = static_cast<char>('0' + units % 10);
                units /= 10;
            } while (units != 0);
            // printf writes the sign of every negative value, even of one that
            // rounds to zero, and of negative zero.
            if (std::signbit(value))
                *--first = '-';
            out.append(first, end);
            return;
        }
    }
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(3);
    stream << value;
    out += stream.str();
}

std::string CPdfPageContent::Deflated() const {
    uLongf size = compressBound(static_cast<uLong>(m_text.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&deflated[0]), &size,
                  reinterpret_cast<const Bytef*>(m_text.data()), static_cast<uLong>(m_text.size()),
                  kDeflateLevel) != Z_OK)
        throw std::bad_alloc();
    deflated.resize(size);
    return deflated;
}

void CPdfPageContent::Number(double value, char separator) {
    AppendPdfNumber(m_text, value);
    m_text += separator;
}

void CPdfPageContent::SetFillColor(double red, double green, double blue) {
    Number(red, ' ');
    Number(green, ' ');
    Number(blue, ' ');
    m_text += "rg\n";
}

void CPdfPageContent::SetStrokeColor(double red, double green, double blue) {
    Number(red, ' ');
    Number(green, ' ');
    Number(blue, ' ');
    m_text += "RG\n";
}

void CPdfPageContent::SetStrokeWidth(double width) {
    Number(width, ' ');
    m_text += "w\n";
}

void CPdfPageContent::FillAndStrokeRectangle(double left, double bottom, double width,
                                             double height) {
    Number(left, ' ');
    Number(bottom, ' ');
    Number(width, ' ');
    Number(height, ' ');
    m_text += "re\nB\n";
}

void CPdfPageContent::ShowText(const std::string& fontName, double size, double scale,
                               double charSpacing, double x, double y, const char* bytes,
                               size_t length) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    m_text += "BT\n/";
    m_text += fontName;
    m_text += ' ';
    Number(size, ' ');
    m_text += "Tf\n";
    Number(scale, ' ');
    m_text += "Tz\n";
    Number(charSpacing, ' ');
    m_text += "Tc\n";
    Number(x, '\n');
    Number(y, '\n');
    m_text += "Td <";
    for (size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        m_text += kHexDigits[byte >> 4];
        m_text += kHexDigits[byte & 0x0F];
    }
    m_text += "> Tj\nET\n";
}
