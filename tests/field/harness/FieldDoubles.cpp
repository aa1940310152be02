#include "field/harness/FieldDoubles.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/state/GameInfo.h"

namespace fieldharness {

SequenceDestroyerDouble::SequenceDestroyerDouble(const std::vector<IPoint>& chain, GameField* field)
    : GameFieldController("SequenceDestroyer", 1, field), chain_(chain)
{
}

void SequenceDestroyerDouble::Update(float dt)
{
    if (!field)
        return;
    time_ += dt;
    while (time_ >= 0.1f && !chain_.empty()) {
        time_ -= 0.1f;
        const IPoint cell = chain_.front();
        chain_.erase(chain_.begin());
        field->HitSquareEarth(cell.x, cell.y, 0, true, false);
        if (Square* square = field->WritableSquare(cell.x, cell.y))
            square->chip = kNoChip;
        const bool columnLeft =
            std::none_of(chain_.begin(), chain_.end(), [&cell](const IPoint& rest) { return rest.x == cell.x; });
        if (columnLeft)
            field->RefillColumn(cell.x, 0);
    }
}

bool SequenceDestroyerDouble::IsFinished() { return chain_.empty() || !field; }

SourceOpenerDouble::SourceOpenerDouble(float delay, GameField* field, bool pieces, int col, int row)
    : GameFieldController("DelayDestroySquare", 1, field), delay_(delay), pieces_(pieces), col_(col), row_(row)
{
}

void SourceOpenerDouble::Update(float dt)
{
    if (done_ || !field)
        return;
    delay_ -= dt;
    if (delay_ > 0)
        return;
    field->HitSquareEarth(col_, row_, 0, true, pieces_);
    field->OpenEnergyFlow(0.5f);
    done_ = true;
}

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
    FieldControllerCreators& make = services.controllers;
    if (!make.SequenceDestroyer)
        make.SequenceDestroyer = [](const std::vector<IPoint>& chain, GameField* field) {
            return std::unique_ptr<GameFieldController>(new SequenceDestroyerDouble(chain, field));
        };
    if (!make.DelayDestroySquare)
        make.DelayDestroySquare = [](float delay, GameField* field, bool pieces, int col, int row) {
            return std::unique_ptr<GameFieldController>(new SourceOpenerDouble(delay, field, pieces, col, row));
        };
    if (!services.EnergyReceiver)
        services.EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new ReceiverDouble); };
    if (!services.GameTaskQueue)
        services.GameTaskQueue = [] { return std::unique_ptr<FieldTaskQueue>(new TaskQueueDouble); };
}

}  // namespace fieldharness
