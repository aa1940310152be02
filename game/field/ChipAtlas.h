#pragma once
// Where chip and sprite pictures lie in their atlases, and the colours that
// go with a chip kind.

#include <string>

#include "foundation/Color.h"
#include "foundation/FRect.h"

namespace Render {
class Texture;
}

// The 44 x 44 cell of chip `id` in the 256 x 256 atlas "#Chips": column
// id mod 5, row id div 5, rows counted from the bottom of the picture.
FRect ChipCellUV(int id);
// The 44 x 44 cell `index` of any texture, in its allocated size.
FRect AtlasCellUV(const Render::Texture* texture, int index);
FRect AtlasCellUV(int width, int height, int allocatedWidth, int allocatedHeight, int index);
// The bonus indicator 0 .. 3 a playable chip fills, -1 for any other id.
int ChipBonusColour(int id);
// The colour of a chip's effects, opaque.
Color ChipEffectColour(int id);

// Developer utilities.
// The four upper-case hexadecimal digits of the low 16 bits of n.
std::string FormatHex4(int n);
// The C run-time's heap walk has no counterpart here (the sanitizer build does
// the checking): the text goes to stderr while the log echoes there.
void HeapCheckReport(const std::string& text);
