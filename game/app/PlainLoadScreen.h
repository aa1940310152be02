#pragma once
// The load screen of the inline loading: each step takes the waiting window
// events and, at most every 0.05 s, presents the screen's layers.

#include "foundation/Timer.h"
#include "render/LoadScreen.h"

#include <functional>
#include <memory>

namespace Core {
class Application;
}

class PlainLoadScreen : public Core::LoadScreen {
public:
    explicit PlainLoadScreen(Core::Application& application);
    void Start() override;
    void Step() override;

    int GetPresentedCount() const { return presented_; }

private:
    Core::Application& application_;
    Timer sinceDrawn_;
    int presented_ = 0;
};

// Makes the inline path's load screen; until a load-screen kind of the game
// fills it, a PlainLoadScreen.
using LoadScreenFactory = std::function<std::unique_ptr<Core::LoadScreen>(Core::Application&)>;
void SetInlineLoadScreenFactory(LoadScreenFactory factory);
std::unique_ptr<Core::LoadScreen> MakeInlineLoadScreen(Core::Application& application);
