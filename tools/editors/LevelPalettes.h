#pragma once
// The level editor's four palettes: chip colours, receiver kinds, barrier
// elements and tube pieces. The field fills them with messages and asks for
// the choice with QueryState; every answer is a Message made from an int.

#include <string>
#include <vector>

#include "gui/Widget.h"

namespace Render {
class Texture;
}

// Frames of thickness t around a 44 x 44 cell, texturing off.
void DrawCellFrame(const IPoint& cell, int thickness);

// 20 chip colours in 5 x 4 cells; the chosen ones are a list (a colour may
// be in it twice). Its name is always "ChipSelecter".
class ChipSelecter : public GUI::Widget {
public:
    static constexpr int kColours = 20;

    ChipSelecter(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    static IPoint CellCentre(int colour);
    const std::vector<int>& Chosen() const { return chosen_; }
    int UnderMouse() const { return underMouse_; }

private:
    void DrawColour(int colour) const;

    Render::Texture* chips_ = nullptr;
    std::vector<int> chosen_;
    float time_ = 0;
    int underMouse_ = -1;
};

// Four receiver kinds in 2 x 2 cells; the choice is the kind under the mouse.
// Its name is always "RecSelecter".
class RecSelecter : public GUI::Widget {
public:
    RecSelecter(const std::string& name, const TiXmlElement* xml);

    bool MouseDown(const IPoint& p) override;
    void MouseDoubleClick(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    IRect Cell(int kind) const;
    int UnderMouse() const { return underMouse_; }

private:
    Render::Texture* receivers_ = nullptr;
    Render::Texture* water_ = nullptr;
    Render::Texture* air_[3] = {};
    int underMouse_ = -1;
};

// What the barrier and tube palettes share: a panel at the element's "x" and
// "y" whose cells are chosen by a click, the choice announced to the field
// by `announce`. A press outside the panel goes on to "GameLayer".
class CellPalette : public GUI::Widget {
public:
    bool MouseDown(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int Chosen() const { return chosen_; }
    int UnderMouse() const { return underMouse_; }
    virtual IRect Cell(int index) const = 0;

protected:
    CellPalette(const std::string& name, const TiXmlElement* xml, int width, int height, int cells,
                const char* layer, const char* announce);
    // The first cell that holds the point, else -1.
    int CellAt(const IPoint& p) const;
    void DrawPanelAndFrames(bool panel) const;

    // Hands the event to "GameLayer"; false when there is none, or when the
    // palette itself stands on it and is being handed the event already.
    template <class Event>
    bool HandOn(Event event);

    float time_ = 0;
    int underMouse_ = -1;
    int chosen_ = -1;

private:
    bool handingOn_ = false;
    int cells_;
    const char* layer_;
    const char* announce_;
};

// Two barrier elements; a move outside goes on to "GameLayer" too.
class RemoteBarriersSelecter : public CellPalette {
public:
    RemoteBarriersSelecter(const std::string& name, const TiXmlElement* xml);

    void MouseMove(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void Draw() override;
    Message QueryState(const Message& message) override;
    IRect Cell(int index) const override;
};

// Ten tube pieces in two rows of five.
class TubeSelecter : public CellPalette {
public:
    TubeSelecter(const std::string& name, const TiXmlElement* xml);

    void MouseUp(const IPoint& p) override;
    void Draw() override;
    Message QueryState(const Message& message) override;
    IRect Cell(int index) const override;

private:
    Render::Texture* solid_ = nullptr;
    Render::Texture* solid2_ = nullptr;
};
