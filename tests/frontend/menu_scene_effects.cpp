// Dust motes, the effect manager's runs along its paths, the clouds behind
// the window, the shark and the wizard's hand, with effects recorded by
// their slots.

#include "menu_support.h"

#include "foundation/files_fixture.h"
#include "game/frontend/MenuDustItems.h"
#include "game/frontend/MenuSceneItems.h"
#include "particles/ParticleEffect.h"
#include "render/RenderDeviceImpl.h"

namespace {

using Menu::DustItem;
using Menu::EffectManager;
using Menu::OblakaItem;
using Menu::RightHandItem;
using Menu::SharkItem;

// The fixture writes its own effect file and registers it before a test loads an item, because the
// items ask for effects by fixed names. It also supplies opaque or column-shaped pictures, so that
// a press or a pixel has a predictable result. The tests then step one item and read its state
// directly, telling a restarted effect from a continuing one by its object's address or its clock.
// Random choices are replayed from a seed, checked against their ranges, or repeated until the
// possible outcomes should have appeared.
class SceneEffects : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        std::ofstream out("scene_effects.xml", std::ios::binary);
        out << "<Effects version=\"2\">";
        for (const char* name : {"akula_pass", "akula_1", "akula_2", "Wizard_p1", "Wizard_p2", "Wizard_p3",
                                 "Wizard_p4", "Wizard_p5_1", "Wizard_p5_2", "Wizard_p5_3", "Wizard_p5_4"})
            out << menutest::EffectXml(name, true);
        out << menutest::EffectXml("short_1", false, 0.2f) << "</Effects>";
        // Closing flushes the buffered text; without it the library could read an incomplete file.
        out.close();
        ASSERT_TRUE(EffectLibrary::Instance().Load("scene_effects.xml", "Common"));
        AddPicture("MainMenuSharkMask", 32, 32);
        // Finger i is opaque in the i-th column of 10 pixels.
        for (int i = 1; i <= 4; ++i)
            AddPicture("MainMenuWizardHand1" + std::to_string(i), 40, 20,
                       [i](int x, int) { return x / 10 == i - 1 ? 0xFFFFFFFFu : 0u; });
        // At 400 pixels square the cloud is larger than the window it shows through, so the
        // clipping test can see the cut.
        AddPicture("MenuCloud", 400, 400);
    }

    static const char* Shark() { return "<Shark id='shark'><Position x='100' y='100'/><Mask name='SharkMask' x='0' y='0'/></Shark>"; }
};

TEST_F(SceneEffects, DustMotesFadeInAndOutAroundMidLife)
{
    DustItem& dust = LoadOne<DustItem>(
        "<DustItem lenght='100' scatterAngle='10' angle='0' scale='1' count='3' radius='50' idDot='#MenuDot'/>");
    ASSERT_EQ(dust.motes.size(), 3u);
    // This is a copy, so setting its life and brightness leaves the item's own motes alone.
    DustItem::Mote mote = dust.motes[0];
    mote.brightness = 80;
    struct Case {
        float life;
        int low;
        int high;
    };
    // At birth and death alpha is a floor of 16 at any time. At mid-life the brightness of 80
    // lifts it to at most 16 + 80 = 96, and the flicker over time takes off no more than 8.
    for (const Case c : {Case{0.0f, 16, 16}, Case{1.0f, 16, 16}, Case{0.5f, 88, 96}}) {
        mote.life = c.life;
        for (float time : {0.0f, 1.3f, 7.7f}) {
            dust.time = time;
            const int alpha = dust.AlphaByte(mote, 1);
            EXPECT_GE(alpha, c.low) << c.life << " " << time;
            EXPECT_LE(alpha, c.high) << c.life << " " << time;
        }
    }
    // Motes are born in the ring sector in front of the virtual source.
    for (int i = 0; i < 200; ++i) {
        // 200 steps of 0.25 s make 50 s, so motes die and are reborn many times and the bounds are
        // tested on new ones too.
        dust.Update(0.25f);
        for (const DustItem::Mote& m : dust.motes) {
            const float dx = m.position.x - dust.source.x;
            const float dy = m.position.y - dust.source.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            EXPECT_GE(d, 50.0f - 1e-3f);
            // The distance runs from the radius, 50, to the radius plus the length, 50 + 100 =
            // 150.
            EXPECT_LE(d, 150.0f + 1e-3f);
            // The scatter angle reaches 10 degrees to either side of the direction, which is 0
            // here; atan2 works in radians, hence the conversion.
            EXPECT_LE(std::fabs(std::atan2(dy, dx)), 10.0f * 3.14159265f / 180.0f + 1e-4f);
            EXPECT_GE(m.brightness, 70);
            EXPECT_LE(m.brightness, 99);
            // A mote that reaches the end of its life is replaced within the same update, so a
            // life of 1 is not seen from outside.
            EXPECT_LT(m.life, 1.0f);
        }
    }
}

TEST_F(SceneEffects, DustDrawsItsRandomValuesInOrder)
{
    math::SeedRand(9);
    float r[11];
    for (float& v : r)
        v = math::RandFraction();
    // Seeding again makes the item draw the same values that were just recorded. This holds only
    // while nothing else draws a random number between here and the mote's creation, so an added
    // or reordered draw in the item breaks the checks below.
    math::SeedRand(9);
    DustItem& dust = LoadOne<DustItem>(
        "<DustItem lenght='100' scatterAngle='0' angle='0' scale='2' count='1' radius='0' idDot='MenuDot'/>");
    const DustItem::Mote& mote = dust.motes.at(0);
    // With a radius and angles of 0 the mote lies on the x axis, at the first value times the
    // length of 100.
    EXPECT_NEAR(mote.position.x, r[0] * 100.0f, 1e-3f);
    // The rate uses two draws: 0.5 and 0.4 would give 0.5 x (0.87 + 0.02) = 0.445.
    EXPECT_NEAR(mote.lifeRate, r[2] * (0.87f + 0.05f * r[3]), 1e-6f);
    // The item's scale of 2 doubles the base size, which gives sizes from 1.6 up to just under
    // 2.5.
    EXPECT_NEAR(mote.size, (0.8f + r[4] * 0.45f) * 2.0f, 1e-6f);
    // The conversion to int cuts off the fraction, so the result runs from 70 to 99: a draw of 0.5
    // gives 85, and 100 is not reached.
    EXPECT_EQ(mote.brightness, 70 + int(r[5] * 30.0f));
    EXPECT_NEAR(mote.startAngle, r[6] * 360.0f, 1e-3f);
    // The end angle lies within 30 degrees of the start angle on either side; a draw of 0.5 leaves
    // the two equal.
    EXPECT_NEAR(mote.endAngle, mote.startAngle + r[7] * 60.0f - 30.0f, 1e-3f);
    EXPECT_NEAR(mote.life, r[8], 1e-6f);
}

TEST_F(SceneEffects, DustWithoutMotesOrAttributesDrawsNothing)
{
    files_test::LogCapture log;
    // The picture exists, so black pixels below come from having no motes and not from a missing
    // texture.
    AddPicture("MenuDot", 8, 8);
    LoadList(list_, "<DustItem id='d0' lenght='10' scatterAngle='0' angle='0' scale='1' count='0' radius='0' "
                    "idDot='MenuDot'><Position x='400' y='300'/></DustItem>"
                    "<DustItem id='d1'><Position x='200' y='200'/></DustItem>");
    ASSERT_EQ(list_.Items().size(), 2u);
    for (const auto& item : list_.Items())
        EXPECT_TRUE(static_cast<DustItem&>(*item).motes.empty());
    // Only the item without its attributes is reported. A count of 0 is a complete, valid
    // description and must stay silent.
    EXPECT_EQ(log.Count("Menu item \"d1\": the dust lacks"), 1);
    EXPECT_EQ(log.Count("Menu item \"d0\": the dust lacks"), 0);
    list_.Update(0.5f);
    Clear();
    list_.Draw();
    ExpectColor(Pixel(400, 300), 0, 0, 0);
    ExpectColor(Pixel(200, 200), 0, 0, 0);
    EXPECT_EQ(Render::device->GetBlendMode(), 0);

    LoadList(list_, "<DustItem id='many' lenght='10' scatterAngle='0' angle='0' scale='1' count='99999' radius='0' "
                    "idDot='MenuDot'/>");
    // The count is capped at 10000, so a huge number in the data cannot create that many motes.
    EXPECT_EQ(static_cast<DustItem&>(*list_.Items().at(0)).motes.size(), 10000u);
}

// Both paths are straight and run from x 0 to 100, one at y 0 and the other at y 100. A fraction
// along the path times 100 is therefore the x, and the blend times 100 is the y.
const char* const kPaths =
    "<spline_up><key x='0' y='0'/><key x='50' y='0'/><key x='100' y='0'/></spline_up>"
    "<spline_down><key x='0' y='100'/><key x='50' y='100'/><key x='100' y='100'/></spline_down>";

TEST_F(SceneEffects, TheManagersCopyStartsWhenItsPauseEnds)
{
    EffectManager& manager = LoadOne<EffectManager>(
        std::string("<EffectManager z='3' id='ignored' pause_up='2' pause_down='2' time_scale='1' effect_name='Spark'>"
                    "<Position x='50' y='50'/>") +
        kPaths + "</EffectManager>");
    // Of the common attributes only z is kept; the id and the position in the element have no
    // effect on the manager.
    EXPECT_EQ(manager.GetZ(), 3);
    EXPECT_EQ(manager.GetPosition(), IPoint(0, 0));
    EXPECT_EQ(manager.GetId(), "");
    ASSERT_NE(manager.effect, nullptr);
    // The pause is stored as negative progress, so a pause of 2 s at this speed starts at -2 and
    // the run begins at zero.
    EXPECT_NEAR(manager.progress, -2.0f, 1e-6f);
    manager.Update(1.0f);
    EXPECT_NEAR(manager.effect->time, 1.0f, 1e-4f) << "advanced during the pause";
    EXPECT_EQ(manager.alpha, 0.0f);
    manager.Update(0.5f);
    // The steps add up to 1 + 0.5 + 0.505 = 2.005 s, which crosses the end of the pause by 0.005.
    // That remainder becomes the run's progress, while the effect's clock starts again from zero.
    manager.Update(0.505f);
    EXPECT_NEAR(manager.effect->time, 0.0f, 1e-4f) << "restarted as the pause ended";
    // Placed on the stretch's start, blended between the two paths.
    EXPECT_NEAR(manager.effect->position.y, manager.blend * 100.0f, 1e-3f);
    // A run starts below 0.4 of the path, so x stays under 40; the half pixel is tolerance.
    EXPECT_LT(manager.effect->position.x, 40.5f);
    EXPECT_NEAR(manager.progress, 0.005f, 1e-4f);
}

TEST_F(SceneEffects, PausesOfZeroStartEachRunAtOnce)
{
    EffectManager& manager = LoadOne<EffectManager>(
        std::string("<EffectManager pause_up='0' pause_down='0' time_scale='10' effect_name='Spark'>") + kPaths +
        "</EffectManager>");
    int runs = 0;
    const ParticleEffect* copy = manager.effect.get();
    float lowestStart = 1.0f, highestEnd = 0.0f;
    for (int frame = 0; frame < 3000; ++frame) {
        manager.Update(0.05f);
        // Each run gets a new effect object, so a changed address marks its beginning.
        if (manager.effect.get() != copy) {
            ++runs;
            copy = manager.effect.get();
            // A new run's first update restarts its copy: nothing waits.
            EXPECT_FALSE(manager.progress < 0.0f);
            // The effect is restarted in the update after the one that created it, so its clock
            // reads zero here and not 0.05.
            manager.Update(0.05f);
            EXPECT_NEAR(manager.effect->time, 0.0f, 1e-4f);
        }
        EXPECT_GE(manager.startFraction, 0.0f);
        EXPECT_LT(manager.startFraction, 0.4f);
        EXPECT_GE(manager.endFraction, 0.6f);
        EXPECT_LT(manager.endFraction, 1.0f);
        lowestStart = std::min(lowestStart, manager.startFraction);
        highestEnd = std::max(highestEnd, manager.endFraction);
        // Position is compared with the stretch only while the run is under way.
        if (manager.progress >= 0.0f && manager.progress < 1.0f) {
            EXPECT_GE(manager.effect->position.x, manager.startFraction * 100.0f - 0.5f);
            EXPECT_LE(manager.effect->position.x, manager.endFraction * 100.0f + 0.5f);
            // Alpha must be full in the middle of a run; near the two ends it may be lower, so
            // those parts are left out.
            if (manager.progress > 0.1f && manager.progress < 0.8f) {
                EXPECT_EQ(manager.alpha, 1.0f);
            }
        }
    }
    EXPECT_GT(runs, 20);
    // Over 150 s of runs the extremes must come close to 0 and 1, which shows that the ends really
    // vary and are not fixed inside their ranges.
    EXPECT_LT(lowestStart, 0.1f);
    EXPECT_GT(highestEnd, 0.9f);
}

TEST_F(SceneEffects, AManagerWithoutItsEffectOrPathsKeepsRunningAndDrawsNothing)
{
    files_test::LogCapture log;
    EffectManager& manager = LoadOne<EffectManager>(
        "<EffectManager pause_up='0.1' pause_down='0.1' time_scale='5' effect_name='NoSuchEffect'/>");
    // Even for an unknown name the manager holds an effect object, one with nothing to show, so
    // its updates can go on as usual.
    ASSERT_NE(manager.effect, nullptr);
    const ParticleEffect* first = manager.effect.get();
    bool restarted = false;
    for (int i = 0; i < 200; ++i) {
        manager.Update(0.1f);
        // The flag is kept once set, because a later copy may be allocated at the first one's
        // address and look unchanged.
        restarted = restarted || manager.effect.get() != first;
        EXPECT_EQ(manager.effect->position, FPoint(0.0f, 0.0f));
    }
    EXPECT_TRUE(restarted);
    // The name is logged once although new copies are made over 200 updates, so a missing effect
    // does not flood the log.
    EXPECT_EQ(log.Count("NoSuchEffect"), 1);
    EXPECT_EQ(log.Count("no \"spline_up\""), 1);
    EXPECT_EQ(log.Count("no \"spline_down\""), 1);
    Clear();
    list_.Draw();
    ExpectColor(Pixel(0, 0), 0, 0, 0);

    EffectManager& bare = LoadOne<EffectManager>(std::string("<EffectManager>") + kPaths + "</EffectManager>");
    // Without a time scale the speed is 0, and all four missing attributes are named in one
    // message.
    EXPECT_EQ(bare.speed, 0.0f);
    EXPECT_EQ(log.Count("lacks \"pause_up\", \"pause_down\", \"time_scale\", \"effect_name\""), 1);
}

TEST_F(SceneEffects, CloudsGlideBetweenTheirEndsEitherWay)
{
    files_test::LogCapture log;
    OblakaItem& clouds = LoadOne<OblakaItem>(
        "<Oblaka id='sky'><oblako id='MenuCloud' t='4' minX='100' maxX='200' x='0' y='7'/>"
        "<oblako id='MenuCloud' t='4' minX='200' maxX='100' x='0' y='7'/>"
        "<oblako id='MenuCloud' t='0' minX='100' maxX='200' x='3' y='7'/></Oblaka>");
    ASSERT_EQ(clouds.clouds.size(), 3u);
    EXPECT_EQ(log.Count("has no positive \"t\""), 1);
    clouds.Update(0.5f);
    // A cloud starts half-way between its ends, at 150, whatever its x attribute says, and first
    // moves towards minX. With the ends swapped the same rule sends the second cloud the other
    // way.
    EXPECT_LT(clouds.clouds[0].position.x, 150.0f);
    EXPECT_GT(clouds.clouds[1].position.x, 150.0f) << "mirrored";
    // A period of 0 is logged, and the cloud stays at its midpoint for good.
    EXPECT_EQ(clouds.clouds[2].position.x, 150.0f);
    EXPECT_EQ(clouds.clouds[0].position.y, 7.0f);
    // It reaches minX, turns and crosses to maxX in one period.
    float low = 1000.0f, high = -1000.0f;
    // 10 s cover more than two periods of 4 s, so both turning points are reached.
    for (int i = 0; i < 100; ++i) {
        clouds.Update(0.1f);
        low = std::min(low, clouds.clouds[0].position.x);
        high = std::max(high, clouds.clouds[0].position.x);
        EXPECT_EQ(clouds.clouds[2].position.x, 150.0f);
    }
    // The comparison is exact: the cloud must land on its ends and neither stop short of them nor
    // overshoot.
    EXPECT_EQ(low, 100.0f);
    EXPECT_EQ(high, 200.0f);
}

TEST_F(SceneEffects, CloudsAreCutAtTheWindowWhereverTheListMovesThem)
{
    // Equal ends keep the cloud still, so only the clipping decides which pixels are white.
    LoadList(list_, "<Oblaka><Position x='10' y='-20'/><oblako id='MenuCloud' t='4' minX='100' maxX='100' "
                    "x='100' y='200'/></Oblaka>");
    Clear();
    list_.Draw();
    // The window (170, 247, 307, 353) moved by (10, -20).
    struct Spot {
        int x, y;
        bool inside;
    };
    // The moved window's left edge is 170 + 10 = 180, its right edge 180 + 307 = 487 and its top
    // 247 - 20 = 227. The cloud extends past all three, so black just outside them is the work of
    // the clipping.
    for (const Spot p : {Spot{179, 300, false}, Spot{181, 300, true}, Spot{485, 300, true}, Spot{488, 300, false},
                         Spot{300, 225, false}, Spot{300, 228, true}, Spot{300, 578, true}, Spot{300, 582, false}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const int c = p.inside ? 255 : 0;
        ExpectColor(Pixel(p.x, p.y), c, c, c);
    }
    // Nothing drawn later stays clipped.
    Render::device->EnableTexturing(false);
    // This rectangle lies outside the window, so a clip area left active would make it vanish.
    FillRect(600, 100, 10, 10, 0xFFFFFFFFu);
    Render::device->EnableTexturing(true);
    ExpectColor(Pixel(605, 105), 255, 255, 255);
}

TEST_F(SceneEffects, QuickClicksOnTheSharkDartItAndGrowItsBob)
{
    SharkItem& shark = LoadOne<SharkItem>(Shark());
    EXPECT_TRUE(shark.passEffect.IsPlaying());
    EXPECT_EQ(shark.passEffect.name, "akula_pass");
    // The mask begins at x 100, so 99 misses it by one pixel.
    EXPECT_FALSE(shark.MouseDown(IPoint(99, 100))) << "beside the mask";
    EXPECT_FALSE(shark.firstEffect.IsPlaying());

    ASSERT_TRUE(shark.MouseDown(IPoint(110, 110)));
    EXPECT_EQ(shark.firstEffect.name, "akula_1");
    EXPECT_TRUE(shark.firstEffect.IsPlaying());
    EXPECT_FALSE(shark.secondEffect.IsPlaying());
    EXPECT_EQ(shark.effectTimeScale, 0.8f);

    // A click while the first effect still plays counts as a quick one: it starts the second
    // effect, raises the swim rate and sets the bob to 0.6.
    ASSERT_TRUE(shark.MouseDown(IPoint(110, 110)));
    EXPECT_EQ(shark.secondEffect.name, "akula_2");
    EXPECT_TRUE(shark.secondEffect.IsPlaying());
    EXPECT_EQ(shark.swimRate, 8.0f);
    EXPECT_FLOAT_EQ(shark.bobAmplitude, 0.6f);

    // The clock has to move on first, otherwise a restart could not be told from an effect that
    // simply continued.
    shark.Update(0.1f);
    ASSERT_GT(shark.secondEffect.effect->time, 0.05f);
    ASSERT_TRUE(shark.MouseDown(IPoint(110, 110)));
    EXPECT_FLOAT_EQ(shark.bobAmplitude, 0.8f);
    EXPECT_EQ(shark.secondEffect.name, "akula_2");
    EXPECT_LT(shark.secondEffect.effect->time, 0.01f) << "restarted";
    EXPECT_EQ(shark.swimRate, 8.0f);
    // Ten more clicks at 0.2 each would take the bob from 0.8 to 2.8, but it is held at 1.8.
    for (int i = 0; i < 10; ++i)
        shark.MouseDown(IPoint(110, 110));
    EXPECT_FLOAT_EQ(shark.bobAmplitude, 1.8f);

    // Once both effects are gone everything eases back.
    shark.firstEffect.Stop();
    shark.secondEffect.Stop();
    for (int i = 0; i < 300; ++i)
        shark.Update(0.05f);
    EXPECT_NEAR(shark.bobAmplitude, 1.0f, 0.01f);
    EXPECT_NEAR(shark.effectTimeScale, 1.0f, 0.01f);
    EXPECT_NEAR(shark.swimRate, 0.33f, 0.01f);
    EXPECT_GE(shark.swimPhase, 0.0f);
    // The phase is kept within 0 to 1 however long the shark swims.
    EXPECT_LE(shark.swimPhase, 1.0f);
    // Taking the position from such extreme coordinates goes beyond the range of int, so the hit
    // test has to handle them and report a miss.
    EXPECT_FALSE(shark.MouseDown(IPoint(INT_MIN, INT_MAX)));
}

TEST_F(SceneEffects, ASharkWithoutItsEffectsGoesOnAsIfTheyHadFinished)
{
    // Emptying the library after SetUp makes all the shark's effects unknown.
    EffectLibrary::Instance().Clear();
    files_test::LogCapture log;
    SharkItem& shark = LoadOne<SharkItem>(Shark());
    EXPECT_FALSE(shark.passEffect.IsPlaying());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shark.MouseDown(IPoint(110, 110)));
        shark.Update(0.1f);
        EXPECT_FALSE(shark.firstEffect.IsPlaying());
        EXPECT_FALSE(shark.secondEffect.IsPlaying());
    }
    EXPECT_EQ(log.Count("akula_1"), 1);
    // The first effect never plays, so no click counts as a quick follow-up and the second effect
    // is not even asked for.
    EXPECT_EQ(log.Count("akula_2"), 0);
}

TEST_F(SceneEffects, AFingerSparksOnceAndTheHandNeverTakesThePress)
{
    std::vector<std::string> calls;
    LoadList(list_, "<RightHand id='hand' z='5'><Position x='100' y='100'/><Fingers x='10' y='0'/></RightHand>");
    auto probe = std::make_unique<menutest::ProbeItem>(calls, 1);
    probe->SetId("behind");
    probe->SetPosition(IPoint(120, 100));
    list_.Insert(std::move(probe), "behind");
    RightHandItem& hand = static_cast<RightHandItem&>(*list_.Find("hand"));

    // A press on the second finger starts its effect and reaches the item behind.
    EXPECT_TRUE(list_.MouseDown(IPoint(125, 105)));
    EXPECT_EQ(list_.Captured(), list_.Find("behind"));
    EXPECT_TRUE(hand.fingerEffects[1].IsPlaying());
    EXPECT_EQ(hand.fingerEffects[1].name, "Wizard_p5_2");
    EXPECT_FALSE(hand.fingerEffects[0].IsPlaying());
    const ParticleEffect* spark = hand.fingerEffects[1].effect.get();
    hand.Update(0.1f);
    EXPECT_FALSE(hand.fingersIdle);
    EXPECT_FALSE(hand.MouseDown(IPoint(125, 105)));
    // The same object after another press means that the sparkle went on undisturbed.
    EXPECT_EQ(hand.fingerEffects[1].effect.get(), spark) << "not restarted";
    // Outside every finger nothing starts.
    EXPECT_FALSE(hand.MouseDown(IPoint(155, 105)));
    EXPECT_FALSE(hand.MouseDown(IPoint(INT_MAX, INT_MIN)));

    // The wait is held while a finger sparkles.
    for (int i = 0; i < 30; ++i)
        hand.Update(1.0f);
    // 30 s is well beyond the usual wait, so the hand effect can only be missing because a
    // sparkling finger holds the wait back.
    EXPECT_FALSE(hand.handEffect.IsPlaying());
    hand.fingerEffects[1].Stop();
    // With the finger stopped, the wait must run out within 11 updates of 1 s.
    for (int i = 0; i < 11 && !hand.handEffect.IsPlaying(); ++i)
        hand.Update(1.0f);
    ASSERT_TRUE(hand.handEffect.IsPlaying());
    EXPECT_EQ(hand.handEffect.name.rfind("Wizard_p", 0), 0u);
    // The hand's own effects end in one digit and have 9 characters; the length rules out the
    // fingers' longer names, which share the same beginning.
    EXPECT_EQ(hand.handEffect.name.size(), 9u);

    // During a hand effect a click does nothing, yet still reaches the item behind.
    EXPECT_TRUE(list_.MouseDown(IPoint(128, 105)));
    for (const auto& finger : hand.fingerEffects)
        EXPECT_FALSE(finger.IsPlaying());
}

TEST_F(SceneEffects, TheHandPlaysEachOfItsFourEffectsAndHidesMeanwhile)
{
    RightHandItem& hand = LoadOne<RightHandItem>("<RightHand><Position x='300' y='300'/></RightHand>");
    std::set<std::string> played;
    // If the four effects are equally likely, the chance that 60 plays miss a given one is 0.75 to
    // the power of 60, about 3 in 100 million, so a random failure is not a concern.
    for (int i = 0; i < 60; ++i) {
        hand.PlayHandEffect();
        played.insert(hand.handEffect.name);
    }
    EXPECT_EQ(played, (std::set<std::string>{"Wizard_p1", "Wizard_p2", "Wizard_p3", "Wizard_p4"}));
    Clear();
    list_.Draw();
    // No finger is drawn during a hand effect.
    ExpectColor(Pixel(305, 305), 0, 0, 0);
    // The last effect is still playing when the first picture is drawn; stopping it is what brings
    // the fingers back.
    hand.handEffect.Stop();
    Clear();
    list_.Draw();
    ExpectColor(Pixel(305, 305), 255, 255, 255);
    // Each finger picture is opaque only in its own column, so x 305 shows the first finger and
    // 335 the fourth.
    ExpectColor(Pixel(335, 305), 255, 255, 255);
}

}  // namespace
