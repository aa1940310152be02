/*
 * Declares a controller whose settings are read once by the constructor, used by one Update, and
 * whose finished_ flag then opens the way for IsFinished.
 */
#pragma once

#include "gui/IController.h"

#include <string>

class VariableSet;
class Layer;

// Swaps the layer stack at once, without a cover.
class CrossFadeTime : public IController {
public:
    explicit CrossFadeTime(VariableSet& vars);
    void Update(float dt) override;
    bool IsFinished() override;

private:
    Layer* layer1_ = nullptr;
    bool finished_ = false;
    bool needResetHint_ = true;
    bool needReleaseResources_ = true;
    std::string endHandler_;
    std::string crossHandler_;
};
