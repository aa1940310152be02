// "ChipColors.xml": any bytes are read or refused; colours only of chips 0 .. 63.

#include "fuzz/FuzzSupport.h"
#include "game/field/ChipColors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("ChipColors.xml", fuzz::Bytes(data, size));
    ChipColors colors;
    colors.Load();
    for (int n = 0; n < ChipColors::kCount; ++n)
        FUZZ_CHECK(colors[n].a == 255);
    return 0;
}
