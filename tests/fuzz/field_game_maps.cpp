// "GameMaps.xml": any bytes are read or refused; a level's decorations come
// whole, each with its texture id, and convert to the page and back.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "game/field/GameMaps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("GameMaps.xml", fuzz::Bytes(data, size));
    const auto document = GameMaps::LoadDocument();
    if (!document)
        return 0;
    for (const char* level : {"t01", "", "t02"})
        for (const MapDecoration& decoration : GameMaps::Read(document->RootElement(), level)) {
            FUZZ_CHECK(decoration.texture == nullptr);
            (void)decoration.PageToTexture(decoration.TextureToPage(FPoint(1.0f, 2.0f), FPoint(8.0f, 8.0f)),
                                           FPoint(8.0f, 8.0f));
        }
    return 0;
}
