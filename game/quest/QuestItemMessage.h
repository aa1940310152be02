#pragma once
// A quest item that other objects, the actions and the scripts address by
// its object id: its name is entered in the receiver table while it lives,
// and a text sent there reaches the item's AcceptMessage.

#include "game/quest/QuestObject.h"
#include "game/widgets/MessageReceiver.h"

namespace Quest {

class QuestItemMessage : public QuestItem, public MessageReceiver {
public:
    explicit QuestItemMessage(QuestItemDescriptor* descriptor);

    // Forwards to QuestItem::AcceptMessage, which subclasses override.
    void Receive(std::string message) final;
};

}  // namespace Quest
