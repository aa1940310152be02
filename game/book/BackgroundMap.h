#pragma once
// Pictures laid over a rectangle: a list of textures, each at its own place,
// in the order they were added (first is bottom).

#include <memory>
#include <vector>

#include "foundation/IRect.h"

namespace Render {
class Texture;
}

class BackgroundMap {
public:
    struct Layer {
        Render::Texture* texture = nullptr;
        int x = 0;
        int y = 0;
    };

    explicit BackgroundMap(const IRect& rect) : rect_(rect) {}

    void AddLayer(Render::Texture* texture, int x, int y);

    const IRect& GetRect() const { return rect_; }
    const std::vector<std::shared_ptr<Layer>>& GetLayers() const { return layers_; }

private:
    IRect rect_;
    std::vector<std::shared_ptr<Layer>> layers_;
};
