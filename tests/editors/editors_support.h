/*
 * Gives the tests of the level editor's dialogs a common fixture and a widget that writes down its
 * input. A test describes its layers as pairs of name and controls, LoadLayers turns them into a
 * file and loads it, and Widget fetches the live objects by name. What the dialogs send to a
 * Recorder is gathered in one list shared by all recorders. Much of the state used here is global,
 * so SetUp and TearDown both put it back.
 */
#pragma once
// The level editor's dialogs on the headless device: a working folder with a
// log, the editors' widget types and a widget that records what it is sent,
// and layer files written by the test.

#include <SDL_keyboard.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game_widgets/kit_support.h"
#include "gui/ScreenImpl.h"
#include "support/FileText.h"
#include "tools/editors/EditorOffers.h"

namespace editortest {

using stocktest::Lines;

// Keeps "<widget>:<publisher>=<data>" of every message it is sent.
class Recorder : public GUI::Widget {
public:
    Recorder(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}
    // Publisher and data are joined in one line, so a test can compare the whole traffic with a
    // list of strings.
    void AcceptMessage(const Message& m) override { Sent().push_back(GetName() + ":" + m.getPublisher() + "=" + m.getData()); }
    bool MouseDown(const IPoint& p) override
    {
        Sent().push_back(GetName() + ":down " + std::to_string(p.x) + "," + std::to_string(p.y));
        // Not claiming the press lets it go on to other widgets, so a recorder can watch without
        // blocking them.
        return false;
    }
    void MouseMove(const IPoint& p) override
    {
        Sent().push_back(GetName() + ":move " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    // One list for all recorders, which keeps the order of messages across different widgets. It
    // lasts as long as the program, so SetUp empties it.
    static Lines& Sent()
    {
        static Lines sent;
        return sent;
    }
};

class EditorsTest : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The folder comes from KitTest::SetUp, so the log can be opened only after it.
        Log::Instance().Open(dir_ / "log.htm", true);
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        Core::widgetFactory.Register<Recorder>("Recorder");
        Recorder::Sent().clear();
        testsupport::LoadTestFont("arial", 20, 10, 5);
        // Services set by an earlier test would otherwise still be called.
        FieldServices::Get() = FieldServices();
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override
    {
        SDL_SetModState(KMOD_NONE);
        // The screen is emptied before the GUI is cleared, while the layers it shows still exist.
        while (!Core::screen.GetLayers().empty())
            Core::screen.popLayer();
        // A test may end in the middle of a drag; the next one must start with the button up.
        if (Core::Input::IsLeftButtonDown())
            Core::Input::State().OnLeftUp();
        Core::gui.Clear();
        FieldServices::Get() = FieldServices();
        // Closed before the base class finishes with the folder that holds the file.
        Log::Instance().Close();
        KitTest::TearDown();
    }

    // Layers "<Layer name='n'><Controls>...</Controls></Layer>" from pairs.
    void LoadLayers(const std::vector<std::pair<std::string, std::string>>& layers)
    {
        Core::resourceManager.UploadGroup("stock");
        std::string text = "<Layers>";
        for (const auto& [name, controls] : layers)
            text += "<Layer name=\"" + name + "\"><Controls>" + controls + "</Controls></Layer>";
        text += "</Layers>";
        // Counts over the whole program, so calls write layers1.xml, layers2.xml and so on, and a
        // second call in one test does not overwrite the first file.
        static int file = 0;
        const std::string name = "layers" + std::to_string(++file) + ".xml";
        std::ofstream(dir_ / name, std::ios::binary) << text;
        Core::gui.LoadLayers(name);
    }

    // The widget must exist and be a T, because the result is a reference. The EXPECT adds the
    // layer and the name to the report.
    template <class T>
    T& Widget(const std::string& layer, const std::string& name)
    {
        GUI::Widget* widget = Core::gui.getLayer(layer)->getWidget(name);
        EXPECT_NE(widget, nullptr) << layer << "/" << name;
        return *dynamic_cast<T*>(widget);
    }

    // A real field as "GameField" of "GameLayer".
    GameField& AddField()
    {
        // Loading is skipped when the test has already made its own GameLayer, so the field joins
        // the widgets there.
        if (!Core::gui.IsLayerLoaded("GameLayer"))
            LoadLayers({{"GameLayer", ""}});
        auto field = std::make_unique<GameField>("GameField");
        // The layer takes over ownership. The cast needs no check, as the object was made as a
        // GameField one line earlier.
        return *static_cast<GameField*>(Core::gui.getLayer("GameLayer")->AddWidget(std::move(field)));
    }

    // The sign is part of the code: -50 is sent as the text "-50", a key going down, and 50 as a
    // typed character.
    static void Key(GUI::Widget& widget, int code) { widget.AcceptMessage(Message("KeyPress", std::to_string(code))); }

    std::string LogText() const { return testsupport::ReadFile(dir_ / "log.htm"); }
    int LogCount(const std::string& part) const
    {
        const std::string text = LogText();
        int count = 0;
        // Goes on behind each match, so matches do not overlap: "aa" is found twice in "aaaa". The
        // part needs at least one character for the search to advance.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
};

}  // namespace editortest
