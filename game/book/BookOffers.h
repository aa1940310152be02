#pragma once
// What the book library offers the game's start-up: its widget creators.

#include "app/TypeRegistration.h"

Core::TypeOffers<Core::WidgetFactory> BookWidgetOffers();
