/*
 * Turns chip ids and cell indices into texture coordinates, and chip ids into colours, by plain
 * arithmetic and fixed tables. The only state kept between calls is the cache of chip rectangles.
 * Two small text helpers for developers follow.
 */
#include "game/field/ChipAtlas.h"

#include <cstdio>
#include <unordered_map>

#include "foundation/Log.h"
#include "render/Texture.h"

FRect ChipCellUV(int id)
{
    // Asked for every chip drawn; main thread only.
    static std::unordered_map<int, FRect> cache;
    const auto found = cache.find(id);
    if (found != cache.end())
        return found->second;
    // Id 7 is column 2, row 1: x runs from 88/256 to 132/256 and y from 1 - 88/256 to 1 - 44/256.
    const int c = id % 5;
    const int r = id / 5;
    FRect uv;
    uv.xStart = static_cast<float>(c * 44) / 256.0f;
    uv.xEnd = uv.xStart + 44.0f / 256.0f;
    uv.yStart = 1.0f - static_cast<float>(r * 44 + 44) / 256.0f;
    uv.yEnd = uv.yStart + 44.0f / 256.0f;
    cache.emplace(id, uv);
    return uv;
}

FRect AtlasCellUV(int width, int height, int allocatedWidth, int allocatedHeight, int index)
{
    // Columns come from the logical width, but the divisors are the allocated size. A 100 x 100
    // picture in a 128 x 128 texture has 2 columns, so index 3 spans 44/128 to 88/128 across and
    // 12/128 to 56/128 in y. A picture narrower than one cell would make the modulo below divide
    // by zero, hence the empty rectangle.
    const int columns = width / 44;
    if (columns <= 0 || allocatedWidth <= 0 || allocatedHeight <= 0)
        return FRect(0, 0, 0, 0);
    const int c = index % columns;
    const int r = index / columns;
    const float w = static_cast<float>(allocatedWidth);
    const float h = static_cast<float>(allocatedHeight);
    return FRect(static_cast<float>(c * 44) / w, static_cast<float>(c * 44 + 44) / w,
                 static_cast<float>(height - r * 44 - 44) / h, static_cast<float>(height - r * 44) / h);
}

FRect AtlasCellUV(const Render::Texture* texture, int index)
{
    if (!texture)
        return FRect(0, 0, 0, 0);
    const IRect logical = texture->GetRect();
    const IRect allocated = texture->GetAllocatedRect();
    return AtlasCellUV(logical.width, logical.height, allocated.width, allocated.height, index);
}

int ChipBonusColour(int id)
{
    if (id < 0 || id > 19)
        return -1;
    // Multiples of 5 have no indicator; id 7 leaves 2 and so fills indicator 1.
    const int m = id % 5;
    return m == 0 ? -1 : m - 1;
}

Color ChipEffectColour(int id)
{
    // The groups follow no formula in the id. Ids 0 to 19 are all listed, so white marks an id
    // outside that range.
    switch (id) {
    case 0: case 1: case 8: case 11: case 18:
        return Color(0, 6, 255, 255);
    case 2: case 12: case 15: case 19:
        return Color(0, 18, 255, 255);
    case 3: case 5: case 6: case 9: case 14:
        return Color(255, 0, 0, 255);
    case 4: case 7: case 13: case 16:
        return Color(255, 228, 0, 255);
    case 10:
        return Color(0, 210, 255, 255);
    case 17:
        return Color(167, 127, 225, 255);
    default:
        return Color(255, 255, 255, 255);
    }
}

std::string FormatHex4(int n)
{
    static const char digits[] = "0123456789ABCDEF";
    // Going through unsigned gives negatives their two's complement digits: -1 becomes FFFF, and
    // 300 becomes 012C.
    const unsigned v = static_cast<unsigned>(n) & 0xFFFFu;
    std::string text(4, '0');
    for (int i = 0; i < 4; ++i)
        text[3 - i] = digits[(v >> (4 * i)) & 0xF];
    return text;
}

void HeapCheckReport(const std::string& text)
{
    // Printed through "%s" so that percent signs in the text stay literal; no newline is added.
    if (!text.empty() && Log::Instance().IsEchoingToStderr())
        std::fprintf(stderr, "%s", text.c_str());
}
