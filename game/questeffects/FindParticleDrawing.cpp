/*
 * Supplies the shared dot picture and a random dot colour, and draws the picture around a pose in
 * two blended passes. Pushed matrix, alpha and colour are popped again before returning, so
 * callers can nest the drawing in their own transform.
 */
#include "game/questeffects/FindParticleDrawing.h"

#include "foundation/MathUtils.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace FindParticles {

Render::Texture* DotTexture() { return Core::resourceManager.GetTexture("Adot"); }

float DotWidth(const Render::Texture* texture) { return texture ? static_cast<float>(texture->width) : 0.0f; }

Color RandomDotColor()
{
    static const Color colors[3] = {Color(249, 142, 13), Color(0, 128, 192), Color(0, 157, 0)};
    return colors[math::RandomInt(3)];
}

void DrawTwoPass(Render::Texture* texture, const Pose& pose, const Color& color)
{
    // A missing picture draws nothing: its sizes would be infinite.
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(pose.position.x, pose.position.y, 0.0f));
    device.ScaleUniform(pose.scale);
    Render::PushAlpha(pose.alpha);
    Render::PushColor(color);
    // Comes after the scaling, so the shift counts in picture pixels: a picture 20 wide at scale
    // 0.5 moves by 10 pixels, 5 units outside.
    device.Translate(math::Vector3(-0.5f * static_cast<float>(texture->width),
                                   -0.5f * static_cast<float>(texture->height), 0.0f));
    // The half alpha is popped before the additive pass, which runs at the pose's own alpha.
    Render::PushAlpha(0.5f);
    texture->Draw(IPoint(0, 0));
    Render::PopAlpha();
    device.SetBlendMode(2);
    texture->Draw(IPoint(0, 0));
    device.SetBlendMode(0);
    Render::PopColor();
    Render::PopAlpha();
    device.PopMatrix();
}

}  // namespace FindParticles
