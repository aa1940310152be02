#pragma once
// What the field calls of its scripted task queue.

#include <string>

#include "foundation/IPoint.h"
#include "foundation/Message.h"

class GameField;
// Opaque to the field: a task the queue hands back, to be handed to SendToTask.
class GameTask;

class FieldTaskQueue {
public:
    virtual ~FieldTaskQueue() = default;

    // Fills the queue from a task file ("GameFieldTasks.xml").
    virtual void LoadTasks(const std::string& fileName) = 0;
    // Gives every task the field (GameTask::SetGameField).
    virtual void SetGameField(GameField* field) = 0;
    virtual void AcceptMessage(const Message& message) = 0;
    // Parameter first, then the name. Null when no task of that name could be
    // queued; for "Achieve" the queue picks a free plate.
    virtual GameTask* QueueTask(const std::string& parameter, const std::string& name) = 0;
    virtual void AddFinishMessageToLastTask(const Message& message) = 0;

    // True when a parallel task or the current task took the press.
    virtual bool MouseClick(const IPoint& p) = 0;
    // The current task's.
    virtual void MouseMove(const IPoint& p) = 0;
    virtual void MouseUp(const IPoint& p) = 0;

    virtual void Update(float dt) = 0;
    virtual void DrawShades() = 0;
    virtual void DrawDebug() = 0;

    // "" when no task runs.
    virtual std::string GetActiveTaskName() const = 0;
    virtual bool IsActiveTaskPausingField() const = 0;

    // A message to a task that QueueTask returned (a plate's "Init").
    virtual void SendToTask(GameTask* task, const Message& message) = 0;
    // The field goes: the queue, which outlives it, drops it as its owner.
    virtual void ForgetGameField(GameField*) {}
};
