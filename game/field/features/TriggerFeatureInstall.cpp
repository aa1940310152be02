/*
 * Registers four field features by storing, in each slot of the services' creators, a pointer to a
 * Make instance that builds the feature for a given field; nothing is built until a slot is
 * called. ClickMessageEdit is offered separately, under its name, to the widget factory.
 */
#include "game/field/features/TriggerFeatureInstall.h"

#include "game/field/FieldServices.h"
#include "game/field/features/ClickMessageEdit.h"
#include "game/field/features/EnergySpeedFields.h"
#include "game/field/features/LuaFields.h"
#include "game/field/features/PreInstalledChips.h"
#include "game/field/features/SnapGadgets.h"

namespace {

template <class T>
std::unique_ptr<FieldFeatureCollection> Make(GameField* field)
{
    return std::make_unique<T>(field);
}

}  // namespace

void InstallTriggerFeatures(FieldServices& services)
{
    FieldFeatureCreators& make = services.features;
    make.SnapGadgets = &Make<SnapGadgets>;
    make.PreInstalledChips = &Make<PreInstalledChips>;
    make.EnergySpeedFields = &Make<EnergySpeedFields>;
    make.LuaFields = &Make<LuaFields>;
}

Core::TypeOffers<Core::WidgetFactory> FeatureWidgetOffers()
{
    using F = Core::WidgetFactory;
    return {{"ClickMessageEdit", &F::Make<ClickMessageEdit>}};
}
