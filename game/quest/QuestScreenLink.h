#pragma once
// Hands a message at once to the quest screen, the widget "QuestWidgetName"
// of the layer "QuestLayer"; nothing when either is missing.

class Message;

namespace Quest {

void SendToQuestScreen(const Message& message);

}  // namespace Quest
