#pragma once
// Minimal stand-ins for the field's seams that the subsystems above it have
// not filled yet: the energy receiver and the task queue. They are test code; the game never installs them.
// Install fills only the slots that are still empty, so a real creator the
// game installs takes their place.

#include <memory>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "game/field/FieldServices.h"
#include "game/field/GameFieldController.h"

namespace fieldharness {

// A receiver read from "Position", "Timer" and "cameraSens"; its time limit
// is scaled by the difficulty from level 10 on. Once activated it shows the
// activation over half a second.
class ReceiverDouble : public FieldReceiver {
public:
    void LoadFromXml(const rapidxml::xml_node<char>& node) override;
    void SaveToXml(TiXmlElement& parent) const override;
    // Its rectangle, masks and timer, so that a restored level finds it again.
    void SaveState(FieldStateWriter& out) const override;
    bool LoadState(FieldStateReader& in) override;
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override { ++appearEffects; }
    void Update(float dt) override;
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}

    int appearEffects = 0;
};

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

// Fills the empty slots among the two seams.
void InstallDoubles(FieldServices& services);

}  // namespace fieldharness
