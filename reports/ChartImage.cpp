// ChartImage.cpp: a chart page's device-dependent bitmap as a JPEG file: the
// bitmap becomes a packed device-independent bitmap, its pixels top-down RGB
// rows, and libjpeg compresses them in memory before the file is written.
#include "ChartImage.h"

#include "ExportFile.h"
#include "native/jpeglib.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace {

// Set for bad arguments and for a bitmap whose header, colour table or rows do not fit inside its
// block.
const char kInvalidInput[] = "Invalid input data";

// libjpeg's standard handler ends the process on an error; this one returns
// to the compression with the library's message.
struct SJpegError {
    // First member: cinfo->err points here, and OnJpegError casts that pointer back to the whole
    // SJpegError to reach jump and message.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Stores the library's formatted message, then jumps back to CompressDib's setjmp. libjpeg expects
// error_exit never to return.
void OnJpegError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<SJpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    longjmp(error->jump, 1);
}

// Compresses the packed bitmap into a buffer that libjpeg allocates (the
// caller frees it). Only plain data lives in this frame, so that the
// library's error can jump back into it.
bool CompressDib(HGLOBAL dib, int width, int height, int quality, unsigned char** buffer,
                 unsigned long* size, std::string* error) {
    jpeg_compress_struct cinfo;
    SJpegError jpegError;
    cinfo.err = jpeg_std_error(&jpegError.manager);
    jpegError.manager.error_exit = OnJpegError;
    jpegError.message[0] = '\0';
    // Nonzero only when OnJpegError jumped here. A message already set, such as one from
    // DibToRgbRows, is kept in place of the library's.
    if (setjmp(jpegError.jump)) {
        jpeg_destroy_compress(&cinfo);
        if (error->empty())
            *error = jpegError.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates and grows *buffer itself and sets *size when compression finishes.
    // WriteJpegFile frees the buffer with std::free.
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    // Three RGB bytes per pixel, the layout DibToRgbRows writes.
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The whole image is held at once, height rows of width*3 bytes, so that one
    // jpeg_write_scanlines call takes it all. For example, 640x480 gives 480 rows of 1920 bytes.
    // The rows come from the image pool, which jpeg_destroy_compress releases.
    JSAMPARRAY rows = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                 JPOOL_IMAGE, static_cast<JDIMENSION>(width) * 3,
                                                 static_cast<JDIMENSION>(height));
    const bool converted = DibToRgbRows(dib, width * 3, rows, error) == 1;
    if (converted) {
        jpeg_write_scanlines(&cinfo, rows, static_cast<JDIMENSION>(height));
        jpeg_finish_compress(&cinfo);
    } else {
        // The conversion failed and error already holds its message. The started compression is
        // dropped, and false is returned.
        jpeg_abort_compress(&cinfo);
    }
    jpeg_destroy_compress(&cinfo);
    return converted;
}

// Reads the header of a locked packed bitmap; false when the block is too
// small for its header, colour table and rows.
bool ReadDibLayout(const unsigned char* block, size_t blockSize, BITMAPINFOHEADER& header,
                   size_t& colors, size_t& stride, size_t& bitsOffset) {
    if (block == nullptr || blockSize < sizeof(BITMAPINFOHEADER))
        return false;
    std::memcpy(&header, block, sizeof header);
    // A negative biHeight marks top-down rows and is allowed; zero height and non-positive width
    // are refused.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0)
        return false;
    // Only 1-, 4- and 8-bit bitmaps count a full colour table; biClrUsed is not read.
    switch (header.biBitCount) {
    case 1:
        colors = 2;
        break;
    case 4:
        colors = 16;
        break;
    case 8:
        colors = 256;
        break;
    default:
        colors = 0;
        break;
    }
    const size_t height =
        static_cast<size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    // Rows are padded to whole 32-bit words. For example, 24 bits × 101 pixels = 2424 bits,
    // (2424+31)/32 = 76 words, so the stride is 304 bytes for 303 bytes of pixels.
    stride = ((static_cast<size_t>(header.biBitCount) * header.biWidth + 31) / 32) * 4;
    // The pixels follow the header and its 4-byte RGBQUAD table entries.
    bitsOffset = header.biSize + colors * 4;
    return bitsOffset + stride * height <= blockSize;
}

} // namespace

// Red is in bits 14–10, green in 9–5 and blue in 4–0. Level 0 maps to 0, 31 to 255 and any other
// level to 8*level+8, so 16 gives 136.
void Expand555(unsigned short pixel, unsigned char* red, unsigned char* green,
               unsigned char* blue) {
    const auto expand = [](unsigned level) -> unsigned char {
        return level == 0 ? 0 : level == 31 ? 255 : static_cast<unsigned char>(8 * level + 8);
    };
    *red = expand((pixel >> 10) & 0x1F);
    *green = expand((pixel >> 5) & 0x1F);
    *blue = expand(pixel & 0x1F);
}

HGLOBAL DibFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE palette) {
    BITMAP bm;
    if (compression == BI_BITFIELDS || bitmap == nullptr ||
        ::GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm)
        return nullptr;
    if (palette == nullptr)
        palette = static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE));

    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bm.bmPlanes * bm.bmBitsPixel);
    header.biCompression = compression;
    const int bits = header.biBitCount;
    // The full table size for palette depths makes headerSize reserve room for the colour table
    // that GetDIBits writes after the header.
    header.biClrUsed = (bits == 1 || bits == 4 || bits == 8) ? 1u << bits : 0;
    const size_t headerSize = sizeof header + header.biClrUsed * sizeof(RGBQUAD);

    HDC screen = ::GetDC(nullptr);
    // The colour table entries come from this palette, the stock default when none is given; the
    // old palette is put back before the DC is released.
    HPALETTE oldPalette = ::SelectPalette(screen, palette, FALSE);
    ::RealizePalette(screen);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, headerSize);
    if (block != nullptr) {
        auto* info = static_cast<BITMAPINFO*>(::GlobalLock(block));
        info->bmiHeader = header;
        ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight), nullptr, info,
                    DIB_RGB_COLORS);
        header = info->bmiHeader;
        ::GlobalUnlock(block);
        // When GetDIBits leaves biSizeImage at 0, it is computed from the padded stride. For
        // example, a 24-bit 100x50 bitmap gives ((2400+31)&~31)/8 = 304 bytes × 50 = 15200.
        // Non-BI_RGB sizes get half again as room.
        if (header.biSizeImage == 0) {
            header.biSizeImage = ((header.biBitCount * header.biWidth + 31) & ~31) / 8 *
                                 static_cast<DWORD>(header.biHeight);
            if (compression != BI_RGB)
                header.biSizeImage = header.biSizeImage * 3 / 2;
        }
        HGLOBAL grown = ::GlobalReAlloc(block, headerSize + header.biSizeImage, GMEM_MOVEABLE);
        if (grown == nullptr) {
            ::GlobalFree(block);
            block = nullptr;
        } else {
            block = grown;
            auto* filled = static_cast<BITMAPINFO*>(::GlobalLock(block));
            // The header is written back with the biSizeImage computed above before the second
            // GetDIBits copies the pixels after the table.
            filled->bmiHeader = header;
            const int rows =
                ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(bm.bmHeight),
                            reinterpret_cast<BYTE*>(filled) + headerSize, filled, DIB_RGB_COLORS);
            ::GlobalUnlock(block);
            // No rows copied counts as failure: the block is freed and null is returned.
            if (rows == 0) {
                ::GlobalFree(block);
                block = nullptr;
            }
        }
    }
    ::SelectPalette(screen, oldPalette, FALSE);
    ::ReleaseDC(nullptr, screen);
    return block;
}

int DibToRgbRows(HGLOBAL dib, int rowLength, unsigned char** rows, std::string* error) {
    if (dib == nullptr || rowLength <= 0 || rows == nullptr || error == nullptr) {
        if (error != nullptr)
            *error = kInvalidInput;
        return 0;
    }
    const auto* block = static_cast<const unsigned char*>(::GlobalLock(dib));
    BITMAPINFOHEADER header;
    size_t colors = 0, stride = 0, bitsOffset = 0;
    const bool laidOut =
        ReadDibLayout(block, ::GlobalSize(dib), header, colors, stride, bitsOffset);
    const int bitCount = laidOut ? header.biBitCount : 0;
    // The bit-count message is given only when the layout and row length were both accepted.
    if (!laidOut || rowLength < header.biWidth * 3 ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
         bitCount != 32)) {
        ::GlobalUnlock(dib);
        *error =
            laidOut && rowLength >= header.biWidth * 3 ? "Invalid bitmap bit count" : kInvalidInput;
        return 0;
    }
    const unsigned char* table = block + header.biSize;
    const unsigned char* bits = block + bitsOffset;
    const int width = header.biWidth;
    const bool bottomUp = header.biHeight > 0;
    const int height = bottomUp ? header.biHeight : -header.biHeight;
    for (int i = 0; i < height; ++i) {
        // A bottom-up bitmap stores its last row first, so output row i reads stored row
        // height-1-i.
        const unsigned char* source =
            bits + stride * static_cast<size_t>(bottomUp ? height - 1 - i : i);
        unsigned char* out = rows[i];
        for (int x = 0; x < width; ++x, out += 3) {
            size_t index = 0;
            switch (bitCount) {
            case 1:
                // Most significant bit first: x=10 reads byte 1, shifted right by 5.
                index = (source[x / 8] >> (7 - x % 8)) & 1;
                break;
            case 4:
                // The high nibble holds the even pixel.
                index = (source[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
                break;
            case 8:
                index = source[x];
                break;
            // Little-endian 5-5-5 pixels; continue skips the colour table lookup below.
            case 16: {
                const unsigned short pixel =
                    static_cast<unsigned short>(source[2 * x] | source[2 * x + 1] << 8);
                Expand555(pixel, &out[0], &out[1], &out[2]);
                continue;
            }
            // 24- and 32-bit pixels are stored as B, G, R; the fourth byte of a 32-bit pixel is
            // ignored.
            default: {
                const unsigned char* pixel = source + x * (bitCount / 8);
                out[0] = pixel[2];
                out[1] = pixel[1];
                out[2] = pixel[0];
                continue;
            }
            }
            // RGBQUAD entries are stored blue, green, red, reserved.
            const unsigned char* entry = table + 4 * index;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
        }
    }
    ::GlobalUnlock(dib);
    return 1;
}

int WriteJpegFile(HGLOBAL dib, int quality, const std::string& path, std::string* error) {
    if (quality < 0 || quality > 100 || dib == nullptr || error == nullptr || path.empty()) {
        if (error != nullptr)
            *error = kInvalidInput;
        return 0;
    }
    error->clear();
    BITMAPINFOHEADER header;
    size_t colors = 0, stride = 0, bitsOffset = 0;
    // The layout is read only for the size and is checked before the file is opened, so a bad
    // bitmap creates no file.
    const bool laidOut = ReadDibLayout(static_cast<const unsigned char*>(::GlobalLock(dib)),
                                       ::GlobalSize(dib), header, colors, stride, bitsOffset);
    ::GlobalUnlock(dib);
    if (!laidOut) {
        *error = kInvalidInput;
        return 0;
    }
    CExportFile file;
    if (!file.Open(path, CExportFile::kBinary)) {
        *error = "Cannot open " + path;
        return 0;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The magnitude is passed on, since DibToRgbRows has already put the rows top-down.
    const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (CompressDib(dib, header.biWidth, height, quality, &buffer, &size, error)) {
        file.Write(buffer, size);
        if (!file.Commit())
            *error = file.GetError();
    }
    // buffer stays null if compression never reached jpeg_mem_dest; freeing null does nothing.
    std::free(buffer);
    // An export file that was not committed is abandoned: no cut JPEG stays.
    return error->empty() ? 1 : 0;
}

int SaveBitmapAsJpeg(HBITMAP bitmap, const std::string& path) {
    if (path.empty())
        return 0;
    // Uncompressed, at quality 100, with the default palette. The error message is dropped, and
    // the DIB is freed whatever the result.
    HGLOBAL dib = DibFromBitmap(bitmap, BI_RGB, nullptr);
    if (dib == nullptr)
        return 0;
    std::string error;
    const int written = WriteJpegFile(dib, 100, path, &error);
    ::GlobalFree(dib);
    return written;
}
