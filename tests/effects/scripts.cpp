// The script class "Effect", the widgets' "AddEffect", and "LoadEffects" /
// "LoadEffectsGroup", from Lua.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "app/LuaRuntime.h"
#include "app/ScriptRegistration.h"
#include "app/bind/Bind.h"
#include "effects_support.h"
#include "foundation/Log.h"
#include "game/app/GameRegistration.h"
#include "gui/Widget.h"
#include "gui/gui_bindings.h"
#include "lauxlib.h"
#include "particles/effects/EffectObserver.h"
#include "particles/effects/EffectsContainer.h"
#include "particles/effects/effects_bindings.h"
#include "support/TempFolder.h"

using effectstest::EmitterOf;

namespace {

// One Lua state serves the whole suite, so globals set by one test remain for the next; the effect
// prototypes are made anew before each test.
class EffectScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Lua_CreateState();
        RegisterGuiScriptClasses(Lua_MainState);
        RegisterEffectScriptClass(Lua_MainState);
        RegisterEffectScriptFunctions(Lua_MainState);
    }
    void SetUp() override { effectstest::MakePrototypes(); }
    // "" on success, else the error text.
    static std::string Run(const std::string& chunk)
    {
        // The lock is recursive, so a chunk that calls into code taking the same lock on this
        // thread does not deadlock.
        std::lock_guard<std::recursive_mutex> lock(Lua_ScriptLock);
        lua_State* L = Lua_MainState;
        if (luaL_dostring(L, chunk.c_str()) == 0)
            return "";
        // The text is copied before the pop, since Lua may free the string once it is off the
        // stack. The chunks passed here return no values, so nothing else is left on it.
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    effectstest::WorkFolder folder_;
};

TEST_F(EffectScripts, FailedLoadsRaiseTheScriptError)
{
    // An unsupported version and a missing file raise the same message with the path the script
    // gave; the search allows for other text around it.
    testsupport::WriteFile("bad.xml", "<Effects version='7'/>");
    EXPECT_NE(Run("LoadEffects('bad.xml')").find("loading effect 'bad.xml' failed"), std::string::npos);
    EXPECT_NE(Run("LoadEffectsGroup('none.xml', 'Menu')").find("loading effect 'none.xml' failed"),
              std::string::npos);
    testsupport::WriteFile("good.xml", "<Effects version='2'><Effect name='Fresh'/></Effects>");
    EXPECT_EQ(Run("LoadEffectsGroup('good.xml', 'Menu')"), "");
    ASSERT_NE(EffectLibrary::Instance().Find("Fresh"), nullptr);
    EXPECT_EQ(EffectLibrary::Instance().Find("Fresh")->group, "Menu");
}

TEST_F(EffectScripts, AddEffectStartsAnEffectTheObserverAdvances)
{
    Core::EffectObserver observer;
    // The maker holds a reference to the local observer, so it is cleared before the observer goes
    // out of scope.
    GUI::SetWidgetEffectsMaker([&observer] { return std::make_unique<EffectsContainer>(observer); });
    {
        GUI::Widget widget("glowing");
        Bind::Module(Lua_MainState).global("glowing", &widget);
        // The handle goes into a script global so that the C++ side can read it back through the
        // globals table.
        ASSERT_EQ(Run("effect = glowing:AddEffect('Glow')"), "");
        ParticleEffect* effect = Bind::cast<ParticleEffect*>(Bind::globals(Lua_MainState)["effect"]);
        ASSERT_NE(effect, nullptr);
        observer.Update(0.5f);
        EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.5f);
        Run("effect = nil; collectgarbage('collect')"); // the handle frees nothing
        EXPECT_EQ(observer.LiveCount(), 1u);
        EXPECT_FLOAT_EQ(EmitterOf(effect).Time(), 0.5f);
    }
    GUI::SetWidgetEffectsMaker(nullptr);
    observer.Update(0.0f);
    EXPECT_EQ(observer.LiveCount(), 0u);
}

TEST_F(EffectScripts, RegistrarsFillTheirSlots)
{
    // The registrar table is shared by the process, so it is emptied before the check and again
    // after it. One slot with a combined name stands for both load functions.
    Core::ClearScriptRegistrars();
    FillGameScriptRegistrars();
    EXPECT_TRUE(Core::HasScriptRegistrar("Effect"));
    EXPECT_TRUE(Core::HasScriptRegistrar("LoadEffects, LoadEffectsGroup"));
    Core::ClearScriptRegistrars();
}

} // namespace
