#pragma once

#include "foundation/FPoint.h"
#include "gui/Widget.h"

namespace Render {
class Texture;
}

// Darkens the whole screen ("Fade_In"), then opens a growing hole around a
// point ("Fade_Out").
class CircleFader : public GUI::Widget {
public:
    explicit CircleFader(const std::string& name);
    CircleFader(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsDone() const { return done_; }
    float GetTime() const { return time_; }
    int GetMode() const { return mode_; }
    FPoint GetCenter() const { return center_; }
    // The alpha and radius the next Draw uses.
    float CurrentAlpha() const;
    int CurrentRadius() const;

private:
    Render::Texture* texture_ = nullptr;
    int maxRadius_ = 1500;
    float time_ = 0.0f;
    float duration_ = 0.8f;
    bool done_ = false;
    FPoint center_{512.0f, 386.0f};
    int mode_ = 2;
};
