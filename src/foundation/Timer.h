#pragma once

#include <cstdint>
#include <mutex>

// Elapsed wall-clock seconds on a monotonic tick counter, with pauses left out.
// One thread reads a timer; other threads may pause and resume it (the resource
// manager does so around group uploads), so its fields are guarded. While it is
// paused the elapsed time stands still.
class Timer {
public:
    using Counter = std::int64_t (*)();

    // Swaps the counter every timer reads, so tests can drive time by hand;
    // nullptr puts the steady clock back. A timer keeps the frequency it was made
    // with, so swap the counter before making the timers that should see it.
    static void SetCounter(Counter counter, std::int64_t ticksPerSecond);
    static std::int64_t ReadCounter();
    static std::int64_t CounterFrequency();

    Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void Start();
    // A second Pause before Resume moves the pause start.
    void Pause();
    // Adds the ticks since the last Pause to the paused time and returns them.
    std::int64_t Resume();
    // Seconds since Start without the paused time; never 0 or below (a reading
    // that is gives 0.01 after binding the thread to one processor).
    float GetElapsedTime() const;

private:
    mutable std::mutex mutex_;
    std::int64_t startTicks_;
    std::int64_t pausedTicks_ = 0;
    std::int64_t pauseStart_;
    bool paused_ = false;
    std::int64_t frequency_;
    float secondsPerTick_;
};

// Seeds this thread's random sequence with the low 32 bits of the tick counter.
void SeedRandomFromTimer();

// Binds the calling thread to one of the processors it may run on, drawn with the
// engine's random sequence. Returns whether it was allowed at most one already (then
// nothing is changed and nothing drawn).
bool SetSingleCoreAffinity();
