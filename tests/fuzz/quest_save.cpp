// The quest save file read from the input's bytes into the sample's Air
// level, built once as the quest screen builds it, with the game's item
// classes, so that their own records are read too. A refused file leaves the
// screen's fields as they were; a restored one leaves values the screen can
// run with, and writes back out whole. The stream is closed either way.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "MM/Manager.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestSaveFile.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/registration/RegisterItemClasses.h"

namespace {

// A sample file, read once: the level is built from it for each input and
// changes nothing of it.
std::unique_ptr<const TiXmlDocument> SampleFile(const char* path)
{
    std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    std::unique_ptr<const TiXmlDocument> read = Xml::LoadDocument(path);
    FUZZ_CHECK(read && read->RootElement());
    return read;
}

const TiXmlElement& AirLevelFile()
{
    static const std::unique_ptr<const TiXmlDocument> document = SampleFile("QuestLevels/QuestAir.xml");
    return *document->RootElement();
}

const TiXmlElement& AirActionsFile()
{
    static const std::unique_ptr<const TiXmlDocument> document = SampleFile("QuestLevels/QuestAirActions.xml");
    return *document->RootElement();
}

struct AirLevel {
    AirLevel()
    {
        const TiXmlElement& root = AirLevelFile();
        const TiXmlElement& actions = AirActionsFile();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Quest::RegisterItemClasses();
        descriptors.Build(root.FirstChildElement("objects"), "auto_Air_");
        items = std::make_unique<QuestItemSet>(descriptors);
        splits = std::make_unique<QuestSplitItemList>(descriptors, *items);
        regions = std::make_unique<QuestRegions>(descriptors, *items, *splits);
        for (std::size_t i = 0; i < descriptors.Size(); ++i) {
            QuestItemDescriptor* d = descriptors.At(i);
            if (d->HasAttribute("regionId")) {
                if (d->GetAttribute("type") == "outline")
                    if (QuestRegion* r = regions->FindRegion(d->GetAttribute("regionId")))
                        drawList.push_back(r);
            } else if (QuestItem* item = items->Find(d->GetAttribute("objectId"))) {
                drawList.push_back(item);
            }
        }
        FUZZ_CHECK(regions->ReadActions(&actions));
        regions->ReadHints(root.FirstChildElement("hints"));
        splits->InitAll();
        fuzz::WriteWorkFile("settings.tmp", "");
    }

    QuestItemDescriptorList descriptors;
    std::unique_ptr<QuestItemSet> items;
    std::unique_ptr<QuestSplitItemList> splits;
    std::unique_ptr<QuestRegions> regions;
    QuestDrawList drawList;
};

// The encoded tag (length, then the text) at the given place of the bytes.
bool HasTagAt(const std::string& bytes, std::size_t at, const char* text)
{
    const std::size_t n = std::strlen(text);
    if (at > bytes.size() || bytes.size() - at < 4 + n)
        return false;
    const char length[4] = {static_cast<char>(n), 0, 0, 0};
    return bytes.compare(at, 4, length, 4) == 0 && bytes.compare(at + 4, n, text) == 0;
}

// Whether a read of the bytes can go past the file's frame (its size and its
// begin and end tags), which is checked before anything of the level is touched.
bool ReachesLevel(const std::string& bytes)
{
    return bytes.size() >= QuestSave::kMinimumSize && HasTagAt(bytes, 0, QuestSave::kBeginTag) &&
           HasTagAt(bytes, bytes.size() - QuestSave::kEndTagSize, QuestSave::kEndTag);
}

bool InUnit(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // The actions reach the sound system; it is shut down before its own
        // destructor would open a device at exit.
        MM::Manager::Instance();
        std::atexit([] { MM::Manager::Instance().Shutdown(); });
    }
    // Made again after an input whose read could reach it: a restore changes
    // the level's regions and splits. One refused on its frame left it as built.
    static std::unique_ptr<AirLevel> built;
    static bool touched = true;
    if (touched) {
        // No sound of the last input's actions plays on into this one.
        MM::Manager::Instance().Stop();
        const bool first = !built;
        built.reset();
        built = std::make_unique<AirLevel>();
        // Gone at exit before the statics its items made, such as the table
        // of message receivers they leave.
        if (first)
            std::atexit([] { built.reset(); });
    }
    const std::string bytes = fuzz::Bytes(data, size);
    touched = ReachesLevel(bytes);
    AirLevel& level = *built;
    QuestSaveLevel view{level.drawList, *level.regions, *level.splits, level.descriptors};

    QuestSaveFields fields;
    fields.element = 0;
    fields.slotHover[2] = 0.5f;
    FUZZ_CHECK(OpenSaveStreamOnBytes(bytes));
    const QuestSave::Restore result = QuestSave::ReadOpen("fuzz_qsave.bin", fields, view);
    FUZZ_CHECK(SaveStream::Instance().mode == SaveStream::kClosed);
    FUZZ_CHECK(touched || result != QuestSave::Restore::Restored);
    if (result != QuestSave::Restore::Restored) {
        FUZZ_CHECK(!fields.miniGameActive && fields.slotFadeSpeed == 1.5f && fields.slotHover[2] == 0.5f);
        return 0;
    }
    FUZZ_CHECK(fields.element == 0);
    FUZZ_CHECK(std::isfinite(fields.slotFadeSpeed) && fields.slotFadeSpeed > 0.0f);
    for (int i = 0; i < 4; ++i)
        FUZZ_CHECK(InUnit(fields.slotSolved[i]) && InUnit(fields.slotAppear[i]) && InUnit(fields.slotHover[i]));
    // What was restored saves again.
    FUZZ_CHECK(QuestSave::Write(fuzz::WorkFolder().Path() + "/again_qsave.bin", fields, view));
    return 0;
}
