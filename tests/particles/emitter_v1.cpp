/*
 * Checks version 1 emitters: how parameters come in from XML or binary records, and how the pool
 * is born, stepped and ended. Read and Record build the input in memory, so expected values can be
 * worked out from the text or numbers beside them. What is read sits in the emitter as a pattern,
 * and Reset hands it to the particles, which then carry parameters of their own. Random spreads
 * come from one global sequence, so the test that counts draws seeds it before reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "particle_support.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer1.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

using particletest::XmlText;

namespace {

std::unique_ptr<ParticleSystemVer1> Read(const std::string& xml)
{
    XmlText text(xml);
    auto emitter = std::make_unique<ParticleSystemVer1>();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
    // function has to return the emitter.
    EXPECT_TRUE(emitter->ReadXml(text.Root()));
    return emitter;
}

TEST(EmitterV1Params, ParamElementResetsToZeroAndLeavesSplineMode)
{
    // "size" without "initial" is 0, not the default 5; "red" leaves its default spline.
    auto e = Read("<ParticleSystem><Param name='size' d='2'/><Param name='red'/><Param initial='9'/>"
                  "<Param name='alpha' initial='1'/><Param name='alpha' initial='7'/></ParticleSystem>");
    // Naming a parameter clears it first and then applies the attributes given, so "d" sets the
    // rate to 2 while the initial value drops to 0.
    const ParamVer1& size = e->Param(TRACK_SIZE);
    EXPECT_EQ(size.initial, 0.0f);
    EXPECT_EQ(size.value, 0.0f);
    EXPECT_EQ(size.rate, 2.0f);
    EXPECT_FALSE(e->Param(TRACK_RED).spline);
    EXPECT_TRUE(e->Param(TRACK_GREEN).spline); // untouched default
    // The last match wins; a "Param" without "name" is ignored.
    EXPECT_EQ(e->Param(TRACK_ALPHA).value, 7.0f);
    // The nameless element's 9 hasn't landed in the first track, and "x", which no element names,
    // keeps its default spread of 300.
    EXPECT_EQ(e->Param(TRACK_X).initial, 0.0f);
    EXPECT_EQ(e->Param(TRACK_X).dVariation, 300.0f);
}

TEST(EmitterV1Params, SmallSpreadsDrawNothingAndAnglesAreDegrees)
{
    // Seeded before Read, because spreads are drawn while the XML is being read.
    math::SeedRand(77);
    auto e = Read("<ParticleSystem emitterAngle='90' emitterRange='180' emitterOrientation='-45'>"
                  "<Param name='angle' initial='90' variation='0.0009' d='180' dVariation='-0.0009'/>"
                  "</ParticleSystem>");
    // This is the next number after the read. It equals the first number of a fresh sequence just
    // when the read took none.
    const int after = math::Rand();
    math::SeedRand(77);
    EXPECT_EQ(math::Rand(), after) << "no draw for spreads below 0.001";
    const ParamVer1& angle = e->Param(TRACK_ANGLE);
    EXPECT_FLOAT_EQ(angle.value, 90.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(angle.rate, 180.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(e->emitterAngle, 90.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(e->emitterRange, 180.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(e->emitterOrientation, -45.0f * kParticleDegree);
    // The drawn value is 30 plus or minus 10 degrees, kept in radians, so it lies between 20 and
    // 40 degrees. It is copied into a float because the temporary emitter is gone after this
    // statement.
    const float spin = Read("<ParticleSystem><Param name='spin' initial='30' variation='10'/></ParticleSystem>")
                           ->Param(TRACK_SPIN)
                           .value;
    EXPECT_GE(spin, 20.0f * kParticleDegree);
    EXPECT_LE(spin, 40.0f * kParticleDegree);
}

TEST(EmitterV1Params, SplineKeyTimes)
{
    struct Case {
        const char* keys;
        std::vector<float> times;
    };
    // Keys without times are spread evenly from 0 to 1: four keys stand at 0, 1/3, 2/3 and 1. A
    // single key goes to 1, given times are sorted, and a spline without keys stays a spline.
    const Case cases[] = {
        {"<key initial='1'/><key initial='2'/><key initial='3'/><key initial='4'/>", {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}},
        {"<key initial='5'/>", {1.0f}},
        {"<key time='0.5' initial='1'/><key time='0' initial='2'/>", {0.0f, 0.5f}}, // sorted
        {"", {}},
    };
    for (const Case& c : cases) {
        auto e = Read(std::string("<ParticleSystem><Param name='y' initial='99'><spline yRemoval='3'>") + c.keys +
                      "</spline></Param></ParticleSystem>");
        const ParamVer1& y = e->Param(TRACK_Y);
        ASSERT_TRUE(y.spline) << c.keys;
        ASSERT_EQ(y.keys.size(), c.times.size()) << c.keys;
        // The key list and the curve describe the same spline, so they must agree in count and
        // order; the loop below compares them pair by pair.
        ASSERT_EQ(y.curve.KeyCount(), int(c.times.size()));
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_FLOAT_EQ(y.keys[i].time, c.times[i]) << c.keys << " key " << i;
            EXPECT_FLOAT_EQ(y.curve.Keys()[i].time, c.times[i]);
        }
        EXPECT_EQ(y.yRemoval, 3.0f);
        // The value at birth is the first key's, whatever "initial" says.
        EXPECT_EQ(y.value, c.times.empty() ? 0.0f : y.keys.front().drawn) << c.keys;
    }
}

// The file gives the keys as 1, 0, 0.5. Sorting has to move each value along with its time and
// give the same result for the second particle as for the first.
TEST(EmitterV1Params, OutOfOrderKeysGiveEveryParticleTheSameCurve)
{
    auto e = Read("<ParticleSystem numOfParticles='2'><Param name='size'><spline>"
                  "<key time='1' initial='10'/><key time='0' initial='30'/><key time='0.5' initial='20'/>"
                  "</spline></Param></ParticleSystem>");
    e->Reset();
    ASSERT_EQ(e->Particles().size(), 2u);
    for (const ParticleV1& p : e->Particles()) {
        const KeySpline& curve = p.params[TRACK_SIZE].curve;
        ASSERT_EQ(curve.KeyCount(), 3);
        EXPECT_EQ(curve.ValueAt(0.0f), 30.0f);
        EXPECT_EQ(curve.ValueAt(0.5f), 20.0f);
        EXPECT_EQ(curve.ValueAt(1.0f), 10.0f);
        // The starting value is the curve at time 0, which is 30 from the key written second, not
        // the 10 written first.
        EXPECT_EQ(p.params[TRACK_SIZE].value, 30.0f);
    }
}

TEST(EmitterV1Params, KeyValueSetterReachesParticlesAtReset)
{
    auto e = Read("<ParticleSystem numOfParticles='1'><Param name='alpha'><spline>"
                  "<key time='0' initial='10'/><key time='1' initial='20'/></spline></Param></ParticleSystem>");
    // Changes the emitter's own keys; the particles pick the value up at the next Reset.
    e->SetKeyValue("alpha", 0, 50.0f);
    // Two keys have the indexes 0 and 1, so index 2 is dropped without adding a key, and so is a
    // parameter name that doesn't exist.
    e->SetKeyValue("alpha", 2, 70.0f);  // out of range
    e->SetKeyValue("nothing", 0, 70.0f);
    e->Reset();
    EXPECT_EQ(e->Particles()[0].params[TRACK_ALPHA].value, 50.0f);
    EXPECT_EQ(e->Param(TRACK_ALPHA).keys.size(), 2u);
}

// A binary record of the reader's layout; every parameter in mode 0 but "size".
std::vector<std::uint8_t> Record(std::int32_t type, std::int32_t sizeKeys, std::int32_t claimedKeys = -1)
{
    BinaryWriter w;
    w.WriteString("v1");
    w.WriteInt(-3); // a negative pool
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        w.WriteFloat(f);
    for (int i = 0; i < 6; ++i)
        w.WriteBool(false);
    w.WriteString("");
    w.WriteInt(type);
    // Angles are stored as whole degrees and turned into radians by the reader.
    w.WriteInt(30);
    w.WriteInt(-90);
    w.WriteInt(45);
    // The sizes of the different shapes stand side by side whatever the type is. The reader picks
    // those of its shape: 11 for a line, 14 to 16 for an ellipse.
    for (float f : {11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f})
        w.WriteFloat(f);
    w.WriteBool(true);
    w.WriteInt(0); // no columns: no animation
    w.WriteInt(8);
    w.WriteBool(false);
    w.WriteBool(false);
    for (int slot = 0; slot < TRACK_COUNT; ++slot) {
        w.WriteString(kParticleTrackNames[slot]);
        if (slot == TRACK_SIZE) {
            w.WriteInt(1);
            w.WriteFloat(2.0f);
            // A claimed count of 0 or more replaces the true one, which makes a record whose
            // header promises more keys than follow.
            w.WriteInt(claimedKeys < 0 ? sizeKeys : claimedKeys);
            for (int k = 0; k < sizeKeys; ++k)
                for (float f : {float(k), 4.0f, 0.0f})
                    w.WriteFloat(f);
        } else {
            // Mode 0 is the form without a spline. The first float is the slot number, so each
            // parameter gets its own value and a mix-up of slots would show.
            w.WriteInt(0);
            for (float f : {float(slot), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
                w.WriteFloat(f);
        }
    }
    return w.Buffer();
}

TEST(EmitterV1Binary, FieldsShapesAndUnknownType)
{
    testsupport::TempFolder dir("vantorel-v1-");
    // The warning about the unknown type goes to the log, so the log is sent to a temp file that
    // the test can search.
    Log::Instance().Open(dir.Path() + "/log.htm", true);
    BinaryReader r(Record(4, 0));
    ParticleSystemVer1 e;
    // Set beforehand to show that type 4 leaves the old type in place; the size is then read as
    // that of a line, 11.
    e.emitterType = EMITTER_LINE;
    ASSERT_TRUE(e.ReadBinary(r));
    // The record has to be used up to its last byte, or whatever follows it in a stream would be
    // read from the wrong place.
    EXPECT_EQ(r.Remaining(), 0u);
    // Closed before reading, so that the whole text has reached the file.
    Log::Instance().Close();
    const std::string log = testsupport::ReadFile(dir.Path() + "/log.htm");
    EXPECT_NE(log.find("Unknown emitter type 4"), std::string::npos);
    EXPECT_EQ(e.emitterType, EMITTER_LINE);
    EXPECT_EQ(e.size1, 11.0f);
    EXPECT_FLOAT_EQ(e.emitterAngle, 30.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(e.emitterRange, -90.0f * kParticleDegree);
    EXPECT_EQ(e.Param(TRACK_V).value, float(TRACK_V));
    EXPECT_TRUE(e.Param(TRACK_SIZE).spline);
    EXPECT_EQ(e.Param(TRACK_SIZE).curve.KeyCount(), 0); // a spline of 0 keys
    EXPECT_EQ(e.Param(TRACK_SIZE).value, 0.0f);
    e.Reset();
    // The record asks for -3 particles, which gives an empty pool rather than an error.
    EXPECT_TRUE(e.Particles().empty());
    e.Update(0.1f);
    EXPECT_TRUE(e.IsFinished()) << "an empty pool ends at once";

    BinaryReader ellipse(Record(3, 2));
    ParticleSystemVer1 round;
    ASSERT_TRUE(round.ReadBinary(ellipse));
    EXPECT_EQ(round.emitterType, EMITTER_ELLIPSE);
    EXPECT_EQ(round.size1, 14.0f);
    EXPECT_EQ(round.size2, 15.0f);
    EXPECT_EQ(round.size3, 16.0f);
    EXPECT_EQ(round.Param(TRACK_SIZE).curve.KeyCount(), 2);
}

TEST(EmitterV1Binary, TruncatedAndImpossibleRecordsFail)
{
    // A valid record is cut after 0, 5, 10 and so on bytes. Wherever the data ends, the reader has
    // to report failure instead of passing off a half-read emitter as good.
    const std::vector<std::uint8_t> whole = Record(1, 3);
    for (std::size_t cut = 0; cut < whole.size(); cut += 5) {
        BinaryReader r(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        ParticleSystemVer1 e;
        EXPECT_FALSE(e.ReadBinary(r)) << cut;
    }
    // The header claims 0x10000000 keys and one follows. At three floats a key that would be over
    // 3 GB, so the reader must fail rather than believe the count.
    BinaryReader huge(Record(1, 1, 0x10000000));
    ParticleSystemVer1 e;
    EXPECT_FALSE(e.ReadBinary(huge));
}

TEST(EmitterV1Update, PositionModeIntegratesRateAndAcceleration)
{
    auto e = Read("<ParticleSystem numOfParticles='1' lifeInitial='10'>"
                  "<Param name='x' initial='1' d='2' d2='4'/><Param name='y'/></ParticleSystem>");
    e->Reset();
    e->Update(0.5f);
    const ParamVer1& x = e->Particles()[0].params[TRACK_X];
    // The value moves with the rate from the start of the step: 1 + 2 x 0.5 = 2. Raising the rate
    // to 4 first would give 3, so the order of the two sums matters.
    EXPECT_FLOAT_EQ(x.value, 1.0f + 2.0f * 0.5f);
    EXPECT_FLOAT_EQ(x.rate, 2.0f + 4.0f * 0.5f);
    // No dead counter is set, so nothing would end this emitter by itself.
    EXPECT_TRUE(e->IsEndless());
    // Never written.
    BinaryWriter w;
    e->WriteBinary(w);
    EXPECT_TRUE(w.Buffer().empty());
}

// The pool's life cycle: the wait for bornTime, the stop on Finish or at
// deadCountTime, and the end once every living particle died.
TEST(EmitterV1Update, BornTimeFinishAndDeadCounter)
{
    auto make = [](int count) {
        return Read("<ParticleSystem numOfParticles='" + std::to_string(count) + "' lifeInitial='1'/>");
    };
    auto waiting = make(3);
    waiting->bornTime = 1.0f;
    waiting->Reset();
    EXPECT_TRUE(waiting->IsIdle());
    // Finishing during the wait ends the emitter at once. The later step goes past bornTime, yet
    // the pool mustn't start.
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());
    waiting->Update(2.0f);
    EXPECT_TRUE(waiting->IsIdle());

    auto running = make(3);
    running->Reset();
    running->Update(0.5f);
    // Finish stops rebirths but lets living particles run out. With a life of 1 they are still
    // there at 0.9 and gone at 1.1.
    running->Finish();
    running->Update(0.4f);
    EXPECT_FALSE(running->IsFinished());
    running->Update(0.2f);
    EXPECT_TRUE(running->IsFinished());
    EXPECT_TRUE(running->IsIdle());

    auto counted = make(2);
    counted->needStartDeadCounter = true;
    // The counter runs out at 0.5, so at 0.6 rebirths have stopped while both particles live on
    // until 1.
    counted->deadCountTime = 0.5f;
    EXPECT_FALSE(counted->IsEndless());
    counted->Reset();
    counted->Update(0.6f);
    EXPECT_FALSE(counted->IsFinished());
    counted->Update(0.5f);
    EXPECT_TRUE(counted->IsFinished());

    auto late = make(1);
    late->bornTime = 0.3f;
    late->Reset();
    late->Update(0.5f);
    // The wait takes 0.3 of the 0.5 step, and the rest, 0.2, counts as age.
    EXPECT_FLOAT_EQ(late->Particles()[0].age, 0.2f);
}

// Without a mask of its own, a mask-typed emitter births on its point and
// adds no turn to the heading, at the first birth and at rebirths alike.
TEST(EmitterV1Reset, BirthPlaceAndTurnPerShape)
{
    // The turn is what the shape adds to the emitter's angle, and offset says whether the birth
    // place differs from the emitter's point.
    struct Case {
        int type;
        float turn;
        bool offset;
    };
    const float orientation = 0.25f;
    // A line sends its particles off at a right angle to itself: 0.5 + Pi / 2 + 0.25 is about
    // 2.32.
    for (const Case& c : {Case{EMITTER_POINT, 0.0f, false}, Case{EMITTER_LINE, math::Pi / 2.0f + orientation, true},
                          Case{EMITTER_MASK, 0.0f, false}}) {
        auto e = Read("<ParticleSystem numOfParticles='1' lifeInitial='1'/>");
        e->emitterType = c.type;
        e->emitterAngle = 0.5f;
        e->emitterOrientation = orientation;
        e->size1 = 40.0f;
        e->SetPosition(5.0f, 6.0f);
        e->Reset();
        for (int birth = 0; birth < 2; ++birth) {
            const ParticleV1& p = e->Particles()[0];
            EXPECT_FLOAT_EQ(p.direction, 0.5f + c.turn) << c.type << " birth " << birth;
            EXPECT_EQ(p.origin.x, 5.0f) << c.type;
            EXPECT_EQ(p.origin.y, 6.0f) << c.type;
            // A line birth takes a random place along its length of 40. That shows in the birth
            // offset, while the origin stays on the emitter.
            EXPECT_EQ(p.birthOffset.x != 0.0f || p.birthOffset.y != 0.0f, c.offset) << c.type;
            // A step of one whole life forces a rebirth, so the second pass checks the particle
            // after it was born again.
            e->Update(1.0f);
        }
    }
}

} // namespace
