#pragma once
// Places the background decorations of the level on the field's map: adds
// them from a list of pictures, moves, turns, scales, fades and flips them in
// the field's own list, and on F5 writes them into "GameMaps.xml". The list,
// its help line and the preview are in window pixels; decorations are picked
// in field pixels (the mouse minus the play area's offset).

#include <map>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "gui/Widget.h"

class GameField;
struct MapDecoration;

class GameMapEditor : public GUI::Widget {
public:
    static const char* const kHelpLine;

    GameMapEditor(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::map<std::string, std::string>& Pictures() const { return pictures_; }
    // Each name's cell in map order.
    const std::vector<std::pair<std::string, IRect>>& ListCells() const { return cells_; }
    int Selected() const { return selected_; }
    int Dragged() const { return dragged_; }
    FPoint GrabPoint() const { return grab_; }
    // The list entry under the window point, -1 for none.
    int NameAt(const IPoint& windowPoint) const;

private:
    // "GameField" of "GameLayer"; null, logged once, when it is missing.
    GameField* Field();
    std::vector<MapDecoration>* Decorations();
    void Move(MapDecoration& decoration, const FPoint& point) const;
    void TurnAndScale(MapDecoration& decoration, const FPoint& point) const;
    void WriteMaps();

    std::map<std::string, std::string> pictures_;
    IRect listRect_;
    IPoint listStep_;
    std::vector<std::pair<std::string, IRect>> cells_;
    int selected_ = -1;
    FPoint grab_;
    int dragged_ = -1;
    bool missingFieldLogged_ = false;
};
