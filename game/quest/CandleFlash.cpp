/*
 * Steps a three-state timer: Start arms the wait, Update turns its end into the ramp and the
 * ramp's end into idle.
 */
#include "game/quest/CandleFlash.h"

#include "game/questeffects/FindEffectSounds.h"

void CandleFlash::Reset(float flashDuration)
{
    soundOn = false;
    delay = 0.0f;
    progress = 0.0f;
    state = 0;
    duration = flashDuration;
}

void CandleFlash::Start(float flashDelay, bool withSound)
{
    state = 1;
    delay = flashDelay + 0.001f;
    progress = 0.0f;
    soundOn = withSound;
}

void CandleFlash::Update(float dt)
{
    if (state == 1) {
        // A share of the wait, not seconds: with delay 0.501 and dt 0.1 the sixth call passes 1.
        progress += dt / delay;
        if (progress >= 1.0f) {
            progress = 0.0f;
            state = 2;
            if (soundOn)
                FindEffectSounds::Play("QuestFlashCandle");
        }
    } else if (state == 2) {
        progress += dt / duration;
        if (progress >= 1.0f) {
            state = 0;
            progress = 0.0f;
        }
    }
}
