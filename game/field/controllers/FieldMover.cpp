/*
 * Scrolls the view along a chain of eased segments towards the camera target. A target that shifts
 * far enough adds a segment whose blend weight grows from 0, so the path bends instead of jumping.
 * Step writes the scroll; Done, once the chain has run out, rounds it and releases the moving flag
 * that the constructor set.
 */
#include "game/field/controllers/FieldMover.h"

#include <algorithm>
#include <cmath>

#include "game/field/GameField.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Cosine ease, slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5 and 1 gives 1.
float Eased(float progress)
{
    const float e = 0.5f - 0.5f * std::cos(progress * kPi);
    return std::max(0.0f, std::min(1.0f, e));
}

math::Vector3 Toward(const math::Vector3& from, const math::Vector3& to, float k)
{
    return math::Vector3(from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k);
}

}  // namespace

FieldMover::FieldMover(GameField* owner, float moverSpeed) : FieldControllerKind("FieldMover", moverSpeed, owner)
{
    if (!field)
        return;
    field->fieldMoving = true;
    field->viewSettled = false;
    lastTarget = Target();
    segments.push_back(Segment{View(), lastTarget, 0});
}

math::Vector3 FieldMover::Target() const { return math::Vector3(field->cameraTarget.x, field->cameraTarget.y, 0); }
math::Vector3 FieldMover::View() const { return math::Vector3(field->scroll.x, field->scroll.y, 0); }

void FieldMover::Step(float dt)
{
    if (!frozen)
        elapsed += dt;
    if (segments.empty())
        return;
    // A mover that cannot run goes straight to its target.
    if (!(speed > 0) || !std::isfinite(speed)) {
        for (Segment& s : segments)
            s.progress = 1;
        std::fill(blends.begin(), blends.end(), 1.0f);
    }
    const math::Vector3 target = Target();
    const float dx = target.x - lastTarget.x, dy = target.y - lastTarget.y;
    // Measured from the last accepted target, so small shifts add up: 30 pixels are ignored, but
    // 30 more the same way make 60 and start a segment.
    if (std::sqrt(dx * dx + dy * dy) > 44) {
        segments.push_back(Segment{View(), target, 0});
        blends.push_back(0);
        lastTarget = target;
    }
    const float step = std::isfinite(speed) && speed > 0 ? speed * dt : 1;
    bool done = true;
    for (Segment& s : segments) {
        s.progress = std::min(1.0f, s.progress + step);
        done = done && s.progress >= 1;
    }
    for (float& b : blends) {
        b = std::min(1.0f, b + step);
        done = done && b >= 1;
    }
    finished = done;
    const Segment& first = segments.front();
    math::Vector3 at = Toward(first.from, first.to, Eased(first.progress));
    // Blend i belongs to segment i + 1, so `blends` stays one shorter than `segments`. Weight 0
    // leaves the point alone and weight 1 puts it on that segment's end, so the finished chain
    // rests on the newest target.
    for (std::size_t i = 0; i < blends.size() && i + 1 < segments.size(); ++i)
        at = Toward(at, segments[i + 1].to, Eased(blends[i]));
    field->scroll.x = at.x;
    field->scroll.y = at.y;
}

bool FieldMover::Done()
{
    // The first check of a mover that cannot run ends it.
    if (!finished && !(std::isfinite(speed) && speed > 0)) {
        if (!segments.empty()) {
            field->scroll.x = segments.back().to.x;
            field->scroll.y = segments.back().to.y;
        }
        finished = true;
    }
    if (!finished)
        return false;
    field->fieldMoving = false;
    field->scroll.x = std::round(field->scroll.x);
    field->scroll.y = std::round(field->scroll.y);
    field->viewSettled = true;
    return true;
}
