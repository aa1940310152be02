/*
 * Checks the vertices that SplineStrip and SplineTrail build, without a render device. Build
 * samples the splines and emits two vertices per sample, one for each side, so sample i owns
 * vertices 2i and 2i + 1. Colouring rewrites those vertices in place, which is why the tests keep
 * one reference to the vertex list and read it again after each change.
 */
#include <gtest/gtest.h>

#include "particles/SplineStrip.h"
#include "particles/SplineTrail.h"

namespace {

int AlphaOf(const Render::Vertex& v) { return int(v.color >> 24); }

// Makes a level trail from x = 0 to 100 with evenly spaced keys, so the brightest sample can be
// predicted from the progress alone.
SplineTrail StraightTrail(int segments, float band)
{
    SplineTrail trail;
    for (float k : {0.0f, 50.0f, 100.0f}) {
        trail.x.addKey(k);
        trail.y.addKey(10.0f);
        trail.width.addKey(4.0f);
    }
    trail.bandWidth = band;
    trail.Build(segments);
    return trail;
}

} // namespace

TEST(SplineStrip, SamplesAndAlphaRamp)
{
    SplineStrip strip;
    strip.path.addKey(FPoint(0, 0));
    strip.path.addKey(FPoint(100, 0));
    strip.width.addKey(5.0f);
    strip.width.addKey(5.0f);
    strip.Build(10);
    const auto& v = strip.vertices.GetVertices();
    // Ten segments need 11 samples, hence 22 vertices and two triangles per segment.
    ASSERT_EQ(v.size(), 22u);
    EXPECT_EQ(strip.vertices.GetPrimitiveCount(), 20);
    EXPECT_FLOAT_EQ(v[20].u, 0.99f);
    EXPECT_FLOAT_EQ(v[21].u, 0.99f);
    // The ramp follows the sample number and tops out at 100, not 255: sample 5 of 10 has alpha
    // 50.
    EXPECT_EQ(AlphaOf(v[20]), 100);
    EXPECT_EQ(AlphaOf(v[0]), 0);
    EXPECT_EQ(AlphaOf(v[10]), 50);
    EXPECT_NEAR(v[20].x, 99.0f, 1e-3f); // sampled at 0.99, not at the end
    // The sides lie a half width off the centre line, v 0 on one and 1 on the other.
    EXPECT_FLOAT_EQ(v[2].y, -5.0f);
    EXPECT_FLOAT_EQ(v[3].y, 5.0f);
    EXPECT_EQ(v[2].v, 0.0f);
    EXPECT_EQ(v[3].v, 1.0f);

    strip.SetColor(Color(10, 20, 30, 40));
    EXPECT_EQ(v[20].color, Color(10, 20, 30, 40).ToArgb());

    strip.Clear();
    // Zero segments must give an empty strip rather than a division by the segment count.
    strip.Build(0);
    EXPECT_TRUE(strip.vertices.GetVertices().empty());
    EXPECT_EQ(strip.vertices.GetPrimitiveCount(), 0);
}

TEST(SplineStrip, ClosedPathAndItsEnd)
{
    SplinePath<FPoint> path;
    for (const FPoint& p : {FPoint(0, 0), FPoint(10, 0), FPoint(10, 10), FPoint(0, 10)})
        path.addKey(p);
    // Closing appends a copy of the first key, value and gradient alike, so four corners give four
    // segments and five keys, and the path ends where it began.
    EXPECT_EQ(path.CalculateGradient(true), 4);
    ASSERT_EQ(path.keys().size(), 5u);
    EXPECT_EQ(path.keys()[4].value, path.keys()[0].value);
    EXPECT_EQ(path.keys()[4].gradient, path.keys()[0].gradient);
    EXPECT_EQ(path.getGlobalFrame(1.0f), FPoint(0, 0));
}

TEST(SplineTrail, BandTravelsAlongTheTrail)
{
    SplineTrail trail = StraightTrail(10, 0.25f);
    const auto& v = trail.vertices.GetVertices();
    ASSERT_EQ(v.size(), 22u);
    EXPECT_FLOAT_EQ(v[20].u, 0.99f); // no UV scaling
    // At both ends of the progress range the band lies wholly off the trail, so nothing shows
    // before it enters or after it leaves.
    for (float progress : {0.0f, 1.0f}) {
        trail.SetProgress(progress);
        for (const Render::Vertex& vertex : v)
            EXPECT_EQ(AlphaOf(vertex), 0) << progress;
    }
    trail.SetProgress(0.5f);
    int brightest = 0;
    for (std::size_t i = 0; i < v.size(); i += 2) {
        EXPECT_EQ(v[i].color, v[i + 1].color);
        if (AlphaOf(v[i]) > AlphaOf(v[std::size_t(brightest) * 2]))
            brightest = int(i / 2);
    }
    // Samples 5 and 6 lie on either side of the middle or on it; the band may peak at either.
    EXPECT_GE(brightest, 5);
    EXPECT_LE(brightest, 6);
    EXPECT_GT(AlphaOf(v[std::size_t(brightest) * 2]), 200);
    EXPECT_FLOAT_EQ(trail.GetProgress(), 0.5f);

    // A band of zero width must stay invisible at every progress, with no division by that width
    // showing up as a stray alpha.
    SplineTrail flat = StraightTrail(10, 0.0f);
    for (float progress : {0.0f, 0.5f, 1.0f}) {
        flat.SetProgress(progress);
        for (const Render::Vertex& vertex : flat.vertices.GetVertices())
            EXPECT_EQ(AlphaOf(vertex), 0) << progress;
    }
    // The given colour replaces the computed band, yet the progress is still stored.
    flat.SetProgressColor(Color(1, 2, 3, 4), 0.75f);
    EXPECT_EQ(flat.vertices.GetVertices()[0].color, Color(1, 2, 3, 4).ToArgb());
    EXPECT_FLOAT_EQ(flat.GetProgress(), 0.75f);

    SplineTrail empty;
    empty.Build(0);
    EXPECT_TRUE(empty.vertices.GetVertices().empty());
}
