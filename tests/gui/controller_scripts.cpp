#include "app/TypeRegistration.h"
#include "app/lua_support.h"
#include "foundation/VariableSet.h"
#include "foundation/foundation_bindings.h"
#include "gui/ControllerManager.h"
#include "gui/gui_bindings.h"

#include <memory>
#include <string>

using ::testing::HasSubstr;

namespace {

int alive = 0;
std::string lastSeed;

class Counting : public IController
{
public:
    explicit Counting(VariableSet& variables) : IController(variables.getString("name"))
    {
        ++alive;
        lastSeed = name;
    }
    ~Counting() override { --alive; }
    void Update(float dt) override { time += dt; }
    bool IsFinished() override { return false; }
};

class ControllerScriptTest : public LuaTest
{
protected:
    static void SetUpTestSuite()
    {
        LuaTest::SetUpTestSuite();
        RegisterMessageScriptClasses(Lua_MainState);
        RegisterControllerScriptClasses(Lua_MainState);
        Bind::Module(Lua_MainState).global("kernel", &Core::kernel).global("controlFactory", &Core::controlFactory);
        Core::controlFactory.Register<Counting>("Counting");
    }
    void TearDown() override
    {
        Core::kernel.Clear();
        LuaTest::TearDown();
    }
    std::string LogText() const
    {
        std::string text;
        for (const std::string& line : LogLines())
            text += line + "\n";
        return text;
    }
};

}  // namespace

TEST_F(ControllerScriptTest, CreatedAndAddedControllerRunsUnderTheManager)
{
    Lua_DoString("local v = VariableSet() v:setString('name', 'fromScript')"
                 " c = controlFactory:Create('Counting', v) kernel:addController(c)");
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(lastSeed, "fromScript");
    EXPECT_TRUE(Core::kernel.HasPending());
    Core::kernel.AttachPending();
    EXPECT_EQ(Core::kernel.GetActiveCount(), 1u);
    Core::kernel.KillController("fromScript");
    Core::kernel.Update(0.1f);
    EXPECT_EQ(alive, 0);
}

TEST_F(ControllerScriptTest, UnknownTypeGivesNil)
{
    Lua_DoString("made = controlFactory:Create('NoSuchType', VariableSet()) isNil = (made == nil)");
    EXPECT_TRUE(GlobalAs<bool>("isNil"));
}

TEST_F(ControllerScriptTest, CreatedButNeverAddedIsFreedByClear)
{
    Lua_DoString("orphan = controlFactory:Create('Counting', VariableSet())");
    EXPECT_EQ(alive, 1);
    EXPECT_FALSE(Core::kernel.HasPending());
    Core::kernel.Clear();
    EXPECT_EQ(alive, 0);
}

TEST_F(ControllerScriptTest, AddingNilOrTwiceIsAScriptError)
{
    Lua_DoString("kernel:addController(nil)");
    EXPECT_THAT(LogText(), HasSubstr("addController: no controller"));

    Lua_DoString("c = controlFactory:Create('Counting', VariableSet()) kernel:addController(c)"
                 " kernel:addController(c) secondReturned = true");
    EXPECT_THAT(LogText(), HasSubstr("not waiting to be added"));
    EXPECT_TRUE(Global("secondReturned").is_nil());
    EXPECT_EQ(alive, 1);
}

TEST_F(ControllerScriptTest, AddingAControllerThatIsGoneIsAScriptErrorThatTouchesNothing)
{
    Lua_DoString("c = controlFactory:Create('Counting', VariableSet()) kernel:addController(c)");
    Core::kernel.AttachPending();
    Core::kernel.Clear();
    ASSERT_EQ(alive, 0);

    Lua_DoString("kernel:addController(c) secondReturned = true");
    // The controller is gone: the message names nothing read from it.
    EXPECT_THAT(LogText(), HasSubstr("addController: the controller is not waiting to be added\n"));
    EXPECT_TRUE(Global("secondReturned").is_nil());
    EXPECT_FALSE(Core::kernel.HasPending());
}
