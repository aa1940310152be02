/*
 * Drives the in-game editor widgets on the stock test device and checks them by their state, their
 * log lines and the pixels they leave. The palette tests share one route: a decoration list is
 * written to the test folder, a layer holding a recording list and the palette is loaded, and
 * Update and SelectTab messages then move names from the palette into the list. The palette reads
 * its selection back through the list's QueryState, so a test steers the preview by setting one
 * string and calling Update. Order matters throughout, because the palette reads the decoration
 * file when it is made but looks for its list at the first Update.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "editors/developer_support.h"
#include "foundation/files_fixture.h"
#include "game/decorations/Ryushka.h"
#include "gui/stock_support.h"
#include "render/PngWriter.h"
#include "tools/editors/ConsoleWidget.h"
#include "tools/editors/EditorOffers.h"
#include "tools/editors/OrlekTestWidget.h"
#include "tools/editors/RyushkaSelect.h"
#include "tools/editors/TestWidget.h"

using Lines = std::vector<std::string>;

namespace {

// A list that records what it is told; the test picks its current item.
class RecordingList : public GUI::Widget {
public:
    // The element is left unnamed because the list takes nothing from its layout but the name.
    RecordingList(const std::string& name, const TiXmlElement*) : GUI::Widget(name) {}
    void AcceptMessage(const Message& message) override
    {
        // Clear empties the items but not the message count, so the count also shows refills that
        // leave the list looking the same.
        if (message.is("Clear"))
            items.clear();
        else if (message.is("Add"))
            items.push_back(message.getData());
        // Counts every message, known or not. Filling a tab that holds A and B therefore gives 3:
        // one Clear and two Adds.
        ++messages;
    }
    Message QueryState(const Message& message) override
    {
        // The selection travels as the data of the reply, with the list's name as publisher. Any
        // other question gets an empty message.
        return message.is("CurrentItem") ? Message(GetName(), current) : Message();
    }
    Lines items;
    std::string current;
    int messages = 0;
};


// Keeps the pieces that the palette tests share. The widget types must be registered before a
// layer file naming them is loaded, which is why SetUp does it and not the single tests.
class DeveloperWidgetTest : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        devtest::ResetInput();
        // Lets a layer file create the list by its element name, just as it creates the editors'
        // own widgets.
        Core::widgetFactory.Register<RecordingList>("RecordingList");
        for (const auto& offer : EditorWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        // The picture that every Prototype refers to. Its plain green is what the preview test
        // looks for on the screen.
        AddPicture("decoA", 8, 8, stocktest::Green);
        // Before any palette looks it up.
        AddPicture("EditorButtonActive", 36, 20, stocktest::Solid);
    }
    void TearDown() override
    {
        // The input state outlives a test, so it is reset on both sides: a position set by
        // devtest::SetMousePos must not reach the next test.
        devtest::ResetInput();
        StockTest::TearDown();
    }

    // Replaces the whole decoration list. The temporary stream closes at the end of the statement,
    // so the file is complete before a palette or preview reads it.
    void WriteList(const std::string& body)
    {
        std::ofstream(dir_ / "SpisokRyushek.xml", std::ios::binary) << "<Decorations>" << body << "</Decorations>";
    }
    // Builds one list entry. An empty tab leaves the attribute out altogether instead of writing
    // tab='', which is how a test gets an entry without a tab.
    static std::string Prototype(const std::string& name, const std::string& tab, int zLevel = 1)
    {
        return "<StaticImage name='" + name + "'" + (tab.empty() ? "" : " tab='" + tab + "'") + " zLevel='" +
               std::to_string(zLevel) + "'><Texture name='decoA'/><Position x='0' y='0'/></StaticImage>";
    }
    // The palette beside its list in the layer "EditorList".
    RyushkaSelect& LoadPalette()
    {
        Core::resourceManager.UploadGroup("stock");
        std::ofstream(dir_ / "list.xml", std::ios::binary)
            << "<Layers><Layer name='EditorList'><Controls><RecordingList name='List'/>"
               "<RyushkaSelect name='Palette'/></Controls></Layer></Layers>";
        // The GUI owns both widgets from here on. The returned reference and list_ hold until the
        // layers are cleared.
        Core::gui.LoadLayers("list.xml");
        Layer* layer = Core::gui.getLayer("EditorList");
        list_ = dynamic_cast<RecordingList*>(layer->getWidget("List"));
        auto* palette = dynamic_cast<RyushkaSelect*>(layer->getWidget("Palette"));
        // An EXPECT, as the ASSERT macros return without a value and cannot stand in a function
        // that returns a reference.
        EXPECT_TRUE(list_ && palette);
        return *palette;
    }

    RecordingList* list_ = nullptr;
};

TEST_F(DeveloperWidgetTest, PaletteFillsTabOneAtFirstUseAndShowsTheCaptions)
{
    // Must come before LoadPalette, since the entries are sorted into tabs, and the bad ones
    // logged, while the palette is being made.
    files_test::LogCapture log;
    WriteList(Prototype("A", "1") + Prototype("B", "1") + Prototype("W", "17") + Prototype("Zero", "") +
              Prototype("Far", "25") + Prototype("Last", "18"));
    RyushkaSelect& palette = LoadPalette();
    // The two are "Zero", which has no tab, and "Far", whose 25 is beyond the last tab, 18.
    EXPECT_EQ(log.Count("left out"), 2);
    // Tabs are numbered from 1 in the file and from 0 in the code: tab 17 is index 16, and tab 18
    // is index 17.
    EXPECT_EQ(palette.GetTabs()[16], Lines({"W"}));
    EXPECT_EQ(palette.GetTabs()[17], Lines({"Last"}));
    // Loading sends nothing to the list. The palette may be built before its list, so the first
    // fill waits for Update.
    EXPECT_TRUE(list_->items.empty());

    palette.Update(0.1f);
    EXPECT_EQ(list_->items, Lines({"A", "B"}));
    EXPECT_EQ(palette.GetCurrentTab(), 0);
    EXPECT_EQ(RyushkaSelect::Caption(palette.GetCurrentTab()), "AirColibri");
    palette.Update(0.1f);
    EXPECT_EQ(list_->messages, 3);  // the first use comes once

    // The message carries the number as the file writes it, so 17 selects index 16.
    palette.AcceptMessage(Message("SelectTab", 17));
    EXPECT_EQ(list_->items, Lines({"W"}));
    EXPECT_EQ(RyushkaSelect::Caption(palette.GetCurrentTab()), "Water");
    palette.AcceptMessage(Message("SelectTab", 18));
    EXPECT_EQ(RyushkaSelect::Caption(palette.GetCurrentTab()), "");
    // These lie just below the range, just above it and below zero. Each one is logged and leaves
    // both the current tab and the list's contents as tab 18 set them.
    for (int bad : {0, 19, -3}) {
        palette.AcceptMessage(Message("SelectTab", bad));
        EXPECT_EQ(palette.GetCurrentTab(), 17);
    }
    EXPECT_EQ(log.Count("no tab"), 3);
    EXPECT_EQ(list_->items, Lines({"Last"}));
}

TEST_F(DeveloperWidgetTest, PreviewFollowsTheSelectionAndTakesTheFirstOfAName)
{
    // The same name stands in two tabs with different z levels, so the level shows which of the
    // two entries the preview was made from.
    WriteList(Prototype("Dup", "1", 3) + Prototype("Dup", "2", 5) + Prototype("Other", "2"));
    RyushkaSelect& palette = LoadPalette();
    EXPECT_EQ(palette.GetTabs()[0], Lines({"Dup"}));
    EXPECT_EQ(palette.GetTabs()[1], Lines({"Dup", "Other"}));
    palette.Update(0.1f);
    EXPECT_EQ(palette.GetPreview(), nullptr);  // nothing selected

    list_->current = "Dup";
    palette.Update(0.1f);
    ASSERT_NE(palette.GetPreview(), nullptr);
    // 3 belongs to the entry in tab 1; the later one in tab 2 would give 5.
    EXPECT_EQ(palette.GetPreview()->GetZLevel(), 3);
    // Holding the pointer keeps the first preview alive. Its address cannot be used again by a
    // later one, so the unequal checks below do prove that a new object was made.
    const std::shared_ptr<Ryushka> first = palette.GetPreview();
    palette.Update(0.1f);
    EXPECT_EQ(palette.GetPreview(), first);  // the same name keeps it running

    list_->current = "";
    palette.Update(0.1f);
    EXPECT_EQ(palette.GetPreview(), first);  // an empty selection keeps it too

    list_->current = "Other";
    palette.Update(0.1f);
    EXPECT_NE(palette.GetPreview(), first);
    list_->current = "Dup";
    palette.Update(0.1f);
    ASSERT_NE(palette.GetPreview(), nullptr);
    // Coming back to a name makes a new preview; the earlier one is not kept for it.
    EXPECT_NE(palette.GetPreview(), first);

    // A changed file is seen by the preview, not by the lists.
    WriteList(Prototype("Fresh", "1"));
    list_->current = "Fresh";
    palette.Update(0.1f);
    EXPECT_NE(palette.GetPreview(), nullptr);
    EXPECT_EQ(palette.GetTabs()[0], Lines({"Dup"}));
    list_->current = "Nobody";
    palette.Update(0.1f);
    // A name that the file does not hold drops the old preview, while GetCurrentItem still reports
    // what the list has selected.
    EXPECT_EQ(palette.GetPreview(), nullptr);
    EXPECT_EQ(palette.GetCurrentItem(), "Nobody");
}

TEST_F(DeveloperWidgetTest, PaletteWithoutListOrFileLogsAndGoesOn)
{
    // Opened before the palette is made, so that the lines of its constructor are captured as
    // well.
    files_test::LogCapture log;
    // Stands outside any layer and without an element. No decoration file was written either, so
    // the tabs stay empty.
    RyushkaSelect palette("Palette", nullptr);
    for (const auto& tab : palette.GetTabs())
        EXPECT_TRUE(tab.empty());
    // Every line over several frames: the look-up itself must be quiet too.
    const int before = log.Count("ERROR");
    for (int frame = 0; frame < 3; ++frame) {
        palette.Update(0.1f);
        palette.Draw();
    }
    // Three frames give one line, so the failed look-up is not reported again on every Update.
    EXPECT_EQ(log.Count("no widget"), 1);
    // The fixture has no caption font, which the draw names every frame.
    EXPECT_EQ(log.Count("ERROR") - log.Count("is not loaded") - before, 1) << log.Text();
    // The palette does not claim the press, which leaves it to other widgets.
    EXPECT_FALSE(palette.MouseDown(IPoint(0, 0)));
}

TEST_F(DeveloperWidgetTest, PaletteFindsAListThatCameBackAndRefillsItsTab)
{
    auto loadList = [this] {
        std::ofstream(dir_ / "only_list.xml", std::ios::binary)
            << "<Layers><Layer name='EditorList'><Controls><RecordingList name='List'/></Controls></Layer></Layers>";
        Core::gui.LoadLayers("only_list.xml");
        return dynamic_cast<RecordingList*>(Core::gui.getLayer("EditorList")->getWidget("List"));
    };
    // Made outside the GUI on purpose: Core::gui.Clear() destroys the list but leaves this palette
    // alive to notice that.
    RyushkaSelect palette("Palette", nullptr);
    ASSERT_NE(loadList(), nullptr);
    palette.Update(0.1f);
    palette.AcceptMessage(Message("SelectTab", 3));
    Core::gui.Clear();
    palette.Update(0.1f);  // the list is gone: nothing to fill, nothing freed touched
    RecordingList* again = loadList();
    ASSERT_NE(again, nullptr);
    // Loading alone does not fill the new list; the palette has to find it in its next Update.
    EXPECT_EQ(again->messages, 0);
    palette.Update(0.1f);
    // The selection made before the list vanished is kept: SelectTab 3 is index 2.
    EXPECT_EQ(palette.GetCurrentTab(), 2);
    // No decoration file exists here, so tab 3 is empty and items could not show the refill. The
    // message count can.
    EXPECT_GT(again->messages, 0);
}

TEST_F(DeveloperWidgetTest, MouseTextFollowsTheMouse)
{
    devtest::SetMousePos(IPoint(12, 34));
    EXPECT_EQ(RyushkaSelect::MouseText(), "12 34");
    devtest::SetMousePos(IPoint(700, 5));
    EXPECT_EQ(RyushkaSelect::MouseText(), "700 5");
}

TEST_F(DeveloperWidgetTest, PaletteDrawsTheHighlightOverTheTabAndThePreviewAt600300)
{
    WriteList(Prototype("A", "2"));
    RyushkaSelect& palette = LoadPalette();
    // This step also runs the first use, which selects tab 1. The 0.3 s fix the phase of the
    // highlight, and 0.3 x 4 = 1.2 is the angle.
    palette.Update(0.3f);  // |sin(1.2)| x 128 = 119
    palette.AcceptMessage(Message("SelectTab", 2));  // after the first use's tab 1
    list_->current = "A";
    // Picks up the selection without moving time on, so the highlight keeps the strength worked
    // out for 0.3 s.
    palette.Update(0.0f);
    Render::device->EnableTexturing(true);
    palette.Draw();
    // Ten pixels inside the button of tab 2. The same spot in tab 1's button must stay black,
    // which shows that the highlight left it.
    const uint32_t highlight = Pixel(70 + 10, 555);
    EXPECT_EQ(highlight & 0xFFu, 119u);  // white at alpha 119/255 over black
    EXPECT_EQ(Pixel(30 + 10, 555), 0xFF000000u);
    // The mask keeps red and blue, which must both be zero; the next check takes green alone.
    EXPECT_EQ(Pixel(600, 300) & 0x00FF00FFu, 0u);
    EXPECT_EQ((Pixel(600, 300) >> 8) & 0xFFu, 0xFFu);  // the green preview
}

TEST(ConsoleWidget, KeepsTheNewestLinesNumbered)
{
    devtest::Elements elements;
    const TiXmlElement* xml = elements.Parse(
        "<ConsoleWidget name='c'><position x='10' y='20'/><font value='default'/><max value='3'/></ConsoleWidget>");
    ConsoleWidget console("c", xml);
    for (const char* line : {"a", "b", "c", "d"})
        console.AcceptMessage(Message("AddLine", line));
    // The newest line comes first. Numbers count all lines ever added, so with room for three
    // "1:a" falls out and the others keep their numbers.
    EXPECT_EQ(Lines(console.GetLines().begin(), console.GetLines().end()), Lines({"4:d", "3:c", "2:b"}));
    console.AcceptMessage(Message("Clear"));
    console.AcceptMessage(Message("AddLine", "x"));
    // Clear also sets the numbering back, so the next line is 1 and not 5.
    EXPECT_EQ(Lines(console.GetLines().begin(), console.GetLines().end()), Lines({"1:x"}));
    console.AcceptMessage(Message("Other", "y"));
    EXPECT_EQ(console.GetCount(), 1);

    ConsoleWidget none("n", elements.Parse("<C><position x='0' y='0'/><font value='default'/><max value='0'/></C>"));
    none.AcceptMessage(Message("AddLine", "a"));
    none.AcceptMessage(Message("AddLine", "b"));
    EXPECT_TRUE(none.GetLines().empty());
    // With no room at all the lines are dropped but still counted.
    EXPECT_EQ(none.GetCount(), 2);
}

TEST_F(DeveloperWidgetTest, ConsoleStacksOlderLinesAboveTheNewest)
{
    devtest::Elements elements;
    ConsoleWidget console("c", elements.Parse("<C><position x='100' y='100'/><font value='default'/>"
                                              "<max value='5'/></C>"));
    // The highest lit row of a column through the lines' first letters.
    const auto top = [] {
        // Rows grow upwards on this device, so the highest lit row is the largest y. The value
        // stays at -1 when nothing in the column is lit.
        int highest = -1;
        for (int y = 0; y < 300; ++y)
            if (Pixel(103, y) != 0xFF000000u)
                highest = y;
        return highest;
    };
    console.AcceptMessage(Message("AddLine", "a"));
    Render::device->EnableTexturing(true);
    console.Draw();
    const int one = top();
    ASSERT_GE(one, 100);
    console.AcceptMessage(Message("AddLine", "b"));
    // Draws over the first picture without clearing it. That does not disturb the result, since
    // only the topmost row is compared and the older line has moved up by one line height.
    console.Draw();
    EXPECT_EQ(top(), one + guitest::LineHeight);
}

TEST_F(DeveloperWidgetTest, TestPictureIsRedWithAWhiteSquareAndDrawnAgainAfterALoss)
{
    testsupport::LoadTestFont("AntiquaBold20", 20, 10, 5, {}, 0xFF000000u);  // black on the white square
    std::filesystem::create_directories(dir_ / "textures");
    // Sixteen pixels of four bytes, all 0xFF: opaque white. File and font must be there before the
    // widget is made, because its constructor already draws the test picture.
    const std::vector<unsigned char> cursor(4 * 4 * 4, 0xFF);
    ASSERT_TRUE(Render::WritePngBgraBottomUp(dir_ / "textures/cur_normal.png", 4, 4, cursor.data()));

    devtest::Elements elements;
    OrlekTestWidget widget("t", elements.Parse("<OrlekTestWidget name='t'><position x='200' y='100'/></OrlekTestWidget>"));
    EXPECT_EQ(widget.GetRenderCount(), 1);
    ASSERT_NE(widget.GetTestTexture(), nullptr);
    // Drawing into the target ended the scene, as a frame's own drawing would.
    Render::device->BeginScene();
    Render::device->Begin2D();
    widget.Update(0.1f);
    // The picture is still intact, so Update does not draw it a second time.
    EXPECT_EQ(widget.GetRenderCount(), 1);
    Render::device->EnableTexturing(true);
    Render::device->SetColorARGB(0xFFFFFFFFu);
    widget.Draw();
    EXPECT_EQ(Pixel(200 + 5, 100 + 5), 0xFFFF0000u);    // the red clear
    EXPECT_EQ(Pixel(200 + 95, 100 + 50), 0xFFFF0000u);
    EXPECT_EQ(Pixel(200 + 50, 100 + 80), 0xFFFFFFFFu);  // the white square
    EXPECT_EQ(Pixel(200 + 20, 100 + 25), 0xFF000000u);  // "abc" from (18, 18)
    EXPECT_EQ(Pixel(200 + 70, 100 + 25), 0xFFFFFFFFu);  // past "abc"
    // The picture covers the columns 200 to 299, so 300 is the first one beside it and still shows
    // the background.
    EXPECT_EQ(Pixel(200 + 100, 100 + 50), 0xFF000000u);  // 100 x 100

    // The reset loses the contents of the render target, which is the case the widget has to
    // recover from.
    Render::device->Reset(true, Width, Height);
    Render::device->BeginScene();
    Render::device->Begin2D();
    // Painted black again, so that a red pixel could only come from the Draw that follows.
    FillRect(0, 0, Width, Height, 0xFF000000u);
    widget.Draw();  // needs its picture: nothing drawn
    EXPECT_EQ(Pixel(200 + 5, 100 + 5), 0xFF000000u);
    // Update, not Draw, restores the picture. It ends the scene like the first drawing did, so the
    // scene is begun again before Draw.
    widget.Update(0.1f);
    EXPECT_EQ(widget.GetRenderCount(), 2);
    Render::device->BeginScene();
    Render::device->Begin2D();
    widget.Draw();
    EXPECT_EQ(Pixel(200 + 5, 100 + 5), 0xFFFF0000u);
}

TEST_F(DeveloperWidgetTest, TestWidgetReservesItsPlaceAndNothingElse)
{
    Core::resourceManager.UploadGroup("stock");
    std::ofstream(dir_ / "t.xml", std::ios::binary)
        << "<Layers><Layer name='T'><Controls><TestWidget name='spot'/></Controls></Layer></Layers>";
    Core::gui.LoadLayers("t.xml");
    GUI::Widget* widget = Core::gui.getLayer("T")->getWidget("spot");
    // The type comes from EditorWidgetOffers, so this also checks that the layout name leads to
    // the right class.
    ASSERT_NE(dynamic_cast<TestWidget*>(widget), nullptr);
    EXPECT_FALSE(widget->MouseDown(IPoint(0, 0)));
    widget->Draw();
    widget->AcceptMessage(Message("Anything"));
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    // Samples a grid of every 50th pixel. ASSERT stops at the first lit one instead of reporting
    // them all.
    for (int y = 0; y < Height; y += 50)
        for (int x = 0; x < Width; x += 50)
            ASSERT_EQ(Pixel(x, y), 0xFF000000u);
}

}  // namespace
