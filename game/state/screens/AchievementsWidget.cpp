/*
 * Passes input and messages on to its child widgets, holding back the few messages that concern
 * the whole screen.
 */
#include "game/state/screens/AchievementsWidget.h"

#include "gui/MessageManagerImpl.h"

AchievementsWidget::AchievementsWidget(const std::string& name, const TiXmlElement* xml)
    : ChildrenListWidget(name, xml)
{
}

bool AchievementsWidget::MouseDown(const IPoint& p) { return ChildrenListWidget::MouseDown(p - position_); }

void AchievementsWidget::MouseUp(const IPoint& p) { ChildrenListWidget::MouseUp(p - position_); }

void AchievementsWidget::MouseMove(const IPoint& p) { ChildrenListWidget::MouseMove(p - position_); }

void AchievementsWidget::AcceptMessage(const Message& message)
{
    if (message.is("Restart")) {
        // Goes through the message manager instead of the base class; the return keeps the
        // children from receiving it as well.
        Core::messageManager.putMessage(Message("Restart"));
        return;
    }
    if (message.is("Continue") || message.is("Reset"))
        return;
    ChildrenListWidget::AcceptMessage(message);
}
