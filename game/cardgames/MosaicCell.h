#pragma once
// One piece of the mosaic: the cell it stands in and the one it belongs to,
// its quarter turns, and the lift, turn, hint shake and flight it may be in.

#include "foundation/FPoint.h"
#include "foundation/KeySpline.h"
#include "foundation/SplinePath.h"

namespace Render {
class Texture;
}

struct MosaicCell {
    float turnTime = 0.2f;
    float placeGlowTime = 0.9f;
    int row = 0;
    int col = 0;
    float wobblePhase = 0.0f;
    float liftTime = 0.4f;
    int quarterTurns = 0;
    int homeRow = 0;
    int homeCol = 0;
    float turnElapsed = 0.0f;
    bool turning = false;
    bool placed = false;
    float placeGlow = 0.0f;
    bool drawn = false;
    bool hoveredFlag = false;
    float swayClock = 0.0f;
    Render::Texture* frame = nullptr;
    int liftState = 0;  // 0 still, 1 lifting, 2 dropping
    float lift = 0.0f;
    float liftClock = 0.0f;
    bool hinting = false;
    float hintTime = 0.0f;
    KeySpline hintLift;
    KeySpline hintAngle;
    // The scatter move: lifted, waiting, then an arcing flight.
    bool moving = false;
    float waitElapsed = 0.0f;
    float waitTime = 0.0f;
    MosaicCell* other = nullptr;
    FPoint moveStart;
    FPoint moveEnd;
    // The flight to the target cell along path.
    bool flying = false;
    float flightTime = 0.0f;
    float flightDuration = 1.0f;
    int targetRow = 0;
    int targetCol = 0;
    SplinePath<FPoint> path;

    bool IsInPlace() const { return row == homeRow && col == homeCol && quarterTurns == 0; }
    bool IsAtHome() const { return row == homeRow && col == homeCol; }
    // Lifting over liftTime, with a new wobble phase.
    void StartLift();
    void StartDrop();
    // From a to b, lower-left corners of the cells, towards the target cell.
    void StartFlight(const FPoint& a, const FPoint& b, int toRow, int toCol, bool arcing);
    void StartHintShake();
    void Update(float dt);
};
