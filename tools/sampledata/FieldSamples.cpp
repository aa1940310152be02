#include "FieldSamples.h"
#include "FieldPanelSamples.h"
#include "FieldSoundSamples.h"

#include "AnimationWriters.h"
#include "PictureWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

namespace sampledata {
namespace {

uint32_t Rgb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

// Soft ripples of the colour that move with the phase 0 .. 1 and wrap at the edges.
Picture Caustic(int size, int r, int g, int b, float phase)
{
    Picture p(size, size);
    const float k = 6.2831853f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float w = std::sin(k * x * 2 + phase * 6.2831853f) + std::sin(k * y * 3 - phase * 6.2831853f) +
                            std::sin(k * (x + y) + phase * 12.566371f);
            const float light = 0.55f + 0.15f * w;
            p.At(x, y) = Rgb(int(r * light), int(g * light), int(b * light));
        }
    return p;
}

// A checker of two shades, the picture tiling seamlessly.
Picture Checker(int size, int cell, uint32_t a, uint32_t b)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            p.At(x, y) = ((x / cell + y / cell) % 2) ? a : b;
    return p;
}


// Cells of `cell` pixels in a grid of `columns` x `rows`, each a frame of its own shade.
Picture Atlas(int cell, int columns, int rows, int gap, uint32_t rim)
{
    const int step = cell + gap;
    Picture p(columns * step, rows * step, 0);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) {
                    const bool edge = x < 3 || y < 3 || x >= cell - 3 || y >= cell - 3;
                    const int shade = 90 + 12 * ((i + j * columns) % 12);
                    p.At(i * step + gap / 2 + x, j * step + gap / 2 + y) =
                        edge ? rim : Rgb(shade, shade - 20, shade - 40, 200);
                }
    return p;
}

// A fish facing left: an ellipse body with a tail, the stripes moving a little per frame.
Picture Fish(int w, int h, uint32_t body, uint32_t stripe, int frame)
{
    Picture p(w, h, 0);
    const float cx = w * 0.42f, cy = h * 0.5f, rx = w * 0.36f, ry = h * 0.4f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry;
            const bool inBody = dx * dx + dy * dy <= 1.0f;
            const float tail = (x - w * 0.76f) / (w * 0.22f);
            const bool inTail = tail >= 0.0f && tail <= 1.0f && std::fabs(y - cy) <= tail * h * 0.45f + 1.0f;
            if (!inBody && !inTail)
                continue;
            const bool striped = ((x + frame * 2) / 5) % 3 == 0;
            p.At(x, y) = striped ? stripe : body;
        }
    p.At(int(w * 0.18f), int(h * 0.4f)) = 0xFF000000u;
    return p;
}

// The editor's panels with a framed cell for each tool, where the field finds
// its presses and lights the chosen one, each cell in a colour of its own so
// a designer tells the tools apart (the field names the one under the mouse).
// Cells are given as (left, top) pixels of 40 x 40 squares.
Picture EditorToolPanel(int w, int h, const std::vector<std::pair<int, int>>& cells, int firstTool)
{
    Picture p(w, h, Rgb(60, 60, 60));
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            p.At(x, y) = Rgb(160, 160, 160, 200);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int tool = firstTool + int(i);
        // Spread the tools round the colour wheel, neighbours far apart.
        const float hue = std::fmod(tool * 0.381966f, 1.0f) * 6.0f;
        const float f = hue - std::floor(hue);
        const int sector = int(hue) % 6;
        const int hi = 220, lo = 70, up = lo + int((hi - lo) * f), down = hi - int((hi - lo) * f);
        const int rgb[6][3] = {{hi, up, lo}, {down, hi, lo}, {lo, hi, up}, {lo, down, hi}, {up, lo, hi}, {hi, lo, down}};
        const uint32_t fill = Rgb(rgb[sector][0], rgb[sector][1], rgb[sector][2]);
        const auto [left, top] = cells[i];
        for (int y = top; y < top + 40 && y < h; ++y)
            for (int x = left; x < left + 40 && x < w; ++x) {
                const int dx = x - left, dy = y - top;
                const bool rim = dx < 3 || dy < 3 || dx >= 37 || dy >= 37;
                p.At(x, y) = rim ? Rgb(30, 30, 30) : fill;
            }
    }
    return p;
}

// The receiver arrow: the field draws each half of the picture stretched to
// the whole 128 x 128 square, turned so that the picture's up points the way;
// the left half is the arrow, the right half its shadow, drawn first and moved
// down and right. Both are small round the centre: drawn at the view's inner
// edge, the arrow stays clear of the time bar.
Picture ReceiverArrow()
{
    Picture p(128, 128, 0);
    // Inside the arrow, in drawn coordinates from the centre along (a) and across (b) it.
    auto inside = [](float a, float b) {
        if (a >= -22 && a < 0)
            return std::fabs(b) <= 6;
        return a >= 0 && a <= 16 && std::fabs(b) <= 16 * (1 - a / 16);
    };
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = (x + 0.5f) * 2 - 64, dy = 63.5f - y;
            if (inside(dy, dx))
                p.At(x, y) = Rgb(255, 220, 60);
            if (inside(dy, dx))
                p.At(x + 64, y) = Rgb(20, 15, 0, 110);
        }
    return p;
}

}  // namespace

// A frame of the colour, `border` pixels wide, clear or filled inside.
Picture FieldFrame(int w, int h, int border, uint32_t rim, uint32_t inside)
{
    Picture p(w, h, inside);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < border || y < border || x >= w - border || y >= h - border)
                p.At(x, y) = rim;
    return p;
}

// A disc of the colour on a clear square.
Picture FieldDisc(int size, uint32_t colour)
{
    Picture p(size, size, 0);
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x - c, y - c) <= c)
                p.At(x, y) = colour;
    return p;
}

uint32_t ChipSampleColour(int id)
{
    static const uint32_t kColours[25] = {
        0xFFE02020u, 0xFF20C020u, 0xFF2040E0u, 0xFFE0E020u, 0xFFC020C0u, 0xFF20C0C0u, 0xFFE08020u, 0xFF8020E0u,
        0xFF80E080u, 0xFFE08080u, 0xFF8080E0u, 0xFF606020u, 0xFF206060u, 0xFF602060u, 0xFFA0A0A0u, 0xFFF0F0F0u,
        0xFF404040u, 0xFFA05020u, 0xFF20A050u, 0xFF5020A0u, 0xFFFFC0C0u, 0xFFC0FFC0u, 0xFFC0C0FFu, 0xFF70B0F0u,
        0xFFF0B070u};
    return id >= 0 && id < 25 ? kColours[id] : 0;
}

uint32_t ExternSampleColour(int cell) { return Rgb(40 + (cell * 53) % 200, 40 + (cell * 97) % 200, 40 + (cell * 29) % 200); }

int WriteFieldSamples(const std::string& installation)
{
    const std::string field = installation + "/textures/field/";
    std::vector<FileBytes> files;

    // The energy caustics, 32 frames per element.
    static const struct {
        const char* folder;
        int r, g, b;
    } kElements[4] = {{"Air", 170, 220, 255}, {"Fire", 255, 150, 60}, {"Ground", 150, 220, 90}, {"Water", 60, 150, 255}};
    for (const auto& element : kElements) {
        const std::string folder = installation + "/textures/energy/" + element.folder + "/";
        for (int i = 1; i <= 32; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "caustics_%03d.jpg", i);
            files.push_back({folder + name, EncodeJpeg(Caustic(64, element.r, element.g, element.b, (i - 1) / 32.0f), 80)});
        }
    }
    // The water style's caustics: the water surface of its background.
    const std::string water = installation + "/textures/fields/styles/WaterNeptune/caustics/";
    for (int i = 1; i <= 32; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "caustic_%03d.jpg", i);
        files.push_back({water + name, EncodeJpeg(Caustic(128, 40, 130, 200, (i - 1) / 32.0f), 80)});
    }

    // Style tiles and backgrounds.
    files.push_back({field + "style_strata.png", EncodePng(Atlas(44, 5, 5, 2, Rgb(90, 60, 30)))});
    files.push_back({field + "style_transh.png", EncodePng(Atlas(44, 5, 5, 2, Rgb(60, 40, 20)))});
    files.push_back({field + "style_top.png", EncodePng(Checker(256, 44, Rgb(130, 100, 70), Rgb(150, 118, 84)))});
    files.push_back({field + "style_middle.png", EncodePng(Checker(256, 44, Rgb(110, 84, 58), Rgb(128, 100, 70)))});
    files.push_back({field + "style_bottom.png", EncodePng(Checker(256, 44, Rgb(92, 70, 48), Rgb(108, 84, 58)))});
    files.push_back({field + "style_empty.png", EncodePng(Checker(256, 44, Rgb(40, 40, 40, 120), Rgb(60, 60, 60, 120)))});
    files.push_back({field + "fon_plain.jpg", EncodeJpeg(Checker(256, 32, Rgb(70, 90, 70), Rgb(80, 102, 80)))});
    files.push_back({field + "fon_air.jpg", EncodeJpeg(Caustic(256, 200, 225, 255, 0.0f))});
    files.push_back({field + "fon_fire.jpg", EncodeJpeg(Caustic(256, 255, 170, 110, 0.3f))});
    files.push_back({field + "fon_earth.jpg", EncodeJpeg(Checker(256, 32, Rgb(90, 110, 60), Rgb(100, 122, 68)))});
    files.push_back({field + "fon_water.jpg", EncodeJpeg(Caustic(256, 40, 120, 190, 0.6f))});
    Picture clouds(256, 256, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float v = std::sin(x * 0.049f) * std::sin(y * 0.061f) + std::sin((x + y) * 0.024f);
            clouds.At(x, y) = Rgb(255, 255, 255, int(std::max(0.0f, v) * 150.0f));
        }
    files.push_back({field + "clouds.png", EncodePng(clouds)});
    files.push_back({field + "level_scope.png", EncodePng(Atlas(44, 5, 5, 2, Rgb(230, 200, 120)))});

    // The map window, its page, ground, border tiles, symbols and a decoration.
    files.push_back({field + "map.png", EncodePng(FieldFrame(640, 440, 14, Rgb(120, 80, 40), Rgb(235, 220, 180)))});
    files.push_back({field + "map_large.jpg", EncodeJpeg(FieldFrame(800, 600, 40, Rgb(110, 70, 35), Rgb(240, 225, 185)))});
    files.push_back({field + "map_earth.jpg", EncodeJpeg(Checker(256, 32, Rgb(150, 120, 80), Rgb(165, 133, 90)))});
    files.push_back({field + "map_scope.png", EncodePng(Atlas(28, 8, 8, 4, Rgb(80, 50, 20)))});
    Picture images(256, 64, 0);
    static const uint32_t kChapters[4] = {0xFF90D0FFu, 0xFFFF8040u, 0xFF80C040u, 0xFF3080FFu};
    for (int q = 0; q < 4; ++q) {
        const Picture disc = FieldDisc(64, kChapters[q]);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                images.At(q * 64 + x, y) = disc.At(x, y);
    }
    files.push_back({field + "map_images.png", EncodePng(images)});
    Picture symbols(256, 256, 0);
    for (int q = 0; q < 4; ++q) {
        const Picture disc = FieldDisc(128, kChapters[q]);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                symbols.At((q % 2) * 128 + x, (q / 2) * 128 + y) = disc.At(x, y);
    }
    files.push_back({field + "map_symbols.png", EncodePng(symbols)});
    files.push_back({field + "map_tree.png", EncodePng(FieldDisc(48, Rgb(50, 130, 50)))});
    files.push_back({field + "map_button_normal.png", EncodePng(FieldDisc(56, Rgb(200, 170, 90)))});
    files.push_back({field + "map_button_active.png", EncodePng(FieldDisc(56, Rgb(240, 210, 120)))});
    files.push_back({field + "map_button_pressed.png", EncodePng(FieldDisc(56, Rgb(160, 130, 60)))});
    files.push_back({field + "map_close_normal.png", EncodePng(FieldDisc(40, Rgb(200, 80, 60)))});
    files.push_back({field + "map_close_active.png", EncodePng(FieldDisc(40, Rgb(240, 110, 80)))});
    files.push_back({field + "map_close_pressed.png", EncodePng(FieldDisc(40, Rgb(160, 60, 40)))});
    static const struct {
        const char* name;
        uint32_t rim;
    } kFrames[4] = {{"air", 0xFF90D0FFu}, {"fire", 0xFFFF8040u}, {"earth", 0xFF80C040u}, {"water", 0xFF3080FFu}};
    for (const auto& frame : kFrames)
        files.push_back({field + "book_" + frame.name + "_ramka.png", EncodePng(FieldFrame(800, 600, 24, frame.rim, 0))});
    files.push_back({field + "tooltip_frame.png", EncodePng(FieldFrame(32, 32, 4, Rgb(90, 60, 30), Rgb(250, 240, 210)))});
    files.push_back({field + "tooltip_arrow.png", EncodePng(FieldDisc(14, Rgb(90, 60, 30)))});
    files.push_back({field + "tooltip_arrow_angle.png", EncodePng(FieldDisc(14, Rgb(90, 60, 30)))});
    // The pieces of broken walls and earth (4 x 4 cells of 32 pixels) and the chain's trail.
    files.push_back({field + "stone_pieces.png", EncodePng(Atlas(30, 4, 4, 2, Rgb(120, 120, 130)))});
    files.push_back({field + "pieces11.png", EncodePng(Atlas(30, 4, 4, 2, Rgb(110, 80, 50)))});
    {
        Picture trail(64, 32, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                const float across = 1.0f - std::fabs(y - 15.5f) / 16.0f;
                const float along = 0.6f + 0.4f * std::sin(x * 6.2831853f / 64.0f);
                trail.At(x, y) = Rgb(255, 230, 150, int(255 * across * along));
            }
        files.push_back({field + "wonder1.png", EncodePng(trail)});
    }

    // What the field draws with: each cell its own colour, so that a read-back
    // tells which cell was drawn. Cell rows are counted from the top here,
    // which is what the field's bottom-up rows come to.
    Picture chips(256, 256, 0);
    for (int id = 0; id < 25; ++id)
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x)
                chips.At((id % 5) * 44 + x, (id / 5) * 44 + y) = ChipSampleColour(id);
    files.push_back({field + "chips.png", EncodePng(chips)});
    Picture externs(440, 352, 0);
    for (int n = 0; n < 80; ++n) {
        const Picture disc = FieldDisc(24, ExternSampleColour(n));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (disc.At(x, y))
                    externs.At((n % 10) * 44 + 10 + x, (n / 10) * 44 + 10 + y) = disc.At(x, y);
    }
    files.push_back({field + "square_externs.png", EncodePng(externs)});
    Picture stone(52 * 42, 52, 0);
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 52 * 42; ++x)
            stone.At(x, y) = Rgb(120 + (x / 52) % 8 * 10, 120, 130);
    files.push_back({field + "square_stone.png", EncodePng(stone)});
    files.push_back({field + "square_stone_reflect.png", EncodePng(Checker(64, 16, Rgb(200, 200, 220), Rgb(120, 120, 140)))});
    files.push_back({field + "square_stone_blick.png", EncodePng(FieldDisc(64, Rgb(255, 255, 255, 160)))});
    Picture ice(256, 256, 0);
    for (int r = 0; r < 4; ++r)
        for (int f = 0; f < 3; ++f)
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 44; ++x)
                    ice.At(f * 44 + x, r * 44 + y) = Rgb(150 + 40 * f, 200, 255, 200);
    for (int y = 40; y < 92; ++y)
        for (int x = 172; x < 224; ++x)
            ice.At(x, y) = Rgb(200, 230, 255, 120);
    files.push_back({field + "ice.png", EncodePng(ice)});
    Picture breakings(256, 256, 0);
    for (int r = 0; r < 4; ++r)
        for (int f = 0; f < 3; ++f)
            for (int y = 0; y < 44; ++y)
                for (int x = 0; x < 44; ++x)
                    breakings.At(f * 44 + x, r * 44 + y) = Rgb(90 + 50 * f, 70, 40, 220);
    files.push_back({field + "breakings.png", EncodePng(breakings)});
    files.push_back({field + "energy_part.png", EncodePng(FieldDisc(16, Rgb(255, 255, 255)))});
    // The chain's links: four directions, the white layer above the tinted one.
    Picture arrows(256, 128, 0);
    for (int d = 0; d < 4; ++d)
        for (int y = 0; y < 88; ++y)
            for (int x = 0; x < 44; ++x)
                if (y % 44 >= 14 && y % 44 < 30)
                    arrows.At(d * 44 + x, y) = y < 44 ? Rgb(255, 255, 255, 255) : Rgb(255, 255, 255, 160);
    files.push_back({field + "arrows.png", EncodePng(arrows)});
    Picture ring(128, 128, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x - 63.5f, y - 63.5f);
            if (d > 44 && d < 60)
                ring.At(x, y) = Rgb(255, 240, 200, 200);
        }
    files.push_back({field + "ring.png", EncodePng(ring)});
    Picture ringNormal(128, 128, Rgb(128, 128, 255));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = x - 63.5f, dy = y - 63.5f, d = std::hypot(dx, dy);
            if (d > 40 && d < 60)
                ringNormal.At(x, y) = Rgb(128 + int(dx / d * 100), 128 + int(dy / d * 100), 255);
        }
    files.push_back({field + "field_ring_normal.png", EncodePng(ringNormal)});
    files.push_back({field + "ray.png", EncodePng(FieldFrame(64, 16, 4, Rgb(255, 255, 255, 80), Rgb(255, 255, 255, 200)))});
    files.push_back({field + "rec_arrow.png", EncodePng(ReceiverArrow())});
    files.push_back({field + "haze_distortion.png", EncodePng(Checker(64, 8, Rgb(100, 150, 0), Rgb(150, 100, 0)))});
    files.push_back({field + "energy_null_mask.png", EncodePng(Picture(32, 32, Rgb(255, 255, 255)))});
    files.push_back({field + "frame_piece.png", EncodePng(FieldDisc(16, Rgb(255, 255, 255)))});
    // The toolbar's 19 tools side by side; the right panel (its bottom 44
    // pixels above the toolbar) holds 19-27 in its right column and 28-30 at
    // the bottom of its left one.
    std::vector<std::pair<int, int>> barCells, panelCells;
    for (int tool = 0; tool <= 18; ++tool)
        barCells.push_back({40 * tool + 2, 2});
    for (int tool = 19; tool <= 27; ++tool)
        panelCells.push_back({42, 556 - (40 * (tool - 18) + 6 - 44) - 40});
    for (int tool = 28; tool <= 30; ++tool)
        panelCells.push_back({2, 556 - (40 * (tool - 27) + 6 - 44) - 40});
    files.push_back({field + "edit_panel.png", EncodePng(EditorToolPanel(800, 44, barCells, 0))});
    files.push_back({field + "edit_vert_panel.png", EncodePng(EditorToolPanel(84, 556, panelCells, 19))});
    files.push_back({field + "edit_left_right.png", EncodePng(FieldFrame(88, 44, 2, Rgb(60, 60, 60), Rgb(200, 200, 200, 200)))});
    // The coin of the field's score, the mouse of its hints and the light of the energy's head.
    files.push_back({field + "coin.png", EncodePng(FieldDisc(32, Rgb(230, 190, 60)))});
    files.push_back({field + "mouse.png", EncodePng(FieldFrame(32, 48, 3, Rgb(40, 40, 40), Rgb(230, 230, 230)))});
    files.push_back({field + "light_ball.png", EncodePng(FieldDisc(64, Rgb(255, 250, 220, 200)))});
    files.push_back({field + "noise_volume.dds", EncodeVolumeDds(16, 16, 16, [](int x, int y, int z) {
                         const int v = (x * 37 + y * 61 + z * 89) % 256;
                         return 0xFF000000u | uint32_t(v) << 16 | uint32_t(255 - v) << 8 | uint32_t((v * 3) % 256);
                     })});

    std::error_code error;
    for (const FileBytes& file : files)
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path(), error);
    int failed = SaveFiles(files);

    // The fish: four frames each of a small streamed animation.
    const std::string fish = installation + "/animations/fish/";
    std::filesystem::create_directories(fish, error);
    static const struct {
        const char* name;
        uint32_t body, stripe;
    } kFish[5] = {{"clown", 0xFFFF8020u, 0xFFFFFFFFu},
                  {"lion", 0xFFC04030u, 0xFFF0E0D0u},
                  {"treug", 0xFFF0D020u, 0xFF303030u},
                  {"nemo", 0xFFFF6010u, 0xFF202020u},
                  {"green", 0xFF40C060u, 0xFF206030u}};
    for (const auto& one : kFish) {
        std::vector<StreamFrameContent> frames;
        for (int i = 0; i < 4; ++i)
            frames.push_back({std::string(one.name) + std::to_string(i), 0, 0, Fish(64, 32, one.body, one.stripe, i)});
        if (!SaveZip(fish + one.name + ".anim", AnimArchiveMembers(64, 32, 1.0f, frames))) {
            std::fprintf(stderr, "sampledata: cannot write %s.anim\n", one.name);
            ++failed;
        }
    }
    // The sounds of the energy and of the source opening.
    failed += sampledata::WriteFieldSoundSamples(installation);
    failed += sampledata::WriteFieldPanelSamples(installation);
    return failed;
}

}  // namespace sampledata
