#pragma once

#include <array>
#include <string>

class TiXmlElement;

// How the difficulty exponent moves and how far scaling may go, from
// "DifficultySettings.xml".
struct DifficultySettings {
    // Time fractions of one element: below b the player was very fast, below c
    // fast, below d on time, below e slow, else very slow.
    struct Limits {
        float b = 0.0f, c = 0.0f, d = 0.0f, e = 0.0f;
    };

    float K = 1.0f;  // base of the scaling power
    float small = 0.0f;
    float big = 0.0f;
    float gameover = 0.0f;  // the step down when the time ran out
    std::array<Limits, 4> limits{};  // Air, Fire, Earth, Water

    // Reads the root's "K", its "LevelChange" and the four "Book" children of
    // "BookLimits", limits written in percent. Whatever is missing reads as 0.
    static DifficultySettings FromXml(const TiXmlElement* root);
    // Reads the file through the file layer; without a readable one, K 1 and
    // everything else 0, with one error line.
    static DifficultySettings Load(const std::string& fileName);
};
