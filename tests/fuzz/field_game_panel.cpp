// "GamePanel.xml": any bytes are read or refused; four slots, each charged.

#include "fuzz/FuzzSupport.h"
#include "game/field/GamePanel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("GamePanel.xml", fuzz::Bytes(data, size));
    GamePanel panel;
    panel.Load(IPoint(316, 0));
    for (int i = 0; i < GamePanel::kSlots; ++i) {
        FUZZ_CHECK(panel.Slots()[i].index == i);
        FUZZ_CHECK(panel.Slots()[i].charge == 5);
        FUZZ_CHECK(panel.Slots()[i].phase >= 0.0f && panel.Slots()[i].phase < 1.0f);
    }
    return 0;
}
