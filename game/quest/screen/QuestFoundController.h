#pragma once
// The flights that carry a found item into its slot. A plain flight moves
// the item's own picture along a curve with a trail and sparkle dots, then
// fades it out in the slot; a by-parts flight sends a swarm of sparks from a
// source item's picture to the slot. The quest screen owns the running
// flights, updates and draws them every frame, drops the finished ones and
// completes the rest when it leaves or saves. Main thread only.

#include <list>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"
#include "game/quest/screen/QuestFoundControllerInterface.h"
#include "particles/ParticleEffectWrapper.h"

class QuestItem;
class QuestSplitItem;

namespace GUI {
class Widget;
}

namespace Render {
class Texture;
}

// Where a found item lands: its slot inside the split item's picture, the
// split item's scale and its place on the screen.
struct FlightPanel {
    IPoint slot{0, 0};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    FPoint origin{0.0f, 0.0f};

    FPoint Target() const
    {
        return FPoint(static_cast<float>(slot.x), static_cast<float>(slot.y)).ScaledBy(scaleX, scaleY) + origin;
    }
};

// The panel of the item in the split item: the piece of the item's objectId
// ((0, 0) without one), the split item's zoom and position.
FlightPanel PanelOf(const QuestSplitItem& split, const QuestItem& item);

// The picture's pixels (drawn size, rows outer) that are opaque, each kept
// with the chance given; offsets from the picture's lower-left corner.
std::vector<FPoint> SampleOpaquePixels(const QuestItem& item, float fraction);

class QuestFoundController : public QuestFoundControllerInterface {
public:
    // Waypoint draws before the fallback; the fallback clamps into this box.
    static constexpr int kWaypointTries = 100;
    static constexpr float kBoxLeft = 100.0f, kBoxRight = 700.0f, kBoxBottom = 150.0f, kBoxTop = 560.0f;

    QuestFoundController(GUI::Widget* owner, QuestItem& item, const FlightPanel& panel);

    bool IsFinished() override;
    void Update(float dt) override;
    void Draw() override;
    void Complete() override;

    int GetPhase() const { return phase; }
    float GetTime() const { return time; }
    bool IsArrived() const { return arrived; }
    const FPoint& GetTarget() const { return target; }
    float GetSparkleScale() const { return sparkleScale; }
    const std::vector<FPoint>& GetSparklePoints() const { return sparklePoints; }
    const SplinePath<FPoint>& GetPath() const { return path; }
    const ParticleEffectWrapper& GetTrail() const { return trail; }

    // The midpoint plus a random offset, drawn until it lies in the box, at
    // most kWaypointTries times; then the last one clamped into the box.
    static FPoint PickWaypoint(const FPoint& from, const FPoint& to);

private:
    // Angle and zoom at the end of the travel.
    void ApplyEnd();

    Render::Texture* adot;
    float time = 0.0f;
    GUI::Widget* owner;
    QuestItem& item;
    FPoint target;
    bool arrived = false;
    float slotScaleX, slotScaleY;
    std::vector<FPoint> sparklePoints;
    SplinePath<FPoint> path;
    SplinePath<float> angleCurve;
    KeySpline zoomX, zoomY;
    SplinePath<float> alphaCurve, pulseCurve, sparkleCurve;
    float sparkleScale = 0.0f;
    ParticleEffectWrapper trail;
    Color colour;
    int phase = 0;
};

class PartSpark {
public:
    enum State { Rise = 0, Fly = 1, Land = 2, Done = 3 };

    // dotWidth is the drawn width of the dot picture, above 0.
    PartSpark(bool flagged, const FPoint& start, const FPoint& end, const FPoint& bulge, float dotWidth);

    // d: how far right of this spark the rightmost spark starts.
    void SetRiseTime(float d);
    void Update(float dt);
    void Draw(Render::Texture& dot);

    int GetState() const { return state; }
    bool IsFlagged() const { return flagged; }
    float GetRiseTime() const { return riseTime; }
    const FPoint& GetStart() const { return start; }

private:
    int state = Rise;
    float riseTime = 0.6f;
    float flyTime = 2.0f;
    float progress = 0.0f;
    float landTime;
    float dotWidth;
    KeySpline size;
    Color colour;
    FPoint start, bulge;
    SplinePath<FPoint> path;
    SplinePath<float> alphaCurve;
    int count = 1;
    bool flagged;
};

class QuestFoundControllerByParts : public QuestFoundControllerInterface {
public:
    QuestFoundControllerByParts(QuestItem& source, const FlightPanel& panel, QuestItem& targetItem,
                                GUI::Widget* owner);

    bool IsFinished() override;
    void Update(float dt) override;
    void Draw() override;
    void Complete() override;

    float GetTime() const { return time; }
    bool IsArrived() const { return arrived; }
    const std::list<PartSpark>& GetSparks() const { return sparks; }

private:
    float time = 0.0f;
    GUI::Widget* owner;
    QuestItem& targetItem;
    QuestItem& sourceItem;
    FPoint target;
    bool arrived = false;
    float slotScaleX, slotScaleY;
    std::list<PartSpark> sparks;
    Render::Texture* adot;
};
