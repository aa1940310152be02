/*
 * Turns a level's descriptors into live items and keeps them in two views: a map by objectId that
 * owns them, and a vector of plain pointers in creation order. Construction creates the items
 * first and initialises them in a second pass. A click then goes through ItemAt to the item's
 * OnFound. ItemAt and UpdateAll both walk the map, so objectId order, not file order, decides
 * which of two overlapping items takes the click.
 */
#include "game/quest/QuestItemSet.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestSupport.h"
#include "render/Texture.h"

QuestItemSet::QuestItemSet() { LoadButterflyPoints(); }

QuestItemSet::QuestItemSet(const QuestItemDescriptorList& descriptors)
{
    // Several objects read the same settings file: one read for all of them.
    const Xml::SharedDocumentScope sharedFiles;
    LoadButterflyPoints();
    for (std::size_t i = 0; i < descriptors.Size(); ++i) {
        QuestItemDescriptor* descriptor = descriptors.At(i);
        if (!descriptor->HasAttribute("regionId"))
            CreateItem(*descriptor);
    }
    // A second pass, so that an Init which looks up another item finds it wherever it stands in
    // the list.
    for (auto& entry : items)
        entry.second->Init();
}

QuestItemSet::~QuestItemSet()
{
    // Explicit because the members' own reverse order would destroy the shared record before the
    // items that may still use it.
    fileOrder_.clear();
    items.clear();
    shared.reset();
}

void QuestItemSet::LoadButterflyPoints()
{
    // Without the file or one of the nested elements the list stays empty and the level still
    // loads.
    const auto document = Xml::LoadSharedDocument("QuestLevels/WaterQuest_Settings.xml");
    if (!document)
        return;
    const TiXmlElement* root = document->RootElement();
    const TiXmlElement* flies = root ? root->FirstChildElement("ButterFlys") : nullptr;
    const TiXmlElement* butterfly = flies ? flies->FirstChildElement("butterfly") : nullptr;
    const TiXmlElement* point = butterfly ? butterfly->FirstChildElement("Points") : nullptr;
    // Only the first element has to be named "Points"; its later siblings are read whatever their
    // name.
    for (; point; point = point->NextSiblingElement()) {
        Quest::ButterflyPoint record;
        record.x = ParseFloat(Xml::ReadString(point, "x"));
        record.y = ParseFloat(Xml::ReadString(point, "y"));
        record.zoom = ParseFloat(Xml::ReadString(point, "zoom"));
        butterflyPoints.push_back(record);
    }
}

QuestItem* QuestItemSet::CreateItem(QuestItemDescriptor& descriptor)
{
    // A second item of an id would take the first one's receiver name.
    const std::string& id = descriptor.GetAttribute("objectId");
    if (items.count(id) != 0) {
        Log::Instance().WriteError("Quest object", "objectId \"" + id + "\" is taken: the element gives no item");
        return nullptr;
    }
    std::unique_ptr<QuestItem> item;
    if (!descriptor.HasAttribute("class")) {
        item = std::make_unique<QuestItem>(&descriptor);
    } else if (const Quest::ItemCreator* creator = Quest::FindItemClass(descriptor.GetAttribute("class"))) {
        // The context carries the set's own pointer to the shared record, so a record made by one
        // creator is there for the next.
        Quest::ItemContext context{*this, butterflyPoints, shared};
        item = (*creator)(descriptor, context);
    }
    if (!item)
        return nullptr;
    // Taken before the move, which empties the unique_ptr. A refused emplace returns before the
    // vector is touched, so both views hold the same items.
    QuestItem* created = item.get();
    if (!items.emplace(created->GetObjectId(), std::move(item)).second)
        return nullptr;
    fileOrder_.push_back(created);
    return created;
}

QuestItem* QuestItemSet::Find(const std::string& objectId) const
{
    auto found = items.find(objectId);
    return found == items.end() ? nullptr : found->second.get();
}

QuestItem* QuestItemSet::ItemAt(const IPoint& p) const
{
    for (const auto& entry : items) {
        QuestItem& item = *entry.second;
        QuestItemDescriptor* d = item.GetDescriptor();
        if (!item.IsEnabled() || !item.IsVisible() || d->IsEffect() || !d->GetTexture())
            continue;
        const FPoint& position = d->GetPosition();
        const float m =
            std::max(std::abs(position.x - static_cast<float>(p.x)), std::abs(position.y - static_cast<float>(p.y)));
        const IRect allocated = d->GetTexture()->GetAllocatedRect();
        // A cheap rejection before the pixel tests. A picture allocated 100 wide and 60 high at
        // zoom 1 reaches 30 + 50 + 5 = 85: a point 85 away on either axis is skipped, one 84 away
        // goes on.
        const int reach = RoundRingReach(static_cast<float>(allocated.height) * d->GetYZoom() * 0.5f +
                                      static_cast<float>(allocated.width) * d->GetXZoom() * 0.5f + 5.0f);
        if (!(static_cast<float>(reach) > m))
            continue;
        // Walks the four sides of a square 11 points wide, one step of i testing a point on each
        // side.
        for (int i = -5; i <= 5; ++i) {
            if (d->ContainsPoint(p + IPoint(-5, i)) || d->ContainsPoint(p + IPoint(5, i)) ||
                d->ContainsPoint(p + IPoint(i, -5)) || d->ContainsPoint(p + IPoint(i, 5)))
                return &item;
        }
    }
    return nullptr;
}

bool QuestItemSet::ClickAt(const IPoint& p)
{
    QuestItem* item = ItemAt(p);
    if (!item)
        return false;
    // The plain item disables itself here, so the next click at this spot can reach an item
    // further on in the map.
    item->OnFound();
    QuestItemDescriptor* d = item->GetDescriptor();
    if (d->HasAttribute("shadow")) {
        if (QuestItem* shadow = FindQuestObject(*this, d->GetAttribute("shadow")))
            shadow->StartFadeOut();
    }
    return true;
}

void QuestItemSet::HideFoundItems()
{
    // A copy: the game state's lock is not held while items change.
    for (const std::string& name : PlayerFoundItems()) {
        // A found name without an item in this set is passed over, with no log line.
        if (QuestItem* item = Find(name))
            item->HideAndStartTimer();
    }
}

void QuestItemSet::UpdateAll(float dt)
{
    for (auto& entry : items)
        entry.second->Update(dt);
}

QuestItem* FindQuestObject(const QuestItemSet& items, const std::string& objectId)
{
    QuestItem* item = items.Find(objectId);
    if (!item)
        Log::Instance().WriteError("Quest object not found", objectId);
    return item;
}
