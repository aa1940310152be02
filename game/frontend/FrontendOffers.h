#pragma once
// The widget types the front end offers to the game's registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> FrontendWidgetOffers();
