/*
 * Stores a factory that makes a new blocks container, owned by its caller, for the field passed
 * in.
 */
#include "game/field/features/BlocksInstall.h"

#include <memory>

#include "game/field/FieldServices.h"
#include "game/field/features/BlocksPuzzles.h"

void InstallBlocksPuzzles(FieldServices& services)
{
    services.features.BlocksPuzzles = [](GameField* field) -> std::unique_ptr<FieldFeatureCollection> {
        return std::make_unique<BlocksPuzzles>(field);
    };
}
