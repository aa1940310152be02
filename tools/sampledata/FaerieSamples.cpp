/*
 * Builds a faerie's body parts, eyes, lids, wings and shadow as flat single-colour shapes and
 * saves them in one batch. Shape and Eyes paint, the add lambda encodes each picture at once and
 * queues its bytes, and SaveFiles writes the queue at the end and supplies the returned count.
 */
#include "FaerieSamples.h"

#include <filesystem>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {
namespace {

// A filled ellipse (or box) of one colour on a transparent picture.
Picture Shape(int w, int h, uint32_t argb, bool ellipse)
{
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixel centres are mapped to -1 .. 1 on both axes, so one unit-circle test fits an
            // ellipse of whatever size.
            const float dx = (x + 0.5f) / w * 2.0f - 1.0f, dy = (y + 0.5f) / h * 2.0f - 1.0f;
            if (!ellipse || dx * dx + dy * dy <= 1.0f)
                p.At(x, y) = argb;
        }
    return p;
}

// Eyes looking toward one side: two white eyes with dark pupils offset by (ox, oy).
Picture Eyes(int ox, int oy, bool closed)
{
    Picture p(16, 8, 0);
    for (int eye = 0; eye < 2; ++eye)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 6; ++x) {
                // Each eye is 6 pixels wide in an 8-pixel half: columns 1 .. 6 and 9 .. 14, with a
                // clear column on either side.
                const int px = 1 + eye * 8 + x;
                if (closed) {
                    if (y == 4)
                        p.At(px, y) = 0xFF402020u;
                    continue;
                }
                // A 2 x 2 pupil rests at columns 2 .. 3 and rows 3 .. 4 of the eye. With (1, -1)
                // it moves to columns 3 .. 4 and rows 2 .. 3; offsets of -1 .. 1 keep it whole.
                const bool pupil = x >= 2 + ox && x <= 3 + ox && y >= 3 + oy && y <= 4 + oy;
                p.At(px, y) = pupil ? 0xFF202040u : 0xFFFFFFFFu;
            }
    return p;
}

} // namespace

int WriteFaerieSamples(const std::string& installation)
{
    const std::string dir = installation + "/Faeries/Air/textures/";
    // This overload throws when the folder cannot be made, so in that case nothing is saved and no
    // count is returned.
    std::filesystem::create_directories(dir);
    std::vector<FileBytes> files;
    auto add = [&](const char* name, const Picture& p) { files.push_back({dir + name, EncodePng(p)}); };
    add("torso.png", Shape(40, 60, 0xFF60A0E0u, true));
    add("head.png", Shape(32, 32, 0xFFF0D0B0u, true));
    add("hair.png", Shape(36, 20, 0xFFE0C040u, true));
    add("arm.png", Shape(12, 40, 0xFFF0C8A8u, false));
    add("arm_up.png", Shape(12, 44, 0xFFF0C8A8u, false));
    add("wand.png", Shape(6, 30, 0xFF8A5A30u, false));
    add("star.png", Shape(10, 10, 0xFFFFF080u, true));
    add("skirt.png", Shape(40, 30, 0xFF3070C0u, false));
    // Eye frames: 0 ahead, 1..4 the four sides, 5 shut (the fade-out).
    add("eyes0.png", Eyes(0, 0, false));
    add("eyes1.png", Eyes(1, -1, false));
    add("eyes2.png", Eyes(-1, -1, false));
    add("eyes3.png", Eyes(-1, 1, false));
    add("eyes4.png", Eyes(1, 1, false));
    add("eyes5.png", Eyes(0, 0, true));
    // Fully clear, yet as large as the eye frames, as is the shut lid.
    add("lids_open.png", Picture(16, 8, 0));
    add("lids_half.png", Shape(16, 4, 0xFFE0B898u, false));
    add("lids_shut.png", Shape(16, 8, 0xFFE0B898u, false));
    add("wing_main.png", Shape(48, 64, 0xC0C8F0FFu, true));
    add("wing_blur.png", Shape(48, 64, 0x6080A0FFu, true));
    add("wing_static.png", Shape(48, 64, 0xFFB0E0FFu, true));
    add("wing_low_main.png", Shape(36, 44, 0xC0C8F0FFu, true));
    add("wing_low_blur.png", Shape(36, 44, 0x6080A0FFu, true));
    add("wing_low_static.png", Shape(36, 44, 0xFFB0E0FFu, true));
    add("shadow.png", Shape(48, 16, 0x80000000u, true));
    return SaveFiles(files);
}

}  // namespace sampledata
