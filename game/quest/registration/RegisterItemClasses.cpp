#include "game/quest/registration/RegisterItemClasses.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/minigames/RegisterMiniGames.h"
#include "game/quest/objects/RegisterQuestObjects.h"
#include "game/quest/air/RegisterAirObjects.h"
#include "game/quest/water/RegisterWaterObjects.h"

namespace Quest {

void RegisterItemClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each library that builds item classes adds its lines here, one
    // RegisterItemClass per class value.
    // The quest minigames.
    RegisterMiniGames();
    // The simple items, the Fire jar, shelf and mouse, the pendulums and bugs.
    RegisterQuestObjects();
    // The Air quest's objects and the butterflies.
    RegisterAirObjects();
    // The Water quest's objects, the magic dust and the moving sprite.
    RegisterWaterObjects();
}

}  // namespace Quest
