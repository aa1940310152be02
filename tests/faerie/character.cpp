// The faerie character: initialisation from her files, show and hide, and the
// frame's update.

#include "character_support.h"

#include "foundation/Log.h"
#include "gui/widget_support.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"

namespace {

using faerietest::FaerieTest;
using faerietest::RecordingWidget;

TEST_F(FaerieTest, InitReadsTheDescriptionTheDatabasesAndTheSkeleton)
{
    Faerie& f = *faerie_;
    EXPECT_EQ(f.name, "air");
    EXPECT_FLOAT_EQ(f.wingSpeed, 2.0f);
    EXPECT_EQ(f.state, Faerie::Hidden);
    EXPECT_EQ(f.queueMode, 4);
    EXPECT_EQ(f.idleWithWand, (std::vector<std::string>{"Idle"}));
    EXPECT_EQ(f.idleWithoutWand, (std::vector<std::string>{"Idle", "Hop"}));
    // Ordered by name, as the editor lists them.
    std::vector<std::string> names;
    for (const auto& entry : f.animations)
        names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"Blinks", "FreeFlyAnimation", "Hop", "Idle", "Path"}));
    EXPECT_EQ(f.mirroredAnimations.size(), 5u);
    ASSERT_EQ(f.splines.count("Path"), 1u);
    EXPECT_FLOAT_EQ(f.splines["Path"]->length, 2.0f);
    EXPECT_FLOAT_EQ(f.splines["Path"]->x.ValueAt(1.0f), 100.0f);
    // The spline named Path also serves the animation of that name: its three points land in
    // splinePoints.
    EXPECT_EQ(f.animations["Path"].splinePoints.size(), 3u);
    EXPECT_NE(f.skeleton.FindBone("EndOfWand"), nullptr);
    EXPECT_NE(f.probeSkeleton.FindBone("EndOfWand"), nullptr);
    EXPECT_NE(f.wandEffect, nullptr);
    // The wing effect is her own copy, never the library's prototype.
    ASSERT_NE(f.wingEffect, nullptr);
    // Sharing the prototype would let her movements change the effect that others are copied from.
    EXPECT_NE(f.wingEffect.get(), EffectLibrary::Instance().Find("TestWings"));
    EXPECT_EQ(f.hint.faerieName, "air");
    EXPECT_EQ(Faerie::Find("air"), &f);
    EXPECT_EQ(Faerie::GetCurrent(), &f);
}

TEST_F(FaerieTest, TheTableByElementForgetsAFaerieThatGoes)
{
    {
        auto fire = Faerie::Create("fire");
        EXPECT_EQ(Faerie::Find("fire"), fire.get());
        // The fire faerie is both listed and current when her scope ends, so her going has to
        // clear the table entry and the current pointer alike.
        Faerie::SetCurrent(fire.get());
        EXPECT_EQ(Faerie::GetCurrent(), fire.get());
    }
    EXPECT_EQ(Faerie::Find("fire"), nullptr);
    EXPECT_EQ(Faerie::GetCurrent(), faerie_.get()) << "back to the air faerie";
    EXPECT_EQ(Faerie::Find("stone"), nullptr);
}

TEST_F(FaerieTest, MissingAndDuplicateNamesAreReportedInBoxes)
{
    Write("anims.xml", "<Animations><Animation name='Idle' length='1'/><Animation name='Idle' length='3'/>"
                       "<Animation name='FreeFlyAnimation'/></Animations>");
    Write("splines.xml", "<Splines><spline name='S' length='1'/><spline name='S' length='5'/></Splines>");
    MessageBoxRecorder boxes;
    // Init runs a second time on the same faerie and replaces what the fixture's files gave her.
    // It looks up FreeFlyAnimation itself, which is why the file lists that name.
    faerie_->Init("air.xml");
    EXPECT_FLOAT_EQ(faerie_->animations["Idle"].length, 1.0f) << "the first entry stays";
    EXPECT_FLOAT_EQ(faerie_->splines["S"]->length, 1.0f);
    faerie_->FindAnimation("Nope", false);
    faerie_->FindSpline("Gone");
    std::vector<std::string> texts;
    for (const auto& box : boxes.Shown())
        texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Две анимации фейки с именем Idle", "Два сплайна фейки с именем S",
                                               "Не найдена анимация фейки: Nope", "Не найден сплайн фейки: Gone"}));
    // The empty entries are added and take no more boxes.
    EXPECT_FLOAT_EQ(faerie_->FindSpline("Gone")->length, 0.0f);
    EXPECT_EQ(boxes.Shown().size(), 4u);
}

TEST_F(FaerieTest, BrokenFilesAndMissingBonesAreLoggedAndReadAsEmpty)
{
    guitest::LogCapture log;
    // The skeleton has a single bone, under a name she does not look for, so the look-ups of
    // Torso, EndOfWand, Wand and Head all fail.
    Write("skel0.xml", "<Skeleton><Bone name='Body' parent='' x='0' y='0' scale='1'/></Skeleton>");
    Write("anims.xml", "<Animations><Animation name='Idle'");
    Write("broken.xml", "<Faerie name='x'");
    faerie_->Init("broken.xml");
    // A description that does not parse leaves nothing of the earlier one: the name "air" is gone.
    EXPECT_EQ(faerie_->name, "");
    EXPECT_GE(log.Count("Faerie description does not parse: broken.xml"), 1);
    faerie_->Init("nothing.xml");
    EXPECT_GE(log.Count("Faerie description not found: nothing.xml"), 1);

    faerie_->Init("air.xml");
    EXPECT_GE(log.Count("Faerie animation database does not parse: anims.xml"), 1);
    EXPECT_TRUE(faerie_->animations.count("FreeFlyAnimation")) << "only the empty entry the look-up made";
    for (const char* line : {"Faerie air: no bone \"Torso\", no wings", "Faerie air: no bone \"EndOfWand\", no wand effect",
                             "Faerie air: no bone \"Wand\", no wand switch", "Faerie air: no bone \"Head\", head at (0, 0)"})
        EXPECT_EQ(log.Count(line), 1) << line;
    EXPECT_FLOAT_EQ(faerie_->GetHeadPosition().x, 0.0f);
    // She still shows, updates and hides without them.
    ShowNow();
    Frames(3, 0.1f);
    faerie_->Hide(true, true);
}

TEST_F(FaerieTest, WithTheWingsStoppedTheAmplitudeFallsPerFrameToItsFloor)
{
    faerie_->SetWingsMoving(false);
    // One long frame of half a second takes just 0.01 off 0.75. From 0.74 the floor of 0.05 is 69
    // such steps away, so 100 frames reach it although they last only 0.1 seconds.
    Frame(0.5f);
    EXPECT_NEAR(faerie_->flapAmplitude, 0.74f, 1e-5f) << "per frame, not per second";
    Frames(100, 0.001f);
    EXPECT_FLOAT_EQ(faerie_->flapAmplitude, 0.05f);
    faerie_->SetWingsMoving(true);
    Frames(100, 0.001f);
    EXPECT_FLOAT_EQ(faerie_->flapAmplitude, 0.75f);
}

TEST_F(FaerieTest, AHideWhileAppearingReversesFromTheCurrentProgress)
{
    faerie_->ShowFaerie(false, false);
    EXPECT_EQ(faerie_->state, Faerie::Appearing);
    // The progress runs at 1.2 per second: 0.25 x 1.2 = 0.3 on the way up. The hide keeps that
    // value and counts down from it, 0.3 - 0.125 x 1.2 = 0.15, so she does not jump to full alpha
    // first.
    Frame(0.25f);
    EXPECT_NEAR(faerie_->showProgress, 0.3f, 1e-5f);
    EXPECT_NEAR(faerie_->alpha, 0.3f, 1e-5f);
    faerie_->Hide(false, false);
    EXPECT_EQ(faerie_->state, Faerie::Disappearing);
    // Not drawn: the progress still runs, the alpha waits for a drawn frame.
    faerie_->Update(0.125f);
    EXPECT_NEAR(faerie_->showProgress, 0.15f, 1e-5f);
    EXPECT_NEAR(faerie_->alpha, 0.3f, 1e-5f);
    // A frame of zero length moves nothing on; its draw merely lets the alpha catch up with the
    // progress.
    Frame(0.0f);
    EXPECT_NEAR(faerie_->alpha, 0.15f, 1e-5f);
    // A step of 0.5 x 1.2 = 0.6 would carry 0.15 below zero; the progress ends there and she is
    // Hidden.
    Frame(0.5f);
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
    EXPECT_FLOAT_EQ(faerie_->alpha, 0.0f);
}

TEST_F(FaerieTest, AFaerieThatIsNotDrawnStandsStill)
{
    ShowNow();
    faerie_->FlyTo("", IPoint(100, 0), 1.0f);
    faerie_->AddText("T", IPoint(0, 0), 0.0f, "left", "", "TIMER");
    // These two seconds of updates would be enough for the one-second flight, so the missing draws
    // are what holds it back.
    for (int i = 0; i < 20; ++i)
        faerie_->Update(0.1f);
    EXPECT_FLOAT_EQ(faerie_->position.x, 0.0f);
    EXPECT_FALSE(faerie_->queue.front().started);
    Frame(0.5f);
    EXPECT_GT(faerie_->position.x, 0.0f);
    // Only the frame after a draw runs her second half.
    const float x = faerie_->position.x;
    faerie_->Update(0.1f);
    EXPECT_FLOAT_EQ(faerie_->position.x, x);
}

TEST_F(FaerieTest, ShowsAndHidesPlayTheirSoundsAndTheWingLoopStopsWithTheHide)
{
    faerie_->ShowFaerie(false, false);
    // A gradual show plays its sample and then starts the wing loop; the immediate one further
    // down starts the loop without a sample.
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"sample FaerieShow", "play FaerieWing loop 1.000000"}));
    EXPECT_NE(faerie_->transitionEffect, nullptr);
    // Ten frames add up to 1.2: the effect is let go at the seventh (0.84), and she is Shown from
    // the ninth on.
    Frames(10, 0.1f);
    EXPECT_EQ(faerie_->state, Faerie::Shown);
    EXPECT_EQ(faerie_->transitionEffect, nullptr) << "finished and forgotten at 0.8";
    calls_.Clear();
    faerie_->Hide(false, false);
    // The numbers 7, 8 and 9 are the handles of successive wing loops; a stop has to name the loop
    // started last.
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"stop 7", "sample FaerieHide"}));
    Frames(10, 0.1f);
    calls_.Clear();

    faerie_->ShowFaerie(true, false);
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"play FaerieWing loop 0.500000"}));
    calls_.Clear();
    faerie_->SetWingsMoving(false);
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"stop 8"}));
    calls_.Clear();
    faerie_->SetWingsMoving(true);
    EXPECT_EQ(calls_.lines, (std::vector<std::string>{"play FaerieWing loop 0.500000"}));
    faerie_->Hide(true, false);
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
    EXPECT_EQ(calls_.lines.back(), "stop 9");
}

TEST_F(FaerieTest, TheFieldWidgetHearsShowsAndHidesWhileItExists)
{
    RecordingWidget widget;
    SetFieldFaerieWidget(&widget);
    faerie_->ShowFaerie(false, true);
    // The flight lasts 100 seconds so that it cannot finish by itself in these frames; an empty
    // queue is then the work of the hide.
    faerie_->FlyTo("", IPoint(10, 10), 100.0f);
    Frames(2, 0.1f);
    faerie_->Hide(false, true);
    Frames(10, 0.1f);
    EXPECT_EQ(widget.messages, (std::vector<std::string>{"OnHideRyushka:", "Show:air", "Hide:air"}));
    EXPECT_TRUE(faerie_->queue.empty());

    // A paused widget takes no report, and the queue stays.
    widget.messages.clear();
    widget.paused = true;
    faerie_->ShowFaerie(true, true);
    faerie_->FlyTo("", IPoint(10, 10), 100.0f);
    faerie_->Hide(false, true);
    Frames(10, 0.1f);
    // The messages of the show still arrive. What the pause holds back is "Hide:air", and with it
    // the clearing of the queue.
    EXPECT_EQ(widget.messages, (std::vector<std::string>{"OnHideRyushka:", "Show:air"}));
    EXPECT_EQ(faerie_->queue.size(), 1u);

    // A fake hide neither reports nor clears.
    widget.paused = false;
    widget.messages.clear();
    faerie_->FakeShow(true, true);
    faerie_->FakeHide(false, true);
    Frames(10, 0.1f);
    EXPECT_TRUE(widget.messages.empty());
    EXPECT_EQ(faerie_->queue.size(), 1u);

    // The widget is a local of this test, so the registered pointer is cleared before the widget
    // goes.
    SetFieldFaerieWidget(nullptr);
    faerie_->ShowRyushka(true, true);
    EXPECT_EQ(faerie_->state, Faerie::Shown) << "without a widget nothing is sent";
}

TEST_F(FaerieTest, TheShowEffectIsUsedOnlyWhileItsContainerKeepsIt)
{
    faerie_->ShowFaerie(false, false);
    ASSERT_NE(faerie_->transitionEffect, nullptr);
    faerie_->StopShowEffect();
    EXPECT_EQ(faerie_->transitionEffect, nullptr);

    // Missing from the library: an empty effect that is retired at once.
    EffectLibrary::Instance().Clear();
    faerie_->Hide(true, true);
    faerie_->ShowFaerie(false, false);
    // These updates retire the empty effect while she may still point at it, so StopShowEffect has
    // to ask the container before using it.
    Core::effectObserver.Update(0.1f);
    Core::effectObserver.Update(0.1f);
    faerie_->StopShowEffect();
    Frames(3, 0.1f);
    faerie_->Hide(false, false);
    Core::effectObserver.Update(0.1f);
    Frames(20, 0.1f);
    EXPECT_EQ(faerie_->state, Faerie::Hidden);
    EXPECT_EQ(faerie_->transitionEffect, nullptr);
}

TEST_F(FaerieTest, ReloadingTheAnimationsBringsTheSplinesBackAndKeepsAQueuedFlightsPath)
{
    ShowNow();
    faerie_->FlyBySpline("Path", "Path");
    Write("splines.xml", "<Splines><spline name='Path' length='4'/></Splines>");
    faerie_->ReloadAnimations();
    ASSERT_EQ(faerie_->splines.count("Path"), 1u);
    EXPECT_FLOAT_EQ(faerie_->splines["Path"]->length, 4.0f);
    // The queued flight holds on to the old spline, so replacing the map entry neither frees nor
    // changes it.
    EXPECT_FLOAT_EQ(faerie_->queue.front().spline->length, 2.0f);
    // Three seconds are enough for the old path of 2 and too short for the new one of 4, which has
    // no points; x = 100 is the old path's end.
    Frames(30, 0.1f);
    EXPECT_NEAR(faerie_->position.x, 100.0f, 1e-3f);
}

}  // namespace

namespace {

// Once a fuzz finding: "nan" reads as a number, and a spline point of it put
// a flying faerie nowhere.
TEST_F(FaerieTest, SplinePointsThatAreNoNumbersAreSkipped)
{
    guitest::LogCapture log;
    Write("splines.xml", "<Splines><spline name='Hop' length='1'><point time='0' x='0' y='0'/>"
                         "<point time='0.5' x='nan' y='1'/><point time='1' x='10' y='inf'/>"
                         "<point time='1' x='20' y='0'/></spline></Splines>");
    faerie_->Init("air.xml");
    // Two of the four points are bad, one for its x and one for its y, yet one line covers the
    // whole spline. Left are (0, 0) at time 0 and (20, 0) at time 1.
    EXPECT_EQ(log.Count("Faerie spline Hop in splines.xml: points that are no numbers are skipped"), 1);
    ShowNow();
    faerie_->FlyBySpline("Hop", "Hop");
    faerie_->AddAnimAction("Hop", 1.0f, 1);
    // The check runs in each frame, because a bad middle point could spoil a few frames and still
    // leave the final position right. The three seconds cover the flight and the hop after it.
    for (int i = 0; i < 30; ++i) {
        Frame(0.1f);
        ASSERT_TRUE(std::isfinite(faerie_->position.x) && std::isfinite(faerie_->position.y)) << i;
        // Hop is also the name of an animation, and such a spline gives its points to that
        // animation too, from where a bad one could reach the skeleton's offset.
        ASSERT_TRUE(std::isfinite(faerie_->skeleton.xOffset));
    }
    EXPECT_NEAR(faerie_->position.x, 20.0f + 40.0f, 1e-3f) << "the flight, then the hop's own offset";
}

}  // namespace
