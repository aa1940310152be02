// Decoding a 1024 x 1024 PNG and a JPEG colour and alpha pair through the
// engine's readers against the same files decoded directly by libpng and
// libjpeg into a buffer of their own.

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "render/Image.h"
#include "sampledata/PictureWriters.h"
#include "support/TempFolder.h"

namespace {

// Both output buffers are sized from this constant. The direct decoders are given no buffer
// length, so the pictures must not grow without it.
constexpr int kSize = 1024;

// A picture with smooth areas and some texture, like real artwork.
sampledata::Picture Artwork() {
    sampledata::Picture p(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The products wrap modulo 2^32, and the shift keeps the top five bits, so the noise
            // lies between 0 and 31.
            const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 27;
            // The largest sum is 1023 + 1023 = 2046, and 2046 / 8 is 255, so this is a smooth
            // diagonal ramp over the whole byte range.
            const uint32_t a = uint32_t((x + y) / 8) & 0xFF;
            p.At(x, y) = a << 24 | uint32_t(x / 4 + noise) << 16 | uint32_t(y / 4) << 8 | uint32_t((x ^ y) & 0xFF);
        }
    return p;
}

// The folder is declared first because the three paths are built from it, and members are
// initialised in order of declaration. All three files are encoded from one picture, so the PNG
// and JPEG runs decode the same artwork.
struct Files {
    testsupport::TempFolder dir{"vantorel-bench-image-"};
    std::string png = dir / "art.png";
    std::string colour = dir / "art_pb.jpg";
    std::string alpha = dir / "art_pa.jpg";

    Files() {
        const sampledata::Picture p = Artwork();
        sampledata::SaveBytes(png, sampledata::EncodePng(p));
        sampledata::SaveBytes(colour, sampledata::EncodeJpeg(p, 90));
        sampledata::SaveBytes(alpha, sampledata::EncodeJpeg(p, 90, true));
    }
};

// The files are written on the first call. Each benchmark calls this before its loop, so encoding
// is never timed.
const Files& TheFiles() {
    static const Files files;
    return files;
}

// Four bytes per pixel, 4 MiB in all, which also has room for the three-byte pixels of a colour
// JPEG. Reusing one buffer keeps its allocation out of each decode.
std::vector<unsigned char>& Target() {
    static std::vector<unsigned char> buffer(std::size_t(kSize) * kSize * 4);
    return buffer;
}

void EnginePng(benchmark::State& state) {
    const Files& files = TheFiles();
    for (auto _ : state) {
        Render::Image image;
        Render::ReadPng(&image, files.png);
        benchmark::DoNotOptimize(Render::decodeBuffer[0]);
    }
}
BENCHMARK(EnginePng)->Unit(benchmark::kMillisecond);

bool DecodePngDirect(std::FILE* file, unsigned char* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, libpng reports a failure by jumping back here, so this must
    // stand before the first call that reads the file. The jump releases both structs and returns
    // false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    // Rows come out in blue, green, red order. The request has to precede png_read_update_info,
    // which works out the row size for the transformed output: 1024 pixels of four 8-bit channels
    // make 4096 bytes, so row y starts at 4096 * y.
    png_set_bgr(png);
    png_read_update_info(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const std::size_t row = png_get_rowbytes(png, info);
    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out + row * y, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void DirectPng(benchmark::State& state) {
    const Files& files = TheFiles();
    for (auto _ : state) {
        // Opening and closing the file are timed too, since the engine's reader is likewise given
        // only a path.
        std::FILE* file = std::fopen(files.png.c_str(), "rb");
        DecodePngDirect(file, Target().data());
        std::fclose(file);
        benchmark::DoNotOptimize(Target()[0]);
    }
}
BENCHMARK(DirectPng)->Unit(benchmark::kMillisecond);

void EngineJpegPair(benchmark::State& state) {
    const Files& files = TheFiles();
    for (auto _ : state) {
        Render::Image image;
        Render::ReadJpegWithAlpha(&image, files.colour, files.alpha);
        benchmark::DoNotOptimize(Render::decodeBuffer[0]);
    }
}
BENCHMARK(EngineJpegPair)->Unit(benchmark::kMillisecond);

void DecodeJpegDirect(const std::string& path, unsigned char* out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The error manager is set before the decompressor is created, because creation can already
    // report an error. The standard manager ends the process on a fatal one.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output size and component count are valid only after jpeg_start_decompress. A
    // three-component row takes 3072 bytes, a single-component row 1024.
    const std::size_t row = std::size_t(info.output_width) * info.output_components;
    // jpeg_read_scanlines advances output_scanline itself, so the loop needs no counter, and the
    // row pointer is worked out anew on each turn.
    while (info.output_scanline < info.output_height) {
        JSAMPROW at = out + row * info.output_scanline;
        jpeg_read_scanlines(&info, &at, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
}

// Colour and alpha stay in separate buffers here; no step joins them into four-channel pixels.
void DirectJpegPair(benchmark::State& state) {
    const Files& files = TheFiles();
    // One byte per pixel, enough only for a single-component JPEG.
    static std::vector<unsigned char> alpha(std::size_t(kSize) * kSize);
    for (auto _ : state) {
        DecodeJpegDirect(files.colour, Target().data());
        DecodeJpegDirect(files.alpha, alpha.data());
        benchmark::DoNotOptimize(Target()[0]);
        benchmark::DoNotOptimize(alpha[0]);
    }
}
BENCHMARK(DirectJpegPair)->Unit(benchmark::kMillisecond);

}  // namespace
