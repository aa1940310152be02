#pragma once
// One cell of the match-3 board with what lies on it: the chip, ice, earth,
// debris, the energy counted in it and the links to the square features.

#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/Vector3.h"

namespace Render {
class Texture;
}

class FieldStateReader;
class FieldStateWriter;

// Chip kinds: 0 .. 31 chip ids (the chip sets use 0 .. 19), kDebris the
// debris block, kNoChip none.
constexpr int kNoChip = -1;
constexpr int kDebrisChip = 32;

// A square is kSquareSize x kSquareSize pixels of the board.
constexpr int kSquareSize = 44;

class Square {
public:
    // The size of the state record.
    static constexpr int kRecordSize = 299;

    Square() : Square(-1, -1) {}
    Square(int col, int row);

    // Every field to its default; position from col and row. Draws two
    // random numbers (accentTimer, phase).
    void Reset();
    void ResetEnergyCounts();
    void AddEnergy(int layer, int quadrant);

    void SetChip(int kind) { chip = kind; }
    int GetChip() const { return chip; }
    void ClearChip() { chip = kNoChip; }
    bool IsPreinstalled() const { return preinstalled; }
    void SetPreinstalled(bool on) { preinstalled = on; }
    void SetGlintLoop(bool on) { glintLoop = on; }
    bool IsTargetable(bool allowStone, bool allowDebris) const;
    void SetInChain() { inChain = true; }
    void ClearInChain() { inChain = false; }
    bool IsIdle() const { return !iceBreaking && !earthBreaking && !falling && !moving; }
    bool HasIce() const { return ice > 0; }
    bool HasTube() const { return tubePuzzle != -1; }
    bool HasPuzzleLink() const { return ring != -1 || tubePuzzle != -1 || blockPuzzle != -1; }
    bool HasFeatureLink() const { return tubePuzzle != -1 || ring != -1 || blockPuzzle != -1 || barrier != -1; }

    // One frame: fade, fall and landing knock, glint, the one-frame requests,
    // vanish. Only an audible square (inside the visible range) may knock.
    void Update(float dt, bool audible);
    // A falling square keeps its current fall.
    void StartFall(float delay);
    // Ends the vanishing of all chips and shows this one whole again.
    void StopVanish();

    // The state record, field by field. Load leaves pathStep, pathPrevCol and
    // pathPrevRow alone; col and row read as -1 when the record is cut short,
    // which also fails the reader.
    void Save(FieldStateWriter& out) const;
    bool Load(FieldStateReader& in);

    // --- drawing (SquareDraw.cpp) ---
    // Without the chip: stone, debris, the pre-installed sign, then ice.
    void DrawBase();
    // Stone, debris or chip, then ice.
    void DrawChip();
    void DrawStone();
    // At the current transform, the origin on the square.
    void DrawIce();
    void DrawEarthBreak(Render::Texture* texture);
    void DrawHighlight(const FPoint& p);
    void DrawChipImage(int id, const FPoint& p);
    void DrawChipCell(int id);
    void DrawGlint(float width, float time, float maxAlpha, const Color& colour, const FPoint& p);
    // The sheet row of the ice and earth break frames.
    int BreakRow() const;

    float shiftX = 0, shiftY = 0;
    math::Vector3 offset;
    math::Vector3 position;
    int ice = 0;
    bool noChip = false;
    int bonusItem = -1;
    bool moving = false;
    int col = -1, row = -1;
    bool iceBreaking = false;
    float iceBreakTime = 0;
    bool invisible = false;
    bool stone = false;
    bool falling = false;
    float alpha = 1;
    float fade = 1;
    float fadeTarget = 1;
    int earth = 0;
    float logValue = 0;
    int energyCount[2] = {0, 0};
    bool layerFull[2] = {false, false};
    float layerFill[2] = {0, 0};
    int quadrantCount[2][4] = {};
    float quadrantFill[2][4] = {};
    bool quadrantFull[2][4] = {};
    // Indexed by flow direction: 0 up, 1 right, 2 down, 3 left.
    bool openSide[4] = {true, true, true, true};
    bool pulse = false;
    bool highlight = false;
    bool musor = false;
    int debrisCell = -1;
    int stoneCell = 41;
    bool debrisMirrored = false;
    bool earthBreaking = false;
    float earthBreakTime = 0;
    int tubePiece = -1;
    int tubePuzzle = -1;
    float flashTime = 0;
    bool flashing = false;
    float glow = 0;
    float glowPhase = 0;
    float earthBreakSpeed = 2;
    bool earthPiecesSent = false;
    float iceBreakSpeed = 2;
    bool icePiecesSent = false;
    float accentTimer = 5;
    int bonusPower = 3;
    float fallSpeed = 44;
    float fallDelay = 0;
    int barrier = -1;
    int barrierSensor = -1;
    int barrierGate = -1;
    int ring = -1;
    int blockPuzzle = -1;
    int blockPiece = -1;
    // A tube, barrier, rings or blocks puzzle has the square for its own:
    // no second one may claim it.
    bool HoldsPuzzle() const { return tubePuzzle != -1 || barrier != -1 || ring != -1 || blockPuzzle != -1; }
    int featureFlags = 0;
    bool spare = false;
    bool glint = false;
    float glintTime = 0;
    bool reachable = false;
    bool visitFlag = false;
    bool preinstalled = false;
    int bombField = -1;
    int pathStep = -1;
    int pathPrevCol = -1, pathPrevRow = -1;
    float vanish = 1;
    float reshuffling = 0;
    int chip = kNoChip;
    float phase = 0;
    float fallAccel = 0;
    bool inChain = false;
    bool glintLoop = false;

private:
    // Only the members' defaults: no position, no random numbers.
    struct Defaults {};
    explicit Square(Defaults) {}
    void DrawFrame(bool withChip);
};

// One per program: while set, every square's chip shrinks away.
extern bool chipsVanish;
void StartChipsVanish();

// Seconds since the last "ChipKnock", advanced by the field update; 1 at the
// start so the first landing knocks.
float& ChipKnockGate();
// How many knocks the squares have played since the program started.
int ChipKnocksPlayed();

// The earth contour at the grid corner whose lower-left square has the pixel
// origin (x, y), for the earth levels of its four squares; each piece in the
// bound texture and colour.
void DrawBorderCorner(int e0, int e1, int e2, int e3, int x, int y);
void DrawBorderPiece(int piece, int x, int y);
