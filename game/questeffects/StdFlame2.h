#pragma once
// The sparks that fly from a found difference to its panel slot: one spark
// per sampled texel of the difference, at most about 75 of them visible.

#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"
#include "game/questeffects/FindParticleDrawing.h"

namespace Render {
class Texture;
}

class StdSpark {
public:
    enum State { Appearing = 0, Flying = 1, Landing = 2, Done = 3 };

    StdSpark(bool visible, const FPoint& start, const IPoint& slot, const FPoint& bulge);

    // The appear time from the distance g to the picture's inner side.
    void SetDelay(float g);
    void Update(float dt);
    void Draw();
    // False in state 3 and for a picture of no width.
    bool GetPose(FindParticles::Pose& pose) const;

    int GetState() const { return state_; }
    bool IsVisible() const { return visible_; }
    float GetAppearTime() const { return appearTime_; }
    float GetLandingTime() const { return landingTime_; }
    const FPoint& GetStart() const { return start_; }
    const SplinePath<FPoint>& GetPath() const { return path_; }
    const Color& GetColor() const { return color_; }

private:
    void SetSize(float a, float b, float c, float middleTime);

    int state_ = Appearing;
    float appearTime_ = 0.6f;
    float flightTime_ = 1.3f;
    float t_ = 0.0f;
    float landingTime_ = 0.0f;
    Render::Texture* texture_ = nullptr;
    float width_ = 0.0f;
    KeySpline size_;
    Color color_;
    FPoint start_;
    FPoint bulge_;
    SplinePath<FPoint> path_;
    SplinePath<float> alpha_;
    bool visible_ = true;
};

class StdFlame2 {
public:
    // texels: the sampled positions in picture coordinates; origin: where the
    // picture lies on screen. The first picture's sparks nearest its right
    // side leave first, the second's nearest its left side.
    StdFlame2(const std::vector<IPoint>& texels, bool firstPicture, const IPoint& origin, const IPoint& slot,
              const FPoint& bulge);

    // Every spark, then the landed ones are removed.
    void Update(float dt);
    // The scene draws the sparks; this is the same walk.
    void Draw();
    // No spark left: the scene drops the flame.
    bool IsDone() const { return sparks_.empty(); }

    std::vector<StdSpark>& Sparks() { return sparks_; }
    const std::vector<StdSpark>& Sparks() const { return sparks_; }
    bool IsFirstPicture() const { return firstPicture_; }
    const IPoint& GetSlot() const { return slot_; }

private:
    std::vector<StdSpark> sparks_;
    bool firstPicture_;
    IPoint slot_;
};
