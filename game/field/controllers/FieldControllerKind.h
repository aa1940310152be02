#pragma once
// What every kind of field controller shares: the script lock around its
// update and its check (the manager runs them outside the screen's guard,
// while a loader script may touch the field under that lock), a field that
// went first, the common time rule, and the pictures and checks of records.

#include <string>

#include "foundation/FRect.h"
#include "foundation/Vector3.h"
#include "game/field/FieldState.h"
#include "game/field/GameFieldController.h"

namespace Render {
class Texture;
}

class FieldControllerKind : public GameFieldController {
public:
    using GameFieldController::GameFieldController;

    // Locked; nothing once the field is gone.
    void Update(float dt) final;
    // Locked; true once the field is gone.
    bool IsFinished() final;

protected:
    // The common time rule: the time runs at the speed.
    virtual void Step(float dt) { time += speed * dt; }
    virtual bool Done() { return time >= 1; }

    // The field's picture by id, else the resource manager's; null when neither has it.
    Render::Texture* Picture(const std::string& id) const;
};

// Record checks: a cell on the board, a chip code, a finite float, a speed that
// runs, a place on or near the board.
namespace fieldrecord {
constexpr int kMaxCell = 199;
// Pixels: twice the board's side, as far as the blocks' slides may reach.
constexpr float kMaxReach = 2.0f * (kMaxCell + 1) * 44;
bool CellOk(int col, int row);
bool ChipOk(int chip);
bool Finite(float value);
bool SpeedOk(float value);
// Finite and at most kMaxReach from the board's corner, each coordinate.
bool NearBoard(float value);
bool NearBoard(const math::Vector3& p);
// Fails the reader (and answers false) when `ok` is false.
bool Check(FieldStateReader& in, bool ok);
}  // namespace fieldrecord
