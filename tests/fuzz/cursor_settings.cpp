// The cursor shapes of "CursorSettings.xml": any bytes are read or refused, and
// a mode's shape exists only when the file names it.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/app/AnimatedCursor.h"
#include "game/app/CursorInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    fuzz::WriteWorkFile("CursorSettings.xml", input);
    AnimatedCursor cursor;
    cursor.ReloadSettings();
    for (int mode = -1; mode <= 4; ++mode) {
        cursor.SetMode(mode);
        const std::string name = cursor.ChosenShapeName();
        FUZZ_CHECK(!cursor.GetShape(name) || input.find(name) != std::string::npos);
    }
    cursor.ReloadSettings();
    cursor.Update(0.1f);
    return 0;
}
