#pragma once
// Hands documents and web addresses to the desktop (xdg-open), and starts
// programs of the installation.

#include <string>

namespace Platform {

// Opens an existing regular file or an http/https address with the desktop's
// handler, without a shell. False (logged) for anything else or when the
// handler cannot be started.
bool OpenWithDesktop(const std::string& target);

// An "http://" or "https://" address (letter case ignored).
bool IsWebAddress(const std::string& target);

// Whether OpenWithDesktop would pass the target on.
bool IsOpenableTarget(const std::string& target);

// Starts an existing, executable regular file as a program of its own, with
// the path as its only argument and no shell, and does not wait for it. False
// (logged) for anything else or when it cannot be started.
bool StartProgram(const std::string& path);

}  // namespace Platform
