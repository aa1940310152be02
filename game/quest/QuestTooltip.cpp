/*
 * Fades a text and its mask in and out at a point. Show and Hide just set a flag; Update turns it
 * into a moving alpha, and Draw goes on painting after Hide until that alpha is used up. Without
 * calls to Update a shown text stays invisible.
 */
#include "game/quest/QuestTooltip.h"

#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "gui/TText.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

QuestTooltip::QuestTooltip(bool centred_) : centred(centred_)
{
    if (Core::resourceManager.HasTexture("TooltipMask"))
        maskTexture = Core::resourceManager.GetTexture("TooltipMask");
}

bool QuestTooltip::HasText(const std::string& id) { return Core::resourceManager.HasText(id); }

bool QuestTooltip::Show(int x, int y, const std::string& id)
{
    position = IPoint(x, y);
    shown = true;
    // The point and the flag are already set here, so with an unknown id the old text moves to the
    // new point.
    if (!HasText(id))
        return false;
    text = Core::resourceManager.GetSharedText(id);
    text->Invalidate();
    text->Rebuild();
    textId = id;
    return true;
}

void QuestTooltip::Update(float dt)
{
    // A full fade takes 1/8 s. The last step may overshoot, for example from 0.96 to 1.09, so Draw
    // clamps a copy.
    if (shown && alpha < 1.0f)
        alpha += 8.0f * dt;
    else if (!shown && alpha > 0.0f)
        alpha -= 8.0f * dt;
}

void QuestTooltip::Draw()
{
    // A cleared text store no longer holds the text: nothing is drawn.
    if (!text || alpha <= 0.0f || !HasText(textId))
        return;
    const float a = math::Clamp(0.0f, 1.0f, alpha);
    const float w = static_cast<float>(text->GetSize().x);
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    Render::PushAlpha(a);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    // A mask of no width (a missing picture) would scale without end.
    if (maskTexture && maskTexture->GetRect().width > 0) {
        device.PushMatrix();
        // With w = 100 the mask is stretched to 130: it spans -60 to 70 when centred, else -10 to
        // 120.
        device.Translate(math::Vector3(centred ? -(w / 2.0f) - 10.0f : -10.0f, -20.0f, 0.0f));
        device.Scale((w + 30.0f) / static_cast<float>(maskTexture->GetRect().width), 1.0f, 1.0f);
        Render::PushAlpha(0.8f);
        maskTexture->Draw(IPoint(0, 0));
        Render::PopAlpha();
        device.PopMatrix();
    }
    text->Draw(0.0f, 0.0f);
    device.PopMatrix();
    Render::PopAlpha();
}
