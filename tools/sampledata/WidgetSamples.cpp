/*
 * Paints the widgets' pictures pixel by pixel and saves them as PNG files. Rounded draws the
 * faces, boxes and panels, Ticked adds a cross to such a box, and Bar makes the colour ramps.
 * WriteWidgetSamples holds the table of names, sizes and colours; it paints the whole table first,
 * then encodes and saves one entry after another, counting failures.
 */
#include "WidgetSamples.h"

#include "PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sampledata {
namespace {

// A rectangle with rounded corners of the radius; outside them the picture is
// clear, so hit tests miss there. A darker rim of 2 pixels.
Picture Rounded(int w, int h, int radius, uint32_t rgb)
{
    Picture p(w, h, 0);
    // Halves each channel in one shift; the mask removes the bit that slides in from the channel
    // above. 0xFFE080 shifts to 0x7FF040 and is masked to 0x7F7040.
    const uint32_t rim = (rgb >> 1) & 0x7F7F7Fu;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // (cx, cy) is the nearest point of the rectangle inset by the radius, so the distance
            // to it rounds the corners and leaves the sides straight. With 160 x 40 and radius 10,
            // pixel (0, 0) is 14.1 from (10, 10) and stays clear, while (0, 20) is exactly 10 away
            // and is painted. Both sides must be at least 2 * radius + 1, or clamp gets crossed
            // bounds.
            const int cx = std::clamp(x, radius, w - 1 - radius);
            const int cy = std::clamp(y, radius, h - 1 - radius);
            const float d = std::hypot(float(x - cx), float(y - cy));
            if (d > float(radius))
                continue;
            const bool edge = d > float(radius) - 2.0f || x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p.At(x, y) = 0xFF000000u | (edge ? rim : rgb);
        }
    return p;
}

// The off box with a cross drawn in.
Picture Ticked(int size, uint32_t box, uint32_t tick)
{
    Picture p = Rounded(size, size, 4, box);
    for (int i = 5; i < size - 5; ++i)
        for (int t = -1; t <= 1; ++t) {
            // Each diagonal is three pixels thick. At size 24, column 5 gets rows 4 to 6 from the
            // falling stroke and 17 to 19 from the rising one.
            p.At(i, std::clamp(i + t, 0, size - 1)) = 0xFF000000u | tick;
            p.At(i, std::clamp(size - 1 - i + t, 0, size - 1)) = 0xFF000000u | tick;
        }
    return p;
}

// A left-to-right ramp of the colour, brighter to the right.
Picture Bar(int w, int h, uint32_t rgb)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs from 0.5 in the first column to 1 in the last, so 0x40C070 starts as 0x206038.
            // The width must be above 1, as w - 1 is the divisor.
            const float k = 0.5f + 0.5f * float(x) / float(w - 1);
            const uint32_t r = uint32_t(float(rgb >> 16 & 0xFF) * k);
            const uint32_t g = uint32_t(float(rgb >> 8 & 0xFF) * k);
            const uint32_t b = uint32_t(float(rgb & 0xFF) * k);
            p.At(x, y) = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

}  // namespace

int WriteWidgetSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/widgets/";
    std::error_code error;
    // With the error argument a folder that cannot be made does not throw; the function goes on to
    // the saves, which report their own failures.
    std::filesystem::create_directories(folder, error);
    const struct {
        const char* name;
        Picture picture;
    } files[] = {
        {"button_normal.png", Rounded(160, 40, 10, 0x3070C0)},
        {"button_active.png", Rounded(160, 40, 10, 0x4C90E8)},
        {"button_pressed.png", Rounded(160, 40, 10, 0x204880)},
        {"button_deactive.png", Rounded(160, 40, 10, 0x707070)},
        // The editors' tool buttons and check boxes, packed closer than the screens' ones.
        {"tool_button_normal.png", Rounded(124, 36, 8, 0x3070C0)},
        {"tool_button_active.png", Rounded(124, 36, 8, 0x4C90E8)},
        {"tool_button_pressed.png", Rounded(124, 36, 8, 0x204880)},
        {"tool_button_deactive.png", Rounded(124, 36, 8, 0x707070)},
        {"tool_check_off.png", Rounded(12, 12, 2, 0xE0E0E0)},
        {"tool_check_on.png", Ticked(12, 0xE0E0E0, 0x20A040)},
        {"check_off.png", Rounded(24, 24, 4, 0xE0E0E0)},
        {"check_on.png", Ticked(24, 0xE0E0E0, 0x20A040)},
        {"slider_track.png", Rounded(200, 12, 5, 0x404850)},
        {"slider_fill.png", Bar(200, 12, 0x40C070)},
        {"slider_knob.png", Rounded(16, 16, 7, 0xF0F0F0)},
        {"slider_knob_active.png", Rounded(16, 16, 7, 0xFFE080)},
        {"slider_knob_pressed.png", Rounded(16, 16, 7, 0xFFA040)},
        {"progress_back.png", Rounded(200, 16, 6, 0x303030)},
        {"progress_front.png", Bar(200, 16, 0xE08030)},
        {"panel.png", Rounded(300, 420, 24, 0x283040)},
        {"extras_icon.png", Rounded(96, 96, 40, 0x8040C0)},
        {"extras_shadow.png", Rounded(96, 96, 40, 0x181020)},
    };
    int failed = 0;
    for (const auto& file : files) {
        // A failed file does not stop the loop, so each one is named on stderr and counted.
        if (!SaveBytes(folder + file.name, EncodePng(file.picture))) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), file.name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
