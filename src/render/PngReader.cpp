// PNG pictures through libpng: every colour type ends as 8-bit B, G, R, A.

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/PackedTextures.h"
#include "render/Image.h"
#include "render/ImageDecoding.h"

namespace Render {

namespace {

enum class PngStep { Done, Failed, TooLarge };

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // Set once both sizes are known, so a failure in the rows can still use them.
    bool read = false;
};

// Brings every colour type to four 8-bit channels. Must run after the header is read and before
// png_read_update_info.
void SetTransformations(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // A tRNS chunk supplies the alpha channel itself; the filler below is only for pictures with
    // neither that nor an alpha channel, otherwise rows would not have four bytes a pixel.
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    double fileGamma = 0.0;
    // Without a gAMA chunk the product 2.2 * 0.45455 is about 1, so samples stay practically
    // unchanged. A file gamma of 1.0 would brighten a half-intensity sample to about 0.73.
    if (!png_get_gAMA(png, info, &fileGamma)) fileGamma = 0.45455;
    png_set_gamma(png, 2.2, fileGamma);
}

// The two steps below hold only plain values: libpng's errors jump back into
// their frames.
bool ReadHeader(png_structp png, png_infop info, PngHeader* header) {
    // An error in any libpng call below returns here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) return false;
    // SignatureOk has already consumed these bytes of a disk file, so libpng must continue with
    // the first chunk.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->read = true;
    return true;
}

// The rows, top first, into decodeScratch bottom-up.
bool ReadRows(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height) {
    if (setjmp(png_jmpbuf(png))) return false;
    SetTransformations(png, info);
    // An interlaced picture takes seven passes, others one. Each pass must visit every row, with
    // the pixels of earlier passes still in place.
    const int passes = png_set_interlace_handling(png);
    // Makes png_get_rowbytes report the transformed layout instead of the file's.
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // A width of 100 must give 400 bytes. The error jumps to the setjmp above, before any row is
    // written.
    if (rowBytes != std::size_t(width) * 4) png_error(png, "unexpected row length");
    // With height 3, file row 0 lands in scratch row 2 and file row 2 in scratch row 0.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, decodeScratch + std::size_t(height - 1 - y) * rowBytes, nullptr);
    return true;
}

PngStep Decode(png_structp png, png_infop info, const std::string& path, bool headerOnly, PngHeader& header) {
    if (!ReadHeader(png, info, &header)) return PngStep::Failed;
    if (headerOnly) return PngStep::Done;
    // Must precede ReadRows, which writes to decodeScratch without checking its size. Header
    // queries return earlier and so skip this limit.
    if (!FitsDecodeBuffers(path, header.width, header.height, 4)) return PngStep::TooLarge;
    return ReadRows(png, info, header.width, header.height) ? PngStep::Done : PngStep::Failed;
}

// Errors reach the caller as one log line of ours, not libpng's own text.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// False for a null file, one shorter than 8 bytes or a wrong signature. On success the file
// position is just past the signature.
bool SignatureOk(std::FILE* file) {
    png_byte signature[8];
    return file && std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

}  // namespace

// With info given, only the header is read and image stays untouched; with both pointers null, the
// header is merely checked.
void ReadPng(Image* image, const std::string& path, ImageInfo* info) {
    const std::string prefix = "Can't load texture " + path;
    PackedTextures& packs = PackedTextures::Instance();
    // A picture found in the packs takes precedence over the disk. Once opened there, every way
    // out has to close it again.
    const bool packed = packs.IsLoaded() && packs.Open(path);
    FileStream file;
    if (!packed) {
        file.OpenDiskFile(path);
        if (!SignatureOk(file.GetFile())) {
            LogError(prefix + ". Error while checking signature.");
            return;
        }
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) {
        if (packed) packs.Close(path);
        LogError(prefix + ". Error while allocating memory for reading data.");
        return;
    }
    png_infop pngInfo = png_create_info_struct(png);
    if (!pngInfo) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        if (packed) packs.Close(path);
        LogError(prefix + ". Error while reading texture info.");
        return;
    }
    if (packed) {
        PackedTextures::RewindSelected();
        png_set_read_fn(png, nullptr, PackedTextures::PngReadCallback);
    } else {
        png_init_io(png, file.GetFile());
    }
    PngHeader header;
    const PngStep step = Decode(png, pngInfo, path, info != nullptr || image == nullptr, header);
    // Releases libpng's structures and the pack entry before the result is looked at, so all the
    // returns below share this cleanup.
    png_destroy_read_struct(&png, &pngInfo, nullptr);
    if (packed) packs.Close(path);

    if (step == PngStep::TooLarge) return;
    if (step == PngStep::Failed) {
        LogError(prefix + ". Error while reading or decoding file.");
        // Needs the size from the header; if that was unreadable too, the image is left as it was.
        if (image && !info && header.read) ShowAsTransparent(*image, header.width, header.height);
        return;
    }
    if (info) {
        info->width = int(header.width);
        info->height = int(header.height);
        // Reported for opaque files too, as every decoded picture has an alpha channel.
        info->hasAlpha = true;
        return;
    }
    if (!image) return;
    BecomeBgraPicture(*image, header.width, header.height);
    // Reached only after a full decode, so partly read rows stay in decodeScratch.
    std::memcpy(decodeBuffer, decodeScratch, std::size_t(header.width) * header.height * 4);
}

}  // namespace Render
