#pragma once

// Pictures decoded out of this thread's selected pack entry, as the picture
// loaders do: libpng through the pack's read function, libjpeg through its source.

#include <csetjmp>
#include <string>
#include <vector>

#include <png.h>
#include <jerror.h>
#include <jpeglib.h>

#include "foundation/PackedTextures.h"

namespace testsupport {

using Pixels = std::vector<unsigned char>;

inline void PngFail(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

struct PngResult {
    std::string error;
    int width = 0, height = 0;
    Pixels rgba;
    std::vector<png_bytep> rows;
};

// Decodes this thread's selected entry as the picture loaders do; false with
// libpng's error text on failure. Everything libpng's jump may cross lives in
// the caller's result. A side above maxSide (when not 0) is an error.
inline bool DecodeSelectedPng(PngResult& result, unsigned maxSide = 0)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &result.error, PngFail, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (maxSide > 0)
        png_set_user_limits(png, maxSide, maxSide);
    png_set_read_fn(png, nullptr, PackedTextures::PngReadCallback);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.rgba.resize(png_get_rowbytes(png, info) * result.height);
    result.rows.resize(result.height);
    for (int y = 0; y < result.height; ++y)
        result.rows[y] = &result.rgba[png_get_rowbytes(png, info) * y];
    png_read_image(png, result.rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool sawEndOfFile = false;
    bool resynced = false;
};

inline void JpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

inline void JpegNote(j_common_ptr info, int level)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF)
        errors->sawEndOfFile = true;
    if (level < 0 && errors->manager.msg_code == JWRN_MUST_RESYNC)
        errors->resynced = true;
}

struct JpegResult {
    JpegErrors errors;
    jpeg_decompress_struct info;
    int width = 0, height = 0;
    Pixels rgb;
};

// Decodes this thread's selected entry through the pack's source; false when
// libjpeg gave up or a side is above maxSide (when not 0).
inline bool DecodeSelectedJpeg(JpegResult& result, unsigned maxSide = 0)
{
    result.info.err = jpeg_std_error(&result.errors.manager);
    result.errors.manager.error_exit = JpegFail;
    result.errors.manager.emit_message = JpegNote;
    jpeg_create_decompress(&result.info);
    if (setjmp(result.errors.jump)) {
        jpeg_destroy_decompress(&result.info);
        return false;
    }
    PackedTextures::SetJpegSource(&result.info);
    jpeg_read_header(&result.info, TRUE);
    if (maxSide > 0 && (result.info.image_width > maxSide || result.info.image_height > maxSide)) {
        jpeg_destroy_decompress(&result.info);
        return false;
    }
    result.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&result.info);
    result.width = static_cast<int>(result.info.output_width);
    result.height = static_cast<int>(result.info.output_height);
    result.rgb.resize(static_cast<std::size_t>(result.width) * result.height * 3);
    // A decoder that stops handing out rows would keep this loop going forever.
    for (int calls = 0; result.info.output_scanline < result.info.output_height; ++calls) {
        if (calls > result.height) {
            jpeg_destroy_decompress(&result.info);
            return false;
        }
        JSAMPROW row = &result.rgb[static_cast<std::size_t>(result.info.output_scanline) * result.width * 3];
        jpeg_read_scanlines(&result.info, &row, 1);
    }
    jpeg_finish_decompress(&result.info);
    jpeg_destroy_decompress(&result.info);
    return true;
}

}  // namespace testsupport
