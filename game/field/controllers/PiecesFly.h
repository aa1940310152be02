#pragma once
// Sixteen pieces of something broken flying apart, spinning, falling and
// fading: the earth of a square (PiecesFly) and chips, ice and stone
// (ChipPiecesFly).

#include <array>
#include <string>

#include "foundation/Color.h"
#include "game/field/controllers/FieldControllerKind.h"

struct FlyingPiece {
    float x = 0, y = 0;
    float velocityX = 0, velocityY = 0;
    float gravity = 0;
    float angle = 0;
    float spin = 0;
    float uStart = 0, uEnd = 0, vStart = 0, vEnd = 0;
    // Below 0: not flying yet.
    float time = 0;
    Color colour;
    float fade = 255;

    // The piece's cell of the 4 x 4 picture.
    void SetCell(int i);
    void Write(FieldStateWriter& out) const;
    bool Read(FieldStateReader& in);
    static constexpr int kRecordSize = 56;
};

class PiecesFlyBase : public FieldControllerKind {
public:
    static constexpr int kPieces = 16;

    // The picture as its id ("#Pieces11").
    std::string picture;
    std::vector<FlyingPiece> pieces;

protected:
    PiecesFlyBase(const std::string& name, const std::string& pictureId, GameField* field);
    void Step(float dt) override;
    void DrawPieces();
    Render::Texture* texture = nullptr;
};

class PiecesFly : public PiecesFlyBase {
public:
    // (x, y) the square's pixel position.
    PiecesFly(float x, float y, const std::string& pictureId, const Color& colour, GameField* field);
    void DrawPass1() override;
};

class ChipPiecesFly : public PiecesFlyBase {
public:
    // (x, y) the corner of the broken thing, cols x rows cells in size.
    ChipPiecesFly(float x, float y, const std::string& pictureId, const Color& colour, GameField* field,
                  float startTime, float speedFactor, int cols, int rows);
    explicit ChipPiecesFly(GameField* field);
    void DrawPass2() override;
    void SaveState(FieldStateWriter& out) override;
    bool LoadState(FieldStateReader& in) override;
};
