// Writes the sample installation's pictures: sampledata <installation folder>.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FontPictures.h"
#include "AchievementSamples.h"
#include "AnimationSamples.h"
#include "CursorSamples.h"
#include "QuestAirSamples.h"
#include "QuestAirObjectSamples.h"
#include "QuestScreenSamples.h"
#include "QuestMinigameSamples.h"
#include "FireMinigameSamples.h"
#include "QuestObjectSamples.h"
#include "AirWaterMinigameSamples.h"
#include "QuestWaterSamples.h"
#include "CutSceneSamples.h"
#include "ParticleSamples.h"
#include "WidgetSamples.h"
#include "FieldPlaySamples.h"
#include "FieldTextSamples.h"
#include "ReceiverSamples.h"
#include "FieldSamples.h"
#include "PictureWriters.h"
#include "MediaSamples.h"
#include "MultSamples.h"
#include "ResourceSamples.h"
#include "SoundSamples.h"
#include "StartupSamples.h"
#include "EndingSamples.h"
#include "TextTableArchive.h"
#include "TubesSamples.h"
#include "BookSamples.h"
#include "CardSamples.h"
#include "BookPanelSamples.h"
#include "BookPageSamples.h"
#include "FaerieSamples.h"
#include "FindEffectSamples.h"
#include "BarrierSamples.h"
#include "RingsSamples.h"
#include "BlocksSamples.h"
#include "TaskSamples.h"
#include "CardGameSamples.h"
#include "FaerieCharacterSamples.h"
#include "MenuSamples.h"
#include "MenuSceneSamples.h"
#include "DecorationSamples.h"
#include "ModelSamples.h"
#include "MeshSamples.h"
#include "MenuBookSamples.h"
#include "MenuScreenSamples.h"
#include "DeveloperWidgetSamples.h"

namespace {

using sampledata::Picture;

uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

// A diagonal colour ramp, opaque.
Picture Ramp(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y) = Argb(255, unsigned(x * 255 / (w - 1)), unsigned(y * 255 / (h - 1)), 160);
    return p;
}

// A filled disc on a transparent ground, its edge softened over two pixels.
Picture Disc(int size, uint32_t rgb) {
    Picture p(size, size);
    const float r = float(size) / 2 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - float(size) / 2, float(y) + 0.5f - float(size) / 2);
            const float a = std::fmin(std::fmax((r - d) / 2, 0.0f), 1.0f);
            p.At(x, y) = uint32_t(a * 255) << 24 | rgb;
        }
    return p;
}

// One colour over the whole picture.
Picture Flat(int w, int h, uint32_t argb) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y) = argb;
    return p;
}

// Light and dark squares of the cell size.
Picture Checker(int w, int h, int cell, uint32_t light, uint32_t dark) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.At(x, y) = ((x / cell + y / cell) % 2) ? dark : light;
    return p;
}

// Black, with a transparent disc in the middle whose edge fades to black
// before the picture's inscribed circle: the circle fader's opening.
Picture SoftHole(int size) {
    Picture p(size, size);
    const float half = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            const float t = std::fmin(std::fmax((d - 0.6f) / 0.35f, 0.0f), 1.0f);
            p.At(x, y) = uint32_t(std::lround(t * t * (3 - 2 * t) * 255)) << 24;
        }
    return p;
}

// The loading logo: a golden ring around a darker disc on clear ground.
Picture LoadingLogo(int size) {
    Picture p = Disc(size, 0xE0B040);
    const Picture inner = Disc(size * 3 / 4, 0x804020);
    const int at = (size - inner.width) / 2;
    for (int y = 0; y < inner.height; ++y)
        for (int x = 0; x < inner.width; ++x)
            if (inner.At(x, y) >> 24 == 255) p.At(x + at, y + at) = inner.At(x, y);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sampledata <installation folder>\n");
        return 2;
    }
    const std::string textures = std::string(argv[1]) + "/textures/";
    std::error_code error;
    std::filesystem::create_directories(textures, error);

    using namespace sampledata;
    const Picture glass = Disc(128, 0x3080E0);
    const Picture button = Disc(64, 0xE0A020);
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"logo.png", EncodePng(Disc(96, 0xC03040))},
        // The movie player's skip picture.
        {"final_skip.png", EncodePng(Disc(48, 0xF0F0F0))},
        {"stone.jpg", EncodeJpeg(Checker(128, 64, 16, 0xFF8C8070, 0xFF605448))},
        {"glass_pb.jpg", EncodeJpeg(glass)},
        {"glass_pa.jpg", EncodeJpeg(glass, 95, true)},
        {"frame.tga", EncodeTga(Disc(64, 0x40C060), 32, true)},
        {"floor.tga", EncodeTga(Ramp(64, 32), 24, false)},
        {"tile.dds", EncodeSolidDxt1Dds(64, 64, 7, {0xFF2060C0, 0xFF20C060, 0xFFC06020})},
        // The same base name in two kinds: the DDS is the one used.
        {"badge.dds", EncodeSolidDxt1Dds(32, 32, 1, {0xFF30A0A0})},
        {"badge.png", EncodePng(Checker(32, 32, 4, 0xFFFF00FF, 0xFF000000))},
        {"button.png", EncodePng(button)},
        {"button.alphamap", EncodeAlphaMap(button)},
        // The backdrops of the screens that replace the one under them: the
        // pages and editors, and the movies' black.
        {"page_backdrop.png", EncodePng(Flat(800, 600, 0xFF1C2230))},
        {"movie_backdrop.png", EncodePng(Flat(800, 600, 0xFF000000))},
        // Full-screen backgrounds of the transition layers.
        {"transitions_dawn.png", EncodePng(Flat(800, 600, 0xFF3060A0))},
        {"transitions_dusk.png", EncodePng(Flat(800, 600, 0xFFC07030))},
        {"transitions_slide.png", EncodePng(Flat(800, 600, 0xFF40A050))},
        // The screen transitions' loading logo and circle.
        {"load_logo2.png", EncodePng(LoadingLogo(192))},
        {"circle_fader.png", EncodePng(SoftHole(256))},
        // The subtitles' shading band and the intro's next button.
        {"subtitles_darker.png", EncodePng(Flat(800, 110, 0x90000000))},
        {"intro_next.png", EncodePng(Disc(48, 0x80C0F0))},
        // The cut-scene's pulsing hole: clear in the middle, black outside.
        {"just_a_hole.png", EncodePng(SoftHole(256))},
        // The stairs scene: the darkness's black and hole, the light mask over the
        // window and the wizard's back with its glare.
        {"just_a_hole2.png", EncodePng(SoftHole(256))},
        {"black_1x1.png", EncodePng(Flat(1, 1, 0xFF000000))},
        {"screen_light_mask.png", EncodePng(Flat(1116, 600, 0x30000000))},
        {"wizard_back.png", EncodePng(Disc(160, 0x303058))},
        {"wizard_back_glare.png", EncodePng(Disc(160, 0xF0E0A0))},
    };
    int failed = 0;
    for (const auto& file : files) {
        if (file.bytes.empty() || !SaveBytes(textures + file.name, file.bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", textures.c_str(), file.name);
            ++failed;
        }
    }
    failed += WriteResourceSamples(argv[1]);
    failed += WriteFontSamples(argv[1]);
    failed += WriteSampleTextTable(argv[1]);
    failed += WriteAnimationSamples(argv[1]);
    failed += WriteCursorSamples(argv[1]);
    failed += WriteParticleSamples(argv[1]);
    failed += WriteSoundSamples(argv[1]);
    failed += WriteMediaSamples(argv[1]);
    failed += WriteWidgetSamples(argv[1]);
    failed += WriteMultSamples(argv[1]);
    failed += WriteCutSceneSamples(argv[1]);
    failed += WriteAchievementSamples(argv[1]);
    failed += WriteStartupSamples(argv[1]);
    // The credits, the final screen and the cross-promotion panel.
    failed += sampledata::WriteEndingSamples(argv[1]);
    failed += WriteFieldSamples(argv[1]);
    failed += WriteFieldPlaySamples(argv[1]);
    failed += sampledata::WriteFieldTextSamples(argv[1]);
    failed += sampledata::WriteReceiverSamples(argv[1]);
    // The tubes puzzles.
    failed += sampledata::WriteTubesSamples(argv[1]);
    // The book's title fonts and panel.
    failed += sampledata::WriteBookSamples(argv[1]);
    // The air faerie.
    failed += sampledata::WriteFaerieSamples(argv[1]);
    // The flights, find dots and title list.
    failed += sampledata::WriteFindEffectSamples(argv[1]);
    // The barriers.
    failed += sampledata::WriteBarrierSamples(argv[1]);
    // The rings puzzles.
    failed += sampledata::WriteRingsSamples(argv[1]);
    // The blocks puzzles' pictures and sounds.
    failed += sampledata::WriteBlocksSamples(argv[1]);
    // The scripted tasks' pictures and sound.
    failed += sampledata::WriteTaskSamples(argv[1]);
    // The card-stage games.
    failed += sampledata::WriteCardGameSamples(argv[1]);
    // The faerie characters.
    failed += sampledata::WriteFaerieCharacterSamples(argv[1]);
    // The main menu scene's items.
    failed += sampledata::WriteMenuSamples(argv[1]);
    // The main menu scene's lights, clock, swings, clouds, shark and hand.
    failed += sampledata::WriteMenuSceneSamples(argv[1]);
    // The level decorations' pictures.
    failed += sampledata::WriteDecorationSamples(argv[1]);
    // The book's cards.
    failed += sampledata::WriteCardSamples(argv[1]);
    // The Air quest's first pictures.
    failed += sampledata::WriteQuestAirSamples(argv[1]);
    // The sample 3D model.
    failed += sampledata::WriteModelSamples(argv[1]);
    // The quest screen and the Fire, Earth and Water scenes.
    failed += sampledata::WriteQuestScreenSamples(argv[1]);
    // The book's frame meshes and page pictures.
    failed += sampledata::WriteMeshSamples(argv[1]);
    // The book's panel icons and page turner meshes.
    failed += sampledata::WriteBookPanelSamples(argv[1]);
    // The Earth quest minigames' pictures.
    failed += sampledata::WriteQuestMinigameSamples(argv[1]);
    // The Fire quest's book assembly and book shelf pictures.
    failed += sampledata::WriteFireMinigameSamples(argv[1]);
    // The quest scenes' smaller mechanisms.
    failed += sampledata::WriteQuestObjectSamples(argv[1]);
    // The main menu's 3D book pages and wind-bent curtain.
    failed += sampledata::WriteMenuBookSamples(argv[1]);
    // The Air quest objects' pictures and thunder.
    failed += sampledata::WriteQuestAirObjectSamples(argv[1]);
    // The Air quest's cogs and crystals and the Water quest's lever.
    failed += sampledata::WriteAirWaterMinigameSamples(argv[1]);
    // The open book's background, frames, progress marks and extras pictures.
    failed += sampledata::WriteBookPageSamples(argv[1]);
    // The magic dust's and the Water quest objects' pictures.
    failed += sampledata::WriteQuestWaterSamples(argv[1]);
    // The main menu screen's background, logo, book base and lights.
    failed += sampledata::WriteMenuScreenSamples(argv[1]);
    // The developer widgets' fonts, tab buttons and highlight.
    failed += sampledata::WriteDeveloperWidgetSamples(argv[1]);
    return failed == 0 ? 0 : 1;
}
