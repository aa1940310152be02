#pragma once
// The level's start: the map slides along the energy's way, fades and zooms
// into the field, the squares and the game screen come in, the menu shows,
// and the tasks and scripts hear that the game has started.

#include <vector>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"
#include "game/field/controllers/FieldControllerKind.h"

struct StartLevelSettings;

class MoveFieldOnStart : public FieldControllerKind {
public:
    MoveFieldOnStart(GameField* field, bool stay);

    // The energy's way from the source down the receiver distance map, cell centres.
    static std::vector<FPoint> EnergyWay(const GameField& field);

    bool hintsSent = false;
    bool skip = false;
    bool faerieShown = false;
    bool stay = false;
    FPoint zoomCentre;
    float mapCellSize = 32;
    FPoint slideTarget;
    float clockFactor = 1;
    SplinePath<float> cameraX, cameraY, pathX, pathY;

protected:
    void Step(float dt) override;
    bool Done() override;

private:
    const StartLevelSettings& Settings() const;
    // The path's end (or a point of it) with the magnifier's correction.
    FPoint PathAt(float t) const;
    FPoint Corrected(const FPoint& p) const;
    void ShowMenu(bool visible);
    static bool CurrentFaerieShown();
};
