#include "field/harness/FieldDoubles.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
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
