/*
 * Sets up the surroundings an icon strip needs, so that strip tests can run without the real book.
 * StripTest::SetUp registers the widget classes and makes the pictures and card list; a test then
 * calls LoadBook, which writes a layer file and loads it, and only after that can Widget, Book and
 * Panel find anything. The strips ask FakeBook about the book's state, which tests set through
 * plain fields, and their requests to it end up in its calls list.
 */
#pragma once
// The icon strips' tests: a fake book in layer "BookLayer" that answers
// "GetBookWidgets" with two sliding panels and records what the strips ask of
// it, and flat-coloured icon pictures.

#include "book/book_support.h"

#include <string>
#include <vector>

#include "game/book/IconStripBook.h"
#include "game/book/IconStripOffers.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"

namespace striptest {

using kittest::Lines;

// Pictures, as read back: active icons green, inactive blue, locked red, the
// plug grey, the selected frame a yellow ring.
constexpr uint32_t kActive = 0xFF00FF00u;
// The channels are alpha, red, green and blue from the highest byte down, so 0xFF0000FF is opaque
// blue.
constexpr uint32_t kInactive = 0xFF0000FFu;
constexpr uint32_t kLocked = 0xFFFF0000u;
constexpr uint32_t kPlug = 0xFF808080u;
constexpr uint32_t kFrame = 0xFFFFFF00u;
constexpr int kIcon = 40;

// Answers from public fields and only records requests. GoToCard does not change current, for
// example, so a test that needs the book to have moved must set the fields itself.
class FakeBook : public GUI::Widget, public IconStripBook {
public:
    FakeBook(const std::string& name, const TiXmlElement* xml) : GUI::Widget(name, xml) {}

    // The answer starts as a copy of the question. The panels are looked up in the layer at each
    // query, and one that is absent is left out; with answersPanels false the question comes back
    // as it was.
    Message QueryState(const Message& message) override
    {
        Message answer = message;
        if (message.is("GetBookWidgets") && answersPanels) {
            Layer* layer = Core::gui.getLayer("BookLayer");
            for (const char* panel : {"BookBottomPanel", "BookFinishPanel"})
                if (GUI::Widget* w = layer->getWidget(panel))
                    answer.getVariables().setWidget(panel, w);
        }
        return answer;
    }

    int GetCurrentCardIndex() const override { return current; }
    int GetBookCard() const override { return bookCard; }
    // The index becomes part of the entry, so a request for card 7 reads "GoToCard 7".
    void GoToCard(int index) override { calls.push_back("GoToCard " + std::to_string(index)); }
    int GetPageTurnsInProgress() const override { return turns; }
    bool IsTurningForward() const override { return forward; }
    void StepTurnTarget() override { calls.push_back("StepTurnTarget"); }
    int GetExtrasPageShown() const override { return extrasPage; }
    void ShowExtrasPage(int page) override { calls.push_back("ShowExtrasPage " + std::to_string(page)); }
    bool IsCardAtRest() const override { return atRest; }

    int current = 5;
    int bookCard = 5;
    int turns = 0;
    bool forward = true;
    int extrasPage = 0;
    bool atRest = true;
    // Set to false to have the book answer without its panels.
    bool answersPanels = true;
    // Entries stand in the order the requests came in, across all kinds of request.
    std::vector<std::string> calls;
};

// A border 3 pixels wide: columns and rows 0 to 2 and 37 to 39 are yellow, and the 34 by 34 middle
// is fully transparent.
inline uint32_t Ring(int x, int y)
{
    return x < 3 || y < 3 || x >= kIcon - 3 || y >= kIcon - 3 ? kFrame : 0x00000000u;
}

class StripTest : public booktest::BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // LoadBook's file names widgets by class, so the classes have to be registered before it
        // is loaded.
        Core::widgetFactory.Register<FakeBook>("FakeBook");
        for (const auto& offer : IconStripWidgetOffers())
            Core::widgetFactory.Register(offer.first, offer.second);
        static const char* const kIcons[16] = {
            "AirPegas",       "AirFeya",      "AirVol",         "AirKolibri", "FireSalamandra", "FireKyzbec",
            "FireIfrit",      "FireDrakon",   "EarthOlen",      "EarthDruid", "EarthFavn",      "EarthEnt",
            "WaterCherepaha", "WaterKapitan", "WaterRusalka",   "WaterNeptyn"};
        for (const char* icon : kIcons) {
            // Each name gives two pictures, the plain one and one ending in "Inactive"; their
            // different colours let a test tell from a pixel which was drawn.
            AddPicture(std::string("BookPanelicon") + icon, kIcon, kIcon, [](int, int) { return kActive; });
            AddPicture(std::string("BookPanelicon") + icon + "Inactive", kIcon, kIcon,
                       [](int, int) { return kInactive; });
        }
        for (int i = 0; i < 4; ++i) {
            AddPicture("ExtrasIcon" + std::to_string(i), kIcon, kIcon, [](int, int) { return kActive; });
            AddPicture("ExtrasIcon" + std::to_string(i) + "Inactive", kIcon, kIcon, [](int, int) { return kInactive; });
        }
        AddPicture("BookPanelsIconLocked", kIcon, kIcon, [](int, int) { return kLocked; });
        // The left quarter of the plug is clear: the pixel test misses it, the rectangle does not.
        AddPicture("BookPanelsIconsPlug", kIcon, kIcon, [](int x, int) { return x < 10 ? 0u : kPlug; });
        AddPicture("BookPanelsIconsSelectedFrame", kIcon, kIcon, Ring);
        WriteCards(16);
    }

    // Writes ids from 0 to count - 1, all sharing one card file name. A second call replaces the
    // list, and a count of 0 leaves it empty. The stream closes on return, so the file is complete
    // by then.
    void WriteCards(int count)
    {
        std::filesystem::create_directories(dir_ / "Cards");
        std::ofstream list(dir_ / "Cards/!List.xml", std::ios::binary);
        list << "<Book><GameFlow>";
        for (int i = 0; i < count; ++i)
            list << "<Card id='" << i << "' filename='Cards/A.xml'/>";
        list << "</GameFlow></Book>";
    }

    // The book layer: panels resting out, the fake book, the strips. Card
    // slots run along y = 10 from x = 10, 48 apart; the strip sits at (0, 100).
    Layer& LoadBook(const std::string& book = "<FakeBook name='BookWidget'/>",
                    const std::string& tooltip = "<Tooltip/>")
    {
        // Sixteen slots, from x = 10 to 10 + 48 * 15 = 730.
        std::string slots;
        for (int i = 0; i < 16; ++i)
            slots += "<icon x='" + std::to_string(10 + 48 * i) + "' y='10'/>";
        // The rest of an InOutMovingWidget element from inside its opening tag on, so it is
        // appended right after the name attribute. Both panels share it and start at 'out', the
        // default position.
        const std::string panel = " time='0.5'><namedPositions><p name='in' x='0' y='0'/>"
                                  "<p name='out' x='0' y='-200' default='true'/></namedPositions></InOutMovingWidget>";
        Core::resourceManager.UploadGroup("stock");
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // written before LoadLayers reads it.
        std::ofstream(dir_ / "book.xml", std::ios::binary)
            << "<Layers><Layer name='BookLayer'><Controls>"
            << "<InOutMovingWidget name='BookBottomPanel'" << panel << "<InOutMovingWidget name='BookFinishPanel'"
            << panel << book << "<CardIconsListWidget name='Cards'><position x='0' y='100'/><icons>" << slots
            << "</icons>" << tooltip << "</CardIconsListWidget>"
            << "<BonusIconsListWidget name='Bonus'><position x='300' y='300'/><icons><icon x='100' y='400'/>"
            << "<icon x='150' y='400'/><icon x='200' y='400'/><icon x='250' y='400'/></icons>"
            << "</BonusIconsListWidget></Controls></Layer></Layers>";
        Core::gui.LoadLayers("book.xml");
        Layer* layer = Core::gui.getLayer("BookLayer");
        // ASSERT_NE cannot be used here, as it returns without a value and this function has to
        // return a layer.
        EXPECT_NE(layer, nullptr);
        return *layer;
    }

    template <class T>
    T& Widget(const std::string& name)
    {
        // Looks the widget up afresh at each call, so the layer must already be loaded. The name
        // in the message below tells which lookup failed or had the wrong class.
        T* typed = dynamic_cast<T*>(Core::gui.getLayer("BookLayer")->getWidget(name));
        EXPECT_NE(typed, nullptr) << name;
        return *typed;
    }
    // Works only while the book element passed to LoadBook is a FakeBook named "BookWidget", as
    // the default is.
    FakeBook& Book() { return Widget<FakeBook>("BookWidget"); }

    // "move to in" / "move to out" on a panel, settled.
    void Panel(const std::string& name, const char* move, float dt = 1.0f)
    {
        // The panels take 0.5 s to move, so the default step of 1 s carries them all the way; a dt
        // below 0.5 leaves the panel between its positions.
        GUI::Widget& panel = Widget<GUI::Widget>(name);
        panel.AcceptMessage(Message(move));
        panel.Update(dt);
    }

    // The centre of card icon i on screen.
    static IPoint CardIconAt(int i) { return IPoint(10 + 48 * i + 25, 110 + 20); }
};

}  // namespace striptest
