/*
 * Builds a button from its child elements, turns mouse input into stock messages, and draws the
 * picture and caption for the present state. The state is four flags: enabled_ is kept here, while
 * mouseOver_ and pressed_ are only read here and belong to the base widget. So the order around
 * each base call matters: clicks are judged before the base handles them, hover after. Drawing
 * changes no state and picks texture and colour by the same ladder of tests.
 */
#include "game/widgets/OldButton.h"

#include "app/Input.h"
#include "foundation/XmlAttributes.h"
#include "gui/StockWidgetSupport.h"
#include "render/ColorStack.h"
#include "render/FontTable.h"
#include "render/TextPrint.h"
#include "render/Texture.h"

#include <tinyxml.h>

namespace {

constexpr int kAlignCentre = 2;

IPoint HalfSize(const IRect& rect) { return IPoint(rect.width / 2, rect.height / 2); }

}  // namespace

OldButton::OldButton(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name)
{
    // The base gets only the name, so everything read from the XML comes from the loop below.
    freeze_ = true;
    IRect rect;
    if (xml) {
        for (const TiXmlElement* e = xml->FirstChildElement(); e; e = e->NextSiblingElement())
            ReadElement(e, rect);
    }
    // Turned only after the loop, because "orient" may stand before or after the elements that set
    // the size. A 100 x 40 picture with angle 90 thus ends with its sides swapped.
    rect.SwapSidesForRotation(orientation_);
    SetRect(rect);
}

// Elements act in document order on a shared rect. "state" and "rectangle" both reset
// textPosition_ to the middle of the new size, so a "textPosition" element lasts only if it comes
// after them.
void OldButton::ReadElement(const TiXmlElement* e, IRect& rect)
{
    const std::string& tag = e->ValueStr();
    if (tag == "position") {
        const IPoint p(ClampToLayout(Xml::ReadInt(e, "x")), ClampToLayout(Xml::ReadInt(e, "y")));
        position_ = p;
        // Shifts a rectangle read earlier; one read later adds position_ itself. Position (10, 20)
        // with rectangle (5, 5, 100, 40) gives (15, 25, 100, 40) in either order.
        rect = rect.MovedBy(p.x, p.y);
        SetRect(rect);
    } else if (tag == "font") {
        if (Xml::HasAttr(e, "normal"))
            fontName_ = Xml::ReadString(e, "normal");
        textScale_ = Xml::ReadFloatOr(e, "scale", textScale_);
    } else if (tag == "text") {
        const TiXmlNode* first = e->FirstChild();
        caption_ = first && first->ToText() ? first->ValueStr() : std::string();
    } else if (tag == "textPosition") {
        textPosition_ = IPoint(Xml::ReadInt(e, "x"), Xml::ReadInt(e, "y"));
    } else if (tag == "state") {
        normal_ = GUI::StockTexture(e, "normal");
        active_ = GUI::StockTexture(e, "active");
        pressedTexture_ = GUI::StockTexture(e, "pressed");
        deactive_ = GUI::StockTexture(e, "deactive");
        // The size of the last of normal, active, pressed found.
        Render::Texture* sized = pressedTexture_ ? pressedTexture_ : active_ ? active_ : normal_;
        // Without a sized picture the earlier rectangle stays. The deactive texture never sets the
        // size.
        if (sized) {
            rect = IRect(position_.x, position_.y, sized->GetRect().width, sized->GetRect().height);
            textPosition_ = HalfSize(rect);
        }
    } else if (tag == "rectangle") {
        rect = IRect(ClampToLayout(Xml::ReadInt(e, "x")), ClampToLayout(Xml::ReadInt(e, "y")),
                     ClampToLayout(Xml::ReadInt(e, "width")), ClampToLayout(Xml::ReadInt(e, "height")))
                   .MovedBy(position_.x, position_.y);
        textPosition_ = HalfSize(rect);
    } else if (tag == "orient") {
        if (!Xml::HasAttr(e, "angle"))
            return;
        const int angle = Xml::ReadInt(e, "angle");
        if (angle == 90)
            orientation_ = 1;
        else if (angle == 180)
            orientation_ = 2;
        else if (angle == 270)
            orientation_ = 3;
    }
}

// Posts "down" from its own hit test, edges included, whatever the base then answers. While the
// right button is held, the base is not called at all.
bool OldButton::MouseDown(const IPoint& p)
{
    if (Core::Input::IsRightButtonDown())
        return false;
    // pressed_ must be read before the base call below, so that a button already held does not
    // post "down" again.
    if (enabled_ && rect_.ContainsInclusive(p) && !pressed_)
        GUI::PostStockMessage(name_, "down");
    const bool taken = GUI::Widget::MouseDown(p);
    if (!enabled_ && taken)
        GUI::CursorNormal();
    return taken;
}

// A release counts only if the button was pressed and the mouse is still over it; dragging off
// cancels the press. Both flags are read before the base handles the release.
void OldButton::MouseUp(const IPoint& p)
{
    if (enabled_ && mouseOver_ && pressed_)
        GUI::PostStockMessage(name_, "press");
    GUI::Widget::MouseUp(p);
}

void OldButton::MouseMove(const IPoint& p)
{
    GUI::Widget::MouseMove(p);
    // Comes after the base call, which works on the hover state tested here; a disabled button
    // then shows the plain cursor.
    if (!enabled_ && mouseOver_)
        GUI::CursorNormal();
}

Render::Texture* OldButton::CurrentTexture() const
{
    if (!enabled_)
        return deactive_;
    if (!mouseOver_)
        return normal_;
    // Pressed shows only under the mouse: a held button that the mouse has left falls back to the
    // normal texture above.
    return pressed_ ? pressedTexture_ : active_;
}

Color OldButton::CurrentTextColor() const
{
    if (!enabled_)
        return disabledColor_;
    if (!mouseOver_)
        return Color(255, 255, 255, 255);
    // normalColor_ is the hover colour; at rest the caption is white.
    return pressed_ ? pressedColor_ : normalColor_;
}

void OldButton::Draw()
{
    Render::PushColor(color_);
    if (Render::Texture* texture = CurrentTexture())
        texture->DrawAtOriented(position_, orientation_);
    if (!caption_.empty()) {
        Render::BindFont(fontName_);
        Render::PushColor(CurrentTextColor());
        // A pressed caption moves one pixel right and one down, as y grows upward here.
        const int d = enabled_ && mouseOver_ && pressed_ ? 1 : 0;
        Render::PrintText(float(position_.x + textPosition_.x + d), float(position_.y + textPosition_.y - d),
                          caption_, textScale_, kAlignCentre, true);
        Render::PopColor();
    }
    Render::PopColor();
}

void OldButton::AcceptMessage(const Message& message)
{
    if (!message.is("Active"))
        return;
    enabled_ = message.getIntegerParam() > 0;
    // The hover state shows at once under a mouse that does not move.
    if (enabled_)
        MouseMove(Core::Input::GetMousePos());
}
