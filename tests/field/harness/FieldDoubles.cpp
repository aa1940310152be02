#include "field/harness/FieldDoubles.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/state/GameInfo.h"

namespace fieldharness {

void ReceiverDouble::LoadFromXml(const rapidxml::xml_node<char>& node)
{
    cameraSens = Xml::RapidReadIntOr(&node, "cameraSens", 0);
    if (const auto* position = node.first_node("Position")) {
        x = Xml::RapidReadInt(position, "x");
        y = Xml::RapidReadInt(position, "y");
    }
    width = height = 3;
    for (std::uint8_t& cell : cells)
        cell = 15;
    float limit = 0;
    if (const auto* timer = node.first_node("Timer"))
        limit = Xml::RapidReadFloat(timer, "initTime");
    GameInfo* info = GameField::Info();
    if (info && info->GetLevel() >= 10)
        limit = info->ScaleByDifficulty(limit);
    initTime = timeLimit = timer = limit;
}

void ReceiverDouble::SaveToXml(TiXmlElement& parent) const
{
    TiXmlElement* e = Xml::AddChild(&parent, "EnergyReceiver");
    e->SetAttribute("cameraSens", cameraSens);
    TiXmlElement* position = Xml::AddChild(e, "Position");
    position->SetAttribute("x", x);
    position->SetAttribute("y", y);
    Xml::AddChild(e, "Timer")->SetDoubleAttribute("initTime", initTime);
}

void ReceiverDouble::SaveState(FieldStateWriter& out) const
{
    out.WriteInt(x);
    out.WriteInt(y);
    out.WriteInt(width);
    out.WriteInt(height);
    out.WriteBytes(cells, sizeof cells);
    out.WriteFloat(initTime);
    out.WriteFloat(timeLimit);
    out.WriteFloat(timer);
    out.WriteBool(timerRunning);
    out.WriteBool(activated);
    out.WriteFloat(symbolPhase);
    out.WriteFloat(fadeTime);
    out.WriteInt(cameraSens);
    out.WriteInt(element);
}

bool ReceiverDouble::LoadState(FieldStateReader& in)
{
    ReceiverDouble r;
    in.ReadInt(r.x, 0);
    in.ReadInt(r.y, 0);
    in.ReadInt(r.width, 0);
    in.ReadInt(r.height, 0);
    in.ReadBytes(r.cells, sizeof r.cells);
    in.ReadFloat(r.initTime);
    in.ReadFloat(r.timeLimit);
    in.ReadFloat(r.timer);
    in.ReadBool(r.timerRunning);
    in.ReadBool(r.activated);
    in.ReadFloat(r.symbolPhase);
    in.ReadFloat(r.fadeTime);
    in.ReadInt(r.cameraSens, 0);
    in.ReadInt(r.element, 0);
    if (!in.Ok() || r.x < 0 || r.y < 0 || r.x >= GameField::kBoardSize || r.y >= GameField::kBoardSize ||
        r.width < 1 || r.width > 5 || r.height < 1 || r.height > 5 || r.element < 0 || r.element > 3)
        return false;
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    std::copy(std::begin(r.cells), std::end(r.cells), std::begin(cells));
    initTime = r.initTime;
    timeLimit = r.timeLimit;
    timer = r.timer;
    timerRunning = r.timerRunning;
    activated = r.activated;
    symbolPhase = r.symbolPhase;
    fadeTime = r.fadeTime;
    cameraSens = r.cameraSens;
    element = r.element;
    return true;
}

void ReceiverDouble::Update(float dt)
{
    if (activated)
        symbolPhase = std::min(1.0f, symbolPhase + dt * 2);
}

void TaskQueueDouble::AcceptMessage(const Message& message)
{
    accepted.push_back(message.getPublisher());
    if (message.is("Start") && field_) {
        const std::vector<Message> finish = std::move(finish_);
        finish_.clear();
        for (const Message& m : finish)
            field_->AcceptMessage(m);
    } else if (message.is("Stop")) {
        finish_.clear();
    }
}

bool TaskQueueDouble::QueueTask(const std::string& name, const std::string&)
{
    queued.push_back(name);
    return true;
}

void InstallDoubles(FieldServices& services)
{
    if (!services.EnergyReceiver)
        services.EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new ReceiverDouble); };
    if (!services.GameTaskQueue)
        services.GameTaskQueue = [] { return std::unique_ptr<FieldTaskQueue>(new TaskQueueDouble); };
}

}  // namespace fieldharness
