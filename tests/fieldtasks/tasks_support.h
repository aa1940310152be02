/*
 * Lets tests drive the field's task queue frame by frame without the rest of the game. SetUp
 * attaches the global queue to a bare field and puts recorders in place of samples, track volume
 * and started controllers. A test then writes a list with Load, sends messages to the queue and
 * advances it with Frames. Script calls collect in a Lua table that Events reads and empties. The
 * queue and the listeners are global, so TearDown must undo them after each test.
 */
#pragma once
// The field's task queue on a bare field: the test writes the task list, the
// queue loads it and takes the field, the scripts' "Match3Event" and the
// samples and controllers the tasks start are recorded.

#include <memory>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "field/play_support.h"
#include "foundation/foundation_bindings.h"
#include "game/field/FieldSounds.h"
#include "game/field/FieldView.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/field/tasks/TaskShowBonus.h"
#include "game/state/AchievementList.h"

namespace taskstest {

using Lines = std::vector<std::string>;

class TaskTest : public playtest::PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        // The Lua state is made once and kept by later tests. The event table is therefore created
        // afresh below.
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        Lua_DoString("events = {} function Match3Event(m) table.insert(events, m:getPublisher() .. ' ' .. m:getData()) end");
        RecordCreators();
        FieldServices::Get().controllers.BonusChipLighter = [this](GameField* f, int bonus) {
            made.push_back({"BonusChipLighter", bonus, 0, 0, 0, false, {}});
            auto lighter = std::unique_ptr<GameFieldController>(new playtest::IdleController("BonusChipLighter", f));
            // The recorded controller is idle, so the glow it stands for is raised here, provided
            // that there is a field.
            if (f)
                f->bonusGlowing[bonus] = true;
            return lighter;
        };
        FieldSounds::SetListener([this](const std::string& name, float) { samples.push_back(name); });
        TaskShowBonus::SetTrackVolumeListener([this](float v) { volumes.push_back(v); });
        FieldViewRect = IRect(0, 0, 800, 600);
        field->scroll = FPoint(0, 0);
        // Built on an empty owner, this pointer refers to the global queue without owning it, so
        // releasing it deletes nothing.
        field->taskQueue = std::shared_ptr<FieldTaskQueue>(std::shared_ptr<FieldTaskQueue>(), &queue);
    }
    void TearDown() override
    {
        queue.Clear();
        queue.SetGameField(nullptr);
        bookTaskQueue.Clear();
        // The listeners hold this fixture's address and must be gone before it is destroyed.
        FieldSounds::SetListener(nullptr);
        TaskShowBonus::SetTrackVolumeListener(nullptr);
        info.reset();
        AchievementList::SetSettingsFile("");
        PlayTest::TearDown();
    }

    // A player on level 3 with the sample's achievements.
    void MakePlayer()
    {
        // Overwriting lets the copy succeed when the file is already there.
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/Achievements_settings.xml",
                                   work_ / "Achievements_settings.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        AchievementList::SetSettingsFile("Achievements_settings.xml");
        info = MakeInfo(3);
    }

    static std::string WriteList(const std::string& file, const std::string& tasks)
    {
        testsupport::WriteFile(file, "<Tasks>" + tasks + "</Tasks>");
        return file;
    }
    // The field's queue loads the tasks and gives them the field.
    void Load(const std::string& tasks)
    {
        // Loading comes first, so that the new tasks are there to receive the field.
        queue.LoadTasks(WriteList("tasks.xml", tasks));
        GameTask::SetGameField(field.get());
    }
    template <class T>
    T& Task(const std::string& name)
    {
        auto* task = dynamic_cast<T*>(queue.FindTask(name));
        EXPECT_NE(task, nullptr) << name;
        return *task;
    }
    void Frames(int count, float dt = 0.05f)
    {
        // Only the queue advances, not the field. At the default step, 20 frames are one second.
        for (int i = 0; i < count; ++i)
            queue.Update(dt);
    }
    // The "Match3Event" calls since the last look, "<publisher> <data>".
    static Lines Events()
    {
        Lua_DoString("eventsText = table.concat(events, '\\n') events = {}");
        lua_getglobal(Lua_MainState, "eventsText");
        const char* text = lua_tostring(Lua_MainState, -1);
        std::string all = text ? text : "";
        // The text belongs to Lua and may vanish once popped, so it has been copied before this.
        lua_pop(Lua_MainState, 1);
        Lines lines;
        std::size_t start = 0;
        // "a 1\nb 2" gives two lines: the break is at 3, so the second starts at 4. With no events
        // the loop is skipped.
        while (!all.empty() && start <= all.size()) {
            const std::size_t end = all.find('\n', start);
            lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return lines;
    }
    std::string CurrentName() const { return queue.GetActiveTaskName(); }

    GameTaskQueue& queue = gameFieldTaskQueue;
    std::unique_ptr<GameInfo> info;
    Lines samples;
    std::vector<float> volumes;
};

}  // namespace taskstest
