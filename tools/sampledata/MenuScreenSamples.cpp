#include "MenuScreenSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(double a, int r, int g, int b)
{
    const auto byte = [](double v) { return uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
    return byte(a * 255.0) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// The study: a dusky wall above a wooden table, lit from the middle.
Picture Background()
{
    Picture p(1116, 600);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double up = 1.0 - double(y) / p.height;  // 1 at the top row
            const double light = 1.0 - std::min(1.0, std::fabs(x - 558.0) / 700.0);
            if (y < 380)  // the wall
                p.At(x, y) = Argb(1.0, int(60 + 50 * light), int(50 + 40 * light), int(70 + 30 * up));
            else  // the table, with its planks
                p.At(x, y) = Argb(1.0, int(110 + 50 * light - (y % 40 < 2 ? 30 : 0)), int(70 + 30 * light),
                                  int(35 + 10 * light));
        }
    return p;
}

// A soft dark band that fades out towards its rim.
Picture Shade(int w, int h, double darkness)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2.0 - 1.0;
            const double v = (y + 0.5) / h * 2.0 - 1.0;
            const double d = std::sqrt(u * u + v * v);
            p.At(x, y) = Argb(d >= 1.0 ? 0.0 : (1.0 - d) * darkness, 12, 10, 16);
        }
    return p;
}

// The open book the buttons stand on: two pages in a leather cover.
Picture BookBase()
{
    Picture p(260, 320);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const bool cover = x < 8 || y < 8 || x >= p.width - 8 || y >= p.height - 8;
            const bool spine = std::abs(x - p.width / 2) < 3;
            if (cover)
                p.At(x, y) = Argb(1.0, 90, 40, 25);
            else if (spine)
                p.At(x, y) = Argb(1.0, 150, 120, 80);
            else
                p.At(x, y) = Argb(0.92, 236, 222, 186);
        }
    return p;
}

// The logo's plate: a rounded dark board.
Picture LogoBack()
{
    Picture p(300, 120);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double u = (x + 0.5) / p.width * 2.0 - 1.0;
            const double v = (y + 0.5) / p.height * 2.0 - 1.0;
            const bool inside = std::pow(std::fabs(u), 6) + std::pow(std::fabs(v), 6) < 1.0;
            p.At(x, y) = inside ? Argb(0.9, 40, 30, 60) : 0;
        }
    return p;
}

// The logo's letters: five golden blocks in a row.
Picture LogoElements()
{
    Picture p(300, 120);
    for (int y = 30; y < 90; ++y)
        for (int x = 20; x < 280; ++x)
            if ((x - 20) % 52 < 40)
                p.At(x, y) = Argb(1.0, 230, 190, 70 + (y - 30));
    return p;
}

// The logo's number: a silver ring.
Picture LogoNumber()
{
    Picture p(80, 80);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double d = std::hypot(x + 0.5 - 40.0, y + 0.5 - 40.0);
            if (d > 20.0 && d < 34.0)
                p.At(x, y) = Argb(1.0, 210, 215, 230);
        }
    return p;
}

// A warm glow, brightest in the middle; the logo's shine and the light over the sealed book.
Picture Glow(int w, int h, int r, int g, int b)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w * 2.0 - 1.0;
            const double v = (y + 0.5) / h * 2.0 - 1.0;
            const double d = std::sqrt(u * u + v * v);
            p.At(x, y) = Argb(d >= 1.0 ? 0.0 : (1.0 - d) * (1.0 - d), r, g, b);
        }
    return p;
}

}  // namespace

int WriteMenuScreenSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/mainmenu/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return SaveFiles({
        {folder + "background.jpg", EncodeJpeg(Background())},
        {folder + "shade_under_welcome.png", EncodePng(Shade(420, 70, 0.75))},
        {folder + "book_base.png", EncodePng(BookBase())},
        {folder + "buttons_back.png", EncodePng(Shade(200, 260, 0.5))},
        {folder + "logo_back.png", EncodePng(LogoBack())},
        {folder + "logo_elements.png", EncodePng(LogoElements())},
        {folder + "logo_number.png", EncodePng(LogoNumber())},
        {folder + "logo_shine.png", EncodePng(Glow(300, 120, 255, 240, 200))},
        {folder + "book_light_mask.png", EncodePng(Glow(420, 300, 255, 220, 140))},
    });
}

}  // namespace sampledata
