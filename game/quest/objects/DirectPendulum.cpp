/*
 * Swings an item about a fixed pivot by adding two motions: a steady sine and a damped swing
 * pushed by the mouse. Init reads the settings, MouseMove changes only the speed of the pushed
 * swing, and Update combines both into the position, zoom and angle of the descriptor.
 */
#include "game/quest/objects/DirectPendulum.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/quest/QuestItemDescriptor.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace Quest {

DirectPendulum::DirectPendulum(QuestItemDescriptor* d) : QuestItem(d)
{
    // The rest pose is taken here, before Update starts to overwrite the descriptor's angle and
    // position with swung values.
    restAngle = d->GetAngle();
    restPosition = d->GetPosition();
    maxAmplitude = d->GetFloatAttribute("maxAmplitude");
}

void DirectPendulum::Init()
{
    QuestItem::Init();
    LoadSettings();
}

void DirectPendulum::LoadSettings()
{
    pivot = FPoint(descriptor->GetFloatAttribute("staticX"), descriptor->GetFloatAttribute("staticY"));
    amplitude = descriptor->GetFloatAttribute("amplitude") / 10.0f;
    // Varies the amplitude by up to a tenth either way, so 3 becomes 2.7 to 3.3; the frequency
    // varies by up to a fifth. Items with equal settings thus drift out of step.
    amplitude += (math::RandFraction() * 0.2f - 0.1f) * amplitude;
    frequency = descriptor->GetFloatAttribute("frequency");
    frequency += (math::RandFraction() * 0.4f - 0.2f) * frequency;
    weight = descriptor->GetIntAttribute("weight");
}

void DirectPendulum::Update(float dt)
{
    time += dt;
    swingAngle += swingSpeed * dt * static_cast<float>(weight);
    // A constant drag works against the motion, while the term after it pulls the angle back
    // towards 0.
    if (swingSpeed > 0.01f)
        swingSpeed -= dt * 1.55f;
    if (swingSpeed < -0.01f)
        swingSpeed += dt * 1.55f;
    swingSpeed -= swingAngle * 1.7f * dt;
    // Stops the pushed swing once angle and speed are both tiny, or it would go on trembling
    // around 0.
    if (std::abs(swingAngle) < dt && std::abs(swingSpeed) < dt) {
        swingAngle = 0.0f;
        swingSpeed = 0.0f;
    }
    const float a = std::sin(time * frequency) * amplitude + swingAngle + restAngle;
    const float ar = a / 180.0f * math::Pi;
    const FPoint d = restPosition - pivot;
    // Turns the rest vector from the pivot, not the current one, so errors do not build up. A
    // vector of (0, -100) turned by 90 degrees becomes (100, 0).
    descriptor->SetPosition(pivot + FPoint(d.x * std::cos(ar) - d.y * std::sin(ar), d.x * std::sin(ar) + d.y * std::cos(ar)));
    // For the hit test; the drawing follows the position only.
    descriptor->SetZoom(descriptor->GetXZoom(), 1.0f - (a - restAngle) / 200.0f);
    descriptor->SetAngle(a);
}

void DirectPendulum::MouseMove(const IPoint& p)
{
    // Points off the 800 x 600 screen are dropped before lastMouse is stored, so the next speed is
    // measured from the last point on it.
    if (p.x < 0 || p.x > 800 || p.y < 0 || p.y > 600)
        return;
    const FPoint& position = descriptor->GetPosition();
    const float px = static_cast<float>(p.x);
    const float away = std::abs(position.x - px);
    const float speed = std::min(15.0f, std::abs(lastMouse.x - px));
    if (isVisible && !descriptor->IsEffect() && IsNearPoint(p, *this, 25, false, false) && away < 50.0f &&
        std::abs(swingSpeed) < 5.0f && std::abs(swingAngle) < maxAmplitude) {
        // The push weakens with horizontal distance: 25 pixels away at the top speed of 15 gives
        // 0.5 * 15 / 25 = 0.3.
        const float push = (50.0f - away) / 50.0f * speed / 25.0f;
        if (px < lastMouse.x)
            swingSpeed += push;
        else
            swingSpeed -= push;
    }
    lastMouse = FPoint(px, static_cast<float>(p.y));
}

void DirectPendulum::Draw()
{
    Render::Texture* texture = descriptor->GetTexture();
    if (!texture)
        return;
    const IRect rect = texture->GetRect();
    const FPoint& position = descriptor->GetPosition();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(position.x + pivot.x, position.y + pivot.y, 0.0f));
    Render::device->Translate(math::Vector3(-static_cast<float>(rect.width / 2), -static_cast<float>(rect.height / 2), 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), swingAngle);
    Render::device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    texture->Draw(IPoint(0, 0));
    Render::device->PopMatrix();
}

}  // namespace Quest
