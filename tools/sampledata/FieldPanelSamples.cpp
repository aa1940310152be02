#include "FieldPanelSamples.h"
#include "FieldSamples.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sampledata {
namespace {

uint32_t Rgb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Wood-coloured panel boards: a darker rim round a grained inside.
Picture Board(int w, int h)
{
    Picture p = FieldFrame(w, h, 3, Rgb(70, 45, 25), Rgb(150, 105, 60));
    for (int y = 3; y < h - 3; ++y)
        for (int x = 3; x < w - 3; ++x) {
            const int grain = static_cast<int>(12 * std::sin(y * 0.7f + std::sin(x * 0.05f) * 3));
            p.At(x, y) = Rgb(150 + grain, 105 + grain, 60 + grain / 2);
        }
    return p;
}

// A glass tube: a light rim with a faint inside, rounded at its upper end.
Picture Tube(int w, int h, uint32_t rim, uint32_t inside)
{
    Picture p(w, h, 0);
    const float r = w * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows count from the top: the round end is there.
            const float dy = y < r ? r - y : 0.0f;
            const float d = std::hypot(x + 0.5f - r, dy);
            if (d > r)
                continue;
            p.At(x, y) = d > r - 3 || x < 3 || x >= w - 3 || y >= h - 3 ? rim : inside;
        }
    return p;
}

}  // namespace

int WriteFieldPanelSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    std::vector<FileBytes> files;
    // The frame round the playing area and the boards along its lower edge.
    files.push_back({field + "ramka_top.png", EncodePng(Board(678, 12))});
    files.push_back({field + "ramka_left.png", EncodePng(Board(12, 600))});
    files.push_back({field + "ramka_right.png", EncodePng(Board(12, 600))});
    files.push_back({field + "panel_bottom.png", EncodePng(Board(588, 36))});
    files.push_back({field + "panel_left_bottom.png", EncodePng(Board(212, 56))});
    files.push_back({field + "panel_left_top.png", EncodePng(Board(122, 40))});
    files.push_back({field + "panel_right_bottom.png", EncodePng(Board(60, 56))});
    // The time bar: 40 x 560, the liquid and the band as tall as the tube.
    files.push_back({field + "probirka.png", EncodePng(Tube(40, 560, Rgb(220, 235, 255, 230), Rgb(200, 220, 255, 60)))});
    files.push_back({field + "prob_fill.png", EncodePng(Tube(40, 560, Rgb(40, 150, 230, 220), Rgb(60, 180, 255, 200)))});
    files.push_back({field + "prob_fill_active.png", EncodePng(Tube(40, 560, Rgb(255, 255, 255), Rgb(255, 255, 255)))});
    files.push_back({field + "prob_ramka.png", EncodePng(Tube(40, 560, Rgb(250, 250, 255), 0))});
    Picture up(40, 16, 0), up2(40, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x) {
            const float across = 1.0f - std::fabs(y - 7.5f) / 8.0f;
            up.At(x, y) = Rgb(190, 235, 255, static_cast<int>(230 * across));
            up2.At(x, y) = Rgb(120, 200, 255, static_cast<int>(160 * across));
        }
    files.push_back({field + "prob_up.png", EncodePng(up)});
    files.push_back({field + "prob_up2.png", EncodePng(up2)});
    // The chip-set strip under the bonus indicators, and the stand under each chip icon.
    // The strip is drawn over the indicators, whose boxes reach down to 9 pixels
    // above its lower edge: a low shelf hides no more than their feet.
    files.push_back({field + "bonus_stands.png", EncodePng(Board(380, 12))});
    files.push_back({field + "minichip_shadows.png", EncodePng(FieldDisc(24, Rgb(40, 25, 10, 150)))});

    std::error_code error;
    std::filesystem::create_directories(field, error);
    return SaveFiles(files);
}

}  // namespace sampledata
