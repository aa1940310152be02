#pragma once

#include "app/TypeRegistration.h"

namespace GUI {

// The creators of the engine's widget types this library builds, for
// Core::RegisterEngineTypes.
Core::TypeOffers<Core::WidgetFactory> WidgetTypeOffers();

}  // namespace GUI
