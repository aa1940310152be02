/*
 * Stores a factory, so the barriers are built when it is called, for the field given.
 */
#include "game/field/features/BarriersInstall.h"

#include <memory>

#include "game/field/FieldServices.h"
#include "game/field/features/Barriers.h"

void InstallBarriers(FieldServices& services)
{
    services.features.Barriers = [](GameField* field) -> std::unique_ptr<FieldFeatureCollection> {
        return std::make_unique<Barriers>(field);
    };
}
