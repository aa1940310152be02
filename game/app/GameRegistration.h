#pragma once
// The game's registration lists and the engine slots that libraries above the
// application library fill: widget type offers, script registrars and the
// screen-lock query of the script-lock guard.

#include "app/TypeRegistration.h"

// The game's own widget and controller types built so far.
Core::TypeOffers<Core::WidgetFactory> GameWidgetOffers();
Core::TypeOffers<Core::ControllerFactory> GameControllerOffers();

struct FieldServices;
// What the match-3 field reaches of the subsystems above it.
void FillFieldServices(FieldServices& services);

// Fills the slots; calling it again fills them the same way.
void FillGameScriptRegistrars();
