/*
 * Checks the helpers that read and write XML attributes. The readers exist for TinyXML and for
 * rapidxml, and the tests feed the same element text to both and expect the same values from them.
 * Tables of cases cover booleans and numbers with and without a default; texts, colours and the
 * TinyXML writers follow.
 */
#include "foundation/XmlAttributes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One element read through both the TinyXML and the rapidxml forms.
class Element {
public:
    // The text is parsed twice. rapidxml changes its buffer while parsing and its nodes point into
    // it, so it gets a copy of its own, kept as a member for as long as the nodes are used.
    explicit Element(const std::string& attributes)
    {
        text_ = "<e " + attributes + "/>";
        document_.Parse(text_.c_str());
        rapidText_ = text_;
        rapid_.parse<0>(&rapidText_[0]);
    }
    // The pointers from here and from Rapid belong to the documents inside and are valid only
    // while the Element lives.
    const Xml::TiXmlElement* Tiny() const { return document_.RootElement(); }
    const Xml::RapidNode* Rapid() const { return rapid_.first_node(); }

private:
    std::string text_, rapidText_;
    TiXmlDocument document_;
    rapidxml::xml_document<> rapid_;
};

// Expected values for one attribute text: read plainly, then with each of the two defaults.
struct BoolCase {
    const char* attributes;
    bool value;
    bool orFalse;  // ReadBoolOr with the default false...
    bool orTrue;   // ...and with true
};

TEST(XmlAttributes, BooleansAreTrueOnlyForTrueAndOne)
{
    // The comparison is exact, so "True" and "yes" are false. The default stands in for a missing
    // attribute only: an empty value is false even when the default is true.
    const BoolCase cases[] = {
        {"v=\"true\"", true, true, true},   {"v=\"1\"", true, true, true},    {"v=\"True\"", false, false, false},
        {"v=\"TRUE\"", false, false, false}, {"v=\"yes\"", false, false, false}, {"v=\"0\"", false, false, false},
        {"v=\"\"", false, false, false},     {"other=\"1\"", false, false, true},
    };
    for (const BoolCase& c : cases) {
        // Adds the attribute text to the messages of the checks below, which would otherwise not
        // tell which case failed.
        SCOPED_TRACE(c.attributes);
        const Element e(c.attributes);
        EXPECT_EQ(Xml::ReadBool(e.Tiny(), "v"), c.value);
        EXPECT_EQ(Xml::RapidReadBool(e.Rapid(), "v"), c.value);
        EXPECT_EQ(Xml::ReadBoolOr(e.Tiny(), "v", false), c.orFalse);
        EXPECT_EQ(Xml::RapidReadBoolOr(e.Rapid(), "v", false), c.orFalse);
        EXPECT_EQ(Xml::ReadBoolOr(e.Tiny(), "v", true), c.orTrue);
        EXPECT_EQ(Xml::RapidReadBoolOr(e.Rapid(), "v", true), c.orTrue);
    }
}

// Expected results for one text read as an integer and as a float, with defaults that no case
// contains as a value.
struct NumberCase {
    const char* attributes;
    int intValue;      // ReadIntOr(.., 99)
    float floatValue;  // ReadFloatOr(.., 9.5)
};

TEST(XmlAttributes, NumbersAndTheirDefaults)
{
    // The integer reader is stricter than the float reader: a leading zero or blank gives 0, where
    // the float reader finds 12 and 32.5. "2.5" is cut to 2. A present value that is no number
    // gives 0, not the default.
    const NumberCase cases[] = {
        {"v=\"42\"", 42, 42.0f},   {"v=\"-7\"", -7, -7.0f},      {"v=\"012\"", 0, 12.0f},
        {"v=\"2.5\"", 2, 2.5f},    {"v=\" 3.25e1\"", 0, 32.5f}, {"v=\"abc\"", 0, 0.0f},
        {"v=\"\"", 0, 0.0f},       {"w=\"5\"", 99, 9.5f},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        const Element e(c.attributes);
        EXPECT_EQ(Xml::ReadIntOr(e.Tiny(), "v", 99), c.intValue);
        EXPECT_EQ(Xml::RapidReadIntOr(e.Rapid(), "v", 99), c.intValue);
        EXPECT_FLOAT_EQ(Xml::ReadFloatOr(e.Tiny(), "v", 9.5f), c.floatValue);
        EXPECT_FLOAT_EQ(Xml::RapidReadFloatOr(e.Rapid(), "v", 9.5f), c.floatValue);
    }
    // Without a default a missing attribute reads as zero.
    const Element absent("w=\"5\"");
    EXPECT_EQ(Xml::ReadInt(absent.Tiny(), "v"), 0);
    EXPECT_EQ(Xml::RapidReadFloat(absent.Rapid(), "v"), 0.0f);
}

TEST(XmlAttributes, TextsAndColours)
{
    // The entity must come out decoded from both parsers. The two colour forms are hexadecimal
    // digits and decimal parts split by semicolons.
    const Element e("name=\"a &amp; b\" empty=\"\" red=\"#ff0000ff\" mix=\"10;20;30\"");
    EXPECT_EQ(Xml::ReadString(e.Tiny(), "name"), "a & b");
    EXPECT_EQ(Xml::RapidReadString(e.Rapid(), "name"), "a & b");
    EXPECT_TRUE(Xml::HasAttr(e.Tiny(), "empty"));
    EXPECT_TRUE(Xml::RapidHasAttr(e.Rapid(), "empty"));
    EXPECT_FALSE(Xml::HasAttr(e.Tiny(), "none"));
    EXPECT_FALSE(Xml::RapidHasAttr(e.Rapid(), "none"));
    // A present but empty attribute keeps its empty text; the default is for a missing one.
    EXPECT_EQ(Xml::ReadStringOr(e.Tiny(), "empty", "x"), "");
    EXPECT_EQ(Xml::RapidReadStringOr(e.Rapid(), "none", "x"), "x");
    EXPECT_EQ(Xml::ReadString(e.Tiny(), "none"), "");

    // The digits are in the order red, green, blue, alpha, while the number compared has alpha on
    // top: ff 00 00 ff becomes 0xFFFF0000.
    EXPECT_EQ(Xml::ReadColor(e.Tiny(), "red").ToArgb(), 0xFFFF0000u);
    EXPECT_EQ(Xml::RapidReadColor(e.Rapid(), "red").ToArgb(), 0xFFFF0000u);
    EXPECT_EQ(Xml::ReadColor(e.Tiny(), "mix").ToArgb(), Xml::RapidReadColor(e.Rapid(), "mix").ToArgb());
    EXPECT_EQ(Xml::ReadColor(e.Tiny(), "mix").r, 10);

    // Missing elements read as missing attributes.
    EXPECT_FALSE(Xml::HasAttr(nullptr, "name"));
    EXPECT_EQ(Xml::RapidReadIntOr(nullptr, "name", 4), 4);
}

TEST(XmlAttributes, WritersUseTheEngineTexts)
{
    // Built in memory without a document, so what is checked is the attribute text the writers
    // leave in the element.
    Xml::TiXmlElement element("e");
    Xml::WriteFloat(&element, "half", 0.5f);
    Xml::WriteFloat(&element, "neg", -1.25f);
    Xml::WriteIntAsText(&element, "int", -120);
    Xml::WriteBool(&element, "yes", true);
    Xml::WriteBool(&element, "no", false);
    Xml::WriteString(&element, "text", "a<b");
    // Floats are written with six decimals whatever their value. 0.5 and -1.25 are exact in
    // binary, so reading them back loses nothing.
    EXPECT_STREQ(element.Attribute("half"), "0.500000");
    EXPECT_STREQ(element.Attribute("neg"), "-1.250000");
    EXPECT_STREQ(element.Attribute("int"), "-120");
    EXPECT_STREQ(element.Attribute("yes"), "true");
    EXPECT_STREQ(element.Attribute("no"), "false");
    // The element holds the text as given; a character such as < is escaped when the element is
    // printed, not when it is set.
    EXPECT_EQ(Xml::ReadString(&element, "text"), "a<b");
    EXPECT_TRUE(Xml::ReadBool(&element, "yes"));
    EXPECT_FLOAT_EQ(Xml::ReadFloat(&element, "neg"), -1.25f);
}

}  // namespace
