// The queue's messages, its frame, its plate choice and its loading, over
// wait tasks and dark screens on a bare field.

#include <gtest/gtest.h>

#include "fieldtasks/tasks_support.h"
#include "game/field/tasks/GameTaskAchieve.h"
#include "game/field/tasks/GameTaskDark.h"

namespace {

using taskstest::Lines;

// Fixture with two wait tasks, W1 and W2, and the dark task D loaded but not queued. Each test
// queues what it needs and drives it through messages. A wait task stays on until "StopWaitTask",
// so a test decides exactly when the queue moves on.
class QueueTest : public taskstest::TaskTest {
protected:
    void SetUp() override
    {
        // The base runs first: it binds the queue to the field and prepares the folder that
        // MakePlayer copies its settings into. The player must exist before the tests ask which
        // hints were recorded.
        TaskTest::SetUp();
        MakePlayer();
        Load("<Task type='WaitStopEnergy' name='W1'/><Task type='WaitStopEnergy' name='W2'/>"
             "<Task type='TutorialDark' name='D'/>");
    }
    void Finish(const std::string& expected)
    {
        // The name is checked first, so that the stop cannot silently end some other task. A
        // failed ASSERT leaves just this helper, and the test itself goes on.
        ASSERT_EQ(CurrentName(), expected);
        queue.AcceptMessage(Message("StopWaitTask"));
        // "StopWaitTask" merely marks the task finished. The queue takes it off and starts the
        // next one in its update, so one frame is needed.
        Frames(1);
    }
};

TEST_F(QueueTest, StartRunsTheQueueOnceAndHandsTheFinishListsWhenItIsEmpty)
{
    // Nothing queued: the source's message waits in the first finish list.
    queue.AddFinishMessageToLastTask(Message("OpenEnergySource"));
    EXPECT_FALSE(field->energyStarted);
    // With no entries, "Start" has no task to run and delivers the waiting finish list straight
    // away, so the source opens within this call.
    queue.AcceptMessage(Message("Start"));
    EXPECT_TRUE(field->energyStarted);
    EXPECT_TRUE(queue.IsIdle());

    // A second "Start" while a task runs does not start it again.
    ASSERT_NE(queue.QueueTask("", "W1"), nullptr);
    queue.AcceptMessage(Message("Start"));
    queue.AcceptMessage(Message("StopWaitTask"));
    // This "Start" falls between the stop and the next frame. It must neither restart W1 nor clear
    // its finished mark, which the following line checks.
    queue.AcceptMessage(Message("Start"));
    EXPECT_TRUE(Task<GameTaskWaitStopEnergy>("W1").finished);
    Frames(1);
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(QueueTest, TheLastTasksFinishDeliversTheSourcesMessage)
{
    queue.QueueTask("", "W1");
    queue.QueueTask("", "W2");
    // The message joins the entry queued last, here W2. The end of W1 therefore leaves the source
    // closed, and the end of W2 opens it.
    queue.AddFinishMessageToLastTask(Message("OpenEnergySource"));
    queue.AcceptMessage(Message("Start"));
    Finish("W1");
    EXPECT_FALSE(field->energyStarted);
    Finish("W2");
    EXPECT_TRUE(field->energyStarted);
    EXPECT_TRUE(queue.IsIdle());
}

TEST_F(QueueTest, ClearQueueLetsTheCurrentTaskEndAloneAndStopDropsEverything)
{
    queue.QueueTask("", "W1");
    // Added before W2 is queued, so the message belongs to W1's entry. "ClearQueue" removes that
    // entry, and the message is lost with it although W1 itself runs to its end.
    queue.AddFinishMessageToLastTask(Message("OpenEnergySource"));
    queue.QueueTask("", "W2");
    queue.AcceptMessage(Message("Start"));
    queue.AcceptMessage(Message("ClearQueue"));
    EXPECT_TRUE(queue.GetEntries().empty());
    // Every cancelled task is recorded as shown, the running one included.
    EXPECT_TRUE(info->IsHintShowed("W1"));
    EXPECT_TRUE(info->IsHintShowed("W2"));
    // The entries are gone, but W1 is still the active task and still has to be stopped.
    Finish("W1");
    EXPECT_TRUE(queue.IsIdle()) << "no task follows";
    EXPECT_FALSE(field->energyStarted) << "the removed entry's finish messages are not delivered";

    queue.QueueTask("", "D");
    queue.AcceptMessage(Message("Start"));
    // Ten frames of 0.05 s give the darkness half a second to rise above 0, so that the comparison
    // after "Stop" is made with a value that was changing.
    Frames(10);
    auto& dark = Task<GameTaskDark>("D");
    const float alpha = dark.alpha;
    EXPECT_GT(alpha, 0.0f);
    queue.AcceptMessage(Message("Stop"));
    EXPECT_TRUE(queue.IsIdle());
    EXPECT_TRUE(queue.GetParallel().empty());
    // Were the dark task still updated, as the current or as a parallel one, its alpha would move
    // in these frames.
    Frames(5);
    EXPECT_FLOAT_EQ(dark.alpha, alpha) << "nothing of the queue runs after Stop";
}

TEST_F(QueueTest, SevenAchieveRequestsTakeThePlatesOneToSixThenSixAgain)
{
    std::string plates;
    for (int i = 1; i <= 6; ++i)
        plates += "<Task type='Achieve' name='Achieve" + std::to_string(i) + "'><size_spline><key size='1'/></size_spline></Task>";
    // Loading replaces the list from SetUp, so just the six plates are known here.
    Load(plates);
    Lines names;
    // A request for "Achieve" takes the lowest plate not yet queued. With all six taken, the
    // seventh request gets plate 6 again instead of null.
    for (int i = 0; i < 7; ++i) {
        GameTask* plate = queue.QueueTask("", "Achieve");
        ASSERT_NE(plate, nullptr);
        names.push_back(plate->GetName());
    }
    EXPECT_EQ(names, (Lines{"Achieve1", "Achieve2", "Achieve3", "Achieve4", "Achieve5", "Achieve6", "Achieve6"}));
    // The repeated plate has an entry of its own, so plate 6 stands in the queue twice.
    EXPECT_EQ(queue.GetEntries().size(), 7u);
}

TEST_F(QueueTest, ATaskNamedAchieveIsReachedOnlyAsAPlate)
{
    Load("<Task type='WaitStopEnergy' name='Achieve'/>");
    // "Achieve" is not looked up as a task name, so even an exact match in the list is not found.
    EXPECT_EQ(queue.QueueTask("", "Achieve"), nullptr) << "the name asks for a plate and there is none";
    Load("<Task type='WaitStopEnergy' name='Achieve'/><Task type='WaitStopEnergy' name='Achieve6'/>");
    // Plates 1 to 5 are absent, and the search ends at "Achieve6". The plate is chosen by name:
    // its type here is a plain wait.
    GameTask* plate = queue.QueueTask("", "Achieve");
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetName(), "Achieve6");
}

TEST_F(QueueTest, RunTaskQueuesByNameWithItsParameterAndStarts)
{
    queue.AddFinishMessageToLastTask(Message("OpenEnergySource"));
    // "RunTask" carries the task's name as its data. An unknown name queues nothing, yet the start
    // after it still takes place.
    Message unknown("RunTask", "Nobody");
    queue.AcceptMessage(unknown);
    EXPECT_TRUE(queue.GetEntries().empty());
    EXPECT_TRUE(field->energyStarted) << "the Start that follows finds no entries";

    Message run("RunTask", "D");
    // The task keeps the "uin" variable as its param and passes it on as the data of its script
    // event.
    run.getVariables().setString("uin", "spot");
    field->AcceptMessage(run);  // the field hands what it does not know to its queue
    EXPECT_EQ(CurrentName(), "D");
    EXPECT_EQ(Task<GameTask>("D").param, "spot");
    EXPECT_EQ(Events(), (Lines{"OnReadyDarkTask spot"}));
}

TEST_F(QueueTest, AFinishMessageThatStartsTheQueueAgainStartsTheNextTaskOnce)
{
    queue.QueueTask("", "W1");
    // Handed to the field, which passes "RunTask" back to the queue, which
    // queues and starts while it is still going on from W1.
    queue.AddFinishMessageToLastTask(Message("RunTask", "D"));
    // Sent while W1 is being started, this "Start" must find the queue already running, or W1
    // would be started inside its own start.
    queue.AddStartMessageToLastTask(Message("Start"));
    queue.AcceptMessage(Message("Start"));
    // Reading the events also empties the record, so the next look shows what D alone has sent.
    Events();
    Finish("W1");
    EXPECT_EQ(CurrentName(), "D");
    EXPECT_EQ(Events(), (Lines{"OnReadyDarkTask "})) << "started once";
    // W1's entry has gone and D's is the one left. A second entry would mean that D had been
    // queued twice.
    EXPECT_EQ(queue.GetEntries().size(), 1u);
    // A start message that sends "Start" finds the queue running.
    queue.QueueTask("", "W2");
    queue.AddStartMessageToLastTask(Message("Start"));
    queue.AcceptMessage(Message("HideDarkTask"));
    // Forty frames are two seconds, time for the darkness to fade out and for the queue to go on
    // to W2.
    Frames(40);
    EXPECT_EQ(CurrentName(), "W2");
    EXPECT_TRUE(queue.GetEntries().size() == 1u);
}

TEST_F(QueueTest, ListsWithoutTasksOrThatDoNotParseLeaveTheQueueEmpty)
{
    // A well-formed list without usable tasks is no error: a wrong element, a missing type or a
    // type in the wrong case is passed over silently. Broken XML gives one line, while empty text
    // gives none.
    struct Case {
        const char* text;
        bool logged;
    } cases[] = {{"<Tasks/>", false},
                 {"<Tasks><Item type='WaitStopEnergy' name='W'/><Task name='NoType'/><Task type='waitstopenergy' name='w'/></Tasks>", false},
                 {"<Tasks><Task type='WaitStopEnergy' name='W'", true},
                 {"", false}};
    const auto lines = [this] {
        const std::string log = LogText(), line = "Task list \"list.xml\" could not be read";
        int n = 0;
        // The search resumes one character past each hit, so every occurrence of the line is
        // counted.
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    for (const Case& c : cases) {
        testsupport::WriteFile("list.xml", c.text);
        // The log grows through all the cases, so each case is judged by the increase and not by
        // the total.
        const int before = lines();
        queue.LoadTasks("list.xml");
        // On the first pass this also shows that the three tasks loaded in SetUp are dropped by a
        // list that brings none.
        EXPECT_TRUE(queue.GetTaskNames().empty()) << c.text;
        EXPECT_EQ(lines() - before, c.logged ? 1 : 0) << c.text;
    }
    queue.LoadTasks("missing.xml");
    EXPECT_TRUE(queue.GetTaskNames().empty());
}

TEST_F(QueueTest, ALaterTaskOfTheSameNameReplacesTheEarlierOne)
{
    Load("<Task type='WaitStopEnergy' name='X'/><Task type='TutorialDark' name='X'/>");
    // The name is listed once, and the cast below shows that the second definition, the dark task,
    // is the one that stays.
    EXPECT_EQ(queue.GetTaskNames(), (Lines{"X"}));
    EXPECT_NE(dynamic_cast<GameTaskDark*>(queue.FindTask("X")), nullptr);
}

TEST_F(QueueTest, TheBookQueueSkipsTheFieldsKindsWithALine)
{
    bookTaskQueue.LoadTasks(WriteList(
        "book.xml", "<Task type='ShowBonus' name='ShowBonus0' number='1'><scatter/></Task>"
                    "<Task type='Tutorial' name='M3FirstMatch'/><Task type='Tutorial2' name='M3SecondMatch'/>"
                    "<Task type='WaitStopEnergy' name='W'/><Task type='TutorialDark' name='D'/>"));
    // The names come back sorted and not in file order: W stands before D in the list.
    EXPECT_EQ(bookTaskQueue.GetTaskNames(), (Lines{"D", "W"}));
    for (const char* name : {"ShowBonus0", "M3FirstMatch", "M3SecondMatch"})
        EXPECT_NE(LogText().find(std::string("Task \"") + name), std::string::npos) << name;
    // Load gave the field to the field's queue in SetUp. The book's queue has no owner, which is
    // why the kinds that need a field are left out of it.
    EXPECT_EQ(bookTaskQueue.GetOwner(), nullptr);
}

TEST_F(QueueTest, TheSamplesListsFillTheThreeQueues)
{
    const std::string sample = VANTOREL_SAMPLE_DIR;
    const Lines plates{"Achieve1", "Achieve2", "Achieve3", "Achieve4", "Achieve5", "Achieve6"};
    Lines book = plates;
    book.push_back("TutorialDark");
    for (GameTaskQueue* q : {&bookTaskQueue, &mainMenuTaskQueue}) {
        q->LoadTasks(sample + "/BookTasks.xml");
        EXPECT_EQ(q->GetTaskNames(), book);
        // TearDown does not clear the main menu's queue, so its tasks have to go here or they
        // would remain for later tests.
        q->Clear();
    }
    queue.LoadTasks(sample + "/GameFieldTasks.xml");
    Lines field = plates;
    for (const char* name : {"M3FirstMatch", "M3SecondMatch", "ShowBonus0", "ShowBonus1", "ShowBonus2", "ShowBonus3",
                             "TutorialDark", "WaitStopEnergy"})
        field.push_back(name);
    EXPECT_EQ(queue.GetTaskNames(), field);
    // A skipped task is logged with a line that begins like this, as the book queue's test shows,
    // so its absence means that each entry was taken.
    EXPECT_EQ(LogText().find("Task \""), std::string::npos) << "nothing missing, nothing skipped";
}

TEST_F(QueueTest, TheQueueForgetsAFieldThatGoes)
{
    EXPECT_EQ(queue.GetOwner(), field.get());
    field.reset();
    EXPECT_EQ(queue.GetOwner(), nullptr);
    // The loaded tasks outlive the field, so their own pointers to it must be cleared along with
    // the queue's.
    EXPECT_EQ(queue.FindTask("W1")->field, nullptr);
    field = std::make_unique<GameField>("GameField");
}

}  // namespace
