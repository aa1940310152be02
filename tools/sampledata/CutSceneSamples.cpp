#include "CutSceneSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// Deep blue at the top to orange at the horizon.
Picture Sky(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);
        for (int x = 0; x < w; ++x)
            p.At(x, y) = Rgb(unsigned(20 + t * 220), unsigned(30 + t * 110), unsigned(90 - t * 40));
    }
    return p;
}

// A dark green hill rising over a transparent ground.
Picture Hill(int w, int h) {
    Picture p(w, h);
    for (int x = 0; x < w; ++x) {
        const float top = float(h) * (0.35f + 0.25f * std::cos(float(x) / float(w) * 3.14159f * 2.0f));
        for (int y = int(top); y < h; ++y) p.At(x, y) = Rgb(30, unsigned(70 + (y * 40) / h), 40);
    }
    return p;
}

// Frame n at column n % 4 of row n / 4 from the top: a bird whose wings move
// from up to down and back over the eight frames.
Picture Birds() {
    const int cell = 64;
    Picture p(cell * 4, cell * 2);
    for (int n = 0; n < 8; ++n) {
        const int cx = (n % 4) * cell, cy = (n / 4) * cell;
        const float lift = std::cos(float(n) / 8.0f * 6.28318f) * 18.0f;
        for (int x = 4; x < cell - 4; ++x) {
            const float dx = std::fabs(float(x) - 31.5f);
            const int y = int(32.0f - lift * (dx / 28.0f));
            for (int t = -1; t <= 1; ++t) p.At(cx + x, cy + y + t) = Rgb(20, 20, 30);
        }
    }
    return p;
}

// A four-pointed star whose points grow with n.
Picture Star(int n) {
    const int size = 32;
    Picture p(size, size);
    const float reach = 4.0f + float(n) * 1.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = std::fabs(float(x) - 15.5f), dy = std::fabs(float(y) - 15.5f);
            const float d = std::fmin(dx, dy) * 3.0f + std::fmax(dx, dy) / reach * 8.0f;
            const float a = std::fmax(0.0f, 1.0f - d / 8.0f);
            p.At(x, y) = uint32_t(a * 255.0f) << 24 | 0xFFF0C0u;
        }
    return p;
}

}  // namespace

int WriteCutSceneSamples(const std::string& installation) {
    const std::string folder = installation + "/clips/intro/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    const auto save = [&](const std::string& name, const Picture& picture) {
        if (!SaveBytes(folder + name, EncodePng(picture))) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), name.c_str());
            ++failed;
        }
    };
    save("sky.png", Sky(800, 600));
    save("hill.png", Hill(800, 240));
    save("birds.png", Birds());
    for (int n = 1; n <= 8; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "star_%d.png", n);
        save(name, Star(n));
    }
    return failed;
}

}  // namespace sampledata
