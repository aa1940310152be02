// The spot-the-difference scene: click areas, finds, flames and marks, the
// cursor copy, the panel offset, hints, and files of other difference counts.

#include "cardgames_fixture.h"

#include "game/cardgames/StdScene.h"
#include "game/questeffects/FlyingEffect.h"
#include "game/questeffects/StdFlame2.h"
#include "game/widgets/TransitionHooks.h"

namespace cardtest {
namespace {

class SpotDifference : public CardGameTest {
protected:
    void SetUp() override
    {
        CardGameTest::SetUp();
        red_ = Opaque("red.png", 20, 20);
        scene_.SetPanel(&panel_);
    }
    void TearDown() override
    {
        SetLayerOffsetSource(nullptr);
        CardGameTest::TearDown();
    }

    // A file with a Decor background and n differences 40 pixels apart.
    std::string FileOf(int n)
    {
        Pic back = At("t", 150, 200, "back");
        back.enabled = false;
        back.xZoom = 0.5f;
        std::vector<Pic> pictures{back};
        for (int i = 0; i < n; ++i)
            pictures.push_back(At("t", 30 + 40 * i, 300, "d" + std::to_string(i)));
        return PictureFileOf("std" + std::to_string(n) + ".xml", {{"t", red_}}, pictures);
    }

    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            if (done())
                return true;
            scene_.Update(1.0f / 60.0f);
        }
        return done();
    }

    std::string red_;
    RecordingPanel panel_;
    StdScene scene_;
};

TEST_F(SpotDifference, ClicksOutsideTheAreasAreIgnoredAndTheAreasReachPastThePictures)
{
    Pic edge = At("t", 0, 300, "edge");  // covers local x -10 .. 9
    scene_.Load(PictureFileOf("edge.xml", {{"t", red_}}, {edge}));
    scene_.Click(IPoint(61, 432));   // left of the first area
    scene_.Click(IPoint(398, 432));  // between the areas
    scene_.Click(IPoint(740, 432));  // right of the second
    EXPECT_TRUE(sounds_.empty());
    scene_.Click(IPoint(82 + 100, 132 + 100));  // inside, on nothing
    EXPECT_EQ(CountSounds("MiniBadClick"), 1);
    // Ten pixels left of the first picture: local x -10.
    scene_.Click(IPoint(72, 432));
    EXPECT_EQ(scene_.GetFoundCount(), 1);
    EXPECT_EQ(CountSounds("MiniGoodClick"), 1);
    EXPECT_EQ(scene_.GetItems()[0]->GetState(), Ho::ItemState::DifferenceFound);
}

TEST_F(SpotDifference, FourthFindFinishesWhenBothItsFlamesAreSpent)
{
    scene_.Load(FileOf(4));
    for (int i = 0; i < 3; ++i)
        scene_.Click(IPoint(82 + 30 + 40 * i, 132 + 300));
    // The second picture finds too.
    scene_.Click(IPoint(420 + 30 + 40 * 3, 132 + 300));
    EXPECT_EQ(scene_.GetFoundCount(), 4);
    ASSERT_EQ(scene_.GetFlames().size(), 8u);
    EXPECT_TRUE(scene_.GetFlames()[6]->IsFirstPicture());
    EXPECT_FALSE(scene_.GetFlames()[7]->IsFirstPicture());
    EXPECT_EQ(scene_.GetFlames()[7]->GetSlot(), STD_INDICATOR_SLOTS[4]);
    EXPECT_EQ(scene_.GetIndicators().size(), 4u);
    EXPECT_FALSE(scene_.IsFinished());
    int framesWithFlames = 0;
    EXPECT_TRUE(RunUntil(
        [&] {
            if (!scene_.GetFlames().empty()) {
                ++framesWithFlames;
                EXPECT_FALSE(scene_.IsFinished());
            }
            return scene_.IsFinished();
        },
        10.0f));
    EXPECT_GT(framesWithFlames, 30);
    EXPECT_TRUE(scene_.GetFlames().empty());
}

TEST_F(SpotDifference, OtherDifferenceCountsAndMissingFilesEnd)
{
    // Three: the stage ends after the third.
    scene_.Load(FileOf(3));
    for (int i = 0; i < 3; ++i)
        scene_.Click(IPoint(82 + 30 + 40 * i, 432));
    EXPECT_TRUE(RunUntil([&] { return scene_.IsFinished(); }, 10.0f));

    // Five: after the fourth nothing more is hit.
    sounds_.clear();
    scene_.Load(FileOf(5));
    for (int i = 0; i < 5; ++i)
        scene_.Click(IPoint(82 + 30 + 40 * i, 432));
    EXPECT_EQ(scene_.GetFoundCount(), 4);
    EXPECT_EQ(CountSounds("MiniBadClick"), 1);
    EXPECT_TRUE(scene_.GetItems()[5]->IsHidden());
    EXPECT_TRUE(RunUntil([&] { return scene_.IsFinished(); }, 10.0f));

    // None, or no file: finished at once with a log line.
    scene_.Load((std::filesystem::path(folder_.Path()) / "absent.xml").string());
    EXPECT_TRUE(scene_.IsFinished());
    EXPECT_EQ(log_.Count("has no difference"), 1);
    scene_.ShowHint();
    EXPECT_TRUE(panel_.With("ResetFillable").empty());
}

TEST_F(SpotDifference, CursorCopyFollowsIntoTheOtherPictureOnAWideWindow)
{
    // A 1066-pixel window puts the play area 133 pixels in; the layer has
    // already removed that from the points the scene gets.
    SetLayerOffsetSource([] { return IPoint(133, 0); });
    scene_.Load(FileOf(4));
    scene_.MouseMove(IPoint(100, 200));
    EXPECT_FALSE(scene_.GetFirstMark().active);
    ASSERT_TRUE(scene_.GetSecondMark().active);
    EXPECT_EQ(scene_.GetSecondMark().position, IPoint(100 - 82 + 420 - 5, 200 - 38));
    EXPECT_EQ(scene_.GetSecondMark().clip, StdScene::kSecondPicture);
    scene_.Update(0.1f);
    EXPECT_NEAR(scene_.GetMarkFade(), 0.4f, 1e-5f);

    // Straight into the second picture: the marks swap and the fade restarts.
    scene_.MouseMove(IPoint(500, 200));
    EXPECT_FALSE(scene_.GetSecondMark().active);
    ASSERT_TRUE(scene_.GetFirstMark().active);
    EXPECT_EQ(scene_.GetFirstMark().position, IPoint(500 - 420 + 82 - 5, 200 - 38));
    EXPECT_EQ(scene_.GetMarkFade(), 0.0f);
    scene_.Update(0.3f);
    EXPECT_EQ(scene_.GetMarkFade(), 1.0f);
    scene_.MouseMove(IPoint(10, 10));
    EXPECT_FALSE(scene_.GetFirstMark().active);
    EXPECT_FALSE(scene_.GetSecondMark().active);

    // A click at the same point finds what lies under the cursor.
    scene_.Click(IPoint(82 + 30, 132 + 300));
    EXPECT_EQ(scene_.GetFoundCount(), 1);
}

TEST_F(SpotDifference, CursorMarkIsClippedToItsPicture)
{
    scene_.Load(FileOf(4));
    scene_.MouseMove(IPoint(100, 140));  // the copy's lower part lies below the second picture
    scene_.Update(1.0f);
    scene_.DrawSecondPicture();
    const IPoint mark = scene_.GetSecondMark().position;
    ASSERT_LT(mark.y, 132);
    // Nothing of the mark is drawn below the picture's bottom edge.
    for (int x = mark.x; x < mark.x + 32; ++x)
        for (int y = std::max(0, mark.y); y < 132; ++y)
            ASSERT_EQ(Pixel(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
}

TEST_F(SpotDifference, PanelOffsetMovesTheMarksAndHintsGoToBothPictures)
{
    scene_.Load(FileOf(4));
    scene_.Click(IPoint(82 + 30, 432));
    RunUntil([] { return false; }, 4.0f);  // the mark has faded in
    panel_.hasOffset = true;
    panel_.offset = -2.0f;
    scene_.DrawOverlay();
    EXPECT_EQ(panel_.queries, 1);
    EXPECT_EQ(scene_.GetLastOffset(), -2.0f);
    // Slot (333, 20) moved up by 100.
    EXPECT_NE(Pixel(333, 120) & 0xFFFFFFu, 0u);
    EXPECT_EQ(Pixel(333, 20) & 0xFFFFFFu, 0u);

    scene_.SetPanel(nullptr);
    scene_.DrawOverlay();
    EXPECT_EQ(scene_.GetLastOffset(), 0.0f);
    scene_.SetPanel(&panel_);

    scene_.ShowHint();
    ASSERT_NE(scene_.GetHintedItem(), nullptr);
    EXPECT_TRUE(scene_.GetHintedItem()->IsHidden());
    ASSERT_NE(scene_.GetFirstHintFlight(), nullptr);
    ASSERT_NE(scene_.GetSecondHintFlight(), nullptr);
    const FPoint at = scene_.GetHintedItem()->GetPosition();
    EXPECT_EQ(scene_.GetFirstHintFlight()->GetPath().getGlobalFrame(1.0f), at + FPoint(82, 132));
    EXPECT_EQ(scene_.GetSecondHintFlight()->GetPath().getGlobalFrame(1.0f), at + FPoint(420, 132));
    EXPECT_EQ(scene_.GetSecondHintFlight()->GetDelay(), 0.1f);
    EXPECT_EQ(panel_.With("ResetFillable").size(), 1u);
    EXPECT_TRUE(RunUntil([&] { return CountSounds("HintEnd") == 2; }, 3.0f));
}

}  // namespace
}  // namespace cardtest
