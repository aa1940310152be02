/*
 * Ties class names to creators that build items from a descriptor and a shared context. A creator
 * only runs when an item of its class is made, so registering builds nothing. The creators differ
 * in what they take from the context: nothing, the item set or the butterflies' points.
 */
#include "game/quest/air/RegisterAirObjects.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/air/QuestAirAltarTop.h"
#include "game/quest/air/QuestAirMechanisms.h"
#include "game/quest/air/QuestAirMovie.h"
#include "game/quest/air/QuestAirSky.h"
#include "game/quest/air/QuestAirTree.h"
#include "game/quest/air/QuestButterfly.h"

namespace Quest {

namespace {
template <class Item>
ItemCreator Plain()
{
    return [](QuestItemDescriptor& descriptor, ItemContext&) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor);
    };
}

// For constructors that take the context's item set as second argument; a class without that
// parameter does not compile here and belongs with Plain.
template <class Item>
ItemCreator WithItems()
{
    return [](QuestItemDescriptor& descriptor, ItemContext& context) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor, context.items);
    };
}
}  // namespace

void RegisterAirObjects()
{
    RegisterItemClass("QuestAirTree", Plain<QuestAirTree>());
    RegisterItemClass("QuestAirAltarTop", Plain<QuestAirAltarTop>());
    RegisterItemClass("Quest_Air_Dirijabl", WithItems<QuestAirDirijabl>());
    RegisterItemClass("BadCloud", Plain<QuestBadCloud>());
    RegisterItemClass("Gradient", Plain<QuestGradient>());
    RegisterItemClass("QuestAirLuk", Plain<QuestAirLuk>());
    RegisterItemClass("QuestAirMelnica", Plain<QuestAirMelnica>());
    RegisterItemClass("QuestAirRi4ag", WithItems<QuestAirRi4ag>());
    RegisterItemClass("QuestAirMovie", WithItems<QuestAirMovie>());
    RegisterItemClass("QuestAirTrava", Plain<QuestAirTrava>());
    // Butterfly keeps a pointer to this list, so butterflies made from one context share their
    // points, and the list has to outlive them.
    RegisterItemClass("QuestButterfly", [](QuestItemDescriptor& descriptor, ItemContext& context) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Butterfly>(&descriptor, context.butterflyPoints);
    });
}

}  // namespace Quest
