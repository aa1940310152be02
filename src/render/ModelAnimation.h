#pragma once

#include <memory>

namespace Render {

// A key-framed model animation; the resource manager hands out copies.
class ModelAnimation {
public:
    virtual ~ModelAnimation() = default;
    virtual std::unique_ptr<ModelAnimation> Clone() const = 0;
};

}  // namespace Render
