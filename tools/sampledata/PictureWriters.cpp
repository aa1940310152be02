/*
 * Turns pictures held in memory into the bytes of PNG, JPEG, TGA and DDS files or of a one-bit hit
 * mask, and writes such bytes to disk. The encoders touch no file; SaveBytes and SaveFiles do the
 * writing. The PNG and JPEG encoders report failure as an empty result, which SaveFiles counts as
 * a failed file. Errors in the two libraries come back by longjmp, so their writing calls sit in
 * small functions without objects whose destructors a jump would skip. TGA and DDS headers are put
 * together by hand, so the order of the calls is the file layout.
 */
#include "PictureWriters.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "foundation/SafeWrite.h"

namespace sampledata {

namespace {

// Write callback for libpng: the io pointer is the Bytes vector that WritePngRows registers, so
// the file grows in memory.
void AppendToBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Has to exist although there is nothing to flush: given a null flush function, libpng falls back
// to one that treats the io pointer as a FILE.
void NoFlush(png_structp) {}

// Plain values only: libpng errors jump back here.
bool WritePngRows(png_structp png, png_infop info, const RawPng& raw, Bytes* out, png_bytep* rows) {
    // Set before the calls that can fail. An error in one of them returns here a second time with
    // a nonzero value, and the caller frees the structs.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, AppendToBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(raw.width), png_uint_32(raw.height), raw.bitDepth, raw.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette, transparency and gamma have to be set before png_write_info, which writes these
    // chunks ahead of the picture data.
    if (!raw.palette.empty())
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(raw.palette.data()), int(raw.palette.size() / 3));
    if (!raw.transparency.empty())
        png_set_tRNS(png, info, raw.transparency.data(), int(raw.transparency.size()), nullptr);
    if (raw.gamma > 0) png_set_gAMA(png, info, raw.gamma);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Bits of one whole pixel, not of one channel: 16-bit RGB gives 48, a 1-bit palette picture gives
// 1.
int SampleBits(const RawPng& raw) {
    switch (raw.colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return raw.bitDepth;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2 * raw.bitDepth;
    case PNG_COLOR_TYPE_RGB:
        return 3 * raw.bitDepth;
    default:
        return 4 * raw.bitDepth;
    }
}

}  // namespace

Bytes EncodePng(const RawPng& raw) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Also reached when only the info struct failed, so the write struct still has to be released.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    // Rows end on a whole byte, so the bits are rounded up: 10 pixels of 1 bit take (10 + 7) / 8 =
    // 2 bytes.
    const std::size_t rowBytes = (std::size_t(raw.width) * std::size_t(SampleBits(raw)) + 7) / 8;
    std::vector<png_bytep> rows(std::size_t(raw.height));
    // The copy gives libpng the writable row pointers it asks for, and the resize fills missing
    // samples with zeros so that no row points past the end. The row pointers are taken after the
    // resize, which may move the data.
    Bytes samples = raw.samples;
    samples.resize(rowBytes * std::size_t(raw.height));
    for (int y = 0; y < raw.height; ++y) rows[std::size_t(y)] = samples.data() + rowBytes * std::size_t(y);
    // An error can leave the first chunks in the vector; clearing it makes failure show as an
    // empty result.
    if (!WritePngRows(png, info, raw, &out, rows.data())) out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reorders each 0xAARRGGBB value to the R, G, B, A byte order of PNG: 0x80112233 becomes 11 22 33
// 80. Bit depth 8 and no gamma come from the defaults of RawPng.
Bytes EncodePng(const Picture& picture) {
    RawPng raw;
    raw.width = picture.width;
    raw.height = picture.height;
    raw.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (uint32_t c : picture.argb) {
        raw.samples.push_back(uint8_t(c >> 16));
        raw.samples.push_back(uint8_t(c >> 8));
        raw.samples.push_back(uint8_t(c));
        raw.samples.push_back(uint8_t(c >> 24));
    }
    return EncodePng(raw);
}

namespace {

// The manager has to stay the first member: libjpeg hands back a pointer to it, which is cast to
// the whole struct to reach the jump buffer.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Replaces libjpeg's standard error exit, which would end the process. An error_exit handler must
// not return.
[[noreturn]] void JumpBack(j_common_ptr info) { longjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump, 1); }

// Plain values only: libjpeg errors jump back here.
bool CompressRows(jpeg_compress_struct* info, const unsigned char* samples, int rowBytes, unsigned char** out,
                  unsigned long* size, int quality) {
    if (setjmp(reinterpret_cast<JpegErrorJump*>(info->err)->jump)) return false;
    // With a null buffer and size 0, libjpeg allocates the memory itself. The defaults depend on
    // in_color_space, which the caller has set by now, and they reset the quality, so the quality
    // is set after them.
    jpeg_mem_dest(info, out, size);
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info->next_scanline < info->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples + std::size_t(info->next_scanline) * std::size_t(rowBytes));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

// Packs the chosen channels tightly, one or three bytes a pixel, so a row is width * components
// bytes with no padding. The grey form takes the alpha byte alone.
Bytes EncodeJpeg(const Picture& picture, int quality, bool alphaAsGrey) {
    const int components = alphaAsGrey ? 1 : 3;
    Bytes samples;
    samples.reserve(picture.argb.size() * std::size_t(components));
    for (uint32_t c : picture.argb) {
        if (alphaAsGrey) {
            samples.push_back(uint8_t(c >> 24));
        } else {
            samples.push_back(uint8_t(c >> 16));
            samples.push_back(uint8_t(c >> 8));
            samples.push_back(uint8_t(c));
        }
    }
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorJump errors;
    info.err = jpeg_std_error(&errors.manager);
    // Comes after jpeg_std_error, which fills in all handlers and would overwrite this one.
    errors.manager.error_exit = JumpBack;
    jpeg_create_compress(&info);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = components;
    info.in_color_space = alphaAsGrey ? JCS_GRAYSCALE : JCS_RGB;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    const bool ok = CompressRows(&info, samples.data(), picture.width * components, &memory, &size, quality);
    jpeg_destroy_compress(&info);
    Bytes out;
    if (ok && memory) out.assign(memory, memory + size);
    // jpeg_destroy_compress does not release the output buffer; it belongs to the caller and came
    // from malloc, so it is freed here after the copy.
    std::free(memory);
    return out;
}

namespace {

// Appends the lowest bytes first and drops the rest: 0x1234 in 2 bytes becomes 34 12.
void PutLE(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Written lowest byte first, an ARGB value comes out as B, G, R and, at depth 32, A, which is the
// order TGA wants. Depth 8 keeps the green byte alone.
void PutTgaPixel(Bytes& out, uint32_t c, int depth) {
    if (depth == 8) {
        out.push_back(uint8_t(c >> 8));
        return;
    }
    PutLE(out, c, depth == 32 ? 4 : 3);
}

}  // namespace

Bytes EncodeTga(const Picture& picture, int depth, bool runLength) {
    Bytes out;
    const bool grey = depth == 8;
    out.push_back(0);                                                // identification length
    out.push_back(0);                                                // no colour map
    // Picture type: 2 is true colour and 3 is grey, and adding 8 marks the run-length form, 10 or
    // 11.
    out.push_back(uint8_t(grey ? (runLength ? 11 : 3) : (runLength ? 10 : 2)));
    // The unused colour map's first entry, length and entry size, then the x and y origin. These
    // zeros must stay, as the header has a fixed 18 bytes.
    PutLE(out, 0, 2);
    PutLE(out, 0, 2);
    out.push_back(0);
    PutLE(out, 0, 2);
    PutLE(out, 0, 2);
    PutLE(out, uint32_t(picture.width), 2);
    PutLE(out, uint32_t(picture.height), 2);
    out.push_back(uint8_t(depth));
    out.push_back(depth == 32 ? 8 : 0);  // alpha bits; origin bottom-left
    // Bottom row first.
    std::vector<uint32_t> pixels;
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) pixels.push_back(picture.At(x, y));
    if (!runLength) {
        for (uint32_t c : pixels) PutTgaPixel(out, c, depth);
        return out;
    }
    // Runs of equal pixels as repeat packets, everything else as raw packets.
    std::size_t i = 0;
    // Pixels are one flat list, so a packet may run on past the end of a row. Whole ARGB values
    // are compared, so a difference in a channel that the depth drops still ends a run.
    while (i < pixels.size()) {
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            // The top bit marks a repeat packet and the low seven bits hold the count less one: 5
            // equal pixels give 0x84, the limit of 128 gives 0xFF.
            out.push_back(uint8_t(0x80 | (run - 1)));
            PutTgaPixel(out, pixels[i], depth);
            i += run;
            continue;
        }
        // Stops at the first pixel equal to the one before it. For A B C C C the raw packet takes
        // A B C, and the two remaining C become a repeat packet.
        std::size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 && pixels[i + raw] != pixels[i + raw - 1]) ++raw;
        out.push_back(uint8_t(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) PutTgaPixel(out, pixels[i + k], depth);
        i += raw;
    }
    return out;
}

// DXT1 stores 4 x 4 blocks of 8 bytes, and partial blocks count in full. A 10 x 6 picture has 3 x
// 2 blocks, 48 bytes; its level 1 is 5 x 3, 2 x 1 blocks, 16 bytes. Sides never drop below 1.
std::size_t Dxt1LevelBytes(int width, int height, int level) {
    const int w = std::max(1, width >> level);
    const int h = std::max(1, height >> level);
    return std::size_t((w + 3) / 4) * std::size_t((h + 3) / 4) * 8;
}

Bytes EncodeSolidDxt1Dds(int width, int height, int mipCount, const std::vector<uint32_t>& levelColours,
                         const std::string& fourCC) {
    Bytes out;
    const auto put = [&out](uint32_t v) { PutLE(out, v, 4); };
    for (char c : {'D', 'D', 'S', ' '}) out.push_back(uint8_t(c));
    // Header size, which leaves out the four magic bytes before it.
    put(124);
    // Caps, height, width, pixel format and linear size are present; the mip count flag is added
    // when there is more than one level.
    put(0x1 | 0x2 | 0x4 | 0x1000 | 0x80000 | (mipCount > 1 ? 0x20000 : 0));
    put(uint32_t(height));
    put(uint32_t(width));
    put(uint32_t(Dxt1LevelBytes(width, height, 0)));
    put(0);
    put(uint32_t(mipCount));
    for (int i = 0; i < 11; ++i) put(0);
    put(32);   // pixel format size
    put(0x4);  // FourCC present
    // A shorter code is filled up with zeros and a longer one cut, so the header keeps its length.
    for (int i = 0; i < 4; ++i) out.push_back(i < int(fourCC.size()) ? uint8_t(fourCC[std::size_t(i)]) : 0);
    for (int i = 0; i < 5; ++i) put(0);  // bit count and masks (alpha mask 0)
    put(0x1000 | (mipCount > 1 ? 0x400008 : 0));
    for (int i = 0; i < 4; ++i) put(0);
    // A mip count of 0 or less still writes the top level.
    const int levels = std::max(1, mipCount);
    for (int level = 0; level < levels; ++level) {
        const uint32_t c = levelColours.empty() ? 0 : levelColours[std::min<std::size_t>(std::size_t(level), levelColours.size() - 1)];
        // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF804020 gives 16, 16 and 4,
        // packed as 0x8204.
        const uint32_t c565 = ((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F);
        for (std::size_t b = 0; b < Dxt1LevelBytes(width, height, level) / 8; ++b) {
            // Equal end colours select the DXT1 mode in which index 3 is transparent black. The
            // zero indices below pick the first colour, so the block stays opaque.
            PutLE(out, c565, 2);
            PutLE(out, c565, 2);
            put(0);  // every pixel colour 0
        }
    }
    return out;
}

Bytes EncodeVolumeDds(int width, int height, int depth, const std::function<uint32_t(int, int, int)>& voxel) {
    Bytes out;
    const auto put = [&out](uint32_t v) { PutLE(out, v, 4); };
    for (char c : {'D', 'D', 'S', ' '}) out.push_back(uint8_t(c));
    put(124);
    put(0x1 | 0x2 | 0x4 | 0x8 | 0x1000 | 0x800000);  // caps, size, pitch, format, depth
    put(uint32_t(height));
    put(uint32_t(width));
    put(uint32_t(width * 4));
    put(uint32_t(depth));
    put(0);
    for (int i = 0; i < 11; ++i) put(0);
    put(32);
    put(0x40 | 0x1);  // RGB with alpha
    put(0);
    put(32);
    // Masks in the order red, green, blue, alpha. They match the ARGB values that put writes, so
    // voxels need no reordering.
    put(0x00FF0000u);
    put(0x0000FF00u);
    put(0x000000FFu);
    put(0xFF000000u);
    put(0x1000 | 0x8);    // texture, complex
    put(0x200000);        // volume
    for (int i = 0; i < 3; ++i) put(0);
    // x runs fastest, then y, then z, so slices follow each other whole.
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) put(voxel(x, y, z));
    return out;
}

// Output row 0 is the picture's bottom row. Pixel x = 10 lands in byte 1, bit 2, and a width of 10
// takes 2 bytes a row, whose spare bits stay 0.
Bytes EncodeAlphaMap(const Picture& picture, int alphaLimit) {
    const std::size_t rowBytes = (std::size_t(picture.width) + 7) / 8;
    Bytes out(rowBytes * std::size_t(picture.height), 0);
    for (int row = 0; row < picture.height; ++row)
        for (int x = 0; x < picture.width; ++x)
            if (int(picture.At(x, picture.height - 1 - row) >> 24) >= alphaLimit)
                out[std::size_t(row) * rowBytes + std::size_t(x) / 8] |= uint8_t(1u << (x % 8));
    return out;
}

bool SaveBytes(const std::string& path, const Bytes& bytes) { return WriteFileSafely(path, bytes.data(), bytes.size()); }

int SaveFiles(const std::vector<FileBytes>& files)
{
    int failed = 0;
    for (const FileBytes& file : files) {
        // An empty encoding is caught before SaveBytes, so it does not replace an existing file.
        // The loop goes on after a failure, so the rest are still written.
        if (file.bytes.empty() || !SaveBytes(file.path, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", file.path.c_str());
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
