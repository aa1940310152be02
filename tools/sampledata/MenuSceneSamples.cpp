/*
 * Paints the main menu's small moving pieces from formulas and saves them as PNG files. Most
 * pictures come from Paint, which asks a coverage function for the opacity at a pixel and uses a
 * single colour throughout; the tassel sheet is drawn directly because its cells differ in colour.
 * The pictures are built before the first save, and a failed save is counted without stopping the
 * others.
 */
#include "MenuSceneSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "PictureWriters.h"

namespace sampledata {

namespace {

// Coverage 0 .. 1 at the pixel centre (u, v in -1 .. 1, v up).
using Coverage = std::function<double(double u, double v)>;

Picture Paint(int w, int h, uint32_t rgb, const Coverage& coverage)
{
    Picture picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2.0 - 1.0;
            const double v = 1.0 - (y + 0.5) / h * 2.0;
            // Formulas may stray outside 0 to 1; without the clamp, a value above 1 would overflow
            // the alpha byte and one below 0 would wrap.
            const double a = std::clamp(coverage(u, v), 0.0, 1.0);
            if (a > 0.0)
                picture.At(x, y) = uint32_t(std::lround(a * 255.0)) << 24 | (rgb & 0xFFFFFF);
        }
    return picture;
}

// Lets a plain inside test serve as coverage, giving hard edges with no smoothing.
double Solid(bool inside) { return inside ? 1.0 : 0.0; }

// A soft round glow, brightest in the middle.
double Glow(double u, double v)
{
    const double d = std::sqrt(u * u + v * v);
    // Squaring makes the light drop quickly: halfway out it is 0.25 rather than 0.5.
    return d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d);
}

// A hand from the centre up to the top, opaque only above the centre, so
// that the picture drawn centred on its pivot turns about that end.
double Hand(double u, double v, double width) { return Solid(v > -0.05 && v < 0.95 && std::fabs(u) < width); }

// The tassel sheet: six 16 x 24 cells to a row, two rows, each a knot 6
// pixels below the cell's top (the pivot) with strands hanging below it.
Picture TasselSheet()
{
    Picture sheet(96, 48);
    const uint32_t colours[] = {0xFFC03030u, 0xFFD0A020u, 0xFF3070C0u};
    for (int cell = 0; cell < 12; ++cell) {
        // Cells count along the row first: cell 7 is column 1 of row 1, so its corner is (16, 24).
        const int left = 16 * (cell % 6);
        const int top = 24 * (cell / 6);
        // Six cells to a row is a multiple of three colours, so a column has the same colour in
        // both rows.
        const uint32_t colour = colours[cell % 3];
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8;
                // A disc of radius 3 about (8, 6), the pivot; y <= 8 cuts its lowest row so the
                // strands start right below.
                const bool knot = y >= 3 && y <= 8 && dx * dx + (y - 6) * (y - 6) <= 9;
                // The half-width grows from 2 at row 9 to 5 at row 22. The widest strands thus
                // span columns 3 to 13 and cannot reach a neighbouring cell.
                const int spread = 2 + (y - 8) / 4;
                // Skipping every third diagonal leaves the gaps that separate the strands.
                const bool strands = y > 8 && y < 23 && std::abs(dx) <= spread && (dx + y) % 3 != 0;
                if (knot || strands)
                    sheet.At(left + x, top + y) = colour;
            }
    }
    return sheet;
}

// Finger i of four: a full-size overlay of the hand with only that finger opaque.
Picture Finger(int i)
{
    return Paint(64, 48, 0xE8C8A0, [i](double u, double v) {
        // Gives -0.6, -0.2, 0.2 and 0.6 for fingers 1 to 4. The half-width of 0.14 is below half
        // the 0.4 spacing, so fingers do not overlap.
        const double centre = -0.6 + 0.4 * (i - 1);
        // The outer fingers end at 0.75 and the middle two at 0.85, because |i - 2.5| is 1.5 or
        // 0.5.
        return Solid(std::fabs(u - centre) < 0.14 && v > -0.2 && v < 0.9 - 0.1 * std::fabs(i - 2.5));
    });
}

}  // namespace

int WriteMenuSceneSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/mainmenu";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Several coverages are gradients: the light ray fades from 0.6 at its left middle to nothing
    // at the right, the window stays at least half opaque, and the shark's front goes from clear
    // at the bottom to opaque at the top.
    const struct {
        const char* file;
        Picture picture;
    } pictures[] = {
        {"clock_hours.png", Paint(8, 60, 0x202020, [](double u, double v) { return Hand(u, v, 0.6); })},
        {"clock_minutes.png", Paint(6, 84, 0x303030, [](double u, double v) { return Hand(u, v, 0.5); })},
        {"clock_disk.png", Paint(24, 24, 0xD0A030, [](double u, double v) { return Solid(u * u + v * v < 1.0); })},
        {"clock_stick.png", Paint(4, 60, 0x806020, [](double, double) { return 1.0; })},
        {"clock_front_shadow.png", Paint(90, 90, 0x000000, [](double u, double v) { return 0.6 * Glow(u, v); })},
        {"clock_front.png", Paint(90, 90, 0xC0B090, [](double u, double v) {
             const double r = std::sqrt(u * u + v * v);
             return Solid(r > 0.88 && r < 1.0);
         })},
        {"feather.png", Paint(80, 20, 0xF0F0E0, [](double u, double v) {
             return Solid(std::fabs(v) < 0.9 * (1.0 - u * u) && u > -0.95);
         })},
        {"feather_front.png", Paint(20, 20, 0x404060, [](double u, double v) { return Solid(u * u + v * v < 1.0); })},
        {"tassels.png", TasselSheet()},
        {"tassels_front.png", Paint(120, 10, 0x803020, [](double, double) { return 1.0; })},
        {"lamp.png", Paint(96, 96, 0xFFE0A0, Glow)},
        {"light_spot.png", Paint(64, 64, 0xFFF0C0, Glow)},
        {"star.png", Paint(12, 12, 0xFFFFFF, Glow)},
        {"window_light.png", Paint(24, 32, 0xFFD070, [](double u, double v) { return 0.5 + 0.5 * Glow(u, v); })},
        {"light_ray.png", Paint(256, 16, 0xFFF8E0, [](double u, double v) {
             return (1.0 - std::fabs(v)) * (1.0 - (u + 1.0) / 2.0) * 0.6;
         })},
        {"dust_dot.png", Paint(8, 8, 0xFFFFFF, Glow)},
        {"cloud_1.png", Paint(120, 50, 0xF0F4FF, [](double u, double v) {
             return Solid((u + 0.3) * (u + 0.3) + v * v * 2.0 < 0.5 || (u - 0.35) * (u - 0.35) + v * v * 3.0 < 0.4);
         })},
        {"cloud_2.png", Paint(90, 40, 0xE0E8F8, [](double u, double v) { return Solid(u * u + v * v * 2.0 < 0.9); })},
        {"shark_mask.png", Paint(96, 40, 0xFFFFFF, [](double u, double v) {
             return Solid(u * u + v * v * 4.0 < 0.9);
         })},
        {"shark_front.png", Paint(110, 10, 0x406080, [](double, double v) { return 0.5 + 0.5 * v; })},
        {"wizard_hand_1.png", Finger(1)},
        {"wizard_hand_2.png", Finger(2)},
        {"wizard_hand_3.png", Finger(3)},
        {"wizard_hand_4.png", Finger(4)},
    };
    int failed = 0;
    for (const auto& p : pictures)
        if (!SaveBytes(folder + "/" + p.file, EncodePng(p.picture))) {
            std::fprintf(stderr, "sampledata: cannot write the picture mainmenu/%s\n", p.file);
            ++failed;
        }
    return failed;
}

}  // namespace sampledata
