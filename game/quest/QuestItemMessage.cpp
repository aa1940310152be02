#include "game/quest/QuestItemMessage.h"

namespace Quest {

// The name is a copy of the id: the receiver keeps it while the item lives.
QuestItemMessage::QuestItemMessage(QuestItemDescriptor* descriptor)
    : QuestItem(descriptor), MessageReceiver(std::string(objectId))
{
}

void QuestItemMessage::Receive(std::string message) { AcceptMessage(std::move(message)); }

}  // namespace Quest
