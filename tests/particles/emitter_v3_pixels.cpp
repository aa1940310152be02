/*
 * Draws version 3 emitters on a test device and reads single pixels back, to check what appears,
 * where, and what Draw leaves behind. Emitters come from one helper that makes a motionless white
 * particle, so the covered pixels can be worked out by hand. A test must call Reset, Update and
 * Draw in that order before it looks at pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/Random.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"
#include "render/RenderDeviceImpl.h"
#include "render/device_fixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class EmitterV3Pixels : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The emitters here set no texture of their own and draw with this one. It is created
        // after the device and destroyed before it.
        CreateFallbackParticleTexture();
        math::SeedRand(5);
    }
    void TearDown() override
    {
        DestroyFallbackParticleTexture();
        DeviceTest::TearDown();
    }

    // One particle that stays where it is born, of half size `size`.
    static std::unique_ptr<ParticleSystemVer3> Still(float size)
    {
        auto e = std::make_unique<ParticleSystemVer3>();
        e->numOfParticles = 1;
        e->lifeInitial = 1000.0f;
        e->Track(TRACK_X).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
        e->Track(TRACK_SIZE).SetDefault(size, 0.0f);
        // The default removal would be added to the size and make the quad larger than asked.
        e->Track(TRACK_SIZE).removal = 0.0f;
        return e;
    }
};

} // namespace

TEST_F(EmitterV3Pixels, OwnParticlesDrawAndTheBlendModeComesBack)
{
    auto e = Still(5.0f);
    e->SetPosition(100.0f, 100.0f);
    e->Reset();
    e->Update(0.01f);
    // A value set by hand, so that a Draw which changes the mode and does not restore it is
    // noticed.
    Render::device->SetBlendMode(1);
    e->Draw();
    EXPECT_EQ(Render::device->GetBlendMode(), 1);
    EXPECT_EQ(Pixel(100, 100), kWhite);
    // The half size of 5 covers x from 95 to 105, so 108 lies just outside.
    EXPECT_EQ(Pixel(108, 100), kBlack);
}

TEST_F(EmitterV3Pixels, ChildEmittersAroundInvisibleCarriers)
{
    auto carrier = Still(20.0f);
    carrier->Track(TRACK_ANGLE).SetDefault(90.0f, 0.0f); // turns its child a quarter
    auto child = Still(4.0f);
    // The offset is in the carrier's frame. Turned by 90 degrees, (30, 0) becomes (0, 30), so the
    // child appears at (100, 130) and not at (130, 100).
    child->SetPosition(30.0f, 0.0f);
    child->linkedParticles = true; // follows the carrier's turn after its birth
    carrier->children.push_back(std::move(child));
    carrier->SetPosition(100.0f, 100.0f);
    carrier->Reset();
    carrier->Update(0.01f);
    carrier->Update(0.01f);
    carrier->Draw();
    EXPECT_EQ(Pixel(100, 100), kBlack); // the carrier's own 40 x 40 quad is not drawn
    EXPECT_EQ(Pixel(100, 130), kWhite);
    EXPECT_EQ(Pixel(130, 100), kBlack);
}
