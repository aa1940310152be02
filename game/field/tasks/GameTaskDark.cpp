/*
 * Fades a dark layer in, holds it until a message hides it, then fades it out, passing through the
 * states 0, 1 and 2. Update moves alpha, DrawShade darkens by it, and the mask pulses on its own
 * clock. The second class only waits for its message.
 */
#include "game/field/tasks/GameTaskDark.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "foundation/XmlAttributes.h"
#include "game/field/tasks/TaskDrawing.h"
#include "game/state/GameInfo.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

GameTaskDark::GameTaskDark(const rapidxml::xml_node<char>& element) : GameTask(element)
{
    paused = Xml::RapidReadBoolOr(&element, "paused", false);
    // Given out of 255: the default of 100 darkens by about 0.39 once alpha is 1.
    darkness = taskdraw::Clamp01(Xml::RapidReadFloatOr(&element, "alpha_dark", 100) / 255.0f);
    maskClick = Xml::RapidReadBoolOr(&element, "mask_click", false);
    if (const auto* m = element.first_node("Mask")) {
        const std::string id = Xml::RapidReadString(m, "textureId");
        if (!id.empty())
            mask = Core::resourceManager.GetTexture(id);
        maskPosition = IPoint(Xml::RapidReadInt(m, "x"), Xml::RapidReadInt(m, "y"));
    }
}

void GameTaskDark::Start()
{
    alpha = 0;
    finished = false;
    state = 0;
    SendScriptEvent("OnReadyDarkTask", param);
}

bool GameTaskDark::Update(float dt)
{
    time += dt;
    // State 0 has no time limit; "HideDarkTask" is what leads out of it.
    if (state == 0) {
        alpha = std::min(alpha + dt, 1.0f);
        return false;
    }
    if (state == 1) {
        alpha -= dt;
        if (alpha < 0) {
            alpha = 0;
            state = 2;
            finished = true;
            return true;
        }
        return false;
    }
    return true;
}

void GameTaskDark::AcceptMessage(const Message& message)
{
    if (!message.is("HideDarkTask") || state != 0)
        return;
    // Hidden before it ever showed: nothing is left to fade, so it ends now.
    if (alpha <= 0) {
        state = 2;
        finished = true;
        return;
    }
    state = 1;
}

void GameTaskDark::DrawShade() { taskdraw::FillTargetBlack(darkness * alpha); }

void GameTaskDark::Draw()
{
    if (!mask || !Render::device)
        return;
    // The opacity swings between 0 and 0.7 with a period of about 1.05.
    Render::PushAlpha(taskdraw::Clamp01((std::sin(6 * time) + 1) * 0.35f));
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    mask->Draw(maskPosition);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::PopAlpha();
    auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance());
    // A second pass without the pulse and the additive blending, so the mask stays visible at
    // every moment.
    if (info && info->IsDeveloperMode() && IsShiftDown())
        mask->Draw(maskPosition);
}

bool GameTaskDark::MouseDown(const IPoint& point)
{
    // The answer is worked out before the script runs. Without mask_click or a mask, no press is
    // kept from the screen below.
    const bool hit = maskClick && mask && mask->HitTestPoint(IPoint(point.x - maskPosition.x, point.y - maskPosition.y));
    SendScriptEvent("OnClickDark", name);
    return hit;
}

void GameTaskWaitStopEnergy::AcceptMessage(const Message& message)
{
    if (message.is("StopWaitTask"))
        finished = true;
}
