// The barriers in play: the sensors' charges and their sounds, the charge's
// flight, the gate's break and the opened squares, and the idle glint.

#include "barriers_support.h"

#include <cmath>

namespace {

using barrierstest::BarriersTest;

class BarriersPlay : public BarriersTest {
protected:
    int Controllers(const std::string& name) const
    {
        int n = 0;
        for (const GameFieldController* c : field->controllers)
            n += c->name == name;
        return n;
    }
    std::vector<std::string> GateSamples() const
    {
        std::vector<std::string> found;
        for (const std::string& s : samples)
            if (s.rfind("BarrierGate", 0) == 0)
                found.push_back(s);
        return found;
    }
};

TEST_F(BarriersPlay, ASensorStartsItsChargeAtAFullSquareOnly)
{
    OneBarrier();
    At(1, 1).energyCount[0] = 99;
    barriers->Update(0.01f);
    EXPECT_EQ(SensorOf(0, 0).state, BarrierSensor::kFilling);
    EXPECT_EQ(Count("BarrierActivate"), 1);
    for (int i = 0; i < 20; ++i)
        barriers->Update(0.01f);
    EXPECT_EQ(SensorOf(0, 0).state, BarrierSensor::kFilling) << "99 parts do not start the charge";
    EXPECT_EQ(Controllers("ChargeEffect"), 0);
    At(1, 1).energyCount[0] = 100;
    barriers->Update(0.01f);
    EXPECT_EQ(SensorOf(0, 0).state, BarrierSensor::kFlying);
    EXPECT_EQ(Controllers("ChargeEffect"), 1);
    EXPECT_EQ(Count("BarrierActivate"), 1);
}

TEST_F(BarriersPlay, TheChargeFliesAt400PixelsASecondAndGlowsTheStone)
{
    Lay(std::vector<std::string>(8, "000000000000"));
    // Sensor centre (110, 154), stone centre (308, 176): 199.2 pixels apart.
    Read("<Barriers><Barrier><Stone x=\"6\" y=\"3\"/><Sensor x=\"2\" y=\"3\"/><Sensor x=\"2\" y=\"6\"/>"
         "</Barrier></Barriers>");
    const float distance = std::hypot(198.0f, 22.0f);
    At(2, 3).energyCount[0] = 1;
    barriers->Update(0.01f);
    At(2, 3).energyCount[0] = 100;
    barriers->Update(0.01f);
    BarrierSensor& sensor = SensorOf(0, 0);
    ASSERT_EQ(sensor.state, BarrierSensor::kFlying);
    EXPECT_NEAR(sensor.speed * distance, 400.0f, 0.01f);
    const float took = RunUntil([&] { return sensor.state != BarrierSensor::kFlying; }, 2.0f);
    EXPECT_NEAR(took, 0.5f, 0.005f);
    EXPECT_EQ(sensor.state, BarrierSensor::kKeyTurning);
    EXPECT_FALSE(sensor.done);
    // Every frame of the flight but the last grew the glow by 0.625 per second.
    EXPECT_NEAR(StoneOf(0).glow, 0.625f * (took - 0.01f), 1e-3f);
    EXPECT_EQ(B(0).charged, 1);
}

TEST_F(BarriersPlay, TheFirstArrivalPlaysGate0AndTheSecondGate1WhicheverSensorItIs)
{
    OneBarrier();
    // Sensor 1 fills first.
    At(8, 1).energyCount[0] = 100;
    RunUntil([&] { return SensorOf(0, 1).state == BarrierSensor::kKeyTurning; }, 3.0f);
    EXPECT_EQ(GateSamples(), (std::vector<std::string>{"BarrierGate0"}));
    At(1, 1).energyCount[0] = 100;
    RunUntil([&] { return SensorOf(0, 0).state == BarrierSensor::kKeyTurning; }, 3.0f);
    EXPECT_EQ(GateSamples(), (std::vector<std::string>{"BarrierGate0", "BarrierGate1"}));
}

TEST_F(BarriersPlay, ABarrierWithOneSensorNeverOpens)
{
    Lay(std::vector<std::string>(8, "000000000000"));
    Read("<Barriers><Barrier><Stone x=\"4\" y=\"4\"/><Sensor x=\"1\" y=\"1\"/></Barrier></Barriers>");
    At(1, 1).energyCount[0] = 100;
    RunUntil([] { return false; }, 6.0f);
    EXPECT_EQ(SensorOf(0, 0).state, BarrierSensor::kFinished);
    EXPECT_EQ(B(0).charged, 1);
    EXPECT_EQ(StoneOf(0).state, BarrierStone::kClosed);
    EXPECT_FALSE(B(0).opened);
    EXPECT_EQ(At(4, 4).barrierGate, 0);
}

TEST_F(BarriersPlay, AnUndrawnGateWaitsForTheKeysThenBreaksAndOpensItsSquares)
{
    OneBarrier("AAAAAAAAAAAA");
    SetChipSet({1, 2, 3, 4});
    At(1, 1).energyCount[0] = 100;
    At(8, 1).energyCount[0] = 100;
    RunUntil([&] { return B(0).charged == 2; }, 3.0f);
    // The keys turn for 1.25 s without a drawing that would end them early.
    const float keys = RunUntil([&] { return StoneOf(0).state != BarrierStone::kClosed; }, 3.0f);
    EXPECT_NEAR(keys, 1.26f, 0.03f);
    EXPECT_TRUE(SensorOf(0, 0).done && SensorOf(0, 1).done);
    EXPECT_EQ(StoneOf(0).state, BarrierStone::kCracking);
    EXPECT_EQ(Count("BombBoom1"), 1);
    const float cracking = RunUntil([&] { return StoneOf(0).state != BarrierStone::kCracking; }, 1.0f);
    EXPECT_NEAR(cracking, 0.13f, 0.015f);
    EXPECT_EQ(Controllers("ChipPiecesFly"), 1);
    RunUntil([&] { return B(0).opened; }, 1.0f);
    ASSERT_TRUE(B(0).opened);
    EXPECT_FALSE(StoneOf(0).active);
    for (const IPoint& p : {IPoint(4, 4), IPoint(5, 4), IPoint(4, 5), IPoint(5, 5)}) {
        const Square& s = At(p.x, p.y);
        EXPECT_EQ(s.earth, 0);
        EXPECT_EQ(s.barrier, -1);
        EXPECT_EQ(s.barrierGate, -1);
        EXPECT_EQ(s.barrierSensor, -1);
        EXPECT_FALSE(s.noChip);
        // The cells of the square are open to the energy.
        EXPECT_NE(field->EnergyPartAt(p.x * 10 + 5, p.y * 10 + 5, 0), &field->wallPart);
    }
    // Chips from above fall into both columns after a quarter second.
    for (int c = 4; c <= 5; ++c) {
        EXPECT_NE(At(c, 4).chip, kNoChip);
        EXPECT_TRUE(At(c, 4).falling);
        EXPECT_NEAR(At(c, 4).fallDelay, 0.25f, 1e-4f);
    }
    EXPECT_TRUE(SensorOf(0, 0).active) << "the sensors stay, spent";
}

TEST_F(BarriersPlay, AGateOutOfSightStillOpensAndItsGlintTimerRestartsEachFrame)
{
    OneBarrier();
    field->scroll = FPoint(44.0f * 60, 44.0f * 60);
    At(1, 1).energyCount[0] = 100;
    At(8, 1).energyCount[0] = 100;
    barriers->Update(0.01f);
    EXPECT_FALSE(B(0).visible);
    EXPECT_FALSE(StoneOf(0).visible);
    const int side = B(0).glintSide;
    barriers->Update(0.01f);
    EXPECT_NE(B(0).glintSide, side);
    EXPECT_LE(B(0).timer, -3.0f);
    EXPECT_GT(B(0).timer, -5.0f);
    RunUntil([&] { return B(0).opened; }, 5.0f);
    EXPECT_TRUE(B(0).opened);
}

TEST_F(BarriersPlay, AVisibleBarrierRunsItsGlintTimerThroughItsPauseThenSlower)
{
    OneBarrier();
    Barrier& barrier = *barriers->GetBarrier(0);
    barrier.timer = -0.005f;
    barrier.glintSide = 0;
    barriers->Update(0.01f);
    EXPECT_TRUE(barrier.visible);
    EXPECT_NEAR(barrier.timer, 0.005f, 1e-6f);
    barriers->Update(0.01f);
    EXPECT_NEAR(barrier.timer, 0.009f, 1e-6f);
    EXPECT_EQ(barrier.glintSide, 0);
    barrier.timer = 1.0f;
    barriers->Update(0.01f);
    EXPECT_EQ(barrier.glintSide, 1);
    EXPECT_LE(barrier.timer, -3.0f);
    EXPECT_GT(barrier.timer, -5.0f);
}

}  // namespace
