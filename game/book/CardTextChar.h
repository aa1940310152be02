#pragma once
// One letter of a card's riddle text: its place at every level of the riddle,
// and the shake, flight, glow and wobble that move it between them.

#include <string>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/SplinePath.h"

class CardTextChar {
public:
    static constexpr int kLevels = 7;

    // States.
    static constexpr int kShaking = 0;
    static constexpr int kFlying = 1;
    static constexpr int kFading = 2;
    static constexpr int kResting = 3;
    static constexpr int kWobbling = 4;

    struct Level {
        IPoint position;
        bool moves = false;
    };

    // The previous character's isLetter gives this one's wordInitial; width
    // and height are its size in the text font. Draws one random value, the tint.
    CardTextChar(const std::string& letter, bool previousIsLetter, int width, int height);

    // Not one of the separators that end a word.
    static bool IsLetterText(const std::string& letter);
    // Takes part in the exchanges: a letter that does not start its word.
    bool IsExchangeable() const { return isLetter && !wordInitial; }
    // "\n" and "\r" never move, " " is never drawn either.
    bool IsLineBreak() const { return letter == "\n" || letter == "\r"; }
    bool IsDrawn() const { return !IsLineBreak() && letter != " "; }

    void PlaceAt(int level);
    // Toward `level` from the level before it (1..6).
    void MoveTo(int level);
    void Update(float dt);
    // True when the point (in text coordinates) wakes a wobble.
    bool Touch(const IPoint& point);
    // In the current font.
    void Draw() const;

    float fadeTime = 1.0f;
    float shakeTime = 1.0f;
    std::string letter;
    bool exchanged = false;
    float swing = 0.0f;
    int level = 0;
    FPoint shakeEnd;
    Level levels[kLevels];
    SplinePath<FPoint> path;
    SplinePath<float> angleCurve;
    bool movesHere = false;
    float timer = 0.0f;
    FPoint position;
    float angle = 0.0f;
    float flightTime = 0.0f;
    int state = kResting;
    FPoint pivot;
    float glow = 0.0f;
    bool isLetter = false;
    bool wordInitial = false;
    float tint = 0.0f;
    int hoverCount = 0;
    float hoverTime = 0.0f;
    int width = 0;
    int height = 0;

private:
    void StartFlight();
    FPoint LevelPosition(int l) const;
};
