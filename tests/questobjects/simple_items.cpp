// The simple quest items: the flicker, the lever, the stone, the pads, the
// crystal and the two lids.
#include <gtest/gtest.h>

#include <cmath>

#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "game/quest/objects/QuestLids.h"
#include "game/quest/objects/QuestSend.h"
#include "game/quest/objects/SimpleItems.h"
#include "objects_fixture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using namespace Quest;

// Adds nothing to the shared fixture but the name of the test suite.
class SimpleItems : public objtest::ObjectsTest {};

TEST_F(SimpleItems, TheFlickerFollowsItsCurveWhateverFadesAskAndRepeatsEveryFiveSeconds)
{
    auto* item = Make<FlickItem>(Obj("flick", "q66large", 100, 100, "class='FlickItem'"));
    item->SetAlpha(1.0f);  // a quest action's fade
    item->StartShine();
    item->Update(0.0f);
    // The update sets the alpha from the curve, so the 1.0 asked for before it is lost, as is the
    // 0.0 further down.
    EXPECT_EQ(item->GetDescriptor()->GetAlpha(), 51);  // 0.2 x 255
    EXPECT_FLOAT_EQ(item->GetShineProgress(), 0.0f);   // no base update
    item->SetAlpha(0.0f);
    // An eighth of the five seconds. The alpha of 26 is 0.1 x 255 = 25.5, rounded.
    item->Update(5.0f / 8.0f);  // the second key
    EXPECT_EQ(item->GetDescriptor()->GetAlpha(), 26);
    // This completes the five seconds, so the curve is back at its first key.
    item->Update(5.0f - 5.0f / 8.0f);
    EXPECT_EQ(item->GetDescriptor()->GetAlpha(), 51);
    item->Update(1.0f);
    // Showing the item restarts the curve, which stood one second in.
    item->SetVisible(true);
    EXPECT_FLOAT_EQ(item->GetPhase(), 0.0f);
}

TEST_F(SimpleItems, TheLeverSwingsAboutItsPivotAndRestartsOnASecondTurn)
{
    // The picture's centre lies 100 pixels right of the pivot, so the lever moves on a circle of
    // radius 100, through 90 degrees in one second.
    auto* lever = Make<Lever>(Obj("lever", "q66large", 200, 100, "class='Lever' rotationX='100' rotationY='100' angle='90' time='1'"));
    QuestItemDescriptor* d = lever->GetDescriptor();
    lever->Update(0.5f);
    EXPECT_EQ(d->GetPosition(), FPoint(200, 100));  // waits for "turn"
    lever->AcceptMessage("turn");
    lever->Update(0.5f);
    // Half the time gives half the angle. The centre is then near (170.7, 170.7), and as y grows
    // downwards the lever turns clockwise on the screen.
    EXPECT_NEAR(d->GetAngle(), 45.0f, 1e-3f);
    EXPECT_NEAR(d->GetPosition().x, 100.0f + 100.0f * std::cos(math::Pi / 4), 1e-2f);
    EXPECT_NEAR(d->GetPosition().y, 100.0f + 100.0f * std::sin(math::Pi / 4), 1e-2f);
    // Because the turn starts over from the base angle and not from 45, it ends at 90 again and
    // not at 135.
    lever->AcceptMessage("turn");  // from the base angle again
    EXPECT_FLOAT_EQ(lever->GetTurnProgress(), 0.0f);
    lever->Update(0.25f);
    EXPECT_LT(d->GetAngle(), 45.0f);
    lever->Update(0.75f);  // progress 1: the last frame that moves
    EXPECT_NEAR(d->GetAngle(), 90.0f, 1e-3f);
    // Reaching progress 1 does not end the turn. The next update does, and it leaves the angle
    // alone.
    lever->Update(0.1f);
    EXPECT_FALSE(lever->IsTurning());
    EXPECT_NEAR(d->GetAngle(), 90.0f, 1e-3f);
}

TEST_F(SimpleItems, ALeverOrLidWithTimeZeroEndsInItsFirstUpdateWithoutNaN)
{
    // With no time attribute the turn lasts 0 seconds, and an update of 0 seconds would make its
    // progress 0 / 0. The isfinite checks are there for that.
    auto* lever = Make<Lever>(Obj("lever0", "q66large", 200, 100, "class='Lever' angle='90'"));
    lever->AcceptMessage("turn");
    lever->Update(0.0f);
    EXPECT_FALSE(lever->IsTurning());
    EXPECT_TRUE(std::isfinite(lever->GetTurnProgress()));
    // The turn ends without moving the lever, so it stays at its base angle and does not jump to
    // 90.
    EXPECT_FLOAT_EQ(lever->GetDescriptor()->GetAngle(), 0.0f);

    auto* lid = Make<QuestCloseLid>(Obj("lid0", "q66large", 200, 100, "class='QuestCloseLid'"));
    lid->Init();
    lid->AcceptMessage("turn");
    lid->Update(0.0f);
    // State 2 is the finished one, the same that a lid with a real closing time reaches.
    EXPECT_EQ(lid->GetCloseState(), 2);
    EXPECT_TRUE(std::isfinite(lid->GetCloseProgress()));
}

TEST_F(SimpleItems, TheLeverRecordIsTheItemRecordThenItsTurn)
{
    auto* lever = Make<Lever>(Obj("lever", "q66large", 200, 100, "class='Lever' angle='90' time='2'"));
    lever->AcceptMessage("turn");
    lever->Update(0.5f);
    const std::string bytes = Saved(*lever);
    // One byte for turning, then the progress: 0.5 of 2 seconds is 0.25.
    EXPECT_EQ(bytes, ItemRecord(*lever) + Bytes({1}) + Float(0.25f));

    QuestItemDescriptor& d = Parse(Obj("lever", "q66large", 200, 100, "class='Lever' angle='90' time='2'"));
    Lever copy(&d);
    EXPECT_TRUE(Loaded(copy, bytes));
    EXPECT_TRUE(copy.IsTurning());
    EXPECT_FLOAT_EQ(copy.GetTurnProgress(), 0.25f);

    std::string bad = bytes;
    // The record ends in a float of 4 bytes, so the byte before it is the fifth from the end.
    bad[bad.size() - 5] = 2;  // the turning byte
    Lever refused(&d);
    EXPECT_FALSE(Loaded(refused, bad));
    // A refused record must not leave the lever turning.
    EXPECT_FALSE(refused.IsTurning());
}

TEST_F(SimpleItems, AStoneVisibleLateRollsThenFromItsStartAndStaysInPlace)
{
    auto* stone = Make<RollingStone>(Obj("stone", "q66large", 300, 400, "class='RollingStone'", "visible='false'"));
    QuestItemDescriptor* d = stone->GetDescriptor();
    // The roll time is drawn at random, so the test waits longer than the longest one instead of
    // counting on a value.
    EXPECT_GE(stone->GetRollTime(), 0.65f);
    EXPECT_LT(stone->GetRollTime(), 0.85f);
    // Far longer than any roll, yet a hidden stone neither starts nor moves.
    Run(*stone, 2.0f);
    EXPECT_EQ(stone->GetRollState(), 0);
    EXPECT_EQ(d->GetPosition(), FPoint(300, 400));
    stone->SetVisible(true);
    // A very short step, so the stone is still within a pixel of where its path starts: 264 to the
    // right of its own place and 103 above it.
    stone->Update(0.001f);
    EXPECT_EQ(stone->GetRollState(), 1);
    EXPECT_NEAR(d->GetPosition().x, 564.0f, 1.0f);
    EXPECT_NEAR(d->GetPosition().y, 297.0f, 1.0f);
    // A full second is more than the 0.85 a roll can take. The progress stops at 1, which puts the
    // stone exactly on its own place, and the state stays 1.
    Run(*stone, 1.0f);
    EXPECT_FLOAT_EQ(stone->GetRollProgress(), 1.0f);
    EXPECT_NEAR(d->GetPosition().x, 300.0f, 1e-3f);
    EXPECT_NEAR(d->GetPosition().y, 400.0f, 1e-3f);

    const std::string bytes = Saved(*stone);
    EXPECT_EQ(bytes, ItemRecord(*stone) + Int(1) + Float(1.0f));
    QuestItemDescriptor& copyDescriptor = Parse(Picture("stone", "q66large", 300, 400));
    RollingStone copy(&copyDescriptor);
    EXPECT_TRUE(Loaded(copy, bytes));
    EXPECT_EQ(copy.GetRollState(), 1);
    RollingStone refused(&copyDescriptor);
    // The same record with state 2 is refused.
    EXPECT_FALSE(Loaded(refused, ItemRecord(*stone) + Int(2) + Float(1.0f)));
}

TEST_F(SimpleItems, TheWaterPadSplashesAndSoundsAndABlockedPadLeavesThePressToOthers)
{
    auto* water = Make<QuestSend>(Obj("water", "q66large", 300, 150, "class='QuestSend' type='water' state='activ'"));
    auto* sand = Make<QuestSend>(Obj("sand", "q66large", 600, 300, "class='QuestSend' type='earth' state='block'"));
    water->Init();
    sand->Init();
    // The type attribute picks the kind: water is 1 and earth is 0.
    EXPECT_EQ(water->GetKind(), 1);
    EXPECT_EQ(sand->GetKind(), 0);
    EXPECT_FALSE(water->MouseDown(IPoint(500, 500)));  // far from its picture
    EXPECT_TRUE(water->MouseDown(IPoint(310, 150)));
    ASSERT_EQ(water->GetClicks().size(), 1u);
    EXPECT_FLOAT_EQ(water->GetClicks().front().scale, 0.75f);
    EXPECT_EQ(samples, std::vector<std::string>{"ClickOnWater"});

    // The result tells whether the pad took the press, so a blocked pad returns false even for a
    // press on its centre and adds no click.
    EXPECT_FALSE(sand->MouseDown(IPoint(600, 300)));  // blocked
    EXPECT_TRUE(sand->GetClicks().empty());
    // The messages use the same words as the state attribute, so a pad can be switched either way
    // after Init.
    sand->AcceptMessage("activ");
    EXPECT_TRUE(sand->MouseDown(IPoint(600, 300)));
    EXPECT_EQ(samples.size(), 1u);  // sand makes no sound
    water->AcceptMessage("block");
    EXPECT_FALSE(water->MouseDown(IPoint(310, 150)));

    // The sample has no such effects: they end at once and leave the list.
    water->Update(0.1f);
    EXPECT_TRUE(water->GetClicks().empty());

    const std::string bytes = Saved(*water);
    // After the item record comes just the blocked flag, set by the message above. The clicks are
    // not saved.
    EXPECT_EQ(bytes, ItemRecord(*water) + Int(1));
    QuestSend copy(&Parse(Picture("water", "q66large", 300, 150)));
    EXPECT_TRUE(Loaded(copy, bytes));
    EXPECT_EQ(copy.GetBlocked(), 1);
    // A negative flag is refused.
    EXPECT_FALSE(Loaded(copy, ItemRecord(*water) + Int(-1)));
}

TEST_F(SimpleItems, TheCrystalGlowsUnderTheMouseAndFadesOutOverOneSecond)
{
    auto* crystal = Make<QuestCrystal>(Obj("crystal", "q66large", 300, 300, "class='QuestCrystal'"));
    QuestItemDescriptor* d = crystal->GetDescriptor();
    // Until the mouse has been over it, the crystal stays fully transparent.
    crystal->Update(0.1f);
    EXPECT_EQ(d->GetAlpha(), 0);
    crystal->MouseMove(IPoint(300, 300));
    crystal->Update(0.1f);
    // Half of 255 after 0.1 seconds, so the glow takes 0.2 seconds to rise in full.
    EXPECT_NEAR(d->GetAlpha(), 128, 1);
    crystal->Update(0.2f);
    // The glow has had 0.3 seconds and is full. The shimmer varies it, so only the lower bound is
    // fixed: 0.8 x 255 = 204.
    EXPECT_GE(d->GetAlpha(), 204);  // shimmering 0.8..1
    crystal->MouseMove(IPoint(700, 50));
    EXPECT_EQ(crystal->GetGlowState(), 1);
    EXPECT_LE(crystal->GetGlow(), 1.0f);
    // The shimmer makes the glow at this moment unknown, so the fade is measured from the value
    // read here.
    const float start = crystal->GetGlow();
    // The fade takes off 1 per second, so a glow of 0.9 would be at 0.45 after 0.45 seconds, an
    // alpha of about 115.
    crystal->Update(start / 2.0f);
    EXPECT_NEAR(d->GetAlpha(), math::Round(start / 2.0f * 255.0f), 1);
    // The extra hundredth takes the glow past 0 despite rounding, which ends the fade in state 2.
    // Later updates leave it dark.
    crystal->Update(start / 2.0f + 0.01f);
    EXPECT_EQ(d->GetAlpha(), 0);
    EXPECT_EQ(crystal->GetGlowState(), 2);
    crystal->Update(1.0f);
    EXPECT_EQ(d->GetAlpha(), 0);
}

TEST_F(SimpleItems, TheOpenLidKeepsOneCellAndWaitsForItsFirstTurn)
{
    // A 10 x 10 picture is smaller than one cell of the grid. It still gets one, so that the node
    // weights checked below stay finite.
    auto* tiny = Make<QuestOpenLid>(Obj("tinylid", "q71tiny", 100, 100, "class='QuestOpenLid'"));
    auto* lid = Make<QuestOpenLid>(Obj("lid", "q66large", 300, 300, "class='QuestOpenLid'"));
    tiny->Init();
    lid->Init();
    EXPECT_EQ(tiny->GetRows(), 1);
    EXPECT_EQ(tiny->GetCols(), 1);
    EXPECT_EQ(lid->GetRows(), 6);
    // 6 rows of cells have 7 rows of nodes.
    EXPECT_EQ(lid->GetGrid().size(), 7u);
    for (const auto& row : tiny->GetGrid())
        for (const auto& v : row)
            EXPECT_TRUE(std::isfinite(v.weight));

    // Dormant: the mouse does nothing.
    lid->MouseMove(IPoint(300, 300));
    lid->Update(0.5f);
    lid->MouseMove(IPoint(300, 310));
    EXPECT_TRUE(lid->GetKicks().empty());
    lid->AcceptMessage("turn");
    EXPECT_EQ(lid->GetDormant(), 0);
    // The message wakes the lid and adds a kick of its own. From here on the mouse counts too.
    ASSERT_EQ(lid->GetKicks().size(), 1u);
    lid->Update(0.25f);  // sin(pi / 2) x -0.3 x 0.75, clamped
    // -0.3 x 0.75 is -0.225, which is past the limit of -0.2.
    EXPECT_FLOAT_EQ(lid->Bend(), -0.2f);
    lid->MouseMove(IPoint(300, 320));  // the kick timer has run: a kick of +0.05 at most
    ASSERT_EQ(lid->GetKicks().size(), 2u);
    EXPECT_FLOAT_EQ(lid->GetKicks().back().amplitude, 0.05f);
    // The turn's kick is now 0.25 + 0.8 = 1.05 seconds old and is dropped, while the mouse's kick
    // is 0.8 old and stays.
    lid->Update(0.8f);  // the turn's kick passes 1 and goes
    EXPECT_EQ(lid->GetKicks().size(), 1u);

    const std::string bytes = Saved(*lid);
    // Just the dormant flag follows the item record. The remaining kick is not saved.
    EXPECT_EQ(bytes, ItemRecord(*lid) + Int(0));
    QuestOpenLid copy(&Parse(Picture("lid", "q66large", 300, 300)));
    EXPECT_TRUE(Loaded(copy, bytes));
    EXPECT_EQ(copy.GetDormant(), 0);
    EXPECT_FALSE(Loaded(copy, ItemRecord(*lid) + Int(3)));
}

// Two morphs that swap the same pair of pictures, red to blue and blue to red. Source and target
// corners are equal, so the shape stands still and just the colours mix. The two triangles cover
// the square from 0 to 39.
const char* kLidMorphs =
    "<Morphers>"
    "<Morpher name='q71lidA' lifetime='1' position='0,0' src_texture_id='q71morphA' dst_texture_id='q71morphB'>"
    "<vertex src='0,0,0' dst='0,0,0'/><vertex src='39,0,0' dst='39,0,0'/>"
    "<vertex src='0,39,0' dst='0,39,0'/><vertex src='39,39,0' dst='39,39,0'/>"
    "<triangle indices='0,1,2'/><triangle indices='1,3,2'/></Morpher>"
    "<Morpher name='q71lidB' lifetime='1' position='0,0' src_texture_id='q71morphB' dst_texture_id='q71morphA'>"
    "<vertex src='0,0,0' dst='0,0,0'/><vertex src='39,0,0' dst='39,0,0'/>"
    "<vertex src='0,39,0' dst='0,39,0'/><vertex src='39,39,0' dst='39,39,0'/>"
    "<triangle indices='0,1,2'/><triangle indices='1,3,2'/></Morpher>"
    "</Morphers>";

TEST_F(SimpleItems, AClosingLidHalfWayDrawsItsMorphsInPlaceOfItsPicture)
{
    std::ofstream(Folder().Path() + "/q71lids.xml", std::ios::binary) << kLidMorphs;
    // The morphs are loaded before the lid's Init, which looks them up by the names in its
    // settings.
    MorphMap::Get().Load("q71lids.xml");
    auto* lid = Make<QuestCloseLid>(Obj("closelid", "q66large", 400, 300,
                                            "class='QuestCloseLid' time='2' nameMorph='q71lidA' "
                                            "nameMorph2='q71lidB' xMorph='100' yMorph='100'"));
    lid->Init();
    ASSERT_TRUE(lid->GetMorph() && lid->GetMorph2());
    // The morphs need their textures uploaded before they can be drawn, and the test does this
    // itself.
    lid->GetMorph()->UploadTextures();
    lid->GetMorph2()->UploadTextures();
    EXPECT_FALSE(lid->GetMorph()->visible);
    EXPECT_FLOAT_EQ(lid->GetMorph()->x, 100.0f);

    Render::device->EnableTexturing(true);
    ClearScreen();
    lid->Draw();
    ExpectColor(Pixel(400, 300), 255, 255, 255, "the picture before the turn");
    // The morphs are placed at (100, 100) and are 40 pixels wide, so this point lies inside them
    // and the lid's own centre does not.
    ExpectColor(Pixel(120, 120), 0, 0, 0, "no morph before the turn");

    lid->AcceptMessage("turn");
    // One of two seconds, so the morph stands at 0.5 even though its own lifetime is 1: the lid's
    // time sets the pace.
    lid->Update(1.0f);
    EXPECT_FLOAT_EQ(lid->GetMorph()->GetProgress(), 0.5f);
    ClearScreen();
    lid->Draw();
    ExpectColor(Pixel(400, 300), 0, 0, 0, "the picture is hidden");
    const uint32_t mixed = Pixel(120, 120);
    // Half way, red and blue must both be clearly there. The bound of 60 is loose, as the exact
    // mix depends on the blending.
    EXPECT_GT(int(mixed >> 16 & 0xFF), 60) << std::hex << mixed;
    EXPECT_GT(int(mixed & 0xFF), 60) << std::hex << mixed;

    // 2.1 seconds in all, just past the lid's time, so the turn is over.
    lid->Update(1.1f);
    EXPECT_EQ(lid->GetCloseState(), 2);
    EXPECT_FALSE(lid->GetMorph()->visible);
    ClearScreen();
    lid->Draw();
    ExpectColor(Pixel(120, 120), 0, 0, 0, "the morphs end hidden");
    // The textures go while the morphs still exist. The map is shared by the whole program, so it
    // is emptied to keep these morphs out of other tests.
    lid->GetMorph()->ReleaseTextures();
    lid->GetMorph2()->ReleaseTextures();
    MorphMap::Get().Clear();
}

}  // namespace
