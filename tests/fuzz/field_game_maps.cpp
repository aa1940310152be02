// "GameMaps.xml": any bytes are read or refused; a level's decorations come
// whole, each with its texture id, and convert to the page and back. The map
// editor's F5 rewrite of one level then reads back edited, while another
// level's map reads as before.

#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "game/field/GameMaps.h"
#include "tools/editors/GameMapsWriter.h"

namespace {

bool Same(const std::vector<MapDecoration>& a, const std::vector<MapDecoration>& b)
{
    if (a.size() != b.size())
        return false;
    auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].textureId != b[i].textureId || a[i].x != b[i].x || a[i].y != b[i].y || !same(a[i].angle, b[i].angle) ||
            !same(a[i].scale, b[i].scale) || !same(a[i].alpha, b[i].alpha) || a[i].flipx != b[i].flipx ||
            a[i].flipy != b[i].flipy)
            return false;
    return true;
}

}  // namespace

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

    // F5 on "t01": its decorations, one of them moved, turned and flipped.
    const std::vector<MapDecoration> other = GameMaps::Read(document->RootElement(), "t02");
    std::vector<MapDecoration> edited = GameMaps::Read(document->RootElement(), "t01");
    MapDecoration added;
    added.textureId = "#Added";
    added.x = -7;
    added.angle = 33.69f;
    added.flipy = true;
    edited.push_back(added);
    for (MapDecoration& decoration : edited)
        if (decoration.textureId.empty() || decoration.textureId[0] != '#')
            decoration.textureId = "#" + decoration.textureId;
    if (!GameMapsWriter::WriteLevelMap("t01", edited))
        return 0;
    const auto written = GameMaps::LoadDocument();
    FUZZ_CHECK(written != nullptr);
    FUZZ_CHECK(Same(GameMaps::Read(written->RootElement(), "t02"), other));
    const std::vector<MapDecoration> back = GameMaps::Read(written->RootElement(), "t01");
    FUZZ_CHECK(back.size() == edited.size());
    FUZZ_CHECK(back.back().textureId == "#Added" && back.back().x == -7 && back.back().flipy);
    return 0;
}
