#pragma once

#include <memory>

namespace Render {

// An animation whose frames are streamed from its file. The resource manager
// uploads and releases it with its group and hands out copies.
class StreamingAnimation {
public:
    virtual ~StreamingAnimation() = default;
    virtual std::unique_ptr<StreamingAnimation> Clone() const = 0;
    virtual void Upload() = 0;
    virtual void Release() = 0;
};

}  // namespace Render
