#pragma once
// The blocks puzzles of a field: rectangles of squares filled with sliding
// blocks that the player drags along rows and columns until a free path joins
// a start square to an end square; then the path's squares open to the energy.

#include <memory>
#include <string>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/features/Animators.h"
#include "particles/effects/EffectsContainer.h"

class GameField;
class Square;
class BlocksPuzzle;

// The drag tuning of "DragPuzzlesSettings", shared by every field.
struct DragSettings {
    float acceleration = 1000;
    float max_speed = 500;
    float min_speed = 5;
    float speed_for_effect = 300;
    float scatter = 5;
    float local_time_scale = 4;
    float time_activate = 3;
    float pause_destroy = 2;
};

// What the whole program shares of the blocks: the settings and the held
// block. Main thread only.
struct BlocksDragState {
    DragSettings settings;
    int draggedPuzzle = -1;
    int draggedBlock = -1;

    static BlocksDragState& Get();
    // Back to the defaults, nothing held (for tests).
    static void Reset() { Get() = BlocksDragState(); }
};

struct PuzzleCell {
    bool open = false;
    bool reached = false;
    float fade = 0;
};

struct BlockPiece {
    IPoint home;
    IPoint cell;
    int cornerMask = 0;
    int sideMask = 0;
    IPoint textureCell;
    FPoint spare;
};

class PuzzleBlock {
public:
    static constexpr int kIdle = 0, kGrabbed = 1, kSliding = 2;

    explicit PuzzleBlock(BlocksPuzzle* owner) : puzzle(owner) {}

    void Update(float dt);
    bool HitTest(const FPoint& p);
    void SetGrab(bool atCentre);
    void UpdateDrag();
    bool CanMove(const FPoint& probe);
    void Snap(bool truncate);
    void StopEffects();
    // Removes the piece on the square; true when the block has none left.
    bool RemovePiece(const IPoint& square);
    // The pieces' bounding box; with setHomes every home becomes its cell.
    void ComputeBounds(bool setHomes);
    void DrawDragVectors() const;

    int sampleHandle = -1;
    float volume = 0;
    IPoint cell;
    bool hover = false;
    EffectsContainer effects;
    BlocksPuzzle* puzzle = nullptr;
    bool turn = false;
    bool held = false;
    int state = kIdle;
    float speed = 0;
    FPoint grab;
    FPoint position;
    FPoint delta;
    FPoint offset;
    FPoint direction;
    IPoint mouse;
    IPoint lastTarget{-1, -1};
    float limit = 0;
    std::vector<std::unique_ptr<BlockPiece>> pieces;
    bool locked = false;
    bool free = false;
    IRect bounds;
    int index = 0;
    int puzzleIndex = 0;

private:
    void UpdateSound();
};

class BlocksPuzzle {
public:
    explicit BlocksPuzzle(GameField* owner);

    // The solve test; runs the solution once a path joins a start to an end.
    bool CheckSolved();
    void Update(float dt);
    void UpdateShine(float dt);
    // Every square of the area: linked to the puzzle, closed to chips, no earth;
    // the cells cleared.
    void PrepareSquares();
    void LinkPiece(const PuzzleBlock& block, const BlockPiece& piece);
    // Blocks renumbered and every square's link rewritten from the pieces.
    void Reindex();
    void ComputeSubstrateMasks();
    void ComputeBlockMasks(PuzzleBlock& block);
    bool Contains(const IPoint& square) const;
    PuzzleCell* CellAt(const IPoint& square);
    bool IsDragged() const;
    void StartShinePause();
    void ResetToStart();

    void Draw(const Color& tint);
    void DrawEffects();

    GameField* field = nullptr;
    EffectsContainer effects;
    float hintAlpha = 0;
    float hintTimer = -20;
    unsigned char reserved[4] = {0, 0, 0, 0};
    float activateTimer = -2;
    bool solved = false;
    // Column by column: cell (i, j) at i * area.height + j.
    std::vector<PuzzleCell> cells;
    CosinusAnimator glow{2.0f};
    std::vector<std::unique_ptr<PuzzleBlock>> blocks;
    std::vector<IPoint> starts;
    std::vector<IPoint> ends;
    IRect area;
    int index = 0;
    bool visible = true;
    bool hintArmed = false;
    LinearAnimator shine;
    LinearAnimator shinePause;

private:
    void RunSolution();
    std::vector<IPoint> fillStack_;
};

class BlocksPuzzles : public FieldFeatureCollection {
public:
    static constexpr int kTool = 24;
    static constexpr int kMaxSide = 200;
    // Fixed parts of the state section and its records.
    static constexpr int kSectionBytes = 133;
    static constexpr int kPuzzleBytes = 50;
    static constexpr int kCellBytes = 8;
    static constexpr int kBlockBytes = 109;
    static constexpr int kPieceBytes = 40;
    // The farthest a block's slide, corner or grab point may lie, in pixels.
    static constexpr float kMaxSlide = 2.0f * 200 * 44;

    explicit BlocksPuzzles(GameField* field);
    ~BlocksPuzzles() override;

    void ReadLevel(const rapidxml::xml_node<char>& root);
    void WriteLevel(TiXmlElement& root) const;
    // Null reads every setting as 0.
    static void LoadSettings(const rapidxml::xml_node<char>* element);
    void UpdateVisibility();

    // Play input; mouse points are screen pixels.
    void Grab(const IPoint& square, const IPoint& mouse);
    // The same with the point already in play's field pixels.
    void GrabAt(const IPoint& square, const FPoint& p);
    void MouseMoveAt(const IPoint& mouse);
    void Release();
    // Field pixels with the view offset truncated, as play measures them.
    FPoint PlayPoint(const IPoint& mouse) const;

    // The editor.
    void CreatePuzzle(const IPoint& square);
    void CreateBlock(const IPoint& square);
    bool AddPieceAtHandle(const IPoint& square, const FPoint& mouse);
    bool ClickHandles(const IPoint& square, const FPoint& mouse);
    bool ToggleMarker(const IPoint& square);
    // Side 0 bottom, 1 right, 2 top, 3 left; d +1 grows, -1 shrinks.
    bool Resize(BlocksPuzzle& puzzle, int side, int d);
    void ErasePieceAtSquare(const IPoint& square);
    void EraseAtSquare(const IPoint& square);
    void EditorHover(const IPoint& square, const FPoint& mouse);
    void MoveInside(const IRect& rect, const IPoint& offset);
    void ResetToStart();
    void CommitStart();
    void DrawEditorOverlay();
    // The editor's mouse in field pixels, the view offset rounded.
    FPoint EditorPoint(const IPoint& mouse) const;

    void Reindex();

    // The seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { ReadLevel(root); }
    void WriteLevelElement(TiXmlElement& root) const override { WriteLevel(root); }
    bool SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    void Clear() override;
    void ResetForTestRun() override { CommitStart(); }
    void ResetToEditState() override { ResetToStart(); }
    void Update(float dt) override;
    void Check() override { UpdateVisibility(); }
    void Draw(FeatureDrawPass pass) override;
    bool MouseDown(const FPoint& p, bool rightButton) override;
    void MouseMove(const FPoint& p) override;
    void MouseUp(const FPoint& p) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EraseSquareLink(int col, int row) override { EraseAtSquare(IPoint(col, row)); }
    void ErasePieceLink(int col, int row) override { ErasePieceAtSquare(IPoint(col, row)); }
    bool IsPuzzleSolved(int puzzle) const override;
    void MoveCells(const IRect& part, const IPoint& offset) override
    {
        MoveInside(IRect(part.x, part.y, part.width - 1, part.height - 1), offset);
    }

    void DrawAll();

    std::vector<std::unique_ptr<BlocksPuzzle>>& Puzzles() { return puzzles; }

    GameField* field = nullptr;
    IPoint editSource{-1, -1};
    IPoint editTarget{-1, -1};
    bool editMarkerHover = false;
    int editResizeHandle = -1;
    std::vector<std::unique_ptr<BlocksPuzzle>> puzzles;

private:
    BlocksPuzzle* PuzzleOf(const Square& square);
    void ClearEditorHover();
    bool FindAddHandle(const IPoint& square, const FPoint& mouse, IPoint& target);
    int FindResizeHandle(const BlocksPuzzle& puzzle, const FPoint& mouse) const;
    void UnlinkSquare(Square& square);
    void AppendPuzzle(std::unique_ptr<BlocksPuzzle> puzzle);
};

namespace BlocksTextures {
void Fetch();
}
