#pragma once

#include "gui/IController.h"

#include <string>

class VariableSet;
class Layer;
class CircleFader;

// Swaps the layer stack behind the circle fader: dark, then a circle opening
// from a point.
class CrossFadeCircle : public IController {
public:
    explicit CrossFadeCircle(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;

    bool IsSwitched() const { return switched_; }

private:
    bool CircleDone() const;

    Layer* layer1_ = nullptr;
    Layer* layer2_ = nullptr;
    Layer* layer3_ = nullptr;
    bool switched_ = false;
    bool darkReached_ = false;
    bool finished_ = false;
    CircleFader* circle_ = nullptr;
    bool hasLayer_ = false;
    std::string endHandler_;
    std::string crossHandler_;
    std::string onPushLayers_;
};
