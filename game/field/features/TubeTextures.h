#pragma once
// The tubes puzzles' pictures, shared by every field: fetched when a field's
// puzzles are made, null until then.

namespace Render {
class Texture;
}

namespace TubeTextures {

struct Set {
    Render::Texture* solid = nullptr;      // "#TubesPuzzleSolid"
    Render::Texture* glass = nullptr;      // "#TubesPuzzleSolid2"
    Render::Texture* substrate = nullptr;  // "#PuzzlesSubstrate", tiled
    Render::Texture* scope = nullptr;      // "#PuzzlesSubstrateScope"
};

void Fetch();
const Set& Get();

}  // namespace TubeTextures
