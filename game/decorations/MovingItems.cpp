/*
 * Moves and draws decoration items that have a motion of their own, each built from an XML element
 * and saved back to one. An Update call advances the motion state, Draw puts that state on the
 * device matrix, and MouseMove feeds in a disturbance. The butterfly cycles through resting,
 * taking off and flying between points it marks as occupied. The swinging picture and effect share
 * one damped spring and differ in how they start it, clamp it and test for a hit. The water plant
 * adds a ripple for each grid point to the turn of a swing and hands the sum to a mesh as
 * displacements.
 */
#include "game/decorations/MovingItems.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "particles/ParticleEffectWrapper.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace {

using Node = rapidxml::xml_node<char>;

constexpr float kPi = 3.14159265358979f;

const math::Vector3 kAxisX(1.0f, 0.0f, 0.0f);
const math::Vector3 kAxisY(0.0f, 1.0f, 0.0f);
const math::Vector3 kAxisZ(0.0f, 0.0f, 1.0f);

float Rand01() { return math::RandFraction(); }

// Degrees truncated to a whole number, remainder of 360 with the value's sign.
float WholeDegrees(float degrees)
{
    // The cut to a whole number comes before the remainder: 725.9 becomes 725 and then 5, while
    // -370.5 becomes -370 and then -10.
    const double t = std::trunc(static_cast<double>(degrees));
    return static_cast<float>(std::fmod(t, 360.0));
}

// Turns the drawing about the middle of the item's rect by the spring's x.
void SpringTurn(const FPoint& position, const IRect& rect)
{
    // Leaves its changes on the current matrix, so the caller must push before and pop after. The
    // last translation undoes the second, so a spring at zero leaves the drawing where it was.
    Render::RenderDeviceImpl& device = *Render::device;
    device.Translate(math::Vector3(position.x, position.y, 0.0f));
    device.Translate(math::Vector3(rect.width / 2.0f, rect.height / 2.0f, 0.0f));
    device.Rotate(kAxisZ, position.x * 10.0f * kPi / 180.0f);
    device.Translate(math::Vector3(-rect.width / 2.0f, -rect.height / 2.0f, 0.0f));
}

}  // namespace

namespace Butterfly {

BaseButterfly::BaseButterfly(Render::Texture* wing) : texture(wing)
{
    // A random starting phase keeps several butterflies from flapping in step.
    flapPhase = Rand01() * 7.0f;
    restTime = Rand01() * 10.0f;
}

// ItemTexture comes first in the class's base list, so its texture is already loaded when it is
// handed to BaseButterfly. Swapping the bases in the class would pass on a member that is not yet
// set.
ItemButterfly::ItemButterfly(const Node& element, RyushkaGroup& owner)
    : ItemTexture(element, owner), BaseButterfly(ItemTexture::texture)
{
    // Each child element becomes a point, whatever its tag; Save writes them under the tag
    // "Points".
    for (const Node* e = element.first_node(); e; e = e->next_sibling())
        points.push_back(Point{FPoint(Ryushka::ReadFloat(e, "x"), Ryushka::ReadFloat(e, "y")), false});
    size = Ryushka::ReadFloat(&element, "size");
    if (BaseButterfly::texture)
        BaseButterfly::texture->SetAddressMode(1);
    // Has to follow the loop above, because it chooses among the loaded points.
    PlaceAtRandomPoint();
}

void ItemButterfly::Save(TiXmlElement& element) const
{
    ItemTexture::Save(element);
    Xml::WriteFloat(&element, "size", size);
    for (const Point& p : points) {
        TiXmlElement* e = Xml::AddChild(&element, "Points");
        Xml::WriteFloat(e, "x", p.position.x);
        Xml::WriteFloat(e, "y", p.position.y);
    }
}

// Moves the butterfly's claim to another free point and returns its index, or returns -1 and
// changes nothing. Since the claimed point is marked occupied, a later call cannot return it
// again.
int ItemButterfly::PickPoint(const FPoint* awayFrom)
{
    const int n = static_cast<int>(points.size());
    auto free = [&](int k) {
        const Point& p = points[static_cast<std::size_t>(k)];
        // The place is compared as well as the flag, because two points may share the same
        // coordinates and a hop between them would go nowhere.
        return !p.occupied && !(awayFrom && p.position.x == awayFrom->x && p.position.y == awayFrom->y);
    };
    int chosen = -1;
    for (int tries = 0; tries < kPickTries && n > 0 && chosen < 0; ++tries) {
        // The cap keeps the index in range should the draw be exactly 1. With 4 points, a draw of
        // 0.7 gives 2.8 and so index 2.
        const int k = std::min(n - 1, static_cast<int>(Rand01() * n));
        if (free(k))
            chosen = k;
    }
    // Random tries can keep missing when few points are free; this pass settles whether there is
    // one at all.
    for (int k = 0; k < n && chosen < 0; ++k)
        if (free(k))
            chosen = k;
    if (chosen < 0)
        return -1;
    // The old claim is dropped before the new one is set. On the first call both can be index 0,
    // and the reverse order would leave that point unmarked.
    if (current >= 0 && current < n)
        points[static_cast<std::size_t>(current)].occupied = false;
    current = chosen;
    points[static_cast<std::size_t>(current)].occupied = true;
    return chosen;
}

// Puts the butterfly at rest on a free point, or at the corner of its rect when there is none. The
// short rest set here, up to about a second, replaces the longer one drawn by the base
// constructor.
void ItemButterfly::PlaceAtRandomPoint()
{
    FPoint p(static_cast<float>(rect.x), static_cast<float>(rect.y));
    if (PickPoint(nullptr) >= 0)
        p = points[static_cast<std::size_t>(current)].position;
    from = target = p;
    x = p.x;
    y = p.y;
    speed = 1.0f;
    flapSpeed = 10.0f;
    heading = startHeading = targetHeading = Rand01() * 360.0f;
    flight = 0;
    restTime = Rand01() * 1.0f;
}

void ItemButterfly::ComputeHeading()
{
    const float dx = target.x - from.x;
    const float dy = target.y - from.y;
    if (dx != 0.0f) {
        // The arctangent covers just -90 to 90 degrees, so a target to the left needs half a turn
        // more: dx -1 and dy 1 give -45, then 135.
        targetHeading = std::atan(dy / dx) * 180.0f / kPi;
        if (dx < 0.0f)
            targetHeading += 180.0f;
    } else {
        // A vertical hop has no slope to divide by. No distance at all counts as -90.
        targetHeading = dy > 0.0f ? 90.0f : -90.0f;
    }
    startHeading = WholeDegrees(startHeading);
    targetHeading = WholeDegrees(targetHeading);
    if (targetHeading - startHeading > 180.0f)
        targetHeading -= 360.0f;
    if (targetHeading - startHeading < -180.0f)
        targetHeading += 360.0f;
    if (targetHeading > 360.0f)
        targetHeading -= 360.0f;
    if (targetHeading < 0.0f)
        targetHeading += 360.0f;
    // Progress per second for an average of 70 units a second: 700 units give 0.1, a flight of ten
    // seconds. Hops under about 117 units are held at 0.6, which also covers a distance of zero.
    speed = std::min(70.0f / std::sqrt(dx * dx + dy * dy), 0.6f);
}

// The caller must have set both ends of the hop beforehand, since heading and speed are worked out
// from them here. The present heading becomes the start of the turn, so the butterfly does not
// jerk round.
void ItemButterfly::TakeOff()
{
    progress = 0.0f;
    flight = 2;
    flapSpeed = math::RandomBetween(10.0f, 14.0f);
    startHeading = heading;
    ComputeHeading();
}

void ItemButterfly::RestStep(float dt)
{
    if (restTime > 0.0f) {
        restTime -= dt;
        flapPhase += 1.5f * dt;
        // Two sines of unrelated pace make an irregular slow flutter; the absolute value keeps the
        // angle between 0 and 90.
        wingAngle = 90.0f * std::fabs(std::sin(0.61f * flapPhase + 1.7f) * std::sin(0.13f * flapPhase));
        return;
    }
    // Roughly one update in nine waits once more, which loosens the moment of departure.
    if (static_cast<int>(Rand01() * 9.0f) == 5)
        return;
    const FPoint here = target;
    // The rest time stays used up, so the search runs again on later updates until a point comes
    // free.
    if (PickPoint(&here) < 0)
        return;  // nowhere else to go: it stays
    target = points[static_cast<std::size_t>(current)].position;
    TakeOff();
}

void ItemButterfly::TakeOffStep(float dt)
{
    flapPhase += flapSpeed * dt;
    wingAngle = 70.0f * std::sin(flapPhase);
    // Taking off lasts half a second, during which the body turns and rises by about 10 units.
    progress += 2.0f * dt;
    if (progress > 1.0f) {
        flight = 1;
        progress = 0.0f;
        heading = startHeading = targetHeading;
        // The flight starts from the height reached; without this the butterfly would drop back at
        // its first flight step.
        from.y = y;
    } else {
        heading = math::Lerp(startHeading, targetHeading, progress);
        y += 20.0f * dt;
    }
}

void ItemButterfly::FlightStep(float dt)
{
    flapPhase += flapSpeed * dt;
    wingAngle = 70.0f * std::sin(flapPhase);
    progress += speed * dt;
    // Landing sets the exact target, because the flap term of the flight path need not be zero at
    // the end. The rest that follows lasts 4 to 10 seconds.
    if (progress > 1.0f) {
        progress = 0.0f;
        from = target;
        x = target.x;
        y = target.y;
        flight = 0;
        restTime = 4.0f + Rand01() * 6.0f;
        return;
    }
    const float t = progress;
    const float e = math::ease(t, 0.2f, 0.2f);
    // The sideways sway makes two full swings and is zero at both ends; at a progress of 0.125 it
    // adds its full 5 units.
    x = from.x + (target.x - from.x) * e + 5.0f * std::sin(4.0f * kPi * t);
    // The arc peaks at 20 units halfway, and the last term bobs the body against the wing beat.
    y = from.y + (target.y - from.y) * e + 20.0f * std::sin(kPi * t) - 5.0f * std::sin(flapPhase);
}

// The states run 0, 2, 1 and back to 0: rest, take-off, flight. The mouse can force state 2 out of
// any of them.
void ItemButterfly::Update(float dt)
{
    if (flight == 0)
        RestStep(dt);
    else if (flight == 2)
        TakeOffStep(dt);
    else
        FlightStep(dt);
}

void ItemButterfly::MouseMove(const IPoint& p)
{
    // Reacts within 10 units of the body on each axis, in flight as well as at rest.
    if (!(x - 10.0f < p.x && p.x < x + 10.0f && y - 10.0f < p.y && p.y < y + 10.0f))
        return;
    if (PickPoint(nullptr) < 0)
        return;  // no free point to flee to
    progress = 0.0f;
    // The escape starts where the butterfly is now, possibly in mid-air, and not at the point it
    // last left. This has to be set before TakeOff, which reads it for the heading.
    from = FPoint(x, y);
    restTime = 0.0f;
    target = points[static_cast<std::size_t>(current)].position;
    TakeOff();
}

void ItemButterfly::Draw()
{
    Render::Texture* wing = BaseButterfly::texture;
    if (!wing)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    // Puts the body line at the wing picture's left edge, halfway down its height.
    const IPoint at(0, -(wing->GetRect().height / 2));
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    device.ScaleUniform(size);
    device.Rotate(kAxisX, tilt);
    device.Rotate(kAxisZ, heading - 90.0f);
    // One picture serves as both wings. The first is mirrored, which also reverses its fold, so
    // the same angle lifts both evenly. The inner push and pop bring the second wing back to the
    // body's frame.
    device.PushMatrix();
    device.Scale(-1.0f, 1.0f, 1.0f);
    device.Rotate(kAxisY, -wingAngle);
    wing->Draw(at);
    device.PopMatrix();
    device.PushMatrix();
    device.Rotate(kAxisY, -wingAngle);
    wing->Draw(at);
    device.PopMatrix();
    device.PopMatrix();
}

}  // namespace Butterfly

// --- springs ----------------------------------------------------------------------------

void SpringState::Read(const Node& element, const std::string& where)
{
    const float add = Ryushka::ReadFloat(&element, "add");
    // The vertical share is half of "add": 4 gives 4 and 2. That is why Save writes just the x
    // part, and it takes the amplitude because the impulse is working state.
    amplitude = impulse = FPoint(add, add / 2.0f);
    k = Ryushka::ReadFloat(&element, "k");
    m = Ryushka::ReadFloat(&element, "m");
    c = Ryushka::ReadFloat(&element, "c");
    // Step and Push divide by the mass, so both do nothing when Moves is false. The log line here
    // tells why the item never stirs.
    if (!Moves())
        LogError(where + ": \"m\" is not above 0, the item stands still");
}

void SpringState::Save(TiXmlElement& element) const
{
    Xml::WriteFloat(&element, "add", amplitude.x);
    Xml::WriteFloat(&element, "k", k);
    Xml::WriteFloat(&element, "m", m);
    Xml::WriteFloat(&element, "c", c);
}

void SpringState::Step(float dt, bool clamp, bool bySign)
{
    if (!Moves())
        return;
    // A damped spring: the pull grows with the distance from rest, the drag with the speed, and
    // both are divided by the mass.
    acceleration = FPoint(-(k * position.x + c * velocity.x) / m, -(k * position.y + c * velocity.y) / m);
    velocity += FPoint(acceleration.x * dt, acceleration.y * dt);
    // Uses the velocity already updated above, so the order of these statements is part of the
    // motion.
    position += FPoint(velocity.x * dt + acceleration.x * dt * dt / 2.0f,
                       velocity.y * dt + acceleration.y * dt * dt / 2.0f);
    if (clamp) {
        position.x = std::clamp(position.x, -1000.0f, 1000.0f);
        position.y = std::clamp(position.y, -1000.0f, 1000.0f);
    }
    auto pushAxis = [&](float& v, float& imp, float ampl) {
        const float before = v;
        // With an "add" above 0 the push goes the way the item already moves and works against the
        // drag, so the swing does not die out. A velocity of exactly 0 is pushed to the negative
        // side.
        v += (before > 0.0f ? 1.0f : -1.0f) * imp * dt;
        const bool changed = bySign ? math::Sign(v) != math::Sign(before) : v * before < 0.0f;
        if (changed)
            imp = (0.2f + 0.8f * Rand01()) * ampl;
    };
    pushAxis(velocity.x, impulse.x, amplitude.x);
    pushAxis(velocity.y, impulse.y, amplitude.y);
}

// Turns the mouse's latest move into a one-time kick, not scaled by the frame time. A kick on an
// axis already swinging outwards is weakened by its distance: a move of 6 at mass 2 gives 3, and
// at position 4 that is divided by 5 to 0.6.
void SpringState::Push(const IPoint& p, bool hit)
{
    if (hit && Moves()) {
        FPoint force((p.x - lastMouse.x) / m, (p.y - lastMouse.y) / m);
        auto same = [](float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); };
        if (same(position.x, velocity.x))
            force.x /= std::fabs(position.x) + 1.0f;
        if (same(position.y, velocity.y))
            force.y /= std::fabs(position.y) + 1.0f;
        velocity += force;
    }
    // Kept up to date on a miss too, so the next hit measures the latest move and not the whole
    // way since the last hit.
    lastMouse = p;
}

TextureMove::TextureMove(const Node& element, RyushkaGroup& owner) : ItemTexture(element, owner)
{
    spring.Read(element, "RyushkaGroup " + owner.GetName() + ": TextureMove " + textureId);
    // Two statements fix which draw goes to which axis; inside one argument list the order would
    // be open.
    const float r1 = Rand01();
    const float r2 = Rand01();
    spring.velocity = FPoint((2.0f * r1 - 1.0f) * spring.amplitude.x, (2.0f * r2 - 1.0f) * spring.amplitude.y);
}

void TextureMove::Save(TiXmlElement& element) const
{
    ItemTexture::Save(element);
    spring.Save(element);
}

void TextureMove::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    SpringTurn(spring.position, rect);
    DrawPicture();
    device.PopMatrix();
}

void TextureMove::MouseMove(const IPoint& point)
{
    const IPoint local = FPoint(point.x - spring.position.x, point.y - spring.position.y).ToIPoint();
    // The picture's pixels are counted from its own corner.
    const bool hit = texture && texture->HitTest(local.x - rect.x, local.y - rect.y);
    // The spring gets the unshifted point, so the item's own movement is not taken for movement of
    // the mouse.
    spring.Push(point, hit);
}

EffectMove::EffectMove(const Node& element, RyushkaGroup& owner) : ItemEffect(element, owner)
{
    spring.Read(element, "RyushkaGroup " + owner.GetName() + ": EffectMove " + effectName);
    // One draw serves both axes, so the effect sets off along a fixed slant, with half as much
    // vertical speed as horizontal.
    const float r = 2.0f * Rand01() - 1.0f;
    spring.velocity = FPoint(spring.amplitude.x * r, spring.amplitude.y * r);
}

void EffectMove::Save(TiXmlElement& element) const
{
    ItemEffect::Save(element);
    spring.Save(element);
}

void EffectMove::Update(float dt)
{
    ItemEffect::Update(dt);
    spring.Step(dt, false, false);
}

void EffectMove::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    SpringTurn(spring.position, rect);
    DrawEffect();
    device.PopMatrix();
}

void EffectMove::MouseMove(const IPoint& point)
{
    const IPoint local = FPoint(point.x - spring.position.x, point.y - spring.position.y).ToIPoint();
    spring.Push(point, HitTest(local));
}

// --- water plant ------------------------------------------------------------------------

void WavePoint::Step(float step)
{
    // A long stall thus leaves the wave where it was instead of making it jump.
    if (step > 0.1f)
        step = 0.0f;
    // The speed is drawn anew at each step, so neighbouring points drift apart even from equal
    // phases.
    const float speed = minSpeed + Rand01() * (maxSpeed - minSpeed);
    phase += speed * step;
    offset = FPoint(-amplitude * std::sin(phase), amplitude * std::cos(phase));
    // One subtraction is enough: at the default top speed a step of at most 0.1 adds less than
    // 0.16.
    if (phase > 2.0f * kPi)
        phase -= 2.0f * kPi;
}

ItemWaterPlant::ItemWaterPlant(const Node& element, RyushkaGroup& owner) : ItemTexture(element, owner)
{
    // A missing picture gives height 0, which the amplitude below checks for before dividing.
    const int h = texture ? texture->GetRect().height : 0;
    const float height = static_cast<float>(h);
    grid = std::make_shared<TextureMesh>(h / 10 + 1, 2, texture, 1.0f, 1.0f);
    // A negative value would put a negative number under the square root below.
    maxShift = std::max(0.0f, Ryushka::ReadFloat(&element, "maxShift"));
    timescale = Ryushka::ReadFloat(&element, "timescale");
    blockLeft = Ryushka::ReadInt(&element, "blockLeft");
    blockRight = Ryushka::ReadInt(&element, "blockRight");
    blockUp = Ryushka::ReadInt(&element, "blockUp");
    blockDown = Ryushka::ReadInt(&element, "blockDown");
    swing = std::make_unique<Swing>(element, &owner, 0);
    const FPoint s(static_cast<float>(swing->start.x), static_cast<float>(swing->start.y));
    const FPoint mid((s.x + swing->end.x) / 2.0f, (s.y + swing->end.y) / 2.0f);
    // Half the distance between the swing's ends; 0 when they coincide, which then switches the
    // sway off.
    const float d = s.GetDistanceTo(mid);
    // A grid has one more line of points than cells in each direction.
    waves.assign(static_cast<std::size_t>(grid->GetColumns() + 1),
                 std::vector<WavePoint>(static_cast<std::size_t>(grid->GetRows() + 1)));
    for (int i = 0; i <= grid->GetColumns(); ++i) {
        for (int j = 0; j <= grid->GetRows(); ++j) {
            const FPoint p = grid->GetBasePoint(i, j);
            WavePoint& w = waves[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // Points at the picture's full height stay put and the ripple grows towards y 0. With
            // maxShift 16 and height 200, y 150 gives 2 and y 0 gives 4.
            w.amplitude = height > 0.0f ? std::sqrt(maxShift * std::fabs(height - p.y) / height) : 0.0f;
            w.phase = Rand01() * 2.0f * kPi;
            w.offset = FPoint(-w.amplitude * std::sin(w.phase), w.amplitude * std::cos(w.phase));
            w.swayFactor = d > 0.0f ? std::sin(w.offset.GetDistanceTo(s) / d) * kPi / 180.0f : 0.0f;
        }
    }
}

ItemWaterPlant::~ItemWaterPlant() = default;

void ItemWaterPlant::Save(TiXmlElement& element) const
{
    ItemTexture::Save(element);
    swing->Save(element);
    Xml::WriteFloat(&element, "maxShift", maxShift);
    Xml::WriteFloat(&element, "timescale", timescale);
    element.SetAttribute("blockLeft", blockLeft);
    element.SetAttribute("blockUp", blockUp);
    element.SetAttribute("blockDown", blockDown);
    element.SetAttribute("blockRight", blockRight);
}

void ItemWaterPlant::Update(float dt)
{
    // The swing moves first, so the offset read next belongs to this frame.
    swing->Update(dt);
    const float sway = swing->GetOffset();
    const FPoint s(static_cast<float>(swing->start.x), static_cast<float>(swing->start.y));
    const int columns = grid->GetColumns();
    const int rows = grid->GetRows();
    // The block values keep margins of the grid out of the motion: 10 columns with 1 blocked on
    // each side move points 1 to 9. The clamps keep negative values from running outside the
    // arrays.
    for (int i = std::max(0, blockLeft); i <= std::min(columns, columns - blockRight); ++i) {
        for (int j = std::max(0, blockDown); j <= std::min(rows, rows - blockUp); ++j) {
            WavePoint& w = waves[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // The scaled step is what the stall limit sees: at a timescale of 2, a frame of 0.06 s
            // already counts as 0.12 and holds the wave.
            w.Step(dt * timescale);
            const FPoint q = grid->GetBasePoint(i, j) - s;
            const FPoint r = q.Rotated(w.swayFactor * sway);
            // Adds the ripple, flattened vertically, to the shift caused by turning the point
            // about the swing's start. Without sway the turned and unturned points are equal and
            // just the ripple remains.
            grid->SetDisplacement(i, j, FPoint(w.offset.x + r.x - q.x, 0.3f * w.offset.y + r.y - q.y));
        }
    }
}

void ItemWaterPlant::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    swing->DrawEditorPoints();
    grid->Draw(FPoint(0.0f, 0.0f));
    device.PopMatrix();
}

void ItemWaterPlant::MouseMove(const IPoint& point)
{
    // The swing works in coordinates counted from the item's corner.
    swing->MouseMove(group.GetScale(), IPoint(point.x - rect.x, point.y - rect.y));
}
