#pragma once
// The twelve outline pieces drawn around a square of a puzzle region: the
// substrate frames of the tubes and blocks puzzles and the blocks' outlines
// share one mask rule and one table of pieces.

#include <cstdint>

#include "foundation/IPoint.h"

namespace Render {
class Texture;
}

namespace OutlinePieces {

// Which neighbours lie outside the region: the edges toward row + 1,
// column + 1, row - 1 and column - 1, and the diagonals (column - 1, row + 1),
// (column + 1, row + 1), (column + 1, row - 1) and (column - 1, row - 1).
struct Outside {
    bool up = false, right = false, down = false, left = false;
    bool upLeft = false, upRight = false, downRight = false, downLeft = false;
};

// The 12-bit mask of the pieces to draw.
int Mask(const Outside& outside);

// The source corners of the four inner-corner pieces (bits 8..11), which
// differ per texture; bits 0..7 are the same in every outline texture.
struct InnerCorners {
    IPoint corner[4];
};
// The frame of "#PuzzlesSubstrateScope".
InnerCorners SubstrateScopeCorners();

// Draws the set pieces of the bound texture around the square whose centre
// is the current origin: texture coordinates are pixels over the texture's
// allocated size, v from the bottom, mapped into its usable range.
void Draw(const Render::Texture& texture, int mask, const InnerCorners& inner);

}  // namespace OutlinePieces
