#include "field/harness/FieldDoubles.h"

#include <algorithm>

#include <tinyxml.h>

#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "game/field/Square.h"
#include "game/state/GameInfo.h"

namespace fieldharness {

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
    if (!services.GameTaskQueue)
        services.GameTaskQueue = [] { return std::unique_ptr<FieldTaskQueue>(new TaskQueueDouble); };
}

}  // namespace fieldharness
