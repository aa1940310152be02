/*
 * Paints thirteen small pictures pixel by pixel and saves them as PNG files below the installation
 * folder. Each painter starts from a clear canvas, sets only the pixels of its shape and returns
 * the picture; they share no state. WriteDecorationSamples encodes the whole set in memory first,
 * then hands it to SaveFiles and returns that call's count.
 */
#include "DecorationSamples.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(int r, int g, int b, int a = 255)
{
    // Clamped before packing, because a channel outside 0 .. 255 would spill into the bits of its
    // neighbours.
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// An ellipse filling the picture, darker towards its rim; clear outside.
Picture Ellipse(int w, int h, int r, int g, int b)
{
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f);
            const float dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            const float d = dx * dx + dy * dy;
            if (d < 1.0f) {
                // d is the squared distance from the centre, so the shade falls slowly at first
                // and reaches 0.6 at the rim. For the 64 x 48 bush at x = 0, y = 23, d is about
                // 0.97, the shade 0.61, and red drops from 60 to 36.
                const float shade = 1.0f - 0.4f * d;
                p.At(x, y) = Argb(int(r * shade), int(g * shade), int(b * shade));
            }
        }
    return p;
}

// A cone pointing down, its cap at the top.
Picture Cone()
{
    Picture p(24, 32, 0);
    for (int y = 0; y < 32; ++y) {
        // The taper divides by the 26 rows below the cap, so it starts at the cap's own half width
        // of 11 in row 6 and leaves no step. Row 30 is still two pixels wide; in row 31 the half
        // width of 0.42 reaches no pixel centre.
        const float half = y < 6 ? 11.0f : 11.0f * (32 - y) / 26.0f;
        for (int x = 0; x < 24; ++x)
            if (std::fabs(x + 0.5f - 12.0f) < half)
                p.At(x, y) = y < 6 ? Argb(90, 60, 30) : Argb(150 + (x + y) % 3 * 20, 95, 40);
    }
    return p;
}

// Two colours in horizontal stripes, a darker pole at the left.
Picture Flag()
{
    Picture p(64, 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 64; ++x)
            p.At(x, y) = x < 3 ? Argb(80, 60, 40) : ((y / 8) % 2 ? Argb(220, 40, 50) : Argb(240, 230, 200));
    return p;
}

Picture Lamp()
{
    Picture p(32, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool post = x >= 14 && x < 18 && y >= 20;
            const bool head = y >= 6 && y < 22 && x >= 8 && x < 24;
            // Rows 20 and 21 belong to both parts; the head's colour wins there, so the post seems
            // to start beneath it.
            if (post || head)
                p.At(x, y) = head ? Argb(250, 220, 120) : Argb(60, 60, 70);
        }
    return p;
}

// A soft yellow glow round the lamp's head.
Picture Light()
{
    Picture p(32, 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) {
            // The canvas matches the lamp's 32 x 64 and the centre (16, 14) is the middle of its
            // head, so the two pictures line up when laid over each other.
            const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - 14.0f) / 16.0f;
            if (d < 1.0f)
                p.At(x, y) = Argb(255, 240, 150, int(200 * (1.0f - d)));
        }
    return p;
}

// A trunk and a crown, the root at the bottom middle.
Picture Tree()
{
    Picture p(60, 140, 0);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 60; ++x) {
            const float crown = std::hypot((x + 0.5f - 30.0f) / 30.0f, (y + 0.5f - 45.0f) / 45.0f);
            // The crown is tested first and hides the trunk's upper rows. The trunk starts at row
            // 80 though the crown ends at row 89, so no gap can open between them.
            if (crown < 1.0f)
                p.At(x, y) = Argb(40, 140 - int(crown * 50), 50);
            else if (y >= 80 && x >= 26 && x < 34)
                p.At(x, y) = Argb(110, 75, 40);
        }
    return p;
}

Picture Planks()
{
    Picture p(160, 24, 0);
    for (int y = 4; y < 20; ++y)
        for (int x = 0; x < 160; ++x)
            p.At(x, y) = x % 16 == 0 ? Argb(90, 60, 30) : Argb(170, 120, 60);
    return p;
}

// The ropes above the planks.
Picture Ropes()
{
    Picture p(160, 40, 0);
    for (int x = 0; x < 160; ++x) {
        // Half a sine wave makes the rope sag: row 4 at x = 0, row 9 at x = 40, row 12 in the
        // middle.
        const int y = 4 + int(8.0f * std::sin(x / 160.0f * 3.14159f));
        for (int t = 0; t < 2; ++t)
            p.At(x, std::min(39, y + t)) = Argb(200, 180, 130);
    }
    return p;
}

// A post at either end.
Picture Posts()
{
    Picture p(160, 40, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            if (x < 6 || x >= 154)
                p.At(x, y) = Argb(100, 70, 40);
    return p;
}

Picture Lava()
{
    // One full sine period spans the 32 columns, so copies set side by side join without a seam.
    // Green swings between about 30 and 190.
    Picture p(32, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            p.At(x, y) = Argb(255, 110 + int(80 * std::sin(x / 32.0f * 6.2832f)), 20);
    return p;
}

}  // namespace

int WriteDecorationSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/decorations/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::vector<FileBytes> files = {
        {folder + "deco_bush.png", EncodePng(Ellipse(64, 48, 60, 170, 70))},
        {folder + "deco_stone.png", EncodePng(Ellipse(48, 32, 150, 150, 160))},
        {folder + "deco_leaf.png", EncodePng(Ellipse(20, 14, 200, 160, 40))},
        {folder + "deco_moss.png", EncodePng(Ellipse(20, 60, 70, 140, 60))},
        {folder + "deco_cone.png", EncodePng(Cone())},
        {folder + "deco_flag.png", EncodePng(Flag())},
        {folder + "deco_lamp.png", EncodePng(Lamp())},
        {folder + "deco_light.png", EncodePng(Light())},
        {folder + "deco_tree.png", EncodePng(Tree())},
        {folder + "deco_bridge.png", EncodePng(Planks())},
        {folder + "deco_bridge_bg.png", EncodePng(Ropes())},
        {folder + "deco_bridge_posts.png", EncodePng(Posts())},
        {folder + "deco_lava.png", EncodePng(Lava())},
    };
    return SaveFiles(files);
}

}  // namespace sampledata
