#pragma once
// What the field reads and calls of an energy receiver, the goal of a level.

#include <cstdint>

#include <rapidxml/rapidxml.hpp>

class FieldStateReader;
class FieldStateWriter;
class TiXmlElement;

class FieldReceiver {
public:
    virtual ~FieldReceiver() = default;

    // One "EnergyReceiver" element; the field sets `element` first.
    virtual void LoadFromXml(const rapidxml::xml_node<char>& node) = 0;
    // Appends one "EnergyReceiver" element to the parent.
    virtual void SaveToXml(TiXmlElement& parent) const = 0;
    virtual void SaveState(FieldStateWriter& out) const = 0;
    // False for a damaged record.
    virtual bool LoadState(FieldStateReader& in) = 0;
    virtual void SetupGeometry() = 0;
    virtual void LoadAltarSprites() = 0;
    virtual void StartAppearEffect() = 0;

    virtual void Update(float dt) = 0;
    // With the drawing origin at the receiver's centre.
    virtual void Draw() = 0;
    virtual void DrawEditorOverlay(bool selected, int index) = 0;

    bool IsActivationShown() const { return activated && symbolPhase == 1.0f; }
    // The receiver's side mask of board square (c, r), 0 outside it.
    int CellMask(int c, int r) const
    {
        const int i = c - x, j = r - y;
        if (i < 0 || j < 0 || i >= 5 || j >= 5)
            return 0;
        return cells[i * 5 + j];
    }
    // Every cell of the rectangle open on all four sides, the rest closed.
    void OpenAllSides()
    {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j)
                cells[i * 5 + j] = (i < width && j < height) ? 15 : 0;
    }
    bool Covers(int c, int r) const { return c >= x && c < x + width && r >= y && r < y + height; }

    // Board column and row of the lower-left square, size in squares (at most 5).
    int x = 0, y = 0;
    int width = 3, height = 3;
    // Side masks, cells[(c - x) * 5 + (r - y)]: bit 0 toward column - 1,
    // 1 toward column + 1, 2 toward row - 1, 3 toward row + 1.
    std::uint8_t cells[25] = {};
    float initTime = 0;
    float timeLimit = 0;
    float timer = 0;
    bool timerRunning = false;
    bool activated = false;
    float symbolPhase = 0;
    float fadeTime = 0;
    int cameraSens = 0;
    // 0 Air, 1 Fire, 2 Earth, 3 Water.
    int element = 0;
};
