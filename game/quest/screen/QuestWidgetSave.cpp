// The quest screen's save of a running level and its restore at the next
// start of the same element.

#include "foundation/Log.h"
#include "game/quest/QuestSaveFile.h"
#include "game/quest/screen/QuestFoundControllerInterface.h"
#include "game/quest/screen/QuestWidget.h"
#include "game/quest/screen/QuestWidgetPlay.h"
#include "game/state/GameInfo.h"
#include "game/state/ProfilePath.h"

namespace {

GameInfo* Game() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

QuestSaveFields FieldsOf(const QuestWidget& w)
{
    QuestSaveFields f;
    f.element = w.element;
    f.miniGameActive = w.miniGameActive;
    f.slotFadeSpeed = w.slotFadeSpeed;
    for (int i = 0; i < QuestWidget::kSlots; ++i) {
        f.slotSolved[i] = w.slotSolved[i];
        f.slotPhase[i] = w.slotPhase[i];
        f.slotAppear[i] = w.slotAppear[i];
        f.slotHover[i] = w.slotHover[i];
    }
    return f;
}

void Apply(QuestWidget& w, const QuestSaveFields& f)
{
    w.miniGameActive = f.miniGameActive;
    w.slotFadeSpeed = f.slotFadeSpeed;
    for (int i = 0; i < QuestWidget::kSlots; ++i) {
        w.slotSolved[i] = f.slotSolved[i];
        w.slotPhase[i] = f.slotPhase[i];
        w.slotAppear[i] = f.slotAppear[i];
        w.slotHover[i] = f.slotHover[i];
    }
}

bool HasLevel(const QuestWidget& w)
{
    return w.loaded && w.drawList && w.regions && w.splitItems && w.descriptors;
}

}  // namespace

std::string QuestPlay::SaveFilePath()
{
    GameInfo* game = Game();
    if (!game || !game->HasActiveProfile())
        return "";
    return ProfileFilePath(game->GetSaveFolder(), game->GetUniqueName(), "_qsave.bin");
}

bool QuestPlay::SaveLevel(QuestWidget& w)
{
    if (!HasLevel(w))
        return false;
    // Every found item sits in its final place before it is written.
    for (const auto& flight : w.flights)
        flight->Complete();
    w.flights.clear();
    const std::string path = SaveFilePath();
    if (path.empty())
        return false;
    QuestSaveLevel level{*w.drawList, *w.regions, *w.splitItems, *w.descriptors};
    return QuestSave::Write(path, FieldsOf(w), level);
}

void QuestWidget::SaveQuestState() { QuestPlay::SaveLevel(*this); }

bool QuestWidget::RestoreQuestState()
{
    if (!HasLevel(*this))
        return false;
    const std::string path = QuestPlay::SaveFilePath();
    if (path.empty())
        return false;
    QuestSaveFields fields = FieldsOf(*this);
    QuestSaveLevel level{*drawList, *regions, *splitItems, *descriptors};
    GameInfo* game = Game();
    switch (QuestSave::Read(path, fields, level)) {
    case QuestSave::Restore::Restored:
        Apply(*this, fields);
        return true;
    case QuestSave::Restore::OtherElement:
        if (game)
            game->SetLocalBool("QuestSaved", false);
        return false;
    case QuestSave::Restore::Refused:
        // The level may hold part of the file: it is built again from its
        // files, as a fresh start builds it (once this call has returned).
        if (game)
            game->SetLocalBool("QuestSaved", false);
        StartQuest(element);
        return false;
    case QuestSave::Restore::NoFile:
        break;
    }
    return false;
}
