// ReportReaderImages.cpp: the images a report export writes (JPEG charts,
// PNG and BMP chart files) decoded as a viewer would, to check their size and
// chosen pixels: JPEG through libjpeg, PNG through cairo, BMP read here.
#include "ReportReaders.h"

#include "tests/support/TempFolder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "native/jpeglib.h"

#include "native/hide_win32.h"
#include <cairo/cairo.h>
#include "native/restore_win32.h"

namespace ReportReaders {

namespace {

// `ok` stays false until a decoder finishes; `rgb` then holds width×height values.
struct SPixels {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, rows from the top
};

// `manager` comes first, so the `err` pointer libjpeg hands back can be cast to the whole struct
// to reach `jump`.
struct SJpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default exit, which ends the process, with a jump back to `DecodeJpeg`'s
// `setjmp`.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<SJpegError*>(info->err)->jump, 1);
}

// Only the plain locals below live across the jump: the decoder is destroyed
// after it, and the pixels are filled only when no error was raised.
SPixels DecodeJpeg(const std::string& bytes) {
    SPixels pixels;
    jpeg_decompress_struct info;
    SJpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    std::vector<unsigned char> row;
    // `setjmp` gives 0 on the first pass; after an error it gives 1, and control goes straight to
    // the destroy call with `ok` still false.
    if (setjmp(error.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        // Asking for RGB after the header makes grayscale files come out as three bytes a pixel
        // too, matching the row buffer of width×3.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // Kept inside the block so the pixels of a half-decoded file are thrown away with it.
        std::vector<uint32_t> rgb;
        row.resize(size_t(info.output_width) * 3);
        while (info.output_scanline < info.output_height) {
            unsigned char* line = row.data();
            jpeg_read_scanlines(&info, &line, 1);
            for (size_t x = 0; x < info.output_width; ++x)
                rgb.push_back(uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 |
                              row[x * 3 + 2]);
        }
        jpeg_finish_decompress(&info);
        pixels.width = int(info.output_width);
        pixels.height = int(info.output_height);
        pixels.rgb.swap(rgb);
        pixels.ok = true;
    }
    jpeg_destroy_decompress(&info);
    return pixels;
}

struct SPngSource {
    const std::string* bytes;
    size_t at;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
    SPngSource* source = static_cast<SPngSource*>(closure);
    // `at` never passes the size, so the subtraction cannot wrap. A short stream makes cairo
    // return an error surface, which `DecodePng` rejects through its status.
    if (source->bytes->size() - source->at < length)
        return CAIRO_STATUS_READ_ERROR;
    source->bytes->copy(reinterpret_cast<char*>(data), length, source->at);
    source->at += length;
    return CAIRO_STATUS_SUCCESS;
}

SPixels DecodePng(const std::string& bytes) {
    SPixels pixels;
    SPngSource source = {&bytes, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &source);
    // cairo returns an error surface rather than null on failure, so asking its format is allowed;
    // the status test below decides.
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < pixels.height; ++y) {
            const uint32_t* line = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < pixels.width; ++x) {
                uint32_t value = line[x];
                // RGB24 leaves the top byte unused, so every pixel counts as opaque.
                const uint32_t alpha = format == CAIRO_FORMAT_ARGB32 ? value >> 24 : 255;
                uint32_t rgb = 0;
                // cairo keeps colours multiplied by alpha; a viewer shows them undone.
                for (int shift = 16; shift >= 0; shift -= 8) {
                    uint32_t channel = (value >> shift) & 0xFF;
                    if (alpha != 0 && alpha != 255)
                        channel = std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha);
                    rgb |= channel << shift;
                }
                pixels.rgb.push_back(rgb);
            }
        }
        pixels.ok = true;
    }
    cairo_surface_destroy(surface);
    return pixels;
}

uint32_t Little(const std::string& bytes, size_t at, int size) {
    // Reads `size` bytes at `at` as little-endian, last byte highest; the caller keeps them inside
    // `bytes`.
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + size_t(i)]);
    return value;
}

// A channel under its mask, spread to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // With no mask the channel is 0. Otherwise the shift finds the mask's lowest bit: mask 0x7C00
    // gives shift 10 and maximum 31, so a field of 16 becomes 16*255/31 = 131.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask >> shift & 1))
        ++shift;
    const uint32_t maximum = mask >> shift;
    return ((value & mask) >> shift) * 255 / maximum;
}

// Uncompressed 16-, 24- and 32-bit bitmaps, with or without colour masks.
SPixels DecodeBmp(const std::string& bytes) {
    SPixels pixels;
    // 54 bytes are the 14-byte file header and the 40-byte info header, where every field below is
    // read.
    if (bytes.size() < 54)
        return pixels;
    const uint32_t offset = Little(bytes, 10, 4);
    const int32_t width = int32_t(Little(bytes, 18, 4));
    const int32_t height = int32_t(Little(bytes, 22, 4));
    const int bits = int(Little(bytes, 28, 2));
    const uint32_t compression = Little(bytes, 30, 4);
    // A negative height marks rows stored top first.
    const int rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || (bits != 16 && bits != 24 && bits != 32) ||
        (compression != 0 && compression != 3))
        return pixels;
    // Without masks, 16-bit pixels are 5-5-5 and 24- or 32-bit ones 8-8-8.
    uint32_t red = bits == 16 ? 0x7C00 : 0xFF0000;
    uint32_t green = bits == 16 ? 0x03E0 : 0xFF00;
    uint32_t blue = bits == 16 ? 0x001F : 0xFF;
    // Compression 3 carries its three masks right after the 40-byte info header.
    if (compression == 3) {
        red = Little(bytes, 54, 4);
        green = Little(bytes, 58, 4);
        blue = Little(bytes, 62, 4);
    }
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, and (72+31)/32*4 = 12.
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    if (offset + stride * rows > bytes.size())
        return pixels;
    pixels.width = width;
    pixels.height = rows;
    for (int y = 0; y < rows; ++y) {
        // Bottom-up files store the bottom row first, so output row y reads stored row rows-1-y.
        const size_t line = offset + stride * size_t(height < 0 ? y : rows - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t value = Little(bytes, line + size_t(x) * (bits / 8), bits / 8);
            pixels.rgb.push_back(Channel(value, red) << 16 | Channel(value, green) << 8 |
                                 Channel(value, blue));
        }
    }
    pixels.ok = true;
    return pixels;
}

SPixels Decode(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    // The type is chosen by the leading signature bytes, not the name; anything else yields `ok`
    // false.
    if (bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return DecodeJpeg(bytes);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        return DecodePng(bytes);
    if (bytes.compare(0, 2, "BM") == 0)
        return DecodeBmp(bytes);
    return SPixels();
}

} // namespace

// Gives only whether the file decoded and its size.
SImageFacts ReadImage(const std::string& image) {
    const SPixels pixels = Decode(image);
    SImageFacts facts;
    facts.ok = pixels.ok;
    facts.width = pixels.width;
    facts.height = pixels.height;
    return facts;
}

long ImagePixel(const std::string& image, int x, int y) {
    const SPixels pixels = Decode(image);
    // Each call decodes the whole file again. A file that fails or a point outside the image gives
    // -1; otherwise the value sits at y*width+x.
    if (!pixels.ok || x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return -1;
    return long(pixels.rgb[size_t(y) * size_t(pixels.width) + size_t(x)]);
}

} // namespace ReportReaders
