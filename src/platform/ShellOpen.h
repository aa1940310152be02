#pragma once
// Hands documents and web addresses to the desktop (xdg-open), and starts
// programs of the installation.

#include <cstddef>
#include <string>

namespace Platform {

// Opens an existing regular file or an http/https address with the desktop's
// handler, without a shell. False (logged) for anything else or when the
// handler cannot be started.
bool OpenWithDesktop(const std::string& target);

// The one rule for addresses handed to the desktop: "http://" or "https://"
// (scheme in any letter case), a non-empty host, no blank, control byte or
// NUL, at most kMaxWebAddressLength bytes.
constexpr std::size_t kMaxWebAddressLength = 2048;
bool IsWebAddress(const std::string& target);

// The "URL=" value of the "[InternetShortcut]" section of a shortcut file's
// text (section and key in any letter case, blanks around names and value
// dropped, CR LF or LF line ends), or "" when there is none. The value is not
// checked: that is IsWebAddress's job.
std::string InternetShortcutAddress(const std::string& text);

// Whether OpenWithDesktop would pass the target on.
bool IsOpenableTarget(const std::string& target);

// Starts an existing, executable regular file as a program of its own, with
// the path as its only argument and no shell, and does not wait for it. False
// (logged) for anything else or when it cannot be started.
bool StartProgram(const std::string& path);

}  // namespace Platform
