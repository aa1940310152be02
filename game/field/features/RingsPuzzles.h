#pragma once
// The rings puzzles of a field: a square block of squares around a centre,
// with a connector and up to three concentric rings that the player turns
// with the mouse. Once every ring rests on a quarter turn with its openings
// toward the puzzle's exits, the cover opens and a channel of squares lets
// the energy through.

#include <memory>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"
#include "game/field/FieldFeatureCollection.h"
#include "game/field/features/Animators.h"
#include "particles/effects/EffectsContainer.h"

class GameField;
class RingsPuzzles;
class Square;

namespace Render {
class Texture;
}

class RingsPuzzle {
public:
    // One entry: entry 0 is kept but never turned; entry 1 is the connector;
    // entries 2 and up are rings.
    struct Ring {
        enum Mode { kRest = 0, kFollow = 1, kSnap = 2, kSpin = 3 };

        int soundChannel = -1;
        float angle = 0;  // degrees, -180..180 after each update
        float step = 0;   // degrees per position
        float stepTurn = 0;
        float dragVolume = 0;
        float spin = 0;
        int pieceRotation = 0;
        int pieceKind = 0;  // entry 1: 0 cross, 1 line, 2 corner
        FPoint grabVector, dragVector;
        int index = 0;
        bool locked = false;
        bool hover = false;
        int savedPosition = 0;
        int positions = 8;
        int position = 0;
        int snapTarget = 0;
        int holes[4] = {1, 1, 1, 1};
        int mode = kRest;
        CosinusAnimator glint{1.0f};

        void Update(float dt);
        // Snap to a quarter turn, spin on or stay, after a release.
        void ChooseSnap();
        // 0..3 while resting within 1 degree of a quarter turn, else -1.
        int QuarterTurn() const;
        void StopSound();
    };

    RingsPuzzle();

    void Reset(bool editor);
    void Update(float dt);
    // Whether the arrangement counts as solved.
    bool IsArranged() const;
    // The connector's piece from entry 1's holes.
    void ComputePieceKind();
    // The editor's ring count; false (nothing changed) outside the limits.
    bool SetRingCount(int n);
    IRect Area() const { return IRect(x - radius, y - radius, 2 * radius + 1, 2 * radius + 1); }
    // Centre of the centre square in field pixels.
    FPoint Centre() const;
    void StopSounds();

    // The drawing steps (RingsPuzzlesDraw.cpp), at the puzzle's centre.
    void DrawStone();
    void DrawConnectorShadow();
    void DrawRingBodies();
    void DrawConnector();
    void DrawTubes();
    void DrawEditorOverlay();

    EffectsContainer hint;
    float hintAlpha = 0;
    float hintTimer = -20;
    std::vector<Ring> rings;
    bool solved = false;
    int x = 0, y = 0;
    int radius = 0;
    int index = 0;
    bool visible = false;
    bool energyReached = false;
    int exits[4] = {1, 1, 1, 1};
    LinearAnimator waveTimer;
    LinearAnimator pauseTimer;
    float fade = 1;

    // Set by the collection that holds the puzzle.
    RingsPuzzles* owner = nullptr;

private:
    void StartPause();
    void DrawGlass(float a, const IRect& rect, float highlight);
};

class RingsPuzzles : public FieldFeatureCollection {
public:
    static constexpr int kTool = 23;
    static constexpr int kMaxEntries = 5;
    static constexpr int kPuzzleRecordSize = 21;
    static constexpr int kRingRecordSize = 45;

    explicit RingsPuzzles(GameField* field);
    ~RingsPuzzles() override;

    void ReadLevel(const rapidxml::xml_node<char>& root);
    void WriteLevel(TiXmlElement& root) const;
    bool SaveState(FieldStateWriter& out) const override;
    // False, with the puzzles as they were, for a damaged section.
    bool LoadState(FieldStateReader& in) override;

    void Update(float dt) override;
    void Draw();
    // In field pixels; the square is the one under the point.
    bool MouseDownAt(const FPoint& p);
    void MouseMoveAt(const FPoint& p, bool buttonHeld);
    void MouseUpAt();
    void EditorMouseMoveAt(const FPoint& p);

    void Clear() override;
    void ResetAll();
    void DeleteAll();

    // The editor (tool 23).
    void AddAt(int col, int row);
    void EraseAtSquare(int col, int row);
    void ClearArea(int x, int y, int r);
    // Puzzles wholly inside the rectangle of squares move by the offset.
    void Shift(const IRect& rect, const IPoint& offset);
    void Relink();
    // The ring count of the puzzle, held or not yet in the list.
    bool ResizePuzzle(RingsPuzzle& puzzle, int n);

    // The seam.
    void ReadLevelElement(const rapidxml::xml_node<char>& root) override { ReadLevel(root); }
    void WriteLevelElement(TiXmlElement& root) const override { WriteLevel(root); }
    void ResetForTestRun() override { ResetAll(); }
    void ResetToEditState() override { ResetAll(); }
    void Draw(FeatureDrawPass pass) override;
    bool MouseDown(const FPoint& p, bool rightButton) override;
    void MouseMove(const FPoint& p) override;
    void MouseUp(const FPoint& p) override;
    bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton) override;
    void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool) override;
    void EraseSquareLink(int col, int row) override { EraseAtSquare(col, row); }
    bool IsPuzzleSolved(int puzzle) const override;
    void MoveCells(const IRect& part, const IPoint& offset) override { Shift(part, offset); }

    const std::vector<std::unique_ptr<RingsPuzzle>>& Puzzles() const { return puzzles_; }
    RingsPuzzle* PuzzleOn(int col, int row) const;
    GameField* Field() const { return field_; }
    bool IsEditing() const;
    // The editor draws and edits the overlay of this tool.
    bool IsEditorToolOn() const;
    void ClearGrab();

    int grabbedPuzzle = -1;
    int grabbedRing = -1;
    bool centreHovered = false;
    int hoveredExit = -1;
    int hoveredRing = -1;
    int hoveredHole = -1;

    struct Textures {
        Render::Texture* stoneDown = nullptr;
        Render::Texture* stone = nullptr;
        Render::Texture* stoneUp = nullptr;
        Render::Texture* solid = nullptr;
        Render::Texture* volume = nullptr;
        Render::Texture* pieces[3] = {};       // cross, line, corner
        Render::Texture* underPieces[3] = {};  // their under-layers
        Render::Texture* tube = nullptr;
        Render::Texture* underTube = nullptr;
        Render::Texture* glassStart = nullptr;
        Render::Texture* glass = nullptr;
        Render::Texture* centreGlint = nullptr;
    };
    const Textures& GetTextures() const { return textures_; }

    // The hole box k of entry j (in the entry's turned frame) and the exit
    // box of direction d, around the centre.
    static IRect HoleBox(int j, int k);
    static IRect ExitBox(int d);

private:
    void Claim(RingsPuzzle& puzzle);
    void Release(const RingsPuzzle& puzzle);
    Square* SquareToClaim(int col, int row);
    void OpenChannel(RingsPuzzle& puzzle);
    void Solve(RingsPuzzle& puzzle);
    std::unique_ptr<RingsPuzzle> Detach(const RingsPuzzle& puzzle);
    std::unique_ptr<RingsPuzzle> MakePuzzle();
    bool HitsHoleBox(const RingsPuzzle& puzzle, int ring, const FPoint& v, int& hole) const;

    GameField* field_ = nullptr;
    std::vector<std::unique_ptr<RingsPuzzle>> puzzles_;
    // A puzzle the editor made that is not yet in the list.
    std::unique_ptr<RingsPuzzle> pending_;
    Textures textures_;
};
