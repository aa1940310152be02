/*
 * Checks the version 3 particle emitter through its public fields and getters, without drawing:
 * XML and binary storage, states, ages, headings, frames, colours, child emitters and cloning. The
 * simulation tests fill in fields and tracks first, then call Reset, which builds the pool from
 * them, then Update, which moves time on. The storage tests write an emitter out and read it into
 * a fresh one to see what survives. The random generator and the device colour are global state
 * that the emitter reads, so the fixture sets both before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "particle_support.h"
#include "particles/BinaryStream.h"
#include "particles/EffectLibrary.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer3.h"
#include "render/LoadStep.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

using particletest::XmlText;

namespace {

// Still particles: no drift, so positions are the birth points.
std::unique_ptr<ParticleSystemVer3> Emitter(int count = 1)
{
    // Only the position tracks are flattened. The other tracks keep the constructor's keys and
    // removal values, which is why later tests see 1 added to the size and 5 to the frame rate.
    auto e = std::make_unique<ParticleSystemVer3>();
    e->numOfParticles = count;
    e->Track(TRACK_X).SetDefault(0.0f, 0.0f);
    e->Track(TRACK_Y).SetDefault(0.0f, 0.0f);
    return e;
}

std::vector<std::string> AttributeNames(const TiXmlElement& element)
{
    // The names come in document order, so a comparison with a list also checks the order of
    // writing.
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    return names;
}

int CountDescendants(const ParticleSystemVer3& e)
{
    // The emitter itself is not counted. For a root with children a and b, where a holds a1, the
    // sum is (1 + 1) + (1 + 0) = 3.
    int n = 0;
    for (const auto& child : e.children)
        n += 1 + CountDescendants(*child);
    return n;
}

// Gives each test the same random sequence and an opaque white device colour. Particles take that
// colour in during Update, so a tint left by another test would change the colours they get.
class EmitterV3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        math::SeedRand(77);
        Render::device->SetColorARGB(0xFFFFFFFFu);
    }
};

} // namespace

// A "Param" goes to the track at its own place in the list, whatever name it carries. The first
// one is called "alpha" on purpose: it must land in TRACK_X and leave TRACK_ALPHA alone.
TEST_F(EmitterV3, ParamsAreTakenByPosition)
{
    TiXmlElement root("ParticleSystem");
    for (int i = 0; i < 5; ++i) {
        ParamTrack track(i == 0 ? "alpha" : "t" + std::to_string(i), float(i + 1), 0.0f);
        // LinkEndChild takes ownership of the new node, so root frees it.
        root.LinkEndChild(track.WriteXml());
    }
    ParticleSystemVer3 e;
    e.ReadXml(&root);
    EXPECT_EQ(e.Track(TRACK_X).name, "alpha");
    for (int slot = TRACK_X; slot <= TRACK_V; ++slot) {
        ASSERT_FALSE(e.Track(ParticleTrack(slot)).keys.empty());
        // Track i was written with the value i + 1, so slot 0 must hold 1 and slot 4 must hold 5.
        EXPECT_EQ(e.Track(ParticleTrack(slot)).keys[0].valueLower, float(slot + 1)) << slot;
    }
    // The tracks after the last "Param" keep the constructor's keys and names.
    EXPECT_EQ(e.Track(TRACK_ALPHA).name, "alpha");
    EXPECT_EQ(e.Track(TRACK_ALPHA).keys[0].valueLower, 255.0f);
    EXPECT_EQ(e.Track(TRACK_FPS).removal, 5.0f);
    // The root element has no "additive" attribute, so this is the default.
    EXPECT_TRUE(e.additive);
}

TEST_F(EmitterV3, NestedChildrenAndTheLoadSteps)
{
    // The root is a line but also carries a rectangle and an ellipse attribute, to show that only
    // the attribute of its own shape is read.
    XmlText xml(R"(<ParticleSystem name="root" emitterType="line" lineLength="7" rectHeight="9" ellipseThickness="4">
                     <ParticleSystem name="a"><ParticleSystem name="a1"/></ParticleSystem>
                     <ParticleSystem name="b" additive="false"/>
                   </ParticleSystem>)");
    int steps = 0;
    // The hook holds a reference to the local counter, so it has to be removed before the test
    // ends. Removing it right after the read also keeps the second read below out of the count.
    Core::SetLoadStepHook([&steps] { ++steps; });
    ParticleSystemVer3 e;
    e.SetGroup("Level");
    e.ReadXml(xml.Root());
    Core::SetLoadStepHook(nullptr);
    // One step for each emitter read, nested ones included: root, a, a1 and b.
    EXPECT_EQ(steps, 4);
    ASSERT_EQ(e.children.size(), 2u);
    EXPECT_EQ(e.children[0]->name, "a");
    ASSERT_EQ(e.children[0]->children.size(), 1u);
    EXPECT_EQ(e.children[0]->children[0]->name, "a1");
    // The group set on the root before reading is handed down through both levels.
    EXPECT_EQ(e.children[0]->children[0]->GetGroup(), "Level");
    EXPECT_FALSE(e.children[1]->additive);
    EXPECT_EQ(e.emitterType, EMITTER_LINE);
    // lineLength fills the first shape size. The 9 and the 4 belong to other shapes and leave the
    // remaining sizes at 0.
    EXPECT_EQ(e.shapeSize1, 7.0f);
    EXPECT_EQ(e.shapeSize2, 0.0f);
    EXPECT_EQ(e.shapeSize3, 0.0f);

    // Written and read again, the nesting stays; the binary form drops it.
    TiXmlElement out("ParticleSystem");
    e.WriteXml(&out);
    ParticleSystemVer3 again;
    again.ReadXml(&out);
    EXPECT_EQ(CountDescendants(again), 3);
    EXPECT_EQ(again.children[0]->children[0]->name, "a1");
    BinaryWriter writer;
    e.WriteBinary(writer);
    BinaryReader reader(writer.Buffer());
    ParticleSystemVer3 flat;
    EXPECT_TRUE(flat.ReadBinary(reader));
    // Nothing is left over, so the children are absent from the written bytes and not merely
    // skipped by the reader.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_TRUE(flat.children.empty());
    EXPECT_EQ(flat.name, "root");
}

// Fixes the exact set and order of the attributes. The fields of all shapes are written whatever
// the type is, and those of the other shapes come out as 0.
TEST_F(EmitterV3, WrittenAttributes)
{
    ParticleSystemVer3 e;
    e.emitterType = EMITTER_RECT;
    e.shapeSize1 = 3.0f;
    e.shapeSize2 = 4.0f;
    TiXmlElement out("ParticleSystem");
    e.WriteXml(&out);
    const std::vector<std::string> expected = {
        "name", "numOfParticles", "lifeInitial", "lifeVariation", "startTime", "deadCountTime", "bornTime",
        "additive", "linkedParticles", "needStartDeadCounter", "orientParticles", "isVelocity", "isEqual",
        "texture", "emitterType", "emitterMask", "showEmitter", "emitterAlphaMin", "emitterAlphaMax",
        "emitterScaleX", "emitterScaleY", "emitterAngle", "emitterRange", "emitterOrientation", "lineLength",
        "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness", "isAnimation",
        "frameWidth", "frameHeight", "isScaledNonproportional", "isEqualCreateTime"};
    EXPECT_EQ(AttributeNames(out), expected);
    // The same two shape sizes serve every shape, and the type decides the names they are written
    // under: here 3 is the width, 4 the height, and lineLength stays 0.
    EXPECT_STREQ(out.Attribute("rectWidth"), "3");
    EXPECT_STREQ(out.Attribute("rectHeight"), "4");
    EXPECT_STREQ(out.Attribute("lineLength"), "0");
    EXPECT_STREQ(out.Attribute("emitterType"), "rect");
    int params = 0;
    for (const TiXmlElement* p = out.FirstChildElement("Param"); p; p = p->NextSiblingElement("Param"))
        ++params;
    // All tracks are written, because the reader matches them by position and a gap would shift
    // the ones after it.
    EXPECT_EQ(params, TRACK_COUNT);
}

TEST_F(EmitterV3, BinaryRoundTripTruncatesAnglesAndKeepsAnUnknownType)
{
    ParticleSystemVer3 e;
    e.name = "n";
    e.numOfParticles = 42;
    e.lifeVariation = 0.5f;
    e.bornTime = -1.0f;
    e.isVelocity = true;
    e.emitterType = EMITTER_ELLIPSE;
    e.shapeSize3 = 2.5f;
    // The binary form keeps whole degrees and cuts towards zero: 12.7 becomes 12, and -12.7
    // becomes -12, where rounding down would give -13.
    e.emitterAngle = 12.7f * kParticleDegree;
    e.emitterRange = -12.7f * kParticleDegree;
    e.frameWidth = 16;
    e.Track(TRACK_SPIN).removal = 30.0f;
    BinaryWriter writer;
    e.WriteBinary(writer);
    BinaryReader reader(writer.Buffer());
    ParticleSystemVer3 copy;
    ASSERT_TRUE(copy.ReadBinary(reader));
    EXPECT_EQ(copy.numOfParticles, 42);
    EXPECT_EQ(copy.bornTime, -1.0f);
    EXPECT_TRUE(copy.isVelocity);
    EXPECT_EQ(copy.emitterType, EMITTER_ELLIPSE);
    EXPECT_EQ(copy.shapeSize3, 2.5f);
    EXPECT_FLOAT_EQ(copy.emitterAngle, 12.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(copy.emitterRange, -12.0f * kParticleDegree);
    EXPECT_EQ(copy.frameWidth, 16);
    EXPECT_EQ(copy.Track(TRACK_SPIN).removal, 30.0f);
    // A track that was never touched must survive as well, with its keys equal one by one.
    EXPECT_EQ(copy.Track(TRACK_ALPHA).keys, e.Track(TRACK_ALPHA).keys);

    // Type 9 is kept as it was and reads no mask fields.
    ParticleSystemVer3 odd;
    odd.emitterType = 9;
    BinaryWriter oddWriter;
    odd.WriteBinary(oddWriter);
    BinaryReader oddReader(oddWriter.Buffer());
    ParticleSystemVer3 target;
    // The target starts with a known type, so the check below can tell "left alone" from
    // "overwritten with 9".
    target.emitterType = EMITTER_RECT;
    EXPECT_TRUE(target.ReadBinary(oddReader));
    EXPECT_EQ(target.emitterType, EMITTER_RECT);
    EXPECT_EQ(oddReader.Remaining(), 0u);

    // Half of a valid buffer ends in the middle of the data. The reader has to report that through
    // its result.
    std::vector<std::uint8_t> cut = writer.Buffer();
    cut.resize(cut.size() / 2);
    BinaryReader broken(cut);
    ParticleSystemVer3 partial;
    EXPECT_FALSE(partial.ReadBinary(broken));
}

TEST_F(EmitterV3, StatesAndFinishing)
{
    // An emitter still waiting for its birth time has no particles to wait for, so Finish ends it
    // at once, with no Update.
    auto waiting = Emitter();
    waiting->bornTime = 1.0f;
    waiting->Reset();
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());

    // Endless: lives go on until Finish, then the last particle ends it.
    auto e = Emitter(2);
    e->lifeInitial = 0.5f;
    e->Reset();
    // Two seconds pass, well beyond the half-second life, so a running state here means that dead
    // particles were born again.
    for (int i = 0; i < 20; ++i)
        e->Update(0.1f);
    EXPECT_EQ(e->GetState(), ParticleSystemVer3::STATE_RUNNING);
    e->Finish();
    EXPECT_EQ(e->GetState(), ParticleSystemVer3::STATE_FINISHING);
    int updates = 0;
    // The limit of 100 keeps the test from hanging if the emitter never ends.
    while (!e->IsFinished() && updates < 100) {
        e->Update(0.1f);
        ++updates;
    }
    EXPECT_TRUE(e->IsFinished());
    // No particle has more than 0.5 seconds left, which is five updates of 0.1, with one to spare.
    EXPECT_LE(updates, 6);

    auto counted = Emitter();
    // The dead counter is what makes an emitter end by itself. Rebirth stops after 0.3 seconds and
    // the last life takes at most 0.25 more, so the 1.0 second simulated below is enough.
    counted->needStartDeadCounter = true;
    counted->deadCountTime = 0.3f;
    counted->lifeInitial = 0.25f;
    EXPECT_FALSE(counted->IsEndless());
    counted->Reset();
    for (int i = 0; i < 10; ++i)
        counted->Update(0.1f);
    EXPECT_TRUE(counted->IsFinished());

    // An empty pool finishes at its first running update.
    auto none = Emitter(0);
    none->Reset();
    none->Update(0.0f);
    EXPECT_TRUE(none->IsFinished());
}

TEST_F(EmitterV3, PoolSizeLifeFloorAndPreRun)
{
    // A count of -1 is replaced by 300 in Reset, which also writes the new number back to the
    // field. A life of 0 is raised to 0.0001.
    auto e = Emitter(-1);
    e->lifeInitial = 0.0f;
    e->Reset();
    EXPECT_EQ(e->numOfParticles, 300);
    EXPECT_EQ(e->Particles().size(), 300u);
    EXPECT_FLOAT_EQ(e->Particles()[0].life, 0.0001f);

    auto pre = Emitter(3);
    // A negative birth time means the emitter has already been running: Reset alone simulates
    // those 2 seconds, so the particles are alive at age 2 before any Update.
    pre->bornTime = -2.0f;
    pre->lifeInitial = 3.0f;
    pre->Reset();
    EXPECT_EQ(pre->GetState(), ParticleSystemVer3::STATE_RUNNING);
    for (const ParticleVer3& p : pre->Particles()) {
        EXPECT_TRUE(p.alive);
        EXPECT_FLOAT_EQ(p.age, 2.0f);
    }
    auto wrapped = Emitter(1);
    wrapped->bornTime = -2.0f;
    // With a life of 1.5 the 2 seconds hold one full life and a rebirth, which leaves 2.0 - 1.5 =
    // 0.5.
    wrapped->lifeInitial = 1.5f;
    wrapped->Reset();
    EXPECT_FLOAT_EQ(wrapped->Particles()[0].age, 0.5f);
}

TEST_F(EmitterV3, EvenHeadingsAndCreationTimes)
{
    auto e = Emitter(4);
    e->isVelocity = true;
    e->isEqual = true;
    e->emitterRange = math::TwoPi;
    e->emitterOrientation = 1.0f; // a point ignores it
    e->isEqualCreateTime = true;
    e->startTime = 1.0f;
    e->Reset();
    // The start time is divided by the particle count, 1 / 4 = 0.25, and particle i waits i of
    // these steps. A negative age is the time left until birth.
    const float ages[] = {0.0f, -0.25f, -0.5f, -0.75f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(e->Particles()[std::size_t(i)].age, ages[i]) << i;
    // Brings the last particle from -0.75 to 0, so that all four are born and have a heading.
    e->Update(0.75f);
    // The full turn is centred on the emitter angle and divided by 4, not 3: -Pi, then a quarter
    // turn more each time. Dividing by 3 would give the first and the last the same heading.
    const float headings[] = {-math::Pi, -math::Pi / 2.0f, 0.0f, math::Pi / 2.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(e->Particles()[std::size_t(i)].direction, headings[i], 1e-5f) << i;

    // A single particle has nothing to be spaced from and starts at once, in spite of the start
    // time.
    auto single = Emitter(1);
    single->isEqualCreateTime = true;
    single->startTime = 1.0f;
    single->Reset();
    EXPECT_EQ(single->Particles()[0].age, 0.0f);
}

// A line of length 10 reaches 5 to each side of the emitter. At orientation 0 it lies along y, and
// a quarter turn moves it onto x.
TEST_F(EmitterV3, LineLiesAlongItsOwnYAxis)
{
    for (float orientation : {0.0f, math::Pi / 2.0f}) {
        auto e = Emitter(20);
        e->emitterType = EMITTER_LINE;
        e->shapeSize1 = 10.0f;
        e->emitterOrientation = orientation;
        e->Reset();
        e->Update(0.0f);
        float spread = 0.0f;
        for (const ParticleVer3& p : e->Particles()) {
            // Turns the birth point back into the line's own axes: x becomes the place along the
            // line, y the distance from it. At a quarter turn the point (-t, 0) gives (t, 0).
            const FPoint along = orientation == 0.0f ? FPoint(p.birthPoint.y, p.birthPoint.x)
                                                     : FPoint(-p.birthPoint.x, p.birthPoint.y);
            EXPECT_NEAR(along.y, 0.0f, 1e-4f);
            EXPECT_LE(std::fabs(along.x), 5.0f);
            spread = std::max(spread, std::fabs(along.x));
            EXPECT_FLOAT_EQ(p.direction, orientation);
        }
        // Without this, particles that were all born at the centre would pass the checks above.
        EXPECT_GT(spread, 1.0f);
    }
}

// The last frame is columns times rows minus one: 64 x 32 with cells of 16 gives 4 * 2 - 1 = 7. A
// cell size or picture that yields no whole cell falls back to the single frame 0.
TEST_F(EmitterV3, FrameGridAndAnimation)
{
    struct Case {
        const char* what;
        int pictureW, pictureH, frameW, frameH, lastFrame;
    };
    const Case cases[] = {
        {"frame size 0", 32, 32, 0, 8, 0},
        {"frame size -1", 32, 32, -1, -1, 0},
        {"frame larger than the picture", 32, 32, 64, 64, 0},
        {"missing picture", 0, 0, 8, 8, 0},
        {"4 x 2 cells", 64, 32, 16, 16, 7},
        {"sheet of 64 x 64 frames", 256, 128, 64, 64, 7},
    };
    for (const Case& c : cases) {
        auto picture = Render::Texture::TextureOfSize(c.pictureW, c.pictureH, 255);
        auto e = Emitter(1);
        e->lifeInitial = 100.0f;
        e->isAnimation = true;
        e->frameWidth = c.frameW;
        e->frameHeight = c.frameH;
        e->Track(TRACK_FPS).SetDefault(10.0f, 0.0f);
        // Only a raw pointer is handed over. The picture is declared before the emitter and so is
        // destroyed after it. It is set before Reset, where the last frame is worked out.
        e->SetParticleTexture(picture.get());
        e->Reset();
        EXPECT_EQ(e->Particles()[0].lastFrame, c.lastFrame) << c.what;
        e->Update(0.25f); // 10 + the track's removal of 5 frames a second
        // 15 frames a second for 0.25 seconds is 3.75, cut to frame 3.
        EXPECT_EQ(e->Particles()[0].frame, c.lastFrame == 0 ? 0 : 3) << c.what;
    }

    auto sheet = Render::Texture::TextureOfSize(256, 128, 255);
    auto e = Emitter(1);
    e->isAnimation = true;
    e->frameWidth = 64;
    e->frameHeight = 64;
    e->SetParticleTexture(sheet.get());
    // The sheet has 4 columns, so frame 5 is column 1 of row 1. Column 1 covers u from 0.25 to
    // 0.5. The second row gets the lower half of v, so v runs against the row order.
    const ParticleSystemVer3::FrameCell cell = e->CellOf(5);
    EXPECT_FLOAT_EQ(cell.uStart, 0.25f);
    EXPECT_FLOAT_EQ(cell.uEnd, 0.5f);
    EXPECT_FLOAT_EQ(cell.vStart, 0.0f);
    EXPECT_FLOAT_EQ(cell.vEnd, 0.5f);

    auto strip = Render::Texture::TextureOfSize(4, 1, 255);
    auto back = Emitter(1);
    back->lifeInitial = 100.0f;
    // A negative rate plays backwards and wraps from the first frame to the last. The removal has
    // to be cleared, since -1 + 5 would play forwards.
    back->Track(TRACK_FPS).SetDefault(-1.0f, 0.0f);
    back->Track(TRACK_FPS).removal = 0.0f;
    back->SetParticleTexture(strip.get());
    back->Reset();
    back->Update(1.5f);
    EXPECT_EQ(back->Particles()[0].frame, 2); // 0 -> 3 -> 2
}

TEST_F(EmitterV3, ColourClampsAndTheDeviceTint)
{
    auto e = Emitter(1);
    e->lifeInitial = 100.0f;
    // Covers both ends and the conversion: 300 is held at 255, 100.7 loses its fraction, and -20
    // is held at 0.
    e->Track(TRACK_RED).SetDefault(300.0f, 0.0f);
    e->Track(TRACK_GREEN).SetDefault(100.7f, 0.0f);
    e->Track(TRACK_BLUE).SetDefault(-20.0f, 0.0f);
    e->Reset();
    Render::device->SetColorARGB(0x80FFFFFFu);
    e->Update(0.1f);
    Render::device->SetColorARGB(0xFFFFFFFFu);
    const Color c = e->Particles()[0].colour;
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 100);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 128); // taken while updating, not while drawing
}

TEST_F(EmitterV3, ChildEmittersFollowTheirParticles)
{
    auto e = Emitter(2);
    e->lifeInitial = 100.0f;
    // Values that give easy factors: the size becomes the child's scale, 51 / 255 = 0.2 its red
    // and 102 / 255 = 0.4 its alpha.
    e->Track(TRACK_SIZE).SetDefault(3.0f, 0.0f);
    e->Track(TRACK_RED).SetDefault(51.0f, 0.0f);
    e->Track(TRACK_ALPHA).SetDefault(102.0f, 0.0f);
    auto linked = Emitter(1);
    // The flag decides where the carrier's colour goes. A linked child gets it as factors on the
    // whole emitter and keeps its track scales at 1, while an unlinked child gets it in the scales
    // of its own tracks.
    linked->linkedParticles = true;
    e->children.push_back(std::move(linked));
    e->children.push_back(Emitter(1));
    e->SetPosition(10.0f, 20.0f);
    e->Reset();
    e->Update(0.1f);
    e->Update(0.1f);
    const ParticleVer3& p = e->Particles()[0];
    ASSERT_EQ(p.children.size(), 2u);
    // The emitters in e->children are patterns. Each particle runs its own copies, in the same
    // order.
    const ParticleSystemVer3& a = *p.children[0];
    const ParticleSystemVer3& b = *p.children[1];
    EXPECT_EQ(a.GetScale(), 4.0f); // 3 + the size track's removal
    EXPECT_FLOAT_EQ(a.GetColorFactors()[0], 0.2f);
    EXPECT_FLOAT_EQ(a.GetAlphaFactor(), 0.4f);
    EXPECT_EQ(a.Track(TRACK_RED).scale, 1.0f);
    EXPECT_FLOAT_EQ(b.Track(TRACK_RED).scale, 0.2f);
    EXPECT_FLOAT_EQ(b.Track(TRACK_ALPHA).scale, 0.4f);
    EXPECT_EQ(b.GetColorFactors()[0], 1.0f);
    // The child's frame is its carrier's.
    const EmitterFrame frame = b.Frame();
    EXPECT_FLOAT_EQ(frame.x, 10.0f);
    EXPECT_FLOAT_EQ(frame.y, 20.0f);

    // A reset that keeps the pool size keeps the running copies.
    const ParticleSystemVer3* before = p.children[0].get();
    e->Reset();
    e->Update(0.1f);
    EXPECT_EQ(e->Particles()[0].children[0].get(), before);
}

// A finishing emitter has to outlast its dead particles for as long as their child emitters are
// still running.
TEST_F(EmitterV3, DeadCarriersWaitForTheirChildren)
{
    auto e = Emitter(1);
    e->lifeInitial = 0.2f;
    auto child = Emitter(1);
    child->lifeInitial = 1.0f;
    e->children.push_back(std::move(child));
    e->Reset();
    // Brings the carrier and its child to life before Finish, so that there is something to wait
    // for.
    e->Update(0.1f);
    e->Finish();
    int updates = 0;
    bool carrierDied = false;
    int diedAt = 0;
    while (!e->IsFinished() && updates < 100) {
        e->Update(0.1f);
        ++updates;
        if (!carrierDied && e->Particles()[0].dead) {
            carrierDied = true;
            diedAt = updates;
            // The death of the carrier tells its child to finish, not to vanish.
            EXPECT_EQ(e->Particles()[0].children[0]->GetState(), ParticleSystemVer3::STATE_FINISHING);
        }
    }
    EXPECT_TRUE(carrierDied);
    EXPECT_TRUE(e->IsFinished());
    // The child was about 0.2 seconds old at that point, which leaves some eight updates. Five is
    // a loose lower limit.
    EXPECT_GE(updates - diedAt, 5); // the child's one-second life ran out after
}

TEST_F(EmitterV3, CloneCopiesChildrenNotTheGroup)
{
    ParticleSystemVer3 e;
    e.SetGroup("Level");
    e.name = "parent";
    e.SetAlpha(0.5f);
    e.children.push_back(Emitter(3));
    e.children[0]->name = "kid";
    // Fills the source's pool, so the empty pool of the copy shows that particles are not cloned.
    e.Reset();
    auto copy = e.Clone();
    auto* v3 = dynamic_cast<ParticleSystemVer3*>(copy.get());
    ASSERT_NE(v3, nullptr);
    EXPECT_EQ(v3->GetVersion(), 3);
    EXPECT_TRUE(v3->GetGroup().empty());
    EXPECT_EQ(v3->name, "parent");
    EXPECT_EQ(v3->GetAlphaFactor(), 0.5f);
    EXPECT_TRUE(v3->Particles().empty());
    ASSERT_EQ(v3->children.size(), 1u);
    EXPECT_EQ(v3->children[0]->name, "kid");
    // The child is a separate object, so changing it in the copy leaves the source alone.
    EXPECT_NE(v3->children[0].get(), e.children[0].get());
}

// Creating an emitter and reading a file are separate questions: version 3 can be created by
// number but is not a supported file version. An unknown number gives null.
TEST_F(EmitterV3, TheLibraryCreatesTheClassButReadsNoSuchFiles)
{
    auto e = EffectLibrary::CreateEmitter(3, "Level");
    ASSERT_NE(e, nullptr);
    EXPECT_NE(dynamic_cast<ParticleSystemVer3*>(e.get()), nullptr);
    EXPECT_EQ(e->GetGroup(), "Level");
    EXPECT_FALSE(EffectLibrary::IsSupportedVersion(3));
    EXPECT_EQ(EffectLibrary::CreateEmitter(4, "Level"), nullptr);
}
