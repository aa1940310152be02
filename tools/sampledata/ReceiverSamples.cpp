#include "ReceiverSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {

namespace {

uint32_t Argb(int a, int r, int g, int b)
{
    const auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// One altar of 176 x 176 centred on (cx, cy), rows counted from the top: a
// stone ring around a bowl of the element's colour.
void DrawAltar(Picture& atlas, int cx, int cy, int r, int g, int b)
{
    for (int y = cy - 88; y < cy + 88; ++y)
        for (int x = cx - 88; x < cx + 88; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d < 56)
                atlas.At(x, y) = Argb(255, r, g, b);
            else if (d < 80)
                atlas.At(x, y) = Argb(255, 120 + r / 4, 110 + g / 4, 100 + b / 4);
            else if (d < 86)
                atlas.At(x, y) = Argb(255, 60, 55, 50);
        }
}

// A ring of the given radii in a translucent colour over a clear square.
Picture Ring(int side, double inner, double outer, uint32_t colour)
{
    Picture p(side, side, 0);
    const double c = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d >= inner && d < outer)
                p.At(x, y) = colour;
        }
    return p;
}

}  // namespace

int WriteReceiverSamples(const std::string& installation)
{
    int failed = 0;
    std::error_code error;
    const std::string field = installation + "/textures/field/";
    std::filesystem::create_directories(field, error);
    const auto save = [&](const std::string& name, const Picture& picture) {
        if (!SaveBytes(field + name, EncodePng(picture)))
            ++failed;
    };

    // The four altars at their atlas centres: Air, Fire, Earth, Water.
    Picture atlas(512, 512, 0);
    DrawAltar(atlas, 110, 110, 210, 225, 250);
    DrawAltar(atlas, 286, 110, 240, 110, 40);
    DrawAltar(atlas, 110, 286, 110, 170, 70);
    DrawAltar(atlas, 286, 286, 40, 110, 230);
    save("receivers_1.png", atlas);

    // The Water pool's rim and, once activated, the water rising over it.
    Picture pool(182, 60, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 182; ++x)
            if ((y + int(6 * std::sin(x / 9.0))) % 20 < 6)
                pool.At(x, y) = Argb(170, 120, 190, 255);
    save("receiver_water1.png", pool);
    save("receiver_water2.png", Ring(188, 30, 70, Argb(140, 60, 140, 255)));
    // The Air altar's three rings of wind.
    save("receiver_air1.png", Ring(188, 82, 88, Argb(150, 220, 230, 255)));
    save("receiver_air2.png", Ring(188, 70, 75, Argb(130, 235, 240, 255)));
    save("receiver_air3.png", Ring(188, 58, 62, Argb(110, 255, 255, 255)));

    // The bomb on its corner: a dark ball, and its shine and fuse on top.
    Picture bomb(88, 88, 0), top(88, 88, 0);
    for (int y = 0; y < 88; ++y)
        for (int x = 0; x < 88; ++x) {
            const double d = std::hypot(x + 0.5 - 44, y + 0.5 - 48);
            if (d < 22)
                bomb.At(x, y) = Argb(255, 40, 35, 45);
            if (std::hypot(x + 0.5 - 37, y + 0.5 - 41) < 5)
                top.At(x, y) = Argb(200, 255, 255, 255);
            if (x >= 42 && x < 46 && y >= 14 && y < 28)
                top.At(x, y) = Argb(255, 150, 110, 60);
        }
    save("bombonfield.png", bomb);
    save("bombonfield_up.png", top);

    const std::string sounds = installation + "/sounds/";
    std::filesystem::create_directories(sounds, error);
    SampleData::ToneSpec tone;
    tone.seconds = 0.6;
    tone.frequency = 70;
    tone.amplitude = 0.3f;
    tone.noise = 0.3f;
    const std::string bytes = SampleData::EncodeVorbisTone(tone);
    if (bytes.empty() || !SampleData::WriteBytes(sounds + "bomb_static.ogg", bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %sbomb_static.ogg\n", sounds.c_str());
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
