/*
 * Sets the services' TubesPuzzles slot to a function that builds a new TubesPuzzles for the field
 * it is given.
 */
#include "game/field/features/TubesInstall.h"

#include <memory>

#include "game/field/FieldServices.h"
#include "game/field/features/TubesPuzzles.h"

void InstallTubesPuzzles(FieldServices& services)
{
    services.features.TubesPuzzles = [](GameField* field) -> std::unique_ptr<FieldFeatureCollection> {
        return std::make_unique<TubesPuzzles>(field);
    };
}
