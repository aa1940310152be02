/*
 * Checks keyframe curves from XML text through to sampled values, angles and gradients. Keys are
 * written as text, parsed by a short-lived Track and loaded into a ValueCurve, which is returned
 * after the XML is gone. Loading turns frame numbers into times from 0 to 1: with the default 101
 * frames, frame 50 becomes 0.5. Queries then use the stored gradients between keys and hold the
 * end values outside them.
 */
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "MM/cutscene/ValueCurve.h"
#include "foundation/MathUtils.h"

namespace {

// A track element of "key" children, parsed from text.
class Track {
public:
    // The wrapping element gives the document a root even when the key text is empty, which is how
    // the tests build an empty curve.
    explicit Track(const std::string& keys) {
        document_.Parse(("<track>" + keys + "</track>").c_str());
    }
    // The element belongs to the document, so the pointer is good only while this Track lives.
    const TiXmlElement* Element() const { return document_.RootElement(); }

private:
    TiXmlDocument document_;
};

// Writes all four attributes even for default flags, because a key that lacks one is left out on
// loading.
std::string Key(int t, float value, bool hold = false, bool linear = false) {
    return "<key t='" + std::to_string(t) + "' value='" + std::to_string(value) + "' const='" +
           (hold ? "true" : "false") + "' linear='" + (linear ? "true" : "false") + "'/>";
}

ValueCurve Load(const std::string& keys, int frameCount = 101) {
    Track track(keys);
    ValueCurve curve;
    curve.Load(track.Element(), frameCount);
    return curve;
}

ValueCurve LoadAngle(const std::string& keys, int frameCount = 101) {
    Track track(keys);
    ValueCurve curve;
    curve.LoadAngle(track.Element(), frameCount);
    return curve;
}

TEST(ValueCurve, SmoothLinearAndFlatShapes) {
    const ValueCurve smooth = Load(Key(0, 0) + Key(100, 10));
    // With two keys each gradient is half the difference: (10 - 0) / 2 = 5.
    EXPECT_FLOAT_EQ(smooth.Keys().begin()->second.outGradient, 5.0f);
    EXPECT_FLOAT_EQ(smooth.Keys().rbegin()->second.inGradient, 5.0f);
    EXPECT_FLOAT_EQ(smooth.GetValue(0.5f), 5.0f);
    // Cubic Hermite at a quarter: the value part gives 10 * 0.15625 = 1.5625 and the two gradients
    // add 5 * (0.140625 - 0.046875) = 0.46875, together 2.03125.
    EXPECT_FLOAT_EQ(smooth.GetValue(0.25f), 2.03125f);
    EXPECT_FLOAT_EQ(smooth.GetValue(0.75f), 7.96875f);

    EXPECT_FLOAT_EQ(Load(Key(0, 0, false, true) + Key(100, 10, false, true)).GetValue(0.25f), 2.5f);
    // "const" does not freeze the value. It sets the gradients to zero, so the curve still eases
    // from 0 to 10 and just the 1.5625 part remains.
    EXPECT_FLOAT_EQ(Load(Key(0, 0, true) + Key(100, 10, true)).GetValue(0.25f), 1.5625f);
}

TEST(ValueCurve, EndsHoldAndEqualFramesKeepTheFirstKey) {
    const ValueCurve curve = Load(Key(20, 3) + Key(80, 7) + Key(80, 100));
    // Frame 80 appears twice; the value 7 comes first and stays, and 100 is dropped.
    ASSERT_EQ(curve.Keys().size(), 2u);
    // Times before the first key, at 0.2 here, give its value, even when they are negative.
    EXPECT_FLOAT_EQ(curve.GetValue(-1.0f), 3.0f);
    EXPECT_FLOAT_EQ(curve.GetValue(0.1f), 3.0f);
    EXPECT_FLOAT_EQ(curve.GetValue(0.8f), 7.0f);  // exactly the last key
    EXPECT_FLOAT_EQ(curve.GetValue(1.0f), 7.0f);
}

TEST(ValueCurve, MiddleKeyGradients) {
    // 0, 10, 40 at 0, 0.5, 1: the middle tangents are the outer slope times half a unit.
    const ValueCurve curve = Load(Key(0, 0) + Key(50, 10) + Key(100, 40));
    // The end keys have one neighbour and take half the difference to it: (10 - 0) / 2 = 5 leaving
    // the first, (40 - 10) / 2 = 15 reaching the last.
    auto it = curve.Keys().begin();
    EXPECT_FLOAT_EQ(it->second.outGradient, 5.0f);
    ++it;
    EXPECT_FLOAT_EQ(it->second.inGradient, 20.0f);
    EXPECT_FLOAT_EQ(it->second.outGradient, 20.0f);
    EXPECT_FLOAT_EQ(it->second.meanGradient, 20.0f);
    ++it;
    EXPECT_FLOAT_EQ(it->second.inGradient, 15.0f);

    // A "const" key is flat on both sides whatever its neighbours are, so the 20 of the plain
    // middle key becomes 0.
    const ValueCurve held = Load(Key(0, 0) + Key(50, 10, true) + Key(100, 40));
    EXPECT_FLOAT_EQ(std::next(held.Keys().begin())->second.inGradient, 0.0f);
    EXPECT_FLOAT_EQ(std::next(held.Keys().begin())->second.outGradient, 0.0f);
}

TEST(ValueCurve, AnglesTurnTheShortWay) {
    // From 350 the target 10 is taken as 370, a turn of 20 degrees. Half way is 360, which wraps
    // to 0, and a quarter of the way is 355.
    const ValueCurve linear = LoadAngle(Key(0, 350, false, true) + Key(100, 10, false, true));
    EXPECT_NEAR(linear.GetAngle(0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(linear.GetAngle(0.25f), 355.0f, 1e-4f);
    const ValueCurve smooth = LoadAngle(Key(0, 350) + Key(100, 10));
    EXPECT_NEAR(smooth.GetAngle(0.5f), 0.0f, 1e-4f);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        const float a = smooth.GetAngle(t);
        // The range is half-open: a full turn has to come out as 0, not as 360.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        EXPECT_TRUE(a >= 349.9f || a <= 10.1f) << t;  // never through 180
    }
    // A lone key is given as stored, not wrapped.
    EXPECT_FLOAT_EQ(LoadAngle(Key(10, 400)).GetAngle(0.0f), 400.0f);
    EXPECT_FLOAT_EQ(LoadAngle(Key(10, 400)).GetAngle(0.9f), 400.0f);
}

TEST(ValueCurve, AngleFunctions) {
    EXPECT_FLOAT_EQ(ValueCurve::WrapAngle(-30.0f), 330.0f);
    EXPECT_FLOAT_EQ(ValueCurve::WrapAngle(725.0f), 5.0f);
    EXPECT_FLOAT_EQ(ValueCurve::WrapAngle(360.0f), 0.0f);
    // Taking 360 from a float of this size leaves it unchanged, so wrapping by repeated
    // subtraction would not end.
    EXPECT_FLOAT_EQ(ValueCurve::WrapAngle(1e30f) < 360.0f, true);  // no endless loop
    // The second angle is shifted by whole turns until it lies within half a turn of the first:
    // 350 is 340 away from 10, but -10 is just 20 away.
    EXPECT_FLOAT_EQ(ValueCurve::NearestAngle(10.0f, 350.0f), -10.0f);
    EXPECT_FLOAT_EQ(ValueCurve::NearestAngle(350.0f, 10.0f), 370.0f);
    EXPECT_FLOAT_EQ(ValueCurve::NearestAngle(100.0f, 200.0f), 200.0f);
}

TEST(ValueCurve, IncompleteKeysAreLeftOutAndEmptyCurvesFallBack) {
    const ValueCurve curve = Load("<key t='0' value='1' const='false'/><key value='2' const='false' linear='false'/>"
                                  "<key t='50' value='x' const='false' linear='false'/>" +
                                  Key(100, 9));
    // The first key lacks "linear", the second lacks "t" and the third has a value that is no
    // number. The key with 9 is left alone and answers for the whole range, even at time 0.
    ASSERT_EQ(curve.Keys().size(), 1u);
    EXPECT_FLOAT_EQ(curve.GetValue(0.0f), 9.0f);
    EXPECT_FLOAT_EQ(Load("").GetValue(0.5f, 1.0f), 1.0f);
    // A grid of one frame puts every key at time 0.
    const ValueCurve single = Load(Key(0, 4) + Key(7, 8), 1);
    // Both keys land on the same time, so the second is dropped just like a repeated frame.
    ASSERT_EQ(single.Keys().size(), 1u);
    EXPECT_FLOAT_EQ(single.Keys().begin()->first, 0.0f);
}

TEST(ValueCurve, FindKeyAndBracketEnds) {
    const ValueCurve curve = Load(Key(0, 0) + Key(50, 10) + Key(100, 40));
    ASSERT_NE(curve.FindKey(0.5f), nullptr);
    EXPECT_FLOAT_EQ(curve.FindKey(0.5f)->value, 10.0f);
    // A near miss is no match: a time 0.0001 away from the key already gives null.
    EXPECT_EQ(curve.FindKey(0.5001f), nullptr);
    EXPECT_EQ(curve.FindKey(0.25f), nullptr);

    // At the last key the bracket is the final segment, not the last key and end(), so both
    // iterators can be dereferenced.
    const auto [p, q] = curve.FindBracket(1.0f);
    EXPECT_FLOAT_EQ(p->first, 0.5f);
    EXPECT_FLOAT_EQ(q->first, 1.0f);

    const ValueCurve empty = Load("");
    EXPECT_EQ(empty.FindKey(0.0f), nullptr);
    // With no keys both iterators are end(), which a caller has to test before dereferencing.
    const auto [e1, e2] = empty.FindBracket(0.5f);
    EXPECT_TRUE(e1 == empty.Keys().end() && e2 == empty.Keys().end());
}

TEST(ValueCurve, GradientQuery) {
    const ValueCurve curve = Load(Key(0, 0) + Key(50, 10) + Key(100, 40));
    // Looking up a float key with at() needs an exact match; 50 / 100 and 100 / 100 are exact in
    // binary, and a missing key would throw.
    const ValueCurve::Key& middle = curve.Keys().at(0.5f);
    const ValueCurve::Key& last = curve.Keys().at(1.0f);
    const ValueCurve late = Load(Key(20, 3) + Key(80, 7));
    const ValueCurve linear = Load(Key(0, 0, false, true) + Key(100, 10, false, true));
    struct Case {
        const char* what;
        const ValueCurve* curve;
        float t;
        float expected;
    };
    // Time 0.75 is half way from 0.5 to 1, hence the local position 0.5 in the Hermite case.
    // Outside the keys the value is held, so the gradient there is 0.
    const Case cases[] = {
        {"exact middle key: its mean", &curve, 0.5f, 20.0f},
        {"exact last key: its mean", &curve, 1.0f, 15.0f},
        {"between keys", &curve, 0.75f,
         math::HermiteGradient(middle.value, last.value, middle.outGradient, last.inGradient, 0.5f)},
        {"linear pair: its slope per unit of time", &linear, 0.3f, 10.0f},
        {"before the first key", &late, 0.1f, 0.0f},
        {"after the last key", &late, 0.9f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve->GetGradient(c.t), c.expected) << c.what;
    EXPECT_FLOAT_EQ(Load("").GetGradient(0.5f), 0.0f);
    // The fallback argument applies when there are no keys; a lone key is a constant and gives 0.
    EXPECT_FLOAT_EQ(Load("").GetGradient(0.5f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Load(Key(10, 5)).GetGradient(0.3f), 0.0f);
    // Just beside the middle key the query agrees with its mean.
    EXPECT_NEAR(curve.GetGradient(0.4999f), 20.0f, 0.01f);
}

}  // namespace
