#pragma once
// The system lines of the log at start-up, and the process's memory as the
// script function "GetMemSize" and the developer overlay show it.

#include <cstdint>
#include <string>

namespace Core {

// "OS: " with the system's name and release.
std::string OperatingSystemLine();
// "Memory: <total>K total, <available>K free" from /proc/meminfo.
std::string MemoryLine();
// The same from a meminfo text; 0 for a field it lacks.
std::string MemoryLineFrom(const std::string& meminfo);

// "Used memory: <M> <RRR>K" of a working set of that many bytes.
std::string UsedMemoryText(std::uint64_t bytes);
// The process's resident set size in bytes; 0 when it cannot be read.
std::uint64_t WorkingSetBytes();
// The same, read again only when a second has passed since the last reading:
// for the developer overlays, which show it every frame.
std::uint64_t RecentWorkingSetBytes();

}  // namespace Core
