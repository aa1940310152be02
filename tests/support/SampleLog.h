#pragma once
// The sample's log as the runs of other screens check it: without the main
// menu's line for the item "wizard", which the sample does not have yet. The
// menu logs each missing piece as an error; the runs look for errors of their
// own screens.

#include <string>

namespace testsupport {

inline std::string WithoutAwaitedMenuPieces(std::string log)
{
    static const char* const kAwaited[] = {"MainMenu: no item \"wizard\""};
    for (const char* line : kAwaited)
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line)) {
            // The whole entry, from the end of the one before to its own end.
            const std::size_t before = log.rfind("<BR>", at);
            const std::size_t start = before == std::string::npos ? 0 : before + 4;
            const std::size_t end = log.find("<BR>", at);
            log.erase(start, (end == std::string::npos ? log.size() : end + 4) - start);
        }
    return log;
}

}  // namespace testsupport
