// A card file from the input, over a fixed text table, two pictures and an
// effect: loaded as the book loads it, put through every stage and past the
// ends, advanced, touched and drawn headless, its resources synced.

#include <filesystem>
#include <fstream>

#include "foundation/XmlDocument.h"
#include "fuzz/BookFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/book/BackgroundMap.h"
#include "game/book/Card.h"
#include "gui/ControllerManager.h"
#include "particles/EffectLibrary.h"
#include "particles/effects/EffectObserver.h"
#include "render/ResourceManagerImpl.h"
#include "sampledata/PictureWriters.h"

namespace {

// The setup sits in the initialiser of a function-local static, so it runs on the first call only
// and later inputs share its textures, text table and effect.
void PrepareOnce()
{
    static const bool done = [] {
        fuzz::OpenBookDevice();
        const testsupport::TempFolder& folder = fuzz::WorkFolder();
        FUZZ_CHECK(folder.Made());
        // The file names below are relative, so the folder has to change before anything is
        // written.
        std::filesystem::current_path(folder.Path());
        FUZZ_CHECK(sampledata::SaveBytes("red.png", sampledata::EncodePng(sampledata::Picture(32, 32, 0xFFFF0000u))));
        FUZZ_CHECK(sampledata::SaveBytes("blue.png", sampledata::EncodePng(sampledata::Picture(8, 8, 0xFF0000FFu))));
        Core::resourceManager.AddTexture("red.png", "red", "fuzz", false, false);
        Core::resourceManager.AddTexture("blue.png", "blue", "fuzz", false, false);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before LoadTextTableXml opens it.
        std::ofstream("texts.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
               "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>"
               "<Row><Cell><Data>t</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>Magic book!</Data></Cell></Row>"
               "<Row><Cell><Data>n</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>Air</Data></Cell></Row>"
               "</Table></Worksheet></Workbook>";
        FUZZ_CHECK(Core::resourceManager.LoadTextTableXml("texts.xml"));
        std::ofstream("fx.xml", std::ios::binary)
            << "<Effects version=\"2\"><Effect name=\"fx\"><ParticleSystem name=\"p\" numOfParticles=\"4\" "
               "lifeInitial=\"0.5\" startTime=\"0.5\" emitterType=\"point\"/></Effect></Effects>";
        EffectLibrary::Instance().Load("fx.xml", "Common");
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareOnce();
    Xml::TiXmlDocument document;
    Xml::ParsePaddedText(document, reinterpret_cast<const char*>(data), size);
    // After a parse error the root is null even if part of a tree was built, so Card must accept
    // null and still report at least one stage.
    const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    {
        // The inner scope destroys the card before the global kernel and effect observer are
        // cleared below.
        Card card(root);
        FUZZ_CHECK(card.GetStageCount() >= 1);
        // The loop ignores the stage count: with three stages, SetStage(3) to SetStage(8) ask past
        // the end and the index must still be 0 to 2.
        for (int n = 0; n <= 8; ++n) {
            card.SetStage(n);
            FUZZ_CHECK(card.GetStageIndex() >= 0 && card.GetStageIndex() < card.GetStageCount());
            card.NextStage();
            // Each round advances 5 seconds in uneven steps, starting with a zero step, the
            // effects before the card.
            for (float dt : {0.0f, 0.5f, 1.5f, 3.0f}) {
                Core::effectObserver.Update(dt);
                card.Update(dt);
            }
            card.TextMouseMove(IPoint(n * 30, 40));
            card.IsCurrentStageDone();
            card.GetCurrentStageFileName();
            card.SyncResources();
        }
        // A negative index is tried last, and the drawing below works with whatever stage it
        // leaves.
        card.SetStage(-5);
        card.ShowTurnPageLayer();
        card.SyncResources();
        card.Draw(IPoint(250, 100));
        card.DrawText(IPoint(250, 100));
        // Collected before HideAllLayers, while layers can still be visible.
        const auto map = card.CollectVisibleTextures();
        for (const auto& layer : map->GetLayers())
            FUZZ_CHECK(layer->texture != nullptr);
        card.StopTextTimer();
        card.HideAllLayers();
        card.SyncResources();
        card.ReleaseLayerResources();
    }
    Core::kernel.AttachPending();
    Core::kernel.Clear();
    // Zero time passes in both updates, so they do not age any effect.
    Core::effectObserver.Update(0.0f);
    Core::effectObserver.Update(0.0f);
    return 0;
}
