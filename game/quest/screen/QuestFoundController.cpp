/*
 * Plays the flight of a found item to its slot in a panel. QuestFoundController moves the item
 * itself through a rise, a travel and a landing pulse, with a trail and sparkles.
 * QuestFoundControllerByParts instead sends PartSpark dots from sampled pixels of one picture to
 * those of another. Update only advances the animation; the arrival sound and the release of the
 * in-flight mark happen in IsFinished, so it has to be polled along with Update. Complete jumps to
 * the end state.
 */
#include "game/quest/screen/QuestFoundController.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSplitItem.h"
#include "game/questeffects/FindEffectSounds.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

constexpr float kRiseTime = 0.6f;
constexpr float kTravelTime = 1.5f;
// Must stay the sum of the two times above. The rise then covers 0.6 / 2.1 = 2/7 of the flight, a
// fraction that the zoom keys and Update rely on.
constexpr float kFlightTime = 2.1f;
constexpr float kSkipRiseDistance = 10.0f;
const Color kWhite(255, 255, 255, 255);

float DotWidth(const Render::Texture* dot) { return dot ? static_cast<float>(dot->width) : 0.0f; }

Render::Texture* DotTexture() { return Core::resourceManager.GetTexture("Adot"); }

void PushTranslate(Render::RenderDeviceImpl& device, const FPoint& p)
{
    device.Translate(math::Vector3(p.x, p.y, 0.0f));
}

}  // namespace

FlightPanel PanelOf(const QuestSplitItem& split, const QuestItem& item)
{
    FlightPanel panel;
    // Pieces are matched by object id and the first match wins. Without a match the slot keeps the
    // default of FlightPanel.
    for (const QuestSplitItem::Piece& piece : split.GetPieces()) {
        if (piece.item && piece.item->GetObjectId() == item.GetObjectId()) {
            panel.slot = piece.offset;
            break;
        }
    }
    if (const QuestItemDescriptor* d = split.GetDescriptor()) {
        panel.scaleX = d->GetXZoom();
        panel.scaleY = d->GetYZoom();
        panel.origin = d->GetPosition();
    }
    return panel;
}

std::vector<FPoint> SampleOpaquePixels(const QuestItem& item, float fraction)
{
    std::vector<FPoint> points;
    const Render::Texture* texture = item.GetDescriptor()->GetTexture();
    if (!texture || item.GetDescriptor()->IsEffect())
        return points;
    // Keeps roughly the given share of the opaque pixels: of 10000, a fraction of 0.15 leaves
    // about 1500. The points come out row by row, in unscaled picture pixels.
    for (int y = 0; y < texture->height; ++y)
        for (int x = 0; x < texture->width; ++x)
            if (texture->HitTest(x, y) && math::RandFraction() < fraction)
                points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return points;
}

QuestFoundController::QuestFoundController(GUI::Widget* owner_, QuestItem& item_, const FlightPanel& panel)
    : adot(DotTexture()), owner(owner_), item(item_), target(panel.Target()), slotScaleX(panel.scaleX),
      slotScaleY(panel.scaleY)
{
    QuestItemDescriptor& d = *item.GetDescriptor();
    colour = d.GetColor();
    // The mark stays on until IsFinished or Complete takes it off.
    item.SetInFlight(true);

    // The item swells to 1.3 times its size at 1/7, is back to normal at 2/7 as the rise ends, and
    // reaches the slot's scale at the end.
    zoomX.AddKey(0.0f, d.GetXZoom());
    zoomX.AddKey(1.0f / 7.0f, d.GetXZoom() * 1.3f);
    zoomX.AddKey(2.0f / 7.0f, d.GetXZoom());
    zoomX.AddKey(1.0f, slotScaleX);
    zoomX.CalculateGradient(false);
    zoomY.AddKey(0.0f, d.GetYZoom());
    zoomY.AddKey(1.0f / 7.0f, d.GetYZoom() * 1.3f);
    zoomY.AddKey(2.0f / 7.0f, d.GetYZoom());
    zoomY.AddKey(1.0f, slotScaleY);
    zoomY.CalculateGradient(false);

    angleCurve.addKey(d.GetAngle());
    // A random tilt of up to 45 degrees either way on the route; the last key brings the item in
    // upright.
    angleCurve.addKey(d.GetAngle() + math::RandFraction() * 90.0f - 45.0f);
    angleCurve.addKey(0.0f);
    angleCurve.CalculateGradient(false);

    pulseCurve.addKey(1.0f);
    pulseCurve.addKey(1.3f);
    pulseCurve.addKey(1.0f);
    pulseCurve.CalculateGradient(false);

    const FPoint position = d.GetPosition();
    const bool near = position.GetDistanceTo(target) < kSkipRiseDistance;
    if (near) {
        // An item already next to its slot starts at the end of the travel, so only the landing is
        // played. Its path below gets no waypoint either.
        time = 1.0f;
        phase = 1;
    }

    if (const Render::Texture* texture = d.IsEffect() ? nullptr : d.GetTexture()) {
        const IRect allocated = texture->GetAllocatedRect();
        const float halfW = static_cast<float>(allocated.width) * 0.5f;
        const float halfH = static_cast<float>(allocated.height) * 0.5f;
        // Points are stored relative to the picture's centre, because Draw puts the origin at the
        // item's position before placing them.
        for (int x = 0; x < allocated.width; ++x)
            for (int y = 0; y < allocated.height; ++y)
                if (texture->HitTest(x, y) && math::RandFraction() < 0.15f)
                    sparklePoints.emplace_back(static_cast<float>(x) - halfW, static_cast<float>(y) - halfH);
    }

    trail = ParticleEffectWrapper("QuestTrack", position);
    path.addKey(position);
    if (!near)
        path.addKey(PickWaypoint(position, target));
    path.addKey(target);
    path.CalculateGradient(false);
    sparkleCurve.addKey(0.3f);
    sparkleCurve.addKey(0.3f);
    sparkleCurve.CalculateGradient(false);
    // This curve is read only after landing, so it starts from the item's present alpha to avoid a
    // jump.
    alphaCurve.addKey(static_cast<float>(d.GetAlpha()) / 255.0f);
    alphaCurve.addKey(0.8f);
    alphaCurve.addKey(0.0f);
    alphaCurve.CalculateGradient(false);
}

FPoint QuestFoundController::PickWaypoint(const FPoint& from, const FPoint& to)
{
    const FPoint middle = (from + to) * 0.5f;
    FPoint point = middle;
    for (int attempt = 0; attempt < kWaypointTries; ++attempt) {
        // The offset in y runs from 0 to 250, so the path bows towards larger y. For a flight from
        // (100, 100) to (500, 300) the midpoint is (300, 200), and candidates lie within x 150 to
        // 450 and y 200 to 450.
        point = middle + math::RandomPointBetween(FPoint(-150.0f, 0.0f), FPoint(150.0f, 250.0f));
        if (point.x > kBoxLeft && point.x <= kBoxRight && point.y >= kBoxBottom && point.y <= kBoxTop)
            return point;
    }
    // The box cannot be reached from this midpoint (one above y 560, say).
    return FPoint(math::Clamp(kBoxLeft, kBoxRight, point.x), math::Clamp(kBoxBottom, kBoxTop, point.y));
}

void QuestFoundController::Update(float dt)
{
    if (!trail.IsFinished())
        trail.Update(dt);
    QuestItemDescriptor& d = *item.GetDescriptor();
    float s = 0.0f;
    float v = 0.0f;
    bool landed = false;
    if (phase == 0) {
        time += dt / kRiseTime;
        // s is the share of the whole flight, while time counts within the phase. Halfway through
        // the rise, 0.5 * 0.6 / 2.1 gives 1/7, the peak of the zoom.
        s = time * kRiseTime / kFlightTime;
        if (time > 1.0f) {
            phase = 1;
            time = 0.0f;
            // Pinned to the exact end of the rise: the time past 1 is dropped, and the travel
            // formula at time 0 also gives 2/7, so the two phases meet.
            s = 2.0f / 7.0f;
        }
        d.SetZoom(zoomX.ValueAt(s), zoomY.ValueAt(s));
        d.SetAngle(angleCurve.getGlobalFrame(s));
        d.SetPosition(path.getGlobalFrame(math::ease(s, 0.6f, 0.4f)));
    } else {
        time += dt / kTravelTime;
        if (time <= 1.0f) {
            const float tt = time;
            s = (tt * kTravelTime + kRiseTime) / kFlightTime;
            d.SetPosition(path.getGlobalFrame(math::ease(s, 0.6f, 0.4f)));
            d.SetAngle(angleCurve.getGlobalFrame(s));
            d.SetZoom(zoomX.ValueAt(s), zoomY.ValueAt(s));
            d.SetColor(math::LerpColor(kWhite, colour, tt));
        } else {
            landed = true;
            // Time keeps running past 1 and v stops at 0.5. The alpha curve is read at 2v and so
            // runs to its end, while the pulse gets as far as its middle key, 1.3: the item
            // vanishes at its largest.
            v = std::min(time - 1.0f, 0.5f);
            d.SetAlpha(math::Clamp(0, 255, math::Round(alphaCurve.getGlobalFrame(2.0f * v) * 255.0f)));
            const float pulse = pulseCurve.getGlobalFrame(v);
            d.SetZoom(pulse * slotScaleX, pulse * slotScaleY);
            d.SetPosition(path.getGlobalFrame(1.0f));
            d.SetAngle(angleCurve.getGlobalFrame(1.0f));
            d.SetColor(kWhite);
        }
    }
    // Done after the pose is set, so the trail follows this frame's place and not the last one.
    if (!trail.IsFinished())
        trail.SetPosition(d.GetOpaqueCentreOnScreen());
    sparkleScale = sparkleCurve.getGlobalFrame(landed ? v : time);
}

void QuestFoundController::ApplyEnd()
{
    QuestItemDescriptor& d = *item.GetDescriptor();
    d.SetAngle(angleCurve.getGlobalFrame(1.0f));
    d.SetZoom(zoomX.ValueAt(1.0f), zoomY.ValueAt(1.0f));
}

bool QuestFoundController::IsFinished()
{
    // The rise keeps its own time below 1: only the travel arrives.
    if (phase == 1 && time >= 1.0f && !arrived) {
        // The arrived flag lets this block run once, however often the method is polled. Without
        // it the sound and the fade-out would start again on each call.
        ApplyEnd();
        trail.Finish();
        arrived = true;
        FindEffectSounds::Play("ISpyItemArrive");
        sparkleCurve.Clear();
        sparkleCurve.addKey(0.28f);
        sparkleCurve.addKey(0.32f);
        sparkleCurve.addKey(0.0f);
        sparkleCurve.CalculateGradient(false);
        item.StartFadeOut();
    }
    if (phase == 1 && time >= 1.5f) {
        // Reached half a travel time after landing, that is 0.75. The item is released here, but
        // the controller stays unfinished until the trail has ended, so this branch can run on
        // several polls.
        ApplyEnd();
        item.SetInFlight(false);
        return trail.IsFinished();
    }
    return false;
}

void QuestFoundController::Draw()
{
    if (!trail.IsFinished())
        trail.Draw();
    const float w = DotWidth(adot);
    // A missing dot picture has no size: nothing to sparkle with.
    if (w <= 0.0f || sparklePoints.empty())
        return;
    QuestItemDescriptor& d = *item.GetDescriptor();
    Render::RenderDeviceImpl& device = *Render::device;
    Render::PushColor(Color(255, 128, 64, 64));
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    // The sparkles take the item's position, angle and zoom, so they stay on the pixels they were
    // sampled from.
    PushTranslate(device, d.GetPosition());
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), d.GetAngle());
    device.Scale(d.GetXZoom(), d.GetYZoom(), 1.0f);
    device.SetBlendMode(Render::BLEND_ADDITIVE);
    const FPoint half(w * 0.5f, static_cast<float>(adot->height) * 0.5f);
    for (const FPoint& point : sparklePoints) {
        device.PushMatrix();
        PushTranslate(device, point);
        device.ScaleUniform(sparkleScale);
        // Shifting by half the dot inside the scaling centres it on its point at any sparkle
        // scale.
        PushTranslate(device, FPoint(-half.x, -half.y));
        adot->DrawAtFloat(FPoint(0.0f, 0.0f));
        device.PopMatrix();
    }
    // Additive blending would otherwise carry over to whatever is drawn next.
    device.SetBlendMode(Render::BLEND_ALPHA);
    device.PopMatrix();
    Render::PopColor();
}

// Skips the arrival sound and leaves time, phase and trail alone. A later Update would therefore
// put the item back on its path, so none should follow.
void QuestFoundController::Complete()
{
    item.StartFadeOut();
    item.SetVisible(false);
    ApplyEnd();
    QuestItemDescriptor& d = *item.GetDescriptor();
    // Where the flight would have left it, so that a save stores it arrived.
    d.SetPosition(path.getGlobalFrame(1.0f));
    d.SetColor(kWhite);
    d.SetAlpha(0);
    item.SetInFlight(false);
}

PartSpark::PartSpark(bool flagged_, const FPoint& start_, const FPoint& end, const FPoint& bulge_, float dotWidth_)
    : landTime(2.0f + (math::RandFraction() * 0.1f - 0.05f)), dotWidth(dotWidth_), start(start_), bulge(bulge_),
      flagged(flagged_)
{
    colour = math::RandomInt(2) == 0 ? Color(0, 122, 135, 255) : Color(0, 110, 0, 255);
    path.addKey(start);
    path.addKey(end);
    path.CalculateGradient(false);
    alphaCurve.addKey(0.0f);
    alphaCurve.addKey(1.0f);
    alphaCurve.CalculateGradient(false);
    // Scales the dot to 10 units whatever its picture size: a width of 32 gives 0.3125. The width
    // must be above 0, which the constructor of the parts controller checks before it makes a
    // spark.
    const float unit = 10.0f / dotWidth;
    size.AddKey(0.0f, unit);
    size.AddKey(0.8f, unit);
    size.AddKey(1.0f, unit);
    size.CalculateGradient(false);
}

void PartSpark::SetRiseTime(float d)
{
    const float r1 = math::RandFraction();
    const float r2 = math::RandFraction();
    // d is the distance behind the rightmost spark, so sparks further left leave later. With both
    // random draws at 0.5, a distance of 200 gives 0.8 + 0.7 = 1.5. For a d of 0 or more the
    // result is at least 0.4, so Update can divide by it.
    riseTime = (r2 * 0.6f - 0.3f) + (r1 * 0.2f + 0.9f) * (d / 100.0f * 0.4f) + 0.7f;
}

void PartSpark::Update(float dt)
{
    switch (state) {
    case Rise:
        progress += dt / riseTime;
        if (progress > 1.0f) {
            alphaCurve.Clear();
            alphaCurve.addKey(1.0f);
            // A flagged spark stays lit for its whole flight. The other kind gets twelve keys with
            // only the first at 1, so it is dark after about an eleventh of the way.
            if (flagged) {
                alphaCurve.addKey(1.0f);
            } else {
                // An unflagged spark goes dark as its flight starts.
                for (int i = 0; i < 11; ++i)
                    alphaCurve.addKey(0.0f);
            }
            alphaCurve.CalculateGradient(false);
            progress = 0.0f;
            state = Fly;
        }
        break;
    case Fly:
        progress += dt / flyTime;
        if (progress > 1.0f) {
            state = Land;
            size.Clear();
            size.AddKey(0.0f, 10.0f / dotWidth);
            size.AddKey(0.5f, 11.5f / dotWidth);
            size.AddKey(1.0f, 4.0f / dotWidth);
            size.CalculateGradient(false);
            alphaCurve.Clear();
            alphaCurve.addKey(1.0f);
            alphaCurve.addKey(0.0f);
            alphaCurve.CalculateGradient(false);
        }
        break;
    case Land:
        progress += dt / landTime;
        if (progress > 1.0f)
            state = Done;
        break;
    default:
        break;
    }
}

void PartSpark::Draw(Render::Texture& dot)
{
    FPoint position;
    float alpha = 0.0f;
    float scale = 0.0f;
    switch (state) {
    case Rise:
        // The spark waits at its start while it fades in and grows from 2.5 to 10 units.
        position = start;
        alpha = math::Clamp(0.0f, 1.0f, alphaCurve.getGlobalFrame(progress));
        scale = math::Lerp(0.25f, 1.0f, progress) * 10.0f / dotWidth;
        break;
    case Fly: {
        const float e = math::ease(math::ease(progress, 0.2f, 0.2f), 0.3f, 0.3f);
        // The sine is 0 at both ends and 1 halfway, so the bulge bends the route without moving
        // its start or end.
        position = path.getGlobalFrame(e) + bulge * math::Sin(e * math::Pi);
        alpha = math::Clamp(0.0f, 1.0f, alphaCurve.getGlobalFrame(e));
        scale = size.ValueAt(e);
        break;
    }
    case Land:
        position = path.getGlobalFrame(1.0f);
        alpha = math::Clamp(0.0f, 1.0f, alphaCurve.getGlobalFrame(progress));
        scale = size.ValueAt(progress);
        break;
    default:
        // Leaves before anything is pushed, so the matrix and colour stacks stay balanced.
        return;
    }
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    PushTranslate(device, position);
    device.ScaleUniform(scale);
    Render::PushAlpha(alpha);
    Render::PushColor(colour);
    PushTranslate(device, FPoint(static_cast<float>(-(dot.width / 2)), static_cast<float>(-(dot.height / 2))));
    // The dot is drawn twice: first blended at half strength, then added at the spark's full alpha
    // for the glow.
    Render::PushAlpha(0.5f);
    dot.DrawAtFloat(FPoint(0.0f, 0.0f));
    Render::PopAlpha();
    device.SetBlendMode(Render::BLEND_ADDITIVE);
    dot.DrawAtFloat(FPoint(0.0f, 0.0f));
    device.SetBlendMode(Render::BLEND_ALPHA);
    Render::PopColor();
    Render::PopAlpha();
    device.PopMatrix();
}

QuestFoundControllerByParts::QuestFoundControllerByParts(QuestItem& source, const FlightPanel& panel,
                                                         QuestItem& targetItem_, GUI::Widget* owner_)
    : owner(owner_), targetItem(targetItem_), sourceItem(source), target(panel.Target()),
      slotScaleX(panel.scaleX), slotScaleY(panel.scaleY), adot(DotTexture())
{
    // Set before the early return below, so the item is marked even when no sparks are made;
    // IsFinished still ends the flight by time alone.
    targetItem.SetInFlight(true);
    targetItem.SetVisible(false);

    const std::vector<FPoint> a = SampleOpaquePixels(targetItem, 0.15f);
    const std::vector<FPoint> b = SampleOpaquePixels(sourceItem, 0.15f);
    const auto halfSize = [](const QuestItem& item) {
        const Render::Texture* t = item.GetDescriptor()->GetTexture();
        return t ? FPoint(static_cast<float>(t->width) * 0.5f, static_cast<float>(t->height) * 0.5f) : FPoint();
    };
    const FPoint cA = halfSize(targetItem);
    const FPoint cB = halfSize(sourceItem);
    // No sampled target pixels means no sparks at all: the ratio is moot.
    const float ratio = a.empty() ? 1.0f : std::min(75.0f / static_cast<float>(a.size()), 1.0f);
    // Drawn once for the whole flight, so all sparks bow the same way.
    const FPoint bulge = math::RandomPointBetween(FPoint(0.0f, 0.0f), FPoint(200.0f, 200.0f));
    const float w = DotWidth(adot);
    // A dot of no width (the picture is missing) would be scaled without bound.
    if (w <= 0.0f)
        return;

    const QuestItemDescriptor& sd = *sourceItem.GetDescriptor();
    std::size_t ia = 0;
    for (std::size_t ib = 0; ib < b.size() && ia < a.size(); ++ib) {
        // Many target points make flagged sparks rarer: 300 points give a ratio of 0.25. With
        // enough source points that makes 1200 sparks, about 300 of them flagged.
        const bool flagged = math::RandFraction() < ratio;
        const FPoint start = sd.GetPosition() + (b[ib] - cB).ScaledBy(sd.GetXZoom(), sd.GetYZoom());
        const FPoint end = target + (a[ia] - cA).ScaledBy(slotScaleX, slotScaleY);
        sparks.emplace_back(flagged, start, end, bulge, w);
        // Four source points in a row share one target point: 0 to 3 go to the first, 4 to 7 to
        // the second. The loop ends when either list runs out.
        if ((ib + 1) % 4 == 0)
            ++ia;
    }
    float maxX = 0.0f;
    bool any = false;
    for (const PartSpark& spark : sparks) {
        if (!any || spark.GetStart().x > maxX)
            maxX = spark.GetStart().x;
        // Makes the first spark count whatever its x, so starts left of 0 still give the right
        // maximum.
        any = true;
    }
    // Needs a second pass because the rightmost start is known only once all sparks exist. It also
    // keeps the distance passed at 0 or more.
    for (PartSpark& spark : sparks)
        spark.SetRiseTime(maxX - spark.GetStart().x);
}

void QuestFoundControllerByParts::Update(float dt)
{
    // Runs at half speed: the source fades out over 2 units of dt, and the target's alpha then
    // goes from 0.5 towards 0 over one more.
    time += dt * 0.5f;
    if (time < 1.0f)
        sourceItem.SetAlpha(1.0f - time);
    else if (time < 1.5f)
        targetItem.SetAlpha(1.5f - time);
    for (auto it = sparks.begin(); it != sparks.end();) {
        it->Update(dt);
        if (it->GetState() == PartSpark::Done)
            it = sparks.erase(it);
        else
            ++it;
    }
}

bool QuestFoundControllerByParts::IsFinished()
{
    if (time >= 0.25f && !arrived) {
        arrived = true;
        FindEffectSounds::Play("ISpyItemArrive");
    }
    // The end depends on the clock alone, 4 units of dt after the start, whether or not sparks are
    // left.
    if (time >= 2.0f) {
        targetItem.SetInFlight(false);
        return true;
    }
    return false;
}

void QuestFoundControllerByParts::Draw()
{
    if (!adot || adot->width <= 0)
        return;
    for (PartSpark& spark : sparks)
        spark.Draw(*adot);
}

void QuestFoundControllerByParts::Complete()
{
    sourceItem.SetAlpha(0.0f);
    targetItem.SetAlpha(0.0f);
    // IsFinished takes the mark off in the normal course; cutting the flight short has to do it
    // here.
    targetItem.SetInFlight(false);
}
