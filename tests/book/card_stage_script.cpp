// The book's "OnInitMiniGame" call with the message of a card's game stage,
// through the game's script interpreter.

#include "app/LuaMessageCall.h"
#include "app/lua_support.h"
#include "foundation/Message.h"
#include "foundation/foundation_bindings.h"
#include "game/book/CardStage.h"

namespace {

class CardStageScript : public LuaTest {
protected:
    // Runs once for the suite, not for each test. The base set-up comes first because the
    // registration works on Lua_MainState.
    static void SetUpTestSuite()
    {
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
    }
};

}  // namespace

TEST_F(CardStageScript, OnInitMiniGameHearsTheStageAndGivesTheIntroTime)
{
    // The script joins the three message fields into one global, so a single comparison checks
    // them all, and 1.5 is exact in a float.
    Lua_DoString("function OnInitMiniGame(m) heard = m:getPublisher() .. ':' .. m:getData() .. ':' .. "
                 "m:getIntegerParam() return 1.5 end");
    EXPECT_FLOAT_EQ(CallLuaOnInitMiniGame(MakeInitMiniGameMessage(CardStage::RIDDLES, 3)), 1.5f);
    EXPECT_EQ(GlobalAs<std::string>("heard"), "OnInitMiniGame:riddles:3");
    // Another kind and index must replace the text of the first call, which shows that nothing is
    // carried over.
    EXPECT_FLOAT_EQ(CallLuaOnInitMiniGame(MakeInitMiniGameMessage(CardStage::SPOT_THE_DIFFERENCE, 15)), 1.5f);
    EXPECT_EQ(GlobalAs<std::string>("heard"), "OnInitMiniGame:difference:15");
    EXPECT_THAT(LogLines(), ::testing::IsEmpty());
}
