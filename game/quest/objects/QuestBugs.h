#pragma once
// The Earth quest's glowing bugs. They wander inside the screen, run from the
// pointer and now and then crawl along one of twelve routes over and behind
// the scenery, trailing a glowing ribbon. A bug's z is its layer: each layer
// is an orbit item placed among the scene's pictures, which draws the bugs
// that are in it.

#include <list>
#include <memory>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"
#include "game/quest/QuestObject.h"

class QuestItemSet;
class SplineStrip;

namespace Quest {

struct BugRoutePoint {
    math::Vector3 position;
    math::Vector3 jitter;
};

struct BugRoute {
    float duration = 0.0f;
    float progress = 0.0f;
    SplinePath<math::Vector3> spline;
    std::list<BugRoutePoint> points;
    math::Vector3 exitVelocity;

    // From the bug's position through the points, each spread anew.
    void Start(const math::Vector3& from);
};

// The twelve routes, in order.
std::vector<BugRoute> BugRouteTable();

class QuestBug {
public:
    explicit QuestBug(QuestItemDescriptor* descriptor);
    virtual ~QuestBug();

    QuestBug(const QuestBug&) = delete;
    QuestBug& operator=(const QuestBug&) = delete;

    virtual void Init();
    virtual void Draw();
    virtual void Update(float dt);
    virtual void Scare(const IPoint& mouse);

    // min(trunc(z), orbits - 1), at least 0.
    int Layer(int orbitCount) const;

    math::Vector3 acceleration;
    math::Vector3 velocity;
    math::Vector3 position;
    math::Vector3 lastTrailPoint;
    int mode = 0;  // 0 wandering, 1 on a route
    bool nudged = false;
    float turnTimer = 0.0f;
    const std::vector<FPoint>& TrailPoints() const { return trailPoints; }
    BugRoute* GetRoute() const { return route; }
    std::list<BugRoute>& Routes() { return routes; }
    SplineStrip* GetTrail() const { return trail.get(); }

private:
    BugRoute* ChooseRoute();
    void KeepInside();
    void LimitSpeed();
    void AddTrailPoint();
    void RebuildTrail();

    QuestItemDescriptor* descriptor;
    std::unique_ptr<SplineStrip> trail;
    float force = 50.0f;
    math::Vector3 maxBound{792.0f, 592.0f, 400.0f};
    math::Vector3 minBound{10.0f, 10.0f, 0.0f};
    math::Vector3 maxVelocity{50.0f, 50.0f, 0.0f};
    int trailLength = 30;
    std::vector<FPoint> trailPoints;
    float turnInterval = 2.0f;
    BugRoute* route = nullptr;
    std::list<BugRoute> routes;
};

class QuestBugOrbit : public QuestItem {
public:
    explicit QuestBugOrbit(QuestItemDescriptor* descriptor) : QuestItem(descriptor) {}

    // The bugs of this layer, whatever the orbit's own visibility.
    void Draw() override;

    std::list<QuestBug*> bugs;
};

class QuestBugsItem : public QuestItem {
public:
    // At most this many bugs; a larger "count" is capped.
    static constexpr int kMaxBugs = 1000;

    QuestBugsItem(QuestItemDescriptor* descriptor, QuestItemSet* items);
    ~QuestBugsItem() override;

    void Draw() override {}
    void MouseMove(const IPoint& position) override;
    void Update(float dt) override;
    // The base Init does not run.
    void Init() override;

    const std::list<std::unique_ptr<QuestBug>>& Bugs() const { return bugs; }
    const std::vector<QuestBugOrbit*>& Orbits() const { return orbits; }

private:
    std::list<std::unique_ptr<QuestBug>> bugs;
    QuestItemSet* items;
    std::vector<QuestBugOrbit*> orbits;
};

}  // namespace Quest
