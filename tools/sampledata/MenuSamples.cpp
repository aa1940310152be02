/*
 * Generates still pictures and four short tones for the main menu. Shapes are yes-or-no tests on
 * coordinates running from -1 to 1, so one test serves pictures of different sizes; Filled turns a
 * test into pixels and SoftShadow draws the faded ovals. WriteMenuSamples creates the picture
 * folder, builds the whole table in memory, then saves the pictures and after them the sounds. A
 * failed file is reported and counted, and the rest are still attempted.
 */
#include "MenuSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "PictureWriters.h"
#include "sampledata/OggMedia.h"

namespace sampledata {

namespace {

using Shape = std::function<bool(double x, double y)>;  // x, y in -1 .. 1, y up

// The shape filled with the colour, shaded darker towards the bottom; clear elsewhere.
Picture Filled(int w, int h, uint32_t rgb, const Shape& inside)
{
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at the pixel's centre, which keeps shapes symmetric and never reaches
            // exactly -1 or 1. At width 12, column 0 gives -0.917 and column 1 gives -0.75, so
            // Box, with its limit of 0.9, clears one column on either side.
            const double u = (x + 0.5) / w * 2.0 - 1.0;
            const double v = 1.0 - (y + 0.5) / h * 2.0;  // rows are top first
            if (!inside(u, v))
                continue;
            // Runs from 1.0 at the top to 0.7 at the bottom. At mid-height it is 0.85, turning a
            // channel of 200 into 170. The factor never exceeds 1, so a channel cannot overflow
            // into its neighbour.
            const double shade = 0.7 + 0.3 * (v + 1.0) / 2.0;
            const auto channel = [shade](uint32_t c) { return uint32_t(std::lround(double(c) * shade)); };
            picture.At(x, y) = 0xFF000000u | channel(rgb >> 16 & 0xFF) << 16 | channel(rgb >> 8 & 0xFF) << 8 |
                               channel(rgb & 0xFF);
        }
    return picture;
}

bool Ellipse(double x, double y) { return x * x + y * y < 1.0; }
bool Box(double x, double y) { return std::fabs(x) < 0.9 && std::fabs(y) < 0.8; }
// The half-width shrinks linearly from 1 at y = -0.9 to 0 at the apex, y = 0.9. Above that the
// limit is negative, so nothing matches.
bool Triangle(double x, double y) { return y > -0.9 && std::fabs(x) < (0.9 - y) / 1.8; }
// A bar tilted by a slope of 0.3, measured vertically: at x = 0.5 it covers y from -0.1 to 0.4.
bool Tube(double x, double y) { return std::fabs(y - x * 0.3) < 0.25 && std::fabs(x) < 0.95; }

// Four blades about the centre, clear between them.
bool Blades(double x, double y)
{
    const double r = std::sqrt(x * x + y * y);
    if (r > 0.98)
        return false;
    const double a = std::atan2(y, x);
    // sin(2a) is zero at 0, 90, 180 and 270 degrees, so the blades lie along the axes. The
    // tolerance falls from about 0.32 beside the hub to 0.18 at the rim, narrowing the blade's
    // angle. The r < 0.15 test fills the hub, joining the four.
    return r < 0.15 || std::fabs(std::sin(2.0 * a)) < 0.35 * (1.0 - r * 0.5);
}

// A soft dark oval that fades out towards its rim.
Picture SoftShadow(int w, int h, double darkness)
{
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2.0 - 1.0;
            const double v = (y + 0.5) / h * 2.0 - 1.0;
            const double d = std::sqrt(u * u + v * v);
            // Alpha falls linearly with distance: with darkness 0.8, halfway out gives 0.4, stored
            // as 102. Outside the oval it is forced to 0, since 1 - d would go negative there. The
            // dark colour bits stay even where the pixel is clear.
            const double a = d >= 1.0 ? 0.0 : (1.0 - d) * darkness;
            picture.At(x, y) = uint32_t(std::lround(a * 255.0)) << 24 | 0x101018u;
        }
    return picture;
}

}  // namespace

int WriteMenuSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/mainmenu";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // An item and its mask use the same size and shape test, so their opaque pixels coincide;
    // change both entries together. The eyes' test uses |x| to mirror one ellipse centred at 0.6
    // with a half-width of about 0.41, leaving the middle clear.
    const struct {
        const char* file;
        Picture picture;
    } pictures[] = {
        {"sky.png", Filled(160, 100, 0x3050A0, [](double, double) { return true; })},
        {"book_table_shadow.png", SoftShadow(200, 80, 0.8)},
        {"candle.png", Filled(12, 40, 0xF0E8C0, Box)},
        {"chest.png", Filled(64, 48, 0x8A5A2A, Box)},
        {"chest_mask.png", Filled(64, 48, 0xFFFFFF, Box)},
        {"cuckoo.png", Filled(32, 32, 0xC08040, Ellipse)},
        {"cuckoo_mask.png", Filled(32, 32, 0xFFFFFF, Ellipse)},
        {"fish.png", Filled(56, 28, 0x40C0A0, Ellipse)},
        {"fish_mask.png", Filled(56, 28, 0xFFFFFF, Ellipse)},
        {"kraken.png", Filled(72, 56, 0x803080, Ellipse)},
        {"kraken_mask.png", Filled(72, 56, 0xFFFFFF, Ellipse)},
        {"stump.png", Filled(48, 40, 0x6A4A20, Box)},
        {"stump_mask.png", Filled(48, 40, 0xFFFFFF, Box)},
        {"pyramid.png", Filled(64, 56, 0xD0B060, Triangle)},
        {"pyramid_mask.png", Filled(64, 56, 0xFFFFFF, Triangle)},
        {"pyramid_shadow.png", SoftShadow(80, 24, 0.7)},
        {"telescope.png", Filled(80, 40, 0xB08020, Tube)},
        {"telescope_mask.png", Filled(80, 40, 0xFFFFFF, Tube)},
        {"windmill_fan.png", Filled(96, 96, 0xE0D0B0, Blades)},
        {"windmill_nut.png", Filled(12, 12, 0x604020, Ellipse)},
        // The wizard: his aura is drawn at a fifth of its size.
        {"wizard_aura.png", Filled(50, 70, 0xFFFFFF, Ellipse)},
        {"wizard_body.png", Filled(170, 190, 0x3040A0, Triangle)},
        {"wizard_head.png", Filled(90, 90, 0xF0C8A0, Ellipse)},
        {"wizard_eyes.png", Filled(40, 12, 0x202020, [](double x, double y) { return (std::fabs(x) - 0.6) * (std::fabs(x) - 0.6) * 6.0 + y * y < 1.0; })},
        {"wizard_brow.png", Filled(24, 6, 0xE0E0E0, Box)},
        {"wizard_nose.png", Filled(20, 24, 0xE0A080, Ellipse)},
        {"wizard_moustache.png", Filled(36, 12, 0xF0F0F0, Ellipse)},
        {"wizard_hat.png", Filled(130, 80, 0x6030A0, Triangle)},
        {"wizard_hat_tip.png", Filled(20, 50, 0x7040B0, Triangle)},
        // The lower tip's brushed area is x 30..83, y 145..236 from its bottom.
        {"wizard_hat_tip3.png", Filled(100, 240, 0x7040B0, [](double x, double y) { return x > -0.4 && x < 0.66 && y > 0.21 && y < 0.97 && std::fabs(x - 0.13) < (1.0 - y) * 0.6 + 0.05; })},
        {"wizard_hand.png", Filled(44, 36, 0xF0C8A0, Ellipse)},
        {"wizard_pipe.png", Filled(60, 16, 0x5A3A1A, Tube)},
    };
    int failed = 0;
    for (const auto& p : pictures)
        if (!SaveBytes(folder + "/" + p.file, EncodePng(p.picture))) {
            std::fprintf(stderr, "sampledata: cannot write the picture mainmenu/%s\n", p.file);
            ++failed;
        }
    // The wizard's snores are low and long, his grumbles short.
    const struct {
        const char* file;
        double seconds, frequency;
    } tones[] = {{"wizard_1.ogg", 0.8, 110}, {"wizard_2.ogg", 0.6, 147}, {"wizard_3.ogg", 0.9, 98}, {"wizard_4.ogg", 0.4, 196}};
    for (const auto& tone : tones) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.3f;
        spec.noise = 0.05f;
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        const std::string path = installation + "/sounds/" + tone.file;
        // An empty encoding counts as a failure and is caught before the write, so no empty sound
        // file is left behind.
        if (bytes.empty() || !SampleData::WriteBytes(path, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
