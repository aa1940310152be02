// "FieldSettings.xml" after a fixed "scope.xml": any bytes are read or
// refused, the energy colours keep their four elements, and the blocks
// puzzles read their drag settings.

#include "fuzz/FuzzSupport.h"
#include "game/field/FieldSettings.h"
#include "game/field/features/BlocksPuzzles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("scope.xml", "<Scope/>");
    fuzz::WriteWorkFile("FieldSettings.xml", fuzz::Bytes(data, size));
    FieldSettings settings;
    settings.dragPuzzlesReader = [](const rapidxml::xml_node<char>* element) { BlocksPuzzles::LoadSettings(element); };
    FUZZ_CHECK(settings.Load());
    FUZZ_CHECK(settings.energyColorSets.size() == 4);
    return 0;
}
