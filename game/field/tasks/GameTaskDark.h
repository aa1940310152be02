#pragma once
// "TutorialDark": darkens the screen and lets a pulsing mask point at a spot;
// the scripts hear when it is ready and every press, and hide it with
// "HideDarkTask".

#include "foundation/IPoint.h"
#include "game/field/tasks/GameTask.h"

namespace Render {
class Texture;
}

class GameTaskDark : public GameTask {
public:
    explicit GameTaskDark(const rapidxml::xml_node<char>& element);

    void Start() override;
    bool Update(float dt) override;
    void DrawShade() override;
    void Draw() override;
    bool IsFinished() override { return finished; }
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    bool PausesField() override { return paused; }

    bool maskClick = false;
    bool paused = false;
    IPoint maskPosition;
    Render::Texture* mask = nullptr;
    bool finished = false;
    float alpha = 0;
    float darkness = 0;
    int state = 0;  // 0 showing, 1 hiding, 2 done
};

// "WaitStopEnergy": finished once the field reports that its energy stopped.
class GameTaskWaitStopEnergy : public GameTask {
public:
    using GameTask::GameTask;

    void Start() override { finished = false; }
    bool Update(float) override { return finished; }
    bool IsFinished() override { return finished; }
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint&) override { return false; }
    bool PausesField() override { return false; }

    bool finished = false;
};
