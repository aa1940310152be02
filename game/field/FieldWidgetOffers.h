#pragma once
// The field's widget types, for the application's registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> FieldWidgetOffers();
