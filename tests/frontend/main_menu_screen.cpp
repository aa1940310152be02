// The main menu's screen side: construction, the update's order of things,
// the scene's coordinates, the mouse routing and the dimmed first run.

#include "frontend/MainMenuFixture.h"

namespace {

using mainmenutest::MainMenuTest;

TEST_F(MainMenuTest, BuiltByItsLayerAndReachableThroughInstance)
{
    AddPlayer();
    MainMenu& menu = LoadMenu();
    EXPECT_EQ(MainMenu::Instance, &menu);
    EXPECT_FALSE(menu.IsIntroPending());
    EXPECT_EQ(menu.GetDimState(), 10);
    ASSERT_NE(menu.GetFlyEffect(), nullptr);
    EXPECT_NE(menu.GetFlyEffect(), EffectLibrary::Instance().Find("BookFlyEffect"));
    EXPECT_TRUE(menu.GetFlyEffect()->paused);
    Core::gui.Clear();
    EXPECT_EQ(MainMenu::Instance, nullptr);
}

}  // namespace
