#pragma once
// The quest screen's widget type, for the application's registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> QuestScreenOffers();
