#pragma once
// The chapter title over the book: letters fly in from scattered places,
// settle into centred lines, glow, and fly out again over four seconds.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"
#include "game/book/TextChar.h"

namespace BookMinigame {

class CompleteChar : public Animation::TextChar {
public:
    CompleteChar() { alpha = 1.0f; }

    // The six curves from the letter's settled offset, with fresh random
    // start and end places, turns and sizes.
    void Setup();
    void Update(float dt);

    SplinePath<float> scaleCurve;
    SplinePath<float> alphaCurve;
    SplinePath<float> angleCurve;
    SplinePath<float> offsetX;
    SplinePath<float> offsetY;
    SplinePath<float> glowCurve;
    float time = 0.0f;
    float progress = 0.0f;
    float duration = 4.0f;
    bool finished = false;
    float glow = 0.0f;
};

}  // namespace BookMinigame

class ChapterTitle {
public:
    void Clear();
    // One centred line below the ones added before; the block stays centred.
    void AddLine(const std::string& text, const std::string& font);
    void SetPosition(const IPoint& point);
    // Every letter's Setup, once the last line is in.
    void SetupLetters();
    void Update(float dt);
    void Draw();

    bool visible = false;
    bool finished = false;
    int lineCount = 0;
    FPoint position;
    std::string fontName = "StartLevel";
    std::vector<std::unique_ptr<BookMinigame::CompleteChar>> letters;
};
