/*
 * Ties ten class names to the creators that build their objects for a quest level. Each creator is
 * a small function made by one of two templates: one passes only the descriptor to the
 * constructor, the other adds the level's item set. Which of the two a class needs follows from
 * its constructor.
 */
#include "game/quest/water/RegisterWaterObjects.h"

#include "game/quest/QuestItemClasses.h"
#include "game/quest/water/MovingSprite.h"
#include "game/quest/water/QuestDust.h"
#include "game/quest/water/QuestRiver.h"
#include "game/quest/water/QuestShowRiver.h"
#include "game/quest/water/QuestWaterfall.h"
#include "game/quest/water/WaterMovers.h"

namespace Quest {

namespace {

template <class Item>
ItemCreator Plain()
{
    return [](QuestItemDescriptor& descriptor, ItemContext&) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor);
    };
}

// Classes that look up other items of the level.
template <class Item>
ItemCreator WithItems()
{
    // Telega keeps this set by reference, not as a copy, so the set has to outlive the item built
    // here.
    return [](QuestItemDescriptor& descriptor, ItemContext& context) -> std::unique_ptr<QuestItem> {
        return std::make_unique<Item>(&descriptor, context.items);
    };
}

}  // namespace

void RegisterWaterObjects()
{
    RegisterItemClass("QuestDust", WithItems<QuestDust>());
    RegisterItemClass("MovingSprite", Plain<MovingSprite>());
    RegisterItemClass("QuestRiver", WithItems<QuestRiver>());
    RegisterItemClass("QuestShowRiver", Plain<QuestShowRiver>());
    RegisterItemClass("QuestWaterfall", Plain<QuestWaterfall>());
    RegisterItemClass("QuestWaterFall2", Plain<QuestWaterFall2>());
    RegisterItemClass("QuestSplineEffect", Plain<QuestSplineEffect>());
    RegisterItemClass("QuestSplineItem", Plain<QuestSplineItem>());
    RegisterItemClass("Telega", WithItems<Telega>());
    RegisterItemClass("QuestZaval", Plain<QuestZaval>());
}

}  // namespace Quest
