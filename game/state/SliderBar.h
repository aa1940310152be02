#pragma once

#include <string>

#include "foundation/IPoint.h"

// A drawn handle on a straight track for choosing a fraction from 0 to 1. Not
// a widget: its owner places it, forwards its mouse input and draws it. A
// horizontal bar prints its label and value (or its caption) after the track.
class SliderBar {
public:
    // The track runs downward from (x, y) when vertical, else to the right.
    SliderBar(bool vertical, int x, int y, int length, int handleWidth, int handleHeight);

    // position / length; 0 on a track of length 0.
    float GetValue() const;
    // position = length x fraction, halves rounded away from zero.
    void SetValue(float fraction);
    void SetPosition(int x, int y);
    // Scales the position with the track; from a length of 0 it stays 0.
    void SetLength(int length);
    float GetLength() const { return static_cast<float>(length_); }
    int GetPositionOnTrack() const { return position_; }
    // The handle's distance along the track as a point on its axis.
    IPoint GetHandleOffset() const;
    void SetLabel(const std::string& text) { label_ = text; }
    void SetCaption(const std::string& text) { caption_ = text; }
    bool IsHeld() const { return held_; }
    bool IsHot() const { return hot_; }
    bool IsVertical() const { return vertical_; }

    // Over the track, widened by half the handle on every side.
    bool HitTest(const IPoint& point) const;
    // The handle to the point's place along the track, kept on it.
    void SetPosFromPoint(const IPoint& point);
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseUp() { held_ = false; }
    // 20 pixels a step, kept on the track; nothing while the handle is held.
    void MouseWheel(int steps);

    // White (green while hot), without texture; the text in "arial".
    void Draw() const;
    // What a horizontal bar prints: the caption, or the label and the value
    // with two decimals in the C locale.
    std::string GetText() const;

private:
    bool vertical_;
    int x_;
    int y_;
    int length_;
    int handleHeight_;
    int handleWidth_;
    int position_ = 0;
    bool held_ = false;
    bool hot_ = false;
    std::string label_;
    std::string caption_;
};
