// A quest level's objects list made of the input: its descriptors, the items
// the item set builds of them, their point tests and updates, then every
// descriptor's and item's record read back from a stream of the same bytes
// and written again. A record that fails leaves its object as it was, and a
// record written again has the size its fields give.

#include <algorithm>
#include <memory>
#include <string>

#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"

namespace {

const char* const kSettings =
    "<WaterQuest><ButterFlys><butterfly><Points x='1' y='2' zoom='1'/></butterfly></ButterFlys></WaterQuest>";

void PrepareFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    fuzz::WriteWorkFile("settings.tmp", "");
    std::filesystem::create_directories("QuestLevels");
    std::ofstream("QuestLevels/WaterQuest_Settings.xml", std::ios::binary | std::ios::trunc) << kSettings;
}

// A screen point near the coordinate, inside int.
int Near(float v) { return v == v ? static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f)) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PrepareFolder();
    const std::string input = fuzz::Bytes(data, size);
    TiXmlDocument document;
    if (!Xml::ParsePaddedText(document, input) || !document.RootElement())
        return 0;
    QuestItemDescriptorList list;
    list.Build(document.RootElement(), "auto_Air_");
    QuestItemSet set(list);

    for (const auto& entry : set.Items()) {
        FUZZ_CHECK(entry.second && entry.first == entry.second->GetObjectId());
        QuestItemDescriptor* d = entry.second->GetDescriptor();
        const FPoint& p = d->GetPosition();
        const IPoint at(Near(p.x), Near(p.y));
        FUZZ_CHECK(d->ContainsPoint(at) != d->IsTransparentAt(at));
        QuestItem::IsNearPoint(at, *entry.second, 5, true, true);
        d->GetOpaqueCentre();
        d->GetOpaqueCentreOnScreen();
        entry.second->StartShine();
        entry.second->StartFadeOut();
    }
    set.ItemAt(IPoint(400, 300));
    set.ClickAt(IPoint(10, 10));
    set.HideFoundItems();
    for (int i = 0; i < 3; ++i) {
        set.UpdateAll(0.2f);
        list.UpdateEffects(0.2f);
    }

    // The same bytes as a save: each record read, and kept only when whole.
    FUZZ_CHECK(OpenSaveStreamOnBytes(input));
    bool ok = true;
    for (std::size_t i = 0; i < list.Size() && ok; ++i)
        ok = list.At(i)->Load();
    for (auto it = set.Items().begin(); it != set.Items().end() && ok; ++it) {
        QuestItem& item = *it->second;
        const float timer = item.GetTimer();
        ok = item.LoadState();
        FUZZ_CHECK(ok || item.GetTimer() == timer || timer != timer);
    }
    ResetSaveStream();

    FUZZ_CHECK(OpenSaveStream(0, "quest_objects.bin"));
    std::size_t expected = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        QuestItemDescriptor* d = list.At(i);
        if (d->GetEffectName().size() < 256) {
            FUZZ_CHECK(d->Save());
            expected += 44 + d->GetEffectName().size();
        }
    }
    for (const auto& entry : set.Items()) {
        if (entry.first.size() < 256) {
            FUZZ_CHECK(entry.second->SaveState());
            expected += 21 + entry.first.size();
        }
        if (SaveStreamFailed())
            break;
    }
    FUZZ_CHECK(SaveStreamFailed() || SaveStreamBytes().size() == expected);
    ResetSaveStream();
    return 0;
}
