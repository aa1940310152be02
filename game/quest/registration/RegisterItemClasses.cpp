#include "game/quest/registration/RegisterItemClasses.h"

#include "game/quest/QuestItemClasses.h"

namespace Quest {

void RegisterItemClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each library that builds item classes adds its lines here, one
    // RegisterItemClass per class value.
}

}  // namespace Quest
