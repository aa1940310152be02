// The tubes puzzles' pictures: the substrate plate under the tube squares and
// its frame, the pieces in layers around the field's energy, the turning
// pieces, the end sign and the editor's labels.

#include <algorithm>
#include <cmath>

#include "foundation/FRect.h"
#include "foundation/Vector3.h"
#include "game/field/GameField.h"
#include "game/field/TubeOpenings.h"
#include "game/field/features/OutlinePieces.h"
#include "game/field/features/TubeTextures.h"
#include "game/field/features/TubesPuzzles.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

namespace TubeTextures {

namespace {
// Shared by the whole drawing code. Fetch fills it and Get returns a reference, so a later Fetch
// shows up at the next Get.
Set textures;
}

// A texture may come back null. The drawing steps test for that and skip what they cannot draw, so
// a missing picture costs one layer or one puzzle's pieces.
void Fetch()
{
    textures.solid = Core::resourceManager.GetTexture("#TubesPuzzleSolid");
    if (textures.solid)
        textures.solid->SetBilinear(true);
    textures.glass = Core::resourceManager.GetTexture("#TubesPuzzleSolid2");
    textures.substrate = Core::resourceManager.GetTexture("#PuzzlesSubstrate");
    // DrawSubstrate asks for coordinates past 1 when a square crosses the picture's edge, so the
    // address mode decides what shows there.
    if (textures.substrate)
        textures.substrate->SetAddressMode(0);
    textures.scope = Core::resourceManager.GetTexture("#PuzzlesSubstrateScope");
}

const Set& Get() { return textures; }

}  // namespace TubeTextures

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kAdditive = 2, kNormal = 0;
const math::Vector3 kAxis(0, 0, 1);

// The remainder of a negative number is negative in C++, so 4 is added before the second
// remainder: -1 gives -1 + 4 = 3, and 4 gives 0.
int Wrap4(int value) { return ((value % 4) + 4) % 4; }

// Atlas cell (c, r): 44-pixel cells on a 55-pixel pitch, rows counted down
// from the picture's top, v from its bottom edge.
FRect CellUV(const Render::Texture& texture, int c, int r)
{
    const IRect drawn = texture.GetRect();
    // The floor of 1 keeps the divisions below defined for a picture without size.
    const float w = static_cast<float>(std::max(1, drawn.width)), h = static_cast<float>(std::max(1, drawn.height));
    const float x = 11.0f + 55.0f * static_cast<float>(c);
    // The order is left, right, bottom, top. In a picture 512 high, row 5 runs from 512 - 55 - 275
    // = 182 up to 512 - 11 - 275 = 226, which is 44 pixels.
    return FRect(x / w, (x + 44.0f) / w, (h - 55.0f - 55.0f * static_cast<float>(r)) / h,
                 (h - 11.0f - 55.0f * static_cast<float>(r)) / h);
}

// The piece quad about the origin, in the texture's usable range.
void DrawQuad(const Render::Texture& texture, const FRect& cellUV)
{
    // Centred on the origin so that AtPiece's turn and scale act about the middle of the piece.
    FRect position(-22.0f, 22.0f, -22.0f, 22.0f);
    // Scaled as a copy, since DrawCell passes the same cell on for up to three quads.
    FRect uv = cellUV;
    texture.ScaleUVRect(position, uv);
    Render::DrawFRectUV(position, uv);
}

// Leaves the blend mode normal, whatever it was before, so a caller that needs additive drawing
// afterwards must set it again.
void Additive(const Render::Texture& texture, const FRect& uv, float alpha)
{
    if (alpha <= 0.0f)
        return;
    Render::device->SetBlendMode(kAdditive);
    Render::PushAlpha(alpha);
    DrawQuad(texture, uv);
    Render::PopAlpha();
    Render::device->SetBlendMode(kNormal);
}

// A cell of the piece, and its reached and filled waves while they run.
void DrawCell(const Render::Texture& texture, const TubePiece& piece, int c, int r)
{
    const FRect uv = CellUV(texture, c, r);
    DrawQuad(texture, uv);
    // The sine makes the wave swell and fade: nothing at 0, the full 0.2 at 0.5, nothing again at
    // 1. The strict bounds skip waves that have not begun or have ended. Both waves may run at
    // once, and then their light adds up.
    if (piece.lit > 0.0f && piece.lit < 1.0f)
        Additive(texture, uv, 0.2f * std::sin(piece.lit * kPi));
    if (piece.flow > 0.0f && piece.flow < 1.0f)
        Additive(texture, uv, 0.2f * std::sin(piece.flow * kPi));
}

// The cell's own quad is drawn additively. The waves inside DrawCell set the blend mode themselves
// and put it back to normal, which does no harm because they come after that quad.
void DrawCellAdditive(const Render::Texture& texture, const TubePiece& piece, int c, int r, float alpha)
{
    if (alpha <= 0.0f)
        return;
    Render::device->SetBlendMode(kAdditive);
    Render::PushAlpha(alpha);
    DrawCell(texture, piece, c, r);
    Render::PopAlpha();
    Render::device->SetBlendMode(kNormal);
}

// At the piece's centre, turned by the angle and scaled.
class AtPiece {
public:
    // Moves the origin to the piece's centre before turning and scaling, so a piece turns in
    // place. The matrix stays in force until the object's scope ends, which is why the callers
    // wrap each layer in braces.
    AtPiece(const TubePiece& piece, float degrees, float scale = 1.0f)
    {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(piece.column * kSquareSize + 22),
                                                static_cast<float>(piece.row * kSquareSize + 22), 0.0f));
        if (degrees != 0.0f)
            Render::device->Rotate(kAxis, degrees);
        if (scale != 1.0f)
            Render::device->Scale(scale, scale, 1.0f);
    }
    ~AtPiece() { Render::device->PopMatrix(); }
    // A copy would pop the matrix a second time and unbalance the stack.
    AtPiece(const AtPiece&) = delete;
    AtPiece& operator=(const AtPiece&) = delete;
};

// Each quarter turn is -90 degrees, so rotation 3 rests at -270. DrawRotating starts its animation
// from this angle.
float RestAngle(const TubePiece& piece) { return -90.0f * static_cast<float>(piece.rotation); }

// Chosen by the puzzle's glass flag, not the piece's. May be null, and callers must test it before
// they bind or draw.
Render::Texture* SolidOf(const TubesPuzzle& puzzle)
{
    const TubeTextures::Set& set = TubeTextures::Get();
    return puzzle.glass ? set.glass : set.solid;
}

}  // namespace

// Stores each tube square's frame mask in its featureFlags, where DrawSubstrateBorders reads it.
// The masks go stale when pieces move or earth disappears, so this must run again after such a
// change, as MoveCells does.
void TubesPuzzles::UpdateSubstrateBorders()
{
    if (!field_)
        return;
    // Only the absence of a puzzle counts, not which puzzle it is, so two puzzles side by side
    // share one frame with no line between them.
    auto outside = [this](int col, int row) {
        const Square* square = field_->GetSquare(col, row);
        return square->tubePuzzle == -1 || square->earth == 0;
    };
    for (const TubesPuzzle& puzzle : puzzles_)
        for (const TubePiece& piece : puzzle.pieces) {
            Square* square = field_->WritableSquare(piece.column, piece.row);
            if (!square)
                continue;
            // Cleared before the earth test, so that a square whose earth is gone loses its old
            // frame.
            square->featureFlags = 0;
            if (square->earth == 0)
                continue;
            const int c = piece.column, r = piece.row;
            OutlinePieces::Outside o;
            // Rows grow upward: for a piece at (3, 4), up looks at (3, 5) and downLeft at (2, 3).
            o.up = outside(c, r + 1);
            o.right = outside(c + 1, r);
            o.down = outside(c, r - 1);
            o.left = outside(c - 1, r);
            o.upLeft = outside(c - 1, r + 1);
            o.upRight = outside(c + 1, r + 1);
            o.downRight = outside(c + 1, r - 1);
            o.downLeft = outside(c - 1, r - 1);
            square->featureFlags = OutlinePieces::Mask(o);
        }
}

// Passes without a tube layer fall through to default and draw nothing.
void TubesPuzzles::Draw(FeatureDrawPass pass)
{
    switch (pass) {
    case FeatureDrawPass::Main:
        DrawSubstrate();
        break;
    case FeatureDrawPass::PiecesSecond:
        DrawSubstrateBorders();
        break;
    case FeatureDrawPass::GlassBack:
        DrawPieceLayers(0);
        break;
    case FeatureDrawPass::GlassFront:
        DrawPieceLayers(1);
        break;
    case FeatureDrawPass::Top:
        DrawStatic();
        break;
    case FeatureDrawPass::Front:
        DrawRotating();
        break;
    default:
        break;
    }
}

void TubesPuzzles::DrawSubstrate()
{
    Render::Texture* substrate = TubeTextures::Get().substrate;
    if (!field_ || !substrate)
        return;
    substrate->Bind(0, 0);
    const IRect allocated = substrate->GetAllocatedRect();
    const int w = std::max(1, allocated.width), h = std::max(1, allocated.height);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (const TubesPuzzle& puzzle : puzzles_)
        for (const TubePiece& piece : puzzle.pieces) {
            if (!piece.visible)
                continue;
            Square* square = field_->WritableSquare(piece.column, piece.row);
            if (!square || square->earth == 0)
                continue;
            const int x = piece.column * kSquareSize, y = piece.row * kSquareSize;
            // Taken from the field position so that the plate's pattern runs on from square to
            // square. In a picture 128 wide, a square at x = 132 starts at pixel 4, and one at x =
            // 88 ends at pixel 132, past the edge.
            const float u = static_cast<float>(x % w) / fw, v = static_cast<float>(y % h) / fh;
            Render::DrawFRectUVxywh(static_cast<float>(x), static_cast<float>(y), 44.0f, 44.0f,
                                    FRect(u, u + 44.0f / fw, v, v + 44.0f / fh));
            if (square->earthBreaking) {
                square->DrawEarthBreak(field_->Tex("#Breakings"));
                // The break is drawn with another texture, so the plate's must be bound again for
                // the next square.
                substrate->Bind(0, 0);
            }
        }
}

void TubesPuzzles::DrawSubstrateBorders()
{
    Render::Texture* scope = TubeTextures::Get().scope;
    if (!field_ || !scope)
        return;
    scope->Bind(0, 0);
    const OutlinePieces::InnerCorners corners = OutlinePieces::SubstrateScopeCorners();
    for (const TubesPuzzle& puzzle : puzzles_)
        for (const TubePiece& piece : puzzle.pieces) {
            if (!piece.visible)
                continue;
            const int mask = field_->GetSquare(piece.column, piece.row)->featureFlags;
            if (mask == 0)
                continue;
            // No turn here: the frame follows the neighbouring squares, not the piece's rotation.
            AtPiece at(piece, 0.0f);
            OutlinePieces::Draw(*scope, mask, corners);
        }
}

// Pass 0 draws the back layer and its glow, any other pass the front layer of a crossing. The
// caller must have bound the puzzle's texture and checked it for null, and puzzleIndex must be the
// puzzle's position in puzzles_.
void TubesPuzzles::DrawPieceLayer(const TubePiece& piece, int pass, bool turningTestOff)
{
    const TubesPuzzle& puzzle = puzzles_[static_cast<std::size_t>(piece.puzzleIndex)];
    const Render::Texture& texture = *SolidOf(puzzle);
    // DrawPieceLayers passes false, which drops the glow of a turning piece there. DrawRotating
    // passes true and draws that glow at the moving angle, so it isn't added twice at two angles.
    const bool still = turningTestOff || !piece.IsTurning();
    if (pass == 0) {
        DrawCell(texture, piece, 0, 5);
        if ((piece.state == TubePiece::kReached || (piece.glowA > 0.0f && still)) && !piece.glass) {
            // A crossing glows with its own cell in row 7 unless crossLast is 2. Other pieces
            // brighten the cell just drawn.
            const bool crossingGlow = piece.IsCrossing() && piece.crossLast != 2;
            DrawCellAdditive(texture, piece, 0, crossingGlow ? 7 : 5, std::clamp(piece.glowA, 0.0f, 1.0f));
        }
        return;
    }
    DrawCell(texture, piece, 3, 5);
    if (piece.state == TubePiece::kReached || (piece.glowB > 0.0f && still))
        DrawCellAdditive(texture, piece, 1, 7, std::clamp(piece.glowB, 0.0f, 1.0f));
}

void TubesPuzzles::DrawPieceLayers(int pass)
{
    for (const TubesPuzzle& puzzle : puzzles_) {
        Render::Texture* texture = SolidOf(puzzle);
        if (!texture)
            continue;
        texture->Bind(0, 0);
        for (const TubePiece& piece : puzzle.pieces) {
            // Type 0 has no tubes and so no layers. The upper bound keeps unknown types from
            // picking a wrong atlas column.
            if (!piece.visible || piece.type < 1 || piece.type >= TubeOpenings::kTypes)
                continue;
            // Only a crossing has a second tube to lay over the first.
            if (pass == 1 && !piece.IsCrossing())
                continue;
            AtPiece at(piece, RestAngle(piece));
            DrawPieceLayer(piece, pass, false);
        }
    }
}

void TubesPuzzles::DrawStatic()
{
    Render::Texture* endTexture = TubeTextures::Get().solid;
    for (const TubesPuzzle& puzzle : puzzles_) {
        Render::Texture* texture = SolidOf(puzzle);
        if (!texture)
            continue;
        texture->Bind(0, 0);
        for (const TubePiece& piece : puzzle.pieces) {
            // Turning pieces are left to DrawRotating, while type 0 is let in here because its
            // decoration is drawn below.
            if (!piece.visible || piece.IsTurning() || piece.type < 0 || piece.type >= TubeOpenings::kTypes)
                continue;
            {
                AtPiece at(piece, RestAngle(piece));
                if (piece.type > 0)
                    DrawCell(*texture, piece, piece.type - 1, 0);
                else
                    DrawCell(*texture, piece, 1, piece.variant + 5);
            }
            {
                // The second picture stands upright, with one atlas row for each rotation: a
                // corner (type 2) at rotation 2 takes column 1, row 3.
                AtPiece at(piece, 0.0f);
                if (piece.type > 0)
                    DrawCell(*texture, piece, piece.type - 1, piece.rotation + 1);
                else
                    DrawCell(*texture, piece, 2, 5);
            }
            // The sign comes from the plain texture even in a glass puzzle, so the puzzle's own
            // texture is bound again afterwards for the pieces that follow.
            if (piece.end && endTexture) {
                endTexture->Bind(0, 0);
                const IRect allocated = endTexture->GetAllocatedRect();
                const float w = static_cast<float>(std::max(1, allocated.width));
                const float h = static_cast<float>(std::max(1, allocated.height));
                // The rectangle below lies off centre, so this angle carries the sign around the
                // piece along with its rotation: 90 degrees at rotation 0, 0 at rotation 1.
                AtPiece at(piece, 90.0f - 90.0f * static_cast<float>(piece.rotation));
                FRect position(-4.0f, 40.0f, -30.0f, 23.0f);
                FRect uv(121.0f / w, 165.0f / w, 118.0f / h, 173.0f / h);
                endTexture->ScaleUVRect(position, uv);
                Render::DrawFRectUV(position, uv);
                texture->Bind(0, 0);
            }
        }
    }
    // The labels come after all the pieces so that none covers them, and only in the editor, with
    // the edit tool, in developer mode.
    GameInfo* info = GameField::Info();
    if (!field_ || !field_->editMode || field_->editTool != kEditTool || !info || !info->IsDeveloperMode())
        return;
    Render::BindFont("arial");
    for (const TubesPuzzle& puzzle : puzzles_)
        for (const TubePiece& piece : puzzle.pieces) {
            if (!piece.visible)
                continue;
            const int x = piece.column * kSquareSize + 4, y = piece.row * kSquareSize + kSquareSize - 32;
            if (piece.shuffle)
                Render::PrintTextAt(x, y, "shuffle");
            if (piece.end)
                Render::PrintTextAt(x, y, "END");
        }
}

void TubesPuzzles::DrawRotating()
{
    for (const TubesPuzzle& puzzle : puzzles_) {
        Render::Texture* texture = SolidOf(puzzle);
        if (!texture)
            continue;
        texture->Bind(0, 0);
        for (const TubePiece& piece : puzzle.pieces) {
            if (!piece.visible || !piece.IsTurning() || piece.type < 1 || piece.type >= TubeOpenings::kTypes)
                continue;
            // The rotation must keep its old value until the quarter ends, since the angles below
            // run from it toward the next one.
            const float t = std::clamp(piece.turnTimer / kTurnSeconds, 0.0f, 1.0f);
            // Only the sign matters here: pending may hold several quarters, but they are shown
            // one at a time.
            const int s = piece.pending > 0 ? 1 : (piece.pending < 0 ? -1 : 0);
            const float fs = static_cast<float>(s);
            // At rotation 1, turning forward, halfway through (t = 0.5): a = -90 - 45 = -135, c =
            // 1 and k = 1.1. At t = 1 the angle is -180, the rest angle of rotation 2, and the
            // scale is back to 1, so the piece settles without a jump.
            const float a = RestAngle(piece) - fs * t * 90.0f;
            const float c = (1.0f - std::cos(2.0f * kPi * t)) / 2.0f;
            const float k = 1.0f + 0.1f * c;
            {
                // Drawn first, beneath the piece, and swelling more than it does: 1.35 against 1.1
                // at the halfway point.
                AtPiece at(piece, a, k + 0.25f * c);
                DrawCell(*texture, piece, 0, 6);
            }
            {
                AtPiece at(piece, a, k);
                DrawPieceLayer(piece, 0, true);
                DrawCell(*texture, piece, piece.type - 1, 0);
                if (piece.IsCrossing())
                    DrawPieceLayer(piece, 1, true);
            }
            {
                // The upright pictures cannot simply turn, so the old one fades out as it leaves
                // its place and the next fades in as it arrives. Halfway through a forward turn
                // they stand at -45 and +45 degrees, each at half strength.
                AtPiece at(piece, -fs * t * 90.0f, k);
                Render::PushAlpha(1.0f - t);
                DrawCell(*texture, piece, piece.type - 1, piece.rotation + 1);
                Render::PopAlpha();
            }
            {
                AtPiece at(piece, fs * (1.0f - t) * 90.0f, k);
                Render::PushAlpha(t);
                // Wrapped because a forward turn from rotation 3 leads to 0 and so to row 1, and a
                // backward one from 0 leads to 3 and row 4.
                DrawCell(*texture, piece, piece.type - 1, Wrap4(piece.rotation + s) + 1);
                Render::PopAlpha();
            }
        }
    }
}
