/*
 * Cuts a text into UTF-8 characters, picks random values from a range and brackets the additive
 * second pass of DrawWithGlow.
 */
#include "game/book/TitleLetters.h"

#include "foundation/Random.h"
#include "foundation/StringUtils.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"

namespace BookLetters {

std::vector<std::string> SplitCharacters(const std::string& text)
{
    std::vector<std::string> characters;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        Utf8NextChar(text, pos);
        if (pos <= start)
            pos = start + 1;  // never stall on a bad byte
        // The pieces joined give the text back.
        characters.push_back(text.substr(start, pos - start));
    }
    return characters;
}

float Uniform(float a, float b) { return a + (b - a) * math::RandFraction(); }

void BeginGlow(float glow)
{
    Render::device->SetBlendMode(Render::BLEND_ADDITIVE);
    Render::PushAlpha(glow);
}

void EndGlow()
{
    Render::PopAlpha();
    // Sets plain alpha blending, whatever mode was set before BeginGlow.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

}  // namespace BookLetters
