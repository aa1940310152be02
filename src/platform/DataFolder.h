#pragma once
// The per-user data folder: player file, log, screenshots, crash dumps.

#include <string>

namespace Platform {

// $VANTOREL_DATA_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) followed
// by "Korvane Entertainment/Vantorel". Always ends with '/'.
std::string GetUserDataFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else its line in
// "user-dirs.dirs" of the config folder, else ~/Documents. Always ends with '/'.
std::string GetUserDocumentsFolder();

// The per-user configuration folder: $XDG_CONFIG_HOME (or ~/.config) followed
// by "Korvane Entertainment/Vantorel". Always ends with '/'.
std::string GetUserConfigFolder();

// Creates the data folder (private to the user) with "ScreenShots", "Log",
// "Log/CommonLog" and "CRASHDUMP" in it. Existing folders are passed over;
// false when one of them is still missing afterwards.
bool CreateDataFolders(const std::string& dataFolder);

}  // namespace Platform
