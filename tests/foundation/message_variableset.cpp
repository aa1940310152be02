/*
 * Checks the typed name-value store and the message that carries one. The set is tested for
 * lookups of missing names and wrong kinds, for copying, and for its XML form, mostly by printing
 * it to text and parsing that text again. The loading tests also feed it handwritten XML to fix
 * how malformed or incomplete entries are read. The message tests cover the constructors and show
 * that a copied message has variables of its own.
 */
#include "foundation/Message.h"
#include "foundation/VariableSet.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <string>
#include <variant>

namespace {

// The set written under <root> and read back through a printed document.
VariableSet RoundTrip(const VariableSet& set, std::string* printed = nullptr)
{
    TiXmlElement root("root");
    set.SaveXml(&root);
    TiXmlPrinter printer;
    // Goes through real text instead of handing the element over directly, so escaping and number
    // formatting are exercised too.
    root.Accept(&printer);
    if (printed)
        *printed = printer.CStr();

    TiXmlDocument doc;
    doc.Parse(printer.CStr());
    VariableSet loaded;
    loaded.LoadXml(doc.RootElement());
    return loaded;
}

// Returns the set by value; the document it was read from is gone by then, so the set must not
// keep pointers into it.
VariableSet Load(const char* xml)
{
    TiXmlDocument doc;
    doc.Parse(xml);
    VariableSet set;
    set.LoadXml(doc.RootElement());
    return set;
}

}  // namespace

TEST(VariableSet, MissingNames)
{
    VariableSet set;
    // Asking for a missing bool stores false under that name, so a later findName() succeeds. The
    // other getters below return a default and leave the set alone.
    EXPECT_FALSE(set.getBool("flag"));
    EXPECT_TRUE(set.findName("flag"));
    EXPECT_EQ(set.getKind("flag"), VariableSet::kBool);

    EXPECT_EQ(set.getInt("i"), 0);
    EXPECT_EQ(set.getFloat("f"), 0.0f);
    EXPECT_EQ(set.getString("s"), "");
    EXPECT_EQ(set.getColor("c"), Color());
    EXPECT_EQ(set.getPoint("p"), IPoint(0, 0));
    EXPECT_EQ(set.getFPoint("fp").x, 0.0f);
    EXPECT_EQ(set.getVector3("v").z, 0.0f);
    EXPECT_EQ(set.getWidget("w"), nullptr);
    EXPECT_EQ(set.size(), 1u) << "only getBool stores a missing name";
    // An absent name has kind -1, which also confirms that getInt() added nothing.
    EXPECT_EQ(set.getKind("i"), -1);
}

TEST(VariableSet, WrongKindThrowsAndKeepsTheValue)
{
    VariableSet set;
    set.setFloat("f", 2.5f);
    set.setInt("i", 3);
    set.setString("s", "x");
    // There is no conversion between kinds, not even from float to int: std::variant throws when
    // another alternative is held. A caller unsure of the kind should ask getKind() first.
    EXPECT_THROW(set.getInt("f"), std::bad_variant_access);
    EXPECT_THROW(set.getFloat("i"), std::bad_variant_access);
    EXPECT_THROW(set.getBool("s"), std::bad_variant_access);
    EXPECT_EQ(set.getFloat("f"), 2.5f);
    EXPECT_EQ(set.getInt("i"), 3);
    EXPECT_EQ(set.getString("s"), "x");
}

TEST(VariableSet, SetterReplacesTheKind)
{
    VariableSet set;
    set.setInt("a", 1);
    // A name holds one value whatever its kind, so this replaces the int instead of adding a
    // second entry.
    set.setString("a", "x");
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.getKind("a"), VariableSet::kString);
    EXPECT_EQ(set.getString("a"), "x");

    set.eraseName("a");
    // Erasing a name that was not stored does nothing.
    set.eraseName("never");
    EXPECT_FALSE(set.findName("a"));
    set.setInt("b", 1);
    set.reset();
    EXPECT_EQ(set.size(), 0u);
}

TEST(VariableSet, CopiesAreDeep)
{
    VariableSet a;
    a.setString("s", "one");
    VariableSet b = a;
    b.setString("s", "two");
    EXPECT_EQ(a.getString("s"), "one");
}

TEST(VariableSet, XmlRoundTripOfEveryWrittenKind)
{
    VariableSet set;
    set.setBool("bFalse", false);
    set.setBool("bTrue", true);
    // The smallest int is written as a difference because 2147483648 does not fit an int, so
    // negating that literal would give a wider type.
    set.setInt("int", -2147483647 - 1);
    // Has no exact binary form, so enough digits must be written for the same float to be read
    // back.
    set.setFloat("float", 0.1f);
    set.setFloat("tiny", 1.5e-7f);
    // Markup characters and quotes have to be escaped on writing and restored on reading.
    set.setString("string", "a & <b> \"c\"");
    set.setString("empty", "");
    set.setColor("color", Color(255, 128, 0, 10));
    // 70000 would not survive being squeezed into 16 bits.
    set.setPoint("ipoint", IPoint(-3, 70000));
    set.setFPoint("fpoint", FPoint(-0.25f, 1e10f));

    std::string printed;
    VariableSet loaded = RoundTrip(set, &printed);
    EXPECT_EQ(loaded.size(), set.size());
    EXPECT_FALSE(loaded.getBool("bFalse"));
    EXPECT_TRUE(loaded.getBool("bTrue"));
    EXPECT_EQ(loaded.getInt("int"), -2147483647 - 1);
    EXPECT_EQ(loaded.getFloat("float"), 0.1f);
    EXPECT_EQ(loaded.getFloat("tiny"), 1.5e-7f);
    EXPECT_EQ(loaded.getString("string"), "a & <b> \"c\"");
    EXPECT_EQ(loaded.getKind("empty"), VariableSet::kString);
    EXPECT_EQ(loaded.getColor("color"), Color(255, 128, 0, 10));
    EXPECT_EQ(loaded.getPoint("ipoint"), IPoint(-3, 70000));
    EXPECT_EQ(loaded.getFPoint("fpoint").x, -0.25f);
    EXPECT_EQ(loaded.getFPoint("fpoint").y, 1e10f);

    // Fixes the text itself, including attribute order, since a round trip alone would pass with
    // any format the loader happens to share.
    EXPECT_NE(printed.find("<Data name=\"color\" type=\"color\" r=\"255\" g=\"128\" b=\"0\" a=\"10\" />"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("<Data name=\"bTrue\" type=\"bool\" value=\"1\" />"), std::string::npos) << printed;
    // Floats are written in a short form with a two-digit exponent, not as a long run of decimals.
    EXPECT_NE(printed.find("value=\"1.5e-07\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("x=\"-0.25\" y=\"1e+10\""), std::string::npos) << printed;
}

TEST(VariableSet, VectorsAndWidgetsAreWrittenByNameOnly)
{
    // These kinds are saved without a type or value, and the loader skips entries without a type.
    // They are therefore lost in a round trip.
    VariableSet set;
    set.setVector3("v", math::Vector3(1, 2, 3));
    set.setWidget("w", nullptr);
    std::string printed;
    VariableSet loaded = RoundTrip(set, &printed);
    EXPECT_NE(printed.find("<Data name=\"v\" />"), std::string::npos) << printed;
    EXPECT_NE(printed.find("<Data name=\"w\" />"), std::string::npos) << printed;
    EXPECT_EQ(loaded.size(), 0u);
}

TEST(VariableSet, FloatsAreWrittenInTheCLocale)
{
    // Copied into a string because the pointer returned by setlocale() may be invalidated by the
    // next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    VariableSet set;
    set.setFloat("f", 0.5f);
    std::string printed;
    // Both directions run under a locale with a decimal comma, where printf would write "0,5" and
    // strtod would stop reading at the point.
    VariableSet loaded = RoundTrip(set, &printed);
    const float read = loaded.getFloat("f");
    // The locale belongs to the whole process, so it is restored before the checks and does not
    // leak into other tests.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_NE(printed.find("value=\"0.5\""), std::string::npos) << printed;
    EXPECT_EQ(read, 0.5f);
}

TEST(VariableSet, LoadXmlReadsLikeTheCConversions)
{
    VariableSet set = Load(
        "<root>"
        "<Data name=\"two\" type=\"bool\" value=\"2\"/>"
        "<Data name=\"caps\" type=\"INT\" value=\"5\"/>"
        "<Data name=\"untyped\" value=\"5\"/>"
        "<Data name=\"word\" type=\"int\" value=\"abc\"/>"
        "<Data name=\"lead\" type=\"int\" value=\" +12px\"/>"
        "<Data name=\"big\" type=\"int\" value=\"99999999999\"/>"
        "<Data name=\"signs\" type=\"int\" value=\"+-3\"/>"
        "<Data name=\"absent\" type=\"float\"/>"
        "<Data name=\"frac\" type=\"float\" value=\"-.5e1x\"/>"
        "<Data name=\"wide\" type=\"color\" r=\"300\" g=\"-1\" b=\"7\"/>"
        "<Other name=\"other\" type=\"int\" value=\"1\"/>"
        "<Data name=\"dup\" type=\"int\" value=\"1\"/>"
        "<Data name=\"dup\" type=\"string\" value=\"later\"/>"
        "<Data type=\"int\" value=\"9\"/>"
        "</root>");
    // Any nonzero number counts as true.
    EXPECT_TRUE(set.getBool("two"));
    // Type names are case-sensitive, so "INT" is unknown and the entry is dropped instead of being
    // stored with a default.
    EXPECT_FALSE(set.findName("caps"));
    EXPECT_FALSE(set.findName("untyped"));
    EXPECT_FALSE(set.findName("other"));
    EXPECT_EQ(set.getInt("word"), 0);
    // Leading space and one sign are accepted and reading stops at the first non-digit.
    EXPECT_EQ(set.getInt("lead"), 12);
    // A number too large for an int is held at the largest int instead of wrapping round.
    EXPECT_EQ(set.getInt("big"), 2147483647);
    // A second sign ends the number before any digit is read.
    EXPECT_EQ(set.getInt("signs"), 0);
    EXPECT_EQ(set.getFloat("absent"), 0.0f);
    // Neither a digit before the point nor a clean ending is needed: -.5e1 is -5 and the trailing
    // x is ignored.
    EXPECT_EQ(set.getFloat("frac"), -5.0f);
    // Channels keep the low eight bits: 300 - 256 is 44 and -1 becomes 255. The missing alpha
    // reads as 0.
    EXPECT_EQ(set.getColor("wide"), Color(44, 255, 7, 0));
    // The last entry of a name wins, even when its kind differs.
    EXPECT_EQ(set.getString("dup"), "later");
    EXPECT_EQ(set.getInt(""), 9);
}

TEST(VariableSet, LoadXmlReplacesTheContents)
{
    VariableSet set;
    set.setInt("old", 1);
    TiXmlDocument doc;
    doc.Parse("<root><Data name=\"new\" type=\"int\" value=\"2\"/></root>");
    set.LoadXml(doc.RootElement());
    // Loading clears the set first; it does not merge with what was there.
    EXPECT_FALSE(set.findName("old"));
    EXPECT_EQ(set.getInt("new"), 2);
}

TEST(Message, ConstructorsAndComparisons)
{
    const Message full("Start", "level", 7);
    EXPECT_TRUE(full.is("Start"));
    // Publisher and data are compared with case.
    EXPECT_FALSE(full.is("start"));
    EXPECT_TRUE(full.is("Start", "level"));
    EXPECT_FALSE(full.is("Start", "Level"));
    EXPECT_EQ(full.getIntegerParam(), 7);
    EXPECT_EQ(full.getTargetLayer(), "");

    EXPECT_EQ(Message("p", 3).getData(), "");
    EXPECT_EQ(Message("p", 3).getIntegerParam(), 3);
    EXPECT_EQ(Message("p", "d").getIntegerParam(), 0);
    // A lone integer fills the integer parameter and is not taken for a publisher.
    EXPECT_EQ(Message(5).getPublisher(), "");
    EXPECT_EQ(Message(5).getIntegerParam(), 5);
    EXPECT_EQ(Message().getIntegerParam(), 0);
}

TEST(Message, VariablesBelongToTheMessageAndCopyWithIt)
{
    Message message("p");
    message.setTargetLayer("GameLayer");
    message.getVariables().setInt("n", 1);
    Message copy = message;
    // Changing the copy must leave the original at 1; a shared set would show 2 in both.
    copy.getVariables().setInt("n", 2);
    EXPECT_EQ(message.getVariables().getInt("n"), 1);
    EXPECT_EQ(copy.getVariables().getInt("n"), 2);
    EXPECT_EQ(copy.getTargetLayer(), "GameLayer");
}
