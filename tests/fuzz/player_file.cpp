// The player file: whatever the input, reading it never fails, and a file
// the game wrote reads back to the same profiles and variables.

#include <memory>
#include <string>

#include "foundation/Timer.h"
#include "fuzz/FuzzSupport.h"
#include "game/state/GameInfo.h"
#include "game/state/PlayerFile.h"

namespace {

std::int64_t StillTicks() { return 0; }

// Loads the document into a fresh game state and gives what Save would write.
std::string LoadAndSave(const TiXmlDocument& document, GameInfo& info)
{
    info.LoadDocument(document);
    return info.SaveText();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Play time stays put, so saves differ only by what was read.
    Timer::SetCounter(&StillTicks, 1000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<TiXmlDocument> document = PlayerFile::Parse(fuzz::Bytes(data, size));
    if (!document)
        return 0;
    GameInfo first;
    const std::unique_ptr<TiXmlDocument> saved = PlayerFile::Parse(LoadAndSave(*document, first));
    FUZZ_CHECK(saved != nullptr);
    GameInfo second;
    const std::unique_ptr<TiXmlDocument> again = PlayerFile::Parse(LoadAndSave(*saved, second));
    FUZZ_CHECK(again != nullptr);
    GameInfo third;
    third.LoadDocument(*again);

    FUZZ_CHECK(second.getNumberOfPlayers() == first.getNumberOfPlayers());
    for (int i = 0; i < first.getNumberOfPlayers(); ++i)
        FUZZ_CHECK(second.getPlayerName(i) == first.getPlayerName(i));
    FUZZ_CHECK(second.getName() == first.getName());
    FUZZ_CHECK(second.HasActiveProfile() == first.HasActiveProfile());
    FUZZ_CHECK(second.GetVersion() == first.GetVersion());
    // Numbers settle after one round through their texts.
    FUZZ_CHECK(third.GetGlobalVariables() == second.GetGlobalVariables());
    return 0;
}
