#pragma once
// The tubes puzzles of a field: groups of tube pieces laid on squares that
// the player turns until their open ends lead the field's energy from a
// square that holds it to a free one. A crossing piece carries two tubes, the
// second on energy channel 1, so that two flows can cross.

#include <cstdint>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"

class GameField;
class Square;

namespace Render {
class Texture;
}

// One piece; the fields keep the order of its state record.
struct TubePiece {
    bool glass = false;
    int rotation = 0;       // quarter turns 0..3: opening i of the unturned piece faces (i + rotation) mod 4
    int startRotation = 0;  // what the editor restores
    int column = 0, row = 0;
    bool reservedFlag = false;
    bool visible = false;
    bool filled = false;
    int pending = 0;  // signed quarter turns still to animate
    float turnTimer = 0;
    int puzzleIndex = 0;
    int index = 0;
    int type = 0;   // 0 none, 1 straight, 2 corner, 3 T, 4 crossing
    int state = 0;  // 0 idle, 1 reached, 2 turning, 3 filling, 4 full
    int reservedA = -1, reservedB = -1;
    int visits = 0;
    int variant = 0;  // decoration of a type-0 piece, 0 or 1
    bool reservedByte = false;
    bool shuffle = false;
    float glowA = 0, glowB = 0;
    bool end = false;
    float lit = 0;   // reached wave
    float flow = 0;  // filled wave
    int crossReached = 0;  // tubes of a crossing reached in this walk: 1, 2 or 3 (both)
    int crossLast = 0;

    static constexpr int kIdle = 0, kReached = 1, kTurning = 2, kFilling = 3, kFull = 4;

    bool IsTurning() const { return state == kTurning; }
    bool IsCrossing() const { return type == 4; }
    bool OpenToward(int direction) const;
    // Marks the tube of the opening as reached; true when it already was.
    bool NoteCrossChannel(int opening);

    // What the field reads of the piece, refreshed on every read.
    mutable FieldTubePiece view;
};

struct TubesPuzzle {
    bool hasShuffle = false;
    std::vector<TubePiece> pieces;
    int index = 0;
    bool glass = false;
    int lastRotated = -1;
    int hats = 0;  // conducting networks already reported
};

class TubesPuzzles : public FieldFeatureCollection {
public:
    static constexpr int kPieceRecordSize = 87;
    // glass, index, hasShuffle, hats and the piece count.
    static constexpr int kPuzzleRecordSize = 14;
    static constexpr float kTurnSeconds = 0.3f;
    // More quarter turns than this are not queued on one piece.
    static constexpr int kMaxPending = 64;
    // The most conducting networks a saved puzzle may count (one per square).
    static constexpr int kMaxHats = 200 * 200;
    // The palette's items: 0..4 plain types, 5..9 glass ones.
    static constexpr int kGlassItems = 5;
    // The editor's tools: placing pieces, and turning and flagging them.
    static constexpr int kPlaceTool = 19;
    static constexpr int kEditTool = 20;

    explicit TubesPuzzles(GameField* field);

    // Remembers the field and fetches the textures.
    void Init(GameField* field);

    void ReadLevel(const rapidxml::xml_node<char>& root);
    void WriteLevel(TiXmlElement& root);
    bool SaveState(FieldStateWriter& out) const override;
    // False, with the puzzles as they were, for a damaged section or one that
    // disagrees with the squares' links.
    bool LoadState(FieldStateReader& in) override;
    void Clear() override;
    void Shuffle() override;

    void Update(float dt) override;
    void UpdateConnections();
    bool UpdateVisibility();
    // A click on the square: +1 a quarter forward, -1 back. True when it turned.
    bool Rotate(int col, int row, int steps);

    // The drawing steps, in the field's order.
    void DrawSubstrate();
    void DrawSubstrateBorders();
    void DrawPieceLayers(int pass);
    void DrawStatic();
    void DrawRotating();

    // The editor.
    void PlaceAt(int col, int row, int type, int firstPuzzle, bool glass);
    void EraseAtSquare(int col, int row);
    void MoveInside(const IRect& rect, const IPoint& offset);
    // The editor's part mover: its part counts its far edges out, as the
    // squares it moves do.
    void MoveCells(const IRect& part, const IPoint& offset) override
    {
        MoveInside(IRect(part.x, part.y, part.width - 1, part.height - 1), offset);
        UpdateSubstrateBorders();
    }
    void UpdateSubstrateBorders();
    void StoreStartRotations();
    void RestoreStartRotations();
    void RestoreVisibleRotations();
    // A toolbar press with the tube tool closes the tube palette first.
    bool FinishPending(int tool) override
    {
        if (tool != 19 || !IsSelecterShown())
            return false;
        ShowSelecter();
        return true;
    }
    // The editor's key 't'.
    void ResetShuffledTurns() override { RestoreVisibleRotations(); }
    void ResetStates();
    bool IsSelecterShown() const;
    void ShowSelecter();

    // The seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { ReadLevel(root); }
    void WriteLevelElement(TiXmlElement& root) const override;
    void ResetForTestRun() override;
    void ResetToEditState() override;
    void Draw(FeatureDrawPass pass) override;
    bool DrawsNothing() const override { return puzzles_.empty(); }
    bool MouseDown(const FPoint& p, bool rightButton) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EraseSquareLink(int col, int row) override { EraseAtSquare(col, row); }
    const FieldTubePiece* TubePieceAt(int puzzle, int piece) const override;
    // The connection walk and the visibility pass of the frame.
    void Check() override;
    // Whether any piece is in view, as the last Check found.
    bool AllSolved() const override { return anyVisible_; }

    const std::vector<TubesPuzzle>& Puzzles() const { return puzzles_; }
    std::vector<TubesPuzzle>& Puzzles() { return puzzles_; }
    // The piece the square links to, null when none.
    TubePiece* PieceOn(const Square& square);
    const TubePiece* PieceOn(const Square& square) const;

    // The palette item the editor's tool 19 places, when no palette answers.
    int editorItem = 1;

private:
    // The connection walk (TubeConnections.cpp).
    struct TubeNode {
        int child[4] = {-1, -1, -1, -1};
        int column = 0, row = 0;
        int depth = 0;
    };
    struct WalkFrame {
        TubePiece* piece;
        int node;
        int entered;
        int opening;
        int exit;  // FindExit's answer once asked, -2 before
    };
    int FindEntry(const TubePiece& piece) const;
    int FindExit(const TubePiece& piece, int entryDirection) const;
    void BuildTree(TubePiece& piece, int node, int entryDirection);
    void FillTree(int node);
    void ClearPieceCells(const TubePiece& piece);
    void SeedPiece(const TubePiece& piece);
    bool IsPlain(const Square& square) const;
    // The channel-0 count of N's half that touches the piece N lies toward.
    static bool HalfAbove(const Square& neighbour, int direction, int threshold);

    void CoverSquare(Square& square, int puzzle, int piece);
    Square* SquareForPiece(int col, int row);
    void RenumberPieces(TubesPuzzle& puzzle);
    void RenumberPuzzles();
    bool LinksAgree(const std::vector<TubesPuzzle>& puzzles) const;
    void DrawPieceLayer(const TubePiece& piece, int pass, bool turningTestOff);
    int PaletteChoice() const;

    GameField* field_ = nullptr;
    std::vector<TubesPuzzle> puzzles_;
    bool anyVisible_ = false;

    // Valid during one walk.
    std::vector<TubeNode> nodes_;
    std::vector<WalkFrame> walkStack_;
    std::vector<int> fillStack_;
    const TubePiece* entryPiece_ = nullptr;
    int entryDirection_ = -1;
    int exits_ = 0;
    int walkPuzzle_ = -1;
};

// The editor's palette layer.
constexpr const char* kTubeSelecterLayer = "TubeSelecter";
