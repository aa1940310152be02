/*
 * Checks the pieces of facial animation from the smallest up: the choice of an eye frame from the
 * cursor's offset, a timed picture sequence, the eye container, a job that runs both together, and
 * the queue on the head bone that starts jobs. Time is passed in by hand, so a step of zero moves
 * the state on without using up any time. Progress is read from the public fields and from the
 * picture shown. Loops carry a step limit, so a sequence that never ends fails a check and does
 * not hang.
 */
#include <gtest/gtest.h>

#include "faerie/faerie_support.h"
#include "foundation/Random.h"
#include "render/Texture.h"

using faerietest::LoadSkeleton;

namespace {

// Distinct pictures; nothing here draws them.
struct Pictures {
    Render::Texture t[6];
    // The containers hold raw pointers into this array, so a test declares its Pictures before the
    // animations that use them.
    Render::Texture* operator[](int i) { return &t[i]; }
};

std::shared_ptr<MimicsAnimation> Animation(std::vector<Render::Texture*> frames, std::vector<float> times)
{
    // Needs at least one frame, and the times run parallel to the frames. The first picture is
    // taken from the new object because the parameter has already been moved from.
    auto a = std::make_shared<MimicsAnimation>();
    a->frames = std::move(frames);
    a->times = std::move(times);
    a->picture.Reset(a->frames[0]);
    return a;
}

// Six frames, of which the last, number 5, is the one that closes the eyes and ends the container.
std::shared_ptr<MimicsFrames> Eyes(Pictures& p, float speed)
{
    auto e = std::make_shared<MimicsFrames>();
    for (int i = 0; i < 6; ++i)
        e->frames.push_back(p[i]);
    e->SetFadeSpeed(speed);
    e->picture.Reset(e->frames[0]);
    return e;
}

} // namespace

TEST(FaerieMimics, EyeFramesFollowTheCursorInTheYUpFrame)
{
    // Up to and including 25 pixels the eyes look straight on: 15 and 20 give 225 + 400 = 625,
    // exactly 25 squared, hence frame 0. An offset of 20 and 20 gives 800 and so already picks a
    // direction.
    const struct {
        float angle;
        int dx, dy, frame;
    } cases[] = {
        {45.0f, 15, 20, 0},   // exactly 25 pixels away
        {45.0f, 0, 25, 0},
        {45.0f, 26, 0, 4},    // ahead: c 0, d 1
        {45.0f, 0, 26, 2},    // above: c 1, d 0
        {45.0f, 20, 20, 1},   // c 1, d 1
        {45.0f, -26, 0, 3},
        {45.0f, 0, -26, 3},
        {100.0f, 0, 26, 1},   // turned: ahead and to the left of the facing
        {100.0f, 26, 0, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimicsEyeFrame(c.angle, c.dx, c.dy), c.frame) << c.angle << " " << c.dx << "," << c.dy;
}

TEST(FaerieMimics, AnimationPausesOnARepeatedPictureWithoutFading)
{
    Pictures p;
    auto a = Animation({p[0], p[1], p[1], p[2]}, {0.1f, 0.5f, 0.1f, 0.0f});
    a->Start();
    a->Update(0.0f);  // frame 0 reached, fading to frame 1
    EXPECT_EQ(a->current, 0);
    EXPECT_TRUE(a->picture.IsChanging());
    // Six steps of 0.02 s cover the 0.1 s fade with one to spare.
    for (int i = 0; i < 6 && a->picture.IsChanging(); ++i)
        a->Update(0.02f);
    ASSERT_FALSE(a->picture.IsChanging());
    // A step of zero is enough to move on to the next frame once the fade is over.
    a->Update(0.0f);  // frame 1: its successor is the same picture
    EXPECT_EQ(a->current, 1);
    EXPECT_TRUE(a->holding);
    float held = 0.0f;
    while (a->holding && held < 2.0f) {
        a->Update(0.05f);
        held += 0.05f;
        EXPECT_FALSE(a->picture.IsChanging());
        EXPECT_EQ(a->picture.GetTexture(), p[1]);
    }
    // Ends on the first step past 0.5 s.
    EXPECT_GE(held, 0.5f - 1e-4f);
    // Steps of 0.05 s reach 0.5 after ten, but rounding in the sums may call for an eleventh, so
    // both results are allowed.
    EXPECT_LE(held, 0.55f + 1e-4f);
    a->Update(0.0f);
    EXPECT_EQ(a->current, 2);
    EXPECT_TRUE(a->picture.IsChanging());
    for (int i = 0; i < 10 && a->active; ++i)
        a->Update(0.05f);
    EXPECT_FALSE(a->active);  // the last frame ends the sequence
    EXPECT_EQ(a->picture.GetTexture(), p[2]);
}

TEST(FaerieMimics, AFrameTimeOfZeroChangesAtOnce)
{
    Pictures p;
    auto a = Animation({p[0], p[1], p[2]}, {0.0f, 0.0f, 0.0f});
    a->Start();
    // Three frames with no time at all must be through within four empty updates.
    for (int i = 0; i < 4 && a->active; ++i)
        a->Update(0.0f);
    EXPECT_FALSE(a->active);
    EXPECT_EQ(a->picture.GetTexture(), p[2]);

    auto eyes = Eyes(p, 0.0f);  // "change_speed" 0
    eyes->SetFrame(3);
    eyes->Update(0.0f);
    EXPECT_EQ(eyes->current, 3);
    EXPECT_EQ(eyes->picture.GetTexture(), p[3]);
}

TEST(FaerieMimics, EyeChangesWaitForTheFadeAndStayInRange)
{
    Pictures p;
    auto eyes = Eyes(p, 10.0f);
    eyes->SetFrame(2);
    EXPECT_TRUE(eyes->active);
    EXPECT_EQ(eyes->target, 2);
    eyes->SetFrame(4);  // still fading: ignored
    EXPECT_EQ(eyes->target, 2);
    eyes->SetFrame(9);
    EXPECT_EQ(eyes->target, 2);
    // At speed 10 a single step of 0.2 s completes the fade; after that a new frame is accepted
    // again.
    eyes->Update(0.2f);
    EXPECT_EQ(eyes->current, 2);
    eyes->SetFrame(4);
    EXPECT_EQ(eyes->target, 4);
    eyes->Update(0.2f);
    eyes->SetFrame(5);  // the fade-out frame ends the container
    eyes->Update(0.2f);
    EXPECT_FALSE(eyes->active);
}

TEST(FaerieMimics, AJobLooksAtTheCursorThenClosesItsEyes)
{
    Pictures p;
    MimicsJob job;
    // The picture sequence sets the pace of the job, and the eyes follow it: its second frame
    // lasts 0.2 s, the time the eyes get to close.
    job.first = Animation({p[0], p[1], p[2]}, {0.1f, 0.2f, 0.0f});
    job.second = Eyes(p, 100.0f);
    job.Start();
    EXPECT_TRUE(job.IsRunning());
    EXPECT_TRUE(job.second->active);
    // The cursor rests at (0, 0): 30 pixels ahead of a joint at (-30, 0).
    job.Update(45.0f, 0.0f, IPoint(-30, 0));
    // The offset of 30 pixels is beyond the 25 of the resting look, so the eyes turn to frame 4,
    // the one for a cursor straight ahead.
    EXPECT_EQ(static_cast<MimicsFrames&>(*job.second).target, 4);
    for (int i = 0; i < 8 && job.first->current < 1; ++i)
        job.Update(45.0f, 0.05f, IPoint(-30, 0));
    // The second-last frame reached: the eyes fade to their last frame over its time.
    EXPECT_EQ(job.first->current, 1);
    EXPECT_EQ(static_cast<MimicsFrames&>(*job.second).target, 5);
    for (int i = 0; i < 20 && job.IsRunning(); ++i)
        job.Update(45.0f, 0.05f, IPoint(-30, 0));
    EXPECT_FALSE(job.IsRunning());
    EXPECT_FALSE(job.second->active);
    job.Start();
    job.Stop();
    EXPECT_FALSE(job.first->active);
}

TEST(FaerieMimics, TheQueuePlaysOneJobPerEntryAtItsTime)
{
    Pictures p;
    FaerieSkeleton s;
    LoadSkeleton(s, "<Skeleton><Bone name='Head' x='100' y='50'/></Skeleton>");
    FaerieBone& head = *s.head;
    auto job = [&] {
        auto j = std::make_shared<MimicsJob>();
        j->first = Animation({p[0], p[1], p[2]}, {0.1f, 0.1f, 0.0f});
        return j;
    };
    auto a = job(), b = job(), c = job(), late = job(), next = job();
    // An entry is a time and the jobs to choose from. The third argument of UpdateMimics is
    // compared with that time, and the fourth is the step the running job advances by.
    head.mimicsQueue = {{0.2f, {a, b, c}}, {0.6f, {next}}};

    s.UpdateMimics(0.0f, 0.0f, 0.1f, 0.01f);  // not due yet
    EXPECT_EQ(head.mimicsQueue.front().jobs.size(), 3u);
    s.UpdateMimics(0.0f, 0.0f, 1.5f, 0.01f);  // beyond the end
    EXPECT_EQ(head.mimicsQueue.front().jobs.size(), 3u);

    // Seeded for a repeatable pick, though the checks hold for any of the three: one job remains
    // in the entry and it is the one running.
    math::SeedRand(7);
    s.UpdateMimics(0.0f, 0.0f, 0.3f, 0.01f);
    ASSERT_EQ(head.mimicsQueue.front().jobs.size(), 1u);
    const std::shared_ptr<MimicsJob> chosen = head.mimicsQueue.front().jobs[0];
    EXPECT_TRUE(chosen->IsRunning());
    EXPECT_EQ(int(a->IsRunning()) + int(b->IsRunning()) + int(c->IsRunning()), 1);
    s.UpdateMimics(0.0f, 0.0f, 0.35f, 0.01f);
    EXPECT_EQ(head.mimicsQueue.front().jobs[0], chosen);  // chosen once

    // The successor is due: the front entry is stopped and dropped.
    s.UpdateMimics(0.0f, 0.0f, 0.7f, 0.01f);
    EXPECT_FALSE(chosen->IsRunning());
    EXPECT_TRUE(next->IsRunning());

    // An entry whose successor is already due never starts.
    head.mimicsQueue = {{0.1f, {late}}, {0.2f, {next}}};
    // The copy shares the same jobs. Clearing stops the jobs and empties the live queue but leaves
    // the copy's two entries in place.
    head.savedMimicsQueue = head.mimicsQueue;
    s.UpdateMimics(0.0f, 0.0f, 0.5f, 0.01f);
    EXPECT_FALSE(late->IsRunning());
    EXPECT_FALSE(late->first->active);
    EXPECT_EQ(head.mimicsQueue.size(), 1u);

    head.ClearMimicsQueue();
    EXPECT_TRUE(head.mimicsQueue.empty());
    EXPECT_FALSE(next->IsRunning());
    EXPECT_EQ(head.savedMimicsQueue.size(), 2u);

    // A job that ends drops its entry.
    auto quick = job();
    head.mimicsQueue = {{0.0f, {quick}}};
    // The time stays at 0.5 while the job advances by 0.1 s a step, so the entry goes because its
    // job ended and not because a successor came due.
    for (int i = 0; i < 20 && !head.mimicsQueue.empty(); ++i)
        s.UpdateMimics(0.0f, 0.0f, 0.5f, 0.1f);
    EXPECT_TRUE(head.mimicsQueue.empty());
}
