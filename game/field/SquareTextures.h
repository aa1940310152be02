#pragma once
// What every square draws with: the shared textures, bound once by the field's
// construction, and the twelve pieces of the earth contour.

#include <array>

#include "foundation/FRect.h"
#include "foundation/IRect.h"

namespace Render {
class ShaderProgram;
class Texture;
}  // namespace Render

struct SquareTextures {
    Render::Texture* externs = nullptr;         // "#SquareExterns"
    Render::Texture* stone = nullptr;           // "#SquareStone"
    Render::Texture* chips = nullptr;           // "#Chips"
    Render::Texture* ice = nullptr;             // "#Ice"
    Render::ShaderProgram* stoneShader = nullptr;  // "Stone", when there is one
    Render::Texture* stoneReflection = nullptr;  // "#SquareStoneReflectMap"
    Render::Texture* stoneHighlight = nullptr;   // "#SquareStoneBlick"
};

// The one set for the program.
SquareTextures& GetSquareTextures();
// Looks the set up through the resource manager.
void LoadSquareTextures();

// A piece of the earth contour: its rectangle relative to a grid corner's
// drawing origin and its texture rectangle in the 256 x 256 atlas.
struct BorderPiece {
    IRect rect;
    FRect uv;
};

enum BorderPieceName { PieceA = 0, PieceB, PieceC, PieceD, PieceE, PieceF, PieceG, PieceH, PieceI, PieceJ, PieceK, PieceL };

// Fills the twelve pieces A .. L.
void BuildBorderPieces();
// Empties them.
void ClearBorderPieces();
// The twelve slots; empty rectangles until built.
const std::array<BorderPiece, 12>& BorderPieces();
