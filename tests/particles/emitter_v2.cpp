/*
 * Checks version 2 emitters without drawing: the XML and binary forms, the births that Reset
 * makes, the steps of Update, the frames of animated pictures and copying. FillSettings and
 * ExpectSameSettings work as a pair, one filling an emitter with unusual values and the other
 * comparing what came back. Births take random numbers in a fixed order, so some tests seed the
 * sequence and work out the expected values from the same fractions. One draw more, less or
 * earlier in the emitter shifts the values after it and fails those tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tinyxml.h>
#include <vector>

#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "particle_support.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer2.h"
#include "render/Texture.h"

using particletest::Fractions;
using particletest::XmlText;

namespace {

// Used for Fractions and for math::SeedRand alike, so the expected and the actual values come from
// the same sequence.
constexpr std::uint32_t kSeed = 1234;
// Draws of one birth's twelve default tracks: one before the two keys and one after each.
constexpr int kTrackDraws = 12 * 3;

// Maps a fraction from 0 to 1 onto a range: Between(0.5, 1.5, 0.25) is 0.75.
float Between(float lo, float hi, float f) { return lo + f * (hi - lo); }

// Apart from the count the emitter keeps its defaults. Many tests below count on the default life
// of 1 with no variation.
std::unique_ptr<ParticleSystemVer2> Emitter(int count = 1)
{
    auto e = std::make_unique<ParticleSystemVer2>();
    e->numOfParticles = count;
    return e;
}

// Every setting that the file forms carry, with values no default has.
void FillSettings(ParticleSystemVer2& e)
{
    e.name = "sparks";
    e.numOfParticles = 42;
    e.lifeInitial = 1.5f;
    e.lifeVariation = 0.25f;
    e.startTime = 0.75f;
    e.deadCountTime = 3.0f;
    e.bornTime = 0.125f;
    e.additive = true;
    e.linkedParticles = true;
    e.needStartDeadCounter = true;
    e.orientParticles = true;
    e.isVelocity = true;
    e.isEqual = true;
    e.hotPoint = FPoint(0.25f, 0.875f);
    e.texture = "";
    // The mask type is needed here because the readers take the mask settings for that type alone.
    e.emitterType = EMITTER_MASK;
    e.showEmitter = true;
    e.mask.alphaMin = 7;
    e.mask.alphaMax = 200;
    e.mask.SetScaleX(1.5f);
    e.mask.SetScaleY(0.5f);
    // The fraction is there to show the difference between the file forms: XML keeps 12.7 degrees,
    // the binary form cuts it to 12.
    e.emitterAngle = 12.7f * kParticleDegree;
    e.emitterRange = -12.7f * kParticleDegree;
    e.emitterOrientation = 90.0f * kParticleDegree;
    e.isAnimation = true;
    e.frameWidth = 16;
    e.frameHeight = 8;
    e.isScaledNonproportional = true;
    e.isEqualCreateTime = true;
    e.Track(TRACK_SPIN).similar = true;
    e.Track(TRACK_SPIN).removal = 30.0f;
    e.Track(TRACK_ALPHA).SetKeyValue(1, 0.0f);
}

// The three angles aren't compared here, since the file forms round or cut them; the round-trip
// tests check them separately. A setting added to the emitter needs a line here and in
// FillSettings, or its loss would go unnoticed.
void ExpectSameSettings(const ParticleSystemVer2& a, const ParticleSystemVer2& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.numOfParticles, b.numOfParticles);
    // Exact comparison of floats works because the values filled in have few digits and come back
    // unchanged, even through text.
    EXPECT_EQ(a.lifeInitial, b.lifeInitial);
    EXPECT_EQ(a.lifeVariation, b.lifeVariation);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.deadCountTime, b.deadCountTime);
    EXPECT_EQ(a.bornTime, b.bornTime);
    EXPECT_EQ(a.additive, b.additive);
    EXPECT_EQ(a.linkedParticles, b.linkedParticles);
    EXPECT_EQ(a.needStartDeadCounter, b.needStartDeadCounter);
    EXPECT_EQ(a.orientParticles, b.orientParticles);
    EXPECT_EQ(a.isVelocity, b.isVelocity);
    EXPECT_EQ(a.isEqual, b.isEqual);
    EXPECT_EQ(a.hotPoint.x, b.hotPoint.x);
    EXPECT_EQ(a.hotPoint.y, b.hotPoint.y);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.emitterType, b.emitterType);
    EXPECT_EQ(a.emitterMask, b.emitterMask);
    EXPECT_EQ(a.showEmitter, b.showEmitter);
    EXPECT_EQ(a.mask.alphaMin, b.mask.alphaMin);
    EXPECT_EQ(a.mask.alphaMax, b.mask.alphaMax);
    EXPECT_EQ(a.mask.GetScaleX(), b.mask.GetScaleX());
    EXPECT_EQ(a.mask.GetScaleY(), b.mask.GetScaleY());
    EXPECT_EQ(a.size1, b.size1);
    EXPECT_EQ(a.size2, b.size2);
    EXPECT_EQ(a.size3, b.size3);
    EXPECT_EQ(a.isAnimation, b.isAnimation);
    EXPECT_EQ(a.frameWidth, b.frameWidth);
    EXPECT_EQ(a.frameHeight, b.frameHeight);
    EXPECT_EQ(a.isScaledNonproportional, b.isScaledNonproportional);
    EXPECT_EQ(a.isEqualCreateTime, b.isEqualCreateTime);
    for (int i = 0; i < TRACK_COUNT; ++i) {
        const ParamTrack& ta = a.Track(ParticleTrack(i));
        const ParamTrack& tb = b.Track(ParticleTrack(i));
        EXPECT_EQ(ta.name, tb.name) << i;
        EXPECT_EQ(ta.similar, tb.similar) << i;
        EXPECT_EQ(ta.removal, tb.removal) << i;
        EXPECT_EQ(ta.scale, tb.scale) << i;
        EXPECT_EQ(ta.keys, tb.keys) << i;
    }
}

// Lists the names in the order in which they stand in the element, so a test can check the order
// and not just the presence.
std::vector<std::string> AttributeNames(const TiXmlElement& element)
{
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    return names;
}

} // namespace

TEST(EmitterV2Files, XmlRoundTrip)
{
    ParticleSystemVer2 written;
    FillSettings(written);
    // An ellipse is the shape that uses three sizes, so this type lets one trip cover size1, size2
    // and size3.
    written.emitterType = EMITTER_ELLIPSE;
    written.size1 = 40.0f;
    written.size2 = 20.0f;
    written.size3 = 4.5f;
    TiXmlElement element("ParticleSystem");
    written.WriteXml(&element);
    ParticleSystemVer2 read;
    ASSERT_TRUE(read.ReadXml(&element));
    // Degrees go through six significant digits.
    EXPECT_NEAR(read.emitterAngle, written.emitterAngle, 1e-6f);
    EXPECT_NEAR(read.emitterRange, written.emitterRange, 1e-6f);
    EXPECT_NEAR(read.emitterOrientation, written.emitterOrientation, 1e-6f);
    read.emitterAngle = written.emitterAngle;
    read.emitterRange = written.emitterRange;
    read.emitterOrientation = written.emitterOrientation;
    // The mask fields are read only for a mask emitter.
    read.showEmitter = written.showEmitter;
    read.mask = written.mask;
    ExpectSameSettings(written, read);
}

TEST(EmitterV2Files, XmlAttributeOrderAndShapeAttributes)
{
    ParticleSystemVer2 e;
    e.emitterType = EMITTER_RECT;
    e.size1 = 5.0f;
    e.size2 = 2.5f;
    TiXmlElement element("ParticleSystem");
    e.WriteXml(&element);
    // The whole list is compared in order, so an attribute added, renamed or moved in the writer
    // has to be changed here too.
    const std::vector<std::string> expected = {
        "name", "numOfParticles", "lifeInitial", "lifeVariation", "startTime", "deadCountTime", "bornTime",
        "additive", "linkedParticles", "needStartDeadCounter", "orientParticles", "isVelocity", "isEqual",
        "hotPointX", "hotPointY", "texture", "emitterType", "emitterMask", "showEmitter", "emitterAlphaMin",
        "emitterAlphaMax", "emitterScaleX", "emitterScaleY", "emitterAngle", "emitterRange", "emitterOrientation",
        "lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness", "isAnimation",
        "frameWidth", "frameHeight", "isScaledNonproportional", "isEqualCreateTime"};
    EXPECT_EQ(AttributeNames(element), expected);
    EXPECT_STREQ(element.Attribute("emitterType"), "rect");
    // The attributes of other shapes are still written, but as 0. The rectangle's 5 and 2.5 appear
    // just under its own two names.
    EXPECT_STREQ(element.Attribute("lineLength"), "0");
    EXPECT_STREQ(element.Attribute("rectWidth"), "5");
    EXPECT_STREQ(element.Attribute("rectHeight"), "2.5");
    EXPECT_STREQ(element.Attribute("ellipseRHor"), "0");
    EXPECT_STREQ(element.Attribute("additive"), "false");
    EXPECT_STREQ(element.Attribute("hotPointX"), "0.5");
    std::vector<std::string> tracks;
    // The children have to come in the order of the track numbers, all twelve of them, even when
    // nothing was changed.
    for (const TiXmlElement* p = element.FirstChildElement("Param"); p; p = p->NextSiblingElement("Param"))
        tracks.push_back(p->Attribute("name"));
    EXPECT_EQ(tracks, (std::vector<std::string>{"x", "y", "size", "angle", "v", "spin", "red", "green", "blue",
                                                "alpha", "fps", "ySize"}));
}

TEST(EmitterV2Files, XmlReaderDefaultsAndKeptFields)
{
    // Starts from values that aren't defaults, so that a field kept by the reader can be told from
    // one that was cleared or preset.
    ParticleSystemVer2 e;
    e.emitterType = EMITTER_RECT;
    e.lifeInitial = 4.0f;
    e.size1 = 9.0f;
    XmlText xml("<ParticleSystem emitterType='triangle' rectHeight='3' lineLength='7' numOfParticles='12px'>"
                "<Param name='size' removal='1'><Key valueLower='2' valueUpper='2'/></Param>"
                "<Param name='size' removal='5'/>"
                "<Param><Key/></Param>"
                "</ParticleSystem>");
    ASSERT_TRUE(e.ReadXml(xml.Root()));
    EXPECT_TRUE(e.additive);              // preset by the reader
    EXPECT_EQ(e.emitterType, EMITTER_RECT); // an unknown type keeps the type
    // The file has no "lifeInitial", so the earlier value stays. The sizes behave differently and
    // are cleared before reading.
    EXPECT_EQ(e.lifeInitial, 4.0f);
    EXPECT_EQ(e.size1, 0.0f); // cleared, and the file has no "rectWidth"
    // As the type stays a rectangle, "rectHeight" goes to size2, and "lineLength" 7, which belongs
    // to another shape, is passed over.
    EXPECT_EQ(e.size2, 3.0f);
    // The number is read up to the first character that isn't a digit, so "12px" counts as 12.
    EXPECT_EQ(e.numOfParticles, 12);
    EXPECT_EQ(e.Track(TRACK_SIZE).removal, 1.0f); // the first "Param" of the name
    EXPECT_EQ(e.Track(TRACK_SIZE).keys.size(), 1u);
    EXPECT_EQ(e.Track(TRACK_X).keys.size(), 2u); // no "Param" named "x"

    ParticleSystemVer2 fresh;
    XmlText plain("<ParticleSystem additive='false' emitterType='nope'/>");
    fresh.ReadXml(plain.Root());
    // A written "false" wins over the reader's preset of true.
    EXPECT_FALSE(fresh.additive);
    EXPECT_EQ(fresh.emitterType, EMITTER_POINT);

    XmlText mask("<ParticleSystem emitterType='mask' emitterAlphaMin='258' emitterAlphaMax='-1' "
                 "emitterScaleX='-2' emitterScaleY='3' emitterAngle='90'/>");
    fresh.ReadXml(mask.Root());
    EXPECT_EQ(fresh.emitterType, EMITTER_MASK);
    // The alpha limits keep the low byte of the number: 258 - 256 = 2, and -1 becomes 255.
    EXPECT_EQ(fresh.mask.alphaMin, 2);
    EXPECT_EQ(fresh.mask.alphaMax, 255);
    // A negative scale is held at 0, while a positive one such as 3 passes through.
    EXPECT_EQ(fresh.mask.GetScaleX(), 0.0f);
    EXPECT_EQ(fresh.mask.GetScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(fresh.emitterAngle, math::Pi / 2.0f);
}

TEST(EmitterV2Files, BinaryRoundTripTruncatesAngles)
{
    ParticleSystemVer2 written;
    FillSettings(written);
    // The type is still a mask, yet all three sizes, a negative one among them, must come back.
    // The XML form reads the sizes of its own shape instead.
    written.size1 = 3.0f;
    written.size2 = -4.0f;
    written.size3 = 0.5f;
    BinaryWriter w;
    written.WriteBinary(w);
    BinaryReader r(w.Buffer());
    ParticleSystemVer2 read;
    ASSERT_TRUE(read.ReadBinary(r));
    EXPECT_EQ(r.Remaining(), 0u);
    // The fraction is cut toward zero on both sides: 12.7 gives 12 and -12.7 gives -12, not -13.
    EXPECT_FLOAT_EQ(read.emitterAngle, 12.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(read.emitterRange, -12.0f * kParticleDegree);
    EXPECT_FLOAT_EQ(read.emitterOrientation, 90.0f * kParticleDegree);
    read.emitterAngle = written.emitterAngle;
    read.emitterRange = written.emitterRange;
    read.emitterOrientation = written.emitterOrientation;
    ExpectSameSettings(written, read);

    // Not additive in the stream stays so.
    ParticleSystemVer2 plain;
    BinaryWriter pw;
    plain.WriteBinary(pw);
    BinaryReader pr(pw.Buffer());
    ParticleSystemVer2 plainRead;
    // Set to true first, so that the false from the stream is seen to replace it. The XML reader,
    // by contrast, presets true when the attribute is absent.
    plainRead.additive = true;
    ASSERT_TRUE(plainRead.ReadBinary(pr));
    EXPECT_FALSE(plainRead.additive);
}

TEST(EmitterV2Files, BrokenBinaryRecordsFail)
{
    ParticleSystemVer2 written;
    FillSettings(written);
    BinaryWriter w;
    written.WriteBinary(w);
    const std::vector<std::uint8_t>& whole = w.Buffer();
    // Tries a cut at each third byte from 0 on, so the data ends inside many different fields. The
    // reader has to fail at each of them.
    for (std::size_t cut = 0; cut < whole.size(); cut += 3) {
        BinaryReader r(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        ParticleSystemVer2 e;
        EXPECT_FALSE(e.ReadBinary(r)) << cut;
    }
    // A name count far past the end.
    std::vector<std::uint8_t> garbled = whole;
    // Byte 3 lies in the length stored ahead of the name, so the reader has to refuse the count
    // before it tries to take that many characters.
    garbled[3] = 0x40;
    BinaryReader r(garbled);
    ParticleSystemVer2 e;
    EXPECT_FALSE(e.ReadBinary(r));
}

TEST(EmitterV2Files, UnknownBinaryTypeKeepsTypeAndSkipsMaskFields)
{
    ParticleSystemVer2 written;
    // 7 is no known shape. The writer puts it out as it is, and the reader has to cope with it.
    written.emitterType = 7;
    BinaryWriter w;
    written.WriteBinary(w);
    BinaryReader r(w.Buffer());
    ParticleSystemVer2 read;
    // Differs from both the default and the written type, so the check below proves that the old
    // value was kept.
    read.emitterType = EMITTER_LINE;
    ASSERT_TRUE(read.ReadBinary(r));
    EXPECT_EQ(read.emitterType, EMITTER_LINE);
    // Nothing may be left over: writer and reader have to agree on which fields follow a type that
    // neither knows.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(EmitterV2Reset, PoolSizeAndLifetimes)
{
    auto big = Emitter(500);
    big->Reset();
    // Reset caps the pool at 300 and writes the cap back to the setting, so later reads of
    // numOfParticles give 300, not 500.
    EXPECT_EQ(big->numOfParticles, 300);
    EXPECT_EQ(big->Particles().size(), 300u);

    auto negative = Emitter(-5);
    negative->Reset();
    // A count below zero gives an empty pool. Reset by itself doesn't finish it; that takes an
    // update.
    EXPECT_TRUE(negative->Particles().empty());
    EXPECT_FALSE(negative->IsFinished());
    negative->Update(0.01f);
    EXPECT_TRUE(negative->IsFinished()); // an empty pool finishes at its first running update

    auto shortLived = Emitter(2);
    shortLived->lifeInitial = 0.00001f;
    shortLived->Reset();
    for (const ParticleV2& p : shortLived->Particles())
        EXPECT_EQ(p.life, 0.0001f);
}

// Fixes the order of the draws at a birth: index 0 is the age, 1 the life, 2 to 37 the twelve
// tracks and 38 the direction. A point takes no draws for its shape.
TEST(EmitterV2Reset, AgesLifetimesAndDirectionsFromTheSequence)
{
    auto e = Emitter(1);
    e->startTime = 2.0f;
    e->lifeInitial = 1.0f;
    e->lifeVariation = 0.5f;
    e->emitterAngle = 0.3f;
    e->emitterRange = 0.2f;
    math::SeedRand(kSeed);
    e->Reset();
    // 40 fractions are enough, since the highest index used is 2 + 36 = 38.
    const std::vector<float> f = Fractions(kSeed, 40);
    const ParticleV2& p = e->Particles()[0];
    // A start time of 2 gives ages between -2 and 0. A negative age is the time that the particle
    // still waits before it appears.
    EXPECT_FLOAT_EQ(p.age, -(f[0] * 2.0f));
    // The variation counts to both sides, so a life of 1 with 0.5 gives 0.5 to 1.5.
    EXPECT_FLOAT_EQ(p.life, Between(0.5f, 1.5f, f[1]));
    // The range is the full width of the fan, not half of it: 0.3 with a range of 0.2 gives 0.2 to
    // 0.4.
    EXPECT_FLOAT_EQ(p.direction, Between(0.2f, 0.4f, f[2 + kTrackDraws]));
    // "x" draws its end height next: band -300 .. 300 at time 1.
    EXPECT_FLOAT_EQ(p.curves[TRACK_X].Keys()[1].value, Between(-300.0f, 300.0f, f[3]));
}

TEST(EmitterV2Reset, BirthDirectionPerShape)
{
    // shapeDraws is how many random numbers the shape takes for the birth place. They come after
    // the life and before the tracks, so they push the direction's index back.
    struct Case {
        int type;
        int shapeDraws;
    };
    const Case cases[] = {{EMITTER_POINT, 0}, {EMITTER_LINE, 1}, {EMITTER_RECT, 2}, {EMITTER_ELLIPSE, 3},
                          {EMITTER_MASK, 4}};
    // The mask reaches furthest, to index 2 + 4 + 36 = 42, which 60 fractions cover.
    const std::vector<float> f = Fractions(kSeed, 60);
    for (const Case& c : cases) {
        auto e = Emitter(1);
        e->emitterType = c.type;
        e->emitterAngle = 1.0f;
        e->emitterRange = 0.5f;
        e->emitterOrientation = 0.25f;
        e->size1 = 10.0f;
        e->size2 = 6.0f;
        e->size3 = 2.0f;
        // A mask emitter needs at least one point to be born on, so it gets a picture of a single
        // opaque pixel. The picture is gone at the end of this block while the mask is still used
        // by Reset.
        if (c.type == EMITTER_MASK) {
            Render::Texture picture;
            picture.image.width = picture.image.height = 1;
            picture.image.bytesPerPixel = 4;
            // The array passes to the image, which frees it; nothing here deletes it.
            picture.image.pixels.reset(new unsigned char[4]{0, 0, 0, 255});
            picture.width = picture.height = picture.allocatedWidth = picture.allocatedHeight = 1;
            e->mask.BuildFromTexture(picture);
        }
        math::SeedRand(kSeed);
        e->Reset();
        const ParticleV2& p = e->Particles()[0];
        // Line, rectangle and mask send particles off at a quarter turn to the shape, plus its
        // orientation. The point adds nothing.
        float extra = math::Pi / 2.0f + 0.25f;
        if (c.type == EMITTER_POINT)
            extra = 0.0f;
        if (c.type == EMITTER_ELLIPSE)
            extra = 0.25f + Between(0.0f, math::TwoPi, f[2]);
        // 1.0 with a range of 0.5 gives 0.75 to 1.25. For a line the index is 2 + 1 + 36 = 39.
        const float direction = Between(0.75f, 1.25f, f[2 + c.shapeDraws + kTrackDraws]);
        EXPECT_NEAR(p.direction, direction + extra, 1e-5f) << c.type;
        if (c.type == EMITTER_LINE) {
            // The place runs along the line from -5 to 5, half of size1 to each side, and is then
            // turned by the orientation of 0.25.
            const float x = Between(-5.0f, 5.0f, f[2]);
            EXPECT_NEAR(p.birthOffset.x, x * std::cos(0.25f), 1e-5f);
            EXPECT_NEAR(p.birthOffset.y, x * std::sin(0.25f), 1e-5f);
        }
        if (c.type == EMITTER_POINT) {
            EXPECT_EQ(p.birthOffset.x, 0.0f);
            EXPECT_EQ(p.birthOffset.y, 0.0f);
        }
    }

    // Evenly spread directions draw nothing.
    auto even = Emitter(4);
    even->isEqual = true;
    even->emitterRange = 2.0f;
    even->Reset();
    // A range of 2 is split into four steps starting at -1, which gives -1, -0.5, 0 and 0.5. The
    // upper end, 1, isn't used, so on a full circle the last particle doesn't share the heading of
    // the first.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(even->Particles()[std::size_t(i)].direction, -1.0f + 2.0f * float(i) / 4.0f);
}

TEST(EmitterV2Update, EqualCreateTimeAgesAndRebirths)
{
    auto spaced = Emitter(4);
    spaced->isEqualCreateTime = true;
    spaced->startTime = 2.0f;
    spaced->Reset();
    // The births are spaced by startTime / count, 2 / 4 = 0.5. The first particle is born at once
    // and each later one waits half a unit longer.
    const float ages[] = {0.0f, -0.5f, -1.0f, -1.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(spaced->Particles()[std::size_t(i)].age, ages[i]);

    auto one = Emitter(1);
    one->isEqualCreateTime = true;
    one->startTime = 5.0f;
    one->Reset();
    // A pool of one has nothing to space out, so its particle doesn't wait, whatever the start
    // time.
    EXPECT_EQ(one->Particles()[0].age, 0.0f);

    for (bool equal : {true, false}) {
        auto e = Emitter(1);
        e->isEqualCreateTime = equal;
        e->Reset();
        e->Update(1.25f); // life 1: overshoots by a quarter
        // With equal create times the overshoot, 1.25 - 1 = 0.25, is kept as age, so the even
        // spacing doesn't drift. Otherwise a rebirth starts at 0.
        EXPECT_FLOAT_EQ(e->Particles()[0].age, equal ? 0.25f : 0.0f) << equal;
        EXPECT_EQ(e->Particles()[0].life, 1.0f);
    }
}

TEST(EmitterV2Update, TooShortRebirthKeepsTheOldBirth)
{
    auto e = Emitter(1);
    // A wide range makes the direction show whether a real birth took place; with a range of 0 it
    // would be the same each time.
    e->emitterRange = 3.0f;
    e->Reset();
    const float direction = e->Particles()[0].direction;
    e->lifeInitial = 0.00001f;
    e->Update(1.5f);
    const ParticleV2& p = e->Particles()[0];
    EXPECT_EQ(p.age, 0.0f);
    EXPECT_EQ(p.life, 0.0001f);
    EXPECT_EQ(p.direction, direction);
    e->lifeInitial = 1.0f;
    // The step of 0.01 outlasts the life of 0.0001, and the life is normal again by now, so this
    // end brings a full rebirth with a new direction.
    e->Update(0.01f);
    EXPECT_NE(e->Particles()[0].direction, direction); // born again at its next end
}

TEST(EmitterV2Update, FinishStoppingAndBornTime)
{
    auto waiting = Emitter(3);
    waiting->bornTime = 1.0f;
    waiting->Reset();
    EXPECT_TRUE(waiting->IsIdle());
    // An emitter that is still waiting for bornTime has no living particles to let out, so Finish
    // ends it right away.
    waiting->Finish();
    EXPECT_TRUE(waiting->IsFinished());
    waiting->Update(2.0f);
    EXPECT_TRUE(waiting->IsIdle()); // never starts, so nothing is drawn

    auto running = Emitter(3);
    running->Reset();
    running->Update(0.5f);
    // From here on nothing is reborn. The particles reach age 0.9 with the next step and 1.1 with
    // the one after, past their life of 1.
    running->Finish();
    EXPECT_FALSE(running->IsFinished());
    running->Update(0.4f);
    EXPECT_FALSE(running->IsFinished());
    running->Update(0.2f); // every particle reaches its end of life 1
    EXPECT_TRUE(running->IsFinished());
    EXPECT_TRUE(running->IsIdle());

    auto counted = Emitter(2);
    counted->needStartDeadCounter = true;
    // The counter stops rebirths once 0.5 has passed. The emitter isn't finished at 0.6, because
    // its particles live until 1.
    counted->deadCountTime = 0.5f;
    // The dead counter gives the emitter an end of its own; the default one below has none and
    // counts as endless.
    EXPECT_FALSE(counted->IsEndless());
    EXPECT_TRUE(Emitter()->IsEndless());
    counted->Reset();
    counted->Update(0.6f);
    EXPECT_FALSE(counted->IsFinished());
    counted->Update(0.5f);
    EXPECT_TRUE(counted->IsFinished());

    // Only the part of the step after bornTime counts.
    auto late = Emitter(1);
    late->bornTime = 0.3f;
    late->Reset();
    late->Update(0.5f);
    EXPECT_FLOAT_EQ(late->Particles()[0].age, 0.2f);
}

TEST(EmitterV2Update, WaitingParticlesFollowTheEmitter)
{
    auto e = Emitter(2);
    e->isEqualCreateTime = true;
    e->startTime = 4.0f;
    e->Reset(); // ages 0 and -2
    e->SetPosition(10.0f, 20.0f);
    e->Update(0.5f);
    // The first particle was alive before the move and keeps its origin, as particles aren't
    // linked by default. The second is at -2 + 0.5 = -1.5, still waiting, and so takes the new
    // place.
    EXPECT_EQ(e->Particles()[0].origin.x, 0.0f);
    EXPECT_EQ(e->Particles()[1].origin.x, 10.0f);
    EXPECT_EQ(e->Particles()[1].origin.y, 20.0f);
}

TEST(EmitterV2Update, PositionAndVelocityModes)
{
    auto moved = Emitter(1);
    moved->Track(TRACK_X).SetDefault(0.0f, 0.0f);
    // The second key stands at the end of life, so "x" runs from 0 at birth to 100 at age 1. Both
    // limits are equal, which leaves no room for a random value.
    moved->Track(TRACK_X).keys[1].valueLower = moved->Track(TRACK_X).keys[1].valueUpper = 100.0f;
    moved->Reset();
    moved->Update(1.0f); // the end of life: reborn at x = 0
    moved->Update(0.5f);
    // Half of the new life gives half of the way, 50. Had the rebirth not started again at 0, this
    // wouldn't hold.
    EXPECT_FLOAT_EQ(moved->Particles()[0].values[TRACK_X], 50.0f);

    auto fast = Emitter(1);
    fast->isVelocity = true;
    fast->lifeInitial = 10.0f;
    fast->emitterAngle = math::Pi / 2.0f;
    fast->Track(TRACK_V).SetDefault(20.0f, 0.0f);
    fast->Reset();
    fast->Update(0.5f);
    const ParticleV2& p = fast->Particles()[0];
    EXPECT_NEAR(p.travelled.x, 0.0f, 1e-4f);
    // A heading of Pi / 2 points along y, so 20 x 0.5 = 10 goes there and x stays at about 0. The
    // distance is kept in travelled, not in the position tracks.
    EXPECT_NEAR(p.travelled.y, 10.0f, 1e-4f);
}

TEST(EmitterV2Frames, GridOfThePicture)
{
    struct Case {
        const char* what;
        int pictureW, pictureH, frameW, frameH, lastFrame;
    };
    // lastFrame is columns x rows - 1: 64 / 16 = 4 by 32 / 16 = 2 makes 8 cells, numbered 0 to 7.
    // Sizes that give no whole cell fall back to a single frame, number 0, which also avoids
    // dividing by a frame size of 0.
    const Case cases[] = {
        {"frame size 0", 32, 32, 0, 8, 0},
        {"frame size -1", 32, 32, -1, -1, 0},
        {"frame larger than the picture", 32, 32, 64, 64, 0},
        {"missing picture", 0, 0, 8, 8, 0},
        {"4 x 2 cells", 64, 32, 16, 16, 7},
        {"fallback picture, 1 x 1 cells", 4, 4, 1, 1, 15},
    };
    for (const Case& c : cases) {
        // Declared before the emitter, so it is destroyed after it. The emitter is handed a plain
        // pointer and the picture has to outlive its use.
        auto picture = Render::Texture::TextureOfSize(c.pictureW, c.pictureH, 255);
        auto e = Emitter(1);
        e->isAnimation = true;
        e->frameWidth = c.frameW;
        e->frameHeight = c.frameH;
        e->Track(TRACK_FPS).SetDefault(10.0f, 0.0f);
        e->SetParticleTexture(picture.get());
        e->Reset();
        EXPECT_EQ(e->Particles()[0].lastFrame, c.lastFrame) << c.what;
        e->Update(0.25f); // animates only when there are frames
        // 0.25 x 10 = 2.5 frames, which shows frame 2. With one frame there is nothing to step
        // through, and the number stays 0.
        EXPECT_EQ(e->Particles()[0].frame, c.lastFrame == 0 ? 0 : 2) << c.what;
    }
}

TEST(EmitterV2Frames, AnimationWrapsBothWays)
{
    // The 4 x 1 picture gives a loop of four frames, 0 to 3.
    auto picture = Render::Texture::TextureOfSize(4, 1, 255);
    auto e = Emitter(1);
    e->lifeInitial = 100.0f;
    e->Track(TRACK_FPS).SetDefault(1.0f, 0.0f);
    e->SetParticleTexture(picture.get());
    e->Reset();
    e->Update(5.5f); // five frames on a loop of four
    // 5.5 frames less one loop of 4 leaves 1.5: frame 1, with the half kept as the fraction for
    // the next step.
    EXPECT_EQ(e->Particles()[0].frame, 1);
    EXPECT_NEAR(e->Particles()[0].frameFraction, 0.5f, 1e-5f);

    auto back = Emitter(1);
    back->lifeInitial = 100.0f;
    // A negative rate plays the loop backwards, so the number has to wrap below 0 as well and must
    // not become negative.
    back->Track(TRACK_FPS).SetDefault(-1.0f, 0.0f);
    back->SetParticleTexture(picture.get());
    back->Reset();
    back->Update(1.5f);
    EXPECT_EQ(back->Particles()[0].frame, 2); // 0 -> 3 -> 2
    // At this size a float doesn't change when 4 is taken from it, so a wrap that subtracts one
    // loop at a time would never come to an end.
    back->Update(1e30f);                      // a huge step ends, whatever frame it gives
    EXPECT_GE(back->Particles()[0].frame, 0);
}

TEST(EmitterV2Copies, CloneKeepsSettingsNotTheGroup)
{
    ParticleSystemVer2 e;
    FillSettings(e);
    // Set so that the copy's empty group is a real difference and not just the default on both
    // sides.
    e.SetGroup("Level1");
    e.Reset();
    auto copy = e.Clone();
    // Clone returns the common base type, so the cast also proves that the copy is a version 2
    // emitter.
    auto* v2 = dynamic_cast<ParticleSystemVer2*>(copy.get());
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v2->GetVersion(), 2);
    EXPECT_EQ(v2->GetGroup(), "");
    ExpectSameSettings(e, *v2);

    // Changes the original after the copy was made. The copy still reads 255, so it has keys of
    // its own and doesn't share them.
    e.SetKeyValue("alpha", 0, 100.0f);
    EXPECT_EQ(e.Track(TRACK_ALPHA).keys[0].valueLower, 100.0f);
    EXPECT_EQ(v2->Track(TRACK_ALPHA).keys[0].valueLower, 255.0f);
    // An unknown track name has to be ignored without harm, as in version 1.
    e.SetKeyValue("nothing", 0, 1.0f);
}
