// The post-effect targets and the picture they leave on the screen.

#include "game/field/GameField.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"

Render::RenderTargetHolder* GameField::PostTarget(int index) const
{
    if (index < 0 || index >= static_cast<int>(postTargets.size()))
        return nullptr;
    return postTargets[static_cast<std::size_t>(index)].get();
}

void GameField::PresentPostEffects()
{
    Render::RenderTargetHolder* scene = PostTarget(kTargetA);
    if (!scene)
        return;
    Render::device->EnableAlphaBlending(false);
    const int alphaTest = Render::device->GetAlphaTestRef();
    Render::device->SetAlphaTest(0);
    scene->DrawTransformed(FPoint(0, 0));
    Render::device->EnableAlphaBlending(true);
    Render::device->SetAlphaTest(alphaTest);
}
