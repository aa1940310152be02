#pragma once
// What the field calls of each of its square features (barriers, the rings,
// blocks and tubes puzzles, snap gadgets, pre-installed chips, energy-speed,
// Lua and bomb fields). Each collection keeps its own reader and writer
// names; these are the field's entries to them. Every operation does nothing
// (or answers "none") unless the collection overrides it.

#include <string>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/IRect.h"

class FieldStateReader;
class FieldStateWriter;
class TiXmlElement;

// The field's drawing calls, in the places its drawing order gives them.
enum class FeatureDrawPass {
    Main,           // the collection's own pictures
    Effects,        // its effects (rings and blocks; blocks only while active)
    PiecesSecond,   // tubes: the second pieces pass
    GlassBack,      // tubes: the glass with texture 0
    GlassFront,     // tubes: the glass with texture 1
    Top,            // tubes: the top layer
    Front,          // tubes: the front layer
    SnapMode1,      // snap gadgets, mode 1
    SnapMode2,      // snap gadgets, mode 2
    Editor,         // the editor's drawing
    EditorOverlay,  // the editor's overlay
};

// A tube piece as the energy flow and the border drawing read it.
struct FieldTubePiece {
    int type = 0;      // 0 none, 1 .. 4 (4 the bridge)
    int rotation = 0;  // quarter turns 0 .. 3
    bool fixed = false;
    int state = 0;
    bool open = false;
    bool inView = false;
    bool turning = false;
    int turnSign = 0;
    float turnTime = 0;
};

// The active snap gadget as the camera reads it.
struct FieldSnapTarget {
    FPoint wantedScroll;
    float speed = 0;
    bool finished = false;
};

class FieldFeatureCollection {
public:
    virtual ~FieldFeatureCollection() = default;

    // The collection's element of a level file, given the level's root.
    virtual void ReadLevelElement(const rapidxml::xml_node<char>& root) { (void)root; }
    virtual void WriteLevelElement(TiXmlElement& root) const { (void)root; }

    // Its section of the field's state file. A false Load is a damaged file;
    // a false Save is a record that could not be read back, and the field's
    // save then fails as a whole.
    virtual bool SaveState(FieldStateWriter& out) const
    {
        (void)out;
        return true;
    }
    virtual bool LoadState(FieldStateReader& in)
    {
        (void)in;
        return true;
    }

    virtual void Clear() {}
    virtual void ResetForTestRun() {}
    virtual void ResetToEditState() {}
    virtual void Update(float dt) { (void)dt; }

    virtual void Draw(FeatureDrawPass pass) { (void)pass; }
    // True only when no pass of Draw can draw anything.
    virtual bool DrawsNothing() const { return false; }

    // Play input, in field pixels; true when the collection took it.
    virtual bool MouseDown(const FPoint& p, bool rightButton)
    {
        (void)p;
        (void)rightButton;
        return false;
    }
    virtual void MouseMove(const FPoint& p) { (void)p; }
    virtual void MouseUp(const FPoint& p) { (void)p; }
    // The level editor's input with its tool.
    virtual bool EditorMouseDown(const IPoint& cell, const FPoint& p, int tool, bool rightButton)
    {
        (void)cell;
        (void)p;
        (void)tool;
        (void)rightButton;
        return false;
    }
    virtual void EditorMouseMove(const IPoint& cell, const FPoint& p, int tool)
    {
        (void)cell;
        (void)p;
        (void)tool;
    }
    virtual void EditorMouseUp(const IPoint& cell, const FPoint& p, int tool)
    {
        (void)cell;
        (void)p;
        (void)tool;
    }
    virtual void EditorMouseWheel(const IPoint& cell, int delta)
    {
        (void)cell;
        (void)delta;
    }
    // Erases what links the square to this collection.
    virtual void EraseSquareLink(int col, int row)
    {
        (void)col;
        (void)row;
    }

    // Reads for the field.
    virtual const FieldTubePiece* TubePieceAt(int puzzle, int piece) const
    {
        (void)puzzle;
        (void)piece;
        return nullptr;
    }
    virtual bool IsSensorTriggered(int barrier, int sensor) const
    {
        (void)barrier;
        (void)sensor;
        return false;
    }
    virtual bool IsPuzzleSolved(int puzzle) const
    {
        (void)puzzle;
        return false;
    }
    // False when no snap gadget is active.
    virtual bool GetActiveSnapGadget(FieldSnapTarget& target) const
    {
        (void)target;
        return false;
    }
    // The first barrier whose gate has some but not all of its parts, or -1.
    virtual int FindIncomplete() const { return -1; }

    // The field update's calls after Update: the puzzles' check, the tubes'
    // "every tube solved", the active snap gadget's own step, and the click
    // message the editor gives the selected Lua field.
    virtual void Check() {}
    virtual bool AllSolved() const { return false; }
    virtual void UpdateActive(float dt) { (void)dt; }
    // True while a snap gadget is dragged.
    virtual bool IsDragActive() const { return false; }
    virtual void SetClickMessage(const std::string& text) { (void)text; }
    // The editor's key for the selected Lua field: opens its text editor.
    virtual void EditSelectedMessage() {}
    // The tubes puzzles turn their pieces at random when a level starts.
    virtual void Shuffle() {}
    // The pre-installed chips colour their squares, as the last step of
    // every level reset.
    virtual void Apply() {}
    // A key (Windows virtual-key code) pressed in the editor with its tool;
    // true when the collection took it.
    virtual bool EditorKeyDown(int virtualKey, int tool)
    {
        (void)virtualKey;
        (void)tool;
        return false;
    }

    // The level editor's part mover and keys.
    // The pieces on the cells of the part (in squares) move by the offset.
    virtual void MoveCells(const IRect& part, const IPoint& offset)
    {
        (void)part;
        (void)offset;
    }
    // A press on the editor's toolbar or panel with the tool: true when the
    // collection had an element of that tool pending and finished it.
    virtual bool FinishPending(int tool)
    {
        (void)tool;
        return false;
    }
    // Key 't': every shuffled tube piece back to its start turn.
    virtual void ResetShuffledTurns() {}
    // Key '1': solved puzzles with their animation flag play it again.
    virtual void RestartSolvedAnimation() {}
    // The editor's erase of the one piece on the square, for collections
    // whose features hold many pieces; the whole feature by default.
    virtual void ErasePieceLink(int col, int row) { EraseSquareLink(col, row); }
};

// The snap gadgets' preset speeds ("slow", "fast", "fastest"), compared exactly.
inline bool IsPresetSnapSpeed(float speed) { return speed == 308.0f || speed == 462.0f || speed == 616.0f; }
