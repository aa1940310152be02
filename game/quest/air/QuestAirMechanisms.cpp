/*
 * Animates scenery by drawing textures through the device's matrix stack. Update only moves clocks
 * and angles forward; Draw turns them into transforms and must pop each matrix, colour and clip it
 * pushes, since the device is shared. Messages and presses switch a mode or running state, which
 * the next Update or Draw acts on. The lever also holds pointers to other quest items and draws
 * them itself while it runs.
 */
#include "game/quest/air/QuestAirMechanisms.h"

#include <cmath>

#include "MM/Manager.h"
#include "foundation/FPoint.h"
#include "foundation/IRect.h"
#include "foundation/MathUtils.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/widgets/MessageReceiver.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {
constexpr float kPi = 3.1415927f;

void Translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

// Angles are in degrees. The calls act on the picture in reverse order: z spins it in its own
// plane first, then the y and x tilts apply. In another order the windmill would wobble instead of
// turning within a tilted plane.
void Turn(float x, float y, float z)
{
    Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), x);
    Render::device->Rotate(math::Vector3(0.0f, 1.0f, 0.0f), y);
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), z);
}

// The picture's top-left corner at the position minus half its drawn size.
void DrawCentred(const QuestItem* item, const FPoint& offset)
{
    // A missing item, descriptor or texture draws nothing, so callers may pass a part that was not
    // found.
    QuestItemDescriptor* d = item ? item->GetDescriptor() : nullptr;
    Render::Texture* texture = d ? d->GetTexture() : nullptr;
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    const FPoint p = d->GetPosition() + offset;
    // The halves are whole numbers: a picture 25 wide moves by 12, not 12.5.
    texture->DrawAtFloat(FPoint(p.x - static_cast<float>(rect.width / 2), p.y - static_cast<float>(rect.height / 2)));
}
}  // namespace

bool QuestAirLuk::MouseDown(const IPoint& point) { return QuestItem::IsNearPoint(point, *this, 1, false, true); }

void QuestAirMelnica::Init()
{
    // Only the z angle changes after this; the fixed tilt about y shows the wheel partly from the
    // side.
    rotationX = 0.0f;
    rotationY = 59.1f;
    rotationZ = 0.0f;
    const Render::Texture* texture = descriptor->GetTexture();
    const IRect rect = texture ? texture->GetRect() : IRect();
    pivot = IPoint(rect.width / 2, rect.height / 2);
}

void QuestAirMelnica::Update(float dt)
{
    // With dt in seconds a full turn takes 40 s in mode 1 and 1.5 s in mode 2. After 10 s of slow
    // turning turn is 0.25 and rotationZ is 90.
    if (mode == 1)
        turn += dt / 40.0f;
    else if (mode == 2)
        turn += dt / 1.5f;
    if (turn > 1.0f)
        turn = 0.0f;
    rotationZ = math::Lerp(0.0f, 360.0f, turn);
    MM::Manager& sound = MM::Manager::Instance();
    // The thunder clock stands still while a sample plays, so the pause counts from the end of the
    // sound. It stands still in mode 2 as well.
    if (mode != 1 || sound.IsSamplePlaying(thunderChannel))
        return;
    thunderTime += dt;
    // The clock climbs from a negative value: set to -12, it allows the next thunder after 12 s.
    // It begins at 0, so the first one comes on the first slow update with dt above 0.
    if (thunderTime > 0.0f) {
        const char* name = math::RandomIntBetween(0, 10) < 5 ? "thunder_1" : "thunder_2";
        const float volume = math::RandomBetween(0.7f, 1.0f);
        thunderChannel = sound.Play(name, false, volume, false, 1.0f);
        thunderTime = -math::RandomBetween(10.0f, 20.0f);
    }
}

void QuestAirMelnica::AcceptMessage(std::string text)
{
    if (text == "rotate_fast") {
        mode = 2;
        MM::Manager& sound = MM::Manager::Instance();
        // Mode 2 only prevents new thunder, so a sample already sounding has to be faded here.
        // turn is kept, and the wheel speeds up from its present angle.
        if (sound.IsSamplePlaying(thunderChannel))
            sound.FadeSample(thunderChannel, 1.0f, 0.0f);
    } else if (text == "rotate_slow") {
        mode = 1;
    }
}

void QuestAirMelnica::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!texture)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    // The shadow falls on the tower only: its edges are the flags in the
    // device's order (left, top = B-C at y + h, right, bottom = D-A at y).
    device.PushClipRect(IRect(0, 0, 579, 600), false, false, true, false);
    // Together the two upright edges leave a strip from x = 563 to x = 579.
    device.PushClipRect(IRect(563, 0, 800, 600), true, false, false, false);
    device.PushMatrix();
    Translate(564.0f, 407.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 65.0f);
    // The active edge lies at y = 100 of the rectangle, so the shift of -100 makes it pass through
    // 564, 407 at 65 degrees. The clip is pushed while this matrix is set and stays in force after
    // PopMatrix.
    Translate(0.0f, -100.0f);
    device.PushClipRect(IRect(0, 0, 100, 100), false, true, false, false);
    device.PopMatrix();
    device.PushMatrix();
    Translate(573.0f, 426.0f);
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), -80.0f);
    Translate(0.0f, -100.0f);
    device.PushClipRect(IRect(0, 0, 100, 100), false, true, false, false);
    device.PopMatrix();

    const FPoint p = descriptor->GetPosition();
    const float px = static_cast<float>(pivot.x), py = static_cast<float>(pivot.y);
    Render::PushColor(Color(0, 0, 0, 100));
    device.PushMatrix();
    Translate(p.x, p.y);
    // With the next call this leaves the shadow at -5, -5 from the wheel; the shared rotation
    // angles keep the two in step.
    Translate(-(px + 5.0f), -(py + 5.0f));
    Translate(px, py);
    Turn(rotationX, rotationY, rotationZ);
    Translate(-px, -py);
    texture->Draw(IPoint(0, 0));
    device.PopMatrix();
    Render::PopColor();
    // One pop for each of the four clips, before the wheel is drawn, or it would be cut to the
    // shadow's area.
    for (int i = 0; i < 4; ++i)
        device.PopClipRect();

    device.PushMatrix();
    Translate(p.x, p.y);
    Translate(-px, -py);
    device.PushMatrix();
    Translate(px, py);
    Turn(rotationX, rotationY, rotationZ);
    Translate(-px, -py);
    texture->Draw(IPoint(0, 0));
    device.PopMatrix();
    device.PopMatrix();
}

// The parts are looked up only here, so they must already be in items. The lever does not own
// them, and Draw accepts null for each.
QuestAirRi4ag::QuestAirRi4ag(QuestItemDescriptor* descriptor, const QuestItemSet& items)
    : QuestItemMessage(descriptor), part1(FindQuestObject(items, "richag1")), part2(FindQuestObject(items, "richag2")),
      part3(FindQuestObject(items, "richag3"))
{
}

void QuestAirRi4ag::Init()
{
    time = 0.0f;
    angle = 0.0f;
    running = 0;
    enabled = false;
}

void QuestAirRi4ag::Update(float dt)
{
    // Time also runs at rest, but Start sets it back to 0, so each run begins in the same pose.
    time += dt;
    // One turn takes 0.9 s. At time 1.0 turned is 400, one whole turn is taken off and angle is
    // 40.
    const float turned = time * 400.0f;
    angle = turned - static_cast<float>(static_cast<int>(turned / 360.0f)) * 360.0f;
}

void QuestAirRi4ag::Start()
{
    MessageReceiver_Send("QuestRegions", "start actions #ri4ag_start");
    running = 1;
    time = 0.0f;
    angle = 0.0f;
}

void QuestAirRi4ag::Stop()
{
    running = 0;
    time = 0.0f;
    angle = 0.0f;
}

// enabled guards the mouse only: "start" and "stop" work without it, and "disable" leaves a
// running lever running. A "start" during a run sends the actions again and restarts the cycle.
void QuestAirRi4ag::AcceptMessage(std::string text)
{
    if (text == "enable")
        enabled = true;
    else if (text == "disable")
        enabled = false;
    else if (text == "stop")
        Stop();
    else if (text == "start")
        Start();
}

bool QuestAirRi4ag::MouseDown(const IPoint& point)
{
    if (!enabled || !QuestItem::IsNearPoint(point, *this, 1, false, true))
        return false;
    if (running == 0)
        Start();
    else
        Stop();
    return true;
}

void QuestAirRi4ag::Draw()
{
    if (running == 0) {
        QuestItem::Draw();
        return;
    }
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    if (QuestItemDescriptor* d3 = part3 ? part3->GetDescriptor() : nullptr) {
        const FPoint s(d3->GetPosition().x - 5.0f, d3->GetPosition().y + 8.5f);
        device.PushMatrix();
        Translate(s.x, s.y);
        // Not of unit length: the device normalises the axis.
        device.Rotate(math::Vector3(1.0f, 0.3f, 0.0f), angle);
        Translate(-s.x, -s.y);
        d3->Draw();
        device.PopMatrix();
    }
    // Both branches give the same direction once the fmod has removed whole turns: at time 1.0 the
    // first gives 400 degrees in radians, which becomes 40.
    float a = angle < 180.0f ? time * 400.0f / 180.0f * kPi : angle / 180.0f * kPi;
    a = std::fmod(a, 2.0f * kPi);
    // Both terms follow the cosine of a, so part 2 slides along a straight line: 0, 0 at 0
    // degrees, -5, 19 at 90, -10, 38 at 180, then back the same way.
    const FPoint offset(5.0f * std::cos(a) - 5.0f, 19.0f * std::sin(a - kPi / 2.0f) + 19.0f);
    // Part 2 goes out behind part 1 and comes back in front of it, which makes the straight slide
    // look like a circling motion.
    if (angle < 180.0f) {
        DrawCentred(part2, offset);
        DrawCentred(part1, FPoint());
    } else {
        DrawCentred(part1, FPoint());
        DrawCentred(part2, offset);
    }
}

}  // namespace Quest
