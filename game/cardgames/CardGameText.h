#pragma once
// What the card-stage games share: the fraction text of "SetProgress" and
// the sound calls.

#include <string>

namespace CardGames {

// As a default-formatted output stream writes it in the C locale: six
// significant digits, no trailing zeros ("0.333333", "1").
std::string FractionText(float fraction);

// The sample once, not looping.
void PlaySound(const std::string& name);

}  // namespace CardGames
