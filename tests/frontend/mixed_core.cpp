// The menu characters' scene graph: parts of four kinds read from one
// element, their transforms and hit tests, tracks, and the draw list sorted
// by depth.

#include "menu_support.h"

#include <cmath>

#include "foundation/files_fixture.h"
#include "foundation/Vector3.h"
#include "game/decorations/MorphMap.h"
#include "game/decorations/Morpher.h"
#include "game/frontend/MixedCore.h"
#include "render/Texture.h"

namespace {

using Menu::MixedCore;
using Menu::MixedCoreStore;
using Menu::MixedCoreTrack;

// Holds one store for a test to work on: Load fills it from XML, Update advances it, BuildDrawList
// collects and sorts the parts, and DrawStore paints them so that single pixels can be read back.
// These are separate calls, so a test that checks pixels has to build the list before it draws.
class MixedCoreTest : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        AddPicture("CoreRed", 20, 10, stocktest::Red);
        AddPicture("CoreGreen", 20, 10, stocktest::Green);
        AddPicture("CoreHalf", 32, 32, menutest::LeftHalf);
        // The upload comes after the pictures are added and before a test loads a store that names
        // them.
        Core::resourceManager.UploadGroup("stock");
    }
    // Wraps the items in a Store element and loads them into the fixture's own store. A second
    // call replaces what the first one read, so parts and tracks have to be looked up again
    // afterwards.
    MixedCoreStore& Load(const std::string& body)
    {
        store_.Load(Element("<Store>" + body + "</Store>"));
        return store_;
    }
    // Takes a point of a part's own space through its world matrix. The point is put at depth 0
    // and the resulting depth is dropped, since the parts lie in a plane.
    static FPoint Apply(const FPoint& p, const math::Matrix& m)
    {
        const math::Vector3 v = math::Vector3(p.x, p.y, 0.0f).TransformCoord(m);
        return FPoint(v.x, v.y);
    }
    // Reads the list as BuildDrawList last left it, so the order of the names is the order of
    // drawing, from back to front.
    static std::vector<std::string> DrawNames(const MixedCoreStore& store)
    {
        std::vector<std::string> names;
        for (const MixedCore* part : store.GetDrawList())
            names.push_back(part->name);
        return names;
    }
    // Clears first, so that a pixel left by an earlier drawing cannot satisfy a check. It does not
    // build the draw list.
    void DrawStore()
    {
        Clear();
        store_.DrawList();
    }

    MixedCoreStore store_;
};

TEST_F(MixedCoreTest, LoadingReadsKindsNestingAndFlagsAndSkipsAnItemOfNoKind)
{
    files_test::LogCapture log;
    Load("<Item group='body' v='no'><Position x='1.5' y='-2' z='3' m='4' n='5'/>"
         "<Item texture='CoreRed' effect='Burst'><Item group='hand'/></Item></Item>"
         "<Item name='odd'><Item group='lost'/></Item>"
         "<Item effect='Burst' v='false' link='false'/><Item group='body'/>"
         "<Splines><Spline name='a' length='1'/></Splines><Splines><Spline name='b' length='1'/></Splines>");
    // Four items stand at the top level. The one with nothing but a name is dropped, which leaves
    // body, Burst and the second body.
    ASSERT_EQ(store_.Roots().size(), 3u);
    MixedCore* body = store_.FindItem("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body, store_.Roots()[0].get()) << "the first of two names stays";
    EXPECT_EQ(body->kind, MixedCore::kGroup);
    EXPECT_TRUE(body->visible) << "only \"false\" hides";
    EXPECT_EQ(body->restPosition, FPoint(1.5f, -2.0f));
    EXPECT_EQ(body->position, body->restPosition);
    EXPECT_EQ(body->z, 3.0f);
    EXPECT_EQ(body->pivot, FPoint(4.0f, 5.0f));
    MixedCore* red = store_.FindItem("CoreRed");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->kind, MixedCore::kTexture) << "texture is tested before effect";
    EXPECT_EQ(red->parent, body);
    ASSERT_NE(store_.FindItem("hand"), nullptr);
    EXPECT_EQ(store_.FindItem("hand")->parent, red);
    auto* burst = store_.FindEffect("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->visible);
    EXPECT_FALSE(burst->link);
    EXPECT_TRUE(burst->effect.IsPlaying()) << "started at load";
    EXPECT_EQ(store_.FindItem("lost"), nullptr) << "the nested items of a skipped item go with it";
    ASSERT_EQ(store_.Tracks().size(), 1u) << "only the first Splines";
    EXPECT_EQ(store_.FindTrack("b"), nullptr);
    // The look-up is repeated on purpose: without a second miss the count of 1 below would not
    // show that repeats stay silent.
    EXPECT_EQ(store_.FindTrack("b"), nullptr);
    EXPECT_EQ(log.Count("without texture, morpher, effect or group"), 1);
    EXPECT_EQ(log.Count("no track \"b\""), 1) << "a missing name is logged once";
}

TEST_F(MixedCoreTest, AnInvisibleGroupFreezesItsWholeSubtree)
{
    Load("<Item group='g' v='false'><Item effect='Burst'/><Item texture='CoreRed'><Position x='50' y='50'/>"
         "</Item></Item><Item texture='CoreGreen'><Position x='200' y='200'/></Item>");
    MixedCore* red = store_.FindItem("CoreRed");
    // Moved while its group is hidden. If the hidden subtree were still updated, the world matrix
    // would change and the comparison with the copy taken next would fail.
    red->position = FPoint(300.0f, 300.0f);
    const math::Matrix before = red->world;
    // 40 steps of 0.1 s make 4 s, far beyond the burst's 0.3 s.
    for (int i = 0; i < 40; ++i)
        store_.Update(0.1f);
    EXPECT_TRUE(store_.FindEffect("Burst")->effect.IsPlaying()) << "a burst of 0.3 s would have ended";
    EXPECT_EQ(red->world, before) << "no transform is recomputed";
    store_.BuildDrawList();
    EXPECT_EQ(DrawNames(store_), std::vector<std::string>{"CoreGreen"});
    DrawStore();
    ExpectColor(Pixel(205, 205), 0, 255, 0);
    // (55, 55) lies inside the 20 x 10 picture at its rest position (50, 50), so it would be red
    // if the hidden group were drawn.
    ExpectColor(Pixel(55, 55), 0, 0, 0);

    // Shown, it runs and moves again.
    store_.FindItem("g")->visible = true;
    // 2 s are enough for the burst to end, and the position set while hidden now reaches the world
    // matrix.
    for (int i = 0; i < 20; ++i)
        store_.Update(0.1f);
    EXPECT_FALSE(store_.FindEffect("Burst")->effect.IsPlaying());
    EXPECT_EQ(Apply(FPoint(0.0f, 0.0f), red->world), FPoint(300.0f, 300.0f));
}

TEST_F(MixedCoreTest, PartsOfOneNameAreBothDrawnAndTheFirstIsFound)
{
    Load("<Item texture='CoreRed'><Position x='10' y='10'/></Item>"
         "<Item texture='CoreRed'><Position x='100' y='10'/></Item>");
    EXPECT_EQ(store_.FindItem("CoreRed")->restPosition, FPoint(10.0f, 10.0f));
    store_.Update(0.0f);
    store_.BuildDrawList();
    // Both parts stay in the store under one name. Only the look-up by name stops at the first, so
    // code that needs the second has to reach it another way.
    EXPECT_EQ(store_.GetDrawList().size(), 2u);
    DrawStore();
    ExpectColor(Pixel(15, 15), 255, 0, 0);
    ExpectColor(Pixel(105, 15), 255, 0, 0);
}

TEST_F(MixedCoreTest, AHigherZIsDrawnOverALowerOneWhateverTheFileOrder)
{
    const char* const red = "<Item texture='CoreRed'><Position x='100' y='100' z='2'/></Item>";
    const char* const green = "<Item texture='CoreGreen'><Position x='110' y='105' z='1'/></Item>";
    // With the red item first, drawing in file order would leave green on top. Red wins in both
    // orders only if the depth decides.
    for (const std::string& body : {std::string(red) + green, std::string(green) + red}) {
        Load(body);
        store_.Update(0.0f);
        store_.BuildDrawList();
        DrawStore();
        // Red covers x 100 to 120 and y 100 to 110, green x 110 to 130 and y 105 to 115, so (115,
        // 107) is in both and (125, 112) in green alone.
        ExpectColor(Pixel(115, 107), 255, 0, 0);  // both cover it
        ExpectColor(Pixel(125, 112), 0, 255, 0);  // the green alone
    }
}

TEST_F(MixedCoreTest, EqualDepthsKeepTheFileOrderWithChildrenAfterTheirParent)
{
    Load("<Item group='a'><Position z='1'/><Item group='a1'><Position z='0'/></Item><Item group='a2'>"
         "<Position z='1'/></Item></Item><Item group='b'><Position z='1'/></Item><Item group='c' v='false'/>");
    store_.BuildDrawList();
    // Depths are compared as they are written, not added up along the parents: a2 would otherwise
    // have depth 2 and come after b. The sort has to be stable, because a, a2 and b all have depth
    // 1 and keep the order in which the tree is walked. The hidden c is left out.
    EXPECT_EQ(DrawNames(store_), (std::vector<std::string>{"a1", "a", "a2", "b"}));
}

TEST_F(MixedCoreTest, APartTurnedAboutItsPivotKeepsThePivotAndChildrenFollowInTheSameFrame)
{
    Load("<Item texture='CoreRed'><Position x='100' y='100' m='10' n='0'/>"
         "<Item group='child'><Position x='20' y='0'/></Item></Item>");
    MixedCore* red = store_.FindItem("CoreRed");
    MixedCore* child = store_.FindItem("child");
    // Writing the field directly changes no matrix. The next Update does that, even with a step of
    // 0 s.
    red->angle = 90.0f;
    store_.Update(0.0f);
    // The pivot (10, 0) of a part at (100, 100) lies at (110, 100) whatever the angle is.
    const FPoint pivot = Apply(red->pivot, red->world);
    EXPECT_NEAR(pivot.x, 110.0f, 1e-4f);
    EXPECT_NEAR(pivot.y, 100.0f, 1e-4f);
    // The child's origin (20, 0) in the parent turns a quarter about the pivot.
    const FPoint origin = Apply(FPoint(0.0f, 0.0f), child->world);
    EXPECT_NEAR(origin.x, 110.0f, 1e-4f);
    EXPECT_NEAR(origin.y, 110.0f, 1e-4f);
    // Holds the turning of the parents without the part's own angle, which is 0 here.
    EXPECT_EQ(child->ancestorsAngle, 90.0f);

    store_.BuildDrawList();
    DrawStore();
    // 20 x 10 turned a quarter about (10, 0): it covers x 100..110, y 90..110.
    ExpectColor(Pixel(105, 92), 255, 0, 0);
    ExpectColor(Pixel(105, 108), 255, 0, 0);
    // (115, 105) was covered before the turn, so a picture drawn without its rotation would fail
    // here.
    ExpectColor(Pixel(115, 105), 0, 0, 0);

    // The helpers refresh the tree at once.
    red->SetOffset(FPoint(5.0f, 0.0f));
    EXPECT_NEAR(Apply(red->pivot, red->world).x, 115.0f, 1e-4f);
    EXPECT_NEAR(Apply(FPoint(0.0f, 0.0f), child->world).x, 115.0f, 1e-4f);
    // Adds to the angle already there, 90 - 90 = 0, and the child's inherited angle follows
    // without an Update in between.
    red->AddAngle(-90.0f);
    EXPECT_EQ(red->angle, 0.0f);
    EXPECT_EQ(child->ancestorsAngle, 0.0f);
}

TEST_F(MixedCoreTest, ATexturePartHitsItsOpaquePixelsThroughItsTransform)
{
    Load("<Item texture='CoreHalf'><Position x='100' y='50'/></Item>");
    auto* half = store_.FindTexture("CoreHalf");
    ASSERT_NE(half, nullptr);
    struct Case {
        float angle;
        FPoint point;
        bool hit;
    };
    // The point is taken back into the picture before its pixel is read. At 180 degrees about
    // (100, 50), the point (90, 40) becomes pixel (10, 10) in the opaque half and (80, 40) becomes
    // (20, 10) in the clear one. The last two points have no pixel index: converting NaN or 3e38
    // to int is undefined in C++, so they have to miss before that.
    const Case cases[] = {
        {0.0f, {105.0f, 60.0f}, true},     // opaque left half
        {0.0f, {125.0f, 60.0f}, false},    // clear right half
        {0.0f, {99.0f, 60.0f}, false},     // outside
        {180.0f, {90.0f, 40.0f}, true},    // the left half turned about the origin
        {180.0f, {80.0f, 40.0f}, false},
        {0.0f, {NAN, 60.0f}, false},
        {0.0f, {3e38f, 60.0f}, false},
    };
    for (const Case& c : cases) {
        half->SetAngle(c.angle);
        EXPECT_EQ(half->HitTest(c.point), c.hit) << c.angle << " " << c.point.x << "," << c.point.y;
    }
    EXPECT_FALSE(store_.FindTexture("nothing"));
}

TEST_F(MixedCoreTest, EffectPartsEndTheirEffectAndRestart)
{
    files_test::LogCapture log;
    Load("<Item effect='Burst'/><Item effect='Spark'/><Item effect='NoSuchEffect'/>");
    auto* burst = store_.FindEffect("Burst");
    // A part whose effect is unknown still enters the store. It just never plays, and its update
    // reports that nothing is left to run.
    auto* missing = store_.FindEffect("NoSuchEffect");
    EXPECT_FALSE(missing->effect.IsPlaying());
    EXPECT_FALSE(missing->UpdateSelf(0.1f));
    for (int i = 0; i < 20; ++i)
        store_.Update(0.1f);
    EXPECT_FALSE(burst->effect.IsPlaying());
    EXPECT_TRUE(store_.FindEffect("Spark")->effect.IsPlaying());
    // The first root is the Burst part, so this starts the ended effect again.
    store_.Roots()[0]->RestartAll();
    EXPECT_TRUE(burst->effect.IsPlaying());
    missing->Restart();
    // The name was tried at load and again by Restart, yet it is logged once.
    EXPECT_EQ(log.Count("NoSuchEffect"), 1);
}

TEST_F(MixedCoreTest, AMorpherPartHoldsTheMapsMorphCycledFromLoop)
{
    files_test::LogCapture log;
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the map reads it.
    std::ofstream("morphs.xml", std::ios::binary)
        << "<M><Morpher name='CoreMorph' lifetime='0.5' position='0,0' transparent_src='1' dst_texture_id='none'>"
           "<vertex src='0,0,0' dst='4,4,0'/><vertex src='4,0,0' dst='4,0,0'/><vertex src='0,4,0' dst='0,4,0'/>"
           "<triangle indices='0,1,2'/></Morpher></M>";
    MorphMap::Get().Load("morphs.xml");
    // A morpher's loop takes 'yes', while a spline's loop needs exactly 'true'.
    Load("<Item morpher='CoreMorph' loop='yes'/><Item morpher='Absent'/>");
    auto* part = dynamic_cast<Menu::MixedCoreMorpher*>(store_.FindItem("CoreMorph"));
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->morpher, MorphMap::Get().Find("CoreMorph")) << "the map's own morph";
    EXPECT_TRUE(part->morpher->cycled);
    EXPECT_TRUE(part->morpher->active);
    // 2 s are four times the morph's lifetime of 0.5 s, so one that is not cycled would be over.
    EXPECT_TRUE(part->UpdateSelf(2.0f)) << "a cycled morph goes on";
    part->morpher->cycled = false;
    part->Restart();
    EXPECT_TRUE(part->UpdateSelf(0.1f));
    // After the restart 0.1 s is within the lifetime of 0.5 s, and 1.1 s is past it.
    EXPECT_FALSE(part->UpdateSelf(1.0f));
    auto* absent = dynamic_cast<Menu::MixedCoreMorpher*>(store_.FindItem("Absent"));
    ASSERT_NE(absent, nullptr);
    // The part exists without a morph, so both its update and its drawing have to cope with the
    // null pointer.
    EXPECT_EQ(absent->morpher, nullptr);
    EXPECT_FALSE(absent->UpdateSelf(0.1f));
    absent->DrawSelf();
    EXPECT_EQ(log.Count("no morpher \"Absent\""), 1);
    // The map is shared by the whole program, so the morph is removed before another test can find
    // it.
    MorphMap::Get().Clear();
}

class Tracks : public MixedCoreTest {
protected:
    // Loads a store with one track and returns it; the reference holds until the next Load. The
    // key for t 1 is written before the one for t 0, yet the track has to run from 0 to 10.
    MixedCoreTrack& Track(const std::string& attributes)
    {
        Load("<Splines><Spline name='t' " + attributes + "><Key t='1' a='10'/><Key t='0' a='0'/></Spline></Splines>");
        return *store_.FindTrack("t");
    }
};

TEST_F(Tracks, HalfWayGivesHalfAndReverseRunsBackAlongTheSameValues)
{
    MixedCoreTrack& track = Track("length='2'");
    // Loading does not start a track; Restart does.
    EXPECT_EQ(track.animator.state, MixedCoreTrack::kIdle);
    track.Restart();
    store_.Update(1.0f);
    EXPECT_NEAR(track.Value(), 5.0f, 1e-4f);
    store_.Update(0.5f);
    // The value at three quarters is kept rather than written out, as the test asks only that the
    // curve is symmetrical: a quarter of the way must give 10 minus this value.
    const float threeQuarters = track.Value();
    EXPECT_GT(threeQuarters, 5.0f);
    track.Reverse();
    EXPECT_NEAR(track.Value(), threeQuarters, 1e-4f) << "it goes on from where it is";
    EXPECT_TRUE(track.IsRunning());
    store_.Update(0.5f);
    EXPECT_NEAR(track.Value(), 5.0f, 1e-4f);
    store_.Update(0.5f);
    EXPECT_NEAR(track.Value(), 10.0f - threeQuarters, 1e-4f) << "the same curve back";
    // Only 0.5 s of the way back is left, so a step of 0.6 s has to stop at the start value
    // instead of running past it.
    store_.Update(0.6f);
    EXPECT_NEAR(track.Value(), 0.0f, 1e-4f);
    EXPECT_TRUE(track.IsFinished());
    // Forward turns it round again without a jump.
    track.Forward();
    EXPECT_NEAR(track.Value(), 0.0f, 1e-4f);
    // Half a second at speed 2 covers 1 s of the 2 s track, which is half way again.
    track.speed = 2.0f;
    store_.Update(0.5f);
    EXPECT_NEAR(track.Value(), 5.0f, 1e-4f) << "the speed scales the frame";
    track.Stop();
    store_.Update(0.5f);
    EXPECT_NEAR(track.Value(), 5.0f, 1e-4f);
    EXPECT_FALSE(track.IsRunning());
    // A stopped track is neither running nor finished, so the two are not opposites.
    EXPECT_FALSE(track.IsFinished());
}

TEST_F(Tracks, EndsLoopingAndNot)
{
    struct Case {
        const char* attributes;
        float value;
        bool running;
    };
    // One step of 3 s overshoots a track of 2 s. A looping one wraps to 3 - 2 = 1 s and gives 5,
    // the others hold their last key. A length of 0 has nothing to wrap by, so it ends even when
    // it loops.
    const Case cases[] = {
        {"length='2' loop='true'", 5.0f, true},   // wrapped to 1 s
        {"length='2'", 10.0f, false},             // stays at its end
        {"length='2' loop='yes'", 10.0f, false},  // only "true" loops
        {"length='0' loop='true'", 10.0f, false}, // no length: over at once
        {"length='0'", 10.0f, false},
    };
    for (const Case& c : cases) {
        MixedCoreTrack& track = Track(c.attributes);
        track.Restart();
        store_.Update(3.0f);
        EXPECT_NEAR(track.Value(), c.value, 1e-4f) << c.attributes;
        EXPECT_EQ(track.IsRunning(), c.running) << c.attributes;
        EXPECT_EQ(track.IsFinished(), !c.running) << c.attributes;
        store_.Update(0.5f);
        // A further step after the end must not divide by a zero length, which would give an
        // infinite value or NaN.
        EXPECT_TRUE(std::isfinite(track.Value())) << c.attributes;
    }
}

}  // namespace
