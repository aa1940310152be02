// The faerie's action queue: starting, advancing and ending actions, and the
// methods scripts queue them with.
#include <cmath>

#include "foundation/MathUtils.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieNumbers.h"
#include "game/faerie/FaerieWidgetInterface.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/ScreenImpl.h"

namespace {

// The editor runs the queue itself when its layer is up.
GUI::Widget* EditorTestWidget()
{
    // Null when the editor is not on screen, its layer is not loaded or the widget is missing.
    if (!Core::screen.isLayerOnScreen("FaerieEditor"))
        return nullptr;
    Layer* layer = Core::gui.IsLayerLoaded("FaerieEditor") ? Core::gui.getLayer("FaerieEditor") : nullptr;
    return layer ? layer->getWidget("Test") : nullptr;
}

// Speed divisions take an empty or missing animation as one second long.
float SafeLength(float length) { return length > 0.0f ? length : 1.0f; }

}  // namespace

// The epoch tells code holding a reference to the front action that the reference is dead. It
// rises here and in EndFrontAction; adding an action leaves it alone.
void Faerie::ClearQueue()
{
    queue.clear();
    ++queueEpoch_;
}

void Faerie::RefillHeadMimics()
{
    // Gives the head its saved queue again, since playing uses it up and EndFrontAction clears it.
    // A skeleton without a head is left as it is.
    if (FaerieBone* head = skeleton.FindBone("Head"))
        head->mimicsQueue = head->savedMimicsQueue;
}

void Faerie::OnQueueEmpty()
{
    if (Core::screen.isLayerOnScreen("FaerieEditor")) {
        if (GUI::Widget* test = EditorTestWidget())
            test->AcceptMessage(Message("Faerie animation done"));
        return;
    }
    if (state == Hidden || state == Disappearing)
        return;
    // The first layer found on screen decides, so an open book takes precedence over a quest, and
    // a quest over the game field. With none of them up no script is asked.
    const char* function = nullptr;
    if (Core::screen.isLayerOnScreen("BookLayer"))
        function = "BookLogic";
    else if (Core::screen.isLayerOnScreen("QuestLayer"))
        function = "QuestLogic";
    else if (Core::screen.isLayerOnScreen("GameLayer"))
        function = "Math3Logic";
    if (function)
        faeriecalls::CallWithString(function, name);
}

// Starts the front action once, however often it is called: sends its start messages, then sets up
// time, position and animation for its kind. An empty queue is handed to OnQueueEmpty, where a
// script may add more.
void Faerie::StartFrontAction()
{
    if (queue.empty()) {
        OnQueueEmpty();
        return;
    }
    if (queue.front().started)
        return;
    // Set before the messages go out, so a delivery that leads back here does not start the action
    // twice.
    queue.front().started = true;
    const unsigned epoch = queueEpoch_;
    // Out of the action first: a delivery may clear the queue.
    std::vector<Message> messages;
    messages.swap(queue.front().startMessages);
    for (const Message& message : messages)
        AcceptMessage(message);
    // A message has cleared or advanced the queue, so the front is no longer the action being
    // started, or there is none.
    if (epoch != queueEpoch_)
        return;

    FaerieAction& action = queue.front();
    switch (action.kind) {
    case FaerieAction::Wait:
        // The offset the last animation left is moved into the position before the skeleton goes
        // back to time 0, so that she does not lose the distance it carried her.
        animationTime = 0.0f;
        position.x += skeleton.xOffset;
        position.y += skeleton.yOffset;
        skeleton.Update(0.0f);
        break;
    case FaerieAction::FlyToPoint:
        secondaryPhase = 0.0f;
        [[fallthrough]];
    case FaerieAction::FlyAlongSpline:
        animationTime = 0.0f;
        // Progress is 1 by default; without this the first step would already carry the flight
        // past its end.
        action.progress = 0.0f;
        action.start = GetAnchor();
        if (!action.animation.empty()) {
            // Copied so that the call holds no reference into the queue.
            const std::string animation = action.animation;
            const bool mirrored = action.mirrored;
            SetAnimation(animation, mirrored);
        }
        break;
    case FaerieAction::Animation: {
        animationTime = 0.0f;
        action.progress = 0.0f;
        action.blend = false;
        blendTime = 0.0f;
        // Inside the jar the animation's offset counts for less: an offset of 10 moves her by 8.
        const float f = inJar ? 0.8f : 1.0f;
        position.x += f * skeleton.xOffset;
        position.y += f * skeleton.yOffset;
        const std::string animation = action.animation;
        const bool mirrored = action.mirrored;
        SetAnimation(animation, mirrored);
        skeleton.Update(0.0f);
        break;
    }
    default:
        animationTime = 0.0f;
        break;
    }
}

// Sends each unsent message whose time lies strictly before due, given in seconds since the
// action's start: one set for 0.5 waits at due 0.5 and goes at 0.52. A due of INFINITY sends every
// finite time. Messages still unsent when the action ends are dropped with it.
void Faerie::DeliverTimedMessages(FaerieAction& action, float due)
{
    const unsigned epoch = queueEpoch_;
    // Deliveries may change the queue: look the action up again after each.
    for (std::size_t i = 0;; ++i) {
        // The epoch has to be tested first: once it has changed, action may be destroyed and its
        // size must not be read.
        if (epoch != queueEpoch_ || i >= action.timedMessages.size())
            return;
        FaerieTimedMessage& entry = action.timedMessages[i];
        if (entry.sent || !(entry.time < due))
            continue;
        // Marked before the delivery, and the message copied, because a delivery may append to
        // this same vector and move its entries. Appended entries are reached by the index.
        entry.sent = true;
        const Message message = entry.message;
        AcceptMessage(message);
    }
}

// Needs a queue that is not empty. The action is moved out and popped before its end messages go,
// so those messages may clear the queue or add to it freely. The raised epoch warns callers that
// their reference is gone.
void Faerie::EndFrontAction()
{
    FaerieAction ended = std::move(queue.front());
    queue.pop_front();
    ++queueEpoch_;
    // Puts the skeleton in the animation's last pose, even if the last step stopped short of it.
    if (!ended.animation.empty())
        skeleton.Update(1.0f);
    if (FaerieBone* head = skeleton.FindBone("Head"))
        head->ClearMimicsQueue();
    for (const Message& message : ended.endMessages)
        AcceptMessage(message);
    if (Core::screen.isLayerOnScreen("FaerieEditor")) {
        if (GUI::Widget* test = EditorTestWidget())
            test->AcceptMessage(Message("Faerie animation done"));
        return;
    }
    // The next action starts in the same step, after the end messages, or the scripts are asked
    // for more if none is left.
    StartFrontAction();
}

// Runs one step of the front action. Each delivery or outside call that may change the queue is
// followed by an epoch test, and action must not be touched after that test fails. An action that
// ends here passes control to EndFrontAction.
void Faerie::AdvanceQueue(float dt)
{
    // Mode 3 holds the queue still; nothing starts and no message is sent.
    if (queueMode == 3)
        return;
    StartFrontAction();
    if (queue.empty())
        return;
    FaerieAction& action = queue.front();
    const unsigned epoch = queueEpoch_;
    // While blending, up to one second, the action itself stands still: its progress does not grow
    // and its timed messages wait.
    if (action.blend) {
        blendTime += dt;
        if (blendTime >= 1.0f)
            action.blend = false;
        else
            skeleton.UpdateTransition(math::ease(blendTime, 0.2f, 0.2f));
        return;
    }

    bool ended = false;
    switch (action.kind) {
    case FaerieAction::Wait:
        // A wait counts down from its duration. After 0.5 s of a 2 s wait progress is 1.5, so the
        // time passed to the delivery is 2 - 1.5 = 0.5.
        action.progress -= dt;
        // A wait delivers a timed message once it has run for its time.
        DeliverTimedMessages(action, action.duration - action.progress);
        if (epoch != queueEpoch_)
            return;
        ended = !(action.progress > 0.0f);
        break;
    case FaerieAction::Show:
        // AddShow's -100 and the default -500 both fail this test and mean no point was given, so
        // she appears where she is.
        if (action.target.x > -99.0f && action.target.y > -99.0f)
            position = action.target;
        FakeShow(action.immediate, action.quiet);
        // The show is over within this step, so its timed messages all go now, whatever their
        // times.
        DeliverTimedMessages(action, INFINITY);
        if (epoch != queueEpoch_)
            return;
        ended = true;
        break;
    case FaerieAction::Hide: {
        const bool immediate = action.immediate;
        FakeHide(immediate, action.quiet);
        if (epoch != queueEpoch_)
            return;
        DeliverTimedMessages(action, INFINITY);
        if (epoch != queueEpoch_)
            return;
        ended = true;
        break;
    }
    case FaerieAction::FlyToPoint:
    case FaerieAction::FlyAlongSpline: {
        if (!action.animation.empty()) {
            // Animation time runs from 0 to 1 and loops for as long as the flight lasts,
            // independently of the flight's progress.
            animationTime += dt * action.speed;
            if (animationTime > 1.0f)
                animationTime -= 1.0f;
            skeleton.Update(animationTime);
        }
        // A duration of zero or less is not divided by; the flight jumps past its end instead.
        const bool instant = !(action.duration > 0.0f);
        if (instant)
            action.progress = 2.0f;
        else
            action.progress += dt / action.duration;
        // Progress times duration would be 2 * 0 = 0 here and send nothing, so all messages are
        // released. Otherwise the product is the elapsed time: 0.25 of a 2 s flight is 0.5 s.
        if (instant)
            DeliverTimedMessages(action, INFINITY);
        else
            DeliverTimedMessages(action, action.progress * action.duration);
        if (epoch != queueEpoch_)
            return;
        const bool fly = action.kind == FaerieAction::FlyToPoint;
        // The last step sets the exact end point, so a long frame cannot overshoot it.
        if (action.progress > 1.0f) {
            if (fly) {
                position = action.target;
            } else {
                // Spline values are offsets from the start: (30, -10) from a start at (100, 50)
                // ends at (130, 40). Without a spline she stays at the start.
                const float x = action.spline ? action.spline->x.ValueAt(1.0f) : 0.0f;
                const float y = action.spline ? action.spline->y.ValueAt(1.0f) : 0.0f;
                position = FPoint(x + action.start.x, y + action.start.y);
            }
            RefillHeadMimics();
            ended = true;
        } else if (fly) {
            // A flight to a point is eased at both ends; a spline is read at the plain progress.
            position = math::LerpPoint(action.start, action.target, math::ease(action.progress, 0.2f, 0.2f));
        } else {
            const float x = action.spline ? action.spline->x.ValueAt(action.progress) : 0.0f;
            const float y = action.spline ? action.spline->y.ValueAt(action.progress) : 0.0f;
            position = FPoint(x + action.start.x, y + action.start.y);
        }
        break;
    }
    case FaerieAction::Animation:
        animationTime += dt * action.speed;
        action.progress += dt * action.speed;
        // Speed is in plays per second, so progress / speed gives seconds: at 0.5 a progress of
        // 0.5 means 1 s. Progress is not wound back on a repeat, so message times count from the
        // first play. Without a positive speed nothing is due.
        DeliverTimedMessages(action, action.speed > 0.0f ? action.progress / action.speed : -INFINITY);
        if (epoch != queueEpoch_)
            return;
        if (animationTime >= 1.0f) {
            // Below 0 plays for ever; 0 and 1 play once.
            bool again = action.repeat < 0;
            // A repeat of 3 drops to 2 and 1, playing again each time, and ends when it reaches 0.
            if (!again)
                again = --action.repeat > 0;
            if (again) {
                // The excess is carried over, so 1.03 goes on at 0.03 and the loop keeps its
                // rhythm.
                animationTime -= 1.0f;
                skeleton.Update(animationTime);
                RefillHeadMimics();
            } else {
                animationTime = 1.0f;
                ended = true;
            }
        } else {
            skeleton.Update(animationTime);
        }
        break;
    default:
        ended = true;
        break;
    }
    if (ended)
        EndFrontAction();
}

// ---- queueing ----

void Faerie::AddWait(float time)
{
    FaerieAction action;
    action.kind = FaerieAction::Wait;
    // Progress starts at the full time because a wait counts down.
    action.progress = time;
    action.duration = time;
    action.speed = 1.0f;
    queue.push_back(std::move(action));
}

void Faerie::AddShow(bool immediate, bool quiet)
{
    FaerieAction action;
    action.kind = FaerieAction::Show;
    action.immediate = immediate;
    action.quiet = quiet;
    // A marker for no point; AddShowInPoint overwrites it.
    action.target = FPoint(-100.0f, -100.0f);
    queue.push_back(std::move(action));
    // The widget hears of the show when it is queued, not when the action runs.
    if (state != Shown) {
        if (FaerieWidgetInterface* widget = GetFieldFaerieWidget())
            widget->AcceptMessage(Message("Show", name));
        queueRunning = true;
    }
}

void Faerie::AddShowInPoint(bool immediate, bool quiet, const IPoint& point)
{
    AddShow(immediate, quiet);
    queue.back().target = FPoint(float(point.x), float(point.y));
}

void Faerie::AddHide(bool immediate, bool quiet)
{
    FaerieAction action;
    action.kind = FaerieAction::Hide;
    action.immediate = immediate;
    action.quiet = quiet;
    queue.push_back(std::move(action));
}

void Faerie::FlyTo(const std::string& animation, const IPoint& point, float time)
{
    FaerieAction action;
    action.kind = FaerieAction::FlyToPoint;
    action.animation = animation;
    action.target = FPoint(float(point.x), float(point.y));
    action.duration = time;
    // Turned into plays per second: an animation of 2 s gets 0.5 and so loops at its natural pace,
    // however long the flight takes.
    action.speed = animation.empty() ? 1.0f : 1.0f / SafeLength(FindAnimation(animation, false).length);
    queue.push_back(std::move(action));
}

void Faerie::FlyToMirrored(const std::string& animation, const IPoint& point, float time)
{
    FlyTo(animation, point, time);
    queue.back().mirrored = true;
}

// Leaves the duration at its default; the callers fill in the spline and its length afterwards.
void Faerie::QueueFlight(int kind, const std::string& animation, bool mirrored)
{
    FaerieAction action;
    action.kind = kind;
    action.animation = animation;
    action.mirrored = mirrored;
    action.speed = 1.0f / SafeLength(FindAnimation(animation, mirrored).length);
    queue.push_back(std::move(action));
}

void Faerie::FlyBySpline(const std::string& animation, const std::string& spline)
{
    QueueFlight(FaerieAction::FlyAlongSpline, animation, false);
    queue.back().splineName = spline;
    queue.back().spline = FindSpline(spline);
    // The flight lasts as long as the spline says, read once now.
    queue.back().duration = queue.back().spline->length;
}

void Faerie::FlyBySplineMirrored(const std::string& animation, const std::string& spline)
{
    QueueFlight(FaerieAction::FlyAlongSpline, animation, true);
    queue.back().splineName = spline;
    queue.back().spline = FindSpline(spline);
    queue.back().duration = queue.back().spline->length;
}

void Faerie::AddAnimAction(const std::string& animation, float speed, int repeat)
{
    FaerieAction action;
    action.kind = FaerieAction::Animation;
    action.animation = animation;
    // A 2 s animation at speed 1 gets 0.5 plays per second, and at speed 2 it gets 1.
    action.speed = speed / SafeLength(FindAnimation(animation, false).length);
    action.repeat = repeat;
    queue.push_back(std::move(action));
}

void Faerie::AddAnimActionMirrored(const std::string& animation, float speed, int repeat)
{
    FaerieAction action;
    action.kind = FaerieAction::Animation;
    action.animation = animation;
    action.speed = speed / SafeLength(FindAnimation(animation, true).length);
    action.repeat = repeat;
    action.mirrored = true;
    queue.push_back(std::move(action));
}

// Messages are attached to the action queued last, not to the running one. An empty queue gets a
// wait of one second to carry them.
FaerieAction& Faerie::LastActionForMessage()
{
    if (queue.empty())
        AddWait(1.0f);
    return queue.back();
}

void Faerie::AddStartMessageToLastAction(const Message& message)
{
    // Start messages leave the action as it starts, so they have to be added before that.
    LastActionForMessage().startMessages.push_back(message);
}

void Faerie::AddMessageToLastAction(const Message& message, float time)
{
    FaerieTimedMessage entry;
    entry.time = time;
    entry.message = message;
    LastActionForMessage().timedMessages.push_back(std::move(entry));
}

void Faerie::AddEndMessageToLastAction(const Message& message) { LastActionForMessage().endMessages.push_back(message); }

Message Faerie::HintMessage(const std::string& textId, const IPoint& point, const std::string& orient,
                            const std::string& tutorialState, const std::string& type, bool follow) const
{
    // The command and variable names are those AcceptMessage and ShowHint read, so both sides must
    // change together.
    Message message("show hint", textId);
    VariableSet& v = message.getVariables();
    v.setString("orient", orient);
    v.setBool("Follow", follow);
    v.setPoint("hintPos", point);
    v.setString("newTutorialState", tutorialState);
    v.setString("type", type);
    return message;
}

void Faerie::AddText(const std::string& textId, const IPoint& point, float time, const std::string& orient,
                     const std::string& tutorialState, const std::string& type)
{
    AddMessageToLastAction(HintMessage(textId, point, orient, tutorialState, type, false), time);
}

void Faerie::AddTextFollow(const std::string& textId, const IPoint& point, float time, const std::string& orient,
                           const std::string& tutorialState, const std::string& type)
{
    AddMessageToLastAction(HintMessage(textId, point, orient, tutorialState, type, true), time);
}

void Faerie::AddTextToEnd(const std::string& textId, const IPoint& point, const std::string& orient,
                          const std::string& tutorialState, const std::string& type)
{
    AddEndMessageToLastAction(HintMessage(textId, point, orient, tutorialState, type, false));
}

void Faerie::AddBankaAnimation(const std::string& animation)
{
    AddStartMessageToLastAction(Message("add banka animation", animation));
}

void Faerie::AddOpenBanka() { AddEndMessageToLastAction(Message("add open banka")); }

// Drops the whole queue, along with messages not yet sent. If an animation was carrying her away
// from her position, a plain flight to where it would have ended takes its place.
void Faerie::FastFinishAction()
{
    if (queue.empty())
        return;
    const FaerieAction front = queue.front();
    ClearQueue();
    if (front.kind != FaerieAction::Animation || (skeleton.xOffset == 0.0f && skeleton.yOffset == 0.0f))
        return;
    const FPoint end(skeleton.xOffsetCurve.ValueAt(1.0f), skeleton.yOffsetCurve.ValueAt(1.0f));
    const float dx = end.x - skeleton.xOffset, dy = end.y - skeleton.yOffset;
    // The remaining way is covered at 50 units a second: from offset (10, 0) to end (40, 40) the
    // distance is 50, which takes 1 s.
    const float time = std::sqrt(dx * dx + dy * dy) / 50.0f;
    const IPoint endRounded = faerienumbers::Rounded(end);
    // Taken from the position before the current offset is added below; with (200, 100) and that
    // end the target is (240, 140). Computed later, the offset would count twice.
    const IPoint target(faerienumbers::Truncated(position.x) + endRounded.x,
                        faerienumbers::Truncated(position.y) + endRounded.y);
    FlyTo("", target, time);
    position.x += skeleton.xOffset;
    position.y += skeleton.yOffset;
    // The offset now lies in the position, so it is zeroed to keep the start of the next action
    // from adding it again.
    skeleton.xOffset = 0.0f;
    skeleton.yOffset = 0.0f;
}
