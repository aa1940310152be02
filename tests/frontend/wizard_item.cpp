// The main menu's wizard: his states, sleep and snores, waking, the hat and
// nose routines, the intro, the speech queue, the hat tips and the scripts'
// "WizardEvent", over a store written here, a recording sound interface and
// a menu that is idle while its layer is on top.

#include "frontend/MainMenuFixture.h"

#include <set>

#include "app/LuaRuntime.h"
#include "foundation/files_fixture.h"
#include "foundation/foundation_bindings.h"
#include "game/frontend/WizardItem.h"
#include "render/ResourceManagerImpl.h"

namespace {

using Menu::WizardItem;

// Stands in for the sound system and notes what the wizard asks of it. Time does not pass here: a
// sample plays until a test removes its channel from the playing set, so the tests decide when a
// snore is over.
class WizardSounds : public WizardItem::Sound {
public:
    // Channels are numbered from 1 in the order of the calls, so channel n is played[n - 1].
    int PlaySample(const std::string& name) override
    {
        played.push_back(name);
        playing.insert(int(played.size()));
        return int(played.size());
    }
    // Notes the fade but leaves the channel playing. Every fade has to go down to silence.
    void FadeSample(int channel, float seconds, float volume) override
    {
        fades.push_back({channel, seconds});
        EXPECT_EQ(volume, 0.0f);
    }
    bool IsSamplePlaying(int channel) override { return playing.count(channel) != 0; }

    std::vector<std::string> played;
    std::set<int> playing;
    std::vector<std::pair<int, float>> fades;
};

// Collects the events as publisher:data; in one string, so a test can compare what was reported
// and in which order. Running it again empties the string.
const char* const kRecorder = R"(
wizard_calls = ''
function WizardEvent(m) wizard_calls = wizard_calls .. m:getPublisher() .. ':' .. m:getData() .. ';' end
)";

// Opaque only where tip 3 may be brushed at rest.
uint32_t TipPixels(int x, int y) { return x >= 30 && x <= 83 && y >= 145 && y <= 236 ? 0xFFFFFFFFu : 0u; }
// At five times its size the clear half of the aura starts at item x 20 * 5 = 100.
uint32_t LeftOpaque(int x, int) { return x < 20 ? 0xFFFFFFFFu : 0u; }

// Makes a track that runs from 0 to the end value over its length in seconds.
std::string Track(const std::string& name, float length, float end, bool loop = false)
{
    return "<Spline name='" + name + "' length='" + std::to_string(length) + "'" + (loop ? " loop='true'" : "") +
           "><Key t='0' a='0'/><Key t='1' a='" + std::to_string(end) + "'/></Spline>";
}

// Every name he uses. Item space: the aura (40 x 40, left half opaque, x 5)
// covers x 0..99 from the aura offset; the nose and the hat sit inside it,
// the tips outside.
std::string Store()
{
    std::string s = "<Store>"
                    "<Item group='head_and_hat'>"
                    "<Item group='hat'><Item texture='MainMenuWizardHat1'><Position x='60' y='10' z='3'/></Item>"
                    "<Item texture='MainMenuWizardHat2'><Position x='600' y='0'/></Item>"
                    "<Item texture='MainMenuWizardHat3'><Position x='400' y='0' m='50' n='150'/></Item></Item>"
                    "<Item texture='MainMenuWizardNose'><Position x='10' y='10' z='2'/></Item>"
                    "<Item group='MainMenuWizardUs1'/><Item group='MainMenuWizardUs2'/>"
                    "<Item group='MainMenuWizardBrow1'/><Item group='MainMenuWizardBrow2'/>"
                    "<Item group='MainMenuWizardEyes'><Position m='3' n='4'/></Item>"
                    "<Item effect='Wizard_Veki'/><Item effect='Wizard_Veki_Sleep' v='false'/>"
                    "<Item effect='Wizard_Veki_WakeUp' v='false'/><Item effect='Wizard_nos1' v='false'/>"
                    "<Item effect='Wizard_Shapka_Shadow' v='false'/></Item>"
                    "<Item group='mm_wizard_hand2'><Position x='7' y='0'/><Item group='MainMenuWizardPipe1'/></Item>"
                    "<Splines>";
    s += Track("head_going_sleep", 1.0f, 0.0f) + Track("hand2_going_sleep", 1.0f, 20.0f);
    s += Track("grumble_wakeup", 0.5f, 4.0f) + Track("grumble_talk", 0.5f, 3.0f);
    for (const char* name : {"hat_hit", "hat_hit_hand", "hat_hit_grumble", "hat_hit_brow", "hat_hit_eyes"})
        s += Track(name, 0.5f, 2.0f);
    s += Track("intro_grumble_big", 1.0f, 5.0f) + Track("intro_brow", 1.0f, 1.0f);
    // Both loops end at 0, so they run without turning the pipe or the head, and the points the
    // tests press stay where the store puts them.
    s += Track("pipe1_angle", 2.0f, 0.0f, true) + Track("head_angle", 2.0f, 0.0f, true);
    return s + "</Splines></Store>";
}

// Sets up a wizard beside an idle menu. Make loads him from a store, Update moves his timers,
// messages and presses drive him, and the results are read from his fields, the recorded sounds
// and the script's string.
class Wizard : public mainmenutest::MainMenuTest {
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        // The Lua state outlives a test, so it is created and given its classes once. The recorder
        // below runs for every test to start with an empty string.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        Lua_DoString(kRecorder);
        sounds_ = std::make_shared<WizardSounds>();
        WizardItem::SetSound(sounds_);
        WriteEffects(mainmenutest::MenuEffectXml("Wizard_Smoke_Pipe") + mainmenutest::MenuEffectXml("Wizard_Veki") +
                     mainmenutest::MenuEffectXml("Wizard_Veki_Sleep") +
                     mainmenutest::MenuEffectXml("Wizard_Veki_WakeUp") +
                     mainmenutest::MenuEffectXml("Wizard_nos1", false) +
                     mainmenutest::MenuEffectXml("Wizard_Shapka_Shadow", false) +
                     mainmenutest::MenuEffectXml("BookFlyEffect"));
        // The space at the end belongs to the name; without it another picture would be added.
        AddPicture("mm_wizard_aura ", 40, 40, LeftOpaque);
        AddPicture("MainMenuWizardNose", 20, 20);
        AddPicture("MainMenuWizardHat1", 20, 20);
        AddPicture("MainMenuWizardHat2", 20, 20);
        AddPicture("MainMenuWizardHat3", 100, 240, TipPixels);
        LoadTexts({{"WizA", "first words"}, {"WizB", "the second text, a longer one"}});
        info_->SetReadingFactor(1.0f);
        menu_ = MakeMenu();
        Core::screen.pushLayer("MainMenu");
        // A menu that is not idle makes him ignore presses and drop texts, so the tests would be
        // meaningless without this.
        ASSERT_TRUE(menu_->IsIdle());
    }
    void TearDown() override
    {
        // The wizard goes before the menu he points to. The sound interface is set for the class,
        // not for one wizard, so it is reset for the tests that follow.
        wizard_.reset();
        menu_.reset();
        WizardItem::SetSound(nullptr);
        MainMenuTest::TearDown();
    }

    // Writes a wizard file, loads it and returns the new wizard. He replaces the one from an
    // earlier call, so a reference to that one is no longer valid. Without a menu he counts as not
    // idle.
    WizardItem& Make(const std::string& store = Store(), bool withMenu = true,
                     const std::string& position = "x='100' y='100'", const std::string& aura = "x='0' y='0'")
    {
        Core::resourceManager.UploadGroup("stock");
        wizard_ = std::make_unique<WizardItem>();
        testsupport::WriteFile(dir_ / "wizard.xml", "<Wizard z='1' id='wizard'><Position " + position + "/>" +
                                                        store + "<aura_offset " + aura + "/></Wizard>");
        TiXmlDocument doc;
        EXPECT_TRUE(doc.LoadFile((dir_ / "wizard.xml").c_str()));
        wizard_->Load(doc.RootElement());
        if (withMenu)
            wizard_->SetMainMenu(menu_.get());
        return *wizard_;
    }
    // Taking the text also empties it, so a second call returns only what was reported since the
    // first.
    static std::string Calls() { return mainmenutest::TakeScriptText("wizard_calls"); }
    // Seconds of frames until the state is reached; -1 when it is not within the limit.
    float RunUntil(int state, float limit, float dt = 0.05f)
    {
        // The state is looked at before the frame, so a state already reached gives 0. Times are
        // multiples of dt, and the tests allow one frame of error around their limits.
        for (float t = 0.0f; t < limit; t += dt) {
            if (wizard_->GetState() == state)
                return t;
            wizard_->Update(dt);
        }
        // The loop leaves after an Update whose result it has not looked at, so the state is
        // checked once more.
        return wizard_->GetState() == state ? limit : -1.0f;
    }
    void Run(float seconds, float dt = 0.05f)
    {
        // Adding up 0.05 in floats can make the number of frames differ by one, so the tests keep
        // away from exact times.
        for (float t = 0.0f; t < seconds; t += dt)
            wizard_->Update(dt);
    }
    static Message ShowText(const std::string& id, float delay)
    {
        Message m("WizardShowText", id);
        m.getVariables().setPoint("pos", IPoint(300, 200));
        m.getVariables().setFloat("delay", delay);
        return m;
    }
    // The part has to exist in the store, as the result of the look-up is used without a check.
    bool Visible(const char* name) { return wizard_->Store().FindItem(name)->visible; }

    std::shared_ptr<WizardSounds> sounds_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<WizardItem> wizard_;
};

TEST_F(Wizard, LoadingPutsHimAwakeWithTimersArmedAndThePipeSmoking)
{
    WizardItem& w = Make();
    EXPECT_EQ(w.GetState(), WizardItem::kAwake);
    // A running timer holds a negative number and climbs to 0. The value 1 marks the two that are
    // not running, as no text is waiting or being read.
    EXPECT_EQ(w.talkTimer, 1.0f);
    EXPECT_EQ(w.delayTimer, 1.0f);
    EXPECT_FALSE(w.IsTextPending());
    EXPECT_GE(w.userTimer, -35.0f);
    EXPECT_LT(w.userTimer, -25.0f);
    EXPECT_LE(w.snoreTimer, -10.0f);
    EXPECT_GT(w.snoreTimer, -20.0f);
    EXPECT_TRUE(w.smoke[0].IsPlaying());
    EXPECT_FALSE(w.smoke[1].IsPlaying());
    // The pipe's mouth: (153, 200) in the hand, which sits at (7, 0).
    EXPECT_EQ(w.smoke[0].position, FPoint(160.0f, 200.0f));
    EXPECT_FALSE(w.Bubble().IsVisible());
    EXPECT_TRUE(w.Store().FindTrack("head_angle")->IsRunning());
}

TEST_F(Wizard, TheMenuHandsHimItselfWhenItLoadsItsItems)
{
    WriteItems("<Wizard z='1' id='wizard'>" + Store() + "</Wizard>");
    auto menu = MakeMenu();
    auto* wizard = dynamic_cast<WizardItem*>(menu->GetWizard());
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetMainMenu(), menu.get());
    // At 0 the timer cannot pass for a fresh one, so the check below shows that the message went
    // from the menu to the wizard and reset it.
    wizard->userTimer = 0.0f;
    menu->AcceptMessage(Message("WizardResetTimer"));
    EXPECT_LT(wizard->userTimer, -24.0f) << "the menu's messages reach him";
}

TEST_F(Wizard, TheFirstSleepComesAfter5To15SecondsAndLaterOnes10To20AfterHeIsAwake)
{
    for (int seed = 1; seed <= 4; ++seed) {
        // Several seeds try several random delays, and a fixed seed makes a failure repeatable.
        math::SeedRand(seed);
        WizardItem& w = Make();
        // Keeps the user timer from ending during the test, as its end would wake him.
        w.userTimer = -1000.0f;
        const float first = RunUntil(WizardItem::kAsleep, 20.0f);
        // The range is 5 to 15 s, widened by one frame of 0.05 s at both ends.
        EXPECT_GE(first, 4.95f);
        EXPECT_LE(first, 15.05f);
        EXPECT_FALSE(Visible("Wizard_Veki"));
        EXPECT_TRUE(Visible("Wizard_Veki_Sleep"));
        EXPECT_TRUE(w.Store().FindTrack("head_going_sleep")->IsRunning());
        Run(3.0f);
        EXPECT_EQ(w.GetState(), WizardItem::kAsleep) << "asleep he does not count down";
        // The press lies far outside him: asleep, he does not ask where it falls.
        w.MouseDown(IPoint(-500, -500));
        EXPECT_EQ(w.GetState(), WizardItem::kWakingUp);
        ASSERT_GE(RunUntil(WizardItem::kAwake, 5.0f), 0.0f);
        EXPECT_FALSE(Visible("Wizard_Veki")) << "the waking lids stay in its place";
        EXPECT_TRUE(Visible("Wizard_Veki_WakeUp"));
        EXPECT_FALSE(Visible("Wizard_Veki_Sleep"));
        // A track's speed scales its frame time, so it has to be 1 when he is awake or his next
        // falling asleep would run at another pace.
        EXPECT_EQ(w.Store().FindTrack("head_going_sleep")->speed, 1.0f);
        const float later = RunUntil(WizardItem::kAsleep, 25.0f);
        EXPECT_GE(later, 9.95f);
        EXPECT_LE(later, 20.05f);
    }
}

TEST_F(Wizard, AsleepHeSnoresAndAPressAnywhereWakesHimWithAGrumble)
{
    WizardItem& w = Make();
    w.userTimer = -1000.0f;
    ASSERT_GE(RunUntil(WizardItem::kAsleep, 20.0f), 0.0f);
    // Longer than the longest first delay of 10 s, so the snore must have come.
    Run(10.5f);
    ASSERT_EQ(sounds_->played.size(), 1u) << "a snore within 2 to 10 s";
    const std::string snore = sounds_->played[0];
    EXPECT_TRUE(snore == "wizard_1" || snore == "wizard_2" || snore == "wizard_3") << snore;
    EXPECT_EQ(w.snoreChannel, 1);
    // The recorder keeps channel 1 playing, which holds back the next snore for as long as the
    // test likes.
    Run(20.0f);
    EXPECT_EQ(sounds_->played.size(), 1u) << "no second snore while the first plays";
    sounds_->playing.clear();
    Run(16.0f);
    EXPECT_EQ(sounds_->played.size(), 2u) << "the next one 5 to 15 s after the first";
    // He wakes, but the press is not taken and is left for others.
    EXPECT_FALSE(w.MouseDown(IPoint(5000, -300)));
    EXPECT_EQ(w.GetState(), WizardItem::kWakingUp);
    ASSERT_EQ(sounds_->played.size(), 3u);
    // The grumbles draw on wizard_4 where the snores have wizard_3, so the two sets are not the
    // same.
    const std::string grumble = sounds_->played[2];
    EXPECT_TRUE(grumble == "wizard_1" || grumble == "wizard_2" || grumble == "wizard_4") << grumble;
    // The second snore is on channel 2 and is faded out over 0.3 s. The grumble on channel 3 gets
    // its own, longer fade as soon as it starts.
    ASSERT_EQ(sounds_->fades.size(), 2u);
    EXPECT_EQ(sounds_->fades[0], std::make_pair(2, 0.3f)) << "the snore fades";
    EXPECT_EQ(sounds_->fades[1].first, 3);
    EXPECT_GE(sounds_->fades[1].second, 0.9f);
    EXPECT_LT(sounds_->fades[1].second, 1.3f);
    EXPECT_EQ(w.snoreChannel, -1);
    EXPECT_EQ(Calls(), "") << "outside his aura nothing is reported";
}

TEST_F(Wizard, NotIdleHeIgnoresPressesDropsTextsAndDoesNotSnore)
{
    // With no menu set he is not idle.
    WizardItem& w = Make(Store(), false);
    EXPECT_FALSE(w.MouseDown(IPoint(110, 110)));
    w.AcceptMessage(ShowText("WizA", 0.0f));
    EXPECT_TRUE(w.Queue().empty());
    w.userTimer = -1000.0f;
    // Falling asleep does not depend on the menu; only the sound, the presses and the texts do.
    ASSERT_GE(RunUntil(WizardItem::kAsleep, 20.0f), 0.0f);
    Run(30.0f);
    EXPECT_TRUE(sounds_->played.empty());
    EXPECT_EQ(Calls(), "");

    // A text whose delay ends while the menu is busy empties the queue.
    w.SetMainMenu(menu_.get());
    w.AcceptMessage(ShowText("WizA", 0.5f));
    w.AcceptMessage(ShowText("WizB", 0.5f));
    // The frame takes a text from the queue and starts its delay while the menu is still idle.
    w.Update(0.05f);
    EXPECT_TRUE(w.IsTextPending());
    testsupport::WriteFile(dir_ / "other_layer.xml", "<Layers><Layer name='Other'/></Layers>");
    Core::gui.LoadLayers("other_layer.xml");
    // Another layer on top ends the menu's idleness, before the delay of 0.5 s is over.
    Core::screen.pushLayer("Other");
    ASSERT_FALSE(menu_->IsIdle());
    Run(1.0f);
    EXPECT_FALSE(w.IsTextPending());
    EXPECT_TRUE(w.Queue().empty());
    EXPECT_FALSE(w.Bubble().IsVisible());
}

TEST_F(Wizard, PressesOnHisAuraReportOnOrOffAndAShownBubbleIsClosedAndTaken)
{
    WizardItem& w = Make();
    w.userTimer = -1000.0f;
    // The point is item (150, 50), which at a fifth of the size is aura pixel (30, 10), in the
    // clear half.
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 150, 150))) << "the aura's clear half";
    EXPECT_EQ(Calls(), "");
    // Item (95, 50) is aura pixel (19, 10), still opaque, and lies beside the hat and the nose, so
    // no routine starts. The press is reported but not taken.
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 95, 150)));
    EXPECT_EQ(Calls(), "OnClick:Off;");

    w.AcceptMessage(ShowText("WizA", 0.2f));
    w.Update(0.05f);
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 95, 150)));
    // On stands for a text that is shown or still waiting out its delay, Off for none.
    EXPECT_EQ(Calls(), "OnClick:On;") << "a pending text counts";
    Run(1.0f);
    ASSERT_TRUE(w.Bubble().IsShown());
    EXPECT_EQ(w.Bubble().GetAnchor(), IPoint(300, 200));
    EXPECT_EQ(w.Bubble().GetSide(), SpeechWindow::AboveAnchor);
    EXPECT_EQ(w.GetText(), Core::resourceManager.GetSharedText("WizA").get());
    // Only with the bubble open does he take the press, and then it fades the bubble out.
    EXPECT_TRUE(w.MouseDown(IPoint(100 + 95, 150)));
    EXPECT_EQ(Calls(), "OnClick:On;");
    EXPECT_EQ(w.Bubble().GetState(), SpeechWindow::Disappearing);
    EXPECT_EQ(w.GetState(), WizardItem::kAwake) << "the taken press starts nothing else";
}

TEST_F(Wizard, TheBubbleClosesAfterTheReadingTimeWhileHeTalks)
{
    WizardItem& w = Make();
    w.userTimer = -1000.0f;
    w.AcceptMessage(ShowText("WizA", 0.0f));
    w.Update(0.05f);
    // With no delay the text starts in this first frame, and its reading time is the negative
    // start of the talk timer.
    const float reading = -w.talkTimer;
    EXPECT_GT(reading, 0.5f);
    Run(0.6f);
    ASSERT_TRUE(w.Bubble().IsShown());
    EXPECT_TRUE(w.Store().FindTrack("grumble_talk")->IsRunning());
    EXPECT_NE(w.Store().FindItem("MainMenuWizardUs1")->angle, 0.0f) << "the moustache moves";
    // Together with the 0.6 s before, this passes the end of the reading time.
    Run(reading);
    EXPECT_FALSE(w.Bubble().IsShown());
    EXPECT_FALSE(w.Store().FindTrack("grumble_talk")->IsRunning());
}

TEST_F(Wizard, TwoTextsInOneFrameShowOnlyTheSecond)
{
    WizardItem& w = Make();
    w.AcceptMessage(ShowText("WizA", 1.0f));
    w.AcceptMessage(ShowText("WizB", 1.0f));
    // Both messages are taken up within these two frames, long before the first text's delay of 1
    // s is over, so the second replaces it while it is still waiting.
    w.Update(0.05f);
    w.Update(0.05f);
    EXPECT_TRUE(w.Queue().empty());
    Run(1.5f);
    ASSERT_TRUE(w.Bubble().IsShown());
    EXPECT_EQ(w.GetText(), Core::resourceManager.GetSharedText("WizB").get());
}

TEST_F(Wizard, HideTextNowClosesWithoutAFadeAndOtherDataFades)
{
    for (const std::string data : {"now", "soon"}) {
        WizardItem& w = Make();
        w.AcceptMessage(ShowText("WizA", 0.0f));
        Run(0.6f);
        ASSERT_TRUE(w.Bubble().IsShown());
        // Set to 0 so that the reset by the message can be seen.
        w.userTimer = 0.0f;
        w.AcceptMessage(Message("WizardHideText", data));
        EXPECT_EQ(w.Bubble().GetState(), data == "now" ? SpeechWindow::Hidden : SpeechWindow::Disappearing);
        EXPECT_LT(w.userTimer, -25.0f) << "the timer is reset";
        // Drawing has to work with a hidden bubble as well as with a fading one.
        w.Draw();
    }
}

TEST_F(Wizard, ClearingTheTextTablesWhileTheBubbleShowsLeavesItsTextAlive)
{
    WizardItem& w = Make();
    w.AcceptMessage(ShowText("WizB", 0.0f));
    Run(0.6f);
    ASSERT_TRUE(w.Bubble().IsShown());
    // Drops the tables' own hold on the texts. The wizard has to share ownership of the one he
    // shows, or the drawing below would read freed memory.
    Core::resourceManager.ClearTexts();
    w.Update(0.05f);
    w.Draw();
    EXPECT_NE(w.GetText(), nullptr);
}

TEST_F(Wizard, TheUserTimerReportsWhileTheBubbleIsHiddenAndWakesASleeper)
{
    WizardItem& w = Make();
    // The timer starts between 25 and 35 s before its end, and he falls asleep within 15 s, so he
    // is sleeping when it ends.
    const float due = -w.userTimer;
    Run(due - 0.2f);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(w.GetState(), WizardItem::kAsleep) << "asleep by now";
    Run(0.4f);
    EXPECT_EQ(Calls(), "OnUserTimerEnd:;");
    EXPECT_EQ(w.GetState(), WizardItem::kWakingUp);
    // The timer starts anew by itself. The limit is -24 rather than -25 to leave room for the
    // frames run since then.
    EXPECT_LT(w.userTimer, -24.0f);
}

TEST_F(Wizard, TheIntroHoldsTheTimerReportsNothingAndSoundStopKeepsState6)
{
    WizardItem& w = Make();
    // Half a second from its end, the timer would report during the 5 s below if the intro did not
    // hold it.
    w.userTimer = -0.5f;
    w.AcceptMessage(Message("StartIntro"));
    EXPECT_EQ(w.GetState(), WizardItem::kIntro);
    w.AcceptMessage(Message("SoundIntro", "start"));
    EXPECT_TRUE(w.introVoice);
    // The point is on the opaque aura, where a press would be reported outside the intro.
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 95, 150)));
    Run(5.0f);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(w.userTimer, -0.5f);
    // The track is only 1 s long, so after 5 s it can still run only by being repeated.
    EXPECT_TRUE(w.Store().FindTrack("intro_grumble_big")->IsRunning()) << "the voice keeps him grumbling";
    w.AcceptMessage(Message("SoundIntro", "stop"));
    EXPECT_FALSE(w.introVoice);
    // The end of the voice stops the tracks and resets the timer, but he leaves the intro only
    // with StopIntro.
    EXPECT_EQ(w.GetState(), WizardItem::kIntro);
    EXPECT_FALSE(w.Store().FindTrack("intro_grumble_big")->IsRunning());
    EXPECT_FALSE(w.Store().FindTrack("intro_brow")->IsRunning());
    EXPECT_LT(w.userTimer, -24.0f);
    w.AcceptMessage(Message("StopIntro"));
    EXPECT_EQ(w.GetState(), WizardItem::kAwake);
}

TEST_F(Wizard, TheFirstIntroGrumblesTwiceAndEndsWithoutTheVoice)
{
    WizardItem& w = Make();
    w.AcceptMessage(Message("StartIntro"));
    Menu::MixedCoreTrack* grumble = w.Store().FindTrack("intro_grumble_big");
    // The track lasts 1 s, so at 1.1 s it is in its second run, and at 2.2 s that is over as well.
    Run(1.1f);
    EXPECT_TRUE(grumble->IsRunning()) << "the extra repeat";
    Run(1.1f);
    EXPECT_FALSE(grumble->IsRunning());
    // A track that ran out would be finished; one that was stopped is not.
    EXPECT_FALSE(grumble->IsFinished()) << "stopped by the intro's end";
    EXPECT_EQ(w.GetState(), WizardItem::kIntro);
    // A later intro has no extra repeat.
    w.AcceptMessage(Message("StartIntro"));
    Run(1.1f);
    EXPECT_FALSE(grumble->IsRunning());
}

TEST_F(Wizard, TheHatAndTheNoseStartTheirRoutines)
{
    WizardItem& w = Make();
    w.userTimer = -1000.0f;
    // Item (65, 15) lies inside the first hat picture, which covers 60 to 80 by 10 to 30.
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 65, 100 + 15)));
    EXPECT_EQ(w.GetState(), WizardItem::kHatHit);
    EXPECT_TRUE(Visible("Wizard_Shapka_Shadow"));
    // Half the length of the hat tracks, where their values are clearly not 0.
    w.Update(0.25f);
    EXPECT_NE(w.Store().FindItem("hat")->angle, 0.0f);
    EXPECT_EQ(w.Store().FindItem("MainMenuWizardEyes")->position.x, w.GetTrackValue("hat_hit_eyes"));
    ASSERT_GE(RunUntil(WizardItem::kAwake, 1.0f), 0.0f);

    // Item (15, 15) is on the nose, which covers 10 to 30 both ways. For the routine its picture
    // gives way to an effect and comes back at the end.
    EXPECT_FALSE(w.MouseDown(IPoint(100 + 15, 100 + 15)));
    EXPECT_EQ(w.GetState(), WizardItem::kNose);
    EXPECT_FALSE(Visible("MainMenuWizardNose"));
    EXPECT_TRUE(Visible("Wizard_nos1"));
    ASSERT_GE(RunUntil(WizardItem::kAwake, 2.0f), 0.0f);
    EXPECT_TRUE(Visible("MainMenuWizardNose"));
    EXPECT_FALSE(Visible("Wizard_nos1"));
}

TEST_F(Wizard, HisEyesFollowTheMouseByAUnitStep)
{
    WizardItem& w = Make();
    // The eyes' pivot (3, 4) lies at (103, 104) in the menu.
    w.MouseMove(IPoint(103 + 30, 104 + 40));
    // The way to the mouse is (30, 40) with length 50, so the step of length 1 is (0.6, 0.8). The
    // distance of the mouse does not matter, only its direction.
    EXPECT_NEAR(w.gaze.x, 0.6f, 1e-5f);
    EXPECT_NEAR(w.gaze.y, 0.8f, 1e-5f);
    EXPECT_EQ(w.Store().FindItem("MainMenuWizardEyes")->position, w.gaze);
}

TEST_F(Wizard, ABrushFarFromTip3sPivotPushesMoreAndTheSwingDiesOut)
{
    // Tip 3 lies at (400, 0) with its pivot at (50, 150): at rest its opaque
    // pixels are x 30..83, y 145..236.
    float pushes[2] = {};
    // Both points must be on opaque pixels of the tip: 50 + 2 = 52 and 50 + 32 = 82 are within its
    // columns 30 to 83.
    const float offsets[2] = {2.0f, 32.0f};
    for (int i = 0; i < 2; ++i) {
        WizardItem& w = Make();
        const int x = 100 + 400 + 50 + int(offsets[i]);
        w.MouseMove(IPoint(x, 100 + 150));
        EXPECT_EQ(w.tip3Velocity, 0.0f) << "the first move only notes the point";
        // Moves 2 pixels down, so the distances from the pivot are those of (2, 2) and (32, 2),
        // about 2.8 and 32.1. The pushes are about 0.03 and 0.34, and the second tip gets half of
        // that.
        w.MouseMove(IPoint(x, 100 + 152));
        pushes[i] = w.tip3Velocity;
        EXPECT_NEAR(w.tip2Velocity, w.tip3Velocity / 2.0f, 1e-5f);
    }
    // 1 per 95 pixels of distance from the pivot.
    EXPECT_NEAR(pushes[0], std::sqrt(2.0f * 2.0f + 4.0f) / 95.0f, 1e-5f);
    EXPECT_NEAR(pushes[1], std::sqrt(32.0f * 32.0f + 4.0f) / 95.0f, 1e-5f);

    WizardItem& w = Make();
    w.tip3Velocity = 6.0f;
    w.Update(0.05f);
    EXPECT_GT(w.tip3Angle, 0.0f);
    EXPECT_NE(w.Store().FindItem("MainMenuWizardHat3")->angle, 0.0f);
    w.userTimer = -1000.0f;
    float largest = 0.0f;
    // 20 s of frames, of which the last 5 s are measured. Taking the largest angle of that stretch
    // avoids judging the swing by a moment when it passes through 0.
    for (int i = 0; i < 400; ++i) {
        w.Update(0.05f);
        if (i >= 300)
            largest = std::max(largest, std::fabs(w.tip3Angle));
    }
    EXPECT_LT(largest, 0.5f);
    EXPECT_LT(std::fabs(w.tip3Velocity), 0.5f);
}

TEST_F(Wizard, AStoreWithoutHisNamesSkipsEachStepAndLogsEachNameOnce)
{
    files_test::LogCapture log;
    WizardItem& w = Make("<Store><Item group='other'/></Store>");
    // Three rounds of every kind of input would repeat each complaint if the names were not
    // remembered after the first miss.
    for (int i = 0; i < 3; ++i) {
        w.Update(0.1f);
        w.MouseMove(IPoint(150, 150));
        w.MouseDown(IPoint(150, 150));
        w.Draw();
    }
    w.AcceptMessage(Message("StartIntro"));
    w.Update(0.1f);
    EXPECT_EQ(log.Count("no part \"head_and_hat\""), 1);
    EXPECT_EQ(log.Count("no track \"pipe1_angle\""), 1);
    EXPECT_EQ(log.Count("no part \"MainMenuWizardHat3\""), 1);
}

TEST_F(Wizard, FarPositionsAndAuraOffsetsMissEveryPressAndBrush)
{
    // Differences of file values at the ends of int, done without wrapping.
    const struct {
        const char* position;
        const char* aura;
        IPoint point;
    } cases[] = {
        {"x='1' y='1'", "x='-2147483648' y='-2147483648'", IPoint(0, 0)},
        {"x='-2147483648' y='-2147483648'", "x='0' y='0'", IPoint(100, 100)},
        {"x='2147483647' y='2147483647'", "x='-2147483648' y='-2147483648'", IPoint(-10, -10)},
    };
    // In the second case 100 - (-2147483648) is 2147483748, more than an int holds. Wrapped, it
    // would become a negative position, and overflow of a signed int is undefined in C++ anyway.
    // The differences therefore need a wider type before they are compared with the aura and the
    // parts.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.aura);
        WizardItem& w = Make(Store(), true, c.position, c.aura);
        w.userTimer = -1000.0f;
        // The first move only sets the point to compare with; the second, 2 pixels lower, would
        // push the tip if it were hit.
        w.MouseMove(c.point);
        w.MouseMove(c.point + IPoint(0, 2));
        EXPECT_FALSE(w.MouseDown(c.point));
        EXPECT_EQ(Calls(), "") << "no press on the aura";
        EXPECT_EQ(w.GetState(), WizardItem::kAwake) << "no hat or nose hit";
        EXPECT_EQ(w.tip3Velocity, 0.0f);
    }
}

}  // namespace
