// One frame of the credits (update and draw) with its 400 motes and a label of
// 40 letters flown in, on the sample's pictures, effects and font; beside a
// frame that draws 400 sparks and the 40 letters directly. "ratio" is the
// credits frame's time over the direct one's: what the motes cost.

#include "render_harness.h"

#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/XmlDocument.h"
#include "game/frontend/Credits.h"
#include "gui/MessageManagerImpl.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "support/TempFolder.h"
#include "tinyxml.h"

namespace {

// Everything loaded by relative name is read from the sample's folder, and the steps run in order:
// window, resources, texts, effects, then the credits that use them all.
void CreditsVersusDirectSprites(benchmark::State& state)
{
    bench::HeadlessDevice frame(800, 600);
    if (!frame.Ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // The file names below are relative, so the working folder moves to the sample and goes back
    // at the end. The early return above comes before the move and has nothing to undo.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    Core::resourceManager.LoadResourceFile("Resources.xml");
    Core::resourceManager.LoadResourceFile("MainMenu/EndingResources.xml");
    Core::resourceManager.UploadGroup("Common");
    Core::resourceManager.LoadTextTableXml("Texts.xml");
    // A label of 40 letters in one line of the sample's font.
    testsupport::TempFolder folder("vantorel-bench-credits-");
    const std::filesystem::path table = folder / "bench-texts.xml";
    std::ofstream(table, std::ios::binary)
        << "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
           "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>"
           "<Row><Cell><Data>Bench</Data></Cell><Cell><Data>font=arial</Data></Cell><Cell/><Cell/>"
           "<Cell><Data>ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn</Data></Cell></Row></Table></Worksheet></Workbook>";
    // Adds the id "Bench" that the label in the credits element asks for.
    Core::resourceManager.LoadTextTableXml(table.string());
    EffectLibrary::Instance().Load("Effects.xml", "Common");
    {
        // This scope destroys the credits and their document before the effects and the picture
        // group are released further down.
        TiXmlDocument doc;
        Xml::ParsePaddedText(doc, std::string("<Credits name='c'><Label text='Bench' time='1000'/></Credits>"));
        Credits credits("c", doc.RootElement());
        // The letters in place.
        for (int i = 0; i < 200; ++i)
            credits.Update(0.016f);
        // Looked up once here, so the direct frame's time holds no search by name.
        Render::Texture* light = Core::resourceManager.GetTexture("#CreditsLight");
        const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
        const float dt = 0.016f;
        // Messages sent during the frame are dropped at its end, or they would pile up over the
        // thousands of frames of a run.
        const auto run = [&] {
            frame.BeginFrame();
            credits.Update(dt);
            Core::effectObserver.Update(dt);
            credits.Draw();
            frame.EndFrame();
            Core::messageManager.ClearAll();
        };
        // The plain counterpart updates nothing. It sets the additive blend once for all sparks
        // and the alpha blend once for all letters.
        const auto direct = [&] {
            frame.BeginFrame();
            Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
            light->Bind(0, 0);
            // Scatters the sparks over the window without random numbers: spark 100 lands at 700,
            // 100.
            for (int i = 0; i < 400; ++i)
                light->Draw(IPoint(i * 7 % 800, i * 13 % 600));
            Render::device->SetBlendMode(Render::BLEND_ALPHA);
            Render::BindFont("arial");
            // One print call a letter, 12 pixels apart, so the last of the 40 starts at 568 and
            // stays inside the 800 pixel window.
            for (std::size_t i = 0; i < letters.size(); ++i)
                Render::PrintText(100.0f + 12.0f * float(i), 300.0f, letters.substr(i, 1));
            frame.EndFrame();
        };
        bench::RunWithRatio(state, run, direct);
    }
    // A step of no time once the credits are gone, while the effect library is still loaded.
    Core::effectObserver.Update(0.0f);
    EffectLibrary::Instance().Clear();
    Core::resourceManager.ReleaseGroup("Common");
    std::filesystem::current_path(saved);
}
BENCHMARK(CreditsVersusDirectSprites)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
