/*
 * Writes a fraction with a decimal point whatever the global locale is, and plays effect sounds by
 * name.
 */
#include "game/cardgames/CardGameText.h"

#include <locale>
#include <sstream>

#include "game/questeffects/FindEffectSounds.h"

namespace CardGames {

std::string FractionText(float fraction)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << fraction;
    return out.str();
}

void PlaySound(const std::string& name) { FindEffectSounds::Play(name); }

}  // namespace CardGames
