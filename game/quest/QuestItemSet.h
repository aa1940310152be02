#pragma once
// A level's quest items by object id, made from its descriptor list by the
// class table: it answers which item lies under the mouse, carries out a
// click, hides the items found in an earlier visit and updates them all. It
// owns the items, the butterflies' resting points and the level's shared
// record. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/IPoint.h"
#include "game/quest/QuestItemClasses.h"

class QuestItem;
class QuestItemDescriptor;
class QuestItemDescriptorList;

class QuestItemSet {
public:
    // Reads the butterfly points, creates an item for every descriptor that
    // is not a region, then runs Init on every item in objectId order.
    explicit QuestItemSet(const QuestItemDescriptorList& descriptors);
    // An empty set with the butterfly points read (the factory's tests).
    QuestItemSet();
    // The items first, then the shared record they may use.
    ~QuestItemSet();

    QuestItemSet(const QuestItemSet&) = delete;
    QuestItemSet& operator=(const QuestItemSet&) = delete;

    // The descriptor's item, by its "class"; none for a taken objectId (one
    // line names it), an unknown class or an empty slot. The created item,
    // or null.
    QuestItem* CreateItem(QuestItemDescriptor& descriptor);

    // Null when absent; logs nothing.
    QuestItem* Find(const std::string& objectId) const;
    // The first enabled, visible picture item in objectId order whose ring of
    // points 5 pixels around the point touches its opaque pixels.
    QuestItem* ItemAt(const IPoint& p) const;
    // The hit item is found, and its "shadow" item fades out with it.
    bool ClickAt(const IPoint& p);
    void HideFoundItems();
    void UpdateAll(float dt);

    const std::map<std::string, std::unique_ptr<QuestItem>>& Items() const { return items; }
    // The same items in the order they were created (file order).
    const std::vector<QuestItem*>& ItemsInFileOrder() const { return fileOrder_; }
    const std::vector<Quest::ButterflyPoint>& GetButterflyPoints() const { return butterflyPoints; }
    Quest::LevelShared* GetShared() const { return shared.get(); }

private:
    void LoadButterflyPoints();

    std::map<std::string, std::unique_ptr<QuestItem>> items;
    std::unique_ptr<Quest::LevelShared> shared;
    std::vector<Quest::ButterflyPoint> butterflyPoints;
    std::vector<QuestItem*> fileOrder_;
};

// The item of the id; a miss logs "Quest object not found" with the id.
QuestItem* FindQuestObject(const QuestItemSet& items, const std::string& objectId);
