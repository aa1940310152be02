/*
 * Synthesises the sounds of play, then paints the bonus panel's pictures and the sheets of broken
 * pieces. Sounds are encoded and written one by one, while the pictures are gathered and saved
 * together; both add to the same failure count, and a failed sound does not hold up the rest.
 * BonusPictureColour is public so that a test can work out the colours that were painted.
 */
#include "FieldPlaySamples.h"
#include "FieldSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

uint32_t Argb(int r, int g, int b, int a = 255)
{
    auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

Picture Solid(int w, int h, uint32_t colour) { return Picture(w, h, colour); }

// Sixteen pieces in a 4 x 4 grid of 11-pixel cells, each of its own shade.
Picture Pieces(int r, int g, int b)
{
    Picture p(44, 44, 0);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            for (int y = 1; y < 10; ++y)
                for (int x = 1; x < 10; ++x) {
                    // The shade drops by 4 per piece, row by row, so piece 15 is 60 darker than
                    // piece 0. Only pixels 1 .. 9 of each 11-pixel cell are painted, which leaves
                    // two clear pixels between neighbours.
                    const int n = i + j * 4;
                    p.At(i * 11 + x, j * 11 + y) = Argb(r - 4 * n, g - 4 * n, b - 4 * n);
                }
    return p;
}

}  // namespace

// For numbers 1 .. 4 and forms 0 .. 3 no channel reaches the clamp, so all sixteen colours differ;
// number 4, form 3 gives (240, 190, 40). Numbers 5 and 6 would already clamp to the same colours.
// The result is opaque, also for form 2, whose saved picture is not.
unsigned BonusPictureColour(int number, int form) { return Argb(60 * number, 40 + 50 * form, 200 - 40 * number); }

int WriteFieldPlaySamples(const std::string& installation)
{
    int failed = 0;
    // The sounds: short tones, the chain's a little higher per chip (played at speed).
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    // The frequency stands before the seconds, and the names lack the ".ogg" that the loop
    // appends.
    const struct {
        const char* file;
        double frequency, seconds;
    } tones[] = {{"add_chip_in_chain", 660, 0.15}, {"chip_select", 720, 0.12},   {"chip_wrong_select", 180, 0.25},
                 {"click_bonus", 900, 0.1},        {"cancel_bonus", 300, 0.2},   {"bonus_complete", 1175, 0.5},
                 {"clear_chain", 520, 0.35},       {"clear_earth", 140, 0.3},    {"ice_break", 1400, 0.25},
                 {"chip_knock", 240, 0.08},        {"cross_bonus", 440, 0.45},   {"line_bonus", 587, 0.4},
                 // The level's start, its time warnings and its two ends.
                 {"level_start", 784, 0.6},        {"time_up", 1000, 1.0},       {"time_out", 330, 0.5},
                 {"level_complete", 1318, 1.2},    {"level_lose", 110, 1.0}};
    for (const auto& tone : tones) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.3f;
        const std::string path = sounds + tone.file + ".ogg";
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        if (bytes.empty() || !SampleData::WriteBytes(path, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
            ++failed;
        }
    }

    // The bonus panel: the box 64 x 64, the small picture 32 x 32.
    const std::string field = installation + "/textures/field/";
    std::filesystem::create_directories(field, error);
    std::vector<FileBytes> files;
    // The order must match the form numbers that BonusPictureColour takes, as the loop index
    // serves both.
    static const char* const kForms[4] = {"small", "fill", "filled_shadow", "filled"};
    for (int n = 1; n <= 4; ++n)
        for (int form = 0; form < 4; ++form) {
            const int size = form == 0 ? 32 : 64;
            const uint32_t colour = BonusPictureColour(n, form) | (form == 2 ? 0 : 0);
            // Form 2 keeps its red, green and blue but gets alpha 0x80: for n = 2 the pixels are
            // 0x80788C78. A comparison with BonusPictureColour has to leave alpha out.
            files.push_back({field + "ibonus" + std::to_string(n) + "_" + kForms[form] + ".png",
                             EncodePng(form == 2 ? Solid(size, size, (colour & 0x00FFFFFFu) | 0x80000000u)
                                                 : Solid(size, size, colour))});
        }
    files.push_back({field + "ibonus_cut.png", EncodePng(Solid(64, 8, Argb(255, 255, 255, 200)))});
    files.push_back({field + "ibonus_empty_back.png", EncodePng(Solid(64, 64, Argb(30, 30, 40)))});
    // The inside is clear, so whatever is drawn beneath the frame shows through.
    files.push_back({field + "ibonus_empty_front.png", EncodePng(FieldFrame(64, 64, 4, Argb(200, 180, 120), 0))});
    files.push_back({field + "bubble.png", EncodePng(FieldDisc(16, Argb(220, 240, 255, 200)))});
    files.push_back({field + "ice_pieces.png", EncodePng(Pieces(220, 240, 255))});
    files.push_back({field + "musor_pieces.png", EncodePng(Pieces(140, 120, 100))});
    failed += SaveFiles(files);
    return failed;
}

}  // namespace sampledata
