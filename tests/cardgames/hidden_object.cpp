// The hidden-object scene: clicks through the script's check, finds, titles,
// progress, hints, the finish test and the developer completion.

#include "cardgames_fixture.h"

#include "game/cardgames/HoScene.h"
#include "game/questeffects/EffectText.h"
#include "game/questeffects/FlyingEffect.h"

namespace cardtest {
namespace {

// Tests the hidden-object scene directly, without a layer: each test writes a small picture file,
// starts the scene on it and clicks at points of the picture. A click passes through the Lua
// function BookHiddenObjectClick, which AcceptAll redefines to refuse chosen objects. Finds
// register at once, while dots, title strikes and fades need time, so tests step the scene with
// RunUntil before checking them. The recording panel and the sound list show what the scene told
// the outside.
class HiddenObject : public CardGameTest {
protected:
    void SetUp() override
    {
        CardGameTest::SetUp();
        red_ = Opaque("red.png", 20, 20);
        scene_.SetPanel(&panel_);
    }

    // Updates in steps of 1/60 s until done or the time runs out.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        // This is simulated time, so a long limit costs little. The condition is checked before
        // each step and again at the end, so it may hold without any update.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done())
                return true;
            scene_.Update(1.0f / 60.0f);
            titles_.Update(1.0f / 60.0f);
        }
        return done();
    }

    std::string red_;
    RecordingPanel panel_;
    EffectText titles_{"Find the things", "Well done"};
    // Declared last and so destroyed first, while the panel and title list it was given by pointer
    // still exist.
    Ho::Scene scene_;
};

TEST_F(HiddenObject, RefusedObjectLetsTheClickFallToTheOneBelow)
{
    scene_.Start(PictureFileOf("two.xml", {{"t", red_}}, {At("t", 50, 50, "low"), At("t", 52, 52, "high")}), &titles_,
                 true);
    // The argument is Lua source, which is why the ids carry their own quotes. The call also
    // replaces the accepting function from set-up.
    AcceptAll("'high'");
    // The pictures are 20 pixels wide and 2 apart, so this point lies in both; the later one in
    // the file is asked first.
    scene_.Click(FPoint(51, 51));
    EXPECT_EQ(scene_.FindItem("low")->GetState(), Ho::ItemState::Found);
    EXPECT_TRUE(scene_.FindItem("high")->IsHidden());
    EXPECT_EQ(CountSounds("MiniGoodClick"), 1);
    EXPECT_EQ(CountSounds("MiniBadClick"), 0);

    AcceptAll("'high', 'low'");
    // "low" is already found and "high" is refused again, so nothing takes the click and it sounds
    // as one miss.
    scene_.Click(FPoint(53, 53));
    EXPECT_EQ(CountSounds("MiniBadClick"), 1);
    EXPECT_TRUE(scene_.FindItem("high")->IsHidden());
}

TEST_F(HiddenObject, LaterObjectWinsWithinFivePixelsOfItsTexels)
{
    // "top" lies 14 pixels to the right: its left edge is 4 pixels from the point.
    scene_.Start(PictureFileOf("overlap.xml", {{"t", red_}}, {At("t", 50, 50, "under"), At("t", 64, 50, "top")}),
                 &titles_, true);
    // The point is the very centre of "under", yet "top" takes the click: the order in the file
    // decides, not which object is nearer.
    scene_.Click(FPoint(50, 50));
    EXPECT_EQ(scene_.FindItem("top")->GetState(), Ho::ItemState::Found);
    EXPECT_TRUE(scene_.FindItem("under")->IsHidden());
}

TEST_F(HiddenObject, ProgressTextsAndFinishWaitForTheDotsAndTheStrike)
{
    scene_.Start(PictureFileOf("three.xml", {{"t", red_}},
                               {At("t", 30, 30, "a"), At("t", 100, 30, "b"), At("t", 170, 30, "c")}),
                 &titles_, true);
    EXPECT_EQ(scene_.GetTotal(), 3);
    // The pictures stand 70 pixels apart, far beyond the five-pixel margin, so each click can
    // reach just one of them.
    scene_.Click(FPoint(30, 30));
    scene_.Click(FPoint(100, 30));
    EXPECT_FALSE(scene_.IsFinished());
    scene_.Click(FPoint(170, 30));
    // Compared as text: the start sends "0.0", then each find sends found / total, so 1 / 3 gives
    // "0.333333" and 3 / 3 gives "1".
    EXPECT_EQ(panel_.With("SetProgress"), (std::vector<std::string>{"0.0", "0.333333", "0.666667", "1"}));

    // All found, but the dots still fly and the strike is not drawn yet.
    EXPECT_FALSE(scene_.IsFinished());
    // The first dot to land strikes the title; the strike then grows.
    ASSERT_TRUE(RunUntil([&] { return scene_.GetItems()[2]->IsTitleStruck(); }, 10.0f));
    // An object without a group has its title under its own id. Items keep the order of the file,
    // so index 2 is "c".
    const auto& title = scene_.GetTitles().at("c");
    ASSERT_FALSE(title->GetStrikeLines().empty());
    // Struck and done are separate steps: the lines exist now but have not grown to full length,
    // and the finish has to wait for that.
    EXPECT_FALSE(title->IsDone());
    EXPECT_TRUE(scene_.GetItems()[2]->HasDots());
    EXPECT_FALSE(scene_.IsFinished());
    EXPECT_TRUE(RunUntil([&] { return scene_.IsFinished(); }, 10.0f));
    EXPECT_TRUE(title->IsDone());
    for (const auto& item : scene_.GetItems())
        EXPECT_FALSE(item->HasDots());
    EXPECT_EQ(log_.Count("no title"), 0);
}

TEST_F(HiddenObject, GroupsShareATitleAndShadowsFadeWithTheirObject)
{
    const std::string shadowPath = Opaque("shadow.png", 20, 20, 0x80000000u);
    Pic background = At("t", 100, 100, "back");
    background.enabled = false;
    Pic shadow = At("s", 40, 40, "keyShadow");
    shadow.enabled = false;
    Pic key1 = At("t", 40, 44, "key1");
    key1.group = "keys";
    key1.shadow = "keyShadow";
    Pic key2 = At("t", 150, 44, "key2");
    key2.group = "keys";
    // The shadow comes first: it is Decor, but someone's shadow.
    scene_.Start(PictureFileOf("group.xml", {{"t", red_}, {"s", shadowPath}}, {shadow, background, key1, key2},
                               {{"keys", {"1 key", "2 keys"}}}),
                 &titles_, true);
    // Taking the first disabled picture would give keyShadow, so a picture named as a shadow must
    // be passed over.
    EXPECT_EQ(scene_.GetBackground(), scene_.FindItem("back"));
    ASSERT_EQ(scene_.GetTitles().size(), 1u);
    const auto& keys = scene_.GetTitles().at("keys");

    scene_.Click(FPoint(40, 44));
    // The shadow starts to fade with the click itself, before any update.
    EXPECT_EQ(scene_.FindItem("keyShadow")->GetState(), Ho::ItemState::ShadowFading);
    // The title counts a find later than the scene does, so its count has to be waited for after
    // the click.
    ASSERT_TRUE(RunUntil([&] { return keys->GetFoundCount() == 1; }, 10.0f));
    EXPECT_FALSE(keys->IsComplete());
    scene_.Click(FPoint(150, 44));
    ASSERT_TRUE(RunUntil([&] { return keys->GetFoundCount() == 2; }, 10.0f));
    EXPECT_TRUE(keys->IsComplete());
    EXPECT_EQ(scene_.FindItem("keyShadow")->GetState(), Ho::ItemState::Gone);
    EXPECT_TRUE(RunUntil([&] { return scene_.IsFinished(); }, 5.0f));
}

TEST_F(HiddenObject, UndeclaredGroupGetsATitleOfItsOwnAndOneLogLine)
{
    Pic a = At("t", 30, 30, "a");
    a.group = "boxes";
    Pic b = At("t", 90, 30, "b");
    b.group = "boxes";
    scene_.Start(PictureFileOf("nogroup.xml", {{"t", red_}}, {a, b}), &titles_, true);
    ASSERT_EQ(scene_.GetTitles().count("boxes"), 1u);
    // The group's name serves as the title's text when no lines are declared for it.
    EXPECT_EQ(scene_.GetTitles().at("boxes")->GetLines(), std::vector<std::string>{"boxes"});
    // Two pictures name the group, but it is logged once.
    EXPECT_EQ(log_.Count("group \"boxes\" is not declared"), 1);
    scene_.Click(FPoint(30, 30));
    scene_.Click(FPoint(90, 30));
    EXPECT_TRUE(RunUntil([&] { return scene_.IsFinished(); }, 10.0f));
}

TEST_F(HiddenObject, HintFliesToAHiddenObjectAndResetsThePanel)
{
    scene_.Start(PictureFileOf("hint.xml", {{"t", red_}}, {At("t", 30, 30, "a"), At("t", 120, 60, "b")}), &titles_,
                 true);
    scene_.ShowHint();
    ASSERT_NE(scene_.GetHintFlight(), nullptr);
    EXPECT_EQ(panel_.With("ResetFillable").size(), 1u);
    const FPoint end = scene_.GetHintFlight()->GetPath().getGlobalFrame(1.0f);
    // The hint may choose either hidden object, so both ends are accepted.
    EXPECT_TRUE(end == FPoint(30, 30) || end == FPoint(120, 60));
    // The start is in picture coordinates and lies outside the picture: with the picture drawn at
    // (82, 132) it is (565, 21) on the screen.
    EXPECT_EQ(scene_.GetHintFlight()->GetPath().getGlobalFrame(0.0f), FPoint(483, -111));
    ASSERT_TRUE(RunUntil([&] { return CountSounds("HintEnd") == 1; }, 2.0f));
    EXPECT_EQ(scene_.GetEffects().size(), 1u);

    // A find lets the hint's effect fade; with everything found a hint does nothing.
    scene_.Click(FPoint(30, 30));
    scene_.Click(FPoint(120, 60));
    // The old flight has to be gone first, or the null check after the second hint would prove
    // nothing.
    RunUntil([&] { return scene_.GetHintFlight() == nullptr; }, 3.0f);
    scene_.ShowHint();
    EXPECT_EQ(scene_.GetHintFlight(), nullptr);
    // Still one reset: a hint with nothing left to show leaves the panel as it is.
    EXPECT_EQ(panel_.With("ResetFillable").size(), 1u);
}

TEST_F(HiddenObject, CompleteEndsAtOnceAndFadesThePictureInAFifthOfASecond)
{
    scene_.Start(PictureFileOf("complete.xml", {{"t", red_}}, {At("t", 30, 30, "a")}), &titles_, true);
    scene_.Complete();
    // Finished without any update, unlike a scene played by clicks, which waits for dots and
    // strikes.
    EXPECT_TRUE(scene_.IsFinished());
    scene_.Update(0.1f);
    // 0.1 s of a 0.2 s fade is one half. The next step brings the time to 0.25 s, and the fade
    // stops at exactly 1.
    EXPECT_NEAR(scene_.GetFade(), 0.5f, 1e-5f);
    scene_.Update(0.15f);
    EXPECT_EQ(scene_.GetFade(), 1.0f);

    // The faded picture draws nothing.
    scene_.DrawPicture(1.0f, FPoint(82, 132), false);
    EXPECT_EQ(Pixel(82 + 30, 132 + 30) & 0xFFFFFFu, 0u);
}

TEST_F(HiddenObject, ScenesWithoutListOrPanelAndMissingFilesPlayOn)
{
    // Load alone, as the book's preview does: no title list, no panel.
    Ho::Scene bare;
    bare.Load(PictureFileOf("bare.xml", {{"t", red_}}, {At("t", 30, 30, "a")}));
    bare.Click(FPoint(30, 30));
    EXPECT_EQ(bare.GetFoundCount(), 1);
    bare.ShowHint();
    // RunUntil steps scene_, so this separate scene is stepped by hand, for at most 300 steps or 5
    // seconds.
    for (int i = 0; i < 300 && !bare.IsFinished(); ++i)
        bare.Update(1.0f / 60.0f);
    EXPECT_TRUE(bare.IsFinished());
    EXPECT_EQ(log_.Count("no title"), 0);

    // A missing file is told by the loader; the scene is empty and finished.
    scene_.Start((std::filesystem::path(folder_.Path()) / "absent.xml").string(), &titles_, true);
    EXPECT_TRUE(scene_.GetItems().empty());
    // With no items there is nothing to wait for, so an empty scene counts as finished at once.
    EXPECT_TRUE(scene_.IsFinished());
    scene_.Click(FPoint(10, 10));
    // The click on the bare scene was a find, so this one miss comes from the empty scene.
    EXPECT_EQ(CountSounds("MiniBadClick"), 1);
}

TEST_F(HiddenObject, ScriptErrorIsLoggedAndCountsAsRefused)
{
    scene_.Start(PictureFileOf("error.xml", {{"t", red_}}, {At("t", 30, 30, "a")}), &titles_, true);
    // The script state outlives the test; the next set-up calls AcceptAll, which replaces this
    // failing function.
    Lua_DoString("function BookHiddenObjectClick(id) error('broken') end");
    scene_.Click(FPoint(30, 30));
    EXPECT_TRUE(scene_.FindItem("a")->IsHidden());
    EXPECT_EQ(CountSounds("MiniBadClick"), 1);
    EXPECT_EQ(log_.Count("LUA: Error in call BookHiddenObjectClick: "), 1);
}

}  // namespace
}  // namespace cardtest
