#pragma once
// One of the glowing dots into which a found hidden object crumbles: it
// waits, appears at its texel, then flies along a parabola to the object's
// line in the title list. The item owns its dots and removes a dot in state 3.

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "game/questeffects/FindParticleDrawing.h"
#include "game/questeffects/ParabolaPath.h"

namespace Render {
class Texture;
}

namespace Ho {

class Dot {
public:
    enum State { Waiting = 0, Appearing = 1, Flying = 2, Arrived = 3 };

    // own: the texel in picture coordinates; target: the title point; start:
    // the texel on screen; bulge: the item's shared sideways offset.
    Dot(bool visible, const FPoint& own, const FPoint& target, const FPoint& start, const FPoint& bulge);

    void Update(float dt);
    void Draw();

    // Where and how the dot shows now; false in states 0 and 3, and for a
    // picture of no width.
    bool GetPose(FindParticles::Pose& pose) const;

    int GetState() const { return state_; }
    float GetT() const { return t_; }
    void SetAppearTime(float seconds) { appearTime_ = seconds; }
    float GetAppearTime() const { return appearTime_; }
    float GetWaitTime() const { return waitTime_; }
    float GetFlightTime() const { return flightTime_; }
    const ParabolaPath& GetPath() const { return path_; }
    const Color& GetColor() const { return color_; }

private:
    int state_ = Waiting;
    float appearTime_ = 0.0f;
    float flightTime_ = 0.0f;
    float t_ = 0.0f;
    Render::Texture* texture_ = nullptr;
    float width_ = 0.0f;
    ParabolaPath path_;
    KeySpline size_;
    KeySpline alpha_;
    Color color_;
    float waitTime_ = 0.0f;
    FPoint own_;
    FPoint bulge_;
};

}  // namespace Ho
