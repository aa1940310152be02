// The rings puzzles' pictures: the stone cover with its exits, the ring
// bodies cut open at their holes with their shading, the connector, the
// glass tubes, the hint and the editor's boxes and texts.

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "game/field/GameField.h"
#include "game/field/features/RingsPuzzles.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DShapes.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kAdditive = 2, kNormal = 0;
const math::Vector3 kAxis(0, 0, 1);

// Atlas cell centres of "#RingsPuzzleSolid" by entry, in texels, v from the bottom.
const FPoint kCellCentre[5] = {FPoint(384, 128), FPoint(384, 128), FPoint(128, 128), FPoint(384, 384),
                               FPoint(128, 384)};

// Holds one pushed matrix for as long as the object lives, so an early return or a continue still
// pops it. Copying is deleted because a copy would pop the same matrix a second time.
struct Pushed {
    Pushed() { Render::device->PushMatrix(); }
    ~Pushed() { Render::device->PopMatrix(); }
    Pushed(const Pushed&) = delete;
    Pushed& operator=(const Pushed&) = delete;
};

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0)); }
void Rotate(float degrees) { Render::device->Rotate(kAxis, degrees); }

// The minimum of 1 keeps all four sizes usable as divisors for texture coordinates. The picture's
// own rect and the allocated rect are asked for separately because the storage of a texture can be
// larger than its picture.
float DrawnWidth(const Render::Texture& t) { return static_cast<float>(std::max(1, t.GetRect().width)); }
float DrawnHeight(const Render::Texture& t) { return static_cast<float>(std::max(1, t.GetRect().height)); }
float AllocatedWidth(const Render::Texture& t) { return static_cast<float>(std::max(1, t.GetAllocatedRect().width)); }
float AllocatedHeight(const Render::Texture& t) { return static_cast<float>(std::max(1, t.GetAllocatedRect().height)); }

// The texture drawn once more, added to what lies under it.
template <class Drawing>
void Additive(float highlight, Drawing draw)
{
    if (highlight <= 0)
        return;
    // The mode goes back to normal afterwards, not to whatever was set before, so callers must be
    // in normal blending when they call this.
    Render::device->SetBlendMode(kAdditive);
    Render::PushAlpha(highlight);
    draw();
    Render::PopAlpha();
    Render::device->SetBlendMode(kNormal);
}

template <class Drawing>
void AtAlpha(float alpha, Drawing draw)
{
    Render::PushAlpha(alpha);
    draw();
    Render::PopAlpha();
}

// The piece of a 256-wide cover under the rectangle, centred on the puzzle.
void CoverPiece(Render::Texture& texture, const IRect& r, float alpha)
{
    // The rectangle is measured from the puzzle's centre, so adding 128 turns it into texels. An
    // arm with x 16 and width 112 takes texels 144 to 256, which are then divided by the allocated
    // width.
    const float w = AllocatedWidth(texture), h = AllocatedHeight(texture);
    AtAlpha(alpha, [&] {
        texture.DrawInRectUV(r, static_cast<float>(r.x + 128) / w, static_cast<float>(r.x + r.width + 128) / w,
                             static_cast<float>(r.y + 128) / h, static_cast<float>(r.y + r.height + 128) / h);
    });
}

// Where the 24-texel glass window starts, for a piece drawn at a (0..360).
float GlassOffset(float a)
{
    // The offset slides from 8 to 1 over the first quarter turn, rests at 1 for the second, climbs
    // back to 8 over the third and rests there for the last. The pieces meet at their borders, so
    // the glass doesn't jump while a ring turns. At 45 degrees the offset is 8 - 3.5 = 4.5.
    if (a <= 0)
        return 8;
    if (a < 90)
        return 8 - 7 * a / 90;
    if (a < 180)
        return 1;
    if (a < 270)
        return 1 + 7 * (a - 180) / 90;
    return 8;
}

float HoleAngle(float angle, int k)
{
    // fmod keeps the sign of its first argument, so a negative result needs a full turn added to
    // land in the range GlassOffset expects. A ring at 30 degrees gives -150 for hole 2, which
    // becomes 210.
    float a = std::fmod(angle - 90.0f * static_cast<float>(k), 360.0f);
    if (a < 0)
        a += 360.0f;
    return a;
}

// Strengths of the additive second drawing: body is used for the ring's stone and its shading,
// tubes for the connector, glass and tubes. Zero skips that drawing.
struct Highlights {
    float body = 0, tubes = 0;
};

void FillBox(const IRect& box, const Color& colour)
{
    Render::PushColor(colour);
    Render::DrawRect(box);
    Render::DrawRectFrame(box);
    Render::PopColor();
}

}  // namespace

void RingsPuzzles::Draw(FeatureDrawPass pass)
{
    if (pass == FeatureDrawPass::Main)
        Draw();
}

void RingsPuzzles::Draw()
{
    if (!field_ || !Render::device)
        return;
    for (auto& held : puzzles_) {
        RingsPuzzle& puzzle = *held;
        if (!puzzle.visible)
            continue;
        // Popped at the end of each pass through the loop, so the next puzzle's centre is again
        // applied to the field's own matrix.
        Pushed matrix;
        const FPoint centre = puzzle.Centre();
        Translate(centre.x, centre.y);
        const Square* square = field_->GetSquare(puzzle.x, puzzle.y);
        // This alpha stays pushed until after the editor overlay, so the calls in between must
        // leave the alpha stack as they found it.
        Render::PushAlpha(square->alpha);
        puzzle.DrawStone();
        // The shadow and the connector read rings[1] unchecked, hence the size test. The shadow
        // comes first to lie beneath the ring bodies, and the connector comes last to lie on top
        // of them.
        if (puzzle.rings.size() >= 2) {
            puzzle.DrawConnectorShadow();
            puzzle.DrawRingBodies();
            puzzle.DrawConnector();
        }
        if (puzzle.hintAlpha > 0) {
            // The hint gets its own matrix so that its shift is undone before the centre glint is
            // drawn around the puzzle's centre.
            Pushed hintMatrix;
            Render::PushAlpha(puzzle.hintAlpha);
            Translate(-105, 33);
            puzzle.hint.Draw();
            Render::PopAlpha();
        }
        if (textures_.centreGlint)
            textures_.centreGlint->Draw(IPoint(-23, -10));
        puzzle.DrawEditorOverlay();
        Render::PopAlpha();
    }
}

// Layers the cover from the bottom up: stoneDown, then stone, then a strip of stoneUp along each
// side whose exit isn't open. Each texture may be missing, and its layer is then left out.
void RingsPuzzle::DrawStone()
{
    const RingsPuzzles::Textures& t = owner->GetTextures();
    if (t.stoneDown) {
        if (fade >= 1) {
            t.stoneDown->Draw(IPoint(-128, -128));
        } else {
            // The arms lie at positive y, positive x, negative y and negative x. Together with the
            // 32 pixel centre they cover the whole 256 pixel picture, and neighbouring arms
            // overlap in the corners.
            static const IRect kArms[4] = {IRect(-128, 16, 256, 112), IRect(16, -128, 112, 256),
                                           IRect(-128, -128, 256, 112), IRect(-128, -128, 112, 256)};
            CoverPiece(*t.stoneDown, IRect(-16, -16, 32, 32), fade);
            const Ring* connector = rings.size() >= 2 ? &rings[1] : nullptr;
            // The holes are numbered on the unturned ring, so the quarter turn is added to find
            // the arm a hole faces now. With a turn of 1, hole 0 fades arm 1. A negative turn
            // counts as 0, which keeps the index into kArms valid.
            const int q = connector ? std::max(0, connector->QuarterTurn()) : 0;
            for (int i = 0; i < 4; ++i) {
                // Only arms under an open hole of the first ring fade; the rest stay solid, since
                // the ring hides no tube there.
                const bool open = connector && connector->holes[i] == 1;
                CoverPiece(*t.stoneDown, kArms[(i + q) % 4], open ? fade : 1.0f);
            }
        }
    }
    if (t.stone)
        t.stone->Draw(IPoint(-128, -128));
    if (t.stoneUp) {
        static const IRect kStrips[4] = {IRect(-128, 64, 256, 64), IRect(64, -128, 64, 256), IRect(-128, -128, 256, 64),
                                         IRect(-128, -128, 64, 256)};
        for (int d = 0; d < 4; ++d)
            if (exits[d] != 1) {
                // The coordinates are divided by a fixed 256, so the strips rely on a cover of
                // that size. Strip 1 starts at x 64 and so samples u from 0.75 to 1.
                const IRect& r = kStrips[d];
                t.stoneUp->DrawInRectUV(r, static_cast<float>(r.x + 128) / 256.0f,
                                        static_cast<float>(r.x + r.width + 128) / 256.0f,
                                        static_cast<float>(r.y + 128) / 256.0f,
                                        static_cast<float>(r.y + r.height + 128) / 256.0f);
            }
    }
}

void RingsPuzzle::DrawConnectorShadow()
{
    const Ring& ring = rings[1];
    Render::Texture* piece = owner->GetTextures().pieces[std::clamp(ring.pieceKind, 0, 2)];
    if (!piece)
        return;
    Pushed matrix;
    // The offset is applied before the rotation, so the shadow falls to the same side however far
    // the ring has turned.
    Translate(2, -2);
    Rotate(ring.angle - 90.0f * static_cast<float>(ring.pieceRotation));
    // Moves the piece's middle onto the pivot, so that it turns in place.
    Translate(-41, -41);
    Render::PushColor(Color(0, 0, 0, 64));
    piece->Draw(IPoint(0, 0));
    Render::PopColor();
}

namespace {

// A grab outranks hovering, and hovering outranks a running glint. The glint lights the ring body
// alone and leaves tubes at 0.
Highlights HighlightOf(const RingsPuzzles& owner, const RingsPuzzle& puzzle, const RingsPuzzle::Ring& ring)
{
    Highlights h;
    const bool grabbed = owner.grabbedPuzzle == puzzle.index && owner.grabbedRing == ring.index;
    if (grabbed) {
        h.body = 0.7f;
        h.tubes = 0.5f;
    } else if (ring.hover) {
        h.body = 0.3f;
        h.tubes = 0.1f;
    } else if (ring.glint.state == CustomAnimator::kRunning) {
        h.body = ring.glint.GetValue();
    }
    return h;
}

}  // namespace

// Draws each ring as four quadrants in the ring's own frame, which lets an open hole be cut out by
// moving quadrant edges. The solid picture turns with the ring, while the shading is sampled so
// that it stays still.
void RingsPuzzle::DrawRingBodies()
{
    const RingsPuzzles::Textures& t = owner->GetTextures();
    if (!t.solid)
        return;
    const float sw = DrawnWidth(*t.solid), sh = DrawnHeight(*t.solid);
    for (std::size_t j = 1; j < rings.size(); ++j) {
        const Ring& ring = rings[j];
        // Rings past the fourth share the last cell, which keeps the index inside the table.
        const FPoint cell = kCellCentre[std::min<std::size_t>(j, 4)];
        const float highlight = HighlightOf(*owner, *this, ring).body;
        const float turn = ring.angle * kPi / 180.0f;
        Pushed matrix;
        Rotate(ring.angle);
        // Quadrant edges x0, x1, y0, y1.
        static const int kQuadrants[4][4] = {{0, 128, 0, 128}, {0, 128, -128, 0}, {-128, 0, -128, 0}, {-128, 0, 0, 128}};
        for (int q = 0; q < 4; ++q) {
            float x0 = static_cast<float>(kQuadrants[q][0]), x1 = static_cast<float>(kQuadrants[q][1]);
            float y0 = static_cast<float>(kQuadrants[q][2]), y1 = static_cast<float>(kQuadrants[q][3]);
            // An open hole cuts 14 px from both quadrants beside its axis.
            if (ring.holes[0] == 1) {
                // Both neighbours give way, so a hole is 28 pixels wide. With holes 0 and 1 open,
                // quadrant 0 shrinks from 0..128 to 14..128 on both axes.
                if (q == 0) x0 += 14;
                if (q == 3) x1 -= 14;
            }
            if (ring.holes[1] == 1) {
                if (q == 0) y0 += 14;
                if (q == 1) y1 -= 14;
            }
            if (ring.holes[2] == 1) {
                if (q == 1) x0 += 14;
                if (q == 2) x1 -= 14;
            }
            if (ring.holes[3] == 1) {
                if (q == 2) y1 -= 14;
                if (q == 3) y0 += 14;
            }
            const IRect rect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                             static_cast<int>(y1 - y0));
            auto body = [&] {
                // The cut edges move the texture coordinates as well, so the stone is cropped at a
                // hole and not squeezed.
                t.solid->DrawInRectUV(rect, (cell.x + x0) / sw, (cell.x + x1) / sw, (cell.y + y0) / sh,
                                      (cell.y + y1) / sh);
            };
            body();
            Additive(highlight, body);
            if (!t.volume)
                continue;
            // Corners top-left, top-right, bottom-left, bottom-right; the outer
            // one is pulled in toward the centre side's.
            FPoint corners[4] = {FPoint(x0, y0), FPoint(x1, y0), FPoint(x0, y1), FPoint(x1, y1)};
            // The corner nearest the ring's centre is searched for because it has a different
            // index in each quadrant.
            int inner = 0;
            for (int c = 1; c < 4; ++c)
                if (corners[c].Length() < corners[inner].Length())
                    inner = c;
            // In this corner order, opposite corners have indices that add up to 3.
            const int outer = 3 - inner;
            // In an uncut quadrant 0 the outer corner moves from (128, 128) to (96, 96). A factor
            // above 0.5 keeps it beyond the diagonal that the two triangles share, so neither of
            // them flips over.
            corners[outer] = corners[inner] + (corners[outer] - corners[inner]) * 0.75f;
            FPoint uv[4];
            for (int c = 0; c < 4; ++c) {
                // The corners are turned by the ring's angle before sampling, which cancels the
                // matrix rotation: the light and shade keep their place while the stone moves
                // beneath them.
                const FPoint turned = corners[c].Rotated(turn);
                uv[c] = FPoint((cell.x + turned.x) / sw, (cell.y + turned.y) / sh);
            }
            auto shading = [&] {
                t.volume->Bind(0, 0);
                Render::device->DrawTriangle(corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x,
                                             corners[2].y, uv[0], uv[1], uv[2]);
                Render::device->DrawTriangle(corners[2].x, corners[2].y, corners[1].x, corners[1].y, corners[3].x,
                                             corners[3].y, uv[2], uv[1], uv[3]);
            };
            shading();
            Additive(highlight, shading);
        }
    }
}

void RingsPuzzle::DrawGlass(float a, const IRect& rect, float highlight)
{
    const RingsPuzzles::Textures& t = owner->GetTextures();
    auto window = [&](Render::Texture* texture) {
        if (!texture)
            return;
        // The window is 24 texels wide, like the rectangles passed in. At 45 degrees it spans
        // texels 4.5 to 28.5, and the height stops where the picture ends inside its storage.
        const float o = GlassOffset(a), w = AllocatedWidth(*texture);
        texture->DrawInRectUV(rect, o / w, (o + 24) / w, 0, DrawnHeight(*texture) / AllocatedHeight(*texture));
    };
    if (fade >= 1) {
        window(t.glassStart);
    } else {
        // Cross-fades the two glass pictures: at fade 0 just glass shows, and at 1 the branch
        // above draws glassStart alone.
        AtAlpha(1 - fade, [&] { window(t.glass); });
        AtAlpha(fade, [&] { window(t.glassStart); });
    }
    Additive(highlight, [&] { window(t.glass); });
}

// Builds the first ring's centre from the bottom up: the under piece, the glass in each open hole,
// the piece over the glass ends, and then the tubes of all rings.
void RingsPuzzle::DrawConnector()
{
    const RingsPuzzles::Textures& t = owner->GetTextures();
    const Ring& ring = rings[1];
    // Clamped because the kind indexes the three-entry piece tables directly.
    const int kind = std::clamp(ring.pieceKind, 0, 2);
    // The piece's own quarter turns are taken off the ring's angle. With the ring at 90 degrees
    // and pieceRotation 1 the picture is drawn unturned.
    const float pieceAngle = ring.angle - 90.0f * static_cast<float>(ring.pieceRotation);
    const float highlight = HighlightOf(*owner, *this, ring).tubes;
    if (fade > 0 && t.underPieces[kind]) {
        Pushed matrix;
        Rotate(pieceAngle);
        Translate(-41, -41);
        AtAlpha(fade, [&] { t.underPieces[kind]->Draw(IPoint(0, 0)); });
    }
    const int h = t.glass ? static_cast<int>(DrawnHeight(*t.glass)) : 0;
    for (int k = 0; k < 4; ++k) {
        if (ring.holes[k] != 1)
            continue;
        const float a = HoleAngle(ring.angle, k);
        Pushed matrix;
        Rotate(a);
        DrawGlass(a, IRect(-12, 13, 24, h + 5), highlight);
    }
    if (t.pieces[kind]) {
        Pushed matrix;
        Rotate(pieceAngle);
        Translate(-41, -41);
        t.pieces[kind]->Draw(IPoint(0, 0));
        Additive(highlight, [&] { t.pieces[kind]->Draw(IPoint(0, 0)); });
    }
    DrawTubes();
}

void RingsPuzzle::DrawTubes()
{
    const RingsPuzzles::Textures& t = owner->GetTextures();
    if (!t.tube)
        return;
    const int length = static_cast<int>(DrawnHeight(*t.tube));
    const int w = static_cast<int>(DrawnWidth(*t.tube));
    for (std::size_t c = 1; c < rings.size(); ++c) {
        const Ring& ring = rings[c];
        const float highlight = HighlightOf(*owner, *this, ring).tubes;
        // Each ring's tube starts one picture length further out, less 5 pixels. With a picture 22
        // high, ring 1 starts at 17 and ring 2 at 39.
        const int at = static_cast<int>(c) * length - 5;
        for (int k = 0; k < 4; ++k) {
            if (ring.holes[k] != 1)
                continue;
            const float a = HoleAngle(ring.angle, k);
            Pushed matrix;
            Rotate(a);
            // The first ring is left out here because DrawConnector has already drawn its glass.
            if (c >= 2) {
                if (t.underTube)
                    AtAlpha(fade, [&] { t.underTube->Draw(IPoint(-static_cast<int>(DrawnWidth(*t.underTube)) / 2, at)); });
                // The highlight is passed as 0 because the glass is brightened further down, after
                // the tube has been drawn over it.
                DrawGlass(a, IRect(-12, at, 24, length), 0);
            }
            t.tube->Draw(IPoint(-w / 2, at));
            if (highlight > 0) {
                if (c >= 2)
                    Additive(highlight, [&] {
                        if (t.glass) {
                            const float o = GlassOffset(a), gw = AllocatedWidth(*t.glass);
                            t.glass->DrawInRectUV(IRect(-12, at, 24, length), o / gw, (o + 24) / gw, 0,
                                                  DrawnHeight(*t.glass) / AllocatedHeight(*t.glass));
                        }
                    });
                Additive(highlight, [&] { t.tube->Draw(IPoint(-w / 2, at)); });
            }
        }
    }
}

// Draws over the one puzzle found under the editor's cursor. Boxes and frames are drawn with
// texturing off and text with it on, so each text switches it on and off again, and the method
// must end with it on for the pictures that follow.
void RingsPuzzle::DrawEditorOverlay()
{
    if (!owner->IsEditorToolOn())
        return;
    GameField* field = owner->Field();
    const IPoint cursor = field->editorSquare;
    if (owner->PuzzleOn(cursor.x, cursor.y) != this)
        return;
    const int n = static_cast<int>(rings.size());
    const Color blue(0, 159, 255, 79), lit(0, 159, 255, 191);
    Render::device->EnableTexturing(false);
    for (int j = 1; j < n; ++j) {
        Pushed matrix;
        Rotate(rings[static_cast<std::size_t>(j)].angle);
        for (int k = 0; k < 4; ++k) {
            const bool hovered = owner->hoveredRing == j && owner->hoveredHole == k;
            FillBox(RingsPuzzles::HoleBox(j, k), hovered ? lit : blue);
        }
        const IRect box = RingsPuzzles::HoleBox(j, 0);
        Render::device->EnableTexturing(true);
        Render::BindFont("arial");
        // The letter marks hole 0, which shows how far the ring has turned.
        Render::PrintTextAt(box.x + 4, box.y - 1, "o");
        Render::device->EnableTexturing(false);
    }
    // While this puzzle has a grabbed ring, that ring is described even if the pointer has moved
    // over another. Values of 0 or less show no text.
    const int shown = owner->grabbedPuzzle == index ? owner->grabbedRing : owner->hoveredRing;
    if (shown > 0 && shown < n) {
        const Ring& ring = rings[static_cast<std::size_t>(shown)];
        const int tx = n == 3 ? 76 : 120, ty = n == 3 ? -56 : -100;
        Render::device->EnableTexturing(true);
        Render::BindFont("arial");
        Render::PrintTextAt(tx, ty, "dir " + IntToString(ring.position));
        Render::PrintTextAt(tx, ty + 20, "drag " + GeneralFloatText(math::RoundTo(ring.stepTurn, -2)));
        Render::PrintTextAt(tx, ty + 40, "state " + IntToString(ring.mode));
        Render::device->EnableTexturing(false);
    }
    const IRect centreBox(-8, -8, 16, 16);
    FillBox(centreBox, owner->centreHovered ? lit : blue);
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PushColor(Color(255, 255, 255, 255));
    // Entry 0 isn't drawn as a ring, so the number shown is one less than the size.
    Render::PrintTextAt(-3, -Render::GetCurrentFontHeight() / 2 - 1, IntToString(n - 1));
    Render::PopColor();
    Render::device->EnableTexturing(false);
    Render::PushColor(owner->centreHovered ? lit : blue);
    Render::DrawRectFrame(centreBox);
    Render::PopColor();
    // The exit boxes need the cursor to be on the puzzle's own square, a stricter test than the
    // one at the top.
    if (cursor == IPoint(x, y))
        for (int d = 0; d < 4; ++d) {
            const std::uint8_t alpha = owner->hoveredExit == d ? 191 : 78;
            FillBox(RingsPuzzles::ExitBox(d), exits[d] ? Color(0, 159, 255, alpha) : Color(255, 0, 0, alpha));
        }
    if (owner->grabbedPuzzle == index && owner->grabbedRing > 0 && owner->grabbedRing < n) {
        const Ring& ring = rings[static_cast<std::size_t>(owner->grabbedRing)];
        // Places the marks by ring: 33 pixels from the centre for ring 1 and 55 for ring 2. The
        // vectors are normalised first, so their length has no effect, just their direction.
        const float reach = static_cast<float>(22 * owner->grabbedRing + 11);
        auto mark = [&](FPoint v, const Color& colour) {
            v.Normalize();
            const IPoint at = (v * reach).ToIPoint();
            FillBox(IRect(at.x - 3, at.y - 3, 6, 6), colour);
        };
        mark(ring.grabVector, Color(127, 255, 0, 255));
        mark(ring.dragVector, Color(255, 0, 255, 255));
    }
    Render::device->EnableTexturing(true);
}
