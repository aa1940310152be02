#pragma once
// The clickable places of a quest scene that are not items to find: a
// region is used by a click (holding the split item it asks for), starts its
// action list and tells the quest screen "RegionFound". Regions give the
// hover feedback (gear cursor, delayed tooltip) and serve as hint targets.
// Scripted regions and gestures have no picture and are used by name only.
// QuestRegions owns a level's regions and is the receiver "QuestRegions".
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestTooltip.h"
#include "game/widgets/MessageReceiver.h"

class Message;
class QuestActions;
class QuestItemDescriptor;
class QuestItemDescriptorList;
class QuestItemSet;
class QuestSplitItem;
class QuestSplitItemList;
class TiXmlElement;

class QuestRegion : public QuestObject {
public:
    QuestRegion(const std::string& regionId, bool scripted, const std::string& faerie);
    ~QuestRegion() override;

    void Draw() override {}
    // The descriptor's "objectId"; empty without one.
    const std::string& GetObjectId() const override;
    bool SaveState() override;
    bool LoadState() override;

    void Use();
    bool HitTest(const IPoint& point) const;
    bool IsBusy() const;
    void CompleteActions();
    void Update(float dt);
    void BeginHover();
    void EndHover() { hovered = false; }
    FPoint GetHintPosition() const;
    void OnMessage(const Message& message);

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool e) { enabled = e; }
    bool IsHovered() const { return hovered; }
    void SetHovered(bool h) { hovered = h; }
    const std::string& GetRegionId() const { return regionId; }
    QuestSplitItem* GetSplitItem() const { return splitItem; }
    void SetSplitItem(QuestSplitItem* item) { splitItem = item; }
    void SetTip(const IPoint& p) { tip = p; }
    const IPoint& GetTip() const { return tip; }
    bool IsTipSet() const { return tip.x >= -50 || tip.y >= -50; }
    void SetTextId(const std::string& id) { textId = id; }
    const std::string& GetTextId() const { return textId; }
    void SetNameId(const std::string& id) { nameId = id; }
    const std::string& GetNameId() const { return nameId; }
    void SetHintPoint(const IPoint& p) { hintPoint = p; }
    const IPoint& GetHintPoint() const { return hintPoint; }
    void SetKeepSplitItem() { hideSplitItem = false; }
    bool HidesSplitItem() const { return hideSplitItem; }
    void SetHideTime(float t) { hideTime = t; }
    void SetDelayTime(float t) { delayTime = t; }
    float GetHideTime() const { return hideTime; }
    float GetDelayTime() const { return delayTime; }
    void SetDescriptor(QuestItemDescriptor* d);
    QuestItemDescriptor* GetDescriptor() const { return descriptor; }
    void SetActions(std::unique_ptr<QuestActions> list);
    QuestActions* GetActions() const { return actions.get(); }
    void SetFake(bool f) { fake = f; }
    void SetNoGears(bool n) { noGears = n; }
    bool IsFake() const { return fake; }
    bool IsNoGears() const { return noGears; }
    bool IsScripted() const { return scripted; }
    const std::string& GetFaerie() const { return faerie; }
    float GetClickCooldown() const { return clickCooldown; }
    void SetClickCooldown(float c) { clickCooldown = c; }
    float GetHoverTime() const { return hoverTime; }

private:
    float clickCooldown = -2.0f;
    IPoint tip{-100, -100};
    QuestItemDescriptor* descriptor = nullptr;
    std::unique_ptr<QuestActions> actions;
    bool enabled = true;
    bool hovered = false;
    std::string regionId;
    float hoverTime = 0.0f;
    QuestSplitItem* splitItem = nullptr;
    std::string textId;
    std::string nameId;
    IPoint hintPoint{0, 0};
    bool hoverHold = false;
    bool hideSplitItem = true;
    float hideTime = 0.5f;
    float delayTime = 0.0f;
    bool fake = false;
    bool noGears = false;
    bool scripted = false;
    std::string faerie;
};

class QuestRegions : public MessageReceiver {
public:
    // Registers "QuestRegions" and makes a region of every "outline"
    // descriptor, in list order.
    QuestRegions(const QuestItemDescriptorList& descriptors, const QuestItemSet& items,
                 const QuestSplitItemList& splitItems);
    ~QuestRegions() override;

    // A miss logs "GetRegion" / "Region not found "id" !".
    QuestRegion* GetRegion(const std::string& id) const;
    QuestRegion* FindRegion(const std::string& id) const;
    QuestRegion* GetOrCreateRegion(const std::string& id);
    // Replaces the map entry of the id; a replaced region is kept until the
    // level goes, since the screen's draw list may still hold it.
    QuestRegion* AddRegion(const std::string& id, bool scripted, const std::string& faerie);

    QuestRegion* RegionAt(const IPoint& point) const;
    void MouseMove(const IPoint& point);
    // Whether the click was taken.
    bool Click(const IPoint& point, QuestSplitItem* held);
    void Update(float dt);
    QuestRegion* PickHintRegion(bool excludeNoGears) const;
    QuestRegion* GetHovered() const { return hoveredRegion; }
    bool IsHoveredBusy() const;
    bool IsAnyBusy() const;
    void OnMessage(const Message& message);
    // "start actions #" + id uses that region.
    void Receive(std::string text) override;
    void AcceptMessage(const std::string& text) { Receive(text); }

    // False when the file does not load.
    bool ReadActionsFile(const std::string& path);
    // The actions file's root, already read; false without one.
    bool ReadActions(const TiXmlElement* root);
    void ReadHints(const TiXmlElement* hints);
    void RestoreFoundRegions();

    bool SaveState();
    bool LoadState();

    QuestTooltip& GetTooltip() { return tooltip; }
    bool IsTooltipArmed() const { return tooltipArmed; }
    const std::map<std::string, std::unique_ptr<QuestRegion>>& Regions() const { return regions; }

private:
    void ReadRegionElement(const TiXmlElement* defaults, const TiXmlElement* element);

    std::map<std::string, std::unique_ptr<QuestRegion>> regions;
    std::vector<std::unique_ptr<QuestRegion>> replaced;
    QuestRegion* hoveredRegion = nullptr;
    const QuestItemSet& items;
    const QuestSplitItemList& splitItems;
    bool tooltipArmed = false;
    float tooltipTimer = 0.0f;
    QuestTooltip tooltip{false};
};
