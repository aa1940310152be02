/*
 * Builds timed actions from XML and plays them against one shared clock. QuestActions::Start
 * zeroes the clock, Update advances it and hands the total to every action, and each action
 * compares it with its own start and duration and answers whether it is finished. An action's
 * state goes from 0, not begun, through 1, under way, to 2, done, though some kinds stop short of
 * 2. Saving writes the list's fields and then the actions in list order, so loading needs a list
 * built from the same elements.
 */
#include "game/quest/QuestAction.h"

#include <cstdint>

#include "MM/Manager.h"
#include "app/LuaMessageCall.h"
#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/quest/QuestCursor.h"
#include "game/quest/QuestItemDescriptor.h"
#include "game/quest/QuestItemSet.h"
#include "game/quest/QuestObject.h"
#include "game/quest/QuestRegion.h"
#include "game/quest/QuestScreenLink.h"
#include "game/widgets/MessageReceiver.h"
#include "gui/MessageManagerImpl.h"

QuestActionType QuestActionTypeOf(const std::string& type)
{
    // The position is the enum value, so both must keep one order: "track" at index 6 becomes
    // ActionTrack.
    static const char* const kNames[] = {"show",    "hide",    "enable",         "disable",
                                         "enableitem", "sound", "track",         "message",
                                         "messageToWiget", "messageToFaerie", "showfaerie"};
    for (int i = 0; i < ActionOther; ++i)
        if (type == kNames[i])
            return static_cast<QuestActionType>(i);
    return ActionOther;
}

namespace {

float FloatOf(const TiXmlElement* element, const char* name, float fallback)
{
    if (!element || !element->Attribute(name))
        return fallback;
    return ParseFloat(element->Attribute(name));
}

std::string TextOf(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

QuestRegion* RegionOf(QuestRegions& regions, const TiXmlElement* element, const char* name)
{
    if (!element->Attribute(name))
        return nullptr;
    return regions.GetRegion(element->Attribute(name));
}

}  // namespace

QuestAction::QuestAction(const TiXmlElement* defaults, QuestRegions& regions, const TiXmlElement* element,
                         const QuestItemSet& items)
{
    type = QuestActionTypeOf(TextOf(element, "type"));
    // The element's own value wins, then the default's, then 0: with a default start of 0.5, an
    // action without the attribute gets 0.5.
    start = FloatOf(element, "start", FloatOf(defaults, "start", 0.0f));
    duration = FloatOf(element, "duration", FloatOf(defaults, "duration", 0.0f));
    switch (type) {
    case ActionShow:
    case ActionHide:
        name = TextOf(element, "objectId");
        target = FindQuestObject(items, name);
        break;
    case ActionEnable:
    case ActionDisable:
        region = RegionOf(regions, element, "regionId");
        break;
    case ActionEnableItem:
        item = FindQuestObject(items, TextOf(element, "itemId"));
        // Building the script already turns the item off, so that it has something to enable when
        // its time comes.
        if (item)
            item->SetEnabled(false);
        break;
    case ActionSound:
        name = TextOf(element, "soundId");
        // Until the sound plays, channel holds the loop choice: -1000 for a loop, -1 for a single
        // play.
        channel = element->Attribute("cycle") ? -1000 : -1;
        // Only the element's own duration asks for a fade-in; one that comes from the defaults
        // does not.
        if (element->Attribute("duration"))
            text = "gradually";
        break;
    case ActionTrack:
        name = TextOf(element, "trackId");
        break;
    case ActionMessage:
        name = TextOf(element, "objectId");
        text = TextOf(element, "message");
        break;
    case ActionMessageToWidget:
        message = Message(TextOf(element, "message"));
        if (const TiXmlElement* point = element->FirstChildElement("point"))
            message.getVariables().setPoint("point", IPoint(Xml::ReadInt(point, "x"), Xml::ReadInt(point, "y")));
        break;
    case ActionMessageToFaerie:
        text = TextOf(element, "message");
        break;
    case ActionShowFaerie:
        name = TextOf(element, "faerie");
        break;
    default:
        break;
    }
    ifRegionUsed = RegionOf(regions, element, "ifRegionUsed");
    ifRegionNotUsed = RegionOf(regions, element, "ifRegionNotUsed");
}

QuestAction::~QuestAction() { OnMessage(Message("OnEndQuest")); }

bool QuestAction::IsShowAction() const
{
    return type == ActionShow || type == ActionEnable || type == ActionEnableItem;
}

// A region counts as used once it is disabled: ifRegionUsed skips while its region is still
// enabled, ifRegionNotUsed skips once it is not. A condition left out is null and skips nothing.
bool QuestAction::ConditionsSkip() const
{
    if (ifRegionUsed && ifRegionUsed->IsEnabled())
        return true;
    return ifRegionNotUsed && !ifRegionNotUsed->IsEnabled();
}

bool QuestAction::Update(float t)
{
    // Asked on every call, so a region switched halfway through holds the action where it stands
    // and frees the list to end.
    if (ConditionsSkip())
        return true;
    switch (type) {
    case ActionSound:
        if (t < start)
            return false;
        if (state == 0) {
            MM::Manager& sound = MM::Manager::Instance();
            // Must be read before channel is overwritten with the sound system's answer.
            const bool loop = channel == -1000;
            if (text != "gradually") {
                channel = sound.PlaySample(name, loop);
            } else {
                channel = sound.Play(name, loop, 0.0f, false, 1.0f);
                sound.FadeSample(channel, duration, 1.0f);
            }
            state = 1;
        }
        // Finished means started: the sound plays on, and any state but 0, also one loaded from a
        // save, keeps it from starting again.
        state = 2;
        return true;
    case ActionTrack:
        if (t < start)
            return false;
        if (state == 0) {
            MM::Manager::Instance().PlayTrack(name, true, 1.0f);
            state = 1;
        }
        return true;
    case ActionEnable:
    case ActionDisable:
    case ActionEnableItem:
        if (state == 2)
            return true;
        if (t < start)
            return false;
        if (t > start + duration) {
            // Applied now, reported finished from the next call on.
            if (type == ActionEnable && region)
                region->SetEnabled(true);
            else if (type == ActionDisable && region)
                region->SetEnabled(false);
            else if (type == ActionEnableItem && item)
                item->SetEnabled(true);
            state = 2;
        }
        return false;
    case ActionMessage:
        if (!(t > start))
            return false;
        if (!name.empty()) {
            const std::string receiver = name;
            // Cleared first: the text goes out once even if the receiver
            // restarts this list.
            name.clear();
            MessageReceiver_Send(receiver, text);
        }
        return true;
    case ActionShowFaerie:
        if (t < start)
            return false;
        if (state == 0) {
            state = 1;
            Quest::SendToQuestScreen(Message("ShowFaerie", name));
        }
        return false;
    case ActionMessageToWidget:
    case ActionMessageToFaerie:
        if (state == 2)
            return true;
        if (!(t > start))
            return false;
        state = 1;
        if (type == ActionMessageToWidget)
            Core::messageManager.putMessage(message);
        else
            CallLuaFunctionWithMessage("QuestEvent", Message(text));
        state = 2;
        return false;
    default:
        break;
    }
    if (state == 2)
        return true;
    if (t < start)
        return false;
    if (!target)
        return true;
    // State 1 means that this action activated the target. While something else holds it active,
    // the state stays 0, the alpha is left alone and each call tries again; if the time runs out
    // first, the action ends without deactivating it.
    if (state == 0 && !target->IsActive()) {
        target->Activate();
        state = 1;
    }
    if (t > start + duration) {
        if (state == 1) {
            target->Deactivate(IsShowAction());
            state = 2;
            if (type == ActionShow)
                target->SetAlpha(1.0f);
            else if (type == ActionHide)
                target->SetAlpha(0.0f);
            return true;
        }
        state = 2;
        return true;
    }
    if (state == 1 && (type == ActionShow || type == ActionHide)) {
        // With start 1 and duration 2, t 1.5 gives 0.25 for a show and 0.75 for a hide. A zero
        // duration would divide by zero, so it counts as the ramp's beginning.
        float a = duration != 0.0f ? (t - start) / duration : 0.0f;
        if (type == ActionHide)
            a = 1.0f - a;
        target->SetAlpha(a);
    }
    return false;
}

// Jumps to the lasting result without the clock. Run conditions are not asked and state is left as
// it was; sounds, messages and the faerie request are passed over.
void QuestAction::Complete()
{
    switch (type) {
    case ActionTrack:
        MM::Manager::Instance().PlayTrack(name, true, 1.0f);
        break;
    case ActionEnable:
        if (region)
            region->SetEnabled(true);
        break;
    case ActionDisable:
        if (region)
            region->SetEnabled(false);
        break;
    case ActionEnableItem:
        if (item)
            item->SetEnabled(true);
        break;
    case ActionSound:
    case ActionShowFaerie:
    case ActionMessage:
    case ActionMessageToWidget:
    case ActionMessageToFaerie:
        break;
    default:
        if (target) {
            target->Activate();
            target->Deactivate(IsShowAction());
        }
        break;
    }
}

void QuestAction::OnMessage(const Message& m)
{
    // Only sounds and tracks reach the sound system.
    if (!m.is("OnEndQuest") || (type != ActionTrack && type != ActionSound))
        return;
    MM::Manager& sound = MM::Manager::Instance();
    // A channel is faded only when above 0: -1 and -1000 mean that no sound has started yet.
    if (type == ActionTrack)
        sound.StopTrack();
    else if (channel > 0 && sound.IsSamplePlaying(channel))
        sound.FadeSample(channel, 1.0f, 0.0f);
}

bool QuestAction::TransferRecord(bool writing)
{
    // Works on copies, so that a short or damaged record leaves the action as it was. The order of
    // the calls below is the save format, the same for both directions.
    float d = duration;
    std::string tx = text;
    Message m = message;
    // The name is part of the record because a sent message has cleared it; target, region and
    // item are not, and stay as the constructor found them.
    std::string n = name;
    std::int32_t c = channel;
    float s = start;
    std::int32_t st = state;
    std::int32_t ty = type;
    if (!writing)
        m = Message();
    if (!(SerializeInt(d) && SerializeString(tx) && SerializeMessage(m) && SerializeString(n) &&
          SerializeInt(c) && SerializeInt(s) && SerializeInt(st) && SerializeInt(ty)))
        return false;
    if (writing)
        return true;
    // Both numbers steer the switches in Update, so a value outside 0 to 2 or 0 to 11 fails the
    // whole stream before anything is copied.
    if (st < 0 || st > 2 || ty < 0 || ty > ActionOther) {
        SaveStream::Instance().Fail();
        return false;
    }
    duration = d;
    text = tx;
    message = m;
    name = n;
    channel = c;
    start = s;
    state = st;
    type = ty;
    return true;
}

bool QuestAction::SaveState() { return SaveStreamIsWriting() && TransferRecord(true); }

bool QuestAction::LoadState() { return SaveStreamIsReading() && TransferRecord(false); }

// --- the move along a path ---

QuestActionReplace::QuestActionReplace(const TiXmlElement* defaults, QuestRegions& regions,
                                       const TiXmlElement* element, const QuestItemSet& items)
    : QuestAction(defaults, regions, element, items)
{
    name = TextOf(element, "objectId");
    QuestItem* moved = FindQuestObject(items, name);
    target = moved;
    descriptor = moved ? moved->GetDescriptor() : nullptr;
    if (descriptor && descriptor->IsEffect())
        descriptor->GetEffect().Finish();
    for (const TiXmlElement* key = element->FirstChildElement("key"); key; key = key->NextSiblingElement("key"))
        path.addKey(FPoint(FloatOf(key, "x", 0.0f), FloatOf(key, "y", 0.0f)));
    path.CalculateGradient(false);
}

bool QuestActionReplace::Update(float t)
{
    if (ConditionsSkip())
        return true;
    if (state == 2)
        return true;
    if (!descriptor)
        return t >= start;
    if (state == 0) {
        // The first call past the start only prepares: the item becomes opaque and an effect
        // restarts at the path's beginning. Moving, or ending if t is already past the end, waits
        // for the next call.
        if (t > start) {
            state = 1;
            if (descriptor->IsEffect()) {
                descriptor->GetEffect().Restart();
                descriptor->GetEffect().SetPosition(path.getGlobalFrame(0.0f));
            }
            descriptor->SetAlpha(255);
        }
        return false;
    }
    if (t > start + duration) {
        state = 2;
        if (descriptor->IsEffect())
            descriptor->GetEffect().Finish();
        return true;
    }
    const float u = duration > 0.0f ? (t - start) / duration : 1.0f;
    const FPoint p = path.getGlobalFrame(math::ease(u, 0.2f, 0.2f));
    if (descriptor->IsEffect())
        descriptor->GetEffect().SetPosition(p);
    else
        descriptor->SetPosition(p);
    return false;
}

// --- the list ---

QuestActions::QuestActions(const TiXmlElement* defaults, QuestRegions& regions, const TiXmlElement* parent,
                           const QuestItemSet& items)
{
    for (const TiXmlElement* e = parent->FirstChildElement("action"); e; e = e->NextSiblingElement("action")) {
        const char* type = e->Attribute("type");
        if (type && std::string(type) == "replace")
            actions.push_back(std::make_unique<QuestActionReplace>(defaults, regions, e, items));
        else
            actions.push_back(std::make_unique<QuestAction>(defaults, regions, e, items));
    }
}

void QuestActions::Start()
{
    // Only the clock goes back: the actions keep their states, so a sound that has started is not
    // started again by a second Start.
    running = true;
    time = 0.0f;
}

void QuestActions::Update(float dt)
{
    if (!running)
        return;
    time += dt;
    bool all = true;
    // No early exit: the actions run side by side, so one that is unfinished must not keep the
    // later ones from their update. Finished ones are called too and have to answer true again.
    for (auto& action : actions)
        if (!action->Update(time))
            all = false;
    if (all) {
        running = false;
        Quest::SetCursorMode(0);
    }
}

void QuestActions::CompleteAll()
{
    for (auto& action : actions)
        action->Complete();
    running = false;
}

void QuestActions::OnMessage(const Message& message)
{
    for (auto& action : actions)
        action->OnMessage(message);
}

bool QuestActions::SaveState()
{
    if (!SaveStreamIsWriting())
        return false;
    bool r = running;
    float t = time;
    if (!SerializeBool(r) || !SerializeInt(t))
        return false;
    for (auto& action : actions)
        if (!action->SaveState())
            return false;
    return true;
}

bool QuestActions::LoadState()
{
    if (!SaveStreamIsReading())
        return false;
    bool r = false;
    float t = 0.0f;
    if (!SerializeBool(r) || !SerializeInt(t))
        return false;
    for (auto& action : actions)
        if (!action->LoadState())
            return false;
    // Set only after every action has loaded; on a failure the list's own fields stay, while
    // actions read before it keep their new values.
    running = r;
    time = t;
    return true;
}
