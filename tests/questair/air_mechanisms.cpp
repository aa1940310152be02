// The windmill's turns and thunder, the lever mechanism's presses and
// messages, the hatch's ring test, the movie's timeline, save and missing
// items, and the grass's sway.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Matrix.h"
#include "game/quest/air/QuestAirMechanisms.h"
#include "game/quest/air/QuestAirMovie.h"
#include "air_fixture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using airtest::AirTest;
using airtest::Receiver;

TEST_F(AirTest, TheWindmillTurnsIn40OrOneAndAHalfSecondsAndThundersWhenSlow)
{
    MakeItems({Picture("mill", "q66square", 570, 420, "", "class='QuestAirMelnica'")});
    auto& mill = Item<Quest::QuestAirMelnica>("mill");
    EXPECT_EQ(mill.GetThunderChannel(), -1);
    // The thunder time is negative after a try, which is how the wait for the next one is held.
    mill.Update(0.02f);
    // The first thunder is tried at once, the next 10 to 20 s later.
    EXPECT_LE(mill.GetThunderTime(), -10.0f);
    EXPECT_GT(mill.GetThunderTime(), -20.0f);
    // With the update above this makes 1999 steps of 0.02, or 39.98 s of the 40. The next 0.04 s
    // passes the full turn, and the value wraps to near 0.
    for (int i = 0; i < 1998; ++i)
        mill.Update(0.02f);
    EXPECT_NEAR(mill.GetTurn(), 39.98f / 40.0f, 1e-3f);
    mill.Update(0.04f);
    EXPECT_LT(mill.GetTurn(), 0.01f);

    mill.AcceptMessage("rotate_fast");
    EXPECT_EQ(mill.GetMode(), 2);
    const float thunder = mill.GetThunderTime();
    // 74 steps make 1.48 of the 1.5 s, about 355 degrees: just short of the wrap, where a small
    // error would throw the angle back to 0.
    for (int i = 0; i < 74; ++i)
        mill.Update(0.02f);
    EXPECT_NEAR(mill.GetRotationZ(), 360.0f * 1.48f / 1.5f, 0.5f);
    EXPECT_FLOAT_EQ(mill.GetThunderTime(), thunder);  // no thunder while fast
    mill.AcceptMessage("rotate_slow");
    EXPECT_EQ(mill.GetMode(), 1);
    // The windmill leaves presses to other objects, even one right on its centre.
    EXPECT_FALSE(mill.MouseDown(IPoint(570, 420)));
}

TEST_F(AirTest, TheLeversStartByPressOrMessageOnlyWhileEnabled)
{
    Receiver regions("QuestRegions");
    // The three lever pictures are made along with the mechanism, which starts out disabled.
    MakeItems({Picture("richag1", "q66small", 300, 300), Picture("richag2", "q66small", 300, 320),
               Picture("richag3", "q66small", 320, 300),
               Picture("levers", "q66square", 400, 300, "", "class='QuestAirRi4ag'")});
    auto& levers = Item<Quest::QuestAirRi4ag>("levers");
    EXPECT_FALSE(levers.GetEnabled());
    // Disabled: false even on the picture.
    EXPECT_FALSE(levers.MouseDown(IPoint(400, 300)));
    levers.AcceptMessage("enable");
    // The ring of radius 1 around a point just off the opaque centre.
    EXPECT_FALSE(levers.MouseDown(IPoint(380, 300)));
    // The opaque part begins at x 384. A ring of radius 1 around 380 reaches only 381, while 385
    // lies inside.
    EXPECT_TRUE(levers.MouseDown(IPoint(385, 300)));
    EXPECT_EQ(levers.GetRunning(), 1);
    // An ASSERT, because the next check reads the first text and must not run on an empty list.
    ASSERT_EQ(regions.texts.size(), 1u);
    EXPECT_EQ(regions.texts[0], "start actions #ri4ag_start");
    levers.Update(1.0f);
    EXPECT_FLOAT_EQ(levers.GetAngle(), 40.0f);
    // A press on the running mechanism stops it and is taken.
    EXPECT_TRUE(levers.MouseDown(IPoint(400, 300)));
    EXPECT_EQ(levers.GetRunning(), 0);
    EXPECT_FLOAT_EQ(levers.GetTime(), 0.0f);
    // A start by message sends the same kind of request as a press. The count of 2 also shows that
    // stopping sent none.
    levers.AcceptMessage("start");
    EXPECT_EQ(levers.GetRunning(), 1);
    EXPECT_EQ(regions.texts.size(), 2u);
    levers.AcceptMessage("stop");
    EXPECT_EQ(levers.GetRunning(), 0);
    levers.AcceptMessage("disable");
    EXPECT_FALSE(levers.MouseDown(IPoint(400, 300)));
    // The mechanism writes nothing to the save, although it has been enabled, run and stopped.
    EXPECT_TRUE(Saved(levers).empty());
}

TEST_F(AirTest, TheSlantedSpinAxisIsNormalised)
{
    Render::RenderDeviceImpl& device = *Render::device;
    // The device is shared, so the world matrix is pushed and popped around the test. The result
    // is copied out before the pop.
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadIdentity();
    // The axis (1, 0.3, 0) has length of about 1.044. Used as it is, it would stretch the rows
    // instead of only turning them.
    device.Rotate(math::Vector3(1.0f, 0.3f, 0.0f), 73.0f);
    const math::Matrix m = device.GetWorldMatrix();
    device.PopMatrix();
    // A rotation keeps lengths: every row of unit length.
    for (int r = 0; r < 3; ++r) {
        const float length = std::sqrt(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2]);
        EXPECT_NEAR(length, 1.0f, 1e-5f) << r;
    }
}

TEST_F(AirTest, TheHatchTakesPressesNearItsShapeOnly)
{
    MakeItems({Picture("hatch", "q66square", 400, 300, "", "class='QuestAirLuk'")});
    auto& hatch = Item<Quest::QuestAirLuk>("hatch");
    // The opaque centre spans 384..415: one pixel outside still counts.
    EXPECT_TRUE(hatch.MouseDown(IPoint(383, 300)));
    EXPECT_TRUE(hatch.MouseDown(IPoint(400, 300)));
    // The ring around 381 reaches 382, two pixels short of the shape at 384, while the one around
    // 383 just touches it.
    EXPECT_FALSE(hatch.MouseDown(IPoint(381, 300)));
    // Hiding the hatch makes it refuse the very point it took before.
    hatch.SetVisible(false);
    EXPECT_FALSE(hatch.MouseDown(IPoint(400, 300)));
}

// Sets up the movie with the scene items it looks up by id, which start invisible. movie_ points
// into the item set and is valid until the items are replaced or torn down.
class MovieTest : public AirTest {
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        OpenQuestLayer();
        std::vector<std::string> scene;
        for (const char* id : {"earth_movie_top", "0006_root6", "0008_root8", "0002_root2", "0003_root3",
                               "0004_root4", "0005_root5", "Earth_Quest_Smoke1", "Earth_Quest_Light1"})
            scene.push_back(Picture(id, "q66small", 100, 100, "visible='false'"));
        scene.push_back(Picture("movie", "q66large", 0, 0, "", "class='QuestAirMovie'"));
        MakeItems(scene);
        movie_ = &Item<Quest::QuestAirMovie>("movie");
    }

    // Updates until the movie is back in state 0 and returns the number of steps. The limit keeps
    // a movie that never ends from hanging the test.
    int Frames(float dt, int limit)
    {
        int frames = 0;
        while (movie_->GetState() != 0 && frames < limit) {
            movie_->Update(dt);
            ++frames;
        }
        return frames;
    }

    Quest::QuestAirMovie* movie_ = nullptr;
};

TEST_F(MovieTest, ShowWaitsThenFadesPlaysAndFadesBack)
{
    movie_->AcceptMessage("show");
    QuestItem* top = items_->Find("earth_movie_top");
    EXPECT_TRUE(top->IsVisible());
    // 1.69 s, one step short of the 1.7 s wait. The next 18 steps lead to 1.87 s, 0.17 s into the
    // fade and so close to its peak at 1/6 s.
    for (int i = 0; i < 169; ++i)
        movie_->Update(0.01f);
    EXPECT_EQ(movie_->GetState(), 1);
    EXPECT_FLOAT_EQ(movie_->GetDarkness(), 0.0f);
    // The dark peak comes 1/6 s into the fade.
    for (int i = 0; i < 18; ++i)
        movie_->Update(0.01f);
    EXPECT_NEAR(movie_->GetDarkness(), 1.0f, 0.02f);

    // A second "show" in the middle starts again from the beginning, so the frames counted cover
    // the full run of about 6.87 s.
    movie_->AcceptMessage("show");
    const int frames = Frames(0.001f, 100000);
    EXPECT_NEAR(frames * 0.001f, 1.7f + 1.0f / 3.0f + 4.5f + 1.0f / 3.0f, 0.01f);
    // One interface request a frame drawn in states 1 to 3.
    movie_->AcceptMessage("show");
    movie_->Draw();
    ASSERT_FALSE(screenLog_.empty());
    EXPECT_EQ(screenLog_.back(), "DrawInterface:");
    // The log is emptied so that a request from the draw after the end would show.
    screenLog_.clear();
    Frames(0.01f, 100000);
    movie_->Draw();
    EXPECT_TRUE(screenLog_.empty());
}

TEST_F(MovieTest, ALoadDuringPlayContinuesFromTheSavedTime)
{
    movie_->AcceptMessage("show");
    // Three seconds less the wait of 1.7 and the fade of 1/3 leave the movie nearly a second into
    // playing, state 2.
    for (int i = 0; i < 300; ++i)
        movie_->Update(0.01f);
    ASSERT_EQ(movie_->GetState(), 2);
    const float time = movie_->GetTime();
    const std::string bytes = Saved(*movie_);
    // Puts the movie back at its start, so that the state and time checked next can only come from
    // the record.
    movie_->AcceptMessage("show");
    ASSERT_TRUE(Load(*movie_, bytes));
    EXPECT_EQ(movie_->GetState(), 2);
    EXPECT_FLOAT_EQ(movie_->GetTime(), time);
    // One update after the load brings the scene item back to full alpha.
    movie_->Update(0.01f);
    EXPECT_FLOAT_EQ(items_->Find("0002_root2")->GetDescriptor()->GetAlpha(), 255);
    // A state outside 0..3 is refused and changes nothing.
    std::string broken = bytes;
    // The state sits 20 bytes before the end of the record, so a change to the fields from there
    // on moves this index.
    broken[broken.size() - 20] = 9;
    EXPECT_FALSE(Load(*movie_, broken));
    EXPECT_EQ(movie_->GetState(), 2);
}

TEST_F(AirTest, AMissingSceneItemIsReportedOnce)
{
    OpenQuestLayer();
    MakeItems({Picture("movie", "q66large", 0, 0, "", "class='QuestAirMovie'")});
    auto& movie = Item<Quest::QuestAirMovie>("movie");
    movie.AcceptMessage("show");
    // 100 steps of 0.05 make 5 s, which covers the wait, the first fade and much of the playing.
    // Each frame updates and draws without the item, yet only one line is logged.
    for (int i = 0; i < 100; ++i) {
        movie.Update(0.05f);
        movie.Draw();
    }
    EXPECT_EQ(log_.Count("0006_root6"), 1);
}

TEST_F(AirTest, GrassSwaysFromItsStartPhase)
{
    MakeItems({Picture("grassA", "q66large", 200, 100, "", "class='QuestAirTrava' amp='10' start='0.25'"),
               Picture("grassB", "q66large", 400, 100, "", "class='QuestAirTrava' amp='10' start='0'")});
    auto& a = Item<Quest::QuestAirTrava>("grassA");
    auto& b = Item<Quest::QuestAirTrava>("grassB");
    // A zero step computes the grid from the start phase alone.
    a.Update(0.0f);
    b.Update(0.0f);
    const auto& va = a.GetGrid().GetVertices();
    const auto& vb = b.GetGrid().GetVertices();
    ASSERT_EQ(va.size(), 9u);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The vertices lie row by row, three to a row and 50 apart. At phase 0 row r is
            // shifted by 6 / (3 - r), that is 2, 3 and 6, so the last row sways most. At phase
            // 0.25 nothing is shifted.
            const float place = 50.0f * static_cast<float>(c);
            const std::size_t i = static_cast<std::size_t>(c + r * 3);
            EXPECT_NEAR(va[i].x, place, 1e-3f) << c << "," << r;
            EXPECT_NEAR(vb[i].x, place + 6.0f / static_cast<float>(3 - r), 1e-3f) << c << "," << r;
        }
    }
    // The phase wraps after 11.5 s, back to 0 and not on to 1.
    b.Update(11.5f);  // a whole cycle
    EXPECT_NEAR(b.GetPhase(), 0.0f, 1e-3f);
}

}  // namespace
