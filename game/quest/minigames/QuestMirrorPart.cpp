/*
 * Moves, tilts and draws one shard of the mirror. Its states are 7 appearing, 5 lying, 0 being
 * lifted, 3 following the mouse, 6 following it near the slot, 1 dropping, 2 sliding into the
 * slot, 4 seated and 8 flying home. Click makes the player's changes of state and Update the timed
 * ones. The shard itself is drawn at ground, while drawPosition is where its dark copy falls. The
 * angle, in degrees, comes from the distance to the slot and feeds the hit test, the shading and
 * the sky in the glass.
 */
#include "game/quest/minigames/QuestMirrorPart.h"

#include <cmath>

#include "foundation/Color.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/quest/QuestSupport.h"
#include "game/quest/minigames/MiniGameFrame.h"
#include "game/quest/minigames/QuestMirrorElements.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.14159265358979f;
// Stage 1 blends its colour over stage 0 by its own alpha; alpha from stage 0.
constexpr uint32_t kSkyCombine = 1792;

float Distance(const IPoint& a, const IPoint& b) { return FPoint(a).GetDistanceTo(FPoint(b)); }

float Clamp01(float v) { return ::ClampFloat01(v); }

// Draws around the origin, so the caller must have moved the matrix to the shard first.
void DrawCentred(Render::Texture* texture)
{
    if (texture)
        DrawTextureCentered(*texture, true, FPoint(0.0f, 0.0f));
}
}  // namespace

// Outside 0 to 1 it gives the exact end points, which the flight home needs because its progress
// can pass 1. From (0, 0) to (100, 40), 0.25 gives (25, 10).
IPoint LerpPointClamped(const IPoint& a, const IPoint& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return IPoint(math::LerpInt(a.x, b.x, t), math::LerpInt(a.y, b.y, t));
}

QuestMirrorPart::QuestMirrorPart(const TiXmlElement* part, std::shared_ptr<QuestMirrorSky> skyElement)
    : sky(std::move(skyElement)),
      texture(MiniGameTexture(ChildString(part, "texture", "id"))),
      blik(MiniGameTexture(ChildString(part, "blik", "id"))),
      shadow(MiniGameTexture(ChildString(part, "shadow", "id"))),
      start(ChildCoordinate(part, "start", "x"), ChildCoordinate(part, "start", "y")),
      end(ChildCoordinate(part, "end", "x"), ChildCoordinate(part, "end", "y"))
{
    const TiXmlElement* under = part ? part->FirstChildElement("under") : nullptr;
    underSend = under && Xml::ReadBool(under, "send");
    underRoots = under && Xml::ReadBool(under, "roots");
    ground = start;
    // Offset of the dark copy from the shard: 3 pixels each way when lying, 10 when fully lifted.
    lift.addKey(FPoint(3.0f, -3.0f));
    lift.addKey(FPoint(10.0f, -10.0f));
    lift.CalculateGradient(false);
    // A flash rises from nothing to full and falls back to nothing.
    glare.addKey(0.0f);
    glare.addKey(1.0f);
    glare.addKey(0.0f);
    glare.CalculateGradient(false);
    // A random time per shard, so they don't all fade in together.
    appearTime = math::RandomBetween(0.0f, 3.0f);
    drawPosition = Lifted(0.0f);
    state = 7;
    // Gives the shard its angle before the first update, so it can be drawn at once.
    UpdateTilt();
    BuildShadeGrid();
}

IPoint QuestMirrorPart::Lifted(float t) const { return ground + lift.getGlobalFrame(t).ToIPoint(); }

bool QuestMirrorPart::Click(const IPoint& point)
{
    switch (state) {
    case 5: {
        if (texture == nullptr)
            return false;
        const IRect rect = texture->GetRect();
        // Turns the press back by the shard's angle, then counts it from the picture's corner. For
        // an 80 by 80 shard turned by 180 degrees, a press at (30, 10) from its centre becomes
        // about (10, 30).
        const FPoint local = FPoint(point - ground).Rotated(-angle * kPi / 180.0f) +
                             FPoint(static_cast<float>(rect.width) * 0.5f, static_cast<float>(rect.height) * 0.5f);
        if (!texture->HitTestPoint(local.ToIPoint()))
            return false;
        SetState(0);
        return true;
    }
    case 3:
        // A following shard is under the cursor already, so no hit test is needed.
        SetState(1);
        return true;
    case 6:
        progress = 0.0f;
        path.Clear();
        path.addKey(FPoint(ground));
        path.addKey(FPoint(end));
        path.CalculateGradient(false);
        drawPosition = Lifted(1.0f);
        // The owner reads this 2 after the click to tell a shard going to its slot from one merely
        // put down.
        state = 2;
        return true;
    default:
        return false;
    }
}

// Clears the progress and path, then fills in what the new state needs. The keys go in before the
// closing CalculateGradient, which prepares the path for reading.
void QuestMirrorPart::SetState(int newState)
{
    const int previous = state;
    state = newState;
    progress = 0.0f;
    path.Clear();
    const float A = MirrorSettings::Get().angle;
    const float a = angle;
    switch (newState) {
    case 0:
        drawPosition = Lifted(0.0f);
        // This path holds offsets from the mouse, not positions. A shard at (210, 100) grabbed at
        // (200, 90) starts 10 pixels off on both axes and closes in on the cursor without a jump.
        path.addKey(FPoint(ground - MiniGameMouse()));
        path.addKey(FPoint(0.0f, 0.0f));
        break;
    case 1:
        drawPosition = Lifted(1.0f);
        path.addKey(FPoint(ground));
        // A shard put down slides by (5, -5) as it drops.
        path.addKey(FPoint(ground + IPoint(5, -5)));
        break;
    case 2:
        drawPosition = Lifted(1.0f);
        path.addKey(FPoint(ground));
        path.addKey(FPoint(end));
        break;
    case 3:
        drawPosition = Lifted(1.0f);
        wobble.Clear();
        // A swing that dies out around -A. From a = 0 with A = 50 the keys are 0, -60, -45, -52.5
        // and -50.
        for (float key : {a, -A - (A - a) / 5.0f, (A - a) / 10.0f - A, -A - (A - a) / 20.0f, -A})
            wobble.addKey(key);
        wobble.CalculateGradient(false);
        // The swing is for a shard leaving its slot's range. Coming from elsewhere, a progress
        // past 1 puts it at the resting key straight away.
        if (previous != 6)
            progress = 1.1f;
        break;
    case 4:
        // The dark copy goes right beneath the shard, with no lift offset, so a seated shard seems
        // to lie flat.
        drawPosition = ground;
        ground = end;
        break;
    case 5:
        drawPosition = Lifted(0.0f);
        break;
    case 6:
        drawPosition = Lifted(1.0f);
        wobble.Clear();
        // Swings out to level: from -50 the keys are -50, 10, -5, 2.5 and 0.
        for (float key : {a, -a / 5.0f, a / 10.0f, -a / 20.0f, 0.0f})
            wobble.addKey(key);
        wobble.CalculateGradient(false);
        if (previous != 3)
            progress = 1.1f;
        break;
    case 7:
        appearTime = math::RandomBetween(0.0f, 3.0f);
        drawPosition = Lifted(0.0f);
        break;
    case 8: {
        flyFrom = FPoint(ground);
        const float distance = Distance(ground, start);
        // Already home: 1000 / distance has no sensible value, so it drops.
        if (distance < 1.0f) {
            SetState(1);
            // The inner call has already set the state and path in full, so nothing more is done
            // here.
            return;
        }
        // Gives a flight of 1000 pixels per second whatever the distance: 250 pixels give a speed
        // of 4, so 0.25 s.
        flySpeed = 1000.0f / distance;
        break;
    }
    default:
        break;
    }
    path.CalculateGradient(false);
}

// Within r of the target the shard is level; beyond it the tilt starts at the full angle and grows
// with distance. With r 10, rRot 50 and angle 50, a distance of 11 gives -51 degrees and 60 gives
// -100. In state 3, once the swing has settled, the sum comes to the same value, so a shard lifted
// beyond r starts to follow without a jump.
void QuestMirrorPart::UpdateTilt()
{
    const MirrorSettings& s = MirrorSettings::Get();
    const float d = Distance(ground, state == 8 ? start : end);
    if (state == 3)
        angle = wobble.getGlobalFrame(Clamp01(progress)) - (d - s.r) * s.angle / s.rRot;
    else if (state == 6)
        angle = wobble.getGlobalFrame(Clamp01(progress));
    else
        angle = d > s.r ? -s.angle * ((d - s.r) / s.rRot + 1.0f) : 0.0f;
    // Extreme settings may overflow; such a shard lies flat.
    if (!std::isfinite(angle))
        angle = 0.0f;
}

void QuestMirrorPart::Update(float dt)
{
    // Uses the position from the previous update, since ground is moved further down.
    UpdateTilt();
    // A duration of 0 ends the flash at once instead of dividing by it.
    if (glareProgress < 1.0f)
        glareProgress = glareDuration > 0.0f ? std::min(1.0f, glareProgress + dt / glareDuration) : 1.0f;
    const float r = MirrorSettings::Get().r;
    switch (state) {
    case 0:
        progress = Clamp01(progress + dt / liftTime);
        // The path is an offset here, so the shard keeps up with a mouse that moves during the
        // lift.
        ground = MiniGameMouse() + path.getGlobalFrame(progress).ToIPoint();
        drawPosition = Lifted(progress);
        if (progress >= 1.0f)
            SetState(3);
        break;
    case 1:
    case 2:
        progress = Clamp01(progress + dt / dropTime);
        // Here the path holds positions, so the mouse no longer matters.
        ground = path.getGlobalFrame(progress).ToIPoint();
        drawPosition = Lifted(1.0f - progress);
        if (progress >= 1.0f) {
            if (state == 1) {
                SetState(5);
            } else {
                progress = 0.0f;
                path.Clear();
                drawPosition = ground;
                // Sets the exact slot position, whatever the path's conversion to whole pixels
                // gave.
                ground = end;
                state = 4;
            }
        }
        break;
    case 3:
    case 6:
        // Levelling at the slot runs twice as fast as tilting away. The progress may grow past 1,
        // and UpdateTilt clamps it.
        progress += (state == 3 ? dt : 2.0f * dt) / followTime;
        ground = MiniGameMouse();
        drawPosition = Lifted(1.0f);
        // At exactly r neither test holds, so the shard keeps its state and doesn't flip back and
        // forth.
        if (state == 3 && Distance(ground, end) < r)
            SetState(6);
        else if (state == 6 && Distance(ground, end) > r)
            SetState(3);
        break;
    case 7:
        progress = appearTime > 0.0f ? Clamp01(progress + dt / appearTime) : 1.0f;
        if (progress >= 1.0f)
            SetState(5);
        break;
    case 8:
        progress += dt * flySpeed;
        ground = LerpPointClamped(flyFrom.ToIPoint(), start, progress);
        drawPosition = Lifted(1.0f);
        if (progress >= 1.0f)
            SetState(1);
        break;
    default:
        break;
    }
    // Done in all states, because the shading depends on the angle, which may have changed.
    UpdateShadeGrid();
}

void QuestMirrorPart::BuildShadeGrid()
{
    shadeGrid.clear();
    shadeRows = shadeColumns = 0;
    if (shadow == nullptr)
        return;
    const IRect rect = shadow->GetRect();
    const int w = rect.width;
    const int h = rect.height;
    // Cells are a little under or exactly 10 pixels wide at most: 95 pixels give 10 columns of
    // 9.5, and 100 give 11 of about 9.1.
    shadeColumns = w / 10 + 1;
    shadeRows = h / 10 + 1;
    const float cellW = static_cast<float>(w) / static_cast<float>(shadeColumns);
    const float cellH = static_cast<float>(h) / static_cast<float>(shadeRows);
    // One more row and column of corners than of cells, so that a cell can take its far corner
    // from (i + 1, j + 1).
    shadeGrid.assign(static_cast<std::size_t>(shadeRows + 1),
                     std::vector<ShadeVertex>(static_cast<std::size_t>(shadeColumns + 1)));
    for (int i = 0; i <= shadeRows; ++i)
        for (int j = 0; j <= shadeColumns; ++j) {
            ShadeVertex& v = shadeGrid[std::size_t(i)][std::size_t(j)];
            v.position = FPoint(-static_cast<float>(w) / 2.0f + static_cast<float>(j) * cellW,
                                -static_cast<float>(h) / 2.0f + static_cast<float>(i) * cellH);
            v.centre = v.position + FPoint(cellW * 0.5f, cellH * 0.5f);
        }
}

void QuestMirrorPart::UpdateShadeGrid()
{
    // Turns the light direction against the shard's angle, so the shading stays on the same side
    // on screen as the shard tilts.
    const FPoint l = FPoint(10.0f, 10.0f).Rotated(-angle * kPi / 180.0f);
    const FPoint n = l.Rotated(kPi / 2.0f);
    const float nLength = n.Length();
    for (int i = 0; i < shadeRows; ++i)
        for (int j = 0; j < shadeColumns; ++j) {
            ShadeVertex& v = shadeGrid[std::size_t(i)][std::size_t(j)];
            const FPoint& c = v.centre;
            // The sign tells on which side of the line through the centre along l a cell lies; one
            // side stays clear. On the other the shade grows with the distance from that line and
            // is full at 50 pixels. At angle 0, a cell at (20, -10) is about 21.2 pixels away and
            // gets 0.42.
            v.shade = l.x * c.y - l.y * c.x < 0.0f
                          ? Clamp01(std::fabs(n.x * c.x + n.y * c.y) / nLength / 50.0f)
                          : 0.0f;
        }
}

void QuestMirrorPart::DrawShadeGrid()
{
    if (shadow == nullptr || shadeRows == 0)
        return;
    const IRect rect = shadow->GetRect();
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    Render::device->BindTexture(shadow, 0, 0);
    for (int i = 0; i < shadeRows; ++i)
        for (int j = 0; j < shadeColumns; ++j) {
            const ShadeVertex& a = shadeGrid[std::size_t(i)][std::size_t(j)];
            const ShadeVertex& b = shadeGrid[std::size_t(i + 1)][std::size_t(j + 1)];
            FRect scratch(a.position.x, b.position.x, a.position.y, b.position.y);
            // Moves the centred corners into the 0 to 1 range of the picture: at width 100, x =
            // -50 gives 0 and x = 0 gives 0.5.
            FRect uv((a.position.x + w / 2.0f) / w, (b.position.x + w / 2.0f) / w, (a.position.y + h / 2.0f) / h,
                     (b.position.y + h / 2.0f) / h);
            shadow->ScaleUVRect(scratch, uv);
            // The shade is an alpha per cell, so the cells are drawn as separate quads. It
            // multiplies with the alpha the caller has pushed.
            Render::PushAlpha(a.shade);
            Render::DrawQuad(math::Vector3(a.position.x, a.position.y, 0.0f),
                             math::Vector3(b.position.x, a.position.y, 0.0f),
                             math::Vector3(a.position.x, b.position.y, 0.0f),
                             math::Vector3(b.position.x, b.position.y, 0.0f), uv.xStart, uv.xEnd, uv.yStart,
                             uv.yEnd);
            Render::PopAlpha();
        }
}

// Draws the picture with the sky as a second texture. The sky's coordinates come from where the
// corners lie on the board, so the shard acts as a window that moves over the sky.
void QuestMirrorPart::DrawReflection()
{
    if (texture == nullptr)
        return;
    const IRect rect = texture->GetRect();
    const int hw = rect.width / 2;
    const int hh = rect.height / 2;
    const float x = static_cast<float>(-hw);
    const float y = static_cast<float>(-hh);
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    FRect scratch(x, x + w, y, y + h);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    texture->ScaleUVRect(scratch, uv);
    Render::Texture* skyTexture = sky ? sky->texture : nullptr;
    FPoint sky2[4];
    if (skyTexture) {
        skyTexture->SetAddressMode(0);
        const IRect skyRect = skyTexture->GetRect();
        // An empty sky picture counts as 1 pixel, to keep the divisions below valid.
        const float sw = skyRect.width > 0 ? static_cast<float>(skyRect.width) : 1.0f;
        const float sh = skyRect.height > 0 ? static_cast<float>(skyRect.height) : 1.0f;
        // The scroll is in pixels: at speed 20, 5 s shift the sky by 100, a quarter of a 400 pixel
        // picture.
        const FPoint shift = FPoint(ground) + FPoint(sky->speed * sky->time, 0.0f);
        const FPoint corners[4] = {FPoint(x, y), FPoint(x + w, y), FPoint(x, y + h), FPoint(x + w, y + h)};
        for (int k = 0; k < 4; ++k) {
            const FPoint p = corners[k].Rotated(angle * kPi / 180.0f) + shift;
            sky2[k] = FPoint(p.x / sw, p.y / sh);
        }
    }
    Render::device->BindTexture(texture, 0, 0);
    Render::device->BindTexture(skyTexture, 1, kSkyCombine);
    Render::DrawQuadStatic(x, y, w, h, FPoint(uv.xStart, uv.yStart), FPoint(uv.xEnd, uv.yStart),
                           FPoint(uv.xStart, uv.yEnd), FPoint(uv.xEnd, uv.yEnd), sky2[0], sky2[1], sky2[2], sky2[3]);
    // Frees the second stage, or the sky would carry over into whatever is drawn next.
    Render::device->BindTexture(nullptr, 1, 0);
}

// Draws the dark copy first and the shard over it, with its highlight, shading and flash in that
// order. While the shard appears, one outer alpha fades all of these together.
void QuestMirrorPart::Draw()
{
    const bool appearing = state == 7;
    if (appearing)
        Render::PushAlpha(progress);
    if (texture) {
        Render::device->PushMatrix();
        // Black at 77 of 255, about 30 percent, turns the shard's own picture into its dark copy.
        Render::PushColor(Color(0, 0, 0, 77));
        Render::device->Translate(math::Vector3(float(drawPosition.x), float(drawPosition.y), 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        DrawCentred(texture);
        Render::PopColor();
        Render::device->PopMatrix();
    }
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(ground.x), float(ground.y), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    DrawReflection();
    DrawCentred(blik);
    Render::PushAlpha(0.75f);
    DrawShadeGrid();
    Render::PopAlpha();
    if (glareProgress < 1.0f && blik) {
        Render::device->SetBlendMode(2);
        Render::PushAlpha(Clamp01(glare.getGlobalFrame(glareProgress)));
        DrawCentred(blik);
        Render::PopAlpha();
        // Puts the blend mode back to 0, so the flash's mode doesn't reach later drawing.
        Render::device->SetBlendMode(0);
    }
    Render::device->PopMatrix();
    if (appearing)
        Render::PopAlpha();
}

}  // namespace Quest
