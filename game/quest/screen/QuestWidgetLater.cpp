// The quest screen's other messages and queries, its hints, idle events and
// save: empty until they are built in files of their own, which replace
// this one.

#include "game/quest/screen/QuestWidget.h"

void QuestWidget::AcceptOtherMessage(const Message&) {}

Message QuestWidget::QueryState(const Message&) { return Message(); }

bool QuestWidget::RestoreQuestState() { return false; }

void QuestWidget::SaveQuestState() {}

void QuestWidget::UpdateShineAndIdle(float) {}

void QuestWidget::UpdateHints(float) {}
