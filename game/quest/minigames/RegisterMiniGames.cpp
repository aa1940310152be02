#include "game/quest/minigames/RegisterMiniGames.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"

namespace Quest {

namespace {
template <class Game>
ItemCreator Creator()
{
    return [](QuestItemDescriptor& descriptor, ItemContext&) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Game>(&descriptor);
    };
}
}  // namespace

void RegisterMiniGames()
{
    RegisterItemClass("QuestMirrorMiniGame", Creator<QuestMirrorMiniGame>());
    RegisterItemClass("QuestZamkiMinigame", Creator<QuestZamkiMinigame>());
    // The Fire quest's book assembly and book shelf.
    RegisterItemClass("QuestBookMiniGame", Creator<QuestBookMiniGame>());
    RegisterItemClass("QuestBooksMiniGame", Creator<QuestBooksMiniGame>());
}

}  // namespace Quest
