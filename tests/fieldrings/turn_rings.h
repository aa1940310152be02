#pragma once
// Plays the sample "features" level's rings puzzle as a player would: drags
// its outer ring a quarter turn with the mouse, then waits for it to lock.

#include <cmath>

#include "field/harness/PlayHarness.h"
#include "game/field/GameField.h"
#include "game/field/features/RingsPuzzles.h"

namespace ringstest {

inline RingsPuzzles* Rings(GameField& field)
{
    return dynamic_cast<RingsPuzzles*>(field.features[GameField::kRingsPuzzles].get());
}

// The screen point of a point of the field in pixels from the puzzle's
// centre square, at the field's scroll of the moment.
inline IPoint ScreenPoint(fieldharness::PlayHarness& game, const RingsPuzzle& puzzle, float dx, float dy)
{
    const IPoint c = game.SquarePoint(puzzle.x, puzzle.y);
    const IPoint ex = game.SquarePoint(puzzle.x + 1, puzzle.y) - c, ey = game.SquarePoint(puzzle.x, puzzle.y + 1) - c;
    return IPoint(c.x + static_cast<int>(std::lround((ex.x * dx + ey.x * dy) / 44.0f)),
                  c.y + static_cast<int>(std::lround((ex.y * dx + ey.y * dy) / 44.0f)));
}

// Drags the last ring of the first puzzle a quarter turn, while the view
// rests, until the puzzle is solved; true once it is.
inline bool TurnRingsIntoPlace(fieldharness::PlayHarness& game)
{
    GameField* field = game.Field();
    RingsPuzzles* rings = field ? Rings(*field) : nullptr;
    if (!rings || rings->Puzzles().empty())
        return false;
    const RingsPuzzle& puzzle = *rings->Puzzles().front();
    if (!game.RunUntil([&] { return puzzle.visible; }, 5))
        return false;
    const float reach = 22.0f * static_cast<float>(puzzle.rings.size() - 1) + 11.0f;
    auto at = [&](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        return ScreenPoint(game, puzzle, reach * std::cos(a), reach * std::sin(a));
    };
    for (int attempt = 0; attempt < 4 && !puzzle.solved; ++attempt) {
        // A press lands where it was aimed only while the view stands still.
        FPoint last = field->scroll;
        int still = 0;
        game.RunUntil(
            [&] {
                still = field->scroll == last ? still + 1 : 0;
                last = field->scroll;
                return still >= 10;
            },
            10);
        game.MoveMouse(at(45));
        game.Press(at(45));
        for (int step = 1; step <= 12; ++step) {
            game.MoveMouse(at(45.0f + 7.5f * static_cast<float>(step)));
            game.Frames(2);
        }
        game.Frames(10);
        game.Release(at(135));
        game.Frame();
        if (rings->grabbedRing != -1)
            game.Release(at(135));
        game.RunUntil([&] { return puzzle.solved; }, 3);
    }
    return puzzle.solved;
}

}  // namespace ringstest
