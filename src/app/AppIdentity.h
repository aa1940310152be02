#pragma once

#include <string>

// The application's identity: constant texts shared by start-up, the main
// window, the player file and the single-instance guard. Header-only except
// for the window title, so the platform layer can read them without linking
// the application library.
namespace Core {

inline constexpr const char kProductTitle[] = "Vantorel";
inline constexpr const char kWindowClassName[] = "VantorelWindowClass";
inline constexpr const char kRegistryKey[] = "Software\\Korvane Entertainment\\Vantorel";

// Written as the player file's root "version" and compared at start-up.
inline constexpr const char kPlayerFileVersion[] = "Vantorel 30.09.2008";

// Fixed in every build so that two copies of the game find each other.
inline constexpr const char kInstanceGuid[] = "B64E04A4-5333-4DFF-AFB7-527DF1CD78BD";
inline constexpr const char kSingleInstanceName[] = "Vantorel-B64E04A4-5333-4DFF-AFB7-527DF1CD78BD";

// Title of the main window: the product title until start-up replaces it
// with the settings' "app_name".
std::string& WindowTitle();

}  // namespace Core
