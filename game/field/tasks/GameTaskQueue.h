#pragma once
// A queue of scripted tasks: the tasks of a task list file by name, the
// queued entries, the current task and the finished tasks that still
// animate. Three live for the whole run: the field's, the book's and the
// main menu's. Only the field's has an owner, which receives the entries'
// start and finish messages and the finish lists.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "game/field/FieldTaskQueue.h"
#include "game/field/tasks/GameTask.h"

struct GameTaskEntry {
    GameTask* task = nullptr;
    std::vector<Message> startMessages;
    std::vector<Message> finishMessages;
};

class GameTaskQueue : public FieldTaskQueue {
public:
    // withField: the field's queue. The others skip the kinds that work on
    // the field, since their tasks never get one.
    explicit GameTaskQueue(bool withField = false);
    ~GameTaskQueue() override;
    GameTaskQueue(const GameTaskQueue&) = delete;
    GameTaskQueue& operator=(const GameTaskQueue&) = delete;

    void LoadTasks(const std::string& fileName) override;
    void SetGameField(GameField* field) override;
    void AcceptMessage(const Message& message) override;
    // Null when the queue has no task of that name ("Achieve" picks a plate).
    GameTask* QueueTask(const std::string& parameter, const std::string& name) override;
    void AddFinishMessageToLastTask(const Message& message) override;
    bool MouseClick(const IPoint& p) override;
    void MouseMove(const IPoint& p) override;
    void MouseUp(const IPoint& p) override;
    void Update(float dt) override;
    void DrawShades() override;
    void DrawDebug() override;
    std::string GetActiveTaskName() const override;
    bool IsActiveTaskPausingField() const override;
    void SendToTask(GameTask* task, const Message& message) override;
    void ForgetGameField(GameField* field) override;

    bool IsIdle() const { return current_ == nullptr; }
    void AddStartMessageToLastTask(const Message& message);
    void Clear();

    // What tests and the fuzz target look at.
    GameTask* GetCurrentTask() const { return current_; }
    GameTask* FindTask(const std::string& name) const;
    const std::deque<GameTaskEntry>& GetEntries() const { return entries_; }
    const std::vector<GameTask*>& GetParallel() const { return parallel_; }
    std::vector<std::string> GetTaskNames() const;
    GameField* GetOwner() const { return owner_; }

private:
    void Deliver(std::vector<Message> messages);
    void NextTask();
    void ClearEntries();
    bool InParallel(const GameTask* task) const;

    std::vector<Message> finishFirst_;
    std::vector<Message> finishSecond_;
    GameField* owner_ = nullptr;
    GameTask* current_ = nullptr;
    std::map<std::string, std::unique_ptr<GameTask>> tasks_;
    std::deque<GameTaskEntry> entries_;
    std::vector<GameTask*> parallel_;
    bool withField_;
    // Steps whenever the name table is emptied: a walk that sees it change
    // stops, as its task pointers are gone.
    std::uint64_t generation_ = 0;
};

// The three queues, made before the entry routine and cleared at shutdown.
extern GameTaskQueue gameFieldTaskQueue;
extern GameTaskQueue bookTaskQueue;
extern GameTaskQueue mainMenuTaskQueue;

// The field's service slot takes the field's queue, and reached
// achievements show their plates on it.
struct FieldServices;
void InstallGameTaskQueue(FieldServices& services);
// The two steps of a plate: "Achieve" queued, "Init" with the name to the
// plate that comes back, then "Start" to the queue. False when no plate came.
bool QueueAchievementPlate(FieldTaskQueue& queue, const std::string& achievement);
// Shutdown: the plate hook is emptied, then the three queues, under the
// script lock.
void ClearTaskQueues();
