#pragma once
// Rich texts read the game's properties for the object's life, as the game's
// start-up has them do; the source before it comes back after.

#include <utility>

#include "game/state/IGameInfo.h"
#include "gui/TextMarkup.h"

namespace testsupport {

class PropertyTexts {
public:
    PropertyTexts() : previous_(SetTextPropertySource(&IGameInfo::InstanceProperty)) {}
    ~PropertyTexts() { SetTextPropertySource(std::move(previous_)); }
    PropertyTexts(const PropertyTexts&) = delete;
    PropertyTexts& operator=(const PropertyTexts&) = delete;

private:
    TextPropertySource previous_;
};

}  // namespace testsupport
