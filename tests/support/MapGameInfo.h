#pragma once
// A property store whose "local:" values come from a plain map, as the game
// answers them from the active player; the other scopes are the real store.

#include <map>
#include <string>

#include "game/state/IGameInfo.h"

namespace testsupport {

class MapGameInfo : public IGameInfo {
public:
    std::string GetLocalProperty(const std::string& name, const std::string& fallback) override
    {
        const auto found = local.find(name);
        return found == local.end() ? fallback : found->second;
    }
    void SetLocalProperty(const std::string& name, const std::string& value) override { local[name] = value; }

    std::map<std::string, std::string> local;
};

}  // namespace testsupport
