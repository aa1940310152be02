/*
 * Moves the faeries' part of a saved game between the live objects and the save stream. One chain
 * of Transfer functions serves both directions: the stream's mode decides whether a call writes a
 * value or fills it, so the order of the calls is the saved layout. Saving copies a faerie into a
 * plain record with Capture and then transfers that record. Loading transfers all the records into
 * memory first and hands them to Apply afterwards. A value that fails a check fails the shared
 * stream, and the false result travels up through the callers.
 */
#include "game/faerie/FaerieStateSave.h"

#include "app/LuaRuntime.h"
#include "foundation/Log.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/faerie/SaveStream.h"
#include "particles/effects/EffectsContainer.h"

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Holds the replacement query in a function-local static, built on first use. It is returned by
// reference so that SetTutorialStateQuery can assign to it.
std::function<std::string(const std::string&)>& TutorialStateQuery()
{
    static std::function<std::string(const std::string&)> query;
    return query;
}

// An empty std::function tests as false, so the script is asked unless a replacement has been set.
std::string CurrentTutorialState(const std::string& faerieName)
{
    if (TutorialStateQuery())
        return TutorialStateQuery()(faerieName);
    return CallLuaGetCurrentTutorialState(faerieName);
}

// The smallest records, to bound the counts a damaged file may hold.
constexpr std::size_t kMinMessage = 16;       // three empty strings and an int
// The 5 bytes on top of the message are the time (4) and the sent flag (1).
constexpr std::size_t kMinTimedMessage = kMinMessage + 5;
// Follows from TransferAction: 25 bytes up to and including the timed message count, then 36 from
// the duration to the quiet flag, where an empty string or list costs its 4-byte length. A field
// added to or removed from an action changes this number; if it is too large, Count refuses good
// saves.
constexpr std::size_t kMinAction = 61;        // with empty names and no messages

// A refused value: the stream fails, so the whole block is refused.
bool Refuse(const std::string& what)
{
    LogErrorCaptioned("Faerie state", SaveStreamIsReading() ? "the saved faerie state is damaged: " + what
                                                            : "the faerie state cannot be saved: " + what);
    // The failure is put on the stream as well as returned, so later users of the same stream can
    // see it too.
    SaveStream::Instance().Fail();
    return false;
}

// Transfers first and checks afterwards, because on reading the value is known only once it has
// arrived. When writing, a refused value has therefore already gone to the stream, and it is the
// failed stream that marks the block as bad.
bool Float(float& value)
{
    if (!SerializeInt(value))
        return false;
    // Refused both ways, so that no save is written that cannot be read.
    return std::isfinite(value) ? true : Refuse("a value is not a finite number");
}

bool FloatPoint(FPoint& p) { return Float(p.x) && Float(p.y); }

// Both bounds are included, and the check applies to writing as well as reading. The refusal names
// the value, for example "action kind 6" for a range of 0 to 5.
bool InRange(std::int32_t& value, int low, int high, const char* what)
{
    if (!SerializeInt(value))
        return false;
    if (value < low || value > high)
        return Refuse(std::string(what) + " " + std::to_string(value));
    return true;
}

// A count, bounded on reading by what could still follow.
bool Count(std::int32_t& count, std::size_t smallestRecord, const char* what)
{
    if (!SerializeInt(count))
        return false;
    // Keeps a damaged count from causing a huge resize in the caller. With 100 bytes left and
    // records of at least 16 bytes, 100 / 16 gives 6, so a count of 7 is refused. Dividing the
    // bytes left, instead of multiplying the count, cannot overflow. The negative test comes first
    // because the cast would turn -1 into a huge size.
    if (SaveStreamIsReading() &&
        (count < 0 || static_cast<std::size_t>(count) > SaveStreamBytesLeft() / smallestRecord))
        return Refuse(std::string("count of ") + what + " " + std::to_string(count));
    return true;
}

bool Messages(std::vector<Message>& messages)
{
    std::int32_t count = static_cast<std::int32_t>(messages.size());
    if (!Count(count, kMinMessage, "messages"))
        return false;
    // Changes nothing when writing, since the count came from this vector; when reading, it makes
    // the empty messages that the loop fills.
    messages.resize(static_cast<std::size_t>(count));
    for (Message& message : messages)
        if (!SerializeMessage(message))
            return false;
    return true;
}

// One action, field by field in the saved order; the spline travels as its name.
bool TransferAction(FaerieAction& a)
{
    std::int32_t timedCount = static_cast<std::int32_t>(a.timedMessages.size());
    // The && chain fixes the order and stops at the first failure, so nothing after a bad field is
    // transferred. The timed message count has to come through here before the list below can be
    // sized.
    if (!(SerializeInt(a.repeat) && Float(a.progress) && InRange(a.kind, 0, 5, "action kind") &&
          SerializeString(a.animation) && Float(a.speed) && SerializeBool(a.blend) &&
          Count(timedCount, kMinTimedMessage, "timed messages")))
        return false;
    a.timedMessages.resize(static_cast<std::size_t>(timedCount));
    for (FaerieTimedMessage& timed : a.timedMessages)
        if (!(SerializeMessage(timed.message) && Float(timed.time) && SerializeBool(timed.sent)))
            return false;
    return Float(a.duration) && Messages(a.endMessages) && FloatPoint(a.target) && SerializeString(a.splineName) &&
           SerializeBool(a.immediate) && SerializeBool(a.started) && SerializeBool(a.mirrored) &&
           Messages(a.startMessages) && FloatPoint(a.start) && SerializeBool(a.quiet);
}

// The hint's part of a record. The defaults describe a closed hint and are what gets written for a
// faerie that does not exist. Capture fills all of it but currentTutorialState, which TransferHint
// supplies.
struct HintRecord {
    std::string textId;
    IPoint point;
    bool follow = false;
    bool noButtons = false;
    bool timed = false;
    bool timer = true;
    float timerProgress = 0.0f;
    float shownTime = 0.0f;
    float readingTime = 0.0f;
    std::int32_t state = FaerieHint::Closed;
    std::string pendingTutorialState;
    std::string faerieName;
    std::int32_t orientation = FaerieHint::Left;
    std::int32_t kind = FaerieHint::Ok;
    std::string currentTutorialState;
};

bool TransferHint(HintRecord& h)
{
    if (!(SerializeString(h.textId) && SerializeInt(h.point) && SerializeBool(h.follow) &&
          SerializeBool(h.noButtons) && SerializeBool(h.timed) && SerializeBool(h.timer) && Float(h.timerProgress) &&
          Float(h.shownTime) && Float(h.readingTime) && SerializeInt(h.state)))
        return false;
    // Compared with the three named states one by one, so the check does not depend on their
    // values being consecutive.
    if (h.state != FaerieHint::Closed && h.state != FaerieHint::Open &&
        h.state != FaerieHint::Closing)
        return Refuse("hint state " + std::to_string(h.state));
    if (!(SerializeString(h.pendingTutorialState) && SerializeString(h.faerieName) &&
          InRange(h.orientation, 0, 2, "hint orientation") && InRange(h.kind, 0, 2, "hint kind")))
        return false;
    // Asked of the scripts just before it is written.
    if (SaveStreamIsWriting())
        h.currentTutorialState = CurrentTutorialState(h.faerieName);
    // When reading, this fills the field from the stream, and ApplyHint later passes it back to
    // the scripts.
    return SerializeString(h.currentTutorialState);
}

// Fields 4 to 34 of a faerie record, as plain values.
struct FaerieFields {
    float alpha = 0.0f;
    float showProgress = 0.0f;
    float wingEffectAlpha = 1.0f;
    std::int32_t state = Faerie::Hidden;
    bool jarClipping = false;
    float blendTime = 0.0f;
    std::int32_t queueMode = 4;
    bool wandEffectSuppressed = false;
    bool inJar = false;
    bool wingEffectVisible = true;
    // Counts as two of the numbered fields, x and then y, which is how 4 to 34 comes to 31 values.
    FPoint position;
    float jarScale = 1.0f;
    float secondaryPhase = 0.0f;
    bool leaveJar = true;
    std::string savedText;
    bool wingsMoving = true;
    bool wingSound = false;
    bool drawn = false;
    std::int32_t savedInt = 0;
    bool reportHide = false;
    IRect shadowRect;
    float scale = 1.0f;
    bool wandShown = true;
    bool queueRunning = false;
    float wingSpeed = 1.0f;
    float flapAmplitude = 0.75f;
    float flapPhase = 0.0f;
    std::string currentAnimation;
    float animationTime = 0.0f;
    bool currentAnimationMirrored = false;
};

// A complete copy of one faerie's saved state, detached from the live object. This is what lets
// loading check the whole block before a faerie is touched.
struct FaerieRecord {
    std::string name;
    std::deque<FaerieAction> actions;
    FaerieFields f;
    HintRecord hint;
};

// Transfers the name, the action count, the actions, the plain fields and last the hint.
// Inserting, dropping or moving a call here changes the layout, and existing saves would then be
// read out of step.
bool TransferFaerie(FaerieRecord& r)
{
    std::int32_t count = static_cast<std::int32_t>(r.actions.size());
    if (!(SerializeString(r.name) && Count(count, kMinAction, "actions")))
        return false;
    r.actions.resize(static_cast<std::size_t>(count));
    for (FaerieAction& action : r.actions)
        if (!TransferAction(action))
            return false;
    FaerieFields& f = r.f;
    return Float(f.alpha) && Float(f.showProgress) && Float(f.wingEffectAlpha) &&
           InRange(f.state, Faerie::Shown, Faerie::Disappearing, "show state") && SerializeBool(f.jarClipping) &&
           Float(f.blendTime) && SerializeInt(f.queueMode) && SerializeBool(f.wandEffectSuppressed) &&
           SerializeBool(f.inJar) && SerializeBool(f.wingEffectVisible) && Float(f.position.x) &&
           Float(f.position.y) && Float(f.jarScale) && Float(f.secondaryPhase) && SerializeBool(f.leaveJar) &&
           SerializeString(f.savedText) && SerializeBool(f.wingsMoving) && SerializeBool(f.wingSound) &&
           SerializeBool(f.drawn) && SerializeInt(f.savedInt) && SerializeBool(f.reportHide) &&
           SerializeInt(f.shadowRect) && Float(f.scale) && SerializeBool(f.wandShown) &&
           SerializeBool(f.queueRunning) && Float(f.wingSpeed) && Float(f.flapAmplitude) && Float(f.flapPhase) &&
           SerializeString(f.currentAnimation) && Float(f.animationTime) &&
           SerializeBool(f.currentAnimationMirrored) && TransferHint(r.hint);
}

// Copies the live faerie without changing it. For null it returns the default record, which has an
// empty name and no actions but still takes its place in the block.
FaerieRecord Capture(const Faerie* faerie)
{
    FaerieRecord r;
    if (!faerie)
        return r;
    r.name = faerie->name;
    r.actions = faerie->queue;
    FaerieFields& f = r.f;
    f.alpha = faerie->alpha;
    f.showProgress = faerie->showProgress;
    f.wingEffectAlpha = faerie->wingEffectAlpha;
    f.state = faerie->state;
    f.jarClipping = faerie->jarClipping;
    f.blendTime = faerie->blendTime;
    f.queueMode = faerie->queueMode;
    f.wandEffectSuppressed = faerie->wandEffectSuppressed;
    f.inJar = faerie->inJar;
    f.wingEffectVisible = faerie->wingEffectVisible;
    f.position = faerie->position;
    f.jarScale = faerie->jarScale;
    f.secondaryPhase = faerie->secondaryPhase;
    f.leaveJar = faerie->leaveJar;
    f.savedText = faerie->savedText;
    f.wingsMoving = faerie->wingsMoving;
    f.wingSound = faerie->wingSound;
    f.drawn = faerie->drawn;
    f.savedInt = faerie->savedInt;
    // Stored to fill its place in the layout; Apply sets the live flag to false whatever was
    // saved.
    f.reportHide = faerie->reportHide;
    f.shadowRect = faerie->shadowRect;
    f.scale = faerie->scale;
    f.wandShown = faerie->wandShown;
    f.queueRunning = faerie->queueRunning;
    f.wingSpeed = faerie->wingSpeed;
    f.flapAmplitude = faerie->flapAmplitude;
    f.flapPhase = faerie->flapPhase;
    f.currentAnimation = faerie->currentAnimation;
    f.animationTime = faerie->animationTime;
    f.currentAnimationMirrored = faerie->currentAnimationMirrored;
    const FaerieHint& h = faerie->hint;
    r.hint.textId = h.textId;
    r.hint.point = h.point;
    r.hint.follow = h.follow;
    r.hint.noButtons = h.noButtons;
    r.hint.timed = h.timed;
    r.hint.timer = h.timer;
    r.hint.timerProgress = h.timerProgress;
    r.hint.shownTime = h.shownTime;
    r.hint.readingTime = h.readingTime;
    r.hint.state = h.state;
    r.hint.pendingTutorialState = h.pendingTutorialState;
    r.hint.faerieName = h.faerieName;
    r.hint.orientation = h.orientation;
    r.hint.kind = h.kind;
    return r;
}

// Copies the stored values first, then rebuilds a visible hint through Show. A hint saved while
// Closing takes the same path as an Open one, so it is shown again too.
void ApplyHint(Faerie& faerie, const HintRecord& r)
{
    FaerieHint& h = faerie.hint;
    h.textId = r.textId;
    h.point = r.point;
    h.follow = r.follow;
    h.noButtons = r.noButtons;
    h.timed = r.timed;
    h.timer = r.timer;
    h.timerProgress = r.timerProgress;
    h.shownTime = r.shownTime;
    h.readingTime = r.readingTime;
    h.state = r.state;
    h.pendingTutorialState = r.pendingTutorialState;
    h.faerieName = r.faerieName;
    h.orientation = r.orientation;
    h.kind = r.kind;
    if (r.state != FaerieHint::Closed) {
        // Closed at once without reporting, then opened again with fresh timers.
        const std::string pending = h.pendingTutorialState;
        // CloseAtOnce runs while the pending state is empty, so it finds nothing there to report;
        // the kept copy goes back right after.
        h.pendingTutorialState.clear();
        h.CloseAtOnce();
        h.pendingTutorialState = pending;
        h.state = FaerieHint::Closed;
        h.Show(r.kind, r.orientation, r.textId, r.point, r.follow);
    }
    // Runs for closed hints too, so the scripts get back the tutorial state of each faerie that is
    // applied.
    faeriecalls::CallWithMessage("SetCurrentTutorialState", Message(r.faerieName, r.currentTutorialState));
}

// Overwrites a live faerie with a record that has already been checked. The plain fields are set
// directly; the animation and the hint go through their own calls afterwards, as they involve more
// than stored values.
void Apply(Faerie& faerie, const FaerieRecord& r)
{
    faerie.transitionEffects->KillAll();
    // Cleared together with the effects, so that it does not go on pointing at one that was just
    // killed.
    faerie.transitionEffect = nullptr;

    // The record's actions replace the queue; extra ones go undelivered.
    faerie.queue = r.actions;
    // Only the spline's name is saved, so the pointer has to be looked up again among this
    // faerie's splines.
    for (FaerieAction& action : faerie.queue)
        if (action.kind == FaerieAction::FlyAlongSpline || !action.splineName.empty())
            action.spline = faerie.FindSpline(action.splineName);

    const FaerieFields& f = r.f;
    faerie.alpha = f.alpha;
    faerie.showProgress = f.showProgress;
    faerie.wingEffectAlpha = f.wingEffectAlpha;
    faerie.state = f.state;
    faerie.jarClipping = f.jarClipping;
    faerie.blendTime = f.blendTime;
    faerie.queueMode = f.queueMode;
    faerie.wandEffectSuppressed = f.wandEffectSuppressed;
    faerie.inJar = f.inJar;
    faerie.wingEffectVisible = f.wingEffectVisible;
    faerie.position = f.position;
    faerie.jarScale = f.jarScale;
    faerie.secondaryPhase = f.secondaryPhase;
    faerie.leaveJar = f.leaveJar;
    faerie.savedText = f.savedText;
    faerie.wingsMoving = f.wingsMoving;
    faerie.wingSound = f.wingSound;
    faerie.drawn = f.drawn;
    faerie.savedInt = f.savedInt;
    // A faerie restored while disappearing finishes quietly.
    faerie.reportHide = false;
    faerie.shadowRect = f.shadowRect;
    faerie.scale = f.scale;
    faerie.wandShown = f.wandShown;
    faerie.queueRunning = f.queueRunning;
    faerie.wingSpeed = f.wingSpeed;
    faerie.flapAmplitude = f.flapAmplitude;
    faerie.flapPhase = f.flapPhase;
    faerie.currentAnimation = f.currentAnimation;
    faerie.animationTime = f.animationTime;
    faerie.currentAnimationMirrored = f.currentAnimationMirrored;

    // With no saved animation the skeleton is left as it is. Otherwise the animation is set first
    // and then advanced by the saved time, so it resumes at that point.
    if (!f.currentAnimation.empty()) {
        faerie.SetAnimation(f.currentAnimation, f.currentAnimationMirrored);
        // Posed before the first frame.
        faerie.skeleton.Update(f.animationTime);
        faerie.skeleton.UpdateMimics(f.position.x, f.position.y, f.animationTime, 0.001f);
    }
    ApplyHint(faerie, r.hint);
}

}  // namespace

void SetTutorialStateQuery(std::function<std::string(const std::string&)> query)
{
    TutorialStateQuery() = std::move(query);
}

// The state goes first because it tells the reader how many records follow: state 5 is followed by
// air and then fire, state 0 by none. A failure part way leaves the earlier records in the stream,
// so the caller must heed the false result.
bool SaveFaerieState()
{
    if (!SaveStreamIsWriting())
        return false;
    MyFaerieWidget* widget = MyFaerieWidget::GetRegistered();
    std::int32_t state = widget ? widget->GetState() : 0;
    std::int32_t enabled = widget ? widget->GetEnabled() : 1;
    if (!SerializeInt(state) || !SerializeInt(enabled))
        return false;
    // One record per faerie of the state, also for one that does not exist,
    // so that the reader stays in step.
    for (const std::string& element : MyFaerieWidget::ShownElements(state)) {
        FaerieRecord record = Capture(Faerie::Find(element));
        if (!TransferFaerie(record))
            return false;
    }
    return true;
}

bool LoadFaerieState()
{
    if (!SaveStreamIsReading())
        return false;
    std::int32_t state = 0, enabled = 1;
    // The range matches the states that ShownElements knows. A state of 8 would give no elements,
    // and any records after it would be left unread.
    if (!InRange(state, 0, 7, "widget state") || !SerializeInt(enabled))
        return false;
    const std::vector<std::string> elements = MyFaerieWidget::ShownElements(state);
    std::vector<FaerieRecord> records(elements.size());
    for (FaerieRecord& record : records)
        if (!TransferFaerie(record))
            return false;

    // Looked up only after the whole block is read, so the stream stands at the block's end even
    // when there is no widget.
    MyFaerieWidget* widget = MyFaerieWidget::GetRegistered();
    if (!widget)
        return true;
    widget->RestoreState(state, enabled);
    // Records and elements share one order, so they are paired by index. The record of a faerie
    // that cannot be found is dropped.
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (Faerie* faerie = Faerie::Find(elements[i]))
            Apply(*faerie, records[i]);
    return true;
}
