/*
 * Measures running time by subtracting a start reading and the summed pauses from a replaceable
 * tick counter. The counter and its frequency are process-wide atomics, while each timer guards
 * its own readings with a mutex. Random seeding draws on the same counter, and processor binding
 * uses the random sequence.
 */
#include "foundation/Timer.h"

#include "foundation/Random.h"

#include <atomic>
#include <chrono>

#include <pthread.h>
#include <sched.h>

namespace {

std::int64_t SteadyTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr std::int64_t kSteadyTicksPerSecond = 1000000000;

std::atomic<Timer::Counter> g_counter{&SteadyTicks};
std::atomic<std::int64_t> g_frequency{kSteadyTicksPerSecond};

}  // namespace

void Timer::SetCounter(Counter counter, std::int64_t ticksPerSecond)
{
    // A bad frequency restores the steady clock as well, so no timer divides by zero.
    if (!counter || ticksPerSecond <= 0) {
        counter = &SteadyTicks;
        ticksPerSecond = kSteadyTicksPerSecond;
    }
    g_frequency = ticksPerSecond;
    g_counter = counter;
}

std::int64_t Timer::ReadCounter() { return g_counter.load()(); }

std::int64_t Timer::CounterFrequency() { return g_frequency; }

// The initialisers read earlier members, so startTicks_ must stay declared before pauseStart_, and
// frequency_ before secondsPerTick_.
Timer::Timer()
    : startTicks_(ReadCounter()),
      pauseStart_(startTicks_),
      frequency_(CounterFrequency()),
      secondsPerTick_(static_cast<float>(1.0 / static_cast<double>(frequency_)))
{
}

void Timer::Start()
{
    std::lock_guard<std::mutex> lock(mutex_);
    startTicks_ = ReadCounter();
    pausedTicks_ = 0;
    // A pause that goes on counts from the new start only.
    if (paused_)
        pauseStart_ = startTicks_;
}

void Timer::Pause()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pauseStart_ = ReadCounter();
    paused_ = true;
}

std::int64_t Timer::Resume()
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::int64_t paused = ReadCounter() - pauseStart_;
    pausedTicks_ += paused;
    paused_ = false;
    return paused;
}

float Timer::GetElapsedTime() const
{
    std::int64_t ticks = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Frozen while paused, so that what is read during a pause on another
        // thread is never taken back by its Resume.
        const std::int64_t now = paused_ ? pauseStart_ : ReadCounter();
        // Started at 100, paused from 150 to 180 and read at 200, this gives 200 - 30 - 100 = 70
        // ticks.
        ticks = now - pausedTicks_ - startTicks_;
    }
    const float seconds = static_cast<float>(ticks) * secondsPerTick_;
    if (seconds > 0)
        return seconds;
    // Runs after the lock is released. Once bound, later calls find one processor and change
    // nothing.
    SetSingleCoreAffinity();
    return 0.01f;
}

void SeedRandomFromTimer() { math::SeedRand(static_cast<std::uint32_t>(Timer::ReadCounter())); }

bool SetSingleCoreAffinity()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return false;
    const int count = CPU_COUNT(&allowed);
    if (count <= 1)
        return true;
    // n counts allowed processors from 1: with 0, 2 and 5 allowed, n = 2 stops the loop at 2.
    int n = math::Rand() % count + 1;
    int cpu = 0;
    for (; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed) && --n == 0)
            break;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    return false;
}
