#pragma once
// The widget types the editors offer to the game's registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> EditorWidgetOffers();
