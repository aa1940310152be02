// The blocks puzzles' pictures: the substrate with its soft cell edges and
// frame, the block faces with shine, glow and hover, their outlines and
// shadows, the smoke and the hint; and the outline masks they use.

#include <algorithm>
#include <cmath>

#include "foundation/FRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "game/field/GameField.h"
#include "game/field/features/BlocksPuzzles.h"
#include "game/field/features/OutlinePieces.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace BlocksTextures {

namespace {

// Pointers to the textures the drawing code binds. All start null, and BlocksPuzzle::Draw tests
// each one and skips the layer whose texture is missing.
struct Set {
    Render::Texture* substrate = nullptr;
    Render::Texture* substrateScope = nullptr;
    Render::Texture* solid = nullptr;
    Render::Texture* solidMask = nullptr;
    Render::Texture* scope = nullptr;
    Render::Texture* scopeShadow = nullptr;
};
Set textures;

}  // namespace

// Fills the set that every puzzle's Draw reads. Until it has run the pointers are null and Draw
// paints none of its layers. The substrate and the faces use texture coordinates beyond 1, which
// is why those textures need the wrapping set below.
void Fetch()
{
    textures.substrate = Core::resourceManager.GetTexture("#PuzzlesSubstrate");
    textures.substrateScope = Core::resourceManager.GetTexture("#PuzzlesSubstrateScope");
    textures.solid = Core::resourceManager.GetTexture("#BlocksPuzzleSolid");
    textures.solidMask = Core::resourceManager.GetTexture("#BlocksPuzzleSolidMask");
    textures.scope = Core::resourceManager.GetTexture("#BlocksPuzzleScope");
    textures.scopeShadow = Core::resourceManager.GetTexture("#BlocksPuzzleScopeShadow");
    // The tiling ones wrap.
    for (Render::Texture* tiled : {textures.substrate, textures.solid, textures.solidMask})
        if (tiled)
            tiled->SetAddressMode(0);
}

const Set& Get() { return textures; }

}  // namespace BlocksTextures

namespace {

// Values for SetBlendMode. Code that switches to kAdditive goes back to kNormal before it ends,
// because the drawing that follows does not set the mode itself.
constexpr int kAdditive = 2, kNormal = 0;
constexpr float kHoverAlpha = 63.0f / 255.0f;

OutlinePieces::InnerCorners ScopeCorners()
{
    return OutlinePieces::InnerCorners{{IPoint(55, 0), IPoint(0, 0), IPoint(0, 55), IPoint(55, 55)}};
}

// The four points of ScopeCorners in the same order, each pushed 12 outward on both axes: 0
// becomes -12 and 55 becomes 67.
OutlinePieces::InnerCorners ShadowCorners()
{
    return OutlinePieces::InnerCorners{{IPoint(67, -12), IPoint(-12, -12), IPoint(-12, 67), IPoint(67, 67)}};
}

// Texture size in pixels, never 0.
FPoint SizeOf(const Render::Texture& texture)
{
    // The floor of 1 matters because callers divide by the size and also take pixel positions
    // modulo its whole part.
    const IRect a = texture.GetAllocatedRect();
    return FPoint(static_cast<float>(std::max(1, a.width)), static_cast<float>(std::max(1, a.height)));
}

// A textured quad from (x0, y0) to (x1, y1) with one colour per corner, in
// the order (x0, y0), (x1, y0), (x0, y1), (x1, y1).
void ColoredQuad(float x0, float y0, float x1, float y1, const FRect& uv, const Color& k00, const Color& k10,
                 const Color& k01, const Color& k11)
{
    // The texture rectangle follows the corners: xStart belongs to x0 and yStart to y0, so a
    // caller that trims the quad must trim uv by the same amount.
    Render::DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                            math::Vector3(x1, y1, 0), k00, k10, k01, k11, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

// Moves the origin to (x, y) for the lifetime of the object. The destructor pops the matrix pushed
// by the constructor, so pushes and pops pair up on each way out of a block; copying is deleted
// since a copy would pop a second time.
class At {
public:
    At(float x, float y)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0));
    }
    ~At() { Render::device->PopMatrix(); }
    At(const At&) = delete;
    At& operator=(const At&) = delete;
};

// The outline masks of a square whose neighbours lie in the region where
// `inside` says so; sideMask 1 toward row + 1, 2 column + 1, 4 row - 1, 8 column - 1.
template <class Inside>
void Masks(int c, int r, Inside inside, int& sideMask, int& cornerMask)
{
    // The predicate is asked about the eight neighbours, not about the square itself, so it must
    // also answer for squares just past the region's edge. A square with no neighbour inside gets
    // sideMask 1 + 2 + 4 + 8 = 15; one that lacks only the neighbour at column + 1 gets 2.
    OutlinePieces::Outside o;
    o.up = !inside(c, r + 1);
    o.right = !inside(c + 1, r);
    o.down = !inside(c, r - 1);
    o.left = !inside(c - 1, r);
    o.upLeft = !inside(c - 1, r + 1);
    o.upRight = !inside(c + 1, r + 1);
    o.downRight = !inside(c + 1, r - 1);
    o.downLeft = !inside(c - 1, r - 1);
    sideMask = (o.up ? 1 : 0) | (o.right ? 2 : 0) | (o.down ? 4 : 0) | (o.left ? 8 : 0);
    cornerMask = OutlinePieces::Mask(o);
}

}  // namespace

// Stores each square's corner mask in its featureFlags, where Draw picks it up for the frame. The
// squares must already carry this puzzle's current index, because membership is read from their
// links and not from the area.
void BlocksPuzzle::ComputeSubstrateMasks()
{
    if (!field)
        return;
    auto inside = [this](int c, int r) { return field->GetSquare(c, r)->blockPuzzle == index; };
    for (int i = 0; i < area.width; ++i)
        for (int j = 0; j < area.height; ++j)
            if (Square* square = field->WritableSquare(area.x + i, area.y + j)) {
                // Masks fills both results, but the substrate's frame needs only the corner mask;
                // the side mask is dropped.
                int side = 0;
                Masks(area.x + i, area.y + j, inside, side, square->featureFlags);
            }
}

// Works from the squares' links, not from the piece list, so the pieces have to be linked before
// this runs. After a piece is added or removed the whole block needs it again, as the neighbours'
// open sides change too.
void BlocksPuzzle::ComputeBlockMasks(PuzzleBlock& block)
{
    if (!field)
        return;
    // Both numbers are compared because block indices start from 0 in each puzzle: block 0 of an
    // adjoining puzzle must not count as the same block.
    auto inside = [&](int c, int r) {
        const Square* square = field->GetSquare(c, r);
        return square->blockPuzzle == index && square->blockPiece == block.index;
    };
    for (const auto& piece : block.pieces)
        Masks(piece->cell.x, piece->cell.y, inside, piece->sideMask, piece->cornerMask);
}

// Paints from the bottom up: substrate, its frame, the block faces, the outline shadows and last
// the outlines. The masks and cells are only read here, so they must be up to date before the
// call. Faces and outlines add each block's pixel offset to its cells, which is how a sliding
// block appears between squares.
void BlocksPuzzle::Draw(const Color& tint)
{
    const auto& set = BlocksTextures::Get();
    if (!visible || !field)
        return;
    // While the timer is above 0 the substrate and its frame have alpha 1 - timer, held at 0 from
    // 1 second up: a timer of 0.25 gives 0.75. The alpha is popped before the faces, so the blocks
    // do not take part in this fade.
    const bool fading = activateTimer > 0;
    if (fading)
        Render::PushAlpha(1.0f - std::min(activateTimer, 1.0f));
    if (Render::Texture* substrate = set.substrate) {
        substrate->Bind(0, 0);
        const FPoint size = SizeOf(*substrate);
        const float x = static_cast<float>(area.x * 44), y = static_cast<float>(area.y * 44);
        const float w = static_cast<float>(area.width * 44), h = static_cast<float>(area.height * 44);
        // Texture coordinates come from field pixels, so the pattern is anchored to the field and
        // not to the puzzle. With a texture 256 wide, an area at column 2 that is 3 wide covers x
        // 88 to 220 and u 0.34375 to 0.859375.
        const FRect whole(x / size.x, (x + w) / size.x, y / size.y, (y + h) / size.y);
        Render::DrawFRectUVxywh(x, y, w, h, whole);
        // A second, additive pass over the same rectangle makes the base layer brighter than the
        // cells that are drawn over it next.
        Render::device->SetBlendMode(kAdditive);
        Render::PushAlpha(0.6f);
        Render::DrawFRectUVxywh(x, y, w, h, whole);
        Render::PopAlpha();
        Render::device->SetBlendMode(kNormal);
        const float du = 10.0f / size.x, dv = 10.0f / size.y;
        const Color solid(255, 255, 255, 255), clear(255, 255, 255, 0);
        for (int i = 0; i < area.width; ++i)
            for (int j = 0; j < area.height; ++j) {
                // Columns are stored one after another: in an area 5 high, cell (2, 1) is entry 2
                // * 5 + 1 = 11. The vector must therefore match the area's present height.
                const PuzzleCell& cell = cells[static_cast<std::size_t>(i * area.height + j)];
                const int px = (area.x + i) * 44, py = (area.y + j) * 44;
                const float p = static_cast<float>(px), q = static_cast<float>(py);
                // Taking the remainder removes whole repeats of the texture, so a cell shows the
                // same part of the pattern as the base layer. At column 7 with a 256 wide texture,
                // px is 308, the remainder 52 and u0 about 0.203.
                const float u0 = static_cast<float>(px % static_cast<int>(size.x)) / size.x;
                const float v0 = static_cast<float>(py % static_cast<int>(size.y)) / size.y;
                const float u1 = u0 + 44.0f / size.x, v1 = v0 + 44.0f / size.y;
                // A fade of 0 shows the cell in full and 1 hides it along with its soft edges,
                // which uncovers the brightened base layer.
                Render::PushAlpha(1.0f - cell.fade);
                Render::DrawFRectUVxywh(p, q, 44, 44, FRect(u0, u1, v0, v1));
                // Soft edges are drawn only toward neighbours within the area; a border cell gets
                // none on its outer side, so nothing spills past the rectangle.
                const bool left = i > 0, right = i + 1 < area.width, low = j > 0, high = j + 1 < area.height;
                // Soft edges into the neighbouring cells, opaque at this cell's edge.
                if (left)
                    ColoredQuad(p - 10, q, p, q + 44, FRect(u0 - du, u0, v0, v1), clear, solid, clear, solid);
                if (right)
                    ColoredQuad(p + 44, q, p + 54, q + 44, FRect(u1, u1 + du, v0, v1), solid, clear, solid, clear);
                if (low)
                    ColoredQuad(p, q - 10, p + 44, q, FRect(u0, u1, v0 - dv, v0), clear, clear, solid, solid);
                if (high)
                    ColoredQuad(p, q + 44, p + 44, q + 54, FRect(u0, u1, v1, v1 + dv), solid, solid, clear, clear);
                // The corner pieces fill the 10 by 10 gaps between two soft edges. Only the vertex
                // that touches the cell is opaque, so the fade runs outward in both directions.
                if (left && low)
                    ColoredQuad(p - 10, q - 10, p, q, FRect(u0 - du, u0, v0 - dv, v0), clear, clear, clear, solid);
                if (right && low)
                    ColoredQuad(p + 44, q - 10, p + 54, q, FRect(u1, u1 + du, v0 - dv, v0), clear, clear, solid, clear);
                if (left && high)
                    ColoredQuad(p - 10, q + 44, p, q + 54, FRect(u0 - du, u0, v1, v1 + dv), clear, solid, clear, clear);
                if (right && high)
                    ColoredQuad(p + 44, q + 44, p + 54, q + 54, FRect(u1, u1 + du, v1, v1 + dv), solid, clear, clear,
                                clear);
                Render::PopAlpha();
            }
    }
    if (Render::Texture* scope = set.substrateScope) {
        scope->Bind(0, 0);
        const OutlinePieces::InnerCorners corners = OutlinePieces::SubstrateScopeCorners();
        for (int i = 0; i < area.width; ++i)
            for (int j = 0; j < area.height; ++j) {
                // This is the mask left by ComputeSubstrateMasks. At 0 the square has nothing of
                // the frame to draw.
                const int mask = field->GetSquare(area.x + i, area.y + j)->featureFlags;
                if (mask == 0)
                    continue;
                // The outline pieces are placed relative to the square's centre, hence the 22,
                // half of the 44 pixel square.
                At at(static_cast<float>((area.x + i) * 44 + 22), static_cast<float>((area.y + j) * 44 + 22));
                OutlinePieces::Draw(*scope, mask, corners);
            }
    }
    if (fading)
        Render::PopAlpha();

    if (Render::Texture* solid = set.solid) {
        solid->Bind(0, 0);
        const FPoint size = SizeOf(*solid);
        const bool shining = shine.state == CustomAnimator::kRunning && set.solidMask;
        const float progress = shine.GetProgress();
        // The shine is a diagonal band around the line where x - y equals this value, measured in
        // squares. It starts 4.949 (3.5 times the root of 2) below the area's smallest x - y, so
        // the band is still outside. For a 4 by 4 area at column 2, row 1, x - y spans -3 to 5 and
        // the line runs from -7.949 to 9.949 as progress goes from 0 to 1.
        const float line = (static_cast<float>(area.x - area.y - area.height) - 4.949f) +
                           2.0f * progress * (static_cast<float>(area.width) + 4.949f);
        const bool glowing = glow.state == CustomAnimator::kRunning;
        for (const auto& block : blocks)
            for (const auto& piece : block->pieces) {
                float x0 = 0, y0 = 0, x1 = 44, y1 = 44;
                // The picture is chosen by textureCell and not by cell, so a piece keeps its
                // picture when its cell changes.
                const float tu = static_cast<float>((piece->textureCell.x * 44) % static_cast<int>(size.x));
                const float tv = static_cast<float>((piece->textureCell.y * 44) % static_cast<int>(size.y));
                float u0 = tu, v0 = tv, u1 = tu + 44, v1 = tv + 44;
                // Each side open to the outside of the block is pulled in by 3 pixels, and the
                // texture by the same 3 so that the picture is cut and not squeezed. A lone piece
                // with mask 15 covers 3 to 41 on both axes; joined pieces meet without a gap.
                if (piece->sideMask & 1) {
                    y1 -= 3;
                    v1 -= 3;
                }
                if (piece->sideMask & 2) {
                    x1 -= 3;
                    u1 -= 3;
                }
                if (piece->sideMask & 4) {
                    y0 += 3;
                    v0 += 3;
                }
                if (piece->sideMask & 8) {
                    x0 += 3;
                    u0 += 3;
                }
                const float ox = static_cast<float>(piece->cell.x * 44) + block->offset.x;
                const float oy = static_cast<float>(piece->cell.y * 44) + block->offset.y;
                const FRect uv(u0 / size.x, u1 / size.x, v0 / size.y, v1 / size.y);
                // Draws with whatever texture is bound, so solid must be bound at each call; the
                // shine below binds its mask and then puts solid back for the passes that follow.
                auto face = [&]() { Render::DrawFRectUVxywh(ox + x0, oy + y0, x1 - x0, y1 - y0, uv); };
                Render::PushColor(tint);
                face();
                Render::PopColor();
                if (shining) {
                    const float cx = static_cast<float>(piece->cell.x) + 0.5f + block->offset.x / 44.0f;
                    const float cy = static_cast<float>(piece->cell.y) + 0.5f + block->offset.y / 44.0f;
                    auto bright = [&](float x, float y) {
                        // The factor 0.7072136, about 1 over the root of 2, turns the difference
                        // in x - y into the distance from the line. Brightness is 255 on the line,
                        // half of that at 1.75 squares and 0 from 3.5 on, where the clamp stops it
                        // going negative.
                        const float a = (3.5f - std::fabs((x - y - line) * 0.7072136f)) / 3.5f * 255.0f;
                        const auto v = static_cast<std::uint8_t>(math::Round(std::clamp(a, 0.0f, 255.0f)));
                        return Color(v, v, v, v);
                    };
                    set.solidMask->Bind(0, 0);
                    Render::device->SetBlendMode(kAdditive);
                    // Brightness is taken at the four corners of the full square, slide included,
                    // in the order ColoredQuad expects, and is blended across the trimmed face.
                    ColoredQuad(ox + x0, oy + y0, ox + x1, oy + y1, uv, bright(cx - 0.5f, cy - 0.5f),
                                bright(cx + 0.5f, cy - 0.5f), bright(cx - 0.5f, cy + 0.5f), bright(cx + 0.5f, cy + 0.5f));
                    Render::device->SetBlendMode(kNormal);
                    solid->Bind(0, 0);
                }
                auto additive = [&](float alpha) {
                    Render::device->SetBlendMode(kAdditive);
                    Render::PushAlpha(alpha);
                    face();
                    Render::PopAlpha();
                    Render::device->SetBlendMode(kNormal);
                };
                if (glowing)
                    additive(glow.GetValue() * 0.5f);
                if (block->hover)
                    additive(kHoverAlpha);
            }
    }

    // Draws one outline layer for all blocks. With hoverPass set, a hovered block is drawn a
    // second time additively, which lights up its outline along with its face.
    auto outlines = [&](Render::Texture* texture, const OutlinePieces::InnerCorners& corners, bool hoverPass) {
        if (!texture)
            return;
        texture->Bind(0, 0);
        for (const auto& block : blocks) {
            const int passes = hoverPass && block->hover ? 2 : 1;
            for (int pass = 0; pass < passes; ++pass) {
                if (pass == 1) {
                    Render::device->SetBlendMode(kAdditive);
                    Render::PushAlpha(kHoverAlpha);
                }
                for (const auto& piece : block->pieces) {
                    At at(static_cast<float>(piece->cell.x * 44 + 22) + block->offset.x,
                          static_cast<float>(piece->cell.y * 44 + 22) + block->offset.y);
                    OutlinePieces::Draw(*texture, piece->cornerMask, corners);
                }
                if (pass == 1) {
                    Render::PopAlpha();
                    Render::device->SetBlendMode(kNormal);
                }
            }
        }
    };
    // Shadows of all blocks come before the first outline, so no block's shadow covers the outline
    // of another. The tint applies to the outlines but not to the shadows.
    outlines(set.scopeShadow, ShadowCorners(), false);
    Render::PushColor(tint);
    outlines(set.scope, ScopeCorners(), true);
    Render::PopColor();
}

// Does not test visible; BlocksPuzzles::Draw does that before the call. The blocks' effects are
// drawn without a shift, while the puzzle's own container is moved to the area's corner and
// appears only when hintAlpha is above 0.
void BlocksPuzzle::DrawEffects()
{
    for (const auto& block : blocks)
        block->effects.Draw();
    if (hintAlpha <= 0)
        return;
    Render::PushAlpha(hintAlpha);
    {
        At at(static_cast<float>(area.x * 44 + 20), static_cast<float>(area.y * 44));
        effects.Draw();
    }
    Render::PopAlpha();
}

void BlocksPuzzles::DrawAll()
{
    const Color tint(255, 255, 255, 255);
    for (const auto& puzzle : puzzles)
        puzzle->Draw(tint);
    GameInfo* info = GameField::Info();
    // In play drawing ends here. The overlay needs developer mode, edit mode and the blocks tool
    // to be the selected one.
    if (!field || !info || !info->IsDeveloperMode() || !field->editMode || field->editTool != kTool)
        return;
    DrawEditorOverlay();
    const BlocksDragState& drag = BlocksDragState::Get();
    // The held pair is shared by the whole program, so both numbers are checked against this
    // field's lists before they are used as indices; -1 means nothing is held.
    if (drag.draggedPuzzle >= 0 && drag.draggedPuzzle < static_cast<int>(puzzles.size())) {
        const BlocksPuzzle& puzzle = *puzzles[static_cast<std::size_t>(drag.draggedPuzzle)];
        if (drag.draggedBlock >= 0 && drag.draggedBlock < static_cast<int>(puzzle.blocks.size()))
            puzzle.blocks[static_cast<std::size_t>(drag.draggedBlock)]->DrawDragVectors();
    }
}

void BlocksPuzzles::Draw(FeatureDrawPass pass)
{
    switch (pass) {
    case FeatureDrawPass::Main:
        DrawAll();
        break;
    case FeatureDrawPass::Effects:
        for (const auto& puzzle : puzzles)
            if (puzzle->visible)
                puzzle->DrawEffects();
        break;
    default:
        break;
    }
}
