#pragma once

#include <string>

// The log package made at exit: the save folder (player file, logs,
// statistics) packed into "log.zip" for the player to send in.

// "<documents folder>Korvane Entertainment/Vantorel/log.zip".
std::string LogZipPath();

// Every regular file below the folder, under its name relative to it, packed
// into a zip written through the safe write. False (logged) on failure.
bool WriteFolderZip(const std::string& folder, const std::string& zipPath);

// Creates the zip's folder and writes LogZipPath() from the save folder.
bool PackFolderIntoLogZip(const std::string& saveFolder);
