// ChartImageReader.h: the chart library's image files decoded for the chart
// tests: BMP by its headers, PNG by cairo's PNG reader; pixels as 0xRRGGBB.
// A 24-bit BMP is accepted only when its headers describe the bytes exactly;
// Lighter/Darker compare every channel; ink is a pixel at most 0x60 in each.
// RenderChart renders a chart, keeps it as a PNG file and decodes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/Chart.h"
#include "native/cairo.h"
#include "tests/support/TempFolder.h"

#include <cstring>

struct SChartImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool Empty() const { return pixels.empty(); }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

namespace ChartImageDetail {

inline uint32_t LittleEndian(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

struct SPngSource {
    const std::string* bytes;
    size_t at;
};

inline cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<SPngSource*>(closure);
    if (source->at + length > source->bytes->size())
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, source->bytes->data() + source->at, length);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

} // namespace ChartImageDetail

inline SChartImage DecodeBmp(const std::string& bmp) {
    SChartImage image;
    if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0 ||
        ChartImageDetail::LittleEndian(bmp, 2, 4) != bmp.size() ||
        ChartImageDetail::LittleEndian(bmp, 14, 4) != 40 ||
        ChartImageDetail::LittleEndian(bmp, 26, 2) != 1 ||
        ChartImageDetail::LittleEndian(bmp, 28, 2) != 24 ||
        ChartImageDetail::LittleEndian(bmp, 30, 4) != 0)
        return image;
    const uint32_t offset = ChartImageDetail::LittleEndian(bmp, 10, 4);
    const int width = static_cast<int>(ChartImageDetail::LittleEndian(bmp, 18, 4));
    const int height = static_cast<int>(ChartImageDetail::LittleEndian(bmp, 22, 4));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    if (width <= 0 || height <= 0 || offset < 54 || offset + stride * height != bmp.size())
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + stride * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x)
            image.pixels[static_cast<size_t>(y) * width + x] =
                ChartImageDetail::LittleEndian(bmp, row + 3 * static_cast<size_t>(x), 3);
    }
    return image;
}

inline SChartImage DecodePng(const std::string& png) {
    SChartImage image;
    ChartImageDetail::SPngSource source{&png, 0};
    cairo_surface_t* surface =
        cairo_image_surface_create_from_png_stream(ChartImageDetail::ReadPng, &source);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, data + y * stride + 4 * x, 4);
                image.pixels.push_back(pixel & 0xFFFFFF);
            }
    }
    cairo_surface_destroy(surface);
    return image;
}

inline bool Lighter(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (((a >> shift) & 0xFF) < ((b >> shift) & 0xFF))
            return false;
    return a != b;
}

inline bool Darker(uint32_t a, uint32_t b) {
    return Lighter(b, a);
}

// Every channel of a within tolerance of b's.
inline bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

inline bool IsInk(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) <= 0x60 && ((pixel >> 8) & 0xFF) <= 0x60 &&
           (pixel & 0xFF) <= 0x60;
}

inline int CountInk(const SChartImage& image, int x1, int y1, int x2, int y2) {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            count += IsInk(image.At(x, y)) ? 1 : 0;
    return count;
}

// The chart rendered as a PNG file and decoded; kept beside the test program
// under keepAs, to look at, unless that is empty.
inline SChartImage RenderChart(chart::BaseChart& chart, const std::string& keepAs) {
    const std::string png = chart.makeChart(chart::kPng);
    if (!keepAs.empty())
        WriteWholeFile(keepAs, png);
    return DecodePng(png);
}
