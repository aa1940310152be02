/*
 * Checks the integer and float points and the 3D vector: reading them from XML, their arithmetic,
 * how they compare, and how vectors pass through a matrix. The XML cases run the same attributes
 * through RapidXML and TinyXML, so both readers have to agree. Comparison differs by type: FPoint
 * is exact while Vector3 allows a tolerance, which decides whether a test can use EXPECT_EQ on
 * rounded results.
 */
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Matrix.h"
#include "foundation/Vector3.h"

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include <string>

using math::Vector3;

namespace {

// A parsed one-element document whose root carries the given attributes.
class RapidElement
{
public:
    explicit RapidElement(const std::string& attributes) : text_("<p " + attributes + "/>")
    {
        // RapidXML parses in place: it needs a writable, zero-terminated buffer, and its nodes
        // point into that buffer. The text is therefore kept as a member for as long as the
        // document.
        document_.parse<0>(&text_[0]);
    }
    const rapidxml::xml_node<>* node() const { return document_.first_node(); }

private:
    // Declared before the document so that it is built first and destroyed last.
    std::string text_;
    rapidxml::xml_document<> document_;
};

// Returns a copy, because the parsed element belongs to the local document and dies with it.
TiXmlElement TinyElement(const std::string& attributes)
{
    TiXmlDocument document;
    document.Parse(("<p " + attributes + "/>").c_str());
    return *document.RootElement();
}

} // namespace

TEST(MathPoints, IPointReadsItsXmlForms)
{
    const struct
    {
        const char* attributes;
        IPoint point;
    } cases[] = {{R"(x="3" y="-4")", {3, -4}}, {R"(x="12px" y="7")", {12, 7}}, {R"(x="abc")", {0, 0}}, {"", {0, 0}}};
    // A number is read as far as it goes: "12px" gives 12, while "abc" and an absent attribute
    // give 0.
    for (const auto& c : cases) {
        const RapidElement rapid(c.attributes);
        EXPECT_EQ(IPoint(rapid.node()), c.point) << c.attributes;
        const TiXmlElement tiny = TinyElement(c.attributes);
        EXPECT_EQ(IPoint(&tiny), c.point) << c.attributes;
    }
    // Leading space and an exponent are accepted, so " 2.5e1" is 25.
    const RapidElement rapid(R"(x=" 2.5e1" y="junk")");
    EXPECT_EQ(FPoint(rapid.node()), FPoint(25.0f, 0.0f));
    // The cast selects the TinyXML constructor. A null element reads as the default point.
    EXPECT_EQ(IPoint(static_cast<const TiXmlElement*>(nullptr)), IPoint());
}

TEST(MathPoints, IPointArithmetic)
{
    IPoint p(3, 4);
    // (3, 4) becomes (4, 5) and then (2, 5).
    p += IPoint(1, 1);
    p -= IPoint(2, 0);
    EXPECT_EQ(p, IPoint(2, 5));
    EXPECT_EQ(-p, IPoint(-2, -5));
    EXPECT_EQ(p - IPoint(5, 5), IPoint(-3, 0));
    EXPECT_EQ(p * 3, IPoint(6, 15));
    EXPECT_EQ(p.ToVector3(), Vector3(2, 5, 0));
}

TEST(MathPoints, FPointComparesExactlyAndRoundsAwayFromZero)
{
    // Vector3 would call these two values equal, since its tolerance is wider than 0.000001.
    EXPECT_NE(FPoint(1, 1), FPoint(1.000001f, 1));
    EXPECT_EQ(FPoint(1.4f, -2.5f).ToIPoint(), IPoint(1, -3));
    EXPECT_EQ(FPoint(IPoint(2, -7)), FPoint(2, -7));
    float x = 0, y = 0;
    FPoint(5, 6).GetXY(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST(MathPoints, FPointGeometry)
{
    const FPoint a(3, 4), b(-1, 2);
    EXPECT_FLOAT_EQ(a.Length(), 5);
    EXPECT_FLOAT_EQ(a.Cross(b), 3 * 2 - 4 * -1);
    EXPECT_FLOAT_EQ(a.Dot(b), -3 + 8);
    EXPECT_FLOAT_EQ(a.GetDistanceTo(FPoint(0, 0)), 5);
    EXPECT_EQ(a.ScaledBy(2, -1), FPoint(6, -4));
    EXPECT_EQ(ScalePoint(3, 4, 2, -1), FPoint(6, -4));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, FPoint(1.5f, 2));

    FPoint n(3, 4);
    n.Normalize();
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    FPoint zero;
    // A zero length must not be divided by; the point stays as it is.
    EXPECT_EQ(zero.Normalize(), FPoint(0, 0));

    FPoint r(1, 0);
    r.Rotate(3.1415927f / 2);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // FPoint compares exactly, so the copying form has to go through the same float arithmetic as
    // the in-place one.
    EXPECT_EQ(FPoint(1, 0).Rotated(3.1415927f / 2), r);

    EXPECT_FLOAT_EQ(FPoint(0, 1).GetAngle(), math::Pi / 2);
    // From the positive y axis to just below the negative x axis.
    const FPoint from(0, 1), to(-1, -0.01f);
    // The first direction is at Pi / 2 and the second at -Pi + 0.01. AngleTo is their plain
    // difference, not wrapped to the shorter way; AngleToPositive adds a full turn when that
    // difference is negative.
    EXPECT_NEAR(from.AngleTo(to), -1.5f * math::Pi + 0.01f, 1e-5);
    EXPECT_NEAR(from.AngleToPositive(to), 0.5f * math::Pi + 0.01f, 1e-5);
    EXPECT_NEAR(to.AngleToPositive(from), 1.5f * math::Pi - 0.01f, 1e-5);

    const FPoint p0(0, 0), p1(10, 20), m0(1, 0), m1(0, 1);
    EXPECT_EQ(FPoint::Hermite(p0, p1, m0, m1, 1), p1);
    EXPECT_EQ(FPoint::HermiteGradient(p0, p1, m0, m1, 0), m0);
}

TEST(MathPoints, Vector3EqualityUsesTheTolerance)
{
    EXPECT_EQ(Vector3(1, 1, 1), Vector3(1.000005f, 1, 1));
    EXPECT_NE(Vector3(1, 1, 1), Vector3(1.0001f, 1, 1));
    EXPECT_TRUE(Vector3(1, 1, 1).IsEqual(Vector3(1.05f, 1, 1), 0.1f));
    // Ordering goes component by component: one equal component is enough to make < false, as y
    // does in the next check. Two vectors can therefore be unordered, which makes this unfit as a
    // sort key.
    EXPECT_TRUE(Vector3(0, 0, 0) < Vector3(1, 1, 1));
    EXPECT_FALSE(Vector3(0, 1, 0) < Vector3(1, 1, 1));
    EXPECT_TRUE(Vector3(0, 1, 0) <= Vector3(1, 1, 1));
    EXPECT_TRUE(Vector3(2, 2, 2) > Vector3(1, 1, 1));
    EXPECT_TRUE(Vector3(2, 1, 2) >= Vector3(1, 1, 1));
}

TEST(MathPoints, Vector3Arithmetic)
{
    Vector3 v(1, 2, 3);
    EXPECT_EQ(v + 1.0f, Vector3(2, 3, 4));
    EXPECT_EQ(v - 1.0f, Vector3(0, 1, 2));
    EXPECT_EQ(v * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * v, Vector3(2, 4, 6));
    EXPECT_EQ(v / 4.0f, Vector3(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(-v, Vector3(-1, -2, -3));
    // (1, 2, 3) becomes (2, 3, 4), then (2, 2, 4); doubling and halving cancel out.
    v += Vector3(1);
    v -= Vector3(0, 1, 0);
    v *= 2;
    v /= 2;
    EXPECT_EQ(v, Vector3(2, 2, 4));
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Length(), 7);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).LengthSquared(), 49);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Distance(Vector3(0)), 7);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).DistanceSquared(Vector3(2, 3, 5)), 1);
    EXPECT_EQ(Vector3(0, 3, 4).Normalize(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector3(0, 3, 4).SetLength(10), Vector3(0, 6, 8));
    EXPECT_EQ(Vector3().Normalize(), Vector3()); // no NaN from a zero length
    EXPECT_FLOAT_EQ(math::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32);
    EXPECT_EQ(math::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
    EXPECT_EQ(math::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

TEST(MathPoints, Vector3Interpolation)
{
    const Vector3 a(0, 0, 0), b(10, 20, 30);
    EXPECT_EQ(math::Lerp(a, b, 1.5f), Vector3(15, 30, 45)); // not clamped
    // Unlike math::Lerp, the Math functions hold the factor to 0..1, so 1.5 stops at the end
    // point. The two spellings differ only in the case of one letter and are easy to mix up.
    EXPECT_EQ(Math::LerpVector3(a, b, 1.5f), b);
    EXPECT_EQ(Math::LerpVector3(a, b, -1.0f), a);
    EXPECT_EQ(Math::LerpPoint(a, b, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Math::LerpPoint(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Hermite(a, b, Vector3(1), Vector3(2), 1), b);

    Vector3 v(1, 0, 5);
    math::RotateZ(v, math::Pi / 2);
    EXPECT_EQ(v, Vector3(0, 1, 5));
}

TEST(MathPoints, AngleBetweenIsSignedFromPlusZ)
{
    // The turn from the first vector to the second is clockwise seen from +z, so the result is 2
    // Pi - Pi / 2 and not a negative angle.
    EXPECT_NEAR(math::AngleBetween(Vector3(1, 0, 0), Vector3(0, -1, 0)), 4.712389f, 1e-5);
    EXPECT_NEAR(math::AngleBetween(Vector3(1, 0, 0), Vector3(0, 1, 0)), math::Pi / 2, 1e-5);
    EXPECT_NEAR(math::AngleBetween(Vector3(2, 3, 0), Vector3(2, 3, 0)), 0, 1e-3);
    EXPECT_NEAR(math::AngleBetween(Vector3(5, 0, 0), Vector3(-1, 0, 0)), math::Pi, 1e-5);
}

TEST(MathPoints, Vector3TransformsAsARowVector)
{
    const math::Matrix m(1, 2, 3, 0.5f, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    const Vector3 v(1, 1, 1);
    // Each component is a column sum including row 3: x is 1 + 4 + 7 + 10 = 22. TransformNormal
    // leaves out row 3, which gives 12.
    EXPECT_EQ(v.Transform(m), Vector3(22, 26, 30));
    EXPECT_EQ(v.TransformNormal(m), Vector3(12, 15, 18));
    // The fourth column gives w = 0.5 + 0 + 0 + 1 = 1.5, and TransformCoord divides by it.
    EXPECT_EQ(v.TransformCoord(m), Vector3(22, 26, 30) / 1.5f);
    // The fourth column is all zero, so w is 0; the result is the zero vector instead of a
    // division by zero.
    const math::Matrix noW(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 5, 0);
    EXPECT_EQ(v.TransformCoord(noW), Vector3(0, 0, 0));
}
