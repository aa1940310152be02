// The Water quest's settings files from the input's bytes: the show's
// actions, the spline effects and items, the second waterfall's layout and
// the rock fall's stones, each object then updated, clicked, messaged and
// saved and read back.

#include <filesystem>
#include <string>

#include "foundation/XmlDocument.h"
#include "fuzz/EffectsFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/water/QuestShowRiver.h"
#include "game/quest/water/QuestWaterfall.h"
#include "game/quest/water/WaterMovers.h"

namespace {

template <class Item>
void Play(Item& item)
{
    static const IPoint kPoints[] = {{100, 100}, {130, 130}, {300, 300}, {5, 500}};
    item.AcceptMessage("show");
    for (int i = 0; i < 30; ++i) {
        item.Update(i % 7 == 0 ? 1.5f : 0.1f);
        item.MouseMove(kPoints[i % 4]);
        item.MouseDown(kPoints[(i * 3) % 4]);
        if (i % 10 == 0)
            item.AcceptMessage("destroy");
    }
    FUZZ_CHECK(OpenSaveStream(0, "water.bin"));
    FUZZ_CHECK(item.SaveState());
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    FUZZ_CHECK(OpenSaveStreamOnBytes(bytes));
    FUZZ_CHECK(item.LoadState());
    ResetSaveStream();
    item.Update(0.1f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    fuzz::WriteWorkFile("water.bin", "");
    std::filesystem::create_directories("QuestLevels");
    fuzz::WriteWorkFile("QuestLevels/WaterQuest_Settings.xml", input);
    fuzz::WriteWorkFile("QuestLevels/WaterQuest_settings.xml", input);
    fuzz::WriteWorkFile("QuestLevels/WaterQuest_Stones.xml", input);

    TiXmlDocument document;
    FUZZ_CHECK(Xml::ParsePaddedText(document, "<picture objectId='water' textureId='' x='400' y='300'>"
                                              "<attributes splineName='path' time='2' EffDelay='0.5'/></picture>"));
    QuestItemDescriptor descriptor(document.RootElement(), "auto_Water_");
    {
        Quest::QuestShowRiver show(&descriptor);
        Play(show);
    }
    {
        Quest::QuestSplineEffect effects(&descriptor);
        Play(effects);
    }
    {
        Quest::QuestSplineItem spline(&descriptor);
        spline.Init();
        Play(spline);
    }
    {
        Quest::QuestWaterFall2 waterfall(&descriptor);
        Play(waterfall);
    }
    {
        Quest::QuestZaval stones(&descriptor);
        Play(stones);
    }
    // The spline effects' finished effects wait in the shared observer.
    fuzz::RetireFinishedEffects();
    return 0;
}
