/*
 * Turns a page's XML elements into layers and works out the fade that textures and plain
 * rectangles share. The base layer stores the table and the position and answers the optional
 * calls with empty bodies, so a layer kind overrides just those it has a use for. A fade is
 * started with a state and a length, moved on by Update and read through Alpha while drawing.
 */
#include "game/book/CardLayer.h"

#include <algorithm>
#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "game/book/CardLayerEffect.h"
#include "game/book/CardLayerMorpher.h"
#include "game/book/CardLayerPlainRectangle.h"
#include "game/book/CardLayerTexture.h"

CardLayer::CardLayer(const TiXmlElement* element, CardResources& resources)
    : resources_(&resources), position_(element)
{
}

void CardLayer::RequestResources(bool) {}
void CardLayer::ReleaseResources() {}
void CardLayer::Show(float) {}
void CardLayer::Hide() {}
void CardLayer::SetLifetime(float) {}

float CardFade::Alpha() const
{
    // Clamped to 0..1: with a duration of 2, an elapsed time of 0.5 gives 0.25. The zero length is
    // taken apart first, as 0 / 0 would give NaN.
    const float progress =
        duration == 0.0f ? (elapsed < 0.0f ? 0.0f : 1.0f) : std::min(1.0f, std::max(0.0f, elapsed / duration));
    switch (state) {
    case FADING_IN:
        return progress;
    case SHOWN:
        return 1.0f;
    case FADING_OUT:
        return 1.0f - progress;
    default:
        return 0.0f;
    }
}

void CardFade::Update(float dt)
{
    if (state != FADING_IN && state != FADING_OUT)
        return;
    elapsed += dt;
    // When elapsed equals the duration the state is still fading, but Alpha has already reached
    // its end value.
    if (elapsed > duration)
        state = state == FADING_IN ? SHOWN : HIDDEN;
}

void CardFade::Start(int fadeState, float time)
{
    state = fadeState;
    elapsed = 0.0f;
    duration = time;
}

std::shared_ptr<CardLayer> CreateCardLayer(const TiXmlElement* element, CardResources& resources)
{
    const std::string name = element->Value();
    if (name == "PlainRectangle")
        return std::make_shared<CardLayerPlainRectangle>(element, resources);
    // Plain rectangles have returned by now, so they are built without any check for an id.
    const char* idAttribute = name == "Texture" ? "textureId"
                              : name == "Effect" ? "effectId"
                              : name == "Morpher" ? "morpherId"
                                                  : nullptr;
    if (!idAttribute)
        return nullptr;
    if (!Xml::HasAttr(element, idAttribute)) {
        LogError("Card layer \"" + name + "\" without \"" + idAttribute + "\" skipped");
        return nullptr;
    }
    if (name == "Texture")
        return std::make_shared<CardLayerTexture>(element, resources);
    if (name == "Effect")
        return std::make_shared<CardLayerEffect>(element, resources);
    return std::make_shared<CardLayerMorpher>(element, resources);
}
