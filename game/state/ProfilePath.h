#pragma once

#include <string>

// The one builder of a profile's file paths: folder + unique name + suffix,
// as "<save folder>/UN3_state.bin". A unique name that is empty, "." or "..",
// or holds '/', '\' or a NUL byte would leave the folder: it is logged and ""
// comes back, and the caller touches no file.
std::string ProfileFilePath(const std::string& folder, const std::string& uniqueName, const std::string& suffix);

// The folder and the name joined by one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);
