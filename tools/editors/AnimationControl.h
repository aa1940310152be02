#pragma once
// The faerie editor's key-pose timeline: markers at normalised times 0..1
// along a strip, a scale of time labels and a playback pin. A plain member of
// its editor, which hands it the mouse and calls its draw; notifications go at
// once to the owner's AcceptMessage, with the publisher "AnimationControl" and
// the event as the data. The first and the last marker always exist.

#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class TiXmlElement;

namespace GUI {
class Widget;
}

class AnimationControl {
public:
    // The "AnimationControl" element: "x", "y", "width", "height",
    // "marker_width", "step_count" and the five colour children. A null
    // element gives an empty strip.
    explicit AnimationControl(const TiXmlElement* xml);

    // The most scale steps drawn; a larger "step_count" is cut to it.
    static constexpr int kMaxStepCount = 1000;

    void MouseDown(const IPoint& p);
    void MouseMove(const IPoint& p);
    void MouseUp(const IPoint& p);
    void MouseDoubleClick(const IPoint& p);
    void MouseWheel(int steps);
    void Draw();

    void AddMarker(float time, bool silent);
    void DeleteMarker(int index);
    // Keeps the first and the last marker.
    void ClearMarkers();
    // Whether every inner gap, scaled by the ratio, stays wider than a marker.
    bool CanScale(float ratio) const;

    int GetSelected() const { return selected_; }
    void SetSelected(int index) { selected_ = index; }
    float GetPin() const { return pin_; }
    void SetPin(float pin) { pin_ = pin; }
    void SetLabelLength(float seconds) { labelLength_ = seconds; }
    void SetOwner(GUI::Widget* owner) { owner_ = owner; }
    const std::vector<float>& GetMarkers() const { return markers_; }
    const IRect& GetStrip() const { return strip_; }
    int GetStepCount() const { return stepCount_; }

    bool InStripArea(const IPoint& p) const;
    IRect MarkerBox(int index) const;
    float TimeAt(int screenX) const;
    // The marker width as a fraction of the strip.
    float MinGap() const;
    // The scale's labels, one a mark, first to last.
    std::vector<std::string> ScaleLabels() const;
    // Only every n-th mark is labelled, so that neighbouring labels in font
    // "arial" stay at least the widest label plus kLabelGap apart; 1 without
    // the font.
    int LabelStride() const;
    // Where label i's centre is drawn: on its mark, moved in as far as the
    // label's half width keeps it inside the 800 px frame.
    int LabelCentre(int i, int width) const;
    static constexpr int kLabelGap = 8;

private:
    int HitMarker(const IPoint& p) const;
    void Notify(const std::string& event, int index = -1, bool withIndex = false, float time = 0.0f,
                bool withTime = false, int integer = 0);

    GUI::Widget* owner_ = nullptr;
    float labelLength_ = 1.0f;
    int stepCount_ = 1;
    std::vector<float> markers_{0.0f, 1.0f};
    int selected_ = -1;
    int markerWidth_ = 0;
    float pin_ = 0.0f;
    IPoint grabOffset_;
    IRect strip_;
    IPoint pressPoint_;
    float timeAtPress_ = 0.0f;
    bool leftAtPress_ = false;
    bool rightAtPress_ = false;
    bool moved_ = false;
    Color scaleColor_;
    Color inactiveMarkerColor_;
    Color activeMarkerColor_;
    Color markerOutlineColor_;
    Color pinColor_;
};
