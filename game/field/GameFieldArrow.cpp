// The arrow at the edge of the view that points the way from the energy head
// to a receiver out of sight: a walk down the receiver-distance map, smoothed
// into a curve, cut where the curve leaves the view's inner margin.

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Input.h"
#include "foundation/MathUtils.h"
#include "foundation/SplinePath.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

// The t in 0 .. 1 where the curve reaches the value, by halving.
float Crossing(const SplinePath<float>& curve, float value)
{
    float lower = 0, upper = 1;
    for (int step = 0; step < 16; ++step) {
        const float m = (lower + upper) / 2;
        const float here = curve.getGlobalFrame(m) - value;
        if (std::fabs(here) < 1)
            return m;
        if (here * (curve.getGlobalFrame(upper) - value) > 0)
            upper = m;
        else
            lower = m;
    }
    return (lower + upper) / 2;
}

// The curve sampled at six even steps, with its gradients again.
SplinePath<float> Resampled(const SplinePath<float>& curve)
{
    SplinePath<float> out;
    for (int k = 0; k <= 5; ++k)
        out.addKey(curve.getGlobalFrame(static_cast<float>(k) * 0.2f));
    out.CalculateGradient(false);
    return out;
}

}  // namespace

void GameField::ResetReceiverArrow()
{
    arrowPosition = FPoint(-500, -500);
    arrowAngle = 0;
    arrowFade = 0;
    arrowFade2 = 1;
    arrowFadeDir = -1;
    arrowHidden = false;
    arrowMoving = true;
    arrowHistory.clear();
    arrowHistoryTimer = 0;
}

void GameField::UpdateReceiverArrow(float dt)
{
    if (editMode)
        return;
    const float viewWidth = static_cast<float>(FieldViewRect.width);
    const float viewHeight = static_cast<float>(FieldViewRect.height);

    // 1. The arrow dims while the mouse is near its drawn point.
    const float bounce = (1 - std::fabs(std::sin(4 * fieldTime))) * 10;
    const FPoint drawn(static_cast<float>(FieldViewRect.x) + arrowPosition.x + std::cos(arrowAngle) * bounce,
                       static_cast<float>(FieldViewRect.y) + arrowPosition.y + std::sin(arrowAngle) * bounce);
    const IPoint mouse = Core::Input::GetMousePos();
    const float mx = static_cast<float>(mouse.x) - (drawn.x + 10), my = static_cast<float>(mouse.y) - (drawn.y - 10);
    arrowFade2 += (std::hypot(mx, my) >= 50 ? 2 : -2) * dt;
    arrowFade2 = std::clamp(arrowFade2, 0.5f, 1.0f);

    // 2.
    arrowFade = std::clamp(arrowFade + 2 * dt * arrowFadeDir, 0.0f, 1.0f);

    // 3. A settled arrow stands still until the view moves.
    if (!fieldMoving && !arrowMoving)
        return;

    // 4. Near the receiver, or after the win, it goes.
    if ((firstPressDone && ReceiverDistanceAt(energyHead.x, energyHead.y) < 10) || won) {
        arrowFadeDir = -1;
        return;
    }

    // 5. The visible part of the used board, and the margin the arrow keeps inside it.
    const float left = std::max(0.0f, scroll.x);
    const float right = std::min(static_cast<float>(usedWidth * 44), scroll.x + viewWidth);
    const float bottom = std::max(0.0f, scroll.y + 22);
    const float top = std::min(static_cast<float>(usedHeight * 44), scroll.y + viewHeight);
    const float innerLeft = scroll.x + 44, innerRight = scroll.x + viewWidth - 66;
    const float innerBottom = bottom + 110, innerTop = scroll.y + viewHeight - 44;

    // 6.
    const FPoint head(static_cast<float>(energyHead.x * 44 + 22), static_cast<float>(energyHead.y * 44 + 22));
    if (head.x < scroll.x || head.x >= scroll.x + viewWidth || head.y < scroll.y || head.y >= scroll.y + viewHeight)
        return;

    // 7. Downhill on the distance map, one cell a step, while the way stays in view.
    std::vector<FPoint> way{head};
    IPoint cell = energyHead;
    int added = 0;
    static const IPoint kSteps[8] = {IPoint(1, 0),   IPoint(0, 1),  IPoint(-1, 0), IPoint(0, -1),
                                     IPoint(-1, -1), IPoint(1, -1), IPoint(-1, 1), IPoint(1, 1)};
    for (;;) {
        float best = ReceiverDistanceAt(cell.x, cell.y);
        IPoint next = cell;
        for (const IPoint& d : kSteps) {
            const float v = ReceiverDistanceAt(cell.x + d.x, cell.y + d.y);
            if (v >= 0 && v < best && std::fabs(v - best) < 5) {
                best = v;
                next = cell + d;
            }
        }
        cell = next;
        const FPoint centre(static_cast<float>(cell.x * 44 + 22), static_cast<float>(cell.y * 44 + 22));
        way.push_back(centre);
        ++added;
        const bool inView =
            centre.x >= left - 1 && centre.x <= right + 1 && centre.y >= bottom - 1 && centre.y <= top + 1;
        if (!inView || added >= 100)
            break;
    }

    // 8. The way ends in view: nothing to point at.
    if (added >= 100) {
        arrowFadeDir = -1;
        return;
    }
    // 9.
    if (!arrowHidden)
        arrowFadeDir = 1;

    // 10. The way as a curve, smoothed twice.
    SplinePath<float> xs, ys;
    for (const FPoint& p : way) {
        xs.addKey(p.x);
        ys.addKey(p.y);
    }
    xs.CalculateGradient(false);
    ys.CalculateGradient(false);
    for (int pass = 0; pass < 2; ++pass) {
        xs = Resampled(xs);
        ys = Resampled(ys);
    }

    // 11. Where the curve crosses the inner margin.
    const FPoint last = way.back();
    float tx = 2, ty = 2;
    if (last.x < innerLeft)
        tx = Crossing(xs, innerLeft);
    else if (last.x > innerRight)
        tx = Crossing(xs, innerRight);
    if (last.y < innerBottom)
        ty = Crossing(ys, innerBottom);
    else if (last.y > innerTop)
        ty = Crossing(ys, innerTop);
    const float t = std::min(tx, ty);

    // 12. The target and the curve's direction just past it.
    const FPoint target(xs.getGlobalFrame(t) - scroll.x, ys.getGlobalFrame(t) - scroll.y);
    const float t2 = std::min(1.0f, t + 0.05f);
    const float sx = xs.getGlobalGradient(t2), sy = ys.getGlobalGradient(t2);
    float angle;
    if (std::fabs(sx) < 0.01f)
        angle = ys.getGlobalFrame(t2) - scroll.y - target.y >= 0 ? 1.570795f : 4.712385f;
    else
        angle = std::atan(sy / sx) + (sx < 0 ? 3.14159f : 0.0f);

    // 13. The first placement jumps there.
    if (arrowPosition.x < -viewWidth / 2) {
        arrowPosition = target;
        arrowAngle = angle;
        arrowMoving = true;
        return;
    }

    // 14. Later ones glide towards the mean of the recent targets.
    arrowHistoryTimer += dt * 12;
    if (arrowHistoryTimer >= 1) {
        arrowHistoryTimer = 0;
        arrowHistory.push_back(ArrowSample{target.x, target.y, angle});
        if (arrowHistory.size() > 10)
            arrowHistory.erase(arrowHistory.begin());
    }
    FPoint mean = target;
    if (!arrowHistory.empty()) {
        mean = FPoint(0, 0);
        for (const ArrowSample& s : arrowHistory) {
            mean.x += s.x;
            mean.y += s.y;
        }
        mean.x /= static_cast<float>(arrowHistory.size());
        mean.y /= static_cast<float>(arrowHistory.size());
    }
    const float k = std::min(1.0f, dt * 5);
    arrowPosition.x = math::Lerp(arrowPosition.x, mean.x, k);
    arrowPosition.y = math::Lerp(arrowPosition.y, mean.y, k);
    // It turns the short way round.
    float chosen = angle;
    for (const float candidate : {angle - kTwoPi, angle + kTwoPi})
        if (std::fabs(candidate - arrowAngle) < std::fabs(chosen - arrowAngle))
            chosen = candidate;
    arrowAngle = math::Lerp(arrowAngle, chosen, k);

    // 15.
    arrowMoving = std::fabs(mean.x - arrowPosition.x) > 2 || std::fabs(mean.y - arrowPosition.y) > 2 ||
                  std::fabs(arrowAngle - chosen) > 3.14159265f / 180;
}
