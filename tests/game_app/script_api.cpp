// The script API as the game registers it: value classes, maths, the game's
// free functions and "gameInfo", driven from Lua on a fresh interpreter.

#include "MM/Manager.h"
#include "app/LuaRuntime.h"
#include "app/LuaThread.h"
#include "app/LuaThreadManager.h"
#include "app/SystemInfo.h"
#include "app/TimeMachine.h"
#include "app/TypeRegistration.h"
#include "app/bind/Bind.h"
#include "foundation/Color.h"
#include "foundation/FPoint.h"
#include "foundation/IPoint.h"
#include "foundation/Message.h"
#include "foundation/PackedTextures.h"
#include "foundation/SplinePath.h"
#include "foundation/Timer.h"
#include "foundation/VariableSet.h"
#include "foundation/Vector3.h"
#include "game/app/FaerieSeams.h"
#include "game/app/MyApplication.h"
#include "game/app/game_bindings.h"
#include "game/decorations/MorphMap.h"
#include "game/faerie/Faerie.h"
#include "particles/MorphSeam.h"
#include "game/state/GameInfo.h"
#include "gui/GUIManager.h"
#include "gui/Widget.h"
#include "gui/ControllerManager.h"
#include "gui/IController.h"
#include "gui/LayerSet.h"
#include "gui/Layer.h"
#include "gui/LayeredAnimation.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "gui/widget_support.h"
#include "scenegraph/cloth/SpringMesh.h"
#include "support/TarBuilder.h"

#include "lauxlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Proves what Lua scripts see of the game by running chunks on an interpreter made anew for each
// fixture test. A chunk checks itself with assert and its error text comes back through Run, where
// an empty string is expected; the C++ side then compares the application, the profile, the log or
// the engine's globals. Several of those globals outlive a test, so tests that change them put
// them back. The last part looks up a long list of script names in the interpreter and in the
// tables of the bound classes.
std::atomic<std::int64_t> fakeTicks{0};
// A plain function, since the timer is handed its address together with a tick rate. Time stands
// still until a test writes to fakeTicks, which makes the elapsed seconds exact.
std::int64_t FakeCounter() { return fakeTicks.load(); }

// Builds the profile, the application and a Lua state with the script API registered, on top of
// the layer fixture. Application and profile sit in pointers so that teardown, or a test, can end
// them at a chosen moment.
class ScriptApi : public guitest::LayerFileTest {
protected:
    void SetUp() override
    {
        LayerFileTest::SetUp();
        // The sound commands reach the sound system: a device that needs no output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The profile comes first because the application is constructed from a reference to it,
        // and its save folder is the test's own directory, so player data written here stays out
        // of a real profile.
        gameInfo_ = std::make_unique<GameInfo>();
        gameInfo_->SetSaveFolder(dir_.Path());
        InstallFaerieFactory();
        app_ = std::make_unique<MyApplication>(*gameInfo_, false);
        app_->SetSaveTextureInfo(false);
        Lua_CreateState();
        // Has to follow Lua_CreateState, which sets the main state, and both have to come before
        // the registration, which needs a state to register into.
        L = Lua_MainState;
        app_->RegisterScriptApi();
        Core::messageManager.ClearAll();
    }
    void TearDown() override
    {
        // Takes away the fake counter the stopwatch test installs, so that the next test does not
        // run on frozen time.
        Timer::SetCounter(nullptr, 0);
        Core::messageManager.ClearAll();
        Core::screen.PopAllLayers();
        // The application goes before the profile it refers to. The Lua state is closed only after
        // both of them and the layers, so whatever they still hold in it can be released.
        app_.reset();
        gameInfo_.reset();
        LayerFileTest::TearDown();
        lua_close(L);
        // Both globals would otherwise keep pointing at the closed state.
        Lua_MainState = Lua_CurrentState = nullptr;
    }

    // "" on success, else the error text.
    std::string Run(const std::string& chunk)
    {
        // The call gives nonzero both for a chunk that does not compile and for one that fails
        // while running, a failed assert included. The message is copied before the pop, because
        // Lua may free the string once it has left the stack, and the pop leaves the stack as it
        // was.
        if (luaL_dostring(L, chunk.c_str()) == 0) return "";
        std::string error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return error;
    }

    // The log's markup of one line of that colour.
    static std::string Line(const std::string& color, const std::string& text)
    {
        return "Color = " + color + " Face = Verdana>" + text + "</Font>";
    }

    lua_State* L = nullptr;
    std::unique_ptr<GameInfo> gameInfo_;
    std::unique_ptr<MyApplication> app_;
};

// The chunk tells aliasing from copying by writing through one name and reading through another:
// after Add, same.x = 9 must show in p.x, while sum.x = 100 must leave a.x at 5. FPoint has to
// take three argument forms: two numbers, an IPoint and another FPoint.
TEST_F(ScriptApi, PointsAddInPlaceAndTheirOperatorsMakeNewObjects)
{
    EXPECT_EQ(Run(R"(
        local p = IPoint(1, 2)
        local same = p:Add(IPoint(3, 4))
        assert(p.x == 4 and p.y == 6, 'Add changes the point')
        same.x = 9
        assert(p.x == 9, 'Add returns the point itself')

        local a = IPoint(5, 7)
        local sum, difference = a + IPoint(1, 1), a - IPoint(2, 3)
        assert(sum.x == 6 and sum.y == 8 and difference.x == 3 and difference.y == 4)
        sum.x = 100
        assert(a.x == 5, '+ builds a new point')

        local f1, f2, f3 = FPoint(1.5, -2), FPoint(IPoint(3, 4)), FPoint(FPoint(0.25, 8))
        assert(f1.x == 1.5 and f1.y == -2 and f2.x == 3 and f2.y == 4 and f3.x == 0.25 and f3.y == 8)
        local copied = FPoint(f1)
        copied.x = 0
        assert(f1.x == 1.5, 'the copy is its own object')
    )"), "");
}

// The numbers form a 3-4-5 triangle: b - a is (3, 4, 0), so distance and length are exactly 5 and
// can be compared without a tolerance. Normalized it is (0.6, 0.8, 0), which binary floats cannot
// hold exactly, hence the 1e-6.
TEST_F(ScriptApi, Vector3OperatorsNormalizeDistanceAndLength)
{
    EXPECT_EQ(Run(R"(
        local a, b = Vector3(1, 2, 3), Vector3(4, 6, 3)
        local s, d = a + b, b - a
        assert(s.x == 5 and s.y == 8 and s.z == 6)
        assert(d.x == 3 and d.y == 4 and d.z == 0)
        local m, q = a * 2, b / 2
        assert(m.x == 2 and m.y == 4 and m.z == 6 and q.x == 2 and q.y == 3 and q.z == 1.5)
        assert(a.x == 1 and b.x == 4, 'the operands stay as they were')
        assert(a:Distance(b) == 5 and d:Length() == 5)

        local n = d:Normalize()
        assert(math.abs(d.x - 0.6) < 1e-6 and math.abs(d.y - 0.8) < 1e-6, 'Normalize works in place')
        n.z = 7
        assert(d.z == 7, 'Normalize returns the vector itself')
        local c = Vector3(d)
        c.x = 42
        assert(d.x ~= 42)
    )"), "");
}

TEST_F(ScriptApi, ColorsAndSplines)
{
    // Keys 0, 10 and 20 make two sectors, one fewer than the keys, which is why a cleared spline
    // reports -1. The global parameter runs from 0 to 1 over the whole path, so 0.5 falls on the
    // inner key and 0.25 halfway through the first sector, at 5. The inner gradient is (20 - 0) /
    // 2 = 10. getFrame takes a sector and a local position, so (1, 0) is the start of the second
    // sector.
    EXPECT_EQ(Run(R"(
        local c = Color(10, 20, 30)
        assert(c.r == 10 and c.g == 20 and c.b == 30 and c.a == 255, 'three components are opaque')
        local d = Color(1, 2, 3, 4)
        d.g = 200
        assert(d.a == 4 and d.g == 200)
        local bright = Color(300, -5, 128)
        assert(bright.r == 255 and bright.g == 0, 'components saturate')

        local s = Spline()
        s:addKey(0) s:addKey(10) s:addKey(20)
        assert(s:getSectors() == 2)
        s:CalculateGradient(false)
        assert(s:getGlobalFrame(0) == 0 and s:getGlobalFrame(1) == 20)
        assert(math.abs(s:getGlobalFrame(0.5) - 10) < 1e-5 and math.abs(s:getGlobalFrame(0.25) - 5) < 1e-5)
        assert(math.abs(s:getGradient(0, 1) - 10) < 1e-5, 'the inner key gets the halfway gradient')
        assert(s:getFrame(1, 0) == 10)
        s:Clear()
        assert(s:getSectors() == -1)
    )"), "");
    // The script's colour is a value the engine reads back.
    ASSERT_EQ(Run("picked = Color(9, 8, 7)"), "");
    // Crosses the border the other way: the object made by the script is cast back to the C++
    // type. The script gave no alpha, so the comparison also pins the default of 255.
    EXPECT_EQ(Bind::cast<Color>(Bind::globals(L)["picked"]).ToArgb(), Color(9, 8, 7, 255).ToArgb());
}

// getPeriod keeps the sign of its first argument, as -7 over 3 gives -1, and returns the value
// itself for a period of 0. lerp clamps its fraction, so 1.5 yields the upper end and -1 the lower
// one.
TEST_F(ScriptApi, MathsFunctions)
{
    // ease speeds up over the first fraction and slows down over the last, with a top speed of 1 /
    // (1 - (in + out) / 2). For 0.3 and 0.3 that is about 1.4286, so at t = 0.15 the result is
    // 1.4286 * 0.0225 / 0.6, or 0.0536, and t = 0.85 mirrors it at 0.9464. With 0 and 0.5 the
    // speed is 4/3, so t = 0.25 gives 1/3. Fractions of 0.8 and 0.8 overlap and must act as 0.5
    // and 0.5.
    EXPECT_EQ(Run(R"(
        local function near(a, b) return math.abs(a - b) < 1e-4 end
        assert(getPeriod(-7, 3) == -1 and getPeriod(7.5, 2) == 1.5 and getPeriod(3, 0) == 3)
        assert(lerp(2, 4, 1.5) == 4 and lerp(2, 4, -1) == 2 and lerp(2, 4, 0.25) == 2.5)

        assert(near(ease(0.15, 0.3, 0.3), 0.0536) and near(ease(0.5, 0.3, 0.3), 0.5))
        assert(near(ease(0.85, 0.3, 0.3), 0.9464) and ease(1, 0.3, 0.3) == 1)
        assert(ease(0.5, 0, 0) == 0.5)
        for _, t in ipairs({0, 0.1, 0.25, 0.5, 0.7, 0.95, 1}) do
            assert(ease(t, 0.8, 0.8) == ease(t, 0.5, 0.5), 'in = out = 0.8 is 0.5, 0.5 at ' .. t)
            assert(near(ease(t, 0, 0), t), 'no fractions leave t as it is')
        end
        -- Full speed from the start, slowing down over the second half.
        assert(near(ease(0.25, 0, 0.5), 1 / 3) and near(ease(0.75, 0, 0.5), 1 - (1 / 1.5) * 0.0625 / 0.5))
        -- The two ends where the formula would divide by zero.
        assert(ease(2, 0.5, 0) == 1 and ease(-1, 0, 0.5) == 0)
    )"), "");
}

TEST(MemSize, TheWorkingSetIsWrittenInMegabytesAndPaddedKilobytes)
{
    // 12345678 bytes are 12056 whole kilobytes, that is 11 * 1024 + 792. The next case is 1025
    // kilobytes, one megabyte and 1, and shows the padding to three digits; without it the text
    // would read as 1 1K.
    EXPECT_EQ(Core::UsedMemoryText(12345678), "Used memory: 11 792K");
    EXPECT_EQ(Core::UsedMemoryText(1050000), "Used memory: 1 001K");
    EXPECT_EQ(Core::UsedMemoryText(0), "Used memory: 0 000K");
    EXPECT_GT(Core::WorkingSetBytes(), 1024u * 1024u);
}

// Compares the cached reading with a fresh one after the process has grown by a known amount, so a
// cache that is not used would show up as a difference.
TEST(MemSize, TheOverlaysReadingIsKeptForASecond)
{
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t first = Core::RecentWorkingSetBytes();
    EXPECT_GT(first, 1024u * 1024u);
    // 64 MiB more resident: a fresh reading would differ.
    std::vector<char> touched(64u << 20, 1);
    const std::uint64_t second = Core::RecentWorkingSetBytes();
    // On a slow machine the second may be over before the second reading, and then a new value is
    // right, so equality is demanded only while less than a second has passed.
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1))
        EXPECT_EQ(second, first);
    // Filling the vector with ones writes to its pages and makes them resident. Only half of the
    // 64 MiB is demanded, which leaves room for memory the process gives back meanwhile, and the
    // failure message reads an element, so the vector is still in use here.
    EXPECT_GT(Core::WorkingSetBytes(), first + (32u << 20)) << touched[touched.size() / 2];
}

TEST_F(ScriptApi, GetMemSizeLogsTheMemoryAndTheStopwatchItsSeconds)
{
    ASSERT_EQ(Run("GetMemSize()"), "");
    EXPECT_EQ(LogCount("Used memory: "), 1);
    EXPECT_EQ(LogCount("Video memory: "), 1);

    // At the steady clock's rate, so a stopwatch made before reads it the same.
    constexpr std::int64_t kTicks = 1000000000;
    Timer::SetCounter(&FakeCounter, kTicks);
    // The start is a tick count other than zero, so the expected text holds only if the stopwatch
    // subtracts its starting point: 5 seconds at the start and 6.5 at the reading give 1.5.
    fakeTicks = 5 * kTicks;
    ASSERT_EQ(Run("StartTimer()"), "");
    fakeTicks += kTicks + kTicks / 2;
    ASSERT_EQ(Run("GetTime('Loading took ') Log_WriteMessage('<b>hello</b>')"), "");
    EXPECT_EQ(LogCount(Line("green", "Loading took 1.5")), 1);
    // The log is written as markup, so angle brackets in a script's text must arrive escaped;
    // otherwise the message would turn into formatting.
    EXPECT_EQ(LogCount(Line("blue", "&lt;b&gt;hello&lt;/b&gt;")), 1);
    // The product stays near 1.2e17, well inside 64 bits. Elapsed time is 123456.789 seconds,
    // written with six significant digits as 123457. It counts from StartTimer: had the earlier
    // GetTime restarted the watch, 1.5 seconds would be missing and the text would be 123455.
    fakeTicks = 5 * kTicks + 123456789 * kTicks / 1000;
    ASSERT_EQ(Run("GetTime('t=')"), "");
    EXPECT_EQ(LogCount(Line("green", "t=123457")), 1);
}

// Random draws from a named bag without putting numbers back, so a range is used up before any of
// it repeats. The checks rely on that rule and on no seed, which is why they compare sets and
// neighbours instead of fixed sequences.
TEST_F(ScriptApi, RandomBags)
{
    // Goes through the global function by name, as a script would, and turns the Lua result into
    // an int.
    auto draw = [this](const std::string& bag, int low, int high) {
        return Bind::call_function<int>(L, "Random", bag, low, high);
    };
    // One draw for each number from low to high, both included, which empties a fresh bag exactly
    // once. The result is a full pass only if the bag stands at a pass boundary when this is
    // called.
    auto pass = [&](const std::string& bag, int low, int high) {
        std::vector<int> numbers;
        for (int k = low; k <= high; ++k) numbers.push_back(draw(bag, low, high));
        return numbers;
    };
    // Takes its argument by value, so the caller's vector keeps the order of the draws, which the
    // neighbour check still needs.
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };

    // The cases run one after another on the same interpreter, so bags persist between them; every
    // case uses bag names of its own to start from an empty bag.
    const struct Case {
        const char* what;
        std::function<void()> check;
    } cases[] = {
        {"each pass is a permutation and does not begin with the number that ended the last",
         [&] {
             std::vector<int> previous = pass("three", 1, 3);
             // With independent shuffles of three numbers a pass would begin with the last number
             // one time in three. Forty rounds would then go by without a clash with a chance of
             // (2/3)^40, about 1 in 11 million, so the loop practically cannot succeed by luck.
             for (int round = 0; round < 40; ++round) {
                 const std::vector<int> next = pass("three", 1, 3);
                 EXPECT_EQ(sorted(next), (std::vector<int>{1, 2, 3}));
                 EXPECT_NE(next.front(), previous.back());
                 previous = next;
             }
         }},
        {"a range of one number", [&] {
             // With a single number the rule against repeating across passes cannot be met, so the
             // draw must give 7 again and must not search for another number forever.
             for (int k = 0; k < 5; ++k) EXPECT_EQ(draw("one", 7, 7), 7);
         }},
        {"high below low is low .. low", [&] {
             // The reversed range 4 .. 2 collapses to its low end, so the only possible answer is
             // 4.
             for (int k = 0; k < 5; ++k) EXPECT_EQ(draw("upside", 4, 2), 4);
         }},
        {"a new range refills the bag once a number outside it comes up",
         [&] {
             // After this draw the bag still belongs to 1 .. 3. Its numbers all lie outside 10 ..
             // 12, so the next draw has to discard them, and the thirty draws then cover ten
             // passes of the new range.
             draw("moved", 1, 3);
             for (int k = 0; k < 30; ++k) {
                 const int v = draw("moved", 10, 12);
                 EXPECT_TRUE(v >= 10 && v <= 12) << v;
             }
             // A number of the old pass that is inside the new range still
             // comes up; then the new range's passes follow.
             draw("grown", 5, 5);
             // The bag of 5 .. 5 already has its next 5 waiting after the draw above. That 5 also
             // lies in 1 .. 6, so it is handed out first, and only the six draws after it form a
             // complete pass.
             EXPECT_EQ(draw("grown", 1, 6), 5);
             EXPECT_EQ(sorted(pass("grown", 1, 6)), (std::vector<int>{1, 2, 3, 4, 5, 6}));
         }},
        {"bags are kept apart by name", [&] {
             const int first = draw("a", 1, 2);
             draw("b", 1, 2);
             // The second number of a two-number pass is the one not yet drawn. With one shared
             // bag, b would take that number, the next pass could not begin with it, and a would
             // get its first number again, so the check would fail.
             EXPECT_NE(draw("a", 1, 2), first);
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure inside the lambda, whose own line would not
        // tell which of the cases was running.
        SCOPED_TRACE(c.what);
        c.check();
    }
}

TEST_F(ScriptApi, MessagesToLayersAndTheScreen)
{
    // The target layer does not exist, yet the message is queued with that name: putting a message
    // does not look the layer up.
    ASSERT_EQ(Run("putMessageToLayer(Message('Pause', 'now', 3), 'NotLoaded')"), "");
    ASSERT_EQ(Core::messageManager.GetMainCount(), 1u);
    const Message queued = Core::messageManager.PopMessage();
    EXPECT_EQ(queued.getTargetLayer(), "NotLoaded");
    EXPECT_EQ(queued.getPublisher(), "Pause");
    EXPECT_EQ(queued.getData(), "now");
    EXPECT_EQ(queued.getIntegerParam(), 3);
    // The target is written to the queued message and not to the script's object, so m keeps an
    // empty target and can be sent again elsewhere. This message is left in the queue for the
    // fixture's teardown to clear.
    ASSERT_EQ(Run("local m = Message('x') putMessageToLayer(m, 'Menu') assert(m:getTargetLayer() == '')"), "");

    WriteFile("layers.xml", "<Layers><Layer name='Menu'/><Layer name='Hud'/></Layers>");
    Core::gui.LoadLayers("layers.xml");
    Core::screen.pushLayer("Menu");
    // Three states are told apart: on the screen, loaded but not pushed, and unknown. An unknown
    // name answers false and raises no error. For the first two, the free function and the method
    // of Screen must agree.
    EXPECT_EQ(Run(R"(
        assert(isLayerOnScreen('Menu') and Screen:isLayerOnScreen('Menu'))
        assert(not isLayerOnScreen('Hud') and not Screen:isLayerOnScreen('Hud'))
        assert(not isLayerOnScreen('Missing'))
    )"), "");
}

TEST_F(ScriptApi, FilesAndTheApplicationsValues)
{
    const std::string tar = testsupport::MakeTar({{"packed/entry.txt", "in the pack"}});
    WriteFile("scripts.tar", tar);
    // Once the archive is mounted, its entries are found by the path they have inside it, although
    // no such file lies on the disk; the loose file covers the other way to a true answer.
    ASSERT_TRUE(PackedTextures::Instance().MountTar(dir_ / "scripts.tar", 1));
    WriteFile("loose.txt", "on disk");
    EXPECT_EQ(Run(R"(
        assert(FileExists('packed/entry.txt'), 'a pack entry')
        assert(FileExists('loose.txt'), 'a disk file')
        assert(not FileExists('missing.txt'))
    )"), "");

    app_->SetSize(1024, 768);
    // One update from a new application makes the game time equal to the step. 2.5 has an exact
    // binary form, so the script can compare it with ==.
    app_->Update(2.5f);
    EXPECT_EQ(Run("assert(GetContentWidth() == 1024 and GetContentHeight() == 768 and GetGameTime() == 2.5)"), "");
}

TEST_F(ScriptApi, ClothGravityAndDefaultWind)
{
    // Starts from a wind that is neither zero nor the new default, so the last check shows that
    // setting the default also replaces the wind blowing now.
    ClothWind = math::Vector3(9, 9, 9);
    EXPECT_EQ(Run("Clothes_SetGravity(Vector3(0, -2, 0)) Clothes_SetDefaultWind(Vector3(1.5, 0, -1))"), "");
    EXPECT_EQ(ClothGravity, math::Vector3(0, -2, 0));
    EXPECT_EQ(ClothDefaultWind, math::Vector3(1.5f, 0, -1));
    EXPECT_EQ(ClothWind, math::Vector3(1.5f, 0, -1));
    // Gravity and default wind are globals that outlive the fixture, so they are set back to zero
    // for the cloth of later tests.
    SetClothGravity(math::Vector3());
    SetClothDefaultWind(math::Vector3());
}

TEST_F(ScriptApi, GameInfoThroughItsGlobal)
{
    // These three values are set from C++ to something other than what a broken binding would
    // likely return. The save flag starts as true so that NotSaveGFX has something to switch off,
    // which is checked after the chunk.
    gameInfo_->SetPremium(true);
    app_->SetLayerOffset(IPoint(133, 4));
    app_->SetSaveTextureInfo(true);
    // Players are indexed from 0 in the order they were added, so index 1 is Bert, and an index
    // past the end gives an empty name. A name that exists already is refused with false. In
    // getProperty and setProperty the prefix picks the store and is cut off: local:Nick is the
    // same variable as GetLocalString('Nick'). setBool takes no prefix and writes the global
    // store, as the Flag checks show.
    EXPECT_EQ(Run(R"(
        local g = gameInfo
        assert(g:NoPlayers() and g:getNumberOfPlayers() == 0)
        assert(g:AddNewPlayer('Anna') and not g:AddNewPlayer('Anna') and g:AddNewPlayer('Bert'))
        g:setActivePlayer('Anna')
        assert(g:getName() == 'Anna' and g:getPlayerName(1) == 'Bert' and g:getPlayerName(5) == '')
        assert(g:isPlayerExist('Bert') and not g:NoPlayers() and g:getNumberOfPlayers() == 2)
        g:DeletePlayer('Bert')
        assert(not g:isPlayerExist('Bert'))

        g:setMusicVolume(0.25) g:setSoundVolume(0.75)
        assert(g:getMusicVolume() == 0.25 and g:getSoundVolume() == 0.75)
        assert(not g:isRelaxModeEnabled() and not g:isFullScreen() and not g:isCustomCursor())
        g:setRelaxModeEnabled(true) g:setFullScreen(true) g:setCustomCursor(true)
        assert(g:isRelaxModeEnabled() and g:isFullScreen() and g:isCustomCursor())

        assert(not g:IsHintShowed('Swap'))
        g:showHint('Swap')
        assert(g:IsHintShowed('Swap'))
        g:ClearHint('Swap')
        assert(not g:IsHintShowed('Swap'))

        assert(not g:IsIntroShown())
        g:IntroSetShown()
        assert(g:IsIntroShown())
        g:SetMode('book')
        assert(g:GetMode() == 'book' and not g:IsDeveloperMode())
        assert(g:IsPremium() and not g:IsChallenges())
        local offset = g:GetScreeenOffset()
        assert(offset.x == 133 and offset.y == 4)
        g:NotSaveGFX()

        g:SetLocalInt('Score', 12) g:SetLocalBool('Seen', true)
        g:SetLocalFloat('Speed', 1.5) g:SetLocalString('Pet', 'cat')
        assert(g:GetLocalInt('Score') == 12 and g:GetLocalBool('Seen') and g:GetLocalFloat('Speed') == 1.5)
        assert(g:GetLocalString('Pet') == 'cat')
        assert(g:GetLocalIntOrDef('Unset', 5) == 5 and g:GetLocalBoolOrDef('Unset2', true))

        g:SetGlobalInt('Runs', 3) g:SetGlobalBool('Flag', true)
        g:SetGlobalFloat('Gamma', 0.5) g:SetGlobalString('Last', 'Anna')
        assert(g:GetGlobalInt('Runs') == 3 and g:GetGlobalBool('Flag') and g:GetGlobalFloat('Gamma') == 0.5)
        assert(g:GetGlobalString('Last') == 'Anna')
        g:setBool('Flag', false)
        assert(not g:GetGlobalBool('Flag'))

        assert(g:getProperty('global:Unset', 'fallback') == 'fallback')
        g:setProperty('global:Color', 'red')
        assert(g:getProperty('global:Color', '') == 'red')
        g:setProperty('local:Nick', 'An')
        assert(g:getProperty('local:Nick', '') == 'An' and g:GetLocalString('Nick') == 'An')
    )"), "");
    // From here the C++ side reads what the script wrote, so a binding that merely kept its values
    // in Lua would be caught.
    EXPECT_FALSE(app_->GetSaveTextureInfo());
    EXPECT_EQ(gameInfo_->GetLocalInt("Score"), 12);
    EXPECT_EQ(gameInfo_->GetGlobalString("Last"), "Anna");
}

// Answers the query of the layered animation: the scene it shows.
class SceneAnswer : public GUI::Widget {
public:
    SceneAnswer(const std::string& name, TiXmlElement* xml) : Widget(name, xml) {}
    Message QueryState(const Message& message) override
    {
        // Counts any query, also those passed on to the base class, so a test can tell that nobody
        // asked at all.
        ++queries;
        return message.is("GetCurrentScene") ? Message("SceneNumber", scene) : Widget::QueryState(message);
    }
    // The factory creates the widget while layers load, so a test sets the answer and reads the
    // count through statics without finding the instance. They keep their values between tests; a
    // test that relies on the count sets it to 0 first.
    static inline int scene = 0;
    static inline int queries = 0;
};

TEST_F(ScriptApi, GameInfoProgressMenusAndCommands)
{
    // Has to come before LoadLayers, which builds the widgets by the element names in the XML.
    Core::widgetFactory.Register<SceneAnswer>("SceneAnswer");
    WriteFile("layers.xml", "<Layers>"
                            "<Layer name='QuestLayer'><Controls><Probe name='QuestWidgetName'/></Controls></Layer>"
                            "<Layer name='Mult'><Controls><SceneAnswer name='Mult'/></Controls></Layer>"
                            "<Layer name='MainMenu'/><Layer name='BookLayer'/><Layer name='GameLayer'/>"
                            "</Layers>");
    Core::gui.LoadLayers("layers.xml");
    int summaries = 0;
    // The hook belongs to the class and not to one profile, and the lambda refers to a local of
    // this test. It therefore has to be removed before the test returns.
    GameInfo::SetStatisticsSummaryHook([&] { ++summaries; });
    // Levels are capped: 70 becomes 64 on the normal path and 40 becomes 32 in the extras, and
    // switching to the extras starts at level 0. ResetAllProgress returns to the start of the path
    // but keeps variables such as Score. MenuInGameExit leaves the menu on the screen; only
    // PopMenuInGame takes it down.
    ASSERT_EQ(Run(R"(
        local g = gameInfo
        assert(g:stripSlashesFromPlayerName('a/b\\c') == 'abc')
        assert(g:stripSlashesFromPlayerName('//\\/') == '')
        g:AddNewPlayer('Anna')

        -- the path
        assert(g:GetLevel() == 0 and g:IsQuest() and not g:IsMinigame() and not g:IsGameOver())
        g:SetLevel(70)
        assert(g:GetLevel() == 64)
        g:DebugSetMinigame(true)
        assert(g:IsMinigame() == true, 'a truth value, not a number')
        g:SetExtras(true)
        assert(g:IsExtras() and g:IsGameOver() and g:GetLevel() == 0)
        g:SetLevel(40)
        assert(g:GetLevel() == 32)
        g:SetExtras(false)
        g:SetLocalInt('Score', 40)
        g:ResetAllProgress()
        assert(g:GetLevel() == 0 and g:IsQuest() and not g:IsMinigame() and g:GetLocalInt('Score') == 40)

        -- the in-game menu: no faerie layer is loaded
        assert(not g:MenuInGameOnScreen())
        g:PushMenuInGame()
        assert(g:MenuInGameOnScreen())
        g:MenuInGameExit()
        assert(g:MenuInGameOnScreen())
        g:PopMenuInGame()
        assert(not g:MenuInGameOnScreen())

        -- developer switches
        g:StatisticsEnable(true)
        g:ProcessLogs()
        g:ToggleDebugScreen() g:ToggleDebugScreen()
    )"), "");
    EXPECT_TRUE(gameInfo_->IsStatisticsEnabled());
    EXPECT_EQ(summaries, 1);
    // The debug screen steps through modes 0, 1 and 2 and then wraps round, so two toggles end at
    // 2 and the third returns to 0.
    EXPECT_EQ(gameInfo_->GetDebugScreenMode(), 2);
    ASSERT_EQ(Run("gameInfo:ToggleDebugScreen()"), "");
    EXPECT_EQ(gameInfo_->GetDebugScreenMode(), 0) << "three toggles come back";
    // The faerie layer is missing on purpose here. Its absence is logged twice over opening,
    // leaving and closing the menu, and the menu still works.
    EXPECT_EQ(LogCount("Слой FaerieLayer не найден!"), 2);
    // Opening the menu pauses the quest widget and closing it lets it continue, once each. The
    // exact list also rules out a second Pause or Continue from the exit call.
    EXPECT_EQ(guitest::Events().Take(),
              (std::vector<std::string>{"made QuestWidgetName", "QuestWidgetName got Pause ",
                                        "QuestWidgetName got Continue "}));
    GameInfo::SetStatisticsSummaryHook(nullptr);
    // Without a hook the call must still succeed and simply do nothing, so the count stays at 1.
    ASSERT_EQ(Run("gameInfo:ProcessLogs()"), "");
    EXPECT_EQ(summaries, 1);

    // The current screen: the first of its list on the screen decides.
    const struct {
        // Layers are pushed in this order, the last one on top. The answer follows a fixed ranking
        // and not the stacking: QuestLayer wins over BookLayer although it lies below it. A layer
        // outside the ranking, such as Mult, gives an empty name, as does an empty screen.
        std::vector<const char*> layers;
        const char* screen;
    } screens[] = {
        {{}, ""}, {{"BookLayer", "MainMenu"}, "MainMenu"}, {{"BookLayer"}, "Book"},
        {{"QuestLayer", "BookLayer"}, "ISpy"}, {{"MainMenu", "GameLayer"}, "Game"}, {{"Mult"}, ""},
    };
    // call_function reaches a global function by its name, so the method is wrapped in one to get
    // its string back into C++.
    ASSERT_EQ(Run("function GetScreenName() return gameInfo:getCurrentScreen() end"), "");
    for (const auto& c : screens) {
        // Each row starts from an empty screen; otherwise a layer of the row before could outrank
        // the ones under test.
        Core::screen.PopAllLayers();
        for (const char* layer : c.layers)
            Core::screen.pushLayer(layer);
        EXPECT_EQ(Bind::call_function<std::string>(L, "GetScreenName"), c.screen) << c.layers.size();
    }
}

TEST_F(ScriptApi, GameInfoDoCommand)
{
    // Commands match exactly. The first loop sends an empty string, wrong capitals, a trailing
    // space and an unknown word, and none of them may change anything or raise an error. The right
    // spelling then clears the hint together with its counter, CountSwap. ResetProgressAfterWin
    // takes the level back to 0 and keeps the score.
    ASSERT_EQ(Run(R"(
        local g = gameInfo
        g:AddNewPlayer('Anna')
        g:showHint('Swap') g:SetLocalInt('CountSwap', 2) g:SetLocalInt('Score', 70) g:SetLevel(20)
        g:SetLocalInt('CompleteISpyLevels', 3)
        for _, command in ipairs({'', 'clearshowedhints', 'ClearShowedHints ', 'Unknown', 'resetISpyProgress'}) do
            g:DoCommand(command)
        end
        assert(g:IsHintShowed('Swap') and g:GetLocalInt('CountSwap') == 2 and g:GetLevel() == 20)
        assert(g:GetLocalInt('CompleteISpyLevels') == 3)

        g:DoCommand('ClearShowedHints')
        assert(not g:IsHintShowed('Swap') and g:GetLocalInt('CountSwap') == 0)
        g:DoCommand('ResetISpyProgress')
        assert(g:GetLocalInt('CompleteISpyLevels') == 0)
        g:DoCommand('ResetProgressAfterWin')
        assert(g:GetLevel() == 0 and g:IsQuest() and g:GetLocalInt('Score') == 70)

        g:setSoundVolume(80) g:setMusicVolume(30)
        g:DoCommand('SetMultSound')
    )"), "");
    // Read from the sound manager and not from the profile: the command changes the music that is
    // playing from 30 to 60, and the reset below brings back the player's own 30.
    EXPECT_FLOAT_EQ(MM::Manager::Instance().GetMusicVolume(), 60.0f);
    ASSERT_EQ(Run("gameInfo:DoCommand('ResetMultSound')"), "");
    EXPECT_FLOAT_EQ(MM::Manager::Instance().GetMusicVolume(), 30.0f);

    // "SaveMultLog": no layer "Mult" yet, so nothing is stored.
    ASSERT_EQ(Run("gameInfo:DoCommand('SaveMultLog')"), "");
    EXPECT_EQ(LogCount("Слой Mult не найден!"), 1);
    // Asks whether the variable exists, because reading it would not tell an unset value from a
    // stored scene 0.
    EXPECT_FALSE(gameInfo_->HasLocalVariable("ViewedMultScenes"));

    Core::widgetFactory.Register<SceneAnswer>("SceneAnswer");
    WriteFile("mult.xml", "<Layers><Layer name='Mult'><Controls><SceneAnswer name='Mult'/></Controls></Layer>"
                          "</Layers>");
    Core::gui.LoadLayers("mult.xml");
    // Clears what an earlier test may have left in the static counter, since the check at the end
    // expects an absolute number.
    SceneAnswer::queries = 0;
    SceneAnswer::scene = 4;
    ASSERT_EQ(Run("gameInfo:DoCommand('SaveMultLog')"), "");
    EXPECT_EQ(gameInfo_->GetLocalInt("ViewedMultScenes"), 4);
    // The widget would now answer 9. The stored 4 has to win, and the counter shows that the
    // command looks at the stored value before it asks the widget.
    SceneAnswer::scene = 9;
    ASSERT_EQ(Run("gameInfo:DoCommand('SaveMultLog') assert(gameInfo:GetLocalInt('ViewedMultScenes') == 4)"), "");
    EXPECT_EQ(SceneAnswer::queries, 1) << "once stored, the animation is not asked again";
}

// "SaveMultLog" against the engine's own layered animation, whose scene the
// script of the animation sets.
TEST_F(ScriptApi, SaveMultLogStoresTheSceneOfTheLayeredAnimationOnce)
{
    // The subtitle is a global, so a scene left by another test could be mistaken for the one the
    // animation sets; it is blanked here and again at the end.
    sceneSubtitle = SceneSubtitle();
    ASSERT_EQ(Run("gameInfo:AddNewPlayer('Anna') gameInfo:DoCommand('SaveMultLog')"), "");
    EXPECT_EQ(LogCount("Слой Mult не найден!"), 1);
    EXPECT_FALSE(gameInfo_->HasLocalVariable("ViewedMultScenes")) << "no layer, nothing stored";

    Core::widgetFactory.Register<LayeredAnimation>("LayeredAnimation");
    WriteFile("mults.xml", "<Mults><LayerSet name='Scene'><Layer name='back'/></LayerSet></Mults>");
    // The init function is where scene 7 comes from. The reset and step functions are empty, so
    // nothing else in the script can change the scene.
    WriteFile("mult.lua", "function AnimationReset() end\n"
                          "function AnimationInit() SetIdTextScene(7, 10, 20) end\n"
                          "function AnimationDo(dt) end\n");
    WriteFile("mult.xml", "<Layers><Layer name='Mult'><Controls><LayeredAnimation name='Mult'/></Controls></Layer>"
                          "</Layers>");
    Core::gui.LoadLayers("mult.xml");
    // The cast gives null if the factory built another type, and the check below then stops the
    // test before the pointer is used.
    auto* animation = dynamic_cast<LayeredAnimation*>(Core::gui.getLayer("Mult")->getWidget("Mult"));
    ASSERT_NE(animation, nullptr);
    // Creating the widget does not load the animation; this message does, and the scene is known
    // only after its init function has run.
    animation->AcceptMessage(Message("Upload"));
    ASSERT_TRUE(animation->IsLoaded());

    ASSERT_EQ(Run("gameInfo:DoCommand('SaveMultLog')"), "");
    EXPECT_EQ(gameInfo_->GetLocalInt("ViewedMultScenes"), 7);
    // The script moves on to scene 9 before the command is repeated, so the value would change if
    // it were written a second time.
    ASSERT_EQ(Run("SetIdTextScene(9, 0, 0) gameInfo:DoCommand('SaveMultLog')"), "");
    EXPECT_EQ(gameInfo_->GetLocalInt("ViewedMultScenes"), 7) << "stored once per profile";

    // Takes the animation down while the interpreter is still open, ahead of the fixture's
    // teardown, which closes it.
    Core::gui.Clear();
    Core::kernel.Clear();
    sceneSubtitle = SceneSubtitle();
}

// Every name scripts may call, by owner ("" for globals and free functions).
struct Name {
    // An empty owner means that the name is looked up as a Lua global. A class therefore appears
    // twice over: once as a global, and once as the owner of each of its members.
    const char* owner;
    const char* name;
};

// Operators are listed by their metamethod names, such as __add. A new class needs its global
// entry and its members here, and also an entry in BoundClasses, or the lookup of its first member
// stops the test.
const Name kScriptNames[] = {
    // The game's free functions and classes.
    {"", "GetMemSize"}, {"", "DebuggingFaerie"}, {"", "Faerie"},
    {"Faerie", "ShowBanka"}, {"Faerie", "HideBanka"}, {"Faerie", "AddBankaAnimation"}, {"Faerie", "AddOpenBanka"},
    {"Faerie", "Init"}, {"Faerie", "StartInit"}, {"Faerie", "EndInit"}, {"Faerie", "ShowFaerie"},
    {"Faerie", "ShowRyushka"}, {"Faerie", "Hide"}, {"Faerie", "FakeHide"}, {"Faerie", "FakeShow"},
    {"Faerie", "FastFinishAction"}, {"Faerie", "AddWait"}, {"Faerie", "Wait"}, {"Faerie", "AddAnimAction"},
    {"Faerie", "AddAnimActionMirrored"}, {"Faerie", "AddShow"}, {"Faerie", "AddShowInPoint"}, {"Faerie", "AddHide"},
    {"Faerie", "FlyTo"}, {"Faerie", "FlyToMirrored"}, {"Faerie", "FlyBySpline"}, {"Faerie", "FlyBySplineMirrored"},
    {"Faerie", "SetPosition"}, {"Faerie", "AcceptMessage"}, {"Faerie", "SendMessageToQuestItem"},
    {"Faerie", "AddStartMessageToLastAction"}, {"Faerie", "AddEndMessageToLastAction"},
    {"Faerie", "AddMessageToLastAction"}, {"Faerie", "AddText"}, {"Faerie", "AddTextFollow"},
    {"Faerie", "AddTextToEnd"}, {"Faerie", "HideHint"}, {"Faerie", "GetFaerieHeadPos"}, {"Faerie", "SetDrawShadow"},
    {"Faerie", "SetDrawWandEffect"}, {"Faerie", "SetVisibleWingsEffect"}, {"Faerie", "SetVisibleWingsEffectWithAlpha"},
    {"", "GameInfo"},
    {"GameInfo", "setMusicVolume"}, {"GameInfo", "getMusicVolume"}, {"GameInfo", "setSoundVolume"},
    {"GameInfo", "getSoundVolume"}, {"GameInfo", "setRelaxModeEnabled"}, {"GameInfo", "isRelaxModeEnabled"},
    {"GameInfo", "setFullScreen"}, {"GameInfo", "isFullScreen"}, {"GameInfo", "setCustomCursor"},
    {"GameInfo", "isCustomCursor"}, {"GameInfo", "showHint"}, {"GameInfo", "IsHintShowed"}, {"GameInfo", "ClearHint"},
    {"GameInfo", "AddNewPlayer"}, {"GameInfo", "DeletePlayer"}, {"GameInfo", "setActivePlayer"},
    {"GameInfo", "NoPlayers"}, {"GameInfo", "getName"}, {"GameInfo", "getPlayerName"},
    {"GameInfo", "getNumberOfPlayers"}, {"GameInfo", "isPlayerExist"}, {"GameInfo", "stripSlashesFromPlayerName"},
    {"GameInfo", "ResetAllProgress"}, {"GameInfo", "getCurrentScreen"}, {"GameInfo", "SetLevel"},
    {"GameInfo", "GetLevel"}, {"GameInfo", "DebugSetMinigame"}, {"GameInfo", "IsMinigame"}, {"GameInfo", "IsQuest"},
    {"GameInfo", "IsExtras"}, {"GameInfo", "SetExtras"}, {"GameInfo", "IsGameOver"}, {"GameInfo", "IsIntroShown"},
    {"GameInfo", "IntroSetShown"}, {"GameInfo", "SetMode"}, {"GameInfo", "GetMode"}, {"GameInfo", "IsDeveloperMode"},
    {"GameInfo", "ToggleDebugScreen"}, {"GameInfo", "PushMenuInGame"}, {"GameInfo", "PopMenuInGame"},
    {"GameInfo", "MenuInGameExit"}, {"GameInfo", "MenuInGameOnScreen"}, {"GameInfo", "DoCommand"},
    {"GameInfo", "StatisticsEnable"}, {"GameInfo", "ProcessLogs"}, {"GameInfo", "NotSaveGFX"},
    {"GameInfo", "GetScreeenOffset"}, {"GameInfo", "IsPremium"}, {"GameInfo", "IsChallenges"},
    {"GameInfo", "GetLocalInt"}, {"GameInfo", "GetLocalBool"}, {"GameInfo", "GetLocalString"},
    {"GameInfo", "GetLocalFloat"}, {"GameInfo", "GetLocalIntOrDef"}, {"GameInfo", "GetLocalBoolOrDef"},
    {"GameInfo", "SetLocalString"}, {"GameInfo", "SetLocalInt"}, {"GameInfo", "SetLocalBool"},
    {"GameInfo", "SetLocalFloat"}, {"GameInfo", "GetGlobalInt"}, {"GameInfo", "GetGlobalBool"},
    {"GameInfo", "GetGlobalString"}, {"GameInfo", "GetGlobalFloat"}, {"GameInfo", "SetGlobalString"},
    {"GameInfo", "SetGlobalInt"}, {"GameInfo", "SetGlobalBool"}, {"GameInfo", "SetGlobalFloat"},
    {"GameInfo", "setBool"}, {"GameInfo", "getProperty"}, {"GameInfo", "setProperty"},
    {"", "MorphMap"}, {"MorphMap", "Load"}, {"MorphMap", "Reload"},
    {"", "FileExists"}, {"", "Clothes_SetGravity"}, {"", "Clothes_SetDefaultWind"},
    {"", "GetContentHeight"}, {"", "GetContentWidth"}, {"", "GetGameTime"}, {"", "Log_WriteMessage"},
    {"", "Random"}, {"", "GetTime"}, {"", "StartTimer"}, {"", "putMessageToLayer"}, {"", "isLayerOnScreen"},
    // The engine's classes.
    {"", "Spline"}, {"Spline", "addKey"}, {"Spline", "getFrame"}, {"Spline", "getGlobalFrame"},
    {"Spline", "getGradient"}, {"Spline", "getSectors"}, {"Spline", "Clear"}, {"Spline", "CalculateGradient"},
    {"", "IPoint"}, {"IPoint", "x"}, {"IPoint", "y"}, {"IPoint", "Add"}, {"IPoint", "__add"}, {"IPoint", "__sub"},
    {"", "Color"}, {"Color", "r"}, {"Color", "g"}, {"Color", "b"}, {"Color", "a"},
    {"", "Message"}, {"Message", "is"}, {"Message", "getVariables"}, {"Message", "getIntegerParam"},
    {"Message", "getData"}, {"Message", "getPublisher"}, {"Message", "getTargetLayer"},
    {"Message", "setTargetLayer"},
    {"", "VariableSet"}, {"VariableSet", "getBool"}, {"VariableSet", "getInt"}, {"VariableSet", "getFloat"},
    {"VariableSet", "getString"}, {"VariableSet", "getColor"}, {"VariableSet", "getPoint"},
    {"VariableSet", "getWidget"}, {"VariableSet", "getVector3"}, {"VariableSet", "setBool"},
    {"VariableSet", "setInt"}, {"VariableSet", "setFloat"}, {"VariableSet", "setString"},
    {"VariableSet", "setColor"}, {"VariableSet", "setPoint"}, {"VariableSet", "setWidget"},
    {"VariableSet", "setVector3"}, {"VariableSet", "reset"}, {"VariableSet", "eraseName"},
    {"VariableSet", "findName"},
    {"", "ScreenImpl"}, {"ScreenImpl", "fadeToLayer"}, {"ScreenImpl", "appendLayer"},
    {"ScreenImpl", "eliminateLayer"}, {"ScreenImpl", "eliminateLayers"}, {"ScreenImpl", "pushLayer"},
    {"ScreenImpl", "popLayer"}, {"ScreenImpl", "setDebugLayer"}, {"ScreenImpl", "Clear"},
    {"ScreenImpl", "RemoveLayer"}, {"ScreenImpl", "StoreSnapShot"}, {"ScreenImpl", "LoadSnapShot"},
    {"ScreenImpl", "isLayerOnScreen"}, {"ScreenImpl", "getMainLayerName"},
    {"", "GUIManager"}, {"GUIManager", "getLayer"}, {"GUIManager", "LoadLayers"}, {"GUIManager", "ReloadLayers"},
    {"", "Layer"}, {"Layer", "getWidget"}, {"Layer", "SetAllowDeinit"}, {"Layer", "IsAllowDeinit"},
    {"Layer", "BroadcastMessage"},
    {"", "Widget"}, {"Widget", "AcceptMessage"}, {"Widget", "QueryState"}, {"Widget", "AddEffect"},
    {"Widget", "setColor"}, {"Widget", "setUpdate"}, {"Widget", "setVisible"}, {"Widget", "isVisible"},
    {"Widget", "setPosition"}, {"Widget", "getChild"},
    {"", "Effect"},
    {"", "ControllerManager"}, {"ControllerManager", "addController"}, {"", "TControllerFactory"},
    {"TControllerFactory", "Create"}, {"", "IController"},
    // The engine's free functions.
    {"", "SetMaxFps"}, {"", "SetCustomCursor"}, {"", "ResetSplash"}, {"", "getPeriod"}, {"", "ease"}, {"", "lerp"},
    {"", "SetWindowedMode"}, {"", "SetFullscreenMode"}, {"", "LoadEffects"}, {"", "LoadEffectsGroup"},
    {"", "StopApplication"}, {"", "CloseApplication"}, {"", "LoadResource"}, {"", "UploadResourceGroup"},
    {"", "ReleaseResourceGroup"}, {"", "UploadResource"}, {"", "ReleaseResource"}, {"", "LoadText"},
    {"", "ClearTexts"},
    {"", "SoundSystem"}, {"SoundSystem", "PlaySample"}, {"SoundSystem", "PlayTrack"},
    {"SoundSystem", "SetSoundVolume"}, {"SoundSystem", "SetMusicVolume"}, {"SoundSystem", "SetAmbienceVolume"},
    {"SoundSystem", "Stop"}, {"SoundSystem", "StopSample"}, {"SoundSystem", "SetPause"},
    {"SoundSystem", "SetPauseSample"}, {"SoundSystem", "Fade"}, {"SoundSystem", "FadeSample"},
    {"SoundSystem", "FadeOutTrack"}, {"SoundSystem", "FadeInTrack"}, {"SoundSystem", "FadeOutAllSample"},
    {"SoundSystem", "ChangeTrack"},
    {"", "MessageManager"}, {"MessageManager", "putMessage"}, {"MessageManager", "ClearAll"},
    {"", "TimeMachine"}, {"TimeMachine", "doString"}, {"TimeMachine", "doMessage"}, {"TimeMachine", "getState"},
    {"TimeMachine", "cancelJob"},
    {"", "Vector3"}, {"Vector3", "x"}, {"Vector3", "y"}, {"Vector3", "z"}, {"Vector3", "__add"},
    {"Vector3", "__sub"}, {"Vector3", "__mul"}, {"Vector3", "__div"}, {"Vector3", "Normalize"},
    {"Vector3", "Distance"}, {"Vector3", "Length"},
    {"", "FPoint"}, {"FPoint", "x"}, {"FPoint", "y"},
    {"", "LuaThreadManager"}, {"LuaThreadManager", "TerminateAll"}, {"LuaThreadManager", "Pause"},
    {"LuaThreadManager", "Unpause"}, {"LuaThreadManager", "isEmpty"}, {"", "RunLuaThread"}, {"", "Thread"},
    {"", "LuaThread"}, {"LuaThread", "Wait"}, {"LuaThread", "WaitAdd"}, {"LuaThread", "SetWait"},
    {"LuaThread", "ResetWait"}, {"LuaThread", "isFinished"}, {"LuaThread", "Local"}, {"LuaThread", "hasChildren"},
    {"LuaThread", "Pause"}, {"LuaThread", "Unpause"}, {"LuaThread", "PauseChildren"},
    {"LuaThread", "UnpauseChildren"}, {"LuaThread", "Terminate"}, {"LuaThread", "TerminateChildren"},
    {"LuaThread", "Attach"}, {"LuaThread", "Detach"}, {"LuaThread", "DetachChildren"},
    // The layered animations.
    {"", "LayerSet"}, {"LayerSet", "getLayer"}, {"", "AnimLayer"}, {"AnimLayer", "x"}, {"AnimLayer", "y"},
    {"AnimLayer", "scale"}, {"AnimLayer", "isVisible"}, {"AnimLayer", "getObject"}, {"", "LayerObject"},
    {"LayerObject", "x"}, {"LayerObject", "y"}, {"LayerObject", "rotX"}, {"LayerObject", "rotY"},
    {"LayerObject", "scale"}, {"LayerObject", "scaleX"}, {"LayerObject", "scaleY"}, {"LayerObject", "angle"},
    {"LayerObject", "isVisible"}, {"LayerObject", "color"}, {"LayerObject", "Do"}, {"", "SetIdTextScene"},
    {"", "SetAlpha"}, {"", "SetSpeed"},
    // The globals, the engine's then the game's.
    {"", "GUI"}, {"", "Screen"}, {"", "Sound"}, {"", "controlFactory"}, {"", "kernel"}, {"", "messageManager"},
    {"", "timeMachine"}, {"", "luaThreadManager"}, {"", "gameInfo"}, {"", "morphMap"}, {"", "earth_faerie"},
    {"", "fire_faerie"}, {"", "air_faerie"}, {"", "water_faerie"},
};

// Names whose operations come with later subsystems; each removes its own.
const std::set<std::string> kLaterNames = {};

// The metatable records of the bound classes, by script name.
std::map<std::string, const Bind::detail::ClassInfo*> BoundClasses()
{
    using namespace Bind::detail;
    // Script names and C++ types often differ: Spline is SplinePath<float> and SoundSystem is
    // MM::Manager. The map keeps addresses, so it relies on class_info handing out a reference to
    // a lasting record.
    return {
        {"Spline", &class_info<SplinePath<float>>()}, {"IPoint", &class_info<IPoint>()},
        {"Color", &class_info<Color>()}, {"Message", &class_info<Message>()},
        {"VariableSet", &class_info<VariableSet>()}, {"ScreenImpl", &class_info<Core::ScreenImpl>()},
        {"GUIManager", &class_info<Core::GUIManager>()}, {"Layer", &class_info<Layer>()},
        {"Widget", &class_info<GUI::Widget>()}, {"ControllerManager", &class_info<Core::ControllerManager>()},
        {"TControllerFactory", &class_info<Core::ControllerFactory>()},
        {"IController", &class_info<IController>()}, {"MessageManager", &class_info<Core::MessageManagerImpl>()},
        {"TimeMachine", &class_info<Core::TimeMachine>()}, {"Vector3", &class_info<math::Vector3>()},
        {"FPoint", &class_info<FPoint>()}, {"LuaThreadManager", &class_info<LuaThreadManager>()},
        {"LuaThread", &class_info<LuaThread>()}, {"GameInfo", &class_info<GameInfo>()},
        {"SoundSystem", &class_info<MM::Manager>()}, {"LayerSet", &class_info<LayerSet>()},
        {"AnimLayer", &class_info<AnimLayer>()}, {"LayerObject", &class_info<LayerObject>()},
        {"MorphMap", &class_info<MorphMap>()}, {"Faerie", &class_info<Faerie>()},
    };
}

// A bound name may live in one of three tables: methods, getters for fields such as IPoint.x, or
// the metatable for operators such as __add. The caller gets only whether one of them has it, not
// which.
bool HasMember(lua_State* L, const Bind::detail::ClassInfo& info, const std::string& name)
{
    using Bind::detail::Table;
    for (Table table : {Table::Members, Table::Getters, Table::Metatable}) {
        Bind::detail::push_class_table(L, info, table);
        lua_getfield(L, -1, name.c_str());
        const bool found = !lua_isnil(L, -1);
        // Removes both the looked-up value and the class table, before the early return, so the
        // stack is balanced whether or not the name was found.
        lua_pop(L, 2);
        if (found) return true;
    }
    return false;
}

TEST_F(ScriptApi, MorphMapLoadsAndReloadsMorpherFiles)
{
    WriteFile("LuaMorphs.xml", "<M><Morpher name='lua_morph' lifetime='1' position='0,0' transparent_src='1' "
                               "dst_texture_id='lua_picture'/></M>");
    const std::string file = dir_ / "LuaMorphs.xml";
    ASSERT_EQ(Run("morphMap:Load('" + file + "')"), "");
    // Holding this pointer keeps the first morpher alive across the reload. Its address cannot be
    // used again, so the later inequality really proves that Reload built a new object.
    const std::shared_ptr<Morpher> loaded = MorphMap::Get().Find("lua_morph");
    ASSERT_TRUE(loaded);
    // Loading the XML also leaves a binary file of the same base name beside it.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "LuaMorphs.bin"));
    ASSERT_EQ(Run("morphMap:Reload('" + file + "')"), "");
    EXPECT_TRUE(MorphMap::Get().Find("lua_morph"));
    EXPECT_NE(MorphMap::Get().Find("lua_morph"), loaded);
    // The start-up installs the map's clear; the game's application empties it when it goes.
    app_->RegisterTypes();
    // The engine's lookup must now return the very object the map holds, which shows that the two
    // are joined and not filled separately.
    EXPECT_EQ(FindMorph("lua_morph"), MorphMap::Get().Find("lua_morph"));
    // Ends the application early to see the map emptied; the fixture's own reset afterwards finds
    // a null pointer and does nothing.
    app_.reset();
    EXPECT_FALSE(MorphMap::Get().Find("lua_morph"));
}

TEST_F(ScriptApi, EveryNameIsRegisteredButThoseOfLaterSubsystems)
{
    const auto classes = BoundClasses();
    for (const Name& entry : kScriptNames) {
        const std::string owner = entry.owner;
        const std::string key = owner.empty() ? entry.name : owner + "." + entry.name;
        // Stays false for members of an owner on the later list, which are not looked up because
        // the class may have no record yet.
        bool registered = false;
        if (owner.empty()) {
            lua_getglobal(L, entry.name);
            registered = !lua_isnil(L, -1);
            lua_pop(L, 1);
        } else if (!kLaterNames.count(owner)) {
            // The assert ends the whole test at an owner without a record, so the at() below
            // cannot throw.
            ASSERT_TRUE(classes.count(owner)) << owner;
            registered = HasMember(L, *classes.at(owner), entry.name);
        }
        const bool later = kLaterNames.count(key) || kLaterNames.count(owner);
        // The two flags must differ, which checks both directions: a name missing from the
        // interpreter fails, and so does one that is registered while still listed as later. The
        // later list is empty now, so every name has to be found.
        EXPECT_NE(registered, later) << key << (later ? " is registered: take it off the later names" : " is missing");
    }
}

}  // namespace
