// The sample installation's screens of stock widgets, read with the sample's
// resource list and text table.

#include "stock_support.h"

#include "gui/Panel.h"
#include "gui/SmoothButton.h"
#include "gui/StaticText.h"
#include "app/LuaRuntime.h"
#include "foundation/foundation_bindings.h"
#include "gui/gui_bindings.h"
#include "game/state/GameInfo.h"
#include "support/PropertyTexts.h"
#include "render/FrameCapture.h"

namespace {

// Adds the script side to the stock fixture, since the sample's layers come with handlers written
// in Lua. Both the resources and the working folder are those of the sample, not the temporary
// ones.
class StockSample : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The state is made once and TearDown does not close it, so later tests in the same
        // program find it with its classes registered and its globals kept. Log_WriteMessage sends
        // script output to LogMessage, which is how a test can count lines written by a handler.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
            RegisterGuiScriptClasses(Lua_MainState);
            RegisterGuiGlobals(Lua_MainState);
            Bind::Module(Lua_MainState).def("Log_WriteMessage", [](const std::string& line) { LogMessage(line); });
        }
        // This has to follow the base SetUp, which stores the starting folder and enters a
        // temporary one. The relative names below and the "Layers/..." paths in the tests resolve
        // from here, and the base TearDown goes back to the stored folder.
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        Core::resourceManager.LoadResourceFile("Resources.xml");
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml("Texts.xml"));
    }
    void TearDown() override
    {
        // The base class releases only the "stock" group, so the sample's own group is released
        // here, before the base takes the rest down.
        Core::resourceManager.ReleaseGroup("Common");
        StockTest::TearDown();
    }

    // A member of the fixture, so it exists before SetUp runs and each test has its own.
    guitest::LogCapture log_;
};

TEST_F(StockSample, SampleScreensShowTheirStockControls)
{
    Core::gui.LoadLayers("Layers/SampleScreens.xml");
    Layer* start = Core::gui.GetLayer("SampleScreens", false);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    auto* panel = dynamic_cast<GUI::Panel*>(start->getWidget("MenuPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->GetWidth(), 0);
    // A null button ends the test through ASSERT_NE before it is dereferenced; the streamed name
    // tells which turn of the loop failed.
    for (const char* name : {"Play", "Widgets", "Quit"}) {
        auto* button = dynamic_cast<GUI::SmoothButton*>(start->getWidget(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->GetWidth(), 160) << name;
        EXPECT_FALSE(button->GetText().IsEmpty()) << name;
    }
    auto* title = dynamic_cast<GUI::StaticText*>(start->getWidget("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetShownText()->ToString(), "Vantorel");
}

TEST_F(StockSample, SampleScreensNameThePlayerTheLevelAndTheScreen)
{
    GameInfo game;
    const testsupport::PropertyTexts texts;
    game.AddNewPlayer("Anna");
    game.SetLevel(5);
    // What the start layer's handler writes from "gameInfo".
    game.setProperty("MenuPlayerLevel", std::to_string(game.GetLevel()));
    game.setProperty("MenuScreen", "MainMenu");
    Core::gui.LoadLayers("Layers/SampleScreens.xml");
    Layer* start = Core::gui.GetLayer("SampleScreens", false);
    ASSERT_NE(start, nullptr);
    auto* info = dynamic_cast<GUI::StaticText*>(start->getWidget("PlayerInfo"));
    ASSERT_NE(info, nullptr);
    // A reference to the label's own text, so the rebuild and the drawing below act on what the
    // widget holds and not on a copy.
    TText& text = *info->GetShownText();
    text.Rebuild();
    EXPECT_EQ(text.ToString(), "Anna, level 5, MainMenu");

    game.SetLevel(6);
    game.setProperty("MenuPlayerLevel", std::to_string(game.GetLevel()));
    // No Rebuild is called after the property write: drawing alone has to notice the change and
    // lay the text out again. Only the text is drawn, not its layer, so each lit pixel in the
    // frame belongs to it.
    text.Draw(400, 300);
    EXPECT_EQ(text.ToString(), "Anna, level 6, MainMenu") << "a property write lays it out again";
    // Read after the draw, when the size belongs to the new layout.
    const IPoint size = text.GetSize();
    ASSERT_GT(size.x, 0);
    const Render::FrameImage frame = Render::ReadFrame();
    int inside = 0;
    int outside = 0;
    for (int y = 200; y < 400; ++y) {
        for (int x = 100; x < 700; ++x) {
            const bool lit = (frame.At(x, y) & 0x00FFFFFFu) != 0;
            // The box reaches one full text size to each side of the drawing point (400, 300), so
            // it holds the text whichever way it is aligned.
            const bool in = x >= 400 - size.x && x < 400 + size.x && y >= 300 - size.y && y < 300 + size.y;
            (in ? inside : outside) += lit;
        }
    }
    // Guards the next check, which a blank frame would also pass.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(StockSample, WidgetScreenHoldsEveryStockType)
{
    Core::gui.LoadLayers("Layers/StockWidgets.xml");
    Layer* layer = Core::gui.getLayer("StockWidgets");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(log_.Count("Unknown widget type"), 0);
    EXPECT_NE(dynamic_cast<GUI::SolidRect*>(layer->getWidget("Backdrop")), nullptr);
    EXPECT_NE(dynamic_cast<GUI::Button*>(layer->getWidget("OldStyle")), nullptr);
    EXPECT_NE(dynamic_cast<GUI::CheckButton*>(layer->getWidget("Sound")), nullptr);
    EXPECT_NE(dynamic_cast<GUI::EditBox*>(layer->getWidget("PlayerName")), nullptr);
    EXPECT_NE(dynamic_cast<GUI::ProgressBar*>(layer->getWidget("Loading")), nullptr);
    auto* slider = dynamic_cast<GUI::Slider*>(layer->getWidget("Volume"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetLength(), 184);
    auto* list = dynamic_cast<GUI::TextList*>(layer->getWidget("Chapters"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItems().size(), 7u);

    // The handler logs what the widgets post and takes the typed name.
    layer->AcceptMessage(Message("Layer", "Init"));
    EXPECT_FALSE(dynamic_cast<GUI::SmoothButton*>(layer->getWidget("ListUp"))->IsEnabled());
    // The key goes to the layer, not to the edit box; the logged name shows that it still reached
    // the box.
    layer->KeyPress('V');
    layer->AcceptMessage(Message("Ok", "press"));
    EXPECT_EQ(log_.Count("StockWidgets: player name V"), 1);
    // The counter is a global in the Lua state, which outlives a single test, and the check is on
    // its value, not on a difference.
    EXPECT_EQ(Bind::cast<int>(Bind::globals(Lua_MainState)["stockWidgetMessages"]), 2);
}

}  // namespace
