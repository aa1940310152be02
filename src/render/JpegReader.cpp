// JPEG pictures through libjpeg, alone or as a colour picture with a grey
// picture of the same size holding its alpha.

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "render/Image.h"
#include "render/ImageDecoding.h"

namespace Render {

namespace {

// libjpeg is built without unwind tables, so its errors never throw: they
// jump back to the decode call. A picture cut short counts as an error too
// (libjpeg would fill the rest with grey).
struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

void JumpOnTruncation(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpOnError(info);
}

enum class JpegStage { Header, Decoded, Failed, FailedAfterHeader, TooLarge };

// The two steps below hold only plain values: libjpeg's errors jump back into
// their frames.
bool ReadHeader(jpeg_decompress_struct* info, bool decode, bool colourAsBgra, JpegShape* shape) {
    if (setjmp(reinterpret_cast<JpegErrors*>(info->err)->jump)) return false;
    jpeg_read_header(info, TRUE);
    shape->width = info->image_width;
    shape->height = info->image_height;
    if (!decode) return true;
    // The library's own colour conversion writes the engine's layout in one pass.
    if (colourAsBgra && info->num_components == 3 &&
        (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB)) {
        info->out_color_space = JCS_EXT_BGRA;
        shape->bgraInDecodeBuffer = true;
    }
    jpeg_calc_output_dimensions(info);
    shape->width = info->output_width;
    shape->height = info->output_height;
    shape->components = info->output_components;
    return true;
}

// Every scanline, top first, into the target bottom-up.
bool ReadScanlines(jpeg_decompress_struct* info, unsigned char* target) {
    if (setjmp(reinterpret_cast<JpegErrors*>(info->err)->jump)) return false;
    jpeg_start_decompress(info);
    const std::size_t rowBytes = std::size_t(info->output_width) * std::size_t(info->output_components);
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = target + std::size_t(info->output_height - 1 - info->output_scanline) * rowBytes;
        jpeg_read_scanlines(info, &row, 1);
    }
    jpeg_finish_decompress(info);
    return true;
}

// The decompressor over the file, or over this thread's packed entry when
// file is null.
bool CreateDecompressor(jpeg_decompress_struct* info, std::FILE* file) {
    if (setjmp(reinterpret_cast<JpegErrors*>(info->err)->jump)) return false;
    jpeg_create_decompress(info);
    if (file) {
        jpeg_stdio_src(info, file);
    } else {
        PackedTextures::RewindSelected();
        PackedTextures::SetJpegSource(info);
    }
    return true;
}

JpegStage RunDecompressor(jpeg_decompress_struct* info, bool decode, bool colourAsBgra, const std::string& path,
                          JpegShape& shape) {
    if (!ReadHeader(info, decode, colourAsBgra, &shape)) return JpegStage::Failed;
    if (!decode) return JpegStage::Header;
    if (!FitsDecodeBuffers(path, shape.width, shape.height, shape.components)) return JpegStage::TooLarge;
    unsigned char* target = shape.bgraInDecodeBuffer ? decodeBuffer : decodeScratch;
    return ReadScanlines(info, target) ? JpegStage::Decoded : JpegStage::FailedAfterHeader;
}

}  // namespace

JpegResult DecodeJpeg(Image* image, const std::string& path, ImageInfo* record, JpegShape& shape,
                      bool colourAsBgra) {
    PackedTextures& packs = PackedTextures::Instance();
    const bool packed = packs.IsLoaded() && packs.Open(path);
    FileStream file;
    if (!packed) {
        file.OpenDiskFile(path);
        if (!file.HasFile()) return JpegResult::NotRead;
    }
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.emit_message = JumpOnTruncation;
    shape = JpegShape();
    const JpegStage stage = CreateDecompressor(&info, packed ? nullptr : file.GetFile())
                                ? RunDecompressor(&info, record == nullptr, colourAsBgra, path, shape)
                                : JpegStage::Failed;
    jpeg_destroy_decompress(&info);
    if (packed) packs.Close(path);

    switch (stage) {
    case JpegStage::Header:
        if (record) {
            record->width = int(shape.width);
            record->height = int(shape.height);
            record->hasAlpha = false;
        }
        return JpegResult::Decoded;
    case JpegStage::Decoded:
        break;
    case JpegStage::FailedAfterHeader:
        return JpegResult::FailedAfterHeader;
    default:
        return JpegResult::NotRead;
    }
    if (image) {
        image->width = shape.width;
        image->height = shape.height;
        image->bytesPerPixel = shape.components;
        image->pixelFormat = shape.components == 4 ? PIXEL_8888 : shape.components == 3 ? PIXEL_888 : PIXEL_GREY;
        image->compressedFormat = 0;
        image->compressedSize = 0;
        image->mipCount = 0;
        image->hasAlpha = false;
    }
    return JpegResult::Decoded;
}

bool LoadJpeg(Image* image, const std::string& path, ImageInfo* info) {
    JpegShape shape;
    return DecodeJpeg(image, path, info, shape) == JpegResult::Decoded;
}

namespace {

void LoadingError(const std::string& path) { LogErrorCaptioned("File loading error", path); }

// The raw scanlines of decodeScratch as 4-byte B, G, R, A pixels in
// decodeBuffer: 3 components are R, G, B; one component is grey.
void ExpandToBgra(const JpegShape& shape, unsigned char alpha) {
    const std::size_t count = std::size_t(shape.width) * shape.height;
    const unsigned char* in = decodeScratch;
    unsigned char* out = decodeBuffer;
    if (shape.components == 3) {
        for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = alpha;
        }
    } else if (shape.components == 1) {
        for (std::size_t i = 0; i < count; ++i, ++in, out += 4) {
            out[0] = out[1] = out[2] = *in;
            out[3] = alpha;
        }
    } else {
        std::memcpy(decodeBuffer, decodeScratch, count * std::size_t(shape.components));
    }
}

void BecomeBgra(Image& image, bool alpha) {
    image.pixelFormat = PIXEL_8888;
    image.bytesPerPixel = 4;
    image.hasAlpha = alpha;
}

// The colour picture of either reader; a failure is logged, and one after the
// header shows transparent at the header's size.
bool DecodeColour(Image* target, const std::string& path, ImageInfo* info, JpegShape& shape) {
    const JpegResult result = DecodeJpeg(target, path, info, shape, true);
    if (result == JpegResult::Decoded) return true;
    LoadingError(path);
    if (target && result == JpegResult::FailedAfterHeader) ShowAsTransparent(*target, shape.width, shape.height);
    return false;
}

}  // namespace

void ReadJpegImage(Image* image, const std::string& path, ImageInfo* info) {
    JpegShape shape;
    Image* target = info ? nullptr : image;
    if (!DecodeColour(target, path, info, shape)) return;
    if (!target || shape.bgraInDecodeBuffer) return;
    ExpandToBgra(shape, 255);
    if (shape.components == 3 || shape.components == 1) BecomeBgra(*target, false);
}

void ReadJpegWithAlpha(Image* image, const std::string& colourPath, const std::string& alphaPath, ImageInfo* info) {
    JpegShape colour;
    Image* target = info ? nullptr : image;
    if (!DecodeColour(target, colourPath, info, colour)) return;
    if (info) {
        info->hasAlpha = true;
        return;
    }
    if (!target) return;
    const std::size_t count = std::size_t(colour.width) * colour.height;
    if (!colour.bgraInDecodeBuffer) {
        if (colour.components != 3 && colour.components != 1) {
            // Four-component colour has no place for the alpha picture.
            ShowAsTransparent(*target, colour.width, colour.height);
            LoadingError(colourPath);
            return;
        }
        ExpandToBgra(colour, 0);
    }
    BecomeBgra(*target, true);

    JpegShape alpha;
    const bool alphaRead = DecodeJpeg(nullptr, alphaPath, nullptr, alpha) == JpegResult::Decoded &&
                           alpha.width == colour.width && alpha.height == colour.height;
    if (!alphaRead) LoadingError(alphaPath);
    const std::size_t step = std::size_t(alpha.components);
    const unsigned char* in = decodeScratch;
    unsigned char* out = decodeBuffer + 3;
    if (alphaRead)
        for (std::size_t i = 0; i < count; ++i, in += step, out += 4) *out = *in;
    else
        for (std::size_t i = 0; i < count; ++i, out += 4) *out = 0;
}

}  // namespace Render
