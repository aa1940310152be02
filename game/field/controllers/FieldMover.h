#pragma once
// Scrolls the field's view to its camera target, bending towards each new
// target as it moves.

#include <vector>

#include "foundation/Vector3.h"
#include "game/field/controllers/FieldControllerKind.h"

class FieldMover : public FieldControllerKind {
public:
    FieldMover(GameField* field, float speed);

    struct Segment {
        math::Vector3 from, to;
        float progress = 0;
    };
    math::Vector3 lastTarget;
    std::vector<Segment> segments;
    std::vector<float> blends;
    bool finished = false;
    bool frozen = false;
    float elapsed = 0;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    math::Vector3 Target() const;
    math::Vector3 View() const;
};
