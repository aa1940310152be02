#pragma once

namespace GUI {

// The mouse cursor as widgets see it: each call switches the picture shown at
// the next cursor drawing. The application's cursor implements it.
class WidgetCursor {
public:
    virtual ~WidgetCursor() = default;
    virtual void SetNormal() = 0;
    virtual void SetActive() = 0;
    virtual void SetPressed() = 0;
};

}  // namespace GUI
