#pragma once

#include <memory>

#include "foundation/FPoint.h"

namespace Render {

// A key-framed model animation; the resource manager hands out copies.
class ModelAnimation {
public:
    virtual ~ModelAnimation() = default;
    virtual std::unique_ptr<ModelAnimation> Clone() const = 0;
    // Moves the model by (x, y, 0) in its own frame.
    virtual void SetPosition(FPoint) {}
    virtual void Update(float) {}
    // Under the caller's 3D projection, lighting and world matrix.
    virtual void Draw() {}
};

}  // namespace Render
