#pragma once

#include "foundation/Color.h"
#include "gui/IController.h"

#include <string>

class VariableSet;
class Layer;
namespace GUI {
class Widget;
}

// Fades a widget and its direct children to a colour in 1/3 s, then may pop
// a layer, reset a zoom and call a script function.
class Fader : public IController {
public:
    explicit Fader(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;

private:
    void TintAll(const Color& color);
    Layer* ZoomLayer() const;

    Color from_;
    Color to_;
    GUI::Widget* widget_ = nullptr;
    bool hasLayer_ = false;
    std::string layerName_;
    bool popLayer_ = false;
    bool hasEndHandler_ = false;
    std::string endHandler_;
    bool scaled_ = false;
    std::string nameScaled_;
    float speed_ = 3.0f;
    // A required key was missing: end at once, keeping the script's flow.
    bool broken_ = false;
};
