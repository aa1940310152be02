/*
 * Draws one picture with the shared fade's alpha. The fade state also decides whether the
 * picture's table entry is asked for.
 */
#include "game/book/CardLayerTexture.h"

#include "foundation/XmlAttributes.h"
#include "render/ColorStack.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

CardLayerTexture::CardLayerTexture(const TiXmlElement* element, CardResources& resources)
    : CardLayer(element, resources)
{
    id_ = Xml::ReadString(element, "textureId");
    texture_ = Core::resourceManager.GetTexture(id_);
    AddCardResource(resources, id_, id_, false);
}

void CardLayerTexture::Draw()
{
    if (fade_.state == CardFade::HIDDEN || !texture_)
        return;
    Render::PushAlpha(fade_.Alpha());
    texture_->Draw(position_);
    Render::PopAlpha();
}

bool CardLayerTexture::IsVisible() const
{
    // Fading out is left out here, while Draw and RequestResources still treat the layer as in
    // use.
    return fade_.state == CardFade::FADING_IN || fade_.state == CardFade::SHOWN;
}

void CardLayerTexture::RequestResources(bool force)
{
    if (fade_.state != CardFade::HIDDEN || force)
        MarkCardResourceNeeded(*resources_, id_);
}

void CardLayerTexture::ReleaseResources()
{
    // Once hidden, the layer no longer marks its entry in unforced requests. The picture itself
    // goes only if the entry is loaded and not needed.
    fade_.state = CardFade::HIDDEN;
    ReleaseCardResourceIfUnneeded(*resources_, id_);
}

void CardLayerTexture::Show(float time)
{
    fade_.Start(time == 0.0f ? CardFade::SHOWN : CardFade::FADING_IN, time);
}

void CardLayerTexture::Hide()
{
    fade_.Start(CardFade::HIDDEN, 0.0f);
}

void CardLayerTexture::FadeOut(float time)
{
    fade_.Start(time == 0.0f ? CardFade::HIDDEN : CardFade::FADING_OUT, time);
}
