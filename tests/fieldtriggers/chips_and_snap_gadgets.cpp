// Pre-installed chips and snap gadgets on a bare field: the chips every
// restart shows, the gadgets' hold on the view and its glide, their level
// elements, the snap record and the editor's side of both tools.

#include <cmath>

#include "foundation/NumberText.h"
#include "game/field/FieldView.h"
#include "gui/ControllerManager.h"
#include "triggers_support.h"

namespace {

using triggertest::LevelText;
using triggertest::TriggerTest;
using triggertest::Written;

// Colours in these tests are indexes into the level's chip set, not chip numbers: index 0 is chip
// 5, index 2 is chip 7 and index 3 is chip 8.
class PreInstalled : public TriggerTest {};

// Fixture for gadgets that take hold of the view at a grab item, type 0, and let go at a drop
// item, type 1, when energy reaches the item's square. The view's size enters the glide target, so
// it is fixed here and put back afterwards.
class Snap : public TriggerTest {
protected:
    void SetUp() override
    {
        TriggerTest::SetUp();
        savedView_ = FieldViewRect;
        FieldViewRect = IRect(0, 0, 800, 600);
    }
    void TearDown() override
    {
        FieldViewRect = savedView_;
        TriggerTest::TearDown();
    }

    // A gadget whose glide target lies 3000 pixels to the right of the origin.
    SnapGadget& Gadget(float speed, std::vector<SnapGadget::Item> items = {{1, 0, 0}, {6, 0, 1}})
    {
        // The anchor is to end up in the middle of the 800 x 600 view: (3400, 300) less (400, 300)
        // gives a target of (3000, 0).
        const std::string text = R"(<Level><Snap><Gadget x="3400" y="300" scrollSpeed=")" + GeneralFloatText(speed) +
                                 R"(">)" + ItemsText(items) + "</Gadget></Snap></Level>";
        LevelText level(text);
        snaps->ReadLevel(level.Root());
        return *snaps->Gadgets().back();
    }
    static std::string ItemsText(const std::vector<SnapGadget::Item>& items)
    {
        std::string out;
        for (const SnapGadget::Item& i : items)
            out += "<Item x=\"" + std::to_string(i.column) + "\" y=\"" + std::to_string(i.row) + "\" type=\"" +
                   std::to_string(i.type) + "\"/>";
        return out;
    }
    // One update of the field's snap steps.
    void Step(float dt)
    {
        // The glide advances before the states are checked. A gadget grabbed in this step
        // therefore begins to move in the next one, and the dt of the grabbing step adds nothing
        // to its path.
        snaps->UpdateActive(dt);
        snaps->Update(dt);
    }

    IRect savedView_;
};

TEST_F(PreInstalled, TheLastEntryOfASquareWinsAtEveryRestart)
{
    LevelText level(R"(<Level><PreInstalledChips><Chip x="2" y="1" color="1"/><Chip x="2" y="1" color="2"/>
                       <Chip x="4" y="3"/></PreInstalledChips></Level>)");
    chips->LoadFromXml(level.Root());
    EXPECT_EQ(At(2, 1).chip, 7);  // applied while reading
    EXPECT_EQ(At(4, 3).chip, 5);  // no "color" is index 0
    for (int restart = 0; restart < 2; ++restart) {
        // The chip is wiped by hand, so the 7 that follows can come only from the list being
        // applied again by the restart.
        At(2, 1).chip = 0;
        field->Reset();
        EXPECT_EQ(At(2, 1).chip, 7) << restart;
    }
    const std::string written = Written([&](TiXmlElement& root) { chips->SaveToXml(root); });
    // Both entries of the square are kept and written in their order, although only the last one
    // shows on the field.
    EXPECT_NE(written.find(R"(<PreInstalledChips><Chip x="2" y="1" color="1" /><Chip x="2" y="1" color="2" />)"),
              std::string::npos)
        << written;

    // Loading replaces the old entries, and an empty list writes no element at all.
    LevelText empty(R"(<Level><PreInstalledChips/></Level>)");
    chips->LoadFromXml(empty.Root());
    EXPECT_EQ(Written([&](TiXmlElement& root) { chips->SaveToXml(root); }).find("PreInstalledChips"), std::string::npos);
}

TEST_F(PreInstalled, AColourOutsideTheChipSetIsSkippedWithOneLineAndKept)
{
    LevelText level(R"(<Level><PreInstalledChips><Chip x="1" y="0" color="4"/><Chip x="3" y="0" color="-1"/>
                       <Chip x="300" y="-2" color="1"/><Chip x="5" y="0" color="3"/></PreInstalledChips></Level>)");
    // A known chip that the refused colour 4 must leave in place.
    At(1, 0).chip = 2;
    const int sentinelChip = field->sentinel.chip;
    chips->LoadFromXml(level.Root());
    // Loading has already applied the list once. The colours 4 and -1 are thus met twice each, and
    // still a single line is logged.
    chips->Apply();
    EXPECT_EQ(At(1, 0).chip, 2);
    EXPECT_EQ(At(5, 0).chip, 8);
    EXPECT_EQ(LogCount("is not in the level's chip set"), 1) << LogText();
    EXPECT_EQ(field->sentinel.chip, sentinelChip);  // the sentinel is never written
    const std::string written = Written([&](TiXmlElement& root) { chips->SaveToXml(root); });
    EXPECT_NE(written.find(R"(x="1" y="0" color="4")"), std::string::npos);
    // An entry off the field cannot be applied, but it stays in the list and is saved unchanged.
    EXPECT_NE(written.find(R"(x="300" y="-2" color="1")"), std::string::npos);
}

TEST_F(PreInstalled, TheWheelWrapsThroughTheChipSet)
{
    struct Case {
        int from, step, count, expected;
    };
    // One step down from 0 in a set of four gives 3, and one step up from 3 gives 0. An empty set
    // gives 0 and must not be divided by, and a set of one stays where it is.
    for (const Case& c : {Case{0, -1, 4, 3}, Case{3, 1, 4, 0}, Case{1, 1, 4, 2}, Case{2, 1, 0, 0}, Case{0, -1, 1, 0}}) {
        field->chipSet.count = c.count;
        chips->currentColor = c.from;
        chips->CycleColor(c.step);
        EXPECT_EQ(chips->currentColor, c.expected) << c.from << " " << c.step << " " << c.count;
    }
}

TEST_F(PreInstalled, TheEditorPlacesAnEntryOrMarksTheSquareAndErasesThem)
{
    LevelText level(R"(<Level><PreInstalledChips><Chip x="2" y="1" color="1"/><Chip x="2" y="1" color="2"/></PreInstalledChips></Level>)");
    chips->LoadFromXml(level.Root());
    // With Shift: the square's entries go, the new one comes.
    chips->currentColor = 3;
    At(2, 1).musor = true;
    chips->EditorClick(2, 1, true);
    // The new entry takes the place of both old ones, and placing it also clears the square's
    // musor flag.
    ASSERT_EQ(chips->Entries().size(), 1u);
    EXPECT_EQ(chips->Entries()[0].color, 3);
    EXPECT_FALSE(At(2, 1).musor);
    // Without: the square is marked pre-installed and opened for a chip.
    Square& square = At(6, 2);
    square.stone = true;
    square.noChip = true;
    // Stone, a chip ban and a bonus item each stand in the way of a chip, so the click has to
    // remove all three; -1 means no bonus item.
    square.bonusItem = 4;
    chips->EditorClick(6, 2, false);
    EXPECT_TRUE(square.preinstalled && !square.stone && !square.noChip && square.bonusItem == -1);
    // The right button: a mark goes first, entries on the next press.
    At(2, 1).preinstalled = true;
    EXPECT_TRUE(chips->EditorMouseDown(IPoint(2, 1), FPoint(100, 50), PreInstalledChips::kTool, true));
    EXPECT_FALSE(At(2, 1).preinstalled);
    // The press used itself up on the mark, so the entry is still there.
    EXPECT_EQ(chips->Entries().size(), 1u);
    chips->EraseSquareLink(2, 1);
    EXPECT_TRUE(chips->Entries().empty());
    // A press made with another tool is not taken, so that tool can handle it.
    EXPECT_FALSE(chips->EditorMouseDown(IPoint(2, 1), FPoint(100, 50), SnapGadgets::kTool, true));
}

TEST_F(Snap, PresetSpeedsFollowTheLevelSpeedAndOthersDoNot)
{
    struct Case {
        float speed, flowRate, pixelsPerSecond;
    };
    // The presets scale with the flow rate over 6: 462 at rate 12 moves 924 pixels a second, and
    // 308 at rate 3 moves 154. Other speeds such as 200 stay as given, and a negative one counts
    // as 0.
    for (const Case& c : {Case{462, 6, 462}, Case{462, 12, 924}, Case{308, 3, 154}, Case{200, 6, 200},
                          Case{200, 12, 200}, Case{-50, 6, 0}}) {
        SnapGadget& gadget = Gadget(c.speed);
        field->energyFlowRate = c.flowRate;
        field->cameraTarget = FPoint(0.4f, -0.3f);  // rounded to the origin
        Energy(1, 0);
        // This step does the grab and notes the start. The 0.25 s are not travelled: at 462 the
        // point is at 231 after the next half second, not at 346.5.
        Step(0.25f);
        ASSERT_EQ(snaps->Active(), &gadget);
        EXPECT_EQ(gadget.start, FPoint(0, 0));
        Step(0.5f);
        EXPECT_NEAR(gadget.current.x, c.pixelsPerSecond * 0.5f, 0.01f) << c.speed << " " << c.flowRate;
        EXPECT_NEAR(gadget.current.y, 0.0f, 0.01f);
        FieldSnapTarget target;
        ASSERT_TRUE(snaps->GetActiveSnapGadget(target));
        EXPECT_EQ(target.wantedScroll, gadget.current);
        // The target carries the gadget's own speed, unscaled by the flow rate but not below 0.
        EXPECT_EQ(target.speed, std::max(c.speed, 0.0f));
        Energy(1, 0, 0, 0);
    }
    // Past the end of the glide the point stays on the target.
    SnapGadget& gadget = Gadget(616);
    field->energyFlowRate = 6;
    Energy(1, 0);
    Step(0);
    // Ten seconds at 616 would be 6160 pixels, well past the 3000 there are to go.
    Step(10);
    EXPECT_EQ(gadget.current, FPoint(3000, 0));
}

TEST_F(Snap, TheViewMoverTakesAGadgetsOwnSpeedButNotAPresets)
{
    std::vector<float> speeds;
    // Replaces the creator of the mover, so that the speed the camera asks for is recorded and
    // nothing moves.
    FieldServices::Get().controllers.FieldMover = [&speeds](GameField* f, float speed) {
        speeds.push_back(speed);
        return std::unique_ptr<GameFieldController>(new playtest::IdleController("FieldMover", f));
    };
    for (float scrollSpeed : {200.0f, 462.0f}) {
        Gadget(scrollSpeed);
        Energy(1, 0);
        // A step without time is enough to grab. The flow rate is set after it, so that the camera
        // reads the new rate.
        Step(0);
        ASSERT_NE(snaps->Active(), nullptr);
        field->energyFlowRate = 12;
        field->playTime = 1;
        field->firstPressDone = true;
        field->scroll = FPoint(0, 0);
        // The target lies 1000 pixels from the scroll, which gives the camera a reason to start a
        // mover.
        field->smoothedTarget = FPoint(1000, 0);
        field->UpdateCamera();
        // The mover of this pass is dropped, so that the second speed gets one of its own.
        Core::kernel.Clear();
        field->controllers.clear();
    }
    ASSERT_EQ(speeds.size(), 2u);
    // The gadget's own speed is converted to the mover's scale, 200 giving 1.1. With a preset the
    // mover follows the flow rate alone: 12 / 6 * 0.7 is 1.4, whatever the preset.
    EXPECT_FLOAT_EQ(speeds[0], 200.0f * 0.0055f);
    EXPECT_FLOAT_EQ(speeds[1], 12.0f / 6.0f * 0.7f);
}

TEST_F(Snap, TheLaterGadgetTriggeredHoldsTheViewAndADropReleasesIt)
{
    LevelText level(R"(<Level><Snap>
        <Gadget x="500" y="400" scrollSpeed="308"><Item x="1" y="0" type="0"/><Item x="2" y="0" type="1"/></Gadget>
        <Gadget x="900" y="400" scrollSpeed="462"><Item x="1" y="1" type="0"/><Item x="3" y="1" type="1"/></Gadget>
        <Gadget x="900" y="400" scrollSpeed="462"><Item x="5" y="2" type="1"/><Item x="6" y="2" type="0"/></Gadget>
        <Gadget x="1" y="1"/>
      </Snap></Level>)");
    snaps->ReadLevel(level.Root());
    ASSERT_EQ(snaps->Gadgets().size(), 3u);  // the one without items is dropped
    // After reading, the last gadget kept is the selected one.
    EXPECT_EQ(snaps->Selected(), snaps->Gadgets()[2].get());
    SnapGadget& first = *snaps->Gadgets()[0];
    SnapGadget& second = *snaps->Gadgets()[1];
    SnapGadget& third = *snaps->Gadgets()[2];

    // The level-start camera move holds every state.
    Energy(1, 0);
    Energy(1, 1);
    Energy(5, 2);
    // Energy already stands on three trigger squares, yet no gadget may react until the sequence
    // is over.
    field->startSequenceRunning = true;
    Step(0.1f);
    EXPECT_EQ(first.state, SnapGadget::kWaiting);
    EXPECT_EQ(snaps->Active(), nullptr);
    field->startSequenceRunning = false;

    Step(0.1f);
    // Both grabs fire in the same step. The later gadget takes the view, and the earlier one is
    // done at once, without a drop of its own.
    EXPECT_EQ(first.state, SnapGadget::kDone);
    EXPECT_EQ(second.state, SnapGadget::kHolding);
    EXPECT_EQ(snaps->Active(), &second);
    EXPECT_EQ(third.state, SnapGadget::kWaiting);  // a drop before any grab does nothing

    Energy(3, 1);
    Step(0.1f);
    // The drop of the holding gadget frees the view. The earlier gadget does not get it back.
    EXPECT_EQ(second.state, SnapGadget::kDone);
    EXPECT_EQ(snaps->Active(), nullptr);
    FieldSnapTarget target;
    EXPECT_FALSE(snaps->GetActiveSnapGadget(target));

    // A test run sets the states back to waiting, so the gadgets can trigger again, and also drops
    // the editor's selection.
    snaps->ResetForTestRun();
    EXPECT_EQ(first.state, SnapGadget::kWaiting);
    EXPECT_EQ(snaps->Selected(), nullptr);
}

TEST_F(Snap, OnlyCompleteGadgetsAreWritten)
{
    LevelText level(R"(<Level><Snap>
        <Gadget x="10" y="20" scrollSpeed="308"><Item x="1" y="0" type="0"/><Item x="2" y="0" type="1"/></Gadget>
        <Gadget x="10" y="20" scrollSpeed="308"><Item x="1" y="0" type="0"/></Gadget>
        <Gadget x="10" y="20" scrollSpeed="308"><Item x="1" y="0" type="0"/><Item x="2" y="0" type="2"/></Gadget>
        <Gadget x="-1" y="20" scrollSpeed="308"><Item x="1" y="0" type="0"/><Item x="2" y="0" type="1"/></Gadget>
        <Gadget x="10" y="20" scrollSpeed="12.5"><Item x="3" y="0" type="0"/><Item x="-4" y="900" type="1"/></Gadget>
      </Snap></Level>)");
    snaps->ReadLevel(level.Root());
    // Reading is lenient and writing strict. All five are read, but a gadget is written only with
    // a grab, a drop and an anchor that is not negative. The second lacks a drop, the third has
    // type 2 in its place and the fourth is anchored at -1.
    EXPECT_EQ(snaps->Gadgets().size(), 5u);
    const std::string written = Written([&](TiXmlElement& root) { snaps->WriteLevel(root); });
    // The fifth gadget passes with a speed that is no preset and an item far off the field:
    // neither is checked when writing.
    EXPECT_EQ(written, R"(<Level><Snap><Gadget x="10" y="20" scrollSpeed="308"><Item x="1" y="0" type="0" />)"
                       R"(<Item x="2" y="0" type="1" /></Gadget><Gadget x="10" y="20" scrollSpeed="12.5">)"
                       R"(<Item x="3" y="0" type="0" /><Item x="-4" y="900" type="1" /></Gadget></Snap></Level>)");
    snaps->Clear();
    // Unlike the pre-installed chips, an empty gadget list still writes its element.
    EXPECT_EQ(Written([&](TiXmlElement& root) { snaps->WriteLevel(root); }), "<Level><Snap /></Level>");
}

TEST_F(Snap, TheRecordIs44BytesAndTwelveAnItemAndAHoldingGadgetRetakesTheView)
{
    SnapGadget& gadget = Gadget(462, {{1, 0, 0}, {6, 0, 1}, {7, 0, 1}});
    Energy(1, 0);
    field->energyFlowRate = 6;
    Step(0);
    Step(0.5f);
    const std::vector<std::uint8_t> bytes = Saved(*snaps);
    // Four bytes for the number of gadgets, 44 for the gadget and 36 for its three items make 84.
    ASSERT_EQ(bytes.size(), 4u + 44u + 3u * 12u);

    SnapGadgets restored(field.get());
    FieldStateReader in(bytes);
    ASSERT_TRUE(restored.LoadState(in));
    // Nothing may be left over, or whatever is read next from the same state would start at the
    // wrong byte.
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(restored.Gadgets().size(), 1u);
    const SnapGadget& back = *restored.Gadgets()[0];
    EXPECT_EQ(back.items.size(), 3u);
    EXPECT_EQ(back.items[2].column, 7);
    EXPECT_EQ(back.state, SnapGadget::kHolding);
    EXPECT_EQ(back.current, gadget.current);
    EXPECT_EQ(back.anchor, gadget.anchor);
    EXPECT_EQ(back.rate, gadget.rate);
    // The state is restored as holding, but which gadget has the view is not. The next update
    // settles that.
    EXPECT_EQ(restored.Active(), nullptr);
    field->cameraTarget = FPoint(100, 0);
    restored.Update(0);
    EXPECT_EQ(restored.Active(), restored.Gadgets()[0].get());
    // The glide starts again from where the camera is now, and not from the start that was saved.
    EXPECT_EQ(restored.Gadgets()[0]->start, FPoint(100, 0));

    // A state outside 0 .. 3, a non-finite float or an item count past the
    // bytes left is refused, and nothing changes.
    std::vector<std::uint8_t> badState = bytes;
    // The state is the last field of the record, and this is its lowest byte.
    badState[badState.size() - 4] = 4;
    std::vector<std::uint8_t> badFloat = bytes;
    const float inf = INFINITY;
    // The first 4 skips the gadget count, the second the item count, and the 36 are three items of
    // 12 bytes.
    std::memcpy(&badFloat[4 + 4 + 36], &inf, 4);  // current.x
    std::vector<std::uint8_t> badCount = bytes;
    // The lowest byte of the item count turns 3 into 255. That would need 3060 bytes, far more
    // than there are.
    badCount[4] = 0xFF;
    for (const auto* bad : {&badState, &badFloat, &badCount}) {
        FieldStateReader damaged(*bad);
        EXPECT_FALSE(restored.LoadState(damaged));
        // The record is checked before the gadgets are replaced, so a refused one leaves both the
        // list and the hold on the view as they were.
        EXPECT_EQ(restored.Gadgets()[0]->items.size(), 3u);
        EXPECT_EQ(restored.Active(), restored.Gadgets()[0].get());
    }
}

TEST_F(Snap, TheEditorMakesPicksCopiesDragsAndRemoves)
{
    // A press on nothing: a gadget anchored there with a grab and a drop on the square.
    ASSERT_TRUE(snaps->EditorMouseDown(IPoint(3, 2), FPoint(150.4f, 100.6f), SnapGadgets::kTool, false));
    ASSERT_EQ(snaps->Gadgets().size(), 1u);
    // The list holds pointers, so this reference stays good when a second gadget is added. It ends
    // when the gadget is removed at the bottom.
    SnapGadget& gadget = *snaps->Gadgets()[0];
    EXPECT_EQ(gadget.anchor, IPoint(150, 101));
    ASSERT_EQ(gadget.items.size(), 2u);
    EXPECT_EQ(gadget.items[0].type, 0);
    EXPECT_EQ(gadget.items[1].type, 1);
    EXPECT_EQ(gadget.scrollSpeed, 308.0f);
    EXPECT_EQ(snaps->Selected(), &gadget);

    // An item, with Ctrl: a copy stays behind and the item follows the mouse.
    snaps->EditorMouseDown(IPoint(250, 300), 5, 6, false);  // far from everything: a second gadget
    ASSERT_EQ(snaps->Gadgets().size(), 2u);
    // The point is far from both anchors, so the square (3, 2) decides and its first item is
    // picked.
    snaps->EditorMouseDown(IPoint(500, 500), 3, 2, true);
    EXPECT_EQ(gadget.items.size(), 3u);
    EXPECT_TRUE(snaps->IsDragActive());
    snaps->EditorMouseMove(IPoint(8, 1), FPoint(360, 60), SnapGadgets::kTool);
    // The picked item moves in its place at index 0, and the copy left behind is appended at index
    // 2.
    EXPECT_EQ(gadget.items[0].column, 8);
    EXPECT_EQ(gadget.items[2].column, 3);
    snaps->EditorMouseUp(IPoint(8, 1), FPoint(360, 60), SnapGadgets::kTool);
    EXPECT_FALSE(snaps->IsDragActive());
    // The anchor within 20 pixels, edges included: selected and dragged.
    snaps->EditorMouseDown(IPoint(170, 81), 9, 9, false);
    EXPECT_EQ(snaps->Selected(), &gadget);
    snaps->EditorDrag(IPoint(400, 420), 9, 9);
    // The anchor jumps to the mouse itself: the 20 pixels between them at the press are not kept.
    EXPECT_EQ(gadget.anchor, IPoint(400, 420));

    // The wheel: Shift by tens, not below 0; Ctrl through the presets.
    struct Wheel {
        float from;
        int step;
        bool shift, ctrl;
        float expected;
    };
    // Ctrl goes 308, 462, 616 and round again whichever way the wheel turns, so -1 at 462 also
    // gives 616. A speed that is no preset goes to 308, and without either key nothing changes.
    for (const Wheel& w : {Wheel{308, 1, true, false, 318}, Wheel{5, -1, true, false, 0}, Wheel{308, 1, false, true, 462},
                           Wheel{462, -1, false, true, 616}, Wheel{616, 1, false, true, 308},
                           Wheel{200, 1, false, true, 308}, Wheel{200, 1, false, false, 200}}) {
        gadget.scrollSpeed = w.from;
        snaps->EditorWheel(w.step, w.shift, w.ctrl);
        EXPECT_EQ(gadget.scrollSpeed, w.expected) << w.from;
    }

    // Shifting a block of squares takes items and anchors inside it along.
    snaps->Shift(IRect(0, 0, 10, 10), IPoint(1, -1));
    EXPECT_EQ(gadget.items[0].column, 9);
    EXPECT_EQ(gadget.items[0].row, 0);
    EXPECT_EQ(gadget.anchor, IPoint(444, 376));

    // The right button: an item goes, then the gadget with its anchor.
    snaps->EditorMouseDown(IPoint(9, 0), FPoint(5000, 5000), SnapGadgets::kTool, true);
    EXPECT_EQ(gadget.items.size(), 2u);
    // No item lies on square (0, 0), so the anchor under the point is hit and the whole gadget
    // goes, its two remaining items included.
    snaps->EditorMouseDown(IPoint(0, 0), FPoint(444, 376), SnapGadgets::kTool, true);
    EXPECT_EQ(snaps->Gadgets().size(), 1u);
    EXPECT_EQ(snaps->Selected(), nullptr);
}

}  // namespace

namespace {

// The field's erasing of a square takes its coloured entries with it, though
// the square carries no pre-installed mark, and only a mark counts as a
// removed feature (so the right button still lowers such a square's earth).
TEST_F(PreInstalled, TheFieldsEraseTakesTheSquaresEntries)
{
    LevelText level(R"(<Level><PreInstalledChips><Chip x="2" y="1" color="1"/><Chip x="3" y="1" color="2"/></PreInstalledChips></Level>)");
    chips->LoadFromXml(level.Root());
    ASSERT_EQ(chips->Entries().size(), 2u);
    // The entry is removed, but the answer is false, because the square has no mark and so counts
    // as having had no feature.
    EXPECT_FALSE(field->EraseSquareFeatures(At(2, 1), true));
    ASSERT_EQ(chips->Entries().size(), 1u);
    EXPECT_EQ(chips->Entries()[0].x, 3);
    At(3, 1).preinstalled = true;
    // With the mark set, the same call answers true and clears the mark.
    EXPECT_TRUE(field->EraseSquareFeatures(At(3, 1), true));
    EXPECT_FALSE(At(3, 1).preinstalled);
}

}  // namespace
