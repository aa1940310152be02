#include "gui/ControllerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what happens to it in a shared journal; finishes after `lifetime`
// updates with dt > 0, or never for a negative lifetime.
class Probe : public IController
{
public:
    Probe(std::string name, std::vector<std::string>& journal, int lifetime = -1)
        : IController(std::move(name)), journal_(journal), lifetime_(lifetime)
    {
    }
    ~Probe() override { journal_.push_back(name + " deleted"); }

    void Update(float dt) override
    {
        journal_.push_back(name + " update " + std::to_string(static_cast<int>(dt * 1000)));
        if (dt > 0.0f)
            ++updates_;
        if (onUpdate)
            onUpdate();
    }
    bool IsFinished() override { return lifetime_ >= 0 && updates_ >= lifetime_; }

    std::function<void()> onUpdate;

private:
    std::vector<std::string>& journal_;
    int lifetime_;
    int updates_ = 0;
};

class ControllerManagerTest : public ::testing::Test
{
protected:
    Probe* Add(const std::string& name, int lifetime = -1)
    {
        auto probe = std::make_unique<Probe>(name, journal, lifetime);
        Probe* raw = probe.get();
        manager.addController(std::move(probe));
        return raw;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }

    std::vector<std::string> journal;
    Core::ControllerManager manager;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(ControllerManagerTest, AttachGivesUpdateZeroAndNameOperationsSeeOnlyActive)
{
    Add("a");
    EXPECT_TRUE(manager.HasPending());
    manager.KillController("a");  // not attached yet: not found
    manager.AttachPending();
    EXPECT_FALSE(manager.HasPending());
    EXPECT_EQ(Take(), (Lines{"a update 0"}));
    manager.Update(0.5f);
    EXPECT_EQ(Take(), (Lines{"a update 500"}));
}

TEST_F(ControllerManagerTest, FinishedFromTheStartGetsOnlyTheAttachUpdate)
{
    Add("done", 0);
    manager.AttachPending();
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"done update 0", "done deleted"}));
    EXPECT_EQ(manager.GetActiveCount(), 0u);
}

TEST_F(ControllerManagerTest, DeletedInThePassWhereItSaysSo)
{
    Add("once", 1);
    manager.AttachPending();
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"once update 0", "once update 100", "once deleted"}));
}

TEST_F(ControllerManagerTest, PausedIsAskedAndDeletedWhenFinished)
{
    Probe* paused = Add("p", 0);
    manager.AttachPending();
    Take();
    manager.PauseController("p");
    EXPECT_TRUE(paused->paused);
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"p deleted"}));

    Add("q");
    manager.AttachPending();
    manager.PauseController("q");
    manager.Update(0.1f);
    manager.ResumeController("q");
    manager.Update(0.2f);
    EXPECT_EQ(Take(), (Lines{"q update 0", "q update 200"}));
}

TEST_F(ControllerManagerTest, KillByNameFinishesEveryControllerOfThatName)
{
    Add("twin");
    Add("other");
    Add("twin");
    manager.AttachPending();
    Take();
    manager.KillController("twin");
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"twin deleted", "twin deleted", "other update 100"}));
}

TEST_F(ControllerManagerTest, KillDuringThePassByAnEarlierControllerStaysKilled)
{
    Probe* killer = Add("killer");
    Add("victim");
    manager.AttachPending();
    Take();
    killer->onUpdate = [this] { manager.KillController("victim"); };
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"killer update 100", "victim deleted"}));
}

TEST_F(ControllerManagerTest, NestedUpdateFromAControllerReturnsAtOnce)
{
    Probe* resetter = Add("resetter");
    Add("doomed");
    manager.AttachPending();
    Take();
    resetter->onUpdate = [this] {
        manager.KillController("doomed");
        manager.Update(0.0f);
    };
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"resetter update 100", "doomed deleted"}));
}

TEST_F(ControllerManagerTest, AddedDuringAnUpdateStartsAtTheNextAttach)
{
    Probe* parent = Add("parent");
    manager.AttachPending();
    Take();
    parent->onUpdate = [this, parent] {
        parent->onUpdate = nullptr;
        Add("child");
    };
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"parent update 100"}));
    EXPECT_TRUE(manager.HasPending());
    manager.AttachPending();
    EXPECT_EQ(Take(), (Lines{"child update 0"}));
    manager.Update(0.1f);
    EXPECT_EQ(Take(), (Lines{"parent update 100", "child update 100"}));
}

TEST_F(ControllerManagerTest, AddedDuringAttachWaitsForTheNextOne)
{
    Probe* first = Add("first");
    first->onUpdate = [this, first] {
        first->onUpdate = nullptr;
        Add("late");
    };
    manager.AttachPending();
    EXPECT_EQ(Take(), (Lines{"first update 0"}));
    EXPECT_TRUE(manager.HasPending());
    manager.AttachPending();
    EXPECT_EQ(Take(), (Lines{"late update 0"}));
}

TEST_F(ControllerManagerTest, UnownedIsDroppedButNeverDeleted)
{
    std::vector<std::string> ownJournal;
    Probe outside("outside", ownJournal, 1);
    manager.addUnownedController(&outside);
    manager.AttachPending();
    manager.Update(0.1f);
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetActiveCount(), 0u);
    EXPECT_EQ(ownJournal, (Lines{"outside update 0", "outside update 100"}));

    manager.addUnownedController(&outside);
    manager.Clear();
    EXPECT_EQ(ownJournal.size(), 2u);
}

TEST_F(ControllerManagerTest, ClaimMovesOnlyUnclaimedControllers)
{
    IController* made = manager.KeepUnclaimed(std::make_unique<Probe>("made", journal));
    EXPECT_FALSE(manager.HasPending());
    EXPECT_TRUE(manager.ClaimController(made));
    EXPECT_FALSE(manager.ClaimController(made));  // already added
    EXPECT_FALSE(manager.ClaimController(nullptr));
    Probe stranger("stranger", journal);
    EXPECT_FALSE(manager.ClaimController(&stranger));
    manager.AttachPending();
    EXPECT_EQ(Take(), (Lines{"made update 0"}));
}

TEST_F(ControllerManagerTest, ClearDeletesActivePendingAndUnclaimed)
{
    Add("active");
    manager.AttachPending();
    Add("pending");
    manager.KeepUnclaimed(std::make_unique<Probe>("unclaimed", journal));
    Take();
    manager.Clear();
    EXPECT_EQ(Take(), (Lines{"active deleted", "pending deleted", "unclaimed deleted"}));
    EXPECT_FALSE(manager.HasPending());
    manager.Update(0.1f);
    EXPECT_TRUE(Take().empty());
}
