// Task list files: loaded as the book's queue loads them (no field, the
// field's kinds skipped) and as the field's queue does over a bare field;
// then every task read is queued and the queue runs a few frames of "Start",
// presses and the tasks' messages. The queue never holds an entry of a task
// it does not own, and "Stop" leaves it idle.

#include <algorithm>
#include <string>
#include <vector>

#include "MM/Manager.h"
#include "fuzz/FieldFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/FieldView.h"
#include "game/field/GameField.h"
#include "game/field/tasks/GameTaskQueue.h"

namespace {

// Made once (fuzz::ReusedField).
fuzz::BareableField* MakeField()
{
    // The tasks' samples play nowhere: no sound device is opened.
    MM::Manager::Instance().Shutdown();
    return new fuzz::BareableField("GameField");
}

// How each input finds the field.
void LayField(GameField* made)
{
    (void)made;
}

void Run(GameTaskQueue& queue)
{
    const std::vector<std::string> names = queue.GetTaskNames();
    for (const std::string& name : names) {
        GameTask* queued = queue.QueueTask("p", name);
        // "Achieve" asks for one of the plates "Achieve1" to "Achieve6", if there is
        // one; a task of that very name is never queued by it.
        if (name == "Achieve")
            FUZZ_CHECK(!queued || (queued->GetName().size() == 8 && queued->GetName().compare(0, 7, "Achieve") == 0 &&
                                   queued->GetName()[7] >= '1' && queued->GetName()[7] <= '6'));
        else
            FUZZ_CHECK(queued && queued == queue.FindTask(name));
    }
    queue.QueueTask("", "Achieve");
    queue.AcceptMessage(Message("Start"));
    static const char* const messages[] = {"ShowSequence", "ResetMaybeMove", "HideDarkTask", "HideTask",
                                           "StopWaitTask", "EndShowBonusTutorial"};
    for (int frame = 0; frame < 8; ++frame) {
        queue.AcceptMessage(Message(messages[frame % 6]));
        queue.MouseClick(IPoint(400, 300));
        queue.MouseUp(IPoint(400, 300));
        queue.Update(frame % 3 == 0 ? 0.0f : 0.4f);
        for (const GameTaskEntry& entry : queue.GetEntries())
            FUZZ_CHECK(entry.task && queue.FindTask(entry.task->GetName()) == entry.task);
    }
    queue.AcceptMessage(Message("Stop"));
    FUZZ_CHECK(queue.IsIdle() && queue.GetEntries().empty() && queue.GetParallel().empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ReusedField reused(MakeField, LayField);
    GameField& field = *reused;
    const std::string file = fuzz::WriteWorkFile("Tasks.xml", fuzz::Bytes(data, size));
    bookTaskQueue.LoadTasks(file);
    FUZZ_CHECK(bookTaskQueue.GetOwner() == nullptr);
    for (const std::string& name : bookTaskQueue.GetTaskNames())
        FUZZ_CHECK(bookTaskQueue.FindTask(name)->field == nullptr);
    Run(bookTaskQueue);
    bookTaskQueue.Clear();

    FieldViewRect = IRect(0, 0, 800, 600);
    gameFieldTaskQueue.LoadTasks(file);
    GameTask::SetGameField(&field);
    Run(gameFieldTaskQueue);
    gameFieldTaskQueue.Clear();
    // The next input makes a field of its own.
    GameTask::SetGameField(nullptr);
    return 0;
}
