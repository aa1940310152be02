// How a square draws its chip, stone, debris, ice and earth hits, and the
// earth contour pieces round a grid corner.

#include <cmath>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "game/field/ChipAtlas.h"
#include "game/field/FieldShaders.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/field/SquareTextures.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265f;

// Shared time base of the highlight and pulse sines, so squares throb in step. With no current
// field it stands at 0, which holds the highlight at the middle of its range, alpha 0.31.
float FieldClock()
{
    const GameField* field = GameField::Current();
    return field ? field->fieldTime : 0.0f;
}

void Bind(Render::Texture* texture)
{
    if (texture)
        texture->Bind(0, 0);
}

// The break frames of a cell sheet: frame f (0..2) of u = time x 2 / (1/3),
// with the fraction r that cross-fades it over the one before.
void BreakFrame(float time, int& frame, float& fraction)
{
    // Six frames a second: time 0.25 gives u = 1.5, so frame 1 at fraction 0.5, half blended over
    // frame 0.
    const float u = time * 2.0f / 0.33333334f;
    frame = static_cast<int>(std::floor(u));
    fraction = u - static_cast<float>(frame);
    // From 0.5 s on (u = 3) the last frame stays at full strength, so the column never runs past
    // the three frames.
    if (frame > 2) {
        frame = 2;
        fraction = 1.0f;
    }
    if (frame < 0) {
        frame = 0;
        fraction = 0.0f;
    }
}

// Cell (column, row) of a 44-pixel sheet with rows counted from its bottom.
FRect SheetCell(const Render::Texture* texture, int column, int row)
{
    const IRect a = texture->GetAllocatedRect();
    // Rows are counted within the image's own height, while texture coordinates are fractions of
    // the allocated size. For a height of 256, row 0 starts at 256 - 44 = 212 and row 1 at 168.
    const float h = static_cast<float>(texture->GetRect().height);
    const float w = static_cast<float>(a.width), ah = static_cast<float>(a.height);
    const float y0 = h - static_cast<float>(row) * 44.0f - 44.0f;
    return FRect(static_cast<float>(column) * 44.0f / w, static_cast<float>(column + 1) * 44.0f / w, y0 / ah,
                 (y0 + 44.0f) / ah);
}

}  // namespace

int Square::BreakRow() const
{
    // The remainder takes the sign of the sum, as the sheets were laid out for.
    return (chip + row + col) % 4;
}

// Shared body of DrawBase and DrawChip. The order is the layering: highlight, then debris, sign or
// chip, then ice on top. Stone returns early, so a stone square shows neither highlight nor ice.
// Debris is tested before withChip and so appears in both passes.
void Square::DrawFrame(bool withChip)
{
    if (bonusItem >= 0 || noChip || invisible)
        return;
    if (stone) {
        Render::PushAlpha(alpha);
        DrawStone();
        Render::PopAlpha();
        return;
    }
    const FPoint p(position.x + shiftX + offset.x, position.y + shiftY + offset.y);
    DrawHighlight(p);
    SquareTextures& t = GetSquareTextures();
    if (chip == kDebrisChip) {
        if (t.externs) {
            Render::PushAlpha(alpha);
            FRect uv = AtlasCellUV(t.externs, debrisCell);
            uv.yStart = std::clamp(uv.yStart, 0.0f, 1.0f);
            uv.yEnd = std::clamp(uv.yEnd, 0.0f, 1.0f);
            // Swapping the horizontal edges mirrors the image without a second atlas cell.
            if (debrisMirrored)
                std::swap(uv.xStart, uv.xEnd);
            Bind(t.externs);
            Render::DrawRectUVRef(IRect(static_cast<int>(p.x), static_cast<int>(p.y), 44, 44), uv);
            Render::PopAlpha();
        }
    } else if (!withChip) {
        if (preinstalled)
            DrawChipImage(21, p);
    } else if (chip >= 0) {
        const float glintWidth = glintLoop ? 3.0f : 3.5f;
        const float glintAlpha = glintLoop ? 150.0f : 80.0f;
        const Color glintColour = glintLoop ? Color(255, 200, 255) : Color(255, 255, 255);
        // vanish counts only while chipsVanish is set or reshuffling is nonzero; otherwise a value
        // below 1 is ignored and the chip is drawn whole.
        if (vanish == 1.0f || (!chipsVanish && reshuffling == 0.0f)) {
            DrawChipImage(chip, p);
            if (glint)
                DrawGlint(glintWidth, glintTime, glintAlpha, glintColour, p);
        } else {
            Render::device->PushMatrix();
            // Shrinks about the square's centre: move the origin there, scale, then step back half
            // a cell. The factor is 1 at vanish 1, about 0.29 at 0.5 and 0 at 0.
            Render::device->Translate(math::Vector3(p.x + 22.0f, p.y + 22.0f, 0.0f));
            Render::device->ScaleUniform(1.0f - std::cos(vanish * kPi / 2.0f));
            Render::device->Translate(math::Vector3(-22.0f, -22.0f, 0.0f));
            DrawChipImage(chip, FPoint(0, 0));
            if (glint)
                DrawGlint(glintWidth, glintTime, glintAlpha, glintColour, FPoint(0, 0));
            Render::device->PopMatrix();
        }
    }
    // Outside the chip branches, so ice also covers a square without a chip. DrawIce draws at the
    // origin, hence the translation.
    if (ice >= 1) {
        Render::PushAlpha(alpha);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
        DrawIce();
        Render::device->PopMatrix();
        Render::PopAlpha();
    }
}

void Square::DrawBase() { DrawFrame(false); }

void Square::DrawChip() { DrawFrame(true); }

void Square::DrawChipImage(int id, const FPoint& p)
{
    SquareTextures& t = GetSquareTextures();
    if (!t.chips)
        return;
    const FRect uv = ChipCellUV(id);
    Bind(t.chips);
    if (alpha < 1.0f) {
        Render::PushAlpha(alpha);
        Render::DrawFRectUVxywh(p.x, p.y, 44.0f, 44.0f, uv);
        Render::PopAlpha();
    } else {
        Render::DrawFRectUVxywh(p.x, p.y, 44.0f, 44.0f, uv);
    }
    // A second, additive pass of the same cell, swinging about once a second. The blend mode must
    // return to alpha, or whatever is drawn next would be added too.
    if (pulse) {
        const float a = std::sin(FieldClock() * 6.0f) * 0.5f + 0.5f;
        Render::PushAlpha(math::Lerp(0.125f, 0.5f, a));
        Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
        Render::DrawFRectUVxywh(p.x, p.y, 44.0f, 44.0f, uv);
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
        Render::PopAlpha();
    }
}

// Draws at the current transform's origin; the square's own position, alpha and pulse play no
// part, so the caller sets those up.
void Square::DrawChipCell(int id)
{
    SquareTextures& t = GetSquareTextures();
    if (!t.chips)
        return;
    Bind(t.chips);
    Render::DrawFRectUVxywh(0.0f, 0.0f, 44.0f, 44.0f, ChipCellUV(id));
}

void Square::DrawHighlight(const FPoint& p)
{
    // Debris is chip 32 and passes this test, so it can be highlighted; an empty square cannot.
    if (!highlight || chip < 0)
        return;
    const float a = std::sin(FieldClock() * 6.0f);
    Render::PushAlpha(math::Lerp(0.12f, 0.5f, a * 0.5f + 0.5f));
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    // The glow is a flat rectangle in the current colour. Texturing has to be back on before the
    // chip is drawn over it.
    Render::device->EnableTexturing(false);
    Render::DrawFRect(p.x, p.y, 44.0f, 44.0f);
    Render::device->EnableTexturing(true);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PopAlpha();
}

// Redraws the chip's cell additively as 2 x 2 quads whose nine vertices brighten in turn, so a
// band of light runs from the corner at p to the opposite one. The cell comes from chip, not from
// a parameter, so chip must be a valid id here.
void Square::DrawGlint(float w, float t, float maxAlpha, const Color& colour, const FPoint& p)
{
    SquareTextures& textures = GetSquareTextures();
    if (!textures.chips)
        return;
    // Colour and alpha both texture x vertex, as the shine uses.
    textures.chips->Bind(0, 0x0202);
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    const FRect cell = ChipCellUV(chip);
    auto vertexColour = [&](int gx, int gy) {
        const float d = static_cast<float>(gx + gy);
        // Vertices on diagonal d = 0 .. 4 lag by d x w / 8, and s runs from 0 to 1 once. With w =
        // 3.5 the first corner peaks at t = 0.14; the last one starts at t = 0.5 and is dark again
        // at about 0.79.
        const float s = std::clamp(w * t - d * 0.25f * (w / 2.0f), 0.0f, 1.0f);
        const float sine = std::sin(kPi * s);
        // At s = 1 the sine of the rounded pi can fall just below zero; it is cut to 0 before the
        // conversion to a byte.
        const float a = sine <= 0.0f ? 0.0f : (sine >= 1.0f ? maxAlpha : maxAlpha * sine);
        return Color(colour.r, colour.g, colour.b, static_cast<std::uint8_t>(std::clamp(a, 0.0f, 255.0f)));
    };
    const float du = (cell.xEnd - cell.xStart) / 2.0f, dv = (cell.yEnd - cell.yStart) / 2.0f;
    for (int gx = 0; gx < 2; ++gx)
        for (int gy = 0; gy < 2; ++gy) {
            const float x0 = p.x + 22.0f * static_cast<float>(gx), y0 = p.y + 22.0f * static_cast<float>(gy);
            const float u0 = cell.xStart + du * static_cast<float>(gx), v0 = cell.yStart + dv * static_cast<float>(gy);
            Render::DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x0 + 22.0f, y0, 0),
                                    math::Vector3(x0, y0 + 22.0f, 0), math::Vector3(x0 + 22.0f, y0 + 22.0f, 0),
                                    vertexColour(gx, gy), vertexColour(gx + 1, gy), vertexColour(gx, gy + 1),
                                    vertexColour(gx + 1, gy + 1), u0, u0 + du, v0, v0 + dv);
        }
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    // Back to the mode the other draws bind with, or the glint's combine would stay on the chip
    // texture.
    textures.chips->Bind(0, 0);
}

// Draws a 52 x 52 image that reaches 4 pixels beyond the cell on each side. With the shader built,
// a second set of texture coordinates is turned according to the mouse; otherwise the same image
// is drawn plain.
void Square::DrawStone()
{
    SquareTextures& t = GetSquareTextures();
    if (!t.stone)
        return;
    const float px = position.x + offset.x + shiftX, py = position.y + offset.y + shiftY;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(px, py, 0.0f));
    const IRect a = t.stone->GetAllocatedRect();
    // stoneCell counts from 1: the default 41 covers pixels 40 x 52 = 2080 to 2132 across the
    // sheet.
    const FRect cell(static_cast<float>((stoneCell - 1) * 52) / static_cast<float>(a.width),
                     static_cast<float>(stoneCell * 52) / static_cast<float>(a.width), 0.0f,
                     52.0f / static_cast<float>(a.height));
    Render::ShaderProgram* shader = t.stoneShader;
    if (IsShaderBuilt(shader)) {
        const GameField* field = GameField::Current();
        const FPoint sc = field ? field->scroll : FPoint(0, 0);
        const IPoint mouse = Core::Input::GetMousePos();
        // The vector from the mouse to the square's centre. The field position is first brought to
        // the screen, view origin added and scroll taken off, so both ends use the same
        // coordinates.
        const float vx = static_cast<float>(FieldViewRect.x) + px + 22.0f - sc.x - static_cast<float>(mouse.x);
        const float vy = static_cast<float>(FieldViewRect.y) + py + 22.0f - sc.y - static_cast<float>(mouse.y);
        float angle = 0.0f;
        // The turn is 135 degrees less the vector's direction, brought into one full circle. A
        // mouse straight to the left gives direction 0 and a turn of 135 degrees. Exactly on the
        // centre there is no direction and the turn stays 0.
        if (vx != 0.0f || vy != 0.0f) {
            angle = std::atan2(0.7072136f, -0.7072136f) - std::atan2(vy, vx);
            while (angle < 0.0f)
                angle += 2.0f * kPi;
            while (angle >= 2.0f * kPi)
                angle -= 2.0f * kPi;
        }
        const float c = std::cos(angle), s = std::sin(angle);
        auto turn = [&](float u, float v) {
            const float du = u - 0.5f, dv = v - 0.5f;
            return FPoint(0.5f + du * c - dv * s, 0.5f + du * s + dv * c);
        };
        // Read after the translation above, so that the matrix handed to the shader already holds
        // the stone's place.
        const math::Matrix m = Render::device->GetWorldViewProjectionMatrix();
        shader->SetVertexConstant("mModelViewProj", &m.m[0][0], 16);
        Render::device->BindShader(shader);
        t.stone->Bind(0, 0);
        if (t.stoneReflection)
            t.stoneReflection->Bind(1, 0);
        if (t.stoneHighlight)
            t.stoneHighlight->Bind(2, 0);
        Render::DrawQuadStatic(-4.0f, -4.0f, 52.0f, 52.0f, FPoint(cell.xStart, cell.yStart), FPoint(cell.xEnd, cell.yStart),
                               FPoint(cell.xStart, cell.yEnd), FPoint(cell.xEnd, cell.yEnd), turn(0, 0), turn(1, 0),
                               turn(0, 1), turn(1, 1));
        // The shader and the two extra texture units are released so that later plain draws do not
        // run with them.
        Render::device->BindShader(nullptr);
        Render::device->BindTexture(nullptr, 1, 0);
        Render::device->BindTexture(nullptr, 2, 0);
    } else {
        Bind(t.stone);
        Render::DrawFRectUVxywh(-4.0f, -4.0f, 52.0f, 52.0f, cell);
    }
    Render::device->PopMatrix();
}

void Square::DrawIce()
{
    SquareTextures& t = GetSquareTextures();
    if (ice < 1 || !t.ice)
        return;
    const IRect a = t.ice->GetAllocatedRect();
    const float h = static_cast<float>(t.ice->GetRect().height);
    const float aw = static_cast<float>(a.width), ah = static_cast<float>(a.height);
    Bind(t.ice);
    // The whole cover, 4 pixels over each edge of the square; it stays underneath while the break
    // frames play.
    Render::DrawFRectUVxywh(-4.0f, -4.0f, 52.0f, 52.0f, FRect(172.0f / aw, 224.0f / aw, (h - 92.0f) / ah, (h - 40.0f) / ah));
    if (!iceBreaking)
        return;
    int frame;
    float r;
    BreakFrame(iceBreakTime, frame, r);
    const int v = BreakRow();
    // Cross-fade: the frame before leaves at 1 - r while the current one arrives at r. Frame 0 has
    // none before it and simply fades in.
    if (frame > 0) {
        Render::PushAlpha(1.0f - r);
        Render::DrawFRectUVxywh(0.0f, 0.0f, 44.0f, 44.0f, SheetCell(t.ice, frame - 1, v));
        Render::PopAlpha();
    }
    Render::PushAlpha(r);
    Render::DrawFRectUVxywh(0.0f, 0.0f, 44.0f, 44.0f, SheetCell(t.ice, frame, v));
    Render::PopAlpha();
}

void Square::DrawEarthBreak(Render::Texture* texture)
{
    // While the time is still negative the break shows nothing.
    if (!earthBreaking || earthBreakTime < 0.0f || !texture)
        return;
    int frame;
    float r;
    BreakFrame(earthBreakTime, frame, r);
    // Both shares come from the same whole number, so the two alphas add up to 255 / 255.
    const int a = math::LerpInt(0, 255, r);
    const int v = BreakRow();
    Bind(texture);
    // Placed by col and row, not by position or the shifts: the hit stays on its cell while the
    // chip moves or falls.
    const float x = static_cast<float>(col * 44), y = static_cast<float>(row * 44);
    if (frame > 0) {
        Render::PushAlpha(static_cast<float>(255 - a) / 255.0f);
        Render::DrawFRectUVxywh(x, y, 44.0f, 44.0f, SheetCell(texture, frame - 1, v));
        Render::PopAlpha();
    }
    Render::PushAlpha(static_cast<float>(a) / 255.0f);
    Render::DrawFRectUVxywh(x, y, 44.0f, 44.0f, SheetCell(texture, frame, v));
    Render::PopAlpha();
}

void DrawBorderPiece(int piece, int x, int y)
{
    if (piece < 0 || piece >= 12)
        return;
    const BorderPiece& p = BorderPieces()[static_cast<std::size_t>(piece)];
    // Slots are empty before BuildBorderPieces and after ClearBorderPieces; they draw nothing.
    if (p.rect.width <= 0 || p.rect.height <= 0)
        return;
    Render::DrawRectUVRef(IRect(p.rect.x + x, p.rect.y + y, p.rect.width, p.rect.height), p.uv);
}

void DrawBorderCorner(int e0, int e1, int e2, int e3, int x, int y)
{
    // Indexed by which squares reach the level: e0 adds 1, e1 2, e2 4, e3 8. With none (0) or all
    // four (15) there is no edge. The diagonal pairs 6 and 9 take the two pieces their squares
    // would have alone, as 6 = 4 (PieceA) + 2 (PieceD). -1 marks an unused place.
    static const int kPieces[16][2] = {
        {-1, -1},         {PieceC, -1}, {PieceD, -1}, {PieceK, -1}, {PieceA, -1},     {PieceJ, -1},
        {PieceA, PieceD}, {PieceF, -1}, {PieceB, -1}, {PieceB, PieceC}, {PieceI, -1}, {PieceE, -1},
        {PieceL, -1},     {PieceH, -1}, {PieceG, -1}, {-1, -1}};
    // One contour per level, so steps of height nest: levels 2, 1, 0, 0 give mask 3 (PieceK) at
    // level 1, mask 1 (PieceC) at level 2 and nothing at level 3.
    for (int i = 1; i <= 3; ++i) {
        const int m = (e0 >= i ? 1 : 0) + (e1 >= i ? 2 : 0) + (e2 >= i ? 4 : 0) + (e3 >= i ? 8 : 0);
        for (int piece : kPieces[m])
            if (piece >= 0)
                DrawBorderPiece(piece, x, y);
    }
}
