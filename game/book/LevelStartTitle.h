#pragma once
// The title that names the level about to be played: a glowing panel opens,
// the letters appear from the middle of each line outward, "StartMatch3" goes
// out, then the panel closes and the letters fade away.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/book/TextChar.h"
#include "game/field/features/Animators.h"

namespace Render {
class Texture;
}

class StartLevelChar : public Animation::TextChar {
public:
    StartLevelChar() : appearAnimator(0.4f), glowAnimator(0.6f) { alpha = 0.0f; }

    void Update(float dt);

    HillAnimator appearAnimator;
    CosinusAnimator glowAnimator;
    float flyDuration = 0.75f;
    float flyElapsed = 0.0f;
    float glow = 0.0f;
    bool flying = false;
};

class LevelStartTitle {
public:
    // The title's anchor: the window's middle, 35 up, in play-area coordinates.
    static FPoint Anchor(const IPoint& windowSize, const IPoint& layerOffset);

    // The current level's title (the Extras level's name from the book in Extras).
    void Build();
    // One line below the others, letters appearing from its middle outward.
    void AddLine(const std::string& text, const std::string& font);
    void Update(float dt);
    void Draw();
    bool IsFinished() const { return finished; }

    std::string fontName = "BookLevelName";
    int lineCount = 0;
    FPoint position;
    LinearAnimator holdTimer;
    HillAnimator panelAnimator;
    std::vector<std::unique_ptr<StartLevelChar>> letters;
    Render::Texture* panel = nullptr;
    float panelScale = 1.0f;
    // A title never built shows nothing.
    bool finished = true;

private:
    // The line texts of the current level; none when the book gives no Extras name.
    std::vector<std::string> LineTexts() const;
};
