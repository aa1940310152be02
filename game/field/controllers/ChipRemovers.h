#pragma once
// The chip-removal effects of a chain and of breaks: a chip shrinking and
// fading on its square, a chip thrown off its square, and the delayed hit of
// one square (the source opener).

#include <string>

#include "foundation/FRect.h"
#include "foundation/IPoint.h"
#include "foundation/Vector3.h"
#include "game/field/controllers/FieldControllerKind.h"

namespace Game {

class ChipRemover : public FieldControllerKind {
public:
    ChipRemover(float x, float y, float z, int chipCode, float delay, const std::string& effectName, float effectTime,
                GameField* field);
    // For the state file.
    explicit ChipRemover(GameField* field);

    void DrawPass1() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    // The picture of a chip code, and whether it has one (codes 0 .. 33).
    static bool PictureOf(int chip, std::string& texture, FRect& uv);

    math::Vector3 position;
    int chip = -1;
    FRect uv;
    std::string effect;
    bool effectStarted = false;
    float effectTime = 0;

protected:
    void Step(float dt) override;
};

class ChipExplodeRemover : public FieldControllerKind {
public:
    ChipExplodeRemover(const IPoint& square, float x, float y, float z, float vx, float vy, GameField* field);
    explicit ChipExplodeRemover(GameField* field);

    void DrawPass2() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    math::Vector3 position;
    int chip = -1;
    float velocityX = 0, velocityY = 0;
    FRect uv;
    float angle = 0;
    float spin = 0;
    float fade = 0;

protected:
    void Step(float dt) override;
};

}  // namespace Game

class DelayDestroySquare : public FieldControllerKind {
public:
    DelayDestroySquare(float delay, GameField* field, bool pieces, int col, int row);
    explicit DelayDestroySquare(GameField* field);

    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    int col = 0, row = 0;
    bool pieces = false;

protected:
    void Step(float dt) override;
};
