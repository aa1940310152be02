#pragma once
// The book frames: the transition that carries the player from a book page
// into the quest scene (forward) and back (backward). The quest picture is
// zoomed out of or into the page between the book's back and front, inside
// the element's frame, along the curves of "BookIntroQuest.xml". The quest
// screen owns it, updates it at its update's step 4 and draws it last.

#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"

class QuestWidget;

namespace Render {
class Texture;
}

class QuestIntroFlight {
public:
    static constexpr int kRunning = 0;
    static constexpr int kIdle = 1;
    static constexpr int kForward = 0;
    static constexpr int kBackward = 1;

    // Fetches the four frames, reads the settings and rests idle.
    explicit QuestIntroFlight(QuestWidget& screen);

    QuestIntroFlight(const QuestIntroFlight&) = delete;
    QuestIntroFlight& operator=(const QuestIntroFlight&) = delete;

    // Re-reads "BookIntroQuest.xml"; a missing file leaves the curves empty.
    void LoadSettings();
    void SetElement(int e) { element = e; }
    void SetDirection(int d) { direction = d; }
    void SetEndScript(const std::string& name) { endScript = name; }
    void SetProgress(float progress) { t = progress; }
    // LoadSettings, then SetState(kRunning).
    void Start();
    void SetState(int s);
    void Update(float dt);
    void Draw();

    bool IsRunning() const { return state == kRunning; }
    int GetState() const { return state; }
    int GetDirection() const { return direction; }
    int GetElement() const { return element; }
    float GetProgress() const { return t; }
    float GetDuration() const { return duration; }
    const std::string& GetEndScript() const { return endScript; }
    float GetAlpha() const { return alpha; }
    float GetScale() const { return scale; }
    float GetScaleQuest() const { return scaleQuest; }
    const FPoint& GetPos() const { return pos; }
    float GetAngle() const { return angle; }

    // The zoom the quest screen draws its scene with: scaleQuest while the
    // flight runs, 1 while it rests or while a picture of the screen is
    // taken (ForceUnitZoom).
    float GetZoom() const;
    void ForceUnitZoom(bool on) { unitZoom = on; }
    bool IsUnitZoomForced() const { return unitZoom; }

    // The scale at the eased progress e (exposed for its two branches).
    static float ScaleAt(float e, float scaleQuestAtE);

private:
    void ComputeValues();
    // Draws the screen into its target when the device asks for it.
    void RefreshTarget();
    // The book's back, the frame and the book's front share one transform.
    void PushPageTransform();

    float t = 0.0f;
    float duration = 1.0f;
    int state = kIdle;
    int direction = kForward;
    std::string endScript;
    SplinePath<FPoint> splinePos;
    KeySpline splineScale;
    KeySpline splineAlpha;
    KeySpline splineAngle;
    KeySpline splineScaleQuest;
    QuestWidget& screen;
    std::vector<Render::Texture*> frames;
    int element = 0;
    float alpha = 1.0f;
    float scale = 1.0f;
    float scaleQuest = 1.0f;
    FPoint pos{0.0f, 0.0f};
    float angle = 0.0f;
    bool unitZoom = false;
};
