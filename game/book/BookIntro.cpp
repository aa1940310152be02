/*
 * Runs a speech in two scenes as a state machine that Update advances. State 1 starts it, 2 and 6
 * slide the text in, 3 and 7 hold it, 4 and 8 fade it out, 5 waits between the scenes and 0 is
 * idle. One timer serves all states, as a 0 .. 1 progress in slides and fades and as seconds in
 * holds, so each change of state must leave it at the value the next state expects.
 */
#include "game/book/BookIntro.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/Widget.h"
#include "particles/ParticleEffect.h"
#include "particles/effects/EffectsContainer.h"

namespace {

// Looked up anew on each use, so no pointer outlives the layer; callers do nothing when it is
// null.
GUI::Widget* TextWidget()
{
    if (!Core::gui.IsLayerLoaded("BookLayer"))
        return nullptr;
    Layer* layer = Core::gui.getLayer("BookLayer");
    return layer ? layer->getWidget("BookTextWidget") : nullptr;
}

}  // namespace

BookIntro::BookIntro() : effects_(std::make_unique<EffectsContainer>()) {}

BookIntro::~BookIntro() = default;

void BookIntro::SendText(const char* publisher, const char* data)
{
    if (GUI::Widget* widget = TextWidget())
        widget->AcceptMessage(Message(publisher, data));
}

void BookIntro::StartEffect(const char* name)
{
    // KillAll comes first so that the two speaking effects never overlap; speaking_ is replaced
    // right after it and is not left pointing at a killed effect.
    effects_->KillAll();
    speaking_ = effects_->AddEffect(name);
    if (speaking_)
        speaking_->SetPosition(FPoint(400.0f, 80.0f));
}

void BookIntro::Apply()
{
    if (GUI::Widget* widget = TextWidget())
        widget->setPosition(IPoint(static_cast<int>(std::lround(position_.x)), static_cast<int>(std::lround(position_.y))));
}

void BookIntro::Start()
{
    from_ = FPoint(0.0f, -400.0f);
    to_ = FPoint(0.0f, 0.0f);
    position_ = from_;
    alpha_ = 0.0f;
    StartEffect("Wizard_speak_1");
    timer_ = 0.0f;
    // With a duration of 0 the first Update leaves state 1 at once, and the division by duration_
    // is never reached.
    duration_ = 0.0f;
    state_ = 1;
    Apply();
    SendText("Start Scene", "book");
}

void BookIntro::SlideIn(float dt, int next)
{
    // At 3 per second the slide takes a third of a second. The position is eased, while alpha
    // follows the timer linearly.
    timer_ = std::min(1.0f, timer_ + 3.0f * dt);
    const float t = math::ease(timer_, 0.1f, 0.2f);
    position_ = FPoint(from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t);
    alpha_ = 255.0f * timer_;
    Apply();
    if (timer_ >= 1.0f)
        state_ = next;
}

void BookIntro::FadeOut(float dt, int next)
{
    timer_ = std::max(0.0f, timer_ - 3.0f * dt);
    alpha_ = 255.0f * timer_;
    if (timer_ <= 0.0f) {
        state_ = next;
        effects_->KillAll();
        speaking_ = nullptr;
    }
}

void BookIntro::Update(float dt)
{
    switch (state_) {
    case 1:
        timer_ = duration_ > 0.0f ? timer_ + dt / duration_ : 1.0f;
        if (timer_ >= 1.0f) {
            state_ = 2;
            timer_ = 0.0f;
            if (speaking_ && effects_->IsAlive(speaking_))
                speaking_->Reset();
        }
        break;
    case 2:
        SlideIn(dt, 3);
        break;
    case 3:
        timer_ += dt;
        // SlideIn leaves the timer at 1, so the hold lasts about 16 seconds, not 17. State 7
        // likewise lasts about 8.
        if (timer_ > 17.0f) {
            state_ = 4;
            // FadeOut counts down from 1 to 0, so the seconds of the hold must be replaced here.
            timer_ = 1.0f;
        }
        break;
    case 4:
        FadeOut(dt, 5);
        // The book starts itself while the wizard waits for the second scene.
        if (state_ == 5)
            Core::messageManager.putMessage(Message("Start", "press"));
        // FadeOut enters state 5 in a single frame, so the start message goes out once.
        break;
    case 5:
        timer_ += dt;
        if (timer_ > 15.0f) {
            timer_ = 0.0f;
            state_ = 6;
            StartEffect("Wizard_speak_2");
            SendText("Start Scene", "book_start");
        }
        break;
    case 6:
        SlideIn(dt, 7);
        break;
    case 7:
        timer_ += dt;
        if (timer_ > 9.0f) {
            state_ = 8;
            timer_ = 1.0f;
        }
        break;
    case 8:
        FadeOut(dt, 0);
        break;
    default:
        break;
    }
}

void BookIntro::Skip()
{
    // Idle, nothing to skip; in the second scene its own fade-out, so that the
    // book is not started twice and the speech does not begin again.
    if (state_ == 0 || state_ == 4 || state_ == 8)
        return;
    // A skip during the wait, state 5, also goes to 8, so the second scene is never shown. From
    // states 1 to 3 it goes to 4, whose end still starts the book.
    state_ = state_ >= 5 ? 8 : 4;
    timer_ = 1.0f;
}

void BookIntro::Stop()
{
    // A hold may have counted many seconds; the cap brings the timer back to the 0 .. 1 range.
    timer_ = std::min(timer_, 1.0f);
    state_ = 0;
    SendText("Clear", "");
}

void BookIntro::Draw() { effects_->Draw(); }
