/*
 * Animates the main menu's wizard and shows his queued speech bubbles. state_ picks one routine at
 * a time, and each frame that routine turns track values from store_ into angles and offsets of
 * named parts. Messages, mouse clicks and the timers in Update change the state. Update's order
 * matters: bubble and queue, then the tracks, the base angles, the state's pose on top of them,
 * and last the hat tips, smoke and draw list.
 */
#include "game/frontend/WizardItem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <tinyxml.h>

#include "app/Input.h"
#include "app/LuaMessageCall.h"
#include "foundation/MathUtils.h"
#include "foundation/Vector3.h"
#include "game/frontend/MainMenu.h"
#include "game/state/GameInfo.h"
#include "game/state/IGameInfo.h"
#include "gui/TText.h"
#include "MM/Manager.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
const char* const kAura = "#mm_wizard_aura ";  // the id ends with a blank
const char* const kSmoke = "Wizard_Smoke_Pipe";
const char* const kHats[] = {"MainMenuWizardHat1", "MainMenuWizardHat2", "MainMenuWizardHat3"};

class SystemSound : public WizardItem::Sound {
public:
    int PlaySample(const std::string& name) override { return MM::Manager::Instance().PlaySample(name, false); }
    void FadeSample(int channel, float seconds, float volume) override
    {
        MM::Manager::Instance().FadeSample(channel, seconds, volume);
    }
    bool IsSamplePlaying(int channel) override { return MM::Manager::Instance().IsSamplePlaying(channel); }
};

std::shared_ptr<WizardItem::Sound>& SoundSlot()
{
    // Built on first use, so it does not depend on the order in which static objects are set up. A
    // reference from TheSound is good only until SetSound replaces the object.
    static std::shared_ptr<WizardItem::Sound> sound = std::make_shared<SystemSound>();
    return sound;
}

WizardItem::Sound& TheSound() { return *SoundSlot(); }

GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

// The variable as a point, whichever kind the script stored.
IPoint ReadPoint(const VariableSet& variables, const std::string& name)
{
    switch (variables.getKind(name)) {
    case VariableSet::kIPoint:
        return variables.getPoint(name);
    case VariableSet::kFPoint: {
        const FPoint p = variables.getFPoint(name);
        int x = 0;
        int y = 0;
        // If either coordinate does not fit a pixel position the whole point becomes (0, 0),
        // rather than half of it being kept.
        return RoundToPixel(p.x, x) && RoundToPixel(p.y, y) ? IPoint(x, y) : IPoint(0, 0);
    }
    default:
        return IPoint(0, 0);
    }
}

float ReadSeconds(const VariableSet& variables, const std::string& name)
{
    switch (variables.getKind(name)) {
    case VariableSet::kFloat:
        return variables.getFloat(name);
    case VariableSet::kInt:
        return float(variables.getInt(name));
    default:
        return 0.0f;
    }
}

}  // namespace

void WizardItem::SetSound(std::shared_ptr<Sound> sound)
{
    SoundSlot() = sound ? std::move(sound) : std::make_shared<SystemSound>();
}

WizardItem::WizardItem() : Item(0)
{
    // The timers here hold the time left as a negative number and run up to zero. This one starts
    // between -20 and -10.
    snoreTimer = -(10.0f + math::RandomBetween(0.0f, 10.0f));
    aura_ = Core::resourceManager.GetTexture(kAura);
    bubble_.Reset(false);
    bubble_.SetFadeSpeed(3.0f);
    bubble_.SetSide(SpeechWindow::AboveAnchor);
    smoke[0].name = smoke[1].name = kSmoke;
}

WizardItem::~WizardItem()
{
    // The bubble forgets the text before the text is let go.
    bubble_.Reset(false);
}

void WizardItem::Load(const TiXmlElement* element)
{
    Item::Load(element);
    store_.Load(element ? element->FirstChildElement("Store") : nullptr);
    // A timer above zero has run out, so nothing is waiting to be shown or hidden after loading.
    talkTimer = 1.0f;
    delayTimer = 1.0f;
    textPending_ = false;
    auraOffset = ReadItemPoint(element ? element->FirstChildElement("aura_offset") : nullptr);
    // The start pose.
    if (MixedCoreTrack* track = store_.FindTrack("pipe1_angle"))
        track->Restart();
    if (MixedCoreTrack* track = store_.FindTrack("head_angle"))
        track->Restart();
    sleepCountdown_.Start(0.0f, math::RandomBetween(5.0f, 15.0f));
    // Needs the loaded store, because the mouth is computed from the hand's world transform.
    const FPoint mouth = PipeMouth();
    smoke[0].position = smoke[1].position = mouth;
    EffectHolder::SetEffect(kSmoke, smoke[0]);
    smoke[1].Stop();
    state_ = kAwake;
    ResetUserTimer();
}

void WizardItem::Reset()
{
    // Without the menu MenuIdle is false, so clicks and new texts are ignored until a menu is set
    // again.
    mainMenu_ = nullptr;
    state_ = kConstructed;
    store_.Clear();
}

float WizardItem::GetTrackValue(const std::string& name)
{
    MixedCoreTrack* track = store_.FindTrack(name);
    return track ? track->Value() : 0.0f;
}

void WizardItem::DrawSmoke()
{
    smoke[0].Draw();
    smoke[1].Draw();
}

// --- helpers ---

bool WizardItem::MenuIdle() const { return mainMenu_ && mainMenu_->IsIdle(); }

// Gives -35 to -25, so the script hears from the timer after 25 to 35 seconds without a bubble.
void WizardItem::ResetUserTimer() { userTimer = math::RandomBetween(-5.0f, 5.0f) - 30.0f; }

void WizardItem::FadeSnore(float seconds)
{
    // The channel is forgotten even when its sample has already ended, so SleepPose does not go on
    // waiting for it.
    if (snoreChannel != -1 && TheSound().IsSamplePlaying(snoreChannel))
        TheSound().FadeSample(snoreChannel, seconds, 0.0f);
    snoreChannel = -1;
}

FPoint WizardItem::PipeMouth()
{
    MixedCore* hand = store_.FindItem("mm_wizard_hand2");
    // A fixed point in the hand's own coordinates, carried through its world transform, so the
    // smoke follows the hand as it moves.
    return hand ? TransformPoint(FPoint(153.0f, 200.0f), hand->world) : FPoint(0.0f, 0.0f);
}

void WizardItem::SetPartAngle(const char* name, float degrees)
{
    if (MixedCore* part = store_.FindItem(name))
        part->SetAngle(degrees);
}

void WizardItem::AddPartAngle(const char* name, float degrees)
{
    // Adds to the angle already there, so the part must have been set earlier in the same frame.
    // Update does that for the head and the pipe; otherwise the angle would pile up from frame to
    // frame.
    if (MixedCore* part = store_.FindItem(name))
        part->AddAngle(degrees);
}

void WizardItem::SetPartOffset(const char* name, const FPoint& offset)
{
    if (MixedCore* part = store_.FindItem(name))
        part->SetOffset(offset);
}

void WizardItem::ShowPart(const char* name, bool shown)
{
    if (MixedCore* part = store_.FindItem(name))
        part->visible = shown;
}

float WizardItem::Value(const char* name)
{
    MixedCoreTrack* track = store_.FindTrack(name);
    return track ? track->Value() : 0.0f;
}

// A missing track counts as finished, so no routine waits for it forever.
bool WizardItem::Finished(const char* name)
{
    MixedCoreTrack* track = store_.FindTrack(name);
    return !track || track->IsFinished();
}

// --- the frame ---

void WizardItem::Update(float dt)
{
    bubble_.Update(dt);

    MixedCoreTrack* talk = store_.FindTrack("grumble_talk");
    if (bubble_.IsShown()) {
        // WakeUpPose drives the same parts as TalkPose, so talking waits until he is awake.
        if (state_ != kWakingUp) {
            TalkPose();
            if (talk && !talk->IsRunning())
                talk->Restart();
        }
        // Runs only while the bubble is shown, so the delay before it does not use up reading
        // time. A reading time of 4 starts at -4 and hides the bubble after 4 seconds.
        talkTimer += dt;
        if (talkTimer > 0.0f) {
            bubble_.Hide();
            if (talk)
                talk->Stop();
        }
    }

    if (textPending_) {
        delayTimer += dt;
        if (delayTimer > 0.0f) {
            // If the menu has become busy by the time the delay is over, this text is dropped and
            // so is everything queued behind it.
            if (MenuIdle()) {
                if (state_ == kAsleep)
                    WakeUp();
                bubble_.Show();
                snoreTimer = -math::RandomBetween(-10.0f, 20.0f);
                FadeSnore(0.5f);
            } else {
                queue_.clear();
            }
            textPending_ = false;
        }
    }

    if (!queue_.empty() && !bubble_.IsVisible()) {
        const Entry entry = queue_.front();
        queue_.pop_front();
        std::shared_ptr<TText> text = Core::resourceManager.GetSharedText(entry.textId);
        // The bubble gets a plain pointer, and text_ keeps the text alive. The new text goes in
        // before text_ lets go of the old one, so the bubble is not left pointing at a freed text.
        bubble_.SetText(text.get());
        text_ = std::move(text);
        GameInfo* info = Info();
        talkTimer = -(info ? info->GetReadingTime(text_.get()) : 0.0f);
        bubble_.SetAnchor(entry.position, math::Vector3(0.0f, 0.0f, 0.0f));
        bubble_.SetSide(SpeechWindow::AboveAnchor);
        // A delay of 2 starts at -2. The test is earlier in Update, so even a text without delay
        // opens on a later frame.
        delayTimer = -entry.delay;
        textPending_ = true;
    }

    if (!bubble_.IsVisible() && state_ != kIntro) {
        userTimer += dt;
        if (userTimer > 0.0f) {
            if (state_ == kAsleep)
                WakeUp();
            CallLuaFunctionWithMessage("WizardEvent", Message("OnUserTimerEnd"));
            ResetUserTimer();
        }
    }

    // Tracks advance before their values are read. The two base angles follow at once, because the
    // poses below add to them.
    store_.Update(dt);
    SetPartAngle("MainMenuWizardPipe1", Value("pipe1_angle"));
    SetPartAngle("head_and_hat", Value("head_angle"));

    switch (state_) {
    case kAwake:
        sleepCountdown_.Update(dt);
        if (sleepCountdown_.state == CustomAnimator::kFinished) {
            FallAsleep();
            state_ = kAsleep;
            sleepCountdown_.state = MixedCoreTrack::kStopped;
        }
        break;
    case kAsleep:
        SleepPose(dt);
        break;
    case kHatHit:
        HatHitPose();
        break;
    case kNose:
        CheckNose();
        break;
    case kWakingUp:
        WakeUpPose();
        break;
    case kIntro:
        IntroPose();
        break;
    default:
        break;
    }
    // Counts down only while he is awake and idle.
    if (state_ != kAwake)
        sleepCountdown_.Start(0.0f, math::RandomBetween(10.0f, 20.0f));

    SwingTips(dt);
    UpdateSmoke(dt);
    // Comes last, when all the parts have their angles for this frame.
    store_.BuildDrawList();
}

void WizardItem::SwingTips(float dt)
{
    // The references tie each row to the item's own fields, so the loop's changes last until the
    // next frame.
    struct Tip {
        const char* name;
        float& angle;
        float& velocity;
        float factor;
    };
    Tip tips[] = {{"MainMenuWizardHat2", tip2Angle, tip2Velocity, 0.2f},
                  {"MainMenuWizardHat3", tip3Angle, tip3Velocity, 0.8f}};
    for (Tip& tip : tips) {
        // A damped swing: the tip moves by its velocity, which then loses a constant friction and
        // is pulled back towards angle 0. From angle 0 and velocity 6, a step of 0.1 gives angle
        // 2.4 and velocity 6 - 0.5 - 0.48 = 5.02.
        tip.angle += dt * tip.velocity * 4.0f;
        tip.velocity = tip.velocity - dt * 5.0f * math::Sign(tip.velocity) - dt * 2.0f * tip.angle;
        // Takes back part of the tilt inherited from the parents, so the tip hangs behind when the
        // head leans. With factor 0.8 and an ancestors' angle of 10, a tip at rest is set to -8.
        if (MixedCore* part = store_.FindItem(tip.name))
            part->SetAngle(tip.angle - tip.factor * part->ancestorsAngle);
    }
}

void WizardItem::UpdateSmoke(float dt)
{
    const FPoint mouth = PipeMouth();
    for (EffectInstance& slot : smoke) {
        // Kept current in an empty slot too, so the position is right when WakeUp starts new smoke
        // there.
        slot.position = mouth;
        if (slot.effect)
            slot.effect->SetPosition(mouth);
        slot.Update(dt);
    }
}

// --- sleep and waking ---

void WizardItem::FallAsleep()
{
    // Both tracks run forward here and WakeUp runs them back. The state itself is left to the
    // caller, as in StartHatHit and StartNose, while WakeUp sets its own.
    if (MixedCoreTrack* track = store_.FindTrack("head_going_sleep"))
        track->Forward();
    if (MixedCoreTrack* track = store_.FindTrack("hand2_going_sleep"))
        track->Forward();
    ShowPart("Wizard_Veki", false);
    if (MixedCoreEffect* lids = store_.FindEffect("Wizard_Veki_Sleep")) {
        lids->Restart();
        lids->visible = true;
    }
    for (EffectInstance& slot : smoke)
        if (slot.effect)
            slot.effect->Finish();
    snoreTimer = -(2.0f + math::RandomBetween(0.0f, 8.0f));
}

void WizardItem::SleepPose(float dt)
{
    // The pose comes before the menu test, so he stays slumped while the menu is busy and only the
    // snoring pauses.
    AddPartAngle("head_and_hat", Value("head_going_sleep"));
    SetPartAngle("mm_wizard_hand2", Value("hand2_going_sleep"));
    if (!MenuIdle())
        return;
    if (snoreChannel != -1) {
        // The timer stands still during a snore, so the pause of 5 to 15 seconds is counted from
        // its end.
        if (TheSound().IsSamplePlaying(snoreChannel))
            return;
        snoreChannel = -1;
    }
    snoreTimer += dt;
    if (snoreTimer > 0.0f) {
        snoreTimer = -math::RandomBetween(5.0f, 15.0f);
        snoreChannel = TheSound().PlaySample("wizard_" + std::to_string(math::RandomIntBetween(1, 4)));
    }
}

void WizardItem::WakeUp()
{
    state_ = kWakingUp;
    FadeSnore(0.3f);
    const int draw = math::RandomInt(10);
    // Draws 0 to 2 pick the first sample, 3 to 6 the second, and anything higher the last.
    const char* grumble = draw < 3 ? "wizard_1" : (draw <= 6 ? "wizard_2" : "wizard_4");
    const int channel = TheSound().PlaySample(grumble);
    const float fade = math::RandomBetween(0.9f, 1.3f);
    // Fading cuts the sample down to about a second. Its channel is not kept in snoreChannel, so a
    // later FadeSnore leaves it alone.
    if (channel != -1)
        TheSound().FadeSample(channel, fade, 0.0f);
    sleepCountdown_.Start(0.0f, math::RandomBetween(10.0f, 20.0f));
    for (const char* name : {"head_going_sleep", "hand2_going_sleep"})
        if (MixedCoreTrack* track = store_.FindTrack(name)) {
            // A track already running back is only continued; reversing it again would send him
            // back to sleep.
            if (track->IsBackwards())
                track->Continue();
            else
                track->Reverse();
            // Waking runs 3.8 times as fast as falling asleep, and the eyelid effect below gets
            // the same factor. WakeUpPose puts the track speed back to 1.
            track->speed = 3.8f;
        }
    if (MixedCoreTrack* track = store_.FindTrack("grumble_wakeup")) {
        track->Restart();
        track->speed = 1.3f;
    }
    ShowPart("Wizard_Veki_Sleep", false);
    if (MixedCoreEffect* lids = store_.FindEffect("Wizard_Veki_WakeUp")) {
        lids->effect.scale = 3.8f;
        lids->Restart();
        lids->visible = true;
    }
    if (MixedCoreEffect* lids = store_.FindEffect("Wizard_Veki"))
        if (lids->effect.IsPlaying())
            lids->Restart();
    // A slot still playing its old smoke is left to go on.
    for (EffectInstance& slot : smoke)
        if (!slot.IsPlaying())
            EffectHolder::SetEffect(kSmoke, slot);
}

void WizardItem::WakeUpPose()
{
    const float h = Value("head_going_sleep");
    const float n = Value("hand2_going_sleep");
    const float g = Value("grumble_wakeup");
    AddPartAngle("head_and_hat", h);
    // The head angle is added to the base from Update, while the hand has no base and is set
    // outright.
    SetPartAngle("mm_wizard_hand2", n);
    SetPartAngle("MainMenuWizardUs1", g);
    SetPartAngle("MainMenuWizardUs2", -g);
    // A pair of parts turns in opposite directions and the nose rises by half as much: a value of
    // 6 gives 6, -6 and an offset of -3.
    SetPartOffset("MainMenuWizardNose", FPoint(0.0f, -g / 2.0f));
    if (Finished("head_going_sleep") && Finished("hand2_going_sleep") && Finished("grumble_wakeup")) {
        for (const char* name : {"head_going_sleep", "hand2_going_sleep", "grumble_wakeup"})
            if (MixedCoreTrack* track = store_.FindTrack(name))
                track->speed = 1.0f;
        state_ = kAwake;
    }
}

void WizardItem::TalkPose()
{
    // Runs before the state's pose in Update, so a hat hit or the intro in the same frame
    // overrides these parts.
    const float g = Value("grumble_talk");
    SetPartAngle("MainMenuWizardUs1", g);
    SetPartAngle("MainMenuWizardUs2", -g);
    SetPartOffset("MainMenuWizardNose", FPoint(0.0f, -g / 2.0f));
}

// --- the hat, the nose and the intro ---

namespace {
// Started together and waited for together: the hat routine ends with the longest of them.
const char* const kHatTracks[] = {"hat_hit", "hat_hit_hand", "hat_hit_grumble", "hat_hit_brow", "hat_hit_eyes"};
}  // namespace

void WizardItem::StartHatHit()
{
    for (const char* name : kHatTracks)
        if (MixedCoreTrack* track = store_.FindTrack(name))
            track->Restart();
    if (MixedCoreEffect* shadow = store_.FindEffect("Wizard_Shapka_Shadow")) {
        shadow->Restart();
        shadow->visible = true;
    }
}

void WizardItem::HatHitPose()
{
    const float h = Value("hat_hit");
    const float d = Value("hat_hit_hand");
    const float g = Value("hat_hit_grumble");
    const float b = Value("hat_hit_brow");
    const float e = Value("hat_hit_eyes");
    SetPartAngle("hat", h);
    SetPartAngle("mm_wizard_hand2", d);
    // Added to the pipe's base angle, against the turn of the hand: a hand angle of 5 turns the
    // pipe by -10.
    AddPartAngle("MainMenuWizardPipe1", -2.0f * d);
    SetPartAngle("MainMenuWizardUs1", g);
    SetPartAngle("MainMenuWizardUs2", -g);
    SetPartOffset("MainMenuWizardNose", FPoint(0.0f, -g / 2.0f));
    SetPartAngle("MainMenuWizardBrow1", 1.2f * b);
    SetPartAngle("MainMenuWizardBrow2", -b);
    if (MixedCore* eyes = store_.FindItem("MainMenuWizardEyes")) {
        eyes->position = FPoint(e, e);
        // The position was written directly, so the transforms must be rebuilt by hand.
        eyes->UpdateTransformTree();
    }
    if (std::all_of(std::begin(kHatTracks), std::end(kHatTracks), [this](const char* name) { return Finished(name); }))
        state_ = kAwake;
}

void WizardItem::StartNose()
{
    // The still nose makes way for the animated one; CheckNose swaps them back when the effect
    // ends, or on the next frame if there is no effect.
    ShowPart("MainMenuWizardNose", false);
    if (MixedCoreEffect* nose = store_.FindEffect("Wizard_nos1")) {
        nose->visible = true;
        nose->Restart();
    }
}

void WizardItem::CheckNose()
{
    MixedCoreEffect* nose = store_.FindEffect("Wizard_nos1");
    if (nose && nose->effect.IsPlaying())
        return;
    ShowPart("MainMenuWizardNose", true);
    if (nose)
        nose->visible = false;
    state_ = kAwake;
}

void WizardItem::StartIntro()
{
    ShowPart("Wizard_Veki_Sleep", false);
    if (MixedCoreTrack* track = store_.FindTrack("intro_grumble_big"))
        track->Restart();
    if (MixedCoreTrack* track = store_.FindTrack("intro_brow"))
        track->Restart();
}

void WizardItem::EndIntro()
{
    if (MixedCoreTrack* track = store_.FindTrack("intro_grumble_big"))
        track->Stop();
    if (MixedCoreTrack* track = store_.FindTrack("intro_brow"))
        track->Stop();
    // state_ is not touched. When the tracks run out by themselves he stays in kIntro, which holds
    // off sleep and the user timer until "StopIntro" arrives.
    ResetUserTimer();
}

void WizardItem::IntroPose()
{
    const float g = Value("intro_grumble_big");
    const float b = Value("intro_brow");
    SetPartAngle("MainMenuWizardUs1", g);
    SetPartAngle("MainMenuWizardUs2", -g);
    SetPartAngle("MainMenuWizardBrow1", 1.2f * b);
    SetPartAngle("MainMenuWizardBrow2", -b);
    MixedCoreTrack* grumble = store_.FindTrack("intro_grumble_big");
    if (!grumble || !grumble->IsFinished())
        return;
    // The first finished run is followed by another in any case. After that the intro repeats only
    // while a voice is playing.
    if (introRepeats == 0) {
        introRepeats = 1;
        grumble->Restart();
        grumble->speed = 1.0f;
    } else if (introVoice) {
        StartIntro();
    } else {
        EndIntro();
    }
}

// --- drawing and the mouse ---

void WizardItem::Draw()
{
    store_.DrawList();
    DrawSmoke();
    bubble_.Draw();
    GameInfo* info = Info();
    // Shows developers the clickable area, at the same offset and fivefold size that MouseDown
    // tests against.
    if (aura_ && info && info->IsDeveloperMode() && IsShiftDown()) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(auraOffset.x), float(auraOffset.y), 0.0f));
        Render::device->Scale(5.0f, 5.0f, 1.0f);
        aura_->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
}

bool WizardItem::MouseDown(const IPoint& point)
{
    if (!MenuIdle())
        return false;
    // Undoes the aura's offset and scale to reach a texture pixel: with the item at 100 and an
    // offset of 20, a click at 170 lands on pixel 10.
    int x = 0;
    int y = 0;
    // In 64 bits, then to float: file positions may be anything, and floats
    // alone would round a far position and its offset into a hit.
    const float ax = float(std::int64_t(point.x) - position_.x - auraOffset.x) / 5.0f;
    const float ay = float(std::int64_t(point.y) - position_.y - auraOffset.y) / 5.0f;
    if (aura_ && RoundToPixel(ax, x) && RoundToPixel(ay, y) && aura_->HitTest(x, y) && state_ != kIntro)
        CallLuaFunctionWithMessage("WizardEvent",
                                   Message("OnClick", textPending_ || bubble_.IsVisible() ? "On" : "Off"));
    // Closing the bubble uses the click up, so the same click does not also wake him or hit the
    // hat. It is the one case that returns true.
    if (bubble_.IsShown()) {
        bubble_.Hide();
        return true;
    }
    const FPoint local(float(std::int64_t(point.x) - position_.x), float(std::int64_t(point.y) - position_.y));
    if (state_ == kAsleep) {
        WakeUp();
    } else if (state_ == kAwake) {
        for (const char* hat : kHats)
            if (MixedCoreTexture* part = store_.FindTexture(hat); part && part->HitTest(local)) {
                StartHatHit();
                state_ = kHatHit;
                return false;
            }
        if (MixedCoreTexture* nose = store_.FindTexture("MainMenuWizardNose"); nose && nose->HitTest(local)) {
            StartNose();
            state_ = kNose;
        }
    }
    return false;
}

void WizardItem::MouseMove(const IPoint& point)
{
    if (state_ == kAwake)
        FollowWithEyes(point);
    BrushHat(point);
}

void WizardItem::FollowWithEyes(const IPoint& point)
{
    MixedCore* eyes = store_.FindItem("MainMenuWizardEyes");
    if (!eyes)
        return;
    // From the cursor to the eyes, so its negative points at the cursor. With the eyes at (100,
    // 100) and the cursor at (103, 104) the length is 5 and the eyes shift by (0.6, 0.8), one unit
    // at most.
    FPoint s = TransformPoint(eyes->pivot, eyes->world) + FPoint(position_) - FPoint(point);
    const float length = std::sqrt(s.x * s.x + s.y * s.y);
    if (length > kEpsilon)
        s = s * (1.0f / length);
    gaze = -s;
    eyes->position = -s;
    eyes->UpdateTransformTree();
}

void WizardItem::BrushHat(const IPoint& point)
{
    MixedCoreTexture* tip = store_.FindTexture("MainMenuWizardHat3");
    if (!tip)
        return;
    math::Matrix inverse;
    if (!tip->world.Inverse(inverse))
        return;
    const FPoint local = TransformPoint(
        FPoint(float(std::int64_t(point.x) - position_.x), float(std::int64_t(point.y) - position_.y)), inverse);
    const FPoint r = local - tip->pivot;
    // The sign tells which way the cursor went around the pivot since the last move; zero means it
    // did not turn around it, and there is no push.
    const float c = r.x * lastBrush.y - r.y * lastBrush.x;
    // Stored before the hit test, so strokes that begin outside the hat also have a previous point
    // to compare with.
    lastBrush = r;
    if (c == 0.0f)
        return;
    int x = 0;
    int y = 0;
    if (!RoundToPixel(local.x, x) || !RoundToPixel(local.y, y))
        return;
    // A swinging tip is brushed over its whole rectangle.
    const bool hit = tip3Velocity == 0.0f ? (tip->texture && tip->texture->HitTest(x, y))
                                          : (x >= 30 && x <= 83 && y >= 145 && y <= 236);
    if (!hit)
        return;
    // The push grows with distance from the pivot, reaching 1 at 95. Going from (10, 0) to (10, 5)
    // gives c = -50 and a push of about 0.12.
    const float push = std::sqrt(r.x * r.x + r.y * r.y) / 95.0f * -math::Sign(c);
    // The limits keep fast brushing from winding the tips up; the middle one gets half the push
    // and half the range.
    tip3Velocity = std::clamp(tip3Velocity + push, -6.0f, 6.0f);
    tip2Velocity = std::clamp(tip2Velocity + push / 2.0f, -3.0f, 3.0f);
}

// --- messages ---

void WizardItem::AcceptMessage(const Message& message)
{
    if (message.is("StartIntro")) {
        state_ = kIntro;
        StartIntro();
    } else if (message.is("StopIntro")) {
        state_ = kAwake;
        EndIntro();
    } else if (message.is("SoundIntro", "start")) {
        // Outside the intro a starting voice is ignored, but a stopping one below clears the flag
        // in any state, so it cannot stay set by mistake.
        if (state_ == kIntro) {
            introVoice = true;
            StartIntro();
        }
    } else if (message.is("SoundIntro", "stop")) {
        introVoice = false;
        if (state_ == kIntro)
            EndIntro();
    } else if (message.is("WizardClearStack")) {
        // Drops only the texts still queued; one already handed to the bubble stays.
        queue_.clear();
    } else if (message.is("WizardResetTimer")) {
        ResetUserTimer();
    } else if (message.is("WizardHideText")) {
        FadeSnore(1.0f);
        if (message.getData() == "now") {
            bubble_.Reset(false);
            // The bubble has forgotten its text: a waiting one would open empty.
            textPending_ = false;
        } else {
            bubble_.Hide();
        }
        AcceptMessage(Message("WizardResetTimer"));
    } else if (message.is("WizardShowText")) {
        // A text sent while the menu is busy is lost, not kept for later.
        if (!MenuIdle())
            return;
        const VariableSet& variables = message.getVariables();
        queue_.push_back({message.getData(), ReadPoint(variables, "pos"), ReadSeconds(variables, "delay")});
    }
}

}  // namespace Menu
