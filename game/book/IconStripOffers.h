#pragma once
// The widget types of the book's icon strips.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> IconStripWidgetOffers();
