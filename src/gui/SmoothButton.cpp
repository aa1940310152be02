/*
 * Builds three clickable widgets from XML and turns mouse events and messages into pictures,
 * sounds and queued messages. Each constructor walks the child elements in document order, so a
 * later element overwrites what an earlier one set. The first two buttons then turn the rectangle
 * and make face_ last, out of the textures and captions just read. SmoothButton picks its face
 * from flags such as pressed_ and mouseOver_, while Button passes its mouse changes through
 * ChangeState, which may refuse them. CheckButton keeps one flag and draws its textures directly.
 */
#include "gui/SmoothButton.h"

#include <tinyxml.h>

#include "app/Input.h"
#include "foundation/Message.h"
#include "foundation/XmlAttributes.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/StockWidgetSupport.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace GUI {

namespace {

// Maps degrees to quarter turns, so 270 gives 3; an angle outside the three cases, such as 45,
// counts as unturned.
int OrientationOf(const TiXmlElement* element)
{
    switch (Xml::ReadInt(element, "angle")) {
    case 90: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
    }
}

// The "state" element of both face buttons: the size follows the last of
// normal, active, pressed that was found, the caption goes to its middle.
struct FaceTextures {
    Render::Texture* normal = nullptr;
    Render::Texture* active = nullptr;
    Render::Texture* pressed = nullptr;
    Render::Texture* deactive = nullptr;
};

// Sets the caption offset along with the size, so a textPosition element holds only when it stands
// after the state element. A pressed texture of 120 by 40 gives an offset of 60, 20.
void ReadFaceState(const TiXmlElement* element, FaceTextures& faces, Widget& widget, IPoint& captionOffset)
{
    faces.normal = StockTexture(element, "normal");
    faces.active = StockTexture(element, "active");
    faces.pressed = StockTexture(element, "pressed");
    faces.deactive = StockTexture(element, "deactive");
    Render::Texture* sizing = faces.pressed ? faces.pressed : faces.active ? faces.active : faces.normal;
    if (!sizing)
        return;
    const IRect size = sizing->GetRect();
    widget.SetRect(IRect(widget.GetPosition(), size.width, size.height));
    captionOffset = IPoint(size.width / 2, size.height / 2);
}

// A quarter turn swaps the rectangle's sides.
void TurnSides(Widget& widget, int orientation)
{
    IRect r = widget.GetRect();
    r.SwapSidesForRotation(orientation);
    widget.SetRect(r);
}

// The normal picture, with the caption when there is one; an empty pressed
// caption becomes a copy of the caption.
std::unique_ptr<FadingPicture> MakeFace(Render::Texture* normal, TText& caption, TText& pressedCaption,
                                        const IPoint& offset)
{
    if (caption.IsEmpty())
        return std::make_unique<FadingPicture>(normal);
    if (pressedCaption.IsEmpty())
        pressedCaption.Assign(caption);
    return std::make_unique<FadingPicture>(FadingPicture::FadingPictureWithText(normal, &caption, offset));
}

}  // namespace

// --- SmoothButton ---

SmoothButton::SmoothButton(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    // MouseMove drags the widget only while freeze_ is off, so a held button stays put.
    freeze_ = true;
    if (xml) {
        for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string tag = e->ValueStr();
            if (tag == "text") {
                ReadStockText(e, text_);
            } else if (tag == "textPressed") {
                ReadStockText(e, pressedText_);
            } else if (tag == "textPosition") {
                ReadFirstChildPoint(e, captionOffset_);
            } else if (tag == "state") {
                FaceTextures faces;
                ReadFaceState(e, faces, *this, captionOffset_);
                normal_ = faces.normal;
                active_ = faces.active;
                pressedTexture_ = faces.pressed;
                deactive_ = faces.deactive;
            } else if (tag == "rectangle") {
                const IRect r(e);
                SetRect(r.MovedBy(position_.x, position_.y));
                captionOffset_ = IPoint(r.width / 2, r.height / 2);
            } else if (tag == "orient") {
                orientation_ = OrientationOf(e);
            } else if (tag == "noUseSound") {
                sounds_ = false;
            }
        }
    }
    // Turned only after the loop, since orient may stand before the element that sets the size.
    TurnSides(*this, orientation_);
    face_ = MakeFace(normal_, text_, pressedText_, captionOffset_);
}

SmoothButton::~SmoothButton() = default;

void SmoothButton::ChangeFace(Render::Texture* texture, TText* caption)
{
    if (caption && !text_.IsEmpty())
        face_->ChangeTextureWithText(texture, caption, captionOffset_);
    else
        face_->ChangeTexture(texture);
}

// Tests the texture shown at the moment, so the sensitive area can change with the face.
bool SmoothButton::HitTest(const IPoint& p)
{
    Render::Texture* texture = face_ ? face_->GetTexture() : nullptr;
    // Without a face picture the rectangle decides.
    if (!texture)
        return Widget::HitTest(p);
    return texture->HitTest(p.x - rect_.x, p.y - rect_.y);
}

bool SmoothButton::MouseDown(const IPoint& p)
{
    if (Core::Input::IsRightButtonDown())
        return false;
    // Runs before the base call, while pressed_ still tells whether the button was already held: a
    // repeated press posts no message and plays no click.
    if (enabled_ && !pressed_ && HitTest(p)) {
        PostStockMessage(name_, "down");
        if (sounds_)
            PlayStockSample("ButtonClick");
        ChangeFace(pressedTexture_, &pressedText_);
    }
    const bool taken = Widget::MouseDown(p);
    if (!enabled_ && taken)
        CursorNormal();
    return taken;
}

void SmoothButton::MouseUp(const IPoint& p)
{
    // A release counts only over the button; MouseMove clears mouseOver_ when the pointer leaves.
    if (mouseOver_ && pressed_ && enabled_) {
        // After a press pressDelay_ is -1 and Update counts it up, so another release posts
        // nothing until the dt values add up to 1. After 0.4 it stands at -0.6 and still refuses,
        // though the face returns to normal.
        if (pressDelay_ >= 0.0f) {
            pressDelay_ = -1.0f;
            PostStockMessage(name_, "press");
        }
        ChangeFace(normal_, &text_);
    }
    Widget::MouseUp(p);
}

void SmoothButton::MouseMove(const IPoint& p)
{
    if (pressed_ && !freeze_)
        DragTo(p);
    if (HitTest(p) && enabled_) {
        if (hoverCursor_ ? !static_ : pressed_)
            CursorActive();
        // Plays on entry alone: mouseOver_ still holds the last move's answer here, and a held
        // button coming back under the pointer stays silent.
        if (!mouseOver_ && !pressed_ && sounds_)
            PlayStockSample("ButtonOnMouse");
        mouseOver_ = true;
    } else {
        mouseOver_ = false;
    }
    // The face goes by priority: disabled, held under the pointer, hovered, plain. Moving off a
    // held button thus shows the normal face and coming back the pressed one. A missing deactive,
    // active or normal texture leaves the face as it is.
    if (!enabled_) {
        if (deactive_)
            ChangeFace(deactive_, &text_);
    } else if (pressed_ && mouseOver_) {
        ChangeFace(pressedTexture_, &pressedText_);
    } else if (mouseOver_) {
        if (active_)
            ChangeFace(active_, &text_);
    } else if (normal_) {
        ChangeFace(normal_, &text_);
    }
}

void SmoothButton::Update(float dt)
{
    face_->Update(dt);
    if (pressDelay_ < 0.0f)
        pressDelay_ += dt;
}

void SmoothButton::Draw()
{
    face_->SetAlpha(color_.a / 255.0f);
    face_->Draw(position_);
}

void SmoothButton::AcceptMessage(const Message& message)
{
    if (message.is("Active")) {
        enabled_ = message.getIntegerParam() > 0;
        // Replays the current pointer position, so hover state and face are brought up to date
        // without waiting for the mouse to move.
        if (enabled_)
            MouseMove(Core::Input::GetMousePos() - GetAncestorsOffset());
    } else if (message.is("Disable")) {
        enabled_ = false;
        ChangeFace(deactive_ ? deactive_ : pressedTexture_, nullptr);
    } else if (message.is("Enable")) {
        enabled_ = true;
        ChangeFace(normal_, nullptr);
    }
}

// --- Button ---

Button::Button(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    if (xml) {
        const std::string signal = Xml::ReadString(xml, "signal");
        signal_ = signal == "output" ? Output : signal == "both" ? Both : Input;
        for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
            const std::string tag = e->ValueStr();
            if (tag == "text") {
                ReadStockText(e, text_);
            } else if (tag == "textPressed") {
                ReadStockText(e, pressedText_);
            } else if (tag == "textPosition") {
                captionOffset_ = IPoint(Xml::ReadInt(e, "x"), Xml::ReadInt(e, "y"));
            } else if (tag == "state") {
                FaceTextures faces;
                ReadFaceState(e, faces, *this, captionOffset_);
                normal_ = faces.normal;
                active_ = faces.active;
                pressedTexture_ = faces.pressed;
                deactive_ = faces.deactive;
            } else if (tag == "rectangle") {
                const IRect r(e);
                SetRect(r);
                captionOffset_ = IPoint(r.width / 2, r.height / 2);
            } else if (tag == "orient") {
                orientation_ = OrientationOf(e);
            } else if (tag == "sample") {
                overSample_ = Xml::ReadString(e, "over");
                pressSample_ = Xml::ReadString(e, "press");
            } else if (tag == "clientRect") {
                const IRect r(e);
                // Taken relative to position_ and written straight to rect_; clientRect_ then
                // keeps TurnSides and the transparency test away from it.
                rect_ = IRect(position_.x + r.x, position_.y + r.y, r.width, r.height);
                clientRect_ = true;
            }
        }
    }
    if (!clientRect_)
        TurnSides(*this, orientation_);
    face_ = MakeFace(normal_, text_, pressedText_, captionOffset_);
}

Button::~Button() = default;

Render::Texture* Button::StateTexture(int state) const
{
    switch (state) {
    case Normal: return normal_;
    case Active: return active_;
    case Pressed: return pressedTexture_;
    default: return deactive_;
    }
}

// Returns true only when state_ has changed, so Press and Release post and play once per change.
bool Button::ChangeState(int state)
{
    if (state == state_)
        return false;
    // Deactive is left only through the Enable message, which writes state_ itself.
    if (state_ == Deactive)
        return false;
    // With an active picture a press must start from Active, which only an Active message sets;
    // from Normal it is refused.
    if (state_ == Normal && state == Pressed && active_)
        return false;
    // A caption is enough to allow a state without a texture; ShowState then keeps the old
    // picture.
    if (!StateTexture(state) && text_.IsEmpty())
        return false;
    state_ = state;
    return true;
}

void Button::ShowState()
{
    Render::Texture* texture = StateTexture(state_);
    if (!texture)
        return;
    if (text_.IsEmpty())
        face_->ChangeTexture(texture);
    else
        face_->ChangeTextureWithText(texture, state_ == Pressed ? &pressedText_ : &text_, captionOffset_);
}

// The state change comes first, so a refused press takes no focus, posts no down and plays no
// sample.
void Button::Press()
{
    if (!ChangeState(Pressed))
        return;
    SetFocus();
    PostStockMessage(name_, "down");
    PlayStockSample(pressSample_);
    ShowState();
}

void Button::Release()
{
    if (!ChangeState(Normal))
        return;
    PostStockMessage(name_, "up");
    ShowState();
}

void Button::Click()
{
    Message message(name_, "press");
    if (!layerName_.empty())
        message.setTargetLayer(layerName_);
    Core::messageManager.putMessage(message);
}

bool Button::HitTest(const IPoint& p)
{
    // Looks at the normal picture whatever state is shown, so the clickable shape stays the same
    // through a press.
    if (!clientRect_ && normal_ && normal_->IsTransparentAt(p.x - rect_.x, p.y - rect_.y))
        return false;
    return Widget::HitTest(p);
}

bool Button::MouseDown(const IPoint& p)
{
    if (Core::Input::IsRightButtonDown())
        return false;
    const bool wasPressed = pressed_;
    const bool taken = Widget::MouseDown(p);
    if (taken && !wasPressed)
        Press();
    if (taken && state_ != Pressed)
        CursorNormal();
    return taken;
}

void Button::MouseUp(const IPoint& p)
{
    // Both are saved first, because the base call and Release may change what the click test
    // needs.
    const bool wasPressed = pressed_;
    const bool wasDown = state_ == Pressed;
    Widget::MouseUp(p);
    if (state_ == Pressed)
        Release();
    if (wasDown) {
        // Input and Output click wherever the release lands, provided the button was down. Both
        // also wants the press to have begun here and the pointer to be still on it. Release has
        // already posted up, so press follows it.
        if (signal_ != Both || (wasPressed && HitTest(p)))
            Click();
    }
}

void Button::MouseMove(const IPoint& p)
{
    const bool wasOver = mouseOver_;
    Widget::MouseMove(p);
    // Output and Both let go when the pointer leaves; an Input button stays down until the mouse
    // is released.
    if (wasOver && !mouseOver_) {
        if (signal_ == Output || signal_ == Both)
            Release();
    } else if (!wasOver && mouseOver_) {
        PlayStockSample(overSample_);
        if (signal_ == Output || (signal_ == Both && pressed_))
            Press();
    }
    if (state_ != Normal && mouseOver_)
        CursorNormal();
}

void Button::Update(float dt) { face_->Update(dt); }

void Button::Draw()
{
    face_->SetAlpha(color_.a / 255.0f);
    face_->Draw(position_);
}

void Button::AcceptMessage(const Message& message)
{
    if (message.is("Active")) {
        // On a disabled button ChangeState refuses either value, and ShowState repaints the state
        // it had.
        ChangeState(message.getIntegerParam() > 0 ? Active : Normal);
        ShowState();
    } else if (message.is("Disable")) {
        ChangeState(Deactive);
        ShowState();
    } else if (message.is("Enable")) {
        // Without a normal picture the state stays as it was.
        if (normal_)
            state_ = Normal;
        ShowState();
    }
}

// --- CheckButton ---

CheckButton::CheckButton(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    hitMargin_ = 16;
    if (!xml)
        return;
    state_ = Xml::ReadBool(xml, "startupState");
    for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string tag = e->ValueStr();
        if (tag == "text") {
            ReadStockText(e, text_);
        } else if (tag == "textPosition") {
            ReadFirstChildPoint(e, captionOffset_);
        } else if (tag == "state") {
            on_ = StockTexture(e, "on");
            off_ = StockTexture(e, "off");
            // The off texture alone gives the size; without it the rectangle stays as Widget left
            // it.
            if (off_)
                SetRect(IRect(position_, off_->GetRect().width, off_->GetRect().height));
        }
    }
}

bool CheckButton::MouseDown(const IPoint& p)
{
    hitMargin_ = 2;
    // Two pixels are cut from each side: a 50 by 30 box answers in its inner 46 by 26.
    const IRect inner(rect_.x + 2, rect_.y + 2, rect_.width - 4, rect_.height - 4);
    if (!inner.ContainsInclusive(p))
        return false;
    CursorPressed();
    // Flips once per press, as pressed_ blocks repeats until it is cleared. state_ changes before
    // the messages are posted, and Change goes ahead of On or Off.
    if (!pressed_) {
        state_ = !state_;
        PostStockMessage(name_, "Change");
        PostStockMessage(name_, state_ ? "On" : "Off");
    }
    pressed_ = true;
    return true;
}

void CheckButton::Draw()
{
    if (off_)
        off_->Draw(position_);
    // The on texture is laid over the off one, not drawn in its place.
    if (state_ && on_)
        on_->Draw(position_);
    text_.Draw(float(position_.x + captionOffset_.x), float(position_.y + captionOffset_.y));
}

// Changes made by message post neither Change nor On or Off, unlike a click.
void CheckButton::AcceptMessage(const Message& message)
{
    if (message.is("SetState"))
        state_ = MessageDataInt(message) > 0;
    else if (message.is("Switch"))
        state_ = !state_;
}

Message CheckButton::QueryState(const Message& message)
{
    if (message.is("GetState"))
        return Message(name_, state_ ? "1" : "0");
    return Message();
}

}  // namespace GUI
