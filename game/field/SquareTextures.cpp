/*
 * Keeps the one set of square textures and the twelve earth contour pieces that the square drawing
 * reads through its accessors. Both start empty and are filled by separate calls; until then the
 * drawing code finds null textures or empty rectangles and skips them.
 */
#include "game/field/SquareTextures.h"

#include "render/ResourceManagerImpl.h"

namespace {

SquareTextures g_textures;
std::array<BorderPiece, 12> g_pieces{};

}  // namespace

SquareTextures& GetSquareTextures() { return g_textures; }

void LoadSquareTextures()
{
    SquareTextures& t = g_textures;
    t.externs = Core::resourceManager.GetTexture("#SquareExterns");
    t.stone = Core::resourceManager.GetTexture("#SquareStone");
    t.chips = Core::resourceManager.GetTexture("#Chips");
    t.ice = Core::resourceManager.GetTexture("#Ice");
    // Asked for only when it exists; otherwise the pointer is null and the stone is drawn without
    // a shader.
    t.stoneShader = Core::resourceManager.HasShader("Stone") ? Core::resourceManager.GetShader("Stone") : nullptr;
    t.stoneReflection = Core::resourceManager.GetTexture("#SquareStoneReflectMap");
    t.stoneHighlight = Core::resourceManager.GetTexture("#SquareStoneBlick");
}

void BuildBorderPieces()
{
    struct Row {
        int x, y, w, h;
        int x0, x1, y0, y1;
    };
    // In the order of BorderPieceName, which indexes the slots. Atlas edges are in pixels and
    // match the drawn size: the first row spans 198 .. 231, its width of 33.
    static const Row kRows[12] = {
        {22, 22, 33, 44, 198, 231, 124, 168}, {33, 22, 33, 44, 121, 154, 124, 168}, {22, 22, 33, 44, 198, 231, 212, 256},
        {33, 22, 33, 44, 121, 154, 212, 256}, {22, 33, 33, 33, 88, 121, 135, 168},  {22, 22, 44, 44, 0, 44, 124, 168},
        {22, 22, 33, 33, 88, 121, 212, 245},  {22, 22, 44, 44, 0, 44, 212, 256},    {33, 22, 22, 44, 99, 121, 168, 212},
        {33, 22, 22, 44, 11, 33, 168, 212},   {22, 33, 44, 22, 44, 88, 135, 157},   {22, 33, 44, 22, 44, 88, 223, 245}};
    for (int i = 0; i < 12; ++i) {
        const Row& r = kRows[i];
        g_pieces[static_cast<std::size_t>(i)] =
            BorderPiece{IRect(r.x, r.y, r.w, r.h), FRect(r.x0 / 256.0f, r.x1 / 256.0f, r.y0 / 256.0f, r.y1 / 256.0f)};
    }
}

void ClearBorderPieces() { g_pieces.fill(BorderPiece{}); }

const std::array<BorderPiece, 12>& BorderPieces() { return g_pieces; }
