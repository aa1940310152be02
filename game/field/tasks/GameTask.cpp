/*
 * Gives tasks their default behaviour: they hold the field's play, take presses and ignore
 * messages unless a subclass overrides that. PhaseRate and AdvancePhase work as a pair to time a
 * phase.
 */
#include "game/field/tasks/GameTask.h"

#include "app/LuaMessageCall.h"
#include "foundation/XmlAttributes.h"
#include "game/field/tasks/GameTaskQueue.h"
#include "game/state/GameInfo.h"

GameTask::GameTask(const rapidxml::xml_node<char>& element) : name(Xml::RapidReadString(&element, "name")) {}

GameTask::~GameTask() = default;

void GameTask::Close(bool)
{
    if (auto* info = dynamic_cast<GameInfo*>(IGameInfo::Instance()))
        info->showHint(name);
}

void GameTask::AcceptMessage(const Message&) {}

void GameTask::MouseMove(const IPoint&) {}

bool GameTask::MouseUp(const IPoint&) { return true; }

bool GameTask::MouseDown(const IPoint&) { return true; }

bool GameTask::PausesField() { return true; }

void GameTask::SetGameField(GameField* owner) { gameFieldTaskQueue.SetGameField(owner); }

void GameTask::SendScriptEvent(const std::string& publisher, const std::string& data)
{
    CallLuaFunctionWithMessage("Match3Event", Message(publisher, data));
}

float PhaseRate(float duration) { return duration > 0 ? 1.0f / duration : 0.0f; }

// A duration of 0.5 gives a rate of 2, so a dt of 0.1 adds 0.2. A rate of 0 jumps to 2, past the
// end even when dt is 0.
float AdvancePhase(float phase, float rate, float dt)
{
    if (rate <= 0)
        return phase > 1 ? phase : 2.0f;
    return phase + dt * rate;
}
