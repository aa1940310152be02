// Five mirror shards updated and drawn per frame (tilt, shading grid, sky
// reflection, glare) against the same shard pictures drawn as plain quads.
// "ratio" is the shards' frame time over the plain quads'.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

// Leaves the colour bytes at 0xC0 and writes only the alpha: zero on each diagonal where x + y is
// a multiple of 7, the given value elsewhere. Pixel (3, 4) is a hole, pixel (3, 5) gets alpha.
void WritePicture(const std::string& path, int size, unsigned char alpha)
{
    std::vector<unsigned char> pixels(std::size_t(size) * size * 4, 0xC0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[(std::size_t(y) * size + x) * 4 + 3] = (x + y) % 7 ? alpha : 0;
    Render::WritePngBgraBottomUp(path, size, size, pixels.data());
}

void ShardsVersusPlainQuads(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        testsupport::TempFolder folder("vantorel-bench-mirror-");
        WritePicture(folder.Path() + "/shard.png", 96, 255);
        WritePicture(folder.Path() + "/shade.png", 96, 200);
        WritePicture(folder.Path() + "/sky.png", 128, 160);
        // The unnamed stream closes at the end of this statement, so the list is fully on disk
        // before the next line loads it.
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='BenchMirror' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='bm_shard' path='shard.png' biteMask='true'/><texture2D id='bm_shade' "
               "path='shade.png'/><texture2D id='bm_sky' path='sky.png'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("BenchMirror");

        std::string xml = "<Root><MirrorGame><Sky><texture id='bm_sky'/></Sky><Parts>";
        // The starts run from (100, 150) to (620, 390) in steps of 130 and 60, while the five
        // parts share one end point.
        for (int i = 0; i < 5; ++i)
            xml += "<Part><texture id='bm_shard'/><blik id='bm_shade'/><shadow id='bm_shade'/><end x='400' "
                   "y='300'/><start x='" +
                   std::to_string(100 + 130 * i) + "' y='" + std::to_string(150 + 60 * i) + "'/></Part>";
        xml += "</Parts></MirrorGame></Root>";
        // The game is given this object's address, so it is declared first and destroyed after the
        // game.
        QuestItemDescriptor descriptor;
        Quest::QuestMirrorMiniGame game(&descriptor);
        math::SeedRand(1);
        game.LoadText(xml);
        game.SetState(4);
        // Runs 200 steps of 0.02, 4 seconds of game time, before anything is timed.
        for (int i = 0; i < 200; ++i)
            game.Update(0.02f);

        const auto shards = [&] {
            screen.BeginFrame();
            // Set again ahead of each Update, so a glare never runs on from frame to frame and the
            // frames stay alike.
            for (const auto& shard : game.GetLoose())
                shard->glareProgress = 0.5f;  // every shard glares
            game.Update(1.0f / 60.0f);
            game.Draw();
            screen.EndFrame();
        };
        // Draws the same shards without updating them, so they stay where the last measured frame
        // left them.
        const auto plain = [&] {
            screen.BeginFrame();
            for (const auto& shard : game.GetLoose())
                shard->GetTexture()->DrawAtFloat(FPoint(shard->GetGround()));
            screen.EndFrame();
        };
        bench::RunWithRatio(state, shards, plain);
    });
}
BENCHMARK(ShardsVersusPlainQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
