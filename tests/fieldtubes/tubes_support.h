#pragma once
// A bare field with the tubes puzzles installed: the test lays the board,
// reads a "Tubes" element into it and places energy by the squares'
// quadrant counts.

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "field/play_support.h"
#include "game/field/FieldView.h"
#include "game/field/features/TubesPuzzles.h"

namespace tubestest {

class TubesTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        auto made = std::make_unique<TubesPuzzles>(field.get());
        tubes = made.get();
        field->features[GameField::kTubesPuzzles] = std::move(made);
        FieldViewRect = IRect(0, 0, 800, 600);
        field->scroll = FPoint(0, 0);
    }

    // The element inside a level root, read as the level reader does.
    void Read(const std::string& element)
    {
        text_.assign(element.begin(), element.end());
        text_.push_back('\0');
        document_.clear();
        document_.parse<0>(text_.data());
        tubes->ReadLevel(document_);
    }

    // Settled channel-0 parts in the half of (col, row) that faces its
    // neighbour toward the direction (0 up, 1 right, 2 down, 3 left).
    void Energy(int col, int row, int towardPiece, int count)
    {
        static constexpr int kHalves[4][2] = {{2, 3}, {1, 3}, {0, 1}, {0, 2}};
        Square& square = At(col, row);
        for (int q : kHalves[towardPiece])
            square.quadrantCount[0][q] = count;
    }

    TubePiece& Piece(int puzzle, int piece) { return tubes->Puzzles()[puzzle].pieces[piece]; }
    TubePiece* PieceAt(int col, int row) { return tubes->PieceOn(*field->GetSquare(col, row)); }

    // The frame's visibility then the walk.
    void Walk()
    {
        tubes->UpdateVisibility();
        tubes->UpdateConnections();
    }

    bool LivePart(int subX, int subY, int layer)
    {
        EnergyPart* part = field->EnergyPartAt(subX, subY, layer);
        return part && part != &field->wallPart && part->alive;
    }

    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    TubesPuzzles* tubes = nullptr;

private:
    std::vector<char> text_;
    rapidxml::xml_document<char> document_;
};

}  // namespace tubestest
