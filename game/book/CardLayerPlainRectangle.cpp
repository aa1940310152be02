/*
 * Covers the page with one colour whose strength follows the shared fade.
 */
#include "game/book/CardLayerPlainRectangle.h"

#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"

CardLayerPlainRectangle::CardLayerPlainRectangle(const TiXmlElement* element, CardResources& resources)
    : CardLayer(element, resources), color_(Xml::ReadColor(element, "color"))
{
    id_ = Xml::ReadString(element, "rectangleId");
}

void CardLayerPlainRectangle::Draw()
{
    // Alpha 0 when hidden: nothing would show.
    if (fade_.state == CardFade::HIDDEN)
        return;
    // Texturing is off just for this rectangle and is switched on again for whatever is drawn
    // next.
    Render::device->EnableTexturing(false);
    Render::PushColor(color_);
    Render::PushAlpha(fade_.Alpha());
    Render::DrawRect(CardArea());
    Render::PopAlpha();
    Render::PopColor();
    Render::device->EnableTexturing(true);
}

bool CardLayerPlainRectangle::IsVisible() const
{
    // A rectangle fading out already counts as not visible, though Draw still paints it.
    return fade_.state == CardFade::FADING_IN || fade_.state == CardFade::SHOWN;
}
