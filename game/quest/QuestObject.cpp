/*
 * Runs the state of a quest item: Update advances the shine, the fade-out and the timer
 * independently of each other, and Draw turns the first two into what is seen. Visibility and
 * enabling are separate flags: Draw looks only at the first, while a click needs both. The base
 * object's mouse and alpha handlers do nothing, so a subclass overrides just those it needs.
 */
#include "game/quest/QuestObject.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "game/quest/QuestItemDescriptor.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Texture.h"

void QuestObject::MouseMove(const IPoint&) {}

bool QuestObject::MouseDown(const IPoint&) { return false; }

void QuestObject::MouseUp(const IPoint&) {}

void QuestObject::Activate() { active = true; }

void QuestObject::Deactivate(bool) { active = false; }

void QuestObject::SetAlpha(float) {}

QuestItem::QuestItem(QuestItemDescriptor* d) : descriptor(d)
{
    isVisible = descriptor->GetBoolAttribute("isVisible");
    isEnabled = descriptor->GetBoolAttribute("isEnabled");
    objectId = descriptor->GetAttribute("objectId");
    mini_game = descriptor->HasAttribute("mini_game") && descriptor->GetBoolAttribute("mini_game");
    draw_up = descriptor->HasAttribute("draw_up") && descriptor->GetBoolAttribute("draw_up");
}

void QuestItem::Draw()
{
    if (!isVisible)
        return;
    // Pushed around both branches, so a shining picture fades as well. The flag does not change in
    // between, which keeps push and pop paired.
    if (fadingOut)
        Render::PushAlpha(1.0f - fadeOutProgress);
    if (shineProgress < 1.0f && !descriptor->IsEffect())
        descriptor->DrawShine(shineProgress);
    else
        descriptor->Draw();
    if (fadingOut)
        Render::PopAlpha();
}

void QuestItem::Activate()
{
    active = true;
    // Goes through the virtual SetVisible, so a subclass that reacts to being shown is told here
    // too.
    SetVisible(true);
}

void QuestItem::Deactivate(bool visible)
{
    active = false;
    SetVisible(visible);
}

// Maps 0..1 to the descriptor's 0..255: 0.2 becomes 51.
void QuestItem::SetAlpha(float alpha) { descriptor->SetAlpha(math::Round(alpha * 255.0f)); }

void QuestItem::OnFound()
{
    // Disabled before the message goes out, so the screen already sees the item as found. Without
    // the layer or the widget the item stays disabled and nobody is told.
    isEnabled = false;
    Layer* layer = Core::gui.getLayer("QuestLayer");
    if (!layer)
        return;
    if (GUI::Widget* screen = layer->getWidget("QuestWidgetName"))
        screen->AcceptMessage(Message("ItemFound", objectId));
}

void QuestItem::SetVisible(bool visible) { isVisible = visible; }

void QuestItem::Update(float dt)
{
    if (shineProgress < 1.0f)
        shineProgress += dt * 0.5f;
    if (fadingOut) {
        fadeOutProgress += dt / fadeOutTime;
        // With the default fadeOutTime of 0.3, steps of 0.15 give 0.5, 1.0 and 1.5: the third ends
        // the fade and hides the item. At exactly 1.0 it is still fading, drawn with alpha 0.
        if (fadeOutProgress > 1.0f) {
            fadingOut = false;
            isVisible = false;
        }
    }
    if (timerOn)
        timer += dt;
}

// An override that does not call this leaves byParts as it was.
void QuestItem::Init() { byParts = descriptor->HasAttribute("byParts") && descriptor->GetBoolAttribute("byParts"); }

void QuestItem::AcceptMessage(std::string) {}

void QuestItem::StartFadeOut()
{
    fadingOut = true;
    fadeOutProgress = 0.0f;
}

void QuestItem::StartTimer()
{
    timerOn = true;
    timer = 0.0f;
    isEnabled = false;
}

void QuestItem::HideAndStartTimer()
{
    timer = 0.0f;
    timerOn = true;
    isEnabled = false;
    SetVisible(false);
    // Alpha 0 also keeps the descriptor list from advancing an effect.
    descriptor->SetAlpha(0);
}

bool QuestItem::IsNearPoint(const IPoint& p, const QuestItem& item, int radius, bool needEnabled, bool needVisible)
{
    const QuestItemDescriptor* d = item.descriptor;
    if ((needEnabled && !item.isEnabled) || (needVisible && !item.isVisible) || d->IsEffect() || !d->GetTexture())
        return false;
    const FPoint& position = d->GetPosition();
    const float m = std::max(std::abs(position.x - static_cast<float>(p.x)), std::abs(position.y - static_cast<float>(p.y)));
    const IRect allocated = d->GetTexture()->GetAllocatedRect();
    // Grows with the radius, so no ring point that could touch the picture is rejected early by a
    // fixed margin.
    const int reach = RoundRingReach(static_cast<float>(allocated.width) * d->GetXZoom() * 0.5f +
                                  static_cast<float>(allocated.height) * d->GetYZoom() * 0.5f + static_cast<float>(radius));
    if (!(static_cast<float>(reach) > m))
        return false;
    // A radius of 0 runs once and tests the point itself; a negative one runs no step and gives
    // false.
    for (int i = -radius; i <= radius; ++i) {
        if (d->ContainsPoint(p + IPoint(-radius, i)) || d->ContainsPoint(p + IPoint(radius, i)) ||
            d->ContainsPoint(p + IPoint(i, -radius)) || d->ContainsPoint(p + IPoint(i, radius)))
            return true;
    }
    return false;
}
