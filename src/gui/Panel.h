/*
 * Declares widgets that share the Widget interface for mouse, drawing, updates and messages, and
 * keep their own state beside it. Slider stores a pixel position and derives percentages from it
 * on request, while ProgressBar stores shares of 1 and derives pixels when it draws.
 */
#pragma once
// The stock picture and value widgets: Panel, Slider, SolidRect and ProgressBar.

#include <memory>
#include <string>

#include "gui/FadingPicture.h"
#include "gui/Widget.h"

namespace GUI {

class Panel : public Widget {
public:
    Panel(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    Render::Texture* GetTexture() const { return texture_; }
    bool IsFlipped() const { return flipped_; }

private:
    void SetTexture(Render::Texture* texture);
    // True only over a pixel of the picture that is not transparent; false without a texture.
    bool Hits(const IPoint& p);

    Render::Texture* texture_ = nullptr;
    bool flipped_ = false;
};

class Slider : public Widget {
public:
    Slider(const std::string& name, const TiXmlElement* xml);
    ~Slider() override;

    bool MouseDown(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    int GetPos() const { return pos_; }
    int GetLength() const { return length_; }
    // pos / length x 100 truncated; 0 for a track of no length.
    int GetValue() const;
    IRect ManipulatorRect() const;
    IRect TrackBand() const;

private:
    // This and Axis are the only places that turn a track value into a point and back, so the
    // mouse code serves both directions.
    IPoint AlongAxis(int value) const { return vertical_ ? IPoint(0, value) : IPoint(value, 0); }
    int Axis(const IPoint& p) const { return vertical_ ? p.y : p.x; }
    void PostValue();

    bool vertical_ = false;
    // Pixels from the start of the track, which itself lies min_ pixels past the manipulator
    // offset.
    int pos_ = 0;
    int posAtPress_ = 0;
    int length_ = 0;
    // The inactive picture's extent along the axis, used to scale the active picture; 0 keeps that
    // one undrawn.
    int fillLength_ = 0;
    int min_ = 0;
    int max_ = 0;
    IPoint manipulatorOffset_;
    Render::Texture* active_ = nullptr;
    Render::Texture* inactive_ = nullptr;
    Render::Texture* manipulator_ = nullptr;
    Render::Texture* manipulatorActive_ = nullptr;
    Render::Texture* manipulatorPressed_ = nullptr;
    Render::Texture* manipulatorShadow_ = nullptr;
    // Null until a "state" element names a manipulator, so each use tests it first.
    std::unique_ptr<FadingPicture> face_;
    IRect manipulatorRect_;
    std::string downSample_;
    std::string upSample_;
    // Set between a click on the bare track and its release; a drag uses pressed_ instead.
    bool trackClick_ = false;
};

class SolidRect : public Widget {
public:
    SolidRect(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
};

class ProgressBar : public Widget {
public:
    ProgressBar(const std::string& name, const TiXmlElement* xml);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    float GetProgress() const { return progress_; }
    float GetTarget() const { return target_; }
    int GetFrom() const { return from_; }
    int GetTo() const { return to_; }

private:
    // Pixel columns of the front picture between which the growing middle lies; the parts outside
    // them keep their width.
    int from_ = 0;
    int to_ = 0;
    float progress_ = 0.0f;
    // Where Update moves progress_ to; the two are equal when the bar is at rest.
    float target_ = 0.0f;
    // Share of the bar per unit of dt; 0 makes the bar jump to a new target.
    float speed_ = 0.0f;
    Render::Texture* back_ = nullptr;
    Render::Texture* front_ = nullptr;
};

}  // namespace GUI
