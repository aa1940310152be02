#pragma once
// The reshuffle's flying chip and the hint of a possible chain.

#include <vector>

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "foundation/Vector3.h"
#include "game/field/controllers/FieldControllerKind.h"

class Square;

class ReshuffleChipNew : public FieldControllerKind {
public:
    ReshuffleChipNew(int newChip, GameField* field, float delay, int col, int row);
    explicit ReshuffleChipNew(GameField* field);

    void DrawPass2() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    float switchTime = 0.8f;
    int alpha = 0;
    int newChip = -1;
    IPoint cell;
    math::Vector3 startOffset;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    void BuildPath();
    Square* Target() const;
    // The eased time of the flight, time capped at 1.
    float Eased() const;
    SplinePath<float> pathX, pathY;
};

class ShowMaybeMove : public FieldControllerKind {
public:
    ShowMaybeMove(const std::vector<IPoint>& cells, GameField* field, bool autoEnd);

    void DrawPass2() override;

    std::vector<IPoint> cells;
    std::vector<int> chips;
    float duration = 8;
    float intensity = 0;
    float fade = 0.2f;
    bool autoEnd = true;
    int colour = -1;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    bool Changed() const;
};
