#pragma once
// The type creators the game's widget kit offers to the application's
// registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> WidgetKitWidgetOffers();
Core::TypeOffers<Core::ControllerFactory> WidgetKitControllerOffers();
