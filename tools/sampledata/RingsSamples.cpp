/*
 * Paints the rings puzzles' pictures and encodes their two sounds. Most shapes are functions from
 * a position to a colour, which Paint calls once per pixel with the origin at the centre and y up;
 * RingAtlas walks the atlas pixels itself because it has four separate centres. WriteRingsSamples
 * creates the folders first, then saves the pictures in one SaveFiles call and the sounds one at a
 * time, adding both kinds of failure into one count.
 */
#include "RingsSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// A picture painted per pixel with (x, y) from its centre, y up.
Picture Paint(int w, int h, const std::function<uint32_t(float, float)>& paint)
{
    Picture p(w, h, 0);
    // Samples lie at pixel centres: pixel (0, 0) of an 82 x 82 picture is passed as (-40.5, 40.5).
    // With an even size no sample falls on an axis, so both halves match.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            p.At(col, row) = paint(static_cast<float>(col) + 0.5f - static_cast<float>(w) / 2,
                                   static_cast<float>(h) / 2 - static_cast<float>(row) - 0.5f);
    return p;
}

// The lower cover: a stone plate over the whole area.
uint32_t StoneDown(float x, float y)
{
    // The larger coordinate measures distance as a square, not a circle; up to 120 it covers 240 x
    // 240 pixels and leaves eight clear on every side.
    const float d = std::max(std::fabs(x), std::fabs(y));
    if (d > 120)
        return 0;
    const int shade = static_cast<int>(20 * std::sin(x * 0.21f) * std::cos(y * 0.17f));
    return Argb(96 + shade, 90 + shade, 84 + shade);
}

// The upper cover: the plate's rim, open toward the four exits.
uint32_t Stone(float x, float y)
{
    const float d = std::max(std::fabs(x), std::fabs(y));
    if (d < 108 || d > 126)
        return 0;
    // On the rim the smaller coordinate is the position along the side, so this cuts a gap of 36
    // pixels in the middle of each side.
    if (std::min(std::fabs(x), std::fabs(y)) < 18)
        return 0;
    return Argb(140, 132, 120);
}

// Blocks that close the exits, one in each quarter's middle.
uint32_t StoneUp(float x, float y)
{
    // The first pair of blocks lies above and below the centre, the second to its left and right.
    // At 48 pixels wide they span the 36-pixel gaps in Stone.
    const bool across = (std::fabs(x) < 24 && std::fabs(y) > 70 && std::fabs(y) < 126) ||
                        (std::fabs(y) < 24 && std::fabs(x) > 70 && std::fabs(x) < 126);
    return across ? Argb(120, 110, 100) : 0;
}

// Four 256-pixel cells; entry e's annulus 22 e .. 22 (e + 1) around the
// cell centre. Entry 1 is the lower right cell, 4 the upper left.
Picture RingAtlas(bool shading)
{
    Picture p(512, 512, 0);
    // Row 0 is a filler, so entries 1 to 4 index the table directly.
    const int centres[5][2] = {{0, 0}, {384, 384}, {128, 384}, {384, 128}, {128, 128}};  // from the top
    for (int e = 1; e <= 4; ++e)
        for (int row = 0; row < 256; ++row)
            for (int col = 0; col < 256; ++col) {
                const int px = centres[e][0] - 128 + col, py = centres[e][1] - 128 + row;
                const float x = static_cast<float>(px - centres[e][0]) + 0.5f;
                const float y = static_cast<float>(centres[e][1] - py) - 0.5f;
                const float r = std::hypot(x, y);
                // One pixel is taken off each edge, so neighbouring entries don't touch: entry 1
                // spans 23 to 43 and entry 4 spans 89 to 109, within the cell's half of 128.
                const float inner = 22.0f * static_cast<float>(e) + 1, outer = 22.0f * static_cast<float>(e + 1) - 1;
                if (r < inner || r > outer)
                    continue;
                if (shading) {
                    // Light from the upper left, darker toward the lower right.
                    const float light = (-x + y) / (r + 1);
                    // `light` runs from about 1.4 at the upper left to -1.4 at the lower right;
                    // its size becomes the alpha of white or black, at most about 126 and 154.
                    p.At(px, py) = light > 0 ? Argb(255, 255, 255, static_cast<int>(90 * light))
                                             : Argb(0, 0, 0, static_cast<int>(-110 * light));
                } else {
                    const float edge = std::min(r - inner, outer - r);
                    // A bevel six pixels wide: entry 1 rises from 95 at its edges to 143, entry 4
                    // from 170 to 218.
                    const int tone = 70 + 25 * e + static_cast<int>(std::min(edge, 6.0f) * 8);
                    p.At(px, py) = Argb(tone, tone - 20, tone - 45);
                }
            }
    return p;
}

// Connector pieces in an 82-pixel frame, base orientation toward +y: the
// cross, the line (toward +y and -y) and the corner (toward +y and +x).
uint32_t PieceAt(int kind, bool under, float x, float y)
{
    const float w = 9;
    // Each arm begins at the far side of the centre square, so any two meet without a notch.
    const bool up = std::fabs(x) < w && y > -w, down = std::fabs(x) < w && y < w;
    const bool right = std::fabs(y) < w && x > -w, left = std::fabs(y) < w && x < w;
    bool on = false;
    switch (kind) {
    case 0: on = up || down || right || left; break;
    case 1: on = up || down; break;
    default: on = up || right; break;
    }
    // Rounds the arm ends and keeps them inside the frame, whose half is 41.
    if (std::hypot(x, y) > 40)
        on = false;
    if (!on)
        return 0;
    return under ? Argb(30, 40, 60, 220) : Argb(180, 200, 220, 230);
}

}  // namespace

int WriteRingsSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(field, error);
    std::filesystem::create_directories(sounds, error);
    auto piece = [](int kind, bool under) {
        return EncodePng(Paint(82, 82, [=](float x, float y) { return PieceAt(kind, under, x, y); }));
    };
    int failed = SaveFiles({
        {field + "rings_stone_down.png", EncodePng(Paint(256, 256, StoneDown))},
        {field + "rings_stone.png", EncodePng(Paint(256, 256, Stone))},
        {field + "rings_stone_up.png", EncodePng(Paint(256, 256, StoneUp))},
        {field + "rings_solid.png", EncodePng(RingAtlas(false))},
        {field + "rings_volume.png", EncodePng(RingAtlas(true))},
        {field + "rings_krest.png", piece(0, false)},
        {field + "rings_line.png", piece(1, false)},
        {field + "rings_ygol.png", piece(2, false)},
        {field + "rings_under_krest.png", piece(0, true)},
        {field + "rings_under_line.png", piece(1, true)},
        {field + "rings_under_ygol.png", piece(2, true)},
        {field + "rings_tube.png", EncodePng(Paint(24, 22, [](float x, float) {
             // Walls three pixels wide on each side; the under-layer below is 20 wide and reaches
             // one column under each wall.
             return std::fabs(x) > 9 ? Argb(170, 180, 190, 230) : 0;
         }))},
        {field + "rings_under_tube.png", EncodePng(Paint(24, 22, [](float x, float) {
             return std::fabs(x) < 10 ? Argb(25, 35, 55, 220) : 0;
         }))},
        {field + "rings_steklo_start.png", EncodePng(Paint(40, 22, [](float, float) { return Argb(60, 90, 140, 150); }))},
        {field + "rings_steklo.png", EncodePng(Paint(40, 22, [](float x, float) {
             return Argb(150, 230, 255, 120 + static_cast<int>(60 * std::cos(x * 0.15f)));
         }))},
        {field + "rings_center_blick.png", EncodePng(Paint(46, 20, [](float x, float y) {
             const float d = std::hypot(x / 23, y / 10);
             return d < 1 ? Argb(255, 255, 255, static_cast<int>(200 * (1 - d))) : 0;
         }))},
    });
    SampleData::ToneSpec stop;
    stop.seconds = 0.25;
    stop.frequency = 330;
    stop.amplitude = 0.35f;
    stop.noise = 0.1f;
    SampleData::ToneSpec drag;
    drag.seconds = 1.0;
    drag.frequency = 110;
    drag.amplitude = 0.25f;
    drag.noise = 0.3f;
    // The pairs copy the specs, so both must be filled in before this point.
    for (const auto& [name, spec] : {std::pair<const char*, SampleData::ToneSpec>{"rings_stop.ogg", stop},
                                     std::pair<const char*, SampleData::ToneSpec>{"drag_move.ogg", drag}}) {
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        if (bytes.empty() || !SampleData::WriteBytes(sounds + name, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", sounds.c_str(), name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
