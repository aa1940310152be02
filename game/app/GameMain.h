#pragma once
// The program's whole run: the single-instance check, the settings, the data
// folder, the log and the player file, the graphics check, the application
// with its window sized for the desktop, the main loop, and the save and
// shutdown at the end.

#include "foundation/IPoint.h"

#include <string>

// argv[1 ..] joined by single spaces.
std::string JoinCommandLine(int argc, const char* const* argv);

// The window width for a display mode of w x h: the 600-high window keeps
// the display's shape, from 800 to 1116 wide.
int WindowWidthForDisplay(int width, int height);
// ((width - 800) / 2, 0).
IPoint LayerOffsetForWidth(int width);

// Returns the process's exit code.
int GameMain(const std::string& commandLine);
