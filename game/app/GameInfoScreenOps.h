#pragma once

#include <string>

class GameInfo;

// The script operations of the game state that reach layers and widgets.
// Each reads or writes the state first and then finds and calls the widgets
// with the state's lock let go, since a widget's handler may run a script.
namespace GameInfoScreenOps {

// "Game", "MainMenu", "ISpy" or "Book" for the first of "GameLayer",
// "MainMenu", "QuestLayer" and "BookLayer" on the screen; "" for none.
std::string GetCurrentScreen();

// Sets the in-game menu flag, then sends "Pause" to the faerie and quest
// widgets, whether or not their layers are on the screen. A layer or widget
// that is not there is passed over.
void PushMenuInGame(GameInfo& gameInfo);
// Clears the flag, then sends "Continue".
void PopMenuInGame(GameInfo& gameInfo);

// Once per profile: stores the scene of the layered animation "Mult" of the
// layer "Mult" as "ViewedMultScenes".
void SaveMultLog(GameInfo& gameInfo);

// "SaveMultLog", else the game state's own developer commands; any other text
// does nothing.
void DoCommand(GameInfo& gameInfo, const std::string& command);

}  // namespace GameInfoScreenOps
