/*
 * Looks the quest screen up by name at each call, so no pointer to a layer or widget is kept
 * between messages.
 */
#include "game/quest/QuestScreenLink.h"

#include "foundation/Message.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

namespace Quest {

void SendToQuestScreen(const Message& message)
{
    Layer* layer = Core::gui.getLayer("QuestLayer");
    if (!layer)
        return;
    if (GUI::Widget* screen = layer->getWidget("QuestWidgetName"))
        screen->AcceptMessage(message);
}

}  // namespace Quest
