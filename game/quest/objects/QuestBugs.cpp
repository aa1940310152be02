/*
 * Simulates bugs that wander under random acceleration and switch to a spline route when they come
 * near its first point, and draws them with a ribbon built from recent positions. QuestBugsItem
 * owns the bugs and updates them; the orbits hold plain pointers and do the drawing. After a bug's
 * update its layer is computed again from z, and the bug changes orbit lists if the layer differs.
 * Init supplies the routes, trails and orbits, without which the bugs only wander unseen.
 */
#include "game/quest/objects/QuestBugs.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "particles/SplineStrip.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

void BugRoute::Start(const math::Vector3& from)
{
    progress = 0.0f;
    spline.Clear();
    // The bug's own position is the first key, so it glides onto the route instead of jumping to
    // the first point.
    spline.addKey(from);
    for (const BugRoutePoint& point : points) {
        const float x = math::RandFraction() * point.jitter.x;
        const float y = math::RandFraction() * point.jitter.y;
        const float z = math::RandFraction() * point.jitter.z;
        spline.addKey(point.position + math::Vector3(x, y, z));
    }
    spline.CalculateGradient(false);
}

QuestBug::QuestBug(QuestItemDescriptor* d) : descriptor(d)
{
    velocity = math::Vector3(math::RandomBetween(-50.0f, 50.0f), 0.0f, 0.0f);
    // The start lies at y 0, outside the lower bound of 10, so KeepInside pulls the bug in with an
    // acceleration of (10 - 0) * 50 = 500.
    position = math::Vector3(math::RandomBetween(0.0f, 400.0f), 0.0f, 0.0f);
}

// Defined here, where SplineStrip is a complete type, because the unique_ptr member has to delete
// it.
QuestBug::~QuestBug() = default;

void QuestBug::Init()
{
    routes.clear();
    for (BugRoute& r : BugRouteTable())
        routes.push_back(std::move(r));
    trail = std::make_unique<SplineStrip>();
    trail->texture = Core::resourceManager.GetTexture("#EarthBug");
}

// With no orbits this gives 0, which is then not a valid index, so callers must check the count.
// With 3 orbits, z 1.7 gives layer 1 and z 5 gives layer 2.
int QuestBug::Layer(int orbitCount) const
{
    // A route can undershoot z 0 between its keys.
    const int layer = std::min(static_cast<int>(std::trunc(position.z)), orbitCount - 1);
    return std::max(0, layer);
}

// The first route in list order whose start is within about 31.6 units (the square root of 1000)
// wins, even if a later one is nearer. The returned pointer stays valid while wandering and
// crawling because list nodes do not move.
BugRoute* QuestBug::ChooseRoute()
{
    for (BugRoute& r : routes) {
        if (r.points.empty())
            continue;
        if (r.points.front().position.DistanceSquared(position) < 1000.0f) {
            r.Start(position);
            return &r;
        }
    }
    return nullptr;
}

void QuestBug::KeepInside()
{
    // Overwrites the random acceleration with a pull that grows with the overshoot: at x 802 it is
    // (792 - 802) * 50 = -500.
    if (position.x > maxBound.x)
        acceleration.x = (maxBound.x - position.x) * force;
    else if (position.x < minBound.x)
        acceleration.x = (minBound.x - position.x) * force;
    if (position.y > maxBound.y)
        acceleration.y = (maxBound.y - position.y) * force;
    else if (position.y < minBound.y)
        acceleration.y = (minBound.y - position.y) * force;
}

void QuestBug::LimitSpeed()
{
    // r compares squared speeds, so dividing by it brings the velocity below the limit: (100, 100)
    // gives 20000 / 5000 = 4 and becomes (25, 25).
    const float r = velocity.LengthSquared() / maxVelocity.LengthSquared();
    if (r > 1.0f) {
        acceleration = math::Vector3(0.0f, 0.0f, 0.0f);
        velocity.x /= r;
        velocity.y /= r;
    }
}

void QuestBug::Update(float dt)
{
    turnTimer -= dt;
    if (mode == 0) {
        if (BugRoute* chosen = ChooseRoute()) {
            route = chosen;
            velocity = chosen->exitVelocity;
            mode = 1;
        } else {
            position += velocity * dt + acceleration * (dt * dt / 2.0f);
            position.x = math::Clamp(-1000.0f, 1000.0f, position.x);
            position.y = math::Clamp(-1000.0f, 1000.0f, position.y);
            velocity += acceleration * dt;
            if (turnTimer < 0.0f) {
                acceleration.x = math::RandomBetween(-1.0f, 1.0f) * force;
                acceleration.y = math::RandomBetween(-1.0f, 1.0f) * force;
                turnTimer = math::RandomBetween(0.5f, 1.0f) * turnInterval;
            }
            KeepInside();
            LimitSpeed();
            AddTrailPoint();
            return;
        }
    }
    if (!route) {
        mode = 0;
        return;
    }
    // A scare on a route doubles the progress of one update rather than bending the path.
    if (nudged) {
        nudged = false;
        route->progress += dt / route->duration;
    }
    route->progress += dt / route->duration;
    if (route->progress > 1.0f)
        mode = 0;
    position = route->spline.getGlobalFrame(route->progress);
    AddTrailPoint();
}

void QuestBug::AddTrailPoint()
{
    // A point is stored after more than about 3.2 units of movement, so slow bugs do not crowd the
    // trail.
    if (position.DistanceSquared(lastTrailPoint) > 10.0f) {
        if (static_cast<int>(trailPoints.size()) >= trailLength)
            trailPoints.erase(trailPoints.begin());
        trailPoints.emplace_back(position.x, position.y);
        lastTrailPoint = position;
    }
    RebuildTrail();
}

void QuestBug::RebuildTrail()
{
    if (!trail)
        return;
    trail->Clear();
    for (std::size_t i = 0; i < trailPoints.size(); ++i) {
        trail->path.addKey(trailPoints[i]);
        // Width falls from 5 at the oldest point (i = 0) to about 2.6 at i = 29, then meets the
        // 2.5 of the key added at the current position.
        trail->width.addKey((2.0f - static_cast<float>(i) / 30.0f) * 2.5f);
    }
    trail->path.addKey(FPoint(position.x, position.y));
    trail->width.addKey(2.5f);
    trail->Build(30);
}

void QuestBug::Draw()
{
    if (trailPoints.size() < 2)
        return;
    Render::device->SetBlendMode(2);
    Render::device->PushMatrix();
    Render::PushAlpha(static_cast<float>(descriptor->GetAlpha()) / 255.0f);
    Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
    Render::device->Scale(1.2f * descriptor->GetXZoom(), 1.2f * descriptor->GetYZoom(), 1.0f);
    if (Render::Texture* texture = descriptor->GetTexture()) {
        const IRect rect = texture->GetRect();
        const IPoint centred(-(rect.width / 2), -(rect.height / 2));
        texture->Draw(centred);
        Render::device->Scale(descriptor->GetXZoom(), descriptor->GetYZoom(), 1.0f);
        texture->Draw(centred);
        texture->Draw(centred);
    }
    Render::PopAlpha();
    Render::device->PopMatrix();
    // The ribbon's keys are absolute positions, so it is drawn after the bug's own matrix has been
    // popped.
    if (trail) {
        Render::device->PushMatrix();
        trail->Draw();
        Render::device->PopMatrix();
    }
    Render::device->SetBlendMode(0);
}

void QuestBug::Scare(const IPoint& p)
{
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    if (!(x > position.x - 30.0f && x < position.x + 30.0f && y > position.y - 30.0f && y < position.y + 30.0f))
        return;
    if (mode == 1) {
        nudged = true;
        return;
    }
    acceleration.x = (position.x - x) * force;
    acceleration.y = (position.y - y) * force;
    // The next update still integrates the push once, then finds the timer below 0 and picks a new
    // random acceleration.
    turnTimer = 0.0f;
}

void QuestBugOrbit::Draw()
{
    for (QuestBug* bug : bugs)
        bug->Draw();
}

QuestBugsItem::QuestBugsItem(QuestItemDescriptor* d, QuestItemSet* set) : QuestItem(d), items(set)
{
    int count = d->GetIntAttribute("count");
    if (count > kMaxBugs) {
        Log::Instance().WriteError("Quest bugs", objectId + ": count " + std::to_string(count) + " is capped at " +
                                                     std::to_string(kMaxBugs));
        count = kMaxBugs;
    }
    while (static_cast<int>(bugs.size()) < count)
        bugs.push_back(std::make_unique<QuestBug>(d));
}

QuestBugsItem::~QuestBugsItem() = default;

void QuestBugsItem::Init()
{
    for (auto& bug : bugs)
        bug->Init();
    orbits.clear();
    for (const std::string& id : SplitString(descriptor->GetAttribute("orbits"), ',', true)) {
        if (id.empty())
            continue;
        QuestItem* item = items ? FindQuestObject(*items, id) : nullptr;
        if (!item)
            continue;
        if (auto* orbit = dynamic_cast<QuestBugOrbit*>(item))
            orbits.push_back(orbit);
        else
            Log::Instance().WriteError("Quest bugs", objectId + ": \"" + id + "\" is not a bug orbit");
    }
    if (orbits.empty())
        return;
    // Bugs are created at z 0, which is layer 0, so the front orbit is the matching first home.
    for (auto& bug : bugs)
        orbits.front()->bugs.push_back(bug.get());
}

void QuestBugsItem::MouseMove(const IPoint& p)
{
    for (auto& bug : bugs)
        bug->Scare(p);
}

void QuestBugsItem::Update(float dt)
{
    QuestItem::Update(dt);
    const int count = static_cast<int>(orbits.size());
    for (auto& bug : bugs) {
        const int before = bug->Layer(count);
        bug->Update(dt);
        const int after = bug->Layer(count);
        // Without an orbit the bugs move but are drawn nowhere.
        if (count == 0 || before == after)
            continue;
        orbits[before]->bugs.remove(bug.get());
        orbits[after]->bugs.push_back(bug.get());
    }
}

}  // namespace Quest
