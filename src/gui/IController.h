#pragma once

#include <string>

// The base of objects that do something over several frames and then end.
// The controller manager advances each once per frame and deletes it in the
// pass in which it reports that it has finished.
class IController
{
public:
    IController() = default;
    explicit IController(std::string controllerName) : name(std::move(controllerName)) {}
    virtual ~IController() = default;

    IController(const IController&) = delete;
    IController& operator=(const IController&) = delete;

    // dt in seconds.
    virtual void Update(float dt) = 0;
    virtual bool IsFinished() = 0;

    std::string name = "noname";
    // Time or progress, kept by the derived controller.
    float time = 0.0f;
    // Set by the manager (a kill by name, or IsFinished): deleted at its next pass.
    bool finished = false;
    bool paused = false;
};
