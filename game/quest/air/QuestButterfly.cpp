/*
 * Flies butterflies between resting points, with now and then a trip out of the scene and back.
 * The base class holds the pose, the aiming and the drawing, and the derived class runs the
 * states: resting (0), turning at take-off (2), flight (1), then rest again. The leaving and away
 * flags decide what follows the end of a flight. The point list is reached through a pointer and
 * its zero field marks a point as taken, so butterflies given the same list keep off each other's
 * places.
 */
#include "game/quest/air/QuestButterfly.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Color.h"
#include "foundation/IRect.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.1415927f;
const math::Vector3 kXAxis(1.0f, 0.0f, 0.0f);
const math::Vector3 kYAxis(0.0f, 1.0f, 0.0f);
const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

float U() { return math::RandFraction(); }

math::Vector3 PointPosition(const ButterflyPoint& p) { return math::Vector3(p.x, p.y, p.one); }
}  // namespace

BaseButterfly::BaseButterfly(QuestItemDescriptor* descriptor)
    : QuestItem(descriptor), flapPhase(math::RandomBetween(0.0f, 7.0f)), timer(math::RandomBetween(0.0f, 10.0f))
{
    z = start.z;
    x = start.x;
    y = start.y;
}

void BaseButterfly::Init()
{
    flapPhase = math::RandomBetween(0.0f, 7.0f);
    progress = 1.0f;
    start = target = math::Vector3(1000.0f, 300.0f, 0.0f);
    x = start.x;
    y = start.y;
    z = start.z;
    speed = 1.0f;
    flapSpeed = 10.0f;
    flap = heading = startHeading = targetHeading = 0.0f;
    scale = 1.0f;
    timer = math::RandomBetween(0.0f, 10.0f);
}

// Works out the heading and pace from start to target, so both must be set before the call.
void BaseButterfly::AimAtTarget()
{
    const float dx = target.x - start.x, dy = target.y - start.y;
    if (dx == 0.0f)
        targetHeading = dy > 0.0f ? 90.0f : -90.0f;
    else {
        // The arctangent covers only the right half of the circle, so targets to the left get half
        // a turn more: dx -100 with dy 0 gives 180.
        targetHeading = std::atan(dy / dx) / kPi * 180.0f;
        if (dx < 0.0f)
            targetHeading += 180.0f;
    }
    // Whole degrees, remainders keeping their sign.
    startHeading = static_cast<float>(static_cast<int>(startHeading) % 360);
    targetHeading = static_cast<float>(static_cast<int>(targetHeading) % 360);
    if (targetHeading - startHeading > 180.0f)
        targetHeading -= 360.0f;
    if (targetHeading - startHeading < -180.0f)
        targetHeading += 360.0f;
    if (targetHeading > 360.0f)
        targetHeading -= 360.0f;
    if (targetHeading < 0.0f)
        targetHeading += 360.0f;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Speed is the share of the way flown per second, about 70 units. A distance of 700 gives 0.1,
    // a ten second flight; short hops are capped at 0.6, and a zero distance never reaches the
    // division.
    speed = distance > 0.0f ? std::min(70.0f / distance, 0.6f) : 0.6f;
}

// One picture makes both wings: each is hinged on the body's long axis at the picture's side edge,
// and the second is mirrored. Callers pass opposite angles so that the wings beat together.
void BaseButterfly::DrawWings(float firstFlap, float secondFlap)
{
    if (!texture)
        return;
    const float h = static_cast<float>(texture->GetRect().height);
    Render::device->PushMatrix();
    Render::device->Rotate(kYAxis, firstFlap);
    // Shifted by half the height to centre the wing along the body.
    texture->Draw(IPoint(0, -static_cast<int>(h / 2.0f)));
    Render::device->PopMatrix();
    Render::device->PushMatrix();
    Render::device->Rotate(kYAxis, secondFlap);
    Render::device->Scale(-1.0f, 1.0f, 1.0f);
    texture->Draw(IPoint(0, -static_cast<int>(h / 2.0f)));
    Render::device->PopMatrix();
}

void BaseButterfly::Draw()
{
    const float alpha = static_cast<float>(descriptor->GetAlpha()) / 255.0f;
    // Kept in a variable so that the pop at the end matches the push.
    const bool faded = alpha < 1.0f;
    if (faded)
        Render::PushAlpha(alpha);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    Render::device->ScaleUniform(scale);
    Render::device->Rotate(kXAxis, tilt);
    // The picture points along +y, so heading 0, towards +x, needs a quarter turn back.
    Render::device->Rotate(kZAxis, heading - 90.0f);
    DrawWings(-flap, flap);
    Render::device->PopMatrix();
    if (faded)
        Render::PopAlpha();
}

Butterfly::Butterfly(QuestItemDescriptor* descriptor, std::vector<ButterflyPoint>& points_)
    : BaseButterfly(descriptor), points(&points_)
{
    texture = descriptor->GetTexture();
    if (texture)
        texture->SetAddressMode(1);
}

// Claims a free point and frees the old one, or returns null and changes nothing. The pointer
// leads into the shared list, so callers use it at once and do not keep it.
const ButterflyPoint* Butterfly::ChoosePoint()
{
    std::vector<ButterflyPoint>& list = *points;
    const int n = static_cast<int>(list.size());
    if (n == 0)
        return nullptr;
    int chosen = -1;
    for (int draw = 0; draw < kChoiceDraws && chosen < 0; ++draw) {
        const int i = static_cast<int>(U() * static_cast<float>(n));
        // The index is checked because a draw of exactly 1 would give n.
        if (i < n && list[static_cast<std::size_t>(i)].zero == 0)
            chosen = i;
    }
    // Bounded: the list is walked once the draws are spent.
    for (int i = 0; i < n && chosen < 0; ++i)
        if (list[static_cast<std::size_t>(i)].zero == 0)
            chosen = i;
    if (chosen < 0)
        return nullptr;
    // Released only after the new choice: while still marked as taken, the butterfly's own point
    // cannot be picked again.
    if (heldPoint >= 0 && heldPoint < n)
        list[static_cast<std::size_t>(heldPoint)].zero = 0;
    heldPoint = chosen;
    list[static_cast<std::size_t>(chosen)].zero = 1;
    return &list[static_cast<std::size_t>(chosen)];
}

void Butterfly::Init()
{
    const ButterflyPoint* p = ChoosePoint();
    if (!p) {
        BaseButterfly::Init();  // no point at all: idle outside the screen
        return;
    }
    startZoom = targetZoom = p->zoom;
    start = target = PointPosition(*p);
    x = start.x;
    y = start.y;
    z = start.z;
    speed = 1.0f;
    flapSpeed = 10.0f;
    // Start and target headings are equal, so it rests without a turn pending.
    heading = startHeading = targetHeading = math::RandomBetween(0.0f, 360.0f);
    // The same factor as in flight, so the size does not jump at the first take-off.
    scale = startZoom * 0.21f;
    state = 0;
    // The first rest lasts at most a second; later ones take 4 to 10.
    timer = math::RandomBetween(0.0f, 1.0f);
}

// Callers set start beforehand, since AimAtTarget measures from it and would otherwise aim from an
// old place.
void Butterfly::TakeOff(const math::Vector3& to, float zoom)
{
    progress = 0.0f;
    state = 2;
    flapSpeed = math::RandomBetween(10.0f, 14.0f);
    startHeading = heading;
    target = to;
    targetZoom = zoom;
    AimAtTarget();
}

void Butterfly::TakeOffToPoint()
{
    const ButterflyPoint* p = ChoosePoint();
    if (!p) {
        // Nowhere free: it keeps its target, resting again or flying on.
        if (state == 0)
            timer = math::RandomBetween(4.0f, 10.0f);
        else
            TakeOff(target, targetZoom);
        return;
    }
    TakeOff(PointPosition(*p), p->zoom);
}

void Butterfly::Update(float dt)
{
    switch (state) {
    case 0:
        if (timer > 0.0f) {
            timer -= dt;
            flapPhase += dt * 1.5f;
            // Two slow sines multiplied and made positive: at rest the wings open and close
            // irregularly between 0 and 90 degrees.
            flap = std::fabs(std::sin(flapPhase * 0.61f + 1.7f) * std::sin(flapPhase * 0.13f)) * 90.0f;
            return;
        }
        // When the rest is over one choice is made: leave if away, else about one time in 15 go on
        // a trip, else move to another point.
        if (away && !leaving) {
            LeaveAway();
            return;
        }
        if (static_cast<int>(U() * 15.0f) == 5 && !leaving && !away) {
            FlyAway();
            return;
        }
        TakeOffToPoint();
        return;
    case 2: {
        flapPhase += dt * flapSpeed;
        const float w = std::sin(flapPhase) * 70.0f;
        if (flap > 0.0f && w < 0.0f)
            flap = math::Lerp(flap, w, flapPhase);
        else
            flap = w;
        // The turn takes half a second, in which y gains and z loses about 10.
        progress += dt * 2.0f;
        if (progress > 1.0f) {
            state = 1;
            progress = 0.0f;
            heading = startHeading = targetHeading;
            // The flight curve starts from start, so it takes over the height reached here.
            // Without this the butterfly would jump back; x has not moved during the turn.
            start.y = y;
            start.z = z;
        } else {
            heading = math::Lerp(startHeading, targetHeading, progress);
            y += dt * 20.0f;
            z -= dt * 20.0f;
        }
        return;
    }
    case 1: {
        flapPhase += flapSpeed * dt;
        const float s = std::sin(flapPhase);
        flap = s * 70.0f;
        progress += speed * dt;
        if (progress <= 1.0f) {
            const float e = math::ease(progress, 0.2f, 0.2f);
            // Half a sine wave over the flight: the sideways wobble and the arc are zero at both
            // ends. Half way, y is 20 above the straight path and z 30 below it.
            const float P = kPi * progress;
            x = math::Lerp(start.x, target.x, e) + 5.0f * std::sin(4.0f * P);
            y = math::Lerp(start.y, target.y, e) + 20.0f * std::sin(P) - 5.0f * s;
            z = math::Lerp(start.z, target.z, e) - 30.0f * std::sin(P);
            scale = math::Lerp(startZoom, targetZoom, progress) * 0.21f;
            return;
        }
        // A flight that ends while leaving goes on elsewhere: from the away place back home, from
        // home to the away place. Other flights end in a landing.
        if (leaving) {
            if (away)
                ReturnHome();
            else
                EnterAway();
            return;
        }
        Land();
        return;
    }
    default:
        return;
    }
}

void Butterfly::Land()
{
    progress = 0.0f;
    // The next take-off aims from start, so it must be the place landed on; setting x, y and z
    // also removes what is left of the wing bob.
    start = target;
    startZoom = targetZoom;
    x = target.x;
    y = target.y;
    z = target.z;
    state = 0;
    timer = math::RandomBetween(4.0f, 10.0f);
}

// The held point stays marked during the trip, so its place is reserved until another is chosen.
void Butterfly::FlyAway()
{
    if (leaving || away)
        return;
    leaving = true;
    start = math::Vector3(x, y, z);
    const float d = math::RandomBetween(-20.0f, 20.0f);
    // Leaves by the right side from x 300 on, otherwise by the left.
    const math::Vector3 to = x >= 300.0f ? math::Vector3(850.0f, y + d, 1.0f) : math::Vector3(-50.0f, 400.0f + d, 1.0f);
    TakeOff(to, 1.0f);
}

void Butterfly::EnterAway()
{
    away = true;
    // Must be cleared, or the end of this flight would count as leaving and go straight to
    // ReturnHome.
    leaving = false;
    // The butterfly jumps to a corner outside the view and flies in from there, shrinking from
    // zoom 3 to 2.
    start = math::Vector3(-100.0f, -80.0f, 1.0f);
    startZoom = 3.0f;
    x = start.x;
    y = start.y;
    z = start.z;
    timer = 0.0f;
    TakeOff(math::Vector3(152.0f, 73.0f, 1.0f), 2.0f);
}

void Butterfly::LeaveAway()
{
    // Away stays true, which is how the end of this flight is known as the way home.
    leaving = true;
    start = math::Vector3(x, y, z);
    timer = 0.0f;
    TakeOff(math::Vector3(-50.0f, y + math::RandomBetween(-20.0f, 20.0f), 1.0f), 2.0f);
}

void Butterfly::ReturnHome()
{
    leaving = away = false;
    // Comes in from the right or the left with equal chance, at a slightly random height.
    if (static_cast<int>(U() * 2.0f) == 0)
        start = math::Vector3(850.0f, 300.0f + U() * 80.0f - 40.0f, 1.0f);
    else
        start = math::Vector3(-50.0f, 350.0f + U() * 40.0f - 20.0f, 1.0f);
    startZoom = 1.0f;
    x = start.x;
    y = start.y;
    z = start.z;
    timer = 0.0f;
    // Back to its own point when no other is free.
    if (heldPoint >= 0 && heldPoint < static_cast<int>(points->size())) {
        // Has to come before TakeOffToPoint, which falls back on target and targetZoom when it
        // finds nothing free.
        target = PointPosition((*points)[static_cast<std::size_t>(heldPoint)]);
        targetZoom = (*points)[static_cast<std::size_t>(heldPoint)].zoom;
    }
    TakeOffToPoint();
}

bool Butterfly::Near(const IPoint& point) const
{
    // A square reaching 10 units each way from the centre, the same at any zoom.
    return std::fabs(static_cast<float>(point.x) - x) < 10.0f && std::fabs(static_cast<float>(point.y) - y) < 10.0f;
}

void Butterfly::MouseMove(const IPoint& point)
{
    if (leaving || away || !Near(point))
        return;
    progress = 0.0f;
    // The butterfly may be in mid flight, so the new path starts where it is now, not where the
    // old one began.
    start = math::Vector3(x, y, z);
    timer = 0.0f;
    TakeOffToPoint();
}

bool Butterfly::MouseDown(const IPoint& point) { return Near(point); }

void Butterfly::Draw()
{
    if (!isVisible)
        return;
    // The shadow fades as z drops: full at 1, half at -4, gone at -9. The lower bound keeps alpha
    // from going negative beyond that.
    const float a = std::max(0.0f, (z + 9.0f) / 10.0f);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::PushColor(Color(0, 0, 0, 77));
    Render::device->PushMatrix();
    Render::PushAlpha(a);
    Render::device->Translate(math::Vector3(x + 5.0f, y - 5.0f, 0.0f));
    // The shadow also slides away as z drops: at -4 it is 13 units off in x and y, counting the
    // fixed 5.
    Render::device->Translate(math::Vector3(-2.0f * z, 2.0f * z, 0.0f));
    Render::device->ScaleUniform(scale + 0.05f);
    Render::device->Rotate(kXAxis, tilt);
    Render::device->Rotate(kZAxis, heading - 90.0f);
    DrawWings(-0.9f * flap, 0.9f * flap);
    Render::PopAlpha();
    Render::device->PopMatrix();
    Render::PopColor();
    // Drawn last, so the butterfly lies over its own shadow.
    BaseButterfly::Draw();
}

}  // namespace Quest
