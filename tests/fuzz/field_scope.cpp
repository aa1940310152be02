// "scope.xml": any bytes are read or refused; every situation stays inside
// its table, and the outline built from it keeps its pieces on the board.

#include "foundation/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldOutline.h"
#include "game/field/FieldSettings.h"
#include "game/field/FieldXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::WriteWorkFile("scope.xml", fuzz::Bytes(data, size));
    const auto file = FieldXml::ReadRapid("scope.xml");
    if (!file)
        return 0;
    ScopeSituations scope;
    scope.Read(file->Root(), "scope.xml");
    for (int code = 0; code < ScopeSituations::kCount; ++code)
        FUZZ_CHECK(scope[code].mask >= 0 && scope[code].mask < 256);
    for (const int code : scope.Seen())
        FUZZ_CHECK(code >= 0 && code < 256);

    // A small board with a hole and a corner square.
    BoardShape shape;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 3; ++row)
            shape.Set(col, row, col != 1 || row != 1);
    shape.Set(5, 4, true);
    shape.SetUsed(7, 6);
    math::SeedRand(1);
    FieldOutline outline;
    outline.Build(shape, scope, 256, 256);
    for (const OutlinePiece& piece : outline.Pieces()) {
        FUZZ_CHECK(piece.column >= 0 && piece.column <= 8 && piece.row >= 0 && piece.row <= 7);
        FUZZ_CHECK(piece.rotation >= 0 && piece.rotation < 4);
    }
    FUZZ_CHECK(outline.Quads().size() == outline.Pieces().size());
    return 0;
}
