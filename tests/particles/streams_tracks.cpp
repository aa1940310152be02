/*
 * Covers the binary stream, the parameter tracks stored through it or through XML, and the splines
 * and curves drawn from those tracks. A track holds keys with lower and upper bounds;
 * GenerateSpline picks values inside those bounds with the shared random generator, and
 * GenerateCurve adds a duration so that Advance can play the result. The drawing tests seed the
 * generator first and compare with Fractions, which works out the same sequence separately. The
 * file tests compare whole tracks after a round trip, then feed in damaged or partial data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <tinyxml.h>

#include "foundation/Random.h"
#include "particle_support.h"
#include "particles/BinaryStream.h"
#include "particles/ParamTrack.h"
#include "support/TempFolder.h"

using particletest::Fractions;
using particletest::XmlText;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> out;
    for (int v : values)
        out.push_back(std::uint8_t(v));
    return out;
}

// A new track already has keys at times 0 and 1, so the extra key goes between them and keeps the
// times in order. The numbers survive six-digit text, which lets the XML round trip compare
// exactly; a value such as 1/3 would not.
ParamTrack SampleTrack()
{
    ParamTrack track;
    track.name = "angle";
    track.similar = true;
    track.removal = -2.5f;
    ParamTrackKey middle;
    middle.time = 0.4f;
    middle.fixedGrad = true;
    middle.valueLower = 1.25f;
    middle.valueUpper = 7.0f;
    middle.lgradLower = -3.0f;
    middle.lgradUpper = 0.125f;
    middle.rgradLower = 11.0f;
    middle.rgradUpper = 12.5f;
    track.keys.insert(track.keys.begin() + 1, middle);
    return track;
}

} // namespace

TEST(BinaryStream, WritesLittleEndianFieldsAndCountedStrings)
{
    BinaryWriter abc;
    abc.WriteString("abc");
    EXPECT_EQ(abc.Buffer(), Bytes({3, 0, 0, 0, 0x61, 0x62, 0x63}));
    BinaryWriter empty;
    empty.WriteString("");
    EXPECT_EQ(empty.Buffer(), Bytes({0, 0, 0, 0}));

    BinaryWriter w;
    w.WriteInt(-2);
    w.WriteFloat(1.0f);
    w.WriteBool(true);
    w.WriteBool(false);
    // -2 is stored as FE FF FF FF, 1.0f (0x3F800000) as 00 00 80 3F, and each bool takes a single
    // byte.
    EXPECT_EQ(w.Buffer(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F, 1, 0}));

    BinaryReader r(w.Buffer());
    EXPECT_EQ(r.ReadInt(), -2);
    EXPECT_EQ(r.ReadFloat(), 1.0f);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryStream, ShortReadsFailAndTheFailureSticks)
{
    BinaryReader r(Bytes({1, 0, 0, 0, 7, 0}));
    EXPECT_EQ(r.ReadInt(), 1);
    EXPECT_EQ(r.ReadInt(), 0); // two bytes left
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.ReadBool()); // would fit, but the stream has failed
    EXPECT_EQ(r.ReadString(), "");
    // The two unread bytes are no longer offered: a failed stream reports nothing remaining, so a
    // loop on Remaining ends.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryStream, StringCountsAreCheckedBeforeReading)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // All 65537 characters are really present, so only the size limit can refuse this string, not
    // a shortage of bytes.
    std::vector<std::uint8_t> huge = Bytes({0x01, 0x00, 0x01, 0x00}); // 65537
    huge.resize(4 + 65537, 'x');
    const Case cases[] = {
        {"longer than what remains", Bytes({5, 0, 0, 0, 'a', 'b'})},
        {"negative", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        {"above 64 KiB", huge},
        {"count cut short", Bytes({3, 0})},
    };
    for (const Case& c : cases) {
        BinaryReader r(c.bytes);
        EXPECT_EQ(r.ReadString(), "") << c.what;
        EXPECT_FALSE(r.Ok()) << c.what;
    }
    std::vector<std::uint8_t> limit = Bytes({0x00, 0x00, 0x01, 0x00}); // exactly 64 KiB
    limit.resize(4 + 65536, 'y');
    BinaryReader r(limit);
    EXPECT_EQ(r.ReadString().size(), 65536u);
    EXPECT_TRUE(r.Ok());
}

TEST(BinaryStream, SavesSafelyAndLoadsFromDisk)
{
    testsupport::TempFolder dir("vantorel-pbi-");
    BinaryWriter w;
    w.WriteString("spark");
    w.WriteInt(42);
    ASSERT_TRUE(w.SaveFile(dir / "fx.pbi"));
    BinaryReader r;
    ASSERT_TRUE(r.LoadFile(dir / "fx.pbi"));
    EXPECT_EQ(r.Buffer(), w.Buffer());
    EXPECT_EQ(r.ReadString(), "spark");
    EXPECT_EQ(r.ReadInt(), 42);
    // A missing file is reported through the return value, even on a reader that has loaded one
    // before.
    EXPECT_FALSE(r.LoadFile(dir / "missing.pbi"));
    // Saving doesn't create the parent folder; it fails instead.
    EXPECT_FALSE(BinaryWriter().SaveFile(dir / "no-folder/fx.pbi"));
}

TEST(ParamTrackFiles, RoundTripsInBothForms)
{
    const ParamTrack track = SampleTrack();

    // WriteXml hands over a new element that the caller must delete, hence the unique_ptr.
    std::unique_ptr<TiXmlElement> element(track.WriteXml());
    ParamTrack fromXml;
    // Set to something other than the default so that a read which touched the scale would be
    // noticed.
    fromXml.scale = 0.5f;
    fromXml.ReadXml(element.get());
    EXPECT_EQ(fromXml.name, track.name);
    EXPECT_EQ(fromXml.similar, track.similar);
    EXPECT_EQ(fromXml.removal, track.removal);
    EXPECT_EQ(fromXml.keys, track.keys);
    EXPECT_EQ(fromXml.scale, 0.5f); // files never carry the scale

    BinaryWriter w;
    track.WriteBinary(w);
    // In order: the string count, the five letters of "angle", the similar flag, removal, the key
    // count and three fixed-size keys.
    EXPECT_EQ(w.Buffer().size(), 4 + 5 + 1 + 4 + 4 + 3 * ParamTrack::KeyBytes);
    BinaryReader r(w.Buffer());
    ParamTrack fromBinary;
    EXPECT_TRUE(fromBinary.ReadBinary(r));
    EXPECT_EQ(fromBinary.name, track.name);
    EXPECT_EQ(fromBinary.similar, track.similar);
    EXPECT_EQ(fromBinary.removal, track.removal);
    EXPECT_EQ(fromBinary.keys, track.keys);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ParamTrackFiles, XmlAttributesOrderAndTexts)
{
    ParamTrack track;
    track.name = "x";
    track.removal = 1.0f / 3.0f;
    track.keys[1].valueUpper = 300.0f;
    track.keys[1].fixedGrad = true;
    std::unique_ptr<TiXmlElement> element(track.WriteXml());
    // The text is compared whole, so attribute names, their order and the number format are all
    // part of the file form. Bools are written as 0 and 1, though reading accepts 'true' as well.
    EXPECT_EQ(particletest::ToText(*element),
              "<Param name=\"x\" similar=\"0\" removal=\"0.333333\">"
              "<Key time=\"0\" fixedGrad=\"0\" valueLower=\"0\" valueUpper=\"0\" lgradLower=\"0\" lgradUpper=\"0\" "
              "rgradLower=\"0\" rgradUpper=\"0\" />"
              "<Key time=\"1\" fixedGrad=\"1\" valueLower=\"0\" valueUpper=\"300\" lgradLower=\"0\" lgradUpper=\"0\" "
              "rgradLower=\"0\" rgradUpper=\"0\" /></Param>");
}

TEST(ParamTrackFiles, KeyRecordCarriesOverBetweenKeys)
{
    XmlText xml("<Param name='size' similar='true' removal='2'>"
                "<Key time='0' valueLower='1' valueUpper='4' fixedGrad='1'/>"
                "<Other time='0.2'/>"
                "<Key time='1' valueLower='2'/></Param>");
    ParamTrack track;
    // One key record is reused while reading, and each Key element overwrites only the attributes
    // it has. The element with another name is skipped and its time leaves no trace. The keys read
    // replace the two a new track starts with.
    track.ReadXml(xml.Root());
    EXPECT_EQ(track.name, "size");
    EXPECT_TRUE(track.similar);
    EXPECT_EQ(track.removal, 2.0f);
    ASSERT_EQ(track.keys.size(), 2u);
    EXPECT_EQ(track.keys[1].time, 1.0f);
    EXPECT_EQ(track.keys[1].valueLower, 2.0f);
    EXPECT_EQ(track.keys[1].valueUpper, 4.0f); // the previous key's
    EXPECT_TRUE(track.keys[1].fixedGrad);

    // Absent track attributes keep what the track had.
    XmlText bare("<Param><Key valueUpper='9'/></Param>");
    track.ReadXml(bare.Root());
    EXPECT_EQ(track.name, "size");
    EXPECT_EQ(track.removal, 2.0f);
    ASSERT_EQ(track.keys.size(), 1u);
    EXPECT_EQ(track.keys[0].valueLower, 0.0f); // the first key starts from zero
    EXPECT_EQ(track.keys[0].valueUpper, 9.0f);
}

TEST(ParamTrackFiles, BrokenBinaryRecordsFail)
{
    BinaryWriter w;
    SampleTrack().WriteBinary(w);
    const std::vector<std::uint8_t> whole = w.Buffer();
    // Every shorter prefix is tried, from no bytes up to one byte missing, so a cut inside any
    // field must fail. The full length is left out because it reads correctly.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        BinaryReader r(std::vector<std::uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        ParamTrack track;
        EXPECT_FALSE(track.ReadBinary(r)) << cut;
    }
    // A key count larger than the bytes could hold is refused before anything is made.
    BinaryWriter big;
    big.WriteString("x");
    big.WriteBool(false);
    big.WriteFloat(0.0f);
    big.WriteInt(0x7FFFFFFF);
    BinaryReader r(big.Buffer());
    ParamTrack track;
    EXPECT_FALSE(track.ReadBinary(r));
    // A new track has two keys, so an empty list shows that the failed read dropped them too.
    EXPECT_TRUE(track.keys.empty());
}

TEST(ParamTrackDrawing, BandsSimilarityRemovalAndScale)
{
    ParamSpline spline;
    ParamTrack constant;
    constant.SetDefault(255.0f, 0.0f);
    for (bool similar : {false, true}) {
        constant.similar = similar;
        math::SeedRand(7);
        // Lower and upper bounds are equal, so the random fraction has nothing to spread and the
        // result is exact with any seed.
        EXPECT_EQ(constant.GenerateSpline(spline), 255.0f);
        EXPECT_EQ(spline.ValueAt(0.5f), 255.0f);
        EXPECT_EQ(spline.ValueAt(1.0f), 255.0f);
    }

    ParamTrack band;
    band.keys[0].valueUpper = 10.0f;
    band.keys[1].valueUpper = 10.0f;
    band.similar = true;
    math::SeedRand(3);
    // Seed 3 gives 48 / 32768 and then 7196 / 32768, so in a band of 0..10 the first two draws
    // stand for about 0.015 and 2.2.
    const std::vector<float> f = Fractions(3, 4);
    band.GenerateSpline(spline);
    // A similar track uses one fraction for all its keys, so both ends sit at the same height in
    // the band.
    EXPECT_FLOAT_EQ(spline.ValueAt(0.0f), f[0] * 10.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(1.0f), f[0] * 10.0f);
    band.similar = false;
    math::SeedRand(3);
    band.GenerateSpline(spline);
    EXPECT_FLOAT_EQ(spline.ValueAt(0.0f), f[0] * 10.0f);
    EXPECT_FLOAT_EQ(spline.ValueAt(1.0f), f[1] * 10.0f);
    // The two keys used f[0] and f[1], but three numbers were taken, so the generator now stands
    // at f[3]. Changing the number of draws would shift all later random results. Dividing by
    // 32768 is exact in a float, so multiplying back recovers the integer.
    EXPECT_EQ(math::Rand(), int(f[3] * 32768.0f)); // one draw per key and one before them

    ParamTrack shifted;
    shifted.removal = 5.0f;
    shifted.scale = 2.0f;
    shifted.keys[0].rgradLower = shifted.keys[0].rgradUpper = 1.0f;
    // With fixedGrad the key's own gradients are used instead of computed ones, so the expected 2
    // comes straight from 1 * 2.
    shifted.keys[0].fixedGrad = true;
    // (0 + 5) * 2 = 10; scaling first would give 5.
    EXPECT_EQ(shifted.GenerateSpline(spline), 10.0f); // removal before the scale
    EXPECT_EQ(spline.Keys()[0].gradOut, 2.0f);         // gradients scaled, no removal
}

TEST(ParamTrackDrawing, TooFewKeysAndSplineSizes)
{
    ParamSpline spline;
    spline.Keys().resize(3);
    spline.Keys()[1].value = 4.0f;
    // With fewer than two keys GenerateSpline returns 0 and leaves the target as it was, old keys
    // included.
    for (std::size_t count : {0u, 1u}) {
        ParamTrack track;
        track.keys.resize(count);
        EXPECT_EQ(track.GenerateSpline(spline), 0.0f);
        EXPECT_EQ(spline.KeyCount(), 3);
        EXPECT_EQ(spline.Keys()[1].value, 4.0f);
    }
    ParamTrack empty;
    empty.keys.clear();
    ParamCurve curve;
    curve.spline.Keys().resize(2);
    // GenerateCurve differs: an empty track clears the curve's old spline and value, and the
    // duration is still taken.
    empty.GenerateCurve(curve, 2.0f);
    EXPECT_EQ(curve.spline.KeyCount(), 0);
    EXPECT_EQ(curve.value, 0.0f);
    EXPECT_EQ(curve.duration, 2.0f);

    // A spline of another count takes the track's before it is written.
    ParamTrack three = SampleTrack();
    ParamSpline small;
    small.Keys().resize(2);
    three.GenerateSpline(small);
    EXPECT_EQ(small.KeyCount(), 3);
    EXPECT_EQ(small.Keys()[2].time, 1.0f);
}

TEST(ParamTrackDrawing, KeysSharingNeighbourTimesGetFlatGradients)
{
    ParamTrack track;
    track.keys.resize(3);
    track.keys[0].valueLower = track.keys[0].valueUpper = 1.0f;
    // The middle key's neighbours differ by 2 in value but by 0 in time; a slope between them
    // would divide by zero, so both gradients must come out as 0.
    track.keys[1].time = track.keys[2].time = 0.0f; // all at one time
    track.keys[2].valueLower = track.keys[2].valueUpper = 3.0f;
    ParamSpline spline;
    track.GenerateSpline(spline);
    EXPECT_EQ(spline.Keys()[1].gradIn, 0.0f);
    EXPECT_EQ(spline.Keys()[1].gradOut, 0.0f);
}

TEST(ParamTrackKeys, SetKeyValueCentresTheBand)
{
    ParamTrack track;
    track.SetDefault(10.0f, 4.0f);
    // The second argument of SetDefault is a half width. Moving the key to 20 keeps that 4 on each
    // side, giving 16..24.
    track.SetKeyValue(1, 20.0f);
    EXPECT_EQ(track.keys[1].valueLower, 16.0f);
    EXPECT_EQ(track.keys[1].valueUpper, 24.0f);
    const auto before = track.keys;
    // The track has keys 0 and 1 only; an index past the end is ignored and adds nothing.
    track.SetKeyValue(2, 99.0f);
    EXPECT_EQ(track.keys, before);
}

TEST(ParamCurveAdvance, RunsToTheEndAndStays)
{
    ParamTrack track;
    track.SetDefault(0.0f, 0.0f);
    track.keys[1].valueLower = track.keys[1].valueUpper = 8.0f;
    ParamCurve curve;
    track.GenerateCurve(curve, 0.5f);
    // Each step adds 0.2 / 0.5 = 0.4. The third step overshoots to 1.2 and is not clamped back to
    // 1; after that t stands still and the value stays at the last key's.
    const float expected[] = {0.4f, 0.8f, 1.2f, 1.2f};
    for (float t : expected) {
        curve.Advance(0.2f);
        EXPECT_NEAR(curve.t, t, 1e-6f);
    }
    EXPECT_EQ(curve.value, 8.0f);

    // A zero or negative duration can't be divided by sensibly, so a single step has to carry t
    // past the end.
    track.GenerateCurve(curve, 0.0f);
    curve.Advance(0.1f);
    EXPECT_GT(curve.t, 1.0f);
    EXPECT_EQ(curve.value, 8.0f);
    track.GenerateCurve(curve, -1.0f);
    curve.Advance(0.1f);
    EXPECT_GT(curve.t, 1.0f);
}
