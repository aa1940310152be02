/*
 * Encodes a bottom-up BGRA picture as an 8-bit RGBA PNG. libpng hands its output to AppendBytes,
 * which collects it in a vector, and only a completely encoded picture goes on to WriteFileSafely.
 * An encoding error therefore leaves the destination path untouched.
 */
#include "render/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"

namespace Render {

namespace {

// The encoded bytes gather in memory; the file is then written safely whole.
void AppendBytes(png_structp png, png_bytep bytes, png_size_t length) {
    // The io pointer is the vector passed to png_set_write_fn.
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}

void NoFlush(png_structp) {}

}  // namespace

bool WritePngBgraBottomUp(const std::string& path, int width, int height, const unsigned char* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) {
        LogError("Can't save PNG " + path + ": empty picture");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Covers failure of either creation call; the destroy call accepts a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        LogError("Can't save PNG " + path);
        return false;
    }
    // Everything with a destructor exists before the jump target.
    std::vector<unsigned char> encoded;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = std::size_t(width) * 4;
    // With height 3, rows[0] points at the last stored row, 2 * stride bytes in. Only pointers are
    // reversed, no pixels are copied.
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = const_cast<png_bytep>(pixels + stride * std::size_t(height - 1 - y));
    // Errors in the libpng calls below come back here, so both structures are freed in one place.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        LogError("Can't save PNG " + path);
        return false;
    }
    png_set_write_fn(png, &encoded, &AppendBytes, &NoFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The input has blue first while PNG stores red first; this makes libpng swap them as it
    // writes the rows.
    png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (!WriteFileSafely(path, encoded.data(), encoded.size())) {
        LogError("Can't save PNG " + path);
        return false;
    }
    return true;
}

}  // namespace Render
