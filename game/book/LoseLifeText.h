#pragma once
// The message of a lost level: the letters of "LoseLifeText" fly in one by
// one from random places, settle on their lines, hang for a moment, then drop
// off the bottom of the screen while the whole text slowly grows.

#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "particles/effects/EffectsContainer.h"

class TText;

class LoseLifeText {
public:
    struct Letter {
        SplinePath<float> xCurve;
        SplinePath<float> yCurve;
        SplinePath<float> angleCurve;
        std::string text;
        // The flight parameter: negative while waiting, 1 once arrived.
        float time = 0.0f;
        float speed = 2.5f;
        float alpha = 0.0f;
        float alphaSpeed = 1.0f;
        bool arrived = false;
        bool firstOfLine = false;
        std::string fontName;
        float dropStart = 5.0f;
        float dropSpeed = 0.0f;
        float dropAccel = 0.0f;
        float dropOffset = 0.0f;
        int width = 0;
        int height = 0;
    };

    // The text "LoseLifeText" centred in the window, laid out at once.
    LoseLifeText();
    // A fresh set of letters with new start points.
    void Reset();
    void Update(float dt);
    void Draw();

    // Kept shared so that clearing the text table cannot free it under the letters.
    std::shared_ptr<TText> text;
    IPoint position;
    std::vector<Letter> letters;
    // Two units a second: drives the growth and the drop.
    float clock = 0.0f;
    EffectsContainer effects;

private:
    int contentWidth_ = 800;
};
