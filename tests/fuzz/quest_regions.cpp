// A quest level's regions, split items and action lists made of the input:
// its "objects" child gives the descriptors, and the input, as an actions
// file, the regions' lists. The lists run for a few frames, the regions and
// split items are written and read back, and their records are also read
// from a stream of the input's own bytes.

#include <cstdlib>
#include <memory>
#include <string>

#include "MM/Manager.h"
#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSplitItem.h"
#include "gui/MessageManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        fuzz::WriteWorkFile("settings.tmp", "");
        std::filesystem::create_directories("QuestLevels");
        // The actions reach the sound system; it is shut down before its own
        // destructor would open a device at exit.
        MM::Manager::Instance();
        std::atexit([] { MM::Manager::Instance().Shutdown(); });
    }
    // No sound of the last input's actions plays on into this one.
    MM::Manager::Instance().Stop();
    const std::string input = fuzz::Bytes(data, size);
    TiXmlDocument document;
    if (!Xml::ParsePaddedText(document, input) || !document.RootElement())
        return 0;
    std::ofstream("QuestLevels/Fuzz_Actions.xml", std::ios::binary | std::ios::trunc) << input;

    QuestItemDescriptorList descriptors;
    if (const TiXmlElement* objects = document.RootElement()->FirstChildElement("objects"))
        descriptors.Build(objects, "auto_Air_");
    QuestItemSet items(descriptors);
    QuestSplitItemList splits(descriptors, items);
    QuestRegions regions(descriptors, items, splits);
    FUZZ_CHECK(regions.ReadActionsFile("QuestLevels/Fuzz_Actions.xml"));
    regions.ReadHints(document.RootElement()->FirstChildElement("hints"));

    for (const auto& [id, region] : regions.Regions()) {
        FUZZ_CHECK(region != nullptr);
        region->GetHintPosition();
        regions.Receive("start actions #" + id);
    }
    for (int frame = 0; frame < 8; ++frame) {
        regions.Update(0.5f);
        splits.UpdateAll(0.5f);
        regions.MouseMove(IPoint(frame * 50, frame * 40));
        regions.Click(IPoint(frame * 50, frame * 40), splits.Empty() ? nullptr : splits.Entries()[0].item.get());
    }
    regions.PickHintRegion(false);
    splits.RandomHintPiece();

    OpenSaveStream(SaveStream::kWriting, "unused.bin");
    const bool saved = regions.SaveState() && splits.SaveAll();
    const std::string bytes(SaveStreamBytes());
    ResetSaveStream();
    if (saved) {
        OpenSaveStreamOnBytes(bytes);
        FUZZ_CHECK(regions.LoadState() && splits.LoadAll());
        ResetSaveStream();
    }
    OpenSaveStreamOnBytes(input);
    if (regions.LoadState())
        splits.LoadAll();
    ResetSaveStream();
    // The actions' messages to widgets wait in the queue, which no one reads
    // here: the next input starts with it empty, as the first did.
    Core::messageManager.ClearAll();
    return 0;
}
