/*
 * Loads spline paths from small XML texts and checks the keys of both curves, where each point
 * element adds one key to X and one to Y.
 */
#include <gtest/gtest.h>

#include <rapidxml/rapidxml.hpp>
#include <string>
#include <vector>

#include "foundation/KeySplinePath.h"

namespace {

// The first element of the text; the text and document live with the object.
struct RapidText {
    // RapidXML parses in place: it needs a writable text ending in zero, and its nodes point into
    // that buffer, which must therefore live as long as they do.
    explicit RapidText(const std::string& text) : buffer(text.begin(), text.end())
    {
        buffer.push_back('\0');
        document.parse<0>(buffer.data());
    }
    const rapidxml::xml_node<char>* Root() const { return document.first_node(); }

    std::vector<char> buffer;
    rapidxml::xml_document<char> document;
};

} // namespace

TEST(KeySplinePath, LoadsPointsInOrder)
{
    // The skip element has a time as well, but only elements named point count, hence three keys.
    RapidText xml(R"(<path><point time="0" x="0" y="10"/><skip time="5"/><point time="1" x="4"/>
                     <point time="2" x="8" y="30"/></path>)");
    KeySplinePath path;
    path.AddKey(9.0f, 9.0f, 9.0f); // cleared by the load
    path.Load(xml.Root());
    ASSERT_EQ(path.X().Keys().size(), 3u);
    ASSERT_EQ(path.Y().Keys().size(), 3u);
    EXPECT_EQ(path.ValueAt(0.0f), FPoint(0.0f, 10.0f));
    EXPECT_EQ(path.ValueAt(1.0f), FPoint(4.0f, 0.0f)); // an absent "y" reads 0
    EXPECT_EQ(path.ValueAt(2.0f), FPoint(8.0f, 30.0f));
}

TEST(KeySplinePath, WithoutPointsBothCurvesStayEmpty)
{
    RapidText xml("<path><other time='1'/></path>");
    KeySplinePath path;
    path.AddKey(1.0f, 2.0f, 3.0f);
    path.Load(xml.Root());
    EXPECT_TRUE(path.X().Keys().empty());
    EXPECT_TRUE(path.Y().Keys().empty());
    // A null node is accepted and leaves no keys.
    path.Load(nullptr);
    EXPECT_TRUE(path.X().Keys().empty());
}
