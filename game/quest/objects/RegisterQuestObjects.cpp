/*
 * Binds class names to creator functions that build quest items from a descriptor. Plain and
 * WithItems return lambdas, so registering a class constructs no item. The jar has its own creator
 * because its parts share a record kept in the item context.
 */
#include "game/quest/objects/RegisterQuestObjects.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/objects/BankaLid.h"
#include "game/quest/objects/DirectPendulum.h"
#include "game/quest/objects/QuestBookPolka.h"
#include "game/quest/objects/QuestBugs.h"
#include "game/quest/objects/QuestFireMouse.h"
#include "game/quest/objects/QuestLids.h"
#include "game/quest/objects/QuestPendulum.h"
#include "game/quest/objects/QuestSend.h"
#include "game/quest/objects/SimpleItems.h"

namespace Quest {

namespace {

// Item needs a constructor that takes a descriptor pointer. The items go on using that pointer in
// their updates, so the descriptor must outlive them.
template <class Item>
ItemCreator Plain()
{
    return [](QuestItemDescriptor& descriptor, ItemContext&) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor);
    };
}

// For items that look up others: the pendulum with a key stores this pointer and searches the set
// in its Init, so the set must still exist then.
template <class Item>
ItemCreator WithItems()
{
    return [](QuestItemDescriptor& descriptor, ItemContext& context) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor, &context.items);
    };
}

// The jar's record is made on the first jar element, whether or not that
// element gives a part.
std::unique_ptr<QuestItem> CreateJarPart(QuestItemDescriptor& descriptor, ItemContext& context)
{
    if (!context.shared) {
        auto lid = std::make_unique<BankaLid>();
        lid->Load();
        context.shared = std::move(lid);
    }
    // The shared slot can hold a record of another type; the cast then gives null and no part is
    // made. The part gets a plain pointer, while the context keeps ownership.
    auto* lid = dynamic_cast<BankaLid*>(context.shared.get());
    const std::string& id = descriptor.GetAttribute("objectId");
    if (!lid || (id != "banka_down" && id != "banka_front"))
        return nullptr;
    return std::make_unique<QuestBankaItem>(&descriptor, lid);
}

}  // namespace

void RegisterQuestObjects()
{
    RegisterItemClass("FlickItem", Plain<FlickItem>());
    RegisterItemClass("Lever", Plain<Lever>());
    RegisterItemClass("RollingStone", Plain<RollingStone>());
    RegisterItemClass("QuestCloseLid", Plain<QuestCloseLid>());
    RegisterItemClass("QuestOpenLid", Plain<QuestOpenLid>());
    RegisterItemClass("QuestSend", Plain<QuestSend>());
    RegisterItemClass("QuestCrystal", Plain<QuestCrystal>());
    // Bound to a function of its own, since the result depends on objectId as well as on the class
    // name.
    RegisterItemClass("FaerieBanka", CreateJarPart);
    RegisterItemClass("QuestBookPolka", Plain<QuestBookPolka>());
    RegisterItemClass("QuestFireMouse", Plain<QuestFireMouse>());
    RegisterItemClass("QuestPendulum", Plain<QuestPendulum>());
    RegisterItemClass("QuestPendulumWithKey", WithItems<QuestPendulumWithKey>());
    RegisterItemClass("QuestSpringPendulum", Plain<QuestSpringPendulum>());
    RegisterItemClass("DirectPendulum", Plain<DirectPendulum>());
    RegisterItemClass("QuestBugsItem", WithItems<QuestBugsItem>());
    RegisterItemClass("QuestBugOrbit", Plain<QuestBugOrbit>());
}

}  // namespace Quest
