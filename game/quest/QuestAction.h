#pragma once
// A region's timed script: actions that run side by side on one clock from
// the list's start, each waiting for its start time, doing its work (fades,
// enabling, sounds, tracks, messages, a move along a path) and reporting when
// it is finished. The list ends when all report finished in one frame.
// Main thread only.

#include <list>
#include <memory>
#include <string>

#include "foundation/FPoint.h"
#include "foundation/Message.h"
#include "foundation/SplinePath.h"

class TiXmlElement;
class QuestItem;
class QuestItemDescriptor;
class QuestItemSet;
class QuestObject;
class QuestRegion;
class QuestRegions;

enum QuestActionType : int {
    ActionShow = 0,
    ActionHide = 1,
    ActionEnable = 2,
    ActionDisable = 3,
    ActionEnableItem = 4,
    ActionSound = 5,
    ActionTrack = 6,
    ActionMessage = 7,
    ActionMessageToWidget = 8,
    ActionMessageToFaerie = 9,
    ActionShowFaerie = 10,
    ActionOther = 11,
};

// The kind of a "type" text; exact spellings, anything else is ActionOther.
QuestActionType QuestActionTypeOf(const std::string& type);

class QuestAction {
public:
    // defaults: the file's "defaultAction" element, may be null.
    QuestAction(const TiXmlElement* defaults, QuestRegions& regions, const TiXmlElement* element,
                const QuestItemSet& items);
    // Sends itself "OnEndQuest": its track stops, its playing sound fades.
    virtual ~QuestAction();
    QuestAction(const QuestAction&) = delete;
    QuestAction& operator=(const QuestAction&) = delete;

    virtual bool IsShowAction() const;
    // True when finished at the time on the list's clock.
    virtual bool Update(float t);
    virtual void Complete();
    virtual bool SaveState();
    virtual bool LoadState();

    void OnMessage(const Message& message);

    int GetType() const { return type; }
    int GetState() const { return state; }
    const std::string& GetName() const { return name; }
    const std::string& GetText() const { return text; }
    float GetStart() const { return start; }
    float GetDuration() const { return duration; }
    int GetChannel() const { return channel; }
    const Message& GetMessage() const { return message; }
    QuestObject* GetTarget() const { return target; }

protected:
    // The run conditions; true when the action is to count as finished.
    bool ConditionsSkip() const;
    bool TransferRecord(bool writing);

    int type = ActionOther;
    int state = 0;
    std::string name;
    QuestObject* target = nullptr;
    QuestRegion* region = nullptr;
    QuestItem* item = nullptr;
    float start = 0.0f;
    float duration = 0.0f;
    QuestRegion* ifRegionUsed = nullptr;
    QuestRegion* ifRegionNotUsed = nullptr;
    Message message;
    std::string text;
    int channel = -1;
};

// Moves an item (a picture or an effect) along a path of key points.
class QuestActionReplace : public QuestAction {
public:
    QuestActionReplace(const TiXmlElement* defaults, QuestRegions& regions, const TiXmlElement* element,
                       const QuestItemSet& items);

    bool IsShowAction() const override { return false; }
    bool Update(float t) override;

    const SplinePath<FPoint>& GetPath() const { return path; }

private:
    QuestItemDescriptor* descriptor = nullptr;
    SplinePath<FPoint> path;
};

class QuestActions {
public:
    // One action per "action" child of the parent, in document order.
    QuestActions(const TiXmlElement* defaults, QuestRegions& regions, const TiXmlElement* parent,
                 const QuestItemSet& items);
    virtual ~QuestActions() = default;
    QuestActions(const QuestActions&) = delete;
    QuestActions& operator=(const QuestActions&) = delete;

    virtual bool SaveState();
    virtual bool LoadState();

    void Start();
    void Update(float dt);
    bool IsRunning() const { return running; }
    void CompleteAll();
    void OnMessage(const Message& message);

    float GetTime() const { return time; }
    const std::list<std::unique_ptr<QuestAction>>& Actions() const { return actions; }

private:
    std::list<std::unique_ptr<QuestAction>> actions;
    bool running = false;
    float time = 0.0f;
};
