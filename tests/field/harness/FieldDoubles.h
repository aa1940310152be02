#pragma once
// A minimal stand-in for the field's seam that the subsystems above it have
// not filled yet: the task queue. It is test code; the game never installs it.
// Install fills only the slots that are still empty, so a real creator the
// game installs takes their place.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "game/field/FieldServices.h"
#include "game/field/GameFieldController.h"

namespace fieldharness {

// Keeps the finish messages of the tasks queued on it and hands them to the
// field on "Start"; it runs no task and holds nothing.
class TaskQueueDouble : public FieldTaskQueue {
public:
    void LoadTasks(const std::string&) override {}
    void SetGameField(GameField* field) override { field_ = field; }
    void AcceptMessage(const Message& message) override;
    bool QueueTask(const std::string& name, const std::string&) override;
    void AddFinishMessageToLastTask(const Message& message) override { finish_.push_back(message); }
    bool MouseClick(const IPoint&) override { return false; }
    void MouseMove(const IPoint&) override {}
    void MouseUp(const IPoint&) override {}
    void Update(float) override {}
    void DrawShades() override {}
    void DrawDebug() override {}
    std::string GetActiveTaskName() const override { return std::string(); }
    bool IsActiveTaskPausingField() const override { return false; }

    std::vector<std::string> accepted;
    std::vector<std::string> queued;

private:
    GameField* field_ = nullptr;
    std::vector<Message> finish_;
};

// Fills the task queue's slot when it is empty.
void InstallDoubles(FieldServices& services);

}  // namespace fieldharness
