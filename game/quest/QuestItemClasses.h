#pragma once
// The item factory's class table: the values of a descriptor's "class", in
// the order the factory tries them, one slot each. The classes built in other
// libraries fill their slots through RegisterItemClasses, which the game's
// start-up and the tests call; an empty slot creates nothing, as an unknown
// class does.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QuestItem;
class QuestItemDescriptor;
class QuestItemSet;

namespace Quest {

// What a creator may keep per level beside its items (the faerie jar's
// record); the item set owns it and frees it after the items.
class LevelShared {
public:
    virtual ~LevelShared() = default;
};

// One resting place of the butterflies: x, y, 1, zoom, 0.
struct ButterflyPoint {
    float x = 0.0f;
    float y = 0.0f;
    float one = 1.0f;
    float zoom = 0.0f;
    int zero = 0;
};

struct ItemContext {
    // With the items created so far, in file order, findable by id.
    QuestItemSet& items;
    // The butterflies mark the points they hold.
    std::vector<ButterflyPoint>& butterflyPoints;
    // Empty until a creator fills it.
    std::unique_ptr<LevelShared>& shared;
};

// Null when the descriptor gives no item.
using ItemCreator = std::function<std::unique_ptr<QuestItem>(QuestItemDescriptor& descriptor, ItemContext& context)>;

// The table's values in their order.
const std::vector<std::string>& ItemClassNames();

// Fills the slot of the value. A value outside the table, or a slot already
// filled, logs one line and changes nothing; false then.
bool RegisterItemClass(const std::string& classValue, ItemCreator creator);
// The slot's creator; null for an empty slot or a value outside the table.
const ItemCreator* FindItemClass(const std::string& classValue);
// Empties every slot (tests).
void ClearItemClasses();

}  // namespace Quest
