/*
 * Paints small pictures from rectangles, discs, glows and bands, and writes them as PNG files into
 * one folder per element. It also builds three short animations from generated frames and saves
 * each as an archive. Pictures are counted by SaveFiles, archives one at a time, and both add to
 * the one failure count that is returned.
 */
#include "QuestObjectSamples.h"

#include "AnimationWriters.h"
#include "PictureWriters.h"
#include "ShapePainters.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

// A soft round glow, brightest in the middle.
Picture Glow(int size, uint32_t rgb)
{
    // Alpha falls in a straight line from the centre to 0 at the radius, and the corners beyond it
    // stay transparent. For size 64 the pixel at (32, 32) gets alpha 249. The colour is joined to
    // the alpha by OR, so its top byte has to be 0.
    Picture picture(size, size, 0);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r)) / r;
            if (d < 1.0f)
                picture.At(x, y) = (static_cast<uint32_t>((1.0f - d) * 255.0f) << 24) | rgb;
        }
    return picture;
}

// Horizontal bands of two colours.
Picture Bands(int w, int h, int band, uint32_t a, uint32_t b)
{
    // The top band takes the second colour, b, and the next one a. A height of 40 with bands of 8
    // gives b, a, b, a, b. The band height is a divisor and must not be 0.
    Picture picture(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.At(x, y) = (y / band) % 2 ? a : b;
    return picture;
}

// The mouse: a grey body whose head moves with the frame.
std::vector<StreamFrameContent> MouseFrames(int count, int shift)
{
    std::vector<StreamFrameContent> frames;
    for (int i = 0; i < count; ++i) {
        Picture frame(48, 32, 0);
        FillRect(frame, 6, 8, 36, 24, 0xFF8A8078u);
        // The offset wraps at 8. Shift 1 over six frames moves the head by 0 to 5, shift 3 over
        // four gives 0, 3, 6, 1, and shift 7 over six gives 0, 7, 6, 5, 4, 3, a slide backwards
        // after the first jump.
        const int head = 34 + (i * shift) % 8;
        FillRect(frame, head, 10, head + 10, 22, 0xFFA09080u);
        frames.push_back({"mouse" + std::to_string(i), 0, 0, frame});
    }
    return frames;
}

}  // namespace

int WriteQuestObjectSamples(const std::string& installation)
{
    const std::string quest = installation + "/textures/quest/";
    const std::string animations = installation + "/animations/quest/";
    std::error_code error;
    // Missing parent folders are made as well. Errors are not thrown or checked here; they show up
    // later as files that cannot be written.
    for (const char* folder : {"fire", "air", "earth", "water"})
        std::filesystem::create_directories(quest + folder, error);
    std::filesystem::create_directories(animations, error);
    const std::vector<FileBytes> files = {
        {quest + "fire/obj_banka_down.png", EncodePng(Picture(100, 90, 0xFF6A7F9Au))},
        {quest + "fire/obj_banka_front.png", EncodePng(Bands(100, 80, 10, 0xC08CA8C8u, 0xC07894B4u))},
        {quest + "fire/obj_krishka.png", EncodePng(Picture(90, 24, 0xFF8A5A30u))},
        {quest + "fire/obj_shelf.png", EncodePng(Bands(160, 40, 8, 0xFF704A28u, 0xFF5A3A20u))},
        {quest + "air/obj_lever.png", EncodePng(Picture(16, 80, 0xFF9A9080u))},
        {quest + "air/obj_stone.png", EncodePng(Disc(56, 0xFF807870u))},
        {quest + "air/obj_lid.png", EncodePng(Picture(120, 40, 0xFFA08050u))},
        {quest + "air/obj_lid_closed.png", EncodePng(Picture(120, 40, 0xFF604830u))},
        {quest + "air/obj_flick.png", EncodePng(Glow(64, 0xFFE090u))},
        {quest + "air/obj_crystal.png", EncodePng(Disc(48, 0xFFA0E0FFu))},
        {quest + "earth/obj_sand.png", EncodePng(Picture(160, 60, 0xFFC8A870u))},
        {quest + "earth/obj_open_lid.png", EncodePng(Picture(120, 80, 0xFF7A6048u))},
        {quest + "earth/obj_rope.png", EncodePng(Bands(30, 120, 12, 0xFFA08860u, 0xFF887048u))},
        {quest + "earth/obj_vine.png", EncodePng(Bands(40, 100, 10, 0xFF4A8A40u, 0xFF3A7030u))},
        {quest + "earth/obj_reed.png", EncodePng(Bands(60, 90, 15, 0xFF6A9A50u, 0xFF5A8040u))},
        {quest + "earth/obj_hanging.png", EncodePng(Disc(50, 0xFFB07040u))},
        {quest + "earth/obj_key.png", EncodePng(Picture(16, 36, 0xFFE0C040u))},
        {quest + "earth/obj_bug.png", EncodePng(Glow(16, 0xC0FF60u))},
        {quest + "earth/obj_bug_trail.png", EncodePng(Glow(32, 0x80FF40u))},
        {quest + "water/obj_water_pad.png", EncodePng(Picture(200, 60, 0x804080C0u))},
    };
    int failed = SaveFiles(files);
    // SaveZip's success flag becomes 0 or 1, so an archive counts like one file, and a failure
    // does not stop the next. The 48 and 32 repeat the frame size painted in MouseFrames, so the
    // two have to change together.
    failed += SaveZip(animations + "obj_mouse_start.anim", AnimArchiveMembers(48, 32, 1.0f, MouseFrames(6, 1))) ? 0 : 1;
    failed += SaveZip(animations + "obj_mouse_eat.anim", AnimArchiveMembers(48, 32, 1.0f, MouseFrames(4, 3))) ? 0 : 1;
    failed += SaveZip(animations + "obj_mouse_end.anim", AnimArchiveMembers(48, 32, 1.0f, MouseFrames(6, 7))) ? 0 : 1;
    return failed;
}

}  // namespace sampledata
