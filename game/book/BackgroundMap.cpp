/*
 * Adds each picture as a new shared layer at the list's end.
 */
#include "game/book/BackgroundMap.h"

void BackgroundMap::AddLayer(Render::Texture* texture, int x, int y)
{
    auto layer = std::make_shared<Layer>();
    layer->texture = texture;
    layer->x = x;
    layer->y = y;
    layers_.push_back(std::move(layer));
}
