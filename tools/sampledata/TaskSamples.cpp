#include "TaskSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// 256 x 128: opaque darkness with a round-cornered clear window over three
// columns and two rows of squares, 4 pixels from the left and 8 from the
// bottom edge, as the tutorials place it; the top left corner is plain darkness.
constexpr int kWindowLeft = 4, kWindowTop = 32, kWindowWidth = 132, kWindowHeight = 88;

Picture DarkOuter()
{
    Picture p(256, 128, Argb(0, 0, 0));
    for (int y = kWindowTop; y < kWindowTop + kWindowHeight; ++y)
        for (int x = kWindowLeft; x < kWindowLeft + kWindowWidth; ++x) {
            const int dx = std::max({0, kWindowLeft + 8 - x, x - (kWindowLeft + kWindowWidth - 9)});
            const int dy = std::max({0, kWindowTop + 8 - y, y - (kWindowTop + kWindowHeight - 9)});
            if (dx * dx + dy * dy < 64)
                p.At(x, y) = 0;
        }
    return p;
}

// The window's golden rim, clear elsewhere.
Picture DarkFrame()
{
    Picture p(256, 128, 0);
    for (int y = kWindowTop - 4; y < kWindowTop + kWindowHeight + 4; ++y)
        for (int x = 0; x < kWindowLeft + kWindowWidth + 4; ++x) {
            const int out = std::max({kWindowLeft - x, x - (kWindowLeft + kWindowWidth - 1), kWindowTop - y,
                                      y - (kWindowTop + kWindowHeight - 1)});
            if (out >= 0 && out <= 3)
                p.At(x, y) = Argb(230, 190, 80, 220);
        }
    return p;
}

// A round picture of the bonus's colour with a light sign in its middle.
Picture BonusPicture(int number)
{
    static const int colours[4][3] = {{210, 70, 60}, {70, 170, 90}, {70, 110, 220}, {220, 180, 60}};
    const int* c = colours[number - 1];
    Picture p(128, 128, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x - 63.5f, y - 63.5f);
            if (d < 60) {
                const int k = d < 20 + 4 * number ? 70 : 0;
                p.At(x, y) = Argb(c[0] + k, c[1] + k, c[2] + k);
            } else if (d < 62) {
                p.At(x, y) = Argb(40, 30, 20);
            }
        }
    return p;
}

// A nine-part frame with borders of `border` pixels: a light rim, a dark body.
Picture FramePicture(int width, int height, int border, uint32_t rim, uint32_t body)
{
    Picture p(width, height, body);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            if (edge < border / 3)
                p.At(x, y) = rim;
        }
    return p;
}

// A soft ring the dark screen pulses over its spot.
Picture Mask()
{
    Picture p(96, 96, 0);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const float d = std::hypot(x - 47.5f, y - 47.5f);
            if (d > 30 && d < 46)
                p.At(x, y) = Argb(255, 240, 160, static_cast<int>(255 * (1 - std::fabs(d - 38) / 8)));
        }
    return p;
}

}  // namespace

int WriteTaskSamples(const std::string& installation)
{
    const std::string textures = installation + "/textures/";
    const std::string field = textures + "field/";
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(field, error);
    std::filesystem::create_directories(sounds, error);
    std::vector<FileBytes> files = {
        {field + "tutorial_dark_outer.png", EncodePng(DarkOuter())},
        {field + "tutorial_dark_frame.png", EncodePng(DarkFrame())},
        {field + "show_bonus_plate.png", EncodePng(FramePicture(64, 32, 9, Argb(200, 170, 90), Argb(60, 40, 30, 230)))},
        {field + "dark_mask.png", EncodePng(Mask())},
        {textures + "tooltip.png", EncodePng(FramePicture(128, 64, 30, Argb(210, 180, 110), Argb(50, 40, 60, 235)))},
    };
    for (int n = 1; n <= 4; ++n)
        files.push_back({field + "show_bonus" + std::to_string(n) + ".png", EncodePng(BonusPicture(n))});
    int failed = SaveFiles(files);
    SampleData::ToneSpec chime;
    chime.seconds = 0.4;
    chime.frequency = 880;
    chime.amplitude = 0.3f;
    const std::string bytes = SampleData::EncodeVorbisTone(chime);
    if (bytes.empty() || !SampleData::WriteBytes(sounds + "show_bonus.ogg", bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %sshow_bonus.ogg\n", sounds.c_str());
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
