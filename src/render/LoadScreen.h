#pragma once

namespace Core {

// What the game shows while resources load. The application calls Start before
// its preload script and Step whenever a resource was loaded; Step may pump
// window messages and draw a frame.
class LoadScreen {
public:
    virtual ~LoadScreen() = default;
    virtual void Start() = 0;
    virtual void Step() = 0;
};

}  // namespace Core
