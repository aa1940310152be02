// The achievement plates as drawn: frames, pictures, progress sectors with
// their percentage, question signs, caption colours and the hidden plates.

#include "screen_support.h"

#include "game/state/screens/AchievementsBlocks.h"
#include "game/state/screens/PieSector.h"
#include "game/state/SliderBar.h"
#include "gui/TText.h"
#include "render/ColorStack.h"

namespace {

using namespace screentest;

// Draws plates and slider bars into the test frame and reads single pixels back. The y axis points
// up, so a larger y is higher on the screen, and offsets such as 200 + 70 are measured from a
// plate's lower left corner.
class PlatePixels : public ScreenTest {
protected:
    // Clears the frame, then draws the widget moved up by `up` pixels.
    void DrawFrame(GUI::Widget& widget, int up = 0)
    {
        Render::RenderDeviceImpl& d = *Render::device;
        // Texturing is off just for the clearing rectangle; the white colour set after it keeps
        // the black from tinting the widget's pictures.
        d.EnableTexturing(false);
        FillRect(0, 0, Width, Height, kBlack);
        d.EnableTexturing(true);
        d.SetColorARGB(0xFFFFFFFFu);
        d.SetMatrixMode(Render::MATRIX_WORLD);
        d.PushMatrix();
        d.Translate(math::Vector3(0.0f, float(up), 0.0f));
        widget.Draw();
        // Selects the world matrix again so that PopMatrix undoes the push above, whatever matrix
        // mode Draw left selected.
        d.SetMatrixMode(Render::MATRIX_WORLD);
        d.PopMatrix();
    }

    // How many pixels of the row from x0 to x1 are white.
    static int WhiteInRow(int y, int x0, int x1)
    {
        // Counts over the half-open range [x0, x1); each comparison adds 0 or 1.
        int count = 0;
        for (int x = x0; x < x1; ++x)
            count += Pixel(x, y) == kWhite;
        return count;
    }

    // Plates of height 0, all at (200, 200).
    std::unique_ptr<AchievementsBlocks> Plates(const std::string& blocks)
    {
        // With height 0 a plate's row number adds nothing to its position, so the pixels to test
        // do not depend on how many plates were created earlier. The 1000 plates in view keep
        // these from being scrolled out.
        return Make<AchievementsBlocks>(BlocksElement(IPoint(200, 200), 0, 1000, blocks));
    }
};

// Ann's counter of 2 against a limit of 8 gives 0.25. The points lie a few pixels to either side
// of the sector's two edges around the centre (40, 40), so a sector that is mirrored, turned or
// too wide fails at least one of them. The 30 white pixels centred on 40 span 25 to 55, hence the
// checks at 26 and 54.
TEST_F(PlatePixels, AQuarterFillsTheSectorFromTwelveToThreeOClock)
{
    auto plates = Plates("<Block name='Quarter'/>");
    DrawFrame(*plates);
    EXPECT_EQ(Pixel(200 + 70, 200 + 70), kFill) << "upper right";
    EXPECT_EQ(Pixel(200 + 45, 200 + 78), kFill) << "just right of twelve";
    EXPECT_EQ(Pixel(200 + 35, 200 + 78), kCircle) << "just left of twelve";
    EXPECT_EQ(Pixel(200 + 78, 200 + 35), kCircle) << "just below three";
    EXPECT_EQ(Pixel(200 + 10, 200 + 70), kCircle);
    EXPECT_EQ(Pixel(200 + 10, 200 + 10), kCircle);
    EXPECT_EQ(Pixel(200 + 70, 200 + 10), kCircle);
    EXPECT_EQ(WhiteInRow(200 + 40, 200, 280), 30) << "\"25%\": three glyphs, centred";
    EXPECT_EQ(Pixel(200 + 26, 200 + 40), kWhite);
    EXPECT_EQ(Pixel(200 + 54, 200 + 40), kWhite);
    EXPECT_EQ(Pixel(200 + 92 + 1, 200 + 3 + 1), kLine);
}

TEST_F(PlatePixels, UnderOnePercentPrintsZeroAndNoSector)
{
    auto plates = Plates("<Block name='Tiny'/>");
    // 4 of 1000 is 0.4 percent, which the label cuts to 0.
    ASSERT_FLOAT_EQ(plates->GetPlates()[0]->GetFraction(), 0.004f);
    DrawFrame(*plates);
    for (const IPoint corner : {IPoint(70, 70), IPoint(45, 78), IPoint(78, 45)})
        EXPECT_EQ(Pixel(200 + corner.x, 200 + corner.y), kCircle) << corner.x << "," << corner.y;
    EXPECT_EQ(WhiteInRow(200 + 40, 200, 280), 20) << "\"0%\"";
}

TEST_F(PlatePixels, WholeSectorCoversTheSquare)
{
    Render::Texture* fill = Core::resourceManager.GetTexture("#Achievements_fill_circle");
    Render::RenderDeviceImpl& d = *Render::device;
    d.EnableTexturing(true);
    // From -270 to 90 degrees is one full turn. The four corners must be filled too, because the
    // sector is cut from the square picture and not from a circle inside it.
    DrawPieSector(*fill, 90.0f - 360.0f, 90.0f);
    for (const IPoint p : {IPoint(1, 1), IPoint(78, 1), IPoint(1, 78), IPoint(78, 78), IPoint(40, 40)})
        EXPECT_EQ(Pixel(p.x, p.y), kFill) << p.x << "," << p.y;
    EXPECT_EQ(Pixel(81, 40), kBlack);
}

TEST_F(PlatePixels, AMedalPlateShowsProgressUntilItsLevelThenTheFrame)
{
    // "progress" 2: the silver plate, while the counter 10 has reached bronze.
    auto plates = Plates("<Block name='Medal' progress='2'/>");
    // The reference stays valid through the whole test: the update message refreshes this plate
    // and does not replace it.
    const AchievementsBlock& plate = *plates->GetPlates()[0];
    ASSERT_EQ(plate.GetMedal(), 1);
    EXPECT_FLOAT_EQ(plate.GetFraction(), 0.5f) << "10 of silver's 20";
    DrawFrame(*plates);
    EXPECT_EQ(Pixel(200 + 70, 200 + 20), kFill) << "the right half";
    EXPECT_EQ(Pixel(200 + 10, 200 + 20), kCircle);
    EXPECT_EQ(plate.GetCaption()->GetStyle().color, Color(170, 170, 170, 160));
    // The text is blended: 170 at alpha 160 over black comes to about 107, well under the limit of
    // 0xC0, while the white caption further down gives 0xFF.
    const uint32_t grey = Pixel(200 + 100, 200 - 10);
    EXPECT_NE(grey, kBlack);
    EXPECT_LT(grey & 0xFFu, 0xC0u) << std::hex << grey;

    // The new counter reaches silver's 20 and returns level 2; the plate takes up the new medal
    // when it gets the message.
    ASSERT_EQ(Achievements_Update("Medal", 20), 2);
    plates->AcceptMessage(Message("UpdateAchievements"));
    EXPECT_EQ(plate.GetMedal(), 2);
    DrawFrame(*plates);
    EXPECT_EQ(Pixel(200 + 5, 200 + 5), kSilver);
    EXPECT_EQ(Pixel(200 + 40, 200 + 40), kIcon) << "the picture at (20, 20)";
    EXPECT_EQ(Pixel(200 + 100, 200 - 10), kWhite);
    EXPECT_EQ(plate.GetCaption()->GetStyle().color, Color(255, 255, 255, 255));
    EXPECT_EQ(&*plate.GetCaption(), &Core::resourceManager.GetText("MEDAL_1")) << "the table's own entry";
}

TEST_F(PlatePixels, WithoutChallengesEggIsHiddenAndKorvaneMovesUp)
{
    // A plate's row continues from the class-wide count, so it must be read before Make adds two
    // more. If it is 3, Egg would lie 300 pixels lower, and drawing with up = 300 brings it back
    // to y = 400.
    const int first = AchievementsBlock::GetPlateCount();
    auto plates = Make<AchievementsBlocks>(
        BlocksElement(IPoint(200, 400), 100, 1000, "<Block name='Egg'/><Block name='Korvane'/>"));
    // Moved up so that the first plate sits at (200, 400) and the second below it.
    const int up = first * 100;

    DrawFrame(*plates, up);
    EXPECT_EQ(Pixel(205, 405), kQuestion) << "Egg";
    EXPECT_EQ(Pixel(205, 305), kNoStar) << "Korvane, reached";

    // No message is sent after the switch: hiding a plate and closing the gap take effect at the
    // next Draw.
    info_->SetChallenges(false);
    DrawFrame(*plates, up);
    EXPECT_EQ(Pixel(205, 405), kNoStar) << "Korvane in Egg's place";
    EXPECT_EQ(Pixel(205, 305), kBlack);

    info_->SetCrossPromotion(false);
    DrawFrame(*plates, up);
    EXPECT_EQ(Pixel(205, 405), kBlack);
    EXPECT_EQ(Pixel(205, 305), kBlack);
}

TEST_F(PlatePixels, PlatesSurviveRebuiltListsAndUnknownNamesDrawNothing)
{
    // The capture starts before the plates are built, because the bad "progress" value is logged
    // during building.
    files_test::LogCapture log;
    // Both plates lie on the same spot, so anything the unknown one drew would cover the pixel
    // tested for the medal.
    auto plates = Plates("<Block name='Medal' progress='-1'/><Block name='Nobody'/>");
    const AchievementsBlock& medal = *plates->GetPlates()[0];
    EXPECT_EQ(medal.GetRequiredLevel(), 0);
    EXPECT_EQ(log.Count("Medal"), 1) << log.Text();
    EXPECT_FALSE(plates->GetPlates()[1]->HasItem());

    // Rebuilds the active profile's achievements. The frame drawn next comes before any update
    // message, so the plate must cope with its former item being gone; the switches to Bob and to
    // a missing profile repeat this.
    info_->ClearHint("");
    DrawFrame(*plates);
    EXPECT_EQ(Pixel(200 + 5, 200 + 5), kNoStar) << "level 0 is reached at once: frame 0";
    plates->AcceptMessage(Message("UpdateAchievements"));
    info_->setActivePlayer("Bob");
    DrawFrame(*plates);
    plates->AcceptMessage(Message("UpdateAchievements"));
    EXPECT_EQ(medal.GetMedal(), 0);
    info_->setActivePlayer("Nobody");
    plates->AcceptMessage(Message("UpdateAchievements"));
    DrawFrame(*plates);
    EXPECT_EQ(Pixel(200 + 5, 200 + 5), kBlack) << "no active profile, nothing to show";
}

TEST_F(PlatePixels, TheSliderBarDrawsItsTrackAndHandleGreenWhileHot)
{
    // A horizontal bar from x = 100 with length 200 puts the value 0.5 at x = 200. The handle, 10
    // wide and 20 high, then covers about 195 to 205, so 196 is inside and 206 outside, and y =
    // 292 is clear of the track.
    SliderBar bar(false, 100, 300, 200, 10, 20);
    bar.SetValue(0.5f);
    Render::device->EnableTexturing(true);
    bar.Draw();
    EXPECT_EQ(Pixel(150, 300), kWhite) << "the track";
    EXPECT_EQ(Pixel(150, 301), kBlack);
    EXPECT_EQ(Pixel(196, 292), kWhite) << "the handle, centred on the track at 200";
    EXPECT_EQ(Pixel(206, 292), kBlack);
    bar.MouseMove(IPoint(200, 300));
    ASSERT_TRUE(bar.IsHot());
    bar.Draw();
    EXPECT_EQ(Pixel(196, 292), 0xFF00C800u);
    // Each colour pushed while drawing must be popped again, or later widgets would inherit the
    // green.
    EXPECT_EQ(Render::GetColorStackDepth(), 0);
}

}  // namespace
