/*
 * Tests one code point; the language setting is consulted only for U+0020.
 */
#include "render/StretchableSpace.h"

#include "foundation/LanguageSettings.h"

namespace Render {

bool IsStretchableSpace(char32_t code)
{
    return code == 0x00A0 || code == 0x202F || (code == 0x0020 && !Core::LanguageSettings::SpacesDoNotBreak());
}

}  // namespace Render
