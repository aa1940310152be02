// The field's controllers: their list, the three drawing passes, the name
// operations through the controller manager, the pool, the restore table, and
// a field that goes before its controllers.

#include "field_fixture.h"

namespace {

using fieldtest::FieldTest;

struct Journal {
    std::vector<std::string> drawn;
    int destroyed = 0;
    int updates = 0;
};

// A controller that notes its calls in a shared journal and ends when the test sets done. The draw
// methods record the pass number with the name, so one list shows both the pass and the order.
class Probe : public GameFieldController {
public:
    Probe(const std::string& name, int drawPriority, GameField* field, Journal& journal)
        : GameFieldController(name, 1.0f, field), journal_(journal)
    {
        priority = drawPriority;
    }
    ~Probe() override { ++journal_.destroyed; }
    void Update(float dt) override
    {
        ++journal_.updates;
        time += dt * speed;
        // The field pointer becomes null when the field is destroyed first, so it is tested before
        // use.
        if (field)
            field->fieldTime += dt;  // what a real kind does: it works on its field
    }
    bool IsFinished() override { return done; }
    void DrawPass1() override { journal_.drawn.push_back("1:" + name); }
    void DrawPass2() override { journal_.drawn.push_back("2:" + name); }
    void DrawPass3() override { journal_.drawn.push_back("3:" + name); }

    bool done = false;
    char padding[40] = {};

private:
    Journal& journal_;
};

class Controllers : public FieldTest {};

TEST_F(Controllers, PassesDrawByPriorityThenCreationOrderAndSkipOtherPriorities)
{
    GameField field("GameField");
    Journal journal;
    for (const auto& [name, priority] : std::vector<std::pair<std::string, int>>{
             {"c", 3}, {"a1", 1}, {"b", 2}, {"a2", 1}, {"zero", 0}, {"four", 4}})
        field.AddController(std::make_unique<Probe>(name, priority, &field, journal));
    EXPECT_EQ(field.controllers.size(), 6u) << "in the list from construction on";
    // The pass number picks which draw method runs, not which controllers take part: priorities 1,
    // 2 and 3 are drawn in both passes.
    field.DrawControllers(1);
    field.DrawControllers(3);
    const std::vector<std::string> expected = {"1:a1", "1:a2", "1:b", "1:c", "3:a1", "3:a2", "3:b", "3:c"};
    EXPECT_EQ(journal.drawn, expected);

    // A new controller is pending until AttachPending, which gives it one update; the Update after
    // it gives the second, hence 6 + 6.
    Core::kernel.AttachPending();
    Core::kernel.Update(0.5f);
    EXPECT_EQ(journal.updates, 6 + 6) << "priorities 0 and 4 are updated, only not drawn";
}

TEST_F(Controllers, AFinishedControllerLeavesTheListAndItsPoolBlockIsReused)
{
    GameField field("GameField");
    Journal journal;
    auto* first = static_cast<Probe*>(field.AddController(std::make_unique<Probe>("p", 2, &field, journal)));
    // Only the address is kept, for comparing later; first itself is dangling once the controller
    // has been destroyed.
    void* block = first;
    Core::kernel.AttachPending();
    Core::kernel.Update(0.1f);
    first->done = true;
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.destroyed, 1);
    EXPECT_TRUE(field.controllers.empty());

    // The constructor alone enters the controller in the field's list, without AddController, and
    // the destructor takes it out, which is why the list is empty again after the reset. The block
    // was used before, so a time of 0 shows that construction sets it anew.
    auto second = std::make_unique<Probe>("q", 2, &field, journal);
    EXPECT_EQ(static_cast<void*>(second.get()), block) << "the block of the same size comes back";
    EXPECT_EQ(second->time, 0.0f);
    EXPECT_EQ(second->field, &field);
    second.reset();
    EXPECT_TRUE(field.controllers.empty());
}

TEST_F(Controllers, OneEndedThroughTheFieldWhileStillPendingGoesAtTheNextPass)
{
    GameField field("GameField");
    Journal journal;
    field.AddController(std::make_unique<Probe>("ChipRemover", 2, &field, journal));
    field.AddController(std::make_unique<Probe>("Other", 2, &field, journal));
    // Ending by name marks the controller but does not delete it: it stays with the kernel until
    // the next Update, where destroyed becomes 1.
    field.KillController("ChipRemover");  // the manager only knows it as pending
    field.KillController("FieldMover");   // none runs: nothing happens
    Core::kernel.AttachPending();
    EXPECT_EQ(journal.updates, 1) << "the ended one gets no attach update";
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.destroyed, 1);
    ASSERT_EQ(field.controllers.size(), 1u);
    EXPECT_EQ(field.controllers.front()->name, "Other");
}

TEST_F(Controllers, PausingByNameAndTheFieldsOwnPause)
{
    GameField field("GameField");
    Journal journal;
    auto* a = field.AddController(std::make_unique<Probe>("A", 2, &field, journal));
    auto* b = field.AddController(std::make_unique<Probe>("B", 2, &field, journal));
    field.PauseController("A");
    EXPECT_TRUE(a->paused);
    EXPECT_FALSE(b->paused);
    Core::kernel.AttachPending();
    // Attaching may already have run updates, so the count starts over to show the next Update
    // alone.
    journal.updates = 0;
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.updates, 1);
    field.ResumeController("A");
    EXPECT_FALSE(a->paused);
    // The pause of the whole field sets the same flag on each controller as the pause by name.
    field.PauseControllers(true);
    EXPECT_TRUE(a->paused && b->paused);
    journal.updates = 0;
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.updates, 0);
    field.PauseControllers(false);
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.updates, 2);
}

TEST_F(Controllers, AFieldDestroyedBeforeItsControllersLeavesThemSafe)
{
    Journal journal;
    auto field = std::make_unique<GameField>("GameField");
    Probe* active = static_cast<Probe*>(field->AddController(std::make_unique<Probe>("A", 2, field.get(), journal)));
    Core::kernel.AttachPending();
    field->AddController(std::make_unique<Probe>("P", 2, field.get(), journal));  // still pending
    // The kernel still owns both controllers here, so the field may not delete them; it clears
    // their field pointer and marks them finished. That is also why active can be read until the
    // Update below.
    field.reset();
    EXPECT_EQ(active->field, nullptr);
    EXPECT_TRUE(active->finished);
    journal.updates = 0;
    Core::kernel.AttachPending();
    EXPECT_EQ(journal.updates, 0) << "a kind's update would reach for the field it lost";
    Core::kernel.Update(0.1f);
    EXPECT_EQ(journal.destroyed, 2) << "both go at the next pass, touching nothing of the field";
    EXPECT_EQ(Core::kernel.GetActiveCount(), 0u);
}

TEST_F(Controllers, CreatorSlotsAndTheRestoreTable)
{
    GameField field("GameField");
    FieldControllerCreators& make = FieldServices::Get().controllers;
    EXPECT_EQ(field.CreateController(make.ShowTimeUp, &field), nullptr) << "an empty slot makes nothing";

    Journal journal;
    std::vector<LineBonusDirection> seen;
    int seenRange = 0;
    make.LineBonus = [&](int range, GameField* f, int a, int b, int col, int row,
                         const std::vector<LineBonusDirection>& directions) -> FieldControllerCreators::Made {
        // The sum, 40, shows that the integers arrive. The directions are copied, since the
        // caller's vector is a temporary that is gone by the time they are checked.
        seenRange = range + a + b + col + row;
        seen = directions;
        return std::make_unique<Probe>("LineBonus", 3, f, journal);
    };
    GameFieldController* made =
        field.CreateController(make.LineBonus, 4, &field, 15, 16, 2, 3, std::vector<LineBonusDirection>{{-1, 0, 9}, {1, 0, 8}});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(seenRange, 4 + 15 + 16 + 2 + 3);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].effect, 9);
    EXPECT_EQ(field.controllers.back(), made);

    // Installing works only for the kinds in the table that keep state, so FieldMover is turned
    // away. For a known kind with nothing installed, Restore returns null; after Install it calls
    // the stored function with the field.
    FieldControllerRestorers& restore = FieldServices::Get().restorers;
    EXPECT_EQ(FieldControllerRestorers::KindsWithState().size(), 11u);
    EXPECT_TRUE(FieldControllerRestorers::KeepsState("ShowLongChainText"));
    EXPECT_FALSE(FieldControllerRestorers::KeepsState("FieldMover"));
    EXPECT_FALSE(restore.Install("FieldMover", [](GameField*) { return nullptr; }));
    EXPECT_EQ(restore.Restore("SwapChip", &field), nullptr) << "not installed";
    EXPECT_TRUE(restore.Install("SwapChip", [&](GameField* f) { return std::make_unique<Probe>("SwapChip", 2, f, journal); }));
    auto restored = restore.Restore("SwapChip", &field);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->name, "SwapChip");
}

TEST_F(Controllers, FieldEventsReachTheAchievementsRecord)
{
    GameField field("GameField");
    // The message carries the chain length, 3, and reaches the record directly, with no controller
    // made or updated.
    Message chain("OnDestroySequence", 3);
    field.SendFieldEvent(chain);
    EXPECT_FALSE(field.achievements.longChainsOnly) << "a chain of fewer than 5 clears the flag";
}

}  // namespace
