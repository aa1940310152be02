#pragma once
// The system lines of the log at start-up.

#include <string>

namespace Core {

// "OS: " with the system's name and release.
std::string OperatingSystemLine();
// "Memory: <total>K total, <available>K free" from /proc/meminfo.
std::string MemoryLine();
// The same from a meminfo text; 0 for a field it lacks.
std::string MemoryLineFrom(const std::string& meminfo);

}  // namespace Core
