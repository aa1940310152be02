#pragma once
// The field in editor mode with scripted mouse steps, feature collections and
// palettes that record what the editor hands them, and decorations with a
// rectangle, a parent and a z-level.

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL_keyboard.h>

#include "app/Input.h"
#include "app/TypeRegistration.h"
#include "chain_support.h"
#include "gui/GUIManager.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"

namespace edittest {

// Logs every editor call as "down 30 (4,5)", "down! ..." (right button),
// "move", "up", "wheel", "erase" and the key operations.
class RecordingEditorFeature : public FieldFeatureCollection {
public:
    // The journal is held by reference and must outlive the recorder. The name is put in front of
    // the text with no separator, so recorders sharing a journal can be told apart: name "a:"
    // gives "a:up 30 (4,5)".
    explicit RecordingEditorFeature(std::vector<std::string>& journal, std::string name = "")
        : journal_(journal), name_(std::move(name))
    {
    }
    bool EditorMouseDown(const IPoint& cell, const FPoint&, int tool, bool right) override
    {
        // The pixel position is not logged, only the tool and the cell: the right button on cell
        // (4,5) with tool 30 gives "down! 30 (4,5)".
        Note(std::string(right ? "down! " : "down ") + std::to_string(tool), cell);
        return downAnswer;
    }
    void EditorMouseMove(const IPoint& cell, const FPoint&, int tool) override { Note("move " + std::to_string(tool), cell); }
    void EditorMouseUp(const IPoint& cell, const FPoint&, int tool) override { Note("up " + std::to_string(tool), cell); }
    void EditorMouseWheel(const IPoint& cell, int delta) override { Note("wheel " + std::to_string(delta), cell); }
    void EraseSquareLink(int col, int row) override { Note("erase", IPoint(col, row)); }
    void MoveCells(const IRect& part, const IPoint& offset) override
    {
        // Only the corner of the rectangle is written, not its size: a part at 2,3 moved by 1,0
        // gives "move cells 2,3 by 1,0".
        journal_.push_back(name_ + "move cells " + std::to_string(part.x) + "," + std::to_string(part.y) + " by " +
                           std::to_string(offset.x) + "," + std::to_string(offset.y));
    }
    bool EditorKeyDown(int key, int tool) override
    {
        // The trailing " ?" marks a call with anything but key 'E' and tool 30, so a wrong
        // argument makes the comparison fail. With Ctrl held the same key logs "bang radius".
        journal_.push_back(name_ + (IsControlDown() ? "bang radius" : "radius") + (key == 'E' && tool == 30 ? "" : " ?"));
        return true;
    }

    // Returned by EditorMouseDown; a test sets it through the pointer from Install to play a
    // feature that takes the press.
    bool downAnswer = false;

private:
    void Note(const std::string& what, const IPoint& cell)
    {
        journal_.push_back(name_ + what + " (" + std::to_string(cell.x) + "," + std::to_string(cell.y) + ")");
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

// A palette widget: answers queries from a table and keeps what it is sent.
class FakePalette : public GUI::Widget {
public:
    FakePalette(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    // Logged as "widget:publisher=data", so one list serves all the palettes.
    void AcceptMessage(const Message& m) override { Sent().push_back(GetName() + ":" + m.getPublisher() + "=" + m.getData()); }
    Message QueryState(const Message& m) override
    {
        // A query with no entry in the table gets a default-constructed Message, so a test lists
        // just the answers it cares about.
        const auto found = Answers().find(GetName() + ":" + m.getPublisher() + ":" + std::to_string(m.getIntegerParam()));
        return found == Answers().end() ? Message() : found->second;
    }
    // Keyed "widget:query:integer".
    static std::map<std::string, Message>& Answers()
    {
        // Static because the factory creates the widgets and the test holds no pointer to them.
        // The table lives on between tests, hence the clearing in SetUp.
        static std::map<std::string, Message> answers;
        return answers;
    }
    static std::vector<std::string>& Sent()
    {
        static std::vector<std::string> sent;
        return sent;
    }
};

// A decoration at a rectangle, linked by id.
class TestDecoration : public FieldDecoration {
public:
    TestDecoration(int id_, int z, IRect r = IRect(0, 0, 40, 40)) : id(id_), zLevel(z), rect(r) {}
    void Save(TiXmlElement&) const override {}
    void Reset() override { ++resets; }
    void Update(float) override {}
    void Activate(const Message& m) override { activations.push_back(m.getPublisher()); }
    void MouseMove(const IPoint&) override {}
    void MouseDown(const IPoint&) override {}
    void SetClickMessage(const std::string& text) override { clickMessage = text; }
    void DrawTransformed() override {}
    void DrawEditorInfo() override {}
    void UpdateVisibility(float, float) override {}
    bool IsVisible() const override { return true; }
    IRect GetRect() const override { return rect; }
    IRect GetBoundingRect() const override { return rect; }
    void MoveTo(const IPoint& p) override { rect = rect.MovedTo(p.x, p.y); }
    void ReleaseResources() override {}
    void UploadResources() override {}
    void SetParent(const std::shared_ptr<FieldDecoration>& p) override
    {
        // A weak pointer, so a decoration does not keep its parent alive. The id is copied beside
        // it and stays readable after the parent is destroyed, until the link is changed or
        // cleared; 0 means no parent.
        parent = p;
        parentId = p ? p->GetId() : 0;
    }
    void ClearParent() override
    {
        parent.reset();
        parentId = 0;
    }
    std::shared_ptr<FieldDecoration> Select() override { return nullptr; }
    std::shared_ptr<FieldDecoration> Deselect() override { return nullptr; }
    void EnsureId() override {}
    int GetId() const override { return id; }
    int GetParentId() const override { return parentId; }
    int GetZLevel() const override { return zLevel; }
    void SetZLevelFromKey(char key) override
    {
        // Level 0 is left out: '4' gives -1 and '5' gives 1. Any other key leaves the level as it
        // was.
        static const int kLevels[8] = {-4, -3, -2, -1, 1, 2, 3, 4};
        if (key >= '1' && key <= '8')
            zLevel = kLevels[key - '1'];
    }
    float GetScale() const override { return 1; }
    void SetScaleFromSlider(float) override {}
    float GetScaleSliderPos() const override { return 0; }
    float GetDepth() const override { return depth; }
    void SetDepth(float d) override { depth = d; }
    float GetAngle() const override { return angle; }
    void SetAngle(float a) override { angle = a; }
    bool IsMirrored() const override { return mirrored; }
    void ToggleMirror() override { mirrored = !mirrored; }
    // Steps through 0 to 5 and wraps back to 0.
    void CycleRadius() override { radius = (radius + 1) % 6; }
    void SetTintColor(const Color&) override {}

    int id, zLevel;
    IRect rect;
    int parentId = 0;
    std::weak_ptr<FieldDecoration> parent;
    std::string clickMessage;
    std::vector<std::string> activations;
    bool mirrored = false;
    int radius = 0;
    int resets = 0;
    float angle = 90;
    float depth = 0.25f;
};

// Adds edit mode, empty palette tables and a clean keyboard state to the chain fixture. An
// override of SetUp or TearDown must call these, as they call the base.
class EditorTest : public playtest::ChainTest {
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        Core::messageManager.ClearAll();
        field->editMode = true;
        FakePalette::Answers().clear();
        FakePalette::Sent().clear();
        // SDL keeps the modifiers for the whole process, so a Ctrl set by one test would still be
        // held in the next.
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        Core::gui.Clear();
        Core::messageManager.ClearAll();
        ChainTest::TearDown();
    }

    // Rows from 2 up: the toolbar lies over rows 0 and the lower part of 1 at scroll 0.
    void RightClick(const IPoint& cell)
    {
        // The field's MouseDown takes only a point, so the button is put into the input state
        // before the call and taken out before MouseUp.
        Core::Input::State().OnRightDown();
        field->MouseDown(Point(cell));
        Core::Input::State().OnRightUp();
        field->MouseUp(Point(cell));
    }
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        // Counts matches that do not overlap, as the search goes on behind the last one. The part
        // must have at least one character for the search to advance.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
    // The key code travels as decimal text: 'E' is sent as "69".
    void Key(int code) { field->AcceptMessage(Message("KeyPress", std::to_string(code))); }

    // The layers of the editor's palettes, each holding FakePalette widgets.
    void LoadPalettes(const std::map<std::string, std::vector<std::string>>& layers)
    {
        // The class has to be registered before the layout is loaded, because the loader meets it
        // as a tag name.
        Core::widgetFactory.Register<FakePalette>("FakePalette");
        std::string text = "<Layers>";
        for (const auto& [layer, widgets] : layers) {
            // Names go into the XML unescaped, so they must not contain quotes or markup
            // characters.
            text += "<Layer name='" + layer + "'><Controls>";
            for (const std::string& widget : widgets)
                text += "<FakePalette name='" + widget + "'/>";
            text += "</Controls></Layer>";
        }
        text += "</Layers>";
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before LoadLayers reads it.
        std::ofstream(work_ / "palettes.xml", std::ios::binary) << text;
        Core::gui.LoadLayers("palettes.xml");
    }

    RecordingEditorFeature* Install(GameField::Feature feature, const std::string& name = "")
    {
        auto made = std::make_unique<RecordingEditorFeature>(journal, name);
        // Taken before the move, which leaves the unique_ptr empty. The field owns the recorder,
        // so the pointer is good until that feature slot is replaced or cleared.
        RecordingEditorFeature* raw = made.get();
        field->features[feature] = std::move(made);
        return raw;
    }

    std::vector<std::string> journal;
};

}  // namespace edittest
