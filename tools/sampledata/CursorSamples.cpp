/*
 * Draws one arrow in many fills and saves it as three still PNG pictures and five .anim archives.
 * ShapeFrames calls Arrow once per frame, and AnimArchiveMembers turns the frames into the members
 * that SaveZip writes. The check helper reports and counts each failed save without stopping the
 * rest.
 */
#include "CursorSamples.h"

#include "AnimationWriters.h"

#include <cstdio>
#include <filesystem>

namespace sampledata {
namespace {

// Arrow fills 24 rows and up to 16 columns, so this must not fall below 24.
constexpr int kSize = 32;

// An arrow: a filled triangle from the top-left corner, outlined.
Picture Arrow(uint32_t fill)
{
    Picture picture(kSize, kSize, 0);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x <= y * 2 / 3; ++x) {
            // Row 6 spans columns 0 to 4 with the fill in 1 to 3; rows 0 and 1 are a single edge
            // pixel, which forms the tip.
            const bool edge = x == 0 || x == y * 2 / 3 || y == 23;
            picture.At(x, y) = edge ? 0xFF000000u : fill;
        }
    return picture;
}

// A streamed shape of `frames` frames: the arrow whose fill turns through hues.
std::vector<StreamFrameContent> ShapeFrames(const std::string& name, int frames, uint32_t base)
{
    std::vector<StreamFrameContent> result;
    for (int i = 0; i < frames; ++i) {
        // Multiplying before dividing keeps the whole-number steps even: four frames give 255,
        // 215, 175 and 135. The shade becomes both red and blue, while alpha and green come from
        // the base.
        const uint32_t shade = static_cast<uint32_t>(255 - i * 160 / frames);
        const uint32_t fill = (base & 0xFF00FF00u) | (shade << 16) | (shade & 0xFF);
        result.push_back({name + std::to_string(i), 0, 0, Arrow(fill)});
    }
    return result;
}

}  // namespace

int WriteCursorSamples(const std::string& installation)
{
    const std::string textures = installation + "/textures/";
    const std::string cursors = installation + "/cursors/";
    std::error_code error;
    std::filesystem::create_directories(textures, error);
    std::filesystem::create_directories(cursors, error);
    int failed = 0;
    const auto check = [&](bool ok, const std::string& name) {
        if (!ok) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
            ++failed;
        }
    };
    check(SaveBytes(textures + "cur_normal.png", EncodePng(Arrow(0xFFFFFFFFu))), "cur_normal.png");
    check(SaveBytes(textures + "cur_active.png", EncodePng(Arrow(0xFFFFD040u))), "cur_active.png");
    check(SaveBytes(textures + "cur_press.png", EncodePng(Arrow(0xFFFF6020u))), "cur_press.png");

    const struct {
        const char* name;
        int frames;
        uint32_t base;
    } shapes[] = {
        {"cursor_pointer", 4, 0xFFFFFFFFu}, {"cursor_click", 6, 0xFFFFD040u}, {"cursor_take", 4, 0xFF60FF60u},
        {"cursor_finger", 4, 0xFF6060FFu},  {"cursor_gear", 8, 0xFFC0C0C0u},
    };
    for (const auto& shape : shapes) {
        const std::string file = cursors + shape.name + ".anim";
        check(SaveZip(file, AnimArchiveMembers(kSize, kSize, 1.0f, ShapeFrames(shape.name, shape.frames, shape.base))),
              file);
    }
    return failed;
}

}  // namespace sampledata
