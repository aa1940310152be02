/*
 * Loads pictures from the sample installation through ParticleSystemVer2: an animated sheet, a
 * single picture given by bare file name, and an emitter mask. The fixture makes the sample folder
 * current, because the names passed in are relative.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "particles/ParticleSystemVer2.h"
#include "render/Texture.h"

namespace {

// Runs the test body in the sample installation, as the game does.
class SampleParticles : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
    }
    // The current folder belongs to the whole process, so it is put back for later tests; this
    // runs even when an ASSERT ends the body early.
    void TearDown() override { std::filesystem::current_path(previous_); }

    std::filesystem::path previous_;
};

} // namespace

TEST_F(SampleParticles, SheetDotAndMaskLoad)
{
    ParticleSystemVer2 sparks;
    sparks.isAnimation = true;
    sparks.frameWidth = sparks.frameHeight = 16;
    sparks.LoadTexture("Textures/Particles/sparks.png");
    EXPECT_EQ(sparks.GetTexturePath(), "Textures/Particles/sparks.png");
    ASSERT_NE(sparks.GetParticleTexture(), nullptr);
    sparks.Reset();
    // Frames count from zero, so the sheet holds 16.
    EXPECT_EQ(sparks.Particles()[0].lastFrame, 15);

    ParticleSystemVer2 dot;
    dot.LoadTexture("dot.png");
    ASSERT_NE(dot.GetParticleTexture(), nullptr);
    EXPECT_EQ(dot.GetParticleTexture()->width, 32);

    ParticleSystemVer2 ring;
    ring.emitterType = EMITTER_MASK;
    ring.LoadMask("ring_mask.png");
    ASSERT_FALSE(ring.mask.Buckets().empty());
    // Brighter levels hold more of the ring's weight than the faint inner edge.
    EXPECT_GT(ring.mask.Buckets().back().weight, ring.mask.Buckets().front().weight);
    for (const auto& bucket : ring.mask.Buckets())
        for (const auto& point : bucket.points) {
            // A point names a pixel's lower corner; adding 0.5 measures the radius from the
            // pixel's middle.
            const float r = std::hypot(point.x + 0.5f, point.y + 0.5f);
            EXPECT_GE(r, 15.0f);
            EXPECT_LE(r, 33.0f);
        }
}
