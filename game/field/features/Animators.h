#pragma once
// A value that runs from one number to another in seconds, with an optional
// start delay and looping; the kinds differ in how they read the run.

class CustomAnimator {
public:
    enum State { kIdle = 0, kWaiting = 2, kRunning = 3, kFinished = 4 };

    virtual ~CustomAnimator() = default;

    virtual float GetValue() const = 0;
    virtual void Recompute() = 0;

    // Owners set the delay (and the loop flag) first.
    void Start(float from, float to);
    // Like Start, but idle.
    void Reset(float from, float to);
    // Acts only while waiting or running.
    void Update(float dt);
    // |current - from| / |to - from|, 0 for a run without length.
    float GetProgress() const;

    bool loop = false;
    bool reverse = false;
    int state = kIdle;
    float delay = 0;
    float delayElapsed = 0;
    float from = 0;
    float to = 1;
    float current = 0;

protected:
    explicit CustomAnimator(float end);
};

// The value is `current` itself.
class LinearAnimator : public CustomAnimator {
public:
    explicit LinearAnimator(float end = 1.0f) : CustomAnimator(end) {}
    float GetValue() const override { return current; }
    void Recompute() override {}
};

// A pulse: 0 at both ends of the run, 1 in its middle.
class CosinusAnimator : public CustomAnimator {
public:
    explicit CosinusAnimator(float end = 1.0f);
    float GetValue() const override { return eased; }
    void Recompute() override;

    float eased = 0;
};

// A smooth rise from 0 to 1, slow at both ends.
class HillAnimator : public CustomAnimator {
public:
    explicit HillAnimator(float end = 1.0f);
    float GetValue() const override { return eased; }
    void Recompute() override;

    float eased = 0;
};
