#pragma once
// The field's tutorials: a darkened screen with a window over the cells of a
// demonstrated chain, where only the next cell of that chain may be pressed.
// "Tutorial" has four fixed cells; "Tutorial2" reads its cells, window,
// press mode and pointer effect from the task list.

#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/field/tasks/GameTask.h"
#include "particles/effects/EffectsContainer.h"

class ParticleEffect;
namespace Render {
class Texture;
}

class GameTaskTutorial : public GameTask {
public:
    explicit GameTaskTutorial(const rapidxml::xml_node<char>& element);

    void Start() override;
    bool Update(float dt) override;
    bool IsFinished() override { return state == 4 && dark <= 0.5f; }
    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void DrawShade() override;
    bool PausesField() override { return false; }

    // Where the window's corner is on the screen now.
    virtual IPoint WindowPoint() const;

    static bool OnBoard(const IPoint& cell) { return cell.x >= 0 && cell.x < 200 && cell.y >= 0 && cell.y < 200; }

    bool forward = true;
    IPoint lastCell{-1, -1};
    int state = 0;  // 0 created, 1 darkening, 2 sequence shown, 3 chain done, 4 closing
    Render::Texture* outer = nullptr;
    Render::Texture* frame = nullptr;
    float dark = 0;
    float darkness = 0;
    float frameAlpha = 0;
    std::vector<IPoint> cells;

protected:
    GameTaskTutorial(const rapidxml::xml_node<char>& element, bool fixedCells);
    // Start without the script event, which the kinds name apart.
    bool StartShown();
    void ShowHint();
    // Steps 1, 2 and 4 of the update; true when the task may leave.
    bool UpdateDarkness(float dt);
    void DrawWindowedDarkness();
};

class GameTaskTutorial2 : public GameTaskTutorial {
public:
    explicit GameTaskTutorial2(const rapidxml::xml_node<char>& element);

    void Start() override;
    bool Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    bool MouseUp(const IPoint& point) override;
    void Close(bool) override {}
    void DrawShade() override;
    IPoint WindowPoint() const override;
    FPoint EffectPoint() const;

    EffectsContainer effects;
    ParticleEffect* effect = nullptr;
    std::string effectName;
    IPoint effectOffset;
    float effectAlpha = 0;
    IPoint darkOffset;
    IPoint maskCell;
    int mode = 0;

private:
    void DropEffect();
};
