#pragma once
// One shape of the animated cursor: a private copy of a streamed animation
// and the hot-spot offset it is drawn at.

#include "foundation/IPoint.h"
#include "foundation/XmlForward.h"

#include <memory>

namespace Render {
class StreamingAnimation;
}

class CursorInfo {
public:
    // A "Cursor" element: "id" names the animation, "offset" holds x and y.
    explicit CursorInfo(const rapidxml::xml_node<char>& element);
    virtual ~CursorInfo();
    CursorInfo(const CursorInfo&) = delete;
    CursorInfo& operator=(const CursorInfo&) = delete;

    virtual void Draw(const IPoint& point);
    virtual void Update(float dt);

    Render::StreamingAnimation* GetAnimation() const { return animation_.get(); }
    const IPoint& GetOffset() const { return offset_; }

private:
    std::shared_ptr<Render::StreamingAnimation> animation_;
    IPoint offset_;
};
