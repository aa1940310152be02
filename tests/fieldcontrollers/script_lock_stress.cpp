// A loader-thread script holds the script lock and sends the field messages
// while a chain is destroyed on the main thread: the controllers take the
// same lock for their updates and checks, so the two never overlap, and
// neither waits on the other for ever.

#include <atomic>
#include <mutex>
#include <thread>

#include "app/LuaRuntime.h"
#include "controllers_support.h"

namespace {

using kindtest::KindTest;

class ScriptLockStress : public KindTest {};

TEST_F(ScriptLockStress, ALoaderScriptSendsMessagesWhileAChainIsDestroyed)
{
    Lay({"AAAAAAAAAA", "BBBBBBBBBB", "CCCCCCCCCC"});
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    std::thread loader([&] {
        while (!stop.load()) {
            std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
            field->AcceptMessage(Message("LoaderNews"));
            ++sent;
        }
    });
    for (int round = 0; round < 5; ++round) {
        std::vector<IPoint> cells;
        for (int c = 0; c < 10; ++c)
            cells.push_back({c, round % 3});
        {
            std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);  // the creator sites run under it
            Destroy(cells);
        }
        for (int i = 0; i < 200 && Listed("SequenceDestroyer"); ++i)
            Frame(0.05f);
        EXPECT_EQ(Listed("SequenceDestroyer"), 0) << round;
    }
    stop = true;
    loader.join();
    EXPECT_GT(sent.load(), 0);
    EXPECT_GT(tasks->accepted.size(), 0u);
}

}  // namespace
