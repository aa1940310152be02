// The Air scene's objects step by step: the tree's generator, its leaves'
// rise, touch and whirl; the altar's push, friction, flash and bolts; the
// clouds' puffs, wrap, fade and save; the windmill's turns and thunder; the
// levers and the hatch; the movie's timeline and save; the grass's sway.

#include <gtest/gtest.h>

#include <cmath>

#include "MM/Manager.h"
#include "foundation/Matrix.h"
#include "foundation/Random.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/air/QuestAirAltarTop.h"
#include "game/quest/air/QuestAirMechanisms.h"
#include "game/quest/air/QuestAirMovie.h"
#include "game/quest/air/QuestAirSky.h"
#include "game/quest/air/QuestAirTree.h"
#include "air_fixture.h"
#include "render/RenderDeviceImpl.h"

namespace {

using airtest::AirTest;
using Quest::Leaf;

// Each test gets one tree made from item attributes alone; Place then adds leaves through the
// tree's own SpawnLeaf, so they live in the container that the messages and mouse calls work on.
class TreeTest : public AirTest {
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        MakeItems({Picture("tree", "q66large", 0, 0, "", "class='QuestAirTree'")});
        tree_ = &Item<Quest::QuestAirTree>("tree");
    }

    // A leaf placed by hand, with no line offset and a level gust.
    Leaf& Place(float x, float y)
    {
        // The spawn point does not matter, as the position is overwritten below. What counts is
        // that the new leaf goes to the end, where back() finds it.
        tree_->SpawnLeaf(IPoint(0, 0));
        Leaf& leaf = tree_->Leaves().back();
        leaf.position = FPoint(x, y);
        leaf.lineOffset = 0.0f;
        return leaf;
    }

    Quest::QuestAirTree* tree_ = nullptr;
};

TEST_F(TreeTest, SettingsGiveTheBranchesAndTheGeneratorABatchPerSecond)
{
    ASSERT_EQ(tree_->GetBranches().size(), 2u);
    EXPECT_EQ(tree_->GetBranches()[0].pos, IPoint(200, 300));
    EXPECT_EQ(tree_->GetBranches()[0].pivot, IPoint(32, 0));
    EXPECT_FLOAT_EQ(tree_->GetBranches()[0].z, 1.0f);
    EXPECT_FLOAT_EQ(tree_->GetBranches()[1].z, 0.0f);
    EXPECT_FALSE(tree_->GetBranches()[0].clickable);

    // 0.5 + 0.49 = 0.99 s stays just short of the second; the next 0.02 s passes it and releases
    // one or two leaves.
    tree_->Update(0.5f);
    tree_->Update(0.49f);
    EXPECT_TRUE(tree_->GetLeaves().empty());
    tree_->Update(0.02f);
    const std::size_t batch = tree_->GetLeaves().size();
    EXPECT_GE(batch, 1u);
    EXPECT_LE(batch, 2u);
    // Born at (250, 540) and moved by the same update.
    EXPECT_NEAR(tree_->GetLeaves()[0].position.x, 250.0f, 8.0f);
    EXPECT_NEAR(tree_->GetLeaves()[0].position.y, 540.0f, 3.0f);

    // A storm start spawns its leaf and restarts the countdown.
    tree_->Update(0.9f);
    tree_->AcceptMessage("StartStorm");
    EXPECT_FLOAT_EQ(tree_->GetGeneratorTime(), 0.0f);
    // Without the restart the countdown would stand at 0.9 + 0.5 = 1.4 s and a second batch would
    // be out. Exactly one leaf more than before shows that only the storm's own leaf was added.
    tree_->Update(0.5f);
    EXPECT_EQ(tree_->GetLeaves().size(), batch + 1);
    EXPECT_TRUE(tree_->MouseDown(IPoint(5, 5)));
}

TEST_F(TreeTest, ALeafRisesToItsLineThenDriftsOffTheScreen)
{
    // At x 250 the line lies at 200.
    for (const auto& [y, drifts] : {std::pair<float, bool>{200.0f, true}, {200.5f, false}}) {
        Leaf at(nullptr, 250.0f, y, 1.0f, false);
        at.lineOffset = 0.0f;
        // With no time passing, only the comparison with the line decides: a leaf exactly on 200
        // has arrived, half a pixel below it has not.
        at.Update(0.0f);
        EXPECT_EQ(at.state == 1, drifts) << y;
    }
    // Held in one calm gust, it rises straight up at 70 pixels per second.
    Leaf& leaf = Place(250.0f, 540.0f);
    leaf.targetVelocity = math::Vector3();
    int frames = 0;
    while (leaf.state == 0 && frames++ < 100000) {
        // The phase is put back before each step so that the leaf stays in the gust set above; a
        // new gust would push it sideways and spoil the exact x check.
        leaf.phase = 0.0f;
        leaf.Update(0.01f);
    }
    ASSERT_EQ(leaf.state, 1);
    EXPECT_FLOAT_EQ(leaf.position.x, 250.0f);
    // A step of 0.01 s climbs 0.7 pixels, so the leaf can pass the line by less than one pixel
    // before its state changes.
    EXPECT_LE(leaf.position.y, 200.0f);
    EXPECT_GT(leaf.position.y, 199.0f);
    // 340 pixels at 70 a second take about 4.857 s; the tolerance is two frames.
    EXPECT_NEAR(frames * 0.01f, (540.0f - 200.0f) / 70.0f, 0.02f);

    // A copy flies off, so the tree's own leaf stays where it reached the line.
    Leaf drifting = leaf;
    drifting.timeScale = 1.0f;
    const float limit = static_cast<float>(Render::device->GetTargetWidth() + 170);
    float lastX = drifting.position.x;
    int steps = 0;
    // Update returns false once the leaf is past the limit. lastX keeps the last position that
    // still returned true, so the two checks below enclose the limit from both sides.
    while (drifting.Update(0.01f) && steps++ < 100000)
        lastX = drifting.position.x;
    EXPECT_LT(lastX, limit);
    EXPECT_GE(drifting.position.x, limit);
}

TEST_F(TreeTest, ATouchedLeafSinksThenRisesAgain)
{
    Leaf& leaf = Place(300.0f, 500.0f);
    leaf.targetVelocity = leaf.startVelocity = math::Vector3(0.0f, 0.0f, 0.0f);
    leaf.phase = 0.0f;
    tree_->MouseMove(IPoint(302, 502));
    ASSERT_FLOAT_EQ(leaf.lift, 0.0f);
    leaf.Update(0.1f);
    EXPECT_GT(leaf.position.y, 500.0f);  // Lerp(-70, 70, 0.1) < 0: it sinks
    const float low = leaf.position.y;
    // The climb speed Lerp(-70, 70, lift) is zero at lift 0.5. Two more seconds carry the lift
    // past that point and up to 1, long enough to win back more height than was lost.
    for (int i = 0; i < 20; ++i)
        leaf.Update(0.1f);
    EXPECT_GE(leaf.lift, 1.0f);
    EXPECT_LT(leaf.position.y, low);
    // Edges of the picture count, one pixel past them does not.
    leaf.lift = 1.0f;
    const IPoint corner = leaf.position.ToIPoint();
    EXPECT_TRUE(leaf.Touch(IPoint(corner.x + 7, corner.y + 5)));
    // The hit above has set the lift to 0, so it is raised again; only then can the check below
    // show that a miss leaves it alone.
    leaf.lift = 1.0f;
    EXPECT_FALSE(leaf.Touch(IPoint(corner.x + 8, corner.y)));
    EXPECT_FLOAT_EQ(leaf.lift, 1.0f);
    // Flung past any screen by the whirl's spring: no touch, no overflow.
    for (const FPoint& far : {FPoint(3.0e9f, 0.0f), FPoint(0.0f, -3.0e9f), FPoint(NAN, 0.0f)}) {
        // 3.0e9 is beyond the largest 32-bit int, 2147483647, and NaN has no integer value.
        // Converting either to int is undefined in C++, so these positions have to count as a
        // plain miss.
        leaf.position = far;
        EXPECT_FALSE(leaf.Touch(IPoint(0, 0)));
    }
}

TEST_F(TreeTest, TheStormWhirlCatchesSinksAndSlowsAfterTheStorm)
{
    Leaf& leaf = Place(600.0f, 400.0f);
    tree_->AcceptMessage("StartStorm");
    // Taken afresh from the container, because the storm start has just added a second leaf to it;
    // the placed leaf is still the first.
    Leaf& caught = tree_->Leaves().front();
    EXPECT_TRUE(caught.Update(0.0f));
    ASSERT_EQ(caught.state, 2);
    EXPECT_EQ(caught.whirlCentre, FPoint(652.0f, 400.0f));
    EXPECT_GE(caught.whirlStrength, 30.0f);
    EXPECT_LT(caught.whirlStrength, 70.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(caught.Update(0.01f));
    // The centre sinks 50 pixels a second: 100 steps of 0.01 s bring it from 400 to 450.
    EXPECT_NEAR(caught.whirlCentre.y, 450.0f, 0.01f);
    EXPECT_LT(std::fabs(caught.position.x - 652.0f), 80.0f);
    (void)leaf;

    tree_->AcceptMessage("StopStorm");
    float strength = caught.whirlStrength;
    caught.Update(0.01f);
    EXPECT_NEAR(caught.whirlStrength, strength * 0.95f, 1e-3f);
    // Per update, not per second: a shorter frame decays as much.
    strength = caught.whirlStrength;
    // The decay just made may already have ended the whirl, and then there is no strength left to
    // compare.
    if (caught.state == 2) {
        caught.Update(0.001f);
        EXPECT_NEAR(caught.whirlStrength, strength * 0.95f, 1e-3f);
    }
    int frames = 0;
    while (caught.state == 2 && frames++ < 1000)
        caught.Update(0.01f);
    EXPECT_EQ(caught.state, 0);
}

TEST_F(TreeTest, TheCatchZoneIsStrictAndStormStartsAddUp)
{
    struct Case {
        float x, y;
        bool caught;
    };
    // On x the zone excludes both 500 and 800 and takes 501 and 799. The last case has a good x
    // but is too high at y 300.
    for (const Case& c : {Case{500.0f, 400.0f, false}, Case{800.0f, 400.0f, false}, Case{501.0f, 400.0f, true},
                          Case{799.0f, 400.0f, true}, Case{600.0f, 300.0f, false}}) {
        Leaf leaf(nullptr, c.x, c.y, 1.0f, true);
        leaf.targetVelocity = math::Vector3();
        leaf.phase = 0.0f;
        leaf.lineOffset = 0.0f;
        leaf.Update(0.0f);
        EXPECT_EQ(leaf.state == 2, c.caught) << c.x << ", " << c.y;
    }
    tree_->AcceptMessage("StartStorm");
    tree_->AcceptMessage("StartStorm");
    // A second start during a storm is not ignored: each message spawns a leaf of its own.
    EXPECT_EQ(tree_->GetLeaves().size(), 2u);
    EXPECT_TRUE(tree_->IsStorm());
    for (const Leaf& leaf : tree_->GetLeaves())
        EXPECT_TRUE(leaf.storm);
}

TEST_F(TreeTest, ALongStormAddsNoLeafPastTwoHundred)
{
    tree_->AcceptMessage("StartStorm");
    std::size_t most = 0;
    for (int i = 0; i < 60 * 50; ++i) {
        tree_->Update(0.02f);
        // The peak is taken after every update, since leaves that drift off can lower the count
        // again before the minute is over.
        most = std::max(most, tree_->GetLeaves().size());
    }
    EXPECT_LE(most, Leaf::kGeneratorLimit);
    // The storm start still adds its leaf.
    const std::size_t before = tree_->GetLeaves().size();
    tree_->AcceptMessage("StartStorm");
    EXPECT_EQ(tree_->GetLeaves().size(), before + 1);
}

class AltarTest : public AirTest {
protected:
    void SetUp() override
    {
        AirTest::SetUp();
        MakeItems({Picture("altar", "q66square", 400, 300, "",
                           "class='QuestAirAltarTop' name='altar1' timefly='10' rad='0' amp='3' timer='0'")});
        altar_ = &Item<Quest::QuestAirAltarTop>("altar");
    }
    Quest::QuestAirAltarTop* altar_ = nullptr;
};

TEST_F(AltarTest, ThePushIsGivenOncePerEntryCappedAndOneAxisPushesCancel)
{
    // The rest position is the picture's corner: 400 and 300 less half of its 64 pixels.
    EXPECT_EQ(altar_->GetRestPosition(), FPoint(368.0f, 268.0f));
    EXPECT_EQ(altar_->Lightnings().size(), 2u);
    // Horizontally into the stone: cancelled at the next update.
    altar_->MouseMove(IPoint(300, 268));
    altar_->MouseMove(IPoint(350, 268));
    EXPECT_FLOAT_EQ(altar_->GetVelocity().x, 40.0f);
    EXPECT_FLOAT_EQ(altar_->GetVelocity().y, 0.0f);
    // In 0.02 s the stone moves 40 x 0.02 = 0.8 pixels. The spring takes 0.6 per pixel at this
    // step, so 0.48, and friction leaves 0.4608 pointing back.
    altar_->Update(0.02f);
    // Only the spring's pull back from the 0.8 pixels moved is left.
    EXPECT_NEAR(altar_->GetVelocity().x, -0.48f * 0.96f, 1e-4f);
    EXPECT_FLOAT_EQ(altar_->GetVelocity().y, 0.0f);

    // The pointer has to leave the stone first, as only an entry from outside gives a push.
    altar_->MouseMove(IPoint(500, 500));
    altar_->MouseMove(IPoint(370, 270));
    EXPECT_NEAR(altar_->GetVelocity().Length(), 80.0f, 1e-3f);
    const math::Vector3 once = altar_->GetVelocity();
    altar_->MouseMove(IPoint(372, 272));  // still inside: no second push
    EXPECT_EQ(altar_->GetVelocity(), once);
    EXPECT_FALSE(altar_->MouseDown(IPoint(370, 270)));
}

TEST_F(AltarTest, FrictionTakesFourPercentAtFiftyFrames)
{
    // Both axes are set because a velocity along one axis alone is cancelled by the update.
    altar_->SetVelocity(math::Vector3(50.0f, 50.0f, 0.0f));
    // 50 x 0.02 = 1 pixel of travel costs 0.6, and 49.4 x 0.96 gives 47.424.
    altar_->Update(0.02f);
    // The spring's pull first: (1 x 0.6), then the friction.
    EXPECT_NEAR(altar_->GetVelocity().x, (50.0f - 0.6f) * 0.96f, 1e-3f);
    EXPECT_NEAR(altar_->GetVelocity().y, (50.0f - 0.6f) * 0.96f, 1e-3f);
}

TEST_F(AltarTest, TheFlashSequenceAndTheBoltTimeline)
{
    altar_->AcceptMessage("lightning");
    ASSERT_EQ(altar_->GetState(), 1);
    int frames = 0;
    while (altar_->GetState() == 1 && frames++ < 1000)
        altar_->Update(0.005f);
    // The flash rises for half a second.
    EXPECT_NEAR(frames * 0.005f, 0.5f, 0.006f);
    ASSERT_EQ(altar_->GetState(), 2);
    Quest::AltarLightning& bolt = altar_->Lightnings()[0];
    EXPECT_EQ(bolt.state, 0);
    // Start 0.2: waiting, then growing for 1/12 s, then shown for 0.5 s.
    float t = 0.0f;
    std::vector<std::pair<float, int>> changes;
    int last = bolt.state;
    // A change is noticed only after the step that made it, so each time may be late by a step of
    // 0.005 s. The tolerances below widen as these delays add up.
    while (t < 1.0f) {
        altar_->Update(0.005f);
        t += 0.005f;
        if (bolt.state != last)
            changes.emplace_back(t, last = bolt.state);
    }
    ASSERT_EQ(changes.size(), 4u);
    // The state numbers do not follow the order in time: a bolt goes 0, 1, 3, 2, 4, with 1 for
    // growing and 3 for fully shown.
    EXPECT_EQ(changes[0].second, 1);
    EXPECT_NEAR(changes[0].first, 0.2f, 0.006f);
    EXPECT_EQ(changes[1].second, 3);
    EXPECT_NEAR(changes[1].first, 0.2f + 1.0f / 12.0f, 0.011f);
    EXPECT_EQ(changes[2].second, 2);
    EXPECT_NEAR(changes[2].first, 0.2f + 1.0f / 12.0f + 0.5f, 0.015f);
    EXPECT_EQ(changes[3].second, 4);
    EXPECT_EQ(altar_->GetState(), 0);

    // "lightning" during state 3 goes back to 1 at the current state time.
    altar_->AcceptMessage("lightning");
    while (altar_->GetState() != 3)
        altar_->Update(0.005f);
    // The state time must be above zero here, or keeping it and resetting it would look the same.
    altar_->Update(0.05f);
    const float kept = altar_->GetStateTime();
    ASSERT_GT(kept, 0.0f);
    altar_->AcceptMessage("lightning");
    EXPECT_EQ(altar_->GetState(), 1);
    EXPECT_FLOAT_EQ(altar_->GetStateTime(), kept);
    frames = 0;
    while (altar_->GetState() == 1 && frames++ < 1000)
        altar_->Update(0.005f);
    // The flash resumes from the kept time, at least 0.05 s, so less than 0.45 s of its half
    // second remains.
    EXPECT_LT(frames * 0.005f, 0.5f - 0.05f);
}

TEST_F(AltarTest, NothingIsSavedSoALoadLeavesItAtRest)
{
    altar_->SetVelocity(math::Vector3(30.0f, 30.0f, 0.0f));
    altar_->Update(0.1f);
    EXPECT_EQ(Saved(*altar_).size(), 0u);

}

TEST_F(AirTest, CloudsSpreadWrapFadeAndComeBackDispersed)
{
    // The puffs are placed at random, so a fixed seed makes the run repeatable.
    math::SeedRand(7);
    MakeItems({Picture("cloud", "q66square", 0, 500, "",
                       "class='BadCloud' color='#404040' size_min='1' size_max='1' speed='30'"),
               Picture("sky", "q66small", 0, 0, "",
                       "class='Gradient' colorBottom='#FF0000' colorTop='#0000FF' x='10' y='20' width='100' height='50'")});
    auto& cloud = Item<Quest::QuestBadCloud>("cloud");
    ASSERT_EQ(cloud.Puffs().size(), 3u);
    // Three puffs share 800 pixels in slots of 266.67; these are the slot centres, and the
    // tolerance is a quarter of a slot.
    const float centres[] = {133.33f, 400.0f, 666.67f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cloud.Puffs()[i].x, centres[i], 66.7f) << i;

    // A 64-pixel puff of size 1 moving left wraps past -32 to 832.
    Quest::CloudPuff& puff = cloud.Puffs()[0];
    puff.speed = 30.0f;
    puff.x = -31.0f;
    // -31 - 30 x 0.02 = -31.6 is still inside the bound of -32; the 0.1 s after it crosses the
    // bound and sends the puff to the right side.
    puff.Update(0.02f);
    EXPECT_LT(puff.x, -31.0f);
    puff.Update(0.1f);
    EXPECT_FLOAT_EQ(puff.x, 832.0f);
    EXPECT_FLOAT_EQ(puff.leftBound, -32.0f);

    cloud.AcceptMessage("Hide");
    EXPECT_EQ(cloud.GetState(), 1);
    float speed = puff.speed;
    float product = 1.0f;
    // The fade falls by 0.8 a second: 62 x 0.02 = 1.24 s leaves 1 - 0.992 = 0.008. The speed is
    // multiplied by the current fade at each update, hence the running product.
    for (int i = 0; i < 62; ++i) {
        cloud.Update(0.02f);
        product *= puff.fade;
    }
    EXPECT_NEAR(puff.fade, 0.008f, 1e-4f);
    EXPECT_NEAR(puff.speed, speed * product, 1e-6f);
    // The 63rd step reaches 1.26 s, past the 1.25 s the fade lasts, so the value stops at 0
    // instead of going negative.
    cloud.Update(0.02f);
    EXPECT_FLOAT_EQ(puff.fade, 0.0f);
    EXPECT_FLOAT_EQ(puff.size, 1.2f);
    EXPECT_EQ(cloud.GetState(), 1);

    const std::string bytes = Saved(cloud);
    ASSERT_TRUE(Load(cloud, bytes));
    // The cloud was saved while still in state 1, but it loads as dispersed, with its count kept.
    EXPECT_EQ(cloud.GetState(), 2);
    EXPECT_EQ(cloud.GetCount(), 3);
    cloud.Draw();  // a dispersed cloud draws nothing
    // A state past 2 is refused and nothing changes.
    std::string broken = bytes;
    broken[broken.size() - 8] = 7;
    EXPECT_FALSE(Load(cloud, broken));
    EXPECT_EQ(cloud.GetState(), 2);
}

}  // namespace
