/*
 * Steps and draws the moving parts of the sky. Update advances clocks and positions, and Draw
 * turns them into matrices. The cloud builds its puffs once, in its constructor, and passes
 * updates, drawing and the hide message on to them; from then on a puff carries its own place,
 * size and fade. Saving covers the cloud's colour, state and count, not where the puffs are.
 */
#include "game/quest/air/QuestAirSky.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "render/ColorStack.h"
#include "render/Draw2DShapes.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
// Level values held to a range in which the puffs' bounds stay finite.
float Attribute(const QuestItemDescriptor& d, const char* name)
{
    const float v = d.GetFloatAttribute(name);
    // Infinity and NaN become 0 rather than a limit, so an infinite size gives a puff of no size,
    // not a huge one.
    return std::isfinite(v) ? ClampFloat(v, -100000.0f, 100000.0f) : 0.0f;
}
}  // namespace

QuestAirDirijabl::QuestAirDirijabl(QuestItemDescriptor* descriptor, const QuestItemSet& items)
    : QuestItemMessage(descriptor), propeller(FindQuestObject(items, "air_dirijabl_prop"))
{
}

void QuestAirDirijabl::Init()
{
    // The lookup may have found nothing, so the pointer is tested wherever it is used.
    if (propeller)
        propeller->Init();
    offset = FPoint(0.0f, 0.0f);
}

void QuestAirDirijabl::Update(float dt)
{
    if (propeller)
        propeller->Update(dt);
    // Init zeroes the offset but leaves this clock alone, so the next Update puts the airship back
    // on its curve.
    time += dt;
    // The sines have periods of about 20 and 13 seconds, so the path wanders instead of following
    // one line, within 10 units across and 8 up or down.
    offset = FPoint(std::sin(0.31f * time) * 10.0f, std::sin(0.49f * time) * 8.0f);
}

void QuestAirDirijabl::Draw()
{
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    // Hull and propeller are both drawn under this matrix, so they bob together.
    Render::device->Translate(math::Vector3(offset.x, offset.y, 0.0f));
    QuestItem::Draw();
    QuestItemDescriptor* d = propeller ? propeller->GetDescriptor() : nullptr;
    Render::Texture* texture = d ? d->GetTexture() : nullptr;
    if (texture) {
        const FPoint p = d->GetPosition();
        Render::device->PushMatrix();
        // Turning and scaling happen about p: go to p, transform, then shift back by p. The
        // picture is drawn in scene coordinates, so without the shift back it would land far from
        // its place.
        Render::device->Translate(math::Vector3(p.x, p.y, 0.0f));
        Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), d->GetAngle());
        // A spin about the horizontal axis, a little over one turn a second; seen flat, the blades
        // shrink and flip in height.
        Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), time * 400.0f);
        Render::device->Scale(d->GetXZoom(), d->GetYZoom(), 1.0f);
        Render::device->Translate(math::Vector3(-p.x, -p.y, 0.0f));
        Render::PushColor(d->GetColor());
        texture->Bind(0, 0);
        const IRect rect = texture->GetRect();
        texture->DrawAtFloat(FPoint(p.x - static_cast<float>(rect.width / 2), p.y - static_cast<float>(rect.height / 2)));
        Render::PopColor();
        Render::device->PopMatrix();
    }
    Render::device->PopMatrix();
}

// The struct declares texture before rect, so texture is already set when rect asks it for a size.
// Respawn also puts the puff at an edge, so x_ has to be stored after it.
CloudPuff::CloudPuff(const QuestItemDescriptor& descriptor, float x_)
    : texture(descriptor.GetTexture()), rect(texture ? texture->GetAllocatedRect() : IRect()),
      size_min(Attribute(descriptor, "size_min")), size_max(Attribute(descriptor, "size_max")),
      speedBase(Attribute(descriptor, "speed")), y(descriptor.GetPosition().y)
{
    Respawn();
    x = x_;
}

void CloudPuff::Respawn()
{
    speed = (0.9f + 0.2f * math::RandFraction()) * speedBase;
    size = math::RandomBetween(size_min, size_max);
    // The bounds depend on the size just drawn and let a puff slide fully out of an 800 wide view
    // before it wraps. With width 200 and size 1.5, half is 150 and the bounds are -150 and 950.
    const float half = size * static_cast<float>(rect.width) * 0.5f;
    leftBound = -half;
    rightBound = half + 800.0f;
    // Positive speed moves left, so such a puff enters at the right edge.
    x = speed > 0.0f ? rightBound : leftBound;
}

void CloudPuff::Update(float dt)
{
    x -= dt * speed;
    // A hiding puff skips the bounds test, as a respawn would pick a new size and speed in the
    // middle of the fade.
    if (hiding) {
        fade = std::max(fade - 0.8f * dt, 0.0f);
        // Fade runs from 1 to 0 in 1.25 seconds, so the size goes from hideSizeFrom to hideSizeTo.
        size = math::Lerp(hideSizeTo, hideSizeFrom, fade);
        // The factor compounds on each update, so the puff brakes harder as it fades.
        speed = speed * fade;
    } else if (x < leftBound || x > rightBound) {
        Respawn();
    }
}

void CloudPuff::Draw()
{
    if (!texture)
        return;
    Render::PushAlpha(fade);
    Render::device->PushMatrix();
    // This equals drift * (1 - fade): with a drift of 250 and a fade of 0.6 the puff is shifted by
    // 100.
    Render::device->Translate(drift + (math::Vector3() - drift) * fade);
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->ScaleUniform(size);
    texture->Bind(0, 0);
    texture->DrawRectUV(static_cast<float>(-(rect.width / 2)), static_cast<float>(-(rect.height / 2)),
                        static_cast<float>(rect.width), static_cast<float>(rect.height),
                        FRect(0.0f, 1.0f, 0.0f, 1.0f));
    Render::device->PopMatrix();
    Render::PopAlpha();
}

void CloudPuff::Hide()
{
    hideSizeFrom = size;
    hideSizeTo = size * 1.2f;
    // About half of the puffs also slide 200 to 300 units to the right; the others keep a zero
    // drift and fade where they are.
    if (static_cast<int>(10.0f * math::RandFraction()) < 5)
        drift = math::Vector3(300.0f - 100.0f * math::RandFraction(), 0.0f, 0.0f);
    hiding = true;
}

QuestBadCloud::QuestBadCloud(QuestItemDescriptor* descriptor)
    : QuestItemMessage(descriptor), color(descriptor->GetAttribute("color"))
{
    if (descriptor->HasAttribute("count"))
        count = descriptor->GetIntAttribute("count");
    if (count > kMaxCount) {
        Log::Instance().WriteError("BadCloud", objectId + ": count " + std::to_string(count) + " is more than " +
                                                   std::to_string(kMaxCount));
        count = kMaxCount;
    }
    // Leaves early with no puffs, which also keeps the division below away from zero.
    if (count <= 0)
        return;
    const float step = 800.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // One puff per slot, up to a quarter of a slot off its middle. With 4 puffs the step is
        // 200, and the first lands between 50 and 150.
        const float x = step * (static_cast<float>(i) + 0.5f) + math::RandFraction() * step / 2.0f - step / 4.0f;
        puffs.emplace_back(*descriptor, x);
    }
}

void QuestBadCloud::Update(float dt)
{
    // LoadState is what sets state 2; a cloud hidden during play stays in state 1 with its puffs
    // faded to nothing.
    if (state == 2)
        return;
    for (CloudPuff& puff : puffs)
        puff.Update(dt);
}

void QuestBadCloud::Draw()
{
    if (state == 2)
        return;
    Render::PushColor(color);
    for (CloudPuff& puff : puffs)
        puff.Draw();
    Render::PopColor();
}

void QuestBadCloud::AcceptMessage(std::string text)
{
    if (text != "Hide")
        return;
    state = 1;
    for (CloudPuff& puff : puffs)
        puff.Hide();
}

bool QuestBadCloud::SaveState()
{
    if (!QuestItem::SaveState())
        return false;
    // Colour, state, count: LoadState reads them in this same order, so a change here needs the
    // same change there.
    Color c = color;
    std::int32_t s = state, n = count;
    return SerializeInt(c) && SerializeInt(s) && SerializeInt(n);
}

bool QuestBadCloud::LoadState()
{
    if (!QuestItem::LoadState())
        return false;
    // Values are read into locals and stored only after the checks, so a rejected save leaves
    // colour, state and count as they were.
    Color c;
    std::int32_t s = 0, n = 0;
    if (!SerializeInt(c) || !SerializeInt(s))
        return false;
    // A cloud saved while dispersing comes back dispersed.
    if (s == 1)
        s = 2;
    if (!SerializeInt(n))
        return false;
    if (s < 0 || s > 2 || n > kMaxCount) {
        Log::Instance().WriteError("QSaveError", "BadCloud::objectId=" + objectId);
        return false;
    }
    color = c;
    state = s;
    count = n;
    return true;
}

QuestGradient::QuestGradient(QuestItemDescriptor* descriptor)
    : QuestItemMessage(descriptor), colorBottom(descriptor->GetAttribute("colorBottom")),
      colorTop(descriptor->GetAttribute("colorTop")), x(descriptor->GetIntAttribute("x")),
      y(descriptor->GetIntAttribute("y")), width(descriptor->GetIntAttribute("width")),
      height(descriptor->GetIntAttribute("height"))
{
}

void QuestGradient::Draw()
{
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
    // The quad has colours but no picture; texturing is switched on again afterwards for the items
    // drawn next.
    Render::device->EnableTexturing(false);
    // The first edge takes colorBottom, as the scene's colours are given.
    Render::DrawQuadColored(math::Vector3(x0, y0, 0.0f), math::Vector3(x1, y0, 0.0f), math::Vector3(x0, y1, 0.0f),
                            math::Vector3(x1, y1, 0.0f), colorBottom, colorBottom, colorTop, colorTop, 0.0f, 1.0f,
                            0.0f, 1.0f);
    Render::device->EnableTexturing(true);
}

}  // namespace Quest
