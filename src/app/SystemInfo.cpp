/*
 * Builds the system lines and memory figures from uname and two /proc files. MemoryLine reads the
 * whole meminfo text and hands it to MemoryLineFrom, which needs no file itself.
 * RecentWorkingSetBytes puts a one-second cache in front of WorkingSetBytes. A source that cannot
 * be read shows up as "unknown" or 0, not as an error.
 */
#include "app/SystemInfo.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/utsname.h>

namespace Core {
namespace {

// The colon is part of the match, so a longer name with the same start does not count. Blanks are
// skipped while the value is still 0, and the first non-digit after the number ends it: "MemTotal:
// 2048 kB" gives 2048.
long long FieldKiB(const std::string& meminfo, const std::string& name)
{
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        long long value = 0;
        for (std::size_t i = name.size() + 1; i < line.size(); ++i) {
            const char c = line[i];
            if (c >= '0' && c <= '9')
                value = value * 10 + (c - '0');
            else if (value != 0 || (c != ' ' && c != '\t'))
                break;
        }
        return value;
    }
    return 0;
}

}  // namespace

std::string OperatingSystemLine()
{
    utsname names{};
    if (uname(&names) != 0) return "OS: unknown";
    return std::string("OS: ") + names.sysname + " " + names.release;
}

std::string MemoryLineFrom(const std::string& meminfo)
{
    return "Memory: " + std::to_string(FieldKiB(meminfo, "MemTotal")) + "K total, " +
           std::to_string(FieldKiB(meminfo, "MemAvailable")) + "K free";
}

std::string MemoryLine()
{
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    text << file.rdbuf();
    return MemoryLineFrom(text.str());
}

std::string UsedMemoryText(std::uint64_t bytes)
{
    const std::uint64_t kilobytes = bytes / 1024;
    const std::uint64_t megabytes = kilobytes / 1024;
    // The remainder runs from 0 to 1023 and is padded to at least three digits: 5300000 bytes are
    // 5175K, which splits into 5 and 55 and reads "5 055K".
    std::string rest = std::to_string(kilobytes - megabytes * 1024);
    if (rest.size() < 3) rest.insert(0, 3 - rest.size(), '0');
    return "Used memory: " + std::to_string(megabytes) + " " + rest + "K";
}

std::uint64_t WorkingSetBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    static const std::string kKey = "VmRSS:";
    while (std::getline(status, line)) {
        if (line.compare(0, kKey.size(), kKey) != 0) continue;
        const char* first = line.data() + kKey.size();
        const char* last = line.data() + line.size();
        while (first < last && (*first == ' ' || *first == '\t')) ++first;
        std::uint64_t kilobytes = 0;
        // from_chars accepts no leading blanks, hence the skip before it, and it stops by itself
        // at the unit after the digits.
        if (std::from_chars(first, last, kilobytes).ec != std::errc()) return 0;
        return kilobytes * 1024;
    }
    return 0;
}

std::uint64_t RecentWorkingSetBytes()
{
    static std::mutex mutex;
    static std::uint64_t bytes = 0;
    static std::chrono::steady_clock::time_point readAt;
    static bool read = false;
    std::lock_guard<std::mutex> lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    // The flag forces the first reading whatever the clock shows. A failed reading's 0 is kept for
    // the second as well.
    if (!read || now - readAt >= std::chrono::seconds(1)) {
        bytes = WorkingSetBytes();
        readAt = now;
        read = true;
    }
    return bytes;
}

}  // namespace Core
