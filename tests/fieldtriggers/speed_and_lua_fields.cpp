// Energy-speed fields and Lua fields on a bare field: what the energy sets off,
// the level element, the state records and the editor's side of their tools.

#include <cmath>
#include <limits>

#include "foundation/Log.h"
#include "triggers_support.h"

namespace {

using triggertest::LevelText;
using triggertest::TriggerTest;
using triggertest::Written;

// The tests place energy by hand, step a feature once and look at its effect: the flow rate for
// speed squares, the posted messages for Lua fields. Neither fixture adds anything to TriggerTest;
// the two names only keep the suites apart. Loading, saving and editor calls go straight to the
// feature, with no screen around it.
class SpeedFields : public TriggerTest {};
class LuaFieldsTest : public TriggerTest {};

TEST_F(SpeedFields, ReadSpeedSetsTheSliderAndAReleaseQuantisesIt)
{
    LevelText level(R"(<Level><EnergySpeed><Item x="2" y="1" speed="2.5"/></EnergySpeed></Level>)");
    speeds->LoadFromXml(level.Root());
    ASSERT_EQ(speeds->Items().size(), 1u);
    const EnergySpeedField& square = *speeds->Items()[0];
    // The track has 150 steps for speeds 1 to 51, so 2.5 stands at (2.5 - 1) / 50 * 150 = 4.5,
    // rounded to 5.
    EXPECT_EQ(square.slider.GetPositionOnTrack(), 5);  // 4.5 away from zero
    // The slider sits right above its square: with squares of 44 pixels, (2, 1) gives x = 2 * 44 =
    // 88 and y = 44 - 30 = 14.
    EXPECT_EQ(square.sliderRect, IRect(88, 14, 200, 30));
    // Loading leaves the speed itself alone, so a level that is only opened and saved keeps 2.5.
    EXPECT_NE(Written([&](TiXmlElement& root) { speeds->SaveToXml(root); }).find(R"(speed="2.5")"),
              std::string::npos);

    // Releasing the mouse takes the speed from the slider's whole step: 5 / 150 * 50 + 1 = 2.6667.
    // The position of the release plays no part here.
    speeds->EditorMouseUp(IPoint(0, 0), FPoint(0, 0), EnergySpeedFields::kTool);
    EXPECT_FLOAT_EQ(square.speed, 2.6666667f);
}

TEST_F(SpeedFields, ANewSquareShowsOneWhileItsSliderStandsForSix)
{
    ASSERT_TRUE(speeds->EditorMouseDown(IPoint(3, 2), FPoint(150, 100), EnergySpeedFields::kTool, false));
    ASSERT_EQ(speeds->Items().size(), 1u);
    EnergySpeedField& square = *speeds->Items()[0];
    EXPECT_EQ(square.position, IPoint(3, 2));
    EXPECT_TRUE(square.editorSelected);
    // Speed and slider disagree until the first release: the handle stands at step 15, and 15 /
    // 150 * 50 + 1 = 6, while the field still holds 1.
    EXPECT_EQ(square.speed, 1.0f);
    speeds->UpdateAll();
    EXPECT_EQ(square.slider.GetText(), "speed : " + FormatFloat6(6.0f));
    speeds->EditorMouseUp(IPoint(3, 2), FPoint(150, 100), EnergySpeedFields::kTool);
    EXPECT_FLOAT_EQ(square.speed, 6.0f);

    // Another tool's press is not taken; the right button deletes.
    EXPECT_FALSE(speeds->EditorMouseDown(IPoint(3, 2), FPoint(150, 100), LuaFields::kTool, false));
    // The right button hits the square by its pixel position: (140, 95) lies inside square (3, 2),
    // which starts at (132, 88). Deleting it must also clear the selection, or that would point at
    // a removed item.
    speeds->EditorMouseDown(IPoint(3, 2), FPoint(140, 95), EnergySpeedFields::kTool, true);
    EXPECT_TRUE(speeds->Items().empty());
    EXPECT_EQ(speeds->Selected(), nullptr);
}

TEST_F(SpeedFields, PressOnTheSquareHoldsItAndPressOnTheSliderDragsTheHandle)
{
    speeds->EditorMouseDown(IPoint(1, 2), FPoint(50, 100), EnergySpeedFields::kTool, false);
    // The release ends the placing press, so that the next press is judged afresh as a hit on an
    // existing square.
    speeds->EditorMouseUp(IPoint(1, 2), FPoint(50, 100), EnergySpeedFields::kTool);
    EnergySpeedField& square = *speeds->Items()[0];
    // The square itself: held, moved with the mouse.
    speeds->EditorMouseDown(IPoint(1, 2), FPoint(60, 90), EnergySpeedFields::kTool, false);
    EXPECT_EQ(speeds->Held(), &square);
    speeds->EditorMouseMove(IPoint(4, 3), FPoint(180, 140), EnergySpeedFields::kTool);
    EXPECT_EQ(square.position, IPoint(4, 3));
    speeds->EditorMouseUp(IPoint(4, 3), FPoint(180, 140), EnergySpeedFields::kTool);
    EXPECT_EQ(speeds->Held(), nullptr);
    // The slider's track starts at (176, 112): 30 pixels along it is speed 11.
    speeds->EditorMouseDown(IPoint(4, 2), FPoint(206, 112), EnergySpeedFields::kTool, false);
    // The handle lies over cell (4, 2), where a press would otherwise place a new square; the
    // slider has to be tried first.
    EXPECT_EQ(speeds->Items().size(), 1u);
    EXPECT_EQ(square.slider.GetPositionOnTrack(), 30);
    speeds->EditorMouseMove(IPoint(5, 2), FPoint(251, 112), EnergySpeedFields::kTool);
    speeds->EditorMouseUp(IPoint(5, 2), FPoint(251, 112), EnergySpeedFields::kTool);
    // 251 - 176 = 75 pixels along the track, half of its length, which gives speed 26.
    EXPECT_FLOAT_EQ(square.speed, 75.0f / 150.0f * 50.0f + 1.0f);
}

TEST_F(SpeedFields, TheLaterSquareReachedWinsAndAnAppliedOneDoesNotApplyAgain)
{
    LevelText level(R"(<Level><EnergySpeed><Item x="1" y="0" speed="2"/><Item x="5" y="0" speed="3"/>
                       <Item x="7" y="0" speed="9"/></EnergySpeed></Level>)");
    speeds->LoadFromXml(level.Root());
    field->energyFlowRate = 1;
    // This square keeps its energy on channel 1 for the whole test, so a rate of 9 at any later
    // point would mean the wrong channel was read.
    Energy(7, 0, 1);  // channel 1 sets nothing off
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 1.0f);
    Energy(1, 0);
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 2.0f);
    Energy(5, 0);
    // The first square still carries energy here; if it applied on each update, it would compete
    // with the second one.
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 3.0f);
    // Energy leaves the first square and comes back: it stays spent.
    Energy(1, 0, 0, 0);
    speeds->Update(0.1f);
    Energy(1, 0);
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 3.0f);
    // The editor's test run arms them again.
    speeds->ResetForTestRun();
    field->energyFlowRate = 1;
    speeds->Update(0.1f);
    // Both squares apply in this one update, in list order, so the rate goes to 2 and ends at 3.
    EXPECT_EQ(field->energyFlowRate, 3.0f);
}

TEST_F(SpeedFields, NothingAppliesDuringTheStartSequenceOrOffTheBoard)
{
    // The last two items lie far outside the board, one at the limits of int, so the position must
    // be checked before any square is looked up.
    LevelText level(R"(<Level><EnergySpeed><Item x="2" y="0" speed="4"/><Item x="-5" y="100000" speed="8"/>
                       <Item x="2147483647" y="-2147483648" speed="8"/></EnergySpeed></Level>)");
    speeds->LoadFromXml(level.Root());
    Energy(2, 0);
    field->startSequenceRunning = true;
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 1.0f);
    field->startSequenceRunning = false;
    // The blocked update didn't mark the square as spent, so energy that arrived during the start
    // sequence still takes effect afterwards.
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 4.0f);
    EXPECT_FALSE(speeds->Items()[1]->applied);
    EXPECT_FALSE(speeds->Items()[2]->applied);
    // Positions off the board are kept as read, not clamped or dropped, so saving a level loses
    // nothing.
    const std::string written = Written([&](TiXmlElement& root) { speeds->SaveToXml(root); });
    EXPECT_NE(written.find(R"(x="-5" y="100000")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(x="2147483647" y="-2147483648")"), std::string::npos) << written;
}

TEST_F(SpeedFields, ANegativeOrMissingSpeedStopsTheFlowAndIsWrittenBackAsRead)
{
    LevelText level(R"(<Level><EnergySpeed><Item x="1" y="0" speed="-3"/><Item x="2" y="0"/></EnergySpeed></Level>)");
    speeds->LoadFromXml(level.Root());
    // The warning comes at load time and only for the negative speed; a missing one reads as 0 and
    // doesn't match this text.
    EXPECT_EQ(LogCount("speed -3 stops the flow"), 1) << LogText();
    field->energyFlowRate = 5;
    Energy(1, 0);
    speeds->Update(0.1f);
    // The negative value is limited to 0 when it is applied, not when it is read, which is why the
    // file gets -3 back below.
    EXPECT_EQ(field->energyFlowRate, 0.0f);
    field->energyFlowRate = 5;
    Energy(2, 0);
    speeds->Update(0.1f);
    EXPECT_EQ(field->energyFlowRate, 0.0f);
    const std::string written = Written([&](TiXmlElement& root) { speeds->SaveToXml(root); });
    EXPECT_NE(written.find(R"(speed="-3")"), std::string::npos) << written;
    EXPECT_NE(written.find(R"(x="2" y="0" speed="0")"), std::string::npos) << written;
}

TEST_F(SpeedFields, TheStateRecordIs29BytesAndADamagedOneChangesNothing)
{
    LevelText level(R"(<Level><EnergySpeed><Item x="1" y="0" speed="2"/><Item x="5" y="3" speed="7"/></EnergySpeed></Level>)");
    speeds->LoadFromXml(level.Root());
    Energy(1, 0);
    speeds->Update(0.1f);
    const std::vector<std::uint8_t> bytes = Saved(*speeds);
    // Four bytes of item count come first, then 29 bytes for each square.
    ASSERT_EQ(bytes.size(), 4u + 2u * 29u);

    // A fresh object shows that everything comes from the bytes, except the field pointer, which
    // the loader has to set itself.
    EnergySpeedFields restored(field.get());
    FieldStateReader in(bytes);
    ASSERT_TRUE(restored.LoadState(in));
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(restored.Items().size(), 2u);
    EXPECT_TRUE(restored.Items()[0]->applied);
    EXPECT_FALSE(restored.Items()[1]->applied);
    EXPECT_EQ(restored.Items()[1]->speed, 7.0f);
    EXPECT_EQ(restored.Items()[1]->position, IPoint(5, 3));
    EXPECT_EQ(restored.Items()[1]->sliderRect, IRect(220, 102, 200, 30));
    EXPECT_EQ(restored.Items()[1]->field, field.get());

    // A shorter list drops the rest; a truncated or non-finite record is refused whole.
    std::vector<std::uint8_t> one(bytes.begin(), bytes.begin() + 4 + 29);
    // The count is stored low byte first, so changing this one byte turns two items into one and
    // matches the shortened data.
    one[0] = 1;
    FieldStateReader shorter(one);
    ASSERT_TRUE(restored.LoadState(shorter));
    EXPECT_EQ(restored.Items().size(), 1u);

    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 1);
    FieldStateReader truncated(cut);
    EXPECT_FALSE(speeds->LoadState(truncated));
    std::vector<std::uint8_t> nan = bytes;
    const float bad = std::numeric_limits<float>::quiet_NaN();
    // This overwrites the float that starts one byte into the second record: 4 for the count, 29
    // for the first record, 1 more. The first record stays valid, so a loader that replaced items
    // while reading would be caught with a half-changed list.
    std::memcpy(&nan[4 + 29 + 1], &bad, 4);
    FieldStateReader notFinite(nan);
    EXPECT_FALSE(speeds->LoadState(notFinite));
    // The list is replaced only after every record has been read and checked.
    EXPECT_EQ(speeds->Items().size(), 2u);
    EXPECT_TRUE(speeds->Items()[0]->applied);
}

TEST_F(LuaFieldsTest, OneTextIsPostedOnceByTheFirstFieldReached)
{
    LevelText level(R"(<Level><LuaFields><Item x="1" y="0" onEnergyMessage="Hello"/>
                       <Item x="3" y="0" onEnergyMessage="Hello"/></LuaFields></Level>)");
    lua->LoadFromXml(level.Root());
    Energy(1, 0, 1);  // channel 1 posts nothing
    lua->Update(0.1f);
    EXPECT_TRUE(Posted().empty());
    Energy(1, 0);
    lua->Update(0.1f);
    // Reading the posted messages also empties the queue, so the later check sees new ones only.
    const std::vector<Message> first = Posted();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].getPublisher(), "LuaField");
    EXPECT_EQ(first[0].getData(), "Hello");
    // The first post marks every field with the same text as triggered, including those the energy
    // hasn't reached.
    EXPECT_TRUE(lua->Items()[1]->triggered);
    Energy(3, 0);
    // Several updates run with energy on both fields, so a repost on any of them would show.
    for (int i = 0; i < 3; ++i)
        lua->Update(0.1f);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(LuaFieldsTest, TwoTextsReachedInOneFrameArePostedInListOrder)
{
    LevelText level(R"(<Level><LuaFields><Item x="4" y="1" onEnergyMessage="second"/>
                       <Item x="2" y="1" onEnergyMessage="first"/><Item x="6" y="1"/></LuaFields></Level>)");
    lua->LoadFromXml(level.Root());
    field->startSequenceRunning = true;
    // The energy is set in a different order from the list, to show that the list decides the
    // order of the posts.
    Energy(2, 1);
    Energy(4, 1);
    Energy(6, 1);
    lua->Update(0.1f);
    EXPECT_TRUE(Posted().empty());
    field->startSequenceRunning = false;
    lua->Update(0.1f);
    const std::vector<Message> posted = Posted();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0].getData(), "second");
    EXPECT_EQ(posted[1].getData(), "first");
    EXPECT_EQ(posted[2].getData(), "");  // an empty text is posted like any other
}

TEST_F(LuaFieldsTest, ARestoredTriggerStopsARepostAndTheRecordIs13BytesAndTheText)
{
    LevelText level(R"(<Level><LuaFields><Item x="1" y="0" onEnergyMessage="Hello"/>
                       <Item x="70000" y="-1" onEnergyMessage="Far"/></LuaFields></Level>)");
    lua->LoadFromXml(level.Root());
    Energy(1, 0);
    lua->Update(0.1f);
    // Drains the message just posted, so that the check after the restore starts from an empty
    // queue.
    Posted();
    bool ok = false;
    const std::vector<std::uint8_t> bytes = Saved(*lua, &ok);
    ASSERT_TRUE(ok);
    // The count takes 4 bytes, "Hello" 13 + 5 and "Far" 13 + 3, which makes 38 in all.
    EXPECT_EQ(bytes.size(), 4u + (13u + 5u) + (13u + 3u));

    lua->Clear();
    FieldStateReader in(bytes);
    ASSERT_TRUE(lua->LoadState(in));
    ASSERT_EQ(lua->Items().size(), 2u);
    EXPECT_TRUE(lua->Items()[0]->triggered);
    EXPECT_EQ(lua->Items()[1]->position, IPoint(70000, -1));
    EXPECT_EQ(lua->Selected(), nullptr);
    // The energy still stands on the first field, so only the restored mark prevents a second
    // "Hello".
    lua->Update(0.1f);
    EXPECT_TRUE(Posted().empty());
    EXPECT_NE(Written([&](TiXmlElement& root) { lua->SaveToXml(root); }).find(R"(x="70000" y="-1" onEnergyMessage="Far")"),
              std::string::npos);

    // A text of 256 bytes or more is refused by the reader.
    std::vector<std::uint8_t> longText = {1, 0, 0, 0, 0, 0, 1, 0, 0};
    longText.resize(longText.size() + 256 + 8, 'a');
    FieldStateReader refused(longText);
    EXPECT_FALSE(lua->LoadState(refused));
    EXPECT_EQ(lua->Items().size(), 2u);
}

TEST_F(LuaFieldsTest, ATextTooLongForTheStateFileFailsTheSaveAndWritesNothing)
{
    LevelText level(R"(<Level><LuaFields><Item x="1" y="0" onEnergyMessage="ok"/></LuaFields></Level>)");
    lua->LoadFromXml(level.Root());
    lua->Items()[0]->onEnergyMessage = std::string(255, 'b');
    bool ok = false;
    // 255 bytes is the longest text a record takes, the same limit the reader keeps; one byte more
    // fails the save.
    EXPECT_EQ(Saved(*lua, &ok).size(), 4u + 13u + 255u);
    EXPECT_TRUE(ok);
    lua->Items()[0]->onEnergyMessage = std::string(256, 'b');
    // Not even the item count is left behind, so a failed save can't be taken for a short but
    // valid one.
    EXPECT_TRUE(Saved(*lua, &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(LogCount("Lua field at 1, 0: its text of 256 bytes is too long"), 1) << LogText();
    // The level file keeps it whole.
    EXPECT_NE(Written([&](TiXmlElement& root) { lua->SaveToXml(root); }).find(std::string(256, 'b')),
              std::string::npos);
}

TEST_F(LuaFieldsTest, TheEditorPlacesSelectsMovesAndDeletesAndTakesTheClickMessage)
{
    lua->EditorMouseDown(IPoint(2, 1), FPoint(100, 60), LuaFields::kTool, false);
    // Without this release the first field would still be held when the second is placed.
    lua->EditorMouseUp(IPoint(2, 1), FPoint(100, 60), LuaFields::kTool);
    lua->EditorMouseDown(IPoint(5, 1), FPoint(230, 60), LuaFields::kTool, false);
    ASSERT_EQ(lua->Items().size(), 2u);
    EXPECT_FALSE(lua->Items()[0]->editorSelected);
    EXPECT_TRUE(lua->Items()[1]->editorSelected);
    // A press on the first selects and holds it; a move takes it along.
    lua->EditorMouseDown(IPoint(2, 1), FPoint(110, 65), LuaFields::kTool, false);
    EXPECT_EQ(lua->Held(), lua->Items()[0].get());
    lua->EditorMouseMove(IPoint(7, 3), FPoint(330, 150), LuaFields::kTool);
    lua->EditorMouseUp(IPoint(7, 3), FPoint(330, 150), LuaFields::kTool);
    EXPECT_EQ(lua->Items()[0]->position, IPoint(7, 3));
    EXPECT_EQ(lua->Held(), nullptr);
    // The release lets go of the field but leaves it selected, and the selection decides who
    // receives the text.
    lua->SetClickMessage("Moved");
    EXPECT_EQ(lua->Items()[0]->onEnergyMessage, "Moved");
    // The right button deletes the one hit, and then nothing is selected.
    lua->EditorMouseDown(IPoint(7, 3), FPoint(330, 150), LuaFields::kTool, true);
    ASSERT_EQ(lua->Items().size(), 1u);
    lua->SetClickMessage("Nobody");
    // The former second field has moved up to index 0; its text is still empty, so the message
    // went to nobody.
    EXPECT_EQ(lua->Items()[0]->onEnergyMessage, "");
}

}  // namespace
