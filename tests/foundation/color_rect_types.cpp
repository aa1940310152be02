/*
 * Pins down the arithmetic of the rectangle and colour types: edges, truncation, clamping, and
 * what malformed input turns into. Rectangles and colours are built from numbers, text or XML
 * elements and compared whole with an expected value. The XML cases go through a small helper that
 * parses an attribute list with TinyXML; colours are also read through RapidXML, and both must
 * agree.
 */
#include "foundation/Color.h"
#include "foundation/FRect.h"
#include "foundation/IRect.h"
#include "foundation/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>
#include <tinyxml.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

// gtest finds these printers by argument-dependent lookup, so they stay in the types' own global
// namespace. The unary plus promotes a byte to int; without it the stream would print a character.
void PrintTo(const Color& c, std::ostream* os) { *os << '(' << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ')'; }
void PrintTo(const IRect& r, std::ostream* os) { *os << '(' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')'; }

namespace {

// Returns a copy, since the document owns its elements and is destroyed on return. The attributes
// must form valid XML, as the root is dereferenced unchecked; an empty string is fine.
TiXmlElement TinyElement(const std::string& attributes)
{
    TiXmlDocument document;
    document.Parse(("<e " + attributes + "/>").c_str());
    return *document.RootElement();
}

} // namespace

TEST(ColorRectTypes, ContainmentEdges)
{
    const IRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.ContainsInclusive(IPoint(10, 10)));
    EXPECT_FALSE(r.Contains(IPoint(10, 10)));
    EXPECT_TRUE(r.Contains(IPoint(0, 0)));
    EXPECT_TRUE(r.Contains(IPoint(9, 9)));
    EXPECT_FALSE(r.Contains(IPoint(-1, 5)));
    // Between rectangles the far edges may coincide: r ends at 10 and fits in itself, although the
    // point (10, 10) lies outside.
    EXPECT_TRUE(r.Contains(r));
    EXPECT_TRUE(r.Contains(IRect(2, 2, 3, 3)));
    EXPECT_FALSE(r.Contains(IRect(0, 0, 11, 10)));
}

TEST(ColorRectTypes, RectangleOperations)
{
    IRect r(IPoint(5, 6), 10, 20);
    EXPECT_EQ(r, IRect(5, 6, 10, 20));
    // Inflating moves the origin back by 2 and adds 4 to both sides, so 10 x 20 becomes 14 x 24.
    r.Inflate(2);
    EXPECT_EQ(r, IRect(3, 4, 14, 24));
    EXPECT_EQ(r.MovedTo(0, 1), IRect(0, 1, 14, 24));
    // MovedTo left r alone, so this starts from (3, 4) again: 3 - 3 = 0 and 4 + 1 = 5.
    EXPECT_EQ(r.MovedBy(-3, 1), IRect(0, 5, 14, 24));
    // The argument counts quarter turns: two keep the sides, three swap them, and the origin stays
    // put.
    r.SwapSidesForRotation(2);
    EXPECT_EQ(r, IRect(3, 4, 14, 24));
    r.SwapSidesForRotation(3);
    EXPECT_EQ(r, IRect(3, 4, 24, 14));
    EXPECT_NE(r, IRect(3, 4, 14, 24));
}

TEST(ColorRectTypes, Intersection)
{
    const IRect b(0, 0, 10, 10);
    // Without overlap the result collapses onto b's nearest edge with size 0 on that axis, while
    // the other axis keeps its extent: x = 20 gives x 10, width 0, height 5.
    const struct
    {
        IRect a, expected;
    } cases[] = {
        {IRect(5, 5, 10, 10), IRect(5, 5, 5, 5)},    {IRect(2, 3, 4, 4), IRect(2, 3, 4, 4)},
        {IRect(-5, -5, 30, 30), IRect(0, 0, 10, 10)}, {IRect(20, 2, 5, 5), IRect(10, 2, 0, 5)},
        {IRect(-20, 2, 5, 5), IRect(0, 2, 0, 5)},    {IRect(2, 30, 5, 5), IRect(2, 10, 5, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.a.Intersection(b), c.expected) << testing::PrintToString(c.a);
}

TEST(ColorRectTypes, RectangleConversions)
{
    // FRect takes left, right, top, bottom. The width is truncated after subtracting, 3.2 - 1.7 =
    // 1.5 to 1; truncating the edges first would give 3 - 1 = 2.
    EXPECT_EQ(IRect(FRect(1.7f, 3.2f, -0.5f, 2.0f)), IRect(1, 0, 1, 2));
    EXPECT_EQ(FRect::FRectFromIRect(IRect(1, 2, 3, 4)), FRect(1, 4, 2, 6));
    EXPECT_EQ(FRect::FRectFromEdges(1, 2, 3, 4), FRect(1, 2, 3, 4));
    EXPECT_NE(FRect(0, 1, 0, 1), FRect(0, 1.000001f, 0, 1));
    // Offsets are divided by the outer size: left 10 / 200 = 0.05, right 60 / 200 = 0.3, top 0,
    // bottom 25 / 100 = 0.25.
    EXPECT_EQ(Math::NormalizedSubRect(IRect(110, 20, 50, 25), IRect(100, 20, 200, 100)), FRect(0.05f, 0.3f, 0, 0.25f));

    const TiXmlElement full = TinyElement(R"(x="1" y="-2" width="30" height="40")");
    EXPECT_EQ(IRect(&full), IRect(1, -2, 30, 40));
    // The engine's integer text, not the C scan: a leading 0 reads as 0.
    const TiXmlElement odd = TinyElement(R"(x="012" y="-0" width="12px" height="-3.5")");
    // Reading stops at the first character that doesn't belong to an integer, so "12px" gives 12
    // and "-3.5" gives -3.
    EXPECT_EQ(IRect(&odd), IRect(0, 0, 12, -3));
}

TEST(ColorRectTypes, RectangleWithMissingAttributesIsLogged)
{
    const testsupport::TempFolder dir("vantorel-rect-");
    ASSERT_TRUE(dir.Made());
    const std::string logPath = dir / "log.htm";
    Log::Instance().Open(logPath, true);
    const TiXmlElement partial = TinyElement(R"(x="7" height="oops")");
    EXPECT_EQ(IRect(&partial), IRect(7, 0, 0, 0));
    // Closed before the file is read back, so that the messages are on disk.
    Log::Instance().Close();
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("attribute \"width\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("attribute \"height\""), std::string::npos);
    EXPECT_EQ(text.str().find("attribute \"x\""), std::string::npos);
}

TEST(ColorRectTypes, ColorConstructors)
{
    EXPECT_EQ(Color(), Color(255, 255, 255, 255));
    EXPECT_EQ(Color(1, 2, 3), Color(1, 2, 3, 255));
    // The argument's type picks the constructor: a single byte is an alpha over white, while 32
    // bits are ARGB with alpha on top.
    EXPECT_EQ(Color(std::uint8_t(7)), Color(255, 255, 255, 7));
    EXPECT_EQ(Color(0x80FF0000u), Color(255, 0, 0, 128));
    EXPECT_EQ(Color(10, 20, 30, 40).ToArgb(), 0x280A141Eu);
    EXPECT_EQ(sizeof(Color), 4u);
}

TEST(ColorRectTypes, ColorFromText)
{
    // After '#', pairs of hex digits fill the channels in order; a lone digit is dropped and an
    // unreadable pair gives 0. Otherwise the fields are decimal, an empty or unreadable one gives
    // 0, and values keep their low byte: 300 becomes 44, -1 becomes 255. Channels not reached stay
    // 255.
    const struct
    {
        const char* text;
        Color color;
    } cases[] = {
        {"#FF0000", Color(255, 0, 0, 255)}, {"#FF000080", Color(255, 0, 0, 128)}, {"#12", Color(18, 255, 255, 255)},
        {"#1", Color()},                    {"#", Color()},                      {"#123", Color(0x12, 255, 255, 255)},
        {"#zz00", Color(0, 0, 255, 255)},   {"255;128;0", Color(255, 128, 0, 255)}, {"1;2", Color(1, 2, 255, 255)},
        {"x;5", Color(0, 5, 255, 255)},     {"", Color()},                       {"1;2;3;4;5", Color(1, 2, 3, 4)},
        {" 9; -1;300", Color(9, 255, 44, 255)}, {";;", Color(0, 0, 0, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color(std::string(c.text)), c.color) << '"' << c.text << '"';
}

TEST(ColorRectTypes, ColorFromXml)
{
    // Unlike a text field, an unreadable attribute leaves its channel at 255; 256 still wraps to
    // 0.
    const struct
    {
        const char* attributes;
        Color color;
    } cases[] = {
        {R"(r="10" g="20" b="30" a="40")", Color(10, 20, 30, 40)},
        {R"(g="0")", Color(255, 0, 255, 255)},
        {R"(r="256" b="x")", Color(0, 255, 255, 255)},
        {"", Color()},
    };
    for (const auto& c : cases) {
        const TiXmlElement tiny = TinyElement(c.attributes);
        EXPECT_EQ(Color(&tiny), c.color) << c.attributes;
        // RapidXML parses in place and its nodes point into the buffer, so it needs a writable
        // string that outlives the document.
        std::string text = std::string("<e ") + c.attributes + "/>";
        rapidxml::xml_document<> document;
        document.parse<0>(&text[0]);
        EXPECT_EQ(Color(document.first_node()), c.color) << c.attributes;
    }
}

TEST(ColorRectTypes, ColorsMultiplyLikeNestedTints)
{
    // Channels multiply as a * b / 255, truncated: 200 * 128 / 255 = 100.4 gives 100, and 255
    // leaves the other factor unchanged.
    EXPECT_EQ(Color(200, 100, 50, 255) * Color(128, 128, 128, 128), Color(100, 50, 25, 128));
    Color c(9, 99, 199, 128);
    c *= Color();
    EXPECT_EQ(c, Color(9, 99, 199, 128));
    c *= Color(std::uint8_t(128));
    EXPECT_EQ(c.a, 64);
}
