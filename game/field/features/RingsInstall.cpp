/*
 * Registers a creator that builds a new rings collection for the field it is given and passes on
 * ownership.
 */
#include "game/field/features/RingsInstall.h"

#include <memory>

#include "game/field/FieldServices.h"
#include "game/field/features/RingsPuzzles.h"

void InstallRingsPuzzles(FieldServices& services)
{
    services.features.RingsPuzzles = [](GameField* field) -> std::unique_ptr<FieldFeatureCollection> {
        return std::make_unique<RingsPuzzles>(field);
    };
}
