/*
 * Shows a text box that waits out a delay, fades and grows in, stays, and fades out again. SetText
 * and Show hand over the text and start the wait, Hide turns back, and Update moves the state on
 * with time; Draw leaves the state alone and works out alpha, scale, size and place afresh.
 * Coordinates grow upwards, so the bottom margin is the one next to the box's corner.
 */
#include "game/widgets/Tooltip.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "gui/TText.h"
#include "gui/Widget.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace {

enum Margin { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3 };

// Layout numbers stay far inside int, and times and fractions finite.
int Bounded(int value) { return GUI::Widget::ClampToLayout(value); }
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// The two forms give ReadLayout the same static calls over TinyXML and RapidXML, so both have to
// offer the same names. Numbers are bounded here, before any layout arithmetic.
struct TinyForm {
    using Node = TiXmlElement;
    static const Node* Child(const Node* n, const char* name) { return n->FirstChildElement(name); }
    static int Int(const Node* n, const char* a) { return Bounded(Xml::ReadInt(n, a)); }
    static float Float(const Node* n, const char* a) { return Finite(Xml::ReadFloat(n, a)); }
    static std::string String(const Node* n, const char* a) { return Xml::ReadString(n, a); }
};

struct RapidForm {
    using Node = rapidxml::xml_node<char>;
    static const Node* Child(const Node* n, const char* name) { return n->first_node(name); }
    static int Int(const Node* n, const char* a) { return Bounded(Xml::RapidReadInt(n, a)); }
    static float Float(const Node* n, const char* a) { return Finite(Xml::RapidReadFloat(n, a)); }
    static std::string String(const Node* n, const char* a) { return Xml::RapidReadString(n, a); }
};

template <class Form>
IPoint ReadPoint(const typename Form::Node* e)
{
    return IPoint(Form::Int(e, "x"), Form::Int(e, "y"));
}

template <class Form>
void ReadMargins(const typename Form::Node* e, int (&margins)[4])
{
    margins[kLeft] = Form::Int(e, "left");
    margins[kRight] = Form::Int(e, "right");
    margins[kBottom] = Form::Int(e, "bottom");
    margins[kTop] = Form::Int(e, "top");
}

}  // namespace

Tooltip::Tooltip()
{
    // The size is taken once, so Draw fits the box to the target as it was at construction.
    screenWidth_ = Render::device->GetTargetWidth();
    screenHeight_ = Render::device->GetTargetHeight();
    for (float key : {0.1f, 1.0f, 1.0f})
        scaleCurve_.addKey(key);
    scaleCurve_.CalculateGradient(false);
    for (float key : {0.0f, 1.0f})
        alphaCurve_.addKey(key);
    alphaCurve_.CalculateGradient(false);
}

Tooltip::Tooltip(const TiXmlElement* xml) : Tooltip()
{
    if (xml)
        ReadLayout<TinyForm>(xml);
}

Tooltip::Tooltip(const rapidxml::xml_node<char>* xml) : Tooltip()
{
    if (xml)
        ReadLayout<RapidForm>(xml);
}

Tooltip::~Tooltip() = default;

// An absent child leaves its fields as they were. An "explicitPos" child also ends mouse
// following, which lets SetAnchor take effect.
template <class Form>
void Tooltip::ReadLayout(const typename Form::Node* xml)
{
    if (const auto* e = Form::Child(xml, "leftPos"))
        leftPos_ = ReadPoint<Form>(e);
    if (const auto* e = Form::Child(xml, "rightPos"))
        rightPos_ = ReadPoint<Form>(e);
    if (const auto* e = Form::Child(xml, "texture"))
        texture_ = Core::resourceManager.GetTexture(Form::String(e, "textureId"), true);
    if (const auto* e = Form::Child(xml, "spacingTexture"))
        ReadMargins<Form>(e, textureMargins_);
    if (const auto* e = Form::Child(xml, "spacingText"))
        ReadMargins<Form>(e, textMargins_);
    if (const auto* e = Form::Child(xml, "shadow")) {
        // Just the exact text "true" turns the shadow on; otherwise its texture and offset aren't
        // read.
        shadowEnabled_ = Form::String(e, "enabled") == "true";
        if (shadowEnabled_) {
            shadowTexture_ = Core::resourceManager.GetTexture(Form::String(e, "textureId"), true);
            shadowOffset_ = ReadPoint<Form>(e);
        }
    }
    if (const auto* e = Form::Child(xml, "times")) {
        appearTime_ = Form::Float(e, "appear");
        layoutDelay_ = Form::Float(e, "delay");
    }
    if (const auto* e = Form::Child(xml, "explicitPos")) {
        followMouse_ = false;
        explicitPos_ = ReadPoint<Form>(e);
    }
    if (const auto* e = Form::Child(xml, "scalePos"))
        scalePivot_ = FPoint(Form::Float(e, "x"), Form::Float(e, "y"));
}

void Tooltip::SetText(const std::string& textId) { SetText(textId, layoutDelay_, 0.0f); }

void Tooltip::SetText(const std::string& textId, float delay) { SetText(textId, delay, 0.0f); }

// The text is laid out before Show, so its size is current when the box is measured. A showTime of
// 0 keeps the tooltip up until Hide.
void Tooltip::SetText(const std::string& textId, float delay, float showTime)
{
    std::shared_ptr<TText> text = Core::resourceManager.GetSharedText(textId);
    text->Invalidate();
    text->Rebuild();
    Show(std::move(text), delay, showTime);
    textId_ = textId;
}

void Tooltip::Show(std::shared_ptr<TText> text, float delay, float showTime)
{
    showDelay_ = delay;
    showTime_ = showTime;
    shownClock_ = 0.0f;
    switch (state_) {
    case Hidden:
        waitClock_ = 0.0f;
        state_ = Waiting;
        break;
    case Waiting:
        // Asking again for the same text object lets the wait run on, so calls on every frame
        // don't put the tooltip off for ever. The test needs the old text_, which is replaced
        // after the switch.
        if (text != text_)
            waitClock_ = 0.0f;
        break;
    case Hiding:
        // Turns back at the visibility it has reached.
        state_ = Appearing;
        fadeClock_ = appearTime_ - fadeClock_;
        break;
    default:
        break;
    }
    text_ = std::move(text);
}

void Tooltip::Hide()
{
    shownClock_ = 0.0f;
    showTime_ = 0.0f;
    switch (state_) {
    case Waiting:
        state_ = Hidden;
        break;
    case Appearing:
        state_ = Hiding;
        // Mirrors the clock so that visibility doesn't jump: with a fade of 0.4 and 0.1 done,
        // progress is 0.25; the clock becomes 0.3 and Hiding reads 1 - 0.75, again 0.25.
        fadeClock_ = appearTime_ - fadeClock_;
        break;
    case Shown:
        state_ = Hiding;
        fadeClock_ = 0.0f;
        break;
    default:
        break;
    }
}

void Tooltip::Reset()
{
    state_ = Hidden;
    shownClock_ = 0.0f;
    showTime_ = 0.0f;
}

// Makes at most one state change per call and drops the time left over: with a delay of 0.5 and
// steps of 0.2, the third update starts the fade at 0. The comparisons are strict, so even a zero
// delay needs an update with a positive dt.
void Tooltip::Update(float dt)
{
    switch (state_) {
    case Waiting:
        waitClock_ += dt;
        if (showDelay_ < waitClock_) {
            state_ = Appearing;
            fadeClock_ = 0.0f;
        }
        break;
    case Appearing:
        fadeClock_ += dt;
        if (appearTime_ < fadeClock_)
            state_ = Shown;
        break;
    case Shown:
        if (showTime_ > 0.0f) {
            shownClock_ += dt;
            if (showTime_ < shownClock_) {
                state_ = Hiding;
                fadeClock_ = 0.0f;
            }
        }
        break;
    case Hiding:
        fadeClock_ += dt;
        if (appearTime_ < fadeClock_)
            state_ = Hidden;
        break;
    default:
        break;
    }
}

void Tooltip::SetAnchor(int x, int y)
{
    if (!followMouse_)
        explicitPos_ = IPoint(x, y);
}

// How far the tooltip has come in, from 0 to 1, so both directions read the same curves: hiding
// runs the fade backwards.
float Tooltip::Progress() const
{
    // Without a fade time the curves are read at their ends.
    if (appearTime_ <= 0.0f)
        return state_ == Appearing ? 1.0f : 0.0f;
    const float p = fadeClock_ / appearTime_;
    return state_ == Appearing ? p : 1.0f - p;
}

float Tooltip::GetAlpha() const
{
    if (state_ == Shown)
        return 1.0f;
    if (state_ != Appearing && state_ != Hiding)
        return 0.0f;
    return std::clamp(alphaCurve_.getGlobalFrame(Progress()), 0.0f, 1.0f);
}

float Tooltip::GetScale() const
{
    if (state_ == Shown)
        return 1.0f;
    if (state_ != Appearing && state_ != Hiding)
        return 0.0f;
    return scaleCurve_.getGlobalFrame(Progress());
}

IPoint Tooltip::TextSize() const { return text_ ? text_->GetSize() : IPoint(); }

// Fits the text with its margins but stays at least as large as the texture's borders. Text of 100
// by 20 with margins of 8 at the sides and 4 above and below gives 116 by 28, if the borders need
// less. The extra 1 keeps the middle column at least a pixel wide.
IPoint Tooltip::BoxSize() const
{
    const IPoint t = TextSize();
    const int width = std::max(textMargins_[kLeft] + textMargins_[kRight] + t.x,
                               textureMargins_[kLeft] + textureMargins_[kRight] + 1);
    const int height = std::max(textMargins_[kBottom] + textMargins_[kTop] + t.y,
                                textureMargins_[kBottom] + textureMargins_[kTop]);
    return IPoint(width, height);
}

int Tooltip::GetBoxWidth() const { return BoxSize().x; }

void Tooltip::Draw()
{
    const float alpha = GetAlpha();
    if (alpha <= 0.0f)
        return;
    const IPoint size = BoxSize();
    const IPoint anchor = followMouse_ ? Core::Input::GetMousePos() : explicitPos_;
    IPoint corner = anchor + rightPos_;
    // Pulled back at the right and upper edges: a box 116 wide at 750 on an 800-pixel screen moves
    // to 684.
    if (corner.x + size.x > screenWidth_)
        corner.x = screenWidth_ - size.x;
    if (corner.y + size.y > screenHeight_)
        corner.y = screenHeight_ - size.y;

    Render::RenderDeviceImpl& device = *Render::device;
    device.SetMatrixMode(Render::MATRIX_WORLD);
    // The pivot is given as a fraction of the box, so (0.5, 0.5) makes it grow from its middle.
    // Moving to the pivot, scaling and moving back keeps that point still.
    const float pivotX = float(corner.x) + scalePivot_.x * float(size.x);
    const float pivotY = float(corner.y) + scalePivot_.y * float(size.y);
    device.PushMatrix();
    device.Translate(math::Vector3(pivotX, pivotY, 0.0f));
    device.ScaleUniform(GetScale());
    device.Translate(math::Vector3(-pivotX, -pivotY, 0.0f));

    Render::PushAlpha(alpha);
    // DrawBox takes its rectangle from box_ and its texture from the last Bind, so both have to be
    // set before it. The shadow is drawn first to lie beneath the box.
    box_ = IRect(corner, size.x, size.y);
    device.PushMatrix();
    device.Translate(math::Vector3(float(shadowOffset_.x), float(shadowOffset_.y), 0.0f));
    if (shadowEnabled_ && shadowTexture_) {
        shadowTexture_->Bind(0, 0);
        Render::PushColor(Color(0, 0, 0, 128));
        DrawBox();
        Render::PopColor();
    }
    device.PopMatrix();
    if (texture_) {
        texture_->Bind(0, 0);
        DrawBox();
    }
    if (text_) {
        const IPoint t = TextSize();
        // Middle of the space between the text margins: a box 116 wide at 0 with margins 20 and 8
        // gives 64, halfway between 20 and 108.
        const int x = corner.x + (size.x + textMargins_[kLeft] - textMargins_[kRight]) / 2;
        const int y = corner.y + textMargins_[kBottom] +
                      (size.y - textMargins_[kBottom] - textMargins_[kTop] - t.y) / 2 + t.y;
        text_->Draw(float(x), float(y));
    }
    Render::PopAlpha();
    device.PopMatrix();
}

// Draws the bound texture in nine parts: the corners keep their pixel size, the edges stretch one
// way and the centre both ways.
void Tooltip::DrawBox()
{
    const Render::Texture* bound = Render::device->GetBoundTexture();
    if (!bound || bound->allocatedWidth <= 0 || bound->allocatedHeight <= 0)
        return;
    const float aw = float(bound->allocatedWidth);
    const float ah = float(bound->allocatedHeight);
    const int lw = bound->width;
    const int lh = bound->height;
    const int L = textureMargins_[kLeft];
    const int R = textureMargins_[kRight];
    const int Bm = textureMargins_[kBottom];
    const int T = textureMargins_[kTop];
    const IRect& b = box_;

    const int xs[3] = {b.x, b.x + L, b.x + b.width - R};
    const int ws[3] = {L, b.width - R - L, R};
    // Divided by the allocated size because the picture may fill just part of the texture: 100
    // pixels in 128 with borders of 12 gives 0, 0.09375, 0.6875 and 0.78125.
    const float us[4] = {0.0f, L / aw, (lw - R) / aw, lw / aw};
    const int ys[3] = {b.y, b.y + Bm, b.y + b.height - T};
    const int hs[3] = {Bm, b.height - T - Bm, T};
    const float vs[4] = {0.0f, Bm / ah, (lh - T) / ah, lh / ah};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Render::DrawRectUVxywh(xs[column], ys[row], ws[column], hs[row], us[column], us[column + 1], vs[row],
                                   vs[row + 1]);
}
