// ParseInt, TextToBool, the UTF-8 character walk, the intrusive count, the
// whole-file RapidXML document, and the float spline's guards as scripts
// reach them.

#include "foundation/RapidFileDocument.h"
#include "foundation/ReferenceCounted.h"
#include "foundation/TextConversion.h"
#include "foundation/Utf8CharIterator.h"
#include "foundation/foundation_bindings.h"

#include "app/bind/Bind.h"
#include "files_fixture.h"

#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

#include <clocale>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using files_test::InTempDir;
using files_test::LogCapture;
using files_test::WriteFile;

void CheckParseInt()
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12ab", 12},       {"ab", 0},          {"  -7", -7},         {"+5", 5},
        {"", 0},            {"-", 0},           {"0x10", 0},          {"3.9", 3},
        {"99999999999999999999", 2147483647},  {"-99999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ParseInt(std::string(c.text)), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseInt(static_cast<const char*>(nullptr)), 0);
}

TEST(SharedHelpers, ParseIntScansLikeDecimalScan) { CheckParseInt(); }

TEST(SharedHelpers, ParseIntIgnoresACommaLocale)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    CheckParseInt();
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(SharedHelpers, TextToBoolTakesOnlyTrue)
{
    EXPECT_TRUE(TextToBool("true"));
    for (const char* text : {"1", "TRUE", "True", "true ", "false", "", "yes"})
        EXPECT_FALSE(TextToBool(text)) << text;
}

std::vector<std::string> Walk(const std::string& text)
{
    std::vector<std::string> chars;
    for (Utf8CharIterator it(text); !it.AtEnd(); it.Next())
        chars.push_back(it.Current());
    return chars;
}

TEST(SharedHelpers, Utf8CharIteratorWalksCharacters)
{
    EXPECT_EQ(Walk("aЖb€"), (std::vector<std::string>{"a", "Ж", "b", "€"}));
    EXPECT_TRUE(Walk("").empty());
    // A byte that starts no sequence is one character of its own; a sequence
    // cut by a plain byte ends before it.
    EXPECT_EQ(Walk("a\xFF" "b"), (std::vector<std::string>{"a", "\xFF", "b"}));
    EXPECT_EQ(Walk("\xD0" "x"), (std::vector<std::string>{"\xD0", "x"}));
    EXPECT_EQ(Walk("\xE2\x82"), (std::vector<std::string>{"\xE2\x82"}));
    Utf8CharIterator end("");
    EXPECT_EQ(end.Current(), "");
    end.Next();
    EXPECT_TRUE(end.AtEnd());
}

class Counted : public ReferenceCounted {
public:
    explicit Counted(std::atomic<int>& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { destroyed_.fetch_add(1); }

private:
    std::atomic<int>& destroyed_;
};

TEST(SharedHelpers, ReleaseReferenceDestroysWithTheLastReference)
{
    std::atomic<int> destroyed{0};
    Counted* null = nullptr;
    ReleaseReference(null);

    for (int round = 0; round < 200; ++round) {
        Counted* shared = new Counted(destroyed);
        shared->AddReference();
        Counted* a = shared;
        Counted* b = shared;
        std::thread first([&a] { ReleaseReference(a); });
        std::thread second([&b] { ReleaseReference(b); });
        first.join();
        second.join();
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(b, nullptr);
        ASSERT_EQ(destroyed.load(), round + 1);
    }

    Counted* kept = new Counted(destroyed);
    kept->AddReference();
    Counted* other = kept;
    ReleaseReference(other);
    EXPECT_EQ(destroyed.load(), 200);
    EXPECT_EQ(kept->ReferenceCount(), 1);
    ReleaseReference(kept);
    EXPECT_EQ(destroyed.load(), 201);
}

TEST(SharedHelpers, RapidFileDocumentReadsSkipsSignatureAndRefusesBadFiles)
{
    InTempDir dir;
    LogCapture log;
    WriteFile("plain.xml", "<?xml version='1.0'?><!-- c --><List a='1'><x/></List>");
    WriteFile("bom.xml", "\xEF\xBB\xBF<Root b='2'/>");
    WriteFile("bad.xml", "<Root><open></Root>");
    WriteFile("empty.xml", "");

    Xml::RapidFileDocument plain("plain.xml");
    ASSERT_TRUE(plain.IsLoaded());
    EXPECT_STREQ(plain.Root()->name(), "List");
    EXPECT_NE(plain.Root()->first_node("x"), nullptr);

    Xml::RapidFileDocument bom("bom.xml");
    ASSERT_TRUE(bom.IsLoaded());
    EXPECT_STREQ(bom.Root()->name(), "Root");
    EXPECT_STREQ(bom.Root()->first_attribute("b")->value(), "2");

    std::unique_ptr<Xml::RapidFileDocument> bad;
    EXPECT_NO_THROW(bad = std::make_unique<Xml::RapidFileDocument>("bad.xml"));
    EXPECT_FALSE(bad->IsLoaded());
    EXPECT_EQ(log.Count("bad.xml: Error while parsing XML-file"), 1);

    EXPECT_FALSE(Xml::RapidFileDocument("missing.xml").IsLoaded());
    EXPECT_FALSE(Xml::RapidFileDocument("empty.xml").IsLoaded());
    EXPECT_EQ(log.Count("Error while parsing XML-file"), 1);
}

TEST(SharedHelpers, ScriptSplineOutsideItsSectorsGivesZero)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    Bind::open(L);
    RegisterValueScriptClasses(L);
    const char* chunk =
        "local s = Spline()\n"
        "empty = s:getFrame(0, 0.5)\n"
        "s:addKey(1) s:addKey(5) s:addKey(2)\n"
        "s:CalculateGradient(false)\n"
        "far = s:getFrame(99, 0.5)\n"
        "below = s:getGradient(-1, 0.5)\n"
        "inside = s:getFrame(1, 0)\n";
    ASSERT_EQ(luaL_dostring(L, chunk), 0) << lua_tostring(L, -1);
    const auto number = [L](const char* name) {
        lua_getglobal(L, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    };
    EXPECT_EQ(number("empty"), 0.0);
    EXPECT_EQ(number("far"), 0.0);
    EXPECT_EQ(number("below"), 0.0);
    EXPECT_EQ(number("inside"), 5.0);
    lua_close(L);
}

}  // namespace
