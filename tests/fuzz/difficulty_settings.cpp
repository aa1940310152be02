// The difficulty settings: whatever the input, reading never fails and a
// second reading of the same document gives the same values.

#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/state/DifficultySettings.h"
#include "game/state/PlayerFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto document = PlayerFile::Parse(fuzz::Bytes(data, size));
    if (!document)
        return 0;
    const DifficultySettings first = DifficultySettings::FromXml(document->RootElement());
    const DifficultySettings second = DifficultySettings::FromXml(document->RootElement());
    FUZZ_CHECK(std::memcmp(&first, &second, sizeof first) == 0);
    return 0;
}
