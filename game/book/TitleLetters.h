#pragma once
// Small helpers the titles share: a text cut into its UTF-8 characters, and
// the draw of a row of letters with their additive glow pass.

#include <string>
#include <vector>

namespace BookLetters {

std::vector<std::string> SplitCharacters(const std::string& text);
// a + (b - a) x rand() / 32768, one draw.
float Uniform(float a, float b);

// Each letter's Draw; a letter with glow is drawn once more additively at that alpha.
template <class Letters, class GlowOf>
void DrawWithGlow(Letters& letters, GlowOf glowOf);

void BeginGlow(float glow);
void EndGlow();

template <class Letters, class GlowOf>
void DrawWithGlow(Letters& letters, GlowOf glowOf)
{
    for (auto& letter : letters) {
        letter->Draw();
        const float glow = glowOf(*letter);
        if (glow > 0.0f) {
            BeginGlow(glow);
            letter->Draw();
            EndGlow();
        }
    }
}

}  // namespace BookLetters
