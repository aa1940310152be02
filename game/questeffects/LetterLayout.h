#pragma once
// Text laid out in the letter font, cut into its single letters.

#include <string>
#include <vector>

#include "foundation/IPoint.h"

struct TextLetter {
    std::string glyph;
    IPoint position;
};

// valign: "top" or "bottom"; narrow lays out 200 pixels wide (titles), else
// 230 (card texts). Spaces are no letters; positions are offset by origin.
// height, when given, gets the line height plus the spread of the letters' y.
std::vector<TextLetter> LayOutLetters(const std::string& text, const std::string& valign, bool narrow,
                                      const IPoint& origin, int* height = nullptr);
