/*
 * Draws textures at the item's origin, with two kinds adding motion. BookShadow changes state by
 * message, and Update then runs a timer that sets alpha and scale for Draw. CandleItem passes its
 * time on to a flame effect drawn over its picture.
 */
#include "game/frontend/MenuPictureItems.h"

#include <tinyxml.h>

#include "foundation/MathUtils.h"
#include "game/frontend/MenuEffectItems.h"
#include "foundation/Vector3.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

void TextureItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    texture = Core::resourceManager.GetTexture("#" + id_);
}

void TextureItem::Draw()
{
    if (texture)
        texture->Draw(IPoint(0, 0));
}

// A message in the middle of a fade jumps: "hide" during a show starts from alpha 1 and scale 1.
void BookShadow::SetState(int newState)
{
    state = newState;
    time = 0.0f;
    alpha = newState == kShowing ? 0.0f : 1.0f;
    scale = newState == kShowing ? 1.5f : 1.0f;
}

void BookShadow::AcceptMessage(const Message& message)
{
    if (message.is("hide"))
        SetState(kHiding);
    else if (message.is("show"))
        SetState(kShowing);
}

void BookShadow::Update(float dt)
{
    if (state == kShowing) {
        // Invisible for the first 70 %, then fading in while shrinking to 1.
        time += dt * 0.5f;
        // The state changes before the values are worked out, so the last step still sets alpha 1
        // and scale 1.
        if (time >= 1.0f) {
            time = 1.0f;
            state = kShown;
        }
        // Half speed makes the show last 2 seconds, with the fade from 1.4 to 1.78. At time 0.795,
        // a is 0.095 / 0.19 = 0.5 and scale 1.25.
        const float a = ClampFloat01((ClampFloat(time, 0.7f, 0.89f) - 0.7f) / 0.19f);
        alpha = a;
        scale = 1.5f - 0.5f * a;
    } else if (state == kHiding) {
        time += dt;
        if (time >= 1.0f) {
            time = 1.0f;
            state = kHidden;
        }
        // The fade fills the middle fifth of one second: time 0.5 gives alpha 0.5 and scale 1.25.
        const float a = ClampFloat01((ClampFloat(time, 0.4f, 0.6f) - 0.4f) / 0.2f);
        alpha = 1.0f - a;
        scale = 1.0f + 0.5f * a;
    }
}

void BookShadow::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    Render::PushAlpha(alpha);
    device.ScaleUniform(scale);
    if (texture)
        texture->Draw(IPoint(0, 0));
    Render::PopAlpha();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PopMatrix();
}

void CandleItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    texture = Core::resourceManager.GetTexture("#" + ReadItemString(element, "texture"));
    // Ends the old flame when a reload brings no "Effect" child.
    flame.Stop();
    if (const TiXmlElement* effect = element ? element->FirstChildElement("Effect") : nullptr) {
        const IPoint at = ReadItemPoint(effect);
        flame.position = FPoint(float(at.x), float(at.y));
        StartEffect(ReadItemString(effect, "id"), flame, missing_);
    }
}

void CandleItem::Update(float dt) { flame.Update(dt); }

void CandleItem::Draw()
{
    if (texture)
        texture->Draw(IPoint(0, 0));
    flame.Draw();
}

}  // namespace Menu
