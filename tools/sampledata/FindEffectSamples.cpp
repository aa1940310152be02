#include "FindEffectSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "FontPictures.h"
#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(float a, int r, int g, int b)
{
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    return alpha << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// White, opaque within a third of the radius, fading to nothing at the edge:
// the dots are tinted by their colours.
Picture Dot(int size)
{
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float a = d < 0.35f ? 1.0f : std::max(0.0f, 1.0f - (d - 0.35f) / 0.65f);
            p.At(x, y) = Argb(a * a, 255, 255, 255);
        }
    return p;
}

// Distance from point (px, py) to the segment (ax, ay) - (bx, by).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A green tick of two strokes, y from the top.
Picture Tick(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float d = std::min(SegmentDistance(px, py, 3, 13, 9, 20), SegmentDistance(px, py, 9, 20, 21, 4));
            const float a = std::clamp(2.5f - d, 0.0f, 1.0f);
            if (a > 0)
                p.At(x, y) = Argb(a, 30, 150, 40);
        }
    return p;
}

// A golden ring with a softer inner glow: the mark of a found difference.
Picture Ring(int size)
{
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half);
            const float ring = std::clamp(2.0f - std::fabs(d - (half - 4)), 0.0f, 1.0f);
            const float glow = d < half - 4 ? 0.25f * (1.0f - d / (half - 4)) : 0.0f;
            const float a = std::max(ring, glow);
            if (a > 0)
                p.At(x, y) = Argb(a, 240, 200, 70);
        }
    return p;
}

}  // namespace

int WriteFindEffectSamples(const std::string& installation)
{
    const std::string finds = installation + "/textures/finds/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(finds, error);
    std::filesystem::create_directories(sounds, error);
    int failed = SaveFiles({{finds + "adot.png", EncodePng(Dot(16))},
                            {finds + "hidden_object_tick.png", EncodePng(Tick(24))},
                            {finds + "std_indicator.png", EncodePng(Ring(32))}});
    if (!WriteSampleFont(installation + "/font", "BookText", 2))
        ++failed;
    // A short airy rise under the flying hint.
    SampleData::ToneSpec whoosh;
    whoosh.seconds = 0.5;
    whoosh.frequency = 660;
    whoosh.amplitude = 0.2f;
    whoosh.noise = 0.15f;
    const std::string bytes = SampleData::EncodeVorbisTone(whoosh);
    if (bytes.empty() || !SampleData::WriteBytes(sounds + "hint_fly.ogg", bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %shint_fly.ogg\n", sounds.c_str());
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
