/*
 * Paints the splash, branding and loading pictures and saves them as JPEG or PNG. Rings and Sky
 * blend two colours channel by channel and pass the result, scaled to 0..1, to Rgb; Faeries and
 * Gauge draw on a clear ground. WriteStartupSamples makes the three folders before it encodes the
 * list for SaveFiles.
 */
#include "StartupSamples.h"

#include "PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace sampledata {
namespace {

uint32_t Rgb(float r, float g, float b)
{
    // Clamped before the cast, so that no channel exceeds 255 and spills into the next; the
    // fraction is cut, so 0.5 gives 127.
    const auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Concentric bands of two colours around the centre: each splash looks its own.
Picture Rings(int w, int h, uint32_t inner, uint32_t outer, float period)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(float(x - w / 2), float(y - h / 2));
            // `k` is 1 at the centre (inner colour) and 0 where d is pi * period (outer colour).
            // The bands thus repeat every 2 * pi * period pixels, about 151 for a period of 24.
            const float k = 0.5f + 0.5f * std::cos(d / period);
            const auto mix = [k](uint32_t a, uint32_t b, int shift) {
                return float(a >> shift & 0xFF) * k + float(b >> shift & 0xFF) * (1.0f - k);
            };
            p.At(x, y) = Rgb(mix(inner, outer, 16) / 255.0f, mix(inner, outer, 8) / 255.0f, mix(inner, outer, 0) / 255.0f);
        }
    return p;
}

// A vertical ramp from the top colour down to the bottom one.
Picture Sky(int w, int h, uint32_t top, uint32_t bottom)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; h must be more than 1.
        const float k = float(y) / float(h - 1);
        const auto mix = [k](uint32_t a, uint32_t b, int shift) {
            return (float(a >> shift & 0xFF) * (1.0f - k) + float(b >> shift & 0xFF) * k) / 255.0f;
        };
        const uint32_t c = Rgb(mix(top, bottom, 16), mix(top, bottom, 8), mix(top, bottom, 0));
        for (int x = 0; x < w; ++x) p.At(x, y) = c;
    }
    return p;
}

// Soft glowing dots on a clear ground: the faeries over the background.
Picture Faeries(int w, int h)
{
    Picture p(w, h, 0);
    const struct {
        int x, y, r;
        uint32_t rgb;
    } dots[] = {{150, 420, 26, 0x80FF80}, {300, 470, 18, 0xFF80C0}, {520, 450, 22, 0x80C0FF}, {660, 400, 28, 0xFFE080}};
    for (const auto& dot : dots)
        for (int y = dot.y - dot.r; y <= dot.y + dot.r; ++y)
            for (int x = dot.x - dot.r; x <= dot.x + dot.r; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const float d = std::hypot(float(x - dot.x), float(y - dot.y)) / float(dot.r);
                if (d >= 1.0f) continue;
                // Fades outward from 255 at the centre through 127 at half the radius; the colours
                // in the table carry no alpha of their own.
                const uint32_t a = uint32_t((1.0f - d) * 255.0f);
                p.At(x, y) = a << 24 | dot.rgb;
            }
    return p;
}

// The gauge: a bright arch over a clear ground, swept open as loading goes on.
Picture Gauge(int w, int h)
{
    Picture p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measured from the middle of the bottom row. At 212 x 106 both divisors are 106, so
            // the band is a true half ring from about 58 to 101 pixels out.
            const float d = std::hypot(float(x - w / 2) / float(w / 2), float(h - 1 - y) / float(h));
            if (d > 0.55f && d < 0.95f) p.At(x, y) = Rgb(1.0f, 0.85f - 0.4f * d, 0.3f);
        }
    return p;
}

}  // namespace

int WriteStartupSamples(const std::string& installation)
{
    // The first two folders lie beside the installation folder, not inside it.
    const std::string branding = installation + "/../screenbranding/";
    const std::string fsdata = installation + "/../fsdata/";
    const std::string load = installation + "/textures/load/";
    std::error_code error;
    for (const std::string& folder : {branding, fsdata, load}) std::filesystem::create_directories(folder, error);
    // JPEG has no alpha, so the pictures with a clear ground, the faeries and the gauge, have to
    // be PNG.
    const std::vector<FileBytes> files = {
        {branding + "brand_a.jpg", EncodeJpeg(Rings(800, 600, 0x2050A0, 0x102040, 24.0f))},
        {branding + "brand_b.jpg", EncodeJpeg(Rings(560, 600, 0xA05020, 0x402010, 18.0f))},
        {branding + "brand_b_left.jpg", EncodeJpeg(Sky(120, 600, 0x603018, 0x180800))},
        {fsdata + "splash1.jpg", EncodeJpeg(Rings(800, 600, 0x30A050, 0x103018, 30.0f))},
        {load + "background.jpg", EncodeJpeg(Sky(800, 600, 0x182848, 0x486078))},
        {load + "faeries.png", EncodePng(Faeries(800, 600))},
        {load + "gauge.png", EncodePng(Gauge(212, 106))},
        {load + "logo.png", EncodePng(Rings(160, 80, 0xF0E0A0, 0x806020, 6.0f))},
    };
    return SaveFiles(files);
}

}  // namespace sampledata
