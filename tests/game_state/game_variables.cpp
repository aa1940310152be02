/*
 * Checks a set of named, typed variables from two sides: what reads and writes do in memory, and
 * how the set goes to DataElem elements and back. A read of a missing name adds an entry, so the
 * order of calls in a test decides types and size. EveryKind supplies the set that the round trip
 * compares, and Print turns the written XML into one string for an exact match.
 */
#include "game/state/GameVarSet.h"

#include <gtest/gtest.h>

#include "foundation/XmlDocument.h"

namespace {

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    element.Accept(&printer);
    return printer.Str();
}

TEST(GameVarSet, ReadsOfMissingNamesAddThem)
{
    GameVarSet vars;
    EXPECT_EQ(vars.GetInt("i"), 0);
    EXPECT_EQ(vars.Get("i").type, GameVar::kInt);
    EXPECT_FALSE(vars.GetBool("b"));
    // GetInt gives the new entry its type while GetBool leaves it typeless. Size below counts i,
    // b, d and s.
    EXPECT_EQ(vars.Get("b").type, GameVar::kNone);
    EXPECT_EQ(vars.GetIntOrDef("d", 5), 5);
    EXPECT_EQ(vars.GetIntOrDef("d", 9), 5) << "the default is stored the first time";
    EXPECT_EQ(vars.GetStringOrDef("s", "x"), "x");
    EXPECT_EQ(vars.Size(), 4u);

    // No conversion: a float read as int gives the int slot.
    vars.SetFloat("f", 2.5f);
    EXPECT_EQ(vars.GetInt("f"), 0);
    vars.SetInt("f", 3);
    // SetInt replaced the 2.5, and this read of the wrong type leaves the int 3 in place.
    EXPECT_EQ(vars.GetFloat("f"), 0.0f);
    EXPECT_EQ(vars.GetInt("f"), 3);
}

// One variable of each type, a typeless one, and one that looks temporary.
GameVarSet EveryKind()
{
    GameVarSet vars;
    vars.SetInt("a", -12);
    vars.SetBool("b", true);
    vars.SetFloat("c", 0.5f);
    vars.SetString("d", "text");
    // Reading a missing bool is what makes the typeless entry.
    vars.GetBool("e");
    vars.SetInt("tempo", 2);
    return vars;
}

TEST(GameVarSet, WritesTheDataElemForm)
{
    GameVarSet vars = EveryKind();
    vars.SetInt("temp:hidden", 1);

    TiXmlElement parent("GameInfo");
    vars.WriteXml(&parent);
    EXPECT_EQ(Print(parent),
              "<GameInfo>"
              "<DataElem name=\"a\" type=\"int\" value=\"-12\" />"
              "<DataElem name=\"b\" type=\"bool\" value=\"1\" />"
              "<DataElem name=\"c\" type=\"float\" value=\"0.500000\" />"
              "<DataElem name=\"d\" type=\"string\" value=\"text\" />"
              "<DataElem name=\"e\" />"
              "<DataElem name=\"tempo\" type=\"int\" value=\"2\" />"
              "</GameInfo>");

    GameVarSet back;
    // ReadXml replaces the content; a merge would keep stale and break the equality.
    back.SetInt("stale", 1);
    back.ReadXml(&parent);
    EXPECT_EQ(back, EveryKind());
}

TEST(GameVarSet, ReadsWhatOtherWritersLeave)
{
    TiXmlDocument document;
    document.Parse("<p>"
                   "<DataElem name='t' type='bool' value='true'/>"
                   "<DataElem name='y' type='bool' value='yes'/>"
                   "<DataElem name='f' type='float' value='0.1'/>"
                   "<DataElem name='x' type='vector' value='1'/>"
                   "<DataElem name='n' type='int'/>"
                   "<DataElem name='bare'/>"
                   "<DataElem name='t' type='int' value='4'/>"
                   "</p>");
    GameVarSet vars;
    vars.ReadXml(document.RootElement());
    EXPECT_EQ(vars.Get("t").type, GameVar::kInt) << "a later entry of the same name replaces it";
    EXPECT_EQ(vars.GetInt("t"), 4);
    EXPECT_FALSE(vars.GetBool("y"));
    EXPECT_EQ(vars.GetFloat("f"), 0.1f);
    for (const char* typeless : {"x", "n", "bare"})
        EXPECT_EQ(vars.Get(typeless).type, GameVar::kNone) << typeless;

    // A typeless entry writes back as it was read: its name alone.
    TiXmlElement out("p");
    vars.WriteXml(&out);
    // bare is sixth in the input but comes out first, ahead of f, n, t, x and y, as entries are
    // written in name order.
    const TiXmlElement* bare = out.FirstChildElement();
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->Attribute("name"), "bare");
    EXPECT_EQ(bare->Attribute("type"), nullptr);
}

}  // namespace
