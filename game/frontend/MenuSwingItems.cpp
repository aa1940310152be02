/*
 * Animates three menu decorations: a clock, a feather and a group of tassels. The clock does not
 * count time itself; its constructor and every Update read the current time and derive the angles
 * that Draw uses. The feather and the tassels share one spring model, Swing: MouseMove tests the
 * mouse against the picture as it is currently turned and pushes the spring, Update steps it, and
 * Draw turns the picture by its angle. Load must run first to fetch textures and layout; a null
 * texture is passed over instead of stopping the item.
 */
#include "game/frontend/MenuSwingItems.h"

#include <cmath>
#include <cstdint>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kPi = 3.14159265358979f;
const math::Vector3 kXAxis(1.0f, 0.0f, 0.0f);
const math::Vector3 kYAxis(0.0f, 1.0f, 0.0f);
const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

// One source shared by all clocks. As a function-local static it is constructed on the first call,
// so it can be used even during static initialization.
ClocksItem::ClockSource& Source()
{
    static ClocksItem::ClockSource source;
    return source;
}

// (-w / 2, -h / 2) of the picture's logical size.
IPoint Centred(const Render::Texture* texture)
{
    return texture ? IPoint(-texture->width / 2, -texture->height / 2) : IPoint(0, 0);
}

void DrawAt(Render::Texture* texture, const IPoint& at)
{
    if (texture)
        texture->Draw(at);
}

void Translate(const IPoint& p)
{
    Render::device->Translate(math::Vector3(float(p.x), float(p.y), 0.0f));
}

}  // namespace

void ClocksItem::SetClockSource(ClockSource source) { Source() = std::move(source); }

ClocksItem::ClocksItem() : Item(4) { ReadClock(); }

void ClocksItem::ReadClock()
{
    const LocalTime now = Source() ? Source()() : GetLocalTimeNow();
    hourAngle = float(now.hour) * 30.0f + float(now.minute) * 0.5f;
    minuteAngle = float(now.second) * 0.1f + float(now.minute) * 6.0f;
    // The pendulum reverses once per change of second, however many readings fall within that
    // second.
    if (now.second != lastSecond) {
        lastSecond = now.second;
        swingDirection = -swingDirection;
    }
    // f grows from 0 towards 1 within a second and is mirrored for direction 1. The pendulum thus
    // goes from -6 to 6 degrees in one second and from 6 back to -6 in the next; both halves meet
    // at the same end, so the reversal causes no jump.
    float f = float(now.milliseconds) / 1000.0f;
    if (swingDirection == 1)
        f = 1.0f - f;
    pendulumAngle = std::cos(f * kPi) * 6.0f;
}

void ClocksItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    auto child = [element](const char* name) { return element ? element->FirstChildElement(name) : nullptr; };
    pendulumPosition = ReadItemPoint(child("Pendulum"));
    diskPosition = ReadItemPoint(child("PendulumDisk"));
    frontPosition = ReadItemPoint(child("Front"));
    frontShadowPosition = ReadItemPoint(child("FrontShadow"));
    hours = Core::resourceManager.GetTexture("#MainMenuClocksHours");
    minutes = Core::resourceManager.GetTexture("#MainMenuClocksMinutes");
    disk = Core::resourceManager.GetTexture("#MainMenuClocksPendulum");
    stick = Core::resourceManager.GetTexture("#MainMenuClocksPendulumStick");
    frontShadow = Core::resourceManager.GetTexture("#MainMenuClocksFrontShadow");
    front = Core::resourceManager.GetTexture("#MainMenuClocksFront");
    hourOffset = Centred(hours);
    minuteOffset = Centred(minutes);
    diskOffset = Centred(disk);
    // Unlike the centred pictures, the stick has its turning point in the middle of its y = 0
    // edge, because rotation is about the origin.
    stickOffset = stick ? IPoint(-stick->width / 2, -stick->height) : IPoint(0, 0);
}

void ClocksItem::Update(float) { ReadClock(); }

void ClocksItem::HandFrame(float angle) const
{
    Render::device->Rotate(kXAxis, tiltX);
    Render::device->Rotate(kYAxis, tiltY);
    Render::device->Rotate(kZAxis, -angle);
}

void ClocksItem::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    // The hands and the pendulum are turned in depth: no side may be culled.
    device.EnableCulling(false);
    const Color shadow(91, 91, 91, 159);

    // Each hand is drawn twice, first as a dark translucent shadow and then in its own colours
    // over it. The shift comes before HandFrame, so the shadow stays on the same side whatever the
    // hand's angle.
    PushWorld();
    device.Translate(math::Vector3(1.5f, 0.0f, 0.0f));
    HandFrame(hourAngle);
    Render::PushColor(shadow);
    DrawAt(hours, hourOffset);
    Render::PopColor();
    PopWorld();

    PushWorld();
    HandFrame(hourAngle);
    DrawAt(hours, hourOffset);
    PopWorld();

    PushWorld();
    device.Translate(math::Vector3(2.0f, 0.0f, 0.0f));
    HandFrame(minuteAngle);
    Render::PushColor(shadow);
    DrawAt(minutes, minuteOffset);
    Render::PopColor();
    PopWorld();

    PushWorld();
    HandFrame(minuteAngle);
    DrawAt(minutes, minuteOffset);
    PopWorld();

    PushWorld();
    Translate(pendulumPosition);
    device.Rotate(kYAxis, 35.0f);
    device.Rotate(kZAxis, -pendulumAngle);
    DrawAt(stick, stickOffset);
    // Still inside the stick's turned frame, so the disk rides on the stick. diskPosition is
    // therefore relative to the pendulum's pivot and not to the item.
    Translate(diskPosition);
    // A slight size change suggests depth: 0.97 at 6 degrees, 1.03 at -6.
    device.ScaleUniform(1.0f - pendulumAngle / 6.0f * 0.03f);
    // Undoes the stick's roll, so the disk itself does not tilt as it swings.
    device.Rotate(kZAxis, pendulumAngle);
    DrawAt(disk, diskOffset);
    Render::PushAlpha(0.5f);
    AdditiveBegin();
    // The additive half-transparent copy turns by three times the swing, up to 18 degrees either
    // way, so its highlights slide over the disk below.
    device.Rotate(kZAxis, 3.0f * pendulumAngle);
    DrawAt(disk, diskOffset);
    AdditiveEnd();
    Render::PopAlpha();
    PopWorld();

    Render::PushAlpha(0.5f);
    DrawAt(frontShadow, frontShadowPosition);
    Render::PopAlpha();
    DrawAt(front, frontPosition);
}

// The angle moves first and the spring term then uses the new angle. Friction takes a fixed amount
// per second against the motion, while the spring pulls in proportion to the angle. With friction
// 4.5, velocity 7, angle 0 and dt 0.01 the angle becomes 0.7 and the velocity 7 - 0.045 - 0.014 =
// 6.941.
void Swing::Step(float dt)
{
    angle += 10.0f * angularVelocity * dt;
    angularVelocity = angularVelocity - friction * math::Sign(angularVelocity) * dt - 2.0f * angle * dt;
}

// Takes the sign of a cross product: from (10, 0) to (10, 5) it is 10 x 0 - 5 x 10 = -50, so -1.
// The initial lastPoint of (0, 0) yields 0, so the first move pushes nothing.
float Swing::Turn(const FPoint& v)
{
    const float s = math::Sign(v.x * lastPoint.y - v.y * lastPoint.x);
    lastPoint = v;
    return s;
}

// The minus makes the swing follow the mouse: sense -1 raises the velocity. At velocity 6.5 with
// push 0.9 and limit 7 the sum 7.4 is cut to 7.
void Swing::Push(float sense, float push, float limit)
{
    angularVelocity += -sense * push;
    if (std::fabs(angularVelocity) > limit)
        angularVelocity = angularVelocity > 0.0f ? limit : -limit;
}

void FeatherItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    center = ReadItemPoint(element ? element->FirstChildElement("Center") : nullptr);
    frontPosition = ReadItemPoint(element ? element->FirstChildElement("Front") : nullptr);
    feather = Core::resourceManager.GetTexture("#MainMenuFeather");
    front = Core::resourceManager.GetTexture("#MainMenuFeatherFront");
}

void FeatherItem::Update(float dt) { swing.Step(dt); }

void FeatherItem::Draw()
{
    PushWorld();
    Render::device->Rotate(kZAxis, swing.angle);
    DrawAt(feather, center);
    PopWorld();
    DrawAt(front, frontPosition);
}

void FeatherItem::MouseMove(const IPoint& point)
{
    const IPoint local = SaturatedDifference(point, position_);
    // Turns the mouse back by the swing angle, so the test can use the unturned picture; center is
    // where Draw places that picture relative to the axis.
    const FPoint v = FPoint(float(local.x), float(local.y)).Rotated(-swing.angle * kPi / 180.0f);
    const IPoint pixel = SaturatedDifference(IPoint(RoundToInt(v.x), RoundToInt(v.y)), center);
    const bool hit = feather && feather->HitTest(pixel.x, pixel.y);
    // Called on a miss too, so that lastPoint is current when the mouse next reaches the feather.
    const float s = swing.Turn(v);
    if (hit)
        swing.Push(s, 0.9f, 7.0f);
}

// Cells are numbered along a row, and rows count down from the allocated height. On a 128 x 64
// sheet cell 7 has x = 16 and y = 64 - 24 - 24 = 16, giving UVs 0.125 to 0.25 and 0.25 to 0.625.
// The 64-bit arithmetic keeps a huge id from overflowing before the clamp.
void TasselsItem::PlaceCell(Tassel& tassel, int n, int allocatedWidth, int allocatedHeight)
{
    const std::int64_t x = std::int64_t(kCellWidth) * (n % kCellsPerRow);
    const std::int64_t y = std::int64_t(allocatedHeight) - std::int64_t(kCellHeight) * (n / kCellsPerRow) - kCellHeight;
    // Far enough from the int limits that the pixel test's offsets cannot overflow.
    constexpr std::int64_t kLimit = 1 << 30;
    auto clamp = [](std::int64_t v) { return int(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v)); };
    tassel.cell = IPoint(clamp(x), clamp(y));
    if (allocatedWidth <= 0 || allocatedHeight <= 0) {
        tassel.uv = FRect(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    const float w = float(allocatedWidth);
    const float h = float(allocatedHeight);
    tassel.uv = FRect(float(x) / w, float(x + kCellWidth) / w, float(y) / h, float(y + kCellHeight) / h);
}

void TasselsItem::Load(const TiXmlElement* element)
{
    // Loading again replaces the tassels instead of adding to them.
    tassels.clear();
    Item::Load(element);
    frontPosition = ReadItemPoint(element ? element->FirstChildElement("Front") : nullptr);
    front = Core::resourceManager.GetTexture("#MainMenuTasselsFront");
    sheet = Core::resourceManager.GetTexture("#MainMenuTassels");
    const int w = sheet ? sheet->allocatedWidth : 0;
    const int h = sheet ? sheet->allocatedHeight : 0;
    if (w <= 0 || h <= 0)
        LogError("Menu item \"" + id_ + "\": the tassel sheet \"#MainMenuTassels\" has no size; no tassel is drawn");
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("Tassel"); child;
         child = child->NextSiblingElement("Tassel")) {
        auto tassel = std::make_unique<Tassel>();
        tassel->pivot = ReadItemPoint(child);
        PlaceCell(*tassel, ReadItemInt(child, "id"), w, h);
        tassels.push_back(std::move(tassel));
    }
}

void TasselsItem::Update(float dt)
{
    for (auto& tassel : tassels)
        tassel->swing.Step(dt);
}

void TasselsItem::Draw()
{
    const bool sized = sheet && sheet->allocatedWidth > 0 && sheet->allocatedHeight > 0;
    for (const auto& tassel : tassels) {
        // Without a usable sheet the tassels are left out, but the front picture below is still
        // drawn.
        if (!sized)
            break;
        PushWorld();
        Translate(tassel->pivot);
        Render::device->Rotate(kZAxis, tassel->swing.angle);
        const FRect& uv = tassel->uv;
        // The rectangle puts the pivot at pixel (8, 18) of the cell; the hit test in MouseMove
        // relies on the same two offsets.
        sheet->DrawInRectUV(IRect(-8, -18, kCellWidth, kCellHeight), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
        PopWorld();
    }
    DrawAt(front, frontPosition);
}

void TasselsItem::MouseMove(const IPoint& point)
{
    const IPoint p = SaturatedDifference(point, position_);
    for (auto& tassel : tassels) {
        const IPoint d = SaturatedDifference(p, tassel->pivot);
        const FPoint v(float(d.x), float(d.y));
        // Done before the bounds check, so each tassel's lastPoint follows the mouse even while it
        // is elsewhere.
        const float s = tassel->swing.Turn(v);
        const FPoint turned = v.Rotated(-tassel->swing.angle * kPi / 180.0f);
        const IPoint r(RoundToInt(turned.x), RoundToInt(turned.y));
        // Only the part down to the pivot line reacts.
        if (r.x < -8 || r.x > 7 || r.y < -18 || r.y > 0)
            continue;
        // Goes from pivot-relative to sheet pixels: r = (0, 0) in a cell at (16, 16) tests pixel
        // (24, 34). Transparent pixels give no push.
        if (sheet && sheet->HitTest(tassel->cell.x + r.x + 8, tassel->cell.y + r.y + 18))
            tassel->swing.Push(s, 3.0f, 10.0f);
    }
}

}  // namespace Menu
