/*
 * Draws the loading logo in two modes chosen by shown_, which the messages "Init" and "Dissapear"
 * switch. While shown, the widget's own colour alpha drives the darkening and the logo's growth.
 * Otherwise clock_, advanced by Update, drives a one-second shine on full black. Without a texture
 * only the black is drawn.
 */
#include "game/widgets/CrossFadeLogo.h"

#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "game/widgets/TransitionHooks.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/Draw2DEffects.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "app/Application.h"

#include <algorithm>
#include <cmath>

namespace {

void DrawBlack(const IRect& rect, int alpha)
{
    // Texturing is off just for the plain rectangle. It has to be on again before the logo is
    // drawn after it.
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0, alpha));
    Render::DrawRect(rect);
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

}  // namespace

CrossFadeLogo::CrossFadeLogo(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    logo_ = Core::resourceManager.GetTexture("#LoadLogo2");
}

void CrossFadeLogo::AcceptMessage(const Message& message)
{
    if (message.is("Upload"))
        Core::resourceManager.UploadResource("LoadLogo2");
    else if (message.is("Release"))
        Core::resourceManager.ReleaseResource("LoadLogo2");
    else if (message.is("Init"))
        shown_ = true;
    else if (message.is("Dissapear")) {
        // The shine sweeps from its start after every swap, not only the first.
        shown_ = false;
        clock_ = 0.0f;
    }
}

void CrossFadeLogo::Update(float dt)
{
    // The clock stands still while the logo is shown and grows without limit afterwards; Draw
    // clamps it to one second.
    if (!shown_)
        clock_ += dt;
}

void CrossFadeLogo::Draw()
{
    const IPoint offset = GetLayerOffset();
    int width = 800;
    int height = 600;
    if (Core::Application* app = Core::Application::Get()) {
        width = app->GetWidth();
        height = app->GetHeight();
    }
    // The layer offset is subtracted to stay fixed on the window. With an offset of 100 in x and a
    // width of 800, the black starts at -100 and the centre lies at 300.
    const IRect window(-offset.x, -offset.y, width, height);
    const float centerX = width / 2.0f - offset.x;
    const float centerY = height / 2.0f - offset.y;
    const float w = logo_ ? static_cast<float>(logo_->width) : 0.0f;
    const float h = logo_ ? static_cast<float>(logo_->height) : 0.0f;

    if (shown_) {
        const float alpha = GetColor().a / 255.0f;
        // Alpha 0.5 or less gives 0, 0.75 gives 0.5 and 1 gives full black.
        const float k = std::clamp(2.0f * (alpha - 0.5f), 0.0f, 1.0f);
        // The background darkens only in the second half of the fade-in.
        DrawBlack(window, math::LerpInt(0, 255, k));
        if (!logo_)
            return;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(centerX, centerY, 0.0f));
        // The origin is at the logo's centre here, so it grows from 0.9 to full size in place.
        Render::device->ScaleUniform(math::Lerp(0.9f, 1.0f, math::ease(alpha, 0.0f, 1.0f)));
        // Modulated, so the logo keeps its colours under the tint.
        logo_->Bind(0, 0);
        // A padded picture fills only part of its texture.
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        Render::device->MapUVRectOnly(uv);
        Render::DrawFRectUVxywh(-w / 2.0f, -h / 2.0f, w, h, uv);
        Render::device->PopMatrix();
        return;
    }
    const float e = std::clamp(clock_, 0.0f, 1.0f);
    DrawBlack(window, 255);
    if (!logo_)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(centerX - w / 2.0f, centerY - h / 2.0f, 0.0f));
    // Half a sine wave: strength 0 at the start, 141 at a quarter of a second, 200 at half a
    // second and 0 again at one second, where the clamped clock keeps it.
    const int strength = static_cast<int>(std::lround(200.0 * std::sin(3.14159265358979 * e)));
    Render::DrawTextureShine(*logo_, 10, 10, 10.0f, e, strength, Color(255, 255, 255, 255));
    Render::device->PopMatrix();
}
