// The cog train updated and drawn per frame with every cog turning (masked
// two-stage quads, their shadows, the motor effects) against the same cog
// pictures drawn as plain quads. "ratio" is the train's frame time over the
// plain quads'.

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "particles/EffectLibrary.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render_harness.h"
#include "support/TempFolder.h"

namespace {

// A disc with a ring of holes for teeth, or a half-transparent mask.
void WriteCog(const std::string& path, int size, bool mask)
{
    std::vector<unsigned char> pixels(std::size_t(size) * size * 4, 0);
    // The centre lies between pixels for an even size: 70 gives 34.5, so columns 0 and 69 are
    // equally far from it.
    const float c = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = std::hypot(x - c, y - c);
            // Solid up to 6 pixels from the rim; beyond that a pixel is set only where sin(12 *
            // angle) is positive, which makes twelve teeth with gaps of equal width. At size 70
            // the solid part ends at radius 28.5 and the teeth at 34.5.
            const bool on = r < c && (r < c - 6 || std::sin(std::atan2(y - c, x - c) * 12.0f) > 0.0f);
            unsigned char* p = &pixels[(std::size_t(y) * size + x) * 4];
            // The colour is written for transparent pixels too; the alpha alone carries the shape.
            p[0] = p[1] = p[2] = mask ? 0xF0 : 0xA0;
            p[3] = on ? (mask ? 0x70 : 0xFF) : 0;
        }
    Render::WritePngBgraBottomUp(path, size, size, pixels.data());
}

void CogTrainVersusPlainQuads(benchmark::State& state)
{
    bench::WithScreen<bench::HeadlessDevice>(state, [&](bench::HeadlessDevice& screen) {
        testsupport::TempFolder folder("vantorel-bench-cogs-");
        WriteCog(folder.Path() + "/small.png", 70, false);
        WriteCog(folder.Path() + "/small_mask.png", 70, true);
        WriteCog(folder.Path() + "/big.png", 124, false);
        WriteCog(folder.Path() + "/big_mask.png", 124, true);
        // The temporary stream closes at the end of the statement, so the file is whole before it
        // is loaded below.
        std::ofstream(folder.Path() + "/list.xml")
            << "<Resources><Textures2D group='BenchCogs' basePath='" << folder.Path() << "/'>"
            << "<texture2D id='bc_small' path='small.png' biteMask='true'/><texture2D id='bc_small_mask' "
               "path='small_mask.png'/><texture2D id='bc_big' path='big.png' biteMask='true'/>"
               "<texture2D id='bc_big_mask' path='big_mask.png'/></Textures2D></Resources>";
        Core::resourceManager.LoadResourceFile(folder.Path() + "/list.xml");
        Core::resourceManager.UploadGroup("BenchCogs");
        std::ofstream(folder.Path() + "/fx.xml") << "<Effects version='2'>"
                                                 << "<Effect name='Air_Quest_Motor_final'><ParticleSystem "
                                                    "numOfParticles='40' lifeInitial='1' emitterType='point'/>"
                                                    "</Effect><Effect name='Air_Quest_Motor'><ParticleSystem "
                                                    "numOfParticles='20' lifeInitial='1' emitterType='point'/>"
                                                    "</Effect></Effects>";
        // The two effect names in this file are the ones the train body passes to AddEffect, so
        // they must stay in step.
        EffectLibrary::Instance().Load(folder.Path() + "/fx.xml", "Common");
        // An empty sink swallows the game's sounds during the run; it is taken out again at the
        // end.
        Quest::SetMiniGameSoundSink([](const std::string&) {});

        // Six axles in a row, the end far off so the train keeps turning.
        std::string points;
        std::string cogs;
        for (int i = 0; i < 6; ++i) {
            // 97 = 35 + 62: a small and a big cog just mesh.
            const char* type = i % 2 == 0 ? "big" : "small";
            // The axles land at x = 247, 344, 441, 538, 635 and 732, in line with the start cog at
            // 150. That cog is small, so the row begins with a big one and each neighbouring pair
            // is one small and one big.
            const int x = 150 + 97 * (i + 1);
            points += "<point x='" + std::to_string(x) + "' y='300'/>";
            cogs += "<cog x='" + std::to_string(x) + "' y='500' type='" + type + "'><texture id='bc_" + type +
                    "'/><maskTexture id='bc_" + type + "_mask'/></cog>";
        }
        // The end cog at (700, 100) is about 203 pixels from the last axle at (732, 300), while
        // two big cogs reach only 62 + 62 = 124, so the train never meshes with it.
        const std::string xml =
            "<Root><CogMiniGame><Start texture='bc_small' MaskTexture='bc_small_mask' x='150' y='300'/>"
            "<End texture='bc_big' MaskTexture='bc_big_mask' x='700' y='100'/><RotationPoints>" +
            points + "</RotationPoints><Cogs>" + cogs +
            "</Cogs><Splines><flyspline><point x='0' y='0' angle='0' zoom='1' alpha='1'/></flyspline></Splines>"
            "</CogMiniGame></Root>";
        QuestItemDescriptor descriptor;
        Quest::QuestMiniGameCog game(&descriptor);
        math::SeedRand(1);
        game.LoadText(xml);
        game.AcceptMessage("show");
        // Lets 1.2 s of game time pass after "show" before the first click.
        for (int i = 0; i < 60; ++i)
            game.Update(0.02f);
        // Every cog onto its axle: a big cog beside each small one.
        for (std::size_t i = 0; i < game.GetCogs().size(); ++i) {
            // A cog's position is its centre. 20 pixels to the right is still inside the solid
            // part of both sizes (radius 28.5 and 55.5), so the click cannot fall into a gap
            // between teeth.
            const IPoint home = (game.GetCogs()[i].position + FPoint(20, 0)).ToIPoint();
            game.MouseDown(home);
            // Shifted by one: cog 5 goes to axle 6, although only six points were written, so the
            // list holds one axle ahead of them.
            const IPoint axle = game.GetAxles()[i + 1].position.ToIPoint();
            game.MouseMove(axle);
            // The first press picks the cog up and this second one, after the move, puts it down;
            // no release is sent.
            game.MouseDown(axle);
        }
        game.Update(0.02f);

        const auto train = [&] {
            screen.BeginFrame();
            // Tops the effects up once one has ended, so the train goes on paying for them however
            // long the run lasts. Both are added together, so for a while there may be three.
            if (game.GetEffects().size() < 2) {
                game.AddEffect("Air_Quest_Motor_final", FPoint(400, 300));
                game.AddEffect("Air_Quest_Motor", FPoint(300, 300));
            }
            game.Update(1.0f / 60.0f);
            game.Draw();
            screen.EndFrame();
        };
        const auto plain = [&] {
            screen.BeginFrame();
            // Only the loose cogs are drawn here, once each and without mask or shadow; the start
            // and end cogs are not in this list's set-up.
            for (const Quest::CogWheel& cog : game.GetCogs())
                if (cog.texture)
                    cog.texture->DrawAtFloat(cog.position - FPoint(cog.texture->GetRect().width * 0.5f,
                                                                   cog.texture->GetRect().height * 0.5f));
            screen.EndFrame();
        };
        int turning = 0;
        // States 8 and 9 are the ones counted as turning. Six here means every placed cog is
        // driven; fewer means the ratio was measured on a partly idle train.
        for (const Quest::CogWheel& cog : game.GetCogs())
            turning += cog.state == 8 || cog.state == 9;
        state.counters["turning"] = turning;
        bench::RunWithRatio(state, train, plain);
        // Taken out last, after both bodies have finished with the game.
        Quest::SetMiniGameSoundSink(nullptr);
    });
}
BENCHMARK(CogTrainVersusPlainQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
