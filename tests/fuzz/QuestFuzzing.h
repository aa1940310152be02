#pragma once

// The quest screen's own pictures as small files in the work folder, for the
// drivers that draw the screen. A picture that is not found is looked for
// again, under every file form, each time it is bound; found, it is read once
// and kept by the resource manager, the same for every input.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "render/PngWriter.h"

namespace fuzz {

inline void WriteQuestScreenPictures()
{
    static const char* const kPictures[] = {
        "MainBackground", "ISpyRightBottomPanel", "RamkaLeft",      "RamkaRight",     "ISpyRamkaTop",
        "ISpyRamkaBottom", "ISpyRedLight",        "ISpyGreenLight", "ISpyCheck",      "ISpySolved",
        "ISpySlotMask",    "ISpyFrame0",          "ISpyFrame1",     "ISpyFrame2",     "ISpyFrame3",
        "BookAirRamka",    "BookFireRamka",       "BookEarthRamka", "BookWaterRamka", "Adot"};
    constexpr int kSize = 4;
    const std::vector<unsigned char> pixels(kSize * kSize * 4, 0x80);
    const testsupport::TempFolder& folder = WorkFolder();
    FUZZ_CHECK(folder.Made());
    for (const char* name : kPictures)
        FUZZ_CHECK(Render::WritePngBgraBottomUp(folder.Path() + "/" + name + ".png", kSize, kSize, pixels.data()));
}

}  // namespace fuzz
