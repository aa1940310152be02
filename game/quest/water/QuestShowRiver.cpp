/*
 * Plays a list of timed picture actions read from the settings when the item is built. A message
 * sets the show running; each Update then steps every unfinished action with the same dt, and each
 * action keeps its own timer, so they overlap or follow one another purely by their start delays.
 * Draw goes through the list in file order, so later actions cover earlier ones. A save holds just
 * the state of the show, and loading a started show puts its actions at their end.
 */
#include "game/quest/water/QuestShowRiver.h"

#include <algorithm>
#include <cstring>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "game/faerie/SaveStream.h"
#include "game/widgets/MessageReceiver.h"
#include "render/ColorStack.h"
#include "render/Draw2DEffects.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Quest {

namespace {

constexpr float kSoftEdge = 10.0f;

// A missing child element gives (0, 0) instead of an error.
IPoint ReadPoint(const TiXmlElement* element, const char* child)
{
    const TiXmlElement* e = element->FirstChildElement(child);
    if (!e)
        return IPoint(0, 0);
    return IPoint(StringToInt(Xml::ReadString(e, "x")), StringToInt(Xml::ReadString(e, "y")));
}

}  // namespace

bool ShowRiverAction::Load(const TiXmlElement* element)
{
    static const struct {
        const char* name;
        int type;
    } kTypes[] = {{"SHOW_FROM_RIGHT_TO_LEFT", kShowFromRightToLeft}, {"SHOW_FROM_LEFT_TO_RIGHT", kShowFromLeftToRight},
                  {"SHOW_FROM_TOP_TO_BOTTOM", kShowFromTopToBottom}, {"SHOW_FROM_BOTTOM_TO_TOP", kShowFromBottomToTop},
                  {"MOVE", kMove},
                  {"MESSAGE", kMessage},
                  {"SHOW_FROM_ALPHA", kShowFromAlpha},
                  {"HIDE_TO_ALPHA", kHideToAlpha}};
    const std::string name = Xml::ReadString(element, "type");
    // The name has to match exactly, case included; an unknown one returns false and the
    // constructor drops the action.
    const auto found = std::find_if(std::begin(kTypes), std::end(kTypes), [&](const auto& t) { return name == t.name; });
    if (found == std::end(kTypes))
        return false;
    type = found->type;
    start = ParseFloat(Xml::ReadString(element, "start"));
    // A message action returns before texture, time and positions are read, so its time stays 0
    // and its texture null.
    if (type == kMessage) {
        objectId = Xml::ReadString(element, "objectId");
        message = Xml::ReadString(element, "message");
        return true;
    }
    hideAfterAction = Xml::ReadString(element, "hideAfterAction") == "1";
    texture = Core::resourceManager.GetTexture(Xml::ReadString(element, "texture"));
    time = ParseFloat(Xml::ReadString(element, "time"));
    endPos = ReadPoint(element, "endPos");
    // Just the move has a start point; the other pictures stand at endPos throughout.
    if (type == kMove)
        startPos = ReadPoint(element, "startPos");
    return true;
}

float ShowRiverAction::Fraction() const
{
    // An action of no duration is at its end at once.
    if (!(time > 0.0f))
        return 1.0f;
    // This is timer / time held within 0..1: with time 2 and timer 0.5 it is 1 - 1.5 / 2 = 0.25. A
    // timer past the end gives exactly 1.
    return std::min(1.0f, std::max(0.0f, 1.0f - (time - timer) / time));
}

// The timer serves twice: first it counts the start delay, then it restarts from 0 for the action
// itself. With start 1 and dt 0.4 it reads 0.4, 0.8, 1.2; the third step starts the action, drops
// the extra 0.2 and goes straight on to apply the first fraction.
void ShowRiverAction::Step(float dt)
{
    if (state == kDone)
        return;
    timer += dt;
    if (state == kWaiting) {
        if (!(timer > start))
            return;
        timer = 0.0f;
        state = kRunning;
    }
    const float t = Fraction();
    switch (type) {
    case kMessage:
        // Marked done before the send, so if the receiver's reaction leads back to this Step, it
        // returns at once and the message is not sent twice.
        state = kDone;
        MessageReceiver_Send(objectId, message);
        return;
    case kMove:
        position = FPoint(static_cast<float>(startPos.x) + static_cast<float>(endPos.x - startPos.x) * t,
                          static_cast<float>(startPos.y) + static_cast<float>(endPos.y - startPos.y) * t);
        break;
    case kShowFromAlpha:
        alpha = t;
        break;
    case kHideToAlpha:
        alpha = 1.0f - t;
        break;
    default:
        break;
    }
    // Tested after the fraction was applied, so the last step has already set the full end value.
    if (timer > time)
        state = kDone;
}

// Setting the timer to the duration makes Fraction return 1, which the wipes read when drawing. A
// message not yet sent stays unsent.
void ShowRiverAction::Finish()
{
    state = kDone;
    timer = time;
}

void ShowRiverAction::Draw()
{
    if (type == kMessage || !texture)
        return;
    // A waiting action shows nothing; a finished one stays on screen unless hideAfterAction is
    // set.
    if (state != kRunning && !(state == kDone && !hideAfterAction))
        return;
    const float t = Fraction();
    const float x = static_cast<float>(endPos.x);
    const float y = static_cast<float>(endPos.y);
    switch (type) {
    case kShowFromAlpha:
    case kHideToAlpha:
        // The picture is drawn at the origin of a moved matrix; matrix and alpha are both popped
        // again so the next action starts from the same state.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(x, y, 0.0f));
        Render::PushAlpha(alpha);
        texture->Draw(IPoint(0, 0));
        Render::PopAlpha();
        Render::device->PopMatrix();
        break;
    case kShowFromRightToLeft:
        Render::DrawTextureFillHorizontalReversed(*texture, x, y, t, kSoftEdge);
        break;
    case kShowFromLeftToRight:
        Render::DrawTextureFillHorizontal(*texture, x, y, t, kSoftEdge);
        break;
    case kShowFromTopToBottom:
        Render::DrawTextureFillVerticalReversed(*texture, x, y, t, kSoftEdge);
        break;
    case kShowFromBottomToTop:
        Render::DrawTextureFillVertical(*texture, x, y, t, kSoftEdge);
        break;
    case kMove:
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(position.x, position.y, 0.0f));
        texture->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
        break;
    default:
        break;
    }
}

QuestShowRiver::QuestShowRiver(QuestItemDescriptor* d) : QuestItemMessage(d)
{
    const auto document = Xml::LoadSharedDocument("QuestLevels/WaterQuest_Settings.xml");
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* show = root ? root->FirstChildElement("ShowRiver") : nullptr;
    // Only the first element is looked up by name; the walk then visits every following sibling,
    // and Load decides by its type whether it is kept. A missing document or "ShowRiver" element
    // leaves the list empty.
    for (const TiXmlElement* e = show ? show->FirstChildElement("action") : nullptr; e; e = e->NextSiblingElement()) {
        auto action = std::make_unique<ShowRiverAction>();
        if (action->Load(e))
            actions.push_back(std::move(action));
    }
}

void QuestShowRiver::Update(float dt)
{
    if (state != kRunning)
        return;
    // Assumes the end and takes it back if an action was still open. The show therefore finishes
    // one update after its last action does, and an empty list finishes on the first update.
    state = kFinished;
    for (const auto& action : actions) {
        if (action->GetState() == ShowRiverAction::kDone)
            continue;
        action->Step(dt);
        state = kRunning;
    }
}

void QuestShowRiver::Draw()
{
    if (state == kIdle)
        return;
    for (const auto& action : actions)
        action->Draw();
}

// The text is ignored. Actions are not rewound: once they are all done, another message makes the
// show run for one update and finish again.
void QuestShowRiver::AcceptMessage(std::string) { state = kRunning; }

bool QuestShowRiver::SaveState()
{
    std::int32_t value = state;
    return QuestItemMessage::SaveState() && SerializeInt(value);
}

bool QuestShowRiver::LoadState()
{
    if (!QuestItemMessage::LoadState())
        return false;
    std::int32_t value = 0;
    // A value outside 0..2 fails the load before the state is touched.
    if (!SerializeInt(value) || value < kIdle || value > kFinished)
        return false;
    // A started show is finished.
    state = value == kIdle ? kIdle : kFinished;
    if (state == kFinished)
        for (const auto& action : actions)
            action->Finish();
    return true;
}

}  // namespace Quest
