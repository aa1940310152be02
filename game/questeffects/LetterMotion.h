#pragma once
// What the letters of the title list and the numeral letters of a counting
// title share: the font, the pivot, the swing-in and fall curves, the player's
// "temp:" choices and the drawing of one glyph.

#include <string>

#include "foundation/FPoint.h"
#include "foundation/SplinePath.h"

namespace LetterMotion {

// Every letter is drawn in this font.
extern const char* const kFont;

// (glyph width / 2, line height / 2) + (0, -2): the pivot for scale and turn.
FPoint Centre(const std::string& glyph);

// The active player's "temp:swingLetters" (created false when missing) and
// "temp:disappearingType" (created "Gravity"); the defaults without a player.
bool SwingLetters();
std::string DisappearingType();

// Scale 0.1 -> peak -> 1; a swinging turn when the player's choice asks for it.
void BuildSwing(SplinePath<float>& scale, SplinePath<float>& angle, float peak);
// Keys 0 and a random sign times 24 pi degrees: one draw.
void BuildSpin(SplinePath<float>& angle);

// A fall under gravity at fraction F of its time from the letter's place:
// the offset, and an alpha that fades low on the page and after 0.3 of the time.
FPoint FallOffset(float F, float vx, float vy);
float FallAlpha(float F, const FPoint& offset);

// The glyph at p turned by angle degrees and scaled by s about its centre.
void DrawGlyph(const std::string& glyph, const FPoint& p, const FPoint& centre, float alpha, float scale,
               float angle);

}  // namespace LetterMotion
