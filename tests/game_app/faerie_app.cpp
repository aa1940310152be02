// The faeries inside the game's application: made by its factory, reached by
// the layered scenes, the transitions and the field through their seams, and
// driven by scripts through the class "Faerie".

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "app/LuaRuntime.h"
#include "faerie/character_support.h"
#include "game/app/FaerieSeams.h"
#include "game/app/LoFaerie.h"
#include "game/app/MyApplication.h"
#include "game/field/FieldServices.h"
#include "game/state/GameInfo.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/ScreenImpl.h"
#include "gui/widget_support.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "render/device_fixture.h"

#include "lauxlib.h"

namespace {

// Builds the game's application on a real 800 by 600 window with a live Lua state, then reaches
// its faeries by name, through a layered scene's object, the transition hook, the field service
// and scripts. The faeries live and die with the application: they are there after SetUp and gone
// once app_ is reset. No main loop runs, so a test that needs time to pass marks the faerie as
// drawn and calls Update itself. SetUp goes from window to files, factory, application and script
// registrations, and TearDown drops the application before the GameInfo it holds by reference.
class FaerieApplication : public guitest::LayerFileTest {
protected:
    void SetUp() override
    {
        window_ = OpenDeviceWindow(800, 600);
        ASSERT_NE(window_, nullptr);
        LayerFileTest::SetUp();
        // Writes skel0.xml to skel3.xml: number 0 gets the skeleton itself, 1 to 3 the same
        // parameter text.
        for (int n = 0; n <= 3; ++n)
            WriteFile("skel" + std::to_string(n) + ".xml", n == 0 ? faerietest::kSkeleton0 : faerietest::kParam);
        WriteFile("anims.xml", faerietest::kAnimations);
        WriteFile("splines.xml", faerietest::kSplines);
        WriteFile("air.xml", faerietest::Description("air"));
        // The effect is named FaerieShow and has to be in the library before a faerie is shown
        // with a transition, or transitionEffect would have nothing to point to.
        WriteFile("effects.xml", "<Effects version='2'><Effect name='FaerieShow'><ParticleSystem name='p' "
                                 "numOfParticles='4' lifeInitial='1' startTime='2' emitterType='point'/></Effect>"
                                 "</Effects>");
        EffectLibrary::Instance().ReadXmlFile("effects.xml", "faerie-app");
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        // Goes before the application is made, because the application gets its faeries from this
        // factory and knows no other source for them.
        InstallFaerieFactory();
        app_ = std::make_unique<MyApplication>(*gameInfo_, false);
        app_->SetSaveTextureInfo(false);
        // The state must exist before the two registrations below, which put the classes and the
        // faerie globals into it. L is only a second name for Lua_MainState.
        Lua_CreateState();
        L = Lua_MainState;
        app_->RegisterScriptApi();
        app_->RegisterTypes();
    }
    void TearDown() override
    {
        // The layers go while the application is still there to serve them. After that comes the
        // application, and then the GameInfo it refers to.
        Core::screen.PopAllLayers();
        app_.reset();
        MyApplication::SetFaerieFactory(nullptr);
        gameInfo_.reset();
        EffectLibrary::Instance().Clear();
        LayerFileTest::TearDown();
        // Closed after the application, whose objects scripts may still refer to. Both global
        // pointers are then cleared, so that a later test does not find a closed state.
        lua_close(L);
        Lua_MainState = Lua_CurrentState = nullptr;
        CloseDeviceWindow(window_);
    }

    // Runs a chunk and gives back an empty string on success, otherwise Lua's error message.
    // Comparing the result with "" therefore prints the script's own message when a test fails.
    // The message is copied before the pop, since Lua may free the string once it is off the
    // stack.
    std::string Run(const std::string& chunk)
    {
        if (luaL_dostring(L, chunk.c_str()) == 0)
            return "";
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    // Looks her up anew at each call instead of keeping a pointer, which would dangle after app_
    // is reset.
    Faerie* Air() const { return Faerie::Find("air"); }

    std::unique_ptr<Platform::GLWindow> window_;
    lua_State* L = nullptr;
    std::unique_ptr<GameInfo> gameInfo_;
    std::unique_ptr<MyApplication> app_;
};

TEST_F(FaerieApplication, TheApplicationMakesTheFourFaeriesInItsOrderAndDropsThem)
{
    // The position in this list is the index GetFaerie takes: 0 is earth, 2 is air.
    const char* const elements[] = {"earth", "fire", "air", "water"};
    for (int i = 0; i < MyApplication::kFaerieCount; ++i) {
        ASSERT_NE(app_->GetFaerie(i), nullptr);
        EXPECT_EQ(app_->GetFaerie(i), Faerie::Find(elements[i]));
        EXPECT_EQ(app_->GetFaerie(i)->GetElement(), elements[i]);
    }
    // Air is the current faerie from the start; nothing in the test has chosen her.
    EXPECT_EQ(Faerie::GetCurrent(), Air());
    // Dropping the application must also clear the lookup by name, the scene's faerie and the
    // transition hook, as all three would otherwise lead to destroyed faeries. TearDown's second
    // reset of the empty pointer does nothing.
    app_.reset();
    EXPECT_EQ(Faerie::Find("air"), nullptr);
    EXPECT_EQ(GetSceneFaerie(), nullptr);
    EXPECT_FALSE(GetTransitionHooks().stopFaerieShowEffect);
}

TEST_F(FaerieApplication, ALayeredScenesFaerieDrawsTheCurrentFaerieWithoutHerWand)
{
    Air()->Init("air.xml");
    Air()->ShowFaerie(true, true);
    TiXmlDocument document;
    document.Parse("<Faerie name='f' x='10' y='20'/>");
    // Made straight from its XML element, without a layer around it, so the drawing below depends
    // on the object and the current faerie alone.
    LoFaerie object(*document.RootElement());
    // The wand has to be out beforehand, or finding it gone after Draw would prove nothing.
    ASSERT_TRUE(Air()->wandShown);
    object.Draw();
    EXPECT_FALSE(Air()->wandShown);
    EXPECT_TRUE(Air()->drawn);
}

TEST_F(FaerieApplication, TheTransitionsHookFinishesTheShowEffect)
{
    Air()->Init("air.xml");
    Air()->ShowFaerie(false, false);
    // Kept only to see that showing her did start an effect. It is not followed after the hook has
    // run, when the effect may be gone.
    ParticleEffect* effect = Air()->transitionEffect;
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(GetTransitionHooks().stopFaerieShowEffect);
    GetTransitionHooks().stopFaerieShowEffect();
    EXPECT_EQ(Air()->transitionEffect, nullptr);
    // Forgotten: later frames and a second call leave it alone.
    GetTransitionHooks().stopFaerieShowEffect();
    // Twelve frames of 0.1 make 1.2 seconds, in which both the effects and the faerie advance.
    // Setting drawn by hand stands in for the Draw call a real frame would make between updates.
    // She must still arrive at Shown without her effect.
    for (int i = 0; i < 12; ++i) {
        Core::effectObserver.Update(0.1f);
        Air()->drawn = true;
        Air()->Update(0.1f);
    }
    EXPECT_EQ(Air()->state, Faerie::Shown);
}

TEST_F(FaerieApplication, TheFieldAsksWhetherTheCurrentFaerieIsShownAndHidesHer)
{
    Air()->Init("air.xml");
    // The service is a function object, so it is checked for being set before it is called; the
    // object it returns is checked on its own.
    ASSERT_TRUE(FieldServices::Get().currentFaerie);
    FieldCurrentFaerie* current = FieldServices::Get().currentFaerie();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->IsShown());
    Air()->ShowFaerie(false, true);
    EXPECT_FALSE(current->IsShown()) << "appearing is not shown yet";
    // One second in ten frames is enough to finish appearing, and only then does IsShown turn
    // true.
    for (int i = 0; i < 10; ++i) {
        Air()->drawn = true;
        Air()->Update(0.1f);
    }
    EXPECT_TRUE(current->IsShown());
    // No Update follows, so this way of hiding has to reach Hidden at once, within the call.
    current->Hide(true, true);
    EXPECT_FALSE(current->IsShown());
    EXPECT_EQ(Air()->state, Faerie::Hidden);
    // The file is replaced by one without splines, so an empty container shows that
    // ReloadAnimations read it again and dropped the old entries.
    WriteFile("splines.xml", "<Splines/>");
    current->ReloadAnimations();
    EXPECT_TRUE(Air()->splines.empty());
}

TEST_F(FaerieApplication, ScriptsDriveTheFaerieThroughEveryGroupOfHerClass)
{
    // The whole script runs as one chunk: the first failing call or assert stops it, and its
    // message becomes the result. The Lua functions at the top are the ones the faerie calls back,
    // and they record each call in log, which the end of the test reads.
    ASSERT_EQ(Run(R"(
        assert(DebuggingFaerie() == true)
        log = {}
        function SetTutorialState(m) log[#log + 1] = 'state ' .. m:getPublisher() .. ' ' .. m:getData() end
        function SetCurrentTutorialState(m) log[#log + 1] = 'current ' .. m:getPublisher() end
        function CheckFaerieMouseDown(name) log[#log + 1] = 'press ' .. name return true end

        -- set-up
        air_faerie:StartInit('air.xml')
        air_faerie:EndInit()
        assert(earth_faerie and fire_faerie and water_faerie)
        -- visibility
        air_faerie:ShowFaerie(true, true)
        air_faerie:Hide(true, true)
        air_faerie:FakeShow(true, true)
        air_faerie:FakeHide(true, true)
        air_faerie:ShowRyushka(true, true)
        air_faerie:ShowBanka()
        air_faerie:HideBanka()
        air_faerie:SetVisibleWingsEffect(false)
        air_faerie:SetVisibleWingsEffectWithAlpha(true)
        -- drawing
        air_faerie:SetDrawShadow(true)
        air_faerie:SetDrawWandEffect(false)
        air_faerie:SetPosition(10.5, 20)
        local head = air_faerie:GetFaerieHeadPos()
        headX, headY = head.x, head.y
        -- the queue
        air_faerie:Wait(3)
        air_faerie:AddWait(0.5)
        air_faerie:AddShow(false, true)
        air_faerie:AddShowInPoint(true, true, IPoint(5, 6))
        air_faerie:FlyTo('Hop', IPoint(100, 50), 1.5)
        air_faerie:FlyToMirrored('Hop', IPoint(10, 50), 1)
        air_faerie:FlyBySpline('Path', 'Path')
        air_faerie:FlyBySplineMirrored('Path', 'Path')
        air_faerie:AddAnimAction('Blinks', 2, 3)
        air_faerie:AddAnimActionMirrored('Hop', 1, 1)
        air_faerie:AddHide(false, false)
        -- the messages
        air_faerie:AddStartMessageToLastAction(Message('show wand'))
        air_faerie:AddMessageToLastAction(Message('hide wand'), 0.5)
        air_faerie:AddEndMessageToLastAction(Message('stop move wings'))
        air_faerie:AcceptMessage(Message('hide wings'))
        air_faerie:SendMessageToQuestItem('nobody', 'hello')
        air_faerie:AddBankaAnimation('Shake')
        air_faerie:AddOpenBanka()
        -- the hints
        air_faerie:AddText('Hi', IPoint(1, 2), 0.25, 'right', 'Tut1', 'OK')
        air_faerie:AddTextFollow('Hi', IPoint(3, 4), 0.5, 'left', '', 'TIMER')
        air_faerie:AddTextToEnd('Hi', IPoint(5, 6), 'right_top', 'Tut2', 'NOBUTTONS')
        air_faerie:HideHint()
    )"), "");

    Faerie& f = *Air();
    EXPECT_EQ(f.name, "air");
    const FPoint head = f.GetHeadPosition();
    // A head at zero would make the comparison below pass for a point that was never filled in.
    EXPECT_NE(head.y, 0.0f);
    // Scripts get the head position as whole numbers, so the fraction is cut off here in the same
    // way before comparing.
    EXPECT_EQ(Run("assert(headX == " + std::to_string(int(head.x)) + " and headY == " + std::to_string(int(head.y)) +
                  ")"),
              "");
    // The fraction survives the way in from the script. The queued flights have not moved her,
    // since no Update has run.
    EXPECT_FLOAT_EQ(f.position.x, 10.5f);
    // The member has the opposite sense of the script call: SetDrawWandEffect(false) sets it to
    // true.
    EXPECT_TRUE(f.wandEffectSuppressed);
    EXPECT_TRUE(f.inJar);
    EXPECT_TRUE(f.leaveJar);
    EXPECT_FALSE(f.upperWings.loaded);
    // Ten entries, from AddWait to AddHide. Wait(3) leaves none behind, so entry 0 is the AddWait
    // with its 0.5, entry 3 the first FlyTo and entry 9 the AddHide.
    ASSERT_EQ(f.queue.size(), 10u);
    EXPECT_EQ(f.queue[0].kind, FaerieAction::Wait);
    EXPECT_FLOAT_EQ(f.queue[0].progress, 0.5f);
    EXPECT_FLOAT_EQ(f.queue[2].target.x, 5.0f);
    EXPECT_EQ(f.queue[3].kind, FaerieAction::FlyToPoint);
    EXPECT_FLOAT_EQ(f.queue[3].duration, 1.5f);
    EXPECT_TRUE(f.queue[4].mirrored);
    EXPECT_EQ(f.queue[5].splineName, "Path");
    // The script gave no time for the spline flight, so these 2 seconds are not one of its
    // arguments.
    EXPECT_FLOAT_EQ(f.queue[5].duration, 2.0f);
    // Of the arguments 2 and 3 the second is the repeat count; the 2 is not taken over as the
    // speed, which comes out as 1.
    EXPECT_FLOAT_EQ(f.queue[7].speed, 1.0f);
    EXPECT_EQ(f.queue[7].repeat, 3);
    EXPECT_TRUE(f.queue[8].mirrored);
    // AddHide was the last action queued, so the messages added after it hang on this entry.
    const FaerieAction& last = f.queue.back();
    EXPECT_EQ(last.kind, FaerieAction::Hide);
    // 'show wand' came first, and AddBankaAnimation then added its own message behind it.
    ASSERT_EQ(last.startMessages.size(), 2u);
    EXPECT_EQ(last.startMessages[1].getPublisher(), "add banka animation");
    // Kept in the order of adding, not of time: 'hide wand' at 0.5, the AddText hint at 0.25, the
    // following hint at 0.5.
    ASSERT_EQ(last.timedMessages.size(), 3u);
    const Message& hint = last.timedMessages[1].message;
    EXPECT_EQ(hint.getPublisher(), "show hint");
    EXPECT_EQ(hint.getData(), "Hi");
    EXPECT_EQ(hint.getVariables().getString("orient"), "right");
    EXPECT_EQ(hint.getVariables().getPoint("hintPos"), IPoint(1, 2));
    EXPECT_EQ(hint.getVariables().getString("newTutorialState"), "Tut1");
    EXPECT_EQ(hint.getVariables().getString("type"), "OK");
    EXPECT_FLOAT_EQ(last.timedMessages[1].time, 0.25f);
    Message follow = last.timedMessages[2].message;
    EXPECT_TRUE(follow.getVariables().getBool("Follow"));
    // 'stop move wings', then the message of AddOpenBanka, then the hint of AddTextToEnd.
    ASSERT_EQ(last.endMessages.size(), 3u);
    EXPECT_EQ(last.endMessages[1].getPublisher(), "add open banka");
    EXPECT_EQ(last.endMessages[2].getVariables().getString("type"), "NOBUTTONS");

    // A press reaches the script's answer.
    EXPECT_TRUE(f.MouseDown(IPoint(500, 500)));
    // The second argument of assert is the entry really found, so a failure shows it as the error
    // message.
    EXPECT_EQ(Run("assert(log[#log] == 'press air', log[#log])"), "");
    f.AcceptMessage(Message("Reset"));
    EXPECT_EQ(Run("assert(log[#log] == 'current air', log[#log])"), "");
    // Comes after the reset, and only has to run without a script error.
    EXPECT_EQ(Run("air_faerie:FastFinishAction()"), "");
}

}  // namespace
