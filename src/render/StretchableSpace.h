#pragma once

namespace Render {

// The characters that justified lines widen: U+00A0, U+202F, and U+0020 unless
// spaces do not break in the language.
bool IsStretchableSpace(char32_t code);

}  // namespace Render
