/*
 * Checks the timer with its pauses, the seeding of the random numbers from its counter, and the
 * binding of a thread to one processor. Most timer tests replace the counter by a number moved by
 * hand, which makes elapsed times exact and free of waiting. Binding changes the thread it runs
 * on, so the tests that look at it use a thread of their own. A last test measures against the
 * real clock.
 */
#include "foundation/Random.h"
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace {

// Global because the timer takes a plain function as its counter, and atomic because one test
// moves it from a second thread.
std::atomic<std::int64_t> g_ticks{0};
std::int64_t FakeTicks() { return g_ticks; }

// Milliseconds on a counter the test moves by hand.
class ManualClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ticks = 1000000;
        // At 1000 ticks a second one tick is a millisecond, so adding 2000 means two seconds.
        Timer::SetCounter(&FakeTicks, 1000);
    }
    // The counter belongs to the class and not to one timer, so a fake left in place would also
    // drive the timers of later tests.
    void TearDown() override { Timer::SetCounter(nullptr, 0); }
};

cpu_set_t ThreadMask()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // Zero stands for the calling thread, so the answer depends on where this is called.
    sched_getaffinity(0, sizeof mask, &mask);
    return mask;
}

// Runs the body on a thread of its own, so that binding it leaves the test runner free.
template <typename Body>
void OnOwnThread(Body body)
{
    // Joined at once, so whatever the body checks is done before the test goes on.
    std::thread(body).join();
}

TEST_F(ManualClock, PausedTimeIsLeftOut)
{
    Timer timer;
    timer.Start();
    timer.Pause();
    g_ticks += 2000;
    // Resume returns the length of the pause in ticks. Of the 3000 ticks since the start 2000 were
    // paused, which leaves 1.0 second.
    EXPECT_EQ(timer.Resume(), 2000);
    g_ticks += 1000;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.0f);

    // A second Pause moves the pause start: only the time after it is left out.
    timer.Pause();
    g_ticks += 500;
    timer.Pause();
    g_ticks += 1500;
    EXPECT_EQ(timer.Resume(), 1500);
    // The 500 ticks between the two pauses count as running time: 1.0 second from before plus 0.5.
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.5f);

    // Start forgets the paused time.
    timer.Start();
    g_ticks += 250;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.25f);
}

TEST_F(ManualClock, LoaderThreadsMayPauseTheFrameTimer)
{
    Timer timer;
    timer.Start();
    // Paused on one thread and read on another: the pause belongs to the timer, not to the thread.
    // Of 400 ticks 300 are left out.
    std::thread loader([&timer] {
        timer.Pause();
        g_ticks += 300;
        timer.Resume();
    });
    loader.join();
    g_ticks += 100;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.1f);
}

// A reading taken while another thread holds a pause is never taken back when
// that pause ends, also when the frame restarts the timer meanwhile.
TEST_F(ManualClock, TimeStandsStillWhilePaused)
{
    Timer timer;
    timer.Start();
    g_ticks += 1000;
    timer.Pause();
    g_ticks += 400;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.0f);
    timer.Resume();
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.0f);
    g_ticks += 100;
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 1.1f);

    timer.Pause();
    g_ticks += 300;
    timer.Start();  // the pause now counts from here
    g_ticks += 200;
    timer.Resume();
    g_ticks += 50;
    // 250 ticks since the restart minus 200 paused leave 50. Counting the pause from its old start
    // would take off 500 and give a negative time.
    EXPECT_FLOAT_EQ(timer.GetElapsedTime(), 0.05f);
}

TEST_F(ManualClock, ZeroReadingGivesOneHundredthAndBindsTheThread)
{
    OnOwnThread([] {
        Timer timer;
        timer.Start();
        // No tick has passed, yet the answer is a hundredth of a second, so a caller never gets
        // zero for a frame.
        EXPECT_EQ(timer.GetElapsedTime(), 0.01f);
        cpu_set_t after = ThreadMask();
        EXPECT_EQ(CPU_COUNT(&after), 1);
    });
}

TEST_F(ManualClock, SeedRandomFromTimerUsesTheLowBitsOfTheCounter)
{
    // The value needs more than 32 bits; its low 32 bits are 0x23456789, the seed used for
    // comparison below.
    g_ticks = 0x123456789LL;
    SeedRandomFromTimer();
    const int first = math::Rand();
    math::SeedRand(0x23456789u);
    EXPECT_EQ(first, math::Rand());
}

TEST(SetSingleCoreAffinityTest, SingleProcessorDrawsNothingAndChangesNothing)
{
    OnOwnThread([] {
        cpu_set_t allowed = ThreadMask();
        int cpu = 0;
        // Looks for the first processor the thread may use, since processor 0 need not be among
        // them.
        while (!CPU_ISSET(cpu, &allowed))
            ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);

        // The same seed is set twice. If the call in between had drawn a number, the next one
        // would differ from the first number of a fresh sequence.
        math::SeedRand(7);
        EXPECT_TRUE(SetSingleCoreAffinity());
        const int next = math::Rand();
        math::SeedRand(7);
        EXPECT_EQ(next, math::Rand());
        cpu_set_t after = ThreadMask();
        EXPECT_TRUE(CPU_EQUAL(&after, &one));
    });
}

TEST(SetSingleCoreAffinityTest, SeveralProcessorsPickTheDrawnOne)
{
    OnOwnThread([] {
        cpu_set_t allowed = ThreadMask();
        const int count = CPU_COUNT(&allowed);
        if (count < 2)
            GTEST_SKIP() << "needs two processors";

        math::SeedRand(7);
        // The draw is a rank among the allowed processors, counted from 1. With processors 0 and 2
        // allowed and n at 2, the loop passes 1 without counting and stops at 2.
        int n = math::Rand() % count + 1;
        const int second = math::Rand();
        int expected = 0;
        for (;; ++expected)
            if (CPU_ISSET(expected, &allowed) && --n == 0)
                break;

        math::SeedRand(7);
        EXPECT_FALSE(SetSingleCoreAffinity());
        // The second number of the sequence comes next, so exactly one was drawn for the choice.
        EXPECT_EQ(math::Rand(), second);
        cpu_set_t after = ThreadMask();
        EXPECT_EQ(CPU_COUNT(&after), 1);
        EXPECT_TRUE(CPU_ISSET(expected, &after));
    });
}

TEST(SteadyClockTest, MeasuresRealTime)
{
    Timer timer;
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const float elapsed = timer.GetElapsedTime();
    // A sleep lasts at least as long as asked, so the lower bound is firm; the upper one is wide
    // to allow for a busy machine.
    EXPECT_GE(elapsed, 0.02f);
    EXPECT_LT(elapsed, 5.0f);
    EXPECT_EQ(Timer::CounterFrequency(), 1000000000);
}

}  // namespace
