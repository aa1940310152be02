/*
 * Paints simple stand-alone shapes, encodes them as PNG and writes them with two generated thunder
 * sounds below the installation folder. The painters return pictures whose unpainted pixels stay
 * fully transparent. The pictures go through SaveFiles and the sounds through WriteThunder, each
 * returning its number of failures, and the sum is the result. The folders are created first,
 * since the writers are given full paths.
 */
#include "QuestAirObjectSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"
#include "sampledata/OggMedia.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sampledata {
namespace {

// An ellipse filling the picture, its edge softened over a few pixels.
Picture Ellipse(int w, int h, uint32_t rgb, unsigned alpha = 255)
{
    Picture picture(w, h, 0);
    const float rx = w * 0.5f, ry = h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measures from pixel centres, scaled so that the ellipse's edge lies at distance 1
            // whatever its width and height.
            const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 1.0f) {
                // Full alpha up to a distance of 5/6, then a straight fall to 0 at the edge: 0.75
                // gives 1.5, capped to 1, and 0.9 gives about 0.6 of the alpha. The cap keeps the
                // result from exceeding the alpha passed in.
                const float edge = std::min(1.0f, (1.0f - d) * 6.0f);
                picture.At(x, y) = WithAlpha(rgb, static_cast<unsigned>(alpha * edge));
            }
        }
    return picture;
}

// A band brightest along its middle line, fading to both long edges.
Picture Flash(int w, int h)
{
    Picture picture(w, h, 0);
    for (int y = 0; y < h; ++y) {
        // 0 at the long edges and 1 on the middle line. With 32 rows, row 0 gets 0.03125 and row
        // 15 gets 0.96875.
        const float t = 1.0f - std::fabs((y + 0.5f) / h * 2.0f - 1.0f);
        for (int x = 0; x < w; ++x) {
            // A ripple along the band between 0.5 and 1, repeating about every 16 pixels. It never
            // exceeds 1, so the alpha below stays within 255.
            const float wave = 0.75f + 0.25f * std::sin(x * 0.4f);
            picture.At(x, y) = WithAlpha(0xC0E0FFu, static_cast<unsigned>(255.0f * t * wave));
        }
    }
    return picture;
}

// The windmill's four sails: a cross of two bars.
Picture Sails(int size)
{
    Picture picture(size, size, 0);
    // For size 96 the centre is 48 and the half width 8, so each bar covers pixels 40 to 56, 17 in
    // all.
    const int c = size / 2, half = size / 12;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::abs(x - c) <= half || std::abs(y - c) <= half)
                picture.At(x, y) = 0xFFE8D8B0u;
    return picture;
}

// Blades of grass, taller in the middle of the patch.
Picture Grass(int w, int h)
{
    Picture picture(w, h, 0);
    // Each blade is two pixels wide and the step is three, which leaves a transparent column
    // between blades.
    for (int x = 0; x < w; x += 3) {
        // Half the height plus a sine arch: in a 96 x 40 patch the blade at x = 0 is 20 tall and
        // the one at x = 48 about 40. The sine stays at or below 1, so a blade cannot start above
        // the picture.
        const int height = h / 2 + static_cast<int>((h / 2) * std::sin(x * 3.1415927f / w));
        for (int y = h - height; y < h; ++y)
            picture.At(x, y) = picture.At(std::min(x + 1, w - 1), y) = 0xFF40A040u;
    }
    return picture;
}

// A wing drawn from its root on the left edge, wider towards the tip.
Picture Wing(int w, int h)
{
    Picture picture(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Grows from 1 / w to 1 across the picture, and its square root sets the half height.
            // At 150 x 110 the first column fills 8 rows and the last fills all 110. The three
            // columns at the root are dark.
            const float reach = (x + 1.0f) / w;
            if (std::fabs(y + 0.5f - h * 0.5f) < h * 0.5f * std::sqrt(reach))
                picture.At(x, y) = x < 3 ? 0xFF302010u : 0xFFF0A030u;
        }
    return picture;
}

// Encodes and writes the sounds one by one. The folder has to end with a slash, because the names
// are appended directly.
int WriteThunder(const std::string& folder)
{
    int failed = 0;
    const struct {
        const char* name;
        double frequency;
        double seconds;
    } sounds[] = {{"air_thunder_1.ogg", 55.0, 2.0}, {"air_thunder_2.ogg", 48.0, 2.5}};
    for (const auto& sound : sounds) {
        SampleData::ToneSpec tone;
        tone.seconds = sound.seconds;
        tone.frequency = sound.frequency;
        tone.amplitude = 0.2f;
        tone.noise = 0.3f;
        const std::string bytes = SampleData::EncodeVorbisTone(tone);
        // An empty encoding counts as a failure, as it does in SaveFiles.
        if (bytes.empty() || !SampleData::WriteBytes(folder + sound.name, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), sound.name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace

int WriteQuestAirObjectSamples(const std::string& installation)
{
    const std::string air = installation + "/textures/quest/air/";
    std::error_code error;
    // The error code overload does not throw on a file system error. The code is not looked at: a
    // folder that could not be made shows up as failed writes, which are counted.
    std::filesystem::create_directories(air, error);
    std::filesystem::create_directories(installation + "/sounds", error);
    Picture trunk(80, 160, 0);
    FillRect(trunk, 30, 0, 50, 160, 0xFF705030u);
    Picture ri4ag = Ellipse(48, 48, 0x806040u);
    // The whole list is built before SaveFiles starts, so all pictures are encoded in memory
    // before the first is written.
    const int failed = SaveFiles({
        {air + "air_tree.png", EncodePng(trunk)},
        {air + "air_tree_branch1.png", EncodePng(Ellipse(64, 20, 0x508030u))},
        {air + "air_tree_branch2.png", EncodePng(Ellipse(56, 18, 0x609038u))},
        {air + "air_tree_branch3.png", EncodePng(Ellipse(48, 16, 0x407028u))},
        {air + "air_leaf1.png", EncodePng(Ellipse(24, 14, 0x60B040u))},
        {air + "air_leaf2.png", EncodePng(Ellipse(24, 14, 0x90C040u))},
        {air + "air_leaf3.png", EncodePng(Ellipse(24, 14, 0xC0A030u))},
        {air + "air_leaf4.png", EncodePng(Ellipse(24, 14, 0xD07028u))},
        {air + "air_altar_top.png", EncodePng(Ellipse(64, 40, 0x8890A0u))},
        {air + "air_altar_flash.png", EncodePng(Flash(128, 32))},
        {air + "air_altar_kristall1.png", EncodePng(Ellipse(32, 32, 0xA0F0FFu, 200))},
        {air + "air_dirijabl.png", EncodePng(Ellipse(120, 48, 0xC08050u))},
        {air + "air_dirijabl_prop.png", EncodePng(Ellipse(10, 32, 0x404040u))},
        {air + "air_cloud.png", EncodePng(Ellipse(160, 56, 0x303040u, 200))},
        {air + "air_luk.png", EncodePng(Ellipse(48, 32, 0x6A5030u))},
        {air + "air_melnica.png", EncodePng(Sails(96))},
        {air + "air_ri4ag.png", EncodePng(ri4ag)},
        {air + "air_richag1.png", EncodePng(Picture(8, 28, 0xFF504030u))},
        {air + "air_richag2.png", EncodePng(Ellipse(12, 12, 0xB0B0B0u))},
        {air + "air_richag3.png", EncodePng(Picture(24, 6, 0xFFA08060u))},
        {air + "air_movie_bg.png", EncodePng(Picture(800, 600, 0xFF201830u))},
        {air + "air_movie_top.png", EncodePng(Ellipse(200, 80, 0x6060A0u))},
        {air + "air_movie_root.png", EncodePng(Picture(12, 120, 0xFF806040u))},
        {air + "air_movie_smoke.png", EncodePng(Ellipse(64, 64, 0xC0C0C0u, 160))},
        {air + "air_movie_light.png", EncodePng(Ellipse(64, 64, 0xFFF0A0u, 200))},
        {air + "air_trava.png", EncodePng(Grass(96, 40))},
        {air + "air_butterfly.png", EncodePng(Wing(150, 110))},
    });
    return failed + WriteThunder(installation + "/sounds/");
}

}  // namespace sampledata
