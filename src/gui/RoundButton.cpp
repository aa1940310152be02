/*
 * Builds a round button from XML, tracks whether the mouse is inside its circle, and turns clicks
 * into a "down" and a "press" message. The mouse handlers leave their outcome in flags; Update
 * turns those flags into eased press and hover amounts, and Draw reads the results, so an input
 * shows on screen after the next Update. The pressed state is inherited from Widget, and both
 * click handlers test it before they call the base. A button whose XML has no ball ignores clicks
 * and draws nothing.
 */
#include "gui/RoundButton.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Input.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "gui/StockWidgetSupport.h"
#include "gui/WidgetEffects.h"
#include "particles/ParticleEffect.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

namespace GUI {

namespace {

// "true" or "1"; only a present attribute changes the flag.
void ReadFlag(const TiXmlElement* xml, const char* name, bool& flag)
{
    if (const char* text = xml->Attribute(name))
        flag = std::string(text) == "true" || std::string(text) == "1";
}

IPoint ReadPoint(const TiXmlElement* xml) { return IPoint(Xml::ReadInt(xml, "x"), Xml::ReadInt(xml, "y")); }

// A null from StockTexture passes straight through; Sprite then keeps its zero size and its Draw
// does nothing.
Render::Texture* BilinearTexture(const TiXmlElement* xml, const char* attribute)
{
    Render::Texture* texture = StockTexture(xml, attribute);
    if (texture)
        texture->SetBilinear(true);
    return texture;
}

const math::Vector3 kZAxis(0.0f, 0.0f, 1.0f);

}  // namespace

// The picture may fill only part of the allocated texture, so uv ends at the used share: a picture
// 100 wide in an allocation 128 wide gets 100 / 128 = 0.78125 as its right edge. An allocated size
// of zero gives 0 instead of a division by zero.
RoundButton::Sprite::Sprite(Render::Texture* picture) : texture(picture)
{
    if (!picture)
        return;
    const IRect size = picture->GetRect();
    const IRect allocated = picture->GetAllocatedRect();
    width = float(size.width);
    height = float(size.height);
    uv = FRect(0.0f, allocated.width > 0 ? width / float(allocated.width) : 0.0f, 0.0f,
               allocated.height > 0 ? height / float(allocated.height) : 0.0f);
}

void RoundButton::Sprite::Draw(float x, float y) const
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    Render::RenderDeviceImpl& device = *Render::device;
    // The position goes through the matrix, not the rectangle, so it combines with a turn or scale
    // the caller has applied; the pop keeps the shift from reaching the next picture.
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    Render::DrawFRectUVxywh(0.0f, 0.0f, width, height, uv);
    device.PopMatrix();
}

// The random starting phase keeps several buttons from pulsing in step.
RoundButton::RoundButton(const std::string& name, const TiXmlElement* xml)
    : Widget(name), phase_(math::RandFraction() * 3.14f), ownEffects_(MakeWidgetEffects())
{
    freeze_ = true;
    if (!xml)
        return;
    const TiXmlElement* ball = xml->FirstChildElement("ball");
    // Without a ball the button is inert: no pictures, no hover, no messages.
    if (!ball) {
        LogError("RoundButton " + name + ": no ball");
        return;
    }
    hasBall_ = true;
    ReadFlag(xml, "visible", visible_);
    ReadFlag(xml, "active", active_);
    if (const TiXmlElement* position = xml->FirstChildElement("position"))
        setPosition(ReadPoint(position));
    if (const TiXmlElement* offset = xml->FirstChildElement("textOffset"))
        textOffset_ = ReadPoint(offset);
    if (const TiXmlElement* offset = xml->FirstChildElement("pressOffset"))
        pressOffset_ = ReadPoint(offset);
    // Has to follow the position, because the widget rectangle and the ball centre are computed
    // from position_.
    ReadBall(ball);
    // Each element supplies one picture: "normal" wins if both attributes are present, and a later
    // element of the same kind replaces an earlier one.
    for (const TiXmlElement* shadow = xml->FirstChildElement("shadow"); shadow;
         shadow = shadow->NextSiblingElement("shadow")) {
        if (Xml::HasAttr(shadow, "normal"))
            normalShadow_ = Sprite(BilinearTexture(shadow, "normal"));
        else if (Xml::HasAttr(shadow, "pressed"))
            pressedShadow_ = Sprite(BilinearTexture(shadow, "pressed"));
    }
    if (const TiXmlElement* board = xml->FirstChildElement("board")) {
        if (Xml::HasAttr(board, "tex")) {
            board_ = Sprite(StockTexture(board, "tex"));
            boardOffset_ = ReadPoint(board);
        }
    }
}

RoundButton::~RoundButton() = default;

// The width of the core picture alone sets the radius, by integer division, so 101 pixels give 50.
// Without a core picture the radius stays 0 and the centre falls on position_.
void RoundButton::ReadBall(const TiXmlElement* ball)
{
    core_ = Sprite(BilinearTexture(ball, "core"));
    if (core_.texture) {
        const IRect size = core_.texture->GetRect();
        SetRect(IRect(position_, size.width, size.height));
        radius_ = size.width / 2;
    }
    centre_ = position_ + IPoint(radius_, radius_);
    core2_ = Sprite(BilinearTexture(ball, "core2"));
    text_ = Sprite(BilinearTexture(ball, "text"));
    shadowText_ = Sprite(BilinearTexture(ball, "shadowText"));
    angle_ = Xml::ReadFloat(ball, "angle");
    // Angles up to and including 1 count as no turn, and ApplyTransform skips the rotation for
    // them.
    rotated_ = angle_ > 1.0f;
    if (Xml::HasAttr(ball, "magic"))
        magic_ = StartEffect(Xml::ReadString(ball, "magic"));
    if (Xml::HasAttr(ball, "activeMagic"))
        activeMagic_ = StartEffect(Xml::ReadString(ball, "activeMagic"));
}

ParticleEffect* RoundButton::StartEffect(const std::string& name)
{
    ParticleEffect* effect = ownEffects_ ? ownEffects_->AddEffect(name) : nullptr;
    if (effect) {
        // Draw runs the effects under the ball's matrix, so the origin here is the centre of the
        // ball.
        effect->SetPosition(FPoint(0.0f, 0.0f));
        effect->Reset();
    }
    return effect;
}

// Compares the vertical distance with half the chord at dx: with radius 50 and dx 30 the reach is
// 40, so a point 40 above the centre is over the ball and one 41 above is not. The early return
// also keeps the square root's argument from going negative.
bool RoundButton::IsOverBall(const IPoint& p) const
{
    const int dx = p.x - centre_.x;
    if (std::abs(dx) > radius_)
        return false;
    const float reach = std::sqrt(float(radius_) * float(radius_) - float(dx) * float(dx));
    return float(std::abs(p.y - centre_.y)) <= reach;
}

bool RoundButton::MouseDown(const IPoint& p)
{
    if (!hasBall_ || Core::Input::IsRightButtonDown() || static_)
        return false;
    // Runs before the base call, while pressed_ still tells whether the button was down before
    // this click.
    if (active_ && mouseOver_ && !pressed_) {
        PlayStockSample("RoundButtonClick");
        PostStockMessage(name_, "down");
        CursorNormal();
    }
    // The base tests the square and would count its corners as over the ball.
    const bool over = mouseOver_;
    const bool taken = Widget::MouseDown(p);
    mouseOver_ = over;
    if (!active_ && taken)
        CursorNormal();
    return taken;
}

// The press counts only if the mouse is still over the ball on release. The test comes before the
// base call because it needs pressed_ from the time of the press.
void RoundButton::MouseUp(const IPoint& p)
{
    if (!hasBall_)
        return;
    if (mouseOver_ && active_ && pressed_) {
        PostStockMessage(name_, "press");
        bounce_ = true;
    }
    Widget::MouseUp(p);
}

void RoundButton::MouseMove(const IPoint& p)
{
    if (!hasBall_ || static_ || !active_) {
        mouseOver_ = false;
        return;
    }
    if (!IsOverBall(p)) {
        mouseOver_ = false;
        return;
    }
    // Sounds only on entering the ball, and stays silent when a held press is dragged off and back
    // on.
    if (!mouseOver_ && !pressed_)
        PlayStockSample("RoundButtonOnMouse");
    mouseOver_ = true;
    CursorActive();
}

// Moves pressAmount_ at 5 per second, so a full sink takes 0.2 seconds. A bounce runs it on
// towards 2 and folds the second half back: 1.4 gives an amount of 0.6. Starting from a fully sunk
// 1 the fold also gives 1, so the picture does not jump on release.
void RoundButton::Update(float dt)
{
    const float s = 5.0f * dt;
    float amount = pressAmount_;
    if (bounce_) {
        pressAmount_ += s;
        if (pressAmount_ >= 2.0f) {
            bounce_ = false;
            pressAmount_ = 0.0f;
        }
        amount = pressAmount_ >= 1.0f ? 2.0f - pressAmount_ : pressAmount_;
    } else {
        if (pressed_ && mouseOver_)
            pressAmount_ = std::min(1.0f, pressAmount_ + s);
        else
            pressAmount_ = std::max(0.0f, pressAmount_ - s);
        amount = pressAmount_;
    }
    const float e = math::ease(amount, 0.3f, 0.3f);
    pressShiftX_ = math::Lerp(0.0f, float(pressOffset_.x), e);
    pressShiftY_ = math::Lerp(0.0f, float(pressOffset_.y), e);
    pressAlpha_ = math::LerpInt(0, 255, e);
    phase_ += 4.0f * dt;
    // Hover fades in over 0.2 seconds and out over 0.4.
    if (mouseOver_)
        hover_ = std::min(1.0f, hover_ + 5.0f * dt);
    else
        hover_ = std::max(0.0f, hover_ - 2.5f * dt);
}

void RoundButton::AcceptMessage(const Message& message)
{
    const std::string& publisher = message.getPublisher();
    if (publisher == "Active") {
        active_ = message.getIntegerParam() > 0;
        // Tests the hover again at once, since the mouse may already rest on the ball and no move
        // event need follow.
        if (message.getIntegerParam() > 0)
            MouseMove(Core::Input::GetMousePos());
    } else if (publisher == "BlendFactor") {
        // The parameter is on a 0 to 255 scale: 51 fills a fifth of the gauge.
        blendFactor_ = float(message.getIntegerParam()) / 255.0f;
    }
}

// Changes the current matrix without saving it, so callers wrap it in a push and pop. Moving
// before turning makes the ball turn about (x, y) and not about the screen origin.
void RoundButton::ApplyTransform(float x, float y) const
{
    Render::RenderDeviceImpl& device = *Render::device;
    device.Translate(math::Vector3(x, y, 0.0f));
    if (rotated_)
        device.Rotate(kZAxis, angle_);
}

void RoundButton::Draw()
{
    if (!hasBall_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const float r = float(radius_);
    const float textX = float(position_.x + textOffset_.x) + pressShiftX_;
    const float textY = float(position_.y + textOffset_.y) + pressShiftY_;
    const float alpha = float(pressAlpha_) / 255.0f;

    // The board gets no press shift, so the ball and text sink while it stays put.
    board_.Draw(float(position_.x + boardOffset_.x), float(position_.y + boardOffset_.y));

    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    ApplyTransform(float(centre_.x) + pressShiftX_, float(centre_.y) + pressShiftY_);
    core_.Draw(-r, -r);
    if (core2_.texture) {
        // Filled from the bottom up to the blend factor.
        Sprite gauge = core2_;
        // Height and texture range shrink together, so the picture is cut off and not squashed.
        gauge.height *= blendFactor_;
        gauge.uv.yEnd *= blendFactor_;
        gauge.Draw(-r, -r);
    }
    // Asks whether the effect is alive before using the pointer, as it may have ended since it was
    // started.
    if (activeMagic_ && ownEffects_ && ownEffects_->IsAlive(activeMagic_))
        activeMagic_->SetAlpha(hover_);
    if (ownEffects_ && ownEffects_->HasEffects())
        ownEffects_->Draw();
    device.PopMatrix();

    Render::PushAlpha(alpha);
    shadowText_.Draw(textX, textY);
    Render::PopAlpha();

    device.PushMatrix();
    // Stays between 0.98 and 1.12. Scaling between the two opposite translations keeps the middle
    // of the text in place.
    const float pulse = 1.0f + 0.1f * hover_ + 0.02f * std::sin(phase_);
    const math::Vector3 middle(textX + text_.width / 2.0f, textY + text_.height / 2.0f, 0.0f);
    device.Translate(middle);
    device.ScaleUniform(pulse);
    device.Translate(math::Vector3(-middle.x, -middle.y, 0.0f));
    text_.Draw(textX, textY);
    if (hover_ > 0.0f) {
        device.SetBlendMode(Render::BLEND_ADDITIVE);
        // The clamp is needed at low hover: 0.1 with the sine at -1 gives 0.07 - 0.3 = -0.23,
        // which becomes 0.
        Render::PushAlpha(std::clamp(0.7f * hover_ + 0.3f * std::sin(phase_), 0.0f, 1.0f));
        text_.Draw(textX, textY);
        Render::PopAlpha();
        // Puts alpha blending back for the shadow pictures that follow.
        device.SetBlendMode(Render::BLEND_ALPHA);
    }
    Render::PushAlpha(alpha);
    shadowText_.Draw(textX, textY);
    Render::PopAlpha();
    device.PopMatrix();

    device.PushMatrix();
    ApplyTransform(float(centre_.x) + pressShiftX_, float(centre_.y) + pressShiftY_);
    // The two opacities add up to 1: a pressAlpha_ of 51 shows the normal shadow at 0.8 and the
    // pressed one at 0.2.
    Render::PushAlpha(1.0f - alpha);
    normalShadow_.Draw(-r, -r);
    Render::PopAlpha();
    Render::PushAlpha(alpha);
    pressedShadow_.Draw(-r, -r);
    Render::PopAlpha();
    device.PopMatrix();
}

}  // namespace GUI
