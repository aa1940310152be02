/*
 * Draws one texture at the widget position; the constructor looks the texture up and, when an
 * anchor is given, moves the position back by a fraction of the texture's size before Draw uses
 * it.
 */
#include "game/widgets/SingleTextureWidget.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/XmlAttributes.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

SingleTextureWidget::SingleTextureWidget(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml)
{
    if (!xml)
        return;
    if (const TiXmlElement* texture = xml->FirstChildElement("texture"))
        texture_ = Core::resourceManager.GetTexture(Xml::ReadString(texture, "textureId"));
    const TiXmlElement* anchor = xml->FirstChildElement("anchor");
    if (!anchor || !texture_)
        return;
    if (!Xml::HasAttr(anchor, "x") || !Xml::HasAttr(anchor, "y")) {
        LogError("Widget " + name + ": anchor needs both x and y");
        return;
    }
    // With a width of 200 and a fraction of 0.5 the shift is 100 pixels. The finite test and the
    // clamp come before the rounding, so an infinite or huge product can't overflow the int.
    const auto shift = [](int size, float fraction) {
        const float limit = float(kLayoutLimit);
        const float pixels = float(size) * fraction;
        return std::isfinite(pixels) ? math::Round(std::clamp(pixels, -limit, limit)) : 0;
    };
    setPosition(position_ - IPoint(shift(texture_->width, Xml::ReadFloat(anchor, "x")),
                                   shift(texture_->height, Xml::ReadFloat(anchor, "y"))));
    storedPosition_ = position_;
}

void SingleTextureWidget::Draw()
{
    if (texture_)
        texture_->Draw(position_);
}
