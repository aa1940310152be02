/*
 * Covers the screen with black and later uncovers it through a widening circle. A message sets the
 * mode and restarts time_, Update runs time_ up to duration_, and CurrentAlpha and CurrentRadius
 * derive the picture from these two values alone. Once the time is up the mode stays, so the last
 * state remains on screen until the next message.
 */
#include "game/widgets/CircleFader.h"

#include "foundation/Message.h"
#include "foundation/VariableSet.h"
#include "game/widgets/TransitionSupport.h"
#include "foundation/MathUtils.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {
enum Mode { kFadingIn = 0, kFadingOut = 1, kIdle = 2 };
}

CircleFader::CircleFader(const std::string& name) : GUI::Widget(name)
{
    texture_ = Core::resourceManager.GetTexture("CircleFader");
}

CircleFader::CircleFader(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    texture_ = Core::resourceManager.GetTexture("CircleFader");
}

void CircleFader::AcceptMessage(const Message& message)
{
    if (message.is("Fade_In")) {
        time_ = 0.0f;
        mode_ = kFadingIn;
        done_ = false;
        // A "pos" of another kind reads as a missing one (a script may build the message).
        const VariableSet& vars = message.getVariables();
        const IPoint pos = Transition::HasKind(vars, "pos", VariableSet::kIPoint) ? vars.getPoint("pos") : IPoint();
        center_ = FPoint(static_cast<float>(pos.x), static_cast<float>(pos.y));
    } else if (message.is("Fade_Out")) {
        // The centre is left alone, so the hole opens around the point of the last "Fade_In".
        mode_ = kFadingOut;
        time_ = 0.0f;
        done_ = false;
    }
}

void CircleFader::Update(float dt)
{
    if (mode_ == kIdle)
        return;
    // At this rate the 0.8 of duration_ takes about 2.7 seconds of dt.
    time_ += 0.3f * dt;
    if (time_ > duration_) {
        done_ = true;
        // Held at the end so that the fraction used for the radius never passes 1.
        time_ = duration_;
    }
}

float CircleFader::CurrentAlpha() const
{
    // The factor 1.5 makes the screen fully black after two thirds of the duration; the clamp
    // holds it there for the rest.
    if (mode_ == kFadingIn)
        return std::clamp(math::Lerp(0.0f, 1.0f, 1.5f * time_ / duration_), 0.0f, 1.0f);
    return mode_ == kFadingOut ? 1.0f : 0.0f;
}

int CircleFader::CurrentRadius() const
{
    if (mode_ != kFadingOut)
        return 0;
    // In double, so that the end of the fade gives the full radius.
    const double p = time_ / duration_;
    // The angle runs from 1.5 pi to pi, so 1 + sin goes from 0 to 1, slowly at first: halfway it
    // is about 0.29, a radius of 439 out of 1500.
    const double angle = 1.5 * M_PI + (M_PI - 1.5 * M_PI) * p;
    return math::LerpInt(0, maxRadius_, static_cast<float>(1.0 + std::sin(angle)));
}

void CircleFader::Draw()
{
    const float alpha = CurrentAlpha();
    const int r = CurrentRadius();
    const int cx = static_cast<int>(center_.x);
    const int cy = static_cast<int>(center_.y);
    Render::PushAlpha(alpha);
    if (texture_ && r > 0) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(center_.x, center_.y, 0.0f));
        // Modulated: the default binding would take the colour from the
        // vertices and draw the black picture white.
        texture_->Bind(0, 0);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        Render::device->MapUVRectOnly(uv);
        Render::DrawRectUV(IRect(-r, -r, 2 * r, 2 * r), uv);
        Render::device->PopMatrix();
    }
    Render::device->EnableTexturing(false);
    Render::PushColor(Color(0, 0, 0));
    // Everything outside the circle's square, over the widest window.
    Render::DrawRect(IRect(-208, 0, 208 - r + cx, 768));
    Render::DrawRect(IRect(r + cx, 0, 1440 - r - cx, 768));
    Render::DrawRect(IRect(cx - r, 0, 2 * r, cy - r));
    Render::DrawRect(IRect(cx - r, cy + r, 2 * r, 768 - cy - r));
    Render::PopColor();
    Render::PopAlpha();
    // Turned on again for whatever is drawn next.
    Render::device->EnableTexturing(true);
}
