// The two-line level title drawn per frame (shadow, letters, glow: up to
// three quads a letter, each turned and scaled about its own pivot), against
// printing the same two lines with PrintTextRaw. "ratio" is title time /
// print time; "draws" counts the title frame's GL draw calls.

#include <memory>
#include <string>

#include "game/book/LevelStartTitle.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/Image.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "render_harness.h"

namespace {

const char* const kLines[] = {"Air - Windy Meadow", "Level 1"};

// Printable ASCII, 20 pixels wide in cells of a 2048 x 64 white picture.
void LoadTitleFont()
{
    Render::FontDescription d("BookLevelName");
    {
        std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
        std::shared_ptr<Render::Texture> texture = Render::Texture::TextureOfSize(2048, 64, 255);
        texture->Upload();
        d.texture = texture;
    }
    d.textureWidth = 2048;
    d.textureHeight = 64;
    d.lineHeight = 45;
    d.spacing = 1;
    d.spaceWidth = 10;
    for (int code = 33; code < 127; ++code)
        d.glyphs.push_back({code, 0, 20, 0, (code - 33) * 21, 0});
    Render::LoadFont(d);
}

void LevelTitleVersusPrint(benchmark::State& state)
{
    bench::HeadlessDevice headless;
    if (!headless.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    LoadTitleFont();
    LevelStartTitle title;
    title.position = FPoint(400, 335);
    for (const char* line : kLines)
        title.AddLine(line, "BookLevelName");
    // Every letter shown, half way through its glow, a little enlarged.
    for (auto& letter : title.letters) {
        letter->alpha = 1.0f;
        letter->glow = 0.5f;
        letter->scale = FPoint(1.1f, 1.1f);
    }
    const auto drawTitle = [&] {
        headless.BeginFrame();
        title.Draw();
        headless.EndFrame();
    };
    const auto print = [&] {
        headless.BeginFrame();
        Render::BindFont("BookLevelName");
        Render::PrintTextRaw(400, 357, kLines[0], 1.0f, 2);
        Render::PrintTextRaw(400, 313, kLines[1], 1.0f, 2);
        headless.EndFrame();
    };
    bench::RunWithRatio(state, drawTitle, print);
    state.counters["letters"] = double(title.letters.size());
    bench::SetDrawCallCounters(state, drawTitle);
}
BENCHMARK(LevelTitleVersusPrint)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
