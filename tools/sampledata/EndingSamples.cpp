/*
 * Computes the ending's and the promotion panel's pictures from simple formulas and saves them
 * into three folders. The painters take sizes and colours as parameters, so one of them can serve
 * several files, such as Blob for both clouds and the credits' light. WriteEndingSamples makes the
 * folders, encodes everything in memory and returns what SaveFiles counts.
 */
#include "EndingSamples.h"

#include "PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sampledata {
namespace {

// Channels are fractions of 1 and alpha comes first.
uint32_t Argb(float a, float r, float g, float b)
{
    // The clamp comes before the cast because converting a negative float to an unsigned type is
    // undefined. The cast truncates: 0.5 gives 127, not 128.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Evening sky: deep blue at the top to orange at the horizon.
Picture Sky(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 lets k reach exactly 1 in the last row, so h must be greater than 1.
        const float k = float(y) / float(h - 1);
        for (int x = 0; x < w; ++x)
            p.At(x, y) = Argb(1.0f, 0.15f + 0.8f * k, 0.2f + 0.4f * k, 0.5f - 0.2f * k);
    }
    return p;
}

// A soft white blob fading to clear at its edge.
Picture Blob(int w, int h, float r, float g, float b)
{
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured from the pixel's corner, not its middle: for a width of 160, column 80 is
            // the exact centre, while column 0 gives -1 and stays clear.
            const float dx = (float(x) - w / 2.0f) / (w / 2.0f);
            const float dy = (float(y) - h / 2.0f) / (h / 2.0f);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 1.0f)
                p.At(x, y) = Argb(1.0f - d, r, g, b);
        }
    return p;
}

// Roofs and towers along the bottom, clear above.
Picture Town(int w, int h)
{
    Picture p(w, h, 0);
    for (int x = 0; x < w; ++x) {
        const int block = x / 37;
        // The remainder scatters the heights but yields the same skyline on each run. Block 2,
        // columns 74 .. 110, gets 90 + 36 + 60 = 186 pixels; every fifth block from there is such
        // a tower.
        const int top = 90 + (block * 53 % 70) + ((block % 5 == 2) ? 60 : 0);
        for (int y = 0; y < std::min(top, h); ++y)
            p.At(x, h - 1 - y) = Argb(1.0f, 0.12f, 0.1f, 0.14f);
    }
    return p;
}

// A border of the given width, clear inside.
Picture Frame(int w, int h, int border, uint32_t colour)
{
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border)
                p.At(x, y) = colour;
    return p;
}

// A rounded square with a diagonal stripe: one look per promoted game.
Picture Icon(int size, float r, float g, float b)
{
    Picture p(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Zero except within 10 pixels of an edge, so the test below can only cut corners,
            // with a radius of 10. At size 96, pixel (0, 0) gives 10 and 10, and 200 > 100 leaves
            // it clear; (0, 10) gives 10 and 0 and is painted.
            const float dx = std::max(0.0f, std::fabs(x - size / 2.0f) - size / 2.0f + 10.0f);
            const float dy = std::max(0.0f, std::fabs(y - size / 2.0f) - size / 2.0f + 10.0f);
            if (dx * dx + dy * dy > 100.0f)
                continue;
            const bool stripe = std::abs(x - y) < size / 8;
            p.At(x, y) = stripe ? Argb(1.0f, 1.0f, 1.0f, 0.9f) : Argb(1.0f, r, g, b);
        }
    return p;
}

Picture Button(int w, int h, float light)
{
    // The states differ in brightness alone: green comes to 68 at 0.6, 91 at 0.8 and 114 at 1.0.
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = Argb(1.0f, 0.2f * light, 0.45f * light, 0.2f * light);
    return p;
}

}  // namespace

int WriteEndingSamples(const std::string& installation)
{
    const std::string ending = installation + "/textures/ending/";
    const std::string mkg = installation + "/textures/mkg/";
    const std::string branding = installation + "/../screenbranding/advertisement/";
    std::error_code error;
    // The branding folder lies beside the installation and is reached through "..", which some
    // systems resolve only if the installation folder exists. Making the other two first ensures
    // that.
    for (const std::string& folder : {ending, mkg, branding})
        std::filesystem::create_directories(folder, error);
    const std::vector<FileBytes> files = {
        {ending + "sky.jpg", EncodeJpeg(Sky(800, 600))},
        {ending + "cloud1.png", EncodePng(Blob(160, 50, 1.0f, 1.0f, 1.0f))},
        {ending + "cloud2.png", EncodePng(Blob(220, 70, 0.95f, 0.9f, 1.0f))},
        {ending + "town.png", EncodePng(Town(800, 600))},
        {ending + "ramka.png", EncodePng(Frame(800, 600, 12, Argb(1.0f, 0.55f, 0.4f, 0.15f)))},
        {ending + "credits_light.png", EncodePng(Blob(32, 32, 1.0f, 0.9f, 0.6f))},
        {ending + "credits_picture.png", EncodePng(Icon(128, 0.6f, 0.3f, 0.7f))},
        {mkg + "ramka.png", EncodePng(Frame(96, 96, 6, Argb(1.0f, 1.0f, 0.85f, 0.3f)))},
        {branding + "mkg_icon_a.png", EncodePng(Icon(96, 0.8f, 0.3f, 0.2f))},
        {branding + "mkg_icon_b.png", EncodePng(Icon(96, 0.2f, 0.6f, 0.3f))},
        {branding + "mkg_icon_c.png", EncodePng(Icon(96, 0.2f, 0.3f, 0.8f))},
        {branding + "mkg_button_normal.png", EncodePng(Button(160, 40, 0.8f))},
        {branding + "mkg_button_active.png", EncodePng(Button(160, 40, 1.0f))},
        {branding + "mkg_button_pressed.png", EncodePng(Button(160, 40, 0.6f))},
    };
    return SaveFiles(files);
}

}  // namespace sampledata
