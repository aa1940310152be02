#pragma once

#include <memory>

namespace Render {

// A frame animation. The resource manager keeps one prototype per list entry
// and hands out copies; it never uploads or releases a prototype.
class Animation {
public:
    virtual ~Animation() = default;
    virtual std::unique_ptr<Animation> Clone() const = 0;
};

}  // namespace Render
