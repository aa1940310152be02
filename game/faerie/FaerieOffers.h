#pragma once
// What the faerie library offers the game's start-up: its widget creators and
// its script steps.

#include <string>

#include "app/TypeRegistration.h"

struct lua_State;

Core::TypeOffers<Core::WidgetFactory> FaerieWidgetOffers();

// "DebuggingFaerie" and the class "Faerie".
void RegisterFaerieScriptClass(lua_State* L);
// The global "<element>_faerie": a reference to the faerie of that element
// (nil while there is none); the script never owns her.
void RegisterFaerieGlobal(lua_State* L, const std::string& element);
