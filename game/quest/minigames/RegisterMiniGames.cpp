/*
 * Enters a creator for each minigame under its class-name string, so that a game can be built from
 * that name alone.
 */
#include "game/quest/minigames/RegisterMiniGames.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/minigames/QuestMirrorMiniGame.h"
#include "game/quest/minigames/QuestZamkiMinigame.h"
#include "game/quest/minigames/QuestBookMiniGame.h"
#include "game/quest/minigames/QuestBooksMiniGame.h"
#include "game/quest/minigames/QuestMiniGameCog.h"
#include "game/quest/minigames/QuestKristalMinigame.h"
#include "game/quest/minigames/QuestRichagMinigame.h"

namespace Quest {

namespace {
// Makes the creator for one game type. The item context is ignored, and the game gets the
// descriptor's address, not a copy, so the descriptor has to outlive the game.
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
    // The string is a key of its own: renaming the C++ class does not change it.
    RegisterItemClass("QuestMirrorMiniGame", Creator<QuestMirrorMiniGame>());
    RegisterItemClass("QuestZamkiMinigame", Creator<QuestZamkiMinigame>());
    // The Fire quest's book assembly and book shelf.
    RegisterItemClass("QuestBookMiniGame", Creator<QuestBookMiniGame>());
    RegisterItemClass("QuestBooksMiniGame", Creator<QuestBooksMiniGame>());
    // The Air quest's cogs and crystals, the Water quest's lever.
    RegisterItemClass("QuestMiniGameCog", Creator<QuestMiniGameCog>());
    RegisterItemClass("QuestKristalMinigame", Creator<QuestKristalMinigame>());
    RegisterItemClass("QuestRichagMinigame", Creator<QuestRichagMinigame>());
}

}  // namespace Quest
