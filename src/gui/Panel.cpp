/*
 * Implements four widgets that read their look from XML, take orders through AcceptMessage and
 * draw themselves from their current state. Panel shows one picture and tests hits against its
 * pixels. Slider turns mouse movement into a pixel position along its track and reports it as a
 * percentage through the message queue. SolidRect fills an area, and ProgressBar moves a shown
 * share towards a target in Update. Textures are held by plain pointers and are not freed here.
 */
#include "gui/Panel.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/Color.h"
#include "foundation/FRect.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "gui/MessageManagerImpl.h"
#include "gui/StockWidgetSupport.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace GUI {

// --- Panel ---

Panel::Panel(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    hoverCursor_ = false;
    if (!xml)
        return;
    if (const TiXmlElement* texture = xml->FirstChildElement("texture")) {
        flipped_ = Xml::ReadBool(texture, "flippedHor");
        SetTexture(StockTexture(texture, "name"));
    }
}

void Panel::SetTexture(Render::Texture* texture)
{
    texture_ = texture;
    inputMask_ = texture;
    // The rectangle takes the picture's size at the current position. With a null texture it keeps
    // its old size, but Hits and Draw then stop at the null test.
    if (texture)
        SetRect(IRect(position_, texture->GetRect().width, texture->GetRect().height));
}

bool Panel::Hits(const IPoint& p)
{
    // The order matters: the null test guards the texture, and the rectangle test keeps the pixel
    // lookup inside the picture. The lookup wants coordinates relative to the rectangle, so a
    // point at x 130 in a panel at x 100 asks for column 30.
    return texture_ && Widget::HitTest(p) && !texture_->IsTransparentAt(p.x - rect_.x, p.y - rect_.y);
}

bool Panel::MouseDown(const IPoint& p)
{
    if (static_ || !Hits(p))
        return false;
    pressed_ = true;
    pressPoint_ = p;
    pressPosition_ = position_;
    CursorPressed();
    return true;
}

void Panel::MouseMove(const IPoint& p)
{
    if (!texture_)
        return;
    // The constructor sets freeze_, so dragging needs that flag cleared first. It comes before the
    // hit test, so a drag goes on when the pointer is over a transparent pixel.
    if (pressed_ && !freeze_)
        DragTo(p);
    if (!Hits(p)) {
        mouseOver_ = false;
        return;
    }
    if (pressed_)
        CursorActive();
    mouseOver_ = true;
}

void Panel::Draw()
{
    if (!texture_)
        return;
    if (!flipped_) {
        texture_->Draw(position_);
        return;
    }
    const IRect size = texture_->GetRect();
    const IRect allocated = texture_->GetAllocatedRect();
    // The mirror image comes from swapping the two u values. The picture may fill only part of its
    // allocated texture: 100 pixels of 128 give u from 0.78125 down to 0, which keeps the unused
    // part out.
    texture_->DrawInRectUV(IRect(position_, size.width, size.height), float(size.width) / allocated.width, 0.0f,
                           0.0f, float(size.height) / allocated.height);
}

void Panel::AcceptMessage(const Message& message)
{
    if (message.is("SetTexture"))
        SetTexture(Core::resourceManager.GetTexture(message.getData()));
    else if (message.is("SetTextureFlippedHor"))
        flipped_ = message.getIntegerParam() != 0;
}

// --- Slider ---

Slider::Slider(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    freeze_ = true;
    if (!xml)
        return;
    vertical_ = Xml::ReadBool(xml, "vertical");
    for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string tag = e->ValueStr();
        if (tag == "manipulatorOffset") {
            ReadFirstChildPoint(e, manipulatorOffset_);
        } else if (tag == "state") {
            active_ = StockTexture(e, "active");
            inactive_ = StockTexture(e, "inactive");
            manipulator_ = StockTexture(e, "manipulator");
            manipulatorActive_ = StockTexture(e, "manipulator_active");
            manipulatorPressed_ = StockTexture(e, "manipulator_pressed");
            manipulatorShadow_ = StockTexture(e, "manipulator_shadow");
            // Without limits the track is as long as the inactive picture. fillLength_ is set only
            // here, so non-zero limits read earlier leave it 0 and Draw skips the active picture.
            // Limits read afterwards change length_ but not fillLength_.
            if (inactive_ && min_ == 0 && max_ == 0) {
                length_ = vertical_ ? inactive_->GetRect().height : inactive_->GetRect().width;
                fillLength_ = length_;
            }
            if (manipulator_) {
                manipulatorRect_ = manipulator_->GetRect();
                face_ = std::make_unique<FadingPicture>(manipulator_);
            }
        } else if (tag == "limitOffsets") {
            // Read before max, because the length is computed from both: min 10 and max 190 give
            // 180. A min without a max leaves length_ as it was.
            if (Xml::HasAttr(e, "min"))
                min_ = Xml::ReadInt(e, "min");
            if (Xml::HasAttr(e, "max")) {
                max_ = Xml::ReadInt(e, "max");
                length_ = max_ - min_;
            }
        } else if (tag == "samples") {
            downSample_ = Xml::ReadString(e, "mouseDown");
            upSample_ = Xml::ReadString(e, "mouseUp");
        }
    }
}

Slider::~Slider() = default;

int Slider::GetValue() const
{
    // A track of no length has no share to report.
    return length_ == 0 ? 0 : int(float(pos_) / float(length_) * 100.0f);
}

IRect Slider::ManipulatorRect() const
{
    const IPoint at = position_ + manipulatorOffset_ + AlongAxis(pos_ + min_);
    return manipulatorRect_.MovedTo(at.x, at.y);
}

IRect Slider::TrackBand() const
{
    const IPoint at = position_ + manipulatorOffset_ + AlongAxis(min_);
    return vertical_ ? IRect(at, manipulatorRect_.height, length_) : IRect(at, length_, manipulatorRect_.height);
}

void Slider::PostValue() { Core::messageManager.putMessage(Message(name_, GetValue())); }

void Slider::Draw()
{
    if (inactive_)
        inactive_->Draw(position_);
    if (active_ && fillLength_ > 0) {
        // The share is measured from the start of the picture, not of the track, so min_ is added:
        // position 90 with min 10 on a 200 pixel picture shows half of it.
        const float f = float(pos_ + min_) / float(fillLength_);
        active_->DrawTiledAt(position_, vertical_ ? 1.0f : f, vertical_ ? f : 1.0f);
    }
    const IPoint at = position_ + manipulatorOffset_ + AlongAxis(pos_ + min_);
    if (manipulatorShadow_)
        manipulatorShadow_->Draw(at);
    if (face_)
        face_->Draw(at);
}

bool Slider::MouseDown(const IPoint& p)
{
    // A press that arrives while the manipulator is already held drops the hold and is not
    // consumed. The MouseUp after it then posts no "up" message.
    if (!visible_ || pressed_) {
        trackClick_ = false;
        pressed_ = false;
        return false;
    }
    // Tested before the track, which the manipulator lies on: grabbing it keeps the position,
    // while a click beside it moves the position.
    if (ManipulatorRect().ContainsInclusive(p)) {
        pressed_ = true;
        pressPoint_ = p;
        posAtPress_ = pos_;
        CursorPressed();
        if (face_ && manipulatorPressed_)
            face_->ChangeTexture(manipulatorPressed_);
        PlayStockSample(downSample_);
        return true;
    }
    if (TrackBand().Contains(p)) {
        // The pointer's distance from the start of TrackBand: with the widget at 100, offset 5 and
        // min 10, a click at 160 gives 45.
        pos_ = Axis(p) - Axis(position_) - Axis(manipulatorOffset_) - min_;
        PostValue();
        CursorPressed();
        // A track click does not begin a drag, as pressed_ stays false. The flag only lets MouseUp
        // play the release sample.
        trackClick_ = true;
        PlayStockSample(downSample_);
        return true;
    }
    trackClick_ = false;
    pressed_ = false;
    return false;
}

void Slider::MouseMove(const IPoint& p)
{
    if (pressed_) {
        CursorPressed();
        // Counted from where the drag began, so the manipulator does not jump to the pointer:
        // grabbed at position 40 with the pointer at 200, it stands at 70 when the pointer reaches
        // 230. The clamp keeps it on the track however far the pointer goes.
        pos_ = std::max(0, std::min(length_, posAtPress_ + Axis(p) - Axis(pressPoint_)));
        PostValue();
        return;
    }
    Render::Texture* texture = manipulator_;
    if (ManipulatorRect().ContainsInclusive(p)) {
        texture = manipulatorActive_;
        CursorActive();
    }
    // The face is changed only when the texture differs, since this runs on every mouse move.
    if (face_ && texture && texture != face_->GetTexture())
        face_->ChangeTexture(texture);
}

void Slider::MouseUp(const IPoint& p)
{
    // The flags are read before they are cleared below, so the sample answers a drag as well as a
    // track click.
    if (pressed_ || trackClick_)
        PlayStockSample(upSample_);
    trackClick_ = false;
    if (!pressed_)
        return;
    pressed_ = false;
    Core::messageManager.putMessage(Message(name_, "up", GetValue()));
    // The pointer may have left the manipulator during the drag, so its place at release decides
    // between the hover and the resting picture.
    Render::Texture* texture = ManipulatorRect().ContainsInclusive(p) ? manipulatorActive_ : manipulator_;
    if (face_ && texture)
        face_->ChangeTexture(texture);
}

void Slider::Update(float dt)
{
    if (face_)
        face_->Update(dt);
}

void Slider::AcceptMessage(const Message& message)
{
    // The data is a percentage: 25 on a track of 180 gives position 45. Unlike a mouse change,
    // this posts no value message.
    if (message.is("SetPos"))
        pos_ = int(MessageDataInt(message) / 100.0f * length_);
}

Message Slider::QueryState(const Message& message)
{
    if (message.is("GetPos")) {
        // Rounded to the nearest, where GetValue cuts off: position 50 of 180 is 27.8 percent,
        // answered here as 28 but posted as 27.
        const int value = length_ == 0 ? 0 : int(float(pos_) / float(length_) * 100.0f + 0.5f);
        return Message(name_, IntToString(value));
    }
    return Message();
}

// --- SolidRect ---

SolidRect::SolidRect(const std::string& name, const TiXmlElement* xml) : Widget(name)
{
    freeze_ = true;
    static_ = true;
    if (!xml)
        return;
    if (Xml::HasAttr(xml, "visible"))
        visible_ = Xml::ReadBool(xml, "visible");
    if (const TiXmlElement* color = xml->FirstChildElement("color"))
        color_ = Color(color);
    if (const TiXmlElement* rectangle = xml->FirstChildElement("rectangle"))
        SetRect(IRect(rectangle));
}

void SolidRect::Draw()
{
    IRect r = rect_;
    // A top-level rectangle over the whole play area is its screen's backdrop:
    // in a wider window it reaches out to both sides, whatever the layer's offset.
    const int extra = Render::device->GetTargetWidth() - 800;
    if (!GetParent() && extra > 0 && r.x <= 0 && r.y <= 0 && r.x + r.width >= 800 && r.y + r.height >= 600) {
        // The width grows by twice the extra because the left edge moves out by it once: for a
        // target 1000 wide, a rectangle from 0 to 800 becomes one from -200 to 1000.
        r.x -= extra;
        r.width += 2 * extra;
    }
    // The fill must not sample a bound texture, and texturing goes back on for the pictures drawn
    // after it.
    Render::device->EnableTexturing(false);
    Render::DrawRect(r);
    Render::device->EnableTexturing(true);
}

// --- ProgressBar ---

ProgressBar::ProgressBar(const std::string& name, const TiXmlElement* xml) : Widget(name, xml)
{
    if (!xml)
        return;
    if (const TiXmlElement* texture = xml->FirstChildElement("texture")) {
        back_ = StockTexture(texture, "back");
        front_ = StockTexture(texture, "front");
    }
    if (const TiXmlElement* scale = xml->FirstChildElement("scale")) {
        from_ = Xml::ReadInt(scale, "from");
        to_ = Xml::ReadInt(scale, "to");
        // Both values are set, so the bar starts at its position instead of moving there: 60 gives
        // 0.6.
        if (Xml::HasAttr(scale, "position"))
            progress_ = target_ = Xml::ReadInt(scale, "position") * 0.01f;
        speed_ = Xml::ReadFloatOr(scale, "speed", 0.0f);
    }
}

void ProgressBar::Update(float dt)
{
    // With speed 0 there is nothing to animate, as AcceptMessage sets the progress directly. The
    // exact comparison works because the min and max below land on the target itself.
    if (speed_ == 0.0f || progress_ == target_)
        return;
    const float stepSize = speed_ * dt;
    if (progress_ < target_)
        progress_ = std::min(target_, progress_ + stepSize);
    else
        progress_ = std::max(target_, progress_ - stepSize);
}

void ProgressBar::Draw()
{
    if (!back_ || !front_)
        return;
    back_->Draw(position_);
    const float w = float(front_->GetRect().width);
    const float h = float(front_->GetRect().height);
    const float a = float(front_->GetAllocatedRect().width);
    const float v = h / float(front_->GetAllocatedRect().height);
    const float from = float(from_);
    // The bar is drawn in three pieces: a fixed start, a middle that grows, and a fixed end that
    // follows it. With from 10, to 90, a width of 100 and progress 0.5, the middle is 40 wide. The
    // start covers 0 to 10, the middle 10 to 50, and the end, taken from texture columns 90 to
    // 100, covers 50 to 60.
    const float f = float(to_ - from_) * progress_;
    const float x = float(position_.x);
    const float y = float(position_.y);
    front_->Bind(0, 0);
    Render::DrawFRectUVxywh(x, y, from, h, FRect(0.0f, from / a, 0.0f, v));
    Render::DrawFRectUVxywh(x + from, y, f, h, FRect(from / a, (from + f) / a, 0.0f, v));
    Render::DrawFRectUVxywh(x + from + f, y, w - float(to_), h, FRect(float(to_) / a, w / a, 0.0f, v));
}

void ProgressBar::AcceptMessage(const Message& message)
{
    if (!message.is("SetProgress"))
        return;
    // A new target during a movement first completes the old one, so the next movement begins at
    // the previous target.
    if (progress_ != target_)
        progress_ = target_;
    // The data is a percentage, and anything above 100 counts as a full bar.
    target_ = std::min(1.0f, MessageDataInt(message) * 0.01f);
    if (speed_ == 0.0f)
        progress_ = target_;
}

}  // namespace GUI
