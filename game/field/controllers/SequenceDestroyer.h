#pragma once
// Destroys a completed chain square by square, twenty a second: hits the
// earth and ice, takes the chips away, refills the columns the chain has
// left, draws a glowing trail along it and, for a long chain, sets off the
// bomb at its last square once the chain is done.

#include <vector>

#include "foundation/IPoint.h"
#include "game/field/controllers/FieldControllerKind.h"
#include "particles/SplineTrail.h"

class SequenceDestroyer : public FieldControllerKind {
public:
    static constexpr std::uint32_t kMaxChain = 40000;

    SequenceDestroyer(const std::vector<IPoint>& chainCells, GameField* field);
    explicit SequenceDestroyer(GameField* field);

    void DrawPass2() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    std::vector<IPoint> chain;
    std::vector<IPoint> fullChain;
    SplineTrail trail;
    float trailProgress = 0.1f;
    float trailSpeed = 0;
    int longChainLevel = 0;
    IPoint lastSquare{-1, -1};
    bool exploded = false;
    bool chainEmpty = false;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    void BuildTrail();
    void ProcessSquare();
};
