#include "app/SystemInfo.h"


#include <fstream>
#include <sstream>
#include <sys/utsname.h>

namespace Core {
namespace {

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

}  // namespace Core
