/*
 * Registers two creators in the field's services; each call of a creator hands the caller a newly
 * made object that it owns.
 */
#include "game/field/features/ReceiverAndBombInstall.h"

#include "game/field/FieldServices.h"
#include "game/field/features/BombFields.h"
#include "game/field/features/EnergyReceiver.h"

void InstallReceiversAndBombs(FieldServices& services)
{
    services.EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new EnergyReceiver); };
    services.features.BombFields = [](GameField* field) {
        return std::unique_ptr<FieldFeatureCollection>(new BombFields(field));
    };
}
