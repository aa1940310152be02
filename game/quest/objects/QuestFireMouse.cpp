/*
 * Runs three animations one after another from a small state machine that messages start and stop.
 * Update advances the animation of the current state and moves on when it ends, so the following
 * animation begins on the next update; Draw shows the one matching the state. Messages change
 * nothing but the state.
 */
#include "game/quest/objects/QuestFireMouse.h"

#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/StreamingAnimation.h"

namespace Quest {

namespace {
// Done playing, or wrapped in this update; a missing animation is skipped.
bool Advance(Render::StreamingAnimation* animation, float dt)
{
    if (!animation)
        return true;
    animation->Update(dt);
    return !animation->IsPlaying() || animation->HasEnded();
}
}  // namespace

QuestFireMouse::~QuestFireMouse() = default;

void QuestFireMouse::Init()
{
    state = 0;
    position = IPoint(491, 3);
    startAnimation = Core::resourceManager.CloneStreamingAnimation("MouseStart");
    eatAnimation = Core::resourceManager.CloneStreamingAnimation("MouseEat");
    endAnimation = Core::resourceManager.CloneStreamingAnimation("MouseEnd");
}

void QuestFireMouse::Update(float dt)
{
    switch (state) {
    case 1:
        if (Advance(startAnimation.get(), dt))
            state = 2;
        break;
    case 2:
        if (Advance(eatAnimation.get(), dt)) {
            ++eatCount;
            // Rewinds the animation so that it can play again for the next count.
            if (eatAnimation)
                eatAnimation->GoTo(0);
            // Counting from 0, the first and second passes stay in this state and the third, 3 >
            // 2, moves on.
            if (eatCount > 2)
                state = 3;
        }
        break;
    case 3:
        if (Advance(endAnimation.get(), dt))
            state = 0;
        break;
    default:
        break;
    }
}

void QuestFireMouse::Draw()
{
    Render::StreamingAnimation* animation = nullptr;
    if (state == 1)
        animation = startAnimation.get();
    else if (state == 2)
        animation = eatAnimation.get();
    else if (state == 3)
        animation = endAnimation.get();
    // The hidden state 0 and a missing animation both end here with nothing drawn.
    if (!animation)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    animation->Draw();
    Render::device->PopMatrix();
}

void QuestFireMouse::AcceptMessage(std::string text)
{
    if (text == "start")
        state = 1;
    else if (text == "stop")
        state = 0;
}

}  // namespace Quest
