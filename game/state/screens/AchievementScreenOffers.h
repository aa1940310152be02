#pragma once
// The achievements screen's widget types, for the application's registration.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> AchievementScreenOffers();
