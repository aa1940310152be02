#pragma once
// A line bonus: flames sweep out from one square, a cell at a time in each
// direction, breaking ice and walls, hitting earth, throwing off the chips
// they meet and setting off the bonuses in their way; the bonus picture
// turns and fades at the start square for a second.

#include <set>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/field/controllers/FieldControllerKind.h"

class ParticleEffect;

class LineBonus : public FieldControllerKind {
public:
    static constexpr std::uint32_t kMaxDirections = 8;
    static constexpr std::uint32_t kMaxRefillColumns = 200;

    struct Direction {
        int col = 0, row = 0;
        int dx = 0, dy = 0;
        bool finished = false;
        float progress = 0;
        float stepSpeed = 5;
        // Kept only while the effects container reports it alive.
        ParticleEffect* flame = nullptr;
        int sprite = 0;
        // Cells left plus one.
        int remaining = 0;
    };

    LineBonus(int range, GameField* field, int pictureA, int pictureB, int col, int row);
    explicit LineBonus(GameField* field);

    void AddDirection(int dx, int dy, int sprite);

    void DrawPass2() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;

    IPoint start;
    std::vector<Direction> directions;
    std::set<int> refillColumns;
    float angle = 0;
    SplinePath<float> alphaCurve, scaleCurve;
    float totalTime = 0;
    int pictureA = 0, pictureB = 0;
    int range = 0;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    void BuildCurves();
    void StartFlame(Direction& direction);
    ParticleEffect* LiveFlame(Direction& direction);
    void EnterCell(const Direction& direction);
};
