#pragma once
// The energy-speed fields, Lua fields, pre-installed chips and snap gadgets
// as the field's feature collections, and the Lua fields' text editor widget.

#include "app/TypeRegistration.h"

struct FieldServices;

void InstallTriggerFeatures(FieldServices& services);
Core::TypeOffers<Core::WidgetFactory> FeatureWidgetOffers();
