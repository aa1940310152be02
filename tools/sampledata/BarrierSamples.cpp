/*
 * Draws the gate panel, its two halves, the key, the sensors and the broken pieces pixel by pixel,
 * and makes three short tones for the sounds. The painters use only the pixel's position and fixed
 * colours, so each run gives the same pictures. The writer saves all pictures in one call, then
 * encodes and saves the tones one at a time, adding their failures to the count from the pictures.
 */
#include "BarrierSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

// Shared by the panel and its halves, which must have the same size. Panel also uses 47.5, the
// centre of 96 pixels, and 36, so a change here needs those adjusted too.
constexpr int kPanel = 96;

uint32_t Argb(int r, int g, int b, int a = 255)
{
    // Clamping keeps a shaded value that leaves the range 0 to 255 from spilling into the next
    // channel.
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A stone plate with a lighter rim and rounded corners.
Picture Panel()
{
    Picture p(kPanel, kPanel, 0);
    for (int y = 0; y < kPanel; ++y)
        for (int x = 0; x < kPanel; ++x) {
            // Measures how far the pixel lies outside an inner square that reaches 36 pixels from
            // the centre; within the square both parts are 0. Limiting the joint distance to 10
            // rounds the corners: (4, 4) is 7.5 out on both axes, 10.6 in all, and stays
            // transparent, while column 2 at mid height is only 9.5 out and belongs to the rim.
            const float dx = std::max(0.0f, std::fabs(x - 47.5f) - 36.0f);
            const float dy = std::max(0.0f, std::fabs(y - 47.5f) - 36.0f);
            const float d = std::hypot(dx, dy);
            if (d > 10.0f)
                continue;
            // A repeating pattern from -5 to 5 that stands in for noise.
            const int grain = ((x * 7 + y * 13) % 11) - 5;
            p.At(x, y) = d > 7.0f ? Argb(170, 165, 150) : Argb(105 + grain, 100 + grain, 92 + grain);
        }
    return p;
}

// Half 0 is the triangle above the diagonal from the lower left to the upper
// right corner (rows counted from the top), half 1 the one below it.
Picture Half(int half)
{
    Picture p(kPanel, kPanel, 0);
    for (int y = 12; y < kPanel - 12; ++y)
        for (int x = 12; x < kPanel - 12; ++x) {
            const int across = (kPanel - 1 - y) - x;  // above the diagonal when positive
            // Each half stops 4 short of the diagonal, which leaves a clear gap between the two
            // when they are drawn over each other. Pixel (40, 40) has across = 15, so it belongs
            // to half 0 and is skipped for half 1.
            if (half == 0 ? across < 4 : across > -4)
                continue;
            // Marks a bright line along all three sides of the triangle, 3 pixels wide at the
            // outer sides: columns 12 to 14 on the left and 81 to 83 on the right.
            const bool edge = std::abs(across) < 7 || x < 15 || y < 15 || x > kPanel - 16 || y > kPanel - 16;
            p.At(x, y) = half == 0 ? (edge ? Argb(150, 200, 255) : Argb(60, 110, 200))
                                   : (edge ? Argb(170, 255, 170) : Argb(50, 160, 80));
        }
    return p;
}

Picture Sensor(int r, int g, int b)
{
    Picture p(44, 44, 0);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 44; ++x) {
            const float d = std::hypot(x - 21.5f, y - 21.5f);
            if (d > 18.0f)
                continue;
            // Darkens the face away from the centre: at distance 12 the factor is 0.5, so a
            // channel of 80 becomes 40. The rim beyond 15 is not shaded.
            const float light = 1.0f - d / 24.0f;
            p.At(x, y) = d > 15.0f ? Argb(200, 200, 190)
                                   : Argb(static_cast<int>(r * light), static_cast<int>(g * light),
                                          static_cast<int>(b * light));
        }
    return p;
}

// A golden key: a ring and a bar with a bit.
Picture Key()
{
    Picture p(32, 32, 0);
    const uint32_t gold = Argb(235, 190, 60);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 9.5f, y - 15.5f);
            const bool ring = d > 3.0f && d < 7.0f;
            // The bar starts 5.5 pixels from the ring's centre, inside the ring's outer radius of
            // 7, so the two join without a gap.
            const bool bar = x >= 15 && x < 30 && y >= 14 && y < 18;
            const bool bit = x >= 24 && x < 28 && y >= 18 && y < 24;
            if (ring || bar || bit)
                p.At(x, y) = gold;
        }
    return p;
}

// The broken gate's fragments: the plate's stone in cracked cells.
Picture Pieces()
{
    Picture p(88, 88, 0);
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 88; ++x) {
            const bool crack = (x + y / 3) % 22 == 0 || (y + x / 4) % 22 == 0;
            const int grain = ((x * 5 + y * 11) % 9) - 4;
            p.At(x, y) = crack ? 0 : Argb(115 + grain, 108 + grain, 98 + grain);
        }
    return p;
}

}  // namespace

int WriteBarrierSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(field, error);
    std::filesystem::create_directories(sounds, error);
    int failed = SaveFiles({{field + "field_gate_panel.png", EncodePng(Panel())},
                            {field + "field_gate_0.png", EncodePng(Half(0))},
                            {field + "field_gate_1.png", EncodePng(Half(1))},
                            {field + "field_gate_key.png", EncodePng(Key())},
                            {field + "field_sensor_0.png", EncodePng(Sensor(235, 235, 225))},
                            {field + "field_sensor_1.png", EncodePng(Sensor(80, 140, 255))},
                            {field + "field_sensor_2.png", EncodePng(Sensor(80, 230, 110))},
                            {field + "gate_panel_piece.png", EncodePng(Pieces())}});
    struct Tone {
        const char* file;
        double seconds, frequency;
    };
    for (const Tone& tone : {Tone{"barrier_activate.ogg", 0.3, 660}, Tone{"barrier_gate0.ogg", 0.4, 392},
                             Tone{"barrier_gate1.ogg", 0.4, 523}}) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.3f;
        spec.noise = 0.02f;
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        // An empty result means the encoder failed; testing it first keeps an empty file from
        // being written.
        if (bytes.empty() || !SampleData::WriteBytes(sounds + tone.file, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", sounds.c_str(), tone.file);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
