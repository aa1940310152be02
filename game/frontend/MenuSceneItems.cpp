/*
 * Moves three pieces of the menu scene: clouds drifting to and fro inside a clip rectangle, a
 * bobbing item that grows livelier with presses, and a hand with separately animated fingers.
 * MouseDown starts effects or raises motion values, and Update advances them and lets them return
 * to rest. Draw only shows the result. Update advances the effects before testing IsPlaying, so an
 * effect that ends in a step is seen as ended in that same step.
 */
#include "game/frontend/MenuSceneItems.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/IRect.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/Vector3.h"
#include "game/frontend/MenuEffectItems.h"
#include "game/frontend/MenuSceneDrawing.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kPi = 3.14159265358979f;

const char* const kHandEffects[] = {"Wizard_p1", "Wizard_p2", "Wizard_p3", "Wizard_p4"};
// Indexed by finger number, so kFingers must not exceed the four names.
const char* const kFingerEffects[] = {"Wizard_p5_1", "Wizard_p5_2", "Wizard_p5_3", "Wizard_p5_4"};

}  // namespace

// With period 20 a crossing takes 20 seconds: 0.1 seconds add 0.005 to phase. heading is set, not
// flipped, at each end, so a cloud still outside the range on the next step keeps turning back.
void OblakaItem::Cloud::Step(float dt)
{
    // A cloud without a positive period stands still at its start.
    if (period > 0.0f) {
        phase += dt / period * float(heading);
        if (phase > 1.0f)
            heading = -1;
        else if (phase < 0.0f)
            heading = 1;
    }
    position.x = math::Lerp(minX, maxX, EaseInOutQuad(phase));
}

void OblakaItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    clouds.clear();
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("oblako"); child;
         child = child->NextSiblingElement("oblako")) {
        Cloud cloud;
        const std::string id = ReadItemString(child, "id");
        cloud.texture = Core::resourceManager.GetTexture("#" + id);
        cloud.period = ReadItemFloat(child, "t");
        if (!(cloud.period > 0.0f))
            LogError("Menu item \"" + id_ + "\": the cloud \"" + id + "\" has no positive \"t\" and stands still");
        const IPoint at = ReadItemPoint(child);
        // Only y lasts: Step replaces x with a point between minX and maxX on the first Update.
        cloud.position = FPoint(float(at.x), float(at.y));
        cloud.minX = ReadItemFloat(child, "minX");
        cloud.maxX = ReadItemFloat(child, "maxX");
        clouds.push_back(cloud);
    }
}

void OblakaItem::Update(float dt)
{
    for (Cloud& cloud : clouds)
        cloud.Step(dt);
}

void OblakaItem::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushClipRect(IRect(170, 247, 307, 353), true, true, true, true);
    for (const Cloud& cloud : clouds) {
        PushWorld();
        device.Translate(math::Vector3(cloud.position.x, cloud.position.y, 0.0f));
        if (cloud.texture)
            cloud.texture->Draw(IPoint(0, 0));
        PopWorld();
    }
    device.PopClipRect();
}

void SharkItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    const TiXmlElement* maskElement = element ? element->FirstChildElement("Mask") : nullptr;
    mask = Core::resourceManager.GetTexture("#MainMenu" + ReadItemString(maskElement, "name"));
    maskPosition = ReadItemPoint(maskElement);
    const std::string visible = ReadItemString(maskElement, "visible");
    maskVisible = !visible.empty() && visible[0] == '1';
    front = Core::resourceManager.GetTexture("#MainMenuSharkFront");
    frontPosition = ReadItemPoint(element ? element->FirstChildElement("Front") : nullptr);
    firstEffect.Stop();
    secondEffect.Stop();
    StartEffect("akula_pass", passEffect, missing_);
}

// Presses escalate. The first starts "akula_1"; one while it plays starts "akula_2" with faster
// swimming; later ones during "akula_2" start it again and add 0.2 to the bob, from 0.6 to the
// limit of 1.8 in six presses.
bool SharkItem::MouseDown(const IPoint& point)
{
    if (!mask)
        return false;
    const IPoint local = SaturatedDifference(SaturatedDifference(point, position_), maskPosition);
    if (!mask->HitTest(local.x, local.y))
        return false;
    if (!secondEffect.IsPlaying()) {
        if (!firstEffect.IsPlaying()) {
            StartEffect("akula_1", firstEffect, missing_);
            effectTimeScale = 0.8f;
        } else {
            swimRate = 8.0f;
            bobAmplitude = 0.6f;
            StartEffect("akula_2", secondEffect, missing_);
        }
    } else {
        bobAmplitude = std::min(bobAmplitude + 0.2f, 1.8f);
        StartEffect("akula_2", secondEffect, missing_);
    }
    return true;
}

void SharkItem::Update(float dt)
{
    secondEffect.Update(dt);
    firstEffect.Update(dt);
    if (!firstEffect.IsPlaying() && !secondEffect.IsPlaying()) {
        // With both reactions over, each value moves a share of its distance to rest per step: at
        // dt 0.1 a bob of 1.8 becomes 1.72 and a swimRate of 8 becomes 6.47. While a reaction
        // plays the values hold.
        bobAmplitude += dt * (1.0f - bobAmplitude);
        effectTimeScale += dt * (1.0f - effectTimeScale);
        swimRate += 2.0f * dt * (0.33f - swimRate);
    }
    const float a = dt * effectTimeScale;
    passEffect.Update(a);
    swimPhase += a * swimRate;
    // Dropping a whole turn leaves the sine in Draw unchanged, so the bob doesn't jump.
    if (swimPhase > 1.0f)
        swimPhase -= 1.0f;
}

void SharkItem::Draw()
{
    PushWorld();
    // Adding 1 to the sine keeps the offset between 0 and 2 x bobAmplitude, to one side of the
    // rest position.
    Render::device->Translate(
        math::Vector3(0.0f, (std::sin(2.0f * kPi * swimPhase) + 1.0f) * bobAmplitude, 0.0f));
    passEffect.Draw();
    firstEffect.Draw();
    secondEffect.Draw();
    PopWorld();
    // Drawn after PopWorld so that the front picture and the mask don't bob.
    if (front)
        front->Draw(frontPosition);
    if (maskVisible && mask)
        mask->Draw(maskPosition);
}

void RightHandItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    for (int i = 0; i < kFingers; ++i) {
        fingers[std::size_t(i)] = Core::resourceManager.GetTexture("#MainMenuWizardHand1" + std::to_string(i + 1));
        fingerEffects[std::size_t(i)].Stop();
    }
    handEffect.Stop();
    fingersPosition = ReadItemPoint(element ? element->FirstChildElement("Fingers") : nullptr);
    StartWait();
}

void RightHandItem::StartWait()
{
    const float d = 5.0f + math::RandFraction() * 5.0f;
    waitTimer.delay = 0.0f;
    waitTimer.Start(0.0f, d);
}

void RightHandItem::PlayHandEffect()
{
    handEffect.Stop();
    // A fraction of 0.6 gives int(2.4) = 2, "Wizard_p3". The fraction must stay below 1, since 4
    // lies past the table.
    const int index = int(math::RandFraction() * 4.0f);
    StartEffect(kHandEffects[index], handEffect, missing_);
}

void RightHandItem::Update(float dt)
{
    handEffect.Update(dt);
    fingersIdle = true;
    for (EffectInstance& finger : fingerEffects) {
        finger.Update(dt);
        if (finger.IsPlaying())
            fingersIdle = false;
    }
    waitTimer.Update(dt);
    // While a finger moves the wait starts over, so the hand effect can't cut in and the full wait
    // runs after the last finger stops.
    if (!fingersIdle)
        waitTimer.Start(waitTimer.from, waitTimer.to);
    if (waitTimer.state == CustomAnimator::kFinished) {
        // The new wait counts from the start of the hand effect, not its end.
        StartWait();
        PlayHandEffect();
    }
}

void RightHandItem::Draw()
{
    // The hand effect stands in for the whole hand, so the finger pictures are left out while it
    // plays.
    if (handEffect.IsPlaying()) {
        handEffect.Draw();
        return;
    }
    for (int i = 0; i < kFingers; ++i) {
        EffectInstance& finger = fingerEffects[std::size_t(i)];
        if (finger.IsPlaying())
            finger.Draw();
        else if (Render::Texture* picture = fingers[std::size_t(i)])
            picture->Draw(fingersPosition);
    }
}

// Returns false even on a hit. The first finger in index order that is hit takes the press, and
// one already playing isn't restarted.
bool RightHandItem::MouseDown(const IPoint& point)
{
    if (handEffect.IsPlaying())
        return false;
    const IPoint p = SaturatedDifference(SaturatedDifference(point, position_), fingersPosition);
    for (int i = 0; i < kFingers; ++i) {
        Render::Texture* picture = fingers[std::size_t(i)];
        if (!picture || !picture->HitTest(p.x, p.y))
            continue;
        EffectInstance& slot = fingerEffects[std::size_t(i)];
        if (!slot.IsPlaying())
            StartEffect(kFingerEffects[i], slot, missing_);
        break;
    }
    return false;
}

}  // namespace Menu
