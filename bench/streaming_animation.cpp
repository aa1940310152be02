// A 30 fps streamed animation of 512 x 512 frames, timed per drawn frame: the
// frame changes at every draw, so each one decodes a JPEG pair, composes the
// canvas and copies it into the texture. The same pairs decoded directly with
// libjpeg are timed in the same run; the streamed benchmark reports its time
// as a multiple of that ("x_direct_decode").
#include "render_harness.h"

#include <cstdio>
#include <chrono>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <rapidxml/rapidxml.hpp>

#include "render/StreamingAnimation.h"
#include "sampledata/AnimationWriters.h"
#include "support/TempFolder.h"

namespace {

constexpr int kFrames = 8;
constexpr int kSize = 512;

// Stays 0 when DirectJpegPairs has not run, for instance when a filter leaves it out;
// StreamedDrawnFrame then reports no ratio.
double directDecodeSeconds = 0.0;  // per pair, from the first benchmark

// Soft noise over a gradient, so the JPEG has real detail to decode.
std::vector<sampledata::StreamFrameContent> Frames()
{
    // The seed is fixed and carried on from frame to frame, so every run encodes the same pictures
    // while the noise differs between frames.
    std::vector<sampledata::StreamFrameContent> frames;
    uint32_t seed = 12345;
    for (int f = 0; f < kFrames; ++f) {
        sampledata::Picture p(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                seed = seed * 214013u + 2531011u;
                const uint32_t n = (seed >> 16) & 0x3F;
                const uint32_t r = (uint32_t(x / 2) + n + uint32_t(f) * 20) & 0xFF, g = (uint32_t(y / 2) + n) & 0xFF;
                // Packs alpha, red, green and blue from the top byte down. n is at most 63, so n *
                // 4 is at most 252 and cannot spill into green.
                p.At(x, y) = uint32_t((x + y + f) & 0xFF) << 24 | r << 16 | g << 8 | (n * 4);
            }
        frames.push_back({"frame" + std::to_string(f), 0, 0, p});
    }
    return frames;
}

// Members initialise in declaration order, and the order matters: base needs dir, and saved needs
// both base and members.
struct Archive {
    testsupport::TempFolder dir{"vantorel-bench-anim-"};
    std::vector<sampledata::ZipMember> members = sampledata::AnimArchiveMembers(kSize, kSize, 1.0f, Frames(), 90);
    std::string base = dir / "clip";
    bool saved = sampledata::SaveZip(base + ".anim", members);
};

Archive& TheArchive()
{
    // Built on the first call and shared by both benchmarks, so they decode the same JPEG bytes.
    static Archive archive;
    return archive;
}

void Decode(jpeg_decompress_struct& d, const sampledata::Bytes& jpeg, J_COLOR_SPACE space, unsigned char* out,
            std::size_t stride)
{
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&d, TRUE);
    // Must come after jpeg_read_header, which sets a default colour space, and before
    // jpeg_start_decompress, which fixes the output format.
    d.out_color_space = space;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        // Fills the buffer bottom row first: with 512 rows, scanline 0 lands in row 511 and
        // scanline 511 in row 0.
        JSAMPROW row = out + std::size_t(d.output_height - 1 - d.output_scanline) * stride;
        jpeg_read_scanlines(&d, &row, 1);
    }
    // Returns the decompressor to its idle state, which lets the next call reuse the same object;
    // all scanlines must have been read by now.
    jpeg_finish_decompress(&d);
}

void DirectJpegPairs(benchmark::State& state)
{
    const Archive& archive = TheArchive();
    jpeg_decompress_struct d;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal JPEG error, so no error return is checked
    // in Decode.
    d.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&d);
    std::vector<unsigned char> colour(std::size_t(kSize) * kSize * 4), alpha(std::size_t(kSize) * kSize);
    std::size_t frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Member 0 is not a picture of a pair; frame f has its colour at 1 + 2f and its alpha at 2
        // + 2f, so frame 3 uses members 7 and 8.
        Decode(d, archive.members[1 + 2 * frame].bytes, JCS_EXT_BGRX, colour.data(), kSize * 4);
        Decode(d, archive.members[2 + 2 * frame].bytes, JCS_GRAYSCALE, alpha.data(), kSize);
        frame = (frame + 1) % kFrames;
        benchmark::DoNotOptimize(alpha.data());
    }
    directDecodeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    jpeg_destroy_decompress(&d);
}

void StreamedDrawnFrame(benchmark::State& state)
{
    Archive& archive = TheArchive();
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok() || !archive.saved) {
        state.SkipWithError("no GL window or no archive");
        return;
    }
    // The path goes without the ".anim" that SaveZip was given.
    std::string xml = "<animation id=\"clip\" path=\"" + archive.base + "\"><playback fps=\"30\" loop=\"true\"/></animation>";
    rapidxml::xml_document<char> document;
    // rapidxml parses in place and its nodes point into xml, so the string must outlive the
    // document and stay unchanged.
    document.parse<0>(xml.data());
    auto animation = Render::CreateStreamingAnimationFromXml(document.first_node());
    // Upload and a zero-length update run before the clock starts, which keeps the set-up out of
    // the timing.
    animation->Upload();
    animation->Update(0.0f);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame.BeginFrame();
        animation->Update(1.0f / 30.0f);
        animation->DrawAt(IPoint(100, 50));
        frame.EndFrame();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    animation->Release();
    if (directDecodeSeconds > 0.0)
        state.counters["x_direct_decode"] = seconds / directDecodeSeconds;
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Benchmarks run in the order they are registered, so this one has to come first to set
// directDecodeSeconds for the ratio.
BENCHMARK(DirectJpegPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamedDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace
