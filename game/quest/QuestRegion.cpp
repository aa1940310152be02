/*
 * Drives a scene's regions from level data through hover, click and hint to the save stream. The
 * container makes regions from outline descriptors, then its XML readers add scripted regions,
 * gestures, action lists and texts to the same map, keyed by id. Mouse moves keep one hovered
 * region, which clicks, the tooltip timer and the busy test share; a click with the right split
 * item leads to Use, which disables the region and starts its actions. Saving and loading walk the
 * map in id order, so both need the same ids.
 */
#include "game/quest/QuestRegion.h"

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/NumberText.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestAction.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestScreenLink.h"
#include "game/quest/QuestSplitItem.h"
#include "game/quest/QuestSupport.h"
#include "game/widgets/TransitionHooks.h"
#include "gui/Widget.h"
#include "gui/WidgetCursor.h"

namespace {

const std::string& EmptyId()
{
    static const std::string empty;
    return empty;
}

const std::string kStartActions = "start actions #";

}  // namespace

QuestRegion::QuestRegion(const std::string& id, bool scripted_, const std::string& faerie_)
    : regionId(id), scripted(scripted_), faerie(faerie_)
{
}

// Defined here, where QuestActions is a complete type; the header just declares it, and unique_ptr
// needs the full type to delete the list.
QuestRegion::~QuestRegion() = default;

const std::string& QuestRegion::GetObjectId() const
{
    return descriptor ? descriptor->GetAttribute("objectId") : EmptyId();
}

void QuestRegion::SetDescriptor(QuestItemDescriptor* d)
{
    descriptor = d;
    if (d)
        regionId = d->GetAttribute("regionId");
}

void QuestRegion::SetActions(std::unique_ptr<QuestActions> list) { actions = std::move(list); }

// Takes the region out of play and starts its list. There is no check of enabled here, so Receive
// can use a disabled gesture by id; Click comes here with a region that passed HitTest.
void QuestRegion::Use()
{
    enabled = false;
    hovered = false;
    hoverHold = false;
    if (hideSplitItem && splitItem)
        splitItem->StartHide(hideTime, delayTime);
    // Without actions the region is enabled again and can be clicked repeatedly; with them it
    // stays disabled. The flag is cleared before Start, so a change made by the actions themselves
    // would last.
    if (actions)
        actions->Start();
    else
        enabled = true;
    Quest::SendToQuestScreen(Message("RegionFound", regionId));
}

bool QuestRegion::HitTest(const IPoint& point) const
{
    return enabled && !scripted && descriptor && descriptor->ContainsPoint(point);
}

bool QuestRegion::IsBusy() const { return actions && actions->IsRunning(); }

void QuestRegion::CompleteActions()
{
    enabled = false;
    if (actions)
        actions->CompleteAll();
    if (splitItem)
        splitItem->Hide();
}

void QuestRegion::Update(float dt)
{
    // The cooldown climbs from -2 and stops at the first value that is not negative: with dt 0.3,
    // seven updates bring it to about 0.1, and Click then lets the Lua event through.
    if (clickCooldown < 0.0f)
        clickCooldown += dt;
    if (actions)
        actions->Update(dt);
    if (hovered || hoverHold)
        hoverTime += dt;
}

void QuestRegion::BeginHover()
{
    hovered = true;
    if (!hoverHold)
        hoverTime = 0.0f;
}

FPoint QuestRegion::GetHintPosition() const
{
    if (scripted) {
        if (faerie == "water")
            if (const Faerie* water = Faerie::Find("water"))
                return water->GetHeadPosition();
        return FPoint(-100.0f, -100.0f);
    }
    return descriptor ? descriptor->GetPosition() : FPoint(-100.0f, -100.0f);
}

void QuestRegion::OnMessage(const Message& message)
{
    if (actions)
        actions->OnMessage(message);
}

namespace {

// The part of a region's record after its actions. SaveState fills it by position, so the members
// must keep the order of the braces there; two swapped bools would compile and trade values.
struct RegionTail {
    bool enabled = false;
    bool hovered = false;
    std::string regionId;
    float hoverTime = 0.0f;
    std::string textId;
    std::string nameId;
    IPoint hintPoint;
    bool hoverHold = false;
    bool hideSplitItem = false;
    float hideTime = 0.0f;
    float delayTime = 0.0f;
    bool fake = false;
    bool noGears = false;
    bool scripted = false;

    bool Transfer()
    {
        return SerializeBool(enabled) && SerializeBool(hovered) && SerializeString(regionId) &&
               SerializeInt(hoverTime) && SerializeString(textId) && SerializeString(nameId) &&
               SerializeInt(hintPoint) && SerializeBool(hoverHold) && SerializeBool(hideSplitItem) &&
               SerializeInt(hideTime) && SerializeInt(delayTime) && SerializeBool(fake) &&
               SerializeBool(noGears) && SerializeBool(scripted);
    }
};

}  // namespace

bool QuestRegion::SaveState()
{
    if (!SaveStreamIsWriting())
        return false;
    bool a = active;
    float cooldown = clickCooldown;
    IPoint t = tip;
    if (!SerializeBool(a) || !SerializeInt(cooldown) || !SerializeInt(t))
        return false;
    // No marker tells whether an action list was written. A region must have a list on loading
    // exactly when it had one on saving, or the tail is read from the wrong place.
    if (actions && !actions->SaveState())
        return false;
    RegionTail tail{enabled,  hovered,       regionId, hoverTime, textId,    nameId,  hintPoint,
                    hoverHold, hideSplitItem, hideTime, delayTime, fake,      noGears, scripted};
    return tail.Transfer();
}

bool QuestRegion::LoadState()
{
    if (!SaveStreamIsReading())
        return false;
    bool a = false;
    float cooldown = 0.0f;
    IPoint t;
    if (!SerializeBool(a) || !SerializeInt(cooldown) || !SerializeInt(t))
        return false;
    if (actions && !actions->LoadState())
        return false;
    // The tail is read into a scratch record and the members are assigned after the id has
    // matched, so a failed load leaves them as they were, though the action list has been read by
    // then. Descriptor, split item and faerie are not in the record.
    RegionTail tail;
    if (!tail.Transfer())
        return false;
    // Another region's record: the save is of another level.
    if (tail.regionId != regionId) {
        Log::Instance().WriteError("QSaveError", "QuestRegion::regionId=" + regionId);
        SaveStream::Instance().Fail();
        return false;
    }
    active = a;
    clickCooldown = cooldown;
    tip = t;
    enabled = tail.enabled;
    hovered = tail.hovered;
    hoverTime = tail.hoverTime;
    textId = tail.textId;
    nameId = tail.nameId;
    hintPoint = tail.hintPoint;
    hoverHold = tail.hoverHold;
    hideSplitItem = tail.hideSplitItem;
    hideTime = tail.hideTime;
    delayTime = tail.delayTime;
    fake = tail.fake;
    noGears = tail.noGears;
    scripted = tail.scripted;
    return true;
}

// --- the level's regions ---

QuestRegions::QuestRegions(const QuestItemDescriptorList& descriptors, const QuestItemSet& items_,
                           const QuestSplitItemList& splitItems_)
    : MessageReceiver(std::string("QuestRegions")), items(items_), splitItems(splitItems_)
{
    // Descriptors that share a regionId end up in one region, and the last one supplies its
    // descriptor and flags. For fake and noGears presence is enough, whatever the value.
    for (std::size_t i = 0; i < descriptors.Size(); ++i) {
        QuestItemDescriptor* d = descriptors.At(i);
        if (!d->HasAttribute("regionId") || d->GetAttribute("type") != "outline")
            continue;
        QuestRegion* region = GetOrCreateRegion(d->GetAttribute("regionId"));
        region->SetDescriptor(d);
        region->SetFake(d->HasAttribute("fake"));
        region->SetNoGears(d->HasAttribute("noGears"));
        if (d->HasAttribute("tip_x"))
            region->SetTip(IPoint(d->GetIntAttribute("tip_x"), d->GetIntAttribute("tip_y")));
    }
}

QuestRegions::~QuestRegions()
{
    hoveredRegion = nullptr;
    regions.clear();
    replaced.clear();
}

QuestRegion* QuestRegions::FindRegion(const std::string& id) const
{
    auto it = regions.find(id);
    return it == regions.end() ? nullptr : it->second.get();
}

QuestRegion* QuestRegions::GetRegion(const std::string& id) const
{
    QuestRegion* region = FindRegion(id);
    if (!region)
        Log::Instance().WriteError("GetRegion", "Region not found \"" + id + "\" !");
    return region;
}

QuestRegion* QuestRegions::GetOrCreateRegion(const std::string& id)
{
    if (QuestRegion* region = FindRegion(id))
        return region;
    return AddRegion(id, false, "");
}

// The new region starts blank: texts, split item and actions stay with the old object. A hover on
// the replaced region is dropped, because that region is out of the map and gets no more updates.
QuestRegion* QuestRegions::AddRegion(const std::string& id, bool scripted, const std::string& faerie)
{
    auto& slot = regions[id];
    if (slot) {
        if (hoveredRegion == slot.get())
            hoveredRegion = nullptr;
        replaced.push_back(std::move(slot));
    }
    slot = std::make_unique<QuestRegion>(id, scripted, faerie);
    return slot.get();
}

// Where regions overlap, the first in id order wins, whatever the drawing order; as ids are text,
// "door10" comes before "door2". While the item earth_movie_bg is visible no region is hit.
QuestRegion* QuestRegions::RegionAt(const IPoint& point) const
{
    if (const QuestItem* movie = items.Find("earth_movie_bg"); movie && movie->IsVisible())
        return nullptr;
    for (const auto& [id, region] : regions)
        if (region->HitTest(point))
            return region.get();
    return nullptr;
}

void QuestRegions::MouseMove(const IPoint& point)
{
    if (QuestRegion* r = hoveredRegion) {
        if (r->IsBusy())
            return;
        const std::string tipId = "ToolTip" + r->GetRegionId();
        if (r->IsEnabled() && !r->IsScripted() && r->GetDescriptor() && r->GetDescriptor()->ContainsPoint(point)) {
            if (!r->IsFake() && !r->IsNoGears())
                Quest::SetCursorMode(3);
            // Arming happens on a later move inside the region, not on the one that enters it,
            // which ends in BeginHover below and leaves this flag alone.
            if (QuestTooltip::HasText(tipId))
                tooltipArmed = true;
            return;
        }
        Quest::SetCursorMode(0);
        if (QuestTooltip::HasText(tipId)) {
            tooltip.Hide();
            tooltipTimer = 0.0f;
            tooltipArmed = false;
        }
        r->EndHover();
    }
    hoveredRegion = RegionAt(point);
    if (!hoveredRegion)
        return;
    if (!hoveredRegion->IsFake() && !hoveredRegion->IsNoGears()) {
        if (GUI::WidgetCursor* cursor = GUI::Widget::GetCursor())
            cursor->SetActive();
        Quest::SetCursorMode(3);
    }
    hoveredRegion->BeginHover();
}

bool QuestRegions::Click(const IPoint& point, QuestSplitItem* held)
{
    QuestRegion* r = nullptr;
    if (hoveredRegion) {
        // A busy hovered region fails the click at once.
        if (hoveredRegion->IsBusy())
            return false;
        if (hoveredRegion->HitTest(point))
            r = hoveredRegion;
    }
    if (!r)
        r = RegionAt(point);
    if (!r)
        return false;
    const std::string id = held ? held->GetName() : std::string();
    // The script hears of the click before the split item is compared, so it learns of wrong items
    // too. With nothing held the event needs a cooldown above zero; with a named item it goes out
    // regardless.
    if (r->IsEnabled() && (r->GetClickCooldown() > 0.0f || !id.empty())) {
        Message event("RegionClick");
        event.getVariables().setString("region", r->GetRegionId());
        event.getVariables().setString("splitItem", id);
        CallLuaFunctionWithMessage("QuestEvent", event);
        r->SetClickCooldown(-2.0f);
    }
    // The pointers must be equal: a region that asks for nothing has null and takes a click with
    // nothing held, but refuses one made with an item.
    if (r->GetSplitItem() != held)
        return false;
    if (!r->IsFake()) {
        r->Use();
        hoveredRegion = nullptr;
    }
    tooltip.Hide();
    return true;
}

void QuestRegions::Update(float dt)
{
    for (auto& [id, region] : regions)
        region->Update(dt);
    if (hoveredRegion && tooltipArmed) {
        tooltipTimer += dt;
        // With dt 0.08 the delay is passed at the third update, at 0.24. The position is chosen at
        // the moment of showing, so a tooltip already shown is not moved here.
        if (tooltipTimer > 0.2f && !tooltip.IsShown()) {
            IPoint at = hoveredRegion->GetTip();
            if (!hoveredRegion->IsTipSet()) {
                // Play-area pixels, y up: 30 pixels down is y - 30.
                at = Core::Input::GetMousePos() - GetLayerOffset();
                at.y -= 30;
            }
            const std::string tipId = "ToolTip" + hoveredRegion->GetRegionId();
            if (QuestTooltip::HasText(tipId))
                tooltip.Show(at.x, at.y, tipId);
        }
    }
    tooltip.Update(dt);
}

// Picks evenly among the candidates in one pass: the k-th replaces the choice with chance 1/k,
// given an even RandFraction from 0 to 1. Of three, the first is kept with 1/2 times 2/3, which is
// 1/3. Null means no candidate.
QuestRegion* QuestRegions::PickHintRegion(bool excludeNoGears) const
{
    QuestRegion* choice = nullptr;
    int k = 0;
    for (const auto& [id, region] : regions) {
        const QuestRegion& r = *region;
        if (r.IsFake() || (excludeNoGears && r.IsNoGears()) || !r.IsEnabled())
            continue;
        // A candidate needs something to point at: a faerie for a scripted region, a descriptor
        // for another. This leaves out regions created by hints alone.
        if (r.IsScripted() ? r.GetFaerie().empty() : r.GetDescriptor() == nullptr)
            continue;
        if (r.GetSplitItem() && !r.GetSplitItem()->IsComplete())
            continue;
        ++k;
        if (1.0f / static_cast<float>(k) >= math::RandFraction())
            choice = region.get();
    }
    return choice;
}

bool QuestRegions::IsHoveredBusy() const { return hoveredRegion && hoveredRegion->IsBusy(); }

bool QuestRegions::IsAnyBusy() const
{
    for (const auto& [id, region] : regions)
        if (region->IsBusy())
            return true;
    return false;
}

void QuestRegions::OnMessage(const Message& message)
{
    for (auto& [id, region] : regions)
        region->OnMessage(message);
}

// A text without the prefix is ignored, even a shorter one, as compare cuts the range to the
// text's length. "start actions #door" uses the region "door".
void QuestRegions::Receive(std::string text)
{
    if (text.compare(0, kStartActions.size(), kStartActions) != 0)
        return;
    if (QuestRegion* region = GetRegion(text.substr(kStartActions.size())))
        region->Use();
}

// An element with lua_command makes a fresh scripted region, replacing one of that id; other
// elements must name a region that exists already, or they are logged and skipped.
void QuestRegions::ReadRegionElement(const TiXmlElement* defaults, const TiXmlElement* element)
{
    const std::string id = Xml::ReadString(element, "id");
    QuestRegion* region = nullptr;
    if (Xml::ReadString(element, "lua_command") == "true")
        region = AddRegion(id, true, Xml::ReadString(element, "faerie"));
    else
        region = GetRegion(id);
    if (!region)
        return;
    // Presence counts, not the value: even "false" disables.
    if (element->Attribute("disabled"))
        region->SetEnabled(false);
    const TiXmlElement* use = element->FirstChildElement("actionSplitItem");
    if (use && !splitItems.Empty()) {
        if (QuestSplitItem* split = splitItems.Find(Xml::ReadString(use, "splitItemId"))) {
            region->SetSplitItem(split);
            if (use->Attribute("keepAfterUse"))
                region->SetKeepSplitItem();
            if (use->Attribute("hideTime"))
                region->SetHideTime(ParseFloat(use->Attribute("hideTime")));
            if (use->Attribute("delayTime"))
                region->SetDelayTime(ParseFloat(use->Attribute("delayTime")));
        }
    }
    region->SetActions(std::make_unique<QuestActions>(defaults, *this, element, items));
}

bool QuestRegions::ReadActionsFile(const std::string& path)
{
    const auto document = Xml::LoadDocument(path);
    return ReadActions(document ? document->RootElement() : nullptr);
}

bool QuestRegions::ReadActions(const TiXmlElement* root)
{
    if (!root)
        return false;
    const TiXmlElement* defaults = root->FirstChildElement("defaultAction");
    for (const TiXmlElement* e = root->FirstChildElement("region"); e; e = e->NextSiblingElement("region"))
        ReadRegionElement(defaults, e);
    // Gestures start disabled and have no descriptor, so neither the mouse nor the hint search
    // finds them; Receive still uses them by id.
    for (const TiXmlElement* e = root->FirstChildElement("gesture"); e; e = e->NextSiblingElement("gesture")) {
        QuestRegion* gesture = AddRegion(Xml::ReadString(e, "id"), false, "");
        gesture->SetEnabled(false);
        gesture->SetActions(std::make_unique<QuestActions>(defaults, *this, e, items));
    }
    return true;
}

// Texts are stored on the region object, so hints read before a scripted region or gesture of the
// same id is added would be lost with the old object. An unknown id gets a bare region without a
// descriptor.
void QuestRegions::ReadHints(const TiXmlElement* hints)
{
    if (!hints)
        return;
    for (const TiXmlElement* e = hints->FirstChildElement("hint"); e; e = e->NextSiblingElement()) {
        if (e->Attribute("regionId")) {
            QuestRegion* region = GetOrCreateRegion(e->Attribute("regionId"));
            region->SetTextId(Xml::ReadString(e, "textId"));
            region->SetNameId(Xml::ReadString(e, "nameId"));
            region->SetHintPoint(IPoint(StringToInt(Xml::ReadString(e, "x")), StringToInt(Xml::ReadString(e, "y"))));
        }
        if (e->Attribute("splitItemId"))
            if (QuestSplitItem* split = splitItems.Find(e->Attribute("splitItemId")))
                split->SetTextId(Xml::ReadString(e, "textId"));
    }
}

void QuestRegions::RestoreFoundRegions()
{
    for (const std::string& id : PlayerFoundRegions())
        if (QuestRegion* region = FindRegion(id))
            region->CompleteActions();
}

bool QuestRegions::SaveState()
{
    for (auto& [id, region] : regions)
        if (!region->SaveState())
            return false;
    return true;
}

// Stops at the first region that fails; those before it have taken their saved values already, so
// the level is then half loaded.
bool QuestRegions::LoadState()
{
    for (auto& [id, region] : regions)
        if (!region->LoadState())
            return false;
    return true;
}
