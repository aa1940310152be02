#pragma once
// A small flash timer embedded in its owner: after a delay it ramps from 0 to
// 1 over its duration, then drops back to 0, playing "QuestFlashCandle" as it
// begins when asked to.

struct CandleFlash {
    bool soundOn = false;
    float delay = 0.0f;
    float progress = 0.0f;
    int state = 0;  // 0 idle, 1 waiting, 2 flashing
    float duration = 0.0f;

    void Reset(float flashDuration);
    // Waits delay + 0.001 s, so a delay of 0 still waits a little.
    void Start(float flashDelay, bool withSound);
    void Update(float dt);
    // The ramp while flashing, else 0.
    float GetValue() const { return state == 2 ? progress : 0.0f; }
};
