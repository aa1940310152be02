/*
 * Advances one piece through its timed motions, each switched on by a flag or state and run to its
 * end by Update. A scatter move waits with the piece lifted, then becomes a flight within the same
 * Update. Until the flight lands, row and col keep the old cell; landing copies the target cell
 * into them and ends the lift.
 */
#include "game/cardgames/MosaicCell.h"

#include <cmath>

#include "foundation/Random.h"

namespace {

float U(float a, float b) { return a + (b - a) * math::RandFraction(); }

}  // namespace

void MosaicCell::StartLift()
{
    wobblePhase = U(0.0f, 1.0f);
    liftState = 1;
}

void MosaicCell::StartDrop() { liftState = 2; }

void MosaicCell::StartFlight(const FPoint& a, const FPoint& b, int toRow, int toCol, bool arcing)
{
    const FPoint d = b - a;
    path.Clear();
    path.addKey(a);
    // An arcing flight first swings back a fifth of the way; otherwise the start point is keyed
    // twice.
    path.addKey(arcing ? a - d * 0.2f : a);
    // The midpoint is pushed sideways by a fifth of the distance. Two pieces trading cells have
    // opposite d, so they bow to opposite sides.
    path.addKey(a + d * 0.5f + FPoint(-d.y, d.x) * 0.2f);
    path.addKey(b);
    path.CalculateGradient(false);
    // For 250 pixels: 0.85 s arcing, 0.55 s otherwise.
    flightDuration = arcing ? d.Length() * 0.7f / 500.0f + 0.5f : d.Length() * 0.5f / 500.0f + 0.3f;
    flightTime = 0.0f;
    targetRow = toRow;
    targetCol = toCol;
    flying = true;
}

void MosaicCell::StartHintShake()
{
    hinting = true;
    hintTime = 0.0f;
    hintLift.Clear();
    const float liftKeys[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    for (int k = 0; k < 5; ++k)
        hintLift.AddKey(static_cast<float>(k) * 0.25f, liftKeys[k]);
    hintLift.CalculateGradient(false);

    const float s = math::RandFraction() < 0.5f ? -1.0f : 1.0f;
    hintAngle.Clear();
    hintAngle.AddKey(0.0f, 0.0f);
    for (int k = 0; k < 9; ++k) {
        // Keys lie 0.08 apart and shift by at most 0.02 each, so their times keep rising.
        const float time = 0.16f + 0.08f * static_cast<float>(k) + U(-0.02f, 0.02f);
        const float swing = (k % 2 == 0) ? -7.0f * s : 7.0f * s;
        hintAngle.AddKey(time, U(-0.5f, 0.5f) + swing);
    }
    hintAngle.AddKey(0.88f + U(-0.02f, 0.02f), 3.5f * s);
    hintAngle.AddKey(1.0f, 0.0f);
    hintAngle.CalculateGradient(false);
}

void MosaicCell::Update(float dt)
{
    if (turning) {
        turnElapsed += dt;
        if (turnElapsed > turnTime) {
            quarterTurns = (quarterTurns + 1) % 4;
            turning = false;
            turnElapsed = 0.0f;
        }
    }
    if (placed && placeGlow < 1.0f)
        placeGlow = std::fmin(1.0f, placeGlow + dt / placeGlowTime);
    swayClock += dt;
    if (liftState == 1) {
        liftClock += dt;
        lift += dt / liftTime;
        if (lift > 1.0f) {
            lift = 1.0f;
            liftState = 0;
        }
    } else if (liftState == 2) {
        liftClock += dt;
        lift -= dt / liftTime;
        if (lift < 0.0f) {
            lift = 0.0f;
            liftState = 0;
        }
    }
    if (lift > 0.0f)
        liftClock += dt;
    if (hinting) {
        hintTime += dt / 1.8f;
        if (hintTime > 1.0f)
            hinting = false;
    }
    if (moving && !flying) {
        // waitTime starts at 0, so it must be set before moving is.
        waitElapsed += dt / waitTime;
        if (waitElapsed > 1.0f) {
            moving = false;
            StartFlight(moveStart, moveEnd, targetRow, targetCol, true);
        }
    }
    if (flying) {
        flightTime += dt / flightDuration;
        if (flightTime >= 1.0f) {
            flightTime = 1.0f;
            row = targetRow;
            col = targetCol;
            lift = 0.0f;
            liftState = 0;
            flying = false;
        }
    }
}
