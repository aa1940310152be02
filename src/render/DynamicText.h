#pragma once

namespace Core {

// A text whose markup shows game properties: the resource manager tells every
// registered one to lay itself out again when those properties change.
// Invalidate only marks the text; the layout happens when it is next drawn.
class DynamicText {
public:
    virtual ~DynamicText() = default;
    virtual void Invalidate() = 0;
};

}  // namespace Core
