/*
 * Checks how long an effect lives when a container starts it, an observer advances it and its
 * owner's draws keep it going. The start counts as a first draw; an update that finds no draw
 * since the last one retires a finite effect and freezes an endless one. Containers delete nothing
 * themselves: killed or orphaned effects go at the observer's next update, or wait there while the
 * application loads. Emitter counts tell deleted effects from merely retired ones. The last test
 * drives wrappers through their lists instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Application.h"
#include "foundation/Log.h"
#include "gui/ControllerManager.h"
#include "gui/Widget.h"
#include "gui/WidgetEffects.h"
#include "effects_support.h"
#include "particles/ParticleEffectWrapper.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

using effectstest::Count;
using effectstest::EmitterOf;

namespace {

// observer_ is a fixture member, so it outlives the containers local to a test body and can still
// retire their effects in TearDown.
class Owners : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        folder_ = std::make_unique<effectstest::WorkFolder>();
        effectstest::MakePrototypes();
        Count() = effectstest::Counters{};
        Count().alive = 2; // the prototypes' emitters
    }
    void TearDown() override
    {
        // Settling comes first, while the device and the work folder still exist.
        Settle();
        folder_.reset();
        DeviceTest::TearDown();
    }
    // Retires whatever is left of a test.
    void Settle()
    {
        // The first update may only use up the draw that came with an effect's start; the second
        // then finds the effect undrawn.
        observer_.Update(0.0f);
        observer_.Update(0.0f);
    }
    // The two prototype emitters are subtracted only while the library has entries; with an empty
    // library the count is taken as it is.
    int Running() const { return Count().alive - (EffectLibrary::Instance().Count() ? 2 : 0); }

    std::unique_ptr<effectstest::WorkFolder> folder_;
    Core::EffectObserver observer_;
};

TEST_F(Owners, FiniteEffectOfAHiddenOwnerRetiresAtTheSecondUpdate)
{
    EffectsContainer owner(observer_);
    ParticleEffect* effect = owner.AddEffect("Burst");
    owner.Draw(); // the frame of its start
    observer_.Update(0.1f);
    EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.1f);
    EXPECT_EQ(observer_.LiveCount(), 1u);
    // Hidden from now on: not drawn between two updates.
    observer_.Update(0.1f);
    EXPECT_EQ(observer_.LiveCount(), 0u);
    EXPECT_FALSE(owner.HasEffects());
    EXPECT_EQ(Running(), 0);
}

TEST_F(Owners, EndlessEffectFreezesAndResumes)
{
    EffectsContainer owner(observer_);
    ParticleEffect* effect = owner.AddEffect("Glow");
    observer_.Update(0.25f); // started drawn
    // These updates come without a draw, so the clock stays at 0.25 instead of gaining 5 seconds.
    // One draw then buys one step: 0.25 + 0.5 = 0.75.
    for (int i = 0; i < 5; ++i)
        observer_.Update(1.0f);
    EXPECT_TRUE(owner.IsAlive(effect));
    EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.25f);
    owner.Draw();
    observer_.Update(0.5f);
    EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.75f);
}

TEST_F(Owners, DestroyedOwnersEffectsGoAtTheNextUpdate)
{
    {
        EffectsContainer owner(observer_);
        owner.AddEffect("Glow");
        owner.AddEffect("Burst");
        EXPECT_EQ(Running(), 2);
    }
    EXPECT_EQ(Running(), 2) << "nothing is deleted by the container";
    // Glow is endless and would merely freeze if its owner still existed; without an owner it goes
    // too.
    observer_.Update(0.1f);
    EXPECT_EQ(Running(), 0);
    EXPECT_EQ(observer_.LiveCount(), 0u);
}

TEST_F(Owners, KilledEffectsAreDrawnOnceMore)
{
    EffectsContainer owner(observer_);
    owner.AddEffect("Glow");
    owner.AddEffect("Burst");
    owner.KillAll();
    owner.Draw();
    EXPECT_EQ(Count().draws, 2);
    observer_.Update(0.1f);
    EXPECT_FALSE(owner.HasEffects());
    owner.Draw();
    EXPECT_EQ(Count().draws, 2);
}

TEST_F(Owners, PausedEffectStaysWhileDrawn)
{
    EffectsContainer owner(observer_);
    ParticleEffect* effect = owner.AddEffect("Burst");
    effect->Pause();
    // The draw before each update keeps the finite effect from being retired as hidden, while the
    // pause holds its clock at 0.
    for (int i = 0; i < 5; ++i) {
        owner.Draw();
        observer_.Update(0.5f);
    }
    EXPECT_TRUE(owner.IsAlive(effect));
    EXPECT_EQ(EmitterOf(effect).Time(), 0.0f);
    owner.UnpauseAll();
    owner.Draw();
    observer_.Update(2.0f);
    EXPECT_FALSE(owner.IsAlive(effect)) << "finished and retired";
}

TEST_F(Owners, DeletesWaitWhileTheApplicationLoads)
{
    Core::Application application(false, nullptr);
    ASSERT_TRUE(application.IsLoading());
    {
        EffectsContainer owner(observer_);
        owner.AddEffect("Burst");
        owner.AddEffect("Glow");
        owner.KillAll();
        observer_.Update(0.1f);
    }
    // The effects are retired but not deleted: they move from the live list to the deferred one,
    // and their emitters still count until the first update after loading ends.
    EXPECT_EQ(observer_.LiveCount(), 0u);
    EXPECT_EQ(observer_.DeferredCount(), 2u);
    EXPECT_EQ(Running(), 2);
    application.FinishLoading();
    observer_.Update(0.1f);
    EXPECT_EQ(observer_.DeferredCount(), 0u);
    EXPECT_EQ(Running(), 0);
}

TEST_F(Owners, IsAliveOnlyForOwnRunningEffects)
{
    EffectsContainer a(observer_), b(observer_);
    ParticleEffect* mine = a.AddEffect("Glow");
    ParticleEffect* finished = a.AddEffect("Empty"); // finished at its reset
    ParticleEffect* theirs = b.AddEffect("Glow");
    EXPECT_TRUE(a.IsAlive(mine));
    EXPECT_FALSE(a.IsAlive(theirs));
    EXPECT_FALSE(a.IsAlive(finished));
    EXPECT_FALSE(a.IsAlive(nullptr));
    a.KillAll();
    observer_.Update(0.0f);
    // By now the effect behind this pointer is retired, so IsAlive has to look the address up
    // rather than read through it.
    EXPECT_FALSE(a.IsAlive(mine));
}

TEST_F(Owners, MissingNameGivesAnEffectThatRetiresAtOnce)
{
    EffectsContainer owner(observer_);
    ParticleEffect* effect = owner.AddEffect("Nope");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->finished);
    EXPECT_EQ(effect->name, "Nope");
    observer_.Update(0.0f);
    EXPECT_FALSE(owner.HasEffects());
}

TEST_F(Owners, WidgetsDrawTheirEffectsAtTheirPosition)
{
    // The maker is global and captures this fixture, so it is reset below before observer_ goes.
    GUI::SetWidgetEffectsMaker([this] { return std::make_unique<EffectsContainer>(observer_); });
    {
        GUI::Widget widget("w");
        ParticleEffect* effect = widget.AddEffect("Glow");
        ASSERT_NE(effect, nullptr);
        widget.DrawTree();
        observer_.Update(0.5f);
        observer_.Update(0.5f);
        EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.5f);
        widget.setVisible(false);
        // A hidden widget passes no draw on to its effects: the third update adds nothing to 0.5
        // and the draw count stays 1.
        widget.DrawTree();
        observer_.Update(0.5f);
        EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.5f);
        EXPECT_EQ(Count().draws, 1);
    }
    GUI::SetWidgetEffectsMaker(nullptr);
    observer_.Update(0.0f);
    EXPECT_EQ(Running(), 0);
}

TEST_F(Owners, TheGlobalObserverSurvivesKillsAndClear)
{
    Core::ControllerManager manager;
    manager.addUnownedController(&Core::effectObserver);
    EffectsContainer owner; // on the global observer
    owner.AddEffect("Glow");
    manager.Update(0.1f);
    manager.KillController("EffectObserver");
    manager.Update(0.1f);
    manager.Clear();
    EXPECT_EQ(Core::effectObserver.name, "EffectObserver");
    EXPECT_EQ(Core::effectObserver.LiveCount(), 1u);
    owner.KillAll();
    // After Clear the manager no longer drives the observer, so it is updated directly. This also
    // leaves the global observer empty for other tests.
    Core::effectObserver.Update(0.0f);
    EXPECT_EQ(Core::effectObserver.LiveCount(), 0u);
}

TEST_F(Owners, WrappersAndTheirLists)
{
    EffectList list;
    // The shared pointer kept here lets the burst be used after the list has dropped it.
    std::shared_ptr<ParticleEffectWrapper> burst = EffectList_Add(list, "Burst", FPoint(10.0f, 0.0f));
    EffectList_Add(list, "Glow", FPoint(0.0f, 0.0f));
    EXPECT_EQ(EmitterOf(burst->GetEffect()).X(), 10.0f);
    EffectList_Update(list, 0.5f);
    EXPECT_EQ(list.size(), 2u);
    EffectList_Update(list, 0.5f); // the burst ends in this very update
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(burst->IsFinished());

    // A finished one restarts where it last was.
    burst->SetPosition(FPoint(30.0f, 0.0f)); // ignored: finished
    burst->Restart();
    EXPECT_FALSE(burst->IsFinished());
    burst->GetEffect()->Draw();
    EXPECT_EQ(EmitterOf(burst->GetEffect()).X(), 10.0f);
    // A running one first goes back to the stored position.
    burst->SetPosition(FPoint(50.0f, 0.0f));
    burst->Update(0.25f);
    // Moving a running effect does not change the stored position, so the restart goes to 10 and
    // not 50, and the clock returns from 0.25 to 0.
    burst->Restart();
    burst->Draw();
    EXPECT_EQ(EmitterOf(burst->GetEffect()).X(), 10.0f);
    EXPECT_EQ(EmitterOf(burst->GetEffect()).Time(), 0.0f);

    EXPECT_TRUE(ParticleEffectWrapper().IsFinished());
    EXPECT_TRUE(ParticleEffectWrapper("Nope", FPoint()).IsFinished());
    EffectList_KillAll(list);
    EffectList_Update(list, 0.0f);
    EXPECT_TRUE(list.empty());
}

} // namespace
