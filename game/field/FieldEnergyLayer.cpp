// The energy layers (animated fill and the glowing parts) and the bonus items
// lying on squares.

#include <algorithm>
#include <cmath>

#include "game/field/ChipAtlas.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/FieldShaders.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"

namespace {

// Halves round away from zero, so 2.5 becomes 3 and not 2.
int Nearest(float x) { return static_cast<int>(std::lround(x)); }

// Gives the smallest power of two that is not below n: 800 becomes 1024, 512 stays 512, and 1 or
// less gives 1.
int NextPow2(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The source rectangle u, v, uw, vh is in texels and is divided by the allocated size aw x ah to
// get texture coordinates. The target is read back from `position` after MapUVRect and cut to
// whole pixels.
void DrawMappedRect(float x, float y, float w, float h, float u, float v, float uw, float vh, float aw, float ah)
{
    FRect position(x, x + w, y, y + h);
    FRect uv(u / aw, (u + uw) / aw, v / ah, (v + vh) / ah);
    Render::device->MapUVRect(position, uv);
    Render::DrawRectUVRef(IRect(static_cast<int>(position.xStart), static_cast<int>(position.yStart),
                                static_cast<int>(position.xEnd - position.xStart),
                                static_cast<int>(position.yEnd - position.yStart)),
                          uv);
}

}  // namespace

// Only the fraction of the phase counts, so the result stays within 0 .. 31 and the animation
// wraps: 1.25 gives 7.75, hence frame 8. Taking the floor makes negative phases wrap as well.
int GameField::EnergyFrameIndex(float t2) { return Nearest((t2 - std::floor(t2)) * 31.0f); }

// Draws one layer in two steps, first the fill of the squares and then the moving parts above it.
// With the haze on, both steps run between BeginHaze and EndHaze.
void GameField::DrawEnergyLayer(int layer)
{
    if (layer < 0 || layer > 1)
        return;
    // Sixteen levels share a set of frames: 0 to 15 use set 0, 16 to 31 set 1, and everything from
    // 48 up stays on set 3.
    const int element = std::clamp(levelNumber / 16, 0, 3);
    Render::Texture* frame = energyCaustics[element][EnergyFrameIndex(energyPhase)];
    const IRect range = GetDrawRange();
    // The haze needs the pass, the shader and a picture for this layer. If one of them is missing,
    // the plain animated frame is drawn instead.
    Render::RenderTargetHolder* hazePicture = hazePass && hazeShader ? HazePicture(layer) : nullptr;
    const bool haze = hazePicture != nullptr;
    if (haze)
        BeginHaze(*hazePicture);
    else if (frame)
        frame->Bind(0, 0);
    // The mask takes the frame's place under the haze; its cells tile the same way.
    Render::Texture* tiles = frame ? frame : (haze ? energyNullMask : nullptr);
    // With neither frame nor mask the fill is left out, but the parts below are still drawn.
    if (tiles) {
        const IRect logical = tiles->GetRect();
        const IRect allocated = tiles->GetAllocatedRect();
        // At least 1, because these sizes serve as divisors and moduli below.
        const int w = std::max(1, logical.width), h = std::max(1, logical.height);
        const float aw = static_cast<float>(std::max(1, allocated.width)), ah = static_cast<float>(std::max(1, allocated.height));
        for (int i = 0; i < range.width; ++i)
            for (int j = 0; j < range.height; ++j) {
                // The draw range counts one ahead of the square coordinates, hence the - 1. The
                // sentinel stands for a position with no square.
                const Square* square = GetSquare(range.x + i - 1, range.y + j - 1);
                if (square == &sentinel || square->energyCount[layer] == 0 || square->invisible)
                    continue;
                const FieldTubePiece* piece = IsBridgeSquare(*square) ? TubePieceOn(*square) : nullptr;
                // On a bridge the two layers cross. With an even rotation layer 0 loses its lower
                // and upper margins and layer 1 its left and right ones; an odd rotation swaps
                // them.
                const bool alongY = piece && piece->rotation % 2 == layer;
                const float fi = static_cast<float>(i), fj = static_cast<float>(j);
                if (square->layerFull[layer]) {
                    float x = static_cast<float>(square->col * 44), y = static_cast<float>(square->row * 44);
                    float sw = 44, sh = 44;
                    // The texture start follows the field position, so neighbouring squares
                    // continue one picture: with a 128 wide tile, column 3 starts at 132 % 128 =
                    // 4.
                    float u = static_cast<float>(square->col * 44 % w), v = static_cast<float>(square->row * 44 % h);
                    if (piece) {
                        // Nine units go from each of two opposite sides, leaving a strip 26 wide.
                        // The texture start moves along with the position so that the picture does
                        // not shift.
                        if (alongY) {
                            y += 9;
                            v += 9;
                            sh -= 18;
                        } else {
                            x += 9;
                            u += 9;
                            sw -= 18;
                        }
                    }
                    // The sine plus 2 lies between 1 and 3, so a fill of 1 is always opaque, while
                    // 0.3 gives 0.3 to 0.9 depending on the square. Neighbours therefore fade in
                    // unevenly.
                    const float a = square->layerFill[layer] * (std::sin(4.5f * fj + 3.0f * fi) + 2.0f);
                    if (a < 1.0f)
                        Render::PushAlpha(a);
                    DrawMappedRect(x, y, sw, sh, u, v, sw, sh, aw, ah);
                    if (a < 1.0f)
                        Render::PopAlpha();
                    continue;
                }
                // A square that is not full is drawn by quarters: the low bit of k picks the right
                // half and the high bit the upper one. For k = 3 in square (2, 1) the corner is
                // (110, 66).
                for (int k = 0; k < 4; ++k) {
                    if (square->quadrantCount[layer][k] == 0)
                        continue;
                    const int qx = (2 * square->col + k % 2) * 22, qy = (2 * square->row + k / 2) * 22;
                    float x = static_cast<float>(qx), y = static_cast<float>(qy), sw = 22, sh = 22;
                    float u = static_cast<float>(qx % w), v = static_cast<float>(qy % h);
                    if (piece) {
                        // Each quarter is trimmed only on its outer side. The lower or left ones
                        // also move by 9, the others just get shorter, so together they form the
                        // same 26 wide strip as a full square.
                        if (alongY) {
                            if (k < 2) {
                                y += 9;
                                v += 9;
                            }
                            sh -= 9;
                        } else {
                            if (k % 2 == 0) {
                                x += 9;
                                u += 9;
                            }
                            sw -= 9;
                        }
                    }
                    const float a = square->quadrantFill[layer][k] * (std::sin(3.5f * fj + 8.0f * fi) + 2.0f);
                    if (a < 1.0f)
                        Render::PushAlpha(a);
                    DrawMappedRect(x, y, sw, sh, u, v, sw, sh, aw, ah);
                    if (a < 1.0f)
                        Render::PopAlpha();
                }
            }
    }
    // The parts.
    Render::Texture* partPicture = Tex("#EnergyPart");
    if (!partPicture) {
        // BeginHaze has already bound the shader, so this early way out has to end it too.
        if (haze)
            EndHaze();
        return;
    }
    if (haze) {
        // Under the haze the part picture replaces the mask at stage 3, while stage 0 keeps the
        // haze picture.
        partPicture->Bind(3, 0);
        SetShaderMatrix(hazeShader);
    } else {
        partPicture->Bind(0, 0);
    }
    // A part reaches 9 units from its centre, so a margin of 20 drops only parts that lie wholly
    // outside the view.
    const float left = scroll.x - 20.0f, right = scroll.x + static_cast<float>(FieldViewRect.width) + 20.0f;
    const float bottom = scroll.y - 20.0f, top = scroll.y + static_cast<float>(FieldViewRect.height) + 20.0f;
    int count = 0;
    // Made on the first draw: a field that is never drawn needs none.
    if (energyPartVertices.size() < static_cast<std::size_t>(kVertexCount))
        energyPartVertices.resize(static_cast<std::size_t>(kVertexCount));
    const int blend = Render::device->GetBlendMode();
    // Under these two modes a pixel with alpha 0 changes nothing. In another mode it might, so
    // there the faded parts are still drawn.
    const bool fadedPartsVanish = blend == Render::BLEND_ALPHA || blend == Render::BLEND_ADDITIVE;
    for (const EnergyPart& part : energyParts.parts) {
        if (!part.alive || part.layer != layer)
            continue;
        // Written as a negated test, so a part whose position is not a number is dropped as well.
        if (!(part.drawX > left && part.drawX < right && part.drawY > bottom && part.drawY < top))
            continue;
        // Part positions count tenths of a square, so subY = 47 is row 4. Negative values need the
        // explicit -1, since -5 / 10 is 0 and would land on the board.
        const Square* square = GetSquare(part.SquareCol(), part.subY >= 0 ? part.subY / 10 : -1);
        if (square->invisible)
            continue;
        // The quarter is numbered like k above: subX = 37 and subY = 12 leave 7 and 2, which gives
        // q = 1, the lower right one.
        const int q = (part.subX % 10 >= 5 ? 1 : 0) + (part.subY % 10 >= 5 ? 2 : 0);
        const float e = std::min(1.0f, square->quadrantFill[layer][q]);
        // Parts fade as the fill beneath them grows: a value of 200 over a quarter filled to 0.25
        // gives alpha 150.
        const int alpha = std::clamp(Nearest((1.0f - e) * part.value), 0, 255);
        // A part faded out over a full quarter leaves every pixel as it was.
        if (alpha == 0 && fadedPartsVanish)
            continue;
        // The part's value also picks its colour. The palette's own alpha does not enter the
        // vertex colour; it serves as the mask factor under the haze.
        const Color& p = energyPalette[std::clamp(Nearest(part.value), 0, 255)];
        const std::uint32_t colour = static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(p.r) << 16 |
                                     static_cast<std::uint32_t>(p.g) << 8 | p.b;
        const float x = part.drawX, y = part.drawY;
        if (haze) {
            const float factor = static_cast<float>(p.a) / 255.0f;
            const float mask[4] = {factor, factor, factor, factor};
            hazeShader->SetPixelConstant("mask_factor", mask, 4);
            hazeShader->SetVertexConstant("mask_factor", mask, 4);
        }
        // With post effects on, each part is drawn at once, with the mask factor just set.
        // Otherwise the parts gather in the vertex array and go out in one call after the loop.
        if (postEffectsOn) {
            const Render::Vertex quad[4] = {{x - 9, y + 9, 0, colour, 0, 1},
                                            {x + 9, y + 9, 0, colour, 1, 1},
                                            {x - 9, y - 9, 0, colour, 0, 0},
                                            {x + 9, y - 9, 0, colour, 1, 0}};
            Render::device->DrawQuadVertices(quad);
            continue;
        }
        // Six vertices per part, so the third part fills entries 12 to 17. The array's
        // kVertexCount must cover six times the parts one layer can show.
        Render::Vertex* v = &energyPartVertices[static_cast<std::size_t>(count) * 6];
        // Two triangles sharing the diagonal from upper left to lower right, both wound
        // counter-clockwise with y up.
        v[0] = {x - 9, y - 9, 0, colour, 0, 0};
        v[1] = {x + 9, y - 9, 0, colour, 1, 0};
        v[2] = {x - 9, y + 9, 0, colour, 0, 1};
        v[3] = {x - 9, y + 9, 0, colour, 0, 1};
        v[4] = {x + 9, y - 9, 0, colour, 1, 0};
        v[5] = {x + 9, y + 9, 0, colour, 1, 1};
        ++count;
    }
    if (!postEffectsOn && count > 0)
        Render::device->DrawTriangles(energyPartVertices.data(), count * 6);
    if (haze)
        EndHaze();
}

// Sets the shader's constants, binds it, and fills stage 0 with the picture, 1 with the
// distortion, 2 with the noise and 3 with the empty mask. Each call needs an EndHaze after the
// drawing.
void GameField::BeginHaze(Render::RenderTargetHolder& picture)
{
    const float t2 = energyPhase;
    const float time[4] = {t2, t2, t2, t2};
    const FPoint o = mapForBook ? FPoint(moverOffset.x / zoom, moverOffset.y / zoom) : FPoint(0, 0);
    // Without a distortion texture a size of 1 x 1 keeps the reciprocals below valid.
    const IRect distortion = hazeDistortion ? hazeDistortion->GetAllocatedRect() : IRect(0, 0, 1, 1);
    const float offsets[4] = {scroll.x + static_cast<float>(FieldViewRect.x) - o.x,
                              scroll.y + static_cast<float>(FieldViewRect.y) - o.y,
                              1.0f / static_cast<float>(std::max(1, distortion.width)),
                              1.0f / static_cast<float>(std::max(1, distortion.height))};
    int wt = FieldViewRect.width, ht = FieldViewRect.height;
    // On a device limited to power of two textures the sizes are rounded up, so an 800 x 600 view
    // counts as 1024 x 1024.
    if (Render::device->NeedsPow2Textures()) {
        wt = NextPow2(wt);
        ht = NextPow2(ht);
    }
    const float dimensions[4] = {static_cast<float>(wt) / zoom, static_cast<float>(ht) / zoom, 0, 0};
    // The fill is drawn with a mask factor of zero; DrawEnergyLayer sets a factor of its own for
    // each part later.
    const float noMask[4] = {0, 0, 0, 0};
    Render::ShaderProgram* shader = hazeShader;
    // Sends four floats to both the vertex and the pixel stage, so `data` must point at no fewer
    // than four. The three colours lie one after another in energyShaderColours, at 0, 4 and 8.
    auto set = [shader](const char* name, const float* data) {
        shader->SetVertexConstant(name, data, 4);
        shader->SetPixelConstant(name, data, 4);
    };
    set("time", time);
    set("offsets", offsets);
    set("dimensions", dimensions);
    SetShaderMatrix(shader);
    set("min_color", &energyShaderColours[0]);
    set("max_color", &energyShaderColours[4]);
    set("back_color", &energyShaderColours[8]);
    set("mask_factor", noMask);
    Render::device->BindShader(shader);
    picture.Bind(0);
    if (hazeDistortion)
        hazeDistortion->Bind(1, 0);
    if (noiseVolume)
        Render::device->BindVolumeTexture(noiseVolume, 2, 0);
    if (energyNullMask)
        energyNullMask->Bind(3, 0);
}

void GameField::EndHaze()
{
    Render::device->BindShader(nullptr);
    // The next bind at stage 0 empties stages 1 to 3 again.
    Render::device->ClearBoundFlags();
}

float GameField::ExternArrowDistance(float time, int i, float spread, float c)
{
    return std::fabs(std::sin(2.0f * time + static_cast<float>(i))) * (2.0f * spread + 3.0f) + (2.0f * spread + c);
}

// Draws around the origin, so the caller has to move the matrix to the square's centre first.
void GameField::DrawSquareExtern(int kind, float spread)
{
    Render::Texture* sheet = Tex("#SquareExterns");
    if (!sheet || kind < 0 || kind > 7)
        return;
    struct Arrow {
        int cell;
        float dx, dy;
    };
    struct Kind {
        int base;
        std::vector<Arrow> arrows;
        float c;
        int top;
    };
    // The diagonal arrows' share on each axis, so that they travel as far as the straight ones.
    const float d = 0.70710677f;
    // Built once, on the first call. Each row holds the base cell, the arrows with their cell and
    // direction, the arrows' resting distance and the top cell.
    static const Kind kKinds[8] = {
        {25, {{27, 0, 1}, {28, d, d}, {29, 1, 0}, {30, d, -d}, {31, 0, -1}, {32, -d, -d}, {33, -1, 0}, {34, -d, d}}, 17, 26},
        {15, {{17, 1, 0}, {18, -1, 0}}, 13, 16},
        {5, {{7, 0, 1}, {8, 1, 0}, {9, -1, 0}, {10, 0, -1}}, 13, 6},
        {20, {{22, 0, 1}, {23, 0, -1}}, 13, 21},
        {20, {{7, 0, 1}}, 13, 21},
        {15, {{8, 1, 0}}, 13, 16},
        {15, {{9, -1, 0}}, 13, 16},
        {20, {{10, 0, -1}}, 13, 21}};
    const Kind& k = kKinds[kind];
    sheet->Bind(0, 0);
    Render::DrawFRectUVxywh(-22, -22, 44, 44, AtlasCellUV(sheet, k.base));
    // The arrows go between the base and the top picture, so they seem to slide out from under the
    // top.
    for (std::size_t i = 0; i < k.arrows.size(); ++i) {
        const Arrow& a = k.arrows[i];
        // Kinds 4 to 7 show one arrow of kind 2 alone and take that arrow's phase: kind 5 uses
        // cell 8 with phase 1, just as the second arrow of kind 2 does.
        const int phase = kind >= 4 ? kind - 4 : static_cast<int>(i);
        const float dist = ExternArrowDistance(fieldTime, phase, spread, k.c);
        Render::DrawFRectUVxywh(-22 + a.dx * dist, -22 + a.dy * dist, 44, 44, AtlasCellUV(sheet, a.cell));
    }
    Render::DrawFRectUVxywh(-22, -22, 44, 44, AtlasCellUV(sheet, k.top));
}

void GameField::DrawSquareExterns()
{
    const IRect range = GetDrawRange();
    Render::Texture* ray = Tex("#Ray");
    ForEachInRange(range, [&](int x, int y) {
        const Square* square = GetSquare(x - 1, y - 1);
        // Kind 0 is a real item, so only negative values mean none. Leaving here, before the push,
        // keeps the matrix stack balanced.
        if (square == &sentinel || square->bonusItem < 0)
            return;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(square->position.x + 22.0f, square->position.y + 22.0f, 0.0f));
        Render::PushAlpha(square->alpha);
        // An energy count of 50 gives 0.5, which pushes the arrows outward and also sets how
        // strong the rays are.
        const float spread = static_cast<float>(square->energyCount[0]) / 100.0f;
        DrawSquareExtern(square->bonusItem, spread);
        Render::PopAlpha();
        if (square->glow > 0.1f && ray) {
            ray->Bind(0, 0);
            Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
            // The flash time counts only while the square flashes. As it grows from 0 to 1 the
            // rays get up to twice as large and fade out.
            const float t = fieldTime, g = square->flashing ? square->flashTime : 0.0f, s = square->glowPhase;
            // Eight rays, each with its own mix of sines from n, so that they turn and stretch
            // independently without any stored state.
            for (int n = 0; n < 8; ++n) {
                const float fn = static_cast<float>(n);
                const float a1 = std::sin((0.03f * fn + 0.04f) * t);
                const float angle = std::sin(3.0f * fn + 0.1f * t) * 360.0f * a1 + std::sin(10.0f * fn + 0.1f * t) * 120.0f;
                const float w = s * (g + 1.0f);
                const float sx = (std::sin(fn + t) * 0.4f * std::sin(0.7f * t + 3.0f - 2.0f * fn) + 0.8f) * w;
                const float sy = (std::sin(0.54f * t + 2.0f + 4.0f * fn) * 0.4f * std::sin(0.34f * t - fn) + 0.8f) * w;
                const float ox = std::cos(angle * 3.14159f / 180.0f) * 1.5f + std::sin(t) * 0.75f + 2.0f;
                const float oy = std::sin(angle * 3.14159f / 180.0f) * 1.5f * 0.75f * std::cos(t + 3.0f) - 2.0f;
                const int base = Nearest(spread * 255.0f);
                const float kk = std::sin(g * 3.14159f / 2.0f);
                // With spread 0.5 the base is 128. Halfway through a flash kk is about 0.707,
                // which takes off 90 and leaves 38.
                const int alpha = kk <= 0.0f ? base : (kk >= 1.0f ? 0 : base - static_cast<int>(kk * static_cast<float>(base)));
                Render::device->PushMatrix();
                Render::device->Translate(math::Vector3(ox, oy, 0.0f));
                Render::device->Scale(sx, sy, 1.0f);
                Render::device->Rotate(math::Vector3(0, 0, 1), angle);
                Render::PushColor(Color(105, 174, 183, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
                // The ray reaches from 8 units behind its origin to 56 in front, so it turns about
                // a point near its root.
                Render::DrawFRectUVxywh(-8, -10, 64, 20, FRect(0, 1, 0, 1));
                Render::PopColor();
                Render::device->PopMatrix();
            }
            // The mode goes back to alpha blending whatever it was before, so code that draws
            // after this must not count on another mode.
            Render::device->SetBlendMode(Render::BLEND_ALPHA);
        }
        Render::device->PopMatrix();
    });
}
