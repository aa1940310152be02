// What the field's tooltips are asked to say, frame by frame: the square
// under the mouse, the press that shortens the wait, the conditions that keep
// square tooltips away, the timer's tooltip and the bonus fill's text.

#include "game_widgets/kit_support.h"

#include <fstream>

#include "game/field/FieldReceiver.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"
#include "game/state/GameInfo.h"
#include "gui/ControllerManager.h"
#include "gui/GUIManager.h"
#include "gui/ScreenImpl.h"
#include "support/TempFolder.h"

namespace {

// Paints an opaque mid grey whatever the pixel, as the tests use the pictures for their sizes and
// not for what they show.
uint32_t Solid(int, int) { return 0xFF808080u; }

// The smallest receiver that can be built: its overrides do nothing, so only the cell given to the
// constructor matters. That cell is its lowest column and row. From (2, 0) it covers columns 2 to
// 4 and rows 0 to 2, as the checks at the end of the first test show.
class Receiver : public FieldReceiver {
public:
    Receiver(int col, int row)
    {
        x = col;
        y = row;
    }
    void LoadFromXml(const rapidxml::xml_node<char>&) override {}
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter&) const override {}
    bool LoadState(FieldStateReader&) override { return true; }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

// Barriers whose sensor 1 of barrier 0 has fired.
class Barriers : public FieldFeatureCollection {
public:
    bool IsSensorTriggered(int barrier, int sensor) const override { return barrier == 0 && sensor == 1; }
};

// Gives each test a field with one row of four plain squares, columns 0 to 3, and three tooltips
// built from the same spacing, frame and times. The tests then change squares or flags directly
// and step UpdateTooltips by hand, so time passes for the tooltips only in the steps a test asks
// for.
class TooltipRules : public kittest::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AddPicture("ruleFrame", 30, 30, Solid);
        // The width of 40 matters to the timer test: at the right edge of an 800 pixel window the
        // bar begins at x 760.
        AddPicture("ruleBar", 40, 560, Solid);
        Core::resourceManager.UploadGroup("stock");
        // Only the texts that a tooltip really puts up are loaded. The other ids in the first test
        // are compared as ids and never shown.
        LoadTexts({{"TooltipIce", "ice"}, {"TooltipStone", "stone"}, {"TooltipMusor", "debris"},
                   {"TimerTooltip", "time"}, {"Bonus1Charged", "#BonusCharged#"}});
        // The layers file has to be on disk before LoadLayers reads it. "Other" is there only so
        // that a test can push a second layer over "GameLayer".
        std::ofstream(dir_ / "game.xml", std::ios::binary)
            << "<Layers><Layer name=\"GameLayer\"><Controls/></Layer><Layer name=\"Other\"><Controls/></Layer></Layers>";
        Core::gui.LoadLayers("game.xml");
        Core::screen.pushLayer("GameLayer");
        ASSERT_TRUE(save_.Made());
        info_ = std::make_unique<GameInfo>();
        info_->SetSaveFolder(save_.Path());
        info_->AddNewPlayer("Anna");

        // Fresh services go in before the field is made, so nothing an earlier test installed
        // reaches it.
        FieldServices::Get() = FieldServices();
        field_ = std::make_unique<GameField>("GameField");
        // The 1 s delay here governs the timer's and the bonus tooltips. Square tooltips go by the
        // field's own fieldTooltipDelay instead, which is why they wait 2 s in the tests below.
        const std::string layout = "<spacingTexture left=\"10\" right=\"10\" bottom=\"10\" top=\"10\"/>"
                                   "<spacingText left=\"5\" right=\"5\" bottom=\"5\" top=\"5\"/>"
                                   "<texture textureId=\"ruleFrame\"/><times appear=\"0.2\" delay=\"1\"/>";
        field_->fieldTooltip = std::make_unique<FieldTooltip>(
            Element("<FieldTooltip><leftPos x=\"-100\" y=\"0\"/><rightPos x=\"10\" y=\"0\"/>" + layout +
                    "<explicitPos x=\"0\" y=\"0\"/></FieldTooltip>"));
        field_->infoTooltip = std::make_unique<Tooltip>(Element("<Tooltip>" + layout + "</Tooltip>"));
        field_->panelTooltip = std::make_unique<Tooltip>(
            Element("<BonusTooltip>" + layout + "<explicitPos x=\"0\" y=\"0\"/></BonusTooltip>"));
        for (int c = 0; c < 4; ++c)
            field_->squares.push_back(Square(c, 0));
        // The squares were pushed straight into the list, so the board is rebuilt before At looks
        // any of them up by column and row.
        field_->RebuildBoard();
    }
    void TearDown() override
    {
        // The field goes first, while the player info, the screen and the services still exist.
        field_.reset();
        info_.reset();
        Core::screen.Clear();
        FieldServices::Get() = FieldServices();
        KitTest::TearDown();
    }
    // The result of the lookup is dereferenced unchecked, so col must be one of the four columns
    // laid in SetUp.
    Square& At(int col) { return *field_->WritableSquare(col, 0); }
    // The mouse on the square's centre for one frame of the tooltips.
    void Frame(int col, float dt = 0.1f)
    {
        // Cells are 44 pixels wide and high, so column 1 of row 0 puts the mouse at (66, 22).
        SetMousePos(IPoint(col * 44 + 22, 22));
        field_->UpdateTooltips(dt);
    }
    FieldTooltip& Tip() { return *field_->fieldTooltip; }

    // Declared before the info and the field, so the folder is destroyed after both and the save
    // path stays valid as long as the info lives.
    testsupport::TempFolder save_{"vantorel-tips-"};
    std::unique_ptr<GameInfo> info_;
    std::unique_ptr<GameField> field_;
};

// Each case dresses a new square and asks for its text id. The cases with two features fix the
// precedence: ice wins over a bonus item, and debris wins over a stone. Index fields such as
// bonusItem, bombField and barrierGate are set to 0 on purpose, because 0 is a real index and must
// count as present.
TEST_F(TooltipRules, TheFirstMatchOfTheSquareExplainsIt)
{
    // Needed by the two sensor cases, which get their answer from IsSensorTriggered. The receiver
    // added next starts at column 2, so it does not cover the square at (0, 0) that the cases use.
    field_->features[GameField::kBarriers] = std::make_unique<Barriers>();
    field_->receivers.push_back(std::make_unique<Receiver>(2, 0));
    const IPoint onPlain(22, 22), onReceiver(2 * 44 + 22, 22);
    struct Case {
        const char* what;
        void (*set)(Square&);
        const char* expected;
    } cases[] = {
        {"ice over a bonus item", [](Square& s) { s.ice = 1;
             s.bonusItem = 3; }, "TooltipIce"},
        {"debris with a stone", [](Square& s) { s.musor = true;
             s.stone = true; }, "TooltipMusor"},
        {"a stone", [](Square& s) { s.stone = true; }, "TooltipStone"},
        {"a bonus item", [](Square& s) { s.bonusItem = 0; }, "TooltipArrow"},
        {"a waiting sensor", [](Square& s) { s.barrier = 0;
             // Barriers reports only sensor 1 as fired, so sensor 2 is still waiting and has
             // something to explain.
             s.barrierSensor = 2; }, "TooltipSensor"},
        {"a fired sensor", [](Square& s) { s.barrier = 0;
             // Once its sensor has fired the square has no text left, although its barrier fields
             // are still set.
             s.barrierSensor = 1; }, nullptr},
        {"a bomb field", [](Square& s) { s.bombField = 0; }, "TooltipBomb"},
        {"a gate", [](Square& s) { s.barrierGate = 0; }, "TooltipGates"},
        {"nothing", [](Square&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Square square(0, 0);
        c.set(square);
        const char* text = field_->SquareTooltipText(square, onPlain);
        // Null and an empty text count as the same answer here, while EXPECT_STREQ alone would
        // tell them apart.
        EXPECT_STREQ(text ? text : "", c.expected ? c.expected : "");
    }
    // Nothing is set on this square itself, so the text can only come from the receiver lying over
    // it.
    EXPECT_STREQ(field_->SquareTooltipText(Square(2, 0), onReceiver), "TooltipAltar");
    // The receiver's rectangle holds its borders and nothing beyond.
    EXPECT_TRUE(field_->IsSquareInReceiver(Square(4, 2)));
    EXPECT_FALSE(field_->IsSquareInReceiver(Square(5, 2)));
    EXPECT_FALSE(field_->IsSquareInReceiver(Square(2, 3)));
}

// Follows one tooltip through its states with frames of 0.1 s: noticed, waiting, shown, hidden by
// a move, then requested again for the next square. fieldTooltipDelay carries the wait from a
// press to the frames after it.
TEST_F(TooltipRules, ASquareWaitsTwoFramesThenItsDelayAndMovingOnHidesIt)
{
    At(1).ice = 1;
    At(2).stone = true;
    Frame(1);  // a new cell: nothing yet
    EXPECT_EQ(Tip().GetState(), Tooltip::Hidden);
    Frame(1);
    EXPECT_EQ(Tip().GetState(), Tooltip::Waiting);
    EXPECT_EQ(Tip().GetTextId(), "TooltipIce");
    // The anchor is the square's centre.
    EXPECT_EQ(Tip().GetCorner().x, 1 * 44 + 22 + 10 + 22);
    // Nineteen frames add 1.9 s, just short of the 2 s wait. The six after them bring it to about
    // 2.5 s, which also covers the 0.2 s of appearing.
    for (int i = 0; i < 19; ++i)
        Frame(1);
    EXPECT_EQ(Tip().GetState(), Tooltip::Waiting) << "still within the 2 s wait";
    for (int i = 0; i < 6; ++i)
        Frame(1);
    EXPECT_EQ(Tip().GetState(), Tooltip::Shown);

    // A press on the stone shortens the wait; moving there hides the ice's
    // tooltip first, which brings the wait back to 2 s.
    field_->NoteTooltipPress(At(2), IPoint(2 * 44 + 22, 22));
    EXPECT_FLOAT_EQ(field_->fieldTooltipDelay, 0.1f);
    Frame(2);
    EXPECT_EQ(Tip().GetState(), Tooltip::Hiding);
    EXPECT_FLOAT_EQ(field_->fieldTooltipDelay, 2.0f);
    // Hiding takes 0.2 s, and the stone's text is requested only after that, so the old text is
    // not swapped while it is still visible.
    for (int i = 0; i < 3; ++i)
        Frame(2);  // faded out, then requested anew
    EXPECT_EQ(Tip().GetState(), Tooltip::Waiting);
    EXPECT_EQ(Tip().GetTextId(), "TooltipStone");

    // A press on the square it waits on brings it out at once.
    field_->NoteTooltipPress(At(2), IPoint(2 * 44 + 22, 22));
    // Two frames are enough because the press has cut the wait to 0.1 s again. At the 2 s wait the
    // tooltip would still be invisible.
    Frame(2);
    Frame(2);
    EXPECT_EQ(Tip().GetTextId(), "TooltipStone");
    EXPECT_TRUE(Tip().IsVisible());

    // A plain square keeps the press's wait; a puzzle square forgets the mouse.
    field_->fieldTooltipDelay = 2;
    // (5, 5) is an arbitrary marker: if the press on the plain square touched the remembered
    // position, it would no longer be there.
    field_->lastTooltipMouse = IPoint(5, 5);
    field_->NoteTooltipPress(At(0), IPoint(22, 22));
    EXPECT_FLOAT_EQ(field_->fieldTooltipDelay, 2.0f);
    EXPECT_EQ(field_->lastTooltipMouse, IPoint(5, 5));
    // Index 0 already makes this a puzzle square. The press then resets the remembered mouse to
    // (-1, -1), which is no point of the window.
    At(0).blockPuzzle = 0;
    field_->NoteTooltipPress(At(0), IPoint(22, 22));
    EXPECT_EQ(field_->lastTooltipMouse, IPoint(-1, -1));
}

TEST_F(TooltipRules, NoSquareTooltipWhileABonusIsActiveTheFieldScrollsOrALayerIsOnTop)
{
    At(1).ice = 1;
    struct Case {
        const char* what;
        void (*set)(GameField&);
        void (*undo)(GameField&);
    } cases[] = {
        {"a bonus", [](GameField& f) { f.activeBonus = 0; }, [](GameField& f) { f.activeBonus = -1; }},
        {"scrolling", [](GameField& f) { f.fieldMoving = true; }, [](GameField& f) { f.fieldMoving = false; }},
        {"a layer on top", [](GameField&) { Core::screen.pushLayer("Other"); },
         [](GameField&) { Core::screen.popLayer(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*field_);
        // Thirty frames make 3 s, longer than the 2 s wait, so a tooltip that was merely late
        // would have left Hidden by now.
        for (int i = 0; i < 30; ++i)
            Frame(1);
        EXPECT_EQ(Tip().GetState(), Tooltip::Hidden);
        // Undone before the next case, so each condition has to keep the tooltip away on its own.
        c.undo(*field_);
    }
    // With the conditions gone the usual two frames bring the request, which proves that the
    // square did have something to say all along.
    Frame(1);
    Frame(1);
    EXPECT_EQ(Tip().GetState(), Tooltip::Waiting);
}

TEST_F(TooltipRules, TheTimerTooltipNeedsTheBarAReceiverAndNoRelaxMode)
{
    // The timer's bar takes its size from this texture, so the mouse can be over it only once the
    // texture is set.
    field_->textures["#Probirka"] = Core::resourceManager.GetTexture("ruleBar");
    // The bar stands at the window's right edge: x 760 .. 799.
    const IPoint onBar(780, 300);
    Tooltip& info = *field_->infoTooltip;
    SetMousePos(onBar);
    field_->UpdateTooltips(0.1f);
    EXPECT_EQ(info.GetState(), Tooltip::Hidden) << "no receiver, no bar";

    field_->receivers.push_back(std::make_unique<Receiver>(2, 0));
    info_->setRelaxModeEnabled(true);
    field_->UpdateTooltips(0.1f);
    EXPECT_EQ(info.GetState(), Tooltip::Hidden);

    info_->setRelaxModeEnabled(false);
    field_->UpdateTooltips(0.1f);
    EXPECT_EQ(info.GetState(), Tooltip::Waiting);
    EXPECT_EQ(info.GetTextId(), "TimerTooltip");
    // With the frame before, these make 1.3 s, past the 1 s delay and the 0.2 s of appearing.
    for (int i = 0; i < 12; ++i)
        field_->UpdateTooltips(0.1f);
    EXPECT_TRUE(info.IsShown()) << "it stays while the mouse does";

    SetMousePos(IPoint(700, 300));
    field_->UpdateTooltips(0.1f);
    EXPECT_TRUE(info.IsHiding());
}

TEST_F(TooltipRules, AHoveredIndicatorReportsItsFillInWholePercent)
{
    field_->BuildBonusPanel();
    GameField::BonusIndicator& b = field_->bonusIndicators[0];
    b.inUse = true;
    b.hovered = true;
    // Chosen to tell cutting from rounding: 37.9 percent must read 37% and not 38%.
    b.fill = 0.379f;
    field_->UpdateTooltips(0.1f);
    // The value is stored as a property that the loaded text names between # signs. It can be read
    // with and without the "temp:" prefix.
    EXPECT_EQ(info_->getProperty("BonusCharged", ""), "37%");
    EXPECT_EQ(info_->getProperty("temp:BonusCharged", ""), "37%");
    Tooltip& panel = *field_->panelTooltip;
    EXPECT_EQ(panel.GetTextId(), "Bonus1Charged");
    EXPECT_EQ(panel.GetState(), Tooltip::Waiting);
    // The tooltip is still waiting, yet the property follows the new fill in the very next update.
    b.fill = 0.5f;
    field_->UpdateTooltips(0.1f);
    EXPECT_EQ(info_->getProperty("BonusCharged", ""), "50%");

    // Leaving the indicator hides it.
    b.hovered = false;
    field_->UpdateTooltips(0.1f);
    // A tooltip that is still waiting goes straight to Hidden. One already on screen passes
    // through Hiding first, as the timer's does.
    EXPECT_EQ(panel.GetState(), Tooltip::Hidden);
}

TEST_F(TooltipRules, TheEditorTooltipTakesANewTextAtThePointOrTheMouse)
{
    SetMousePos(IPoint(100, 200));
    // An x of -1 stands for no point, so the mouse is used. Either way the text is set off by (5,
    // 10), which turns (100, 200) into (105, 210).
    field_->ShowEditorTooltip("Add pipe element", IPoint(-1, 0));
    EXPECT_EQ(field_->helpText, "Add pipe element");
    EXPECT_EQ(field_->editorTooltipPosition, IPoint(105, 210));
    EXPECT_FLOAT_EQ(field_->helpFade, 5.0f);
    // The same text again changes nothing, not even its timer.
    field_->helpFade = 2;
    field_->ShowEditorTooltip("Add pipe element", IPoint(300, 300));
    EXPECT_FLOAT_EQ(field_->helpFade, 2.0f);
    EXPECT_EQ(field_->editorTooltipPosition, IPoint(105, 210));
    field_->ShowEditorTooltip("Erase", IPoint(300, 300));
    EXPECT_EQ(field_->editorTooltipPosition, IPoint(305, 310));
    field_->ClearEditorTooltip();
    EXPECT_EQ(field_->helpText, "");
    EXPECT_FLOAT_EQ(field_->helpFade, -1.0f);
}

}  // namespace
