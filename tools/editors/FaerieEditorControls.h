#pragma once
// The faerie editor's small controls: a slider per bone angle, the slider of
// the animation's length and the map of the faerie's offset. Plain members of
// the editor, which hands them its mouse and calls their draws. The skeleton
// is passed on each call, since the editor switches faeries.

#include <string>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class FaerieSkeleton;

namespace GUI {
class Widget;
}

namespace Render {
class Texture;
}

class BoneAngleSlider {
public:
    static constexpr int kTrackLength = 180;

    BoneAngleSlider(const std::string& boneName, const IPoint& position);

    // Takes the bone's angle; a skeleton without the bone changes nothing.
    void SetFromBone(const FaerieSkeleton* skeleton);
    void MouseDown(const IPoint& p);
    // Turns the bone, when the skeleton has it.
    void MouseMove(const IPoint& p, FaerieSkeleton* skeleton);
    void MouseUp();
    void Draw();

    const std::string& GetBoneName() const { return boneName_; }
    float GetAngle() const { return angle_; }
    float GetKnob() const { return knob_; }
    IRect KnobRect() const { return IRect(knobCorner_, 4, 10); }
    bool IsDragging() const { return dragging_; }
    // The angle as drawn: "%d" of the angle the knob gives, rounded.
    std::string AngleText() const;

private:
    void PlaceKnob();

    std::string boneName_;
    float angle_ = 45.0f;
    IPoint position_;
    float knob_ = 90.0f;
    float knobAtPress_ = 0.0f;
    IPoint pressPoint_;
    IPoint knobCorner_;
    bool dragging_ = false;
};

// The length runs from 0.25 s in quarter seconds: (steps + 1) x 0.25. Each
// change is first handed to the owner as "ChangeAnimationLength" with the
// float "prev_length"; an owner that sets the bool "reject" in that message
// (the slider's own, so it may be written) turns the change back.
class AnimationLengthSlider {
public:
    static constexpr int kMaxSteps = 180;

    explicit AnimationLengthSlider(const IPoint& position);

    float GetLength() const { return (steps_ + 1) * 0.25f; }
    void SetLength(float seconds);
    void SetOwner(GUI::Widget* owner) { owner_ = owner; }
    void MouseDown(const IPoint& p);
    void MouseMove(const IPoint& p);
    void MouseUp();
    void Draw();

    int GetSteps() const { return steps_; }
    IRect KnobRect() const { return IRect(knobCorner_, 4, 10); }
    // "Animation length: 1.25 sec".
    std::string LengthText() const;
    // The text is drawn at (x, y + 2) from its left end until its owner gives
    // it a place of its own, there from its right end.
    void SetTextRightEnd(const IPoint& end)
    {
        textEnd_ = end;
        textRight_ = true;
    }

private:
    void PlaceKnob() { knobCorner_ = position_ + IPoint(steps_ - 2, -5); }

    IPoint pressPoint_;
    IPoint position_;
    int steps_ = 0;
    int stepsAtPress_ = 0;
    IPoint knobCorner_;
    GUI::Widget* owner_ = nullptr;
    bool dragging_ = false;
    IPoint textEnd_;
    bool textRight_ = false;
};

// A 160 x 120 map of the 800 x 600 screen on which a red spot is dragged to
// move the faerie's offset; zoom 5 shows the whole screen, lower zooms the
// region about the centre at 1/zoom.
class PoseOffsetMap {
public:
    static const IRect kFrame;

    PoseOffsetMap() = default;

    void MouseDown(const IPoint& p);
    void MouseMove(const IPoint& p, FaerieSkeleton* skeleton);
    void MouseUp();
    void MouseWheel(int steps);
    void Rebase(const IPoint& base);
    void SetOffset(const IPoint& offset) { spot_ = base_ + offset; }
    void Draw(Render::Texture* background, const IPoint& backgroundPosition);

    int GetZoom() const { return zoom_; }
    const IPoint& GetSpot() const { return spot_; }
    const IPoint& GetBase() const { return base_; }
    const IPoint& GetCentre() const { return centre_; }
    bool IsDragging() const { return dragging_; }
    // Where a screen point stands on the map, relative to the frame's corner.
    IPoint MapPoint(const IPoint& screen) const;
    // The spot's grip, in screen pixels.
    IPoint GripPoint() const;

private:
    bool dragging_ = false;
    IPoint lastMouse_;
    IPoint base_;
    IPoint spot_;
    IPoint scratch_;
    IPoint centre_;
    int zoom_ = 5;
};
